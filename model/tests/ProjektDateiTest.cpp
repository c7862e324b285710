// The project file: byte-exact layout of a new project, version gates, damaged records, the
// newer-version message and failing saves.

#include "RecordBytes.h"

#include "Utanlage.h"
#include "uCisternoV.h"
#include "uDach.h"
#include "uFlachenV.h"
#include "uMuldenV.h"
#include "uPumpe.h"
#include "uRigolenV.h"
#include "uRinneRohrAbfluss.h"
#include "uSchachtV.h"
#include "uStdMeldungRecorder.h"
#include "uVersickerungItem.h"
#include "uVersionConstants.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The systems of a variant in file order, with how often each writes its record.
struct SystemInFile
{
    const char *Class;
    // With 2 the same record stands twice in a row with identical content; with 1 it stands once.
    int Records;
    int MinVersion; // present when StreamVersion >= MinVersion
};
// The array order is the file order. Its first six entries also serve as the whole system list of
// a file with StreamVersion 0, so a new system must not be put among them. For StreamVersion 4 the
// gates leave twelve classes: eleven written twice and TCisternoV once, 23 records.
const SystemInFile kSysteme[] = {
    {"TFlachenV", 2, 0},  {"TMuldenV", 2, 0},       {"TRigolenV", 2, 0},        {"TRoRilV", 2, 0},
    {"TSchachtV", 2, 0},  {"TPumpschacht", 2, 0},   {"TGruendach", 2, 0},       {"TEinstaudach", 2, 0},
    {"TCisternoV", 1, 0}, {"TMuldenRigolenV", 2, 0}, {"TVersBecken", 2, 2},     {"TRegenRR", 2, 2},
    {"TSorbexTunnel", 1, 5}, {"TSorbexKasten", 1, 5}, {"TSorbexGitterbox", 1, 6},
    {"TMuldenrinneStrassenMulde", 1, 7}, {"TBordSpitzrinne", 1, 7},
};

// Properties of the infiltration base that a new system writes: floats of 0 and empty texts are
// left out; the rain data kind is settled to Reinhold when read; Booleans and integers without
// declared default always stand in the record.
void BaseProps(RecordBytes &b, double t, double kf, double fz, const std::function<void()> &AfterT = {})
{
    if (t != 0)
        b.Float("t", t);
    if (AfterT)
        AfterT();
    if (kf != 0)
        b.Float("kf", kf);
    b.Ident("RDatenTyp", "vrdt_Reinhold");
    if (fz != 0)
        b.Float("fz", fz);
    b.Bool("BemessungM153", false);
    b.Int("Drosselabflusseinheit", 0);
}

// Follows BaseProps directly. The order of the calls is the order of the bytes, and the byte-exact
// test compares it, so the optional s has to stay in front of the cross-section form.
void RigolenProps(RecordBytes &b, double s)
{
    if (s != 0)
        b.Float("s", s);
    b.Int("d_dd_QuerschnittsForm", 0);
    b.Int("rohrstraenge", 1);
    b.Ident("Berechnungsart", "Berechne_Laenge");
}

// Continues a record after RigolenProps. None of these values is left out, because the lengths are
// not 0 and the counts and Booleans are written in any case.
void CisternoProps(RecordBytes &b)
{
    b.Float("TankLaenge", 0.325).Float("Tankbreite", 2.4).Float("Tankhoehe", 0.6);
    b.Int("Tankstapel", 1).Int("Tankreihen", 1);
    b.Bool("indabmess", false).Int("indabmessid", 0);
}

