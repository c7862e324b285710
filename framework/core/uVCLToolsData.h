#pragma once
// The widget-free half of the controls unit: the "@" parameter tables (line splitting and the
// file form the display grid reads and writes), the keyed record list, the file-backed string
// list and the short month names. The domain and the tools use these without widgets.

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <optional>

// ---------------------------------------------------------------------------------------------
// Short month names for axis and list labels: index 0 is the year, 1 to 12 the months.
inline constexpr QStringView MonthNamesShort[13] = {u"Jahr", u"Jan", u"Feb", u"Mär", u"Apr",
                                                    u"Mai",  u"Jun", u"Jul", u"Aug", u"Sep",
                                                    u"Okt",  u"Nov", u"Dez"};

// ---------------------------------------------------------------------------------------------
// Separated tables (the display grid's file form).

namespace DisplayTable {

// The separator the grid falls back to when none is set.
inline const QString DefaultTrenner = QStringLiteral("|");

// Cuts exactly ColCount fields off Line at Trenner (an empty Trenner counts as "|"): a missing
// field is empty, fields beyond ColCount are dropped.
QStringList SplitLine(const QString &Line, const QString &Trenner, int ColCount);

// Joins the fields with Trenner (none after the last one).
QString JoinLine(const QStringList &Fields, const QString &Trenner);

// Reads a text file as lines (CR LF, LF or CR; a final line break adds no line). UTF-8 when the
// bytes are valid UTF-8, else Windows-1252. std::nullopt when the file cannot be read.
std::optional<QStringList> ReadLines(const QString &FileName);

// Writes the lines with CR LF line breaks as UTF-8, whole or not at all (temporary file, then
// rename). False when writing fails; the previous file is then unchanged.
bool WriteLines(const QString &FileName, const QStringList &Lines);

} // namespace DisplayTable

// ---------------------------------------------------------------------------------------------
// Keyed record list: each line is a record whose fields are separated by "@", the first field
// being the key. Missing records and fields read as empty texts, never as errors.
class TSLComponent
{
public:
    const QStringList &Stringlist() const { return m_list; }
    void SetStringlist(const QStringList &List) { m_list = List; }
    // Writing no list at all leaves the records as they are.
    void SetStringlist(const QStringList *List)
    {
        if (List)
            m_list = *List;
    }
    QStringList &Lines() { return m_list; }

    // Loads a parameter table file into the list; false (list unchanged) when it cannot be read.
    bool LoadFromFile(const QString &FileName);

    int Count() const { return int(m_list.size()); }
    QString GetKey(int Record) const;
    QString GetField(int Field, int Record) const;
    double GetFieldFloat(int Field, int Record) const;
    int IndexOfKey(const QString &Text) const;

    // Field Field (0 is the key) of one record line.
    static QString FieldOf(const QString &Line, int Field);

private:
    QStringList m_list;
};

// ---------------------------------------------------------------------------------------------
// A string list whose texts live in a backing file; only the start position of every line is
// held in memory, so columns of hundreds of thousands of values do not fill the memory.
// The backing file holds the lines one after another, each followed by CR LF, in UTF-8.
class TFileStreamStringList
{
public:
    enum TDuplicates { dupIgnore, dupAccept, dupError };

    // A new temporary backing file (deleted with the list). With Companion set the backing file
    // is also removed at the end of the application should the list outlive it.
    explicit TFileStreamStringList(bool Companion = false);
    // The named file is created (emptied when it exists) and kept on disk after the list.
    explicit TFileStreamStringList(const QString &FileName);
    ~TFileStreamStringList();

    TFileStreamStringList(const TFileStreamStringList &) = delete;
    TFileStreamStringList &operator=(const TFileStreamStringList &) = delete;

    int Count() const { return int(m_pos.size()); }
    int Add(const QString &S);
    int AddObject(const QString &S, const QVariant &Object);
    void Insert(int Index, const QString &S);
    void Delete(int Index);
    QString Get(int Index) const;
    QString operator[](int Index) const { return Get(Index); }
    void Put(int Index, const QString &S);
    QVariant Object(int Index) const;
    void SetObject(int Index, const QVariant &Object);
    void Clear();
    int IndexOf(const QString &S) const;
    bool Find(const QString &S, int &Index) const;
    void Assign(const QStringList &Source);
    void Assign(const TFileStreamStringList &Source);
    void Sort();
    QStringList ToStringList() const;

    QString Text() const;
    void SetText(const QString &Text);
    bool SaveToStream(QIODevice &Stream) const;

    bool Sorted = false;
    bool CaseSensitive = false;
    TDuplicates Duplicates = dupIgnore;

    // Name of the backing file; empty when the list fell back to memory.
    QString FileName() const { return m_fileName; }
    bool InMemory() const { return m_inMemory; }

private:
    class Companion;

    void OpenBacking(const QString &Name);
    void CloseBacking();
    qint64 StreamSize() const;
    qint64 EndOf(int Index) const;
    // Replaces Length bytes at Pos by Bytes, moving the tail of the stream.
    void Splice(qint64 Pos, qint64 Length, const QByteArray &Bytes);

    std::unique_ptr<QIODevice> m_stream;
    QString m_fileName;
    bool m_inMemory = false;
    bool m_namedByCaller = false;
    QList<qint64> m_pos;
    QList<QVariant> m_objects;
    Companion *m_companion = nullptr; // owned by the application object
};

// An entry that may carry a nested file-backed list (created on request, freed with the entry).
class TFileStreamStringListEntry
{
public:
    explicit TFileStreamStringListEntry(bool WithList = false);
    TFileStreamStringList *List() const { return m_list.get(); }

private:
    std::unique_ptr<TFileStreamStringList> m_list;
};
