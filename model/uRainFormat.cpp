/*
 * Converts numbers and dates between values and the text of rain files; its only state is a
 * constant base date. Dates use the day serial as common form between QDate and eight-digit text.
 * A failed read yields a default, 0 or false.
 */
#include "uRainFormat.h"

#include "uSysTools.h"

#include <limits>

#include <cmath>

namespace RainFormat {

namespace {
const QDate &SerialBase()
{
    static const QDate base(1899, 12, 30);
    return base;
}
} // namespace

QChar DecimalPoint() { return LocaleDecimalSeparator(); }

bool TryReadFloat(const QString &Text, double &Value)
{
    // NaN as default marks a failed read, since no finite number can be mistaken for it; Value
    // then stays untouched.
    const double v = TTools::StrToFloatDef(Text, std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(v))
        return false;
    Value = v;
    return true;
}

double ReadFloat(const QString &Text, double Default) { return TTools::StrToFloatDef(Text, Default); }

QString FormatGeneral(double Value) { return FloatToStr(Value); }

QString FormatFixed(double Value, int Decimals) { return FloatToStrFixed(Value, Decimals); }

QString PadLeft(const QString &Text, int Width)
{
    if (Text.size() >= Width)
        return Text.left(Width);
    return QString(Width - Text.size(), QLatin1Char(' ')) + Text;
}

QString Centre(const QString &Text, int Width)
{
    // Width 10 and "abc" give side 3, so the text grows to 9 characters and PadLeft adds the tenth
    // on the left.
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
    // floor drops the time of day before the base date too: -0.5 gives day -1.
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
