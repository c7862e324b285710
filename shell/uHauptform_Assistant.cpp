// The assistant panel on the right of the main window: short help pages that fit what the user
// is doing, whose "#<number>#" links run main window commands, and the quick-access list.
#include "uHauptform.h"

#include "uEventClasses.h"
#include "uMainRoutinesSettings.h"
#include "uSysTools.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMouseEvent>
#include <QSaveFile>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Doubles as the limit: SetAssistantWidth treats this width and anything below it as collapsed, so
// a width saved for reopening has to be at least 27.
const int AssistantCollapsedWidth = 26;

void LogError(const QString &Title, const QString &Text)
{
    EventHandler()->AddEvent(Title, Text, 3);
}

// Takes the help path from the program settings, turns backslashes into slashes and appends the
// subfolder, so "C:\Hilfe" gives "C:/Hilfe/assistent/". The result ends in a slash, which lets
// callers append a file name directly. It is empty while no help path is set, and callers must
// test for that.
QString AssistantFolder()
{
    QString help = ProgramSettingHilfePfad();
    if (help.trimmed().isEmpty())
        return QString();
    help.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!help.endsWith(QLatin1Char('/')))
        help += QLatin1Char('/');
    return help + QStringLiteral("assistent/");
}

// Whether File lies inside Folder (both existing).
bool IsInside(const QString &File, const QString &Folder)
{
    // Canonical paths have links and ".." resolved, so a detour through either cannot fake the
    // prefix. They are empty for something that does not exist, which yields false. The slash
    // added to the folder keeps "/hilfe2/a.htm" from counting as inside "/hilfe".
    const QString file = QFileInfo(File).canonicalFilePath();
    const QString folder = QFileInfo(Folder).canonicalFilePath();
    return !file.isEmpty() && !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

// Runs a handler when the watched box gets the focus.
class TFocusInFilter : public QObject
{
public:
    // The parent owns the filter, so passing the watched box itself ties both lifetimes together.
    TFocusInFilter(QObject *Parent, std::function<void()> Handler) : QObject(Parent), m_handler(std::move(Handler)) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::FocusIn && m_handler)
            m_handler();
        // The event is passed on rather than swallowed, so the box still handles its focus change
        // as usual.
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> m_handler;
};

// The title strip toggles the panel on any click.
class TClickStrip : public QWidget
{
public:
    std::function<void()> OnClick;
    using QWidget::QWidget;

protected:
    void mouseReleaseEvent(QMouseEvent *Event) override
    {
        // The release must happen over the strip, so pressing and then dragging away cancels the
        // click. Clicks on the title label arrive here too, because a plain label ignores mouse
        // events and Qt hands them to the parent.
        if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick)
            OnClick();
    }
};
} // namespace

