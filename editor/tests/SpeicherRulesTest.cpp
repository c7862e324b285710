// The storage simulation page's rules without a window: switching band checks, the
// pre-dimensioning, the rows of the tank-size comparison, the result rows, the retention
// verdict, the duration and surcharge texts and the year arithmetic of the course chart.
#include "Utanlage.h"
#include "uDach.h"
#include "uSpeicherRules.h"
#include "uSpeichersimulation.h"
#include "uSysTools.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

namespace {
// Pins Qt's default locale to German for the length of each test, because the expected texts carry
// a decimal comma such as "163,500 m³" or "87,7 %" and would otherwise depend on the machine
// running the tests.
class SpeicherRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A default-constructed QLocale copies the current default, so this has to run before
        // setDefault; afterwards it would save the German locale and TearDown would restore
        // nothing.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // gtest also calls this after a failed ASSERT has left the test body early, so the German
    // default does not leak into later tests of the same program.
    void TearDown() override { QLocale::setDefault(m_locale); }
    QLocale m_locale;
};

// A consumer that draws the same amount every day of the year.
TVerbraucher *Consumer(TProjekt &P, int Personen, double ProTag)
{
    TVerbraucher *v = P.AddVerbraucher();
    v->Anschluss = true;
    v->Personen = Personen;
    // Setting all seven weekdays alike makes the annual demand plain Personen * ProTag * 365,
    // whatever weekday the year starts on.
    for (int d = 0; d < 7; ++d)
        v->SetWochentag(d, ProTag);
    return v;
}

// Gives the day number in which DauerMaximum and VerlaufJahre take their dates; the tests pass 0
// to them where no date is set.
double Day(int Y, int M, int D) { return DateToDayNumber(QDate(Y, M, D)); }
} // namespace

TEST_F(SpeicherRules, SwitchingBandChecks)
{
    struct TCase
    {
        double Oben, Unten, Grosse;
        QStringList Meldungen;
        // Compared only for the two height messages; rows expecting the general error leave it
        // empty and it is not checked there.
        QString Auswirkung;
    };
    const QString falsch = QStringLiteral("Die Daten zur Einrichtung der Schalthysterese sind nicht korrekt.");
    const QString oben = QStringLiteral("Der obere Füllstand zur Einrichtung der Schalthysterese überschreitet den maximalen Füllstand.");
    const QString unten = QStringLiteral("Der untere Füllstand zur Einrichtung der Schalthysterese überschreitet den maximalen Füllstand.");
    // A volume far above the tank's fills it to its full height of 0,78 m.
    const double voll = 1e9;
    // The rows mark the edges: equal points (0.5/0.5) are accepted, 0/0 is not, and an upper point
    // at exactly 0.78 m still passes, while 0.9 does not. The general error comes alone, and when
    // both points are too high the upper one is reported first.
    const TCase cases[] = {
        {0.5, 0.2, voll, {}, {}},
        {0.5, 0.5, voll, {}, {}},
        {0, 0, voll, {falsch}, {}},
        {0.3, 0.5, voll, {falsch}, {}},
        {0.5, -0.1, voll, {falsch}, {}},
        {0.9, 0.2, voll, {oben}, QStringLiteral("max. 0,78 m")},
        {0.9, 0.85, voll, {oben, unten}, QStringLiteral("max. 0,78 m")},
        {0.78, 0.2, voll, {}, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.Oben).arg(c.Unten).toStdString());
        TSpeichersimulationTankOptionen opt;
        // Only the length and the two switching points are set. Everything else stays as
        // constructed, so changing a default of the options can shift the 0,78 m expected in the
        // table.
        opt.SpeicherlaengeM = 10;
        opt.HystereseMOben = c.Oben;
        opt.HystereseMUnten = c.Unten;
        const QList<TSpeicherMeldung> m = CheckSchalthysterese(opt, c.Grosse);
        QStringList texts;
        for (const TSpeicherMeldung &e : m)
            texts << e.Meldung;
        // Comparing the whole list catches a missing, surplus or swapped message, not just a wrong
        // text.
        EXPECT_EQ(texts, c.Meldungen);
        for (const TSpeicherMeldung &e : m) {
            if (e.Meldung != falsch) {
                EXPECT_EQ(e.Auswirkung, c.Auswirkung);
            }
        }
    }
    // An empty tank has no height: any upper point lies above it.
    TSpeichersimulationTankOptionen leer;
    leer.SpeicherlaengeM = 10;
    leer.HystereseMOben = 0.4;
    leer.HystereseMUnten = 0.1;
    const QList<TSpeicherMeldung> m = CheckSchalthysterese(leer, 0);
    // ASSERT rather than EXPECT, because the next lines index m[0] and m[1] and would read past
    // the end of a shorter list.
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0].Meldung, oben);
    EXPECT_EQ(m[0].Auswirkung, QStringLiteral("max. 0,00 m"));
    EXPECT_EQ(m[1].Meldung, unten);
}

