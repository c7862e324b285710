/*
 * Runs the life cycle of a print job and translates between Qt's page sizes and the engine's paper
 * ordinals. A job goes from set-up through BeginDoc, a NewPage for each page and EndDoc to
 * Cleanup, which makes the object ready again. Between these calls the report draws on GetCanvas,
 * which is either a recorded picture or the painter of an output device. Recorded pages can later
 * be played onto a device by PrintStoredPages. The settings object shares the QPrinter owned by
 * TVTRPrinter, and paper sizes are held upright there and swapped for landscape only when the page
 * geometry is asked for.
 */
#include "uVTRPrinter.h"

#include "uVTRPreview.h"
#include "uVTRPrinterList.h"

#include "uVTRRep.h"
#include "uWindowMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

namespace {
int g_applicationPrinterIndex = -1;

int RoundEven(double V)
{
    return int(std::nearbyint(V));
}

// Indexed by paper size ordinal, so the order must not change, and Custom must remain a valid
// index both here and in TPrinterSettings::Supported. Some sizes appear twice, such as A4 at 9 and
// 10; a Custom entry marks an ordinal without a Qt size of its own.
const QPageSize::PageSizeId QtIds[] = {
    QPageSize::Custom,       QPageSize::Letter,     QPageSize::Letter,     QPageSize::Tabloid,
    QPageSize::Ledger,       QPageSize::Legal,      QPageSize::Statement,  QPageSize::Executive,
    QPageSize::A3,           QPageSize::A4,         QPageSize::A4,         QPageSize::A5,
    QPageSize::B4,           QPageSize::JisB5,      QPageSize::Folio,      QPageSize::Quarto,
    QPageSize::Imperial10x14, QPageSize::Tabloid,   QPageSize::Note,       QPageSize::Envelope9,
    QPageSize::Envelope10,   QPageSize::Envelope11, QPageSize::Envelope12, QPageSize::Envelope14,
    QPageSize::Custom,       QPageSize::Custom,     QPageSize::Custom,     QPageSize::Custom};

// The system printer as an output device.
class TVTRQPrinterDevice : public TVTROutputDevice
{
public:
    explicit TVTRQPrinterDevice(QPrinter *Printer) : m_printer(Printer) {}
    bool BeginDocument(const QString &Title) override
    {
        // The name must be set before the painter begins, because that is what opens the print
        // job.
        m_printer->setDocName(Title);
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_printer)) {
            m_painter.reset();
            return false;
        }
        return true;
    }
    bool NewDevicePage() override { return m_printer->newPage(); }
    bool EndDocument() override
    {
        // Ending the painter completes the job. Without a running document the result is false.
        const bool Ok = m_painter && m_painter->end();
        m_painter.reset();
        return Ok;
    }
    void AbortDocument() override
    {
        // The abort comes before the painter ends, since ending it first would complete the job
        // instead of dropping it.
        m_printer->abort();
        if (m_painter && m_painter->isActive())
            m_painter->end();
        m_painter.reset();
    }
    QPainter *Painter() override { return m_painter.get(); }
    int ResolutionX() const override { return m_printer->resolution(); }
    int ResolutionY() const override { return m_printer->resolution(); }
    // Paper reaches the printer through TPrinterSettings::ApplyToPrinter, so the job's dimensions
    // are not needed here.
    void SetPaper(int, int) override {}

private:
    // Borrowed from TVTRPrinter, which declares its device after the QPrinter and therefore
    // destroys the device first.
    QPrinter *m_printer;
    std::unique_ptr<QPainter> m_painter;
};
} // namespace

int VTRWindowsPaperCode(int PaperSize)
{
    return PaperSize == Custom ? 256 : PaperSize;
}

int VTRQtPageSizeId(int PaperSize)
{
    // Guards the table access; an ordinal outside the table counts as a custom size.
    if (PaperSize < 0 || PaperSize > Custom)
        return QPageSize::Custom;
    return QtIds[PaperSize];
}

int VTRPaperSizeFromQt(int PageSizeId)
{
    // The first match wins, so a size listed twice yields its lower ordinal: A4 gives 9, not 10.
    // Custom entries are skipped because they would match any custom page.
    for (int i = 1; i < Custom; ++i)
        if (QtIds[i] != QPageSize::Custom && int(QtIds[i]) == PageSizeId)
            return i;
    return 0;
}

