#pragma once
// Report object model: the report, its bands, frames, fonts and band switches, stored through
// the component record stream. The tree is free of widgets: pixel bounds are plain numbers that
// the designer and the preview read; the report owns its bands, and its band list keeps them in
// print order.

#include "uComponentStream.h"
#include "uVTREvaluator.h"
#include "uVTRUnits.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QRect;
class TVTRPrinter;
class TVTROutputDevice;
class QWidget;

// Colours as the templates store them (RGB in the low three bytes, system colours with the high
// bit), and their identifiers.
using TVTRColor = qint32;
inline constexpr TVTRColor clBlack = 0x000000;
inline constexpr TVTRColor clWhite = 0xFFFFFF;
inline constexpr TVTRColor clBtnFace = qint32(0x8000000F);
inline constexpr TVTRColor clWindowText = qint32(0x80000008);
const QList<TIdentEntry> &VTRColorIdents();

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum TVTRBandType {
    rbTitle, rbPageHeader, rbDetail, rbPageFooter, rbSummary, rbGroupHeader, rbGroupFooter,
    rbSubDetail, rbColumnHeader, rbOverlay, rbChild
};
extern const QStringList VTRBandTypeNames;
// Captions of the designer and stems of new band names.
QString VTRBandTypeCaption(TVTRBandType Type);
QString VTRBandNameStem(TVTRBandType Type);

enum TVTRDetailBandType { rbNoneDetail, rbGruppenHeader, rbGruppenDetail, rbGruppenFooter };

enum TVTRReportOption { FirstPageHeader = 1, LastPageFooter = 2, ListenReport = 4, Compression = 8 };

// Font of a report or band, stored as the class library stores fonts.
class TVTRFont : public TPersistent
{
public:
    OB_STORED_CLASS
    enum { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    qint32 Charset = 1; // DEFAULT_CHARSET
    TVTRColor Color = clWindowText;
    qint32 Height = -13; // pixels at the font's resolution; negative = character height
    QString Name = QStringLiteral("Arial");
    qint32 Pitch = 0;
    qint32 Style = 0;
    double PixelsPerInch = 96.0;
    int Size() const;
    void SetSize(int Points);
};

class TVTRFrame : public TPersistent
{
public:
    OB_STORED_CLASS
    TVTRColor Color = clBlack;
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    TPenStyle Style = psSolid;
    qint32 Width = 1; // points
    std::function<void()> OnChange;

    // Draws the enabled sides inward from the rectangle's edges; scales in pixels per 0.1 mm.
    void PaintIt(QPainter &Painter, const QRect &Rect, double ScaleX, double ScaleY) const;
    // Line thickness in pixels for a scale in pixels per 0.1 mm.
    int Thickness(double Scale) const;

    bool ReadDefinedProperty(const QString &Name, TComponentReader &Reader) override;
};

// Printer choices stored with a report.
class TVTRPrinterSettings : public TPersistent
{
public:
    OB_STORED_CLASS
    qint32 Copies = 1;
    bool Duplex = false;
    qint32 FirstPage = 0; // 0 = no bound
    qint32 LastPage = 0;
    qint32 OutputBin = 0;
    qint32 PrinterIndex = -1; // -1 = the default printer; not stored
};

class TVTRRepPrinterSettings : public TVTRPrinterSettings
{
public:
    OB_STORED_CLASS
};

class TVTRRep;
class TVTRCustomBand;
class TVTRChildBand;
class TVTRGroup;

// The data supplier's answer before a band prints (generation, uVTRRep_Generate.cpp).
enum TPrintBandOption : quint8 { pboPrint = 0, pboSkip = 1, pboGroupBreak = 2 };

// Run-time handlers of bands and reports, wired by the template manager (not stored; the stored
// event properties only carry handler names).
struct TVTRBandHandlers
{
    std::function<void(TVTRCustomBand &Sender, bool &PrintBand)> BeforePrint;
    std::function<void(TVTRCustomBand &Sender, bool BandPrinted)> AfterPrint;
};
struct TVTRRepHandlers
{
    std::function<void(TVTRRep &Sender, bool &PrintReport)> BeforePrint;
    std::function<void(TVTRRep &Sender, bool &PrintReport)> OnPrintFinished;
    // LongParam -1 when a band is asked first, else the 0-based record about to be printed.
    std::function<void(TVTRCustomBand &Sender, TPrintBandOption &Option, int LongParam, int &MaxCount)>
        BeforePrintBand;
    std::function<void(TVTRRep &Sender)> OnStartPage;
    std::function<void(TVTRRep &Sender)> OnEndPage;
};

// Lengths and zoom of the elements placed on bands follow the report (set by the elements).
class TVTRUnitsClient
{
public:
    virtual ~TVTRUnitsClient() = default;
    virtual void SetReportUnits(TVTRUnit Unit) = 0;
    virtual void SetReportZoom(int Zoom) = 0;
};

class TVTRBasePanel : public TComponent, public TVTRLengthOwner
{
public:
    OB_STORED_CLASS
    explicit TVTRBasePanel(TComponent *Owner = nullptr);

