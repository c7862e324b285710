// obvorlagen: writes the shipped print templates and their descriptions from the readable
// sources. Called by the build: obvorlagen <sources> <pictures> <print folder> <descriptions file>.

#include "uVorlagenBau.h"

#include "uVTRRep.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication App(argc, argv);
    const QStringList A = App.arguments();
    if (A.size() != 5) {
        std::fprintf(stderr, "Aufruf: obvorlagen <Quellordner> <Bilderordner> <Druckordner> <vorlagen.dat>\n");
        return 2;
    }
    RegisterReportClasses();
    const TVorlagenErgebnis E = BaueVorlagen(A[1], A[2], A[3]);
    for (const TVorlagenFehler &F : E.Fehler)
        std::fprintf(stderr, "%s\n", qPrintable(F.Meldung()));
    if (!E.Fehler.empty())
        return 1;
    // Descriptions of the print dialog, one line per template, in the encoding of the program's
    // other shipped lists.
    QSaveFile D(A[4]);
    if (!D.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(A[4]), qPrintable(D.errorString()));
        return 1;
    }
    for (const QString &Z : E.Beschreibungen)
        D.write((Z + QStringLiteral("\r\n")).toUtf8());
    if (!D.commit()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(A[4]), qPrintable(D.errorString()));
        return 1;
    }
    std::printf("%lld Druckvorlagen geschrieben\n", static_cast<long long>(E.Dateien.size()));
    return 0;
}
