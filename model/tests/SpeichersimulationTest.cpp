// Storage simulation: tank sizes, the plain and the detailed day loop, questions during a run,
// the switching band of the tunnel tank and the day rows' export. Expected sums and ratios are
// worked out by hand, day by day, in the comments.

#include "RainTestSupport.h"
#include "Utanlage.h"
#include "uDach.h"
#include "uEventClasses.h"
#include "uRainFormat.h"
#include "uRainTabControl.h"
#include "uSpeichersimulation.h"
#include "uStdMeldungRecorder.h"
#include "uSysTools.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const int kVon = RainFormat::DateToSerial(QDate(2000, 1, 1));

class SpeichersimulationTest : public TRainFolderTest
{
protected:
    void SetUp() override
    {
        TRainFolderTest::SetUp();
        m_projekt = std::make_unique<TProjekt>();
        m_projekt->Dauer = 1;
    }
    void TearDown() override
    {
        m_projekt.reset();
        TRainFolderTest::TearDown();
    }

    // Rain data whose days 1..n carry the given depths (negative: no value); the series ends one
    // day later so that exactly n days are simulated.
    void Regen(const std::vector<double> &Tage)
    {
        TRainTabControl &c = *m_projekt->RainTabControl();
        c.FileName = m_dir.filePath("regen.rns");
        c.Von = kVon;
        c.Bis = kVon + int(Tage.size()) + 1;
        const QStringList leer;
        ASSERT_TRUE(c.CreateRainFile(&leer));
        QStringList data;
        for (size_t i = 0; i < Tage.size() + 2; ++i) {
            const double v = i < Tage.size() ? Tage[i] : 0;
            data << QStringLiteral("ND%1=%2").arg(kVon + int(i), 5, 10, QChar('0')).arg(v);
        }
        ASSERT_TRUE(c.WriteSection("DATA", data));
        c.Bis = kVon + int(Tage.size()) + 1;
    }

    // A roof of 100 m² (1 mm of rain gives 100 litres) and a consumer of 100 litres every day.
    void DachUndVerbraucher()
    {
        TDach *d = m_projekt->AddDach();
        d->Anschluss = true;
        d->Flache = 100;
        TVerbraucher *v = m_projekt->AddVerbraucher();
        v->Anschluss = true;
        v->Personen = 1;
        for (int w = 0; w < 7; ++w)
            v->SetWochentag(w, 100);
    }

    const TAnlageResult &T(int n) const { return *m_projekt->GetAnlageResult(n); }

    TStdMeldungRecorder m_meldungen;
    std::unique_ptr<TProjekt> m_projekt;
};

} // namespace

TEST_F(SpeichersimulationTest, TankSizesFromTheChosenTank)
{
    struct Fall
    {
        double V2, Inhalt;
        double V[5];
    };
    const Fall faelle[] = {
        {5000, 2500, {1250, 2500, 5000, 7500, 10000}},
        // 250: 1.25 -> 1, 3.75 -> 4, 5 -> 5; tank 0 half of tank 1
        {250, 0, {50, 100, 250, 400, 500}},
        // 500: 2.5 -> 2 and 7.5 -> 8 (halves to even)
        {500, 0, {100, 200, 500, 800, 1000}},
        {0, 0, {0, 0, 0, 0, 0}},
    };
    for (const Fall &f : faelle) {
        TProjekt p;
        p.GetAnlageResult(2)->Volumen = f.V2;
        p.GetAnlageResult(2)->Inhalt = f.Inhalt;
        p.PrepareTankVariants();
        for (int n = 0; n < 5; ++n)
            EXPECT_DOUBLE_EQ(p.GetAnlageResult(n)->Volumen, f.V[n]) << f.V2 << " Tank " << n;
    }
    // Start content: ratio 2500 / 5000 applied to every tank.
    TProjekt p;
    p.GetAnlageResult(2)->Volumen = 5000;
    p.GetAnlageResult(2)->Inhalt = 2500;
    p.PrepareTankVariants();
    EXPECT_DOUBLE_EQ(p.Fuellgrad, 0.5);
    EXPECT_DOUBLE_EQ(p.GetAnlageResult(0)->Inhalt, 625);
    EXPECT_DOUBLE_EQ(p.GetAnlageResult(4)->Inhalt, 5000);
    EXPECT_FALSE(p.GetAnlageResult(0)->Aktiv);
    EXPECT_TRUE(p.GetAnlageResult(2)->Aktiv);
    EXPECT_EQ(p.GetAnlageResult(5), nullptr);

    // Volumes from an earlier run are kept (tank 0 then half of the kept tank 1).
    TProjekt q;
    q.GetAnlageResult(1)->Volumen = 3000;
    q.GetAnlageResult(2)->Volumen = 5000;
    q.PrepareTankVariants();
    EXPECT_DOUBLE_EQ(q.GetAnlageResult(1)->Volumen, 3000);
    EXPECT_DOUBLE_EQ(q.GetAnlageResult(0)->Volumen, 1500);
    EXPECT_TRUE(q.GetAnlageResult(1)->Aktiv);
}

