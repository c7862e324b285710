// Road-side gutters: design discharge QBem = (Au + As) * r / 10000 + Qz' and the capacities after
// Manning-Strickler, worked out by hand:
//   swale gutter  QRinne = d^(8/3) * kSt * sqrt(I) * B / (2 d) * 1000,
//   kerb gutter   QRinne = 0.315 * d^(8/3) * kSt * sqrt(IL) / IQ * 1000.

#include "DesignTestSupport.h"
#include "uStrassenVersickerung.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Only the opening part of the message is kept here: DurationMessageHasItsThreeFields finds a
// message by this constant although its Text goes on with further fields after a semicolon.
const QString kDauerUngueltig = QStringLiteral("Die angegebene Dauer des Bemessungsregens ist ungültig.");
const QString kUnzureichend = QStringLiteral(
    "Die Anlage ist unzureichend ausgelegt. Der Bemessungsabfluss ist größer als der Rinnen/Muldenabfluss.");

// Fetches one output text by its letter; VersEnum carries the character code, so 'e' is sent as
// 101. The tests use Form 2 for the label, 3 for the value and 4 for the unit. Since text starts
// empty, an empty return means that GetParamText wrote nothing, which the gutter without inputs
// relies on.
QString Param(TCustomVersickerung &V, char Code, quint8 Form)
{
    TVersickStrRequest r;
    r.VersEnum = quint8(Code);
    r.Form = Form;
    QString text;
    V.GetParamText(r, text);
    return text;
}

// Swale gutter of the worked example: B = 1 m, no depth (d = 0.03 m), kSt = 50, I = 1 %.
void Beispielmulde(TMuldenrinneStrassenMulde &m)
{
    m.Breite = 1;
    m.Rauheit = 50;
    // In percent: 1 means I = 0.01, whose root is the factor 0.1 in kMuldenAbfluss.
    m.Neigung = 1;
}

// 0.03^(8/3) * 50 * 0.1 * 1 / 0.06 * 1000
const double kMuldenAbfluss = std::pow(0.03, 8.0 / 3.0) * 50 * 0.1 / 0.06 * 1000;

} // namespace

TEST(Muldenrinne, DefaultsOfConstruction)
{
    TMuldenrinneStrassenMulde m(nullptr);
    EXPECT_EQ(m.RDatenTypenText(), QStringLiteral("RTS"));
    EXPECT_EQ(m.ZuflussartenText(), QStringLiteral("--"));
    EXPECT_EQ(m.EingabegruppenText(), QStringLiteral("-N"));
    EXPECT_TRUE(m.NeedsDauerVorgabe);
    // Clone gives null for this type even on a freshly built object, so code that copies a design
    // must check the result before using it.
    EXPECT_EQ(m.Clone(), nullptr);
}

TEST(Muldenrinne, CapacityWithoutDepthUsesThreeCentimetres)
{
    TMuldenrinneStrassenMulde m(nullptr);
    Beispielmulde(m);
    EXPECT_EQ(m.GetRechentiefe(), 0.03);
    EXPECT_NEAR(m.BerechneRinnenabfluss(), 7.2412, 1e-4);
    // The line above ties the result to the rounded hand value; this one repeats the formula at
    // full precision, so a small change in a constant also shows.
    EXPECT_NEAR(m.BerechneRinnenabfluss(), kMuldenAbfluss, 1e-12);
    m.Tiefe = 0.05; // d = 0.05: 0.05^(8/3) * 50 * 0.1 / 0.1 * 1000 = 17.10 l/s
    EXPECT_EQ(m.GetRechentiefe(), 0.05);
    // The factors 0.1 for the root of the slope and 1 / (2 * 0.05) = 10 cancel, which is why only
    // 50 * 1000 is left beside the power.
    EXPECT_NEAR(m.BerechneRinnenabfluss(), std::pow(0.05, 8.0 / 3.0) * 50 * 1000, 1e-12);
}

