// The storage simulation page of the editor window driven as a user would: storing with its
// clamps and the pre-dimensioning, the tank-size rows, the run with its result rows and CSV
// export, the tank options, and the charts the page opens.
#include "EditorTestSupport.h"

#include "Udalmek.h"
#include "Udalmek_Speicher.h"
#include "Utanlage.h"
#include "uDach.h"
#include "uFrmSpV.h"
#include "uGruendach.h"
#include "uVersickerungItem.h"
#include "uGrpTools.h"
#include "uRRForm.h"
#include "uRWFormControl.h"
#include "uRainTabControl.h"
#include "uSpeichersimulation.h"
#include "uSysTools.h"
#include "uTunnelInputFrm.h"
#include "uVerlaufform.h"
#include "uVerlaufformLink.h"
#include "uWindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace {

class TSpeicherPageTest : public TEditorTest
{
protected:
    void SetUp() override
    {
        TEditorTest::SetUp();
        const QString root = Path("Regenspenden/");
        TRainTabControl::FolderProvider = [root] { return TRainFolders{root, root, root, root + "Temp/"}; };
        m_opened.clear();
        TAnlageBear::OpenDocumentUrl = [this](const QUrl &Url) {
            m_opened << Url.toLocalFile();
            return true;
        };
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<TVerlaufform *>(w) || dynamic_cast<TFrmSpV *>(w))
                w->deleteLater();
        CloseEditor(m_editor);
        QApplication::processEvents();
        TRainTabControl::FolderProvider = nullptr;
        TAnlageBear::OpenDocumentUrl = [](const QUrl &Url) { return QDesktopServices::openUrl(Url); };
        TEditorTest::TearDown();
    }
    TAnlageBear *Open(const QString &File = QString(), int Kind = 1)
    {
        m_editor = CreateAnlageBear(File, Kind);
        m_editor->show();
        return m_editor.data();
    }
    TSpeicherPage *Page() const { return m_editor->Speicher; }
    void ToPage(int Page)
    {
        m_editor->TabbedNotebook1->setCurrentIndex(Page);
        m_editor->TabbedNotebook1Change();
    }
    // Daily rain from 1 January 2000 to 31 December 2002: 1 mm every day, 10 mm on every
    // seventh day index. A year's total is then (days + 9 * sevenths) mm.
    QString RainFile()
    {
        const QString file = Path("Regenspenden/Tage.rns");
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (int d = 1; d <= 1096; ++d)
            f.write(QStringLiteral("DATA~ND%1=%2\r\n").arg(d, 5, 10, QLatin1Char('0')).arg(d % 7 == 0 ? 10 : 1).toLatin1());
        f.write("INFO~Bis=31122002\r\nINFO~Ort=Musterstadt\r\nINFO~RTN=120\r\nINFO~Von=01012000\r\n");
        return file;
    }
    // One consumer drawing 96 l every day, one roof of 100 m².
    void Simulatable(TAnlageBear *E)
    {
        TVerbraucher *v = E->Projekt()->AddVerbraucher();
        v->Anschluss = true;
        v->Personen = 4;
        v->Bezeichner = QStringLiteral("WC-Spülung");
        for (int d = 0; d < 7; ++d)
            v->SetWochentag(d, 24);
        TDach *d = E->Projekt()->AddDach();
        d->Bezeichner = QStringLiteral("Dach");
        d->Anschluss = true;
        d->Flache = 100;
        E->LoadAllPages();
    }
    QStringList Shown() const
    {
        QStringList all;
        for (const TStdMeldungRecord &r : m_rec->Records) {
            all << r.Meldung;
            for (const TFehlerEntry &e : r.Liste.Entries())
                all << e.Meldung;
        }
        return all;
    }
    QList<TErgebnisZeile> Rows() const
    {
        QList<TErgebnisZeile> rows;
        QTreeWidget *l = Page()->LVSpeicher;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            rows.append({l->topLevelItem(i)->text(0), l->topLevelItem(i)->text(1)});
        return rows;
    }
    QString Value(const QString &Caption) const
    {
        for (const TErgebnisZeile &r : Rows())
            if (r.first == Caption)
                return r.second;
        return QStringLiteral("<fehlt>");
    }
    static double Number(const QString &Text)
    {
        QString t = Text;
        t.remove(QStringLiteral(" m³")).remove(QStringLiteral(" %"));
        return StrToFloatSafe(t, -1);
    }
    TVerlaufform *Chart() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = dynamic_cast<TVerlaufform *>(w))
                if (c->isVisible())
                    return c;
        for (QObject *o : m_editor->children())
            if (auto *c = dynamic_cast<TVerlaufform *>(o))
                return c;
        return nullptr;
    }
    void Run()
    {
        m_rec->Records.clear();
        m_editor->Control()->ExecuteCommand(nullptr, 107);
    }

    QPointer<TAnlageBear> m_editor;
    QStringList m_opened;
};
} // namespace

