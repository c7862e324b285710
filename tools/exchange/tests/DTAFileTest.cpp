// The exchange file: a real project with its rain data file packed and unpacked, and files from
// outside that must be refused before anything is written.

#include "DTATestSupport.h"

#include "Utanlage.h"
#include "uOBDTAClasses.h"
#include "uSysTools.h"
#include "uDach.h"
#include "uApplicationClasses.h"
#include "uDTARegIniFile.h"
#include "uUpdateVariants.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A record that claims to be an exchange file but carries a property of its own.
class TFremdDTA : public TComponent
{
public:
    OB_STORED_CLASS
    QString OrgProjektFile = QStringLiteral("Haus.OB5");
    QString OrgRegenFile = QStringLiteral("Regen.rn7");
    QString Version = QStringLiteral("9.9.9");
    QString Schadcode;
    bool MitVersion = false;
    bool MitKind = false;
    TComponent Kind;
    void GetChildren(const std::function<void(const TComponent &)> &Proc) const override
    {
        if (MitKind)
            Proc(Kind);
    }
};

const TClassInfo &TFremdDTA::StaticClassInfo()
{
    using C = TFremdDTA;
    using P = TProps<C>;
    static const TClassInfo info("TDTAFile", &TComponent::StaticClassInfo(), {
        P::String("Version", &C::Version).Stored(&C::MitVersion),
        P::String("OrgProjektFile", &C::OrgProjektFile),
        P::String("OrgRegenFile", &C::OrgRegenFile),
        P::String("Schadcode", &C::Schadcode),
    });
    return info;
}

QByteArray Record(const TComponent &C)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteComponentRecord(b, C).Ok);
    return b.data();
}

QByteArray DTARecord(const QString &Projekt, const QString &Regen)
{
    TDTAFile d;
    d.Titel = QStringLiteral("Fremd");
    d.OrgProjektFile = Projekt;
    d.OrgRegenFile = Regen;
    d.Niederschlagsdaten = {QStringLiteral("INFO~Ort=X")};
    return Record(d);
}

} // namespace

class DTAFile : public TDTAFixture
{
};

