// The system editor reached from the main window: new project, general page, save, close,
// open again.
#include "ShellModalAnswers.h"
#include "ShellTestSupport.h"
#include "Udalmek.h"
#include "Uparame.h"
#include "uHauptform.h"
#include "uOB5Cls.h"
#include "uOmbrixApp.h"
#include "uRWFormControl.h"
#include "uShellSettings.h"
#include "uStdMeldungRecorder.h"
#include "uVTWinDialogs.h"
#include "TestPictures.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace ShellTest;

TEST(ShellEditor, NewProjectTypedSavedClosedAndReopenedKeepsItsValues)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    TAnlageBear *e = OpenNewProject(form);
    ASSERT_TRUE(e);
    ASSERT_EQ(form->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("[neu] "));
    QTest::keyClicks(e->eAZ, QStringLiteral("AZ 17"));
    QTest::keyClicks(e->eBauherr, QStringLiteral("Familie Muster"));
    QTest::keyClicks(e->eStandort, QStringLiteral("Gartenweg 3"));
    // The editor's modified state reaches the main window's save command.
    EXPECT_TRUE(form->Action(QStringLiteral("Projektspeichern1"))->isEnabled());
    e->grab().save(TestPicturePath(QStringLiteral("ombrix_hauptform_editor.png")));

    const QString file = ShellSettings()->ProjektPfad() + QStringLiteral("Muster.OB5");
    QFile::remove(file);
    TFileDialogPresets::Push(file);
    Select(form, 103);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(e->Modified());

    // Closing a saved project asks nothing.
    recorder.Clear();
    form->CloseEditor();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.Count(), 0);
    EXPECT_FALSE(form->CurrentEditor());
    EXPECT_TRUE(form->MdiArea()->subWindowList().isEmpty());

    form->ChooseProjectFile = [file](const QString &, int) { return file; };
    Select(form, 102);
    e = ProjectEditor(form);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->eAZ->text(), QStringLiteral("AZ 17"));
    EXPECT_EQ(e->eBauherr->toPlainText(), QStringLiteral("Familie Muster"));
    EXPECT_EQ(e->eStandort->toPlainText(), QStringLiteral("Gartenweg 3"));
    EXPECT_EQ(e->windowTitle(), QStringLiteral("[Muster.OB5] AZ 17 / Familie Muster"));
    TFileDialogPresets::Clear();
}

TEST(ShellEditor, ClosingAModifiedProjectCancelledKeepsTheWindow)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    Select(form, 101);
    TAnlageBear *e = ProjectEditor(form);
    ASSERT_TRUE(e);
    QTest::keyClicks(e->eBauherr, QStringLiteral("Muster"));
    recorder.PushAnswer(mrCancel);
    EXPECT_EQ(form->CloseEditor(), 0);
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Veränderte Daten speichern?"));
    EXPECT_EQ(form->CurrentEditor(), e);
    // The window's own close button asks the same question.
    recorder.PushAnswer(mrCancel);
    EXPECT_FALSE(e->close());
    // Closing the program asks too; Abbrechen keeps the program and the project.
    recorder.PushAnswer(mrCancel);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(form->CurrentEditor(), e);
    recorder.PushAnswer(mrNo);
    EXPECT_EQ(form->CloseEditor(), 1);
}

TEST(ShellEditor, ParameterCommandOpensTheCalculationParameterDialog)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    Select(form, 113);
    TProgParameter *d = ProgParameterInstance();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    // The menu reuses the open dialog.
    Select(form, 113);
    EXPECT_EQ(ProgParameterInstance(), d);
    delete d;
}

// A project opened while another is open: the main window keeps the new editor once the old
// one is gone, whether it came through "Öffnen" or through a recent file.
TEST(ShellEditor, OpeningASecondProjectKeepsTrackOfTheNewEditor)
{
    for (const bool recent : {false, true}) {
        SCOPED_TRACE(recent ? "zuletzt geöffnete Datei" : "Öffnen");
        TStdMeldungRecorder recorder;
        auto started = StartMain();
        THauptform *form = started->Result.Hauptform;
        ASSERT_TRUE(form);
        ProgramControl()->RegistryInfo()->PrjTemplate.clear();

        // Two saved projects, the second one left open.
        QStringList files;
        for (const QString &name : {QStringLiteral("Erstes"), QStringLiteral("Zweites")}) {
            if (form->CurrentEditor()) {
                ASSERT_EQ(form->CloseEditor(), 1);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QCoreApplication::processEvents();
            }
            Select(form, 101);
            TAnlageBear *e = ProjectEditor(form);
            ASSERT_TRUE(e);
            QTest::keyClicks(e->eBauherr, name);
            const QString file = ShellSettings()->ProjektPfad() + name + QStringLiteral(".OB5");
            QFile::remove(file);
            TFileDialogPresets::Push(file);
            Select(form, 103);
            ASSERT_TRUE(QFileInfo::exists(file));
            files << file;
        }
        QPointer<TAnlageBear> old = ProjectEditor(form);
        ASSERT_TRUE(old);

        if (recent) {
            // The entry of the first project, as the menu lists it after the close.
            form->BuildRecentFileMenu();
            QAction *entry = nullptr;
            for (QAction *a : form->findChildren<QAction *>())
                if (a->text().contains(QStringLiteral("Erstes.OB5")))
                    entry = a;
            ASSERT_TRUE(entry);
            entry->trigger();
        } else {
            const QString first = files.first();
            form->ChooseProjectFile = [first](const QString &, int) { return first; };
            Select(form, 102);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_TRUE(old.isNull());
        TAnlageBear *e = ProjectEditor(form);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->eBauherr->toPlainText(), QStringLiteral("Erstes"));
        ASSERT_EQ(form->MdiArea()->subWindowList().size(), 1);

        // "Neu" finds the open project instead of opening a second editor.
        Select(form, 101);
        EXPECT_EQ(ProjectEditor(form), e);
        EXPECT_EQ(form->MdiArea()->subWindowList().size(), 1);
        // Editor commands reach it: 30 shows the catchment page.
        Select(form, 30);
        EXPECT_EQ(e->ActivePage(), pgDacher);
        // Closing the program asks about the unsaved change.
        QTest::keyClicks(e->eBauherr, QStringLiteral(" neu"));
        recorder.Clear();
        recorder.PushAnswer(mrCancel);
        EXPECT_FALSE(form->close());
        ASSERT_GE(recorder.Count(), 1);
        EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Veränderte Daten speichern?"));
        e->SetModified(false);
        TFileDialogPresets::Clear();
    }
}