void SetVTRApplicationPrinterIndex(int Index)
{
    g_applicationPrinterIndex = Index;
}

int VTRApplicationPrinterIndex()
{
    return g_applicationPrinterIndex;
}

// ---------------------------------------------------------------------------------------------
// TPrinterSettings
// ---------------------------------------------------------------------------------------------

TPrinterSettings::TPrinterSettings() = default;

// When bound without available printers, nothing is read and a fresh object has no accepted
// fields, so HasField stays false.
void TPrinterSettings::SetPrinter(QPrinter *Printer, bool PrintersAvailable)
{
    m_printer = Printer;
    if (Printer && PrintersAvailable)
        ReadFromPrinter();
}

// Overwrites copies, duplex, orientation and paper with the printer's current state. Choices of a
// report therefore have to be set after this call, not before it.
void TPrinterSettings::ReadFromPrinter()
{
    if (!m_printer)
        return;
    const QPrinterInfo Info(*m_printer);
    DeviceName = m_printer->printerName();
    DriverName = Info.makeAndModel();
    PortName.clear();
    ResolutionX = ResolutionY = m_printer->resolution();
    // These fields count as accepted for each bound printer; duplex is added only when the printer
    // reports more than one mode.
    m_fields = fmCopies | fmOrientation | fmPaperSize | fmPaperWidth | fmPaperLength;
    Copies = m_printer->copyCount();
    // The paper trays have no names on this platform; the list stays empty.
    Bins.clear();
    OutputBin = -1;
    const QList<QPrinter::DuplexMode> Modes = Info.supportedDuplexModes();
    if (Modes.size() > 1)
        m_fields |= fmDuplex;
    Duplex = (m_fields & fmDuplex) && m_printer->duplex() != QPrinter::DuplexNone;
    const QPageLayout Layout = m_printer->pageLayout();
    // Keeps the divisions below away from zero if the printer reports no resolution.
    const int Res = qMax(1, ResolutionX);
    const QRect Paint = Layout.paintRectPixels(Res);
    // Pixels become tenths of a millimetre: a left margin of 150 pixels at 600 dpi is 150 / 600 *
    // 254 = 63.5, rounded to 64.
    OffsetLeft = RoundEven(double(Paint.left()) / Res * 254.0);
    OffsetTop = RoundEven(double(Paint.top()) / Res * 254.0);
    PaperSize = VTRPaperSizeFromQt(Layout.pageSize().id());
    // The size of a QPageSize does not depend on the layout's orientation, so width and length are
    // those of the upright sheet.
    const QSizeF Mm = Layout.pageSize().size(QPageSize::Millimeter);
    PaperWidth = RoundEven(Mm.width() * 10.0);
    PaperLength = RoundEven(Mm.height() * 10.0);
    Landscape = Layout.orientation() == QPageLayout::Landscape;
    // Rebuilt from nothing, so no flag of a previously chosen printer survives. Unlike the lookup
    // by Qt id, this marks each ordinal that shares a size: A4 sets both 9 and 10.
    std::fill(std::begin(Supported), std::end(Supported), false);
    for (const QPageSize &P : Info.supportedPageSizes())
        for (int i = 1; i < Custom; ++i)
            if (QtIds[i] != QPageSize::Custom && QtIds[i] == P.id())
                Supported[i] = true;
    Supported[Custom] = Info.supportsCustomPageSizes();
}

