// The program as main.cpp wires it: every window that a menu entry or a command of the main
// window names opens, through the menus and commands the user has.
#include "ShellModalAnswers.h"
#include "ShellTestSupport.h"


#include "Udalmek.h"
#include "Utanlage.h"
#include "uDach.h"
#include "uFlachenV.h"
#include "Udalmek_Flaechen.h"
#include "Udalmek_Bedarf.h"
#include "Uinfowin.h"
#include "Uparame.h"
#include "uAnteileform.h"
#include "uDalmekResults.h"
#include "uFormEditFrm.h"
#include "uFrmNRTab.h"
#include "uFrmSpV.h"
#include "uKOSTRAForm.h"
#include "uOB5Cls.h"
#include "uRRForm.h"
#include "uRainTabControl.h"
#include "uStdMeldungRecorder.h"
#include "uVGraphForm.h"
#include "uVTRPreview.h"
#include "uVTRPrinter.h"
#include "uVTWinDialogs.h"
#include "uVerlaufform.h"
#include "uVerlaufformLink.h"
#include "uVersickerungItem.h"
#include "upparame.h"
#include "uDruckDlg.h"
#include "uFrmSpV.h"
#include "uControlTools.h"
#include "uGrpTools.h"
#include "uOmbrixHelp.h"
#include "uRDatenAuswahl.h"
#include "uSchaubild.h"
#include "uSysTools.h"
#include "uUpdateLauncher.h"
#include "Udalmek_Versickerung.h"

#include "PdfText.h"
#include "TestPictures.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ShellTest;

namespace {

void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The one visible window of that class, wherever it hangs.
template <class T>
T *Shown()
{
    T *found = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = dynamic_cast<T *>(w); t && t->isVisible())
            found = t;
    return found;
}

template <class T>
void CloseAll()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = dynamic_cast<T *>(w))
            t->deleteLater();
    Flush();
}

QStringList Messages(const TStdMeldungRecorder &Recorder)
{
    QStringList all;
    for (const TStdMeldungRecord &r : Recorder.Records) {
        all << r.Meldung;
        for (const TFehlerEntry &e : r.Liste.Entries())
            all << e.Meldung;
    }
    return all;
}

} // namespace

// The windows of the main window's own menus, each opened through its entry.
TEST(ProgramWindows, EveryDialogOfTheMenusOpens)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);

    struct TFall
    {
        const char *Eintrag;                 // menu entry (object name) ...
        int Tag;                              // ... or command number
        std::function<QWidget *()> Fenster;   // the window it opens
        std::function<void()> Schliessen;
    };
    const TFall faelle[] = {
        {"Berechnung1", 0, [] { return ProgParameterInstance(); }, [] { delete ProgParameterInstance(); }},
        {"Umgebung1", 0, [] { return EnvParameFormInstance(); }, [] { delete EnvParameFormInstance(); }},
        {"Formulardesigner1", 0, [] { return DruckformularDesigner(); },
         [] {
             DruckformularDesigner()->SetModified(false);
             delete DruckformularDesigner();
         }},
        {"Info1", 0, [] { return Shown<TInfoform>(); }, [] { CloseAll<TInfoform>(); }},
        {"NDAnlegen1", 0, [] { return TRRForm::Instance(); },
         [] {
             TRRForm::Instance()->SetModified(false);
             delete TRRForm::Instance();
         }},
        {"Starkniederschlagstabelle1", 0, [] { return TRRForm::Instance(); },
         [] {
             TRRForm::Instance()->SetModified(false);
             delete TRRForm::Instance();
         }},
        // The KOSTRA wizard without a project.
        {nullptr, 12, [] { return Shown<TKOSTRAForm>(); }, [] { CloseAll<TKOSTRAForm>(); }},
    };
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Eintrag ? f.Eintrag : "12");
        recorder.Clear();
        // A file dialog asked on the way is cancelled.
        TFileDialogPresets::PushCancel();
        if (f.Eintrag) {
            QAction *a = form->Action(QString::fromLatin1(f.Eintrag));
            ASSERT_TRUE(a);
            ASSERT_TRUE(a->isEnabled());
            a->trigger();
        } else {
            Select(form, f.Tag);
        }
        QWidget *w = f.Fenster();
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(recorder.Count(), 0) << Messages(recorder).join(QLatin1Char('\n')).toStdString();
        f.Schliessen();
        Flush();
        TFileDialogPresets::Clear();
    }
}

