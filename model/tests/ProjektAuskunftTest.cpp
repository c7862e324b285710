// What the editor and the printing read from a project besides its stored fields: the annual rain,
// the design flags, the active result texts, the consumers' periods and weekdays, and the
// simulation events that the shaft raises.

#include "DesignTestSupport.h"
#include "RainTestSupport.h"
#include "Utanlage.h"
#include "uDach.h"
#include "uGruendach.h"
#include "uMuldenV.h"
#include "uRainTabControl.h"
#include "uSchachtV.h"
#include "uVersickerungItem.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class ProjektAuskunftTest : public TRainFolderTest
{
};

} // namespace

TEST_F(ProjektAuskunftTest, AnnualRainWithAndWithoutSurcharge)
{
    // 730 days of 2 mm: Sum = 1460, Avg = 1460 / 730 * 365 = 730 mm; the file holds no totals, so
    // the controller computes them first.
    const QString file = m_dir.filePath(QStringLiteral("Regenspenden/tage.rns"));
    // Written afresh for every case: reading the totals stores them in the file.
    const auto schreibe = [&] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int d = 1; d <= 730; ++d)
            f.write(QStringLiteral("DATA~ND%1=2\r\n").arg(d, 5, 10, QLatin1Char('0')).toLatin1());
        f.write("INFO~Ort=Musterstadt\r\nINFO~Von=01012000\r\n");
    };
    struct Fall
    {
        int Zuschlag;
        double Mit; // 730 + 730 * Zuschlag / 100
    };
    for (const Fall f : {Fall{0, 730}, Fall{10, 803}, Fall{-20, 584}}) {
        SCOPED_TRACE(f.Zuschlag);
        schreibe();
        TProjekt p;
        EXPECT_EQ(p.GetJahresniederschlag(), 0); // no rain file yet
        p.RainTabControl()->FileName = file;
        ASSERT_TRUE(p.RainTabControl()->ReadRainInfo());
        ASSERT_FALSE(p.RainTabControl()->StatisticsValid);
        p.SetZuschlag(f.Zuschlag);
        EXPECT_NEAR(p.GetJahresniederschlag(), 730, 1e-9);
        EXPECT_NEAR(p.GetJahresniederschlagMitZuschlag(), f.Mit, 1e-9);
    }
}

TEST(ProjektAuskunft, DesignFlagFollowsTheActiveVariantAndType)
{
    TProjekt p;
    EXPECT_FALSE(p.VersickerungBerechnet);
    p.VersickerungsItems()->AddItem();
    ASSERT_EQ(p.SelectVersickerungItem(0), viMV);
    p.VersickerungBerechnet = true;
    p.SetVersickerungsTyp(viMV); // the same type: the design stays current
    EXPECT_TRUE(p.VersickerungBerechnet);
    p.SetVersickerungsTyp(viRV);
    EXPECT_FALSE(p.VersickerungBerechnet);
    p.VersickerungBerechnet = true;
    p.SelectVersickerungItem(0); // the same variant
    EXPECT_TRUE(p.VersickerungBerechnet);
    p.SelectVersickerungItem(1);
    EXPECT_FALSE(p.VersickerungBerechnet);
}

TEST(ProjektAuskunft, ActiveResultTextsAndLocalRainFlag)
{
    TProjekt p;
    ASSERT_EQ(p.GetActiveVersickerung(), p.AktiveVariante()->System(viMV));
    auto *m = dynamic_cast<TMuldenV *>(p.GetActiveVersickerung());
    ASSERT_NE(m, nullptr);
    m->SetRDatenTyp(vrdt_RR);
    m->AlternativBerechnung = false;
    m->AAs = 100, m->kf = 1e-5, m->fz = 1;
    // No area is linked to the variant (Au = 0): V = D * 60 * (100 * r * 1E-7 - 5E-4):
    // 0.9 (30 min), 0.36 (60 min).
    ASSERT_TRUE(m->Berechne(false, true, Stufen({{30, 100}, {60, 60}}), {})) << AllMeldungen(*m).toStdString();
    EXPECT_TRUE(m->OertlicheRegendaten());
    const QStringList *texte = p.GetActiveErgebnisTexte();
    ASSERT_NE(texte, nullptr);
    EXPECT_EQ(*texte, (QStringList{Dec("0.9"), Dec("0.36")}));

    m->SetRDatenTyp(vrdt_Reinhold);
    m->r151 = 100, m->n = 1;
    ASSERT_TRUE(m->Berechne(false, false, {}, {})) << AllMeldungen(*m).toStdString();
    EXPECT_FALSE(m->OertlicheRegendaten());

    EXPECT_EQ(p.SelectVersickerungItem(5), -1);
    EXPECT_EQ(p.GetActiveErgebnisTexte(), nullptr);
    EXPECT_EQ(p.GetActiveVersickerung(), nullptr);
}

