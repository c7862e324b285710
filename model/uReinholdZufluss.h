#pragma once
// The inflow of the closed-form designs by the Reinhold formula (swale, trench, pipe trench).

#include "uCustomVersickerung.h"
#include "uSysTools.h"

// The rain on Au at the duration D plus the network inflow, but no throttle outflow: the critical
// duration of these designs has no term for a throttle (subtracting one gives the volume or length
// at a duration that is not the critical one, down to a negative size), and the editor offers no
// throttle with Reinhold rain data. A given inflow replaces the computed one (as in BerechneQz).
// A stored throttle outflow that is left out is said in the design's messages.
inline double ReinholdZufluss(TCustomVersickerung &System, double Au, double D)
{
    if (System.SupportsVorgabeZufluss && System.VorgabeZuflussAktiv)
        return System.VorgabeZufluss;
    double q = Au * System.ReinholdIntensity(D, System.n, System.r151) * 1e-7;
    if (System.Zuflussarten & 1)
        q += System.Vernetzungszufluss / 1000.0;
    if ((System.Zuflussarten & 2) && System.Qdr > 0)
        System.AddMeldung(QStringLiteral("Die Drosselabflussmenge (%1 l/s) wird bei der Bemessung mit "
                                         "REINHOLDschen Niederschlagsdaten nicht berücksichtigt.")
                                  .arg(FloatToStrF(System.Qdr, 8, 2)) +
                              QStringLiteral(";;"),
                          1);
    return q;
}
