// Feeds arbitrary bytes as a parameter table ("@" records, the display grid's file form and the
// DWA-M 153 treatment list): every input must end in records, never in a crash, a hang or a huge
// allocation.
//   build/fuzz/bin/fuzz_parameter_table -max_len=8192 corpus/

#include "FuzzSupport.h"
#include "uATVDVWKM153.h"
#include "uVCLToolsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    Fuzz::Prepare();
    const QString file = Fuzz::WriteInput(QStringLiteral("OB5BED.DAT"), Fuzz::Bytes(Data, Size));
    TSLComponent table;
    if (!table.LoadFromFile(file))
        return 0;
    for (int i = 0; i < table.Count() && i < 100; ++i) {
        table.IndexOfKey(table.GetKey(i));
        for (int f = 0; f < 8; ++f)
            table.GetFieldFloat(f, i);
    }
    const std::optional<QStringList> lines = DisplayTable::ReadLines(file);
    if (!lines)
        return 0;
    for (const QString &line : *lines)
        DisplayTable::SplitLine(line, QStringLiteral("@"), 6);
    M153BehandlungEintraege(*lines, true);
    return 0;
}
