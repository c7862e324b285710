/*
 * Builds the main window in code and takes it through start, use and closing. The constructor
 * creates menus, tool bars, status panels and the MDI area, then starts a timer whose tick,
 * AppTimerTimer, does the long start work once the event loop runs. Commands are known by a number
 * kept in a dynamic property: menu entries, tool buttons and designer buttons that carry one meet
 * in MenuSelection, and number 0 marks entries outside that dispatch. Closing passes through
 * closeEvent, which asks the open editors first and then runs FormClose once.
 */
#include "uHauptform.h"
#include "uFormEditFrm.h"
#include "uOB5PrintControl.h"

#include "uWindowPresence.h"
#include "uUpdateLauncher.h"

#include "uApplicationClasses.h"
#include "uEventClasses.h"
#include "uMainRoutines.h"
#include "uMainRoutinesSettings.h"
#include "uRRForm.h"
#include "uRWFormControl.h"
#include "uRainTabControl.h"
#include "uShellFolders.h"
#include "uShellSettings.h"
#include "uTranslator.h"
#include "uWindowMessages.h"
#include "Uinfowin.h"
#include "Urwform.h"
#include "uiintro2007.h"
#include "uMainRoutinesUi.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QIcon>
#include <QPixmap>
#include <QPainterPath>
#include <QPainter>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {
// Dynamic property written by SetTag and read by TagOf. An object without it reads as 0, since a
// missing property converts to 0.
const char *TagProperty = "Tag";
// Set by AddMenuEntry but not by AddToolButton, so a menu entry can be told from a tool button
// with the same tag.
const char *MenuEntryProperty = "obMenuEntry";

void LogException(const std::exception *E, const QString &Text)
{
    EventHandler()->HandleException(E, nullptr, 4, Text);
}

// Log entries under the program's title with the kinds of the log (0 information, 1 notice,
// 2 warning, 3 error). Information is written at level 1, so that the start and end entries
// pass the log level 1 that the start sets and reach the log file.
void LogEvent(const QString &Title, const QString &Text, int Kind)
{
    // Kind is the index here: kind 0 gives level 1 and kind 3 gives level 4. A kind outside 0 to 3
    // gives level 0 instead of reading past the table.
    static const quint8 levels[] = {1, 2, 3, 4};
    EventHandler()->AddEvent(Title, Text, Kind >= 0 && Kind <= 3 ? levels[Kind] : 0);
}

QString ApplicationTitle() { return QStringLiteral("Ombrix® 2009"); }
} // namespace

QString NotAvailableText()
{
    return QStringLiteral("Diese Funktion steht in dieser Programmversion noch nicht zur Verfügung.");
}

void ShowNotAvailableNote(const QString &Caption)
{
    StdMeldung()->ShowHinweis(Caption, NotAvailableText(), QString(), QString(), smfOk);
}

// Null gives 0, the same answer as an untagged object, so a caller needs no null check of its own.
int THauptform::TagOf(const QObject *Component)
{
    return Component ? Component->property(TagProperty).toInt() : 0;
}

void THauptform::SetTag(QObject *Component, int Tag) { Component->setProperty(TagProperty, Tag); }

THauptform::THauptform(QWidget *Parent) : QMainWindow(Parent)
{
    setObjectName(QStringLiteral("Hauptform"));
    // Closing only hides the window and leaves the object alive; the destructor runs when the
    // owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    m_rwFormControl1 = new RWFormControl(this);
    m_rwFormControl1->setObjectName(QStringLiteral("RWFormControl1"));
    m_rwFormControl1->EnableSaveAs = true;
    m_rwFormControl1->OnExecute = [this](QObject *Sender, int Value) {
        RWFormControl1Execute(Sender, Value);
    };
    m_appTimer = new QTimer(this);
    m_appTimer->setObjectName(QStringLiteral("AppTimer"));
    m_appTimer->setInterval(1000);
    m_appTimer->setSingleShot(true);
    // Tag 0 means that the start has not run yet; AppTimerTimer sets it to 1.
    SetTag(m_appTimer, 0);
    connect(m_appTimer, &QTimer::timeout, this, [this] { AppTimerTimer(); });

    // The parts are built before Loaded, which translates the finished window, and before
    // FormCreate, which starts the timer. BuildMenus connects entries to m_mdiArea, so the area
    // has to exist by now.
    InstallSystemEditor();
    BuildMenus();
    BuildToolBar();
    BuildDesignerPanel();
    BuildStatusBar();
    BuildWorkArea();
    resize(1024, 720);

    MainWindowChannel()->SetMainWindow(this);
    // The provider captures this window, so the destructor has to take it out of the channel
    // again. Without an active sub-window it returns null.
    MainWindowChannel()->SetActiveChildProvider([this]() -> QObject * {
        QMdiSubWindow *sub = m_mdiArea->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    });
    // Passing this as the context object is what lets the destructor cut the connection with
    // m_mdiArea->disconnect(this).
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(); });

    m_presence = std::make_unique<TWindowPresence>(QStringLiteral("THauptform"));
    Loaded();
    FormCreate();
}

THauptform::~THauptform()
{
    // Both flags are raised before anything is taken down, so code called during the steps below
    // can tell that the window is going.
    m_destroying = true;
    MainWindowChannel()->SetDestroying(true);
    // FormClose has done these two steps already if the window was closed; here they cover a
    // window destroyed without closing.
    disconnect(qApp, nullptr, this, nullptr);
    RemoveProgramControlHandlers();
    // The children outlive this part of the object while the widget base destroys them.
    m_mdiArea->disconnect(this);
    if (m_editor)
        m_editor->disconnect(this);
    // Only the window that is still registered clears the channel. If another one has taken its
    // place, that window and its provider stay.
    if (MainWindowChannel()->MainWindow() == this) {
        MainWindowChannel()->SetMainWindow(nullptr);
        MainWindowChannel()->SetActiveChildProvider({});
    }
    MainWindowChannel()->SetDestroying(false);
}

