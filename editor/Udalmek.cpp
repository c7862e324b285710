// The system editor window: creation, pages per project kind, state, modified state, caption,
// closing, commands and the command script.
#include "Udalmek.h"
#include "uControlTools.h"
#include "Udalmek_Versickerung.h"

#include "Udalmek_M153.h"
#include "Udalmek_Pumpe.h"
#include "Utanlage.h"
#include "uEventClasses.h"
#include "uMainRoutines.h"
#include "uOB5Cls.h"
#include "uRWFormControl.h"
#include "uRainTabControl.h"
#include "uShellFolders.h"
#include "uSysTools.h"
#include "uVCLTools.h"
#include "uVTWinDialogs.h"
#include "uVerlaufformLink.h"
#include "uWindowMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Script codes hand the user a choice box opened; a box the page does not show is left alone.
void DropDown(QComboBox *Box)
{
    // isVisible is also false while the box sits on a tab that is not the current one, so a script
    // code has to activate the page first, as codes 63 and 64 do. A null box is accepted too.
    if (!Box || !Box->isVisible())
        return;
    Box->setFocus();
    Box->showPopup();
}
} // namespace

TAnlageBear::TAnlageBear(QWidget *Owner, const QString &FileName, int Kind,
                         std::unique_ptr<TProjekt> Projekt)
    : TRWForm(Owner), m_fileName(FileName), m_projekt(std::move(Projekt)),
      m_kind(quint8(std::clamp(Kind, 0, 255))), m_creationKind(Kind)
{
    // m_kind is clamped and not just cast: 300 becomes 255 where a plain cast to quint8 would wrap
    // to 44, and -1 becomes 0. m_creationKind keeps the number as it was passed in.
    setObjectName(QStringLiteral("AnlageBear"));
    setWindowTitle(QStringLiteral("Regenwassernutzung"));
    m_pageBuilt.fill(false);
    m_pageBuilt[pgAllgemein] = true;
    m_pageBuilt[pgM153] = true;
    // BuildWindow comes first because it creates the page widgets in Pages; the parts built after
    // it belong on those pages.
    BuildWindow();
    BuildVersickerungPages();
    BuildPumpPage();
    BuildSpeicherPage();
    BindResultLists();
}

TAnlageBear::~TAnlageBear()
{
    // The charts that show this project or its rain data go before them.
    if (m_projekt) {
        // m_projekt is a member and is destroyed only after this body has run, so both the project
        // and its rain data still exist while their charts are being closed.
        CloseVerlaufforms(m_projekt->RainTabControl());
        CloseVerlaufforms(m_projekt.get());
    }
}

TAnlageBear *CreateAnlageBear(const QString &FileName, int Kind)
{
    // Opening tables and project can take a while, hence the wait cursor. Qt stacks override
    // cursors, so each set needs exactly one restore. FormCreate turns standard exceptions into
    // messages, so the restore is reached after a failed load as well.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto *editor = new TAnlageBear(nullptr, FileName, Kind);
    // FormCreate, Loaded and InitDialog run by hand and in this order. The constructor only builds
    // the widgets; the project is opened in FormCreate.
    editor->FormCreate();
    editor->Loaded();
    editor->InitDialog(TRWFormInit{nullptr, nullptr, {}, 0, false, {}});
    QApplication::restoreOverrideCursor();
    return editor;
}

// ------------------------------------------------------------------------------------------
// Building

