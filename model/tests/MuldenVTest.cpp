// Swale infiltration: design cases with results worked out by hand from
// V = D * ((Au + As) * r * 1e-7 + Qz' - Qdr - As * kf / 2) * 60 * fz, z = V / As,
// tE = z / kf * 2 / 3600, the alternative area As = Qz(Au) / (z / c - r * 1e-7 + kf / 2) and the
// Reinhold critical duration D = sqrt((Au + As) * f * r15,1 / Qs) - 9.

#include "DesignTestSupport.h"
#include "uMuldenRigolenV.h"
#include "uMuldenV.h"

#include <gtest/gtest.h>

namespace {

const QString kTiefe = QStringLiteral("Die Muldentiefe sollte 30cm nicht überschreiten.");
const QString kLeer = QStringLiteral("Die Entleerungszeit der Mulde übersteigt 24 Stunden.");
const QString kKfSohle = QStringLiteral("Der kf-Beiwert der Muldensohlschicht sollte 1E-5 nicht unterschreiten.");
const QString kKfVorab = QStringLiteral("Der kf-Beiwert der Sohlschicht der Mulde sollte 1E-5 nicht unterschreiten.");
const QString kMaximum = QStringLiteral("Der Berechnungsdurchlauf lieferte kein eindeutiges Maximalergebnis.");

struct MuldenFall
{
    const char *Name;
    bool Alternativ;
    double Au, As, kf, fz, Vernetzung, Qdr;
    QStringList Stufen;
    bool Erfolg;
    quint8 Status;
    double Ergebnis; // VMulde (standard) or AAs (alternative)
    double Tiefe, Leer, D;
    QStringList Meldungen; // first fields of the level-2 notes expected
};

} // namespace

