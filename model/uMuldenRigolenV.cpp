#include "uMuldenRigolenV.h"

#include "uStreamProps.h"

TMuldenRigolenV::TMuldenRigolenV(TProjekt *Owner) : TMuldenV(Owner)
{
    Zuflussarten = 1;
    RDatenTypen = RDatenTypBit(vrdt_RR) | RDatenTypBit(vrdt_SNT);
}
