// The main window's print, preview and environment commands reaching their windows.
#include "Udalmek.h"
#include "uHauptform.h"
#include "uOB5Cls.h"
#include "uOmbrixApp.h"
#include "uRWFormControl.h"
#include "uShellSettings.h"
#include "uStdMeldungRecorder.h"
#include "upparame.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {
struct TStartedMain
{
    TAppMainResult Result;
    ~TStartedMain()
    {
        if (Result.Hauptform) {
            for (QMdiSubWindow *sub : Result.Hauptform->MdiArea()->subWindowList())
                if (auto *e = dynamic_cast<TAnlageBear *>(sub->widget()))
                    e->SetModified(false);
            Result.Hauptform->close();
            delete Result.Hauptform.data();
        }
    }
};

std::unique_ptr<TStartedMain> StartMain()
{
    TAppMainOptions options;
    options.Arguments = {QStringLiteral("ombrix2009")};
    options.Immediate = true;
    options.Settings = std::make_unique<TProgramControlSettings>();
    options.BeforeStart = [](THauptform *F) { F->PrinterNames = [] { return QStringList{QStringLiteral("Testdrucker")}; }; };
    auto started = std::make_unique<TStartedMain>();
    started->Result = appMain(std::move(options));
    return started;
}

void Select(THauptform *Form, int Tag)
{
    QAction action;
    THauptform::SetTag(&action, Tag);
    Form->MenuSelection(&action);
}
} // namespace

TEST(ShellPrintCommands, PreviewReachesTheEditorAsPreview)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    ProgramControl()->RegistryInfo()->PrjTemplate.clear();
    Select(form, 101);
    auto *e = dynamic_cast<TAnlageBear *>(form->CurrentEditor());
    ASSERT_TRUE(e);
    QList<int> seen;
    for (int n : {105, 115, 125})
        e->Control()->SetCommandHandler(n, [&seen](QObject *, int Command) { seen.append(Command); });
    struct Case { int Menu; int Reaches; };
    for (const Case c : {Case{105, 105}, Case{115, 115}, Case{125, 105}}) {
        seen.clear();
        Select(form, c.Menu);
        EXPECT_EQ(seen, QList<int>{c.Reaches}) << c.Menu;
    }
}

TEST(ShellPrintCommands, EnvironmentCommandOpensOneDialog)
{
    TStdMeldungRecorder recorder;
    auto started = StartMain();
    THauptform *form = started->Result.Hauptform;
    ASSERT_TRUE(form);
    Select(form, 114);
    TEnvParameForm *d = EnvParameFormInstance();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    Select(form, 114);
    EXPECT_EQ(EnvParameFormInstance(), d);
    for (const TStdMeldungRecord &r : recorder.Records)
        EXPECT_FALSE(r.Meldung.contains(QStringLiteral("nicht verfügbar"))) << r.Meldung.toStdString();
    delete d;
}
