/*
 * Drives the window of a software updater. The constructor builds the widgets and the engine;
 * Setup follows from the event loop, reads the call's arguments and decides whether the search
 * waits for the user, starts by timer or is refused. Search and OpenScriptOrExe both end in
 * HandleResult, which turns the engine's result code into buttons, log lines and list rows. The
 * rows point to the engine's objects, and their ticks become the engine's selection when
 * StartUpdate begins. The counter m_changing silences the list's change signals while code, not
 * the user, alters rows.
 */
#include "uTSWUpdate.h"

#include "uAppTemplateEventLog.h"
#include "uEventClasses.h"
#include "uFileOperations.h"
#include "uHTTPGetFile.h"
#include "uPathCase.h"
#include "uShellFolders.h"
#include "uSysTools.h"
#include "uUpdateClasses.h"
#include "uWindowPresence.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// A row of the element list; it sorts by the rules of the column the list is sorted by.
class TElementItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // QTreeWidget::sortItems orders rows through this operator in both directions; for a
    // descending sort Qt swaps the two operands. CompareCells therefore has to give a consistent
    // order, with 0 for equal cells.
    bool operator<(const QTreeWidgetItem &Other) const override
    {
        // An item that is in no tree has no sort column, so the first column is used then.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return TTSWUpdate::CompareCells(column, text(column), Other.text(column)) < 0;
    }
};
} // namespace

namespace {

// Frames the "up to date" message in the log, one line above and one below.
const QString kStars = QString(74, QLatin1Char('*'));

// The trailing slash lets a file or folder name be appended directly.
QString Dir(const QString &Path) { return QFileInfo(Path).absolutePath() + QLatin1Char('/'); }

// A server text as an address with its scheme, chosen as the transfer chooses it.
QString ServerAddress(const QString &Server)
{
    QString scheme, host;
    int port = 0;
    THTTPGetFile::SplitServer(Server, scheme, host, port);
    // The address is built for the path "/" and loses that last slash again, so that callers can
    // append a path that begins with a slash, as ShowInfoPage does with "/support/".
    QString address = THTTPGetFile::BuildUrl(scheme, host, port, QStringLiteral("/"));
    address.chop(1);
    return address;
}

// The file in Folder whose name is Name in any spelling, or empty.
QString FindIn(const QString &Folder, const QString &Name)
{
    return FindPathCase(QDir(Folder).filePath(Name)).value_or(QString());
}

} // namespace

// The one spelling under which the main window is looked up. ResolveApplication sets it as the
// class to wait for, and IsWindowClassRunning falls back to it when a caller spells the name with
// other letter case.
QString MainProgramClassName() { return QStringLiteral("THauptform"); }

// Tells StartUpdate whether the application still has to be closed. The name is tried as given
// first; the second look-up is made only for another spelling of the main window's class.
bool IsWindowClassRunning(const QString &ClassName)
{
    const QString name = ClassName.trimmed();
    // Without a class name nothing can be waited for, so the answer is "not running" and the loop
    // in StartUpdate does not hold up the update.
    if (name.isEmpty())
        return false;
    if (TWindowPresence::IsPresent(name))
        return true;
    // Window class names do not depend on letter case: "THauptForm" is the suite's main window
    // too, which announces itself under its one spelling.
    const QString main = MainProgramClassName();
    // The test for inequality saves a second, identical look-up: for "THauptform" the first one
    // has already answered. "THauptForm" differs only in case, so the main spelling is asked as
    // well.
    return name != main && name.compare(main, Qt::CaseInsensitive) == 0 && TWindowPresence::IsPresent(main);
}

// Decides by the last suffix alone, without regard to letter case: "LIESMICH.TXT" is accepted,
// while "liesmich.txt.exe" has the suffix "exe" and is refused. "html" is not in the list either.
// StartUpdate asks this before it hands an info file to the desktop.
bool IsOpenableInfoFile(const QString &FileName)
{
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    return suffix == QStringLiteral("htm") || suffix == QStringLiteral("txt") || suffix == QStringLiteral("pdf");
}

// Swaps a running tool for its staged copy and starts the new one. For "tool.exe" the staged copy
// is "tool.ex_" and the old one is kept as "tool.old". True means that the new tool was started,
// so the caller can end itself. False does not mean that nothing has changed: when only the start
// fails, or Start is empty, the new copy already bears the name.
bool ReplaceSelf(const QString &Exe, const QStringList &Arguments,
                 const std::function<bool(const QString &, const QStringList &)> &Start)
{
    const QString folder = Dir(Exe);
    const QString oldName = ChangeFileExt(Exe, QStringLiteral(".old"));
    // The copy kept by an earlier run goes first, whatever its spelling, so that its name is free
    // for KeepCompleteCopy. This happens even when nothing is staged, so a later call also clears
    // away the old copy.
    if (const QString old = FindIn(folder, QFileInfo(oldName).fileName()); !old.isEmpty())
        QFile::remove(old);
    // Having no staged copy is the normal case, not an error: nothing is logged and the caller
    // carries on with the present tool.
    const QString staged = FindIn(folder, QFileInfo(ChangeFileExt(Exe, QStringLiteral(".ex_"))).fileName());
    if (staged.isEmpty())
        return false;
    // The tool never leaves its name: the old copy is kept under the second name first (a hard
    // link, or a whole copy), then the staged copy takes the name in one rename. A crash at any
    // point leaves a complete tool under the name.
    if (!KeepCompleteCopy(Exe, oldName)) {
        EventHandler()->AddEvent(QStringLiteral("Umbenennung nach UPDATE.OLD fehlgeschlagen"), Exe, LOG_ERR);
        return false;
    }
    // This step needs the copy kept above: if the replacement fails, the present tool still has
    // its name and the function ends without a start.
    if (!ReplaceFileAtomically(staged, Exe)) {
        EventHandler()->AddEvent(QStringLiteral("Umbenennung nach ") + folder + QStringLiteral(" fehlgeschlagen!"), Exe, LOG_ERR);
        return false;
    }
    // The arguments keep their positions, empty ones included.
    if (Start && Start(Exe, Arguments)) {
        EventHandler()->AddEvent(QStringLiteral("Neustart von ") + Exe + QStringLiteral(" wird ausgeführt."), QString(), LOG_NOTICE);
        return true;
    }
    EventHandler()->HandleWindowsError(2, QStringLiteral("Neustart von ") + Exe + QStringLiteral(" fehlgeschlagen."), LOG_WARNING);
    return false;
}

