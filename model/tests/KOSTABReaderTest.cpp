#include "uKOSTABReader.h"

#include "RainTestSupport.h"
#include "uEventClasses.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tables are written with the user's decimal separator; these tests use the German one.
class KOSTABReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    static QStringList Fixture(const char *Name)
    {
        QFile f(QStringLiteral(OB_TEST_DATA "/") + QString::fromLatin1(Name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }

    static TCornerValues Example()
    {
        return {9.8, 29, 15.5, 56, 29, 85, 32.5, 110, 37.5, 120, 45, 110};
    }

    QLocale m_locale;
};

TEST_F(KOSTABReaderTest, ParsesTextTable)
{
    TKOSTABReader r;
    r.Buffer = Fixture("kostra_text.txt");
    ASSERT_EQ(r.ParseBuffer(), 0) << r.LastError.toStdString();
    ASSERT_EQ(r.GetReturnPeriodCount(), 4);
    EXPECT_EQ(r.GetColumnName(0), "1,0");
    EXPECT_EQ(r.GetColumnName(3), "100,0");
    ASSERT_EQ(r.GetColumn(0)->size(), 4);
    EXPECT_EQ(r.GetColumn(0)->at(0), "1,0-|-5,0-|-5,6-|-186,7-|-");
    // "." is read as the decimal separator too; rows are rewritten with one decimal
    EXPECT_EQ(r.GetColumn(0)->at(1), "1,0-|-15,0-|-9,8-|-108,9-|-");
    // 90 min and 2 h
    EXPECT_EQ(r.GetColumn(3)->at(2), "100,0-|-90,0-|-45,0-|-83,3-|-");
    EXPECT_EQ(r.GetColumn(3)->at(3), "100,0-|-120,0-|-48,2-|-66,9-|-");
    EXPECT_EQ(r.Titel, QString::fromUtf8(
                           "Niederschlagshöhen und -spenden nach KOSTRA-DWD 2010R für Musterstadt"));
    EXPECT_EQ(r.Ortsdaten, "Musterstadt");
}

TEST_F(KOSTABReaderTest, ParseResultCodes)
{
    struct Case
    {
        const char *Text;
        int Result;
    } cases[] = {
        // no "T " header line
        {"Titel\n    D    I  hN rN\n 5,0 min I   5,6 186,7", 1},
        // a header without any duration row
        {"Titel\n    T    I   1   2\n", 3},
        // a missing value is an error of the table, never 0
        {"Titel\n    T    I   1   2\n 5,0 min I   5,6 186,7   7,1\n", 3},
        // an unreadable value likewise
        {"Titel\n    T    I   1   2\n 5,0 min I   5,6 186,7   x,y 236,7\n", 3},
        {"Titel\n    T    I   1   2\n 5,0 min I   5,6 186,7   7,1 236,7\n", 0},
    };
    for (const Case &c : cases) {
        TKOSTABReader r;
        r.Buffer = QString::fromUtf8(c.Text).split(QLatin1Char('\n'));
        EXPECT_EQ(r.ParseBuffer(), c.Result) << c.Text;
        if (c.Result != 0) {
            EXPECT_TRUE(r.Titel.isEmpty()) << c.Text;
            EXPECT_FALSE(r.LastError.isEmpty()) << c.Text;
        } else {
            EXPECT_EQ(r.Titel, "Titel");
        }
    }
    TKOSTABReader r;
    r.Buffer = QStringLiteral("Titel\n    T    I   1   2\n 5,0 min I   5,6 186,7   7,1\n")
                   .split(QLatin1Char('\n'));
    r.ParseBuffer();
    EXPECT_TRUE(r.LastError.startsWith("Fehler in Zeile 3: [5,0 min I   5,6 186,7   7,1]"))
        << r.LastError.toStdString();
    EXPECT_EQ(GetKOSTABResultText(12), "Sonstiger Fehler 12");
    EXPECT_EQ(GetKOSTABResultText(0), "");
}

TEST_F(KOSTABReaderTest, ValueQueryWithCache)
{
    TKOSTABReader r;
    r.Buffer = Fixture("kostra_text.txt");
    ASSERT_EQ(r.ParseBuffer(), 0);
    double h = 0, n = 0;
    ASSERT_TRUE(r.GetTableValues(15, h, n, 2));
    EXPECT_DOUBLE_EQ(h, 12.5);
    EXPECT_DOUBLE_EQ(n, 138.9);
    // the second answer comes from the cache, not from the rows
    r.GetColumn(1)->clear();
    h = n = 0;
    ASSERT_TRUE(r.GetTableValues(15, h, n, 2));
    EXPECT_DOUBLE_EQ(h, 12.5);
    // 25 min is not in the table and the table lacks the corner durations to compute it
    EXPECT_FALSE(r.GetTableValues(25, h, n, 2));
    EXPECT_FALSE(r.GetTableValues(0, h, n, 2));
    EXPECT_FALSE(r.GetTableValues(15, h, n, 0));
    bool ok = false;
    EXPECT_DOUBLE_EQ(r.GetRN(100, 120, &ok), 66.9);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(r.GetHN(100, 25, &ok), 0);
    EXPECT_FALSE(ok);
}

TEST_F(KOSTABReaderTest, UnreadableStoredValueIsNeverZero)
{
    TKOSTABReader r;
    // as a version-2006 table keeps its stored texts
    r.ParseVersion2006(QStringLiteral("1,0~|~2,0\r\n1,0-|-15,0-|--|--|-~|~2,0-|-15,0-|-12,5-|-"
                                      "138,9-|-\r\n"));
    double h = -1, n = -1;
    EXPECT_FALSE(r.GetTableValues(15, h, n, 1));
    EXPECT_EQ(h, -1);
    EXPECT_TRUE(r.GetTableValues(15, h, n, 2));
    QStringList steps;
    EXPECT_FALSE(r.GetDauerstufenList(0, steps, true));
    EXPECT_TRUE(r.LastError.contains("T = 1,0")) << r.LastError.toStdString();
    QString fehler;
    EXPECT_FALSE(r.CheckValues(fehler));
    EXPECT_TRUE(r.GetDauerstufenList(1, steps, true));
    EXPECT_EQ(steps, QStringList{"2,0|138,9|15,0||WZ"});
}

TEST_F(KOSTABReaderTest, Version2006RoundTripAndOutputs)
{
    TKOSTABReader r;
    r.Buffer = Fixture("kostra_text.txt");
    ASSERT_EQ(r.ParseBuffer(), 0);
    const QString v2006 = r.GetVersion2006Text();
    EXPECT_TRUE(v2006.startsWith("1,0~|~2,0~|~10,0~|~100,0\r\n"));
    TKOSTABReader back;
    back.ParseVersion2006(v2006);
    ASSERT_EQ(back.GetReturnPeriodCount(), 4);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(*back.GetColumn(c), *r.GetColumn(c));

    TKostraGrid grid;
    ASSERT_TRUE(r.LoadBufferIntoGrid(grid));
    EXPECT_EQ(grid.ColCount, 9);
    EXPECT_EQ(grid.RowCount, 6);
    EXPECT_EQ(grid.Cell(0, 0), "      / T");
    EXPECT_EQ(grid.Cell(3, 0), "2,0");
    EXPECT_EQ(grid.Cell(4, 1), "rN");
    EXPECT_EQ(grid.Cell(0, 4), "90,0 min");
    EXPECT_EQ(grid.Cell(0, 5), "2 h");
    EXPECT_EQ(grid.Cell(1, 2), "5,6");

    QStringList text;
    ASSERT_TRUE(r.TableToText(text));
    EXPECT_EQ(text[0], QString(106, '='));
    EXPECT_EQ(text[4], "    T    |     1,0         2,0        10,0        100,0   ");
    // D centred in 9, then hN and rN with two decimals right-aligned in 6
    EXPECT_EQ(text[9], "    5    |  5,60186,70  7,10236,70 10,60353,30 15,10503,30");

    QStringList steps;
    ASSERT_TRUE(r.GetDauerstufenList(1, steps, true));
    EXPECT_EQ(steps.first(), "2,0|236,7|5,0||WZ");
    QStringList cols;
    ASSERT_TRUE(r.GetColumnList(0, 1, cols));
    EXPECT_EQ(cols, (QStringList{"5,0", "15,0", "90,0", "120,0"}));
}

TEST_F(KOSTABReaderTest, TableFromCornerValues)
{
    TKOSTABReader r;
    QStringList list;
    QString msg = "alt";
    ASSERT_EQ(r.CreateFromBuffer(Example(), list, msg), 0) << r.LastError.toStdString();
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_EQ(r.TableKind, 1);
    EXPECT_EQ(r.Titel, QString::fromUtf8("Niederschlagshöhen und -spenden, erzeugt mit Ombrix"));
    EXPECT_TRUE(r.Ortsdaten.isEmpty());
    ASSERT_EQ(r.GetReturnPeriodCount(), 8);
    EXPECT_EQ(r.GetColumnName(0), "0,5");
    EXPECT_EQ(r.GetColumnName(7), "100,0");
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(r.GetColumn(c)->size(), 18);
    // the corner values come back; rN(15 min, 1 a) = 166.6 / 15 * 9.8 = 108.845
    EXPECT_EQ(r.GetColumn(1)->at(2), "1,0-|-15,0-|-9,8-|-108,8-|-");
    EXPECT_EQ(r.GetColumn(7)->at(2), "100,0-|-15,0-|-29,0-|-322,1-|-");
    EXPECT_EQ(r.GetColumn(1)->at(6), "1,0-|-60,0-|-15,5-|-43,0-|-");
    EXPECT_EQ(r.GetColumn(1)->at(15), "1,0-|-1440,0-|-32,5-|-3,8-|-");
    // 5 min by hand: bu = ln(15.5/9.8)/ln 4 = 0.330709, u(5) = 9.8 * (1/3)^bu = 6.8148,
    // w1 = 19.2/ln 100, w2 = 40.5/ln 100, bw = 0.538409, w(5) = 2.30765,
    // hN(5; 100) = 6.8148 + 2.30765 * ln 100 = 17.442, rN = 166.6/5 * hN = 581.2
    EXPECT_EQ(r.GetColumn(1)->at(0), "1,0-|-5,0-|-6,8-|-227,1-|-");
    EXPECT_EQ(r.GetColumn(7)->at(0), "100,0-|-5,0-|-17,4-|-581,2-|-");
    // 18 h lies halfway between 12 h and 24 h
    for (int c = 0; c < 8; ++c) {
        double h12 = 0, h18 = 0, h24 = 0, n = 0;
        const double T = r.GetColumnName(c).replace(',', '.').toDouble();
        ASSERT_TRUE(r.GetTableValues(720, h12, n, T));
        ASSERT_TRUE(r.GetTableValues(1080, h18, n, T));
        ASSERT_TRUE(r.GetTableValues(1440, h24, n, T));
        EXPECT_NEAR(h18, (h12 + h24) / 2, 0.051) << T;
    }
    // the corner values are listed at the end of the text
    EXPECT_TRUE(list.contains("Dauerstufe D = 15min |   9,80 |  29,00"));
}

TEST_F(KOSTABReaderTest, CornerValueFailures)
{
    TKOSTABReader r;
    QStringList list;
    QString msg;
    ASSERT_EQ(r.CreateFromBuffer(Example(), list, msg), 0);
    // 100-a value not above the 1-a value at 15 min: w <= 0 has no logarithm
    TCornerValues bad = Example();
    bad[1] = 9.8;
    QStringList list2;
    EXPECT_EQ(r.CreateFromBuffer(bad, list2, msg), 9);
    EXPECT_EQ(msg, "Sonstiger Fehler 9");
    EXPECT_FALSE(list2.isEmpty());
    // the former table stays
    EXPECT_EQ(r.GetReturnPeriodCount(), 8);
    EXPECT_EQ(r.CornerValues, Example());
    // a 72-h value for 100 a below 1 a is accepted and gives depths falling with T
    TCornerValues falling = Example();
    falling[11] = 40;
    ASSERT_EQ(r.CreateFromBuffer(falling, list2, msg), 0);
    double h1 = 0, h100 = 0, n = 0;
    ASSERT_TRUE(r.GetTableValues(4320, h1, n, 1));
    ASSERT_TRUE(r.GetTableValues(4320, h100, n, 100));
    EXPECT_GT(h1, h100);
}

TEST_F(KOSTABReaderTest, MissingDurationComputedFromTheTablesCorners)
{
    // a table that holds only the six corner durations at 1 a and 100 a
    QString text = "1,0~|~100,0\r\n";
    const TCornerValues e = Example();
    const int d[6] = {15, 60, 720, 1440, 2880, 4320};
    for (int i = 0; i < 6; ++i)
        text += QStringLiteral("1,0-|-%1,0-|-%2-|-1-|-~|~100,0-|-%1,0-|-%3-|-1-|-\r\n")
                    .arg(d[i])
                    .arg(QLocale().toString(e[size_t(2 * i)]))
                    .arg(QLocale().toString(e[size_t(2 * i + 1)]));
    TKOSTABReader r;
    r.ParseVersion2006(text);
    double h = 0, n = 0;
    ASSERT_TRUE(r.GetTableValues(5, h, n, 1));
    EXPECT_DOUBLE_EQ(h, 6.8);
    EXPECT_DOUBLE_EQ(n, 227.1);
    EXPECT_FALSE(r.GetTableValues(25, h, n, 1));
}

} // namespace

