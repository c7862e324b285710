#pragma once
// The 70-year daily rain series (1961 to 2030: 25,567 days) that the benchmarks read and simulate,
// written once per run into a temporary folder, as UTF-8 and as Windows-1252 (the place name has
// an umlaut, so the reader has to tell the two apart).

#include "uRainFormat.h"
#include "uRainTabControl.h"

#include <QDate>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <charconv>
#include <fstream>
#include <string>

namespace BenchRain {

constexpr int kDays = 25567;

inline int FirstDay() { return RainFormat::DateToSerial(QDate(1961, 1, 1)); }

inline const QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString Text()
{
    const int von = FirstDay();
    QString data;
    for (int d = 0; d < kDays; ++d)
        data += QStringLiteral("DATA~ND%1=%2\r\n")
                    .arg(von + d, 5, 10, QLatin1Char('0'))
                    .arg(RainFormat::FormatGeneral((d * 37 % 211) / 10.0));
    data += QStringLiteral("INFO~Bis=") + RainFormat::SerialToDDMMYYYY(von + kDays - 1) + QStringLiteral("\r\n");
    data += QStringLiteral("INFO~Ort=Lüdenscheid\r\n");
    data += QStringLiteral("INFO~Von=01011961\r\n");
    return data;
}

// The series in the temporary folder; Windows1252 selects the encoding.
inline const QString &SeriesFile(bool Windows1252 = false)
{
    static auto write = [](const char *Name, bool Ansi) {
        const QString name = Folder().filePath(QString::fromLatin1(Name));
        QByteArray bytes;
        if (Ansi) {
            QStringEncoder enc("windows-1252");
            bytes = enc.encode(Text());
        } else {
            bytes = Text().toUtf8();
        }
        QFile f(name);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return name;
    };
    static const QString utf8 = write("reihe.rns", false);
    static const QString ansi = write("reihe1252.rns", true);
    return Windows1252 ? ansi : utf8;
}

// Opens the series in a rain table control and reads every day; the rain total, or -1 when the
// file could not be read.
inline double ReadEveryDay(TRainTabControl &Control, const QString &File)
{
    Control.OnRainError = [](TRainTabControl *, int, const QString &, const QString &, const QString &, int) {};
    Control.FileName = File;
    if (!Control.ReadRainInfo())
        return -1;
    double sum = 0, depth = 0;
    for (int d = 1; d <= kDays; ++d)
        if (Control.ReadDailyRain(d, depth, false))
            sum += depth;
    return sum;
}

inline double ReadEveryDay(TRainTabControl &Control) { return ReadEveryDay(Control, SeriesFile()); }

// The plain baseline: a std::getline loop over the file that sums the values of the day lines.
inline double GetlineSum(const std::string &File)
{
    std::ifstream in(File, std::ios::binary);
    std::string line;
    double sum = 0;
    while (std::getline(in, line)) {
        if (line.compare(0, 7, "DATA~ND") != 0)
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        size_t end = line.size();
        if (end > eq + 1 && line[end - 1] == '\r')
            --end;
        double v = 0;
        if (std::from_chars(line.data() + eq + 1, line.data() + end, v).ec == std::errc())
            sum += v;
    }
    return sum;
}

// The barest baseline: a std::getline loop that only splits the file's raw bytes into lines and
// converts nothing; the number of lines and their total length.
inline double GetlineLines(const std::string &File)
{
    std::ifstream in(File, std::ios::binary);
    std::string line;
    double lines = 0, bytes = 0;
    while (std::getline(in, line)) {
        ++lines;
        bytes += double(line.size());
    }
    return lines * 1e9 + bytes;
}

} // namespace BenchRain
