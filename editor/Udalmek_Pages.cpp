// The system editor's general page, the binding of all pages to the project, the parameter
// tables and the documents tree.
#include "Udalmek.h"

#include "Udalmek_M153.h"
#include "Uparame.h"
#include "Utanlage.h"
#include "uCommClasses.h"
#include "uEventClasses.h"
#include "uMainRoutines.h"
#include "uOB5Cls.h"
#include "uParameterTables.h"
#include "uRainTabControl.h"
#include "uSysTools.h"
#include "uVCLTools.h"
#include "uVTWinDialogs.h"
#include "uVersickerungItem.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The name becomes the Qt object name, by which the field can be found. Lines sets only a lower
// bound for the height, so the layout may still stretch the field.
QPlainTextEdit *Memo(QWidget *Parent, const char *Name, int Lines)
{
    auto *m = new QPlainTextEdit(Parent);
    m->setObjectName(QString::fromLatin1(Name));
    // Tab moves on to the next field here; by default a QPlainTextEdit would take it as a
    // character of the text.
    m->setTabChangesFocus(true);
    const int line = m->fontMetrics().lineSpacing();
    // The 12 pixels come on top of the text lines for frame and margins: with a line spacing of 16
    // pixels, 4 lines give 4 * 16 + 12 = 76.
    m->setMinimumHeight(line * Lines + 12);
    return m;
}