// Creates an entry under an object name, by which Action finds it again, and wires it to
// MenuSelection if it has a tag. With tag 0 the caller can connect the returned action itself, as
// BuildMenus does for Schliessen1. The status tip is derived from the caption without the mnemonic
// and the dots: "Ö&ffnen..." gives "Öffnen".
QAction *THauptform::AddMenuEntry(QMenu *Menu, const QString &Name, const QString &Caption, int Tag,
                                  const QKeySequence &Shortcut)
{
    QAction *a = Menu->addAction(Caption);
    a->setObjectName(Name);
    a->setProperty(MenuEntryProperty, true);
    a->setShortcut(Shortcut);
    QString hint = Caption;
    hint.remove(QLatin1Char('&'));
    if (hint.endsWith(QStringLiteral("...")))
        hint.chop(3);
    a->setStatusTip(hint);
    SetTag(a, Tag);
    if (Tag != 0)
        connect(a, &QAction::triggered, this, [this, a] { MenuSelection(a); });
    return a;
}

namespace {

// The picture of a disabled tool button: grey and faint, so that it cannot be taken for an
// enabled one whatever the style's own icons look like.
QPixmap DisabledPixmap(const QPixmap &Source)
{
    // This format stores one 32-bit value per pixel with the colour not multiplied by alpha. The
    // QRgb access below and the separate treatment of grey and alpha rely on that.
    QImage image = Source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Grey moves into the upper half of the range: black 0 gives 128, white 255 gives 255.
            // Alpha falls to two fifths, so an opaque 255 becomes 102 and a fully transparent
            // pixel stays transparent.
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
    }
    QPixmap result = QPixmap::fromImage(image);
    // Keeps the logical size on high-resolution screens: a picture 32 pixels wide with ratio 2 is
    // still drawn 16 wide.
    result.setDevicePixelRatio(Source.devicePixelRatio());
    return result;
}

// "Neu": a white sheet with a green plus, so that the enabled command looks enabled (the style's
// blank file picture looks like a disabled one).
QPixmap NewDocumentPixmap(int Size)
{
    QPixmap pixmap(Size, Size);
    // A new QPixmap has undefined contents; without the fill, the area around the sheet could show
    // leftovers.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a grid of 16 by 16 units. At size 32 a unit is 2 pixels and the
    // sheet reaches from x 6 to 26; at size 22 it is 1.375 pixels, hence the floating-point type.
    const qreal u = Size / 16.0;
    QPainterPath sheet;
    sheet.moveTo(3 * u, 1 * u);
    sheet.lineTo(10 * u, 1 * u);
    sheet.lineTo(13 * u, 4 * u);
    sheet.lineTo(13 * u, 15 * u);
    sheet.lineTo(3 * u, 15 * u);
    sheet.closeSubpath();
    // The outline is at least one pixel wide: size 16 would give 0.8 and is raised to 1, size 32
    // gives 1.6.
    p.setPen(QPen(QColor(60, 60, 60), qMax<qreal>(1, u * 0.8)));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 150, 50));
    // The two bars cross at 11, 9.5 in grid units. The horizontal one ends at 14, one unit beyond
    // the sheet's right edge at 13, so the plus stands out from the sheet.
    p.drawRect(QRectF(8 * u, 8.5 * u, 6 * u, 2 * u));
    p.drawRect(QRectF(10 * u, 6.5 * u, 2 * u, 6 * u));
    return pixmap;
}

// Gives the icon its own disabled picture for each size, so that the style does not have to derive
// one. A size for which Base yields no picture is left out, and if none yields any, the icon stays
// empty.
QIcon ToolButtonIcon(const QIcon &Base, bool NewDocument)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32}) {
        const QPixmap normal = NewDocument ? NewDocumentPixmap(size) : Base.pixmap(size, size);
        if (normal.isNull())
            continue;
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(DisabledPixmap(normal), QIcon::Disabled);
    }
    return icon;
}

} // namespace

// Tag 101 gets the drawn sheet in place of the style's icon. Unlike AddMenuEntry, this connects
// the action whatever its tag is. The icon is also appended to m_toolbarImages, so the order of
// the calls in BuildToolBar is the order of that list.
QAction *THauptform::AddToolButton(const QString &Name, const QString &Caption, int Tag,
                                   QStyle::StandardPixmap Icon)
{
    QAction *a = m_symbPanel->addAction(ToolButtonIcon(style()->standardIcon(Icon), Tag == 101), Caption);
    m_toolbarImages.append(a->icon());
    a->setObjectName(Name);
    SetTag(a, Tag);
    connect(a, &QAction::triggered, this, [this, a] { MenuSelection(a); });
    return a;
}

