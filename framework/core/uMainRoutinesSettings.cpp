#include "uMainRoutinesSettings.h"

QString ProgramSettingDBPfad() { return QString(); }
QString ProgramSettingHilfePfad() { return QString(); }
QString ProgramSettingSprache() { return QStringLiteral("de"); }
bool ProgramSettingMWindows() { return false; }
QString ProgramSettingHotlineAddress() { return QString(); }
bool ProgramSettingUsageCounters(quint32 &, quint32 &, quint32 &) { return false; }
