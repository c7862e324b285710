// The program as main.cpp wires it: every window that a menu entry or a command of the main
// window names opens, through the menus and commands the user has.
#include "ShellTestSupport.h"

#include "Udalmek.h"
#include "Utanlage.h"
#include "uDach.h"
#include "uFlachenV.h"
#include "Udalmek_Flaechen.h"
#include "Udalmek_Bedarf.h"
#include "Uinfowin.h"
#include "Uparame.h"
#include "uAnteileform.h"
#include "uDalmekResults.h"
#include "uFormEditFrm.h"
#include "uFrmNRTab.h"
#include "uFrmSpV.h"
#include "uKOSTRAForm.h"
#include "uOB5Cls.h"
#include "uRRForm.h"
#include "uRainTabControl.h"
#include "uStdMeldungRecorder.h"
#include "uVGraphForm.h"
#include "uVTWinDialogs.h"
#include "uVerlaufform.h"
#include "uVerlaufformLink.h"
#include "uVersickerungItem.h"
#include "upparame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace ShellTest;

namespace {

void Flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The one visible window of that class, wherever it hangs.
template <class T>
T *Shown()
{
    T *found = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = dynamic_cast<T *>(w); t && t->isVisible())
            found = t;
    return found;
}

template <class T>
void CloseAll()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = dynamic_cast<T *>(w))
            t->deleteLater();
    Flush();
}

QStringList Messages(const TStdMeldungRecorder &Recorder)
{
    QStringList all;
    for (const TStdMeldungRecord &r : Recorder.Records) {
        all << r.Meldung;
        for (const TFehlerEntry &e : r.Liste.Entries())
            all << e.Meldung;
    }
    return all;
}

} // namespace

// The windows of the main window's own menus, each opened through its entry.
TEST(ProgramWindows, EveryDialogOfTheMenusOpens)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);

    struct TFall
    {
        const char *Eintrag;                 // menu entry (object name) ...
        int Tag;                              // ... or command number
        std::function<QWidget *()> Fenster;   // the window it opens
        std::function<void()> Schliessen;
    };
    const TFall faelle[] = {
        {"Berechnung1", 0, [] { return ProgParameterInstance(); }, [] { delete ProgParameterInstance(); }},
        {"Umgebung1", 0, [] { return EnvParameFormInstance(); }, [] { delete EnvParameFormInstance(); }},
        {"Formulardesigner1", 0, [] { return DruckformularDesigner(); },
         [] {
             DruckformularDesigner()->SetModified(false);
             delete DruckformularDesigner();
         }},
        {"Info1", 0, [] { return Shown<TInfoform>(); }, [] { CloseAll<TInfoform>(); }},
        {"NDAnlegen1", 0, [] { return TRRForm::Instance(); },
         [] {
             TRRForm::Instance()->SetModified(false);
             delete TRRForm::Instance();
         }},
        {"Starkniederschlagstabelle1", 0, [] { return TRRForm::Instance(); },
         [] {
             TRRForm::Instance()->SetModified(false);
             delete TRRForm::Instance();
         }},
        // The KOSTRA wizard without a project.
        {nullptr, 12, [] { return Shown<TKOSTRAForm>(); }, [] { CloseAll<TKOSTRAForm>(); }},
    };
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Eintrag ? f.Eintrag : "12");
        recorder.Clear();
        // A file dialog asked on the way is cancelled.
        TFileDialogPresets::PushCancel();
        if (f.Eintrag) {
            QAction *a = form->Action(QString::fromLatin1(f.Eintrag));
            ASSERT_TRUE(a);
            ASSERT_TRUE(a->isEnabled());
            a->trigger();
        } else {
            Select(form, f.Tag);
        }
        QWidget *w = f.Fenster();
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(recorder.Count(), 0) << Messages(recorder).join(QLatin1Char('\n')).toStdString();
        f.Schliessen();
        Flush();
        TFileDialogPresets::Clear();
    }
}