// The object names set here are lookup keys: the start code finds Programmassistent1,
// Symbolleiste1 and Formulardesigner1 through Action, and a renamed entry would be skipped there
// without a message. The tags tie an entry to its tool button, as 103 does for Projektspeichern1
// and SPB_Save.
void THauptform::BuildMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *datei = bar->addMenu(QStringLiteral("&Projekt"));
    datei->setObjectName(QStringLiteral("Projekt1"));
    m_projekt1 = datei;
    AddMenuEntry(datei, QStringLiteral("NeuesProjekt1"), QStringLiteral("&Neu..."), 101, QKeySequence(Qt::CTRL | Qt::Key_N));
    AddMenuEntry(datei, QStringLiteral("Projektffnen1"), QStringLiteral("Ö&ffnen..."), 102, QKeySequence(Qt::CTRL | Qt::Key_O));
    AddMenuEntry(datei, QStringLiteral("Projektspeichern1"), QStringLiteral("&Speichern"), 103, QKeySequence(Qt::CTRL | Qt::Key_S));
    AddMenuEntry(datei, QStringLiteral("Projektspeichernuntern1"), QStringLiteral("Speichern &unter..."), 104);
    QAction *schliessen = AddMenuEntry(datei, QStringLiteral("Schliessen1"), QStringLiteral("S&chließen"), 0);
    connect(schliessen, &QAction::triggered, this, [this] { CloseEditorCommand(); });
    datei->addSeparator();
    AddMenuEntry(datei, QStringLiteral("ProjektalsVorlagesetzen1"), QStringLiteral("Projekt als &Vorlage setzen"), 71);
    AddMenuEntry(datei, QStringLiteral("Projektvorlagezurcksetzen1"), QStringLiteral("Projektvorlage &zurücksetzen"), 172);
    datei->addSeparator();
    AddMenuEntry(datei, QStringLiteral("Drucken1"), QStringLiteral("&Drucken..."), 105, QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction *druckerein = AddMenuEntry(datei, QStringLiteral("Druckereinrichten1"), QStringLiteral("Drucker &einrichten..."), 0);
    connect(druckerein, &QAction::triggered, this, [this] { PrinterSetup(); });
    datei->addSeparator();
    AddMenuEntry(datei, QStringLiteral("Beenden1"), QStringLiteral("&Beenden"), 199, QKeySequence(Qt::ALT | Qt::Key_F4));

    QMenu *bearbeiten = bar->addMenu(QStringLiteral("&Bearbeiten"));
    bearbeiten->setObjectName(QStringLiteral("Bearbeiten1"));
    AddMenuEntry(bearbeiten, QStringLiteral("Ausschneiden1"), QStringLiteral("&Ausschneiden"), 120, QKeySequence(Qt::CTRL | Qt::Key_X));
    AddMenuEntry(bearbeiten, QStringLiteral("Kopieren1"), QStringLiteral("&Kopieren"), 121, QKeySequence(Qt::CTRL | Qt::Key_C));
    AddMenuEntry(bearbeiten, QStringLiteral("Einfgen1"), QStringLiteral("&Einfügen"), 122, QKeySequence(Qt::CTRL | Qt::Key_V));
    bearbeiten->addSeparator();
    AddMenuEntry(bearbeiten, QStringLiteral("Eintraghinzufgen1"), QStringLiteral("Eintrag &hinzufügen"), 110);
    AddMenuEntry(bearbeiten, QStringLiteral("Eintraglschen1"), QStringLiteral("Eintrag &löschen"), 111);

    QMenu *berechnung = bar->addMenu(QStringLiteral("Be&rechnung"));
    berechnung->setObjectName(QStringLiteral("Berechnen1"));
    AddMenuEntry(berechnung, QStringLiteral("Berechnungdurchfhren1"), QStringLiteral("&Berechnen"), 107, QKeySequence(Qt::Key_F5));
    AddMenuEntry(berechnung, QStringLiteral("Anteilediagramm1"), QStringLiteral("&Anteile-/Vergleichsdiagramm..."), 108);
    AddMenuEntry(berechnung, QStringLiteral("Verlaufsdiagramm1"), QStringLiteral("&Verlaufsdiagramm..."), 109);
    AddMenuEntry(berechnung, QStringLiteral("SchaubilderInformationen1"), QStringLiteral("Schaubilder/Informationen"), 195, QKeySequence(Qt::ALT | Qt::Key_F1));

    QMenu *regen = bar->addMenu(QStringLiteral("&Niederschlag"));
    regen->setObjectName(QStringLiteral("Niederschlag1"));
    QAction *ndOeffnen = AddMenuEntry(regen, QStringLiteral("NDOeffnen1"), QStringLiteral("Ö&ffnen..."), 0, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // The three rain entries share one method and differ in the code string they pass, so they
    // carry tag 0 and bypass MenuSelection.
    connect(ndOeffnen, &QAction::triggered, this, [this] { OpenRainDataEditor(QStringLiteral("11")); });
    QAction *ndAnlegen = AddMenuEntry(regen, QStringLiteral("NDAnlegen1"), QStringLiteral("&Anlegen..."), 0, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    connect(ndAnlegen, &QAction::triggered, this, [this] { OpenRainDataEditor(QStringLiteral("15")); });
    QAction *starkn = AddMenuEntry(regen, QStringLiteral("Starkniederschlagstabelle1"), QStringLiteral("Starkniederschlagstabelle..."), 0, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    connect(starkn, &QAction::triggered, this, [this] { OpenRainDataEditor(QStringLiteral("16")); });

    m_parameter1 = bar->addMenu(QStringLiteral("&Einstellungen"));
    m_parameter1->setObjectName(QStringLiteral("Parameter1"));
    AddMenuEntry(m_parameter1, QStringLiteral("Berechnung1"), QStringLiteral("&Berechnungsparameter..."), 113);
    AddMenuEntry(m_parameter1, QStringLiteral("Umgebung1"), QStringLiteral("&Umgebungsparameter..."), 114);
    QAction *symb = AddMenuEntry(m_parameter1, QStringLiteral("Symbolleiste1"), QStringLiteral("&Symbolleiste"), 123);
    symb->setCheckable(true);
    // The check mark is set by the dispatch, not by the click itself.
    symb->setChecked(false);

    m_extras1 = bar->addMenu(QStringLiteral("E&xtras"));
    m_extras1->setObjectName(QStringLiteral("Extras1"));
    QAction *assist = AddMenuEntry(m_extras1, QStringLiteral("Programmassistent1"), QStringLiteral("Programm&assistent"), 0,
                                   QKeySequence(Qt::CTRL | Qt::Key_A));
    assist->setCheckable(true);
    AddMenuEntry(m_extras1, QStringLiteral("Formulardesigner1"), QStringLiteral("&Formulardesigner..."), 135);

    m_fenster1 = bar->addMenu(QStringLiteral("&Fenster"));
    m_fenster1->setObjectName(QStringLiteral("Fenster1"));
    QAction *cascade = AddMenuEntry(m_fenster1, QStringLiteral("berlappend1"), QStringLiteral("Ü&berlappend"), 0);
    // The window arrangement goes straight to the MDI area's own slots and needs no code in this
    // class.
    connect(cascade, &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
    QAction *tile = AddMenuEntry(m_fenster1, QStringLiteral("Nebeneinander1"), QStringLiteral("&Nebeneinander"), 0);
    connect(tile, &QAction::triggered, m_mdiArea, &QMdiArea::tileSubWindows);
    QAction *closeAll = AddMenuEntry(m_fenster1, QStringLiteral("AlleSchlieen1"), QStringLiteral("Alle &schließen"), 0);
    connect(closeAll, &QAction::triggered, this, [this] { CloseAllChildren(); });

    m_hilfe1 = bar->addMenu(QStringLiteral("&Hilfe"));
    m_hilfe1->setObjectName(QStringLiteral("Hilfe1"));
    AddMenuEntry(m_hilfe1, QStringLiteral("Inhalt1"), QStringLiteral("I&nhalt"), 196, QKeySequence(Qt::Key_F1));
    AddMenuEntry(m_hilfe1, QStringLiteral("Info1"), QStringLiteral("Ü&ber Ombrix..."), 198);
    // Takes the project, extras and help menus as arguments, so it has to follow their creation.
    BuildServiceMenus(datei, m_extras1, m_hilfe1);

    // Lists the menus in their order on the bar. A menu added above has to be entered here as
    // well, or it is missing from m_mainMenus.
    m_mainMenus = {datei, bearbeiten, berechnung, regen, m_parameter1, m_extras1, m_fenster1, m_hilfe1};
    // Tags 120 to 122 are handled by the main window, so the keys reach it even without a child.
    for (QAction *a : ActionsWithTag(120) + ActionsWithTag(121) + ActionsWithTag(122))
        a->setShortcutContext(Qt::ApplicationShortcut);
}

// The bar stays hidden until ProgramControlStartup shows it. Its buttons repeat tags of the menus,
// so a click takes the same way through MenuSelection as the menu entry.
void THauptform::BuildToolBar()
{
    m_symbPanel = addToolBar(QStringLiteral("Symbolleiste"));
    m_symbPanel->setObjectName(QStringLiteral("SymbPanel"));
    m_symbPanel->setVisible(false);
    AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("Neu..."), 101, QStyle::SP_FileIcon);
    AddToolButton(QStringLiteral("ToolButton3"), QStringLiteral("Öffnen..."), 102, QStyle::SP_DialogOpenButton);
    AddToolButton(QStringLiteral("SPB_Save"), QStringLiteral("Speichern"), 103, QStyle::SP_DialogSaveButton);
    AddToolButton(QStringLiteral("SPB_Print"), QStringLiteral("Drucken..."), 105, QStyle::SP_FileDialogContentsView);
    // A separator is an action without a tag, so the loop at the end of this method passes over
    // it.
    m_symbPanel->addSeparator();
    AddToolButton(QStringLiteral("SPB_Berechne"), QStringLiteral("Berechnen"), 107, QStyle::SP_MediaPlay);
    AddToolButton(QStringLiteral("SPB_Graph"), QStringLiteral("Vergleich"), 108, QStyle::SP_FileDialogListView);
    AddToolButton(QStringLiteral("SPB_Verlauf"), QStringLiteral("Verlauf"), 109, QStyle::SP_FileDialogDetailedView);
    AddToolButton(QStringLiteral("SPB_Schaubild"), QStringLiteral("Schaubild"), 195, QStyle::SP_FileDialogInfoView);
    m_symbPanel->addSeparator();
    // Hiding the action, not a widget, takes the button off the bar entirely; it uses no room
    // until the action is made visible.
    AddToolButton(QStringLiteral("EditPanel1"), QStringLiteral("Einfügen"), 110, QStyle::SP_FileDialogNewFolder)->setVisible(false);
    AddToolButton(QStringLiteral("EditPanel2"), QStringLiteral("Entfernen"), 111, QStyle::SP_TrashIcon)->setVisible(false);
    AddToolButton(QStringLiteral("SPB_Assistent"), QStringLiteral("Angebot..."), 130, QStyle::SP_MessageBoxInformation)->setVisible(false);
    AddToolButton(QStringLiteral("ToolButton18"), QStringLiteral("Hilfe"), 196, QStyle::SP_DialogHelpButton);
    // Every tool button starts disabled; the command components enable them.
    for (QAction *a : m_symbPanel->actions())
        if (TagOf(a) != 0)
            a->setEnabled(false);
}

// Builds three groups of buttons inside one panel and puts the panel on a tool bar of its own,
// hidden at first. MenuSelection receives the clicked button here, whereas menus and the other
// tool bar pass an action.
void THauptform::BuildDesignerPanel()
{
    m_vtdPanel = new QWidget(this);
    m_vtdPanel->setObjectName(QStringLiteral("VTDPanel"));
    auto *layout = new QHBoxLayout(m_vtdPanel);
    layout->setContentsMargins(2, 2, 2, 2);
    m_labelOptsPanel = new QWidget(m_vtdPanel);
    m_labelOptsPanel->setObjectName(QStringLiteral("LabelOptsPanel"));
    m_framePanel = new QWidget(m_vtdPanel);
    m_framePanel->setObjectName(QStringLiteral("FramePanel"));
    m_reportPropsLabel = new QWidget(m_vtdPanel);
    m_reportPropsLabel->setObjectName(QStringLiteral("ReportPropsLabel"));
    for (QWidget *w : {m_labelOptsPanel, m_framePanel, m_reportPropsLabel}) {
        // The new layout installs itself on w, which then owns it. That is why the pointer is not
        // kept and layout() finds it on the next line.
        new QHBoxLayout(w);
        w->layout()->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(w);
    }
    // Each row names its group panel, so the row order within one panel is the order of its
    // buttons from left to right.
    struct TBtn { const char *Name; const char *Text; int Tag; QWidget *Panel; };
    const TBtn buttons[] = {
        {"BtSchrift", "Schrift", 201, m_labelOptsPanel}, {"BtAlLeft", "Links", 202, m_labelOptsPanel},
        {"BtAlCenter", "Mitte", 203, m_labelOptsPanel}, {"BtAlRight", "Rechts", 204, m_labelOptsPanel},
        {"BtLabelBold", "F", 205, m_labelOptsPanel}, {"BtLabelItalic", "K", 206, m_labelOptsPanel},
        {"BtLabelUnderline", "U", 207, m_labelOptsPanel}, {"FrameButton1", "Rahmen", 208, m_framePanel},
        {"BtRL", "L", 214, m_framePanel}, {"BtRR", "R", 215, m_framePanel},
        {"BtRO", "O", 216, m_framePanel}, {"BtRU", "U", 217, m_framePanel},
        {"BtFarbe", "Farbe", 218, m_framePanel}, {"BtFitInWindow", "Seite", 209, m_reportPropsLabel},
        {"BtFitInWidth", "Breite", 210, m_reportPropsLabel}, {"BtFullSize", "100 %", 211, m_reportPropsLabel},
        {"BtEigenschaften", "Eigenschaften", 212, m_reportPropsLabel}, {"BtNeuesFeld", "Neues Feld", 213, m_reportPropsLabel},
    };
    for (const TBtn &b : buttons) {
        auto *btn = new QToolButton(b.Panel);
        btn->setObjectName(QString::fromLatin1(b.Name));
        btn->setText(QString::fromUtf8(b.Text));
        // A checkable button changes its state before clicked is emitted, so MenuSelection already
        // meets the new state.
        btn->setCheckable(true);
        SetTag(btn, b.Tag);
        b.Panel->layout()->addWidget(btn);
        connect(btn, &QToolButton::clicked, this, [this, btn] { MenuSelection(btn); });
    }
    auto *bar = new QToolBar(QStringLiteral("Formulardesigner"), this);
    bar->setObjectName(QStringLiteral("VTDToolBar"));
    bar->addWidget(m_vtdPanel);
    addToolBar(Qt::TopToolBarArea, bar);
    bar->setVisible(false);
}

void THauptform::BuildStatusBar()
{
    // These are minimum widths. The first three panels share spare room through stretch factor 1;
    // the fourth has factor 0 and takes no share while the others can grow.
    static const int widths[] = {350, 200, 200, 50};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("SBarPanel%1").arg(i));
        l->setMinimumWidth(widths[i]);
        statusBar()->addWidget(l, i == 3 ? 0 : 1);
        m_panels.append(l);
    }
    statusBar()->setObjectName(QStringLiteral("SBar"));
}

// Valid indexes are 0 to 3 once the status bar is built. Anything else gives null, which the
// caller has to check.
QLabel *THauptform::StatusPanel(int Index) const
{
    return Index >= 0 && Index < m_panels.size() ? m_panels[Index] : nullptr;
}

// Searches by object name and not by caption, so a translated caption does not matter. The result
// is null if no action has that name.
QAction *THauptform::Action(const QString &Name) const
{
    return findChild<QAction *>(Name);
}

// Searches the whole tree below the window, so menu entries and tool buttons come back together:
// after both are built, tag 105 gives Drucken1 and SPB_Print. No match gives an empty list.
QList<QAction *> THauptform::ActionsWithTag(int Tag) const
{
    QList<QAction *> result;
    for (QAction *a : findChildren<QAction *>())
        if (TagOf(a) == Tag)
            result.append(a);
    return result;
}

// ------------------------------------------------------------------------------------------
// Start

void THauptform::Loaded()
{
    // The captions are written in German, so the translator works on the form only for another
    // language. The comparison ignores case: "de" and "DE" both leave the captions as built.
    if (!m_translator)
        m_translator = new TTranslator(this);
    const QString code = ProgramSettingSprache();
    if (code.compare(QStringLiteral("de"), Qt::CaseInsensitive) != 0) {
        m_translator->Language = code;
        m_translator->TranslateForm(this);
    }
}

// Does none of the long start work itself. It sets a waiting title and starts the one-second
// timer, so the constructor can return and the window can appear before AppTimerTimer runs. The
// tag check keeps the timer from starting again after the start has run.
void THauptform::FormCreate()
{
    const QString text = ApplicationTitle() + QStringLiteral(" - Programm wird gestartet, bitte warten...");
    EventHandler()->AddEvent(text, QString(), 1);
    setWindowTitle(text);
    if (TagOf(m_appTimer) == 0)
        m_appTimer->start();
}

// One text goes to three places: the list m_statusLog, the event log and the first status panel.
// The check for panels allows calls before BuildStatusBar has filled them.
void THauptform::LogStatus(const QString &Text)
{
    m_statusLog.append(Text);
    EventHandler()->AddEvent(Text, QStringLiteral("Statuswechsel"), 1);
    if (!m_panels.isEmpty())
        m_panels[0]->setText(Text);
}

// Runs the start once, in stages: print control, handlers, settings, data folders, repair of the
// settings, rain files, commands, and last the profile and the start project. A status line
// precedes the main stages, so the log shows how far a start came. An exception ends the try block
// but not the method; a failed initialisation closes the window and returns early.
void THauptform::AppTimerTimer()
{
    if (TagOf(m_appTimer) != 0)
        return;
    // Set before any work: a step that runs an event loop, such as a message box, must not let a
    // second start in.
    SetTag(m_appTimer, 1);
    m_appTimer->stop();
    IShellSettings *settings = ShellSettings();
    try {
        LogStatus(QStringLiteral("Programm wird initialisiert, bitte warten..."));
        m_startMessages.Clear();
        EventHandler()->SetRunMode(0);
        EventHandler()->SetLogLevel(1);
        m_startTime.start();
        m_helpPages.clear();
        LogStatus(QStringLiteral("Programm initialisiert Druckengine, bitte warten..."));
        CreatePrintControl();
        EnableMainMenus();
        LogStatus(QStringLiteral("Programm initialisiert Eventmanager, bitte warten..."));
        // The context object this is needed so that disconnect(qApp, nullptr, this, nullptr) in
        // FormClose and in the destructor finds this lambda.
        connect(qApp, &QApplication::focusChanged, this, [this] { ControlChanged(); });
        InstallProgramControlHandlers();
        LogStatus(QStringLiteral("Benutzereinstellungen werden geladen, bitte warten..."));
        // Comes after InstallProgramControlHandlers, so the handlers are in place while the
        // settings start up. The result decides further down whether the program stays open,
        // unless the repair of the settings overrides it.
        m_started = settings->Startup();
        LogStatus(QStringLiteral("Benutzereinstellungen werden verwendet, bitte warten..."));
        LogEvent(QStringLiteral("Ombrix"), QStringLiteral("Gestartet"), 0);
        m_rwFormControl1->SetActionText(QStringLiteral("Initialisiere Ombrix"));
        setEnabled(true);
        LogEvent(QStringLiteral("Ombrix"), QStringLiteral("Erstinitialisierung (Fenster/Menü/Programmeinstellungen)"), 1);
        CreateDataFolders();
        EventHandler()->AddEvent(QStringLiteral("Erstinitialisierung abgeschlossen"), QString(), 2);

        const QStringList &params = StartupParameters()->Parameters;
        if (params.size() > 1)
            EventHandler()->AddEvent(QStringLiteral("Prüfe Laufzeitparameter"), QString(), 2);
        // Exactly two entries make the second one the start project; with three or more none is
        // taken from here. Whether the file exists is tested just before it is opened.
        if (params.size() == 2)
            m_startProjectFile = params[1];
        if (ParamNameExists(QStringLiteral("profil"), -1, QStringLiteral("=")))
            m_startProfile = GetParamValue(QStringLiteral("profil"), QStringLiteral("="));

        // A state other than 0 overrides a failed Startup: m_started becomes true, and the
        // sections are created, saved and loaded again before the state is asked a second time. If
        // Startup gave false and the state is 0, this block is skipped and the program ends below.
        if (settings->StartupState() != 0) {
            m_started = true;
            settings->CreateSettingsSections();
            settings->SaveSettings();
            settings->LoadSettings();
            // The program-control start-up skipped its start steps for the incomplete settings
            // (start checks, recent files, tool bar): once repaired they run, or a first start
            // would go without them.
            if (settings->StartupState() == 0)
                ProgramControlStartup();
        }
        // The inner try keeps a failure here local. In the outer catch it would skip the commands
        // that are set up and enabled below.
        try {
            StartupMethod();
        } catch (const std::exception &e) {
            LogException(&e, QStringLiteral("ErweiterteStartUpMethode"));
        }
        if (!m_started) {
            LogStatus(QStringLiteral("Initialisierung fehlgeschlagen, Programm wird beendet, bitte warten..."));
            // The messages are shown before close(), since FormClose clears them. The return
            // leaves out the profile, the start project and the update reminder.
            ShowStartMessages();
            close();
            return;
        }
        // setChecked does not emit triggered, so UpdateAssistant is called by hand. An entry that
        // is already checked is left alone.
        if (QAction *assist = Action(QStringLiteral("Programmassistent1")); assist && !assist->isChecked()) {
            assist->setChecked(true);
            UpdateAssistant();
        }
        UpdateCaption();
        // The handlers are registered before the commands are enabled, so an enabled button for
        // one of these three already has its handler. UpdateMainForm follows once both are done.
        m_rwFormControl1->SetCommandHandler(102, [this](QObject *, int n) { OpenProjectCommand(n); });
        m_rwFormControl1->SetCommandHandler(101, [this](QObject *, int n) { NewProjectCommand(n); });
        m_rwFormControl1->SetCommandHandler(196, [](QObject *, int) {
            ShowNotAvailableNote(QStringLiteral("Hilfe"));
        });
        for (int c : {102, 101, 130, 196, 192})
            m_rwFormControl1->SetCommandEnabled(c, true);
        m_rwFormControl1->UpdateMainForm();
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("AppTimerTimer"));
    }
    // Also reached after an exception, so the action text is cleared, the menus are handled and
    // the intro form is released even if the start broke off.
    m_rwFormControl1->SetActionText(QString());
    EnableMainMenus();
    ReleaseIntroForm();

    // The profile and the temporary project path come before OpenEditor, so that both are in place
    // when the start project is opened.
    LoadProfil(m_startProfile);
    const QString projektdaten = GetParamValue(QStringLiteral("projektdaten"), QStringLiteral("="));
    // A parameter without a value, or with blanks only, is passed over and leaves the project path
    // as it is.
    if (ParamNameExists(QStringLiteral("projektdaten"), -1, QStringLiteral("=")) &&
        !projektdaten.trimmed().isEmpty())
        settings->SetTemporaryProjektPfad(projektdaten);
    // The update reminder is armed only if no start project is opened. A file name that does not
    // exist counts as none, so the reminder is armed in that case too.
    if (!m_startProjectFile.trimmed().isEmpty() && QFileInfo::exists(m_startProjectFile))
        OpenEditor(m_startProjectFile, 102);
    else if (TUpdateLauncher *launcher = UpdateLauncherOf(this))
        launcher->Arm(); // the update reminder
    UpdateMenuItems();
    LogStatus(QStringLiteral("Initialisierungsprozess beendet."));
}

