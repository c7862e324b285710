// The work-step panel on the left of the main window, the project-kind menu entries made from
// navigation.dat, and the quick-access list of the assistant panel made from fastaccess.dat.
#include "uHauptform.h"

#include "GX_Outlook.h"
#include "VtCapPnl.h"

#include "uApplicationClasses.h"
#include "uControlTools.h"
#include "uEventClasses.h"
#include "uMainRoutines.h"
#include "uOB5Cls.h"
#include "uSchaubild.h"
#include "uShellSettings.h"
#include "uSysTools.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
void LogException(const std::exception *E, const QString &Text)
{
    EventHandler()->HandleException(E, nullptr, 3, Text);
}

// The whole text of a shipped file; nothing when it cannot be read.
std::optional<QString> ReadWholeFile(const QString &Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DecodeTextFileBytes(f.readAll());
}

QString ProgramDataFolder()
{
    const TOB5ProgramControl *control = ProgramControl();
    TOB5RegistryInfo *info = control ? control->RegistryInfo() : nullptr;
    return info ? info->GetAppDataFolder() : QString();
}
} // namespace

void THauptform::BuildWorkArea()
{
    auto *work = new QWidget(this);
    work->setObjectName(QStringLiteral("WorkArea"));
    auto *layout = new QHBoxLayout(work);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildWorkStepPanel());
    m_splitter2 = new QSplitter(Qt::Horizontal, work);
    m_splitter2->setObjectName(QStringLiteral("Splitter2"));
    m_splitter2->setChildrenCollapsible(false);
    m_splitter2->addWidget(m_mdiArea);
    m_splitter2->addWidget(BuildAssistantPanel());
    m_splitter2->setStretchFactor(0, 1);
    m_splitter2->setStretchFactor(1, 0);
    layout->addWidget(m_splitter2, 1);
    setCentralWidget(work);
    SetAssistantWidth(190);
}

QWidget *THauptform::BuildWorkStepPanel()
{
    m_workStepPanel = new TVTCaptionPanel(this);
    m_workStepPanel->setObjectName(QStringLiteral("VTCaptionPanel1"));
    m_workStepPanel->SetCaption(QStringLiteral("Arbeitsschritte"));
    m_workStepPanel->SetButtonVisible(false);
    m_workStepPanel->SetBevelOuter(bvNone);
    QFont bold = m_workStepPanel->font();
    bold.setBold(true);
    m_workStepPanel->setFont(bold);
    m_workStepPanel->Color = QColor(206, 217, 248);
    m_workStepPanel->Alignment = Qt::AlignLeft;
    m_workStepPanel->setFixedWidth(137);
    auto *layout = new QVBoxLayout(m_workStepPanel);
    layout->setContentsMargins(m_workStepPanel->contentsMargins());
    layout->setSpacing(0);

    m_outlookBar = new TVTGXOutlookBar(m_workStepPanel);
    m_outlookBar->setObjectName(QStringLiteral("VTGXOutlookBar1"));
    m_outlookBar->AllowEditing = false;
    m_outlookBar->ButtonColor = QColor(206, 217, 248);
    m_outlookBar->Color = QColor(109, 132, 219);
    m_outlookBar->FrameStyle = fsRaised;
    m_outlookBar->ItemHightlightColor = QColor(Qt::yellow);
    QFont normal = m_outlookBar->font();
    normal.setBold(false);
    m_outlookBar->setFont(normal);
    m_outlookBar->FontColor = Qt::white;
    QFont buttonFont = normal;
    buttonFont.setBold(true);
    m_outlookBar->ButtonFont = buttonFont;
    m_outlookBar->ButtonFontColor = QColor(0, 0, 128);
    m_outlookBar->SelectedFont = normal;
    m_outlookBar->SelectedFontColor = Qt::yellow;
    m_outlookBar->ItemHightlightFont = normal;
    // A yellow font on the yellow highlight would vanish; the highlighted item keeps navy.
    m_outlookBar->ItemHightlightFontColor = QColor(0, 0, 128);
    m_outlookBar->SetImages(m_toolbarImages, QSize(24, 24));
    m_outlookBar->ScrollBtnStyle = sbSlider;
    m_outlookBar->ScrollDelay = 0;
    m_outlookBar->SmoothScrolling = false;
    m_outlookBar->Spacing = 7;
    m_outlookBar->TopSpacing = 4;
    m_outlookBar->WordWrap = true;
    m_outlookBar->OnChange = [this] { VTGXOutlookBar1Change(); };
    m_outlookBar->OnItemClick = [this] { VTGXOutlookBar1ItemClick(); };
    layout->addWidget(m_outlookBar, 1);

    // The panel's own switch of the navigation, hidden as in the form.
    auto *leiste = new QToolButton(m_workStepPanel);
    leiste->setObjectName(QStringLiteral("BtOmbrixLeiste"));
    leiste->setVisible(false);
    connect(leiste, &QToolButton::clicked, this, [this] { OmbrixLeiste1Click(); });

    // The navigation's switch: hidden in the form, so it is in no menu (a hidden entry would
    // also count as disabled, and its state says whether the navigation is on).
    auto *entry = new QAction(QStringLiteral("Ombrix-Leiste"), this);
    entry->setObjectName(QStringLiteral("OmbrixLeiste1"));
    entry->setCheckable(true);
    entry->setEnabled(false);
    connect(entry, &QAction::triggered, this, [this] { OmbrixLeiste1Click(); });
    // The drop-down menu of the tool button "Neu...": one entry per project-kind group.
    m_pmNeuesProjekt = new QMenu(this);
    m_pmNeuesProjekt->setObjectName(QStringLiteral("PMNeuesProjekt"));
    if (QAction *neu = Action(QStringLiteral("ToolButton1")); neu && m_symbPanel)
        if (auto *button = qobject_cast<QToolButton *>(m_symbPanel->widgetForAction(neu))) {
            button->setMenu(m_pmNeuesProjekt);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    m_workStepPanel->setVisible(false);
    return m_workStepPanel;
}

void THauptform::LoadFastAccess()
{
    std::optional<QString> path = TryGetSystemFilePath(QStringLiteral("fastaccess.dat"));
    if (!path || !QFileInfo::exists(*path)) {
        EventHandler()->AddEvent(QStringLiteral("Schnellzugriffsleiste einrichten"),
                                 QStringLiteral("Datei ") + path.value_or(QStringLiteral("fastaccess.dat")) +
                                     QStringLiteral(" nicht gefunden."),
                                 4);
        return;
    }
    try {
        LogStatus(QStringLiteral("Schnellzugriffsleiste wird geladen, bitte warten..."));
        SetListViewSystemImages(m_lvAssistent, false);
        m_lvAssistent->clear();
        const std::optional<QString> text = ReadWholeFile(*path);
        if (!text)
            throw std::runtime_error(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(*path).toStdString());
        for (const TFastAccessEntry &e : ParseFastAccess(*text, ProgramDataFolder())) {
            auto *item = new QListWidgetItem(GetShellIcon(e.Target, false, false), e.Caption);
            item->setData(Qt::UserRole, e.Target);
            item->setToolTip(e.Target);
            m_lvAssistent->addItem(item);
        }
        m_lvAssistent->sortItems();
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("Schnellzugriffsleiste einrichten"));
    }
}