TEST_F(SpeichersimulationTest, StartContentClampedAndNoRainDataSimulatesNoDay)
{
    m_projekt->Grosse = 5000;
    m_projekt->Inhalt = 6000;
    int startTage = -1;
    m_projekt->SetOnSimulationStart([&](TProjekt *, int, int, int Tage) { startTage = Tage; });
    EXPECT_TRUE(m_projekt->SimulateStorage());
    EXPECT_EQ(startTage, 0);
    EXPECT_DOUBLE_EQ(T(2).Inhalt, 5000);
    EXPECT_DOUBLE_EQ(m_projekt->Fuellgrad, 1);
    EXPECT_TRUE(m_projekt->SimulationFinished);
    EXPECT_FALSE(m_projekt->SimulationRunning);
    EXPECT_EQ(m_meldungen.Count(), 0);
}

TEST_F(SpeichersimulationTest, SeriesOf301DaysSimulates299)
{
    Regen(std::vector<double>(299, 0));
    // The series now spans 301 days: its last day lies 300 days after the first.
    ASSERT_EQ(m_projekt->RainTabControl()->Bis - m_projekt->RainTabControl()->Von, 300);
    int startTage = -1;
    QList<int> schritte;
    m_projekt->SetOnSimulationStart([&](TProjekt *, int, int, int Tage) { startTage = Tage; });
    m_projekt->SetOnSimulationStep([&](TProjekt *, int Tag) { schritte << Tag; });
    m_projekt->TageMit0BedarfIgnorieren = false;
    m_projekt->Grosse = 1000;
    EXPECT_TRUE(m_projekt->SimulateStorage());
    EXPECT_EQ(startTage, 299);
    ASSERT_EQ(schritte.size(), 300);
    EXPECT_EQ(schritte.first(), 1);
    EXPECT_EQ(schritte[298], 299);
    EXPECT_EQ(schritte.last(), 0);
    // Without demand-free days every day counts.
    EXPECT_EQ(T(2).Zaehltage, 299);
    EXPECT_EQ(m_projekt->Tagesinhalte.size(), 299);
}

// Five days, rain 0, 5, 0, 20, 0 mm (inflow 0, 500, 0, 2000, 0 litres), demand 100 litres a
// day, tank 2 of 1000 litres starting empty: tanks 250, 500, 1000, 1500, 2000 litres.
//
// tank 2: day 1: 0, short 100; day 2: 500 -> 400; day 3: 400 -> 300; day 4: 2300 -> overflow
// 1300 -> 1000 -> 900; day 5: 900 -> 800. Covered days 2..5.
// tank 1: as tank 2 with the overflow on day 4 of 2300 - 500 = 1800.
// tank 0: day 2: 500 -> overflow 250 -> 150; day 3: 150 -> 50; day 4: 2050 -> overflow 1800 ->
// 150; day 5: 150 -> 50. Overflow 2050 on 2 days.
// tank 3: overflow 2300 - 1500 = 800; tank 4: 2300 - 2000 = 300.
// Every tank: demand 500, given 400 (days 2 to 5), made up 100 (day 1), 4 of 5 days covered.
TEST_F(SpeichersimulationTest, HandWorkedSeries)
{
    Regen({0, 5, 0, 20, 0});
    DachUndVerbraucher();
    m_projekt->Grosse = 1000;
    m_projekt->Inhalt = 0;
    struct Erwartet
    {
        double Volumen, Ueberlauf;
        int Ueberlauftage;
        double Ende;
    };
    const Erwartet e[5] = {{250, 2050, 2, 50}, {500, 1800, 1, 300}, {1000, 1300, 1, 800},
                           {1500, 800, 1, 1300}, {2000, 300, 1, 1800}};
    for (bool nachspeisen : {true, false}) {
        for (bool detailliert : {false, true}) {
            SCOPED_TRACE(testing::Message() << "nachspeisen " << nachspeisen << " detailliert " << detailliert);
            m_projekt->nachspeisen = nachspeisen;
            TSimulationsVerlaufList zeilen;
            ASSERT_TRUE(detailliert ? m_projekt->SimulateStorageDetailed(&zeilen) : m_projekt->SimulateStorage());
            EXPECT_DOUBLE_EQ(m_projekt->Regensumme, 25);
            for (int n = 0; n < 5; ++n) {
                SCOPED_TRACE(n);
                const TAnlageResult &r = T(n);
                EXPECT_DOUBLE_EQ(r.Volumen, e[n].Volumen);
                EXPECT_DOUBLE_EQ(r.Zuflusssumme, 2500);
                EXPECT_DOUBLE_EQ(r.Ueberlaufsumme, e[n].Ueberlauf);
                EXPECT_EQ(r.Ueberlauftage, e[n].Ueberlauftage);
                EXPECT_DOUBLE_EQ(r.Bedarfssumme, 500);
                EXPECT_DOUBLE_EQ(r.Nachspeisungssumme, nachspeisen ? 100 : 0);
                EXPECT_DOUBLE_EQ(r.Inhalt, e[n].Ende);
                EXPECT_EQ(r.Zaehltage, 5);
                EXPECT_EQ(r.Deckungstage, 4);
                EXPECT_DOUBLE_EQ(r.Nutzungsgrad, (2500 - e[n].Ueberlauf) / 2500);
                // 400 of 500 litres came from the tank, with or without make-up water
                EXPECT_DOUBLE_EQ(r.Einsparung, 0.8);
                EXPECT_DOUBLE_EQ(r.Verfuegbarkeit, 0.8);
            }
            EXPECT_DOUBLE_EQ(T(2).Nutzungsgrad, 0.48);
            EXPECT_EQ(m_projekt->Tagesinhalte,
                      (QStringList{"0", "500", "400", "1000", "900"}));
            EXPECT_EQ(zeilen.Count(), detailliert ? 5 : 0);
        }
    }
}

