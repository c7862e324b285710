// Trench and pipe-trench infiltration: design cases with results worked out by hand from the
// storage balance (Qz - Qs) * D * 60 * fz = L * b * h * S with Qs = L * (b * kf / 2 + kfS / 2 * h / 2),
// the Reinhold critical duration t = sqrt(9 * b * h * S / (60 * q)) and the storage coefficient
// of the pipe trench.

#include "DesignTestSupport.h"
#include "uRigolenV.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

const QString kMaximum = QStringLiteral("Der Berechnungsdurchlauf lieferte kein eindeutiges Maximalergebnis.");

void Querschnitt(TRigolenV &r, double B, double H, double S, double Kf)
{
    r.b = B;
    r.h = H;
    r.s = S;
    r.kf = Kf;
}

// A trench of that cross-section draining Ared = 1000 m² on Reinhold data r15(1) = 100 l/(s*ha), n = 1.
void AufReinhold(TRigolenV &r, double B, double H, double S, double Kf)
{
    r.SetRDatenTyp(vrdt_Reinhold);
    Querschnitt(r, B, H, S, Kf);
    r.Ared = 1000, r.r151 = 100, r.n = 1;
}

// A trench of that cross-section draining Ared = 1000 m² on the rain series given to its
// calculation, without surcharge.
void AufRegenreihe(TRigolenV &r, double B, double H, double S, double Kf)
{
    r.SetRDatenTyp(vrdt_RR);
    Querschnitt(r, B, H, S, Kf);
    r.fz = 1;
    r.Ared = 1000;
}

struct RigolenFall
{
    const char *Name;
    TRigolenVBerechnungsart Art;
    double kfS, Laenge, Vernetzung, Qdr;
    QStringList Stufen;
    quint8 Status;
    double Ergebnis, D;
    const char *Meldung; // first field of an expected message, or nullptr
    int Level;
};

} // namespace

TEST(RigolenV, ReinholdExample)
{
    // b = 0.6, h = 1, s = 0.35, kf = kfS = 1E-5: q = 0.6 * 5e-6 + 5e-6 * 0.5 = 5.5e-6;
    // t = sqrt(9 * 0.21 / (60 * 5.5e-6)) = sqrt(5727.27) = 75.679 min.
    // Qz = 1000 * 100 * 38 / (t + 9) * 0.631 * 1e-7 = 0.00283164;
    // L = Qz * t * 60 / (0.21 + 0.6 * t * 60 * 5e-6 + 5e-6 * t * 0.5 * 60) = 54.7197 m.
    TRigolenV r(nullptr);
    AufReinhold(r, 0.6, 1, 0.35, 1e-5);
    ASSERT_TRUE(r.Berechne(true, false, {}, {})) << AllMeldungen(r).toStdString();
    EXPECT_NEAR(r.t, 75.67874686642695, 1e-9);
    EXPECT_EQ(FloatToStrF(r.t, 8, 2, QLatin1Char('.')), QStringLiteral("75.68"));
    EXPECT_NEAR(r.Qz, 0.00283164322658472, 1e-14);
    EXPECT_NEAR(r.L, 54.71972813258223, 1e-8);
    EXPECT_NEAR(r.AAs, 60.19170094584046, 1e-8);
    EXPECT_NEAR(r.Qs, 0.00030095850472920227, 1e-14);
    EXPECT_NEAR(r.GetSohlVersickerung() + r.GetSeitenVersickerung(), r.Qs, 1e-15);
    EXPECT_NEAR(r.GetSpeichervolumen(), 54.71972813258223 * 0.21, 1e-8);
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(r.Meldungen.empty()) << AllMeldungen(r).toStdString();
}

// The Reinhold design takes no throttle outflow (see the swale): the example above with a stored
// throttle of 5 l/s keeps L = 54.7197 m instead of a negative length from Qz = 0.0028316 - 0.005.
TEST(RigolenV, ReinholdDesignLeavesTheThrottleOut)
{
    TRigolenV r(nullptr);
    AufReinhold(r, 0.6, 1, 0.35, 1e-5);
    r.Qdr = 5;
    ASSERT_TRUE(r.Berechne(true, false, {}, {})) << AllMeldungen(r).toStdString();
    EXPECT_NEAR(r.Qz, 0.00283164322658472, 1e-14);
    EXPECT_NEAR(r.L, 54.71972813258223, 1e-8);
    ASSERT_EQ(r.Meldungen.size(), 1u) << AllMeldungen(r).toStdString();
    EXPECT_EQ(r.Meldungen[0].Level, 1);
    EXPECT_TRUE(r.Meldungen[0].Text.startsWith(QStringLiteral("Die Drosselabflussmenge (")));
}

