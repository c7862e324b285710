#pragma once
// The wiring of the element catalogue editor: everything the program installs around its window,
// in one list, so that the program and its tests run the same setup.

#include "uSickerblockEditor.h"

#include <memory>

struct TCatalogueProgram
{
    // The catalogue file of the main program's data folder.
    QString FileName;
    std::unique_ptr<TSickerblockEditorForm> Form;
};

// Application and display name ("cubert", "Sickerblock-Editor"), the main program's data folder
// (the first request fixes it for the run), event log file "cubert", the framework's dialogs
// (German Qt texts, standard messages, message boxes of the event log), the editor window on
// "System/de/Elemente.dat" of that folder, shown, with SIGTERM and SIGINT closing it as its button
// would, and the opened file in the event log.
std::unique_ptr<TCatalogueProgram> SetupCatalogueTool();