// Creates the panel in its open state, wires its signals to the handlers below and returns it to
// the caller for placement. The panel's own Tag is its state: 0 while open, otherwise the width to
// restore. The menu entry "Programmassistent1" must exist before this runs, or its click stays
// unconnected.
QWidget *THauptform::BuildAssistantPanel()
{
    // A plain object that acts as the sender for command links: DisplayBeforeNavigate2 puts the
    // command number into its Tag and passes it to MenuSelection. It rests at 0 between links.
    m_ob5ImageList = new QObject(this);
    m_ob5ImageList->setObjectName(QStringLiteral("OB5ImageList"));
    SetTag(m_ob5ImageList, 0);

    m_pHelferlein = new QWidget(this);
    m_pHelferlein->setObjectName(QStringLiteral("PHelferlein"));
    // Without this a child widget does not paint the palette's window colour set below.
    m_pHelferlein->setAutoFillBackground(true);
    QPalette pal = m_pHelferlein->palette();
    pal.setColor(QPalette::Window, QColor(109, 132, 219));
    m_pHelferlein->setPalette(pal);
    auto *layout = new QVBoxLayout(m_pHelferlein);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *strip = new TClickStrip(m_pHelferlein);
    m_pHelferleintitel = strip;
    strip->setObjectName(QStringLiteral("PHelferleintitel"));
    strip->setCursor(Qt::PointingHandCursor);
    strip->setAutoFillBackground(true);
    QPalette stripPal = strip->palette();
    stripPal.setColor(QPalette::Window, QColor(206, 217, 248));
    strip->setPalette(stripPal);
    strip->OnClick = [this] { PHelferleintitelClick(); };
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(1, 1, 1, 1);
    stripLayout->setSpacing(2);
    m_displayShow = new QToolButton(strip);
    m_displayShow->setObjectName(QStringLiteral("DisplayShow"));
    m_displayShow->setAutoRaise(true);
    m_displayShow->setIconSize(QSize(12, 12));
    m_displayShow->setFixedSize(16, 16);
    m_displayShow->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_displayShow->setToolTip(QStringLiteral("Programmassistent einblenden"));
    // Hidden at first because the panel starts open; this button and DisplayHide take turns being
    // visible.
    m_displayShow->setVisible(false);
    connect(m_displayShow, &QToolButton::clicked, this, [this] { DisplayShowClick(); });
    m_helferTitle = new QLabel(QStringLiteral("ausblenden"), strip);
    m_helferTitle->setObjectName(QStringLiteral("PHelferleintitelText"));
    m_helferTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_displayHide = new QToolButton(strip);
    m_displayHide->setObjectName(QStringLiteral("DisplayHide"));
    m_displayHide->setAutoRaise(true);
    m_displayHide->setIconSize(QSize(12, 12));
    m_displayHide->setFixedSize(16, 16);
    m_displayHide->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_displayHide->setToolTip(QStringLiteral("Programmassistent ausblenden"));
    connect(m_displayHide, &QToolButton::clicked, this, [this] { DisplayHideClick(); });
    stripLayout->addWidget(m_displayShow);
    stripLayout->addWidget(m_helferTitle, 1);
    stripLayout->addWidget(m_displayHide);
    layout->addWidget(strip);

    m_displaySelect = new QComboBox(m_pHelferlein);
    m_displaySelect->setObjectName(QStringLiteral("DisplaySelect"));
    // DisplaySelectChange picks the page by position, so the order of these entries must match its
    // cases.
    m_displaySelect->addItems({QStringLiteral("Allgemeines"), QStringLiteral("Was möchten Sie jetzt tun?"),
                               QStringLiteral("Start...")});
    m_displaySelect->setMinimumContentsLength(8);
    m_displaySelect->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The activated signal comes from a choice by the user, not from setCurrentIndex in code, and
    // it also fires when the same entry is chosen again, which reloads that page.
    connect(m_displaySelect, &QComboBox::activated, this, [this] { DisplaySelectChange(); });
    layout->addWidget(m_displaySelect);

    auto *search = new QHBoxLayout;
    m_eSuchtext = new QLineEdit(QStringLiteral("Suchtext"), m_pHelferlein);
    m_eSuchtext->setObjectName(QStringLiteral("eSuchtext"));
    m_eSuchtext->setVisible(false);
    m_eSuchtext->installEventFilter(new TFocusInFilter(m_eSuchtext, [this] { eSuchtextEnter(); }));
    connect(m_eSuchtext, &QLineEdit::returnPressed, this, [this] { BtIWebSucheClick(); });
    m_btIWebSuche = new QToolButton(m_pHelferlein);
    m_btIWebSuche->setObjectName(QStringLiteral("BtIWebSuche"));
    m_btIWebSuche->setToolTip(QStringLiteral("Erläuterungen zur Bearbeitung von Niederschlagsdaten"));
    m_btIWebSuche->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SetTag(m_btIWebSuche, 39);
    m_btIWebSuche->setVisible(false);
    connect(m_btIWebSuche, &QToolButton::clicked, this, [this] { BtIWebSucheClick(); });
    search->addWidget(m_eSuchtext, 1);
    search->addWidget(m_btIWebSuche);
    layout->addLayout(search);

    m_displayPanel = new QSplitter(Qt::Vertical, m_pHelferlein);
    m_displayPanel->setObjectName(QStringLiteral("DisplayPanel"));
    m_displayPanel->setChildrenCollapsible(false);
    m_nbAssistent = new QStackedWidget(m_displayPanel);
    m_nbAssistent->setObjectName(QStringLiteral("NBAssistent"));
    auto *page = new QWidget(m_nbAssistent);
    page->setObjectName(QStringLiteral("Assistent"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_display = new QTextBrowser(page);
    m_display->setObjectName(QStringLiteral("Display"));
    // Every link passes our handler: command links run commands, nothing outside the help
    // folder is ever loaded into the panel.
    m_display->setOpenLinks(false);
    m_display->setOpenExternalLinks(false);
    connect(m_display, &QTextBrowser::anchorClicked, this, [this](const QUrl &Url) { DisplayBeforeNavigate2(Url); });
    pageLayout->addWidget(m_display);
    m_nbAssistent->addWidget(page);
    m_lvAssistent = new QListWidget(m_displayPanel);
    m_lvAssistent->setObjectName(QStringLiteral("LVAssistent"));
    m_lvAssistent->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvAssistent->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are ordered by their text, so a row number says nothing about the order in which
    // entries were added.
    m_lvAssistent->setSortingEnabled(true);
    connect(m_lvAssistent, &QListWidget::itemDoubleClicked, this, [this] { LVAssistentDblClick(); });
    m_displayPanel->addWidget(m_nbAssistent);
    m_displayPanel->addWidget(m_lvAssistent);
    // Extra height goes to the help page, while the quick-access list below it keeps its size when
    // the window grows.
    m_displayPanel->setStretchFactor(0, 1);
    m_displayPanel->setSizes({400, 150});
    layout->addWidget(m_displayPanel, 1);
    // Matters in the collapsed state: with the splitter hidden, this spacer takes the free height
    // and keeps the title strip at the top. While the splitter is visible, its stretch of 1 wins
    // over the 0 here.
    layout->addStretch(0);

    QAction *assist = Action(QStringLiteral("Programmassistent1"));
    if (assist)
        connect(assist, &QAction::triggered, this, [this] { Programmassistent1Click(); });
    return m_pHelferlein;
}

// Applies a width to the panel as the second pane of the splitter, and does nothing until both
// exist. The total is at least Width + 200, so the other pane gets a positive share even in a
// narrow splitter: a splitter of 1000 with Width 300 gives 700 and 300, one of 100 gives 200 and
// 300, which Qt then scales to the real size.
void THauptform::SetAssistantWidth(int Width)
{
    if (!m_splitter2 || !m_pHelferlein)
        return;
    const bool collapsed = Width <= AssistantCollapsedWidth;
    // When collapsed, minimum and maximum are the same, so the user cannot drag the strip wider.
    // When open, the limits are released again before the new size is set.
    m_pHelferlein->setMinimumWidth(collapsed ? AssistantCollapsedWidth : 120);
    m_pHelferlein->setMaximumWidth(collapsed ? AssistantCollapsedWidth : QWIDGETSIZE_MAX);
    m_pHelferlein->resize(Width, m_pHelferlein->height());
    const int total = std::max(m_splitter2->width(), Width + 200);
    m_splitter2->setSizes({total - Width, Width});
}

// The Tag holds the width to return to, so a positive value means collapsed and 0 means open.
bool THauptform::AssistantCollapsed() const { return TagOf(m_pHelferlein) > 0; }

// Shows the page Name from the assistant folder. If that page is missing but "_hl_default.htm"
// exists, the default is first copied under the requested name and then shown, so the file is
// found directly next time. With neither file present, the current page stays.
void THauptform::ShowAssistantPage(const QString &Name)
{
    m_nbAssistent->setCurrentIndex(0);
    const QString folder = AssistantFolder();
    if (!IsSafeAssistantPageName(Name)) {
        // A page name from a data file must not reach outside the help folder.
        LogError(QStringLiteral("Programmassistent"),
                 QStringLiteral("Der Seitenname \"%1\" ist ungültig und wird nicht angezeigt.").arg(Name));
        return;
    }
    if (folder.isEmpty())
        return;
    const QString file = folder + Name + QStringLiteral(".htm");
    try {
        const QString defaultPage = folder + QStringLiteral("_hl_default.htm");
        if (!QFileInfo::exists(file) && QFileInfo::exists(defaultPage)) {
            QFile source(defaultPage);
            // QSaveFile puts the content in place at commit. A copy that fails midway therefore
            // leaves no partial page, which the existence check would accept on the next call.
            QSaveFile target(file);
            if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly) ||
                target.write(source.readAll()) < 0 || !target.commit())
                throw std::runtime_error(QStringLiteral("Die Seite kann nicht angelegt werden.").toStdString());
        }
        if (QFileInfo::exists(file)) {
            m_display->setSource(QUrl::fromLocalFile(file));
            // Set after a page has been found, so an invalid name, a missing page or a failed copy
            // leaves the previous name in place.
            m_assistantPage = Name;
        }
    } catch (const std::exception &e) {
        EventHandler()->HandleException(&e, nullptr, 3, file);
    }
}