// Without a hint the tool tip falls back to the caption with its mnemonic mark removed, so
// "Ö&ffnen..." would show "Öffnen...". The copy of Caption is needed there because remove()
// changes the string it works on.
QToolButton *ToolButton(QWidget *Parent, const char *Name, const QString &Caption, const QString &Hint = QString())
{
    auto *b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(Caption);
    b->setToolTip(Hint.isEmpty() ? QString(Caption).remove(QLatin1Char('&')) : Hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QLabel *Caption(QWidget *Parent, const QString &Text, QWidget *Buddy = nullptr)
{
    auto *l = new QLabel(Text, Parent);
    if (Buddy)
        l->setBuddy(Buddy);
    return l;
}

// The path a document node keeps.
constexpr int PathRole = Qt::UserRole + 1;
} // namespace

// A replaceable function rather than a direct call: SPBExecDokClick opens a document only through
// it, after its refusal check and the user's confirmation. Whatever is assigned here must return
// false on failure, as that triggers the error message.
std::function<bool(const QUrl &)> TAnlageBear::OpenDocumentUrl = [](const QUrl &Url) {
    return QDesktopServices::openUrl(Url);
};

// Creates the widgets and connects them, but fills in no project data; that is the job of
// LoadAllgemeinPage. The page is returned without a parent, so the caller has to put it into a
// widget that takes ownership. The fields are kept in members because the load and store methods
// access them directly.
QWidget *TAnlageBear::BuildAllgemeinPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // Left: the building project and the planning.
    auto *left = new QGroupBox(QStringLiteral("Bauvorhaben"), page);
    auto *lg = new QGridLayout(left);
    eAZ = new QLineEdit(left);
    eAZ->setObjectName(QStringLiteral("eAZ"));
    PLDatum = new TComboEdit(left);
    PLDatum->setObjectName(QStringLiteral("PLDatum"));
    PLDatum->SetfmtStyle(efsDate);
    PLDatum->SetEditStyle(esButton);
    // The button does not open a calendar: it enters today's date and reports the change through
    // OnModify.
    PLDatum->OnButtonUp = [this](TComboEdit *, TComboEditStyle) {
        PLDatum->SetDateValue(TodayAsDayNumber());
        OnModify();
    };
    PLTechniker = new QComboBox(left);
    PLTechniker->setObjectName(QStringLiteral("PLTechniker"));
    PLTechniker->setEditable(true);
    eBauherr = Memo(left, "eBauherr", 4);
    eStandort = Memo(left, "eStandort", 3);
    ADEmail = new QLineEdit(left);
    ADEmail->setObjectName(QStringLiteral("ADEmail"));
    BtCallEmail = ToolButton(left, "BtCallEmail", QStringLiteral("..."), QStringLiteral("E-Mail schreiben"));
    // Running row of the grid. Only the last widget of a row uses r++, so a label and its field
    // share the same number; a widget inserted in between must use plain r.
    int r = 0;
    lg->addWidget(Caption(left, QStringLiteral("Aktenzeichen:"), eAZ), r, 0);
    lg->addWidget(eAZ, r++, 1, 1, 2);
    lg->addWidget(Caption(left, QStringLiteral("Datum:"), PLDatum), r, 0);
    lg->addWidget(PLDatum, r++, 1, 1, 2);
    lg->addWidget(Caption(left, QStringLiteral("Techniker:"), PLTechniker), r, 0);
    lg->addWidget(PLTechniker, r++, 1, 1, 2);
    lg->addWidget(Caption(left, QStringLiteral("Bauherr / Kunde:"), eBauherr), r++, 0, 1, 3);
    lg->addWidget(eBauherr, r++, 0, 1, 3);
    lg->addWidget(Caption(left, QStringLiteral("Standort:"), eStandort), r++, 0, 1, 3);
    lg->addWidget(eStandort, r++, 0, 1, 3);
    lg->addWidget(Caption(left, QStringLiteral("Email-Adresse:"), ADEmail), r, 0);
    lg->addWidget(ADEmail, r, 1);
    lg->addWidget(BtCallEmail, r++, 2);
    lg->setColumnStretch(1, 1);
    grid->addWidget(left, 0, 0);

    // Right: remarks.
    auto *right = new QGroupBox(QStringLiteral("Bemerkungen"), page);
    auto *rg = new QVBoxLayout(right);
    ADInfo = Memo(right, "ADInfo", 4);
    ADIntern = Memo(right, "ADIntern", 3);
    rg->addWidget(Caption(right, QStringLiteral("Bemerkungen / Ausführungsbestimmungen:"), ADInfo));
    rg->addWidget(ADInfo, 1);
    rg->addWidget(Caption(right, QStringLiteral("Interner Bemerkungstext:"), ADIntern));
    rg->addWidget(ADIntern, 1);
    grid->addWidget(right, 0, 1);

    grid->addWidget(BuildRainGroup(page), 1, 0);

    GBDokumente = new QGroupBox(QStringLiteral("Externe Dokumente und Verknüpfungen:"), page);
    GBDokumente->setObjectName(QStringLiteral("GBDokumente"));
    auto *dg = new QVBoxLayout(GBDokumente);
    auto *db = new QHBoxLayout;
    SPBAddDok = ToolButton(GBDokumente, "SPBAddDok", QStringLiteral("Hinzufügen..."), QStringLiteral("Dokument hinzufügen"));
    SPBNewDokFolder = ToolButton(GBDokumente, "SPBNewDokFolder", QStringLiteral("Ordner"), QStringLiteral("Neuen Ordner anlegen"));
    SPBEditDok = ToolButton(GBDokumente, "SPBEditDok", QStringLiteral("Bearbeiten"), QStringLiteral("Eintrag bearbeiten"));
    SPBDelDok = ToolButton(GBDokumente, "SPBDelDok", QStringLiteral("Löschen"), QStringLiteral("Eintrag löschen"));
    SPBExecDok = ToolButton(GBDokumente, "SPBExecDok", QStringLiteral("Öffnen"), QStringLiteral("Dokument öffnen"));
    SPBAnzeigeDok = ToolButton(GBDokumente, "SPBAnzeigeDok", QStringLiteral("Darstellung"), QStringLiteral("Darstellung ändern"));
    for (QToolButton *b : {SPBAddDok, SPBNewDokFolder, SPBEditDok, SPBDelDok, SPBExecDok, SPBAnzeigeDok})
        db->addWidget(b);
    db->addStretch();
    TVDokumente = new QTreeWidget(GBDokumente);
    TVDokumente->setObjectName(QStringLiteral("TVDokumente"));
    TVDokumente->setHeaderHidden(true);
    TVDokumente->setColumnCount(1);
    dg->addLayout(db);
    dg->addWidget(TVDokumente, 1);
    grid->addWidget(GBDokumente, 1, 1);
    grid->setRowStretch(1, 1);

    auto *vorlage = new QHBoxLayout;
    BtSetAsVorlage = ToolButton(page, "BtSetAsVorlage", QStringLiteral("Als Vorlage verwenden"),
                            QStringLiteral("Dieses Projekt als Vorlage für neue Projekte verwenden"));
    BtDelVorlage = ToolButton(page, "BtDelVorlage", QStringLiteral("Vorlage zurücksetzen"),
                          QStringLiteral("Neue Projekte wieder ohne Vorlage beginnen"));
    vorlage->addStretch();
    vorlage->addWidget(BtSetAsVorlage);
    vorlage->addWidget(BtDelVorlage);
    grid->addLayout(vorlage, 2, 0, 1, 2);

    // An address that is empty or only blanks does nothing; otherwise the trimmed address goes out
    // with subject and text empty.
    connect(BtCallEmail, &QToolButton::clicked, this, [this] {
        if (!ADEmail->text().trimmed().isEmpty())
            TMailto::send(ADEmail->text().trimmed(), QString(), QString(), nullptr, 0);
    });
    connect(SPBAddDok, &QToolButton::clicked, this, [this] { SPBAddDokClick(); });
    connect(SPBNewDokFolder, &QToolButton::clicked, this, [this] { SPBNewDokFolderClick(); });
    connect(SPBEditDok, &QToolButton::clicked, this, [this] { SPBEditDokClick(); });
    connect(SPBDelDok, &QToolButton::clicked, this, [this] { SPBDelDokClick(); });
    connect(SPBExecDok, &QToolButton::clicked, this, [this] { SPBExecDokClick(); });
    connect(SPBAnzeigeDok, &QToolButton::clicked, this, [this] { SPBAnzeigeDokClick(); });
    connect(TVDokumente, &QTreeWidget::itemDoubleClicked, this, [this] { SPBExecDokClick(); });
    // Only documents, the items with a parent, can be opened, so button and menu entry are
    // switched together. Item is null when nothing is current any more, which disables both.
    connect(TVDokumente, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *Item) {
        if (!m_state.Test(asLoading)) {
            SPBExecDok->setEnabled(Item && Item->parent());
            PMDokDokumentffnen1->setEnabled(Item && Item->parent());
        }
    });
    // Qt raises this for changes to icon, flags or stored path as well as for a typed name, so
    // code that sets up items has to block the tree's signals. Documents are left out here; the
    // methods that add or change them call OnModify themselves.
    connect(TVDokumente, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *Item) {
        if (m_state.Test(asLoading) || Item->parent())
            return;
        if (Item->text(0).trimmed().isEmpty()) {
            // Setting the default name would raise itemChanged again and re-enter this handler.
            const QSignalBlocker block(TVDokumente);
            Item->setText(0, QStringLiteral("Neuer Dokumentenordner"));
        }
        OnModify();
    });
    connect(BtSetAsVorlage, &QToolButton::clicked, this, [this] { BtSetAsVorlageClick(); });
    // The documents' pop-up menu offers the buttons' commands.
    TVDokumente->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The action clicks the button instead of calling the command, so both share one path, and a
    // disabled button also ignores its menu entry. The tree owns the action, and being added to
    // the tree puts it into the pop-up menu.
    const auto menuEntry = [this](const char *Name, const QString &Caption, QToolButton *Button) {
        auto *a = new QAction(Caption, TVDokumente);
        a->setObjectName(QString::fromLatin1(Name));
        TVDokumente->addAction(a);
        connect(a, &QAction::triggered, Button, &QToolButton::click);
        return a;
    };
    menuEntry("PMDokNeuDokument1", QStringLiteral("&Dokument hinzufügen"), SPBAddDok);
    menuEntry("PMDokNeuOrdner1", QStringLiteral("Neuen &Ordner anlegen"), SPBNewDokFolder);
    menuEntry("PMDokBearbeiten1", QStringLiteral("Eintrag &Bearbeiten"), SPBEditDok);
    menuEntry("PMDokLschen1", QStringLiteral("Eintrag &Löschen"), SPBDelDok);
    // The one entry that is kept, because it is enabled and disabled along with SPBExecDok.
    PMDokDokumentffnen1 = menuEntry("PMDokDokumentffnen1", QStringLiteral("Dokument ö&ffnen"), SPBExecDok);
    connect(BtDelVorlage, &QToolButton::clicked, this, [this] { BtDelVorlageClick(); });
    return page;
}

