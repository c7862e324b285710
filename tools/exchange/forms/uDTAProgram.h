#pragma once
// The wiring of the exchange tool: everything the program installs around its wizard, in one
// list, so that the program and its tests run the same setup.

#include "uDTAForm.h"
#include "uUpdateVariants.h"

#include <QString>

#include <memory>

struct TDTAProgram
{
    QString ConfigFile;
    std::unique_ptr<TToolIniFile> Config;
    std::unique_ptr<TForm1> Form;
};

// Event log file "obxch" with the tool's log settings, the tools' configuration file (location and
// access levels) with the event log's settings from it and the one-time takeover of an old
// settings file, the link handler of the standard messages, and the wizard (task preselected by
// Mode) registered as the program's main window, so that its messages offer their links. The
// message view itself is installed by the caller (the program's message form, or a test's
// recorder).
std::unique_ptr<TDTAProgram> SetupExchangeTool(const QString &Mode, const TDTAFolders &Folders = TDTAFolders::Default());
