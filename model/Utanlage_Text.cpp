// Text functions of the domain unit: number texts, sort keys, step and duration texts.
#include "Utanlage.h"

#include "uDauerstufe.h"
#include "uEventClasses.h"
#include "uSysTools.h"

#include <QHash>

#include <cmath>

namespace {

// Significant digits and decimal exponent of |x| rounded to Precision digits.
// x = 0.d1d2...dp * 10^Exp (Delphi's decimal convention).
struct Decimal
{
    QString Digits; // exactly Precision digits, no sign
    int Exp = 0;
    bool Negative = false;
};

// Five significant digits of |x| through the quick digit split; false where it cannot decide.
bool FastDecimal5(double x, Decimal &d)
{
    char digits[24];
    int count = 0;
    int exponent = 0;
    if (!FastDecimalDigits(std::fabs(x), 5, digits, count, exponent))
        return false;
    for (; count < 5; ++count)
        digits[count] = '0';
    d.Negative = std::signbit(x);
    d.Digits = QString::fromLatin1(digits, 5);
    d.Exp = exponent + 1;
    return true;
}

Decimal ToDecimal(double x, int Precision)
{
    Decimal d;
    if (Precision == 5 && FastDecimal5(x, d))
        return d;
    d.Negative = std::signbit(x) && x != 0.0;
    const QString e = QString::number(std::fabs(x), 'e', Precision - 1); // "d.dddde+XX"
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString mant = e.left(ePos);
    mant.remove(QLatin1Char('.'));
    d.Digits = mant;
    d.Exp = e.mid(ePos + 1).toInt() + 1;
    return d;
}

} // namespace

QString FormatSortKey(double Number)
{
    // The key is the value rounded to five significant digits and shown with four decimals,
    // padded with "0" to 20 characters, so that plain text order is numeric order. Values that
    // the fixed form cannot hold in 20 characters and negative values get forms that keep that
    // order: large values begin with ":" (after all digits), negative values with "-" (before
    // all digits) and their digits complemented, very large negative values with ",".
    if (std::isnan(Number))
        return QStringLiteral(",");
    if (std::isinf(Number))
        return Number > 0 ? QStringLiteral(":999") : QStringLiteral(",");
    const Decimal d = ToDecimal(Number, 5);
    // From 1 to below 1E14 the rounded value 0.ddddd * 10^Exp has at most four decimals, so its
    // text with four decimals is its digits (it is held exactly enough for that): written
    // directly. Below 1 the value itself is rounded again, by Qt.
    QString fixed;
    if (d.Exp >= 1 && d.Exp <= 14 && d.Digits.size() == 5) {
        fixed.reserve(d.Exp + 5);
        for (int i = 0; i < d.Exp; ++i)
            fixed += i < 5 ? d.Digits.at(i) : QLatin1Char('0');
        fixed += QLatin1Char('.');
        for (int i = d.Exp; i < d.Exp + 4; ++i)
            fixed += i < 5 ? d.Digits.at(i) : QLatin1Char('0');
    } else {
        const double v5 =
            QString(QStringLiteral("0.") + d.Digits + QStringLiteral("e") + QString::number(d.Exp)).toDouble();
        const double a = std::fabs(v5);
        if (a < 1e14)
            fixed = QString::number(a, 'f', 4);
    }
    if (!fixed.isEmpty()) {
        if (!d.Negative || fixed.count(QLatin1Char('0')) + 1 == fixed.size())
            return fixed.rightJustified(20, QLatin1Char('0'), true);
        fixed = fixed.rightJustified(19, QLatin1Char('0'), true);
        for (QChar &c : fixed)
            if (c.isDigit())
                c = QChar(u'9' - (c.unicode() - u'0'));
        return QStringLiteral("-") + fixed;
    }
    // Exponent biased to three digits and the five mantissa digits.
    const int exp = d.Exp + 500;
    if (!d.Negative)
        return QStringLiteral(":%1%2").arg(exp, 3, 10, QLatin1Char('0')).arg(d.Digits);
    QString digits = d.Digits;
    for (QChar &c : digits)
        c = QChar(u'9' - (c.unicode() - u'0'));
    return QStringLiteral(",%1%2").arg(999 - exp, 3, 10, QLatin1Char('0')).arg(digits);
}