// The rain data editor's course chart lives in the system editor's library and is reached
// through the link that only the program's wiring connects: rain data opened through the menu,
// the chart through the editor's command 109, closing the editor closes the chart.
TEST(ProgramWindows, RainDataEditorOpensItsCourseChart)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    // Three years of daily rain: 10 mm every seventh day, 1 mm on the others.
    const QString file = TRainTabControl::Folders().RegenspendenEigene + QStringLiteral("Tage.rns");
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(QStringLiteral(OB_TEST_DATA "/Tage.rns"), file));
    TFileDialogPresets::Push(file);
    form->Action(QStringLiteral("NDOeffnen1"))->trigger();
    QPointer<TRRForm> f = TRRForm::Instance();
    ASSERT_TRUE(f);
    recorder.Clear();
    f->RControl->ExecuteCommand(nullptr, 109);
    QPointer<TVerlaufform> chart = Shown<TVerlaufform>();
    ASSERT_TRUE(chart) << Messages(recorder).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Niederschlagsverhalten"));
    EXPECT_EQ(chart->Jahr(), 2000);
    EXPECT_EQ(recorder.Count(), 0);
    f->SetModified(false);
    delete f.data();
    Flush();
    EXPECT_TRUE(chart.isNull());
    TFileDialogPresets::Clear();
}

// The infiltration design of a new project: its results window after F5 and its system graph.
TEST(ProgramWindows, ResultsWindowAndSystemGraphOfAnInfiltrationDesign)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    ProgramControl()->RegistryInfo()->PrjTemplate.clear();
    const bool ownWindow = ProgramControl()->RegistryInfo()->OwnResultWindow;
    ProgramControl()->RegistryInfo()->OwnResultWindow = true;

    Select(form, 1012);
    auto *e = dynamic_cast<TAnlageBear *>(form->CurrentEditor());
    ASSERT_TRUE(e);
    // A surface infiltration on Reinhold data: r15(1) = 120 l/(s*ha), n = 0,2, D = 15 min,
    // kf = 5E-4 m/s, the roof of 400 m² draining fully into it.
    TVersickerungItem *v = e->Projekt()->AktiveVariante();
    ASSERT_TRUE(v);
    for (TCustomVersickerung *s : v->Systeme())
        s->SetRDatenTyp(vrdt_Reinhold);
    v->SetSharedParam(1, 5e-4);
    v->SetSharedParam(2, 120);
    v->SetSharedParam(3, 0.2);
    v->SetZuschlagsfaktor(1.15);
    v->VIndex = viFV;
    v->System(viFV)->t = 15;
    TDach *d = e->Projekt()->AddDach();
    d->Bezeichner = QStringLiteral("Dach");
    d->Flache = 400;
    d->Beiwert = 100;
    v->LinkDach(d);
    e->LoadAllPages();
    Select(form, 60);
    ASSERT_EQ(e->ActivePage(), int(pgVersickerung));

    // F5: the results window, modal, closed by its button.
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, form, [&] {
        auto *w = dynamic_cast<TDalmekResultsFrm *>(QApplication::activeModalWidget());
        if (!w)
            return;
        poll.stop();
        shown = w->windowTitle();
        w->BtClose->click();
    });
    poll.start(5);
    Select(form, 107);
    poll.stop();
    EXPECT_FALSE(shown.isEmpty()) << Messages(recorder).join(QLatin1Char('\n')).toStdString();

    // The graph of the design over the soil permeability.
    Select(form, 109);
    TVGraphForm *g = Shown<TVGraphForm>();
    ASSERT_TRUE(g) << Messages(recorder).join(QLatin1Char('\n')).toStdString();
    delete g;
    Flush();
    ProgramControl()->RegistryInfo()->OwnResultWindow = ownWindow;
    e->SetModified(false);
}

