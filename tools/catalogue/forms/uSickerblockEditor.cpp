/*
 * Shows the element catalogue as an editable table and writes it back to its file on request.
 * Elements holds the records, and the grid is redrawn from it. A typed text travels from the
 * delegate through itemChanged to OnItemChanged, which offers it to the catalogue and then refills
 * the grid with what the catalogue holds. Grid rows count from 0 and catalogue rows from 1, so
 * calls that pass a row across add 1. While m_filling is set, item changes come from the redraw
 * itself and are not committed. Edits stay in memory until SaveElements runs.
 */
#include "uSickerblockEditor.h"

#include "uEventClasses.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int RowHeight = 20;
constexpr int PixelsPerCharacter = 6;
// The type designation grows at most this wide, so that the grid fits the window beside the four
// numbers without scrolling sideways; a longer one is cut short and reads whole in its tip.
constexpr int MaxDesignationWidth = 360;

// One title per catalogue column: FitColumnWidths indexes this list by grid column, so it must
// have at least TElementCatalogue::ColumnCount entries.
const QStringList &ColumnTitles()
{
    static const QStringList Titles{QStringLiteral("#"), QStringLiteral("Typenbezeichnung"),
                                    QStringLiteral("Länge (m)"), QStringLiteral("Breite (m)"),
                                    QStringLiteral("Höhe (m)"), QStringLiteral("SK (1)")};
    return Titles;
}

} // namespace

// ---------------------------------------------------------------------------------------------

void TElementGrid::AddEmptyRow()
{
    // New items are no edits: the grid's change signal stays quiet while they are set.
    const QSignalBlocker Quiet(this);
    const int Row = rowCount();
    setRowCount(Row + 1);
    setRowHeight(Row, RowHeight);
    for (int c = 0; c < columnCount(); ++c) {
        auto *Item = new QTableWidgetItem(c == 0 ? QString::number(Row + 1) : QString());
        if (c == 0)
            Item->setFlags(Item->flags() & ~Qt::ItemIsEditable);
        setItem(Row, c, Item);
    }
}

// The base class decides first whether an editor opens, so a refused edit, such as one in the
// read-only column 0, adds no row. With a single blank row 0, opening its editor creates row 1,
// which gives Enter in the last column a row to move on to.
bool TElementGrid::edit(const QModelIndex &Index, EditTrigger Trigger, QEvent *Event)
{
    const bool Editing = QTableWidget::edit(Index, Trigger, Event);
    if (Editing && Index.isValid() && Index.row() == rowCount() - 1)
        AddEmptyRow();
    return Editing;
}

// ---------------------------------------------------------------------------------------------

TElementCellDelegate::TElementCellDelegate(TElementGrid *Grid)
    : QStyledItemDelegate(Grid), m_grid(Grid)
{
}

