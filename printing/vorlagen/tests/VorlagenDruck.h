#pragma once
// Prints shipped templates of a project into a PDF the way a print job does: the template
// manager loads and fits them to A4, the print data filler answers every field, list band and
// detail loop, and the engine renders them as one job. Also reads the PDF back as text.

#include "uOB5PrintControl.h"
#include "uVTRComposite.h"
#include "uVTRManager.h"
#include "uVTRPrintable.h"
#include "uVTRPrinter.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <utility>

// The folder the build wrote the templates into.
inline QString VorlagenOrdner()
{
    return QStringLiteral(OB_BIN_DIR "/data/Drucken/");
}

// The filler's handlers on a template manager.
inline void VerbindeFuller(TReportManager &M, TOB5PrintControl &C)
{
    C.ConnectReportManager(M);
}

// Prints the templates (file names in the template folder) into Pdf; the device's error text,
// empty on success.
inline QString DruckeVorlagen(TReportManager &M, const QStringList &Vorlagen, const QString &Pdf)
{
    M.ClearVorlagen();
    for (const QString &V : Vorlagen)
        if (!M.AddVorlage(VorlagenOrdner() + V, poPortrait, 210, 297, 9, 0, -1))
            return QStringLiteral("Vorlage nicht geladen: ") + V;
    TVTRCompositeReport &Job = M.ReportList();
    Job.Reports = M.Vorlagen();
    TVTRPdfDevice Ausgabe(Pdf, 300);
    TVTRPrinter Device;
    Device.SetDestination(TVTRPrinter::dsPrinter);
    Device.SetOutputDevice(&Ausgabe);
    Job.Generate(Device);
    return Device.ErrorText();
}

inline bool HatPdfWerkzeuge()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The PDF's text, pages separated by form feeds; -layout keeps each printed row on one line.
// A font that sets "fl", "fi" or "ff" as one ligature glyph reads back as that one character;
// it is spelt out again so that the tests look for plain words whatever font is installed.
inline QString PdfText(const QString &Pdf)
{
    QProcess P;
    P.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    P.waitForFinished(60000);
    QString Text = QString::fromUtf8(P.readAllStandardOutput());
    static const std::pair<char16_t, const char *> Ligaturen[] = {
        {u'\uFB00', "ff"}, {u'\uFB01', "fi"}, {u'\uFB02', "fl"}, {u'\uFB03', "ffi"}, {u'\uFB04', "ffl"}};
    for (const auto &[Zeichen, Buchstaben] : Ligaturen)
        Text.replace(QChar(Zeichen), QLatin1String(Buchstaben));
    return Text;
}