TEST_F(SpeicherRules, PreDimensioningIsSixPercentOfTheAnnualDemand)
{
    struct TCase
    {
        int Personen;
        double ProTag;
        int Erwartet; // Personen * ProTag * 365 * 0,06, rounded
    };
    for (const TCase &c : {TCase{4, 24, 2102},   // 35040 l -> 2102,4
                           TCase{1, 10, 219},    // 3650 l -> 219
                           TCase{3, 50, 3285},   // 54750 l -> 3285
                           TCase{0, 24, 0}}) {   // nobody draws
        // A fresh project for each row, since Vorbemessung adds up all consumers of a project and
        // earlier rows would count into later ones.
        TProjekt p;
        Consumer(p, c.Personen, c.ProTag);
        EXPECT_EQ(Vorbemessung(p), c.Erwartet) << c.Personen << " x " << c.ProTag;
    }
    // Consumers are summed before the percentage is taken: 2 * 20 l and 1 * 100 l a day enter as
    // 140 l.
    TProjekt zwei;
    Consumer(zwei, 2, 20);
    Consumer(zwei, 1, 100);
    // (40 + 100) * 365 = 51100 l -> 3066
    EXPECT_EQ(Vorbemessung(zwei), 3066);
}

// BegrenzeInhalt clamps to the range 0 to Grosse: 5000 l in a 3000 l tank become 3000, -10 becomes
// 0, and a tank of size 0 holds 0 whatever content is asked for.
TEST_F(SpeicherRules, InitialContentStaysWithinTheVolume)
{
    struct TCase
    {
        int Inhalt, Grosse, Erwartet;
    };
    for (const TCase &c : {TCase{500, 3000, 500}, TCase{5000, 3000, 3000}, TCase{-10, 3000, 0}, TCase{3000, 3000, 3000},
                           TCase{100, 0, 0}})
        EXPECT_EQ(BegrenzeInhalt(c.Inhalt, c.Grosse), c.Erwartet) << c.Inhalt << " " << c.Grosse;
}

TEST_F(SpeicherRules, EditedTankRowTakesOnlyWholeNonNegativeVolumes)
{
    struct TCase
    {
        QString Text, Caption;
        bool Checked;
    };
    // Outer blanks are trimmed, but a blank inside the number ("2 000") is rejected. An entered
    // "0" and a rejected text both end as caption "0"; only Checked tells them apart.
    const TCase cases[] = {
        {QStringLiteral(" 3500 "), QStringLiteral("3500"), true},
        {QStringLiteral("0"), QStringLiteral("0"), true},
        {QStringLiteral("-5"), QStringLiteral("0"), false},
        {QStringLiteral("1,5"), QStringLiteral("0"), false},
        {QStringLiteral("abc"), QStringLiteral("0"), false},
        {QString(), QStringLiteral("0"), false},
        {QStringLiteral("2 000"), QStringLiteral("0"), false},
    };
    for (const TCase &c : cases) {
        // The row starts with the opposite of the expected Checked, so a call that leaves the flag
        // alone fails. The three percentages stand for results of the old volume.
        TTankZeile z{QStringLiteral("1000"), !c.Checked, {QStringLiteral("50,0 %"), QStringLiteral("60,0 %"), QStringLiteral("70,0 %")}};
        TankZeileBearbeitet(z, c.Text);
        EXPECT_EQ(z.Caption, c.Caption) << c.Text.toStdString();
        EXPECT_EQ(z.Checked, c.Checked) << c.Text.toStdString();
        // Old results are dropped on every edit shown here, also when the text is rejected,
        // because they no longer belong to the caption.
        EXPECT_EQ(z.Sub, QStringList({"---", "---", "---"}));
    }
}

