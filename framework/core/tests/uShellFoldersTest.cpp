/*
 * Checks standard folders, configuration and temporary files, placeholders, startup parameters and
 * program versions. The tests work on real folders and files, and some of what they touch outlives
 * a single test: data folders, the log file, environment variables and the global parameter list.
 * A TShellFolders object remembers the data folder of its first request, so the order of calls on
 * one object matters and tests create a new object for a new start.
 */
#include "uEventClasses.h"
#include "uShellFolders.h"
#include "uVersionConstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Folder level between a base folder and the program's own folder. It ends in a slash because the
// paths are joined by plain addition.
const QString Maker = "Vantorel Zivererivirovadidod/";

QString LogText()
{
    // A log that cannot be opened reads as empty text, so the contains checks fail with a message
    // instead of stopping the run.
    QFile f(EventHandler()->LogFileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

} // namespace

TEST(ShellFolders, FoldersMapOntoTheStandardLocations)
{
    TShellFolders sf;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/";
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/";
    // Roaming, local and common data share one location here, so files placed in any of these
    // folders meet in the same place.
    EXPECT_EQ(sf.AppData, data);
    EXPECT_EQ(sf.LocalAppData, data);
    EXPECT_EQ(sf.Personal, docs);
    EXPECT_EQ(sf.CommonAppData, data);
    EXPECT_EQ(sf.CommonDocuments, docs);
    // Folders without a counterpart read like a missing value.
    EXPECT_EQ(sf.SendTo, "/");
    EXPECT_EQ(sf.NetHood, "/");
    // Callers append names directly, so the closing slash must be there even for folders without a
    // counterpart.
    const QString all[] = {sf.SendTo, sf.Cookies, sf.Desktop, sf.Favorites, sf.LocalAppData,
                           sf.Templates, sf.ProgramFiles, sf.AppData, sf.Recent, sf.Personal,
                           sf.History, sf.Fonts, sf.AdministrativeTools, sf.NetHood, sf.StartMenu,
                           sf.LocalSettings, sf.Startup, sf.PrintHood, sf.Cache, sf.MyPictures};
    for (const QString &f : all)
        EXPECT_TRUE(f.endsWith('/')) << f.toStdString();
    // The test home stands in for the real one.
    EXPECT_FALSE(data.startsWith(QDir::homePath()) && QDir::homePath() == "/root");
}

TEST(ShellFolders, FirstDataDirectoryRequestFixesTheFolder)
{
    TShellFolders sf;
    const QString first = sf.GetDataDirectory("Ombrix");
    // Another test may have made the folder in other case first; that folder is then used.
    EXPECT_EQ(first.compare(sf.AppData + Maker + "Ombrix/", Qt::CaseInsensitive), 0)
        << first.toStdString();
    EXPECT_TRUE(QFileInfo(first).isDir());
    // The name in a later request has no effect: the folder is already fixed, and the log folder
    // follows it.
    EXPECT_EQ(sf.GetDataDirectory("Andere"), first);
    EXPECT_EQ(sf.GetLogDirectory("Andere"), first + "Log/");
    EXPECT_TRUE(QFileInfo(first + "Log").isDir());

    // Another object finds the existing folder in whatever case it is asked for.
    TShellFolders other;
    EXPECT_EQ(other.GetDataDirectory("OMBRIX"), first);

    TShellFolders unnamed;
    // A name of blanks only falls back to the base name of the program file.
    EXPECT_EQ(unnamed.GetDataDirectory("  "), sf.AppData + Maker + TShellFolders::GetExeBaseName() + "/");
}

TEST(ShellFolders, PersonalDirectoryIsBuiltAnewEachCall)
{
    TShellFolders sf;
    // Unlike the data folder, the name counts in every call, so one object can serve two programs.
    EXPECT_EQ(sf.GetPersonalDirectory("Ombrix"), sf.Personal + Maker + "Ombrix/");
    EXPECT_EQ(sf.GetPersonalDirectory("Cubert"), sf.Personal + Maker + "Cubert/");
    EXPECT_TRUE(QFileInfo(sf.Personal + Maker + "Cubert").isDir());
}

TEST(ShellFolders, WriteTest)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // This plain file blocks the path datei/unter, because a file cannot hold a folder.
    QFile plain(tmp.path() + "/datei");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A file of the user that happens to carry the test file's name stays untouched.
    QFile user(tmp.path() + "/" + TShellFolders::GetExeBaseName() + ".tst");
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("meins");
    user.close();

    struct Case { QString folder; bool ok; };
    const Case cases[] = {
        {tmp.path(), true},                      // existing folder, tested as well
        {tmp.path() + "/neu/tief/unten", true},  // created with its parents
        {tmp.path() + "/datei/unter", false},    // cannot be created
        {"/proc", false},                        // exists but cannot be written, even by root
    };
    TShellFolders sf;
    for (const auto &c : cases) {
        EXPECT_EQ(sf.canWriteToDirectory(c.folder), c.ok) << c.folder.toStdString();
        if (c.ok) {
            // The check creates a missing folder as a side effect, including its parents.
            EXPECT_TRUE(QFileInfo(c.folder).isDir());
        }
    }
    // The log shows /proc/ with a closing slash although the case passes /proc without one.
    EXPECT_TRUE(LogText().contains("TShellFolders.canWriteToDirectory(/proc/), Schreiben von Datei "));
    QFile check(user.fileName());
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "meins");
    // No test file is left behind.
    EXPECT_EQ(QDir(tmp.path()).entryList({"*.tst"}, QDir::Files).size(), 1);
}