TEST_F(SpeichersimulationTest, EmptyTankSavesNothing)
{
    Regen({0, 5, 0, 20, 0});
    DachUndVerbraucher();
    m_projekt->Grosse = 0;
    for (bool nachspeisen : {true, false}) {
        m_projekt->nachspeisen = nachspeisen;
        ASSERT_TRUE(m_projekt->SimulateStorage());
        for (int n = 0; n < 5; ++n) {
            EXPECT_DOUBLE_EQ(T(n).Volumen, 0);
            EXPECT_DOUBLE_EQ(T(n).Ueberlaufsumme, 2500); // every inflow overflows
            EXPECT_DOUBLE_EQ(T(n).Nachspeisungssumme, nachspeisen ? 500 : 0);
            EXPECT_DOUBLE_EQ(T(n).Einsparung, 0) << nachspeisen;
            EXPECT_DOUBLE_EQ(T(n).Verfuegbarkeit, 0);
            EXPECT_DOUBLE_EQ(T(n).Nutzungsgrad, 0);
        }
    }
}

TEST_F(SpeichersimulationTest, DaysWithoutDemand)
{
    Regen({20, 20, 20});
    TDach *d = m_projekt->AddDach();
    d->Anschluss = true;
    d->Flache = 100;
    m_projekt->Grosse = 1000;
    m_projekt->Inhalt = 400;

    // Not ignored: the days count and the tank fills.
    m_projekt->TageMit0BedarfIgnorieren = false;
    ASSERT_TRUE(m_projekt->SimulateStorage());
    EXPECT_EQ(T(2).Zaehltage, 3);
    EXPECT_DOUBLE_EQ(T(2).Inhalt, 1000);
    EXPECT_DOUBLE_EQ(T(2).Ueberlaufsumme, 5400); // 400 + 3 * 2000 into a 1000-litre tank
    EXPECT_EQ(T(2).Ueberlauftage, 3);

    // Ignored but simulated: no day counts, overflow days neither.
    m_projekt->TageMit0BedarfIgnorieren = true;
    ASSERT_TRUE(m_projekt->SimulateStorage());
    EXPECT_EQ(T(2).Zaehltage, 0);
    EXPECT_EQ(T(2).Ueberlauftage, 0);
    EXPECT_DOUBLE_EQ(T(2).Zuflusssumme, 6000);

    // Skipped: the tanks keep their start content and every ratio stays 0.
    m_projekt->TageMit0BedarfSkippen = true;
    ASSERT_TRUE(m_projekt->SimulateStorage());
    for (int n = 0; n < 5; ++n) {
        EXPECT_DOUBLE_EQ(T(n).Inhalt, T(n).Volumen * 0.4) << n;
        EXPECT_DOUBLE_EQ(T(n).Zuflusssumme, 0);
        EXPECT_EQ(T(n).Zaehltage, 0);
        EXPECT_EQ(T(n).Einsparung, 0);
        EXPECT_EQ(T(n).Nutzungsgrad, 0);
        EXPECT_EQ(T(n).Verfuegbarkeit, 0);
    }
    EXPECT_EQ(m_projekt->Tagesinhalte, (QStringList{"400", "400", "400"}));
    EXPECT_DOUBLE_EQ(m_projekt->Regensumme, 60);
}

