// Infiltration basin and rain retention space: design cases worked out by hand.
//
// Basin: V(D) = max(Au[ha] * r / 1000 - Qdr / 1000 - Au[ha] * qs / 1000, 0) * D * 60 * fz * fa;
// geometry L0 = 2 T m + lS, B0 = 2 T m + bS, V = (sqrt(As * A0) + As + A0) * T / 3,
// qs,m = kf / 2 * (As + A0) / 2, te = 2 T / kf / 3600.
// Retention: qdr,r,u = (qdr * Au,b - Qdr,v - Qt24) / Au[ha], Vs = (r - qdr,r,u) * D * fz * fA * 0.06
// with the reduction factor after Huhn; qdr,r,u = 2 and tf = 0 give fZ = 1 and fA = 1.

#include "DesignTestSupport.h"
#include "uVersBecken.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kBeckenZuKlein = QStringLiteral("Das errechnete mindestens erforderliche Beckenvolumen von ");
const QString kQsmZuKlein = QStringLiteral("Die mittlere Versickerungsrate [Qs,m] ist mit ");
const QString kDrosselHilft = QStringLiteral("Der angegebene Drosselabfluss erhöht die Abflussleistung insofern, ");
const QString kEntleerung = QStringLiteral("Die Entleerungszeit des Versickerungsbeckens übersteigt 24 Stunden.");
const QString kFaNichtDefiniert =
    QStringLiteral("Der Abminderungsfaktor fA nach DWA-A 117 ist für diese Eingaben nicht definiert.");

// Au = 1 ha, qs = 10 l/(s*ha): Qsq = 0.01 m³/s; fz = 1.2, fa = 1. The steps give with Qdr = 0
// V = 136.8, 194.4, 216.0 and 172.8 m³: the 60-minute step governs inside the list.
void Becken(TVersBecken &b, double Kf, double Laenge, double Breite, double Tiefe, double Qdr = 0)
{
    b.SetRDatenTyp(vrdt_SNT);
    b.Ared = 10000;
    b.vb_qsIn = 10;
    b.fz = 1.2;
    b.fa = 1;
    b.kf = Kf;
    b.Qdr = Qdr;
    b.vb_Seitenlaenge = Laenge;
    b.vb_Seitenbreite = Breite;
    b.vb_BTiefe = Tiefe;
    b.vb_BoeschNeigung = 2;
}

const QStringList kBeckenStufen = Stufen({{10, 200}, {30, 100}, {60, 60}, {120, 30}}, 0.2);

} // namespace

TEST(VersBecken, RequiredAndGeometricVolumeAndEmptyingTime)
{
    // lS = 15, bS = 12, T = 1, m = 2: L0 = 19, B0 = 16, Asohle = 180, A0 = 304,
    // V = (sqrt(54720) + 484) / 3 = 239.3077 m³ >= Verf = 216; qs,m = 1E-4 / 2 * 242 = 0.0121 >= 0.01;
    // te = 2 / 1E-4 / 3600 = 5.556 h.
    TVersBecken b(nullptr);
    Becken(b, 1e-4, 15, 12, 1);
    ASSERT_TRUE(b.Berechne(true, true, kBeckenStufen, {})) << AllMeldungen(b).toStdString();
    EXPECT_EQ(b.Status, 1);
    EXPECT_TRUE(b.Meldungen.empty()) << AllMeldungen(b).toStdString();
    EXPECT_NEAR(b.Verf, 216.0, 1e-9);
    EXPECT_NEAR(b.Qsv, 0.01, 1e-15);
    EXPECT_EQ(b.t, 60);
    EXPECT_EQ(b.r151, 60);
    EXPECT_EQ(b.n, 0.2);
    EXPECT_NEAR(b.Asohle, 180, 1e-12);
    EXPECT_NEAR(b.A0, 304, 1e-12);
    EXPECT_NEAR(b.V, 239.30768809180503, 1e-9);
    EXPECT_NEAR(b.qsmin, 0.009, 1e-15);
    EXPECT_NEAR(b.qsmax, 0.0152, 1e-15);
    EXPECT_NEAR(b.qsm, 0.0121, 1e-15);
    EXPECT_NEAR(b.te, 5.555555555555555, 1e-12);
    EXPECT_NEAR(b.QsqDruck, 0.01, 1e-15);
    EXPECT_EQ(b.RTResultList, (QStringList{Dec("136.8"), Dec("194.4"), Dec("216"), Dec("172.8")}));

    TVersickStrRequest req;
    QString text;
    req.VersEnum = 96;
    b.GetParamText(req, text);
    EXPECT_EQ(text, QStringLiteral("Entleerungszeit [te] =  ") + Dec("5.56") + QStringLiteral("  h"));
    req.VersEnum = 53;
    b.GetParamText(req, text);
    EXPECT_EQ(text, QStringLiteral("Errechnetes Volumen des Versickerungsbeckens [V] = ") + Dec("239.308") +
                        QStringLiteral("  m³"));
    req.VersEnum = 3; // a base text
    b.GetParamText(req, text);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Versickerungsfläche [As] =")));
}

