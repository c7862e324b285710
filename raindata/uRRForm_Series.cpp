// The pages of heavy-rain tables, local rain series and the Reinhold value of the rain data
// editor.
#include "uRRForm.h"

#include "uEventClasses.h"
#include "uImportForm.h"
#include "uKOSTABReader.h"
#include "uKOSTRAForm.h"
#include "uRDatenAuswahl.h"
#include "uRainTabControl.h"
#include "uVCLTools.h"
#include "uVTWinDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

// An empty function object here stands for the system clipboard: SpbRRClipboardClick tests it
// before calling and falls back on QApplication::clipboard() when nothing has been assigned.
std::function<QString()> TRRForm::ClipboardText;

namespace {
// Background of a row edit that DurationExit or ValueExit marks, because its number is negative or
// occurs in another row too.
const QColor kMark(255, 128, 128);
// Background of the name box while a new series is being named; EndNaming takes it away again.
const QColor kNew(164, 255, 164);

// Sets the background of an edit or combo box. A default-constructed colour is invalid, so passing
// {} restores the application's normal base colour; that is how the marks are removed throughout
// this page.
void SetBase(QWidget *W, const QColor &C)
{
    QPalette p = W->palette();
    p.setColor(QPalette::Base, C.isValid() ? C : QApplication::palette().color(QPalette::Base));
    W->setPalette(p);
}

// The corner-value cells of the reader's layout: bold green on light cyan.
class TSNTGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base call comes first because it fills the option from the model and would otherwise
    // overwrite the font and colours set here. Columns and rows count from 0 and must match the
    // cell positions that LoadBufferIntoGrid uses. A selected cell keeps the highlight as its
    // background and gets a brighter green. The style draws selected text with HighlightedText, so
    // that role is set as well as Text.
    void initStyleOption(QStyleOptionViewItem *Option, const QModelIndex &Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        const int c = Index.column(), r = Index.row();
        if ((c == 3 || c == 15) && (r == 4 || r == 8 || r == 15 || r == 17 || r == 18 || r == 19)) {
            Option->font.setBold(true);
            const bool sel = Option->state & QStyle::State_Selected;
            Option->palette.setColor(QPalette::Text, sel ? QColor(Qt::green) : QColor(0, 128, 0));
            Option->palette.setColor(QPalette::HighlightedText, QColor(Qt::green));
            Option->backgroundBrush = sel ? Option->palette.highlight() : QBrush(QColor(187, 255, 255));
        }
    }
};
} // namespace

