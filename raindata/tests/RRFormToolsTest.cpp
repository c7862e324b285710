/*
 * Checks the helper functions behind the rain data form without opening a window. They turn grid
 * and clipboard texts into the lines of a rain file and back, and they hold the rules for
 * statistics, file names, durations and series. Each test passes texts in and compares the result,
 * mostly from a table of cases. The fixture switches the default locale to German, since the
 * expected texts use a decimal comma.
 */
#include "uRRForm.h"

#include "uRainTabControl.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class RRFormTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A default-constructed QLocale is the current default, so this keeps the locale that
        // TearDown() puts back.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }
    QLocale m_locale;
};

TEST_F(RRFormTools, DailyLinesKeyTheDayNumberAndWriteThreeDecimals)
{
    // 01.01.2007 is day number 39083.
    const QStringList lines = RRForm::BuildDailyLines(
        {"01.01.2007", "02.01.2007", "", "kein Datum", "03.01.2007", "30.12.1899"},
        {"1,5", "2.25", "9", "9", "abc", "4"});
    // The empty date and "kein Datum" drop out together with their values. "abc" stands on a valid
    // date and is written as 0,000. 30.12.1899 is day 0 in this numbering and yields no line.
    EXPECT_EQ(lines, (QStringList{"ND39083=1,500", "ND39084=2,250", "ND39085=0,000"}));
}

TEST_F(RRFormTools, DailyStatisticsCountOnlyTheDaysWithAValue)
{
    struct TCase
    {
        QStringList Values;
        int Days;
        double Sum;
        double Avg;
    };
    // Avg = Sum / days with a value of 0 or more * 365.
    const TCase cases[] = {
        {{}, 0, 0, 0},
        {{"1,5", "0", "", "4.25", "2"}, 4, 7.75, 7.75 / 4 * 365},
        {{"2", "-1", " "}, 2, 2, 2.0 / 1 * 365},
    };
    // In the second case 1.5 + 0 + 4.25 + 2 = 7.75 over 4 days gives 7.75 / 4 * 365 = 707.1875;
    // the zero counts as a day, the blank does not. In the third, -1 counts as a day but enters
    // neither the sum nor the divisor, so the average is 2 / 1 * 365 = 730. An empty list gives 0
    // instead of a division by zero.
    for (const TCase &c : cases) {
        const RRForm::TDailyStatistics s = RRForm::DailyStatistics(c.Values);
        EXPECT_EQ(s.Days, c.Days) << c.Values.join('|').toStdString();
        EXPECT_DOUBLE_EQ(s.Sum, c.Sum);
        EXPECT_DOUBLE_EQ(s.Avg, c.Avg);
    }
}