namespace {

// The class of a window as the program names it.
QString ClassOf(QWidget *W)
{
    if (auto *f = dynamic_cast<TRWForm *>(W))
        return f->ClassName();
    return QString::fromLatin1(W->metaObject()->className());
}

// While it lives, answers every modal window that comes up, as the user would: a file dialog
// whose title is in Files gets that file, the print dialog prints to "PDF-Datei" into one file,
// and any other modal window is closed with its cancel and noted in Closed ("class: title"), so
// that a window nobody expected fails the test instead of hanging it.
class TModalAnswers
{
public:
    QMap<QString, QString> Files; // dialog title -> file
    // A window the test itself works in: true when it took it.
    std::function<bool(QWidget *)> Take;
    QStringList Closed;
    QStringList Seen;
    QStringList Took; // the files that the file dialogs took

    TModalAnswers()
    {
        m_timer.setInterval(20);
        m_timer.callOnTimeout([this] { Look(); });
        m_timer.start();
    }

private:
    void Look()
    {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || !m->isVisible())
            return;
        const QString title = m->windowTitle();
        if (m == m_taken)
            return;
        Seen << ClassOf(m) + QStringLiteral(": ") + title;
        if (Take && Take(m)) {
            m_taken = m;
            return;
        }
        if (auto *d = qobject_cast<QFileDialog *>(m); d && Files.contains(title)) {
            // An empty file: the user cancels.
            if (Files.value(title).isEmpty()) {
                d->reject();
                return;
            }
            if (AcceptFileDialogWith(d, Files.value(title)))
                Took << Files.value(title);
            return;
        }
        if (m == &DruckDlg()) {
            TOB5DruckDlg &d = DruckDlg();
            d.CBDruckerliste->setCurrentIndex(d.CBDruckerliste->findText(QStringLiteral("PDF-Datei")));
            d.CBZusammenfassen->setChecked(true);
            QTest::mouseClick(d.BtOk, Qt::LeftButton);
            return;
        }
        Closed << Seen.last();
        if (auto *d = qobject_cast<QDialog *>(m))
            d->reject();
        else
            m->close();
    }

    QTimer m_timer;
    QPointer<QWidget> m_taken;
};

// The program as main() starts it, as a user who looked for updates today (the reminder would
// come up 30 seconds after the start, in the middle of the work).
std::unique_ptr<TStartedMain> StartAsUser()
{
    auto started = StartMain(true);
    if (THauptform *form = started->Result.Hauptform)
        if (TUpdateLauncher *launcher = UpdateLauncherOf(form))
            setLDC(launcher->LdcFile(), QDateTime::currentDateTime());
    return started;
}

// Opens the shipped example Name through "Öffnen..." of the main window, from the examples
// folder that the first start fills (filled here when another test of the run had the first
// start).
TAnlageBear *OpenExample(THauptform *Form, TModalAnswers &Answers, const QString &Name)
{
    const QString file = InstallExample(Name);
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    TFileDialogPresets::Clear();
    Answers.Files.insert(QStringLiteral("Projektdatei öffnen"), file);
    QAction *open = Form->Action(QStringLiteral("Projektffnen1"));
    EXPECT_TRUE(open && open->isEnabled());
    if (open)
        open->trigger();
    Answers.Files.remove(QStringLiteral("Projektdatei öffnen"));
    return dynamic_cast<TAnlageBear *>(Form->CurrentEditor());
}

// The tabs that hold W, as the user clicks them to see it.
void ShowTabsOf(QWidget *W)
{
    for (QWidget *w = W; w && w->parentWidget(); w = w->parentWidget())
        if (QWidget *stack = w->parentWidget(); stack->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()); tabs && tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
    QCoreApplication::processEvents();
}

// The page as the user clicks its tab.
void ShowPage(TAnlageBear *E, int Page)
{
    E->TabbedNotebook1->setCurrentIndex(Page);
    QCoreApplication::processEvents();
}

