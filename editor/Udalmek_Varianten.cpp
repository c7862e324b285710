// The list of the project's infiltration and retention designs on the infiltration sheet: adding,
// renaming, deleting and selecting a design. A design's number (its 1-based position) is what
// the catchment areas keep as their link, so removing a design renumbers the links behind it.
#include "Udalmek.h"
#include "Udalmek_Flaechen.h"
#include "Udalmek_M153.h"
#include "Udalmek_Versickerung.h"

#include "Utanlage.h"
#include "uDach.h"
#include "uEventClasses.h"
#include "uFormTakefrom.h"
#include "uSysTools.h"
#include "uVCLTools.h"
#include "uVersickerungItem.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Makes a text-only button for the design list. The object name is read as Latin-1, so it has to
// stay plain ASCII; the parent widget owns the button.
QToolButton *VariantButton(QWidget *Parent, const char *Name, const QString &Caption, const QString &Hint)
{
    auto *b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(Caption);
    b->setToolTip(Hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}
} // namespace

// Builds the tab with the design list, its buttons, the details box and the context menu.
// NBVersHaupt must exist before this runs, because the page is added to it first. Each button and
// its menu entry call the same handler, so a change to one command reaches both ways in.
void TAnlageBear::BuildVariantenPage(QWidget *Page)
{
    TVersickerungUi &u = *m_vers;
    Page->setObjectName(QStringLiteral("PAnlagenliste"));
    u.NBVersHaupt->addTab(Page, QStringLiteral("Mehrere Anlagen verwalten"));
    auto *l = new QGridLayout(Page);

    l->addWidget(new QLabel(QStringLiteral("Anlagenliste"), Page), 0, 0);
    u.TVSAnlage = new QTreeWidget(Page);
    u.TVSAnlage->setObjectName(QStringLiteral("TVSAnlage"));
    u.TVSAnlage->setColumnCount(1);
    u.TVSAnlage->setHeaderHidden(true);
    u.TVSAnlage->setRootIsDecorated(false);
    u.TVSAnlage->setItemsExpandable(false);
    u.TVSAnlage->setSelectionMode(QAbstractItemView::SingleSelection);
    // The edit key or a click on the selected node opens the in-place editor. This works only for
    // nodes carrying ItemIsEditable, which FillVariantTree and AddVariant set on their nodes.
    u.TVSAnlage->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    u.TVSAnlage->setContextMenuPolicy(Qt::CustomContextMenu);
    u.TVSAnlage->setToolTip(QStringLiteral("Hier können sie eine oder mehrere Versickerungen parallel bemessen. "
                                           "Beachten Sie zur Anlagenliste die Hilfe oder fragen Sie die Hotline"));
    u.TVSAnlage->setMinimumWidth(260);
    l->addWidget(u.TVSAnlage, 1, 0);

    auto *buttons = new QHBoxLayout;
    u.SBtAddVAClick = VariantButton(Page, "SBtAddVAClick", QStringLiteral("Hinzufügen..."),
                                    QStringLiteral("Neue Versickerung hinzufügen"));
    u.SPBVersickerungRetentionumbenennen1 = VariantButton(Page, "SPBVersickerungRetentionumbenennen1",
                                                          QStringLiteral("Umbenennen"),
                                                          QStringLiteral("Ausgewählte Versickerung umbenennen"));
    u.SBtDelVA = VariantButton(Page, "SBtDelVA", QStringLiteral("Entfernen"),
                               QStringLiteral("Ausgewählte Versickerung entfernen"));
    buttons->addWidget(u.SBtAddVAClick);
    buttons->addWidget(u.SPBVersickerungRetentionumbenennen1);
    buttons->addWidget(u.SBtDelVA);
    buttons->addStretch();
    l->addLayout(buttons, 2, 0);

    u.GBVADetails = new QGroupBox(QStringLiteral("Details zur gewählten Bemessung:"), Page);
    u.GBVADetails->setObjectName(QStringLiteral("GBVADetails"));
    auto *dl = new QVBoxLayout(u.GBVADetails);
    u.LVADetails = new QLabel(u.GBVADetails);
    u.LVADetails->setObjectName(QStringLiteral("LVADetails"));
    u.LVADetails->setWordWrap(true);
    u.LVADetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    dl->addWidget(u.LVADetails);
    dl->addStretch();
    l->addWidget(u.GBVADetails, 0, 1, 3, 1);
    l->setColumnStretch(0, 2);
    l->setColumnStretch(1, 3);
    l->setRowStretch(1, 1);

    // The menu belongs to the editor, not to the page.
    u.PMVers = new QMenu(this);
    u.PMVers->setObjectName(QStringLiteral("PMVers"));
    u.BtAddVA = u.PMVers->addAction(QStringLiteral("Neue Versickerung/Retention..."));
    u.BtAddVA->setObjectName(QStringLiteral("BtAddVA"));
    u.PMVers->addSeparator();
    u.VersickerungRetentionumbenennen1 = u.PMVers->addAction(QStringLiteral("Versickerung/Retention umbenennen"));
    u.VersickerungRetentionumbenennen1->setObjectName(QStringLiteral("VersickerungRetentionumbenennen1"));
    u.BtDelVA = u.PMVers->addAction(QStringLiteral("Versickerung/Retention löschen"));
    u.BtDelVA->setObjectName(QStringLiteral("BtDelVA"));

    // Qt signals a new current item for selections made by code as well as by the user. Code that
    // moves the selection without wanting the handler blocks the signals or sets asVariantEdit.
    connect(u.TVSAnlage, &QTreeWidget::currentItemChanged, this, [this] { AnlagenAuswahl(); });
    // itemChanged comes for changed flags as well as for changed text, so setFlags on a node in
    // the tree would look like a rename unless it is blocked.
    connect(u.TVSAnlage, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *Node, int) { TVSAnlageEdited(Node, Node->text(0)); });
    connect(u.TVSAnlage, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        // For an item view the position arrives in viewport coordinates, so the viewport has to do
        // the mapping to the screen.
        m_vers->PMVers->popup(m_vers->TVSAnlage->viewport()->mapToGlobal(At));
    });
    connect(u.SBtAddVAClick, &QToolButton::clicked, this, [this] { BtAddVAClick(); });
    connect(u.BtAddVA, &QAction::triggered, this, [this] { BtAddVAClick(); });
    connect(u.SPBVersickerungRetentionumbenennen1, &QToolButton::clicked, this,
            [this] { VersickerungRetentionumbenennen1Click(); });
    connect(u.VersickerungRetentionumbenennen1, &QAction::triggered, this,
            [this] { VersickerungRetentionumbenennen1Click(); });
    connect(u.SBtDelVA, &QToolButton::clicked, this, [this] { BtDelVAClick(); });
    connect(u.BtDelVA, &QAction::triggered, this, [this] { BtDelVAClick(); });

    // The catchment sheet's link label jumps to the design of that name.
    OnSelectDesignByName = [this](const QString &Name) {
        QTreeWidget *tree = m_vers->TVSAnlage;
        // With equal names the first design wins. If no name matches, the tab and the selection
        // stay as they are.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == Name) {
                m_vers->NBVersHaupt->setCurrentIndex(0);
                SelectVariantNode(i);
                return;
            }
    };
}