TEST_F(TSpeicherPageTest, StoringClampsTheContentAndPreDimensionsAMissingVolume)
{
    TAnlageBear *e = Open();
    ASSERT_TRUE(e->IsPageShown(pgSpeicher));
    ToPage(pgSpeicher);
    TSpeicherPage *s = Page();
    s->ESpg->setValue(3000);
    s->ESPI->setValue(5000);
    EXPECT_TRUE(e->StoreSpeicherPage(false));
    EXPECT_EQ(e->Projekt()->Grosse, 3000);
    EXPECT_EQ(e->Projekt()->Inhalt, 3000);
    EXPECT_EQ(s->ESPI->value(), 3000);

    // No volume and nobody who draws water: nothing to pre-dimension.
    s->ESpg->setValue(0);
    EXPECT_FALSE(e->StoreSpeicherPage(false));
    EXPECT_EQ(e->Projekt()->Inhalt, 0);

    // 4 persons at 24 l every day: 35040 l a year, 6 % = 2102,4 l.
    Simulatable(e);
    s->ESpg->setValue(0);
    EXPECT_TRUE(e->StoreSpeicherPage(false));
    EXPECT_EQ(e->Projekt()->Grosse, 2102);
    EXPECT_EQ(s->ESpg->value(), 2102);
    EXPECT_EQ(s->LVVergl->topLevelItem(2)->text(0), QStringLiteral("2102"));

    // The pop-up menu's pre-dimensioning writes the volume into the page.
    s->ESpg->setValue(500);
    s->Speichergrenvorgabeberechnen1->trigger();
    EXPECT_EQ(s->ESpg->value(), 2102);
    EXPECT_TRUE(e->Modified());
    Grab(e, QStringLiteral("s30_speicherseite"));
}

