// The results window: its design tables worked out by hand, the tabs per system type and rain
// data, and the window opened after a calculated design as the user meets it; the help offer
// after failed runs.
#include "VersickerungEditorTest.h"

#include "Udalmek.h"
#include "Udalmek_Versickerung.h"
#include "Utanlage.h"
#include "uDach.h"
#include "uDalmekResults.h"
#include "uFlachenV.h"
#include "uGruendach.h"
#include "uMuldenRigolenV.h"
#include "uMuldenV.h"
#include "uRWFormControl.h"
#include "uRainTabControl.h"
#include "uRigolenV.h"
#include "uSchaubild.h"
#include "uVersickerungItem.h"
#include "uWindowMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {
class TDalmekResultsTest : public TVersickerungEditorTest
{
protected:
    // A rain data file with a rain series of eight steps of frequency 0,2.
    QString RainFile()
    {
        TRainTabControl c;
        return WriteRainSeries(c, "Regenspenden/Reihe.rnv",
                        {QStringLiteral("0,2|250|10|"), QStringLiteral("0,2|214|15|"), QStringLiteral("0,2|150|30|"),
                         QStringLiteral("0,2|100|60|"), QStringLiteral("0,2|60|120|"), QStringLiteral("0,2|35|240|"),
                         QStringLiteral("0,2|20|480|"), QStringLiteral("0,2|14|720|")});
    }
    // A swale of 40 m² under a roof of 400 m², kf 1E-5, fz 1,15, designed over the series.
    TMuldenV *Swale(TAnlageBear *E)
    {
        EXPECT_TRUE(E->LoadRainData(RainFile()));
        TVersickerungItem *v = E->Projekt()->AktiveVariante();
        v->SetSharedParam(1, 1e-5);
        v->SetSharedParam(2, 120);
        v->SetSharedParam(3, 0.2);
        v->SetZuschlagsfaktor(1.15);
        v->SetAbminderungsfaktor(1.0);
        TDach *d = E->Projekt()->AddDach();
        d->Bezeichner = QStringLiteral("Dach");
        d->Flache = 400;
        d->Beiwert = 100;
        v->LinkDach(d);
        for (TCustomVersickerung *s : v->Systeme())
            s->SetRDatenTyp(vrdt_RR);
        v->SetRTNLstNam(QStringLiteral("Reihe Musterstadt"));
        v->VIndex = viMV;
        auto *m = static_cast<TMuldenV *>(v->System(viMV));
        m->AlternativBerechnung = false;
        m->AAs = 40;
        E->LoadVersickerungPage();
        return m;
    }
    // Runs Action once the modal results window is up (a run lets events through before it opens
    // the window, so this waits for it), then closes it unless the action did.
    void WhenShown(const std::function<void(TDalmekResultsFrm *)> &Action)
    {
        m_shown = false;
        auto *poll = new QTimer(m_editor.data());
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, Action] {
            auto *w = dynamic_cast<TDalmekResultsFrm *>(QApplication::activeModalWidget());
            if (!w)
                return;
            poll->stop();
            poll->deleteLater();
            m_shown = true;
            Action(w);
            if (w->isVisible())
                w->BtClose->click();
        });
        poll->start();
        m_poll = poll;
    }
    // Stops waiting for a window that was not to come.
    void StopWaiting()
    {
        if (m_poll)
            m_poll->deleteLater();
    }
    QStringList Messages() const
    {
        QStringList all;
        for (const TStdMeldungRecord &r : m_rec->Records)
            all << r.Meldung;
        return all;
    }
    static QStringList Row(const QTableWidget *G, int R)
    {
        QStringList cells;
        for (int c = 0; c < G->columnCount(); ++c)
            cells << (G->item(R, c) ? G->item(R, c)->text() : QString());
        return cells;
    }
    QPointer<QTimer> m_poll;
    bool m_shown = false;
};
} // namespace