// Has to run before a painter begins on the printer, because the page set-up belongs to the job
// that is then opened. BeginDoc and PrintStoredPages both keep this order.
void TPrinterSettings::ApplyToPrinter()
{
    if (!m_printer)
        return;
    // Tenths of a millimetre become millimetres, so 2100 is passed as 210.0. A custom size without
    // both dimensions leaves the printer's page size as it is.
    if (PaperSize == Custom && PaperWidth > 0 && PaperLength > 0) {
        m_printer->setPageSize(QPageSize(QSizeF(PaperWidth / 10.0, PaperLength / 10.0),
                                         QPageSize::Millimeter));
        MarkField(fmPaperWidth | fmPaperLength);
    }
    if (HasField(fmDuplex) && Duplex) {
        m_printer->setDuplex(QPrinter::DuplexShortSide);
        MarkField(fmDuplex);
    }
    // Default sends no page size, which leaves the one already set in the printer.
    if (PaperSize != Default && PaperSize != Custom) {
        m_printer->setPageSize(QPageSize(QPageSize::PageSizeId(VTRQtPageSizeId(PaperSize))));
        MarkField(fmPaperSize);
    }
    m_printer->setCopyCount(Copies);
    MarkField(fmCopies);
    if (OutputBin >= 0 && OutputBin < Bins.size()) {
        m_printer->setPaperSource(QPrinter::PaperSource(Bins.at(OutputBin).second));
        MarkField(fmDefaultSource);
    }
    m_printer->setPageOrientation(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    MarkField(fmOrientation);
}

// Without a bound printer there is no driver to respect: the choices are taken as they come, so
// that the preview shows the report's paper on a machine without printers.
bool TPrinterSettings::SetCopies(int Value)
{
    if (m_printer && !HasField(fmCopies))
        return false;
    // Zero and negative counts become a single copy.
    Copies = qMax(1, Value);
    return true;
}

bool TPrinterSettings::SetOrientation(bool Value)
{
    if (m_printer && !HasField(fmOrientation))
        return false;
    Landscape = Value;
    return true;
}

bool TPrinterSettings::SetOutputBin(int Index)
{
    // ReadFromPrinter leaves Bins empty, so each index, including -1, is refused until entries are
    // added. A refusal keeps the previous bin.
    if (Index < 0 || Index >= Bins.size())
        return false;
    OutputBin = Index;
    return true;
}

bool TPrinterSettings::SetPaperSize(int Code)
{
    if (Code == Default) {
        PaperSize = Default;
        return true;
    }
    if (Code < 1 || Code > Custom)
        return false;
    // A bound printer must list the size as supported; otherwise the previous size stays in force.
    if (m_printer && !Supported[Code])
        return false;
    PaperSize = Code;
    return true;
}

bool TPrinterSettings::SetPaperWidth(int Value)
{
    // Accepted only while Custom is selected, so SetPaperSize(Custom) has to succeed first. The
    // same holds for the length.
    if (PaperSize != Custom)
        return false;
    PaperWidth = Value;
    return true;
}

bool TPrinterSettings::SetPaperLength(int Value)
{
    if (PaperSize != Custom)
        return false;
    PaperLength = Value;
    return true;
}

int TPrinterSettings::GetPaperWidth() const
{
    // For Default these are the dimensions last read from the printer, for Custom the ones set by
    // the caller. Standard sizes ignore both and come from the paper table.
    if (PaperSize == Default || PaperSize == Custom)
        return PaperWidth;
    return RoundEven(VTRPaperDimension(PaperSize).Width * 10.0);
}

int TPrinterSettings::GetPaperLength() const
{
    if (PaperSize == Default || PaperSize == Custom)
        return PaperLength;
    return RoundEven(VTRPaperDimension(PaperSize).Length * 10.0);
}

// ---------------------------------------------------------------------------------------------
// PDF and image devices
// ---------------------------------------------------------------------------------------------

TVTRPdfDevice::TVTRPdfDevice(const QString &FileName, int Resolution)
    : m_fileName(FileName), m_resolution(Resolution)
{
}

// Members are destroyed in reverse order of declaration, which would free m_file before the
// painter and writer that still use it. Closing everything here keeps the right order and discards
// a document that was never ended.
TVTRPdfDevice::~TVTRPdfDevice()
{
    AbortDocument();
}


// Takes effect with the next BeginDocument, which builds the page layout from these values.
void TVTRPdfDevice::SetPaper(int Width, int Length)
{
    m_width = Width;
    m_length = Length;
}

bool TVTRPdfDevice::BeginDocument(const QString &Title)
{
    // A document still open is discarded before a new one starts.
    AbortDocument();
    m_file = std::make_unique<QSaveFile>(m_fileName);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_error = m_file->errorString();
        m_file.reset();
        return false;
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setResolution(m_resolution);
    m_writer->setTitle(Title);
    m_writer->setCreator(QStringLiteral("Ombrix"));
    // Width and length are already those after orientation, so the layout stays portrait;
    // landscape would turn the page a second time. Empty margins put the painter's origin at the
    // paper corner, matching the device's offset of 0.
    m_writer->setPageLayout(QPageLayout(QPageSize(QSizeF(m_width / 10.0, m_length / 10.0), QPageSize::Millimeter),
                                        QPageLayout::Portrait, QMarginsF()));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        m_error = QStringLiteral("PDF-Datei kann nicht geschrieben werden");
        AbortDocument();
        return false;
    }
    return true;
}

