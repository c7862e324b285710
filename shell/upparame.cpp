/*
 * Lets the user edit storage folders, print form files and program switches in one window with
 * three tabs. LoadDialog copies the settings into the widgets; ValidateInput copies them back,
 * saves, reloads and calls LoadDialog again. FillForms and WriteForms do the same for the print
 * form table. m_loading and m_rgTag mark changes made by code, so that handlers do not take them
 * for user input. FormCreate has to create the path rows before LoadDialog can fill them.
 * ShowEnvParameForm keeps to a single window through g_instance.
 */
#include "upparame.h"

#include "VTDialogs.h"
#include "uEventClasses.h"
#include "uMainRoutines.h"
#include "uOB5Cls.h"
#include "uRWFormControl.h"
#include "uSelVlg.h"
#include "uShellFolders.h"
#include "uSysTools.h"
#include "uVTWinDialogs.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A QPointer, so it turns null when the owner destroys the window, and the next ShowEnvParameForm
// builds a new one.
QPointer<TEnvParameForm> g_instance;

// Stands as the text of choice 3 while no own folder is known. Choice texts double as folder
// paths, so RGUseEigeneDokumenteClick and ValidateInput compare with this text before they use
// one.
const char *const kIndividuell = "[individuell]";
const char *const kGroupCaption = "Zur Speicherung eigener Projekte und Daten verwenden:";
const char *const kTitleSpeicherort = "Pfade und Dateien - Änderung des Speicherorts";

// The order must match the pr... row constants: FormCreate adds one row per caption, and values
// are then read and written by row index.
const QStringList &PfadCaptions()
{
    static const QStringList captions{QStringLiteral("Datenbank"), QStringLiteral("Niederschlagsdaten"),
                                      QStringLiteral("Druckvorlagen"), QStringLiteral("Projektdaten"),
                                      QStringLiteral("Projektvorlage")};
    return captions;
}

// One hint per tab, in tab order, because PageControl1Change picks the hint by the tab index.
const QStringList &PageHints()
{
    static const QStringList hints{
        QStringLiteral("Hier geben Sie die einzelnen Suchpfade für die Arbeitsdateien des Ombrix an:\n"
                       "Datenbank: Hier sind die Parameter für Verbraucher, Auffangflächen, etc, abgelegt.\n"
                       "Regendaten: Hier sind die Niederschlagstabellen abgelegt.\n"
                       "Artikeldaten: Hier sind die Artikeltabelle und Artikelbilder abgelegt:\n"
                       "Druckformulare: Hier sind die Vorlagen für den Druck abgelegt.\n"
                       "Projektdaten: Hier speichert Ombrix Ihre einzelnen Projekte.\n"),
        QStringLiteral("Wählen Sie hier die Vorbelegung der Druckvorlage für den Druck der einzelnen Bereiche."),
        QStringLiteral("Dies sind Ombrix-Interne Einstellungen. Bitte ändern Sie diese nur nach Rücksprache "
                       "mit der Hotline.")};
    return hints;
}

void Notice(const QString &Title, const QString &Text)
{
    StdMeldung()->ShowHinweis(Title, Text, QString(), QString(), 0);
}

} // namespace

TEnvParameForm *EnvParameFormInstance() { return g_instance.data(); }