// The rain data editor's course chart lives in the system editor's library and is reached
// through the link that only the program's wiring connects: rain data opened through the menu,
// the chart through the editor's command 109, closing the editor closes the chart.
TEST(ProgramWindows, RainDataEditorOpensItsCourseChart)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    // Three years of daily rain: 10 mm every seventh day, 1 mm on the others.
    const QString file = TRainTabControl::Folders().RegenspendenEigene + QStringLiteral("Tage.rns");
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(QStringLiteral(OB_TEST_DATA "/Tage.rns"), file));
    TFileDialogPresets::Push(file);
    form->Action(QStringLiteral("NDOeffnen1"))->trigger();
    QPointer<TRRForm> f = TRRForm::Instance();
    ASSERT_TRUE(f);
    recorder.Clear();
    f->RControl->ExecuteCommand(nullptr, 109);
    QPointer<TVerlaufform> chart = Shown<TVerlaufform>();
    ASSERT_TRUE(chart) << Messages(recorder).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Niederschlagsverhalten"));
    EXPECT_EQ(chart->Jahr(), 2000);
    EXPECT_EQ(recorder.Count(), 0);
    f->SetModified(false);
    delete f.data();
    Flush();
    EXPECT_TRUE(chart.isNull());
    TFileDialogPresets::Clear();
}

// The infiltration design of a new project: its results window after F5 and its system graph.
TEST(ProgramWindows, ResultsWindowAndSystemGraphOfAnInfiltrationDesign)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain(true);
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    ProgramControl()->RegistryInfo()->PrjTemplate.clear();
    const bool ownWindow = ProgramControl()->RegistryInfo()->OwnResultWindow;
    ProgramControl()->RegistryInfo()->OwnResultWindow = true;

    Select(form, 1012);
    auto *e = dynamic_cast<TAnlageBear *>(form->CurrentEditor());
    ASSERT_TRUE(e);
    // A surface infiltration on Reinhold data: r15(1) = 120 l/(s*ha), n = 0,2, D = 15 min,
    // kf = 5E-4 m/s, the roof of 400 m² draining fully into it.
    TVersickerungItem *v = e->Projekt()->AktiveVariante();
    ASSERT_TRUE(v);
    for (TCustomVersickerung *s : v->Systeme())
        s->SetRDatenTyp(vrdt_Reinhold);
    v->SetSharedParam(1, 5e-4);
    v->SetSharedParam(2, 120);
    v->SetSharedParam(3, 0.2);
    v->SetZuschlagsfaktor(1.15);
    v->VIndex = viFV;
    v->System(viFV)->t = 15;
    TDach *d = e->Projekt()->AddDach();
    d->Bezeichner = QStringLiteral("Dach");
    d->Flache = 400;
    d->Beiwert = 100;
    v->LinkDach(d);
    e->LoadAllPages();
    Select(form, 60);
    ASSERT_EQ(e->ActivePage(), int(pgVersickerung));

    // F5: the results window, modal, closed by its button.
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, form, [&] {
        auto *w = dynamic_cast<TDalmekResultsFrm *>(QApplication::activeModalWidget());
        if (!w)
            return;
        poll.stop();
        shown = w->windowTitle();
        w->BtClose->click();
    });
    poll.start(5);
    Select(form, 107);
    poll.stop();
    EXPECT_FALSE(shown.isEmpty()) << Messages(recorder).join(QLatin1Char('\n')).toStdString();

    // The graph of the design over the soil permeability.
    Select(form, 109);
    TVGraphForm *g = Shown<TVGraphForm>();
    ASSERT_TRUE(g) << Messages(recorder).join(QLatin1Char('\n')).toStdString();
    delete g;
    Flush();
    ProgramControl()->RegistryInfo()->OwnResultWindow = ownWindow;
    e->SetModified(false);
}