    qint32 Left = 0, Top = 0;
    qint32 Cursor = 0;
    QString Hint;
    qint32 HelpContext = 0;
    TVTRFrame Frame;
    int Zoom = 100;
    int RulerFontSize = 12;

    qint32 Width() const { return m_width; }
    qint32 Height() const { return m_height; }
    virtual void SetWidth(qint32 W) { m_width = W; }
    virtual void SetHeight(qint32 H) { m_height = H; }

protected:
    qint32 m_width = 0;
    qint32 m_height = 0;
};

class TVTRCustomBand : public TVTRBasePanel
{
public:
    OB_STORED_CLASS
    explicit TVTRCustomBand(TComponent *Owner = nullptr);
    ~TVTRCustomBand() override;

    virtual TVTRBandType BandType() const = 0;

    QString AfterPrint;
    bool AlignToBottom = false;
    QString BeforePrint;
    TVTRColor Color = clWhite;
    bool Enabled = true;
    TVTRFont Font;
    bool ForceNewColumn = false;
    bool ForceNewPage = false;
    bool ParentFont = true;
    TVTRBandSize Size;
    qint32 GruppenTag = 0;
    TVTRDetailBandType DetailBandType = rbNoneDetail;

    TVTRRep *ParentReport() const { return m_report; }
    // The band continuing this one, or none.
    TVTRChildBand *GetChildBand() const;
    bool HasChild() const { return GetChildBand() != nullptr; }
    void SetHasChild(bool Value);

    void SetHeight(qint32 H) override;
    // Pixel height a template stored for the band (applied after loading when the lengths
    // give the default height).
    qint32 LoadedHeight() const { return m_loadedHeight; }

    void Loaded() override;
    double ReportFontSize() const override;
    void LengthChanged(TVTRUnitBase &Record, int Index) override;
    bool ReadDefinedProperty(const QString &Name, TComponentReader &Reader) override;
    void ApplyUnits(TVTRUnit Unit);
    void ApplyZoom(int Zoom);

    // Print state used by generation: the band's rectangle in device pixels while it prints
    // and how far its elements grew it (native).
    QRect PrintRect;
    qint32 ExpandOffset = 0;
    TVTRBandHandlers Handlers;

