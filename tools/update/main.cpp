// update: keeps an installation of the suite current. Command line (eight arguments): display
// name, application program, "auto"/"manuell"/"test", product code, window class name, update
// server, application data folder, user data folder.

#include "forms/uUpdateProgram.h"

#include "uMessageBoxChannel.h"
#include "uShellFolders.h"

#include <QApplication>
#include <QProcess>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("update"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvo - Softwareaktualisierung"));
    QStringList args = QApplication::arguments().mid(1);
    // A newer copy of this tool waits beside it: swap it in and let it carry on.
    if (ReplaceSelf(TShellFolders::GetExeFileName(), args, [](const QString &Exe, const QStringList &Arguments) {
            return QProcess::startDetached(Exe, Arguments);
        }))
        return 0;
    // The user sees the messages in the real dialogs; tests install their recorder instead.
    InstallFrameworkDialogs();
    const auto program = SetupUpdateTool(args);
    program->Form->show();
    const int code = app.exec();
    return program->Form->ExitCode() ? program->Form->ExitCode() : code;
}
