/*
 * Keeps the pages of a print job as recorded pictures in one seekable store, which starts in
 * memory and moves to a temporary file when it outgrows its limit. TVTRPageList writes a header
 * and then a record per page, linked forwards and backwards, and follows those links to find a
 * page. TVTRCompress can pack the page bytes with a code whose tree changes after each byte. The
 * stream has one position for reading and writing, so AddPage and GetPage enclose their steps in
 * BeginAccess and EndAccess. Finish must write the final page count before the store is saved.
 */
#include "uVTRPageStore.h"

#include "uEventClasses.h"
#include "uFileOperations.h"
#include "uShellFolders.h"
#include "uSysTools.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Returns the folder with a trailing slash, or an empty string with the reason in Error. The user
// number is part of the name: user 1000 gets "ombrix-1000/".
QString VTRPrivateTempFolder(QString *Error)
{
    const auto Fail = [&](const QString &Text) {
        if (Error)
            *Error = Text;
        return QString();
    };
    const QString Folder =
        TShellFolders().TempDirectory() + QStringLiteral("ombrix-%1/").arg(qulonglong(getuid()));
    // The slash is cut off because lstat follows a link when the path ends in one, and the link
    // test below would then see only the target.
    const QByteArray Path = QFile::encodeName(Folder.chopped(1));
    struct stat St;
    if (lstat(Path.constData(), &St) != 0) {
        // EEXIST is no failure, as another process may have made the folder since the first lstat.
        // The second lstat fills St for the checks below.
        if (mkdir(Path.constData(), 0700) != 0 && errno != EEXIST)
            return Fail(QStringLiteral("Ordner %1 kann nicht angelegt werden: %2")
                            .arg(Folder, QString::fromLocal8Bit(strerror(errno))));
        if (lstat(Path.constData(), &St) != 0)
            return Fail(QStringLiteral("Ordner %1 fehlt").arg(Folder));
    }
    // Another user's folder, or a link planted in its place, is never used.
    if (S_ISLNK(St.st_mode) || !S_ISDIR(St.st_mode) || St.st_uid != getuid())
        return Fail(QStringLiteral("Ordner %1 gehört nicht dem Benutzer").arg(Folder));
    // The mask 077 picks the rights of group and others: 0755 leaves 055 and is narrowed to 0700,
    // while 0700 leaves 0 and passes.
    if ((St.st_mode & 077) != 0 && chmod(Path.constData(), 0700) != 0)
        return Fail(QStringLiteral("Ordner %1 ist nicht geschützt").arg(Folder));
    return Folder;
}

// ---------------------------------------------------------------------------------------------
// TVTRStream
// ---------------------------------------------------------------------------------------------

TVTRStream::TVTRStream(qint64 MemoryLimit) : m_limit(MemoryLimit) {}

TVTRStream::~TVTRStream()
{
    QMutexLocker Lock(&m_lock);
    m_memory.clear();
    // A temporary file removes itself; a file opened for reading stays.
    m_file.reset();
}

// With m_inMemory false, reads and writes go straight to the file, so the limit of 0 is never
// compared with anything.
std::unique_ptr<TVTRStream> TVTRStream::CreateFromFile(const QString &FileName, QString *Error)
{
    auto S = std::make_unique<TVTRStream>(0);
    auto F = std::make_unique<QFile>(FileName);
    if (!F->open(QIODevice::ReadOnly)) {
        if (Error)
            *Error = F->errorString();
        return nullptr;
    }
    S->m_file = std::move(F);
    S->m_inMemory = false;
    return S;
}

QString TVTRStream::SpillFailedMessage()
{
    return QStringLiteral("Speicherung der Druckdaten fehlgeschlagen. Es kann zu unerwünschten "
                          "Ergebnissen kommen !\r\nFehler: ");
}

