// The system graph window: the required size of a design over the soil permeability, opened with
// command 109 from the infiltration page as the user does, its curve checked against values
// worked out by hand, and its print request with the chart drawn into the print field.
#include "VersickerungEditorTest.h"

#include "Udalmek.h"
#include "Udalmek_Versickerung.h"
#include "Utanlage.h"
#include "uGrpTools.h"
#include "uRWFormControl.h"
#include "uMuldenV.h"
#include "uVGraphForm.h"
#include "uVersickerungItem.h"
#include "uWindowMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

namespace {

class TVGraphFormTest : public TVersickerungEditorTest
{
protected:
    void SetUp() override
    {
        TVersickerungEditorTest::SetUp();
        // The shipped sheet table, so that the sheet keys resolve to their captions.
        ProgramControl()->RegistryInfo()->SetDefaultSheets(false);
    }
    void TearDown() override
    {
        Close();
        TVersickerungEditorTest::TearDown();
    }
    void Close()
    {
        CloseEditor(m_editor);
        QApplication::processEvents();
    }
    // A design on Reinhold data: r15(1) = 120 l/(s*ha), n = 0,2, D = 15 min, a roof of 400 m²
    // fully draining into it, the given kf.
    void Design(int Typ, double Kf)
    {
        ReinholdDesign(m_editor->Projekt(), Typ, Kf);
        m_editor->LoadVersickerungPage();
    }
    QList<TVGraphForm *> Graphs() const
    {
        QList<TVGraphForm *> l;
        for (QObject *o : m_editor->children())
            if (auto *f = dynamic_cast<TVGraphForm *>(o))
                l.append(f);
        return l;
    }
    // Command 109 as the main window's menu sends it; the one window it opened.
    TVGraphForm *Command109()
    {
        const qsizetype before = Graphs().size();
        m_editor->Control()->ExecuteCommand(nullptr, 109);
        const QList<TVGraphForm *> g = Graphs();
        return g.size() == before + 1 ? g.last() : nullptr;
    }
    static QList<QPointF> Points(TVTGraphAxis *Series)
    {
        QList<QPointF> l;
        for (const QString &line : Series->Values)
            l.append(VTGraphScale::ParsePoint(line));
        return l;
    }
    // The x labels the chart writes, asked from its paint handler as the chart asks it.
    static QStringList DrawnXLabels(TVTGraph *G)
    {
        QStringList l;
        for (int i = 0; i < G->XAxis()->Values.size(); ++i) {
            QString text = G->XAxis()->Values.at(i);
            bool allowText = true, allowLine = true;
            if (G->OnPaintXAxis)
                G->OnPaintXAxis(G, G->XAxis(), i, text, allowText, allowLine);
            if (allowText)
                l.append(text);
        }
        return l;
    }
};

// Surface infiltration (no network inflow, sf = 1): As = Au / (kf * 1E7 / (2 r) - 1) with the
// Reinhold rain at D = 15 min, n = 0,2, r15(1) = 120:
// phi = 38 / (15 + 9) * (0,2^-0,25 - 0,369) = 1,583333 * 1,126350 = 1,783389, r = 214,0063,
// 2 r = 428,0125 l/(s*ha). The curve keeps values below four times the working point's value.
struct TKurvenFall
{
    double Kf;
    double Arbeitspunkt;  // As at the design's own kf
    int Punkte;           // points kept of kf = 5E-6 ... 999E-6
    double ErsterKf;      // first kf kept
    double Maximum;       // As at that kf, the largest of the curve
    QStringList YLabels;  // "0" and i * Maximum / 6, i = 1..5, rounded
};

TEST_F(TVGraphFormTest, CurveAndAxesOfASurfaceDesignMatchTheHandCalculation)
{
    const TKurvenFall faelle[] = {
        // kf = 5E-4: As = 400 / (5000 / 428,0125 - 1) = 400 / 10,681935 = 37,4465 m²; cut at
        // 149,786. kf = 157E-6: 400 / (1570 / 428,0125 - 1) = 400 / 2,668107 = 149,918 (cut);
        // kf = 158E-6: 400 / 2,691471 = 148,617 (kept): kf 158E-6 to 999E-6, 842 points.
        // Sixths of 148,617: 24,77 49,54 74,31 99,08 123,85.
        {5e-4, 37.4465, 842, 158e-6, 148.617, {"0", "25", "50", "74", "99", "124"}},
        // kf = 1E-4: As = 400 / (1000 / 428,0125 - 1) = 400 / 1,336380 = 299,316 m²; cut at
        // 1197,26. kf = 57E-6: 400 / 0,331737 = 1205,79 (cut); kf = 58E-6: 400 / 0,355101 =
        // 1126,44 (kept): kf 58E-6 to 999E-6, 942 points.
        // Sixths of 1126,44: 187,74 375,48 563,22 750,96 938,70.
        {1e-4, 299.316, 942, 58e-6, 1126.44, {"0", "188", "375", "563", "751", "939"}},
    };
    for (const TKurvenFall &f : faelle) {
        SCOPED_TRACE(f.Kf);
        Open();
        Design(viFV, f.Kf);
        TVGraphForm *w = Command109();
        ASSERT_TRUE(w);
        TVTGraph *g = w->VGrafik;
        // The working point "P" at the design's own kf.
        const QList<QPointF> ap = Points(g->ArbeitsPunkt());
        ASSERT_EQ(ap.size(), 1);
        EXPECT_DOUBLE_EQ(ap[0].x(), f.Kf);
        EXPECT_NEAR(ap[0].y(), f.Arbeitspunkt, 5e-4);
        EXPECT_EQ(g->ArbeitsPunkt()->Einheit, QStringLiteral("P"));
        // 995 evaluations from 5E-6 in steps of 1E-6 below 1E-3.
        EXPECT_EQ(w->Kurve().Auswertungen, 995);
        const QList<QPointF> pts = Points(g->Values());
        ASSERT_EQ(pts.size(), f.Punkte);
        EXPECT_NEAR(pts.first().x(), f.ErsterKf, 1e-9);
        EXPECT_NEAR(pts.first().y(), f.Maximum, 5e-3);
        // At kf = 1E-3 - 1E-6: 400 / (9990 / 428,0125 - 1) = 400 / 22,340521 = 17,9047 m².
        EXPECT_NEAR(pts.last().x(), 999e-6, 1e-9);
        EXPECT_NEAR(pts.last().y(), 17.9047, 5e-4);
        // At kf = 2E-4: 400 / (2000 / 428,0125 - 1) = 400 / 3,672760 = 108,910 m².
        bool found = false;
        for (const QPointF &p : pts)
            if (std::abs(p.x() - 2e-4) < 1e-10) {
                found = true;
                EXPECT_NEAR(p.y(), 108.910, 5e-3);
            }
        EXPECT_TRUE(found);
        // kf = 1E-5 lies below the rain's own rate 2 r * 1E-7 = 4,28E-5 m/s: no point there.
        for (const QPointF &p : pts)
            EXPECT_GT(p.x(), 4.28e-5);
        EXPECT_NEAR(g->YAxis()->MaxValue, f.Maximum, 5e-3);
        EXPECT_EQ(g->YAxis()->MinValue, 0);
        EXPECT_EQ(g->YAxis()->Values, f.YLabels);
        EXPECT_EQ(g->YAxis()->Einheit, QStringLiteral("[m²]"));
        EXPECT_EQ(g->XAxis()->AxisType, gat_Logarithmic);
        EXPECT_DOUBLE_EQ(g->XAxis()->MinValue, 5e-6);
        EXPECT_DOUBLE_EQ(g->XAxis()->MaxValue, 1e-3);
        EXPECT_EQ(g->XAxis()->Einheit, QStringLiteral("[kf]"));
        // The design shows its own result again after the curve's evaluations.
        EXPECT_TRUE(m_editor->Projekt()->VersickerungBerechnet);
        EXPECT_NEAR(m_editor->Projekt()->AktiveVariante()->System(viFV)->AAs, f.Arbeitspunkt, 5e-4);
        if (f.Kf == 5e-4) {
            QApplication::processEvents();
            Grab(w, QStringLiteral("vgraph_flaeche"));
        }
        Close();
    }
}

TEST_F(TVGraphFormTest, OnlyTheLabelsOfOnesAndFivesAreWritten)
{
    Open();
    Design(viFV, 5e-4);
    TVGraphForm *w = Command109();
    ASSERT_TRUE(w);
    const QStringList all = w->VGrafik->XAxis()->Values;
    ASSERT_EQ(all.size(), 24); // "0", 5..9E-6, 1..9E-5, 1..9E-4
    EXPECT_EQ(all.first(), QStringLiteral("0"));
    EXPECT_EQ(all.at(1), QStringLiteral("5,00E-6"));
    EXPECT_EQ(all.at(6), QStringLiteral("1,00E-5"));
    EXPECT_EQ(all.last(), QStringLiteral("9,00E-4"));
    EXPECT_EQ(DrawnXLabels(w->VGrafik),
              QStringList({"5,00E-6", "1,00E-5", "5,00E-5", "1,00E-4", "5,00E-4"}));
}

TEST_F(TVGraphFormTest, Command109OpensTheGraphOfEachGraphTypeWithItsCaption)
{
    struct TFall
    {
        int Typ;
        const char *Caption;
        const char *Einheit;
        const char *Blatt;    // first sheet of the print list
        QStringList Zeilen;   // the grid's values as typed
    };
    const TFall faelle[] = {
        {viFV, "Flächenversickerung - Fläche : kf-Wert", "[m²]", "Flächenversickerungsgrafik|", {}},
        // Swale by its available area of 80 m².
        {viMV, "Muldenversickerung - Muldenvolumen : kf-Wert", "[m³]", "Muldenversickerungsgrafik|", {"80"}},
        // Trench 2 m wide, 1 m high, 35 % pores; the pipe trench with one pipe of 0,3/0,35 m.
        {viRV, "Rigolenversickerung - Länge : kf-Wert", "[m]", "Rigolenversickerungsgrafik|", {"2", "1", "35"}},
        {viRR, "Rohr-Rigolen-Versickerung - Länge : kf-Wert", "[m]", "Rohrversickerungsgrafik|",
         {"2", "1", "35", "0,3", "0,35", "1"}},
    };
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Typ);
        Open();
        Design(f.Typ, 5e-4);
        // The swale's graph is that of its volume: the design by volume, not by area.
        if (f.Typ == viMV && m_editor->VersUi()->CBMVAlternativ->isChecked())
            QTest::mouseClick(m_editor->VersUi()->CBMVAlternativ, Qt::LeftButton);
        for (int row = 0; row < f.Zeilen.size(); ++row)
            m_editor->VersUi()->APGrid->item(row, 1)->setText(f.Zeilen.at(row));
        ASSERT_TRUE(m_editor->Control()->IsCommandEnabled(109));
        TVGraphForm *w = Command109();
        ASSERT_TRUE(w) << AllMessages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(f.Caption));
        EXPECT_EQ(w->VGrafik->YAxis()->Einheit, QString::fromUtf8(f.Einheit));
        EXPECT_TRUE(w->Sheets().startsWith(QString::fromUtf8(f.Blatt))) << w->Sheets().toStdString();
        EXPECT_TRUE(w->Sheets().contains(QStringLiteral(";Versickerung/Auffangflächenliste|")));
        EXPECT_TRUE(w->BtPrint->isEnabled());
        EXPECT_TRUE(w->FormControl()->IsCommandEnabled(105));
        EXPECT_TRUE(w->FormControl()->IsCommandEnabled(115));
        EXPECT_TRUE(w->Kurve().HasArbeitsPunkt);
        EXPECT_FALSE(w->Kurve().Punkte.isEmpty());
        if (f.Typ == viRR) {
            QApplication::processEvents();
            Grab(w, QStringLiteral("vgraph_rohrrigole"));
        }
        Close();
    }
}

