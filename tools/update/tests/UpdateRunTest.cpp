// The update run against a server on 127.0.0.1: backup, download, size and checksum test,
// install by rename, restore of everything on the first failure, "file://" copies, cancel and
// refused connections.

#include "UpdateTestSupport.h"

#include "uApplicationClasses.h"
#include "uEventClasses.h"
#include "uHTTPGetFile.h"

#include <QTimer>


namespace {

const QString kPast = QStringLiteral("01.01.2000 10:00:00");

QString Line(const QString &Name, const QString &Remote, const QString &Target, qint64 Size,
             const QString &Action = QString(), const QString &Source = QStringLiteral("http://"))
{
    return Name + "=" + Source + ";" + Remote + ";9.0.0.0;" + kPast + ";" + QString::number(Size) + ";" + Target +
           ";" + Action + ";";
}

QString Sha(const QByteArray &Data) { return "// sha256: " + Sha256Hex(Data); }

} // namespace

class UpdateRun : public TUpdateFixture
{
protected:
    void SetUp() override
    {
        TUpdateFixture::SetUp();
        Engine.UpdateServer = Server.Host();
    }
    // Index of the element of that display name.
    TUpdateClassObjekt *Element(const QString &Name)
    {
        for (int i = 0; i < Engine.Count(); ++i)
            if (Engine.GetObjekt(i)->Anzeigename == Name)
                return Engine.GetObjekt(i);
        ADD_FAILURE() << Name.toStdString();
        return nullptr;
    }
    TTestHttpServer Server;
};

TEST_F(UpdateRun, ThirdElementFailingItsSizeCheckRestoresTheFirstTwo)
{
    WriteFile(Programm + "eins.dat", "alte eins");
    WriteFile(Programm + "drei.dat", "alte drei");
    Server.Files["/s/eins.dat"] = "neue eins";
    Server.Files["/s/zwei.dat"] = "neue zwei";
    Server.Files["/s/drei.dat"] = "neue drei, länger";
    Server.Files["/s/vier.dat"] = "vier";
    WriteFile(Programm + "vier.dat", "alte vier");
    Engine.setUpdatescript(Script({Sha("neue eins"), Line("Eins", "/s/eins.dat", "%program%\\eins.dat", 9),
                                   Sha("neue zwei"), Line("Zwei", "/s/zwei.dat", "%program%\\zwei.dat", 0),
                                   Sha(Server.Files["/s/drei.dat"]), Line("Drei", "/s/drei.dat", "%program%\\drei.dat", 3),
                                   Sha("vier"), Line("Vier", "/s/vier.dat", "%program%\\vier.dat", 4)}),
                           false);
    ASSERT_EQ(Engine.ResultCode(), urUpdatesVorhanden);
    ASSERT_EQ(Element("Zwei")->Elementstatus, esNeu);
    EXPECT_FALSE(Engine.executeUpdatescript(true));
    EXPECT_FALSE(Engine.Running());
    // Everything as before: the first restored from its backup, the new file undone.
    EXPECT_EQ(ReadFile(Programm + "eins.dat"), "alte eins");
    EXPECT_EQ(Element("Eins")->Ergebnis, erWiederhergestellt);
    EXPECT_FALSE(QFileInfo::exists(Programm + "zwei.dat"));
    EXPECT_EQ(Element("Zwei")->Ergebnis, erRueckgaengig);
    EXPECT_EQ(ReadFile(Programm + "drei.dat"), "alte drei");
    EXPECT_EQ(Element("Drei")->Ergebnis, erWiederhergestellt);
    EXPECT_EQ(ReadFile(Programm + "vier.dat"), "alte vier");
    EXPECT_EQ(Element("Vier")->Ergebnis, erUnveraendert); // never run
    // No temporary download is left beside the targets.
    EXPECT_EQ(QDir(Programm).entryList({"upd*.tmp"}, QDir::Files).size(), 0);
    // The run never sends the log on its own.
    for (const auto &r : Server.Requests)
        EXPECT_EQ(r.Method, "GET");
}

