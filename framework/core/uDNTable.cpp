/*
 * Reads DATANORM 3 and 4 article files and lets a caller step through the articles by one of three
 * indexes. SetFileName accepts a file by its detected type, and Open then loads the index files or
 * rebuilds them from the data. Every index entry holds a key and the byte position of its record.
 * GoTo seeks to that position, splits the record into the field objects, gathers the text records
 * around it and works out the calculated field. All reading shares the one position of m_file, so
 * each path seeks before it reads. Failures inside Open, ReIndex and GoTo end as a false result.
 */
#include "uDNTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <QSet>
#include <QtNumeric>

#include <algorithm>
#include <stdexcept>

namespace {

// A line longer than this is still consumed whole, but only this much of it is kept: no field
// of either format lies that far out, and a damaged file without line ends cannot fill memory.
constexpr qint64 MaxRecordBytes = 1 << 20;

// Stands between key and position in an index line, so key "4711" at byte 2048 is written as
// "4711###2048".
const QString IndexSeparator = QStringLiteral("###");

// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString DecodeRecord(const QByteArray &Bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error, instead of
    // being held back for a next call. A lone Windows-1252 umlaut such as byte FC is not valid
    // UTF-8 either, so such records reach the second decoder.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(Bytes);
    if (!utf8.hasError())
        return text;
    // Not each Qt build knows this code page by name; Latin-1 then takes its place and never
    // fails.
    QStringDecoder ansi("windows-1252");
    return ansi.isValid() ? ansi.decode(Bytes) : QString::fromLatin1(Bytes);
}

// File times are compared in whole seconds, because a file system may drop the fraction when an
// index file is stamped: 12:00:05.700 and 12:00:05.000 count as equal.
qint64 Seconds(const QDateTime &Time)
{
    return Time.toSecsSinceEpoch();
}

} // namespace

QString TDNField::GetValue() const
{
    // ParseRecord fills only Lines for this type, so Value stays empty and must not be read
    // directly.
    if (Type == ftLines)
        return Lines.join(QStringLiteral("\r\n"));
    return Value;
}

// The order of the indexes is fixed: the place in m_indexes is the number in the index file's
// name, and GoTo and ReIndex rely on the primary index being number 0. Its empty name also keeps
// it out of the sorting.
TDNTable::TDNTable(QObject *Owner)
    : QObject(Owner)
{
    DefineFields();
    auto primary = std::make_unique<TDNIndexDef>();
    primary->Unique = true;
    primary->Fields = {QStringLiteral("ARTNR")};
    auto kurztext = std::make_unique<TDNIndexDef>();
    kurztext->Name = QStringLiteral("Kurztext_");
    kurztext->Fields = {QStringLiteral("KURZTEXT")};
    auto gruppe = std::make_unique<TDNIndexDef>();
    gruppe->Name = QStringLiteral("Gruppe_");
    gruppe->Fields = {QStringLiteral("GRUPPE")};
    m_indexes.push_back(std::move(primary));
    m_indexes.push_back(std::move(kurztext));
    m_indexes.push_back(std::move(gruppe));
    // These pointers are not owned; they stay valid because the index objects live as long as the
    // table.
    for (const auto &index : m_indexes)
        m_indexRefs << index.get();
}

TDNTable::~TDNTable()
{
    Close();
}

