// Field values, the print event, records and band repetition of the print data filler. Expected
// values are worked out by hand from the field rules and the model's inputs.

#include "PrintTestSupport.h"

#include "Utanlage.h"
#include "uCisternoV.h"
#include "uDach.h"
#include "uErgebnisList.h"
#include "uGruendach.h"
#include "uMuldenRigolenV.h"
#include "uMuldenV.h"
#include "uPumpe.h"
#include "uRainFormat.h"
#include "uRainTabControl.h"
#include "uRigolenV.h"
#include "uSpeichersimulation.h"
#include "uStrassenVersickerung.h"
#include "uOB5PrintFormat.h"
#include "uRinneRohrAbfluss.h"
#include "uUeberflutungsnachweis.h"
#include "uVersBecken.h"
#include "uVersickerungItem.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <utility>
#include <vector>

namespace {

class PrintControl : public ::testing::Test
{
protected:
    void SetUp() override { c.BeginJob(&p, 7); }
    QString W(int Id) { return Feld(c, Id); }
    TVersickerungItem *V() { return p.AktiveVariante(); }
    template <class T> T *Aktiv(int Typ)
    {
        V()->VIndex = Typ;
        return V()->SystemAs<T>(Typ);
    }
    // Band repetition of one group tag: count, then row Row.
    int Zeilen(int Tag, int Row = -1, TFillerBandOption *Option = nullptr)
    {
        TFillerBandOption o = TFillerBandOption::Print;
        int max = 0;
        c.BeforePrintBand(TFillerBandKind::GroupDetail, true, Tag, -1, o, max);
        if (Row >= 0) {
            int m2 = 0;
            c.BeforePrintBand(TFillerBandKind::GroupDetail, true, Tag, Row, o, m2);
        }
        if (Option)
            *Option = o;
        return max;
    }

    TDeutscheZahlen de;
    TProjekt p;
    TOB5PrintControl c;
};

} // namespace

TEST_F(PrintControl, ClientAddressFields)
{
    TKlient &k = *p.Klient();
    k.SetName("Muster");
    EXPECT_EQ(W(30018), "Muster");
    k.Vorname = "Max";
    k.Anrede = "Herr";
    EXPECT_EQ(W(30018), "Herr Max Muster");
    k.Vorname.clear();
    EXPECT_EQ(W(30018), "Herr Muster");

    k.PLZ = "12345";
    EXPECT_EQ(W(30020), "12345 ");
    k.Ort = "Musterstadt";
    EXPECT_EQ(W(30020), "12345 Musterstadt");
    k.PLZ.clear();
    EXPECT_EQ(W(30020), "Musterstadt");

    EXPECT_EQ(W(30021), "");
    k.Telefax = "0987 6";
    EXPECT_EQ(W(30021), "Fax: 0987 6");
    k.Telefon = "0123";
    EXPECT_EQ(W(30021), "Tel.: 0123 Fax: 0987 6");
    k.Telefax.clear();
    EXPECT_EQ(W(30021), "Tel.: 0123 ");
}

TEST_F(PrintControl, UnitsTextsAndSystemName)
{
    EXPECT_EQ(W(30002), QString::fromUtf8("m²"));
    EXPECT_EQ(W(30007), "l/s");
    EXPECT_EQ(W(30001), "");            // the free text field has no value
    p.Aktenzeichen = "AZ-7";
    EXPECT_EQ(W(30128), "AZ-7");
    V()->VAName = "Mulde Hof";
    EXPECT_EQ(W(30188), "Mulde Hof");
    V()->VIndex = viST;
    EXPECT_EQ(W(30116), "VelmaroSorbex-Tunnel");
    V()->VIndex = viMV;
    EXPECT_EQ(W(30116), "Muldenversickerung");
    EXPECT_EQ(W(30134), QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_TRUE(W(30016).startsWith("Berechnet und gedruckt mit "));
    EXPECT_TRUE(W(30016).endsWith(" Uhr"));
    p.SelectVersickerungItem(-1);
    EXPECT_EQ(W(30188), "");
    EXPECT_EQ(W(30116), "");
}

// The throttle field prints the throttle the active type is designed with: the design's shared
// throttle, or the own one of the retention storage (8) and the retention basin (11).
TEST_F(PrintControl, ThrottleFieldPrintsTheThrottleOfTheActiveType)
{
    V()->SetQdr(2.5);
    V()->System(viRS)->Qdr = 7.25;
    V()->System(viRH)->Qdr = 12;
    const struct
    {
        int Typ;
        const char *Erwartet;
    } faelle[] = {{viMV, "2,50"}, {viRV, "2,50"}, {viMR, "2,50"}, {viRS, "7,25"}, {viRH, "12,00"}};
    for (const auto &f : faelle) {
        V()->VIndex = f.Typ;
        EXPECT_EQ(W(30385), QString::fromLatin1(f.Erwartet)) << "Typ " << f.Typ;
    }
    p.SelectVersickerungItem(-1);
    EXPECT_EQ(W(30385), "");
}

TEST_F(PrintControl, SimulationFieldsBeforeAndAfterTheRun)
{
    p.Grosse = 5000;
    p.Inhalt = 2500;
    p.Dauer = 1;
    for (int id : {30023, 30024, 30033, 30050, 30053, 30213, 30337})
        EXPECT_EQ(W(id), "nicht berechnet") << id;

    p.SimulationFinished = true;
    EXPECT_EQ(W(30023), "5,000");
    EXPECT_EQ(W(30024), "2,500");
    EXPECT_EQ(W(30053), "1 Jahr");
    p.Dauer = 10;
    EXPECT_EQ(W(30053), "10 Jahre");
    EXPECT_EQ(W(30050), "Nein");
    p.nachspeisen = true;
    EXPECT_EQ(W(30050), "Ja");
}

TEST_F(PrintControl, SimulationResultsAndRainMeanReadOncePerJob)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath("Regenspenden/");
    for (const char *sub : {"Eigene", "Kostra", "Temp"})
        QDir().mkpath(root + sub);
    TRainTabControl::FolderProvider = [root] { return TRainFolders{root, root + "Eigene/", root + "Kostra/", root + "Temp/"}; };
    // 367 days: 12 mm every eleventh day (34 days), 2 mm on the other days divisible by three
    // (123 - 12 = 111 days): 630 mm, a mean of 630 / 367 * 365 = 626,57 mm a year.
    TRainTabControl &r = *p.RainTabControl();
    const int von = RainFormat::DateToSerial(QDate(2001, 1, 1));
    r.FileName = dir.filePath("Regenspenden/Test.rns");
    r.Von = von;
    r.Bis = von + 366;
    const QStringList leer;
    ASSERT_TRUE(r.CreateRainFile(&leer));
    QStringList data;
    for (int i = 0; i <= 366; ++i)
        data << QStringLiteral("ND%1=%2").arg(von + i, 5, 10, QChar('0')).arg(i % 11 == 0 ? 12 : (i % 3 == 0 ? 2 : 0));
    ASSERT_TRUE(r.WriteSection("DATA", data));
    r.UpdateStatistics(nullptr);

    p.Grosse = 5000;
    p.Inhalt = 2500;
    p.Dauer = 1;
    p.SetZuschlag(10);
    TVerbraucher *wc = p.AddVerbraucher();
    wc->Anschluss = true;
    wc->Personen = 4;
    wc->SetBedarf(24);
    TDach *d = p.AddDach();
    d->Anschluss = true;
    d->Flache = 150;
    d->Beiwert = 80;
    d->Filter = 90;
    p.PrepareTankVariants();
    ASSERT_TRUE(p.SimulateStorage());
    c.BeginJob(&p, 3);

    EXPECT_EQ(W(30048), "689");                  // 626,57 * 1,10
    EXPECT_EQ(W(30122), "627");
    EXPECT_EQ(W(30049), "150");
    EXPECT_EQ(W(30054), "10");
    const TAnlageResult &r2 = *p.GetAnlageResult(2);
    EXPECT_EQ(W(30051), FormatF(r2.Bedarfssumme / 1000.0, 8, 1));
    EXPECT_EQ(W(30349), "365");             // one year of days simulated
    EXPECT_EQ(W(30033), FormatF(r2.Einsparung * 100, 5, 1));
    EXPECT_EQ(W(30025), FormatF(p.GetAnlageResult(0)->Volumen / 1000.0, 8, 3));
    EXPECT_EQ(c.RainFileReads(), 1);
    c.BeginJob(&p, 3);
    EXPECT_EQ(c.RainFileReads(), 0);
    TRainTabControl::FolderProvider = nullptr;
}

