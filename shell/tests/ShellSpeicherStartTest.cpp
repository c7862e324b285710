// F5 on the storage page of a new project, as a user meets it first: no rain data, no demand, no
// areas. The simulation needs daily rain, so the run offers the rain data dialog; a user who
// cancels it gets the page's message list once, naming everything that is missing.
#include "Udalmek.h"
#include "uAnlageBearRules.h"
#include "Utanlage.h"
#include "uOB5Cls.h"
#include "uRainTabControl.h"
#include "uStdMeldungRecorder.h"

#include "ShellModalAnswers.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <functional>
#include <memory>

TEST(ShellSpeicherStart, F5OnANewProjectOffersTheRainDataThenListsWhatIsMissingOnce)
{
    TStdMeldungRecorder meldungen;
    auto programm = ShellTest::StartMain(true);
    THauptform *form = programm->Result.Hauptform;
    ASSERT_TRUE(form);
    // "Neu" for a rainwater harvesting project, the kind with a storage page.
    ProgramControl()->RegistryInfo()->PrjTemplate.clear();
    ShellTest::Select(form, 1011);
    TAnlageBear *e = ShellTest::ProjectEditor(form);
    ASSERT_TRUE(e);
    ASSERT_TRUE(e->Projekt()->RainTabControl()->FileName.isEmpty());
    e->TabbedNotebook1->setCurrentIndex(pgSpeicher);
    QApplication::processEvents();
    meldungen.Clear();

    QStringList dialoge;
    {
        // Every file dialog that comes up is cancelled.
        TModalCloser<QFileDialog> antwort(dialoge);
        Press(form, QKeySequence(Qt::Key_F5));
        QApplication::processEvents();
    }
    // The one file dialog is the offer to open rain data (no export of a simulation that did
    // not run).
    EXPECT_EQ(dialoge, QStringList{QStringLiteral("Niederschlagsdaten öffnen...")});
    EXPECT_FALSE(e->Projekt()->SimulationFinished);

    // One message: the page's list, with the missing rain data among the missing inputs; no
    // single notice before it (there is no rain file whose day values could be missing).
    ASSERT_EQ(meldungen.Count(), 1);
    const TStdMeldungRecord &liste = meldungen.Last();
    EXPECT_EQ(liste.Kind, QStringLiteral("Log"));
    EXPECT_EQ(liste.Liste.Heading, QStringLiteral("Speichersimulation"));
    QStringList texte;
    for (const TFehlerEntry &f : liste.Liste.Entries())
        texte << f.Meldung;
    EXPECT_TRUE(texte.contains(QStringLiteral("Gewähltes Nutzvolumen ist 0."))) << texte.join('\n').toStdString();
    EXPECT_EQ(texte.count(QStringLiteral("Es wurden keine Niederschlagsdaten geöffnet.")), 1)
        << texte.join('\n').toStdString();
    for (const QString &t : texte)
        EXPECT_FALSE(t.contains(QStringLiteral("exisitiert nicht"))) << t.toStdString();
}