// Builds the widgets and connects them, but loads no data; that is left to FormCreate. Object
// names are set for later lookup by name, and the widgets are freed through their Qt parents.
TEnvParameForm::TEnvParameForm(QWidget *Owner) : TRWForm(Owner)
{
    setWindowTitle(QStringLiteral("Umgebungsparameter"));
    setProperty("HelpContext", 1049);
    auto *root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->setExpanding(false);
    root->addWidget(PageControl1, 1);

    // Page 1: storage location and folders.
    auto *p1 = new QWidget;
    p1->setObjectName(QStringLiteral("TabSheet1"));
    p1->setProperty("HelpContext", 1037);
    auto *l1 = new QVBoxLayout(p1);
    auto *top = new QHBoxLayout;
    RGUseEigeneDokumente = new QGroupBox(QString::fromUtf8(kGroupCaption), p1);
    RGUseEigeneDokumente->setObjectName(QStringLiteral("RGUseEigeneDokumente"));
    auto *rl = new QVBoxLayout(RGUseEigeneDokumente);
    RGChoices = new QButtonGroup(this);
    const QStringList choices{QStringLiteral("Unterordner im Programmordner verwenden (Berechtigungen sicherstellen)"),
                              QStringLiteral("Eigene Dateien verwenden"), QStringLiteral("Gemeinsame Dateien verwenden"),
                              QStringLiteral("Verwenden von")};
    for (int i = 0; i < 4; ++i) {
        // The index is also the button id and the storage mode held in UsePersonal: 0 is the
        // program folder, 1 the personal folder, 2 the common folder and 3 a folder of the user's
        // own.
        RGItems[size_t(i)] = new QRadioButton(choices[i], RGUseEigeneDokumente);
        RGItems[size_t(i)]->setObjectName(QStringLiteral("RGItem%1").arg(i));
        // The choices 1 to 3 show their folder; the tip keeps what they stand for.
        RGItems[size_t(i)]->setToolTip(choices[i]);
        RGChoices->addButton(RGItems[size_t(i)], i);
        rl->addWidget(RGItems[size_t(i)]);
    }
    top->addWidget(RGUseEigeneDokumente, 1);
    BtEigeneDokumente = new QPushButton(QStringLiteral("Durchsuchen ..."), p1);
    BtEigeneDokumente->setObjectName(QStringLiteral("BtEigeneDokumente"));
    BtEigeneDokumente->setToolTip(QStringLiteral("Pfad suchen/auswählen"));
    auto *bl = new QVBoxLayout;
    bl->addStretch();
    bl->addWidget(BtEigeneDokumente);
    top->addLayout(bl);
    l1->addLayout(top);
    auto *gbPfade = new QGroupBox(QStringLiteral("Verzeichnisspfade"), p1);
    auto *gl = new QVBoxLayout(gbPfade);
    Pfade = new QTreeWidget(gbPfade);
    Pfade->setObjectName(QStringLiteral("Pfade"));
    Pfade->setHeaderLabels({QStringLiteral("Ziel"), QStringLiteral("Einstellung")});
    Pfade->setRootIsDecorated(false);
    Pfade->setColumnWidth(0, 150);
    Pfade->setColumnWidth(1, 450);
    Pfade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Pfade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Pfade->setContextMenuPolicy(Qt::CustomContextMenu);
    gl->addWidget(Pfade);
    l1->addWidget(gbPfade, 1);
    PMPfade = new QMenu(this);
    PMPfade->setObjectName(QStringLiteral("PMPfade"));
    Durchsuchen1 = PMPfade->addAction(QStringLiteral("Durchsuchen..."));
    PMPfade->addSeparator();
    ffnen1 = PMPfade->addAction(QStringLiteral("Öffnen..."));
    PMPfade->addSeparator();
    Zurcksetzen1 = PMPfade->addAction(QStringLiteral("Eintrag zurücksetzen"));
    Standardeinstellungen1 = PMPfade->addAction(QStringLiteral("Standardeinstellungen"));
    PageControl1->addTab(p1, QStringLiteral("Pfade und Dateien"));

    // Page 2: print forms.
    auto *p2 = new QWidget;
    p2->setObjectName(QStringLiteral("TabSheet4"));
    p2->setProperty("HelpContext", 1039);
    auto *l2 = new QVBoxLayout(p2);
    LVForms = new QTreeWidget(p2);
    LVForms->setObjectName(QStringLiteral("LVForms"));
    LVForms->setToolTip(QStringLiteral("Liste der eingestellten Druckformulare"));
    LVForms->setHeaderLabels({QStringLiteral("Druckformular für"), QStringLiteral("Druckformulardatei"), QString()});
    // The hidden third column carries the key of the print area. WriteForms needs it to rebuild
    // the entry, and a row without it is not written.
    LVForms->setColumnHidden(2, true);
    LVForms->setColumnWidth(0, 300);
    LVForms->setColumnWidth(1, 300);
    // The longest captions of the sheet table are wider than the column's 300 pixels.
    LVForms->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    LVForms->setRootIsDecorated(false);
    LVForms->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVForms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l2->addWidget(LVForms, 1);
    auto *fb = new QHBoxLayout;
    BtBearForm = new QPushButton(QStringLiteral("Ausgewählten Eintrag bearbeiten"), p2);
    BtBearForm->setObjectName(QStringLiteral("BtBearForm"));
    BtBearForm->setEnabled(false);
    BtStandard = new QPushButton(QStringLiteral("Standard"), p2);
    BtStandard->setObjectName(QStringLiteral("BtStandard"));
    fb->addWidget(BtBearForm);
    fb->addStretch();
    fb->addWidget(BtStandard);
    l2->addLayout(fb);
    PMForms = new QMenu(this);
    PMForms->setObjectName(QStringLiteral("PMForms"));
    QAction *add = PMForms->addAction(QStringLiteral("Hinzufügen"));
    QAction *remove = PMForms->addAction(QStringLiteral("Entfernen"));
    QAction *clip = PMForms->addAction(QStringLiteral("Ins Clipboard..."));
    PageControl1->addTab(p2, QStringLiteral("Druckformulare"));

    // Page 3: program switches.
    auto *p3 = new QWidget;
    p3->setObjectName(QStringLiteral("TabSheet6"));
    auto *l3 = new QVBoxLayout(p3);
    auto *gbSwitches = new QGroupBox(QStringLiteral("Ombrix-Interne Programmeinstellungen"), p3);
    auto *sl = new QVBoxLayout(gbSwitches);
    CBCallDirect = new QCheckBox(QStringLiteral("Ombrix-Direkt alle 30 Tage aus dem Internet abrufen."), gbSwitches);
    CBCallDirect->setObjectName(QStringLiteral("CBCallDirect"));
    CBWindowsMSize = new QCheckBox(QStringLiteral("Fenstergrößen manuell änderbar"), gbSwitches);
    CBWindowsMSize->setObjectName(QStringLiteral("CBWindowsMSize"));
    CBProtokoll = new QCheckBox(QStringLiteral("Erweiterte Protokollfunktion aktivieren"), gbSwitches);
    CBProtokoll->setObjectName(QStringLiteral("CBProtokoll"));
    CBShowResultWindow = new QCheckBox(QStringLiteral("Bemessungsergebnisse in eigenem Fenster darstellen"), gbSwitches);
    CBShowResultWindow->setObjectName(QStringLiteral("CBShowResultWindow"));
    for (QCheckBox *b : {CBCallDirect, CBWindowsMSize, CBProtokoll, CBShowResultWindow})
        sl->addWidget(b);
    l3->addWidget(gbSwitches);
    l3->addStretch();
    PageControl1->addTab(p3, QStringLiteral("Ombrix-Programmeinstellungen"));

    auto *gbTipps = new QGroupBox(QStringLiteral("Tipps und Hinweise"), this);
    auto *tl = new QVBoxLayout(gbTipps);
    MTipps = new QPlainTextEdit(gbTipps);
    MTipps->setObjectName(QStringLiteral("MTipps"));
    MTipps->setReadOnly(true);
    MTipps->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MTipps->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MTipps->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Room for the longest hint (six lines and the closing break) without scrolling.
    MTipps->setFixedHeight(MTipps->fontMetrics().lineSpacing() * 7 + 2 * MTipps->frameWidth() +
                           int(MTipps->document()->documentMargin() * 2) + 4);
    tl->addWidget(MTipps);
    root->addWidget(gbTipps);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtAbbrechen->setObjectName(QStringLiteral("BtAbbrechen"));
    BtUebernehmen = new QPushButton(QStringLiteral("Ü&bernehmen"), this);
    BtUebernehmen->setObjectName(QStringLiteral("BtUebernehmen"));
    BtOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtOk->setDefault(true);
    for (QPushButton *b : {BtAbbrechen, BtUebernehmen, BtOk}) {
        // An auto-default button would take over the default role when it gets the focus; with
        // this off, the role stays with BtOk.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    BtOk->setDefault(true);
    root->addLayout(buttons);
    auto *esc = new QAction(this);
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    // A shortcut works only while its action belongs to a widget, so the action is added to the
    // window itself.
    addAction(esc);

    SearchDlg = new TFolderDialog(this);
    SearchDlg->FolderContents = fcOnlyFSDirs;
    SearchDlg->DisplayCaption = QStringLiteral("Pfad: ");
    OD = new TVTOpenDialog(this);
    OD->Filter = QStringLiteral("Alle Dateien|*.*");
    OD->Options = ofHideReadOnly | ofNoChangeDir | ofFileMustExist | ofEnableSizing;
    resize(760, 560);

    // The connections come last on purpose. Adding the first tab already emits currentChanged, and
    // PageControl1Change writes to MTipps, which did not exist at that point.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(RGChoices, &QButtonGroup::idClicked, this, [this] { RGUseEigeneDokumenteClick(); });
    connect(BtEigeneDokumente, &QPushButton::clicked, this, [this] { BtEigeneDokumenteClick(); });
    // The menu entries are enabled or disabled for the current row before the menu opens. The
    // position arrives in viewport coordinates, so it is mapped from the viewport; mapping from
    // the tree would be off by the header height.
    connect(Pfade, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        PMPfadePopup();
        PMPfade->popup(Pfade->viewport()->mapToGlobal(P));
    });
    // A double click does not pass through the menu and its disabled entries, so Durchsuchen1Click
    // tests the choice and the row itself.
    connect(Pfade, &QTreeWidget::itemDoubleClicked, this, [this] { Durchsuchen1Click(); });
    connect(Durchsuchen1, &QAction::triggered, this, [this] { Durchsuchen1Click(); });
    connect(ffnen1, &QAction::triggered, this, [this] { ffnen1Click(); });
    connect(Zurcksetzen1, &QAction::triggered, this, [this] { Zurcksetzen1Click(); });
    connect(Standardeinstellungen1, &QAction::triggered, this, [this] { Standardeinstellungen1Click(); });
    // Editing needs a current row. While FillForms clears and refills the table, the current row
    // changes without the user, and m_loading keeps the button off.
    connect(LVForms, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *Current) {
        BtBearForm->setEnabled(false);
        if (!m_loading)
            BtBearForm->setEnabled(Current && Current == LVForms->currentItem());
    });
    connect(LVForms, &QTreeWidget::itemDoubleClicked, this, [this] { BtBearFormClick(); });
    connect(LVForms, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { PMForms->popup(LVForms->viewport()->mapToGlobal(P)); });
    connect(BtBearForm, &QPushButton::clicked, this, [this] { BtBearFormClick(); });
    connect(BtStandard, &QPushButton::clicked, this, [this] { BtStandardClick(); });
    connect(add, &QAction::triggered, this, [this] { Hinzufgen1Click(); });
    connect(remove, &QAction::triggered, this, [this] { Entfernen1Click(); });
    connect(clip, &QAction::triggered, this, [this] { InsClipboard1Click(); });
    connect(CBProtokoll, &QCheckBox::clicked, this, [this] { CBProtokollClick(); });
    // clicked is emitted for user clicks and not for setChecked, so filling the boxes in
    // LoadDialog does not mark the dialog as modified; the m_loading test guards the same rule.
    for (QCheckBox *b : {CBWindowsMSize, CBCallDirect})
        connect(b, &QCheckBox::clicked, this, [this] {
            if (!m_loading)
                SetModified(true);
        });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    connect(BtUebernehmen, &QPushButton::clicked, this, [this] { BtUebernehmenClick(); });
    connect(BtAbbrechen, &QPushButton::clicked, this, [this] { CloseCancel(); });
    connect(esc, &QAction::triggered, this, [this] { CloseCancel(); });
}