TEST(RigolenV, ReinholdSidePermeabilityIsSettledBeforeTheCriticalDuration)
{
    // A different kfS is replaced by kf with the note; the duration is then the one of kf, so
    // the length is the same as in the example (the largest length of the design).
    TRigolenV r(nullptr);
    AufReinhold(r, 0.6, 1, 0.35, 1e-5);
    r.kfSeitenflaechen = 5e-5;
    r.Bodenart = QStringLiteral("Sand");
    ASSERT_TRUE(r.Berechne(false, false, {}, {}));
    EXPECT_NEAR(r.t, 75.67874686642695, 1e-9);
    EXPECT_NEAR(r.L, 54.71972813258223, 1e-8);
    EXPECT_EQ(r.kfSeitenflaechen, 1e-5);
    EXPECT_EQ(r.BodenArtSeitenflaechen, QStringLiteral("Sand"));
    const TMeldung *m = FindMeldung(r, QStringLiteral("Die Bemessung mit unterschiedlichen kf-Beiwerten ist nur unter "
                                                       "Verwendung von Starkniederschlagsdaten mit iterativer "
                                                       "Ermittlung erlaubt."));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Level, 1);
    EXPECT_EQ(r.Status, 1); // a note does not escalate
}

TEST(RigolenV, ReinholdDurationChecksAndGivenInflow)
{
    struct Fall
    {
        double kf;
        const char *Meldung;
    };
    // kf = 3E-3: t = sqrt(1.89 / (60 * 1.65e-3)) = 4.37 min; kf = 1E-7: t = 756.79 min.
    const Fall faelle[] = {
        {3e-3, "Die Bemessungsdauer der Regenspende unterschreitet 5 Minuten (=>4). "},
        {1e-7, "Die Bemessungsdauer der Regenspende überschreitet 150 Minuten (=>757). "},
    };
    for (const Fall &f : faelle) {
        TRigolenV r(nullptr);
        AufReinhold(r, 0.6, 1, 0.35, f.kf);
        EXPECT_TRUE(r.Berechne(false, false, {}, {}));
        const TMeldung *m = FindMeldung(r, QString::fromUtf8(f.Meldung));
        ASSERT_NE(m, nullptr) << AllMeldungen(r).toStdString();
        EXPECT_EQ(m->Level, 2);
        EXPECT_EQ(m->Text, QString::fromUtf8(f.Meldung) +
                               QStringLiteral(";Der angegebene kf-Wert ist für diesen Anlagentyp ungeeignet.Das "
                                              "Ergebnis ist möglicherweise nicht brauchbar.;Das Ergebnis ist nicht "
                                              "brauchbar."));
        EXPECT_EQ(r.Status, 2);
    }

    // A given inflow of 0.02 m³/s replaces the computed one:
    // L = 0.02 * t * 60 / (0.21 + 0.6 * t * 60 * 5e-6 + 5e-6 * t * 0.5 * 60) = 386.487 m.
    TRigolenV r(nullptr);
    AufReinhold(r, 0.6, 1, 0.35, 1e-5);
    ASSERT_TRUE(r.SetVorgabeZufluss(0.02));
    EXPECT_NEAR(r.L, 386.48744742168935, 1e-7);
    EXPECT_EQ(r.Qz, 0.02);
}

