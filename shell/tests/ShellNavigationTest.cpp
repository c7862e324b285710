// The work-step panel, the project-kind menu entries, the quick-access list and the assistant
// pages of the main window, driven as a user would.
#include "ShellTestSupport.h"
#include "GX_Outlook.h"
#include "ShellModalAnswers.h"
#include "Udalmek.h"
#include "Udalmek_Flaechen.h"
#include "uAnlageBearRules.h"
#include "VtCapPnl.h"
#include "uHauptform.h"
#include "uMainRoutines.h"
#include "uControlTools.h"
#include "uMainRoutinesSettings.h"
#include "uOB5Cls.h"
#include "uOmbrixApp.h"
#include "uShellSettings.h"
#include "uSchaubild.h"
#include "uStdMeldungRecorder.h"
#include "TestPictures.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace {
int GroupWithTag(TVTGXOutlookBar *Bar, int Tag)
{
    for (int g = 0; g < Bar->GroupCount(); ++g)
        if (Bar->Group(g)->Tag == Tag)
            return g;
    return -1;
}

// Clicks the icon of the step with that Tag in the selected group.
bool ClickStep(TVTGXOutlookBar *Bar, int Tag)
{
    QCoreApplication::processEvents(); // the panel's layout
    TGXOutlookItems *g = Bar->Group(Bar->SelectedButton());
    for (int i = 0; g && i < g->Count(); ++i)
        if (g->Item(i)->Tag == Tag) {
            const QRect icon = Bar->CurrentLayout().IconRects.value(i);
            if (icon.isEmpty())
                return false;
            QTest::mouseClick(Bar, Qt::LeftButton, {}, icon.center());
            return true;
        }
    return false;
}

QString AssistantFile(const QString &Name)
{
    QString help = ProgramSettingHilfePfad();
    if (!help.endsWith(QLatin1Char('/')))
        help += QLatin1Char('/');
    return help + QStringLiteral("assistent/") + Name + QStringLiteral(".htm");
}

QByteArray Bytes(const QString &File)
{
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(ShellNavigation, StartLoadsTheBarTheKindMenusAndTheQuickAccessList)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->IsNavigationOn());
    TVTGXOutlookBar *bar = form->OutlookBar();
    ASSERT_GE(bar->GroupCount(), 5);
    EXPECT_EQ(bar->Group(0)->Tag, 1011);
    EXPECT_EQ(form->GetSelectedGroupTag(), 1011);
    // One entry per kind group in the project menu and in the drop-down of "Neu...".
    for (const char *menu : {"Projekt1", "PMNeuesProjekt"}) {
        QList<int> tags;
        for (QAction *a : form->findChild<QMenu *>(QString::fromLatin1(menu))->actions())
            if (THauptform::TagOf(a) > 1010)
                tags.append(THauptform::TagOf(a));
        EXPECT_EQ(tags, (QList<int>{1011, 1012, 1013, 1014, 1015})) << menu;
    }
    // Nothing open yet: the panel of work steps waits, the assistant says what to do.
    EXPECT_FALSE(form->WorkStepPanel()->isVisible());
    EXPECT_FALSE(form->AssistantCollapsed());
    EXPECT_TRUE(form->Action(QStringLiteral("Programmassistent1"))->isChecked());
    EXPECT_EQ(form->AssistantPage(), QStringLiteral("_hl_wastun"));
    EXPECT_TRUE(form->AssistantDisplay()->toPlainText().contains(QStringLiteral("Es ist noch kein Projekt geöffnet.")));
    // The quick-access list is sorted and points into the program's data folder.
    QListWidget *list = form->QuickAccessList();
    ASSERT_GE(list->count(), 3);
    for (int i = 1; i < list->count(); ++i)
        EXPECT_FALSE(list->item(i)->text() < list->item(i - 1)->text());
    const QString appData = ProgramControl()->RegistryInfo()->GetAppDataFolder();
    bool program = false;
    for (int i = 0; i < list->count(); ++i) {
        const QString target = list->item(i)->data(Qt::UserRole).toString();
        EXPECT_FALSE(target.contains(QStringLiteral("%program%"), Qt::CaseInsensitive));
        program = program || target.startsWith(appData);
    }
    EXPECT_TRUE(program);
    form->grab().save(TestPicturePath(QStringLiteral("ombrix_hauptform_assistent.png")));
}

