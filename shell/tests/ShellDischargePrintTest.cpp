// The discharge and flooding-proof sheets as a user prints them right after opening a project:
// the example opened with Ctrl+O, Ctrl+P, "Bestimmter Ausdruck" with the sheet chosen in the
// template list, printed to "PDF-Datei". The calculator windows are never opened, so nothing was
// calculated in this session; the printed results must still be those of the stored inputs.
#include "uAnlageBearRules.h"
#include "uDruckDlg.h"
#include "uRainTabControl.h"
#include "uStdMeldungRecorder.h"

#include "PdfText.h"
#include "ShellModalAnswers.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

bool Hat(const QString &Text, const QString &Muster)
{
    return Text.contains(QRegularExpression(Muster));
}

class ShellAbflussDruck : public TGermanPdfTest
{
protected:

    // Opens the example Name with Ctrl+O. The files are where the first start puts them (another
    // test of the run may have had the first start).
    void Oeffne(THauptform *Form, const QString &Name)
    {
        const QString datei = ShellTest::InstallExample(Name);
        ASSERT_TRUE(QFileInfo::exists(datei)) << datei.toStdString();
        bool gesehen = false;
        {
            TFileDialogAnswer antwort(datei, gesehen);
            Press(Form, QKeySequence(Qt::CTRL | Qt::Key_O));
        }
        EXPECT_TRUE(gesehen);
        auto *editor = dynamic_cast<TAnlageBear *>(Form->CurrentEditor());
        ASSERT_NE(editor, nullptr);
        // The user clicks the catchment page, whose calculator the discharge sheets belong to;
        // the print command is there.
        editor->TabbedNotebook1->setCurrentIndex(pgDacher);
        QCoreApplication::processEvents();
    }

    // Ctrl+P, "Bestimmter Ausdruck" with the template Vorlage, "PDF-Datei"; the PDF's text.
    QString Drucke(THauptform *Form, const QString &Vorlage)
    {
        const QString pdf = m_pdfDir.filePath(Vorlage + QStringLiteral(".pdf"));
        bool dialog = false, dateiDialog = false, vorlageDa = false;
        TFileDialogAnswer antwort(pdf, dateiDialog);
        QTimer::singleShot(0, [&] {
            TOB5DruckDlg &d = DruckDlg();
            dialog = d.isVisible();
            QTest::mouseClick(d.RBVorlage, Qt::LeftButton);
            const int v = d.CBVorlagen->findText(Vorlage, Qt::MatchFixedString);
            vorlageDa = v >= 0 && d.CBVorlagen->isEnabled();
            d.CBVorlagen->setCurrentIndex(v);
            d.CBDruckerliste->setCurrentIndex(d.CBDruckerliste->findText(QStringLiteral("PDF-Datei")));
            if (vorlageDa)
                QTest::mouseClick(d.BtOk, Qt::LeftButton);
            else
                d.reject();
        });
        m_meldungen.Clear();
        Press(Form, QKeySequence(Qt::CTRL | Qt::Key_P));
        antwort.WaitForPdf();
        EXPECT_TRUE(dialog);
        EXPECT_TRUE(vorlageDa) << Vorlage.toStdString();
        EXPECT_TRUE(dateiDialog);
        EXPECT_EQ(m_meldungen.Count(), 0) << (m_meldungen.Count() ? m_meldungen.Last().Meldung.toStdString() : "");
        return PdfTextTool::Read(pdf, {QStringLiteral("-layout")});
    }

    TStdMeldungRecorder m_meldungen;
};

} // namespace