// Damaged version-2006 sections of a rain data file: a row count beyond the section's keys reads
// the rows that are there; a duration beyond any heavy rain is refused with its row named.
TEST_F(KOSTABReaderTest, DamagedVersion2006SectionsOfARainFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char *Fixture;
        int Result;
        int Rows;
        const char *Fehler;
    } cases[] = {
        {"snt_count_riesig.rnv", 0, 2, ""},
        {"snt_count_1e300.rnv", 0, 2, ""},
        {"snt_dauer_1e300.rnv", 3, 2, "Zeile 2"},
    };
    for (const Case &k : cases) {
        const QString file = dir.filePath(QString::fromLatin1(k.Fixture));
        ASSERT_TRUE(QFile::copy(QStringLiteral(OB_TEST_DATA "/") + QString::fromLatin1(k.Fixture), file));
        TKOSTABReader r;
        EXPECT_EQ(r.LoadBufferFromRainFile(QStringLiteral("Test"), file), k.Result) << k.Fixture;
        ASSERT_EQ(r.GetReturnPeriodCount(), 2) << k.Fixture;
        EXPECT_EQ(r.GetColumn(1)->size(), k.Rows) << k.Fixture;
        EXPECT_TRUE(r.LastError.contains(QLatin1String(k.Fehler))) << r.LastError.toStdString();
        // the grid of the damaged table shows the stored text of a duration no hour count holds
        TKostraGrid grid;
        ASSERT_TRUE(r.LoadBufferIntoGrid(grid));
        EXPECT_EQ(grid.Cell(0, 2), "15,0 min");
        if (k.Result == 3)
            EXPECT_EQ(grid.Cell(0, 3), "1e300 min");
        else
            EXPECT_EQ(grid.Cell(0, 3), "60,0 min");
    }
}