TEST(MuldenV, TableDesignCases)
{
    const QStringList drei = Stufen({{30, 150}, {60, 100}, {120, 50}});
    const MuldenFall faelle[] = {
        // V(60) = 60 * (1100 * 100e-7 - 100 * 5e-6) * 60 = 37.8 (V(30) = 28.8, V(120) = 36):
        // z = 0.378 gives the depth note; tE = 0.378 / 1e-5 * 2 / 3600 = 21 h.
        {"Beispiel", false, 1000, 100, 1e-5, 1, 0, 0, drei, true, 2, 37.8, 0.378, 21, 60, {kTiefe}},
        // Au = 1500: V(60) = 3600 * (1600e-5 - 5e-4) = 55.8, z = 0.558, tE = 31 h: both notes.
        {"Tiefe und Entleerung", false, 1500, 100, 1e-5, 1, 0, 0, drei, true, 2, 55.8, 0.558, 31, 60, {kTiefe, kLeer}},
        // Network 0.5 l/s and throttle 0.2 l/s: + 0.0003 m³/s; V(60) = 3600 * 0.0108 = 38.88
        // (V(30) = 29.34, V(120) = 38.16).
        {"Vernetzung und Drossel", false, 1000, 100, 1e-5, 1, 0.5, 0.2, drei, true, 2, 38.88, 0.3888, 21.6, 60, {kTiefe}},
        // fz = 0.5 halves every volume: V(60) = 18.9, z = 0.189, tE = 10.5 h: no note, status 1.
        {"Zuschlagsfaktor", false, 1000, 100, 1e-5, 0.5, 0, 0, drei, true, 1, 18.9, 0.189, 10.5, 60, {}},
        // kf = 4E-6 < 5E-6: the note before the steps and the base-permeability note after.
        // V(60) = 3600 * (0.011 - 100 * 2e-6) = 38.88, z = 0.3888, tE = 0.3888 / 4e-6 / 1800 = 54 h.
        {"kf zu klein", false, 1000, 100, 4e-6, 1, 0, 0, drei, true, 2, 38.88, 0.3888, 54, 60,
         {kKfVorab, kKfSohle, kTiefe, kLeer}},
        // Largest volume at the last step: V(120) = 7200 * (1100 * 60e-7 - 5e-4) = 43.92.
        {"Maximum am Ende", false, 1000, 100, 1e-5, 1, 0, 0, Stufen({{30, 150}, {60, 100}, {120, 60}}), true, 2,
         43.92, 0.4392, 24.4, 120, {kMaximum, kTiefe, kLeer}},
        // Alternative method, z = 0.3: As(D) = 1000 * r * 1e-7 / (0.3 / (60 D) - r * 1e-7 + 5e-6):
        // 95.745 (30), 127.660 (60), 120 (120); V = 127.66 * 0.3; tE = 0.3 / 1e-5 / 1800 = 16.67 h.
        {"Alternativ", true, 1000, 0, 1e-5, 1, 0, 0, drei, true, 1, 127.65957446808511, 0.3, 16.666666666666668, 60, {}},
    };
    for (const MuldenFall &f : faelle) {
        SCOPED_TRACE(f.Name);
        TMuldenV m(nullptr);
        m.SetRDatenTyp(vrdt_RR);
        m.AlternativBerechnung = f.Alternativ;
        m.Ared = f.Au;
        m.AAs = f.As;
        m.kf = f.kf;
        m.fz = f.fz;
        m.Vernetzungszufluss = f.Vernetzung;
        m.Qdr = f.Qdr;
        const bool ok = m.Berechne(false, true, f.Stufen, {});
        EXPECT_EQ(ok, f.Erfolg) << AllMeldungen(m).toStdString();
        EXPECT_EQ(m.Status, f.Status) << AllMeldungen(m).toStdString();
        const double ergebnis = f.Alternativ ? m.AAs : m.VMulde;
        EXPECT_NEAR(ergebnis, f.Ergebnis, 1e-6 * f.Ergebnis);
        EXPECT_NEAR(m.tiefe, f.Tiefe, 1e-6 * f.Tiefe);
        EXPECT_NEAR(m.tleer, f.Leer, 1e-6 * f.Leer);
        EXPECT_EQ(m.t, f.D);
        if (f.Alternativ) {
            EXPECT_NEAR(m.VMulde, f.Ergebnis * f.Tiefe, 1e-6 * f.Ergebnis);
        }
        int level2 = 0;
        for (const TMeldung &x : m.Meldungen)
            level2 += x.Level == 2;
        EXPECT_EQ(level2, f.Meldungen.size()) << AllMeldungen(m).toStdString();
        for (const QString &first : f.Meldungen) {
            const TMeldung *x = FindMeldung(m, first);
            ASSERT_NE(x, nullptr) << first.toStdString();
            EXPECT_EQ(x->Level, 2);
        }
        EXPECT_FALSE(m.HasMeldung(3));
    }
}

// After a table design the inflow and infiltration rates are those of the governing step (the
// report prints them beside its duration), not those of the last step designed.
TEST(MuldenV, TableDesignKeepsTheGoverningRainsInflow)
{
    struct Fall
    {
        const char *Name;
        bool Alternativ;
        double Vernetzung, Qdr;
        double Qz, Qs;
    };
    const Fall faelle[] = {
        // Governing D = 60, r = 100 (the last step has r = 50): Qz = 1100 * 100e-7 = 0.011,
        // Qs = 100 * 1e-5 / 2 = 5e-4.
        {"Standard", false, 0, 0, 0.011, 5e-4},
        // Network 0.5 l/s in, throttle 0.2 l/s out: Qz = 0.011 + 0.0005 - 0.0002 = 0.0113.
        {"Vernetzung und Drossel", false, 0.5, 0.2, 0.0113, 5e-4},
        // Alternative, z = 0.3: governing As = 127.659574 at D = 60,
        // Qz = (1000 + 127.659574) * 100e-7 = 0.0112765957, Qs = 127.659574 * 5e-6 = 6.3829787e-4.
        {"Alternativ", true, 0, 0, 0.011276595744680851, 6.3829787234042556e-4},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name);
        TMuldenV m(nullptr);
        m.SetRDatenTyp(vrdt_RR);
        m.AlternativBerechnung = f.Alternativ;
        m.Ared = 1000, m.AAs = f.Alternativ ? 0 : 100, m.kf = 1e-5, m.fz = 1, m.tiefe = 0.3;
        m.Vernetzungszufluss = f.Vernetzung;
        m.Qdr = f.Qdr;
        ASSERT_TRUE(m.Berechne(false, true, Stufen({{30, 150}, {60, 100}, {120, 50}}), {}))
            << AllMeldungen(m).toStdString();
        EXPECT_EQ(m.t, 60);
        EXPECT_NEAR(m.Qz, f.Qz, 1e-12);
        EXPECT_NEAR(m.Qs, f.Qs, 1e-12);
    }
}

