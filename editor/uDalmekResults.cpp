/*
 * Builds a modal dialog that shows the results of a seepage system: a copied result list on the
 * first page and up to two design pages, each with a table of duration steps and a curve. Fill
 * decides which pages are visible and runs FillTable for them; BuildDesignTable turns the system's
 * text results into rows, numeric values and the index of the governing row. That table structure
 * is a member of the dialog which the cell delegate also reads while painting, so grid and
 * structure have to be filled together. The curve widget keeps only strings and draws them anew at
 * each paint. Both ways of closing store the check box first and then end the dialog with a code
 * that ExecDalmekResults returns.
 */
#include "uDalmekResults.h"

#include "uCanvasGraph.h"
#include "uCustomVersickerung.h"
#include "uEventClasses.h"
#include "uFlachenV.h"
#include "uGruendach.h"
#include "uMuldenRigolenV.h"
#include "uMuldenV.h"
#include "uOB5Cls.h"
#include "uSysTools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace {
// Colours of the governing row: a warning (orange on light yellow) when the largest result lies
// at an edge of the durations, else green on light cyan.
const QColor WarnText(0xFF, 0x80, 0x00);
const QColor WarnTextSelected(0xFF, 0xFF, 0x00);
const QColor WarnBrush(0xFF, 0xFF, 0xBB);
const QColor GoodText(0x00, 0x80, 0x00);
const QColor GoodTextSelected(0x00, 0xFF, 0x00);
const QColor GoodBrush(0xBB, 0xFF, 0xFF);

// Finds the result row of a duration step by comparing duration and frequency as texts with two
// decimals, not as doubles. A stored 10.001 therefore matches a step of 10.00, where an exact
// comparison would miss it. The first match wins; a null list or no match gives nullptr. The
// returned row still belongs to the list.
const TErgebnis *StepResult(const TErgebnisList *List, double D, double N)
{
    if (!List)
        return nullptr;
    const QString d = FloatToStrFixed(D, 2), n = FloatToStrFixed(N, 2);
    for (int i = 0; i < List->Count(); ++i) {
        const TErgebnis *row = List->Row(i);
        if (row && FloatToStrFixed(row->D, 2) == d && FloatToStrFixed(row->N, 2) == n)
            return row;
    }
    return nullptr;
}

// The cells of a design table, drawn as the grid of the design tables is: the header row in the
// button colours, the governing row bold in its colours (lighter text while selected), other rows
// in the window colours; the text 2 pixels in from the cell's edges.
class TDesignTableDelegate : public QStyledItemDelegate
{
public:
    // Keeps a pointer to the table, not a copy, so a later refill of the same structure shows at
    // the next paint. The table has to outlive the painting.
    TDesignTableDelegate(QObject *Parent, const TDesignTable *Table) : QStyledItemDelegate(Parent), m_table(Table) {}

    void paint(QPainter *P, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const bool fixed = Index.row() == 0;
        // A cell that merely has the focus is drawn like a selected one.
        const bool selected = Option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        // Grid row 0 is the header, so table row i sits in grid row i + 1. The header is ruled out
        // first because a Governing of -1 would otherwise match it: 0 - 1 is -1.
        const bool governing = !fixed && Index.row() - 1 == m_table->Governing;
        QColor brush = Option.palette.color(fixed ? QPalette::Button : QPalette::Base);
        QColor text = Option.palette.color(fixed      ? QPalette::ButtonText
                                           : selected ? QPalette::HighlightedText
                                                      : QPalette::WindowText);
        if (selected && !fixed)
            brush = Option.palette.color(QPalette::Highlight);
        QFont font = Option.font;
        if (governing) {
            font.setBold(true);
            // The background comes from the item, where FillTable has set it, and replaces the
            // highlight chosen above. In the governing row a selection therefore changes only the
            // text colour.
            brush = Index.data(Qt::BackgroundRole).value<QBrush>().color();
            text = m_table->Warning ? (selected ? WarnTextSelected : WarnText) : (selected ? GoodTextSelected : GoodText);
        }
        P->save();
        P->fillRect(Option.rect, brush);
        P->setFont(font);
        P->setPen(text);
        const QFontMetrics fm(font);
        // This drawText overload takes the baseline as its y value, so the font's ascent is added
        // to the upper margin.
        P->drawText(Option.rect.left() + 2, Option.rect.top() + 2 + fm.ascent(), Index.data().toString());
        P->restore();
    }

private:
    const TDesignTable *m_table;
};

