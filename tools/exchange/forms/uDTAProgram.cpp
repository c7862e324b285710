#include "uDTAProgram.h"

#include "uControlTools.h"
#include "uDTARegIniFile.h"
#include "uEventClasses.h"
#include "uShellFolders.h"
#include "uStdMeldungLinks.h"
#include "uWindowMessages.h"

#include <QFileInfo>

std::unique_ptr<TDTAProgram> SetupExchangeTool(const QString &Mode, const TDTAFolders &Folders)
{
    auto program = std::make_unique<TDTAProgram>();
    // Configuration and event log live in the main program's data folder: the first request
    // fixes that folder for the run.
    const QString data = ShellFolders()->GetDataDirectory(QStringLiteral("Ombrix"));
    EventHandler()->SetLogFile(QStringLiteral("obxch"));
    InstallDesktopUrlOpener();
    SetupExchangeEventLog();
    program->ConfigFile = ToolConfigFileName(data, TShellFolders::GetApplicationDirectory(), ShellFolders()->TempDirectory(),
                                             QStringLiteral("obxch.cfg.xml"));
    program->Config = std::make_unique<TToolIniFile>(program->ConfigFile);
    ReadEventHandlerConfig(*program->Config);
    TToolIniFile &config = *program->Config;
    const QString oldSettings = OldSettingsFileName();
    if (QFileInfo::exists(oldSettings) && config.BeginUpdate()) {
        // Saved by leaving the access level; the old file goes only when that succeeded.
        TakeOverOldSettings(oldSettings, config, [&config] { return config.EndUpdate(); });
        if (config.AccessLevel() > 0)
            config.EndUpdate();
    }
    SetDefaultStdMeldungLinkHandler(ToolLinkHandler(program->ConfigFile));
    program->Form = std::make_unique<TForm1>(Mode, Folders);
    MainWindowChannel()->SetMainWindow(program->Form.get());
    return program;
}
