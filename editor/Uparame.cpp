/*
 * Shows and edits the program's calculation parameters in a tabbed window: table files in grids,
 * plus an irrigation period and two factors held in the program settings. LoadAll fills the
 * controls from files and settings, edits mark the form as modified, and TakeOver writes
 * everything back and then loads again, so the window shows what was really stored. Grids are
 * matched to their files through a "FileName" property, and a second property, "Editable", keeps a
 * table that could not be read from being written. One tracked instance exists at a time;
 * ShowProgParameter reuses it, while ExecProgParameter replaces it.
 */
#include "Uparame.h"

#include "uEventClasses.h"
#include "uMainRoutines.h"
#include "uOB5Cls.h"
#include "uParameterTables.h"
#include "uRWFormControl.h"
#include "uSysTools.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The tracked window. As a QPointer it turns null by itself when the form is destroyed, for
// instance along with its parent, so callers must expect null.
QPointer<TProgParameter> g_instance;

const char *const kNewValue = "< < < neuer Wert - anklicken und bearbeiten > > >";

// One hint per tab, in tab order: ShowTips looks them up by the current tab index, so moving a tab
// means moving its hint as well.
const QStringList &PageHints()
{
    static const QStringList hints = {QStringLiteral("Bedarfswerte von Verbrauchern"),
                                      QStringLiteral("Abflüsse und Retentionen der Auffangflächen"),
                                      QStringLiteral("Durchflüsse und Fließhöhen zur Pumpenauslegung"),
                                      QStringLiteral("Versickerungsbemessung")};
    return hints;
}

// Falls back to the bare file name when no system path is found, so reading and writing both get
// the same name for a given table.
QString SystemFile(const QString &Name)
{
    return TryGetSystemFilePath(Name).value_or(Name);
}
} // namespace

TProgParameter *ProgParameterInstance() { return g_instance.data(); }