// The curve of a design table around its governing duration.
class TResultCurve : public QWidget
{
public:
    explicit TResultCurve(QWidget *Parent) : QWidget(Parent) { setMinimumHeight(300); }

    // FillTable sets these three; until then the curve is painted from empty strings and lists.
    QString YCaption;
    QStringList Points, XTicks;

protected:
    // The graph object lives for one paint only and takes its bounds from the current widget size,
    // so the curve follows a resize without stored geometry.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        TCanvasGraph g(&p, false, TGraphBounds::FromRect(rect()));
        g.YCaption = YCaption;
        g.YPrecision = 8;
        g.YDigits = 3;
        g.XCaption = QStringLiteral("D in min");
        g.XPrecision = 8;
        g.XDigits = 0;
        g.Points = Points;
        g.XTicks = XTicks;
        g.DrawGraph();
    }
};
} // namespace

// ------------------------------------------------------------------------------------------------

bool HasDurationTable(const TCustomVersickerung *System)
{
    // A null system counts as having no table, so callers need no check of their own. The casts
    // also exclude classes derived from the two named ones.
    return System && !dynamic_cast<const TFlachenV *>(System) && !dynamic_cast<const TGruendach *>(System);
}

// Tab 1 depends on the data type of the system itself, tab 2 on the second data type that only a
// TMuldenRigolenV supplies. Any other tab number gives false.
bool ShowsDesignTab(TCustomVersickerung *System, int Tab)
{
    if (!HasDurationTable(System))
        return false;
    const auto table = [](TVersickerungRDatenTyp T) { return T == vrdt_RR || T == vrdt_SNT; };
    if (Tab == 1)
        return table(System->GetRDatenTyp());
    auto *mr = dynamic_cast<TMuldenRigolenV *>(System);
    return Tab == 2 && mr && table(mr->GetRDatenTypRigole());
}

