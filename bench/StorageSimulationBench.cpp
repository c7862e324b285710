// The detailed storage simulation of five tanks over a 70-year daily series (with the tunnel
// tank's switching band), against reading every day of the same series once through the rain
// table control. The project is prepared and the series open before the clock runs. Goal: the
// simulation costs less than the read. Both must arrive at the same rain total.

#include "BenchFair.h"
#include "BenchRainSeries.h"

#include "Utanlage.h"
#include "uDach.h"
#include "uSpeichersimulation.h"

#include <QCoreApplication>

#include <memory>

using namespace BenchFair;

namespace {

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

// The rain total of the first Days days, read like the simulation reads them, after opening the
// series and reading every day.
double ReadSeries(int Days)
{
    TRainTabControl c;
    c.OnRainError = [](TRainTabControl *, int, const QString &, const QString &, const QString &, int) {};
    c.FileName = BenchRain::SeriesFile();
    if (!c.ReadRainInfo())
        return -1;
    double sum = 0, total = 0, depth = 0;
    for (int d = 1; d <= BenchRain::kDays; ++d)
        if (c.ReadDailyRain(d, depth, false)) {
            total += depth;
            if (d <= Days)
                sum += depth;
        }
    benchmark::DoNotOptimize(static_cast<const double &>(total));
    return sum;
}

} // namespace

int main(int argc, char **argv)
{
    Prepare();
    QCoreApplication app(argc, argv);
    for (const int mode : {1, 2, 0}) {
        auto p = Projekt(mode > 0);
        TProjekt *projekt = p.get();
        // The simulated days: the duration in years, limited by the series.
        const int tage = int(std::min<qint64>(qint64(projekt->Dauer) * 365,
                                              qint64(projekt->RainTabControl()->Bis - projekt->RainTabControl()->Von) - 1));
        const char *titel[] = {"Speichersimulation einfach, 5 Speicher",
                               "Speichersimulation detailliert mit Schaltband, 5 Speicher",
                               "Speichersimulation detailliert mit Tageszeilen, 5 Speicher"};
        Compare(titel[mode], {"Reihe einmal lesen", [tage] { return ReadSeries(tage); }},
                {"Simulation", [projekt, mode] {
                     TSimulationsVerlaufList zeilen;
                     const bool ok = mode == 0 ? projekt->SimulateStorage()
                                               : projekt->SimulateStorageDetailed(mode == 2 ? &zeilen : nullptr);
                     return ok ? projekt->Regensumme : -1.0;
                 }},
                {1, true}, TCheck::Same);
    }
    return ExitCode();
}