void TAnlageBear::BuildWindow()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    PGlobalTitle = new QLabel(this);
    PGlobalTitle->setObjectName(QStringLiteral("PGlobalTitle"));
    QFont f = PGlobalTitle->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    PGlobalTitle->setFont(f);
    root->addWidget(PGlobalTitle);

    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
    // Every page number gets a widget and a tab, even when the page has no content yet, so that
    // the tab index always equals the page number. SetProjectMode later hides the tabs whose
    // m_pageBuilt entry is false.
    for (int i = 0; i < EditorPageCount; ++i) {
        QWidget *page = i == pgAllgemein ? BuildAllgemeinPage()
                        : i == pgM153    ? (M153Page = new TM153Page(this))
                                         : new QWidget;
        page->setObjectName(EditorPageName(i));
        Pages[size_t(i)] = page;
        TabbedNotebook1->addTab(page, EditorPageCaption(i));
    }
    // The editor shares the main window with the work-step and assistant panels: where its pages
    // need more room than is left, they scroll instead of being cut off.
    auto *pagesScroll = new QScrollArea(this);
    pagesScroll->setObjectName(QStringLiteral("PGlobalClient"));
    pagesScroll->setFrameShape(QFrame::NoFrame);
    pagesScroll->setWidgetResizable(true);
    pagesScroll->setWidget(TabbedNotebook1);
    root->addWidget(pagesScroll, 1);
    BiGauge = new QProgressBar(this);
    BiGauge->setObjectName(QStringLiteral("BiGauge"));
    BiGauge->setTextVisible(false);
    BiGauge->setMaximumHeight(8);
    root->addWidget(BiGauge);
    // Needs Pages filled, since the boxes are created as children of their pages, and must come
    // before AttachBoxes, which hands two of these boxes to the M153 page.
    BuildParameterHolders();
    M153Page->AttachBoxes(CBGewaesserPunkte, CBLuftPunkte);
    // The catchment page takes the group with the discharge and flooding buttons on board.
    BuildAredZusatz(Pages[pgDacher]);
    BuildBedarfFlaechenPages();

    DlgOpen = new TVTOpenDialog(this);
    DlgOpen->setObjectName(QStringLiteral("DlgOpen"));
    DlgSave = new TVTSaveDialog(this);
    DlgSave->setObjectName(QStringLiteral("DlgSave"));
    resize(900, 640);

    // Page changes are ignored until FormCreate sets m_created, because the commands and the
    // project are not ready before that. ActivatePage and ShowEditorPage clear the same flag for a
    // moment to switch tabs without this reaction.
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this, [this] {
        if (m_created)
            TabbedNotebook1Change();
    });
}

void TAnlageBear::BuildParameterHolders()
{
    // The boxes of the demand, catchment, local-conditions, DWA-M 153 and infiltration pages,
    // filled from the parameter tables; their pages place them.
    // Their entries are long texts: the boxes elide them instead of widening their page.
    auto ext = [](QWidget *Page, const char *Name) {
        auto *b = new TExtComboBox(Page);
        b->setObjectName(QString::fromLatin1(Name));
        ElideComboTexts(b);
        // Without the explicit hide, the box would appear in the top left corner of its page
        // together with the page, until a layout takes it in.
        b->hide();
        return b;
    };
    auto box = [](QWidget *Page, const char *Name) {
        auto *b = new QComboBox(Page);
        b->setObjectName(QString::fromLatin1(Name));
        ElideComboTexts(b);
        b->hide();
        return b;
    };
    VTT1 = box(Pages[pgBedarf], "VTT1");
    AF1R = box(Pages[pgDacher], "AF1R");
    AF1FT = box(Pages[pgDacher], "AF1FT");
    CBDachFBewertung = ext(Pages[pgDacher], "CBDachFBewertung");
    CBKies = ext(Pages[pgOertlich], "CBKies");
    CBKiesFilterschicht = ext(Pages[pgVersickerung], "CBKiesFilterschicht");
    CBKiesRigole = ext(Pages[pgVersickerung], "CBKiesRigole");
    CBkfSeitenflaechen = ext(Pages[pgVersickerung], "CBkfSeitenflaechen");
    CBRauheitMS = ext(Pages[pgVersickerung], "CBRauheitMS");
    CBRauheitBS = ext(Pages[pgVersickerung], "CBRauheitBS");
    CBGewaesserPunkte = ext(Pages[pgM153], "CBGewaesserPunkte");
    CBLuftPunkte = ext(Pages[pgM153], "CBLuftPunkte");
    eVsZF = new QLineEdit(Pages[pgOertlich]);
    eVsZF->setObjectName(QStringLiteral("eVsZF"));
    eVsZF->hide();
    eVsAF = new QLineEdit(Pages[pgOertlich]);
    eVsAF->setObjectName(QStringLiteral("eVsAF"));
    eVsAF->hide();
    Label49 = new QLabel(Pages[pgOertlich]);
    Label49->setToolTip(QStringLiteral("Zuschlagsfaktor: "));
    Label49->hide();
    Label77 = new QLabel(Pages[pgOertlich]);
    Label77->setToolTip(QStringLiteral("Abminderungsfaktor: "));
    Label77->hide();
}