TEST_F(UpdateRun, SuccessfulRunInstallsAndCanBeRolledBack)
{
    WriteFile(Programm + "eins.dat", "alte eins");
    WriteFile(Programm + "weg.dat", "weg");
    Server.Files["/s/eins.dat"] = "neue eins";
    Server.Files["/s/hilfe.htm"] = "<p>Hilfe</p>";
    Engine.ISPUser = "kunde";
    Engine.ISPPassword = "geheim";
    Engine.setUpdatescript(Script({Sha("neue eins"), Line("Eins", "/s/eins.dat", "%program%\\eins.dat", 9),
                                   Sha("<p>Hilfe</p>"), Line("Hilfe", "/s/hilfe.htm", "%program%\\hilfe\\neu\\hilfe.htm", 12),
                                   Line("Weg", "/s/weg", "%program%\\weg.dat", 0, "delete")}),
                           false);
    ASSERT_EQ(Engine.ResultCode(), urUpdatesVorhanden);
    EXPECT_TRUE(Engine.executeUpdatescript(true));
    EXPECT_EQ(ReadFile(Programm + "eins.dat"), "neue eins");
    EXPECT_EQ(ReadFile(Anwendungsdaten + "hilfe/neu/hilfe.htm"), "<p>Hilfe</p>");
    EXPECT_FALSE(QFileInfo::exists(Programm + "weg.dat"));
    EXPECT_EQ(Element("Eins")->Prozent, 100);
    // Credentials go to the update server, as basic authorisation.
    ASSERT_FALSE(Server.Requests.isEmpty());
    EXPECT_TRUE(Server.Requests.first().Headers.contains("Authorization: Basic " + QByteArray("kunde:geheim").toBase64()));

    EXPECT_TRUE(Engine.RestoreAll());
    EXPECT_EQ(ReadFile(Programm + "eins.dat"), "alte eins");
    EXPECT_EQ(ReadFile(Programm + "weg.dat"), "weg");
    EXPECT_FALSE(QFileInfo::exists(Anwendungsdaten + "hilfe/neu/hilfe.htm"));
    EXPECT_EQ(Element("Hilfe")->Ergebnis, erRueckgaengig);
}

// The backups of a run lie in the temporary folder, which for a test is its own folder: tests
// run side by side and leave nothing in the shared temporary folder.
TEST_F(UpdateRun, BackupsGoIntoTheTestsOwnTemporaryFolder)
{
    WriteFile(Programm + "eins.dat", "alte eins");
    Server.Files["/s/eins.dat"] = "neue eins";
    Engine.setUpdatescript(Script({Sha("neue eins"), Line("Eins", "/s/eins.dat", "%program%\\eins.dat", 9)}), false);
    ASSERT_EQ(Engine.ResultCode(), urUpdatesVorhanden);
    EXPECT_TRUE(Engine.executeUpdatescript(true));
    const QString own = QDir(Dir.filePath("tmp")).canonicalPath() + "/";
    const QStringList backups = QDir(own).entryList({"kelvo-sicherung-*"}, QDir::Dirs);
    ASSERT_EQ(backups.size(), 1) << Engine.BackupFolder().toStdString();
    EXPECT_EQ(QDir(Engine.BackupFolder()).canonicalPath(), own + backups.first());
    EXPECT_EQ(ReadFile(Element("Eins")->Sicherungsdatei), "alte eins");
    EXPECT_TRUE(Element("Eins")->Sicherungsdatei.startsWith(Engine.BackupFolder()));
}