// Called by BuildAllgemeinPage, which places the returned group in its grid. The labels start
// empty or with a placeholder such as "0 mm" and are filled elsewhere.
QWidget *TAnlageBear::BuildRainGroup(QWidget *Parent)
{
    GBNData = new QGroupBox(QStringLiteral("Niederschlagsdaten"), Parent);
    GBNData->setObjectName(QStringLiteral("GBNData"));
    auto *g = new QGridLayout(GBNData);
    Raintabtitle = new QLabel(GBNData);
    Raintabtitle->setObjectName(QStringLiteral("Raintabtitle"));
    Raintabtitle->setWordWrap(true);
    // More than a display: StoreAllgemeinPage writes this label's text back into the project as
    // the rain data's Ort, so any decoration added to the text would be stored too.
    ENPOrtsname = new QLabel(GBNData);
    ENPOrtsname->setObjectName(QStringLiteral("ENPOrtsname"));
    ENPOrt = new QLineEdit(GBNData);
    ENPOrt->setObjectName(QStringLiteral("ENPOrt"));
    ENPOrt->setReadOnly(true);
    ENPOrt->setEnabled(false);
    LNTage = new QLabel(GBNData);
    LNTage->setObjectName(QStringLiteral("LNTage"));
    NSum = new QLabel(QStringLiteral("0 mm"), GBNData);
    NSum->setObjectName(QStringLiteral("NSum"));
    SpeedButton1 = ToolButton(GBNData, "SpeedButton1", QStringLiteral("Ö&ffnen..."), QStringLiteral("Niederschlagsdaten öffnen"));
    SpBEditTN = ToolButton(GBNData, "SpBEditTN", QStringLiteral("Bea&rbeiten..."), QStringLiteral("Niederschlagsdaten bearbeiten"));
    BtRRComfortSelect = ToolButton(GBNData, "BtRRComfortSelect", QStringLiteral("Assis&tent..."),
                               QStringLiteral("Assistent für Niederschlagsdaten"));
    int r = 0;
    g->addWidget(Caption(GBNData, QStringLiteral("Bezeichnung:")), r, 0);
    g->addWidget(Raintabtitle, r++, 1, 1, 3);
    g->addWidget(Caption(GBNData, QStringLiteral("Ort:")), r, 0);
    g->addWidget(ENPOrtsname, r++, 1, 1, 3);
    g->addWidget(Caption(GBNData, QStringLiteral("r15(1) [l/(s*ha)]:")), r, 0);
    g->addWidget(ENPOrt, r++, 1);
    g->addWidget(Caption(GBNData, QStringLiteral("Jahresmittel:")), r, 0);
    g->addWidget(NSum, r, 1);
    g->addWidget(Caption(GBNData, QStringLiteral("Tage:")), r, 2);
    g->addWidget(LNTage, r++, 3);

    NBND = new QStackedWidget(GBNData);
    NBND->setObjectName(QStringLiteral("NBND"));
    auto *tn = new QWidget;
    tn->setObjectName(QStringLiteral("TN"));
    auto *rs = new QWidget;
    rs->setObjectName(QStringLiteral("RS"));
    auto *leer = new QWidget;
    leer->setObjectName(QStringLiteral("LEER"));
    auto *rsl = new QGridLayout(rs);
    rsl->setContentsMargins(0, 0, 0, 0);
    Label25 = new QLabel(QStringLiteral("Starkregentabellen:"), rs);
    Label4 = new QLabel(QStringLiteral("Regenreihen:"), rs);
    SNTS = new QListWidget(rs);
    SNTS->setObjectName(QStringLiteral("SNTS"));
    RRTABS = new QListWidget(rs);
    RRTABS->setObjectName(QStringLiteral("RRTABS"));
    for (QListWidget *l : {SNTS, RRTABS})
        l->setMaximumHeight(80);
    SpBAddSNT = ToolButton(rs, "SpBAddSNT", QStringLiteral("Importieren..."), QStringLiteral("Starkregentabelle importieren"));
    SpBEditSNT = ToolButton(rs, "SpBEditSNT", QStringLiteral("Bearbeiten..."), QStringLiteral("Starkregentabellen bearbeiten"));
    SpBAddRR = ToolButton(rs, "SpBAddRR", QStringLiteral("Neu..."), QStringLiteral("Regenreihe anlegen"));
    SpBEditRR = ToolButton(rs, "SpBEditRR", QStringLiteral("Bearbeiten..."), QStringLiteral("Regenreihe bearbeiten"));
    rsl->addWidget(Label25, 0, 0, 1, 2);
    rsl->addWidget(Label4, 0, 2, 1, 2);
    rsl->addWidget(SNTS, 1, 0, 1, 2);
    rsl->addWidget(RRTABS, 1, 2, 1, 2);
    rsl->addWidget(SpBAddSNT, 2, 0);
    rsl->addWidget(SpBEditSNT, 2, 1);
    rsl->addWidget(SpBAddRR, 2, 2);
    rsl->addWidget(SpBEditRR, 2, 3);
    // The order fixes the indexes in the stack: TN is 0, RS is 1 and LEER is 2. Only RS has
    // content of its own here.
    NBND->addWidget(tn);
    NBND->addWidget(rs);
    NBND->addWidget(leer);
    g->addWidget(NBND, r++, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpBEditTN);
    buttons->addWidget(BtRRComfortSelect);
    buttons->addStretch();
    g->addLayout(buttons, r++, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // After the rows above r is 6, one past the button row at 5. Stretching this empty row pushes
    // the content to the top.
    g->setRowStretch(r, 1);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { OpenRainDataDialog(); });
    // The first argument tells the editor which kind of data to show: 0 from this button, 1 from
    // the heavy-rain table controls, 2 from the rain series controls.
    connect(SpBEditTN, &QToolButton::clicked, this, [this] { OpenRainEditor(0, false); });
    connect(BtRRComfortSelect, &QToolButton::clicked, this, [this] { BtRRComfortSelectClick(); });
    connect(SpBEditSNT, &QToolButton::clicked, this, [this] { OpenRainEditor(1, false); });
    connect(SNTS, &QListWidget::itemDoubleClicked, this, [this] { OpenRainEditor(1, false); });
    connect(SpBAddRR, &QToolButton::clicked, this, [this] { OpenRainEditor(2, false); });
    // Shared by the button and the double click. It hands over the name of the selected series, or
    // an empty string when none is selected; the button for a new series passes no name.
    auto editSeries = [this] {
        QListWidgetItem *item = RRTABS->currentItem();
        OpenRainEditor(2, false, item ? item->text() : QString());
    };
    connect(SpBEditRR, &QToolButton::clicked, this, editSeries);
    connect(RRTABS, &QListWidget::itemDoubleClicked, this, editSeries);
    connect(SpBAddSNT, &QToolButton::clicked, this, [this] { ImportHeavyRainTable(); });
    return GBNData;
}