void TAnlageBear::FormCreate()
{
    TRWForm::FormCreate();
    // OnModify ignores edits while IsUpdating is true, so filling the fields does not mark the
    // project as modified. EndUpdate stands behind the catch block so that a failed load does not
    // leave the update open.
    BeginUpdate();
    try {
        auto *control = new RWFormControl(this);
        control->setObjectName(QStringLiteral("RWFormControl"));
        control->EnableSaveAs = true;
        SetFormControl(control);
        if (QWidget *main = qobject_cast<QWidget *>(MainWindowChannel()->MainWindow()))
            setWindowIcon(main->windowIcon());
        control->SetActionText(QStringLiteral("Regenwassernutzung..."));
        // A project handed to the constructor is kept; only a window created without one starts
        // with a new, empty project.
        if (!m_projekt)
            m_projekt = std::make_unique<TProjekt>();
        m_projekt->RainTabControl()->OnRainError = [this](TRainTabControl *, int, const QString &Meldung,
                                                          const QString &Loesung, const QString &Ursache,
                                                          int) { AddFehler(Meldung, 3, true, Loesung, Ursache); };
        // The start callback sets the range before the steps arrive. A negative number of days is
        // raised to 0, so the bar never gets a maximum below its minimum.
        m_projekt->SetOnSimulationStart([this](TProjekt *, int, int Step, int Days) {
            BiGauge->setRange(0, std::max(0, Days));
            BiGauge->setValue(Step);
        });
        m_projekt->SetOnSimulationStep([this](TProjekt *, int Day) {
            BiGauge->setValue(Day);
            // Lets the window repaint during a long simulation. It also lets clicks and close
            // requests in while the run is still on the stack, so code reached from here must
            // expect a half-finished run; CloseQuery checks for that.
            QApplication::processEvents();
        });
        TabbedNotebook1->setCurrentIndex(pgAllgemein);
        RegisterCommands();
        PLTechniker->clear();
        if (TOB5RegistryInfo *s = ProgramSettings())
            PLTechniker->addItems(s->Techniker);
        const QString user = StartupParameters()->GetUserName(QString());
        // findText compares the whole text and the case by default, so a user name that differs
        // from a listed one only in case is added as a further entry.
        if (!user.isEmpty() && PLTechniker->findText(user) < 0)
            PLTechniker->addItem(user);
        ClearFehler();
        control->SetActionText(QStringLiteral("Lade Parameter..."));
        // The order matters: the tables are loaded, then the boxes are filled from them, then the
        // project is opened, and only then do the pages show its values. A box that is still empty
        // could not select the stored entry.
        LoadParameterTables(false);
        FillParameterCombos(false);
        LoadAnlagentypen();
        M153Page->FillBehandlungBoxes();
        control->SetActionText(QStringLiteral("Lade Projekt..."));
        OpenProjekt(m_fileName, false);
        {
            // While asLoading is set, OnModify and SetModified return at once. The guard is
            // confined to this block so that the flag is gone again when SetModified(false) is
            // called below; otherwise that call would have no effect.
            TStateGuard loading(m_state, asLoading);
            control->SetActionText(QStringLiteral("Setze Daten..."));
            LoadAllPages();
        }
        SetModified(false);
        FModified = false;
        control->SetActionText(QString());
    } catch (const std::exception &e) {
        // The exception stops here and the rest of the setup still runs, so the user gets a window
        // with an explanation instead of none. The collected messages are shown by ShowFehler
        // below.
        AddFehler(QStringLiteral("Fehler beim Öffnen der Projektbearbeitung\\n>> ") +
                      QString::fromLocal8Bit(e.what()) +
                      QStringLiteral("\\nBitte schließen Sie ggf. das Fenster und öffnen Sie erneut.") +
                      QStringLiteral("\\nSollte dieser Fehler erneut auftreten, senden Sie bitte eine "
                                     "eMail an die Hotline."),
                  0);
    }
    M153Page->CBM153BemessungClick();
    ShowFehler(QString());
    EndUpdate();
    {
        // The design selected in the tree is shown; the page holds nothing to store yet.
        TStateGuard selecting(m_state, asVariantSelect);
        AnlagenAuswahl();
    }
    // Connected only after the pages have been filled, so the values set during loading do not
    // reach these handlers.
    BindModify();
    setAcceptDrops(true);
    // Must be set before SetProjectMode, which selects the retention storage and binds the page
    // commands only when m_created is true.
    m_created = true;
    // The kind of an opened project wins over the kind of the command that created the window.
    SetProjectMode(m_kind);
    UpdateCaption();
}

