#pragma once
// Small text, number and date tools that every subsystem uses.
//
// Texts are QStrings; case-insensitive comparisons fold only the ASCII letters a-z, as the data
// files expect. Positions are 1-based where a routine takes a position. Dates of the data files
// are day numbers of the old component library (day 0 = 30.12.1899, fraction = time of day);
// `TDateTime` is that number.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantList>

#include <functional>
#include <optional>

class QObject;
class QUrl;
class QWidget;

using TDateTime = double;

// ---------------------------------------------------------------------------------------------
// Day numbers
// ---------------------------------------------------------------------------------------------

// Day number of a date (whole number); an invalid date gives 0.
TDateTime DateToDayNumber(const QDate &Date);
// Day number of a date and time (local wall-clock time); an invalid value gives 0.
TDateTime DateTimeToDayNumber(const QDateTime &DateTime);
// Day number of a date plus a time of day.
TDateTime DateTimeToDayNumber(const QDate &Date, const QTime &Time);
// Date part of a day number; invalid for NaN, infinite or out-of-range values.
QDate DayNumberToDate(TDateTime Value);
// Time-of-day part of a day number, to the millisecond.
QTime DayNumberToTime(TDateTime Value);
// Date and time of a day number (local time); invalid for NaN, infinite or out-of-range values.
QDateTime DayNumberToDateTime(TDateTime Value);
// The current date and time, and today, as day numbers.
TDateTime NowAsDayNumber();
TDateTime TodayAsDayNumber();

// ---------------------------------------------------------------------------------------------
// Rounding
// ---------------------------------------------------------------------------------------------

// Rounds to the nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// NaN gives 0; values beyond the 64-bit range are clamped.
qint64 Round(double X);
// Cuts off the fraction (towards zero). NaN gives 0; clamped like Round.
qint64 Trunc(double X);
// Rounds to the power of ten Digit (Digit -2 = two decimals), halves to the even digit.
double RoundTo(double X, int Digit);
// Rounds to the power of ten Digit, halves away from zero.
double SimpleRoundTo(double X, int Digit = -2);
// X rounded to the nearest multiple of Step, halves to the even multiple; 0 when Step is 0.
double RoundToStep(double Step, double X);

// ---------------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------------

// Decimal and thousand separators of the current default locale (QLocale()).
QChar LocaleDecimalSeparator();
QChar LocaleThousandSeparator();
// Both at once (the locale is asked once).
void LocaleSeparators(QChar &Decimal, QChar &Thousand);

// Keeps digits, the locale's thousand and decimal separators and "+-Ee"; a thousand separator
// becomes the decimal separator.
QString CleanFloatText(const QString &Text);
// Keeps digits, ".", "," and "+-Ee"; every "." stays; a "," becomes "." when no "." or ","
// stands to its right, else it is dropped.
QString CleanFloatTextDot(const QString &Text);
// Converts a cleaned text with the given decimal separator strictly (the whole text must be a
// number); nullopt when it does not convert or is not finite.
std::optional<double> ConvertFloatText(const QString &Text, QChar DecimalSeparator);
// Cleans with CleanFloatText and converts; Default when empty or not convertible.
double StrToFloatSafe(const QString &Text, double Default = 0.0);
// Cleans with CleanFloatTextDot, reads the number and truncates it; 0 when empty, not readable
// or outside the int range.
int StrToIntSafe(const QString &Text);
// Whole number in plain decimal notation (optional sign, digits, blanks around); Default else.
int StrToIntDef(const QString &Text, int Default);
qint64 StrToInt64Def(const QString &Text, qint64 Default);