// The commercial example, as it stores its two calculations:
// "Sammelleitung Hallendach DN 250", a pipe, Au = 1080 m², di = 250 mm, I = 0,5 %, kb = 1,0 mm,
// v = 1,31E-6 m²/s, g = 9,81 m/s², r = 300 l/(s*ha):
//   QBem = 1080 * 1E-4 * 300 = 32,4 l/s
//   s = sqrt(2 * 9,81 * 0,005 * 0,250) = 0,156605 m/s
//   -2 log10(2,51 * 1,31E-6 / (0,250 * 0,156605) + 0,001 / (3,71 * 0,250))
//     = -2 log10(8,3985E-5 + 1,07817E-3) = 5,86947
//   QVoll = pi * 0,250² / 4 * 5,86947 * 0,156605 * 1000 = 45,12 l/s; QBem / QVoll = 0,72
// "Kastenrinne Hofzufahrt", a rectangular gutter b = h = 0,30 m (side 0,30 m), kSt = 75, I = 0,5 %,
// linked to the yard (2000 m² at 85 %: Au = 1700 m²):
//   A = 30 * 30 = 900 cm², R = 900 / (30 + 2 * 30) / 100 = 0,100 m
//   QRinne = 75 * 0,1^(2/3) * sqrt(0,005) * 900 / 10000 * 1000 = 102,83 l/s
//   QBem = 1700 * 1E-4 * 300 = 51,0 l/s; QBem / QRinne = 0,50.
TEST_F(ShellAbflussDruck, SheetsFromThePrintDialogShowTheResultsOfTheStoredInputs)
{
    auto programm = ShellTest::StartMain(true);
    THauptform *form = programm->Result.Hauptform;
    ASSERT_TRUE(form);
    Oeffne(form, QStringLiteral("Beispiel Gewerbegrundstueck.OB5"));
    if (HasFatalFailure())
        return;

    const QString rohr = Drucke(form, QStringLiteral("Rohrabfluss"));
    EXPECT_TRUE(Hat(rohr, QStringLiteral("Rohrabflussberechnung"))) << rohr.toStdString();
    EXPECT_FALSE(rohr.contains(QStringLiteral("nicht berechnet")));
    // The list of every calculation of the project, each with its own results.
    EXPECT_TRUE(Hat(rohr, QStringLiteral("Sammelleitung Hallendach DN 250\\s+Rohr\\s+32,4\\s+45,1\\s+---\\s+0,72")))
        << rohr.toStdString();
    EXPECT_TRUE(Hat(rohr, QStringLiteral("Kastenrinne Hofzufahrt\\s+Rinne\\s+51,0\\s+---\\s+102,8\\s+0,50")));

    // No calculation is selected after the opening: the pipe sheet shows the first pipe.
    EXPECT_TRUE(Hat(rohr, QStringLiteral("Bezeichnung\\s+Sammelleitung Hallendach DN 250\\n")));
    EXPECT_TRUE(Hat(rohr, QStringLiteral("Innendurchmesser di\\s+250,000 mm")));
    EXPECT_TRUE(Hat(rohr, QStringLiteral("Bemessungsabfluss\\s+32,4 l/s")));
    EXPECT_TRUE(Hat(rohr, QStringLiteral("Abflussleistung bei Vollfüllung\\s+45,1 l/s")));
    EXPECT_TRUE(Hat(rohr, QStringLiteral("Auslastung QBem / QVoll\\s+0,72\\n")));

    const QString rinne = Drucke(form, QStringLiteral("Rinnenabfluss"));
    EXPECT_TRUE(Hat(rinne, QStringLiteral("Rinnenabflussberechnung"))) << rinne.toStdString();
    EXPECT_FALSE(rinne.contains(QStringLiteral("nicht berechnet")));
    // The gutter sheet shows the gutter.
    EXPECT_TRUE(Hat(rinne, QStringLiteral("Bezeichnung\\s+Kastenrinne Hofzufahrt\\n")));
    EXPECT_TRUE(Hat(rinne, QStringLiteral("Hydraulischer Radius\\s+0,100 m")));
    EXPECT_TRUE(Hat(rinne, QStringLiteral("Bemessungsabfluss\\s+51,0 l/s")));
    EXPECT_TRUE(Hat(rinne, QStringLiteral("Abflussleistung der Rinne\\s+102,8 l/s")));
    EXPECT_TRUE(Hat(rinne, QStringLiteral("Auslastung QBem / QRinne\\s+0,50\\n")));

    // The flooding proof after equation 18 as the example stores it: AGes = 3500 m², the two roofs
    // AE = 1500 m² (Au = 1200 * 0,9 + 300 * 0,9 = 1350 m²), AFaG = 2000 m², CFaG = 0,85,
    // D = 10 min, rD,30 = 293,6 and rD,2 = 164,3 l/(s*ha):
    //   V = ((1500 + 2000) * 293,6 - (1350 * 164,3 + 164,3 * 2000 * 0,85)) * 10 * 60 * 1E-7
    //     = (1027600 - 501115) * 6E-5 = 31,59 m³; depth on AFaG 31,59 / 2000 = 0,016 m.
    const QString nachweis = Drucke(form, QStringLiteral("Ueberflutnw18"));
    EXPECT_TRUE(Hat(nachweis, QStringLiteral("Wirksame Gebäudefläche ADach · CDach\\s+1350,0 m²"))) << nachweis.toStdString();
    EXPECT_TRUE(Hat(nachweis, QStringLiteral("Regenspende r\\(D,n\\)\\s+293,6 l/\\(s·ha\\)")));
    EXPECT_TRUE(Hat(nachweis, QStringLiteral("Regenspende r\\(D,2\\)\\s+164,3 l/\\(s·ha\\)")));
    EXPECT_TRUE(Hat(nachweis, QStringLiteral("Erforderliches Rückhaltevolumen VRück\\s+31,6 m³")));
    EXPECT_TRUE(Hat(nachweis, QStringLiteral("Einstauhöhe auf der Fläche AFaG\\s+0,016 m")));
    // Only the rows of equation 18: none of the simplified method of equation 19.
    EXPECT_FALSE(Hat(nachweis, QStringLiteral("r\\(5,n\\)|Rückhaltevolumen bei D = 5|Grundleitung")));
}
