// From the system editor to the printed design report for the swale, pipe trench, swale-trench,
// basin, rain retention space, green roof and rain retention storage: each design is set up on the
// 400 m² roof, calculated with the editor's command and printed, and its key numbers (worked out by
// hand in the comments) are looked for in the PDF's text.

#include "DruckEndeZuEnde.h"

#include "uGruendach.h"
#include "uMuldenRigolenV.h"
#include "uMuldenV.h"
#include "uRigolenV.h"
#include "uVersBecken.h"

#include <functional>
#include <ostream>
#include <vector>

namespace {

// The heavy-rain table "Musterstadt" has the steps D = 5, 15, 90, 120 min with
//   r = 353,3, 206,7, 59,4, 47,8 l/(s*ha) in the column T = 10 a (n = 0,1) and
//   r = 236,7, 138,9, 41,5, 33,2 l/(s*ha) in the column T = 2 a (n = 0,5).
// The Reinhold designs run on r15(1) = 120 l/(s*ha), n = 0,2, where
//   n^-0,25 - 0,369 = 1,495349 - 0,369 = 1,126349.
struct TeilAFall
{
    const char *Name;
    int Typ;
    const char *Spalte; // the heavy-rain table's column chosen, none for Reinhold
    std::function<void(TVersickerungItem *)> Setze;
    std::vector<const char *> Zeilen; // patterns of lines the report must hold ("!": must not hold)
};

// A trench 1 m wide with 35 % voids around one pipe di = 0,30 m, da = 0,35 m, designed as
// Berechnungsart with kf of the side walls kfS.
TRoRilV *RohrRigole(TVersickerungItem *v, TRigolenVBerechnungsart Berechnungsart, double kfS)
{
    auto *r = static_cast<TRoRilV *>(v->System(viRR));
    r->Berechnungsart = Berechnungsart;
    r->b = 1;
    r->s = 0.35;
    r->d_dd_QuerschnittsForm = 0;
    r->d = 0.3;
    r->dd = 0.35;
    r->rohrstraenge = 1;
    r->kfSeitenflaechen = kfS;
    return r;
}

// The swale-trench of the swale-trench cases, without throttle: swale As = 60 m² on kf = 1E-4 m/s,
// trench b = bM = 0,8 m, h = 0,6 m, s = 0,35, kfR = kfS = 1E-4 m/s, its length designed on the
// 10-year column.
TMuldenRigolenV *MuldenRigole(TVersickerungItem *v)
{
    v->SetSharedParam(1, 1e-4);
    auto *m = static_cast<TMuldenRigolenV *>(v->System(viMR));
    m->AlternativBerechnung = false;
    m->zAnhandAAsVorgabe = true;
    m->AAs = 60;
    m->bMulde = 0.8;
    m->b = 0.8;
    m->h = 0.6;
    m->s = 0.35;
    m->AlsRohrRigole = false;
    m->UeberlaufDrossel = false;
    m->QDrossel = 0;
    m->Berechnungsart = Berechne_Laenge;
    m->kfRigole = 1e-4;
    m->kfSeitenflaechen = 1e-4;
    m->RDatenTypRigole = vrdt_SNT;
    m->SNTabellenNameRigole = QStringLiteral("Musterstadt");
    m->SNTDauerstufenRigole = {QString::fromLatin1(Zehnjaehrlich)};
    return m;
}

std::vector<TeilAFall> Faelle()
{
    return {
        // Swale with a given area As = 80 m², kf = 1E-5 m/s, on Reinhold (no surcharge there).
        // Qs = 80 * 1E-5 / 2 = 4E-4 m³/s; critical duration
        //   D = sqrt((400 + 80) * 1,126349 * 3,42E-5 * 120 / 4E-4) - 9 = sqrt(5547,05) - 9 = 65,48 min,
        //   r = 120 * 38 / 74,48 * 1,126349 = 120 * 0,57468 = 68,96 l/(s*ha),
        //   Qz = 480 * 68,96E-7 = 3,310154E-3 m³/s,
        //   V = (3,310154E-3 - 4E-4) * 65,48 * 60 = 11,43 m³, z = 11,43 / 80 = 0,143 m,
        //   tE = 0,143 / 1E-5 * 2 / 3600 = 7,94 h.
        {"Swale", viMV, nullptr,
         [](TVersickerungItem *v) {
             v->SetSharedParam(1, 1e-5);
             auto *m = static_cast<TMuldenV *>(v->System(viMV));
             m->AlternativBerechnung = false;
             m->AAs = 80;
         },
         {"Versickerungsfläche As\\s+80,0 m²", "Maßgebende Regendauer D\\s+65,5 min",
          "Maßgebende Regenspende rD\\(n\\)\\s+69,0 l/\\(s·ha\\)", "Zeitbeiwert\\s+0,575",
          "Zufluss Qzu\\s+3,310154 l/s", "Versickerungsrate Qs\\s+0,400000 l/s",
          "Erforderliches Muldenvolumen V\\s+11,4 m³", "Einstautiefe der Mulde\\s+0,14 m", "Entleerungszeit\\s+7,9 h",
          "Schaubild: Muldenversickerung"}},

        // Swale of the alternative method on the 10-year column: given depth z = 0,1 m, kf = 1E-4 m/s,
        // fz = 1,15: As = 400 * r * 1E-7 / (0,1 / (D*60*fz) - r * 1E-7 + 5E-5)
        //   D = 5: 0,014132 / 3,045251E-4 = 46,41 m²;  D = 15: 0,008268 / 1,259484E-4 = 65,65 m² (governing);
        //   D = 90: 0,002376 / 6,016306E-5 = 39,49 m²;  D = 120: 0,001912 / 5,729729E-5 = 33,37 m².
        // V = 65,646 * 0,1 = 6,56 m³, tE = 0,1 / 1E-4 * 2 / 3600 = 0,56 h; inflow of the governing rain
        // (400 + 65,646) * 206,7E-7 = 9,624902E-3 m³/s, infiltration 65,646 * 5E-5 = 3,282298E-3 m³/s.
        {"SwaleGivenDepth", viMV, Zehnjaehrlich,
         [](TVersickerungItem *v) {
             v->SetSharedParam(1, 1e-4);
             auto *m = static_cast<TMuldenV *>(v->System(viMV));
             m->AlternativBerechnung = true;
             m->tiefe = 0.1;
         },
         {"Einstautiefe der Mulde\\s+0,10 m", "Maßgebende Regendauer D\\s+15,0 min",
          "Maßgebende Regenspende rD\\(n\\)\\s+206,7 l/\\(s·ha\\)", "Zufluss Qzu\\s+9,624902 l/s",
          "Versickerungsrate Qs\\s+3,282298 l/s", "Erforderliche Versickerungsfläche der Mulde As\\s+65,6 m²",
          "Muldenvolumen V\\s+6,6 m³", "Entleerungszeit\\s+0,6 h", "5,00\\s+353,30\\s+0,10\\s+46,41 m²",
          "15,00\\s+206,70\\s+0,10\\s+65,65 m²", "90,00\\s+59,40\\s+0,10\\s+39,49 m²",
          "120,00\\s+47,80\\s+0,10\\s+33,37 m²"}},

        // Pipe trench b = 1 m, h = 0,8 m, s = 0,35, one pipe di = 0,30 m, da = 0,35 m, kf = kfS = 5E-4 m/s,
        // on Reinhold. Storage coefficient
        //   sneu = ((0,09 / 0,35 - 0,1225) * pi/4 + 0,8) * 0,35 / 0,8 = 0,396265;
        // q = 1 * 2,5E-4 + 2,5E-4 * 0,4 = 3,5E-4 m³/(s*m), D = sqrt(9 * 0,8 * 0,396265 / (60 * 3,5E-4)) = 11,66 min,
        //   r = 120 * 38 / 20,66 * 1,126349 = 248,65 l/(s*ha), Qz = 400 * 248,65E-7 = 9,946072E-3 m³/s,
        //   L = Qz * 699,36 / (0,317012 + 699,36 * 2,5E-4 + 699,36 * 1E-4) = 6,955921 / 0,561788 = 12,38 m;
        // storage 12,38 * 0,8 * 0,396265 = 3,93 m³, excavation 12,38 * 0,8 = 9,91 m³,
        // Qs = (1 + 0,4) * 12,38 * 2,5E-4 = 4,333591E-3 m³/s.
        {"PipeTrench", viRR, nullptr,
         [](TVersickerungItem *v) { RohrRigole(v, Berechne_Laenge, 5e-4)->h = 0.8; },
         {"Speicherkoeffizient der Rohr-Rigole\\s+0,40", "Maßgebende Regendauer D\\s+11,7 min",
          "Maßgebende Regenspende rD\\(n\\)\\s+248,7 l/\\(s·ha\\)", "Zufluss Qzu\\s+9,946072 l/s",
          "Versickerungsrate Qs\\s+4,333591 l/s", "Erforderliche Rigolenlänge L\\s+12,38 m",
          "Nutzbare Höhe h der Rigole\\s+0,80 m", "!Rigolenhöhe h|Vorgegebene Rigolenlänge", "Speichervolumen\\s+3,9 m³",
          "Aushubvolumen der Rigole\\s+9,9 m³"}},

        // Pipe trench of given length L = 20 m on the 10-year column, height designed: b = 1 m, s = 0,35,
        // one pipe di = 0,30 m, da = 0,35 m, kf = kfS = 5E-5 m/s, fz = 1,15. Per metre the pipe adds
        // Ap = pi/4 * (0,09 - 0,35 * 0,1225) = 0,0370119 m² of storage to b * h * s, so
        // h = (400 * r * 1E-7 - L * b * kf/2 - L * Ap / c) / (L * (b * s / c + kf/4)), c = D*60*fz:
        //   D = 5: 0,559 m;  D = 15: 1,006 m;  D = 90: 1,2756 m (governing);  D = 120: 1,207 m.
        // Storage coefficient at that height ((0,09/0,35 - 0,1225) * pi/4 + 1,2756) * 0,35 / 1,2756 = 0,379;
        // storage 20 * 1,2756 * 0,379 = 9,7 m³, excavation 20 * 1,2756 = 25,5 m³,
        // Qs = (1 + 0,6378) * 20 * 2,5E-5 = 0,818904 l/s, Qz = 400 * 59,4E-7 = 2,376 l/s.
        {"PipeTrenchHeight", viRR, Zehnjaehrlich,
         [](TVersickerungItem *v) {
             v->SetSharedParam(1, 5e-5);
             RohrRigole(v, Berechne_Hoehe, 5e-5)->L = 20;
         },
         {"Vorgegebene Rigolenlänge L\\s+20,00 m", "Erforderliche Rigolenhöhe h\\s+1,28 m",
          "!Erforderliche Rigolenlänge|Nutzbare Höhe h", "Speicherkoeffizient der Rohr-Rigole\\s+0,38",
          "Maßgebende Regendauer D\\s+90,0 min", "Zufluss Qzu\\s+2,376000 l/s", "Versickerungsrate Qs\\s+0,818904 l/s",
          "Speichervolumen\\s+9,7 m³", "Aushubvolumen der Rigole\\s+25,5 m³", "Häufigkeit n \\[1/a\\]\\s+Rigolenhöhe",
          "5,00\\s+353,30\\s+0,10\\s+0,56 m",
          "15,00\\s+206,70\\s+0,10\\s+1,01 m", "90,00\\s+59,40\\s+0,10\\s+1,28 m",
          "120,00\\s+47,80\\s+0,10\\s+1,21 m"}},

        // Swale-trench on the heavy-rain table for swale and trench, fz = 1,15. Swale As = 60 m²,
        // kf of the swale bed 1E-4; trench b = bM = 0,8 m, h = 0,6 m, s = 0,35, kfR = kfS = 1E-4 m/s.
        // Swale: V = D*60*fz * ((400 + 60) * r * 1E-7 - 60 * 5E-5)
        //   D = 5: 345 * 0,0132518 = 4,57 m³;  D = 15: 1035 * 0,0065082 = 6,74 m³ (governing);
        //   D = 90 and 120: the infiltration exceeds the inflow (no volume).
        // z = 6,736 / 60 = 0,112 m (from the given area), tE = 0,112 / 1E-4 * 2 / 3600 = 0,62 h;
        // inflow of the governing swale rain 460 * 206,7E-7 = 9,5082E-3 m³/s, infiltration 60 * 5E-5 = 3E-3.
        // Trench, T = D*60*fz: L = (460 * r * 1E-7 - 6,736 / T) / (5E-5 * 0,3 + 5E-5 * 0,8 + 0,8*0,6*0,35 / T)
        //   D = 5:   0,016252 - 0,019525 < 0: no length
        //   D = 15:  0,003 / 2,173188E-4 = 13,80 m
        //   D = 90:  0,0016477 / 8,205314E-5 = 20,08 m (governing)
        //   D = 120: 0,0013853 / 7,528986E-5 = 18,40 m
        // Storage 20,081 * 0,8 * 0,6 * 0,35 = 3,374 m³, excavation 20,081 * 0,48 = 9,639 m³,
        // trench area (0,3 + 0,8) * 20,081 = 22,1 m², Qs = 22,089 * 1E-4 / 2 = 0,001104449 m³/s,
        // swale area needed L * bM = 16,065 m².
        {"SwaleTrench", viMR, Zehnjaehrlich, [](TVersickerungItem *v) { MuldenRigole(v); },
         {"Maßgebende Regendauer D\\s+15,0 min", "Zufluss Qzu\\s+9,508200 l/s", "Versickerungsrate Qs\\s+3,000000 l/s",
          "Muldenvolumen\\s+6,7 m³", "Erforderliche Muldenfläche\\s+16,065 m²",
          "Entleerungszeit der Mulde\\s+0,6 h", "Maßgebende Regendauer der Rigole\\s+90,0 min",
          "Regenspende der Rigole\\s+59,4 l/\\(s·ha\\)", "Häufigkeit der Rigole\\s+0,10 1/a",
          "Versickerungsfläche der Rigole\\s+22,1 m²", "Versickerungsrate der Rigole\\s+0,001104449 m³/s",
          "Erforderliche Rigolenlänge\\s+20,081 m", "Speichervolumen der Rigole\\s+3,374 m³",
          "Aushubvolumen der Rigole\\s+9,639 m³", "5,00\\s+353,30\\s+0,10\\s+4,57 m³",
          "15,00\\s+206,70\\s+0,10\\s+6,74 m³", "15,00\\s+206,70\\s+0,10\\s+13,80 m", "90,00\\s+59,40\\s+0,10\\s+20,08 m",
          "120,00\\s+47,80\\s+0,10\\s+18,40 m"}},

        // The same swale-trench with a throttle of 0,5 l/s out of the trench (Qd = 5E-4 m³/s); the swale
        // is unchanged (VMulde = 6,736 m³). L = (460 * r * 1E-7 - 5E-4 - 6,736 / T) / M:
        //   D = 15: 0,0025 / 2,173188E-4 = 11,50 m;  D = 90: 0,0011477 / 8,205314E-5 = 13,99 m (governing);
        //   D = 120: 0,00088528 / 7,528986E-5 = 11,76 m.
        // Storage 13,987 * 0,168 = 2,350 m³, excavation 13,987 * 0,48 = 6,714 m³.
        {"SwaleTrenchWithThrottle", viMR, Zehnjaehrlich,
         [](TVersickerungItem *v) {
             TMuldenRigolenV *m = MuldenRigole(v);
             m->UeberlaufDrossel = true;
             m->Drosselabflusseinheit = 0;
             m->QDrossel = 0.5;
         },
         {"Überlauf mit Drosselabfluss\\s+Ja", "Gewählter Drosselabfluss\\s+0,50 l/s",
          "Drosselabfluss\\s+0,000500 m³/s", "Muldenvolumen\\s+6,7 m³",
          "Maßgebende Regendauer der Rigole\\s+90,0 min", "Erforderliche Rigolenlänge\\s+13,987 m",
          "Speichervolumen der Rigole\\s+2,350 m³", "Aushubvolumen der Rigole\\s+6,714 m³",
          "15,00\\s+206,70\\s+0,10\\s+11,50 m", "90,00\\s+59,40\\s+0,10\\s+13,99 m",
          "120,00\\s+47,80\\s+0,10\\s+11,76 m"}},

        // Basin, qs = 20 l/(s*ha), fz = 1,15, fa = 1, no throttle; Qsq = 0,04 ha * 20 / 1000 = 8E-4 m³/s.
        // V(D) = (0,04 * 0,001 * r - 8E-4) * D * 60 * 1,15
        //   D = 5: 0,013332 * 345 = 4,60 m³;   D = 15: 0,007468 * 1035 = 7,73 m³;
        //   D = 90: 0,001576 * 6210 = 9,79 m³ (governing);   D = 120: 0,001112 * 8280 = 9,21 m³.
        // Geometry T = 1 m, slope 1:2, base 4 m x 3 m: Asohle = 12 m², A0 = 8 * 7 = 56 m²,
        //   V = (sqrt(12 * 56) + 12 + 56) * 1 / 3 = 31,31 m³; kf = 5E-4: qs,min = 2,5E-4 * 12 = 0,0030,
        //   qs,max = 2,5E-4 * 56 = 0,0140, qs,m = 0,0085 m³/s; tE = 1 * 2 / 5E-4 / 3600 = 1,11 h.
        {"Basin", viVB, Zehnjaehrlich,
         [](TVersickerungItem *v) {
             auto *b = static_cast<TVersBecken *>(v->System(viVB));
             b->vb_qsIn = 20;
             b->vb_BTiefe = 1;
             b->vb_BoeschNeigung = 2;
             b->vb_Seitenlaenge = 4;
             b->vb_Seitenbreite = 3;
         },
         {"Spezifische Versickerungsrate qs\\s+20,000 l/\\(s·ha\\)", "Maßgebende Regendauer D\\s+90,0 min",
          "Maßgebende Regenspende rD\\(n\\)\\s+59,4 l/\\(s·ha\\)", "Erforderliches Beckenvolumen\\s+9,8 m³", "Errechnetes Beckenvolumen\\s+31,3 m³",
          "Fläche der Beckensohle\\s+12,00 m²", "Fläche bei Vollstau\\s+56,00 m²",
          "Mittlere Versickerungsrate\\s+0,0085 m³/s", "Minimale Versickerungsrate\\s+0,0030 m³/s",
          "Maximale Versickerungsrate\\s+0,0140 m³/s", "Entleerungszeit\\s+1,11 h", "5,00\\s+353,30\\s+0,10\\s+4,60 m³",
          "15,00\\s+206,70\\s+0,10\\s+7,73 m³", "90,00\\s+59,40\\s+0,10\\s+9,79 m³",
          "120,00\\s+47,80\\s+0,10\\s+9,21 m³"}},

        // Rain retention space on the 2-year column (n = 0,5): the roof counts half (Au = 200 m² of
        // AE = 400 m²), qdr = 30 l/(s*ha) on AE, Qt24 = 0,2 l/s, Qdr,v = 0,6 l/s, tf = 10 min, fz = 1,15.
        // Qdr,ges = 30 * 0,04 = 1,2 l/s; qdr,r,u = (1,2 - 0,6 - 0,2) / 0,02 = 20 l/(s*ha).
        // fZ = 1 - (1E-7 - 8E-7 + 1E-7) * 8000 + (1,6E-5 - 9,15E-5 + 1,14E-5) * 400 + (1,8E-4 - 1,25E-3 + 1,56E-4) * 20
        //    = 1 + 0,0048 - 0,02564 - 0,01828 = 0,96088;
        // fA = (0,6134 * 0,5 + 0,3866) * 0,96088 - (0,6134 * 0,5 - 0,6134) = 0,666178 + 0,3067 = 0,972878.
        // Vs = (r - 20) * D * 1,15 * 0,972878 * 0,06, V = 0,02 * Vs:
        //   D = 5: 72,73 -> 1,45 m³;  D = 15: 119,72 -> 2,39 m³;
        //   D = 90: 129,894 -> 2,598 m³ (governing);  D = 120: 106,33 -> 2,13 m³.
        // The governing rain's frequency is the step's, 0,5 (2 years).
        {"RainRetentionSpace", viRH, Zweijaehrlich,
         [](TVersickerungItem *v) {
             v->Daecher().front()->Beiwert = 50;
             auto *r = static_cast<TRegenRR *>(v->System(viRH));
             r->Qdr = 30;
             r->Qt24 = 0.2;
             r->Qdrv = 0.6;
             r->tf = 10;
         },
         {"Bemessungsgrundlage\\s+Bemessung nach DWA-A 117", "Angeschlossene befestigte Fläche Au\\s+200 \\(AE=400\\) m²",
          "Überschreitungshäufigkeit n\\s+0,50 1/a",
          "Wiederkehrzeit\\s+2 ?a", "Vorgegebene Drosselabflussspende qdr\\s+30,000 l/\\(s·ha\\)",
          "\\n Drosselabflussspende qdr\\s+30,000 l/\\(s·ha\\)",
          "Regenanteil der Drosselabflussspende\\s+20,000 l/\\(s·ha\\)", "Abminderungsfaktor fA\\s+0,973",
          "Spezifisches Speichervolumen\\s+129,894 m³/ha", "Rückhaltevolumen\\s+2,598 m³",
          // The step column's title wraps within its column rather than being cut off.
          "Volumen des\\s*\\n\\s*Regenrückhalteraums",
          "5,00\\s+236,70\\s+0,50\\s+1,45 m³", "15,00\\s+138,90\\s+0,50\\s+2,39 m³",
          "90,00\\s+41,50\\s+0,50\\s+2,60 m³", "120,00\\s+33,20\\s+0,50\\s+2,13 m³"}},

        // Green roof, substrate holding 150 l/m³: hs = r * D * 60 / (150 * 10000)
        //   D = 5: 0,0707 m;  D = 15: 0,1240 m;  D = 90: 0,2138 m;  D = 120: 0,2294 m (governing).
        {"GreenRoof", viGD, Zehnjaehrlich,
         [](TVersickerungItem *v) { static_cast<TGruendach *>(v->System(viGD))->SubstrS = 150; },
         {"Wasserrückhaltekapazität des Substrats\\s+150,00 l/m³", "!Dachfläche\\s+0,0", "Maßgebende Regendauer D\\s+120,0 min",
          "Maßgebende Regenspende rD\\(n\\)\\s+47,8 l/\\(s·ha\\)", "Erforderliche Substrathöhe\\s+0,229 m",
          "5,00\\s+353,30\\s+0,10\\s+0,07 m", "15,00\\s+206,70\\s+0,10\\s+0,12 m", "90,00\\s+59,40\\s+0,10\\s+0,21 m",
          "120,00\\s+47,80\\s+0,10\\s+0,23 m"}},

        // Rectangular retention storage 10 m x 5 m (A = 50 m²), throttle 2 l/s, fz = 1,15:
        // z = (r / 10000 * 400 - 2) / 50 * D * 60 * 0,001 * 1,15
        //   D = 5: 12,132 / 50 * 0,345 = 0,0837 m;  D = 15: 6,268 / 50 * 1,035 = 0,1297 m (governing);
        //   D = 90: 0,376 / 50 * 6,21 = 0,0467 m;   D = 120: 1,912 - 2 < 0, no height.
        // V = 50 * 0,129748 = 6,49 m³, tE = 6,48738 / (2 * 3,6) = 0,90 h.
        {"RetentionStorage", viRS, Zehnjaehrlich,
         [](TVersickerungItem *v) {
             auto *e = static_cast<TEinstaudach *>(v->System(viRS));
             e->AASTyp = 1;
             e->Laenge = 10;
             e->Breite = 5;
             e->AsAlsAe = false;
             e->Qdr = 2;
         },
         {"Angeschlossene Fläche\\s+400 \\(eff. 400\\) m²", "Drosselabfluss Qdr\\s+2,00 l/s",
          "Maßgebende Regendauer D\\s+15,0 min", "Maßgebende Regenspende rD\\(n\\)\\s+206,7 l/\\(s·ha\\)",
          "Rückhaltevolumen\\s+6,49 m³", "Erforderliche Einstauhöhe\\s+~0,130 m", "Entleerungszeit\\s+0,90 h",
          "5,00\\s+353,30\\s+0,10\\s+0,08 m", "15,00\\s+206,70\\s+0,10\\s+0,13 m", "90,00\\s+59,40\\s+0,10\\s+0,05 m"}},

        // Retention storage after DWA-A 117, equation 2 (volume only), throttle 2 l/s, fz = 1,15, fa = 1:
        // f = 0,04 ha, V = f * fz * D * (r - 2 / f) * fa * 0,06
        //   D = 5: 0,046 * 5 * 303,3 * 0,06 = 4,19 m³;  D = 15: 0,046 * 15 * 156,7 * 0,06 = 6,49 m³ (governing);
        //   D = 90: 0,046 * 90 * 9,4 * 0,06 = 2,33 m³;  D = 120: r below 50 l/(s*ha), no volume.
        // tE = 6,48738 / (2 * 3,6) = 0,90 h.
        {"RetentionStorageDwaA117", viRS, Zehnjaehrlich,
         [](TVersickerungItem *v) {
             auto *e = static_cast<TEinstaudach *>(v->System(viRS));
             e->AASTyp = 6;
             e->Qdr = 2;
         },
         {"Bemessungsgrundlage\\s+Bemessung nach DWA-A 117", "Maßgebende Regendauer D\\s+15,0 min",
          "Rückhaltevolumen\\s+6,49 m³", "Entleerungszeit\\s+0,90 h", "5,00\\s+353,30\\s+0,10\\s+4,19 m³",
          "15,00\\s+206,70\\s+0,10\\s+6,49 m³", "90,00\\s+59,40\\s+0,10\\s+2,33 m³"}},
    };
}

void PrintTo(const TeilAFall &Fall, std::ostream *Aus)
{
    *Aus << Fall.Name;
}

class DruckEndeZuEndeTeilA : public DruckEndeZuEnde, public ::testing::WithParamInterface<TeilAFall>
{
};

TEST_P(DruckEndeZuEndeTeilA, PrintsTheDesignsKeyNumbers)
{
    const TeilAFall &f = GetParam();
    TVersickerungItem *v = Design(f.Typ);
    if (f.Spalte) {
        ASSERT_TRUE(m_editor->LoadRainData(Regendatei()));
        v->SetRDatenTyp(vrdt_SNT);
        Starkregenspalte(v, f.Spalte);
    }
    f.Setze(v);
    const QString Text = BerechneUndDrucke();
    ASSERT_FALSE(Text.isEmpty());
    bool alle = true;
    for (const char *Muster : f.Zeilen) {
        const QString m = QString::fromUtf8(Muster);
        const bool verboten = m.startsWith(QLatin1Char('!'));
        const bool gut = Zeile(Text, verboten ? m.mid(1) : m) != verboten;
        EXPECT_TRUE(gut) << Muster;
        alle = alle && gut;
    }
    if (!alle)
        ADD_FAILURE() << Text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Anlagentypen, DruckEndeZuEndeTeilA, ::testing::ValuesIn(Faelle()),
                         [](const ::testing::TestParamInfo<TeilAFall> &i) { return std::string(i.param.Name); });

} // namespace
