// libFuzzer target: reads arbitrary bytes as a project file. Every input must end in a result
// (read or refused with a message), never in a crash, a hang or a huge allocation.

#include "Utanlage.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TProjekt projekt;
    const TStreamResult r = projekt.ReadRecords(buffer);
    if (r.Ok) {
        // What was read must write again.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        projekt.WriteRecords(out);
    }
    return 0;
}
