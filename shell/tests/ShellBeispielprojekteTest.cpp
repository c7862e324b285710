// The shipped example projects as a new user meets them: the program started as its main starts
// it, the example opened through the main window's open command from the examples folder that the
// first start filled, F5 pressed on every page that calculates, and the report of the storage,
// the infiltration and the pump pages printed with Ctrl+P through the print dialog's "PDF-Datei",
// the flooding proof calculated and printed from its window. No message may appear on the way,
// and the printed key numbers are the ones worked out by hand below.
#include "UUeberflutnachweis.h"
#include "Udalmek.h"
#include "Udalmek_Pumpe.h"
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
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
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
        // The print folder holds the shipped templates, as after a fresh installation: a test
        // before may have left a template of its own there in the home this run shares.
        const QDir shipped(QStringLiteral(OB_BIN_DIR "/data/Drucken"));
        for (const QString &t : shipped.entryList(QDir::Files)) {
            const QString ziel = ShellSettings()->DruckPfad() + t;
            QFile::remove(ziel);
            EXPECT_TRUE(QFile::copy(shipped.filePath(t), ziel)) << ziel.toStdString();
        }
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
        return Print(Name, [&P] { Press(P.Form(), QKeySequence(Qt::CTRL | Qt::Key_P)); });
    }

    // The same for the print command Drucken gives (a key or a button of a window).
    QString Print(const QString &Name, const std::function<void()> &Drucken)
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
        Drucken();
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

    // The work step of a project kind (1011 to 1015) as the user picks it in the "Projekt" menu:
    // the open project switches to that kind and its pages.
    void Arbeitsschritt(TProgramm &P, TAnlageBear *E, int Tag)
    {
        QAction *entry = nullptr;
        for (QAction *a : P.Form()->findChild<QMenu *>(QStringLiteral("Projekt1"))->actions())
            if (THauptform::TagOf(a) == Tag)
                entry = a;
        ASSERT_TRUE(entry);
        entry->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(E->ProjectMode(), Tag - 1010);
    }

    // The pump page after its F5: the rows of its result list, "caption = value".
    static QStringList PumpenZeilen(TAnlageBear *E)
    {
        QStringList rows;
        QTreeWidget *l = E->PumpePage->LVPumpe;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            rows << l->topLevelItem(i)->text(0) + QStringLiteral(" = ") + l->topLevelItem(i)->text(1);
        return rows;
    }

    // The flooding proof as the user calculates and prints it: "Überflutungsnachweis..." on the
    // catchment page, "Berechnen", then "Drucken" to "PDF-Datei"; the rows of the result list
    // ("symbol = value") and the text of the printed PDF. The window is closed again.
    QString Ueberflutungsnachweis(TAnlageBear *E, const QString &Name, QStringList &Zeilen)
    {
        E->TabbedNotebook1->setCurrentIndex(pgDacher);
        QCoreApplication::processEvents();
        m_meldungen.Clear();
        QTest::mouseClick(E->BtnUberflutungsnachweis, Qt::LeftButton);
        QCoreApplication::processEvents();
        TUeberflutnachweisForm *f = E->findChild<TUeberflutnachweisForm *>();
        if (!f) {
            ADD_FAILURE() << "kein Fenster Überflutungsnachweis";
            return QString();
        }
        // Every area that takes part is ticked; the areas give the plot's areas, none is missing.
        for (QLineEdit *feld : {f->eages, f->eafag, f->ecfag})
            EXPECT_EQ(f->Zustand(feld), TFeldZustand::Berechnet) << feld->objectName().toStdString();
        QTest::mouseClick(f->BtBerechne, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_meldungen.Count(), 0) << Meldungen().toStdString();
        for (int i = 0; i < f->LV->topLevelItemCount(); ++i)
            Zeilen << f->LV->topLevelItem(i)->text(1) + QStringLiteral(" = ") + f->LV->topLevelItem(i)->text(2);
        EXPECT_TRUE(f->BtPrint->isEnabled());
        const QString text = Print(Name, [f] { QTest::mouseClick(f->BtPrint, Qt::LeftButton); });
        QTest::mouseClick(f->BtClose, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(E->isEnabled());
        return text;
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
    // Opening the example, its rain statistics and the storage simulation only read the rain data.
    ShellTest::InstallExample(QStringLiteral("Beispiel Einfamilienhaus.OB5"));
    const QString regendatei =
        QDir(TRainTabControl::Folders().Regenspenden).filePath(QStringLiteral("Beispiel-Niederschlagsdaten.rna"));
    const auto bytes = [](const QString &File) {
        QFile f(File);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray regenVorher = bytes(regendatei);
    EXPECT_FALSE(regenVorher.isEmpty());
    TAnlageBear *e = Open(p, QStringLiteral("Beispiel Einfamilienhaus.OB5"));
    ASSERT_TRUE(e);
    EXPECT_EQ(m_meldungen.Count(), 0) << Meldungen().toStdString();
    EXPECT_TRUE(QFileInfo(e->Projekt()->RainTabControl()->FileName).fileName() ==
                QStringLiteral("Beispiel-Niederschlagsdaten.rna"));
    for (int page : {pgAllgemein, pgBedarf, pgDacher, pgSpeicher, pgPumpe, pgM153})
        if (e->IsPageShown(page))
            Calculate(p, e, page);
    EXPECT_TRUE(e->Projekt()->SimulationFinished);
    EXPECT_TRUE(bytes(regendatei) == regenVorher);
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

    // The pump: a suction pump 2 m above the lowest water level, 10 m
    // suction line PE-HD DN32 (0,0000163 m per metre and (l/min)²) with a check valve DN32
    // (0,00011478 m per (l/min)²), 1 m further losses, 0,2 m per metre of pipe in the house,
    // residential building (curve 1 of the pump sizing).
    //   S = 9 + 7,8 + 7,8 = 24,6 l/min at three points, x = 24,6 / 60 = 0,41 l/s, none of 0,5 l/s:
    //   Qs = (0,682 * 0,41^0,45 - 0,14) * 60 = (0,682 * 0,669503 - 0,14) * 60 = 19,00 l/min,
    //   Qs / S = 0,77;
    //   losses at Qs: line 0,0000163 * 10 * 19,00² = 0,059 m, valve 0,00011478 * 19,00² = 0,041 m;
    //   runs: ground floor max(1 + 5 + 0,2 * 5; 3 + 5 + 0,2 * 10) = 10,0 m,
    //         upper floor 6 + 5 + 0,2 * 15 = 14,0 m, which governs;
    //   H = 14,0 + (0,059 + 0,041 + 1 + 0,5) + 2 = 17,60 m;
    //   NPSH = 10 - 2 - (0,00011478 + 0,000163) * 24,6² - 1 - 0,5 = 10 - 2 - 0,168 - 1,5 = 6,33 m.
    // The user picks the work step "Pumpenauslegung" and presses F5 on the pump page.
    Arbeitsschritt(p, e, 1013);
    ASSERT_TRUE(e->IsPageShown(pgPumpe));
    Calculate(p, e, pgPumpe);
    EXPECT_TRUE(e->Projekt()->PumpeBerechnet);
    EXPECT_EQ(PumpenZeilen(e), (QStringList{QStringLiteral("Errechneter Spitzenvolumenstrom [Qs] = 19,0 l/min (0,32 l/s)"),
                                            QStringLiteral("Förderhöhe [H] = 18 m"), QStringLiteral("errechneter NPSH = 6,3"),
                                            QStringLiteral("Errechneter Summenvolumenstrom = 24,6 l/min (0,41 l/s)"),
                                            QStringLiteral("Gleichzeitigkeitsfaktor = 0,8")}));
    const QString pumpe = Print(p, QStringLiteral("pumpe.pdf"));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Pumpentyp\\s+Saugpumpe"))) << pumpe.toStdString();
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Summenvolumenstrom\\s+24,6 l/min")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Gleichzeitigkeitsfaktor\\s+0,8")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Spitzenvolumenstrom\\s+19,0 l/min")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Verluste der Leitung\\s+0,059 m")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Verluste der Armaturen der Leitung\\s+0,041 m")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Höhenverluste des Hausnetzes gesamt\\s+14,000 m")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Erforderliche Förderhöhe\\s+17,6 m")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("NPSH-Wert der Anlage\\s+6,3 m")));
    // The sheet of the runs lists the draw-off points as they are stored.
    EXPECT_TRUE(Has(pumpe, QStringLiteral("2\\s+Erdgeschoss\\s+WC Erdgeschoss\\s+Ja\\s+7,80\\s+5,00\\s+3,00\\s+10,00")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("3\\s+Obergeschoss\\s+WC Obergeschoss\\s+Ja\\s+7,80\\s+5,00\\s+6,00\\s+15,00")));

    // The flooding proof after DIN 1986-100 (equation 20 of the standard, "Gleichung 18" of the
    // window): the roof ADach = 150 m² with ADach * CDach = 150 * 0,8 * 0,9 (filter) = 108 m², the
    // terrace as the area outside buildings AFaG = 40 m² with CFaG = 30 / 40 = 0,75, so
    // AGes = 190 m²; D = 10 min. The rains of the example's heavy-rain table for 10 min, below its
    // 15-minute anchor by the same double-logarithmic rule (f = ln(10/15) / ln 4 = -0,29248):
    //   u = 8,9 * (13,5 / 8,9)^f = 7,8789 mm, w = 3,23549 * (4,90753 / 3,23549)^f = 2,86434 mm,
    //   r(10; 30 a) = 16,66 * (7,8789 + 2,86434 * ln 30) = 293,6 l/(s*ha),
    //   r(10; 2 a) = 16,66 * (7,8789 + 2,86434 * ln 2) = 164,3 l/(s*ha);
    //   V = ((150 + 40) * 293,6 - (108 * 164,3 + 164,3 * 40 * 0,75)) * 10 * 60 * 1E-7
    //     = (55784 - 17744,4 - 4929) * 6E-5 = 1,987 m³; H = 1,987 / 40 = 0,050 m.
    Arbeitsschritt(p, e, 1015);
    QStringList ergebnis;
    const QString nachweis = Ueberflutungsnachweis(e, QStringLiteral("ueberflutung.pdf"), ergebnis);
    EXPECT_EQ(ergebnis, (QStringList{QStringLiteral("VRück = 1,987"), QStringLiteral("H = 0,050")}));
    EXPECT_TRUE(Has(nachweis, QStringLiteral("Gesamte befestigte Fläche des Grundstücks AGes\\s+190,0 m²")))
        << nachweis.toStdString();
    EXPECT_TRUE(Has(nachweis, QStringLiteral("Befestigte Fläche außerhalb von Gebäuden AFaG\\s+40 m²")));
    EXPECT_TRUE(Has(nachweis, QStringLiteral("Abflussbeiwert außerhalb von Gebäuden CFaG\\s+0,750\\n")));
    EXPECT_TRUE(Has(nachweis, QStringLiteral("Erforderliches Rückhaltevolumen VRück\\s+2,0 m³")));
    EXPECT_TRUE(Has(nachweis, QStringLiteral("Einstauhöhe auf der Fläche AFaG\\s+0,050 m")));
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

    // The pump: a submersible pump 3 m below its switching unit, 15 m
    // pressure line PE-HD DN32 with a check valve DN32, no further losses, 0,15 m per metre of
    // pipe (50 m in the building), office building (curve 2, as curve 1 up to 20 l/s).
    //   S = 8 * 7,8 = 62,4 l/min at eight points, x = 1,04 l/s, none of 0,5 l/s:
    //   Qs = (0,682 * 1,04^0,45 - 0,14) * 60 = (0,682 * 1,017806 - 0,14) * 60 = 33,25 l/min,
    //   Qs / S = 0,53;
    //   losses at Qs: line 0,0000163 * 15 * 33,25² = 0,270 m, valve 0,00011478 * 33,25² = 0,127 m;
    //   runs: ground floor 1 + 5 + 0,15 * 20 = 9,0 m, upper floor 4 + 5 + 0,15 * 30 = 13,5 m;
    //   H = 13,5 + (0,270 + 0,127 + 0 + 0,5) + 3 = 17,40 m; a submersible pump has no NPSH row.
    // The user picks the work step "Pumpenauslegung" and presses F5 on the pump page.
    Arbeitsschritt(p, e, 1013);
    ASSERT_TRUE(e->IsPageShown(pgPumpe));
    Calculate(p, e, pgPumpe);
    EXPECT_TRUE(e->Projekt()->PumpeBerechnet);
    EXPECT_EQ(PumpenZeilen(e), (QStringList{QStringLiteral("Errechneter Spitzenvolumenstrom [Qs] = 33,2 l/min (0,55 l/s)"),
                                            QStringLiteral("Förderhöhe [H] = 17 m"),
                                            QStringLiteral("Errechneter Summenvolumenstrom = 62,4 l/min (1,04 l/s)"),
                                            QStringLiteral("Gleichzeitigkeitsfaktor = 0,5")}));
    const QString pumpe = Print(p, QStringLiteral("pumpe.pdf"));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Pumpentyp\\s+Unterwasserpumpe"))) << pumpe.toStdString();
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Summenvolumenstrom\\s+62,4 l/min")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Gleichzeitigkeitsfaktor\\s+0,5")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Spitzenvolumenstrom\\s+33,2 l/min")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Verluste der Leitung\\s+0,270 m")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Verluste der Armaturen der Leitung\\s+0,127 m")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Höhenverluste des Hausnetzes gesamt\\s+13,500 m")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("Erforderliche Förderhöhe\\s+17,4 m")));
    EXPECT_TRUE(Has(pumpe, QStringLiteral("2\\s+Obergeschoss\\s+Spülkasten WC\\s+Ja\\s+7,80\\s+5,00\\s+4,00\\s+30,00")));

    // The flooding proof (equation 20 of DIN 1986-100, "Gleichung 18" of the window): the two
    // roofs ADach = 1200 + 300 = 1500 m² with ADach * CDach = (1200 + 300) * 0,9 = 1350 m², the
    // paved yard as the area outside buildings AFaG = 2000 m² with CFaG = 1700 / 2000 = 0,85, so
    // AGes = 3500 m²; D = 10 min, r(10; 30 a) = 293,6 and r(10; 2 a) = 164,3 l/(s*ha) as worked
    // out for the one-family house:
    //   V = ((1500 + 2000) * 293,6 - (1350 * 164,3 + 164,3 * 2000 * 0,85)) * 10 * 60 * 1E-7
    //     = (1027600 - 221805 - 279310) * 6E-5 = 31,589 m³; H = 31,589 / 2000 = 0,016 m.
    Arbeitsschritt(p, e, 1015);
    QStringList ergebnis;
    const QString nachweis = Ueberflutungsnachweis(e, QStringLiteral("ueberflutung.pdf"), ergebnis);
    EXPECT_EQ(ergebnis, (QStringList{QStringLiteral("VRück = 31,589"), QStringLiteral("H = 0,016")}));
    EXPECT_TRUE(Has(nachweis, QStringLiteral("Gesamte befestigte Fläche des Grundstücks AGes\\s+3500,0 m²")))
        << nachweis.toStdString();
    EXPECT_TRUE(Has(nachweis, QStringLiteral("Befestigte Fläche außerhalb von Gebäuden AFaG\\s+2000 m²")));
    EXPECT_TRUE(Has(nachweis, QStringLiteral("Abflussbeiwert außerhalb von Gebäuden CFaG\\s+0,850\\n")));
    EXPECT_TRUE(Has(nachweis, QStringLiteral("Erforderliches Rückhaltevolumen VRück\\s+31,6 m³")));
    EXPECT_TRUE(Has(nachweis, QStringLiteral("Einstauhöhe auf der Fläche AFaG\\s+0,016 m")));
}

