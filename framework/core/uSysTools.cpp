#include "uSysTools.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr qint64 MSecsPerDay = 86400000;

QDate DayZero()
{
    return QDate(1899, 12, 30);
}

// Day numbers beyond this are no dates any data file holds; they would overflow QDate's range
// arithmetic or the millisecond count.
constexpr double MaxDayNumber = 2.9e6;

qint64 ClampToInt64(double R)
{
    if (std::isnan(R))
        return 0;
    if (R >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (R <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(R);
}

bool IsAsciiDigit(QChar C)
{
    return C >= QLatin1Char('0') && C <= QLatin1Char('9');
}

// Splits a value written in fixed notation ("-12.340") into sign, integer digits without
// leading zeros and fraction digits.
struct TFixedParts
{
    bool Negative = false;
    QString IntDigits;
    QString FracDigits;
};

TFixedParts SplitFixed(const QString &Text)
{
    TFixedParts P;
    QString S = Text;
    if (S.startsWith(QLatin1Char('-'))) {
        P.Negative = true;
        S.remove(0, 1);
    }
    const qsizetype Dot = S.indexOf(QLatin1Char('.'));
    P.IntDigits = Dot < 0 ? S : S.left(Dot);
    P.FracDigits = Dot < 0 ? QString() : S.mid(Dot + 1);
    qsizetype Lead = 0;
    while (Lead < P.IntDigits.size() && P.IntDigits.at(Lead) == QLatin1Char('0'))
        ++Lead;
    P.IntDigits.remove(0, Lead);
    bool AllZero = P.IntDigits.isEmpty();
    for (QChar C : std::as_const(P.FracDigits))
        if (C != QLatin1Char('0'))
            AllZero = false;
    if (AllZero)
        P.Negative = false;
    return P;
}

int CompareMagnitude(const TFixedParts &A, const TFixedParts &B)
{
    if (A.IntDigits.size() != B.IntDigits.size())
        return A.IntDigits.size() < B.IntDigits.size() ? -1 : 1;
    if (const int C = A.IntDigits.compare(B.IntDigits); C != 0)
        return C < 0 ? -1 : 1;
    const int C = A.FracDigits.compare(B.FracDigits);
    return C < 0 ? -1 : (C > 0 ? 1 : 0);
}

QString NonFiniteText(double Value)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Significant digits (without trailing zeros) and decimal exponent of Value rounded to
// Precision significant digits; Value must be finite and not zero.
void DecimalDigits(double Value, int Precision, QString &Digits, int &Exponent)
{
    const QString E = QString::number(std::fabs(Value), 'e', Precision - 1);
    const qsizetype EPos = E.indexOf(QLatin1Char('e'));
    Digits = E.left(EPos);
    Digits.remove(QLatin1Char('.'));
    Exponent = E.mid(EPos + 1).toInt();
    while (Digits.size() > 1 && Digits.endsWith(QLatin1Char('0')))
        Digits.chop(1);
}

} // namespace

// The digits and exponent DecimalDigits gives, without Qt's formatting and without any heap
// memory, from the shortest round-trip form S of the value (std::to_chars). For Precision <= 15
// the rounding steps are far wider than one ulp, so:
// - S with at most Precision digits is the rounded value itself;
// - S with more digits rounds to the same Precision digits as the value, because a rounding
//   midpoint M (Precision + 1 digits, ending in 5) can lie between the value and S only if M
//   itself were a shortest form closer to the value than S. The one case left is S == M: an
//   exact tie, which Qt and the round-to-even rule may decide differently: false, the caller
//   asks Qt.
bool FastDecimalDigits(double Abs, int Precision, char *Digits, int &Count, int &Exponent)
{
    // Subnormal numbers are spaced far wider than their digits suggest: left to Qt.
    if (Precision > 15 || !(Abs > 0) || !std::isnormal(Abs))
        return false;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, Abs, std::chars_format::scientific);
    if (r.ec != std::errc())
        return false;
    // d[.ddd]e[+-]xx
    Count = 0;
    const char *p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.')
            Digits[Count++] = *p;
    if (p == r.ptr || Count == 0)
        return false;
    ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    int e = 0;
    for (; p < r.ptr; ++p)
        e = e * 10 + (*p - '0');
    Exponent = negative ? -e : e;
    if (Count > Precision) {
        if (Count == Precision + 1 && Digits[Precision] == '5')
            return false;
        const bool up = Digits[Precision] >= '5';
        Count = Precision;
        if (up) {
            int i = Count - 1;
            while (i >= 0 && Digits[i] == '9')
                Digits[i--] = '0';
            if (i >= 0) {
                ++Digits[i];
            } else {
                Digits[0] = '1';
                Count = 1;
                ++Exponent;
            }
        }
    }
    while (Count > 1 && Digits[Count - 1] == '0')
        --Count;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Day numbers
// ---------------------------------------------------------------------------------------------

TDateTime DateToDayNumber(const QDate &Date)
{
    if (!Date.isValid())
        return 0.0;
    return static_cast<double>(DayZero().daysTo(Date));
}

TDateTime DateTimeToDayNumber(const QDate &Date, const QTime &Time)
{
    if (!Date.isValid())
        return 0.0;
    const double Days = static_cast<double>(DayZero().daysTo(Date));
    const double Fraction =
        Time.isValid() ? static_cast<double>(Time.msecsSinceStartOfDay()) / MSecsPerDay : 0.0;
    // Before day 0 the sign belongs to the day only: -1.25 is 29.12.1899 06:00.
    return Days < 0 ? Days - Fraction : Days + Fraction;
}

TDateTime DateTimeToDayNumber(const QDateTime &DateTime)
{
    if (!DateTime.isValid())
        return 0.0;
    return DateTimeToDayNumber(DateTime.date(), DateTime.time());
}

namespace {

bool SplitDayNumber(TDateTime Value, qint64 &Day, qint64 &MSecs)
{
    if (!std::isfinite(Value) || std::fabs(Value) > MaxDayNumber)
        return false;
    const double Whole = std::trunc(Value);
    Day = static_cast<qint64>(Whole);
    MSecs = std::llround(std::fabs(Value - Whole) * MSecsPerDay);
    if (MSecs >= MSecsPerDay) {
        // A fraction that rounds to a full day is midnight of the following day.
        MSecs -= MSecsPerDay;
        Day += 1;
    }
    return true;
}

} // namespace

QDate DayNumberToDate(TDateTime Value)
{
    qint64 Day = 0, MSecs = 0;
    if (!SplitDayNumber(Value, Day, MSecs))
        return {};
    return DayZero().addDays(Day);
}

QTime DayNumberToTime(TDateTime Value)
{
    qint64 Day = 0, MSecs = 0;
    if (!SplitDayNumber(Value, Day, MSecs))
        return {};
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(MSecs));
}

