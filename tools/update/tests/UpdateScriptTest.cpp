// The update script: frame and signature, result codes, the version key, and how each line
// becomes an element with its target and state.

#include "UpdateTestSupport.h"

#include "uEventClasses.h"
#include "uShellFolders.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace {

// Stamps on either side of the moment a test runs: files written by the test are younger than
// kPast and older than kFuture. A script line can therefore be made to look outdated or newer by
// its date alone, whatever its version says.
const QString kPast = QStringLiteral("01.01.2000 10:00:00");
const QString kFuture = QStringLiteral("01.01.2099 10:00:00");

QByteArray VersionedProgram(const QString &Version)
{
    return QByteArray("\x7f") + "OBFV:" + Version.toLatin1() + QByteArray(1, 0);
}

} // namespace

TEST(VersionKey, PartsCompareAsNumbers)
{
    struct Case { QString version, key; };
    const Case keys[] = {
        {"1.2", "00001000020000100001"},
        {"1.2.1.1", "00001000020000100001"},
        {"8.9.0.12", "00008000090000000012"},
        {"1.70000", "00001044640000100001"}, // 70000 wraps to 4464
        {"x.y", "00001000000000100001"},
        {"", "00001000000000100001"},
    };
    for (const auto &c : keys)
        EXPECT_EQ(VersionKey(c.version), c.key) << c.version.toStdString();

    struct Cmp { QString a, b; int result; };
    const Cmp cmps[] = {
        {"2.0.0.0", "1.99.99.99", 1},
        {"1.2", "1.2.1.1", 0},
        {"1.10000", "1.9999", 1}, // five digits compare as numbers, not by their first four
        {"8.9.0.12", "8.9.0.2", 1},
        {"8.9.0.1", "8.9.0.12", -1},
    };
    for (const auto &c : cmps)
        EXPECT_EQ(CompareVersions(c.a, c.b), c.result) << c.a.toStdString() << " / " << c.b.toStdString();
}

// A script is taken only if both its frame and its signature hold. Too little text gives
// urKeinSkript, a broken frame or signature gives urUnvollstaendig, and in both cases no element
// is kept.
TEST_F(TUpdateFixture, FrameAndSignatureDecideTheResultCode)
{
    const QString element = "Hilfe=http://;/support/x.htm;9.0.0.0;" + kFuture + ";10;%program%\\hilfe\\x.htm;;Text";
    struct Case { QString name, script; int code; int count; };
    const QString good = Script({element});
    // The version is changed after signing, so the frame stays intact and only the signed content
    // differs from what the signature covers.
    QString tampered = good;
    tampered.replace("9.0.0.0", "9.0.0.1");
    TTestKey other;
    // The two frame defects are signed with the right key, so nothing but the frame can make them
    // fail. The last three cases have a good frame and fail by the signature alone: none, one over
    // other content, or one from a key that Engine.PublicKey does not match. The count of 4 is
    // opening line, signature, element and closing line; the empty piece after the last line break
    // makes no element.
    const Case cases[] = {
        {"signiert, Rahmen mit Leerzeile am Ende", good, urUpdatesVorhanden, 4},
        {"leer", "", urKeinSkript, 0},
        {"eine Zeile", "// {", urKeinSkript, 0},
        {"Einleitung ohne Blank", Key.SignScript("//{\n" + element + "\n// }\n"), urUnvollstaendig, 0},
        {"ohne Ausleitung", Key.SignScript("// {\n" + element + "\nx\ny\n"), urUnvollstaendig, 0},
        {"ohne Signatur", "// {\n" + element + "\n// }\n", urUnvollstaendig, 0},
        {"verändert", tampered, urUnvollstaendig, 0},
        {"fremder Schlüssel", other.SignScript("// {\n" + element + "\n// }\n"), urUnvollstaendig, 0},
    };
    for (const auto &c : cases) {
        // One engine serves all cases, and the good script comes first. The zero counts after it
        // also show that a rejected script clears the elements of the one before.
        Engine.setUpdatescript(c.script, false);
        EXPECT_EQ(Engine.ResultCode(), c.code) << c.name.toStdString();
        EXPECT_EQ(Engine.Count(), c.count) << c.name.toStdString();
    }
    // The frame lines and the signature are comment elements that nobody sees.
    Engine.setUpdatescript(good, false);
    // SignScript puts the signature at index 1, so the first real line of a script is at index 2.
    // The other tests rely on this when they fetch their element with GetObjekt(2).
    EXPECT_EQ(Engine.GetObjekt(0)->Elementstatus, esKeiner);
    EXPECT_EQ(Engine.GetObjekt(1)->Elementstatus, esKeiner);
    EXPECT_EQ(Engine.GetObjekt(3)->Elementstatus, esKeiner);
    EXPECT_EQ(Engine.GetObjekt(2)->Anzeigename, "Hilfe");
    // With four elements, 4 is the first index past the end. Indexes outside the range on either
    // side give a null pointer, so callers can probe without asking Count first.
    EXPECT_EQ(Engine.GetObjekt(4), nullptr);
    EXPECT_EQ(Engine.GetObjekt(-1), nullptr);
}