TEST(VersBecken, ChecksAndTheirResults)
{
    struct Fall
    {
        const char *Name;
        double Kf, Laenge, Breite, Tiefe, Qdr;
        bool Ergebnis;
        quint8 Status;
        QString Meldung; // first field of the expected message
        quint8 Level;
    };
    const Fall faelle[] = {
        // Basin too small: V = (sqrt(80 * 168) + 248) / 3 = 121.310 < 216; proposed base sqrt(216) = 14.70 m;
        // qs,m = 2E-4 / 2 * 124 = 0.0124 is enough.
        {"zu klein", 2e-4, 10, 8, 1, 0, false, 0, kBeckenZuKlein + Dec("121.310") + QStringLiteral("m³ ist kleiner als "
                                                                                                 "das erforderliche "
                                                                                                 "Beckenvolumen von ") +
                                                     Dec("216.000") + QStringLiteral("m³."),
         3},
        // qs,m = 5E-5 / 2 * 242 = 0.00605 < Qsv = 0.01.
        {"qs,m zu klein", 5e-5, 15, 12, 1, 0, false, 0, kQsmZuKlein + Dec("6.0500") + QStringLiteral("E-0003m³/s"), 3},
        // With Qdr = 5 l/s the throttle and qs,m give 0.01105 > 0.01: the note is added, but the error
        // stays, so the run has no result.
        {"Drossel", 5e-5, 15, 12, 1, 5, false, 0, kDrosselHilft, 2},
        // te = 4 / 2E-5 / 3600 = 55.6 h; lS = bS = 40, T = 2: qs,m = 1E-5 * 1952 = 0.01952 >= 0.01.
        {"Entleerung", 2e-5, 40, 40, 2, 0, true, 2, kEntleerung, 2},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name);
        TVersBecken b(nullptr);
        Becken(b, f.Kf, f.Laenge, f.Breite, f.Tiefe, f.Qdr);
        EXPECT_EQ(b.Berechne(true, true, kBeckenStufen, {}), f.Ergebnis);
        EXPECT_EQ(b.Status, f.Status);
        bool found = false;
        for (const TMeldung &m : b.Meldungen)
            if (m.Text.startsWith(f.Meldung)) {
                found = true;
                EXPECT_EQ(m.Level, f.Level);
            }
        EXPECT_TRUE(found) << AllMeldungen(b).toStdString();
        EXPECT_TRUE(b.Vorschlaege.isEmpty()); // the basin proposes nothing
    }
}

