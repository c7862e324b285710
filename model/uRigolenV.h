#pragma once
// Trench and pipe-trench infiltration after DWA-A 138: trench length or height.
//
// Stored fields and constructor defaults; the designs build on TCustomVersickerung
// (see uCustomVersickerung.h for how a type implements its design).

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
};
