#pragma once
// Pump of the harvesting installation with its pipe runs and fittings: stored fields and
// constructor values (the sizing itself builds on these classes).

#include "uComponentStream.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

enum TBerechStatus : quint8 { bs_Undef, bs_Std, bs_Max };

class TStrang;

// A fitting or draw-off point of a pipe run.
class TPumpenarmatur : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TPumpenarmatur(TComponent *Owner = nullptr) : TComponent(Owner) {}

    bool Anschluss = false;
    int Anzahl = 0;
    QString Bezeichner;
    double QrMin = 0;
    double HflMin = 0;
    bool Dauerlaufer = false;
    double HGeo = 0;
    double LL = 0;
    TBerechStatus DLMaxGKF = bs_Undef;

    // The run whose list holds this fitting (nullptr while it is in none).
    TStrang *Strang() const { return m_strang; }
    // A new fitting with the same owner and all stored values of Source, entered into Source's
    // run; nullptr when Source is in no run.
    static TPumpenarmatur *Clone(const TPumpenarmatur &Source);
    // Leaves the old run and enters the list of Run (nothing happens for the same run or nullptr).
    void SetStrang(TStrang *Run);
    // Leaves its run and is freed: the pointer is invalid afterwards.
    void Delete();
    // Text of the editor's run tree, Position counted from 0.
    QString GetListText(int Position) const;

private:
    friend class TStrang;
    TStrang *m_strang = nullptr;
};

// A pipe run of the pump; owns its fittings.
class TStrang : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TStrang(TComponent *Owner = nullptr) : TComponent(Owner) {}
    ~TStrang() override;

    int ArmaturenCount = 0; // number of fitting records that follow; set before writing
    QString Bezeichner;
    double HGeoUE = 0;
    double LStrangUE = 0;

    const std::vector<std::unique_ptr<TPumpenarmatur>> &ArmaturenList() const { return m_armaturen; }
    TPumpenarmatur *AddArmatur();
    void DeleteArmatur(int Index);
    // Fitting n, or nullptr outside the list.
    TPumpenarmatur *GetArmatur(int Index) const;
    // Largest LL of the connected fittings, 0 when none is connected.
    double GetMaxLeitungslaenge() const;
    void ClearArmaturen() { m_armaturen.clear(); }
    // Takes over a fitting (which then knows this run) and hands out one of its own.
    TPumpenarmatur *InsertArmatur(std::unique_ptr<TPumpenarmatur> Armatur);
    std::unique_ptr<TPumpenarmatur> TakeArmatur(TPumpenarmatur *Armatur);

private:
    std::vector<std::unique_ptr<TPumpenarmatur>> m_armaturen;
};

class TPumpe : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TPumpe(TComponent *Owner = nullptr) : TComponent(Owner) {}
    ~TPumpe() override;

    int StrangCount = 0; // number of pipe-run records that follow; set before writing
    double hgeop = 0;
    double hfschlauch = 0;
    double schlauchlaenge = 0;
    double hfarmatur = 0;
    double hhausnetz = 0;
    double hvr = 0;
    double hvs = 0;
    double summe = 0;
    double spitze = 0;
    double gesamt = 0;
    double npsh = 0;
    double gleichzeit = 0;
    double enpsh = 0;
    double hschlauchsonst = 0;
    bool saugpumpe = false;
    int schlauchsel = 0;
    int armatursel = 0;
    int pumpesel = 0;
    int haustypsel = 0;
    int gkfsel = 0;
    int lstrang = 0;
    double armaturvspitze = 0;
    double schlauchvspitze = 0;
    double armaturvsumme = 0;
    double schlauchvsumme = 0;

    const std::vector<std::unique_ptr<TStrang>> &Straenge() const { return m_straenge; }
    TStrang *AddStrang();
    void DeleteStrang(int Index);
    void ClearStraenge() { m_straenge.clear(); }
    // Appends Run (a new run owned by the pump when nullptr) and returns it.
    TStrang *AppendStrang(std::unique_ptr<TStrang> Run = nullptr);
    // Removes Run from the list and frees it with all its fittings.
    void DeleteStrang(TStrang *Run);

    TStrang *GetStrang(int Index) const;
    int GetArmaturenCount() const;
    TPumpenarmatur *GetArmaturByIndex(int Index) const;
    // Sum of the runs' longest pipe lengths, each rounded.
    double GetGesamtLeitungslaenge() const;
    // Runs with a connected continuous consumer and those consumers (both lists or neither);
    // true when one of them has not yet been decided (bs_Undef). False and empty lists when the
    // pump has fewer than two fittings.
    bool GetDauerlaeufer(QList<TStrang *> *Runs = nullptr, QList<TPumpenarmatur *> *Fittings = nullptr) const;

    // Flows: summe and spitze from the connected draw-off points.
    void BerechneDurchfluss();
    // Peak flow in l/min of a standard sum S in l/min after the simultaneity curve gkfsel.
    double GetSpitzendurchfluss(double S) const;
    // The sizing. False when inputs are missing (summe, gkfsel 1..6, hose length, hose and house
    // network losses); a refused calculation also clears the project's "pump calculated" state,
    // so that no earlier result is shown as valid for the changed inputs.
    bool Berechne();

    // The governing run (its index in the run list) and its values.
    int MaxStrang = 0;
    double MaxStrangSchlauchV = 0; // hose loss at peak flow plus hgeop
    double MaxStrangArmaturV = 0;  // fitting loss at peak flow
    double MaxStrangHvr = 0;       // required head of the run

    // The pump's record, then per run its record and its fittings' records; the counts are
    // set from the lists first. Failures are logged ("Pumpe", "Strang", "Armatur").
    TStreamResult SaveToStream(QIODevice &Stream);
    // Reads the pump, StrangCount runs and each run's ArmaturenCount fittings.
    TStreamResult LoadFromStream(QIODevice &Stream);

private:
    std::vector<std::unique_ptr<TStrang>> m_straenge;
};