// ------------------------------------------------------------------------------------------
// Binding

bool TAnlageBear::StoreAllPages()
{
    StoreAllgemeinPage();
    {
        // The storing state covers just the two calls for the M153 page and ends with this block.
        // StoreAllgemeinPage, called before it, sets the same state for itself.
        TStateGuard storing(m_state, asStoringPages);
        M153Page->StorePoints();
        M153Page->StoreM153Page();
    }
    // A page that is not shown is not written back, so the design keeps its stored values for it.
    if (IsPageShown(pgSpeicher))
        StoreSpeicherPage(false);
    // A hidden page counts as success, so only a visible page can make the whole store fail.
    const bool versickerung = !IsPageShown(pgVersickerung) || StoreVersickerungPage(GetAnlagentyp(), false);
    // Evaluated into its own variable before the && below, so the pump page is stored even when
    // the infiltration page has already failed.
    const bool pumpe = !IsPageShown(pgPumpe) || StorePumpPage();
    return versickerung && pumpe;
}

// Counterpart of StoreAllPages, but it loads every page listed here whether it is shown or not.
// Old results are cleared first, so none from the previous state stand beside the newly loaded
// inputs.
void TAnlageBear::LoadAllPages()
{
    ClearAllResults(*m_projekt, m_results);
    LoadAllgemeinPage();
    LoadBedarfFlaechenPages();
    LoadSpeicherPage();
    LoadPumpPage();
    LoadVersickerungPage();
    M153Page->ShowM153Page();
    FillVariantTree();
}