// One record of a new system object of the class, as its constructor leaves it.
void NewSystemRecord(RecordBytes &b, const QString &cls)
{
    // The temporary Latin-1 array lives until the end of this statement, so the pointer is valid
    // just for this call.
    b.Begin(cls.toLatin1().constData());
    if (cls == "TFlachenV") {
        // The three numbers are t, kf and fz in that order. Here t = 10 is written, while kf and
        // fz are 0 and leave no trace in the record.
        BaseProps(b, 10, 0, 0);
        b.Float("sf", 1).Bool("Pflasterung", false).Bool("ASVorgabe", false);
    } else if (cls == "TMuldenV") {
        BaseProps(b, 0, 1e-5, 0);
        b.Float("tiefe", 0.3).Bool("AlternativBerechnung", true);
    } else if (cls == "TRigolenV" || cls == "TRoRilV" || cls == "TSorbexKasten") {
        // These three classes share one layout. With s = 0 the trench part starts at the
        // cross-section form.
        BaseProps(b, 0, 0, 0);
        RigolenProps(b, 0);
    } else if (cls == "TSchachtV") {
        BaseProps(b, 0, 0, 0);
        b.Int("rt", 0).Int("st", 0);
        b.Bool("SVAlternativGW", false).Bool("SVGWNichtBeruecksichtigen", false).Bool("SchachtTypB", false);
    } else if (cls == "TPumpschacht" || cls == "TRegenRR") {
        BaseProps(b, 0, 0, 0);
    } else if (cls == "TGruendach") {
        BaseProps(b, 10, 0, 0);
        b.Float("SubstrS", 150);
    } else if (cls == "TEinstaudach") {
        BaseProps(b, 0, 0, 0);
        b.Int("AASTyp", 0).Int("Orient", 0).Bool("AsAlsAe", false);
    } else if (cls == "TCisternoV" || cls == "TSorbexGitterbox") {
        BaseProps(b, 0, 0, 0);
        // Unlike the plain trench, s is not 0 here, so the property appears in the record.
        RigolenProps(b, 0.95);
        CisternoProps(b);
    } else if (cls == "TMuldenRigolenV") {
        BaseProps(b, 0, 1e-5, 0);
        b.Float("tiefe", 0.3).Bool("AlternativBerechnung", true);
        b.Bool("UeberlaufDrossel", false).Ident("RDatenTypRigole", "vrdt_Automatic").Bool("AlsRohrRigole", false);
        // RigolenProps cannot be used for this class: zAnhandAAsVorgabe stands between
        // rohrstraenge and Berechnungsart, and a different order would give different bytes.
        b.Int("d_dd_QuerschnittsForm", 0).Int("rohrstraenge", 1).Bool("zAnhandAAsVorgabe", false);
        b.Ident("Berechnungsart", "Berechne_Laenge");
    } else if (cls == "TVersBecken") {
        BaseProps(b, 0, 0, 0);
        b.Bool("vb_useRelevanteD", false);
    } else if (cls == "TSorbexTunnel") {
        // The only class here whose fz starts above 0, so its record carries fz between RDatenTyp
        // and BemessungM153.
        BaseProps(b, 0, 0, 1.15);
        RigolenProps(b, 0);
        b.Bool("VolumenAbhaengig", false).Bool("BeachteKiesbett", true).Float("sKiesbett", 33);
    } else if (cls == "TMuldenrinneStrassenMulde") {
        BaseProps(b, 0, 0, 0);
        b.Bool("AlsStrassenmulde", false);
    } else if (cls == "TBordSpitzrinne") {
        BaseProps(b, 0, 0, 0);
        b.Bool("AlsSpitzrinne", false);
    } else {
        // A class added to kSysteme without a branch here fails the test by name. The record is
        // still closed below, so the bytes behind it stay well formed.
        ADD_FAILURE() << "unknown class " << cls.toStdString();
    }
    b.End();
}

// Describes how a hand-built file departs from that of a new project. The defaults set no markers
// and leave no part out; a test changes just the fields it is about.
struct FileOptions
{
    // Written into the project record and also used to decide which later records exist, so that
    // the number in the file and its layout agree.
    int StreamVersion = 85;
    // Left out of the project record when empty, as other empty texts are.
    QString SavedWithVersion;
    double PumpeHgeop = 0;            // a marker in the pump record (after the variants)
    QByteArray ReplaceMuldenRecord;   // replaces the first record of the swale when set
    double RigoleB = 0;               // a marker in both trench records
    // Ends the file behind the second TPlanung record. The project record with its version is then
    // complete, but the variants and everything after them are absent.
    bool TruncateAfterPlanung = false;
};

