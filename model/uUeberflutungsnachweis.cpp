#include "uUeberflutungsnachweis.h"

const TClassInfo &TUeberflutungsnachweis::StaticClassInfo()
{
    using C = TUeberflutungsnachweis;
    using P = TProps<C>;
    static const TClassInfo info("TUeberflutungsnachweis", &TComponent::StaticClassInfo(), {
        P::Float("AGes", &C::AGes),
        P::Float("AFag", &C::AFag),
        P::Float("CFag", &C::CFag),
        P::Integer("D", &C::D),
        P::Integer("N", &C::N),
        P::Float("QVoll", &C::QVoll),
        P::Integer("typ", &C::typ),
        P::Boolean("readnd", &C::readnd),
        P::Boolean("Option1", &C::Option1),
        P::Float("r530", &C::r530),
        P::Float("r1030", &C::r1030),
        P::Float("r1530", &C::r1530),
        P::Float("rD30", &C::rD30),
        P::Float("rD2", &C::rD2),
    });
    return info;
}
