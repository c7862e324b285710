// From the system editor to the printed design report: a design is calculated on the
// infiltration page, the editor's print command sends its request with the sheets of page and
// system type, the print data filler hands it to its job driver, which prints the shipped
// templates to PDF, and the design's key numbers are found in the PDF's text (worked out by hand).

#include "EditorTestSupport.h"
#include "VorlagenDruck.h"

#include "Udalmek.h"
#include "Udalmek_Versickerung.h"
#include <QLabel>
#include "Utanlage.h"
#include "uDach.h"
#include "uDruckDlg.h"
#include "uOBPrinter.h"
#include "uRainTabControl.h"
#include "uKOSTABReader.h"
#include "uFlachenV.h"
#include "uRWFormControl.h"
#include "uVersickerungItem.h"
#include "uWindowMessages.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

class DruckEndeZuEnde : public TEditorTest
{
protected:
    void SetUp() override
    {
        if (!HatPdfWerkzeuge())
            GTEST_SKIP() << "pdftotext fehlt";
        TEditorTest::SetUp();
        RegisterReportClasses();
        TOB5RegistryInfo *s = ProgramControl()->RegistryInfo();
        m_druck = s->DruckPfad;
        m_sheets = s->Sheets;
        m_ref = s->SheetsRef;
        s->DruckPfad = VorlagenOrdner();
        s->SetDefaultSheets(false);
        TOBPrinter::WarteNachDruckMs = 0;
        m_pdfWahl = TOBPrinter::PdfDateiWahl;
        m_window = std::make_unique<TRecordingMessageReceiver>();
        m_window->OnMessage = [this](TWindowMessage &M) -> qint64 {
            if (M.Msg == 0x511 && M.WParam == 7)
                m_requests.append(*static_cast<TPrintInfoRecord *>(M.Data));
            return 0;
        };
        Oeffne(QString());
    }
    void Oeffne(const QString &Datei)
    {
        if (m_editor) {
            m_editor->State().Clear();
            m_editor->SetModified(false);
            delete m_editor.data();
        }
        m_editor = CreateAnlageBear(Datei, 2);
        m_editor->show();
        m_editor->TabbedNotebook1->setCurrentIndex(pgVersickerung);
    }
    // A rain data file holding the KOSTRA table "Musterstadt" of the editor tests' fixture.
    QString Regendatei()
    {
        const QString Datei = Path("Regenspenden/Bemessung.rnv");
        TRainTabControl c;
        c.FileName = Datei;
        c.RTN = 120;
        EXPECT_TRUE(c.CreateRainFile(nullptr));
        EXPECT_EQ(c.Reader->LoadFromFile(QStringLiteral(OB_SOURCE_DATA "/../editor/tests/data/kostra_text.txt")), 0);
        EXPECT_TRUE(c.Reader->SaveToRainFile(QStringLiteral("Musterstadt"), Datei));
        return Datei;
    }
    void TearDown() override
    {
        if (m_editor) {
            m_editor->State().Clear();
            m_editor->SetModified(false);
            delete m_editor.data();
        }
        m_window.reset();
        TOBPrinter::WarteNachDruckMs = 2000;
        TOBPrinter::PdfDateiWahl = m_pdfWahl;
        TOB5RegistryInfo *s = ProgramControl()->RegistryInfo();
        s->DruckPfad = m_druck;
        s->Sheets = m_sheets;
        s->SheetsRef = m_ref;
        TEditorTest::TearDown();
    }
    // A design on Reinhold data (r15(1) = 120 l/(s*ha), n = 0,2, kf = 5E-4 m/s, fz = 1,15) with a
    // roof of 400 m² fully draining into it.
    TVersickerungItem *Design(int Typ)
    {
        TVersickerungItem *v = m_editor->Projekt()->AktiveVariante();
        for (TCustomVersickerung *s : v->Systeme())
            s->SetRDatenTyp(vrdt_Reinhold);
        v->SetSharedParam(1, 5e-4);
        v->SetSharedParam(2, 120);
        v->SetSharedParam(3, 0.2);
        v->SetZuschlagsfaktor(1.15);
        v->SetAbminderungsfaktor(1.0);
        v->VIndex = Typ;
        v->System(viFV)->t = 15;
        static_cast<TFlachenV *>(v->System(viFV))->sf = 1;
        if (v->Daecher().empty()) {
            TDach *d = m_editor->Projekt()->AddDach();
            d->Bezeichner = QStringLiteral("Hallendach");
            d->Flache = 400;
            d->Beiwert = 100;
            v->LinkDach(d);
        }
        return v;
    }
    // Calculate (107), then print (105); the text of the printed request.
    QString BerechneUndDrucke()
    {
        m_editor->LoadVersickerungPage();
        m_editor->Control()->ExecuteCommand(nullptr, 107);
        EXPECT_TRUE(m_editor->Projekt()->VersickerungBerechnet);
        EXPECT_EQ(m_editor->VersUi()->LVersStatus->text(), QStringLiteral("Berechnung erfolgreich."));
        m_requests.clear();
        m_editor->Control()->ExecuteCommand(nullptr, 105);
        if (m_requests.size() != 1) {
            ADD_FAILURE() << "keine Druckanforderung";
            return {};
        }
        const TPrintInfoRecord r = m_requests.first();
        EXPECT_EQ(r.PrintClass, int(pgVersickerung));
        // The print data filler takes the request and its job driver prints what the print
        // dialog offers ticked: every sheet of the request, as one PDF file.
        QStringList Vorlagen;
        for (const QString &Blatt : r.Sheets.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            Vorlagen << QFileInfo(Blatt.section(QLatin1Char('|'), 1)).fileName();
        TOB5PrintControl C;
        C.SetupDruckauftrag(r);
        if (!C.Printer()) {
            ADD_FAILURE() << "kein Druckauftrag";
            return {};
        }
        const QString Pdf = Path("bericht.pdf");
        TOBPrinter::PdfDateiWahl = [Pdf](QWidget *, const QString &) { return Pdf; };
        TDruckAuswahl A;
        A.ModalResult = 1;
        A.Vorlagen = Vorlagen.join(QLatin1Char(';'));
        A.Copies = 1;
        A.Zusammenfassen = true;
        A.PrinterIndex = PdfDruckerIndex();
        A.PaperLength = 297;
        A.PaperWidth = 210;
        C.Printer()->Ausfuehren(A, VorlagenOrdner());
        C.FreePrinter();
        if (qEnvironmentVariableIsSet("OB_VORLAGEN_PDF"))
            QFile::copy(Pdf, qEnvironmentVariable("OB_VORLAGEN_PDF"));
        return PdfText(Pdf);
    }

    QPointer<TAnlageBear> m_editor;
    std::unique_ptr<TRecordingMessageReceiver> m_window;
    QList<TPrintInfoRecord> m_requests;

private:
    std::function<QString(QWidget *, const QString &)> m_pdfWahl;
    QString m_druck;
    QStringList m_sheets, m_ref;
};

bool Zeile(const QString &Text, const QString &Muster)
{
    return Text.contains(QRegularExpression(Muster));
}

TEST_F(DruckEndeZuEnde, SurfaceInfiltration)
{
    Design(viFV);
    const QString Text = BerechneUndDrucke();
    // Reinhold at D = 15 min, n = 0,2: phi = 38 / (15 + 9) * (0,2^-0,25 - 0,369) = 1,78339,
    // r = 120 * 1,78339 = 214,01 l/(s*ha); As = Au / (kf * 1E7 / (2 r) - 1)
    // = 400 / (5000 / 428,02 - 1) = 400 / 10,6817 = 37,4 m².
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Erforderliche Versickerungsfläche As\\s+37,4 m²"))) << Text.toStdString();
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Maßgebende Regenspende rD\\(n\\)\\s+214,0 l/\\(s·ha\\)")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Maßgebende Regendauer D\\s+15,0 min")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Angeschlossene befestigte Fläche Au\\s+400 \\(AE=400\\) m²")));
    // The editor sends the type's sheets: design, linked areas and the schematic.
    EXPECT_TRUE(Text.contains(QStringLiteral("Angeschlossene Flächen der Versickerungsanlage")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("1\\s+Hallendach\\s+Auffangfläche\\s+400\\s+100,0\\s+400")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Schaubild: Flächenversickerung")));
}

TEST_F(DruckEndeZuEnde, CommercialPlotTrenchOnAHeavyRainTable)
{
    const QString Datei = Path("Projekte/Gewerbe.OB5");
    ASSERT_TRUE(QFile::copy(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Gewerbegrundstueck.OB5"), Datei));
    Oeffne(Datei);
    ASSERT_TRUE(m_editor->LoadRainData(Regendatei()));
    m_editor->Projekt()->SelectVersickerungItem(0);
    TVersickerungItem *v = m_editor->Projekt()->AktiveVariante();
    ASSERT_EQ(int(v->VIndex), int(viRV));
    v->SetSNTabellenName(QStringLiteral("Musterstadt"));
    v->SetSNTDauerstufen({QStringLiteral("2; T: 10 a")});
    const QString Text = BerechneUndDrucke();
    // Steps of the 10-year column (n = 0,1): D = 5, 15, 90, 120 min with r = 353,3, 206,7, 59,4,
    // 47,8 l/(s*ha). Trench: Au = 1080 m², b = 2 m, h = 1 m, s = 0,35, kf = 5E-5 m/s and the
    // surcharge of the editor's run, fz = 1,15:
    // L = Au * 1E-7 * r / (b*h*s / (D*60*fz) + (b + h/2) * kf/2)
    //   D = 5:   0,0381564 / (0,7/345 + 6,25E-5)  = 18,24 m
    //   D = 15:  0,0223236 / (0,7/1035 + 6,25E-5) = 30,21 m
    //   D = 90:  0,0064152 / (0,7/6210 + 6,25E-5) = 36,61 m (governing)
    //   D = 120: 0,0051624 / (0,7/8280 + 6,25E-5) = 35,11 m
    // Storage 36,61 * 0,7 = 25,63 m³, excavation 36,61 * 2 = 73,22 m³.
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Zuschlagsfaktor fz\\s+1,150"))) << Text.toStdString();
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Erforderliche Rigolenlänge L\\s+36,6 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Speichervolumen der Rigole\\s+25,63 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Aushubvolumen der Rigole\\s+73,22 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("5,00\\s+353,30\\s+0,10\\s+18,24 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("15,00\\s+206,70\\s+0,10\\s+30,21 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("90,00\\s+59,40\\s+0,10\\s+36,61 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("120,00\\s+47,80\\s+0,10\\s+35,11 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Maßgebende Regendauer D\\s+90,0 min")));
    // The heavy-rain table the design used is printed with it.
    EXPECT_TRUE(Text.contains(QStringLiteral("Starkniederschlagstabelle")));
    EXPECT_TRUE(Text.contains(QStringLiteral("KOSTRA-DWD 2010R")));
}

TEST_F(DruckEndeZuEnde, CommercialPlotShaftOnAHeavyRainTable)
{
    const QString Datei = Path("Projekte/Gewerbe.OB5");
    ASSERT_TRUE(QFile::copy(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Gewerbegrundstueck.OB5"), Datei));
    Oeffne(Datei);
    ASSERT_TRUE(m_editor->LoadRainData(Regendatei()));
    m_editor->Projekt()->SelectVersickerungItem(1);
    TVersickerungItem *v = m_editor->Projekt()->AktiveVariante();
    ASSERT_EQ(int(v->VIndex), int(viSV));
    v->SetSNTabellenName(QStringLiteral("Musterstadt"));
    v->SetSNTDauerstufen({QStringLiteral("2; T: 10 a")});
    const QString Text = BerechneUndDrucke();
    // Shaft of type A: Au = 270 m², kf = 1E-4 m/s, di = 1,0 m, da = 1,2 m, fz = 1,15. The storage
    // pi*di²/4 * z takes the inflow less the infiltration over the bottom pi*da²/4 and the wetted
    // wall pi*da*z/2 at kf/2 during D*60*fz:
    // z = (Au*1E-7*r - kf/2 * pi*da²/4) * c / (pi*di²/4 + kf/2 * pi*da/2 * c), c = D*60*fz.
    //   D = 90:  (1,6038E-3 - 5,65487E-5) * 6210 / (0,785398 + 0,585279) = 7,01 m, V = 5,51 m³
    //   D = 5:   V = 0,785398 * 3,99980 = 3,14 m³;  D = 15: 5,09 m³;  D = 120: 5,13 m³
    // Shaft depth = z + inlet depth 0,50 m = 7,51 m.
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Erforderliche Wassertiefe im Schacht z\\s+7,01 m"))) << Text.toStdString();
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Erforderliches Schachtvolumen\\s+5,51 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Erforderliche Schachttiefe\\s+7,51 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("5,00\\s+353,30\\s+0,10\\s+3,14 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("15,00\\s+206,70\\s+0,10\\s+5,09 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("90,00\\s+59,40\\s+0,10\\s+5,51 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("120,00\\s+47,80\\s+0,10\\s+5,13 m³")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Schaubild: Schachtversickerung Typ A")));
}

} // namespace
