// From the system editor to the printed design report for the pump shaft, the element systems
// (tank, grid box, tunnel), the crate and the road-side gutters: each design is calculated on the
// infiltration page, printed through the print data filler and its job driver, and its key
// numbers are found in the PDF's text. Every expected number is worked out by hand below.
//
// Reinhold rain factor of the fixture's rain (r15(1) = 120 l/(s*ha), n = 0,2):
//   phi(D) = 38 / (D + 9) * (0,2^-0,25 - 0,369) = 38 / (D + 9) * 1,126347, r(D) = 120 * phi(D).

#include "DruckEndeZuEnde.h"

#include "uCisternoV.h"
#include "uStrassenVersickerung.h"

#include <functional>
#include <ostream>

namespace {

class DruckEndeZuEndeB : public DruckEndeZuEnde
{
protected:
    void SetUp() override
    {
        DruckEndeZuEnde::SetUp();
        if (IsSkipped())
            return;
        // The manufacturer systems read their element data from the system folder. These are
        // the test's own elements: a block 1,20 x 0,60 x 0,66 m with 95 % voids, a tunnel
        // 1,20 x 0,80 x 0,50 m of 300 l with end caps 0,30 x 0,80 x 0,50 m of 40 l (0,45 m long
        // in a gravel bed 1,20 x 0,80 m), and the pump shaft's minimum rain.
        const QStringList Block{QStringLiteral("BESCHREIBUNG=Testblock 120 x 60 x 66 cm"),
                                QStringLiteral("TANKLAENGE=1,20"), QStringLiteral("TANKBREITE=0,60"),
                                QStringLiteral("TANKHOEHE=0,66"), QStringLiteral("PORENANTEIL=0,95")};
        WriteSystemFile("TCisternoV.DAT", Block);
        WriteSystemFile("TSorbexGitterbox.DAT", Block);
        WriteSystemFile("TSorbexTunnel.DAT",
                        {"SorbexTunnel-Breite=0,80", "SorbexTunnel-Hoehe=0,50", "SorbexTunnel-Laenge=1,20",
                         "SorbexTunnel-VolumenLiter=300,00", "SorbexTunnel-Kiesbett-Breite=1,20",
                         "SorbexTunnel-Kiesbett-Hoehe=0,80", "SorbexTunnel-Kalotte-Breite=0,80",
                         "SorbexTunnel-Kalotte-Hoehe=0,50", "SorbexTunnel-Kalotte-Laenge=0,30",
                         "SorbexTunnel-Kalotte-VolumenLiter=40,00",
                         "SorbexTunnel-Kalotte-Laenge-im-Kiesbett=0,45",
                         "SorbexTunnel-Speicherkoeffizient=62,50"});
        WriteSystemFile("TPumpschacht.DAT", {"Pumpschacht-MindestBemessungsregenspende=300,00",
                                             "Pumpschacht-DauerBemessungsregenspende=15,00"});
        // A new project whose systems read these files.
        Oeffne(QString());
    }

    // The commercial plot's first variant (Au = 1080 m², kf = 5E-5 m/s, fz = 1,15) as type Typ,
    // designed on the 10-year column of the heavy-rain table "Musterstadt".
    TVersickerungItem *GewerbeAufStarkregentabelle(int Typ)
    {
        TVersickerungItem *v = OeffneGewerbe(0);
        if (v) {
            v->VIndex = Typ;
            Starkregenspalte(v, Zehnjaehrlich);
        }
        return v;
    }

