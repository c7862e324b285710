#pragma once
// Green roof, rain retention storage and pump shaft.
//
// The green roof designs the substrate height that holds the design rain; the retention storage
// the impoundment height (or volume) that holds the inflow minus a throttled outflow; the pump
// shaft the summed flow its pump must deliver. The system editor calls the design operations
// below directly (after PrepareCalculation), not the base's Berechne.

#include "uCustomVersickerung.h"

class TGruendach : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TGruendach(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TGruendach>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Gründach"); }
    int RecordCount() const override { return 2; }

    // ---- design ----
    // Single design with the Reinhold intensity of t, n, r151.
    bool BerechneSubstratauslastung();
    // Table design over the steps; one return period of a heavy-rain table only.
    bool BerechneDauerstufen(const QStringList &Dauerstufen);
    // hs for one rain (r in l/(s*ha), D in min); an internal error gives 0.
    double BerechneDauerstufe(bool Flag, double r, double n, double kf, double D) override;
    bool EvaluateWith(bool Flag, double &Ergebnis, double r151, double n, double kf,
                      double D) override;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;

    // stored fields (record order)
    double SubstrS = 150;

    // result (not stored): required substrate height in m
    double hs = 0;
};

class TEinstaudach : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TEinstaudach(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TEinstaudach>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Regenrückhaltespeicher"); }
    int RecordCount() const override { return 2; }

    // The base inflow does not fit this type: raises.
    double BerechneZufluss(double Au, double r, double D) override;
    // Storage area by AASTyp.
    double GetAAs() override;
    double GetAred() override;
    // The storage's own base area counted as catchment area (AsAlsAe, kinds 1 and 3).
    double GetDachflaecheAe();

    // ---- design ----
    bool BerechneEinstauhoehe();
    bool BerechneDauerstufen(const QStringList &Dauerstufen);
    // z for one rain (kinds 4 to 6: the volume); an internal error gives 0.
    double BerechneDauerstufe(bool Flag, double r, double n, double kf, double D) override;
    bool EvaluateWith(bool Flag, double &Ergebnis, double r151, double n, double kf,
                      double D) override;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;

    // stored fields (record order)
    int AASTyp = 0;
    double Laenge = 0;
    double Durchm = 0;
    double Breite = 0;
    int Orient = 0;
    double SonstigerQuerschnitt = 0;
    bool AsAlsAe = false;

    // results (not stored)
    double z = 0;  // impoundment height in m (kinds 4 to 6: volume in m³)
    double te = 0; // emptying time in h
    double V = 0;  // retention volume in m³
};

class TPumpschacht : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TPumpschacht(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TPumpschacht>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Pumpschacht"); }
    int RecordCount() const override { return 2; }
    bool CanClone() const override { return false; }

    // Reads rmin and Dp from the defaults file (missing keys are written back).
    QStringList LoadVorgaben() override;
    // Clears the messages, then reads the defaults file again.
    bool PrepareCalculation() override;
    bool BerechneQr();
    // Summed flow in l/min for the intensity x in l/(s*ha), at least rmin.
    double QrFor(double x);
    // Design intensity: the Reinhold intensity of Dp, n, r151, at least rmin.
    double Bemessungsregenspende() const;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;

    // stored fields (record order)
    double Vol = 0;
    double Qr = 0;

    // from the defaults file (not stored)
    double rmin = 300; // minimum design intensity l/(s*ha)
    double Dp = 15;    // design duration min
};
