#pragma once
// The window of the update tool: reads its eight arguments, fetches the update script of the
// application, lists the elements, runs the update, can undo it and restarts the application.

#include <QMainWindow>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TUpdateClass;
class TUpdateClassObjekt;

// Swaps a staged copy of the tool in: in the folder of Exe, "<name>.old" is removed, Exe is kept
// as "<name>.old" (a hard link or a whole copy) and "<name>.ex_" takes its name in one rename
// (all found in any spelling), so that the name never stands empty. On success the new copy is
// started with Arguments (their positions kept) through Start. Returns true when the new copy
// runs and this one has to end.
bool ReplaceSelf(const QString &Exe, const QStringList &Arguments,
                 const std::function<bool(const QString &, const QStringList &)> &Start);

// The class name under which the suite's main program announces its main window.
QString MainProgramClassName();
// True while a window of the class runs; the name is compared without regard to letter case, as
// window class names are.
bool IsWindowClassRunning(const QString &ClassName);

// Only these info documents are opened by the desktop.
bool IsOpenableInfoFile(const QString &FileName);

class TTSWUpdate : public QMainWindow
{
public:
    // Arguments: the eight of the command line (missing ones count as blank).
    explicit TTSWUpdate(const QStringList &Arguments, QWidget *Parent = nullptr);
    ~TTSWUpdate() override;

    // --- controls
    QLabel *Titel = nullptr;
    QLabel *Version = nullptr;
    QPushButton *BtSearchUpdate = nullptr;
    QPushButton *BtRetry = nullptr;
    QPushButton *BtStart = nullptr;
    QPushButton *Rollback = nullptr;
    QPushButton *BtCancel = nullptr;
    QCheckBox *Restart = nullptr;
    QLabel *LStatus = nullptr;
    QListWidget *MLV = nullptr;
    QTabWidget *PC = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *TabSheet3 = nullptr;
    QLabel *Statistik1 = nullptr;
    QTreeWidget *LV = nullptr;
    QComboBox *CBFilter = nullptr;
    QCheckBox *CBAlle = nullptr;
    QLabel *LLink = nullptr;
    QLabel *LInfoStatus = nullptr;
    QTextBrowser *WebBrowser1 = nullptr;
    QPushButton *ShowUpdateInfo = nullptr;
    QPlainTextEdit *MLog = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *TSyncLV = nullptr;

    TUpdateClass *Engine() const { return m_engine; }

    // --- hooks (tests replace them)
    // Starts a program with its arguments without waiting; false when it could not be started.
    std::function<bool(const QString &Program, const QStringList &Arguments)> StartProgram;
    // Opens a document or address with the desktop.
    std::function<bool(const QString &FileOrUrl)> OpenDocument;
    // True while a window of the application runs (the exclusive check).
    std::function<bool(const QString &ClassName)> IsApplicationRunning;
    // The file chosen in the open dialog (empty: cancelled).
    std::function<QString(const QString &StartFolder)> ChooseFile;
    // The program folder in which blank arguments look for a known application.
    QString ToolFolder;

    // --- state
    QString DisplayName() const { return m_displayName; }
    QString ApplicationExe() const { return m_exe; }
    QString ClassName() const { return m_className; }
    QString InfoAddress() const { return m_infoAddress; }
    int ExitCode() const { return m_exitCode; }

    // --- commands
    void Search();
    void StartUpdate();
    void CancelOrClose();
    void RollbackClick();
    void OpenScriptOrExe();
    void PostProtokoll();
    void FillList();
    // A click on the header of Column: sorts by it in the direction kept for that column and
    // turns round the direction kept for the column sorted before.
    void SortByColumn(int Column);
    int SortColumn() const { return m_sortColumn; }
    // The order of two cell texts of Column: the element by caption, "vom" by date, "Größe" by
    // its text padded with "0" to 10 characters, the others as text. Negative, 0 or positive.
    static int CompareCells(int Column, const QString &A, const QString &B);
    void ShowInfoPage();
    void AddLog(const QString &Line, bool WithTime = false);
    void SetStatus(const QString &Text, int Colour);

    // Blank name or exe replaced by the first known application in Folder.
    void ResolveApplication(const QString &Folder, QString &Name, QString &Exe);

private:
    void BuildWindow();
    void Setup(const QStringList &Arguments);
    void SetApplication(const QString &Exe);
    void HandleResult(int Code);
    void LogRows();
    void StatusEvent(TUpdateClassObjekt *Objekt, int Status);
    void UpdateRow(TUpdateClassObjekt *Objekt);
    void UpdateAllCheck();
    void ItemChanged(QTreeWidgetItem *Item);
    void ShowDetails(QTreeWidgetItem *Item);
    QString StatusText(const TUpdateClassObjekt *O) const;
    QString Caption() const;
    // The files a restore could not put back, as lines for a notice (also written to the log);
    // empty when there are none.
    QString FilesLeftText();
    // The address of an element's file on its server.
    QString DownloadSourceAddress(const TUpdateClassObjekt *O) const;

    TUpdateClass *m_engine = nullptr;
    QString m_displayName;
    QString m_exe;
    QString m_productCode;
    QString m_className;
    QString m_mode;
    QString m_infoAddress;
    bool m_newsPage = false;
    bool m_timerEnds = false;
    bool m_appClosed = false;
    int m_changing = 0;
    int m_sortColumn = 0;
    int m_sortDirection[6] = {1, 1, 1, 1, 1, 1};
    int m_exitCode = 0;
};
