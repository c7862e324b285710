#pragma once
// Road-side drainage: swale gutter / road swale and kerb / V gutter.
//
// Stored fields and constructor defaults; the designs build on TCustomVersickerung
// (see uCustomVersickerung.h for how a type implements its design).

#include "uCustomVersickerung.h"

class TCustomStrassenVersickerung : public TCustomVersickerung
{
public:
    explicit TCustomStrassenVersickerung(TProjekt *Owner);
    int RecordCount() const override { return 1; }
    bool CanClone() const override { return false; }

    // stored fields (record order)
    double Rauheit = 0;
    QString RauheitMaterial;

    static void DefineProperties(TPropertyTable &Table);
    const TPropertyTable &Properties() const override;
};

class TMuldenrinneStrassenMulde : public TCustomStrassenVersickerung
{
public:
    explicit TMuldenrinneStrassenMulde(TProjekt *Owner);
    QString ClassName() const override { return QStringLiteral("TMuldenrinneStrassenMulde"); }
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TMuldenrinneStrassenMulde>(Owner);
    }

    // stored fields (record order)
    double Breite = 0;
    double Tiefe = 0;
    double Neigung = 0;
    bool AlsStrassenmulde = false;

    static void DefineProperties(TPropertyTable &Table);
    const TPropertyTable &Properties() const override;
};

class TBordSpitzrinne : public TCustomStrassenVersickerung
{
public:
    explicit TBordSpitzrinne(TProjekt *Owner);
    QString ClassName() const override { return QStringLiteral("TBordSpitzrinne"); }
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

    static void DefineProperties(TPropertyTable &Table);
    const TPropertyTable &Properties() const override;
};
