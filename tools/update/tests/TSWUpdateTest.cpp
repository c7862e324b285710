// The window of the update tool driven as a user would: the arguments, the search against a
// server on 127.0.0.1, the run with its notice, the restart of the application by its real
// path, and the self-replacement of the tool.

#include "UpdateTestSupport.h"

#include "forms/uTSWUpdate.h"
#include "uStdMeldungRecorder.h"
#include "TestPictures.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Handles the events that are pending, in several rounds because handling one can post another. It
// does not wait for timers that are not yet due; tests that depend on those use QTest::qWait.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Runs the real window against a local server, while program starts, opened documents and messages
// are only recorded. The hooks capture this fixture, so a window must not outlive it; the tests
// keep theirs as local variables.
class TSWUpdate : public TUpdateFixture
{
protected:
    // ToolFolder and the two hooks are set before show, so that whatever runs when the window
    // appears already uses them. The test key reaches the engine only after Settle, so a search
    // that needs a script signed with Key has to be started afterwards, as the tests do by
    // clicking.
    std::unique_ptr<TTSWUpdate> MakeWindow(const QStringList &Args)
    {
        auto w = std::make_unique<TTSWUpdate>(Args);
        w->ToolFolder = Programm;
        w->StartProgram = [this](const QString &P, const QStringList &A) {
            Started << (QStringList{P} + A);
            return true;
        };
        w->OpenDocument = [this](const QString &F) {
            Opened << F;
            return true;
        };
        w->show();
        Settle();
        w->Engine()->PublicKey = Key.PublicKey();
        w->Engine()->OwnExe = Programm + "update";
        return w;
    }
    // The order is that of the command line, and tests change single arguments by position: index
    // 6 is the application data folder, index 7 the user data folder.
    QStringList Args(const QString &Mode) const
    {
        return {"Ombrix® 2009", Programm + "Ombrix2009", Mode, "none", "THauptform", Server.Host(), Anwendungsdaten,
                Benutzerdaten};
    }
    TTestHttpServer Server;
    TStdMeldungRecorder Meldungen;
    QList<QStringList> Started;
    QStringList Opened;
};

TEST_F(TSWUpdate, MissingDataFoldersEndTheWindowWithANotice)
{
    QStringList args = Args("manuell");
    args[6].clear();
    auto w = MakeWindow(args);
    // Stops the test here when there is no message, because Last below needs one.
    ASSERT_GE(Meldungen.Count(), 1);
    EXPECT_EQ(Meldungen.Last().Meldung, "Ungültiger Aufruf der Anwendung. Es fehlen Parameterangaben.");
    EXPECT_FALSE(w->isVisible());
}

// Name, program and class name are all blank, so the window has to fill them from the program
// found in ToolFolder. The second half repeats the call with that program removed.
TEST_F(TSWUpdate, BlankNameAndProgramFindTheKnownApplication)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    auto w = MakeWindow({"", "", "manuell", "", "", Server.Host(), Anwendungsdaten, Benutzerdaten});
    EXPECT_EQ(w->DisplayName(), "Ombrix 2009");
    EXPECT_EQ(w->ApplicationExe(), Programm + "Ombrix2009");
    EXPECT_EQ(w->ClassName(), MainProgramClassName()); // the spelling the main window announces
    EXPECT_TRUE(w->Titel->text().endsWith("Ombrix 2009"));
    EXPECT_TRUE(w->BtSearchUpdate->isVisible());
    EXPECT_TRUE(w->MLog->toPlainText().contains("abzurufen drücken Sie jetzt bitte auf [Update suchen]."));

    // Both spellings are removed, so that neither is left in the folder to be found.
    QDir(Programm).remove("Ombrix2009");
    QDir(Programm).remove("ombrix2009");
    auto none = MakeWindow({"", "", "manuell", "", "", Server.Host(), Anwendungsdaten, Benutzerdaten});
    EXPECT_TRUE(none->Titel->text().endsWith("unbekannter Anwendung"));
    // Keeps the event loop running long enough for the window to give its notice and set the exit
    // code by itself; no button is pressed here.
    QTest::qWait(700);
    EXPECT_EQ(Meldungen.Last().Meldung, "Es gibt keine weiteren Versionsinformationen zu prüfen.");
    EXPECT_EQ(none->ExitCode(), 2);
}

