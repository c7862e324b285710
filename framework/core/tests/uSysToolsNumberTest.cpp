/*
 * Checks the number, date and token helpers: reading and writing floats, rounding, comparing, day
 * numbers, cutting tokens and padding. Most tests run a table of inputs and expected results,
 * where the struct at the top gives the meaning of the columns. The fast float writers and the
 * rounded comparison are also run on thousands of random values against slow reference versions
 * built on Qt's number formatting. Results that depend on the default locale are checked inside a
 * LocaleScope, which sets the locale for a block and puts the old one back.
 */
#include "uSysTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

namespace {

// Sets the default locale for one test and restores the previous one.
class LocaleScope
{
public:
    // A default-constructed QLocale is a copy of the current default. It is taken in the
    // initialiser list, before the body changes the default.
    explicit LocaleScope(const QLocale &L) : m_old(QLocale()) { QLocale::setDefault(L); }
    // Runs on every way out of the block, also when a failed ASSERT returns early.
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

const QLocale German(QLocale::German, QLocale::Germany);
const QLocale CLocale = QLocale::c();

} // namespace

TEST(StrToFloatDef, TolerantUnderGermanAndCLocale)
{
    // Comma and dot both count as the decimal sign, and text after a number is ignored, as in
    // "12,5 mm". Two separators, a lone sign, blank text and a number too large for a double give
    // the default.
    struct Case
    {
        const char *text;
        double expected;
    };
    // Default -99 marks "not readable".
    const Case cases[] = {
        {"12.5", 12.5},     {"12,5", 12.5},      {"3,25", 3.25},       {"  -7,125 ", -7.125},
        {"", -99},          {"   ", -99},        {"abc", -99},         {"1.234,5", -99},
        {"1,234.5", -99},   {"1e3", 1000},       {"2,5E-3", 0.0025},   {"+4", 4},
        {"12,5 mm", 12.5},  {"1.2.3", -99},      {"-", -99},           {"0", 0},
        {"1e999", -99},     {",5", 0.5},
    };
    // The same expected values are used for both locales, since this reader must not depend on the
    // default locale.
    for (const QLocale &L : {German, CLocale}) {
        LocaleScope Scope(L);
        for (const auto &c : cases)
            EXPECT_DOUBLE_EQ(TTools::StrToFloatDef(QString::fromUtf8(c.text), -99), c.expected)
                << c.text << " locale " << L.name().toStdString();
    }
}

TEST(StrToFloatSafe, ThousandSeparatorReadAsDecimal)
{
    struct Case
    {
        const char *text;
        // Expected result with German as the default locale; the next field holds the one for the
        // C locale. -1 is the default passed in and marks text that cannot be read.
        double german;
        double c;
    };
    const Case cases[] = {
        {"12,5", 12.5, 12.5},  // German: decimal comma; C: the thousand comma becomes "."
        {"12.5", 12.5, 12.5},
        {"1.234,5", -1, -1},   // two separators
        {"", -1, -1},
        {"x", -1, -1},
    };
    for (const auto &c : cases) {
        {
            // The inner braces end this locale before the next block sets its own.
            LocaleScope Scope(German);
            EXPECT_DOUBLE_EQ(StrToFloatSafe(QString::fromUtf8(c.text), -1), c.german) << c.text;
        }
        {
            LocaleScope Scope(CLocale);
            EXPECT_DOUBLE_EQ(StrToFloatSafe(QString::fromUtf8(c.text), -1), c.c) << c.text;
        }
    }
}

TEST(CleanFloatTextDot, LastCommaIsDecimal)
{
    struct Case
    {
        const char *text;
        const char *cleaned;
        int asInt;
    };
    // Only the last comma becomes the point and earlier ones are dropped: "1,234,567" gives
    // "1234.567". Dots already present stay, so "1.234,5" ends up with two points and reads as 0.
    // The integer cuts the decimals off instead of rounding: "12,9" gives 12.
    const Case cases[] = {
        {"1,234,567", "1234.567", 1234}, {"12,9", "12.9", 12},    {"-3,7 m", "-3.7", -3},
        {"1.234,5", "1.234.5", 0},       {"", "", 0},             {"abc", "", 0},
        {"99999999999", "99999999999", 0},  // outside int: not readable
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CleanFloatTextDot(QString::fromUtf8(c.text)), QString::fromUtf8(c.cleaned)) << c.text;
        EXPECT_EQ(StrToIntSafe(QString::fromUtf8(c.text)), c.asInt) << c.text;
    }
}

