#pragma once
// Read-only table over a DATANORM article file (the trade format for article and price data):
// DATANORM 3 (fixed-width records of 128 characters) and DATANORM 4 (";"-separated fields).
// One article is read at a time together with its text records; three search indexes are kept
// in index files beside the data file and rebuilt when the data file changes.

#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

enum TDNTableType { dnttNoDataNorm, dnttDataNorm3, dnttDataNorm4, dnttDataNorm5 };

class TDNTable;

// The data file: a read-only stream that remembers where the last record it read began.
class TDNTableFile : public QFile
{
public:
    using QFile::QFile;
    qint64 RecordStart = 0;
};

// One column of the table.
class TDNField
{
public:
    enum TFieldType { ftText = 0, ftCode = 1, ftLines = 3 };

    QString Name;         // upper case
    int Type = ftText;
    QString RecordKind;   // "AN" article, "TN" text; empty for a calculated field
    int Pos1 = 0, Len1 = 0, Pos2 = 0, Len2 = 0; // DATANORM 3 (1-based)
    int Field1 = 0, Field2 = 0;                 // DATANORM 4 (from 1)
    bool TwoPart = false;
    bool Calculated = false;
    QString Value;
    QStringList Lines; // text lines of a field of type 3

    // The value of the current record; all text lines for type 3.
    QString GetValue() const;
};

// One search index: key texts with the byte position of their record.
class TDNIndexDef
{
public:
    struct TEntry
    {
        QString Key;
        qint64 Position = 0;
    };

    QString Name; // empty for the primary index
    bool Unique = false;
    QStringList Fields;
    int Current = -1;
    bool Bof = true;
    bool Eof = true;
    std::vector<TEntry> Entries;

    int Count() const { return int(Entries.size()); }
};

class TDNTable : public QObject
{
public:
    explicit TDNTable(QObject *Owner = nullptr);
    ~TDNTable() override;

    bool AutoOpen = false;
    TDNTableType TableType() const { return m_type; }
    QString FileName() const { return m_fileName; }
    // Empty is taken as it is; another name only when it is a DATANORM file of a known type
    // (TableType shows the type found either way).
    void SetFileName(const QString &Name);

    std::function<void(TDNTable *Sender)> BeforeCreateIndex;
    std::function<void(TDNTable *Sender)> AfterCreateIndex;
    std::function<void(TDNTable *Sender)> BeforeLoadRecord;
    std::function<void(TDNTable *Sender)> AfterLoadRecord;
    std::function<void(TDNTable *Sender)> OnConvertError; // never raised
    std::function<void(TDNTable *Sender)> OnOpenError;
    std::function<void(TDNTable *Sender)> OnReIndex;

    bool Open();
    void Close();
    bool IsOpen() const { return m_open; }
    // Called after the table was read from a stored form: opens it when AutoOpen is set.
    void Loaded();

    bool First();
    // Makes entry N of the current index the current record and loads it.
    bool GoTo(int N);
    void SetIndexName(const QString &Name);
    QString IndexName() const { return m_indexName; }
    TDNField *FieldByName(const QString &Name);
    int RecordCount() const;
    int CurrentEntry() const;
    qint64 CurrentPosition() const { return m_position; }
    // Rebuilds the indexes from the data file and writes the index files.
    bool ReIndex();

    // The index file of index N beside the data file: the data file's name up to its first "."
    // (the whole name when it has none), ".ix" and N.
    static QString IndexFileName(const QString &DataFile, int N);
    static TDNTableType DetectType(const QString &FileName);

    const QList<TDNIndexDef *> &Indexes() const { return m_indexRefs; }
    // The text direction of the current article: "00" none, "40" texts before, "41" after it.
    QString TextDirection() const { return m_direction; }

private:
    void DefineFields();
    bool ReadRecord(QString &Record);
    void ParseRecord(const QString &Record, bool TextsOnly = false);
    void ClearValues();
    void Calculate();
    bool IndexFilesCurrent() const;
    bool LoadIndexes();
    bool WriteIndexes();
    TDNIndexDef *CurrentIndex();
    bool IsArticle(const QString &Record) const;

    QString m_fileName;
    TDNTableType m_type = dnttNoDataNorm;
    std::unique_ptr<TDNTableFile> m_file;
    bool m_open = false;
    std::vector<std::unique_ptr<TDNField>> m_fields;
    std::vector<std::unique_ptr<TDNIndexDef>> m_indexes;
    QList<TDNIndexDef *> m_indexRefs;
    int m_currentIndex = 0;
    QString m_indexName;
    qint64 m_position = -1;
    qint64 m_prevArticle = -1;
    qint64 m_nextArticle = -1;
    QString m_direction;
    bool m_building = false;
    bool m_loading = false;
};
