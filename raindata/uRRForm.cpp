/*
 * Runs the window in which one rain data file is edited: its place header, daily depths,
 * heavy-rain tables, rain series and Reinhold value. ExecRRForm creates the window or reuses the
 * open one, puts the file name into m_rain and passes a command, which loads that file, opens a
 * dialog or starts a new file. Loading copies m_rain into the widgets, edits stay in the widgets,
 * and SaveAll writes them back through m_rain. Fills run between BeginUpdate and EndUpdate so that
 * the change handlers don't take them for edits. The flags for modified, changed and pending
 * series decide whether closing or switching files asks first, and m_ownTemp decides whether the
 * file is deleted afterwards.
 */
#include "uRRForm.h"

#include "uApplicationClasses.h"
#include "uDailyImport.h"
#include "uEventClasses.h"
#include "uFileOperations.h"
#include "uFrmNRTab.h"
#include "uFormTakefrom.h"
#include "uImportForm.h"
#include "uKOSTABReader.h"
#include "uNiederschlagsdatenDatei.h"
#include "uOB5Cls.h"
#include "uRDatenAuswahl.h"
#include "uRWFormControl.h"
#include "uRainTabControl.h"
#include "uVCLTools.h"
#include "uVTWinDialogs.h"
#include "uVerlaufformLink.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {
// A QPointer turns null by itself when the form is deleted, so a stale window is never reused.
// FormCloseQuery clears it even earlier, once closing is certain, so that the next ExecRRForm
// builds a new window instead of raising one that is going away.
QPointer<TRRForm> g_instance;

const QString kSaveQuestion = QStringLiteral("Veränderte Daten speichern?");
// Background of the place name while it still holds the placeholder of a new file; the first
// editingFinished of that edit takes it away again.
const QColor kNewName(164, 255, 164);

QString Fixed(double V, int Digits) { return FloatToStrFixed(V, Digits); }
} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TRRForm::TRRForm(QWidget *Owner) : TRWForm(Owner), m_rain(std::make_unique<TRainTabControl>())
{
    setWindowTitle(QStringLiteral("Niederschlagsdaten bearbeiten..."));
    // The help topic of the rain data windows.
    setProperty("HelpContext", 1021);
    auto *root = new QVBoxLayout(this);
    BuildHeader(this);
    // BuildHeader puts its edits and buttons into one container widget and does not return it; the
    // parent of the place name edit is that container, so this line adds the whole header block.
    root->addWidget(ENPOrtsName->parentWidget());

    Panel7 = new QLabel(QStringLiteral("Niederschlag"), this);
    Panel7->setFrameShape(QFrame::StyledPanel);
    Panel7->setAutoFillBackground(true);
    QFont pf = Panel7->font();
    pf.setBold(true);
    Panel7->setFont(pf);
    root->addWidget(Panel7);

    // The page numbers are used as plain constants in many methods. In Notebook1, 0 is the tab
    // view and 1 the start page; in PageControl1, 0 is daily values, 1 tables, 2 series and 3
    // Reinhold. Adding a page in another order would send those methods to the wrong page.
    Notebook1 = new QStackedWidget(this);
    PageControl1 = new QTabWidget;
    auto *tab0 = new QWidget, *tab1 = new QWidget, *tab2 = new QWidget, *tab3 = new QWidget;
    BuildDailyPage(tab0);
    BuildTablePage(tab1);
    BuildSeriesPage(tab2);
    BuildReinholdPage(tab3);
    PageControl1->addTab(tab0, QStringLiteral("Tägl. Niederschlagswerte"));
    PageControl1->addTab(tab1, QStringLiteral("Starkniederschlagstabellen"));
    PageControl1->addTab(tab2, QStringLiteral("Starkregenauswertungen"));
    PageControl1->addTab(tab3, QStringLiteral("REINHOLD"));
    Notebook1->addWidget(PageControl1);
    auto *start = new QWidget;
    BuildStartPage(start);
    Notebook1->addWidget(start);
    root->addWidget(Notebook1, 1);

    auto *bottom = new QHBoxLayout;
    PB1 = new QProgressBar(this);
    PB1->setRange(0, 100);
    PB1->setValue(0);
    PB1->setTextVisible(false);
    PB1->setMaximumHeight(12);
    bottom->addWidget(PB1, 1);
    SpbUebernehmen = new QPushButton(QStringLiteral("Ü&bernehmen"), this);
    SpbUebernehmen->setVisible(false);
    BtAbbruch = new QPushButton(QStringLiteral("&Abbrechen"), this);
    bottom->addWidget(SpbUebernehmen);
    bottom->addWidget(BtAbbruch);
    root->addLayout(bottom);
    resize(760, 640);

    RControl = new RWFormControl(this);
    RControl->EnableSaveAs = false;

    // "Schließen" closes as the window's own button does: changed data bring the question
    // (in take-over mode Ja saves and hands the file over), instead of going straight to saving.
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { CloseCancel(); });
    connect(SpbUebernehmen, &QPushButton::clicked, this, [this] { CloseOk(); });
    // Connected only after the tabs were added: inserting the first tab already emits
    // currentChanged, and the handler would then run on a window that is still being built.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { UpdateSeriesStates(); });
}

TRRForm::~TRRForm()
{
    // Children leaving (focus, edits ending) must not call back into this half-destroyed form.
    for (QObject *c : findChildren<QObject *>())
        c->disconnect(this);
    // The pointer may already belong to a successor: FormCloseQuery releases it before this
    // destructor runs, and a new window can be created in between. Only an own entry is cleared.
    if (g_instance == this)
        g_instance = nullptr;
    // A course chart of this form's rain data must not outlive them.
    CloseVerlaufforms(m_rain.get());
}

TRRForm *TRRForm::Instance() { return g_instance.data(); }

