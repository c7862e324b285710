// From the system editor to the printed design report: a design is calculated on the
// infiltration page, the editor's print command sends its request with the sheets of page and
// system type, the print data filler hands it to its job driver, which prints the shipped
// templates to PDF, and the design's key numbers are found in the PDF's text (worked out by hand).

#include "DruckEndeZuEnde.h"

#include "uRigolenV.h"
#include "uSchachtV.h"

#include "uSchachtV.h"

#include <vector>

namespace {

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
    TVersickerungItem *v = OeffneGewerbe(0);
    ASSERT_TRUE(v);
    ASSERT_EQ(int(v->VIndex), int(viRV));
    Starkregenspalte(v, Zehnjaehrlich);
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
    // The height is the given one; the sheet says so and names no designed height.
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Nutzbare Höhe h der Rigole\\s+1,00 m")));
    EXPECT_FALSE(Zeile(Text, QStringLiteral("Rigolenhöhe h|Vorgegebene Rigolenlänge")));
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

// The same trench with its length given (L = 30 m): its height is designed. Solving the length's
// formula for h, h = (Au*1E-7*r - L*b*kf/2) / (L * (b*s/c + kf/4)), c = D*60*fz:
//   D = 5:   (0,0381564 - 0,0015) / (30 * (0,7/345 + 1,25E-5))  = 0,60 m
//   D = 15:  (0,0223236 - 0,0015) / (30 * (0,7/1035 + 1,25E-5)) = 1,01 m
//   D = 90:  (0,0064152 - 0,0015) / (30 * (0,7/6210 + 1,25E-5)) = 1,3084 m (governing)
//   D = 120: (0,0051624 - 0,0015) / (30 * (0,7/8280 + 1,25E-5)) = 1,26 m
// Storage 30 * 2 * 1,3084 * 0,35 = 27,48 m³, excavation 30 * 2 * 1,3084 = 78,50 m³.
TEST_F(DruckEndeZuEnde, CommercialPlotTrenchOfGivenLengthPrintsItsDesignedHeight)
{
    TVersickerungItem *v = OeffneGewerbe(0);
    ASSERT_TRUE(v);
    ASSERT_EQ(int(v->VIndex), int(viRV));
    auto *r = static_cast<TRigolenV *>(v->System(viRV));
    r->Berechnungsart = Berechne_Hoehe;
    r->L = 30;
    Starkregenspalte(v, Zehnjaehrlich);
    const QString Text = BerechneUndDrucke();
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Vorgegebene Rigolenlänge L\\s+30,0 m"))) << Text.toStdString();
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Erforderliche Rigolenhöhe h\\s+1,31 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Speichervolumen der Rigole\\s+27,48 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Aushubvolumen der Rigole\\s+78,50 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("5,00\\s+353,30\\s+0,10\\s+0,60 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("15,00\\s+206,70\\s+0,10\\s+1,01 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("90,00\\s+59,40\\s+0,10\\s+1,31 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("120,00\\s+47,80\\s+0,10\\s+1,26 m")));
    // Neither the length nor the height is printed as what it is not.
    EXPECT_FALSE(Zeile(Text, QStringLiteral("Erforderliche Rigolenlänge|Nutzbare Höhe h")));
}

TEST_F(DruckEndeZuEnde, CommercialPlotShaftOnAHeavyRainTable)
{
    TVersickerungItem *v = OeffneGewerbe(1);
    ASSERT_TRUE(v);
    ASSERT_EQ(int(v->VIndex), int(viSV));
    Starkregenspalte(v, Zehnjaehrlich);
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
    // The shaft type is longer than the value column: it wraps instead of running off the page.
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Schachttyp\\s+Schachttyp A - Versickerung über\\s*\\n\\s+Schachtwandung\\n")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("5,00\\s+353,30\\s+0,10\\s+3,14 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("15,00\\s+206,70\\s+0,10\\s+5,09 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("90,00\\s+59,40\\s+0,10\\s+5,51 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("120,00\\s+47,80\\s+0,10\\s+5,13 m³")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Schaubild: Schachtversickerung Typ A")));
}


// The example's shaft as type B (filter layer 0,50 m of kf 1E-3 m/s on 1,00 m of infiltrating
// ground), widened to di = 2,0 m, da = 2,2 m so that the filter suffices. The impoundment height
// follows the formula of type A (see above):
//   D = 5:   (9,5391E-4 - 1,900664E-4) / (pi*4/(4*345) + 1,727876E-4) ... z = 1,0076 m, V = pi*z = 3,17 m³
//   D = 15:  z = 1,6804 m, V = 5,28 m³;  D = 120: z = 1,9930 m, V = 6,26 m³
//   D = 90:  (1,6038E-3 - 1,900664E-4) / (5,058921E-4 + 1,727876E-4) = 2,0831 m (governing), V = 6,54 m³
// Required filter permeability kf * (da² + 2*z*da) / di² = 1E-4 * (4,84 + 9,16548) / 4 = 3,5014E-4 m/s;
// shaft depth = z + inlet 0,50 + filter 0,50 + ground 1,00 = 4,08 m.
// Infiltration over the bottom and half the wetted wall: As = pi*da²/4 + pi*da*z/2 = 3,80133 + 7,19856
// = 10,99989 m², Qs = As * kf/2 = 0,549994 l/s.
TEST_F(DruckEndeZuEnde, CommercialPlotShaftOfTypeBPrintsItsFilterLayer)
{
    TVersickerungItem *v = OeffneGewerbe(1);
    ASSERT_TRUE(v);
    ASSERT_EQ(int(v->VIndex), int(viSV));
    auto *s = static_cast<TSchachtV *>(v->System(viSV));
    s->SchachtTypB = true;
    s->rd = 2.0;
    s->rw = 0.1;
    s->Filterschicht = 0.5;
    s->Untergrund = 1.0;
    s->kfFilterschicht = 1e-3;
    Starkregenspalte(v, Zehnjaehrlich);
    const QString Text = BerechneUndDrucke();
    EXPECT_TRUE(Text.contains(QStringLiteral("Schachtversickerung Typ B"))) << Text.toStdString();
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Erforderliche Wassertiefe im Schacht z\\s+2,08 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Erforderliches Schachtvolumen\\s+6,54 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Erforderliche Schachttiefe\\s+4,08 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Versickerungsrate Qs\\s+0,549994 l/s")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Dicke der Filterschicht\\s+0,500 m")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("Erforderlicher kf der Filterschicht\\s+3,5014E-4 m/s")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("5,00\\s+353,30\\s+0,10\\s+3,17 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("15,00\\s+206,70\\s+0,10\\s+5,28 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("90,00\\s+59,40\\s+0,10\\s+6,54 m³")));
    EXPECT_TRUE(Zeile(Text, QStringLiteral("120,00\\s+47,80\\s+0,10\\s+6,26 m³")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Schaubild: Schachtversickerung Typ B")));
}

TEST_F(DruckEndeZuEnde, CommercialPlotShaftSplitOnlyOverAGivenGroundwaterLevel)
{
    // The shaft of the example (z = 7,01 m, see above) once without a groundwater level, as the
    // project stores it (0 m: none given), once over a level 6,00 m below ground. With a level:
    //   zMax = 6,00 - inlet 0,50 - distance 1,50 = 4,000 m; shaft depth zMax + 0,50 = 4,50 m
    //   Am = pi*da²/4 + zMax/2 * pi*da = 1,130973 + 7,539822 = 8,671 m² per shaft
    //   As = pi*da²/4 + pi*da*z/2 = 1,130973 + 13,21358 = 14,34455 m²; N = 14,34455 / 8,671 = 1,65 -> 2
    //   check with half the inflow at D = 90: (8,019E-4 - 5,65487E-5) * 6210 / 1,370677 = 3,38 m
    //   (D = 5: 1,99, 15: 3,20, 120: 3,11); 2 * 3,38 <= 7,01 and 3,38 <= zMax: two shafts hold.
    //   Qm = kf/2 * Am = 5E-5 * 8,670796 = 0,00043 m³/s; totals 17,342 m², 0,00087 m³/s
    const struct
    {
        bool Vorgabe;
        double Grundwasser;
        const char *Anwenden;
        std::vector<const char *> Zeilen;
    } Faelle[] = {
        {false, 0.0, "Nein", {}},
        {true, 6.0, "Ja",
         {"Vorgegebener Grundwasserflurabstand\\s+6,000 m", "Max\\. Einstauhöhe je Schacht zMax\\s+4,000 m",
          "Max\\. Schachttiefe je Schacht\\s+4,50 m", "Anzahl der Schächte\\s+2\\n",
          "Versickerungsfläche je Schacht\\s+8,671 m²", "Versickerungsrate je Schacht\\s+0,00043 m³/s",
          "Versickerungsfläche gesamt\\s+17,342 m²", "Versickerungsrate gesamt\\s+0,00087 m³/s"}},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Anwenden);
        TVersickerungItem *v = OeffneGewerbe(1);
        ASSERT_TRUE(v);
        ASSERT_EQ(int(v->VIndex), int(viSV));
        Starkregenspalte(v, Zehnjaehrlich);
        auto *s = v->SystemAs<TSchachtV>(viSV);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->SVAlternativGW) << "the example gives no groundwater level";
        EXPECT_EQ(s->MaximalGWH, 0.0);
        s->SVAlternativGW = F.Vorgabe;
        s->MaximalGWH = F.Grundwasser;
        const QString Text = BerechneUndDrucke();
        EXPECT_TRUE(Zeile(Text, QStringLiteral("Erforderliche Wassertiefe im Schacht z\\s+7,01 m"))) << Text.toStdString();
        EXPECT_TRUE(Zeile(Text, QStringLiteral("Aufteilung nach vorgegebenem Grundwasserflurabstand\\s+") +
                                    QString::fromLatin1(F.Anwenden)));
        // No shaft depth or impoundment height prints negative.
        EXPECT_FALSE(Zeile(Text, QStringLiteral("(Schachttiefe|Einstauhöhe)[^\\n]*\\s-\\d")));
        EXPECT_EQ(Text.contains(QStringLiteral("je Schacht")), !F.Zeilen.empty());
        for (const char *Muster : F.Zeilen)
            EXPECT_TRUE(Zeile(Text, QString::fromUtf8(Muster))) << Muster;
    }
}

} // namespace