TProgParameter::TProgParameter(QWidget *Owner) : TRWForm(Owner)
{
    setWindowTitle(QStringLiteral("Berechnungsparameter"));
    auto *root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1, 1);

    // The grids come before the pages because BuildTablePage reads the member pointers while it
    // builds; they start as children of the form and are given to their page later.
    DGBedarf = MakeGrid(QStringLiteral("OB5BED.DAT"), "DGBedarf");
    DGDach = MakeGrid(QStringLiteral("OB5RET.DAT"), "DGDach");
    DGFilter = MakeGrid(QStringLiteral("OB5FIL.DAT"), "DGFilter");
    DGPumpe = MakeGrid(QStringLiteral("OB5QH.DAT"), "DGPumpe");
    DGRetention = MakeGrid(QStringLiteral("OB5RTN.DAT"), "DGRetention");

    // Page 1: consumers and the default irrigation period.
    QWidget *p1 = BuildTablePage(PageHints()[0], {{&DGBedarf, 300}});
    auto *period = new QGroupBox(QStringLiteral("Vorgabe-Bewässerungszeitraum für die Gartenbewässerung"), p1);
    auto *pl = new QHBoxLayout(period);
    EV1 = new QLineEdit(period);
    EV1->setObjectName(QStringLiteral("EV1"));
    EB1 = new QLineEdit(period);
    EB1->setObjectName(QStringLiteral("EB1"));
    for (QLineEdit *e : {EV1, EB1}) {
        // The mask demands two digits, a dot and two digits, such as 01.04; empty places show as
        // an underscore. No year can be entered.
        e->setInputMask(QStringLiteral("99.99;_"));
        e->setMaximumWidth(70);
    }
    BtStd = new QPushButton(QStringLiteral("&Vorgabe"), period);
    BtStd->setObjectName(QStringLiteral("BtStd"));
    pl->addWidget(new QLabel(QStringLiteral("Von:"), period));
    pl->addWidget(EV1);
    pl->addWidget(new QLabel(QStringLiteral("Bis:"), period));
    pl->addWidget(EB1);
    pl->addWidget(BtStd);
    pl->addStretch();
    p1->layout()->addWidget(period);
    p1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(p1, QStringLiteral("Bedarfswerte"));

    QWidget *p2 = BuildTablePage(PageHints()[1], {{&DGDach, 200}, {&DGFilter, 100}});
    p2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(p2, QStringLiteral("Auffangflächen"));
    QWidget *p3 = BuildTablePage(PageHints()[2], {{&DGPumpe, 400}});
    p3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(p3, QStringLiteral("Pumpenauslegung"));

    auto *p4 = new QWidget;
    p4->setObjectName(QStringLiteral("TabSheet4"));
    auto *l4 = new QGridLayout(p4);
    eZuschlagsfaktor = new QLineEdit(p4);
    eZuschlagsfaktor->setObjectName(QStringLiteral("eZuschlagsfaktor"));
    eAbminderungsfaktor = new QLineEdit(p4);
    eAbminderungsfaktor->setObjectName(QStringLiteral("eAbminderungsfaktor"));
    l4->addWidget(new QLabel(QStringLiteral("Zuschlagsfaktor zur Versickerungsbemessung nach ATV-DVWK-A 138:"), p4), 0, 0);
    l4->addWidget(eZuschlagsfaktor, 0, 1);
    l4->addWidget(new QLabel(QStringLiteral("Abminderungsfaktor zur Versickerungsbemessung nach ATV-DVWK-A 138:"), p4), 1, 0);
    l4->addWidget(eAbminderungsfaktor, 1, 1);
    GBRetention = new QGroupBox(QStringLiteral("Örtliche Regenspenden"), p4);
    auto *rl = new QVBoxLayout(GBRetention);
    // This grid sits in a hidden group and has no add, remove or edit buttons. TableOfFile still
    // finds it, so its file takes part in loading and saving like the others.
    DGRetention->setParent(GBRetention);
    rl->addWidget(DGRetention);
    GBRetention->hide();
    l4->addWidget(GBRetention, 2, 0, 1, 2);
    l4->setRowStretch(3, 1);
    PageControl1->addTab(p4, QStringLiteral("Versickerung"));

    MTipps = new QPlainTextEdit(this);
    MTipps->setObjectName(QStringLiteral("MTipps"));
    MTipps->setReadOnly(true);
    MTipps->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MTipps->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for two text lines plus 14 pixels: with a line spacing of 16 the limit is 46. Longer
    // hints would be cut off, since both scroll bars are switched off.
    MTipps->setMaximumHeight(MTipps->fontMetrics().lineSpacing() * 2 + 14);
    root->addWidget(MTipps);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtApply = new QPushButton(QStringLiteral("Ü&bernehmen"), this);
    BtApply->setObjectName(QStringLiteral("BtApply"));
    BtAbbruch = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtAbbruch->setObjectName(QStringLiteral("BtAbbruch"));
    for (QPushButton *b : {BtOk, BtApply, BtAbbruch})
        buttons->addWidget(b);
    root->addLayout(buttons);
    resize(680, 500);

    // Connected only after MTipps exists. Adding the first tab already emits currentChanged, and
    // ShowTips would then write through a pointer that is not yet set.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ShowTips(); });
    connect(BtOk, &QPushButton::clicked, this, [this] { CloseOk(); });
    connect(BtApply, &QPushButton::clicked, this, [this] { BtApplyClick(); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { CloseCancel(); });
    connect(BtStd, &QPushButton::clicked, this, [this] { BtStdClick(); });
    // textEdited fires for typing only, not for setText, so filling the fields from code does not
    // mark the settings as changed. Code that changes them on the user's behalf has to set the
    // flags itself, as BtStdClick does.
    for (QLineEdit *e : {EV1, EB1, eZuschlagsfaktor, eAbminderungsfaktor})
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (m_loading)
                return;
            // Kept apart from the modified state: TakeOver uses it to decide whether the settings
            // need saving, while edits in a grid only set the modified state.
            m_settingsChanged = true;
            SetModified(true);
        });
    for (QLineEdit *e : {EV1, EB1})
        connect(e, &QLineEdit::editingFinished, this, [this] { PeriodEditExit(); });
}

