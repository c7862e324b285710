// Surface infiltration: design cases with results worked out by hand from the design formulas
// As = Au / (kf * 1e7 / (2 r) - 1) / sf, the whole-square-metre balance with network inflow,
// and the checks of a given area.

#include "DesignTestSupport.h"
#include "uFlachenV.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// Reinhold intensity of r15,1 = 100 at D = 15 min, n = 1: 100 * 38 / 24 * 0.631.
constexpr double kR15 = 99.90833333333333;

struct FlaechenFall
{
    const char *Name;
    TVersickerungRDatenTyp Typ;
    double Au, r151, n, t, kf, sf, Vernetzung;
    bool ASVorgabe;
    double asvorg;
    QStringList Stufen;
    bool Erfolg;
    double AAs;            // expected area (ignored when < 0)
    const char *Meldung;   // first field of an expected message (or nullptr)
    int Level;
};

} // namespace

TEST(FlachenV, DesignCases)
{
    const QStringList eineStufe = Stufen({{10, 100}});
    const FlaechenFall faelle[] = {
        // x = 1e-4 * 1e7 / (2 * 99.908333) - 1 = 4.0045875; As = 1000 / x = 249.7136
        {"Reinhold Beispiel", vrdt_Reinhold, 1000, 100, 1, 15, 1e-4, 1, 0, false, 0, {}, true,
         249.71360729832745, nullptr, 0},
        // The permeable share counts once: 249.7136 / 0.5.
        {"Reinhold Fugenanteil", vrdt_Reinhold, 1000, 100, 1, 15, 1e-4, 0.5, 0, false, 0, {}, true,
         499.4272145966549, nullptr, 0},
        // sf outside (0, 1] counts as 1.
        {"Fugenanteil ungueltig", vrdt_Reinhold, 1000, 100, 1, 15, 1e-4, 1.5, 0, false, 0, {}, true,
         249.71360729832745, nullptr, 0},
        // Table step r = 100, D = t = 10: x = 1000 / 200 - 1 = 4, As = 250.
        {"Tabelle", vrdt_RR, 1000, 0, 0, 10, 1e-4, 1, 0, false, 0, eineStufe, true, 250, nullptr, 0},
        // 2 * 100 * 1e-7 = 2E-5 > kf = 1E-6: no result.
        {"kf zu klein", vrdt_RR, 1000, 0, 0, 10, 1e-6, 1, 0, false, 0, eineStufe, false, -1,
         "Keine Berechnung möglich", 3},
        // kf = 3E-5: x = 1.5 - 1 = 0.5 < 1: As = 2000 > Au, with the level-2 note.
        {"Flaeche groesser als Au", vrdt_RR, 1000, 0, 0, 10, 3e-5, 1, 0, false, 0, eineStufe, true, 2000,
         "Berechnung möglicherweise ungültig", 2},
        // Network inflow 5.1 l/s: 0.01 + A * 1e-5 + 0.0051 <= A * 5e-5 first at A = 378 m²
        // (377.5 rounded up); the table's balance Qz = 0.01888 < Qs = 0.0189 keeps 378.
        {"Vernetzung Tabelle", vrdt_RR, 1000, 0, 0, 10, 1e-4, 1, 5.1, false, 0, eineStufe, true, 378, nullptr, 0},
        // Reinhold with network inflow: A = 378 from the search; Qz = 1378 * 99.908333e-7 + 0.0051
        // = 0.0188674 <= Qs = 0.0189, so As = Qz / 5e-5 = 377.3474 (the balance refines it).
        {"Vernetzung Reinhold", vrdt_Reinhold, 1000, 100, 1, 15, 1e-4, 1, 5.1, false, 0, {}, true,
         377.34736666666663, nullptr, 0},
        // The same with sf = 0.5: the search does not apply sf, the balance applies it once.
        {"Vernetzung Reinhold Fugenanteil", vrdt_Reinhold, 1000, 100, 1, 15, 1e-4, 0.5, 5.1, false, 0, {}, true,
         754.6947333333333, nullptr, 0},
        // 500 l/s cannot be balanced below 10000 m² with kf = 1E-5.
        {"Zufluss zu hoch", vrdt_RR, 1000, 0, 0, 10, 1e-5, 1, 500, false, 0, eineStufe, false, -1,
         "Keine Berechnung möglich, Zufluss zu hoch", 3},
        // Given area: Au = 400, r = 100, kf = 1E-4: x = 4, required 400 / 4 / 0.5 = 200 m².
        // 300 >= 200 but 300 * 0.5 = 150 < 200: the joint share is too small.
        {"Vorgabe Fugenanteil zu klein", vrdt_RR, 400, 0, 0, 10, 1e-4, 0.5, 0, true, 300, eineStufe, false, 200,
         "Die angegebene Versickerungsfläche ist zu klein.", 3},
        // 500 * 0.5 = 250 >= 200: the given area suffices.
        {"Vorgabe ausreichend", vrdt_RR, 400, 0, 0, 10, 1e-4, 0.5, 0, true, 500, eineStufe, true, 200,
         "Die berechnete erforderliche Versickerungsfläche bezieht sich auf den durchlässigen Fugenanteil.", 1},
        // Au = 800, sf = 1: required 200 m², given 150 m².
        {"Vorgabe zu klein", vrdt_RR, 800, 0, 0, 10, 1e-4, 1, 0, true, 150, eineStufe, false, 200,
         "Die angegebene Versickerungsfläche ist zu klein.", 3},
        // No step of the given duration 10 min.
        {"Dauer nicht gefunden", vrdt_RR, 1000, 0, 0, 10, 1e-4, 1, 0, false, 0, Stufen({{15, 100}, {30, 80}}),
         false, 0, "Die angegebene Dauer des Bemessungsregens ist ungültig.", 3},
        {"Keine Stufen", vrdt_RR, 1000, 0, 0, 10, 1e-4, 1, 0, false, 0, {}, false, 0,
         "Ungültige Werte der örtlichen Starkregenauswertungen. Bitte auswählen.", 3},
        // n <= 0 has no Reinhold intensity: internal error, no result.
        {"n gleich 0", vrdt_Reinhold, 1000, 100, 0, 15, 1e-4, 1, 0, false, 0, {}, false, -1,
         "[EFV01] Interner Fehler bei der Bemessung!", 3},
    };
    for (const FlaechenFall &f : faelle) {
        SCOPED_TRACE(f.Name);
        TFlachenV v(nullptr);
        v.SetRDatenTyp(f.Typ);
        v.Ared = f.Au;
        v.r151 = f.r151;
        v.n = f.n;
        v.t = f.t;
        v.kf = f.kf;
        v.sf = f.sf;
        v.Vernetzungszufluss = f.Vernetzung;
        v.ASVorgabe = f.ASVorgabe;
        v.asvorg = f.asvorg;
        const bool table = f.Typ != vrdt_Reinhold;
        const bool ok = v.Berechne(true, table, f.Stufen, {});
        EXPECT_EQ(ok, f.Erfolg) << AllMeldungen(v).toStdString();
        EXPECT_EQ(v.UseTable, table);
        if (f.AAs >= 0) {
            EXPECT_NEAR(v.AAs, f.AAs, 1e-6 * f.AAs + 1e-9);
        }
        if (f.Meldung) {
            const TMeldung *m = FindMeldung(v, QString::fromUtf8(f.Meldung));
            ASSERT_NE(m, nullptr) << AllMeldungen(v).toStdString();
            EXPECT_EQ(m->Level, f.Level);
        } else {
            EXPECT_FALSE(v.HasMeldung(3)) << AllMeldungen(v).toStdString();
        }
        if (!f.Erfolg) {
            EXPECT_EQ(v.Status, 0);
        }
        // The surface type offers no suggestions.
        EXPECT_TRUE(v.Vorschlaege.isEmpty());
    }
}