// Reads steps and results as two parallel lists, where index i of the steps belongs to index i of
// the results. Second switches to the other pair of lists only for a TMuldenRigolenV; other
// systems keep their main lists. A null system returns the default table without header or rows.
TDesignTable BuildDesignTable(TCustomVersickerung *System, bool Second)
{
    TDesignTable t;
    if (!System)
        return t;
    auto *mr = dynamic_cast<TMuldenRigolenV *>(System);
    auto *mv = dynamic_cast<TMuldenV *>(System);
    const TErgebnisList *ergebnisse = System->Ergebnisse.get();
    if (Second && mr) {
        t.Stufen = mr->OrtWerteRigole;
        t.Ergebnisse = mr->RTResultListRigole;
        ergebnisse = &mr->ErgebnisseRigole;
    } else {
        t.Stufen = System->OrtWerte;
        t.Ergebnisse = System->RTResultList;
    }
    QString symbol;
    System->GetErgebnisSymbol(Second, symbol);
    // The alternative swale design finds the swale area; the table lists the volume (area times
    // depth), so its column says so.
    const bool alternativ = !Second && mv && mv->AlternativBerechnung;
    if (alternativ)
        symbol = QStringLiteral("V in m³");
    // The emptying time is listed only for the main table of a TMuldenV in its normal design;
    // header, rows and column width all follow this flag.
    t.MitTe = !Second && mv && !mv->AlternativBerechnung;
    t.Header = QStringList{QStringLiteral("D in min"), QStringLiteral("r in l/(s*ha)"), QStringLiteral("n (1/a)"), symbol};
    if (t.MitTe)
        t.Header << QStringLiteral("te in h");

    for (int i = 0; i < t.Stufen.size(); ++i) {
        const QString &step = t.Stufen.at(i);
        bool valid = false;
        const double D = System->GetDauerstufeD(step);
        const double r = System->GetDauerstufeR(step);
        const double N = System->GetDauerstufeN(step, valid);
        // The result list may be shorter than the list of steps; a step without a result still
        // gets a row, with a dash and the value -1.
        const bool has = i < t.Ergebnisse.size();
        // Text that is no number becomes -1, and negative values mark steps without a usable
        // result.
        double v = has ? TTools::StrToFloatDef(t.Ergebnisse.at(i).trimmed(), -1.0) : -1.0;
        // Only real results are multiplied by the depth: an area of 25 with a depth of 0.3 becomes
        // 7.5. Negative markers stay unscaled, because the cell text below tells them apart by
        // their value.
        if (alternativ && v >= 0)
            v *= mv->tiefe;
        // Three different marks keep the cases apart: one dash for no entry, three for the marker
        // -999999, two for any other negative value or unreadable text.
        const QString cell = !has                            ? QStringLiteral("-")
                             : v >= 0                        ? FloatToStrFixed(v, 4)
                             : std::lround(v) == -999999     ? QStringLiteral("---")
                                                             : QStringLiteral("--");
        QStringList row{FloatToStrFixed(D, 2), FloatToStrFixed(r, 2), FloatToStrFixed(N, 2), cell};
        if (t.MitTe) {
            // The emptying time is looked up only for a step with a result; otherwise the column
            // repeats the mark of the result cell. A step that is not found, or a negative time,
            // shows three dashes.
            if (has && v >= 0) {
                const TErgebnis *e = StepResult(ergebnisse, D, N);
                const double te = e ? e->GetWert(4) : -1.0;
                row << (te >= 0 ? FloatToStrFixed(te, 2) : QStringLiteral("---"));
            } else {
                row << cell;
            }
        }
        t.Rows << row;
        // Values runs parallel to Rows, so an index found in one is valid in the other.
        t.Values << (has ? v : -1.0);
    }
    // Without steps the table gets one blank row as wide as the header. Its value of -1 can never
    // become governing.
    if (t.Rows.isEmpty()) {
        QStringList empty;
        for (int c = 0; c < t.Header.size(); ++c)
            empty << QString();
        t.Rows << empty;
        t.Values << -1.0;
    }
    // Starting at -1 with a strict comparison leaves negative markers out and lets the first of
    // equal maxima win. With -1, 3.2, 5.1, 5.1, 4.0 the row with index 2 governs.
    double best = -1.0;
    for (int i = 0; i < t.Values.size(); ++i)
        if (t.Values.at(i) > best) {
            best = t.Values.at(i);
            t.Governing = i;
        }
    if (t.Governing >= 0) {
        const int last = t.Values.size() - 1;
        // The maximum is doubtful when no valid value follows it or when it is the first step,
        // since a longer or shorter duration might give more. With 2, 4, -1 index 1 governs and
        // the -1 after it sets the warning. The test for the last index must come before the
        // access to the next value, which would otherwise run past the end.
        t.Warning = t.Governing == 0 || t.Governing == last || !(t.Values.at(t.Governing + 1) >= 0);
    }
    return t;
}

// ------------------------------------------------------------------------------------------------

