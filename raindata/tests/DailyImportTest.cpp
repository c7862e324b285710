/*
 * Checks how columns of date and depth texts become a table with one value per day.
 * BuildDailyImport takes both lists and a start day, and returns the day range, the values as text
 * with three decimals, counts of records and missing days, and messages for the user. Dates go
 * through ReadImportDate, which gives no value for a text it refuses. The fixture fixes the
 * default locale, since depths arrive with a decimal comma as well as a point.
 */
#include "uDailyImport.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TDateTime Day(int Y, int M, int D) { return DateToDayNumber(QDate(Y, M, D)); }

class DailyImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process, so the old one is kept here and put
        // back in TearDown. Otherwise tests that run later would inherit the German setting.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }
    QLocale m_locale;
};

TEST_F(DailyImport, DatesAndDepthsBecomeOneValuePerDay)
{
    // The start day of the year 2000 has no effect here: the records carry dates, so the table
    // begins on 1 March 2007.
    const auto r = BuildDailyImport({"01.03.2007", "02.03.2007 06:00", "2007-03-03", "20070304"},
                                    {"1,5", "0.25", "0", " 3.0 "}, Day(2000, 1, 1));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Von, Day(2007, 3, 1));
    EXPECT_EQ(r.Bis, Day(2007, 3, 4));
    EXPECT_EQ(r.Values, (QStringList{"1.500", "0.250", "0.000", "3.000"}));
    EXPECT_EQ(r.Missing, 0);
    EXPECT_TRUE(r.Meldungen.isEmpty());
}

TEST_F(DailyImport, WeatherServiceDatesAreReadAsYearMonthDay)
{
    // Digits alone need exactly eight places and a real calendar day: seven or nine digits, month
    // 13 and 29 February 1947 (no leap year) are refused.
    const struct
    {
        const char *Text;
        QDate Expected; // invalid: refused
    } cases[] = {
        {"19470101", QDate(1947, 1, 1)},   {"20261217", QDate(2026, 12, 17)}, {"19470229", QDate()},
        {"19471301", QDate()},             {"1947011", QDate()},              {"189912301", QDate()},
        {"17.12.2026", QDate(2026, 12, 17)},
    };
    for (const auto &c : cases) {
        const auto d = ReadImportDate(QString::fromLatin1(c.Text));
        if (c.Expected.isValid()) {
            ASSERT_TRUE(d.has_value()) << c.Text;
            EXPECT_EQ(DayNumberToDate(*d), c.Expected) << c.Text;
        } else {
            EXPECT_FALSE(d.has_value()) << c.Text;
        }
    }
}

TEST_F(DailyImport, MinusNineNineNineAndEmptyAreMissingDaysReportedOnce)
{
    // Days 2, 3 and 5 have no measurement; day 3 in a decimal form. The days stay in the table as
    // missing days (the rain file's "no value"), and one message names their count, first and last.
    const auto r = BuildDailyImport({"19470101", "19470102", "19470103", "19470104", "19470105"},
                                    {"0.0", "-999", "-999.0", "2.4", ""}, 0);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Records, 5);
    EXPECT_EQ(r.Values, (QStringList{"0.000", "-1.000", "-1.000", "2.400", "-1.000"}));
    EXPECT_EQ(r.Missing, 3);
    EXPECT_EQ(r.FirstMissing, Day(1947, 1, 2));
    EXPECT_EQ(r.LastMissing, Day(1947, 1, 5));
    EXPECT_EQ(r.Meldungen, QStringList{QStringLiteral("3 Tage ohne Messwert (erster 02.01.1947, letzter 05.01.1947) "
                                                      "wurden als fehlende Tage übernommen.")});

    const auto one = BuildDailyImport({"19470101", "19470102"}, {"-999", "1"}, 0);
    EXPECT_EQ(one.Meldungen,
              QStringList{QStringLiteral("1 Tag ohne Messwert (01.01.1947) wurde als fehlender Tag übernommen.")});
}

TEST_F(DailyImport, AnUnreadableDateIsReportedNeverPlacedOnAnotherDay)
{
    // Record 2 is dropped with its 99, leaving 2 March as a gap between its neighbours. A day
    // without a record gets 0.000, unlike a record without a measurement, which gets -1.000.
    const auto r = BuildDailyImport({"01.03.2007", "31.02.2007", "03.03.2007"}, {"1", "99", "3"},
                                    Day(2007, 3, 1));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Records, 2);
    EXPECT_EQ(r.Values, (QStringList{"1.000", "0.000", "3.000"}));
    ASSERT_EQ(r.Meldungen.size(), 2);
    EXPECT_TRUE(r.Meldungen.at(0).contains("Datensatz 2")) << r.Meldungen.at(0).toStdString();
    EXPECT_TRUE(r.Meldungen.at(0).contains("31.02.2007"));
    EXPECT_TRUE(r.Meldungen.at(1).contains("1 Tage ohne Datensatz"));
}

TEST_F(DailyImport, RecordsWithoutDatesFollowOnFromTheFirstDay)
{
    const auto r = BuildDailyImport({"", "", ""}, {"1", "2", "3"}, Day(2007, 5, 10));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Von, Day(2007, 5, 10));
    EXPECT_EQ(r.Bis, Day(2007, 5, 12));
}

TEST_F(DailyImport, InvalidDepthsAndDuplicateDaysAreReported)
{
    // The depth "-1" must not pass as the missing-day mark -1.000, so it becomes 0.000. The second
    // record for 2 January does not put its 4 into the table either.
    const auto r = BuildDailyImport({"01.01.2007", "02.01.2007", "02.01.2007"}, {"-1", "abc", "4"},
                                    0);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Values, (QStringList{"0.000", "0.000"}));
    EXPECT_EQ(r.Meldungen.size(), 3);
}

TEST_F(DailyImport, NothingUsableIsNoTable)
{
    const auto r = BuildDailyImport({"gestern", "1.1.1700"}, {"1", "2"}, 0);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Values.isEmpty());
    EXPECT_EQ(r.Meldungen.size(), 3);
}

} // namespace