QDateTime DayNumberToDateTime(TDateTime Value)
{
    qint64 Day = 0, MSecs = 0;
    if (!SplitDayNumber(Value, Day, MSecs))
        return {};
    return QDateTime(DayZero().addDays(Day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(MSecs)));
}

TDateTime NowAsDayNumber()
{
    return DateTimeToDayNumber(QDateTime::currentDateTime());
}

TDateTime TodayAsDayNumber()
{
    return DateToDayNumber(QDate::currentDate());
}

// ---------------------------------------------------------------------------------------------
// Rounding
// ---------------------------------------------------------------------------------------------

qint64 Round(double X)
{
    // nearbyint follows the default rounding mode, which is to-nearest with ties to even.
    return ClampToInt64(std::nearbyint(X));
}

qint64 Trunc(double X)
{
    return ClampToInt64(std::trunc(X));
}

double RoundTo(double X, int Digit)
{
    if (!std::isfinite(X))
        return X;
    if (Digit < 0) {
        const double F = std::pow(10.0, -Digit);
        return std::nearbyint(X * F) / F;
    }
    const double F = std::pow(10.0, Digit);
    return std::nearbyint(X / F) * F;
}

double SimpleRoundTo(double X, int Digit)
{
    if (!std::isfinite(X))
        return X;
    if (Digit < 0) {
        const double F = std::pow(10.0, -Digit);
        return std::round(X * F) / F;
    }
    const double F = std::pow(10.0, Digit);
    return std::round(X / F) * F;
}