// Called by Write, which already holds m_lock. The switch to the file comes only after all bytes
// are written and the file stands at m_memPos, so the next access continues at the same place and
// a failure leaves the memory copy in use.
bool TVTRStream::Spill()
{
    QString Error;
    const QString Folder = VTRPrivateTempFolder(&Error);
    if (!Folder.isEmpty()) {
        // Leftovers of earlier runs older than the previous day; only own names in own folder.
        TFileOperations::DeleteOldFiles(Folder, QStringLiteral("VTX*.tmp"),
                                        QDateTime::currentDateTime().addDays(-1));
        auto File = std::make_unique<QTemporaryFile>(Folder + QStringLiteral("VTX-XXXXXX.tmp"));
        File->setAutoRemove(true);
        if (File->open()) {
            const qint64 Written = File->write(m_memory);
            if (Written == m_memory.size() && File->seek(m_memPos)) {
                m_tempName = File->fileName();
                m_file = std::move(File);
                m_memory.clear();
                m_memory.squeeze();
                m_inMemory = false;
                return true;
            }
            Error = File->errorString();
        } else {
            Error = File->errorString();
        }
    }
    // The data stays in memory and readable; the user learns that the store could not spill.
    m_spillFailed = true;
    m_lastError = Error;
    StdMeldung()->ShowHinweis(QString(), SpillFailedMessage() + Error, QString(), QString(), smfOk);
    return false;
}

// Writes at the current position, overwriting first and growing only past the end: with 100 bytes
// and position 90, 20 bytes give size and position 110. AddPage needs this to go back and fill in
// a link.
qint64 TVTRStream::Write(const char *Data, qint64 Size)
{
    QMutexLocker Lock(&m_lock);
    if (Size <= 0)
        return 0;
    if (!m_inMemory) {
        const qint64 W = m_file->write(Data, Size);
        if (W != Size)
            m_lastError = m_file->errorString();
        return qMax<qint64>(W, 0);
    }
    const qint64 End = m_memPos + Size;
    if (End > m_memory.size())
        m_memory.resize(End);
    std::memcpy(m_memory.data() + m_memPos, Data, size_t(Size));
    m_memPos = End;
    // After a failed spill no further try is made; otherwise each later write would repeat the
    // attempt and its message.
    if (m_memory.size() > m_limit && !m_spillFailed)
        Spill();
    return Size;
}

// Returns fewer bytes near the end: with 100 bytes and position 95, asking for 10 gives 5, and the
// next call gives 0.
qint64 TVTRStream::Read(char *Data, qint64 Size)
{
    QMutexLocker Lock(&m_lock);
    if (Size <= 0)
        return 0;
    if (!m_inMemory)
        return qMax<qint64>(m_file->read(Data, Size), 0);
    const qint64 N = qBound<qint64>(0, m_memory.size() - m_memPos, Size);
    std::memcpy(Data, m_memory.constData() + m_memPos, size_t(N));
    m_memPos += N;
    return N;
}

// In memory the position may equal the size, which is where appending starts, but not exceed it.
// Write relies on this, as it would otherwise leave a gap of unset bytes.
bool TVTRStream::Seek(qint64 Position)
{
    QMutexLocker Lock(&m_lock);
    if (Position < 0)
        return false;
    if (!m_inMemory)
        return m_file->seek(Position);
    if (Position > m_memory.size())
        return false;
    m_memPos = Position;
    return true;
}

qint64 TVTRStream::Position() const
{
    auto &Self = const_cast<TVTRStream &>(*this);
    QMutexLocker Lock(&Self.m_lock);
    return m_inMemory ? m_memPos : m_file->pos();
}

qint64 TVTRStream::Size() const
{
    auto &Self = const_cast<TVTRStream &>(*this);
    QMutexLocker Lock(&Self.m_lock);
    return m_inMemory ? m_memory.size() : m_file->size();
}

// Copies in blocks: 25000 bytes take two of 10240, one of 4520 and a read of 0 that ends the loop.
// The earlier position is not restored; the stream is left at its end.
bool CopyStreamToFile(TVTRStream &Stream, QFileDevice &File)
{
    Stream.BeginAccess();
    bool Ok = Stream.Seek(0);
    QByteArray Block(10240, Qt::Uninitialized);
    while (Ok) {
        const qint64 N = Stream.Read(Block.data(), Block.size());
        if (N <= 0)
            break;
        Ok = File.write(Block.constData(), N) == N;
    }
    Stream.Seek(Stream.Size());
    Stream.EndAccess();
    return Ok;
}

// ---------------------------------------------------------------------------------------------
// TVTRCompress
// ---------------------------------------------------------------------------------------------

TVTRCompress::TVTRCompress(TVTRStream &Stream, TDirection Direction)
    : m_stream(Stream), m_direction(Direction)
{
    InitTree();
    // A reading coder starts as if a byte were used up.
    m_bits = Direction == Reading ? 8 : 0;
}

