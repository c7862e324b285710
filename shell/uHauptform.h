#pragma once
// The main window of ombrix2009: an MDI frame with the menus, the tool bar and the status bar.
// Every menu entry, tool button and frame button carries its command number in the property
// "Tag"; MenuSelection dispatches by that number to the main window itself or to the command
// component of the active child. The children talk back through the main-window message channel.

#include "uFehler.h"
#include "uNavigation.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QStyle>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QStackedWidget;
class QSplitter;
class QTextBrowser;
class QToolButton;
class QUrl;
class TVTCaptionPanel;
class TVTGXOutlookBar;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
class QWidget;
class QLineEdit;
class RWFormControl;
class TTranslator;
class TWindowMessage;
class TOB5PrintControl;
struct TPrintInfoRecord;

// How the main window reaches the system editor. Until the editor exists, the start leaves
// Create empty and the commands that need it tell the user that the function is missing.
struct TEditorHooks
{
    // Creates the editor window for a file (may be blank) and a project kind 1..5.
    std::function<QWidget *(QWidget *Parent, const QString &FileName, int Kind)> Create;
    // Switches an open editor's project kind.
    std::function<void(QWidget *Editor, int Kind)> SetProjectMode;
    // Runs a ";"-separated script of editor command numbers.
    std::function<void(QWidget *Editor, const QString &Script)> RunEditorCommands;
    // The command component of an editor (may be none).
    std::function<RWFormControl *(QWidget *Editor)> CommandControl;
    // The editor's close query: false keeps it open.
    std::function<bool(QWidget *Editor)> CloseQuery;
};

// The start profile file of a profile name: "~" the user name, "*" the computer name; the name
// in upper case with only 0-9, A-Z and "_", in the system folder of the application data.
QString ProfileFileName(const QString &Name);
// A project file as given, else (a bare name) in the projects or the examples folder; empty for
// a missing file with a folder part.
QString ResolveProjectFile(const QString &FileName);

// The hint of "Auslegung im Internet" while no address is set: where to set one.
QString NoWebDesignAddressText();

// The text shown for commands whose part of the program is not there yet.
QString NotAvailableText();
// Shows that notice (titled Caption) through the standard messages.
void ShowNotAvailableNote(const QString &Caption);

class TWindowPresence;

class THauptform : public QMainWindow
{
public:
    explicit THauptform(QWidget *Parent = nullptr);
    ~THauptform() override;

    // Tags of the components.
    static int TagOf(const QObject *Component);
    static void SetTag(QObject *Component, int Tag);

    // --- start and shutdown
    // The first tick of the start-up timer: every start step, once.
    void AppTimerTimer();
    QTimer *AppTimer() const { return m_appTimer; }
    // Status texts of the start and shutdown, in order (also logged as events).
    const QStringList &StatusLog() const { return m_statusLog; }
    void LogStatus(const QString &Text);
    bool Started() const { return m_started; }
    // Project file and profile named on the command line (start step 13).
    QString StartProjectFile() const { return m_startProjectFile; }
    QString StartProfile() const { return m_startProfile; }
    TFehler &StartMessages() { return m_startMessages; }
    void ShowStartMessages();
    void StartupMethod();
    // Start checks of printers, folders and shipped files into the start messages.
    void RunStartChecks();
    // The buffer of images that children ask for (messages 0x511, 10 and 1001).
    const QPixmap &SharedBitmap() const { return m_sharedBitmap; }
    // Selects a group of the work-step bar by its Tag on behalf of the program; false while
    // the navigation is off.
    bool SelectGroupByTag(int Tag);
    bool SelectingGroup() const { return m_selectingGroup; }
    // The printers the start checks find (tests replace the platform's list).
    std::function<QStringList()> PrinterNames;
    // A print request of a dialog or the system editor: the print data filler prints or previews it.
    void HandlePrintRequest(const TPrintInfoRecord &Request);
    // Whether a print request or a report's preview is under way: it still works in its project
    // and in the windows it returns into.
    bool PrintRunning() const;
    TOB5PrintControl *PrintControl() const { return m_printControl.get(); }
    void CreatePrintControl();
    // Applies the start profile of that name for this run, or writes it when it is new.
    void LoadProfil(const QString &Name);
    // The recent-file entries at the end of the project menu.
    void BuildRecentFileMenu();
    void OpenRecentFile(QAction *Entry);

