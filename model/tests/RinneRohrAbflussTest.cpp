// Gutter and pipe discharge: pipe full flow, gutter shapes, missing inputs and the unique
// numbers of the items in a project.

#include "Utanlage.h"
#include "uDach.h"
#include "uRinneRohrAbfluss.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

std::unique_ptr<TRinneRohrAbfluss> Rohr(double Di, double Gefaelle, double Kb)
{
    auto r = std::make_unique<TRinneRohrAbfluss>();
    r->bv = 0;
    r->di = Di;
    r->lle = Gefaelle;
    r->kbs = Kb;
    return r;
}

} // namespace

TEST(RinneRohrAbfluss, NewItemHasUsableDefaults)
{
    TRinneRohrAbfluss r;
    EXPECT_EQ(r.bezeichner, QStringLiteral("Berechnung"));
    EXPECT_DOUBLE_EQ(r.regenspende, 300.0);
    EXPECT_DOUBLE_EQ(r.kbs, 1.5);
    EXPECT_DOUBLE_EQ(r.v, 0.00000131);
    EXPECT_DOUBLE_EQ(r.g, 9.81);
    EXPECT_GT(r.uid, 0);
    EXPECT_LT(r.uid, 32767);
}

// Hand-worked full flow after Prandtl-Colebrook, v = 1.31e-6 m²/s, g = 9.81 m/s²:
//   s = sqrt(2 g I D), QVoll = pi D²/4 * (-2 log10(2.51 v/(D s) + k/(3.71 D))) * s * 1000.
// DN150, I = 1 %, kb = 1.5 mm: s = 0.171552 m/s, 2.51 v/(D s) = 1.27778e-4,
//   k/(3.71 D) = 2.69542e-3, log term = 5.09852, A = 0.0176715 m² -> 15.4565 l/s.
// DN150, I = 0.5 %, kb = 0.25 mm: s = 0.121305, terms 1.80706e-4 + 4.49236e-4 -> 13.7223 l/s.
// DN100, I = 2 %, kb = 1.5 mm: s = 0.198091, terms 1.65995e-4 + 4.04313e-3 -> 7.39258 l/s.
// DN300, I = 0.3 %, kb = 1.0 mm: s = 0.132891, terms 8.24838e-5 + 8.98473e-4 -> 56.5147 l/s.
TEST(RinneRohrAbfluss, PipeFullFlowTable)
{
    struct Fall
    {
        double Di, Gefaelle, Kb, QVoll;
    };
    const Fall faelle[] = {
        {150, 1.0, 1.5, 15.4565},
        {150, 0.5, 0.25, 13.7223},
        {100, 2.0, 1.5, 7.39258},
        {300, 0.3, 1.0, 56.5147},
    };
    for (const Fall &f : faelle) {
        auto rp = Rohr(f.Di, f.Gefaelle, f.Kb);
        TRinneRohrAbfluss &r = *rp;
        ASSERT_TRUE(r.Berechne()) << r.Fehlertext.toStdString();
        EXPECT_NEAR(r.QVoll, f.QVoll, 2e-4 * f.QVoll) << "DN" << f.Di;
        EXPECT_TRUE(r.Fehlertext.isEmpty());
    }
}

// A new item with Au 1000 m² and Qzu 0: QBem = 1000 * 0.0001 * 300 = 30 l/s. In a DN150 pipe at
// 1 % (15.4565 l/s) the ratio is 1.94093 and the pipe is under-sized; at 3 l/s constant inflow
// and 100 m² it is 6 l/s, ratio 0.388186, and it is not.
TEST(RinneRohrAbfluss, DesignDischargeAndCapacity)
{
    auto rp = Rohr(150, 1.0, 1.5);
    TRinneRohrAbfluss &r = *rp;
    r.Au = 1000;
    ASSERT_TRUE(r.Berechne());
    EXPECT_DOUBLE_EQ(r.QBem, 30.0);
    EXPECT_NEAR(r.QVerhaeltnis, 1.94093, 1e-4);
    EXPECT_TRUE(r.CheckKapazitaet());

    r.Au = 100;
    r.Qzu = 3;
    ASSERT_TRUE(r.Berechne());
    EXPECT_DOUBLE_EQ(r.QBem, 6.0);
    EXPECT_NEAR(r.QVerhaeltnis, 0.388186, 1e-5);
    EXPECT_FALSE(r.CheckKapazitaet());
}