TEST(FlachenV, ReinholdExampleFlowsAndPrintedDigits)
{
    TFlachenV v(nullptr);
    v.SetRDatenTyp(vrdt_Reinhold);
    v.Ared = 1000;
    v.r151 = 100;
    v.n = 1;
    v.t = 15;
    v.kf = 1e-4;
    ASSERT_TRUE(v.Berechne(false, false, {}, {}));
    EXPECT_EQ(FloatToStrF(v.AAs, 8, 2, QLatin1Char('.')), QStringLiteral("249.71"));
    // Qz = (As + Au) * r * 1e-7 balances Qs = As * kf / 2.
    EXPECT_NEAR(v.Qs, 249.71360729832745 * 5e-5, 1e-12);
    EXPECT_NEAR(v.Qz, (249.71360729832745 + 1000) * kR15 * 1e-7, 1e-12);
    // The stored rain values stay.
    EXPECT_EQ(v.r151, 100);
    EXPECT_EQ(v.t, 15);
    // The surface type reports through its return value and messages, not through Status.
    EXPECT_EQ(v.Status, 0);
}

TEST(FlachenV, ReinholdAndTableAgreeOnTheSameRainWithAJointShare)
{
    // The table design for the step with r = 99.908333 (the Reinhold intensity) gives the same
    // area as the Reinhold design: the permeable share is applied once on both paths.
    TFlachenV a(nullptr);
    a.SetRDatenTyp(vrdt_Reinhold);
    a.Ared = 1000, a.r151 = 100, a.n = 1, a.t = 15, a.kf = 1e-4, a.sf = 0.5;
    ASSERT_TRUE(a.Berechne(false, false, {}, {}));
    TFlachenV b(nullptr);
    b.SetRDatenTyp(vrdt_RR);
    b.Ared = 1000, b.t = 15, b.kf = 1e-4, b.sf = 0.5;
    ASSERT_TRUE(b.Berechne(false, true, {QStringLiteral("1|%1|15").arg(kR15, 0, 'g', 17)}, {}));
    EXPECT_NEAR(a.AAs, b.AAs, 1e-9);
    EXPECT_NEAR(a.AAs, 499.4272145966549, 1e-6);
}