// Walks through one whole session, each step building on the one before: the search fills the
// list, the run replaces the file, the rollback needs the copy kept by the run, and closing
// restarts the application.
TEST_F(TSWUpdate, SearchRunRestartAndRollback)
{
    WriteFile(Programm + "Ombrix2009", QByteArray("\x7f") + "OBFV:8.9.0.12" + QByteArray(1, 0));
    WriteFile(Programm + "eins.dat", "alte eins");
    Server.Files["/s/eins.dat"] = "neue eins";
    Server.Files["/s/liesmich.txt"] = "Neu in dieser Version";
    // Each sha256 line belongs to the element right after it. The fifth value is the size in
    // bytes, 9 for "neue eins" and 21 for the info text, and the seventh marks an element as news,
    // exclusive or info.
    const QString script = Key.SignScript("// {\n"
                                          "Neuigkeiten=http://;/n.htm;1.0.0.0;;0;%program%\\hilfe\\n.htm;news;\n"
                                          "// sha256: " + Sha256Hex("neue eins") + "\n"
                                          "Eins=http://;/s/eins.dat;9.0.0.0;01.01.2000;9;%program%\\eins.dat;exclusive;\n"
                                          "// sha256: " + Sha256Hex("Neu in dieser Version") + "\n"
                                          "Liesmich=http://;/s/liesmich.txt;9.0.0.0;;21;%program%\\hilfe\\liesmich.txt;info;\n"
                                          "// }\n");
    Server.Files["/support/ombrix2009.ver?ver=89012&prd=none"] = script.toUtf8();
    auto w = MakeWindow(Args("manuell"));
    bool running = true;
    // Answers true once and false from then on: the first check brings up the request to close the
    // application, and the next one lets the run go on.
    w->IsApplicationRunning = [&running](const QString &Class) {
        EXPECT_EQ(Class, "THauptform");
        const bool was = running;
        running = false; // the user closes it when asked
        return was;
    };
    // The checks follow without any waiting, so the click must not return before the search has
    // finished.
    QTest::mouseClick(w->BtSearchUpdate, Qt::LeftButton);
    ASSERT_TRUE(w->BtStart->isVisible()) << w->MLog->toPlainText().toStdString();
    QList<QByteArray> paths;
    for (const auto &r : Server.Requests)
        paths << r.Path;
    EXPECT_TRUE(paths.contains("/support/ombrix2009.ver?ver=89012&prd=none"));
    // The element after the news line is listed and checked.
    ASSERT_EQ(w->LV->topLevelItemCount(), 1);
    // The script has three elements but the list shows one: the news and the info element stay out
    // of it, and the statistics below count only "Eins" as well.
    EXPECT_EQ(w->LV->topLevelItem(0)->text(0), "Eins");
    EXPECT_EQ(w->LV->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(w->LV->topLevelItem(0)->text(5), "aktualisieren");
    EXPECT_TRUE(w->Statistik1->text().startsWith("1 Elemente gesamt, davon 0 aktuell, 1 zu aktualisieren"));
    w->grab().save(TestPicturePath(QStringLiteral("update_gefunden.png")));

    // Drops the messages of the search, so that Records[0] to Records[2] below are those of the
    // run.
    Meldungen.Clear();
    QTest::mouseClick(w->BtStart, Qt::LeftButton);
    EXPECT_EQ(ReadFile(Programm + "eins.dat"), "neue eins");
    // The script names a target below %program%, yet the info text is expected below the
    // application data folder.
    EXPECT_EQ(ReadFile(Anwendungsdaten + "hilfe/liesmich.txt"), "Neu in dieser Version");
    ASSERT_GE(Meldungen.Count(), 3);
    EXPECT_EQ(Meldungen.Records[0].Meldung, "Beenden Sie die Anwendung Ombrix® 2009 und drücken Sie dann auf [Ja] um fortzufahren.");
    EXPECT_EQ(Meldungen.Records[1].Meldung, "Die Aktualisierung wurde durchgeführt.");
    EXPECT_EQ(Meldungen.Records[2].Meldung, "Möchten Sie jetzt Liesmich lesen?");
    EXPECT_EQ(Opened.last(), Anwendungsdaten + "hilfe/liesmich.txt");
    EXPECT_TRUE(w->Rollback->isVisible());
    EXPECT_TRUE(w->Restart->isVisible());
    EXPECT_EQ(w->Restart->text(), "Anwendung \"Ombrix® 2009\" nach der Aktualisierung wieder starten");
    EXPECT_EQ(w->LV->topLevelItem(0)->text(5), "durchgeführt");
    w->grab().save(TestPicturePath(QStringLiteral("update_durchgefuehrt.png")));

    QTest::mouseClick(w->Rollback, Qt::LeftButton);
    EXPECT_EQ(ReadFile(Programm + "eins.dat"), "alte eins");
    EXPECT_EQ(Meldungen.Last().Meldung, "Die Softwareaktualisierung wurde rückgängig gemacht.");

    // Closing restarts the application from its real path (letter case kept).
    QTest::mouseClick(w->BtCancel, Qt::LeftButton);
    // Exactly one start is expected in the whole session, so neither the run nor the rollback may
    // start the application; only closing does. It is started without arguments.
    ASSERT_EQ(Started.size(), 1);
    EXPECT_EQ(Started[0], QStringList{Programm + "Ombrix2009"});
}

TEST_F(TSWUpdate, UnsignedScriptOffersARetry)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    // The script is served as plain text without SignScript, so it has to be refused. The version
    // in the address is blank because the program file holds no version text.
    Server.Files["/support/ombrix2009.ver?ver=&prd=none"] = "// {\nA=http://;/a;9.0.0.0;;0;%program%\\a;;\n// }\n";
    auto w = MakeWindow(Args("manuell"));
    QTest::mouseClick(w->BtSearchUpdate, Qt::LeftButton);
    EXPECT_FALSE(w->BtStart->isVisible());
    EXPECT_TRUE(w->BtRetry->isVisible());
    EXPECT_TRUE(w->MLog->toPlainText().contains("Die Versionsinformationen konnten nicht vollständig abgerufen werden."));
    // Nothing from the refused script may reach the program folder.
    EXPECT_FALSE(QFileInfo::exists(Programm + "a"));
}

