// Reading a 70-year daily rain series (25,568 days) day by day through the rain table control,
// against plainly reading the same file and splitting it into lines.

#include "uRainFormat.h"
#include "uRainTabControl.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kDays = 25568;

const QString &SeriesFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString name = dir.filePath(QStringLiteral("reihe.rns"));
        const int von = RainFormat::DateToSerial(QDate(1961, 1, 1));
        QByteArray data;
        for (int d = 0; d < kDays; ++d)
            data += QStringLiteral("DATA~ND%1=%2\r\n")
                        .arg(von + d, 5, 10, QLatin1Char('0'))
                        .arg(RainFormat::FormatGeneral((d * 37 % 211) / 10.0))
                        .toUtf8();
        data += "INFO~Bis=" + RainFormat::SerialToDDMMYYYY(von + kDays - 1).toUtf8() + "\r\n";
        data += "INFO~Ort=Musterstadt\r\n";
        data += "INFO~Von=01011961\r\n";
        QFile f(name);
        if (f.open(QIODevice::WriteOnly))
            f.write(data);
        return name;
    }();
    return file;
}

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
    const QString file = SeriesFile();
    for (auto _ : State) {
        TRainTabControl c;
        c.OnRainError = [](TRainTabControl *, int, const QString &, const QString &, const QString &,
                           int) {};
        c.FileName = file;
        if (!c.ReadRainInfo())
            State.SkipWithError("Datei nicht lesbar");
        double sum = 0, depth = 0;
        for (int d = 1; d <= kDays; ++d)
            if (c.ReadDailyRain(d, depth, false))
                sum += depth;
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
