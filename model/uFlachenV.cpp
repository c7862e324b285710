#include "uFlachenV.h"

const TClassInfo &TFlachenV::StaticClassInfo()
{
    using C = TFlachenV;
    using P = TProps<C>;
    static const TClassInfo info("TFlachenV", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("sf", &C::sf),
        P::Boolean("Pflasterung", &C::Pflasterung),
        P::Float("kff", &C::kff),
        P::Float("asvorg", &C::asvorg),
        P::Boolean("ASVorgabe", &C::ASVorgabe),
        P::Float("ASfug_erf", &C::ASfug_erf),
        P::Float("ASunt_erf", &C::ASunt_erf),
        P::Float("kfErf", &C::kfErf),
    });
    return info;
}

TFlachenV::TFlachenV(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    t = 10;
    kf = 0;
    Zuflussarten = 1 | 4;
    Editoroptionen = 0;
    NeedsDauerVorgabe = true;
}

void TFlachenV::GetErgebnisSymbol(bool, QString &Text)
{
    Text = QStringLiteral("A in m²");
}

void TFlachenV::GetErgebnisName(bool, QString &Text)
{
    Text = QStringLiteral("Versickerungsfläche");
}
