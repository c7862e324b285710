// Report jobs: the composite job with its page numbers, footers and paper, printing it to PDF,
// the modal preview of one report and of a list of templates, and the printer choices.

#include "uVTRComposite.h"
#include "uVTRManager.h"
#include "uVTRPreview.h"
#include "uVTRPrintable.h"
#include "uVTRPrinter.h"
#include "uVTRPrinterList.h"
#include "uVTRRep.h"

#include "uStdMeldungRecorder.h"

#include "FileDialogAnswer.h"
#include "PdfText.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>

namespace {

// A printer of the system by its name.
TPrinterEntry Drucker(const QString &Name)
{
    TPrinterEntry E;
    E.Name = Name;
    return E;
}

// Notes on which page each band printed.
class TPageProbe : public TVTRPrintable
{
public:
    // Log is held by reference, so it must outlive the report that owns the probe. The tests
    // therefore declare the log before the reports.
    TPageProbe(std::vector<std::pair<QString, int>> &Log, QString Name) : m_log(Log), m_name(std::move(Name)) {}
    // The position is ignored; what counts is the report's page number at the moment the band
    // prints. An entry looks like {"A:D", 2}.
    void PrintAt(double, double) override { m_log.emplace_back(m_name, m_report->PageNumber); }

private:
    std::vector<std::pair<QString, int>> &m_log;
    QString m_name;
};

using TLog = std::vector<std::pair<QString, int>>;

// A report of Details detail bands of 1000 (A4, 1 cm margins): two fit on a page.
std::unique_ptr<TVTRRep> ProbeReport(TLog &Log, const QString &Name, int Details)
{
    // The height works out in tenths of a millimetre: 2970 less two margins of 100 leaves 2770,
    // and less the page header and footer of 100 each leaves 2570. Two detail bands take 2000; a
    // third would need 3000 and so moves to the next page.
    auto Rep = std::make_unique<TVTRRep>();
    Rep->Page.SetPaperSize(A4);
    const double Native[] = {100, 2970, 100, 2100, 100, 100, 100};
    for (int I = 0; I < 7; ++I)
        Rep->Page.SetNativeValue(I, Native[I]);
    // Gives the new band its height and puts a probe in it. The probe is handed over as a
    // unique_ptr, so nothing here has to free it; its name joins report and band, as in "B:PF".
    auto Add = [&](TVTRBandType Type, double Height, const QString &Band) {
        TVTRBand *B = Rep->CreateBand(Type);
        B->Size.SetNativeValue(TVTRBandSize::dHeight, Height);
        VTRPlaceElement(*Rep, B, std::make_unique<TPageProbe>(Log, Name + ":" + Band));
    };
    Add(rbPageHeader, 100, "PH");
    Add(rbDetail, 1000, "D");
    Add(rbPageFooter, 100, "PF");
    // The handler below captures the plain pointer, because the local Rep is gone after the return
    // while the report it pointed to stays at the same address.
    TVTRRep *R = Rep.get();
    // The first call leaves More as it came in. Later calls let the report go on only while its
    // detail number is within Details, so Details = 3 yields three detail bands.
    Rep->OnNeedRecord = [R, Details](TVTRRep &, bool &More, bool First) {
        if (!First)
            More = R->GetDetailNumber() <= Details;
    };
    return Rep;
}

// Counts the entries that match both the band name and the page exactly. Each comparison adds 0 or
// 1, so a band printed twice on one page gives 2.
int Count(const TLog &Log, const QString &What, int Page)
{
    int N = 0;
    for (const auto &[W, P] : Log)
        N += W == What && P == Page;
    return N;
}

TEST(CompositeJob, ThreeReportsRunOnWithOneFooterPerPage)
{
    TLog Log;
    auto A = ProbeReport(Log, "A", 3); // pages 1 and 2
    auto B = ProbeReport(Log, "B", 1); // page 3
    auto C = ProbeReport(Log, "C", 2); // page 4
    TVTRCompositeReport Job;
    // The job gets plain pointers; the unique_ptrs above keep ownership and must live until
    // Generate has returned.
    Job.Reports = {A.get(), B.get(), C.get()};
    std::vector<TVTRRep *> Finished;
    int Added = 0;
    Job.OnAddReports = [&](TVTRCompositeReport &) { ++Added; };
    Job.OnFinished = [&](TVTRCompositeReport &, TVTRRep *R) { Finished.push_back(R); };
    TVTRPrinter Device;
    Job.Generate(Device);

    EXPECT_EQ(Added, 1);
    // OnFinished is expected once per report in list order, then once more with nullptr for the
    // end of the whole job.
    EXPECT_EQ(Finished, (std::vector<TVTRRep *>{A.get(), B.get(), C.get(), nullptr}));
    // A needs two pages for its three details, B one page and C one page for its two details: 2 +
    // 1 + 1 = 4.
    EXPECT_EQ(Device.PageCount(), 4);
    EXPECT_EQ(Device.Status(), TVTRPrinter::psFinished);
    // Each report after the first starts on a new page; page numbers run on.
    EXPECT_EQ(Count(Log, "A:D", 1), 2);
    EXPECT_EQ(Count(Log, "A:D", 2), 1);
    EXPECT_EQ(Count(Log, "B:D", 3), 1);
    EXPECT_EQ(Count(Log, "C:D", 4), 2);
    // Every page has exactly one footer.
    for (int Page = 1; Page <= 4; ++Page) {
        // Counts the footers of all three reports together, so a page that closed one report and
        // also carried the next would show up as 2.
        int Footers = 0;
        for (const auto &[W, P] : Log)
            Footers += W.endsWith(":PF") && P == Page;
        EXPECT_EQ(Footers, 1) << "Seite " << Page;
    }
}

// OnAddReports has to fire even when the list is empty, since a handler may use that call to fill
// it. With nothing added only the closing OnFinished with nullptr follows, and the device stays as
// it was: ready and without pages.
TEST(CompositeJob, AnEmptyListMakesNoDocument)
{
    TVTRCompositeReport Job;
    std::vector<TVTRRep *> Finished;
    int Added = 0;
    Job.OnAddReports = [&](TVTRCompositeReport &S) { ++Added; EXPECT_EQ(&S, &Job); };
    Job.OnFinished = [&](TVTRCompositeReport &, TVTRRep *R) { Finished.push_back(R); };
    TVTRPrinter Device;
    Job.Generate(Device);
    EXPECT_EQ(Added, 1);
    EXPECT_EQ(Finished, (std::vector<TVTRRep *>{nullptr}));
    EXPECT_EQ(Device.Status(), TVTRPrinter::psReady);
    EXPECT_EQ(Device.PageCount(), 0);
}

TEST(CompositeJob, TheSharedDeviceTakesTheJobsPaperAndOrientation)
{
    TLog Log;
    auto A = ProbeReport(Log, "A", 1);
    auto B = ProbeReport(Log, "B", 1);
    // Fitted to an A3 landscape job.
    for (TVTRRep *R : {A.get(), B.get()}) {
        // Replaces the A4 measures that ProbeReport had set, in both reports, so the device can
        // only get A3 landscape from the job.
        R->Page.SetPaperSize(A3);
        R->Page.SetOrientation(poLandscape);
    }
    TVTRCompositeReport Job;
    Job.Reports = {A.get(), B.get()};
    TVTRPrinter Device;
    Job.Generate(Device);
    // A3 landscape is 420 mm by 297 mm, which is 4200 by 2970 in tenths of a millimetre.
    EXPECT_EQ(Device.GetPageWidth(), 4200);
    EXPECT_EQ(Device.GetPageLength(), 2970);
    ASSERT_EQ(Device.PageCount(), 2);
    // Page 2 belongs to the second report, so its width shows that the paper holds beyond the
    // first report. The recorded page is in device units, hence the conversion of 4200 before
    // comparing.
    const auto Page = Device.GetPage(2);
    ASSERT_TRUE(Page);
    EXPECT_EQ(Page->boundingRect().width(), Device.SizeToDeviceX(4200));
}

} // namespace

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty temporary
// directory and a recorder without messages. The directory and the templates and PDF files in it
// are removed when the fixture is destroyed.
class Jobs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterReportClasses();
        ASSERT_TRUE(Dir.isValid());
    }
    QString Path(const QString &Name) const { return Dir.filePath(Name); }

    // A template with a page header label (print field 30001) and a title label (30002).
    void WriteTemplate(const QString &Name, TVTRPaperSize Paper = A4)
    {
        // The report and its labels are created with a pointer to this form, so it is declared
        // first and outlives them. AddReport later takes over the report itself.
        THiddenform Form;
        auto Rep = std::make_unique<TVTRRep>(&Form);
        Rep->SetComponentName(QStringLiteral("VTRRep1"));
        Rep->Page.SetPaperSize(Paper);
        // Both labels get the same place and size, 1500 by 60, which fits the band height of 100.
        // They carry no text; the tag is what the print handler in Supply uses to tell them apart.
        auto Label = [&](TVTRBand *B, const QString &LName, int Tag) {
            auto L = std::make_unique<TVTRLabel>(&Form);
            L->SetComponentName(LName);
            L->SetTag(Tag);
            L->Size.SetNativeValue(TVTRPrintableSize::dLeft, 0);
            L->Size.SetNativeValue(TVTRPrintableSize::dTop, 0);
            L->Size.SetNativeValue(TVTRPrintableSize::dWidth, 1500);
            L->Size.SetNativeValue(TVTRPrintableSize::dHeight, 60);
            VTRPlaceElement(*Rep, B, std::move(L));
        };
        TVTRBand *Header = Rep->CreateBand(rbPageHeader);
        Header->SetComponentName(QStringLiteral("PageHeaderBand1"));
        Header->Size.SetNativeValue(TVTRBandSize::dHeight, 100);
        Label(Header, QStringLiteral("Kopf"), 30001);
        TVTRBand *Title = Rep->CreateBand(rbTitle);
        Title->SetComponentName(QStringLiteral("TitleBand1"));
        Title->Size.SetNativeValue(TVTRBandSize::dHeight, 100);
        Label(Title, QStringLiteral("Titel"), 30002);
        Form.AddReport(std::move(Rep));
        // A fatal assertion needs a function returning void. It leaves only this helper, and the
        // test is marked as failed.
        ASSERT_TRUE(VTRWriteTemplate(Path(Name), Form));
    }

    // Texts of the print fields: the template's title and the page number.
    void Supply(TReportManager &M)
    {
        // Tag 30001 gets a line with the running page number, any other element the title of its
        // own report. The tests can thus read from the printed text both which template made a
        // page and how the pages were numbered.
        M.OnElementPrint = [](TVTRPrintable &Sender, QPainter *, const QRect &, int, int, QString &Value,
                              QString &, QString &, QString &, bool &) {
            TVTRRep *R = Sender.ParentReport();
            if (Sender.Tag() == 30001)
                Value = QStringLiteral("Kopfzeile Seite %1").arg(R->PageNumber);
            else
                Value = R->ReportTitle;
        };
        // More is left alone on the first call and cleared on the next, so a report ends after one
        // record. With only a header and a title band each template fills one page, which the page
        // counts in the tests rely on.
        M.OnNeedRecord = [](TVTRRep &, bool &More, bool First) {
            if (!First)
                More = false;
        };
    }

    QTemporaryDir Dir;
    TStdMeldungRecorder Meldungen;
};