TEST_F(PrintControl, PumpFields)
{
    TPumpe &u = *p.Pumpe();
    u.gkfsel = 3;
    EXPECT_EQ(W(30059), "nicht berechnet");
    p.PumpeBerechnet = true;
    const struct
    {
        int Sel;
        const char *Text;
    } faelle[] = {{1, "Wohngebäude"}, {2, "Bürogebäude"}, {3, "Hotel"}, {4, "Kaufhaus"}, {5, "Krankenhaus"},
                  {6, "Schule"}, {0, ""}, {7, ""}};
    for (const auto &f : faelle) {
        u.gkfsel = f.Sel;
        EXPECT_EQ(W(30059), QString::fromUtf8(f.Text)) << f.Sel;
    }
    u.summe = 0;
    EXPECT_EQ(W(30119), "0");
    u.summe = 40;
    u.spitze = 30;
    EXPECT_EQ(W(30119), "0,8");     // 30 / 40 = 0,75 -> F(5,1)
    EXPECT_EQ(W(30118), "---");     // not a suction pump
    u.hschlauchsonst = 0.5;
    u.schlauchvspitze = 0.1234;
    u.armaturvspitze = 0.0416;
    EXPECT_EQ(W(30132), "0,665");   // 0,5 + 0,1234 + 0,0416
}

TEST_F(PrintControl, CommonInfiltrationFields)
{
    auto *m = Aktiv<TMuldenV>(viMV);
    m->kf = 2e-5;
    m->n = 0.2;
    EXPECT_EQ(W(30079), "2,0000E-5");
    EXPECT_EQ(W(30075), "0,20");
    EXPECT_EQ(W(30210), "5");
    m->n = 0.3;
    EXPECT_EQ(W(30210), "3");       // 3,33 years
    m->n = 0;
    EXPECT_EQ(W(30210), "");
    m->r151 = 120;
    EXPECT_EQ(W(30073), "nach REINHOLD = 120,0  l/(s*ha)");
    EXPECT_EQ(W(30117), "");
    EXPECT_EQ(W(30330), "X");
    // The swale's own fields wait for a calculated design.
    m->VMulde = 12.345;
    EXPECT_EQ(W(30080), "");
    p.VersickerungBerechnet = true;
    EXPECT_EQ(W(30080), "12,3");
    // Another type's field gives nothing for the active swale.
    EXPECT_EQ(W(30083), "");

    m->UseTable = true;
    m->SetRDatenTyp(vrdt_SNT);
    m->SNTabellenName = "KOSTRA Musterstadt";
    QString einheit = " l/(s*ha)";
    EXPECT_EQ(Feld(c, 30073, &einheit), "lt. Starkniederschlagstabelle KOSTRA Musterstadt");
    EXPECT_EQ(einheit, "");
    EXPECT_EQ(W(30117), "unter Verwendung örtlicher Starkregenauswertungen / Starkniederschlagstabellen");
    EXPECT_EQ(W(30076), "---");
}

TEST_F(PrintControl, TunnelLengthAndRows)
{
    auto *t = Aktiv<TSorbexTunnel>(viST);
    ASSERT_NE(t, nullptr);
    // Rows of at most 20 m with two 0,5 m end caps: trunc(19 / 2,4) = 7 elements a row; 17
    // elements give ceil(17 / 7) = 3 rows, the longest holding ceil(17 / 3) = 6 elements:
    // 6 * 2,4 + 2 * 0,5 = 15,4 m.
    t->SysMaxLen = 20;
    t->Lk = 0.5;
    t->Le = 2.4;
    t->L = 30;
    t->N = 17;
    t->VolumenAbhaengig = false;
    EXPECT_EQ(W(30289), "");             // not calculated yet
    p.VersickerungBerechnet = true;
    EXPECT_EQ(W(30137), "15,40");
    for (int id : {30289, 30290, 30291})
        EXPECT_EQ(W(id), "3") << id;
    EXPECT_EQ(W(30288), "17");
}