// Packs the shipped example with a rain file that lies only in the own rain data folder, and
// unpacks it into a new folder: the project opens there, refers to the rain file beside it, and
// both files are what was packed.
TEST_F(DTAFile, RoundTripWithARealProjectAndItsRainFile)
{
    const QString projekt = PrepareProject(QStringLiteral("Haus Muster.OB5"), QStringLiteral("Testregen.rn7"));
    const QString regen = PlaceRainFile(Regenspenden + QStringLiteral("Eigene/"));

    TDTAFile a;
    ASSERT_EQ(a.LoadFromProjekt(projekt), 0) << a.LastError().toStdString();
    EXPECT_TRUE(a.LoadedFromProjekt());
    EXPECT_EQ(QFileInfo(a.OrgRegenFile).canonicalFilePath(), QFileInfo(regen).canonicalFilePath());
    EXPECT_EQ(a.OrgProjektFile, QFileInfo(projekt).absoluteFilePath());
    EXPECT_EQ(a.Niederschlagsdaten.size(), 10);
    EXPECT_EQ(a.Niederschlagsdaten.value(6), QStringLiteral("INFO~Ort=Münster"));
    a.Titel = QStringLiteral("Familie Muster, Musterstadt");
    a.Aktenzeichen = QStringLiteral("BSP-EFH-01");
    a.Techniker = QStringLiteral("Beispiel");
    a.Bemerkung = QStringLiteral("Erste Zeile\r\nZweite Zeile mit ß");
    const QString pda = Dir.filePath(QStringLiteral("Haus.PDA"));
    ASSERT_EQ(a.SaveToExchangeFile(pda), 0) << a.LastError().toStdString();
    EXPECT_TRUE(a.WrittenToExchangeFile());
    EXPECT_FALSE(a.LoadedFromProjekt());
    EXPECT_GT(a.Datum, 0.0);

    TDTAFile b;
    ASSERT_EQ(b.LoadFromExchangeFile(pda), 0) << b.LastError().toStdString();
    EXPECT_TRUE(b.ReadFromExchangeFile());
    EXPECT_EQ(b.Titel, a.Titel);
    EXPECT_EQ(b.Aktenzeichen, a.Aktenzeichen);
    EXPECT_EQ(b.Techniker, a.Techniker);
    EXPECT_EQ(b.Bemerkung, a.Bemerkung);
    EXPECT_DOUBLE_EQ(b.Datum, a.Datum);
    EXPECT_EQ(b.OrgProjektFile, a.OrgProjektFile);
    EXPECT_EQ(b.OrgRegenFile, a.OrgRegenFile);
    EXPECT_EQ(b.Niederschlagsdaten, a.Niederschlagsdaten);

    const QString ziel = Dir.filePath(QStringLiteral("Import/"));
    ASSERT_TRUE(QDir().mkpath(ziel));
    ASSERT_EQ(b.ExtractTo(ziel), 0) << b.LastError().toStdString();
    const QString neuProjekt = QDir(ziel).canonicalPath() + QStringLiteral("/Haus Muster.OB5");
    const QString neuRegen = QDir(ziel).canonicalPath() + QStringLiteral("/Testregen.rn7");
    EXPECT_EQ(QDir(ziel).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              (QStringList{QStringLiteral("Haus Muster.OB5"), QStringLiteral("Testregen.rn7")}));
    EXPECT_EQ(ReadBytes(neuRegen), ReadBytes(regen));

    // The unpacked project is the packed one, referring to the rain file beside it.
    TProjekt q;
    QString message;
    ASSERT_TRUE(q.LoadProjekt(neuProjekt, message)) << message.toStdString();
    EXPECT_EQ(q.Regenfilename, neuRegen);
    EXPECT_EQ(q.Aktenzeichen, QStringLiteral("BSP-EFH-01"));
    EXPECT_EQ(q.Klient()->GetName(), QStringLiteral("Muster"));
    TProjekt original;
    ASSERT_TRUE(original.LoadProjekt(projekt, message));
    ASSERT_EQ(q.Verbraucher().size(), original.Verbraucher().size());
    EXPECT_EQ(q.Daecher().size(), original.Daecher().size());
    original.Regenfilename = neuRegen;
    const QString vergleich = Dir.filePath(QStringLiteral("vergleich.OB5"));
    ASSERT_TRUE(original.SaveProjektAs(vergleich));
    EXPECT_TRUE(ReadBytes(vergleich) == ReadBytes(neuProjekt)) << "the unpacked project differs from the packed one";
    EXPECT_EQ(Meldungen.Count(), 0);
}

// The record holds the class name and the writable values in their order, the project's records
// behind them, and neither the version nor values left at their defaults.
TEST_F(DTAFile, FileLayoutIsOneRecordOfTheExchangeClass)
{
    const QString projekt = PrepareProject(QStringLiteral("P.OB5"), QStringLiteral("Testregen.rn7"));
    PlaceRainFile(Regenspenden);
    TDTAFile a;
    ASSERT_EQ(a.LoadFromProjekt(projekt), 0);
    a.Titel = QStringLiteral("T");
    const QString pda = Dir.filePath(QStringLiteral("p.PDA"));
    ASSERT_EQ(a.SaveToExchangeFile(pda), 0);
    const QByteArray bytes = ReadBytes(pda);
    EXPECT_TRUE(bytes.startsWith(QByteArray("TPF0\x08TDTAFile\x00", 14)));
    qsizetype last = 0;
    for (const char *name : {"Titel", "Datum", "OrgProjektFile", "OrgRegenFile", "Niederschlagsdaten.Strings",
                             "ProjektDaten"}) {
        const qsizetype at = bytes.indexOf(name, last);
        EXPECT_GT(at, last) << name;
        last = at;
    }
    // The project's own records behind "ProjektDaten" carry names of their own.
    const QByteArray values = bytes.left(bytes.indexOf("ProjektDaten"));
    // A property entry is its name behind its length byte ("INFO~Version=" of the rain data is none).
    for (const QByteArray &absent : {QByteArray("Version"), QByteArray("Aktenzeichen"), QByteArray("Techniker"),
                                    QByteArray("Bemerkung")})
        EXPECT_EQ(values.indexOf(char(absent.size()) + absent), -1) << absent.constData();
}

