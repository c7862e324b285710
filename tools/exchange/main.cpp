// obxch: packs a project with its rain data into an exchange file, or unpacks a received one
// into a new project folder. Command line: "mode=export" or "mode=import" preselects the task.

#include "forms/uDTAProgram.h"
#include "forms/uDTAStdMeldung.h"

#include "uMessageBoxChannel.h"
#include "uShellFolders.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("obxch"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ombrix® Tessaro"));
    InstallFrameworkDialogs();
    // This program shows its messages with the details in a memo of their own; tests install
    // their recorder instead.
    InstallDTAStdMeldungView();
    const auto program = SetupExchangeTool(GetParamValue(QStringLiteral("mode")));
    program->Form->show();
    return app.exec();
}
