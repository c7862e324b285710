// Feeds arbitrary bytes to the exchange file reader: every input must end in a result (read, or
// refused with a German reason), never in a crash, a hang or a huge allocation. What was read
// must check its stored names and write again.
//   build/fuzz/bin/fuzz_exchange_file -max_len=65536 corpus/

#include "uOBDTAClasses.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    TDTAFile file;
    if (file.LoadFromExchangeData(bytes) == 0) {
        // A file the reader took must name two usable, different files.
        if (!file.CheckStoredNames().isEmpty())
            __builtin_trap();
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        WriteComponentRecord(out, file);
    } else if (file.LastError().isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
