// The shipped example projects as a new user meets them: the program started as its main starts
// it, the example opened through the main window's open command from the examples folder that the
// first start filled, F5 pressed on every page that calculates, and the report of the storage and
// the infiltration pages printed with Ctrl+P through the print dialog's "PDF-Datei". No message
// may appear on the way, and the printed key numbers are the ones worked out by hand below.
#include "Udalmek.h"
#include "Udalmek_Versickerung.h"
#include "Utanlage.h"
#include "uAnlageBearRules.h"
#include "uDruckDlg.h"
#include "uHauptform.h"
#include "uOB5Cls.h"
#include "uOmbrixApp.h"
#include "uOmbrixWiring.h"
#include "uRainTabControl.h"
#include "uShellSettings.h"
#include "uStdMeldungRecorder.h"
#include "uUpdateLauncher.h"
#include "uVersickerungItem.h"

#include "PdfText.h"
#include "ShellModalAnswers.h"
#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The program as main() starts it, without the splash second and the event loop.
struct TProgramm
{
    TAppMainResult Result;
    TProgramm()
    {
        // Messages go to the recording view the test installs.
        WireOmbrix2009(TOmbrixDesktop::AsInstalled);
        TAppMainOptions options;
        options.Arguments = {QStringLiteral("ombrix2009")};
        options.Immediate = true;
        Result = appMain(std::move(options));
        // A user who looked for updates today: the 30-day reminder would otherwise come up
        // modally half a minute after the start, in the middle of the work.
        if (TUpdateLauncher *launcher = UpdateLauncherOf(Result.Hauptform))
            setLDC(launcher->LdcFile(), QDateTime::currentDateTime());
        if (Result.Hauptform) {
            Result.Hauptform->show();
            Result.Hauptform->activateWindow();
            QCoreApplication::processEvents();
        }
    }
    ~TProgramm()
    {
        if (!Result.Hauptform)
            return;
        if (auto *e = dynamic_cast<TAnlageBear *>(Result.Hauptform->CurrentEditor()))
            e->SetModified(false);
        Result.Hauptform->close();
        delete Result.Hauptform.data();
    }
    THauptform *Form() const { return Result.Hauptform; }
    TAnlageBear *Editor() const { return dynamic_cast<TAnlageBear *>(Result.Hauptform->CurrentEditor()); }
};

class ShellBeispielprojekte : public TGermanPdfTest
{
protected:

    // Opens the example Name through "Öffnen..." of the main window.
    TAnlageBear *Open(TProgramm &P, const QString &Name)
    {
        // What the start itself reports (a machine without a printer is told so) is no part of
        // the example.
        m_meldungen.Clear();
        // The first start installs the examples and their rain data once per home; when another
        // test of this run had the first start, the files are put where it puts them.
        const QString file = ShellTest::InstallExample(Name);
        if (!QFileInfo::exists(file)) {
            ADD_FAILURE() << file.toStdString();
            return nullptr;
        }
        bool seen = false;
        {
            TFileDialogAnswer answer(file, seen);
            Press(P.Form(), QKeySequence(Qt::CTRL | Qt::Key_O));
        }
        EXPECT_TRUE(seen);
        return P.Editor();
    }

    // Switches to the page as the user clicks its tab and presses F5; no message may appear.
    void Calculate(TProgramm &P, TAnlageBear *E, int Page)
    {
        SCOPED_TRACE(Page);
        E->TabbedNotebook1->setCurrentIndex(Page);
        QCoreApplication::processEvents();
        m_meldungen.Clear();
        // A calculation shows its results window (the storage simulation first offers its daily
        // course as a CSV file); the user closes them.
        QStringList opened;
        {
            TModalCloser closer(opened);
            Press(P.Form(), QKeySequence(Qt::Key_F5));
            QCoreApplication::processEvents();
        }
        m_fenster << opened;
        EXPECT_EQ(m_meldungen.Count(), 0) << Meldungen().toStdString();
    }

    // Ctrl+P on the current page: the print dialog prints to "PDF-Datei", the file dialog takes
    // the name; the text of the printed PDF.
    QString Print(TProgramm &P, const QString &Name)
    {
        const QString pdf = m_pdfDir.filePath(Name);
        bool dialog = false, fileDialog = false;
        TFileDialogAnswer answer(pdf, fileDialog);
        QTimer::singleShot(0, [&] {
            TOB5DruckDlg &d = DruckDlg();
            dialog = d.isVisible();
            const int pdfIndex = d.CBDruckerliste->findText(QStringLiteral("PDF-Datei"));
            EXPECT_GE(pdfIndex, 0);
            d.CBDruckerliste->setCurrentIndex(pdfIndex);
            // All sheets into one PDF file, as the user ticks it.
            d.CBZusammenfassen->setChecked(true);
            QTest::mouseClick(d.BtOk, Qt::LeftButton);
        });
        m_meldungen.Clear();
        Press(P.Form(), QKeySequence(Qt::CTRL | Qt::Key_P));
        answer.WaitForPdf();
        EXPECT_TRUE(dialog);
        EXPECT_TRUE(fileDialog);
        EXPECT_EQ(m_meldungen.Count(), 0) << Meldungen().toStdString();
        const QString text = PdfTextTool::Read(pdf, {QStringLiteral("-layout")});
        EXPECT_FALSE(text.isEmpty()) << pdf.toStdString();
        return text;
    }