// "Örtliche Bedingungen" right after the opening shows the design rain each design holds: the
// table, its return period and the whole range of its durations (5 min to 72 h), in the German
// number format whatever the system's own is.
TEST_F(ShellBeispielprojekte, LocalConditionsShowTheStoredDesignRainFromTheOpening)
{
    QLocale::setDefault(QLocale::c());
    const QString bereich = QStringLiteral("; von Dauerstufe 5,0min (0,1h); bis Dauerstufe 4320,0min (72,0h)");
    const QString tabelle = QStringLiteral("Name: KOSTRA-DWD-2020 Rasterfeld 49125, Wiederkehrzeit: ");
    const struct
    {
        const char *Beispiel;
        const char *Bemessung;
        QString Text;
    } faelle[] = {
        {"Beispiel Einfamilienhaus.OB5", "Mulde Garten", tabelle + QStringLiteral("5,0 (1/a=0,20)") + bereich},
        {"Beispiel Gewerbegrundstueck.OB5", "Rigole Hallendach", tabelle + QStringLiteral("5,0 (1/a=0,20)") + bereich},
        {"Beispiel Gewerbegrundstueck.OB5", "Rückhaltung Hof", tabelle + QStringLiteral("2,0 (1/a=0,50)") + bereich},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Bemessung);
        TProgramm p;
        ASSERT_TRUE(p.Form());
        TAnlageBear *e = Open(p, QString::fromLatin1(f.Beispiel));
        ASSERT_TRUE(e);
        e->TabbedNotebook1->setCurrentIndex(pgOertlich);
        QCoreApplication::processEvents();
        const QString name = QString::fromUtf8(f.Bemessung);
        if (e->Projekt()->AktiveVariante()->VAName != name) {
            // The user clicks the design in the design list.
            QTreeWidget *list = e->VersUi()->TVSAnlage;
            const QList<QTreeWidgetItem *> found = list->findItems(name, Qt::MatchContains | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            list->setCurrentItem(found.first());
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(e->Projekt()->AktiveVariante()->VAName, name);
        EXPECT_EQ(e->VersUi()->ENDTypName->text(), QStringLiteral("Starkniederschlagstabelle"));
        EXPECT_EQ(e->VersUi()->MNDDaten->toPlainText(), f.Text);
        EXPECT_EQ(m_meldungen.Count(), 0) << Meldungen().toStdString();
    }
}

} // namespace
