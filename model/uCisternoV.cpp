#include "uCisternoV.h"

#include "uStreamProps.h"

TCisternoV::TCisternoV(TProjekt *Owner) : TRigolenV(Owner)
{
    s = 0.95;
}

TSorbexTunnel::TSorbexTunnel(TProjekt *Owner) : TRigolenV(Owner)
{
    fz = 1.15;
}

TSorbexKasten::TSorbexKasten(TProjekt *Owner) : TRoRilV(Owner)
{
}

TSorbexGitterbox::TSorbexGitterbox(TProjekt *Owner) : TCisternoV(Owner)
{
}
