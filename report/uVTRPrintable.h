#pragma once
// Printable elements of the report templates: the common base with its native size record and
// frame, the text label that asks the print data filler for its text, and the expression label.
// Elements print when their band prints, at the band's column position and vertical position;
// all print arithmetic is in 0.1 mm and the output device converts to its pixels.

#include "uVTRRep.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFont;
class QPainter;
class TVTRPrintable;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
extern const QStringList VTRAlignmentNames;

// Text request of a label: the handler finds the print field in the label's Tag, returns the
// text in Value, may change the leading, trailing and unit texts and may veto the output.
using TVTRLabelOnPrintEvent =
    std::function<void(TVTRPrintable &Sender, QPainter *Canvas, const QRect &ARect, int AWidth,
                       int AHeight, QString &Value, QString &Fuehrend, QString &Folgend,
                       QString &Einheit, bool &lAllow)>;

class TVTRPrintable : public TComponent, public TVTRLengthOwner, public TVTRUnitsClient
{
public:
    OB_STORED_CLASS
    explicit TVTRPrintable(TComponent *Owner = nullptr);

    // Pixel bounds at the design zoom.
    qint32 Left() const { return m_left; }
    qint32 Top() const { return m_top; }
    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }
    void SetLeft(qint32 V);
    void SetTop(qint32 V);
    void SetWidth(qint32 V);
    void SetHeight(qint32 V);
    void SetBounds(qint32 L, qint32 T, qint32 W, qint32 H);

    qint32 Cursor = 0;
    QString Hint;
    qint32 HelpContext = 0;
    QString OnMouseMove;
    bool Enabled = true;
    TVTRFrame Frame;
    TVTRPrintableSize Size;
    TAlignment Alignment = taLeftJustify;
    bool AlignToBand = false;
    TVTRColor Color = clWhite;
    bool Transparent = false;

    // Where the element sits: its band (none when it lies directly on the report) and report.
    TVTRCustomBand *ParentBand() const { return m_band; }
    TVTRRep *ParentReport() const { return m_report; }
    void PlaceOn(TVTRRep *Report, TVTRCustomBand *Band);
    TVTRPrinter *Printer() const { return m_printer; }
    bool Printing() const { return m_printing; }
    // The report's device flag (false while an export filter generates).
    bool DeviceOutput() const;

    virtual void AlignInBand();
    virtual void PrepareToPrint();
    // X and Y are the band's column position and vertical position (native).
    virtual void PrintAt(double X, double Y);
    // 2: the band was resized; 0: the next detail record (expressions).
    virtual void ReportNotify(int Operation);
    virtual void SetAlignment(TAlignment Value);
    virtual void FinishPrint();
    void SetAlignToBand(bool Value);

    // Native lengths.
    double NLeft() const { return Size.NativeValue(TVTRPrintableSize::dLeft); }
    double NTop() const { return Size.NativeValue(TVTRPrintableSize::dTop); }
    double NWidth() const { return Size.NativeValue(TVTRPrintableSize::dWidth); }
    double NHeight() const { return Size.NativeValue(TVTRPrintableSize::dHeight); }
    // Device rectangle of the element at the band position (X, Y).
    QRect DeviceRect(double X, double Y) const;

    void SetReportUnits(TVTRUnit Unit) override;
    void SetReportZoom(int Zoom) override;
    double ReportFontSize() const override;
    void LengthChanged(TVTRUnitBase &Record, int Index) override;
    void Loaded() override;
    bool ReadDefinedProperty(const QString &Name, TComponentReader &Reader) override;

protected:
    // The element's font on a device with Ppi pixels per inch.
    static QFont DeviceFont(const TVTRFont &Font, double Ppi);
    // Draws the frame around the element's device rectangle (base print step).
    void PrintFrame(double X, double Y);
    virtual void BoundsChanged() {}

    TVTRRep *m_report = nullptr;
    TVTRCustomBand *m_band = nullptr;
    TVTRPrinter *m_printer = nullptr;
    bool m_printing = false;
    qint32 m_left = 0, m_top = 0, m_width = 10, m_height = 10;
    qint32 m_loadedBounds[4] = {0, 0, 0, 0};
    bool m_applyingSize = false;
    bool m_aligning = false;
};