void TAnlageBear::BindModify()
{
    // textChanged also fires when the program sets the text, not just when the user types. The
    // checks in OnModify for loading, type switching and updating are what keep such changes from
    // marking the project.
    for (QPlainTextEdit *e : {eBauherr, eStandort, ADInfo, ADIntern})
        connect(e, &QPlainTextEdit::textChanged, this, [this] { OnModify(); });
    // textEdited fires for typing only, so setText on these fields never marks the project as
    // modified.
    connect(ADEmail, &QLineEdit::textEdited, this, [this] { OnModify(); });
    connect(PLDatum, &QLineEdit::textEdited, this, [this] { OnModify(); });
    connect(PLTechniker, &QComboBox::currentTextChanged, this, [this] { OnModify(); });
    // The reference number is stored with the project like every other field: typing it marks
    // the project modified, so that closing asks before it is lost.
    connect(eAZ, &QLineEdit::textChanged, this, [this] { UpdateCaption(); });
    connect(eAZ, &QLineEdit::textEdited, this, [this] { OnModify(); });
    connect(eBauherr, &QPlainTextEdit::textChanged, this, [this] { UpdateCaption(); });
}

// ------------------------------------------------------------------------------------------
// Kinds and pages

void TAnlageBear::SetProjectMode(int Kind)
{
    m_kind = quint8(std::clamp(Kind, 0, 255));
    UpdateCaption();
    const TProjectKindLayout layout = ProjectKindLayout(m_kind);
    // Saving stores the pages on display only: a page that the new kind hides keeps what was
    // typed on it by being stored now, before it goes.
    if (m_created && !m_state.Test(asLoading)) {
        // True for a page that is on display now but missing from the new layout. It reads the
        // tabs as they still are, so the storing has to stay ahead of the loop that changes their
        // visibility.
        const auto hidden = [&](int Page) { return IsPageShown(Page) && !layout.Pages.contains(Page); };
        if (hidden(pgSpeicher))
            StoreSpeicherPage(false);
        if (hidden(pgVersickerung))
            StoreVersickerungPage(GetAnlagentyp(), true);
        if (hidden(pgPumpe))
            StorePumpPage();
    }
    // A tab needs both conditions: the page has been built and the kind's layout lists it. A
    // listed page without content stays hidden.
    for (int i = 0; i < EditorPageCount; ++i)
        TabbedNotebook1->setTabVisible(i, m_pageBuilt[size_t(i)] && layout.Pages.contains(i));
    if (!TabbedNotebook1->isTabVisible(TabbedNotebook1->currentIndex()))
        TabbedNotebook1->setCurrentIndex(pgAllgemein);
    GBNData->setEnabled(layout.RainGroupEnabled);
    const QString sub = layout.RainSubPage;
    // The rain sub-page is found by its object name. If no widget carries that name, the sub-page
    // shown before stays.
    for (int i = 0; i < NBND->count(); ++i)
        if (NBND->widget(i)->objectName() == sub)
            NBND->setCurrentIndex(i);
    // Kind 0 shows the rain tables and SpBEditTN, kind 1 only SpBEditTN, kinds 2, 5 and 6 only the
    // tables, and kinds 3 and 4 neither.
    const bool rainTables = m_kind == 0 || m_kind == 2 || m_kind == 5 || m_kind == 6;
    for (QWidget *w : std::initializer_list<QWidget *>{SNTS, RRTABS, Label25, Label4, SpBAddSNT, SpBEditSNT,
                                                        SpBAddRR, SpBEditRR})
        w->setVisible(rainTables);
    SpBEditTN->setVisible(m_kind == 0 || m_kind == 1);
    ApplyBedarfFlaechenKind();
    if (m_kind == 4) {
        // setChecked does not emit clicked(), so the click handler is called directly to let the
        // page follow the box.
        M153Page->CBM153Bemessung->setChecked(true);
        M153Page->CBM153BemessungClick();
    }
    // A retention storage project designs a retention storage.
    if (m_kind == 6 && m_created)
        RunScriptCode(79);
    if (m_created)
        TabbedNotebook1Change();
}