TEST_F(TUpdateFixture, DamagedFrameIsLoggedWithItsPart)
{
    const QString log = Dir.filePath("log/");
    QDir().mkpath(log);
    EventHandler()->SetLogFile("updatetest", log);
    // The opening line lacks its blank, and the script is unsigned as well. The log must still
    // name the opening line as the damaged part, together with the text expected there.
    Engine.setUpdatescript("//{\nA=http://;/a;1.0.0.0;;0;%program%\\a;;\n// }\n", false);
    EXPECT_EQ(Engine.ResultCode(), urUnvollstaendig);
    const QByteArray text = ReadFile(EventHandler()->LogFileName);
    EXPECT_TRUE(text.contains(" Einleitung ([// {]) fehlerhaft")) << text.right(400).toStdString();
}

TEST_F(TUpdateFixture, LineFieldsAndStates)
{
    WriteFile(Programm + "ombrix2009", VersionedProgram("8.9.0.12"));
    WriteFile(Programm + "alt.dat", "alt");
    WriteFile(Programm + "gleich.dat", "gleich");
    WriteFile(Anwendungsdaten + "system/de/OB5BED.DAT", "bed");
    const QStringList lines = {
        "Neu=http://;/s/neu.dat;9.0.0.0;" + kPast + ";1234;%program%\\neu.dat;;  Neue Datei  ",
        "Alt=http://;/s/alt.dat;9.0.0.0;" + kPast + ";x;%program%\\alt.dat;update;",
        "Gleich=http://;/s/gleich.dat;8.9.0.12;" + kPast + ";5;%program%\\gleich.dat;;",
        "Jünger=http://;/s/gleich.dat;1.0.0.0;" + kFuture + ";5;%program%\\gleich.dat;;",
        "Weg=http://;/s/alt.dat;1.0.0.0;" + kPast + ";0;%program%\\alt.dat;DELETE;",
        "WegFehlt=http://;/s/x.dat;1.0.0.0;" + kPast + ";0;%program%\\fehlt.dat;delete;",
        "Info=http://;/s/info.htm;1.0.0.0;;0;%program%\\hilfe\\info.htm;info;",
        "News=http://neuigkeiten.example;/n.htm;1.0.0.0;;0;%program%\\hilfe\\news.htm;news;",
        "Tabelle=http://;/s/bed;8.0.0.0;" + kPast + ";0;%program%\\System\\de\\OB5BED.DAT;;",
        "Kommentar ohne Felder=",
        "// Kommentar=http://;/a;1;;;x;;",
    };
    QStringList news;
    // The handler must be set before the script, since news elements are reported while the script
    // is being taken in. It collects names, so a second report of the same element would show up
    // in the list.
    Engine.OnNews = [&news](TUpdateClassObjekt *O) { news << O->Anzeigename; };
    Engine.setUpdatescript(Script(lines), false);
    ASSERT_EQ(Engine.ResultCode(), urUpdatesVorhanden);
    struct Case { QString name; quint8 state; QString ziel; };
    const Case cases[] = {
        {"Neu", esNeu, Programm + "neu.dat"},
        {"Alt", esUpdate, Programm + "alt.dat"},
        {"Gleich", esAktuell, Programm + "gleich.dat"},
        {"Jünger", esUpdate, Programm + "gleich.dat"},
        {"Weg", esLoeschen, Programm + "alt.dat"},
        {"WegFehlt", esAktuell, Programm + "fehlt.dat"}, // gone already: nothing to fetch, nothing to do
        {"Info", esInfo, Anwendungsdaten + "hilfe/info.htm"},
        {"News", esNews, Anwendungsdaten + "hilfe/news.htm"},
        {"Tabelle", esAktuell, Anwendungsdaten + "system/de/OB5BED.DAT"}, // found in any spelling
    };
    int found = 0;
    for (int i = 0; i < Engine.Count(); ++i) {
        const TUpdateClassObjekt *o = Engine.GetObjekt(i);
        for (const auto &c : cases) {
            if (o->Anzeigename != c.name)
                continue;
            ++found;
            EXPECT_EQ(o->Elementstatus, c.state) << c.name.toStdString();
            EXPECT_EQ(o->Ziel, c.ziel) << c.name.toStdString();
            EXPECT_EQ(o->Ergebnis, erOffen) << c.name.toStdString();
            EXPECT_TRUE(o->Bestaetigt);
        }
    }
    // The loop checks only elements whose name matches a case, so a line that was dropped would
    // pass unnoticed. The total makes sure that all nine were met.
    EXPECT_EQ(found, 9);
    const TUpdateClassObjekt *neu = Engine.GetObjekt(2);
    EXPECT_EQ(neu->Quelle, "http://");
    EXPECT_EQ(neu->Datei, "/s/neu.dat");
    EXPECT_EQ(neu->Sollversion, "9.0.0.0");
    EXPECT_EQ(neu->Datum, QDateTime(QDate(2000, 1, 1), QTime(10, 0)));
    EXPECT_EQ(neu->Groesse, 1234);
    EXPECT_EQ(neu->Infotext, "Neue Datei");
    EXPECT_EQ(Engine.GetObjekt(3)->Groesse, 0); // "x" is no size
    // Two ways to be a comment: index 11 has a name but no fields, and index 12 has all its fields
    // but starts with the comment sign, which wins.
    EXPECT_EQ(Engine.GetObjekt(11)->Elementstatus, esKeiner);
    EXPECT_EQ(Engine.GetObjekt(12)->Elementstatus, esKeiner);
    EXPECT_EQ(news, QStringList{"News"});
    EXPECT_EQ(Engine.GetLokalePaketVersionText(), "8.9.0.12");
    // A mask of 0 counts the seven file elements and leaves out comments, info and news. Otherwise
    // each state is chosen by its bit, as the next check does for info and news.
    EXPECT_EQ(Engine.CountByStatus(0), 7);
    EXPECT_EQ(Engine.CountByStatus(1 << esInfo | 1 << esNews), 2);
    // The sum covers Neu (1234), Alt (0, unreadable size), Jünger (5) and Weg (0), that is 1239.
    // Gleich also states 5 but is current, so it adds nothing.
    EXPECT_EQ(Engine.DownloadSize(), 1234 + 0 + 5 + 0);
    EXPECT_TRUE(Engine.HasInfo());
    EXPECT_EQ(Engine.FirstInfo()->Anzeigename, "Info");
    EXPECT_FALSE(Engine.HasExecute());
    EXPECT_FALSE(Engine.HasExclusive());
}

