/*
 * Reads print templates into invisible container forms, writes them back, and previews or prints
 * their reports. The manager follows two separate paths. LoadVorlage fills the one form in m_form
 * and sets m_current, while AddVorlage and PreviewVorlagenListe go through FitVorlage, which keeps
 * a new form per template in m_forms and appends its report to m_reports. The forms own the
 * reports; m_current, m_reports and m_list hold plain pointers to them, so those pointers have to
 * be dropped together with the forms. PrintVorlagen takes the current report first and turns to
 * the list only when there is none.
 */
#include "uVTRManager.h"

#include "uEventClasses.h"
#include "uPathCase.h"
#include "uVTRComposite.h"
#include "uVTRPrintable.h"
#include "uVTRPrinter.h"
#include "uVTRRichText.h"
#include "uWindowMessages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

// ---------------------------------------------------------------------------------------------
// The container form
// ---------------------------------------------------------------------------------------------

const TClassInfo &THiddenform::StaticClassInfo()
{
    using P = TProps<THiddenform>;
    // Built once, on the first call. The strings are the names under which the values are stored,
    // so renaming one breaks the match with templates already written.
    static const TClassInfo info(
        "THiddenform", &TComponent::StaticClassInfo(),
        {
            P::Integer("Left", &THiddenform::Left),
            P::Integer("Top", &THiddenform::Top),
            P::Integer("Width", &THiddenform::Width),
            P::Integer("Height", &THiddenform::Height),
            P::String("Caption", &THiddenform::Caption),
            P::Integer("ClientHeight", &THiddenform::ClientHeight),
            P::Integer("ClientWidth", &THiddenform::ClientWidth),
            P::Integer("Color", &THiddenform::Color).Idents(VTRColorIdents()),
            P::Object("Font", &THiddenform::Font),
            P::Boolean("OldCreateOrder", &THiddenform::OldCreateOrder),
            P::Boolean("Scaled", &THiddenform::Scaled).Default(true),
            P::Boolean("Visible", &THiddenform::Visible).Default(false),
            P::Integer("PixelsPerInch", &THiddenform::PixelsPerInch),
            P::Integer("TextHeight", &THiddenform::TextHeight),
        });
    return info;
}

THiddenform::THiddenform(TComponent *Owner) : TComponent(Owner)
{
    // A template's report is laid out by its own lengths, never scaled by the form.
    Scaled = false;
}

THiddenform::~THiddenform()
{
    // Not left to the member's own destructor: the standard does not fix the order in which a
    // vector destroys its elements, while ClearComponents goes from last to first.
    ClearComponents();
}

TVTRRep *THiddenform::Report() const
{
    const QList<TComponent *> &All = Components();
    for (auto It = All.rbegin(); It != All.rend(); ++It)
        if (auto *R = dynamic_cast<TVTRRep *>(*It))
            return R;
    return nullptr;
}

// Takes over ownership in m_owned, whereas Report() looks through Components(). The raw pointer is
// fetched before the move, because the parameter is null afterwards.
TVTRRep *THiddenform::AddReport(std::unique_ptr<TVTRRep> Report)
{
    TVTRRep *R = Report.get();
    m_owned.push_back(std::move(Report));
    return R;
}

void THiddenform::ClearComponents()
{
    // Last in, first out: a later component may refer to an earlier one.
    while (!m_owned.empty())
        m_owned.pop_back();
}

// Send gets the address of a local copy, which is valid only until this method returns.
bool THiddenform::ReadError(const QString &Message)
{
    SkippedProperties.append(Message);
    QString Text = Message;
    MainWindowChannel()->Send(OBMessage::ShowMessage, OBMessage::smFehlerText, 0, &Text);
    return true;
}

// Visits the components in the order in which they were put on the form. Report() chooses by
// order, so another order here could make a template written and read again yield a different
// report.
void THiddenform::GetChildren(const std::function<void(const TComponent &)> &Proc) const
{
    for (const auto &C : m_owned)
        Proc(*C);
}

// The returned pointer stays valid when m_owned grows: the vector moves its unique_ptr entries,
// while the component keeps its address.
TComponent *THiddenform::InsertStreamChild(std::unique_ptr<TComponent> Child)
{
    m_owned.push_back(std::move(Child));
    return m_owned.back().get();
}