TEST(RigolenV, TableDesignCases)
{
    const QStringList drei = Stufen({{30, 150}, {60, 100}, {120, 50}});
    const RigolenFall faelle[] = {
        // L(D) = Au * r * 1e-7 / (0.21 / (60 D) + 5.5e-6): 122.78 (30), 156.66 (60), 144.23 (120).
        {"Laenge", Berechne_Laenge, 0, 0, 0, 0, drei, 1, 156.65796344647518, 60, nullptr, 0},
        // Network 2 l/s, throttle 1 l/s: Qz + 0.001; 130.97, 172.32, 173.08: the last step governs.
        {"Vernetzung und Drossel", Berechne_Laenge, 0, 0, 2, 1, drei, 2, 173.0769230769231, 120,
         "Der Berechnungsdurchlauf lieferte kein eindeutiges Maximalergebnis.", 2},
        // Height for L = 100: h = (Qz - 0.6 * 100 * 5e-6) / (100 * (0.6 * 0.35 / (60 D) + 2.5e-6)):
        // 1.2336 (30), 1.5945 (60), 1.4842 (120); a different kfS is replaced with the note.
        {"Hoehe", Berechne_Hoehe, 3e-5, 100, 0, 0, drei, 1, 1.5945205479452056, 60,
         "Die Bemessung mit unterschiedlichen kf-Beiwerten ist nur bei der Berechnung der Rigolenlänge möglich.", 1},
        {"Keine Stufen", Berechne_Laenge, 0, 0, 0, 0, {}, 0, 0, 0,
         "Ungültige Werte der örtlichen Starkregenauswertungen. Bitte auswählen.", 3},
        {"Haeufigkeit 0", Berechne_Laenge, 0, 0, 0, 0, Stufen({{30, 150}}, 0), 0, 0, 0,
         "Die Angabe zur Überschreitungshäufigkeit der Regenspende ist 0.", 3},
    };
    for (const RigolenFall &f : faelle) {
        SCOPED_TRACE(f.Name);
        TRigolenV r(nullptr);
        AufRegenreihe(r, 0.6, 1, 0.35, 1e-5);
        r.Berechnungsart = f.Art;
        r.kfSeitenflaechen = f.kfS;
        r.L = f.Laenge;
        r.Vernetzungszufluss = f.Vernetzung;
        r.Qdr = f.Qdr;
        const bool ok = r.Berechne(false, true, f.Stufen, {});
        EXPECT_EQ(ok, f.Status != 0) << AllMeldungen(r).toStdString();
        EXPECT_EQ(r.Status, f.Status);
        const double ergebnis = f.Art == Berechne_Hoehe ? r.h : r.L;
        EXPECT_NEAR(ergebnis, f.Ergebnis, 1e-9 * f.Ergebnis);
        if (f.Status != 0) {
            EXPECT_EQ(r.t, f.D);
            // Effective infiltration area and rate of the governing result.
            EXPECT_NEAR(r.AAs, (r.h / 2 + r.b) * r.L, 1e-9);
            EXPECT_NEAR(r.Qs, r.b * r.L * r.kf / 2 + r.GetKfS() / 2 * r.h / 2 * r.L, 1e-15);
        }
        if (f.Meldung) {
            const TMeldung *m = FindMeldung(r, QString::fromUtf8(f.Meldung));
            ASSERT_NE(m, nullptr) << AllMeldungen(r).toStdString();
            EXPECT_EQ(m->Level, f.Level);
        }
        if (f.Art == Berechne_Hoehe) {
            EXPECT_EQ(r.kfSeitenflaechen, 1e-5);
        }
    }
}

// After a table design the inflow is that of the governing step (the report prints it beside its
// duration), not that of the last step designed.
TEST(RigolenV, TableDesignKeepsTheGoverningRainsInflow)
{
    struct Fall
    {
        const char *Name;
        TRigolenVBerechnungsart Art;
        double Vernetzung, Qdr;
        double Qz;
    };
    const Fall faelle[] = {
        // Governing D = 60, r = 100 (the last step has r = 50): Qz = 1000 * 100e-7 = 0.01.
        {"Laenge", Berechne_Laenge, 0, 0, 0.01},
        {"Hoehe", Berechne_Hoehe, 0, 0, 0.01},
        // Network 0.2 l/s in, throttle 0.1 l/s out: L(D) = (Au r 1e-7 + 1e-4) / (0.21 / (60 D) + 5.5e-6)
        // gives 123.60 (30), 158.22 (60), 147.12 (120); Qz = 0.01 + 0.0002 - 0.0001 = 0.0101.
        {"Vernetzung und Drossel", Berechne_Laenge, 0.2, 0.1, 0.0101},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name);
        TRigolenV r(nullptr);
        AufRegenreihe(r, 0.6, 1, 0.35, 1e-5);
        r.Berechnungsart = f.Art;
        r.L = 100;
        r.Vernetzungszufluss = f.Vernetzung;
        r.Qdr = f.Qdr;
        ASSERT_TRUE(r.Berechne(false, true, Stufen({{30, 150}, {60, 100}, {120, 50}}), {}))
            << AllMeldungen(r).toStdString();
        EXPECT_EQ(r.t, 60);
        EXPECT_NEAR(r.Qz, f.Qz, 1e-12);
    }
}

