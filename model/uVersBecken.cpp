#include "uVersBecken.h"

const TClassInfo &TVersBecken::StaticClassInfo()
{
    using C = TVersBecken;
    using P = TProps<C>;
    static const TClassInfo info("TVersBecken", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("vb_qsIn", &C::vb_qsIn),
        P::Float("vb_BTiefe", &C::vb_BTiefe),
        P::Float("vb_BoeschNeigung", &C::vb_BoeschNeigung),
        P::Float("vb_SeitenVLB", &C::vb_SeitenVLB),
        P::Float("vb_Seitenlaenge", &C::vb_Seitenlaenge),
        P::Float("vb_Seitenbreite", &C::vb_Seitenbreite),
        P::Boolean("vb_useRelevanteD", &C::vb_useRelevanteD),
    });
    return info;
}

TVersBecken::TVersBecken(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    RDatenTypen = RDatenTypBit(vrdt_RR) | RDatenTypBit(vrdt_SNT);
    Faktoren = 1 | 2;
    Zuflussarten = 2;
}

const TClassInfo &TRegenRR::StaticClassInfo()
{
    using C = TRegenRR;
    using P = TProps<C>;
    static const TClassInfo info("TRegenRR", &TCustomVersickerung::StaticClassInfo(), {
        P::Float("Qt24", &C::Qt24),
        P::Float("Qdrv", &C::Qdrv),
        P::Float("tf", &C::tf),
    });
    return info;
}

TRegenRR::TRegenRR(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    RDatenTypen = RDatenTypBit(vrdt_RR) | RDatenTypBit(vrdt_SNT);
    Faktoren = 1 | 2;
    Zuflussarten = 0;
}

void TVersBecken::GetErgebnisSymbol(bool, QString &Text)
{
    Text = QStringLiteral("V in m³");
}

void TVersBecken::GetErgebnisName(bool, QString &Text)
{
    Text = QStringLiteral("Beckenvolumen");
}

void TRegenRR::GetErgebnisSymbol(bool, QString &Text)
{
    Text = QStringLiteral("V in m³");
}

void TRegenRR::GetErgebnisName(bool, QString &Text)
{
    Text = QStringLiteral("Rückhaltevolumen");
}
