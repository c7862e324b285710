#pragma once
// Swale-trench element: a swale on top of a gravel trench.
//
// Two stages: the swale stage is the swale design (volume, depth, emptying time) over the swale's
// design-rain steps; the trench stage then balances, for every step of the trench's own rain
// data, the inflow of the connected area and the swale area against the swale volume, the
// throttle outflow, the infiltration through the trench base and sides and the trench storage,
// and gives the trench length (or height). The governing step is the largest value.
// The run never changes the user's throttle inputs (`Qdr`, `QDrossel`): it works on the
// throttle outflow that is in effect (see `WirksamerDrosselabfluss`).

#include "uMuldenV.h"
#include "uRigolenV.h"

class TMuldenRigolenV : public TMuldenV
{
public:
    OB_STORED_CLASS
    explicit TMuldenRigolenV(TProjekt *Owner);
    // Part true: the trench row, else the swale row.
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TMuldenRigolenV>(Owner);
    }

    // ---- design ----
    // Dauerstufen: the swale's steps; DauerstufenRigole: the trench's steps.
    bool Berechne(bool Suggest, bool UseTable, const QStringList &Dauerstufen,
                  const QStringList &DauerstufenRigole) override;
    quint8 Optimize(bool UseTable, const QStringList &Dauerstufen,
                    const QStringList &DauerstufenRigole, QStringList &Vorschlaege) override;
    bool SkipMuldenChecks() override { return !AlternativBerechnung; }
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;

    // Both stages over the steps; false with a level-3 message when there is no result.
    bool BerechneMuldenRigole(const QStringList &Dauerstufen, const QStringList &DauerstufenRigole);
    // Balance of one trench step: the length (or height) for the rain (r l/(s*ha), D min) with the
    // subsoil permeability kR; false when the balance has no solution.
    bool RigolenBilanz(double D, double kR, double r, double &Wert);
    // Storage coefficient with the pipes (A = b * h); a level-2 note outside (0.001, 1].
    double Speicherkoeffizient();

    // ---- cross-section and volumes (raise on an invalid form) ----
    double GetAussenquerschnitt();
    double GetInnenquerschnitt();
    double GetQuerschnittsflaeche();
    double GetSpeichervolumen();
    double GetRigolenvolumen();

    // ---- other operations ----
    // The throttle outflow in m³/s by the unit in `Drosselabflusseinheit` (1 l/(s*ha), 2 m³/s,
    // else l/s).
    double GetQDrosselM3s();
    // The throttle outflow in effect in m³/s: GetQDrosselM3s with a throttle, else 0.
    double WirksamerDrosselabfluss();
    TVersickerungRDatenTyp GetRDatenTypRigole();
    bool UsesRigoleTabelle();
    double GetkfSeitenflaechen() const;
    double GetMuldenflaeche() const;
    // Copies the swale's rain data choice into the trench part; 1 when copied.
    int CopyRegendatenToRigole(bool OnlyWhenReinhold);

    // stored fields (record order)
    double b = 0;
    double bMulde = 0;
    double h = 0;
    double s = 0;
    double d = 0;
    double dd = 0;
    double QDrossel = 0;
    double nRigole = 0;
    double kfRigole = 0;
    bool UeberlaufDrossel = false;
    QString BodenArtRigole;
    QString RTNNameRigole;
    QString SNTabellenNameRigole;
    QStringList SNTDauerstufenRigole;
    TVersickerungRDatenTyp RDatenTypRigole = vrdt_Automatic;
    QString OrtsnameRigole;
    double LDSRigole = 0;
    double UDSRigole = 0;
    bool AlsRohrRigole = false;
    int d_dd_QuerschnittsForm = 0;
    double L = 0;
    double sneu = 0;
    double TRigole = 0;
    double AAsRigole = 0;
    double QsRigole = 0;
    double RTNRigole = 0;
    double tiefeRigole = 0;
    int rohrstraenge = 1;
    double kfSeitenflaechen = 0;
    QString BodenArtSeitenflaechen;
    bool zAnhandAAsVorgabe = false;
    TRigolenVBerechnungsart Berechnungsart = Berechne_Laenge;

    // run-time members (not stored)
    QStringList OrtWerteRigole;   // trench steps without "*" entries
    QStringList RTResultListRigole; // per-step values of the trench
    TErgebnisList ErgebnisseRigole{this};
};
