#include "uSchachtV.h"

const TClassInfo &TSchachtV::StaticClassInfo()
{
    using C = TSchachtV;
    using P = TProps<C>;
    static const TClassInfo info("TSchachtV", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("rd", &C::rd),
        P::Float("rw", &C::rw),
        P::Float("ls", &C::ls),
        P::Float("z", &C::z),
        P::Float("d", &C::d),
        P::Float("iha", &C::iha),
        P::Float("gha", &C::gha),
        P::Integer("rt", &C::rt),
        P::Integer("st", &C::st),
        P::Float("Grundwassertiefe", &C::Grundwassertiefe),
        P::Float("Zulauf", &C::Zulauf),
        P::Float("MaximalGWH", &C::MaximalGWH),
        P::Boolean("SVAlternativGW", &C::SVAlternativGW),
        P::Boolean("SVGWNichtBeruecksichtigen", &C::SVGWNichtBeruecksichtigen),
        P::Boolean("SchachtTypB", &C::SchachtTypB),
        P::Float("kfFilterschicht", &C::kfFilterschicht),
        P::Float("kfFilterschichtErf", &C::kfFilterschichtErf),
        P::String("FilterschichtBodenArt", &C::FilterschichtBodenArt),
        P::Float("Filterschicht", &C::Filterschicht),
        P::Float("Untergrund", &C::Untergrund),
    });
    return info;
}

TSchachtV::TSchachtV(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    SupportsVorgabeZufluss = true;
    Zuflussarten = 1 | 2;
    Faktoren = 1;
}

void TSchachtV::GetErgebnisSymbol(bool, QString &Text)
{
    Text = QStringLiteral("V in m³");
}

void TSchachtV::GetErgebnisName(bool, QString &Text)
{
    Text = QStringLiteral("Schachtvolumen");
}