TEST(VersBecken, ProposedSquareBaseAndThrottleNote)
{
    TVersBecken b(nullptr);
    Becken(b, 2e-4, 10, 8, 1);
    EXPECT_FALSE(b.Berechne(false, true, kBeckenStufen, {}));
    const TMeldung *m = FindMeldung(b, kBeckenZuKlein + Dec("121.310") +
                                           QStringLiteral("m³ ist kleiner als das erforderliche Beckenvolumen von ") +
                                           Dec("216.000") + QStringLiteral("m³."));
    ASSERT_NE(m, nullptr) << AllMeldungen(b).toStdString();
    EXPECT_TRUE(m->Text.endsWith(QStringLiteral(";;Ändern Sie die Abmessungen des Versickerungsbeckens auf "
                                                "Sohlebene z.B. auf ") +
                                 Dec("14.70") + QStringLiteral(" x ") + Dec("14.70") +
                                 QStringLiteral(" Meter um ein größeres Volumen zu erhalten.")));

    // A throttle in a basin that is large enough: V(D) with Qdr = 2 l/s gives 60-minute 207.36 m³;
    // the two method notes at level 1 and the result stands.
    TVersBecken d(nullptr);
    Becken(d, 1e-4, 15, 12, 1, 2);
    ASSERT_TRUE(d.Berechne(false, true, kBeckenStufen, {})) << AllMeldungen(d).toStdString();
    EXPECT_NEAR(d.Verf, 0.048 * 3600 * 1.2, 1e-9);
    EXPECT_EQ(d.Status, 1);
    ASSERT_EQ(d.Meldungen.size(), 2u) << AllMeldungen(d).toStdString();
    EXPECT_EQ(d.Meldungen[0].Level, 1);
    EXPECT_TRUE(d.Meldungen[0].Text.contains(Dec("2.0000") + QStringLiteral(" l/s die zufliessende")));
}

TEST(VersBecken, RefusedInputs)
{
    // No steps; a first step with frequency 0; no permeability (no emptying time); no rain above the
    // outflow (every V is 0: one row of 0, no distinct maximum).
    {
        TVersBecken b(nullptr);
        Becken(b, 1e-4, 15, 12, 1);
        EXPECT_FALSE(b.Berechne(false, true, {}, {}));
        EXPECT_NE(FindMeldung(b, QStringLiteral("Ungültige Werte der örtlichen Starkregenauswertungen. Bitte "
                                                "auswählen.")),
                  nullptr);
        EXPECT_FALSE(b.Berechne(false, true, Stufen({{10, 200}}, 0), {}));
        EXPECT_NE(FindMeldung(b, QStringLiteral("Die Angabe zur Überschreitungshäufigkeit der Regenspende ist 0.")),
                  nullptr);
        EXPECT_EQ(b.Status, 0);
    }
    {
        TVersBecken b(nullptr);
        Becken(b, 0, 15, 12, 1);
        EXPECT_FALSE(b.Berechne(false, true, kBeckenStufen, {}));
        EXPECT_TRUE(b.HasInternenFehler()) << AllMeldungen(b).toStdString();
        EXPECT_TRUE(AllMeldungen(b).contains(QStringLiteral("[EVB01]")));
        EXPECT_EQ(b.Status, 0);
    }
    {
        TVersBecken b(nullptr);
        Becken(b, 1e-4, 15, 12, 1);
        b.Qdr = 1000; // 1 m³/s exceeds every inflow
        EXPECT_TRUE(b.Berechne(false, true, kBeckenStufen, {}));
        EXPECT_EQ(b.Verf, 0);
        EXPECT_EQ(b.Ergebnisse->Count(), 1);
        EXPECT_EQ(b.Status, 2);
    }
}

namespace {

// Au = Au,b = 2 ha, Qdr,v = Qt24 = 1 l/s, fz = 1.2.
void Rueckhalt(TRegenRR &r, double Qdr, double Tf)
{
    r.SetRDatenTyp(vrdt_SNT);
    r.Ared = 20000;
    r.Qdr = Qdr;
    r.Qdrv = 1;
    r.Qt24 = 1;
    r.tf = Tf;
    r.fz = 1.2;
}

const QStringList kRueckhaltStufen = Stufen({{15, 120}, {60, 50}, {120, 30}, {240, 15}}, 0.5);

} // namespace