TEST(MuldenV, TableResultLinesAndRows)
{
    TMuldenV m(nullptr);
    m.SetRDatenTyp(vrdt_RR);
    m.AlternativBerechnung = false;
    m.Ared = 1000, m.AAs = 100, m.kf = 1e-5, m.fz = 1;
    m.LDS = 20, m.UDS = 100;
    // 10 min lies below the lower limit and 120 min above the upper one.
    ASSERT_TRUE(m.Berechne(false, true, Stufen({{10, 200}, {30, 150}, {60, 100}, {120, 50}}), {}));
    ASSERT_EQ(m.RTResultList.size(), 4);
    EXPECT_EQ(m.RTResultList[0], QStringLiteral("-999999"));
    EXPECT_EQ(m.RTResultList[3], QStringLiteral("-999999"));
    EXPECT_NEAR(StrToFloatSafe(m.RTResultList[2], 0), 37.8, 1e-9);
    // Row Wert4: the emptying time of the step, 28.8 / 100 / 1e-5 / 1800 = 16 h.
    ASSERT_EQ(m.Ergebnisse->Count(), 2);
    EXPECT_NEAR(m.Ergebnisse->GetWert(0, 4), 16, 1e-9);
    EXPECT_NEAR(m.Ergebnisse->GetWert(-1, 4), 21, 1e-9);
    // Two rows, the larger one last: an edge maximum, status 2 with the RR message.
    EXPECT_EQ(m.Status, 2);
    EXPECT_EQ(FindMeldung(m, kMaximum)->Text,
              kMaximum + QStringLiteral(";Prüfen Sie den kf-Beiwert des Untergrunds und die Zuflüsse von "
                                        "Auffangflächen und vernetzten Anlagen. ;"));
}

TEST(MuldenV, ReinholdDesign)
{
    TMuldenV m(nullptr);
    m.SetRDatenTyp(vrdt_Reinhold);
    m.AlternativBerechnung = false;
    m.Ared = 1000, m.AAs = 100, m.kf = 1e-5, m.fz = 1, m.r151 = 100, m.n = 1;
    ASSERT_TRUE(m.Berechne(true, false, {}, {})) << AllMeldungen(m).toStdString();
    // f = 0.631 * 3.42e-5; t = sqrt(1100 * f * 100 / 0.0005) - 9 = 68.9032 - 9
    EXPECT_NEAR(m.t, 59.903149420037394, 1e-9);
    EXPECT_EQ(FloatToStrF(m.t, 8, 1, QLatin1Char('.')), QStringLiteral("59.9"));
    // Qz = 1100 * r(t) * 1e-7 with r(t) = 100 * 38 / (t + 9) * 0.631; V = (Qz - Qs) * t * 60.
    EXPECT_NEAR(m.Qz, 0.0038279527455576338, 1e-15);
    EXPECT_NEAR(m.VMulde, 11.961291034797757, 1e-8);
    EXPECT_NEAR(m.tiefe, 0.11961291034797757, 1e-10);
    EXPECT_NEAR(m.tleer, 6.645161685998754, 1e-8);
    EXPECT_EQ(m.Status, 1);
    EXPECT_TRUE(m.Meldungen.empty()) << AllMeldungen(m).toStdString();
}