// A file of a writer that left the project out still reads and unpacks: the project then has the
// values of a new project and refers to its rain file.
TEST_F(DTAFile, FileWithoutProjectDataUnpacksIntoANewProject)
{
    const QString pda = Dir.filePath(QStringLiteral("alt.PDA"));
    WriteBytes(pda, DTARecord(QStringLiteral("C:\\Projekte\\Alt.OB5"), QStringLiteral("C:\\Regen\\Alt.rn7")));
    TDTAFile b;
    ASSERT_EQ(b.LoadFromExchangeFile(pda), 0) << b.LastError().toStdString();
    const QString ziel = Dir.filePath(QStringLiteral("Neu"));
    QDir().mkpath(ziel);
    ASSERT_EQ(b.ExtractTo(ziel), 0);
    TProjekt q;
    QString message;
    ASSERT_TRUE(q.LoadProjekt(ziel + QStringLiteral("/Alt.OB5"), message)) << message.toStdString();
    EXPECT_EQ(QFileInfo(q.Regenfilename).fileName(), QStringLiteral("Alt.rn7"));
    EXPECT_EQ(ReadBytes(ziel + QStringLiteral("/Alt.rn7")), QByteArray("INFO~Ort=X\r\n"));
}

// Only the last part of a stored name counts, "\" and "/" alike; names that are no file name
// are refused.
TEST(DTAFileNames, SafeFileNameTakesTheLastPartOnly)
{
    const struct
    {
        const char *Stored;
        const char *Expected;
    } cases[] = {
        {"C:\\Projekte\\Haus.OB5", "Haus.OB5"},
        {"..\\..\\..\\etc\\passwd", "passwd"},
        {"../../.bashrc", ".bashrc"},
        {"/tmp/x/Regen.rn7", "Regen.rn7"},
        {"Haus.OB5", "Haus.OB5"},
        {"", ""},
        {"   ", ""},
        {".", ""},
        {"..", ""},
        {"C:\\Projekte\\..", ""},
        {"C:\\Projekte\\", ""},
        {"a/b/", ""},
        {"Zeile\nUmbruch.OB5", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TDTAFile::SafeFileName(QString::fromUtf8(c.Stored)), QString::fromUtf8(c.Expected)) << c.Stored;
}

// Hostile or damaged files are refused when they are read: nothing is written, and nothing of
// what was read before stays behind.
TEST_F(DTAFile, HostileFilesAreRefusedAndChangeNothing)
{
    const QString gut = Dir.filePath(QStringLiteral("gut.PDA"));
    WriteBytes(gut, DTARecord(QStringLiteral("Gut.OB5"), QStringLiteral("Gut.rn7")));
    const QByteArray gutBytes = ReadBytes(gut);

    TFremdDTA fremd;
    TFremdDTA mitVersion;
    mitVersion.MitVersion = true;
    TFremdDTA mitKind;
    mitKind.Schadcode.clear();
    mitKind.MitKind = true;
    const QByteArray projektDatei = ReadBytes(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Einfamilienhaus.OB5"));
    fremd.Schadcode = QStringLiteral("rm -rf");

    const struct
    {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"leere Namen", DTARecord(QString(), QString())},
        {"Projektname ..", DTARecord(QStringLiteral(".."), QStringLiteral("R.rn7"))},
        {"Regenname .", DTARecord(QStringLiteral("P.OB5"), QStringLiteral("C:\\x\\."))},
        {"Ordner statt Datei", DTARecord(QStringLiteral("C:\\Projekte\\"), QStringLiteral("R.rn7"))},
        {"gleiche Namen", DTARecord(QStringLiteral("C:\\a\\Haus.OB5"), QStringLiteral("D:\\b\\HAUS.ob5"))},
        {"abgeschnitten", gutBytes.left(gutBytes.size() / 2)},
        {"nur Kennung", QByteArray("TPF0")},
        {"leer", QByteArray()},
        {"fremde Klasse", projektDatei},
        {"fremde Eigenschaft", Record(fremd)},
        {"Version in der Datei", Record(mitVersion)},
        {"Unterkomponente", Record(mitKind)},
        {"Datenmüll", QByteArray(300, '\xF7')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TDTAFile d;
        ASSERT_EQ(d.LoadFromExchangeFile(gut), 0);
        const QString datei = Dir.filePath(QStringLiteral("boese.PDA"));
        WriteBytes(datei, c.Bytes);
        const QStringList vorher = QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_EQ(d.LoadFromExchangeFile(datei), -1);
        EXPECT_FALSE(d.LastError().isEmpty());
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), vorher);
        // Nothing of the earlier read stays ready for unpacking.
        EXPECT_FALSE(d.ReadFromExchangeFile());
        EXPECT_TRUE(d.OrgProjektFile.isEmpty());
        EXPECT_TRUE(d.Titel.isEmpty());
    }
    EXPECT_EQ(Meldungen.Count(), 0);
}