// Collapses the panel and remembers its width. The early return protects that memory: a second
// call would read the collapsed width and replace a saved 300 with 27.
void THauptform::DisplayHideClick()
{
    if (AssistantCollapsed())
        return;
    // setChecked does not emit triggered, the signal Programmassistent1Click is connected to, so
    // this does not run the handler again.
    if (QAction *assist = Action(QStringLiteral("Programmassistent1")))
        assist->setChecked(false);
    // Must come before the panel is narrowed, since it reads the current width. The lower bound of
    // 27 makes sure that reopening is not taken for collapsing.
    SetTag(m_pHelferlein, std::max(AssistantCollapsedWidth + 1, m_pHelferlein->width()));
    SetAssistantWidth(AssistantCollapsedWidth);
    m_helferTitle->clear();
    for (QWidget *w : {static_cast<QWidget *>(m_displaySelect), static_cast<QWidget *>(m_displayPanel),
                       static_cast<QWidget *>(m_displayHide), static_cast<QWidget *>(m_eSuchtext),
                       static_cast<QWidget *>(m_btIWebSuche)})
        w->setVisible(false);
    m_displayShow->setVisible(true);
}

// Reopens the panel at the saved width. A Tag of 0 means it is already open, so the call has no
// effect; UpdateAssistant relies on this.
void THauptform::DisplayShowClick()
{
    const int width = TagOf(m_pHelferlein);
    if (width <= 0)
        return;
    if (QAction *assist = Action(QStringLiteral("Programmassistent1")))
        assist->setChecked(true);
    // The width was read above, because clearing the Tag discards it and marks the panel as open.
    SetTag(m_pHelferlein, 0);
    SetAssistantWidth(width);
    m_helferTitle->setText(QStringLiteral("ausblenden"));
    // The search box and its button stay hidden, as the form has them.
    for (QWidget *w : {static_cast<QWidget *>(m_displaySelect), static_cast<QWidget *>(m_displayPanel),
                       static_cast<QWidget *>(m_displayHide)})
        w->setVisible(true);
    m_displayShow->setVisible(false);
}