TEST(Muldenrinne, ReinholdDesignPasses)
{
    // t = 15, n = 1, r15,1 = 100: r = 99.908333; QBem = 400 * 99.908333 / 10000 + 1 = 4.99633 l/s.
    TMuldenrinneStrassenMulde m(nullptr);
    Beispielmulde(m);
    m.Ared = 400, m.Vernetzungszufluss = 1, m.t = 15, m.n = 1, m.r151 = 100;
    ASSERT_TRUE(m.Berechne(false, false, {}, {})) << AllMeldungen(m).toStdString();
    // The given r15,1 of 100 does not enter directly: the run first turns it into 99.908333 for t
    // = 15 and n = 1. The area then gives 3.99633 l/s, and the linked inflow of 1 l/s is added
    // undiluted.
    EXPECT_NEAR(m.QBem, 400 * 99.90833333333333 / 10000 + 1, 1e-12);
    EXPECT_NEAR(m.QRinne, kMuldenAbfluss, 1e-12);
    EXPECT_EQ(m.Status, 1);
    EXPECT_TRUE(m.Meldungen.empty());
    EXPECT_EQ(Param(m, 'e', 3), Dec(QStringLiteral("5.00")));
    EXPECT_EQ(Param(m, 'f', 3), Dec(QStringLiteral("7.24")));
    // Tiefe was never set, so this text shows the substitute depth used in the calculation, not
    // the input.
    EXPECT_EQ(Param(m, 'g', 3), Dec(QStringLiteral("0.03")));
    EXPECT_EQ(Param(m, 'a', 2), QStringLiteral("Muldenbreite [B] ="));
    EXPECT_EQ(Param(m, 'd', 3), QStringLiteral("50"));
    EXPECT_EQ(Param(m, 'd', 4), QStringLiteral("m^(1/3)/s"));
}

TEST(Muldenrinne, TableDesignTakesTheStepOfTheGivenDuration)
{
    // t = 15: the 15-minute step (r = 150) gives QBem = 400 * 150 / 10000 = 6 l/s < 7.24 l/s;
    // the other steps give "###".
    TMuldenrinneStrassenMulde m(nullptr);
    Beispielmulde(m);
    m.SetRDatenTyp(vrdt_RR);
    m.Ared = 400, m.t = 15;
    m.UseTable = true;
    ASSERT_TRUE(m.BerechneQRinne(Stufen({{10, 200}, {15, 150}, {20, 120}}))) << AllMeldungen(m).toStdString();
    EXPECT_DOUBLE_EQ(m.QBem, 6);
    // The list keeps one entry per step in input order, so a skipped step still takes its place,
    // while Ergebnisse holds just the step that was calculated.
    EXPECT_EQ(m.RTResultList, QStringList({QStringLiteral("###"), QStringLiteral("6"), QStringLiteral("###")}));
    EXPECT_EQ(m.Ergebnisse->Count(), 1);
    // The run writes the rain of the chosen step back into r151, replacing whatever was entered
    // there.
    EXPECT_EQ(m.r151, 150);
    EXPECT_EQ(m.t, 15);
}

TEST(Muldenrinne, InsufficientGutter)
{
    // Au = 500: QBem = 7.5 l/s > 7.24 l/s.
    TMuldenrinneStrassenMulde m(nullptr);
    Beispielmulde(m);
    m.SetRDatenTyp(vrdt_RR);
    m.Ared = 500, m.t = 15;
    m.UseTable = true;
    EXPECT_FALSE(m.BerechneQRinne(Stufen({{10, 200}, {15, 150}})));
    // QBem stays readable after a failed design, so the user can be shown by how much the gutter
    // falls short.
    EXPECT_DOUBLE_EQ(m.QBem, 7.5);
    const TMeldung *msg = FindMeldung(m, kUnzureichend);
    ASSERT_NE(msg, nullptr) << AllMeldungen(m).toStdString();
    EXPECT_EQ(msg->Level, 3);
    EXPECT_EQ(m.Status, 0);
}

TEST(Muldenrinne, TableDesignRefusals)
{
    struct Fall { const char *Name; QStringList Steps; TVersickerungRDatenTyp Typ; QStringList SNT; QString Meldung; };
    const Fall faelle[] = {
        {"no steps", {}, vrdt_RR, {}, QStringLiteral("Ungültige Werte der örtlichen Starkregenauswertungen. Bitte auswählen.")},
        {"frequency 0", Stufen({{15, 150}}, 0), vrdt_RR, {}, QStringLiteral("Die Angabe zur Überschreitungshäufigkeit der Regenspende ist 0.")},
        {"two return periods", Stufen({{15, 150}}), vrdt_SNT, {QStringLiteral("1;"), QStringLiteral("2;")},
         QStringLiteral("Für diese Bemessung darf nur eine Wiederkehrzeit der Starkniederschlagstabelle gewählt werden.")},
        {"duration not in the steps", Stufen({{10, 200}, {20, 120}}), vrdt_RR, {}, kDauerUngueltig},
    };
    for (const Fall &f : faelle) {
        // A new object for each case, so that a message from the case before cannot satisfy
        // FindMeldung.
        TMuldenrinneStrassenMulde m(nullptr);
        Beispielmulde(m);
        m.SetRDatenTyp(f.Typ);
        m.SNTDauerstufen = f.SNT;
        m.Ared = 400, m.t = 15;
        m.UseTable = true;
        EXPECT_FALSE(m.BerechneQRinne(f.Steps)) << f.Name;
        const TMeldung *msg = FindMeldung(m, f.Meldung);
        ASSERT_NE(msg, nullptr) << f.Name << AllMeldungen(m).toStdString();
        EXPECT_EQ(msg->Level, 3) << f.Name;
        EXPECT_EQ(m.t, 15) << f.Name; // the given duration is kept
    }
}