TEST(FloatFormatting, FixedGeneralAndPrecision)
{
    // The writers called without a separator take the decimal comma from this locale.
    LocaleScope Scope(German);
    EXPECT_EQ(FloatToStrFixed(12.5, 2), "12,50");
    EXPECT_EQ(FloatToStrFixed(-0.001, 2), "0,00");  // no "-0,00"
    EXPECT_EQ(FloatToStrFixed(-1.005, 1), "-1,0");
    EXPECT_EQ(FloatToStrFixed(0.125, 2), "0,13");  // written numbers round exact halves up
    // 2.5 goes up to 3 here, whereas Round(2.5) gives 2; writing and rounding follow different
    // rules for halves.
    EXPECT_EQ(FloatToStrFixed(2.5, 0), "3");
    // A separator passed in replaces that of the locale, and no thousands are grouped.
    EXPECT_EQ(FloatToStrFixed(1234567.891, 2, QLatin1Char('.')), "1234567.89");

    struct GCase
    {
        double value;
        const char *text;
    };
    // The general form shows at most 15 significant digits without trailing zeros. 123456789012345
    // has exactly 15 and stays plain, 1e15 would need 16 and gets an exponent. On the small side
    // 0.00001 is the last power of ten written plainly.
    const GCase general[] = {
        {0, "0"},          {12.5, "12,5"},          {-0.1, "-0,1"},       {100, "100"},
        {1e20, "1E20"},    {1.5e-7, "1,5E-7"},      {0.00001, "0,00001"}, {123456789012345, "123456789012345"},
        {1e15, "1E15"},    {1.0 / 3, "0,333333333333333"},
    };
    for (const auto &g : general)
        EXPECT_EQ(FloatToStr(g.value), QString::fromUtf8(g.text)) << g.value;
    // Uses the point although German is still the default locale.
    EXPECT_EQ(FloatToStrDot(12.5), "12.5");

    EXPECT_EQ(FloatToStrF(3.14159, 15, 2), "3,14");
    EXPECT_EQ(FloatToStrF(1234.5678, 5, 2), "1234,60");  // 5 significant digits first
    // 123456 has six integer digits but only three are allowed, so the general form with an
    // exponent is used.
    EXPECT_EQ(FloatToStrF(123456, 3, 2), "1,23E5");       // integer part too long
    EXPECT_EQ(TTools::FormatFloatText("2.5", 15, 3), "2,500");
    // Unreadable text is formatted as zero.
    EXPECT_EQ(TTools::FormatFloatText("Unsinn", 15, 1), "0,0");
}

namespace {
// The general format written plainly from Qt's rounding to Precision significant digits: the
// reference the fast writer must match character for character.
QString QtGeneral(double Value, int Precision, QChar Sep)
{
    // -0.0 compares equal to 0.0 and so is also written without a sign.
    if (Value == 0.0)
        return QStringLiteral("0");
    // The 'e' format with Precision - 1 decimals yields exactly Precision significant digits. Qt
    // does the rounding, so a carry is already in the exponent: 9.99 with two digits gives
    // "1.0e+01".
    const QString e = QString::number(std::fabs(Value), 'e', Precision - 1);
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(at);
    digits.remove(QLatin1Char('.'));
    const int exp = e.mid(at + 1).toInt();
    // Keeps at least one digit. 12.5 with 15 digits starts as "125000000000000" and ends as "125"
    // with exponent 1.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString r = Value < 0 ? QStringLiteral("-") : QString();
    // An exponent of Precision or more means more integer digits than were rounded, and below -5
    // the plain form would start with too many zeros.
    if (exp < -5 || exp >= Precision) {
        r += digits.at(0);
        if (digits.size() > 1)
            r += Sep + digits.mid(1);
        return r + QLatin1Char('E') + QString::number(exp);
    }
    if (exp >= 0) {
        // Puts back the zeros stripped above when they belong to the integer part: 100 is the
        // digit "1" with exponent 2 and is padded to "100".
        r += digits.left(exp + 1).leftJustified(exp + 1, QLatin1Char('0'));
        if (digits.size() > exp + 1)
            r += Sep + digits.mid(exp + 1);
        return r;
    }
    // Here the exponent lies between -5 and -1. For 0.00001 it is -5, which gives four zeros after
    // the separator and then the digit 1.
    return r + QLatin1Char('0') + Sep + QString(-exp - 1, QLatin1Char('0')) + digits;
}
} // namespace