void TDNTable::DefineFields()
{
    struct Def
    {
        const char *Name;
        int Type;
        const char *Kind;
        int Pos1, Len1, Pos2, Len2, Field1, Field2;
    };
    // Columns: name, type, record kind, then start and length of one or two parts for DATANORM 3,
    // then one or two field numbers for DATANORM 4. Zero means that the part does not exist.
    // KURZTEXT, for example, is columns 20 to 59 plus 60 to 99 in format 3, and fields 5 and 6 in
    // format 4.
    static const Def defs[] = {
        {"RECID", TDNField::ftText, "AN", 1, 2, 0, 0, 1, 2},
        {"ARTNR", TDNField::ftText, "AN", 3, 15, 0, 0, 3, 0},
        {"DIRECTION", TDNField::ftCode, "AN", 18, 2, 0, 0, 0, 0},
        {"KURZTEXT", TDNField::ftText, "AN", 20, 40, 60, 40, 5, 6},
        {"ANZAHLCODE", TDNField::ftText, "AN", 100, 1, 0, 0, 7, 0},
        {"MENGENCODE", TDNField::ftText, "AN", 101, 1, 0, 0, 8, 0},
        {"EINHEIT", TDNField::ftText, "AN", 102, 4, 0, 0, 9, 0},
        {"PREIS", TDNField::ftText, "AN", 106, 8, 0, 0, 10, 0},
        {"RABATT", TDNField::ftText, "AN", 114, 2, 0, 0, 11, 0},
        {"GRUPPE", TDNField::ftText, "AN", 118, 3, 0, 0, 12, 0},
        {"LAGERNR", TDNField::ftText, "AN", 121, 8, 0, 0, 13, 0},
        {"BESCHREIBUNG", TDNField::ftLines, "TN", 20, 49, 71, 49, 5, 6},
    };
    for (const Def &d : defs) {
        auto field = std::make_unique<TDNField>();
        field->Name = QString::fromLatin1(d.Name);
        field->Type = d.Type;
        field->RecordKind = QString::fromLatin1(d.Kind);
        field->Pos1 = d.Pos1;
        field->Len1 = d.Len1;
        field->Pos2 = d.Pos2;
        field->Len2 = d.Len2;
        field->Field1 = d.Field1;
        field->Field2 = d.Field2;
        field->TwoPart = d.Pos2 > 0 || d.Field2 > 0;
        m_fields.push_back(std::move(field));
    }
    // This field has no record kind, so ParseRecord passes it over and Calculate alone gives it a
    // value.
    auto anzahl = std::make_unique<TDNField>();
    anzahl->Name = QStringLiteral("ANZAHL");
    anzahl->Calculated = true;
    m_fields.push_back(std::move(anzahl));
}

