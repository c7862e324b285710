// The two example projects shipped for the projects' examples folder: built through the project
// API, every part calculated with the shipped example rain data (daily series and heavy-rain
// table of "Regenspenden/Beispiel-Niederschlagsdaten.rna"), saved with SaveProjektAs. The shipped
// files must load, calculate every part without error and save back unchanged.
//
// Writing the shipped files again (after a change of the file layout or of a design):
//   OB_WRITE_EXAMPLES=<repo>/data/Projekte/Beispiele build/ci/bin/model_tests --gtest_filter='Beispielprojekte.*'

#include "DesignTestSupport.h"

#include "Utanlage.h"
#include "uATVDVWKM153.h"
#include "uDach.h"
#include "uKOSTABReader.h"
#include "uMuldenV.h"
#include "uPumpe.h"
#include "uRainFormat.h"
#include "uRainTabControl.h"
#include "uRigolenV.h"
#include "uRinneRohrAbfluss.h"
#include "uSchachtV.h"
#include "uSpeichersimulation.h"
#include "uStdMeldungRecorder.h"
#include "uUeberflutungsnachweis.h"
#include "uVersBecken.h"
#include "uVersickerungItem.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

const char *kEinfamilienhaus = "Beispiel Einfamilienhaus.OB5";
const char *kGewerbe = "Beispiel Gewerbegrundstueck.OB5";
// The shipped rain data: found by its bare name in the user's rain data folder, where the first
// start of the program copies it.
const char *kRegendatei = "Beispiel-Niederschlagsdaten.rna";
const char *kTabelle = "KOSTRA-DWD-2020 Rasterfeld 49125";
// Corner values of that table (hN in mm: 15 min, 60 min, 12 h, 24 h, 48 h, 72 h; 1 a and 100 a).
const double kEckwerte[12] = {8.9, 23.8, 13.5, 36.1, 26.9, 72.6, 32.5, 88.1, 39.9, 108.2, 45.1, 122.2};

// A design rain as the design-rain selection stores it: the column of the heavy-rain table
// (0,5 1 2 5 10 20 50 100 a) and the caption of its entry.
QString Wiederkehrzeit(int Spalte)
{
    static const char *const t[] = {"0,5", "1,0", "2,0", "5,0", "10,0", "20,0", "50,0", "100,0"};
    static const char *const n[] = {"2,00", "1,00", "0,50", "0,20", "0,10", "0,05", "0,02", "0,01"};
    return QStringLiteral("%1;Wiederkehrzeit: %2 (1/a=%3)").arg(Spalte).arg(QLatin1String(t[Spalte]), QLatin1String(n[Spalte]));
}

// The design rain of a variant: the heavy-rain table of the example rain data, one return period,
// over the table's whole range of durations (5 min to 72 h), as the design-rain selection stores it.
void Bemessungsregen(TVersickerungItem *V, int Spalte)
{
    V->SetRDatenTyp(vrdt_SNT);
    V->SetSNTabellenName(QString::fromLatin1(kTabelle));
    V->SetSNTDauerstufen({Wiederkehrzeit(Spalte)});
    V->SetSharedParam(4, 5);
    V->SetSharedParam(5, 4320);
}

// One kind of draw-off point as the shipped table "OB5QH.DAT" gives it (rated flow in l/min,
// minimum flow pressure in m), Anzahl of them at the geodetic height HGeo above the pump and the
// pipe length LL from it.
void Entnahmestelle(TStrang *S, const QString &Name, int Anzahl, double QrMin, double HflMin, double HGeo, double LL)
{
    TPumpenarmatur *a = S->AddArmatur();
    a->Anschluss = true;
    a->Anzahl = Anzahl;
    a->Bezeichner = Name;
    a->QrMin = QrMin;
    a->HflMin = HflMin;
    a->HGeo = HGeo;
    a->LL = LL;
}