TEST_F(SpeicherRules, TankRowsGiveTheVolumesOfTheNextRunAndShowItsResults)
{
    TProjekt p;
    // Row i belongs to GetAnlageResult(i), and the middle row, index 2, carries the chosen tank
    // size. The steps below build on each other through p and zeilen, so their order matters.
    QList<TTankZeile> zeilen = LeereTankZeilen(QStringLiteral("4000"));
    ASSERT_EQ(zeilen.size(), 5);
    EXPECT_EQ(zeilen[2].Caption, QStringLiteral("4000"));
    zeilen[0] = TTankZeile{QStringLiteral("1500"), true, {}};
    zeilen[1] = TTankZeile{QStringLiteral("9999"), false, {QStringLiteral("1,0 %")}};
    zeilen[4] = TTankZeile{QStringLiteral("12000"), true, {}};
    // Works in both directions: it writes the volumes into the project and also tidies the rows.
    // Unchecked row 1 loses its 9999, and row 2 takes the 5000 passed here in place of its 4000
    // without being checked.
    StoreTankVariants(zeilen, QStringLiteral("5000"), p);
    EXPECT_EQ(p.GetAnlageResult(0)->Volumen, 1500);
    EXPECT_EQ(p.GetAnlageResult(1)->Volumen, 0); // unchecked: the run derives it
    EXPECT_EQ(p.GetAnlageResult(3)->Volumen, 0);
    EXPECT_EQ(p.GetAnlageResult(4)->Volumen, 12000);
    EXPECT_EQ(zeilen[1].Caption, QStringLiteral("0"));
    EXPECT_EQ(zeilen[2].Caption, QStringLiteral("5000"));
    EXPECT_EQ(p.GetAnlageResult(2)->Volumen, 5000);
    // An existing result is kept and the list is filled up to three entries.
    EXPECT_EQ(zeilen[1].Sub, QStringList({"1,0 %", "---", "---"}));
    EXPECT_EQ(zeilen[0].Sub, QStringList({"---", "---", "---"}));

    // The derived sizes: half, one and a half and twice the chosen one (rounded to 100 l),
    // size 0 half of size 1 when not reserved.
    p.GetAnlageResult(2)->Volumen = 5000;
    // A volume of 0 asks PrepareTankVariants to derive the size. Sizes 0 and 4 still hold the
    // reserved 1500 and 12000 and must be cleared first; sizes 1 and 3 are already 0 from the
    // store above.
    p.GetAnlageResult(0)->Volumen = 0;
    p.GetAnlageResult(4)->Volumen = 0;
    p.PrepareTankVariants();
    // From 5000 l come 2500, 7500 and 10000. Size 0 is half of the derived 2500, and its 1250
    // shows that this halving is not rounded to 100 l.
    const double erwartet[] = {1250, 2500, 5000, 7500, 10000};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.GetAnlageResult(i)->Volumen, erwartet[i]) << i;

    TAnlageResult *r = p.GetAnlageResult(3);
    // Results are stored as fractions and shown as percentages with one decimal, in the order
    // saving, use, availability: 0.87654 becomes "87,7 %".
    r->Einsparung = 0.87654;
    r->Nutzungsgrad = 0.5;
    r->Verfuegbarkeit = 1;
    ShowTankVariants(zeilen, p);
    EXPECT_EQ(zeilen[3].Caption, QStringLiteral("7500"));
    EXPECT_EQ(zeilen[3].Sub, QStringList({"87,7 %", "50,0 %", "100,0 %"}));
    EXPECT_EQ(zeilen[0].Caption, QStringLiteral("1250"));

    // Resetting with clearing: results "---", unreserved rows "0".
    zeilen[0].Checked = true;
    // Row 0 is checked and keeps its 1250 as a reserved size, while unchecked row 3 falls back
    // from 7500.
    ResetTankZeilen(zeilen, true);
    EXPECT_EQ(zeilen[0].Caption, QStringLiteral("1250"));
    EXPECT_EQ(zeilen[3].Caption, QStringLiteral("0"));
    EXPECT_EQ(zeilen[3].Sub, QStringList({"---", "---", "---"}));
}