// Returns null for an unknown name. The callers in this class use the result unchecked, so the
// names they pass must stay in the table of DefineFields.
TDNField *TDNTable::FieldByName(const QString &Name)
{
    for (const auto &field : m_fields)
        if (field->Name.compare(Name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TDNTableType TDNTable::DetectType(const QString &FileName)
{
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return dnttNoDataNorm;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return dnttNoDataNorm;
    // Format 3 is told by a fixed place: the 12 bytes from offset 88, columns 89 to 100, must hold
    // the mark. Any other file is format 4 if its first line contains the word anywhere, so the
    // stricter test has to come first.
    const QByteArray head = file.read(128);
    if (head.size() >= 100 && head.mid(88, 12) == "DATANORM 3.0")
        return dnttDataNorm3;
    file.seek(0);
    const QByteArray firstLine = file.readLine(MaxRecordBytes);
    if (firstLine.contains("DATANORM"))
        return dnttDataNorm4;
    return dnttNoDataNorm;
}

void TDNTable::SetFileName(const QString &Name)
{
    if (Name.isEmpty()) {
        if (!m_fileName.isEmpty())
            Close();
        m_fileName.clear();
        return;
    }
    if (Name == m_fileName)
        return;
    // The type is stored even when the file is refused; the name and an open table change only for
    // a recognised file. An accepted file is not opened here.
    m_type = DetectType(Name);
    if (m_type != dnttNoDataNorm) {
        Close();
        m_fileName = Name;
    }
}

// Gives "artikel.ix0" for "artikel.001" and N = 0. A name that begins with its only "." is kept
// whole too.
QString TDNTable::IndexFileName(const QString &DataFile, int N)
{
    const QFileInfo info(DataFile);
    QString base = info.fileName();
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    // A name without "." keeps all of it: an empty base would give every such file of the
    // folder the same index files.
    if (dot > 0)
        base.truncate(dot);
    return info.dir().filePath(base + QStringLiteral(".ix") + QString::number(N));
}

// Returns true at once when already open. Any failure, an exception from a handler included,
// closes the table again before OnOpenError is called, so the handler sees a closed table.
bool TDNTable::Open()
{
    if (m_open)
        return true;
    if (m_fileName.isEmpty() || !QFileInfo(m_fileName).isFile()) {
        if (OnOpenError)
            OnOpenError(this);
        return false;
    }
    try {
        m_file = std::make_unique<TDNTableFile>(m_fileName);
        if (!m_file->open(QIODevice::ReadOnly))
            throw std::runtime_error("open");
        // Must be set before First below, since GoTo loads nothing while the table counts as
        // closed.
        m_open = true;
        if (!IndexFilesCurrent() || !LoadIndexes()) {
            if (OnReIndex)
                OnReIndex(this);
            if (!ReIndex())
                throw std::runtime_error("index");
            // A folder that cannot be written (a data medium) still gives a usable table; the
            // indexes are then built again at the next opening.
            WriteIndexes();
        }
        m_currentIndex = 0;
        m_indexName.clear();
        // The result is ignored on purpose of the return value: a file without articles still
        // opens, with no current record.
        First();
        return true;
    } catch (...) {
        Close();
        if (OnOpenError)
            OnOpenError(this);
        return false;
    }
}

// May be called repeatedly. File name and type are kept, so Open can be called again afterwards.
void TDNTable::Close()
{
    for (const auto &index : m_indexes) {
        index->Entries.clear();
        index->Current = -1;
        index->Bof = index->Eof = true;
    }
    if (m_file)
        m_file->close();
    m_file.reset();
    m_open = false;
    m_position = m_prevArticle = m_nextArticle = -1;
    ClearValues();
}

void TDNTable::Loaded()
{
    if (AutoOpen)
        Open();
}

// One missing or differently dated index file is enough to have all of them rebuilt.
bool TDNTable::IndexFilesCurrent() const
{
    const QDateTime data = QFileInfo(m_fileName).lastModified();
    for (int n = 0; n < int(m_indexes.size()); ++n) {
        const QFileInfo index(IndexFileName(m_fileName, n));
        if (!index.isFile() || Seconds(index.lastModified()) != Seconds(data))
            return false;
    }
    return true;
}

// Entries are taken in the order of the lines, without sorting, so the files must hold the order
// that ReIndex made. A false result may leave some indexes filled; ReIndex clears them first.
bool TDNTable::LoadIndexes()
{
    for (int n = 0; n < int(m_indexes.size()); ++n) {
        TDNIndexDef &index = *m_indexes[n];
        index.Entries.clear();
        QFile file(IndexFileName(m_fileName, n));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QString text = DecodeRecord(file.readAll());
        for (QString line : text.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.isEmpty())
                continue;
            // The position is a number and never holds the separator, so a key that does is
            // cut at the last one.
            const qsizetype at = line.lastIndexOf(IndexSeparator);
            TDNIndexDef::TEntry entry;
            if (at < 0) {
                entry.Key = line;
            } else {
                entry.Key = line.left(at);
                bool ok = false;
                entry.Position = line.mid(at + IndexSeparator.size()).trimmed().toLongLong(&ok);
                if (!ok)
                    entry.Position = 0;
            }
            index.Entries.push_back(entry);
        }
    }
    return true;
}

bool TDNTable::WriteIndexes()
{
    const QDateTime data = QFileInfo(m_fileName).lastModified();
    bool ok = true;
    for (int n = 0; n < int(m_indexes.size()); ++n) {
        const QString name = IndexFileName(m_fileName, n);
        // The new content replaces the old file only at commit, so a failed write leaves no
        // half-written index. One failure does not stop the other indexes from being written.
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly)) {
            ok = false;
            continue;
        }
        QByteArray out;
        for (const TDNIndexDef::TEntry &entry : m_indexes[n]->Entries)
            out += entry.Key.toUtf8() + IndexSeparator.toLatin1() +
                   QByteArray::number(entry.Position) + "\r\n";
        file.write(out);
        if (!file.commit()) {
            ok = false;
            continue;
        }
        // The index counts as current while its time equals the data file's.
        QFile stamp(name);
        if (!stamp.open(QIODevice::ReadWrite) ||
            !stamp.setFileTime(data, QFileDevice::FileModificationTime))
            ok = false;
    }
    return ok;
}