    // Calculates every design of the project on the infiltration page, each selected in the
    // design list as the user clicks it.
    void CalculateEveryDesign(TProgramm &P, TAnlageBear *E)
    {
        E->TabbedNotebook1->setCurrentIndex(pgVersickerung);
        QCoreApplication::processEvents();
        QTreeWidget *list = E->VersUi()->TVSAnlage;
        const int count = E->Projekt()->VersickerungsItems()->GetItemCount();
        ASSERT_EQ(list->topLevelItemCount(), count);
        for (int i = count - 1; i >= 0; --i) {
            list->setCurrentItem(list->topLevelItem(i));
            QCoreApplication::processEvents();
            SCOPED_TRACE(E->Projekt()->AktiveVariante()->VAName.toStdString());
            Calculate(P, E, pgVersickerung);
            EXPECT_TRUE(E->Projekt()->VersickerungBerechnet);
            EXPECT_EQ(E->VersUi()->LVersStatus->text(), QStringLiteral("Berechnung erfolgreich."));
        }
    }

    QString Meldungen() const
    {
        QStringList l;
        for (const TStdMeldungRecord &r : m_meldungen.Records)
            l << r.Meldung;
        return l.join(QLatin1Char('\n'));
    }

    TStdMeldungRecorder m_meldungen;
    QStringList m_fenster; // titles of the windows the calculations opened
};

bool Has(const QString &Text, const QString &Pattern)
{
    return Text.contains(QRegularExpression(Pattern));
}

// The shipped heavy-rain table "KOSTRA-DWD-2020 Rasterfeld 49125" for T = 5 a, worked out by hand
// from its corner values as the KOSTRA method of 1997 does: hN(D; T) = u(D) + w(D) ln T, u and w
// interpolated double-logarithmically between the anchors of the range, rN = 166,6 / D * hN.
// Range 60 min (13,5 / 36,1 mm at 1 / 100 a) to 12 h (26,9 / 72,6 mm):
//   w(60) = 22,6 / ln 100 = 4,9075, w(720) = 45,7 / ln 100 = 9,9236;
//   bu = ln(26,9 / 13,5) / ln 12 = 0,27744, bw = ln(9,9236 / 4,9075) / ln 12 = 0,28337;
//   D = 60 min:  hN = 13,5 + 4,9075 * ln 5 = 13,5 + 7,898 = 21,40 mm, rN = 2,7767 * 21,40 = 59,4;
//   D = 180 min: u = 13,5 * 3^0,27744 = 18,31 mm, w = 4,9075 * 3^0,28337 = 6,700,
//                hN = 18,31 + 6,700 * 1,6094 = 29,09 mm, rN = 166,6 / 180 * 29,09 = 26,9.
// The neighbouring rows give in the same way rN(45 min) = 72,7, rN(90 min) = 44,4,
// rN(120 min) = 36,1 and rN(240 min) = 21,9 l/(s*ha).