TEST(ShellFolders, ConfigFileName)
{
    TShellFolders sf;
    const QString name = sf.GetConfigFileName("Ombrix");
    // The empty name does no harm here because GetConfigFileName has already fixed the folder on
    // this object. Asked in the other order, the folder would not be the one for Ombrix.
    EXPECT_EQ(name, sf.GetDataDirectory("") + TShellFolders::GetExeBaseName() + ".cfg.xml");
    EXPECT_TRUE(LogText().contains("Verwende Konfigurationsdatei-|-" + name));

    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The file stays readable but loses its write permission, which must be reported before anyone
    // tries to save.
    QFile::setPermissions(name, QFileDevice::ReadOwner);
    try {
        sf.GetConfigFileName("Ombrix");
        // ADD_FAILURE records the error and carries on, so the cleanup below still runs.
        ADD_FAILURE() << "no exception for a write-protected file";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Konfigurationsdatei ist schreibgeschützt: " + name +
                      ". Stellen Sie ausreichende Berechtigung sicher und starten Sie das Programm danach neu.");
    }
    // A protected file left behind would make later requests for this configuration name throw.
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(name);

    TShellFolders locked;
    // The base folder is read at the time of the request, so changing it before the first call
    // redirects everything below it.
    locked.AppData = "/proc/";
    try {
        locked.GetConfigFileName("Ombrix");
        ADD_FAILURE() << "no exception for a folder that cannot be written";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            "Keine Berechtigung zum Lesen und Schreiben auf /proc/" + Maker + "Ombrix/. Stellen Sie"));
    }
}

TEST(ShellFolders, TemporaryFiles)
{
    TShellFolders sf;
    const QString temp = sf.TempDirectory();
    EXPECT_TRUE(temp.endsWith('/'));
    EXPECT_EQ(temp, QDir::tempPath() + "/");
    EXPECT_EQ(sf.TempDirectoryText, temp);

    struct Case { QString prefix; QString expected; };
    // An empty or blank prefix is replaced by VTX; any other, like OB, starts the file name as
    // given.
    const Case cases[] = {{"", "VTX"}, {"  ", "VTX"}, {"OB", "OB"}};
    for (const auto &c : cases) {
        // The call creates the empty file at once, which reserves the name: the second call with
        // the same prefix must find another.
        const QString a = sf.CreateTempFileName(c.prefix);
        const QString b = sf.CreateTempFileName(c.prefix);
        ASSERT_FALSE(a.isEmpty());
        EXPECT_NE(a, b);
        const QFileInfo info(a);
        EXPECT_TRUE(info.exists());
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath() + "/", temp);
        EXPECT_TRUE(info.fileName().startsWith(c.expected)) << info.fileName().toStdString();
        EXPECT_TRUE(info.fileName().endsWith(".tmp"));
        // The files belong to the caller, so the test deletes them itself.
        QFile::remove(a);
        QFile::remove(b);
    }
}