TEST(FloatFormatting, GeneralMatchesQtRoundingForRandomValues)
{
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 rng(36);
    std::vector<double> values = {0.125, 0.5, 2.5, 1.0000000000000005, 0.30000000000000004, 123456789012345.5,
                                  9.9999999999999995, 999999999999999.5, 1e-5, 9.99999e-6, 5e-324, 1.7976931348623157e308};
    // Exact ties at the 16th digit (sums of few powers of two) and plain decimals.
    for (int i = 0; i < 4000; ++i) {
        // An odd integer times a power of two is held exactly by a double, so a tie among these
        // values is a real one and not a product of decimal input.
        values.push_back(std::ldexp(double(rng() % (1ull << 20)) * 2 + 1, int(rng() % 40) - 30));
        values.push_back(double(rng() % 100000000) / std::pow(10.0, int(rng() % 9)));
        values.push_back(double(rng() % 1000000) * 0.05 + double(rng() % 7) * 0.1);
        quint64 bits = rng();
        double any;
        // Random bits reach the whole range of exponents, including very small numbers. Copying
        // the bytes avoids an invalid pointer cast, and the check below drops infinities and NaN.
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            values.push_back(any);
    }
    for (const double v : values)
        for (const double x : {v, -v})
            for (int precision : {1, 2, 3, 5, 8, 10, 12, 14, 15, 16, 17}) {
                // Fatal, so the first mismatch ends the test instead of flooding the output.
                ASSERT_EQ(FloatToStrGeneral(x, precision, QLatin1Char(',')), QtGeneral(x, precision, QLatin1Char(',')))
                    << x << " precision " << precision;
            }
}

namespace {
// FloatToStrF written with Qt alone: the value rounded to Precision significant digits (too
// long an integer part goes to the general form), then written with Digits decimals.
QString QtFloatToStrF(double x, int precision, int digits, QChar sep)
{
    const QString e = QString::number(std::fabs(x), 'e', precision - 1);
    // The exponent is read after rounding, so a carry counts: 99.9996 with five digits becomes
    // "1.0000e+02" and has three integer digits, not two.
    const int exp = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt();
    // exp + 1 is the number of integer digits.
    if (exp + 1 > precision)
        return FloatToStrGeneral(x, precision, sep);
    // The value is rounded twice, first to the significant digits and then to the decimals.
    // 1234.5678 with five digits becomes 1234.6 and is written with two decimals as "1234,60".
    const double rounded = QString::number(x, 'e', precision - 1).toDouble();
    return FloatToStrFixed(rounded, digits, sep);
}
} // namespace

TEST(FloatFormatting, FixedWithPrecisionMatchesQtForRandomValues)
{
    std::mt19937_64 rng(153);
    // Ties at the shown decimals (x.xx5), carries through nines, values that round to zero,
    // and long integer parts.
    std::vector<double> values = {0.125, 0.0005, 0.00049, 1.0005, 2.675, 9.9995, 99.9996, 0.99999999,
                                  999999.9995, 1234.5678, 0.1 + 0.2, 1e-9, 123456789.123, 4.35, 0.045};
    for (int i = 0; i < 4000; ++i) {
        values.push_back(double(rng() % 100000000) / std::pow(10.0, int(rng() % 10)));
        // Multiples of 0.0005 fall on or close to the halves at three decimals, where a wrong
        // rounding would show.
        values.push_back(double(rng() % 2000) * 0.0005);
        values.push_back(std::ldexp(double(rng() % (1ull << 30)), int(rng() % 60) - 40));
        quint64 bits = rng();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        // Keeps the random bit patterns to magnitudes between 1e-20 and 1e20.
        if (std::isfinite(any) && std::fabs(any) < 1e20 && std::fabs(any) > 1e-20)
            values.push_back(any);
    }
    for (const double v : values)
        for (const double x : {v, -v})
            for (int precision : {1, 3, 5, 8, 12, 15})
                for (int digits : {0, 1, 2, 3, 4, 6})
                    ASSERT_EQ(FloatToStrF(x, precision, digits, QLatin1Char(',')),
                              QtFloatToStrF(x, precision, digits, QLatin1Char(',')))
                        << x << " precision " << precision << " digits " << digits;
}