TEST_F(UpdateRun, WrongChecksumLeavesTheTargetUnchanged)
{
    WriteFile(Programm + "ombrix2009.dat", "echt");
    Server.Files["/s/a.dat"] = "untergeschoben";
    struct Case { QString name; QStringList lines; };
    const Case cases[] = {
        {"falsche Prüfsumme", {Sha("echt, aber anders"), Line("A", "/s/a.dat", "%program%\\ombrix2009.dat", 0)}},
        {"keine Prüfsumme", {Line("A", "/s/a.dat", "%program%\\ombrix2009.dat", 0)}},
        {"Prüfsumme einer anderen Zeile", {Sha("untergeschoben"), "// Kommentar", Line("B", "/s/b", "%program%\\b", 0),
                                           Line("A", "/s/a.dat", "%program%\\ombrix2009.dat", 0)}},
    };
    for (const auto &c : cases) {
        Engine.setUpdatescript(Script(c.lines), false);
        ASSERT_EQ(Engine.ResultCode(), urUpdatesVorhanden) << c.name.toStdString();
        EXPECT_FALSE(Engine.executeUpdatescript(true)) << c.name.toStdString();
        EXPECT_EQ(ReadFile(Programm + "ombrix2009.dat"), "echt") << c.name.toStdString();
        EXPECT_EQ(QDir(Programm).entryList({"upd*.tmp"}, QDir::Files).size(), 0);
    }
}

TEST_F(UpdateRun, NewFileThatAppearedMeanwhileIsNeitherReplacedNorDeleted)
{
    Server.Files["/s/neu.dat"] = "neu";
    Engine.setUpdatescript(Script({Sha("neu"), Line("Neu", "/s/neu.dat", "%program%\\neu.dat", 3)}), false);
    ASSERT_EQ(Element("Neu")->Elementstatus, esNeu);
    // Someone puts a file there while it is downloaded.
    Engine.OnStatusEvent = [this](TUpdateClass *, TUpdateClassObjekt *, int Status) {
        if (Status == gfsConnecting)
            WriteFile(Programm + "neu.dat", "fremd");
    };
    EXPECT_FALSE(Engine.executeUpdatescript(true));
    EXPECT_EQ(ReadFile(Programm + "neu.dat"), "fremd");
}

TEST_F(UpdateRun, NewsLineDoesNotStopTheElementsAfterIt)
{
    Server.Files["/s/a.dat"] = "a";
    Engine.setUpdatescript(Script({Line("Neuigkeiten", "/n.htm", "%program%\\hilfe\\n.htm", 0, "news"),
                                   Sha("a"), Line("A", "/s/a.dat", "%program%\\a.dat", 1)}),
                           false);
    EXPECT_TRUE(Engine.executeUpdatescript(true));
    EXPECT_EQ(ReadFile(Programm + "a.dat"), "a");
}

TEST_F(UpdateRun, FileSourceIsCheckedAndCopiedUnderItsOwnName)
{
    const QString quelle = Dir.filePath("cd/neu.dat");
    WriteFile(quelle, "vom Datenträger");
    Engine.setUpdatescript(Script({Sha("vom Datenträger"),
                                   Line("CD", "file://" + quelle, "%program%\\daten\\x.dat", 0, QString(), "file://")}),
                           false);
    EXPECT_TRUE(Engine.executeUpdatescript(true));
    EXPECT_EQ(ReadFile(Programm + "daten/neu.dat"), "vom Datenträger");
    EXPECT_TRUE(Engine.RestoreAll());
    EXPECT_FALSE(QFileInfo::exists(Programm + "daten/neu.dat"));

    Engine.setUpdatescript(Script({Sha("etwas anderes"),
                                   Line("CD", quelle, "%program%\\daten\\x.dat", 0, QString(), "file://")}),
                           false);
    EXPECT_FALSE(Engine.executeUpdatescript(true));
    EXPECT_FALSE(QFileInfo::exists(Programm + "daten/neu.dat"));
}