QString BuildDauerstufe(const QString &X, const QString &V, const QString &D, const QString &Rest)
{
    if (X.trimmed().isEmpty() || V.trimmed().isEmpty() || D.trimmed().isEmpty())
        return QString();
    return X + QStringLiteral("|") + V + QStringLiteral("|") + D + QStringLiteral("|") + Rest;
}

QString DauerToStr(double Dauer)
{
    double shown = Dauer;
    QString unit = QStringLiteral("min");
    if (Dauer > 90) {
        shown = Dauer / 60.0;
        unit = QStringLiteral("h");
    }
    const bool whole = std::fabs(shown - std::round(shown)) < 1e-9;
    return (whole ? FloatToStrFixed(std::round(shown), 0) : FloatToStrFixed(shown, 1)) + unit;
}

void LogStreamError(const QString &Error, const QString &ObjectName, const QString &Text)
{
    QString message = Text;
    if (!Error.isEmpty())
        message += QStringLiteral(" ") + Error;
    EventHandler()->AddEvent(ObjectName, message, LOG_ERR);
}

QString FormatVorgabe(double Value)
{
    // Two decimals as the files are written by hand; more where two would change the value
    // (a tank length of 0.325 m must not become 0.33 m).
    QString s = QString::number(Value, 'f', 2);
    if (s.toDouble() != QString::number(Value, 'g', 10).toDouble()) {
        s = QString::number(Value, 'f', 8);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

namespace {
// A design-rain step text taken apart once: the designs and the optimiser ask the same few
// texts for their values thousands of times, and the parse (with its locale lookups) costs more
// than the design step.
struct TStufenWerte
{
    bool Gueltig = false;
    QString Name;
    double X = 0, V = 0, D = 0;
    bool Wz = false, Hr = false;
};

const TStufenWerte &StufenWerte(const QString &Text)
{
    static thread_local QHash<QString, TStufenWerte> cache;
    static thread_local QChar cacheDec, cacheThousand;
    QChar dec, thousand;
    LocaleSeparators(dec, thousand);
    if (dec != cacheDec || thousand != cacheThousand || cache.size() > 512) {
        cache.clear();
        cacheDec = dec;
        cacheThousand = thousand;
    }
    const auto found = cache.constFind(Text);
    if (found != cache.constEnd())
        return *found;
    TStufenWerte w;
    QString x, v, d, k1, k2;
    w.Gueltig = ParseDauerstufe(Text, w.Name, x, v, d, k1, k2);
    if (w.Gueltig) {
        w.X = StrToFloatSafe(x, 0.0);
        w.V = StrToFloatSafe(v, 0.0);
        w.D = StrToFloatSafe(d, 0.0);
        w.Wz = k2 == QLatin1String("WZ");
        w.Hr = k1 == QLatin1String("HR");
    } else {
        w.Name.clear();
    }
    return *cache.insert(Text, w);
}
} // namespace

double DauerstufenWert(QString &Text, int Kind)
{
    const TStufenWerte &w = StufenWerte(Text);
    if (!w.Gueltig)
        return 0;
    Text = Kind == 0 ? w.Name : QString();
    const double X = w.X, V = w.V, D = w.D;
    const bool wz = w.Wz, hr = w.Hr;
    switch (Kind) {
    case 1: return (wz && X != 0) ? 1.0 / X : X;
    case 2: return !hr ? V : (D > 0 ? V / D * 166.67 : 0.0);
    case 3: return D;
    case 4: return hr ? V : V * D * 60.0 / 10000.0;
    case 6: return wz ? X : (X != 0 ? 1.0 / X : 0.0);
    default: return 0;
    }
}
