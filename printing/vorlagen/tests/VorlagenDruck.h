#pragma once
// Prints shipped templates of a project into a PDF the way a print job does: the template
// manager loads and fits them to A4, the print data filler answers every field, list band and
// detail loop, and the engine renders them as one job. Also reads the PDF back as text.

#include "Utanlage.h"
#include "uOB5Cls.h"
#include "uOB5PrintControl.h"
#include "uVTRComposite.h"
#include "uVTRManager.h"
#include "uVTRPrintable.h"
#include "uVTRPrinter.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QProcess>
#include <QStandardPaths>
#include "PdfText.h"
#include <QStringList>

#include <gtest/gtest.h>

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

// Templates printed straight from a project, outside the editor: German numbers, the shipped
// templates, a temporary folder for the PDF.
class TVorlagenDruckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HatPdfWerkzeuge())
            GTEST_SKIP() << "pdftotext fehlt";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        RegisterReportClasses();
        ASSERT_TRUE(Dir.isValid());
        ProgramControl()->RegistryInfo()->DruckPfad = VorlagenOrdner();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Prints the templates for the project as one job into one PDF and returns its text
    // (OB_VORLAGEN_PDF names a file to keep the PDF in).
    QString Drucke(TProjekt &P, const QStringList &Vorlagen)
    {
        TOB5PrintControl C;
        C.BeginJob(&P, 7);
        TReportManager M;
        VerbindeFuller(M, C);
        const QString Pdf = Dir.filePath(QStringLiteral("bericht.pdf"));
        QFile::remove(Pdf);
        const QString Fehler = DruckeVorlagen(M, Vorlagen, Pdf);
        EXPECT_TRUE(Fehler.isEmpty()) << Fehler.toStdString();
        if (qEnvironmentVariableIsSet("OB_VORLAGEN_PDF"))
            QFile::copy(Pdf, qEnvironmentVariable("OB_VORLAGEN_PDF"));
        return PdfText(Pdf);
    }

    QTemporaryDir Dir;
};
