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
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }
    QLocale m_locale;
};

TEST_F(DailyImport, DatesAndDepthsBecomeOneValuePerDay)
{
    const auto r = BuildDailyImport({"01.03.2007", "02.03.2007 06:00", "2007-03-03"},
                                    {"1,5", "0.25", ""}, Day(2000, 1, 1));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Von, Day(2007, 3, 1));
    EXPECT_EQ(r.Bis, Day(2007, 3, 3));
    EXPECT_EQ(r.Values, (QStringList{"1.500", "0.250", "0.000"}));
    EXPECT_TRUE(r.Meldungen.isEmpty());
}

TEST_F(DailyImport, AnUnreadableDateIsReportedNeverPlacedOnAnotherDay)
{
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