void THauptform::PHelferleintitelClick()
{
    if (AssistantCollapsed())
        DisplayShowClick();
    else
        DisplayHideClick();
}

void THauptform::Programmassistent1Click()
{
    // The entry's check mark has already been toggled by the click.
    QWidget *active = QApplication::activeWindow();
    // Changing the panel can move the keyboard focus, so the widget that had it is remembered and
    // gets it back, provided a window of the program was active.
    QWidget *focus = QApplication::focusWidget();
    UpdateAssistant();
    if (active && focus)
        focus->setFocus();
}

// Brings the panel in line with the check mark of the menu entry. If it is checked, the panel
// opens and the page follows the editor count: "_hl_wastun" with none, "_hl_usenav" from one
// upwards.
void THauptform::UpdateAssistant()
{
    QAction *assist = Action(QStringLiteral("Programmassistent1"));
    if (assist && assist->isChecked()) {
        DisplayShowClick();
        ShowAssistantPage(m_editorCount < 1 ? QStringLiteral("_hl_wastun") : QStringLiteral("_hl_usenav"));
    } else {
        DisplayHideClick();
    }
}

// Without an editor, the page depends on whether child windows are open. With an editor counted
// but no child window, the default page appears; with both, the current page is left alone.
void THauptform::SelectDefaultAssistantPage()
{
    const bool children = !m_mdiArea->subWindowList().isEmpty();
    if (m_editorCount < 1)
        ShowAssistantPage(children ? QStringLiteral("_hl_default") : QStringLiteral("_hl_wastun"));
    else if (!children)
        ShowAssistantPage(QStringLiteral("_hl_default"));
}

