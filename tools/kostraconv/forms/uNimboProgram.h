#pragma once
// The wiring of the KOSTRA conversion tool: everything the program installs around its window, in
// one list, so that the program and its tests run the same setup.

#include "uNimbo.h"

#include <QStringList>

#include <memory>

struct TNimboProgram
{
    QString InFile;
    QString OutFile;
    std::unique_ptr<TForm1> Form;

    // The program's exit code after its event loop ended with Code: non-zero when the loop did,
    // or when the conversion failed, never ran, or its output could not be written.
    int ExitCode(int Code) const;
};

// Application and display name ("obnimbo", "Nimbo"), Qt's German texts, the event log in the run
// mode of a helper program (failures logged, never shown as message boxes), and the window,
// shown, converting the input file (first argument after the program) into the output file
// (second; blank: beside the working copy with ".out"). Arguments is the whole command line,
// the program's name first.
std::unique_ptr<TNimboProgram> SetupNimboTool(const QStringList &Arguments);
