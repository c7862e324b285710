// Infiltration shaft: the time-step simulation at the finest steps the input allows (rain
// duration interval 1 min, time interval 1 s) and a full optimiser run with a heavy-rain table of
// 18 steps (5 min to 72 h), each against a single design step. Goal: the simulation below 50
// design steps, the optimiser at most 40.
// The simulation's result is checked against a plain second-by-second loop.

#include "BenchFair.h"

#include "uEventClasses.h"
#include "uSchachtV.h"

#include <QCoreApplication>

#include <cmath>
#include <numbers>

using namespace BenchFair;

namespace {

void Schacht(TSchachtV &s)
{
    s.rd = 1.0;
    s.rw = 0.1;
    s.kf = 1e-5;
    s.Ared = 300;
    s.fz = 1;
    s.Zulauf = 0.5;
    s.r151 = 100;
    s.n = 1;
}

// A heavy-rain table of 18 steps, frequency 1/a: duration (min) and rain intensity (l/(s*ha)).
QStringList Stufen()
{
    const double tabelle[][2] = {{5, 300},    {10, 200},   {15, 160},   {20, 135},  {30, 100},  {45, 76},
                                 {60, 60},    {90, 45},    {120, 37},   {180, 27},  {240, 22},  {360, 16},
                                 {540, 11.5}, {720, 9.2},  {1080, 6.7}, {1440, 5.4}, {2880, 3.1}, {4320, 2.2}};
    QStringList l;
    for (const auto &z : tabelle)
        l << QStringLiteral("1|%1|%2").arg(z[1]).arg(z[0]);
    return l;
}

// The impoundment height of the simulation, second by second from zero for every duration.
double PlainSimulation(TSchachtV &s)
{
    constexpr double pi = std::numbers::pi;
    const double iha = s.rd / 2.0, da = s.Aussendurchmesser(), ra = da / 2.0;
    const double grund = pi * da * da / 4.0, speicher = pi * iha * iha;
    double Vmax = 0;
    for (int T = 0; T <= 9000; T += s.rt * 60) {
        const double zufluss = s.BerechneQz(s.GetAred(), T / 60.0, s.n, s.r151);
        double V = 0, Q = 0;
        for (int k = 1; k <= T; k += s.st) {
            const double Qvor = Q, Vvor = V;
            Q = s.kf / 2.0 * (grund + pi * ra * (Vvor / speicher));
            V = s.st * zufluss - (Q + Qvor) / 2.0 * s.st + Vvor;
            Vmax = std::max(Vmax, V);
        }
    }
    return Vmax / speicher;
}

} // namespace

int main(int argc, char **argv)
{
    Prepare();
    QCoreApplication app(argc, argv);
    // The main program logs from level 1 on; the library's default also writes every debug
    // line (one file append per optimiser pass), which the program never does.
    EventHandler()->SetLogLevel(LOG_INFO);

    TSchachtV einzeln(nullptr);
    Schacht(einzeln);
    einzeln.SetRDatenTyp(vrdt_SNT);
    const QStringList stufe{QStringLiteral("1|60|60")};
    const TVariant schritt{"ein Bemessungsschritt", [&] {
                               einzeln.Berechne(false, true, stufe, {});
                               return einzeln.z;
                           }};

    // kf = 1E-5: the fill peaks at 140 minutes, so nearly every duration up to 150 minutes is
    // simulated second by second.
    TSchachtV sim(nullptr);
    Schacht(sim);
    sim.SetRDatenTyp(vrdt_Reinhold);
    sim.rt = 1;
    sim.st = 1;
    Compare("Schacht: Simulation mit 1 min / 1 s", schritt, {"Simulation", [&] {
                                                                 sim.Berechne(false, false, {}, {});
                                                                 return sim.Status == 1 ? sim.z : -1.0;
                                                             }},
            {50, true}, TCheck::Own);
    const double plain = PlainSimulation(sim);
    const double abw = std::fabs(sim.z - plain) / plain;
    std::printf("%-58s z = %.12g m, Sekundenschleife %.12g m, Abweichung %.2g %s\n\n", "", sim.z, plain, abw,
                abw <= 1e-9 ? "(gleich)" : "UNGÜLTIG");

    // Type B whose filter layer is far too tight for every diameter: the result has critical
    // notes, and the optimiser tries every larger diameter up to 3 m without finding one.
    TSchachtV opt(nullptr);
    Schacht(opt);
    opt.SetRDatenTyp(vrdt_SNT);
    opt.SchachtTypB = true;
    opt.kfFilterschicht = 1e-9;
    const QStringList stufen = Stufen();
    Compare("Schacht Typ B: Optimierung, 18 Dauerstufen", schritt, {"Optimierung", [&] {
                                                                       opt.rd = 1.0;
                                                                       opt.Berechne(true, true, stufen, {});
                                                                       return opt.Status == 2 ? opt.z : -1.0;
                                                                   }},
            {40, false}, TCheck::Own);
    return ExitCode() || abw > 1e-9;
}