TEST(ShellFolders, ExpandPlaceholders)
{
    qputenv("OBTEST_DIR", "/data/x");
    qputenv("OBTEST_LOOP", "%OBTEST_LOOP%");
    qputenv("OBTEST_EMPTY", "");
    // Makes sure the name is undefined even if the surrounding environment happens to set it.
    qunsetenv("OBTEST_UNSET");
    const QString app = TShellFolders::GetApplicationDirectory();
    struct Case { QString in; QString out; };
    // Names ignore case. A variable that is set but empty is replaced by nothing, while an unset
    // one stays in the text. In "100% %OBTEST_DIR%" the first two signs enclose only a blank,
    // which is no known name; the search must go on at the second sign, not behind it, or the real
    // placeholder would be missed.
    const Case cases[] = {
        {"%OBTEST_DIR%/datei.txt", "/data/x/datei.txt"},
        {"%obtest_dir%/a", "/data/x/a"},
        {"%program%ombrix.hlp", app + "ombrix.hlp"},
        {"%ApplicationDirectory%x", app + "x"},
        {"a%OBTEST_DIR%%OBTEST_DIR%b", "a/data/x/data/xb"},
        {"%OBTEST_EMPTY%a", "a"},
        // A value holding a placeholder is inserted once and not expanded again.
        {"%OBTEST_LOOP%", "%OBTEST_LOOP%"},
        {"50% Rabatt", "50% Rabatt"},
        {"%", "%"},
        {"%%", "%%"},
        {"50% und 60% Rabatt", "50% und 60% Rabatt"},
        {"100% %OBTEST_DIR%", "100% /data/x"},
        {"%OBTEST_UNSET%/a", "%OBTEST_UNSET%/a"},
        {"kein Platzhalter", "kein Platzhalter"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TShellFolders::ExpandPlaceholders(c.in), c.out) << c.in.toStdString();
}

TEST(StartupParameters, HasParameter)
{
    struct Case { QStringList params; bool debug; };
    // The name ends at the equals sign or at the end of the entry, and blanks before the sign do
    // not count. So "Debug = ja" matches, but "debugging" does not.
    const Case cases[] = {
        {{"/opt/ombrix2009", "DEBUG"}, true},
        {{"/opt/ombrix2009", "debug=1"}, true},
        {{"/opt/ombrix2009", "Debug = ja"}, true},
        {{"/opt/ombrix2009", "debugging"}, false},
        {{"/opt/ombrix2009", "nodebug"}, false},
        {{"debug"}, false}, // the program file is no parameter
        {{}, false},
    };
    for (const auto &c : cases) {
        const TStartupParameters sp(c.params);
        EXPECT_EQ(sp.HasParameter("debug"), c.debug) << c.params.join(' ').toStdString();
        EXPECT_EQ(sp.IsDebug(), c.debug);
    }
    // Unlike the search, the joined text includes the program file as its first line.
    EXPECT_EQ(TStartupParameters({"/p", "a", "b=1"}).GetParameters(), "/p\na\nb=1");
}

TEST(StartupParameters, FreeRoutinesReadTheCommandLine)
{
    // The list is shared by the whole process and is put back at the end. The checks in between
    // use EXPECT, which does not leave the test early, so a failed one cannot skip that.
    const QStringList saved = StartupParameters()->Parameters;
    // The index checks below depend on these positions: the program file is entry 0, DEBUG 1,
    // ProjektDaten 2 and debugging 3.
    StartupParameters()->Parameters = {"/opt/ombrix2009", "DEBUG", "ProjektDaten  =/home/u/Projekte",
                                       "debugging", "x=1=2"};
    struct ValueCase { QString name; QString value; bool exists; };
    const ValueCase values[] = {
        {"projektdaten", "/home/u/Projekte", true},
        {" PROJEKTDATEN ", "/home/u/Projekte", true},
        {"x", "1=2", true},
        {"debug", "", true},
        {"fehlt", "", false},
    };
    for (const auto &c : values) {
        // The value starts behind the first separator, so "x=1=2" gives "1=2". A parameter without
        // a value and a missing one both give an empty text; only ParamNameExists tells them
        // apart.
        EXPECT_EQ(GetParamValue(c.name, "="), c.value) << c.name.toStdString();
        EXPECT_EQ(ParamNameExists(c.name), c.exists) << c.name.toStdString();
    }
    // DEBUG is entry 1 of the list, yet it is found with index 0 and not with 1. ParamExists
    // further down takes the list position itself: debugging, entry 3, is found with 3 and not
    // with 2.
    EXPECT_TRUE(ParamNameExists("debug", 0));
    EXPECT_FALSE(ParamNameExists("debug", 1));
    EXPECT_TRUE(ParamNameExists("projektdaten", 1));

    EXPECT_TRUE(ParamExists("debug"));
    EXPECT_FALSE(ParamExists("debu"));
    // With -1 no position is fixed, and the last argument lets a partial text match, so "debu"
    // finds DEBUG.
    EXPECT_TRUE(ParamExists("debu", -1, true));
    EXPECT_TRUE(ParamExists("debugging", 3));
    EXPECT_FALSE(ParamExists("debugging", 2));
    EXPECT_FALSE(ParamExists("/opt/ombrix2009"));
    StartupParameters()->Parameters = saved;
}

TEST(StartupParameters, Versions)
{
    // Each 32-bit half packs two numbers, the first in the upper 16 bits, which gives 8, 9, 50 and
    // 85. A count above four is cut to four and zero gives an empty text.
    const TFixedFileInfo info{(8u << 16) | 9u, (50u << 16) | 85u};
    struct Case { int count; QString sep; QString text; };
    const Case cases[] = {{1, ".", "8"}, {2, ",", "8,9"}, {4, ".", "8.9.50.85"}, {6, ".", "8.9.50.85"}, {0, ".", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(TVersionInfo::FormatVersion(info, c.count, c.sep), c.text) << c.count;

    EXPECT_EQ(TStartupParameters::GetProgramVersion(4, "."), QString(OBVersion::Text));
    EXPECT_EQ(GetExeVersion(1), QString::number(OBVersion::Major));
    const TVersionInfo own(TShellFolders::GetExeFileName());
    EXPECT_TRUE(own.Valid);
    EXPECT_EQ(own.GetFileVersion().first, (quint32(OBVersion::Major) << 16) | quint32(OBVersion::Minor));

    QTemporaryDir tmp;
    QFile data(tmp.path() + "/daten.txt");
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.close();
    const TVersionInfo none(data.fileName());
    EXPECT_FALSE(none.Valid);
    EXPECT_FALSE(none.GetFixedFileInfo().has_value());
    // A file without a version and a missing file give the same empty text, so callers cannot tell
    // them apart by it.
    EXPECT_EQ(GetFileVersionText(data.fileName(), 4), "");
    EXPECT_EQ(GetFileVersionText(tmp.path() + "/fehlt", 4), "");

    // Each program file carries its own version: a file of another build reads as that build,
    // whatever folder it lies in; a damaged record is no version.
    struct FileCase { QByteArray bytes; QString version; };
    const QByteArray marker = QByteArray(1, char(0x7f)) + "OBFV:";
    // A version record is the marker, four numbers and a zero byte. "9.1" has too few parts, so
    // the search goes on to the next marker; 70000 does not fit into 16 bits. In the last row the
    // six marker bytes end exactly at 4 MiB, so a reader working in blocks of that size finds the
    // number only in the next block.
    const FileCase files[] = {
        {QByteArray(5000, 'x') + marker + "9.1.0.70" + QByteArray(1, 0) + "rest", "9.1.0.70"},
        {marker + "9.1" + QByteArray(1, 0) + marker + "2.0.0.1" + QByteArray(1, 0), "2.0.0.1"},
        {marker + "9.1.0.70000" + QByteArray(1, 0), ""},
        {QByteArray(4 << 20, 'y').left((4 << 20) - 6) + marker + "3.2.1.0" + QByteArray(1, 0), "3.2.1.0"},
    };
    int n = 0;
    for (const auto &c : files) {
        QFile f(tmp.path() + QStringLiteral("/prog%1").arg(n++));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        // The counter is already raised when the message is built, so number 1 in a failure
        // belongs to prog0.
        EXPECT_EQ(GetFileVersionText(f.fileName(), 4), c.version) << n;
    }

    QString computer, user;
    EXPECT_TRUE(GetComputerAndUserName(computer, user));
    EXPECT_EQ(computer, TStartupParameters::GetComputerName());
}