TEST_F(PrintControl, ElementSystemsPrintTheirOwnInflowAndInfiltration)
{
    // The variant's trench design holds other numbers than the element system that is printed.
    auto *r = V()->SystemAs<TRigolenV>(viRV);
    r->Qz = 0.002;
    r->Qs = 0.001;
    r->b = 2;
    r->L = 10;
    r->kf = 1e-5;
    p.VersickerungBerechnet = true;
    for (int typ : {viST, viCI}) {
        auto *s = Aktiv<TRigolenV>(typ);
        ASSERT_NE(s, nullptr);
        s->Qz = 0.0091405;
        s->Qs = 0.00366;
        s->b = 1.2;
        s->L = 9.15;
        s->kf = 5e-4;
        // Qz, Qs in l/s; the bottom's rate b * L * kf / 2 = 1,2 * 9,15 * 2,5E-4 = 2,745E-3 m³/s.
        EXPECT_EQ(W(30077), "9,140500") << typ;
        EXPECT_EQ(W(30078), "3,660000") << typ;
        EXPECT_EQ(W(30356), "2,7450E-3") << typ;
    }
}

// The swale's fields are the same on the swale and on the swale-trench.
TEST_F(PrintControl, SwaleFieldsOfSwaleAndSwaleTrench)
{
    p.VersickerungBerechnet = true;
    for (int typ : {viMV, viMR}) {
        SCOPED_TRACE(typ);
        auto *m = Aktiv<TMuldenV>(typ);
        ASSERT_NE(m, nullptr);
        m->AAs = 123.44;
        m->Qz = 0.0012345;
        m->Qs = 0.0004;
        m->VMulde = 12.345;
        m->tiefe = 0.237;
        m->tleer = 3.26;
        EXPECT_EQ(W(30071), "123,4");
        EXPECT_EQ(W(30077), "1,234500"); // l/s
        EXPECT_EQ(W(30078), "0,400000");
        EXPECT_EQ(W(30080), "12,3");
        EXPECT_EQ(W(30081), "0,24");
        EXPECT_EQ(W(30082), "3,3");
    }
}

// The pipe sizes of the pipe trench and of the swale-trench with pipes: the diameters of round
// pipes, else the cross-sections entered, nothing for an unknown form. Without pipes the
// swale-trench prints "---" for the sizes and a blank for their captions.
TEST_F(PrintControl, PipeSizesOfPipeTrenchAndSwaleTrench)
{
    p.VersickerungBerechnet = true;
    const struct
    {
        int Form;
        const char *Innen, *Aussen, *Art, *InnenText, *AussenText, *Einheit;
    } faelle[] = {
        {0, "0,200", "0,250", "Rohrquerschnitt kreisrund", "Rohrinnendurchmesser", "Rohraussendurchmesser", "m"},
        {1, "0,200", "0,250", "Sonstiger Rohrquerschnitt", "Rohrinnenquerschnitt", "Rohraussenquerschnitt", "m²"},
        {2, "", "", "", "", "", ""},
    };
    for (int typ : {viRR, viMR}) {
        for (const auto &f : faelle) {
            SCOPED_TRACE(QStringLiteral("Typ %1, Form %2").arg(typ).arg(f.Form).toStdString());
            if (typ == viRR) {
                auto *r = Aktiv<TRoRilV>(typ);
                ASSERT_NE(r, nullptr);
                r->d = 0.2, r->dd = 0.25, r->d_dd_QuerschnittsForm = f.Form;
            } else {
                auto *mr = Aktiv<TMuldenRigolenV>(typ);
                ASSERT_NE(mr, nullptr);
                mr->AlsRohrRigole = true;
                mr->d = 0.2, mr->dd = 0.25, mr->d_dd_QuerschnittsForm = f.Form;
            }
            EXPECT_EQ(W(30092), QString::fromUtf8(f.Innen));
            EXPECT_EQ(W(30093), QString::fromUtf8(f.Aussen));
            EXPECT_EQ(W(30276), QString::fromUtf8(f.Art));
            EXPECT_EQ(W(30277), QString::fromUtf8(f.InnenText));
            EXPECT_EQ(W(30278), QString::fromUtf8(f.AussenText));
            EXPECT_EQ(W(30279), QString::fromUtf8(f.Einheit));
        }
    }
    auto *mr = Aktiv<TMuldenRigolenV>(viMR);
    mr->AlsRohrRigole = false;
    mr->d_dd_QuerschnittsForm = 0;
    EXPECT_EQ(W(30092), "---");
    EXPECT_EQ(W(30093), "---");
    for (int id : {30276, 30277, 30278, 30279})
        EXPECT_EQ(W(id), " ") << id;
}

TEST_F(PrintControl, KerbGutterEnteredWidthAndDepthUnderTheirNames)
{
    auto *g = Aktiv<TBordSpitzrinne>(viBS);
    ASSERT_NE(g, nullptr);
    p.VersickerungBerechnet = true;
    const struct
    {
        double Breite, Tiefe;
        const char *Breitentext, *Tiefentext;
    } faelle[] = {{0.5, 0, "0,50", "0,00"}, {0, 0.06, "0,00", "0,06"}};
    for (const auto &f : faelle) {
        g->Breite = f.Breite;
        g->Tiefe = f.Tiefe;
        g->Querneigung = 12;
        EXPECT_EQ(W(30361), f.Breitentext) << "Rinnenbreite eingegeben";
        EXPECT_EQ(W(30360), f.Tiefentext) << "Hochbord-Wassertiefe eingegeben";
    }
}

// The swale-trench's throttle: the chosen value in l/s and the outflow the trench balance
// subtracts in m³/s, whichever unit the throttle was entered in (Au = 400 m²).
TEST_F(PrintControl, SwaleTrenchThrottleInLitresAndCubicMetresPerSecond)
{
    auto *mr = Aktiv<TMuldenRigolenV>(viMR);
    TDach *d = p.AddDach();
    d->Flache = 400;
    d->Beiwert = 100;
    V()->LinkDach(d);
    p.VersickerungBerechnet = true;
    mr->UeberlaufDrossel = true;
    // The design clears the base's throttle; a page stored again puts the entered number back.
    mr->Qdr = 12.5;
    const struct
    {
        int Einheit;
        double Wert;
        const char *Gewaehlt, *Berechnet;
    } faelle[] = {
        {0, 0.5, "0,50", "0,000500"},        // 0,5 l/s
        {1, 12.5, "0,50", "0,000500"},       // 12,5 l/(s*ha) * 0,04 ha = 0,5 l/s
        {2, 0.0005, "0,50", "0,000500"},     // 0,0005 m³/s
    };
    for (const auto &f : faelle) {
        mr->Drosselabflusseinheit = f.Einheit;
        mr->QDrossel = f.Wert;
        EXPECT_EQ(W(30193), f.Gewaehlt) << f.Einheit;
        EXPECT_EQ(W(30194), f.Berechnet) << f.Einheit;
    }
    mr->UeberlaufDrossel = false;
    EXPECT_EQ(W(30194), QStringLiteral("nicht berechnet"));
}

