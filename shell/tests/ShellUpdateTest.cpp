// The update command of the main program: the dialog, the start of the update tool with its
// argument list and its self-replacement, the last-check file and the 30-day reminder on a
// clock of the test's own.

#include "uHauptform.h"
#include "uOmbrixApp.h"
#include "uShellSettings.h"
#include "uStdMeldungRecorder.h"
#include "uUpdateLauncher.h"
#include "uWindowPresence.h"
#include "TestPictures.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void Put(const QString &Name, const QByteArray &Text)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text);
}

QByteArray Get(const QString &Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

struct TStarts
{
    QList<QStringList> Calls;
    QList<bool> Answers; // answer per call; true when none is left
    TStartProgram Hook()
    {
        return [this](const QString &P, const QStringList &A) {
            Calls << (QStringList{P} + A);
            return Answers.isEmpty() ? true : Answers.takeFirst();
        };
    }
};

} // namespace

TEST(UpdateLauncher, ArgumentListKeepsEveryPositionAndPassesTheProgramPath)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    TStarts starts;
    EXPECT_EQ(runUpdate("OB2009", "Ombrix", "/daten/app", "/daten/user", true, "/opt/Ombrix/ombrix2009", "host",
                        folder, starts.Hook()),
              2); // no tool
    EXPECT_TRUE(starts.Calls.isEmpty());

    Put(folder + "update", "eins");
    EXPECT_GT(runUpdate("", "Ombrix", "/daten/app", "", true, "/opt/Ombrix/ombrix2009", "host", folder, starts.Hook()), 32);
    ASSERT_EQ(starts.Calls.size(), 1);
    const QStringList expected = {folder + "update", "Ombrix® 2009", "/opt/Ombrix/ombrix2009", "auto", "none", "THauptform",
                                  "host", "/daten/app", ""};
    EXPECT_EQ(starts.Calls[0], expected);
    EXPECT_EQ(UpdateArguments("T", "P", false, "X", "C", "S", "A", "B"),
              (QStringList{"T", "P", "manuell", "X", "C", "S", "A", "B"}));
}

TEST(UpdateLauncher, WaitingToolIsSwappedInAndTheOldOneIsTheFallBack)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    Put(folder + "update", "alt");
    Put(folder + "update2.ex_", "neu");
    Put(folder + "update2.old", "ganz alt");
    TStarts starts;
    EXPECT_GT(runUpdate("P", "Ombrix", "a", "b", true, "/p", "h", folder, starts.Hook()), 32);
    EXPECT_EQ(Get(folder + "update"), "neu");
    EXPECT_EQ(Get(folder + "update2.old"), "alt");
    EXPECT_FALSE(QFileInfo::exists(folder + "update2.ex_"));

    // The new tool does not start: the previous one is put back and started once more.
    starts.Answers = {false, true};
    EXPECT_GT(runUpdate("P", "Ombrix", "a", "b", true, "/p", "h", folder, starts.Hook()), 32);
    EXPECT_EQ(Get(folder + "update"), "alt");
    EXPECT_EQ(starts.Calls.size(), 3);
    starts.Answers = {false};
    EXPECT_LE(runUpdate("P", "Ombrix", "a", "b", true, "/p", "h", folder, starts.Hook()), 32);
}

// A tool cut off while it swapped itself has left its whole previous copy "update.old" and no
// "update": the launcher puts that copy back and starts it. An empty copy or a folder is no tool.
TEST(UpdateLauncher, MissingToolIsPutBackFromItsKeptCopy)
{
    struct Case { const char *name; QByteArray copy; bool folder; bool started; };
    const Case cases[] = {
        {"ganze Kopie", "werkzeug", false, true},
        {"leere Kopie", "", false, false},
        {"Ordner", "", true, false},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        if (c.folder)
            QDir().mkpath(folder + "update.old");
        else
            Put(folder + "update.old", c.copy);
        TStarts starts;
        const int result = runUpdate("P", "Ombrix", "a", "b", true, "/p", "h", folder, starts.Hook());
        if (c.started) {
            EXPECT_GT(result, 32) << c.name;
            ASSERT_EQ(starts.Calls.size(), 1) << c.name;
            EXPECT_EQ(starts.Calls[0].value(0), folder + "update");
            EXPECT_EQ(Get(folder + "update"), "werkzeug");
            EXPECT_EQ(Get(folder + "update.old"), "werkzeug");
        } else {
            EXPECT_EQ(result, 2) << c.name;
            EXPECT_TRUE(starts.Calls.isEmpty()) << c.name;
            EXPECT_FALSE(QFileInfo::exists(folder + "update")) << c.name;
        }
    }
}