// Number of colours in a grab of W other than its background white: a drawn chart has several.
int DrawnColours(QWidget *W)
{
    const QImage image = W->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (const QRgb c = image.pixel(x, y); c != qRgb(255, 255, 255))
                colours.insert(c);
    return int(colours.size());
}

// Presses the window's print button and prints through the print dialog to "PDF-Datei"; the
// text of the printed file.
QString PrintToPdf(QPushButton *Button, TModalAnswers &Answers, const QString &Pdf)
{
    EXPECT_TRUE(Button->isEnabled());
    Answers.Files.insert(QStringLiteral("PDF-Datei speichern unter"), Pdf);
    Answers.Took.clear();
    QTest::mouseClick(Button, Qt::LeftButton);
    Answers.Files.remove(QStringLiteral("PDF-Datei speichern unter"));
    // The print runs while the button is pressed: a file dialog that did not take the file fails
    // the test at once instead of a wait for a file that never comes.
    if (!Answers.Took.contains(Pdf)) {
        ADD_FAILURE() << "Kein Dateidialog nahm " << Pdf.toStdString() << "; offen waren: "
                      << Answers.Seen.join(QStringLiteral(", ")).toStdString();
        return {};
    }
    // A year of days drawn under the sanitizers on a busy machine takes its time: wait for the
    // finished file, not for a fixed number of rounds.
    for (QDeadlineTimer deadline(std::chrono::minutes(2)); !PdfTextTool::Complete(Pdf) && !deadline.hasExpired();)
        QTest::qWait(50);
    return PdfTextTool::Read(Pdf, {QStringLiteral("-layout")});
}

} // namespace