void TRRForm::BuildHeader(QWidget *Parent)
{
    auto *top = new QWidget(Parent);
    auto *g = new QGridLayout(top);
    g->setContentsMargins(0, 0, 0, 0);
    ENPOrtsName = new QLineEdit(top);
    ENPBezeichner = new QLineEdit(top);
    LFilename = new QLabel(QStringLiteral("..."), top);
    LFilename->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LFilename->setMinimumWidth(200);
    g->addWidget(new QLabel(QStringLiteral("Ortsname:"), top), 0, 0);
    g->addWidget(ENPOrtsName, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), top), 1, 0);
    g->addWidget(ENPBezeichner, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Dateiname:"), top), 2, 0);
    g->addWidget(LFilename, 2, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    BtNeueDatei = new QPushButton(QStringLiteral("Neue Ortsdaten"), top);
    BtDateiOeffnen = new QPushButton(QStringLiteral("Ö&ffnen..."), top);
    BtDateiSpeichern = new QPushButton(QStringLiteral("&Speichern"), top);
    BtDateiSpeichern->setEnabled(false);
    SpBInputNew = new QPushButton(QStringLiteral("Weitere Daten eingeben"), top);
    BtSchaubildN = new QPushButton(QStringLiteral("Info"), top);
    for (QPushButton *b : {BtNeueDatei, BtDateiOeffnen, BtDateiSpeichern, SpBInputNew, BtSchaubildN}) {
        // In a dialog, Enter in an edit clicks an auto-default button. Without this, confirming
        // the place name with Enter could start a new file or open the file dialog.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    g->addLayout(buttons, 0, 2, 2, 1);
    g->setColumnStretch(1, 1);

    connect(BtNeueDatei, &QPushButton::clicked, this, [this] { BtNeueDateiClick(); });
    connect(BtDateiOeffnen, &QPushButton::clicked, this, [this] { BtDateiOeffnenClick(); });
    // The true marks a save from this button. The menu command and the close paths call Save
    // without it, and Save treats the two differently.
    connect(BtDateiSpeichern, &QPushButton::clicked, this, [this] { Save(true); });
    connect(SpBInputNew, &QPushButton::clicked, this, [this] {
        const bool toStart = Notebook1->currentIndex() == 0;
        Notebook1->setCurrentIndex(toStart ? 1 : 0);
        SpBInputNew->setText(toStart ? QStringLiteral("Zur Ansicht wechseln")
                                     : QStringLiteral("Weitere Daten eingeben"));
    });
    connect(BtSchaubildN, &QPushButton::clicked, this, [this] {
        // The start page has the key number 0 and the tabs have 1 to 4, so the series tab with
        // index 2 asks for "NiederschlagBearbeiten-Page-3". GetSchaubildKey uses the same
        // numbering and must stay in step with it.
        const QString key = Notebook1->currentIndex() == 1
                                ? QStringLiteral("NiederschlagBearbeiten-Page-0")
                                : QStringLiteral("NiederschlagBearbeiten-Page-%1").arg(PageControl1->currentIndex() + 1);
        ShowSchaubild(key);
    });
    // textEdited comes only from typing and not from setText, and the IsUpdating check covers
    // edits during a fill. Loading a file therefore leaves the window unmodified.
    auto header = [this] {
        if (!IsUpdating())
            SetModified(true);
    };
    connect(ENPOrtsName, &QLineEdit::textEdited, this, header);
    connect(ENPBezeichner, &QLineEdit::textEdited, this, header);
    connect(ENPOrtsName, &QLineEdit::editingFinished, this, [this] {
        ENPOrtsName->setPalette(QPalette());
    });
}

void TRRForm::BuildStartPage(QWidget *Page)
{
    auto *l = new QVBoxLayout(Page);
    // The button goes out through a reference to the member pointer, so the member is set as soon
    // as row returns and the connects further down can use it.
    auto row = [](QGroupBox *G, QGridLayout *L, int R, QPushButton *&B, const QString &Text) {
        B = new QPushButton(QStringLiteral("Weiter"), G);
        auto *lab = new QLabel(Text, G);
        lab->setWordWrap(true);
        L->addWidget(B, R, 0, Qt::AlignTop);
        L->addWidget(lab, R, 1);
    };
    auto *g1 = new QGroupBox(QStringLiteral("Für die Simulation von Regenwasserspeichern"), Page);
    auto *l1 = new QGridLayout(g1);
    row(g1, l1, 0, BtSTndInput, QStringLiteral("Tägliche Niederschlagshöhen eingeben..."));
    l1->setColumnStretch(1, 1);
    auto *g2 = new QGroupBox(QStringLiteral("Für die Versickerungs- und Rückhaltungsbemessung"), Page);
    auto *l2 = new QGridLayout(g2);
    row(g2, l2, 0, BtSRRInput,
        QStringLiteral("Regenspenden einer Wiederkehrzeit aus dem KOSTRA-Altas oder ähnlicher Quelle eingeben..."));
    row(g2, l2, 1, BtSRRInput2, QStringLiteral("Eigene Dauerstufen und Regenspenden eingeben"));
    row(g2, l2, 2, BtSReinhold, QStringLiteral("Regenspende nach REINHOLD ansehen oder bearbeiten..."));
    row(g2, l2, 3, BtSKOSTRAImport,
        QStringLiteral("KOSTRA-Datendatei importieren (nicht unbedingt notwendig, KOSTRA-(XML)-Dateien "
                       "können in den Projekten direkt verwendet werden)."));
    row(g2, l2, 4, BtSKOSTRAView, QStringLiteral("KOSTRA-Datendatei öffnen und anschauen..."));
    l2->setColumnStretch(1, 1);
    l->addWidget(g1);
    l->addWidget(g2);
    l->addStretch();

    // Leaves the start page and selects the tab before the action runs, so that its result appears
    // on the page in view. The handlers copy this lambda because the local one is gone when a
    // button is clicked.
    auto back = [this](int Tab) {
        Notebook1->setCurrentIndex(0);
        SpBInputNew->setText(QStringLiteral("Weitere Daten eingeben"));
        PageControl1->setCurrentIndex(Tab);
    };
    connect(BtSTndInput, &QPushButton::clicked, this, [this, back] {
        back(0);
        AddOrRemoveYear(false);
    });
    // Both buttons lead to the same action: the series tab and a new series.
    for (QPushButton *b : {BtSRRInput, BtSRRInput2})
        connect(b, &QPushButton::clicked, this, [this, back] {
            back(2);
            BtRRNeuClick();
        });
    connect(BtSReinhold, &QPushButton::clicked, this, [this, back] {
        back(3);
        ENPOrt->setFocus();
    });
    connect(BtSKOSTRAImport, &QPushButton::clicked, this, [this, back] {
        back(1);
        BtAddKOSTABClick();
    });
    connect(BtSKOSTRAView, &QPushButton::clicked, this, [this, back] {
        back(1);
        BtOpenKostraClick();
    });
}

void TRRForm::BuildDailyPage(QWidget *Page)
{
    auto *l = new QHBoxLayout(Page);
    RaintabGrid = new QTableWidget(1, 2, Page);
    RaintabGrid->setHorizontalHeaderLabels({QStringLiteral("Datum / Bemerkung"), QStringLiteral("mm/m²")});
    RaintabGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    RaintabGrid->verticalHeader()->setVisible(false);
    RaintabGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The keys must be caught before the table sees them, because it handles the page keys itself;
    // eventFilter passes them to MoveDailyYear.
    RaintabGrid->installEventFilter(this);
    l->addWidget(RaintabGrid, 1);
    auto *side = new QVBoxLayout;
    BtTAdd = new QPushButton(QStringLiteral("&Weiteres Jahr..."), Page);
    BtTDel = new QPushButton(QStringLiteral("&Entfernen..."), Page);
    BtTUmrech = new QPushButton(QStringLiteral("&Umrechnen..."), Page);
    BtTNImport = new QPushButton(QStringLiteral("Import..."), Page);
    for (QPushButton *b : {BtTAdd, BtTDel, BtTUmrech, BtTNImport}) {
        b->setAutoDefault(false);
        side->addWidget(b);
    }
    side->addSpacing(12);
    side->addWidget(new QLabel(QStringLiteral("Niederschlagsmittelwert pro Jahr:"), Page));
    NSum = new QLabel(QStringLiteral("0 mm"), Page);
    side->addWidget(NSum);
    side->addWidget(new QLabel(QStringLiteral("Anzahl der Tage:"), Page));
    LNTage = new QLabel(QStringLiteral("0"), Page);
    side->addWidget(LNTage);
    side->addStretch();
    l->addLayout(side);

    connect(BtTAdd, &QPushButton::clicked, this, [this] { AddOrRemoveYear(false); });
    connect(BtTDel, &QPushButton::clicked, this, [this] { AddOrRemoveYear(true); });
    connect(BtTUmrech, &QPushButton::clicked, this, [this] { BtTUmrechClick(); });
    connect(BtTNImport, &QPushButton::clicked, this, [this] { BtTNImportClick(); });
    connect(RaintabGrid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        QMenu menu(this);
        QAction *add = menu.addAction(QStringLiteral("Hinzufügen"));
        add->setShortcut(QKeySequence(Qt::Key_Insert));
        QAction *del = menu.addAction(QStringLiteral("Entfernen"));
        del->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        // exec returns null when the menu is dismissed, and then neither branch is taken.
        QAction *chosen = menu.exec(RaintabGrid->viewport()->mapToGlobal(P));
        if (chosen == add)
            AddOrRemoveYear(false);
        else if (chosen == del)
            AddOrRemoveYear(true);
    });
    connect(RaintabGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        // Column 0 holds dates that can't be edited, so only depths count. Fills are skipped here
        // too; otherwise loading a file would reformat its values and mark it as changed.
        if (IsUpdating() || Item->column() != 1)
            return;
        // A left cell holds the number it shows, fixed with 3 decimals.
        BeginUpdate();
        // setText emits itemChanged again; the bracket makes that second call return at once,
        // where it would otherwise recurse. An entry of 2 becomes two with three decimals, and
        // text that is no number becomes zero with three decimals.
        Item->setText(Fixed(TTools::StrToFloatDef(Item->text(), 0), 3));
        EndUpdate();
        SetModified(true);
    });
}

