#pragma once
// Flooding proof after DIN 1986-100: the volume a property must hold back on its own surface
// when a rare heavy rain exceeds what the drainage carries; full method (rain of return period N
// on all areas against the 2-year rain) and simplified method (5, 10 and 15 minutes against the
// full-flow capacity of the outlet).

#include "uComponentStream.h"

#include <QString>

#include <optional>
#include <vector>

class TDach;
class TProjekt;
class TRainTabControl;

class TUeberflutungsnachweis : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TUeberflutungsnachweis(TComponent *Owner = nullptr) : TComponent(Owner) {}

    // ---- stored fields (record order) ----
    double AGes = 0;    // m²
    double AFag = 0;    // m², paved area outside buildings
    double CFag = 1;    // runoff coefficient of AFag
    int D = 10;         // min
    int N = 30;         // years
    double QVoll = 0;   // l/s, outlet capacity (simplified method)
    int typ = 0;        // 0 full method, 1 simplified method
    bool readnd = false; // rain intensities from the KOSTRA table (through Setreadnd)
    bool Option1 = false;
    double r530 = 0;    // l/(s·ha)
    double r1030 = 0;
    double r1530 = 0;
    double rD30 = 0;
    double rD2 = 0;

    // Setting the flag outside loading reads the rain intensities at once.
    void Setreadnd(bool Value);

    // ---- computed (not stored) ----
    double V = 0;        // m³ retention volume
    double V5 = 0, V10 = 0, V15 = 0; // m³ of the simplified method
    QString Fehlertext;  // the missing inputs, names joined by ", "

    // The areas the proof considers (the editor fills it); without a list every area of the
    // project counts. Areas no longer in the project are skipped.
    void SetFlaechen(const std::vector<TDach *> &Flaechen) { m_flaechen = Flaechen; }
    void ClearFlaechen() { m_flaechen.reset(); }

    bool Berechne();
    bool BerechneRueckhaltevolumen();
    bool BerechneRueckhaltevolumenVereinfacht();
    // AE: Flache of the areas counted (AnschlussUFN, building or undefined kind), m².
    double GetAnschlussFlaeche() const;
    // The same areas' effective area Au, m².
    double GetAnschlussAu() const;
    // Water depth on AFag in m, 0 without AFag.
    double GetEinstauhoehe() const;
    TProjekt *Projekt() const;
    TRainTabControl *GetRainTabControl() const;
    // Loads the first table of the rain file when the KOSTRA reader holds none.
    void ReloadKOSTRA();
    // With readnd: the rains of 5, 10, 15 and D minutes for N years and of D minutes for 2 years
    // from the KOSTRA table.
    void ReadRegenspenden();

    TStreamResult SaveToStream(QIODevice &Stream) const;
    TStreamResult LoadFromStream(QIODevice &Stream);

private:
    std::vector<TDach *> GezaehlteFlaechen() const;
    void AddFehlend(const QString &Name);

    std::optional<std::vector<TDach *>> m_flaechen;
};
