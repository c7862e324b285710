/*
 * Splits and joins separated tables, looks up fields in "@" records and keeps a string list in a
 * stream. For that list, m_pos holds the byte at which a line starts and m_objects its attached
 * value; both must keep the same length. A line ends where the next one starts, or at the end of
 * the stream. Unsorted adding appends, while Insert, Put and Delete change the stream through
 * Splice and then shift the later positions. Assign, Sort and SetText first call Clear, which
 * reopens an empty backing, and then refill it.
 */
#include "uVCLToolsData.h"

#include "uSysTools.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Separated tables

namespace DisplayTable {

QStringList SplitLine(const QString &Line, const QString &Trenner, int ColCount)
{
    const QString sep = Trenner.isEmpty() ? DefaultTrenner : Trenner;
    QStringList fields;
    qsizetype from = 0;
    bool usedUp = false;
    for (int col = 0; col < ColCount; ++col) {
        // Without this flag the last field would repeat, because from still points at its start.
        // "a|b" with ColCount 3 gives "a", "b" and an empty field.
        if (usedUp) {
            fields.append(QString());
            continue;
        }
        const qsizetype at = Line.indexOf(sep, from);
        if (at < 0) {
            fields.append(Line.mid(from));
            usedUp = true;
        } else {
            fields.append(Line.mid(from, at - from));
            from = at + sep.size();
        }
    }
    return fields;
}

QString JoinLine(const QStringList &Fields, const QString &Trenner)
{
    return Fields.join(Trenner.isEmpty() ? DefaultTrenner : Trenner);
}

static QString DecodeText(const QByteArray &Bytes)
{
    // Stateless makes a multi-byte sequence cut off at the end of the bytes count as an error,
    // instead of being held back for a next call. Such bytes then go to the windows-1252 branch.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(Bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    // When Qt offers no converter of this name, Latin-1 takes over. It differs in the bytes 0x80
    // to 0x9F, so a euro sign would come out as a control character.
    if (cp1252.isValid())
        return cp1252.decode(Bytes);
    return QString::fromLatin1(Bytes);
}

static QStringList SplitTextLines(const QString &Text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(Text.mid(start, i - start));
            // The LF of a CR LF pair is skipped so that the pair ends one line. "a\r\n\r\nb" gives
            // "a", an empty line and "b".
            if (c == u'\r' && i + 1 < n && Text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(Text.mid(start));
    return lines;
}

std::optional<QStringList> ReadLines(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    // readAll hands back whatever it got before a failure, so only this check keeps a partly read
    // file from passing as complete.
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    QString text = DecodeText(bytes);
    // A byte order mark left in the text would become part of the first field of the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return SplitTextLines(text);
}

bool WriteLines(const QString &FileName, const QStringList &Lines)
{
    QSaveFile f(FileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString &line : Lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace DisplayTable

// ---------------------------------------------------------------------------------------------
// Keyed record list

bool TSLComponent::LoadFromFile(const QString &FileName)
{
    auto lines = DisplayTable::ReadLines(FileName);
    if (!lines)
        return false;
    m_list = *lines;
    return true;
}

QString TSLComponent::FieldOf(const QString &Line, int Field)
{
    if (Field < 0)
        return QString();
    // Cut Field + 1 tokens off the record; once the line is used up every further field is empty.
    qsizetype from = 0;
    for (int k = 0; k <= Field; ++k) {
        if (from > Line.size())
            return QString();
        const qsizetype at = Line.indexOf(u'@', from);
        if (at < 0) {
            if (k == Field)
                return Line.mid(from);
            // A start beyond the end marks the record as used up. For field 2 of "K@5" the search
            // fails at k = 1, from becomes 4, and the size check at k = 2 returns an empty text.
            from = Line.size() + 1;
            continue;
        }
        if (k == Field)
            return Line.mid(from, at - from);
        from = at + 1;
    }
    return QString();
}

QString TSLComponent::GetKey(int Record) const
{
    return GetField(0, Record);
}

QString TSLComponent::GetField(int Field, int Record) const
{
    if (Record < 0 || Record >= m_list.size())
        return QString();
    return FieldOf(m_list.at(Record), Field);
}

double TSLComponent::GetFieldFloat(int Field, int Record) const
{
    return StrToFloatSafe(GetField(Field, Record), 0.0);
}

int TSLComponent::IndexOfKey(const QString &Text) const
{
    // An empty Text would otherwise match the first record with an empty key. The trimming serves
    // this test alone; the comparison below uses Text with its spaces.
    if (Text.trimmed().isEmpty())
        return -1;
    for (int i = 0; i < m_list.size(); ++i)
        if (FieldOf(m_list.at(i), 0).compare(Text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// File-backed string list

// Lives under the application object; at the end of the program it removes the backing file of
// a list that was not freed before.
class TFileStreamStringList::Companion : public QObject
{
public:
    Companion(TFileStreamStringList *List, QObject *Parent) : QObject(Parent), m_list(List) {}
    ~Companion() override
    {
        // The pointer is null once the list has called Forget, so a list that was destroyed
        // earlier is not touched.
        if (m_list)
            m_list->CloseBacking();
    }
    void Forget() { m_list = nullptr; }

private:
    TFileStreamStringList *m_list;
};

static QString NewTempBackingName()
{
    QTemporaryFile probe(QDir::tempPath() + QStringLiteral("/VTXXXXXXX.tmp"));
    // The empty file stays on disk to reserve its unique name until OpenBacking opens it again by
    // that name. If it cannot be created, the empty name returned below sends OpenBacking to
    // memory.
    probe.setAutoRemove(false);
    if (!probe.open())
        return QString();
    const QString name = probe.fileName();
    probe.close();
    return name;
}

TFileStreamStringList::TFileStreamStringList(bool WithCompanion)
{
    OpenBacking(NewTempBackingName());
    if (WithCompanion && QCoreApplication::instance())
        m_companion = new Companion(this, QCoreApplication::instance());
}

TFileStreamStringList::TFileStreamStringList(const QString &FileName)
{
    // This flag makes CloseBacking leave the file on disk and lets Clear empty the same file
    // instead of taking a new one.
    m_namedByCaller = true;
    OpenBacking(FileName);
}

TFileStreamStringList::~TFileStreamStringList()
{
    if (m_companion) {
        m_companion->Forget();
        // The companion belongs to the application's object tree; it is only unhooked here when
        // the application still runs on this thread.
        if (QCoreApplication::instance() &&
            m_companion->thread() == QThread::currentThread())
            delete m_companion;
        m_companion = nullptr;
    }
    CloseBacking();
}

void TFileStreamStringList::CloseBacking()
{
    // The stream is closed before the removal because Windows does not normally delete an open
    // file. A second call finds neither stream nor name and does nothing.
    if (m_stream)
        m_stream->close();
    m_stream.reset();
    if (!m_fileName.isEmpty() && !m_namedByCaller) {
        for (int attempt = 0; attempt < 10 && QFile::exists(m_fileName); ++attempt)
            QFile::remove(m_fileName);
    }
    m_fileName.clear();
}

// Leaves a stream open whatever happens: for "list.txt" it tries that name, then "list.txtX", then
// a memory buffer. Earlier content of the file is lost through Truncate. m_pos and m_objects are
// not touched, so a caller that replaces a filled backing has to clear them.
void TFileStreamStringList::OpenBacking(const QString &Name)
{
    CloseBacking();
    m_inMemory = false;
    const QString candidates[] = {Name, Name + QStringLiteral("X")};
    if (!Name.isEmpty()) {
        for (const QString &candidate : candidates) {
            auto file = std::make_unique<QFile>(candidate);
            if (file->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
                m_stream = std::move(file);
                m_fileName = candidate;
                return;
            }
        }
    }
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::ReadWrite);
    m_stream = std::move(buffer);
    m_inMemory = true;
}

qint64 TFileStreamStringList::StreamSize() const
{
    return m_stream ? m_stream->size() : 0;
}

qint64 TFileStreamStringList::EndOf(int Index) const
{
    return Index + 1 < m_pos.size() ? m_pos.at(Index + 1) : StreamSize();
}

void TFileStreamStringList::Splice(qint64 Pos, qint64 Length, const QByteArray &Bytes)
{
    if (!m_stream)
        OpenBacking(QString());
    const qint64 size = StreamSize();
    Pos = std::clamp<qint64>(Pos, 0, size);
    Length = std::clamp<qint64>(Length, 0, size - Pos);
    m_stream->seek(Pos + Length);
    // The tail must be read before anything is written, since the new bytes may cover it. It is
    // held in memory whole, so a change near the start of a long list costs the most.
    const QByteArray tail = m_stream->read(size - Pos - Length);
    m_stream->seek(Pos);
    m_stream->write(Bytes);
    m_stream->write(tail);
    const qint64 newSize = size - Length + Bytes.size();
    // After a shortening, old bytes would remain behind the moved tail. With size 10, Pos 2,
    // Length 4 and one new byte, the 4 tail bytes move from 6 to 3 and the stream is cut to 7.
    if (auto *file = dynamic_cast<QFile *>(m_stream.get()))
        file->resize(newSize);
    else if (auto *buffer = dynamic_cast<QBuffer *>(m_stream.get()))
        buffer->buffer().resize(newSize);
}

int TFileStreamStringList::Add(const QString &S)
{
    return AddObject(S, QVariant());
}

int TFileStreamStringList::AddObject(const QString &S, const QVariant &Object)
{
    if (Sorted) {
        // Keep the order of a sorted list: binary search for the insertion point.
        const auto cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        int lo = 0;
        int hi = Count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (Get(mid).compare(S, cs) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        // lo is now the first entry not below S, so an equal entry, if there is one, stands here.
        // In "a", "c", "c", "e" a new "c" gives lo = 1: dupIgnore returns 1 and keeps the stored
        // object, dupError returns -1, and dupAccept inserts before the equal ones.
        if (lo < Count() && Get(lo).compare(S, cs) == 0) {
            if (Duplicates == dupIgnore)
                return lo;
            if (Duplicates == dupError)
                return -1;
        }
        Insert(lo, S);
        m_objects[lo] = Object;
        return lo;
    }
    if (!m_stream)
        OpenBacking(QString());
    const qint64 end = StreamSize();
    // Reads and splices can leave the stream position anywhere, so it is set to the end, which is
    // also the start recorded for the new line. Duplicates is not consulted in an unsorted list.
    m_stream->seek(end);
    m_stream->write(S.toUtf8() + "\r\n");
    m_pos.append(end);
    m_objects.append(Object);
    return int(m_pos.size() - 1);
}

QString TFileStreamStringList::Get(int Index) const
{
    if (Index < 0 || Index >= m_pos.size() || !m_stream)
        return QString();
    const qint64 start = m_pos.at(Index);
    const qint64 end = EndOf(Index);
    const qint64 saved = m_stream->pos();
    m_stream->seek(start);
    QByteArray bytes = m_stream->read(end - start);
    m_stream->seek(saved);
    // One CR LF at most comes off, so breaks that belong to the text survive: "a\n" is stored as
    // "a\n\r\n" and reads back as "a\n".
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

void TFileStreamStringList::Put(int Index, const QString &S)
{
    if (Index < 0 || Index >= m_pos.size())
        return;
    const qint64 start = m_pos.at(Index);
    const qint64 oldLen = EndOf(Index) - start;
    const QByteArray bytes = S.toUtf8() + "\r\n";
    Splice(start, oldLen, bytes);
    // Lengths are UTF-8 bytes including CR LF. Replacing "ab" by "abcd" turns 4 bytes into 6, so
    // later lines start 2 further on. Put and Insert do not look at Sorted; the caller has to keep
    // the order that the binary search in AddObject relies on.
    const qint64 diff = bytes.size() - oldLen;
    for (qsizetype i = Index + 1; i < m_pos.size(); ++i)
        m_pos[i] += diff;
}

void TFileStreamStringList::Insert(int Index, const QString &S)
{
    if (Index < 0 || Index > m_pos.size())
        return;
    const QByteArray bytes = S.toUtf8() + "\r\n";
    const qint64 at = Index < m_pos.size() ? m_pos.at(Index) : StreamSize();
    Splice(at, 0, bytes);
    // The shift comes before the new position is inserted, otherwise the new line would be moved
    // as well. With Index equal to the count the loop does nothing and the line is appended.
    for (qsizetype i = Index; i < m_pos.size(); ++i)
        m_pos[i] += bytes.size();
    m_pos.insert(Index, at);
    m_objects.insert(Index, QVariant());
}

void TFileStreamStringList::Delete(int Index)
{
    if (Index < 0 || Index >= m_pos.size())
        return;
    const qint64 start = m_pos.at(Index);
    // The length has to be taken before Splice, because the end of the last line is derived from
    // the stream size.
    const qint64 len = EndOf(Index) - start;
    Splice(start, len, QByteArray());
    for (qsizetype i = Index + 1; i < m_pos.size(); ++i)
        m_pos[i] -= len;
    m_pos.removeAt(Index);
    m_objects.removeAt(Index);
}

QVariant TFileStreamStringList::Object(int Index) const
{
    return Index >= 0 && Index < m_objects.size() ? m_objects.at(Index) : QVariant();
}

void TFileStreamStringList::SetObject(int Index, const QVariant &Object)
{
    if (Index >= 0 && Index < m_objects.size())
        m_objects[Index] = Object;
}

void TFileStreamStringList::Clear()
{
    m_pos.clear();
    m_objects.clear();
    if (m_namedByCaller && !m_inMemory && !m_fileName.isEmpty()) {
        // The caller's own file stays the backing file: emptying it keeps what the caller named
        // instead of moving the data into a temporary file that vanishes with the list.
        const QString name = m_fileName;
        m_stream.reset();
        m_fileName.clear();
        // A copy of the name is passed because OpenBacking takes it by reference and clears
        // m_fileName before using it. Truncate then empties the file.
        OpenBacking(name);
        return;
    }
    if (m_inMemory) {
        // A list that fell back to memory stays there; the disk is not tried again.
        OpenBacking(QString());
        return;
    }
    OpenBacking(NewTempBackingName());
}

int TFileStreamStringList::IndexOf(const QString &S) const
{
    // Compares exactly, whatever CaseSensitive says, and reads line by line from the stream, also
    // when the list is sorted.
    for (int i = 0; i < Count(); ++i)
        if (Get(i) == S)
            return i;
    return -1;
}

bool TFileStreamStringList::Find(const QString &S, int &Index) const
{
    Index = IndexOf(S);
    return Index >= 0;
}

QStringList TFileStreamStringList::ToStringList() const
{
    QStringList out;
    out.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        out.append(Get(i));
    return out;
}

void TFileStreamStringList::Assign(const QStringList &Source)
{
    Clear();
    const bool wasSorted = Sorted;
    // With Sorted off each Add is a plain append, and one Sort at the end replaces a splice per
    // line. Duplicates in the source are therefore kept under any Duplicates setting.
    Sorted = false;
    for (const QString &s : Source)
        Add(s);
    Sorted = wasSorted;
    if (Sorted)
        Sort();
}

void TFileStreamStringList::Assign(const TFileStreamStringList &Source)
{
    if (&Source == this)
        return;
    // Only texts and objects are taken over; Sorted, CaseSensitive and Duplicates remain those of
    // this list.
    const QStringList lines = Source.ToStringList();
    QList<QVariant> objects;
    for (int i = 0; i < Source.Count(); ++i)
        objects.append(Source.Object(i));
    Clear();
    const bool wasSorted = Sorted;
    Sorted = false;
    for (qsizetype i = 0; i < lines.size(); ++i)
        AddObject(lines.at(i), objects.at(i));
    Sorted = wasSorted;
    if (Sorted)
        Sort();
}

void TFileStreamStringList::Sort()
{
    struct Row { QString Text; QVariant Object; };
    QList<Row> rows;
    rows.reserve(Count());
    // Everything is copied to memory first, since Clear below empties the stream the texts are
    // read from.
    for (int i = 0; i < Count(); ++i)
        rows.append({Get(i), Object(i)});
    const auto cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Stable sorting keeps entries that compare equal in their old order: without case, "b", "B",
    // "a" becomes "a", "b", "B".
    std::stable_sort(rows.begin(), rows.end(),
                     [cs](const Row &a, const Row &b) { return a.Text.compare(b.Text, cs) < 0; });
    const bool wasSorted = Sorted;
    // Were Sorted still on, AddObject would search and splice for every row and could drop equal
    // ones.
    Sorted = false;
    Clear();
    for (const Row &r : rows)
        AddObject(r.Text, r.Object);
    Sorted = wasSorted;
}

QString TFileStreamStringList::Text() const
{
    if (!m_stream)
        return QString();
    const qint64 saved = m_stream->pos();
    m_stream->seek(0);
    const QByteArray bytes = m_stream->readAll();
    m_stream->seek(saved);
    return QString::fromUtf8(bytes);
}

void TFileStreamStringList::SetText(const QString &Text)
{
    Clear();
    const QStringList lines = DisplayTable::SplitTextLines(Text);
    QByteArray bytes;
    for (const QString &line : lines) {
        // Clear has left an empty stream, so the bytes gathered so far give the position of the
        // line. "a\nbc" yields the starts 0 and 3 and 7 bytes in all, as each break is stored as
        // CR LF.
        m_pos.append(bytes.size());
        m_objects.append(QVariant());
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    m_stream->seek(0);
    m_stream->write(bytes);
    if (Sorted)
        Sort();
}

bool TFileStreamStringList::SaveToStream(QIODevice &Stream) const
{
    if (!m_stream)
        return true;
    const qint64 saved = m_stream->pos();
    m_stream->seek(0);
    const QByteArray bytes = m_stream->readAll();
    m_stream->seek(saved);
    // Writes at the current position of the target and copies the raw bytes, including the CR LF
    // after the last line. A partial write counts as failure.
    return Stream.write(bytes) == bytes.size();
}

TFileStreamStringListEntry::TFileStreamStringListEntry(bool WithList)
{
    // The nested list is created without a companion, and List returns null when none was
    // requested.
    if (WithList)
        m_list = std::make_unique<TFileStreamStringList>();
}
