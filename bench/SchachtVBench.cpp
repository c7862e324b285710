// Infiltration shaft: the time-step simulation at the finest steps the input allows (rain
// duration interval 1 min, time interval 1 s) and a full optimiser run on a failing shaft,
// each against a single design step (the table design over one design-rain step).

#include "uSchachtV.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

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

QStringList Stufen()
{
    return {QStringLiteral("1|300|5"),  QStringLiteral("1|200|10"), QStringLiteral("1|160|15"),
            QStringLiteral("1|100|30"), QStringLiteral("1|60|60"),   QStringLiteral("1|35|120")};
}

void BM_SchachtEinzelschritt(benchmark::State &State)
{
    TSchachtV s(nullptr);
    Schacht(s);
    s.SetRDatenTyp(vrdt_SNT);
    const QStringList stufe{QStringLiteral("1|60|60")};
    for (auto _ : State) {
        s.Berechne(false, true, stufe, {});
        benchmark::DoNotOptimize(s.z);
    }
}
BENCHMARK(BM_SchachtEinzelschritt)->Unit(benchmark::kMicrosecond);

void BM_SchachtSimulationFeinsteSchritte(benchmark::State &State)
{
    // kf = 1E-5: the fill peaks at 140 minutes, so nearly every duration up to 150 minutes is
    // simulated second by second.
    TSchachtV s(nullptr);
    Schacht(s);
    s.SetRDatenTyp(vrdt_Reinhold);
    s.rt = 1;
    s.st = 1;
    for (auto _ : State) {
        s.Berechne(false, false, {}, {});
        benchmark::DoNotOptimize(s.z);
    }
    if (s.Status != 1)
        State.SkipWithError("Simulation ohne Ergebnis");
}
BENCHMARK(BM_SchachtSimulationFeinsteSchritte)->Unit(benchmark::kMillisecond);

void BM_SchachtOptimierungOhneLoesung(benchmark::State &State)
{
    // Type B whose filter layer is far too tight for every diameter: the result has critical
    // notes, and the optimiser tries every larger diameter up to 3 m without finding one.
    TSchachtV s(nullptr);
    Schacht(s);
    s.SetRDatenTyp(vrdt_SNT);
    s.SchachtTypB = true;
    s.kfFilterschicht = 1e-9;
    const QStringList stufen = Stufen();
    for (auto _ : State) {
        s.Berechne(true, true, stufen, {});
        benchmark::DoNotOptimize(s.Status);
    }
    if (s.Status != 2)
        State.SkipWithError("Schacht ohne kritische Hinweise");
}
BENCHMARK(BM_SchachtOptimierungOhneLoesung)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