// The word "manuell" stands in the place of the display name here and outweighs the mode "auto" in
// the third argument.
TEST_F(TSWUpdate, DisplayNameManuellWaitsForAScriptOpenedByHand)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    auto w = MakeWindow({"manuell", Programm + "Ombrix2009", "auto", "none", "THauptform", Server.Host(),
                         Anwendungsdaten, Benutzerdaten});
    const QString log = w->MLog->toPlainText();
    EXPECT_TRUE(log.contains("Um die Versionsinformationen abzurufen drücken Sie jetzt bitte [Strg+O]")) << log.toStdString();
    EXPECT_TRUE(log.contains("dann auf [Update suchen]."));
    EXPECT_TRUE(w->BtSearchUpdate->isVisible());
    EXPECT_TRUE(w->BtSearchUpdate->isEnabled());
    ASSERT_NE(w->findChild<QAction *>("Oeffnen1"), nullptr);
    EXPECT_TRUE(w->findChild<QAction *>("Oeffnen1")->isEnabled());
    // Nothing is fetched by itself, although the mode says "auto".
    QTest::qWait(50);
    EXPECT_TRUE(Server.Requests.isEmpty());
    // Without a script opened by hand the engine has no application to ask for.
    EXPECT_TRUE(w->Engine()->ApplikationName.isEmpty());
}

TEST(UpdateElementList, CellsCompareByTheirColumnsRules)
{
    struct Case
    {
        int Column;
        const char *A, *B;
        int Sign;
    };
    const Case cases[] = {
        {0, "eins", "Zwei", -1},             // captions without regard to case
        {0, "Hilfe", "hilfe", 0},
        {1, "02.01.2021", "01.02.2020", 1},  // dates, not their texts
        {1, "31.12.1999", "01.01.2000", -1},
        {3, "9 KB", "10 KB", -1},            // sizes padded, so 9 comes before 10
        {3, "1200 KB", "120 KB", 1},
        {2, "9.0.0.0", "10.0.0.0", 1},       // other columns as text
        {5, "aktualisieren", "ist aktuell", -1},
    };
    for (const Case &c : cases) {
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before the
        // comparison.
        const int r = TTSWUpdate::CompareCells(c.Column, QString::fromUtf8(c.A), QString::fromUtf8(c.B));
        EXPECT_EQ((r > 0) - (r < 0), c.Sign) << c.Column << " " << c.A << " " << c.B;
    }
}