TEST(Muldenrinne, DurationMessageHasItsThreeFields)
{
    TMuldenrinneStrassenMulde m(nullptr);
    Beispielmulde(m);
    m.SetRDatenTyp(vrdt_RR);
    m.t = 15;
    m.UseTable = true;
    EXPECT_FALSE(m.BerechneQRinne(Stufen({{10, 200}, {20, 120}})));
    const TMeldung *msg = FindMeldung(m, kDauerUngueltig);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->Text.section(QLatin1Char(';'), 1, 1),
              QStringLiteral("Die angegebene Regendauer wurde in den Niederschlagsdaten nicht gefunden"));
    // Refused steps are listed as well: two steps in, two placeholders out.
    EXPECT_EQ(m.RTResultList, QStringList({QStringLiteral("###"), QStringLiteral("###")}));
}

TEST(Muldenrinne, NegativeGradientIsReportedNotComputed)
{
    TMuldenrinneStrassenMulde m(nullptr);
    Beispielmulde(m);
    m.Neigung = -1;
    // UseTable is not set, so the rain comes from t, n and r151 and the empty step list is no
    // reason for refusal.
    m.Ared = 100, m.t = 15, m.n = 1, m.r151 = 100;
    EXPECT_FALSE(m.BerechneQRinne({}));
    ASSERT_FALSE(m.Meldungen.empty());
    EXPECT_EQ(m.Meldungen.back().Level, 3);
    EXPECT_TRUE(m.Meldungen.back().Text.endsWith(QStringLiteral(
        "Überprüfen Sie die Berechnungsparameter und führen Sie die Berechnung erneut durch.")));
    // The root of -0.01 is not a number, and a comparison such as QBem > QRinne is false for such
    // a value. The capacity must therefore be reported and left at 0 instead of reaching the
    // check.
    EXPECT_EQ(m.QRinne, 0);
}

TEST(Bordrinne, DepthAndWidthFromTheInputs)
{
    TBordSpitzrinne b(nullptr);
    b.Breite = 0.5, b.Querneigung = 2.5;
    // The cross slope is in percent: 0.5 * 0.025 = 0.0125 m.
    EXPECT_DOUBLE_EQ(b.GetRinnentiefe(), 0.0125);
    EXPECT_DOUBLE_EQ(b.GetRinnenbreite(), 0.5);

    // A width of 0 counts as not given; the depth then leads and the width follows from it, 0.05 /
    // 0.025 = 2 m.
    b.Breite = 0, b.Tiefe = 0.05;
    EXPECT_DOUBLE_EQ(b.GetRinnentiefe(), 0.05);
    EXPECT_DOUBLE_EQ(b.GetRinnenbreite(), 2);
    EXPECT_EQ(Param(b, 'n', 3), Dec(QStringLiteral("0.05")));
    EXPECT_EQ(Param(b, 'o', 3), Dec(QStringLiteral("2.00")));

    TBordSpitzrinne leer(nullptr);
    EXPECT_THROW(leer.GetRinnentiefe(), std::runtime_error);
    EXPECT_THROW(leer.GetRinnenbreite(), std::runtime_error);
    // EXPECT_THROW checks the type alone, so the call is repeated to compare the text, which later
    // reaches the user as a message.
    try {
        leer.GetRinnentiefe();
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Ungültiger Wert für Rinnenquerneigung.");
    }
    // The same missing input must not throw out of GetParamText; the text just stays empty.
    EXPECT_TRUE(Param(leer, 'n', 3).isEmpty());
}

