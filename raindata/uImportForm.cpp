/*
 * Runs a modal three-page wizard whose controls edit one TImportMapping, m_mapping, which holds
 * the settings, sources, targets and the run. Page 1 settings go from controls to model before the
 * file is examined; page 2 handlers change the model first and then rebuild both lists from it, so
 * rows and model indexes must stay in step. BtOkClick drives the forward steps, and leaving page 2
 * performs the run. Progress callbacks let events through meanwhile, so handlers can be entered
 * during a run and test Running() first. Results reach the caller's request in BtApplyClick.
 */
#include "uImportForm.h"

#include "uEventClasses.h"
#include "uSysTools.h"
#include "uVTWinDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

std::function<void(const QString &Text)> TImportForm::MessageHook;

namespace {
// Indexed by the current page of the stack, so the order must match the order in which the
// constructor adds the pages.
const char *const kPageCaptions[] = {"1/3 - Aufbau der Daten", "2/3 - Zuordnung der Informationen",
                                     "3/3 - Ausführen"};

// Monotonic milliseconds: pending events are let through at most every 30 ms during a run.
qint64 NowMs()
{
    // The timer is static and started by the first call, so all forms share one clock. A new form
    // starts with m_lastEvents at 0 and so usually lets events through at its first progress call
    // if the clock is already past 30 ms.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Target list with drops from the source list

void TImportTargetList::dragEnterEvent(QDragEnterEvent *Event)
{
    // An unset CanAccept counts as consent. Drags from elsewhere, including from this list itself,
    // are turned down because the drop handler works only with the source list's selection.
    if (Event->source() == SourceList && (!CanAccept || CanAccept()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

// Qt asks again while the pointer moves, so the entry test is repeated here; otherwise QTreeWidget
// would answer by its own drop rules.
void TImportTargetList::dragMoveEvent(QDragMoveEvent *Event)
{
    if (Event->source() == SourceList && (!CanAccept || CanAccept()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

// The dropped data is not decoded: the handler reads the selected rows of the source list, which
// are the rows being dragged. QTreeWidget's own drop handling is not called, so it inserts no
// items itself.
void TImportTargetList::dropEvent(QDropEvent *Event)
{
    if (Event->source() != SourceList) {
        Event->ignore();
        return;
    }
    // The position is relative to the viewport, as itemAt expects. Below the last row it yields
    // null, which the handler must cope with.
    if (OnDropSources)
        OnDropSources(itemAt(Event->position().toPoint()));
    Event->setDropAction(Qt::IgnoreAction); // the items stay in the source list
    Event->accept();
}

// ---------------------------------------------------------------------------------------------
// TImportForm

TImportForm::TImportForm(QWidget *Owner) : QDialog(Owner)
{
    setWindowTitle(QStringLiteral("Import - Assistent"));
    setModal(true);
    auto *root = new QVBoxLayout(this);
    Panel2 = new QLabel(this);
    QFont hf = Panel2->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.2);
    Panel2->setFont(hf);
    root->addWidget(Panel2);
    Pages = new QStackedWidget(this);
    root->addWidget(Pages, 1);

    // Page 1: file and structure
    auto *p1 = new QWidget;
    auto *l1 = new QVBoxLayout(p1);
    auto *gDatei = new QGroupBox(QStringLiteral("Dateiauswahl"), p1);
    auto *gl = new QHBoxLayout(gDatei);
    Dateiname = new QLineEdit(gDatei);
    Dateiname->setObjectName(QStringLiteral("Dateiname"));
    BtBrowse = new QPushButton(QStringLiteral("Suchen..."), gDatei);
    gl->addWidget(Dateiname, 1);
    gl->addWidget(BtBrowse);
    l1->addWidget(gDatei);
    auto *row = new QHBoxLayout;
    auto *gArt = new QGroupBox(QStringLiteral("Dateiart:"), p1);
    auto *la = new QVBoxLayout(gArt);
    // Radio buttons exclude each other among siblings of one parent, so each group box forms an
    // independent choice. No QButtonGroup is involved, and moving a button to another parent would
    // break its exclusion.
    RBASCIIDOS = new QRadioButton(QStringLiteral("&ASCII (DOS)"), gArt);
    RBANSIWIN = new QRadioButton(QStringLiteral("A&NSI (Windows)"), gArt);
    RBANSIWIN->setChecked(true);
    la->addWidget(RBASCIIDOS);
    la->addWidget(RBANSIWIN);
    la->addStretch();
    row->addWidget(gArt);
    auto *gTZ = new QGroupBox(QStringLiteral("Feld-Trennzeichen:"), p1);
    auto *lt = new QGridLayout(gTZ);
    RBTab = new QRadioButton(QStringLiteral("Tab"), gTZ);
    RBSemikolon = new QRadioButton(QStringLiteral("Semikolon (;)"), gTZ);
    RBKomma = new QRadioButton(QStringLiteral("Komma"), gTZ);
    RBAnderes = new QRadioButton(QStringLiteral("Anderes:"), gTZ);
    AnderesTZ = new QLineEdit(gTZ);
    AnderesTZ->setMaximumWidth(40);
    // Set by hand to match the semicolon default: the toggled connection made further down reacts
    // only to later changes of RBAnderes.
    AnderesTZ->setEnabled(false);
    RBSemikolon->setChecked(true);
    lt->addWidget(RBTab, 0, 0);
    lt->addWidget(RBSemikolon, 1, 0);
    lt->addWidget(RBKomma, 2, 0);
    lt->addWidget(RBAnderes, 3, 0);
    lt->addWidget(AnderesTZ, 3, 1);
    row->addWidget(gTZ);
    auto *gTK = new QGroupBox(QStringLiteral("Text-Kennzeichner:"), p1);
    auto *lk = new QVBoxLayout(gTK);
    RBAZD = new QRadioButton(QStringLiteral("Anführungszeichen doppelt (\")"), gTK);
    RBAZE = new QRadioButton(QStringLiteral("Anführungszeichen einfach (')"), gTK);
    RBAZK = new QRadioButton(QStringLiteral("Kein"), gTK);
    RBAZK->setChecked(true);
    lk->addWidget(RBAZD);
    lk->addWidget(RBAZE);
    lk->addWidget(RBAZK);
    lk->addStretch();
    row->addWidget(gTK);
    l1->addLayout(row);
    auto *gW = new QGroupBox(QStringLiteral("weitere Einstellungen:"), p1);
    auto *lw = new QVBoxLayout(gW);
    CBKopfzeile = new QCheckBox(QStringLiteral("Erster Datensatz enthält Feldnamen"), gW);
    CBKopfzeile->setChecked(true);
    CBLeerzeichenTrimmen = new QCheckBox(QStringLiteral("Leerzeichen entfernen"), gW);
    lw->addWidget(CBKopfzeile);
    lw->addWidget(CBLeerzeichenTrimmen);
    l1->addWidget(gW);
    l1->addStretch();
    // The page was created without a parent; the stack takes ownership here. The order of the
    // three addWidget calls gives the indexes 0, 1 and 2 that UpdatePage and UpdateButtons rely
    // on.
    Pages->addWidget(p1);

    // Page 2: mapping
    auto *p2 = new QWidget;
    auto *l2 = new QGridLayout(p2);
    l2->addWidget(new QLabel(QStringLiteral("Quelle:"), p2), 0, 0);
    Quellinfo = new QLabel(p2);
    Quellinfo->setWordWrap(true);
    l2->addWidget(Quellinfo, 1, 0);
    LVQuelle = new QTreeWidget(p2);
    LVQuelle->setHeaderLabels({QStringLiteral("Feldname")});
    LVQuelle->setRootIsDecorated(false);
    LVQuelle->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LVQuelle->setDragEnabled(true);
    // The source list only gives items away. What can be dropped on the target list is decided by
    // TImportTargetList.
    LVQuelle->setDragDropMode(QAbstractItemView::DragOnly);
    l2->addWidget(LVQuelle, 2, 0);
    auto *mid = new QVBoxLayout;
    auto mkBtn = [p2](const QString &t, const QString &tip) {
        auto *b = new QToolButton(p2);
        b->setText(t);
        b->setToolTip(tip);
        b->setMinimumWidth(36);
        return b;
    };
    SpAddOne = mkBtn(QStringLiteral(">"), QStringLiteral("Ausgewählte Felder zuordnen"));
    SpAddMore = mkBtn(QStringLiteral(">>"), QStringLiteral("Alle Felder zuordnen"));
    SPRemoveOne = mkBtn(QStringLiteral("<"), QStringLiteral("Ausgewählte Zuordnung entfernen"));
    SpRemoveMore = mkBtn(QStringLiteral("<<"), QStringLiteral("Alle Zuordnungen entfernen"));
    mid->addStretch();
    for (QToolButton *b : {SpAddOne, SpAddMore, SPRemoveOne, SpRemoveMore})
        mid->addWidget(b);
    mid->addStretch();
    l2->addLayout(mid, 2, 1);
    l2->addWidget(new QLabel(QStringLiteral("Ziel:"), p2), 0, 2);
    Zielinfo = new QLabel(p2);
    l2->addWidget(Zielinfo, 1, 2);
    LVZiel = new TImportTargetList(p2);
    LVZiel->setHeaderLabels({QStringLiteral("Feldname"), QStringLiteral("Zuordnung")});
    LVZiel->setRootIsDecorated(false);
    LVZiel->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LVZiel->setAcceptDrops(true);
    // Drag and drop events of an item view arrive at its viewport, so that widget has to accept
    // drops as well.
    LVZiel->viewport()->setAcceptDrops(true);
    LVZiel->setDropIndicatorShown(true);
    // Needed before any drag can succeed, because the event handlers compare the drag's origin
    // with this pointer.
    LVZiel->SourceList = LVQuelle;
    l2->addWidget(LVZiel, 2, 2);
    LVZHinweis = new QLabel(QStringLiteral("* fett gedruckt sind Pflichtzuordnungen"), p2);
    l2->addWidget(LVZHinweis, 3, 2);
    l2->setColumnStretch(0, 1);
    l2->setColumnStretch(2, 1);
    Pages->addWidget(p2);

    // Page 3: run and preview
    auto *p3 = new QWidget;
    auto *l3 = new QVBoxLayout(p3);
    MText = new QPlainTextEdit(QStringLiteral("Zum Ausführen des Imports jetzt auf <Weiter> klicken"), p3);
    MText->setReadOnly(true);
    MText->setMaximumHeight(48);
    SGResult = new QTableWidget(p3);
    SGResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MLog = new QPlainTextEdit(p3);
    MLog->setReadOnly(true);
    MLog->setMaximumHeight(70);
    l3->addWidget(MText);
    l3->addWidget(SGResult, 1);
    l3->addWidget(MLog);
    Pages->addWidget(p3);

    // Footer
    auto *foot = new QHBoxLayout;
    PB = new QProgressBar(this);
    PB->setTextVisible(false);
    PB->setMaximumHeight(14);
    foot->addWidget(PB, 1);
    BtZurueck = new QPushButton(QStringLiteral("&Zurück"), this);
    BtOk = new QPushButton(QStringLiteral("&Weiter"), this);
    BtApply = new QPushButton(QStringLiteral("Ü&bernehmen"), this);
    BtCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtApply->setVisible(false);
    BtOk->setDefault(true);
    for (QPushButton *b : {BtZurueck, BtOk, BtApply, BtCancel}) {
        // Buttons in a dialog are auto-default by nature and would take over the Enter key when
        // focused. Switching this off for the footer and restoring it for BtOk afterwards keeps
        // Enter on <Weiter> there.
        b->setAutoDefault(false);
        foot->addWidget(b);
    }
    BtOk->setAutoDefault(true);
    root->addLayout(foot);
    SB = new QLabel(this);
    SB->setFrameShape(QFrame::StyledPanel);
    SB->setMinimumHeight(20);
    root->addWidget(SB);
    resize(640, 460);

    // Wiring
    connect(RBAnderes, &QRadioButton::toggled, AnderesTZ, &QWidget::setEnabled);
    // editingFinished comes with Enter and also when the field loses focus, so the file is
    // examined without a separate command.
    connect(Dateiname, &QLineEdit::editingFinished, this, [this] { DateinameExit(); });
    connect(BtBrowse, &QPushButton::clicked, this, [this] {
        TVTOpenDialog od(this);
        od.Title = QStringLiteral("Datei auswählen");
        od.Filter = QStringLiteral(
            "Textdateien|*.txt|komma-/strichpunktseparierte Daten|*.csv|Alle Dateien|*.*");
        od.FileName = Dateiname->text();
        if (od.Execute()) {
            Dateiname->setText(od.FileName);
            Quellinfo->setText(od.FileName);
            // Setting the text from code does not emit editingFinished, so the examination has to
            // be started explicitly.
            DateinameExit();
        }
    });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    connect(BtZurueck, &QPushButton::clicked, this, [this] { BtZurueckClick(); });
    connect(BtApply, &QPushButton::clicked, this, [this] { BtApplyClick(); });
    connect(BtCancel, &QPushButton::clicked, this, [this] { BtCancelClick(); });
    // -1 means that no particular target row is given, the same value a drop on empty space
    // produces.
    connect(SpAddOne, &QToolButton::clicked, this, [this] { AddSelected(-1); });
    connect(LVQuelle, &QTreeWidget::itemDoubleClicked, this, [this] { AddSelected(-1); });
    connect(SpAddMore, &QToolButton::clicked, this, [this] {
        const int t = m_mapping.AddAllSources();
        FillTargets();
        if (LVZiel->selectedItems().isEmpty())
            SelectTarget(t);
        FillSources();
        UpdateButtons();
    });
    // The selected rows are collected before the model changes and before FillTargets deletes the
    // items. Both lists are refilled because removing an assignment can also change which sources
    // are shown as linked.
    auto removeSelected = [this] {
        m_mapping.RemoveTargets(SelectedTargets());
        FillTargets();
        FillSources();
        UpdateButtons();
    };
    connect(SPRemoveOne, &QToolButton::clicked, this, removeSelected);
    connect(LVZiel, &QTreeWidget::itemDoubleClicked, this, removeSelected);
    connect(SpRemoveMore, &QToolButton::clicked, this, [this] {
        m_mapping.RemoveAllTargets();
        FillTargets();
        FillSources();
        UpdateButtons();
    });
    connect(LVQuelle, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(LVZiel, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // Free mode accepts a drop even on an empty list, since targets are built from the sources.
    // Fixed mode needs at least one existing target row to assign to.
    LVZiel->CanAccept = [this] {
        if (LVQuelle->selectedItems().isEmpty())
            return false;
        return !m_mapping.FixedMode() || !LVZiel->selectedItems().isEmpty() ||
               LVZiel->topLevelItemCount() > 0;
    };
    LVZiel->OnDropSources = [this](QTreeWidgetItem *At) {
        const int at = At ? LVZiel->indexOfTopLevelItem(At) : -1;
        // Fixed mode assigns one source to one target. With source rows 2 and 5 dragged onto
        // target row 3, only source 2 is assigned, to target 3. A drop on empty space falls back
        // to the first selected target, and without one nothing is assigned.
        if (m_mapping.FixedMode()) {
            const QList<int> src = SelectedSources();
            int target = at;
            if (target < 0 && !SelectedTargets().isEmpty())
                target = SelectedTargets().first();
            if (!src.isEmpty() && target >= 0 && m_mapping.AssignSource(src.first(), target)) {
                FillTargets();
                SelectTarget(target);
            }
            FillSources();
            UpdateButtons();
        } else {
            // Free mode hands over all selected sources together with the row under the pointer.
            AddSelected(at);
        }
    };

    m_mapping.OnStatus = [this](const QString &Text) {
        SB->setText(Text);
    };
    m_mapping.OnProgress = [this](int First, int Current, int Last) {
        // The range is set before the value because QProgressBar ignores values outside its
        // current range.
        PB->setRange(First, std::max(First, Last));
        PB->setValue(Current);
        // Keeps the window alive during long files; the buttons that could start another run
        // are disabled meanwhile, and "Abbrechen" stops this one.
        const qint64 now = NowMs();
        // With events last handled at 100 ms, calls at 110 and 129 ms skip this and a call at 130
        // ms enters it. The time is stored first so that it is already current while handlers run
        // inside processEvents.
        if (now - m_lastEvents >= 30) {
            m_lastEvents = now;
            QApplication::processEvents();
        }
    };
    // Has to come last: it touches the page stack, the heading and the footer buttons, all of
    // which must exist by then.
    UpdatePage();
}

// The child widgets are deleted by the QWidget base destructor, when m_mapping is already gone.
// The lambdas connected with this form as context would still use it, so those connections are cut
// here.
TImportForm::~TImportForm()
{
    // Children leaving (focus, edits ending) must not call back into this half-destroyed form.
    for (QObject *c : findChildren<QObject *>())
        c->disconnect(this);
}

// Keeps the pointer, not a copy, so the request must outlive the form's use of it. With null,
// BtApplyClick later has nothing to fill and the mapping stays as it was.
void TImportForm::SetRequest(TImportParameter *Request)
{
    m_request = Request;
    if (!Request)
        return;
    m_mapping.SetRequest(*Request);
    if (m_mapping.FixedMode()) {
        LVZHinweis->setVisible(true);
        LVZiel->setColumnCount(2);
        LVZiel->setColumnWidth(0, 160);
    } else {
        // Free mode: the user builds the target list; no assignment column.
        LVZHinweis->setVisible(false);
        LVZiel->setColumnCount(1);
        LVZiel->setColumnWidth(0, 200);
    }
    if (!Request->FileName.isEmpty()) {
        Dateiname->setText(Request->FileName);
        // Must precede DateinameExit, which begins by copying the controls into the model. If the
        // model held a tab separator, the semicolon preset in the constructor would otherwise
        // overwrite it.
        ShowSettings();
        DateinameExit();
    }
    FillTargets();
    // A preselected target gives drops on empty space a row to go to. An empty list is tolerated
    // by SelectTarget.
    if (m_mapping.FixedMode())
        SelectTarget(0);
    UpdateButtons();
}

bool TImportForm::Execute(TImportParameter &Request)
{
    QWidget *owner = nullptr;
    // Looks for a visible main window to own the dialog; with several, the last one in Qt's list
    // wins, and with none the form has no owner.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QMainWindow") && w->isVisible())
            owner = w;
    TImportForm form(owner);
    form.SetRequest(&Request);
    // exec blocks until the form closes, so the reference passed to SetRequest stays valid
    // throughout. Accepted comes from BtApplyClick; cancelling and closing give false.
    return form.exec() == QDialog::Accepted;
}

void TImportForm::ShowMessage(const QString &Text)
{
    // The hook is static, so once set it serves every form until it is cleared again.
    if (MessageHook)
        MessageHook(Text);
    else
        ShowMessageForm(Text);
}

// Copies every page 1 setting at once, because apart from the file name these controls do not
// report their changes to the model. BtOkClick and DateinameExit therefore call this before the
// model uses them.
void TImportForm::ReadSettings()
{
    m_mapping.FileName = Dateiname->text().trimmed();
    m_mapping.KindAscii = RBASCIIDOS->isChecked();
    m_mapping.KindAnsi = RBANSIWIN->isChecked();
    // The first checked button decides; tsNone results only if none is checked. The text for the
    // other separator is copied in every case, whichever button is active.
    m_mapping.Separator = RBTab->isChecked()         ? TImportMapping::tsTab
                          : RBSemikolon->isChecked() ? TImportMapping::tsSemikolon
                          : RBKomma->isChecked()     ? TImportMapping::tsKomma
                          : RBAnderes->isChecked()   ? TImportMapping::tsAnderes
                                                     : TImportMapping::tsNone;
    m_mapping.OtherSeparator = AnderesTZ->text();
    m_mapping.Qualifier = RBAZD->isChecked()   ? TImportMapping::tqDoppelt
                          : RBAZE->isChecked() ? TImportMapping::tqEinfach
                                               : TImportMapping::tqNone;
    m_mapping.HeaderRow = CBKopfzeile->isChecked();
    m_mapping.TrimBlanks = CBLeerzeichenTrimmen->isChecked();
}

// Writes back only separator and qualifier. tsNone and tqNone leave the buttons as they are, and
// checking one button unchecks its siblings.
void TImportForm::ShowSettings()
{
    switch (m_mapping.Separator) {
    case TImportMapping::tsTab: RBTab->setChecked(true); break;
    case TImportMapping::tsSemikolon: RBSemikolon->setChecked(true); break;
    case TImportMapping::tsKomma: RBKomma->setChecked(true); break;
    case TImportMapping::tsAnderes: RBAnderes->setChecked(true); break;
    default: break;
    }
    if (m_mapping.Qualifier == TImportMapping::tqDoppelt)
        RBAZD->setChecked(true);
    else if (m_mapping.Qualifier == TImportMapping::tqEinfach)
        RBAZE->setChecked(true);
}

// One round trip: controls to model, examination of the file, then model to controls so that the
// separator and qualifier held after it become visible. On failure the controls keep the user's
// choice and the name turns red; no message appears, as this also runs on mere loss of focus.
void TImportForm::DateinameExit()
{
    ReadSettings();
    QPalette pal = Dateiname->palette();
    if (m_mapping.ExamineFile()) {
        // Taken from the form's palette, since the field's own palette may still hold the red of
        // an earlier failure.
        pal.setColor(QPalette::Text, palette().color(QPalette::WindowText));
        ShowSettings();
    } else {
        pal.setColor(QPalette::Text, Qt::red);
    }
    Dateiname->setPalette(pal);
    Quellinfo->setText(Dateiname->text());
}

void TImportForm::FillSources()
{
    // Current row and selection are remembered as row numbers, because clear() deletes the items
    // and would leave pointers dangling. Without a current item the first row is used.
    const int cur = LVQuelle->currentItem() ? LVQuelle->indexOfTopLevelItem(LVQuelle->currentItem()) : 0;
    QList<int> sel = SelectedSources();
    LVQuelle->clear();
    const QColor linked = palette().color(QPalette::Disabled, QPalette::WindowText);
    for (int i = 0; i < int(m_mapping.Sources().size()); ++i) {
        auto *item = new QTreeWidgetItem(LVQuelle, {m_mapping.Sources()[size_t(i)].Name});
        if (m_mapping.SourceLinked(i))
            item->setForeground(0, linked);
    }
    // topLevelItem returns null for a row that no longer exists, so such entries simply drop out
    // of the restored selection.
    for (int i : sel)
        if (QTreeWidgetItem *it = LVQuelle->topLevelItem(i))
            it->setSelected(true);
    if (QTreeWidgetItem *it = LVQuelle->topLevelItem(cur))
        LVQuelle->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
}

// Rebuilds one row per model target in model order, so a row number is also an index into
// Targets(). The selection is lost, and callers restore it where they need it.
void TImportForm::FillTargets()
{
    LVZiel->clear();
    for (const TImportMapping::TTarget &t : m_mapping.Targets()) {
        auto *item = new QTreeWidgetItem(LVZiel);
        item->setText(0, t.Name);
        if (t.Mandatory) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        // A negative Source means unassigned and must not be used as an index. Free mode has no
        // second column to fill.
        if (m_mapping.FixedMode() && t.Source >= 0)
            item->setText(1, m_mapping.Sources()[size_t(t.Source)].Name);
    }
}

void TImportForm::SelectTarget(int Index)
{
    // An index without a row, such as -1 or 0 in an empty list, leaves the selection unchanged.
    if (QTreeWidgetItem *it = LVZiel->topLevelItem(Index)) {
        LVZiel->clearSelection();
        it->setSelected(true);
        LVZiel->setCurrentItem(it);
    }
}

// Walks the rows from top to bottom, so the result is ascending whatever the order of clicks:
// choosing row 4 and then row 1 gives 1, 4. The drop handler relies on this when it takes the
// first entry.
QList<int> TImportForm::SelectedSources() const
{
    QList<int> r;
    for (int i = 0; i < LVQuelle->topLevelItemCount(); ++i)
        if (LVQuelle->topLevelItem(i)->isSelected())
            r << i;
    return r;
}

QList<int> TImportForm::SelectedTargets() const
{
    QList<int> r;
    for (int i = 0; i < LVZiel->topLevelItemCount(); ++i)
        if (LVZiel->topLevelItem(i)->isSelected())
            r << i;
    return r;
}

void TImportForm::AddSelected(int InsertBefore)
{
    // Both values must be read before FillTargets clears the list and its selection.
    const bool noneSelected = SelectedTargets().isEmpty();
    const QList<int> keep = SelectedTargets();
    const int t = m_mapping.AddSources(SelectedSources(), InsertBefore);
    FillTargets();
    // With nothing selected before, the row returned by AddSources is selected. Fixed mode
    // otherwise restores the former rows. Free mode restores none, because added entries can shift
    // row numbers: one inserted before row 2 turns the old row 2 into row 3.
    if (noneSelected)
        SelectTarget(t);
    else if (m_mapping.FixedMode())
        for (int i : keep)
            if (QTreeWidgetItem *it = LVZiel->topLevelItem(i))
                it->setSelected(true);
    FillSources();
    UpdateButtons();
}

void TImportForm::UpdateButtons()
{
    const bool running = m_mapping.Running();
    const bool src = !LVQuelle->selectedItems().isEmpty();
    SpAddOne->setEnabled(src && !running);
    SpAddMore->setEnabled(src && !running);
    bool tgt = false;
    // In fixed mode a selected target counts only if it has a source, as there is nothing to
    // remove otherwise. One such row is enough to enable removal.
    for (int i : SelectedTargets()) {
        if (!m_mapping.FixedMode() || m_mapping.Targets()[size_t(i)].Source >= 0)
            tgt = true;
    }
    SPRemoveOne->setEnabled(tgt && !running);
    SpRemoveMore->setEnabled(tgt && !running);
    // Going back is possible only from the mapping page (index 1), and going on only from the
    // first two. Both are barred during a run.
    BtZurueck->setEnabled(Pages->currentIndex() == 1 && !running);
    BtOk->setEnabled(Pages->currentIndex() < 2 && !running);
}

// Uses the model's page value directly as stack index and caption index, so these three orders
// must agree.
void TImportForm::UpdatePage()
{
    Pages->setCurrentIndex(int(m_mapping.Page()));
    Panel2->setText(QString::fromUtf8(kPageCaptions[Pages->currentIndex()]));
    // These changes are not undone anywhere in the form; the last page offers no way back, because
    // UpdateButtons disables BtZurueck there.
    if (m_mapping.Page() == TImportMapping::pgAusfuehren) {
        BtApply->setVisible(true);
        BtOk->setVisible(false);
        BtCancel->setText(QStringLiteral("&Schliessen"));
    }
    UpdateButtons();
}

void TImportForm::BtOkClick()
{
    // A run lets events through, so this handler could be entered again while Next is still
    // working further up the stack.
    if (m_mapping.Running())
        return;
    SB->clear();
    if (m_mapping.Page() == TImportMapping::pgDatei)
        ReadSettings();
    // Determined before Next, which may change the page. Leaving the mapping page is the step that
    // performs the run.
    const bool running = m_mapping.Page() == TImportMapping::pgZuordnung;
    if (running) {
        MLog->clear();
        // During the run only "Abbrechen" stays usable.
        BtOk->setEnabled(false);
        BtZurueck->setEnabled(false);
        for (QToolButton *b : {SpAddOne, SpAddMore, SPRemoveOne, SpRemoveMore})
            b->setEnabled(false);
    }
    bool moved = false;
    // Message and page change are separate results: the text may be empty or not, and moved alone
    // decides whether the new page is filled.
    const QString msg = m_mapping.Next(moved);
    if (!msg.isEmpty()) {
        if (running)
            SB->setText(msg);
        ShowMessage(msg);
    }
    if (moved) {
        if (m_mapping.Page() == TImportMapping::pgZuordnung) {
            Quellinfo->setText(m_mapping.FileName);
            Zielinfo->setText(m_mapping.FixedMode() ? QString() : QStringLiteral("frei wählbar"));
            FillSources();
            // The comma operator keeps both calls under the condition. Selecting the first source
            // also makes the add buttons usable at once.
            if (QTreeWidgetItem *it = LVQuelle->topLevelItem(0))
                it->setSelected(true), LVQuelle->setCurrentItem(it);
            FillTargets();
            if (m_mapping.FixedMode())
                SelectTarget(0);
        } else if (m_mapping.Page() == TImportMapping::pgAusfuehren) {
            Verify3();
        }
    }
    // Needed even when the page did not change: it enables again the buttons that were switched
    // off before the run.
    UpdatePage();
}

// Column 0 carries the running record number, so target c appears in column c + 1. The index c
// addresses both the target names and the reader's columns, whose orders must therefore agree.
bool TImportForm::Verify3()
{
    // The reader holds the values; the grid shows them under the target names.
    const QStringList targets = m_mapping.RunTargets();
    const int records = m_mapping.RecordCount();
    SGResult->clear();
    SGResult->setColumnCount(int(targets.size()) + 1);
    SGResult->setRowCount(std::max(records, 1));
    SB->setText(QStringLiteral("Prüfung 2/5"));
    QStringList header{QStringLiteral("Nr.")};
    SB->setText(QStringLiteral("Prüfung 3/5"));
    header << targets;
    SGResult->setHorizontalHeaderLabels(header);
    SB->setText(QStringLiteral("Prüfung 4/5"));
    // An upper limit of at least 1 avoids the range 0 to 0, which QProgressBar shows as an endless
    // busy display.
    PB->setRange(0, std::max(records, 1));
    for (int k = 0; k < records; ++k)
        SGResult->setItem(k, 0, new QTableWidgetItem(QString::number(k + 1)));
    SB->setText(QStringLiteral("Prüfung 5/5"));
    for (int c = 0; c < targets.size(); ++c) {
        const QStringList *values = m_mapping.Reader().GetColumnValues(c);
        // Null means there are no values for this target; its column keeps its heading and stays
        // empty.
        if (!values)
            continue;
        for (int k = 0; k < values->size(); ++k) {
            SGResult->setItem(k, c + 1, new QTableWidgetItem(values->at(k)));
            // The bar moves at every 500th value and starts afresh for each column: 1200 values
            // set it to 0, 500 and 1000.
            if (k % 500 == 0)
                PB->setValue(k);
        }
    }
    // Hidden because column 0 already numbers the records.
    SGResult->verticalHeader()->setVisible(false);
    PB->setValue(0);
    SB->clear();
    MLog->appendPlainText(QStringLiteral("%1 Datensätze gelesen.").arg(records));
    return true;
}

void TImportForm::BtZurueckClick()
{
    if (m_mapping.Running())
        return;
    if (m_mapping.Back())
        UpdatePage();
}

void TImportForm::BtApplyClick()
{
    // Fills the request before accept() ends the modal loop, since the caller of Execute reads it
    // right after that.
    if (m_request)
        m_mapping.Apply(*m_request);
    accept();
}

void TImportForm::BtCancelClick()
{
    // During a run this only asks the mapping to stop. The form stays open because BtOkClick,
    // still waiting for Next, goes on using it afterwards.
    if (m_mapping.Running()) {
        m_mapping.Cancel();
        return;
    }
    // Calls the base class by name: the form's own reject() leads back to this method and would
    // recurse without end.
    QDialog::reject();
}

void TImportForm::reject()
{
    // Escape during a run stops the run instead of closing under it.
    BtCancelClick();
}

void TImportForm::closeEvent(QCloseEvent *Event)
{
    // Closing the window during a run is treated like <Abbrechen>: the run is told to stop and the
    // window stays, so a second attempt is needed once it has ended.
    if (m_mapping.Running()) {
        m_mapping.Cancel();
        Event->ignore();
        return;
    }
    // When idle, QDialog turns the close into reject(), which passes through BtCancelClick and
    // ends the dialog as not accepted.
    QDialog::closeEvent(Event);
}