bool TVTRPdfDevice::NewDevicePage()
{
    return m_writer && m_writer->newPage();
}

// Closes from the inside out: the painter finishes the PDF, the writer lets go of the file, and
// only then does commit put the file under its final name. If the painter failed, the temporary
// output is dropped and an existing target file stays untouched.
bool TVTRPdfDevice::EndDocument()
{
    bool Ok = m_painter && m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (m_file) {
        if (Ok)
            Ok = m_file->commit();
        else
            m_file->cancelWriting();
        // An error text noted earlier is kept, as it is closer to the cause.
        if (!Ok && m_error.isEmpty())
            m_error = m_file->errorString();
        m_file.reset();
    }
    return Ok;
}

// Does nothing when no document is open, so BeginDocument and the destructor can call it in any
// state.
void TVTRPdfDevice::AbortDocument()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
}

TVTRImageDevice::TVTRImageDevice(int Resolution, int OffsetLeft, int OffsetTop)
    : m_resolution(Resolution), m_offsetLeft(OffsetLeft), m_offsetTop(OffsetTop)
{
}

TVTRImageDevice::~TVTRImageDevice()
{
    AbortDocument();
}

void TVTRImageDevice::SetPaper(int Width, int Length)
{
    m_width = Width;
    m_length = Length;
}

void TVTRImageDevice::StartImage()
{
    // The image begins at the printable corner and runs to the right and bottom paper edges. A4 at
    // 96 dpi without offsets gives 2100 * 96 / 254 = 793.7, so 794 pixels, by 1123.
    const int W = qMax(1, RoundEven((m_width - m_offsetLeft) * m_resolution / 254.0));
    const int H = qMax(1, RoundEven((m_length - m_offsetTop) * m_resolution / 254.0));
    m_images.emplace_back(W, H, QImage::Format_RGB32);
    QImage &Image = m_images.back();
    // Dots per metre, 3780 for 96 dpi. The painter takes its logical resolution from this, which
    // affects font sizes and the scaling of played pictures.
    const int Dpm = RoundEven(m_resolution / 0.0254);
    Image.setDotsPerMeterX(Dpm);
    Image.setDotsPerMeterY(Dpm);
    Image.fill(Qt::white);
    // The painter points at the element inside the vector, so it must be gone before the vector
    // grows or is cleared.
    m_painter = std::make_unique<QPainter>(&Image);
}

bool TVTRImageDevice::BeginDocument(const QString &)
{
    m_painter.reset();
    m_images.clear();
    // Room for 64 pages spares moving the images while a usual job grows.
    m_images.reserve(64);
    StartImage();
    return true;
}

bool TVTRImageDevice::NewDevicePage()
{
    // The painter ends before the list may move its images.
    m_painter.reset();
    StartImage();
    return true;
}

bool TVTRImageDevice::EndDocument()
{
    m_painter.reset();
    return true;
}

void TVTRImageDevice::AbortDocument()
{
    // Pages drawn so far stay readable through Images until the next BeginDocument.
    m_painter.reset();
}

// ---------------------------------------------------------------------------------------------
// TVTRPrinter
// ---------------------------------------------------------------------------------------------

QString TVTRPrinter::NotReadyMessage()
{
    return QStringLiteral("Der Drucker ist nicht bereit: ein Druckauftrag läuft noch.");
}

TVTRPaperSize VTRDefaultPrinterPaperSize()
{
    // Printers are only asked inside a GUI application; elsewhere A4 stands.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return A4;
    // A temporary printer object reads the application's chosen printer or the default one.
    // Without any printer its settings keep their initial A4.
    TVTRPrinter Probe;
    return TVTRPaperSize(qBound(0, Probe.Settings().PaperSize, int(Custom)));
}

