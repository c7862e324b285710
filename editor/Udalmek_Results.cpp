// The editor's results window, the system graph window and the help offer after failed runs.
#include "Udalmek.h"
#include "Udalmek_Pumpe.h"
#include "Udalmek_Speicher.h"
#include "Udalmek_Versickerung.h"

#include "uDalmekResults.h"
#include "uOB5Cls.h"
#include "uSchaubild.h"

#include <QTreeWidget>

// The infiltration page must exist before this runs, since m_vers is used without a test. The pump
// and storage pages are bound only if they have been built.
void TAnlageBear::BindResultLists()
{
    QTreeWidget *list = m_vers->LVVersickerung;
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
        ShowResultsWindow(m_vers->LVVersickerung, AnlageText(), true, false);
    });
    if (PumpePage) {
        PumpePage->ShowResults = [this](QTreeWidget *List, const QString &Title, bool WithDesign, bool AfterRun) {
            ShowResultsWindow(List, Title, WithDesign, AfterRun);
        };
        PumpePage->CountResult = [this](bool Success) { CountCalculationResult(Success); };
    }
    if (Speicher) {
        // AfterRun is true here, so after a run the window opens only when OwnResultWindow is set.
        // The double click below passes false and opens it whatever that setting says.
        Speicher->ShowResults = [this](QTreeWidget *List, const QString &Title) {
            ShowResultsWindow(List, Title, false, true);
        };
        Speicher->CountResult = [this](bool Success) { CountCalculationResult(Success); };
        QTreeWidget *list = Speicher->LVSpeicher;
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] {
            ShowResultsWindow(list, TabbedNotebook1->tabText(ActivePage()), false, false);
        });
    }
}

void TAnlageBear::ShowResultsWindow(QTreeWidget *List, const QString &Title, bool WithDesign, bool AfterRun)
{
    if (AfterRun) {
        const TOB5RegistryInfo *s = ProgramSettings();
        if (!s || !s->OwnResultWindow)
            return;
    }
    TDalmekResultsFrmParams params;
    params.ListView = List;
    params.Title = Title;
    // The design data goes with the infiltration list only. A pump list can arrive with WithDesign
    // true and still opens without project and system.
    if (WithDesign && List && List == m_vers->LVVersickerung) {
        params.Projekt = m_projekt.get();
        params.System = GetActiveVersickerung();
    }
    if (ExecDalmekResults(this, params) == TDalmekResultsFrm::mrDrucken)
        PrintActivePage(105);
}

void TAnlageBear::CountCalculationResult(bool Success)
{
    if (Success) {
        m_helpOffer = 0;
        return;
    }
    // The counter climbs to 5 over five failures, so the sixth gets past this test. A success in
    // between starts it at 0 again.
    if (m_helpOffer < 5) {
        ++m_helpOffer;
        return;
    }
    // The sixth failure in a row: the illustrations of the page may help, unless they are open.
    const TSchaubildFrm *viewer = SchaubildForm();
    // While the illustrations are open the counter stays at 5, so the first failure after they are
    // closed makes the offer at once.
    if (viewer && viewer->isVisible())
        return;
    m_helpOffer = 0;
    RunScriptCode(73);
}
