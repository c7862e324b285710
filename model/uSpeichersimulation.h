#pragma once
// Storage simulation of the rainwater tank: the stored tank options (the simulation itself
// builds on the project and these options).

#include "uComponentStream.h"

class TSpeichersimulationTankOptionen : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TSpeichersimulationTankOptionen(TComponent *Owner = nullptr) : TComponent(Owner) {}

    bool Aktiv = false;
    int GrundflaecheId = 0;
    double GrundflaecheUntenM2 = 0;
    double GrundflaecheObenM2 = 0;
    double SpeicherhoeheM = 0;
    double SpeicherlaengeM = 0;
    double HystereseMUnten = 0;
    double HystereseMOben = 0;
    bool NachspeisungInTank = false;
};
