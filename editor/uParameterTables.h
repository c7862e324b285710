#pragma once
// The shipped parameter tables without windows: the five "@"-separated tables of the calculation
// parameter dialog (rows, number cells, files), the default irrigation period and the
// "name=value" tables of the editor's value boxes.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One of the five tables of the calculation parameter dialog.
struct TParameterTableInfo
{
    QString FileName;      // in the system data folder
    QStringList Titles;    // column titles (the grid's title row)
    QList<int> NumberColumns; // columns (from 0) written as numbers
    int MarkColumn = -1;   // column written as "X" when not blank, else empty
    QString KindText;      // the message kind, "%s" replaced by what failed
};
// The tables in their load and save order: OB5RTN, OB5BED, OB5RET, OB5FIL, OB5QH.
const QList<TParameterTableInfo> &ParameterTables();
const TParameterTableInfo *ParameterTable(const QString &FileName);

// One line cut into exactly ColCount cells at "@": missing cells are empty, the last cell keeps
// the rest of the line (a surplus "@" included).
QStringList SplitParameterLine(const QString &Line, int ColCount);
// The rows of a file's lines.
QList<QStringList> ParameterRows(const QStringList &Lines, int ColCount);
// A number cell as written: digits, the decimal separator of the locale and "+-Ee". A thousands
// separator stays a thousands separator ("1.000" is one thousand, "1.000,5" one thousand and a
// half); a "." or "," that cannot group thousands ("0.125", "12.5", or the locale's decimal
// separator standing alone) is read as the decimal separator.
QString CleanTableNumber(const QString &Text);
// The file lines of the rows, each cell cleaned as its column asks.
QStringList ParameterLines(const QList<QStringList> &Rows, const TParameterTableInfo &Info);
// Reads a table file; nothing when it is missing, unreadable or empty.
std::optional<QList<QStringList>> ReadParameterTable(const QString &FileName, int ColCount);
// Writes a table file whole (temporary file, then rename); false when that failed.
bool WriteParameterTable(const QString &FileName, const QList<QStringList> &Rows,
                         const TParameterTableInfo &Info);

// The default irrigation period as taken over from the two edits ("dd.mm"). A blank, "." or
// unreadable text gives 1 May or 31 August 1998; an end that is not after the start gives both
// defaults and Swapped.
struct TIrrigationPeriod
{
    QDate Von;
    QDate Bis;
    bool Swapped = false;
};
TIrrigationPeriod TakeIrrigationPeriod(const QString &VonText, const QString &BisText);
QDate DefaultIrrigationStart();
QDate DefaultIrrigationEnd();
// The warning for a period whose end is not after its start.
QString SwappedPeriodText();
// A factor as taken over: the cleaned number, 0 when the text is none.
double TakeFactor(const QString &Text);

// A "name=value" table of the editor's value boxes.
struct TValueTable
{
    enum TStatus { Read, Missing, Unreadable };
    TStatus Status = Missing;
    QStringList Items;
    QStringList Values;
};
// Reads FileName: with SkipHeader the first line is a header; with AddEmpty an empty item and
// value come first. Each line gives the trimmed text before the first "=" and the trimmed rest.
TValueTable ReadValueTable(const QString &FileName, bool SkipHeader, bool AddEmpty);
// Writes a missing value table with its header line only; failures are ignored.
void CreateValueTable(const QString &FileName);
// The header line of a new value table.
QString ValueTableHeader();