TEST_F(TSWUpdate, HeaderClicksSortAndTurnTheEarlierColumnsDirection)
{
    WriteFile(Programm + "Ombrix2009", "programm");
    // All three elements carry the same hash and their files are not on the server, because this
    // test only lists them and never starts the run. The sizes 10240, 9216 and 102400 are shown as
    // 10, 9 and 100 KB.
    const QString script = Key.SignScript("// {\n"
                                          "// sha256: " + Sha256Hex("a") + "\n"
                                          "Beta=http://;/s/b.dat;9.0.0.0;03.01.2000;10240;%program%\\b.dat;;\n"
                                          "// sha256: " + Sha256Hex("a") + "\n"
                                          "alpha=http://;/s/a.dat;9.0.0.0;01.02.1999;9216;%program%\\a.dat;;\n"
                                          "// sha256: " + Sha256Hex("a") + "\n"
                                          "Gamma=http://;/s/c.dat;9.0.0.0;15.06.2001;102400;%program%\\c.dat;;\n"
                                          "// }\n");
    Server.Files["/support/ombrix2009.ver?ver=&prd=none"] = script.toUtf8();
    auto w = MakeWindow(Args("manuell"));
    QTest::mouseClick(w->BtSearchUpdate, Qt::LeftButton);
    ASSERT_EQ(w->LV->topLevelItemCount(), 3) << w->MLog->toPlainText().toStdString();
    const auto order = [&w] {
        QStringList names;
        for (int i = 0; i < w->LV->topLevelItemCount(); ++i)
            names << w->LV->topLevelItem(i)->text(0);
        return names.join(',');
    };
    EXPECT_EQ(order(), "Beta,alpha,Gamma"); // as the script lists them
    // Sends a real mouse click to the header's viewport, 5 pixels inside the left edge of the
    // section and at half its height, so that the header's own signal path is tested too.
    const auto click = [&w](int Column) {
        QHeaderView *h = w->LV->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(Column) + 5, h->height() / 2));
    };
    // Column 0 is the sort column from the start, with direction 1. The click sorts ascending and
    // then turns the kept direction to -1, which the second click uses.
    click(0);
    EXPECT_EQ(order(), "alpha,Beta,Gamma");
    click(0);
    EXPECT_EQ(order(), "Gamma,Beta,alpha");
    // Column 3 still has its first direction and sorts ascending; as text, "100 KB" would come
    // before "9 KB".
    click(3); // sizes: 9, 10 and 100 KB
    EXPECT_EQ(order(), "alpha,Beta,Gamma");
    click(1); // dates, ascending; the size column's direction turned round
    EXPECT_EQ(order(), "alpha,Beta,Gamma");
    // The click on column 1 turned the direction kept for column 3, so the sizes now run downwards
    // although another column was sorted in between.
    click(3);
    EXPECT_EQ(order(), "Gamma,Beta,alpha");
    EXPECT_EQ(w->SortColumn(), 3);
}

// The staged copy is found although it is spelled in capitals, and an older "update.old" gives way
// to the copy just replaced. The second call passes no Start function at all, which works only
// because nothing is staged and Start is not called.
TEST(UpdateSelfReplacement, StagedCopyIsSwappedInAndStartedWithEveryArgument)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("update");
    WriteFile(exe, "alt");
    WriteFile(dir.filePath("UPDATE.EX_"), "neu");
    WriteFile(dir.filePath("update.old"), "ganz alt");
    QList<QStringList> started;
    const QStringList args = {"Ombrix® 2009", "", "auto", "none", "THauptform", "host", "/a", "/b"};
    EXPECT_TRUE(ReplaceSelf(exe, args, [&started](const QString &P, const QStringList &A) {
        started << (QStringList{P} + A);
        return true;
    }));
    EXPECT_EQ(ReadFile(exe), "neu");
    EXPECT_EQ(ReadFile(dir.filePath("update.old")), "alt");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("UPDATE.EX_")));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], QStringList{exe} + args); // the empty second argument keeps its place
    // Nothing staged: nothing happens.
    EXPECT_FALSE(ReplaceSelf(exe, args, nullptr));
    EXPECT_TRUE(IsOpenableInfoFile("/x/liesmich.TXT"));
    EXPECT_TRUE(IsOpenableInfoFile("/x/a.htm"));
    EXPECT_TRUE(IsOpenableInfoFile("/x/a.pdf"));
    EXPECT_FALSE(IsOpenableInfoFile("/x/setup.sh"));
    // Only the last extension counts, so ".html" in the middle of the name does not help.
    EXPECT_FALSE(IsOpenableInfoFile("/x/a.html.exe"));
}

// The tool keeps its name while it swaps in its staged copy: the name is never moved away or
// deleted (the folder's own record of changes shows it), so a crash at any point leaves a whole
// tool under it; the previous one is kept beside it.
TEST(UpdateSelfReplacement, ToolNeverLeavesItsName)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("update");
    WriteFile(exe, "alt");
    WriteFile(dir.filePath("update.ex_"), "neu");
    // Non-blocking, so that the read loop below ends when no events are left instead of waiting
    // for more.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // The watch has to be in place before ReplaceSelf runs. A rename onto an existing name reports
    // the source as moved away, not the target, so "update.ex_" may turn up in the list but
    // "update" must not.
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_MOVED_FROM | IN_DELETE), 0);
    EXPECT_TRUE(ReplaceSelf(exe, {}, [](const QString &, const QStringList &) { return true; }));
    QStringList gone;
    // The buffer is read as inotify_event records, so it needs their alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
        // One read can return several records of different length, each a fixed head followed by
        // len bytes of name, so the step to the next record has to add both.
        for (const char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            // A record without a name concerns the watched folder itself.
            if (event->len > 0)
                gone << QString::fromUtf8(event->name);
            p += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_FALSE(gone.contains("update")) << gone.join(',').toStdString();
    EXPECT_EQ(ReadFile(exe), "neu");
    EXPECT_EQ(ReadFile(dir.filePath("update.old")), "alt");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("update.ex_")));
}