// Runs the start steps that need complete settings. The message list is emptied first, so what is
// shown at the end was collected in this run.
void THauptform::ProgramControlStartup()
{
    m_startMessages.Clear();
    if (QAction *a = Action(QStringLiteral("Formulardesigner1")))
        a->setEnabled(true);
    RunStartChecks();
    BuildRecentFileMenu();
    SyncMenuWithToolbar();
    LoadNavigation();
    // Bar and check mark are set one after the other because setChecked does not trigger the
    // command of the menu entry.
    m_symbPanel->setVisible(true);
    if (QAction *a = Action(QStringLiteral("Symbolleiste1")))
        a->setChecked(true);
    // Has to come before ShowStartMessages, which takes the window title as its caption; otherwise
    // the messages would carry the waiting title of the start.
    UpdateCaption();
    ShowStartMessages();
}

// Shows the collected messages in one go and empties the list. With an empty list no message is
// sent.
void THauptform::ShowStartMessages()
{
    if (!m_startMessages.IsEmpty()) {
        m_startMessages.Caption = windowTitle();
        m_startMessages.Heading.clear();
        // The message carries the address of the member, which is cleared right afterwards. The
        // receiver therefore has to be finished with the list when SendTo returns; a pointer kept
        // for later would find it empty.
        TMainWindowChannel::SendTo(this, OBMessage::ShowMessage, OBMessage::smFehlerListe, 0,
                                   &m_startMessages);
    }
    m_startMessages.Clear();
}