TEST_F(PrintControl, BasinSideRatio)
{
    auto *b = Aktiv<TVersBecken>(viVB);
    p.VersickerungBerechnet = true;
    const struct
    {
        double Wert;
        const char *Text;
    } faelle[] = {{0, "1:1"}, {0.0004, "1:1"}, {2.5, "1:2,500"}, {0.0006, "1:0,001"}};
    for (const auto &f : faelle) {
        b->vb_SeitenVLB = f.Wert;
        EXPECT_EQ(W(30264), f.Text) << f.Wert;
    }
}

TEST_F(PrintControl, FloodingProofEquation)
{
    TUeberflutungsnachweis &u = *p.Ueberflutungsnachweis();
    u.typ = 0;
    EXPECT_EQ(W(30414), "18");
    u.typ = 1;
    EXPECT_EQ(W(30414), "19");
    u.typ = 2;
    EXPECT_EQ(W(30414), "");
    // No method of that number: nothing calculated, so no volume and no depth to print.
    u.AFag = 40;
    u.V = 3.6;
    EXPECT_EQ(W(30398), "---");
    EXPECT_EQ(W(30442), "---");
    EXPECT_EQ(W(30457), "Ja");
    // Equation 19 with the 5-minute rain only: V = (300 * 400 / 10000 - 0) * 5 * 60 * 0,001
    // = 3,6 m³ on AFaG = 40 m²: 0,090 m.
    u.typ = 1;
    u.Option1 = true;
    u.AGes = 400;
    u.r530 = 300;
    c.BeginJob(&p, 8);
    EXPECT_EQ(W(30398), "3,6");
    EXPECT_EQ(W(30442), "0,090");
    EXPECT_EQ(W(30456), "Ja");
    EXPECT_EQ(W(30457), "Nein");
}

TEST_F(PrintControl, CatchmentAreaRows)
{
    TDach *a = p.AddDach();
    a->Flache = 150;
    a->Beiwert = 80;
    a->Filter = 90;
    TDach *b = p.AddDach();
    b->Flache = 40;
    b->Beiwert = -1;
    b->Filter = -1;
    c.BeginJob(&p, 1);                  // the areas page: all areas
    ASSERT_EQ(Zeilen(2, 0), 2);
    EXPECT_EQ(W(30168), "80,0");
    EXPECT_EQ(W(30376), "108");    // 150 * 0,8 * 0,9
    EXPECT_EQ(W(30178), "1");
    Zeilen(2, 1);
    EXPECT_EQ(W(30168), "keine Angabe");
    EXPECT_EQ(W(30169), "keine Angabe");
    EXPECT_EQ(W(30376), "40");
    Zeilen(2, 5);
    EXPECT_EQ(W(30168), "");
}

TEST_F(PrintControl, ResultRowsWithTheirSpecialValuesAndTheBoldRow)
{
    auto *m = Aktiv<TMuldenV>(viMV);
    m->AlternativBerechnung = false;
    m->OrtWerte = QStringList{"0,2|100|10", "0,2|80|15", "0,2|50|30", "1|30|60", "1|20|120"};
    m->RTResultList = QStringList{"12,5", "-999999", "###", "3"};
    m->Ergebnisse->AddErgebnis(0, 0, -1, 3, 30, 60, 1, 0, 0, 0, 0, 0);
    m->Ergebnisse->AddErgebnis(0, 0, -1, 12.5, 100, 10, 0.2, 0, 0, 0, 0, 0);
    ASSERT_EQ(Zeilen(5), 5);

    const struct
    {
        int Row;
        const char *Wert;
        bool Fett;
    } zeilen[] = {{0, "12,50 m³", true}, {1, "---", false}, {2, "***", false}, {3, "3,00 m³", false}, {4, "+++", false}};
    for (const auto &z : zeilen) {
        TFillerBandOption o;
        Zeilen(5, z.Row, &o);
        TPrintElementInfo e;
        e.Id = 30211;
        e.IsLabel = true;
        int fett = -1;
        e.SetBold = [&](bool B) { fett = B; };
        QString v, f, g, u;
        bool allow = true;
        c.PrintEvent(e, v, f, g, u, allow);
        EXPECT_EQ(v, z.Wert) << "row " << z.Row;
        EXPECT_EQ(fett, z.Fett ? 1 : 0) << "row " << z.Row;
        // A new frequency starts a group.
        EXPECT_EQ(o == TFillerBandOption::GroupBreak, z.Row == 3) << "row " << z.Row;
    }
    Zeilen(5, 1);
    EXPECT_EQ(W(30184), "15,00");
    EXPECT_EQ(W(30185), "80,00");
    EXPECT_EQ(W(30186), "0,20");
    Zeilen(5, 9);
    EXPECT_EQ(W(30211), "");
    EXPECT_EQ(W(30184), "");
    EXPECT_EQ(W(30186), "0,20");      // outside: n of the first step
    EXPECT_EQ(W(30212), "Muldenvolumen");
}

// A trench of given length lists heights per step: the column says so.
// The standard a design follows, by type, rain data and storage kind.
TEST_F(PrintControl, DesignStandardLine)
{
    const struct
    {
        int Typ;
        bool Tabelle;
        int Speicherart;
        const char *Norm;
    } faelle[] = {
        {viMV, false, 0, "Bemessung (REINHOLD) nach ATV-A 138 (1990) und ATV-DVWK-A 138 (1999)"},
        {viMV, true, 0, "Bemessung nach DWA-A 138 (04/2005)"},
        {viVB, true, 0, "Bemessung nach DWA-A 138 (04/2005)"},
        {viRH, true, 0, "Bemessung nach DWA-A 117 (04/2006)"},
        {viRS, true, 1, "Bemessung nach DWA-A 138 (04/2005)"},
        {viRS, true, 5, "Bemessung nach DIN1986-100:2008-05"},
        {viRS, true, 6, "Bemessung nach DWA-A 117 (04/2006)"},
        {viMS, true, 0, "Bemessung nach den Richtlinien von Straßen RAS-Ew"},
    };
    for (const auto &f : faelle) {
        V()->VIndex = f.Typ;
        TCustomVersickerung *s = V()->System(f.Typ);
        s->UseTable = f.Tabelle;
        if (auto *e = dynamic_cast<TEinstaudach *>(s))
            e->AASTyp = f.Speicherart;
        EXPECT_EQ(W(30301), QString::fromUtf8(f.Norm)) << f.Typ << " " << f.Speicherart;
    }
}

