/*
 * Shows an application log as a sortable list with a level filter, a text pane for the selected
 * row and a menu for reloading, opening another file and setting the log level. Build creates the
 * widgets and must run first. The constructors, the refresh actions, the filter box and the file
 * dialog then lead to LoadLog, which turns the file into rows, has ClickColumn and SortRows order
 * them and lets ShowSelected fill the text pane. OD->FileName holds the path that refreshing reads
 * again. Each row carries its raw texts and its sort key as data on its type column.
 */
#include "uAppTemplateEventLog.h"

#include "uCommClasses.h"
#include "uPathCase.h"
#include "uShellFolders.h"
#include "uVTWinDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStringDecoder>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These roles hang on the type column of a row. They keep the raw title and message for the text
// pane and the key for sorting, apart from what the cells display.
enum : int {
    RoleLevel = Qt::UserRole,
    RoleTitle = Qt::UserRole + 1,
    RoleMessage = Qt::UserRole + 2,
    RoleKey = Qt::UserRole + 3,
};

// The index is the level and rises with severity, from 0 "Erfolgskontrolle" to 7 "System ist nicht
// benutzbar", the reverse of syslog's numbering. The filter box and the level menu are built in
// this order too, so a moved entry would change what they select.
const char *const LevelCaptions[8] = {
    "Erfolgskontrolle",
    "Information",
    "signifikante Information",
    "Warnung",
    "Fehlersituation (innerhalb der Anwendung)",
    "kritische Notfallsituation (externer Fehler, Hardwarefehler)",
    "höchste Alarmstufe",
    "System ist nicht benutzbar",
};

QIcon LevelIcon(quint8 Level)
{
    QStyle *style = QApplication::style();
    // The checks run from the most severe level down, so this branch also takes the levels above
    // LOG_ERR and the last return takes what lies below LOG_NOTICE.
    if (Level >= LOG_ERR)
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    if (Level == LOG_WARNING)
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    if (Level == LOG_NOTICE)
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    return style->standardIcon(QStyle::SP_FileDialogDetailedView);
}

} // namespace

QString EventLogLevelCaption(quint8 Level)
{
    // A level of 8 or more gives a null string instead of reading past the table. The captions
    // hold umlauts, hence the UTF-8 conversion.
    return Level < 8 ? QString::fromUtf8(LevelCaptions[Level]) : QString();
}

// Builds a key whose text order is the order in time: "05.03.2024" and "14:07:09:042" give
// "20240305140709042". Each part is padded with zeros to a fixed width, because otherwise "9"
// would sort after "10".
QString EventLogSortKey(const QString &Date, const QString &Time)
{
    // An unreadable date or time yields 17 zeros, the length of a normal key. Such rows sort
    // before dated ones, so they stand at the end when the newest come first.
    const QString none(17, QLatin1Char('0'));
    const QDate date = QDate::fromString(Date.trimmed(), QStringLiteral("dd.MM.yyyy"));
    const QStringList parts = Time.trimmed().split(QLatin1Char(':'));
    // The time needs exactly four parts, the last being milliseconds; "14:07:09" alone already
    // leads to the zero key.
    if (!date.isValid() || parts.size() != 4)
        return none;
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        // A minus sign would break the digits-only form of the key, so negative numbers are
        // refused.
        if (!ok || numbers[i] < 0)
            return none;
    }
    return date.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral("%1%2%3%4")
               .arg(numbers[0], 2, 10, QLatin1Char('0'))
               .arg(numbers[1], 2, 10, QLatin1Char('0'))
               .arg(numbers[2], 2, 10, QLatin1Char('0'))
               .arg(numbers[3], 3, 10, QLatin1Char('0'));
}

TEventLogFrm::TEventLogFrm(QWidget *Owner, const QString &Name, const QString &FileName)
    : QDialog(Owner)
    , m_name(Name)
{
    // Build has to come first: it creates the dialog object and the filter box that the next lines
    // and LoadLog use.
    Build();
    OD->FileName = FileName.trimmed().isEmpty() ? DefaultLogFile(Name) : FileName;
    LoadLog(OD->FileName);
}