TEST_F(TDalmekResultsTest, DesignTableRowsSpecialValuesAndGoverningRow)
{
    TProjekt p;
    auto *m = static_cast<TMuldenV *>(p.AktiveVariante()->System(viMV));
    const QStringList stufen{"0,2|200|5", "0,2|150|10", "0,2|100|15", "0,2|80|30"};
    const struct
    {
        const char *Name;
        bool Alternativ;
        QStringList Ergebnisse;
        QStringList Werte; // result column
        int Governing;
        bool Warning;
    } cases[] = {
        // a value, the marks of a left-out step, of no result, and a step without entry
        {"marks", false, {"2,5", "-999999", "-1"}, {"2,5000", "---", "--", "-"}, 0, true},
        // alternative design: areas times the depth of 0,3 m
        {"alternativ", true, {"10", "20", "15"}, {"3,0000", "6,0000", "4,5000", "-"}, 1, false},
        {"middle", true, {"10", "20", "15", "5"}, {"3,0000", "6,0000", "4,5000", "1,5000"}, 1, false},
        {"last", false, {"1", "2", "3", "4"}, {"1,0000", "2,0000", "3,0000", "4,0000"}, 3, true},
        // the next row holds no valid result: a warning although the row is inside
        {"next invalid", false, {"1", "5", "-1", "4"}, {"1,0000", "5,0000", "--", "4,0000"}, 1, true},
        // equal maxima: the first
        {"tie", false, {"1", "5", "5", "4"}, {"1,0000", "5,0000", "5,0000", "4,0000"}, 1, false},
        // nothing above -1
        {"none", false, {"-1", "-999999", "###", "-5"}, {"--", "---", "--", "--"}, -1, false},
    };
    for (const auto &c : cases) {
        m->AlternativBerechnung = c.Alternativ;
        m->tiefe = 0.3;
        m->OrtWerte = stufen;
        m->RTResultList = c.Ergebnisse;
        m->Ergebnisse->Clear();
        const TDesignTable t = BuildDesignTable(m, false);
        ASSERT_EQ(t.Rows.size(), 4) << c.Name;
        QStringList werte;
        for (const QStringList &r : t.Rows)
            werte << r.at(3);
        EXPECT_EQ(werte, c.Werte) << c.Name;
        EXPECT_EQ(t.Governing, c.Governing) << c.Name;
        EXPECT_EQ(t.Warning, c.Warning) << c.Name;
        EXPECT_EQ(t.MitTe, !c.Alternativ) << c.Name;
        EXPECT_EQ(t.Header.size(), c.Alternativ ? 4 : 5) << c.Name;
        EXPECT_EQ(t.Header.at(3), c.Alternativ ? QStringLiteral("V in m³") : QStringLiteral("V in m³")) << c.Name;
        EXPECT_EQ(t.Rows.at(2).mid(0, 3), (QStringList{"15,00", "100,00", "0,20"})) << c.Name;
    }
}

TEST_F(TDalmekResultsTest, EmptyingTimeComesFromTheStepsResultRow)
{
    TProjekt p;
    auto *m = static_cast<TMuldenV *>(p.AktiveVariante()->System(viMV));
    m->AlternativBerechnung = false;
    m->OrtWerte = QStringList{"0,2|200|5", "0,2|150|10", "1|100|10", "0,2|80|30"};
    m->RTResultList = QStringList{"2,5", "4", "3", "-999999"};
    // Result rows of the steps 10 min / n 0,2 and 10 min / n 1 (emptying time in Wert4), the one of
    // 5 min is missing.
    m->Ergebnisse->AddErgebnis(0, 0, -1, 4, 150, 10, 0.2, 12.345, 0, 0, 0, 0);
    m->Ergebnisse->AddErgebnis(0, 0, -1, 3, 100, 10, 1, 7.5, 0, 0, 0, 0);
    const TDesignTable t = BuildDesignTable(m, false);
    QStringList te;
    for (const QStringList &r : t.Rows)
        te << r.at(4);
    EXPECT_EQ(te, (QStringList{"---", "12,35", "7,50", "---"}));
}

TEST_F(TDalmekResultsTest, TrenchPartTableOfASwaleTrench)
{
    TProjekt p;
    auto *mr = static_cast<TMuldenRigolenV *>(p.AktiveVariante()->System(viMR));
    mr->AlternativBerechnung = true;
    mr->tiefe = 0.3;
    mr->OrtWerteRigole = QStringList{"0,2|100|15", "0,2|80|30"};
    mr->RTResultListRigole = QStringList{"12,5", "10"};
    const TDesignTable t = BuildDesignTable(mr, true);
    // Lengths of the trench stay as they are; no emptying time.
    EXPECT_EQ(t.Header, (QStringList{"D in min", "r in l/(s*ha)", "n (1/a)", "L in m"}));
    EXPECT_EQ(t.Rows.at(0).at(3), "12,5000");
    EXPECT_EQ(t.Governing, 0);
    EXPECT_TRUE(t.Warning);
    // No steps at all: one empty row.
    mr->OrtWerteRigole.clear();
    const TDesignTable leer = BuildDesignTable(mr, true);
    ASSERT_EQ(leer.Rows.size(), 1);
    EXPECT_EQ(leer.Rows.at(0), (QStringList{"", "", "", ""}));
    EXPECT_EQ(leer.Governing, -1);
}