TEST_F(TUpdateFixture, OwnProgramIsStagedAndUpdateExeVersionIsTheReference)
{
    // Replaces the fixture's unstamped file. The two stamps differ on purpose, so that each state
    // below shows which of them a line was compared with.
    WriteFile(Programm + "update", VersionedProgram("2.0.0.0"));
    WriteFile(Programm + "ombrix2009", VersionedProgram("8.9.0.1"));
    const QStringList lines = {
        "Werkzeug=http://;/s/update;9.0.0.0;" + kPast + ";0;%program%\\update;;",
        "Werkzeug gleich=http://;/s/update;8.9.0.1;" + kPast + ";0;%program%\\update;;",
        "Vireo=http://;/s/vireo.exe;2.0.0.0;" + kPast + ";0;%program%\\vireo.exe;;",
        "Zweit=http://;/s/update2.ex_;3.0.0.0;" + kPast + ";0;%program%\\update2.ex_;;",
    };
    Engine.setUpdatescript(Script(lines), false);
    const TUpdateClassObjekt *tool = Engine.GetObjekt(2);
    EXPECT_EQ(tool->Ziel, Programm + "update.ex_");
    EXPECT_EQ(tool->Pruefdatei, Programm + "update");
    // Newer than the package: an update, but its target is the staged file, so it counts as new.
    EXPECT_EQ(tool->Elementstatus, esNeu);
    EXPECT_EQ(Engine.GetObjekt(3)->Elementstatus, esAktuell);
    EXPECT_EQ(Engine.GetObjekt(4)->Elementstatus, esAktuell); // same as update's 2.0.0.0
    EXPECT_EQ(Engine.GetObjekt(5)->Elementstatus, esNeu);     // 3.0 > 2.0, target differs
}

