#include "uFlachenV.h"

#include "uStreamProps.h"

TFlachenV::TFlachenV(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    t = 10;
    kf = 0;
    Zuflussarten = 1 | 4;
    Editoroptionen = 0;
    NeedsDauerVorgabe = true;
}