// The comparison matters because the tracked pointer may already refer to another form, which must
// stay registered when this one goes.
TProgParameter::~TProgParameter()
{
    if (g_instance == this)
        g_instance.clear();
}

// Builds an empty grid with one column per title of the table's description. FileName must be
// known to ParameterTable, as the result is used without a null check.
QTableWidget *TProgParameter::MakeGrid(const QString &FileName, const char *Name)
{
    const TParameterTableInfo *info = ParameterTable(FileName);
    auto *grid = new QTableWidget(1, int(info->Titles.size()), this);
    grid->setObjectName(QString::fromLatin1(Name));
    // The key by which TableOfFile later pairs the grid with its table description; it must stay
    // equal to the name in the parameter tables.
    grid->setProperty("FileName", FileName);
    grid->setHorizontalHeaderLabels(info->Titles);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Locked until LoadAll has read the file successfully or AddEntry opens the grid.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Also fires when code places items, hence the check of m_loading; without it each load would
    // leave the form marked as modified.
    connect(grid, &QTableWidget::itemChanged, this, [this] {
        if (!m_loading)
            SetModified(true);
    });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid] { EditEntry(grid); });
    return grid;
}

// Stacks the given grids on a new page, each followed by its own row of add, remove and edit
// buttons. The number paired with a grid is its tag and must have a case in TableOfTag; 300, for
// example, leads back to DGBedarf.
QWidget *TProgParameter::BuildTablePage(const QString &Hint, const QList<QPair<QTableWidget **, int>> &Tables)
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    Q_UNUSED(Hint);
    for (const auto &t : Tables) {
        QTableWidget *grid = *t.first;
        grid->setParent(page);
        l->addWidget(grid, 1);
        auto *row = new QHBoxLayout;
        struct TB
        {
            const char *Hint;
            const char *Text;
        };
        for (const TB &b : {TB{"Eintrag hinzufügen", "+"}, TB{"Eintrag entfernen", "–"}, TB{"Eintrag bearbeiten", "..."}}) {
            auto *button = new QToolButton(page);
            button->setText(QString::fromUtf8(b.Text));
            button->setToolTip(QString::fromUtf8(b.Hint));
            button->setProperty("Tag", t.second);
            row->addWidget(button);
            const QString hint = QString::fromUtf8(b.Hint);
            connect(button, &QToolButton::clicked, this, [this, hint, button] {
                QTableWidget *g = TableOfTag(button->property("Tag").toInt());
                // The tooltip text selects the action. Anything that is not the add or remove text
                // ends in EditEntry, so rewording a tooltip above requires the same change here.
                if (hint == QStringLiteral("Eintrag hinzufügen"))
                    AddEntry(g);
                else if (hint == QLatin1String("Eintrag entfernen"))
                    RemoveEntry(g);
                else
                    EditEntry(g);
            });
        }
        row->addWidget(new QLabel(QStringLiteral("Tipp: Verwenden Sie klare Bezeichner, vermeiden Sie doppelte Einträge"), page), 1);
        l->addLayout(row);
    }
    return page;
}

// Second stage of construction: installs the command handlers and loads the data.
// SetModified(false) comes last, so OK and Apply stay disabled until the first edit.
void TProgParameter::FormCreate()
{
    TRWForm::FormCreate();
    m_loading = true;
    auto *control = new RWFormControl(this);
    // Commands 110 and 111 carry no grid of their own, unlike the tool buttons, so CommandTable
    // works out the target when they run.
    control->SetCommandHandler(110, [this](QObject *, int) { AddEntry(CommandTable()); });
    control->SetCommandHandler(111, [this](QObject *, int) { RemoveEntry(CommandTable()); });
    SetFormControl(control);
    LoadAll();
    m_loading = false;
    PageControl1->setCurrentIndex(0);
    ShowTips();
    SetModified(false);
}

