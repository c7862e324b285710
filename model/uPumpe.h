#pragma once
// Pump of the harvesting installation with its pipe runs and fittings: stored fields and
// constructor values (the sizing itself builds on these classes).

#include "uComponentStream.h"

#include <QString>

#include <memory>
#include <vector>

enum TBerechStatus : quint8 { bs_Undef, bs_Std, bs_Max };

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

    // The pump's record, then per run its record and its fittings' records; the counts are
    // set from the lists first. Failures are logged ("Pumpe", "Strang", "Armatur").
    TStreamResult SaveToStream(QIODevice &Stream);
    // Reads the pump, StrangCount runs and each run's ArmaturenCount fittings.
    TStreamResult LoadFromStream(QIODevice &Stream);

private:
    std::vector<std::unique_ptr<TStrang>> m_straenge;
};