double RoundToStep(double Step, double X)
{
    if (Step == 0.0 || !std::isfinite(Step) || !std::isfinite(X))
        return 0.0;
    return std::nearbyint(X / Step) * Step;
}

// ---------------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------------

namespace {
// The separators of the default locale, asked again only when the default locale is another one:
// asking the system locale costs far more than the numbers read and written with them.
struct TLocaleSeparators
{
    QLocale Locale;
    QChar Decimal, Thousand;
};

const TLocaleSeparators &CurrentSeparators()
{
    static thread_local std::optional<TLocaleSeparators> cache;
    const QLocale now;
    if (!cache || !(cache->Locale == now)) {
        const QString d = now.decimalPoint();
        const QString g = now.groupSeparator();
        cache = TLocaleSeparators{now, d.isEmpty() ? QChar(QLatin1Char('.')) : d.at(0),
                                  g.isEmpty() ? QChar(QLatin1Char(',')) : g.at(0)};
    }
    return *cache;
}
} // namespace

QChar LocaleDecimalSeparator()
{
    return CurrentSeparators().Decimal;
}

QChar LocaleThousandSeparator()
{
    return CurrentSeparators().Thousand;
}

void LocaleSeparators(QChar &Decimal, QChar &Thousand)
{
    const TLocaleSeparators &s = CurrentSeparators();
    Decimal = s.Decimal;
    Thousand = s.Thousand;
}

namespace {

QString CleanFloatTextWith(const QString &Text, QChar Dec, QChar Thousand)
{
    QString R;
    R.reserve(Text.size());
    for (QChar C : Text) {
        if (IsAsciiDigit(C) || C == Dec || C == QLatin1Char('+') || C == QLatin1Char('-')
            || C == QLatin1Char('E') || C == QLatin1Char('e'))
            R += C;
        else if (C == Thousand)
            R += Dec;
    }
    return R;
}

} // namespace

QString CleanFloatText(const QString &Text)
{
    QChar dec, thousand;
    LocaleSeparators(dec, thousand);
    return CleanFloatTextWith(Text, dec, thousand);
}

QString CleanFloatTextDot(const QString &Text)
{
    QString R;
    R.reserve(Text.size());
    bool SeparatorToTheRight = false;
    for (qsizetype i = Text.size() - 1; i >= 0; --i) {
        const QChar C = Text.at(i);
        if (C == QLatin1Char('.')) {
            R.prepend(C);
            SeparatorToTheRight = true;
        } else if (C == QLatin1Char(',')) {
            if (!SeparatorToTheRight)
                R.prepend(QLatin1Char('.'));
            SeparatorToTheRight = true;
        } else if (IsAsciiDigit(C) || C == QLatin1Char('+') || C == QLatin1Char('-')
                   || C == QLatin1Char('E') || C == QLatin1Char('e')) {
            R.prepend(C);
        }
    }
    return R;
}

std::optional<double> ConvertFloatText(const QString &Text, QChar DecimalSeparator)
{
    QString S = TrimCtl(Text);
    if (S.isEmpty())
        return std::nullopt;
    if (DecimalSeparator != QLatin1Char('.')) {
        if (S.contains(QLatin1Char('.')))
            return std::nullopt;
        S.replace(DecimalSeparator, QLatin1Char('.'));
    }
    if (S.startsWith(QLatin1Char('+')))
        S.remove(0, 1);
    for (QChar C : std::as_const(S))
        if (!(IsAsciiDigit(C) || C == QLatin1Char('.') || C == QLatin1Char('+')
              || C == QLatin1Char('-') || C == QLatin1Char('E') || C == QLatin1Char('e')))
            return std::nullopt;
    const QByteArray B = S.toLatin1();
    double V = 0.0;
    const auto [Ptr, Ec] = std::from_chars(B.constData(), B.constData() + B.size(), V);
    if (Ec != std::errc() || Ptr != B.constData() + B.size() || !std::isfinite(V))
        return std::nullopt;
    return V;
}