TEST(UpdateLauncher, LastCheckFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("ombrix2009.ldc");
    EXPECT_FALSE(getLDC(file).isValid());
    const QDateTime when(QDate(2026, 11, 3), QTime(9, 15, 20));
    ASSERT_TRUE(setLDC(file, when));
    EXPECT_EQ(getLDC(file), when) << Get(file).toStdString();
    Put(file, "kein Datum\r\n");
    EXPECT_FALSE(getLDC(file).isValid());
    Put(file, "");
    EXPECT_FALSE(getLDC(file).isValid());
}

class UpdateReminder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        L.AppDataFolder = [this] { return Dir.path(); };
        L.UserDataFolder = [this] { return Dir.path() + "/Dokumente"; };
        L.ProgramFolder = Dir.path() + "/programm/";
        QDir().mkpath(L.ProgramFolder);
        L.ProgramFile = L.ProgramFolder + "ombrix2009";
        L.Clock = [this] { return Now; };
        L.EditorOpen = [this] { return Editor; };
        L.SetStatusText = [this](const QString &T) { Status = T; };
        L.ExecSelectForm = [this](bool Tool) {
            Shown << Tool;
            return Choice;
        };
        L.StartProgram = Starts.Hook();
        L.OpenWebPage = [this](const QString &U) {
            Pages << U;
            return PageResult;
        };
    }
    QString Ldc() { return Dir.path() + "/ombrix2009.ldc"; }

    QTemporaryDir Dir;
    QWidget Window;
    TUpdateLauncher L{&Window};
    QDateTime Now{QDate(2026, 12, 17), QTime(10, 0)};
    bool Editor = false;
    QString Status;
    QList<bool> Shown;
    int Choice = 2;
    TStarts Starts;
    QStringList Pages;
    int PageResult = 42;
    TStdMeldungRecorder Meldungen;
};

TEST_F(UpdateReminder, ShowsTheDialogOnlyAfterThirtyDays)
{
    struct Case { int daysAgo; bool shown; };
    for (const Case c : {Case{31, true}, Case{29, false}, Case{-1, true}}) {
        Shown.clear();
        if (c.daysAgo >= 0)
            ASSERT_TRUE(setLDC(Ldc(), Now.addDays(-c.daysAgo)));
        else
            QFile::remove(Ldc()); // never checked
        L.Arm();
        EXPECT_EQ(L.OB5DirektTimer->interval(), 30000);
        L.OB5DirektTimerTimer();
        EXPECT_EQ(Shown.size(), c.shown ? 1 : 0) << c.daysAgo;
        EXPECT_FALSE(L.OB5DirektTimer->isActive()); // at most once per run
    }
}

TEST_F(UpdateReminder, AnOpenProjectDefersTheCheck)
{
    setLDC(Ldc(), Now.addDays(-40));
    Editor = true;
    L.Arm();
    L.OB5DirektTimerTimer();
    EXPECT_EQ(Status, "Vergessen Sie nicht Ihren Ombrix zu aktualisieren...");
    EXPECT_EQ(L.OB5DirektTimer->interval(), 10000);
    EXPECT_TRUE(L.OB5DirektTimer->isActive());
    EXPECT_TRUE(Shown.isEmpty());
    Editor = false;
    L.OB5DirektTimerTimer();
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Status, "");
    EXPECT_FALSE(L.OB5DirektTimer->isActive());
}

