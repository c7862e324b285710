/*
 * Reads, cleans and writes small text tables and takes over typed dates and factors, with no
 * window involved. Parameter tables go from file lines through SplitParameterLine to rows of
 * cells, and back through ParameterLines, where the table's TParameterTableInfo decides which
 * cells are cleaned as numbers or turned into marks. Value tables are read separately into two
 * lists that run in parallel. DisplayTable does the file access for both kinds.
 */
#include "uParameterTables.h"

#include "uSysTools.h"
#include "uVCLToolsData.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

const QList<TParameterTableInfo> &ParameterTables()
{
    // Column numbers count from 0: in OB5QH.DAT columns 1 and 2 are cleaned as numbers and column
    // 3 holds the mark. A MarkColumn of -1 matches no column. The list is static, so the pointers
    // ParameterTable returns stay valid.
    static const QList<TParameterTableInfo> tables = {
        {QStringLiteral("OB5RTN.DAT"), {QStringLiteral("Ort"), QStringLiteral("[r15(1)] l/sec*ha")}, {1}, -1,
         QStringLiteral("Regenspende-Parameter %s")},
        {QStringLiteral("OB5BED.DAT"), {QStringLiteral("Verbraucher"), QStringLiteral("Bedarf (Liter)")}, {1}, -1,
         QStringLiteral("Bedarfsparameter %s")},
        {QStringLiteral("OB5RET.DAT"),
         {QStringLiteral("Auffangfläche"), QStringLiteral("R (mm/qm)"), QStringLiteral("Abw. (%)")},
         {1, 2},
         -1,
         QStringLiteral("Retentionsparameter %s")},
        {QStringLiteral("OB5FIL.DAT"), {QStringLiteral("Filtertyp"), QStringLiteral("Wirkungsgrad %")}, {1}, -1,
         QStringLiteral("Filterparameter %s")},
        {QStringLiteral("OB5QH.DAT"),
         {QStringLiteral("Entnahmearmetur"), QStringLiteral("Qr [min.]"), QStringLiteral("Hfl [min]"),
          QStringLiteral("D.")},
         {1, 2},
         3,
         QStringLiteral("Pumpenparameter %s")},
    };
    return tables;
}

const TParameterTableInfo *ParameterTable(const QString &FileName)
{
    for (const TParameterTableInfo &t : ParameterTables())
        if (t.FileName.compare(FileName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList SplitParameterLine(const QString &Line, int ColCount)
{
    QStringList cells;
    QString rest = Line;
    for (int c = 0; c < ColCount; ++c) {
        // With three columns "a@b@c@d" gives "a", "b" and "c@d", while "a" alone gives "a" and two
        // empty cells.
        if (c == ColCount - 1) {
            cells.append(rest);
            rest.clear();
            break;
        }
        const int at = rest.indexOf(QLatin1Char('@'));
        if (at < 0) {
            cells.append(rest);
            rest.clear();
        } else {
            cells.append(rest.left(at));
            rest = rest.mid(at + 1);
        }
    }
    return cells;
}

QList<QStringList> ParameterRows(const QStringList &Lines, int ColCount)
{
    QList<QStringList> rows;
    for (const QString &line : Lines)
        rows.append(SplitParameterLine(line, ColCount));
    return rows;
}

QString CleanTableNumber(const QString &Text)
{
    const QChar dec = LocaleDecimalSeparator();
    QString kept;
    for (const QChar c : Text.trimmed())
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QLatin1Char('+') ||
            c == QLatin1Char('-') || c == QLatin1Char('e') || c == QLatin1Char('E'))
            kept.append(c);
    // The mantissa ends where the exponent begins.
    int mantissaEnd = 0;
    while (mantissaEnd < kept.size() && kept.at(mantissaEnd) != QLatin1Char('e') && kept.at(mantissaEnd) != QLatin1Char('E'))
        ++mantissaEnd;
    const auto isSeparator = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); };
    QList<int> separators;
    for (int i = 0; i < mantissaEnd; ++i)
        if (isSeparator(kept.at(i)))
            separators.append(i);
    // Which separators group thousands. With both kinds, the last one is the decimal separator
    // and the others group ("1.000,5"). A single kind groups only where the digits form whole
    // groups of three behind a leading group of one to three digits that does not start with 0:
    // "1.000" is one thousand, "0.125" and "12.5" are decimals. The locale's own decimal
    // separator standing alone is always the decimal separator ("0,150").
    QList<bool> grouping(separators.size(), false);
    if (!separators.isEmpty()) {
        bool bothKinds = false;
        for (int i : separators)
            bothKinds = bothKinds || kept.at(i) != kept.at(separators.first());
        if (bothKinds) {
            for (int k = 0; k + 1 < separators.size(); ++k)
                grouping[k] = true;
        } else {
            int first = 0;
            while (first < mantissaEnd && (kept.at(first) == QLatin1Char('+') || kept.at(first) == QLatin1Char('-')))
                ++first;
            const int lead = separators.first() - first;
            // The lead is counted behind the sign, so "-1.000" has a lead of 1. Testing it first
            // also makes sure that a digit place exists before its character is compared with 0;
            // ".500" has a lead of 0 and is no grouping.
            bool groups = lead >= 1 && lead <= 3 && kept.at(first) != QLatin1Char('0');
            for (int k = 0; k < separators.size() && groups; ++k) {
                // The last group ends with the mantissa: in "12.5" only one digit follows, so the
                // point is a decimal one, while "1.234.567" has three digits behind both points.
                const int next = k + 1 < separators.size() ? separators[k + 1] : mantissaEnd;
                groups = next - separators[k] - 1 == 3;
                for (int j = separators[k] + 1; j < next && groups; ++j)
                    groups = kept.at(j).isDigit();
            }
            // The digits alone cannot decide here: "1.000" stays "1.000" where the locale uses a
            // decimal point and becomes "1000" where it uses a comma.
            if (separators.size() == 1 && kept.at(separators.first()) == dec)
                groups = false;
            if (groups)
                grouping.fill(true);
        }
    }
    QString out;
    for (int i = 0; i < kept.size(); ++i) {
        const int k = i < mantissaEnd ? int(separators.indexOf(i)) : -1;
        if (k < 0) {
            out.append(kept.at(i));
            continue;
        }
        // A grouping separator is left out and a decimal one is written as the locale's, so with a
        // decimal comma "1.000,5" becomes "1000,5" and "0.125" becomes "0,125".
        if (!grouping[k])
            out.append(dec);
    }
    return out;
}