TVTRPrinter::TVTRPrinter()
{
    // The application check stands first so that the printer system is not queried without a GUI
    // application.
    m_printersAvailable = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                          && !QPrinterInfo::availablePrinterNames().isEmpty();
    if (m_printersAvailable) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_settings.SetPrinter(m_printer.get(), true);
        const int Index = VTRApplicationPrinterIndex();
        // An index outside the list, such as -1 or the PDF entry after the last printer, leaves
        // the default printer selected.
        if (Index >= 0 && Index < QPrinterInfo::availablePrinterNames().size())
            SetPrinterIndex(Index);
    }
    m_offsetLeft = m_settings.OffsetLeft;
    m_offsetTop = m_settings.OffsetTop;
}

TVTRPrinter::~TVTRPrinter()
{
    // A preview still open keeps the page it shows but no longer asks this device.
    if (auto *P = dynamic_cast<TVTRPreview *>(m_preview.data()))
        P->PrinterGone(this);
    // Ends an unfinished job while the devices still exist. A device given through SetOutputDevice
    // must therefore outlive a job started on it.
    if (m_status != psReady)
        Cleanup();
}

// An index outside the list selects the default printer, yet PrinterIndex still returns the number
// passed in. With three printers, 3 prints on the default printer and stays recorded as 3.
bool TVTRPrinter::SetPrinterIndex(int Index)
{
    if (!m_printersAvailable || !m_printer)
        return false;
    const QList<QPrinterInfo> Printers = QPrinterInfo::availablePrinters();
    const QPrinterInfo Info = Index >= 0 && Index < Printers.size() ? Printers.at(Index)
                                                                    : QPrinterInfo::defaultPrinter();
    m_printer->setPrinterName(Info.printerName());
    // The driver's defaults of the newly chosen printer.
    m_printer->setPageSize(Info.defaultPageSize());
    m_printer->setDuplex(Info.defaultDuplexMode());
    // Replaces the paper, orientation and copies chosen so far, so the printer has to be selected
    // before these.
    m_settings.ReadFromPrinter();
    m_printerIndex = Index;
    return true;
}

// The order matters: the printer comes first because selecting it resets the settings, and the
// paper size precedes its dimensions, which are accepted only for Custom.
void TVTRPrinter::SetupFromReport(const TVTRRep &Report)
{
    const TVTRRepPrinterSettings &Choice = Report.PrinterSettings;
    if (Choice.PrinterIndex >= 0)
        SetPrinterIndex(Choice.PrinterIndex);
    const TVTRPage &Page = Report.Page;
    const bool Landscape = Page.Orientation() == poLandscape;
    SetPaperSize(Page.PaperSize());
    if (Page.PaperSize() == Custom) {
        // The printer keeps the paper upright; the page's dimensions are after orientation.
        const int W = RoundEven(Page.NativeValue(TVTRPage::dWidth));
        const int L = RoundEven(Page.NativeValue(TVTRPage::dLength));
        // A landscape page of 3000 by 2000 is stored as paper 2000 wide and 3000 long;
        // GetPageWidth swaps it back to 3000.
        SetPaperWidth(Landscape ? L : W);
        SetPaperLength(Landscape ? W : L);
    }
    SetOrientation(Page.Orientation());
    SetCopies(Choice.Copies);
    SetOutputBin(Choice.OutputBin);
    m_settings.Duplex = Choice.Duplex;
    FirstPage = Choice.FirstPage;
    LastPage = Choice.LastPage;
    Title = Report.ReportTitle;
    SetCompression((Report.Options & TVTRReportOption::Compression) != 0);
}

bool TVTRPrinter::SetPaperSize(int Code)
{
    return m_settings.SetPaperSize(Code);
}

bool TVTRPrinter::SetPaperWidth(int Value)
{
    return m_settings.SetPaperWidth(Value);
}

bool TVTRPrinter::SetPaperLength(int Value)
{
    return m_settings.SetPaperLength(Value);
}

bool TVTRPrinter::SetOrientation(TPrinterOrientation O)
{
    return m_settings.SetOrientation(O == poLandscape);
}

bool TVTRPrinter::SetCopies(int Copies)
{
    return m_settings.SetCopies(Copies);
}

bool TVTRPrinter::SetOutputBin(int Bin)
{
    return m_settings.SetOutputBin(Bin);
}

int TVTRPrinter::PosToDeviceX(double X) const
{
    // At 600 dpi with an offset of 42, position 1000 becomes (1000 - 42) * 600 / 254, which rounds
    // to pixel 2263.
    return RoundEven((X - m_offsetLeft) * m_factorX);
}