void THauptform::DisplaySelectChange()
{
    switch (m_displaySelect->currentIndex()) {
    case 0: ShowAssistantPage(QStringLiteral("_hl_default")); break;
    case 1: ShowAssistantPage(QStringLiteral("_hl_wastun")); break;
    case 2: ShowAssistantPage(QStringLiteral("_hl_start")); break;
    // Covers index -1, which the box reports when nothing is selected.
    default: break;
    }
}

// Handles a clicked link in stages: a command part runs first, then any remaining target is
// treated like an ordinary link. Web and mail addresses are handed to the desktop, files within
// the help folder load into the panel, and what is left is logged while the current page stays.
void THauptform::DisplayBeforeNavigate2(const QUrl &Target)
{
    QString target = Target.toString(QUrl::FullyDecoded);
    if (const std::optional<TCommandLink> link = ParseCommandLink(target)) {
        SetTag(m_ob5ImageList, link->Command);
        try {
            MenuSelection(m_ob5ImageList);
        } catch (const std::exception &e) {
            EventHandler()->HandleException(&e, nullptr, 3, QStringLiteral("DisplayBeforeNavigate2"));
        }
        // Reached after a caught exception as well, so the sender does not keep the number of an
        // earlier link.
        SetTag(m_ob5ImageList, 0);
        // Continue only if the parser left a real target behind. A blank rest, a lone "#" or a
        // rest equal to the whole link would give nothing further to open.
        if (link->Rest != target && !link->Rest.trimmed().isEmpty() && link->Rest != QLatin1String("#"))
            target = link->Rest;
        else
            return; // a link to an anchor of the page itself
    }
    // Relative links are resolved against the page shown at this moment. The command above has
    // already run, so if it switched the page, the new one is the base.
    const QUrl url = m_display->source().resolved(QUrl(target));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        // Outside addresses go to the desktop's browser, never into the panel.
        TTools::RunShellExecute(this, QStringLiteral("open"), url.toString(), QString(), QString());
        return;
    }
    const QString folder = AssistantFolder();
    if (url.isLocalFile() && !folder.isEmpty()) {
        const QString file = url.toLocalFile();
        // The limit is the parent of the assistant folder: "C:/Hilfe/assistent/.." becomes
        // "C:/Hilfe", so assistant pages may link to the rest of the help.
        const QString help = QDir::cleanPath(folder + QStringLiteral(".."));
        if (QFileInfo(file).isFile() && IsInside(file, help)) {
            m_display->setSource(QUrl::fromLocalFile(file));
            return;
        }
    }
    LogError(QStringLiteral("Programmassistent"),
             QStringLiteral("Der Verweis \"%1\" führt aus dem Hilfeordner heraus und wird nicht geöffnet.").arg(target));
}

// The initial text "Suchtext" serves as a prompt and is removed when the box gets the focus. Any
// other content is kept, so returning to the box does not lose a search already typed.
void THauptform::eSuchtextEnter()
{
    if (m_eSuchtext->text() == QLatin1String("Suchtext")) {
        m_eSuchtext->clear();
        QPalette pal = m_eSuchtext->palette();
        pal.setColor(QPalette::Text, Qt::black);
        m_eSuchtext->setPalette(pal);
    }
}