// A pipe trench of given length designs its height with the pipes' own storage per metre Ap
// (b * h * sneu = Ap + b * h * s): the storage coefficient follows from the height found, not the
// other way round, so a new object (sneu still 0) gets the same height as any other.
// h(D) = (Au * r * 1e-7 - b * L * kf/2 - L * Ap / (60 D)) / (L * (b * s / (60 D) + kf/4)),
// Au = 1000 m², L = 100 m, b = 0.6 m, s = 0.35, kf = 1e-5 m/s, fz = 1.
TEST(RoRilV, HeightDesignHoldsThePipesStorage)
{
    struct Fall
    {
        const char *Name;
        int Form, Rohre;
        double d, dd;
        double h, sneu;
    };
    const Fall faelle[] = {
        // Ap = pi/4 * (0.01 - 0.35 * 0.0144) = 0.0038956: 1.2154 (30), 1.5767 (60), 1.4671 (120);
        // sneu = ((0.01 / 0.35 - 0.0144) * pi/4 + 0.6 * 1.5767) * 0.35 / (0.6 * 1.5767) = 0.35412.
        {"rund, ein Rohr", 0, 1, 0.1, 0.12, 1.5767325347467978, 0.3541177718315183},
        // Two pipes, Ap = 0.0077911: 1.1972 (30), 1.5589 (60), 1.4500 (120); sneu = 0.35833.
        {"rund, zwei Rohre", 0, 2, 0.1, 0.12, 1.5589445215483897, 0.35832951362627097},
        // Areas 0.008 m² inside, 0.01 m² outside: Ap = 0.008 - 0.35 * 0.01 = 0.0045;
        // 1.2126 (30), 1.5740 (60), 1.4645 (120); sneu = (0.008 / 0.35 - 0.01 + 0.6 * 1.574) * 0.35 / (0.6 * 1.574).
        {"Flaechen", 1, 1, 0.008, 0.01, 1.573972602739726, 0.35476501305483027},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name);
        TRoRilV r(nullptr);
        AufRegenreihe(r, 0.6, 0, 0.35, 1e-5);
        r.Berechnungsart = Berechne_Hoehe;
        r.L = 100;
        r.d_dd_QuerschnittsForm = f.Form;
        r.rohrstraenge = f.Rohre;
        r.d = f.d;
        r.dd = f.dd;
        ASSERT_TRUE(r.Berechne(false, true, Stufen({{30, 150}, {60, 100}, {120, 50}}), {}))
            << AllMeldungen(r).toStdString();
        EXPECT_EQ(r.t, 60);
        EXPECT_NEAR(r.h, f.h, 1e-9);
        EXPECT_NEAR(r.sneu, f.sneu, 1e-9);
        EXPECT_NEAR(r.GetSpeichervolumen(), 100 * 0.6 * f.h * f.sneu, 1e-9);
    }
}