// The closed-form Reinhold design takes no throttle outflow: its critical duration has no term
// for one, and the editor offers none with Reinhold data. Au = 1000, As = 100, kf = 1E-5,
// r15(1) = 100, n = 1 as above; a stored throttle of 5 l/s would make Qz = 0.0038280 - 0.005 < 0
// and V negative. It is said in a notice instead.
TEST(MuldenV, ReinholdDesignLeavesTheThrottleOutAndSaysSo)
{
    TMuldenV m(nullptr);
    m.SetRDatenTyp(vrdt_Reinhold);
    m.AlternativBerechnung = false;
    m.Ared = 1000, m.AAs = 100, m.kf = 1e-5, m.fz = 1, m.r151 = 100, m.n = 1;
    m.Qdr = 5, m.Vernetzungszufluss = 0;
    ASSERT_TRUE(m.Berechne(true, false, {}, {})) << AllMeldungen(m).toStdString();
    EXPECT_NEAR(m.t, 59.903149420037394, 1e-9);
    EXPECT_NEAR(m.Qz, 0.0038279527455576338, 1e-15);
    EXPECT_NEAR(m.VMulde, 11.961291034797757, 1e-8);
    EXPECT_EQ(m.Status, 1);
    ASSERT_EQ(m.Meldungen.size(), 1u) << AllMeldungen(m).toStdString();
    EXPECT_EQ(m.Meldungen[0].Level, 1);
    EXPECT_TRUE(m.Meldungen[0].Text.startsWith(QStringLiteral("Die Drosselabflussmenge (")));
    EXPECT_TRUE(m.Meldungen[0].Text.contains(QStringLiteral("REINHOLDschen Niederschlagsdaten nicht berücksichtigt.")));
    // The network inflow still counts: 2 l/s more inflow, Qz = 0.0038280 + 0.002.
    m.Vernetzungszufluss = 2;
    ASSERT_TRUE(m.Berechne(true, false, {}, {}));
    EXPECT_NEAR(m.Qz, 0.0058279527455576338, 1e-15);
}

// When the swale infiltrates more than the rain of any duration brings, the critical duration is
// not above 0 and no storage is needed: Au = 1000, As = 100, r15(1) = 100, n = 1, kf = 1E-2:
// Qs = 0.5, (Au + As) * 0.631 * 3.42E-5 * 100 / Qs = 4.748 < 81, t = sqrt(4.748) - 9 < 0.
// The formula at that negative duration would give V = 60 t (Qz - Qs) > 0.
TEST(MuldenV, ReinholdDesignWithoutCriticalDurationNeedsNoVolume)
{
    TMuldenV m(nullptr);
    m.SetRDatenTyp(vrdt_Reinhold);
    m.AlternativBerechnung = false;
    m.Ared = 1000, m.AAs = 100, m.kf = 1e-2, m.fz = 1, m.r151 = 100, m.n = 1;
    m.Berechne(false, false, {}, {});
    EXPECT_EQ(m.t, 0);
    EXPECT_EQ(m.VMulde, 0);
    EXPECT_EQ(m.tiefe, 0);
    EXPECT_EQ(m.tleer, 0);
    double v = -1;
    m.EvaluateWith(false, v, -1, -1, -1, -1);
    EXPECT_EQ(v, 0);
}