int TVTRPrinter::PosToDeviceY(double Y) const
{
    return RoundEven((Y - m_offsetTop) * m_factorY);
}

// A length has no origin, so the offset is not subtracted as it is for positions.
int TVTRPrinter::SizeToDeviceX(double L) const
{
    return RoundEven(L * m_factorX);
}

int TVTRPrinter::SizeToDeviceY(double L) const
{
    return RoundEven(L * m_factorY);
}

int TVTRPrinter::GetPageWidth() const
{
    return m_settings.Landscape ? m_settings.GetPaperLength() : m_settings.GetPaperWidth();
}

int TVTRPrinter::GetPageLength() const
{
    return m_settings.Landscape ? m_settings.GetPaperWidth() : m_settings.GetPaperLength();
}

bool TVTRPrinter::PageInRange() const
{
    // NewPage counts the page before asking, so m_pageCount is the number of the page about to be
    // drawn. With bounds 2 and 3, pages 2 and 3 pass while 1 and 4 do not.
    return (FirstPage <= 0 || m_pageCount >= FirstPage) && (LastPage <= 0 || LastPage >= m_pageCount);
}

// A device set by the caller takes precedence over the system printer, whose wrapper is created on
// first need. Null means there is nowhere to print.
TVTROutputDevice *TVTRPrinter::Device()
{
    if (m_device)
        return m_device;
    if (m_printersAvailable && m_printer) {
        if (!m_printerDevice)
            m_printerDevice = std::make_unique<TVTRQPrinterDevice>(m_printer.get());
        return m_printerDevice.get();
    }
    return nullptr;
}

bool TVTRPrinter::BeginDoc()
{
    m_page.reset();
    m_pagePainter.reset();
    m_finished = 0;
    m_cancelled = false;
    m_error.clear();
    const bool ToSystemPrinter = UsesDevice() && !m_device;
    if (ToSystemPrinter)
        m_settings.ApplyToPrinter();
    // Recorded pages use offset 0 and so cover the whole sheet; only a device shifts the origin to
    // its drawing area.
    m_offsetLeft = ToSystemPrinter ? m_settings.OffsetLeft : (UsesDevice() && m_device ? m_device->OffsetLeft() : 0);
    m_offsetTop = ToSystemPrinter ? m_settings.OffsetTop : (UsesDevice() && m_device ? m_device->OffsetTop() : 0);
    // A finished job also refuses a new start until Cleanup has returned the status to psReady.
    if (m_status != psReady) {
        m_error = NotReadyMessage();
        return false;
    }
    m_pageNumber = 0;
    m_pageCount = 0;
    m_status = psBusy;
    // The device document is opened later by NewPage, at the first page within the print range. A
    // job without such a page never starts one.
    m_deviceStarted = false;
    if (!UsesDevice()) {
        m_stream = std::make_unique<TVTRStream>(8192);
        m_pageList.Clear();
        m_pageList.SetStream(m_stream.get());
        m_factorX = m_factorY = VTRScreenPixelsPerInch() / 254.0;
    } else if (TVTROutputDevice *D = Device()) {
        // The paper must be known before NewPage calls BeginDocument on the device.
        D->SetPaper(GetPageWidth(), GetPageLength());
        m_factorX = D->ResolutionX() / 254.0;
        m_factorY = D->ResolutionY() / 254.0;
    } else {
        // No printer: the pages are drawn and thrown away.
        m_factorX = m_factorY = VTRScreenPixelsPerInch() / 254.0;
    }
    return true;
}

void TVTRPrinter::StartMetafilePage(bool Keep)
{
    m_page = std::make_unique<QPicture>();
    // The picture carries the full page size, not just the extent of what is drawn;
    // PrintStoredPages scales by this box.
    m_page->setBoundingRect(QRect(0, 0, SizeToDeviceX(GetPageWidth()), SizeToDeviceY(GetPageLength())));
    m_pagePainter = std::make_unique<QPainter>(m_page.get());
    m_keepPage = Keep;
}

void TVTRPrinter::FinishMetafilePage(bool Store)
{
    if (!m_page)
        return;
    m_pagePainter.reset(); // ends the recording
    if (Store && m_keepPage)
        m_pageList.AddPage(*m_page);
    m_page.reset();
}