// Fixed notation with Digits decimals and the given decimal separator, no thousand separators.
// "-0,00" never appears: a value that rounds to zero is written without sign.
QString FloatToStrFixed(double Value, int Digits, QChar DecimalSeparator);
QString FloatToStrFixed(double Value, int Digits);  // locale's decimal separator
// Like the component library's fixed format with a precision: Value is first rounded to
// Precision significant digits; when its integer part needs more digits than Precision, the
// scientific form (FloatToStrGeneral with that precision) is written instead.
QString FloatToStrF(double Value, int Precision, int Digits, QChar DecimalSeparator);
QString FloatToStrF(double Value, int Precision, int Digits);  // locale's decimal separator
// Shortest general form with up to Precision (default 15) significant digits: fixed notation
// without trailing zeros, scientific ("1,5E-7", "2E20") when the exponent is below -5 or not
// below Precision.
QString FloatToStrGeneral(double Value, int Precision, QChar DecimalSeparator);
QString FloatToStr(double Value);                          // locale's decimal separator
QString FloatToStrDot(double Value);                       // "." (for files that demand it)

// Fixed-point comparison at 11 decimals: 1 when X > Y, 0 when equal at 11 decimals, -1 when less.
// Right for negative numbers and for numbers of any size.
int CompareFloat(double X, double Y);
// Comparison at two decimals: 0 when X < Y, 1 when equal at two decimals, 2 when X > Y.
int CompareFloat2Dec(double X, double Y);
// Compares the two values written with Digits decimals (rounded as the fixed notation does):
// -1, 0 or 1.
int CompareFloatAtDecimals(double X, double Y, int Digits);

constexpr double EuroFactor = 1.95583;  // DM per EUR
double EuroToDM(double Value);
double DMToEuro(double Value);

// ---------------------------------------------------------------------------------------------
// Tokens and texts
// ---------------------------------------------------------------------------------------------

// Count times: Token = the text before the first Delimiter, and S loses it and the Delimiter.
// A round that finds no Delimiter makes Token the rest of S, empties S and stops.
void CutToken(QString &S, const QString &Delimiter, int Count, QString &Token);
QString CutToken(QString &S, const QString &Delimiter, int Count = 1);
// The same on a copy: the caller's text is unchanged.
void GetToken(const QString &S, const QString &Delimiter, int Count, QString &Token);
QString GetToken(const QString &S, const QString &Delimiter, int Count = 1);
// Number of tokens: how often a token can be cut until S is empty after trimming.
int TokenCount(const QString &S, const QString &Delimiter);
// Result = the first N characters, S loses them.
void CutLeftChars(QString &S, int N, QString &Result);
// Fill added (Length - len(S)) times on the left (Left) or right, then cut to Length characters.
void PadStr(const QString &S, const QString &Fill, int Length, bool Left, QString &Result);
QString PadStr(const QString &S, const QString &Fill, int Length, bool Left);

// Significant digits (Digits[0..Count), trailing zeros dropped, Digits holds at least 24 chars)
// and scientific exponent of Abs > 0 rounded to Precision <= 15 digits, without heap memory.
// False where the quick form cannot decide (an exact rounding tie, subnormal numbers): the
// caller then formats through Qt.
bool FastDecimalDigits(double Abs, int Precision, char *Digits, int &Count, int &Exponent);

// ASCII-only case folding, as the files and settings expect.
QString AsciiUpper(const QString &S);
QString AsciiLower(const QString &S);
bool SameTextAscii(const QString &A, const QString &B);
// Position of Sub in S without regard to ASCII case, 0-based, from From; -1 when absent.
qsizetype IndexOfAsciiCI(const QString &S, const QString &Sub, qsizetype From = 0);

// Trim as the component library does: removes characters up to and including blank (code <= 32).
QString TrimCtl(const QString &S);

// Result = the text from StartMark to EndMark (both included when WithMarks, else between
// them); with no EndMark behind the StartMark, the text before the StartMark; empty when neither
// mark occurs.
void ExtractBetween(const QString &S, const QString &StartMark, const QString &EndMark,
                    bool WithMarks, QString &Result);
QString ExtractBetween(const QString &S, const QString &StartMark, const QString &EndMark,
                       bool WithMarks);
