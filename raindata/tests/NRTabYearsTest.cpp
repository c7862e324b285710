/*
 * Checks how NRTab::Apply adds or removes calendar years in a list of daily values, where the
 * index of a value is its distance in days from the start date. Apply changes the list in place
 * and returns the new first and last day, so list and dates belong together after each successful
 * call. The lists are filled with their own indices, which makes a shift visible.
 */
#include "uFrmNRTab.h"

#include <gtest/gtest.h>

namespace {

// Gives whole day numbers, so the difference of two dates can serve directly as a list index.
TDateTime Day(int Y, int M, int D) { return DateToDayNumber(QDate(Y, M, D)); }

QStringList Numbered(int Count)
{
    QStringList l;
    for (int i = 0; i < Count; ++i)
        l << QString::number(i);
    return l;
}

TEST(NRTabYears, AppendingAfterALeapYearEnd)
{
    // 2007 ends on 31 December: the year 2008 (leap year) follows with 366 zeros.
    QStringList v = Numbered(365);
    // The year argument is 0 for this action, as the year to add follows from the end date. The
    // zeros go behind the old values, so index 364 keeps "364".
    const auto r = NRTab::Apply(NRTab::naAppend, 0, v, Day(2007, 1, 1), Day(2007, 12, 31));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(v.size(), 365 + 366);
    EXPECT_EQ(r.Changed, 366);
    EXPECT_EQ(r.Von, Day(2007, 1, 1));
    EXPECT_EQ(r.Bis, Day(2008, 12, 31));
    EXPECT_EQ(v.at(364), "364");
    EXPECT_EQ(v.last(), "0");
    EXPECT_EQ(NRTab::YearOf(NRTab::naAppend, Day(2007, 1, 1), Day(2007, 12, 31)), 2008);
}

struct TNewYearCase
{
    const char *Text;
    int Year;
    bool Ok;
    int Days;
};

TEST(NRTabYears, NewTableFromAYear)
{
    const TNewYearCase cases[] = {{"2006", 2006, true, 365},
                                  {"2008", 2008, true, 366},
                                  {"0", 0, false, 0},
                                  {"-5", -5, false, 0},
                                  {"abc", 0, false, 0},
                                  {"1850", 1850, false, 0}}; // before the first keyable day
    for (const auto &c : cases) {
        QStringList v{""}; // the empty grid's one row is no day
        // StrToIntDef turns "abc" into 0, which then fails like an entered "0". Both dates are 0,
        // since a new table has no range yet.
        const auto r = NRTab::Apply(NRTab::naNewYear, StrToIntDef(c.Text, 0), v, 0, 0);
        EXPECT_EQ(r.Ok, c.Ok) << c.Text;
        if (c.Ok) {
            // The placeholder row is replaced and not kept: 2006 gives 365 entries, not 366.
            EXPECT_EQ(v.size(), c.Days) << c.Text;
            EXPECT_EQ(r.Von, Day(c.Year, 1, 1));
            EXPECT_EQ(r.Bis, Day(c.Year, 12, 31));
        } else {
            EXPECT_EQ(r.Fehler, QString::fromUtf8("Ungültiges Jahr für Neuanlage angegeben."));
            EXPECT_EQ(v, QStringList{""});
        }
    }
}

TEST(NRTabYears, RemovingTheFirstOfThreeYears)
{
    QStringList v = Numbered(365 + 365 + 365); // 2005 to 2007
    const auto r = NRTab::Apply(NRTab::naRemoveFirst, 0, v, Day(2005, 1, 1), Day(2007, 12, 31));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Changed, 365);
    // 2005 took the indices 0 to 364, so value 365, that of 1 January 2006, moves to the front.
    EXPECT_EQ(v.first(), "365");
    EXPECT_EQ(r.Von, Day(2006, 1, 1));
    EXPECT_EQ(r.Bis, Day(2007, 12, 31));
}