void TRRForm::BuildReinholdPage(QWidget *Page)
{
    auto *l = new QGridLayout(Page);
    l->addWidget(new QLabel(QStringLiteral("Ortsspezifische Regenspende [r15(1)]:"), Page), 0, 0);
    ENPOrt = new TComboEdit(Page);
    ENPOrt->SetfmtStyle(efsFloat);
    ENPOrt->SetfmtDecimals(2);
    ENPOrt->setToolTip(QStringLiteral("Ortsspezifische Regenspende [r15(1)] in l/(sec*ha)"));
    ENPOrt->setMaximumWidth(100);
    l->addWidget(ENPOrt, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("l/(s*ha)"), Page), 0, 2);
    auto *lDauer = new QLabel(QStringLiteral("Regendauer T[min]:"), Page);
    ERDNDat = new TComboEdit(Page);
    ERDNDat->SetfmtStyle(efsFloat);
    ERDNDat->SetfmtDecimals(2);
    lDauer->setVisible(false);
    // The duration is hidden but still in use: LoadFile fills this edit and SaveHeader reads it
    // back. Without the widget, or without filling it, a save would write 0 as the duration.
    ERDNDat->setVisible(false);
    l->addWidget(lDauer, 1, 0);
    l->addWidget(ERDNDat, 1, 1);
    auto *memo = new QPlainTextEdit(Page);
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral(
        "Verzichten Sie nach Möglichkeit auf die Bemessung von Versickerungen und Retentionen mit \n"
        "REINHOLDschen Daten, da das REINHOLD-Verfahren veraltet ist.\n"
        "Verwenden Sie stattdessen Starkniederschlagstabellen und Regenreihen zur Bemessung der \n"
        "Versickerung und Retention gemäß ATV/DWA."));
    memo->setMaximumHeight(90);
    l->addWidget(memo, 2, 0, 1, 4);
    l->setColumnStretch(3, 1);
    l->setRowStretch(3, 1);
    for (TComboEdit *e : {ENPOrt, ERDNDat})
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!IsUpdating())
                SetModified(true);
        });
}

void TRRForm::FormCreate()
{
    TRWForm::FormCreate();
    LoadButtonGlyphs();
    // Here 102 opens the file dialog, whereas SetExecParams takes 102 as the order to load the
    // file already named in m_rain. The two sets of numbers overlap but are not the same.
    RControl->SetCommandHandler(101, [this](QObject *, int) { NewRainData(); });
    RControl->SetCommandHandler(102, [this](QObject *, int) { BtDateiOeffnenClick(); });
    RControl->SetCommandHandler(103, [this](QObject *, int) { Save(); });
    RControl->SetCommandHandler(104, [this](QObject *, int) { SaveAs(); });
    RControl->SetCommandHandler(109, [this](QObject *, int) { ShowCourseChart(); });
    RControl->SetCommandHandler(195, [this](QObject *S, int V) { ExecuteMenuCommand(S, V); });
    for (int c : {101, 102, 103, 104, 109, 195})
        RControl->SetCommandEnabled(c, true);
    SetFormControl(RControl);
    // Errors raised inside m_rain appear as a message titled like this window. The plain this is
    // enough because the form owns m_rain, so the callback can't outlive it.
    m_rain->OnRainError = [this](TRainTabControl *, int, const QString &Meldung, const QString &Loesung,
                                 const QString &Ursache, int) {
        StdMeldung()->ShowHinweis(windowTitle(), Meldung, Ursache, Loesung, smfOk);
    };
    PageControl1->setCurrentIndex(0);
    CBNoderT->setCurrentIndex(0);
    // No file is loaded yet, so the inputs stay locked until LoadFile or NewRainData succeeds.
    EnableFileControls(false);
    UpdateSeriesStates();
}

void TRRForm::SetExecParams(const std::any &Params)
{
    TRWForm::SetExecParams(Params);
    int command = 0;
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing; the command then stays 0 and only the base class acts on the parameters.
    if (const auto *c = std::any_cast<int>(&Params))
        command = *c;
    switch (command) {
    case 102:
        // Loads m_rain->FileName, so the caller has to set the name before it passes this command,
        // as ExecRRForm does.
        LoadFile();
        break;
    case 101:
        NewRainData();
        break;
    case 1022:
        OpenDialog(3);
        break;
    case 126:
        // A new file must exist before a table can be imported into it, hence the order of the two
        // calls.
        NewRainData();
        BtAddKOSTABClick();
        break;
    default:
        break;
    }
    UpdateSeriesStates();
}

void TRRForm::SetTakeOverMode(bool Value)
{
    // The mode does more than swap captions: FormCloseQuery reads it and then offers a third
    // answer, and a Yes there hands the file over to the caller.
    m_takeOverMode = Value;
    BtAbbruch->setText(Value ? QStringLiteral("&Schließen") : QStringLiteral("&Abbruch"));
    SpbUebernehmen->setVisible(Value);
}

void TRRForm::SetModified(bool Value)
{
    // Inside an update bracket the save button keeps its state. A method that wants the button to
    // follow has to call this outside its bracket, which is why LoadFile closes its own around
    // SetModified(false).
    const bool updating = IsUpdating();
    TRWForm::SetModified(Value);
    if (!updating)
        BtDateiSpeichern->setEnabled(Value);
}

QString TRRForm::GetSchaubildKey()
{
    TOB5ProgramControl *pc = ProgramControl();
    // Without a program control or registry information the path part is empty and the key starts
    // with the semicolon.
    const QString sys = pc && pc->RegistryInfo() ? pc->RegistryInfo()->DBPfad : QString();
    if (Notebook1->currentIndex() == 1)
        return sys + QStringLiteral(";NiederschlagBearbeiten-Page-0");
    return sys + QStringLiteral(";NiederschlagBearbeiten-Page-") +
           QString::number(PageControl1->currentIndex() + 1);
}

void TRRForm::CloseOk()
{
    FData1 = m_rain.get();
    // The caller takes the file over, so what was typed must be in it first; a cancelled or
    // failed save keeps the window and the edits.
    if (HasUnsavedChanges() && !Save())
        return;
    if (m_seriesChanged) {
        // A series still being named is written under its new name.
        BtRRSaveClick();
        // A series that is still marked as changed was not stored, for instance because it has no
        // valid name yet; the window then stays open with the edit.
        if (m_seriesChanged)
            return;
    }
    TRWForm::CloseOk();
}

