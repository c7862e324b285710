#include "uStrassenVersickerung.h"

#include "uStreamProps.h"

TCustomStrassenVersickerung::TCustomStrassenVersickerung(TProjekt *Owner) : TCustomVersickerung(Owner)
{
    Zuflussarten = 0;
    Eingabegruppen = 2;
    NeedsDauerVorgabe = true;
}

TMuldenrinneStrassenMulde::TMuldenrinneStrassenMulde(TProjekt *Owner) : TCustomStrassenVersickerung(Owner)
{
}

TBordSpitzrinne::TBordSpitzrinne(TProjekt *Owner) : TCustomStrassenVersickerung(Owner)
{
}