// The pump's line and fitting as the pump page chooses them from its lists: "Schlauch PE-HD DN32"
// and "Rückschlagventil DN32" with their loss coefficients.
void PumpenLeitung(TPumpe *P, double Hoehe, double Laenge, double Sonstige)
{
    P->hgeop = Hoehe;
    P->schlauchlaenge = Laenge;
    P->schlauchsel = 3;
    P->hfschlauch = 0.0000163;
    P->armatursel = 2;
    P->hfarmatur = 0.00011478;
    P->hschlauchsonst = Sonstige;
}

// rN(D; T) in l/(s*ha) of the corner-value table for a duration between 15 and 60 min:
// hN = u + w ln T with u, w interpolated double-logarithmically between 15 and 60 min.
double KostraSpende(double D, double T)
{
    const double w15 = (kEckwerte[1] - kEckwerte[0]) / std::log(100.0);
    const double w60 = (kEckwerte[3] - kEckwerte[2]) / std::log(100.0);
    const double f = std::log(D / 15.0) / std::log(4.0);
    const double u = std::exp(std::log(kEckwerte[0]) + f * (std::log(kEckwerte[2]) - std::log(kEckwerte[0])));
    const double w = std::exp(std::log(w15) + f * (std::log(w60) - std::log(w15)));
    return 166.6 / D * (u + w * std::log(T));
}

TDach *Flaeche(TProjekt &P, const QString &Name, int Flache, double Beiwert, TDachArt Art,
               TVersickerungItem *Variante, int FTyp, int FPunkte, const QString &FText)
{
    TDach *d = P.AddDach();
    d->Bezeichner = Name;
    d->Flache = Flache;
    d->Beiwert = Beiwert;
    d->Art = Art;
    d->FlaechenbelastungsTyp = FTyp;
    d->FlaechenbelastungsPunkte = FPunkte;
    d->FlaechenbelastungsText = FText;
    if (Variante)
        Variante->LinkDach(d);
    return d;
}

void Gewaesser(TVersickerungItem *V)
{
    V->GewaesserTyp = 12;
    V->GewaesserPunkte = 10;
    V->LuftTyp = 1;
    V->LuftPunkte = 1;
}

// ---- the one-family house: harvesting tank fed by the roof, swale for the overflow ----------