bool THauptform::LoadNavigationFile()
{
    std::optional<QString> path = TryGetSystemFilePath(QStringLiteral("navigation.dat"));
    if (!path || !QFileInfo::exists(*path)) {
        EventHandler()->AddEvent(QStringLiteral("Navigationsleiste einrichten"),
                                 QStringLiteral("Datei ") + path.value_or(QStringLiteral("navigation.dat")) +
                                     QStringLiteral(" nicht gefunden."),
                                 4);
        return false;
    }
    try {
        LogStatus(QStringLiteral("Navigationsmenü wird geladen, bitte warten..."));
        m_outlookBar->ClearGroups();
        const std::optional<QString> text = ReadWholeFile(*path);
        if (!text)
            throw std::runtime_error(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(*path).toStdString());
        const TNavigationData data = ParseNavigation(*text);
        for (const TNavigationGroup &g : data.Groups) {
            TGXOutlookItems *group = m_outlookBar->AddGroup();
            group->SetCaption(g.Caption);
            group->Tag = g.Tag;
            if (g.Tag == 0)
                continue;
            // Project-kind groups also create a project of their kind from the menus.
            QString caption = g.Caption;
            caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
            for (QMenu *menu : {m_projekt1, m_pmNeuesProjekt}) {
                if (!menu)
                    continue;
                QAction *entry = menu->addAction(caption);
                entry->setObjectName(QStringLiteral("Navigation%1").arg(g.Tag));
                SetTag(entry, g.Tag);
                connect(entry, &QAction::triggered, this, [this, entry] { NavigationMenuClick(entry); });
            }
        }
        for (const TNavigationItem &i : data.Items) {
            TGXOutlookItem *item = m_outlookBar->Group(i.Group)->Add();
            item->SetCaption(i.Caption);
            item->SetImageIndex(i.ImageIndex);
            item->Tag = i.Tag;
        }
        m_helpPages = data.HelpPages;
        return true;
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("Navigationsleiste einrichten"));
        return false;
    }
}

void THauptform::LoadNavigation()
{
    LoadFastAccess();
    const bool loaded = LoadNavigationFile();
    LogStatus(QStringLiteral("Navigationsleiste wird geöffnet, bitte warten..."));
    if (QAction *leiste = Action(QStringLiteral("OmbrixLeiste1"))) {
        leiste->setChecked(loaded);
        leiste->setEnabled(loaded);
    }
    LogStatus(QStringLiteral("Programmassistent wird geöffnet, bitte warten..."));
    if (QAction *assist = Action(QStringLiteral("Programmassistent1")))
        assist->setChecked(true);
    UpdateAssistant();
}