    // Generation (uVTRRep_Generate.cpp). Heights and positions are native (0.1 mm).
    void PrintBand();
    void CheckSpace();
    bool CanExpand(double Amount) const;
    // Grows the printing band by Amount; true when a new column or page had to be started
    // (Y is then the new position and XOffset how far the column moved).
    bool StretchBand(double &Y, double &XOffset, double Amount);
    double NativeHeight() const { return Size.NativeValue(TVTRBandSize::dHeight); }
    double NativeWidth() const;

protected:
    friend class TVTRRep;
    TVTRRep *m_report = nullptr;
    qint32 m_loadedHeight = 40;
    bool m_applyingSize = false;
};

class TVTRBand : public TVTRCustomBand
{
public:
    OB_STORED_CLASS
    explicit TVTRBand(TComponent *Owner = nullptr) : TVTRCustomBand(Owner) {}
    TVTRBandType BandType() const override { return m_bandType; }
    void SetBandType(TVTRBandType Type);

private:
    TVTRBandType m_bandType = rbTitle;
};

class TVTRChildBand : public TVTRCustomBand
{
public:
    OB_STORED_CLASS
    explicit TVTRChildBand(TComponent *Owner = nullptr) : TVTRCustomBand(Owner) {}
    TVTRBandType BandType() const override { return rbChild; }
    TVTRCustomBand *ParentBand() const { return m_parentBand; }
    // Refused (false) when the chain of parents of Band leads back to this band.
    bool SetParentBand(TVTRCustomBand *Band);

private:
    friend class TVTRRep;
    friend class TVTRCustomBand;
    TVTRCustomBand *m_parentBand = nullptr;
};

class TVTRGroup : public TVTRCustomBand
{
public:
    OB_STORED_CLASS
    explicit TVTRGroup(TComponent *Owner = nullptr) : TVTRCustomBand(Owner) {}
    TVTRBandType BandType() const override { return rbGroupHeader; }
    QString Expression;
    void SetExpression(const QString &E) { Expression = E; }
    TVTRBand *FooterBand() const { return m_footerBand; }
    void SetFooterBand(TVTRBand *Band);
    TComponent *Master() const { return m_master; }
    // Only a report is accepted as master.
    bool SetMaster(TComponent *Master);
    bool ReadDefinedProperty(const QString &Name, TComponentReader &Reader) override;

private:
    friend class TVTRRep;
    TVTRBand *m_footerBand = nullptr;
    TComponent *m_master = nullptr;
};

// The band switches of a report (not stored).
class TVTRRepBands : public TPersistent
{
public:
    OB_STORED_CLASS
    enum { bTitle = 1, bPageHeader, bColumnHeader, bDetail, bNone, bPageFooter, bSummary, bGruppe,
           bGruppenDetail, bGruppenFooter };
    explicit TVTRRepBands(TVTRRep *Report) : m_report(Report) {}
    TVTRCustomBand *GetBand(int Index) const;
    bool GetHasBand(int Index) const;
    void SetHasBand(int Index, bool Value);

private:
    TVTRRep *m_report;
};

// Elements told of every new detail record (expressions with aggregates).
class TVTRNotifyClient
{
public:
    virtual ~TVTRNotifyClient() = default;
    virtual void ReportNotify(int Operation) = 0;
};

// The detail-loop driver of a report (run in uVTRRep_Generate.cpp).
class TVTRController
{
public:
    explicit TVTRController(TVTRRep *Report) : ParentReport(Report) {}
    TVTRRep *ParentReport;
    bool PrintIfEmpty = false;
    TVTRCustomBand *HeaderBand = nullptr;
    TVTRCustomBand *DetailBand = nullptr;
    TVTRCustomBand *FooterBand = nullptr;
    std::vector<TVTRGroup *> Groups;
    std::vector<TVTRNotifyClient *> Clients;
    int DetailNumber = 0;

    void Prepare();
    void Execute();
    void NotifyClients(int Operation);

private:
    struct TGroupState
    {
        std::unique_ptr<TVTREvaluator> Evaluator;
        TVTREvValue Last;
        bool Evaluated = false;
        bool Changed = false;
    };
    void CheckGroups();
    std::vector<TGroupState> m_groupState;
};

class TVTRRep : public TVTRBasePanel
{
public:
    OB_STORED_CLASS
    explicit TVTRRep(TComponent *Owner = nullptr);
    ~TVTRRep() override;

    // Published
    QString AfterPrint, AfterPreview, BeforePrint, OnPrintFinished, BeforePrintBand;
    QString OnEndPage, OnNeedData, OnPreview, OnStartPage;
    QStringList Description;
    TVTRFont Font;
    qint32 Options = FirstPageHeader | LastPageFooter;
    TVTRPage Page;
    TVTRRepPrinterSettings PrinterSettings;
    QString ReportTitle;
    bool SnapToGrid = true;
    TVTRRepBands Bands;

    TVTRUnit GetUnits() const { return Page.Units(); }
    void SetUnits(TVTRUnit Unit);
    void SetZoom(int Percent);
    bool PrintIfEmpty() const { return m_controller.PrintIfEmpty; }
    void SetPrintIfEmpty(bool V) { m_controller.PrintIfEmpty = V; }
    TVTRController &Controller() { return m_controller; }
    void AddNotifyClient(TVTRNotifyClient *Element) { m_controller.Clients.push_back(Element); }

    // Internal events set by the template manager (not stored): the data source of the detail
    // loop, and the output canvas once per generation after the first page was started.
    std::function<void(TVTRRep &Sender, bool &MoreData, bool First)> OnNeedRecord;
    std::function<void(QPainter *Canvas)> OnCanvasReady;
    // The output device while a generation, print or preview runs.
    TVTRPrinter *Printer = nullptr;
    // The name the preview proposes for a PDF file of the pages (not stored); none: the title.
    QString DocumentName;

