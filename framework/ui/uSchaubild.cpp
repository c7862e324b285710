/*
 * Shows HTML pages in a tool window, either looked up by key in an index file or given directly as
 * a file. SetHomeFileKey turns a key into a page file and loads it, while ShowPageInOwnViewer
 * skips the index and reuses one viewer per owner window. Both set the browser's PageFile before
 * loading, because each navigation passes through doSetSource, which compares index pages with it;
 * the home button returns to the same file. Escape sends the window to the background, and only a
 * real close ends and deletes it.
 */
#include "uSchaubild.h"

#include "uEventClasses.h"
#include "uMainRoutines.h"
#include "uMainRoutinesSettings.h"
#include "uPathCase.h"
#include "uSchaubildIndex.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A path as found on disk in any spelling; stored paths may carry "\".
QString DiskPath(const QString &Path)
{
    QString p = Path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return ResolvePathCase(p);
}

// An empty folder stays empty: adding a slash would turn a relative page name into a path from the
// root. "C:\Help" becomes "C:/Help/".
QString WithSlash(const QString &Folder)
{
    QString f = Folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

void NotAvailable(const QString &Text)
{
    StdMeldung()->ShowHinweis(QString(), Text, QString(), QString(), 3);
}

// The name of the open viewer of the help's pages among the children of its window.
const QString kOwnViewer = QStringLiteral("OmbrixSeitenFrm");

} // namespace

QString OwnViewerEffectText()
{
    return QStringLiteral("Die Seite wird in der Schaubild-Anzeige von Ombrix gezeigt.");
}

QString OwnViewerHelpText()
{
    return QStringLiteral("Richten Sie ein Programm für HTML-Seiten (einen Webbrowser) ein, um die Seiten dort zu lesen.");
}

bool IsExistingHtmlPage(const QString &File)
{
    const QFileInfo page(DiskPath(File));
    const QString suffix = page.suffix().toLower();
    return (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) && page.isFile();
}

TSchaubildFrm *ShowPageInOwnViewer(QObject *Window, const QString &File, const QString &Title)
{
    if (!IsExistingHtmlPage(File))
        return nullptr;
    const QString page = DiskPath(File);
    auto *widget = qobject_cast<QWidget *>(Window);
    QWidget *owner = widget ? widget->window() : nullptr;
    // The object name keeps the two uses apart: a viewer created elsewhere is still called
    // "SchaubildFrm" and is not taken over here. Without an owner nothing can be found, so each
    // such call opens a new viewer.
    TSchaubildFrm *viewer =
        owner ? owner->findChild<TSchaubildFrm *>(kOwnViewer, Qt::FindDirectChildrenOnly) : nullptr;
    if (!viewer) {
        viewer = new TSchaubildFrm(owner);
        viewer->setObjectName(kOwnViewer);
        // A closed viewer is deleted later: it must not be found again before that.
        viewer->OnClosed = [](TSchaubildFrm *Sender) { Sender->setObjectName(QString()); };
    }
    viewer->setWindowTitle(Title);
    viewer->PTitel->setText(Title);
    viewer->show();
    viewer->raise();
    // The page itself, not through the illustrations' index; as the viewer's own page it passes
    // the viewer's guard against index pages.
    viewer->Display->PageFile = page;
    viewer->Display->setSource(QUrl::fromLocalFile(page));
    return viewer;
}

// Only targets with "index.htm" after their first character are checked; all others pass. With
// "/help/index.html" the match is at position 6, so the target must equal PageFile, ignoring case.
// The match also covers folder names, as it looks at the whole text.
bool TSchaubildBrowser::AllowNavigation(const QString &Target) const
{
    const qsizetype pos = Target.indexOf(QStringLiteral("index.htm"), 0, Qt::CaseInsensitive);
    if (pos <= 0)
        return true;
    // Brings a file URL to the plain path form that PageFile has; a plain path is returned
    // unchanged.
    const auto local = [](const QString &t) {
        const QUrl u(t);
        return u.isLocalFile() ? u.toLocalFile() : t;
    };
    return local(Target).compare(PageFile, Qt::CaseInsensitive) == 0;
}

// Link clicks and setSource calls both arrive here, and a refused target simply leaves the current
// page standing.
void TSchaubildBrowser::doSetSource(const QUrl &Name, QTextDocument::ResourceType Type)
{
    QUrl target = Name;
    // Resolved for the check only; the base class gets the name as it came. From /help/a.htm the
    // link "index.htm" is thus judged as /help/index.htm.
    if (target.isRelative() && source().isValid())
        target = source().resolved(Name);
    // The local path drops the anchor, so a jump to "#top" within the home page still equals
    // PageFile.
    const QString text = target.isLocalFile() ? target.toLocalFile() : target.toString();
    if (!AllowNavigation(text))
        return;
    QTextBrowser::doSetSource(Name, Type);
}