// "Projekt als Vorlage setzen" saves the project and marks the saved file as the template of new
// projects. "Abbrechen" in its save dialog marks nothing and says nothing; a file that cannot be
// written is not marked either, and the old template stays.
TEST(ShellEditor, ProjectAsTemplateMarksOnlyAProjectThatWasSaved)
{
    struct TFall
    {
        const char *Name;
        bool Beispiel;       // the shipped example (saved under a new name) instead of a new project
        const char *Datei;   // typed into the save dialog, in the projects folder; empty: "Abbrechen"
        const char *Meldung; // the last notice; empty: none at all
    };
    const TFall faelle[] = {
        {"neues Projekt, Abbrechen", false, "", ""},
        {"Beispielprojekt, Abbrechen", true, "", ""},
        {"neues Projekt, gespeichert", false, "Vorlage.OB5", "Projektdatei %1 wurde als Vorlage vermerkt."},
        {"Beispielprojekt, Ordner fehlt", true, "fehlt/Vorlage.OB5",
         "Projektdatei konnte nicht als Vorlage vermerkt werden."},
    };
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Name);
        TStdMeldungRecorder recorder;
        auto started = StartMain();
        THauptform *form = started->Result.Hauptform;
        ASSERT_TRUE(form);
        const QString alteVorlage = ShellSettings()->ProjektPfad() + QStringLiteral("Alt.OB5");
        TAnlageBear *e = nullptr;
        if (f.Beispiel) {
            const QString beispiel = InstallExample(QStringLiteral("Beispiel Einfamilienhaus.OB5"));
            bool gesehen = false;
            {
                TFileDialogAnswer oeffnen(beispiel, gesehen);
                form->Action(QStringLiteral("Projektffnen1"))->trigger();
            }
            e = ProjectEditor(form);
        } else {
            e = OpenNewProject(form);
        }
        ASSERT_TRUE(e);
        ProgramControl()->RegistryInfo()->PrjTemplate = alteVorlage;
        QTest::keyClicks(e->eBauherr, QStringLiteral(" Muster"));
        const QString datei =
            *f.Datei ? ShellSettings()->ProjektPfad() + QString::fromUtf8(f.Datei) : QString();
        if (!datei.isEmpty())
            QFile::remove(datei);
        recorder.Clear();

        bool gesehen = false;
        {
            TFileDialogAnswer speichern(datei, gesehen);
            form->Action(QStringLiteral("ProjektalsVorlagesetzen1"))->trigger();
        }
        EXPECT_TRUE(gesehen);
        const QString meldung = QString::fromUtf8(f.Meldung);
        const QString vorlage = ProgramControl()->RegistryInfo()->PrjTemplate;
        if (meldung.isEmpty()) {
            EXPECT_EQ(recorder.Count(), 0) << recorder.Last().Meldung.toStdString();
            EXPECT_EQ(vorlage, alteVorlage);
        } else if (meldung.contains(QStringLiteral("%1"))) {
            EXPECT_EQ(vorlage, datei);
            EXPECT_TRUE(QFileInfo::exists(datei));
            ASSERT_GE(recorder.Count(), 1);
            EXPECT_EQ(recorder.Last().Meldung, meldung.arg(datei));
            EXPECT_EQ(recorder.Last().Hilfe,
                      QStringLiteral("Dieses Projekt wird beim Erstellen neuer Projekte als Vorlage verwendet."));
        } else {
            EXPECT_EQ(vorlage, alteVorlage);
            ASSERT_GE(recorder.Count(), 1);
            EXPECT_EQ(recorder.Last().Meldung, meldung);
        }
        // The project stays open with its change.
        EXPECT_EQ(ProjectEditor(form), e);
        if (meldung.contains(QStringLiteral("%1"))) {
            EXPECT_FALSE(e->Modified());
        } else {
            EXPECT_TRUE(e->Modified());
        }
        ProgramControl()->RegistryInfo()->PrjTemplate.clear();
    }
}