bool TAnlageBear::IsPageShown(int Page) const
{
    // The range check also rejects -1, which currentIndex returns when there is no current tab.
    return Page >= 0 && Page < EditorPageCount && TabbedNotebook1->isTabVisible(Page);
}

int TAnlageBear::ActivePage() const { return TabbedNotebook1->currentIndex(); }

void TAnlageBear::ActivatePage(int Page)
{
    // Plain activation: the command states stay those of the previous page.
    if (!IsPageShown(Page))
        return;
    // The handler of currentChanged runs inside setCurrentIndex and does nothing while m_created
    // is false. The old value is restored rather than true, so a call during creation does not end
    // that phase early.
    const bool created = m_created;
    m_created = false;
    TabbedNotebook1->setCurrentIndex(Page);
    m_created = created;
}

void TAnlageBear::ShowEditorPage(int Page)
{
    // The automatic reaction is switched off and TabbedNotebook1Change called by hand, so the
    // commands are bound exactly once whether or not the tab really changes. For a hidden page the
    // tab stays, and the commands are bound for the page still showing.
    if (IsPageShown(Page)) {
        const bool created = m_created;
        m_created = false;
        TabbedNotebook1->setCurrentIndex(Page);
        m_created = created;
    }
    TabbedNotebook1Change();
    if (Page == pgAllgemein && IsPageShown(Page))
        eAZ->setFocus();
    ShowBedarfFlaechenPage(Page);
}

// ------------------------------------------------------------------------------------------
// Modified state, results, messages, caption

void TAnlageBear::SetModified(bool Value)
{
    // These states block both directions: a call with false is dropped just like one with true, so
    // the flag cannot be reset while one of them is on.
    if (m_state.Test(asShowingItem) || m_state.Test(asInfiltrationRun) || m_state.Test(asStoringPages) ||
        m_state.Test(asLoading))
        return;
    TRWForm::SetModified(Value);
    // An edit is taken to come from the page on display, and the results belonging to that page
    // are cleared because they no longer match the input.
    if (Value)
        ClearResultsOfPage(ActivePage(), *m_projekt, m_results);
}

void TAnlageBear::OnModify()
{
    if (m_state.Test(asLoading) || m_state.Test(asSwitchingType) || IsUpdating())
        return;
    SetModified(true);
}

bool TAnlageBear::AddFehler(const QString &Meldung, quint8 Level, bool DefaultResult, const QString &Hilfe,
                            const QString &Auswirkung)
{
    // While saving, the messages of storing the pages are collected for the save's own report
    // (shown once the save is done), so that a file with invalid values never goes unnoticed.
    return TRWForm::AddFehler(Meldung, Level, DefaultResult, Hilfe, Auswirkung);
}

QString TAnlageBear::TitleText() const
{
    return EditorTitle(eAZ->text(), eBauherr->toPlainText());
}

