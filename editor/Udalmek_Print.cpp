// The editor's print requests: readiness of the active page, its report sections and the request
// to the main window. The editor never prints by itself.

#include "Udalmek.h"

#include "Udalmek_M153.h"
#include "Udalmek_Versickerung.h"
#include "uATVDVWKM153.h"
#include "uAnlageBearPrint.h"
#include "uCustomVersickerung.h"
#include "uDGIndabmess.h"
#include "uEventClasses.h"
#include "uMainRoutines.h"
#include "uMuldenRigolenV.h"
#include "uOB5Cls.h"
#include "Utanlage.h"
#include "uVersickerungItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {
// Null while there is no program control; the section getters below then return an empty string.
TOB5RegistryInfo *PrintSettings()
{
    TOB5ProgramControl *c = ProgramControl();
    return c ? c->RegistryInfo() : nullptr;
}

// A box that was not built counts as unticked, so callers need no null check of their own.
bool Ticked(const QAbstractButton *Box)
{
    return Box && Box->isChecked();
}
} // namespace

// Only gathers the flags; PageReadyForPrint decides. The M153 assessment is worked out afresh from
// the active variant, and only when its page is active, so elsewhere that flag keeps its default.
bool TAnlageBear::IsPageReadyForPrint()
{
    TPrintReadiness r;
    r.SimulationFinished = m_projekt->SimulationFinished;
    r.PumpeBerechnet = m_projekt->PumpeBerechnet;
    r.VersickerungBerechnet = m_projekt->VersickerungBerechnet;
    if (ActivePage() == pgM153) {
        const TATVDVWKM153 bewertung(m_projekt->AktiveVariante());
        r.M153Fehlerfrei = TATVDVWKM153::IsFehlerfrei(bewertung.GetFehlerFlags());
    }
    return PageReadyForPrint(ActivePage(), r);
}

// Takes a snapshot of the choices that decide which sections are printed. Where a page or control
// does not exist, the defaults of the record or the fallbacks given here apply.
TPrintSectionOptions TAnlageBear::PrintSectionOptions() const
{
    TPrintSectionOptions o;
    o.Typ = GetAnlagentyp();
    if (const TVersickerungUi *u = m_vers.get()) {
        o.MVAlternativ = Ticked(u->CBMVAlternativ);
        o.SchachtTypB = u->CBSchachtTypB ? u->CBSchachtTypB->currentIndex() : 0;
        o.MRUeberlauf = Ticked(u->CBMRUeberlauf);
        o.MRAlternativ = Ticked(u->CBMRAlternativ);
        o.DTKiesbett = Ticked(u->CBDTKiesbett);
        o.RRQuerschnitt = Ticked(u->RGRRQuerschnittsform[1]) ? 1 : 0;
        o.MRVBauform = Ticked(u->CBMRVBauform);
        // 1 for the other shape, 0 for circular, -1 when neither button is ticked.
        o.MRVQuerschnitt = Ticked(u->RBMRVSonstig) ? 1 : Ticked(u->RBMRVKreisrund) ? 0 : -1;
        // A combo box without a selection reports -1; the clamp turns that into 0, the first item.
        o.ElementIndex = u->CBDGindabmess ? std::max(0, u->CBDGindabmess->currentIndex()) : 0;
        if (o.Typ == viSG) {
            // The list's items follow the crate catalogue, its first item the hand-entered element.
            const auto path = TryGetSystemFilePath(QStringLiteral("Elemente.dat"));
            // The table is read again on each call for this type. If it is shorter than the list,
            // the bounds check below leaves Formular at its default.
            const std::vector<TDGIndabmess> elements = ::LoadElementTable(path.value_or(QString()), false);
            if (size_t(o.ElementIndex) < elements.size())
                o.ElementFormular = elements[size_t(o.ElementIndex)].Formular;
        }
    }
    if (M153Page && M153Page->CBM153Bemessung)
        o.M153Bemessung = M153Page->CBM153Bemessung->isChecked();
    // The rain data type comes from the calculation object, not from the controls. The trench
    // fields need both the matching class and the type viMR.
    if (TCustomVersickerung *s = GetActiveVersickerung()) {
        o.RDatenTyp = s->GetRDatenTyp();
        o.UsesTableRainData = o.RDatenTyp == vrdt_RR || o.RDatenTyp == vrdt_SNT;
        if (auto *mr = dynamic_cast<TMuldenRigolenV *>(s); mr && o.Typ == viMR) {
            o.UsesRigoleTabelle = mr->UsesRigoleTabelle();
            o.RigoleRDatenTyp = mr->GetRDatenTypRigole();
        }
    }
    return o;
}