TEST_F(PrintControl, TrenchResultsTitledByWhatTheyHold)
{
    const struct
    {
        int Typ;
        TRigolenVBerechnungsart Art;
        const char *Titel;
    } faelle[] = {
        {viRV, Berechne_Laenge, "Rigolenlänge"},
        {viRV, Berechne_Hoehe, "Rigolenhöhe"},
        {viRR, Berechne_Hoehe, "Rigolenhöhe"},
        {viMR, Berechne_Laenge, "Rigolenlänge"},
        {viMR, Berechne_Hoehe, "Rigolenhöhe"},
    };
    for (const auto &f : faelle) {
        if (f.Typ == viMR) {
            auto *mr = Aktiv<TMuldenRigolenV>(viMR);
            mr->Berechnungsart = f.Art;
            mr->OrtWerte = QStringList{"0,2|100|10"};
            mr->OrtWerteRigole = QStringList{"0,2|100|10", "0,2|80|15"};
            ASSERT_EQ(Zeilen(6, 0), 2);
            ASSERT_EQ(c.ResultSet(), 2);
        } else {
            auto *r = Aktiv<TRigolenV>(f.Typ);
            r->Berechnungsart = f.Art;
        }
        EXPECT_EQ(W(30212), QString::fromUtf8(f.Titel)) << f.Typ << " " << int(f.Art);
    }
}

TEST_F(PrintControl, GroupTagsOneToSeven)
{
    p.AddVerbraucher();
    p.AddVerbraucher();
    TVersickerungItem *zweite = p.VersickerungsItems()->AddItem();
    TDach *a = p.AddDach();
    TDach *b = p.AddDach();
    TDach *x = p.AddDach();
    V()->LinkDach(a);
    V()->LinkDach(b);
    zweite->LinkDach(x);
    x->AnschlussUFN = true;
    TStrang *s1 = p.Pumpe()->AddStrang();
    s1->AddArmatur();
    s1->AddArmatur();
    p.Pumpe()->AddStrang()->AddArmatur()->Bezeichner = "Garten";
    p.AddRinneRohrAbfluss();
    p.AddRinneRohrAbfluss();
    auto *mr = Aktiv<TMuldenRigolenV>(viMR);
    mr->OrtWerte = QStringList{"0,2|100|10", "0,2|80|15"};
    mr->OrtWerteRigole = QStringList{"0,2|100|10", "0,2|80|15", "0,2|50|30"};

    EXPECT_EQ(Zeilen(1), 2);
    EXPECT_EQ(Zeilen(2), 2);                // print class 7: areas of the active variant
    EXPECT_EQ(Zeilen(3), 3);
    EXPECT_EQ(Zeilen(3, 2), 3);
    EXPECT_EQ(W(30173), "Garten");
    EXPECT_EQ(W(30178), "3");
    EXPECT_EQ(Zeilen(4), 2);
    EXPECT_EQ(c.RowIndex(), -1);
    EXPECT_EQ(Zeilen(5, 0), 2);
    EXPECT_EQ(c.ResultSet(), 1);
    EXPECT_EQ(Zeilen(6, 0), 3);
    EXPECT_EQ(c.ResultSet(), 2);
    EXPECT_EQ(W(30212), QString::fromUtf8("Rigolenlänge"));
    EXPECT_EQ(Zeilen(7), 2);
    EXPECT_EQ(Zeilen(8), 0);                // another tag prints nothing

    c.BeginJob(&p, 8);
    EXPECT_EQ(Zeilen(2), 1);                // flooding proof: areas counted for it
    c.BeginJob(&p, 0);
    EXPECT_EQ(Zeilen(2), 3);                // all areas
    V()->VIndex = viMV;
    EXPECT_EQ(Zeilen(6), 0);                // trench rows only for a swale-trench
    p.SelectVersickerungItem(-1);
    EXPECT_EQ(Zeilen(4), 0);

    TFillerBandOption o = TFillerBandOption::GroupBreak;
    int max = 0;
    c.BeforePrintBand(TFillerBandKind::Other, true, 1, -1, o, max);
    EXPECT_EQ(max, 1);
    EXPECT_EQ(o, TFillerBandOption::Print);
}

TEST_F(PrintControl, RecordsOfPlainAndListReports)
{
    bool more = false;
    c.ReportNeedData(false, 0, more, true);
    EXPECT_TRUE(more);
    c.ReportNeedData(false, 2, more, false);
    EXPECT_FALSE(more);                     // a plain report prints its detail band once
    c.ReportNeedData(true, 0, more, true);
    EXPECT_FALSE(more);                     // a list report without records prints none
    int gefragt = 0;
    c.BeginJob(&p, 0, nullptr, [&](bool &More, bool) {
        ++gefragt;
        More = true;
    });
    c.ReportNeedData(true, 0, more, true);
    EXPECT_TRUE(more);
    EXPECT_EQ(gefragt, 1);
}

TEST_F(PrintControl, PrintEventRules)
{
    TPrintElementInfo e;
    e.IsLabel = true;
    QString v, f = "vor", g = "nach", u = "l/sec*ha";
    bool allow = true;
    // Tag 0: nothing is changed.
    e.Id = 0;
    c.PrintEvent(e, v, f, g, u, allow);
    EXPECT_EQ(v, "");
    EXPECT_EQ(u, "l/sec*ha");
    // The unit is written the usual way.
    e.Id = 30002;
    c.PrintEvent(e, v, f, g, u, allow);
    EXPECT_EQ(u, "l/s*ha");
    EXPECT_EQ(f, "vor");
    EXPECT_EQ(g, "nach");

    // A callback that keeps its own value, and the graphs that print no text.
    p.Klient()->SetName("Muster");
    c.BeginJob(&p, 7, [](TOB5PrintControl *, const TPrintElementInfo &E, bool &, bool &Default, QString &Value) {
        if (E.Id == 30018 || E.Id == 30299) {
            Value = "eigen";
            Default = false;
        }
    });
    v.clear();
    e.Id = 30018;
    c.PrintEvent(e, v, f, g, u, allow);
    EXPECT_EQ(v, "eigen");
    EXPECT_TRUE(allow);
    v.clear();
    e.Id = 30299;
    c.PrintEvent(e, v, f, g, u, allow);
    EXPECT_FALSE(allow);
}