TEST(Compare, RoundedComparisonMatchesTheWrittenNumbers)
{
    // The order of the two numbers as written with the given decimals (a written zero has no sign).
    const auto written = [](double X, double Y, int Digits) {
        // Splits the written number into sign, integer digits and decimals, so that it can be
        // compared as text.
        const auto parts = [&](double V) {
            QString t = QString::number(V, 'f', Digits);
            const bool negative = t.startsWith(QLatin1Char('-'));
            if (negative)
                t.remove(0, 1);
            QString whole = t.section(QLatin1Char('.'), 0, 0), frac = t.section(QLatin1Char('.'), 1);
            // Without leading zeros a longer integer part is a larger one. The integer part of 0.5
            // becomes empty.
            while (whole.startsWith(QLatin1Char('0')))
                whole.remove(0, 1);
            // With no decimals frac is empty, and both counts are 0, so the test for zero still
            // holds. This is what takes the sign from "-0.00".
            const bool zero = whole.isEmpty() && frac.count(QLatin1Char('0')) == frac.size();
            return std::tuple{negative && !zero, whole, frac};
        };
        const auto [na, wa, fa] = parts(X);
        const auto [nb, wb, fb] = parts(Y);
        if (na != nb)
            return na ? -1 : 1;
        // Length decides first, because plain text order would put "9" after "10". Texts of equal
        // length sort like numbers, and the decimals always have equal length.
        int m = wa.size() != wb.size() ? (wa.size() < wb.size() ? -1 : 1)
                                       : (wa != wb ? (wa < wb ? -1 : 1) : (fa == fb ? 0 : (fa < fb ? -1 : 1)));
        // Both signs are equal here; for two negative numbers the larger magnitude is the smaller
        // number.
        return na ? -m : m;
    };
    std::mt19937_64 rng(36);
    for (int i = 0; i < 20000; ++i) {
        const int digits = int(rng() % 5);
        // The cast comes before the subtraction, since the generator's unsigned result would wrap
        // around instead of going negative.
        const double x = double(int64_t(rng() % 2000001) - 1000000) / std::pow(10.0, int(rng() % 7));
        // About a third of the rounds use no difference, so that equal numbers are met often
        // enough.
        const double d = (rng() % 3 == 0) ? 0.0 : double(int64_t(rng() % 2001) - 1000) / std::pow(10.0, int(rng() % 6));
        // Opposite numbers test the sign rule: -0.001 and 0.001 are equal when written with two
        // decimals.
        const double y = rng() % 5 == 0 ? -x : x + d;
        ASSERT_EQ(CompareFloatAtDecimals(x, y, digits), written(x, y, digits)) << x << " " << y << " " << digits;
    }
}

TEST(Rounding, HalfToEven)
{
    struct Case
    {
        double x;
        qint64 r;
    };
    // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The values next to a
    // half check that only exact halves are treated this way.
    const Case cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, 0},
                          {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-7.6, -8}};
    for (const auto &c : cases)
        EXPECT_EQ(Round(c.x), c.r) << c.x;
    // Inputs without a matching integer have fixed results: NaN gives 0, and a value too large
    // stops at the largest qint64.
    EXPECT_EQ(Round(std::nan("")), 0);
    EXPECT_EQ(Round(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Trunc(-2.9), -2);

    // The second argument is a power of ten: -2 keeps two decimals, 2 rounds to hundreds. 1.125
    // and 1.375 are exact in binary, so these are true halves and go to the even digit.
    EXPECT_DOUBLE_EQ(RoundTo(1.125, -2), 1.12);
    EXPECT_DOUBLE_EQ(RoundTo(1.375, -2), 1.38);
    EXPECT_DOUBLE_EQ(RoundTo(1250, 2), 1200);
    // The simple form takes the same half up, to 1.13 instead of 1.12.
    EXPECT_DOUBLE_EQ(SimpleRoundTo(1.125, -2), 1.13);
}

TEST(Rounding, RoundToStep)
{
    struct Case
    {
        double step, x, r;
    };
    // The quotient is rounded half to even and multiplied back: 12.5 / 5 = 2.5 gives 2 and so 10,
    // while 17.5 / 5 = 3.5 gives 4 and so 20. A step of 0 gives 0 instead of a division by zero.
    const Case cases[] = {
        {5, 12.5, 10}, {5, 17.5, 20}, {5, 13, 15}, {5, -12.5, -10}, {0.5, 1.3, 1.5},
        {0.25, 0.375, 0.5}, {0, 123.4, 0}, {10, 4.9, 0}, {2, 3, 4},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RoundToStep(c.step, c.x), c.r) << c.step << " " << c.x;
}

