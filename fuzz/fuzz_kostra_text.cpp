// Feeds arbitrary text to the KOSTRA table reader (text tables and the version-2006 form), and
// what it read to every output: never a crash, a hang or a huge allocation.
//   build/fuzz/bin/fuzz_kostra_text -max_len=16384 corpus/

#include "FuzzSupport.h"
#include "uKOSTABReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    Fuzz::Prepare();
    if (Size == 0)
        return 0;
    const QString text = QString::fromUtf8(Fuzz::Bytes(Data + 1, Size - 1));
    TKOSTABReader r;
    if (Data[0] & 1) {
        r.ParseVersion2006(text);
    } else {
        QString t = text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        r.Buffer = t.split(QLatin1Char('\n'));
        r.ParseBuffer();
    }
    QString fehler;
    r.CheckValues(fehler);
    QStringList out;
    r.TableToText(out);
    TKostraGrid grid;
    r.LoadBufferIntoGrid(grid);
    for (int c = 0; c < r.GetReturnPeriodCount() && c < 20; ++c) {
        QStringList steps;
        r.GetDauerstufenList(c, steps, true);
    }
    double h = 0, n = 0;
    r.GetTableValues(15, h, n, 1);
    r.GetVersion2006Text();
    return 0;
}
