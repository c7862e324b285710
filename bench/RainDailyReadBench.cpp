// Reading a 70-year daily rain series (25,568 days) day by day through the rain table control,
// against plainly reading the same file and splitting it into lines.

#include "BenchRainSeries.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using BenchRain::SeriesFile;

void BM_PlainReadAndSplit(benchmark::State &State)
{
    const QString file = SeriesFile();
    for (auto _ : State) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            State.SkipWithError("Datei fehlt");
        const QString text = QString::fromUtf8(f.readAll());
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_PlainReadAndSplit)->Unit(benchmark::kMillisecond);

void BM_OpenAndReadEveryDay(benchmark::State &State)
{
    for (auto _ : State) {
        TRainTabControl c;
        const double sum = BenchRain::ReadEveryDay(c);
        if (sum < 0)
            State.SkipWithError("Datei nicht lesbar");
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_OpenAndReadEveryDay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