TEST_F(SpeicherRules, ResultRowsOfTheChosenTank)
{
    TProjekt p;
    TAnlageResult *r = p.GetAnlageResult(2);
    // Sums are held in litres and shown in m³ with three decimals, so 163500 appears as "163,500
    // m³".
    r->Zuflusssumme = 163500; // rain only
    r->Ueberlaufsumme = 20000;
    r->Ueberlauftage = 12;
    r->Nutzungsgrad = (163500.0 - 20000) / 163500;
    r->Bedarfssumme = 150000;
    r->Zaehltage = 730;
    r->Deckungstage = 600;
    r->Verfuegbarkeit = 600.0 / 730;
    r->Nachspeisungssumme = 12345;
    r->Einsparung = 0.91770;
    // Selects the closing section: with make-up water the amount and the saving are listed,
    // without it a single sentence takes their place.
    p.nachspeisen = true;
    const QList<TErgebnisZeile> ohne = SpeicherErgebnisZeilen(p);
    // The order of the rows is part of the check. Pairs of empty texts are spacers and "--- "
    // starts a heading. The collected amount is 163,5 less 20, thus 143,5 m³.
    const QList<TErgebnisZeile> erwartet = {
        {"--- Zulauf-Überlauf-Bilanz:", ""},
        {"Der Regenwasserzulauf während der Simulationszeit beträgt", "163,500 m³"},
        {"Der Überlauf während der Simulationszeit beträgt", "20,000 m³"},
        {"Aufgefangene und verwendete Regenwassermenge", "143,500 m³"},
        {"Nutzungsgrad des Brauchwassers", "87,8 %"},
        {"Die Anzahl der Überläufe während der Simulationszeit beträgt", "12"},
        {"", ""},
        {"--- Versorgungs-Bilanz:", ""},
        {"Betriebswasserbedarf", "150,000 m³"},
        {"Anzahl simulierter Tage im Simulationszeitraum", "730"},
        {"Anzahl Tage mit vollständiger Deckung durch Regenwasser", "600"},
        {"Verfügbarkeit des Brauchwassers", "82,2 %"},
        {"", ""},
        {"--- Einsparung:", ""},
        {"An Trinkwasser musste nachgespeist werden", "12,345 m³"},
        {"Trinkwassereinsparung", "91,8 %"},
    };
    EXPECT_EQ(ohne, erwartet);

    // With a constant inflow of 50 l on 730 days the tank's inflow holds 36,5 m³ more; the rain
    // share stays what it was.
    p.Konstantzuflusssumme = 36500;
    // Zuflusssumme is the total of both inflows, so it has to rise together with
    // Konstantzuflusssumme; the rain row is their difference, 200000 - 36500 = 163500 l.
    r->Zuflusssumme = 200000;
    p.nachspeisen = false;
    // The constant and total inflow rows are inserted behind the rain row, which moves the
    // overflow to index 4 and the collected amount to index 5.
    const QList<TErgebnisZeile> mit = SpeicherErgebnisZeilen(p);
    // Two rows more for the constant inflow, two fewer without make-up water.
    ASSERT_EQ(mit.size(), erwartet.size());
    EXPECT_EQ(mit[1], TErgebnisZeile("Der Regenwasserzulauf während der Simulationszeit beträgt", "163,500 m³"));
    EXPECT_EQ(mit[2], TErgebnisZeile("Der konstante Zufluss während der Simulationszeit beträgt", "36,500 m³"));
    EXPECT_EQ(mit[3], TErgebnisZeile("Der gesamte Zufluss während der Simulationszeit beträgt", "200,000 m³"));
    // Kept in the tank: 200 m³ inflow less 20 m³ overflow; rain less overflow would understate
    // it (and turns negative once the constant inflow alone overflows).
    EXPECT_EQ(mit[5], TErgebnisZeile("Aufgefangene und verwendete Regenwassermenge", "180,000 m³"));
    EXPECT_EQ(mit.last(),
              TErgebnisZeile("Die Trinkwassereinsparung beträgt 100%, da keine Nachspeisung vorgesehen ist.", ""));
}