void TAnlageBear::UpdateCaption()
{
    // m_projekt can still be null before FormCreate has run; the caption is then built with an
    // empty file name.
    const QString caption = EditorCaption(m_projekt ? m_projekt->FileName : QString(), TitleText());
    PGlobalTitle->setText(caption);
    setWindowTitle(caption);
}

QString TAnlageBear::GetSchaubildKey()
{
    QString folder;
    if (TOB5RegistryInfo *s = ProgramSettings())
        folder = s->DBPfad;
    // Indexed by page number, so the order has to follow the page constants up to pgPumpe. Pages
    // beyond it are handled by the branches below.
    static const char *keys[] = {"Allgemeines", "Bedarfswerte", "Auffangflaechen", "Speichersimulation",
                                 "Pumpenauslegung"};
    const int page = ActivePage();
    QString key;
    if (page == pgDacher && m_kind == 5)
        key = QStringLiteral("UFNDIN1986");
    else if (page >= 0 && page <= pgPumpe)
        key = QString::fromLatin1(keys[page]);
    else if (page == pgM153)
        key = QStringLiteral("ATVDVWKM153");
    else if (page == pgOertlich || page == pgVersickerung)
        // The illustrations of the chosen system type; the number tells the two pages apart.
        key = m_vers->CBAnlage->currentText() + (page == pgOertlich ? QStringLiteral(";2") : QStringLiteral(";1"));
    // The result is the folder, a semicolon and the key. On the two infiltration pages the key has
    // a second part, for example "folder;type;2" for local conditions and "folder;type;1" for
    // infiltration.
    return folder + QLatin1Char(';') + key;
}

void TAnlageBear::keyPressEvent(QKeyEvent *Event)
{
    // Escape must not close the whole project window the way it closes a dialog.
    if (Event->key() == Qt::Key_Escape) {
        Event->ignore();
        return;
    }
    TRWForm::keyPressEvent(Event);
}

void TAnlageBear::resizeEvent(QResizeEvent *Event)
{
    TRWForm::resizeEvent(Event);
    // The title gives way in a low window. With a size hint of 20 the limit is 493: at a height of
    // 493 the title is hidden, from 494 on it is shown.
    PGlobalTitle->setVisible(PGlobalTitle->sizeHint().height() + 473 < height());
}

// ------------------------------------------------------------------------------------------
// Closing

bool TAnlageBear::CloseQuery()
{
    if (IsBusy()) {
        CheckBusy(true);
        // A run that lets window messages through is still on the stack: the window must stay
        // until it returns. Flags left over without a run are reset so the next attempt closes.
        if (m_runDepth == 0) {
            m_busyCount = 0;
            m_state.Clear();
        }
        return false;
    }
    if (Modified() || m_rainDataChanged) {
        const int answer = StdMeldung()->ShowBestaetigung(
            QString(), QStringLiteral("Veränderte Daten speichern?"), QString(), QString(),
            smfJaNeinAbbrechen);
        // Any answer other than yes or no, such as cancel, keeps the window open and leaves the
        // modified flags as they are.
        if (answer != mrYes && answer != mrNo)
            return false;
        // A failed or cancelled save keeps the window, so that nothing is lost unseen.
        if (answer == mrYes && Modified() && !SaveProjekt())
            return false;
    }
    if (!m_projekt->FileName.isEmpty() && !m_currentFile.isEmpty())
        if (TOB5RegistryInfo *s = ProgramSettings())
            s->AddRecentFile(RecentFileEntry(TitleText(), m_currentFile));
    FModified = false;
    m_rainDataChanged = false;
    // Remembers the approval so that FormCloseQuery, when it runs afterwards, does not ask the
    // user a second time.
    m_closeApproved = true;
    return true;
}

void TAnlageBear::FormCloseQuery(bool &CanClose)
{
    // An earlier approval skips the question. The base form is asked only after the editor has
    // agreed and receives CanClose by reference, so it can still refuse.
    CanClose = m_closeApproved || CloseQuery();
    if (CanClose)
        TRWForm::FormCloseQuery(CanClose);
}