// Creates the folders in turn and moves old rain tables in between, after their new folder has
// been ensured. A folder that cannot be created throws, which skips the remaining steps; the catch
// logs it and the start goes on.
void THauptform::CreateDataFolders()
{
    IShellSettings *s = ShellSettings();
    auto ensure = [](const QString &Folder, const QString &Name) {
        // An empty path is passed over, and an existing folder is neither touched nor logged.
        if (Folder.isEmpty() || QDir(Folder).exists())
            return;
        EventHandler()->AddEvent(QStringLiteral("Verzeichnisanlage ") + Name, Folder, 2);
        if (!QDir().mkpath(Folder))
            throw std::runtime_error(QStringLiteral("Das Verzeichnis %1 konnte nicht angelegt werden.")
                                         .arg(Folder).toStdString());
    };
    try {
        ensure(s->DruckenEigene(), QStringLiteral("EigeneDruckPfad"));
        ensure(s->RegenspendenEigene(), QStringLiteral("EigeneRegenspenden"));
        // Heavy-rain tables of older versions lived in their own sub-folder; they move to the
        // own rain data.
        const QString kostra = s->RegenspendenKOSTRA();
        // cleanPath removes differences in spelling, so "x/tab/" and "x/tab" count as the same
        // folder and nothing is moved.
        if (!kostra.isEmpty() && QDir(kostra).exists() &&
            QDir::cleanPath(kostra) != QDir::cleanPath(s->RegenspendenEigene())) {
            QDir dir(kostra);
            bool moved = true;
            for (const QFileInfo &fi : dir.entryInfoList(QDir::Files)) {
                // A file whose name is taken in the target stays where it is, so neither of the
                // two is overwritten. One such file is enough to keep the old folder.
                const QString target = QDir(s->RegenspendenEigene()).filePath(fi.fileName());
                if (QFileInfo::exists(target) || !QFile::rename(fi.absoluteFilePath(), target))
                    moved = false;
            }
            // Only files were moved above. The old folder is removed if no sub-folder or other
            // visible entry is left in it.
            if (moved && dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
                dir.rmdir(dir.absolutePath());
        }
        ensure(s->RegenspendenTemp(), QStringLiteral("TempRegenspenden"));
        ensure(s->ProjektAustausch(), QStringLiteral("DTAVerzeichnisPfad"));
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("ForceDirectories"));
    }
}