TEST_F(SpeicherRules, RetentionVerdictComparesLitresWithCubicMetresInOneUnit)
{
    struct TCase
    {
        double Liter, M3;
        bool Verwendbar;
    };
    // The tank must hold strictly more than the required volume: 5000 l against 5.0 m³ fails,
    // against 4.999 m³ passes. Hence 0 against 0 fails too, while 100 l against 0 passes.
    for (const TCase &c : {TCase{5000, 4.2, true}, TCase{5000, 5.0, false}, TCase{5000, 4.999, true},
                           // 3000 l hold less than 4,2 m³, although 3000 is the larger number.
                           TCase{3000, 4.2, false}, TCase{4200, 4.2, false}, TCase{0, 0, false},
                           TCase{100, 0, true}})
        EXPECT_EQ(AlsRueckhaltespeicherVerwendbar(c.Liter, c.M3), c.Verwendbar) << c.Liter << " l, " << c.M3 << " m³";

    // The title is passed bare; the function adds the leading "--- " and the colon. The verdict
    // sits in row 3 for both outcomes and differs by the word "nicht".
    const QList<TErgebnisZeile> ja = RueckhalteZeilen(
        QStringLiteral("Überprüfung der Verwendbarkeit als Regenrückhaltespeicher"), true);
    ASSERT_EQ(ja.size(), 6);
    EXPECT_EQ(ja[1].first, QStringLiteral("--- Überprüfung der Verwendbarkeit als Regenrückhaltespeicher:"));
    EXPECT_EQ(ja[3].first, QStringLiteral("Regenwasserspeicher als Regenrückhaltespeicher verwendet werden."));
    EXPECT_EQ(RueckhalteZeilen(QStringLiteral("x"), false)[3].first,
              QStringLiteral("Regenwasserspeicher nicht als Regenrückhaltespeicher verwendet werden."));
}

TEST_F(SpeicherRules, DurationAndSurchargeTexts)
{
    struct TDauer
    {
        double Von, Bis;
        int Tage, Maximum;
    };
    // The result is the number of calendar years touched, not the days divided by a year: June
    // 2000 to January 2001 is only 245 days but gives 2. Without dates it is still 1.
    for (const TDauer &c : {TDauer{Day(2000, 1, 1), Day(2002, 12, 31), 1096, 3},
                            TDauer{Day(2000, 6, 1), Day(2001, 1, 31), 245, 2},
                            TDauer{Day(2000, 1, 1), Day(2000, 1, 1), 1, 1},
                            TDauer{0, 0, 0, 1}})
        EXPECT_EQ(DauerMaximum(c.Von, c.Bis, c.Tage), c.Maximum) << c.Tage;
    EXPECT_EQ(DauerText(1), QStringLiteral("1 Jahr"));
    EXPECT_EQ(DauerText(2), QStringLiteral("2 Jahre"));
    // Zero takes the singular form, like one.
    EXPECT_EQ(DauerText(0), QStringLiteral("0 Jahr"));
    // 680 mm with -10 %: 612 mm; with 5 %: 714 mm.
    EXPECT_EQ(ZuschlagText(-10, 680, 612), QStringLiteral("-10% Abzug (612mm/m²)"));
    EXPECT_EQ(ZuschlagText(5, 680, 714), QStringLiteral("5% Zuschlag (714mm/m²)"));
    // Zero counts as a surcharge, and with no rainfall amounts given the bracket is left out.
    EXPECT_EQ(ZuschlagText(0, 0, 0), QStringLiteral("0% Zuschlag"));
}