void TRRForm::FormCloseQuery(bool &CanClose)
{
    // A close by OK or Apply is not questioned here, because CloseOk has already saved or stopped.
    if (HasUnsavedChanges() && FCloseMode != cmOk && FCloseMode != cmApply) {
        if (m_takeOverMode) {
            // Handed over only after it was saved: the caller reads the file. The user who does
            // not want to save leaves with "Nein" (the caller keeps its file); without that way
            // out a cancelled save dialog would hold the window open for good.
            const int answer = StdMeldung()->ShowFrage(windowTitle(), kSaveQuestion, QString(),
                                                       QString(), smfJaNeinAbbrechen);
            if (answer == mrYes) {
                if (!Save()) {
                    CanClose = false;
                    return;
                }
                // The close was begun as a cancel. After a successful save it is turned into an OK
                // with take-over and the data are attached, so the caller gets the same result as
                // from the accept button.
                FCloseMode = cmOk;
                FTakeOver = true;
                FData1 = m_rain.get();
            } else if (answer == mrNo) {
                // The user gives the edits up. All three marks that HasUnsavedChanges looks at
                // have to go, otherwise the window would still count as changed. Nothing is
                // written, and the file keeps its last saved state.
                FModified = false;
                SetSeriesChanged(false);
                m_pendingSeries.clear();
            } else {
                CanClose = false;
                return;
            }
        } else {
            const int answer = StdMeldung()->ShowFrage(windowTitle(), kSaveQuestion, QString(),
                                                       QString(), smfJaNein);
            if (answer == mrYes && !Save()) {
                // A failed save keeps the window, so nothing typed is lost.
                CanClose = false;
                return;
            }
            // With only two choices, an answer other than Yes means that the edits are discarded;
            // there is no way back into the window from this question.
            if (answer != mrYes) {
                FModified = false;
                SetSeriesChanged(false);
                m_pendingSeries.clear();
            }
        }
    }
    TRWForm::FormCloseQuery(CanClose);
    // New rain data that were never saved leave nothing behind in the temporary folder.
    if (CanClose)
        RemoveOwnTempFile(QString());
    // From here on the window is going away, so it must not be found as the open instance. The
    // comparison keeps a newer window registered.
    if (CanClose && g_instance == this)
        g_instance = nullptr;
}

// Ctrl+Shift+PageUp and Ctrl+Shift+PageDown jump one year in the daily table. The result tells
// eventFilter and keyPressEvent whether the key was used; other keys go on to the base class
// unchanged.
bool TRRForm::MoveDailyYear(QKeyEvent *Event)
{
    const auto mods = Event->modifiers();
    if (!(mods & Qt::ControlModifier) || !(mods & Qt::ShiftModifier) ||
        (Event->key() != Qt::Key_PageUp && Event->key() != Qt::Key_PageDown))
        return false;
    // currentRow is -1 without a current cell; the jump then starts at the first row.
    const int row = std::max(0, RaintabGrid->currentRow());
    const int last = RaintabGrid->rowCount() - 1;
    const bool up = Event->key() == Qt::Key_PageUp;
    // One row per day: a year is the days to the same date of the year before or after.
    int step = 365;
    const QTableWidgetItem *d = RaintabGrid->item(row, 0);
    // Counting from the date itself gets leap years right: from 1 March 2024 back to 1 March 2023
    // is 366 rows, forward to 1 March 2025 is 365. A row without a readable date uses the 365 set
    // above.
    if (const auto date = d ? StrToDateOpt(d->text()) : std::nullopt; date && date->isValid())
        step = int(std::abs(date->daysTo(date->addYears(up ? -1 : 1))));
    // A jump past either end stops at the first or last row, so a table shorter than a year still
    // reacts.
    const int target = up ? std::max(0, row - step) : std::min(last, row + step);
    RaintabGrid->setCurrentCell(target, std::max(0, RaintabGrid->currentColumn()));
    Event->accept();
    return true;
}

bool TRRForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // The grid would take the keys as its own page keys (a screen of rows).
    if (Watched == RaintabGrid && Event->type() == QEvent::KeyPress &&
        MoveDailyYear(static_cast<QKeyEvent *>(Event)))
        return true;
    return TRWForm::eventFilter(Watched, Event);
}

void TRRForm::keyPressEvent(QKeyEvent *Event)
{
    // Serves the same keys when the focus is on another widget of the window that leaves them
    // unused; the event filter only sees keys sent to the table.
    if (MoveDailyYear(Event))
        return;
    TRWForm::keyPressEvent(Event);
}

// ---------------------------------------------------------------------------------------------
// Files

bool TRRForm::HasUnsavedChanges() const
{
    // The three marks are independent. A series edit can be open while the header and daily values
    // are unchanged, and a series can wait to be written after its edit has ended. Asking
    // Modified() alone would lose those.
    return Modified() || m_seriesChanged || !m_pendingSeries.isEmpty();
}

bool TRRForm::InTempFolder(const QString &File)
{
    // absolutePath drops the last part of a path, so the appended x stands in for a file name and
    // leaves the folder itself: "/t/" gives "/t", which equals the folder of "/t/a.rnv". This
    // needs RegenspendenTemp to end with a separator; otherwise the parent folder would be
    // compared. Files in subfolders don't match.
    return !File.isEmpty() && QFileInfo(File).absolutePath() ==
                                  QFileInfo(TRainTabControl::Folders().RegenspendenTemp + QStringLiteral("x")).absolutePath();
}

// Deletes the temporary file that NewRainData created, and no other: the file must be marked as
// own and also lie in the temporary folder. Call it while m_rain still has the old name, since the
// path is taken from there. Keep names a file about to be used next; an empty Keep spares nothing.
void TRRForm::RemoveOwnTempFile(const QString &Keep)
{
    const QString file = m_rain->FileName;
    if (!m_ownTemp || !InTempFolder(file))
        return;
    if (!Keep.isEmpty() && QFileInfo(Keep).absoluteFilePath() == QFileInfo(file).absoluteFilePath())
        return;
    // Cleared before the attempt, so a file that can't be deleted is logged once and not tried
    // again on the next call.
    m_ownTemp = false;
    if (QFileInfo::exists(file) && !QFile::remove(file))
        EventHandler()->AddEvent(QStringLiteral("Neuanlage"),
                                 QStringLiteral("Die temporäre Datei ") + file +
                                     QStringLiteral(" konnte nicht gelöscht werden."),
                                 LOG_WARNING);
}

void TRRForm::SetSeriesChanged(bool Value)
{
    // The flag and the series' save button change together here. Setting the flag directly would
    // leave the button showing the wrong state.
    m_seriesChanged = Value;
    BtRRSave->setEnabled(Value);
}

bool TRRForm::AskSaveIfModified()
{
    // True means that the caller may replace the data. That is so without changes, after a
    // successful save and also after a No, where the edits are still in the widgets and the caller
    // overwrites them.
    if (!HasUnsavedChanges())
        return true;
    const int answer = StdMeldung()->ShowFrage(windowTitle(), kSaveQuestion, QString(), QString(),
                                               smfJaNein);
    // Ja with a cancelled or failed save: the edits stay, and nothing replaces them.
    if (answer == mrYes)
        return Save();
    return true;
}

void TRRForm::ShowFileName()
{
    LFilename->setText(m_rain->FileName.isEmpty() ? QStringLiteral("...") : m_rain->FileName);
}

void TRRForm::BtNeueDateiClick()
{
    if (!AskSaveIfModified())
        return;
    NewRainData();
}