double StrToFloatSafe(const QString &Text, double Default)
{
    // The locale is asked once: it costs more than the number.
    QChar dec, thousand;
    LocaleSeparators(dec, thousand);
    const QString C = CleanFloatTextWith(Text, dec, thousand);
    if (C.isEmpty())
        return Default;
    return ConvertFloatText(C, dec).value_or(Default);
}

int StrToIntSafe(const QString &Text)
{
    const QString C = CleanFloatTextDot(Text);
    if (C.isEmpty())
        return 0;
    const std::optional<double> V = ConvertFloatText(C, QLatin1Char('.'));
    if (!V)
        return 0;
    const double T = std::trunc(*V);
    if (T > std::numeric_limits<int>::max() || T < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(T);
}

qint64 StrToInt64Def(const QString &Text, qint64 Default)
{
    const QString S = TrimCtl(Text);
    if (S.isEmpty())
        return Default;
    bool Ok = false;
    const qint64 V = S.toLongLong(&Ok, 10);
    return Ok ? V : Default;
}

int StrToIntDef(const QString &Text, int Default)
{
    const QString S = TrimCtl(Text);
    if (S.isEmpty())
        return Default;
    bool Ok = false;
    const int V = S.toInt(&Ok, 10);
    return Ok ? V : Default;
}

QString FloatToStrFixed(double Value, int Digits, QChar DecimalSeparator)
{
    if (!std::isfinite(Value))
        return NonFiniteText(Value);
    if (Digits < 0)
        Digits = 0;
    QString S = QString::number(Value, 'f', Digits);
    if (S.startsWith(QLatin1Char('-')) && !SplitFixed(S).Negative)
        S.remove(0, 1);
    if (DecimalSeparator != QLatin1Char('.'))
        S.replace(QLatin1Char('.'), DecimalSeparator);
    return S;
}

QString FloatToStrFixed(double Value, int Digits)
{
    return FloatToStrFixed(Value, Digits, LocaleDecimalSeparator());
}

QString FloatToStrGeneral(double Value, int Precision, QChar DecimalSeparator)
{
    if (!std::isfinite(Value))
        return NonFiniteText(Value);
    if (Value == 0.0)
        return QStringLiteral("0");
    Precision = qBound(1, Precision, 17);
    char Digits[40];
    int Count = 0;
    int Exp = 0;
    if (!FastDecimalDigits(std::fabs(Value), Precision, Digits, Count, Exp)) {
        QString Text;
        DecimalDigits(Value, Precision, Text, Exp);
        Count = int(std::min<qsizetype>(Text.size(), qsizetype(sizeof Digits)));
        for (int i = 0; i < Count; ++i)
            Digits[i] = char(Text.at(i).unicode());
    }
    // Written into a buffer and turned into the string once: this runs for every simulated day.
    char16_t Out[96];
    int k = 0;
    const char16_t Sep = DecimalSeparator.unicode();
    if (Value < 0)
        Out[k++] = u'-';
    if (Exp < -5 || Exp >= Precision) {
        Out[k++] = char16_t(Digits[0]);
        if (Count > 1) {
            Out[k++] = Sep;
            for (int i = 1; i < Count; ++i)
                Out[k++] = char16_t(Digits[i]);
        }
        Out[k++] = u'E';
        if (Exp < 0)
            Out[k++] = u'-';
        char E[8];
        const auto r = std::to_chars(E, E + sizeof E, Exp < 0 ? -Exp : Exp);
        for (const char *p = E; p < r.ptr; ++p)
            Out[k++] = char16_t(*p);
    } else if (Exp >= 0) {
        for (int i = 0; i <= Exp; ++i)
            Out[k++] = i < Count ? char16_t(Digits[i]) : u'0';
        if (Count > Exp + 1) {
            Out[k++] = Sep;
            for (int i = Exp + 1; i < Count; ++i)
                Out[k++] = char16_t(Digits[i]);
        }
    } else {
        Out[k++] = u'0';
        Out[k++] = Sep;
        for (int i = 0; i < -Exp - 1; ++i)
            Out[k++] = u'0';
        for (int i = 0; i < Count; ++i)
            Out[k++] = char16_t(Digits[i]);
    }
    return QString(reinterpret_cast<const QChar *>(Out), k);
}

QString FloatToStr(double Value)
{
    return FloatToStrGeneral(Value, 15, LocaleDecimalSeparator());
}

QString FloatToStrDot(double Value)
{
    return FloatToStrGeneral(Value, 15, QLatin1Char('.'));
}

namespace {
// The fixed text with Decimals decimals of the value D0.D1D2... x 10^Exp (Count <= 15 digits,
// D0 not 0), as Qt writes the double nearest to that value. With at most 15 digits the double
// lies closer to the value than any rounding boundary of the decimals that is not an exact tie,
// so rounding the digits half up gives Qt's text. False where that does not hold: a tie, a value
// too large for the decimals, or one that rounds to or near zero.
bool FixedFromDigits(bool Negative, const char *D, int Count, int Exp, int Decimals, QChar Sep,
                     QString &Out)
{
    if (Count > 15 || Decimals < 0 || Decimals > 15 || Exp + Decimals > 14)
        return false;
    const int cut = Exp + Decimals + 1; // digits of D that reach the last decimal shown
    if (cut <= 0)
        return false;
    char kept[40];
    for (int i = 0; i < cut; ++i)
        kept[i] = i < Count ? D[i] : '0';
    int keptCount = cut;
    int exp = Exp;
    if (cut < Count) {
        if (D[cut] == '5' && cut + 1 == Count)
            return false; // an exact tie: left to Qt
        if (D[cut] >= '5') {
            int i = cut - 1;
            while (i >= 0 && kept[i] == '9')
                kept[i--] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                for (int k = keptCount; k > 0; --k)
                    kept[k] = kept[k - 1];
                kept[0] = '1';
                ++keptCount;
                ++exp;
            }
        }
    }
    // kept[i] has the weight 10^(exp - i); the last one is the last decimal.
    char16_t text[64];
    int k = 0;
    if (Negative)
        text[k++] = u'-';
    if (exp < 0)
        text[k++] = u'0';
    for (int i = 0; i <= exp; ++i)
        text[k++] = char16_t(kept[i]);
    if (Decimals > 0) {
        text[k++] = Sep.unicode();
        for (int pos = 1; pos <= Decimals; ++pos) {
            const int i = exp + pos;
            text[k++] = i >= 0 && i < keptCount ? char16_t(kept[i]) : u'0';
        }
    }
    Out = QString(reinterpret_cast<const QChar *>(text), k);
    return true;
}
} // namespace