// Reads one line from the current file position and leaves the position after it. Returns false
// only without a file or at its end; a blank line is a record with empty text. RecordStart is
// taken before reading, as the indexes need the start of the record.
bool TDNTable::ReadRecord(QString &Record)
{
    Record.clear();
    if (!m_file || m_file->atEnd())
        return false;
    m_file->RecordStart = m_file->pos();
    // The whole line, however long: a record is never cut in two. It is read in small pieces, so
    // a short record costs no more than its own length.
    QByteArray bytes;
    char chunk[4096];
    for (;;) {
        // Takes at most 4095 bytes, as readLine keeps one for the closing zero. A piece that does
        // not end in a line feed is continued by the next round, and bytes beyond the limit are
        // read but dropped.
        const qint64 n = m_file->readLine(chunk, qint64(sizeof(chunk)));
        if (n <= 0)
            break;
        if (bytes.size() < MaxRecordBytes)
            bytes.append(chunk, qsizetype(std::min<qint64>(n, MaxRecordBytes - bytes.size())));
        if (chunk[n - 1] == '\n')
            break;
    }
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    Record = DecodeRecord(bytes);
    return true;
}

void TDNTable::ClearValues()
{
    for (const auto &field : m_fields) {
        field->Value.clear();
        field->Lines.clear();
    }
}

// Spreads one record over the fields whose record kind matches it. Values are replaced but text
// lines are appended, so ClearValues has to run before a new article, while several text records
// in a row add up. TextsOnly leaves the article's own values untouched.
void TDNTable::ParseRecord(const QString &Record, bool TextsOnly)
{
    const bool dn3 = m_type == dnttDataNorm3;
    const QStringList parts = dn3 ? QStringList() : Record.split(QLatin1Char(';'));
    auto fieldAt = [&parts](int Number) {
        // Field numbers count from 1; a number past the end of a short record gives an empty text.
        return Number >= 1 && Number <= parts.size() ? parts.at(Number - 1) : QString();
    };
    for (const auto &f : m_fields) {
        if (f->Calculated || f->RecordKind.size() != 2)
            continue;
        if (TextsOnly && f->Type != TDNField::ftLines)
            continue;
        QString first, second;
        bool hasSecond = false;
        if (dn3) {
            if (Record.left(2) != f->RecordKind)
                continue;
            // Columns count from 1 and mid from 0. A record shorter than the column gives an empty
            // text, not an error.
            first = Record.mid(f->Pos1 - 1, f->Len1);
            if (f->Pos2 > 0) {
                second = Record.mid(f->Pos2 - 1, f->Len2);
                hasSecond = true;
            }
        } else {
            // In format 4 the kind is two fields of one letter: "A;N;" has A at offset 0 and N at
            // offset 2, with the separator between them.
            if (Record.size() < 3 || Record.at(0) != f->RecordKind.at(0) ||
                Record.at(2) != f->RecordKind.at(1))
                continue;
            if (f->Field1 <= 0)
                continue;
            first = fieldAt(f->Field1);
            if (f->Field2 > 0) {
                second = fieldAt(f->Field2);
                hasSecond = true;
            }
        }
        if (f->Type == TDNField::ftLines) {
            f->Lines << first;
            if (hasSecond)
                f->Lines << second;
        } else {
            f->Value = hasSecond ? first + second : first;
        }
    }
}