TEST_F(UpdateRun, CancelDuringADownloadRestoresAll)
{
    WriteFile(Programm + "eins.dat", "alte eins");
    Server.Files["/s/eins.dat"] = "neue eins";
    Server.Files["/s/gross.dat"] = QByteArray(100000, 'g');
    Server.Hold << "/s/gross.dat";
    Engine.setUpdatescript(Script({Sha("neue eins"), Line("Eins", "/s/eins.dat", "%program%\\eins.dat", 9),
                                   Sha(Server.Files["/s/gross.dat"]), Line("Gross", "/s/gross.dat", "%program%\\gross.dat", 100000)}),
                           false);
    // The user presses cancel while the second download hangs.
    Engine.OnStatusEvent = [this](TUpdateClass *, TUpdateClassObjekt *O, int Status) {
        if (O && O->Anzeigename == "Gross" && Status == gfsConnecting)
            QTimer::singleShot(300, &Engine, [this] { Engine.Cancel(true); });
    };
    EXPECT_FALSE(Engine.executeUpdatescript(true));
    EXPECT_TRUE(Engine.Cancelled());
    EXPECT_EQ(ReadFile(Programm + "eins.dat"), "alte eins");
    EXPECT_FALSE(QFileInfo::exists(Programm + "gross.dat"));
    EXPECT_EQ(QDir(Programm).entryList({"upd*.tmp"}, QDir::Files).size(), 0);
}

TEST_F(UpdateRun, RefusedConnectionFailsTheElement)
{
    quint16 port;
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        port = closed.serverPort();
    }
    Engine.UpdateServer = QStringLiteral("127.0.0.1:%1").arg(port);
    WriteFile(Programm + "eins.dat", "alt");
    Engine.setUpdatescript(Script({Sha("x"), Line("Eins", "/s/eins.dat", "%program%\\eins.dat", 1)}), false);
    QList<int> states;
    Engine.OnStatusEvent = [&states](TUpdateClass *, TUpdateClassObjekt *, int Status) { states << Status; };
    EXPECT_FALSE(Engine.executeUpdatescript(true));
    EXPECT_EQ(ReadFile(Programm + "eins.dat"), "alt");
    EXPECT_EQ(states, (QList<int>{gfsConnecting, gfsConnectionFailed}));
}

TEST_F(UpdateRun, ScriptIsFetchedWithItsQueryAndTheLogOnlyOnRequest)
{
    Engine.UpdateinfoFile = "/support/ombrix2009.ver?ver=89012&prd=none";
    const QString script = Script({Line("A", "/s/a", "%program%\\a.dat", 0)});
    Server.Files["/support/ombrix2009.ver?ver=89012&prd=none"] = script.toUtf8();
    QList<int> states;
    Engine.OnStatusEvent = [&states](TUpdateClass *, TUpdateClassObjekt *, int Status) { states << Status; };
    EXPECT_EQ(Engine.FetchUpdateScript(false), urUpdatesVorhanden);
    EXPECT_EQ(states.first(), gfsConnecting);
    EXPECT_EQ(states.last(), gfsSuccess);
    ASSERT_EQ(Server.Requests.size(), 1);
    EXPECT_EQ(Server.Requests[0].Path, "/support/ombrix2009.ver?ver=89012&prd=none");
    EXPECT_FALSE(Server.Requests[0].Headers.contains("Authorization"));
    const int count = Engine.Count();

    // The answer to a log upload is only logged; the element list stays.
    const QString log = Dir.filePath("log/");
    QDir().mkpath(log);
    EventHandler()->SetLogFile("updatetest", log);
    EventHandler()->AddEvent("Test", "Protokollzeile", LOG_ERR);
    Server.Files["/support/ombrix2009.ver?ver=89012&prd=none"] = "// {\nganz=anders\n// }\n";
    Engine.PostProtokoll();
    TUpdateClass::WaitWhile([this] { return Server.Requests.size() < 2; });
    TUpdateClass::WaitWhile([this, &states] { return states.last() != gfsSuccess || states.size() < 4; });
    EXPECT_EQ(Server.Requests[1].Method, "POST");
    EXPECT_TRUE(Server.Requests[1].Body.contains("Protokollzeile"));
    EXPECT_EQ(Engine.Count(), count);
    EXPECT_EQ(Engine.ResultCode(), urUpdatesVorhanden);

    // Nothing there: no script.
    Engine.UpdateinfoFile = "/support/fehlt.ver";
    EXPECT_EQ(Engine.FetchUpdateScript(false), urKeinSkript);
}