// Keeps OK and Apply in step with the modified state. It needs both buttons to exist, so it must
// not be called before the constructor has created them.
void TProgParameter::SetModified(bool Value)
{
    TRWForm::SetModified(Value);
    BtOk->setEnabled(Value);
    BtApply->setEnabled(Value);
}

void TProgParameter::ShowTips()
{
    // value() returns an empty string for an index outside the list, such as -1 when no tab is
    // current.
    MTipps->setPlainText(PageHints().value(PageControl1->currentIndex()));
}

// Out-of-range pages are clamped: -1 opens the first tab, 7 the fourth. ShowTips is called
// explicitly because currentChanged is not emitted when the tab was already current.
void TProgParameter::ShowPage(int Page)
{
    PageControl1->setCurrentIndex(std::clamp(Page, 0, 3));
    ShowTips();
}

// Returns null for an unknown file name. LoadAll and TakeOver use the result unchecked, so a new
// entry in the parameter tables needs a grid here too.
QTableWidget *TProgParameter::TableOfFile(const QString &FileName) const
{
    for (QTableWidget *g : {DGRetention, DGBedarf, DGDach, DGFilter, DGPumpe})
        if (g->property("FileName").toString() == FileName)
            return g;
    return nullptr;
}

QTableWidget *TProgParameter::TableOfTag(int Tag) const
{
    switch (Tag) {
    case 300: return DGBedarf;
    case 200: return DGDach;
    case 100: return DGFilter;
    case 400: return DGPumpe;
    default: return nullptr;
    }
}

// Focus decides first, including focus inside a grid, such as an open cell editor. Without it the
// tab decides: the second tab holds two grids, and DGFilter is reached only through focus, DGDach
// being the default.
QTableWidget *TProgParameter::CommandTable() const
{
    for (QTableWidget *g : {DGBedarf, DGDach, DGFilter, DGPumpe})
        if (g->hasFocus() || g->isAncestorOf(QApplication::focusWidget()))
            return g;
    switch (PageControl1->currentIndex()) {
    case 0: return DGBedarf;
    case 1: return DGDach;
    case 2: return DGPumpe;
    default: return nullptr;
    }
}