QStringList ParameterLines(const QList<QStringList> &Rows, const TParameterTableInfo &Info)
{
    QStringList lines;
    // Works on a copy, so the caller's rows keep their text as typed. Short rows are filled up to
    // give each line a cell per title.
    for (QStringList row : Rows) {
        while (row.size() < Info.Titles.size())
            row.append(QString());
        for (int c = 0; c < row.size(); ++c) {
            if (Info.NumberColumns.contains(c))
                row[c] = CleanTableNumber(row[c]);
            else if (c == Info.MarkColumn)
                row[c] = row[c].trimmed().isEmpty() ? QString() : QStringLiteral("X");
        }
        lines.append(row.join(QLatin1Char('@')));
    }
    return lines;
}

std::optional<QList<QStringList>> ReadParameterTable(const QString &FileName, int ColCount)
{
    const std::optional<QStringList> lines = DisplayTable::ReadLines(FileName);
    if (!lines || lines->isEmpty())
        return std::nullopt;
    return ParameterRows(*lines, ColCount);
}

bool WriteParameterTable(const QString &FileName, const QList<QStringList> &Rows,
                         const TParameterTableInfo &Info)
{
    return DisplayTable::WriteLines(FileName, ParameterLines(Rows, Info));
}

QDate DefaultIrrigationStart() { return QDate(1998, 5, 1); }
QDate DefaultIrrigationEnd() { return QDate(1998, 8, 31); }

QString SwappedPeriodText()
{
    return QStringLiteral("\"Von\"-Angabe ist grösser als die \"Bis\"-Angabe! Standardwerte werden eingesetzt.");
}

TIrrigationPeriod TakeIrrigationPeriod(const QString &VonText, const QString &BisText)
{
    TIrrigationPeriod p;
    // These fallback dates repeat DefaultIrrigationStart and DefaultIrrigationEnd and must be
    // changed together with them.
    p.Von = StrToDateOrDefault(VonText, 1, 5, 1998);
    p.Bis = StrToDateOrDefault(BisText, 31, 8, 1998);
    // Equal dates count as swapped too. A start of 1 September 1998 with a blank end also lands
    // here, since the end becomes 31 August, and both dates are replaced.
    if (p.Bis <= p.Von) {
        p.Von = DefaultIrrigationStart();
        p.Bis = DefaultIrrigationEnd();
        p.Swapped = true;
    }
    return p;
}

double TakeFactor(const QString &Text)
{
    return StrToFloatSafe(Text, 0.0);
}

TValueTable ReadValueTable(const QString &FileName, bool SkipHeader, bool AddEmpty)
{
    TValueTable t;
    if (!QFileInfo::exists(FileName)) {
        t.Status = TValueTable::Missing;
        return t;
    }
    const std::optional<QStringList> lines = DisplayTable::ReadLines(FileName);
    if (!lines) {
        t.Status = TValueTable::Unreadable;
        return t;
    }
    // From here on Items and Values must grow together, since an entry's text and value share one
    // index. A file without lines still counts as Read and gives no entries beyond the one of
    // AddEmpty.
    t.Status = TValueTable::Read;
    if (AddEmpty) {
        t.Items.append(QString());
        t.Values.append(QString());
    }
    for (int i = SkipHeader ? 1 : 0; i < lines->size(); ++i) {
        const QString &line = lines->at(i);
        if (line.trimmed().isEmpty())
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        t.Items.append((eq < 0 ? line : line.left(eq)).trimmed());
        t.Values.append(eq < 0 ? QString() : line.mid(eq + 1).trimmed());
    }
    return t;
}

QString ValueTableHeader()
{
    return QStringLiteral("Bezeichnung=Typbezeichner;Typcode ohne Buchstabe;Punkte");
}

void CreateValueTable(const QString &FileName)
{
    // No test for an existing file is made here; Missing from ReadValueTable tells when a new
    // table is due. Read back with SkipHeader, the new table has no entries.
    DisplayTable::WriteLines(FileName, {ValueTableHeader()});
}