// A server that sends more than the script's size for an element is cut off as soon as it has
// passed it: nothing beside the target grows past that size, the target stays, the run is undone.
TEST_F(UpdateRun, DownloadLargerThanTheScriptsSizeIsStoppedAtOnce)
{
    WriteFile(Programm + "eins.dat", "alte eins");
    WriteFile(Programm + "zehn.dat", "alte zehn");
    Server.Files["/s/eins.dat"] = "neue eins";
    const QByteArray flood(3 * 1024 * 1024, 'f');
    Server.Files["/s/zehn.dat"] = flood;
    Server.Files["/s/ohne.dat"] = flood;
    Server.NoLength << "/s/ohne.dat";
    for (const QString remote : {"/s/zehn.dat", "/s/ohne.dat"}) {
        qint64 largest = 0;
        Engine.setUpdatescript(Script({Sha("neue eins"), Line("Eins", "/s/eins.dat", "%program%\\eins.dat", 9),
                                       Sha("0123456789"), Line("Zehn", remote, "%program%\\zehn.dat", 10)}),
                               false);
        Engine.OnStatusEvent = [&](TUpdateClass *, TUpdateClassObjekt *O, int) {
            if (O && !O->Ladedatei.isEmpty())
                largest = qMax(largest, QFileInfo(O->Ladedatei).size());
        };
        Engine.LastTransferError.clear();
        EXPECT_FALSE(Engine.executeUpdatescript(true)) << remote.toStdString();
        EXPECT_LE(largest, 10) << remote.toStdString();
        EXPECT_TRUE(Engine.LastTransferError.startsWith("Die Antwort des Servers ist größer als erwartet"))
            << Engine.LastTransferError.toStdString();
        EXPECT_EQ(ReadFile(Programm + "zehn.dat"), "alte zehn");
        EXPECT_EQ(ReadFile(Programm + "eins.dat"), "alte eins");
        EXPECT_EQ(QDir(Programm).entryList({"upd*.tmp"}, QDir::Files).size(), 0);
    }
}

// The script itself has a limit no real script reaches: a larger answer is no script.
TEST_F(UpdateRun, ScriptLargerThanAnyRealScriptIsRefused)
{
    Engine.UpdateinfoFile = "/support/ombrix2009.ver";
    const QString lines = QString("K=\n").repeated(int(TUpdateClass::MaxScriptSize / 3) + 10);
    Server.Files["/support/ombrix2009.ver"] = Script({lines}).toUtf8();
    EXPECT_EQ(Engine.FetchUpdateScript(false), urKeinSkript);
    EXPECT_EQ(Engine.Count(), 0);
    EXPECT_FALSE(Engine.LastTransferError.isEmpty());
    // Just below it is read.
    Server.Files["/support/ombrix2009.ver"] = Script({Line("A", "/s/a", "%program%\\a.dat", 0)}).toUtf8();
    EXPECT_EQ(Engine.FetchUpdateScript(false), urUpdatesVorhanden);
}

// A "file://" element is copied under its source's own name: when that name differs from the
// target and such a file exists, that file is backed up first and a rollback brings it back.
TEST_F(UpdateRun, FileSourceUnderAnotherNameBacksUpTheFileItReplaces)
{
    const QString quelle = Dir.filePath("cd/anders.dat");
    WriteFile(quelle, "vom Datenträger");
    WriteFile(Programm + "daten/anders.dat", "fremde Datei");
    WriteFile(Programm + "daten/ziel.dat", "Ziel");
    Server.Files["/s/b.dat"] = "b";
    const QStringList lines = {Sha("vom Datenträger"),
                               Line("CD", "file://" + quelle, "%program%\\daten\\ziel.dat", 0, QString(), "file://")};
    // Undone by hand after a good run, and undone by the run when a later element fails.
    for (const bool laterFails : {false, true}) {
        QStringList script = lines;
        if (laterFails)
            script << Sha("nicht b") << Line("B", "/s/b.dat", "%program%\\b.dat", 1);
        Engine.setUpdatescript(Script(script), false);
        ASSERT_EQ(Engine.ResultCode(), urUpdatesVorhanden);
        if (!laterFails) {
            ASSERT_TRUE(Engine.executeUpdatescript(true));
            EXPECT_EQ(ReadFile(Programm + "daten/anders.dat"), "vom Datenträger");
            EXPECT_TRUE(Engine.RestoreAll());
        } else {
            EXPECT_FALSE(Engine.executeUpdatescript(true));
        }
        EXPECT_EQ(ReadFile(Programm + "daten/anders.dat"), "fremde Datei") << laterFails;
        EXPECT_EQ(ReadFile(Programm + "daten/ziel.dat"), "Ziel") << laterFails;
    }
}