TEST(RinneRohrAbfluss, PipeMissingInputsInOrder)
{
    struct Fall
    {
        const char *Name;
        std::function<void(TRinneRohrAbfluss &)> Setze;
        const char *Text;
    };
    const Fall faelle[] = {
        {"g 0", [](TRinneRohrAbfluss &r) { r.g = 0; }, "g"},
        {"Qzu negative", [](TRinneRohrAbfluss &r) { r.Qzu = -1; }, "Qzu"},
        {"rain 0 with area", [](TRinneRohrAbfluss &r) { r.Au = 10; r.regenspende = 0; }, "r(D)n oder Au"},
        {"all",
         [](TRinneRohrAbfluss &r) {
             r.Qzu = -1; r.lle = 0; r.kbs = 0; r.di = 0; r.v = 0; r.g = 0; r.Au = 5; r.regenspende = -1;
         },
         "Qzu, Il, kb, di, v, g, r(D)n oder Au"},
        {"gradient and diameter", [](TRinneRohrAbfluss &r) { r.lle = -2; r.di = 0; }, "Il, di"},
    };
    for (const Fall &f : faelle) {
        auto rp = Rohr(150, 1.0, 1.5);
        TRinneRohrAbfluss &r = *rp;
        f.Setze(r);
        EXPECT_FALSE(r.Berechne()) << f.Name;
        EXPECT_EQ(r.Fehlertext, QString::fromUtf8(f.Text)) << f.Name;
        EXPECT_EQ(r.QVoll, 0.0) << f.Name;
    }
    // Rain 0 without an area is no missing input: only the constant inflow counts.
    auto rp = Rohr(150, 1.0, 1.5);
    TRinneRohrAbfluss &r = *rp;
    r.regenspende = 0;
    r.Qzu = 2;
    EXPECT_TRUE(r.Berechne());
    EXPECT_DOUBLE_EQ(r.QBem, 2.0);
}

// Open gutter (bv 2), lengths in cm: A = H sqrt(L² - H²) + B H, P = B + 2 L, R = A / P / 100,
// QRinne = kSt R^(2/3) sqrt(I) A / 10000 * 1000.
//   rectangle b 0.5, h 0.2, m_l 0.2: A = 1000 cm², P = 90 cm, R = 0.111111 m;
//     kSt 70, I 0.5 %: R^(2/3) = 0.231120, sqrt(I) = 0.0707107 -> 114.399 l/s
//   triangle b 0, h 0.3, m_l 0.5: A = 30 * 40 = 1200 cm², P = 100 cm, R = 0.12 m;
//     kSt 60, I 1 %: R^(2/3) = 0.243288 -> 175.167 l/s
//   trapezoid b 0.4, h 0.3, m_l 0.5: A = 1200 + 1200 = 2400 cm², P = 140 cm, R = 0.171429 m;
//     kSt 75, I 0.2 %: R^(2/3) = 0.308606, sqrt(I) = 0.0447214 -> 248.414 l/s
TEST(RinneRohrAbfluss, OpenGutterShapes)
{
    struct Fall
    {
        double B, H, L, KSt, Gefaelle;
        int Typ;
        double R, QRinne;
    };
    const Fall faelle[] = {
        {0.5, 0.2, 0.2, 70, 0.5, 0, 0.111111, 114.399},
        {0.0, 0.3, 0.5, 60, 1.0, 1, 0.12, 175.167},
        {0.4, 0.3, 0.5, 75, 0.2, 2, 0.171429, 248.414},
    };
    for (const Fall &f : faelle) {
        TRinneRohrAbfluss r;
        r.bv = 2;
        r.b = f.B;
        r.h = f.H;
        r.m_l = f.L;
        r.kbs = f.KSt;
        r.lle = f.Gefaelle;
        r.rinnentyp = 99;
        ASSERT_TRUE(r.Berechne()) << r.Fehlertext.toStdString();
        EXPECT_EQ(r.rinnentyp, f.Typ) << f.B << " " << f.H << " " << f.L;
        EXPECT_NEAR(r.getRhy(), f.R, 1e-6);
        EXPECT_NEAR(r.QRinne, f.QRinne, 1e-3);
    }
}