TEST(NRTabYears, RemovingTheLastYear)
{
    QStringList v = Numbered(366 + 365); // 2008, 2009
    const auto r = NRTab::Apply(NRTab::naRemoveLast, 0, v, Day(2008, 1, 1), Day(2009, 12, 31));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(v.size(), 366);
    // The leap year 2008 holds the values 0 to 365, and the 365 days of 2009 behind them are gone.
    EXPECT_EQ(v.last(), "365");
    EXPECT_EQ(r.Bis, Day(2008, 12, 31));
}

TEST(NRTabYears, ASeriesStartingMidYearKeepsEveryValueOnItsDate)
{
    // 1 July 2005 to 30 June 2007: value i belongs to 1 July 2005 + i.
    const TDateTime von = Day(2005, 7, 1), bis = Day(2007, 6, 30);
    // Both end days count, hence the plus 1: 184 days in 2005, 365 in 2006 and 181 in 2007 make
    // 730.
    const int n = int(bis - von) + 1;
    {
        // Prepending completes 2005 from 1 January: 181 days, the old values move by exactly that.
        QStringList v = Numbered(n);
        const auto r = NRTab::Apply(NRTab::naPrepend, 0, v, von, bis);
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(NRTab::YearOf(NRTab::naPrepend, von, bis), 2005);
        EXPECT_EQ(r.Von, Day(2005, 1, 1));
        EXPECT_EQ(v.size(), n + 181);
        EXPECT_EQ(v.at(int(von - r.Von)), "0"); // 1 July 2005 still holds value 0 ...
        // The filler is "0" as well, so value 0 alone would not prove the shift. 1 March 2006
        // does: its value 243 now stands at index 424, 181 places further on.
        EXPECT_EQ(v.at(int(Day(2006, 3, 1) - r.Von)), QString::number(int(Day(2006, 3, 1) - von)));
        EXPECT_EQ(v.at(int(von - r.Von) - 1), "0");
    }
    {
        // Removing the first year removes only 1 July to 31 December 2005.
        QStringList v = Numbered(n);
        const auto r = NRTab::Apply(NRTab::naRemoveFirst, 0, v, von, bis);
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(r.Von, Day(2006, 1, 1));
        // 184 days are dropped, so the list begins with value 184 and 546 values remain.
        EXPECT_EQ(v.first(), QString::number(int(Day(2006, 1, 1) - von)));
        EXPECT_EQ(v.size(), int(bis - r.Von) + 1);
    }
    {
        // Removing the last year removes 1 January to 30 June 2007.
        QStringList v = Numbered(n);
        const auto r = NRTab::Apply(NRTab::naRemoveLast, 0, v, von, bis);
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(r.Bis, Day(2006, 12, 31));
        // 181 days of 2007 are dropped, which leaves 549 values ending with 548.
        EXPECT_EQ(v.size(), int(r.Bis - von) + 1);
        EXPECT_EQ(v.last(), QString::number(int(Day(2006, 12, 31) - von)));
    }
    {
        // Appending completes 2007 up to 31 December.
        QStringList v = Numbered(n);
        const auto r = NRTab::Apply(NRTab::naAppend, 0, v, von, bis);
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(r.Bis, Day(2007, 12, 31));
        EXPECT_EQ(r.Von, von);
        // The 184 missing days of 2007 are added, which makes 914 values.
        EXPECT_EQ(v.size(), int(r.Bis - von) + 1);
    }
}

TEST(NRTabYears, ASingleYearCannotBeRemoved)
{
    QStringList v = Numbered(365);
    const auto r = NRTab::Apply(NRTab::naRemoveFirst, 0, v, Day(2007, 1, 1), Day(2007, 12, 31));
    EXPECT_FALSE(r.Ok);
    // A refusal leaves the length as it was, so the same list can serve for the second call.
    // Removal is refused from either end.
    EXPECT_EQ(v.size(), 365);
    const auto s = NRTab::Apply(NRTab::naRemoveLast, 0, v, Day(2007, 1, 1), Day(2007, 12, 31));
    EXPECT_FALSE(s.Ok);
}

} // namespace
