#pragma once
// Settings of the exchange tool: an old settings file of the tool (a classic ini file beside the
// program, "obxch.frg") is taken over into the XML configuration once and then deleted.

#include <QString>

#include <functional>

class TCustomIniFile;

// The old settings file: the program folder + the program's name up to its first "." + ".frg".
QString OldSettingsFileName();
// Writes every section and key of the classic ini file OldFile into Config and saves it (through
// Save when given, else Config's UpdateFile), then deletes OldFile. Returns the number of values
// taken over; 0 when there is no old file. Errors are logged and otherwise ignored: the old file
// then stays for the next start.
int TakeOverOldSettings(const QString &OldFile, TCustomIniFile &Config,
                        const std::function<bool()> &Save = {});