// Sets the replaceable hooks, builds the widgets and creates the engine, in that order. The hooks
// are plain function members, so a caller can put its own in place of the start of programs, the
// opening of documents, the check for a running application and the file dialog before the event
// loop reaches Setup.
TTSWUpdate::TTSWUpdate(const QStringList &Arguments, QWidget *Parent) : QMainWindow(Parent)
{
    StartProgram = [](const QString &Program, const QStringList &Args) {
        // The program runs detached, so it outlives this window, and it gets its own folder as the
        // working directory. The result only tells whether the process could be started, not how
        // it ended.
        return QProcess::startDetached(Program, Args, QFileInfo(Program).absolutePath());
    };
    OpenDocument = [](const QString &FileOrUrl) {
        // Only a text with "://" is taken as an address. A path such as "C:/Daten/info.htm" has a
        // single slash after the colon and is opened as a local file.
        const QUrl url = FileOrUrl.contains(QStringLiteral("://")) ? QUrl(FileOrUrl) : QUrl::fromLocalFile(FileOrUrl);
        return QDesktopServices::openUrl(url);
    };
    IsApplicationRunning = [](const QString &Class) { return IsWindowClassRunning(Class); };
    ChooseFile = [this](const QString &Start) {
        return QFileDialog::getOpenFileName(this, QString(), Start,
                                            QStringLiteral("Softwareinstallationen (*.ver *);;Anwendungen (*.ver);;Alle Dateien (*)"));
    };
    ToolFolder = TShellFolders::GetApplicationDirectory();
    BuildWindow();
    // The window is the parent of the engine and deletes it with itself.
    m_engine = new TUpdateClass(this);
    QStringList args = Arguments;
    // Setup reads the positions 0 to 7 with at(), which must not go past the end of the list.
    // Missing arguments are therefore filled up as empty strings, which Setup treats like
    // arguments left blank.
    while (args.size() < 8)
        args << QString();
    // Setup runs once the caller has put its hooks in place.
    QTimer::singleShot(0, this, [this, args] { Setup(args); });
}

TTSWUpdate::~TTSWUpdate() = default;

// Creates the widgets first and connects their signals last. The order matters: adding the entries
// to CBFilter already changes its current index, and with the signal connected that would call
// FillList before the constructor has created m_engine.
void TTSWUpdate::BuildWindow()
{
    setWindowTitle(QStringLiteral("Aktualisierung von Software"));
    setToolTip(QStringLiteral("Kelvo - Softwareaktualisierung"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);

    auto *top = new QWidget(central);
    auto *topLayout = new QVBoxLayout(top);
    Titel = new QLabel(QStringLiteral("Aktualisierung von "), top);
    QFont bold = Titel->font();
    bold.setBold(true);
    Titel->setFont(bold);
    Version = new QLabel(QStringLiteral("  aktuelle Version "), top);
    topLayout->addWidget(Titel);
    topLayout->addWidget(Version);
    outer->addWidget(top);

    auto *middle = new QHBoxLayout;
    MLV = new QListWidget(central);
    MLV->setViewMode(QListView::IconMode);
    MLV->setFlow(QListView::TopToBottom);
    MLV->setMovement(QListView::Static);
    MLV->setFixedWidth(110);
    MLV->addItem(new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Elemente")));
    MLV->addItem(new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogInfoView), QStringLiteral("Status")));
    MLV->addItem(new QListWidgetItem(style()->standardIcon(QStyle::SP_MessageBoxInformation), QStringLiteral("Informationen")));
    middle->addWidget(MLV);

    PC = new QTabWidget(central);
    PC->setTabPosition(QTabWidget::East);
    TabSheet1 = new QWidget;
    auto *l1 = new QVBoxLayout(TabSheet1);
    Statistik1 = new QLabel(TabSheet1);
    Statistik1->setWordWrap(true);
    LV = new QTreeWidget(TabSheet1);
    LV->setRootIsDecorated(false);
    LV->setHeaderLabels({QStringLiteral("Element"), QStringLiteral("vom"), QStringLiteral("Version"), QStringLiteral("Größe"),
                         QStringLiteral("%"), QStringLiteral("Status")});
    LV->setColumnWidth(1, 80);
    LV->setColumnWidth(3, 80);
    LV->setColumnWidth(4, 30);
    LV->setColumnWidth(5, 120);
    // The element's name takes the room the other columns leave, so that the list does not scroll
    // sideways; a name cut short reads whole in its tip.
    LV->header()->setStretchLastSection(false);
    LV->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    LV->header()->setSectionsClickable(true);
    LV->header()->setSortIndicatorShown(true);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *filterPanel = new QHBoxLayout;
    CBFilter = new QComboBox(TabSheet1);
    // The order of the entries counts: FillList takes index 0 as "pending elements only" and any
    // other index as "show all".
    CBFilter->addItems({QStringLiteral("nur die zu aktualisierenden Daten anzeigen"),
                        QStringLiteral("alle Update-Informationen anzeigen")});
    CBAlle = new QCheckBox(QStringLiteral("Alle"), TabSheet1);
    // The third state is for display only, when some but not all of the selectable rows are
    // ticked. A click never leaves the box in it, see the handler of CBAlle below.
    CBAlle->setTristate(true);
    filterPanel->addWidget(CBFilter, 1);
    filterPanel->addWidget(CBAlle);
    l1->addWidget(Statistik1);
    l1->addWidget(LV, 1);
    l1->addLayout(filterPanel);
    TabSheet3 = new QWidget;
    auto *l3 = new QVBoxLayout(TabSheet3);
    LLink = new QLabel(TabSheet3);
    // The label makes its link clickable but does not open it by itself: linkActivated is passed
    // to the OpenDocument hook, so a replaced hook also covers this link.
    LLink->setTextInteractionFlags(Qt::TextBrowserInteraction);
    LInfoStatus = new QLabel(TabSheet3);
    WebBrowser1 = new QTextBrowser(TabSheet3);
    // The fetched page is for reading: with this setting the browser follows no link, and its
    // anchorClicked signal is not connected to anything.
    WebBrowser1->setOpenLinks(false);
    ShowUpdateInfo = new QPushButton(QStringLiteral("Neu abrufen..."), TabSheet3);
    l3->addWidget(LLink);
    l3->addWidget(LInfoStatus);
    l3->addWidget(WebBrowser1, 1);
    l3->addWidget(ShowUpdateInfo, 0, Qt::AlignRight);
    TabSheet2 = new QWidget;
    auto *l2 = new QVBoxLayout(TabSheet2);
    MLog = new QPlainTextEdit(TabSheet2);
    MLog->setReadOnly(true);
    MLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    l2->addWidget(MLog);
    PC->addTab(TabSheet1, QStringLiteral("Elemente"));
    PC->addTab(TabSheet2, QStringLiteral("Status"));
    PC->addTab(TabSheet3, QStringLiteral("Update&informationen"));
    middle->addWidget(PC, 1);
    outer->addLayout(middle, 1);

    auto *bottom = new QHBoxLayout;
    // Stays hidden until StartUpdate has found the application running. CancelOrClose relies on
    // that and regards the tick only while the box is visible.
    Restart = new QCheckBox(central);
    Restart->hide();
    BtSearchUpdate = new QPushButton(QStringLiteral("&Update suchen"), central);
    BtRetry = new QPushButton(QStringLiteral("Updatesuche &wiederholen"), central);
    BtRetry->hide();
    BtStart = new QPushButton(QStringLiteral("&Aktualisierung starten"), central);
    BtStart->hide();
    Rollback = new QPushButton(QStringLiteral("Aktualisierung rückgängig"), central);
    Rollback->hide();
    BtCancel = new QPushButton(QStringLiteral("&Schließen"), central);
    bottom->addWidget(Restart, 1);
    for (QPushButton *b : {BtSearchUpdate, BtRetry, BtStart, Rollback, BtCancel})
        bottom->addWidget(b);
    outer->addLayout(bottom);
    setCentralWidget(central);

    LStatus = new QLabel(this);
    LStatus->setFont(bold);
    statusBar()->addWidget(LStatus, 1);

    QMenu *datei = menuBar()->addMenu(QStringLiteral("&Datei"));
    QAction *open = datei->addAction(QStringLiteral("Auswahl des Update ö&ffnen..."));
    // Setup and Search find this action again by its object name to enable or disable it, so the
    // name must stay the same in all of these places.
    open->setObjectName(QStringLiteral("Oeffnen1"));
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    datei->addSeparator();
    QAction *beenden = datei->addAction(QStringLiteral("&Beenden"));
    beenden->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    QMenu *hilfe = menuBar()->addMenu(QStringLiteral("&?"));
    QAction *protokoll = hilfe->addAction(QStringLiteral("&Protokoll..."));
    QAction *senden = hilfe->addAction(QStringLiteral("Aktualisierungsprotokoll an Hotline übermitteln..."));
    senden->setObjectName(QStringLiteral("ProtokollSenden1"));
    QAction *ueber = hilfe->addAction(QStringLiteral("&Über..."));

    // Timer1 fires once per start and leads to Search, either for the automatic mode or to end the
    // program when there is nothing to check.
    Timer1 = new QTimer(this);
    Timer1->setInterval(2500);
    Timer1->setSingleShot(true);
    // Runs only while StartUpdate is at work and rebuilds the list every 100 seconds. The progress
    // between two rebuilds comes through UpdateRow.
    TSyncLV = new QTimer(this);
    TSyncLV->setInterval(100000);

    connect(open, &QAction::triggered, this, [this] { OpenScriptOrExe(); });
    connect(beenden, &QAction::triggered, this, [this] { close(); });
    connect(protokoll, &QAction::triggered, this, [this] { ShowEventLog(EventHandler()->LogFileName, this); });
    connect(senden, &QAction::triggered, this, [this] { PostProtokoll(); });
    connect(ueber, &QAction::triggered, this, [this] {
        StdMeldung()->ShowHinweis(windowTitle(), windowTitle() + QStringLiteral("\\nSoftwareaktualisierung der Ombrix-Programme."),
                                  QString(), QString(), smfOk);
    });
    connect(Timer1, &QTimer::timeout, this, [this] { Search(); });
    connect(TSyncLV, &QTimer::timeout, this, [this] { FillList(); });
    connect(BtSearchUpdate, &QPushButton::clicked, this, [this] { Search(); });
    connect(BtRetry, &QPushButton::clicked, this, [this] { Search(); });
    connect(BtStart, &QPushButton::clicked, this, [this] { StartUpdate(); });
    connect(BtCancel, &QPushButton::clicked, this, [this] { CancelOrClose(); });
    connect(Rollback, &QPushButton::clicked, this, [this] { RollbackClick(); });
    connect(ShowUpdateInfo, &QPushButton::clicked, this, [this] { ShowInfoPage(); });
    connect(LLink, &QLabel::linkActivated, this, [this](const QString &Link) { OpenDocument(Link); });
    connect(MLV, &QListWidget::currentRowChanged, this, [this](int Row) {
        // The pages stand in the order of the entries in MLV, not in the order in which they were
        // created: the second entry is the status page, the third the information page. A new
        // entry has to be added to both lists. Row is -1 when no entry is current.
        const QWidget *pages[] = {TabSheet1, TabSheet2, TabSheet3};
        if (Row >= 0 && Row < 3)
            PC->setCurrentWidget(const_cast<QWidget *>(pages[Row]));
    });
    connect(CBFilter, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
    connect(CBAlle, &QCheckBox::clicked, this, [this] {
        if (m_changing)
            return;
        // A tristate box steps from unchecked to partial to checked and back to unchecked. A click
        // on an empty box thus arrives here as partial and is turned into checked; a click on a
        // partial box arrives as checked, and one on a checked box as unchecked.
        const bool on = CBAlle->checkState() != Qt::Unchecked;
        // Each setCheckState on a row below emits itemChanged. Without the counter, the first
        // changed row would make UpdateAllCheck recompute CBAlle in the middle of the loop.
        ++m_changing;
        CBAlle->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        for (int i = 0; i < LV->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = LV->topLevelItem(i);
            auto *o = static_cast<TUpdateClassObjekt *>(item->data(0, Qt::UserRole).value<void *>());
            // The same condition as in UpdateAllCheck: only rows with something to do, or to be
            // repeated (status 5), follow the box. If the two differ, "Alle" shows a state that
            // its own click did not produce.
            if (o && ((o->Elementstatus >= esNeu && o->Elementstatus <= esLoeschen) || o->Elementstatus == 5))
                item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        }
        --m_changing;
    });
    connect(LV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *Item) { ItemChanged(Item); });
    connect(LV->header(), &QHeaderView::sectionClicked, this, [this](int Column) { SortByColumn(Column); });
    connect(LV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *Item) { ShowDetails(Item); });
    // Wide enough for the element names beside the other columns of the list.
    resize(900, 560);
}