TEST(FlachenV, MessageTexts)
{
    TFlachenV v(nullptr);
    v.SetRDatenTyp(vrdt_RR);
    v.Ared = 1000, v.t = 10, v.kf = 1e-6;
    v.Berechne(false, true, Stufen({{10, 100}}), {});
    ASSERT_NE(FindMeldung(v, QStringLiteral("Keine Berechnung möglich")), nullptr);
    EXPECT_EQ(FindMeldung(v, QStringLiteral("Keine Berechnung möglich"))->Text,
              QStringLiteral("Keine Berechnung möglich;Die Niederschlagsintensität [2*rD(n)*10E-7=") +
                  Dec(QStringLiteral("2.0000E-5")) +
                  QStringLiteral("] übersteigt die vorhandene Versickerungsrate [kf=") +
                  Dec(QStringLiteral("1.0000E-6")) + QStringLiteral("]."));
    EXPECT_EQ(v.RTResultList, QStringList{QStringLiteral("###")});

    TFlachenV w(nullptr);
    w.SetRDatenTyp(vrdt_RR);
    w.Ared = 400, w.t = 10, w.kf = 1e-4, w.sf = 0.5, w.ASVorgabe = true, w.asvorg = 300;
    w.Berechne(false, true, Stufen({{10, 100}}), {});
    EXPECT_EQ(FindMeldung(w, QStringLiteral("Die angegebene Versickerungsfläche ist zu klein."))->Text,
              QStringLiteral("Die angegebene Versickerungsfläche ist zu klein.;Die angegebene vorhandene "
                             "Versickerungsfläche ist nicht ausreichend.;Erhöhen Sie den Fugenanteil der "
                             "Befestigung der Versickerungsfläche. Min. 600 m²"));

    TFlachenV x(nullptr);
    x.SetRDatenTyp(vrdt_RR);
    x.Ared = 800, x.t = 10, x.kf = 1e-4, x.ASVorgabe = true, x.asvorg = 150;
    x.Berechne(false, true, Stufen({{10, 100}}), {});
    EXPECT_EQ(FindMeldung(x, QStringLiteral("Die angegebene Versickerungsfläche ist zu klein."))->Text,
              QStringLiteral("Die angegebene Versickerungsfläche ist zu klein.;Die angegebene vorhandene "
                             "Versickerungsfläche ist nicht ausreichend. Erforderlich sind ca. 201 m².;"
                             "Vergrößern Sie, falls möglich die vorgegebene Versickerungsfläche."));

    TFlachenV y(nullptr);
    y.SetRDatenTyp(vrdt_RR);
    y.Ared = 1000, y.t = 10, y.kf = 1e-5, y.Vernetzungszufluss = 500;
    y.Berechne(false, true, Stufen({{10, 100}}), {});
    EXPECT_EQ(FindMeldung(y, QStringLiteral("Keine Berechnung möglich, Zufluss zu hoch"))->Text,
              QStringLiteral("Keine Berechnung möglich, Zufluss zu hoch;Die Zuflussrate übersteigt die "
                             "vorhandene Versickerungsrate [kf=") +
                  Dec(QStringLiteral("1.0000E-5")) + QStringLiteral("]."));
}

TEST(FlachenV, TableStepsAndResultLines)
{
    TFlachenV v(nullptr);
    v.SetRDatenTyp(vrdt_RR);
    v.Ared = 1000, v.t = 10, v.kf = 1e-4;
    // "*" gives no line; a step of another duration "###"; the step of D = t its area.
    ASSERT_TRUE(v.Berechne(false, true, {QStringLiteral("*"), QStringLiteral("1|80|15"), QStringLiteral("1|100|10")}, {}));
    EXPECT_EQ(v.RTResultList, (QStringList{QStringLiteral("###"), FloatToStr(250)}));
    EXPECT_EQ(v.OrtWerte.size(), 2);
    ASSERT_EQ(v.Ergebnisse->Count(), 1);
    // Wert9 = (Au * R * 1e-7 + Z) / (D * 60) = 0.01 / 600.
    EXPECT_NEAR(v.Ergebnisse->GetWert(-1, 9), 0.01 / 600, 1e-15);
    EXPECT_EQ(v.r151, 100);
    EXPECT_EQ(v.t, 10);
    EXPECT_EQ(v.n, 1);
    EXPECT_NEAR(v.Qs, 250 * 5e-5, 1e-12);
}