// Can be called without a TReportManager, hence the registration here as well as in its
// constructor. The form is emptied before the file is opened, so a failed open also leaves it
// without components.
TStreamResult VTRReadTemplate(const QString &FileName, THiddenform &Form)
{
    RegisterReportClasses();
    Form.ClearComponents();
    Form.SkippedProperties.clear();
    QFile File(ResolvePathCase(FileName));
    if (!File.open(QIODevice::ReadOnly))
        return TStreamResult::Failure(QStringLiteral("Die Druckvorlage \"%1\" kann nicht gelesen werden: %2")
                                          .arg(QDir::toNativeSeparators(FileName), File.errorString()));
    // Read whole first: the record reader asks its device many small questions, which a file
    // answers with a system call each.
    QByteArray Bytes = File.readAll();
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    TStreamResult R = ReadResourceRecord(Buffer, Form);
    if (!R) {
        // A half-read template is no template: nothing of it stays on the form.
        Form.ClearComponents();
        // The two-argument arg() fills both markers in one pass, so a percent sign in the file
        // name is not taken for a marker.
        R.Error = QStringLiteral("Die Druckvorlage \"%1\" ist beschädigt: %2")
                      .arg(QDir::toNativeSeparators(FileName), R.Error);
    }
    return R;
}

// QSaveFile writes to a temporary file and puts it in the place of FileName only in commit().
// Until then an existing template is untouched, and commit() can itself still fail, for example on
// a full disk.
TStreamResult VTRWriteTemplate(const QString &FileName, const THiddenform &Form)
{
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly))
        return TStreamResult::Failure(QStringLiteral("Die Druckvorlage \"%1\" kann nicht geschrieben werden: %2")
                                          .arg(QDir::toNativeSeparators(FileName), File.errorString()));
    TStreamResult R = WriteResourceRecord(File, QStringLiteral("THiddenform"), Form);
    if (!R) {
        File.cancelWriting();
        return R;
    }
    if (!File.commit())
        return TStreamResult::Failure(QStringLiteral("Die Druckvorlage \"%1\" kann nicht geschrieben werden: %2")
                                          .arg(QDir::toNativeSeparators(FileName), File.errorString()));
    return R;
}

// With "a;b;c" and Count 1, Part becomes "a" and Text "b;c"; with Count 2 the first part is
// dropped, which gives "b" and "c". When the separators run out early, the remainder is the part:
// "a;b" with Count 3 gives Part "b" and an empty Text.
void SplitOff(QString &Text, const QString &Separator, int Count, QString &Part)
{
    if (!Text.contains(Separator)) {
        Part = Text;
        Text.clear();
        return;
    }
    for (int I = 0; I < Count; ++I) {
        const qsizetype P = Text.indexOf(Separator);
        if (P < 0) {
            Part = Text;
            Text.clear();
            return;
        }
        Part = Text.left(P);
        Text.remove(0, P + Separator.size());
    }
}

// ---------------------------------------------------------------------------------------------
// Template manager
// ---------------------------------------------------------------------------------------------

namespace {
// Passes the message to the application's exception handler as an exception object without
// throwing it, so the calling method goes on and returns its own failure result.
void HandOn(const QString &Text)
{
    const std::runtime_error E(Text.toStdString());
    EventHandler()->HandleApplicationException(nullptr, E);
}

// A blank name counts as missing, and so does a folder. The letter case is resolved as in
// VTRReadTemplate, so that the check and the later open look at the same path.
bool TemplateExists(const QString &FileName)
{
    return !FileName.trimmed().isEmpty() && QFileInfo(ResolvePathCase(FileName)).isFile();
}
} // namespace

TReportManager::TReportManager(QWidget *Owner)
    : m_owner(Owner), m_form(std::make_unique<THiddenform>()),
      m_list(std::make_unique<TVTRCompositeReport>())
{
    RegisterReportClasses();
}

TReportManager::~TReportManager()
{
    ClearHiddenForm();
    ClearVorlagen();
}

QString TReportManager::MissingReportText(const QString &FileName)
{
    return QStringLiteral("Report [") + FileName + QStringLiteral("] existiert nicht.");
}

