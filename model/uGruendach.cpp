#include "uGruendach.h"

#include "uStreamProps.h"

TGruendach::TGruendach(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    Ared = 0;
    AAs = 0;
    kf = 0;
    t = 10;
    RDatenTypen = RDatenTypBit(vrdt_RR) | RDatenTypBit(vrdt_SNT);
    Zuflussarten = 0;
    Eingabegruppen = 2;
    Faktoren = 0;
}

TEinstaudach::TEinstaudach(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    RDatenTypen = RDatenTypBit(vrdt_RR) | RDatenTypBit(vrdt_SNT);
    Zuflussarten = 1 | 2;
    Eingabegruppen = 2;
    Faktoren = 1;
}

TPumpschacht::TPumpschacht(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    Zuflussarten = 0;
    Eingabegruppen = 0;
    Faktoren = 0;
}