// Clears the pointer before the base classes are torn down, so EnvParameFormInstance does not hand
// out a half-destroyed window. The comparison leaves a newer instance registered.
TEnvParameForm::~TEnvParameForm()
{
    if (g_instance == this)
        g_instance.clear();
}

// Returns null while there is no program control; callers test for that and then leave the widgets
// and settings as they are.
TOB5RegistryInfo *TEnvParameForm::Info()
{
    TOB5ProgramControl *c = ProgramControl();
    return c ? c->RegistryInfo() : nullptr;
}

// True when the projects folder of this run was given on the command line. The storage location is
// then locked in LoadDialog and left alone by ValidateInput.
bool TEnvParameForm::TemporarySettings() const
{
    const TOB5RegistryInfo *s = Info();
    return s && s->ProjectFolderFromCommandLine;
}

// Order matters here: first the path rows, then their values, then the hint, and the modified flag
// last, so that the dialog opens unmodified whatever the steps before it did.
void TEnvParameForm::FormCreate()
{
    TRWForm::FormCreate();
    if (QWidget *main = QApplication::activeWindow())
        setWindowIcon(main->windowIcon());
    SetFormControl(new RWFormControl(this));
    BtAbbrechen->setFocus();
    // SetPfadValue ignores a missing row without a message, so the rows must exist before
    // LoadDialog runs. Each item joins the tree through its constructor, and the tree then owns
    // it.
    for (const QString &caption : PfadCaptions())
        new QTreeWidgetItem(Pfade, {caption, QString()});
    LoadDialog();
    PageControl1->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when tab 0 is already current, and the
    // hint box would stay empty.
    PageControl1Change();
    SetModified(false);
}

