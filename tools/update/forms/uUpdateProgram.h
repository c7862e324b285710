#pragma once
// The wiring of the update tool: everything the program installs around its window, in one list,
// so that the program and its tests run the same setup.

#include "uTSWUpdate.h"
#include "uUpdateVariants.h"

#include <QString>
#include <QStringList>

#include <memory>

struct TUpdateProgram
{
    QString ConfigFile;
    std::unique_ptr<TToolIniFile> Config;
    std::unique_ptr<TTSWUpdate> Form;
};

// Event log file "update", the tools' configuration file (location and access levels) with the
// event log's settings from it, the link handler of the standard messages, the window with the
// eight arguments registered as the program's main window, and the configuration as the
// engine's source of the local package version. The key that decides whether a script is
// trusted is the one built into the program; no setting changes it. The message view itself is
// installed by the caller (the program's dialogs, or a test's recorder).
std::unique_ptr<TUpdateProgram> SetupUpdateTool(const QStringList &Arguments);