// Collects the rn7 files of both rain folders and passes each to OpenRainFileCheckExt. Its result
// is logged either way: false is recorded as a failure because the new name is taken. The list is
// complete before the first file is handled, so files that change during the run do not disturb
// the search.
void THauptform::StartupMethod()
{
    IShellSettings *s = ShellSettings();
    QStringList files;
    for (const QString &folder : {s->Regenspenden(), s->RegenspendenEigene()}) {
        // QDir reads an empty path as the working directory, so without this check files from
        // there would be picked up.
        if (folder.isEmpty())
            continue;
        QDir dir(folder);
        for (const QFileInfo &fi : dir.entryInfoList(QDir::Files))
            if (fi.suffix().compare(QStringLiteral("rn7"), Qt::CaseInsensitive) == 0)
                files.append(fi.absoluteFilePath());
    }
    if (files.isEmpty())
        return;
    // Declared outside the try so that the outer catch can name the file in hand. It is still
    // empty if creating the control fails.
    QString current;
    try {
        // One control serves all files in turn and is freed at the end of the block, also after an
        // exception.
        auto control = std::make_unique<TRainTabControl>();
        for (const QString &file : files) {
            current = file;
            // Each file has its own try, so a damaged one is logged and the next is still handled.
            try {
                control->SetFileName(file);
                if (control->OpenRainFileCheckExt())
                    EventHandler()->AddEvent(QStringLiteral("Umspeichern: ") + file,
                                             QStringLiteral("erfolgreich"), 1);
                else
                    EventHandler()->AddEvent(QStringLiteral("Umspeichern: ") + file,
                                             QStringLiteral("fehlgeschlagen, Datei mit neuem Namen existiert bereits"), 3);
            } catch (const std::exception &e) {
                LogException(&e, QStringLiteral("TOB5Intro.StartupMethod: ") + file);
            }
        }
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("TOB5Intro.StartupMethod.Outer: ") + current);
    }
}

