#include "uSpeichersimulation.h"

const TClassInfo &TSpeichersimulationTankOptionen::StaticClassInfo()
{
    using C = TSpeichersimulationTankOptionen;
    using P = TProps<C>;
    static const TClassInfo info("TSpeichersimulationTankOptionen", &TComponent::StaticClassInfo(), {
        P::Boolean("Aktiv", &C::Aktiv),
        P::Integer("GrundflaecheId", &C::GrundflaecheId),
        P::Float("GrundflaecheUntenM2", &C::GrundflaecheUntenM2),
        P::Float("GrundflaecheObenM2", &C::GrundflaecheObenM2),
        P::Float("SpeicherhoeheM", &C::SpeicherhoeheM),
        P::Float("SpeicherlaengeM", &C::SpeicherlaengeM),
        P::Float("HystereseMUnten", &C::HystereseMUnten),
        P::Float("HystereseMOben", &C::HystereseMOben),
        P::Boolean("NachspeisungInTank", &C::NachspeisungInTank),
    });
    return info;
}