// Refills the link box and shows the displayed area's link in it. The box index is the link
// itself: 0 stands for no design, n for the design at list position n.
void TAnlageBear::SyncDesignBox()
{
    if (!Flaechen)
        return;
    Flaechen->FillDesignBox();
    // The box shows the link of the area on display, which a renumbering may have moved.
    if (TDach *d = Flaechen->SelectedArea()) {
        // Setting the index only displays the link; unblocked, it would signal as if another
        // design had been picked for the area.
        const QSignalBlocker block(Flaechen->CBAFVSystem);
        // A link outside the box falls back to entry 0 on display, while the area keeps its value.
        // With four entries, link 3 shows entry 3, and link 5 or -1 shows entry 0.
        Flaechen->CBAFVSystem->setCurrentIndex(d->VSystem >= 0 && d->VSystem < Flaechen->CBAFVSystem->count()
                                                   ? d->VSystem
                                                   : 0);
    }
}

// Rebuilds the tree in the order of the project's items. Node position and item index must agree,
// since the other methods use one for the other.
void TAnlageBear::FillVariantTree()
{
    TVersickerungUi &u = *m_vers;
    TVersickerungsItems *items = m_projekt->VersickerungsItems();
    {
        // Blocks the signals for the whole rebuild. Otherwise setFlags would reach the rename
        // handler, and clearing or selecting would run AnlagenAuswahl on a half-filled tree.
        const QSignalBlocker block(u.TVSAnlage);
        u.TVSAnlage->clear();
        for (int i = 0; i < items->GetItemCount(); ++i) {
            auto *node = new QTreeWidgetItem(u.TVSAnlage, {items->GetItem(i)->VAName});
            node->setFlags(node->flags() | Qt::ItemIsEditable);
        }
        // The project's active design stays the current one: the selection that follows the
        // filling makes the current node's design active.
        const int aktiv = m_projekt->AktiveVariante() ? items->IndexOf(m_projekt->AktiveVariante()) : -1;
        // Without an active design the index is -1 and the first node becomes current. In an empty
        // tree topLevelItem gives null and nothing is selected.
        if (QTreeWidgetItem *node = u.TVSAnlage->topLevelItem(std::max(0, aktiv)))
            u.TVSAnlage->setCurrentItem(node);
    }
    SyncDesignBox();
    UpdateVariantCommands();
}

