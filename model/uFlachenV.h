#pragma once
// Surface infiltration after DWA-A 138: the required infiltration area As.
//
// Stored fields and constructor defaults; the designs build on TCustomVersickerung
// (see uCustomVersickerung.h for how a type implements its design).

#include "uCustomVersickerung.h"

class TFlachenV : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TFlachenV(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TFlachenV>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Flächen-V"); }
    int RecordCount() const override { return 2; }

    // stored fields (record order)
    double sf = 1;
    bool Pflasterung = false;
    double kff = 0;
    double asvorg = 0;
    bool ASVorgabe = false;
    double ASfug_erf = 0;
    double ASunt_erf = 0;
    double kfErf = 0;
};