// A row outside the table gives an empty string; SetPfadValue likewise ignores such a row.
QString TEnvParameForm::PfadValue(int Row) const
{
    const QTreeWidgetItem *item = Pfade->topLevelItem(Row);
    return item ? item->text(1) : QString();
}

void TEnvParameForm::SetPfadValue(int Row, const QString &Value)
{
    if (QTreeWidgetItem *item = Pfade->topLevelItem(Row))
        item->setText(1, Value);
}

// Gives -1 when no button is checked, which callers must allow for.
int TEnvParameForm::SelectedChoice() const
{
    return RGChoices->checkedId();
}

// A value outside 0 to 3, for example an unexpected stored mode, leaves the present selection
// unchanged.
void TEnvParameForm::SelectChoice(int Choice)
{
    if (Choice >= 0 && Choice < 4)
        RGItems[size_t(Choice)]->setChecked(true);
}

QString TEnvParameForm::ChoiceText(int Choice) const
{
    return Choice >= 0 && Choice < 4 ? RGItems[size_t(Choice)]->text() : QString();
}

// Looks through the other top-level windows for the action by its object name and returns the
// first match, or null if there is none. Renaming that action would silently cut the link to the
// log checkbox.
QAction *TEnvParameForm::ProtokollMenu() const
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this)
            if (auto *a = w->findChild<QAction *>(QStringLiteral("Ereignisprotokoll1")))
                return a;
    return nullptr;
}

// Fills all widgets from the settings and is run again after each save. m_loading is set for the
// whole time, so edit handlers stay quiet; every step between setting and clearing it must run
// through without an early return.
void TEnvParameForm::LoadDialog()
{
    TOB5RegistryInfo *s = Info();
    if (!s)
        return;
    m_loading = true;
    SetPfadValue(prDatenbank, s->DBPfad);
    SetPfadValue(prNiederschlag, s->Regenspenden);
    SetPfadValue(prDruckvorlagen, s->DruckPfad);
    SetPfadValue(prProjektdaten, s->ProjektPfad);
    SetPfadValue(prProjektvorlage, s->PrjTemplate);
    CBWindowsMSize->setChecked(s->MWindows);
    CBCallDirect->setChecked(!s->NoOB5Direkt);
    CBShowResultWindow->setChecked(s->OwnResultWindow);

    const QString maker = QString::fromLatin1(MakerFolder) + QStringLiteral("Ombrix/");
    // The text of choices 1 to 3 is the folder itself: ChoiceText passes it to SetRowsUnderRoot
    // and to the folder creation in ValidateInput. A decorated caption here would end up in the
    // paths.
    RGItems[1]->setText(IncludeTrailingPathDelimiter(ShellFolders()->Personal) + maker);
    RGItems[2]->setText(IncludeTrailingPathDelimiter(ShellFolders()->CommonDocuments) + maker);
    RGItems[3]->setText(s->UsePersonalFolder);
    // While this is 1, RGUseEigeneDokumenteClick returns at once. Otherwise selecting the stored
    // choice could overwrite the path rows just loaded.
    m_rgTag = 1;
    // With a folder from the command line, choice 3 shows that folder and the whole group is
    // disabled, because the location holds for this run and is not to be changed here.
    if (TemporarySettings()) {
        RGUseEigeneDokumente->setTitle(QStringLiteral("Ombrix wurde mit Parameter \"projektdaten\" gestartet"));
        SelectChoice(3);
        RGItems[3]->setText(s->ProjektPfad);
        RGUseEigeneDokumente->setEnabled(false);
        BtEigeneDokumente->setEnabled(false);
    } else {
        RGUseEigeneDokumente->setTitle(QString::fromUtf8(kGroupCaption));
        SelectChoice(s->UsePersonal);
        RGUseEigeneDokumente->setEnabled(true);
        // An empty own folder gets the placeholder, so that picking choice 3 opens the folder
        // search instead of using an empty path.
        if (RGItems[3]->text().trimmed().isEmpty())
            RGItems[3]->setText(QString::fromLatin1(kIndividuell));
        BtEigeneDokumente->setEnabled(SelectedChoice() == 3);
    }
    m_rgTag = 0;

    QAction *protokoll = ProtokollMenu();
    // The box is ticked only if both halves of what CBProtokollClick sets are in place: the debug
    // level, and a log menu entry that is visible and enabled.
    CBProtokoll->setChecked(EventHandler()->LogLevel == LOG_DEBUG && protokoll && protokoll->isVisible() &&
                            protokoll->isEnabled());
    // customContextMenuRequested is emitted only under CustomContextMenu, so this line alone
    // decides whether PMForms can be opened.
    LVForms->setContextMenuPolicy(IsDeveloperMode() ? Qt::CustomContextMenu : Qt::NoContextMenu);
    FillForms();
    m_loading = false;
}