// Gives 0 both for the first node and for no selection, so a caller has to know that the list is
// not empty before using the result as an index.
int TAnlageBear::GetSelectedVariantIndex() const
{
    QTreeWidget *tree = m_vers->TVSAnlage;
    QTreeWidgetItem *node = tree->currentItem();
    return node ? std::max(0, tree->indexOfTopLevelItem(node)) : 0;
}

// An index outside the tree, -1 included, leaves the selection alone. Choosing the node that is
// already current raises no signal, so a caller that needs the handler then has to call
// AnlagenAuswahl itself.
void TAnlageBear::SelectVariantNode(int Index)
{
    QTreeWidget *tree = m_vers->TVSAnlage;
    if (QTreeWidgetItem *node = tree->topLevelItem(Index))
        tree->setCurrentItem(node);
}

// Deleting is offered only while more than one design exists, the same limit BtDelVAClick checks.
// The type in the details text comes from CBAnlage, so it fits the active design only once the
// page has been switched.
void TAnlageBear::UpdateVariantCommands()
{
    TVersickerungUi &u = *m_vers;
    const bool several = u.TVSAnlage->topLevelItemCount() > 1;
    u.BtDelVA->setEnabled(several);
    u.SBtDelVA->setEnabled(several);
    SyncDesignBox();
    if (TVersickerungItem *item = m_projekt->AktiveVariante())
        u.LVADetails->setText(QStringLiteral("Bezeichnung: %1\nAnlagentyp: %2")
                                  .arg(item->VAName, u.CBAnlage->currentText()));
}

