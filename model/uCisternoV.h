#pragma once
// Manufacturer tank, tunnel, crate and grid-box systems built from elements.
//
// Stored fields and constructor defaults; the designs build on TCustomVersickerung
// (see uCustomVersickerung.h for how a type implements its design).

#include "uRigolenV.h"

class TCisternoV : public TRigolenV
{
public:
    OB_STORED_CLASS
    explicit TCisternoV(TProjekt *Owner);
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TCisternoV>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("TCisterno-V"); }
    int RecordCount() const override { return 1; }

    // stored fields (record order)
    double TankLaenge = 0.325;
    double Tankbreite = 2.4;
    double Tankhoehe = 0.6;
    int Tankstapel = 1;
    int Tankreihen = 1;
    QString ElementTyp;
    double s_bauelement = 0;
    bool indabmess = false;
    int indabmessid = 0;
};

class TSorbexTunnel : public TRigolenV
{
public:
    OB_STORED_CLASS
    explicit TSorbexTunnel(TProjekt *Owner);
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TSorbexTunnel>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("TSorbexTunnel"); }
    int RecordCount() const override { return 1; }

    // stored fields (record order)
    double SysMaxLen = 0;
    bool VolumenAbhaengig = false;
    bool BeachteKiesbett = true;
    double sKiesbett = 33;
    double b_kiesbett = 0;
    double kalotte_laenge_im_kiesbett = 0;
    double h_kiesbett = 0;
    double b_tunnel = 0;
    double h_tunnel = 0;
    double s_tunnel = 0;
};

class TSorbexKasten : public TRoRilV
{
public:
    OB_STORED_CLASS
    explicit TSorbexKasten(TProjekt *Owner);
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TSorbexKasten>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("TSorbexKasten"); }
    int RecordCount() const override { return 1; }
};

class TSorbexGitterbox : public TCisternoV
{
public:
    OB_STORED_CLASS
    explicit TSorbexGitterbox(TProjekt *Owner);
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TSorbexGitterbox>(Owner);
    }
    QString RecordName() const override { return QStringLiteral("TSorbexGitterbox"); }
    int RecordCount() const override { return 1; }
};