    // --- commands
    void MenuSelection(QObject *Sender);
    RWFormControl *GetActiveCommandControl();
    RWFormControl *FormControl() const { return m_rwFormControl1; }
    void RWFormControl1Execute(QObject *Sender, int Command);
    bool ExecuteStdCommand(int Command);
    void NewProjectCommand(int Command);
    void OpenProjectCommand(int Command);
    void OpenEditor(const QString &FileName, int Command);
    void InitEditorWindow();
    void SetEditor(QWidget *Editor);
    int CloseEditor();
    void EditorDestroyed();
    void SendEditorCommands(QWidget *Editor, const QString &Script);
    QWidget *CurrentEditor() const { return m_editor; }
    int EditorCount() const { return m_editorCount; }
    TEditorHooks EditorHooks;
    // Points the hooks at the system editor (the constructor does; tests may replace them).
    void InstallSystemEditor();
    // Chooses the project file for the open command (tests replace the file dialog).
    std::function<QString(const QString &StartFolder, int Command)> ChooseProjectFile;

    // --- menu state
    void UpdateMenuItems();
    void ControlChanged();
    void SyncMenuWithToolbar();
    void EnableMenuGroup(QMenu *Menu, bool Enabled);
    void EnableMainMenus();
    void ClipboardCommand(int Command);
    void PrinterSetup();
    void UpdateCaption();

    // Components by object name (menu entries and tool bar actions), for the owner and tests.
    QAction *Action(const QString &Name) const;
    QList<QAction *> ActionsWithTag(int Tag) const;
    QMdiArea *MdiArea() const { return m_mdiArea; }
    QLabel *StatusPanel(int Index) const;
    QWidget *DesignerPanel() const { return m_vtdPanel; }

    // --- commands that leave the program's own windows
    // Starts a companion program without waiting for it; false when it could not be started
    // (tests record the program and its arguments instead).
    std::function<bool(const QString &Program, const QStringList &Arguments)> StartProgram;
    // The exchange tool in the program folder.
    static QString ExchangeToolFile();
    void Projektversenden1Click();
    void EmpfangenesProjektimportieren1Click();
    // The base folder of an earlier installation (tests point it elsewhere).
    std::function<QString()> MigrationBaseFolder;
    void Datenmigration1Click();
    void OmbrixWebsite1Click();
    void InternetVerbindung1Click();
    void AuslegungimInternet1Click();
    // Enables "Auslegung im Internet" exactly when its address is set.
    void UpdateWebDesignEntry();
    void BtIWebSucheClick();
    void Taschenrechner1Click();
    void EMailanVantorelZivererivirovadidod1Click();
    void Ereignisprotokoll1Click();
    void OpenHelp();
    // Mail to the hotline with the user's request; the answer to its window message is 1.
    int SendUserRequest(const QString &Text);
    // "Projektvorlage zurücksetzen": new projects no longer start from the template project.
    void resetProjektvorlage();
    // Enables the exchange submenu while the exchange tool is installed.
    void UpdateExchangeMenu();