// True when the 1-based position of Sub in S (0 when absent) lies within From..To.
bool PosInRange(const QString &Sub, const QString &S, int From, int To);
// Deletes the first occurrence of Sub; True when there was one.
bool RemoveText(QString &S, const QString &Sub);
// A + Separator + B when A is not empty, else B (B is not tested).
QString AddWithSeparator(const QString &A, const QString &B, const QString &Separator);
// A + " " + B, or B when A is empty after trimming.
QString JoinWithSpace(const QString &A, const QString &B);
// A + " " + B, or empty when B is empty after trimming.
QString PrefixIfNotEmpty(const QString &A, const QString &B);
QString IfThenStr(bool Flag, const QString &IfTrue, const QString &IfFalse = QString());
QString UpperTrim(const QString &S);
// S when it has at most N characters, else its first N - 4 characters followed by "... ".
QString AbbreviateText(const QString &S, int N);
// Mode 0 keeps the characters inside CharSet, Mode 1 those outside it.
QString FilterChars(const QString &S, const QString &CharSet, int Mode);
// Replaces at most Count occurrences (Count <= 0: all) of Old by New, ASCII case ignored, left to
// right; each search continues behind the text just inserted.
QString ReplaceTextCount(const QString &S, const QString &Old, const QString &New, int Count);
// The system's text of an error code alone; empty for 0 or an unknown code.
QString FormatSystemMessage(int Code);
// The text of an error code of a shell start (TTools::RunShellExecute, 32 or less): the codes it
// shares with the system's error numbers give their text (FormatSystemMessage), 31 (no program for
// the file's type) the text of the system's error 1155, any other code its number.
QString FormatShellMessage(int Code);
// To entities (ToEntities) or back; see the table in the implementation.
void ConvertHtmlEntities(const QString &S, bool ToEntities, QString &Result);
QString ConvertHtmlEntities(const QString &S, bool ToEntities);

// Colours as the component library stores them: 0x00BBGGRR.
using TColor = quint32;
// Entry of the fourteen-colour table (black, red, blue, green, maroon, olive, silver, navy,
// purple, teal, gray, lime, fuchsia, aqua) at Index mod 14.
TColor ColorByIndex(int Index);
// 0x00RRGGBB of a stored colour.
quint32 ColorToRGB(TColor Color);

// ---------------------------------------------------------------------------------------------
// Dates and times
// ---------------------------------------------------------------------------------------------

// The program's short date format in Qt's notation: the locale's short format with a four-digit
// year and two-digit month and day (German: "dd.MM.yyyy").
QString ShortDateFormat();
QChar DateSeparator();
QChar TimeSeparator();
// Normalises the program's short date format (see ShortDateFormat); returns whether 31.12.2099
// survives a round trip through text.
bool NormalizeShortDateFormat();
// A date in the program's short date format, and a date and time with "hh:mm:ss" behind it.
QString DateToStr(const QDate &Date);
QString DateTimeToStr(const QDateTime &DateTime);

// "ddmmyyyy" to a date; nothing when the text does not give a valid date.
std::optional<QDate> DDMMYYYYToDate(const QString &Text);
QString DateToDDMMYYYY(const QDate &Date);
// "yyyymmddhhnnss" to a date and time; non-numeric parts count as 1; nothing when invalid.
std::optional<QDateTime> YYYYMMDDHHNNSSToDateTime(const QString &Text);
QString DateTimeToYYYYMMDDHHNNSS(const QDateTime &DateTime);
// Reads a date in the program's short date format, tolerantly: one- or two-digit day and month,
// two-digit years in a window of 50 years around this year, a missing year is this year.
std::optional<QDate> StrToDateOpt(const QString &Text);
// The same with an optional time ("hh:mm" or "hh:mm:ss") behind a blank.
std::optional<QDateTime> StrToDateTimeOpt(const QString &Text);
bool IsValidDate(const QString &Text);
QDate StrToDateDef(const QString &Text, const QDate &Default);
QDateTime StrToDateTimeDef(const QString &Text, const QDateTime &Default);
// The date Day.Month.Year when the trimmed text is empty, sorts at or before "." ("." and "-"
// too) or does not convert; else the converted text.
QDate StrToDateOrDefault(const QString &Text, int Day, int Month, int Year);
// Hours, minutes and seconds split at the time separator (missing parts 0); nothing when invalid.
std::optional<QTime> TextToTime(const QString &Text);
// A date in the short date format without the year and its separator ("24.12").
QString DateToDayMonthStr(const QDate &Date);
int YearOfDate(const QDate &Date);  // 0 when invalid
int CurrentYear();
QDate FirstDayOfYear(int Year);
QDate LastDayOfYear(int Year);
// The same day and month in another year (29 February becomes 28 February in a common year).
QDate ChangeYear(const QDate &Date, int Year);
bool IsLeapYearOf(int Year);
// Sum of the month lengths before the month (February always 28) plus the day.
int DayOfYearNoLeap(const QDate &Date);

