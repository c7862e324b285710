#pragma once
// Page store of the preview: the recorded pages of a report in one stream that starts in memory
// and moves to a temporary file once it grows past a small limit, with random access by page
// number while pages are still being added, and an optional splay-tree code for the page data.
//
// Byte layout (little-endian): a 128-byte header (format 3, 212, page count at 8, date of
// writing at 16, compression flag at 25), then one record per page: page number, offset of the
// next record, the page data (QPicture bytes; compressed: their count, then the code bits), and
// the offset of the record's own start. The last four bytes always point at the last record.
//
// Temporary files live in a folder of the user that nobody else may enter, get unique names and
// are the only files ever deleted there (the own file when the store is freed, and own leftovers
// of earlier runs older than a day). A spill that fails is reported and the store stays in
// memory and usable.

#include <QByteArray>
#include <QFile>
#include <QPicture>
#include <QRecursiveMutex>
#include <QString>

#include <memory>
#include <optional>

// The user's private folder for temporary page files ("/"-terminated), created with owner-only
// access; empty with Error set when it cannot be made private.
QString VTRPrivateTempFolder(QString *Error = nullptr);

class TVTRStream
{
public:
    explicit TVTRStream(qint64 MemoryLimit);
    ~TVTRStream();
    TVTRStream(const TVTRStream &) = delete;
    TVTRStream &operator=(const TVTRStream &) = delete;

    // A stream over an existing page file, for reading; nothing is deleted when it is freed.
    static std::unique_ptr<TVTRStream> CreateFromFile(const QString &FileName, QString *Error = nullptr);

    qint64 Write(const char *Data, qint64 Size);
    qint64 Read(char *Data, qint64 Size);
    bool Seek(qint64 Position);
    qint64 Position() const;
    qint64 Size() const;

    void BeginAccess() { m_lock.lock(); }
    void EndAccess() { m_lock.unlock(); }

    bool InMemory() const { return m_inMemory; }
    QString TempFileName() const { return m_tempName; }
    // The text of the last failure (spill or file write); empty when none.
    QString LastError() const { return m_lastError; }

    // Shown when the spill fails; the failure's own text follows.
    static QString SpillFailedMessage();

private:
    bool Spill();
    QRecursiveMutex m_lock;
    bool m_inMemory = true;
    bool m_spillFailed = false;
    QByteArray m_memory;
    qint64 m_memPos = 0;
    std::unique_ptr<QFile> m_file;
    QString m_tempName;
    qint64 m_limit;
    QString m_lastError;
};

// Copies the whole stream from position 0 into File in blocks of 10240 bytes.
bool CopyStreamToFile(TVTRStream &Stream, QFileDevice &File);

// Splay-tree prefix code over byte values (D. W. Jones, 1988), bits packed from the least
// significant bit on.
class TVTRCompress
{
public:
    enum TDirection { Writing, Reading };
    TVTRCompress(TVTRStream &Stream, TDirection Direction);
    ~TVTRCompress(); // a writing coder writes its last partly filled byte
    TVTRCompress(const TVTRCompress &) = delete;
    TVTRCompress &operator=(const TVTRCompress &) = delete;

    void EncodeByte(quint8 Byte);
    // The next byte, or nullopt when the stream ends inside a code.
    std::optional<quint8> DecodeByte();
    void Flush();

private:
    void InitTree();
    void Splay(int Leaf);
    void WriteBit(bool Bit);
    std::optional<bool> ReadBit();

    TVTRStream &m_stream;
    TDirection m_direction;
    int m_up[513];
    int m_left[256];
    int m_right[256];
    quint8 m_buffer = 0;
    int m_bits = 0;
};

class TVTRPageList
{
public:
    explicit TVTRPageList(TVTRStream *Stream = nullptr);
    ~TVTRPageList();

    void SetStream(TVTRStream *Stream) { m_stream = Stream; }
    TVTRStream *Stream() const { return m_stream; }
    bool Compression() const { return m_compression; }
    void SetCompression(bool Flag) { m_compression = Flag; }
    int PageCount() const { return m_count; }

    // Appends a page; false when its bytes could not all be written.
    bool AddPage(const QPicture &Page);
    // Page n (1-based) as a new picture, or nullopt when n is not stored.
    std::optional<QPicture> GetPage(int PageNumber);
    void Finish();
    void Clear() { m_count = 0; }

    // Page files: a copy of the store (written whole, or not at all) and a store read from one.
    bool SaveToFile(const QString &FileName, QString *Error = nullptr);
    bool LoadFromFile(const QString &FileName, QString *Error = nullptr);

    static constexpr int HeaderSize = 128;

private:
    void WriteHeader();
    bool ReadHeader();
    bool SeekPage(int PageNumber);
    bool WriteInt(qint32 V);
    std::optional<qint32> ReadInt();

    TVTRStream *m_stream;
    std::unique_ptr<TVTRStream> m_ownStream; // opened from a file
    int m_count = 0;
    bool m_compression = false;
    QRecursiveMutex m_lock;
};
