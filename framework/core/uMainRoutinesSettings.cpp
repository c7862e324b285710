#include "uMainRoutinesSettings.h"

#include "uOB5Cls.h"

#include <cstdlib>

namespace {
// The program control, created on first use. It is freed at exit before the other objects of
// the program go (a handler registered now runs before theirs), so that the settings can still
// be written back into the configuration file object, whichever part of the program ends first.
TOB5ProgramControl *Control()
{
    static const bool freeAtExit = [] {
        std::atexit([] { FreeProgramControl(); });
        return true;
    }();
    (void)freeAtExit;
    return ProgramControl();
}

TOB5RegistryInfo *Settings()
{
    TOB5ProgramControl *control = Control();
    return control ? control->RegistryInfo() : nullptr;
}
} // namespace

QString ProgramSettingDBPfad()
{
    const TOB5RegistryInfo *info = Settings();
    return info ? info->DBPfad : QString();
}

QString ProgramSettingHilfePfad()
{
    const TOB5RegistryInfo *info = Settings();
    return info ? info->HilfePfad : QString();
}

QString ProgramSettingSprache()
{
    const TOB5ProgramControl *control = Control();
    return control ? control->GetSprache() : QStringLiteral("de");
}

bool ProgramSettingMWindows()
{
    const TOB5RegistryInfo *info = Settings();
    return info && info->MWindows;
}

QString ProgramSettingHotlineAddress()
{
    const TOB5RegistryInfo *info = Settings();
    return info ? info->HMMailTo : QString();
}

bool ProgramSettingUsageCounters(quint32 &SB, quint32 &PB, quint32 &VB)
{
    TOB5RegistryInfo *info = Settings();
    if (!info)
        return false;
    try {
        int sb = 0, pb = 0, vb = 0;
        info->GetUsageCounters(sb, pb, vb, true);
        SB = quint32(sb);
        PB = quint32(pb);
        VB = quint32(vb);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
