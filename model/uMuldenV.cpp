#include "uMuldenV.h"

const TClassInfo &TMuldenV::StaticClassInfo()
{
    using C = TMuldenV;
    using P = TProps<C>;
    static const TClassInfo info("TMuldenV", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("tx", &C::tx),
        P::Float("vsd", &C::vsd),
        P::Float("tiefe", &C::tiefe),
        P::Float("tleer", &C::tleer),
        P::Float("VsMulde", &C::VsMulde),
        P::Float("VMulde", &C::VMulde),
        P::Boolean("AlternativBerechnung", &C::AlternativBerechnung),
        // Further published names of the volume: a swale record carries it three times.
        P::Float("V", [](const C &c) { return c.VMulde; }, [](C &c, double v) { c.VMulde = v; }),
        P::Float("Vs", [](const C &c) { return c.VMulde; }, [](C &c, double v) { c.VMulde = v; }),
    });
    return info;
}

TMuldenV::TMuldenV(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    t = 0;
    kf = 1e-5;
    Zuflussarten = 1 | 2 | 4;
    Editoroptionen = 1;
}

void TMuldenV::GetErgebnisSymbol(bool, QString &Text)
{
    Text = AlternativBerechnung ? QStringLiteral("A in m²") : QStringLiteral("V in m³");
}

void TMuldenV::GetErgebnisName(bool, QString &Text)
{
    Text = AlternativBerechnung ? QStringLiteral("Muldenfläche") : QStringLiteral("Muldenvolumen");
}
