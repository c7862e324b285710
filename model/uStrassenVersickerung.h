#pragma once
// Road-side drainage: swale gutter / road swale and kerb / V gutter.
//
// These types carry road runoff instead of infiltrating it: the design discharge of the given
// duration is compared with the gutter capacity after Manning-Strickler. The system editor sets
// UseTable and calls BerechneQRinne; Berechne runs the same design.

#include "uCustomVersickerung.h"

class TCustomStrassenVersickerung : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TCustomStrassenVersickerung(TProjekt *Owner);
    int RecordCount() const override { return 1; }
    bool CanClone() const override { return false; }

    // Design discharge QBem (l/s) of the duration t; with UseTable from the step of that duration.
    bool BerechneQBem(const QStringList &Dauerstufen);
    // Design discharge, gutter capacity and their check.
    bool BerechneQRinne(const QStringList &Dauerstufen);
    // The base entry runs the same design.
    bool Berechne(bool Suggest, bool UseTable, const QStringList &Dauerstufen,
                  const QStringList &DauerstufenRigole) override;
    // Gutter capacity in l/s; raises on unusable geometry.
    virtual double BerechneRinnenabfluss() = 0;

    // stored fields (record order)
    double Rauheit = 0;
    QString RauheitMaterial;

    // results (not stored), l/s
    double QBem = 0;
    double QRinne = 0;
};

class TMuldenrinneStrassenMulde : public TCustomStrassenVersickerung
{
public:
    OB_STORED_CLASS
    explicit TMuldenrinneStrassenMulde(TProjekt *Owner);
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TMuldenrinneStrassenMulde>(Owner);
    }
    // Depth of the calculation: Tiefe, or 0.03 m without one.
    double GetRechentiefe() const;
    double BerechneRinnenabfluss() override;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;

    // stored fields (record order)
    double Breite = 0;
    double Tiefe = 0;
    double Neigung = 0;
    bool AlsStrassenmulde = false;
};

class TBordSpitzrinne : public TCustomStrassenVersickerung
{
public:
    OB_STORED_CLASS
    explicit TBordSpitzrinne(TProjekt *Owner);
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TBordSpitzrinne>(Owner);
    }
    // Water depth at the kerb and water surface width; raise "Ungültiger Wert für
    // Rinnenquerneigung." when neither follows from the inputs.
    double GetRinnentiefe() const;
    double GetRinnenbreite() const;
    double BerechneRinnenabfluss() override;
    void GetParamText(TVersickStrRequest &Request, QString &Text) override;

    // stored fields (record order)
    double Tiefe = 0;
    double Breite = 0;
    double Laengsneigung = 0;
    double Querneigung = 0;
    bool AlsSpitzrinne = false;
};
