#include "ProgramInPrivateHome.h"
#include "ShellTestSupport.h"
#include "Udalmek.h"
#include "Utanlage.h"
#include "uEventClasses.h"
#include "uHauptform.h"
#include "uOB5Cls.h"
#include "uOBAdressClass.h"
#include "uOmbrixApp.h"
#include "uOmbrixWiring.h"
#include "uRWFormControl.h"
#include "uShellFolders.h"
#include "uShellSettings.h"
#include "uStdMeldungRecorder.h"
#include "uWindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QIcon>
#include <QImage>
#include <QToolBar>
#include <QThread>
#include <QDirIterator>
#include <QAbstractButton>

#include "TestHome.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

using namespace ShellTest;

namespace {

// Settings that cannot be loaded.
class TBrokenSettings : public TProgramControlSettings
{
public:
    std::optional<QString> LoadSettings() override
    {
        return QStringLiteral("Die Konfigurationsdatei ist beschädigt.");
    }
};

// A start, without the wiring, that its start checks end: exit code 1 and no main window.
TAppMainResult StartRefused(std::unique_ptr<TProgramControlSettings> Settings)
{
    TAppMainOptions options;
    options.Arguments = {QStringLiteral("ombrix2009")};
    options.Immediate = true;
    options.Settings = std::move(Settings);
    TAppMainResult result = appMain(std::move(options));
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_FALSE(result.Hauptform);
    return result;
}

QString ReadLog()
{
    QFile f(EventHandler()->LogFileName);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(ShellStart, EmptyHomeStartsCreatesFoldersWritesSettingsAndLogsEveryStep)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    ASSERT_EQ(started->Result.ExitCode, 0);
    ASSERT_TRUE(started->Result.Hauptform);
    EXPECT_TRUE((*started)->Started());
    const QStringList expected = {
        QStringLiteral("Programm wird initialisiert, bitte warten..."),
        QStringLiteral("Programm initialisiert Druckengine, bitte warten..."),
        QStringLiteral("Programm initialisiert Eventmanager, bitte warten..."),
        QStringLiteral("Benutzereinstellungen werden geladen, bitte warten..."),
        QStringLiteral("Benutzereinstellungen werden verwendet, bitte warten..."),
        QStringLiteral("Initialisierungsprozess beendet."),
    };
    // The settings' start-up (on a first start: after the settings' repair) loads the quick
    // access and the navigation, whose steps come as one block.
    const QStringList navigation = {
        QStringLiteral("Schnellzugriffsleiste wird geladen, bitte warten..."),
        QStringLiteral("Navigationsmenü wird geladen, bitte warten..."),
        QStringLiteral("Navigationsleiste wird geöffnet, bitte warten..."),
        QStringLiteral("Programmassistent wird geöffnet, bitte warten..."),
    };
    QStringList startLog = (*started)->StatusLog();
    const qsizetype block = startLog.indexOf(navigation.first());
    ASSERT_GE(block, 0);
    EXPECT_EQ(startLog.mid(block, navigation.size()), navigation);
    startLog.remove(block, navigation.size());
    EXPECT_EQ(startLog, expected);
    IShellSettings *s = ShellSettings();
    for (const QString &folder : {s->DruckenEigene(), s->RegenspendenEigene(), s->RegenspendenTemp(),
                                  s->ProjektAustausch()})
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
    EXPECT_TRUE(ReadLog().contains(QStringLiteral("Gestartet")));
    // The start entry describes the real screen.
    for (const char *line : {"Screen=\\d+ x \\d+", "Desktop=\\d+ x \\d+", "Pixels per Inch=\\d+", "Default Ime=\\w"})
        EXPECT_TRUE(ReadLog().contains(QRegularExpression(QString::fromLatin1(line)))) << line;
    EXPECT_EQ((*started)->windowTitle(), QStringLiteral("Ombrix® 2009"));
    // Commands the main window answers itself are enabled; Beenden is always there.
    EXPECT_TRUE((*started)->Action(QStringLiteral("ToolButton1"))->isEnabled());
    EXPECT_FALSE((*started)->Action(QStringLiteral("SPB_Save"))->isEnabled());
    EXPECT_FALSE((*started)->Action(QStringLiteral("Projektspeichern1"))->isEnabled());
    // Whatever the start checks miss in this build's shipped data is shown once, together.
    EXPECT_LE(recorder.Count(), 1);

    // Shutdown in order, logged.
    (*started)->close();
    const QStringList &log = (*started)->StatusLog();
    ASSERT_EQ(log.size(), 16);
    EXPECT_EQ(log[10], QStringLiteral("Programmende, Einstellungen werden geprüft, bitte warten..."));
    EXPECT_EQ(log.last(), QStringLiteral("Programm wird beendet"));
    EXPECT_TRUE(ReadLog().contains(QStringLiteral("Beendet")));
    // The end writes the configuration file with the folders (names are kept in lower case).
    const QString cfg = static_cast<TProgramControlSettings *>(s)->FileName();
    EXPECT_TRUE(QFileInfo::exists(cfg)) << cfg.toStdString();
    QFile f(cfg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    for (const char *key : {"projektpfad", "druckpfad", "regenspenden", "dbpfad", "letzte1", "obhelfer"})
        EXPECT_TRUE(written.contains(key)) << key;
}

// Runs the calling test once more in a test process of its own, whose home is new and empty
// (every test process starts with a fresh temporary home). True inside that process.
bool InOwnProcess()
{
    if (!qEnvironmentVariableIsEmpty("OB_OWN_PROCESS"))
        return true;
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The child's temporary home lies in a folder of this test, never loose in the shared
    // temporary folder; others may pass through it, as the child may give up its rights.
    QTemporaryDir runFolder;
    EXPECT_TRUE(runFolder.isValid());
    ::chmod(runFolder.path().toLocal8Bit().constData(), 0755);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OB_OWN_PROCESS"), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), runFolder.path());
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()))});
    EXPECT_TRUE(child.waitForFinished(240000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    // A home that the child could no longer remove (it gave up its rights) is removed with the
    // run folder, once its folders are writable again.
    QDirIterator it(runFolder.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        ::chmod(it.next().toLocal8Bit().constData(), 0700);
    return false;
}

TEST(ShellStart, FirstStartOnAnEmptyHomeNamesOnlyTheMissingDefaultTemplateAndLogsTheMissingPrinter)
{
    if (!InOwnProcess())
        return;
    TStdMeldungRecorder recorder;
    auto started = StartMainWith({}, [](THauptform *F) { F->PrinterNames = [] { return QStringList(); }; });
    ASSERT_EQ(started->Result.ExitCode, 0);
    QStringList shown;
    for (const TStdMeldungRecord &r : recorder.Records) {
        if (r.Kind == QStringLiteral("Log"))
            for (const TFehlerEntry &e : r.Liste.Entries())
                shown << e.Meldung;
        else
            shown << r.Meldung;
    }
    // No system printer is no message at start ("PDF-Datei" always prints); the event log says it once.
    EXPECT_FALSE(shown.contains(QStringLiteral("Es konnte kein installierter Drucker gefunden werden.")));
    EXPECT_EQ(ReadLog().count(QStringLiteral("Es konnte kein installierter Drucker gefunden werden.")), 1);
    // The default print template comes with the report engine; until then it alone may be missing.
    const QRegularExpression vorlage(QStringLiteral("^Datei \".*/VORLAGE\\.OBV\" nicht gefunden\\.$"));
    if (!shown.isEmpty() && vorlage.match(shown.first()).hasMatch())
        shown.removeFirst();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();

    // The first start found no sections and repaired the settings: the file holds them all.
    const QString cfg = static_cast<TProgramControlSettings *>(ShellSettings())->FileName();
    (*started)->close();
    QFile f(cfg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << cfg.toStdString();
    const QByteArray written = f.readAll();
    for (const char *tag : {"80path>", "80settings>", "80printingsheets>", "80printingsheetsref>"})
        EXPECT_TRUE(written.contains(tag)) << tag;
    for (const char *key : {"\"stdbewvon\"", "\"vlgtemplate\"", "\"atvdvwkm153\"", "\"class_0\""})
        EXPECT_TRUE(written.contains(key)) << key;
}

TEST(ShellStart, ReadOnlyHomeEndsWithThePermissionReasonAndExitCodeOne)
{
    if (!InOwnProcess())
        return;
    // A home that this user cannot write. The superuser writes anywhere, so the test gives up
    // those rights first (for good: it runs in a process of its own).
    const QString home = QString::fromStdString(TestHome::Path());
    QDirIterator it(home, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList folders{home};
    while (it.hasNext())
        folders << it.next();
    for (const QString &folder : folders)
        ASSERT_EQ(::chmod(folder.toLocal8Bit().constData(), 0555), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::setgroups(0, nullptr), 0);
        ASSERT_EQ(::setgid(65534), 0);
        ASSERT_EQ(::setuid(65534), 0);
    }
    TStdMeldungRecorder recorder;
    const TAppMainResult result = StartRefused(std::make_unique<TProgramControlSettings>());
    EXPECT_TRUE(result.ErrorText.startsWith(QStringLiteral("Keine Berechtigung zum Lesen und Schreiben auf ")))
        << result.ErrorText.toStdString();
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung, result.ErrorText);
}

TEST(ShellStart, WriteProtectedConfigurationFileEndsWithTheReasonAndExitCodeOne)
{
    if (!InOwnProcess())
        return;
    const QString cfg = ShellFolders()->GetConfigFileName(QStringLiteral("ombrix2009"));
    {
        QFile f(cfg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(cfg, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TStdMeldungRecorder recorder;
    const TAppMainResult result = StartRefused(std::make_unique<TProgramControlSettings>());
    EXPECT_TRUE(result.ErrorText.startsWith(QStringLiteral("Konfigurationsdatei ist schreibgeschützt: ") + cfg))
        << result.ErrorText.toStdString();
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung, result.ErrorText);
}

TEST(ShellStart, SettingsThatCannotBeLoadedEndWithExitCodeOneAndTheLoggedText)
{
    TStdMeldungRecorder recorder;
    const TAppMainResult result = StartRefused(std::make_unique<TBrokenSettings>());
    EXPECT_EQ(result.ErrorText, QStringLiteral("Die Konfigurationsdatei ist beschädigt."));
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung, result.ErrorText);
    EXPECT_TRUE(ReadLog().contains(QStringLiteral(
        "Konfiguration konnte nicht geladen werden, Load fehlgeschlagen, Programm wird abgebrochen.")));
}

TEST(ShellStart, CommandLineProjectFileProfileAndProjectFolder)
{
    TStdMeldungRecorder recorder;
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("Haus.OB5"));
    {
        TProjekt p;
        p.Aktenzeichen = QStringLiteral("AZ Haus");
        ASSERT_TRUE(p.SaveProjektAs(project));
    }
    {
        auto started = StartMainWith({project});
        TAnlageBear *e = ProjectEditor(started->Result.Hauptform);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->CurrentFile(), project);
        EXPECT_EQ(e->eAZ->text(), QStringLiteral("AZ Haus"));
        EXPECT_EQ(e->ProjectMode(), 1);
        EXPECT_EQ((*started)->EditorCount(), 1);
    }
    {
        auto started = StartMainWith({project, QStringLiteral("DEBUG")});
        EXPECT_FALSE((*started)->CurrentEditor());
        EXPECT_EQ((*started)->EditorCount(), 0);
    }
    {
        auto started = StartMainWith({dir.filePath(QStringLiteral("fehlt.OB5"))});
        EXPECT_FALSE((*started)->CurrentEditor());
        EXPECT_EQ((*started)->EditorCount(), 0);
    }
    {
        const QString folder = dir.filePath(QStringLiteral("Projekte"));
        auto started = StartMainWith({QStringLiteral("profil=Schule"), QStringLiteral("projektdaten=") + folder});
        EXPECT_EQ((*started)->StartProfile(), QStringLiteral("Schule"));
        EXPECT_TRUE((*started)->StartProjectFile().isEmpty());
        EXPECT_EQ(ShellSettings()->ProjektPfad(), folder + QStringLiteral("/"));
        EXPECT_TRUE(ShellSettings()->ProjectFolderFromCommandLine());
    }
}

TEST(ShellDispatch, CommandsWithoutEditorNewNeverCreatesASecondEditor)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    recorder.Clear(); // the start checks' notices

    Select(form, 50);
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung,
              QStringLiteral("Bitte öffnen Sie zunächst ein neues oder bestehendes Projekt."));
    Select(form, 4711);
    ASSERT_EQ(recorder.Count(), 2);
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Für diesen Menüpunkt ist keine Funktion verfügbar."));
    EXPECT_EQ(form->EditorCount(), 0);

    TAnlageBear *e = OpenNewProject(form);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ProjectMode(), 1);
    Select(form, 101);
    EXPECT_EQ(ProjectEditor(form), e);
    // A kind command switches the open project's kind instead of opening another.
    Select(form, 1013);
    EXPECT_EQ(ProjectEditor(form), e);
    EXPECT_EQ(e->ProjectMode(), 3);
    EXPECT_EQ(form->EditorCount(), 1);
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), 1);
    // With an editor, 10..99 go to it as a script.
    Select(form, 50);
    EXPECT_EQ(e->LastScriptCodes(), QList<int>{50});
    e->SetModified(false);
    EXPECT_TRUE(form->Action(QStringLiteral("Schliessen1"))->isEnabled());
    EXPECT_EQ(form->CloseEditor(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->EditorCount(), 0);
    EXPECT_FALSE(form->Action(QStringLiteral("Schliessen1"))->isEnabled());
    EXPECT_EQ(form->CloseEditor(), -1);
}