TVTRCompress::~TVTRCompress()
{
    Flush();
}

// Writes the last, partly filled byte with zeros in its unused upper bits. Since m_bits is 0
// afterwards, a second call writes nothing.
void TVTRCompress::Flush()
{
    if (m_direction == Writing && m_bits > 0) {
        const char B = char(m_buffer);
        m_stream.Write(&B, 1);
        m_buffer = 0;
        m_bits = 0;
    }
}

// Nodes 0 to 255 are inner nodes with 0 as the root, and 256 to 512 are leaves; a byte's leaf is
// 256 plus its value. The root is its own parent, which ends the upward walk in Splay.
void TVTRCompress::InitTree()
{
    for (int i = 1; i <= 512; ++i)
        m_up[i] = (i - 1) / 2;
    m_up[0] = 0;
    for (int i = 0; i < 256; ++i) {
        m_left[i] = 2 * i + 1;
        m_right[i] = 2 * i + 2;
    }
}

// Shortens the path of the leaf just used. Going up two levels at a time, A changes places with B,
// the sibling of its parent C, and so hangs directly under D. In the fresh tree byte 65 is leaf
// 321 with the path 160, 79, 39, 19, 9, 4, 1, 0, which is 8 bits. After one call the path is 79,
// 19, 4, 0, so the next 65 costs 4 bits.
void TVTRCompress::Splay(int Leaf)
{
    int A = Leaf;
    do {
        const int C = m_up[A];
        if (C != 0) {
            const int D = m_up[C];
            int B = m_left[D];
            if (C == B) {
                B = m_right[D];
                m_right[D] = A;
            } else {
                m_left[D] = A;
            }
            if (m_left[C] == A)
                m_left[C] = B;
            else
                m_right[C] = B;
            m_up[A] = D;
            m_up[B] = C;
            A = D;
        } else {
            A = C;
        }
    } while (A != 0);
}

// Fills the byte from its lowest bit: 1, 0, 1 as the first bits give the value 5 so far. ReadBit
// takes them out in the same order.
void TVTRCompress::WriteBit(bool Bit)
{
    if (Bit)
        m_buffer |= quint8(1u << m_bits);
    if (++m_bits == 8) {
        const char B = char(m_buffer);
        m_stream.Write(&B, 1);
        m_buffer = 0;
        m_bits = 0;
    }
}

// When reading, m_bits counts the used bits of m_buffer; 8 makes the next call fetch a byte, which
// is why the constructor starts there.
std::optional<bool> TVTRCompress::ReadBit()
{
    if (m_bits == 8) {
        char B = 0;
        if (m_stream.Read(&B, 1) != 1)
            return std::nullopt;
        m_buffer = quint8(B);
        m_bits = 0;
    }
    return ((m_buffer >> m_bits++) & 1u) != 0;
}

// The path is found from the leaf up but written from the root down, the way DecodeByte walks. It
// passes each inner node at most once, so 256 entries are enough.
void TVTRCompress::EncodeByte(quint8 Byte)
{
    bool Path[256];
    int N = 0;
    const int Leaf = 256 + Byte;
    for (int A = Leaf; A != 0; A = m_up[A])
        Path[N++] = m_right[m_up[A]] == A;
    while (N > 0)
        WriteBit(Path[--N]);
    // Only after the bits are out: the decoder knows the byte no sooner, and both trees must
    // change at the same point.
    Splay(Leaf);
}

// Must start with a fresh tree at the first byte of a page's code, since each byte's code depends
// on the bytes before it. Gives no value when the stream ends within a code.
std::optional<quint8> TVTRCompress::DecodeByte()
{
    int A = 0;
    while (A < 256) {
        const std::optional<bool> Bit = ReadBit();
        if (!Bit)
            return std::nullopt;
        A = *Bit ? m_right[A] : m_left[A];
    }
    Splay(A);
    return quint8(A - 256);
}

// ---------------------------------------------------------------------------------------------
// TVTRPageList
// ---------------------------------------------------------------------------------------------

TVTRPageList::TVTRPageList(TVTRStream *Stream) : m_stream(Stream) {}

TVTRPageList::~TVTRPageList() = default;

