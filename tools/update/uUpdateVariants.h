#pragma once
// What the update tool (and the exchange tool) do differently from the main program: where the
// configuration file lies, the event log's settings from it, and the answer to the links of the
// standard messages.

#include "uEventClasses.h"

#include <QString>

class TApplicationIniFile;

// The configuration file of a tool: in the main program's data folder D when that can be
// written and the file there is not write-protected (a file of that name in the program folder
// or the temporary folder is copied there first); else in the program folder; else in the
// temporary folder. Each choice is logged.
QString ToolConfigFileName(const QString &DataFolder, const QString &ProgramFolder,
                           const QString &TempFolder, const QString &FileName);

// Reads the event log's settings from the section "eventhandler" of the user's scope, each key
// with the run mode's prefix ("Service.", "Application.", "Default."); errors are ignored.
void ReadEventHandlerConfig(TApplicationIniFile &Config);

// The link handler of the tools' messages: the main window may answer the link itself (message
// 0x511 with 220 or 222); otherwise 222 opens the maker's support page and 220 prepares a mail to
// the support address with the event log and the configuration file.
TStdMeldungLinkEvent ToolLinkHandler(const QString &ConfigFile);

// The maker's support web address and mail address (settings with these built-in values).
QString SupportWebAddress();
QString SupportMailAddress();