void TRRForm::NewRainData()
{
    // Called before the bracket opens, so that the save button is enabled as well.
    SetModified(true);
    m_newFile = false;
    try {
        Notebook1->setCurrentIndex(1);
        SpBInputNew->setText(QStringLiteral("Zur Ansicht wechseln"));
        BeginUpdate();
        ENPOrtsName->clear();
        ENPBezeichner->clear();
        ENPOrt->clear();
        ERDNDat->clear();
        ClearSeriesPage();
        ClearTableList();
        QPalette p = ENPOrtsName->palette();
        p.setColor(QPalette::Base, kNewName);
        ENPOrtsName->setPalette(p);
        ENPOrtsName->setText(QStringLiteral("[Neuer Ortsname]"));
        ENPOrtsName->selectAll();
        ENPOrtsName->setFocus();
        ENPBezeichner->setText(QStringLiteral("Niederschlagsdaten"));
        EndUpdate();
        // Must come before CreateNewRainFile, which gives m_rain another file: the path of an
        // earlier unsaved file would be lost and that file would stay in the temporary folder.
        RemoveOwnTempFile(QString());
        if (!m_rain->CreateNewRainFile())
            return;
        // Only now does a file of our own exist. If creation fails, the return above leaves both
        // marks alone, so no foreign file can be taken for a temporary one.
        m_ownTemp = true;
        m_freshTemp = true;
        ShowFileName();
        // Writes the placeholder names into the new file, so it already has a valid header. A
        // failure is reported but the window goes on, as a later save writes the header again.
        if (!SaveHeader())
            StdMeldung()->ShowHinweis(windowTitle(), QStringLiteral("Basisdaten ") + QStringLiteral("nicht gespeichert"),
                                      QString(), QString(), smfOk);
        EnableFileControls(true);
        LoadDailyGrid();
        // Set at the end on purpose: the successful SaveHeader above resets this flag.
        m_newFile = true;
    } catch (const std::exception &e) {
        EventHandler()->AddEvent(QStringLiteral("Neuanlage"), QString::fromLocal8Bit(e.what()), LOG_ERR);
    }
}

void TRRForm::BtDateiOeffnenClick()
{
    if (!AskSaveIfModified())
        return;
    OpenDialog(3);
}

void TRRForm::OpenDialog(int FilterIndex)
{
    TVTOpenDialog dlg(this);
    dlg.Filter = RainDataOpenFilter();
    PrepareRainDataOpenDialog(m_rain->FileName, QString(), FilterIndex, dlg);
    if (!dlg.Execute())
        return;
    // Deletes the unsaved new file that is being left, unless the user picked that very file in
    // the dialog. A cancelled dialog has returned before this, so nothing is lost then.
    RemoveOwnTempFile(dlg.FileName);
    m_rain->SetFileName(dlg.FileName);
    LoadFile();
}

bool TRRForm::LoadFile()
{
    BeginUpdate();
    Notebook1->setCurrentIndex(0);
    SpBInputNew->setText(QStringLiteral("Weitere Daten eingeben"));
    bool converted = false;
    if (!m_rain->FileName.isEmpty()) {
        // A file in another format is converted into the temporary folder. If the reader reports
        // success and a path different from the one asked for, the window works on that converted
        // file from here on, and the original stays as it is.
        TNiederschlagsdatenDatei nd(m_rain->FileName, TRainTabControl::Folders().RegenspendenTemp);
        if (nd.Status == 0 && !nd.FileName.isEmpty() &&
            QFileInfo(nd.FileName).absoluteFilePath() != QFileInfo(m_rain->FileName).absoluteFilePath()) {
            m_rain->SetFileName(nd.FileName);
            converted = true;
        }
    }
    const bool ok = m_rain->ReadRainInfo();
    if (ok) {
        ENPOrtsName->setText(m_rain->Ort);
        ENPBezeichner->setText(m_rain->Bezeichnung);
        // The edits hold two decimals and SaveHeader reads the edits, so a saved value has the
        // precision shown here.
        ENPOrt->setText(Fixed(m_rain->RTN, 2));
        ERDNDat->setText(Fixed(m_rain->Regendauer, 2));
        ShowFileName();
        FillSeriesList();
        FillTableList();
        EnableFileControls(true);
        LoadDailyGrid();
        m_newFile = false;
        m_freshTemp = false;
        // A loaded file is not ours to delete, even if it lies in the temporary folder; closing
        // the window leaves it there.
        m_ownTemp = false;
        EndUpdate();
        // Done between two brackets so that SetModified also disables the save button. The
        // BeginUpdate after it restores the balance for the common EndUpdate at the end.
        SetModified(false);
        BeginUpdate();
    } else {
        ShowFehler(windowTitle());
        EnableFileControls(false);
    }
    if (converted)
        PageControl1->setCurrentIndex(1);
    EndUpdate();
    UpdateSeriesStates();
    return ok;
}

void TRRForm::EnableFileControls(bool Value)
{
    m_fileControls = Value;
    for (QWidget *w : std::initializer_list<QWidget *>{ENPOrtsName, ENPBezeichner, ENPOrt, ERDNDat,
                                                        RaintabGrid, BtTAdd, NSum, LNTage, BtTNImport})
        w->setEnabled(Value);
    // Refines the general switch: rescaling and removing also depend on the range of days.
    UpdateDailyButtons();
    // A hidden tab keeps its index, so the Reinhold tab stays number 3 whether or not the series
    // tab is shown.
    PageControl1->setTabVisible(2, Value);
}

void TRRForm::UpdateDailyButtons()
{
    // The whole parts are compared, so times within one day make no range: 36526.25 and 36526.75
    // both give 36526, and rescaling stays off.
    const double von = std::floor(m_rain->Von), bis = std::floor(m_rain->Bis);
    const QDate a = DayNumberToDate(von), b = DayNumberToDate(bis);
    const bool range = m_fileControls && bis > von;
    BtTAdd->setEnabled(m_fileControls);
    BtTUmrech->setEnabled(range);
    // Removing a year needs days in at least two calendar years. November 2020 to March 2021
    // allows it, January to December 2020 does not, as nothing would be left.
    BtTDel->setEnabled(m_fileControls && a.isValid() && b.isValid() && a.year() < b.year());
}

// Computes the figures from the table, for changes that are not saved yet. UpdateStatistics shows
// those held by m_rain instead, which are right after a load or a save. Calling the wrong one
// would show figures of the other state.
void TRRForm::ShowGridStatistics()
{
    QStringList texts;
    for (int r = 0; r < RaintabGrid->rowCount(); ++r) {
        const QTableWidgetItem *d = RaintabGrid->item(r, 0);
        const QTableWidgetItem *v = RaintabGrid->item(r, 1);
        // The single empty row of a table without data has no date and must not count as a day.
        if (d && !d->text().trimmed().isEmpty())
            texts << (v ? v->text() : QString());
    }
    const RRForm::TDailyStatistics st = RRForm::DailyStatistics(texts);
    NSum->setText(Fixed(st.Avg, 0) + QStringLiteral(" mm"));
    LNTage->setText(QString::number(st.Days));
}

void TRRForm::UpdateStatistics()
{
    NSum->setText(Fixed(m_rain->Avg, 0) + QStringLiteral(" mm"));
    LNTage->setText(QString::number(m_rain->Dys));
}