TEST(Compare, CompareFloatRightForNegativeNumbers)
{
    struct Case
    {
        double x, y;
        int r;
    };
    const Case cases[] = {
        {1, 2, -1},
        {2, 1, 1},
        {-1, -2, 1},   // -1 > -2 (the text comparison gave it the other way round)
        {-2, -1, -1},
        {-1, 1, -1},
        {1, -1, 1},
        {-0.000000000001, 0, 0},  // equal at 11 decimals
        {0.1 + 0.2, 0.3, 0},
        {1e-11, 0, 1},
        {123456789012.5, 123456789012.4, 1},  // beyond 20 characters of fixed text
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TTools::CompareFloat(c.x, c.y), c.r) << c.x << " vs " << c.y;
        // Swapping the arguments must flip the sign of the result. This line uses the free
        // function, the one above the TTools form, so both are covered.
        EXPECT_EQ(CompareFloat(c.y, c.x), -c.r) << c.y << " vs " << c.x;
    }
}

TEST(Compare, CompareFloat2DecForLargeNumbers)
{
    struct Case
    {
        double x, y;
        // 0 means smaller, 1 equal and 2 greater, unlike the -1, 0 and 1 of CompareFloat.
        int r;
    };
    // The numbers are compared at two decimals: 1.004 counts as 1.00 and is equal to 1.0, while
    // 1.006 counts as 1.01 and is greater.
    const Case cases[] = {
        {1.004, 1.0, 1},
        {1.006, 1.0, 2},
        {0.99, 1.0, 0},
        {1234567.81, 1234567.84, 0},   // seven and more significant digits still differ
        {1234567.84, 1234567.81, 2},
        {12345678.91, 12345678.91, 1},
        {98765432.10, 98765432.11, 0},
        {-3.5, -3.4, 0},
        {-3.4, -3.5, 2},
        {-0.001, 0.001, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompareFloat2Dec(c.x, c.y), c.r) << c.x << " vs " << c.y;
}

TEST(DayNumbers, BothWays)
{
    struct Case
    {
        QDate date;
        QTime time;
        double number;
    };
    // Day 0 is 30 December 1899 and the fraction is the part of the day that has passed. Before
    // day 0 the fraction still counts forward in time: 29 December at 06:00 is day -1 and a
    // quarter, written -1.25 and not -0.75.
    const Case cases[] = {
        {QDate(1899, 12, 30), QTime(0, 0), 0},
        {QDate(1899, 12, 31), QTime(0, 0), 1},
        {QDate(1900, 1, 1), QTime(0, 0), 2},
        {QDate(1900, 3, 1), QTime(0, 0), 61},
        {QDate(2000, 1, 1), QTime(0, 0), 36526},
        {QDate(2000, 1, 1), QTime(12, 0), 36526.5},
        {QDate(2000, 1, 1), QTime(6, 0), 36526.25},
        {QDate(1998, 5, 1), QTime(18, 0), 35916.75},
        {QDate(1899, 12, 29), QTime(6, 0), -1.25},  // sign belongs to the day only
        {QDate(1899, 12, 29), QTime(0, 0), -1},
        {QDate(1800, 1, 1), QTime(0, 0), -36522},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(DateTimeToDayNumber(c.date, c.time), c.number) << c.date.toString().toStdString();
        EXPECT_DOUBLE_EQ(DateTimeToDayNumber(QDateTime(c.date, c.time)), c.number);
        // The same row is used for the way back, so number and date must match exactly in both
        // directions.
        EXPECT_EQ(DayNumberToDate(c.number), c.date) << c.number;
        EXPECT_EQ(DayNumberToTime(c.number), c.time) << c.number;
        EXPECT_EQ(DayNumberToDateTime(c.number), QDateTime(c.date, c.time)) << c.number;
    }
    EXPECT_DOUBLE_EQ(DateToDayNumber(QDate(2000, 1, 1)), 36526);
    // An invalid date gives 0, the same number as 30 December 1899, so a caller cannot tell the
    // two apart from the result.
    EXPECT_DOUBLE_EQ(DateToDayNumber(QDate()), 0);
    // A time a hair below midnight rounds to midnight of the next day.
    EXPECT_EQ(DayNumberToDateTime(36526.99999999999), QDateTime(QDate(2000, 1, 2), QTime(0, 0)));
    // NaN and numbers far outside the calendar give an invalid date.
    EXPECT_FALSE(DayNumberToDate(std::nan("")).isValid());
    EXPECT_FALSE(DayNumberToDate(1e300).isValid());
    // Every second of a day survives the round trip.
    for (int s = 0; s < 86400; s += 7) {
        // The step of 7 samples 12343 times of the day. Most fractions of a day are not exact in
        // binary, so the way back has to round to the nearest time and not cut off.
        const QTime T = QTime(0, 0).addSecs(s);
        EXPECT_EQ(DayNumberToTime(DateTimeToDayNumber(QDate(2024, 2, 29), T)), T);
    }
}

TEST(Tokens, CutTokenAndGetToken)
{
    struct Case
    {
        const char *s;
        const char *delim;
        // Number of cutting rounds. The token of the last round is returned, and the pieces of the
        // earlier rounds are lost.
        int count;
        // If set, a text without the delimiter gives the single character 0xFF as token instead of
        // the text itself.
        bool marker;
        const char *token;
        const char *rest;
    };
    const QString FF(QChar(0xFF));
    const Case cases[] = {
        {"a;b;c", ";", 1, false, "a", "b;c"},
        {"a;b;c", ";", 2, false, "b", "c"},
        {"a;b;c", ";", 3, false, "c", ""},
        {"abc", ";", 1, false, "abc", ""},
        {"abc", ";", 1, true, "\xC3\xBF", ""},       // the 0xFF marker
        {"a;b", ";", 3, false, "", ""},               // rounds beyond the end give nothing
        {";x", ";", 1, false, "", "x"},
        {"a-|-b-|-c", "-|-", 2, false, "b", "c"},
        {"", ";", 1, false, "", ""},
    };
    for (const auto &c : cases) {
        // CutToken shortens the string it is given, so it works on a copy, and what remains is
        // compared with rest.
        QString S = QString::fromUtf8(c.s);
        QString Token;
        TTools::CutToken(S, QString::fromUtf8(c.delim), c.count, c.marker, Token);
        EXPECT_EQ(Token, QString::fromUtf8(c.token)) << c.s << " " << c.count;
        EXPECT_EQ(S, QString::fromUtf8(c.rest)) << c.s << " " << c.count;
        const QString Orig = QString::fromUtf8(c.s);
        // GetToken returns the same token but leaves its source untouched.
        EXPECT_EQ(TTools::GetToken(Orig, QString::fromUtf8(c.delim), c.count, c.marker),
                  QString::fromUtf8(c.token));
        EXPECT_EQ(Orig, QString::fromUtf8(c.s));
    }
    // The free form stops at the first round without a delimiter and returns the rest.
    EXPECT_EQ(GetToken("a;b", ";", 3), "b");
    EXPECT_EQ(GetToken("a;b;c", ";", 2), "b");
    QString S = "x=1";
    // This form returns the token and shortens S in place, delimiter included.
    EXPECT_EQ(CutToken(S, "="), "x");
    EXPECT_EQ(S, "1");
    // A token of one blank counts, the empty piece after the last delimiter does not. A text of
    // blanks alone has no tokens.
    EXPECT_EQ(TokenCount("a;b; ;", ";"), 3);
    EXPECT_EQ(TokenCount("  ", ";"), 0);
}

TEST(Tokens, PadStr)
{
    struct Case
    {
        const char *s, *fill;
        int len;
        bool left;
        const char *r;
    };
    // The length is exact: longer text is cut to its first characters even when filling on the
    // left. The row with the fill "xy" matches one whole fill per missing character, three here,
    // giving "xyxyxyab", which is then cut to five.
    const Case cases[] = {
        {"7", "0", 3, true, "007"},   {"7", "0", 3, false, "700"}, {"12345", "0", 3, true, "123"},
        {"abc", " ", 3, true, "abc"}, {"", "-", 4, false, "----"}, {"ab", "xy", 5, true, "xyxyx"},
        {"ab", "0", 0, true, ""},
    };
    for (const auto &c : cases) {
        QString R;
        TTools::PadStr(QString::fromUtf8(c.s), QString::fromUtf8(c.fill), c.len, c.left, R);
        EXPECT_EQ(R, QString::fromUtf8(c.r)) << c.s << " " << c.len;
    }
}