// The join text closes and reopens the quotation marks: A.obv and B.obv appear as "A.obv",
// "B.obv". An empty list shows nothing, so callers can pass m_missing unchecked.
void TReportManager::ReportMissing(const QStringList &Files)
{
    if (Files.isEmpty())
        return;
    // The user learns which templates are missing: the print would otherwise lack pages without
    // a word.
    QString Text = Files.size() == 1
                       ? QStringLiteral("Die Druckvorlage \"%1\" wurde nicht gefunden.").arg(Files.first())
                       : QStringLiteral("Die Druckvorlagen \"%1\" wurden nicht gefunden.")
                             .arg(Files.join(QStringLiteral("\", \"")));
    StdMeldung()->ShowHinweis(QStringLiteral("Druckvorlage fehlt"), Text,
                              QStringLiteral("Die Seiten dieser Vorlagen fehlen im Ausdruck."),
                              QStringLiteral("Bitte prüfen Sie in den Einstellungen den Ordner der Druckvorlagen."),
                              smfOk);
}

// The previous template is gone whatever the outcome, since the form is emptied before the new
// file is looked for. A failure goes both to the exception handler and to the user.
void TReportManager::LoadVorlage(const QString &FileName)
{
    m_current = nullptr;
    ClearHiddenForm();
    if (!TemplateExists(FileName)) {
        m_loaded = false;
        HandOn(MissingReportText(FileName));
        ReportMissing({FileName});
        return;
    }
    m_loaded = true;
    const TStreamResult R = VTRReadTemplate(FileName, *m_form);
    if (!R) {
        m_loaded = false;
        HandOn(R.Error);
        StdMeldung()->ShowHinweis(QStringLiteral("Druckvorlage"), R.Error, QString(), QString(), smfOk);
        return;
    }
    // This is null when the file was read but holds no report, so m_loaded alone does not prove
    // that there is a current report.
    m_current = m_form->Report();
}

// The form is kept even when loading fails, so Form is not null in the result. A form without a
// report lasts until the next ClearVorlagen; one whose report is not in m_reports lasts as long as
// the manager.
TReportManager::TVorlageForm TReportManager::CreateVorlageForm(const QString &FileName)
{
    TVorlageForm Result;
    auto Form = std::make_unique<THiddenform>();
    if (TemplateExists(FileName)) {
        const TStreamResult R = VTRReadTemplate(FileName, *Form);
        if (!R)
            HandOn(R.Error);
        else
            Result.Report = Form->Report();
    }
    Result.Ok = Result.Report != nullptr;
    Result.Form = Form.get();
    m_forms.push_back(std::move(Form));
    return Result;
}

// Handlers are connected here once and not again before the list is printed, so the manager's
// handlers must be set before a template is added.
bool TReportManager::FitVorlage(const QString &FileName, TPrinterOrientation Orientation,
                                double Width, double Length, int PaperSize, int OutputBin,
                                int PrinterIndex)
{
    const TVorlageForm F = CreateVorlageForm(FileName);
    if (!F.Ok) {
        // Only a named but absent file is collected; a blank name is passed over, and a damaged
        // file was already handed on by CreateVorlageForm. Collecting lets the caller show one
        // message for a whole list.
        if (!FileName.trimmed().isEmpty() && !TemplateExists(FileName))
            m_missing.append(FileName);
        return false;
    }
    TVTRRep *R = F.Report;
    R->PrinterSettings.PrinterIndex = PrinterIndex;
    R->PrinterSettings.OutputBin = OutputBin;
    // A4 and A4 small keep the template's own paper; any other job paper replaces it.
    if (PaperSize != A4 && PaperSize != A4Small) {
        R->Page.SetPaperSize(Custom);
        R->Page.SetDimension(TVTRPage::dLength, Length);
        R->Page.SetDimension(TVTRPage::dWidth, Width);
    }
    R->Page.SetOrientation(Orientation);
    R->SetPrintIfEmpty(true);
    // Added to the options the template brings along, which stay set.
    R->Options |= FirstPageHeader | LastPageFooter;
    R->ReportTitle = QStringLiteral("Ombrix (") + QFileInfo(FileName).fileName() + QLatin1Char(')');
    ConnectEvents(R, F.Form);
    m_reports.push_back(R);
    return true;
}

// Appends without clearing, so successive calls build up one list until ClearVorlagen. The list
// object receives the reports only when PrintVorlagen copies m_reports into it.
bool TReportManager::AddVorlage(const QString &FileName, TPrinterOrientation Orientation,
                                double Width, double Length, int PaperSize, int OutputBin,
                                int PrinterIndex)
{
    m_list->PrinterSettings.PrinterIndex = PrinterIndex;
    m_list->PrinterSettings.OutputBin = OutputBin;
    m_list->ReportTitle = QStringLiteral("Ombrix Bemessung");
    m_missing.clear();
    const bool Ok = FitVorlage(FileName, Orientation, Width, Length, PaperSize, OutputBin, PrinterIndex);
    ReportMissing(m_missing);
    m_missing.clear();
    return Ok;
}

