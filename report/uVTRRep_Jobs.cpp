// Report jobs: print, preview and printer setup of one report, and the composite job.

#include "uVTRComposite.h"
#include "uVTRPreview.h"
#include "uVTRPrinter.h"
#include "uVTRRep.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

#include <cmath>
#include <exception>

namespace {
int PreviewWaits = 0;

// Waits, handling window messages, until the device's preview is closed or the program ends.
// While it waits, the windows the job works in must stay (VTRPreviewWaiting tells them so): the
// messages handled here may free what a closed window owns.
void WaitForPreview(TVTRPrinter &Device)
{
    ++PreviewWaits;
    const auto Waiting = qScopeGuard([] { --PreviewWaits; });
    while (Device.ShowingPreview() && !QCoreApplication::closingDown()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Puts a report's paper and orientation on a device that the report does not set up itself.
void TakePaper(TVTRPrinter &Device, const TVTRRep &Report)
{
    Device.SetPaperSize(Report.Page.PaperSize());
    if (Report.Page.PaperSize() == Custom || Report.Page.PaperSize() == Default) {
        Device.SetPaperWidth(int(std::lround(Report.Page.NativeValue(TVTRPage::dWidth))));
        Device.SetPaperLength(int(std::lround(Report.Page.NativeValue(TVTRPage::dLength))));
    }
    Device.SetOrientation(Report.Page.Orientation());
}

// The index of a printer in the list of the system's printers (-1 when it is not there).
int PrinterIndexOf(const QString &Name)
{
    return int(QPrinterInfo::availablePrinterNames().indexOf(Name));
}

// Lends a report a device for one run and gives the report its previous device back after.
class TLentDevice
{
public:
    TLentDevice(TVTRRep &Report, TVTRPrinter *Device) : m_report(Report), m_previous(Report.Printer)
    {
        Report.Printer = Device;
    }
    ~TLentDevice() { m_report.Printer = m_previous; }

private:
    TVTRRep &m_report;
    TVTRPrinter *m_previous;
};
} // namespace

bool VTRPreviewWaiting()
{
    return PreviewWaits > 0;
}

// ---------------------------------------------------------------------------------------------
// One report
// ---------------------------------------------------------------------------------------------

bool TVTRRep::PrintReport(bool Composite, TVTROutputDevice *Output)
{
    // A report that prints itself begins and ends a document of its own; only a composite job
    // runs reports without one (on the job's device), so the flag cannot make this a part of
    // one.
    Q_UNUSED(Composite);
    m_printError.clear();
    if (!Idle) {
        m_printError = QStringLiteral("Der Bericht wird gerade erstellt. Bitte warten Sie, bis er fertig ist.");
        return false;
    }
    // A print asked for from the report's own open preview runs on a device of its own; the
    // preview's device stays as it is until the preview closes.
    auto Device = std::make_unique<TVTRPrinter>();
    if (Output) {
        Device->SetOutputDevice(Output);
    } else if (!Device->PrintersAvailable() || !Device->Printer()) {
        m_printError = QStringLiteral("Es ist kein Drucker eingerichtet.");
        return false;
    }
    TLentDevice Lent(*this, Device.get());
    Device->SetDestination(TVTRPrinter::dsPrinter);
    TakePaper(*Device, *this);
    GenerateReport(false, 0);
    m_printError = Device->ErrorText();
    if (m_printError.isEmpty() && Output)
        m_printError = Output->ErrorText();
    return m_printError.isEmpty();
}

void TVTRRep::PreviewModal(QWidget *Form)
{
    if (!Idle || (Printer && Printer->ShowingPreview()))
        return;
    auto Device = std::make_unique<TVTRPrinter>();
    TLentDevice Lent(*this, Device.get());
    Device->SetDestination(TVTRPrinter::dsPageStore);
    Device->OnPrint = [this] {
        Print();
        return m_printError;
    };
    Device->JobPrinterIndex = PrinterSettings.PrinterIndex;
    Device->Title = ReportTitle;
    Device->DocumentName = DocumentName;
    TakePaper(*Device, *this);
    Device->Preview(Form);
    QCoreApplication::processEvents();
    GenerateReport(false, 0);
    WaitForPreview(*Device);
}

bool TVTRRep::PrinterSetup()
{
    if (!Idle)
        return false;
    TVTRPrinter Device;
    if (!Device.PrintersAvailable() || !Device.Printer())
        return false;
    if (PrinterSettings.PrinterIndex >= 0)
        Device.SetPrinterIndex(PrinterSettings.PrinterIndex);
    QPrinter &P = *Device.Printer();
    P.setFromTo(0, 0);
    P.setCopyCount(std::max(1, int(PrinterSettings.Copies)));
    P.setPageOrientation(Page.Orientation() == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog Dialog(&P);
    Dialog.setMinMax(1, 9999);
    Dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (Dialog.exec() != QDialog::Accepted) {
        SetTag(1);
        return false;
    }
    ApplyPrinterSetup(P.copyCount(), PrinterIndexOf(P.printerName()),
                      P.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait,
                      P.printRange() == QPrinter::PageRange ? P.fromPage() : 0,
                      P.printRange() == QPrinter::PageRange ? P.toPage() : 0);
    return true;
}

void TVTRRep::ApplyPrinterSetup(int Copies, int PrinterIndex, TPrinterOrientation Orientation,
                                int FirstPage, int LastPage)
{
    PrinterSettings.Copies = Copies;
    PrinterSettings.PrinterIndex = PrinterIndex;
    Page.SetOrientation(Orientation);
    PrinterSettings.FirstPage = FirstPage;
    PrinterSettings.LastPage = LastPage;
    SetTag(0);
}

// ---------------------------------------------------------------------------------------------
// Composite job
// ---------------------------------------------------------------------------------------------

void TVTRCompositeReport::Generate(TVTRPrinter &Device)
{
    if (OnAddReports)
        OnAddReports(*this);
    if (!Reports.empty()) {
        TVTRRep *First = Reports.front();
        // The job's paper and orientation are those the first report was fitted to.
        TakePaper(Device, *First);
        Device.Title = ReportTitle;
        Device.SetCompression(First->Options & Compression);
        if (Device.BeginDoc() && Device.NewPage()) {
            const TVTRUnit FirstUnits = First->GetUnits();
            First->SetUnits(Native);
            qint32 Y = qint32(std::lround(First->Page.NativeValue(TVTRPage::dTopMargin)));
            First->SetUnits(FirstUnits);
            // The job has begun page 1; the reports count on from there.
            qint32 PageNo = 1, Column = 1;
            int Index = 0;
            for (TVTRRep *R : Reports) {
                ++Index;
                TLentDevice Lent(*R, &Device);
                R->CurrentY = Y;
                R->PageNumber = PageNo;
                R->CurrentColumn = Column;
                R->GenerateReport(true, Index);
                if (OnFinished)
                    OnFinished(*this, R);
                Y = R->CurrentY;
                PageNo = R->PageNumber;
                Column = R->CurrentColumn;
                if (Device.Cancelled())
                    break;
            }
            if (Device.Cancelled())
                Device.AbortDoc();
            else
                Device.EndDoc();
        }
    }
    if (OnFinished)
        OnFinished(*this, nullptr);
}

bool TVTRCompositeReport::Print()
{
    m_printer = std::make_unique<TVTRPrinter>();
    TVTRPrinter &Device = *m_printer;
    bool Ok = false;
    if (Device.PrintersAvailable() && Device.Printer()) {
        Device.SetDestination(TVTRPrinter::dsPrinter);
        if (PrinterSettings.PrinterIndex >= 0)
            Device.SetPrinterIndex(PrinterSettings.PrinterIndex);
        Device.SetOutputBin(PrinterSettings.OutputBin);
        Generate(Device);
        Ok = Device.ErrorText().isEmpty();
    }
    m_printer.reset();
    return Ok;
}

void TVTRCompositeReport::Preview(QWidget *Form)
{
    m_printer = std::make_unique<TVTRPrinter>();
    TVTRPrinter &Device = *m_printer;
    Device.SetDestination(TVTRPrinter::dsPageStore);
    // The device offers a reprint while the list holds reports; it counts them, it does not
    // use them.
    for (size_t I = 0; I < Reports.size(); ++I)
        Device.ReprintReports.append(nullptr);
    const std::vector<TVTRRep *> List = Reports;
    // A reprint prints every report as a job of its own; one that fails does not stop the rest,
    // and the caller learns which failed.
    Device.OnReprint = [List] {
        QStringList Failed;
        for (TVTRRep *R : List) {
            QString Error;
            try {
                R->Printer = nullptr;
                if (!R->Print())
                    Error = R->PrintError();
            } catch (const std::exception &E) {
                Error = QString::fromUtf8(E.what());
            } catch (...) {
                Error = QStringLiteral("unbekannter Fehler");
            }
            if (!Error.isEmpty())
                Failed.append(R->ReportTitle + QStringLiteral(": ") + Error);
        }
        return Failed;
    };
    if (!Reports.empty()) {
        TakePaper(Device, *Reports.front());
        Device.JobPrinterIndex = Reports.front()->PrinterSettings.PrinterIndex;
    }
    Device.Title = ReportTitle;
    Device.DocumentName = DocumentName;
    Device.Preview(Form);
    QCoreApplication::processEvents();
    Generate(Device);
    WaitForPreview(Device);
    m_printer.reset();
}
