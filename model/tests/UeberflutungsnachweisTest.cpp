// Flooding proof: full and simplified method worked by hand, the order of the missing inputs,
// the areas counted and the rain intensities taken from a KOSTRA table.

#include "Utanlage.h"
#include "uDach.h"
#include "uKOSTABReader.h"
#include "uRainTabControl.h"
#include "uUeberflutungsnachweis.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

TDach *Flaeche(TProjekt &P, int Flache, double Beiwert, TDachArt Art, bool UFN)
{
    TDach *d = P.AddDach();
    d->Flache = Flache;
    d->Beiwert = Beiwert;
    d->Art = Art;
    d->AnschlussUFN = UFN;
    return d;
}

// The project of the worked example: AE = 500 m² building area with a runoff coefficient of
// 90 % (Au = 450 m²), AFaG 200 m², AGes 700 m², CFaG 0.9, D 10 min, rD(30) 300, rD(2) 120.
// Areas that must not count: a paved area (kind "Fläche") and a roof outside the proof.
void Beispiel(TProjekt &P)
{
    Flaeche(P, 300, 90, daGebaeude, true);
    Flaeche(P, 200, 90, daUndefiniert, true);
    Flaeche(P, 1000, 100, daFlaeche, true);
    Flaeche(P, 80, 100, daGebaeude, false);
    TUeberflutungsnachweis *u = P.Ueberflutungsnachweis();
    u->AGes = 700;
    u->AFag = 200;
    u->CFag = 0.9;
    u->D = 10;
    u->rD30 = 300;
    u->rD2 = 120;
}

} // namespace

TEST(Ueberflutungsnachweis, NewProofDefaults)
{
    TUeberflutungsnachweis u;
    EXPECT_EQ(u.D, 10);
    EXPECT_EQ(u.N, 30);
    EXPECT_DOUBLE_EQ(u.CFag, 1.0);
    EXPECT_EQ(u.typ, 0);
    EXPECT_FALSE(u.readnd);
}

// V = (700 * 300 - (450 * 120 + 120 * 200 * 0.9)) * 10 * 60 * 1e-7
//   = (210000 - 75600) * 6e-5 = 8.064 m³; depth on AFaG 8.064 / 200 = 0.04032 m.
TEST(Ueberflutungsnachweis, FullMethodWorkedExample)
{
    TProjekt p;
    Beispiel(p);
    TUeberflutungsnachweis *u = p.Ueberflutungsnachweis();
    EXPECT_DOUBLE_EQ(u->GetAnschlussFlaeche(), 500.0);
    EXPECT_DOUBLE_EQ(u->GetAnschlussAu(), 450.0);
    ASSERT_TRUE(u->Berechne()) << u->Fehlertext.toStdString();
    EXPECT_TRUE(u->Fehlertext.isEmpty());
    EXPECT_NEAR(u->V, 8.064, 1e-9);
    EXPECT_NEAR(u->GetEinstauhoehe(), 0.04032, 1e-12);

    u->AFag = 0;
    u->AGes = 500;
    ASSERT_TRUE(u->Berechne());
    EXPECT_DOUBLE_EQ(u->GetEinstauhoehe(), 0.0);
}

// A rare rain weaker than the drainage: rD(30) 100 gives
// V = (700 * 100 - 75600) * 6e-5 = -0.336 m³; the result stays true and names both rains.
TEST(Ueberflutungsnachweis, NegativeVolume)
{
    TProjekt p;
    Beispiel(p);
    TUeberflutungsnachweis *u = p.Ueberflutungsnachweis();
    u->rD30 = 100;
    ASSERT_TRUE(u->Berechne());
    EXPECT_NEAR(u->V, -0.336, 1e-9);
    EXPECT_EQ(u->Fehlertext, QStringLiteral("rD(2), rD(30)"));
}

TEST(Ueberflutungsnachweis, MissingInputsInOrder)
{
    struct Fall
    {
        const char *Name;
        std::function<void(TUeberflutungsnachweis &)> Setze;
        const char *Text;
    };
    const Fall faelle[] = {
        {"AGes third decimal", [](TUeberflutungsnachweis &u) { u.AGes = 700.002; }, "AE + AFaG <> Ages"},
        {"CFaG above 1", [](TUeberflutungsnachweis &u) { u.CFag = 1.01; }, "CFaG"},
        {"return period", [](TUeberflutungsnachweis &u) { u.N = 5; u.rD30 = 0; }, "rD(5)"},
        {"everything",
         [](TUeberflutungsnachweis &u) {
             u.rD30 = 0; u.rD2 = 0; u.D = 0; u.N = 0; u.AFag = -1; u.CFag = 0; u.AGes = 1;
         },
         "rD(0), rD(2), D, N, AFaG, CFaG, AE + AFaG <> Ages"},
    };
    for (const Fall &f : faelle) {
        TProjekt p;
        Beispiel(p);
        TUeberflutungsnachweis *u = p.Ueberflutungsnachweis();
        f.Setze(*u);
        EXPECT_FALSE(u->Berechne()) << f.Name;
        EXPECT_EQ(u->Fehlertext, QString::fromUtf8(f.Text)) << f.Name;
        EXPECT_EQ(u->V, 0.0) << f.Name;
    }
    // Equal at three decimals counts as equal.
    TProjekt p;
    Beispiel(p);
    p.Ueberflutungsnachweis()->AGes = 700.0004;
    EXPECT_TRUE(p.Ueberflutungsnachweis()->Berechne());

    // Without any counted area Au is missing (and AE no longer adds up).
    TProjekt leer;
    TUeberflutungsnachweis *u = leer.Ueberflutungsnachweis();
    u->AGes = 200;
    u->AFag = 200;
    u->rD30 = 300;
    u->rD2 = 120;
    EXPECT_FALSE(u->Berechne());
    EXPECT_EQ(u->Fehlertext, QStringLiteral("Au"));
}

