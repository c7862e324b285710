#include "uRainFormat.h"

#include <QLocale>

#include <cmath>

namespace RainFormat {

namespace {
const QDate &SerialBase()
{
    static const QDate base(1899, 12, 30);
    return base;
}

// Keeps what can belong to a number and makes "," the same as ".".
QString CleanNumber(const QString &Text)
{
    QString out;
    out.reserve(Text.size());
    for (QChar c : Text) {
        if (c.isDigit() && c.unicode() < 128)
            out.append(c);
        else if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            out.append(QLatin1Char('.'));
        else if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('e') ||
                 c == QLatin1Char('E'))
            out.append(c);
    }
    return out;
}
} // namespace

QChar DecimalPoint()
{
    const QString dp = QLocale().decimalPoint();
    return dp.isEmpty() ? QLatin1Char('.') : dp.at(0);
}

bool TryReadFloat(const QString &Text, double &Value)
{
    const QString clean = CleanNumber(Text.trimmed());
    if (clean.isEmpty())
        return false;
    bool ok = false;
    const double v = clean.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    Value = v;
    return true;
}

double ReadFloat(const QString &Text, double Default)
{
    double v = 0;
    return TryReadFloat(Text, v) ? v : Default;
}

QString FormatGeneral(double Value)
{
    QString s = QString::number(Value, 'g', 15);
    const QChar dp = DecimalPoint();
    if (dp != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), dp);
    return s;
}

QString FormatFixed(double Value, int Decimals)
{
    // Avoid "-0,0" for values that round to zero.
    const double scale = std::pow(10.0, Decimals);
    if (std::round(Value * scale) == 0.0)
        Value = 0.0;
    QString s = QString::number(Value, 'f', Decimals);
    const QChar dp = DecimalPoint();
    if (dp != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), dp);
    return s;
}

QString PadLeft(const QString &Text, int Width)
{
    if (Text.size() >= Width)
        return Text.left(Width);
    return QString(Width - Text.size(), QLatin1Char(' ')) + Text;
}

QString Centre(const QString &Text, int Width)
{
    const int side = std::max<int>(0, (Width - int(Text.size())) / 2);
    const QString pad(side, QLatin1Char(' '));
    return PadLeft(pad + Text + pad, Width);
}

int DateToSerial(const QDate &Date)
{
    return Date.isValid() ? int(SerialBase().daysTo(Date)) : 0;
}

QDate SerialToDate(double Serial)
{
    return SerialBase().addDays(qint64(std::floor(Serial)));
}

QString SerialToDDMMYYYY(double Serial)
{
    return SerialToDate(Serial).toString(QStringLiteral("ddMMyyyy"));
}

double DDMMYYYYToSerial(const QString &Text)
{
    const QString t = Text.trimmed();
    if (t.size() != 8)
        return 0;
    bool okD = false, okM = false, okY = false;
    const int d = t.left(2).toInt(&okD);
    const int m = t.mid(2, 2).toInt(&okM);
    const int y = t.mid(4, 4).toInt(&okY);
    const QDate date(okY ? y : 1, okM ? m : 1, okD ? d : 1);
    return date.isValid() ? DateToSerial(date) : 0;
}

} // namespace RainFormat
