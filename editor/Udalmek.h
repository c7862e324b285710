#pragma once
// The system editor: one project in a child window of the main window, shown on up to eight
// pages. The main window reaches it through its command component (command numbers) and the
// command script; the editor owns its project from creation to destruction.

#include "Urwform.h"
#include "uRWFormControl.h"
#include "uAnlageBearPrint.h"
#include "uAnlageBearRules.h"
#include "uVCLToolsData.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QUrl;
class TBedarfPage;
class TFlaechenPage;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TComboEdit;
class TExtComboBox;
class TM153Page;
class TProjekt;
class TPumpePage;
class TRainTabControl;
class TSimulationsVerlaufList;
class TSpeicherPage;
class TVTOpenDialog;
class TVTSaveDialog;
class TCustomVersickerung;
struct TVersickerungUi;

class TAnlageBear : public TRWForm
{
public:
    // The window for a project file (blank: a new project) and a project kind.
    TAnlageBear(QWidget *Owner, const QString &FileName, int Kind,
                std::unique_ptr<TProjekt> Projekt = nullptr);
    ~TAnlageBear() override;

    QString ClassName() const override { return QStringLiteral("TAnlageBear"); }
    void FormCreate() override;

    // ---- window (kinds, state, modified state, caption, closing)
    void SetProjectMode(int Kind);
    int ProjectMode() const { return m_kind; }
    void ShowEditorPage(int Page);
    void ActivatePage(int Page);
    int ActivePage() const;
    bool IsPageShown(int Page) const;
    TAnlageBearState &State() { return m_state; }
    int BusyCount() const { return m_busyCount; }
    bool IsBusy() const { return m_state.IsBusy(m_busyCount) || m_runDepth > 0; }
    // A loop that lets window messages run (reading rain data, runs) counts itself here: the
    // window is never closed and freed under it.
    void BeginRun() { ++m_runDepth; }
    void EndRun() { m_runDepth = std::max(0, m_runDepth - 1); }
    void SetModified(bool Value) override;
    void OnModify();
    bool AddFehler(const QString &Meldung, quint8 Level, bool DefaultResult = true,
                   const QString &Hilfe = QString(), const QString &Auswirkung = QString()) override;
    TEditorResultFlags &ResultFlags() { return m_results; }
    void UpdateCaption();
    QString TitleText() const;
    // The close question and its consequences; true when the window may close. The main window
    // asks this before it closes the window, which then closes without asking again.
    bool CloseQuery();
    void FormCloseQuery(bool &CanClose) override;
    QString GetSchaubildKey() override;
    void FilesDropped(const QStringList &Files, const QPoint &Point) override;

    // ---- commands and script
    void TabbedNotebook1Change();
    void RunEditorCommands(const QString &Script);
    // The codes the last script ran (tests follow the script through it).
    const QList<int> &LastScriptCodes() const { return m_lastScriptCodes; }

    // ---- print requests (Udalmek_Print.cpp)
    void PrintActivePage(int Command);
    bool IsPageReadyForPrint();
    QString CollectPrintSections(int Page) const;
    QString GetSchaubildSection() const;
    QString GetRainDataSections(bool WithGraph) const;
    QString GetRigoleRainDataSections() const;
    TPrintSectionOptions PrintSectionOptions() const;

    // ---- project file and rain data
    bool SaveProjekt();
    bool SaveProjektAs();
    bool WriteProjekt(const QString &FileName);
    void OpenProjekt(const QString &FileName, bool ShowErrors);
    void BtSetAsVorlageClick();
    void BtDelVorlageClick();
    bool LoadRainData(const QString &FileName);
    bool OpenRainDataDialog();
    void OpenRainEditor(int Page, bool NewFile, const QString &Name = QString());
    void RainEditorClosed(TRainTabControl *Control);
    void BtRRComfortSelectClick();
    // Imports a heavy-rain table into the project's rain data file (or a new one) with the
    // KOSTRA wizard and loads the file again.
    void ImportHeavyRainTable();
    void ShowRainDataInfo(bool Loaded);
    bool UpdateRainStatistics();
    QString CurrentFile() const { return m_currentFile; }
    bool RainDataChanged() const { return m_rainDataChanged; }
    bool RainDataLoaded() const { return m_rainDataLoaded; }

