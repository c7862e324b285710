#pragma once
// Infiltration shaft (types A and B).
//
// A ring shaft of inner diameter di and wall thickness dw stores the inflow up to the impoundment
// height z and infiltrates through its base and its wetted outer wall with kf/2. Type A without
// rain tables: a time-step simulation of the fill over growing Reinhold rains; with tables: one
// height per design-rain step. Type B (filter layer) designs with tables and then checks the
// permeability the filter layer needs. With a given highest groundwater level the number of
// shafts that stay above it is computed and checked on a copy with its share of the inflow.

#include "uCustomVersickerung.h"

#include <functional>
#include <memory>

class TSchachtV : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TSchachtV(TProjekt *Owner);
    ~TSchachtV() override;
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TSchachtV>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Schacht-V"); }
    bool ClonesByTable() const override { return true; }
    int RecordCount() const override { return 2; }

    // ---- design ----
    bool Berechne(bool Suggest, bool UseTable, const QStringList &Dauerstufen,
                  const QStringList &DauerstufenRigole) override;
    quint8 Optimize(bool UseTable, const QStringList &Dauerstufen,
                    const QStringList &DauerstufenRigole, QStringList &Vorschlaege) override;
    // Stores the given inflow, then runs the design again; true only when that succeeds.
    bool SetVorgabeZufluss(double Value) override;
    bool IsRDatenTypAllowed() override;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;

    // Design dispatch without the entry's bookkeeping: 0 no result, 1 unambiguous, 2 with notes.
    // Inputs that would stall the simulation or divide by zero are refused with a level-3 message.
    quint8 BerechneSchacht(const QStringList &Dauerstufen);
    // The time-step simulation (type A without tables); 0 cancelled, 1 result.
    quint8 Simulation();
    // The design over the steps. Anzahl: number of shafts sharing the inflow (-1: this shaft);
    // SubRun: a check run of the split; SetState: state through the base's setter (type A).
    quint8 BerechneTabelle(const QStringList &Dauerstufen, double Anzahl, bool SubRun, bool SetState);
    // Type B: the step design, then the filter-layer check.
    quint8 BerechneTypB(const QStringList &Dauerstufen);
    // Impoundment height for the inflow Qz (m³/s) of a rain of D minutes (table design).
    double Einstauhoehe(double QzValue, double D) const;
    // Inflow of one step: the given inflow when active, else the base inflow for r.
    double StufenZufluss(double r, double D);
    // The refusal text for inputs the chosen design cannot work with; empty when they are usable.
    QString UngueltigeEingabe(bool Simulation);

    // ---- queries ----
    double GetMaxSchachttiefe() const;
    double GetSchachttiefe() const;
    double GetGWAbstand() const;
    QString GetGWAbstandText(const QString &Prefix) const;
    double GetGrundwasserabstand() const;
    void CancelCalculation() { m_cancel = true; }
    // Number of shafts for the quotient of the areas: whole shafts, at least one; a quotient that
    // is whole up to rounding noise stays as it is.
    static double RundeSchachtanzahl(double Quotient);
    // Outer diameter da = di + 2 dw.
    double Aussendurchmesser() const { return rd + 2.0 * rw; }

    // Progress of the simulation: start (object, 0, 0, 9000); position (object, elapsed rain
    // duration in s), 0 at the end. Either may call CancelCalculation.
    std::function<void(TSchachtV *, int, int, int)> OnSimulationStart;
    std::function<void(TSchachtV *, int)> OnSimulationPosition;

    // ---- run-time results (not stored) ----
    double Schachtanzahl = 0;   // number of shafts (whole number)
    double AsProSchacht = 0;    // infiltration area of one shaft at zMax, m²
    double QsProSchacht = 0;    // infiltration rate of one shaft at zMax, m³/s
    double AsGesamt = 0;        // the same for all shafts
    double QsGesamt = 0;
    const TSchachtV *Pruefung() const { return m_check.get(); }

    // stored fields (record order)
    double rd = 0;
    double rw = 0;
    double ls = 0;
    double z = 0;
    double d = 0;
    double iha = 0;
    double gha = 0;
    quint16 rt = 0;
    quint16 st = 0;
    double Grundwassertiefe = 0;
    double Zulauf = 0;
    double MaximalGWH = 0;
    bool SVAlternativGW = false;
    bool SVGWNichtBeruecksichtigen = false;
    bool SchachtTypB = false;
    double kfFilterschicht = 0;
    double kfFilterschichtErf = 0;
    QString FilterschichtBodenArt;
    double Filterschicht = 0;
    double Untergrund = 0;

private:
    // Split of the inflow over several shafts with a check on a copy.
    void PruefeAufteilung(const QStringList &Dauerstufen, bool SetState);
    bool m_cancel = false;
    bool m_berechnet = false;
    std::unique_ptr<TSchachtV> m_check;
};
