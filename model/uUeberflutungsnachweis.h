#pragma once
// Flooding proof after DIN 1986-100: stored fields and constructor values (the calculation
// builds on this class).

#include "uComponentStream.h"

class TUeberflutungsnachweis : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TUeberflutungsnachweis(TComponent *Owner = nullptr) : TComponent(Owner) {}

    double AGes = 0;
    double AFag = 0;
    double CFag = 1;
    int D = 10;
    int N = 30;
    double QVoll = 0;
    int typ = 0;
    bool readnd = false;
    bool Option1 = false;
    double r530 = 0;
    double r1030 = 0;
    double r1530 = 0;
    double rD30 = 0;
    double rD2 = 0;
};
