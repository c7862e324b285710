// obxch: packs a project with its rain data into an exchange file, or unpacks a received one
// into a new project folder. Command line: "mode=export" or "mode=import" preselects the task.

#include "forms/uDTAForm.h"
#include "forms/uDTAStdMeldung.h"

#include "uApplicationClasses.h"
#include "uControlTools.h"
#include "uDTARegIniFile.h"
#include "uEventClasses.h"
#include "uMessageBoxChannel.h"
#include "uShellFolders.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("obxch"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ombrix® Tessaro"));
    // Configuration and event log live in the main program's data folder: the first request
    // fixes that folder for the run.
    ShellFolders()->GetDataDirectory(QStringLiteral("Ombrix"));
    EventHandler()->SetLogFile(QStringLiteral("obxch"));
    InstallFrameworkDialogs();
    InstallDesktopUrlOpener();
    // This program shows its messages with the details in a memo of their own.
    InstallDTAStdMeldungView();
    SetupExchangeEventLog();
    if (TApplicationIniFile *config = ApplicationIniFile(QStringLiteral("obxch")))
        TakeOverOldSettings(OldSettingsFileName(), *config);
    TForm1 form(GetParamValue(QStringLiteral("mode")));
    form.show();
    return app.exec();
}
