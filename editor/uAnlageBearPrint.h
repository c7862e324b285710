#pragma once
// The report sections of the system editor without its window: whether a page has something to
// print, and which print sheets make up the report of a page and of the chosen system type. The
// editor copies the states of its option controls into TPrintSectionOptions; tests fill it.

#include <QString>

class TOB5RegistryInfo;

// The project's result flags and the DWA-M 153 state that decide whether a page can be printed.
struct TPrintReadiness
{
    bool SimulationFinished = false;
    bool PumpeBerechnet = false;
    bool VersickerungBerechnet = false;
    bool M153Fehlerfrei = false; // the assessment of the active design has no blocking deficiency
};

// Whether the page (0 to 7) has something to print.
bool PageReadyForPrint(int Page, const TPrintReadiness &State);

// The states of the infiltration page's option controls that choose the sheets.
struct TPrintSectionOptions
{
    int Typ = 0;                // system type code 0 to 16
    bool MVAlternativ = false;  // CBMVAlternativ
    int SchachtTypB = 0;        // item index of CBSchachtTypB
    bool MRUeberlauf = false;   // CBMRUeberlauf
    bool MRAlternativ = false;  // CBMRAlternativ
    bool DTKiesbett = false;    // CBDTKiesbett
    int RRQuerschnitt = 0;      // item index of RGRRQuerschnittsform (0 circular pipe)
    bool MRVBauform = false;    // CBMRVBauform
    int MRVQuerschnitt = 0;     // 0 RBMRVKreisrund ticked, 1 RBMRVSonstig ticked, -1 neither
    int ElementIndex = 0;       // item index of CBDGindabmess
    QString ElementFormular;    // the selected element's own sheet list ("caption|file;...")
    bool M153Bemessung = false; // CBM153Bemessung
    // Rain data of the active system: its kind (TVersickerungRDatenTyp) and whether it is a table.
    bool UsesTableRainData = false;
    int RDatenTyp = 0;
    // The trench part of the swale-trench system.
    bool UsesRigoleTabelle = false;
    int RigoleRDatenTyp = 0;
};

// The class key of the type-specific sheets ("CLASS_5_..."); empty outside 0 to 16.
QString PrintClassKey(const TPrintSectionOptions &Options);
// The key of the schematic sheet; empty for the types that have none.
QString SchaubildKey(const TPrintSectionOptions &Options);
// The sheet keys of the design rain data, each followed by ";"; empty without table rain data.
QString RainDataKeys(bool UsesTable, int RDatenTyp, bool WithGraph);
// The same for the second rain data of the swale-trench system's trench.
QString RigoleRainDataKeys(bool UsesTable, int RDatenTyp);
// Keys resolved through the sheet table with a leading ";"; empty when there is no key.
QString ResolvedSection(const TOB5RegistryInfo &Info, const QString &Keys);

// The sections of a type on the infiltration pages: class sheets (or the element's own list),
// design rain sheets, second rain sheets and schematic sheet.
QString TypePrintSections(const TOB5RegistryInfo &Info, const TPrintSectionOptions &Options);
// The resolved sheet list of a page.
QString CollectPrintSections(int Page, const TPrintSectionOptions &Options, const TOB5RegistryInfo &Info);
