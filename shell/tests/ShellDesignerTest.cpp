// The print template designer reached from the main window: command 135 opens it as a child
// window (once), its panels appear on the main window, the designer buttons and the clipboard
// commands go to it, and closing it takes the panels away.
#include "ShellTestSupport.h"
#include "uFormEditFrm.h"
#include "uHauptform.h"
#include "uOB5Cls.h"
#include "uOmbrixApp.h"
#include "uShellSettings.h"
#include "uStdMeldungRecorder.h"
#include "uVTRManager.h"
#include "uVTWinDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace {
void Select(THauptform *Form, QObject *Sender)
{
    Form->MenuSelection(Sender);
}

void Settle()
{
    for (int I = 0; I < 3; ++I) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

int DesignerWindows(THauptform *Form)
{
    int N = 0;
    for (QMdiSubWindow *Sub : Form->MdiArea()->subWindowList())
        N += dynamic_cast<TFormEditFrm *>(Sub->widget()) != nullptr;
    return N;
}
} // namespace

TEST(ShellDesigner, CommandOneThirtyFiveOpensTheDesignerWithItsPanels)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    QTemporaryDir dir;
    ProgramControl()->RegistryInfo()->DruckPfad = dir.path() + QLatin1Char('/');
    // A template with a title band.
    {
        THiddenform f;
        auto r = std::make_unique<TVTRRep>(&f);
        r->SetComponentName(QStringLiteral("VTRRep1"));
        TVTRRep *rep = f.AddReport(std::move(r));
        rep->CreateBand(rbTitle)->SetComponentName(QStringLiteral("TitleBand1"));
        ASSERT_TRUE(VTRWriteTemplate(dir.filePath(QStringLiteral("VORLAGE.OBV")), f));
    }
    QToolBar *bar = form->findChild<QToolBar *>(QStringLiteral("VTDToolBar"));
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isVisibleTo(form));

    Select(form, 135);
    TFormEditFrm *designer = DruckformularDesigner();
    ASSERT_TRUE(designer);
    EXPECT_EQ(DesignerWindows(form), 1);
    EXPECT_TRUE(bar->isVisibleTo(form));
    for (const TStdMeldungRecord &r : recorder.Records)
        EXPECT_FALSE(r.Meldung.contains(QStringLiteral("verfügbar")) || r.Caption.contains(QStringLiteral("Formulardesigner")))
            << "no stand-in notice: " << r.Meldung.toStdString();
    Select(form, 135);
    EXPECT_EQ(DruckformularDesigner(), designer);
    EXPECT_EQ(DesignerWindows(form), 1);

    // New through the main window's command: the default template of the template folder.
    Select(form, 101);
    ASSERT_TRUE(designer->DruckVlgEdit->Report());
    EXPECT_TRUE(designer->TemplateOpen());
    QWidget *reportPanel = form->findChild<QWidget *>(QStringLiteral("ReportPropsLabel"));
    ASSERT_TRUE(reportPanel);
    EXPECT_TRUE(reportPanel->isEnabled());
    // A designer button: "100 %" sets the zoom and its own button down.
    auto *full = form->findChild<QToolButton *>(QStringLiteral("BtFullSize"));
    auto *width = form->findChild<QToolButton *>(QStringLiteral("BtFitInWidth"));
    ASSERT_TRUE(full && width);
    Select(form, full);
    EXPECT_EQ(designer->DruckVlgEdit->Report()->Zoom, 100);
    EXPECT_TRUE(full->isChecked());
    EXPECT_FALSE(width->isChecked());

    // Paste with a band selected waits for a band click, copy does nothing.
    TVTRCustomBand *title = designer->DruckVlgEdit->Report()->Bands.GetBand(TVTRRepBands::bTitle);
    ASSERT_TRUE(title);
    designer->DruckVlgEdit->Designer()->SelectControl(title);
    Select(form, 122);
    EXPECT_TRUE(designer->DruckVlgEdit->Designer()->PasteMode());

    designer->close();
    Settle();
    EXPECT_EQ(DruckformularDesigner(), nullptr);
    EXPECT_EQ(DesignerWindows(form), 0);
    EXPECT_FALSE(bar->isVisibleTo(form));
}

TEST(ShellDesigner, ClosingTheMainWindowAsksForTheChangedTemplate)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    Select(form, 135);
    TFormEditFrm *designer = DruckformularDesigner();
    ASSERT_TRUE(designer);
    designer->SetModified(true);
    // Abbrechen keeps both windows.
    recorder.Clear();
    recorder.Answers.clear();
    recorder.PushAnswer(2);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(DruckformularDesigner(), designer);
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().Meldung, QStringLiteral("Veränderte Daten speichern?"));
    // Nein lets the program end.
    recorder.PushAnswer(7);
    EXPECT_TRUE(form->close());
    Settle();
    EXPECT_EQ(DruckformularDesigner(), nullptr);
}