// A delete line for a file that is gone already is done: nothing is fetched and the update does
// not fail (and undo everything) on every computer that lacks the file.
TEST_F(UpdateRun, DeleteOfAnAbsentFileIsDone)
{
    WriteFile(Programm + "eins.dat", "alte eins");
    Server.Files["/s/eins.dat"] = "neue eins";
    Engine.setUpdatescript(Script({Line("Weg", "/s/weg.dat", "%program%\\weg.dat", 0, "delete")}), false);
    EXPECT_EQ(Engine.ResultCode(), urAktuell);
    EXPECT_EQ(Element("Weg")->Elementstatus, esAktuell);

    Engine.setUpdatescript(Script({Line("Weg", "/s/weg.dat", "%program%\\weg.dat", 0, "delete"),
                                   Sha("neue eins"), Line("Eins", "/s/eins.dat", "%program%\\eins.dat", 9)}),
                           false);
    ASSERT_EQ(Engine.ResultCode(), urUpdatesVorhanden);
    EXPECT_TRUE(Engine.executeUpdatescript(true));
    EXPECT_EQ(Element("Weg")->Ergebnis, erErledigt);
    EXPECT_EQ(ReadFile(Programm + "eins.dat"), "neue eins");
    EXPECT_FALSE(QFileInfo::exists(Programm + "weg.dat"));
    for (const auto &r : Server.Requests)
        EXPECT_NE(r.Path, "/s/weg.dat");

    // Gone between reading the script and the run: deleted all the same.
    WriteFile(Programm + "weg.dat", "weg");
    Engine.setUpdatescript(Script({Line("Weg", "/s/weg.dat", "%program%\\weg.dat", 0, "delete")}), false);
    ASSERT_EQ(Element("Weg")->Elementstatus, esLoeschen);
    QFile::remove(Programm + "weg.dat");
    EXPECT_TRUE(Engine.executeUpdatescript(true));
}

// A script is the same text whether it is fetched or opened from disk: a script written in
// Windows-1252 keeps its signature both ways.
TEST_F(UpdateRun, FetchedScriptIsDecodedAsOneOpenedFromDisk)
{
    const QString text = Script({Line("Größe und Maße", "/s/a", "%program%\\a.dat", 0)});
    bool lossy = true;
    const QByteArray cp1252 = EncodeWindows1252(text, &lossy);
    ASSERT_FALSE(lossy);
    ASSERT_NE(cp1252, text.toUtf8());
    for (const QByteArray &bytes : {cp1252, text.toUtf8()}) {
        const QString file = Dir.filePath("skript.ver");
        WriteFile(file, bytes);
        EXPECT_EQ(Engine.LoadScriptFromFile(file), urUpdatesVorhanden);
        Engine.UpdateinfoFile = "/support/skript.ver";
        Server.Files["/support/skript.ver"] = bytes;
        EXPECT_EQ(Engine.FetchUpdateScript(false), urUpdatesVorhanden);
        EXPECT_EQ(Element("Größe und Maße")->Anzeigename, "Größe und Maße");
    }
}