// ANZAHL is the count times a power of ten picked by the quantity code: count "5" with code "2"
// gives 5 * 100 = "500". An unreadable count gives "0", while an unknown code leaves the value
// empty as ClearValues made it.
void TDNTable::Calculate()
{
    TDNField *anzahl = FieldByName(QStringLiteral("Anzahl"));
    const QString code = FieldByName(QStringLiteral("MengenCode"))->Value.trimmed();
    bool ok = false;
    qint64 count = FieldByName(QStringLiteral("AnzahlCode"))->Value.trimmed().toLongLong(&ok);
    if (!ok)
        count = 0;
    static const QStringList codes = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3")};
    const qsizetype factor = codes.indexOf(code);
    if (factor < 0)
        return;
    static const qint64 factors[] = {1, 10, 100, 1000};
    // A count too large for the product is as unreadable as text.
    qint64 product = 0;
    if (qMulOverflow(count, factors[factor], &product))
        product = 0;
    anzahl->Value = QString::number(product);
}

bool TDNTable::IsArticle(const QString &Record) const
{
    if (m_type == dnttDataNorm3)
        return Record.left(2).toUpper() == QLatin1String("AN");
    const QStringList parts = Record.split(QLatin1Char(';'));
    return parts.size() >= 2 && (parts.at(0) + parts.at(1)).toUpper() == QLatin1String("AN");
}

// Fills the entries in memory in one pass over the file; Open writes the index files afterwards.
// It needs an open file, selects the primary index again and leaves no field values behind.
bool TDNTable::ReIndex()
{
    if (!m_file)
        return false;
    m_building = true;
    bool ok = true;
    try {
        if (BeforeCreateIndex)
            BeforeCreateIndex(this);
        for (const auto &index : m_indexes)
            index->Entries.clear();
        if (!m_file->seek(0))
            throw std::runtime_error("seek");
        QString record;
        ReadRecord(record); // the header
        int count = 0;
        while (m_file->pos() < m_file->size()) {
            if (!ReadRecord(record))
                break;
            if (IsArticle(record)) {
                // Without this the key of the previous article would remain in a field that the
                // new record does not fill.
                ClearValues();
                ParseRecord(record);
                for (const auto &index : m_indexes) {
                    QString key;
                    for (const QString &name : std::as_const(index->Fields))
                        key += FieldByName(name)->Value;
                    index->Entries.push_back({key, m_file->RecordStart});
                }
            }
            // Lets pending events run every 256 records, so that a window stays responsive during
            // a long build.
            if (++count % 256 == 0 && QCoreApplication::instance())
                QCoreApplication::processEvents();
        }
        for (const auto &index : m_indexes) {
            // Only the primary index drops duplicates, and it compares case-sensitively; the other
            // two still list every article.
            if (index->Unique) {
                // The first of equal keys stays; the file order is kept.
                QSet<QString> seen;
                std::vector<TDNIndexDef::TEntry> kept;
                for (const auto &entry : index->Entries)
                    if (!seen.contains(entry.Key)) {
                        seen.insert(entry.Key);
                        kept.push_back(entry);
                    }
                index->Entries = std::move(kept);
            }
            // The primary index must stay in file order, because GoTo finds the neighbouring
            // articles through it. The stable sort leaves equal keys of the others in file order
            // too.
            if (!index->Name.isEmpty())
                std::stable_sort(index->Entries.begin(), index->Entries.end(),
                                 [](const TDNIndexDef::TEntry &A, const TDNIndexDef::TEntry &B) {
                                     return QString::compare(A.Key, B.Key, Qt::CaseInsensitive) < 0;
                                 });
        }
        m_currentIndex = 0;
        m_indexName.clear();
        if (AfterCreateIndex)
            AfterCreateIndex(this);
    } catch (...) {
        ok = false;
    }
    ClearValues();
    m_building = false;
    return ok;
}