TEventLogFrm::TEventLogFrm(QWidget *Owner)
    : QDialog(Owner)
    , m_name(QStringLiteral("OMBRIX"))
{
    Build();
    OD->FileName = DefaultLogFile(m_name);
    // The load is put off until the event loop runs, after construction is over. With this as
    // context the timer's call is dropped if the window is destroyed first. OD->FileName already
    // holds the default, so a refresh in the meantime has a file to read.
    QTimer::singleShot(100, this, [this] {
        const QStringList params = StartupParameters()->Parameters;
        if (params.size() > 1 && !params.at(1).trimmed().isEmpty()) {
            // A file named on the command line stands for the log beside it: "/x/Plan.OB5" leads
            // to "/x/Plan.log". completeBaseName removes the last suffix alone, so "a.b.OB5"
            // becomes "a.b.log".
            const QFileInfo given(params.at(1).trimmed());
            const QString candidate =
                given.dir().filePath(given.completeBaseName() + QStringLiteral(".log"));
            // The path is taken over in the spelling found on disk. If nothing is found, or it is
            // not a file, the default log is loaded below.
            if (const auto found = FindPathCase(candidate); found && QFileInfo(*found).isFile()) {
                OD->FileName = *found;
                LoadLog(*found);
                return;
            }
        }
        LoadLog(OD->FileName);
    });
}

QString TEventLogFrm::LogFolder() const
{
    return ShellFolders()->GetLogDirectory(m_name);
}

// Path and last extension of Name are dropped and the day is added: "/opt/Plan.exe" on 5 March
// 2024 gives "Plan20240305.LOG" in the log folder. No separator is put in between, so the folder
// must arrive with its own at the end.
QString TEventLogFrm::DefaultLogFile(const QString &Name)
{
    QString base = QFileInfo(Name).fileName();
    // A name that starts with its only dot keeps it, since cutting at position 0 would leave
    // nothing; without a dot the result is -1 and the name stays whole.
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base.truncate(dot);
    // The event log writes ".log"; either spelling of today's file is found.
    return ResolvePathCase(ShellFolders()->GetLogDirectory(Name) + base +
                           EventHandler()->Now().date().toString(QStringLiteral("yyyyMMdd")) +
                           QStringLiteral(".LOG"));
}