void BaueEinfamilienhaus(TProjekt &P)
{
    P.Aktenzeichen = QStringLiteral("BSP-EFH-01");
    P.Klient()->SetName(QStringLiteral("Muster"));
    P.Klient()->Vorname = QStringLiteral("Familie");
    P.Klient()->Strasse = QStringLiteral("Am Wiesengrund 7");
    P.Klient()->PLZ = QStringLiteral("12345");
    P.Klient()->Ort = QStringLiteral("Musterstadt");
    P.Klient()->Standort = QStringLiteral("Am Wiesengrund 7, 12345 Musterstadt, Flurstück 112/4");
    P.Klient()->ComposeBauherr();
    P.Planung()->Techniker = QStringLiteral("Beispiel");
    P.Grosse = 5000;
    P.Inhalt = 2500;
    P.Dauer = 1;
    P.Regenfilename = QString::fromLatin1(kRegendatei);

    TVerbraucher *wc = P.AddVerbraucher();
    wc->Anschluss = true;
    wc->Bezeichner = QStringLiteral("WC-Spülung");
    wc->UserBezeich = QStringLiteral("WC-Spülung Haushalt");
    wc->Personen = 4;
    wc->SetBedarf(24);
    wc->SetProgramm(1);
    wc->SetProgramm(0);
    TVerbraucher *wm = P.AddVerbraucher();
    wm->Anschluss = true;
    wm->Bezeichner = QStringLiteral("Waschmaschine");
    wm->UserBezeich = QStringLiteral("Waschmaschine");
    wm->Personen = 4;
    wm->SetBedarf(12);
    wm->SetProgramm(1);
    wm->SetProgramm(0);

    TVersickerungItem *v = P.AktiveVariante();
    v->VAName = QStringLiteral("Mulde Garten");
    v->VIndex = viMV;
    Gewaesser(v);
    v->BehandlungsText1 = QStringLiteral("D1 Versickerung durch 30 cm bewachsenen Oberboden");
    v->BehandlungsTyp1 = 1;
    v->BehandlungsPunkte1 = 0.10;

    TDach *dach = Flaeche(P, QStringLiteral("Satteldach"), 150, 80, daGebaeude, v, 2, 8,
                          QStringLiteral("F2 Dach- und Terrassenflächen in Wohn- und vergleichbaren Gewerbegebieten"));
    dach->Anschluss = true;
    dach->Filter = 90;
    dach->AnschlussUFN = true;
    TDach *terrasse = Flaeche(P, QStringLiteral("Terrasse"), 40, 75, daFlaeche, v, 2, 8,
                              QStringLiteral("F2 Dach- und Terrassenflächen in Wohn- und vergleichbaren Gewerbegebieten"));
    // The paved terrace is the area outside buildings of the flooding proof.
    terrasse->AnschlussUFN = true;

    Bemessungsregen(v, 3);
    v->SetSharedParam(1, 2e-5);
    v->SetZuschlagsfaktor(1.2);
    auto *mulde = v->SystemAs<TMuldenV>(viMV);
    mulde->AAs = 25;
    mulde->BemessungM153 = true;

    TRinneRohrAbfluss *fallrohr = P.AddRinneRohrAbfluss();
    // The link numbers are those of the first shipped files (a new item draws a random one).
    fallrohr->uid = 22470;
    fallrohr->bezeichner = QStringLiteral("Grundleitung Dach DN 100");
    fallrohr->bv = 0;
    fallrohr->Ae = dach->Flache;
    fallrohr->Au = std::round(dach->GetAu());
    fallrohr->di = 100;
    fallrohr->lle = 1;
    fallrohr->kbs = 1.0;
    dach->AddAbflussUID(fallrohr->uid);

    // A domestic waterworks in the basement draws from the garden tank (DIN 1989-1): suction pump
    // 2 m above the lowest water level, 10 m suction line PE-HD DN32 with a check valve DN32,
    // 1 m for the floating suction filter, NPSH of the pump 3 m; less than 30 m of pipe in the
    // house (0,2 m loss per metre), residential building. The draw-off points are the consumers
    // of the demand page: the washing machine in the utility room, the cisterns of the two floors.
    TPumpe *pumpe = P.Pumpe();
    pumpe->saugpumpe = true;
    PumpenLeitung(pumpe, 2, 10, 1);
    pumpe->enpsh = 3;
    pumpe->haustypsel = 0;
    pumpe->hhausnetz = 0.2;
    pumpe->gkfsel = 1;
    TStrang *eg = P.AddStrang();
    eg->Bezeichner = QStringLiteral("Erdgeschoss");
    Entnahmestelle(eg, QStringLiteral("Waschmaschine"), 1, 9, 5, 1, 5);
    Entnahmestelle(eg, QStringLiteral("WC Erdgeschoss"), 1, 7.8, 5, 3, 10);
    TStrang *og = P.AddStrang();
    og->Bezeichner = QStringLiteral("Obergeschoss");
    Entnahmestelle(og, QStringLiteral("WC Obergeschoss"), 1, 7.8, 5, 6, 15);

    TUeberflutungsnachweis *u = P.Ueberflutungsnachweis();
    u->AGes = 190;
    u->AFag = 40;
    u->CFag = 0.75;
    u->D = 10;
    u->N = 30;
    u->rD30 = std::round(KostraSpende(10, 30) * 10) / 10;
    u->rD2 = std::round(KostraSpende(10, 2) * 10) / 10;
}

// ---- the commercial plot: trench for the hall roof, shaft for the side roof, retention of the
// yard with a throttled outflow ---------------------------------------------------------------

