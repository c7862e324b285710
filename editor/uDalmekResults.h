#pragma once
// The results window of the system editor: a copy of a result list and, for designs over rain
// series or heavy-rain tables, the per-duration result tables with a curve around the governing
// duration. Modal; the user copies a view to the clipboard, closes, or asks for a print.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QWidget;
class TCustomVersickerung;
class TProjekt;

// One design table: the header, one row of cell texts per duration step and the governing row.
struct TDesignTable
{
    QStringList Header;
    QList<QStringList> Rows;
    QList<double> Values;  // result value per row; -1 where a row has none
    int Governing = -1;    // the row with the largest value above -1 (the first on ties)
    bool Warning = false;  // the governing row lies at an edge or before a row without a result
    bool MitTe = false;    // with the emptying-time column
    // The lists the table was built from (the curve is drawn from them).
    QStringList Stufen, Ergebnisse;
};

// The table of a design: Second takes the trench part of a swale-trench.
TDesignTable BuildDesignTable(TCustomVersickerung *System, bool Second);
// Whether the system type has a table over duration steps at all (surface infiltration and green
// roof have none).
bool HasDurationTable(const TCustomVersickerung *System);
// Whether a tab of the window is shown for the system: 1 the design, 2 the trench part.
bool ShowsDesignTab(TCustomVersickerung *System, int Tab);

struct TDalmekResultsFrmParams
{
    QTreeWidget *ListView = nullptr;  // may be empty
    QString Title;
    TProjekt *Projekt = nullptr;      // both empty when no design table is wanted
    TCustomVersickerung *System = nullptr;
};

class TDalmekResultsFrm : public QDialog
{
public:
    TDalmekResultsFrm(QWidget *Owner, const TDalmekResultsFrmParams &Params);

    QLabel *Subcaption = nullptr;
    QCheckBox *CBROwnWindow = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr;
    QTreeWidget *ListView = nullptr;
    QTableWidget *StringGrid1 = nullptr, *StringGrid2 = nullptr;
    QWidget *PaintBox1 = nullptr, *PaintBox2 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;
    QPushButton *BtPrint = nullptr, *BtClose = nullptr;

    const TDesignTable &Table(int Number) const { return Number == 2 ? m_table2 : m_table1; }

    void BtPrintClick();
    void BtCloseClick();
    void BitBtn1Click();
    void CopyTable(QTableWidget *Grid);

    // Results of the window.
    static constexpr int mrDrucken = 6;
    static constexpr int mrSchliessen = 7;

protected:
    void reject() override;

private:
    void Fill(const TDalmekResultsFrmParams &Params);
    void FillTable(QTableWidget *Grid, QWidget *Box, TDesignTable &Table, TCustomVersickerung *System,
                   bool Second);
    void StoreOwnWindow();

    TDesignTable m_table1, m_table2;
};

// Creates the window owned by the editor, fills it and shows it modally; 6 for "Drucken...", 7 for
// "Schließen" or Escape.
int ExecDalmekResults(QWidget *Editor, const TDalmekResultsFrmParams &Params);