// The charts of the demand, area and storage pages of a shipped example, each opened through the
// command the user picks on that page, drawn with content, printed through its print button to
// "PDF-Datei" and closed with its close button.
TEST(ProgramWindows, ChartsOfTheDemandAreaAndStoragePagesOpenPrintAndClose)
{
    if (!PdfTextTool::Available())
        GTEST_SKIP() << "pdftotext fehlt";
    QTemporaryDir pdfDir;
    ASSERT_TRUE(pdfDir.isValid());
    TStdMeldungRecorder recorder;
    auto started = StartAsUser();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    TModalAnswers answers;
    TAnlageBear *e = OpenExample(form, answers, QStringLiteral("Beispiel Einfamilienhaus.OB5"));
    ASSERT_TRUE(e);
    recorder.Clear();
    // The storage simulation that the storage page's charts run first offers its daily course
    // as a CSV file; the user declines.
    answers.Files.insert(QStringLiteral("Regenwasserspeicherstatistik speichern"), QString());

    struct TFall
    {
        const char *Name;
        int Seite, Befehl;
        QString Titel;
        QStringList Gedruckt; // what the printed sheets of the window show
    };
    const TFall faelle[] = {
        // The pie of the consumers and of the catchment areas prints the lists it is drawn from.
        {"Verbrauchsanteile", pgBedarf, 108, QStringLiteral("Verbrauchsanteile"),
         {QStringLiteral("Verbraucherliste"), QStringLiteral("WC-Spülung Haushalt"), QStringLiteral("Waschmaschine")}},
        {"Dachanteile", pgDacher, 108, QStringLiteral("Verbrauchsanteile"),
         {QStringLiteral("Auffangflächenliste"), QStringLiteral("Satteldach"), QStringLiteral("Terrasse")}},
        {"Verbrauchsgang", pgBedarf, 109, QStringLiteral("Verbrauchsgang"), {QStringLiteral("Verbraucherliste")}},
        {"Speichervergleich", pgSpeicher, 108, QStringLiteral("Speichervergleich"),
         {QStringLiteral("Speichervergleichsgrafik"), QStringLiteral("Einsparung"), QStringLiteral("Nutzungsgrad"),
          QStringLiteral("Verfügbarkeit")}},
        {"Speicherverhalten", pgSpeicher, 109, QStringLiteral("Niederschlags- und Speicherverhalten"),
         {QStringLiteral("Speicherverhalten und Niederschlag"), QStringLiteral("Niederschlagsverhalten")}},
    };
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Name);
        ShowPage(e, f.Seite);
        recorder.Clear();
        answers.Closed.clear();
        Select(form, f.Befehl);
        QCoreApplication::processEvents();
        QPointer<TRWForm> window;
        QPushButton *print = nullptr, *close = nullptr;
        if (f.Befehl == 108 && f.Seite != pgSpeicher) {
            auto *w = Shown<TAnteileform>();
            ASSERT_TRUE(w) << Messages(recorder).join(QLatin1Char('\n')).toStdString();
            EXPECT_GE(DrawnColours(w->G), 3);
            window = w;
            print = w->BtPrint;
            close = w->Button1;
        } else if (f.Befehl == 108) {
            auto *w = Shown<TFrmSpV>();
            ASSERT_TRUE(w) << Messages(recorder).join(QLatin1Char('\n')).toStdString();
            // The five simulated tank sizes, each with its saving, use ratio and availability.
            EXPECT_EQ(w->SpVergleich->Values()->Values.size(), 5);
            EXPECT_EQ(w->SpVergleich->Values2()->Values.size(), 5);
            EXPECT_EQ(w->SpVergleich->Values3()->Values.size(), 5);
            window = w;
            print = w->BtPrint;
            close = w->BtClose;
        } else {
            auto *w = Shown<TVerlaufform>();
            ASSERT_TRUE(w) << Messages(recorder).join(QLatin1Char('\n')).toStdString();
            // A year of days.
            EXPECT_GE(w->NGraph->Values()->Values.size(), 365);
            if (f.Seite == pgSpeicher) {
                EXPECT_TRUE(w->SGraph->isVisible());
                EXPECT_GE(w->SGraph->Values()->Values.size(), 365);
            }
            window = w;
            print = w->BtPrint;
            close = w->BtClose;
        }
        EXPECT_EQ(window->windowTitle(), f.Titel);
        EXPECT_EQ(recorder.Count(), 0) << Messages(recorder).join(QLatin1Char('\n')).toStdString();

        const QString text = PrintToPdf(print, answers, pdfDir.filePath(QString::fromLatin1(f.Name) + QStringLiteral(".pdf")));
        EXPECT_FALSE(text.isEmpty());
        for (const QString &g : f.Gedruckt)
            EXPECT_TRUE(text.contains(g)) << g.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(recorder.Count(), 0) << Messages(recorder).join(QLatin1Char('\n')).toStdString();

        QTest::mouseClick(close, Qt::LeftButton);
        Flush();
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(answers.Closed.isEmpty()) << answers.Closed.join(QLatin1Char('\n')).toStdString();
    }
}

