// The catchment areas page of the system editor: area list, details, area check, moving and the
// link of an area to an infiltration design.
#include "Udalmek_Flaechen.h"

#include "Udalmek.h"
#include "Udalmek_Lists.h"
#include "Utanlage.h"
#include "uBedarfFlaechenRules.h"
#include "uDach.h"
#include "uEventClasses.h"
#include "uMainRoutines.h"
#include "uSysTools.h"
#include "uVCLTools.h"
#include "uVersickerungItem.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A row holds a bare pointer to an area that the project owns. Rows therefore have to be rebuilt
// or deleted before their area is freed.
TDach *AreaOf(const QTreeWidgetItem *Item)
{
    return static_cast<TDach *>(RowObject(Item));
}

// The tokens of a load entry's value: designation; type code; points; a further text.
int LoadToken(const QString &Value, int Index)
{
    // For "Hof;2;27" index 1 gives 2 and index 2 gives 27. A missing token or one that is no
    // number gives 0.
    bool ok = false;
    const int v = Value.section(QLatin1Char(';'), Index, Index).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// For these kinds the check mark in the list stands for VSystem 1, for the others for Anschluss.
// SetRowTexts and the itemChanged handler both ask here, so showing and editing use the same
// meaning.
bool UsesDesignBox(int Kind) { return Kind == 2 || Kind == 4 || Kind == 6; }
} // namespace

