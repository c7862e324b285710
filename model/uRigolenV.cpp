#include "uRigolenV.h"

const TClassInfo &TRigolenV::StaticClassInfo()
{
    using C = TRigolenV;
    using P = TProps<C>;
    static const TClassInfo info("TRigolenV", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("b", &C::b),
        P::Float("h", &C::h),
        P::Float("L", &C::L),
        P::Float("s", &C::s),
        P::Float("sneu", &C::sneu),
        P::Float("d", &C::d),
        P::Float("dd", &C::dd),
        P::Integer("d_dd_QuerschnittsForm", &C::d_dd_QuerschnittsForm),
        P::Integer("rohrstraenge", &C::rohrstraenge),
        P::Float("kfSeitenflaechen", &C::kfSeitenflaechen),
        P::String("BodenArtSeitenflaechen", &C::BodenArtSeitenflaechen),
        P::Enum("Berechnungsart", &C::Berechnungsart, {"Berechne_Laenge", "Berechne_Hoehe"}),
    });
    return info;
}

TRigolenV::TRigolenV(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    SupportsVorgabeZufluss = true;
    Zuflussarten = 1 | 2;
    Editoroptionen = 1;
}

const TClassInfo &TRoRilV::StaticClassInfo()
{
    static const TClassInfo info("TRoRilV", &TRigolenV::StaticClassInfo(), {
    });
    return info;
}

TRoRilV::TRoRilV(TProjekt *Owner) : TRigolenV(Owner)
{
    SupportsVorgabeZufluss = true;
}

void TRigolenV::GetErgebnisSymbol(bool, QString &Text)
{
    Text = Berechnungsart == Berechne_Hoehe ? QStringLiteral("H in m") : QStringLiteral("L in m");
}

void TRigolenV::GetErgebnisName(bool, QString &Text)
{
    Text = Berechnungsart == Berechne_Hoehe ? QStringLiteral("Rigolenhöhe") : QStringLiteral("Rigolenlänge");
}