bool TElementCellDelegate::eventFilter(QObject *Object, QEvent *Event)
{
    auto *Editor = qobject_cast<QWidget *>(Object);
    if (Editor && Event->type() == QEvent::KeyPress) {
        auto *Key = static_cast<QKeyEvent *>(Event);
        if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
            // The target cell is worked out before the commit, because committing refills the
            // grid. With six columns, Enter in row 2, column 5 leads to row 3, column 1;
            // Shift+Enter in column 1 yields the same cell, so the editor just closes.
            const int Row = m_grid->currentRow();
            const int Column = m_grid->currentColumn();
            const int LastColumn = m_grid->columnCount() - 1;
            int NewRow = Row;
            int NewColumn = Column;
            if (Key->modifiers() & Qt::ShiftModifier) {
                NewColumn = qMax(1, Column - 1);
            } else if (Column < LastColumn) {
                NewColumn = Column + 1;
            } else if (Row < m_grid->rowCount() - 1) {
                NewRow = Row + 1;
                NewColumn = 1;
            }
            // The commit runs OnItemChanged, including any refusal notice, before the editor is
            // closed and the next one opens. NoHint keeps the view from choosing a next cell of
            // its own.
            emit commitData(Editor);
            emit closeEditor(Editor, QAbstractItemDelegate::NoHint);
            if (NewRow != Row || NewColumn != Column) {
                m_grid->setCurrentCell(NewRow, NewColumn);
                m_grid->editItem(m_grid->item(NewRow, NewColumn));
            }
            // The key is used up here; passed on, the base delegate would handle Enter as well and
            // commit and close a second time.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(Object, Event);
}

// ---------------------------------------------------------------------------------------------

TSickerblockEditorForm::TSickerblockEditorForm(const QString &FileName_, QWidget *Parent)
    : QWidget(Parent), FileName(FileName_)
{
    setObjectName(QStringLiteral("SickerblockEditorForm"));
    setWindowTitle(QStringLiteral("Füllkörper-Rigolenelement-Editor zu Ombrix 2009"));

    SG = new TElementGrid(this);
    SG->setObjectName(QStringLiteral("SG"));
    // The columns must exist before ResetGrid, since AddEmptyRow creates its items by column
    // count.
    SG->setColumnCount(TElementCatalogue::ColumnCount);
    SG->setHorizontalHeaderLabels(ColumnTitles());
    SG->verticalHeader()->hide();
    SG->verticalHeader()->setDefaultSectionSize(RowHeight);
    SG->setSelectionMode(QAbstractItemView::SingleSelection);
    SG->setSelectionBehavior(QAbstractItemView::SelectItems);
    SG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
    // The view does not take ownership of a delegate; the grid passed to the constructor becomes
    // its parent and deletes it.
    SG->setItemDelegate(new TElementCellDelegate(SG));
    SG->horizontalHeader()->setHighlightSections(false);

    BtAppend = new QPushButton(QStringLiteral("Hinzufügen"), this);
    BtAppend->setObjectName(QStringLiteral("BtAppend"));
    BtRemove = new QPushButton(QStringLiteral("Entfernen"), this);
    BtRemove->setObjectName(QStringLiteral("BtRemove"));
    BtSave = new QPushButton(QStringLiteral("Speichern"), this);
    BtSave->setObjectName(QStringLiteral("BtSave"));
    BtClose = new QPushButton(QStringLiteral("Schliessen"), this);
    BtClose->setObjectName(QStringLiteral("BtClose"));
    for (QPushButton *B : {BtAppend, BtRemove, BtSave, BtClose})
        B->setAutoDefault(false);

    auto *Buttons = new QHBoxLayout;
    Buttons->addWidget(BtAppend);
    Buttons->addWidget(BtRemove);
    Buttons->addStretch(1);
    Buttons->addWidget(BtSave);
    Buttons->addWidget(BtClose);
    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(SG, 1);
    Layout->addLayout(Buttons);
    // Room for the widest designation column beside the numbers.
    resize(760, 400);

    connect(SG, &QTableWidget::itemChanged, this, &TSickerblockEditorForm::OnItemChanged);
    connect(BtAppend, &QPushButton::clicked, this, &TSickerblockEditorForm::OnAppend);
    connect(BtRemove, &QPushButton::clicked, this, &TSickerblockEditorForm::OnRemove);
    connect(BtSave, &QPushButton::clicked, this, [this] { SaveElements(); });
    connect(BtClose, &QPushButton::clicked, this, &QWidget::close);

    // The header row sets the first column widths; loaded records can only widen them.
    for (int c = 0; c < SG->columnCount(); ++c)
        SG->setColumnWidth(c, 0);
    FitColumnWidths(-1);
    ResetGrid();
    LoadElements();
    FillGrid();
}

// Replaces the records but not the display, so a FillGrid has to follow. A missing file leaves the
// list as it was, which during construction means empty: the grid then starts with one blank row.
void TSickerblockEditorForm::LoadElements()
{
    Elements.Load(FileName);
}

bool TSickerblockEditorForm::SaveElements()
{
    // Save returns an error text on failure and an empty optional on success, so entering this
    // branch means that the file was not written.
    if (const std::optional<QString> Error = Elements.Save(FileName)) {
        // The standard message also goes into the event log.
        StdMeldung()->ShowHinweis(QStringLiteral("Sickerblock-Editor"),
                                  QStringLiteral("Der Elementkatalog konnte nicht gespeichert werden."),
                                  *Error + QStringLiteral(" Die Datei auf dem Datenträger ist unverändert."),
                                  QString(), smfOk);
        return false;
    }
    return true;
}

void TSickerblockEditorForm::SetRowText(int Row, int Column, const QString &Text)
{
    QTableWidgetItem *Item = SG->item(Row, Column);
    if (!Item) {
        Item = new QTableWidgetItem;
        if (Column == 0)
            Item->setFlags(Item->flags() & ~Qt::ItemIsEditable);
        SG->setItem(Row, Column, Item);
    }
    // Unchanged texts are skipped, since each setText raises a change notification.
    if (Item->text() != Text)
        Item->setText(Text);
    if (Column == 1 && Item->toolTip() != Text)
        Item->setToolTip(Text);
}

// Brings the grid in line with Elements and keeps at least one blank row below the records: three
// records give four rows. It adds rows but takes none away, so after a removal ResetGrid must run
// first.
void TSickerblockEditorForm::FillGrid()
{
    // Items are rewritten in place: a refill may run while the grid is committing a cell.
    const bool WasFilling = m_filling;
    m_filling = true;
    const int Count = int(Elements.Lines.size());
    while (SG->rowCount() < Count)
        SG->AddEmptyRow();
    if (SG->rowCount() == Count)
        SG->AddEmptyRow();
    for (int Row = 0; Row < SG->rowCount(); ++Row) {
        for (int c = 0; c < SG->columnCount(); ++c)
            SetRowText(Row, c, Elements.CellText(Row + 1, c));
        FitColumnWidths(Row);
    }
    // The earlier value is restored instead of false, so that a fill running inside another one
    // does not lift the guard too soon.
    m_filling = WasFilling;
}

void TSickerblockEditorForm::ResetGrid()
{
    const bool WasFilling = m_filling;
    m_filling = true;
    SG->setRowCount(0);
    SG->AddEmptyRow();
    m_filling = WasFilling;
}

// Row -1 measures the titles in the header font, other values the cells of that grid row. The 16
// title characters of column 1 ask for 96 pixels, or their real width plus 16 if that is more. A
// designation of 100 characters would ask for at least 600 and is held at 360.
void TSickerblockEditorForm::FitColumnWidths(int Row)
{
    // Columns only ever widen. A character counts 6 pixels, or what the font really needs.
    const QFontMetrics Metrics(Row < 0 ? SG->horizontalHeader()->font() : SG->font());
    for (int c = 0; c < SG->columnCount(); ++c) {
        const QString Text = Row < 0 ? ColumnTitles().at(c)
                                     : (SG->item(Row, c) ? SG->item(Row, c)->text() : QString());
        int Needed = qMax(int(Text.size()) * PixelsPerCharacter, Metrics.horizontalAdvance(Text) + 16);
        if (c == 1)
            Needed = qMin(Needed, MaxDesignationWidth);
        if (SG->columnWidth(c) < Needed)
            SG->setColumnWidth(c, Needed);
    }
}

void TSickerblockEditorForm::OnItemChanged(QTableWidgetItem *Item)
{
    // Without this check, each text that FillGrid writes would come back as a commit and start
    // another refill.
    if (m_filling || !Item)
        return;
    // An accepted text in the blank row below the records makes the catalogue append a record,
    // while a refused number there appends none.
    const std::optional<QString> Refused = Elements.CommitCell(Item->row() + 1, Item->column(), Item->text());
    // The cell shows the record again: the refused text goes, the stored value stays.
    FillGrid();
    if (Refused)
        StdMeldung()->ShowHinweis(QStringLiteral("Sickerblock-Editor"), *Refused,
                                  QStringLiteral("Der bisherige Wert bleibt erhalten."), QString(), smfOk);
}

void TSickerblockEditorForm::OnAppend()
{
    Elements.Append();
    FillGrid();
    // The new record is the last one, so with four records its grid row is 3. FillGrid has already
    // put a blank row below it.
    const int Row = int(Elements.Lines.size()) - 1;
    SG->setFocus();
    SG->setCurrentCell(Row, 1);
    SG->editItem(SG->item(Row, 1));
}

void TSickerblockEditorForm::OnRemove()
{
    // With no current cell the row is -1, so the catalogue gets 0 and refuses, as it does for the
    // blank row below the records.
    if (!Elements.Remove(SG->currentRow() + 1))
        return;
    ResetGrid();
    FillGrid();
}