bool THauptform::IsNavigationOn() const
{
    const QAction *leiste = Action(QStringLiteral("OmbrixLeiste1"));
    return leiste && leiste->isChecked() && leiste->isEnabled();
}

int THauptform::GetSelectedGroupTag()
{
    if (!IsNavigationOn())
        return -1;
    try {
        TGXOutlookItems *g = m_outlookBar->Group(m_outlookBar->SelectedButton());
        return g ? g->Tag : -1;
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("OpenLeiste"));
        return -1;
    }
}

bool THauptform::SelectGroupByTag(int Tag)
{
    const bool on = IsNavigationOn();
    // The bar's change handler leaves the editor alone while the program selects.
    const bool previous = m_selectingGroup;
    m_selectingGroup = true;
    try {
        for (int i = 0; i < m_outlookBar->GroupCount(); ++i)
            if (m_outlookBar->Group(i)->Tag == Tag) {
                m_outlookBar->SetSelectedButton(i);
                break;
            }
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("OpenLeiste"));
    }
    m_selectingGroup = previous;
    return on;
}

void THauptform::ShowWorkSteps(bool Show)
{
    m_workStepPanel->setVisible(Show);
    if (Show) {
        ShowAssistantPage(QStringLiteral("_hl_usenav"));
        DisplayHideClick();
    } else {
        DisplayShowClick();
        ShowAssistantPage(m_editorCount == 0 ? QStringLiteral("_hl_wastun") : QStringLiteral("_hl_default"));
    }
}

void THauptform::UpdateWorkStepPanel()
{
    if (!m_workStepPanel || !m_workStepPanel->isVisibleTo(this))
        return;
    QWidget *active = QApplication::activeWindow();
    QMdiSubWindow *sub = m_mdiArea->activeSubWindow();
    const bool editorActive = !sub || !m_editor || sub->widget() == m_editor.data();
    Q_UNUSED(active);
    m_workStepPanel->setEnabled(m_editor && m_editorCount >= 1 && editorActive);
}

void THauptform::VTGXOutlookBar1Change()
{
    if (m_selectingGroup || !m_editor)
        return;
    TGXOutlookItems *g = m_outlookBar->Group(m_outlookBar->SelectedButton());
    // Only project-kind groups switch the editor; other tags would make no kind.
    if (g && g->Tag > 1010 && EditorHooks.SetProjectMode)
        EditorHooks.SetProjectMode(m_editor, g->Tag - 1010);
}

void THauptform::VTGXOutlookBar1ItemClick()
{
    if (!m_editor)
        return;
    try {
        TGXOutlookItems *g = m_outlookBar->Group(m_outlookBar->SelectedButton());
        TGXOutlookItem *item = g ? g->Item(m_outlookBar->SelectedItem()) : nullptr;
        if (!item)
            return;
        ShowAssistantPage(WorkStepHelpPage(m_helpPages, item->Tag));
        SendEditorCommands(m_editor, WorkStepScript(item->Tag));
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("VTGXOutlookBar1ItemClick"));
    }
}

void THauptform::NavigationMenuClick(QObject *Sender)
{
    auto *entry = qobject_cast<QAction *>(Sender);
    if (!IsNavigationOn() || !entry)
        return;
    try {
        const int tag = TagOf(entry);
        m_outlookBar->SetSelectedButton(tag - 1011);
        if (m_editor) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(m_editor->parentWidget()))
                m_mdiArea->setActiveSubWindow(sub);
            if (tag >= 1011 && tag <= 1015 && EditorHooks.SetProjectMode)
                EditorHooks.SetProjectMode(m_editor, tag - 1010);
        } else {
            MenuSelection(entry);
        }
    } catch (const std::exception &e) {
        LogException(&e, QStringLiteral("OnOpenSpecProject"));
    }
}

void THauptform::OmbrixLeiste1Click()
{
    if (QAction *leiste = Action(QStringLiteral("OmbrixLeiste1")))
        leiste->setChecked(true);
    m_workStepPanel->setVisible(m_editor != nullptr);
    SelectDefaultAssistantPage();
}

void THauptform::LVAssistentDblClick()
{
    QListWidgetItem *item = m_lvAssistent->currentItem();
    if (!item)
        return;
    const QString target = item->data(Qt::UserRole).toString();
    const int code = OpenQuickAccessTarget
                         ? OpenQuickAccessTarget(target)
                         : TTools::RunShellExecute(this, QStringLiteral("open"), target, QString(), QString());
    if (code <= 32) {
        // A page that is there but that no program of the system opens: the program shows it.
        const bool page = IsExistingHtmlPage(target);
        StdMeldung()->ShowHinweis(QStringLiteral("Fehler"),
                                  QStringLiteral("\"") + target + QStringLiteral("\": ") + FormatShellMessage(code),
                                  page ? OwnViewerEffectText() : QString(), page ? OwnViewerHelpText() : QString(),
                                  smfOk);
        if (page)
            ShowPageInOwnViewer(this, target, item->text());
    }
}