// Waits at most 30 seconds and returns what the tool wrote to standard output. A tool that does
// not start yields an empty string, so the caller's match on the output fails.
QString RunTool(const QString &Tool, const QStringList &Args)
{
    QProcess P;
    P.start(Tool, Args);
    P.waitForFinished(30000);
    return QString::fromUtf8(P.readAllStandardOutput());
}

TEST_F(Jobs, AListOfTemplatesPrintsToOnePdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext fehlt";
    WriteTemplate(QStringLiteral("Erste.obv"));
    WriteTemplate(QStringLiteral("Zweite.obv"));
    TReportManager M;
    Supply(M);
    // The template was written without an orientation, so the landscape page checked below comes
    // from this call.
    ASSERT_TRUE(M.AddVorlage(Path("Erste.obv"), poLandscape, 210, 297, 9, 0, -1));
    ASSERT_TRUE(M.AddVorlage(Path("Zweite.obv"), poLandscape, 210, 297, 9, 0, -1));
    TVTRCompositeReport &Job = M.ReportList();
    Job.Reports = M.Vorlagen();

    // The printer below gets only the address of this device. Declared first, it is destroyed last
    // and stays valid for as long as the printer may use it.
    TVTRPdfDevice Pdf(Path("job.pdf"));
    TVTRPrinter Device;
    Device.SetDestination(TVTRPrinter::dsPrinter);
    Device.SetOutputDevice(&Pdf);
    Job.Generate(Device);
    ASSERT_TRUE(QFile::exists(Path("job.pdf"))) << Device.ErrorText().toStdString();

    const QString Info = RunTool(QStringLiteral("pdfinfo"), {Path("job.pdf")});
    // The width of 297 mm is 841.89 points, so the next pattern accepts 841 or 842 with or without
    // decimals. The height of 210 mm is 595.28 points, and the pattern stops after 595.
    EXPECT_TRUE(Info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << Info.toStdString();
    // A4 landscape: 842 x 595 points.
    EXPECT_TRUE(Info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.[0-9]+)? x 595")))) << Info.toStdString();
    const QString Text = PdfTextTool::Read(Path("job.pdf"));
    // A form feed divides the pages. One after the last page leaves an empty extra part, so the
    // check asks for at least two parts, not exactly two.
    const QStringList Pages = Text.split(QLatin1Char('\f'));
    ASSERT_GE(Pages.size(), 2);
    EXPECT_TRUE(Pages[0].contains(QStringLiteral("Kopfzeile Seite 1"))) << Text.toStdString();
    EXPECT_TRUE(Pages[0].contains(QStringLiteral("Ombrix (Erste.obv)"))) << Text.toStdString();
    EXPECT_TRUE(Pages[1].contains(QStringLiteral("Kopfzeile Seite 2"))) << Text.toStdString();
    EXPECT_TRUE(Pages[1].contains(QStringLiteral("Ombrix (Zweite.obv)"))) << Text.toStdString();
    // The second page must carry only its own title; a title kept from the first report would show
    // here.
    EXPECT_FALSE(Pages[1].contains(QStringLiteral("Erste"))) << Text.toStdString();
}

// Closes the preview window once it shows, after noting its caption.
void CloseThePreviewWhenShown(QString &Caption, bool Reprint = false)
{
    // Must be called before the preview opens, because the modal call blocks the test: the timer
    // fires inside the preview's own event loop. Caption is written through a reference and has to
    // live until then.
    QTimer::singleShot(0, [&Caption, Reprint] {
        // A lambda cannot name itself, so it receives itself as Self. The repeat timer captures
        // Self by value, since the local Try no longer exists when the timer fires.
        const auto Try = [&Caption, Reprint](auto &&Self) -> void {
            for (QWidget *W : QApplication::topLevelWidgets())
                if (auto *P = dynamic_cast<TVTRStandardPreview *>(W); P && P->isVisible()
                    && P->Preview()->Printer() && P->Preview()->Printer()->Status() == TVTRPrinter::psFinished) {
                    P->UpdateCaption();
                    Caption = P->windowTitle();
                    if (Reprint)
                        P->PrintClick();
                    else
                        P->close();
                    return;
                }
            QTimer::singleShot(10, [Self] { Self(Self); });
        };
        Try(Try);
    });
}

TEST_F(Jobs, PreviewOfAListShowsAllItsTemplatesAndReturnsWhenClosed)
{
    WriteTemplate(QStringLiteral("a.obv"));
    WriteTemplate(QStringLiteral("b.obv"));
    TReportManager M;
    Supply(M);
    QString Caption;
    CloseThePreviewWhenShown(Caption);
    // A blank piece and a trailing separator are tried and skipped.
    EXPECT_EQ(M.PreviewVorlagenListe(nullptr, Path("a.obv") + "; ;" + Path("b.obv") + ";", 210, 297, 9, 0, -1, poPortrait), 1);
    // The list splits into "a.obv", a blank, "b.obv" and an empty end; only the two real templates
    // may remain. The skipped pieces must not raise a message either.
    EXPECT_EQ(M.Vorlagen().size(), 2u);
    // The total covers the whole list: two templates of one page each.
    EXPECT_EQ(Caption, QStringLiteral("Druckvorschau der Seite 1 von 2"));
    EXPECT_EQ(Meldungen.Count(), 0);
}

TEST_F(Jobs, PreviewOfAListWithoutAnyTemplateFails)
{
    // Neither file has been written. No closing timer is set, because no window is expected to
    // open. The two failures are reported in a single message that names both files.
    TReportManager M;
    EXPECT_EQ(M.PreviewVorlagenListe(nullptr, Path("x.obv") + ";" + Path("y.obv"), 210, 297, 9, 0, -1, poPortrait), 0);
    ASSERT_EQ(Meldungen.Count(), 1);
    EXPECT_TRUE(Meldungen.Last().Meldung.contains(QStringLiteral("x.obv")));
    EXPECT_TRUE(Meldungen.Last().Meldung.contains(QStringLiteral("y.obv")));
}

// Answers the next file dialog with File, as a user types the name and presses Save.
void AnswerFileDialog(const QString &File, int Tries = 1000)
{
    // Has to be called before the action that opens the dialog, since that action blocks. It looks
    // every 10 ms and gives up after 1000 repeats, about 10 seconds, so no timer runs on into
    // later tests.
    QTimer::singleShot(10, [File, Tries] {
        // Another modal window, such as the preview itself, may be the active one at first. The
        // cast then gives null and counts as a try, just as if no window were there.
        auto *D = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!D) {
            if (Tries > 0)
                AnswerFileDialog(File, Tries - 1);
            return;
        }
        AcceptFileDialogWith(D, File);
    });
}