// Stored little-endian on any host, so ReadInt gets the same number back on another machine.
bool TVTRPageList::WriteInt(qint32 V)
{
    const qint32 Le = qToLittleEndian(V);
    return m_stream->Write(reinterpret_cast<const char *>(&Le), 4) == 4;
}

std::optional<qint32> TVTRPageList::ReadInt()
{
    qint32 Le = 0;
    if (m_stream->Read(reinterpret_cast<char *>(&Le), 4) != 4)
        return std::nullopt;
    return qFromLittleEndian(Le);
}

// Overwrites the header in place and returns to the end of the stream. ReadHeader depends on the
// offsets: the page count at 8 and the compression flag at 25.
void TVTRPageList::WriteHeader()
{
    QByteArray H(HeaderSize, '\0');
    qToLittleEndian<qint16>(3, H.data());
    qToLittleEndian<qint16>(212, H.data() + 2);
    qToLittleEndian<qint32>(m_count, H.data() + 8);
    const double Now = DateTimeToDayNumber(QDateTime::currentDateTime());
    qToLittleEndian<double>(Now, H.data() + 16);
    H[25] = m_compression ? 1 : 0;
    m_stream->BeginAccess();
    m_stream->Seek(0);
    m_stream->Write(H.constData(), H.size());
    m_stream->Seek(m_stream->Size());
    m_stream->EndAccess();
}

// The flag read here replaces the list's own setting, because GetPage decides by it whether to
// decode. A negative count is taken as 0.
bool TVTRPageList::ReadHeader()
{
    QByteArray H(HeaderSize, '\0');
    m_stream->Seek(0);
    if (m_stream->Read(H.data(), H.size()) != H.size())
        return false;
    m_count = qMax(0, qFromLittleEndian<qint32>(H.constData() + 8));
    m_compression = H[25] != 0;
    return true;
}

// A record holds its page number, the offset of the next record, the data (with its length in
// front if compressed) and last its own start offset. For 100 uncompressed bytes at offset S, the
// data lies at S+8, the start field at S+108 and the next record at S+112.
bool TVTRPageList::AddPage(const QPicture &Page)
{
    QMutexLocker Lock(&m_lock);
    if (!m_stream)
        return false;
    m_stream->BeginAccess();
    ++m_count;
    if (m_count == 1)
        WriteHeader();
    const qint64 Start = m_stream->Size();
    m_stream->Seek(Start);
    bool Ok = WriteInt(m_count);
    const qint64 NextField = m_stream->Position();
    // Holds the place until the end of the record is known; the real offset is written below. Ok
    // stands on the right so that the field is written even after an earlier failure.
    Ok = WriteInt(qint32(NextField)) && Ok;
    const QByteArray Data(Page.data(), qsizetype(Page.size()));
    if (m_compression) {
        Ok = WriteInt(qint32(Data.size())) && Ok;
        // Has to be destroyed before the start field is written, because its destructor puts out
        // the last bits.
        TVTRCompress Coder(*m_stream, TVTRCompress::Writing);
        for (const char C : Data)
            Coder.EncodeByte(quint8(C));
    } else {
        Ok = m_stream->Write(Data.constData(), Data.size()) == Data.size() && Ok;
    }
    Ok = WriteInt(qint32(Start)) && Ok;
    const qint64 End = m_stream->Position();
    m_stream->Seek(NextField);
    Ok = WriteInt(qint32(End)) && Ok;
    m_stream->Seek(m_stream->Size());
    m_stream->EndAccess();
    return Ok;
}

// Expects the position at the start of a record or at the end of the stream, and walks from there.
// With five pages and the position at page 3, a request for page 2 reads the number 3, then the
// four bytes before that record, which hold the start of page 2.
bool TVTRPageList::SeekPage(int PageNumber)
{
    const qint64 Size = m_stream->Size();
    const auto GoLast = [&]() -> bool {
        // The last four bytes of the stream are the start field of the last record.
        if (!m_stream->Seek(Size - 4))
            return false;
        const auto Start = ReadInt();
        return Start && *Start >= HeaderSize && *Start < Size && m_stream->Seek(*Start);
    };
    if (PageNumber == 1)
        return m_stream->Seek(HeaderSize);
    if (PageNumber == m_count)
        return GoLast();
    if (m_stream->Position() >= Size && !GoLast())
        return false;
    // Walk along the links; every step must move, so a damaged store cannot loop.
    for (int Guard = 0; Guard <= m_count + 1; ++Guard) {
        const qint64 Pos = m_stream->Position();
        const auto Number = ReadInt();
        if (!Number)
            return false;
        if (*Number == PageNumber)
            return m_stream->Seek(Pos);
        if (PageNumber > *Number) {
            const auto Next = ReadInt();
            if (!Next || *Next <= Pos || *Next >= Size || !m_stream->Seek(*Next))
                return false;
        } else {
            if (Pos - 4 < HeaderSize || !m_stream->Seek(Pos - 4))
                return false;
            const auto Prev = ReadInt();
            if (!Prev || *Prev >= Pos || *Prev < HeaderSize || !m_stream->Seek(*Prev))
                return false;
        }
    }
    return false;
}