// Switches the page to the design selected in the tree. The order matters: the page is stored into
// the design being left, then the project's active design changes, then the page is filled from
// the new one.
void TAnlageBear::AnlagenAuswahl()
{
    UpdateVariantCommands();
    // During asVariantEdit the tree and the project's items can differ in length or order, so a
    // tree index may not be used to pick a design.
    if (m_state.Test(asVariantEdit) || IsUpdating())
        return;
    TVersickerungUi &u = *m_vers;
    // The project's active design is still the one being left: the page goes into it.
    if (!m_state.Test(asVariantSelect) && u.CBAnlage->currentIndex() >= 0)
        StoreVersickerungPage(GetAnlagentyp(), false);
    TVersickerungsItems *items = m_projekt->VersickerungsItems();
    if (items->GetItemCount() > 0) {
        // From here on the active design is the new one, which is why the storing has to come
        // first. A result of -1 means there is no type to show, and the type box goes to its first
        // entry.
        const int typ = m_projekt->SelectVersickerungItem(GetSelectedVariantIndex());
        // The page now shows another design: nothing of it may be stored into the new one.
        u.LastTyp = -1;
        if (typ == -1) {
            if (u.CBAnlage->count() > 0)
                u.CBAnlage->setCurrentIndex(0);
        } else {
            SelectAnlagentyp(typ);
            if (M153Page)
                M153Page->ShowM153Page();
            Anlagentypwechsel();
            if (TVersickerungItem *item = m_projekt->AktiveVariante()) {
                const int before = CBKies->currentIndex();
                // findText gives -1 for a soil type that the box does not list. The box is then
                // empty and the kf field keeps its text.
                CBKies->setCurrentIndex(CBKies->findText(item->GetBodenart()));
                if (CBKies->currentIndex() != before && CBKies->currentIndex() >= 0) {
                    // The kf value is filled in only when the soil entry really changed.
                    // BeginUpdate makes IsUpdating true, so handlers that test it can tell this
                    // from user input.
                    BeginUpdate();
                    u.EVsKf->setText(CBKies->Values.value(CBKies->currentIndex()));
                    EndUpdate();
                }
            }
            SelectAnlagentyp(typ);
        }
    }
    // The flag is dropped for an empty list too, so no earlier calculation counts for the newly
    // selected design.
    m_projekt->VersickerungBerechnet = false;
    // Remembers whether a load was already running, so that asLoading is cleared below only if it
    // was set here. An outer load keeps its flag.
    const bool wasLoading = m_state.Test(asLoading);
    m_state.Set(asLoading);
    CBKies->setCurrentIndex(-1);
    u.LastTyp = -1;
    Anlagentypwechsel();
    if (!wasLoading)
        m_state.Set(asLoading, false);
    // Called a second time because the call at the top still saw the old active design and the old
    // type text.
    UpdateVariantCommands();
}

// Takes over a name edited in the tree. The text goes to the active design, so this relies on the
// edited node being the current one; the node itself only supplies the position for the link box.
void TAnlageBear::TVSAnlageEdited(QTreeWidgetItem *Node, const QString &Text)
{
    if (m_state.Test(asVariantEdit) || !Node)
        return;
    TVersickerungItem *item = m_projekt->AktiveVariante();
    if (!item)
        return;
    item->VAName = Text;
    OnModify();
    const int index = m_vers->TVSAnlage->indexOfTopLevelItem(Node);
    // The box has the entry for no design in front, hence the offset: the node at index 1 is
    // design 2 and its text is entry 2. The count check skips a box that has not yet been filled
    // that far.
    if (Flaechen && index >= 0 && index + 1 < Flaechen->CBAFVSystem->count())
        Flaechen->CBAFVSystem->setItemText(index + 1, Text);
    UpdateVariantCommands();
}

// Only opens the in-place editor and returns at once. The new name arrives later through
// itemChanged in TVSAnlageEdited.
void TAnlageBear::VersickerungRetentionumbenennen1Click()
{
    QTreeWidget *tree = m_vers->TVSAnlage;
    if (QTreeWidgetItem *node = tree->currentItem()) {
        tree->setFocus();
        tree->editItem(node, 0);
    }
    OnModify();
    SyncDesignBox();
}

void TAnlageBear::BtAddVAClick()
{
    QStringList names;
    QTreeWidget *tree = m_vers->TVSAnlage;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names.append(tree->topLevelItem(i)->text(0));
    // The name may have up to 29 characters of any kind, blanks included. Qt's input masks have
    // no optional any-character slot that takes blanks, so the length is limited instead.
    TFormTakefrom *prompt =
        ExecNeuAnlegen(this, QStringLiteral("Bezeichner für neues Versickerungssystem angeben:"), names, QString(),
                       [this](TFormTakefrom *, const QString &Name) { AddVariant(Name); });
    // The name comes through the callback and not as a result, and the prompt pointer can be null,
    // so it is tested before the length is set.
    if (prompt)
        prompt->eValue->setMaxLength(29);
    OnModify();
}