// A new project's file, written by hand from the record layout and the constructor values.
QByteArray NewProjectFile(const FileOptions &o)
{
    RecordBytes b;
    // The calls stand in file order. The version fields are in this first record, so a reader
    // knows the generation before it reaches the first record that depends on it.
    b.Begin("TProjekt")
        .Int("Grosse", 0)
        .Int("Inhalt", 0)
        .Int("Zuschlag", 0)
        .Int("Dauer", 0)
        .Int("Verbrauchercount", 0)
        .Int("DacherCount", 0)
        .Bool("Bewasserung", false)
        .Bool("nachspeisen", false)
        .Int("StreamVersion", o.StreamVersion)
        .Ident("VersickerungsTyp", "viMV")
        .Int("LastOpenedItem", 0)
        .Bool("TageMit0BedarfIgnorieren", true)
        .Bool("TageMit0BedarfSkippen", false)
        .Int("AbflussBCount", 0)
        .Int("Konstanterzufluss", 0)
        .Bool("PruefeAlsRRS", false);
    if (!o.SavedWithVersion.isEmpty())
        b.Str("SavedWithVersion", o.SavedWithVersion);
    b.End();
    b.Begin("TKlient").End();
    // Two planning records follow each other, both empty in a new project because empty texts are
    // not written.
    b.Begin("TPlanung").End();
    b.Begin("TPlanung").End();
    if (o.TruncateAfterPlanung)
        return b.Data();
    // Files with StreamVersion 0 know no variants: they have neither the list record nor an item
    // record, and the systems follow the planning records directly.
    if (o.StreamVersion != 0) {
        b.Begin("TVersickerungsItems").Int("ItemCount", 1).End();
        b.Begin("TVersickerungItem")
            .Str("VAName", "Standard")
            .Int("VIndex", 1)
            .Int("GewaesserTyp", 0)
            .Int("GewaesserPunkte", 0)
            .Int("LuftTyp", 0)
            .Int("LuftPunkte", 0)
            .Int("BehandlungsTyp1", 0)
            .Int("BehandlungsTyp2", 0)
            .Int("BehandlungsTyp3", 0)
            .End();
        for (const SystemInFile &s : kSysteme) {
            // The gate drops all records of a system, not just one. With StreamVersion 5,
            // TSorbexGitterbox (6) is skipped while TSorbexTunnel (5) is written.
            if (o.StreamVersion < s.MinVersion)
                continue;
            for (int i = 0; i < s.Records; ++i) {
                const QString cls = QString::fromLatin1(s.Class);
                // Only the first of the two swale records is exchanged. The second is written as
                // usual, so a reader that gives up on the first still has a valid one to get past.
                if (cls == "TMuldenV" && i == 0 && !o.ReplaceMuldenRecord.isEmpty()) {
                    b.Raw(o.ReplaceMuldenRecord);
                    continue;
                }
                // There is no test on i, so both trench records carry the marker. The record is
                // spelled out here because b belongs between the base properties and s.
                if (cls == "TRigolenV" && o.RigoleB != 0) {
                    b.Begin("TRigolenV");
                    BaseProps(b, 0, 0, 0);
                    b.Float("b", o.RigoleB);
                    RigolenProps(b, 0);
                    b.End();
                    continue;
                }
                NewSystemRecord(b, cls);
            }
        }
    } else {
        // The first generation: six systems of the active variant.
        for (int k = 0; k < 6; ++k)
            for (int i = 0; i < kSysteme[k].Records; ++i)
                NewSystemRecord(b, QString::fromLatin1(kSysteme[k].Class));
    }
    // The pump record exists in every generation and comes after all version-dependent systems. If
    // a reader skips one record too many or too few before it, hgeop does not arrive.
    b.Begin("TPumpe").Int("StrangCount", 0);
    if (o.PumpeHgeop != 0)
        b.Float("hgeop", o.PumpeHgeop);
    b.Bool("saugpumpe", false)
        .Int("schlauchsel", 0)
        .Int("armatursel", 0)
        .Int("pumpesel", 0)
        .Int("haustypsel", 0)
        .Int("gkfsel", 0)
        .Int("lstrang", 0)
        .End();
    // The three gates below are strict: TSLC appears from version 3, TUeberflutungsnachweis from 9
    // and TSpeichersimulationTankOptionen from 55.
    if (o.StreamVersion > 2)
        b.Begin("TSLC").End();
    if (o.StreamVersion > 8) {
        b.Begin("TUeberflutungsnachweis")
            .Float("CFag", 1)
            .Int("D", 10)
            .Int("N", 30)
            .Int("typ", 0)
            .Bool("readnd", false)
            .Bool("Option1", false)
            .End();
    }
    if (o.StreamVersion > 54)
        b.Begin("TSpeichersimulationTankOptionen").Bool("Aktiv", false).Int("GrundflaecheId", 0).Bool("NachspeisungInTank", false).End();
    return b.Data();
}

// Writes the records into memory, without the file handling of SaveProjektAs. A failed write marks
// the test as failed but still returns the bytes written so far, so the caller's comparison runs
// as well.
QByteArray WriteProject(TProjekt &p)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    const TStreamResult r = p.WriteRecords(buffer);
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    return buffer.data();
}

