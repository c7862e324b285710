#pragma once
// The ground of the end-to-end print tests: a system editor on the infiltration page, a design
// calculated with the editor's own command, its print request handed to the print data filler and
// printed through the job driver to one PDF, whose text is returned.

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

// The columns of the heavy-rain table "Musterstadt": every 10 years (n = 0,1), every 2 years (n = 0,5).
inline constexpr const char *Zehnjaehrlich = "2; T: 10 a";
inline constexpr const char *Zweijaehrlich = "1; T: 2 a";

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
        s->DruckPfad = VorlagenOrdner();
        s->SetDefaultSheets(false);
        TOBPrinter::WarteNachDruckMs = 0;
        m_pdfWahl = TOBPrinter::PdfDateiWahl;
        RecordPrintRequests();
        Oeffne(QString());
    }
    void Oeffne(const QString &Datei)
    {
        CloseEditor(m_editor);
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
    // The shipped commercial plot example opened with the rain data file above, its variant
    // Variante active; nullptr (reported as a failure) when it does not open.
    TVersickerungItem *OeffneGewerbe(int Variante)
    {
        const QString Datei = Path("Projekte/Gewerbe.OB5");
        QFile::remove(Datei);
        if (!QFile::copy(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Gewerbegrundstueck.OB5"), Datei)) {
            ADD_FAILURE() << "Beispielprojekt nicht kopiert";
            return nullptr;
        }
        Oeffne(Datei);
        if (!m_editor->LoadRainData(Regendatei())) {
            ADD_FAILURE() << "Regendaten nicht geladen";
            return nullptr;
        }
        m_editor->Projekt()->SelectVersickerungItem(Variante);
        // The designs of these tests use the program's default surcharge (the example ships 1,2).
        TVersickerungItem *v = m_editor->Projekt()->AktiveVariante();
        v->SetZuschlagsfaktor(1.15);
        return v;
    }
    // The design reads its rain from the column Spalte of the heavy-rain table "Musterstadt".
    static void Starkregenspalte(TVersickerungItem *v, const char *Spalte)
    {
        v->SetRDatenTyp(vrdt_SNT);
        v->SetSNTabellenName(QStringLiteral("Musterstadt"));
        v->SetSNTDauerstufen({QString::fromLatin1(Spalte)});
    }
    void TearDown() override
    {
        CloseEditor(m_editor);
        m_window.reset();
        TOBPrinter::WarteNachDruckMs = 2000;
        TOBPrinter::PdfDateiWahl = m_pdfWahl;
        TEditorTest::TearDown();
    }
    // A design on Reinhold data (r15(1) = 120 l/(s*ha), n = 0,2, kf = 5E-4 m/s, fz = 1,15) with a
    // roof of 400 m² fully draining into it.
    TVersickerungItem *Design(int Typ)
    {
        TVersickerungItem *v = ReinholdDesign(m_editor->Projekt(), Typ);
        v->SetAbminderungsfaktor(1.0);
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
        return Drucke(r);
    }
    // The text of a print request printed as the main window does.
    QString Drucke(const TPrintInfoRecord &r)
    {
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

private:
    std::function<QString(QWidget *, const QString &)> m_pdfWahl;
};

inline bool Zeile(const QString &Text, const QString &Muster)
{
    return Text.contains(QRegularExpression(Muster));
}

