// The storage simulation of five tanks over a 70-year daily series, plain and detailed (with the
// tunnel tank's switching band and with day rows), each as a ratio to reading every day of the
// same series through the rain table control. Goal: the detailed run costs less than the read.

#include "BenchRainSeries.h"
#include "BenchRatio.h"

#include "Utanlage.h"
#include "uDach.h"
#include "uSpeichersimulation.h"

#include <QCoreApplication>

#include <memory>

namespace {

void BM_ReadEveryDay(benchmark::State &State)
{
    for (auto _ : State) {
        TRainTabControl c;
        const double sum = BenchRain::ReadEveryDay(c);
        if (sum < 0)
            State.SkipWithError("Datei nicht lesbar");
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadEveryDay)->Unit(benchmark::kMillisecond);

// A house of four: 150 m² roof, 5 m³ tank half full, 120 l a day, make-up water.
std::unique_ptr<TProjekt> Projekt(bool Band)
{
    auto p = std::make_unique<TProjekt>();
    p->Dauer = 70;
    p->Grosse = 5000;
    p->Inhalt = 2500;
    p->nachspeisen = true;
    TDach *d = p->AddDach();
    d->Anschluss = true;
    d->Flache = 150;
    TVerbraucher *v = p->AddVerbraucher();
    v->Anschluss = true;
    v->Personen = 4;
    for (int w = 0; w < 7; ++w)
        v->SetWochentag(w, 120);
    TSpeichersimulationTankOptionen &o = *p->SpeichersimulationTankOptionen();
    o.Aktiv = Band;
    o.SpeicherlaengeM = 6;
    o.HystereseMUnten = 0.2;
    o.HystereseMOben = 0.5;
    TRainTabControl &c = *p->RainTabControl();
    c.OnRainError = [](TRainTabControl *, int, const QString &, const QString &, const QString &, int) {};
    c.FileName = BenchRain::SeriesFile();
    c.ReadRainInfo();
    return p;
}

// Mode 0 plain, 1 detailed with the band, 2 detailed with the band and the day rows.
void BM_Simulate(benchmark::State &State)
{
    const int mode = int(State.range(0));
    for (auto _ : State) {
        auto p = Projekt(mode > 0);
        TSimulationsVerlaufList zeilen;
        const bool ok = mode == 0 ? p->SimulateStorage()
                                  : p->SimulateStorageDetailed(mode == 2 ? &zeilen : nullptr);
        if (!ok)
            State.SkipWithError("Simulation abgebrochen");
        benchmark::DoNotOptimize(p->GetAnlageResult(2)->Entnahmesumme);
    }
}
BENCHMARK(BM_Simulate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter("BM_ReadEveryDay");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
