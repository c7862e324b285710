#pragma once
// The one window of the element catalogue editor: a grid of the records of "Elemente.dat" with
// buttons to append, remove and save records.

#include "uElementCatalogue.h"

#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWidget>

class QPushButton;

// The grid: starting to edit its last row adds a new empty last row.
class TElementGrid : public QTableWidget
{
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;

    // Appends an empty row showing its number in column 0.
    void AddEmptyRow();

protected:
    bool edit(const QModelIndex &Index, EditTrigger Trigger, QEvent *Event) override;
};

// Enter in the cell editor takes the text and moves one column to the right (from the last column
// to column 1 of the next row), Shift+Enter one column to the left, never left of column 1.
class TElementCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TElementCellDelegate(TElementGrid *Grid);

protected:
    bool eventFilter(QObject *Object, QEvent *Event) override;

private:
    TElementGrid *m_grid;
};

class TSickerblockEditorForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSickerblockEditorForm(const QString &FileName, QWidget *Parent = nullptr);

    TElementGrid *SG = nullptr;
    QPushButton *BtAppend = nullptr;
    QPushButton *BtRemove = nullptr;
    QPushButton *BtSave = nullptr;
    QPushButton *BtClose = nullptr;

    // The catalogue and the file it is kept in.
    TElementCatalogue Elements;
    QString FileName;

    void LoadElements();
    // Writes the file; a failure is shown and logged, the file on disk stays as it was.
    bool SaveElements();
    void FillGrid();
    void ResetGrid();
    void FitColumnWidths(int Row);

private:
    void OnItemChanged(QTableWidgetItem *Item);
    void OnAppend();
    void OnRemove();
    void SetRowText(int Row, int Column, const QString &Text);

    bool m_filling = false;
};
