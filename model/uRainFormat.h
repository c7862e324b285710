#pragma once
// Number and date forms of rain data files and heavy-rain tables.
//
// Values are written with the decimal separator of the user's locale and read tolerantly:
// "," and "." are both taken as the decimal separator, so files move between machines.
// Days are counted as date serials: whole days since 30.12.1899.

#include <QDate>
#include <QString>

namespace RainFormat {

// Decimal separator of the user's locale.
QChar DecimalPoint();

// Reads a decimal number, "," or "." accepted; Default when the text is empty or no number.
double ReadFloat(const QString &Text, double Default = 0.0);
// Like ReadFloat, but says whether the text held a number at all.
bool TryReadFloat(const QString &Text, double &Value);

// Shortest general form with up to 15 significant digits, locale decimal separator.
QString FormatGeneral(double Value);
// Fixed-point form with the given decimals, locale decimal separator.
QString FormatFixed(double Value, int Decimals);

// Right-aligns in Width characters; longer texts are cut to their first Width characters.
QString PadLeft(const QString &Text, int Width);
// Centres in Width characters: (Width - length) div 2 blanks on each side, then padded on the
// left to Width and cut to Width.
QString Centre(const QString &Text, int Width);

// Date serial of a date (days since 30.12.1899); 0 for an invalid date.
int DateToSerial(const QDate &Date);
// Date of a date serial (its whole part).
QDate SerialToDate(double Serial);
// "ddmmyyyy" of a date serial.
QString SerialToDDMMYYYY(double Serial);
// Date serial of a "ddmmyyyy" text; 0 for an empty or invalid text.
double DDMMYYYYToSerial(const QString &Text);

} // namespace RainFormat
