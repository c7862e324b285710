#include "uFileImporter.h"

#include "uSysTools.h"
#include "uVCLToolsData.h"

#include <QFileInfo>

void TFileImporter::SetFileName(const QString &Name)
{
    if (Name != m_fileName) {
        Clear();
        m_fileName = Name;
    }
}

void TFileImporter::Clear()
{
    m_lines.clear();
    m_loaded = false;
    m_columns.clear();
}

int TFileImporter::LoadFile()
{
    if (m_loaded)
        return 0;
    if (m_fileName.isEmpty() || !QFileInfo(m_fileName).isFile())
        return 2;
    // UTF-8 when the bytes are valid UTF-8, else Windows-1252: exported files come from both.
    const auto lines = DisplayTable::ReadLines(m_fileName);
    if (!lines)
        return 2;
    m_lines = *lines;
    m_loaded = true;
    return 0;
}

int TFileImporter::CheckSettings() const
{
    if (m_fileName.isEmpty())
        return 2;
    if (!QFileInfo(m_fileName).isFile())
        return 3;
    return 0;
}

bool TFileImporter::DetectFormat()
{
    if (LoadFile() != 0 || m_lines.isEmpty() || m_lines.first().isEmpty())
        return true;
    QString line = m_lines.first();
    QString separator;
    QString qualifier;
    const QChar first = line.at(0);
    if (first == QLatin1Char('"') || first == QLatin1Char('\'')) {
        qualifier = QString(first);
        line.remove(0, 1);
        CutToken(line, qualifier, 1);          // the first field's text
        separator = CutToken(line, qualifier, 1); // what stands between it and the next field
    } else if (line.contains(QLatin1Char('\t'))) {
        separator = QStringLiteral("\t");
    } else if (line.contains(QLatin1Char(','))) {
        separator = QStringLiteral(",");
    } else if (line.contains(QLatin1Char(';'))) {
        separator = QStringLiteral(";");
    }
    FieldSeparator = separator;
    TextQualifier = qualifier;
    return false;
}

QStringList TFileImporter::SplitLine(const QString &Line) const
{
    const QString separator = FieldSeparator.isEmpty() ? QStringLiteral(",") : FieldSeparator;
    const QString &q = TextQualifier;
    QStringList fields;
    QString rest = Line;
    // Field after field until the rest of the line is blank. A separator inside a qualified
    // field does not split it: "1,5" in a comma-separated file stays one value.
    while (!TrimCtl(rest).isEmpty()) {
        qsizetype pos = -1;
        bool quoted = false;
        for (qsizetype i = 0; i < rest.size();) {
            if (!q.isEmpty() && QStringView(rest).mid(i).startsWith(q)) {
                quoted = !quoted;
                i += q.size();
                continue;
            }
            if (!quoted && QStringView(rest).mid(i).startsWith(separator)) {
                pos = i;
                break;
            }
            ++i;
        }
        if (pos < 0) {
            fields << rest;
            rest.clear();
        } else {
            fields << rest.left(pos);
            rest = rest.mid(pos + separator.size());
        }
    }
    for (QString &f : fields) {
        if (!q.isEmpty())
            f.remove(q);
        if (Trim)
            f = f.trimmed();
    }
    return fields;
}

int TFileImporter::ReadFieldNames(QStringList &List)
{
    const int c = CheckSettings();
    if (c != 0)
        return c;
    if (LoadFile() != 0 || m_lines.isEmpty())
        return 0;
    // Names are shown as they stand: no trimming here.
    const bool trim = Trim;
    Trim = false;
    List << SplitLine(m_lines.first());
    Trim = trim;
    return 0;
}

int TFileImporter::ReadRecords()
{
    const int c = CheckSettings();
    if (c != 0)
        return -c;
    const int first = HeaderRow ? 1 : 0;
    const int last = int(m_lines.size()) - 1;
    if (first > last)
        return 0;
    // Column of each source position, looked up once.
    int maxPos = -1;
    std::vector<std::pair<int, TColumn *>> byPos;
    for (TColumn &col : m_columns) {
        bool ok = false;
        const int pos = col.Name.toInt(&ok);
        if (ok && pos >= 0) {
            byPos.emplace_back(pos, &col);
            maxPos = std::max(maxPos, pos);
        }
    }
    std::vector<std::vector<TColumn *>> columnsAt(size_t(maxPos + 1));
    for (const auto &[pos, col] : byPos)
        columnsAt[size_t(pos)].push_back(col);

    for (int i = first; i <= last; ++i) {
        if (OnProgress && !OnProgress(this, first, i, last))
            return irStopped;
        const QStringList fields = SplitLine(m_lines.at(i));
        // Every column gets exactly one value per record, so that the columns stay aligned
        // whatever order the wizard named them in: a line with fewer fields gives empty ones.
        for (int pos = 0; pos <= maxPos; ++pos) {
            const QString value = pos < fields.size() ? fields.at(pos) : QString();
            for (TColumn *col : columnsAt[size_t(pos)])
                col->Values.append(value);
        }
    }
    return last - first + 1;
}

QStringList TFileImporter::ColumnNames() const
{
    QStringList names;
    for (const TColumn &c : m_columns)
        names << c.Name;
    return names;
}

void TFileImporter::ClearColumns()
{
    m_columns.clear();
}

int TFileImporter::AddColumn(const QString &Name)
{
    m_columns.push_back({Name, {}});
    return int(m_columns.size()) - 1;
}

QStringList *TFileImporter::GetColumnValues(int Index)
{
    if (Index < 0 || Index >= int(m_columns.size()))
        return nullptr;
    return &m_columns[size_t(Index)].Values;
}

QStringList *TFileImporter::FindColumnValues(const QString &Name)
{
    for (TColumn &c : m_columns)
        if (c.Name == Name)
            return &c.Values;
    return nullptr;
}
