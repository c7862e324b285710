/*
 * Builds the conversion tool's window and derives the process exit code from its outcome; the
 * conversion itself starts from the window's timer once the event loop runs.
 */
#include "uNimboProgram.h"

#include "uEventClasses.h"
#include "uTranslator.h"

#include <QApplication>

int TNimboProgram::ExitCode(int Code) const
{
    if (Code != 0)
        return Code;
    // Closing the window before the conversion ran leaves Done() false and gives 1.
    return Form && Form->Done() && Form->Failure().isEmpty() ? 0 : 1;
}

std::unique_ptr<TNimboProgram> SetupNimboTool(const QStringList &Arguments)
{
    auto program = std::make_unique<TNimboProgram>();
    QApplication::setApplicationName(QStringLiteral("obnimbo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Nimbo"));
    InstallGermanQtTranslations();
    // A helper program: failures are logged, never shown as message boxes.
    EventHandler()->RunMode = 0;
    // value() gives an empty string for a missing argument.
    program->InFile = Arguments.value(1);
    program->OutFile = Arguments.value(2).trimmed();
    program->Form = std::make_unique<TForm1>(program->InFile, program->OutFile);
    program->Form->show();
    return program;
}
