#pragma once
// The few program settings that the shared routines and the base dialog read.

#include <QString>

// Setting DBPfad (system data folder), empty when not configured.
QString ProgramSettingDBPfad();
// Setting HilfePfad (help folder), empty when not configured.
QString ProgramSettingHilfePfad();
// The user-interface language code, "de" when none is set.
QString ProgramSettingSprache();
// Setting MWindows: dialogs get sizeable borders with maximise buttons.
bool ProgramSettingMWindows();
// The hotline address of the settings (may carry "mailto:"), empty when none is set.
QString ProgramSettingHotlineAddress();
// The usage counters SB, PB, VB; false when they cannot be read.
bool ProgramSettingUsageCounters(quint32 &SB, quint32 &PB, quint32 &VB);