TSchaubildFrm::TSchaubildFrm(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("SchaubildFrm"));
    setWindowTitle(QStringLiteral("Schaubild"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    resize(660, 488);
    move(0, 0);
    // A missing index file leaves the name empty, which SetHomeFileKey reports when a page is
    // requested; creating the viewer does not fail.
    DatFileName = TryGetSystemFilePath(QStringLiteral("SCHAUBILDER.DAT")).value_or(QString());
    HilfePfad = ProgramSettingHilfePfad();
    // The object goes away after closing, so whoever keeps a pointer to it must drop it in
    // OnClosed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    PTitel = new QLabel(this);
    PTitel->setObjectName(QStringLiteral("PTitel"));
    QFont bold = PTitel->font();
    bold.setBold(true);
    PTitel->setFont(bold);
    PTitel->setAutoFillBackground(true);
    QPalette pal = PTitel->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    PTitel->setPalette(pal);
    PTitel->setMargin(4);
    layout->addWidget(PTitel);

    Display = new TSchaubildBrowser(this);
    Display->setObjectName(QStringLiteral("Display"));
    Display->setOpenLinks(true);
    Display->setOpenExternalLinks(false);
    layout->addWidget(Display, 1);

    auto *bar = new QHBoxLayout;
    const auto button = [this, bar](const char *Name, const QString &Text) {
        auto *b = new QPushButton(Text, this);
        b->setObjectName(QString::fromLatin1(Name));
        b->setFlat(true);
        // Otherwise Enter inside the dialog could press one of these buttons.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    BtHome = button("BtHome", QStringLiteral("&Startseite"));
    BtBack = button("BtBack", QStringLiteral("&Zurück"));
    BtForward = button("BtForward", QStringLiteral("&Vorwärts"));
    BtPrint = button("BtPrint", QStringLiteral("&Drucken..."));
    BtSearch = button("BtSearch", QStringLiteral("&Suchen"));
    LGewaehr = new QLabel(QStringLiteral("Alle technischen Angaben ohne Gewähr"), this);
    LGewaehr->setObjectName(QStringLiteral("LGewaehr"));
    QPalette red = LGewaehr->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    LGewaehr->setPalette(red);
    LGewaehr->setFont(bold);
    bar->addWidget(LGewaehr, 1, Qt::AlignCenter);
    BtBackground = button("BtBackground", QStringLiteral("&Hintergrund"));
    // The button stays hidden; the same function is reached through the action below, by Escape or
    // the context menu.
    BtBackground->hide();
    BtClose = button("BtClose", QStringLiteral("&Schliessen"));
    layout->addLayout(bar);

    Hintergrund1 = new QAction(QStringLiteral("&Hintergrund"), this);
    Hintergrund1->setObjectName(QStringLiteral("Hintergrund1"));
    Hintergrund1->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(Hintergrund1);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(BtHome, &QPushButton::clicked, this, [this] { BtHomeClick(); });
    connect(BtBack, &QPushButton::clicked, this, [this] { BtBackClick(); });
    connect(BtForward, &QPushButton::clicked, this, [this] { BtForwardClick(); });
    connect(BtPrint, &QPushButton::clicked, this, [this] { BtPrintClick(); });
    connect(BtSearch, &QPushButton::clicked, this, [this] { BtSearchClick(); });
    connect(BtBackground, &QPushButton::clicked, this, [this] { BtBackgroundClick(); });
    connect(Hintergrund1, &QAction::triggered, this, [this] { BtBackgroundClick(); });
    connect(BtClose, &QPushButton::clicked, this, [this] { close(); });
}

void TSchaubildFrm::Fail(const QString &Context, const QString &Message)
{
    // The exception is not thrown, only handed to the event log as a warning, so callers carry on
    // after Fail.
    const std::runtime_error e(Message.toStdString());
    EventHandler()->HandleException(&e, this, LOG_WARNING, Context);
}

// Splits the key at semicolons: "A;B12;x" gives page key "B12" and anchor "x", and the leading
// part is not used for the lookup. Missing parts count as empty, so a key without semicolons looks
// up an empty page key.
bool TSchaubildFrm::SetHomeFileKey(const QString &Key)
{
    // Busy() reports true until the outcome is settled. The branches below have no early return,
    // so the flag is reset at the end; a new return would have to reset it too.
    m_busy = true;
    m_key = Key;
    const QStringList parts = Key.split(QLatin1Char(';'));
    const QString pageKey = parts.value(1).trimmed();
    QString anchor = parts.value(2).trimmed();
    bool found = false;
    const QString context = QStringLiteral("SetHomeFileKey(") + Key + QLatin1Char(')');
    const QString datFile = DiskPath(DatFileName);
    const QString help = WithSlash(HilfePfad);
    if (DatFileName.isEmpty() || !QFileInfo(datFile).isFile()) {
        Display->PageFile.clear();
        Display->setHtml(QStringLiteral("<p><b>Schaubild-Datenbank nicht gefunden.</b></p>"));
        Fail(context, QStringLiteral("Schaubild-Datenbank nicht gefunden."));
    } else {
        QFile file(datFile);
        // An index that cannot be opened gives an empty value. The path is then only the help
        // folder, which is no file, so the case ends as a missing page.
        const QString value =
            file.open(QIODevice::ReadOnly) ? SchaubildIndexPage(file.readAll(), pageKey) : QString();
        const QString pageFile = DiskPath(help + value);
        Display->PageFile = pageFile;
        if (!QFileInfo(pageFile).isFile()) {
            // The index stays as it is: a missing page is the installation's problem, not the
            // index's, and the next update may bring the page.
            const QString notFound = DiskPath(help + QStringLiteral("notfound.htm"));
            if (QFileInfo(notFound).isFile()) {
                // Set for the time of loading, so that the browser's guard compares the target
                // with the page actually being opened.
                Display->PageFile = notFound;
                Display->setSource(QUrl::fromLocalFile(notFound));
            } else {
                Display->setHtml(
                    QStringLiteral("<p><b>Schaubild-Datei nicht gefunden.</b></p><p>%1</p>")
                        .arg(pageFile.toHtmlEscaped()));
            }
            // Back to the wanted page, not the substitute: BtHomeClick tests this file on disk at
            // each click and so works as soon as the page exists.
            Display->PageFile = pageFile;
            Fail(context, QStringLiteral("Schaubild-Datei nicht gefunden: ") + pageFile);
        } else {
            QUrl url = QUrl::fromLocalFile(pageFile);
            // The anchor is set separately because fromLocalFile would treat a "#" in the path as
            // part of the file name. PageFile stays without it.
            if (!anchor.isEmpty())
                url.setFragment(anchor);
            Display->setSource(url);
            found = true;
        }
    }
    m_busy = false;
    return found;
}

// Opens the page from its top, without the anchor of the key.
void TSchaubildFrm::BtHomeClick()
{
    if (Display->PageFile.isEmpty() || !QFileInfo(Display->PageFile).isFile()) {
        NotAvailable(QStringLiteral("Schaubild-Funktion kann leider nicht ausgeführt werden!"));
        return;
    }
    Display->setSource(QUrl::fromLocalFile(Display->PageFile));
}

void TSchaubildFrm::BtBackClick()
{
    if (!Display->isBackwardAvailable()) {
        NotAvailable(QStringLiteral("Schaubild-Funktion kann leider nicht ausgeführt werden!"));
        Fail(QStringLiteral("BtBackClick"), QStringLiteral("Keine vorige Seite."));
        return;
    }
    Display->backward();
}

void TSchaubildFrm::BtForwardClick()
{
    if (!Display->isForwardAvailable()) {
        NotAvailable(QStringLiteral("Funktion kann leider nicht ausgeführt werden!"));
        Fail(QStringLiteral("BtForwardClick"), QStringLiteral("Keine nächste Seite."));
        return;
    }
    Display->forward();
}

void TSchaubildFrm::BtPrintClick()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        Display->document()->print(&printer);
}

void TSchaubildFrm::BtSearchClick()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Suchen"),
                                               QStringLiteral("Suchen nach:"), QLineEdit::Normal,
                                               QString(), &ok);
    if (!ok || text.isEmpty())
        return;
    // The search runs on from the cursor, so entering the same text again finds the next place.
    if (!Display->find(text)) {
        // Search again from the top before giving up.
        Display->moveCursor(QTextCursor::Start);
        if (!Display->find(text)) {
            NotAvailable(QStringLiteral("Schaubild-Funktion kann leider nicht ausgeführt werden!"));
            Fail(QStringLiteral("BtSearchClick"), QStringLiteral("Text nicht gefunden: ") + text);
        }
    }
}

// The window stays open behind its owner. Without an owner nothing happens, and OnBackground is
// not called either.
void TSchaubildFrm::BtBackgroundClick()
{
    if (QWidget *owner = parentWidget()) {
        owner->raise();
        owner->activateWindow();
        if (OnBackground)
            OnBackground(this);
    }
}

// QDialog calls this for Escape and would hide the window; here it only goes to the background.
void TSchaubildFrm::reject() { BtBackgroundClick(); }

void TSchaubildFrm::showEvent(QShowEvent *Event)
{
    m_shownOnce = true;
    QDialog::showEvent(Event);
}

// The base class is left out on purpose: QDialog's version calls reject, which here leaves the
// window visible, and would then refuse the close. The viewer still exists while OnClosed runs and
// is deleted afterwards.
void TSchaubildFrm::closeEvent(QCloseEvent *Event)
{
    Event->accept();
    if (OnClosed)
        OnClosed(this);
}
