/*
 * Runs the rain data control, the table reader and the importer of foreign files against real
 * files in a test folder, and checks both the values they return and the text or bytes left on
 * disk. A typical test copies a fixture or creates a file, sets the file name on a control, calls
 * ReadRainInfo and then queries or writes sections. Many tests then open the file with a second
 * control or read it raw, so that a value held only in memory cannot pass for a stored one.
 * Numbers carry a decimal comma in the files, and a line has the form section~key=value.
 */
#include "RainTestSupport.h"
#include "uApplicationClasses.h"
#include "uEventClasses.h"
#include "uNiederschlagsdatenDatei.h"
#include "uRainFormat.h"
#include "uRainTabControl.h"
#include "uStdMeldungRecorder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Consecutive dates differ by one, so a span with both ends counted is the difference plus one:
// 01.01.1961 to 01.01.2031 gives 25568 days.
int Serial(int Y, int M, int D) { return RainFormat::DateToSerial(QDate(Y, M, D)); }

// Decodes the whole file before splitting, so comparisons work on text whatever the code page or
// line ending. A file that cannot be opened gives an empty list, just like an empty file; a check
// that a line is absent therefore proves nothing unless another check finds a line.
QStringList FileLines(const QString &File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString t = DecodeTextFileBytes(f.readAll());
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList l = t.split('\n');
    // Splitting leaves one empty piece after the final line break. Only that one is dropped, so
    // blank lines before it still count as lines.
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// Gives each test working copies of the fixtures, because the controls rewrite and rename the
// files they open and must not touch the originals.
class RainTabControlTest : public TRainFolderTest
{
protected:
    // Puts the copy into the test folder, under the fixture's own name unless a target is given.
    // The old target is removed first because QFile::copy does not overwrite, and several loops
    // below copy to the same name again and again.
    QString Copy(const char *Fixture, const QString &Target = QString())
    {
        const QString to = m_dir.filePath(Target.isEmpty() ? QString::fromLatin1(Fixture) : Target);
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(QStringLiteral(OB_TEST_DATA "/") + QString::fromLatin1(Fixture), to));
        // QFile::copy takes over the permissions of the source; from a write-protected source tree
        // the copy would be read-only and every write to it would fail.
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }

    // Counts and keeps the messages reported during a test. Tests that expect an exact number call
    // Clear right before the step in question.
    TStdMeldungRecorder m_meldungen;
};