TEST(FlachenV, HeavyRainTableAllowsOneReturnPeriodOnly)
{
    TFlachenV v(nullptr);
    v.SetRDatenTyp(vrdt_SNT);
    v.Ared = 1000, v.t = 10, v.kf = 1e-4;
    v.SNTDauerstufen = {QStringLiteral("1|100|10"), QStringLiteral("0,2|150|10")};
    EXPECT_FALSE(v.Berechne(false, true, v.SNTDauerstufen, {}));
    const TMeldung *m = FindMeldung(v, QStringLiteral("Für diese Bemessung darf nur eine Wiederkehrzeit der "
                                                       "Starkniederschlagstabelle gewählt werden."));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Level, 3);
    EXPECT_EQ(v.AAs, 0);
}

TEST(FlachenV, EvaluateWithPutsTheRainValuesBack)
{
    TFlachenV v(nullptr);
    v.SetRDatenTyp(vrdt_Reinhold);
    v.Ared = 1000, v.r151 = 50, v.n = 1, v.t = 15, v.kf = 5e-5;
    double e = 0;
    ASSERT_TRUE(v.EvaluateWith(false, e, 100, 1, 1e-4, -1));
    EXPECT_NEAR(e, 249.71360729832745, 1e-6);
    EXPECT_EQ(v.r151, 50);
    EXPECT_EQ(v.kf, 5e-5);
}

TEST(FlachenV, ParameterTextsAndCaptions)
{
    TFlachenV v(nullptr);
    v.AAs = 249.7136;
    v.kfErf = 1e-5;
    TVersickStrRequest r;
    QString text;
    r.VersEnum = 3;
    r.Form = 0;
    v.GetParamText(r, text);
    EXPECT_EQ(text, QStringLiteral("Erforderliche Versickerungsfläche [As,m²] =  ") + FloatToStrF(249.7136, 8, 3) +
                        QStringLiteral("  m²"));
    r.VersEnum = 49;
    r.Form = 5;
    v.GetParamText(r, text);
    EXPECT_EQ(text, Dec(QStringLiteral("1.0000000E-5")) + QStringLiteral(" m/s"));
    r.VersEnum = 47;
    r.Form = 2;
    v.GetParamText(r, text);
    EXPECT_EQ(text, QStringLiteral("Mindestens erforderliche durchlässige Befestigung [A] ="));
    r.VersEnum = 48;
    v.GetParamText(r, text);
    EXPECT_EQ(text, QStringLiteral("Mindestens erforderliche Versickerungsfläche [As] ="));
    r.VersEnum = 7; // a base code
    v.GetParamText(r, text);
    EXPECT_EQ(text, QStringLiteral("Durchlässigkeitsbeiwert [kf]"));
    v.GetErgebnisSymbol(false, text);
    EXPECT_EQ(text, QStringLiteral("A in m²"));
    v.GetErgebnisName(false, text);
    EXPECT_EQ(text, QStringLiteral("Versickerungsfläche"));
}

// The exponent form of messages ("1,2346E-5"), against the same text written by Qt's own
// printf-style formatting, for many values and precisions.
TEST(FlachenV, ExponentFormMatchesQtForRandomValues)
{
    auto qtForm = [](double value, int precision) {
        const QByteArray raw = QByteArray::number(value, 'E', precision - 1);
        const int e = raw.indexOf('E');
        QString mantissa = QString::fromLatin1(raw.left(e));
        mantissa.replace(QLatin1Char('.'), LocaleDecimalSeparator());
        const int exponent = std::atoi(raw.constData() + e + 1);
        return mantissa + QStringLiteral("E") + (exponent < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
               QString::number(std::abs(exponent));
    };
    std::mt19937_64 rng(2024);
    std::vector<double> values = {1e-5, 2.5e-6, 0.00012345, 0.000123455, 1, 9.99995, 123456, 1e-300, 5e-324};
    for (int i = 0; i < 3000; ++i) {
        values.push_back(double(rng() % 100000000) / std::pow(10.0, int(rng() % 14)));
        values.push_back(std::ldexp(double(rng() % (1ull << 30)) * 2 + 1, int(rng() % 80) - 60));
        quint64 bits = rng();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            values.push_back(any);
    }
    for (const double v : values)
        for (const double x : {v, -v})
            for (int precision : {1, 2, 3, 5, 8, 15})
                ASSERT_EQ(FloatToStrExponent(x, precision), qtForm(x, precision)) << x << " " << precision;
}