QString TTSWUpdate::Caption() const { return windowTitle(); }

// Fills in a missing name or program path from the first known program file found in Folder. The
// table pairs the file name to look for with the name to display, and its order decides when
// several are installed. Values the caller has given are kept. If nothing is found, both stay
// blank and Setup reports an unknown application.
void TTSWUpdate::ResolveApplication(const QString &Folder, QString &Name, QString &Exe)
{
    static const char *const names[][2] = {
        {"Ombrix2009", "Ombrix 2009"}, {"Ombrix2007", "Ombrix 2007"}, {"Ombrix8", "Ombrix 8"}};
    for (const auto &n : names) {
        const QString found = FindIn(Folder, QString::fromLatin1(n[0]));
        if (found.isEmpty())
            continue;
        if (Name.trimmed().isEmpty())
            Name = QString::fromLatin1(n[1]);
        // The server is replaced by the default only together with the program path. If the caller
        // named a program and left just the display name blank, its own server stays.
        if (Exe.trimmed().isEmpty()) {
            Exe = found;
            m_engine->UpdateServer = DefaultUpdateHost();
        }
        m_className = MainProgramClassName();
        return;
    }
}

// Reads the arguments by position: 0 display name, 1 program, 2 mode, 3 product code, 4 window
// class, 5 update server, 6 application data, 7 user data. Each of the checks that follow can end
// the set-up early, so their order decides which message the user gets.
void TTSWUpdate::Setup(const QStringList &Arguments)
{
    EventHandler()->SetRunMode(0);
    EventHandler()->SetLogLevel(2);
    // The callbacks are in place before anything can ask the engine for work, so no progress or
    // news event is lost.
    m_engine->OnStatusEvent = [this](TUpdateClass *, TUpdateClassObjekt *O, int Status) { StatusEvent(O, Status); };
    m_engine->OnUpdateClassObjektEvent = [this](TUpdateClassObjekt *O) { UpdateRow(O); };
    m_engine->OnNews = [this](TUpdateClassObjekt *O) {
        m_infoAddress = DownloadSourceAddress(O);
        // From here on ShowInfoPage keeps the address of the news element instead of deriving one
        // from the program's name, and HandleResult leaves the information page in front when the
        // result is "updates found" or "up to date".
        m_newsPage = true;
        PC->setCurrentWidget(TabSheet3);
    };
    m_engine->UpdateServer = Arguments.at(5);
    m_engine->Anwendungsdaten = Arguments.at(6);
    m_engine->Benutzerdaten = Arguments.at(7);
    m_productCode = Arguments.at(3);
    m_className = Arguments.at(4);
    m_mode = Arguments.at(2).trimmed().toLower();
    QString name = Arguments.at(0);
    QString exe = Arguments.at(1);
    // Comes after the server and the window class have been taken from the arguments, because
    // ResolveApplication may replace both. Done earlier, its values would be overwritten by the
    // blank arguments.
    if (name.trimmed().isEmpty() || exe.trimmed().isEmpty())
        ResolveApplication(ToolFolder, name, exe);
    m_displayName = name;
    m_exe = exe;
    setWindowTitle(QStringLiteral("Kelvo ") + TStartupParameters::GetProgramVersion(2, QStringLiteral(".")) +
                   QStringLiteral(" - ") + windowTitle());
    if (m_exe.trimmed().isEmpty() || m_displayName.trimmed().isEmpty()) {
        Titel->setText(Titel->text() + QStringLiteral("unbekannter Anwendung"));
        Version->clear();
        // Turns the next Search into the end of the program: after half a second it shows a
        // notice, sets the exit code 2 and closes the window.
        m_timerEnds = true;
        Timer1->start(500);
        return;
    }
    // Both data folders are required in every mode. As this check precedes the one for "manuell",
    // a call by hand has to pass them too.
    if (m_engine->Anwendungsdaten.trimmed().isEmpty() || m_engine->Benutzerdaten.trimmed().isEmpty()) {
        StdMeldung()->ShowHinweis(windowTitle(), QStringLiteral("Ungültiger Aufruf der Anwendung. Es fehlen Parameterangaben."),
                                  QString(), QString(), smfOk);
        close();
        return;
    }
    if (m_displayName == QStringLiteral("manuell")) {
        // Called by hand without a program to check: the user opens an update script himself.
        AddLog(QStringLiteral("Um die Versionsinformationen abzurufen drücken Sie jetzt bitte [Strg+O]"));
        AddLog(QStringLiteral("dann auf [Update suchen]."));
        BtSearchUpdate->show();
        BtSearchUpdate->setEnabled(true);
        if (QAction *open = findChild<QAction *>(QStringLiteral("Oeffnen1")))
            open->setEnabled(true);
        return;
    }
    CBFilter->setCurrentIndex(0);
    SetApplication(m_exe);
    if (!m_newsPage)
        PC->setCurrentWidget(TabSheet2);
    LStatus->clear();
    // The server is changed before GetUpdateServer is asked below, so that the log names the
    // server that is really used.
    if (m_mode == QStringLiteral("test")) {
        m_engine->UpdateServer = QStringLiteral("127.0.0.1");
        m_engine->TestMode = true;
    }
    Titel->setText(Titel->text() + m_displayName);
    Version->setText(Version->text() + GetFileVersionText(m_exe, 4));
    const QString server = m_engine->GetUpdateServer();
    // In this mode Search starts by itself after 2.5 seconds. Until then the search button is
    // hidden and the menu entry is locked, so that no other script or program can be chosen in
    // between.
    if (m_mode == QStringLiteral("auto")) {
        BtSearchUpdate->hide();
        if (QAction *open = findChild<QAction *>(QStringLiteral("Oeffnen1")))
            open->setEnabled(false);
        Timer1->start(2500);
        AddLog(QStringLiteral("Die Versionsinformationen werden jetzt automatisch über eine"));
        AddLog(QStringLiteral("Internetverbindung von ") + server + QStringLiteral(" abgerufen..."));
    } else {
        AddLog(QStringLiteral("Um die Versionsinformationen über eine Internetverbindung von ") + server);
        AddLog(QStringLiteral("abzurufen drücken Sie jetzt bitte auf [Update suchen]."));
        BtSearchUpdate->setEnabled(true);
    }
}

