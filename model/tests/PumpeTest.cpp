// Pump and pipe sizing: flows, simultaneity curves, losses, NPSH and the governing run.
// Expected values are worked out from the design formulas by hand (noted beside each).

#include "Utanlage.h"
#include "uPumpe.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TPumpenarmatur *Punkt(TStrang *s, double QrMin, int Anzahl = 1, bool Anschluss = true)
{
    TPumpenarmatur *a = s->AddArmatur();
    a->Anschluss = Anschluss;
    a->Anzahl = Anzahl;
    a->QrMin = QrMin;
    return a;
}

// Inputs that let the calculation run; the losses are chosen so that the numbers stay simple.
void Eingaben(TPumpe &p)
{
    p.gkfsel = 1;
    p.hfarmatur = 0.001;
    p.hfschlauch = 0.0001;
    p.schlauchlaenge = 10;
    p.hhausnetz = 0.1;
    p.hgeop = 2;
    p.hschlauchsonst = 0.3;
}

} // namespace

TEST(Pumpe, OnePointPeakIsTheSumForEveryCurve)
{
    for (int kurve = 1; kurve <= 6; ++kurve) {
        TPumpe p;
        p.gkfsel = kurve;
        Punkt(p.AddStrang(), 12);
        p.BerechneDurchfluss();
        EXPECT_DOUBLE_EQ(p.summe, 12) << kurve;
        EXPECT_DOUBLE_EQ(p.spitze, 12) << kurve;
    }
}

TEST(Pumpe, PeakFlowsOfTheCurves)
{
    struct Fall
    {
        const char *Name;
        int Kurve;
        std::vector<double> Punkte; // l/min, one point each
        double Summe;
        double Spitze;
    };
    const Fall faelle[] = {
        // x = 36/60 = 0.6 l/s, no large point: (0.682 * 0.6^0.45 - 0.14) * 60
        // 0.6^0.45 = exp(0.45 * ln 0.6) = exp(-0.229872) = 0.794635 -> 0.401941 l/s -> 24.1165
        {"Kurve1 drei Punkte", 1, {12, 12, 12}, 36, 24.11649},
        // 30 l/min is 0.5 l/s, a large point; x = 54/60 = 0.9 lies in 0.5..1: peak = S
        {"Kurve1 grosser Punkt", 1, {30, 12, 12}, 54, 54},
        // curve 3 without large point: (0.698 * sqrt(0.6) - 0.12) * 60 = (0.540668 - 0.12) * 60
        {"Kurve3", 3, {12, 12, 12}, 36, 25.24011},
        // curve 3 with a large point: 0.9^0.366 * 60 = 0.962172 * 60 = 57.73 lies above the sum: 54
        {"Kurve3 grosser Punkt begrenzt", 3, {30, 12, 12}, 54, 54},
        // x = 2: 2^0.366 * 60 = exp(0.366 * 0.693147) * 60 = 1.288775 * 60
        {"Kurve3 grosser Punkt", 3, {30, 30, 30, 30}, 120, 77.32650},
        // curve 6 up to 1.5 l/s: the peak is x itself
        {"Kurve6 klein", 6, {30, 30, 30}, 90, 90},
        // curve 6, x = 120/60 = 2: (4.4 * 2^0.27 - 3.41) * 60 = (4.4 * 1.205808 - 3.41) * 60
        {"Kurve6 gross", 6, {30, 30, 30, 30}, 120, 113.7333},
        // curve 1 above 20 l/s: x = 1260/60 = 21: (1.7 * 21^0.21 - 0.7) * 60
        // 21^0.21 = exp(0.21 * 3.044522) = exp(0.639350) = 1.895248 -> 2.521922 l/s -> 151.3153
        {"Kurve1 ueber 20", 1, std::vector<double>(21, 60), 1260, 151.3153},
    };
    for (const Fall &f : faelle) {
        TPumpe p;
        p.gkfsel = f.Kurve;
        TStrang *s = p.AddStrang();
        for (double q : f.Punkte)
            Punkt(s, q);
        p.BerechneDurchfluss();
        EXPECT_NEAR(p.summe, f.Summe, 1e-9) << f.Name;
        EXPECT_NEAR(p.spitze, f.Spitze, 1e-3) << f.Name;
    }
}

TEST(Pumpe, ContinuousConsumerCountsInFullOnTopOfThePeak)
{
    TPumpe p;
    p.gkfsel = 1;
    TStrang *s = p.AddStrang();
    Punkt(s, 20);
    Punkt(s, 20);
    TPumpenarmatur *d = Punkt(s, 20);
    d->Dauerlaufer = true;
    d->DLMaxGKF = bs_Max;
    p.BerechneDurchfluss();
    EXPECT_DOUBLE_EQ(p.summe, 60);
    // peak(40): x = 0.666667, 0.666667^0.45 = exp(0.45 * -0.405465) = 0.833342;
    // (0.682 * 0.833342 - 0.14) * 60 = 25.6953; plus 20 in full
    EXPECT_NEAR(p.spitze, 45.6953, 1e-3);
    EXPECT_LE(p.spitze, p.summe);

    // The same consumer decided as standard counts through the curve with the others.
    d->DLMaxGKF = bs_Std;
    p.BerechneDurchfluss();
    EXPECT_DOUBLE_EQ(p.summe, 60);
    // x = 1: (0.682 - 0.14) * 60 = 32.52
    EXPECT_NEAR(p.spitze, 32.52, 1e-9);
}