// Returns the full path. The file is closed when f goes out of scope, so its content is on disk
// before the caller opens it by name.
QString WriteTemp(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a comparison with non-empty expected
    // content fails instead of stopping the test.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

TEST(ProjektDatei, NewProjectIsWrittenByteForByteAsTheLayoutSays)
{
    TProjekt p;
    FileOptions o;
    o.StreamVersion = ProgramStreamVersion();
    // The text is built from the same constants as the program's version, so raising the version
    // does not break the byte comparison.
    o.SavedWithVersion = QStringLiteral("%1.%2.%3.%4").arg(OBVersion::Major).arg(OBVersion::Minor).arg(OBVersion::Release).arg(OBVersion::Build);
    const QByteArray expected = NewProjectFile(o);
    const QByteArray written = WriteProject(p);
    // The length is compared first: a property too many or too few stops here with two numbers
    // instead of two long hex texts.
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_EQ(written.toHex().toStdString(), expected.toHex().toStdString());
}

TEST(ProjektDatei, NewProjectReadsBackAndWritesIdentically)
{
    QTemporaryDir dir;
    // Created before the project so that it catches the messages of saving and loading alike; the
    // count of 0 at the end covers both.
    TStdMeldungRecorder recorder;
    TProjekt p;
    const QString path = dir.filePath("neu.OB5");
    ASSERT_TRUE(p.SaveProjektAs(path));
    const QByteArray first = ReadFile(path);

    TProjekt q;
    QString message;
    ASSERT_TRUE(q.LoadProjekt(path, message)) << message.toStdString();
    ASSERT_EQ(q.VersickerungsItems()->GetItemCount(), 1);
    EXPECT_EQ(q.VersickerungsItems()->GetItem(0)->VAName, QStringLiteral("Standard"));
    EXPECT_TRUE(q.TageMit0BedarfIgnorieren);
    EXPECT_EQ(q.GetVersickerungsTyp(), viMV);

    const QString again = dir.filePath("wieder.OB5");
    ASSERT_TRUE(q.SaveProjektAs(again));
    // Equal bytes after load and save mean that loading changed no stored value and added none,
    // including those the checks above do not name.
    EXPECT_EQ(ReadFile(again), first);
    EXPECT_EQ(recorder.Count(), 0);
}

TEST(ProjektDatei, ValuesOfEveryPartTravelThroughTheFile)
{
    QTemporaryDir dir;
    TProjekt p;
    p.Aktenzeichen = QStringLiteral("AZ 12/2026");
    p.Grosse = 6500;
    p.AngebotsListe = QStringList{QStringLiteral("Zeile 1"), QStringLiteral("Zeile 2")};
    // The new variant stands at index 1 behind the one a new project already has. Using the second
    // one shows that values return to the right variant and not just to the first.
    TVersickerungItem *v2 = p.VersickerungsItems()->AddItem();
    v2->VAName = QStringLiteral("Variante B");
    v2->VIndex = viSV;
    v2->SystemAs<TSchachtV>(viSV)->rd = 1.5;
    v2->SystemAs<TCisternoV>(viCI)->Tankreihen = 4;
    TDach *d = p.AddDach();
    d->Flache = 120;
    d->Anschluss = true;
    d->Beiwert = 80;
    p.VersickerungsItems()->AssignDach(d, v2);
    TVerbraucher *c = p.AddVerbraucher();
    c->Personen = 4;
    c->SetBedarf(30);
    c->SetProgramm(1);
    TStrang *s = p.Pumpe()->AddStrang();
    s->Bezeichner = QStringLiteral("EG");
    s->AddArmatur()->Bezeichner = QStringLiteral("WC");
    p.SLC()->Items = QStringList{QStringLiteral("plan.pdf")};
    p.AddRinneRohrAbfluss()->Au = 250;

    const QString path = dir.filePath("voll.OB5");
    ASSERT_TRUE(p.SaveProjektAs(path));
    TProjekt q;
    QString message;
    ASSERT_TRUE(q.LoadProjekt(path, message)) << message.toStdString();
    EXPECT_EQ(q.Aktenzeichen, p.Aktenzeichen);
    EXPECT_EQ(q.Grosse, 6500);
    EXPECT_EQ(q.AngebotsListe, p.AngebotsListe);
    ASSERT_EQ(q.VersickerungsItems()->GetItemCount(), 2);
    TVersickerungItem *w2 = q.VersickerungsItems()->GetItem(1);
    EXPECT_EQ(w2->VAName, QStringLiteral("Variante B"));
    EXPECT_EQ(w2->VIndex, int(viSV));
    EXPECT_DOUBLE_EQ(w2->SystemAs<TSchachtV>(viSV)->rd, 1.5);
    EXPECT_EQ(w2->SystemAs<TCisternoV>(viCI)->Tankreihen, 4);
    ASSERT_EQ(q.Daecher().size(), 1u);
    // Loading creates new objects, so the link is tested with the roof of q; the pointer d belongs
    // to p.
    EXPECT_TRUE(w2->HasDach(q.Daecher()[0].get()));
    // 120 of area with a coefficient of 80 percent gives 120 * 80 / 100 = 96. The value is right
    // only if area, coefficient and link all came back.
    EXPECT_DOUBLE_EQ(w2->GetSharedParam(0), 96.0);
    ASSERT_EQ(q.Verbraucher().size(), 1u);
    // The demand of 30 with program 1 stands on the first weekday but not on the last, index 6,
    // and this difference has to survive the file.
    EXPECT_DOUBLE_EQ(q.Verbraucher()[0]->Wochentag[0], 30.0);
    EXPECT_DOUBLE_EQ(q.Verbraucher()[0]->Wochentag[6], 0.0);
    ASSERT_EQ(q.Pumpe()->Straenge().size(), 1u);
    EXPECT_EQ(q.Pumpe()->Straenge()[0]->ArmaturenList()[0]->Bezeichner, QStringLiteral("WC"));
    EXPECT_EQ(q.SLC()->Items, p.SLC()->Items);
    ASSERT_EQ(q.RinneRohrAbfluesse().size(), 1u);
    EXPECT_DOUBLE_EQ(q.RinneRohrAbfluesse()[0]->Au, 250.0);
}

// Files of older generations lack whole records; each gate must skip exactly those, so the
// pump record behind the variants is read from its own bytes.
class VersionGate : public ::testing::TestWithParam<int>
{
};

TEST_P(VersionGate, HandBuiltFileOfThisVersionReadsCompletely)
{
    FileOptions o;
    o.StreamVersion = GetParam();
    o.PumpeHgeop = 2.5;
    const QByteArray bytes = NewProjectFile(o);
    QBuffer buffer;
    // The data must be set before the buffer is opened, because QBuffer ignores setData while it
    // is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TProjekt p;
    const TStreamResult r = p.ReadRecords(buffer);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    // Reading has to end exactly at the last byte. A position before it would mean that a record
    // at the end of this generation was not read.
    EXPECT_EQ(buffer.pos(), bytes.size());
    EXPECT_DOUBLE_EQ(p.Pumpe()->hgeop, 2.5);
    EXPECT_EQ(p.VersickerungsItems()->GetItemCount(), 1);
    // Needed besides r.Ok, because a damaged system record is stepped over and the file still
    // counts as read.
    EXPECT_TRUE(p.UnreadableSystems.isEmpty());
}

// The values lie at the edges of the gates: 0 has no variants, 2 no TSLC, 4 no Sorbex systems, 5
// no TSorbexGitterbox, 6 no gutters, 8 no TUeberflutungsnachweis and 54 no
// TSpeichersimulationTankOptionen; 85 has all records. A new gate needs its last version without
// the record added here.
INSTANTIATE_TEST_SUITE_P(Generationen, VersionGate, ::testing::Values(0, 2, 4, 5, 6, 8, 54, 85),
                         [](const auto &info) { return "StreamVersion" + std::to_string(info.param); });

TEST(ProjektDatei, NewerVersionIsNamedWhenAFileCannotBeRead)
{
    QTemporaryDir dir;
    FileOptions o;
    o.StreamVersion = 999;
    o.SavedWithVersion = QStringLiteral("9.1.0.999");
    // The cut makes the reading fail after the version is known, which is what the message about
    // the newer version depends on.
    o.TruncateAfterPlanung = true;
    const QString path = WriteTemp(dir, "neuer.OB5", NewProjectFile(o));
    TProjekt p;
    QString message;
    EXPECT_FALSE(p.LoadProjekt(path, message));
    EXPECT_EQ(message, QStringLiteral("Die Datei wurde mit einer neueren Version des Ombrix erstellt (Version 9.1.0.999). "
                                      "Führen Sie ein Update durch und öffnen Sie dann die Datei erneut."));

    // Without a version text the stream version is named.
    o.SavedWithVersion.clear();
    const QString path2 = WriteTemp(dir, "neuer2.OB5", NewProjectFile(o));
    TProjekt q;
    EXPECT_FALSE(q.LoadProjekt(path2, message));
    EXPECT_TRUE(message.contains(QStringLiteral("(Version 999)"))) << message.toStdString();

    // A file of this program's generation passes its own failure on.
    o.StreamVersion = ProgramStreamVersion();
    const QString path3 = WriteTemp(dir, "kaputt.OB5", NewProjectFile(o));
    TProjekt r;
    EXPECT_FALSE(r.LoadProjekt(path3, message));
    EXPECT_FALSE(message.contains(QStringLiteral("neueren Version")));
    EXPECT_FALSE(message.isEmpty());
}

TEST(ProjektDatei, DamagedSystemRecordIsSteppedOverAndTheUserIsTold)
{
    // The swale's first record names a property the swale does not have: the swale keeps its
    // constructor values, its second record is stepped over with it, and the trench behind it
    // reads its own values.
    RecordBytes bad;
    // The valid tiefe stands in front of the unknown property on purpose, so that part of the
    // record can be read before the failure.
    bad.Begin("TMuldenV").Float("tiefe", 0.8).Int("GibtEsNicht", 5).End();
    FileOptions o;
    o.StreamVersion = ProgramStreamVersion();
    o.ReplaceMuldenRecord = bad.Data();
    o.RigoleB = 1.25;
    o.PumpeHgeop = 3.5;
    QTemporaryDir dir;
    const QString path = WriteTemp(dir, "beschaedigt.OB5", NewProjectFile(o));

    TStdMeldungRecorder recorder;
    TProjekt p;
    QString message;
    ASSERT_TRUE(p.LoadProjekt(path, message)) << message.toStdString();
    TVersickerungItem *v = p.VersickerungsItems()->GetItem(0);
    // 0.3 is the constructor value. 0.8 here would mean that values read before the failure had
    // stayed in the swale.
    EXPECT_DOUBLE_EQ(v->SystemAs<TMuldenV>(viMV)->tiefe, 0.3);
    EXPECT_DOUBLE_EQ(v->SystemAs<TRigolenV>(viRV)->b, 1.25);
    EXPECT_DOUBLE_EQ(p.Pumpe()->hgeop, 3.5);
    // The project's current swale must still be the object held by the variant, also after its
    // record was given up.
    EXPECT_EQ(p.CurrentSystem(viMV), v->System(viMV));
    // One entry for the system, although two records of it were passed over, and so one message to
    // the user.
    ASSERT_EQ(p.UnreadableSystems.size(), 1);
    ASSERT_EQ(recorder.Count(), 1);
    // The message counts variants from 1, while GetItem counts from 0.
    EXPECT_TRUE(recorder.Last().Meldung.contains(QStringLiteral("Muldenversickerung der Variante 1 \"Standard\"")))
        << recorder.Last().Meldung.toStdString();
}

TEST(ProjektDatei, FailingSaveKeepsThePreviousFile)
{
    QTemporaryDir dir;
    TStdMeldungRecorder recorder;
    const QString path = dir.filePath("alt.OB5");
    const QByteArray old("alter Inhalt");
    WriteTemp(dir, "alt.OB5", old);

    // The file size limit holds for every user: the temporary file cannot be written.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write return an error that the save can handle.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit keeps its value, so an ordinary user may
    // raise the soft limit again afterwards.
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    TProjekt p;
    // The result is kept and checked later, so that the limit and the signal handling are restored
    // before any check can report or leave the test.
    const bool ok = p.SaveProjektAs(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFile(path), old);
    ASSERT_GE(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Fehler beim Schreiben der Datei %1").arg(path));
    QDir d(dir.path());
    // The one remaining file is alt.OB5 itself.
    EXPECT_EQ(d.entryList(QDir::Files).size(), 1) << "no temporary file may stay behind";
}

TEST(ProjektDatei, SaveIntoReadOnlyFolderFails)
{
    // The superuser may write into the folder whatever its permissions say, so the save would
    // succeed and the test would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    QTemporaryDir dir;
    TStdMeldungRecorder recorder;
    const QByteArray old("alter Inhalt");
    const QString path = WriteTemp(dir, "alt.OB5", old);
    // Without write permission on the folder no new file can be created in it, although alt.OB5
    // itself remains writable.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TProjekt p;
    EXPECT_FALSE(p.SaveProjektAs(path));
    // Restored before dir is destroyed, since removing the folder's content needs write
    // permission. The check above is an EXPECT so that this line is reached after a failure too.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadFile(path), old);
}

TEST(ProjektDatei, SaveFailsForEmptyNameAndMissingFolder)
{
    TStdMeldungRecorder recorder;
    TProjekt p;
    EXPECT_FALSE(p.SaveProjektAs(QString()));
    QTemporaryDir dir;
    // The folder fehlt does not exist, and saving is expected to fail rather than to create it.
    EXPECT_FALSE(p.SaveProjektAs(dir.filePath("fehlt/projekt.OB5")));
}

TEST(ProjektDatei, LoadRefusesMissingFilesAndImportsOldGenerationsByName)
{
    QTemporaryDir dir;
    TStdMeldungRecorder recorder;
    TProjekt p;
    QString message;
    EXPECT_FALSE(p.LoadProjekt(QString(), message));
    EXPECT_FALSE(p.LoadProjekt(dir.filePath("gibtsnicht.OB5"), message));

    const QString old = WriteTemp(dir, "altprojekt.ob4", QByteArray("x"));
    // The load returns false, yet the project takes a new name: the file name in capitals with
    // .OB5 appended, in the same folder. A later save under that name does not touch the old file.
    EXPECT_FALSE(p.LoadProjekt(old, message));
    EXPECT_EQ(p.FileName, dir.filePath("ALTPROJEKT.OB4.OB5"));
    // The recorder has been listening since the start, so a count of 1 also shows that the two
    // refused loads before raised no message there.
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung,
              QStringLiteral("Die Ombrix 3/4-Projektdaten wurden importiert. Bitte auf Richtigkeit prüfen!"));
}

TEST(ProjektDatei, AreaOfAMissingVariantIsReadButLinkedNowhere)
{
    QTemporaryDir dir;
    TProjekt p;
    TDach *d = p.AddDach();
    d->Flache = 50;
    // The project has a single variant, so 7 points to none.
    d->VSystem = 7;
    const QString path = dir.filePath("dach.OB5");
    ASSERT_TRUE(p.SaveProjektAs(path));
    TProjekt q;
    QString message;
    ASSERT_TRUE(q.LoadProjekt(path, message));
    ASSERT_EQ(q.Daecher().size(), 1u);
    // The number is kept as read and not reset, although no variant takes the roof.
    EXPECT_EQ(q.Daecher()[0]->VSystem, 7);
    EXPECT_FALSE(q.VersickerungsItems()->GetItem(0)->HasDach(q.Daecher()[0].get()));
}

TEST(ProjektDatei, TruncatedAndFlippedFilesFailCleanly)
{
    FileOptions o;
    o.StreamVersion = ProgramStreamVersion();
    o.PumpeHgeop = 1;
    const QByteArray full = NewProjectFile(o);
    int refused = 0;
    // Starts with an empty stream and moves on by 19 bytes, so the cuts fall at changing places
    // inside the records.
    for (qsizetype cut = 0; cut < full.size(); cut += 19) {
        QByteArray part = full.left(cut);
        // QBuffer works on the array it is given and does not own it, so part is declared first
        // and outlives the buffer.
        QBuffer buffer(&part);
        buffer.open(QIODevice::ReadOnly);
        TProjekt p;
        // A refusal is counted but not demanded for each cut; the loop also checks that every
        // shortened file can be read without a crash.
        if (!p.ReadRecords(buffer).Ok)
            ++refused;
    }
    EXPECT_GT(refused, 0);
    // Single damaged bytes anywhere: a result, never a crash.
    for (qsizetype pos = 0; pos < full.size(); pos += 11) {
        QByteArray bad = full;
        // XOR with a value other than 0 changes the byte in every case, for example 0x00 to 0xA5.
        // The cast is needed because the operation yields an int.
        bad[pos] = char(bad[pos] ^ 0xA5);
        QBuffer buffer(&bad);
        buffer.open(QIODevice::ReadOnly);
        TProjekt p;
        // The result is left unused because both outcomes are allowed: a changed byte inside a
        // number or text can still give a readable file.
        p.ReadRecords(buffer);
    }
}
