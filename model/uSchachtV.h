#pragma once
// Infiltration shaft (types A and B).
//
// Stored fields and constructor defaults; the designs build on TCustomVersickerung
// (see uCustomVersickerung.h for how a type implements its design).

#include "uCustomVersickerung.h"

class TSchachtV : public TCustomVersickerung
{
public:
    OB_STORED_CLASS
    explicit TSchachtV(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TSchachtV>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("Schacht-V"); }
    int RecordCount() const override { return 2; }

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
};
