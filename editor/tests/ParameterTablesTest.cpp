#include "uParameterTables.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class TGermanLocale
{
public:
    TGermanLocale() : m_saved(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~TGermanLocale() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};
} // namespace

TEST(ParameterTables, LinesSplitIntoTheTablesColumnsLastCellKeepsTheRest)
{
    struct TCase
    {
        const char *Line;
        int Cols;
        QStringList Cells;
    };
    const TCase cases[] = {
        {"Spüle@12,5@0,15@X", 4, {"Spüle", "12,5", "0,15", "X"}},
        {"Spüle@12,5@0,15@X@extra", 4, {"Spüle", "12,5", "0,15", "X@extra"}},
        {"Spüle@12,5", 4, {"Spüle", "12,5", "", ""}},
        {"", 2, {"", ""}},
        {"Ort@120@", 2, {"Ort", "120@"}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(SplitParameterLine(QString::fromUtf8(c.Line), c.Cols), c.Cells) << c.Line;
}

TEST(ParameterTables, NumberCellsKeepThousandsSeparatorsAsThousands)
{
    TGermanLocale german;
    struct TCase
    {
        const char *In;
        const char *Out;
    };
    const TCase cases[] = {
        {"1.000", "1000"},        // a thousands separator stays one
        {"1.000.000", "1000000"},
        {"1.000,5", "1000,5"},
        {"12,5", "12,5"},
        {"0,150", "0,150"},       // the locale's decimal comma is never a thousands separator
        {"12.5", "12,5"},         // a point that groups no thousands was meant as decimal point
        {"0.125", "0,125"},       // no thousands behind a leading 0: a decimal, not 125
        {"-0.125", "-0,125"},
        {"1,000.5", "1000,5"},    // both kinds: the last one is the decimal separator
        {"1.000.000,25", "1000000,25"},
        {"12.34", "12,34"},
        {"1.5E-3", "1,5E-3"},
        {" 24 l", "24"},
        {"1E-4", "1E-4"},
        {"", ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(CleanTableNumber(QString::fromLatin1(c.In)), QString::fromLatin1(c.Out)) << c.In;
}

TEST(ParameterTables, NumberCellsOnAnEnglishSystemReadTheCommaAsGroupingOnlyBeforeThreeDigits)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct TCase
    {
        const char *In;
        const char *Out;
    };
    const TCase cases[] = {
        {"0,125", "0.125"}, // a decimal comma, not 125
        {"1,000", "1000"},
        {"0.125", "0.125"},
        {"12,5", "12.5"},
        {"1.000,5", "1000.5"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(CleanTableNumber(QString::fromLatin1(c.In)), QString::fromLatin1(c.Out)) << c.In;
    QLocale::setDefault(saved);
}

TEST(ParameterTables, FileRoundTripKeepsAGermanLineAndCleansCells)
{
    TGermanLocale german;
    QTemporaryDir dir;
    const QString file = dir.filePath("OB5QH.DAT");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Sp\xc3\xbc""le@12,5@0,15@X\r\nGartenventil@1.000@1@ja\r\nWaschtisch@0,07@1@  \r\n");
    }
    const TParameterTableInfo *info = ParameterTable(QStringLiteral("ob5qh.dat"));
    ASSERT_NE(info, nullptr);
    const std::optional<QList<QStringList>> rows = ReadParameterTable(file, int(info->Titles.size()));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3);
    ASSERT_TRUE(WriteParameterTable(file, *rows, *info));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("Spüle@12,5@0,15@X\r\nGartenventil@1000@1@X\r\nWaschtisch@0,07@1@\r\n"));
    // Missing and empty files read as nothing.
    EXPECT_FALSE(ReadParameterTable(dir.filePath("fehlt.DAT"), 2));
    QFile empty(dir.filePath("leer.DAT"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(ReadParameterTable(empty.fileName(), 2));
}

TEST(ParameterTables, IrrigationPeriodDefaultsAndSwappedPeriod)
{
    TGermanLocale german;
    const int year = QDate::currentDate().year();
    TIrrigationPeriod p = TakeIrrigationPeriod(QStringLiteral("01.09"), QStringLiteral("31.08"));
    EXPECT_TRUE(p.Swapped);
    EXPECT_EQ(p.Von, QDate(1998, 5, 1));
    EXPECT_EQ(p.Bis, QDate(1998, 8, 31));
    p = TakeIrrigationPeriod(QStringLiteral("15.04"), QStringLiteral("30.09"));
    EXPECT_FALSE(p.Swapped);
    EXPECT_EQ(p.Von, QDate(year, 4, 15));
    EXPECT_EQ(p.Bis, QDate(year, 9, 30));
    p = TakeIrrigationPeriod(QStringLiteral("."), QStringLiteral("  "));
    EXPECT_FALSE(p.Swapped);
    EXPECT_EQ(p.Von, QDate(1998, 5, 1));
    EXPECT_EQ(p.Bis, QDate(1998, 8, 31));
    EXPECT_TRUE(SwappedPeriodText().startsWith(QStringLiteral("\"Von\"-Angabe")));
}

TEST(ParameterTables, FactorTexts)
{
    TGermanLocale german;
    EXPECT_DOUBLE_EQ(TakeFactor(QStringLiteral("1,2")), 1.2);
    EXPECT_DOUBLE_EQ(TakeFactor(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(TakeFactor(QStringLiteral("1,15")), 1.15);
}

TEST(ParameterTables, ValueTablesSkipTheHeaderAndAreCreatedWithIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("strickler.dat");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Bezeichnung=kSt\r\nRasen = 25\r\nPflaster=50=x\r\n");
    }
    TValueTable t = ReadValueTable(file, true, false);
    EXPECT_EQ(t.Status, TValueTable::Read);
    EXPECT_EQ(t.Items, (QStringList{QStringLiteral("Rasen"), QStringLiteral("Pflaster")}));
    EXPECT_EQ(t.Values, (QStringList{QStringLiteral("25"), QStringLiteral("50=x")}));
    t = ReadValueTable(file, true, true);
    EXPECT_EQ(t.Items.value(0), QString());
    EXPECT_EQ(t.Items.size(), 3);

    const QString missing = dir.filePath("gwtabelle.dat");
    EXPECT_EQ(ReadValueTable(missing, true, true).Status, TValueTable::Missing);
    CreateValueTable(missing);
    QFile f(missing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), ValueTableHeader());
    // The next start reads it as an empty table.
    t = ReadValueTable(missing, true, true);
    EXPECT_EQ(t.Status, TValueTable::Read);
    EXPECT_EQ(t.Items, QStringList{QString()});
}