// Rebuilds the table from s->Sheets, dropping what the table held before. Each entry has the form
// key=caption;file, the same that WriteForms produces.
void TEnvParameForm::FillForms()
{
    const TOB5RegistryInfo *s = Info();
    // LoadDialog calls this with m_loading already set, while BtStandardClick calls it with the
    // flag clear. Restoring the former value keeps the flag set for the rest of LoadDialog.
    const bool wasLoading = m_loading;
    m_loading = true;
    LVForms->clear();
    if (s) {
        // Sorted by the whole entry, that is by key; duplicate entries once.
        QStringList entries = s->Sheets;
        entries.sort(Qt::CaseInsensitive);
        // The comparison here is case-sensitive, unlike the sort, so entries that differ only in
        // case both stay.
        entries.removeDuplicates();
        for (QString entry : entries) {
            // The entry is taken apart from the left: key, then caption, and the rest is the file.
            // Further equal signs are removed from the parts, so that an entry written back holds
            // just the one after the key.
            const QString key = CutToken(entry, QStringLiteral("="));
            const QString caption = CutToken(entry, QStringLiteral(";"));
            QString file = entry;
            auto *item = new QTreeWidgetItem(LVForms);
            item->setText(0, QString(caption).remove(QLatin1Char('=')));
            item->setText(1, file.remove(QLatin1Char('=')));
            item->setText(2, QString(key).remove(QLatin1Char('=')));
        }
    }
    // The refilled table has no row picked by the user yet, so there is nothing to edit.
    BtBearForm->setEnabled(false);
    m_loading = wasLoading;
}

// Replaces s->Sheets with the rows of the table in their present order. It changes the settings
// object only; SaveSettings in ValidateInput stores them.
void TEnvParameForm::WriteForms()
{
    TOB5RegistryInfo *s = Info();
    if (!s)
        return;
    s->Sheets.clear();
    for (int i = 0; i < LVForms->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LVForms->topLevelItem(i);
        // A row added without a key has no print area to stand for.
        if (item->text(2).trimmed().isEmpty())
            continue;
        // A row with key 7, caption Plan and file p.frm becomes 7=Plan;p.frm, which FillForms
        // splits into the same three parts.
        s->Sheets.append(item->text(2) + QLatin1Char('=') + item->text(0) + QLatin1Char(';') + item->text(1));
    }
}

// The buttons follow Modified() after the base class has taken the value. Without changes, Ok and
// Übernehmen are disabled and the cancel button reads Schliessen.
void TEnvParameForm::SetModified(bool Value)
{
    TRWForm::SetModified(Value);
    BtUebernehmen->setEnabled(Modified());
    BtOk->setEnabled(Modified());
    BtAbbrechen->setText(Modified() ? QStringLiteral("&Abbrechen") : QStringLiteral("&Schliessen"));
}

// Writes one event with a line of the form caption=value per path row. The values come from the
// table, not from the settings object.
void TEnvParameForm::LogRows(const QString &When)
{
    QStringList rows;
    for (int r = 0; r < PfadRowCount; ++r)
        rows.append(PfadCaptions()[r] + QLatin1Char('=') + PfadValue(r));
    EventHandler()->AddEvent(QStringLiteral("Pfade und Dateien ") + When + QLatin1Char(':'), rows.join(QLatin1Char('\n')),
                             LOG_NOTICE);
}