TEST(ShellNavigation, WorkStepsSwitchTheKindAndTheEditorPage)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    ProgramControl()->RegistryInfo()->PrjTemplate.clear();
    TVTGXOutlookBar *bar = form->OutlookBar();

    // Without a project a group click only selects.
    const int pumpe = GroupWithTag(bar, 1013);
    ASSERT_GE(pumpe, 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->CurrentLayout().Buttons[pumpe].center());
    EXPECT_EQ(bar->SelectedButton(), pumpe);
    EXPECT_FALSE(form->CurrentEditor());

    // "Neu..." takes the kind of the selected group and the work steps appear.
    Select(form, 101);
    TAnlageBear *e = ProjectEditor(form);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ProjectMode(), 3);
    EXPECT_TRUE(form->WorkStepPanel()->isVisible());
    EXPECT_TRUE(form->WorkStepPanel()->isEnabled());
    EXPECT_TRUE(form->AssistantCollapsed());
    EXPECT_EQ(form->AssistantPage(), QStringLiteral("_hl_usenav"));

    // Another group switches the open project's kind.
    const int regen = GroupWithTag(bar, 1011);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->CurrentLayout().Buttons[regen].center());
    EXPECT_EQ(e->ProjectMode(), 1);

    // A step sends its script and shows its page; the page follows when it is there.
    ASSERT_TRUE(ClickStep(bar, 30));
    EXPECT_EQ(e->LastScriptCodes(), QList<int>{30});
    EXPECT_EQ(form->AssistantPage(), QStringLiteral("_ht_flaechen"));
    EXPECT_EQ(e->ActivePage(), e->IsPageShown(2) ? 2 : 0);
    form->grab().save(TestPicturePath(QStringLiteral("ombrix_hauptform_arbeitsschritte.png")));
    ASSERT_TRUE(ClickStep(bar, 10));
    EXPECT_EQ(e->LastScriptCodes(), QList<int>{10});
    EXPECT_EQ(e->ActivePage(), 0);
    EXPECT_EQ(form->AssistantPage(), QStringLiteral("_ht_projekt"));
    EXPECT_TRUE(form->AssistantDisplay()->toPlainText().contains(QStringLiteral("Aktenzeichen")));

    // The editor reports its kind after opening a project: the group follows, the kind stays.
    const int m153 = GroupWithTag(bar, 1014);
    form->SelectGroupByTag(1014);
    EXPECT_EQ(bar->SelectedButton(), m153);
    EXPECT_EQ(e->ProjectMode(), 1);

    // The menu entry of a kind group switches the open project too.
    QAction *pumpEntry = nullptr;
    for (QAction *a : form->findChild<QMenu *>(QStringLiteral("Projekt1"))->actions())
        if (THauptform::TagOf(a) == 1013)
            pumpEntry = a;
    ASSERT_TRUE(pumpEntry);
    pumpEntry->trigger();
    EXPECT_EQ(e->ProjectMode(), 3);
    EXPECT_EQ(bar->SelectedButton(), pumpe);
    EXPECT_EQ(form->EditorCount(), 1);

    // Closing the last project hides the work steps and brings the assistant back.
    e->SetModified(false); // the catchment page adds a first area by itself
    EXPECT_EQ(form->CloseEditor(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->WorkStepPanel()->isVisible());
    EXPECT_FALSE(form->AssistantCollapsed());
    EXPECT_EQ(form->AssistantPage(), QStringLiteral("_hl_wastun"));
}

