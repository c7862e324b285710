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
#include "PdfText.h"
#include <QStringList>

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
    return PdfTextTool::Available();
}

// The PDF's text, pages separated by form feeds; -layout keeps each printed row on one line.
inline QString PdfText(const QString &Pdf)
{
    return PdfTextTool::Read(Pdf, {QStringLiteral("-layout")});
}