// Opening a file of the old layout with [INFO] headings converts it on the way: the new layout
// goes to the .rn7 name, the old content stays as .bak, and the original name disappears. The
// control's FileName follows to the new file.
TEST_F(RainTabControlTest, ClassicFileIsConvertedAndReadDayByDay)
{
    const QString file = Copy("klassisch.rna");
    TRainTabControl c;
    c.FileName = file;
    ASSERT_TRUE(c.ReadRainInfo());
    EXPECT_EQ(c.FileName, m_dir.filePath("klassisch.rn7"));
    ASSERT_TRUE(QFile::exists(m_dir.filePath("klassisch.bak")));
    EXPECT_TRUE(FileLines(m_dir.filePath("klassisch.bak")).contains("[INFO]"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(c.Ort, "Musterstadt");
    EXPECT_DOUBLE_EQ(c.RTN, 12.5);
    EXPECT_EQ(c.Von, Serial(2000, 1, 1));
    const QStringList lines = FileLines(c.FileName);
    EXPECT_TRUE(lines.contains("DATA~ND00002=2,5"));
    EXPECT_TRUE(lines.contains("Regen A~RTN00001=0,2|120|15|HR"));

    // running day numbers: the keys 1..5 are not date serials
    struct Day
    {
        int Nr;
        bool Ok;
        double Depth;
    } days[] = {{1, true, 0}, {2, true, 2.5}, {3, true, 10}, {4, false, -1}, {5, true, 1.5},
                {6, false, -1}, {0, false, -1}};
    for (const Day &d : days) {
        // 99 is none of the expected depths, so a -1 for a day without value must have been
        // written by the call itself.
        double depth = 99;
        EXPECT_EQ(c.ReadDailyRain(d.Nr, depth, true), d.Ok) << d.Nr;
        EXPECT_DOUBLE_EQ(depth, d.Depth) << d.Nr;
    }
    QString first, last;
    QStringList durations;
    // The durations come back in the order 15, 30, and the two outer arguments receive the first
    // and the last of them.
    ASSERT_TRUE(c.GetSectionEntries("Regen A", first, durations, last));
    EXPECT_EQ(durations, (QStringList{"15", "30"}));
    EXPECT_EQ(first, "15");
    EXPECT_EQ(last, "30");
    QStringList series;
    ASSERT_TRUE(c.GetRTNListNames(series));
    EXPECT_EQ(series, QStringList{"Regen A"});
}

// With Von = 3 the day n has the key 3 + n - 1. Days 4 and 5 map onto 6 and 7, which have no
// value, and must fail although 4 and 5 are themselves keys, those of days 2 and 3.
TEST_F(RainTabControlTest, DateSerialKeysAreReadByDateSerial)
{
    const QString file = Copy("datumsnummern.rns");
    TRainTabControl c;
    c.FileName = file;
    ASSERT_TRUE(c.ReadRainInfo());
    ASSERT_EQ(c.Von, 3);
    // day 3 is the serial 5; its own number 3 is the key of day 1 and must not be taken
    struct Day
    {
        int Nr;
        bool Ok;
        double Depth;
    } days[] = {{1, true, 1.5}, {2, true, 2}, {3, true, 7.25}, {4, false, -1},
                {5, false, -1}, {6, true, 0}, {7, false, -1}};
    for (const Day &d : days) {
        double depth = 99;
        EXPECT_EQ(c.ReadDailyRain(d.Nr, depth, true), d.Ok) << d.Nr;
        EXPECT_DOUBLE_EQ(depth, d.Depth) << d.Nr;
    }
    // Counterpart with running numbers as keys: here the day number is the key itself and must not
    // be shifted by Von.
    const QString running = Copy("laufnummern.rns");
    TRainTabControl r;
    r.FileName = running;
    ASSERT_TRUE(r.ReadRainInfo());
    double depth = 0;
    EXPECT_TRUE(r.ReadDailyRain(1, depth, true));
    EXPECT_DOUBLE_EQ(depth, 3);
    EXPECT_TRUE(r.ReadDailyRain(3, depth, true));
    EXPECT_DOUBLE_EQ(depth, 4.5);
    EXPECT_FALSE(r.ReadDailyRain(4, depth, true));
}

// Covers a series so long that its day numbers reach into the range of its own date serials. Von
// is 22282, so the number 22282 could mean the day 22282 of the series or the date 01.01.1961; the
// day of the series has to win.
TEST_F(RainTabControlTest, LongSeriesFrom1961ReadsEveryDayOfItsOwn)
{
    TRainTabControl c;
    c.FileName = m_dir.filePath("lang.rns");
    c.Von = Serial(1961, 1, 1);
    c.Bis = Serial(2031, 1, 1);
    const QStringList list;
    ASSERT_TRUE(c.CreateRainFile(&list));
    const int von = Serial(1961, 1, 1);
    const int days = Serial(2031, 1, 1) - von + 1;
    ASSERT_EQ(days, 25568);
    // The values count up and repeat only after 997 days, so a read that is off by a day gives a
    // different depth.
    QStringList data;
    for (int d = 0; d < days; ++d)
        data << QStringLiteral("ND%1=%2").arg(von + d, 5, 10, QChar('0')).arg(d % 997);
    ASSERT_TRUE(c.WriteSection("DATA", data));
    // day numbers from 22282 on equal the serials of the first days: each still reads its own day
    for (int day : {1, 2, 22282, 22283, 25568}) {
        // Day 22282 has the serial 22282 + 22281 = 44563 and the depth 22281 % 997 = 347. Taking
        // the number as a key would return the 0 of the first day instead.
        double depth = -5;
        ASSERT_TRUE(c.ReadDailyRain(day, depth, true)) << day;
        EXPECT_DOUBLE_EQ(depth, (day - 1) % 997) << day;
    }
    double depth = 0;
    // beyond the series a number can only be a date serial itself
    ASSERT_TRUE(c.ReadDailyRain(Serial(2031, 1, 1), depth, true));
    // The serial of 01.01.2031 is 47849, more than the 25568 days of the series, so it is looked
    // up as a date and gives 25567 % 997 = 642. The following date has no key and fails.
    EXPECT_DOUBLE_EQ(depth, (days - 1) % 997);
    EXPECT_FALSE(c.ReadDailyRain(Serial(2031, 1, 2), depth, true));
}

// Keys far apart (damaged files) must neither overflow nor size the day table by their span.
TEST_F(RainTabControlTest, DayKeysFarApartAreReadWithoutAHugeTable)
{
    struct Case
    {
        const char *Fixture;
        // In nd_datum_weit.rns day n stands for the serial 36528 + n - 1, so the day 900000000 -
        // 36527 asks for the serial 900000000. The numbers right beside a key, such as 2 and
        // 399999999, check that the gap between far keys is not filled.
        int Day;
        bool Ok;
        double Depth;
    } cases[] = {
        {"nd_weite_spanne.rns", 1, true, 2},
        {"nd_weite_spanne.rns", 400000000, true, 3},
        {"nd_weite_spanne.rns", 2, false, -1},
        {"nd_weite_spanne.rns", 399999999, false, -1},
        {"nd_milliarde.rns", 1, true, 1.5},
        {"nd_milliarde.rns", 1000000000, true, 4},
        {"nd_milliarde.rns", 999999999, false, -1},
        {"nd_intgrenzen.rns", std::numeric_limits<int>::min(), true, 1},
        {"nd_intgrenzen.rns", std::numeric_limits<int>::max(), true, 5},
        {"nd_intgrenzen.rns", 7, true, 6},
        {"nd_intgrenzen.rns", 0, false, -1},
        // numbered by date serial from 03.01.2000: running day numbers still map onto serials
        {"nd_datum_weit.rns", 1, true, 1},
        {"nd_datum_weit.rns", 2, true, 2},
        {"nd_datum_weit.rns", 3, false, -1},
        {"nd_datum_weit.rns", 900000000 - 36527, true, 9},
    };
    for (const Case &k : cases) {
        const QString file = Copy(k.Fixture);
        TRainTabControl c;
        c.FileName = file;
        ASSERT_TRUE(c.ReadRainInfo()) << k.Fixture;
        // Reset for each case, so a depth left over from the case before cannot satisfy the check.
        double depth = 99;
        EXPECT_EQ(c.ReadDailyRain(k.Day, depth, true), k.Ok) << k.Fixture << " " << k.Day;
        EXPECT_DOUBLE_EQ(depth, k.Depth) << k.Fixture << " " << k.Day;
    }
}

TEST_F(RainTabControlTest, DayCountNoIntegerHoldsIsComputedAgain)
{
    const QString file = Copy("info_dys_riesig.rns");
    TRainTabControl c;
    c.FileName = file;
    ASSERT_TRUE(c.ReadRainInfo());
    // A count that does not fit does not stop the file from opening. It reads as 0 and the
    // statistics count as not valid, so GetStatistics goes back to the daily values and finds 2
    // days with 5 mm.
    EXPECT_EQ(c.Dys, 0);
    EXPECT_FALSE(c.StatisticsValid);
    int days = -1;
    double sum = -1;
    ASSERT_TRUE(c.GetStatistics(days, sum));
    EXPECT_EQ(days, 2);
    EXPECT_DOUBLE_EQ(sum, 5);
}

TEST_F(RainTabControlTest, NewFileForOneYearWithSurcharge)
{
    TRainTabControl c;
    c.FileName = m_dir.filePath("jahr.rnv");
    c.Von = Serial(2000, 1, 1);
    c.Bis = Serial(2000, 12, 31);
    c.Ort = "Ort";
    const QStringList list;
    ASSERT_TRUE(c.CreateRainFile(&list));
    EXPECT_FALSE(c.StatisticsValid);
    // the key of day 1 is the date serial of 01.01.2000
    EXPECT_EQ(Serial(2000, 1, 1), 36526);
    QStringList data{"ND36526=2"};
    ASSERT_TRUE(c.WriteSection("DATA", data));
    double depth = 0;
    // The surcharge is in percent: 2 mm * 1.1 = 2.2 mm. It acts on reading only, since the last
    // argument true still returns the stored 2 mm.
    c.SetZuschlag(10);
    ASSERT_TRUE(c.ReadDailyRain(1, depth, false));
    EXPECT_DOUBLE_EQ(depth, 2.2);
    ASSERT_TRUE(c.ReadDailyRain(1, depth, true));
    EXPECT_DOUBLE_EQ(depth, 2.0);
    // 365 is the difference Bis - Von, 36891 - 36526, and not the 366 days of the leap year 2000.
    EXPECT_EQ(c.GetDayCount(), 365);
}

// Bis starts equal to Von on purpose, so the right length can only come from the keys of the 730
// values and not from the header.
TEST_F(RainTabControlTest, StatisticsAreRecomputedAndStored)
{
    TRainTabControl c;
    c.FileName = m_dir.filePath("stat.rns");
    c.Von = Serial(2001, 1, 1);
    c.Bis = Serial(2001, 1, 1);
    const QStringList list;
    ASSERT_TRUE(c.CreateRainFile(&list));
    QStringList data;
    // Depths alternate between 1 and 3, so the sum is 365 * 1 + 365 * 3 = 1460 and the yearly mean
    // 1460 / 730 * 365 = 730.
    for (int d = 0; d < 730; ++d)
        data << QStringLiteral("ND%1=%2").arg(qlonglong(c.Von) + d, 5, 10, QChar('0')).arg(d % 2 ? "3" : "1");
    ASSERT_TRUE(c.WriteSection("DATA", data));
    int days = 0;
    double sum = 0;
    ASSERT_TRUE(c.GetStatistics(days, sum));
    EXPECT_EQ(days, 730);
    EXPECT_DOUBLE_EQ(sum, 1460);
    EXPECT_DOUBLE_EQ(c.Avg, 730);
    EXPECT_EQ(c.Bis, c.Von + 729);
    EXPECT_TRUE(c.StatisticsValid);
    // stored in INFO
    TRainTabControl other;
    // A fresh control knows nothing but the file, so these figures prove that GetStatistics wrote
    // them to the header.
    other.FileName = c.FileName;
    ASSERT_TRUE(other.ReadRainInfo());
    EXPECT_TRUE(other.StatisticsValid);
    EXPECT_DOUBLE_EQ(other.Sum, 1460);
    EXPECT_EQ(other.Dys, 730);
    EXPECT_EQ(other.Bis, c.Von + 729);
    // a day without value (-1) adds nothing to the sum
    data[0] = QStringLiteral("ND%1=-1").arg(qlonglong(c.Von), 5, 10, QChar('0'));
    // The -1 replaces a depth of 1, so the sum falls from 1460 to 1459, not to 1458, while the day
    // still counts among the 730. The new figures appear without the test resetting
    // StatisticsValid.
    ASSERT_TRUE(c.WriteSection("DATA", data));
    ASSERT_TRUE(c.GetStatistics(days, sum));
    EXPECT_DOUBLE_EQ(sum, 1459);
    EXPECT_EQ(days, 730);
    QStringList values, dates;
    // The lower-case name is deliberate: sections are found whatever their case.
    ASSERT_TRUE(c.GetSectionValues("data", values, nullptr, &dates));
    EXPECT_EQ(values.size(), 730);
    EXPECT_EQ(dates.size(), 730);
    // Dates are returned as text in the short format of the default locale, so the expected text
    // is built the same way and not written out.
    EXPECT_EQ(dates.first(), QLocale().toString(QDate(2001, 1, 1), QLocale::ShortFormat));
}

// Returns the bytes undecoded, so that even a changed line ending shows up in a comparison. An
// unreadable file gives an empty array, the same as an empty one.
QByteArray FileBytes(const QString &File)
{
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The two small files with 05.03.2010 missing among the days 01.03. to 10.03.2010: keys that are
// date serials (the header ends on the last day, 10.03.), and running day numbers 1..10 without
// 5 (the header ends Dys - 1 days after Von, 09.03.). Their headers hold the right statistics:
// 9 days, 15 mm, 15 / 9 * 365 = 608,33 mm a year (the mean with two decimals).
struct TLueckenDatei
{
    const char *Fixture;
    QDate Bis;
};
const TLueckenDatei kLueckenDateien[] = {{"fehlender_tag.rns", QDate(2010, 3, 10)},
                                         {"fehlender_tag_laufnummern.rns", QDate(2010, 3, 9)}};

// Reading the daily values (as the statistics command, the annual rain, the storage simulation
// and the course chart do) leaves a file alone whose header already holds their statistics.
TEST_F(RainTabControlTest, ReadingLeavesARightHeaderAlone)
{
    // Each entry reads the daily values in another way; every one of them runs on both files and
    // has to leave the bytes as they were.
    const struct
    {
        const char *Name;
        std::function<void(TRainTabControl &)> Lesen;
    } lesungen[] = {
        {"UpdateStatistics", [](TRainTabControl &c) { c.UpdateStatistics(nullptr); }},
        {"GetStatistics",
         [](TRainTabControl &c) {
             // Makes GetStatistics compute from the days again instead of returning the header's
             // figures. As the result agrees with the header, there is still nothing to write.
             c.StatisticsValid = false;
             int days = 0;
             double sum = 0;
             EXPECT_TRUE(c.GetStatistics(days, sum));
         }},
        {"GetSectionValues",
         [](TRainTabControl &c) {
             QStringList values, dates;
             EXPECT_TRUE(c.GetSectionValues("DATA", values, nullptr, &dates));
             EXPECT_EQ(values.size(), 9);
         }},
    };
    for (const TLueckenDatei &d : kLueckenDateien) {
        for (const auto &l : lesungen) {
            SCOPED_TRACE(std::string(d.Fixture) + " " + l.Name);
            // Copy replaces the file of the previous round, so each reading starts from the
            // untouched fixture.
            const QString file = Copy(d.Fixture, QStringLiteral("lesen.rns"));
            const QByteArray vorher = FileBytes(file);
            TRainTabControl c;
            c.SetFileName(file);
            ASSERT_TRUE(c.ReadRainInfo());
            l.Lesen(c);
            EXPECT_EQ(FileBytes(file), vorher);
            EXPECT_EQ(RainFormat::SerialToDate(c.Bis), d.Bis);
            EXPECT_EQ(c.Dys, 9);
            EXPECT_DOUBLE_EQ(c.Sum, 15);
            // In memory the mean is the full 608.3333..., computed from sum and days; the header's
            // 608,33 would miss the tolerance of 1e-9. Comparing it with the header therefore has
            // to allow for the two decimals.
            EXPECT_NEAR(c.Avg, 15.0 / 9 * 365, 1e-9);
        }
    }
    // Checked once after the loops: none of the six combinations may report a message.
    EXPECT_EQ(m_meldungen.Count(), 0);

    // Under a name its content does not fit (daily values alone are ".rns"), the file still gets
    // the name of its content, with every byte kept.
    const QString falsch = Copy("fehlender_tag.rns", QStringLiteral("falsch.rna"));
    const QByteArray vorher = FileBytes(falsch);
    TRainTabControl c;
    c.SetFileName(falsch);
    ASSERT_TRUE(c.ReadRainInfo());
    c.UpdateStatistics(nullptr);
    // The name is checked after both calls, so the test does not say which of them renames. What
    // counts is that the old name is gone and the content moved over unchanged.
    EXPECT_EQ(c.FileName, m_dir.filePath("falsch.rns"));
    EXPECT_FALSE(QFile::exists(falsch));
    EXPECT_EQ(FileBytes(m_dir.filePath("falsch.rns")), vorher);
}

// A header that does not hold the statistics of its days gets them, and its last day is the
// date of the last day in the file (for keys that are dates) rather than one day early.
TEST_F(RainTabControlTest, StaleHeaderGetsTheStatisticsAndTheLastDayOfTheFile)
{
    const struct
    {
        // Line of the right header to look for; Statt is the outdated text put in its place, so
        // each case spoils exactly one entry.
        const char *Zeile;
        const char *Statt;
    } faelle[] = {
        {"INFO~Sum=15", "INFO~Sum=14"},
        {"INFO~Avg=608,33", "INFO~Avg=608,4"},
        {"INFO~Dys=9", "INFO~Dys=10"},
        {"INFO~Bis=10032010", "INFO~Bis=09032010"}, // the day early of an earlier version
        {"INFO~Bis=09032010", "INFO~Bis=10032010"},
    };
    for (const TLueckenDatei &d : kLueckenDateien) {
        for (const auto &f : faelle) {
            SCOPED_TRACE(std::string(d.Fixture) + " " + f.Statt);
            const QString file = Copy(d.Fixture, QStringLiteral("veraltet.rns"));
            QByteArray bytes = FileBytes(file);
            // Sum, Avg and Dys are the same in both headers, but each of the two Bis lines occurs
            // in one file only, so each file runs four of the five cases. A changed fixture would
            // be skipped here without notice, so the texts above must stay in step with the files.
            if (!bytes.contains(f.Zeile))
                continue; // the other file's last day
            bytes.replace(f.Zeile, f.Statt);
            {
                // The inner block ends the life of the QFile, which flushes and closes it before
                // the control opens the same file.
                QFile out(file);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                out.write(bytes);
            }
            TRainTabControl c;
            c.SetFileName(file);
            ASSERT_TRUE(c.ReadRainInfo());
            // Without this the header's outdated figures could count as valid and GetStatistics
            // would have no reason to look at the days.
            c.StatisticsValid = false;
            int days = 0;
            double sum = 0;
            ASSERT_TRUE(c.GetStatistics(days, sum));
            const QStringList lines = FileLines(file);
            // All entries are checked in every case, so repairing the spoilt one must not disturb
            // the others.
            EXPECT_TRUE(lines.contains("INFO~Sum=15"));
            EXPECT_TRUE(lines.contains("INFO~Dys=9"));
            EXPECT_TRUE(lines.contains("INFO~Bis=" + d.Bis.toString("ddMMyyyy"))) << lines.join('|').toStdString();
            EXPECT_TRUE(lines.contains("INFO~Avg=" + RainFormat::FormatGeneral(15.0 / 9 * 365)));
            // Rewriting the header must keep the daily values: still 9 lines, with the missing day
            // not filled in.
            EXPECT_EQ(lines.filter("DATA~").size(), 9);
            // Read again, the header now holds them: nothing is written.
            const QByteArray geschrieben = FileBytes(file);
            TRainTabControl wieder;
            wieder.SetFileName(file);
            ASSERT_TRUE(wieder.ReadRainInfo());
            wieder.UpdateStatistics(nullptr);
            EXPECT_EQ(FileBytes(file), geschrieben);
        }
    }
}

// Each daily value is given with the date of its own key: a missing day moves no later value.
TEST_F(RainTabControlTest, DatesOfTheDailyValuesFollowTheirKeys)
{
    for (const TLueckenDatei &d : kLueckenDateien) {
        SCOPED_TRACE(d.Fixture);
        const QString file = Copy(d.Fixture, QStringLiteral("daten.rns"));
        TRainTabControl c;
        c.SetFileName(file);
        ASSERT_TRUE(c.ReadRainInfo());
        QStringList values, dates;
        ASSERT_TRUE(c.GetSectionValues("DATA", values, nullptr, &dates));
        ASSERT_EQ(values.size(), 9);
        ASSERT_EQ(dates.size(), 9);
        // Index 3 is 04.03. but index 4 is already 06.03., because 05.03. has no value. Counting
        // dates on from Von by position would give 05.03. there and shift all later values by a
        // day.
        const struct
        {
            int Index;
            QDate Datum;
            const char *Wert;
        } faelle[] = {{0, QDate(2010, 3, 1), "1,5"}, {3, QDate(2010, 3, 4), "3,5"}, {4, QDate(2010, 3, 6), "0"},
                      {5, QDate(2010, 3, 7), "4"},   {8, QDate(2010, 3, 10), "2,5"}};
        for (const auto &f : faelle) {
            SCOPED_TRACE(f.Index);
            EXPECT_EQ(values.at(f.Index), QString::fromLatin1(f.Wert));
            EXPECT_EQ(dates.at(f.Index), QLocale().toString(f.Datum, QLocale::ShortFormat));
        }
    }
}

// The fields of a step are n or T, then intensity or depth, then the duration D in minutes. HR
// marks the second field as a depth, WZ the first as a return period. A zero that would have to be
// divided by gives 0 instead of an error.
TEST_F(RainTabControlTest, StepValuesOfEveryKind)
{
    TRainTabControl c;
    struct Case
    {
        const char *Step;
        // Selects the quantity: 1 is the frequency n, 2 the intensity, 3 the duration, 4 the depth
        // and 6 the return period. 1 and 6 are reciprocal: n = 0,2 gives 5, and T = 5 gives 0.2.
        // For 100|10 without HR the depth is 100 * 10 * 60 / 10000 = 6.
        int Kind;
        double Value;
        // The call changes its argument: a valid step is cut off and only the name before the
        // equals sign remains, empty if there is none. A step with a missing or empty field stays
        // whole.
        const char *TextAfter;
    } cases[] = {
        // depth in mm ("HR") for 15 min: r = 120 / 15 * 166.67
        {"0,2|120|15|HR", 2, 1333.36, ""},
        {"0,2|120|15|HR", 4, 120, ""},
        {"0,2|120|15|HR", 1, 0.2, ""},
        {"0,2|120|15|HR", 6, 5, ""},
        {"0,2|120|15|HR", 3, 15, ""},
        // intensity; h = r * D * 60 / 10^4
        {"0,5|100|10|", 2, 100, ""},
        {"0,5|100|10|", 4, 6, ""},
        // return period ("WZ")
        {"5|80|60||WZ", 1, 0.2, ""},
        {"5|80|60||WZ", 6, 5, ""},
        {"0|80|60||WZ", 1, 0, ""},
        {"0|80|60||", 6, 0, ""},
        // D = 0 with a depth gives no intensity
        {"1|12|0|HR", 2, 0, ""},
        {"Starkregen=1|12|0|HR", 0, 0, "Starkregen"},
        {"1|12|15|HR", 5, 0, ""},
        // invalid steps keep their text
        {"1|12", 2, 0, "1|12"},
        {"1||15", 3, 0, "1||15"},
    };
    for (const Case &k : cases) {
        // A new string for each case, since the call consumes the step.
        QString step = QString::fromUtf8(k.Step);
        EXPECT_NEAR(c.GetDauerstufenWert(step, k.Kind), k.Value, 1e-9) << k.Step << " " << k.Kind;
        EXPECT_EQ(step, QString::fromUtf8(k.TextAfter)) << k.Step << " " << k.Kind;
    }
}

TEST_F(RainTabControlTest, ExtensionByContent)
{
    // Writes the lines with CRLF and replaces a file of the same name. The file is closed when the
    // lambda returns, so the control can open it right away.
    auto make = [&](const QString &Name, const QStringList &Lines) {
        QFile f(m_dir.filePath(Name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Lines.join("\r\n").toUtf8() + "\r\n");
        return m_dir.filePath(Name);
    };
    // The content decides the extension: daily values alone give .rns, an RTN entry alone .rnv,
    // and daily values with RTN or a series .rna. A file with nothing but a place keeps its
    // extension.
    struct Case
    {
        QString Name;
        QStringList Lines;
        QString Expected;
    } cases[] = {
        {"a.rn7", {"DATA~ND00001=1", "INFO~RTN=12,5"}, "a.rna"},
        {"b.rn7", {"INFO~RTN=12,5", "INFO~Ort=x"}, "b.rnv"},
        {"c.rn7", {"DATA~ND00001=1", "INFO~Ort=x"}, "c.rns"},
        {"d.rn7", {"DATA~ND00001=1", "Serie~RTN00000=1|2|3", "INFO~Ort=x"}, "d.rna"},
        {"e.rna", {"DATA~ND00001=1", "INFO~RTN=12,5"}, "e.rna"},
        {"f.rn7", {"INFO~Ort=x"}, "f.rn7"},
    };
    for (const Case &k : cases) {
        const QString file = make(k.Name, k.Lines);
        TRainTabControl c;
        c.FileName = file;
        ASSERT_TRUE(c.ReadRainInfo()) << k.Name.toStdString();
        EXPECT_EQ(c.GetExtensionByContent(file), m_dir.filePath(k.Expected));
        // Returns true only if this call renamed the file, so the preceding ReadRainInfo and
        // GetExtensionByContent must have left the name alone.
        const bool renamed = c.OpenRainFileCheckExt();
        EXPECT_EQ(renamed, k.Expected != k.Name) << k.Name.toStdString();
        EXPECT_EQ(c.FileName, m_dir.filePath(k.Expected));
        // the data moved with the name
        EXPECT_TRUE(QFile::exists(m_dir.filePath(k.Expected)));
        EXPECT_EQ(QFile::exists(file), k.Expected == k.Name);
        const QStringList lines = FileLines(m_dir.filePath(k.Expected));
        for (const QString &l : k.Lines)
            EXPECT_TRUE(lines.contains(l)) << l.toStdString();
    }
    // a file of the target name exists: nothing is renamed
    const QString g = make("g.rn7", {"DATA~ND00001=1"});
    make("g.rns", {"INFO~Ort=anders"});
    TRainTabControl c;
    c.FileName = g;
    ASSERT_TRUE(c.OpenRainFile());
    EXPECT_FALSE(c.RenameByContent());
    EXPECT_EQ(FileLines(m_dir.filePath("g.rns")), QStringList{"INFO~Ort=anders"});
}

TEST_F(RainTabControlTest, SearchInTheRainFolders)
{
    // Opening for writing creates no folders, so Regenspenden/Kostra has to exist before this test
    // body runs.
    const QString kostra = m_dir.filePath("Regenspenden/Kostra/Bonn.rnv");
    QFile f(kostra);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("INFO~Ort=Bonn\r\n");
    f.close();
    TRainTabControl c;
    // Neither folder nor extension is given; the control has to find both and then carry the full
    // path in FileName.
    c.FileName = "Bonn";
    ASSERT_TRUE(c.ReadRainInfo());
    EXPECT_EQ(c.FileName, kostra);
    EXPECT_EQ(c.Ort, "Bonn");
    // a name that exists nowhere keeps its name and is reported
    TRainTabControl missing;
    missing.FileName = "Nirgends.rna";
    m_meldungen.Clear();
    EXPECT_FALSE(missing.OpenRainFile());
    EXPECT_EQ(missing.FileName, "Nirgends.rna");
    // Two messages are expected in this order: the file that was looked for, with its extension
    // replaced by a wildcard, and then that no data was opened.
    ASSERT_EQ(m_meldungen.Count(), 2);
    EXPECT_EQ(m_meldungen.Records[0].Meldung, "Fehler beim Lesen der Datei Nirgends.*");
    EXPECT_EQ(m_meldungen.Records[1].Meldung, QString::fromUtf8("Es wurden keine Niederschlagsdaten "
                                                                "geöffnet."));
    double depth = 0;
    EXPECT_FALSE(missing.ReadDailyRain(1, depth, false));
}

TEST_F(RainTabControlTest, ChangesOfAnotherControlAreSeen)
{
    // daily values and a series call for ".rna": the writes below keep the name
    const QString file = Copy("laufnummern.rns", "lauf.rna");
    TRainTabControl a, b;
    a.FileName = file;
    b.FileName = file;
    ASSERT_TRUE(a.ReadRainInfo());
    ASSERT_TRUE(b.ReadRainInfo());
    double depth = 0;
    // This first read matters: the control now has had the chance to keep the 3, so the 9 further
    // down shows that it noticed the other control's write.
    ASSERT_TRUE(a.ReadDailyRain(1, depth, true));
    EXPECT_DOUBLE_EQ(depth, 3);
    // The return value is the number of steps written.
    ASSERT_EQ(b.WriteRTNList("Serie", {"1|100|15|", "0,5|80|30|"}), 2);
    ASSERT_TRUE(b.WriteSection("DATA", {"ND00001=9"}));
    QStringList names;
    ASSERT_TRUE(a.GetRTNListNames(names));
    EXPECT_EQ(names, QStringList{"Serie"});
    ASSERT_TRUE(a.ReadDailyRain(1, depth, true));
    EXPECT_DOUBLE_EQ(depth, 9);
    EXPECT_EQ(b.FileName, file);
}

TEST_F(RainTabControlTest, ChangesOnDiskAreSeenBySectionReads)
{
    const QString file = Copy("laufnummern.rns", "extern.rna");
    TRainTabControl a;
    a.FileName = file;
    ASSERT_TRUE(a.ReadRainInfo());
    QStringList names;
    // Asks once before the change, so that an empty list remembered from this call would be caught
    // below.
    ASSERT_TRUE(a.GetRTNListNames(names));
    EXPECT_TRUE(names.isEmpty());
    // another program adds a series
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("Fremd~RTN00000=1|100|15|\r\n");
    // Closing flushes the appended line; before that the control might not find it on disk.
    f.close();
    ASSERT_TRUE(a.GetRTNListNames(names));
    EXPECT_EQ(names, QStringList{"Fremd"});
}

TEST_F(RainTabControlTest, KostraTableStoredQueriedAndRewritten)
{
    TRainTabControl c;
    c.FileName = m_dir.filePath("tabellen.rnv");
    c.Von = 0;
    c.Bis = 0;
    c.RTN = 12.5;
    ASSERT_TRUE(c.CreateRainFile(nullptr));
    // The reader's loading calls return 0 for success and another number for the kind of failure,
    // so these checks compare with 0 instead of testing for true.
    ASSERT_EQ(c.Reader->LoadFromFile(QStringLiteral(OB_TEST_DATA "/kostra_text.txt")), 0);
    ASSERT_TRUE(c.Reader->SaveToRainFile("Musterstadt", c.FileName));
    const QStringList lines = FileLines(c.FileName);
    EXPECT_TRUE(lines.contains("SNTMusterstadt~VERSION=2006"));
    EXPECT_TRUE(lines.contains("SNTMusterstadt~COUNT=5"));
    EXPECT_TRUE(lines.contains("SNTMusterstadt~00=1,0~|~2,0~|~10,0~|~100,0"));

    TKOSTABReader r;
    QStringList tables;
    ASSERT_EQ(r.GetTablesFromRainFile(c.FileName, tables), 0);
    EXPECT_EQ(tables, QStringList{"Musterstadt"});
    EXPECT_TRUE(r.TablesListed);
    ASSERT_EQ(r.LoadBufferFromRainFile("Musterstadt", c.FileName), 0) << r.LastError.toStdString();
    EXPECT_EQ(r.TableKind, 2);
    // One column for each of the return periods 1, 2, 10 and 100 of row 00. All are compared with
    // the reader that wrote them, so a loss on the way to the file and back would show.
    ASSERT_EQ(r.GetReturnPeriodCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(*r.GetColumn(i), *c.Reader->GetColumn(i));
    double h = 0, n = 0;
    // Asks for a duration of 90 minutes and a return period of 10 years. The two results belong
    // together: 32.1 mm in 90 minutes is 32.1 * 10000 / (90 * 60) = 59.4 as intensity.
    ASSERT_TRUE(r.GetTableValues(90, h, n, 10));
    EXPECT_DOUBLE_EQ(h, 32.1);
    EXPECT_DOUBLE_EQ(n, 59.4);
    EXPECT_EQ(r.Ortsdaten, "Musterstadt");

    // re-writing replaces the section; a virtual table keeps only its corner values
    QStringList text;
    QString msg;
    ASSERT_EQ(r.CreateFromBuffer({9.8, 29, 15.5, 56, 29, 85, 32.5, 110, 37.5, 120, 45, 110}, text,
                                 msg),
              0);
    ASSERT_TRUE(r.SaveToRainFile("Musterstadt", c.FileName));
    const QStringList after = FileLines(c.FileName);
    // The VERSION line of the first table must be gone; if the new lines were merely added, the
    // section would describe two kinds of table at once.
    EXPECT_FALSE(after.contains("SNTMusterstadt~VERSION=2006"));
    EXPECT_TRUE(after.contains("SNTMusterstadt~VIRTUALTABLE=YES"));
    EXPECT_TRUE(after.contains("SNTMusterstadt~VIRTUALVALUE=9,8;29;15,5;56;29;85;32,5;110;37,5;120;45;110;"));
    TKOSTABReader v;
    // The lower-case name shows that tables, like sections, are found whatever their case.
    ASSERT_EQ(v.LoadBufferFromRainFile("musterstadt", c.FileName), 0);
    EXPECT_EQ(v.TableKind, 1);
    // Only twelve corner values are stored, so the table with its eight return periods has to be
    // worked out again on loading.
    EXPECT_EQ(v.GetReturnPeriodCount(), 8);
    QStringList printed;
    EXPECT_EQ(v.LoadBufferIntoList(printed, "Musterstadt", c.FileName), 0);
    EXPECT_EQ(printed.first(), QString::fromUtf8("Niederschlagshöhen und -spenden, erzeugt mit Ombrix"));
    ASSERT_TRUE(v.DeleteFromRainFile("Musterstadt", c.FileName));
    // A file without tables is not an error: the call still returns 0, and it empties the list
    // that held a name before.
    ASSERT_EQ(v.GetTablesFromRainFile(c.FileName, tables), 0);
    EXPECT_TRUE(tables.isEmpty());
}

// Damage inside a table comes back as a code from the reader, each kind with its own number; the
// file itself still opens.
TEST_F(RainTabControlTest, DamagedStoredTablesAreErrorsOfTheTable)
{
    const QString file = m_dir.filePath("kaputt.rnv");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("INFO~Ort=x\r\n"
            "SNTEcken~VIRTUALTABLE=YES\r\n"
            "SNTEcken~VIRTUALVALUE=9,8;29;15,5;;29;85;32,5;110;37,5;120;45;110;\r\n"
            "SNTLuecke~00=1,0~|~2,0\r\n"
            "SNTLuecke~01=1,0-|-15,0-|-9,8-|-108,9-|-~|~2,0-|-15,0-|--|--|-\r\n"
            "SNTLuecke~COUNT=2\r\n"
            "SNTLuecke~VERSION=2006\r\n");
    f.close();
    TKOSTABReader r;
    // The fourth corner value is empty, between 15,5 and 29, which gives 7. Skipping it would move
    // all later values one place forward.
    EXPECT_EQ(r.LoadBufferFromRainFile("Ecken", file), 7);
    // The row for 15 minutes has its values under T = 1,0 but none under T = 2,0, and the error
    // text has to name that column.
    EXPECT_EQ(r.LoadBufferFromRainFile("Luecke", file), 3);
    EXPECT_TRUE(r.LastError.contains("T = 2,0")) << r.LastError.toStdString();
    EXPECT_EQ(r.LoadBufferFromRainFile("Fehlt", file), 6);
    m_meldungen.Clear();
    // Cleared before this call, so the single message belongs to the file that does not exist; its
    // code 4 differs from the 6 for a missing table.
    EXPECT_EQ(r.LoadBufferFromRainFile("Ecken", m_dir.filePath("gibtsnicht.rnv")), 4);
    EXPECT_EQ(m_meldungen.Count(), 1);
}

TEST_F(RainTabControlTest, ForeignFilesBecomeRainDataFiles)
{
    const QString temp = m_dir.filePath("Regenspenden/Temp/");
    // This test creates none of the three files, so the extension alone decides, in upper or lower
    // case, and the name is passed through unchanged.
    for (const char *name : {"x.rna", "y.RN5", "z.rn7"}) {
        TNiederschlagsdatenDatei d(m_dir.filePath(name), temp);
        EXPECT_EQ(d.Status, 0);
        EXPECT_EQ(d.FileName, m_dir.filePath(name));
    }
    const QString txt = Copy("kostra_text.txt", "tabelle.txt");
    TNiederschlagsdatenDatei d(txt, temp);
    // A foreign table is converted into a new .rnv file in the Temp folder and FileName points
    // there, while the source keeps its place.
    ASSERT_EQ(d.Status, 0);
    EXPECT_TRUE(d.FileName.startsWith(temp));
    EXPECT_TRUE(d.FileName.endsWith(".rnv"));
    const QStringList lines = FileLines(d.FileName);
    EXPECT_TRUE(lines.contains("INFO~Ort=Musterstadt"));
    EXPECT_TRUE(lines.contains("SNTMusterstadt~VERSION=2006"));

    QFile bad(m_dir.filePath("unsinn.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("Nur Text\r\nohne Tabelle\r\n");
    bad.close();
    // Counted after the successful conversion above, whose file stays there. A refused file must
    // leave nothing behind, so the number may not grow.
    const int before = int(QDir(temp).entryList(QDir::Files).size());
    TNiederschlagsdatenDatei u(bad.fileName(), temp);
    EXPECT_EQ(u.Status, 1);
    EXPECT_EQ(int(QDir(temp).entryList(QDir::Files).size()), before);
}

} // namespace

TEST_F(RainTabControlTest, NewFilesAreWindows1252WithBothHeaderLines)
{
    struct Case
    {
        QString ort;
        // Byte for byte, one byte for each umlaut. An empty place still needs its line, which the
        // second case checks.
        QByteArray ortLine; // as the bytes of the file hold it
    };
    // The literal is split after \xFC because a hex escape takes in all hex digits that follow,
    // and the d of Süd is one.
    const Case cases[] = {
        {QStringLiteral("Köln-Süd"), QByteArray("INFO~Ort=K\xF6ln-S\xFC" "d\r\n")},
        {QString(), QByteArray("INFO~Ort=\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ortLine.constData());
        const QString file = m_dir.filePath(QStringLiteral("tabelle.rnv"));
        // Without this the second case would write into the file of the first, and no new header
        // would be created.
        QFile::remove(file);
        TKOSTABReader r;
        ASSERT_EQ(r.LoadFromFile(QStringLiteral(OB_TEST_DATA "/kostra_text.txt")), 0);
        r.Ortsdaten = c.ort;
        r.Titel = QStringLiteral("Tabelle für Süd");
        ASSERT_TRUE(r.SaveToRainFile(QStringLiteral("Tab"), file));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith(QByteArray("INFO~Bezeichnung=Tabelle f\xFCr S\xFC" "d\r\n") + c.ortLine))
            << bytes.left(80).toStdString();
        // In UTF-8 both ö and ü start with the byte C3, which these Windows-1252 texts do not
        // contain, so one such byte would reveal the wrong encoding.
        EXPECT_FALSE(bytes.contains('\xC3')) << "UTF-8 bytes in the file";

        // Reading back shows that the single-byte umlauts are decoded to the same text, and that
        // the empty place stays empty.
        TRainTabControl control;
        control.FileName = file;
        ASSERT_TRUE(control.ReadRainInfo());
        EXPECT_EQ(control.Ort, c.ort);
        EXPECT_EQ(control.Bezeichnung, QStringLiteral("Tabelle für Süd"));
    }

    // A file the control creates is written in the same code page.
    TRainTabControl c;
    c.FileName = m_dir.filePath(QStringLiteral("tage.rns"));
    c.Ort = QStringLiteral("Köln-Süd");
    c.Von = Serial(2000, 1, 1);
    c.Bis = Serial(2000, 1, 2);
    ASSERT_TRUE(c.CreateRainFile(nullptr));
    QFile f(c.FileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The section is spelled Info here, unlike the INFO written by the table reader. The byte
    // comparison is case-sensitive, so the two spellings cannot be swapped in these tests.
    EXPECT_TRUE(f.readAll().contains(QByteArray("Info~Ort=K\xF6ln-S\xFC" "d\r\n")));
}