// F1 in the rain data editor and in the design rain selection opens the help page of the rain
// data windows (help context 1021); F1 elsewhere in the main window opens the help's start page.
TEST(ProgramWindows, F1InTheRainDataWindowsOpensTheirHelpPage)
{
    QList<QUrl> opened;
    SetUrlOpener([&](const QUrl &Url) {
        opened << Url;
        return true;
    });
    TStdMeldungRecorder recorder;
    auto started = StartAsUser();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    const QString hilfe = ProgramControl()->RegistryInfo()->HilfePfad;
    InstallAsFirstStart(QStringLiteral("Hilfe/index.htm"), hilfe + QStringLiteral("index.htm"));
    InstallAsFirstStart(QStringLiteral("Hilfe/kontext/1021.htm"), hilfe + QStringLiteral("kontext/1021.htm"));
    const QString startPage = hilfe + QStringLiteral("index.htm");
    const QString rainPage = hilfe + QStringLiteral("kontext/1021.htm");
    EXPECT_EQ(HelpContextPage(1021), rainPage);
    recorder.Clear();

    // The main window itself has no context: its "Inhalt".
    form->activateWindow();
    QTest::keyClick(form, Qt::Key_F1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.last().toLocalFile(), startPage);

    // The rain data editor.
    form->Action(QStringLiteral("NDAnlegen1"))->trigger();
    QPointer<TRRForm> rr = TRRForm::Instance();
    ASSERT_TRUE(rr);
    rr->ENPOrtsName->setFocus();
    QTest::keyClick(rr->ENPOrtsName, Qt::Key_F1);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last().toLocalFile(), rainPage);
    rr->SetModified(false);
    delete rr.data();
    Flush();

    // The design rain selection of an example's infiltration design.
    TModalAnswers answers;
    TAnlageBear *e = OpenExample(form, answers, QStringLiteral("Beispiel Einfamilienhaus.OB5"));
    ASSERT_TRUE(e);
    ShowPage(e, pgVersickerung);
    ShowTabsOf(e->VersUi()->BtRRWahl);
    ASSERT_TRUE(e->VersUi()->BtRRWahl->isVisible());
    bool selection = false;
    answers.Take = [&](QWidget *W) {
        auto *auswahl = dynamic_cast<TRDatenAuswahl *>(W);
        if (!auswahl)
            return false;
        selection = true;
        auswahl->BtAbbruch->setFocus();
        QTest::keyClick(auswahl->BtAbbruch, Qt::Key_F1);
        EXPECT_EQ(opened.size(), 3);
        if (!opened.isEmpty()) {
            EXPECT_EQ(opened.last().toLocalFile(), rainPage);
        }
        QTest::mouseClick(auswahl->BtAbbruch, Qt::LeftButton);
        return true;
    };
    QTest::mouseClick(e->VersUi()->BtRRWahl, Qt::LeftButton);
    for (int i = 0; i < 100 && !selection; ++i)
        QTest::qWait(20);
    answers.Take = nullptr;
    EXPECT_TRUE(selection) << answers.Seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Shown<TRDatenAuswahl>());
    ASSERT_EQ(opened.size(), 3);

    // Without a page of its own a context falls back to the start page.
    OpenOmbrixHelp(form, 4711);
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened.last().toLocalFile(), startPage);
    EXPECT_EQ(recorder.Count(), 0) << Messages(recorder).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(answers.Closed.isEmpty()) << answers.Closed.join(QLatin1Char('\n')).toStdString();
    SetUrlOpener({});
}

