#include "uMuldenRigolenV.h"

const TClassInfo &TMuldenRigolenV::StaticClassInfo()
{
    using C = TMuldenRigolenV;
    using P = TProps<C>;
    static const TClassInfo info("TMuldenRigolenV", &TMuldenV::StaticClassInfo(), {
        P::Float("b", &C::b),
        P::Float("bMulde", &C::bMulde),
        P::Float("h", &C::h),
        P::Float("s", &C::s),
        P::Float("d", &C::d),
        P::Float("dd", &C::dd),
        P::Float("QDrossel", &C::QDrossel),
        P::Float("nRigole", &C::nRigole),
        P::Float("kfRigole", &C::kfRigole),
        P::Boolean("UeberlaufDrossel", &C::UeberlaufDrossel),
        P::String("BodenArtRigole", &C::BodenArtRigole),
        P::String("RTNNameRigole", &C::RTNNameRigole),
        P::String("SNTabellenNameRigole", &C::SNTabellenNameRigole),
        P::Strings("SNTDauerstufenRigole", &C::SNTDauerstufenRigole),
        P::Enum("RDatenTypRigole", &C::RDatenTypRigole, RDatenTypNamen()),
        P::String("OrtsnameRigole", &C::OrtsnameRigole),
        P::Float("LDSRigole", &C::LDSRigole),
        P::Float("UDSRigole", &C::UDSRigole),
        P::Boolean("AlsRohrRigole", &C::AlsRohrRigole),
        P::Integer("d_dd_QuerschnittsForm", &C::d_dd_QuerschnittsForm),
        P::Float("L", &C::L),
        P::Float("sneu", &C::sneu),
        P::Float("TRigole", &C::TRigole),
        P::Float("AAsRigole", &C::AAsRigole),
        P::Float("QsRigole", &C::QsRigole),
        P::Float("RTNRigole", &C::RTNRigole),
        P::Float("tiefeRigole", &C::tiefeRigole),
        P::Integer("rohrstraenge", &C::rohrstraenge),
        P::Float("kfSeitenflaechen", &C::kfSeitenflaechen),
        P::String("BodenArtSeitenflaechen", &C::BodenArtSeitenflaechen),
        P::Boolean("zAnhandAAsVorgabe", &C::zAnhandAAsVorgabe),
        P::Enum("Berechnungsart", &C::Berechnungsart, {"Berechne_Laenge", "Berechne_Hoehe"}),
    });
    return info;
}

TMuldenRigolenV::TMuldenRigolenV(TProjekt *Owner) : TMuldenV(Owner)
{
    Zuflussarten = 1;
    RDatenTypen = RDatenTypBit(vrdt_RR) | RDatenTypBit(vrdt_SNT);
}

void TMuldenRigolenV::GetErgebnisSymbol(bool Part, QString &Text)
{
    if (Part)
        Text = Berechnungsart == Berechne_Hoehe ? QStringLiteral("H in m") : QStringLiteral("L in m");
    else
        TMuldenV::GetErgebnisSymbol(Part, Text);
}

void TMuldenRigolenV::GetErgebnisName(bool Part, QString &Text)
{
    if (Part)
        Text = Berechnungsart == Berechne_Hoehe ? QStringLiteral("Rigolenhöhe") : QStringLiteral("Rigolenlänge");
    else
        TMuldenV::GetErgebnisName(Part, Text);
}
