// cubert: keeps the catalogue of infiltration crate elements ("Elemente.dat") that the system
// editor of the main program offers. The two programs share only that file.

#include "forms/uCatalogueProgram.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto program = SetupCatalogueTool();
    return app.exec();
}
