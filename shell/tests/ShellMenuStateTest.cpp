// Menu entries of the wired program that must be offered when they can work and only then:
// the template reset, "Auslegung im Internet", the event log's request, the environment dialog
// that goes with the main window and the reason its path menu gives when a folder does not open.
#include "ShellTestSupport.h"

#include "uAppTemplateEventLog.h"
#include "uControlTools.h"
#include "uOB5Cls.h"
#include "uStdMeldungRecorder.h"
#include "upparame.h"
#include "TestPictures.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QPointer>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace {
void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
} // namespace

TEST(ShellMenuState, TemplateResetIsOfferedWithAndWithoutAProject)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    ProgramControl()->RegistryInfo()->PrjTemplate.clear();
    QAction *reset = form->Action(QStringLiteral("Projektvorlagezurcksetzen1"));
    ASSERT_TRUE(reset);
    for (const bool project : {false, true}) {
        SCOPED_TRACE(project ? "mit Projekt" : "ohne Projekt");
        if (project)
            Select(form, 101);
        ASSERT_EQ(form->CurrentEditor() != nullptr, project);
        form->UpdateMenuItems();
        EXPECT_TRUE(reset->isEnabled());
        recorder.Clear();
        reset->trigger();
        ASSERT_EQ(recorder.Count(), 1);
        EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Es war keine Projektvorlage gesetzt, nichts zurückgesetzt."));
    }
}

TEST(ShellMenuState, WebDesignIsOfferedOnlyWithAnAddress)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    TOB5RegistryInfo *info = ProgramControl()->RegistryInfo();
    const QString before = info->URLASS;
    QAction *entry = form->Action(QStringLiteral("AuslegungimInternet1"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    const struct
    {
        const char *Adresse;
        bool Angeboten;
    } faelle[] = {{"", false}, {"   ", false}, {"https://auslegung.example.de/", true}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Adresse);
        info->URLASS = QString::fromLatin1(f.Adresse);
        for (const bool project : {false, true}) {
            if (project && !form->CurrentEditor())
                Select(form, 101);
            form->UpdateMenuItems();
            EXPECT_EQ(entry->isEnabled(), f.Angeboten);
            // Switched off, the entry tells where the address is set.
            EXPECT_EQ(entry->toolTip().contains(QStringLiteral("URLASS")), !f.Angeboten);
            EXPECT_EQ(entry->statusTip(), entry->toolTip());
        }
    }
    // Reached without the menu (the assistant's link) and without an address: the hint, not a
    // failure.
    info->URLASS.clear();
    recorder.Clear();
    QAction command;
    THauptform::SetTag(&command, 567);
    form->MenuSelection(&command);
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung, NoWebDesignAddressText());
    info->URLASS = before;
}

TEST(ShellMenuState, EventLogOffersToSendARequestWithTheLog)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    // The viewer is modal: looked at while it is open, then closed by its button.
    bool offered = false;
    QString text;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, form, [&] {
        auto *w = dynamic_cast<TEventLogFrm *>(QApplication::activeModalWidget());
        if (!w)
            return;
        poll.stop();
        offered = w->BtSenden && w->BtSenden->isVisible() && w->BtSenden->isEnabled();
        text = w->BtSenden ? w->BtSenden->text() : QString();
        w->grab().save(TestPicturePath(QStringLiteral("ombrix_ereignisprotokoll.png")));
        w->BtClose->click();
    });
    poll.start(5);
    form->Action(QStringLiteral("Ereignisprotokoll1"))->trigger();
    poll.stop();
    EXPECT_TRUE(offered);
    EXPECT_EQ(text, QStringLiteral("An&frage senden..."));
    EXPECT_EQ(EventLogMailSubject(QStringLiteral("Ombrix® 2009"), QStringLiteral("1.2.3.4")),
              QStringLiteral("Anfrage und Anwendungsprotokoll zu \"Ombrix® 2009 1.2.3.4\""));
    EXPECT_EQ(EventLogMailBody(),
              QStringLiteral("<Bitte fügen Sie hier Ihre Anfrage bzw. Nachricht ein. Please write your message here.>"));
}

// "Öffnen..." in the environment dialog's path menu, where no program of the system opens a
// folder (as offscreen): the notice gives the true reason, not an empty text.
TEST(ShellMenuState, OpeningAPathWithoutAProgramSaysWhy)
{
    // Folders open in the desktop's programs, as the interactive program wires it.
    InstallDesktopUrlOpener();
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    form->Action(QStringLiteral("Umgebung1"))->trigger();
    QPointer<TEnvParameForm> env = EnvParameFormInstance();
    ASSERT_TRUE(env);
    const QString folder = env->PfadValue(TEnvParameForm::prNiederschlag);
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    recorder.Clear();

    // A right click on the row, then "Öffnen..." in its menu.
    QTreeWidgetItem *row = env->Pfade->topLevelItem(TEnvParameForm::prNiederschlag);
    const QPoint at = env->Pfade->visualItemRect(row).center();
    QTest::mouseClick(env->Pfade->viewport(), Qt::LeftButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, env->Pfade->viewport()->mapToGlobal(at));
    QApplication::sendEvent(env->Pfade->viewport(), &menuEvent);
    ASSERT_TRUE(env->PMPfade->isVisible());
    ASSERT_TRUE(env->ffnen1->isEnabled());
    QTest::mouseClick(env->PMPfade, Qt::LeftButton, {}, env->PMPfade->actionGeometry(env->ffnen1).center());

    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Caption, QStringLiteral("Öffnen von [") + folder + QStringLiteral("]"));
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Für diesen Vorgang ist dieser Datei keine Anwendung zugeordnet."));
    SetUrlOpener({});
}

TEST(ShellMenuState, EnvironmentDialogGoesWithTheMainWindow)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    Select(form, 114);
    QPointer<TEnvParameForm> env = EnvParameFormInstance();
    ASSERT_TRUE(env);
    EXPECT_TRUE(env->isVisible());
    started.reset();
    Flush();
    EXPECT_TRUE(env.isNull());
    EXPECT_EQ(EnvParameFormInstance(), nullptr);
}
