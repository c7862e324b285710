// obnimbo: converts a KOSTRA heavy-rain table in XML into the text the table reader imports.
// Command line: input file, output file (optional: beside the working copy with ".out").

#include "forms/uNimboProgram.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto program = SetupNimboTool(QApplication::arguments());
    // Non-zero when the conversion failed or its output could not be written.
    return program->ExitCode(app.exec());
}