// Takes over the dialog: switches first, then the storage location, then the folders, and finally
// save and reload. It returns true on each path; failed folder creation or saving is reported by a
// message.
bool TEnvParameForm::ValidateInput()
{
    TOB5RegistryInfo *s = Info();
    if (!s)
        return true;
    s->PrjTemplate = PfadValue(prProjektvorlage);
    s->MWindows = CBWindowsMSize->isChecked();
    s->NoOB5Direkt = !CBCallDirect->isChecked();
    s->OwnResultWindow = CBShowResultWindow->isChecked();

    // Turns false when the chosen location could not be set up. The rows already point below that
    // location, so copying them would put unusable folders into the settings.
    bool takeFolders = true;
    // Without changes, or with a folder given for this run only, neither the storage mode nor the
    // data folders are moved.
    if (Modified() && !TemporarySettings()) {
        const int choice = SelectedChoice();
        if (choice == 0) {
            if (s->UsePersonal != 0)
                Notice(QString::fromUtf8(kTitleSpeicherort),
                       QStringLiteral("Die Pfade dürfen nicht auf den Programminstallationspfad geändert werden!"));
            else
                Notice(QStringLiteral("Pfade und Dateien"),
                       QStringLiteral("Es ist empfohlen, die Pfade auf ein Benutzerdatenverzeichnis zu ändern!"));
        } else if (choice > 0) {
            const QString folder = ChoiceText(choice);
            const bool individuell = folder.trimmed() == QLatin1String(kIndividuell);
            // mkpath also creates missing parent folders. Its result is not needed, as the test
            // below asks whether the folder can be entered, which also covers one that existed
            // before.
            if (!individuell)
                QDir().mkpath(folder);
            // The mode follows only folders that exist: a mode without its folders would send
            // every later start into folders that are not there.
            bool created = !individuell && !folder.trimmed().isEmpty() && CanChangeToDirectory(folder);
            if (created) {
                // The folder paths as they were, to be put back when RelocateDataFolders reports
                // failure. The indexes below follow this order, so a path added here needs its
                // matching line there.
                const QStringList before{s->ProjektPfad, s->ProjektBeispiele, s->ProjektAustausch,
                                         s->Regenspenden, s->RegenspendenEigene, s->RegenspendenKOSTRA,
                                         s->RegenspendenTemp, s->DruckPfad, s->DruckenEigene};
                created = s->RelocateDataFolders(folder, true, this);
                if (!created) {
                    s->ProjektPfad = before[0];
                    s->ProjektBeispiele = before[1];
                    s->ProjektAustausch = before[2];
                    s->Regenspenden = before[3];
                    s->RegenspendenEigene = before[4];
                    s->RegenspendenKOSTRA = before[5];
                    s->RegenspendenTemp = before[6];
                    s->DruckPfad = before[7];
                    s->DruckenEigene = before[8];
                }
            }
            if (created) {
                s->SetUsePersonal(choice);
                // The own folder is stored for every successful choice, not only for 3, so it is
                // offered again while choice 1 or 2 is active.
                s->UsePersonalFolder = ChoiceText(3);
                Notice(QString::fromUtf8(kTitleSpeicherort), QStringLiteral("Die Pfade wurden geändert!"));
            } else {
                takeFolders = false;
                Notice(QString::fromUtf8(kTitleSpeicherort),
                       QStringLiteral("Die Pfade konnten nicht erstellt werden. Stellen Sie ausreichende "
                                      "Berechtigung sicher zur Erstellung von ") +
                           folder);
            }
        }
    }
    WriteForms();

    // Each override cursor needs one matching restore. A return added between here and the restore
    // would leave the wait cursor on for the whole program.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (takeFolders) {
        // The rows made by SetRowsUnderRoot end in a plain folder name, such as Projekte, while
        // the settings hold folders with a closing delimiter. The database row is not copied back.
        s->Regenspenden = IncludeTrailingPathDelimiter(PfadValue(prNiederschlag));
        s->DruckPfad = IncludeTrailingPathDelimiter(PfadValue(prDruckvorlagen));
        s->ProjektPfad = IncludeTrailingPathDelimiter(PfadValue(prProjektdaten));
    }
    LogRows(QStringLiteral("vor speichern"));
    const bool saved = s->SaveSettings();
    LogRows(QStringLiteral("nach speichern"));
    // Flag and folder are read before LoadSettings because loading sets the folders anew; both are
    // put back afterwards, so the rest of the run keeps its folder.
    const bool temporary = TemporarySettings();
    const QString runFolder = s->ProjektPfad;
    s->LoadSettings();
    // Loading points the folders by the storage mode; the projects folder of this run stays, as
    // at the program's start.
    if (temporary) {
        s->ProjektPfad = runFolder;
        s->ProjectFolderFromCommandLine = true;
    }
    LogRows(QStringLiteral("nach laden"));
    // Shows what was really loaded, which can differ from what was typed. The modified flag is
    // cleared after that, so that refilling the widgets cannot set it again.
    LoadDialog();
    SetModified(false);
    QApplication::restoreOverrideCursor();
    if (!saved)
        Notice(windowTitle(), QStringLiteral("Die Einstellungen konnten nicht gespeichert werden."));
    return true;
}

// Modified state, mode and title are copied before CloseOk. Nothing of the form is read after that
// call, so the messages still work if closing changes or frees the window.
void TEnvParameForm::BtOkClick()
{
    const bool wasModified = Modified();
    const bool temporary = TemporarySettings();
    const QString title = windowTitle();
    CloseOk();
    if (wasModified)
        Notice(title, QStringLiteral("Änderungen werden erst nach Programmneustart vollständig wirksam."));
    if (temporary)
        Notice(title, QStringLiteral("Ombrix wurde mit temporären Umgebungsparametern gestartet, Pfade wurden "
                                     "nicht gespeichert."));
}