    // ---- page binding and parameter tables
    bool StoreAllPages();
    void LoadAllPages();
    void StoreAllgemeinPage();
    void LoadAllgemeinPage();
    void LoadParameterTables(bool AfterDefaultsChange);
    void LoadValueCombo(TExtComboBox *Box, const QString &FileName, bool AddEmpty, bool CreateWhenMissing);
    void FillParameterCombos(bool KeepSelection);
    void OpenDefaultsDialog(int Page);
    const QStringList &FittingTypes() const { return m_fittingTypes; }

    // ---- documents
    void LoadDocumentTree();
    void StoreDocumentTree();
    void AddDocuments(const QStringList &Files, QTreeWidgetItem *Target);
    void SPBAddDokClick();
    void SPBNewDokFolderClick();
    void SPBEditDokClick();
    void SPBDelDokClick();
    void SPBExecDokClick();
    void SPBAnzeigeDokClick();
    int DocumentDisplayMode() const { return m_docMode; }
    // Opens a confirmed document with the desktop; tests record the address instead.
    static std::function<bool(const QUrl &Url)> OpenDocumentUrl;

    // ---- demand and catchment pages
    TBedarfPage *Bedarf = nullptr;
    TFlaechenPage *Flaechen = nullptr;
    void BuildBedarfFlaechenPages();
    void LoadBedarfFlaechenPages();
    void ApplyBedarfFlaechenKind();
    void BindBedarfFlaechenCommands(int Page);
    void ShowBedarfFlaechenPage(int Page);
    bool UpdateDemandSum(bool Report);
    bool UpdateAreaSum(bool Report);
    // Lets the user pick the catchment areas of the active infiltration design.
    void OpenCatchmentSelection();
    // Set by the infiltration side: refreshes its display of the connected area, and selects a
    // design by its name in the design tree.
    std::function<void()> OnConnectedAreaChanged;
    std::function<void(const QString &Name)> OnSelectDesignByName;
    // ---- pump page (Udalmek_Pumpe.cpp)
    TPumpePage *PumpePage = nullptr;
    void BuildPumpPage();
    void LoadPumpPage();
    bool StorePumpPage();
    void CalculatePump();
    // ---- infiltration page and local conditions (Udalmek_Versickerung.cpp)
    void LoadAnlagentypen();
    int GetAnlagentyp() const;
    void SelectAnlagentyp(int Typ);
    TCustomVersickerung *GetActiveVersickerung() const;
    void Anlagentypwechsel();
    bool StoreVersickerungPage(int Typ, bool Silent);
    void LoadVersickerungPage();
    void CalculateVersickerung(int Command);
    // Command 109 on the infiltration pages for designs by the Reinhold formula: calculates the
    // design and opens its graph over the soil permeability.
    void ShowKfGraph();
    void ShowDesignRainData();
    void ShowConnectedArea();
    void CheckRainDataSelections();
    void BtRRWahlClick(bool Rigole);
    void BtARedSelectClick();
    TVersickerungUi *VersUi() const { return m_vers.get(); }
    // ---- several designs (Udalmek_Varianten.cpp)
    void FillVariantTree();
    int GetSelectedVariantIndex() const;
    void SelectVariantNode(int Index);
    void UpdateVariantCommands();
    void AnlagenAuswahl();
    void TVSAnlageEdited(QTreeWidgetItem *Node, const QString &Text);
    void VersickerungRetentionumbenennen1Click();
    void BtAddVAClick();
    void AddVariant(const QString &Name);
    void BtDelVAClick();
    // ---- element dimensions, explanatory picture, grid documentation (Udalmek_Elemente.cpp)
    void LoadElementTable(bool Tunnel);
    void SelectElementById(int Id);
    void ShowElementDimensions(int Typ);
    void SetElementEditsEditable(bool Editable);
    void ShowRequiredTrenchSize(int Typ);
    void CBDGindabmessChange();
    bool SelectSchaubild();
    void ISchaubildClick();
    void APGridDblClick();
    // Writes the description of the page's inputs and the hint list; the path of the description.
    QString WriteGridDocumentation();
    QString GetAnlagentypKurzname() const;