TEST(Pumpe, UnconnectedPointsDoNotCount)
{
    TPumpe p;
    p.gkfsel = 1;
    TStrang *s = p.AddStrang();
    Punkt(s, 12);
    Punkt(s, 50, 2, false);
    p.BerechneDurchfluss();
    EXPECT_DOUBLE_EQ(p.summe, 12);
    EXPECT_DOUBLE_EQ(p.spitze, 12); // one unit left
}

TEST(Pumpe, LossesHeadAndGoverningRun)
{
    TProjekt projekt;
    TPumpe &p = *projekt.Pumpe();
    Eingaben(p);
    TStrang *a = p.AddStrang();
    TStrang *b = p.AddStrang();
    TStrang *c = p.AddStrang();
    // run a: 3 + 10 + 0.1 * 20 = 15 m
    TPumpenarmatur *pa = Punkt(a, 12);
    pa->HGeo = 3, pa->HflMin = 10, pa->LL = 20;
    // run b: 6 + 10 + 0.1 * 50 = 21 m; its unconnected point of 100 m height does not count
    TPumpenarmatur *pb = Punkt(b, 12);
    pb->HGeo = 6, pb->HflMin = 10, pb->LL = 50;
    TPumpenarmatur *pb2 = Punkt(b, 12, 1, false);
    pb2->HGeo = 100;
    // run c: 1 + 5 + 0.1 * 10 = 7 m
    TPumpenarmatur *pc = Punkt(c, 12);
    pc->HGeo = 1, pc->HflMin = 5, pc->LL = 10;

    ASSERT_TRUE(p.Berechne());
    EXPECT_TRUE(projekt.PumpeBerechnet);
    const double Q = 24.116492; // peak of 36 l/min on curve 1 (see above)
    EXPECT_NEAR(p.spitze, Q, 1e-5);
    EXPECT_NEAR(p.armaturvspitze, 0.001 * Q * Q, 1e-6);   // 0.581605
    EXPECT_NEAR(p.schlauchvspitze, 0.001 * Q * Q, 1e-6);  // 0.0001 * 10 * Q^2
    EXPECT_NEAR(p.armaturvsumme, 1.296, 1e-9);             // 0.001 * 36^2
    EXPECT_NEAR(p.schlauchvsumme, 1.296, 1e-9);
    // npsh = 10 - 2 - 1.296 - 1.296 - 0.3 - 0.5 = 4.608
    EXPECT_NEAR(p.npsh, 4.608, 1e-9);
    // hvs = 2 * 0.581605 + 0.3 + 0.5 = 1.963210; governing run b: 21 + 1.963210 + 2
    const double hvs = 2 * 0.001 * Q * Q + 0.8;
    EXPECT_NEAR(p.hvs, hvs, 1e-6);
    EXPECT_NEAR(p.gesamt, 21 + hvs + 2, 1e-6);
    EXPECT_EQ(p.MaxStrang, 1);
    EXPECT_NEAR(p.MaxStrangHvr, 21, 1e-12);
    EXPECT_NEAR(p.MaxStrangSchlauchV, 0.001 * Q * Q + 2, 1e-6);
    EXPECT_NEAR(p.MaxStrangArmaturV, 0.001 * Q * Q, 1e-6);
    // hvr holds the last run's value
    EXPECT_NEAR(p.hvr, 7, 1e-12);
}

TEST(Pumpe, NpshNeverNegative)
{
    TPumpe p;
    Eingaben(p);
    p.hgeop = 8;
    TStrang *s = p.AddStrang();
    Punkt(s, 12, 3);
    ASSERT_TRUE(p.Berechne());
    // 10 - 8 - 1.296 - 1.296 - 0.3 - 0.5 = -1.392 -> 0
    EXPECT_EQ(p.npsh, 0.0);
    p.hgeop = 6; // 10 - 6 - 2.592 - 0.8 = 0.608
    ASSERT_TRUE(p.Berechne());
    EXPECT_NEAR(p.npsh, 0.608, 1e-9);
}