// Writes the general page into the project's client, planning, rain and document data, under the
// storing state. It has no return value: nothing entered here can stop the store, and an
// unreadable date is replaced instead.
void TAnlageBear::StoreAllgemeinPage()
{
    TStateGuard storing(m_state, asStoringPages);
    TKlient *k = m_projekt->Klient();
    k->Email = ADEmail->text();
    k->Bemerkung = ADInfo->toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty text yields a list with one empty line. Clearing it makes an empty field
    // an empty list, while "a", line break, "b" gives two entries. The internal remarks below are
    // treated the same way.
    if (ADInfo->toPlainText().isEmpty())
        k->Bemerkung.clear();
    k->Intern = ADIntern->toPlainText().split(QLatin1Char('\n'));
    if (ADIntern->toPlainText().isEmpty())
        k->Intern.clear();
    k->Bauherr = eBauherr->toPlainText();
    k->Standort = eStandort->toPlainText();
    StoreDocumentTree();
    m_projekt->RainTabControl()->Ort = ENPOrtsname->text();
    TPlanung *p = m_projekt->Planung();
    // The planner's name comes from the program settings, not from a field on this page, and
    // replaces the one in the project. Without settings or planner the project keeps its name.
    if (TOB5RegistryInfo *s = ProgramSettings())
        if (s->Planer())
            p->SetName(s->Planer()->GetName());
    // A date that cannot be read as a German date is stored as today's, so the project gets a
    // valid day number in any case.
    p->Datum = DateToDayNumber(TComboEdit::ReadGermanDate(PLDatum->text()).value_or(QDate::currentDate()));
    p->Techniker = PLTechniker->currentText();
    m_projekt->Aktenzeichen = eAZ->text();
    m_projekt->LastOpenedItem = m_kind;
}

// Fills the page from the project. It also writes to the project: the planner's name is taken from
// the settings on loading, just as on storing.
void TAnlageBear::LoadAllgemeinPage()
{
    const TKlient *k = m_projekt->Klient();
    eBauherr->setPlainText(k->Bauherr);
    eStandort->setPlainText(k->Standort);
    ADEmail->setText(k->Email);
    ADInfo->clear();
    ADInfo->setPlainText(k->Bemerkung.join(QLatin1Char('\n')));
    ADIntern->clear();
    ADIntern->setPlainText(k->Intern.join(QLatin1Char('\n')));
    LoadDocumentTree();
    UpdateCaption();
    TPlanung *p = m_projekt->Planung();
    if (TOB5RegistryInfo *s = ProgramSettings())
        if (s->Planer())
            p->SetName(s->Planer()->GetName());
    eAZ->setText(m_projekt->Aktenzeichen);
    PLTechniker->setCurrentText(p->Techniker);
    UpdateCaption();
    // A day number of 0 or less means no date is stored. That case, and a number that yields no
    // valid date, shows today's date.
    const QDate stored = p->Datum > 0 ? DayNumberToDate(p->Datum) : QDate();
    PLDatum->SetDateValue(DateToDayNumber(stored.isValid() ? stored : QDate::currentDate()));
}

// ------------------------------------------------------------------------------------------
// Parameter tables

