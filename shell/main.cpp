// ombrix2009: the main program of the suite.
#include "uOmbrixApp.h"
#include "uOmbrixWiring.h"

int main(int argc, char **argv)
{
    TOmbrixApplication app(argc, argv);
    WireOmbrix2009(TOmbrixDesktop::Interactive);
    TAppMainOptions options;
    options.Arguments = QCoreApplication::arguments();
    return appMain(std::move(options)).ExitCode;
}