// A target with a NUL never reaches the file whose name stands before it: the program itself
// stays as it is.
TEST_F(UpdateRun, TargetWithANulNeverReachesTheFileBeforeIt)
{
    Server.Files["/s/x"] = "fremd";
    Engine.setUpdatescript(Script({Sha("fremd"), Line("X", "/s/x", "%program%\\ombrix2009" + QString(QChar(0)) + ".neu", 5)}), false);
    EXPECT_EQ(Engine.ResultCode(), urFehler);
    EXPECT_FALSE(Engine.executeUpdatescript(true));
    EXPECT_EQ(ReadFile(Programm + "ombrix2009"), "programm");
    EXPECT_EQ(QDir(Programm).entryList(QDir::Files), (QStringList{"ombrix2009", "update"}));
}

// A link put in after the script was read leads neither a write nor a delete out of the folders:
// the run asks again where each target leads before it touches it.
TEST_F(UpdateRun, LinkPutInAfterReadingLeadsNothingOutside)
{
    const QString aussen = Dir.filePath("aussen/");
    Server.Files["/s/neu.dat"] = "neu";
    struct Case { QString name; QStringList lines; QString file; };
    const Case cases[] = {
        {"Schreiben", {Sha("neu"), Line("Neu", "/s/neu.dat", "%program%\\spaeter\\neu.dat", 3)}, "neu.dat"},
        {"Löschen", {Line("Weg", "/s/weg.dat", "%program%\\spaeter\\weg.dat", 0, "delete")}, "weg.dat"},
    };
    for (const auto &c : cases) {
        QFile::remove(Programm + "spaeter");
        WriteFile(Programm + "spaeter/weg.dat", "drinnen");
        WriteFile(aussen + "neu.dat", "draußen");
        WriteFile(aussen + "weg.dat", "draußen");
        Engine.setUpdatescript(Script(c.lines), false);
        ASSERT_EQ(Engine.ResultCode(), urUpdatesVorhanden) << c.name.toStdString();
        // The folder is swapped for a link that leads out of the installation.
        ASSERT_TRUE(QDir(Programm + "spaeter").removeRecursively());
        ASSERT_TRUE(QFile::link(Dir.filePath("aussen"), Programm + "spaeter"));
        EXPECT_FALSE(Engine.executeUpdatescript(true)) << c.name.toStdString();
        EXPECT_EQ(ReadFile(aussen + c.file), "draußen") << c.name.toStdString();
        EXPECT_EQ(QDir(aussen).entryList(QDir::Files).size(), 2) << c.name.toStdString();
    }
    // Nor does a rollback after the run.
    QFile::remove(Programm + "spaeter");
    WriteFile(Programm + "spaeter/weg.dat", "drinnen");
    Engine.setUpdatescript(Script(cases[0].lines), false);
    ASSERT_TRUE(Engine.executeUpdatescript(true));
    ASSERT_TRUE(QDir(Programm + "spaeter").removeRecursively());
    ASSERT_TRUE(QFile::link(Dir.filePath("aussen"), Programm + "spaeter"));
    EXPECT_FALSE(Engine.RestoreAll());
    EXPECT_EQ(ReadFile(aussen + "neu.dat"), "draußen");
    EXPECT_EQ(QDir(aussen).entryList(QDir::Files).size(), 2);
}

// A new file that the rollback cannot take away again makes the rollback fail: the file is left
// and the element is not counted as undone.
TEST_F(UpdateRun, RestoreThatCannotRemoveANewFileFails)
{
    Server.Files["/s/neu.dat"] = "neu";
    Engine.setUpdatescript(Script({Sha("neu"), Line("Neu", "/s/neu.dat", "%program%\\neu.dat", 3)}), false);
    ASSERT_TRUE(Engine.executeUpdatescript(true));
    ASSERT_EQ(ReadFile(Programm + "neu.dat"), "neu");
    // A folder with content stands where the new file was: it cannot be removed as a file.
    ASSERT_TRUE(QFile::remove(Programm + "neu.dat"));
    WriteFile(Programm + "neu.dat/inhalt", "x");
    EXPECT_FALSE(Engine.RestoreAll());
    EXPECT_NE(Element("Neu")->Ergebnis, erRueckgaengig);
    EXPECT_TRUE(QFileInfo::exists(Programm + "neu.dat/inhalt"));
}