TEST_F(UpdateReminder, ChoicesOfTheDialog)
{
    // Automatic with the tool present: started, date stored.
    Put(L.ProgramFolder + "update", "x");
    Choice = 1;
    L.OmbrixUpdate1Click();
    ASSERT_EQ(Starts.Calls.size(), 1);
    EXPECT_EQ(Starts.Calls[0].value(2), L.ProgramFile);
    EXPECT_EQ(Starts.Calls[0].value(8), Dir.path() + "/Dokumente");
    EXPECT_EQ(getLDC(Ldc()), Now);
    EXPECT_TRUE(Pages.isEmpty());
    EXPECT_EQ(Shown, QList<bool>{true});

    // Automatic start fails: the web page instead; manual: the web page.
    Starts.Answers = {false};
    QFile::remove(Ldc());
    L.OmbrixUpdate1Click();
    EXPECT_EQ(Pages.size(), 1);
    EXPECT_TRUE(getLDC(Ldc()).isValid());
    Choice = 6;
    PageResult = 2;
    L.OmbrixUpdate1Click();
    EXPECT_EQ(Pages.size(), 2);
    EXPECT_EQ(Meldungen.Last().Meldung, "Sie Internetseite konnte nicht aufgerufen werden.");
    // Cancel: nothing, no date.
    Choice = 2;
    QFile::remove(Ldc());
    L.OmbrixUpdate1Click();
    EXPECT_EQ(Pages.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(Ldc()));
}

TEST(SelectUpdateForm, OffersTheAutomaticWayOnlyWithTheTool)
{
    {
        TSelectUpdateForm form(true);
        form.show();
        EXPECT_TRUE(form.RBWebseite->isChecked());
        EXPECT_TRUE(form.RBUpdate->isEnabled());
        QTest::mouseClick(form.Memo2->viewport(), Qt::LeftButton);
        EXPECT_TRUE(form.RBUpdate->isChecked());
        form.grab().save(TestPicturePath(QStringLiteral("ombrix_aktualisieren.png")));
        QTest::mouseClick(form.BtOk, Qt::LeftButton);
        EXPECT_EQ(form.Result(), 1);
    }
    {
        TSelectUpdateForm form(false);
        form.show();
        EXPECT_FALSE(form.RBUpdate->isEnabled());
        QTest::mouseClick(form.Memo2->viewport(), Qt::LeftButton);
        EXPECT_TRUE(form.RBWebseite->isChecked());
        QTest::mouseClick(form.Memo3->viewport(), Qt::LeftButton);
        QTest::mouseClick(form.BtOk, Qt::LeftButton);
        EXPECT_EQ(form.Result(), 6);
    }
    TSelectUpdateForm form(true);
    form.show();
    QTest::mouseClick(form.BtCancel, Qt::LeftButton);
    EXPECT_EQ(form.Result(), 2);
}

TEST(UpdateLauncher, MainWindowOffersTheCommandAndArmsTheReminder)
{
    THauptform form;
    QAction *entry = form.Action("OmbrixUpdate1");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), "Ombrix-Update...");
    TUpdateLauncher *launcher = UpdateLauncherOf(&form);
    ASSERT_TRUE(launcher);
    int shown = 0;
    launcher->ExecSelectForm = [&shown](bool) {
        ++shown;
        return 2;
    };
    entry->trigger();
    EXPECT_EQ(shown, 1);
}

// The update tool asks whether the main program runs under the class name the launcher gives
// it; the main window of the started program announces itself under exactly that name, so
// exclusive elements are never installed under the running program.
TEST(UpdateLauncher, MainWindowAnnouncesTheClassNameTheToolIsGiven)
{
    QTemporaryDir dir;
    Put(dir.filePath("update"), "werkzeug");
    TStarts starts;
    ASSERT_GT(runUpdate("", "Ombrix", "/daten/app", "/daten/user", true, "/opt/Ombrix/ombrix2009", "host",
                        dir.path() + "/", starts.Hook()),
              32);
    ASSERT_EQ(starts.Calls.size(), 1);
    const QString className = starts.Calls[0].value(5);
    ASSERT_FALSE(className.isEmpty());
    EXPECT_FALSE(TWindowPresence::IsPresent(className));
    TStdMeldungRecorder recorder;
    TAppMainOptions options;
    options.Arguments = {QStringLiteral("ombrix2009")};
    options.Immediate = true;
    options.Settings = std::make_unique<TProgramControlSettings>();
    const TAppMainResult result = appMain(std::move(options));
    ASSERT_TRUE(result.Hauptform) << result.ErrorText.toStdString();
    EXPECT_TRUE(TWindowPresence::IsPresent(className)) << className.toStdString();
    result.Hauptform->close();
    delete result.Hauptform.data();
    EXPECT_FALSE(TWindowPresence::IsPresent(className));
}