// Without a printer in the system the list preview's "Drucken" puts every report of the list into
// the one PDF file the user names, then the window closes.
TEST_F(Jobs, ReprintFromTheListPreviewPrintsEveryReportAndClosesIt)
{
    if (!PdfTextTool::Available())
        GTEST_SKIP() << "pdftotext fehlt";
    // The replaced printer list applies beyond this object, so it is reset with nullptr as soon as
    // the preview has returned.
    SetSystemPrinters(std::make_unique<TFixedPrinterList>(QList<TPrinterEntry>{}));
    WriteTemplate(QStringLiteral("a.obv"));
    WriteTemplate(QStringLiteral("b.obv"));
    TReportManager M;
    Supply(M);
    QString Caption;
    // Starts with the value that fails the test, so a callback that never reached the click cannot
    // pass as success.
    bool OpenAfterPrint = true;
    // Capturing by reference works because the preview call below does not return before the
    // window is closed, and the locals live that long.
    QTimer::singleShot(0, [&] {
        const auto Try = [&](auto &&Self) -> void {
            for (QWidget *W : QApplication::topLevelWidgets())
                if (auto *P = dynamic_cast<TVTRStandardPreview *>(W); P && P->isVisible()
                    && P->Preview()->Printer() && P->Preview()->Printer()->Status() == TVTRPrinter::psFinished) {
                    P->UpdateCaption();
                    Caption = P->windowTitle();
                    // Set up before the click: the click is handled synchronously and does not
                    // return until the file dialog has been answered.
                    AnswerFileDialog(Path("liste.pdf"));
                    QTest::mouseClick(P->SpeedButton5, Qt::LeftButton);
                    OpenAfterPrint = P->isVisible();
                    // If printing left the window open, it must be closed here; otherwise the
                    // modal call would never return and the test would hang instead of failing.
                    if (OpenAfterPrint)
                        P->close();
                    return;
                }
            QTimer::singleShot(10, [Self] { Self(Self); });
        };
        Try(Try);
    });
    EXPECT_EQ(M.PreviewVorlagenListe(nullptr, Path("a.obv") + ";" + Path("b.obv"), 210, 297, 9, 0, -1, poPortrait), 1);
    SetSystemPrinters(nullptr);
    EXPECT_EQ(Caption, QStringLiteral("Druckvorschau der Seite 1 von 2"));
    EXPECT_FALSE(OpenAfterPrint);
    EXPECT_EQ(Meldungen.Count(), 0);
    // Empty parts are dropped here, so each remaining part is a page with text. The numbering has
    // to run on across the reports in the reprint too, hence "Seite 2" on the second one.
    const QStringList Pages = PdfTextTool::Read(Path("liste.pdf")).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(Pages.size(), 2);
    EXPECT_TRUE(Pages[0].contains(QStringLiteral("Ombrix (a.obv)"))) << Pages[0].toStdString();
    EXPECT_TRUE(Pages[1].contains(QStringLiteral("Ombrix (b.obv)"))) << Pages[1].toStdString();
    EXPECT_TRUE(Pages[1].contains(QStringLiteral("Kopfzeile Seite 2"))) << Pages[1].toStdString();
}

