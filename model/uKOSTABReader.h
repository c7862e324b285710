#pragma once
// KOSTRA heavy-rain tables: hN (mm) and rN (l/(s·ha)) per duration D and return period T.
//
// The reader holds one table as columns (one per return period) of row texts
// "T-|-D-|-hN-|-rN-|-", parses the printed KOSTRA text table and the output of the XML
// conversion program, keeps the tables in the "SNT" sections of rain data files, answers value
// queries with a cache and writes the table as text. Results are the codes of
// GetKOSTABResultText; failures the user must know of go to the standard messages and the event
// log, never as exceptions to the caller.

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class TFastIniFile;

struct TDoublePair
{
    double First = 0;  // hN
    double Second = 0; // rN
};

// Twelve rain depths hN in mm: 15, 60, 720, 1440, 2880, 4320 min, each for T = 1 a and 100 a.
using TCornerValues = std::array<double, 12>;

// Contents of a string grid, filled by the reader and copied into a grid control by the dialogs.
struct TKostraGrid
{
    int ColCount = 1;
    int RowCount = 1;
    int FixedCols = 1;
    int FixedRows = 1;
    QMap<std::pair<int, int>, QString> Cells; // (column, row) -> text

    QString Cell(int Col, int Row) const { return Cells.value({Col, Row}); }
};

class TKOSTABReader
{
public:
    TKOSTABReader();
    ~TKOSTABReader();
    TKOSTABReader(const TKOSTABReader &) = delete;
    TKOSTABReader &operator=(const TKOSTABReader &) = delete;

    QString Titel;
    QString Kurzname;
    QString Ortsdaten;
    QString Datenquelle;
    QDateTime Erstellungsdatum;
    quint8 TableKind = 0; // 0 plain text rows, 1 virtual table, 2 version 2006
    TCornerValues CornerValues{};
    bool TablesListed = false;
    QStringList Buffer;
    // Maps the target rain data file of a save to the file actually used.
    std::function<void(const QString &Name, QString &NewName)> OnFileName;

    // Why the last operation failed, in German, for the caller's message (line and value).
    QString LastError;
    // The XML conversion program; empty means "obnimbo" beside the running program.
    QString ConverterProgram;
    // How long the conversion program may take before it is stopped, in ms.
    int ConverterTimeoutMs = 32500;
    // Product web address of the credit line of computed tables (a setting of the installation).
    static QString ProduktWebAdresse;

    // Columns
    void ClearTables();
    int AddColumn(const QString &Name);
    QStringList *GetColumn(int Index);
    const QStringList *GetColumn(int Index) const;
    QString GetColumnName(int Index) const;
    int GetReturnPeriodCount() const { return int(m_columns.size()); }

    // Parsing
    int ParseBuffer();
    int ParseAutoDetect(const QString &Text);
    int LoadFromFile(const QString &File);
    // The dialogs pass the clipboard text: the domain does not reach the clipboard itself.
    int LoadFromClipboard(const QString &ClipboardText);
    QString GetVersion2006Text() const;
    void ParseVersion2006(const QString &Text);

    // Rain data files
    int GetTablesFromRainFile(const QString &File, QStringList &List);
    int LoadBufferFromRainFile(const QString &Name, const QString &File);
    int LoadFirstTableFromRainFile(const QString &File);
    int LoadBufferIntoList(QStringList &List, const QString &Name, const QString &File);
    bool SaveToRainFile(const QString &Name, const QString &File);
    bool DeleteFromRainFile(const QString &Name, const QString &File);
    bool loadVersion2006(TFastIniFile &Ini, const QString &Name);

    // Values
    bool GetTableValues(int D, double &hN, double &rN, double T);
    // hN or rN of a table row; 0 when there is none (Ok, when given, tells which).
    double GetHN(double T, double D, bool *Ok = nullptr);
    double GetRN(double T, double D, bool *Ok = nullptr);
    bool GetColumnList(int Column, int Kind, QStringList &List) const;
    bool GetDauerstufenList(int Column, QStringList &List, bool Clear);
    // Checks that every row holds a readable duration and positive hN and rN; Fehler names the
    // first bad value.
    bool CheckValues(QString &Fehler) const;

    // Outputs
    bool TableToText(QStringList &List) const;
    bool LoadBufferIntoGrid(TKostraGrid &Grid) const;

    // Table from corner values
    int CreateFromBuffer(const TCornerValues &Corner, QStringList &List, QString &Message);

private:
    struct TColumn
    {
        QString Name;
        QStringList Rows;
    };
    std::vector<TColumn> m_columns;
    QHash<QString, TDoublePair> m_cache;

    // Step 1 of the value query: the last row matching D (to half a minute) and T (to a tenth).
    // Returns false when none matches; Unreadable is set when the matching row's values are not
    // usable numbers.
    bool FindRow(double D, double T, TDoublePair &Pair, bool &Unreadable) const;
    enum class TLookup { Found, Missing, Unusable };
    TLookup LookupCached(double D, double T, TDoublePair &Pair);
    int CheckColumns();
    void ReportFileError(const QString &Text);
};

// Message text of a reader result code; empty for 0.
QString GetKOSTABResultText(int Code);

// Rows "D-|-hN-|-rN" of all computed durations for one return period T; nothing after a failed
// computation (logged).
std::optional<QStringList> GenerateList(const TCornerValues &Corner, double T);

// The legend that ends every table text.
void AppendKostraLegend(QStringList &List);

// Splits a row "T-|-D-|-hN-|-rN-|-" into its four fields.
QStringList SplitKostraRow(const QString &Row);