// ------------------------------------------------------------------------------------------
// Commands

void TAnlageBear::BindCommand(int Command, TRwMenuEvent Handler)
{
    // Needs the form control, which FormCreate sets before it calls RegisterCommands.
    FFormControl->SetCommandHandler(Command, std::move(Handler));
}

void TAnlageBear::RegisterCommands()
{
    // The commands bound here do not depend on the page. Those that do, such as 105 and 107, are
    // bound again by TabbedNotebook1Change at each page change.
    RWFormControl *c = FFormControl;
    c->SetCommandEnabled(101, false);
    c->SetCommandEnabled(102, true);
    BindCommand(103, [this](QObject *, int) { SaveProjekt(); });
    BindCommand(104, [this](QObject *, int) { SaveProjektAs(); });
    c->SetCommandEnabled(103, Modified());
    c->SetCommandEnabled(104, Modified());
    BindCommand(110, [](QObject *, int) {});
    BindCommand(111, [](QObject *, int) {});
    for (int n : {130, 196}) {
        BindCommand(n, [this](QObject *Sender, int Value) { ExecuteMenuCommand(Sender, Value); });
        c->SetCommandEnabled(n, true);
    }
    BindCommand(195, [this](QObject *, int) { RunEditorCommands(QStringLiteral("73")); });
    c->SetCommandEnabled(195, true);
    BindCommand(218, [this](QObject *, int) { m_state.Clear(); });
    c->SetCommandEnabled(218, true);
}

void TAnlageBear::TabbedNotebook1Change()
{
    // During an infiltration run the commands must keep their bindings, so a page change leaves
    // them untouched.
    if (m_state.Test(asInfiltrationRun)) {
        CheckBusy(true);
        return;
    }
    RWFormControl *c = FFormControl;
    if (!c)
        return;
    // All page commands are first disabled and given a harmless handler. Otherwise a page that
    // does not use one of them would still run the handler of the page shown before.
    for (int n : {105, 107, 108, 109, 115}) {
        c->SetCommandEnabled(n, false);
        BindCommand(n, [](QObject *, int) { ShowNoFunctionNote(); });
    }
    switch (ActivePage()) {
    case pgAllgemein:
        BindCommand(107, [this](QObject *, int) {
            // Marks the statistics as outdated first, so that the command calculates them anew
            // instead of accepting values from an earlier run.
            m_projekt->RainTabControl()->StatisticsValid = false;
            if (!UpdateRainStatistics())
                ShowFehler(QStringLiteral("Niederschlagsberechnung"));
        });
        c->SetCommandEnabled(107, true);
        BindCommand(109, [this](QObject *, int) { ShowRainCourseChart(); });
        c->SetCommandEnabled(109, true);
        break;
    case pgSpeicher:
        BindSpeicherCommands();
        break;
    case pgVersickerung:
    case pgOertlich:
        BindCommand(107, [this](QObject *, int) { CalculateVersickerung(107); });
        c->SetCommandEnabled(107, true);
        VersUpdateCommands();
        break;
    case pgPumpe:
        PumpePage->Activated();
        break;
    case pgM153:
        BindCommand(107, [this](QObject *, int) { EvaluateM153(true, PGlobalTitle->text()); });
        c->SetCommandEnabled(107, true);
        M153Page->UpdateLabel63();
        break;
    default:
        // The other pages bring their own commands with them.
        BindBedarfFlaechenCommands(ActivePage());
        BindAnteileCommand(ActivePage());
        break;
    }
    BindPrintCommands(ActivePage());
    // Comes last so that the main window picks up the states after the page and the print commands
    // have been set.
    c->UpdateMainForm();
}

void TAnlageBear::RunEditorCommands(const QString &Script)
{
    m_lastScriptCodes.clear();
    for (int code : ParseEditorScript(Script)) {
        // Noted before it runs, so a code that throws is recorded too. The exception is handled
        // per code, and the remaining codes of the script still run.
        m_lastScriptCodes.append(code);
        try {
            RunScriptCode(code);
        } catch (const std::exception &e) {
            HandleException(e);
        }
    }
}

