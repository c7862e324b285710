// ombrix2009: the main program of the suite.
#include "uMessageBoxChannel.h"
#include "uOmbrixApp.h"

int main(int argc, char **argv)
{
    TOmbrixApplication app(argc, argv);
    // The user sees standard messages, notifications and mail through the real dialogs; tests
    // call appMain with their recording view instead.
    InstallFrameworkDialogs();
    TAppMainOptions options;
    options.Arguments = QCoreApplication::arguments();
    return appMain(std::move(options)).ExitCode;
}