    // ---- storage simulation page and its charts (Udalmek_Speicher.cpp)
    TSpeicherPage *Speicher = nullptr;
    void BuildSpeicherPage();
    void BindSpeicherCommands();
    void BindAnteileCommand(int Page);
    void LoadSpeicherPage();
    bool StoreSpeicherPage(bool CheckTankOptions);
    void StoreTankVariants();
    void ShowTankVariants();
    void ResetSpeicherVergleichsliste(bool Clear);
    void RunSpeichersimulation(int Command);
    void ShowRainCourseChart();
    void ShowSpeicherVergleich();
    void ShowAnteile(int Page);
    void UpdateDurationRange();
    void EnableStorageByRainData(bool Enabled);
    void SpeicherRainDataShown(bool Loaded);
    bool HasRainDataFile() const;
    // Prepares the active design for the retention check; false when that failed or the user
    // declined the change of the design (Declined).
    bool PrepareRetentionCheck(bool *Declined = nullptr);
    // Asks before the retention check changes the active design; true when the user agrees.
    bool ConfirmRetentionDesignChange(const QStringList &Changes);
    QString RetentionTypeChangeText() const;
    void CBRWNTankoptionenClick();
    void BtRWNTankoptionenClick();
    void CBRWNCheckRRSClick(bool Switch);

    // ---- DWA-M 153 page, discharge calculator, flooding proof
    void EvaluateM153(bool Own, const QString &Title);
    // One row of a result list: a text with "=" after its fifth character is cut there.
    void AddResultLine(QTreeWidget *List, const QString &Text, const QString &Second = QString());
    void BtAbflussrechnerClick();
    void BtnUberflutungsnachweisClick();
    // The group of the catchment page with the two buttons above.
    QGroupBox *BuildAredZusatz(QWidget *Parent);
    QString AnlageText() const;
    TM153Page *M153Page = nullptr;
    QGroupBox *GBAredZusatz = nullptr;
    QPushButton *BtAbflussrechner = nullptr, *BtnUberflutungsnachweis = nullptr;

    // ---- results window, system graph window and help offer (Udalmek_Results.cpp)
    // Opens the results window on a result list; AfterRun: only when the user wants results in a
    // window of their own. The infiltration list with WithDesign brings its design tables.
    void ShowResultsWindow(QTreeWidget *List, const QString &Title, bool WithDesign, bool AfterRun);
    // A run's outcome for the help offer: six failures in a row open the illustrations.
    void CountCalculationResult(bool Success);
    int HelpOfferCount() const { return m_helpOffer; }

    TProjekt *Projekt() const { return m_projekt.get(); }
    RWFormControl *Control() const { return FFormControl; }