void BaueGewerbe(TProjekt &P)
{
    P.Aktenzeichen = QStringLiteral("BSP-GEW-02");
    P.Klient()->SetName(QStringLiteral("Beispiel Logistik GmbH"));
    P.Klient()->Strasse = QStringLiteral("Industriestraße 12");
    P.Klient()->PLZ = QStringLiteral("54321");
    P.Klient()->Ort = QStringLiteral("Beispielstadt");
    P.Klient()->Standort = QStringLiteral("Gewerbegebiet Nord, Industriestraße 12");
    P.Klient()->ComposeBauherr();
    P.Planung()->Techniker = QStringLiteral("Beispiel");
    P.Regenfilename = QString::fromLatin1(kRegendatei);
    // Rainwater of the side building's roof feeds a tank for the toilets of the offices.
    P.Grosse = 6000;
    P.Inhalt = 3000;
    P.Dauer = 1;
    TVerbraucher *wc = P.AddVerbraucher();
    wc->Anschluss = true;
    wc->Bezeichner = QStringLiteral("WC-Spülung");
    wc->UserBezeich = QStringLiteral("WC-Spülung Büro und Sozialräume");
    wc->Personen = 20;
    wc->SetBedarf(12);
    wc->SetProgramm(1);
    wc->SetProgramm(0);

    TVersickerungsItems *items = P.VersickerungsItems();
    TVersickerungItem *rigole = P.AktiveVariante();
    rigole->VAName = QStringLiteral("Rigole Hallendach");
    rigole->VIndex = viRV;
    TVersickerungItem *schacht = items->AddItem();
    schacht->VAName = QStringLiteral("Schacht Nebengebäude");
    schacht->VIndex = viSV;
    TVersickerungItem *rueckhalt = items->AddItem();
    rueckhalt->VAName = QStringLiteral("Rückhaltung Hof");
    rueckhalt->VIndex = viRH;

    TDach *halle = Flaeche(P, QStringLiteral("Hallendach"), 1200, 90, daGebaeude, rigole, 3, 12,
                           QStringLiteral("F3 Dachflächen mit üblichen Anteilen unbeschichteter Metalle"));
    halle->AnschlussUFN = true;
    TDach *neben = Flaeche(P, QStringLiteral("Nebengebäude"), 300, 90, daGebaeude, schacht, 2, 8,
                           QStringLiteral("F2 Dach- und Terrassenflächen in Wohn- und vergleichbaren Gewerbegebieten"));
    neben->AnschlussUFN = true;
    neben->Anschluss = true; // feeds the tank
    TDach *hof = Flaeche(P, QStringLiteral("Hof und Stellplätze"), 2000, 85, daFlaeche, rueckhalt, 3, 12,
                         QStringLiteral("F3 Hofflächen und Pkw-Parkplätze ohne häufigen Fahrzeugwechsel"));
    // The paved yard is the area outside buildings of the flooding proof.
    hof->AnschlussUFN = true;

    Gewaesser(rigole);
    rigole->BehandlungsText1 = QStringLiteral("Sedimentationsanlage vor der Rigole (Herstellerangabe)");
    rigole->BehandlungsTyp1 = 0;
    rigole->BehandlungsPunkte1 = 0.65;
    Bemessungsregen(rigole, 3);
    rigole->SetSharedParam(1, 5e-5);
    rigole->SetZuschlagsfaktor(1.2);
    auto *r = rigole->SystemAs<TRigolenV>(viRV);
    r->b = 2.0;
    r->h = 1.0;
    r->s = 0.35;
    r->BemessungM153 = true;

    Gewaesser(schacht);
    Bemessungsregen(schacht, 3);
    schacht->SetSharedParam(1, 1e-4);
    schacht->SetZuschlagsfaktor(1.2);
    auto *s = schacht->SystemAs<TSchachtV>(viSV);
    s->rd = 1.0;
    s->rw = 0.1;
    s->Zulauf = 0.5;
    s->rt = 5;
    s->st = 60;
    s->BemessungM153 = true;

    Bemessungsregen(rueckhalt, 2);
    // Loam under the yard: too tight for infiltration, hence the retention with a throttle.
    rueckhalt->SetSharedParam(1, 1e-6);
    rueckhalt->SetZuschlagsfaktor(1.2);
    rueckhalt->SetQdr(15);
    auto *rr = rueckhalt->SystemAs<TRegenRR>(viRH);
    rr->Qdrv = 0;
    // Dry-weather flow of the yard's drainage (wash-down water of the loading area); the page
    // takes only a value above 0.
    rr->Qt24 = 0.1;
    rr->tf = 0;

    TRinneRohrAbfluss *rinne = P.AddRinneRohrAbfluss();
    rinne->uid = 22033;
    rinne->bezeichner = QStringLiteral("Kastenrinne Hofzufahrt");
    rinne->bv = 2;
    // The box gutter at the yard's entrance takes the whole yard (Au = 2000 * 0,85 = 1700 m²,
    // QBem = 51,0 l/s); 0,30 m wide and deep it carries 102,8 l/s.
    rinne->Ae = hof->Flache;
    rinne->Au = std::round(hof->GetAu());
    rinne->b = 0.3;
    rinne->h = 0.3;
    rinne->m_l = 0.3;
    rinne->kbs = 75;
    rinne->lle = 0.5;
    rinne->regenspende = 300;
    TRinneRohrAbfluss *rohr = P.AddRinneRohrAbfluss();
    rohr->uid = 7705;
    rohr->bezeichner = QStringLiteral("Sammelleitung Hallendach DN 250");
    rohr->bv = 0;
    rohr->Ae = halle->Flache;
    rohr->Au = std::round(halle->GetAu());
    rohr->di = 250;
    rohr->lle = 0.5;
    rohr->kbs = 1.0;
    rohr->regenspende = 300;
    halle->AddAbflussUID(rohr->uid);
    hof->AddAbflussUID(rinne->uid);

    // A submersible pump in the tank feeds the cisterns of the side building's two floors
    // (DIN 1989-1): 3 m from the pump up to the switching unit, 15 m pressure line PE-HD DN32 with
    // a check valve DN32; 50 m of pipe in the building (between 30 and 80 m: 0,15 m loss per
    // metre), office building.
    TPumpe *pumpe = P.Pumpe();
    pumpe->saugpumpe = false;
    PumpenLeitung(pumpe, 3, 15, 0);
    pumpe->haustypsel = 1;
    pumpe->hhausnetz = 0.15;
    pumpe->gkfsel = 2;
    TStrang *eg = P.AddStrang();
    eg->Bezeichner = QStringLiteral("Erdgeschoss");
    Entnahmestelle(eg, QStringLiteral("Spülkasten WC"), 4, 7.8, 5, 1, 20);
    TStrang *og = P.AddStrang();
    og->Bezeichner = QStringLiteral("Obergeschoss");
    Entnahmestelle(og, QStringLiteral("Spülkasten WC"), 4, 7.8, 5, 4, 30);

    TUeberflutungsnachweis *u = P.Ueberflutungsnachweis();
    // The active design is the trench of the hall roof.
    P.SelectVersickerungItem(0);

    u->AGes = 3500;
    u->AFag = 2000;
    u->CFag = 0.85;
    u->D = 10;
    u->N = 30;
    u->rD30 = std::round(KostraSpende(10, 30) * 10) / 10;
    u->rD2 = std::round(KostraSpende(10, 2) * 10) / 10;
}

