#include "uMuldenV.h"

#include "uStreamProps.h"

TMuldenV::TMuldenV(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    t = 0;
    kf = 1e-5;
    Zuflussarten = 1 | 2 | 4;
    Editoroptionen = 1;
}