// Time stamps for time-outs: milliseconds of a monotonic clock, so neither midnight nor a change
// of the wall clock disturbs a wait.
using TTimeStamp = qint64;
TTimeStamp CurrentTimeStamp();
// True once more than Milliseconds (2000 when 0) have passed since Stamp.
bool TimeoutElapsed(TTimeStamp Stamp, qint64 Milliseconds);
// Waits Milliseconds, processing pending events in every round when ProcessMessages is set
// (callers must expect re-entry then).
void Delay(qint64 Milliseconds, bool ProcessMessages = true);

// ---------------------------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------------------------

// Appends "/" when missing (a trailing "\" of a stored path counts as present and becomes "/").
QString IncludeTrailingPathDelimiter(const QString &Path);
// Folder + "/" + Name without a second delimiter.
QString JoinPath(const QString &Folder, const QString &Name);
// Replaces "%s" by the program folder (without its trailing delimiter), then appends "/"; empty
// text stays empty.
QString ExpandProgramPath(const QString &Path);
// True when the process could change into the folder (an existing, searchable folder). The
// current folder of the process is not touched.
bool CanChangeToDirectory(const QString &Folder);

// True when the program was started with the parameter "debug" (or "debug=...").
bool IsDebugRun();

// ---------------------------------------------------------------------------------------------
// The class-level forms
// ---------------------------------------------------------------------------------------------

// Opens a URL (web page, mail link, local file) with the desktop's program for it; true when
// that could be started. The default starts "xdg-open" with the URL as its one argument; a
// program with widgets installs QDesktopServices::openUrl instead (see uControlTools).
using TUrlOpener = std::function<bool(const QUrl &Url)>;
void SetUrlOpener(TUrlOpener Opener);  // an empty opener restores the default

// Window states of a started program (accepted, not used on this platform).
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3 };

class TTools
{
public:
    TTools() = delete;

    // Count times: Token = the text before the first Delimiter, S loses it and the Delimiter.
    // A round that finds no Delimiter makes Token the rest of S (or the single character 0xFF
    // when Marker is set) and empties S; later rounds then give an empty Token (or the marker).
    static void CutToken(QString &S, const QString &Delimiter, int Count, bool Marker,
                         QString &Token);
    static QString CutToken(QString &S, const QString &Delimiter, int Count = 1,
                            bool Marker = false);
    // The same on a copy of S.
    static void GetToken(const QString &S, const QString &Delimiter, int Count, bool Marker,
                         QString &Token);
    static QString GetToken(const QString &S, const QString &Delimiter, int Count = 1,
                            bool Marker = false);
    static void PadStr(const QString &S, const QString &Fill, int Length, bool Left,
                       QString &Result);
    static QString PadStr(const QString &S, const QString &Fill, int Length, bool Left);