TEST_F(PrintControl, AStandInForAMissingResultPrintsWithoutItsUnit)
{
    // Whatever value a field gives (here through the requester's callback, as a chart does):
    // the stand-ins and an empty value lose the label's unit, every number keeps it, set off by
    // an en space.
    QString gegeben;
    c.BeginJob(&p, 7, [&](TOB5PrintControl *, const TPrintElementInfo &, bool &, bool &Default, QString &Value) {
        Value = gegeben;
        Default = false;
    });
    const struct
    {
        const char *Wert;
        const char *Einheit;
        const char *Danach;
    } faelle[] = {
        {"---", " m³", ""},
        {"--", " m", ""},
        {"-", " l/s", ""},
        {"nicht berechnet", " %", ""},
        {" --- ", " m", ""},
        {"-2,000", " m", " m"},
        {"0,000", " m²", " m²"},
        {"-", "", ""},
        {"----", " m", " m"},
        {"Nein", " m", " m"},
        {"nicht berechnet.", " m", " m"},
        {"", " m", ""},
        {"  ", " m³", ""},
        {"7,51", " m", " m"},
    };
    for (const auto &f : faelle) {
        gegeben = QString::fromUtf8(f.Wert);
        TPrintElementInfo e;
        e.Id = 30190;
        e.IsLabel = true;
        QString v, vor = "Tiefe:", nach = "(Mitte)", u = QString::fromUtf8(f.Einheit);
        bool allow = true;
        c.PrintEvent(e, v, vor, nach, u, allow);
        EXPECT_EQ(v, gegeben) << f.Wert;
        QString danach = QString::fromUtf8(f.Danach);
        if (danach.startsWith(QLatin1Char(' ')))
            danach[0] = QChar(0x2002);
        EXPECT_EQ(u, danach) << f.Wert;
        EXPECT_EQ(vor, "Tiefe:") << f.Wert;
        EXPECT_EQ(nach, "(Mitte)") << f.Wert;
    }

    // The filler's own stand-ins: a storage size before the simulation, a number after it.
    c.BeginJob(&p, 7);
    p.Grosse = 5000;
    const auto Einheit = [&](int Id, QString &Wert) {
        TPrintElementInfo e;
        e.Id = Id;
        e.IsLabel = true;
        QString vor, nach, u = " m³";
        Wert.clear();
        bool allow = true;
        c.PrintEvent(e, Wert, vor, nach, u, allow);
        return u;
    };
    QString w;
    EXPECT_EQ(Einheit(30023, w), "");
    EXPECT_EQ(w, "nicht berechnet");
    p.SimulationFinished = true;
    EXPECT_EQ(Einheit(30023, w), QStringLiteral("\u2002m³"));
    EXPECT_EQ(w, "5,000");
}

TEST_F(PrintControl, GraphLegendNeverCarriesOverToAnotherJob)
{
    EXPECT_EQ(W(30305), "0,000");          // before any graph
    EXPECT_EQ(W(30302), "");
    Aktiv<TRigolenV>(viRV);
    const TOB5PrintControl::TGrafikZeichner gezeichnet = TOB5PrintControl::GrafikZeichner;
    TOB5PrintControl::GrafikZeichner = [](QPainter *, const QRectF &, int, TCustomVersickerung *, const QStringList &,
                                          const QStringList &, TVersickerungsGrafikFloatingPoint &E) {
        E.n = "0,2";
        E.Ergebnis = 17.25;
    };
    W(30299);
    TOB5PrintControl::GrafikZeichner = gezeichnet;
    EXPECT_EQ(W(30302), "0,2");
    EXPECT_EQ(W(30305), "17,250");
    EXPECT_EQ(W(30306), QString::fromUtf8("Rigolenlänge"));
    EXPECT_EQ(W(30307), " m");
    EXPECT_EQ(W(30466), "L");
    TProjekt anderes;
    c.BeginJob(&anderes, 7);
    EXPECT_EQ(W(30302), "");
    EXPECT_EQ(W(30305), "0,000");
}

TEST_F(PrintControl, RichTextFillsPlaceholdersWithEscapedUserValues)
{
    TKlient &k = *p.Klient();
    k.SetName(QString::fromUtf8("Müller {GmbH}"));
    k.Bemerkung = QStringList{"Zeile <%30134%>", "zweite"};
    TPrintElementInfo e;
    e.Id = 10000;
    QString text = QStringLiteral("{\\rtf1 <%30018%>\\par <%if30022 Bemerkung: <%30022%>30022fi%>}");
    QString f, g, u;
    bool allow = true;
    c.PrintEvent(e, text, f, g, u, allow);
    EXPECT_EQ(text, "{\\rtf1 M\\u252?ller \\{GmbH\\}\\par  Bemerkung: Zeile <%30134%>\\par\r\nzweite}");

    // An empty remark removes its block.
    k.Bemerkung.clear();
    text = QStringLiteral("A<%if30022 Bemerkung: <%30022%>30022fi%>B");
    c.PrintEvent(e, text, f, g, u, allow);
    EXPECT_EQ(text, "AB");
    // Graph legend fields give nothing inside rich text.
    text = QStringLiteral("<%30305%>[%if30306 x 30306fi%]");
    c.PrintEvent(e, text, f, g, u, allow);
    EXPECT_EQ(text, "");
}

TEST_F(PrintControl, ExportValues)
{
    p.Aktenzeichen = "AZ";
    p.AngebotsListe = QStringList{"a", "b", "c"};
    QString v;
    int n = 0;
    c.GetExportValue(30128, v, n, 0);
    EXPECT_EQ(v, "AZ");
    EXPECT_EQ(n, 2);
    c.GetExportValue(30105, v, n, 0);   // the offer list's lines carry no component record
    EXPECT_EQ(v, "");
    c.GetExportValue(0, v, n, 0);
    EXPECT_EQ(v, "");
}