// The group "Überflutung" with a shipped example open: the catchment page shows below its list
// the sum of the areas ticked there, and follows every tick the user sets or takes away.
TEST(ShellNavigation, FloodingGroupShowsTheSumOfTheTickedAreas)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    const QString file = InstallExample(QStringLiteral("Beispiel Einfamilienhaus.OB5"));
    bool seen = false;
    {
        TFileDialogAnswer answer(file, seen);
        Press(form, QKeySequence(Qt::CTRL | Qt::Key_O));
    }
    ASSERT_TRUE(seen);
    TAnlageBear *e = ProjectEditor(form);
    ASSERT_TRUE(e);
    TVTGXOutlookBar *bar = form->OutlookBar();
    const int flooding = GroupWithTag(bar, 1015);
    ASSERT_GE(flooding, 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->CurrentLayout().Buttons[flooding].center());
    EXPECT_EQ(e->ProjectMode(), 5);
    ASSERT_TRUE(ClickStep(bar, 30));
    ASSERT_EQ(e->ActivePage(), pgDacher);
    QCoreApplication::processEvents();

    // The example: the saddle roof of 150 m² is ticked, the terrace of 40 m² is not.
    TFlaechenPage *f = e->Flaechen;
    QTreeWidget *list = f->LVDacher;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Satteldach"));
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Terrasse"));
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(f->EDFlache->isVisible());
    EXPECT_EQ(f->EDFlache->text(), QStringLiteral("150 m²"));
    form->grab().save(TestPicturePath(QStringLiteral("ombrix_ueberflutung_flaechensumme.png")));

    // The user clicks a row and ticks or unticks it with the space bar.
    const struct
    {
        int Row;
        const char *Summe;
    } steps[] = {{1, "190 m²"}, {0, "40 m²"}, {1, "0 m²"}, {0, "150 m²"}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.Summe);
        QTreeWidgetItem *item = list->topLevelItem(s.Row);
        const QRect cell = list->visualRect(list->indexFromItem(item, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
        ASSERT_EQ(list->currentItem(), item);
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(f->EDFlache->text(), QString::fromUtf8(s.Summe));
    }
    EXPECT_EQ(recorder.Count(), 0);
}

TEST(ShellNavigation, WithoutNavigationFileNewMakesKindOneAndNoWorkSteps)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    ProgramControl()->RegistryInfo()->PrjTemplate.clear();
    form->OutlookBar()->SetSelectedButton(2);
    const QString file = GetSystemFilePath(QStringLiteral("navigation.dat"));
    ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".weg")));
    form->LoadNavigation();
    QFile::rename(file + QStringLiteral(".weg"), file); // the home serves the later tests too
    EXPECT_FALSE(form->IsNavigationOn());
    EXPECT_EQ(form->GetSelectedGroupTag(), -1);
    Select(form, 101);
    TAnlageBear *e = ProjectEditor(form);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ProjectMode(), 1);
    EXPECT_FALSE(form->WorkStepPanel()->isVisible());
}

TEST(ShellAssistant, MissingPageIsCopiedFromTheDefaultPageOnce)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    const QString page = AssistantFile(QStringLiteral("_ht_93"));
    const QString defaultPage = AssistantFile(QStringLiteral("_hl_default"));
    QFile::remove(page);
    const QByteArray original = Bytes(defaultPage);
    ASSERT_FALSE(original.isEmpty());
    // The home serves the later tests too: the default page comes back whatever happens.
    struct TRestore
    {
        QString File;
        QByteArray Bytes;
        ~TRestore()
        {
            QFile f(File);
            if (f.open(QIODevice::WriteOnly))
                f.write(Bytes);
        }
    } restore{defaultPage, original};

    form->ShowAssistantPage(QStringLiteral("_ht_93"));
    EXPECT_EQ(Bytes(page), original);
    EXPECT_EQ(form->AssistantPage(), QStringLiteral("_ht_93"));
    EXPECT_EQ(form->AssistantDisplay()->source(), QUrl::fromLocalFile(page));

    // Later edits of the default page do not reach the copy.
    {
        QFile f(defaultPage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body>neu</body></html>");
    }
    form->ShowAssistantPage(QStringLiteral("_ht_93"));
    EXPECT_EQ(Bytes(page), original);

    // A name that would leave the help folder is refused: nothing written, the page stays.
    const QString outside = QFileInfo(AssistantFile(QStringLiteral("x"))).absolutePath() +
                            QStringLiteral("/../../gestohlen.htm");
    form->ShowAssistantPage(QStringLiteral("../../gestohlen"));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_EQ(form->AssistantPage(), QStringLiteral("_ht_93"));

    // Without the default page a missing page is simply not shown.
    QFile::remove(defaultPage);
    form->ShowAssistantPage(QStringLiteral("_ht_94"));
    EXPECT_FALSE(QFileInfo::exists(AssistantFile(QStringLiteral("_ht_94"))));
    EXPECT_EQ(form->AssistantPage(), QStringLiteral("_ht_93"));
}

