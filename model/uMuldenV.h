#pragma once
// Swale infiltration after DWA-A 138: swale volume or swale area.
//
// The rain of the connected area Au and of the swale area As is stored in the swale and
// infiltrates through its base with the rate kf/2. Standard method: As is given, the volume
// (with depth and emptying time) follows. Alternative method (`AlternativBerechnung`): the depth
// is given, the area follows. The swale-trench element derives from this class.

#include "uCustomVersickerung.h"

class TMuldenV : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TMuldenV(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TMuldenV>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Mulden-V"); }
    int RecordCount() const override { return 2; }

    // ---- design ----
    // As the base, but a swale-trench element never subtracts the throttle outflow.
    double BerechneZufluss(double Au, double r, double D) override;
    bool Berechne(bool Suggest, bool UseTable, const QStringList &Dauerstufen,
                  const QStringList &DauerstufenRigole) override;
    quint8 Optimize(bool UseTable, const QStringList &Dauerstufen,
                    const QStringList &DauerstufenRigole, QStringList &Vorschlaege) override;
    // Flag: VsMulde := BerechneDauerstufe for the given rain; else the Reinhold design, VMulde.
    bool EvaluateWith(bool Flag, double &Ergebnis, double r151, double n, double kf,
                      double D) override;
    // Swale volume for one rain with the given area AAs (standard method); Flag false also
    // stores the inflow in Qz. An internal error gives 0.
    double BerechneDauerstufe(bool Flag, double r, double n, double kf, double D) override;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;

    // Swale area for one rain with the given depth (alternative method); 0 for a zero denominator.
    double BerechneMuldenflaeche(bool Flag, double r, double n, double kf, double D);
    bool BerechneTabelle(const QStringList &Dauerstufen);
    bool BerechneReinhold();
    // The swale design alone (table or Reinhold), guarded; used by the swale-trench element.
    bool BerechneMulde(bool UseTable, const QStringList &Dauerstufen);
    // Checks after a successful design: base permeability, depth and emptying time.
    void MuldenChecks(bool Reinhold);
    bool IsMuldenRigole() const;

    // stored fields (record order)
    double tx = 0;
    double vsd = 0;
    double tiefe = 0.3;
    double tleer = 0;
    double VsMulde = 0;
    double VMulde = 0;
    bool AlternativBerechnung = true;
    // "V" and "Vs" are further published names of VMulde (the record carries it three times).
};