// Builds the page and wires it. The grid is display only: ShowSelectedTable fills it, and its
// cells can be copied but not edited.
void TRRForm::BuildTablePage(QWidget *Page)
{
    auto *l = new QVBoxLayout(Page);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Starkniederschlagstabelle:"), Page));
    CBKOSTAB = new QComboBox(Page);
    CBKOSTAB->setMinimumWidth(200);
    top->addWidget(CBKOSTAB, 1);
    BtAddKOSTAB = new QPushButton(QStringLiteral("&Importieren..."), Page);
    BtDelKOSTAB = new QPushButton(QStringLiteral("&Löschen"), Page);
    BtDelKOSTAB->setEnabled(false);
    BtOpenKostra = new QPushButton(QStringLiteral("KOSTRA öffnen"), Page);
    for (QPushButton *b : {BtAddKOSTAB, BtDelKOSTAB, BtOpenKostra}) {
        // In a dialog an auto-default button can be triggered by Enter pressed in an input field;
        // switching this off leaves Enter to the field.
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    l->addLayout(top);
    SNTGrid = new QTableWidget(2, 2, Page);
    SNTGrid->horizontalHeader()->setVisible(false);
    SNTGrid->verticalHeader()->setVisible(false);
    SNTGrid->horizontalHeader()->setDefaultSectionSize(50);
    SNTGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setItemDelegate does not take ownership, so the grid is made the delegate's parent and
    // deletes it.
    SNTGrid->setItemDelegate(new TSNTGridDelegate(SNTGrid));
    SNTGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    l->addWidget(SNTGrid, 1);
    auto *info = new QGroupBox(QStringLiteral("Informationen zur Starkniederschlagstabelle:"), Page);
    auto *li = new QVBoxLayout(info);
    MKOSTABInfo = new QPlainTextEdit(info);
    MKOSTABInfo->setReadOnly(true);
    MKOSTABInfo->setMaximumHeight(70);
    li->addWidget(MKOSTABInfo);
    l->addWidget(info);

    // FillTableList empties and refills the box inside an update and shows the table itself at the
    // end; without this test each index change on the way would load a table from the file.
    connect(CBKOSTAB, &QComboBox::currentIndexChanged, this, [this] {
        if (!IsUpdating())
            ShowSelectedTable();
    });
    connect(BtAddKOSTAB, &QPushButton::clicked, this, [this] { BtAddKOSTABClick(); });
    connect(BtDelKOSTAB, &QPushButton::clicked, this, [this] { BtDelKOSTABClick(); });
    connect(BtOpenKostra, &QPushButton::clicked, this, [this] { BtOpenKostraClick(); });
    // Copies the first selected rectangle only; further ranges of a multiple selection are left
    // out. The menu entry and the keyboard shortcut share this function.
    auto copy = [this] {
        const QList<QTableWidgetSelectionRange> ranges = SNTGrid->selectedRanges();
        if (ranges.isEmpty())
            return;
        const QTableWidgetSelectionRange &r = ranges.first();
        QString text;
        TTools::GridToText(SNTGrid, r.leftColumn(), r.topRow(), r.rightColumn(), r.bottomRow(), text);
        QApplication::clipboard()->setText(text);
    };
    connect(SNTGrid, &QTableWidget::customContextMenuRequested, this, [this, copy](const QPoint &P) {
        QMenu menu(this);
        QAction *a = menu.addAction(QStringLiteral("Auswahl in Zwischenablage kopieren"));
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        if (menu.exec(SNTGrid->viewport()->mapToGlobal(P)) == a)
            copy();
    });
    // The shortcut on the menu entry exists only while the menu does. This permanent action makes
    // Ctrl+C work without it, and WidgetShortcut limits it to the time the grid has the focus, so
    // that copying in the edits of the window is not taken over.
    auto *copyAction = new QAction(SNTGrid);
    copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copyAction->setShortcutContext(Qt::WidgetShortcut);
    connect(copyAction, &QAction::triggered, this, copy);
    SNTGrid->addAction(copyAction);
}

// Builds the rows, the unit and frequency controls and the buttons. Two states steer the handlers
// wired here: IsUpdating() holds them off while code fills the controls, and m_naming marks the
// time between BtRRNeuClick and its take-over or cancellation.
void TRRForm::BuildSeriesPage(QWidget *Page)
{
    auto *l = new QVBoxLayout(Page);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Regenreihe, Bezeichner:"), Page));
    CBBez = new QComboBox(Page);
    CBBez->setMinimumWidth(200);
    top->addWidget(CBBez, 1);
    BtRRNeu = new QPushButton(QStringLiteral("&Anlegen"), Page);
    BtRRNeu->setToolTip(QStringLiteral("neu anlegen"));
    BtRRUebernahme = new QPushButton(QStringLiteral("Ü&bernehmen"), Page);
    BtRRUebernahme->setVisible(false);
    BtRRCancel = new QPushButton(QStringLiteral("Anlage abbrechen"), Page);
    BtRRCancel->setEnabled(false);
    BtRRCancel->setVisible(false);
    BtRREntfernen = new QPushButton(QStringLiteral("&Löschen"), Page);
    BtRREntfernen->setEnabled(false);
    for (QPushButton *b : {BtRRNeu, BtRRUebernahme, BtRRCancel, BtRREntfernen}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    l->addLayout(top);

    GBTabelle = new QGroupBox(Page);
    auto *gl = new QGridLayout(GBTabelle);
    gl->setVerticalSpacing(2);
    gl->addWidget(new QLabel(QStringLiteral("Dauerstufen in Minuten"), GBTabelle), 0, 0, 1, 2);
    gl->addWidget(new QLabel(QStringLiteral("Dauerstufen in Minuten"), GBTabelle), 0, 3, 1, 2);
    for (int i = 0; i < 18; ++i) {
        auto *d = new TComboEdit(GBTabelle);
        d->SetfmtStyle(efsDefault);
        d->SetfmtLength(5);
        d->SetfmtEnableEmpty(true);
        d->setMaximumWidth(70);
        auto *v = new TComboEdit(GBTabelle);
        v->SetfmtStyle(efsFloat);
        v->SetfmtDecimals(2);
        v->SetfmtLength(7);
        v->SetfmtEnableEmpty(true);
        v->setMaximumWidth(80);
        // Names run on in pairs, odd for the duration and even for the value: row index 0 gives
        // ComboEdit1 and ComboEdit2, index 12 gives ComboEdit25 and ComboEdit26.
        d->setObjectName(QStringLiteral("ComboEdit%1").arg(2 * i + 1));
        v->setObjectName(QStringLiteral("ComboEdit%1").arg(2 * i + 2));
        DurationEdit[i] = d;
        ValueEdit[i] = v;
        // The 18 rows stand in two blocks of nine below the caption row. Index 12, for example,
        // goes to column 3 and grid row 1 + 12 % 9 = 4, with its value in column 4.
        const int col = i < 9 ? 0 : 3;
        const int row = 1 + i % 9;
        gl->addWidget(d, row, col);
        gl->addWidget(v, row, col + 1);
        connect(d, &QLineEdit::editingFinished, this, [this, i] { DurationExit(i); });
        connect(v, &QLineEdit::editingFinished, this, [this, i] { ValueExit(i); });
        for (TComboEdit *e : {d, v}) {
            // textChanged also fires for setText, so imported or pasted text counts as a change.
            // Code that only displays a series must therefore wrap its setText calls in
            // BeginUpdate and EndUpdate.
            connect(e, &QLineEdit::textChanged, this, [this] {
                if (!IsUpdating())
                    SetSeriesChanged(true);
            });
            // textEdited fires for user input only, not for setText. The set thus holds just the
            // edits the user typed in, which SetDefaultRows leaves alone when the new series is
            // taken over.
            connect(e, &QLineEdit::textEdited, this, [this, e] {
                if (m_naming)
                    m_typedWhileNaming.insert(e);
            });
        }
    }
    gl->setColumnMinimumWidth(2, 30);
    auto *hint = new QLabel(QStringLiteral("Stundenangaben der Dauerstufen (z. B. 12 h) werden in Minuten umgerechnet"),
                            GBTabelle);
    hint->setWordWrap(true);
    gl->addWidget(hint, 10, 0, 1, 5);
    LLabel2 = new QLabel(GBTabelle);
    LLabel2->setWordWrap(true);
    gl->addWidget(LLabel2, 11, 0, 1, 5);
    auto *unit = new QGroupBox(GBTabelle);
    auto *ul = new QVBoxLayout(unit);
    RGRegenspenden = new QRadioButton(QStringLiteral("Regenspenden in l/s*ha"), unit);
    RGRegenhoehe = new QRadioButton(QStringLiteral("Regenhöhen in mm/m² bzw. l/m²"), unit);
    RGRegenspenden->setChecked(true);
    ul->addWidget(RGRegenspenden);
    ul->addWidget(RGRegenhoehe);
    gl->addWidget(unit, 1, 6, 3, 2);
    CBNoderT = new QComboBox(GBTabelle);
    // The order of the two texts matters: index 0 means n and index 1 means T. EVsnExit and
    // WriteSeriesRows test for index 1, and the index is kept with the rows of a series.
    CBNoderT->addItems({QStringLiteral("bei einer Regenhäufigkeit [n]"),
                        QStringLiteral("bei einer Wiederkehrzeit von [T]")});
    EVsn = new TComboEdit(GBTabelle);
    EVsn->SetfmtStyle(efsFloat);
    EVsn->SetfmtDecimals(2);
    EVsn->setMaximumWidth(80);
    gl->addWidget(CBNoderT, 4, 6, 1, 2);
    gl->addWidget(EVsn, 5, 6);
    BtRRSave = new QPushButton(QStringLiteral("Speichern"), GBTabelle);
    SetSeriesChanged(false);
    BtRRImport = new QPushButton(QStringLiteral("Import aus Datei..."), GBTabelle);
    BtRRImport->setToolTip(QStringLiteral("Auswertung aus Datei importieren"));
    SpbRRClipboard = new QPushButton(QStringLiteral("Von Zwischenablage"), GBTabelle);
    gl->addWidget(BtRRSave, 7, 6, 1, 2);
    gl->addWidget(BtRRImport, 8, 6, 1, 2);
    gl->addWidget(SpbRRClipboard, 9, 6, 1, 2);
    gl->setColumnStretch(8, 1);
    l->addWidget(GBTabelle, 1);

    // The connections from here on follow the setting of the defaults above, so checking
    // RGRegenspenden and filling CBNoderT do not reach the handlers and do not count as edits.
    connect(BtRRNeu, &QPushButton::clicked, this, [this] { BtRRNeuClick(); });
    connect(BtRRUebernahme, &QPushButton::clicked, this, [this] { BtRRUebernahmeClick(); });
    connect(BtRRCancel, &QPushButton::clicked, this, [this] { BtRRCancelClick(); });
    connect(BtRREntfernen, &QPushButton::clicked, this, [this] { BtRREntfernenClick(); });
    connect(BtRRSave, &QPushButton::clicked, this, [this] { BtRRSaveClick(); });
    connect(BtRRImport, &QPushButton::clicked, this, [this] { BtRRImportClick(); });
    connect(SpbRRClipboard, &QPushButton::clicked, this, [this] { SpbRRClipboardClick(); });
    // While a series is being named the box is an input field for the new name; an index change
    // must not load a stored series over the rows typed so far.
    connect(CBBez, &QComboBox::currentIndexChanged, this, [this] {
        if (!IsUpdating() && !m_naming)
            ShowSelectedSeries();
    });
    for (QRadioButton *r : {RGRegenspenden, RGRegenhoehe})
        connect(r, &QRadioButton::toggled, this, [this] {
            if (!IsUpdating())
                SetSeriesChanged(true);
        });
    connect(EVsn, &QLineEdit::textChanged, this, [this] {
        if (!IsUpdating())
            SetSeriesChanged(true);
    });
    connect(EVsn, &QLineEdit::editingFinished, this, [this] { EVsnExit(); });
    connect(CBNoderT, &QComboBox::currentIndexChanged, this, [this] {
        if (!IsUpdating()) {
            SetModified(true);
            SetSeriesChanged(true);
        }
    });
}

// ---- heavy-rain tables ----

void TRRForm::FillTableList()
{
    // Reads the table names from the file, selects the first one and shows it. The signals of the
    // box are held off meanwhile, so the table is loaded once, by the call at the end.
    QStringList tables;
    m_rain->Reader->GetTablesFromRainFile(m_rain->FileName, tables);
    // A caller may already have an update open. Only an update begun here is ended here, so the
    // caller's stays in force.
    const bool u = IsUpdating();
    if (!u)
        BeginUpdate();
    CBKOSTAB->clear();
    CBKOSTAB->addItems(tables);
    BtDelKOSTAB->setEnabled(!tables.isEmpty());
    CBKOSTAB->setCurrentIndex(tables.isEmpty() ? -1 : 0);
    if (!u)
        EndUpdate();
    ShowSelectedTable();
}

// There is no update bracket here: emptying a filled box signals an index change, and unless a
// caller has an update open, ShowSelectedTable then runs with an empty name and clears the
// information text. QTableWidget::clear keeps the dimensions, so the grid is set back to 2 by 2
// explicitly.
void TRRForm::ClearTableList()
{
    CBKOSTAB->clear();
    SNTGrid->clear();
    SNTGrid->setColumnCount(2);
    SNTGrid->setRowCount(2);
    BtDelKOSTAB->setEnabled(false);
}

// Loads the selected table into the reader's buffer, then fills the information text from the
// reader's fields and the grid from its cells. With no name selected only the text is cleared and
// the file is not read.
void TRRForm::ShowSelectedTable()
{
    const QString name = CBKOSTAB->currentText();
    if (name.isEmpty()) {
        MKOSTABInfo->clear();
        return;
    }
    TKOSTABReader *r = m_rain->Reader.get();
    // Only the low seven bits are used as the result code: 0x83 would give 3, and 0x80 alone gives
    // 0 and is treated as success.
    const int code = r->LoadBufferFromRainFile(name, m_rain->FileName) & 0x7F;
    QStringList info;
    for (const QString &s : {r->Titel, r->Ortsdaten, r->Datenquelle})
        if (!s.trimmed().isEmpty())
            info << s.trimmed();
    QPalette p = MKOSTABInfo->palette();
    p.setColor(QPalette::Text, palette().color(QPalette::Highlight));
    MKOSTABInfo->setPlainText(info.join(QLatin1Char('\n')));
    TKostraGrid g;
    r->LoadBufferIntoGrid(g);
    SNTGrid->clear();
    SNTGrid->setColumnCount(g.ColCount);
    SNTGrid->setRowCount(g.RowCount);
    // The cell keys are (column, row) while setItem expects row before column, hence second before
    // first. The grid takes ownership of the items.
    for (auto it = g.Cells.cbegin(); it != g.Cells.cend(); ++it)
        SNTGrid->setItem(it.key().second, it.key().first, new QTableWidgetItem(it.value()));
    // A failed load replaces the description with the text for the code, in red. This comes after
    // the normal text so that it wins, and the palette is applied once below for both cases.
    if (code != 0) {
        p.setColor(QPalette::Text, Qt::red);
        MKOSTABInfo->setPlainText(GetKOSTABResultText(code));
    }
    MKOSTABInfo->setPalette(p);
}

// Hands the other form the selected table, the list of existing names and a plain pointer to the
// rain tab control, which this window keeps owning. The list is refreshed only in the callback,
// and only if the result was accepted.
void TRRForm::BtAddKOSTABClick()
{
    TKOSTRAFormExecParams p;
    p.TableName = CBKOSTAB->currentText();
    p.RainTabControl = m_rain.get();
    QStringList names;
    for (int i = 0; i < CBKOSTAB->count(); ++i)
        names << CBKOSTAB->itemText(i);
    p.TableCount = int(names.size());
    p.TableNames = names;
    // The callback may run when this window is already gone. QPointer turns null as soon as the
    // window is destroyed, which a captured this would not.
    QPointer<TRRForm> self(this);
    ExecKOSTRAForm(this, p, [self](TRWForm *, void *D1, void *, qint32, bool &Accept) {
        if (!self || !Accept)
            return;
        // D1 is read as a pointer to the QString with the table's name; without it the name stays
        // empty and the first table remains selected.
        const QString name = D1 ? *static_cast<QString *>(D1) : QString();
        self->m_rain->OpenRainFile();
        self->FillTableList();
        // MatchFixedString ignores case, so the table is found even if its name is spelled with
        // other capitals in the file.
        const int i = self->CBKOSTAB->findText(name, Qt::MatchFixedString);
        if (i >= 0) {
            self->CBKOSTAB->setCurrentIndex(i);
            self->ShowSelectedTable();
        }
        self->LFilename->setText(self->m_rain->FileName);
    });
}

// After a confirmed question the table is deleted from the rain file at once, without waiting for
// a save. The file is then opened again through the control before the list is rebuilt, which
// selects the first remaining table.
void TRRForm::BtDelKOSTABClick()
{
    const QString name = CBKOSTAB->currentText();
    if (name.isEmpty())
        return;
    const int answer = StdMeldung()->ShowFrage(
        windowTitle(), QStringLiteral("Löschen der ausgewählten Starkniederschlagstabelle [%1]?").arg(name),
        QString(), QString(), smfJaNein);
    if (answer != mrYes)
        return;
    m_rain->Reader->DeleteFromRainFile(name, m_rain->FileName);
    m_rain->OpenRainFile();
    FillTableList();
}

// Unsaved changes are dealt with first, and a cancelled question or dialog leaves the current file
// in place. The temporary file is removed before the new name is set; the chosen name is passed
// along so that the file is spared if the user picked that very one.
void TRRForm::BtOpenKostraClick()
{
    if (!AskSaveIfModified())
        return;
    TVTOpenDialog dlg(this);
    dlg.Filter = RainDataOpenFilter();
    PrepareRainDataOpenDialog(m_rain->FileName, QString(), 7, dlg);
    if (!dlg.Execute())
        return;
    RemoveOwnTempFile(dlg.FileName);
    m_rain->SetFileName(dlg.FileName);
    LoadFile();
}

// ---- local rain series ----

void TRRForm::ClearSeriesPage()
{
    // Empties the page, including the changed series kept in m_pendingSeries, so whoever calls
    // this must have saved or given up those edits before. A naming in progress is ended first,
    // because it changes the state of the name box and the buttons.
    BeginUpdate();
    if (m_naming)
        EndNaming();
    CBBez->clear();
    for (int i = 0; i < 18; ++i) {
        DurationEdit[i]->clear();
        ValueEdit[i]->clear();
        SetBase(DurationEdit[i], {});
        SetBase(ValueEdit[i], {});
    }
    RGRegenspenden->setChecked(true);
    EVsn->clear();
    CBNoderT->setCurrentIndex(0);
    // The title is the record of which series the rows belong to. If it stayed, ShowSelectedSeries
    // could file the rows of the next display under the old name.
    GBTabelle->setTitle(QString());
    m_seriesTail.clear();
    m_pendingSeries.clear();
    SetSeriesChanged(false);
    EndUpdate();
}

// Starts from an empty page, so edits of the previous file cannot mix with the new list. Filling
// and selecting run inside an update; the first series is then shown by one direct call, which
// also handles an empty list.
void TRRForm::FillSeriesList()
{
    ClearSeriesPage();
    QStringList names;
    if (m_rain->IsOpen())
        m_rain->GetRTNListNames(names);
    BeginUpdate();
    CBBez->addItems(names);
    CBBez->setCurrentIndex(names.isEmpty() ? -1 : 0);
    EndUpdate();
    ShowSelectedSeries();
}

// Counts the rows in which both texts are filled, whether or not they are numbers. Entries in the
// tail are not included; ShowSeriesRows adds them.
int TRRForm::SeriesPairCount() const
{
    int n = 0;
    for (int i = 0; i < 18; ++i)
        if (!DurationEdit[i]->text().trimmed().isEmpty() && !ValueEdit[i]->text().trimmed().isEmpty())
            ++n;
    return n;
}

// Takes the texts exactly as they stand, unchecked and unconverted, so that unfinished input comes
// back as typed when the user returns to the series. Checking is left to WriteSeriesRows.
TRRForm::TSeriesRows TRRForm::CurrentSeriesRows() const
{
    TSeriesRows r;
    for (int i = 0; i < 18; ++i) {
        r.Durations << DurationEdit[i]->text();
        r.Values << ValueEdit[i]->text();
    }
    r.Tail = m_seriesTail;
    r.Number = EVsn->text();
    r.NoderT = CBNoderT->currentIndex();
    r.Depth = RGRegenhoehe->isChecked();
    return r;
}

// Counterpart of CurrentSeriesRows. The update keeps the texts from counting as new edits, so the
// caller must set the changed state itself. value(i) yields an empty text for a missing index. The
// note counts the tail too: 18 filled rows and 3 further entries give 21.
void TRRForm::ShowSeriesRows(const TSeriesRows &Rows)
{
    BeginUpdate();
    for (int i = 0; i < 18; ++i) {
        DurationEdit[i]->setText(Rows.Durations.value(i));
        ValueEdit[i]->setText(Rows.Values.value(i));
        SetBase(DurationEdit[i], {});
        SetBase(ValueEdit[i], {});
    }
    m_seriesTail = Rows.Tail;
    EVsn->setText(Rows.Number);
    CBNoderT->setCurrentIndex(Rows.NoderT);
    (Rows.Depth ? RGRegenhoehe : RGRegenspenden)->setChecked(true);
    EndUpdate();
    ShowSeriesCountNote(SeriesPairCount() + int(Rows.Tail.size()));
}

void TRRForm::ShowSeriesCountNote(int Count)
{
    bool enough = false;
    LLabel2->setText(RRForm::SeriesCountNote(Count, enough));
    QPalette p = LLabel2->palette();
    p.setColor(QPalette::WindowText, enough ? palette().color(QPalette::Highlight) : QColor(Qt::red));
    LLabel2->setPalette(p);
}

// Changes the rows over to the series selected in the box. At this point the box already names the
// new series while the title still names the one whose rows are on screen, so the title must be
// read before it is replaced.
void TRRForm::ShowSelectedSeries()
{
    const QString name = CBBez->currentIndex() >= 0 ? CBBez->currentText() : QString();
    // The changed series on show is kept, as every other edit, until saved or declined: the
    // user may switch to another series and back.
    const QString shown = GBTabelle->title();
    // While naming, the rows are the draft of a series that does not exist yet and must not be
    // kept under the name in the title.
    const bool kept = m_seriesChanged && !shown.isEmpty() && !m_naming;
    if (kept)
        m_pendingSeries.insert(shown, CurrentSeriesRows());
    // Nothing is selected, for instance in an empty list. Edits just put aside are no longer those
    // on show, so the changed state is cleared.
    if (name.isEmpty()) {
        if (kept)
            SetSeriesChanged(false);
        UpdateSeriesStates();
        return;
    }
    GBTabelle->setTitle(name);
    // Kept edits take precedence over the file. take() removes them from the map, so a series is
    // either on show or waiting there, not both. The changed state is set again because the rows
    // still differ from the file. If the same series is selected once more, its edits go into the
    // map above and come straight back.
    if (m_pendingSeries.contains(name)) {
        ShowSeriesRows(m_pendingSeries.take(name));
        SetSeriesChanged(true);
        UpdateSeriesStates();
        return;
    }
    BeginUpdate();
    QStringList entries;
    m_rain->GetSectionValues(name, entries);
    for (int i = 0; i < 18; ++i) {
        DurationEdit[i]->clear();
        ValueEdit[i]->clear();
        SetBase(DurationEdit[i], {});
        SetBase(ValueEdit[i], {});
    }
    // Counts the entries beyond the 18 rows too, so that the note describes the whole stored
    // series.
    int count = 0;
    m_seriesTail.clear();
    if (entries.isEmpty())
        EVsn->setText(QStringLiteral("0,00"));
    for (const QString &line : entries) {
        // Section lines come as "RTN00000=entry".
        const QString e = line.mid(line.indexOf(QLatin1Char('=')) + 1);
        // The fields are n, value, duration and an optional unit mark. "1|120|15|HR" puts 1 into
        // EVsn, 15 into the duration, 120 into the value and selects depths. Without a fourth
        // field value(3) is empty and RGRegenspenden is chosen. Lines with fewer than three fields
        // are neither shown nor kept in the tail.
        const QStringList f = e.split(QLatin1Char('|'));
        if (f.size() < 3)
            continue;
        if (count >= 18) {
            // Entries beyond the 18 rows are kept and written back with the series.
            m_seriesTail.append({f.at(2).trimmed(), f.at(1).trimmed()});
            ++count;
            continue;
        }
        // n and the unit apply to the whole series but are stored with each entry; the last entry
        // that fits into the rows decides what is shown.
        EVsn->setText(FloatToStrFixed(TTools::StrToFloatDef(f.at(0)), 2));
        DurationEdit[count]->setText(f.at(2).trimmed());
        ValueEdit[count]->setText(f.at(1).trimmed());
        const bool depth = f.value(3).trimmed().toUpper() == QLatin1String("HR");
        (depth ? RGRegenhoehe : RGRegenspenden)->setChecked(true);
        ++count;
    }
    EndUpdate();
    ShowSeriesCountNote(count);
    SetSeriesChanged(false);
    UpdateSeriesStates();
}

// Derives the state of the series controls from the selection, the naming mode and the changed
// flag. While naming, the table counts as selected so that the user can already type rows;
// deleting is off in that time.
void TRRForm::UpdateSeriesStates()
{
    ENPOrt->setEnabled(true);
    BtRRNeu->setEnabled(true);
    const bool selected = m_naming || (CBBez->currentIndex() >= 0 && !CBBez->currentText().isEmpty());
    TTools::SetControlEnabled(GBTabelle, selected);
    // The group enables all its controls; the save button follows the series' own changes.
    BtRRSave->setEnabled(selected && m_seriesChanged);
    BtRREntfernen->setEnabled(!m_naming && CBBez->count() > 0 && selected);
    BtRRImport->setEnabled(selected);
    SpbRRClipboard->setEnabled(selected);
}

void TRRForm::BtRRNeuClick()
{
    // A changed series on show stays as changed while the new one is named (and after).
    const QString shown = GBTabelle->title();
    if (m_seriesChanged && !shown.isEmpty() && !m_naming) {
        m_pendingSeries.insert(shown, CurrentSeriesRows());
        SetSeriesChanged(false);
    }
    m_typedWhileNaming.clear();
    BeginUpdate();
    m_naming = true;
    // The name box is about to hold the proposed name, so the title remembers the series selected
    // before; BtRRCancelClick finds its way back by it.
    GBTabelle->setTitle(CBBez->currentText());
    Panel7->setText(TabCaption(2) + QLatin1Char(' ') + BtRRNeu->toolTip());
    QStringList names;
    for (int i = 0; i < CBBez->count(); ++i)
        names << CBBez->itemText(i);
    CBBez->setEditable(true);
    // Keeps Enter from adding the typed text to the list by itself; BtRRUebernahmeClick adds it
    // after checking the name.
    CBBez->setInsertPolicy(QComboBox::NoInsert);
    SetBase(CBBez, kNew);
    BtRRUebernahme->setVisible(true);
    BtRRUebernahme->setEnabled(true);
    BtRRCancel->setVisible(true);
    BtRRCancel->setEnabled(true);
    BtRRNeu->setVisible(false);
    BtRRNeu->setEnabled(false);
    BtRREntfernen->setVisible(false);
    BtRREntfernen->setEnabled(false);
    CBBez->setEditText(RRForm::ProposeSeriesName(names));
    CBBez->setFocus();
    CBBez->lineEdit()->selectAll();
    connect(CBBez->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (m_naming)
            BtRRUebernahmeClick();
    }, Qt::UniqueConnection);
    EndUpdate();
    UpdateSeriesStates();
}

// Undoes what BtRRNeuClick did to the name box and the buttons. Its callers wrap it in an update
// and restore selection and title themselves, and the enabled state of BtRREntfernen is left to
// UpdateSeriesStates.
void TRRForm::EndNaming()
{
    m_naming = false;
    CBBez->setEditable(false);
    SetBase(CBBez, {});
    BtRRUebernahme->setVisible(false);
    BtRRCancel->setVisible(false);
    BtRRCancel->setEnabled(false);
    BtRRNeu->setVisible(true);
    BtRRNeu->setEnabled(true);
    BtRREntfernen->setVisible(true);
    Panel7->setText(QStringLiteral("Niederschlag"));
}

// Turns the typed name into a new list entry and fills the rows. Returns true when the name is
// accepted or no naming is under way; false leaves the naming mode open so that the user can
// correct the name. Nothing is written to the file here.
bool TRRForm::BtRRUebernahmeClick()
{
    if (!m_naming)
        return true;
    // Read before EndNaming, because the typed text goes away when the box stops being editable.
    // The comparison ignores case: with "Reihe A" in the list, "reihe a" is refused.
    const QString name = CBBez->currentText().trimmed();
    for (int i = 0; i < CBBez->count(); ++i)
        if (CBBez->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            StdMeldung()->ShowHinweis(TabCaption(2), QStringLiteral("Bezeichner ist bereits definiert."),
                                      QString(), QString(), smfOk);
            CBBez->setFocus();
            CBBez->lineEdit()->selectAll();
            return false;
        }
    if (name.isEmpty()) {
        StdMeldung()->ShowHinweis(TabCaption(2), QStringLiteral("Ungültiger Wert"), QString(), QString(), smfOk);
        return false;
    }
    BeginUpdate();
    GBTabelle->setTitle(name);
    EndNaming();
    CBBez->addItem(name);
    CBBez->setCurrentIndex(CBBez->count() - 1);
    EndUpdate();
    // What the user typed into the rows while naming the series stays; the rest gets the
    // standard durations.
    SetDefaultRows(&m_typedWhileNaming);
    m_typedWhileNaming.clear();
    const double n = TTools::StrToFloatDef(EVsn->text(), 0);
    QPalette p = EVsn->palette();
    // Red only points out an unusual number, below 0.01 or above 4; the series is taken over all
    // the same.
    p.setColor(QPalette::Text, (n < 0.01 || n > 4) ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    EVsn->setPalette(p);
    SetModified(true);
    // The new series is written by the next save.
    SetSeriesChanged(true);
    CBBez->setFocus();
    UpdateSeriesStates();
    return true;
}

// Leaves the naming mode and returns to the series named in the title. Edits that BtRRNeuClick put
// aside for it come back through ShowSelectedSeries. If none was selected before, the search gives
// -1 and nothing is selected.
void TRRForm::BtRRCancelClick()
{
    // What was typed for the series that is not created goes with it.
    SetSeriesChanged(false);
    m_typedWhileNaming.clear();
    BeginUpdate();
    EndNaming();
    const int i = CBBez->findText(GBTabelle->title());
    CBBez->setCurrentIndex(i);
    EndUpdate();
    CBBez->setFocus();
    ShowSelectedSeries();
}

// Fills the rows for a new or emptied series and removes the marks. Without Keep each row is
// overwritten.
void TRRForm::SetDefaultRows(const QSet<const QLineEdit *> *Keep)
{
    BeginUpdate();
    for (int i = 0; i < 18; ++i) {
        if (!Keep || !Keep->contains(DurationEdit[i]))
            DurationEdit[i]->setText(QString::number(RRForm::StandardDurations[i]));
        if (!Keep || !Keep->contains(ValueEdit[i]))
            ValueEdit[i]->setText(QStringLiteral("0"));
        SetBase(DurationEdit[i], {});
        SetBase(ValueEdit[i], {});
    }
    // The tail belongs to the series shown before; left in place it would be written into the new
    // one.
    m_seriesTail.clear();
    EndUpdate();
    SetModified(true);
}

void TRRForm::BtRREntfernenClick()
{
    const QString name = CBBez->currentText();
    if (CBBez->currentIndex() < 0 || name.isEmpty())
        return;
    const int answer = StdMeldung()->ShowFrage(
        windowTitle(), QStringLiteral("Löschen der ausgewählten Starkregenauswertung [%1]?").arg(name),
        QString(), QString(), smfJaNein);
    if (answer != mrYes)
        return;
    // The section is erased right after the confirmation. Edits kept under that name go too, as
    // SavePendingSeries would otherwise write the deleted series back.
    m_rain->EraseSection(name);
    m_pendingSeries.remove(name);
    BeginUpdate();
    CBBez->removeItem(CBBez->currentIndex());
    // With an empty title ShowSelectedSeries does not keep the rows on screen, so the deleted
    // series cannot return as a pending one.
    GBTabelle->setTitle(QString());
    CBBez->setCurrentIndex(-1);
    EndUpdate();
    SetDefaultRows();
    BeginUpdate();
    CBBez->setCurrentIndex(CBBez->count() > 0 ? 0 : -1);
    EndUpdate();
    ShowSelectedSeries();
    UpdateSeriesStates();
}

// Runs when a duration is left: converts the text to minutes and marks negative or repeated
// durations. "12 h" becomes 720; text without a number stays as typed and counts as 0. The update
// keeps the rewritten text from counting as an edit.
void TRRForm::DurationExit(int Row)
{
    if (IsUpdating())
        return;
    BeginUpdate();
    TComboEdit *e = DurationEdit[Row];
    SetBase(e, {});
    const auto v = RRForm::ParseDurationText(e->text());
    if (v)
        e->setText(FloatToStrGeneral(*v, 15, LocaleDecimalSeparator()));
    const qint64 mine = v ? Trunc(*v) : 0;
    if (mine < 0)
        SetBase(e, kMark);
    for (int i = 0; i < 18; ++i) {
        if (i == Row)
            continue;
        // Durations are compared as whole minutes, so 7 and 7.5 count as equal. With 60 entered
        // here and rows of 60 and 90, the 60 and this row are marked and the 90 is reset. Rows at
        // 0 are not treated as repeated, and a negative row keeps its mark.
        const qint64 other = Trunc(TTools::StrToFloatDef(DurationEdit[i]->text(), 0));
        if (mine > 0 && other == mine) {
            SetBase(DurationEdit[i], kMark);
            SetBase(e, kMark);
        } else if (other >= 0) {
            SetBase(DurationEdit[i], {});
        }
    }
    EndUpdate();
}

// Runs when a value is left: marks it and any row with the same value, then renews the text of the
// count note. It only colours and informs; no input is rejected.
void TRRForm::ValueExit(int Row)
{
    if (IsUpdating())
        return;
    TComboEdit *e = ValueEdit[Row];
    SetBase(e, {});
    const double mine = TTools::StrToFloatDef(e->text(), 0);
    if (Trunc(mine) < 0)
        SetBase(e, kMark);
    int count = 0;
    // Values are compared as shown with two decimals, so 12.341 and 12.339 are both 12.34 and get
    // marked. The test for mine above 0 keeps the zeros of the default rows from being marked as
    // repeated.
    const QString mineText = FloatToStrFixed(mine, 2);
    for (int i = 0; i < 18; ++i) {
        const double other = TTools::StrToFloatDef(ValueEdit[i]->text(), 0);
        if (Trunc(other) > 0)
            ++count;
        if (i == Row)
            continue;
        if (mine > 0 && FloatToStrFixed(other, 2) == mineText) {
            SetBase(ValueEdit[i], kMark);
            SetBase(e, kMark);
        } else if (Trunc(other) >= 0) {
            SetBase(ValueEdit[i], {});
        }
    }
    bool enough = false;
    LLabel2->setText(RRForm::SeriesCountNote(count, enough));
}

// Colours the number according to its meaning as n or T. This is a hint while typing; the check
// that stops a save is the one in WriteSeriesRows.
void TRRForm::EVsnExit()
{
    const bool isT = CBNoderT->currentIndex() == 1;
    const double v = TTools::StrToFloatDef(EVsn->text(), 0);
    QPalette p = EVsn->palette();
    if (RRForm::SeriesNumberValid(v, isT)) {
        p.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    } else {
        p.setColor(QPalette::Text, Qt::red);
        p.setColor(QPalette::Base, Qt::yellow);
    }
    EVsn->setPalette(p);
}

void TRRForm::SpbRRClipboardClick()
{
    BeginUpdate();
    for (int i = 0; i < 18; ++i) {
        DurationEdit[i]->clear();
        ValueEdit[i]->clear();
    }
    EndUpdate();
    const QString text = ClipboardText ? ClipboardText() : QApplication::clipboard()->text();
    if (text.isEmpty()) {
        StdMeldung()->ShowHinweis(windowTitle(),
                                  QStringLiteral("Keine passenden Daten in der Zwischenablage vorhanden."),
                                  QString(), QString(), smfOk);
        return;
    }
    // A series is not written without a number above 0, so an empty field gets a default. Text
    // that is already there stays, even "0,00".
    if (EVsn->text().trimmed().isEmpty())
        EVsn->setText(QStringLiteral("0,20"));
    // ParseSeriesClipboard returns at most 18 rows, which keeps k within the edit arrays.
    const auto rows = RRForm::ParseSeriesClipboard(text);
    for (int k = 0; k < rows.size(); ++k) {
        const auto &[d, v] = rows.at(k);
        if (!d.isEmpty()) {
            DurationEdit[k]->setText(d);
            ValueEdit[k]->setText(v);
            // setText does not trigger editingFinished, so the exit handlers are called directly.
            // They turn a pasted "12 h" into 720 and mark repeated rows just as after typing.
            DurationExit(k);
            ValueExit(k);
        } else if (!v.isEmpty()) {
            ValueEdit[k]->setText(v);
            ValueExit(k);
        }
    }
    SetSeriesChanged(true);
}

void TRRForm::BtRRImportClick()
{
    TImportParameter request;
    if (!TImportForm::Execute(request))
        return;
    if (EVsn->text().trimmed().isEmpty())
        EVsn->setText(QStringLiteral("0,20"));
    // Field 0 holds the durations and field 1 the values; either list may be absent. Entries after
    // the eighteenth are ignored, and a shorter list leaves the remaining rows as they were.
    if (const QStringList *d = request.GetFieldValues(0))
        for (int i = 0; i < d->size() && i < 18; ++i)
            DurationEdit[i]->setText(d->at(i));
    if (const QStringList *v = request.GetFieldValues(1))
        for (int i = 0; i < v->size() && i < 18; ++i)
            ValueEdit[i]->setText(v->at(i));
    SetSeriesChanged(true);
}

void TRRForm::BtRRSaveClick()
{
    // A series still being named has to be taken over first; if its name is refused, nothing is
    // saved. The empty name passed afterwards makes WriteSeries use the title, which the take-over
    // has just set.
    if (!m_naming) {
        SaveNamedSeries(CBBez->currentText());
    } else if (BtRRUebernahmeClick()) {
        SaveNamedSeries(QString());
    }
}

bool TRRForm::SaveNamedSeries(const QString &Name)
{
    // New rain data have to be saved as a file before a series can go into it, so a cancelled or
    // failed Save ends here. The returned value reports the saving of the file.
    if (m_newFile) {
        m_freshTemp = false;
        const bool saved = Save();
        if (saved && TTools::StrToFloatDef(EVsn->text(), 0) > 0)
            WriteSeries(Name);
        return saved;
    }
    // A series nobody changed stays in the file as it is.
    if (!m_seriesChanged)
        return true;
    if (Name.isEmpty() && GBTabelle->title().isEmpty())
        return true;
    return WriteSeries(Name);
}

// Writes the rows on show. The name falls back on the title and then on a made-up one: with three
// series listed and 0,20 as number it is "Spenden 4 0,20". The changed state is cleared only on
// success, so a failed series still counts as unsaved.
bool TRRForm::WriteSeries(const QString &Name)
{
    QString name = Name;
    if (name.isEmpty())
        name = GBTabelle->title();
    if (name.isEmpty())
        name = QStringLiteral("Spenden %1 %2").arg(CBBez->count() + 1).arg(EVsn->text());
    const bool ok = WriteSeriesRows(name, CurrentSeriesRows(), true);
    if (ok)
        SetSeriesChanged(false);
    return ok;
}

// Checks and writes one set of rows, either those on show or kept ones. It takes its data from
// Rows instead of the edits, which may hold another series. For kept rows the messages therefore
// name the series, and the edits and the focus are left alone.
bool TRRForm::WriteSeriesRows(const QString &Name, const TSeriesRows &Rows, bool OnShow)
{
    const double number = TTools::StrToFloatDef(Rows.Number, 0);
    if (number <= 0) {
        StdMeldung()->ShowHinweis(windowTitle(), QStringLiteral("Ungültiger Wert") + QStringLiteral(": ") +
                                                     CBNoderT->itemText(Rows.NoderT) +
                                                     (OnShow ? QString() : QStringLiteral(" (") + Name + QLatin1Char(')')),
                                  QString(), QString(), smfOk);
        if (OnShow) {
            EVsn->setText(QStringLiteral("0,00"));
            EVsn->setFocus();
            EVsn->selectAll();
        }
        return false;
    }
    // The file holds n, so a return period is converted: T = 5 is stored as n = 0.2.
    const double n = RRForm::SeriesN(number, Rows.NoderT == 1);
    QStringList durations = Rows.Durations, values = Rows.Values;
    // The entries beyond the 18 rows are appended at the end, so they keep their place behind the
    // visible ones: 18 rows and 3 more give 21 candidates, of which BuildSeriesEntries drops the
    // unfilled.
    for (const auto &[d, v] : Rows.Tail) {
        durations << d;
        values << v;
    }
    const QStringList entries = RRForm::BuildSeriesEntries(n, durations, values, Rows.Depth);
    if (entries.isEmpty()) {
        StdMeldung()->ShowHinweis(windowTitle(),
                                  TabCaption(2) + (OnShow ? QString() : QStringLiteral(" ") + Name) +
                                      QStringLiteral(" nicht gespeichert"),
                                  QString(), QString(), smfOk);
        return false;
    }
    // Counts as written only if the number reported by WriteRTNList equals the number of entries
    // handed over.
    return m_rain->WriteRTNList(Name, entries) == entries.size();
}

bool TRRForm::SavePendingSeries()
{
    bool ok = true;
    // keys() returns a list of its own, so entries can be removed from the map during the loop.
    // One failure does not stop the others; the failed series stays in the map with its edits and
    // can be tried again.
    for (const QString &name : m_pendingSeries.keys()) {
        if (WriteSeriesRows(name, m_pendingSeries.value(name), false))
            m_pendingSeries.remove(name);
        else
            ok = false;
    }
    return ok;
}