TEST(ShellAssistant, LinksRunCommandsAndStayInsideTheHelpFolder)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    recorder.Clear();
    QObject *sender = form->findChild<QObject *>(QStringLiteral("OB5ImageList"));
    ASSERT_TRUE(sender);

    // "#15#" without a project: the notice of the editor commands.
    form->DisplayBeforeNavigate2(QUrl(QStringLiteral("#15#")));
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Bitte öffnen Sie zunächst ein neues oder bestehendes Projekt."));
    EXPECT_EQ(THauptform::TagOf(sender), 0);
    // No second "#": command 0, the "no function" notice.
    form->DisplayBeforeNavigate2(QUrl(QStringLiteral("#15")));
    ASSERT_EQ(recorder.Count(), 2);
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Für diesen Menüpunkt ist keine Funktion verfügbar."));

    // A command with a page behind it: the command runs, then the page shows.
    form->ShowAssistantPage(QStringLiteral("_hl_default"));
    form->DisplayBeforeNavigate2(QUrl(QStringLiteral("#0#_hl_start.htm")));
    EXPECT_EQ(recorder.Count(), 3);
    EXPECT_EQ(form->AssistantDisplay()->source(), QUrl::fromLocalFile(AssistantFile(QStringLiteral("_hl_start"))));
    // A link out of the help folder is not followed.
    form->DisplayBeforeNavigate2(QUrl(QStringLiteral("../../System/de/navigation.dat")));
    EXPECT_EQ(form->AssistantDisplay()->source(), QUrl::fromLocalFile(AssistantFile(QStringLiteral("_hl_start"))));

    // A real click on a link of a page: "#102#" shows the dialog page and opens the file dialog.
    int dialogs = 0;
    form->ChooseProjectFile = [&dialogs](const QString &, int) { ++dialogs; return QString(); };
    QTextBrowser *display = form->AssistantDisplay();
    display->setHtml(QStringLiteral("<p><a href=\"#102#\">Projekt öffnen</a></p>"));
    QTextCursor cursor(display->document());
    cursor.setPosition(3);
    QTest::mouseClick(display->viewport(), Qt::LeftButton, {}, display->cursorRect(cursor).center());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(form->AssistantPage(), QStringLiteral("_hl_dialog"));
}

TEST(ShellAssistant, CollapseExpandAndTheMenuEntry)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    QWidget *panel = form->AssistantPanel();
    const int width = panel->width();
    ASSERT_GT(width, 26);
    form->DisplayHideClick();
    EXPECT_EQ(THauptform::TagOf(panel), width);
    EXPECT_EQ(panel->maximumWidth(), 26);
    EXPECT_FALSE(form->Action(QStringLiteral("Programmassistent1"))->isChecked());
    EXPECT_FALSE(form->AssistantSelect()->isVisible());
    form->grab().save(TestPicturePath(QStringLiteral("ombrix_hauptform_assistent_zu.png")));
    // Collapsing twice keeps the first width.
    form->DisplayHideClick();
    EXPECT_EQ(THauptform::TagOf(panel), width);
    form->PHelferleintitelClick();
    EXPECT_EQ(THauptform::TagOf(panel), 0);
    EXPECT_TRUE(form->Action(QStringLiteral("Programmassistent1"))->isChecked());
    EXPECT_TRUE(form->AssistantSelect()->isVisible());

    // The menu entry toggles; the choice box picks the pages.
    form->Action(QStringLiteral("Programmassistent1"))->trigger();
    EXPECT_TRUE(form->AssistantCollapsed());
    form->Action(QStringLiteral("Programmassistent1"))->trigger();
    EXPECT_FALSE(form->AssistantCollapsed());
    EXPECT_EQ(form->AssistantPage(), QStringLiteral("_hl_wastun"));
    const char *pages[] = {"_hl_default", "_hl_wastun", "_hl_start"};
    for (int i = 0; i < 3; ++i) {
        form->AssistantSelect()->setCurrentIndex(i);
        emit form->AssistantSelect()->activated(i);
        EXPECT_EQ(form->AssistantPage(), QString::fromLatin1(pages[i]));
    }
}