// After success the position is at the following record, so reading pages in order needs no
// search; after a failed read it is at the end, where SeekPage begins with the last page.
std::optional<QPicture> TVTRPageList::GetPage(int PageNumber)
{
    QMutexLocker Lock(&m_lock);
    if (!m_stream || PageNumber < 1 || PageNumber > m_count)
        return std::nullopt;
    m_stream->BeginAccess();
    std::optional<QPicture> Result;
    if (SeekPage(PageNumber)) {
        const qint64 Pos = m_stream->Position();
        const auto Number = ReadInt();
        const auto Next = ReadInt();
        QByteArray Data;
        // Three fields alone take 12 bytes, so the next record must begin later than that, and not
        // behind the end of the stream.
        bool Ok = Number && Next && *Next > Pos + 12 && *Next <= m_stream->Size();
        if (Ok && m_compression) {
            const auto L = ReadInt();
            Ok = L && *L >= 0;
            if (Ok) {
                Data.reserve(*L);
                TVTRCompress Coder(*m_stream, TVTRCompress::Reading);
                for (qint32 i = 0; i < *L && Ok; ++i) {
                    const auto B = Coder.DecodeByte();
                    Ok = B.has_value();
                    if (Ok)
                        Data.append(char(*B));
                }
            }
            // The code ends on a byte boundary; the start field follows it.
            Ok = Ok && m_stream->Seek(*Next - 4);
        } else if (Ok) {
            // The data fills the record up to its start field.
            Data.resize(*Next - 4 - m_stream->Position());
            Ok = m_stream->Read(Data.data(), Data.size()) == Data.size();
        }
        // Reading the start field also moves the position on to the next record.
        if (Ok && ReadInt()) {
            QPicture Page;
            if (!Data.isEmpty())
                Page.setData(Data.constData(), uint(Data.size()));
            Result = Page;
        }
    }
    if (!Result)
        m_stream->Seek(m_stream->Size());
    m_stream->EndAccess();
    return Result;
}

// AddPage writes the header only with the first page, when the count is 1. Without this call a
// saved store would report one page, and GetPage would refuse the others after loading.
void TVTRPageList::Finish()
{
    QMutexLocker Lock(&m_lock);
    if (m_stream)
        WriteHeader();
}

// The steps run in this order and stop at the first failure, so commit() replaces the target only
// after a complete copy. Without a stream, Error is left unset.
bool TVTRPageList::SaveToFile(const QString &FileName, QString *Error)
{
    QMutexLocker Lock(&m_lock);
    if (!m_stream)
        return false;
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly) || !CopyStreamToFile(*m_stream, File) || !File.commit()) {
        if (Error)
            *Error = File.errorString();
        File.cancelWriting();
        return false;
    }
    return true;
}

// If the file cannot be opened, the present store stays in use. Once it is open, the old stream is
// given up even when the header cannot be read; the count of 0 then makes GetPage return nothing.
bool TVTRPageList::LoadFromFile(const QString &FileName, QString *Error)
{
    QMutexLocker Lock(&m_lock);
    std::unique_ptr<TVTRStream> S = TVTRStream::CreateFromFile(FileName, Error);
    if (!S)
        return false;
    m_ownStream = std::move(S);
    m_stream = m_ownStream.get();
    if (!ReadHeader()) {
        if (Error)
            *Error = QStringLiteral("Keine Seitendatei");
        m_count = 0;
        return false;
    }
    m_stream->Seek(m_stream->Size());
    return true;
}