// Unpacking checks again: a traversal name lands in the folder under its last part, unusable
// names and entries that exist already (a link among them) are refused without writing.
TEST_F(DTAFile, ExtractWritesOnlyIntoTheNewFolder)
{
    const QString ziel = Dir.filePath(QStringLiteral("Ziel"));
    const QString draussen = Dir.filePath(QStringLiteral("draussen.rn7"));
    {
        QDir().mkpath(ziel);
        TDTAFile d;
        d.OrgProjektFile = QStringLiteral("..\\..\\Haus.OB5");
        d.OrgRegenFile = QStringLiteral("../Regen.rn7");
        d.Niederschlagsdaten = {QStringLiteral("INFO~Ort=X")};
        ASSERT_EQ(d.ExtractTo(ziel), 0);
        EXPECT_EQ(QDir(ziel).entryList(QDir::Files), (QStringList{QStringLiteral("Haus.OB5"), QStringLiteral("Regen.rn7")}));
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList());
    }
    const struct
    {
        const char *Name;
        QString Projekt;
        QString Regen;
        bool Link;
    } cases[] = {
        {"leer", QString(), QStringLiteral("R.rn7"), false},
        {"..", QStringLiteral("P.OB5"), QStringLiteral(".."), false},
        {"gleich", QStringLiteral("P.OB5"), QStringLiteral("p.ob5"), false},
        {"Verweis", QStringLiteral("P.OB5"), QStringLiteral("Regen.rn7"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString leer = Dir.filePath(QStringLiteral("leer_%1").arg(QString::fromLatin1(c.Name)));
        QDir().mkpath(leer);
        if (c.Link) {
            ASSERT_TRUE(QFile::link(draussen, leer + QStringLiteral("/Regen.rn7")));
        }
        TDTAFile d;
        d.OrgProjektFile = c.Projekt;
        d.OrgRegenFile = c.Regen;
        d.Niederschlagsdaten = {QStringLiteral("INFO~Ort=X")};
        EXPECT_EQ(d.ExtractTo(leer), 4);
        EXPECT_FALSE(d.LastError().isEmpty());
        EXPECT_EQ(QDir(leer).entryList(QDir::Files | QDir::System), c.Link ? QStringList{QStringLiteral("Regen.rn7")} : QStringList());
        EXPECT_FALSE(QFileInfo::exists(draussen));
    }
}

// A rain file that cannot be written is reported, and the project file written before it goes
// again: an import is whole or not there.
TEST_F(DTAFile, RainFileThatCannotBeWrittenIsReported)
{
    const QString ziel = Dir.filePath(QStringLiteral("Ziel"));
    QDir().mkpath(ziel);
    TDTAFile d;
    d.OrgProjektFile = QStringLiteral("Haus.OB5");
    d.OrgRegenFile = QString(300, QLatin1Char('r')) + QStringLiteral(".rn7");
    d.Niederschlagsdaten = {QStringLiteral("INFO~Ort=X")};
    EXPECT_EQ(d.ExtractTo(ziel), 3);
    EXPECT_TRUE(d.LastError().startsWith(QStringLiteral("Die Niederschlagsdatei"))) << d.LastError().toStdString();
    EXPECT_EQ(QDir(ziel).entryList(QDir::Files), QStringList());
}

// Packing: a missing project gives 2, a project whose rain file is nowhere gives 3 with the name.
TEST_F(DTAFile, PackingReportsMissingProjectAndRainFile)
{
    TDTAFile d;
    EXPECT_EQ(d.LoadFromProjekt(Dir.filePath(QStringLiteral("fehlt.OB5"))), 2);
    const QString projekt = PrepareProject(QStringLiteral("P.OB5"), QStringLiteral("Nirgends.rn7"));
    EXPECT_EQ(d.LoadFromProjekt(projekt), 3);
    EXPECT_EQ(d.LastError(), QStringLiteral("Nirgends.rn7"));
    EXPECT_FALSE(d.LoadedFromProjekt());
}

// An old settings file of the tool is taken over into the configuration once and deleted; a
// second start finds none and changes nothing.
TEST_F(DTAFile, OldSettingsFileIsTakenOverOnce)
{
    const QString frg = Dir.filePath(QStringLiteral("obxch.frg"));
    const QString cfg = Dir.filePath(QStringLiteral("obxch.cfg.xml"));
    WriteBytes(frg, "[Fenster]\r\nLinks=10\r\nOben=20\r\n; Kommentar\r\n[Pfade]\r\nExport=C:\\Austausch\\Export\r\n");
    TApplicationIniFile config(cfg);
    EXPECT_EQ(TakeOverOldSettings(frg, config), 3);
    EXPECT_FALSE(QFileInfo::exists(frg));
    TApplicationIniFile gelesen(cfg);
    EXPECT_EQ(gelesen.ReadString(QStringLiteral("Fenster"), QStringLiteral("Links"), QString()), QStringLiteral("10"));
    EXPECT_EQ(gelesen.ReadString(QStringLiteral("Fenster"), QStringLiteral("Oben"), QString()), QStringLiteral("20"));
    EXPECT_EQ(gelesen.ReadString(QStringLiteral("Pfade"), QStringLiteral("Export"), QString()),
              QStringLiteral("C:\\Austausch\\Export"));
    const QByteArray vorher = ReadBytes(cfg);
    EXPECT_EQ(TakeOverOldSettings(frg, config), 0);
    EXPECT_EQ(ReadBytes(cfg), vorher);
}

// The rain data file is unpacked byte for byte as it was packed: a Windows-1252 file (the rain
// data files' own code page) stays Windows-1252, a UTF-8 file stays UTF-8.
TEST_F(DTAFile, RainFileIsUnpackedInTheCodePageItWasPackedFrom)
{
    for (const QString &name : {QStringLiteral("Regen1252.rn7"), QStringLiteral("Testregen.rn7")}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray original = ReadBytes(QStringLiteral(OB_TEST_DATA "/") + name);
        WriteBytes(Regenspenden + name, original);
        const QString projekt = PrepareProject(QFileInfo(name).completeBaseName() + QStringLiteral(".OB5"), name);
        TDTAFile a;
        ASSERT_EQ(a.LoadFromProjekt(projekt), 0) << a.LastError().toStdString();
        const QString pda = Dir.filePath(name + QStringLiteral(".PDA"));
        ASSERT_EQ(a.SaveToExchangeFile(pda), 0) << a.LastError().toStdString();
        TDTAFile b;
        ASSERT_EQ(b.LoadFromExchangeFile(pda), 0) << b.LastError().toStdString();
        const QString ziel = Dir.filePath(QStringLiteral("Import ") + name);
        ASSERT_TRUE(QDir().mkpath(ziel));
        ASSERT_EQ(b.ExtractTo(ziel), 0) << b.LastError().toStdString();
        EXPECT_EQ(ReadBytes(ziel + QStringLiteral("/") + name), original);
    }
}

// A received file may only place the two kinds of file the program reads: a rain data file
// named "Haus.desktop" (or a project file under a foreign extension) is refused with a message
// that names it, and nothing is written.
TEST_F(DTAFile, ForeignFileNamesAreRefusedNamingTheFile)
{
    struct Case { QString projekt, regen, named; };
    const Case cases[] = {
        {QStringLiteral("C:\\P\\Haus.OB5"), QStringLiteral("C:\\R\\Haus.desktop"), QStringLiteral("Haus.desktop")},
        {QStringLiteral("C:\\P\\Haus.OB5"), QStringLiteral("C:\\R\\autostart.sh"), QStringLiteral("autostart.sh")},
        {QStringLiteral("C:\\P\\Haus.OB5"), QStringLiteral("C:\\R\\Regen"), QStringLiteral("Regen")},
        {QStringLiteral("C:\\P\\Haus.desktop"), QStringLiteral("C:\\R\\Regen.rn7"), QStringLiteral("Haus.desktop")},
        {QStringLiteral("C:\\P\\.bashrc"), QStringLiteral("C:\\R\\Regen.rn7"), QStringLiteral(".bashrc")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        TDTAFile b;
        EXPECT_EQ(b.LoadFromExchangeData(DTARecord(c.projekt, c.regen)), -1);
        EXPECT_TRUE(b.LastError().contains(QLatin1Char('"') + c.named + QLatin1Char('"'))) << b.LastError().toStdString();
        EXPECT_FALSE(b.ReadFromExchangeFile());
        // Unpacking a file with such names (however it came about) writes nothing either.
        TDTAFile d;
        d.OrgProjektFile = c.projekt;
        d.OrgRegenFile = c.regen;
        const QString ziel = Dir.filePath(QStringLiteral("Ziel"));
        ASSERT_TRUE(QDir().mkpath(ziel));
        EXPECT_EQ(d.ExtractTo(ziel), 4);
        EXPECT_TRUE(QDir(ziel).isEmpty());
    }
    // Every rain data extension the program reads, in any letter case, is taken.
    for (const QString &ext : {QStringLiteral("rn7"), QStringLiteral("RNA"), QStringLiteral("rnv"), QStringLiteral("Rns"),
                              QStringLiteral("rn5")}) {
        TDTAFile b;
        EXPECT_EQ(b.LoadFromExchangeData(DTARecord(QStringLiteral("C:\\P\\Haus.ob5"), QStringLiteral("C:\\R\\Regen.") + ext)), 0)
            << ext.toStdString() << b.LastError().toStdString();
    }
}

// A damaged file read after a good one leaves nothing of the good one behind.
TEST_F(DTAFile, FailedReadClearsWhatWasReadBefore)
{
    const QByteArray gut = DTARecord(QStringLiteral("C:\\P\\Haus.OB5"), QStringLiteral("C:\\R\\Regen.rn7"));
    TDTAFile b;
    ASSERT_EQ(b.LoadFromExchangeData(gut), 0);
    ASSERT_TRUE(b.ReadFromExchangeFile());
    EXPECT_EQ(b.LoadFromExchangeData(gut.left(gut.size() / 2)), -1);
    EXPECT_FALSE(b.ReadFromExchangeFile());
    EXPECT_TRUE(b.Titel.isEmpty());
    EXPECT_TRUE(b.OrgProjektFile.isEmpty());
    EXPECT_TRUE(b.OrgRegenFile.isEmpty());
    EXPECT_TRUE(b.Niederschlagsdaten.isEmpty());
    const QString ziel = Dir.filePath(QStringLiteral("Ziel"));
    ASSERT_TRUE(QDir().mkpath(ziel));
    EXPECT_NE(b.ExtractTo(ziel), 0);
    EXPECT_TRUE(QDir(ziel).isEmpty());
}

// An export larger than a receiver reads is refused when writing, with a message; a file of that
// name stays as it was.
TEST_F(DTAFile, ExportLargerThanAReceiverReadsIsNotWritten)
{
    const QString projekt = PrepareProject(QStringLiteral("Gross.OB5"), QStringLiteral("Testregen.rn7"));
    PlaceRainFile(Regenspenden);
    TDTAFile a;
    ASSERT_EQ(a.LoadFromProjekt(projekt), 0) << a.LastError().toStdString();
    // 1100 lines of 61100 characters: 67.2 million bytes, just past the 64 MB a reader takes.
    const QString line(61100, QLatin1Char('7'));
    QStringList lines;
    for (int i = 0; i < 1100; ++i)
        lines << line;
    a.Niederschlagsdaten = lines;
    const QString pda = Dir.filePath(QStringLiteral("Gross.PDA"));
    WriteBytes(pda, "alt");
    EXPECT_EQ(a.SaveToExchangeFile(pda), 2);
    EXPECT_TRUE(a.LastError().contains(QStringLiteral("höchstens 64 MB"))) << a.LastError().toStdString();
    EXPECT_EQ(ReadBytes(pda), QByteArray("alt"));
    EXPECT_FALSE(a.WrittenToExchangeFile());
    // Well below the limit the same project is written.
    a.Niederschlagsdaten = lines.mid(0, 100);
    EXPECT_EQ(a.SaveToExchangeFile(pda), 0) << a.LastError().toStdString();
}

// In the program the old settings go into the tools' configuration, which saves only when its
// access level is left: the old file is deleted only after that save.
TEST_F(DTAFile, OldSettingsGoIntoTheToolsConfigurationThroughItsAccessLevel)
{
    const QString frg = Dir.filePath(QStringLiteral("obxch.frg"));
    const QString cfg = Dir.filePath(QStringLiteral("obxch.cfg.xml"));
    WriteBytes(frg, "[Fenster]\r\nLinks=10\r\nOben=20\r\n[Pfade]\r\nExport=C:\\Austausch\\Export\r\n");
    TToolIniFile config(cfg);
    ASSERT_TRUE(config.BeginUpdate());
    bool savedBeforeDelete = false;
    EXPECT_EQ(TakeOverOldSettings(frg, config, [&] {
                  const bool saved = config.EndUpdate();
                  savedBeforeDelete = saved && QFileInfo::exists(frg) && QFileInfo::exists(cfg);
                  return saved;
              }),
              3);
    EXPECT_TRUE(savedBeforeDelete);
    EXPECT_EQ(config.AccessLevel(), 0);
    EXPECT_FALSE(QFileInfo::exists(frg));
    TToolIniFile back(cfg);
    ASSERT_TRUE(back.Open(true));
    EXPECT_EQ(back.ReadString(QStringLiteral("Fenster"), QStringLiteral("Oben"), QString()), QStringLiteral("20"));
    EXPECT_EQ(back.ReadString(QStringLiteral("Pfade"), QStringLiteral("Export"), QString()),
              QStringLiteral("C:\\Austausch\\Export"));
}