// Discards what the controls hold and reads tables and settings again. A table that fails to load
// is reported and locked, and the loop goes on with the others.
void TProgParameter::LoadAll()
{
    // The earlier state is restored at the end rather than set to false, because FormCreate calls
    // this with loading already switched on and relies on it staying so.
    const bool loading = m_loading;
    m_loading = true;
    ClearFehler();
    m_tableFailed = false;
    for (const TParameterTableInfo &info : ParameterTables()) {
        QTableWidget *grid = TableOfFile(info.FileName);
        const std::optional<QList<QStringList>> rows =
            ReadParameterTable(SystemFile(info.FileName), int(info.Titles.size()));
        grid->clearContents();
        if (!rows) {
            // A failed table shows a single blank row. "Editable" set to false makes TakeOver skip
            // it, so that blank row does not overwrite the file.
            grid->setRowCount(1);
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            grid->setProperty("Editable", false);
            AddFehler(QString(info.KindText).replace(QStringLiteral("%s"), QStringLiteral("nicht geladen")), 3);
            m_tableFailed = true;
            continue;
        }
        grid->setRowCount(int(rows->size()));
        // Rows shorter than the title list are filled up: value(c) yields an empty string for a
        // missing field, so every cell of a loaded grid has an item.
        for (int r = 0; r < rows->size(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                grid->setItem(r, c, new QTableWidgetItem(rows->at(r).value(c)));
        grid->setProperty("Editable", true);
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    }
    ShowFehler(QString());
    TOB5RegistryInfo *s = ProgramSettings();
    // A stored day number of zero or less counts as not set and gives the default date, as do
    // missing settings. Each end of the period is decided on its own.
    const QDate von = s && s->STDBewVon > 0 ? DayNumberToDate(s->STDBewVon) : DefaultIrrigationStart();
    const QDate bis = s && s->STDBewBis > 0 ? DayNumberToDate(s->STDBewBis) : DefaultIrrigationEnd();
    EV1->setText(DateToDayMonthStr(von));
    EB1->setText(DateToDayMonthStr(bis));
    eZuschlagsfaktor->setText(FloatToStrF(s ? s->Zuschlagsfaktor : 0, 5, 3));
    eAbminderungsfaktor->setText(FloatToStrF(s ? s->Abminderungsfaktor : 0, 5, 3));
    m_settingsChanged = false;
    m_loading = loading;
}

// Saves tables and settings, reloads them and returns true only if no error was recorded and each
// table could be read again. On failure the modified state is left alone, so another attempt
// remains possible.
bool TProgParameter::TakeOver()
{
    ClearFehler();
    for (const TParameterTableInfo &info : ParameterTables()) {
        QTableWidget *grid = TableOfFile(info.FileName);
        if (!grid->property("Editable").toBool())
            continue;
        QList<QStringList> rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList row;
            // A cell without an item is saved as an empty string, which keeps the column positions
            // of the row intact.
            for (int c = 0; c < grid->columnCount(); ++c)
                row.append(grid->item(r, c) ? grid->item(r, c)->text() : QString());
            rows.append(row);
        }
        if (!WriteParameterTable(SystemFile(info.FileName), rows, info))
            AddFehler(QString(info.KindText).replace(QStringLiteral("%s"), QStringLiteral("nicht gespeichert")), 3);
    }
    const TIrrigationPeriod period = TakeIrrigationPeriod(EV1->text(), EB1->text());
    if (period.Swapped)
        AddFehler(SwappedPeriodText(), 2);
    if (TOB5RegistryInfo *s = ProgramSettings()) {
        // A swapped period is saved even when the fields were not edited in this session, so the
        // corrected order replaces the stored one.
        if (m_settingsChanged || period.Swapped) {
            s->STDBewVon = DateToDayNumber(period.Von);
            s->STDBewBis = DateToDayNumber(period.Bis);
            s->Zuschlagsfaktor = TakeFactor(eZuschlagsfaktor->text());
            s->Abminderungsfaktor = TakeFactor(eAbminderungsfaktor->text());
            if (!s->SaveSettings())
                AddFehler(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden."), 3);
            // Read back so that the LoadAll below fills the fields from the stored settings.
            s->LoadSettings();
        }
    }
    // The messages of taking over are shown together with those of reading again.
    TFehler taken;
    // The copy has to be made before LoadAll, which begins by clearing the message list.
    taken.Assign(Fehler());
    LoadAll();
    for (const TFehlerEntry &e : taken.Entries())
        AddFehler(e.Meldung, e.Level, true, e.Hilfe, e.Auswirkung);
    const bool ok = !Fehler().HasErrors() && !m_tableFailed;
    if (ok)
        SetModified(false);
    ShowFehler(QString());
    return ok;
}

bool TProgParameter::ValidateInput()
{
    TakeOver();
    return true;
}

void TProgParameter::BtApplyClick()
{
    TakeOver();
    DoValidate();
}

// Appends a row with a prompt in its first column and opens that cell for editing. It also unlocks
// a grid whose file failed to load; from then on TakeOver writes that table.
void TProgParameter::AddEntry(QTableWidget *Grid)
{
    SetModified(true);
    if (!Grid)
        return;
    Grid->setProperty("Editable", true);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    const int row = Grid->rowCount();
    Grid->insertRow(row);
    for (int c = 0; c < Grid->columnCount(); ++c)
        Grid->setItem(row, c, new QTableWidgetItem(c == 0 ? QString::fromUtf8(kNewValue) : QString()));
    Grid->setCurrentCell(row, 0);
    Grid->editItem(Grid->item(row, 0));
}

void TProgParameter::RemoveEntry(QTableWidget *Grid)
{
    SetModified(true);
    if (!Grid)
        return;
    if (Grid->rowCount() < 2) {
        // The last row stays, so that the file never loses its only entry by accident.
        Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    // With no current row the last one is removed: in a grid of five rows that is index 4.
    const int row = Grid->currentRow() >= 0 ? Grid->currentRow() : Grid->rowCount() - 1;
    Grid->removeRow(row);
}

// Opens the current cell, or the top left one if none is current. Does nothing while the grid is
// locked by a failed load or by RemoveEntry reaching the last row; AddEntry lifts the lock.
void TProgParameter::EditEntry(QTableWidget *Grid)
{
    if (!Grid || Grid->editTriggers() == QAbstractItemView::NoEditTriggers)
        return;
    SetModified(true);
    int r = std::max(0, Grid->currentRow());
    int c = std::max(0, Grid->currentColumn());
    // editItem needs an item to work on, and a cell that was never filled has none.
    if (!Grid->item(r, c))
        Grid->setItem(r, c, new QTableWidgetItem);
    Grid->setCurrentCell(r, c);
    Grid->editItem(Grid->item(r, c));
}

void TProgParameter::PeriodEditExit()
{
    if (m_loading)
        return;
    const std::optional<QDate> von = StrToDateOpt(EV1->text());
    const std::optional<QDate> bis = StrToDateOpt(EB1->text());
    if (von && bis) {
        if (*von > *bis) {
            StdMeldung()->ShowHinweis(windowTitle(), SwappedPeriodText(), QString(), QString(), smfOk);
            EV1->setText(DateToDayMonthStr(*von));
            EB1->setText(DateToDayMonthStr(*bis));
        }
        return;
    }
    StdMeldung()->ShowHinweis(windowTitle(), QStringLiteral("Ungültiger Wert"), QString(), QString(), smfOk);
    TOB5RegistryInfo *s = ProgramSettings();
    // Only the field that cannot be read is reset, to its stored date or else the default; a valid
    // entry in the other field stays as typed.
    if (!von)
        EV1->setText(DateToDayMonthStr(s && s->STDBewVon > 0 ? DayNumberToDate(s->STDBewVon) : DefaultIrrigationStart()));
    if (!bis)
        EB1->setText(DateToDayMonthStr(s && s->STDBewBis > 0 ? DayNumberToDate(s->STDBewBis) : DefaultIrrigationEnd()));
}

// Puts the default period into the fields only; it reaches the settings with the next TakeOver.
// The flags are set by hand because setText does not emit textEdited.
void TProgParameter::BtStdClick()
{
    EV1->setText(DateToDayMonthStr(DefaultIrrigationStart()));
    EB1->setText(DateToDayMonthStr(DefaultIrrigationEnd()));
    m_settingsChanged = true;
    SetModified(true);
}

// Brings an already open window to the front, restoring it if minimized, and keeps its unsaved
// input. A new one is created only when none is tracked.
TProgParameter *ShowProgParameter(QWidget *MainWindow)
{
    Q_UNUSED(MainWindow);
    if (TProgParameter *open = g_instance.data()) {
        open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
        open->raise();
        open->activateWindow();
        return open;
    }
    TRWFormInit init;
    init.DisableOwner = true;
    g_instance = CreateRWForm<TProgParameter>(nullptr, init);
    return g_instance.data();
}

// Opens the window for an editor on a given page. Owner and OnValidate are handed over at
// creation, so a window that is already open is closed and replaced instead of reused.
TProgParameter *ExecProgParameter(QWidget *Editor, int Page, TRWValidateEvent OnValidate)
{
    if (TProgParameter *open = g_instance.data()) {
        open->CloseCancel();
        // Deleted at once, so the destructor has cleared the tracked pointer before the new form
        // is assigned to it.
        delete open;
    }
    TRWFormInit init;
    init.DisableOwner = true;
    init.OnValidate = std::move(OnValidate);
    g_instance = CreateRWForm<TProgParameter>(Editor, init, {}, false);
    // The page is chosen before show(), so the window appears on the requested tab straight away.
    g_instance->ShowPage(Page);
    g_instance->show();
    return g_instance.data();
}
