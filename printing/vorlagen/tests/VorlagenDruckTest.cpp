// The shipped templates printed with the example projects: the numbers a reader checks.

#include "BeispielRegen.h"
#include "VorlagenDruck.h"

#include "Utanlage.h"
#include "uGruendach.h"
#include "uOB5Cls.h"
#include "uRigolenV.h"
#include "uSpeichersimulation.h"
#include "uVersBecken.h"
#include "uVersickerungItem.h"

#include <functional>

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class VorlagenDruck : public TVorlagenDruckTest
{
};

TEST_F(VorlagenDruck, CommercialPlotTrench)
{
    TProjekt p;
    QString message;
    ASSERT_TRUE(p.LoadProjekt(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Gewerbegrundstueck.OB5"), message))
        << message.toStdString();
    TVersickerungItem *v = p.AktiveVariante();
    TCustomVersickerung *s = v->GetActiveSystem();
    ASSERT_TRUE(s->Berechne(false, true, BeispielBemessungsregen(v), {}));
    p.VersickerungBerechnet = true; // as the editor's run sets it
    const QString Text = Drucke(p, {QStringLiteral("Rigolenversickerung.obv"), QStringLiteral("Vers-Auffangfl.obv")});
    // The example's heavy-rain table (KOSTRA-DWD-2020 Rasterfeld 49125, T = 5 a) has at
    // D = 60 min hN = 13,5 + 22,6 / ln 100 * ln 5 = 21,40 mm, r = 166,6 / 60 * 21,40 = 59,4 l/(s*ha),
    // which governs. With Au = 0,9 * 1200 m² = 1080 m², b = 2 m, h = 1 m, s = 0,35, fz = 1,2 and
    // kf = 5E-5 m/s: L = Au * 1E-7 * r / (b*h*s / (D*60*fz) + (b + h/2) * kf/2)
    //   = 6,4152E-3 / (0,7/4320 + 2,5 * 2,5E-5) = 6,4152E-3 / 2,24537E-4 = 28,57 m;
    // storage volume L*b*h*s = 20,00 m³, excavation L*b*h = 57,14 m³.
    const auto Zeile = [&](const QString &Muster) {
        return Text.contains(QRegularExpression(Muster));
    };
    EXPECT_TRUE(Zeile(QStringLiteral("Erforderliche Rigolenlänge L\\s+28,6 m"))) << Text.toStdString();
    EXPECT_TRUE(Zeile(QStringLiteral("Speichervolumen der Rigole\\s+20,00 m³")));
    EXPECT_TRUE(Zeile(QStringLiteral("Aushubvolumen der Rigole\\s+57,14 m³")));
    EXPECT_TRUE(Zeile(QStringLiteral("Angeschlossene befestigte Fläche Au\\s+1080 \\(AE=1200\\) m²")));
    // Rows of the design steps: D = 60 governs; D = 90 (r = 44,4) gives
    // 1080E-7 * 44,4 / (0,7/6480 + 6,25E-5) = 4,7952E-3 / 1,70525E-4 = 28,12 m.
    EXPECT_TRUE(Zeile(QStringLiteral("60,00\\s+59,40\\s+0,20\\s+28,57 m")));
    EXPECT_TRUE(Zeile(QStringLiteral("90,00\\s+44,40\\s+0,20\\s+28,12 m")));
    // The area list: the hall roof with its runoff coefficient gives the same Au.
    EXPECT_TRUE(Zeile(QStringLiteral("1\\s+Hallendach\\s+Gebäudefläche\\s+1200\\s+90,0\\s+1080")));
    // Page header of each sheet: the design's name and the file number.
    EXPECT_GE(Text.count(QStringLiteral("Aktenzeichen: BSP-GEW-02")), 3);
    EXPECT_FALSE(Text.contains(QStringLiteral("nicht berechnet")));
}

TEST_F(VorlagenDruck, OneFamilyHouseSwale)
{
    TProjekt p;
    QString message;
    ASSERT_TRUE(p.LoadProjekt(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Einfamilienhaus.OB5"), message))
        << message.toStdString();
    TVersickerungItem *v = p.AktiveVariante();
    TCustomVersickerung *s = v->GetActiveSystem();
    ASSERT_TRUE(s->Berechne(false, true, BeispielBemessungsregen(v), {}));
    p.VersickerungBerechnet = true; // as the editor's run sets it
    const QString Text = Drucke(p, {QStringLiteral("Muldenversickerung.obv"), QStringLiteral("Verbraucherliste.obv"),
                                    QStringLiteral("Auffangflaechen.obv")});
    const auto Zeile = [&](const QString &Muster) {
        return Text.contains(QRegularExpression(Muster));
    };
    // The swale is designed for its area at a given depth z = 0,30 m. With V = As * z in
    // V = ((Au + As) * 1E-7 * r - As * kf/2) * D * 60 * fz, at the governing D = 180 min of the
    // example's heavy-rain table (T = 5 a: hN = 29,09 mm, r = 166,6 / 180 * 29,09 = 26,9 l/(s*ha)),
    // Au = 150 * 0,8 * 0,9 + 40 * 0,75 = 138 m², kf = 2E-5 m/s, fz = 1,2:
    // As = Au * 1E-7 * r * 12960 / (z - 1E-7 * r * 12960 + kf/2 * 12960)
    //    = 4,81101 / (0,3 - 0,0348624 + 0,1296) = 12,19 m², V = 12,19 * 0,3 = 3,7 m³.
    EXPECT_TRUE(Zeile(QStringLiteral("Versickerungsfläche As\\s+12,2 m²"))) << Text.toStdString();
    EXPECT_TRUE(Zeile(QStringLiteral("Erforderliches Muldenvolumen V\\s+3,7 m³")));
    // Emptying time of the swale: 2 * z / kf = 2 * 0,30 / 2E-5 s = 30000 s = 8,3 h.
    EXPECT_TRUE(Zeile(QStringLiteral("Entleerungszeit\\s+8,3 h")));
    EXPECT_TRUE(Zeile(QStringLiteral("Angeschlossene befestigte Fläche Au\\s+138 \\(AE=190\\) m²")));
    EXPECT_TRUE(Zeile(QStringLiteral("180,00\\s+26,90\\s+0,20\\s+12,19 m²")));
    // D = 30 (r = 96,5): 138E-7 * 96,5 * 2160 / (0,3 - 1E-7 * 96,5 * 2160 + 1E-5 * 2160)
    //   = 2,87647 / 0,300756 = 9,56 m².
    EXPECT_TRUE(Zeile(QStringLiteral("30,00\\s+96,50\\s+0,20\\s+9,56 m²")));
    // Consumers: 4 persons at 24 l a day are 0,096 m³ a day.
    EXPECT_TRUE(Zeile(QStringLiteral("1\\s+WC-Spülung Haushalt\\s+WC-Spülung\\s+4\\s+24,0000\\s+0,0960")));
    EXPECT_TRUE(Zeile(QStringLiteral("2\\s+Waschmaschine\\s+Waschmaschine\\s+4\\s+12,0000\\s+0,0480")));
    // Catchment areas: net area = area * runoff coefficient * filter efficiency.
    EXPECT_TRUE(Zeile(QStringLiteral("1\\s+Satteldach\\s+Ja\\s+150\\s+80,0\\s+90,0\\s+108")));
    EXPECT_TRUE(Zeile(QStringLiteral("2\\s+Terrasse\\s+Nein\\s+40\\s+75,0\\s+100,0\\s+30")));
    // The storage simulation has not run: its sum says so instead of a number.
    EXPECT_TRUE(Zeile(QStringLiteral("Jahresbedarf laut Simulation\\s+nicht berechnet")));
}

} // namespace

namespace {

TEST_F(VorlagenDruck, EveryShippedSheetPrintsWithTheCommercialExample)
{
    TProjekt p;
    QString message;
    ASSERT_TRUE(p.LoadProjekt(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Gewerbegrundstueck.OB5"), message))
        << message.toStdString();
    TVersickerungItem *v = p.AktiveVariante();
    ASSERT_TRUE(v->GetActiveSystem()->Berechne(false, true, BeispielBemessungsregen(v), {}));
    p.VersickerungBerechnet = true;
    QStringList Vorlagen = QDir(VorlagenOrdner()).entryList({QStringLiteral("*.obv"), QStringLiteral("*.OBV")}, QDir::Files, QDir::Name);
    ASSERT_GE(Vorlagen.size(), 70);
    const QString Text = Drucke(p, Vorlagen);
    const QStringList Seiten = Text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Each sheet starts a page of its own; none fails with a message in place of its text.
    EXPECT_GE(Seiten.size(), Vorlagen.size());
    EXPECT_FALSE(Text.contains(QStringLiteral("ist nicht vorhanden")));
    EXPECT_FALSE(Text.contains(QRegularExpression(QStringLiteral("#30\\d\\d\\d:"))));
    EXPECT_FALSE(Text.contains(QStringLiteral("<%")));
    // The commercial plot has a storage and a pump page; sheets of designs it does not use show
    // no values of another type, but their titles.
    EXPECT_TRUE(Text.contains(QStringLiteral("Stränge und Entnahmestellen")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Schaubild: Rigolenversickerung")));
}

// Each row's label names what its value is. The storage sheet: the project's tank of 5000 l
// starting at 2500 l; in the run 60000 l flowed in and 5228 l overflowed, so
// (60000 - 5228) / 1000 = 54,772 m³ were caught, the tank's filling included, not only what was
// drawn. The retention space's schematic: the throttle rate qdr is given per hectare. The pipe
// trench: a round pipe by its diameters in m, any other cross-section by its areas in m².
TEST_F(VorlagenDruck, EveryLabelNamesTheValueItShows)
{
    const struct
    {
        const char *Blatt;
        std::function<void(TProjekt &)> Stelle;
        QStringList Muster;
        QStringList Nicht;
    } Faelle[] = {
        {"Speichersimulation-mit-berlauf.obv",
         [](TProjekt &p) {
             p.Grosse = 5000;
             p.Inhalt = 2500;
             p.Dauer = 1;
             TAnlageResult *r = p.GetAnlageResult(2);
             r->Zuflusssumme = 60000;
             r->Ueberlaufsumme = 5228;
             r->Entnahmesumme = 52560;
             p.SimulationFinished = true;
         },
         {QStringLiteral("Speichergröße\\s+5,000 m³"), QStringLiteral("Anfangsinhalt\\s+2,500 m³"),
          QStringLiteral("Aufgefangene Regenwassermenge gesamt\\s+54,772 m³")},
         {QStringLiteral("Nutzbarer Speicherinhalt"), QStringLiteral("Genutztes Regenwasser")}},
        {"sbRH.obv",
         [](TProjekt &p) {
             p.AktiveVariante()->VIndex = viRH;
             dynamic_cast<TRegenRR &>(*p.AktiveVariante()->GetActiveSystem()).Qdr = 15;
         },
         {QStringLiteral("Drosselabflussspende qdr\\s+15,000 l/\\(s·ha\\)")},
         {QStringLiteral("15,000 l/s")}},
        {"Rohrversickerung.obv",
         [](TProjekt &p) {
             p.AktiveVariante()->VIndex = viRR;
             auto &r = dynamic_cast<TRoRilV &>(*p.AktiveVariante()->GetActiveSystem());
             r.d_dd_QuerschnittsForm = 0;
             r.d = 0.3;
             r.dd = 0.35;
         },
         {QStringLiteral("Rohrinnendurchmesser\\s+0,300 m\\n"), QStringLiteral("Rohraussendurchmesser\\s+0,350 m\\n")},
         {QStringLiteral("durchmesser / -querschnitt")}},
        {"Rohrversickerung.obv",
         [](TProjekt &p) {
             p.AktiveVariante()->VIndex = viRR;
             auto &r = dynamic_cast<TRoRilV &>(*p.AktiveVariante()->GetActiveSystem());
             r.d_dd_QuerschnittsForm = 1;
             r.d = 0.07;
             r.dd = 0.1;
         },
         {QStringLiteral("Rohrinnenquerschnitt\\s+0,070 m²"), QStringLiteral("Rohraussenquerschnitt\\s+0,100 m²")},
         {QStringLiteral("durchmesser / -querschnitt"), QStringLiteral("Rohrinnendurchmesser")}},
        // A round tank lying on its side is designed in its length; its size is a diameter.
        {"Regenrückhaltespeicher.obv",
         [](TProjekt &p) {
             p.AktiveVariante()->VIndex = viRS;
             auto &e = dynamic_cast<TEinstaudach &>(*p.AktiveVariante()->GetActiveSystem());
             e.AASTyp = 2;
             e.Orient = 1;
             e.Durchm = 2;
             e.z = 4.25;
         },
         {QStringLiteral("Durchmesser des Rückhaltespeichers\\s+2,00 m\\n"),
          QStringLiteral("Erforderliche Systemlänge\\s+~4,250 m\\n")},
         {QStringLiteral("Erforderliche Einstauhöhe"), QStringLiteral("Grundfläche\\s+Durchmesser"),
          QStringLiteral("\\n\\s*Maße\\s")}},
        {"Regenrückhaltespeicher.obv",
         [](TProjekt &p) {
             p.AktiveVariante()->VIndex = viRS;
             auto &e = dynamic_cast<TEinstaudach &>(*p.AktiveVariante()->GetActiveSystem());
             e.AASTyp = 1;
             e.Orient = 0;
             e.Laenge = 5;
             e.Breite = 3;
             e.z = 0.125;
         },
         {QStringLiteral("Maße des Rückhaltespeichers\\s+5,00m x 3,00m\\n"),
          QStringLiteral("Erforderliche Einstauhöhe\\s+~0,125 m\\n")},
         {QStringLiteral("Systemlänge"), QStringLiteral("Grundfläche\\s+Maße")}},
    };
    for (const auto &f : Faelle) {
        SCOPED_TRACE(f.Blatt);
        TProjekt p;
        QString message;
        ASSERT_TRUE(p.LoadProjekt(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Einfamilienhaus.OB5"), message))
            << message.toStdString();
        f.Stelle(p);
        p.VersickerungBerechnet = true;
        const QString Text = Drucke(p, {QString::fromUtf8(f.Blatt)});
        for (const QString &m : f.Muster)
            EXPECT_TRUE(Text.contains(QRegularExpression(m))) << m.toStdString() << "\n" << Text.toStdString();
        for (const QString &m : f.Nicht)
            EXPECT_FALSE(Text.contains(QRegularExpression(m))) << m.toStdString() << "\n" << Text.toStdString();
    }
}

} // namespace