TEST(RigolenV, OptimiserRunsAllThreeSweeps)
{
    // kf = 1E-4: L(D) = Au * r * 1e-7 / (0.21 / (60 D) + 5.5e-5) gives 34.95 (30), 34.41 (60),
    // 22.57 (120): the first step governs. Worked out per candidate: b = 1.0 gives 22.27, 22.65,
    // 15.37; h = 1.5 gives 24.74, 25.16, 17.08; s = 0.4 gives 31.86, 32.05, 21.51: each moves the
    // maximum inside; smaller candidates do not.
    TRigolenV r(nullptr);
    AufRegenreihe(r, 0.6, 1, 0.35, 1e-4);
    r.LDS = 5, r.UDS = 4320;
    ASSERT_TRUE(r.Berechne(true, true, Stufen({{30, 60}, {60, 39}, {120, 19}}), {}));
    EXPECT_EQ(r.Status, 2);
    const QStringList erwartet = {
        QStringLiteral("Sohlbreite der Rigole [bR,m] ~~ ") + FloatToStrF(1, 8, 3),
        QStringLiteral("oder Nutzbare Höhe der Rigole [hR,m] ~~ ") + FloatToStrF(1.5, 8, 3),
        QStringLiteral("oder Porenanteil des Füllmaterials [s,%] ~~ ") + FloatToStrF(40, 8, 3),
    };
    EXPECT_EQ(r.Vorschlaege, erwartet);
    EXPECT_NE(FindMeldung(r, QStringLiteral("Versuchen Sie auch Kombinationen aus o. g. Werten!")), nullptr);
    EXPECT_EQ(r.b, 0.6);
    EXPECT_EQ(r.h, 1);
    EXPECT_EQ(r.s, 0.35);
    EXPECT_NEAR(r.L, 34.95145631067961, 1e-9);
}

TEST(RoRilV, StorageCoefficient)
{
    TRoRilV r(nullptr);
    Querschnitt(r, 1, 0.8, 0.35, 1e-5);
    r.d = 0.3, r.dd = 0.35;
    // ((0.09 / 0.35 - 0.1225) * pi / 4 + 0.8) * 0.35 / 0.8 = 0.39626
    EXPECT_NEAR(r.BerechneSpeicherkoeffizient(), 0.39626486056263094, 1e-12);
    EXPECT_EQ(FloatToStrF(r.BerechneSpeicherkoeffizient(), 8, 3, QLatin1Char('.')), QStringLiteral("0.396"));
    r.rohrstraenge = 2;
    EXPECT_NEAR(r.BerechneSpeicherkoeffizient(),
                ((0.09 / 0.35 - 0.1225) * 2 * std::numbers::pi / 4 + 0.8) * 0.35 / 0.8, 1e-12);
    // Areas: the number of pipes is not applied.
    r.d_dd_QuerschnittsForm = 1;
    r.d = 0.07, r.dd = 0.09;
    EXPECT_NEAR(r.BerechneSpeicherkoeffizient(), (0.2 - 0.09 + 0.8) * 0.35 / 0.8, 1e-12);
    EXPECT_TRUE(r.Meldungen.empty());
    // Pipes larger than the trench: a coefficient above 1 gets the note.
    r.d = 2;
    r.BerechneSpeicherkoeffizient();
    const TMeldung *m = FindMeldung(r, QStringLiteral("Der Speicherkoeffizient ist möglicherweise fehlerhaft. Prüfen "
                                                       "Sie die Angabe der Rohrstränge."));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Level, 2);
}

TEST(RoRilV, ReinholdDesign)
{
    // sneu = 0.396265; q = 1 * 5e-6 + 5e-6 * 0.4 = 7e-6; t = sqrt(9 * 0.8 * sneu / (60 * 7e-6)) = 82.42 min;
    // L = Qz * t * 60 / (0.8 * sneu + t * 60 * 7e-6) = 36.887 m; Qs = (b + h / 2) * L * kf / 2.
    TRoRilV r(nullptr);
    AufReinhold(r, 1, 0.8, 0.35, 1e-5);
    r.d = 0.3, r.dd = 0.35;
    ASSERT_TRUE(r.Berechne(true, false, {}, {})) << AllMeldungen(r).toStdString();
    EXPECT_NEAR(r.sneu, 0.39626486056263094, 1e-12);
    EXPECT_NEAR(r.t, 82.42033666128395, 1e-9);
    EXPECT_NEAR(r.L, 36.886868945991665, 1e-8);
    EXPECT_NEAR(r.AAs, 51.641616524388326, 1e-8);
    EXPECT_NEAR(r.Qs, 0.00025820808262194163, 1e-14);
    EXPECT_NEAR(r.GetSpeichervolumen(), 36.886868945991665 * 0.8 * 0.39626486056263094, 1e-8);
    EXPECT_EQ(r.Status, 1);
}