// Where no program of the system opens HTML pages (as offscreen), F1 and "Hilfe → Inhalt" show
// the help's start page in the program's own viewer, and the notice names the page and the true
// reason instead of calling it missing; F1 in the rain data editor shows its own page there.
TEST(ProgramWindows, HelpWithoutAProgramForHtmlPagesShowsInTheOwnViewer)
{
    // Pages open in the desktop's programs, as the interactive program wires it.
    InstallDesktopUrlOpener();
    TStdMeldungRecorder recorder;
    auto started = StartAsUser();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    const QString hilfe = ProgramControl()->RegistryInfo()->HilfePfad;
    InstallAsFirstStart(QStringLiteral("Hilfe/index.htm"), hilfe + QStringLiteral("index.htm"));
    InstallAsFirstStart(QStringLiteral("Hilfe/kontext/1021.htm"), hilfe + QStringLiteral("kontext/1021.htm"));
    const QString startPage = hilfe + QStringLiteral("index.htm");
    const QString rainPage = hilfe + QStringLiteral("kontext/1021.htm");
    const auto expectNotice = [&recorder](const QString &Page) {
        ASSERT_EQ(recorder.Count(), 1) << Messages(recorder).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(recorder.Last().Caption, QStringLiteral("Aufruf der Ombrix - Hilfe"));
        EXPECT_EQ(recorder.Last().Meldung,
                  QStringLiteral("Die Hilfedatei \"") + Page +
                      QStringLiteral("\" konnte nicht geöffnet werden: Für diesen Vorgang ist dieser Datei keine "
                                     "Anwendung zugeordnet."));
        EXPECT_EQ(recorder.Last().Auswirkung, QStringLiteral("Die Seite wird in der Schaubild-Anzeige von Ombrix gezeigt."));
    };
    const auto expectViewer = [](QWidget *Owner, const QString &Page, const QString &Text) -> TSchaubildFrm * {
        TSchaubildFrm *v = Shown<TSchaubildFrm>();
        EXPECT_TRUE(v);
        if (!v)
            return nullptr;
        EXPECT_EQ(v->parentWidget(), Owner);
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Ombrix - Hilfe"));
        EXPECT_EQ(v->PageFile(), Page);
        EXPECT_EQ(v->Display->source().toLocalFile(), Page);
        EXPECT_TRUE(v->Display->toPlainText().contains(Text)) << v->Display->toPlainText().left(200).toStdString();
        return v;
    };

    // The main window: F1 and then its menu entry, both into the same viewer.
    QPointer<TSchaubildFrm> viewer;
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "Hilfe → Inhalt" : "F1");
        recorder.Clear();
        if (menu) {
            form->Action(QStringLiteral("Inhalt1"))->trigger();
        } else {
            form->activateWindow();
            QTest::keyClick(form, Qt::Key_F1);
        }
        expectNotice(startPage);
        TSchaubildFrm *v = expectViewer(form, startPage, QStringLiteral("Diese Seite beschreibt die Arbeitsschritte"));
        if (viewer) {
            EXPECT_EQ(v, viewer.data());
        }
        viewer = v;
    }
    if (viewer) {
        viewer->grab().save(TestPicturePath(QStringLiteral("ombrix_hilfe_eigene_anzeige.png")));
        viewer->close();
    }
    Flush();
    EXPECT_FALSE(Shown<TSchaubildFrm>());

    // The rain data editor's own page, beside the editor.
    recorder.Clear();
    form->Action(QStringLiteral("NDAnlegen1"))->trigger();
    QPointer<TRRForm> rr = TRRForm::Instance();
    ASSERT_TRUE(rr);
    rr->ENPOrtsName->setFocus();
    QTest::keyClick(rr->ENPOrtsName, Qt::Key_F1);
    expectNotice(rainPage);
    expectViewer(rr, rainPage, QStringLiteral("Niederschlagsdaten"));
    rr->SetModified(false);
    delete rr.data();
    Flush();
    EXPECT_FALSE(Shown<TSchaubildFrm>());
    SetUrlOpener({});
}

// Daily rain typed in the rain data editor on a system without a language setting (the C locale,
// whose short date form names the month) is saved with every day: the chart and the storage
// simulation then find a year of days instead of asking for other rain data.
TEST(ProgramWindows, DailyRainTypedOnASystemWithoutLanguageSettingIsSavedWithEveryDay)
{
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    TStdMeldungRecorder recorder;
    auto started = StartAsUser();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    form->Action(QStringLiteral("NDAnlegen1"))->trigger();
    QPointer<TRRForm> f = TRRForm::Instance();
    ASSERT_TRUE(f);
    f->show();
    QTest::mouseClick(f->BtSTndInput, Qt::LeftButton);
    TFrmNRTab *y = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = dynamic_cast<TFrmNRTab *>(w); d && d->isVisible())
            y = d;
    ASSERT_TRUE(y);
    y->EJahr->setText(QStringLiteral("2007"));
    QTest::mouseClick(y->BtOk, Qt::LeftButton);
    Flush();
    ASSERT_EQ(f->RaintabGrid->rowCount(), 365);
    for (int r = 0; r < 365; ++r)
        f->RaintabGrid->item(r, 1)->setText(QStringLiteral("1.5"));
    const QString target = TRainTabControl::Folders().RegenspendenEigene + QStringLiteral("Tippjahr.rn7");
    QFile::remove(target);
    TFileDialogPresets::Clear();
    TFileDialogPresets::Push(target);
    QApplication::setActiveWindow(f);
    Select(form, 103);
    Flush();
    EXPECT_EQ(f->RainTabControl()->FileName, target);
    // 1 January to 31 December 2007: 364 days after the first; 365 x 1,5 mm = 547,5 mm.
    EXPECT_EQ(f->RainTabControl()->GetDayCount(), 364);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_EQ(text.count(QStringLiteral("DATA~ND")), 365);
    EXPECT_TRUE(text.contains(QStringLiteral("INFO~Dys=365")));
    EXPECT_TRUE(text.contains(QStringLiteral("INFO~Bis=31122007")));
    f->SetModified(false);
    delete f.data();
    Flush();
    TFileDialogPresets::Clear();
    QLocale::setDefault(before);
}