TEST_F(TUpdateFixture, TargetsOutsideTheInstallationAreRefused)
{
    QTemporaryDir fremd; // a folder outside the installation, of this test alone
    qputenv("OB_UPDATE_TEST_FREMD", fremd.path().toUtf8());
    struct Case { QString target; bool refused; QString ziel; };
    // The first folder below %program% decides where an accepted target goes: Hilfe to the
    // application data, Projekte and Drucken/Eigene to the user data, the rest to the program
    // folder. Climbing out with ".." is refused even when the path starts in one of the redirected
    // folders.
    const Case cases[] = {
        {"%program%\\daten\\x.dat", false, Programm + "daten/x.dat"},
        {"%program%\\Hilfe\\x.htm", false, Anwendungsdaten + "Hilfe/x.htm"},
        {"%program%\\Projekte\\p.ob5", false, Benutzerdaten + "Projekte/p.ob5"},
        {"%program%\\Drucken\\Eigene\\a.obv", false, Benutzerdaten + "Drucken/Eigene/a.obv"},
        {"%program%\\..\\..\\etc\\passwd", true, ""},
        {"%program%\\hilfe\\..\\..\\x", true, ""},
        {"/etc/cron.d/x", true, ""},
        {"%OB_UPDATE_TEST_FREMD%/x.dat", true, ""},
        {"relativ/x.dat", true, ""},
        {"", true, ""},
    };
    for (const auto &c : cases) {
        Engine.setUpdatescript(Script({"E=http://;/s/x;9.0.0.0;;0;" + c.target + ";;"}), false);
        const TUpdateClassObjekt *o = Engine.GetObjekt(2);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->Abgelehnt, c.refused) << c.target.toStdString();
        // The refused element is the only one in its script, so its refusal becomes the result of
        // the whole script.
        EXPECT_EQ(Engine.ResultCode(), c.refused ? urFehler : urUpdatesVorhanden) << c.target.toStdString();
        if (!c.refused) {
            EXPECT_EQ(o->Ziel, c.ziel);
            // Backups lie in a private folder of their own, each under a name of its own.
            EXPECT_TRUE(o->Sicherungsdatei.startsWith(Engine.BackupFolder()));
            EXPECT_EQ(QFileInfo(Engine.BackupFolder()).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
        }
    }
    qunsetenv("OB_UPDATE_TEST_FREMD");
}

// A name with a control character is refused whole, in the target as in the source: the
// system ends a name at a NUL, so the file reached would be another than the one checked.
TEST_F(TUpdateFixture, NamesWithControlCharactersAreRefused)
{
    const QString nul(QChar(0));
    struct Case { QString name; QString line; };
    // The escape character is joined in as a QChar because in a literal the hex escape would also
    // swallow the "b" that follows it. In the first case the system would stop at the NUL and
    // reach ombrix2009, the application itself, instead of a file ending in ".neu".
    const Case cases[] = {
        {"NUL im Ziel", "E=http://;/s/x;9.0.0.0;;0;%program%\\ombrix2009" + nul + ".neu;;"},
        {"Escape im Ziel", "E=http://;/s/x;9.0.0.0;;0;%program%\\daten\\a" + QString(QChar(0x1b)) + "b.dat;;"},
        {"Tabulator im Ziel", "E=http://;/s/x;9.0.0.0;;0;%program%\\daten\\a\tb.dat;;"},
        {"DEL im Ziel", "E=http://;/s/x;9.0.0.0;;0;%program%\\daten\\a" + QString(QChar(0x7f)) + ".dat;;"},
        {"NUL in der Quelle", "E=http://;/s/x" + nul + "y;9.0.0.0;;0;%program%\\daten\\x.dat;;"},
        {"NUL im Quellpfad", "E=file://;" + Dir.filePath("cd/x.dat") + nul + "y;9.0.0.0;;0;%program%\\daten\\x.dat;;"},
    };
    for (const auto &c : cases) {
        Engine.setUpdatescript(Script({c.line}), false);
        const TUpdateClassObjekt *o = Engine.GetObjekt(2);
        ASSERT_TRUE(o) << c.name.toStdString();
        EXPECT_TRUE(o->Abgelehnt) << c.name.toStdString();
        // The scripts are correctly signed, so the result is urFehler from the refused name and
        // not urUnvollstaendig from the frame or signature.
        EXPECT_EQ(Engine.ResultCode(), urFehler) << c.name.toStdString();
    }
    // The same line without the character is taken.
    Engine.setUpdatescript(Script({"E=http://;/s/x;9.0.0.0;;0;%program%\\daten\\ab.dat;;"}), false);
    EXPECT_EQ(Engine.ResultCode(), urUpdatesVorhanden);
}

