#include "uStrassenVersickerung.h"

const TClassInfo &TCustomStrassenVersickerung::StaticClassInfo()
{
    using C = TCustomStrassenVersickerung;
    using P = TProps<C>;
    static const TClassInfo info("TCustomStrassenVersickerung", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("Rauheit", &C::Rauheit),
        P::String("RauheitMaterial", &C::RauheitMaterial),
    });
    return info;
}

TCustomStrassenVersickerung::TCustomStrassenVersickerung(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    Zuflussarten = 0;
    Eingabegruppen = 2;
    NeedsDauerVorgabe = true;
}

const TClassInfo &TMuldenrinneStrassenMulde::StaticClassInfo()
{
    using C = TMuldenrinneStrassenMulde;
    using P = TProps<C>;
    static const TClassInfo info("TMuldenrinneStrassenMulde", &TCustomStrassenVersickerung::StaticClassInfo(), {
        P::Float("Breite", &C::Breite),
        P::Float("Tiefe", &C::Tiefe),
        P::Float("Neigung", &C::Neigung),
        P::Boolean("AlsStrassenmulde", &C::AlsStrassenmulde),
    });
    return info;
}

TMuldenrinneStrassenMulde::TMuldenrinneStrassenMulde(TProjekt *Owner) : TCustomStrassenVersickerung(Owner)
{
}

const TClassInfo &TBordSpitzrinne::StaticClassInfo()
{
    using C = TBordSpitzrinne;
    using P = TProps<C>;
    static const TClassInfo info("TBordSpitzrinne", &TCustomStrassenVersickerung::StaticClassInfo(), {
        P::Float("Tiefe", &C::Tiefe),
        P::Float("Breite", &C::Breite),
        P::Float("Laengsneigung", &C::Laengsneigung),
        P::Float("Querneigung", &C::Querneigung),
        P::Boolean("AlsSpitzrinne", &C::AlsSpitzrinne),
    });
    return info;
}

TBordSpitzrinne::TBordSpitzrinne(TProjekt *Owner) : TCustomStrassenVersickerung(Owner)
{
}