TEST_F(ShellBeispielprojekte, OneFamilyHouseCalculatesEveryPageAndPrintsTheSwaleAndTheTank)
{
    TProgramm p;
    ASSERT_TRUE(p.Form());
    TAnlageBear *e = Open(p, QStringLiteral("Beispiel Einfamilienhaus.OB5"));
    ASSERT_TRUE(e);
    EXPECT_EQ(m_meldungen.Count(), 0) << Meldungen().toStdString();
    EXPECT_TRUE(QFileInfo(e->Projekt()->RainTabControl()->FileName).fileName() ==
                QStringLiteral("Beispiel-Niederschlagsdaten.rna"));
    for (int page : {pgAllgemein, pgBedarf, pgDacher, pgSpeicher, pgPumpe, pgM153})
        if (e->IsPageShown(page))
            Calculate(p, e, page);
    EXPECT_TRUE(e->Projekt()->SimulationFinished);
    CalculateEveryDesign(p, e);

    // The swale "Mulde Garten", T = 5 a, given depth z = 0,30 m:
    // Au = 150 m² * 0,8 * 0,9 (filter) + 40 m² * 0,75 = 138 m², kf = 2E-5 m/s, fz = 1,2;
    // As(D) = Au * 1E-7 * r * D*60*fz / (z - 1E-7 * r * D*60*fz + kf/2 * D*60*fz).
    // D = 180 min, r = 26,9: D*60*fz = 12960 s; 1E-7 * 26,9 * 12960 = 0,0348624;
    // As = 138 * 0,0348624 / (0,3 - 0,0348624 + 0,1296) = 4,81101 / 0,394738 = 12,19 m²
    // (D = 120: 12,12 m², D = 240: 12,01 m², so 180 min governs); V = 12,19 * 0,30 = 3,66 m³.
    const QString mulde = Print(p, QStringLiteral("mulde.pdf"));
    EXPECT_TRUE(Has(mulde, QStringLiteral("Versickerungsfläche As\\s+12,2 m²"))) << mulde.toStdString();
    EXPECT_TRUE(Has(mulde, QStringLiteral("Muldenvolumen V\\s+3,7 m³")));
    EXPECT_TRUE(Has(mulde, QStringLiteral("180,00\\s+26,90\\s+0,20\\s+12,19 m²")));
    EXPECT_TRUE(Has(mulde, QStringLiteral("Angeschlossene befestigte Fläche Au\\s+138 \\(AE=190\\) m²")));
    // The table's name wraps inside the value column.
    EXPECT_TRUE(Has(mulde.simplified(), QStringLiteral("KOSTRA-DWD- ?2020 Rasterfeld 49125"))) << mulde.toStdString();
    EXPECT_FALSE(mulde.contains(QStringLiteral("nicht berechnet")));

    // The tank: WC 4 persons * 24 l = 0,0960 m³/d, washing machine 4 persons * 12 l = 0,0480 m³/d,
    // together 0,144 m³/d; a year 0,144 * 365 = 52,56 m³/a; roof 150 m².
    e->TabbedNotebook1->setCurrentIndex(pgSpeicher);
    QCoreApplication::processEvents();
    const QString speicher = Print(p, QStringLiteral("speicher.pdf"));
    EXPECT_TRUE(Has(speicher, QStringLiteral("Jahresbedarf an Betriebswasser\\s+52,6 m³/a"))) << speicher.toStdString();
    EXPECT_TRUE(Has(speicher, QStringLiteral("Jahresbedarf laut Simulation\\s+52,6 m³/a")));
    EXPECT_TRUE(Has(speicher, QStringLiteral("WC-Spülung Haushalt\\s+WC-Spülung\\s+4\\s+24,0000\\s+0,0960")));
    EXPECT_TRUE(Has(speicher, QStringLiteral("Waschmaschine\\s+Waschmaschine\\s+4\\s+12,0000\\s+0,0480")));
    EXPECT_TRUE(Has(speicher, QStringLiteral("Angeschlossene Auffangfläche\\s+150 m²")));
}

TEST_F(ShellBeispielprojekte, CommercialPlotCalculatesEveryDesignAndPrintsTheTrench)
{
    TProgramm p;
    ASSERT_TRUE(p.Form());
    TAnlageBear *e = Open(p, QStringLiteral("Beispiel Gewerbegrundstueck.OB5"));
    ASSERT_TRUE(e);
    EXPECT_EQ(m_meldungen.Count(), 0) << Meldungen().toStdString();
    for (int page : {pgAllgemein, pgBedarf, pgDacher, pgSpeicher, pgPumpe, pgM153})
        if (e->IsPageShown(page))
            Calculate(p, e, page);
    CalculateEveryDesign(p, e);
    // The user clicks the trench in the design list before printing.
    {
        QTreeWidget *list = e->VersUi()->TVSAnlage;
        const QList<QTreeWidgetItem *> found =
            list->findItems(QStringLiteral("Rigole Hallendach"), Qt::MatchContains | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        list->setCurrentItem(found.first());
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(e->Projekt()->AktiveVariante()->VAName, QStringLiteral("Rigole Hallendach"));

    // The trench, T = 5 a: Au = 1200 m² * 0,9 = 1080 m², b = 2 m, h = 1 m, s = 0,35, fz = 1,2,
    // kf = 5E-5 m/s; L(D) = Au * 1E-7 * r / (b*h*s / (D*60*fz) + (b + h/2) * kf/2).
    // D = 60 min, r = 59,4: 1080E-7 * 59,4 = 6,4152E-3; 0,7 / 4320 = 1,62037E-4;
    // 2,5 * 2,5E-5 = 6,25E-5; L = 6,4152E-3 / 2,24537E-4 = 28,57 m (D = 45: 28,19 m,
    // D = 90: 28,12 m, so 60 min governs); storage volume 28,57 * 0,7 = 20,00 m³,
    // excavation 28,57 * 2 = 57,14 m³.
    const QString rigole = Print(p, QStringLiteral("rigole.pdf"));
    EXPECT_TRUE(Has(rigole, QStringLiteral("Erforderliche Rigolenlänge L\\s+28,6 m"))) << rigole.toStdString();
    EXPECT_TRUE(Has(rigole, QStringLiteral("Speichervolumen der Rigole\\s+20,00 m³")));
    EXPECT_TRUE(Has(rigole, QStringLiteral("Aushubvolumen der Rigole\\s+57,14 m³")));
    EXPECT_TRUE(Has(rigole, QStringLiteral("60,00\\s+59,40\\s+0,20\\s+28,57 m")));
    // The table's name wraps inside the value column.
    EXPECT_TRUE(Has(rigole.simplified(), QStringLiteral("KOSTRA-DWD- ?2020 Rasterfeld 49125"))) << rigole.toStdString();
    EXPECT_FALSE(rigole.contains(QStringLiteral("nicht berechnet")));
    // The stored surcharge factor of the trench is the one the example ships.
    EXPECT_DOUBLE_EQ(e->Projekt()->AktiveVariante()->System(viRV)->fz, 1.2);
}

} // namespace
