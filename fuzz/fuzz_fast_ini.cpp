// Feeds arbitrary bytes to the in-memory ini container, in its own form and as a classic ini
// file to convert (first byte odd): every input must load, answer lookups and save again, never
// crash, hang or allocate beyond its size.
//   build/fuzz/bin/fuzz_fast_ini -max_len=8192 corpus/

#include "FuzzSupport.h"
#include "uApplicationClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    Fuzz::Prepare();
    if (Size == 0)
        return 0;
    const bool classic = Data[0] & 1;
    QString file = Fuzz::WriteInput(QStringLiteral("fuzz.rna"), Fuzz::Bytes(Data + 1, Size - 1));
    TFastIniFile ini(file, classic ? QStringLiteral(".rn7") : QString(),
                     classic ? QStringLiteral("[INFO]") : QString());
    QStringList sections;
    ini.ReadSections(sections);
    for (const QString &s : std::as_const(sections)) {
        QStringList keys;
        ini.ReadSection(s, keys);
        for (const QString &k : std::as_const(keys))
            ini.ReadString(s, k, QString());
        QStringList values;
        ini.ReadSectionValuesSum(s, values, false);
    }
    ini.FindKey(QStringLiteral("INFO~"), true);
    ini.WriteString(QStringLiteral("INFO"), QStringLiteral("Ort"), QStringLiteral("Köln-Süd"));
    return 0;
}
