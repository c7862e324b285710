#pragma once
// Reader of delimited text files (lines of fields between a field separator, fields optionally
// enclosed in a text qualifier) into named value columns. The import wizard uses it to detect
// separator and qualifier, to list the fields of the first line and to read the chosen fields of
// every record. No user interface of its own; progress goes through a callback that may also
// stop a long read.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TFileImporter
{
public:
    // (sender, first record line, current line, last line); returning false stops the read.
    using TProgressEvent = std::function<bool(TFileImporter *Sender, int First, int Current, int Last)>;

    TFileImporter() = default;
    ~TFileImporter() = default;
    TFileImporter(const TFileImporter &) = delete;
    TFileImporter &operator=(const TFileImporter &) = delete;

    // Settings
    QString TextQualifier;  // removed from every field text; empty for none
    QString FieldSeparator; // "," when empty
    bool HeaderRow = false;
    bool Trim = false;
    TProgressEvent OnProgress;

    QString FileName() const { return m_fileName; }
    // A name that differs from the current one discards lines and columns.
    void SetFileName(const QString &Name);
    bool Loaded() const { return m_loaded; }
    const QStringList &Lines() const { return m_lines; }

    // Removes the lines and every column.
    void Clear();
    // 0 loaded (or already loaded), 2 file missing or unreadable.
    int LoadFile();
    // 0 ready, 2 file name empty, 3 file missing.
    int CheckSettings() const;
    // False when a format was detected (separator and qualifier set), true when nothing could be
    // detected (file not loadable or first line empty).
    bool DetectFormat();
    // Appends the fields of the first line to List; 0, or the code of CheckSettings.
    int ReadFieldNames(QStringList &List);
    // Number of record lines read; the negative code of CheckSettings; -4 when stopped through
    // the progress callback (the columns then hold what was read so far).
    int ReadRecords();

    // Columns, named by the 0-based position of the source field they take.
    QStringList ColumnNames() const;
    void ClearColumns();
    int AddColumn(const QString &Name);
    int ColumnCount() const { return int(m_columns.size()); }
    // The value list of the column at Index (nullptr outside the list).
    QStringList *GetColumnValues(int Index);
    // The value list of the column of that name (nullptr when there is none).
    QStringList *FindColumnValues(const QString &Name);

    // The fields of one line under the current settings.
    QStringList SplitLine(const QString &Line) const;

    enum : int { irStopped = -4 };

private:
    struct TColumn
    {
        QString Name;
        QStringList Values;
    };
    QString m_fileName;
    bool m_loaded = false;
    QStringList m_lines;
    std::vector<TColumn> m_columns;
};