TEST_F(TVGraphFormTest, NoGraphForOtherTypesOrADesignThatCannotBeCalculated)
{
    // The shaft has no graph: the command is off, and given anyway it opens nothing.
    Open();
    Design(viSV, 5e-4);
    EXPECT_FALSE(m_editor->Control()->IsCommandEnabled(109));
    m_editor->Control()->ExecuteCommand(nullptr, 109);
    m_editor->ShowKfGraph();
    EXPECT_TRUE(Graphs().isEmpty());
    Close();

    // kf = 1E-5 is below the rain's rate 2 r * 1E-7 = 4,28E-5 m/s: no design, no window.
    Open();
    Design(viFV, 1e-5);
    ASSERT_TRUE(m_editor->Control()->IsCommandEnabled(109));
    m_editor->Control()->ExecuteCommand(nullptr, 109);
    EXPECT_TRUE(Graphs().isEmpty());
    EXPECT_FALSE(m_editor->Projekt()->VersickerungBerechnet);
    Close();

    // With a heavy-rain table the command only says that it has nothing to offer, and calculates
    // nothing.
    Open();
    Design(viFV, 5e-4);
    for (TCustomVersickerung *s : m_editor->Projekt()->AktiveVariante()->Systeme())
        s->SetRDatenTyp(vrdt_SNT);
    m_editor->LoadVersickerungPage();
    EXPECT_FALSE(m_editor->Control()->IsCommandEnabled(109));
    m_rec->Records.clear();
    m_editor->Control()->ExecuteCommand(nullptr, 109);
    EXPECT_TRUE(Graphs().isEmpty());
    EXPECT_EQ(m_editor->VersUi()->LVVersickerung->topLevelItemCount(), 0);
    ASSERT_EQ(m_rec->Records.size(), 1u);
    EXPECT_EQ(m_rec->Records.front().Meldung, QStringLiteral("Für diesen Menüpunkt ist keine Funktion verfügbar."));
}