TEST(ShellMessages, CommandStateStatusTextsAndServices)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    recorder.Clear(); // the start checks' notices
    TMainWindowChannel *ch = MainWindowChannel();
    ASSERT_EQ(ch->MainWindow(), form);

    ch->Send(OBMessage::CommandState, 199, 0);
    EXPECT_TRUE(form->Action(QStringLiteral("Beenden1"))->isEnabled());
    ch->Send(OBMessage::CommandState, 113, 0);
    EXPECT_TRUE(form->Action(QStringLiteral("Berechnung1"))->isEnabled()) << "Einstellungen menu left alone";
    ch->Send(OBMessage::CommandState, 103, 1);
    EXPECT_TRUE(form->Action(QStringLiteral("SPB_Save"))->isEnabled());
    EXPECT_TRUE(form->Action(QStringLiteral("Projektspeichern1"))->isEnabled());
    EXPECT_TRUE(form->Action(QStringLiteral("Projektspeichernuntern1"))->isEnabled());
    ch->Send(OBMessage::CommandState, 103, 0);
    EXPECT_FALSE(form->Action(QStringLiteral("SPB_Save"))->isEnabled());
    EXPECT_FALSE(form->Action(QStringLiteral("Projektspeichernuntern1"))->isEnabled());

    EXPECT_EQ(ch->Send(OBMessage::PrivateRequest, 220, 0), 1);
    EXPECT_EQ(ch->Send(OBMessage::PrivateRequest, 221, 0), 1);
    EXPECT_EQ(ch->Send(OBMessage::PrivateRequest, 222, 0), 1);
    EXPECT_EQ(ch->Send(OBMessage::PrivateRequest, 1, 0), 0);
    EXPECT_EQ(ch->Send(OBMessage::PrivateRequest, 19, 0), 0);
    EXPECT_EQ(ch->Send(OBMessage::PrivateRequest, 4242, 0), 0);

    RWFormControl control;
    control.SetActionText(QStringLiteral("Berechnung läuft"));
    EXPECT_EQ(form->StatusPanel(1)->text(), QStringLiteral("Berechnung läuft"));

    ch->Send(OBMessage::FrameButtonState, 205, 1);
    auto *bold = form->findChild<QAbstractButton *>(QStringLiteral("BtLabelBold"));
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->isChecked());

    TFehler list;
    list.Caption = QStringLiteral("Prüfung");
    list.Add(QStringLiteral("Erster Hinweis"), 1);
    list.Add(QStringLiteral("Zweiter Hinweis"), 2);
    const int before = recorder.Count();
    ch->Send(OBMessage::ShowMessage, OBMessage::smFehlerListe, 0, &list);
    ASSERT_EQ(recorder.Count(), before + 1);
    EXPECT_EQ(recorder.Last().Liste.Count(), 2);
    QString text = QStringLiteral("Feld unbekannt");
    ch->Send(OBMessage::ShowMessage, OBMessage::smFehlerText, 0, &text);
    EXPECT_TRUE(ReadLog().contains(QStringLiteral("Unerwarteter Aufruf von nscFehlerStr: Feld unbekannt")));
}

