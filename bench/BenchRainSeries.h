#pragma once
// The 70-year daily rain series (25,568 days) that the benchmarks read and simulate, written once
// per run into a temporary folder.

#include "uRainFormat.h"
#include "uRainTabControl.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace BenchRain {

constexpr int kDays = 25568;

inline int FirstDay() { return RainFormat::DateToSerial(QDate(1961, 1, 1)); }

inline const QString &SeriesFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString name = dir.filePath(QStringLiteral("reihe.rns"));
        const int von = FirstDay();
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

// Opens the series in a rain table control and reads every day; the rain total, or -1 when the
// file could not be read.
inline double ReadEveryDay(TRainTabControl &Control)
{
    Control.OnRainError = [](TRainTabControl *, int, const QString &, const QString &, const QString &, int) {};
    Control.FileName = SeriesFile();
    if (!Control.ReadRainInfo())
        return -1;
    double sum = 0, depth = 0;
    for (int d = 1; d <= kDays; ++d)
        if (Control.ReadDailyRain(d, depth, false))
            sum += depth;
    return sum;
}

} // namespace BenchRain
