// Feeds arbitrary bytes to the event-log viewer's reader: every input must end in rows, never in a
// crash, a hang or a huge allocation.
//   build/fuzz/bin/fuzz_event_log -max_len=16384 corpus/

#include "FuzzSupport.h"
#include "uEventClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    Fuzz::Prepare();
    if (Size == 0)
        return 0;
    const QList<TLogLineFields> rows =
        TEventHandlerClass::ReadLogRows(Fuzz::Bytes(Data + 1, Size - 1), int(Data[0] % 9) - 1);
    for (const TLogLineFields &f : rows)
        if (Data[0] % 9 > 0 && f.Level < Data[0] % 9 - 1)
            __builtin_trap(); // the level filter let a row through
    return 0;
}
