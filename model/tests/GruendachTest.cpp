// Green roof, rain retention storage and pump shaft: results worked out by hand from
// hs = r * D * 60 / (SubstrS * 10000), the storage balances of the seven storage kinds and
// Qr = Au * max(r, rmin) / 10000 * 60.

#include "DesignTestSupport.h"
#include "Utanlage.h"
#include "uDach.h"
#include "uGruendach.h"
#include "uVersickerungItem.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

const QString kMaximum = QStringLiteral("Der Berechnungsdurchlauf lieferte kein eindeutiges Maximalergebnis.");
const QString kInternEED = QStringLiteral("[EED01] Interner Fehler bei der Bemessung!");

QString Param(TCustomVersickerung &V, int Code, quint8 Form)
{
    TVersickStrRequest r;
    r.VersEnum = quint8(Code);
    r.Form = Form;
    QString text;
    V.GetParamText(r, text);
    return text;
}

// Folder override of the defaults files for one test.
struct VorgabenOrdner
{
    QTemporaryDir Dir;
    VorgabenOrdner() { TCustomVersickerung::SetVorgabenOrdnerOverride(Dir.path() + QStringLiteral("/")); }
    ~VorgabenOrdner() { TCustomVersickerung::SetVorgabenOrdnerOverride(QString()); }
    QString File(const QString &Name) const { return Dir.filePath(Name); }
    void Write(const QString &Name, const QByteArray &Bytes) const
    {
        QFile f(File(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    }
    QString Read(const QString &Name) const
    {
        QFile f(File(Name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace

// ---- green roof -------------------------------------------------------------------------------

TEST(Gruendach, DefaultsOfConstruction)
{
    TGruendach g(nullptr);
    EXPECT_EQ(g.SubstrS, 150);
    EXPECT_EQ(g.t, 10);
    EXPECT_EQ(g.RDatenTypenText(), QStringLiteral("-TS"));
    EXPECT_EQ(g.ZuflussartenText(), QStringLiteral("--"));
    EXPECT_EQ(g.EingabegruppenText(), QStringLiteral("-N"));
}

TEST(Gruendach, SubstrateHeightOfOneRain)
{
    // hs = r * D * 60 / (SubstrS * 10000)
    struct Fall { double SubstrS, r, D, hs; };
    const Fall faelle[] = {
        {150, 200, 10, 200.0 * 600 / 1.5e6},   // 0.08 m
        {150, 60, 60, 60.0 * 3600 / 1.5e6},    // 0.144 m
        {300, 100, 15, 100.0 * 900 / 3e6},     // 0.03 m
        {50, 120, 5, 120.0 * 300 / 5e5},       // 0.072 m
    };
    for (const Fall &f : faelle) {
        TGruendach g(nullptr);
        g.SubstrS = f.SubstrS;
        EXPECT_NEAR(g.BerechneDauerstufe(false, f.r, 1, 0, f.D), f.hs, 1e-12) << f.SubstrS << " " << f.D;
        EXPECT_TRUE(g.Meldungen.empty());
    }
}

TEST(Gruendach, SingleDesignWithTheReinholdIntensity)
{
    // t = 10, n = 1, r15,1 = 100: r = 100 * 38 / 19 * 0.631 = 126.2; hs = 126.2 * 600 / 1.5e6 = 0.05048 m.
    TGruendach g(nullptr);
    g.r151 = 100, g.n = 1;
    ASSERT_TRUE(g.BerechneSubstratauslastung());
    EXPECT_NEAR(g.hs, 0.05048, 1e-12);
    EXPECT_EQ(g.Status, 1);
    EXPECT_EQ(Param(g, 35, 3), Dec(QStringLiteral("0.050")));
    EXPECT_EQ(Param(g, 35, 2), QStringLiteral("Erforderliche Substrathöhe [hs] = "));
    EXPECT_EQ(Param(g, 35, 4), QStringLiteral(" m"));

    double e = 0;
    ASSERT_TRUE(g.EvaluateWith(true, e, 200, -1, -1, 60)); // 200 * 3600 / 1.5e6
    EXPECT_NEAR(e, 0.48, 1e-12);
    EXPECT_EQ(g.r151, 100); // put back
}

TEST(Gruendach, SingleDesignWithoutSubstrateCapacityRefuses)
{
    TGruendach g(nullptr);
    g.SubstrS = 0;
    g.r151 = 100, g.n = 1;
    EXPECT_FALSE(g.BerechneSubstratauslastung());
    EXPECT_EQ(g.Status, 0);
    const TMeldung *m = FindMeldung(g, QStringLiteral("Die Wasserrückhaltekapazität des Substrats muss größer als 0 l/m³ sein."));
    ASSERT_NE(m, nullptr) << AllMeldungen(g).toStdString();
    EXPECT_EQ(m->Level, 3);
}

TEST(Gruendach, TableDesignTakesTheLargestHeight)
{
    // D = 10 / 60 / 15 min with r = 200 / 60 / 150: hs = 0.08 / 0.144 / 0.09 m; the largest is
    // the step of 60 min.
    TGruendach g(nullptr);
    g.SetRDatenTyp(vrdt_RR);
    g.Ared = 0;
    ASSERT_TRUE(g.BerechneDauerstufen(Stufen({{10, 200}, {60, 60}, {15, 150}}))) << AllMeldungen(g).toStdString();
    EXPECT_NEAR(g.hs, 0.144, 1e-12);
    EXPECT_EQ(g.t, 60);
    EXPECT_EQ(g.r151, 60);
    EXPECT_EQ(g.n, 1);
    EXPECT_EQ(g.Status, 1);
    EXPECT_EQ(g.RTResultList, QStringList({Dec("0.08"), Dec("0.144"), Dec("0.09")}));
    EXPECT_EQ(g.Ergebnisse->Count(), 3);
    EXPECT_TRUE(g.Meldungen.empty()) << AllMeldungen(g).toStdString();
}

TEST(Gruendach, LargestHeightAtTheLastStepIsStillUnambiguous)
{
    // The height grows with the duration: a maximum at the last step is expected.
    TGruendach g(nullptr);
    g.SetRDatenTyp(vrdt_RR);
    QStringList steps = Stufen({{10, 200}, {60, 60}});
    steps.insert(1, QStringLiteral("*"));
    ASSERT_TRUE(g.BerechneDauerstufen(steps));
    EXPECT_EQ(g.Status, 1);
    EXPECT_NEAR(g.hs, 0.144, 1e-12);
    EXPECT_EQ(g.OrtWerte.size(), 2);
    EXPECT_EQ(g.RTResultList.size(), 2); // the placeholder gives no line
    EXPECT_TRUE(g.Meldungen.empty());
}

TEST(Gruendach, TableDesignRefusals)
{
    struct Fall { const char *Name; QStringList Steps; TVersickerungRDatenTyp Typ; QStringList SNT; QString Meldung; };
    const Fall faelle[] = {
        {"no steps", {}, vrdt_RR, {}, QStringLiteral("Ungültige Werte der örtlichen Starkregenauswertungen. Bitte auswählen.")},
        {"frequency 0", Stufen({{10, 200}}, 0), vrdt_RR, {}, QStringLiteral("Die Angabe zur Überschreitungshäufigkeit der Regenspende ist 0.")},
        {"two return periods", Stufen({{10, 200}, {60, 60}}), vrdt_SNT, {QStringLiteral("1;"), QStringLiteral("2;")},
         QStringLiteral("Für diese Bemessung darf nur eine Wiederkehrzeit der Starkniederschlagstabelle gewählt werden.")},
    };
    for (const Fall &f : faelle) {
        TGruendach g(nullptr);
        g.SetRDatenTyp(f.Typ);
        g.SNTDauerstufen = f.SNT;
        g.hs = 5;
        EXPECT_FALSE(g.BerechneDauerstufen(f.Steps)) << f.Name;
        EXPECT_EQ(g.hs, 0) << f.Name;
        EXPECT_EQ(g.Ergebnisse->Count(), 0) << f.Name;
        const TMeldung *m = FindMeldung(g, f.Meldung);
        ASSERT_NE(m, nullptr) << f.Name << AllMeldungen(g).toStdString();
        EXPECT_EQ(m->Level, 3) << f.Name;
    }
}

TEST(Gruendach, InternalErrorOfAStepGivesNoResult)
{
    TGruendach g(nullptr);
    g.SetRDatenTyp(vrdt_RR);
    g.SubstrS = 0; // division by zero in every step
    EXPECT_FALSE(g.BerechneDauerstufen(Stufen({{10, 200}, {60, 60}, {15, 150}})));
    EXPECT_EQ(g.Status, 0);
    ASSERT_FALSE(g.Meldungen.empty());
    EXPECT_TRUE(g.Meldungen.front().Text.startsWith(QStringLiteral("[EGD01] Interner Fehler bei der Bemessung!;")));
    EXPECT_TRUE(g.Meldungen.front().Text.endsWith(
        QStringLiteral("Wenden Sie sich an die Hotline (siehe auch Menüpunkt \"Hilfe\")!")));
}

// ---- rain retention storage ---------------------------------------------------------------------

namespace {

void Speicher(TEinstaudach &e)
{
    e.Ared = 1000;
    e.Qdr = 2;
    e.fz = 1.2;
    e.fa = 0.9;
    e.Vernetzungszufluss = 0.5;
}

} // namespace

TEST(Einstaudach, EachStorageKindForOneRain)
{
    // D = 15 min, r = 150 l/(s*ha), Au = 1000 m², Qz' = 0.5 l/s, Qdr = 2 l/s, fz = 1.2, fa = 0.9.
    // Kinds 0 to 4: z = (r / 10000 * (Ae + Au) + Qz' - Qdr) / A * D * 60 * 0.001 * fz, V = A * z;
    // kind 5: V = D * (r / 10000 * (Ae + Au) + Qz') * fz * 0.06 - Qdr * D * fz * 0.06, z = V / A;
    // kind 6: f = (Ae + Au) / 10000, V = f * fz * D * (r - Qdr / f) * fa * 0.06, z = V / A.
    struct Fall { int Typ; bool AsAlsAe; double A, z, V; };
    const Fall faelle[] = {
        {0, false, 1000, 13.5 / 1000 * 1.08, 14.58},            // roof area = Au (unbound object)
        {1, true, 50, 14.25 / 50 * 1.08, 15.39},                // 10 x 5 m, counted as catchment area
        {2, false, std::numbers::pi, 14.58 / std::numbers::pi, 14.58}, // 2 m diameter
        {3, false, 20, 0.729, 14.58},
        {4, false, 1, 14.58, 14.58},
        {5, false, 1, 16.74 - 2.16, 14.58},
        {6, false, 1, 0.1 * 1.2 * 15 * 130 * 0.9 * 0.06, 12.636},
    };
    for (const Fall &f : faelle) {
        TEinstaudach e(nullptr);
        Speicher(e);
        e.AASTyp = f.Typ;
        e.AsAlsAe = f.AsAlsAe;
        e.Laenge = 10, e.Breite = 5, e.Durchm = 2, e.SonstigerQuerschnitt = 20;
        EXPECT_NEAR(e.GetAAs(), f.A, 1e-12) << f.Typ;
        EXPECT_NEAR(e.BerechneDauerstufe(false, 150, 1, 0, 15), f.z, 1e-9) << f.Typ;
        EXPECT_NEAR(e.V, f.V, 1e-9) << f.Typ;
        EXPECT_TRUE(e.Meldungen.empty()) << f.Typ << AllMeldungen(e).toStdString();
    }
}

TEST(Einstaudach, CatchmentShareOfTheStorageArea)
{
    TEinstaudach e(nullptr);
    e.Laenge = 10, e.Breite = 5, e.SonstigerQuerschnitt = 20;
    e.AsAlsAe = true;
    e.AASTyp = 1;
    EXPECT_EQ(e.GetDachflaecheAe(), 50);
    e.AASTyp = 3;
    EXPECT_EQ(e.GetDachflaecheAe(), 20);
    e.AASTyp = 2;
    EXPECT_EQ(e.GetDachflaecheAe(), 0);
    e.AsAlsAe = false;
    e.AASTyp = 1;
    EXPECT_EQ(e.GetDachflaecheAe(), 0);
}

TEST(Einstaudach, UnknownKindReportsItsInternalError)
{
    TEinstaudach e(nullptr);
    Speicher(e);
    e.AASTyp = 7; // no storage area
    EXPECT_EQ(e.GetAAs(), 0);
    EXPECT_EQ(e.BerechneDauerstufe(false, 150, 1, 0, 15), 0);
    ASSERT_EQ(e.Meldungen.size(), 1u);
    EXPECT_TRUE(e.Meldungen.front().Text.startsWith(kInternEED + QStringLiteral(";")));
    EXPECT_EQ(e.Meldungen.front().Level, 3);
}

TEST(Einstaudach, BaseInflowIsRefused)
{
    TEinstaudach e(nullptr);
    EXPECT_THROW(e.BerechneZufluss(1000, 100, 10), std::runtime_error);
    try {
        e.BerechneZufluss(1000, 100, 10);
    } catch (const std::runtime_error &x) {
        EXPECT_STREQ(x.what(), "TEinstauDach.BerechneZufluss nicht verwenden!");
    }
}

TEST(Einstaudach, SingleDesign)
{
    // t = 15, n = 1, r15,1 = 100: r = 100 * 38 / 24 * 0.631 = 99.908333;
    // z = (99.908333 * 1000 / 10000 - 2) / 20 * 15 * 60 * 0.001 = 0.3595875 m;
    // te = 1000 * 1e-7 * 99.908333 * 900 / 7.2 = 1.2488542 h; V = 20 * z = 7.19175 m³.
    TEinstaudach e(nullptr);
    e.AASTyp = 3, e.SonstigerQuerschnitt = 20;
    e.Ared = 1000, e.Qdr = 2, e.t = 15, e.n = 1, e.r151 = 100;
    ASSERT_TRUE(e.BerechneEinstauhoehe()) << AllMeldungen(e).toStdString();
    EXPECT_NEAR(e.z, 0.3595875, 1e-12);
    EXPECT_NEAR(e.te, 1.2488541666666668, 1e-12);
    EXPECT_NEAR(e.V, 7.19175, 1e-12);
    EXPECT_EQ(e.Status, 1);
    EXPECT_EQ(Param(e, 36, 3), Dec(QStringLiteral("0.360")));
    EXPECT_EQ(Param(e, 50, 3), Dec(QStringLiteral("1.25")));
    EXPECT_EQ(Param(e, 68, 3), Dec(QStringLiteral("7.192")));
    EXPECT_EQ(Param(e, 36, 2), QStringLiteral("Erforderliche Einstauhöhe [hS,m] ~ = "));

    // Without throttle the emptying time stays 0.
    e.Qdr = 0;
    ASSERT_TRUE(e.BerechneEinstauhoehe());
    EXPECT_EQ(e.te, 0);
    EXPECT_NEAR(e.z, 9.9908333333333 / 20 * 0.9, 1e-9);
}

TEST(Einstaudach, LyingRoundStorageShowsTheSystemLength)
{
    TEinstaudach e(nullptr);
    e.AASTyp = 2, e.Orient = 1;
    EXPECT_EQ(Param(e, 36, 2), QStringLiteral("Erforderliche Systemlänge [lS,m] ~ = "));
    e.Orient = 0;
    EXPECT_EQ(Param(e, 36, 2), QStringLiteral("Erforderliche Einstauhöhe [hS,m] ~ = "));
    e.AASTyp = 1, e.Orient = 1;
    EXPECT_EQ(Param(e, 36, 2), QStringLiteral("Erforderliche Einstauhöhe [hS,m] ~ = "));
}

TEST(Einstaudach, SingleDesignWithoutStorageAreaRefuses)
{
    TEinstaudach e(nullptr);
    e.AASTyp = 1; // 0 x 0 m
    e.Ared = 1000, e.t = 15, e.n = 1, e.r151 = 100;
    EXPECT_FALSE(e.BerechneEinstauhoehe());
    const TMeldung *m = FindMeldung(e, QStringLiteral("Die Grundfläche des Speichers muss größer als 0 m² sein."));
    ASSERT_NE(m, nullptr) << AllMeldungen(e).toStdString();
    EXPECT_EQ(m->Level, 3);
}

TEST(Einstaudach, TableDesign)
{
    // Kind 3, A = 20 m², Au = 1000 m², Qdr = 2 l/s, fz = 1.2: z = (r / 10 - 2) * D * 0.0036.
    // D = 10 / 30 / 60 with r = 200 / 110 / 60: z = 0.648 / 0.972 / 0.864 m; the maximum lies
    // inside the steps. V = 19.44 m³, te = 19.44 / 7.2 = 2.7 h, Qz = 1000 * 1e-7 * 110 = 0.011.
    TEinstaudach e(nullptr);
    e.SetRDatenTyp(vrdt_RR);
    e.AASTyp = 3, e.SonstigerQuerschnitt = 20;
    e.Ared = 1000, e.Qdr = 2, e.fz = 1.2;
    ASSERT_TRUE(e.BerechneDauerstufen(Stufen({{10, 200}, {30, 110}, {60, 60}}))) << AllMeldungen(e).toStdString();
    EXPECT_EQ(e.Status, 1);
    EXPECT_NEAR(e.z, 0.972, 1e-12);
    EXPECT_NEAR(e.V, 19.44, 1e-9);
    EXPECT_NEAR(e.te, 2.7, 1e-9);
    EXPECT_NEAR(e.Qz, 0.011, 1e-15);
    EXPECT_EQ(e.t, 30);
    EXPECT_EQ(e.r151, 110);
    EXPECT_NEAR(e.Ergebnisse->GetWert(-1, 4), 2.7, 1e-9); // emptying time of the row
    EXPECT_EQ(e.RTResultList, QStringList({Dec("0.648"), Dec("0.972"), Dec("0.864")}));
    EXPECT_TRUE(e.Meldungen.empty()) << AllMeldungen(e).toStdString();
}

TEST(Einstaudach, StepWithMoreOutflowThanInflow)
{
    // D = 60, r = 50: 5 l/s inflow against 20 l/s throttle: row value -1 (kept as 0), text "-1".
    TEinstaudach e(nullptr);
    e.SetRDatenTyp(vrdt_RR);
    e.AASTyp = 3, e.SonstigerQuerschnitt = 20;
    e.Ared = 1000, e.Qdr = 20, e.fz = 1.2;
    e.BerechneDauerstufen(Stufen({{60, 50}}));
    EXPECT_EQ(e.RTResultList, QStringList({QStringLiteral("-1")}));
    EXPECT_EQ(e.Ergebnisse->Count(), 1);
    EXPECT_EQ(e.Ergebnisse->GetErgebnis(-1), 0);
}

TEST(Einstaudach, MaximumAtAnEdgeIsACriticalNote)
{
    TEinstaudach e(nullptr);
    e.SetRDatenTyp(vrdt_RR);
    e.AASTyp = 3, e.SonstigerQuerschnitt = 20;
    e.Ared = 1000, e.Qdr = 2, e.fz = 1.2;
    ASSERT_TRUE(e.BerechneDauerstufen(Stufen({{10, 200}, {30, 110}})));
    EXPECT_EQ(e.Status, 2);
    const TMeldung *m = FindMeldung(e, kMaximum);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Level, 2);
}

TEST(Einstaudach, TableDesignChecks)
{
    {
        TEinstaudach e(nullptr);
        e.SetRDatenTyp(vrdt_RR);
        e.AASTyp = 3, e.SonstigerQuerschnitt = 20, e.Ared = 1000;
        e.fz = 0;
        EXPECT_FALSE(e.BerechneDauerstufen(Stufen({{10, 200}, {30, 110}, {60, 60}})));
        const TMeldung *m = FindMeldung(e, QStringLiteral("Der Zuschlagsfaktor fz muss größer als 0 sein."));
        ASSERT_NE(m, nullptr) << AllMeldungen(e).toStdString();
        EXPECT_EQ(m->Level, 3);
        EXPECT_EQ(e.V, 0);
    }
    {
        // DWA-A 117 kind without a reduction factor: computed with fA = 1 and a note.
        // f = 0.1 ha: V = 0.1 * 1.2 * D * (r - 20) * 0.06 -> 10: 12.96, 30: 19.44, 60: 17.28.
        TEinstaudach e(nullptr);
        e.SetRDatenTyp(vrdt_RR);
        e.AASTyp = 6, e.Ared = 1000, e.Qdr = 2, e.fz = 1.2, e.fa = 0;
        ASSERT_TRUE(e.BerechneDauerstufen(Stufen({{10, 200}, {30, 110}, {60, 60}})));
        EXPECT_NEAR(e.z, 19.44, 1e-9);
        EXPECT_EQ(e.fa, 0); // the stored factor is not changed
        const TMeldung *m = FindMeldung(e, QStringLiteral("Es ist kein Abminderungsfaktor fA angegeben."));
        ASSERT_NE(m, nullptr) << AllMeldungen(e).toStdString();
        EXPECT_EQ(m->Level, 1);
    }
    {
        TEinstaudach e(nullptr);
        e.SetRDatenTyp(vrdt_RR);
        e.fz = 1.2;
        EXPECT_FALSE(e.BerechneDauerstufen({}));
        EXPECT_NE(FindMeldung(e, QStringLiteral("Ungültige Werte der örtlichen Starkregenauswertungen. Bitte auswählen.")),
                  nullptr);
    }
}

TEST(Einstaudach, ResultCaptions)
{
    TEinstaudach e(nullptr);
    QString s, n;
    for (int typ : {0, 3}) {
        e.AASTyp = typ;
        e.GetErgebnisSymbol(false, s);
        e.GetErgebnisName(false, n);
        EXPECT_EQ(s, QStringLiteral("H in m"));
        EXPECT_EQ(n, QStringLiteral("Einstauhöhe"));
    }
    for (int typ : {4, 5, 6}) {
        e.AASTyp = typ;
        e.GetErgebnisSymbol(false, s);
        e.GetErgebnisName(false, n);
        EXPECT_EQ(s, QStringLiteral("V in m³"));
        EXPECT_EQ(n, QStringLiteral("Rückhaltevolumen"));
    }
}

// ---- pump shaft -------------------------------------------------------------------------------

TEST(Pumpschacht, SummedFlowWithTheMinimumIntensity)
{
    // Au = 1000 m², rmin = 300 l/(s*ha): Qr = 1000 * 300 / 10000 * 60 = 1800 l/min.
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    TPumpschacht p(nullptr);
    p.Ared = 1000;
    ASSERT_TRUE(p.BerechneQr());
    EXPECT_DOUBLE_EQ(p.Qr, 1800);
    EXPECT_EQ(p.t, 15);
    EXPECT_EQ(Param(p, 5, 3), Dec(QStringLiteral("1800.000")));
    EXPECT_EQ(Param(p, 5, 2), QStringLiteral("Summenvolumenstrom [Qs] = "));
    EXPECT_EQ(Param(p, 5, 4), QStringLiteral(" l/min"));
    EXPECT_EQ(Param(p, 12, 3), Dec(QStringLiteral("300.0")));

    // A design rain below the minimum keeps the minimum: r(15, 1) of r15,1 = 100 is 99.9.
    p.r151 = 100, p.n = 1;
    ASSERT_TRUE(p.BerechneQr());
    EXPECT_DOUBLE_EQ(p.Qr, 1800);
}

TEST(Pumpschacht, DesignRainAboveTheMinimumGoverns)
{
    // r(15, 0.2) of r15,1 = 400: 400 * 38 / 24 * (0.2^-0.25 - 0.369) = 713.354 l/(s*ha);
    // Qr = 1000 * 713.354 / 10000 * 60 = 4280.125 l/min, as the parameter text shows it.
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    TPumpschacht p(nullptr);
    p.Ared = 1000, p.r151 = 400, p.n = 0.2;
    ASSERT_TRUE(p.BerechneQr());
    EXPECT_NEAR(p.Qr, 4280.125368640638, 1e-6);
    EXPECT_EQ(Param(p, 12, 3), Dec(QStringLiteral("713.4")));
    EXPECT_NEAR(p.QrFor(100), 1800, 1e-9); // never below the minimum
}

TEST(Pumpschacht, DefaultsFileGivesTheMinimumAndIsCompleted)
{
    VorgabenOrdner ordner;
    ordner.Write(QStringLiteral("TPumpschacht.DAT"), "Pumpschacht-MindestBemessungsregenspende=250,00\r\n");
    TPumpschacht p(nullptr);
    p.Ared = 2000;
    p.PrepareCalculation();
    EXPECT_EQ(p.rmin, 250);
    EXPECT_EQ(p.Dp, 15);
    ASSERT_TRUE(p.BerechneQr());
    EXPECT_DOUBLE_EQ(p.Qr, 2000 * 250 / 10000.0 * 60);
    EXPECT_TRUE(ordner.Read(QStringLiteral("TPumpschacht.DAT"))
                    .contains(QStringLiteral("Pumpschacht-DauerBemessungsregenspende=15,00")));

    // Edits of the file apply at the next calculation.
    ordner.Write(QStringLiteral("TPumpschacht.DAT"),
                 "Pumpschacht-MindestBemessungsregenspende=400\r\nPumpschacht-DauerBemessungsregenspende=10\r\n");
    p.PrepareCalculation();
    ASSERT_TRUE(p.BerechneQr());
    EXPECT_DOUBLE_EQ(p.Qr, 2000 * 400 / 10000.0 * 60);
    EXPECT_EQ(p.t, 10);
}

TEST(Pumpschacht, HasNoCopy)
{
    TPumpschacht p(nullptr);
    EXPECT_EQ(p.Clone(), nullptr);
}

TEST(Pumpschacht, ConnectedAreaOfTheVariant)
{
    // A roof of 1000 m² with runoff coefficient 100 % drains into the variant: Au = 1000 m², so
    // the pump shaft of that variant needs 1800 l/min and the open retention roof's area is 1000 m².
    TCustomVersickerung::SetVorgabenOrdnerOverride(QString());
    TProjekt p;
    TVersickerungItem *v = p.VersickerungsItems()->GetItem(0);
    ASSERT_NE(v, nullptr);
    TDach *d = p.AddDach();
    d->Flache = 1000;
    d->Beiwert = 100;
    d->Anschluss = true;
    p.VersickerungsItems()->AssignDach(d, v);
    TPumpschacht *ps = v->SystemAs<TPumpschacht>(viPS);
    ASSERT_NE(ps, nullptr);
    ps->PrepareCalculation();
    ASSERT_TRUE(ps->BerechneQr());
    EXPECT_DOUBLE_EQ(ps->Qr, 1800);
    TEinstaudach *e = v->SystemAs<TEinstaudach>(viRS);
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->GetAAs(), 1000);
}
