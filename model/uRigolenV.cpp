#include "uRigolenV.h"

#include "uStreamProps.h"

TRigolenV::TRigolenV(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    SupportsVorgabeZufluss = true;
    Zuflussarten = 1 | 2;
    Editoroptionen = 1;
}

TRoRilV::TRoRilV(TProjekt *Owner) : TRigolenV(Owner)
{
    SupportsVorgabeZufluss = true;
}