bool TVTRPrinter::NewPage()
{
    if (m_status != psBusy) {
        m_error = IllegalNewPageMessage();
        return false;
    }
    // A page counts as finished when the next one begins; EndDoc reports the last one.
    if (m_pageNumber > 0) {
        FinishMetafilePage(!UsesDevice());
        SetProgress(m_finished + 1);
    }
    ++m_pageCount;
    ++m_pageNumber;
    if (!UsesDevice()) {
        StartMetafilePage(true);
        return true;
    }
    TVTROutputDevice *D = Device();
    if (D && PageInRange()) {
        bool Ok = true;
        // BeginDocument already provides the first page, so a new device page is requested only
        // for later ones.
        if (!m_deviceStarted) {
            Ok = D->BeginDocument(Title);
            m_deviceStarted = Ok;
        } else {
            Ok = D->NewDevicePage();
        }
        if (Ok)
            return true;
        // If the device fails, the report keeps drawing on a throw-away page and NewPage still
        // returns true; the cause is left in ErrorText.
        m_error = D->ErrorText();
        m_deviceStarted = false;
    }
    StartMetafilePage(false); // outside the print range: a throw-away page
    return true;
}

void TVTRPrinter::EndDoc()
{
    if (m_status != psBusy)
        return;
    const bool HadPage = m_pageNumber > 0;
    if (UsesDevice()) {
        FinishMetafilePage(false);
        if (m_deviceStarted && Device()) {
            if (!Device()->EndDocument() && m_error.isEmpty())
                m_error = Device()->ErrorText();
        }
        m_deviceStarted = false;
    } else {
        FinishMetafilePage(true);
    }
    if (HadPage)
        SetProgress(m_finished + 1);
    // Set before the callback, so AfterPrint already sees a finished job.
    m_status = psFinished;
    if (!UsesDevice())
        m_pageList.Finish();
    else if (AfterPrint)
        AfterPrint();
}

void TVTRPrinter::AbortDoc()
{
    if (UsesDevice()) {
        FinishMetafilePage(false);
        if (m_deviceStarted && Device())
            Device()->AbortDocument();
        m_deviceStarted = false;
    } else {
        // In the page store the page in progress is kept as it stands, along with the pages before
        // it.
        FinishMetafilePage(true);
    }
    m_status = psFinished;
}

void TVTRPrinter::Cleanup()
{
    if (m_status == psBusy)
        Cancel();
    if (m_deviceStarted && Device())
        Device()->AbortDocument();
    m_deviceStarted = false;
    m_pagePainter.reset();
    m_page.reset();
    // The list is emptied and detached before its stream is freed, because it works on a stream
    // that it does not own.
    m_pageList.Clear();
    m_pageList.SetStream(nullptr);
    m_stream.reset();
    m_status = psReady;
}

QPainter *TVTRPrinter::GetCanvas() const
{
    // The recorder goes first: once the device document is open, pages beyond the print range must
    // still land on the throw-away picture and not on the device.
    if (m_pagePainter)
        return m_pagePainter.get();
    if (UsesDevice() && m_deviceStarted) {
        auto *Self = const_cast<TVTRPrinter *>(this);
        if (TVTROutputDevice *D = Self->Device())
            return D->Painter();
    }
    return nullptr;
}

std::optional<QPicture> TVTRPrinter::GetPage(int Number)
{
    if ((m_status != psBusy && m_status != psFinished) || Number < 1 || Number > m_pageCount)
        return std::nullopt;
    return m_pageList.GetPage(Number);
}

void TVTRPrinter::SetProgress(int Count)
{
    m_finished = Count;
    // Posted rather than sent, so drawing does not wait for the preview. The event queue takes
    // ownership of the message, and m_preview is null once the preview has been deleted.
    if (m_preview)
        QCoreApplication::postEvent(m_preview, new TWindowMessage(VTRProgressMessage, Count, 0));
}

void TVTRPrinter::SetShowingPreview(bool Flag)
{
    // Acts only when the flag changes from shown to hidden, so repeated calls with false run
    // AfterPreview once. ShowingPreview still returns true during that callback.
    if (m_showingPreview && !Flag) {
        if (m_status == psBusy)
            Cancel();
        if (AfterPreview)
            AfterPreview();
    }
    m_showingPreview = Flag;
}