// Starts from the source the engine names for this very element, which need not be the server the
// script came from.
QString TTSWUpdate::DownloadSourceAddress(const TUpdateClassObjekt *O) const
{
    return ServerAddress(m_engine->DownloadSource(O)) + O->Datei;
}

void TTSWUpdate::SetApplication(const QString &Exe)
{
    m_exe = Exe;
    m_engine->ApplikationName = Exe;
    const QString version = GetFileVersionText(Exe, 4).remove(QLatin1Char('.'));
    // Only the file name is put into lower case, not the query. The product code is
    // percent-encoded because a raw "&" or "#" in it would cut the parameter short.
    m_engine->UpdateinfoFile = QStringLiteral("/support/") + ChangeFileExt(QFileInfo(Exe).fileName(), QStringLiteral(".ver")).toLower() +
                               QStringLiteral("?ver=") + version + QStringLiteral("&prd=") +
                               QString::fromLatin1(QUrl::toPercentEncoding(m_productCode));
}

// Writes the line to the status page and to the event log. The time is put into the text only on
// request, and then it appears in both.
void TTSWUpdate::AddLog(const QString &Line, bool WithTime)
{
    const QString text = WithTime ? QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" - ") + Line : Line;
    MLog->appendPlainText(text);
    // Keeps the newest line in view, even if the user has scrolled up.
    MLog->verticalScrollBar()->setValue(MLog->verticalScrollBar()->maximum());
    EventHandler()->AddEvent(QStringLiteral("Protokoll"), text, LOG_INFO);
}

// Colour is an index: 0 for a prompt, 1 for work in progress, 2 for failure or cancellation, 3 for
// success. Values outside are clamped, so -1 gives the first colour and 7 the last.
void TTSWUpdate::SetStatus(const QString &Text, int Colour)
{
    static const char *const colours[] = {"palette(highlight)", "rgb(255,128,64)", "red", "green"};
    LStatus->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(colours[qBound(0, Colour, 3)])));
    LStatus->setText(Text);
}

// Reached from Timer1, from the two search buttons and from OpenScriptOrExe. The buttons are
// locked for the duration of the fetch, and HandleResult unlocks those that make sense for the
// result.
void TTSWUpdate::Search()
{
    // A user who clicks before the timer fires would otherwise set off a second search shortly
    // after the first.
    Timer1->stop();
    BtCancel->setEnabled(false);
    if (m_timerEnds) {
        StdMeldung()->ShowHinweis(windowTitle(), QStringLiteral("Es gibt keine weiteren Versionsinformationen zu prüfen."),
                                  QString(), QString(), smfOk);
        m_exitCode = 2;
        close();
        return;
    }
    ShowInfoPage();
    PC->setCurrentWidget(TabSheet1);
    BtSearchUpdate->setEnabled(false);
    BtRetry->setEnabled(false);
    if (QAction *open = findChild<QAction *>(QStringLiteral("Oeffnen1")))
        open->setEnabled(false);
    AddLog(QStringLiteral("Die aktuellen Versionsinformationen werden abgerufen..."), true);
    HandleResult(m_engine->FetchUpdateScript(false));
}

