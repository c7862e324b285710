#include "uParameterTables.h"

#include "uSysTools.h"
#include "uVCLToolsData.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

const QList<TParameterTableInfo> &ParameterTables()
{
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
    // A separator followed by exactly three digits (and then another separator or the end of the
    // mantissa) groups thousands, unless it is the locale's decimal separator standing alone.
    QString out;
    for (int i = 0; i < kept.size(); ++i) {
        const QChar c = kept.at(i);
        if (c != QLatin1Char('.') && c != QLatin1Char(','))
        {
            out.append(c);
            continue;
        }
        int digits = 0;
        int j = i + 1;
        while (j < kept.size() && kept.at(j).isDigit()) {
            ++digits;
            ++j;
        }
        const bool groupEnd = j >= kept.size() || kept.at(j) == QLatin1Char('.') || kept.at(j) == QLatin1Char(',') ||
                              kept.at(j) == QLatin1Char('e') || kept.at(j) == QLatin1Char('E');
        const bool leadingDigits = i > 0 && kept.at(i - 1).isDigit();
        const bool thousands = c != dec && leadingDigits && digits == 3 && groupEnd;
        if (thousands)
            continue;
        out.append(dec);
    }
    return out;
}

QStringList ParameterLines(const QList<QStringList> &Rows, const TParameterTableInfo &Info)
{
    QStringList lines;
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
    p.Von = StrToDateOrDefault(VonText, 1, 5, 1998);
    p.Bis = StrToDateOrDefault(BisText, 31, 8, 1998);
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
    DisplayTable::WriteLines(FileName, {ValueTableHeader()});
}
