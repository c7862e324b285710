#include "uSchachtV.h"

#include "uStreamProps.h"

TSchachtV::TSchachtV(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    SupportsVorgabeZufluss = true;
    Zuflussarten = 1 | 2;
    Faktoren = 1;
}