    // Widgets by their names.
    QLabel *PGlobalTitle = nullptr;
    QTabWidget *TabbedNotebook1 = nullptr;
    std::array<QWidget *, EditorPageCount> Pages{};
    QProgressBar *BiGauge = nullptr;
    // general page
    QPlainTextEdit *eBauherr = nullptr, *eStandort = nullptr, *ADInfo = nullptr, *ADIntern = nullptr;
    QLineEdit *ADEmail = nullptr, *eAZ = nullptr;
    QToolButton *BtCallEmail = nullptr;
    TComboEdit *PLDatum = nullptr;
    QComboBox *PLTechniker = nullptr;
    QGroupBox *GBDokumente = nullptr;
    QTreeWidget *TVDokumente = nullptr;
    QToolButton *SPBAddDok = nullptr, *SPBNewDokFolder = nullptr, *SPBEditDok = nullptr,
                *SPBDelDok = nullptr, *SPBExecDok = nullptr, *SPBAnzeigeDok = nullptr;
    QAction *PMDokDokumentffnen1 = nullptr;
    // rain data group
    QGroupBox *GBNData = nullptr;
    QLabel *Raintabtitle = nullptr, *ENPOrtsname = nullptr, *LNTage = nullptr, *NSum = nullptr;
    QLineEdit *ENPOrt = nullptr;
    QToolButton *SpeedButton1 = nullptr, *SpBEditTN = nullptr, *BtRRComfortSelect = nullptr;
    QStackedWidget *NBND = nullptr;
    QListWidget *SNTS = nullptr, *RRTABS = nullptr;
    QToolButton *SpBAddSNT = nullptr, *SpBEditSNT = nullptr, *SpBAddRR = nullptr, *SpBEditRR = nullptr;
    QLabel *Label25 = nullptr, *Label4 = nullptr;
    QToolButton *BtSetAsVorlage = nullptr, *BtDelVorlage = nullptr;
    // parameter boxes held by the pages that use them
    QComboBox *VTT1 = nullptr, *AF1R = nullptr, *AF1FT = nullptr;
    TExtComboBox *CBKies = nullptr, *CBKiesFilterschicht = nullptr, *CBKiesRigole = nullptr,
                 *CBkfSeitenflaechen = nullptr, *CBGewaesserPunkte = nullptr, *CBLuftPunkte = nullptr,
                 *CBDachFBewertung = nullptr, *CBRauheitMS = nullptr, *CBRauheitBS = nullptr;
    QLineEdit *eVsZF = nullptr, *eVsAF = nullptr;
    QLabel *Label49 = nullptr, *Label77 = nullptr;
    // keyed parameter lists
    TSLComponent SLFilter, SLQRHFL, SLRetention, SLBedarf, SLRTN, SLM153Behandlung;
    TVTOpenDialog *DlgOpen = nullptr;
    TVTSaveDialog *DlgSave = nullptr;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    void BuildWindow();
    QWidget *BuildAllgemeinPage();
    QWidget *BuildRainGroup(QWidget *Parent);
    void BuildParameterHolders();
    void RegisterCommands();
    void BindModify();
    void BindCommand(int Command, TRwMenuEvent Handler);
    void BindPrintCommands(int Page);
    void RunScriptCode(int Code);
    void SetupDocumentItem(QTreeWidgetItem *Item);
    void ShowRainLists();
    void BuildVersickerungPages();
    void VersSyncToPage();
    void VersSyncFromPage();
    void VersOptionChanged(const std::function<void()> &Handler);
    void VersGridEdited(int Row, int Column);
    void VersKfEdited();
    void VersUpdateCommands();
    void BuildVariantenPage(QWidget *Page);
    void BuildElementControls();
    void SyncDesignBox();
    void RunM153ScriptCode(int Code);
    void ShowDuration();
    void SBRainChange(bool Modify);
    void OfferSpeicherCsv(const TSimulationsVerlaufList &Verlauf);
    void RunRetentionCheck();
    void BindResultLists();

    QString m_fileName;
    std::unique_ptr<TProjekt> m_projekt;
    quint8 m_kind = 1;
    int m_creationKind = 1;
    QString m_currentFile;
    bool m_rainDataChanged = false;
    int m_busyCount = 0;
    int m_runDepth = 0;
    TAnlageBearState m_state;
    TEditorResultFlags m_results;
    bool m_rainDataLoaded = false;
    bool m_closeApproved = false;
    bool m_created = false;
    int m_docMode = 0;
    QStringList m_fittingTypes;
    QList<int> m_lastScriptCodes;
    int m_helpOffer = 0;
    // Only the pages built so far are offered; the others stay hidden whatever the kind.
    std::array<bool, EditorPageCount> m_pageBuilt{};
    std::unique_ptr<TVersickerungUi> m_vers;
};

// Creates the editor for a file (blank: new project) and a kind 1 to 5, with the wait cursor.
TAnlageBear *CreateAnlageBear(const QString &FileName, int Kind);