TEST_F(SpeichersimulationTest, InvalidDayAnsweredJaAddsNothing)
{
    Regen({0, 5, 0, 20, -1, 0});
    DachUndVerbraucher();
    m_projekt->Grosse = 1000;
    m_projekt->nachspeisen = true;
    m_meldungen.PushAnswer(mrYes);
    ASSERT_TRUE(m_projekt->SimulateStorage());
    ASSERT_EQ(m_meldungen.Count(), 1);
    EXPECT_EQ(m_meldungen.Last().Kind, QStringLiteral("JN"));
    EXPECT_EQ(m_meldungen.Last().Caption, QStringLiteral("Hinweis"));
    EXPECT_EQ(m_meldungen.Last().Meldung,
              QStringLiteral("Ungültiger Niederschlagswert für Index 5/%1. Diesen Tag übersrpingen und weiter?")
                  .arg(kVon + 4));
    // Day 5 is left out entirely; day 6 takes 100 from the 900 of day 4.
    EXPECT_EQ(T(2).Zaehltage, 5);
    EXPECT_DOUBLE_EQ(T(2).Bedarfssumme, 500);
    EXPECT_DOUBLE_EQ(T(2).Inhalt, 800);
    // The day content list holds every day of the run, day 5 with the unchanged content of day 4.
    EXPECT_EQ(m_projekt->Tagesinhalte.size(), 6);
    EXPECT_DOUBLE_EQ(m_projekt->Tagesinhalte.Wert(4), 900);
    EXPECT_TRUE(m_projekt->SimulationFinished);
}

TEST_F(SpeichersimulationTest, InvalidDayAnsweredNeinStops)
{
    Regen({0, 5, -1, 20});
    DachUndVerbraucher();
    m_projekt->Grosse = 1000;
    m_meldungen.PushAnswer(mrNo);
    EXPECT_FALSE(m_projekt->SimulateStorage());
    ASSERT_EQ(m_meldungen.Count(), 2);
    EXPECT_EQ(m_meldungen.Last().Meldung, QStringLiteral("Simulation wurde abgebrochen"));
    EXPECT_FALSE(m_projekt->SimulationFinished);
    EXPECT_FALSE(m_projekt->SimulationRunning);
    EXPECT_EQ(T(2).Zaehltage, 2);
    EXPECT_EQ(T(2).Verfuegbarkeit, 0); // ratios not computed for a stopped run
}

TEST_F(SpeichersimulationTest, TwentyOneInvalidDaysStopWithoutAQuestion)
{
    Regen(std::vector<double>(25, -1));
    DachUndVerbraucher();
    m_projekt->Grosse = 1000;
    EXPECT_FALSE(m_projekt->SimulateStorage());
    ASSERT_EQ(m_meldungen.Count(), 22);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(m_meldungen.Records[i].Kind, QStringLiteral("JN")) << i;
    EXPECT_EQ(m_meldungen.Records[20].Kind, QStringLiteral("OK"));
    EXPECT_EQ(m_meldungen.Records[20].Meldung,
              QStringLiteral("Simulationlauf wird nach 20 aufeinanderfolgenden Fehlern in den Niederschlagsdaten "
                             "abgebrochen. Bitte prüfen Sie die Niederschlagsdaten."));
    EXPECT_EQ(m_meldungen.Records[21].Meldung, QStringLiteral("Simulation wurde abgebrochen"));
    EXPECT_FALSE(m_projekt->SimulationFinished);
}

TEST_F(SpeichersimulationTest, UserStopEndsAfterTheCurrentDay)
{
    Regen({0, 5, 0, 20, 0});
    DachUndVerbraucher();
    m_projekt->Grosse = 1000;
    m_projekt->SetOnSimulationStep([](TProjekt *p, int Tag) {
        if (Tag == 3)
            p->SimulationRunning = false;
    });
    EXPECT_FALSE(m_projekt->SimulateStorage());
    EXPECT_EQ(T(2).Zaehltage, 3);
    EXPECT_EQ(m_meldungen.Last().Meldung, QStringLiteral("Simulation wurde abgebrochen"));
}

