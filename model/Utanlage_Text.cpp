// Text functions of the domain unit: number texts, sort keys, step and duration texts.
#include "Utanlage.h"

#include "uDauerstufe.h"
#include "uEventClasses.h"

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

Decimal ToDecimal(double x, int Precision)
{
    Decimal d;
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

QString FormatFixed(double Value, int Precision, int Digits, QChar DecimalSeparator)
{
    if (!std::isfinite(Value))
        return std::isnan(Value) ? QStringLiteral("NAN") : (Value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    if (Precision < 1)
        Precision = 1;
    if (Precision > 18)
        Precision = 18;
    if (Digits < 0)
        Digits = 0;
    if (Digits > 18)
        Digits = 18;
    if (Value == 0.0) {
        QString s = QStringLiteral("0");
        if (Digits > 0)
            s += DecimalSeparator + QString(Digits, QLatin1Char('0'));
        return s;
    }
    Decimal d = ToDecimal(Value, Precision);
    if (d.Exp > Precision) {
        // More integer digits than the precision: scientific notation.
        QString s = d.Digits.left(1);
        if (Precision > 1)
            s += DecimalSeparator + d.Digits.mid(1);
        const int e = d.Exp - 1;
        s += QStringLiteral("E") + (e < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
             QStringLiteral("%1").arg(std::abs(e), 2, 10, QLatin1Char('0'));
        return d.Negative ? QStringLiteral("-") + s : s;
    }
    // The value rounded to Precision significant digits, then shown with Digits decimals.
    const double rounded = QString(QStringLiteral("0.") + d.Digits + QStringLiteral("e") + QString::number(d.Exp)).toDouble();
    QString s = QString::number(rounded, 'f', Digits);
    if (DecimalSeparator != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), DecimalSeparator);
    const bool isZero = rounded == 0.0 || s.count(QLatin1Char('0')) + (Digits > 0 ? 1 : 0) == s.size();
    if (d.Negative && !isZero)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString FormatGeneral(double Value, QChar DecimalSeparator)
{
    if (Value == 0.0)
        return QStringLiteral("0");
    if (!std::isfinite(Value))
        return FormatFixed(Value, 15, 0, DecimalSeparator);
    const double a = std::fabs(Value);
    QString s;
    if (a < 1e-5 || a >= 1e15) {
        // Shortest scientific form with an exponent without leading zeros ("1E-6").
        s = QString::number(Value, 'e', 14);
        const qsizetype ePos = s.indexOf(QLatin1Char('e'));
        QString mant = s.left(ePos);
        const int exp = s.mid(ePos + 1).toInt();
        if (mant.contains(QLatin1Char('.'))) {
            while (mant.endsWith(QLatin1Char('0')))
                mant.chop(1);
            if (mant.endsWith(QLatin1Char('.')))
                mant.chop(1);
        }
        s = mant + QStringLiteral("E") + (exp < 0 ? QStringLiteral("-") : QString()) + QString::number(std::abs(exp));
    } else {
        s = QString::number(Value, 'g', 15);
        if (s.contains(QLatin1Char('e')))
            s = QString::number(Value, 'f', 15);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    if (DecimalSeparator != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), DecimalSeparator);
    return s;
}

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
    const double v5 = QString(QStringLiteral("0.") + d.Digits + QStringLiteral("e") + QString::number(d.Exp)).toDouble();
    const double a = std::fabs(v5);
    if (a < 1e14) {
        QString fixed = QString::number(a, 'f', 4);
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
    return (whole ? FormatFixed(std::round(shown), 15, 0) : FormatFixed(shown, 15, 1)) + unit;
}

void LogStreamError(const std::exception *E, const QString &ObjectName, const QString &Text)
{
    QString message = Text;
    if (E)
        message += QStringLiteral(" ") + QString::fromUtf8(E->what());
    EventHandler()->AddEvent(ObjectName, message, LOG_ERR);
}

int CompareFloat2Dec(double X, double Y)
{
    // Both values rounded to two decimals as in their fixed texts.
    const double x = QString::number(X, 'f', 2).toDouble();
    const double y = QString::number(Y, 'f', 2).toDouble();
    if (x < y)
        return 0;
    if (x == y)
        return 1;
    return 2;
}

double ParseNumberTolerant(const QString &Text, bool *Ok)
{
    QString s = Text.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (Ok)
        *Ok = ok && std::isfinite(v);
    return ok && std::isfinite(v) ? v : 0.0;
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

double DauerstufenWert(QString &Text, int Kind)
{
    QString name, x, v, d, k1, k2;
    if (!ParseDauerstufe(Text, name, x, v, d, k1, k2))
        return 0;
    Text = Kind == 0 ? name : QString();
    const double X = ParseNumberTolerant(x);
    const double V = ParseNumberTolerant(v);
    const double D = ParseNumberTolerant(d);
    const bool wz = k2 == QLatin1String("WZ");
    const bool hr = k1 == QLatin1String("HR");
    switch (Kind) {
    case 1: return (wz && X != 0) ? 1.0 / X : X;
    case 2: return !hr ? V : (D > 0 ? V / D * 166.67 : 0.0);
    case 3: return D;
    case 4: return hr ? V : V * D * 60.0 / 10000.0;
    case 6: return wz ? X : (X != 0 ? 1.0 / X : 0.0);
    default: return 0;
    }
}