TEST(ProjektAuskunft, GreenRoofAdmitsOneReturnPeriodOnly)
{
    TProjekt p;
    TVersickerungItem *v = p.AktiveVariante();
    struct Fall
    {
        TVerfuegInfos Typ;
        bool Eine;
    };
    for (const Fall f : {Fall{viGD, true}, Fall{viFV, true}, Fall{viMV, false}, Fall{viRS, false}}) {
        SCOPED_TRACE(VerfuegInfoName(f.Typ).toStdString());
        p.SetVersickerungsTyp(f.Typ);
        EXPECT_EQ(v->NeedsDauerVorgabe(), f.Eine);
    }
}

TEST(ProjektAuskunft, SimulationEventsReachTheShaftOfTheActiveVariant)
{
    TProjekt p;
    p.VersickerungsItems()->AddItem();
    std::vector<std::tuple<TProjekt *, int, int, int>> starts;
    std::vector<std::pair<TProjekt *, int>> schritte;
    p.SetOnSimulationStart([&](TProjekt *P, int A, int B, int C) { starts.emplace_back(P, A, B, C); });
    p.SetOnSimulationStep([&](TProjekt *P, int Pos) { schritte.emplace_back(P, Pos); });

    for (int variante : {0, 1}) {
        SCOPED_TRACE(variante);
        starts.clear();
        schritte.clear();
        p.SelectVersickerungItem(variante);
        auto *s = dynamic_cast<TSchachtV *>(p.AktiveVariante()->System(viSV));
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->OnSimulationStart && s->OnSimulationPosition);
        // The shaft raises its events as its own simulation does: start (0, 0, 9000), then the
        // elapsed rain seconds, 0 at the end; the project passes them on as the sender.
        s->OnSimulationStart(s, 0, 0, 9000);
        s->OnSimulationPosition(s, 300);
        s->OnSimulationPosition(s, 0);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0], std::make_tuple(&p, 0, 0, 9000));
        EXPECT_EQ(schritte, (std::vector<std::pair<TProjekt *, int>>{{&p, 300}, {&p, 0}}));
    }

    // Cleared events leave the shaft without them.
    p.SetOnSimulationStart(nullptr);
    p.SetOnSimulationStep(nullptr);
    auto *s = dynamic_cast<TSchachtV *>(p.AktiveVariante()->System(viSV));
    EXPECT_FALSE(s->OnSimulationStart);
    EXPECT_FALSE(s->OnSimulationPosition);
}

TEST(ProjektAuskunft, ConsumerPeriodsAndWeekdays)
{
    TProjekt p;
    TVerbraucher *v = p.AddVerbraucher();
    for (int i = 0; i < 5; ++i)
        v->SetVon(i, 0), v->SetBis(i, 0);
    v->SetVon(0, 36526), v->SetBis(0, 36891);
    v->SetVon(4, 36600), v->SetBis(4, 36610);
    v->SetAktiv(4, true);
    v->SetExclude(4, true);
    for (int d = 0; d < 7; ++d)
        v->SetWochentag(d, 10.0 * (d + 1));
    struct Fall
    {
        int Index;
        double Von, Bis;
        bool Aktiv, Exclude;
        double Wochentag;
    };
    const Fall faelle[] = {
        {0, 36526, 36891, true, false, 10},  // the design period is active from the start
        {2, 0, 0, false, false, 30},
        {4, 36600, 36610, true, true, 50},
        {6, 0, 0, false, false, 70},         // Sunday; no sixth period
        {-1, 0, 0, false, false, 0},          // outside: nothing, and no crash
        {7, 0, 0, false, false, 0},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.Index);
        EXPECT_EQ(v->GetVon(f.Index), f.Von);
        EXPECT_EQ(v->GetBis(f.Index), f.Bis);
        EXPECT_EQ(v->GetAktiv(f.Index), f.Aktiv);
        EXPECT_EQ(v->GetExclude(f.Index), f.Exclude);
        EXPECT_EQ(v->GetWochentag(f.Index), f.Wochentag);
    }
    // A setter outside the range changes nothing.
    v->SetVon(5, 1), v->SetWochentag(7, 1), v->SetAktiv(-1, true);
    EXPECT_EQ(v->Von, (std::array<double, 5>{36526, 0, 0, 0, 36600}));
    EXPECT_EQ(v->Wochentag[6], 70);
}