void TAnlageBear::RunScriptCode(int Code)
{
    switch (Code) {
    case 10: ShowEditorPage(pgAllgemein); break;
    case 11: OpenRainDataDialog(); break;
    case 12: ImportHeavyRainTable(); break;
    case 13: BtRRComfortSelectClick(); break;
    case 14: BtRRWahlClick(false); break;
    case 16: OpenRainEditor(0, false); break;
    case 17: OpenRainEditor(1, false); break;
    case 18: OpenRainEditor(2, false); break;
    case 19: OpenRainEditor(3, false); break;
    case 15: OpenRainEditor(2, true); break;
    case 20: ShowEditorPage(pgBedarf); break;
    case 30: ShowEditorPage(pgDacher); break;
    case 31: OpenCatchmentSelection(); break;
    case 40: ShowEditorPage(pgSpeicher); break;
    case 48: RunSpeichersimulation(107); break;
    case 50: ShowEditorPage(pgPumpe); break;
    case 58: CalculatePump(); break;
    case 60: ShowEditorPage(pgVersickerung); break;
    case 66: ShowEditorPage(pgOertlich); break;
    case 67: ShowEditorPage(pgM153); break;
    case 61: case 62: case 64: case 65:
        // Plain activation is enough here, as these codes open a dialog or a box rather than
        // present the page. If the page is hidden the tab stays: the dialogs open all the same,
        // while DropDown does nothing.
        ActivatePage(pgOertlich);
        if (Code == 61)
            OpenCatchmentSelection();
        else if (Code == 62)
            BtRRWahlClick(false);
        else if (Code == 64)
            DropDown(CBKies);
        else
            BtRRComfortSelectClick();
        break;
    case 63:
        ShowEditorPage(pgVersickerung);
        ActivatePage(pgVersickerung);
        DropDown(m_vers->CBAnlage);
        break;
    // The same call with the same number as command 107 on the infiltration pages, so script and
    // command take one path.
    case 68: CalculateVersickerung(107); break;
    // All three codes print whatever page is active; none of them switches to a page first.
    case 49: case 59: case 69: PrintActivePage(105); break;
    case 71: BtSetAsVorlageClick(); break;
    case 72: BtDelVorlageClick(); break;
    // The titles are picked by page number, so their order must follow the page constants.
    // QStringList::value returns an empty text for a number outside the list.
    case 73: ShowSchaubild(QStringLiteral("Ausgewählter Karteireiter: ") +
                           QStringList{QStringLiteral("Allgemeines und Niederschlagsdaten"),
                                       QStringLiteral("Bedarfswerte, Regenwasserverbrauch"),
                                       QStringLiteral("Auffangflächen, Regenwasserertrag"),
                                       QStringLiteral("Speichersimulation, Auslegung eines Regenwasserspeichers"),
                                       QStringLiteral("Pumpenauslegung"), m_vers->CBAnlage->currentText(), QString(),
                                       QString()}
                               .value(ActivePage()));
        break;
    case 74: case 75: case 76: case 77: case 78:
        RunM153ScriptCode(Code);
        break;
    case 79: {
        // The retention storage: the type box as if the user had picked it.
        ShowEditorPage(pgVersickerung);
        ActivatePage(pgVersickerung);
        QComboBox *box = m_vers->CBAnlage;
        box->setFocus();
        // findData returns -1 if the type is not in the box, and nothing changes then. If the type
        // is already selected, the switch is skipped as well, so reopening such a project does not
        // run the type change again.
        const int index = box->findData(int(viRS));
        if (index >= 0 && index != box->currentIndex()) {
            // Setting the index from code does not emit activated(), the signal for a choice made
            // by the user, so the type change is called explicitly after it.
            box->setCurrentIndex(index);
            Anlagentypwechsel();
        }
        break;
    }
    default:
        // The codes of the pages, runs and dialogs that are not part of this window yet.
        break;
    }
}
