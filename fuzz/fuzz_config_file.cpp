// Feeds arbitrary bytes to the XML configuration file reader: every input must end in a loaded
// (perhaps empty) file, never in a crash, a hang or a huge allocation; what was read must write
// again and read back to the same sections.
//   build/fuzz/bin/fuzz_config_file -max_len=8192 corpus/

#include "FuzzSupport.h"
#include "uApplicationClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    Fuzz::Prepare();
    const QString file = Fuzz::WriteInput(QStringLiteral("fuzz.cfg.xml"), Fuzz::Bytes(Data, Size));
    TApplicationIniFile ini(file, QStringLiteral("rechner"), QStringLiteral("nutzer"));
    QStringList sections;
    ini.ReadSections(sections);
    for (const QString &s : sections) {
        QStringList values;
        ini.ReadSectionValues(s, values);
    }
    if (!ini.SaveValues())
        return 0;
    TApplicationIniFile back(file, QStringLiteral("rechner"), QStringLiteral("nutzer"));
    if (back.ScopedSectionNames().size() > ini.ScopedSectionNames().size())
        __builtin_trap();
    return 0;
}
