/*
 * Carries the settings interface over to the record that the program control holds. Calls look up
 * the control, and mostly its record, afresh and store no pointer, so a missing one gives a
 * neutral answer: an empty string, false or a non-zero start-up state. LoadSettings() leaves its
 * state in the control, where StartupState() reads it back. ShellSettings() hands out one shared
 * instance, which SetShellSettings() can exchange.
 */
#include "uShellSettings.h"

#include "uApplicationClasses.h"
#include "uOB5Cls.h"
#include "uSysTools.h"
#include "uVTRegIniFile.h"

namespace {
// Being local to the function, the pointer is constructed at the first call, so code that runs
// during static initialisation can use it too.
std::unique_ptr<IShellSettings> &Instance()
{
    static std::unique_ptr<IShellSettings> instance;
    return instance;
}

const QString kNoSettings = QStringLiteral(
    "Die Programmeinstellungen konnten nicht angelegt werden; das Programm kann nicht starten.");
} // namespace

// The pointer to member lets the folder getters share one null check:
// Field(&TOB5RegistryInfo::DruckPfad) reads info->DruckPfad, or gives an empty string without a
// record.
QString TProgramControlSettings::Field(QString TOB5RegistryInfo::*Member)
{
    const TOB5RegistryInfo *info = Info();
    return info ? info->*Member : QString();
}

TOB5RegistryInfo *TProgramControlSettings::Info()
{
    TOB5ProgramControl *control = ProgramControl();
    return control ? control->RegistryInfo() : nullptr;
}

std::optional<QString> TProgramControlSettings::LoadSettings()
{
    TOB5RegistryInfo *info = Info();
    if (!info)
        return kNoSettings;
    QString error;
    // The two optionals run in opposite senses: an empty state here means failure, while this
    // method returns an empty value for success. A non-zero state still counts as loaded and is
    // kept for StartupState().
    const std::optional<int> state = info->LoadSettings(&error);
    if (!state)
        return error.isEmpty() ? kNoSettings : error;
    ProgramControl()->StartupState = *state;
    return std::nullopt;
}

bool TProgramControlSettings::Startup()
{
    TOB5ProgramControl *control = ProgramControl();
    return control && control->Startup() == 1;
}

bool TProgramControlSettings::SaveSettings()
{
    TOB5RegistryInfo *info = Info();
    return info && info->SaveSettings();
}

void TProgramControlSettings::SaveSessionState(bool OBLeiste, bool OBHelfer)
{
    if (TOB5RegistryInfo *info = Info()) {
        info->OBLeiste = OBLeiste;
        info->OBHelfer = OBHelfer;
        info->SaveSessionState();
    }
}

int TProgramControlSettings::StartupState() const
{
    // Without a control the answer is 4, which callers treat like any non-zero state.
    const TOB5ProgramControl *control = ProgramControl();
    return control ? control->StartupState : 4;
}

void TProgramControlSettings::CreateSettingsSections()
{
    if (TOB5RegistryInfo *info = Info()) {
        info->CreateSettingsSections();
        info->SetDefaultSheets(false);
    }
}

QString TProgramControlSettings::ProjektPfad() const { return Field(&TOB5RegistryInfo::ProjektPfad); }
QString TProgramControlSettings::ProjektBeispiele() const { return Field(&TOB5RegistryInfo::ProjektBeispiele); }
QString TProgramControlSettings::ProjektAustausch() const { return Field(&TOB5RegistryInfo::ProjektAustausch); }
QString TProgramControlSettings::Regenspenden() const { return Field(&TOB5RegistryInfo::Regenspenden); }
QString TProgramControlSettings::RegenspendenEigene() const { return Field(&TOB5RegistryInfo::RegenspendenEigene); }
QString TProgramControlSettings::RegenspendenKOSTRA() const { return Field(&TOB5RegistryInfo::RegenspendenKOSTRA); }
QString TProgramControlSettings::RegenspendenTemp() const { return Field(&TOB5RegistryInfo::RegenspendenTemp); }
QString TProgramControlSettings::DruckPfad() const { return Field(&TOB5RegistryInfo::DruckPfad); }
QString TProgramControlSettings::DruckenEigene() const { return Field(&TOB5RegistryInfo::DruckenEigene); }
QString TProgramControlSettings::PrjTemplate() const { return Field(&TOB5RegistryInfo::PrjTemplate); }

void TProgramControlSettings::SetTemporaryProjektPfad(const QString &Folder)
{
    if (TOB5RegistryInfo *info = Info()) {
        info->ProjektPfad = IncludeTrailingPathDelimiter(Folder.trimmed());
        info->ProjectFolderFromCommandLine = true;
    }
}

bool TProgramControlSettings::ProjectFolderFromCommandLine() const
{
    const TOB5RegistryInfo *info = Info();
    return info && info->ProjectFolderFromCommandLine;
}

QString TProgramControlSettings::GetAppDataFolder() const
{
    TOB5RegistryInfo *info = Info();
    return info ? info->GetAppDataFolder() : QString();
}

QString TProgramControlSettings::FileName() const
{
    const TOB5RegistryInfo *info = Info();
    TApplicationIniFile *ini = info && info->RegIniFile() ? info->RegIniFile()->GetIniFile() : nullptr;
    return ini ? ini->FileName() : QString();
}

IShellSettings *ShellSettings()
{
    // Also builds a new default instance after SetShellSettings() was given a null pointer.
    if (!Instance())
        Instance() = std::make_unique<TProgramControlSettings>();
    return Instance().get();
}

// The former instance is destroyed here, so a pointer fetched earlier from ShellSettings() must
// not be used afterwards.
void SetShellSettings(std::unique_ptr<IShellSettings> Settings) { Instance() = std::move(Settings); }
