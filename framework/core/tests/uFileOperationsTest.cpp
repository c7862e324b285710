/*
 * Runs backup, restore, copy, search, delete and program start on real files in a temporary
 * folder, and checks the result codes as closely as the files. The FileOps fixture stops the
 * backup clock, so that the name of a dated folder is known in advance. Clock, URL opener, log
 * channel and progress hooks are shared by the whole process, so a test that sets one puts it back
 * for the next. Case tables run from top to bottom, and a row may need what an earlier row
 * created.
 */
#include "uEventClasses.h"
#include "uFileOperations.h"
#include "uSysTools.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Creates the missing parent folders too, so tests can name deep paths directly. A valid Time
// becomes the modification time, which the age and date tests depend on.
void WriteFile(const QString &Path, const QByteArray &Data, const QDateTime &Time = QDateTime())
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly)) << Path.toStdString();
    F.write(Data);
    F.flush();  // before the time is set, or the write at closing would renew it
    if (Time.isValid())
        F.setFileTime(Time, QFileDevice::FileModificationTime);
}

// The marker tells a missing file from an empty one, which the saveToFile test needs.
QByteArray ReadFile(const QString &Path)
{
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly))
        return "<missing>";
    return F.readAll();
}

// GoogleTest builds a new object for each test, so each one gets its own empty folder, removed
// again with m_dir. Root ends in "/", and names are appended to it directly.
class FileOps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing is written
        // relative to an unusable folder.
        ASSERT_TRUE(m_dir.isValid());
        Root = m_dir.path() + QLatin1Char('/');
        // This time gives the folder name "20240517080910.bck" that the backup tests look for.
        TDatensicherung::SetClock(QDateTime(QDate(2024, 5, 17), QTime(8, 9, 10)));
    }
    // An invalid time takes the fixed one away, so that it does not reach tests outside this
    // fixture.
    void TearDown() override { TDatensicherung::SetClock(QDateTime()); }

    QTemporaryDir m_dir;
    QString Root;
};

// Takes a copy, so the caller's list keeps its order. Capitals sort before small letters here:
// "B.LOG" comes before "a.log".
QStringList Sorted(QStringList L)
{
    L.sort();
    return L;
}

} // namespace