class Beispielprojekte : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString root = m_dir.filePath("Regenspenden/");
        QDir().mkpath(root + "Eigene");
        QDir().mkpath(root + "Kostra");
        QDir().mkpath(root + "Temp");
        TRainTabControl::FolderProvider = [root] {
            return TRainFolders{root, root + "Eigene/", root + "Kostra/", root + "Temp/"};
        };
    }
    void TearDown() override { TRainTabControl::FolderProvider = nullptr; }

    // The shipped rain data in the rain data folder, where the first start puts it; the project
    // finds it there by its bare name.
    void Regendaten(TProjekt &P)
    {
        const QString ziel = m_dir.filePath(QStringLiteral("Regenspenden/") + QString::fromLatin1(kRegendatei));
        if (!QFileInfo::exists(ziel)) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(OB_SOURCE_DATA "/Regenspenden/") + QString::fromLatin1(kRegendatei), ziel));
        }
        QFile(ziel).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        TRainTabControl &c = *P.RainTabControl();
        c.SetFileName(P.Regenfilename);
        ASSERT_TRUE(c.ReadRainInfo());
        EXPECT_EQ(QFileInfo(c.FileName).fileName(), QString::fromLatin1(kRegendatei));
    }

    // The design rains of a variant as the editor's run takes them from the heavy-rain table.
    QStringList Stufen(TProjekt &P, TVersickerungItem *V)
    {
        TKOSTABReader *reader = P.RainTabControl()->Reader.get();
        EXPECT_EQ(reader->LoadBufferFromRainFile(V->GetSNTabellenName(), P.RainTabControl()->FileName), 0);
        QStringList list;
        for (const QString &stufe : V->GetSNTDauerstufen()) {
            list << QStringLiteral("*");
            EXPECT_TRUE(reader->GetDauerstufenList(stufe.section(QLatin1Char(';'), 0, 0).toInt(), list, false));
        }
        return list;
    }

    // Every part of a project: storage simulation, each variant's active design and its
    // DWA-M 153 assessment, each discharge item and the flooding proof.
    void BerechneAlles(TProjekt &P, const QString &Name)
    {
        SCOPED_TRACE(Name.toStdString());
        Regendaten(P);
        if (P.Grosse > 0) {
            P.PrepareTankVariants();
            EXPECT_TRUE(P.SimulateStorage());
            EXPECT_TRUE(P.SimulationFinished);
            EXPECT_GT(P.GetAnlageResult(2)->Zaehltage, 300);
            for (const auto &v : P.Verbraucher())
                EXPECT_GT(v->GetBedarf(), 0) << v->Bezeichner.toStdString();
        }
        TVersickerungsItems *items = P.VersickerungsItems();
        for (int i = 0; i < items->GetItemCount(); ++i) {
            TVersickerungItem *v = items->GetItem(i);
            SCOPED_TRACE(v->VAName.toStdString());
            P.SelectVersickerungItem(i);
            TCustomVersickerung *sys = v->GetActiveSystem();
            ASSERT_TRUE(sys);
            const QStringList stufen = Stufen(P, v);
            ASSERT_FALSE(stufen.isEmpty());
            if (auto *rr = dynamic_cast<TRegenRR *>(sys)) {
                EXPECT_EQ(rr->BerechneRueckhaltung(stufen), 1) << AllMeldungen(*rr).toStdString();
            } else {
                EXPECT_TRUE(sys->Berechne(true, true, stufen, {})) << AllMeldungen(*sys).toStdString();
            }
            EXPECT_GE(sys->Status, 1) << AllMeldungen(*sys).toStdString();
            if (sys->BemessungM153) {
                EXPECT_EQ(v->M153()->GetFehlerFlags(), 0) << v->M153()->GetFehlerText().toStdString();
                EXPECT_TRUE(v->M153()->IsBehandlungAusreichend());
                EXPECT_FALSE(v->M153()->PrintString(QStringLiteral(OB_SOURCE_DATA "/Drucken")).isEmpty());
            }
        }
        P.SelectVersickerungItem(0);
        EXPECT_TRUE(P.Pumpe()->Berechne());
        EXPECT_TRUE(P.PumpeBerechnet);
        EXPECT_GT(P.Pumpe()->gesamt, 0.0);
        for (const auto &a : P.RinneRohrAbfluesse())
            EXPECT_TRUE(a->Berechne()) << a->bezeichner.toStdString() << ": " << a->Fehlertext.toStdString();
        EXPECT_TRUE(P.Ueberflutungsnachweis()->Berechne()) << P.Ueberflutungsnachweis()->Fehlertext.toStdString();
        EXPECT_GT(P.Ueberflutungsnachweis()->V, 0.0);
    }

    QByteArray Lies(const QString &Path)
    {
        QFile f(Path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Path.toStdString();
        return f.readAll();
    }

    QTemporaryDir m_dir;
    TStdMeldungRecorder m_meldungen;
};

} // namespace