void TEventLogFrm::Build()
{
    setWindowTitle(QStringLiteral("Ereignisprotokoll"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(740, 539);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto *top = new QHBoxLayout;
    CBErrorLevel = new QComboBox(this);
    CBErrorLevel->setObjectName(QStringLiteral("CBErrorLevel"));
    // The blank first entry means no filter. It shifts the levels by one, so level 2 sits at index
    // 3, and LoadLog subtracts the one again.
    CBErrorLevel->addItem(QString());
    for (quint8 level = 0; level < 8; ++level)
        CBErrorLevel->addItem(EventLogLevelCaption(level));
    Button1 = new QPushButton(QStringLiteral("&Aktualisieren"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    top->addWidget(CBErrorLevel, 1);
    top->addWidget(Button1);
    layout->addLayout(top);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    LV = new QTreeWidget(splitter);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setUniformRowHeights(true);
    LV->setSelectionMode(QAbstractItemView::SingleSelection);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The widget's own sorting compares cell texts and would undo the order made by SortRows, so
    // it stays off.
    LV->setSortingEnabled(false);
    LV->setHeaderLabels({QStringLiteral("Typ"), QStringLiteral("Datum"), QStringLiteral("Uhrzeit"),
                         QStringLiteral("Quelle/Ursache"), QStringLiteral("Sitzung"),
                         QStringLiteral("Benutzer"), QStringLiteral("Computer"),
                         QStringLiteral("Kommentar"), QStringLiteral("Kategorie"),
                         QStringLiteral("ID")});
    // These are minimum widths in the order of the column constants, which the header captions
    // above must follow as well.
    const int widths[colCount] = {100, 68, 54, 100, 100, 60, 60, 80, 60, 60};
    // A column is at least as wide as its caption, so that no caption is cut.
    const int captionMargin = 2 * LV->header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, LV->header());
    for (int c = 0; c < colCount; ++c)
        LV->setColumnWidth(c, std::max(widths[c], LV->header()->fontMetrics().horizontalAdvance(
                                                      LV->headerItem()->text(c)) + captionMargin));
    // Date and time read whole; longer texts are cut short and read whole in their tips.
    const int cellMargin = 16;
    LV->setColumnWidth(colDatum, std::max(LV->columnWidth(colDatum),
                                          LV->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + cellMargin));
    LV->setColumnWidth(colUhrzeit, std::max(LV->columnWidth(colUhrzeit),
                                            LV->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00:000")) + cellMargin));
    LV->header()->setSectionsClickable(true);
    LV->header()->setSortIndicatorShown(true);
    Memo1 = new QPlainTextEdit(splitter);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto *bottom = new QHBoxLayout;
    Animate1 = new QProgressBar(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setTextVisible(false);
    Animate1->setMaximumHeight(12);
    // A range of 0 to 1 with value 0 shows an empty bar at rest; 0 to 0 would make Qt show the
    // moving busy bar.
    Animate1->setRange(0, 1);
    Animate1->setValue(0);
    BtSenden = new QPushButton(QStringLiteral("An&frage senden..."), this);
    BtSenden->setObjectName(QStringLiteral("BtSenden"));
    BtSenden->setToolTip(QStringLiteral("Eine Anfrage mit diesem Protokoll an den Support senden"));
    // The button stays hidden until SetMail brings a recipient.
    BtSenden->setVisible(false);
    BtClose = new QPushButton(QStringLiteral("&Schließen"), this);
    BtClose->setObjectName(QStringLiteral("BtClose"));
    bottom->addWidget(Animate1, 1);
    bottom->addWidget(BtSenden);
    bottom->addWidget(BtClose);
    layout->addLayout(bottom);
    // At least as wide as its columns, so that the list does not scroll sideways at its first size.
    int columns = 0;
    for (int c = 0; c < colCount; ++c)
        columns += LV->columnWidth(c);
    const QMargins margins = layout->contentsMargins();
    // Adds the frame on both sides, the vertical scroll bar and the layout margins to the columns.
    // The minimum widths alone come to 742, so the window ends up wider than the 740 set at the
    // start.
    resize(std::max(width(), columns + 2 * LV->frameWidth() + LV->verticalScrollBar()->sizeHint().width() +
                                 margins.left() + margins.right()),
           height());

    OD = new TVTOpenDialog(this);
    OD->Title = QStringLiteral("Protokolldatei öffnen");
    OD->Filter = QStringLiteral("Protokolldateien|*.LOG|Alle Dateien|*.*");
    OD->Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing;

    PopupMenu1 = new QMenu(this);
    QAction *refresh = PopupMenu1->addAction(QStringLiteral("Aktualisieren"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    QAction *open = PopupMenu1->addAction(QStringLiteral("Protokolldatei öffnen..."));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QMenu *levels = PopupMenu1->addMenu(QStringLiteral("Protokollierungsstufe..."));
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    // Read once while the menu is built, to check the item of the level in force.
    const quint8 current = EventHandler()->LogLevel;
    for (int i = 0; i < 8; ++i) {
        QAction *item = levels->addAction(EventLogLevelCaption(quint8(i)));
        // The digit in the name is what SetLevelFromItem reads back as the level, so the names
        // must keep it.
        item->setObjectName(QStringLiteral("X%1").arg(i));
        item->setCheckable(true);
        item->setChecked(i == current);
        group->addAction(item);
        LevelItems[i] = item;
        // triggered fires on a choice but not on setChecked, so checking an item from code does
        // not set the level again. The index is captured by value because the loop variable is
        // gone by then.
        connect(item, &QAction::triggered, this, [this, i] { SetLevelFromItem(i); });
    }
    QAction *close = PopupMenu1->addAction(QStringLiteral("Schliessen"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    // The shortcuts work anywhere in the window, not only while the menu is open.
    addAction(refresh);
    addAction(open);
    addAction(close);
    for (QAction *a : {refresh, open, close})
        a->setShortcutContext(Qt::WindowShortcut);

    LV->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position relative to its viewport, so it is mapped from there;
    // mapping from LV would be off by the header height.
    connect(LV, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { PopupMenu1->popup(LV->viewport()->mapToGlobal(At)); });
    connect(LV->header(), &QHeaderView::sectionClicked, this, [this](int C) { ClickColumn(C); });
    connect(LV, &QTreeWidget::itemSelectionChanged, this, [this] { ShowSelected(); });
    connect(Button1, &QPushButton::clicked, this, [this] { LoadLog(OD->FileName); });
    connect(refresh, &QAction::triggered, this, [this] { LoadLog(OD->FileName); });
    // Connected after the box was filled: the first addItem moves the index from -1 to 0 and would
    // have called LoadLog before OD existed.
    connect(CBErrorLevel, &QComboBox::currentIndexChanged, this, [this] { LoadLog(OD->FileName); });
    connect(open, &QAction::triggered, this, [this] { OpenLogFile(); });
    connect(close, &QAction::triggered, this, &QDialog::reject);
    connect(BtClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtSenden, &QPushButton::clicked, this, [this] { SendRequest(); });
}

QString EventLogMailSubject(const QString &Title, const QString &Version)
{
    return QStringLiteral("Anfrage und Anwendungsprotokoll zu \"") + Title + QLatin1Char(' ') + Version +
           QLatin1Char('"');
}

QString EventLogMailBody()
{
    return QStringLiteral("<Bitte fügen Sie hier Ihre Anfrage bzw. Nachricht ein. Please write your message here.>");
}

// To be called before the window is shown modally, as ShowEventLog does. A recipient of blanks
// counts as none and keeps the button hidden.
void TEventLogFrm::SetMail(const TEventLogMail &Mail)
{
    m_mail = Mail;
    BtSenden->setVisible(!Mail.Recipient.trimmed().isEmpty());
}

void TEventLogFrm::SendRequest()
{
    // Repeats the condition that hides the button, so a direct call without a recipient sends
    // nothing.
    if (m_mail.Recipient.trimmed().isEmpty())
        return;
    const QString subject = EventLogMailSubject(QCoreApplication::applicationName(),
                                                TStartupParameters::GetProgramVersion(4, QStringLiteral(".")));
    TMailto::sendfn(m_mail.Recipient.trimmed(), subject, EventLogMailBody(), m_mail.Attachments, MAPI_LOGON_UI | MAPI_DIALOG);
}

void TEventLogFrm::LoadLog(const QString &FileName)
{
    // A change of the filter while a file is read must not start a second read inside it.
    if (m_loading)
        return;
    m_loading = true;
    Button1->setEnabled(false);
    // Painting is held back while the list is emptied and refilled. It must be switched on again
    // on the path without a readable file too, which is why that happens after the if block.
    LV->setUpdatesEnabled(false);
    LV->clear();
    Memo1->clear();

    const QString file = FileName.trimmed().isEmpty() ? DefaultLogFile(m_name) : FileName;
    QFile in(file);
    // A folder or a missing file leaves the list empty and the window title as it was; the steps
    // after this block still run.
    if (QFileInfo(file).isFile() && in.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = in.readAll();
        in.close();
        const int filter = CBErrorLevel->currentIndex();
        // Index 3 asks for level 2. Index 0, and -1 for no selection, both become -1, which stands
        // for no filter.
        const QList<TLogLineFields> found = TEventHandlerClass::ReadLogRows(
            bytes, filter > 0 ? filter - 1 : -1, [this](qsizetype Line, qsizetype Count) {
                // The first line sets the range from the total. At least 1 is used, because an
                // empty file would otherwise give 0 to 0 and start the busy bar.
                if (Line == 0)
                    Animate1->setRange(0, int(std::max<qsizetype>(1, Count)));
                Animate1->setValue(int(Line));
                // Every 200 lines the window may repaint. User input is held back until later, but
                // other events are delivered, so this object's methods can be entered here.
                if (Line % 200 == 0)
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        QList<QTreeWidgetItem *> rows;
        for (const TLogLineFields &f : found) {
            auto *row = new QTreeWidgetItem;
            row->setText(colTyp, EventLogLevelCaption(f.Level));
            row->setIcon(colTyp, LevelIcon(f.Level));
            row->setData(colTyp, RoleLevel, int(f.Level));
            row->setData(colTyp, RoleTitle, f.Title);
            row->setData(colTyp, RoleMessage, f.Message);
            row->setData(colTyp, RoleKey, EventLogSortKey(f.Date, f.Time));
            row->setText(colDatum, f.Date);
            row->setText(colUhrzeit, f.Time);
            row->setText(colQuelle, f.Title);
            row->setText(colSitzung, f.ApplicationID);
            row->setText(colBenutzer, f.User);
            row->setText(colComputer, f.Computer);
            row->setText(colKommentar, f.Message);
            row->setText(colKategorie, f.Category);
            row->setText(colID, f.EventID);
            for (int c : {int(colTyp), int(colQuelle), int(colSitzung), int(colKommentar)})
                row->setToolTip(c, row->text(c));
            rows << row;
        }
        // The rows are added in one go, and from here the list owns them.
        LV->addTopLevelItems(rows);
        Animate1->setValue(0);
        setWindowTitle(QStringLiteral("Ereignisprotokoll [") + QFileInfo(file).fileName() +
                       QLatin1Char(']'));
    }
    LV->setUpdatesEnabled(true);
    // Starts sorted by date and time, newest first.
    m_direction = -1;
    // The simulated click turns the -1 just set into 1, which SortRows takes as descending.
    ClickColumn(colDatum);
    if (LV->topLevelItemCount() > 0)
        LV->setCurrentItem(LV->topLevelItem(0));
    // An empty list gets no current item, so the pane is brought up to date by a direct call as
    // well.
    ShowSelected();
    Button1->setEnabled(true);
    m_loading = false;
}

void TEventLogFrm::ClickColumn(int Column)
{
    if (Column < 0 || Column >= colCount)
        return;
    // The direction is shared by the columns: a click on another column also reverses it, and does
    // not start afresh.
    m_direction = m_direction < 0 ? 1 : -1;
    m_sortColumn = Column;
    SortRows();
}

void TEventLogFrm::SortRows()
{
    // Taking rows out of the list does not delete them, so this pointer stays valid while they are
    // sorted outside.
    QTreeWidgetItem *selected = LV->currentItem();
    QList<QTreeWidgetItem *> rows;
    while (LV->topLevelItemCount() > 0)
        rows << LV->takeTopLevelItem(0);
    const int column = m_sortColumn;
    // The type column is ascending whichever way the direction stands. For the others -1 means
    // ascending and 1 descending.
    const bool ascending = column == colTyp || m_direction < 0;
    // The date column sorts by the calendar: its text "dd.mm.yyyy" would put 28.02. after
    // 01.03.; the key starts with the date as "yyyymmdd". Every other column decides by its
    // text first, the time of the row second.
    auto keyOf = [column](const QTreeWidgetItem *Row) {
        const QString key = Row->data(colTyp, RoleKey).toString();
        return column == colDatum ? key : Row->text(column) + key;
    };
    // Rows with equal keys keep the order they had, in both directions. The comparison must stay
    // strict, since "<=" would break the ordering that the algorithm requires.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const QTreeWidgetItem *A, const QTreeWidgetItem *B) {
                         const int c = QString::compare(keyOf(A), keyOf(B), Qt::CaseInsensitive);
                         return ascending ? c < 0 : c > 0;
                     });
    LV->addTopLevelItems(rows);
    LV->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Taking the rows out lost the selection, so the same row is selected again and scrolled into
    // view at its new place.
    if (selected) {
        LV->setCurrentItem(selected);
        LV->scrollToItem(selected);
    }
}

void TEventLogFrm::ShowSelected()
{
    const QList<QTreeWidgetItem *> selection = LV->selectedItems();
    // The selection is also empty for a moment while SortRows holds the rows, and the pane is then
    // cleared.
    if (selection.isEmpty()) {
        Memo1->clear();
        return;
    }
    const QTreeWidgetItem *row = selection.first();
    // Only the line breaks that the log escaped become line breaks; a "\n" that the text
    // itself held (a path such as "C:\neu") is shown as written.
    Memo1->setPlainText(
        TEventHandlerClass::UnescapeLineBreaks(row->data(colTyp, RoleTitle).toString(),
                                               QStringLiteral("\n")) +
        QLatin1Char('\n') +
        TEventHandlerClass::UnescapeLineBreaks(row->data(colTyp, RoleMessage).toString(),
                                               QStringLiteral("\n")));
}

void TEventLogFrm::SetLevelFromItem(int Index)
{
    if (Index < 0 || Index >= 8)
        return;
    QAction *item = LevelItems[Index];
    // The group is exclusive, so checking this item unchecks the previous one.
    item->setChecked(true);
    const QRegularExpressionMatch digit =
        QRegularExpression(QStringLiteral("\\d")).match(item->objectName());
    // "X5" gives level 5; a name without a digit falls back to LOG_WARNING.
    const quint8 level = digit.hasMatch() ? quint8(digit.captured().toInt()) : quint8(LOG_WARNING);
    EventHandler()->SetLogLevel(level);
}

void TEventLogFrm::OpenLogFile()
{
    // The dialog starts in the log folder each time, not where the last file was chosen. After a
    // successful choice OD->FileName names the new file, so later refreshes and filter changes
    // read that one.
    OD->SetInitialDir(LogFolder());
    if (OD->Execute())
        LoadLog(OD->FileName);
}

void ShowEventLog(const QString &Name, QWidget *Owner, const TEventLogMail &Mail)
{
    // The constructor already loads today's log for Name, so the list is filled when exec opens
    // the window. exec blocks until it is closed, and the form is then destroyed on leaving the
    // function.
    TEventLogFrm form(Owner, Name);
    form.SetMail(Mail);
    form.exec();
}