TEST(MuldenV, ReinholdFailures)
{
    {
        SCOPED_TRACE("alternative method");
        TMuldenV m(nullptr);
        m.SetRDatenTyp(vrdt_Reinhold);
        m.Ared = 1000, m.kf = 1e-5, m.r151 = 100, m.n = 1; // AlternativBerechnung is the default
        EXPECT_FALSE(m.Berechne(true, false, {}, {}));
        ASSERT_EQ(m.Meldungen.size(), 1u);
        EXPECT_EQ(m.Meldungen[0].Text, QStringLiteral("Die alternative Berechnung der Versickerungsfläche ist mit "
                                                      "REINHOLDschen Niederschlagsdaten nicht möglich.;;"));
        EXPECT_EQ(m.Meldungen[0].Level, 3);
        EXPECT_EQ(m.Status, 0);
    }
    {
        SCOPED_TRACE("n = 0: internal error, status 0");
        TMuldenV m(nullptr);
        m.SetRDatenTyp(vrdt_Reinhold);
        m.AlternativBerechnung = false;
        m.Ared = 1000, m.AAs = 100, m.kf = 1e-5, m.r151 = 100, m.n = 0;
        m.Status = 1; // from an earlier run
        EXPECT_FALSE(m.Berechne(true, false, {}, {}));
        ASSERT_EQ(m.Meldungen.size(), 1u);
        EXPECT_TRUE(m.Meldungen[0].Text.startsWith(QStringLiteral("[EMV01] Interner Fehler bei der Berechnung von [T];")));
        EXPECT_EQ(m.Meldungen[0].Level, 3);
        EXPECT_EQ(m.Status, 0);
        EXPECT_EQ(m.t, 0);
    }
    {
        SCOPED_TRACE("no Reinhold rain data");
        TMuldenV m(nullptr);
        m.SetRDatenTyp(vrdt_SNT);
        m.AlternativBerechnung = false;
        m.Ared = 1000, m.AAs = 100, m.kf = 1e-5, m.r151 = 100, m.n = 1;
        EXPECT_FALSE(m.Berechne(true, false, {}, {}));
        ASSERT_EQ(m.Meldungen.size(), 1u);
        EXPECT_EQ(m.Meldungen[0].Text,
                  QStringLiteral("[EMV01] Interner Fehler bei der Berechnung von [T];Bemessung der Mulde nach "
                                 "REINHOLD ohne Berechnung von phi.;Wenden Sie sich an die Hotline (siehe auch "
                                 "Menüpunkt \"Hilfe\")!"));
        EXPECT_EQ(m.Status, 0);
    }
    {
        SCOPED_TRACE("no area: no result, no message");
        TMuldenV m(nullptr);
        m.SetRDatenTyp(vrdt_Reinhold);
        m.AlternativBerechnung = false;
        m.Ared = 1000, m.AAs = 0, m.kf = 1e-5, m.r151 = 100, m.n = 1;
        EXPECT_FALSE(m.Berechne(true, false, {}, {}));
        EXPECT_TRUE(m.Meldungen.empty());
        EXPECT_EQ(m.Status, 0);
    }
}

TEST(MuldenV, ReinholdNotesOfTheSwale)
{
    // kf = 1E-6: Qs = 5E-5; t = sqrt(1100 * 0.631 * 3.42e-5 * 100 / 5e-5) - 9 = 208.89 min (above
    // 150); Qz = 1100 * 100 * 38 / (t + 9) * 0.631 * 1e-7 = 0.0012105; V = (Qz - Qs) * t * 60
    // = 14.545 m³; z = 0.1455 m; tE = z / 1e-6 * 2 / 3600 = 80.8 h (above 48).
    TMuldenV m(nullptr);
    m.SetRDatenTyp(vrdt_Reinhold);
    m.AlternativBerechnung = false;
    m.Ared = 1000, m.AAs = 100, m.kf = 1e-6, m.r151 = 100, m.n = 1;
    ASSERT_TRUE(m.Berechne(false, false, {}, {}));
    EXPECT_NEAR(m.t, 208.8908901262281, 1e-9);
    EXPECT_NEAR(m.VMulde, 14.54513465924263, 1e-8);
    EXPECT_NEAR(m.tleer, 80.80630366245906, 1e-7);
    const QString dauer = QStringLiteral("Die Bemessungsdauer der Regenspende überschreitet 150 Minuten (=>209). ");
    for (const QString &first : {kKfSohle, kLeer, QStringLiteral("Die errechnete Entleerungszeit ist sehr hoch!"), dauer}) {
        const TMeldung *x = FindMeldung(m, first);
        ASSERT_NE(x, nullptr) << first.toStdString() << AllMeldungen(m).toStdString();
        EXPECT_EQ(x->Level, 2);
    }
    EXPECT_EQ(FindMeldung(m, kTiefe), nullptr);
    EXPECT_EQ(m.Status, 2);

    // A swale-trench element gets none of the swale notes in the Reinhold design.
    TMuldenRigolenV mr(nullptr);
    mr.SetRDatenTyp(vrdt_Reinhold);
    mr.AlternativBerechnung = false;
    mr.Ared = 1000, mr.AAs = 100, mr.kf = 1e-6, mr.r151 = 100, mr.n = 1;
    ASSERT_TRUE(mr.BerechneMulde(false, {}));
    EXPECT_EQ(FindMeldung(mr, kKfSohle), nullptr);
    EXPECT_NEAR(mr.VMulde, 14.54513465924263, 1e-8);
}