TEST_F(TDalmekResultsTest, DesignTabsByTypeAndRainData)
{
    TProjekt p;
    TVersickerungItem *v = p.AktiveVariante();
    auto *mr = static_cast<TMuldenRigolenV *>(v->System(viMR));
    const struct
    {
        int Typ;
        TVersickerungRDatenTyp Kind, Rigole;
        bool Tab1, Tab2;
    } cases[] = {
        {viFV, vrdt_RR, vrdt_RR, false, false},        // surface: never
        {viGD, vrdt_SNT, vrdt_SNT, false, false},      // green roof: never
        {viMV, vrdt_Reinhold, vrdt_RR, false, false},  // Reinhold: only the list
        {viMV, vrdt_RR, vrdt_RR, true, false},
        {viRV, vrdt_SNT, vrdt_RR, true, false},
        {viMR, vrdt_RR, vrdt_SNT, true, true},
        {viMR, vrdt_Reinhold, vrdt_RR, false, true},
        {viMR, vrdt_SNT, vrdt_Reinhold, true, false},
    };
    for (const auto &c : cases) {
        TCustomVersickerung *s = v->System(c.Typ);
        s->SetRDatenTyp(c.Kind);
        mr->RDatenTypRigole = c.Rigole;
        EXPECT_EQ(ShowsDesignTab(s, 1), c.Tab1) << c.Typ << " " << int(c.Kind);
        EXPECT_EQ(ShowsDesignTab(s, 2), c.Tab2) << c.Typ << " " << int(c.Kind);
    }
}

TEST_F(TDalmekResultsTest, CalculatedSwaleOpensTheWindowWithItsTableAndCurve)
{
    TAnlageBear *e = Open();
    Swale(e);
    ProgramControl()->RegistryInfo()->OwnResultWindow = true;
    QString caption, subcaption, tab2, tab3Visible;
    QStringList header, governing, after;
    bool bold = false, warn = true, listCopied = false;
    int rows = 0, listRows = 0, points = 0;
    WhenShown([&](TDalmekResultsFrm *w) {
        caption = w->windowTitle();
        subcaption = w->Subcaption->text();
        listRows = w->ListView->topLevelItemCount();
        tab2 = w->PageControl1->tabText(1);
        tab3Visible = w->PageControl1->isTabVisible(2) ? "ja" : "nein";
        w->PageControl1->setCurrentIndex(1);
        QTableWidget *g = w->StringGrid1;
        rows = g->rowCount();
        header = Row(g, 0);
        const int row = w->Table(1).Governing + 1;
        governing = Row(g, row);
        after = Row(g, row + 1);
        bold = g->item(row, 3)->font().bold();
        warn = w->Table(1).Warning;
        points = w->Table(1).Ergebnisse.size();
        Grab(w, QStringLiteral("bemessungsergebnisse_tabelle"));
        // Copying the table.
        w->BitBtn2->click();
        listCopied = QGuiApplication::clipboard()->text().startsWith(QStringLiteral("D in min\tr in l/(s*ha)"));
    });
    e->Control()->ExecuteCommand(nullptr, 107);
    ASSERT_TRUE(m_shown) << Messages().join('\n').toStdString();
    EXPECT_TRUE(e->Projekt()->VersickerungBerechnet);
    EXPECT_EQ(caption, QStringLiteral("Bemessungsergebnisse "));
    EXPECT_EQ(subcaption, QStringLiteral("Muldenversickerung"));
    EXPECT_EQ(listRows, e->VersUi()->LVVersickerung->topLevelItemCount());
    EXPECT_GT(listRows, 3);
    EXPECT_EQ(tab2, QStringLiteral("Muldenvolumen (Tabelle und Grafik)"));
    EXPECT_EQ(tab3Visible, "nein");
    EXPECT_EQ(rows, 9);
    EXPECT_EQ(header, (QStringList{"D in min", "r in l/(s*ha)", "n (1/a)", "V in m³", "te in h"}));
    // V = D x 60 x fz x ((Au + As) x r x 1E-7 - As x kf / 2) with Au 400, As 40, kf 1E-5, fz 1,15:
    //  480 min, r 20: 33120 x (0,00088 - 0,0002) = 22,5216 m³ (the largest; 240 min: 22,1904,
    //  720 min: 20,66688); te = V / As / kf x 2 / 3600 = 0,56304 / 1E-5 x 2 / 3600 = 31,28 h.
    EXPECT_EQ(governing, (QStringList{"480,00", "20,00", "0,20", "22,5216", "31,28"}));
    EXPECT_EQ(after.mid(0, 4), (QStringList{"720,00", "14,00", "0,20", "20,6669"}));
    EXPECT_TRUE(bold);
    EXPECT_FALSE(warn);
    EXPECT_EQ(points, 8);
    EXPECT_TRUE(listCopied);
    EXPECT_TRUE(Messages().contains(QStringLiteral("Der Tabelleninhalt wurde in die Zwischenablage kopiert.")));
}

