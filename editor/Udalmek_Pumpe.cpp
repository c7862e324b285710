// The pump page of the system editor: building it into the window, the binding to the pump, the
// design run and the tree of pipe runs and fittings with the dialogs it opens.
#include "Udalmek_Pumpe.h"

#include "Udalmek.h"
#include "Utanlage.h"
#include "uArmaturForms.h"
#include "uDebugResults.h"
#include "uMainRoutines.h"
#include "uOB5Cls.h"
#include "uPumpe.h"
#include "uPumpenPage.h"
#include "uRWFormControl.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Holds the address of the run or fitting as a number. The tree does not own these objects, so it
// must be filled again after one of them is deleted.
constexpr int ObjectRole = Qt::UserRole + 1;
// The address is stored without a type, so this value decides which cast is right. An item without
// it reads as 0, which is neither kind.
constexpr int KindRole = Qt::UserRole + 2; // 1 run, 2 fitting

// Returns the widget with its concrete type, so a new expression can be wrapped and assigned in
// one line.
template <class W> W *Named(W *Widget, const char *Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

QSpinBox *Spin(QWidget *Parent, const char *Name, int Min, int Max)
{
    auto *s = Named(new QSpinBox(Parent), Name);
    s->setRange(Min, Max);
    s->setAlignment(Qt::AlignRight);
    s->setMaximumWidth(90);
    return s;
}

QComboBox *Combo(QWidget *Parent, const char *Name, const QStringList &Items)
{
    auto *c = Named(new QComboBox(Parent), Name);
    c->addItems(Items);
    // Adding items to an empty combo box selects the first one; -1 restores "nothing chosen" until
    // the page is loaded or activated.
    c->setCurrentIndex(-1);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

// Without a hint the caption serves as tooltip, minus its shortcut mark: "Strang &entfernen"
// becomes "Strang entfernen".
QPushButton *Button(QWidget *Parent, const char *Name, const QString &Caption, const QString &Hint = QString())
{
    auto *b = Named(new QPushButton(Caption, Parent), Name);
    // In a dialog window an auto-default button would react to Enter, a key the tree uses for
    // editing.
    b->setAutoDefault(false);
    b->setToolTip(Hint.isEmpty() ? QString(Caption).remove(QLatin1Char('&')) : Hint);
    return b;
}

// Gives null for a null item and for one without a stored address. The caller must check KindRole
// before casting the result.
void *ObjectOf(const QTreeWidgetItem *Item)
{
    return Item ? reinterpret_cast<void *>(Item->data(0, ObjectRole).value<quintptr>()) : nullptr;
}

const char *const HotlineHilfe = "Tritt dieser Fehler auch weiterhin auf, dann setzen Sie sich bitte mit der Hotline in "
                                 "Verbindung (siehe auch Menüpunkt \"Hilfe\").";
} // namespace

// ------------------------------------------------------------------------------------------
// Building

void TAnlageBear::BuildPumpPage()
{
    // Swaps the widget at the pump tab for the real page. Whether the tab was current is noted
    // first, because removing it moves the selection. removeTab does not delete the widget, so the
    // old one is deleted here, once Pages no longer points to it.
    QWidget *old = Pages[pgPumpe];
    PumpePage = new TPumpePage(this);
    const bool current = TabbedNotebook1->currentIndex() == pgPumpe;
    TabbedNotebook1->removeTab(pgPumpe);
    TabbedNotebook1->insertTab(pgPumpe, PumpePage, EditorPageCaption(pgPumpe));
    if (current)
        TabbedNotebook1->setCurrentIndex(pgPumpe);
    Pages[pgPumpe] = PumpePage;
    m_pageBuilt[pgPumpe] = true;
    delete old;
}

// The three calls below only pass on to the page and do not test the pointer, so BuildPumpPage
// must have run before them.
void TAnlageBear::LoadPumpPage() { PumpePage->LoadPumpPage(); }

bool TAnlageBear::StorePumpPage() { return PumpePage->StorePumpPage(); }

void TAnlageBear::CalculatePump() { PumpePage->CalculatePump(); }

// Builds all controls first and connects the signals afterwards, so that setting up ranges and
// lists does not mark the project as modified. No project data is read here; that is left to
// LoadPumpPage.
TPumpePage::TPumpePage(TAnlageBear *Editor) : m_editor(Editor)
{
    setObjectName(QStringLiteral("PPumpe"));
    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;

    GBPumpe = Named(new QGroupBox(QStringLiteral("Pumpenspezifikation"), this), "GBPumpe");
    auto *g = new QGridLayout(GBPumpe);
    CBPTyp = Combo(GBPumpe, "CBPTyp", PumpenTypen());
    // The only one of the three number fields that accepts negative values.
    EHGeoP = Spin(GBPumpe, "EHGeoP", -999, 999);
    PLSL = Spin(GBPumpe, "PLSL", 0, 999);
    PSv = Spin(GBPumpe, "PSv", 0, 999);
    CBLeitung = Combo(GBPumpe, "CBLeitung", SchlauchTypen());
    CBArmatur = Combo(GBPumpe, "CBArmatur", ArmaturTypen());
    edNPSH = Named(new QLineEdit(GBPumpe), "edNPSH");
    edNPSH->setMaxLength(4);
    edNPSH->setMaximumWidth(90);
    edNPSH->setAlignment(Qt::AlignRight);
    // The limit of four characters is tighter than this range: "-9.5" fits, while "12.34" with its
    // five characters cannot be typed. Standard notation also keeps out exponents such as 1e3.
    auto *npshValidator = new QDoubleValidator(-99.99, 99.99, 2, edNPSH);
    npshValidator->setNotation(QDoubleValidator::StandardNotation);
    edNPSH->setValidator(npshValidator);
    edNPSH->setToolTip(QStringLiteral("NPSH-Wert der Pumpe laut Hersteller (darf leer bleiben)"));
    MHDP = Named(new QLabel(GBPumpe), "MHDP");
    LabelLaenge = Named(new QLabel(GBPumpe), "LabelLaenge");
    LabelLeitung = Named(new QLabel(GBPumpe), "LabelLeitung");
    LabelArmatur = Named(new QLabel(GBPumpe), "LabelArmatur");
    LabelNPSH = Named(new QLabel(QStringLiteral("NPSH der Pumpe [m]:"), GBPumpe), "LabelNPSH");
    // Running grid row: the label takes r and its field r++, so both share a row and the next pair
    // starts one lower.
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Pumpentyp:"), GBPumpe), r, 0);
    g->addWidget(CBPTyp, r++, 1);
    g->addWidget(MHDP, r, 0);
    g->addWidget(EHGeoP, r++, 1);
    g->addWidget(LabelLaenge, r, 0);
    g->addWidget(PLSL, r++, 1);
    g->addWidget(LabelLeitung, r, 0);
    g->addWidget(CBLeitung, r++, 1);
    g->addWidget(LabelArmatur, r, 0);
    g->addWidget(CBArmatur, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Sonstige Verluste [m]:"), GBPumpe), r, 0);
    g->addWidget(PSv, r++, 1);
    g->addWidget(LabelNPSH, r, 0);
    g->addWidget(edNPSH, r++, 1);
    // The empty third column takes up the spare width, which keeps labels and fields together on
    // the left.
    g->setColumnStretch(2, 1);
    left->addWidget(GBPumpe);

    GBHausnetz = Named(new QGroupBox(QStringLiteral("Hausnetz"), this), "GBHausnetz");
    auto *h = new QGridLayout(GBHausnetz);
    CBHvL = Combo(GBHausnetz, "CBHvL", HoehenverlustEintraege());
    CBHvL->setToolTip(QStringLiteral("Höhenverluste pro Meter Leitungslänge"));
    CBGKf = Combo(GBHausnetz, "CBGKf", GleichzeitigkeitEintraege());
    CBGKf->setToolTip(QStringLiteral("Gebäudeart für den Gleichzeitigkeitsfaktor"));
    h->addWidget(new QLabel(QStringLiteral("Höhenverluste pro Leitungslänge [m/m]:"), GBHausnetz), 0, 0);
    h->addWidget(CBHvL, 1, 0);
    h->addWidget(new QLabel(QStringLiteral("Gleichzeitigkeit:"), GBHausnetz), 2, 0);
    h->addWidget(CBGKf, 3, 0);
    h->setColumnStretch(1, 1);
    left->addWidget(GBHausnetz);
    left->addStretch();
    top->addLayout(left);

    GBStranglist = Named(new QGroupBox(QStringLiteral("Stränge und Entnahmestellen"), this), "GBStranglist");
    auto *sl = new QVBoxLayout(GBStranglist);
    StrangView = Named(new QTreeWidget(GBStranglist), "StrangView");
    StrangView->setHeaderHidden(true);
    StrangView->setSelectionMode(QAbstractItemView::SingleSelection);
    StrangView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrangView->setContextMenuPolicy(Qt::CustomContextMenu);
    StrangView->setMinimumWidth(320);
    // Long fitting lines scroll sideways instead of being cut off.
    StrangView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The single column is also the last one, and stretching it would override the sizing to its
    // contents.
    StrangView->header()->setStretchLastSection(false);
    // Sends the tree's key events through eventFilter, which handles Enter and refreshes the
    // buttons.
    StrangView->installEventFilter(this);
    // The group box offers the same menu, so it also opens beside the tree and the buttons.
    GBStranglist->setContextMenuPolicy(Qt::CustomContextMenu);
    sl->addWidget(StrangView, 1);
    auto *bg = new QGridLayout;
    BtAddStrang = Button(GBStranglist, "BtAddStrang", QStringLiteral("Strang &hinzufügen..."));
    BtDelStrang = Button(GBStranglist, "BtDelStrang", QStringLiteral("Strang &entfernen"));
    BtAddArmatur = Button(GBStranglist, "BtAddArmatur", QStringLiteral("&Armatur hinzufügen..."));
    BtDelArmatur = Button(GBStranglist, "BtDelArmatur", QStringLiteral("Armatur e&ntfernen"));
    BtStrangBear = Button(GBStranglist, "BtStrangBear", QStringLiteral("&Bearbeiten..."),
                          QStringLiteral("Markierten Strang oder markierte Armatur bearbeiten"));
    BtGkfEig = Button(GBStranglist, "BtGkfEig", QStringLiteral("&Dauerläufer - Eigenschaft..."),
                      QStringLiteral("Gleichzeitigkeit von Dauerläufern festlegen"));
    bg->addWidget(BtAddStrang, 0, 0);
    bg->addWidget(BtDelStrang, 0, 1);
    bg->addWidget(BtAddArmatur, 1, 0);
    bg->addWidget(BtDelArmatur, 1, 1);
    bg->addWidget(BtStrangBear, 2, 0);
    bg->addWidget(BtGkfEig, 2, 1);
    sl->addLayout(bg);
    top->addWidget(GBStranglist, 1);
    root->addLayout(top, 3);

    PMEditStrang = Named(new QMenu(GBStranglist), "PMEditStrang");
    // The menu owns the actions it creates; the page only keeps pointers to them.
    auto action = [this](const char *Name, const QString &Caption) {
        QAction *a = PMEditStrang->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        return a;
    };
    Stranghinzufgen1 = action("Stranghinzufgen1", QStringLiteral("Strang hinzufügen..."));
    Strangentfernen1 = action("Strangentfernen1", QStringLiteral("Strang entfernen"));
    PMEditStrang->addSeparator();
    Armaturhinzufgen1 = action("Armaturhinzufgen1", QStringLiteral("Armatur hinzufügen..."));
    Armaturentfernen1 = action("Armaturentfernen1", QStringLiteral("Armatur entfernen"));
    Armaturkopieren1 = action("Armaturkopieren1", QStringLiteral("Armatur kopieren"));
    PMEditStrang->addSeparator();
    Eintragbearbeiten1 = action("Eintragbearbeiten1", QStringLiteral("Eintrag bearbeiten..."));
    Eigenschaften1 = action("Eigenschaften1", QStringLiteral("Dauerläufer - Eigenschaft..."));
    PMEditStrang->addSeparator();
    Armaturparameterbearbeiten1 = action("Armaturparameterbearbeiten1", QStringLiteral("Armaturparameter bearbeiten..."));

    GBErgebnis = Named(new QGroupBox(QStringLiteral("Ergebnis der Pumpenauslegung"), this), "GBErgebnis");
    auto *el = new QVBoxLayout(GBErgebnis);
    LVPumpe = Named(new QTreeWidget(GBErgebnis), "LVPumpe");
    LVPumpe->setRootIsDecorated(false);
    LVPumpe->setHeaderLabels({QStringLiteral("Ergebnis"), QStringLiteral("Wert")});
    LVPumpe->setColumnWidth(0, 300);
    LVPumpe->setAllColumnsShowFocus(true);
    el->addWidget(LVPumpe);
    root->addWidget(GBErgebnis, 2);

    // activated fires on a choice by the user only, so setting the type from code neither marks
    // the project as modified nor adapts the labels. Code that sets it must call
    // ApplyPumpTypeLabels itself.
    connect(CBPTyp, &QComboBox::activated, this, [this] { CBPTypChange(); });
    // Unlike activated, currentIndexChanged and valueChanged also fire when code sets a value.
    // That is why LoadPumpPage and StorePumpPage block signals while they write to these controls.
    for (QComboBox *c : {CBLeitung, CBArmatur, CBHvL, CBGKf})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { m_editor->OnModify(); });
    for (QSpinBox *s : {EHGeoP, PLSL, PSv})
        connect(s, &QSpinBox::valueChanged, this, [this] { m_editor->OnModify(); });

    connect(StrangView, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    // Clicking the item that is already current does not change the current item, so clicks
    // refresh the buttons as well.
    connect(StrangView, &QTreeWidget::itemClicked, this, [this] { UpdateButtons(); });
    // A scroll area reports the position relative to its viewport, so it is mapped from there; the
    // group box below maps from itself.
    connect(StrangView, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { PMEditStrang->popup(StrangView->viewport()->mapToGlobal(P)); });
    connect(GBStranglist, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { PMEditStrang->popup(GBStranglist->mapToGlobal(P)); });
    // Wraps a handler so that its exceptions end in the editor's HandleException. They must not
    // leave a slot, since Qt's event loop does not support exceptions passing through it. The
    // inner lambda copies the handler pointer, because it outlives this call.
    auto guarded = [this](void (TPumpePage::*Handler)()) {
        return [this, Handler] {
            try {
                (this->*Handler)();
            } catch (const std::exception &e) {
                m_editor->HandleException(e);
            }
        };
    };
    // Button and menu entry share one handler, so a change there applies to both.
    connect(BtAddStrang, &QPushButton::clicked, this, guarded(&TPumpePage::BtAddStrangClick));
    connect(Stranghinzufgen1, &QAction::triggered, this, guarded(&TPumpePage::BtAddStrangClick));
    connect(BtDelStrang, &QPushButton::clicked, this, guarded(&TPumpePage::BtDelStrangClick));
    connect(Strangentfernen1, &QAction::triggered, this, guarded(&TPumpePage::BtDelStrangClick));
    connect(BtAddArmatur, &QPushButton::clicked, this, guarded(&TPumpePage::BtAddArmaturClick));
    connect(Armaturhinzufgen1, &QAction::triggered, this, guarded(&TPumpePage::BtAddArmaturClick));
    connect(BtDelArmatur, &QPushButton::clicked, this, guarded(&TPumpePage::BtDelArmaturClick));
    connect(Armaturentfernen1, &QAction::triggered, this, guarded(&TPumpePage::BtDelArmaturClick));
    connect(Armaturkopieren1, &QAction::triggered, this, guarded(&TPumpePage::ArmaturKopierenClick));
    connect(BtStrangBear, &QPushButton::clicked, this, guarded(&TPumpePage::BtStrangBearClick));
    connect(Eintragbearbeiten1, &QAction::triggered, this, guarded(&TPumpePage::BtStrangBearClick));
    connect(BtGkfEig, &QPushButton::clicked, this, guarded(&TPumpePage::BtGkfEigClick));
    connect(Eigenschaften1, &QAction::triggered, this, guarded(&TPumpePage::BtGkfEigClick));
    connect(Armaturparameterbearbeiten1, &QAction::triggered, this, [this] { m_editor->OpenDefaultsDialog(2); });
    // Shows the lines already in the list again without calculating. The last argument is false
    // here, while a finished run passes true.
    connect(LVPumpe, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (ShowResults)
            ShowResults(LVPumpe, m_editor->TabbedNotebook1->tabText(m_editor->ActivePage()), false, false);
    });
    // Both are needed once at the end: no signal has fired yet, and the empty tree must disable
    // the commands that work on a marked entry.
    ApplyPumpTypeLabels();
    UpdateButtons();
}

// Asks the project on each call, so the page keeps no pump pointer that could go stale when the
// project changes.
TPumpe *TPumpePage::Pumpe() const { return m_editor->Projekt()->Pumpe(); }

// Called before the dialogs of this page open; it takes the focus from the pressed button or the
// tree and gives it to the page.
void TPumpePage::FocusPage()
{
    if (QWidget *page = m_editor->Pages[size_t(m_editor->ActivePage())])
        page->setFocus();
}

// ------------------------------------------------------------------------------------------
// Binding

void TPumpePage::Activated()
{
    // Command 107 is shared by the editor's pages and must point to this page while it is active.
    // The print request relies on it too when it tries to calculate a missing result.
    RWFormControl *c = m_editor->Control();
    c->SetCommandHandler(107, [this](QObject *, int) { CalculatePump(); });
    c->SetCommandEnabled(107, true);
    // Without a choice, index 1 is preset, the type that is not a suction pump. This does not fire
    // activated, so the project stays unmodified and the labels are set explicitly below.
    if (CBPTyp->currentIndex() < 0)
        CBPTyp->setCurrentIndex(1);
    ApplyPumpTypeLabels();
}

void TPumpePage::ApplyPumpTypeLabels()
{
    // Index 0 is the suction pump. No selection (-1) is treated like the other type. The NPSH
    // field is only enabled for suction; its text is kept when disabled and still read by
    // StorePumpPage.
    const bool saug = CBPTyp->currentIndex() == 0;
    const TPumpenLabels l = PumpenLabels(saug);
    MHDP->setText(l.HoehenDifferenz);
    LabelLaenge->setText(l.Laenge);
    LabelLeitung->setText(l.Leitung);
    LabelArmatur->setText(l.Armatur);
    edNPSH->setEnabled(saug);
    LabelNPSH->setEnabled(saug);
}

void TPumpePage::CBPTypChange()
{
    m_editor->OnModify();
    ApplyPumpTypeLabels();
}

void TPumpePage::LoadPumpPage()
{
    TPumpe *p = Pumpe();
    const TPumpenPageData d = LoadPumpenPage(*p);
    // The blockers last until the end of the method, so that filling the controls is not taken for
    // input by the user. The labels therefore have to be updated by hand further down.
    const QSignalBlocker b1(CBPTyp), b2(EHGeoP), b3(CBLeitung), b4(CBArmatur), b5(PLSL), b6(PSv), b7(CBGKf),
        b8(CBHvL), b9(edNPSH);
    CBPTyp->setCurrentIndex(d.PTyp);
    // The spin box takes whole numbers: the cast cuts toward zero, so 3.7 shows as 3 and -3.7 as
    // -3, and the box then limits the value to its range.
    EHGeoP->setValue(int(StrToFloatSafe(d.HGeoP, 0)));
    CBLeitung->setCurrentIndex(d.Leitung);
    CBArmatur->setCurrentIndex(d.Armatur);
    PLSL->setValue(int(StrToFloatSafe(d.Laenge, 0)));
    PSv->setValue(int(StrToFloatSafe(d.Sonstige, 0)));
    CBGKf->setCurrentIndex(d.Gleichzeitigkeit);
    CBHvL->setCurrentIndex(d.Hoehenverlust);
    edNPSH->setText(d.NPSH);
    ApplyPumpTypeLabels();
    // The listed result belongs to the data shown before.
    LVPumpe->clear();
    FillStrangTree();
}

bool TPumpePage::StorePumpPage()
{
    // Hands the controls' contents to StorePumpenPage, which checks them and writes to the pump.
    // Its messages are only collected in the editor; showing them is up to the caller, as
    // CalculatePump does with ShowFehler. The return value tells whether the input was valid.
    TPumpenPageData d;
    d.PTyp = CBPTyp->currentIndex();
    d.HGeoP = QString::number(EHGeoP->value());
    d.Laenge = QString::number(PLSL->value());
    d.Sonstige = QString::number(PSv->value());
    d.NPSH = edNPSH->text();
    d.Leitung = CBLeitung->currentIndex();
    d.Armatur = CBArmatur->currentIndex();
    d.Hoehenverlust = CBHvL->currentIndex();
    d.Gleichzeitigkeit = CBGKf->currentIndex();
    TPumpenStoreResult result;
    {
        // The state covers only this block, so it has ended before the project is marked as
        // modified below.
        TStateGuard storing(m_editor->State(), asStoringPages);
        result = StorePumpenPage(d, *Pumpe(), [this](const QString &Text, quint8 Level) {
            m_editor->AddFehler(Text, Level);
        });
        // StorePumpenPage may replace the chosen head loss entry in d. The combo box follows it
        // with signals blocked, so that the correction does not count as input by the user.
        if (result.LaengenklasseAngepasst) {
            const QSignalBlocker block(CBHvL);
            CBHvL->setCurrentIndex(d.Hoehenverlust);
        }
    }
    // The qualified call runs TRWForm's own SetModified, whatever a derived class overrides. The
    // calculated flag is therefore reset separately; with it off, the page no longer counts as
    // having a result to print.
    if (result.LaengenklasseAngepasst) {
        // The stored choice changed: the project differs from its file and an earlier result no
        // longer fits, whatever page is active.
        m_editor->TRWForm::SetModified(true);
        m_editor->Projekt()->PumpeBerechnet = false;
    }
    return result.Valid;
}

// ------------------------------------------------------------------------------------------
// The run

void TPumpePage::CalculatePump()
{
    // Stores the page, calculates and lists the result. If the pump has continuous runners, the
    // first pass stops before calculating and opens their dialog; when that is accepted,
    // OpenDauerlaeufer calls this method again with m_rerun set.
    TAnlageBear *e = m_editor;
    e->ClearFehler();
    // Counts calls, not results: a run that goes through the dialog for continuous runners adds 2.
    if (TOB5RegistryInfo *s = ProgramSettings())
        ++s->RunCountPB;
    LVPumpe->clear();
    // A second call while a run is still active ends here and leaves the state to the run that set
    // it.
    if (e->State().Test(asPumpRun)) {
        CheckBusy(true);
        return;
    }
    e->State().Set(asPumpRun);
    bool berechnet = false;
    bool dialog = false;
    try {
        if (StorePumpPage()) {
            // Without the test of m_rerun, the second pass would find the same continuous runners
            // and open the dialog again instead of calculating.
            if (!m_rerun && Pumpe()->GetDauerlaeufer()) {
                dialog = true;
            } else {
                // The lines are listed whether or not Berechnet is set; that flag only decides
                // about the result window and what is counted.
                const TPumpenErgebnis r = BerechnePumpe(*Pumpe(), [e](const QString &Text, quint8 Level) {
                    e->AddFehler(Text, Level);
                });
                berechnet = r.Berechnet;
                for (const auto &z : r.Zeilen) {
                    auto *item = new QTreeWidgetItem(LVPumpe);
                    item->setText(0, z.first);
                    item->setText(1, z.second);
                }
            }
        }
    } catch (const std::exception &ex) {
        e->AddFehler(QString::fromLocal8Bit(ex.what()), 3, true, QString::fromUtf8(HotlineHilfe));
    }
    // Must come before the dialog is opened: the run started from there would otherwise find the
    // state still set and stop as busy. The catch above leads here as well, so an error does not
    // block later runs.
    e->State().Set(asPumpRun, false);
    if (dialog) {
        // The run waits for the decision on the continuous runners and starts again from there.
        OpenDauerlaeufer(true);
        return;
    }
    // Shows together what storing, calculating and the catch have collected since ClearFehler.
    e->ShowFehler(QStringLiteral("Pumpenauslegung"));
    QStringList captions;
    for (int i = 0; i < LVPumpe->topLevelItemCount(); ++i)
        captions.append(LVPumpe->topLevelItem(i)->text(0));
    AppendDebugResults(QStringLiteral("Pumpenauslegung"), captions);
    // Failed runs are reported too, with false; the result window below opens only after a
    // successful one.
    if (CountResult)
        CountResult(berechnet);
    if (berechnet && ShowResults)
        ShowResults(LVPumpe, e->TabbedNotebook1->tabText(e->ActivePage()), false, true);
}

// Serves both the run and the button. FromRun decides whether an accepted dialog is followed by a
// calculation or only by the refreshed tree.
void TPumpePage::OpenDauerlaeufer(bool FromRun)
{
    FocusPage();
    QList<TStrang *> runs;
    QList<TPumpenarmatur *> fittings;
    Pumpe()->GetDauerlaeufer(&runs, &fittings);
    ExecDauerlaeuferDialog(m_editor, fittings, [this, FromRun](bool Accepted) {
        if (!Accepted)
            return;
        m_editor->SetModified(true);
        FillStrangTree();
        if (FromRun) {
            // m_rerun tells CalculatePump to skip the question, asPumpRerun makes the same known
            // in the editor's state. Both are reset afterwards, so the next run asks again.
            m_rerun = true;
            m_editor->State().Set(asPumpRerun);
            CalculatePump();
            m_editor->State().Set(asPumpRerun, false);
            m_rerun = false;
        }
    });
}

// ------------------------------------------------------------------------------------------
// Pipe runs and fittings

void TPumpePage::FillStrangTree(const void *Selected)
{
    // Must be read before clear() deletes the items. The address is only compared and not
    // followed, so it may belong to an object that has just been deleted; then nothing matches and
    // no entry is selected.
    const void *select = Selected ? Selected : ObjectOf(StrangView->currentItem());
    // Clearing and selecting would otherwise fire currentItemChanged for each step. As the signal
    // is missing, the handlers below call UpdateButtons after filling the tree.
    const QSignalBlocker block(StrangView);
    StrangView->clear();
    QTreeWidgetItem *found = nullptr;
    const QIcon runOn = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon runOff = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon fitOn = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon fitOff = style()->standardIcon(QStyle::SP_DialogCancelButton);
    for (const TStrangKnoten &k : StrangBaum(*Pumpe())) {
        auto *run = new QTreeWidgetItem(StrangView, {k.Text});
        run->setData(0, ObjectRole, QVariant::fromValue(quintptr(k.Strang)));
        run->setData(0, KindRole, 1);
        run->setIcon(0, k.Angeschlossen ? runOn : runOff);
        if (k.Strang == select)
            found = run;
        // Runs and fittings come as the same node type: the outer level uses its Strang pointer,
        // the inner one its Armatur pointer. KindRole must be set to match.
        for (const TStrangKnoten &f : k.Kinder) {
            auto *fit = new QTreeWidgetItem(run, {f.Text});
            fit->setData(0, ObjectRole, QVariant::fromValue(quintptr(f.Armatur)));
            fit->setData(0, KindRole, 2);
            fit->setIcon(0, f.Angeschlossen ? fitOn : fitOff);
            if (f.Armatur == select)
                found = fit;
        }
    }
    StrangView->expandAll();
    if (found) {
        StrangView->setCurrentItem(found);
        found->setSelected(true);
    }
}

TStrang *TPumpePage::SelectedStrang() const
{
    QTreeWidgetItem *item = StrangView->currentItem();
    if (!item)
        return nullptr;
    // A marked fitting stands for the run it hangs on, so a fitting can be added while one of its
    // neighbours is marked.
    if (item->data(0, KindRole).toInt() == 2)
        item = item->parent();
    return item ? static_cast<TStrang *>(ObjectOf(item)) : nullptr;
}

// Null when a run or nothing is marked, so it also serves as the test for which kind is selected.
TPumpenarmatur *TPumpePage::SelectedArmatur() const
{
    QTreeWidgetItem *item = StrangView->currentItem();
    return item && item->data(0, KindRole).toInt() == 2 ? static_cast<TPumpenarmatur *>(ObjectOf(item)) : nullptr;
}

// Lets a dialog's callback check that the run it was opened for still exists. Only addresses are
// compared, so the pointer may already be invalid.
bool TPumpePage::HasStrang(const TStrang *Strang) const
{
    for (const auto &s : Pumpe()->Straenge())
        if (s.get() == Strang)
            return true;
    return false;
}

// The same check for a fitting, across all runs of the pump.
bool TPumpePage::HasArmatur(const TPumpenarmatur *Armatur) const
{
    for (const auto &s : Pumpe()->Straenge())
        for (const auto &a : s->ArmaturenList())
            if (a.get() == Armatur)
                return true;
    return false;
}

void TPumpePage::UpdateButtons()
{
    QTreeWidgetItem *item = StrangView->currentItem();
    const bool object = ObjectOf(item) != nullptr;
    // Kind is 0 without an object, which also avoids touching a null item. With a run marked, only
    // runs can be removed; with a fitting, only fittings can be removed or copied. Adding a run is
    // not switched here, as it needs no selection.
    const int kind = object ? item->data(0, KindRole).toInt() : 0;
    // From the states themselves: the page may be disabled while a dialog is open.
    BtDelStrang->setEnabled(kind == 1);
    BtDelArmatur->setEnabled(kind == 2);
    BtAddArmatur->setEnabled(object);
    BtStrangBear->setEnabled(object);
    BtGkfEig->setEnabled(object);
    Strangentfernen1->setEnabled(kind == 1);
    Armaturentfernen1->setEnabled(kind == 2);
    Armaturkopieren1->setEnabled(kind == 2);
    Armaturhinzufgen1->setEnabled(object);
    Eintragbearbeiten1->setEnabled(object);
    Eigenschaften1->setEnabled(object);
}

void TPumpePage::BtAddStrangClick()
{
    FocusPage();
    // The null pointer stands for a new run. It is created inside the callback, so a dialog that
    // does not call back leaves the project unchanged.
    ExecFrmAddStrang(m_editor, nullptr, m_editor->FittingTypes(), &m_editor->SLQRHFL,
                     [this](TRWForm *Sender, void *, void *, qint32, bool &) {
                         auto *dialog = static_cast<TFrmAddStrang *>(Sender);
                         TStrang *run = m_editor->Projekt()->AddStrang();
                         run->Bezeichner = dialog->Name();
                         ApplyStrangDialog(dialog, m_editor->Projekt(), run);
                         FillStrangTree(run);
                         UpdateButtons();
                         m_editor->SetModified(true);
                     });
}

void TPumpePage::BtStrangBearClick()
{
    // Fittings must be tested first: SelectedStrang also answers for a marked fitting, so the
    // other order would open the dialog of its run.
    if (TPumpenarmatur *fitting = SelectedArmatur()) {
        FocusPage();
        ExecFrmAddArmatur(m_editor, fitting->Strang(), fitting, &m_editor->SLQRHFL, m_editor->FittingTypes(), amEdit,
                          [this, fitting](TRWForm *Sender, void *, void *, qint32, bool &) {
                              // The fitting may have been removed between opening the dialog and
                              // this call; its pointer is used only after the check.
                              if (!HasArmatur(fitting))
                                  return;
                              UebernimmArmatur(*fitting, static_cast<TFrmAddArmatur *>(Sender)->Werte());
                              FillStrangTree(fitting);
                              UpdateButtons();
                              m_editor->SetModified(true);
                          });
        return;
    }
    TStrang *run = SelectedStrang();
    if (!run)
        return;
    FocusPage();
    ExecFrmAddStrang(m_editor, run, m_editor->FittingTypes(), &m_editor->SLQRHFL,
                     [this, run](TRWForm *Sender, void *, void *, qint32, bool &) {
                         // As with the fitting above, the captured run is looked up before it is
                         // written to.
                         if (!HasStrang(run))
                             return;
                         auto *dialog = static_cast<TFrmAddStrang *>(Sender);
                         run->Bezeichner = dialog->Name();
                         ApplyStrangDialog(dialog, m_editor->Projekt(), run);
                         FillStrangTree(run);
                         UpdateButtons();
                         m_editor->SetModified(true);
                     });
}

void TPumpePage::BtDelStrangClick()
{
    QTreeWidgetItem *item = StrangView->currentItem();
    // Tests the kind itself instead of using SelectedStrang, which would return the parent run for
    // a marked fitting and so delete the whole run.
    if (!item || item->data(0, KindRole).toInt() != 1)
        return;
    m_editor->Projekt()->DeleteStrang(static_cast<TStrang *>(ObjectOf(item)));
    // Until this call the item still carries the address of the deleted run, so nothing may follow
    // that pointer in between.
    FillStrangTree();
    UpdateButtons();
    m_editor->SetModified(true);
}

void TPumpePage::BtAddArmaturClick()
{
    // Works with a run or one of its fittings marked; the new fitting goes to the same run either
    // way.
    TStrang *run = SelectedStrang();
    if (!run)
        return;
    FocusPage();
    ExecFrmAddArmatur(m_editor, run, nullptr, &m_editor->SLQRHFL, m_editor->FittingTypes(), amAdd,
                      [this, run](TRWForm *Sender, void *, void *, qint32, bool &) {
                          if (!HasStrang(run))
                              return;
                          // The new fitting's pointer goes to the tree so that it is marked and
                          // can be edited or copied at once.
                          TPumpenarmatur *a = NeueArmatur(*run, static_cast<TFrmAddArmatur *>(Sender)->Werte());
                          FillStrangTree(a);
                          UpdateButtons();
                          m_editor->SetModified(true);
                      });
}

void TPumpePage::BtDelArmaturClick()
{
    TPumpenarmatur *fitting = SelectedArmatur();
    if (!fitting)
        return;
    EntferneArmatur(fitting);
    FillStrangTree();
    // The removed fitting can no longer be found, so the tree has no selection. The first run is
    // marked instead, if there is one, which keeps the commands for runs available.
    if (StrangView->topLevelItemCount() > 0) {
        StrangView->setCurrentItem(StrangView->topLevelItem(0));
        StrangView->topLevelItem(0)->setSelected(true);
    }
    UpdateButtons();
    m_editor->SetModified(true);
}

void TPumpePage::ArmaturKopierenClick()
{
    // Copies without a dialog. On a null result, the tree and the modified mark stay as they are.
    TPumpenarmatur *copy = KopiereArmatur(SelectedArmatur());
    if (!copy)
        return;
    FillStrangTree(copy);
    UpdateButtons();
    m_editor->SetModified(true);
}

// Only records the decision; no calculation follows.
void TPumpePage::BtGkfEigClick() { OpenDauerlaeufer(false); }

bool TPumpePage::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == StrangView && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        // Keypad Enter carries the keypad modifier, so a test for no modifiers at all would reject
        // it. Only Shift, Ctrl and Alt are excluded.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            key->accept();
            // This path does not go through the guarded wrapper, so it needs its own catch.
            try {
                BtStrangBearClick();
            } catch (const std::exception &e) {
                m_editor->HandleException(e);
            }
            // Reports the key as handled, so the tree does not process it a second time.
            return true;
        }
    }
    // Refreshes the buttons after keyboard use of the tree. The event is not consumed and goes on
    // to the default handling.
    if (Watched == StrangView && Event->type() == QEvent::KeyRelease)
        UpdateButtons();
    return QWidget::eventFilter(Watched, Event);
}