// Where a target really leads counts: a link inside the folders that leads out of them (or
// nowhere) is refused for writing and deleting alike; a link that stays inside is not.
TEST_F(TUpdateFixture, TargetsThroughLinksCountWhereTheyLead)
{
    const QString aussen = Dir.filePath("aussen/");
    WriteFile(aussen + "datei.dat", "draußen");
    WriteFile(Programm + "echt/x.dat", "drinnen");
    // QFile::link takes the existing file first and the name of the link second. The four links
    // cover a folder outside, a single file outside, a folder that stays inside, and a destination
    // that does not exist.
    ASSERT_TRUE(QFile::link(Dir.filePath("aussen"), Programm + "aussen"));
    ASSERT_TRUE(QFile::link(aussen + "datei.dat", Programm + "verweis.dat"));
    ASSERT_TRUE(QFile::link(Programm + "echt", Programm + "innen"));
    ASSERT_TRUE(QFile::link(Dir.filePath("nirgends"), Programm + "tot"));
    struct Case { QString target; QString action; bool refused; };
    // The last case is accepted although neither the folder "neu" nor the file exists yet: a
    // target need not be there, as long as the part that is there leads inside.
    const Case cases[] = {
        {"%program%\\aussen\\neu.dat", "", true},
        {"%program%\\aussen\\datei.dat", "", true},
        {"%program%\\aussen\\datei.dat", "delete", true},
        {"%program%\\verweis.dat", "", true},
        {"%program%\\verweis.dat", "delete", true},
        {"%program%\\tot\\neu.dat", "", true},
        {"%program%\\innen\\x.dat", "", false},
        {"%program%\\innen\\neu\\y.dat", "", false},
    };
    for (const auto &c : cases) {
        Engine.setUpdatescript(Script({"E=http://;/s/x;9.0.0.0;01.01.2030;0;" + c.target + ";" + c.action + ";"}), false);
        const TUpdateClassObjekt *o = Engine.GetObjekt(2);
        ASSERT_TRUE(o);
        const std::string what = (c.target + " " + c.action).toStdString();
        EXPECT_EQ(o->Abgelehnt, c.refused) << what;
        EXPECT_EQ(Engine.ResultCode(), c.refused ? urFehler : urUpdatesVorhanden) << what;
    }
    // Taking in a script only judges its lines. The file outside is unchanged even after the
    // scripts that asked for its deletion.
    EXPECT_EQ(ReadFile(aussen + "datei.dat"), "draußen");
}

TEST_F(TUpdateFixture, ScriptFromFileAndItsQueryDefaults)
{
    const QString file = Dir.filePath("ombrix2009.ver");
    WriteFile(file, Script({"A=http://;/s/a;9.0.0.0;;0;%program%\\a.dat;;"}).toUtf8());
    EXPECT_EQ(Engine.LoadScriptFromFile(file), urUpdatesVorhanden);
    // A file that cannot be found gives the same code as an empty script, so callers need no
    // separate check for it.
    EXPECT_EQ(Engine.LoadScriptFromFile(Dir.filePath("fehlt.ver")), urKeinSkript);
    // An engine without the fixture's settings, so the getters show their defaults. Only OwnExe is
    // set, and the application name falls back to it. The built-in key must have 32 bytes, the
    // length of a raw Ed25519 public key.
    TUpdateClass plain;
    plain.OwnExe = "/opt/x/Update";
    EXPECT_EQ(plain.GetUpdateinfoFile(), "update.ver");
    EXPECT_EQ(plain.GetApplikationName(), "/opt/x/Update");
    EXPECT_EQ(plain.GetUpdateServer(), DefaultUpdateHost());
    EXPECT_EQ(plain.PublicKey, TUpdateClass::DefaultPublicKey());
    EXPECT_EQ(plain.PublicKey.size(), 32);
}