TEST(ShellMessages, ToolBarShowsDisabledCommandsGreyAndEnabledOnesInColour)
{
    THauptform form;
    const auto colourful = [](const QImage &Image) {
        int coloured = 0;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x) {
                const QColor c = Image.pixelColor(x, y);
                if (c.alpha() > 128 && (qAbs(c.red() - c.green()) > 40 || qAbs(c.green() - c.blue()) > 40))
                    ++coloured;
            }
        return coloured;
    };
    int buttons = 0;
    for (QAction *a : form.findChild<QToolBar *>(QStringLiteral("SymbPanel"))->actions()) {
        if (a->isSeparator())
            continue;
        ++buttons;
        SCOPED_TRACE(a->objectName().toStdString());
        const QImage normal = a->icon().pixmap(16, 16, QIcon::Normal).toImage();
        const QImage disabled = a->icon().pixmap(16, 16, QIcon::Disabled).toImage();
        ASSERT_FALSE(normal.isNull());
        EXPECT_NE(normal, disabled);
        EXPECT_EQ(colourful(disabled), 0);
    }
    EXPECT_GE(buttons, 10);
    QToolBar *bar = form.findChild<QToolBar *>(QStringLiteral("SymbPanel"));
    bar->adjustSize();
    bar->grab().save(TestPicturePath(QStringLiteral("ob_toolbar.png")));
    // "Neu" is enabled from the start and must not look like a disabled button.
    EXPECT_GT(colourful(form.Action(QStringLiteral("ToolButton1"))->icon().pixmap(16, 16).toImage()), 4);
}