// The fill table's row of a height: litres per metre of tank length and the fixed litres of
// the two end pieces, worked out by hand from the band formulas
// Flaeche = A2 h^2 + A1 h - A0, Stirnvolumen = 2 (E2 h^2 + E1 h - E0).
TEST(TunnelFillLevelRow, LitresPerMetreAndEndPiecesOfEachBand)
{
    struct TFall
    {
        int Hoehe, Zeile;
        double Flaeche, Stirnvolumen;
    };
    const TFall faelle[] = {
        {0, 0, 0, 0},
        // -0.0002013 * 10000 + 1.19664 * 100 = 117.651; 2 * (-1.285 + 34.042) = 65.514
        {100, 100, 117.651, 65.514},
        // -11.59488 + 287.1936 = 275.59872; 2 * (-7.4016 + 81.7008) = 148.5984
        {240, 240, 275.59872, 148.5984},
        // -0.00018 * 90000 + 1.1944 * 300 - 0.688 = 341.432; 2 * (-9.45 + 98.67 - 1.412) = 175.616
        {300, 300, 341.432, 175.616},
        // -0.0006347 * 250000 + 795 - 86.72 = 549.605; 2 * (-94.8 + 286.81 - 53.18) = 277.66
        {500, 500, 549.605, 277.66},
        // -0.002594 * 608400 + 3168.048 - 865.958 = 723.9004;
        // 2 * (-0.0003672 * 608400 + 425.841 - 40.637) = 2 * 161.79952 = 323.59904
        {780, 780, 723.9004, 323.59904},
        // Outside the tank: the nearest end of the table.
        {-5, 0, 0, 0},
        {900, 780, 723.9004, 323.59904},
    };
    for (const TFall &f : faelle) {
        SCOPED_TRACE(f.Hoehe);
        const TTunnelRWNFuellstand z = TunnelFillLevelRow(f.Hoehe);
        EXPECT_EQ(z.Hoehe, f.Zeile);
        EXPECT_NEAR(z.Flaeche, f.Flaeche, 1e-9);
        EXPECT_NEAR(z.Stirnvolumen, f.Stirnvolumen, 1e-9);
    }
    // The table of the tank options is made of these rows.
    TSpeichersimulationTankOptionen o;
    EXPECT_NEAR(o.Rechner().Zeilen()[500].Flaeche, 549.605, 1e-9);
    // A full tank of 12 m: 12 * 723.9004 + 323.59904 = 9010.40384 litres.
    o.SpeicherlaengeM = 12;
    EXPECT_NEAR(o.GetVolumenBeiHoehe(0.78), 9010.40384, 1e-6);
}

TEST_F(SpeichersimulationTest, TunnelTankFillHeights)
{
    TSpeichersimulationTankOptionen o;
    ASSERT_EQ(o.Rechner().Zeilen().size(), 781u);
    // 240 mm: end pieces 2 * (-0.0001285 * 57600 + 0.34042 * 240) = 2 * 74.2992
    EXPECT_NEAR(o.Rechner().Zeilen()[240].Stirnvolumen, 148.5984, 1e-9);
    // 241 mm, next band: 2 * (-0.000105 * 58081 + 0.3289 * 241 - 1.412) = 2 * 71.754395
    EXPECT_NEAR(o.Rechner().Zeilen()[241].Stirnvolumen, 143.50879, 1e-5);

    o.SpeicherlaengeM = 2;
    o.HystereseMUnten = 0.2;
    o.HystereseMOben = 0.5;
    // 200 mm: (-0.0002013 * 40000 + 1.19664 * 200) * 2 + 2 * (-0.0001285 * 40000 + 0.34042 * 200)
    //       = 231.276 * 2 + 125.888 = 588.44
    EXPECT_NEAR(o.GetVolumenUnten(), 588.44, 1e-9);
    // 500 mm: (-0.0006347 * 250000 + 1.59 * 500 - 86.72) * 2 + 2 * (-0.0003792 * 250000 + 0.57362 * 500 - 53.18)
    //       = 549.605 * 2 + 277.66 = 1376.87
    EXPECT_NEAR(o.GetVolumenOben(), 1376.87, 1e-9);
    EXPECT_NEAR(o.GetHystereseVolumen(), 788.43, 1e-9);
    // 204 mm holds 599.67 litres, 205 mm 602.47: 600 litres stand at 0.204 m.
    EXPECT_DOUBLE_EQ(o.GetFuellstand(600), 0.204);
    EXPECT_DOUBLE_EQ(o.GetFuellstand(o.GetVolumenUnten()), 0.2);
    EXPECT_DOUBLE_EQ(o.GetFuellstand(0), 0);
    EXPECT_DOUBLE_EQ(o.GetFuellstand(1e9), 0.78);

    // The search gives the height at which walking the rows from the bottom stops, also where
    // a short tank's volume drops at a band limit (1 m: 424.2 litres at 240 mm, 420.2 at 241).
    for (double laenge : {0.5, 1.0, 2.0, 6.0}) {
        o.SpeicherlaengeM = laenge;
        const auto &z = o.Rechner().Zeilen();
        const double voll = z.back().Flaeche * laenge + z.back().Stirnvolumen;
        for (double v = 0; v < voll + 10; v += 0.37) {
            size_t k = 0;
            while (k + 1 < z.size() && v >= z[k + 1].Flaeche * laenge + z[k + 1].Stirnvolumen)
                ++k;
            ASSERT_DOUBLE_EQ(o.GetFuellstand(v), z[k].Hoehe / 1000.0) << laenge << " " << v;
        }
    }
}

