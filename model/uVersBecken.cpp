#include "uVersBecken.h"

#include "uStreamProps.h"

TVersBecken::TVersBecken(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    RDatenTypen = RDatenTypBit(vrdt_RR) | RDatenTypBit(vrdt_SNT);
    Faktoren = 1 | 2;
    Zuflussarten = 2;
}

TRegenRR::TRegenRR(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    RDatenTypen = RDatenTypBit(vrdt_RR) | RDatenTypBit(vrdt_SNT);
    Faktoren = 1 | 2;
    Zuflussarten = 0;
}