void TAnlageBear::LoadParameterTables(bool AfterDefaultsChange)
{
    // One row ties a file to the list it fills and to the message used when loading fails. A new
    // keyed table needs only a new row.
    struct TKeyed
    {
        const char *File;
        TSLComponent *List;
        const char *Kind;
    };
    const TKeyed keyed[] = {{"M153WAHL.DAT", &SLM153Behandlung, "Regenspende-Parameter %s"},
                            {"OB5RTN.DAT", &SLRTN, "Regenspende-Parameter %s"},
                            {"OB5BED.DAT", &SLBedarf, "Bedarfsparameter %s"},
                            {"OB5RET.DAT", &SLRetention, "Retentionsparameter %s"},
                            {"OB5FIL.DAT", &SLFilter, "Filterparameter %s"},
                            {"OB5QH.DAT", &SLQRHFL, "Pumpenparameter %s"}};
    for (const TKeyed &t : keyed) {
        // When no system path is found, the bare file name is tried, which also gives the error
        // message a name to show.
        const QString file = TryGetSystemFilePath(QString::fromLatin1(t.File)).value_or(QString::fromLatin1(t.File));
        // A failed table is reported and the loop goes on, so one bad file does not keep the
        // others from loading. For OB5BED.DAT the text becomes "Bedarfsparameter nicht geladen".
        if (!LoadSLComponentFile(*t.List, file, false))
            AddFehler(QStringLiteral("Fehler beim Lesen der Datei %1").arg(file), 3, true, QString(),
                      QString::fromLatin1(t.Kind).replace(QStringLiteral("%s"), QStringLiteral("nicht geladen")));
    }
    TOB5RegistryInfo *s = ProgramSettings();
    if (!s || s->Regenspenden.trimmed().isEmpty())
        AddFehler(QStringLiteral("Die Einstellung des Umgebungsparameters \"Pfad zu Projektdaten\" ist fehlerhaft."),
                  2, true, QStringLiteral("Einstellung des Umgebungsparameters bitte prüfen und korrigieren."));

    // Soil kinds: every line (no header) is "name=kf".
    CBKies->clear();
    // Values is separate from the box's own items, so clearing the box does not empty it. Both
    // must be cleared and filled together, from the same table.
    CBKies->Values.clear();
    const QString kfFile = TryGetSystemFilePath(QStringLiteral("kfbeiwerte.dat")).value_or(QStringLiteral("kfbeiwerte.dat"));
    const TValueTable kf = ReadValueTable(kfFile, false, false);
    if (kf.Status == TValueTable::Read) {
        CBKies->addItems(kf.Items);
        CBKies->Values = kf.Values;
    } else {
        AddFehler(QStringLiteral("Fehler beim Lesen der Datei %1").arg(kfFile), 3, true, QString(),
                  (kf.Status == TValueTable::Unreadable ? QStringLiteral("Die Datei kann nicht gelesen werden. ")
                                                        : QString()) +
                      QStringLiteral("Parameter nicht geladen"));
    }
    // These three boxes offer the same soil kinds as CBKies, taken from the table already read, so
    // the file is not read again.
    for (TExtComboBox *b : {CBKiesFilterschicht, CBKiesRigole, CBkfSeitenflaechen}) {
        b->clear();
        b->addItems(kf.Items);
        b->Values = CBKies->Values;
    }
    LoadValueCombo(CBGewaesserPunkte, QStringLiteral("gwtabelle.dat"), true, true);
    LoadValueCombo(CBLuftPunkte, QStringLiteral("afltabelle.dat"), true, true);
    LoadValueCombo(CBDachFBewertung, QStringLiteral("afftabelle.dat"), true, true);
    // Unlike the three point tables above, this one gets no empty entry, and a missing file is
    // neither created nor reported; the box just stays empty.
    LoadValueCombo(CBRauheitMS, QStringLiteral("strickler.dat"), false, false);
    // CBRauheitBS repeats the entries and values of CBRauheitMS, so this has to follow the loading
    // of that box.
    CBRauheitBS->clear();
    for (int i = 0; i < CBRauheitMS->count(); ++i)
        CBRauheitBS->addItem(CBRauheitMS->itemText(i));
    CBRauheitBS->Values = CBRauheitMS->Values;
    // The tool tip is the source of the label's text here: each load of the tables resets the
    // label to it, so a changed wording belongs in the tool tip.
    Label49->setText(Label49->toolTip());
    Label77->setText(Label77->toolTip());

    double zf = s ? s->Zuschlagsfaktor : 0;
    double af = s ? s->Abminderungsfaktor : 0;
    // After a change of the defaults the user is told that the project takes them over only on a
    // new selection. The active variant's own factors are not consulted in this branch, so the two
    // fields show the defaults.
    if (AfterDefaultsChange) {
        StdMeldung()->ShowHinweis(QStringLiteral("Änderungen der Voreinstellungen"),
                                  QStringLiteral("Die Änderungen der Voreinstellungen wirken sich erst mit "
                                                 "einer erneuten Auswahl der Parameter auf das Projekt aus."),
                                  QString(), QString(), smfOk);
    } else if (m_projekt && m_projekt->AktiveVariante()) {
        // A factor of 0 in the variant means it has none of its own. With a default of 1.15, an
        // own value of 1.2 shows 1.2 and an own value of 0 shows 1.15.
        const double own = m_projekt->AktiveVariante()->GetZuschlagsfaktor();
        const double ownA = m_projekt->AktiveVariante()->GetAbminderungsfaktor();
        zf = own == 0 ? zf : own;
        af = ownA == 0 ? af : ownA;
    }
    eVsZF->setText(FloatToStrFixed(zf, 2));
    eVsAF->setText(FloatToStrFixed(af, 2));
}

// Empties the box first, so after any failure it holds no entries left from an earlier load.
// AddEmpty is passed on to the table reader, and CreateWhenMissing decides what a missing file
// leads to.
void TAnlageBear::LoadValueCombo(TExtComboBox *Box, const QString &FileName, bool AddEmpty,
                                 bool CreateWhenMissing)
{
    Box->clear();
    Box->Values.clear();
    const QString file = TryGetSystemFilePath(FileName).value_or(FileName);
    const TValueTable table = ReadValueTable(file, true, AddEmpty);
    switch (table.Status) {
    case TValueTable::Read:
        Box->addItems(table.Items);
        Box->Values = table.Values;
        break;
    case TValueTable::Unreadable:
        AddFehler(QStringLiteral("Fehler beim Lesen der Datei %1").arg(file), 3, true, QString(),
                  QStringLiteral("Die Datei kann nicht gelesen werden. Parameter nicht geladen"));
        break;
    case TValueTable::Missing:
        if (CreateWhenMissing) {
            // The new file is not read in this pass: the box stays empty, the failure is reported,
            // and the entries come with the next load.
            CreateValueTable(file);
            AddFehler(QStringLiteral("Fehler beim Lesen der Datei %1").arg(file), 3, true, QString(),
                      QStringLiteral("Parameter nicht geladen"));
        }
        break;
    }
}

// Rebuilds the boxes from the lists that LoadParameterTables fills, so it must run after that
// method. With KeepSelection the earlier entry is looked up again by its text, since its position
// may have changed; if it is gone, findText gives -1 and nothing is selected.
void TAnlageBear::FillParameterCombos(bool KeepSelection)
{
    auto fill = [KeepSelection](QComboBox *Box, const TSLComponent &List) {
        // Has to be read before clear(), which also discards the current text.
        const QString selected = KeepSelection ? Box->currentText() : QString();
        Box->clear();
        // Entries with a blank key are skipped, so a position in the box need not match one in the
        // list: with the keys "A", "" and "B", B is at 1 in the box but at 2 in the list. Look
        // entries up by key, not by index.
        for (int i = 0; i < List.Count(); ++i) {
            const QString key = List.GetKey(i);
            if (!key.trimmed().isEmpty())
                Box->addItem(key);
        }
        if (KeepSelection && !selected.isEmpty())
            Box->setCurrentIndex(Box->findText(selected));
    };
    fill(VTT1, SLBedarf);
    fill(AF1R, SLRetention);
    fill(AF1FT, SLFilter);
    m_fittingTypes.clear();
    for (int i = 0; i < SLQRHFL.Count(); ++i)
        if (!SLQRHFL.GetKey(i).trimmed().isEmpty())
            m_fittingTypes.append(SLQRHFL.GetKey(i));
}