TEST_F(TSpeicherPageTest, TankSizeRowsAreEditedWithF2AndTheChosenRowStaysFixed)
{
    TAnlageBear *e = Open();
    ToPage(pgSpeicher);
    TSpeicherPage *s = Page();
    s->ESpg->setValue(4000);
    QTreeWidget *l = s->LVVergl;
    ASSERT_EQ(l->topLevelItemCount(), 5);
    EXPECT_EQ(l->topLevelItem(2)->text(0), QStringLiteral("4000"));
    EXPECT_FALSE(l->topLevelItem(2)->flags() & Qt::ItemIsEditable);
    const auto type = [&](int Row, const QString &Text) {
        l->setCurrentItem(l->topLevelItem(Row));
        QApplication::setActiveWindow(m_editor);
        l->setFocus();
        QTest::keyClick(l, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : l->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        if (!editor)
            return false;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the text over from its event queue.
        QApplication::processEvents();
        return true;
    };
    ASSERT_TRUE(type(0, QStringLiteral("3500")));
    EXPECT_EQ(l->topLevelItem(0)->text(0), QStringLiteral("3500"));
    EXPECT_EQ(l->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(l->topLevelItem(0)->text(1), QStringLiteral("---"));
    ASSERT_TRUE(type(4, QStringLiteral("-20")));
    EXPECT_EQ(l->topLevelItem(4)->text(0), QStringLiteral("0"));
    EXPECT_EQ(l->topLevelItem(4)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(type(2, QStringLiteral("1")));
    EXPECT_EQ(l->topLevelItem(2)->text(0), QStringLiteral("4000"));

    // The reserved row goes into the next run, the others are derived.
    e->StoreTankVariants();
    EXPECT_EQ(e->Projekt()->GetAnlageResult(0)->Volumen, 3500);
    EXPECT_EQ(e->Projekt()->GetAnlageResult(4)->Volumen, 0);

    s->BtLeeren->click();
    ASSERT_EQ(l->topLevelItemCount(), 5);
    for (int i : {0, 1, 3, 4}) {
        EXPECT_TRUE(l->topLevelItem(i)->text(0).isEmpty());
        EXPECT_EQ(l->topLevelItem(i)->checkState(0), Qt::Unchecked);
    }
    EXPECT_EQ(l->topLevelItem(2)->text(0), QStringLiteral("4000"));
    EXPECT_EQ(l->topLevelItem(3)->text(3), QStringLiteral("---"));
}

TEST_F(TSpeicherPageTest, BadSwitchingBandStopsTheRunWithItsMessages)
{
    TAnlageBear *e = Open();
    Simulatable(e);
    ASSERT_TRUE(e->LoadRainData(RainFile()));
    ToPage(pgSpeicher);
    TSpeicherPage *s = Page();
    s->ESpg->setValue(3000);
    TSpeichersimulationTankOptionen *opt = e->Projekt()->SpeichersimulationTankOptionen();
    opt->SpeicherlaengeM = 10;
    opt->HystereseMOben = 0.2;
    opt->HystereseMUnten = 0.4;
    s->CBRWNTankoptionen->setChecked(true);
    e->CBRWNTankoptionenClick();
    EXPECT_FALSE(s->ESpg->isEnabled());
    EXPECT_TRUE(s->BtRWNTankoptionen->isEnabled());
    Run();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Die Daten zur Einrichtung der Schalthysterese sind nicht korrekt.")))
        << Shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(s->LVSpeicher->topLevelItemCount(), 0);
    EXPECT_FALSE(e->Projekt()->SimulationFinished);
}

TEST_F(TSpeicherPageTest, RunListsTheResultRowsAndExportsTheDays)
{
    TAnlageBear *e = Open();
    Simulatable(e);
    ASSERT_TRUE(e->LoadRainData(RainFile()));
    ToPage(pgSpeicher);
    TSpeicherPage *s = Page();
    EXPECT_EQ(s->SBDauer->maximum(), 3);
    EXPECT_EQ(s->LDauer->text(), QStringLiteral("3 Jahre"));
    s->ESpg->setValue(3000);
    s->ESPI->setValue(1000);
    const QString csv = Path("Projekte/Tage.csv");
    TFileDialogPresets::Push(csv);
    Run();
    ASSERT_TRUE(e->Projekt()->SimulationFinished) << Shown().join(QLatin1Char('\n')).toStdString();
    // Without a constant inflow neither its row nor the total is listed.
    EXPECT_EQ(Value(QStringLiteral("Der konstante Zufluss während der Simulationszeit beträgt")), QStringLiteral("<fehlt>"));
    EXPECT_EQ(Value(QStringLiteral("Der gesamte Zufluss während der Simulationszeit beträgt")), QStringLiteral("<fehlt>"));
    const double zulauf = Number(Value(QStringLiteral("Der Regenwasserzulauf während der Simulationszeit beträgt")));
    const double ueberlauf = Number(Value(QStringLiteral("Der Überlauf während der Simulationszeit beträgt")));
    EXPECT_GT(zulauf, 0);
    EXPECT_NEAR(Number(Value(QStringLiteral("Aufgefangene und verwendete Regenwassermenge"))), zulauf - ueberlauf, 0.0011);
    // 96 l a day: the demand is 0,096 m³ times the simulated days.
    const int tage = Value(QStringLiteral("Anzahl simulierter Tage im Simulationszeitraum")).toInt();
    EXPECT_GT(tage, 1000);
    EXPECT_NEAR(Number(Value(QStringLiteral("Betriebswasserbedarf"))), 0.096 * tage, 0.0011);
    EXPECT_EQ(Rows().last().first,
              QStringLiteral("Die Trinkwassereinsparung beträgt 100%, da keine Nachspeisung vorgesehen ist."));
    // The comparison rows: 750 (half of size 1), 1500, 3000, 4500, 6000 l.
    QTreeWidget *l = s->LVVergl;
    EXPECT_EQ(l->topLevelItem(0)->text(0), QStringLiteral("750"));
    EXPECT_EQ(l->topLevelItem(2)->text(0), QStringLiteral("3000"));
    EXPECT_EQ(l->topLevelItem(4)->text(0), QStringLiteral("6000"));
    EXPECT_TRUE(l->topLevelItem(2)->text(2).endsWith(QStringLiteral(" %")));

    // The day table was offered in the documents folder, written and opened.
    ASSERT_FALSE(TFileDialogPresets::Requests.isEmpty());
    EXPECT_EQ(TFileDialogPresets::Requests.last().Title, QStringLiteral("Regenwasserspeicherstatistik speichern"));
    ASSERT_EQ(m_opened, QStringList{csv});
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // The spreadsheet file is written in the Western code page.
    EXPECT_TRUE(QString::fromLatin1(lines.first()).startsWith(QStringLiteral("Tag;Inhalt;Zufluss;Überlauf;Bedarf")));
    EXPECT_EQ(lines.size() - 2, tage); // header, one line per day, nothing after the last CR LF
    // Each line carries the date of the rain day it simulates: the series starts on 1 January
    // 2000, and its 7th day (10 mm on 100 m²) brings 1000 l.
    const auto tag = [](int Tag) { return DateToStr(QDate(2000, 1, Tag)).rightJustified(10, QLatin1Char('0')); };
    EXPECT_TRUE(lines.value(1).startsWith((tag(1) + QStringLiteral(";")).toLatin1())) << lines.value(1).toStdString();
    EXPECT_TRUE(lines.value(7).startsWith((tag(7) + QStringLiteral(";")).toLatin1())) << lines.value(7).toStdString();
    EXPECT_EQ(lines.value(7).split(';').value(2), QByteArray("1000"));

    // A constant inflow of 100 l a day; the dialog is cancelled this time, the results still come.
    s->EKoZu->setValue(100);
    TFileDialogPresets::PushCancel();
    m_opened.clear();
    Run();
    ASSERT_TRUE(e->Projekt()->SimulationFinished);
    EXPECT_TRUE(m_opened.isEmpty());
    const double konstant = Number(Value(QStringLiteral("Der konstante Zufluss während der Simulationszeit beträgt")));
    EXPECT_NEAR(konstant, 0.1 * tage, 0.0011);
    const double gesamt = Number(Value(QStringLiteral("Der gesamte Zufluss während der Simulationszeit beträgt")));
    EXPECT_NEAR(gesamt, Number(Value(QStringLiteral("Der Regenwasserzulauf während der Simulationszeit beträgt"))) + konstant,
                0.0011);
    EXPECT_NEAR(Number(Value(QStringLiteral("Aufgefangene und verwendete Regenwassermenge"))),
                gesamt - Number(Value(QStringLiteral("Der Überlauf während der Simulationszeit beträgt"))), 0.0011);
    EXPECT_GT(Number(Value(QStringLiteral("Aufgefangene und verwendete Regenwassermenge"))), 0);
    Grab(e, QStringLiteral("s30_speicher_ergebnis"));
}

TEST_F(TSpeicherPageTest, RunOfAShippedExampleProject)
{
    const QString file = Path("Projekte/Einfamilienhaus.OB5");
    ASSERT_TRUE(QFile::copy(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Einfamilienhaus.OB5"), file));
    TAnlageBear *e = Open(file, 1);
    ASSERT_TRUE(e->LoadRainData(RainFile()));
    ASSERT_TRUE(e->IsPageShown(pgSpeicher));
    ToPage(pgSpeicher);
    if (Page()->ESpg->value() == 0)
        Page()->ESpg->setValue(4000);
    TFileDialogPresets::PushCancel();
    Run();
    ASSERT_TRUE(e->Projekt()->SimulationFinished) << Shown().join(QLatin1Char('\n')).toStdString();
    const QList<TErgebnisZeile> rows = Rows();
    ASSERT_GE(rows.size(), 14);
    EXPECT_EQ(rows[0].first, QStringLiteral("--- Zulauf-Überlauf-Bilanz:"));
    EXPECT_TRUE(rows[1].second.endsWith(QStringLiteral(" m³")));
    const double zulauf = Number(Value(QStringLiteral("Der Regenwasserzulauf während der Simulationszeit beträgt")));
    const double ueberlauf = Number(Value(QStringLiteral("Der Überlauf während der Simulationszeit beträgt")));
    EXPECT_NEAR(Number(Value(QStringLiteral("Aufgefangene und verwendete Regenwassermenge"))), zulauf - ueberlauf, 0.0011);
    const double nutzung = Number(Value(QStringLiteral("Nutzungsgrad des Brauchwassers")));
    EXPECT_GE(nutzung, 0);
    EXPECT_LE(nutzung, 100);
    EXPECT_NE(Value(QStringLiteral("Verfügbarkeit des Brauchwassers")), QStringLiteral("<fehlt>"));
    Grab(e, QStringLiteral("s30_beispiel_speicher"));
}

TEST_F(TSpeicherPageTest, TankOptionsDialogSetsVolumeAndContentFromTheTunnel)
{
    TAnlageBear *e = Open();
    ToPage(pgSpeicher);
    TSpeichersimulationTankOptionen *opt = e->Projekt()->SpeichersimulationTankOptionen();
    opt->SpeicherlaengeM = 12;
    opt->HystereseMOben = 0.5;
    opt->HystereseMUnten = 0.1;
    bool seen = false;
    double halb = 0;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *t = dynamic_cast<TTunnelInputFrm *>(d);
        if (!t)
            return;
        seen = true;
        EXPECT_EQ(t->windowTitle(), QStringLiteral("Tunnel als Regenwasserspeicher"));
        EXPECT_DOUBLE_EQ(t->ceSystemlaenge->value(), 12);
        EXPECT_DOUBLE_EQ(t->ceSystemhoehe->value(), 0.78);
        EXPECT_FALSE(t->ceSystemhoehe->isVisible());
        // The volumes follow the fill table: length x litres per metre + the end pieces.
        const TTunnelRWNFuellstand z5 = TunnelFillLevelRow(500);
        EXPECT_EQ(t->LVolumenOben->text(), FloatToStrFixed(12 * z5.Flaeche + z5.Stirnvolumen, 2) + QStringLiteral(" Liter"));
        // Upper point below the lower one: both marked.
        t->ceHystereseOben->setValue(0.05);
        EXPECT_EQ(t->ceHystereseOben->palette().color(QPalette::Text), QColor(Qt::red));
        t->ceHystereseOben->setValue(0.5);
        t->TB->setValue(50);
        const TTunnelRWNFuellstand z39 = TunnelFillLevelRow(390);
        halb = 12 * z39.Flaeche + z39.Stirnvolumen;
        EXPECT_EQ(t->LProzent->text(), QStringLiteral("50% / 0,39 m"));
        EXPECT_DOUBLE_EQ(t->VolumeAtSlider(), halb);
        Grab(t, QStringLiteral("s30_tunneloptionen"));
        t->BtOk->click();
    });
    Page()->CBRWNTankoptionen->click();
    ASSERT_TRUE(seen);
    const TTunnelRWNFuellstand voll = TunnelFillLevelRow(780);
    EXPECT_EQ(Page()->ESpg->value(), int(Round(12 * voll.Flaeche + voll.Stirnvolumen)));
    EXPECT_EQ(Page()->ESPI->value(), int(Round(halb)));
    EXPECT_DOUBLE_EQ(opt->HystereseMOben, 0.5);
    EXPECT_TRUE(e->Modified());
}

TEST_F(TSpeicherPageTest, CourseChartNavigatesTheYearsAndGoesWithTheProject)
{
    TAnlageBear *e = Open();
    ASSERT_TRUE(e->LoadRainData(RainFile()));
    ToPage(pgAllgemein);
    ASSERT_TRUE(e->Control()->IsCommandEnabled(109));
    e->Control()->ExecuteCommand(nullptr, 109);
    QPointer<TVerlaufform> c = Chart();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Niederschlagsverhalten"));
    EXPECT_FALSE(e->isEnabled());
    EXPECT_FALSE(c->SGraph->isVisible());
    EXPECT_EQ(c->Jahr(), 2000);
    EXPECT_TRUE(c->BtNext->isVisible());
    EXPECT_FALSE(c->BtPrev->isVisible());
    // 2000 is a leap year: 366 days, 52 sevenths of 10 mm and 314 days of 1 mm = 834 mm.
    EXPECT_EQ(c->NGraph->XAxis()->Values.size(), 366);
    EXPECT_EQ(c->NGraph->Values()->Values.size(), 366);
    EXPECT_EQ(c->LMittel->text(), QStringLiteral("834,0 mm/m²"));
    EXPECT_EQ(c->LJahr->text(), QStringLiteral("2000"));
    Grab(c, QStringLiteral("s30_verlauf_2000"));

    QTest::keyClick(c, Qt::Key_PageDown);
    EXPECT_EQ(c->Jahr(), 2001);
    // Day indexes 367 to 731 hold 52 sevenths (371 ... 728): 52 * 10 + 313 = 833 mm.
    EXPECT_EQ(c->LMittel->text(), QStringLiteral("833,0 mm/m²"));
    EXPECT_EQ(c->NGraph->XAxis()->Values.size(), 365);
    QTest::keyClick(c, Qt::Key_PageDown);
    EXPECT_EQ(c->Jahr(), 2002);
    EXPECT_FALSE(c->BtNext->isVisible());
    EXPECT_TRUE(c->BtPrev->isVisible());
    QTest::keyClick(c, Qt::Key_PageDown);
    EXPECT_EQ(c->Jahr(), 2002);
    c->BtPrev->click();
    EXPECT_EQ(c->Jahr(), 2001);
    QTest::keyClick(c, Qt::Key_PageUp);
    QTest::keyClick(c, Qt::Key_PageUp);
    EXPECT_EQ(c->Jahr(), 2000);

    // Closing the project closes the chart that shows its rain data.
    CloseEditor(e);
    EXPECT_TRUE(c.isNull());
}

TEST_F(TSpeicherPageTest, StorageCourseChartMarksYearsOutsideTheSimulation)
{
    TAnlageBear *e = Open();
    Simulatable(e);
    ASSERT_TRUE(e->LoadRainData(RainFile()));
    ToPage(pgSpeicher);
    Page()->ESpg->setValue(3000);
    Page()->SBDauer->setValue(1);
    TFileDialogPresets::PushCancel();
    // The chart runs the simulation first when there are no results.
    e->Control()->ExecuteCommand(nullptr, 109);
    ASSERT_TRUE(e->Projekt()->SimulationFinished);
    TVerlaufform *c = Chart();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Niederschlags- und Speicherverhalten"));
    EXPECT_TRUE(c->SGraph->isVisible());
    // One year is 365 simulated days: the leap year's last day already lies beyond them.
    EXPECT_TRUE(c->Ausserhalb());
    c->NextYear();
    EXPECT_TRUE(c->Ausserhalb());
    EXPECT_EQ(c->LSVWarn->text(),
              QStringLiteral("Jahr außerhalb des Simulationszeitraums, nicht berechnetes Speicherverhalten."));
    // A flat line at the last simulated content.
    const QStringList &punkte = c->SGraph->Values()->Values;
    ASSERT_EQ(punkte.size(), 365);
    const double letzter = e->Projekt()->Tagesinhalte.Wert(e->Projekt()->Tagesinhalte.size() - 1);
    EXPECT_DOUBLE_EQ(VTGraphScale::ParsePoint(punkte.first()).y(), letzter);
    EXPECT_DOUBLE_EQ(VTGraphScale::ParsePoint(punkte.last()).y(), letzter);
    Grab(c, QStringLiteral("s30_speicherverlauf"));

    // Without print sheets the chart offers no printing.
    if (ProgramControl()->RegistryInfo()->GetSheets(
                                          QStringLiteral("SpVhGrafik;Verbraucher;Auffangflachen")).trimmed().isEmpty()) {
        EXPECT_FALSE(c->BtPrint->isEnabled());
        EXPECT_FALSE(c->FormControl()->IsCommandEnabled(105));
        EXPECT_FALSE(c->FormControl()->IsCommandEnabled(115));
    }
}

TEST_F(TSpeicherPageTest, CourseChartPrintsItsGraphsThroughTheMainWindow)
{
    TAnlageBear *e = Open();
    Simulatable(e);
    ASSERT_TRUE(e->LoadRainData(RainFile()));
    ToPage(pgSpeicher);
    Page()->ESpg->setValue(3000);
    TFileDialogPresets::PushCancel();
    e->RunSpeichersimulation(0);
    ASSERT_TRUE(e->Projekt()->SimulationFinished);
    TRainTabControl *rain = e->Projekt()->RainTabControl();
    TVerlaufform *c = CreateVerlaufform(e, QStringLiteral("Niederschlags- und Speicherverhalten"),
                                        vfoYearNav | vfoStorage | 2, QStringLiteral("Speicherverhalten|SpVh.obv"),
                                        rain, e->Projekt());
    ASSERT_TRUE(c->BtPrint->isEnabled());
    c->NextYear();

    // The main window plays the print data filler: it asks the chart for its print fields.
    TRecordingMessageReceiver window;
    QList<TFeldAntwort> answers;
    bool preview = false;
    window.OnMessage = [&](TWindowMessage &M) -> qint64 {
        if (M.Msg != 0x511 || M.WParam != 7)
            return 0;
        const auto *rec = static_cast<TPrintInfoRecord *>(M.Data);
        EXPECT_EQ(rec->Projekt, e->Projekt());
        EXPECT_EQ(rec->Sheets, QStringLiteral("Speicherverhalten|SpVh.obv"));
        preview = rec->Preview;
        answers += AskPrintFields(*rec, {30067, 30068, 30001}, 400, 200);
        return 0;
    };
    c->FormControl()->ExecuteCommand(nullptr, 115);
    ASSERT_EQ(answers.size(), 3);
    EXPECT_TRUE(preview);
    EXPECT_EQ(rain->Druckjahr, 2001);
    for (int i : {0, 1}) {
        SCOPED_TRACE(answers[i].Id);
        EXPECT_TRUE(answers[i].Painted);
        EXPECT_FALSE(answers[i].Allow);
        EXPECT_FALSE(answers[i].Default);
        EXPECT_TRUE(answers[i].Value.isEmpty());
    }
    // Other fields are left to the filler.
    EXPECT_FALSE(answers[2].Painted);
    EXPECT_TRUE(answers[2].Default);
    EXPECT_EQ(answers[2].Value, QStringLiteral("x"));
}

TEST_F(TSpeicherPageTest, ChartOfRainDataWithoutProjectGoesWithItsRainData)
{
    // As the rain data editor shows its own rain data: without a project, years navigable only.
    TRainTabControl rain;
    rain.FileName = RainFile();
    ASSERT_TRUE(rain.ReadRainInfo());
    QPointer<QWidget> w = CreateVerlaufform(nullptr, QStringLiteral("Niederschlagsverhalten"), vfoYearNav, QString(),
                                            &rain, nullptr);
    auto *c = dynamic_cast<TVerlaufform *>(w.data());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Jahr(), 2000);
    EXPECT_FALSE(c->BtPrint->isEnabled());
    EXPECT_FALSE(c->SGraph->isVisible());
    EXPECT_EQ(c->LMittel->text(), QStringLiteral("834,0 mm/m²"));
    // Freeing the rain data closes the chart before anything of them is gone.
    CloseVerlaufforms(&rain);
    EXPECT_TRUE(w.isNull());
}

TEST_F(TSpeicherPageTest, DemandCourseChartShowsTheDailyDemandOfAYear)
{
    TAnlageBear *e = Open();
    Simulatable(e);
    ToPage(pgBedarf);
    e->Control()->ExecuteCommand(nullptr, 109);
    TVerlaufform *c = Chart();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Verbrauchsgang"));
    EXPECT_FALSE(c->BtNext->isVisible());
    EXPECT_EQ(c->NGraph->YAxis()->Einheit, QStringLiteral("l/d"));
    ASSERT_EQ(c->NGraph->Values()->Values.size(), 365);
    // 4 persons at 24 l: 96 l on every day; the axis runs to 96 in tenths.
    EXPECT_DOUBLE_EQ(VTGraphScale::ParsePoint(c->NGraph->Values()->Values.at(100)).y(), 96);
    EXPECT_EQ(c->NGraph->YAxis()->MaxValue, 96);
    EXPECT_EQ(c->NGraph->YAxis()->Values.last(), QStringLiteral("96"));
    Grab(c, QStringLiteral("s30_verbrauchsgang"));
}

TEST_F(TSpeicherPageTest, StorageComparisonShowsTheTankSizesInVolumeOrder)
{
    TAnlageBear *e = Open();
    Simulatable(e);
    ASSERT_TRUE(e->LoadRainData(RainFile()));
    ToPage(pgSpeicher);
    Page()->ESpg->setValue(5000);
    TFileDialogPresets::PushCancel();
    ASSERT_TRUE(e->Control()->IsCommandEnabled(108));
    e->Control()->ExecuteCommand(nullptr, 108);
    TFrmSpV *v = nullptr;
    for (QObject *o : e->children())
        if (auto *f = dynamic_cast<TFrmSpV *>(o))
            v = f;
    ASSERT_TRUE(v);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Speichervergleich"));
    // 1250, 2500, 5000, 7500, 10000 l; "10000" as text would come first.
    EXPECT_EQ(v->SpVergleich->XAxis()->Values,
              QStringList({"0", "1250", "2500", "5000", "7500", "10000"}));
    EXPECT_EQ(v->SpVergleich->XAxis()->MaxValue, 10000);
    ASSERT_EQ(v->SpVergleich->Values()->Values.size(), 5);
    const TAnlageResult *r = e->Projekt()->GetAnlageResult(4);
    EXPECT_DOUBLE_EQ(VTGraphScale::ParsePoint(v->SpVergleich->Values3()->Values.last()).y(), r->Verfuegbarkeit * 100);
    Grab(v, QStringLiteral("s30_speichervergleich"));
    QPointer<TFrmSpV> guard(v);
    CloseEditor(e);
    EXPECT_TRUE(guard.isNull());
}

// The retention check designs the tank as retention storage of any form with the throttle
// outflow and compares the required volume (m³) with the useful volume (litres).
TEST_F(TSpeicherPageTest, RetentionCheckJudgesTheUsefulVolumeInLitresAgainstTheRequiredCubicMetres)
{
    TAnlageBear *e = Open();
    Simulatable(e);
    const QString file = RainFile();
    {
        // The same file holds a heavy-rain table for the retention design.
        TRainTabControl c;
        c.FileName = file;
        ASSERT_EQ(c.Reader->LoadFromFile(QStringLiteral(OB_TEST_DATA "/kostra_text.txt")), 0);
        ASSERT_TRUE(c.Reader->SaveToRainFile(QStringLiteral("Musterstadt"), file));
    }
    ASSERT_TRUE(e->LoadRainData(file));
    TVersickerungItem *v = e->Projekt()->AktiveVariante();
    ASSERT_TRUE(v);
    for (TCustomVersickerung *sys : v->Systeme())
        sys->SetRDatenTyp(vrdt_SNT);
    v->SetSNTabellenName(QStringLiteral("Musterstadt"));
    v->SetSNTDauerstufen({QStringLiteral("2; T: 10 a")});
    v->SetZuschlagsfaktor(1.15);
    // The tank's roof stays with the tank; the retention design gets a roof of its own.
    TDach *hof = e->Projekt()->AddDach();
    hof->Bezeichner = QStringLiteral("Hof");
    hof->Anschluss = true;
    hof->Flache = 200;
    v->LinkDach(hof);
    e->LoadAllPages();
    e->LoadVersickerungPage();
    ToPage(pgSpeicher);
    TSpeicherPage *s = Page();
    s->CBRWNCheckRRS->click();
    EXPECT_TRUE(s->seRWNRRSDrossel->isEnabled());
    EXPECT_EQ(e->GetAnlagentyp(), int(viRS));
    s->seRWNRRSDrossel->setValue(0.5);

    const QString frage = QStringLiteral("--- Überprüfung der Verwendbarkeit als Regenrückhaltespeicher:");
    const auto verdict = [&]() -> QString {
        const QList<TErgebnisZeile> rows = Rows();
        for (int i = 0; i + 2 < rows.size(); ++i)
            if (rows[i].first == frage)
                return rows[i + 2].first;
        return QStringLiteral("<fehlt>");
    };
    s->ESpg->setValue(100);
    TFileDialogPresets::PushCancel();
    Run();
    ASSERT_TRUE(e->Projekt()->VersickerungBerechnet) << Shown().join(QLatin1Char('\n')).toStdString();
    auto *rrs = dynamic_cast<TEinstaudach *>(v->System(viRS));
    ASSERT_TRUE(rrs);
    EXPECT_EQ(rrs->AASTyp, 4);
    EXPECT_DOUBLE_EQ(rrs->Qdr, 0.5);
    // Some cubic metres are required: 100 l are far too little, although 100 is the larger number.
    ASSERT_GT(rrs->V, 0.1);
    ASSERT_LT(rrs->V, 100);
    EXPECT_EQ(verdict(), QStringLiteral("Regenwasserspeicher nicht als Regenrückhaltespeicher verwendet werden."));
    EXPECT_TRUE(Rows().contains(TErgebnisZeile(QStringLiteral("--- Details zur Überprüfung der Verwendbarkeit"), QString())));

    s->ESpg->setValue(int(rrs->V * 1000) + 1000);
    TFileDialogPresets::PushCancel();
    Run();
    EXPECT_EQ(verdict(), QStringLiteral("Regenwasserspeicher als Regenrückhaltespeicher verwendet werden."));
    Grab(e, QStringLiteral("s30_rueckhaltung"));
}