TEST(ShellMessages, PlannerNameImagesAndWorkStepGroup)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    TMainWindowChannel *ch = MainWindowChannel();

    // 3: an address record gets the planner's name of the settings.
    ProgramControl()->RegistryInfo()->Planer()->SetName(QStringLiteral("Ingenieurbüro Nass"));
    TKlient klient;
    klient.SetName(QStringLiteral("alt"));
    ch->Send(OBMessage::PrivateRequest, OBMessage::rqPlannerAddress, 0, &klient);
    EXPECT_EQ(klient.GetName(), QStringLiteral("Ingenieurbüro Nass"));

    // 10 and 1001: an image of a list in the shared bitmap; a number outside the list empties it.
    const struct
    {
        qint64 WParam;
        qint64 Index;
        bool Image;
    } cases[] = {
        {OBMessage::rqToolbarBitmap, 0, true},
        {OBMessage::rqToolbarBitmap, 11, true},
        {OBMessage::rqToolbarBitmap, 12, false},
        {OBMessage::rqImageListBitmap, 0, true},
        {OBMessage::rqImageListBitmap, -1, false},
    };
    for (const auto &c : cases) {
        void *result = nullptr;
        ch->Send(OBMessage::PrivateRequest, c.WParam, c.Index, nullptr, &result);
        ASSERT_EQ(result, &form->SharedBitmap());
        EXPECT_EQ(!form->SharedBitmap().isNull(), c.Image) << c.WParam << "/" << c.Index;
    }

    // 21: the program selects a group; the flag is down again afterwards.
    ch->Send(OBMessage::PrivateRequest, OBMessage::rqNavigate, 1012);
    EXPECT_FALSE(form->SelectingGroup());
}

TEST(ShellProgram, StartsOffscreenAndEndsCleanlyOnSigterm)
{
    TProgramInPrivateHome program(QStringLiteral(OB_BIN_DIR "/ombrix2009"));
    ASSERT_TRUE(program.Started());
    // The main window is up once it loads the settings; the start messages that follow (no
    // printer, tables this build does not ship) may wait in a dialog, which the signal closes.
    ASSERT_TRUE(program.WaitForLog("Benutzereinstellungen werden geladen, bitte warten...")) << program.ErrorOutput().toStdString();
    ASSERT_TRUE(program.Terminate());
    EXPECT_EQ(program.Process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.Process.exitCode(), 0) << program.ErrorOutput().toStdString();
    EXPECT_TRUE(program.Logged("Initialisierungsprozess beendet."));
    EXPECT_TRUE(program.Logged("Beendet"));
}