TDalmekResultsFrm::TDalmekResultsFrm(QWidget *Owner, const TDalmekResultsFrmParams &Params)
    : QDialog(Owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DalmekResultsFrm"));
    setWindowTitle(QStringLiteral("Bemessungsergebnisse "));
    auto *root = new QVBoxLayout(this);
    Subcaption = new QLabel(this);
    Subcaption->setObjectName(QStringLiteral("Subcaption"));
    QFont f = Subcaption->font();
    f.setBold(true);
    Subcaption->setFont(f);
    Subcaption->setWordWrap(true);
    root->addWidget(Subcaption);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1, 1);

    const auto copyButton = [this](QWidget *Page, const char *Name) {
        auto *b = new QPushButton(QStringLiteral("In die &Zwischenablage kopieren"), Page);
        b->setObjectName(QString::fromLatin1(Name));
        return b;
    };

    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *l1 = new QVBoxLayout(TabSheet1);
    ListView = new QTreeWidget(TabSheet1);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setHeaderLabels({QStringLiteral("Ergebnis"), QStringLiteral("Wert")});
    l1->addWidget(ListView, 1);
    BitBtn1 = copyButton(TabSheet1, "BitBtn1");
    auto *b1 = new QHBoxLayout;
    b1->addStretch();
    b1->addWidget(BitBtn1);
    l1->addLayout(b1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Bemessungsergebnisse"));

    // Builds one design page and hands its widgets back through the reference parameters. N
    // numbers grid and curve, while the sheet is named N + 1 because the result list is sheet 1.
    // The tab title stays empty here; Fill sets it from the system.
    const auto designPage = [&](QWidget *&Sheet, QTableWidget *&Grid, QWidget *&Box, QPushButton *&Button, int N) {
        Sheet = new QWidget(PageControl1);
        Sheet->setObjectName(QStringLiteral("TabSheet%1").arg(N + 1));
        auto *l = new QVBoxLayout(Sheet);
        Grid = new QTableWidget(Sheet);
        Grid->setObjectName(QStringLiteral("StringGrid%1").arg(N));
        Grid->horizontalHeader()->hide();
        Grid->verticalHeader()->hide();
        Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        Grid->setMinimumHeight(140);
        Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
        l->addWidget(Grid, 2);
        Box = new TResultCurve(Sheet);
        Box->setObjectName(QStringLiteral("PaintBox%1").arg(N));
        l->addWidget(Box, 3);
        Button = copyButton(Sheet, N == 1 ? "BitBtn2" : "BitBtn3");
        auto *b = new QHBoxLayout;
        b->addStretch();
        b->addWidget(Button);
        l->addLayout(b);
        PageControl1->addTab(Sheet, QString());
    };
    designPage(TabSheet2, StringGrid1, PaintBox1, BitBtn2, 1);
    designPage(TabSheet3, StringGrid2, PaintBox2, BitBtn3, 2);
    // The delegates point at the dialog's own table members, which FillTable overwrites in place,
    // so these addresses stay valid for every refill.
    StringGrid1->setItemDelegate(new TDesignTableDelegate(StringGrid1, &m_table1));
    StringGrid2->setItemDelegate(new TDesignTableDelegate(StringGrid2, &m_table2));

    CBROwnWindow = new QCheckBox(QStringLiteral("Bemessungsergebnisse immer in eigenem Fenster darstellen"), this);
    CBROwnWindow->setObjectName(QStringLiteral("CBROwnWindow"));
    root->addWidget(CBROwnWindow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtPrint = new QPushButton(QStringLiteral("&Drucken..."), this);
    BtPrint->setObjectName(QStringLiteral("BtPrint"));
    BtClose = new QPushButton(QStringLiteral("&Schließen"), this);
    BtClose->setObjectName(QStringLiteral("BtClose"));
    BtClose->setDefault(true);
    buttons->addWidget(BtPrint);
    buttons->addWidget(BtClose);
    root->addLayout(buttons);

    auto *schliessen = new QAction(QStringLiteral("Schließen"), this);
    schliessen->setObjectName(QStringLiteral("Schlieen1"));
    // Escape runs the same path as the close button; as an action of the dialog it also appears in
    // the context menu.
    schliessen->setShortcut(Qt::Key_Escape);
    addAction(schliessen);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(BtPrint, &QPushButton::clicked, this, [this] { BtPrintClick(); });
    connect(BtClose, &QPushButton::clicked, this, [this] { BtCloseClick(); });
    connect(schliessen, &QAction::triggered, this, [this] { BtCloseClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { CopyTable(StringGrid1); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { CopyTable(StringGrid2); });

    // Fill needs the widgets created above, so it comes after all of them.
    Fill(Params);
    resize(660, 640);
    // Centring needs the final size, so it follows the resize. On a free area of 1920 by 1040 the
    // centre is (959, 519), half the dialog is (329, 319), and the corner goes to (630, 200).
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// Starts from a state with both design pages hidden and shows only those that ShowsDesignTab
// allows. Without a system the dialog therefore holds just the result list.
void TDalmekResultsFrm::Fill(const TDalmekResultsFrmParams &Params)
{
    Subcaption->setText(Params.Title);
    const TOB5RegistryInfo *s = ProgramSettings();
    CBROwnWindow->setChecked(s && s->OwnResultWindow);
    ListView->clear();
    PageControl1->setCurrentWidget(TabSheet1);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), false);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3), false);

    if (Params.ListView) {
        const int columns = std::max(2, Params.ListView->columnCount());
        ListView->setColumnCount(columns);
        // Copies the texts of the top-level items into new items owned by this dialog's list, so
        // the source list is left unchanged. Child items are not carried over.
        for (int i = 0; i < Params.ListView->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *source = Params.ListView->topLevelItem(i);
            auto *item = new QTreeWidgetItem(ListView);
            for (int c = 0; c < source->columnCount(); ++c)
                item->setText(c, source->text(c));
        }
        ListView->resizeColumnToContents(0);
    }

    TCustomVersickerung *system = Params.System;
    if (!system)
        return;
    QString name;
    system->GetErgebnisName(false, name);
    PageControl1->setTabText(PageControl1->indexOf(TabSheet2), name + QStringLiteral(" (Tabelle und Grafik)"));
    // Cleared so that nothing of the first name can remain in the second title.
    name.clear();
    system->GetErgebnisName(true, name);
    PageControl1->setTabText(PageControl1->indexOf(TabSheet3), name + QStringLiteral(" (Tabelle und Grafik)"));
    if (ShowsDesignTab(system, 1)) {
        PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), true);
        FillTable(StringGrid1, PaintBox1, m_table1, system, false);
    }
    if (ShowsDesignTab(system, 2)) {
        PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3), true);
        FillTable(StringGrid2, PaintBox2, m_table2, system, true);
    }
}