QString FloatToStrF(double Value, int Precision, int Digits, QChar DecimalSeparator)
{
    if (!std::isfinite(Value))
        return NonFiniteText(Value);
    Precision = qBound(1, Precision, 17);
    if (Value == 0.0)
        return FloatToStrFixed(0.0, Digits, DecimalSeparator);
    {
        // Printed reports write thousands of values: the digits are split without Qt's
        // formatting where that gives the same text.
        char D[40];
        int Count = 0, Exp = 0;
        if (FastDecimalDigits(std::fabs(Value), Precision, D, Count, Exp)) {
            if (Exp + 1 > Precision)
                return FloatToStrGeneral(Value, Precision, DecimalSeparator);
            QString Text;
            if (FixedFromDigits(Value < 0, D, Count, Exp, Digits, DecimalSeparator, Text))
                return Text;
        }
    }
    QString SigDigits;
    int Exp = 0;
    DecimalDigits(Value, Precision, SigDigits, Exp);
    if (Exp + 1 > Precision)
        return FloatToStrGeneral(Value, Precision, DecimalSeparator);
    // The value rounded to Precision significant digits, then written with Digits decimals.
    const double Rounded = QString::number(Value, 'e', Precision - 1).toDouble();
    return FloatToStrFixed(Rounded, Digits, DecimalSeparator);
}