// Tank 2 of 3000 litres starting with 800, band 0.2 m (588.44 litres) to 0.5 m (1376.87),
// demand 100 a day, rain 0, 0, 0, 5, 5 mm (inflow 500 on days 4 and 5):
// day 1: 800 -> 700 (above the band), covered; day 2: 700 -> 600 (0.204 m), covered;
// day 3: 600 - 100 would fall below the band: the tank gives 11.56 and stays at 588.44, the
// make-up state begins, 88.44 made up; day 4: 1088.44 is below the upper band: still make-up,
// 100 made up, nothing taken; day 5: 1588.44 reaches the upper band: the tank takes over again,
// 1488.44, covered.
TEST_F(SpeichersimulationTest, HysteresisBand)
{
    Regen({0, 0, 0, 5, 5});
    DachUndVerbraucher();
    m_projekt->Grosse = 3000;
    m_projekt->Inhalt = 800;
    m_projekt->nachspeisen = true;
    TSpeichersimulationTankOptionen &o = *m_projekt->SpeichersimulationTankOptionen();
    o.Aktiv = true;
    o.SpeicherlaengeM = 2;
    o.HystereseMUnten = 0.2;
    o.HystereseMOben = 0.5;
    TSimulationsVerlaufList zeilen;
    ASSERT_TRUE(m_projekt->SimulateStorageDetailed(&zeilen));
    ASSERT_EQ(zeilen.Count(), 5);

    EXPECT_DOUBLE_EQ(zeilen.Zeile(0).Entnahme, 100);
    EXPECT_DOUBLE_EQ(zeilen.Zeile(1).InhaltNeu, 600);
    EXPECT_DOUBLE_EQ(zeilen.Zeile(1).FuellstandNeu, 0.204);
    EXPECT_FALSE(zeilen.Zeile(1).HystereseNeu);
    EXPECT_NEAR(zeilen.Zeile(2).Entnahme, 11.56, 1e-9);
    EXPECT_NEAR(zeilen.Zeile(2).Nachspeisung, 88.44, 1e-9);
    EXPECT_NEAR(zeilen.Zeile(2).InhaltNeu, 588.44, 1e-9);
    EXPECT_TRUE(zeilen.Zeile(2).HystereseNeu);
    EXPECT_DOUBLE_EQ(zeilen.Zeile(3).Entnahme, 0);
    EXPECT_DOUBLE_EQ(zeilen.Zeile(3).Nachspeisung, 100);
    EXPECT_NEAR(zeilen.Zeile(3).InhaltNeu, 1088.44, 1e-9);
    EXPECT_TRUE(zeilen.Zeile(3).HystereseAlt);
    EXPECT_TRUE(zeilen.Zeile(3).HystereseNeu);
    EXPECT_FALSE(zeilen.Zeile(4).HystereseAlt); // the state after the inflow
    EXPECT_DOUBLE_EQ(zeilen.Zeile(4).Entnahme, 100);
    EXPECT_NEAR(zeilen.Zeile(4).InhaltNeu, 1488.44, 1e-9);
    EXPECT_FALSE(zeilen.Zeile(4).HystereseNeu);

    const TAnlageResult &t = T(2);
    EXPECT_EQ(t.Deckungstage, 3);
    EXPECT_EQ(t.Zaehltage, 5);
    EXPECT_NEAR(t.Nachspeisungssumme, 188.44, 1e-9);
    EXPECT_NEAR(t.Einsparung, 311.56 / 500, 1e-12);
    EXPECT_DOUBLE_EQ(t.Verfuegbarkeit, 0.6);
    EXPECT_DOUBLE_EQ(t.Nutzungsgrad, 1);

    // Same results without a list.
    const double n = t.Nachspeisungssumme, inhalt = t.Inhalt;
    ASSERT_TRUE(m_projekt->SimulateStorageDetailed(nullptr));
    EXPECT_DOUBLE_EQ(T(2).Nachspeisungssumme, n);
    EXPECT_DOUBLE_EQ(T(2).Inhalt, inhalt);
    EXPECT_EQ(T(2).Deckungstage, 3);

    // Made-up water counted as filling the band adds the band volume on the day the tank fell.
    o.NachspeisungInTank = true;
    ASSERT_TRUE(m_projekt->SimulateStorageDetailed(nullptr));
    EXPECT_NEAR(T(2).Nachspeisungssumme, 188.44 + 788.43, 1e-9);
}