    // --- work steps, quick access and assistant (uHauptform_Navigation.cpp)
    void LoadNavigation();
    bool IsNavigationOn() const;
    int GetSelectedGroupTag();
    void ShowWorkSteps(bool Show);
    void VTGXOutlookBar1Change();
    void VTGXOutlookBar1ItemClick();
    void NavigationMenuClick(QObject *Sender);
    void OmbrixLeiste1Click();
    void LVAssistentDblClick();
    const QList<THelpPageEntry> &HelpPages() const { return m_helpPages; }
    TVTCaptionPanel *WorkStepPanel() const { return m_workStepPanel; }
    TVTGXOutlookBar *OutlookBar() const { return m_outlookBar; }
    QListWidget *QuickAccessList() const { return m_lvAssistent; }
    // Opens a quick-access target; a code of 32 or less is a failure (tests record instead).
    std::function<int(const QString &Target)> OpenQuickAccessTarget;
    // The assistant panel (uHauptform_Assistant.cpp).
    void ShowAssistantPage(const QString &Name);
    void UpdateAssistant();
    void SelectDefaultAssistantPage();
    void DisplayHideClick();
    void DisplayShowClick();
    void PHelferleintitelClick();
    void DisplaySelectChange();
    void DisplayBeforeNavigate2(const QUrl &Target);
    void Programmassistent1Click();
    void eSuchtextEnter();
    QWidget *AssistantPanel() const { return m_pHelferlein; }
    QTextBrowser *AssistantDisplay() const { return m_display; }
    QComboBox *AssistantSelect() const { return m_displaySelect; }
    bool AssistantCollapsed() const;
    // The page the assistant shows ("" before the first).
    QString AssistantPage() const { return m_assistantPage; }

protected:
    bool event(QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // The update tool asks whether this window is open before it replaces the program.
    std::unique_ptr<TWindowPresence> m_presence;
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildDesignerPanel();
    void BuildServiceMenus(QMenu *Projekt, QMenu *Extras, QMenu *Hilfe);
    void StartExchangeTool(const QString &Mode, const QString &Caption);
    void OpenWebPage(const QString &Url);
    QAction *AddMenuEntry(QMenu *Menu, const QString &Name, const QString &Caption, int Tag,
                          const QKeySequence &Shortcut = QKeySequence());
    QAction *AddToolButton(const QString &Name, const QString &Caption, int Tag, QStyle::StandardPixmap Icon);
    // Copies image Index of a list into the shared bitmap; false when there is no such image.
    bool CopyImageToSharedBitmap(const QList<QIcon> &Images, qint64 Index);
    // The program's images that children ask for by number (message 0x511, 10).
    QList<QIcon> ProgramImages() const;
    void Loaded();
    void FormCreate();
    void ProgramControlStartup();
    void InstallProgramControlHandlers();
    void RemoveProgramControlHandlers();
    void AddStartError(const QString &Text);
    void CreateDataFolders();
    void FormClose();
    // While a print runs, closing a window it works in waits for it: its previews are closed now
    // (which ends the print), and Again runs once it is over. True when postponed.
    bool PostponeWhilePrinting(std::function<void()> Again);
    void CloseEditorCommand();
    void HandleMessage(TWindowMessage &Message);
    void HandleCommandState(int Command, bool Enabled);
    void CloseAllChildren();
    void OpenRainDataEditor(const QString &Script);
    bool IsMenuEntryLeftAlone(QAction *Action) const;
    void BuildWorkArea();
    QWidget *BuildWorkStepPanel();
    QWidget *BuildAssistantPanel();
    void LoadFastAccess();
    bool LoadNavigationFile();
    void SetAssistantWidth(int Width);
    void UpdateWorkStepPanel();

    QMdiArea *m_mdiArea = nullptr;
    std::unique_ptr<TOB5PrintControl> m_printControl;
    QTimer *m_appTimer = nullptr;
    RWFormControl *m_rwFormControl1 = nullptr;
    QPointer<RWFormControl> m_currentCommandControl;
    TTranslator *m_translator = nullptr;
    QToolBar *m_symbPanel = nullptr;
    QWidget *m_vtdPanel = nullptr;
    QWidget *m_labelOptsPanel = nullptr;
    QWidget *m_framePanel = nullptr;
    QWidget *m_reportPropsLabel = nullptr;
    QList<QLabel *> m_panels;
    QMenu *m_projekt1 = nullptr;
    QMenu *m_parameter1 = nullptr;
    QMenu *m_extras1 = nullptr;
    QMenu *m_fenster1 = nullptr;
    QMenu *m_hilfe1 = nullptr;
    QList<QMenu *> m_mainMenus;
    QList<QAction *> m_recentActions;
    QList<QIcon> m_toolbarImages;
    QPixmap m_sharedBitmap;
    QPointer<QWidget> m_editor;
    int m_editorCount = 0;
    TFehler m_startMessages;
    QList<THelpPageEntry> m_helpPages;
    TVTCaptionPanel *m_workStepPanel = nullptr;
    TVTGXOutlookBar *m_outlookBar = nullptr;
    QSplitter *m_splitter2 = nullptr;
    QWidget *m_pHelferlein = nullptr;
    QWidget *m_pHelferleintitel = nullptr;
    QLabel *m_helferTitle = nullptr;
    QToolButton *m_displayHide = nullptr;
    QToolButton *m_displayShow = nullptr;
    QComboBox *m_displaySelect = nullptr;
    QLineEdit *m_eSuchtext = nullptr;
    QToolButton *m_btIWebSuche = nullptr;
    QSplitter *m_displayPanel = nullptr;
    QStackedWidget *m_nbAssistent = nullptr;
    QTextBrowser *m_display = nullptr;
    QListWidget *m_lvAssistent = nullptr;
    QObject *m_ob5ImageList = nullptr;
    QMenu *m_pmNeuesProjekt = nullptr;
    QString m_assistantPage;
    QStringList m_statusLog;
    QElapsedTimer m_startTime;
    QString m_startProjectFile;
    QString m_startProfile;
    QObject *m_menuSender = nullptr;
    bool m_started = false;
    bool m_destroying = false;
    bool m_closed = false;
    int m_printRequests = 0;
    bool m_selectingGroup = false;
};
