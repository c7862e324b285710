// Share charts of the consumers and the areas: which items get a segment, their shares, legend
// texts and legend places.

#include "Utanlage.h"
#include "uDach.h"
#include "uSysTools.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Checks how a project turns a list of amounts into chart segments with percentages, colours and
// legend places. Each test adds areas or consumers, sets DachErtraege by hand and reads the chart
// returned. Entry 0 of that list is the total and entry n belongs to item n, so the entries must
// follow the order in which the items were added. The expected legends have decimal commas, so a
// guard makes German the default locale first and restores the earlier default at scope exit, even
// when an ASSERT returns early.
struct TGermanLocale
{
    // Initialised before the constructor body runs, so it holds the default that was in force
    // before the switch to German.
    QLocale Saved = QLocale();
    TGermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~TGermanLocale() { QLocale::setDefault(Saved); }
};

} // namespace

TEST(ShareChart, AreasWithoutSurfaceOrConnectionGetNoSegment)
{
    TGermanLocale german;
    TProjekt projekt;
    const struct
    {
        bool Anschluss;
        int Flache;
    } areas[] = {{true, 120}, {true, 0}, {false, 80}, {true, 40}};
    for (const auto &a : areas) {
        TDach *d = projekt.AddDach();
        d->Anschluss = a.Anschluss;
        d->Flache = a.Flache;
    }
    // Total 200 l: the first area 150 l (75 %), the last 50 l (25 %).
    projekt.DachErtraege = {"200", "150", "0", "0", "50"};
    const TShareChart chart = projekt.GetDachAnteile();
    ASSERT_EQ(chart.size(), 2);
    EXPECT_DOUBLE_EQ(chart[0].Percent, 75.0);
    EXPECT_EQ(chart[0].Legend, QStringLiteral("Auffangfläche 1: 75,0%"));
    EXPECT_EQ(chart[0].Colour, ColorByIndex(1));
    EXPECT_DOUBLE_EQ(chart[1].Percent, 25.0);
    EXPECT_EQ(chart[1].Legend, QStringLiteral("Auffangfläche 4: 25,0%"));
    EXPECT_EQ(chart[1].Colour, ColorByIndex(4));
    EXPECT_EQ(chart[1].Line, 1);
    EXPECT_EQ(chart[1].Column, 0);
}

TEST(ShareChart, ConsumersWithEighteenItemsUseShortLegendsAndASecondColumn)
{
    TGermanLocale german;
    TProjekt projekt;
    QStringList values{"18"};
    for (int i = 0; i < 18; ++i) {
        TVerbraucher *v = projekt.AddVerbraucher();
        v->Anschluss = true;
        v->Personen = 2;
        v->Bezeichner = QStringLiteral("Wohnung %1").arg(i + 1);
        values << "1";
    }
    projekt.DachErtraege = values;
    int startCount = -99;
    QList<int> steps;
    // Count is the index of the last consumer, 17 for 18 items. The only step reported is 0.
    projekt.SetOnSimulationStart([&](TProjekt *, int, int, int Count) { startCount = Count; });
    projekt.SetOnSimulationStep([&](TProjekt *, int Day) { steps << Day; });

    const TShareChart chart = projekt.GetVerbraucherAnteile();
    EXPECT_EQ(startCount, 17);
    EXPECT_EQ(steps, QList<int>{0});
    ASSERT_EQ(chart.size(), 18);
    // 1/18 = 5.555... %. "Wohnung 1 (2 Personen) " has 23 characters and stays whole;
    // "Wohnung 10 (2 Personen) " has 24 and is cut to 19 characters and "... ".
    EXPECT_EQ(chart[0].Legend, QStringLiteral("Wohnung 1 (2 Personen) 5,6%"));
    EXPECT_EQ(chart[9].Legend, QStringLiteral("Wohnung 10 (2 Perso... 5,6%"));
    // The seventeenth item opens the second legend column.
    EXPECT_EQ(chart[15].Column, 0);
    EXPECT_EQ(chart[15].Line, 15);
    EXPECT_EQ(chart[16].Column, 1);
    EXPECT_EQ(chart[16].Line, 0);
    EXPECT_EQ(chart[17].Line, 1);
}

TEST(ShareChart, ConsumersWithoutShareOrConnectionAndAZeroTotal)
{
    TGermanLocale german;
    TProjekt projekt;
    const struct
    {
        bool Anschluss;
        // The unconnected consumer has a value of 30 that must not show up; the total of 40 covers
        // just 30 and 10, giving 75 % and 25 %.
        const char *Value;
    } consumers[] = {{true, "30"}, {false, "30"}, {true, "0"}, {true, "10"}};
    QStringList values{"40"};
    for (const auto &c : consumers) {
        TVerbraucher *v = projekt.AddVerbraucher();
        v->Anschluss = c.Anschluss;
        v->Personen = 4;
        v->Bezeichner = QStringLiteral("WC");
        values << QString::fromLatin1(c.Value);
    }
    projekt.DachErtraege = values;
    TShareChart chart = projekt.GetVerbraucherAnteile();
    ASSERT_EQ(chart.size(), 2);
    EXPECT_EQ(chart[0].Legend, QStringLiteral("WC (4 Personen) 75,0%"));
    EXPECT_EQ(chart[1].Legend, QStringLiteral("WC (4 Personen) 25,0%"));

    // Nothing to share: no segment at all.
    projekt.DachErtraege = {"0", "0", "0", "0", "0"};
    EXPECT_TRUE(projekt.GetVerbraucherAnteile().isEmpty());
    // An empty list lacks even the total entry, unlike the zero total above.
    projekt.DachErtraege.clear();
    EXPECT_TRUE(projekt.GetVerbraucherAnteile().isEmpty());
}