void TRRForm::LoadDailyGrid()
{
    // Loading only reads: the file is written by a save and by nothing else (reading the daily
    // section through the control would rewrite the statistics of its header).
    // Each value on the date of its key: a day missing in the file keeps every later value on
    // its own date (an empty row stands for it).
    QStringList keyed;
    // Without an open file the list stays empty and the table gets its single locked row.
    if (m_rain->IniFile)
        m_rain->IniFile->ReadSectionValues(QStringLiteral("DATA"), keyed);
    const QList<RRForm::TDailyRow> rows = RRForm::DailyRows(keyed);
    // Setting items emits itemChanged. Without the bracket the handler would rewrite each value
    // with three decimals and mark a file that was just opened as modified.
    BeginUpdate();
    RaintabGrid->clearContents();
    if (rows.isEmpty()) {
        m_refAmount = 0;
        RaintabGrid->setRowCount(1);
        // The row is only a placeholder without a date, so a depth typed into it would belong to
        // no day.
        RaintabGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else {
        RaintabGrid->setRowCount(int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            auto *d = new QTableWidgetItem(DateToStr(DayNumberToDate(rows.at(i).Day)));
            d->setFlags(d->flags() & ~Qt::ItemIsEditable);
            RaintabGrid->setItem(i, 0, d);
            RaintabGrid->setItem(i, 1, new QTableWidgetItem(rows.at(i).Value));
        }
        RaintabGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
        if (!m_rain->StatisticsValid) {
            // A header without statistics: they are computed for the window, the file keeps
            // its header until saved.
            QStringList texts;
            for (const RRForm::TDailyRow &r : rows)
                texts << r.Value;
            const RRForm::TDailyStatistics st = RRForm::DailyStatistics(texts);
            m_rain->Dys = st.Days;
            m_rain->Sum = st.Sum;
            m_rain->Avg = st.Avg;
        }
        // The percentage dialog shows what the change does to the yearly mean.
        m_refAmount = m_rain->Avg;
    }
    EndUpdate();
    UpdateStatistics();
    UpdateDailyButtons();
}

// Moves the header edits into m_rain and writes them. An entry that is no number is stored as 0.
// On success the file no longer counts as new, which NewRainData has to undo for its own first
// write.
bool TRRForm::SaveHeader()
{
    m_rain->Ort = ENPOrtsName->text();
    m_rain->Bezeichnung = ENPBezeichner->text();
    m_rain->RTN = TTools::StrToFloatDef(ENPOrt->text(), 0);
    m_rain->Regendauer = TTools::StrToFloatDef(ERDNDat->text(), 0);
    const bool ok = m_rain->SaveRainInfo();
    if (ok)
        m_newFile = false;
    return ok;
}

bool TRRForm::SaveDailyValues()
{
    bool ok = false;
    try {
        const int rows = RaintabGrid->rowCount();
        // One row would give the range 0 to 0, which a QProgressBar shows as an endless busy bar;
        // the upper end is therefore at least 1.
        PB1->setRange(0, std::max(1, rows - 1));
        QStringList dates, values;
        for (int r = 0; r < rows; ++r) {
            QTableWidgetItem *d = RaintabGrid->item(r, 0);
            QTableWidgetItem *v = RaintabGrid->item(r, 1);
            dates << (d ? d->text() : QString());
            values << (v ? v->text() : QString());
            if (r % 500 == 0) {
                PB1->setValue(r);
                // Lets the bar repaint every 500 rows. User input stays excluded, since an edit or
                // a click on close during this loop would change the rows while they are being
                // read.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        }
        const QStringList lines = RRForm::BuildDailyLines(dates, values);
        ShowWaitForm(windowTitle(), QStringLiteral("Speichere tägliche Werte"), -1);
        ok = m_rain->WriteSection(QStringLiteral("DATA"), lines);
        QStringList check;
        // Follows the write of the section, so that the figures belong to the values just stored;
        // the labels are then filled from m_rain. The return value reports only whether the
        // section was written.
        m_rain->UpdateStatistics(&check);
        CloseWaitForm();
        UpdateStatistics();
        PB1->setValue(0);
    } catch (const std::exception &e) {
        // The exception may have come while the wait window was open, and nothing else would take
        // it down.
        CloseWaitForm();
        EventHandler()->AddEvent(QStringLiteral("Speichere tägliche Werte"),
                                 QString::fromLocal8Bit(e.what()), LOG_WARNING);
        ok = false;
    }
    UpdateDailyButtons();
    return ok;
}

// Writes header, daily values and series one after another. A failed part does not stop the next,
// so as much as possible reaches the file; the messages are collected and shown together, and the
// result is true only if all parts succeeded.
bool TRRForm::SaveAll()
{
    const bool header = SaveHeader();
    if (!header)
        AddFehler(QStringLiteral("Basisdaten ") + QStringLiteral("nicht gespeichert"), 3);
    const bool daily = SaveDailyValues();
    if (!daily)
        AddFehler(TabCaption(0) + QStringLiteral(" nicht gespeichert"), 3);
    // While a series is being named, the box holds a name that is still being typed, so an empty
    // name is passed instead of storing the series under an unfinished one.
    bool series = SaveNamedSeries(m_naming ? QString() : CBBez->currentText());
    // The call stands on the left of the && so that the pending series are written even when the
    // shown one has failed; the other way round they would be skipped.
    series = SavePendingSeries() && series;
    if (!series)
        AddFehler(TabCaption(2) + QStringLiteral(" nicht gespeichert"), 3);
    const bool ok = header && daily && series;
    if (!ok)
        ShowFehler(windowTitle());
    return ok;
}

QString TRRForm::TabCaption(int Index) const { return PageControl1->tabText(Index); }

bool TRRForm::Save(bool FromButton)
{
    // Pressing the button is a deliberate save, so the file stops counting as freshly created.
    // Saves from the menu or on closing leave this mark alone.
    if (FromButton)
        m_freshTemp = false;
    const TRainFolders folders = TRainTabControl::Folders();
    const QString file = m_rain->FileName;
    const bool readOnly = !file.isEmpty() && QFileInfo::exists(file) && TFileOperations::FileIsReadOnly(file);
    bool result = false;
    // A file that can't be written where it is, such as a read-only one, goes through the name
    // dialog. The true result of that path comes back to the callers, which keep the window and
    // the edits if it is false.
    if (RRForm::NeedsNewName(file, folders, readOnly)) {
        result = SaveAs();
    } else {
        // The in-place save reports its real outcome, so that what follows (the named series of
        // command 103) runs after a successful save.
        result = SaveAll();
        if (result)
            SetModified(false);
        ShowFileName();
    }
    UpdateSeriesStates();
    // A save by the menu or on closing with the series tab in front stores the shown series once
    // more under its current name. It is left out for an empty name and while a name is being
    // typed.
    if (result && !FromButton && PageControl1->currentIndex() == 2 && !CBBez->currentText().isEmpty() &&
        !m_naming)
        SaveNamedSeries(CBBez->currentText());
    return result;
}

bool TRRForm::SaveAs()
{
    const TRainFolders folders = TRainTabControl::Folders();
    const QString current = m_rain->FileName;
    const QString own = IncludeTrailingPathDelimiter(folders.RegenspendenEigene);
    const bool inTemp = !current.isEmpty() &&
                        QFileInfo(current).absolutePath() == QFileInfo(folders.RegenspendenTemp + QStringLiteral("x")).absolutePath();
    TVTSaveDialog dlg(this);
    dlg.FileName = QStringLiteral("*.RN*");
    // A temporary file (new rain data) becomes the chosen file by renaming it; its generated
    // name is no proposal, the place name is.
    const bool rename = inTemp;
    // A named file proposes its own name in the user's folder, wherever it was opened from:
    // "/other/a.RN7" is offered as a.RN7 in that folder.
    if (!current.isEmpty() && !inTemp)
        dlg.FileName = own + QFileInfo(current).fileName();
    else
        dlg.FileName = ENPOrtsName->text();
    dlg.SetInitialDir(own);
    dlg.Title = QStringLiteral("Niederschlagsdaten speichern...");
    dlg.DefaultExt = QStringLiteral("RN7");
    dlg.Filter = QStringLiteral("Ombrix-Niederschlagsdatei|*.RN7|");
    dlg.Options |= ofOverwritePrompt;
    showMinimized();
    const bool chosen = dlg.Execute();
    showNormal();
    bool result = false;
    if (!chosen) {
        result = false;
    } else if (rename) {
        // Save what the window holds into the temporary file first, then move it over the chosen
        // name in one step: the target is replaced only by a successful rename, and a failure
        // keeps both files. A failed save has shown its messages; the temporary file keeps the
        // data. Saving may have renamed the file by its content (".rnv" to ".rna").
        if (SaveAll()) {
            // Read again after SaveAll and not taken from current, because the save can have given
            // the temporary file another ending; the old path might no longer exist.
            const QString source = m_rain->FileName;
            const QString target = dlg.FileName;
            bool moved = std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
            // errno must be read straight away, as later library calls may overwrite it. It
            // decides between the copy below and the error message.
            const int error = moved ? 0 : errno;
            // Another file system: copied whole (the copy reports its own failure), then the
            // temporary file goes.
            if (error == EXDEV && CopyRainFile(source, target)) {
                QFile::remove(source);
                moved = true;
            }
            if (moved) {
                NoteRainFileWritten(target);
                // The window changes over to the new file only after it exists. The marks are
                // cleared only if it can also be reopened; until then the data still count as
                // unsaved.
                m_rain->SetFileName(target);
                result = m_rain->OpenRainFile();
                if (result) {
                    m_freshTemp = false;
                    m_ownTemp = false;
                    SetModified(false);
                }
            } else if (error != EXDEV) {
                // EXDEV is left out because CopyRainFile has already shown its own message when
                // the copy failed; the user would get two for one failure.
                StdMeldung()->ShowHinweis(windowTitle(),
                                          QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.").arg(target),
                                          QString::fromLocal8Bit(strerror(error)), QString(), smfOk);
            }
        }
    } else {
        // The new file starts as a copy of the current one, so that its heavy-rain tables and
        // every series go with it; then it gets what the window holds.
        const QString target = dlg.FileName;
        // Saving under the present name needs no copy of the file onto itself; the common part
        // below then writes the window's contents in place.
        const bool same = !current.isEmpty() &&
                          QFileInfo(current).absoluteFilePath() == QFileInfo(target).absoluteFilePath();
        if (same) {
            result = true;
        } else if (!current.isEmpty() && QFileInfo::exists(current)) {
            result = CopyRainFile(current, target);
            if (result) {
                NoteRainFileWritten(target);
                m_rain->SetFileName(target);
                result = m_rain->OpenRainFile();
            }
        } else {
            // There is no file on disk to copy, so the header information creates the target, and
            // SaveAll below adds the rest.
            result = m_rain->SaveInfoAs(target);
        }
        if (result) {
            // Runs after m_rain was pointed at the target, so the edits go into the new file and
            // the one opened before keeps its old contents. Reopening makes sure that what was
            // written can be read.
            result = SaveAll() && m_rain->OpenRainFile();
            if (result)
                SetModified(false);
        }
        FillTableList();
    }
    ShowFileName();
    return result;
}

bool TRRForm::CopyRainFile(const QString &Source, const QString &Target)
{
    QFile in(Source);
    // QSaveFile writes beside the target and replaces it only in commit. When one of the steps
    // fails, commit is not reached or reports the failure, and the existing target is untouched.
    QSaveFile out(Target);
    QString error;
    if (!in.open(QIODevice::ReadOnly))
        error = in.errorString();
    else if (!out.open(QIODevice::WriteOnly))
        error = out.errorString();
    else {
        const QByteArray bytes = in.readAll();
        // readAll reports no error by itself; it just returns fewer bytes. Without this check a
        // read that broke off would be committed as a complete copy.
        if (in.error() != QFileDevice::NoError)
            error = in.errorString();
        else if (out.write(bytes) != bytes.size() || !out.commit())
            error = out.errorString();
    }
    if (error.isEmpty())
        return true;
    // The file of that name (if any) is left as it was.
    StdMeldung()->ShowHinweis(windowTitle(),
                              QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.").arg(Target),
                              error, QString(), smfOk);
    return false;
}

void TRRForm::ShowCourseChart()
{
    // The chart reads the file: unsaved (or unnamed) data are saved first or not shown.
    if (Modified() && !Save())
        return;
    // A course needs at least two days; with fewer the command does nothing.
    if (m_rain->GetDayCount() < 2)
        return;
    TOB5ProgramControl *pc = ProgramControl();
    const QString sheets = pc && pc->RegistryInfo()
                               ? pc->RegistryInfo()->GetSheets(QStringLiteral("RGrafik"))
                               : QString();
    // The chart works on this form's m_rain and not on a copy, so it must be closed before the
    // form goes, which the destructor does.
    ExecVerlaufform(this, QStringLiteral("Niederschlagsverhalten"), vfoYearNav, sheets, m_rain.get(),
                    nullptr);
}

// ---------------------------------------------------------------------------------------------
// Daily values

void TRRForm::AddOrRemoveYear(bool Remove)
{
    SetModified(true);
    QStringList values;
    for (int r = 0; r < RaintabGrid->rowCount(); ++r) {
        QTableWidgetItem *v = RaintabGrid->item(r, 1);
        values << (v ? v->text() : QString());
    }
    // A missing day is today (without its time, so the following day numbers stay whole).
    if (std::floor(m_rain->Von) == 0)
        m_rain->Von = TodayAsDayNumber();
    if (std::floor(m_rain->Bis) == 0)
        m_rain->Bis = TodayAsDayNumber();
    // The editor answers later through the callback, when this window may already be gone; the
    // QPointer is then null and the answer is dropped.
    QPointer<TRRForm> self(this);
    // The callback receives the last day before the first one. Both are day numbers of the same
    // type, so the compiler would not notice if they were swapped.
    ExecFrmNRTab(this, m_rain.get(), values,
                 [self](TFrmNRTab *, const QStringList &V, bool Confirmed, TDateTime Bis, TDateTime Von) {
                     if (!self)
                         return;
                     self->ClearFehler();
                     if (Confirmed) {
                         self->m_rain->Von = Von;
                         self->m_rain->Bis = Bis;
                         self->BeginUpdate();
                         self->RaintabGrid->clearContents();
                         self->RaintabGrid->setRowCount(int(V.size()));
                         for (int i = 0; i < V.size(); ++i) {
                             // The values carry no dates of their own: the position gives the day,
                             // so value 0 belongs to Von and value 2 to Von + 2. The list must
                             // therefore have an entry for each day, including those without rain.
                             auto *d = new QTableWidgetItem(DateToStr(DayNumberToDate(std::floor(Von) + i)));
                             d->setFlags(d->flags() & ~Qt::ItemIsEditable);
                             self->RaintabGrid->setItem(i, 0, d);
                             self->RaintabGrid->setItem(i, 1, new QTableWidgetItem(V.at(i)));
                         }
                         self->RaintabGrid->setEditTriggers(QAbstractItemView::DoubleClicked |
                                                            QAbstractItemView::EditKeyPressed |
                                                            QAbstractItemView::AnyKeyPressed);
                         self->EndUpdate();
                         // The editor's data changed; the file gets them with the next save.
                         self->SetModified(true);
                         self->ShowGridStatistics();
                     }
                     self->ShowFehler(self->windowTitle());
                     // Outside the Confirmed branch, since the day range may also have been set to
                     // today before the editor opened.
                     self->UpdateDailyButtons();
                 },
                 Remove);
}

void TRRForm::BtTUmrechClick()
{
    SetModified(true);
    // As with the year editor, the answer can arrive after this window was closed. The percentage
    // is limited to -100 to 100, so a depth can fall to zero but not below it.
    QPointer<TRRForm> self(this);
    ExecUmrechnen(this, QStringLiteral("Bestimmen Sie den Zuschlag oder Abzug zur aktuellen Niederschlagsmenge."),
                  -100, 100, m_refAmount, [self](TFormTakefrom *, int P) {
                      if (self)
                          self->ApplyPercentage(P);
                  });
}

void TRRForm::ApplyPercentage(int Percent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Keeps the cell handler quiet, which would otherwise bring each value back to three decimals
    // and touch the modified state per row. The change is announced once at the end.
    BeginUpdate();
    for (int r = 0; r < RaintabGrid->rowCount(); ++r) {
        QTableWidgetItem *it = RaintabGrid->item(r, 1);
        // A day without a value is no day without rain: it stays without one.
        if (!it || it->text().trimmed().isEmpty())
            continue;
        const double v = TTools::StrToFloatDef(it->text(), 0);
        // A depth of 12.5 with 10 percent gives 12.5 + 1.25 = 13.75; with -100 it gives 0.00.
        // Results are rounded to two decimals, so applying 10 and then -10 does not lead back to
        // the start: 12.5 becomes 13.75 and then about 12.38.
        it->setText(Fixed(v + v * Percent / 100.0, 2));
    }
    EndUpdate();
    QApplication::restoreOverrideCursor();
    SetModified(true);
    ShowGridStatistics();
}

void TRRForm::BtTNImportClick()
{
    TImportParameter request;
    // The order of these two calls fixes the field numbers: GetFieldValues(0) below returns the
    // dates and GetFieldValues(1) the depths.
    request.AddField(QStringLiteral("Datum"), true);
    request.AddField(QStringLiteral("Niederschlagshöhe"), true);
    try {
        if (TImportForm::Execute(request))
            ApplyDailyImport(*request.GetFieldValues(0), *request.GetFieldValues(1));
    } catch (const std::exception &e) {
        EventHandler()->AddEvent(QStringLiteral("Import von täglichen Niederschlagswerten"),
                                 QString::fromLocal8Bit(e.what()), LOG_ERR);
        StdMeldung()->ShowHinweis(QStringLiteral("Import von Daten"),
                                  QStringLiteral("Die Daten konnten nicht importiert werden, ") +
                                      QString::fromLocal8Bit(e.what()),
                                  QString(), QString(), smfOk);
    }
    SetModified(true);
}

void TRRForm::ApplyDailyImport(const QStringList &Dates, const QStringList &Depths)
{
    // Every record is checked before it enters the table: unreadable dates are reported and
    // left out instead of landing on another day.
    const double first = std::floor(m_rain->Von) > 0 ? std::floor(m_rain->Von) : TodayAsDayNumber();
    // The builder gets the present first day, or today if there is none, and returns one value per
    // day together with the new range. Nothing in the window has changed up to here.
    const TDailyImportResult r = BuildDailyImport(Dates, Depths, first);
    ClearFehler();
    // Messages of an import that went through are added with level 2, those of a rejected one with
    // level 3, the level that SaveAll also uses for failed parts.
    for (const QString &m : r.Meldungen)
        AddFehler(m, r.Ok ? 2 : 3);
    // A rejected import leaves the table and the day range as they were; only the messages are
    // shown.
    if (r.Ok) {
        PB1->setRange(0, int(r.Values.size()));
        BeginUpdate();
        RaintabGrid->clearContents();
        RaintabGrid->setRowCount(int(r.Values.size()));
        for (int i = 0; i < r.Values.size(); ++i) {
            // The row number is the distance from the first day, so r.Values must run without gaps
            // from r.Von.
            auto *d = new QTableWidgetItem(DateToStr(DayNumberToDate(r.Von + i)));
            d->setFlags(d->flags() & ~Qt::ItemIsEditable);
            RaintabGrid->setItem(i, 0, d);
            RaintabGrid->setItem(i, 1, new QTableWidgetItem(Fixed(TTools::StrToFloatDef(r.Values.at(i)), 3)));
            if (i % 500 == 0) {
                PB1->setValue(i);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        }
        RaintabGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
        EndUpdate();
        PB1->setValue(0);
        // The range has to match the new rows: UpdateDailyButtons reads it below, and the year
        // editor starts from it.
        m_rain->Von = r.Von;
        m_rain->Bis = r.Bis;
    }
    ShowFehler(QStringLiteral("Import von täglichen Niederschlagswerten"));
    SetModified(true);
    UpdateDailyButtons();
}

// ---------------------------------------------------------------------------------------------
// Creator

TRRForm *ExecRRForm(QWidget *Owner, const QString &FileName, int Command, bool TakeOver,
                    const QString &EntryName, int PageIndex, TRWValidateEvent OnValidate)
{
    // Null if no window is open or the last one is closing; then a new one is built. Otherwise the
    // open window is reused, and there is never a second one on offer.
    TRRForm *f = g_instance.data();
    const QString file = FileName.trimmed();
    if (!f) {
        TRWFormInit init;
        // A child window of its owner: window modality instead of disabling the owner (which
        // would disable the editor with it).
        init.DisableOwner = false;
        init.OnValidate = std::move(OnValidate);
        f = CreateRWForm<TRRForm>(Owner, init, {}, false);
        // Only an owner that is itself one of these forms is blocked while the window is open;
        // with another owner both stay usable.
        if (Owner && dynamic_cast<TRWForm *>(Owner))
            f->setWindowModality(Qt::WindowModal);
        g_instance = f;
        if (!file.isEmpty()) {
            f->RainTabControl()->SetFileName(file);
            f->LFilename->setText(file);
        }
        // Follows the file name, because the load command reads it from m_rain. The window is
        // shown after that, already filled.
        f->SetExecParams(Command);
        f->show();
    } else {
        // A second caller gets its own callback, and the file it asks for.
        f->SetValidate(std::move(OnValidate));
        // Asking for the file that is already open, whatever its upper and lower case, does not
        // load it again, so unsaved edits survive. In that case, and with an empty name, the
        // command is not carried out either; the window just comes to the front.
        if (!file.isEmpty() && file.compare(f->RainTabControl()->FileName, Qt::CaseInsensitive) != 0) {
            bool keep = false;
            if (f->HasUnsavedChanges()) {
                const int answer = StdMeldung()->ShowFrage(f->windowTitle(), kSaveQuestion, QString(),
                                                           QString(), smfJaNein);
                // A cancelled save keeps the edits on show instead of loading over them.
                keep = answer == mrYes && !f->Save();
            }
            if (!keep) {
                // Comes after the question, since a save may have moved the data to another file,
                // and before SetFileName, since the old path is lost then. The requested file
                // itself is spared.
                f->RemoveOwnTempFile(file);
                f->RainTabControl()->SetFileName(file);
                f->LFilename->setText(file);
                f->SetExecParams(Command);
            }
        }
        f->raise();
        f->activateWindow();
    }
    // Other values, such as -1, leave the page that the command has chosen.
    if (PageIndex >= 0 && PageIndex <= 3)
        f->PageControl1->setCurrentIndex(PageIndex);
    // Set on each call, so a reused window follows its latest caller: it gains or loses the accept
    // button accordingly.
    f->SetTakeOverMode(TakeOver);
    if (!EntryName.isEmpty()) {
        try {
            // An entry that can't be selected is only logged; the window is open by then and is
            // returned to the caller all the same.
            f->SelectEntry(EntryName, PageIndex, !file.isEmpty());
        } catch (const std::exception &e) {
            EventHandler()->AddEvent(QStringLiteral("Fenster erzeugen"), QString::fromLocal8Bit(e.what()), LOG_ERR);
        }
    }
    return f;
}

void TRRForm::SelectEntry(const QString &Name, int Page, bool WithFile)
{
    // Returns the first entry that equals the name regardless of case, or -1. With -1 the callers
    // below leave the selection as it is.
    auto find = [&Name](QComboBox *Box) {
        for (int i = 0; i < Box->count(); ++i)
            if (Box->itemText(i).compare(Name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    if (Page == 2) {
        const int i = find(CBBez);
        if (i >= 0) {
            CBBez->setCurrentIndex(i);
            // Without a file name from the caller the entry comes from the data already in the
            // window and is shown here explicitly. With one, only the box is set.
            if (!WithFile)
                ShowSelectedSeries();
        }
    } else if (Page == 1 && !WithFile) {
        // Tables are selected only when no file was named; pages other than 1 and 2 have no
        // entries to select and are ignored.
        const int i = find(CBKOSTAB);
        if (i >= 0) {
            CBKOSTAB->setCurrentIndex(i);
            ShowSelectedTable();
        }
    }
}
