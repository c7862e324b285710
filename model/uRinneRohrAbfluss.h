#pragma once
// Gutter and pipe discharge item of a project: stored fields and constructor values (the
// calculation builds on this class).

#include "uComponentStream.h"

#include <QString>

class TRinneRohrAbfluss : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TRinneRohrAbfluss(TComponent *Owner = nullptr);

    int uid = 0;
    QString bezeichner = QStringLiteral("Berechnung");
    double Ae = 0;
    double Au = 0;
    int bv = 0;
    int rinnentyp = 0;
    double Qzu = 0;
    double lle = 0;
    double kbs = 1.5;
    double b = 0;
    double h = 0;
    double m = 0;
    double m_l = 0;
    double di = 0;
    double v = 0.00000131;
    double g = 0;
    double regenspende = 300;

    bool Selected = false; // the editor's mark (not stored)
};