TEST_F(TDalmekResultsTest, PrintAsksTheEditorToPrintAndTheChoiceOfOwnWindowIsKept)
{
    TAnlageBear *e = Open();
    Swale(e);
    e->Control()->ExecuteCommand(nullptr, 107);
    ASSERT_TRUE(e->Projekt()->VersickerungBerechnet);
    // The main window receives the print request of the page.
    QList<int> printed;
    TRecordingMessageReceiver window;
    window.OnMessage = [&](TWindowMessage &M) -> qint64 {
        if (M.Msg == OBMessage::PrivateRequest && M.WParam == OBMessage::rqPrint)
            printed << static_cast<TPrintInfoRecord *>(M.Data)->PrintClass;
        return 0;
    };

    // A double-click on the result list opens the window whatever the setting.
    WhenShown([](TDalmekResultsFrm *w) {
        w->CBROwnWindow->setChecked(true);
        w->BtPrint->click();
    });
    QTreeWidget *list = e->VersUi()->LVVersickerung;
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_TRUE(m_shown);
    EXPECT_EQ(printed, QList<int>{pgVersickerung});
    EXPECT_TRUE(ProgramControl()->RegistryInfo()->OwnResultWindow);

    // Escape closes without printing and keeps the box's state.
    WhenShown([](TDalmekResultsFrm *w) {
        w->CBROwnWindow->setChecked(false);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_TRUE(m_shown);
    EXPECT_EQ(printed.size(), 1);
    EXPECT_FALSE(ProgramControl()->RegistryInfo()->OwnResultWindow);

    // With the setting off, a run opens nothing.
    WhenShown([](TDalmekResultsFrm *) {});
    e->Control()->ExecuteCommand(nullptr, 107);
    EXPECT_FALSE(m_shown);
    StopWaiting();
}

TEST_F(TDalmekResultsTest, SixFailedRunsInARowOpenTheIllustrationsOnce)
{
    TAnlageBear *e = Open();
    // Nothing to design: every run fails.
    const struct
    {
        int Run;
        int Count;
        bool Open;
    } steps[] = {{1, 1, false}, {2, 2, false}, {3, 3, false}, {4, 4, false}, {5, 5, false}, {6, 0, true}, {7, 1, true}};
    for (const auto &s : steps) {
        e->Control()->ExecuteCommand(nullptr, 107);
        ASSERT_FALSE(e->Projekt()->VersickerungBerechnet);
        EXPECT_EQ(e->HelpOfferCount(), s.Count) << "run " << s.Run;
        EXPECT_EQ(e->SchaubildForm() != nullptr && e->SchaubildForm()->isVisible(), s.Open) << "run " << s.Run;
    }
    // A success starts again from 0; a sixth failure with the illustrations still open waits.
    e->CountCalculationResult(true);
    EXPECT_EQ(e->HelpOfferCount(), 0);
    for (int i = 0; i < 6; ++i)
        e->CountCalculationResult(false);
    EXPECT_EQ(e->HelpOfferCount(), 5);
    e->SchaubildForm()->close();
    e->CountCalculationResult(false);
    EXPECT_EQ(e->HelpOfferCount(), 0);
    EXPECT_TRUE(e->SchaubildForm() && e->SchaubildForm()->isVisible());
}
