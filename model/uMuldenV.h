#pragma once
// Swale infiltration after DWA-A 138: swale volume or swale area.
//
// Stored fields and constructor defaults; the designs build on TCustomVersickerung
// (see uCustomVersickerung.h for how a type implements its design).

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