// Table must be the member that the grid's delegate points to, and Box must be a TResultCurve, as
// designPage creates it. The grid gets one row more than the table because row 0 carries the
// header.
void TDalmekResultsFrm::FillTable(QTableWidget *Grid, QWidget *Box, TDesignTable &Table, TCustomVersickerung *System,
                                  bool Second)
{
    Table = BuildDesignTable(System, Second);
    Grid->setColumnCount(Table.Header.size());
    Grid->setRowCount(Table.Rows.size() + 1);
    for (int c = 0; c < Table.Header.size(); ++c)
        Grid->setItem(0, c, new QTableWidgetItem(Table.Header.at(c)));
    for (int r = 0; r < Table.Rows.size(); ++r)
        for (int c = 0; c < Table.Rows.at(r).size(); ++c) {
            auto *item = new QTableWidgetItem(Table.Rows.at(r).at(c));
            // With no governing row the index matches no r and the grid stays without emphasis.
            // The delegate reads the background set here, so leaving it out would change the
            // painted row.
            if (r == Table.Governing) {
                QFont f = Grid->font();
                f.setBold(true);
                item->setFont(f);
                item->setForeground(Table.Warning ? WarnText : GoodText);
                item->setBackground(Table.Warning ? WarnBrush : GoodBrush);
            }
            Grid->setItem(r + 1, c, item);
        }
    // The emptying-time column shares the width: each column four fifths of the usual.
    const int width = Table.MitTe ? 96 : 120;
    for (int c = 0; c < Grid->columnCount(); ++c)
        Grid->setColumnWidth(c, width);

    auto *curve = static_cast<TResultCurve *>(Box);
    // The curve is secondary to the table: an exception here is logged and the filled grid remains
    // usable. Points and ticks are assigned only after FillAround has succeeded, so a failure
    // leaves the curve's previous ones in place.
    try {
        QString symbol;
        System->GetErgebnisSymbol(Second, symbol);
        curve->YCaption = symbol;
        TVersickerungsGrafik g(nullptr, false, {});
        g.FillAround(System, Table.Stufen, Table.Ergebnisse, Table.Governing);
        curve->Points = g.Points;
        curve->XTicks = g.XTicks;
    } catch (const std::exception &e) {
        EventHandler()->AddEvent(QStringLiteral("FillGraph"), QString::fromLocal8Bit(e.what()), 3);
    }
}

