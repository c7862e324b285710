// Feeds arbitrary bytes to the small readers behind windows: the illustration index
// (SCHAUBILDER.DAT) and a folder profile. Every input must end in a page name or profile entries,
// never in a crash, a hang or a huge allocation.
//   build/fuzz/bin/fuzz_window_indexes -max_len=4096 corpus/

#include "FuzzSupport.h"
#include "uApplicationClasses.h"
#include "uFolderProfile.h"
#include "uSchaubildIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    Fuzz::Prepare();
    const QByteArray bytes = Fuzz::Bytes(Data, Size);
    for (const char *key : {"", "Versickerung", "MULDE", "="})
        SchaubildIndexPage(bytes, QString::fromLatin1(key));
    for (const auto &[key, folder] : ReadFolderProfile(DecodeTextFileBytes(bytes)))
        if (folder.isEmpty() || !FolderProfileKeys().contains(key))
            __builtin_trap(); // only known keys with a folder come out
    return 0;
}
