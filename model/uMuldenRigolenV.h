#pragma once
// Swale-trench element: a swale on top of a gravel trench.
//
// Stored fields and constructor defaults; the designs build on TCustomVersickerung
// (see uCustomVersickerung.h for how a type implements its design).

#include "uMuldenV.h"
#include "uRigolenV.h"

class TMuldenRigolenV : public TMuldenV
{
public:
    OB_STORED_CLASS
    explicit TMuldenRigolenV(TProjekt *Owner);
    // Part true: the trench row, else the swale row.
    void GetErgebnisSymbol(bool Part, QString &Text) override;
    void GetErgebnisName(bool Part, QString &Text) override;
    std::unique_ptr<TCustomVersickerung> NewInstance(TProjekt *Owner) const override
    {
        return std::make_unique<TMuldenRigolenV>(Owner);
    }

    // stored fields (record order)
    double b = 0;
    double bMulde = 0;
    double h = 0;
    double s = 0;
    double d = 0;
    double dd = 0;
    double QDrossel = 0;
    double nRigole = 0;
    double kfRigole = 0;
    bool UeberlaufDrossel = false;
    QString BodenArtRigole;
    QString RTNNameRigole;
    QString SNTabellenNameRigole;
    QStringList SNTDauerstufenRigole;
    TVersickerungRDatenTyp RDatenTypRigole = vrdt_Automatic;
    QString OrtsnameRigole;
    double LDSRigole = 0;
    double UDSRigole = 0;
    bool AlsRohrRigole = false;
    int d_dd_QuerschnittsForm = 0;
    double L = 0;
    double sneu = 0;
    double TRigole = 0;
    double AAsRigole = 0;
    double QsRigole = 0;
    double RTNRigole = 0;
    double tiefeRigole = 0;
    int rohrstraenge = 1;
    double kfSeitenflaechen = 0;
    QString BodenArtSeitenflaechen;
    bool zAnhandAAsVorgabe = false;
    TRigolenVBerechnungsart Berechnungsart = Berechne_Laenge;

    // run-time members (not stored)
    QStringList OrtWerteRigole;   // trench steps without "*" entries
    QStringList RTResultListRigole; // per-step values of the trench
    TErgebnisList ErgebnisseRigole{this};
};