TEST_F(SpeicherRules, CourseChartYearsAndDayIndexes)
{
    // The third argument is the year to fall back on; with real dates it has no effect, as 2000
    // and 2002 show.
    const TVerlaufJahre j = VerlaufJahre(Day(2000, 1, 1), Day(2002, 12, 31), 2026);
    EXPECT_EQ(j.Erstes, 2000);
    EXPECT_EQ(j.Letztes, 2002);
    EXPECT_TRUE(j.HatFolgejahr(2000));
    EXPECT_FALSE(j.HatVorjahr(2000));
    EXPECT_TRUE(j.HatVorjahr(2002));
    EXPECT_FALSE(j.HatFolgejahr(2002));
    // Without dates the first year is the fallback 2026 and the range covers just that one year.
    const TVerlaufJahre ohne = VerlaufJahre(0, 0, 2026);
    EXPECT_EQ(ohne.Erstes, 2026);
    EXPECT_FALSE(ohne.MehrereJahre());
    EXPECT_FALSE(VerlaufJahre(Day(2001, 3, 1), Day(2001, 9, 1), 2026).HatFolgejahr(2001));

    struct TJahr
    {
        // Offset is the number of days in the years from Erstes up to but excluding Jahr. Von and
        // Bis count from 1, so Von = Offset + 1 and Bis = Offset + Tage: for 2002 after 2000 that
        // is 366 + 365 = 731, then 732 to 1096.
        int Erstes, Jahr, Offset, Tage, Von, Bis;
    };
    // 2000 is a leap year (divisible by 400), 1900 and 2100 are not, 2004 is.
    for (const TJahr &c : {TJahr{2000, 2000, 0, 366, 1, 366}, TJahr{2000, 2001, 366, 365, 367, 731},
                           TJahr{2000, 2002, 731, 365, 732, 1096}, TJahr{1999, 2001, 731, 365, 732, 1096},
                           TJahr{2003, 2004, 365, 366, 366, 731}, TJahr{1899, 1900, 365, 365, 366, 730},
                           TJahr{2100, 2100, 0, 365, 1, 365}}) {
        SCOPED_TRACE(c.Jahr);
        EXPECT_EQ(TagesOffset(c.Erstes, c.Jahr), c.Offset);
        EXPECT_EQ(TageImJahr(c.Jahr), c.Tage);
        EXPECT_EQ(TagesIndizes(c.Erstes, c.Jahr), qMakePair(c.Von, c.Bis));
    }

    struct TMonat
    {
        int Jahr, Tag, Monat;
    };
    // MonatsErster returns the month that starts on this day of the year, or 0 for other days. Day
    // 60 is 29 February in 2000, hence 0, but 1 March in 2001, hence 3. Day 366 does not exist in
    // 2001 and also gives 0.
    for (const TMonat &c : {TMonat{2000, 1, 1}, TMonat{2000, 32, 2}, TMonat{2000, 60, 0}, TMonat{2000, 61, 3},
                            TMonat{2001, 60, 3}, TMonat{2000, 336, 12}, TMonat{2001, 335, 12}, TMonat{2000, 366, 0},
                            TMonat{2001, 366, 0}, TMonat{2000, 2, 0}})
        EXPECT_EQ(MonatsErster(c.Jahr, c.Tag), c.Monat) << c.Jahr << " Tag " << c.Tag;
}

TEST_F(SpeicherRules, TankContentOfADayBeyondTheSimulationMarksTheYear)
{
    const QList<double> inhalte{100, 200, 300};
    struct TCase
    {
        int Tag;
        bool Erster;
        double Inhalt;
        bool Ausserhalb;
    };
    // Days count from 1, so day 3 reads the last entry. Later days repeat that entry, 300, and set
    // the mark, unless Erster is true: day 4 then gives 300 with the mark unset.
    for (const TCase &c : {TCase{1, true, 100, false}, TCase{3, false, 300, false}, TCase{4, false, 300, true},
                           TCase{4, true, 300, false}, TCase{400, false, 300, true}}) {
        // Reset for each row, so that a mark set by one row cannot carry over into the next.
        bool ausserhalb = false;
        EXPECT_EQ(TankInhaltAmTag(inhalte, c.Tag, c.Erster, ausserhalb), c.Inhalt) << c.Tag;
        EXPECT_EQ(ausserhalb, c.Ausserhalb) << c.Tag;
    }
    bool ausserhalb = false;
    // With no contents there is no last entry to repeat, so the result is 0, and the day still
    // counts as outside.
    EXPECT_EQ(TankInhaltAmTag({}, 5, false, ausserhalb), 0);
    EXPECT_TRUE(ausserhalb);
}

TEST_F(SpeicherRules, AxisLabelsAndStorageComparisonOrder)
{
    EXPECT_EQ(ZehntelLabels(100), QStringList({"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
    // Halves go to the even number.
    EXPECT_EQ(ZehntelLabels(25), QStringList({"2", "5", "8", "10", "12", "15", "18", "20", "22", "25"}));

    // Padding with zeros to ten digits makes text order equal to numeric order for volumes that
    // fit.
    EXPECT_EQ(SpeicherVergleichSchluessel(3000), QStringLiteral("0000003000"));
    // As text "10000" sorts before "3000"; the padded keys keep the volumes in order.
    const QList<TSpeicherInfo> sortiert =
        SortSpeicherInfos({{10000, 1, 2, 3}, {3000, 4, 5, 6}, {5000, 7, 8, 9}, {3000, 10, 11, 12}});
    ASSERT_EQ(sortiert.size(), 4);
    EXPECT_EQ(sortiert[0].Volumen, 3000);
    EXPECT_EQ(sortiert[0].Einsparung, 4);
    EXPECT_EQ(sortiert[1].Volumen, 3000);
    EXPECT_EQ(sortiert[1].Einsparung, 10);
    EXPECT_EQ(sortiert[2].Volumen, 5000);
    EXPECT_EQ(sortiert[3].Volumen, 10000);
}