TEST(Bordrinne, CapacityAndDesign)
{
    // d = 0.05, kSt = 70, IL = 1 %, IQ = 2.5 %: QRinne = 0.315 * 0.05^(8/3) * 70 * 0.1 / 0.025 * 1000 = 29.926 l/s.
    TBordSpitzrinne b(nullptr);
    b.Tiefe = 0.05, b.Rauheit = 70, b.Laengsneigung = 1, b.Querneigung = 2.5;
    EXPECT_NEAR(b.BerechneRinnenabfluss(), 29.92645422295886, 1e-9);
    // Width 0.5 m instead: d = 0.0125: 0.742 l/s.
    b.Breite = 0.5;
    EXPECT_NEAR(b.BerechneRinnenabfluss(), 0.7422700768000482, 1e-12);
    // Clears the width so that the design below works with the depth of 0.05 m and 29.93 l/s
    // again.
    b.Breite = 0;

    b.SetRDatenTyp(vrdt_RR);
    b.Ared = 1500, b.t = 10;
    b.UseTable = true;
    ASSERT_TRUE(b.BerechneQRinne(Stufen({{5, 300}, {10, 190}}))) << AllMeldungen(b).toStdString();
    EXPECT_DOUBLE_EQ(b.QBem, 1500 * 190 / 10000.0); // 28.5 l/s
    EXPECT_EQ(Param(b, 'm', 3), Dec(QStringLiteral("29.93")));
    EXPECT_EQ(Param(b, 'e', 3), Dec(QStringLiteral("28.50")));

    // The limit lies near 29.926 * 10000 / 190 = 1575 m², so 1500 passes and 1600 fails.
    b.Ared = 1600; // 30.4 l/s
    EXPECT_FALSE(b.BerechneQRinne(Stufen({{5, 300}, {10, 190}})));
    EXPECT_NE(FindMeldung(b, kUnzureichend), nullptr);
}

TEST(Bordrinne, MissingCrossSlopeIsReported)
{
    TBordSpitzrinne b(nullptr);
    b.Rauheit = 70, b.Laengsneigung = 1;
    b.Ared = 100, b.t = 15, b.n = 1, b.r151 = 100;
    EXPECT_FALSE(b.BerechneQRinne({}));
    // The exception text of GetRinnentiefe arrives here as a level 3 message; the run returns
    // false instead of throwing.
    const TMeldung *msg = FindMeldung(b, QStringLiteral("Ungültiger Wert für Rinnenquerneigung."));
    ASSERT_NE(msg, nullptr) << AllMeldungen(b).toStdString();
    EXPECT_EQ(msg->Level, 3);

    // A width without cross slope divides by zero: reported the same way.
    TBordSpitzrinne c(nullptr);
    c.Breite = 0.5, c.Rauheit = 70, c.Laengsneigung = 1;
    c.Ared = 100, c.t = 15, c.n = 1, c.r151 = 100;
    EXPECT_FALSE(c.BerechneQRinne({}));
    ASSERT_FALSE(c.Meldungen.empty());
    EXPECT_EQ(c.Meldungen.back().Level, 3);
}

// The shipped roughness list that the road gutters offer: a header line, then name=kSt with a
// usable value; road swales need grassed channels (kSt of short and long grass, overgrown ditch),
// gutters and part-filled pipes their wall surfaces.
TEST(StrassenVersickerung, ShippedStricklerListHasGrassedChannels)
{
    QFile f(QStringLiteral(OB_SOURCE_DATA "/System/de/strickler.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The list must have CRLF line ends: with bare line feeds it would stay one piece and fail the
    // size check below. Empty parts are dropped, so a final line break does no harm.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 1);
    EXPECT_EQ(lines.first(), QStringLiteral("Bezeichnung=Rauheit nach Strickler kSt in m^(1/3)/s"));
    QMap<QString, int> werte;
    for (int i = 1; i < lines.size(); ++i) {
        bool ok = false;
        // Takes everything after the first equals sign, so a second one, a decimal or a trailing
        // unit makes toInt fail.
        const int v = lines[i].section(QLatin1Char('='), 1).toInt(&ok);
        EXPECT_TRUE(ok && v >= 10 && v <= 120) << lines[i].toStdString();
        // A name that occurs twice keeps its last value.
        werte.insert(lines[i].section(QLatin1Char('='), 0, 0), v);
    }
    // value() gives 0 for a name that is not in the map, so a renamed or deleted entry fails here
    // too.
    EXPECT_EQ(werte.value(QStringLiteral("Rasen - kurzes Gras")), 28);
    EXPECT_EQ(werte.value(QStringLiteral("Rasen - hohes Gras")), 20);
    EXPECT_EQ(werte.value(QStringLiteral("Graben - stark bewachsen")), 20);
    // pipes as open channels: the lower bound of the published ranges
    EXPECT_EQ(werte.value(QStringLiteral("Gusseisen - Rohr, neu")), 90);
    EXPECT_EQ(werte.value(QStringLiteral("Stahl - Rohr, glatt")), 90);
    EXPECT_EQ(werte.value(QStringLiteral("Stahl - Rohr, genietet")), 65);
}
