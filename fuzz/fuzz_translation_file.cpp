// Feeds arbitrary bytes as a translation file and its dictionary: every input must end in texts,
// never in a crash, a hang or a huge allocation.
//   build/fuzz/bin/fuzz_translation_file -max_len=8192 corpus/

#include "FuzzSupport.h"
#include "uTranslatorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    Fuzz::Prepare();
    const QByteArray bytes = Fuzz::Bytes(Data, Size);
    const qsizetype half = bytes.indexOf('\0');
    const TTranslationFile file = TTranslationFile::FromBytes(half < 0 ? bytes : bytes.left(half));
    const TTranslationFile dictionary =
        TTranslationFile::FromBytes(half < 0 ? QByteArray() : bytes.mid(half + 1));
    for (const QString &line : TTranslationFile::LinesOf(bytes).mid(0, 50)) {
        const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
        file.Text(name, dictionary);
        file.Text(name + QStringLiteral(".caption"), dictionary);
    }
    return 0;
}