TEST(ShellAssistant, QuickAccessFailureNamesTheTarget)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    recorder.Clear();
    QStringList opened;
    form->OpenQuickAccessTarget = [&opened](const QString &Target) { opened.append(Target); return 2; };
    QListWidget *list = form->QuickAccessList();
    ASSERT_GT(list->count(), 0);
    QListWidgetItem *item = list->item(0);
    const QPoint p = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
    const QString target = item->data(Qt::UserRole).toString();
    ASSERT_EQ(opened, QStringList{target});
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Caption, QStringLiteral("Fehler"));
    EXPECT_EQ(recorder.Last().Meldung,
              QStringLiteral("\"") + target + QStringLiteral("\": Das System kann die angegebene Datei nicht finden."));
}

// Where no program of the system opens a quick-access target (as offscreen), the notice names the
// target and the true reason; a page of the help, such as "Schaubilder und Erläuterungen", shows in
// the program's own viewer as well.
TEST(ShellAssistant, QuickAccessWithoutAProgramSaysWhyAndShowsPagesInTheOwnViewer)
{
    // Targets open in the desktop's programs, as the interactive program wires it.
    InstallDesktopUrlOpener();
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    QListWidget *list = form->QuickAccessList();
    struct TFall
    {
        const char *Eintrag;
        const char *Seite; // the shipped page that the entry opens; none: a folder
        const char *Text;  // a text of that page
    };
    const TFall faelle[] = {
        {"Schaubilder und Erläuterungen", "Hilfe/schaubilder/allgemeines.htm",
         "Auf dieser Seite werden die Projektangaben"},
        {"Ereignisprotokolle", nullptr, nullptr},
    };
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Eintrag);
        const QList<QListWidgetItem *> items = list->findItems(QString::fromUtf8(f.Eintrag), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QListWidgetItem *item = items.first();
        const QString target = item->data(Qt::UserRole).toString();
        if (f.Seite)
            InstallAsFirstStart(QString::fromUtf8(f.Seite), target);
        else
            QDir().mkpath(target);
        ASSERT_TRUE(QFileInfo::exists(target));
        recorder.Clear();
        list->scrollToItem(item);
        const QPoint p = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
        ASSERT_EQ(recorder.Count(), 1);
        EXPECT_EQ(recorder.Last().Caption, QStringLiteral("Fehler"));
        EXPECT_EQ(recorder.Last().Meldung,
                  QStringLiteral("\"") + target +
                      QStringLiteral("\": Für diesen Vorgang ist dieser Datei keine Anwendung zugeordnet."));
        TSchaubildFrm *viewer = nullptr;
        for (TSchaubildFrm *v : form->findChildren<TSchaubildFrm *>())
            if (v->isVisible())
                viewer = v;
        if (!f.Seite) {
            EXPECT_FALSE(viewer);
            EXPECT_TRUE(recorder.Last().Auswirkung.isEmpty());
            continue;
        }
        EXPECT_EQ(recorder.Last().Auswirkung, QStringLiteral("Die Seite wird in der Schaubild-Anzeige von Ombrix gezeigt."));
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->windowTitle(), QString::fromUtf8(f.Eintrag));
        EXPECT_EQ(viewer->PTitel->text(), QString::fromUtf8(f.Eintrag));
        EXPECT_EQ(viewer->PageFile(), target);
        EXPECT_TRUE(viewer->Display->toPlainText().contains(QString::fromUtf8(f.Text)));
        viewer->grab().save(TestPicturePath(QStringLiteral("ombrix_schnellzugriff_schaubild.png")));
        viewer->close();
    }
    SetUrlOpener({});
}
