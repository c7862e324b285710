#include "uUpdateProgram.h"

#include "uControlTools.h"
#include "uEventClasses.h"
#include "uShellFolders.h"
#include "uStdMeldungLinks.h"
#include "uUpdateClasses.h"
#include "uWindowMessages.h"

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
    return program;
}