TEST_F(TVGraphFormTest, PrintCommandsSendOneRequestAndTheFieldDrawsTheChart)
{
    Open();
    Design(viFV, 5e-4);
    TVGraphForm *w = Command109();
    ASSERT_TRUE(w);
    const QString sheets = w->Sheets();

    TRecordingMessageReceiver window;
    QList<TFeldAntwort> answers;
    QList<bool> previews;
    window.OnMessage = [&](TWindowMessage &M) -> qint64 {
        if (M.Msg != 0x511 || M.WParam != 7)
            return 0;
        const auto *rec = static_cast<TPrintInfoRecord *>(M.Data);
        EXPECT_EQ(rec->Projekt, m_editor->Projekt());
        EXPECT_EQ(rec->Sheets, sheets);
        EXPECT_EQ(rec->RecordCount, 0);
        previews.append(rec->Preview);
        answers = AskPrintFields(*rec, {30069, 30066, 30001}, 500, 300);
        return 0;
    };
    struct TWeg
    {
        const char *Name;
        std::function<void()> Ausloesen;
        bool Preview;
    };
    const TWeg wege[] = {
        {"105", [&] { w->FormControl()->ExecuteCommand(nullptr, 105); }, false},
        {"115", [&] { w->FormControl()->ExecuteCommand(nullptr, 115); }, true},
        {"BtPrint", [&] { QTest::mouseClick(w->BtPrint, Qt::LeftButton); }, false},
    };
    for (const TWeg &weg : wege) {
        SCOPED_TRACE(weg.Name);
        previews.clear();
        weg.Ausloesen();
        ASSERT_EQ(previews.size(), 1);
        EXPECT_EQ(previews[0], weg.Preview);
        ASSERT_EQ(answers.size(), 3);
        EXPECT_TRUE(answers[0].Painted);
        EXPECT_FALSE(answers[0].Allow);
        EXPECT_FALSE(answers[0].Default);
        EXPECT_TRUE(answers[0].Value.isEmpty());
        // Fields of other charts and the filler's own fields are left alone.
        for (int i : {1, 2}) {
            EXPECT_FALSE(answers[i].Painted);
            EXPECT_TRUE(answers[i].Allow);
            EXPECT_TRUE(answers[i].Default);
            EXPECT_EQ(answers[i].Value, QStringLiteral("x"));
        }
    }

    // Into a PDF as the printer would: the page is not empty.
    const QString pdf = Path("vgraph.pdf");
    window.OnMessage = [&](TWindowMessage &M) -> qint64 {
        if (M.Msg != 0x511 || M.WParam != 7)
            return 0;
        const auto *rec = static_cast<TPrintInfoRecord *>(M.Data);
        QPdfWriter writer(pdf);
        QPainter p(&writer);
        bool allow = true, def = true;
        QString value;
        rec->OnPrintField(nullptr, nullptr, allow, def, value, 3000, 5000, QRectF(200, 200, 5000, 3000), &p, 30069);
        p.end();
        return 0;
    };
    w->FormControl()->ExecuteCommand(nullptr, 105);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(TVGraphFormTest, WithoutSheetsThereIsNothingToPrint)
{
    Open();
    Design(viFV, 5e-4);
    TVGraphExecParams p;
    p.Projekt = m_editor->Projekt();
    p.System = m_editor->Projekt()->AktiveVariante()->System(viFV);
    p.Einheit = QStringLiteral("[m²]");
    p.Caption = QStringLiteral("Flächenversickerung - Fläche : kf-Wert");
    TVGraphForm *w = ExecVGraphForm(m_editor, p, QString());
    EXPECT_FALSE(w->BtPrint->isEnabled());
    EXPECT_FALSE(w->FormControl()->IsCommandEnabled(105));
    EXPECT_FALSE(w->FormControl()->IsCommandEnabled(115));
    TRecordingMessageReceiver window;
    w->Print(false);
    w->Print(true);
    EXPECT_TRUE(window.RecordsOf(0x511).isEmpty());
    // The window closes and frees itself; the editor stays.
    QPointer<TVGraphForm> guard(w);
    QTest::mouseClick(w->BtClose, Qt::LeftButton);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(m_editor);
}

// An empty chart says why it is empty, below the chart.
TEST_F(TVGraphFormTest, AnEmptyChartSaysWhy)
{
    struct TFall
    {
        int Typ;
        double Kf;
        const char *Hinweis;
    };
    const TFall faelle[] = {
        // Surface, kf = 1E-5 below the rain's rate 4,28E-5 m/s: no design at the own kf.
        {viFV, 1e-5, "Keine Kurve: Die Anlage lässt sich mit ihrem kf-Wert nicht bemessen."},
        // Swale of 100 m² under the roof of 400 m², kf = 1E-3: Qs = 0,05 m³/s;
        // 500 * 1,126349 * 3,42E-5 * 120 / 0,05 = 46,2 < 81, so t <= 0 and V = 0: every point of
        // the range has V >= 0, none lies below 4 * 0.
        {viMV, 1e-3, "Keine Kurve: Mit dem kf-Wert der Anlage"},
    };
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Typ);
        Open();
        Design(f.Typ, f.Kf);
        TCustomVersickerung *sys = m_editor->Projekt()->AktiveVariante()->System(f.Typ);
        if (auto *m = dynamic_cast<TMuldenV *>(sys)) {
            m->AlternativBerechnung = false;
            m->AAs = 100;
        }
        TVGraphExecParams p;
        p.Projekt = m_editor->Projekt();
        p.System = sys;
        p.Einheit = f.Typ == viMV ? QStringLiteral("[m³]") : QStringLiteral("[m²]");
        p.Caption = QStringLiteral("Systemgrafik");
        TVGraphForm *w = ExecVGraphForm(m_editor, p, QString());
        EXPECT_TRUE(w->Kurve().Punkte.isEmpty());
        EXPECT_TRUE(w->LHinweis->isVisible());
        EXPECT_TRUE(w->LHinweis->text().startsWith(QString::fromUtf8(f.Hinweis))) << w->LHinweis->text().toStdString();
        if (f.Typ == viMV) {
            EXPECT_TRUE(w->Kurve().HasArbeitsPunkt);
            EXPECT_EQ(w->Kurve().ArbeitsPunktWert, 0);
            EXPECT_TRUE(w->LHinweis->text().contains(QStringLiteral("0,00 m³"))) << w->LHinweis->text().toStdString();
            QApplication::processEvents();
            Grab(w, QStringLiteral("vgraph_leer"));
        }
        Close();
    }
}

TEST_F(TVGraphFormTest, ClosingTheEditorClosesItsGraph)
{
    Open();
    Design(viFV, 5e-4);
    QPointer<TVGraphForm> w = Command109();
    ASSERT_TRUE(w);
    CloseEditor(m_editor);
    EXPECT_TRUE(w.isNull());
}

} // namespace