// The preview of a report printed from the infiltration page (Ctrl+P, "Vorschau") is open when the
// user closes the main window (Alt+F4) or the project window (Ctrl+F4). The preview closes first
// and the print returns into windows that are still there; then the window closes. After the
// main window no window of the program is left open, so the program ends.
TEST(ProgramWindows, ClosingTheMainOrTheProjectWindowDuringAPreviewClosesThePreviewFirst)
{
    const struct
    {
        const char *Taste;
        bool Hauptfenster;
    } faelle[] = {{"Alt+F4", true}, {"Ctrl+F4", false}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Taste);
        TStdMeldungRecorder recorder;
        auto started = StartAsUser();
        QPointer<THauptform> form = started->Result.Hauptform.data();
        ASSERT_TRUE(form);
        TModalAnswers answers;
        QPointer<TAnlageBear> e = OpenExample(form, answers, QStringLiteral("Beispiel Einfamilienhaus.OB5"));
        ASSERT_TRUE(e);
        ShowPage(e, pgVersickerung);
        Press(form, QKeySequence(Qt::Key_F5));
        ASSERT_TRUE(e->Projekt()->VersickerungBerechnet);
        // A saved project: closing asks nothing.
        e->SetModified(false);
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow *>(e->parentWidget());
        ASSERT_TRUE(sub);

        answers.Take = [](QWidget *W) {
            if (W != &DruckDlg())
                return false;
            QTest::mouseClick(DruckDlg().BtPreview, Qt::LeftButton);
            return true;
        };
        QPointer<TVTRStandardPreview> preview;
        bool editorDuringPrint = false;
        TModalPoll look([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *pv = dynamic_cast<TVTRStandardPreview *>(w); pv && pv->isVisible() && pv->Preview()->Printer()
                    && pv->Preview()->Printer()->Status() == TVTRPrinter::psFinished) {
                    preview = pv;
                    // The user clicks the main window and presses the key there.
                    QApplication::setActiveWindow(form);
                    if (f.Hauptfenster) {
                        Press(form, QKeySequence(Qt::ALT | Qt::Key_F4));
                    } else {
                        e->setFocus();
                        QTest::keyClick(e, Qt::Key_F4, Qt::ControlModifier);
                    }
                    return true;
                }
            return false;
        });
        Press(form, QKeySequence(Qt::CTRL | Qt::Key_P));
        editorDuringPrint = !e.isNull();
        answers.Take = nullptr;
        EXPECT_TRUE(preview.isNull()) << "keine Vorschau oder sie blieb offen";
        // The print returned into its project window, which was still there.
        EXPECT_TRUE(editorDuringPrint);

        // Then the window closes.
        QPointer<QWidget> closing = f.Hauptfenster ? static_cast<QWidget *>(form.data()) : sub.data();
        for (QDeadlineTimer deadline(std::chrono::seconds(30)); closing && !deadline.hasExpired();)
            QTest::qWait(20);
        EXPECT_TRUE(closing.isNull());
        EXPECT_TRUE(e.isNull());
        if (f.Hauptfenster) {
            for (QWidget *w : QApplication::topLevelWidgets())
                EXPECT_FALSE(w->isVisible()) << ClassOf(w).toStdString() << ": " << w->windowTitle().toStdString();
        } else {
            ASSERT_TRUE(form);
            EXPECT_EQ(form->CurrentEditor(), nullptr);
            EXPECT_TRUE(form->isVisible());
        }
        EXPECT_EQ(recorder.Count(), 0) << Messages(recorder).join(QLatin1Char('\n')).toStdString();
    }
}