bool TVTRPrinter::PrintStoredPages(TVTROutputDevice *Output)
{
    m_error.clear();
    // The replacement applies only without an explicit Output; its error text decides the result.
    if (OnPrint && !Output) {
        m_error = OnPrint();
        return m_error.isEmpty();
    }
    if (m_status != psFinished) {
        m_error = QStringLiteral("Die Seiten sind noch nicht fertig erstellt.");
        return false;
    }
    TVTROutputDevice *D = Output ? Output : m_device;
    if (!D) {
        if (!m_printersAvailable || !m_printer) {
            m_error = QStringLiteral("Es ist kein Drucker eingerichtet.");
            return false;
        }
        D = Device();
        // The page set-up goes into the printer before BeginDocument opens the job.
        m_settings.ApplyToPrinter();
    }
    if (!Output && m_deviceStarted)
        D->AbortDocument();
    D->SetPaper(GetPageWidth(), GetPageLength());
    if (!D->BeginDocument(Title)) {
        m_error = D->ErrorText();
        if (m_error.isEmpty())
            m_error = QStringLiteral("Der Ausdruck konnte nicht begonnen werden.");
        return false;
    }
    m_cancelled = false;
    const double W = GetPageWidth() * D->ResolutionX() / 254.0;
    const double H = GetPageLength() * D->ResolutionY() / 254.0;
    const int Count = m_pageList.PageCount();
    for (int N = 1; N <= Count; ++N) {
        // Lets the user interface react between pages, so that a Cancel can be noticed below.
        QCoreApplication::processEvents();
        if (const std::optional<QPicture> Page = m_pageList.GetPage(N)) {
            // Fetched anew for each page, since the image device creates a new painter with every
            // page.
            QPainter *P = D->Painter();
            const QRect Box = Page->boundingRect();
            P->save();
            // Playing a picture scales it from its own resolution to the device's; the page
            // is to fill the device page, so that share is taken out again.
            const double Fx = double(P->device()->logicalDpiX()) / Page->logicalDpiX();
            const double Fy = double(P->device()->logicalDpiY()) / Page->logicalDpiY();
            // A4 at 600 dpi is 4960.6 pixels wide. A picture 794 pixels wide at 96 dpi is enlarged
            // by 6.25 on playing, so the extra scale is 4960.6 / 794 / 6.25, about 0.9996. An
            // empty box is played unscaled to avoid dividing by zero.
            if (Box.width() > 0 && Box.height() > 0 && Fx > 0 && Fy > 0)
                P->scale(W / Box.width() / Fx, H / Box.height() / Fy);
            P->drawPicture(0, 0, *Page);
            P->restore();
        }
        if (m_cancelled)
            break;
        // No page is requested after the last one, which would otherwise add a blank sheet.
        if (N < Count)
            D->NewDevicePage();
    }
    if (m_cancelled) {
        D->AbortDocument();
        m_error = QStringLiteral("Der Ausdruck wurde abgebrochen.");
        return false;
    }
    const bool Ok = D->EndDocument();
    if (!Ok) {
        m_error = D->ErrorText();
        if (m_error.isEmpty())
            m_error = QStringLiteral("Der Ausdruck konnte nicht abgeschlossen werden.");
    }
    return Ok;
}

bool VTRPrintsToPdf(int PrinterIndex)
{
    const int Count = int(SystemPrinters().Printers().size());
    // With three printers, 0 to 2 are printers and 3 is the PDF entry; -1 goes to the default
    // printer unless the list is empty.
    return Count == 0 || PrinterIndex == Count;
}

QString VTRChoosePdfFile(QWidget *Parent, const QString &Suggestion)
{
    const QString Folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileDialog::getSaveFileName(Parent, QStringLiteral("PDF-Datei speichern unter"),
                                        QDir(Folder).filePath(Suggestion), QStringLiteral("PDF-Dateien (*.pdf)"));
}

TVTRPrinter &SharedReportPrinter()
{
    // Freed with the application object, while the printer system is still there.
    static std::unique_ptr<TVTRPrinter> Printer;
    if (!Printer) {
        Printer = std::make_unique<TVTRPrinter>();
        // If no application object exists at first use, nothing is connected and the printer lives
        // until static objects are destroyed at program end.
        if (QCoreApplication *App = QCoreApplication::instance())
            QObject::connect(App, &QObject::destroyed, [] { Printer.reset(); });
    }
    return *Printer;
}
