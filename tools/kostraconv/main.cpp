// obnimbo: converts a KOSTRA heavy-rain table in XML into the text the table reader imports.
// Command line: input file, output file (optional: beside the working copy with ".out").

#include "forms/uNimbo.h"

#include "uEventClasses.h"
#include "uTranslator.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("obnimbo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Nimbo"));
    InstallGermanQtTranslations();
    // A helper program: failures are logged, never shown as message boxes.
    EventHandler()->RunMode = 0;
    const QStringList args = QApplication::arguments();
    const QString inFile = args.value(1);
    const QString outFile = args.value(2).trimmed();
    TForm1 form(inFile, outFile);
    form.show();
    const int rc = app.exec();
    // Non-zero when the conversion failed or its output could not be written.
    return rc != 0 ? rc : (form.Done() && form.Failure().isEmpty() ? 0 : 1);
}