TEST(RegenRR, SpecificVolumeWithFactorOne)
{
    // qdr = 3: Qdr,ges = 6 l/s, qdr,r,u = (6 - 1 - 1) / 2 = 2; tf = 0: fA = 1.
    // Vs = (r - 2) * D * 1.2 * 0.06: 127.44, 207.36, 241.92, 224.64 m³/ha; V = 2 * Vs.
    TRegenRR r(nullptr);
    Rueckhalt(r, 3, 0);
    ASSERT_EQ(r.BerechneRueckhaltung(kRueckhaltStufen), 1) << AllMeldungen(r).toStdString();
    EXPECT_EQ(r.Status, 1);
    EXPECT_NEAR(r.Qdrges, 6, 1e-12);
    EXPECT_NEAR(r.qdrru, 2, 1e-12);
    EXPECT_NEAR(r.fA, 1, 1e-15);
    EXPECT_NEAR(r.Vsu, 241.92, 1e-9);
    EXPECT_NEAR(r.V, 483.84, 1e-9);
    EXPECT_NEAR(r.VLetzte, 449.28, 1e-9);
    EXPECT_EQ(r.t, 120);
    EXPECT_EQ(r.r151, 30);
    EXPECT_EQ(r.n, 0.5);
    EXPECT_EQ(r.RTResultList, (QStringList{Dec("254.88"), Dec("414.72"), Dec("483.84"), Dec("449.28")}));

    TVersickStrRequest req;
    QString text;
    req.VersEnum = 64;
    r.GetParamText(req, text);
    EXPECT_EQ(text, QStringLiteral("Abminderungsfaktor (nach HUHN 1999) = ") + Dec("1.000") + QStringLiteral(" "));
    req.VersEnum = 62;
    r.GetParamText(req, text);
    EXPECT_EQ(text, QStringLiteral("Drosselabfluss [qdr] =  ") + Dec("6.000") + QStringLiteral("  l/s"));
}

TEST(RegenRR, ReductionFactorAfterHuhn)
{
    struct Fall
    {
        double tf, q, n;
        bool Definiert;
        double fA;
    };
    // tf = 10, q = 10: fZ = 1 + 6E-4 - 6.41E-3 - 9.14E-3 = 0.98505; n = 0.5: fA = 0.6933 * fZ + 0.3067.
    // n = 1: fA = fZ; n = 0.1: fA = 0.44794 * fZ + 0.55206.
    const Fall faelle[] = {
        {0, 2, 0.5, true, 1.0},
        {10, 10, 0.5, true, 0.989635165},
        {10, 10, 1, true, 0.98505},
        {10, 10, 0.1, true, 0.44794 * 0.98505 + 0.55206},
        {30, 40, 1, true, 1 - (2.7e-6 - 7.2e-6 + 3e-7) * 64000 + (4.32e-4 - 8.235e-4 + 3.42e-5) * 1600 +
                               (4.86e-3 - 1.125e-2 + 4.68e-4) * 40},
        {31, 10, 0.5, false, 0},
        {-0.1, 10, 0.5, false, 0},
        {10, 1.9, 0.5, false, 0},
        {10, 40.1, 0.5, false, 0},
        {10, 10, 0.09, false, 0},
        {10, 10, 1.01, false, 0},
    };
    for (const Fall &f : faelle) {
        const std::optional<double> fa = TRegenRR::Abminderungsfaktor(f.tf, f.q, f.n);
        ASSERT_EQ(fa.has_value(), f.Definiert) << f.tf << " " << f.q << " " << f.n;
        if (f.Definiert) {
            EXPECT_NEAR(*fa, f.fA, 1e-12) << f.tf << " " << f.q << " " << f.n;
        }
    }

    // A whole run with tf = 10, qdr,r,u = 10 (Au = 1 ha, qdr = 10, no other outflow), fz = 1:
    // Vs = (r - 10) * D * 0.06 * fA with the 120-minute step 28 * 7.2 = 201.6 governing.
    TRegenRR r(nullptr);
    r.SetRDatenTyp(vrdt_SNT);
    r.Ared = 10000, r.Qdr = 10, r.tf = 10, r.fz = 1;
    ASSERT_EQ(r.BerechneRueckhaltung(Stufen({{15, 120}, {60, 60}, {120, 38}, {240, 20}}, 0.5)), 1)
        << AllMeldungen(r).toStdString();
    EXPECT_NEAR(r.fA, 0.989635165, 1e-12);
    EXPECT_NEAR(r.V, 201.6 * 0.989635165, 1e-9);
}