void THauptform::UpdateCaption() { setWindowTitle(ApplicationTitle()); }

// Asks in a fixed order: running print, rain data editor, project window, template designer. Any
// of them can stop the closing, and then the event is ignored and FormClose does not run. After
// FormClose, m_closed makes later close events skip the three editors and be accepted.
void THauptform::closeEvent(QCloseEvent *Event)
{
    // A print under way ends first (its preview closes); the window closes after it.
    if (PostponeWhilePrinting([this] { close(); })) {
        // This attempt ends here. The callback passed above calls close() again later, and that
        // pass goes through all the questions from the top.
        Event->ignore();
        return;
    }
    // An open rain data editor goes first: in take-over mode it hands its file to the project.
    if (TRRForm *rain = TRRForm::Instance(); !m_closed && rain && !rain->close()) {
        // Reached when the editor refused to close. The main window then stays open and the
        // project window is not asked.
        Event->ignore();
        return;
    }
    // Like every frame window, the main window asks its project window first: unsaved changes
    // are never thrown away unasked, and a cancelled question keeps the program running.
    if (!m_closed && m_editor && EditorHooks.CloseQuery && !EditorHooks.CloseQuery(m_editor)) {
        // Reached only when the hook returns false. Without a project window or without a
        // CloseQuery hook nothing is asked and the closing goes on.
        Event->ignore();
        return;
    }
    // The template designer asks for its changed template the same way.
    if (TFormEditFrm *designer = DruckformularDesigner(); !m_closed && designer && !designer->close()) {
        Event->ignore();
        return;
    }
    if (!m_closed) {
        // Set before the call, so a close event that arrives while FormClose is running cannot
        // start it a second time.
        m_closed = true;
        FormClose();
    }
    Event->accept();
}