    static QString CleanFloatText(const QString &Text);
    // Tolerant reading: "," and "." both count as decimal separator; Default when the text is
    // empty after cleaning or does not convert (a thousand point with a decimal comma does not).
    static double StrToFloatDef(const QString &Text, double Default = 0.0);
    // Text read with StrToFloatDef (default 0) and written in fixed format.
    static void FormatFloatText(const QString &Text, int Precision, int Digits, QString &Result);
    static QString FormatFloatText(const QString &Text, int Precision, int Digits);
    // 1, 0 or -1 at 11 decimals.
    static int CompareFloat(double X, double Y);

    // Cuts token after token until S is empty after trimming.
    static QStringList SplitTokens(const QString &S, const QString &Delimiter);
    static void CutLeft(QString &S, int N, QString &Result);
    // A when B is empty after trimming, B when A is empty, else A + Separator + B.
    static QString AddWithSeparator(const QString &A, const QString &B, const QString &Separator);
    static QString IfThenStr(bool Flag, const QString &IfTrue, const QString &IfFalse = QString());
    static int IfThenInt(bool Flag, int IfTrue, int IfFalse = 0);
    static QString TrimLeftSpace(const QString &S);
    static QString FilterChars(const QString &S, const QString &CharSet, int Mode);
    static QString ReplaceText(const QString &S, const QString &Old, const QString &New);
    // Delphi-style format ("%s", "%d", "%5.2f", "%x", "%n", "%g", "%e", "%%", with index and
    // width, "*" taking the value from the arguments); never raises: a format that does not fit
    // its arguments gives an empty text, or in a "debug" run the format text itself after the
    // failure is logged.
    static QString Format(const QString &Fmt, const QVariantList &Args);
    // Text of an error code: empty for 0; otherwise the system's text, or "Windows-Error #"
    // code "<-317" when there is none.
    static QString GetWindowsErrorText(int Code);
    // "ddmmyyyy" to a date; an invalid date for empty text or an invalid date (day number 0);
    // a part that is not a number counts as 1.
    static QDate DDMMYYYYToDate(const QString &Text);
    static void StartTimeout(TTimeStamp &Stamp1, TTimeStamp &Stamp2);
    static bool TimeoutElapsed(TTimeStamp Stamp, qint64 Milliseconds);
    static QString IncludeTrailingBackslash(const QString &Path);

    // Opens File with Operation ("open", "" = "open", "edit", "explore", "print"): URLs
    // ("http:", "mailto:", "file:", ...) and documents go to the desktop's opener (see
    // SetUrlOpener); an executable file is started directly with Parameters split into an
    // argument list (quotes group, no shell ever reads the text) in Directory. Window and
    // ShowCommand are accepted for callers' sake. Returns a value above 32 on success, else the
    // error code (2 file not found, 3 path not found, 5 access denied, 31 no program to open
    // it); both are logged.
    static int RunShellExecute(QObject *Window, const QString &Operation, const QString &File,
                               const QString &Parameters, const QString &Directory,
                               int ShowCommand = SW_SHOWNORMAL);
    // The same with the arguments already as a list.
    static int RunShellExecuteArgs(QObject *Window, const QString &Operation, const QString &File,
                                   const QStringList &Arguments, const QString &Directory,
                                   int ShowCommand = SW_SHOWNORMAL);
    // Widget helpers; they live with the widgets (framework/ui, uControlTools.cpp) and are named
    // here so that callers find every TTools operation in one place.
    // Enables or disables Control and all its children; an edit becomes read-only instead
    // unless DisableEdits is set; StyleEdits colours the edit itself as enabled or disabled.
    static void SetControlEnabled(QWidget *Control, bool Enabled, bool DisableEdits = true,
                                  bool StyleEdits = false);
    // The cells of a table (QTableWidget; a "FixedCols" property > 0 puts column 0 in front of
    // every line) or list (QTreeWidget, QListWidget) as tab-separated lines with CR LF ends.
    // Below 0: From = 0, To = the last. False (Text empty) for any other control.
    static bool GridToText(QWidget *Control, int FromCol, int FromRow, int ToCol, int ToRow,
                           QString &Text);
    // The English text of a failed start's code ("Unknown Error #" code for others).
    static QString ShellExecuteErrorText(int Code);
};