TEST_F(RRFormTools, SaveNeedsANewNameRule)
{
    // Same order as in the dialog tests: root, Eigene, Kostra, Temp. Eigene lies below the root,
    // so a path beginning with the root is not enough to demand a new name; files outside the root
    // keep theirs too.
    const TRainFolders f{"/d/Regenspenden/", "/d/Regenspenden/Eigene/", "/d/Regenspenden/Kostra/",
                         "/d/Regenspenden/Temp/"};
    struct TCase
    {
        const char *File;
        bool ReadOnly;
        bool Expected;
    };
    const TCase cases[] = {
        {"", false, true},
        {"/d/Regenspenden/Temp/ob1.rnv", false, true},     // a temporary file, new rain data too
        {"/d/Regenspenden/Temp/VTX-1a2b.rnv", false, true}, // the generated name of new rain data
        {"/d/Regenspenden/Berlin.rna", false, true},        // shipped data
        {"/d/Regenspenden/Kostra/Berlin.rnv", false, true},
        {"/d/Regenspenden/Eigene/Berlin.rna", false, false},
        {"/d/Regenspenden/Eigene/Berlin.rna", true, true}, // read-only
        {"/home/x/Berlin.rna", false, false},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(RRForm::NeedsNewName(c.File, f, c.ReadOnly), c.Expected) << c.File;
}

// A missing day becomes a row with an empty value, so later values do not slide onto an earlier
// date. Values stay as the text in the line: "1" is not turned into "1,000".
TEST_F(RRFormTools, DailyRowsKeepEveryValueOnItsDate)
{
    // 39083 = 01.01.2007. The 3rd day is missing; lines may come unsorted.
    struct TCase
    {
        QStringList Lines;
        QList<QPair<int, QString>> Expected;
    };
    const TCase cases[] = {
        {{"ND39083=1,500", "ND39084=0,000", "ND39086=4,250", "ND39087=2,000"},
         {{39083, "1,500"}, {39084, "0,000"}, {39085, ""}, {39086, "4,250"}, {39087, "2,000"}}},
        {{"ND39086=4,250", "ND39083=1,500"},
         {{39083, "1,500"}, {39084, ""}, {39085, ""}, {39086, "4,250"}}},
        // Lines that are no day lines are left out; the first line of a key counts.
        {{"Bemerkung=x", "NDabc=3", "ND39083=1", "ND39083=9"}, {{39083, "1"}}},
        // Keys far apart (a damaged file) get no filler rows.
        {{"ND00010=1", "ND39083=2"}, {{10, "1"}, {39083, "2"}}},
        {{}, {}},
    };
    for (const TCase &c : cases) {
        // The rows are copied into pairs so that one comparison covers their number, order, days
        // and values.
        const QList<RRForm::TDailyRow> rows = RRForm::DailyRows(c.Lines);
        QList<QPair<int, QString>> got;
        for (const RRForm::TDailyRow &r : rows)
            got.append({r.Day, r.Value});
        EXPECT_EQ(got, c.Expected) << c.Lines.join(' ').toStdString();
    }
    // A day without a value is not written back as a day of 0 mm.
    EXPECT_EQ(RRForm::BuildDailyLines({"01.01.2007", "02.01.2007", "03.01.2007"}, {"1,5", "", "2"}),
              (QStringList{"ND39083=1,500", "ND39085=2,000"}));
}

TEST_F(RRFormTools, DurationTexts)
{
    struct TCase
    {
        const char *Text;
        double Minutes;
    };
    // Hours are multiplied by 60, so "1,5 h" gives 90; a number without a unit already means
    // minutes. The space before the unit is optional and its case does not matter.
    const TCase cases[] = {{"12 h", 720}, {"2h", 120}, {"45 min", 45}, {"45", 45}, {"1,5 h", 90}, {"90MIN", 90}};
    for (const TCase &c : cases) {
        const auto v = RRForm::ParseDurationText(c.Text);
        // Stops the test on an empty result, which must not be dereferenced below.
        ASSERT_TRUE(v) << c.Text;
        EXPECT_DOUBLE_EQ(*v, c.Minutes) << c.Text;
    }
    // A unit without a number, or a plain word, gives an empty result and not 0 minutes.
    EXPECT_FALSE(RRForm::ParseDurationText("h"));
    EXPECT_FALSE(RRForm::ParseDurationText("lang"));
    EXPECT_EQ(RRForm::DurationText("12 h"), "720");
}

TEST_F(RRFormTools, ReturnPeriodBecomesFrequency)
{
    // The flag marks the number as a return period, which is inverted: 1 / 5 = 0.2. Without it the
    // number is already a frequency and passes unchanged.
    EXPECT_DOUBLE_EQ(RRForm::SeriesN(5, true), 0.2);
    EXPECT_DOUBLE_EQ(RRForm::SeriesN(0.5, false), 0.5);
    EXPECT_TRUE(RRForm::SeriesNumberValid(4, false));
    EXPECT_FALSE(RRForm::SeriesNumberValid(4.01, false));
    EXPECT_TRUE(RRForm::SeriesNumberValid(0.01, false));
    EXPECT_TRUE(RRForm::SeriesNumberValid(100, true));
    // Each kind has its own limits: a return period of 0.4 is refused although 1 / 0.4 = 2.5 lies
    // between the accepted frequencies 0.01 and 4.
    EXPECT_FALSE(RRForm::SeriesNumberValid(0.4, true));
}

TEST_F(RRFormTools, SeriesEntriesInTheStepFormat)
{
    const QStringList e = RRForm::BuildSeriesEntries(
        RRForm::SeriesN(5, true), {"5", "10", "", "0", "20"}, {"200", "150", "90", "80", ""}, false);
    // Only complete pairs survive: the third has no duration, the fourth has duration 0 and the
    // fifth has no value. The part after the last bar stays empty unless the flag is set, which
    // writes "HR".
    EXPECT_EQ(e, (QStringList{"0,20|200|5|", "0,20|150|10|"}));
    EXPECT_EQ(RRForm::BuildSeriesEntry(1, "12,5", "60", true), "1,00|12,5|60|HR");
}

TEST_F(RRFormTools, ProposedSeriesName)
{
    EXPECT_EQ(RRForm::ProposeSeriesName({}), "Regenspendetabelle");
    // The lower-case entry already occupies the plain name and number 2 is taken, so 3 is the
    // first free one.
    EXPECT_EQ(RRForm::ProposeSeriesName({"Reihe", "regenspendetabelle", "Regenspendetabelle 2"}),
              "Regenspendetabelle 3");
}

TEST_F(RRFormTools, PasteIsCappedAtEighteenRows)
{
    QString text;
    for (int i = 1; i <= 20; ++i)
        text += QString::number(i * 5) + "\t" + QString::number(300 - i) + "\r\n";
    const auto rows = RRForm::ParseSeriesClipboard(text);
    ASSERT_EQ(rows.size(), 18);
    EXPECT_EQ(rows.first().first, "5");
    EXPECT_EQ(rows.first().second, "299");
    // A semicolon separates columns just as a tab does. A line without content keeps its place as
    // an empty pair, and a lone number is taken as the value, not as the duration.
    const auto mixed = RRForm::ParseSeriesClipboard("15;120\n;\n77\n");
    ASSERT_GE(mixed.size(), 3);
    EXPECT_EQ(mixed.at(0), (QPair<QString, QString>{"15", "120"}));
    EXPECT_EQ(mixed.at(1), (QPair<QString, QString>{"", ""}));
    EXPECT_EQ(mixed.at(2), (QPair<QString, QString>{"", "77"}));
}

TEST_F(RRFormTools, CountNoteNineVersusTen)
{
    // The flag starts with the opposite of what 9 pairs must give, so the check fails if the
    // function leaves it untouched; the call with 10 then has to turn it back.
    bool enough = true;
    EXPECT_EQ(RRForm::SeriesCountNote(9, enough),
              QString::fromUtf8("Eine örtliche Starkregenauswertung sollte mindestens 10 Wertepaare umfassen !"));
    EXPECT_FALSE(enough);
    EXPECT_EQ(RRForm::SeriesCountNote(10, enough),
              QString::fromUtf8("Die örtliche Starkregenauswertung beinhaltet \"10\" Wertepaare."));
    EXPECT_TRUE(enough);
}

} // namespace