TEST(RoRilV, InvalidCrossSectionFormIsAnInternalErrorWithStatusZero)
{
    for (bool table : {false, true}) {
        SCOPED_TRACE(table ? "table" : "Reinhold");
        TRoRilV r(nullptr);
        r.SetRDatenTyp(table ? vrdt_RR : vrdt_Reinhold);
        Querschnitt(r, 1, 0.8, 0.35, 1e-5);
        r.d = 0.3, r.dd = 0.35, r.d_dd_QuerschnittsForm = 2;
        r.Ared = 1000, r.r151 = 100, r.n = 1, r.fz = 1;
        EXPECT_FALSE(r.Berechne(true, table, Stufen({{30, 150}, {60, 100}, {120, 50}}), {}));
        EXPECT_EQ(r.Status, 0);
        const QString code = table ? QStringLiteral("[ERR03]") : QStringLiteral("[ERR01]");
        const TMeldung *m = FindMeldung(r, code + QStringLiteral(" Interner Fehler bei der Bemessung!"));
        ASSERT_NE(m, nullptr) << AllMeldungen(r).toStdString();
        EXPECT_EQ(m->Level, 3);
        EXPECT_EQ(m->Text, code + QStringLiteral(" Interner Fehler bei der Bemessung!;Index 2 für Innenquerschnitt "
                                                 "ist ungültig.;Wenden Sie sich an die Hotline (siehe auch Menüpunkt "
                                                 "\"Hilfe\")!"));
        EXPECT_TRUE(r.Vorschlaege.isEmpty());
    }
}

TEST(RoRilV, OptimiserStopsAtTheFirstSweep)
{
    // Without pipes the storage coefficient is the pore share, so the case of the trench
    // optimiser applies: the first sweep (base width) already finds 1.0 m.
    TRoRilV r(nullptr);
    AufRegenreihe(r, 0.6, 1, 0.35, 1e-4);
    r.LDS = 5, r.UDS = 4320;
    ASSERT_TRUE(r.Berechne(true, true, Stufen({{30, 60}, {60, 39}, {120, 19}}), {}));
    EXPECT_NEAR(r.sneu, 0.35, 1e-12);
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Vorschlaege, QStringList{QStringLiteral("Sohlbreite der Rigole [bR,m] ~~ ") + FloatToStrF(1, 8, 3)});
}

TEST(RigolenV, ParameterTextsAndCaptions)
{
    TRigolenV r(nullptr);
    r.b = 0.6, r.h = 1, r.L = 54.72, r.s = 0.35, r.sneu = 0.396, r.d = 0.3, r.dd = 0.35;
    TVersickStrRequest q;
    q.Form = 2;
    QString text;
    const std::pair<int, const char *> captions[] = {
        {17, "Sohlbreite der Rigole [bR,m]"},
        {18, "Errechnetes Speichervolumen der Rigole (L x B x H x s) ="},
        {19, "Erforderliche Rigolenhöhe [H] = "},
        {20, "Erforderliche Rigolenlänge [L] = "},
        {21, "Porenanteil des Füllmaterials [s,%]"},
        {22, "Speicherkoeffizient = "},
        {23, "Rohrinnendurchmesser [di,m]"},
        {24, "Rohraussendurchmesser [da,m]"},
        {3, "Versickerungsfläche [As] ="},
    };
    for (const auto &[code, caption] : captions) {
        q.VersEnum = quint8(code);
        r.GetParamText(q, text);
        EXPECT_EQ(text, QString::fromUtf8(caption)) << code;
    }
    q.Form = 5;
    q.VersEnum = 21;
    r.GetParamText(q, text);
    EXPECT_EQ(text, FloatToStrF(35, 8, 2) + QStringLiteral(" %"));
    q.VersEnum = 18;
    r.GetParamText(q, text);
    EXPECT_EQ(text, FloatToStrF(54.72 * 0.21, 5, 3) + QStringLiteral("  m³"));
    r.GetErgebnisSymbol(false, text);
    EXPECT_EQ(text, QStringLiteral("L in m"));
    r.Berechnungsart = Berechne_Hoehe;
    r.GetErgebnisName(false, text);
    EXPECT_EQ(text, QStringLiteral("Rigolenhöhe"));
}