// A list whose reports cannot be printed says so and stays open, instead of closing as if it had
// printed.
TEST_F(Jobs, AListPreviewThatCannotPrintSaysSoAndStaysOpen)
{
    // Asked before the fixed list is installed, so the answer cannot depend on the printer named
    // there.
    TVTRPrinter Probe;
    if (Probe.PrintersAvailable())
        GTEST_SKIP() << "ein Drucker ist eingerichtet";
    // The list names a printer the system no longer reaches.
    SetSystemPrinters(std::make_unique<TFixedPrinterList>(QList<TPrinterEntry>{Drucker(QStringLiteral("Büro"))}));
    WriteTemplate(QStringLiteral("a.obv"));
    TReportManager M;
    Supply(M);
    // Starts as false, the failing value here, because this window is expected to stay open after
    // the click.
    bool OpenAfterPrint = false;
    QTimer::singleShot(0, [&] {
        const auto Try = [&](auto &&Self) -> void {
            for (QWidget *W : QApplication::topLevelWidgets())
                if (auto *P = dynamic_cast<TVTRStandardPreview *>(W); P && P->isVisible()
                    && P->Preview()->Printer() && P->Preview()->Printer()->Status() == TVTRPrinter::psFinished) {
                    QTest::mouseClick(P->SpeedButton5, Qt::LeftButton);
                    OpenAfterPrint = P->isVisible();
                    // Closed in either case, since the window is meant to stay open and the modal
                    // call would otherwise not return.
                    P->close();
                    return;
                }
            QTimer::singleShot(10, [Self] { Self(Self); });
        };
        Try(Try);
    });
    // The result is 1 although printing fails: it tells that the list could be previewed, not that
    // it was printed. The failure is reported only through the message.
    EXPECT_EQ(M.PreviewVorlagenListe(nullptr, Path("a.obv"), 210, 297, 9, 0, 0, poPortrait), 1);
    SetSystemPrinters(nullptr);
    EXPECT_TRUE(OpenAfterPrint);
    ASSERT_EQ(Meldungen.Count(), 1);
    EXPECT_EQ(Meldungen.Last().Meldung, QStringLiteral("Der Ausdruck ist fehlgeschlagen."));
    EXPECT_TRUE(Meldungen.Last().Auswirkung.contains(QStringLiteral("Ombrix (a.obv)")))
        << Meldungen.Last().Auswirkung.toStdString();
}