// Builds both projects, calculates them and saves them; with OB_WRITE_EXAMPLES the files go into
// that folder (the shipped examples), otherwise only into a temporary one.
TEST_F(Beispielprojekte, BuildCalculateAndSave)
{
    const QString ziel = qEnvironmentVariable("OB_WRITE_EXAMPLES");
    const struct
    {
        const char *Datei;
        std::function<void(TProjekt &)> Baue;
    } projekte[] = {{kEinfamilienhaus, BaueEinfamilienhaus}, {kGewerbe, BaueGewerbe}};
    for (const auto &pr : projekte) {
        TProjekt p;
        pr.Baue(p);
        BerechneAlles(p, QString::fromLatin1(pr.Datei));
        const QString datei = m_dir.filePath(QString::fromLatin1(pr.Datei));
        ASSERT_TRUE(p.SaveProjektAs(datei));
        if (!ziel.isEmpty()) {
            QDir().mkpath(ziel);
            ASSERT_TRUE(p.SaveProjektAs(QDir(ziel).filePath(QString::fromLatin1(pr.Datei))));
        }
    }
    EXPECT_EQ(m_meldungen.Count(), 0);
}

// The shipped examples load, calculate every part without error and save back unchanged.
TEST_F(Beispielprojekte, ShippedExamplesEndToEnd)
{
    for (const char *name : {kEinfamilienhaus, kGewerbe}) {
        SCOPED_TRACE(name);
        const QString quelle = QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/") + QString::fromLatin1(name);
        const QByteArray original = Lies(quelle);
        ASSERT_FALSE(original.isEmpty());
        TProjekt p;
        QString message;
        ASSERT_TRUE(p.LoadProjekt(quelle, message)) << message.toStdString();
        EXPECT_TRUE(p.UnreadableSystems.isEmpty()) << p.UnreadableSystems.join(", ").toStdString();
        // Each discharge calculation stores the areas the areas linked to it give, as the
        // calculator window works them out; printed from the main window it shows the same.
        for (const auto &a : p.RinneRohrAbfluesse()) {
            SCOPED_TRACE(a->bezeichner.toStdString());
            double ae = 0, au = 0;
            for (const auto &d : p.Daecher())
                if (d->HasAbflussUID(a->uid)) {
                    ae += d->Flache;
                    au += std::round(d->GetAu());
                }
            EXPECT_GT(au, 0.0);
            EXPECT_DOUBLE_EQ(a->Ae, ae);
            EXPECT_DOUBLE_EQ(a->Au, au);
        }
        BerechneAlles(p, QString::fromLatin1(name));
        const QString kopie = m_dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(p.SaveProjektAs(kopie));
        const QByteArray gespeichert = Lies(kopie);
        if (p.SavedWithVersion == ProgramVersionText()) {
            EXPECT_TRUE(gespeichert == original) << "the saved project differs from the shipped one";
        }
        // Whatever program version wrote it: loading and saving again changes nothing.
        TProjekt q;
        ASSERT_TRUE(q.LoadProjekt(kopie, message)) << message.toStdString();
        BerechneAlles(q, QString::fromLatin1(name));
        const QString zweite = m_dir.filePath(QStringLiteral("2_") + QString::fromLatin1(name));
        ASSERT_TRUE(q.SaveProjektAs(zweite));
        EXPECT_TRUE(Lies(zweite) == gespeichert);
    }
    EXPECT_EQ(m_meldungen.Count(), 0);
}