QString FloatToStrF(double Value, int Precision, int Digits)
{
    return FloatToStrF(Value, Precision, Digits, LocaleDecimalSeparator());
}

int CompareFloatAtDecimals(double X, double Y, int Digits)
{
    if (std::isnan(X) || std::isnan(Y))
        return std::isnan(X) == std::isnan(Y) ? 0 : (std::isnan(X) ? -1 : 1);
    if (std::isinf(X) || std::isinf(Y))
        return X < Y ? -1 : (X > Y ? 1 : 0);
    if (X == Y && std::signbit(X) == std::signbit(Y))
        return 0; // the same number, the same text
    if (Digits >= 0 && Digits <= 15 && std::fabs(X) < 1e15 && std::fabs(Y) < 1e15) {
        // Each value moves by at most half a unit of the last decimal when rounded: values more
        // than one unit apart keep their order, without writing them.
        static constexpr double kUnit[] = {1e0, 1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                           1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15};
        const double margin = kUnit[Digits] * (1 + 1e-9);
        if (X - Y > margin)
            return 1;
        if (Y - X > margin)
            return -1;
    }
    const TFixedParts A = SplitFixed(QString::number(X, 'f', Digits));
    const TFixedParts B = SplitFixed(QString::number(Y, 'f', Digits));
    if (A.Negative != B.Negative)
        return A.Negative ? -1 : 1;
    const int M = CompareMagnitude(A, B);
    return A.Negative ? -M : M;
}

int CompareFloat(double X, double Y)
{
    return CompareFloatAtDecimals(X, Y, 11);
}

int CompareFloat2Dec(double X, double Y)
{
    return CompareFloatAtDecimals(X, Y, 2) + 1;
}

double EuroToDM(double Value)
{
    return Value * EuroFactor;
}

double DMToEuro(double Value)
{
    return Value / EuroFactor;
}

// ---------------------------------------------------------------------------------------------
// Tokens and texts
// ---------------------------------------------------------------------------------------------

void CutToken(QString &S, const QString &Delimiter, int Count, QString &Token)
{
    Token.clear();
    for (int i = 0; i < Count; ++i) {
        const qsizetype P = Delimiter.isEmpty() ? -1 : S.indexOf(Delimiter);
        if (P < 0) {
            Token = S;
            S.clear();
            return;
        }
        Token = S.left(P);
        S.remove(0, P + Delimiter.size());
    }
}

QString CutToken(QString &S, const QString &Delimiter, int Count)
{
    QString Token;
    CutToken(S, Delimiter, Count, Token);
    return Token;
}

void GetToken(const QString &S, const QString &Delimiter, int Count, QString &Token)
{
    QString Copy = S;
    CutToken(Copy, Delimiter, Count, Token);
}

QString GetToken(const QString &S, const QString &Delimiter, int Count)
{
    QString Token;
    GetToken(S, Delimiter, Count, Token);
    return Token;
}

int TokenCount(const QString &S, const QString &Delimiter)
{
    QString Rest = S;
    int N = 0;
    while (!TrimCtl(Rest).isEmpty()) {
        CutToken(Rest, Delimiter, 1);
        ++N;
    }
    return N;
}

void CutLeftChars(QString &S, int N, QString &Result)
{
    N = qMax(0, N);
    Result = S.left(N);
    S.remove(0, qMin<qsizetype>(N, S.size()));
}

void PadStr(const QString &S, const QString &Fill, int Length, bool Left, QString &Result)
{
    Result = S;
    if (Length <= 0) {
        Result.clear();
        return;
    }
    if (Result.size() < Length && !Fill.isEmpty()) {
        const QString Pad = Fill.repeated(Length - Result.size());
        Result = Left ? Pad + Result : Result + Pad;
    }
    Result.truncate(Length);
}

