#pragma once
// Gutter and pipe discharge item of a project: checks whether a pipe (full flow after
// Prandtl-Colebrook) or an open gutter (Gauckler-Manning-Strickler) carries the design discharge
// of the areas linked to it plus a constant inflow.

#include "uComponentStream.h"

#include <QString>

class TRinneRohrAbfluss : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TRinneRohrAbfluss(TComponent *Owner = nullptr);

    // ---- stored fields (record order) ----
    int uid = 0;
    QString bezeichner = QStringLiteral("Berechnung");
    double Ae = 0;
    double Au = 0;          // m², effective area drained
    int bv = 0;             // 0 pipe, 1 channel of a chosen shape, 2 open gutter
    int rinnentyp = 0;      // 0 rectangle, 1 triangle, 2 trapezoid
    double Qzu = 0;         // l/s
    double lle = 0;         // % gradient
    double kbs = 1.5;       // pipe: kb in mm; gutter: kSt in m^(1/3)/s
    double b = 0;           // m
    double h = 0;           // m
    double m = 0;           // side slope 1:m
    double m_l = 0;         // m, length of the sloped side
    double di = 0;          // mm
    double v = 0.00000131;  // m²/s
    // A new calculation starts with the standard gravity, so that a pipe is never refused for a
    // value the user never saw.
    double g = 9.81;        // m/s²
    double regenspende = 300; // l/(s·ha)

    // ---- computed (not stored) ----
    double QBem = 0;         // l/s design discharge
    double QVoll = 0;        // l/s full-flow capacity of the pipe
    double QVerhaeltnis = 0; // QBem / QVoll
    double QRinne = 0;       // l/s capacity of the gutter
    QString Fehlertext;      // the missing inputs, names joined by ", "
    bool Selected = false;   // the editor's mark

    // Clears the missing inputs and calculates the variant of bv; false with missing inputs,
    // after a failure (logged) and for an unknown bv.
    bool Berechne();
    // Hydraulic radius in m: for bv 2 that of the last calculation, otherwise from the shape of
    // rinnentyp and b, h, m_l. Raises EMathError (logged) for a shape that has none.
    double getRhy() const;
    // True when the item is under-sized: pipe QVoll below QBem, gutter QRinne below QBem.
    bool CheckKapazitaet() const;

    TStreamResult SaveToStream(QIODevice &Stream) const;
    TStreamResult LoadFromStream(QIODevice &Stream);

private:
    bool BerechneRohr();
    bool BerechneGerinne();
    bool BerechneKanal();
    void AddFehlend(const QString &Name);
    double BerechneQBem() const { return Au * 0.0001 * regenspende + Qzu; }

    double m_rhy = 0; // hydraulic radius of the last open-gutter calculation
};