// Null arguments stand for the current report and the hidden form. The handlers are copied, so one
// changed on the manager later takes effect only after another call.
void TReportManager::ConnectEvents(TVTRRep *Report, TComponent *OwnerForm)
{
    if (!Report)
        Report = m_current;
    if (!OwnerForm)
        OwnerForm = m_form.get();
    if (!Report)
        return;
    Report->Handlers.BeforePrint = BeforePrint;
    Report->Handlers.OnPrintFinished = OnPrintFinished;
    Report->Handlers.BeforePrintBand = BeforePrintBand;
    Report->OnNeedRecord = OnNeedRecord;
    Report->OnCanvasReady = OnCanvasReady;
    for (TComponent *C : OwnerForm->Components())
        if (auto *L = dynamic_cast<TVTRCustomLabel *>(C))
            L->OnPrintHandler = OnElementPrint;
        else if (auto *T = dynamic_cast<TVTRRichText *>(C))
            T->OnPrintHandler = OnElementPrint;
}

// The order matters: the list's pointers go first, because the forms freed next own what they
// point to, and m_reports goes last, because the test below searches it.
void TReportManager::ClearVorlagen()
{
    m_list->Reports.clear();
    // The forms of the list's reports go with them; forms handed out for other uses stay.
    std::erase_if(m_forms, [this](const std::unique_ptr<THiddenform> &F) {
        return F->Report() == nullptr
               || std::find(m_reports.begin(), m_reports.end(), F->Report()) != m_reports.end();
    });
    m_reports.clear();
}

void TReportManager::ClearHiddenForm()
{
    m_current = nullptr;
    m_form->ClearComponents();
}

void TReportManager::PreviewVorlage(QWidget *Form)
{
    if (!m_current)
        return;
    // Connected anew, since handlers may have been set after the template was loaded.
    ConnectEvents();
    m_current->DocumentName = DocumentName;
    m_current->PreviewModal(Form);
}

int TReportManager::PreviewVorlagenListe(QWidget *Form, const QString &Liste, double Width,
                                         double Length, int PaperSize, int OutputBin,
                                         int PrinterIndex, TPrinterOrientation Orientation)
{
    ClearVorlagen();
    m_missing.clear();
    QString Rest = Liste;
    while (!Rest.trimmed().isEmpty()) {
        QString Part;
        SplitOff(Rest, QStringLiteral(";"), 1, Part);
        // "A.obv; ;B.obv" gives the parts "A.obv", "" and "B.obv"; the empty one adds neither a
        // report nor a message. Each round removes at least a separator or the whole rest, so the
        // loop ends.
        FitVorlage(Part.trimmed(), Orientation, Width, Length, PaperSize, OutputBin, PrinterIndex);
    }
    ReportMissing(m_missing);
    m_missing.clear();
    // Nothing to show is a failure the caller hears of, not an empty preview.
    if (m_reports.empty())
        return 0;
    m_list->Reports = m_reports;
    m_list->DocumentName = DocumentName;
    m_list->Preview(Form);
    return 1;
}

// A current report hides the list: after a successful LoadVorlage, ClearHiddenForm must run before
// the list can be printed.
bool TReportManager::PrintVorlagen(bool Flag, TVTROutputDevice *Output)
{
    m_printError.clear();
    if (m_current) {
        // The current report is a job of its own, whatever the flag says: it begins and ends
        // its document.
        ConnectEvents();
        if (m_current->PrintReport(false, Output))
            return true;
        m_printError = m_current->PrintError();
        return false;
    }
    if (!Flag)
        return false;
    m_list->ReportTitle = QStringLiteral("Ombrix Berechnungsergebnisse");
    m_list->Reports = m_reports;
    if (Output) {
        TVTRPrinter Device;
        Device.SetDestination(TVTRPrinter::dsPrinter);
        Device.SetOutputDevice(Output);
        m_list->Generate(Device);
        // The failure text can lie in two places. The device is asked first and the output only
        // when the device has none; success means that both are empty.
        m_printError = Device.ErrorText();
        if (m_printError.isEmpty())
            m_printError = Output->ErrorText();
        return m_printError.isEmpty();
    }
    if (m_list->Print())
        return true;
    m_printError = QStringLiteral("Die Druckvorlagen konnten nicht gedruckt werden.");
    return false;
}
