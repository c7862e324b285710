#pragma once
// "Niederschlagsdaten bearbeiten...": the one window in which the user creates, opens, edits and
// saves a rain data file: its header (place, name, Reinhold value), its daily rain series, its
// heavy-rain tables and its local rain series. One editor at a time.
//
// The calculations behind the window (the daily lines, the save-needs-new-name rule, duration
// texts, series entries) are free functions in RRForm, so they are tested without a window.

#include "Urwform.h"
#include "uSysTools.h"

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;
class RWFormControl;
class TComboEdit;
class TRainTabControl;
struct TRainFolders;
class TVTOpenDialog;

namespace RRForm {

// The 18 standard durations of a local rain series, in minutes.
extern const int StandardDurations[18];

// "ND" lines of the daily values: one per row whose date text reads as a date other than day 0
// and whose value is not empty; the value with "," or "." as decimal separator, fixed with 3 decimals (locale's separator).
QStringList BuildDailyLines(const QStringList &DateTexts, const QStringList &ValueTexts);

// "ND" lines of a daily section as rows by their own dates: one row per day from the first to
// the last day, an empty value for a day the section does not hold.
struct TDailyRow
{
    int Day = 0; // day number of the date
    QString Value;
};
QList<TDailyRow> DailyRows(const QStringList &KeyedLines);

// Days, sum and yearly mean of the daily values as the grid holds them (nothing is read from or
// written to the file).
struct TDailyStatistics
{
    int Days = 0;
    double Sum = 0;
    double Avg = 0;
};
TDailyStatistics DailyStatistics(const QStringList &ValueTexts);

// Whether saving must ask for a name: no name; a temporary file (new rain data too); a shipped
// file (in the rain data folder but not in the own folder); a read-only file.
bool NeedsNewName(const QString &FileName, const TRainFolders &Folders, bool ReadOnly);

// A duration text in minutes: "min" is dropped, an "h" turns hours into minutes ("12 h" = 720).
// Nothing for text that holds no number.
std::optional<double> ParseDurationText(const QString &Text);
QString DurationText(const QString &Text);

// The name proposed for a new series: "Regenspendetabelle", then "Regenspendetabelle 2", ...
QString ProposeSeriesName(const QStringList &Names);

// n of a series from the frequency box: the number itself, or 1/T for a return period.
double SeriesN(double Number, bool IsReturnPeriod);
bool SeriesNumberValid(double Number, bool IsReturnPeriod);

// One stored entry: n fixed with 2 decimals, "|", value, "|", duration, "|", "HR" for depths.
QString BuildSeriesEntry(double N, const QString &Value, const QString &Duration, bool Depth);
// The entries of the filled rows (rows with an empty value or duration, or a duration not
// above 0, are left out).
QStringList BuildSeriesEntries(double N, const QStringList &Durations, const QStringList &Values,
                               bool Depth);

// Pasted text as (duration, value) rows, at most 18: tab-separated when the line holds a tab,
// else ";"-separated. A line with one field gives a value only.
QList<QPair<QString, QString>> ParseSeriesClipboard(const QString &Text);

// The count note of a series.
QString SeriesCountNote(int Count, bool &Enough);

} // namespace RRForm

class TRRForm : public TRWForm
{
public:
    explicit TRRForm(QWidget *Owner = nullptr);
    ~TRRForm() override;
    QString ClassName() const override { return QStringLiteral("TRRForm"); }
    void FormCreate() override;
    void SetExecParams(const std::any &Params) override;
    bool ValidateInput() override { return true; }
    void CloseOk() override;
    void SetModified(bool Value) override;
    QString GetSchaubildKey() override;
    void FormCloseQuery(bool &CanClose) override;

    static TRRForm *Instance();
    TRainTabControl *RainTabControl() const { return m_rain.get(); }
    bool NewFile() const { return m_newFile; }
    bool FreshTemp() const { return m_freshTemp; }
    bool TakeOverMode() const { return m_takeOverMode; }
    void SetTakeOverMode(bool Value);
    void SetValidate(TRWValidateEvent OnValidate) { FOnValidate = std::move(OnValidate); }
    void SelectEntry(const QString &Name, int Page, bool WithFile);

    // Header
    QLineEdit *ENPOrtsName = nullptr, *ENPBezeichner = nullptr;
    QLabel *LFilename = nullptr;
    TComboEdit *ENPOrt = nullptr, *ERDNDat = nullptr;
    QPushButton *BtNeueDatei = nullptr, *BtDateiOeffnen = nullptr, *BtDateiSpeichern = nullptr,
                *SpBInputNew = nullptr, *BtSchaubildN = nullptr;
    QLabel *Panel7 = nullptr;
    QStackedWidget *Notebook1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    // Start page
    QPushButton *BtSTndInput = nullptr, *BtSRRInput = nullptr, *BtSRRInput2 = nullptr,
                *BtSReinhold = nullptr, *BtSKOSTRAImport = nullptr, *BtSKOSTRAView = nullptr;
    // Daily values
    QTableWidget *RaintabGrid = nullptr;
    QPushButton *BtTAdd = nullptr, *BtTDel = nullptr, *BtTUmrech = nullptr, *BtTNImport = nullptr;
    QLabel *NSum = nullptr, *LNTage = nullptr;
    // Heavy-rain tables
    QComboBox *CBKOSTAB = nullptr;
    QPushButton *BtAddKOSTAB = nullptr, *BtDelKOSTAB = nullptr, *BtOpenKostra = nullptr;
    QTableWidget *SNTGrid = nullptr;
    QPlainTextEdit *MKOSTABInfo = nullptr;
    // Local rain series
    QComboBox *CBBez = nullptr;
    QPushButton *BtRRNeu = nullptr, *BtRRUebernahme = nullptr, *BtRRCancel = nullptr,
                *BtRREntfernen = nullptr, *BtRRSave = nullptr, *BtRRImport = nullptr,
                *SpbRRClipboard = nullptr;
    QGroupBox *GBTabelle = nullptr;
    QLabel *LLabel2 = nullptr;
    TComboEdit *DurationEdit[18] = {};
    TComboEdit *ValueEdit[18] = {};
    QRadioButton *RGRegenspenden = nullptr, *RGRegenhoehe = nullptr;
    QComboBox *CBNoderT = nullptr;
    TComboEdit *EVsn = nullptr;
    // Bottom
    QPushButton *BtAbbruch = nullptr, *SpbUebernehmen = nullptr;
    QProgressBar *PB1 = nullptr;
    RWFormControl *RControl = nullptr;