// Saves like Ok but keeps the window open. LoadDialog has refilled the widgets by the time
// ValidateInput returns.
void TEnvParameForm::BtUebernehmenClick()
{
    if (!Modified())
        return;
    ValidateInput();
    if (TemporarySettings())
        Notice(windowTitle(), QStringLiteral("Ombrix wurde mit temporären Umgebungsparametern gestartet, Pfade wurden "
                                             "nicht gespeichert."));
}

// Sets the three data rows to fixed subfolders of the root; the database and the template row keep
// their values. With / as delimiter, the roots D:/Data and D:/Data/ both give D:/Data/Projekte.
void TEnvParameForm::SetRowsUnderRoot(const QString &Root)
{
    const QString root = IncludeTrailingPathDelimiter(Root);
    SetPfadValue(prNiederschlag, root + QStringLiteral("Regenspenden"));
    SetPfadValue(prDruckvorlagen, root + QStringLiteral("Drucken"));
    SetPfadValue(prProjektdaten, root + QStringLiteral("Projekte"));
}

// Reacts to a storage choice by changing the rows only; folders are created and settings written
// later in ValidateInput.
void TEnvParameForm::RGUseEigeneDokumenteClick()
{
    if (m_rgTag == 1)
        return;
    SetModified(true);
    const int choice = SelectedChoice();
    BtEigeneDokumente->setEnabled(choice == 3);
    // Choice 3 without a known folder goes straight to the folder search, which sets the rows
    // itself or returns to the stored choice on cancel.
    if (choice == 3 && ChoiceText(3).trimmed() == QLatin1String(kIndividuell)) {
        BtEigeneDokumenteClick();
        return;
    }
    if (choice == 0)
        SetRowsUnderRoot(TShellFolders::GetApplicationDirectory());
    else if (choice == 1 || choice == 2)
        SetRowsUnderRoot(ChoiceText(choice));
}

// Lets the user pick the own folder. On success its path becomes the text of choice 3, from where
// ValidateInput reads it, and the rows move below it.
void TEnvParameForm::BtEigeneDokumenteClick()
{
    SearchDlg->Title = QStringLiteral("Eigene Projekte und Daten in...");
    // Covers choices 0 to 2 and also -1 for no selection. The tag keeps the click handler out,
    // which could otherwise open the search a second time.
    if (SelectedChoice() < 3) {
        m_rgTag = 1;
        SelectChoice(3);
        m_rgTag = 0;
    }
    if (SearchDlg->Execute()) {
        RGItems[3]->setText(SearchDlg->FolderName);
        SetModified(true);
        SetRowsUnderRoot(SearchDlg->FolderName);
    } else if (const TOB5RegistryInfo *s = Info()) {
        // On cancel the selection returns to the stored mode, again without running the handler,
        // and the browse button is matched to it by hand.
        m_rgTag = 1;
        SelectChoice(s->UsePersonal);
        m_rgTag = 0;
        BtEigeneDokumente->setEnabled(SelectedChoice() == 3);
    }
}

// Paths can be edited singly only with choice 3, since the other choices fix the folders. The
// database row stays closed to these three entries in any case.
void TEnvParameForm::PMPfadePopup()
{
    const int row = Pfade->indexOfTopLevelItem(Pfade->currentItem());
    const bool own = SelectedChoice() == 3 && row != prDatenbank;
    Standardeinstellungen1->setEnabled(own);
    Zurcksetzen1->setEnabled(own);
    Durchsuchen1->setEnabled(own);
    // Opening needs an existing folder. An empty path or the path of a template file fails isDir,
    // so the entry is disabled for them.
    ffnen1->setEnabled(row >= 0 && QFileInfo(PfadValue(row)).isDir());
}

// The template row holds a file and uses the file dialog, starting in the projects folder; other
// rows use the folder dialog. Cancelling leaves the row as it was.
void TEnvParameForm::Durchsuchen1Click()
{
    const int row = Pfade->indexOfTopLevelItem(Pfade->currentItem());
    if (SelectedChoice() != 3 || row < 0)
        return;
    if (row == prProjektvorlage) {
        OD->FileName = PfadValue(prProjektvorlage);
        OD->SetInitialDir(PfadValue(prProjektdaten));
        OD->Title = QStringLiteral("Projekt öffnen...");
        if (OD->Execute())
            SetPfadValue(row, OD->FileName);
        return;
    }
    SearchDlg->Title = PfadCaptions()[row] + QStringLiteral(" suchen in...");
    if (SearchDlg->Execute())
        SetPfadValue(row, SearchDlg->FolderName);
}

// Puts the default into the row's text only; the settings object is read, not changed. The
// database goes below the application data folder, the data rows below the personal folder, and
// the template becomes empty.
void TEnvParameForm::SetDefaultRow(int Row)
{
    TOB5RegistryInfo *s = Info();
    if (!s)
        return;
    switch (Row) {
    case prDatenbank:
        SetPfadValue(Row, ExpandProgramPath(s->GetAppDataFolder() + QStringLiteral("System")));
        break;
    case prNiederschlag:
        SetPfadValue(Row, ExpandProgramPath(s->GetPersonalFolder() + QStringLiteral("Regenspenden")));
        break;
    case prDruckvorlagen:
        SetPfadValue(Row, ExpandProgramPath(s->GetPersonalFolder() + QStringLiteral("Drucken")));
        break;
    case prProjektdaten:
        SetPfadValue(Row, ExpandProgramPath(s->GetPersonalFolder() + QStringLiteral("Projekte")));
        break;
    case prProjektvorlage:
        SetPfadValue(Row, QString());
        break;
    default:
        break;
    }
}