TEST(RinneRohrAbfluss, OverloadedGutterAndRefusedInputs)
{
    TRinneRohrAbfluss r;
    r.bv = 2;
    r.b = 0.5;
    r.h = 0.2;
    r.m_l = 0.2;
    r.kbs = 70;
    r.lle = 0.5;
    r.Au = 5000; // 150 l/s against 114.399 l/s
    ASSERT_TRUE(r.Berechne());
    EXPECT_DOUBLE_EQ(r.QBem, 150.0);
    EXPECT_TRUE(r.CheckKapazitaet());

    r.m_l = 0.19; // shorter than the depth
    EXPECT_FALSE(r.Berechne());
    EXPECT_EQ(r.Fehlertext, QStringLiteral("m"));

    r.m_l = 0.2;
    r.lle = -1;
    r.kbs = 0;
    r.b = -0.1;
    r.h = 0;
    EXPECT_FALSE(r.Berechne());
    EXPECT_EQ(r.Fehlertext, QStringLiteral("Il, kb, b, h"));

    // A gutter without slope is calculated, it just carries nothing.
    TRinneRohrAbfluss flach;
    flach.bv = 2;
    flach.b = 0.3;
    flach.h = 0.1;
    flach.m_l = 0.1;
    flach.kbs = 60;
    ASSERT_TRUE(flach.Berechne());
    EXPECT_DOUBLE_EQ(flach.QRinne, 0.0);

    flach.bv = 3;
    EXPECT_FALSE(flach.Berechne());
}

// The channel of a chosen shape (older files) uses the same geometry as the open gutter.
TEST(RinneRohrAbfluss, ChannelOfChosenShape)
{
    TRinneRohrAbfluss r;
    r.bv = 1;
    r.rinnentyp = 0;
    r.b = 0.5;
    r.h = 0.2;
    r.kbs = 70;
    r.lle = 0.5;
    ASSERT_TRUE(r.Berechne()) << r.Fehlertext.toStdString();
    EXPECT_NEAR(r.getRhy(), 0.111111, 1e-6);
    EXPECT_NEAR(r.QRinne, 114.399, 1e-3);

    r.rinnentyp = 2;
    r.b = 0.4;
    r.h = 0.3;
    r.m_l = 0.5;
    r.kbs = 75;
    r.lle = 0.2;
    ASSERT_TRUE(r.Berechne());
    EXPECT_NEAR(r.m, 0.4 / 0.3, 1e-12);
    EXPECT_NEAR(r.QRinne, 248.414, 1e-3);

    r.rinnentyp = 1;
    r.m_l = 0.2;
    EXPECT_FALSE(r.Berechne());
    EXPECT_EQ(r.Fehlertext, QStringLiteral("m"));

    r.rinnentyp = 0;
    r.b = 0;
    r.h = 0;
    r.lle = 0;
    EXPECT_FALSE(r.Berechne());
    EXPECT_EQ(r.Fehlertext, QStringLiteral("Il, b, h"));

    // An unknown shape has no radius: a failure, not a crash.
    TRinneRohrAbfluss unbekannt;
    unbekannt.bv = 1;
    unbekannt.rinnentyp = 7;
    unbekannt.lle = 1;
    EXPECT_FALSE(unbekannt.Berechne());
    EXPECT_THROW(unbekannt.getRhy(), std::exception);
}

TEST(RinneRohrAbfluss, GravityDefaultSurvivesTheRecord)
{
    auto ap = Rohr(200, 0.5, 1.0);
    TRinneRohrAbfluss &a = *ap;
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    ASSERT_TRUE(a.SaveToStream(buf));
    buf.seek(0);
    TRinneRohrAbfluss b;
    ASSERT_TRUE(b.LoadFromStream(buf));
    EXPECT_DOUBLE_EQ(b.g, 9.81);
    EXPECT_EQ(b.uid, a.uid);
    EXPECT_DOUBLE_EQ(b.di, 200.0);
}

// Items get numbers unique in the project, also against numbers that areas still hold from
// removed items, so an area never links to an item it was not linked to.
TEST(RinneRohrAbfluss, ProjectGivesUniqueNumbers)
{
    TProjekt p;
    TDach *d = p.AddDach();
    std::set<int> uids;
    for (int i = 0; i < 300; ++i) {
        TRinneRohrAbfluss *a = p.AddRinneRohrAbfluss();
        EXPECT_EQ(a->bezeichner, QStringLiteral("Berechnung %1").arg(i + 1));
        EXPECT_GT(a->uid, 0);
        EXPECT_TRUE(uids.insert(a->uid).second) << a->uid;
    }
    TRinneRohrAbfluss *erstes = p.RinneRohrAbfluesse().front().get();
    const int alt = erstes->uid;
    d->AddAbflussUID(alt);
    std::unique_ptr<TRinneRohrAbfluss> weg = p.RemoveRinneRohrAbfluss(erstes);
    ASSERT_TRUE(weg);
    EXPECT_FALSE(p.RemoveRinneRohrAbfluss(weg.get()));
    for (int i = 0; i < 300; ++i)
        EXPECT_NE(p.AddRinneRohrAbfluss()->uid, alt);
}
