// Feeds arbitrary bytes to the update script reader: the frame and signature check of the whole
// script, and the element parser for every line (target resolution inside a scratch installation,
// state and version comparison). Every input must end in a result code, never in a crash, a hang
// or a huge allocation, and no element may get a target outside the installation.
//   build/fuzz/bin/fuzz_update_script -max_len=8192 corpus/

#include "FuzzSupport.h"
#include "uApplicationClasses.h"
#include "uUpdateClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    Fuzz::Prepare();
    const QString root = Fuzz::ScratchFolder();
    QDir().mkpath(root + QStringLiteral("programm"));
    TUpdateClass engine;
    engine.ApplikationName = root + QStringLiteral("programm/ombrix2009");
    engine.OwnExe = root + QStringLiteral("programm/update");
    engine.Anwendungsdaten = root + QStringLiteral("anwendung/");
    engine.Benutzerdaten = root + QStringLiteral("benutzer/");
    const QString text = DecodeTextFileBytes(Fuzz::Bytes(Data, Size));
    engine.setUpdatescript(text, false);
    const int code = engine.ResultCode();
    if (code != urKeinSkript && code != urUnvollstaendig && code != urAktuell && code != urUpdatesVorhanden &&
        code != urFehler)
        __builtin_trap();
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const auto o = TUpdateClassObjekt::CreateFromScriptLine(&engine, QStringLiteral("8.9.0.12"), line, QByteArray());
        if (!o->Abgelehnt && o->Elementstatus != esKeiner && !engine.IsAllowedTarget(o->Ziel) &&
            !o->Ziel.endsWith(QStringLiteral(".ex_")))
            __builtin_trap();
    }
    return 0;
}