// The three boxes arrive ready made and are given parents inside this page, so Qt destroys them
// with it; the editor is only borrowed. All widgets are built and filled before the signals are
// connected, so the initial values reach no handler.
TFlaechenPage::TFlaechenPage(TAnlageBear *Editor, QComboBox *MaterialBox, QComboBox *FilterBox, TExtComboBox *LoadBox)
    : m_editor(Editor)
{
    setObjectName(QStringLiteral("PDacher"));
    auto *root = new QVBoxLayout(this);

    LVDacher = BuildObjectList(this, "LVDacher",
                               {QStringLiteral("Fläche (m²)"), QStringLiteral("Bezeichnung"), QStringLiteral("Retention"),
                                QStringLiteral("Abflussbeiwert"), QStringLiteral("Filterwirkung"), QStringLiteral("FB-Pkt."),
                                QStringLiteral("Flächenart")});
    LVDacher->header()->setMinimumSectionSize(60);
    // Six of the seven columns get a width; the last one, the area kind, is left without.
    const int widths[] = {95, 170, 100, 105, 95, 60};
    for (int i = 0; i < 6; ++i)
        LVDacher->setColumnWidth(i, widths[i]);
    const TListMenu menu = BuildListMenu(LVDacher, "PMDachlist", "MID");
    PMDachlist = menu.Menu;
    MIDAdd = menu.Add;
    MIDDel = menu.Del;
    MIDCopy = menu.Copy;

    auto *listButtons = new QHBoxLayout;
    BtDAdd = PageToolButton(this, "BtDAdd", QStringLiteral("&Hinzufügen"));
    BtDDel = PageToolButton(this, "BtDDel", QStringLiteral("&Entfernen"));
    BtDCopy = PageToolButton(this, "BtDCopy", QStringLiteral("&Kopieren"));
    BtDachHoch =
        PageToolButton(this, "BtDachHoch", QStringLiteral("Nach oben"), QStringLiteral("Auffangfläche nach oben verschieben"));
    BtDachRunter = PageToolButton(this, "BtDachRunter", QStringLiteral("Nach unten"),
                                  QStringLiteral("Auffangfläche nach unten verschieben"));
    for (QToolButton *b : {BtDAdd, BtDDel, BtDCopy, BtDachHoch, BtDachRunter})
        listButtons->addWidget(b);
    listButtons->addStretch();
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *p3 = new QHBoxLayout(Panel3);
    p3->setContentsMargins(4, 0, 0, 0);
    LRainInfo = new QLabel(Panel3);
    LRainInfo->setObjectName(QStringLiteral("LRainInfo"));
    p3->addWidget(LRainInfo);
    listButtons->addWidget(new QLabel(QStringLiteral("Summe der angeschlossenen Flächen:"), this));
    EDFlache = BuildSumLabel(this, "EDFlache", QStringLiteral("0 m²"));
    listButtons->addWidget(EDFlache);
    root->addWidget(LVDacher, 3);
    root->addLayout(listButtons);

    GroupBox4 = new QGroupBox(QStringLiteral("Ausgewählte Auffangfläche"), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    auto *g = new QGridLayout(GroupBox4);
    eAFBezeichnung = new QLineEdit(GroupBox4);
    eAFBezeichnung->setObjectName(QStringLiteral("eAFBezeichnung"));
    AF1F = new QSpinBox(GroupBox4);
    AF1F->setObjectName(QStringLiteral("AF1F"));
    // LVDacherChange clamps to the same bounds before it shows a size, so change both together.
    AF1F->setRange(0, 999999);
    AF1F->setSingleStep(10);
    AF1F->setSuffix(QStringLiteral(" m²"));
    AF1R = MaterialBox;
    // Giving a widget a new parent hides it in Qt, hence the call to show after each of the
    // adopted boxes.
    AF1R->setParent(GroupBox4);
    AF1R->show();
    AF1R->setMinimumContentsLength(24);
    AF1FT = FilterBox;
    AF1FT->setParent(GroupBox4);
    AF1FT->show();
    AF1FT->setMinimumContentsLength(18);
    AF1W = new QSpinBox(GroupBox4);
    AF1W->setObjectName(QStringLiteral("AF1W"));
    AF1W->setRange(0, 100);
    AF1W->setSuffix(QStringLiteral(" %"));
    BtDachBear = PageToolButton(GroupBox4, "BtDachBear", QStringLiteral("Vorgabewerte..."));
    BtFilterBear = PageToolButton(GroupBox4, "BtFilterBear", QStringLiteral("Vorgabewerte..."));
    AF1A = new QCheckBox(QStringLiteral("Anschluss der Auffangfläche"), GroupBox4);
    AF1A->setObjectName(QStringLiteral("AF1A"));
    Label28 = new QLabel(QStringLiteral("(an den Regenwasserspeicher)"), GroupBox4);
    Label28->setObjectName(QStringLiteral("Label28"));
    Label53 = new QLabel(QStringLiteral("Anschluss an Versickerung:"), GroupBox4);
    Label53->setObjectName(QStringLiteral("Label53"));
    CBAFVSystem = new QComboBox(GroupBox4);
    CBAFVSystem->setObjectName(QStringLiteral("CBAFVSystem"));
    // The link target is a dummy: the label opens nothing by itself and just emits linkActivated,
    // which leads to Label29Click.
    Label29 = new QLabel(QStringLiteral("<a href=\"#\">(siehe auch \"Versickerung/Angeschl. befestigte Fläche Au [m²]\")</a>"),
                         GroupBox4);
    Label29->setObjectName(QStringLiteral("Label29"));
    // The row counter moves on with the last widget of each row.
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), GroupBox4), r, 0);
    g->addWidget(eAFBezeichnung, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Fläche:"), GroupBox4), r, 2);
    g->addWidget(AF1F, r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Oberfläche:"), GroupBox4), r, 0);
    g->addWidget(AF1R, r, 1, 1, 3);
    g->addWidget(BtDachBear, r++, 4);
    g->addWidget(new QLabel(QStringLiteral("Filter:"), GroupBox4), r, 0);
    g->addWidget(AF1FT, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Filterwirkung:"), GroupBox4), r, 2);
    g->addWidget(AF1W, r, 3);
    g->addWidget(BtFilterBear, r++, 4);
    g->addWidget(AF1A, r, 0, 1, 2);
    g->addWidget(Label28, r++, 2, 1, 3);
    g->addWidget(Label53, r, 0);
    g->addWidget(CBAFVSystem, r++, 1);
    g->addWidget(Label29, r++, 0, 1, 5);
    g->setColumnStretch(1, 1);

    GBM153ARED = new QGroupBox(QStringLiteral("Flächenbelastung nach DWA-M 153:"), this);
    GBM153ARED->setObjectName(QStringLiteral("GBM153ARED"));
    auto *m = new QHBoxLayout(GBM153ARED);
    CBDachFBewertung = LoadBox;
    CBDachFBewertung->setParent(GBM153ARED);
    CBDachFBewertung->show();
    eDachFBewertung = new QLineEdit(GBM153ARED);
    eDachFBewertung->setObjectName(QStringLiteral("eDachFBewertung"));
    // Read-only because the points come from the chosen load entry. AF1FChange reads them back
    // from this field, so it carries data and is not just for show.
    eDachFBewertung->setReadOnly(true);
    eDachFBewertung->setMaximumWidth(60);
    m->addWidget(CBDachFBewertung, 1);
    m->addWidget(new QLabel(QStringLiteral("Punkte:"), GBM153ARED));
    m->addWidget(eDachFBewertung);

    GBUFNDachArt = new QGroupBox(QStringLiteral("Flächenart (Überflutungsnachweis):"), this);
    GBUFNDachArt->setObjectName(QStringLiteral("GBUFNDachArt"));
    auto *a = new QHBoxLayout(GBUFNDachArt);
    CBDachArt = new QComboBox(GBUFNDachArt);
    CBDachArt->setObjectName(QStringLiteral("CBDachArt"));
    // The order matters: the index is cast straight to TDachArt and back, with 0 for a kind not
    // yet defined.
    CBDachArt->addItems({QStringLiteral("- undefiniert, bitte festlegen -"), QStringLiteral("Gebäudedachfläche"),
                         QStringLiteral("Fläche ausserhalb von Gebäuden")});
    a->addWidget(CBDachArt, 1);

    auto *details = new QHBoxLayout;
    details->addWidget(GroupBox4, 3);
    // The stretch stays the last item of this layout; Adopt inserts further widgets just ahead of
    // it.
    m_side = new QVBoxLayout;
    m_side->addWidget(Panel3);
    m_side->addWidget(GBM153ARED);
    m_side->addWidget(GBUFNDachArt);
    m_side->addStretch();
    details->addLayout(m_side, 2);
    root->addLayout(details, 2);

    // Taken once all direct children exist. A direct child added later is missing from this list,
    // and that is how AdoptStray recognises it.
    m_own = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    connect(BtDAdd, &QToolButton::clicked, this, [this] { BtDAddClick(); });
    connect(MIDAdd, &QAction::triggered, this, [this] { BtDAddClick(); });
    connect(BtDDel, &QToolButton::clicked, this, [this] { BtDDelClick(); });
    connect(MIDDel, &QAction::triggered, this, [this] { BtDDelClick(); });
    connect(BtDCopy, &QToolButton::clicked, this, [this] { BtDCopyClick(); });
    connect(MIDCopy, &QAction::triggered, this, [this] { BtDCopyClick(); });
    connect(BtDachHoch, &QToolButton::clicked, this, [this] { MoveArea(-1); });
    connect(BtDachRunter, &QToolButton::clicked, this, [this] { MoveArea(1); });
    connect(LVDacher, &QTreeWidget::currentItemChanged, this, [this] { LVDacherChange(); });
    connect(LVDacher, &QTreeWidget::itemClicked, this, [this] { UpdateAreaSum(false); });
    // itemChanged also fires when code sets a text or a check mark, so rows being filled are
    // passed over.
    connect(LVDacher, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *Item) {
        if (m_filling)
            return;
        TDach *d = AreaOf(Item);
        if (!d)
            return;
        const bool checked = Item->checkState(0) == Qt::Checked;
        const int kind = m_editor->ProjectMode();
        TProjekt *p = m_editor->Projekt();
        m_editor->SetModified(true);
        if (UsesDesignBox(kind)) {
            // The box links the area to the first design, whichever design is selected.
            TVersickerungItem *first = p->VersickerungsItems()->GetItem(0);
            // Ends the handler when the box agrees with the area, as after a mere text change. An
            // area linked to design 2 shows an empty box; checking it links the area to design 1.
            if (checked == (d->VSystem == 1))
                return;
            if (checked) {
                if (first)
                    first->AddDach(d);
                d->VSystem = 1;
            } else {
                if (first)
                    first->RemoveDach(d);
                d->VSystem = 0;
            }
        } else {
            if (checked == d->Anschluss)
                return;
            d->Anschluss = checked;
        }
        // The detail fields show the current row, so a box clicked in another row leaves them
        // alone.
        if (Item == LVDacher->currentItem())
            LVDacherChange();
        UpdateAreaSum(false);
        if (m_editor->OnConnectedAreaChanged)
            m_editor->OnConnectedAreaChanged();
    });
    // textChanged and valueChanged also fire when code sets a value, so these handlers test
    // asShowingItem. The clicked and activated signals below come from the user alone.
    connect(eAFBezeichnung, &QLineEdit::textChanged, this, [this] { eAFBezeichnungChange(); });
    connect(AF1F, &QSpinBox::valueChanged, this, [this] { AF1FChange(); });
    connect(AF1A, &QCheckBox::clicked, this, [this] { AF1FChange(); });
    // The one connection that passes true: a surface type was picked, so its table value may
    // replace the runoff coefficient.
    connect(AF1R, &QComboBox::activated, this, [this] { AF1FChange(true); });
    connect(CBAFVSystem, &QComboBox::activated, this, [this] { AF1FChange(); });
    connect(CBDachArt, &QComboBox::activated, this, [this] { AF1FChange(); });
    connect(AF1FT, &QComboBox::activated, this, [this] { AF1FTChange(); });
    connect(AF1W, &QSpinBox::valueChanged, this, [this] { AF1WChange(); });
    connect(CBDachFBewertung, &QComboBox::activated, this, [this] { CBDachFBewertungChange(); });
    connect(Label29, &QLabel::linkActivated, this, [this] { Label29Click(); });
    connect(BtDachBear, &QToolButton::clicked, this, [this] { m_editor->OpenDefaultsDialog(1); });
    connect(BtFilterBear, &QToolButton::clicked, this, [this] { m_editor->OpenDefaultsDialog(1); });
    ApplyEnableRules();
}

void TFlaechenPage::Adopt(QWidget *W)
{
    // A child of a page not yet on screen counts as hidden too, so only a widget hidden explicitly
    // is treated as such. This has to be read first, because setParent hides the widget.
    const bool shown = !(W->isHidden() && W->testAttribute(Qt::WA_WState_ExplicitShowHide));
    W->setParent(this);
    if (shown) {
        // Inserted ahead of the closing stretch. An explicitly hidden widget becomes a child of
        // the page but gets no place in the layout.
        m_side->insertWidget(m_side->count() - 1, W);
        W->show();
    }
    m_own.append(W);
}

void TFlaechenPage::AdoptFrom(QWidget *OldPage)
{
    // findChildren returns a list of its own, so Adopt can move children out of the old page while
    // the loop runs.
    for (QWidget *w : OldPage->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        Adopt(w);
}

void TFlaechenPage::AdoptStray()
{
    // Takes in direct children that are not yet known. Windows of their own, such as dialogs with
    // this page as parent, stay as they are.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!m_own.contains(w) && !w->isWindow())
            Adopt(w);
}

// ------------------------------------------------------------------------------------------
// Area check and list

bool TFlaechenPage::UpdateAreaSum(bool Report)
{
    TAnlageBearState &state = m_editor->State();
    // A nested call does no calculation and answers with the result flag as last stored.
    if (state.Test(asAreaSum)) {
        CheckBusy(true);
        return m_editor->ResultFlags().AreasPresent;
    }
    TStateGuard guard(state, asAreaSum);
    TProjekt *p = m_editor->Projekt();
    const double total = AreaTotal(*p, m_editor->ProjectMode());
    const bool present = total > 0;
    EDFlache->setText(AreaSumText(present, total));
    if (!present && Report) {
        // Counts from 1, so that the message names the area's place in the list as the user sees
        // it.
        int pos = 0;
        for (const auto &d : p->Daecher()) {
            ++pos;
            if (d->Anschluss && d->Flache < 1)
                m_editor->AddFehler(QStringLiteral("Angeschlossene Auffangfläche %1 = \"%2\" hat keine Fläche")
                                        .arg(pos)
                                        .arg(d->Bezeichner),
                                    2);
        }
        m_editor->AddFehler(QStringLiteral("Es wurden keine Auffangflächen definiert oder angeschlossen."), 3, true,
                            QStringLiteral("Bitte geben Sie diese auf der Karteireiterseite \"Auffangflächen\" an."));
    }
    // While the pages are being stored the label alone is refreshed. Otherwise the flag is
    // updated, and without any area an earlier simulation no longer counts as finished.
    if (!state.Test(asStoringPages)) {
        m_editor->ResultFlags().AreasPresent = present;
        if (!present)
            p->SimulationFinished = false;
    }
    return present;
}

// Setting texts and check marks fires itemChanged, so the callers set m_filling around this call.
// Without it, showing a row would be taken for a click on its box.
void TFlaechenPage::SetRowTexts(QTreeWidgetItem *Item, TDach *Dach)
{
    const QStringList texts = DachRowTexts(*Dach);
    for (int i = 0; i < texts.size(); ++i)
        Item->setText(i, texts[i]);
    const bool checked = UsesDesignBox(m_editor->ProjectMode()) ? Dach->VSystem == 1 : Dach->Anschluss;
    Item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Entry 0 means no design and entry n is design n, which is item n - 1 of the project. VSystem
// uses the same numbers, so the order of entries must not change.
void TFlaechenPage::FillDesignBox()
{
    const QSignalBlocker block(CBAFVSystem);
    const int index = CBAFVSystem->currentIndex();
    CBAFVSystem->clear();
    CBAFVSystem->addItem(QStringLiteral("Nein"));
    TVersickerungsItems *items = m_editor->Projekt()->VersickerungsItems();
    for (int i = 0; i < items->GetItemCount(); ++i)
        CBAFVSystem->addItem(items->GetItem(i)->VAName);
    // The former choice is kept while it is still in range. After designs were removed it falls
    // back to 0.
    CBAFVSystem->setCurrentIndex(index < CBAFVSystem->count() ? index : 0);
}

// Rebuilds all rows from the project, which drops the current row. A caller that wants a selection
// afterwards has to call SelectArea.
void TFlaechenPage::FillList()
{
    FillDesignBox();
    // The old value is put back instead of false, so that a call from within another fill does not
    // end that one early.
    const bool filling = m_filling;
    m_filling = true;
    LVDacher->clear();
    for (const auto &d : m_editor->Projekt()->Daecher()) {
        auto *item = new QTreeWidgetItem(LVDacher);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        SetRowObject(item, d.get());
        SetRowTexts(item, d.get());
    }
    // Has to come before LVDacherChange, which returns at once while m_filling is set.
    m_filling = filling;
    LVDacherChange();
}

// Carries the data from the area to its row, not from the fields to the area, so edits have to be
// stored in the area before this is called.
void TFlaechenPage::RefreshRow()
{
    QTreeWidgetItem *item = LVDacher->currentItem();
    if (TDach *d = AreaOf(item)) {
        const bool filling = m_filling;
        m_filling = true;
        SetRowTexts(item, d);
        m_filling = filling;
    }
    UpdateAreaSum(false);
    LVDacher->viewport()->update();
    ApplyEnableRules();
}

TDach *TFlaechenPage::SelectedArea() const
{
    QTreeWidgetItem *item = LVDacher->currentItem();
    // Qt keeps the current row apart from the selection, and a row can be current without being
    // selected. Edits and commands need both, so a merely current row gives null.
    return item && item->isSelected() ? AreaOf(item) : nullptr;
}

void TFlaechenPage::SelectArea(const TDach *Dach)
{
    SelectRowObject(LVDacher, Dach);
}

// Kind 0 shows the storage and the design fields, kind 1 the storage fields, kinds 2 and 6 the
// design fields. Kind 4 shows neither, but it does show the load group.
void TFlaechenPage::ApplyProjectKind(int Kind)
{
    const bool storage = Kind == 0 || Kind == 1;
    Panel3->setVisible(storage);
    AF1A->setVisible(storage);
    Label28->setVisible(storage);
    const bool design = Kind == 0 || Kind == 2 || Kind == 6;
    for (QWidget *w : std::initializer_list<QWidget *>{CBAFVSystem, Label29, Label53})
        w->setVisible(design);
    GBM153ARED->setVisible(Kind == 0 || Kind == 2 || Kind == 4 || Kind == 6);
    AdoptStray();
    // The boxes mean connection to the storage or to the infiltration design.
    FillList();
}

void TFlaechenPage::ApplyEnableRules()
{
    // Does nothing while an area is being shown; LVDacherChange therefore calls it before it sets
    // that state.
    if (m_editor->State().Test(asShowingItem))
        return;
    QTreeWidgetItem *item = LVDacher->currentItem();
    const bool selected = SelectedArea() != nullptr;
    // Without a current row this is -1. In a list of three, row 0 can move down, row 1 both ways
    // and row 2 up.
    const int row = item ? LVDacher->indexOfTopLevelItem(item) : -1;
    BtDachHoch->setEnabled(selected && row > 0);
    BtDachRunter->setEnabled(selected && row < LVDacher->topLevelItemCount() - 1);
    for (QWidget *w : std::initializer_list<QWidget *>{GroupBox4, GBM153ARED, AF1F, AF1R})
        w->setEnabled(selected);
    ApplyListCommandRules(selected, BtDAdd, BtDDel, BtDCopy, {PMDachlist, MIDAdd, MIDDel, MIDCopy});
}

void TFlaechenPage::LVDacherChange()
{
    if (m_filling)
        return;
    ApplyEnableRules();
    TAnlageBearState &state = m_editor->State();
    // The former state is restored at the end, in case a caller had already set it.
    const bool showing = state.Test(asShowingItem);
    state.Set(asShowingItem);
    // The two locks guard different ways: asShowingItem keeps the field handlers from writing
    // half-filled fields back into the area, m_filling holds off the handlers of the list.
    m_filling = true;
    try {
        if (TDach *d = SelectedArea()) {
            AF1A->setChecked(d->Anschluss);
            eAFBezeichnung->setText(d->Bezeichner);
            // A size field that has the focus is left alone, so a refresh does not overwrite what
            // is being typed.
            if (!AF1F->hasFocus())
                AF1F->setValue(std::clamp(d->Flache, 0, 999999));
            // A surface type missing from the table gives index -1, and the box stays empty.
            AF1R->setCurrentIndex(AF1R->findText(d->cRetention, Qt::MatchExactly));
            AF1FT->setCurrentIndex(AF1FT->findText(d->cFilter, Qt::MatchExactly));
            // A design number beyond the box is shown as entry 0; the area's own number is not
            // changed by that.
            CBAFVSystem->setCurrentIndex(d->VSystem >= 0 && d->VSystem < CBAFVSystem->count() ? d->VSystem : 0);
            // The load entry with the area's type and points.
            CBDachFBewertung->setCurrentIndex(-1);
            for (int i = 0; i < CBDachFBewertung->count(); ++i) {
                const QString value = CBDachFBewertung->Values.value(i);
                // An empty first entry is skipped. LoadToken would read it as class 0 with 0
                // points, and it would match each area that has no load class.
                if (i > 0 || !value.isEmpty())
                    if (LoadToken(value, 1) == d->FlaechenbelastungsTyp && LoadToken(value, 2) == d->FlaechenbelastungsPunkte) {
                        CBDachFBewertung->setCurrentIndex(i);
                        break;
                    }
            }
            eDachFBewertung->setText(QString::number(d->FlaechenbelastungsPunkte));
            CBDachArt->setCurrentIndex(std::clamp(int(d->Art), 0, 2));
            AF1W->setValue(std::clamp(SyncFilterWithTable(*d, m_editor->SLFilter), 0, 100));
        }
    } catch (const std::exception &e) {
        // Reported here instead of passed on, so that the lines below still release both locks.
        m_editor->HandleException(e);
    }
    // Plain false is right, because the method returns at the top when the lock is already set.
    m_filling = false;
    UpdateAreaSum(false);
    if (m_editor->OnConnectedAreaChanged)
        m_editor->OnConnectedAreaChanged();
    // Released after the sum and the callback, so that fields they touch do not count as edits by
    // the user.
    state.Set(asShowingItem, showing);
}

// ------------------------------------------------------------------------------------------
// Edits

void TFlaechenPage::AreaChanged()
{
    // The row and the sum are brought up to date first, so the callback already finds the new
    // total.
    RefreshRow();
    if (m_editor->OnConnectedAreaChanged)
        m_editor->OnConnectedAreaChanged();
}

// Serves several fields and writes nearly the whole group back at once. That works because
// LVDacherChange has filled the fields from the same area; a field left unfilled there would
// overwrite the area's value here.
void TFlaechenPage::AF1FChange(bool MaterialChosen)
{
    if (m_editor->State().Test(asShowingItem))
        return;
    TDach *d = SelectedArea();
    if (!d)
        return;
    m_editor->SetModified(true);
    // Withdrawn until RefreshRow recalculates the sum at the end of the edit.
    m_editor->ResultFlags().AreasPresent = false;
    // The runoff coefficient of an area without a surface type from the table (every area of the
    // shipped examples) must survive a changed size, connection, kind, design or filter.
    if (MaterialChosen)
        ApplyMaterial(*d, m_editor->SLRetention, AF1R->currentText());
    d->Anschluss = AF1A->isChecked();
    d->Bezeichner = eAFBezeichnung->text();
    d->Flache = AF1F->value();
    // The load text is the one of the entry picked; an area whose load class and points stay
    // keeps its own wording (the box shows the catalogue's wording of the same class).
    const int punkte = StrToIntSafe(eDachFBewertung->text());
    // With no entry chosen the class is 0.
    const int typ = CBDachFBewertung->currentIndex() >= 0 ? LoadToken(CBDachFBewertung->SelectedValue(), 1) : 0;
    if (typ != d->FlaechenbelastungsTyp || punkte != d->FlaechenbelastungsPunkte || d->FlaechenbelastungsText.isEmpty())
        d->FlaechenbelastungsText = CBDachFBewertung->currentText();
    d->FlaechenbelastungsPunkte = punkte;
    d->FlaechenbelastungsTyp = typ;
    d->Art = TDachArt(std::clamp(CBDachArt->currentIndex(), 0, 2));
    TProjekt *p = m_editor->Projekt();
    const int index = CBAFVSystem->currentIndex();
    // The link is touched only when the choice differs from the stored number and a variant is
    // active.
    if (index != d->VSystem && p->AktiveVariante()) {
        TVersickerungsItems *items = p->VersickerungsItems();
        // Entry 1 is item 0 of the designs. The design's list and the number in the area are
        // changed together, as both record the link.
        if (index >= 1 && index <= items->GetItemCount()) {
            items->GetItem(index - 1)->AddDach(d);
            d->VSystem = index;
        } else {
            // Out of every design's list, not only without its number.
            items->ForgetDach(d);
            d->VSystem = 0;
        }
    }
    AreaChanged();
}

void TFlaechenPage::AF1FTChange()
{
    if (m_editor->State().Test(asShowingItem))
        return;
    if (TDach *d = SelectedArea()) {
        m_editor->SetModified(true);
        m_editor->ResultFlags().AreasPresent = false;
        ApplyFilterType(*d, m_editor->SLFilter, AF1FT->currentText());
        // Shows the table's value for the new type in the efficiency field before the row is
        // redrawn.
        ShowFilterEfficiency();
        RefreshRow();
    }
    if (m_editor->OnConnectedAreaChanged)
        m_editor->OnConnectedAreaChanged();
}

void TFlaechenPage::ShowFilterEfficiency()
{
    if (m_editor->State().Test(asLoading))
        return;
    // Without this state AF1WChange would take the new value for a typed one and clear the filter
    // type just chosen.
    TStateGuard showing(m_editor->State(), asShowingItem);
    AF1W->setValue(std::clamp(FilterEfficiencyOfType(m_editor->SLFilter, AF1FT->currentText()), 0, 100));
}

void TFlaechenPage::AF1WChange()
{
    if (m_editor->State().Test(asShowingItem))
        return;
    TDach *d = SelectedArea();
    if (!d)
        return;
    // Reached by typed values alone: values set by LVDacherChange or ShowFilterEfficiency arrive
    // with asShowingItem set and were turned away above.
    m_editor->SetModified(true);
    m_editor->ResultFlags().AreasPresent = false;
    ApplyFilterEfficiency(*d, AF1W->value());
    {
        // A typed efficiency belongs to no filter type.
        const QSignalBlocker block(AF1FT);
        AF1FT->setCurrentIndex(-1);
    }
    AreaChanged();
}

void TFlaechenPage::eAFBezeichnungChange()
{
    if (m_editor->State().Test(asShowingItem))
        return;
    if (TDach *d = SelectedArea()) {
        // Runs with each keystroke, so it stores the name and redraws the row without AF1FChange.
        // The connected area does not depend on the name, and its callback is not needed.
        d->Bezeichner = eAFBezeichnung->text();
        m_editor->SetModified(true);
        RefreshRow();
    }
}

void TFlaechenPage::CBDachFBewertungChange()
{
    const QString value = CBDachFBewertung->SelectedValue();
    // The points field has to be filled before AF1FChange runs, because that method reads the
    // points from it. An entry "Hof;2;27" shows 27.
    eDachFBewertung->setText(CBDachFBewertung->currentIndex() >= 0 ? QString::number(LoadToken(value, 2)) : QStringLiteral("0"));
    // An entry picked brings its own wording, also for the class and points the area had.
    if (TDach *d = SelectedArea(); d && !m_editor->State().Test(asShowingItem))
        d->FlaechenbelastungsText = CBDachFBewertung->currentText();
    AF1FChange();
}

// ------------------------------------------------------------------------------------------
// Add, remove, copy, move

void TFlaechenPage::BtDAddClick()
{
    TDach *d = m_editor->Projekt()->AddDach();
    // Numbered by the rows present, so with three areas in the list the new one ends in 4.
    d->Bezeichner = QStringLiteral("Auffangfläche") + QStringLiteral(" ") + QString::number(LVDacher->topLevelItemCount() + 1);
    d->Anschluss = true;
    // The row has to exist before it can be selected, so the list is rebuilt first.
    FillList();
    SelectArea(d);
    // More than one entry means that there is at least one design. The new area is linked to the
    // first one through AF1FChange, which works on the selected area; SelectArea therefore has to
    // come before this.
    if (CBAFVSystem->count() > 1) {
        CBAFVSystem->setCurrentIndex(1);
        AF1FChange();
    }
    m_editor->SetModified(true);
    UpdateAreaSum(false);
}

void TFlaechenPage::BtDDelClick()
{
    TDach *d = SelectedArea();
    if (!d)
        return;
    const bool filling = m_filling;
    // Deleting the current row makes Qt choose another one. The lock keeps that change from
    // loading fields halfway through the removal.
    m_filling = true;
    // The row goes before the area, so that no row is left with a pointer to a freed area.
    delete LVDacher->currentItem();
    LVDacher->setCurrentItem(nullptr);
    m_filling = filling;
    // Freeing the area takes it out of every design's list.
    m_editor->Projekt()->DeleteDach(d);
    // Called by hand, because the selection changes above were held back by the lock.
    LVDacherChange();
    UpdateAreaSum(false);
    if (m_editor->OnConnectedAreaChanged)
        m_editor->OnConnectedAreaChanged();
    m_editor->SetModified(true);
}

void TFlaechenPage::BtDCopyClick()
{
    TDach *d = SelectedArea();
    if (!d) {
        ShowCopyNeedsSelection(m_editor);
        return;
    }
    TProjekt *p = m_editor->Projekt();
    // The first function creates the target in the project, the second removes it again if the
    // copy fails. Null means there is no copy to go on with.
    TDach *copy = CopyThroughStream(*d, [p] { return p->AddDach(); }, [p](TDach *C) { p->DeleteDach(C); });
    if (!copy)
        return;
    QStringList others;
    for (const auto &o : p->Daecher())
        if (o.get() != copy)
            others.append(o->Bezeichner);
    copy->Bezeichner = CopyName(d->Bezeichner, others);
    // The copy is in no design's list, so it must not keep the number of its source. The user
    // links it anew.
    copy->VSystem = 0;
    FillList();
    UpdateAreaSum(false);
    SelectArea(copy);
    m_editor->SetModified(true);
}

// Swaps the area with its neighbour: -1 moves it up, 1 moves it down. At index 2 a Delta of -1
// exchanges the places 2 and 1.
void TFlaechenPage::MoveArea(int Delta)
{
    TDach *d = SelectedArea();
    if (!d)
        return;
    try {
        TProjekt *p = m_editor->Projekt();
        int index = -1;
        for (int i = 0; i < int(p->Daecher().size()); ++i)
            if (p->Daecher()[size_t(i)].get() == d)
                index = i;
        // A refused exchange leaves the list and the modified mark as they were.
        if (!p->ExchangeDach(index, index + Delta))
            return;
        FillList();
        // The selection follows the area, so repeated clicks keep moving the same one.
        SelectArea(d);
        m_editor->SetModified(true);
    } catch (const std::exception &e) {
        // A failure is logged under the name of the button that was used; no message box appears
        // here.
        EventHandler()->AddEvent(Delta < 0 ? QStringLiteral("BtDachHoch") : QStringLiteral("BtDachRunter"),
                                 QString::fromLocal8Bit(e.what()), 4);
    }
}

void TFlaechenPage::Label29Click()
{
    // The link does nothing when the infiltration page is not shown for this project.
    if (!m_editor->IsPageShown(pgVersickerung))
        return;
    // The page comes first, then the design named in the box is selected, and last the focus moves
    // to the field there. The field is found by its object name, so renaming it would break the
    // jump silently.
    m_editor->ShowEditorPage(pgVersickerung);
    if (m_editor->OnSelectDesignByName)
        m_editor->OnSelectDesignByName(CBAFVSystem->currentText());
    if (QWidget *w = m_editor->findChild<QWidget *>(QStringLiteral("EVsAred")))
        w->setFocus();
}