// Copies the check box into the program settings, or does nothing when there are none. Both
// closing handlers call it before done, so the choice is kept whichever way the dialog ends.
void TDalmekResultsFrm::StoreOwnWindow()
{
    if (TOB5RegistryInfo *s = ProgramSettings())
        s->OwnResultWindow = CBROwnWindow->isChecked();
}

// Prints nothing itself; it closes the dialog with mrDrucken, which reaches the caller as the
// result of ExecDalmekResults.
void TDalmekResultsFrm::BtPrintClick()
{
    StoreOwnWindow();
    done(mrDrucken);
}

void TDalmekResultsFrm::BtCloseClick()
{
    StoreOwnWindow();
    done(mrSchliessen);
}

// QDialog calls reject when the window is closed by its title bar. Redirecting it stores the check
// box there too and returns mrSchliessen instead of the standard rejected code.
void TDalmekResultsFrm::reject()
{
    BtCloseClick();
}

namespace {
// Reads the text back after setting it, so a clipboard that did not take it over counts as a
// failure and the callers report it.
bool ToClipboard(const QString &Text)
{
    QClipboard *c = QGuiApplication::clipboard();
    if (!c)
        return false;
    c->setText(Text);
    return c->text() == Text;
}
} // namespace

void TDalmekResultsFrm::BitBtn1Click()
{
    QString text;
    // The clipboard is touched only when the list could be turned into text; a failure of either
    // step leads to the log entry and the failure message below.
    if (TTools::GridToText(ListView, 0, 0, -1, -1, text) && ToClipboard(text)) {
        StdMeldung()->ShowHinweis(QStringLiteral("Zwischenablage"), QStringLiteral("Das Ergebnis wurde in die Zwischenablage kopiert."),
                                  QString(), QString(), smfOk);
        return;
    }
    EventHandler()->AddEvent(QStringLiteral("Clipboard"), QStringLiteral("Kopieren der Ergebnisliste fehlgeschlagen."), 3);
    StdMeldung()->ShowHinweis(QStringLiteral("Zwischenablage"),
                              QStringLiteral("Das Ergebnis konnte nicht in die Zwischenablage kopiert werden."), QString(),
                              QString(), smfOk);
}

// Serves both design grids; the copy buttons differ only in the grid they pass. Success and
// failure are handled as for the result list.
void TDalmekResultsFrm::CopyTable(QTableWidget *Grid)
{
    QString text;
    if (TTools::GridToText(Grid, 0, 0, -1, -1, text) && ToClipboard(text)) {
        StdMeldung()->ShowHinweis(QStringLiteral("Zwischenablage"),
                                  QStringLiteral("Der Tabelleninhalt wurde in die Zwischenablage kopiert."), QString(),
                                  QString(), smfOk);
        return;
    }
    EventHandler()->AddEvent(QStringLiteral("Clipboard"), QStringLiteral("Kopieren der Tabelle fehlgeschlagen."), 3);
    StdMeldung()->ShowHinweis(QStringLiteral("Zwischenablage"),
                              QStringLiteral("Der Tabelleninhalt konnte nicht in die Zwischenablage kopiert werden."),
                              QString(), QString(), smfOk);
}

// Runs the dialog modally and returns its closing code, mrDrucken or mrSchliessen from the two
// handlers. Deletion on close is switched off because the dialog is deleted here, after exec has
// returned.
int ExecDalmekResults(QWidget *Editor, const TDalmekResultsFrmParams &Params)
{
    auto *w = new TDalmekResultsFrm(Editor, Params);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    const int result = w->exec();
    delete w;
    return result;
}
