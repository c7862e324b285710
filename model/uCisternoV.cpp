#include "uCisternoV.h"

const TClassInfo &TCisternoV::StaticClassInfo()
{
    using C = TCisternoV;
    using P = TProps<C>;
    static const TClassInfo info("TCisternoV", &TRigolenV::StaticClassInfo(), {
        P::Float("TankLaenge", &C::TankLaenge),
        P::Float("Tankbreite", &C::Tankbreite),
        P::Float("Tankhoehe", &C::Tankhoehe),
        P::Integer("Tankstapel", &C::Tankstapel),
        P::Integer("Tankreihen", &C::Tankreihen),
        P::String("ElementTyp", &C::ElementTyp),
        P::Float("s_bauelement", &C::s_bauelement),
        P::Boolean("indabmess", &C::indabmess),
        P::Integer("indabmessid", &C::indabmessid),
    });
    return info;
}

TCisternoV::TCisternoV(TProjekt *Owner) : TRigolenV(Owner)
{
    s = 0.95;
}

const TClassInfo &TSorbexTunnel::StaticClassInfo()
{
    using C = TSorbexTunnel;
    using P = TProps<C>;
    static const TClassInfo info("TSorbexTunnel", &TRigolenV::StaticClassInfo(), {
        P::Float("SysMaxLen", &C::SysMaxLen),
        P::Boolean("VolumenAbhaengig", &C::VolumenAbhaengig),
        P::Boolean("BeachteKiesbett", &C::BeachteKiesbett),
        P::Float("sKiesbett", &C::sKiesbett),
        P::Float("b_kiesbett", &C::b_kiesbett),
        P::Float("kalotte_laenge_im_kiesbett", &C::kalotte_laenge_im_kiesbett),
        P::Float("h_kiesbett", &C::h_kiesbett),
        P::Float("b_tunnel", &C::b_tunnel),
        P::Float("h_tunnel", &C::h_tunnel),
        P::Float("s_tunnel", &C::s_tunnel),
    });
    return info;
}

TSorbexTunnel::TSorbexTunnel(TProjekt *Owner) : TRigolenV(Owner)
{
    fz = 1.15;
}

const TClassInfo &TSorbexKasten::StaticClassInfo()
{
    static const TClassInfo info("TSorbexKasten", &TRoRilV::StaticClassInfo(), {
    });
    return info;
}

TSorbexKasten::TSorbexKasten(TProjekt *Owner) : TRoRilV(Owner)
{
}

const TClassInfo &TSorbexGitterbox::StaticClassInfo()
{
    static const TClassInfo info("TSorbexGitterbox", &TCisternoV::StaticClassInfo(), {
    });
    return info;
}

TSorbexGitterbox::TSorbexGitterbox(TProjekt *Owner) : TCisternoV(Owner)
{
}

void TCisternoV::GetErgebnisSymbol(bool, QString &Text)
{
    Text = Berechnungsart == Berechne_Hoehe ? QStringLiteral("H in m") : QStringLiteral("L in m");
}

void TCisternoV::GetErgebnisName(bool, QString &Text)
{
    Text = Berechnungsart == Berechne_Hoehe ? QStringLiteral("Systemhöhe") : QStringLiteral("Systemlänge");
}