// Takes the result code of a fetched script as well as that of one loaded from a file. Each case
// sets which of the search, retry and start buttons can be used next; the unlocking of BtCancel at
// the end is common to all, since Search has locked it.
void TTSWUpdate::HandleResult(int Code)
{
    const QString server = m_engine->GetUpdateServer();
    // A news element that arrived during the fetch has already brought its page to the front. The
    // status page must not cover it again.
    QWidget *resultPage = m_newsPage ? TabSheet3 : TabSheet2;
    AddLog(QString());
    switch (Code) {
    case urUpdatesVorhanden:
        AddLog(QStringLiteral("Es gibt eine neuere Version des Softwarepakets."));
        // The rows have to exist before LogRows is called, because it reads the cells of the list
        // and not the engine's objects.
        FillList();
        BtStart->show();
        BtStart->setEnabled(true);
        PC->setCurrentWidget(m_newsPage ? TabSheet3 : TabSheet1);
        SetStatus(QStringLiteral("Betätigen Sie jetzt [Aktualisierung starten] um die Softwareaktualisierung durchzuführen."), 0);
        ShowUpdateInfo->show();
        BtSearchUpdate->hide();
        BtRetry->hide();
        LogRows();
        break;
    case urAktuell:
        PC->setCurrentWidget(resultPage);
        FillList();
        AddLog(kStars);
        AddLog(QStringLiteral("Ihr Softwarepaket ist aktuell."));
        AddLog(QStringLiteral("Eine Aktualisierung ist nicht notwendig."));
        AddLog(kStars);
        BtSearchUpdate->hide();
        BtRetry->hide();
        BtCancel->setText(QStringLiteral("Schliessen"));
        LogRows();
        break;
    case urUnvollstaendig:
        PC->setCurrentWidget(TabSheet2);
        AddLog(QStringLiteral("Die Versionsinformationen konnten nicht vollständig abgerufen werden."));
        AddLog(QStringLiteral("Möglicherweise ist ein Übertragungsproblem aus dem Internet die Ursache."));
        AddLog(QStringLiteral("Betätigen Sie jetzt [Wiederholen] oder versuchen Sie es später erneut."));
        BtSearchUpdate->hide();
        BtRetry->show();
        BtRetry->setEnabled(true);
        break;
    case urFehler:
        PC->setCurrentWidget(TabSheet2);
        AddLog(QStringLiteral("Bei der Überprüfung der Version ist ein Fehler aufgetreten."));
        AddLog(QStringLiteral("Weitere Informationen finden Sie im Anwendungsprotokoll."));
        AddLog(QString());
        AddLog(QStringLiteral("Bitte schauen Sie im Internet auf ") + server + QStringLiteral(" nach,"));
        AddLog(QStringLiteral("ob dort ein Updatepaket zum herunterladen vorliegt."));
        AddLog(QStringLiteral("Laden Sie dies gemäß der dort verfügbaren Anleitung herunter"));
        AddLog(QStringLiteral("und installieren Sie es alternativ."));
        BtSearchUpdate->hide();
        BtRetry->hide();
        BtCancel->setText(QStringLiteral("Schliessen"));
        LogRows();
        break;
    // Takes every other code as "no connection". Unlike urFehler, it offers a retry, since the
    // cause may have gone by then.
    default:
        PC->setCurrentWidget(TabSheet2);
        AddLog(QStringLiteral("Die Versionsinformationen konnten nicht abgerufen werden."));
        AddLog(QString());
        AddLog(QStringLiteral("Um die Versionsinformationen abrufen zu können, ist eine"));
        AddLog(QStringLiteral("Internetverbindung zu ") + server + QStringLiteral(" erforderlich"));
        AddLog(QString());
        AddLog(QStringLiteral("Bitte stellen Sie eine Internetverbindung her und betätigen Sie [Wiederholen] oder versuchen Sie es später erneut."));
        BtSearchUpdate->hide();
        BtRetry->show();
        BtRetry->setEnabled(true);
        break;
    }
    BtCancel->setEnabled(true);
}

// Writes one event per visible row, so the filter decides what gets logged. The title is the name
// alone and the text adds the other columns, for example "Datei [Hilfe], 01.02.2024, 8.1, 120 KB,
// 0, aktualisieren".
void TTSWUpdate::LogRows()
{
    for (int i = 0; i < LV->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV->topLevelItem(i);
        QString text = QStringLiteral("Datei [") + item->text(0) + QLatin1Char(']');
        const QString title = text;
        for (int c = 1; c < LV->columnCount(); ++c)
            text += QStringLiteral(", ") + item->text(c);
        EventHandler()->AddEvent(title, text, LOG_NOTICE);
    }
}

// The order of the tests is the order of precedence: a running download beats everything, then
// comes a missing confirmation, then the result of a run, and last the planned action. An element
// the user has unticked thus reads "nicht gewünscht" after the run, whatever its planned action
// was.
QString TTSWUpdate::StatusText(const TUpdateClassObjekt *O) const
{
    if (O->Aktiv)
        return QStringLiteral("download... %1%").arg(O->Prozent);
    if (!O->Bestaetigt)
        return QStringLiteral("nicht gewünscht");
    // An element that was already current keeps saying so after a run, instead of showing a result
    // for work that was not needed.
    if (O->Ergebnis != erOffen && O->Elementstatus == esAktuell)
        return QStringLiteral("ist aktuell");
    switch (O->Ergebnis) {
    case erFehler: return QStringLiteral("fehlerhaft");
    case erErledigt: return QStringLiteral("durchgeführt");
    case erWiederhergestellt: return QStringLiteral("auf alte Version zurückgesetzt");
    case erUnveraendert: return QStringLiteral("abgebrochen");
    case erRueckgaengig: return QStringLiteral("rückgängig");
    default: break;
    }
    switch (O->Elementstatus) {
    case esNeu: return QStringLiteral("neu anlegen");
    case esUpdate: return QStringLiteral("aktualisieren");
    case esLoeschen: return QStringLiteral("wird entfernt");
    case esInfo: return QStringLiteral("Updateinformationen");
    default: return QStringLiteral("ist aktuell");
    }
}

