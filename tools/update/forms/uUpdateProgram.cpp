/*
 * Builds the tool's working state in a fixed order: event log and link opener first, then the
 * configuration file, then the window, whose engine is given the configuration and the timeout
 * last. The engine gets Config as a raw pointer, while the returned TUpdateProgram owns it.
 * Because Form is declared after Config in that struct, the window is destroyed first, while the
 * configuration still exists.
 */
#include "uUpdateProgram.h"

#include "uControlTools.h"
#include "uEventClasses.h"
#include "uShellFolders.h"
#include "uStdMeldungLinks.h"
#include "uUpdateClasses.h"
#include "uWindowMessages.h"

namespace {

// Milliseconds after which a transfer that receives nothing is stopped: the user's setting
// "Stillstandzeit" (seconds) in the section "update", else 60 seconds.
int ReadStillstandzeit(TToolIniFile &Config)
{
    int seconds = 0;
    // The earlier Quiet value is put back at the end, also after a caught exception.
    const bool quiet = Config.Quiet;
    Config.Quiet = true;
    try {
        if (Config.Open(true)) {
            seconds = Config.ReadInteger(QStringLiteral("update"), QStringLiteral("Stillstandzeit"), 0);
            Config.Close();
        }
    } catch (const std::exception &) {
        seconds = 0;
    }
    Config.Quiet = quiet;
    // A setting of 3600 gives 3600000 ms; 0, a negative number or 3601 gives the default.
    return seconds > 0 && seconds <= 3600 ? seconds * 1000 : TUpdateClass::DefaultStillstandzeit;
}

} // namespace

std::unique_ptr<TUpdateProgram> SetupUpdateTool(const QStringList &Arguments)
{
    auto program = std::make_unique<TUpdateProgram>();
    // Configuration and event log live in the main program's data folder.
    const QString data = ShellFolders()->GetDataDirectory(QStringLiteral("Ombrix"));
    EventHandler()->SetLogFile(QStringLiteral("update"));
    InstallDesktopUrlOpener();
    program->ConfigFile = ToolConfigFileName(data, TShellFolders::GetApplicationDirectory(), ShellFolders()->TempDirectory(),
                                             QStringLiteral("update.cfg.xml"));
    program->Config = std::make_unique<TToolIniFile>(program->ConfigFile);
    ReadEventHandlerConfig(*program->Config);
    SetDefaultStdMeldungLinkHandler(ToolLinkHandler(program->ConfigFile));
    program->Form = std::make_unique<TTSWUpdate>(Arguments);
    MainWindowChannel()->SetMainWindow(program->Form.get());
    program->Form->Engine()->Config = program->Config.get();
    program->Form->Engine()->Stillstandzeit = ReadStillstandzeit(*program->Config);
    return program;
}
