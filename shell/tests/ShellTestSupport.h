#pragma once
// The main program started as the tests of the main window need it: immediately, with fresh
// settings and one test printer; closed again without save questions.

#include "Udalmek.h"
#include "uFormEditFrm.h"
#include "uHauptform.h"
#include "uOB5Cls.h"
#include "uOmbrixApp.h"
#include "uOmbrixWiring.h"
#include "uRainTabControl.h"
#include "uShellSettings.h"
#include "uVTRManager.h"
#include "uVTRPrintable.h"
#include "uVTRRep.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ShellTest {

struct TStartedMain
{
    TAppMainResult Result;
    ~TStartedMain()
    {
        if (TFormEditFrm *d = DruckformularDesigner())
            d->SetModified(false);
        if (Result.Hauptform) {
            for (QMdiSubWindow *sub : Result.Hauptform->MdiArea()->subWindowList())
                if (auto *e = dynamic_cast<TAnlageBear *>(sub->widget()))
                    e->SetModified(false);
            Result.Hauptform->close();
            delete Result.Hauptform.data();
        }
    }
    THauptform *operator->() const { return Result.Hauptform.data(); }
};

// The program started with the command line arguments Args (after the program name). The
// program is wired as main.cpp wires it, with the messages going to the view the test installed.
// A printer is installed; Before runs after that, before the start steps, and may change it.
// Show: the window is shown as the program shows it after its start steps.
inline std::unique_ptr<TStartedMain> StartMainWith(QStringList Args, std::function<void(THauptform *)> Before = {},
                                                   bool Show = false)
{
    WireOmbrix2009(TOmbrixDesktop::AsInstalled);
    Args.prepend(QStringLiteral("ombrix2009"));
    TAppMainOptions options;
    options.Arguments = Args;
    options.Immediate = true;
    options.Settings = std::make_unique<TProgramControlSettings>();
    options.BeforeStart = [Before = std::move(Before)](THauptform *F) {
        F->PrinterNames = [] { return QStringList{QStringLiteral("Testdrucker")}; };
        if (Before)
            Before(F);
    };
    auto started = std::make_unique<TStartedMain>();
    started->Result = appMain(std::move(options));
    if (Show && started->Result.Hauptform) {
        started->Result.Hauptform->show();
        QCoreApplication::processEvents();
    }
    return started;
}

inline std::unique_ptr<TStartedMain> StartMain(bool Show = false)
{
    return StartMainWith({}, {}, Show);
}

// A menu command as the user picks it.
inline void Select(THauptform *Form, int Tag)
{
    QAction action;
    THauptform::SetTag(&action, Tag);
    Form->MenuSelection(&action);
}

// The system editor of the main window's current project, if any.
inline TAnlageBear *ProjectEditor(THauptform *Form)
{
    return dynamic_cast<TAnlageBear *>(Form->CurrentEditor());
}

// A new project through "Neu" (command 101) without a project template, in its system editor.
inline TAnlageBear *OpenNewProject(THauptform *Form)
{
    ProgramControl()->RegistryInfo()->PrjTemplate.clear();
    Select(Form, 101);
    return ProjectEditor(Form);
}

// Writes a template of one title band whose label asks the print field Field, with the
// leading text Fuehrend.
inline void WriteFieldTemplate(const QString &File, int Field, const QString &Fuehrend = QString())
{
    RegisterReportClasses();
    THiddenform Form;
    auto Rep = std::make_unique<TVTRRep>(&Form);
    Rep->SetComponentName(QStringLiteral("VTRRep1"));
    TVTRBand *Title = Rep->CreateBand(rbTitle);
    Title->SetComponentName(QStringLiteral("TitleBand1"));
    Title->Size.SetNativeValue(TVTRBandSize::dHeight, 100);
    auto L = std::make_unique<TVTRLabel>(&Form);
    L->SetComponentName(QStringLiteral("Feld"));
    L->SetTag(Field);
    if (!Fuehrend.isEmpty())
        L->SetFuehrenderText(Fuehrend);
    L->Size.SetNativeValue(TVTRPrintableSize::dWidth, 1500);
    L->Size.SetNativeValue(TVTRPrintableSize::dHeight, 60);
    VTRPlaceElement(*Rep, Title, std::move(L));
    Form.AddReport(std::move(Rep));
    ASSERT_TRUE(VTRWriteTemplate(File, Form));
}

// Puts a shipped file where the first start of the program puts it, when another test of this
// run had the first start (it runs once per home).
inline void InstallAsFirstStart(const QString &Shipped, const QString &Target)
{
    if (QFileInfo::exists(Target))
        return;
    QDir().mkpath(QFileInfo(Target).path());
    QFile::copy(QStringLiteral(OB_BIN_DIR "/data/") + Shipped, Target);
}

// The shipped example project Name in the examples folder, with the rain data and print templates
// it uses, as the first start installs them; gives the project's file.
inline QString InstallExample(const QString &Name)
{
    const QString file = ShellSettings()->ProjektBeispiele() + Name;
    InstallAsFirstStart(QStringLiteral("Projekte/Beispiele/") + Name, file);
    InstallAsFirstStart(QStringLiteral("Regenspenden/Beispiel-Niederschlagsdaten.rna"),
                        QDir(TRainTabControl::Folders().Regenspenden)
                            .filePath(QStringLiteral("Beispiel-Niederschlagsdaten.rna")));
    const QDir shippedTemplates(QStringLiteral(OB_BIN_DIR "/data/Drucken"));
    for (const QString &t : shippedTemplates.entryList(QDir::Files))
        InstallAsFirstStart(QStringLiteral("Drucken/") + t, ShellSettings()->DruckPfad() + t);
    return file;
}

} // namespace ShellTest