// The current template prints as a job of its own also when the list flag is set: it begins
// and ends its document and nothing of a list is asked for.
TEST_F(Jobs, TheCurrentTemplatePrintsAsAJobOfItsOwnWhateverTheListFlag)
{
    if (!PdfTextTool::Available())
        GTEST_SKIP() << "pdftotext fehlt";
    WriteTemplate(QStringLiteral("a.obv"));
    TReportManager M;
    Supply(M);
    M.LoadVorlage(Path("a.obv"));
    ASSERT_NE(M.CurrentReport(), nullptr);
    for (const bool Flag : {false, true}) {
        SCOPED_TRACE(Flag);
        // Each pass writes to a file of its own, so the second cannot pass by reading the output
        // of the first.
        const QString File = Path(Flag ? "liste.pdf" : "einzeln.pdf");
        {
            // The inner block destroys the device before the file is read, so anything it writes
            // on destruction is already there.
            TVTRPdfDevice Pdf(File);
            EXPECT_TRUE(M.PrintVorlagen(Flag, &Pdf)) << M.PrintError().toStdString();
        }
        const QString Info = RunTool(QStringLiteral("pdfinfo"), {File});
        EXPECT_TRUE(Info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << Info.toStdString();
        // The page number must be 1 in both passes; a count carried over from the first pass would
        // print 2 in the second.
        EXPECT_TRUE(PdfTextTool::Read(File).contains(QStringLiteral("Kopfzeile Seite 1")));
        // The report has to be idle again after each pass, as the same loaded report is printed a
        // second time.
        EXPECT_TRUE(M.CurrentReport()->Idle);
    }
}

TEST_F(Jobs, ModalPreviewOfTheCurrentTemplate)
{
    WriteTemplate(QStringLiteral("a.obv"));
    TReportManager M;
    Supply(M);
    M.LoadVorlage(Path("a.obv"));
    ASSERT_NE(M.CurrentReport(), nullptr);
    QString Caption;
    CloseThePreviewWhenShown(Caption);
    M.PreviewVorlage(nullptr);
    // PreviewVorlage is not asked for a result, so the caption is the proof that the window opened
    // and finished its one page.
    EXPECT_EQ(Caption, QStringLiteral("Druckvorschau der Seite 1 von 1"));
    EXPECT_TRUE(M.CurrentReport()->Idle);
    // The report must not keep a pointer to the printer of the preview, which has been closed by
    // now.
    EXPECT_EQ(M.CurrentReport()->Printer, nullptr);
}

TEST(PrinterChoices, TheConfirmedDialogStoresTheRange)
{
    struct Case
    {
        int First, Last;
    };
    // The range 0 to 0 must be stored just as it is, like the ordinary range 2 to 3.
    for (const Case &C : {Case{2, 3}, Case{0, 0}}) {
        TVTRRep Rep;
        // Set to 1 first, so that the 0 expected at the end shows that ApplyPrinterSetup resets
        // the tag.
        Rep.SetTag(1);
        Rep.ApplyPrinterSetup(3, 0, poLandscape, C.First, C.Last);
        EXPECT_EQ(Rep.PrinterSettings.Copies, 3);
        EXPECT_EQ(Rep.PrinterSettings.FirstPage, C.First);
        EXPECT_EQ(Rep.PrinterSettings.LastPage, C.Last);
        EXPECT_EQ(Rep.Page.Orientation(), poLandscape);
        EXPECT_EQ(Rep.Tag(), 0);
    }
}

TEST(PrinterChoices, WithoutPrintersNothingIsAskedOrPrinted)
{
    TVTRPrinter Probe;
    if (Probe.PrintersAvailable())
        GTEST_SKIP() << "ein Drucker ist eingerichtet";
    TVTRRep Rep;
    // A value to recognise: a setup that returns false must leave it at 2.
    Rep.PrinterSettings.Copies = 2;
    EXPECT_FALSE(Rep.PrinterSetup());
    EXPECT_EQ(Rep.PrinterSettings.Copies, 2);
    EXPECT_FALSE(Rep.PrintReport(false));
    TVTRCompositeReport Job;
    // The job holds only the address of the local report, which is declared before it and so
    // outlives it.
    Job.Reports = {&Rep};
    EXPECT_FALSE(Job.Print());
}

} // namespace