    // Every expected line in the text, each reported on its own.
    static void Erwarte(const QString &Text, const QStringList &Muster)
    {
        for (const QString &m : Muster)
            EXPECT_TRUE(Zeile(Text, m)) << m.toStdString() << "\n" << Text.toStdString();
    }
};

// The pump of a pump shaft is sized for the minimum intensity rmin of the system data over its
// duration Dp: Qr = Au * rmin / 10000 * 60 (l/min). The sheet gives rmin and Dp in the fixed form
// of the governing rain on every other sheet, one decimal.
struct TPumpenFall
{
    const char *Name;
    QString Rmin, Dp;
    QStringList Muster;
};

void PrintTo(const TPumpenFall &f, std::ostream *os)
{
    *os << f.Name;
}

class DruckPumpschacht : public DruckEndeZuEndeB, public ::testing::WithParamInterface<TPumpenFall>
{
};

TEST_P(DruckPumpschacht, MinimumIntensity)
{
    const TPumpenFall &f = GetParam();
    WriteSystemFile("TPumpschacht.DAT", {QStringLiteral("Pumpschacht-MindestBemessungsregenspende=") + f.Rmin,
                                         QStringLiteral("Pumpschacht-DauerBemessungsregenspende=") + f.Dp});
    Design(viPS);
    const QString Text = BerechneUndDrucke();
    Erwarte(Text, f.Muster);
    Erwarte(Text, {QStringLiteral("Angeschlossene befestigte Fläche Au\\s+400 \\(AE=400\\) m²"),
                   QStringLiteral("Anlagentyp\\s+Pumpe für Pumpschacht")});
    // The pump shaft has no design rain table: no rain sheets go with it.
    EXPECT_FALSE(Text.contains(QStringLiteral("Starkniederschlagstabelle")));
    // Its design computes the pump's flow only: no storage, inflow, infiltration or governing
    // rain of an infiltration design is printed for it.
    for (const char *Fremd : {"Speichervolumen", "Versickerungsrate", "Maßgebende Regenspende", "Zufluss Qzu"})
        EXPECT_FALSE(Text.contains(QString::fromUtf8(Fremd))) << Fremd;
    Erwarte(Text, {QStringLiteral("Mindestförderhöhe\\s+>= 3 m")});
}

INSTANTIATE_TEST_SUITE_P(
    Systemdaten, DruckPumpschacht,
    ::testing::Values(
        // The shipped values: rmin = 300 l/(s*ha), Dp = 15 min; the Reinhold intensity of 15 min,
        // r = 120 * 38 / 24 * 1,126347 = 214,0, stays below rmin.
        // Qr = 400 * 300 / 10000 * 60 = 720 l/min.
        TPumpenFall{"Standard", QStringLiteral("300,00"), QStringLiteral("15,00"),
                    {QStringLiteral("Summenvolumenstrom der Pumpe\\s+720,0 l/min"),
                     QStringLiteral("Mindestbemessungsregenspende\\s+300,0 l/\\(s·ha\\)"),
                     QStringLiteral("Bemessungsdauer\\s+15,0 min")}},
        // rmin = 350 l/(s*ha) over Dp = 10 min (Reinhold: 120 * 38 / 19 * 1,126347 = 270,3, below);
        // Qr = 400 * 350 / 10000 * 60 = 840 l/min.
        TPumpenFall{"Eigene", QStringLiteral("350,00"), QStringLiteral("10,00"),
                    {QStringLiteral("Summenvolumenstrom der Pumpe\\s+840,0 l/min"),
                     QStringLiteral("Mindestbemessungsregenspende\\s+350,0 l/\\(s·ha\\)"),
                     QStringLiteral("Bemessungsdauer\\s+10,0 min")}}),
    [](const ::testing::TestParamInfo<TPumpenFall> &i) { return std::string(i.param.Name); });

// The crate has no parameters and no design on the editor's page: its calculation lists nothing
// and leaves the design uncalculated, so the editor offers nothing to print.
TEST_F(DruckEndeZuEndeB, CrateHasNoDesignToPrint)
{
    Design(viSK);
    m_editor->LoadVersickerungPage();
    m_editor->Control()->ExecuteCommand(nullptr, 107);
    EXPECT_FALSE(m_editor->Projekt()->VersickerungBerechnet);
    m_requests.clear();
    m_editor->Control()->ExecuteCommand(nullptr, 105);
    EXPECT_TRUE(m_requests.isEmpty());
}

// The tank and the grid box are trenches of elements: b = rows * 0,60 m, h = layers * 0,66 m,
// s = 0,95; the Reinhold design takes kf = kfS = 5E-4 m/s (without surcharge):
//   q = b * kf/2 + kf/2 * h/2,  D = sqrt(9 * b*h*s / (60 * q)),  Qz = Au * 1E-7 * r(D),
//   L = Qz * D*60 / (b*h*s + D*60 * q),  elements = ceil(L / 1,20) * layers * rows.
struct TElementFall
{
    int Typ;
    int Reihen;
    int Element; // 0: dimensions entered by hand, else the catalogue element of that id
    QString Titel;
    QStringList Muster;
};

void PrintTo(const TElementFall &f, std::ostream *os)
{
    *os << "Typ " << f.Typ << ", " << f.Reihen << " Reihen, Element " << f.Element;
}

class DruckElementsystem : public DruckEndeZuEndeB, public ::testing::WithParamInterface<TElementFall>
{
};

TEST_P(DruckElementsystem, ReinholdDesign)
{
    const TElementFall &f = GetParam();
    TVersickerungItem *v = Design(f.Typ);
    auto *c = static_cast<TCisternoV *>(v->System(f.Typ));
    c->Tankreihen = f.Reihen;
    c->Tankstapel = 1;
    if (f.Element != 0) {
        // A catalogue element 0,80 x 0,80 x 0,66 m that names its own design sheet.
        WriteSystemFile("Elemente.dat", {QStringLiteral("//Id=Bezeichner~Länge~Breite~Höhe~SK~Formular"),
                                         QStringLiteral("1=Testblock 80 x 80 x 66 cm~0,800~0,800~0,660~0,950~"
                                                        "Gitterbox|Sorbexgitterbox.obv")});
        c->indabmess = true;
        c->indabmessid = f.Element;
        c->TankLaenge = 0.8;
        c->Tankbreite = 0.8;
        c->Tankhoehe = 0.66;
        c->s_bauelement = 0.95;
    }
    const QString Text = BerechneUndDrucke();
    // The design sheet's title stands at the head of its page.
    EXPECT_TRUE(Zeile(Text, QStringLiteral("\\n") + f.Titel + QStringLiteral("\\s*\\n"))) << Text.toStdString();
    Erwarte(Text, f.Muster);
}

INSTANTIATE_TEST_SUITE_P(
    Reinhold, DruckElementsystem,
    ::testing::Values(
        // Tank, one row: b = 0,60, h = 0,66; q = 0,6 * 2,5E-4 + 2,5E-4 * 0,33 = 2,325E-4;
        // D = sqrt(3,38580 / 0,01395) = 15,58 min, r = 120 * 38 / 24,579 * 1,126347 = 208,96,
        // Qz = 400 * 208,96E-7 = 8,3586E-3 m³/s; L = 8,3586E-3 * 934,75 / (0,3762 + 934,75 * 2,325E-4)
        // = 7,8133 / 0,59353 = 13,16 m; ceil(13,16 / 1,20) = ceil(10,97) = 11 tanks;
        // storage 13,164 * 0,3762 = 4,95 m³, excavation 13,164 * 0,396 = 5,2 m³;
        // infiltration Qs = q * L = 2,325E-4 * 13,164 = 3,0606 l/s.
        TElementFall{viCI, 1, 0, QStringLiteral("Velmaro Sorbex-System"),
                     {QStringLiteral("Anzahl der Tanks\\s+11 Stück"), QStringLiteral("Rigolenlänge L\\s+13,16 m"),
                      QStringLiteral("Speichervolumen\\s+4,95 m³"), QStringLiteral("Aushubvolumen\\s+5,2 m³"),
                      QStringLiteral("Maßgebende Regendauer D\\s+15,6 min"),
                      QStringLiteral("Tanklänge\\s+1,20 m"), QStringLiteral("Tankbreite\\s+0,60 m"),
                      QStringLiteral("Tankhöhe\\s+0,66 m"), QStringLiteral("Speicherkoeffizient\\s+95,00 %"),
                      QStringLiteral("Zufluss Qzu\\s+8,3585\\d* l/s"), QStringLiteral("Versickerungsrate Qs\\s+3,0606\\d* l/s")}},
        // Grid box, two rows side by side: b = 1,20, h = 0,66; q = 3E-4 + 0,825E-4 = 3,825E-4;
        // D = sqrt(6,7716 / 0,02295) = 17,18 min, r = 120 * 38 / 26,177 * 1,126347 = 196,21,
        // Qz = 7,8483E-3 m³/s; L = 7,8483E-3 * 1030,64 / (0,7524 + 1030,64 * 3,825E-4) = 8,0887 / 1,14662
        // = 7,05 m; ceil(7,05 / 1,20) = ceil(5,88) = 6 per row, 12 elements;
        // storage 7,0544 * 0,7524 = 5,31 m³, excavation 7,0544 * 0,792 = 5,6 m³. Entered by hand,
        // the element brings the default sheets of the catalogue: the filler-block sheet.
        TElementFall{viSG, 2, 0, QStringLiteral("Füllkörper-Rigolensystem"),
                     {QStringLiteral("Anzahl der Elemente\\s+12 Stück"), QStringLiteral("Rigolenlänge L\\s+7,05 m"),
                      QStringLiteral("Speichervolumen\\s+5,31 m³"), QStringLiteral("Aushubvolumen\\s+5,6 m³"),
                      QStringLiteral("Systembreite\\s+1,20 m"), QStringLiteral("Systemhöhe\\s+0,66 m"),
                      QStringLiteral("Reihen \\(nebeneinander\\)\\s+2"),
                      QStringLiteral("Lagen \\(übereinander\\)\\s+1"),
                      QStringLiteral("Maßgebende Regendauer D\\s+17,2 min")}},
        // Grid box of the catalogue element 0,80 x 0,80 x 0,66 m, one row: b*h*s = 0,5016 m²;
        // q = 0,8 * 2,5E-4 + 2,5E-4 * 0,33 = 2,825E-4; D = sqrt(4,5144 / 0,01695) = 16,32 min,
        // r = 120 * 38 / 25,320 * 1,126347 = 202,85, Qz = 8,1140E-3 m³/s;
        // L = 8,1140E-3 * 979,19 / (0,5016 + 979,19 * 2,825E-4) = 7,9452 / 0,77822 = 10,21 m;
        // ceil(10,21 / 0,80) = ceil(12,76) = 13 elements; storage 10,2094 * 0,5016 = 5,12 m³,
        // excavation 10,2094 * 0,528 = 5,4 m³. The element's own sheet is printed.
        TElementFall{viSG, 1, 1, QStringLiteral("Sorbex-Gitterbox"),
                     {QStringLiteral("Anzahl der Elemente\\s+13 Stück"), QStringLiteral("Rigolenlänge L\\s+10,21 m"),
                      QStringLiteral("Speichervolumen\\s+5,12 m³"), QStringLiteral("Aushubvolumen\\s+5,4 m³"),
                      QStringLiteral("Elementlänge\\s+0,80 m"), QStringLiteral("Elementbreite\\s+0,80 m"),
                      QStringLiteral("Systembreite\\s+0,80 m"), QStringLiteral("Systemhöhe\\s+0,66 m"),
                      QStringLiteral("Maßgebende Regendauer D\\s+16,3 min")}}),
    [](const ::testing::TestParamInfo<TElementFall> &i) {
        return i.param.Typ == viCI ? "Tank" : i.param.Element == 0 ? "Gitterbox" : "GitterboxAusKatalog";
    });

TEST_F(DruckEndeZuEndeB, TankOnAHeavyRainTable)
{
    TVersickerungItem *v = GewerbeAufStarkregentabelle(viCI);
    ASSERT_TRUE(v);
    auto *c = static_cast<TCisternoV *>(v->System(viCI));
    c->TankLaenge = 1.2;
    c->Tankbreite = 0.6;
    c->Tankhoehe = 0.66;
    c->s_bauelement = 0.95;
    c->Tankreihen = 2;
    c->Tankstapel = 1;
    const QString Text = BerechneUndDrucke();
    // The plot's first variant: Au = 1080 m², kf = 5E-5 m/s, fz = 1,15; two rows of the block:
    // b = 1,20 m, h = 0,66 m, s = 0,95, b*h*s = 0,7524 m². Steps of the 10-year column:
    // L = Au * 1E-7 * r / (b*h*s / (D*60*fz) + kf/2 * b + kf/2 * h/2), kf/2 * (b + h/2) = 3,825E-5
    //   D = 5:   0,0381564 / (0,7524 / 345  + 3,825E-5) = 17,19 m
    //   D = 15:  0,0223236 / (0,7524 / 1035 + 3,825E-5) = 29,17 m
    //   D = 90:  0,0064152 / (0,7524 / 6210 + 3,825E-5) = 40,24 m (governing)
    //   D = 120: 0,0051624 / (0,7524 / 8280 + 3,825E-5) = 39,98 m
    // Tanks: ceil(40,24 / 1,20) = ceil(33,54) = 34 per row, 68 in all; storage
    // 40,2435 * 0,7524 = 30,28 m³, excavation 40,2435 * 0,792 = 31,9 m³.
    Erwarte(Text, {QStringLiteral("Rigolenlänge L\\s+40,24 m"), QStringLiteral("Anzahl der Tanks\\s+68 Stück"),
                   QStringLiteral("Speichervolumen\\s+30,28 m³"), QStringLiteral("Aushubvolumen\\s+31,9 m³"),
                   QStringLiteral("Maßgebende Regendauer D\\s+90,0 min"),
                   QStringLiteral("5,00\\s+353,30\\s+0,10\\s+17,19 m"), QStringLiteral("15,00\\s+206,70\\s+0,10\\s+29,17 m"),
                   QStringLiteral("90,00\\s+59,40\\s+0,10\\s+40,24 m"), QStringLiteral("120,00\\s+47,80\\s+0,10\\s+39,98 m")});
    EXPECT_TRUE(Text.contains(QStringLiteral("Starkniederschlagstabelle")));
}

// The tunnel is a trench whose cross-section is the element block: without gravel bed the
// tunnel itself (b = 0,80, h = 0,50), with it the gravel block (b = 1,20, h = 0,80) whose voids
// (33 %) add to the tunnel's volume. Rows are at most 10 m long.
struct TTunnelFall
{
    const char *Name;
    bool Kiesbett;
    bool NachVolumen; // rows and elements from the required volume instead of the length
    QString Titel;
    QStringList Muster;
};

void PrintTo(const TTunnelFall &f, std::ostream *os)
{
    *os << f.Name;
}

class DruckTunnel : public DruckEndeZuEndeB, public ::testing::WithParamInterface<TTunnelFall>
{
};

TEST_P(DruckTunnel, ReinholdDesign)
{
    const TTunnelFall &f = GetParam();
    TVersickerungItem *v = Design(viST);
    auto *t = static_cast<TSorbexTunnel *>(v->System(viST));
    t->BeachteKiesbett = f.Kiesbett;
    t->VolumenAbhaengig = f.NachVolumen;
    t->SysMaxLen = 10;
    t->b_kiesbett = 1.2;
    t->h_kiesbett = 0.8;
    t->sKiesbett = 33;
    const QString Text = BerechneUndDrucke();
    EXPECT_TRUE(Text.contains(f.Titel)) << Text.toStdString();
    Erwarte(Text, f.Muster);
}

INSTANTIATE_TEST_SUITE_P(
    Reinhold, DruckTunnel,
    ::testing::Values(
        // Without gravel: block 1,2 * 0,8 * 0,5 = 0,48 m³ holds the tunnel's 0,300 m³, s = 0,625.
        // q = 0,8 * 2,5E-4 + 2,5E-4 * 0,25 = 2,625E-4; D = sqrt(9 * 0,25 / 0,01575) = 11,95 min,
        // r = 120 * 38 / 20,952 * 1,126347 = 245,14, Qz = 9,8054E-3 m³/s;
        // L = 9,8054E-3 * 717,14 / (0,25 + 717,14 * 2,625E-4) = 7,0319 / 0,43825 = 16,05 m.
        // Elements: 16,05 / 1,20 = 13,37, rounded up to 14 (a row never ends short of its
        // length); a row holds trunc((10 - 2 * 0,30) / 1,20) = 7, so 2 rows with 2 start and 2 end
        // caps, each row 7 * 1,20 + 2 * 0,30 = 9,00 m long. The 14 tunnels and 4 caps hold
        // 4,36 m³ >= L*b*h*s = 16,045 * 0,25 = 4,01 m³, no further element.
        // Infiltration Qs = q * L = 2,625E-4 * 16,045 = 4,2119 l/s.
        TTunnelFall{"OhneKiesbett", false, false, QStringLiteral("Sorbex-Tunnel"),
                    {QStringLiteral("Rigolenlänge L\\s+16,05 m"), QStringLiteral("Anzahl Tunnelelemente\\s+14 Stück"),
                     QStringLiteral("Anzahl Elementreihen\\s+2 Stück"), QStringLiteral("Startkalotten\\s+2 Stück"),
                     QStringLiteral("Endkalotten\\s+2 Stück"), QStringLiteral("Speichervolumen\\s+4,01 m³"),
                     QStringLiteral("Systemlänge\\s+9,00 m"), QStringLiteral("Größte Länge einer Rigole\\s+10,000 m"),
                     QStringLiteral("Maßgebende Regendauer D\\s+12,0 min"),
                     QStringLiteral("Zufluss Qzu\\s+9,8054\\d* l/s"), QStringLiteral("Versickerungsrate Qs\\s+4,2118\\d* l/s")}},
        // Gravel bed: block 1,2 * 1,2 * 0,8 = 1,152 m³, gravel 1,152 - 0,300 = 0,852 m³, 33 % of it
        // 0,28116 m³ effective; s = (0,300 + 0,28116) / 1,152 = 0,504; per end cap block
        // 1,2 * 0,8 * 0,45 = 0,432 m³, (0,432 - 0,040) * 0,33 = 0,12936 + 0,040 = 0,169 m³.
        // q = 1,2 * 2,5E-4 + 2,5E-4 * 0,4 = 4E-4; D = sqrt(9 * 0,48431 / 0,024) = 13,48 min,
        // r = 120 * 38 / 22,476 * 1,126347 = 228,51, Qz = 9,1405E-3 m³/s;
        // L = 9,1405E-3 * 808,58 / (0,48431 + 808,58 * 4E-4) = 7,3908 / 0,80774 = 9,15 m;
        // elements ceil(9,15 / 1,20) = ceil(7,63) = 8; a row holds trunc((10 - 0,90) / 1,20) = 7:
        // 2 rows. Storage 9,1501 * 0,48431 = 4,43 m³; Qs = q * L = 4E-4 * 9,1501 = 3,6601 l/s.
        TTunnelFall{"Kiesbett", true, false, QStringLiteral("Sorbex-Tunnel im Kiesbett"),
                    {QStringLiteral("Rigolenlänge L\\s+9,15 m"), QStringLiteral("Anzahl Tunnelelemente\\s+8 Stück"),
                     QStringLiteral("Anzahl Elementreihen\\s+2 Stück"), QStringLiteral("Speichervolumen\\s+4,43 m³"),
                     QStringLiteral("Speicherkoeffizient gesamt\\s+0,504"),
                     QStringLiteral("Wirksames Volumen je Block\\s+0,581 m³"),
                     QStringLiteral("Wirksames Volumen je Kalotte\\s+0,169 m³"),
                     QStringLiteral("Breite des Kiesbetts\\s+1,200 m"), QStringLiteral("Höhe des Kiesbetts\\s+0,800 m"),
                     QStringLiteral("Speicherkoeffizient Kiesbett\\s+33,000 %"),
                     QStringLiteral("Speicherkoeffizient Tunnel\\s+0,625"),
                     QStringLiteral("Zufluss Qzu\\s+9,1405\\d* l/s"), QStringLiteral("Versickerungsrate Qs\\s+3,6600\\d* l/s"),
                     QStringLiteral("Maßgebende Regendauer D\\s+13,5 min")}},
        // Without gravel as above, rows and elements from the required volume
        // Vreq = L*b*h*s = 16,045 * 0,25 = 4,0113 m³ = 4011,3 l: a row of 7 tunnels and 2 caps holds
        // 7 * 300 + 2 * 40 = 2180 l; 4011,3 / 2180 = 1,840 gives one full row of 7 and a rest of
        // 2180 * 0,840 = 1831,3 l for a second row: its caps take 80 l, ceil(1751,3 / 300) = 6
        // tunnels the rest. 13 tunnels in 2 rows, the longer 7 * 1,20 + 2 * 0,30 = 9,00 m.
        TTunnelFall{"NachVolumen", false, true, QStringLiteral("Sorbex-Tunnel"),
                    {QStringLiteral("Rigolenlänge L\\s+16,05 m"), QStringLiteral("Anzahl Tunnelelemente\\s+13 Stück"),
                     QStringLiteral("Anzahl Elementreihen\\s+2 Stück"), QStringLiteral("Startkalotten\\s+2 Stück"),
                     QStringLiteral("Speichervolumen\\s+4,01 m³"), QStringLiteral("Systemlänge\\s+9,00 m")}}),
    [](const ::testing::TestParamInfo<TTunnelFall> &i) { return std::string(i.param.Name); });

TEST_F(DruckEndeZuEndeB, TunnelInAGravelBedOnAHeavyRainTable)
{
    TVersickerungItem *v = GewerbeAufStarkregentabelle(viST);
    ASSERT_TRUE(v);
    auto *t = static_cast<TSorbexTunnel *>(v->System(viST));
    t->BeachteKiesbett = true;
    t->VolumenAbhaengig = false;
    t->SysMaxLen = 10;
    t->b_kiesbett = 1.2;
    t->h_kiesbett = 0.8;
    t->sKiesbett = 33;
    const QString Text = BerechneUndDrucke();
    // The gravel block of the Reinhold case: b = 1,20, h = 0,80, b*h*s = 0,58116 / 1,152 * 0,96
    // = 0,4843 m²; Au = 1080 m², kf = 5E-5 m/s, fz = 1,15, kf/2 * (b + h/2) = 4E-5:
    // L = Au * 1E-7 * r / (0,4843 / (D*60*fz) + 4E-5)
    //   D = 5:   0,0381564 / (0,4843 / 345  + 4E-5) = 26,43 m
    //   D = 15:  0,0223236 / (0,4843 / 1035 + 4E-5) = 43,95 m
    //   D = 90:  0,0064152 / (0,4843 / 6210 + 4E-5) = 54,37 m (governing)
    //   D = 120: 0,0051624 / (0,4843 / 8280 + 4E-5) = 52,42 m
    // Elements ceil(54,37 / 1,20) = ceil(45,31) = 46; 7 a row give ceil(46 / 7) = 7 rows of at
    // most 7 elements, 7 * 1,20 + 2 * 0,45 = 9,30 m. Storage 54,372 * 0,4843 = 26,33 m³.
    Erwarte(Text, {QStringLiteral("Rigolenlänge L\\s+54,37 m"), QStringLiteral("Anzahl Tunnelelemente\\s+46 Stück"),
                   QStringLiteral("Anzahl Elementreihen\\s+7 Stück"), QStringLiteral("Speichervolumen\\s+26,33 m³"),
                   QStringLiteral("Maßgebende Regendauer D\\s+90,0 min"),
                   QStringLiteral("5,00\\s+353,30\\s+0,10\\s+26,43 m"), QStringLiteral("15,00\\s+206,70\\s+0,10\\s+43,95 m"),
                   QStringLiteral("90,00\\s+59,40\\s+0,10\\s+54,37 m"), QStringLiteral("120,00\\s+47,80\\s+0,10\\s+52,42 m")});
    EXPECT_TRUE(Text.contains(QStringLiteral("Sorbex-Tunnel im Kiesbett")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Starkniederschlagstabelle")));
}

// The road gutters carry the runoff of the 15-minute rain: QBem = Au * r(15) / 10000
// = 400 * 214,006 / 10000 = 8,56 l/s, against their capacity after Manning-Strickler:
//   swale gutter QR = d^(8/3) * kSt * sqrt(I) * B / (2 d) * 1000,
//   kerb gutter  QR = 0,315 * d^(8/3) * kSt * sqrt(IL) / IQ * 1000.
struct TRinnenFall
{
    const char *Name;
    int Typ;
    std::function<void(TCustomStrassenVersickerung *)> Setze;
    QString Titel;
    QStringList Muster;
};

void PrintTo(const TRinnenFall &f, std::ostream *os)
{
    *os << f.Name;
}

class DruckRinne : public DruckEndeZuEndeB, public ::testing::WithParamInterface<TRinnenFall>
{
};

TEST_P(DruckRinne, ReinholdDesign)
{
    const TRinnenFall &f = GetParam();
    TVersickerungItem *v = Design(f.Typ);
    auto *g = static_cast<TCustomStrassenVersickerung *>(v->System(f.Typ));
    g->t = 15;
    f.Setze(g);
    const QString Text = BerechneUndDrucke();
    EXPECT_TRUE(Text.contains(f.Titel)) << Text.toStdString();
    Erwarte(Text, f.Muster);
    Erwarte(Text, {QStringLiteral("Bemessungsabfluss\\s+8,56 l/s")});
}

INSTANTIATE_TEST_SUITE_P(
    Reinhold, DruckRinne,
    ::testing::Values(
        // Swale gutter B = 0,75 m, h = 0,05 m, I = 1 %, kSt = 50: 0,05^(8/3) = 3,39302E-4;
        // QR = 3,39302E-4 * 50 * 0,1 * 0,75 / 0,10 * 1000 = 12,72 l/s.
        TRinnenFall{"Muldenrinne", viMS,
                    [](TCustomStrassenVersickerung *g) {
                        auto *m = static_cast<TMuldenrinneStrassenMulde *>(g);
                        m->Breite = 0.75;
                        m->Tiefe = 0.05;
                        m->Neigung = 1;
                        m->Rauheit = 50;
                    },
                    QStringLiteral("Muldenrinne / Straßenmulde"),
                    {QStringLiteral("Mögliche Abflussleistung\\s+12,72 l/s"), QStringLiteral("Muldenbreite\\s+0,75 m"),
                     QStringLiteral("Muldentiefe\\s+0,05 m"), QStringLiteral("Erforderliche Wassertiefe\\s+0,05 m"),
                     QStringLiteral("Bemessung als\\s+Muldenrinne")}},
        // Road swale B = 1,50 m, h = 0,20 m, I = 0,5 %, kSt = 25: 0,2^(8/3) = 0,0136798;
        // QR = 0,0136798 * 25 * 0,0707107 * 1,50 / 0,40 * 1000 = 90,685 l/s.
        TRinnenFall{"Strassenmulde", viMS,
                    [](TCustomStrassenVersickerung *g) {
                        auto *m = static_cast<TMuldenrinneStrassenMulde *>(g);
                        m->Breite = 1.5;
                        m->Tiefe = 0.2;
                        m->Neigung = 0.5;
                        m->Rauheit = 25;
                        m->AlsStrassenmulde = true;
                    },
                    QStringLiteral("Muldenrinne / Straßenmulde"),
                    {QStringLiteral("Mögliche Abflussleistung\\s+90,69 l/s"), QStringLiteral("Muldenbreite\\s+1,50 m"),
                     QStringLiteral("Bemessung als\\s+Strassenmulde")}},
        // Kerb gutter of the given width B = 0,50 m at IQ = 10 %: d = 0,50 * 0,10 = 0,05 m;
        // IL = 2 %, kSt = 75: QR = 0,315 * 3,39302E-4 * 75 * 0,141421 / 0,10 * 1000 = 11,34 l/s.
        TRinnenFall{"Bordrinne", viBS,
                    [](TCustomStrassenVersickerung *g) {
                        auto *b = static_cast<TBordSpitzrinne *>(g);
                        b->Breite = 0.5;
                        b->Tiefe = 0;
                        b->Laengsneigung = 2;
                        b->Querneigung = 10;
                        b->Rauheit = 75;
                    },
                    QStringLiteral("Bord- oder Spitzrinne"),
                    {QStringLiteral("Mögliche Abflussleistung\\s+11,34 l/s"),
                     QStringLiteral("Rinnenbreite \\(eingegeben\\)\\s+0,50 m"),
                     QStringLiteral("Bordhöhe / Wassertiefe \\(eingegeben\\)\\s+0,00 m"),
                     QStringLiteral("Rinnenbreite \\(berechnet\\)\\s+0,50 m"),
                     QStringLiteral("Wassertiefe am Bord \\(berechnet\\)\\s+0,05 m"),
                     QStringLiteral("Bemessung als\\s+Bordrinne")}},
        // V gutter of the given depth h = 0,06 m without width, IQ = 12 %: B = 0,06 / 0,12 = 0,50 m;
        // IL = 1 %, kSt = 75: 0,06^(8/3) = 5,51743E-4;
        // QR = 0,315 * 5,51743E-4 * 75 * 0,1 / 0,12 * 1000 = 10,86 l/s.
        TRinnenFall{"Spitzrinne", viBS,
                    [](TCustomStrassenVersickerung *g) {
                        auto *b = static_cast<TBordSpitzrinne *>(g);
                        b->Breite = 0;
                        b->Tiefe = 0.06;
                        b->Laengsneigung = 1;
                        b->Querneigung = 12;
                        b->Rauheit = 75;
                        b->AlsSpitzrinne = true;
                    },
                    QStringLiteral("Bord- oder Spitzrinne"),
                    {QStringLiteral("Mögliche Abflussleistung\\s+10,86 l/s"),
                     QStringLiteral("Rinnenbreite \\(eingegeben\\)\\s+0,00 m"),
                     QStringLiteral("Bordhöhe / Wassertiefe \\(eingegeben\\)\\s+0,06 m"),
                     QStringLiteral("Rinnenbreite \\(berechnet\\)\\s+0,50 m"),
                     QStringLiteral("Wassertiefe am Bord \\(berechnet\\)\\s+0,06 m"),
                     QStringLiteral("Bemessung als\\s+Spitzrinne")}}),
    [](const ::testing::TestParamInfo<TRinnenFall> &i) { return std::string(i.param.Name); });

TEST_F(DruckEndeZuEndeB, RoadSwaleOnAHeavyRainTable)
{
    TVersickerungItem *v = GewerbeAufStarkregentabelle(viMS);
    ASSERT_TRUE(v);
    auto *m = static_cast<TMuldenrinneStrassenMulde *>(v->System(viMS));
    m->t = 15;
    m->Breite = 1.5;
    m->Tiefe = 0.2;
    m->Neigung = 0.5;
    m->Rauheit = 25;
    m->AlsStrassenmulde = true;
    const QString Text = BerechneUndDrucke();
    // The table's 15-minute step of the 10-year column, r = 206,7 l/(s*ha), carries the plot's
    // Au = 1080 m²: QBem = 1080 * 206,7 / 10000 = 22,32 l/s; the swale's capacity as in the
    // Reinhold case, 90,69 l/s.
    Erwarte(Text, {QStringLiteral("Bemessungsabfluss\\s+22,32 l/s"), QStringLiteral("Mögliche Abflussleistung\\s+90,69 l/s"),
                   QStringLiteral("Bemessung als\\s+Strassenmulde")});
}

} // namespace