// The leading :: is needed, because inside the class the member of the same name hides the free
// function.
QString TAnlageBear::CollectPrintSections(int Page) const
{
    const TOB5RegistryInfo *s = PrintSettings();
    return s ? ::CollectPrintSections(Page, PrintSectionOptions(), *s) : QString();
}

QString TAnlageBear::GetSchaubildSection() const
{
    const TOB5RegistryInfo *s = PrintSettings();
    return s ? ResolvedSection(*s, SchaubildKey(PrintSectionOptions())) : QString();
}

QString TAnlageBear::GetRainDataSections(bool WithGraph) const
{
    const TOB5RegistryInfo *s = PrintSettings();
    const TPrintSectionOptions o = PrintSectionOptions();
    return s ? ResolvedSection(*s, RainDataKeys(o.UsesTableRainData, o.RDatenTyp, WithGraph)) : QString();
}

QString TAnlageBear::GetRigoleRainDataSections() const
{
    const TOB5RegistryInfo *s = PrintSettings();
    const TPrintSectionOptions o = PrintSectionOptions();
    return s ? ResolvedSection(*s, RigoleRainDataKeys(o.UsesRigoleTabelle, o.RigoleRDatenTyp)) : QString();
}

// Prints or previews the active page. Readiness is tested twice, before and after one calculation
// attempt, since command 107 may have produced the missing result.
void TAnlageBear::PrintActivePage(int Command)
{
    ClearFehler();
    bool ready = IsPageReadyForPrint();
    if (!ready) {
        // One calculation attempt; its own result window takes over when the user wants one.
        FFormControl->ExecuteCommand(this, 107);
        const TOB5RegistryInfo *s = PrintSettings();
        if (s && s->OwnResultWindow)
            return;
        ready = IsPageReadyForPrint();
    }
    const int page = ActivePage();
    if (ready) {
        // Store before collecting, so that the project handed over holds what the pages show now.
        StoreAllPages();
        TPrintInfoRecord rec;
        rec.Sheets = CollectPrintSections(page);
        // The record only borrows the project; the editor keeps ownership.
        rec.Projekt = m_projekt.get();
        rec.PrintClass = page;
        // 115 asks for the preview, 105 for the printout; the rest of the path is the same.
        rec.Preview = Command == 115;
        rec.RecordCount = 0;
        SendPrintRequest(rec);
    } else if (page >= pgSpeicher && page <= pgVersickerung) {
        // Pages outside this range that are not ready end without a hint.
        StdMeldung()->ShowHinweis(QStringLiteral("Drucken"),
                                  QStringLiteral("Bitte führen Sie vor dem Drucken die Berechnung durch."),
                                  QString(), QString(), 0);
    }
    ClearFehler();
}

// Page only decides whether the commands are bound. The handler asks for the active page when it
// runs.
void TAnlageBear::BindPrintCommands(int Page)
{
    if (Page < pgBedarf || Page > pgVersickerung)
        return;
    for (int n : {105, 115}) {
        BindCommand(n, [this](QObject *, int Command) { PrintActivePage(Command); });
        FFormControl->SetCommandEnabled(n, true);
    }
}
