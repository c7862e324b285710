#include "uRinneRohrAbfluss.h"

#include <QRandomGenerator>

const TClassInfo &TRinneRohrAbfluss::StaticClassInfo()
{
    using C = TRinneRohrAbfluss;
    using P = TProps<C>;
    static const TClassInfo info("TRinneRohrAbfluss", &TComponent::StaticClassInfo(), {
        P::Integer("uid", &C::uid),
        P::String("bezeichner", &C::bezeichner),
        P::Float("Ae", &C::Ae),
        P::Float("Au", &C::Au),
        P::Integer("bv", &C::bv),
        P::Integer("rinnentyp", &C::rinnentyp),
        P::Float("Qzu", &C::Qzu),
        P::Float("lle", &C::lle),
        P::Float("kbs", &C::kbs),
        P::Float("b", &C::b),
        P::Float("h", &C::h),
        P::Float("m", &C::m),
        P::Float("m_l", &C::m_l),
        P::Float("di", &C::di),
        P::Float("v", &C::v),
        P::Float("g", &C::g),
        P::Float("regenspende", &C::regenspende),
    });
    return info;
}

TRinneRohrAbfluss::TRinneRohrAbfluss(TComponent *Owner) : TComponent(Owner)
{
    uid = int(QRandomGenerator::global()->bounded(32767));
}