namespace {

// A pipe and a gutter of the discharge calculator, as the calculator stores them (pipe 0, open
// gutter 2), calculated. Hand calculation:
// Pipe: Au = 1080 m², r = 300 l/(s*ha): QBem = 1080 * 1E-4 * 300 = 32,4 l/s. Full flow with
//   I = 0,5 % , di = 300 mm, kb = 1,5 mm, v = 1,31E-6 m²/s, g = 9,81 m/s²:
//   s = sqrt(2 * 9,81 * 0,005 * 0,3) = 0,171552
//   -2 log10(2,51 * 1,31E-6 / (0,3 * 0,171552) + 0,0015 / (3,71 * 0,3)) = -2 log10(1,41160E-3) = 5,70058
//   QVoll = pi * 0,3² / 4 * 5,70058 * 0,171552 * 1000 = 69,13 l/s; QBem / QVoll = 0,469.
// Rectangular gutter b = 0,5 m, h = 0,2 m (side 0,2 m), kSt = 50, I = 0,5 %, Au = 300 m²:
//   A = 1000 cm², P = 90 cm, R = 0,1111 m; QRinne = 50 * 0,1111^(2/3) * sqrt(0,005) * 0,1 * 1000
//   = 81,71 l/s; QBem = 300 * 1E-4 * 300 = 9,0 l/s; QBem / QRinne = 0,110.
// Trapezoidal gutter b = 0,3 m, h = 0,2 m, side 0,4 m: slope 1:m, m = sqrt(0,4² - 0,2²) / 0,2 = 1,732;
//   A = 20 * sqrt(40² - 20²) + 30 * 20 = 1292,8 cm², P = 30 + 80 = 110 cm, R = 0,1175 m.
class PrintControlAbfluss : public PrintControl
{
protected:
    TRinneRohrAbfluss *Rohr()
    {
        TRinneRohrAbfluss *a = p.AddRinneRohrAbfluss();
        a->bezeichner = "Hofleitung";
        a->bv = 0;
        a->Ae = 1200;
        a->Au = 1080;
        a->lle = 0.5;
        a->kbs = 1.5;
        a->di = 300;
        EXPECT_TRUE(a->Berechne());
        return a;
    }
    TRinneRohrAbfluss *Rinne(double B, double Seite)
    {
        TRinneRohrAbfluss *a = p.AddRinneRohrAbfluss();
        a->bezeichner = "Hofrinne";
        a->bv = 2;
        a->Ae = 300;
        a->Au = 300;
        a->lle = 0.5;
        a->kbs = 50;
        a->b = B;
        a->h = 0.2;
        a->m_l = Seite;
        EXPECT_TRUE(a->Berechne());
        return a;
    }
};

} // namespace

TEST_F(PrintControlAbfluss, EachKindPrintsItsOwnValues)
{
    const struct
    {
        const char *Art;
        std::function<TRinneRohrAbfluss *()> Neu;
        std::vector<std::pair<int, const char *>> Felder;
    } Faelle[] = {
        {"Rohr", [&] { return Rohr(); },
         {{30438, "Rohr"}, {30429, "0,500"}, {30436, "9,81"}, {30434, "300,000"}, {30418, "32,4"},
          {30419, "69,1"}, {30421, "---"}, {30420, "0,47"}, {30444, "---"}, {30422, ""}}},
        {"Rechteckrinne", [&] { return Rinne(0.5, 0.2); },
         {{30438, "Rinne"}, {30439, "Rechteck"}, {30429, "0,500"}, {30433, "0,000"}, {30444, "0,111"},
          {30418, "9,0"}, {30421, "81,7"}, {30419, "---"}, {30420, "0,11"}}},
        {"Trapezrinne", [&] { return Rinne(0.3, 0.4); },
         {{30439, "Trapez"}, {30433, "1,732"}, {30444, "0,118"}, {30421, "109,7"}, {30420, "0,08"}}},
    };
    for (const auto &f : Faelle) {
        SCOPED_TRACE(f.Art);
        p.SelectRinneRohrAbfluss(f.Neu());
        for (const auto &[Id, Wert] : f.Felder)
            EXPECT_EQ(W(Id), QString::fromUtf8(Wert)) << Id;
    }
    // A kind the calculator does not know, and an item not calculated: nothing to compare with.
    TRinneRohrAbfluss *x = p.AddRinneRohrAbfluss();
    x->bv = 5;
    p.SelectRinneRohrAbfluss(x);
    EXPECT_EQ(W(30438), "unbekannt");
    EXPECT_EQ(W(30420), "---");
    x->bv = 0;
    EXPECT_EQ(W(30420), "---");
}

TEST_F(PrintControlAbfluss, ListRowsPrintTheirOwnCalculation)
{
    TRinneRohrAbfluss *rohr = Rohr();
    Rinne(0.5, 0.2);
    p.SelectRinneRohrAbfluss(rohr);
    EXPECT_EQ(Zeilen(7, 0), 2);
    EXPECT_EQ(W(30424), "Hofleitung");
    EXPECT_EQ(W(30418), "32,4");
    EXPECT_EQ(Zeilen(7, 1), 2);
    EXPECT_EQ(W(30424), "Hofrinne");
    EXPECT_EQ(W(30418), "9,0");
    EXPECT_EQ(W(30438), "Rinne");
    // A page band printed inside the list keeps the row.
    TFillerBandOption o = TFillerBandOption::Print;
    int max = 0;
    c.BeforePrintBand(TFillerBandKind::Other, false, 0, -1, o, max);
    EXPECT_EQ(W(30424), "Hofrinne");
    // Outside the list's rows the selected calculation prints: after the count call, in another
    // list, in the next report.
    Zeilen(7);
    EXPECT_EQ(W(30424), "Hofleitung");
    Zeilen(7, 1);
    Zeilen(2);
    EXPECT_EQ(W(30424), "Hofleitung");
    Zeilen(7, 1);
    bool more = false;
    c.ReportNeedData(false, 0, more, true);
    EXPECT_EQ(W(30424), "Hofleitung");
    // A row beyond the list prints nothing rather than another item.
    Zeilen(7, 2);
    EXPECT_EQ(W(30424), "");
}