void TAnlageBear::OpenDefaultsDialog(int Page)
{
    // The order matters in this callback: the tables are reloaded, then the boxes are refilled
    // from them with their selection kept, and ShowFehler comes last so that errors added during
    // the reload are already there.
    ExecProgParameter(this, Page, [this](TRWForm *, void *, void *, qint32, bool &) {
        LoadParameterTables(true);
        FillParameterCombos(true);
        ShowFehler(QString());
    });
}

// ------------------------------------------------------------------------------------------
// Documents

void TAnlageBear::SetupDocumentItem(QTreeWidgetItem *Item)
{
    // Created on the first call, when the application object already exists, and then shared by
    // all items.
    static QFileIconProvider icons;
    // The level in the tree is the only mark of the kind: an item with a parent is a document, a
    // top-level item is a folder. An item must therefore be in its place, and a document must have
    // its path set, before this method is called.
    if (Item->parent()) {
        const QString path = Item->data(0, PathRole).toString();
        const QFileInfo info(path);
        // A file that does not exist gets the general file icon and stays in the list.
        Item->setIcon(0, info.exists() ? icons.icon(info) : icons.icon(QFileIconProvider::File));
        // Mode 0 shows the stored path as it is, the other mode only the file name:
        // "C:/plan/a.pdf" or "a.pdf". The text is just a view of the path.
        Item->setText(0, m_docMode == 0 ? path : info.fileName());
        // The text is derived from the path, so typing over it would not change the document.
        // SPBEditDokClick picks another file instead.
        Item->setFlags(Item->flags() & ~Qt::ItemIsEditable);
    } else {
        if (Item->icon(0).isNull())
            Item->setIcon(0, icons.icon(QFileIconProvider::Folder));
        Item->setFlags(Item->flags() | Qt::ItemIsEditable);
    }
}

void TAnlageBear::LoadDocumentTree()
{
    // Without the block, setting up the folders would reach the itemChanged handler, and loading
    // alone could mark the project as modified.
    const QSignalBlocker block(TVDokumente);
    TVDokumente->clear();
    QList<TDocumentFolder> folders = ParseDocumentTree(m_projekt->SLC()->Items);
    // A project without stored folders starts with the default ones. They become part of the
    // project with the next StoreDocumentTree.
    if (folders.isEmpty())
        folders = DefaultDocumentFolders();
    for (const TDocumentFolder &f : folders) {
        auto *folder = new QTreeWidgetItem(TVDokumente, QStringList{f.Caption});
        SetupDocumentItem(folder);
        for (const QString &file : f.Files) {
            auto *doc = new QTreeWidgetItem(folder);
            // The path has to be set before SetupDocumentItem, which builds icon and text from it.
            doc->setData(0, PathRole, file);
            SetupDocumentItem(doc);
        }
    }
    TVDokumente->expandAll();
    // With the signals blocked, the handler for the current item does not run, so button and menu
    // entry are disabled by hand.
    SPBExecDok->setEnabled(false);
    PMDokDokumentffnen1->setEnabled(false);
}

// Rebuilds the project's document lines from the tree. Paths are taken from PathRole and not from
// the item's text, which may be the bare file name. Folders without documents are kept.
void TAnlageBear::StoreDocumentTree()
{
    QList<TDocumentFolder> folders;
    for (int i = 0; i < TVDokumente->topLevelItemCount(); ++i) {
        QTreeWidgetItem *f = TVDokumente->topLevelItem(i);
        TDocumentFolder folder{f->text(0), {}};
        for (int j = 0; j < f->childCount(); ++j)
            folder.Files.append(f->child(j)->data(0, PathRole).toString());
        folders.append(folder);
    }
    m_projekt->SLC()->Items = DocumentTreeLines(folders);
}

// Used by the file dialog, which passes no target, and by dropped files. Without a target the
// current item is used; if there is none either, or no files, nothing happens and the project is
// not marked as modified.
void TAnlageBear::AddDocuments(const QStringList &Files, QTreeWidgetItem *Target)
{
    if (!Target)
        Target = TVDokumente->currentItem();
    if (!Target || Files.isEmpty())
        return;
    // A document as target stands for its folder: the loop climbs to the top level, which keeps
    // the tree at two levels.
    while (Target->parent())
        Target = Target->parent();
    for (const QString &file : Files) {
        auto *doc = new QTreeWidgetItem(Target);
        doc->setData(0, PathRole, QFileInfo(file).absoluteFilePath());
        SetupDocumentItem(doc);
    }
    // Needed here because the itemChanged handler ignores documents.
    OnModify();
    Target->setExpanded(true);
}