class TVTRCustomLabel : public TVTRPrintable
{
public:
    OB_STORED_CLASS
    explicit TVTRCustomLabel(TComponent *Owner = nullptr);

    bool AutoSize = true;
    bool AutoStretch = false;
    TVTRFont Font;
    bool ParentFont = true;
    bool WordWrap = true;
    QString OnPrint;                 // stored handler name
    TVTRLabelOnPrintEvent OnPrintHandler; // run-time handler (template manager)

    QString Caption() const { return m_caption; }
    virtual void SetCaption(const QString &Value);
    QString FuehrenderText() const { return m_fuehrend; }
    QString FolgenderText() const { return m_folgend; }
    QString Einheit() const { return m_einheit; }
    void SetFuehrenderText(const QString &V);
    void SetFolgenderText(const QString &V);
    void SetEinheit(const QString &V);
    int FontSize() const { return Font.Size(); }
    void SetFontSize(int Size);

    // Breaks the caption into the lines that fit the label's pixel width.
    virtual void FormatLines();
    const QStringList &Lines() const { return m_lines; }
    QString GetDesignText() const;
    QString DesignHint() const;
    // Renaming a label whose caption is empty or its old name gives it the new name as caption.
    void Rename(const QString &NewName);

    void PrepareToPrint() override;
    void PrintAt(double X, double Y) override;
    void FinishPrint() override;
    void Loaded() override;
    void WriteDefinedProperties(TComponentWriter &Writer) const override;
    bool ReadDefinedProperty(const QString &Name, TComponentReader &Reader) override;

    // The font the label prints in (the band's or report's while ParentFont is set).
    const TVTRFont &EffectiveFont() const;

protected:
    // The text a print request starts from (empty for labels: the data filler supplies it).
    virtual QString InitialValue() const { return {}; }
    // Prints the formatted lines from (X, Y) (native), growing the band with AutoStretch.
    void PrintLines(double X, double Y, double LineHeight);
    void Changed();
    void BoundsChanged() override { Changed(); }
    int MeasureWidth(const QString &Text) const;

    QString m_caption;
    QString m_captionBackup;
    QString m_fuehrend, m_folgend, m_einheit;
    QStringList m_lines;
    QStringList m_inputLines;
    bool m_linesValid = false;
    bool m_autoSizing = false;
    int m_loadedFontSize = 0;
};

class TVTRLabel : public TVTRCustomLabel
{
public:
    OB_STORED_CLASS
    explicit TVTRLabel(TComponent *Owner = nullptr) : TVTRCustomLabel(Owner) {}
};

class TVTRExpr : public TVTRCustomLabel, public TVTRNotifyClient
{
public:
    OB_STORED_CLASS
    explicit TVTRExpr(TComponent *Owner = nullptr);

    QString Expression() const { return m_expression; }
    void SetExpression(const QString &Value);
    QString Mask() const { return m_mask; }
    void SetMask(const QString &Value);
    bool ResetAfterPrint = false;
    TComponent *Master() const { return m_master; }
    void SetMaster(TComponent *Master) { m_master = Master; }

    void Reset();
    void PrepareToPrint() override;
    void PrintAt(double X, double Y) override;
    void FinishPrint() override;
    void ReportNotify(int Operation) override;
    // The caption a value prints as.
    QString ValueText(const TVTREvValue &Value) const;

protected:
    // The evaluated value is the text the print request starts from.
    QString InitialValue() const override { return m_caption; }

private:
    QString m_expression;
    QString m_mask;
    TComponent *m_master = nullptr;
    TVTREvaluator m_evaluator;
};

// Puts an element on a band (or directly on a report when Band is none).
TVTRPrintable *VTRPlaceElement(TVTRRep &Report, TVTRCustomBand *Band,
                               std::unique_ptr<TVTRPrintable> Element);
// Every printable element of the report: those placed directly on it and those on its bands.
std::vector<TVTRPrintable *> VTRReportElements(TVTRRep &Report);
// The printable elements placed directly on one band, in their order.
std::vector<TVTRPrintable *> VTRBandElements(TVTRCustomBand &Band);
// Registers the stored element classes: expression, shape, label, image and rich text.
void RegisterPrintableClasses();