// The result is -1 when nothing can be done, otherwise a sum of flags: 1 for the default target, 2
// for a newly created folder and 4 when a file failed.
TEST_F(FileOps, BackupResultCodes)
{
    WriteFile(Root + "daten/Projekt.ob5", "P1");
    WriteFile(Root + "daten/Regen.rn7", "R1");
    WriteFile(Root + "daten/Vorlagen/Blatt.dat", "B1");

    struct Case
    {
        const char *name;
        QString source, target, list;
        int result;
    };
    const QString Stamp = "20240517080910.bck";
    // The order counts: the third row gives 0 because the second has already made the folder and
    // the clock stands still. In the fourth row the new folder adds 2 and the missing fehlt.dat
    // adds 4, which makes 6.
    const Case cases[] = {
        {"blank source", "  ", Root + "sich", "*.*", -1},
        {"new dated folder", Root + "daten", Root + "sich", "Projekt.ob5;Vorlagen", 2},
        {"folder exists now", Root + "daten", Root + "sich", "Regen.rn7", 0},
        {"one of two fails", Root + "daten", Root + "sich2", "Projekt.ob5;fehlt.dat", 2 | 4},
        {"default root", Root + "daten", "", "*.*", 1 | 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Datensicherung()->Backup("Ombrix", c.source, c.target, c.list), c.result) << c.name;

    // The second and third row share one dated folder, so their files lie side by side.
    const QString B = Root + "sich/" + Stamp + "/";
    EXPECT_EQ(ReadFile(B + "Projekt.ob5"), "P1");
    EXPECT_EQ(ReadFile(B + "Regen.rn7"), "R1");
    EXPECT_EQ(ReadFile(B + "Vorlagen/Blatt.dat"), "B1");
    // A missing file in the list does not stop the others from being copied.
    EXPECT_EQ(ReadFile(Root + "sich2/" + Stamp + "/Projekt.ob5"), "P1");
}

// An empty target puts the backup below the home folder. The result 3 is 1 for the default target
// plus 2 for the new folder.
TEST_F(FileOps, BackupIntoTheDataFolderByDefault)
{
    WriteFile(Root + "daten/a.txt", "A");
    // Another time than the fixture's, so this folder can't be the one the test above made in the
    // default place.
    TDatensicherung::SetClock(QDateTime(QDate(2024, 5, 18), QTime(1, 2, 3)));
    ASSERT_EQ(Datensicherung()->Backup("Ombrix", Root + "daten", "", "a.txt"), 3);
    QStringList Found;
    // Searches the whole home folder and expects a single hit, so the test needs a home folder
    // without another a.txt.
    ASSERT_TRUE(TFileOperations::FindFiles(QDir::homePath(), "a.txt", &Found, {}, true));
    ASSERT_EQ(Found.size(), 1);
    EXPECT_TRUE(Found.at(0).endsWith("/Backup/20240518010203.bck/a.txt")) << Found.at(0).toStdString();
}

// Uses the codes of Backup: -1 for nothing done, 2 for a target that was created, 4 for a file
// that failed.
TEST_F(FileOps, RestoreResultCodesAndFailedCopy)
{
    const QString B = Root + "sich/20240517080910.bck/";
    WriteFile(B + "Projekt.ob5", "neu");
    WriteFile(B + "Regen.rn7", "regen");
    WriteFile(Root + "ziel/Projekt.ob5", "alt");
    // A folder where a file of the backup belongs makes that copy fail.
    QDir().mkpath(Root + "blockiert/Regen.rn7");

    struct Case
    {
        const char *name;
        QString target, backup, list;
        int result;
    };
    // Just the last level of the target is created: "neu" gives 2, but "gibtsnicht/neu" gives -1
    // because its parent is missing. A file missing in the backup and a copy that fails both give
    // 4.
    const Case cases[] = {
        {"blank backup folder", Root + "ziel", " ", "*.*", -1},
        {"blank target folder", "", B, "*.*", -1},
        {"existing target", Root + "ziel", B, "Projekt.ob5", 0},
        {"missing target is created", Root + "neu", B, "*.*", 2},
        {"missing parent", Root + "gibtsnicht/neu", B, "*.*", -1},
        {"missing file in the backup", Root + "ziel", B, "Projekt.ob5;fehlt.dat", 4},
        {"copy fails", Root + "blockiert", B, "Projekt.ob5;Regen.rn7", 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Datensicherung()->Restore("Ombrix", c.target, c.backup, c.list), c.result) << c.name;
    EXPECT_EQ(ReadFile(Root + "ziel/Projekt.ob5"), "neu");
    EXPECT_EQ(ReadFile(Root + "neu/Regen.rn7"), "regen");
    // The refused restore must not leave the missing parent behind.
    EXPECT_FALSE(QFileInfo::exists(Root + "gibtsnicht"));
    EXPECT_EQ(ReadFile(Root + "blockiert/Projekt.ob5"), "neu");  // the other names go on
}

// A copy returns 0 or an error code. It replaces an existing target and creates a missing target
// folder, such as "y" below.
TEST_F(FileOps, CopyReplacesWholeAndReportsFailures)
{
    WriteFile(Root + "q/a.txt", "neu");
    WriteFile(Root + "z/a.txt", "alt");
    EXPECT_EQ(TFileOperations::CopyFiles(Root + "q/a.txt", Root + "z/a.txt"), 0);
    EXPECT_EQ(ReadFile(Root + "z/a.txt"), "neu");
    // Target taken as complete: a new name.
    EXPECT_EQ(TFileOperations::CopyFiles(Root + "q/a.txt", Root + "z/b.txt", "", nullptr, 0, false, true), 0);
    EXPECT_EQ(ReadFile(Root + "z/b.txt"), "neu");
    // Any case of the source name is found.
    EXPECT_EQ(TFileOperations::CopyFiles(Root + "Q/A.TXT", Root + "y/"), 0);
    // The new file takes the spelling found on disk, "a.txt", not the "A.TXT" of the call.
    EXPECT_EQ(ReadFile(Root + "y/a.txt"), "neu");
    // The two codes tell a missing file in an existing folder from a missing folder.
    EXPECT_EQ(TFileOperations::CopyFiles(Root + "q/fehlt.txt", Root + "z/"), feFileNotFound);
    EXPECT_EQ(TFileOperations::CopyFiles(Root + "fehlt/a.txt", Root + "z/"), fePathNotFound);
    // No temporary files stay behind.
    EXPECT_EQ(Sorted(QDir(Root + "z").entryList(QDir::Files | QDir::Hidden)), QStringList({"a.txt", "b.txt"}));
}

// This function returns 3 for a missing folder on either side. It does not create the target, as
// CopyFiles does.
TEST_F(FileOps, ShellCopyFiles)
{
    WriteFile(Root + "quelle/System/a.dat", "A");
    WriteFile(Root + "quelle/System/b.dat", "B");
    QDir().mkpath(Root + "ziel/System");
    // The target lies inside the source folder. The call returns 0, and the folder still holds
    // just its two files.
    EXPECT_EQ(ShellCopyFiles(Root + "quelle/System/*.*", Root + "quelle/System/x"), 0);
    EXPECT_EQ(QDir(Root + "quelle/System").entryList(QDir::Files).size(), 2);
    EXPECT_EQ(ShellCopyFiles(Root + "quelle/System/*.*", Root + "fehlt/System/"), 3);
    EXPECT_EQ(ShellCopyFiles(Root + "fehlt/*.*", Root + "ziel/System/"), 3);
    EXPECT_EQ(ShellCopyFiles(Root + "quelle/System/*.*", Root + "ziel/System/"), 0);
    EXPECT_EQ(ReadFile(Root + "ziel/System/b.dat"), "B");
}

// Covers masks, attributes, folders, date limits and the callback, all on the same five files.
TEST_F(FileOps, FindFiles)
{
    const QDateTime Old = QDateTime::currentDateTime().addDays(-10);
    WriteFile(Root + "f/a.log", "a", Old);
    WriteFile(Root + "f/B.LOG", "b");
    WriteFile(Root + "f/c.txt", "c");
    WriteFile(Root + "f/.versteckt.log", "h");
    WriteFile(Root + "f/sub/d.log", "d");
    const QString F = Root + "f/";

    struct Case
    {
        const char *name;
        QString masks;
        quint32 attr;
        bool recursive, mark;
        QStringList expected;
    };
    // Hidden files and folders appear when their attribute is asked for: faArchive alone leaves
    // out ".versteckt.log" and "sub". "*.*" also matches "sub", which has no dot. Folders get
    // brackets when they are listed together with files; alone they stay plain.
    const Case cases[] = {
        {"all kinds list everything", "*.*", faAnyFile, false, false,
         {F + ".versteckt.log", F + "B.LOG", F + "a.log", F + "c.txt", F + "sub"}},
        {"plain files count as archive", "*.log", faArchive, false, false, {F + "B.LOG", F + "a.log"}},
        {"two masks", "*.txt;a.*", faArchive, false, false, {F + "a.log", F + "c.txt"}},
        {"folders marked", "*", faDirectory | faArchive, false, true,
         {"[" + F + "sub]", F + "B.LOG", F + "a.log", F + "c.txt"}},
        {"folders alone unmarked", "*", faDirectory, false, true, {F + "sub"}},
        {"recursive", "*.log", faArchive, true, false, {F + "B.LOG", F + "a.log", F + "sub/d.log"}},
    };
    for (const auto &c : cases) {
        QStringList L;
        EXPECT_TRUE(TFileOperations::FindFiles(F, c.masks, &L, {}, c.recursive, 0, c.attr, {}, {}, c.mark));
        EXPECT_EQ(Sorted(L), Sorted(c.expected)) << c.name;
    }
    // Date window: strictly after DateFrom.
    QStringList L;
    // The last argument is the lower limit and the one before it the upper. With a limit nine days
    // ago, B.LOG, written just now, passes here, and a.log, ten days old, passes the next search.
    TFileOperations::FindFiles(F, "*.log", &L, {}, false, 0, faArchive, {}, Old.addDays(1));
    EXPECT_EQ(L, QStringList({F + "B.LOG"}));
    L.clear();
    TFileOperations::FindFiles(F, "*.log", &L, {}, false, 0, faArchive, Old.addDays(1), {});
    EXPECT_EQ(L, QStringList({F + "a.log"}));
    // The callback skips and ends.
    L.clear();
    int Asked = 0;
    // Action 1 leaves the current file out and goes on. Action 2 ends the search and drops the
    // current file as well, so c.txt is not listed. The 77 given to FindFiles reaches the callback
    // unchanged as V.
    TFileOperations::FindFiles(F, "*.*", &L,
                               [&](const QString &, const TSearchRec &Rec, int &Action, qint64 V, int) {
                                   ++Asked;
                                   EXPECT_EQ(V, 77);
                                   if (Rec.Name == "a.log")
                                       Action = 1;
                                   if (Rec.Name == "c.txt")
                                       Action = 2;
                               },
                               false, 77, faArchive);
    EXPECT_EQ(L, QStringList({F + "B.LOG"}));
    EXPECT_EQ(Asked, 3);  // B.LOG, a.log, c.txt (name order); the hidden file is not visible
    // With a null list and no callback there is nowhere to put the result, and the call returns
    // false.
    EXPECT_FALSE(TFileOperations::FindFiles(F, "*.*", nullptr));
}

// The limit works by whole days: files from days before the cut-off day go, and those of that day
// stay whatever their time.
TEST_F(FileOps, DeleteOldFilesKeepsReadOnlyAndTheCutOffDay)
{
    const QDateTime Now = QDateTime::currentDateTime();
    const QDateTime Before = Now.addDays(-30);
    const QDate CutDay = Before.date();
    WriteFile(Root + "log/alt.log", "x", Now.addDays(-40));
    WriteFile(Root + "log/gestern_vor_schnitt.log", "x", QDateTime(CutDay.addDays(-1), QTime(23, 59)));
    // 00:30 is mostly earlier than the time of day in Before, so a comparison of full times would
    // delete this file.
    WriteFile(Root + "log/schnitttag.log", "x", QDateTime(CutDay, QTime(0, 30)));
    WriteFile(Root + "log/neu.log", "x", Now);
    WriteFile(Root + "log/alt.txt", "x", Now.addDays(-40));
    WriteFile(Root + "log/schreibgeschuetzt.log", "x", Now.addDays(-40));
    // Old enough to be deleted and matching the mask, so its read-only state is what keeps it.
    QFile::setPermissions(Root + "log/schreibgeschuetzt.log", QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(TFileOperations::FileIsReadOnly(Root + "log/schreibgeschuetzt.log"));

    EXPECT_TRUE(TFileOperations::DeleteOldFiles(Root + "log", "*.log", Before));
    EXPECT_EQ(Sorted(QDir(Root + "log").entryList(QDir::Files)),
              QStringList({"alt.txt", "neu.log", "schnitttag.log", "schreibgeschuetzt.log"}));
    // Gives write permission back, so that the temporary folder can be removed where read-only
    // files can't be deleted.
    QFile::setPermissions(Root + "log/schreibgeschuetzt.log", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(FileOps, DeleteAndMove)
{
    WriteFile(Root + "d/a.txt", "a");
    WriteFile(Root + "d/s/b.txt", "b");
    EXPECT_TRUE(TFileOperations::DeleteFileOrFolder(Root + "d/a.txt"));
    EXPECT_FALSE(QFileInfo::exists(Root + "d/a.txt"));
    // Called on a folder, it removes the content, here the subfolder "s" with b.txt.
    EXPECT_TRUE(TFileOperations::DeleteFileOrFolder(Root + "d"));
    EXPECT_TRUE(QFileInfo(Root + "d").isDir());  // the folder itself stays
    EXPECT_TRUE(QDir(Root + "d").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_FALSE(TFileOperations::DeleteFileOrFolder(Root + "gibtsnicht"));

    WriteFile(Root + "m/a.txt", "a");
    EXPECT_EQ(TFileOperations::MoveFiles(Root + "m/a.txt", Root + "n/a.txt"), 0);
    EXPECT_EQ(ReadFile(Root + "n/a.txt"), "a");
    EXPECT_FALSE(QFileInfo::exists(Root + "m/a.txt"));
    // The file was moved away by the first call, so moving it again must report an error.
    EXPECT_NE(TFileOperations::MoveFiles(Root + "m/a.txt", Root + "n/"), 0);
    EXPECT_NE(TFileOperations::DeleteFilesShell(Root + "m/a.txt", false), 0);
}

TEST_F(FileOps, SaveToFileAndSplitFileName)
{
    // Both kinds of line break become "\r\n" without doubling the "\r" already there. The last
    // line gets a break too, and the text is written in UTF-8.
    EXPECT_TRUE(TFileOperations::saveToFile(Root + "t.txt", "Zeile 1\nZeile 2\r\nÄ"));
    EXPECT_EQ(ReadFile(Root + "t.txt"), QString("Zeile 1\r\nZeile 2\r\nÄ\r\n").toUtf8());
    // An empty text gives an empty file, not a single line break, and replaces the old content.
    EXPECT_TRUE(TFileOperations::saveToFile(Root + "t.txt", ""));
    EXPECT_EQ(ReadFile(Root + "t.txt"), "");
    // Unlike CopyFiles, saving does not create a missing folder.
    EXPECT_FALSE(TFileOperations::saveToFile(Root + "fehlt/t.txt", "x"));

    QString P, B, E;
    // The last dot starts the extension. The path keeps its final "/" and the extension its dot,
    // so the three parts joined give the name again.
    EXPECT_EQ(TFileOperations::SplitFileName("/a/b/Projekt.alt.ob5", P, B, E), 1);
    EXPECT_EQ(P, "/a/b/");
    EXPECT_EQ(B, "Projekt.alt");
    EXPECT_EQ(E, ".ob5");
    // Backslashes come back as "/". E still holds ".ob5" from the call above and must be emptied
    // for a name without a dot.
    TFileOperations::SplitFileName("C:\\x\\Name", P, B, E);
    EXPECT_EQ(P, "C:/x/");
    EXPECT_EQ(B, "Name");
    EXPECT_EQ(E, "");
}

// "*.*" matches a name without a dot, an empty mask matches nothing, and a mask must cover the
// whole name, so "*.log" refuses "a.log.bak". Characters such as "+" and "(" stand for themselves.
TEST(FileMasks, WindowsStyle)
{
    struct Case
    {
        const char *name, *mask;
        bool match;
    };
    const Case cases[] = {
        {"abc", "*.*", true},        {"a.LOG", "*.log", true},    {"a.log.bak", "*.log", false},
        {"Regen.RN7", "regen.rn?", true}, {"x", "", false},        {"a+b(1).txt", "a+b(1).*", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TFileOperations::MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

// Results follow ShellExecute: above 32 means started, 2 is a missing file and 3 a missing folder.
TEST_F(FileOps, RunShellExecuteStartsWithAnArgumentList)
{
    QList<QUrl> Opened;
    // Records the addresses instead of opening a browser or viewer during the test.
    SetUrlOpener([&](const QUrl &U) {
        Opened << U;
        return true;
    });
    EXPECT_EQ(TTools::RunShellExecute(nullptr, "open", Root + "fehlt.pdf", "", "", SW_SHOWNORMAL), 2);
    EXPECT_EQ(TTools::RunShellExecute(nullptr, "open", Root + "kein/ordner.pdf", "", ""), 3);
    EXPECT_GT(TTools::RunShellExecute(nullptr, "open", "https://example.invalid/update", "", ""), 32);
    WriteFile(Root + "Bericht mit Leerzeichen.pdf", "%PDF");
    // Quotes around the file name are taken off before the file is looked up.
    EXPECT_GT(TTools::RunShellExecute(nullptr, "open", "\"" + Root + "Bericht mit Leerzeichen.pdf\"", "", ""), 32);
    // Four calls were made, but the two for missing files must fail before they reach the opener.
    ASSERT_EQ(Opened.size(), 2);
    EXPECT_EQ(Opened.at(0).toString(), "https://example.invalid/update");
    EXPECT_EQ(Opened.at(1).toLocalFile(), Root + "Bericht mit Leerzeichen.pdf");

    // A program gets its parameters as separate arguments; no shell reads them.
    const QString Script = Root + "prog.sh";
    // The script writes each argument on its own line, which shows where one ends and the next
    // begins. It writes to $PWD, so args.txt also proves that the start folder was passed on.
    WriteFile(Script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$PWD/args.txt\"\n");
    QFile::setPermissions(Script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Quotes group words into one argument. A shell would run "touch pwned" and replace "$(id)";
    // here both must arrive as plain text.
    EXPECT_GT(TTools::RunShellExecute(nullptr, "open", Script, "\"a b\" \";touch pwned\" $(id)", Root), 32);
    // The program runs on its own, so the test waits for its file, at most 200 times 20 ms, or
    // about 4 seconds.
    for (int i = 0; i < 200 && !QFileInfo::exists(Root + "args.txt"); ++i)
        Delay(20, false);
    // The file exists as soon as the script opens it, before the arguments are in it. The extra
    // wait lets the script finish.
    Delay(50, false);
    EXPECT_EQ(ReadFile(Root + "args.txt"), "a b\n;touch pwned\n$(id)\n");
    EXPECT_FALSE(QFileInfo::exists(Root + "pwned"));
    // The opener holds a reference to Opened, so it must be removed before that list goes out of
    // scope.
    SetUrlOpener({});
    EXPECT_EQ(TTools::ShellExecuteErrorText(2), "The specified file was not found.");
    EXPECT_EQ(TTools::ShellExecuteErrorText(99), "Unknown Error #99");
}

namespace {

// Records the events that reach the log file channel.
class TRecordingChannel : public TNotifyChannel
{
public:
    QList<TEventClass> Events;
    void Notify(TEventHandlerClass &, const TEventClass &Event, const QString &) override
    {
        Events << Event;
    }
};

} // namespace

// Makes two calls fail and reads the events from a channel put in place of the log file, in the
// order of the calls.
TEST_F(FileOps, FailuresAreLoggedWithTheirTexts)
{
    // The test keeps its own reference, so the events can still be read after the channel has been
    // taken out of the handler.
    auto Channel = std::make_shared<TRecordingChannel>();
    EventHandler()->SetLogChannel(ltLogFile, Channel);
    SetUrlOpener([](const QUrl &) { return true; });

    EXPECT_EQ(TTools::RunShellExecute(nullptr, "open", Root + "fehlt.pdf", "-x", Root), 2);
    EXPECT_EQ(TFileOperations::CopyFiles(Root + "fehlt.txt", Root + "z/"), 2);

    SetUrlOpener({});
    EventHandler()->SetLogChannel(ltLogFile, nullptr);
    ASSERT_GE(Channel->Events.size(), 2);
    const TEventClass &Shell = Channel->Events.at(0);
    EXPECT_EQ(Shell.Title, "ShellExecute(): The specified file was not found.");
    EXPECT_EQ(Shell.Level, LOG_ERR);
    // The "\\n" is a backslash and the letter n, not a line break, so the whole message stays on
    // one line.
    EXPECT_EQ(Shell.Message, "Operation: open \\nFilename: " + Root + "fehlt.pdf \\nParameters: -x \\nDirectory: "
                                 + Root + " \\n");
    const TEventClass &Copy = Channel->Events.at(1);
    EXPECT_EQ(Copy.Title, QString::fromUtf8("Das System kann die angegebene Datei nicht finden."));
    EXPECT_EQ(Copy.Message, "Dateien kopieren: [" + Root + "fehlt.txt] nach [" + Root + "z/]");
    EXPECT_EQ(Copy.Level, LOG_ERR);
}

namespace {

// Every file below Folder with its content, names relative to Folder (hidden files included).
QMap<QString, QByteArray> Tree(const QString &Folder)
{
    // A QMap is ordered by key, so two trees compare as equal whatever order the iterator
    // delivers.
    QMap<QString, QByteArray> tree;
    QDirIterator it(Folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders are entered with a marker, so an empty folder left behind makes the trees differ
        // too.
        tree.insert(QDir(Folder).relativeFilePath(path), it.fileInfo().isDir() ? QByteArray("<dir>") : ReadFile(path));
    }
    return tree;
}

// Installs the progress hooks while it lives and removes them in its destructor. The hooks hold
// its address, so it must not be copied or moved, and two probes must not exist at once.
struct TProgressProbe
{
    QString Title;
    // -1 means that no hook was called yet, which a reported 0 could not show. A negative
    // CancelAfter lets the copy run to its end.
    qint64 Total = -1, Last = -1, CancelAfter = -1;
    int Steps = 0;
    TProgressProbe()
    {
        TCopyProgressHooks hooks;
        hooks.Begin = [this](const QString &T, qint64 N) { Title = T, Total = N; };
        hooks.Step = [this](const QString &, qint64 Done) {
            ++Steps;
            Last = Done;
            // Returning false asks the copy to stop. With CancelAfter at 50000, the first step
            // reporting more than 50000 bytes ends it.
            return CancelAfter < 0 || Done <= CancelAfter;
        };
        SetCopyProgressHooks(std::move(hooks));
    }
    ~TProgressProbe() { SetCopyProgressHooks({}); }
};

} // namespace

TEST(FileOperations, CopyWithProgressTitleReportsProgressAndACancelLeavesTheTargetAsItWas)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("quelle"), dst = dir.filePath("ziel");
    WriteFile(src + "/a.txt", QByteArray(100000, 'a'));
    WriteFile(src + "/b.txt", QByteArray(200000, 'b'));
    WriteFile(src + "/sub/c.bin", QByteArray(150000, 'c'));
    WriteFile(dst + "/a.txt", "alt");
    WriteFile(dst + "/eigen.txt", "meins");
    const QMap<QString, QByteArray> before = Tree(dst);

    struct Case
    {
        const char *Name;
        qint64 CancelAfter;
    } cases[] = {{"im ersten File", 50000}, {"im Unterordner", 400000}};
    // 50000 is less than the smallest file, so the first cancel comes during the first file.
    // 400000 is more than any two files together, at most 350000, so the second comes when two are
    // already through, and those must not show in the target.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TProgressProbe probe;
        probe.CancelAfter = c.CancelAfter;
        EXPECT_EQ(TFileOperations::CopyFiles(src + "/*.*", dst + "/", "Backup"), feCancelled);
        EXPECT_EQ(probe.Title, "Backup");
        EXPECT_EQ(probe.Total, 450000);
        EXPECT_EQ(Tree(dst), before); // nothing replaced, nothing added, no temporary file left
    }

    // The probes of the loop are destroyed by now, so this one has the hooks to itself. It sets no
    // limit, and the copy completes.
    TProgressProbe probe;
    EXPECT_EQ(TFileOperations::CopyFiles(src + "/*.*", dst + "/", "Backup"), feOk);
    EXPECT_EQ(probe.Last, 450000);
    EXPECT_EQ(ReadFile(dst + "/a.txt"), QByteArray(100000, 'a'));
    EXPECT_EQ(ReadFile(dst + "/sub/c.bin"), QByteArray(150000, 'c'));
    EXPECT_EQ(Tree(dst).size(), 5); // a, b, eigen, sub, sub/c

    // Without a title, or silent, no progress is shown.
    const int steps = probe.Steps;
    EXPECT_EQ(TFileOperations::CopyFiles(src + "/a.txt", dst + "/"), feOk);
    // Has a title, but the last argument makes it silent, and that wins. The step count must not
    // move in either call.
    EXPECT_EQ(TFileOperations::CopyFiles(src + "/a.txt", dst + "/", "Restore", nullptr, 0, true), feOk);
    EXPECT_EQ(probe.Steps, steps);
}
