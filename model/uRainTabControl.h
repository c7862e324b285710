#pragma once
// Controller of one rain data file: daily rain series, heavy-rain tables, local rain series and
// the Reinhold values of one place.
//
// The file is a TFastIniFile (sorted lines "section~key=value"): INFO holds the header, DATA the
// daily depths under "ND" + five-digit day number, sections "SNT..." the heavy-rain tables (kept
// through the owned TKOSTABReader) and any other section a local rain series ("RTN" + five-digit
// running number). Failures are reported through ReportError (OnRainError when set, else the
// standard messages) and the event log; no operation raises to its caller.

#include "uKOSTABReader.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <memory>
#include <vector>

class TFastIniFile;

// Progress display of long section reads (the wait form of the dialogs).
class IRainProgress
{
public:
    virtual ~IRainProgress() = default;
    virtual void SetProgress(int Position, int Maximum) = 0;
    virtual void StepProgress() = 0;
};

// Folders in which rain data files are looked for, each ending in "/".
struct TRainFolders
{
    QString Regenspenden;       // rain data folder
    QString RegenspendenEigene; // own rain data
    QString RegenspendenKOSTRA; // KOSTRA tables
    QString RegenspendenTemp;   // temporary rain data
};

class TRainTabControl
{
public:
    using TRainErrorEvent =
        std::function<void(TRainTabControl *Sender, int Nr, const QString &Meldung,
                           const QString &Loesung, const QString &Ursache, int Extra)>;

    TRainTabControl();
    ~TRainTabControl();
    TRainTabControl(const TRainTabControl &) = delete;
    TRainTabControl &operator=(const TRainTabControl &) = delete;

    // The rain folders of the settings; the program sets the provider at start-up.
    static std::function<TRainFolders()> FolderProvider;
    static TRainFolders Folders();

    QString FileName;
    std::unique_ptr<TFastIniFile> IniFile;
    std::unique_ptr<TKOSTABReader> Reader;
    QString Version;
    QString Ort;
    QString Bezeichnung;
    double RTN = 0;
    double Regendauer = 0;
    double Von = 0; // date serials, whole days
    double Bis = 0;
    double Avg = 0;
    double Sum = 0;
    int Dys = 0;
    bool StatisticsValid = false;
    double Zuschlag = 0;
    // The year the course chart shows and its rain total; the year is printed with the chart.
    int Druckjahr = 0;
    double Jahressumme = 0;
    TRainErrorEvent OnRainError;

    void SetFileName(const QString &Name);
    bool OpenRainFile();
    bool ReadRainInfo();
    bool SaveRainInfo();
    bool SaveInfoAs(const QString &NewName);
    // List given: the days from Von to Bis are written with depth 0 (its content is not used).
    bool CreateRainFile(const QStringList *List);
    bool CreateNewRainFile();
    bool ReadDailyRain(int Day, double &Depth, bool Raw);
    // DATA: the daily values in key order, Dates (when given) the date of each value's key.
    bool GetSectionValues(const QString &Section, QStringList &List, IRainProgress *Wait = nullptr,
                          QStringList *Dates = nullptr);
    // Computes Avg, Sum, Dys and Bis from DATA (List receives its values) and writes them to the
    // header only where it does not already hold them; the file's name follows its content.
    void UpdateStatistics(QStringList *List);
    bool GetStatistics(int &Days, double &SumValue);
    int GetDayCount() const;
    bool GetRTNListNames(QStringList &List);
    bool GetSectionEntries(const QString &Section, QString &First, QStringList &List,
                           QString &Last);
    int WriteRTNList(const QString &Section, const QStringList &List);
    bool WriteSection(const QString &Section, const QStringList &List);
    bool EraseSection(const QString &Section);
    double GetDauerstufenWert(QString &Step, int Kind);
    void SetZuschlag(double Percent) { Zuschlag = Percent; }
    bool HasRTNWert() const { return RTN > 0; }
    bool RainFileExists() const;
    bool HasSNTTables() const { return Reader->TablesListed; }
    bool HasRTNData();
    bool HasDailyData();
    QString GetExtensionByContent(const QString &Name);
    bool RenameByContent();
    bool OpenRainFileCheckExt();
    void AdjustTableFileName(const QString &Name, QString &NewName);

    // Searches a rain data file name as the open operation does; empty when not found.
    QString FindRainFile(const QString &Name, const QString &Folder);
    bool IsOpen() const { return IniFile != nullptr; }
    bool IsWritable() const;

    void ReportError(const QString &Meldung, const QString &Loesung, const QString &Ursache);

private:
    // Re-reads the file when it changed since it was read: written by another control of this
    // program, or changed on disk (size or modification time).
    void RefreshFromDisk(bool Force = false);
    void NoteOwnWrite();
    void InvalidateDays();
    void BuildDayIndex();
    // Whether the keys of DATA are date serials (from Von on) rather than running day numbers.
    bool KeyedByDate();
    double DayValue(int Key) const;

    QString m_loadedPath;
    quint64 m_generation = 0;
    qint64 m_diskSize = -1;
    QDateTime m_diskTime;
    qint64 m_lastDiskCheckMs = 0;
    // The container and the program's write count at the last full check; the container's
    // name changes only where this control renames the file, which clears it.
    const TFastIniFile *m_checkedIni = nullptr;
    quint64 m_checkedWrites = 0;
    quint32 m_readsSinceClock = 0;

    // The daily depths of DATA by key number, built on the first daily read after a load.
    bool m_daysValid = false;
    int m_dayFirst = 0;
    int m_dayLast = -1;
    std::vector<double> m_days; // NaN where the file holds no key
    // Used instead of m_days when the keys lie too far apart: (key, depth) sorted by key.
    std::vector<std::pair<int, double>> m_sparseDays;
};

// Tests base name + ".rns", ".rnv", ".rna", ".rn7" in the own rain data folder (flag set) or the
// rain data folder; the last found wins. True when any exists.
bool GetRainFileExtension(const QString &BaseName, bool OwnFolder, QString &Extension);

// Every control that writes a rain data file notes it here, so that the other controls of the
// program holding the same file read it again.
void NoteRainFileWritten(const QString &FileName);