// Saves first and takes down afterwards: the session state is stored while the window and its menu
// are still complete. The status lines in between go to the log, so it shows how far the closing
// came.
void THauptform::FormClose()
{
    IShellSettings *s = ShellSettings();
    LogStatus(QStringLiteral("Programmende, Einstellungen werden geprüft, bitte warten..."));
    QAction *assist = Action(QStringLiteral("Programmassistent1"));
    // The check mark of the menu entry is the state that gets saved. If the entry is not found,
    // the assistant counts as switched off.
    const bool helfer = assist && assist->isChecked();
    LogStatus(QStringLiteral("Programmende, Einstellungen werden gespeichert, bitte warten..."));
    s->SaveSessionState(true, helfer);
    LogStatus(QStringLiteral("Programmende, Einstellungen wurden gespeichert, bitte warten..."));
    // From here on focus changes no longer reach ControlChanged, and the program-control handlers
    // go as well, so neither acts on a window that is closing.
    disconnect(qApp, nullptr, this, nullptr);
    RemoveProgramControlHandlers();
    m_startMessages.Clear();
    LogStatus(QStringLiteral("Daten werden aufgeräumt, bitte warten..."));
    EventHandler()->DeleteOldLogFiles();
    LogStatus(QStringLiteral("Programm wird beendet, bitte warten..."));
    LogEvent(QStringLiteral("Ombrix"), QStringLiteral("Beendet"), 0);
    m_helpPages.clear();
    LogStatus(QStringLiteral("Programm wird beendet"));
    // Comes after SaveSessionState and the last log entries, as the final step of the closing. If
    // there is no such ini object, the step is left out.
    if (TApplicationIniFile *ini = ApplicationIniFile(QStringLiteral("Ombrix")))
        ini->UpdateFile();
}
