#pragma once
// Infiltration basin and rain retention space (DWA-A 117).
//
// Stored fields and constructor defaults; the designs build on TCustomVersickerung
// (see uCustomVersickerung.h for how a type implements its design).

#include "uCustomVersickerung.h"

class TVersBecken : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TVersBecken(TProjekt *Owner);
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
};

class TRegenRR : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TRegenRR(TProjekt *Owner);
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
};
