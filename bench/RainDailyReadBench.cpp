// Opening a 70-year daily rain series and reading every day through the rain table control,
// against a plain std::getline loop over the same file that sums the day values, and against one
// that only splits the raw bytes into lines and converts nothing. Goal: at most three times
// either plain read, for a UTF-8 and a Windows-1252 file, by absolute and by relative file name.

#include "BenchFair.h"
#include "BenchRainSeries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace BenchFair;

int main(int argc, char **argv)
{
    Prepare();
    QCoreApplication app(argc, argv);
    for (const bool ansi : {false, true}) {
        const QString file = BenchRain::SeriesFile(ansi);
        const std::string plain = file.toStdString();
        const TVariant base{"std::getline", [plain] { return BenchRain::GetlineSum(plain); }};
        const std::string kind = ansi ? "Windows-1252" : "UTF-8";
        Compare("Tagesreihe lesen, " + kind + ", absoluter Name", base,
                {"TRainTabControl", [file] {
                     TRainTabControl c;
                     return BenchRain::ReadEveryDay(c, file);
                 }},
                {3, false}, TCheck::Same);
        const TVariant lines{"std::getline, nur Zeilen", [plain] { return BenchRain::GetlineLines(plain); }};
        Compare("Tagesreihe lesen, " + kind + ", gegen reines Zeilenteilen", lines,
                {"TRainTabControl", [file] {
                     TRainTabControl c;
                     return BenchRain::ReadEveryDay(c, file);
                 }},
                {3, false}, TCheck::Own);
        // A relative name: the working folder is the series' folder.
        QDir::setCurrent(QFileInfo(file).absolutePath());
        const QString relative = QFileInfo(file).fileName();
        Compare("Tagesreihe lesen, " + kind + ", relativer Name", base,
                {"TRainTabControl", [relative] {
                     TRainTabControl c;
                     return BenchRain::ReadEveryDay(c, relative);
                 }},
                {3, false}, TCheck::Same);
    }
    return ExitCode();
}
