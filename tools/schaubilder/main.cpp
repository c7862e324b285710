// Writes the explanatory pictures of the infiltration page as image_<page>.jpg into the folder
// given as the only argument.
#include "uSchaubildZeichner.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

// QGuiApplication must exist before the pictures are drawn, because their labels need its fonts.
// Exit code 2 means a wrong call, 1 a folder or picture that could not be written, 0 success.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "Aufruf: schaubildgen <Zielordner>\n");
        return 2;
    }
    const QDir ziel(args.at(1));
    // An existing folder counts as success.
    if (!QDir().mkpath(ziel.absolutePath())) {
        std::fprintf(stderr, "Der Ordner %s kann nicht angelegt werden.\n", qPrintable(ziel.absolutePath()));
        return 1;
    }
    for (const TSchaubild &s : ZeichneSchaubilder()) {
        const QByteArray jpeg = EncodeJpeg(s.Bild);
        QSaveFile f(ziel.filePath(QStringLiteral("image_") + s.Name + QStringLiteral(".jpg")));
        // An empty array is EncodeJpeg's sign of failure. The first failure ends the run; pictures
        // already committed stay in the folder.
        if (jpeg.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(jpeg) != jpeg.size() || !f.commit()) {
            std::fprintf(stderr, "Das Bild %s konnte nicht geschrieben werden.\n", qPrintable(s.Name));
            return 1;
        }
    }
    return 0;
}