TDNIndexDef *TDNTable::CurrentIndex()
{
    return m_indexes[size_t(m_currentIndex)].get();
}

int TDNTable::RecordCount() const
{
    return m_indexes[size_t(m_currentIndex)]->Count();
}

int TDNTable::CurrentEntry() const
{
    return m_indexes[size_t(m_currentIndex)]->Current;
}

// An empty name selects the primary index. An unknown name keeps the current index, but the table
// still moves to its first entry.
void TDNTable::SetIndexName(const QString &Name)
{
    for (int n = 0; n < int(m_indexes.size()); ++n)
        if (m_indexes[n]->Name.compare(Name, Qt::CaseInsensitive) == 0) {
            m_currentIndex = n;
            m_indexName = m_indexes[n]->Name;
            break;
        }
    First();
}

bool TDNTable::First()
{
    return GoTo(0);
}

// A number outside the index leaves no current record and returns false. Bof and Eof tell whether
// N is at or beyond an end, so with a single entry both are true.
bool TDNTable::GoTo(int N)
{
    TDNIndexDef *index = CurrentIndex();
    const bool inside = N >= 0 && N < index->Count();
    index->Current = inside ? N : -1;
    index->Bof = N <= 0;
    index->Eof = N >= index->Count() - 1;
    m_position = inside ? index->Entries[size_t(N)].Position : -1;
    m_prevArticle = m_nextArticle = -1;
    m_direction.clear();
    ClearValues();
    if (!m_open || m_position < 0)
        return false;

    // The neighbours of the article in the file order of the primary index.
    const auto &primary = m_indexes[0]->Entries;
    // The search goes by position, because N may count in an index with another order. At either
    // end of the file the missing neighbour stays -1.
    for (size_t i = 0; i < primary.size(); ++i)
        if (primary[i].Position == m_position) {
            if (i > 0)
                m_prevArticle = primary[i - 1].Position;
            if (i + 1 < primary.size())
                m_nextArticle = primary[i + 1].Position;
            break;
        }

    m_loading = true;
    bool ok = true;
    try {
        if (BeforeLoadRecord)
            BeforeLoadRecord(this);
        QString record;
        if (!m_file->seek(m_position) || !ReadRecord(record))
            throw std::runtime_error("read");
        ParseRecord(record);
        if (!m_building) {
            m_direction = FieldByName(QStringLiteral("Direction"))->Value.trimmed();
            if (m_direction == QLatin1String("41")) {
                // The texts follow the article, up to the next article or the end of the file.
                if (!m_file->seek(m_position))
                    throw std::runtime_error("seek");
                ReadRecord(record); // the article itself
                while (ReadRecord(record)) {
                    if (m_nextArticle >= 0 && m_file->RecordStart >= m_nextArticle)
                        break;
                    // Needed besides the position test: an article dropped from the primary index
                    // as a duplicate is not known as a neighbour, yet it ends the texts as well.
                    if (IsArticle(record))
                        break;
                    ParseRecord(record, true);
                }
            } else if (m_direction == QLatin1String("40")) {
                // The texts stand before the article, after the previous one.
                if (!m_file->seek(m_prevArticle >= 0 ? m_prevArticle : 0))
                    throw std::runtime_error("seek");
                while (ReadRecord(record) && m_file->RecordStart < m_position) {
                    if (!IsArticle(record))
                        ParseRecord(record, true);
                }
            }
        }
        // Runs after parsing, since it needs both code fields, and before AfterLoadRecord, so that
        // the handler sees the finished value.
        Calculate();
        if (AfterLoadRecord)
            AfterLoadRecord(this);
    } catch (...) {
        ok = false;
    }
    m_loading = false;
    return ok;
}