// Adds a design and selects it. With two designs and the first one current, remembered is 0 and
// the new node gets index 2. The selection goes back to 0 under the guard and then to 2 without
// it, so AnlagenAuswahl stores the page into design 1 before design 3 becomes active.
void TAnlageBear::AddVariant(const QString &Name)
{
    TVersickerungUi &u = *m_vers;
    const QString name = Name.trimmed();
    QTreeWidget *tree = u.TVSAnlage;
    int remembered = -1;
    {
        // The node is selected before its project item exists, so the selection handler must not
        // act on its index yet.
        TStateGuard editing(m_state, asVariantEdit);
        if (QTreeWidgetItem *node = tree->currentItem())
            remembered = tree->indexOfTopLevelItem(node);
        auto *node = new QTreeWidgetItem(tree, {name});
        {
            const QSignalBlocker block(tree);
            node->setFlags(node->flags() | Qt::ItemIsEditable);
        }
        tree->setCurrentItem(node);
        // The new node is the last in the tree, so this relies on AddItem putting the new design
        // at the end of the project's list as well.
        TVersickerungItem *item = m_projekt->VersickerungsItems()->AddItem();
        item->VAName = name;
        item->SetSharedParam(2, StrToFloatSafe(ENPOrt->text(), 0));
        item->SetSharedParam(3, 0.2);
        // Back to the design that is still active, so that its selection below leaves it.
        if (remembered >= 0)
            SelectVariantNode(remembered);
    }
    // Selecting the new node runs the selection handler; it must run also when nothing was
    // selected before (the new node is then selected already and no change is signalled).
    QTreeWidgetItem *last = tree->topLevelItem(tree->topLevelItemCount() - 1);
    if (tree->currentItem() == last)
        AnlagenAuswahl();
    else
        tree->setCurrentItem(last);
    UpdateVariantCommands();
    OnModify();
}

// Deletes the selected design. The areas' links are corrected first, then the active design is
// released, then item and node go at the same index, and only then is another design selected and
// shown.
void TAnlageBear::BtDelVAClick()
{
    TVersickerungUi &u = *m_vers;
    TVersickerungsItems *items = m_projekt->VersickerungsItems();
    if (items->GetItemCount() <= 1)
        return;
    // Only a plain "Ja" deletes: Escape or closing the question keeps the design.
    if (StdMeldung()->ShowFrage(windowTitle(), QStringLiteral("Löschen des ausgewählten Versickerungssystems?"),
                                QString(), QString(), smfJaNein) != 6)
        return;
    QTreeWidget *tree = u.TVSAnlage;
    int index = 0;
    {
        TStateGuard editing(m_state, asVariantEdit);
        // The index is taken before anything is removed, because links, item, node and the later
        // selection all depend on the old position.
        index = GetSelectedVariantIndex();
        const int nummer = index + 1;
        TVersickerungItem *doomed = items->GetItem(index);
        // Links to the deleted design become 0 and higher ones move down by one. Deleting design 2
        // of four turns the links 0, 1, 2, 3, 4 into 0, 1, 0, 2, 3.
        for (const auto &d : m_projekt->Daecher()) {
            if (d->VSystem == nummer) {
                items->ForgetDach(d.get());
                d->VSystem = 0;
            } else if (d->VSystem > nummer) {
                --d->VSystem;
            }
            // Its own list may hold areas that were linked elsewhere since; they keep their link.
            doomed->ForgetDach(d.get());
        }
        // No design is active while one goes, so nothing reads the one being deleted.
        m_projekt->SelectVersickerungItem(-1);
        items->DeleteItem(index);
        // takeTopLevelItem hands the node over to the caller, who has to delete it. Qt moves the
        // current item to a neighbour here, and the guard keeps AnlagenAuswahl from acting on
        // that.
        delete tree->takeTopLevelItem(index);
        m_projekt->SelectVersickerungItem(GetSelectedVariantIndex());
    }
    // The design that moved up into the gap is selected, or the new last one. With four designs,
    // deleting index 1 selects 1 and deleting index 3 selects 2. At least one node remains, so the
    // result is never negative.
    const int select = std::min(index, tree->topLevelItemCount() - 1);
    {
        TStateGuard editing(m_state, asVariantEdit);
        SelectVariantNode(select);
    }
    UpdateVariantCommands();
    {
        // The design now selected is shown; the page still holds the deleted one and is not stored.
        TStateGuard selecting(m_state, asVariantSelect);
        // The node is already current, so selecting it again raises no signal and the direct call
        // to AnlagenAuswahl does the loading. A standard exception from it ends here, and OnModify
        // still runs for the finished deletion.
        try {
            SelectVariantNode(select);
            AnlagenAuswahl();
        } catch (const std::exception &) {
        }
    }
    OnModify();
}