// A project as it is opened: the discharge items and the flooding proof carry their inputs only
// (results are not stored) and no item is selected. A sheet chosen in the print dialog
// calculates each from its inputs.
// Pipe "Hofleitung": QBem = 1080 * 1E-4 * 300 = 32,4 l/s, QVoll = 69,1 l/s (above), 0,47.
// Pipe without a diameter: not calculable, the sheet names the missing input.
// Flooding proof, equation 18: AE = 1000 m² of building (Au = 1000 * 0,9 = 900 m²), AFaG = 500 m²,
// CFaG = 0,9, AGes = 1500 m², D = 10 min, rD,30 = 400 and rD,2 = 200 l/(s*ha):
//   V = ((1000 + 500) * 400 - (900 * 200 + 200 * 500 * 0,9)) * 10 * 60 * 1E-7
//     = (600000 - 270000) * 6E-5 = 19,8 m³; depth on AFaG 19,8 / 500 = 0,040 m.
TEST_F(PrintControlAbfluss, AJobCalculatesWhatAnOpenedProjectDoesNotStore)
{
    TRinneRohrAbfluss *rohr = p.AddRinneRohrAbfluss();
    rohr->bezeichner = "Hofleitung";
    rohr->bv = 0;
    rohr->Ae = 1200;
    rohr->Au = 1080;
    rohr->lle = 0.5;
    rohr->kbs = 1.5;
    rohr->di = 300;
    TRinneRohrAbfluss *ohne = p.AddRinneRohrAbfluss();
    ohne->bezeichner = "Ohne Durchmesser";
    ohne->bv = 0;
    ohne->Au = 100;
    ohne->lle = 1;
    TDach *dach = p.AddDach();
    dach->Art = daGebaeude;
    dach->AnschlussUFN = true;
    dach->Flache = 1000;
    dach->Beiwert = 90;
    TUeberflutungsnachweis &u = *p.Ueberflutungsnachweis();
    u.typ = 0;
    u.AGes = 1500;
    u.AFag = 500;
    u.CFag = 0.9;
    u.D = 10;
    u.N = 30;
    u.rD30 = 400;
    u.rD2 = 200;
    ASSERT_EQ(p.GetSelectedRinneRohrAbfluss(), nullptr);

    c.BeginJob(&p, 7);
    // Outside the list the first calculation prints.
    EXPECT_EQ(W(30424), "Hofleitung");
    EXPECT_EQ(W(30418), "32,4");
    EXPECT_EQ(W(30419), "69,1");
    EXPECT_EQ(W(30420), "0,47");
    EXPECT_EQ(W(30422), "");
    EXPECT_EQ(Zeilen(7, 1), 2);
    EXPECT_EQ(W(30424), "Ohne Durchmesser");
    EXPECT_EQ(W(30419), "0,0");
    EXPECT_EQ(W(30420), "---");
    EXPECT_EQ(W(30422), "di");

    // The gutter sheet shows the first gutter, the pipe sheet the first pipe.
    TRinneRohrAbfluss *rinne = p.AddRinneRohrAbfluss();
    rinne->bezeichner = "Hofrinne";
    rinne->bv = 2;
    const auto Auf = [&](const char *Bericht, int Id) {
        TPrintElementInfo e;
        e.Id = Id;
        e.IsLabel = true;
        e.Bericht = QString::fromUtf8(Bericht);
        QString v, f, g, u;
        bool allow = true;
        c.PrintEvent(e, v, f, g, u, allow);
        return v;
    };
    Zeilen(7);
    EXPECT_EQ(Auf("Ombrix (Rinnenabfluss.obv)", 30424), "Hofrinne");
    EXPECT_EQ(Auf("Ombrix (Rohrabfluss.obv)", 30424), "Hofleitung");
    EXPECT_EQ(Auf("Ombrix (Eigene Liste.obv)", 30424), "Hofleitung");

    EXPECT_EQ(W(30398), "19,8");
    EXPECT_EQ(W(30442), "0,040");
    EXPECT_EQ(W(30402), "");
}

// The calculator works a calculation's areas out from the catchment areas linked to it. A job
// does the same, so that an area changed on the catchment page after the calculator was last
// open prints as it is now: the yard of 1000 m² at 90 % gives AE = 1000 m², Au = 900 m² and
// QBem = 900 * 1E-4 * 300 = 27,0 l/s, not the stored 1080 m² (32,4 l/s). A calculation without
// a linked area keeps its stored areas: 400 * 1E-4 * 300 = 12,0 l/s.
TEST_F(PrintControlAbfluss, AJobTakesTheLinkedAreasAsTheyAreNow)
{
    TRinneRohrAbfluss *rohr = Rohr();
    TRinneRohrAbfluss *ohne = p.AddRinneRohrAbfluss();
    ohne->bezeichner = "Ohne Flächen";
    ohne->bv = 0;
    ohne->Ae = 500;
    ohne->Au = 400;
    ohne->lle = 0.5;
    ohne->kbs = 1.5;
    ohne->di = 300;
    TDach *hof = p.AddDach();
    hof->Flache = 1000;
    hof->Beiwert = 90;
    hof->AddAbflussUID(rohr->uid);
    TDach *anderes = p.AddDach();
    anderes->Flache = 300;
    anderes->Beiwert = 100;

    c.BeginJob(&p, 7);
    EXPECT_EQ(Zeilen(7, 0), 2);
    EXPECT_EQ(W(30424), "Hofleitung");
    EXPECT_EQ(W(30443), "1000");
    EXPECT_EQ(W(30425), "900");
    EXPECT_EQ(W(30418), "27,0");
    Zeilen(7, 1);
    EXPECT_EQ(W(30424), "Ohne Flächen");
    EXPECT_EQ(W(30443), "500");
    EXPECT_EQ(W(30425), "400");
    EXPECT_EQ(W(30418), "12,0");
}

TEST_F(PrintControlAbfluss, ExportOfAPipeGivesNoRadius)
{
    p.SelectRinneRohrAbfluss(Rohr());
    QString v;
    int n = 0;
    c.GetExportValue(30444, v, n, 0);
    EXPECT_EQ(v, "---");
    c.GetExportValue(30438, v, n, 0);
    EXPECT_EQ(v, "Rohr");
}

TEST_F(PrintControl, AreaSumIsNoSimulationResult)
{
    TDach *a = p.AddDach();
    a->Anschluss = true;
    a->Flache = 150;
    TDach *b = p.AddDach();
    b->Anschluss = false;
    b->Flache = 40;
    // 150 m² connected, the terrace of 40 m² not: before and after the storage simulation.
    for (bool berechnet : {false, true}) {
        p.SimulationFinished = berechnet;
        EXPECT_EQ(W(30049), "150") << berechnet;
    }
    p.SimulationFinished = false;
    EXPECT_EQ(W(30023), "nicht berechnet");
}

// Hand calculation: Reinhold intensity of Dp = 15 min at n = 0,2, r15(1) = 120 l/(s*ha):
// 120 * 38 / (15 + 9) * (0,2^-0,25 - 0,369) = 214,006 l/(s*ha).
TEST_F(PrintControl, PumpShaftRainInTheFixedForm)
{
    auto *s = Aktiv<TPumpschacht>(viPS);
    p.VersickerungBerechnet = true;
    s->n = 0.2;
    s->r151 = 120;
    const struct
    {
        double Rmin, Dp;
        const char *Spende, *Dauer;
    } Faelle[] = {{300, 15, "300,0", "15,0"}, {150, 15, "214,0", "15,0"}, {350, 10, "350,0", "10,0"}};
    for (const auto &f : Faelle) {
        s->rmin = f.Rmin;
        s->Dp = f.Dp;
        EXPECT_EQ(W(30292), f.Spende) << f.Rmin;
        EXPECT_EQ(W(30293), f.Dauer) << f.Dp;
    }
}
