#pragma once
// Lengths of print templates and the page setup of a report.
//
// Every length is held in the native unit 0.1 mm and read and written in the unit the report
// currently uses; the stored form ("Values", a list of native extended floats) is always native.
// The records know nothing of widgets: the owning report or band is told through
// TVTRLengthOwner when lengths change and answers the font size for the Characters unit.

#include "uComponentStream.h"

#include <QString>

#include <vector>

enum TVTRUnit { MM, Inches, Pixels, Characters, Native };
inline const QStringList VTRUnitNames = {"MM", "Inches", "Pixels", "Characters", "Native"};

enum TPrinterOrientation { poPortrait, poLandscape };
inline const QStringList PrinterOrientationNames = {"poPortrait", "poLandscape"};

enum TVTRPaperSize {
    Default, Letter, LetterSmall, Tabloid, Ledger, Legal, Statement, Executive, A3, A4, A4Small,
    A5, B4, B5, Folio, Quarto, Size10X14, Size11X17, Note, Env9, Env10, Env11, Env12, Env14,
    CSheet, DSheet, ESheet, Custom
};
extern const QStringList VTRPaperSizeNames;

struct TVTRPaperDimension
{
    double Width;  // portrait, mm
    double Length; // portrait, mm
};
// Portrait width and length in mm of the standard sizes 1 to 26; {0, 0} for Default and Custom.
TVTRPaperDimension VTRPaperDimension(int PaperSize);

// The unit a new length record starts in: Inches where the locale measures in US units.
TVTRUnit VTRDefaultUnit();
// Screen resolution in pixels per inch (96 without a screen).
double VTRScreenPixelsPerInch();

class TVTRUnitBase;

// The control a length record belongs to.
class TVTRLengthOwner
{
public:
    virtual ~TVTRLengthOwner() = default;
    // Absolute point size of the report font (the base of the Characters unit).
    virtual double ReportFontSize() const { return 10.0; }
    // A length was written (Index as in "Values"), or all of them were loaded (Index -1).
    virtual void LengthChanged(TVTRUnitBase &Record, int Index) { Q_UNUSED(Record); Q_UNUSED(Index); }
};

class TVTRUnitBase : public TPersistent
{
public:
    OB_STORED_CLASS
    explicit TVTRUnitBase(int Count, TVTRLengthOwner *Owner = nullptr);

    TVTRUnit Units() const { return m_unit; }
    virtual void SetUnits(TVTRUnit Unit) { m_unit = Unit; }
    int Zoom() const { return m_zoom; }
    void SetZoom(int Zoom) { m_zoom = Zoom; }
    double PixelsPerInch() const { return m_ppi; }
    void SetPixelsPerInch(double Ppi) { m_ppi = Ppi; }
    TVTRLengthOwner *LengthOwner() const { return m_owner; }
    void SetLengthOwner(TVTRLengthOwner *Owner) { m_owner = Owner; }

    double FromNative(TVTRUnit Unit, bool Horizontal, double Value) const;
    double ToNative(TVTRUnit Unit, bool Horizontal, double Value) const;
    // Temporary switch to Pixels; the previous unit is remembered once (no nesting).
    void SetPixels();
    void RestoreUnit();
    // Tells the owner that all lengths are to be applied (after loading).
    void SetParentSizes();
    void Loaded() { SetParentSizes(); }

    int Count() const { return int(m_values.size()); }
    double NativeValue(int Index) const { return m_values.at(size_t(Index)); }
    void SetNativeValue(int Index, double Value);
    // The length in the current unit.
    double Value(int Index) const;
    virtual void SetValue(int Index, double Value);
    virtual bool IsHorizontal(int Index) const = 0;

    void WriteDefinedProperties(TComponentWriter &Writer) const override;
    bool ReadDefinedProperty(const QString &Name, TComponentReader &Reader) override;

protected:
    virtual void ValuesLoaded();
    std::vector<double> m_values;

private:
    TVTRUnit m_unit;
    TVTRUnit m_savedUnit;
    bool m_pixelsActive = false;
    double m_ppi;
    int m_zoom = 100;
    TVTRLengthOwner *m_owner;
};

// Page setup of a report. "Values": BottomMargin, Length, TopMargin, Width, LeftMargin,
// RightMargin, ColumnSpace.
class TVTRPage : public TVTRUnitBase
{
public:
    OB_STORED_CLASS
    enum { dBottomMargin, dLength, dTopMargin, dWidth, dLeftMargin, dRightMargin, dColumnSpace };
    explicit TVTRPage(TVTRLengthOwner *Owner = nullptr);

    double GetDimension(int Index) const { return Value(Index); }
    void SetDimension(int Index, double V) { SetValue(Index, V); }
    void SetValue(int Index, double Value) override;
    bool IsHorizontal(int Index) const override;

    double BottomMargin() const { return Value(dBottomMargin); }
    double Length() const { return Value(dLength); }
    double TopMargin() const { return Value(dTopMargin); }
    double Width() const { return Value(dWidth); }
    double LeftMargin() const { return Value(dLeftMargin); }
    double RightMargin() const { return Value(dRightMargin); }
    double ColumnSpace() const { return Value(dColumnSpace); }

    int Columns() const { return m_columns; }
    void SetColumns(int Columns);
    TPrinterOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TPrinterOrientation Orientation);
    TVTRPaperSize PaperSize() const { return m_paperSize; }
    void SetPaperSize(TVTRPaperSize PaperSize);
    bool Ruler() const { return m_ruler; }
    void SetRuler(bool Ruler);

protected:
    void ValuesLoaded() override;

private:
    int m_columns = 1;
    TPrinterOrientation m_orientation = poPortrait;
    TVTRPaperSize m_paperSize = A4;
    bool m_ruler = true;
};

// Height and width of a band.
class TVTRBandSize : public TVTRUnitBase
{
public:
    OB_STORED_CLASS
    enum { dHeight, dWidth };
    explicit TVTRBandSize(TVTRLengthOwner *Owner = nullptr) : TVTRUnitBase(2, Owner) {}
    double GetValue(int Index) const { return Value(Index); }
    bool IsHorizontal(int Index) const override { return Index == dWidth; }
    double Height() const { return Value(dHeight); }
    double Width() const { return Value(dWidth); }
};

// Height, left, top and width of a printable element.
class TVTRPrintableSize : public TVTRUnitBase
{
public:
    OB_STORED_CLASS
    enum { dHeight, dLeft, dTop, dWidth };
    explicit TVTRPrintableSize(TVTRLengthOwner *Owner = nullptr) : TVTRUnitBase(4, Owner) {}
    double GetDimension(int Index) const { return Value(Index); }
    bool IsHorizontal(int Index) const override { return Index == dLeft || Index == dWidth; }
    double Height() const { return Value(dHeight); }
    double Left() const { return Value(dLeft); }
    double Top() const { return Value(dTop); }
    double Width() const { return Value(dWidth); }
};