    // A new band of the given type on this report.
    TVTRBand *CreateBand(TVTRBandType Type);
    TVTRChildBand *CreateChildBand(TVTRCustomBand *ParentBand);
    TVTRGroup *CreateGroup();
    // Puts a band that was created elsewhere on this report (taking it off another report).
    TVTRCustomBand *InsertBand(std::unique_ptr<TVTRCustomBand> Band);
    // Takes a band off the report and frees it.
    void FreeBand(TVTRCustomBand *Band);
    std::unique_ptr<TVTRCustomBand> RemoveBand(TVTRCustomBand *Band);

    const std::vector<TVTRCustomBand *> &BandList() const { return m_bandList; }
    void RebuildBandList();
    int RotationCount = 0;
    // Stacks the bands' pixel positions in band-list order and sets their widths.
    void LayoutBands();
    // The design stacking behind LayoutBands: from the top margin, full or column width.
    void ArrangeBands();

    // Text measurement on a screen-compatible device; 0 when it fails.
    int TextHeight(const TVTRFont &Font, const QString &Text) const;
    int TextWidth(const TVTRFont &Font, const QString &Text) const;

    bool DesignMode = false;
    // Shown in design mode when a link would be circular.
    void ShowDesignMessage(const QString &Text) const;
    // Elements placed directly on the report (read from a template).
    void SetElementsUnits(TVTRUnit Unit);

    // Print state (used by generation)
    qint32 CurrentY = 0, ColumnLeft = 0, ColumnTop = 0, CurrentColumn = 1, PageNumber = 0;
    double FooterHeight = 0;
    bool Idle = true;
    bool DeviceOutput = true;
    bool LastPage = false, ColumnBreak = false, PageBreak = false;
    TVTRCustomBand *LastGroupHeader = nullptr;
    TVTRCustomBand *LastGroupFooter = nullptr;
    TVTRRepHandlers Handlers;

    // Generation (uVTRRep_Generate.cpp): all pages onto Printer. Composite runs continue the
    // position, page and column of the report before them (Index from 1, else 0).
    void GenerateReport(bool Composite, int Index);
    void PrintBandOfType(TVTRCustomBand *Band);
    void NewPage();
    void EndPage();
    void NewColumn();
    int SpaceLeft() const;
    int GetDetailNumber() const { return m_controller.DetailNumber; }

    // Jobs (uVTRRep_Jobs.cpp), each on a device of its own: print on the printer (false when
    // nothing was printed), preview in a window over Form until it closes, the print dialog
    // (true when confirmed) and what a confirmed dialog stores.
    // Prints the report as a job of its own on the printer, or into Output when given; false
    // with PrintError set when it could not be printed.
    bool PrintReport(bool Composite = false, TVTROutputDevice *Output = nullptr);
    bool Print() { return PrintReport(false); }
    QString PrintError() const { return m_printError; }
    void PreviewModal(QWidget *Form);
    bool PrinterSetup();
    void ApplyPrinterSetup(int Copies, int PrinterIndex, TPrinterOrientation Orientation,
                           int FirstPage, int LastPage);

    // Stream
    void GetChildren(const std::function<void(const TComponent &)> &Proc) const override;
    TComponent *InsertStreamChild(std::unique_ptr<TComponent> Child) override;
    void Loaded() override;
    double ReportFontSize() const override;
    void LengthChanged(TVTRUnitBase &Record, int Index) override;
    void SetWidth(qint32 W) override;
    void SetHeight(qint32 H) override;

    // The component that owns new bands (the template's form, else the report).
    TComponent *BandOwner() { return Owner() ? Owner() : this; }
    QString UniqueName(const QString &Stem) const;

private:
    friend class TVTRCustomBand;
    void PlaceBand(TVTRCustomBand *Band);
    void UpdatePixelSize();
    std::vector<std::unique_ptr<TVTRCustomBand>> m_bands;
    std::vector<TVTRCustomBand *> m_bandList;
    TVTRController m_controller;
    bool m_resizing = false;
    bool m_destroying = false;
    int m_footerDonePage = 0; // page whose footer a report before this one printed
    QString m_printError;     // why the last PrintReport printed nothing
};

// Registers the stored classes of templates: report, bands and the printable elements.
void RegisterReportClasses();

// The default paper of the current printer (A4 when there is none or it is unknown).
TVTRPaperSize VTRDefaultPrinterPaperSize();