void TAnlageBear::FilesDropped(const QStringList &Files, const QPoint &Point)
{
    // The point arrives in the editor's coordinates, while itemAt expects those of the tree's
    // viewport. A drop beside every item gives a null target, and AddDocuments then falls back to
    // the current item.
    const QPoint inTree = TVDokumente->viewport()->mapFrom(this, Point);
    AddDocuments(Files, TVDokumente->itemAt(inTree));
}

void TAnlageBear::SPBAddDokClick()
{
    TVTOpenDialog dialog;
    dialog.Title = QStringLiteral("Dateien auswählen");
    dialog.Filter = QStringLiteral("Alle Dateien|*.*");
    dialog.Options = ofAllowMultiSelect | ofFileMustExist | ofHideReadOnly | ofEnableSizing;
    // If the dialog fills only FileName and leaves the list empty, that one name is used.
    // Cancelling adds nothing.
    if (dialog.Execute())
        AddDocuments(dialog.Files.isEmpty() ? QStringList{dialog.FileName} : dialog.Files, nullptr);
}

void TAnlageBear::SPBNewDokFolderClick()
{
    OnModify();
    auto *folder = new QTreeWidgetItem(TVDokumente, QStringList{QString()});
    {
        // The folder's text is still empty at this point. Unblocked, setting the icon would raise
        // itemChanged, and the handler would put in the default name before the user could type
        // one.
        const QSignalBlocker block(TVDokumente);
        SetupDocumentItem(folder);
    }
    TVDokumente->setCurrentItem(folder);
    // Works only after SetupDocumentItem, which makes the folder editable.
    TVDokumente->editItem(folder, 0);
}

void TAnlageBear::SPBEditDokClick()
{
    QTreeWidgetItem *item = TVDokumente->currentItem();
    if (!item)
        return;
    OnModify();
    // Folders are renamed in place, while documents get a new file through the dialog below, which
    // starts in the folder of the present one.
    if (!item->parent()) {
        TVDokumente->editItem(item, 0);
        return;
    }
    TVTOpenDialog dialog;
    const QFileInfo info(item->data(0, PathRole).toString());
    dialog.Title = QStringLiteral("Dateien auswählen");
    dialog.Filter = QStringLiteral("Alle Dateien|*.*");
    dialog.FileName = info.fileName();
    dialog.SetInitialDir(info.absolutePath());
    if (dialog.Execute()) {
        item->setData(0, PathRole, QFileInfo(dialog.FileName).absoluteFilePath());
        SetupDocumentItem(item);
    }
}

void TAnlageBear::SPBDelDokClick()
{
    QTreeWidgetItem *item = TVDokumente->currentItem();
    if (!item)
        return;
    if (StdMeldung()->ShowFrage(QString(), QStringLiteral("Eintrag löschen?"), QString(), QString(), smfJaNein) != mrYes)
        return;
    // Deleting the item takes it out of the tree together with its children, so deleting a folder
    // drops all document entries in it. The files themselves are not touched.
    delete item;
    OnModify();
}

void TAnlageBear::SPBExecDokClick()
{
    QTreeWidgetItem *item = TVDokumente->currentItem();
    // A double click on a folder also ends up here and must do nothing.
    if (!item || !item->parent())
        return;
    const QString path = item->data(0, PathRole).toString();
    // An empty text means there is no objection. Otherwise the text is the reason shown to the
    // user, and the document is not opened.
    const QString refusal = DocumentOpenRefusal(path);
    if (!refusal.isEmpty()) {
        StdMeldung()->ShowHinweis(QStringLiteral("Fehler"), refusal, QString(), QString(), smfOk);
        return;
    }
    // A project may come from anyone: the user sees what is about to be opened first, and where
    // a link leads out of the project's folders.
    QStringList folders;
    // A project not yet saved has no folder of its own, so only the project path from the settings
    // counts.
    if (!m_projekt->FileName.isEmpty())
        folders.append(QFileInfo(m_projekt->FileName).absolutePath());
    if (TOB5RegistryInfo *s = ProgramSettings())
        folders.append(s->ProjektPfad);
    const QString outside = DocumentOutsideNote(path, folders);
    // Any answer other than yes ends the command without opening the document.
    if (StdMeldung()->ShowFrage(QStringLiteral("Dokument öffnen"),
                                QStringLiteral("Soll das Dokument \"%1\" geöffnet werden?").arg(path), outside,
                                QString(), smfJaNein) != mrYes)
        return;
    if (!OpenDocumentUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
        StdMeldung()->ShowHinweis(QStringLiteral("Fehler"),
                                  QLatin1Char('"') + path + QStringLiteral("\": Die Datei konnte nicht geöffnet werden."),
                                  QString(), QString(), smfOk);
}

// Switches between full path and file name. Nothing is lost in the short form, because
// SetupDocumentItem rebuilds the text from the stored path each time.
void TAnlageBear::SPBAnzeigeDokClick()
{
    m_docMode = m_docMode == 0 ? 1 : 0;
    // Setting up the folders again would otherwise reach the itemChanged handler and mark the
    // project as modified, although only the display changes.
    const QSignalBlocker block(TVDokumente);
    for (int i = 0; i < TVDokumente->topLevelItemCount(); ++i) {
        QTreeWidgetItem *f = TVDokumente->topLevelItem(i);
        SetupDocumentItem(f);
        for (int j = 0; j < f->childCount(); ++j)
            SetupDocumentItem(f->child(j));
    }
}
