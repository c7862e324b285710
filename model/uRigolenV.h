#pragma once
// Trench and pipe-trench infiltration after DWA-A 138: trench length or height.
//
// A gravel-filled ditch of width b, height h and length L with the pore share s stores the
// inflow and infiltrates through its base (b x L) with kf/2 and through its sides (counted with
// half the height) with kfS/2. The pipe trench adds perforated pipes whose storage coefficient
// `sneu` replaces the pore share. The tank, tunnel, crate and grid-box types build on these.

#include "uCustomVersickerung.h"

enum TRigolenVBerechnungsart : quint8 { Berechne_Laenge, Berechne_Hoehe };

class TRigolenV : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TRigolenV(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TRigolenV>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Rigolen-V"); }
    int RecordCount() const override { return 2; }

    // ---- design ----
    // Returns false at once (after the inherited step) for tank and tunnel objects, whose own
    // Berechne does the work.
    bool Berechne(bool Suggest, bool UseTable, const QStringList &Dauerstufen,
                  const QStringList &DauerstufenRigole) override;
    quint8 Optimize(bool UseTable, const QStringList &Dauerstufen,
                    const QStringList &DauerstufenRigole, QStringList &Vorschlaege) override;
    bool EvaluateWith(bool Flag, double &Ergebnis, double r151, double n, double kf,
                      double D) override;
    // Design value (h with Berechne_Hoehe, else L) for one rain; an internal error gives 0.
    double BerechneDauerstufe(bool Flag, double r, double n, double kf, double D) override;
    // Stores the given inflow and runs the Reinhold design again.
    bool SetVorgabeZufluss(double Value) override;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;

    // ---- cross-section (raise on an invalid form) ----
    virtual double GetAussenquerschnitt();
    virtual double GetInnenquerschnitt();
    virtual double GetQuerschnittsflaeche();
    virtual double GetSpeichervolumen();
    virtual double GetRigolenvolumen();
    double GetSohlVersickerung();
    double GetSeitenVersickerung();
    // Side permeability: kfSeitenflaechen, or kf when that is not > 0.
    double GetKfS() const;

    bool BerechneTabelle(const QStringList &Dauerstufen);
    bool BerechneReinhold();

    // stored fields (record order)
    double b = 0;
    double h = 0;
    double L = 0;
    double s = 0;
    double sneu = 0;
    double d = 0;
    double dd = 0;
    int d_dd_QuerschnittsForm = 0;
    int rohrstraenge = 1;
    double kfSeitenflaechen = 0;
    QString BodenArtSeitenflaechen;
    TRigolenVBerechnungsart Berechnungsart = Berechne_Laenge;

protected:
    // The designs of both types; Rohr chooses the pipe trench's storage coefficient, texts and
    // codes.
    double RigolenDauerstufe(bool Flag, double r, double kf, double D, bool Rohr);
    bool RigolenTabelle(const QStringList &Dauerstufen, bool Rohr);
    bool RigolenReinhold(bool Rohr);
    // Runs one design guarded; an internal error leaves status 0 and false.
    bool RigolenDesign(bool UseTable, const QStringList &Dauerstufen, bool Rohr);
    // Puts the side permeability to kf with the level-1 note (the two note texts differ).
    void UseKfForSides(const QString &FirstField);
    bool RigolenEvaluate(bool Flag, double &Ergebnis, double r151, double n, double kf, double D,
                         bool Rohr);
    // Storage coefficient with the pipes (see TRoRilV::BerechneSpeicherkoeffizient).
    double RohrSpeicherkoeffizient();
    // Storage the pipes add per metre of trench beyond the fill they take the place of, m³/m:
    // b * h * sneu = this + b * h * s whatever the height.
    double RohrZusatzspeicher();
    // Optimiser sweeps; StopAtFirst for the pipe trench.
    quint8 OptimizeRigole(const QStringList &Dauerstufen, const QStringList &DauerstufenRigole,
                          QStringList &Vorschlaege, bool StopAtFirst);
};

class TRoRilV : public TRigolenV
{
public:
    OB_STORED_CLASS
    explicit TRoRilV(TProjekt *Owner);
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TRoRilV>(Owner);
    }
    // The trench calculation first (its messages stay), then the pipe-trench design.
    bool Berechne(bool Suggest, bool UseTable, const QStringList &Dauerstufen,
                  const QStringList &DauerstufenRigole) override;
    quint8 Optimize(bool UseTable, const QStringList &Dauerstufen,
                    const QStringList &DauerstufenRigole, QStringList &Vorschlaege) override;
    bool EvaluateWith(bool Flag, double &Ergebnis, double r151, double n, double kf,
                      double D) override;
    double BerechneDauerstufe(bool Flag, double r, double n, double kf, double D) override;
    bool SetVorgabeZufluss(double Value) override;
    double GetSpeichervolumen() override;
    double GetRigolenvolumen() override;

    // Storage coefficient of the fill with the pipes: each pipe adds its inner volume fully and
    // takes its outer volume from the fill. Adds a level-2 note for a value outside (0.001, 1].
    double BerechneSpeicherkoeffizient();
    bool BerechneTabelle(const QStringList &Dauerstufen);
    bool BerechneReinhold();
};