TEST(MuldenV, ZeroDenominatorGivesZeroForTheStep)
{
    TMuldenV m(nullptr);
    m.Ared = 1000, m.kf = 1e-5, m.fz = 0; // c = D * 60 * fz = 0
    EXPECT_EQ(m.BerechneMuldenflaeche(false, 100, 1, 1e-5, 60), 0);
}

TEST(MuldenV, OptimiserProposesALargerAreaForAnEdgeMaximum)
{
    // V(As) at 60 min: 3600 * (0.01 + 5e-6 As); at 120 min (r = 60): 7200 * (0.006 + 1e-6 As).
    // The maximum moves inside the steps for As > 666.7 m² (then z < 0.3 and tE < 24 h):
    // the sweep from 100 in steps of 10 finds 670 m².
    TMuldenV m(nullptr);
    m.SetRDatenTyp(vrdt_RR);
    m.AlternativBerechnung = false;
    m.Ared = 1000, m.AAs = 100, m.kf = 1e-5, m.fz = 1;
    m.LDS = 5, m.UDS = 4320; // nothing to widen
    ASSERT_TRUE(m.Berechne(true, true, Stufen({{30, 150}, {60, 100}, {120, 60}}), {}));
    EXPECT_EQ(m.Status, 2);
    ASSERT_EQ(m.Vorschlaege.size(), 1);
    EXPECT_EQ(m.Vorschlaege[0], QStringLiteral("Verfügbare Versickerungsfläche [As,m²] ~~ ") + FloatToStrF(670, 8, 3));
    const TMeldung *kopf = FindMeldung(m, QStringLiteral("Mit folgenden Anpassungen können Sie möglicherweise ein "
                                                          "eindeutigeres Ergebnis ohne kritische Hinweise erzielen:"));
    ASSERT_NE(kopf, nullptr);
    EXPECT_EQ(kopf->Level, 1);
    EXPECT_NE(FindMeldung(m, m.Vorschlaege[0]), nullptr);
    // The designed object keeps its own values.
    EXPECT_EQ(m.AAs, 100);
    EXPECT_NEAR(m.VMulde, 43.92, 1e-9);
}

TEST(MuldenV, SwaleTrenchElementKeepsTheThrottleAndSkipsSwaleNotes)
{
    TMuldenRigolenV mr(nullptr);
    mr.Zuflussarten = 3;
    mr.Vernetzungszufluss = 2;
    mr.Qdr = 5;
    EXPECT_NEAR(mr.BerechneZufluss(1000, 100, 10), 0.012, 1e-12);
    TMuldenV m(nullptr);
    m.Zuflussarten = 3;
    m.Vernetzungszufluss = 2;
    m.Qdr = 5;
    EXPECT_NEAR(m.BerechneZufluss(1000, 100, 10), 0.007, 1e-12);
}

TEST(MuldenV, ParameterTextsAndCaptions)
{
    TMuldenV m(nullptr);
    m.tiefe = 0.378, m.VMulde = 37.8, m.tleer = 21;
    TVersickStrRequest r;
    QString text;
    r.Form = 0;
    r.VersEnum = 14;
    m.GetParamText(r, text);
    EXPECT_EQ(text, QStringLiteral("Erforderliche Muldentiefe [zM] =  ") + FloatToStrF(0.378, 8, 2) + QStringLiteral("  m"));
    r.VersEnum = 15;
    m.GetParamText(r, text);
    EXPECT_EQ(text, QStringLiteral("Erforderliches Muldenvolumen [Vm] =  ") + FloatToStrF(37.8, 8, 3) + QStringLiteral("  m³"));
    r.VersEnum = 16;
    m.GetParamText(r, text);
    EXPECT_EQ(text, QStringLiteral("Entleerungszeit [tE] =  ") + FloatToStrF(21, 5, 2) + QStringLiteral("  h"));
    m.GetErgebnisSymbol(false, text);
    EXPECT_EQ(text, QStringLiteral("A in m²"));
    m.AlternativBerechnung = false;
    m.GetErgebnisName(false, text);
    EXPECT_EQ(text, QStringLiteral("Muldenvolumen"));
}