// A day the run leaves out (an invalid value answered with Ja) has no row; the rows after it still
// carry the date of their own rain day, whose inflow they show.
TEST_F(SpeichersimulationTest, DayRowsCarryTheDateOfTheirRainDay)
{
    Regen({0, 5, -1, 20, 0});
    DachUndVerbraucher();
    m_projekt->Grosse = 1000;
    m_meldungen.PushAnswer(mrYes);
    TSimulationsVerlaufList zeilen;
    ASSERT_TRUE(m_projekt->SimulateStorageDetailed(&zeilen));
    ASSERT_EQ(zeilen.Count(), 4);
    const struct
    {
        int Zeile;
        QDate Datum;
        double Zufluss;
    } faelle[] = {{0, QDate(2000, 1, 1), 0}, {1, QDate(2000, 1, 2), 500}, {2, QDate(2000, 1, 4), 2000},
                  {3, QDate(2000, 1, 5), 0}};
    const QStringList lines = QString::fromLatin1(zeilen.CsvText()).split(QStringLiteral("\r\n"));
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.Zeile);
        EXPECT_DOUBLE_EQ(zeilen.Zeile(f.Zeile).Zufluss, f.Zufluss);
        EXPECT_TRUE(lines.value(f.Zeile + 1).startsWith(DateToStr(f.Datum).rightJustified(10, QChar('0')) + QLatin1Char(';')))
            << lines.value(f.Zeile + 1).toStdString();
    }
}