QString PadStr(const QString &S, const QString &Fill, int Length, bool Left)
{
    QString R;
    PadStr(S, Fill, Length, Left, R);
    return R;
}

QString AsciiUpper(const QString &S)
{
    QString R = S;
    for (QChar &C : R)
        if (C >= QLatin1Char('a') && C <= QLatin1Char('z'))
            C = QChar(C.unicode() - 32);
    return R;
}

QString AsciiLower(const QString &S)
{
    QString R = S;
    for (QChar &C : R)
        if (C >= QLatin1Char('A') && C <= QLatin1Char('Z'))
            C = QChar(C.unicode() + 32);
    return R;
}

bool SameTextAscii(const QString &A, const QString &B)
{
    return A.size() == B.size() && AsciiUpper(A) == AsciiUpper(B);
}

qsizetype IndexOfAsciiCI(const QString &S, const QString &Sub, qsizetype From)
{
    return AsciiUpper(S).indexOf(AsciiUpper(Sub), From);
}

QString TrimCtl(const QString &S)
{
    qsizetype B = 0, E = S.size();
    while (B < E && S.at(B).unicode() <= 32)
        ++B;
    while (E > B && S.at(E - 1).unicode() <= 32)
        --E;
    return S.mid(B, E - B);
}

// ---------------------------------------------------------------------------------------------
// TTools
// ---------------------------------------------------------------------------------------------

void TTools::CutToken(QString &S, const QString &Delimiter, int Count, bool Marker, QString &Token)
{
    Token.clear();
    for (int i = 0; i < Count; ++i) {
        const qsizetype P = Delimiter.isEmpty() ? -1 : S.indexOf(Delimiter);
        if (P < 0) {
            // The marker lets a caller tell "no more tokens" from an empty last field.
            Token = Marker ? QString(QChar(0xFF)) : S;
            S.clear();
        } else {
            Token = S.left(P);
            S.remove(0, P + Delimiter.size());
        }
    }
}

QString TTools::CutToken(QString &S, const QString &Delimiter, int Count, bool Marker)
{
    QString Token;
    CutToken(S, Delimiter, Count, Marker, Token);
    return Token;
}

void TTools::GetToken(const QString &S, const QString &Delimiter, int Count, bool Marker,
                      QString &Token)
{
    QString Copy = S;
    CutToken(Copy, Delimiter, Count, Marker, Token);
}

QString TTools::GetToken(const QString &S, const QString &Delimiter, int Count, bool Marker)
{
    QString Token;
    GetToken(S, Delimiter, Count, Marker, Token);
    return Token;
}

void TTools::PadStr(const QString &S, const QString &Fill, int Length, bool Left, QString &Result)
{
    ::PadStr(S, Fill, Length, Left, Result);
}

QString TTools::PadStr(const QString &S, const QString &Fill, int Length, bool Left)
{
    return ::PadStr(S, Fill, Length, Left);
}

QString TTools::CleanFloatText(const QString &Text)
{
    return ::CleanFloatText(Text);
}

double TTools::StrToFloatDef(const QString &Text, double Default)
{
    const QChar Dec = LocaleDecimalSeparator();
    QString S = Text;
    // Users type either separator; the other one is read as the locale's decimal separator.
    if (Dec == QLatin1Char('.'))
        S.replace(QLatin1Char(','), QLatin1Char('.'));
    else if (Dec == QLatin1Char(','))
        S.replace(QLatin1Char('.'), QLatin1Char(','));
    S = ::CleanFloatText(TrimCtl(S));
    if (S.isEmpty())
        return Default;
    return ConvertFloatText(S, Dec).value_or(Default);
}

void TTools::FormatFloatText(const QString &Text, int Precision, int Digits, QString &Result)
{
    Result = FloatToStrF(StrToFloatDef(Text, 0.0), Precision, Digits);
}

QString TTools::FormatFloatText(const QString &Text, int Precision, int Digits)
{
    QString R;
    FormatFloatText(Text, Precision, Digits, R);
    return R;
}

int TTools::CompareFloat(double X, double Y)
{
    return ::CompareFloat(X, Y);
}
