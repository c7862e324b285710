// Feeds arbitrary bytes to the KOSTRA XML conversion of the conversion tool: every input must end
// in output lines or a German error, never in a crash, a hang or a huge allocation.
//   build/fuzz/bin/fuzz_kostra_xml -max_len=16384 corpus/

#include "FuzzSupport.h"
#include "uKOSTABReader.h"
#include "uNimboConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    Fuzz::Prepare();
    const QString xml = ReplaceUmlauts(DecodeNimboInput(Fuzz::Bytes(Data, Size)));
    const TNimboResult r = ConvertKostraXml(xml);
    r.OutputLines();
    if (r.Ok) {
        // The table reader takes the converted rows as the version-2006 text.
        TKOSTABReader reader;
        reader.ParseVersion2006((QStringList{r.Perioden.join(QStringLiteral("~|~"))} + r.Zeilen)
                                    .join(QStringLiteral("\r\n")));
        QStringList text;
        reader.TableToText(text);
    }
    return 0;
}