// Rebuilds all rows from the engine's objects, after a script has been read, a run or a rollback
// has ended, the filter has changed, or TSyncLV has fired. The statistics line is counted by the
// engine and does not depend on the filter.
void TTSWUpdate::FillList()
{
    // A counter and not a flag, so that guarded sections can nest. A new row belongs to the list
    // from its construction, so each setText and setCheckState below emits itemChanged; the box
    // "Alle" is brought up to date once at the end instead.
    ++m_changing;
    LV->clear();
    const bool onlyPending = CBFilter->currentIndex() == 0;
    // Every line is looked at: elements after a news line are listed too.
    for (int i = 0; i < m_engine->Count(); ++i) {
        TUpdateClassObjekt *o = m_engine->GetObjekt(i);
        const int s = o->Elementstatus;
        // Relies on the order of the status values: those to be carried out lie between esNeu and
        // esLoeschen, and the other listed ones follow up to esInfo. A new status has to be placed
        // with this range in mind.
        if (s < esNeu || s > esInfo || (onlyPending && s > esLoeschen))
            continue;
        auto *item = new TElementItem(LV);
        // The row keeps a plain pointer and does not own the object. The handlers read it back
        // from this role to find the element behind a row.
        item->setData(0, Qt::UserRole, QVariant::fromValue<void *>(o));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Current and info elements start without a tick. Ticking a current one is how the user
        // asks for it to be updated anyway.
        item->setCheckState(0, o->Bestaetigt && s >= esNeu && s <= esLoeschen ? Qt::Checked : Qt::Unchecked);
        item->setText(0, o->Anzeigename);
        item->setToolTip(0, o->Anzeigename);
        item->setText(1, o->Datum.isValid() ? o->Datum.date().toString(QStringLiteral("dd.MM.yyyy")) : QString());
        item->setText(2, o->Sollversion);
        // Integer division rounds down: 2500 bytes show as 2 KB, and anything below 1024 bytes as
        // 0 KB. CompareCells relies on the " KB" at the end having the same length in all rows.
        item->setText(3, QString::number(o->Groesse / 1024) + QStringLiteral(" KB"));
        item->setText(4, QString::number(o->Prozent));
        item->setText(5, StatusText(o));
        item->setToolTip(5, StatusText(o));
    }
    --m_changing;
    const int total = m_engine->CountByStatus(0);
    // The wanted statuses are passed as a bit mask with one bit per status value, so several can
    // be counted in one call, as for the pending ones below. The total is asked for with the mask
    // 0.
    const int current = m_engine->CountByStatus(1 << esAktuell);
    const int pending = m_engine->CountByStatus((1 << esNeu) | (1 << esUpdate) | (1 << esLoeschen));
    QString text = QString::number(total) + QStringLiteral(" Elemente gesamt");
    text += current == total ? QStringLiteral(", alle aktuell") : QStringLiteral(", davon %1 aktuell").arg(current);
    text += pending == 0 ? QStringLiteral(", keine zu aktualisieren, ") : QStringLiteral(", %1 zu aktualisieren").arg(pending);
    text += QStringLiteral(", Download von ca. %1 KB").arg(m_engine->DownloadSize() / 1024);
    Statistik1->setText(text);
    UpdateAllCheck();
}

