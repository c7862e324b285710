#pragma once
// Infiltration basin and rain retention space (DWA-A 117).
//
// Basin: per design-rain step the required volume V(D) = (Au * r - Qdr - Au * qs) * D * 60 * fz * fa;
// the governing volume is compared with the volume of the basin (a frustum with the given base,
// depth and side slope), the mean infiltration rate with the specific rate, and the emptying time
// with 24 h.
// Retention space: per step the specific volume Vs = (r - qdr,r,u) * D * fz * fA * 0.06 (m³/ha)
// with the reduction factor fA after Huhn (1999), which DWA-A 117 defines for 0 <= tf <= 30 min,
// 2 <= qdr,r,u <= 40 l/(s*ha) and 0.1 <= n <= 1 1/a only.

#include "uCustomVersickerung.h"

#include <optional>

class TVersBecken : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TVersBecken(TProjekt *Owner);
    quint8 Optimize(bool UseTable, const QStringList &Dauerstufen,
                    const QStringList &DauerstufenRigole, QStringList &Vorschlaege) override;
    bool Berechne(bool Suggest, bool UseTable, const QStringList &Dauerstufen,
                  const QStringList &DauerstufenRigole) override;
    // Required volume for one rain (r151 is the intensity r of the step, l/(s*ha)); always true
    // unless the arithmetic fails.
    bool EvaluateWith(bool Flag, double &Ergebnis, double r151, double n, double kf,
                      double D) override;
    double BerechneDauerstufe(bool Flag, double r, double n, double kf, double D) override;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TVersBecken>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Versickerungsbecken"); }
    int RecordCount() const override { return 2; }

    // stored fields (record order)
    double vb_qsIn = 0;
    double vb_BTiefe = 0;
    double vb_BoeschNeigung = 0;
    double vb_SeitenVLB = 0;
    double vb_Seitenlaenge = 0;
    double vb_Seitenbreite = 0;
    bool vb_useRelevanteD = false;

    // ---- results (not stored) ----
    double Qsq = 0;      // infiltration rate Au[ha] * qs / 1000, m³/s
    double QsqDruck = 0; // the same for printing
    double Verf = 0;     // governing required volume, m³
    double V = 0;        // volume of the basin geometry, m³ (single design: the required volume)
    double A0 = 0;       // area at full impoundment, m²
    double Asohle = 0;   // base area, m²
    double qsmin = 0, qsmax = 0, qsm = 0; // infiltration rates over the base, the top and mean, m³/s
    double Qsv = 0;      // comparison rate (the governing step's Qsq), m³/s
    double te = 0;       // emptying time, h
    bool Berechnet = false; // a calculation is running

    bool BerechneTabelle(const QStringList &Dauerstufen);
    bool BerechneReinhold();
};

class TRegenRR : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TRegenRR(TProjekt *Owner);
    // Specific volume Vs (m³/ha) for one rain with the current fA; r151 is the intensity r.
    bool EvaluateWith(bool Flag, double &Ergebnis, double r151, double n, double kf,
                      double D) override;
    // Rain share, reduction factor and specific volume for one step; -1 when there is none
    // (no connected area, fA not defined for these inputs, internal error).
    double BerechneDauerstufe(bool Flag, double r, double n, double kf, double D) override;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;
    // The design over the steps; 1 with a result, 0 without (the messages say why).
    int BerechneRueckhaltung(const QStringList &Dauerstufen);

    // Reduction factor after Huhn (1999) for flow time tf (min), rain share q (l/(s*ha)) and
    // frequency n (1/a); nullopt outside the range in which DWA-A 117 defines it.
    static std::optional<double> Abminderungsfaktor(double tf, double q, double n);
    // Rain share of the throttle outflow rate (l/(s*ha)) and the total throttle outflow (l/s).
    double RegenanteilDrosselabfluss();
    // Vs of one step; false (with its message) when there is none.
    bool SpezifischesVolumen(double r, double n, double D, double &Vs);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TRegenRR>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Regenrückhalteraum"); }
    int RecordCount() const override { return 2; }

    // stored fields (record order)
    double Qt24 = 0;
    double Qdrv = 0;
    double tf = 0;

    // ---- results (not stored) ----
    double fA = 0;       // reduction factor of the last run; 0 when it could not be computed
    double qdrru = 0;    // rain share of the throttle outflow rate qdr,r,u, l/(s*ha)
    double Qdrges = 0;   // total throttle outflow Qdr,ges, l/s
    double V = 0;        // governing required volume, m³
    double VLetzte = 0;  // volume of the last step, m³
    double Vsu = 0;      // governing specific volume Vs,u, m³/ha
};