// Vk = (r(k) * AGes / 10000 - QVoll) * k * 60 * 0.001 with AGes 700 m²:
//   QVoll 5: V5 = (31.5 - 5) * 0.3 = 7.95, V10 = (21 - 5) * 0.6 = 9.6, V15 = (16.8 - 5) * 0.9 = 10.62
//   QVoll 50: V5 = -5.55, V10 = -17.4, V15 = -29.88, V the least negative.
TEST(Ueberflutungsnachweis, SimplifiedMethod)
{
    TUeberflutungsnachweis u;
    u.typ = 1;
    u.AGes = 700;
    u.r530 = 450;
    u.r1030 = 300;
    u.r1530 = 240;
    u.QVoll = 5;
    ASSERT_TRUE(u.Berechne());
    EXPECT_NEAR(u.V5, 7.95, 1e-9);
    EXPECT_NEAR(u.V10, 9.6, 1e-9);
    EXPECT_NEAR(u.V15, 10.62, 1e-9);
    EXPECT_NEAR(u.V, 10.62, 1e-9);

    u.Option1 = true;
    ASSERT_TRUE(u.Berechne());
    EXPECT_NEAR(u.V, 7.95, 1e-9);
    EXPECT_EQ(u.V10, 0.0);
    EXPECT_EQ(u.V15, 0.0);

    u.Option1 = false;
    u.QVoll = 50;
    ASSERT_TRUE(u.Berechne());
    EXPECT_NEAR(u.V, -5.55, 1e-9);
    EXPECT_NEAR(u.V15, -29.88, 1e-9);

    u.AFag = -1;
    u.QVoll = -1;
    u.D = 0;
    EXPECT_FALSE(u.Berechne());
    EXPECT_EQ(u.Fehlertext, QStringLiteral("AFaG, QVoll, D"));
    EXPECT_EQ(u.V5, 0.0);
    EXPECT_NEAR(u.V, -5.55, 1e-9); // V keeps its last value

    u.typ = 2;
    EXPECT_FALSE(u.Berechne());
}

TEST(Ueberflutungsnachweis, ListedAreasOnly)
{
    TProjekt p;
    Beispiel(p);
    TUeberflutungsnachweis *u = p.Ueberflutungsnachweis();
    TDach *erstes = p.Daecher()[0].get();
    TDach *zweites = p.Daecher()[1].get();
    TDach *flaeche = p.Daecher()[2].get();
    u->SetFlaechen({erstes, zweites, flaeche});
    EXPECT_DOUBLE_EQ(u->GetAnschlussFlaeche(), 500.0);
    // An area freed after the list was filled no longer counts (and is never touched).
    p.DeleteDach(zweites);
    EXPECT_DOUBLE_EQ(u->GetAnschlussFlaeche(), 300.0);
    EXPECT_DOUBLE_EQ(u->GetAnschlussAu(), 270.0);
    u->ClearFlaechen();
    EXPECT_DOUBLE_EQ(u->GetAnschlussFlaeche(), 300.0);
}

// The rains of the KOSTRA table: D 10, N 30 -> rD(30) 300, rD(2) 120, r(5) 450, r(10) 300,
// r(15) 240; with them the worked example again gives 8.064 m³.
TEST(Ueberflutungsnachweis, RainsFromKostraTable)
{
    TProjekt p;
    Beispiel(p);
    TUeberflutungsnachweis *u = p.Ueberflutungsnachweis();
    u->rD30 = 0;
    u->rD2 = 0;
    TKOSTABReader *reader = p.RainTabControl()->Reader.get();
    QFile f(QStringLiteral(OB_TEST_DATA "/ueberflutung_kostra.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    reader->Buffer = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    ASSERT_EQ(reader->ParseBuffer(), 0);

    u->Setreadnd(true);
    EXPECT_DOUBLE_EQ(u->rD30, 300.0);
    EXPECT_DOUBLE_EQ(u->rD2, 120.0);
    EXPECT_DOUBLE_EQ(u->r530, 450.0);
    EXPECT_DOUBLE_EQ(u->r1030, 300.0);
    EXPECT_DOUBLE_EQ(u->r1530, 240.0);
    ASSERT_TRUE(u->Berechne());
    EXPECT_NEAR(u->V, 8.064, 1e-9);

    // A duration the table lacks leaves rD(N) as it was and sets rD(2) to 0.
    u->D = 20;
    u->Berechne();
    EXPECT_DOUBLE_EQ(u->rD30, 300.0);
    EXPECT_DOUBLE_EQ(u->rD2, 0.0);

    // Without the flag nothing is read.
    u->readnd = false;
    u->rD2 = 7;
    u->D = 10;
    u->Berechne();
    EXPECT_DOUBLE_EQ(u->rD2, 7.0);
}