void TEnvParameForm::Zurcksetzen1Click()
{
    const int row = Pfade->indexOfTopLevelItem(Pfade->currentItem());
    if (row >= 0)
        SetDefaultRow(row);
}

void TEnvParameForm::Standardeinstellungen1Click()
{
    for (int r = 0; r < PfadRowCount; ++r)
        SetDefaultRow(r);
}

// Hands the row's path to the shell, which opens it with whatever the system has assigned.
void TEnvParameForm::ffnen1Click()
{
    const int row = Pfade->indexOfTopLevelItem(Pfade->currentItem());
    if (row < 0)
        return;
    const QString value = PfadValue(row);
    const int code = TTools::RunShellExecute(this, QStringLiteral("open"), value, QString(), QString());
    // Follows the Windows ShellExecute rule that results above 32 mean success: a code of 2 shows
    // a message, while 42 stays silent.
    if (code <= 32)
        Notice(QStringLiteral("Öffnen von [") + value + QLatin1Char(']'), FormatShellMessage(code));
}

// Writes the chosen caption and file into the current row. The hidden key stays untouched, so the
// row keeps standing for the same print area. The row is looked up when the choice arrives; if it
// has been removed meanwhile, this is null and not a stale pointer.
void TEnvParameForm::FormChosen(const TEditDruckVlgInfo &Chosen, bool Accept)
{
    QTreeWidgetItem *item = LVForms->currentItem();
    if (!Accept || !item)
        return;
    item->setText(0, Chosen.Caption);
    item->setText(1, Chosen.File);
    SetModified(true);
}

// The double click can arrive without the button being enabled, so the row is tested again. The
// chooser first gets its callback and then the row's present caption and file as a starting point.
void TEnvParameForm::BtBearFormClick()
{
    QTreeWidgetItem *item = LVForms->currentItem();
    if (!item)
        return;
    TSelVlgFrm *chooser = ExecSelVlgFrm(this, [this](const TEditDruckVlgInfo &Chosen, bool &Accept) {
        FormChosen(Chosen, Accept);
    });
    chooser->SetVlgInfo({item->text(0), item->text(1)});
}

// The defaults go into the settings object first, then the table is rebuilt from it, so table
// edits not yet taken over by WriteForms are lost.
void TEnvParameForm::BtStandardClick()
{
    if (TOB5RegistryInfo *s = Info())
        s->SetDefaultSheets(false);
    FillForms();
}

void TEnvParameForm::Hinzufgen1Click()
{
    new QTreeWidgetItem(LVForms, {QString(), QString(), QString()});
}

void TEnvParameForm::Entfernen1Click()
{
    // Deleting an item also takes it out of its tree, and deleting null does nothing when no row
    // is current. s->Sheets follows with the next WriteForms.
    delete LVForms->currentItem();
}

// Copies one line per row with the file first and the caption second, the reverse of the stored
// entry: Plan with p.frm gives p.frm;Plan. The key is left out.
void TEnvParameForm::InsClipboard1Click()
{
    QStringList lines;
    for (int i = 0; i < LVForms->topLevelItemCount(); ++i)
        lines.append(LVForms->topLevelItem(i)->text(1) + QLatin1Char(';') + LVForms->topLevelItem(i)->text(0));
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

// Takes effect at once, without waiting for Ok or Übernehmen. Log level and menu entry are
// switched together because LoadDialog ticks the box only when both agree.
void TEnvParameForm::CBProtokollClick()
{
    const bool on = CBProtokoll->isChecked();
    EventHandler()->SetLogLevel(on ? LOG_DEBUG : LOG_NOTICE);
    if (QAction *protokoll = ProtokollMenu()) {
        protokoll->setVisible(on);
        protokoll->setEnabled(on);
    }
}

void TEnvParameForm::PageControl1Change()
{
    // value() gives an empty string for an index without a hint, such as -1 when no tab is
    // current, where operator[] would be out of range.
    MTipps->setPlainText(PageHints().value(PageControl1->currentIndex()));
    MTipps->verticalScrollBar()->setValue(0);
}

// Returns the open window if there is one, restored and brought to the front; Owner is then not
// used. Otherwise it creates the window and remembers it.
TEnvParameForm *ShowEnvParameForm(QWidget *Owner)
{
    if (TEnvParameForm *open = g_instance.data()) {
        // Removes only the minimized flag, so a maximized window comes back maximized. raise()
        // alone would not restore a minimized window.
        open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
        open->raise();
        open->activateWindow();
        return open;
    }
    TRWFormInit init;
    init.DisableOwner = false;
    // Owned by the main window, so that it and its template chooser go when the program ends.
    g_instance = CreateRWForm<TEnvParameForm>(Owner, init);
    return g_instance.data();
}
