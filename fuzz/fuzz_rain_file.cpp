// Feeds arbitrary bytes to the rain data file control as a rain data file (first byte 0), as a
// classic ini rain file to convert (1), or as a foreign file that becomes a rain data file (2):
// header, daily values, statistics, series and stored heavy-rain tables are read. Every input
// must end in values or a German message, never in a crash, a hang or an allocation beyond what
// the file's size justifies.
//   build/fuzz/bin/fuzz_rain_file -max_len=8192 -rss_limit_mb=512 corpus/

#include "FuzzSupport.h"
#include "uKOSTABReader.h"
#include "uNiederschlagsdatenDatei.h"
#include "uRainTabControl.h"

#include <limits>

namespace {

void ReadAll(const QString &File)
{
    TRainTabControl c;
    c.OnRainError = [](TRainTabControl *, int, const QString &, const QString &, const QString &, int) {};
    c.FileName = File;
    if (!c.ReadRainInfo())
        return;
    double depth = 0;
    for (int day : {1, 2, 3, 365, 366, 36526, 100000, 0, -1, std::numeric_limits<int>::max(),
                    std::numeric_limits<int>::min()})
        c.ReadDailyRain(day, depth, false);
    QStringList values, dates;
    c.GetSectionValues(QStringLiteral("DATA"), values, nullptr, &dates);
    int days = 0;
    double sum = 0;
    c.GetStatistics(days, sum);
    QStringList series;
    if (c.GetRTNListNames(series)) {
        for (const QString &name : series.mid(0, 5)) {
            QString first, last;
            QStringList list;
            c.GetSectionEntries(name, first, list, last);
            for (QString step : list.mid(0, 5))
                for (int kind = 0; kind <= 6; ++kind) {
                    QString s = step;
                    c.GetDauerstufenWert(s, kind);
                }
        }
    }
    QStringList tables;
    if (c.Reader->GetTablesFromRainFile(c.FileName, tables) == 0) {
        for (const QString &t : tables.mid(0, 5)) {
            TKOSTABReader r;
            r.LoadBufferFromRainFile(t, c.FileName);
            QStringList text;
            r.TableToText(text);
            TKostraGrid grid;
            r.LoadBufferIntoGrid(grid);
            QStringList list;
            r.LoadBufferIntoList(list, t, c.FileName);
        }
    }
    c.GetExtensionByContent(c.FileName);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    Fuzz::Prepare();
    if (Size == 0)
        return 0;
    const QByteArray bytes = Fuzz::Bytes(Data + 1, Size - 1);
    // Rain folders inside the scratch folder, so that the file search stays there.
    TRainTabControl::FolderProvider = [] {
        const QString root = QString::fromStdString(TestHome::Path()) + QStringLiteral("/scratch/");
        return TRainFolders{root, root + QStringLiteral("Eigene/"), root + QStringLiteral("Kostra/"),
                            root + QStringLiteral("Temp/")};
    };
    // XML input must not start a program.
    TNiederschlagsdatenDatei::ConverterProgram = QStringLiteral("/nonexistent/obnimbo");
    switch (Data[0] % 3) {
    case 0:
        ReadAll(Fuzz::WriteInput(QStringLiteral("fuzz.rn7"), bytes));
        break;
    case 1:
        ReadAll(Fuzz::WriteInput(QStringLiteral("fuzz.rna"), bytes));
        break;
    default: {
        const QString file = Fuzz::WriteInput(QStringLiteral("fuzz.txt"), bytes);
        QDir().mkpath(QFileInfo(file).path() + QStringLiteral("/Temp"));
        TNiederschlagsdatenDatei d(file, QFileInfo(file).path() + QStringLiteral("/Temp/"));
        if (d.Status == 0 && d.FileName != file)
            ReadAll(d.FileName);
        break;
    }
    }
    return 0;
}