    // Where the clipboard text comes from and goes to (the system clipboard by default).
    static std::function<QString()> ClipboardText;

    // File commands
    void NewRainData();          // command 101
    void BtNeueDateiClick();
    void OpenDialog(int FilterIndex); // command 102 / 1022
    void BtDateiOeffnenClick();
    bool LoadFile();
    bool Save(bool FromButton = false); // command 103
    bool SaveAs();                      // command 104
    void ShowCourseChart();             // command 109
    bool SaveHeader();
    bool SaveDailyValues();
    bool SaveAll();
    void LoadDailyGrid();
    void EnableFileControls(bool Value);
    // Daily page
    void AddOrRemoveYear(bool Remove);
    void BtTUmrechClick();
    void BtTNImportClick();
    void ApplyPercentage(int Percent);
    void ApplyDailyImport(const QStringList &Dates, const QStringList &Depths);
    // Heavy-rain tables
    void FillTableList();
    void ClearTableList();
    void ShowSelectedTable();
    void BtAddKOSTABClick();
    void BtDelKOSTABClick();
    void BtOpenKostraClick();
    // Local rain series
    void FillSeriesList();
    void ClearSeriesPage();
    void ShowSelectedSeries();
    void UpdateSeriesStates();
    void BtRRNeuClick();
    bool BtRRUebernahmeClick();
    void BtRRCancelClick();
    void BtRREntfernenClick();
    void BtRRSaveClick();
    void SpbRRClipboardClick();
    void BtRRImportClick();
    bool SaveNamedSeries(const QString &Name);
    bool WriteSeries(const QString &Name);
    // Writes the changed series the user has left for another one; true when all were written.
    bool SavePendingSeries();
    void DurationExit(int Row);
    void ValueExit(int Row);
    void EVsnExit();
    // The standard durations and value 0 in every row; the edits in Keep stay as they are.
    void SetDefaultRows(const QSet<const QLineEdit *> *Keep = nullptr);
    bool NamingSeries() const { return m_naming; }
    // Changed header or daily values, or a changed local rain series not yet written (its
    // edits only enable its save button).
    bool HasUnsavedChanges() const;
    // Removes the temporary file of new rain data that were never saved, before another file
    // takes its place (unless that is Keep) or the window closes.
    void RemoveOwnTempFile(const QString &Keep);

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildHeader(QWidget *Parent);
    void BuildStartPage(QWidget *Page);
    void BuildDailyPage(QWidget *Page);
    void BuildTablePage(QWidget *Page);
    void BuildSeriesPage(QWidget *Page);
    void BuildReinholdPage(QWidget *Page);
    // False when the user chose to save and the save did not happen (cancelled or failed).
    bool AskSaveIfModified();
    bool MoveDailyYear(QKeyEvent *Event);
    void SetSeriesChanged(bool Value);
    bool CopyRainFile(const QString &Source, const QString &Target);
    void ShowFileName();
    void UpdateDailyButtons();
    void UpdateStatistics();
    // Days and yearly mean of the daily values in the grid, not yet saved.
    void ShowGridStatistics();
    static bool InTempFolder(const QString &File);
    void EndNaming();
    QString TabCaption(int Index) const;
    int SeriesPairCount() const;

    // What the rows of a local rain series hold.
    struct TSeriesRows
    {
        QStringList Durations, Values; // 18 each
        QList<QPair<QString, QString>> Tail;
        QString Number; // the text of EVsn
        int NoderT = 0;
        bool Depth = false;
    };
    TSeriesRows CurrentSeriesRows() const;
    void ShowSeriesRows(const TSeriesRows &Rows);
    bool WriteSeriesRows(const QString &Name, const TSeriesRows &Rows, bool OnShow);
    void ShowSeriesCountNote(int Count);

    std::unique_ptr<TRainTabControl> m_rain;
    bool m_takeOverMode = false;
    bool m_newFile = false;
    bool m_freshTemp = false;
    bool m_naming = false;
    bool m_fileControls = false;
    bool m_seriesChanged = false; // the series on show differs from the file
    // Changed series the user left for another one, by name: kept, as every other edit, until
    // saved or declined.
    QMap<QString, TSeriesRows> m_pendingSeries;
    // Edits of the rows typed while a new series is being named: they stay on "Übernehmen".
    QSet<const QLineEdit *> m_typedWhileNaming;
    bool m_ownTemp = false; // the file is the temporary file of new rain data made here
    // (duration, value) of the entries of the series on show beyond its 18 rows.
    QList<QPair<QString, QString>> m_seriesTail;
    double m_refAmount = 0;
};

// Opens the rain data editor (or brings the open one forward) on a file, command and page.
TRRForm *ExecRRForm(QWidget *Owner, const QString &FileName, int Command, bool TakeOver,
                    const QString &EntryName, int PageIndex, TRWValidateEvent OnValidate);
