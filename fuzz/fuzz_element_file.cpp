// Feeds arbitrary bytes as the defaults file of an element type (tank, grid box, tunnel, crate,
// pump shaft; chosen by the first byte) and runs a Reinhold design with it: every input must end
// in a result or a German message, never in a crash, a hang or a huge allocation.
//   build/fuzz/bin/fuzz_element_file -max_len=4096 corpus/

#include "FuzzSupport.h"
#include "uCisternoV.h"
#include "uGruendach.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    Fuzz::Prepare();
    if (Size == 0)
        return 0;
    static const char *const files[] = {"TCisternoV.DAT", "TSorbexGitterbox.DAT", "TSorbexTunnel.DAT",
                                        "TSorbexKasten.DAT", "TPumpschacht.DAT"};
    const int kind = Data[0] % 5;
    const QString file =
        Fuzz::WriteInput(QString::fromLatin1(files[kind]), Fuzz::Bytes(Data + 1, Size - 1));
    TCustomVersickerung::SetVorgabenOrdnerOverride(QFileInfo(file).path() + QLatin1Char('/'));
    std::unique_ptr<TCustomVersickerung> v;
    switch (kind) {
    case 0: v = std::make_unique<TCisternoV>(nullptr); break;
    case 1: v = std::make_unique<TSorbexGitterbox>(nullptr); break;
    case 2: v = std::make_unique<TSorbexTunnel>(nullptr); break;
    case 3: v = std::make_unique<TSorbexKasten>(nullptr); break;
    default: v = std::make_unique<TPumpschacht>(nullptr); break;
    }
    v->SetRDatenTyp(vrdt_Reinhold);
    v->Ared = 1000, v->r151 = 100, v->n = 1, v->kf = 1e-5;
    if (auto *t = dynamic_cast<TSorbexTunnel *>(v.get()))
        t->SysMaxLen = 30;
    v->Berechne(false, false, {}, {});
    for (int code = 0; code < 256; ++code) {
        TVersickStrRequest r;
        r.VersEnum = quint8(code);
        r.Form = 3;
        QString text;
        v->GetParamText(r, text);
    }
    return 0;
}