TEST_F(SpeichersimulationTest, ExportOfTheDayRows)
{
    Regen({0, 5, 0, 20, 0});
    DachUndVerbraucher();
    m_projekt->Grosse = 1000;
    m_projekt->nachspeisen = true;
    TSimulationsVerlaufList zeilen;
    ASSERT_TRUE(m_projekt->SimulateStorageDetailed(&zeilen));
    auto row = std::make_unique<TSimulationsVerlauf>();
    row->Tagesindex = 5;
    row->Tagesdatum = kVon + 5;
    row->Zufluss = 50;
    ASSERT_TRUE(zeilen.Add(std::move(row)));
    auto doppelt = std::make_unique<TSimulationsVerlauf>();
    doppelt->Tagesindex = 5;
    EXPECT_FALSE(zeilen.Add(std::move(doppelt)));

    const QString datei = m_dir.filePath("verlauf.csv");
    ASSERT_TRUE(zeilen.SaveToCSV(datei));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 8); // header, 6 rows, empty rest after the last CR LF
    EXPECT_EQ(lines[0], QStringLiteral("Tag;Inhalt;Zufluss;Überlauf;Bedarf;Entnahme;Nachspeisung;Inhalt neu;;"
                                       "Füllstand alt;Hysterese alt;Füllstand neu;Hysterese neu;;"
                                       "Einsparung;Nutzungsgrad;Verfügbarkeit"));
    // Each row carries the date of the rain day it simulates: the series starts on 1 January 2000.
    const auto datum = [](int d, int m) { return DateToStr(QDate(2000, m, d)).rightJustified(10, QChar('0')); };
    // day 1: empty tank, 100 made up
    EXPECT_EQ(lines[1], datum(1, 1) + QStringLiteral(";0;0;0;100;0;100;0;;0,00;nein;0,00;nein;;0,00;0,00;0,00"));
    // day 4: 300 + 2000, overflow 1300, 100 taken: use (2000 - 1300) / 2000 = 35 %
    EXPECT_EQ(lines[4],
              datum(4, 1) + QStringLiteral(";300;2000;1300;100;100;0;900;;0,00;nein;0,00;nein;;100,00;35,00;100,00"));
    // a row without demand: 0,00 for savings and availability
    EXPECT_EQ(lines[6], datum(6, 1) + QStringLiteral(";0;50;0;0;0;0;0;;0,00;nein;0,00;nein;;0,00;100,00;0,00"));

    // A file that cannot be written is reported and nothing is left behind.
    QString fehler;
    EXPECT_FALSE(zeilen.SaveToCSV(m_dir.filePath("fehlt/verlauf.csv"), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
}

namespace {

QByteArray DateiBytes(const QString &File)
{
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens a copy of rain data as the program's project does when they are chosen: the header is
// read, then the statistics are shown and the annual rain is taken.
void RegendatenOeffnen(TProjekt &P, const QString &Quelle, const QString &Kopie)
{
    ASSERT_TRUE(QFile::copy(Quelle, Kopie));
    QFile::setPermissions(Kopie, QFile::ReadOwner | QFile::WriteOwner);
    P.Regenfilename = Kopie;
    TRainTabControl &c = *P.RainTabControl();
    c.SetFileName(Kopie);
    ASSERT_TRUE(c.ReadRainInfo());
    c.UpdateStatistics(nullptr);
    int tage = 0;
    double summe = 0;
    ASSERT_TRUE(c.GetStatistics(tage, summe));
    c.StatisticsValid = false;
    P.GetJahresniederschlag();
}

} // namespace

// The shipped example rain data go through opening, the statistics, a detailed storage
// simulation of all their 30 years and the annual rain without a single byte changed.
TEST_F(SpeichersimulationTest, ShippedExampleRainDataKeepTheirBytes)
{
    const QString quelle = QStringLiteral(OB_SOURCE_DATA "/Regenspenden/Beispiel-Niederschlagsdaten.rna");
    const QString kopie = m_dir.filePath("Beispiel-Niederschlagsdaten.rna");
    RegendatenOeffnen(*m_projekt, quelle, kopie);
    const QByteArray vorher = DateiBytes(quelle);
    ASSERT_FALSE(vorher.isEmpty());
    DachUndVerbraucher();
    m_projekt->Grosse = 3000;
    m_projekt->Dauer = 30;
    TSimulationsVerlaufList zeilen;
    ASSERT_TRUE(m_projekt->SimulateStorageDetailed(&zeilen));
    EXPECT_GT(zeilen.Count(), 10000);
    EXPECT_EQ(m_meldungen.Count(), 0);
    // 23413,6 mm on 10958 days: 23413,6 / 10958 * 365 = 779,88 mm a year
    EXPECT_NEAR(m_projekt->GetJahresniederschlag(), 779.88, 0.005);
    EXPECT_EQ(DateiBytes(kopie), vorher);
    EXPECT_TRUE(QFile::exists(kopie));
}

// Rain data keyed by date with 05.03.2010 missing among 01.03. to 10.03.2010: the series ends on
// 10.03., so the run covers 10 - 1 - 1 = 8 days (01.03. to 08.03.); the missing day is answered
// with Ja and has no row, every other row carries the date of its own rain day, and the file,
// whose header holds the right statistics, is not written.
TEST_F(SpeichersimulationTest, MissingDayOfRainDataKeyedByDate)
{
    const QString kopie = m_dir.filePath("luecke.rns");
    RegendatenOeffnen(*m_projekt, QStringLiteral(OB_TEST_DATA "/fehlender_tag.rns"), kopie);
    const QByteArray vorher = DateiBytes(QStringLiteral(OB_TEST_DATA "/fehlender_tag.rns"));
    EXPECT_EQ(DateiBytes(kopie), vorher);
    DachUndVerbraucher();
    m_projekt->Grosse = 1000;
    m_meldungen.PushAnswer(mrYes);
    TSimulationsVerlaufList zeilen;
    ASSERT_TRUE(m_projekt->SimulateStorageDetailed(&zeilen));
    EXPECT_EQ(m_meldungen.Count(), 1); // the question for the missing day
    const struct
    {
        int Tag;
        double Zufluss; // 100 m² roof: 100 l per mm
    } faelle[] = {{1, 150}, {2, 200}, {3, 0}, {4, 350}, {6, 0}, {7, 400}, {8, 50}};
    ASSERT_EQ(zeilen.Count(), int(std::size(faelle)));
    const QStringList lines = QString::fromLatin1(zeilen.CsvText()).split(QStringLiteral("\r\n"));
    for (int i = 0; i < int(std::size(faelle)); ++i) {
        SCOPED_TRACE(faelle[i].Tag);
        EXPECT_DOUBLE_EQ(zeilen.Zeile(i).Zufluss, faelle[i].Zufluss);
        EXPECT_TRUE(lines.value(i + 1).startsWith(
            DateToStr(QDate(2010, 3, faelle[i].Tag)).rightJustified(10, QChar('0')) + QLatin1Char(';')))
            << lines.value(i + 1).toStdString();
    }
    // The course chart takes the content of day i from entry i - 1 of the day content list: the
    // missing day keeps the content of day 4 (400 - 100), every later day its own (content after
    // the inflow: day 6 300 + 0, day 7 200 + 400, day 8 500 + 50).
    EXPECT_EQ(m_projekt->Tagesinhalte.size(), 8);
    const double inhalte[] = {150, 250, 150, 400, 300, 300, 600, 550};
    for (int i = 0; i < int(std::min<qsizetype>(8, m_projekt->Tagesinhalte.size())); ++i)
        EXPECT_DOUBLE_EQ(m_projekt->Tagesinhalte.Wert(i), inhalte[i]) << "Tag " << i + 1;
    EXPECT_EQ(DateiBytes(kopie), vorher);
}