// Compares the texts shown in the cells, so every format written by FillList has its counterpart
// here; changing one means changing the other. The result is negative, 0 or positive, as with
// QString::compare.
int TTSWUpdate::CompareCells(int Column, const QString &A, const QString &B)
{
    switch (Column) {
    case 0: return QString::compare(A, B, Qt::CaseInsensitive);
    case 1: {
        // As text, "01.02.2024" would come before "02.01.2024", although it is the later day. An
        // empty cell gives an invalid date, which sorts before the real ones.
        const QDate a = QDate::fromString(A, QStringLiteral("dd.MM.yyyy"));
        const QDate b = QDate::fromString(B, QStringLiteral("dd.MM.yyyy"));
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    // Padding with zeros makes the text order equal to the order of the numbers: "45 KB" becomes
    // "0000045 KB" and "123 KB" becomes "0000123 KB". The width of 10 leaves room for seven
    // digits.
    case 3: return QString::compare(A.rightJustified(10, QLatin1Char('0')), B.rightJustified(10, QLatin1Char('0')));
    default: return QString::compare(A, B);
    }
}

void TTSWUpdate::SortByColumn(int Column)
{
    // The directions are kept in an array with one entry per column, so a column outside it is
    // ignored.
    if (Column < 0 || Column >= int(std::size(m_sortDirection)))
        return;
    const bool ascending = m_sortDirection[Column] > 0;
    // The rows compare by the indicator's column: it is set first.
    LV->header()->setSortIndicator(Column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    LV->sortItems(Column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_sortDirection[m_sortColumn] = -m_sortDirection[m_sortColumn];
    m_sortColumn = Column;
}

// Derives the state of "Alle" from the selectable rows: none ticked gives unchecked, all ticked
// gives checked, anything else partial. With 2 of 5 ticked it is partial. A list without
// selectable rows counts as unchecked, because the test for 0 comes first.
void TTSWUpdate::UpdateAllCheck()
{
    int checked = 0, all = 0;
    for (int i = 0; i < LV->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV->topLevelItem(i);
        const auto *o = static_cast<TUpdateClassObjekt *>(item->data(0, Qt::UserRole).value<void *>());
        if (!o || !((o->Elementstatus >= esNeu && o->Elementstatus <= esLoeschen) || o->Elementstatus == 5))
            continue;
        ++all;
        checked += item->checkState(0) == Qt::Checked;
    }
    ++m_changing;
    CBAlle->setCheckState(checked == 0 ? Qt::Unchecked : (checked == all ? Qt::Checked : Qt::PartiallyChecked));
    --m_changing;
}

// Reacts to the user's ticks only. The tick itself stays in the row; StartUpdate is the place that
// copies it to the object's Bestaetigt.
void TTSWUpdate::ItemChanged(QTreeWidgetItem *)
{
    if (!m_changing)
        UpdateAllCheck();
}

// Refreshes only the cells that change during a transfer, so selection and scroll position stay as
// they are, which a rebuild by FillList would not keep. An element hidden by the filter has no
// row, and the call then does nothing.
void TTSWUpdate::UpdateRow(TUpdateClassObjekt *O)
{
    for (int i = 0; i < LV->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LV->topLevelItem(i);
        if (item->data(0, Qt::UserRole).value<void *>() != O)
            continue;
        ++m_changing;
        item->setText(4, QString::number(O->Prozent));
        item->setText(5, StatusText(O));
        item->setToolTip(5, StatusText(O));
        --m_changing;
    }
}

void TTSWUpdate::StatusEvent(TUpdateClassObjekt *O, int Status)
{
    const QString server = QStringLiteral("[") + m_engine->GetUpdateServer() + QStringLiteral("]");
    switch (Status) {
    case gfsConnecting: AddLog(QStringLiteral("Die Verbindung zum Updateserver ") + server + QStringLiteral(" wird hergestellt...")); break;
    case gfsSuccess: AddLog(QStringLiteral("Aktion erfolgreich!")); break;
    case gfsConnectionFailed:
        AddLog(QStringLiteral("Die Verbindung zum Updateserver ") + server + QStringLiteral(" konnte nicht hergestellt werden!"));
        break;
    case gfsFailure:
        AddLog(QStringLiteral("Die Verbindung zum Updateserver ") + server + QStringLiteral(" wurde fehlerbedingt abgelehnt!"));
        if (!m_engine->LastTransferError.isEmpty()) {
            AddLog(m_engine->LastTransferError);
            // Cleared once it is logged, so that a later failure without a text of its own does
            // not repeat this one.
            m_engine->LastTransferError.clear();
        }
        break;
    case gfsInvalidHost: AddLog(QStringLiteral("Der Updateserver ") + server + QStringLiteral(" wurde nicht gefunden!")); break;
    // Progress goes to the row and not to the log, which would otherwise get a line for each
    // packet. O is null when the transfer belongs to no element, as with a script or a page.
    case gfsPacket:
        if (O)
            UpdateRow(O);
        break;
    default: AddLog(QStringLiteral("Status Code %1.").arg(Status)); break;
    }
}

void TTSWUpdate::ShowDetails(QTreeWidgetItem *Item)
{
    const auto *o = static_cast<TUpdateClassObjekt *>(Item->data(0, Qt::UserRole).value<void *>());
    if (!o)
        return;
    const QString lines = QStringLiteral("\r\nDateiname: ") + o->Datei + QStringLiteral("\r\n vom: ") +
                          o->Datum.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QStringLiteral("\r\nLokales Ziel: ") + o->Ziel;
    QString text = QStringLiteral("Update-Aktion: ");
    switch (o->Elementstatus) {
    case esNeu: text += QStringLiteral("Neu anlegen") + lines; break;
    case esLoeschen: text += QStringLiteral("Löschen") + QStringLiteral("\r\nLokales Ziel: ") + o->Ziel; break;
    default: {
        static const QMap<int, QString> kinds = {{esUpdate, QStringLiteral("Aktualisieren")}, {esAktuell, QStringLiteral("Belassen")},
                                                 {5, QStringLiteral("Wiederholen")}, {esInfo, QStringLiteral("\r\nInfo")},
                                                 {8, QStringLiteral("\r\nFehler")}};
        // A status missing from the table gives an empty text. The second date is that of the file
        // now on disk, to be compared with the one from the script; if the file does not exist, it
        // is left blank.
        text += kinds.value(o->Elementstatus) + lines + QStringLiteral("\r\n vom ") +
                QFileInfo(o->Ziel).lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    }
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

// Carries out the ticked elements: wait for the application to be closed, copy the ticks to the
// engine, run the script, then start a fetched program if there is one and offer the info
// document. Every way out has to stop TSyncLV and give BtCancel its closing caption back,
// including the early return when the user declines.
void TTSWUpdate::StartUpdate()
{
    PC->setCurrentWidget(TabSheet1);
    BtCancel->setText(QStringLiteral("&Abbrechen"));
    TSyncLV->start();
    BtStart->setEnabled(false);
    const QString title = m_displayName + QStringLiteral("-Aktualisierung");
    if (m_engine->HasExclusive()) {
        // Asked again after each [Ja], so the update goes on only once the window is really gone.
        // Any other answer ends the attempt before a file has been touched.
        while (IsApplicationRunning(m_className)) {
            // Remembers that the application was open, so that a restart is offered. It stays set
            // if the user declines now and tries again after closing the application.
            m_appClosed = true;
            SetStatus(QStringLiteral("Vorbereitung zur Aktualisierung läuft."), 1);
            if (StdMeldung()->ShowFrage(title, QStringLiteral("Beenden Sie die Anwendung ") + m_displayName +
                                                   QStringLiteral(" und drücken Sie dann auf [Ja] um fortzufahren."),
                                        QString(), QString(), 0) != mrYes) {
                BtCancel->setText(QStringLiteral("&Schließen"));
                TSyncLV->stop();
                BtStart->setEnabled(true);
                return;
            }
        }
    }
    if (m_appClosed) {
        Restart->setText(QStringLiteral("Anwendung \"") + m_displayName + QStringLiteral("\" nach der Aktualisierung wieder starten"));
        Restart->setChecked(true);
        Restart->show();
    }
    SetStatus(QStringLiteral("Aktualisierung wird durchgeführt, bitte warten..."), 1);
    // Clears every confirmation first, so that only the rows now in the list can set it again. An
    // element hidden by the filter thus stays unconfirmed, apart from the info elements handled
    // below.
    m_engine->SetAllSelected(false);
    int counted = 0;
    for (int i = 0; i < LV->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV->topLevelItem(i);
        auto *o = static_cast<TUpdateClassObjekt *>(item->data(0, Qt::UserRole).value<void *>());
        if (!o || item->checkState(0) != Qt::Checked)
            continue;
        o->Bestaetigt = true;
        // Ticked rows count as work if they are pending, to be repeated or info. A ticked element
        // that is already current is turned into an update; one whose action is "delete" is not,
        // since there is nothing to fetch for it.
        const int s = o->Elementstatus;
        if ((s >= esNeu && s <= esLoeschen) || s == 5 || s == esInfo)
            ++counted;
        else if (s == esAktuell && o->Aktion != QStringLiteral("delete")) {
            ++counted;
            o->Elementstatus = esUpdate; // update forced by the user
        }
    }
    // Info elements always come along.
    for (int i = 0; i < m_engine->Count(); ++i)
        if (m_engine->GetObjekt(i)->Elementstatus == esInfo)
            m_engine->GetObjekt(i)->Bestaetigt = true;
    // Without anything selected the engine is not called at all, so no rollback is offered either.
    if (counted == 0) {
        SetStatus(QStringLiteral("Keine Daten für die Aktualisierung ausgewählt. Aktualisierung wurde nicht durchgeführt. !"), 2);
        StdMeldung()->ShowHinweis(title, QStringLiteral("Die Aktualisierung wurde nicht durchgeführt."), QString(), QString(), smfOk);
    } else if (m_engine->executeUpdatescript(true)) {
        TUpdateClassObjekt *exec = nullptr;
        // The loop ends at the first match, so one run starts at most one program, even if the
        // script holds several with the action "execute".
        for (int i = 0; i < m_engine->Count() && !exec; ++i) {
            TUpdateClassObjekt *o = m_engine->GetObjekt(i);
            // Only what the user left ticked and this run fetched is started, never an old local file.
            if ((o->Elementstatus == esNeu || o->Elementstatus == esUpdate) && o->Aktion == QStringLiteral("execute") &&
                o->Ergebnis == erErledigt && o->Bestaetigt && o->Geladen)
                exec = o;
        }
        if (exec) {
            SetStatus(QStringLiteral("Der Download wurde durchgeführt. Die Aktualisierung wird nun gestartet."), 3);
            StdMeldung()->ShowHinweis(title, QStringLiteral("Der Download wurde durchgeführt. Die Aktualisierung wird nun gestartet."),
                                      QString(), QString(), smfOk);
            // Only what the run has checked against the signed script is started.
            const QString program = exec->AngelegteDatei.isEmpty() ? exec->Ziel : exec->AngelegteDatei;
            // A failed start changes the message only. The files are already updated, so the info
            // document and the rollback are still offered below.
            if (!StartProgram(program, {})) {
                SetStatus(QStringLiteral("Die Aktualisierung wurde nicht durchgeführt. Bitte versuchen Sie es erneut!"), 2);
                StdMeldung()->ShowHinweis(title, QStringLiteral("Die Aktualisierung wurde nicht durchgeführt."), QString(), QString(), smfOk);
            }
        } else {
            SetStatus(QStringLiteral("Die Aktualisierung wurde durchgeführt. Sie können das Programm jetzt schließen."), 3);
            StdMeldung()->ShowHinweis(title, QStringLiteral("Die Aktualisierung wurde durchgeführt."), QString(), QString(), smfOk);
        }
        if (TUpdateClassObjekt *info = m_engine->FirstInfo()) {
            if (StdMeldung()->ShowFrage(title, QStringLiteral("Möchten Sie jetzt ") + info->Anzeigename + QStringLiteral(" lesen?"),
                                        QString(), QString(), 0) == mrYes) {
                // Only plain documents are handed to the desktop, never a program.
                if (!IsOpenableInfoFile(info->Ziel) || !QFileInfo(info->Ziel).isFile() || !OpenDocument(info->Ziel))
                    StdMeldung()->ShowHinweis(title, QStringLiteral("Datei \"") + info->Ziel + QStringLiteral("\": ") +
                                                         EventHandler()->GetWindowsErrorText(2),
                                              QString(), QString(), smfOk);
            }
        }
        // Shown only after a run that succeeded, and hidden again by RollbackClick.
        Rollback->show();
    } else {
        SetStatus(QStringLiteral("Die Aktualisierung wurde nicht durchgeführt. Bitte versuchen Sie es erneut!"), 2);
        StdMeldung()->ShowHinweis(title, QStringLiteral("Die Aktualisierung wurde nicht durchgeführt.") + FilesLeftText(), QString(),
                                  QString(), smfOk);
        BtStart->setEnabled(true);
    }
    BtCancel->setText(QStringLiteral("&Schließen"));
    TSyncLV->stop();
    BtStart->setEnabled(true);
    // Brings the results of the run into the rows; StatusText now shows them in place of the
    // planned actions.
    FillList();
}

// One button with two meanings. During a run it only asks the engine to stop and leaves the window
// open; the next click, once the run has ended, closes it. The restart is tied to this button: the
// menu entry for leaving calls close() directly and starts nothing.
void TTSWUpdate::CancelOrClose()
{
    if (m_engine->Running()) {
        BtCancel->setText(QStringLiteral("&Schließen"));
        m_engine->Cancel(true);
        SetStatus(QStringLiteral("Aktualisierung wird abgebrochen, bitte warten..."), 2);
        return;
    }
    if (Restart->isVisible() && Restart->isChecked()) {
        // The application starts again from its real path.
        if (!StartProgram(m_exe, {})) {
            EventHandler()->HandleWindowsError(2, QStringLiteral("Konnte nicht gestartet werden: ") + m_exe, LOG_WARNING);
            StdMeldung()->ShowHinweis(windowTitle(), m_exe + QStringLiteral(" konnte nicht gestartet werden."), QString(), QString(), smfOk);
        }
    }
    close();
}

// Undoes the last run after asking the user. The button disappears even if some files could not be
// restored; these are then named in the message and in the log.
void TTSWUpdate::RollbackClick()
{
    PC->setCurrentWidget(TabSheet1);
    const QString title = m_displayName + QStringLiteral("-Aktualisierung");
    if (StdMeldung()->ShowFrage(title, QStringLiteral("Möchten Sie die Softwareaktualisierung wirklich rückgängig machen?"), QString(),
                                QString(), 0) != mrYes)
        return;
    const QString text = m_engine->RestoreAll() ? QStringLiteral("Die Softwareaktualisierung wurde rückgängig gemacht.")
                                                : QStringLiteral("Die Softwareaktualisierung konnte NICHT vollständig rückgängig gemacht werden!");
    SetStatus(text, 2);
    StdMeldung()->ShowHinweis(title, text + FilesLeftText(), QString(), QString(), smfOk);
    Rollback->hide();
    FillList();
}

// Returns an empty text if everything was reset, so callers can append it without a check. It also
// writes the files to the log, so it should be called once per message.
QString TTSWUpdate::FilesLeftText()
{
    if (m_engine->NichtZurueckgesetzt.isEmpty())
        return QString();
    // The user has to know which files are not as they were before the update.
    AddLog(QStringLiteral("Folgende Dateien konnten nicht zurückgesetzt werden:"));
    for (const QString &file : m_engine->NichtZurueckgesetzt)
        AddLog(QStringLiteral("  ") + file);
    return QStringLiteral("\n\nFolgende Dateien konnten nicht zurückgesetzt werden:\n") +
           m_engine->NichtZurueckgesetzt.join(QLatin1Char('\n'));
}

// Accepts either an update script or a program to be checked. A script goes straight to
// HandleResult, as if it had been fetched; a program replaces the one from the call and is
// searched for at once.
void TTSWUpdate::OpenScriptOrExe()
{
    const QString file = ChooseFile(ToolFolder);
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    // The permission alone does not tell the two apart: folders are usually executable too, and a
    // script may carry the execute bit on some file systems. A ".ver" file is therefore always
    // treated as a script.
    if (info.isExecutable() && !info.isDir() && info.suffix().compare(QStringLiteral("ver"), Qt::CaseInsensitive) != 0) {
        m_displayName = info.fileName();
        Titel->setText(QStringLiteral("Aktualisierung von ") + m_displayName);
        // Has to come before Search, which builds the address of the information page and the
        // script request from the program set here. Product code and window class stay as Setup
        // has read them.
        SetApplication(file);
        Search();
        return;
    }
    HandleResult(m_engine->LoadScriptFromFile(file));
}

void TTSWUpdate::PostProtokoll()
{
    AddLog(QStringLiteral("Das Aktualisierungsprotokoll wird an die Hotline übermittelt..."), true);
    m_engine->PostProtokoll();
}

// Shows the link at once and fetches the page in the background. The answer is handled in the
// callback, which may come after this method has returned.
void TTSWUpdate::ShowInfoPage()
{
    if (!m_newsPage)
        m_infoAddress = ServerAddress(m_engine->GetUpdateServer()) + QStringLiteral("/support/") +
                        ChangeFileExt(QFileInfo(m_exe).fileName(), QStringLiteral(".htm")).toLower();
    // The address becomes part of the label's markup, so "&" and quotation marks in it have to be
    // escaped, both in the attribute and in the visible text.
    LLink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(m_infoAddress.toHtmlEscaped()));
    LInfoStatus->setText(QStringLiteral("Updateinformation wird abgerufen..."));
    const QUrl url(m_infoAddress);
    THTTPRequest request;
    // The transfer wants server and path apart. With port 8080 and the query "x=1", the server
    // ends in ":8080" and the remote file reads "/support/prog.htm?x=1". port() is -1 if the
    // address names none, and then nothing is appended.
    request.Server = url.scheme() + QStringLiteral("://") + url.host() + (url.port() > 0 ? QStringLiteral(":%1").arg(url.port()) : QString());
    request.RemoteFile = url.path(QUrl::FullyEncoded) + (url.hasQuery() ? QLatin1Char('?') + url.query(QUrl::FullyEncoded) : QString());
    request.Mode = tmProxyScript; // a page only, no element and no script
    request.MaxSize = TUpdateClass::MaxScriptSize;
    // The window can be gone before the answer arrives. The guarded pointer is then null and the
    // callback returns without touching a widget.
    QPointer<TTSWUpdate> self(this);
    new THTTPGetFile(request, nullptr, nullptr,
                     [self](THTTPGetFile *Sender, int Status, TUpdateClassObjekt *, int, int) {
                         // The callback is also called for the connection and for each packet;
                         // only a final status may clear the progress text.
                         if (!self || Status == gfsConnecting || Status == gfsPacket)
                             return;
                         // After a failure the page shown before stays as it is, and only the line
                         // "wird abgerufen" disappears.
                         if (Status == gfsSuccess)
                             self->WebBrowser1->setHtml(QString::fromUtf8(Sender->Body));
                         self->LInfoStatus->clear();
                     },
                     this);
}