TEST(Pumpe, RefusedCalculationClearsTheCalculatedState)
{
    struct Fall
    {
        const char *Name;
        void (*Aendern)(TPumpe &);
    };
    const Fall faelle[] = {
        {"Kurve 7", [](TPumpe &p) { p.gkfsel = 7; }},
        {"Kurve 0", [](TPumpe &p) { p.gkfsel = 0; }},
        {"keine Schlauchlaenge", [](TPumpe &p) { p.schlauchlaenge = 0; }},
        {"kein Schlauchverlust", [](TPumpe &p) { p.hfschlauch = 0; }},
        {"kein Hausnetzverlust", [](TPumpe &p) { p.hhausnetz = 0; }},
        {"kein Durchfluss", [](TPumpe &p) { p.GetStrang(0)->GetArmatur(0)->Anschluss = false; }},
    };
    for (const Fall &f : faelle) {
        TProjekt projekt;
        TPumpe &p = *projekt.Pumpe();
        Eingaben(p);
        Punkt(p.AddStrang(), 12, 3)->HflMin = 10;
        ASSERT_TRUE(p.Berechne()) << f.Name;
        ASSERT_TRUE(projekt.PumpeBerechnet);
        const double gesamtVorher = p.gesamt;
        f.Aendern(p);
        EXPECT_FALSE(p.Berechne()) << f.Name;
        EXPECT_FALSE(projekt.PumpeBerechnet) << f.Name;
        EXPECT_EQ(p.gesamt, gesamtVorher) << f.Name; // nothing else changes
    }
}

TEST(Pumpe, ContinuousConsumersToDecide)
{
    TPumpe p;
    TStrang *s = p.AddStrang();
    TPumpenarmatur *d = Punkt(s, 20);
    d->Dauerlaufer = true;
    QList<TStrang *> runs{s};
    QList<TPumpenarmatur *> fittings{d};
    // one fitting only: false and empty lists
    EXPECT_FALSE(p.GetDauerlaeufer(&runs, &fittings));
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_TRUE(fittings.isEmpty());

    TStrang *s2 = p.AddStrang();
    Punkt(s2, 12);
    EXPECT_TRUE(p.GetDauerlaeufer(&runs, &fittings));
    EXPECT_EQ(runs, QList<TStrang *>{s});
    EXPECT_EQ(fittings, QList<TPumpenarmatur *>{d});
    d->DLMaxGKF = bs_Max;
    EXPECT_FALSE(p.GetDauerlaeufer(&runs, &fittings));
    EXPECT_EQ(fittings.size(), 1);
    EXPECT_TRUE(p.GetDauerlaeufer() == false);
}

TEST(Pumpe, RunsAndFittingsLists)
{
    TPumpe p;
    TStrang *a = p.AddStrang();
    TStrang *b = p.AddStrang();
    TPumpenarmatur *a1 = Punkt(a, 12);
    a1->LL = 12.6;
    TPumpenarmatur *a2 = Punkt(a, 12, 1, false);
    a2->LL = 40; // not connected: not the longest
    TPumpenarmatur *b1 = Punkt(b, 12);
    b1->LL = 7.4;
    EXPECT_EQ(p.GetArmaturenCount(), 3);
    EXPECT_EQ(p.GetArmaturByIndex(2), b1);
    EXPECT_EQ(p.GetArmaturByIndex(3), nullptr);
    EXPECT_EQ(p.GetStrang(2), nullptr);
    EXPECT_DOUBLE_EQ(a->GetMaxLeitungslaenge(), 12.6);
    EXPECT_DOUBLE_EQ(p.GetGesamtLeitungslaenge(), 13 + 7);

    TPumpenarmatur *kopie = TPumpenarmatur::Clone(*a1);
    ASSERT_NE(kopie, nullptr);
    EXPECT_EQ(kopie->Strang(), a);
    EXPECT_DOUBLE_EQ(kopie->LL, 12.6);
    EXPECT_EQ(a->ArmaturenList().size(), 3u);

    kopie->SetStrang(b);
    EXPECT_EQ(kopie->Strang(), b);
    EXPECT_EQ(a->ArmaturenList().size(), 2u);
    EXPECT_EQ(b->GetArmatur(1), kopie);
    kopie->Delete();
    EXPECT_EQ(b->ArmaturenList().size(), 1u);

    p.DeleteStrang(a);
    EXPECT_EQ(p.GetStrang(0), b);
    EXPECT_EQ(p.GetArmaturenCount(), 1);
}

TEST(Pumpe, ListText)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TPumpe p;
    TPumpenarmatur *a = Punkt(p.AddStrang(), 12.25, 2);
    a->HflMin = 10;
    a->HGeo = 3.4;
    a->LL = 20.6;
    const QString text = a->GetListText(0);
    EXPECT_TRUE(text.startsWith(QStringLiteral("2 x Armatur 1 Qr(min): "))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" Hgeo: 3 m Leitung: 21 m"))) << text.toStdString();
    a->Bezeichner = QStringLiteral("WC");
    EXPECT_TRUE(a->GetListText(0).startsWith(QStringLiteral("2 x WC Qr(min): ")));
}
