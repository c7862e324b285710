// update: keeps an installation of the suite current. Command line (eight arguments): display
// name, application program, "auto"/"manuell"/"test", product code, window class name, update
// server, application data folder, user data folder.

#include "forms/uTSWUpdate.h"

#include "uApplicationClasses.h"
#include "uControlTools.h"
#include "uEventClasses.h"
#include "uMessageBoxChannel.h"
#include "uShellFolders.h"
#include "uStdMeldungLinks.h"
#include "uUpdateClasses.h"
#include "uUpdateVariants.h"
#include "uWindowMessages.h"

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
    // Configuration and event log live in the main program's data folder.
    ShellFolders()->GetDataDirectory(QStringLiteral("Ombrix"));
    EventHandler()->SetLogFile(QStringLiteral("update"));
    InstallFrameworkDialogs();
    InstallDesktopUrlOpener();
    TTSWUpdate form(args);
    MainWindowChannel()->SetMainWindow(&form);
    // The configuration lies with the main program's data when it can be written there.
    const QString configFile = ToolConfigFileName(ShellFolders()->GetDataDirectory(QStringLiteral("Ombrix")),
                                                  TShellFolders::GetApplicationDirectory(), ShellFolders()->TempDirectory(),
                                                  QStringLiteral("update.cfg.xml"));
    TToolIniFile config(configFile);
    ReadEventHandlerConfig(config);
    SetDefaultStdMeldungLinkHandler(ToolLinkHandler(configFile));
    form.Engine()->Config = &config;
    // The maker's public key is a setting; the built-in key stands while none is set.
    try {
        if (config.Open(true)) {
            const QByteArray key = QByteArray::fromBase64(
                config.ReadString(QStringLiteral("update"), QStringLiteral("SignaturSchluessel"), QString()).toLatin1());
            if (key.size() == 32)
                form.Engine()->PublicKey = key;
            config.Close();
        }
    } catch (const std::exception &e) {
        EventHandler()->HandleException(&e, nullptr, LOG_WARNING, QStringLiteral("update: Konfiguration"));
    }
    form.show();
    const int code = app.exec();
    return form.ExitCode() ? form.ExitCode() : code;
}