TEST(RegenRR, FactorOutsideItsRangeIsRefusedAndNeverCarriedOver)
{
    struct Fall
    {
        const char *Name;
        double Qdr, Tf, N;
    };
    // Each after a good run with fA = 1: tf = 31; qdr,r,u = (2 * 2.95 - 2) / 2 = 1.95 < 2; n = 2.
    const Fall faelle[] = {
        {"tf = 31", 3, 31, 0.5},
        {"qdr,r,u = 1,95", 2.95, 0, 0.5},
        {"n = 2", 3, 0, 2},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Name);
        TRegenRR r(nullptr);
        Rueckhalt(r, 3, 0);
        ASSERT_EQ(r.BerechneRueckhaltung(kRueckhaltStufen), 1);
        ASSERT_EQ(r.fA, 1);
        r.Meldungen.clear();
        Rueckhalt(r, f.Qdr, f.Tf);
        EXPECT_EQ(r.BerechneRueckhaltung(Stufen({{15, 120}, {60, 50}, {120, 30}, {240, 15}}, f.N)), 0);
        EXPECT_EQ(r.Status, 0);
        EXPECT_EQ(r.fA, 0);
        EXPECT_EQ(r.V, 0);
        EXPECT_EQ(r.Ergebnisse->Count(), 0);
        const TMeldung *m = FindMeldung(r, kFaNichtDefiniert);
        ASSERT_NE(m, nullptr) << AllMeldungen(r).toStdString();
        EXPECT_EQ(m->Level, 3);
    }
}

TEST(RegenRR, RefusedInputsAndNegativeRows)
{
    const QString ungueltig = QStringLiteral("Ungültige Eingaben der Abflußspenden.");
    {
        // qdr * Au,b - Qdr,v - Qt24 = 2 * 1 - 1 - 1 = 0.
        TRegenRR r(nullptr);
        Rueckhalt(r, 1, 0);
        EXPECT_EQ(r.BerechneRueckhaltung(kRueckhaltStufen), 0);
        const TMeldung *m = FindMeldung(r, ungueltig);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Level, 3);
        EXPECT_EQ(m->Text.count(QLatin1Char(';')), 2);
    }
    {
        TRegenRR r(nullptr);
        Rueckhalt(r, 3, 0);
        r.Ared = 0; // also no gross area
        EXPECT_EQ(r.BerechneRueckhaltung(kRueckhaltStufen), 0);
        EXPECT_NE(FindMeldung(r, ungueltig), nullptr);
    }
    {
        TRegenRR r(nullptr);
        Rueckhalt(r, 3, 0);
        EXPECT_EQ(r.BerechneRueckhaltung({}), 0);
        EXPECT_NE(FindMeldung(r, QStringLiteral("Ungültige Werte der örtlichen Starkregenauswertungen. Bitte "
                                                "auswählen.")),
                  nullptr);
    }
    {
        // A step with r below qdr,r,u = 2: Vs = (1.5 - 2) * 720 * 1.2 * 0.06 = -25.92 m³/ha, V = -51.84 m³.
        TRegenRR r(nullptr);
        Rueckhalt(r, 3, 0);
        QStringList stufen = kRueckhaltStufen;
        stufen << QStringLiteral("0.5|1.5|720");
        EXPECT_EQ(r.BerechneRueckhaltung(stufen), 1) << AllMeldungen(r).toStdString();
        EXPECT_EQ(r.RTResultList.last(), Dec("-51.84"));
        EXPECT_NEAR(r.VLetzte, -51.84, 1e-9);
        EXPECT_NEAR(r.V, 483.84, 1e-9);
    }
    // One step through EvaluateWith: (52 - 2) * 60 * 1.2 * 0.06 m³/ha.
    TRegenRR r(nullptr);
    double vs = 0;
    Rueckhalt(r, 3, 0);
    EXPECT_TRUE(r.EvaluateWith(true, vs, 52, 0.5, -1, 60));
    EXPECT_NEAR(vs, 50 * 60 * 1.2 * 0.06, 1e-12);
}
