#pragma once
// Road-side drainage: swale gutter / road swale and kerb / V gutter.
//
// Stored fields and constructor defaults; the designs build on TCustomVersickerung
// (see uCustomVersickerung.h for how a type implements its design).

#include "uCustomVersickerung.h"

class TCustomStrassenVersickerung : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TCustomStrassenVersickerung(TProjekt *Owner);
    int RecordCount() const override { return 1; }
    bool CanClone() const override { return false; }

    // stored fields (record order)
    double Rauheit = 0;
    QString RauheitMaterial;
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

    // stored fields (record order)
    double Tiefe = 0;
    double Breite = 0;
    double Laengsneigung = 0;
    double Querneigung = 0;
    bool AlsSpitzrinne = false;
};
