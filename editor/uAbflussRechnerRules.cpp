/*
 * Moves a pipe or gutter calculation between its stored numbers and the texts of the input fields,
 * and turns its outcome into result rows. Areas are tied to a calculation only by its number uid:
 * VerknuepfeFlaechen sets or removes that number on each area, and AbflussNamenDerFlaeche searches
 * by it. This works only while numbers are unique, which MacheAbflussNummernEindeutig restores.
 * The totals from VerknuepfeFlaechen have the form that AbflussFelderSchreiben takes as Ae and Au.
 */
#include "uAbflussRechnerRules.h"

#include "Utanlage.h"
#include "uDach.h"
#include "uRinneRohrAbfluss.h"
#include "uSysTools.h"

#include <QRandomGenerator>
#include <QSet>

#include <cmath>

QStringList ViskositaetListe()
{
    return {QStringLiteral("1,52E-6"), QStringLiteral("1,31E-6"), QStringLiteral("1,01E-6"),
            QStringLiteral("0,80E-6")};
}

// RauheitAusText reads these entries back, so each needs the star and exactly one colon before its
// number; a colon inside a surface name would cut the text too early.
QStringList StricklerListe()
{
    return {QStringLiteral("* Asphaltbeton: 75"),
            QStringLiteral("* Beton - glatt: 95"),
            QStringLiteral("* Beton - holzgeschalt: 70"),
            QStringLiteral("* Beton - ungleichmässig grobe Flächen: 50"),
            QStringLiteral("* Bruchstein - grob behauen: 50"),
            QStringLiteral("* Bruchstein - normal behauen: 60"),
            QStringLiteral("* Bruchstein - sorgfältig behauen: 70"),
            QStringLiteral("* Bruchsteinböschungen, gepfl., mit Sohle aus Sand oder Kies: 47"),
            QStringLiteral("* Erde - festes, feines Material: 60"),
            QStringLiteral("* Erde - grobes, scholliges Material: 30"),
            QStringLiteral("* Klinker: 75"),
            QStringLiteral("* Naturstein - gehauene Quader: 75"),
            QStringLiteral("* Pflaster: 50"),
            QStringLiteral("* Walzgussasphalt: 72")};
}

double RauheitAusText(const QString &Text)
{
    QString t = Text;
    // The star marks a list entry: "* Beton - glatt: 95" leaves " 95", which trims to 95. A
    // starred text without a colon leaves nothing to read and gives 0.
    if (t.contains(QLatin1Char('*'))) {
        const int colon = t.indexOf(QLatin1Char(':'));
        t = colon >= 0 ? t.mid(colon + 1) : QString();
    }
    return TTools::StrToFloatDef(t.trimmed(), 0.0);
}

double GefaelleProzent(double Oben, double Unten, double Laenge)
{
    // Guards the division. The result is signed: 101,5 to 101,0 over 50 gives 1 %, and a bottom
    // level above the top gives a negative slope.
    if (Laenge == 0)
        return 0;
    return (Oben - Unten) / Laenge * 100.0;
}

namespace {
double Zahl(const QString &Text)
{
    const double v = TTools::StrToFloatDef(Text, 0.0);
    // A text that parses to infinity or NaN also counts as 0, so such values do not get into the
    // calculation.
    return std::isfinite(v) ? v : 0.0;
}
} // namespace

TAbflussFelder AbflussFelderAus(const TRinneRohrAbfluss &Item)
{
    TAbflussFelder f;
    // Any bv other than 0 shows as a gutter; writing the fields back stores 2 for it.
    f.Typ = Item.bv == 0 ? 0 : 1;
    f.Rinnenform = Item.rinnentyp;
    f.Bezeichnung = Item.bezeichner;
    f.Regenspende = FloatToStrFixed(Item.regenspende, 0);
    f.Qzu = FloatToStrF(Item.Qzu, 8, 3);
    f.Gefaelle = FloatToStrF(Item.lle, 8, 3);
    f.Di = FloatToStrF(Item.di, 8, 3);
    f.B = FloatToStrF(Item.b, 8, 3);
    f.H = FloatToStrF(Item.h, 8, 3);
    f.M = FloatToStrF(Item.m_l, 8, 3);
    // Roughness and viscosity ask for more digits than the other fields, because viscosities are
    // of the order of 1E-6 and would vanish at three decimals.
    f.Rauheit = FloatToStrF(Item.kbs, 10, 8);
    f.Viskositaet = FloatToStrF(Item.v, 10, 8);
    // Gravity is fixed: the field shows the standard value whatever an old file holds.
    f.G = FloatToStrFixed(9.81, 2);
    return f;
}

// Overwrites the inputs only; the number uid and the calculated results of the item stay as they
// were.
void AbflussFelderSchreiben(const TAbflussFelder &Felder, double Ae, double Au, TRinneRohrAbfluss &Item)
{
    Item.Ae = Ae;
    Item.Au = Au;
    Item.bezeichner = Felder.Bezeichnung;
    Item.regenspende = Zahl(Felder.Regenspende);
    Item.Qzu = Zahl(Felder.Qzu);
    Item.lle = Zahl(Felder.Gefaelle);
    Item.di = Zahl(Felder.Di);
    Item.v = Zahl(Felder.Viskositaet);
    Item.g = Zahl(Felder.G);
    Item.b = Zahl(Felder.B);
    Item.h = Zahl(Felder.H);
    Item.m_l = Zahl(Felder.M);
    // The roughness may be a whole entry of the surface list, which Zahl could not read as a
    // number.
    Item.kbs = RauheitAusText(Felder.Rauheit);
    Item.bv = Felder.Typ == 0 ? 0 : 2;
    Item.rinnentyp = Felder.Rinnenform;
}

TFlaechenSummen VerknuepfeFlaechen(const std::vector<std::pair<TDach *, bool>> &Flaechen, int Uid)
{
    TFlaechenSummen s;
    // Needs the unticked areas as well as the ticked ones, since an area left out of the list
    // keeps its old link.
    for (const auto &[dach, ticked] : Flaechen) {
        if (!dach)
            continue;
        if (ticked) {
            s.Ae += dach->Flache;
            // Each effective area is rounded before adding: 10,4 and 10,4 give 20, while rounding
            // the sum would give 21. The full area is added unrounded.
            s.Au += std::round(dach->GetAu());
            dach->AddAbflussUID(Uid);
        } else {
            dach->RemoveAbflussUID(Uid);
        }
    }
    return s;
}

QString AbflussNamenDerFlaeche(const TProjekt &Projekt, const TDach &Dach)
{
    QStringList names;
    // Names follow the order of the calculations in the project; an area without links gives an
    // empty text.
    for (const auto &a : Projekt.RinneRohrAbfluesse())
        if (Dach.HasAbflussUID(a->uid))
            names.append(a->bezeichner);
    return names.join(QStringLiteral(", "));
}

int MacheAbflussNummernEindeutig(TProjekt &Projekt)
{
    // All numbers are collected before any is changed, so a new one cannot collide with a
    // calculation further down the list.
    QSet<int> used;
    for (const auto &a : Projekt.RinneRohrAbfluesse())
        used.insert(a->uid);
    QSet<int> seen;
    int changed = 0;
    for (const auto &a : Projekt.RinneRohrAbfluesse()) {
        // The first holder of a number keeps it. Zero and negative numbers are replaced even when
        // they occur once: 5, 5, 0 keeps the first 5, renumbers the other two and returns 2.
        if (a->uid > 0 && !seen.contains(a->uid)) {
            seen.insert(a->uid);
            continue;
        }
        // The areas keep their links to the first calculation of that number; this one starts
        // without areas under a number that neither a calculation nor an area holds.
        const auto frei = [&](int Uid) {
            if (used.contains(Uid))
                return false;
            for (const auto &d : Projekt.Daecher())
                if (d->HasAbflussUID(Uid))
                    return false;
            return true;
        };
        // bounded gives 0 to 32765, so the draw lies between 1 and 32766. If it is taken, the loop
        // tries the numbers upwards from 1.
        int uid = 1 + int(QRandomGenerator::global()->bounded(32766));
        for (int i = 1; !frei(uid) && i < 32767; ++i)
            uid = i;
        a->uid = uid;
        // Reserves the new number for the rest of the pass, so the next duplicate cannot draw it
        // again.
        used.insert(uid);
        seen.insert(uid);
        ++changed;
    }
    return changed;
}

QList<TErgebnisZeile> AbflussErgebnisZeilen(const TRinneRohrAbfluss &Item, int Typ, bool Erfolg)
{
    QList<TErgebnisZeile> rows;
    // After a failure only the heading and the item's error text are listed; the result values are
    // not read.
    if (!Erfolg) {
        rows.append({QStringLiteral("* Bitte prüfen Sie folgende Eingaben:"), QString(), QString(), QString()});
        rows.append({Item.Fehlertext, QString(), QString(), QString()});
        return rows;
    }
    const auto wert = [](double V) { return FloatToStrFixed(V, 3); };
    rows.append({QStringLiteral("Bemessungsabfluss"), QStringLiteral("QBem"), wert(Item.QBem), QStringLiteral("l/s")});
    // Typ is the kind as the field holds it, 0 or 1, and not the stored bv with its 2 for gutters.
    if (Typ == 0) {
        rows.append({QStringLiteral("Vollfüllleistung der Rohrleitung"), QStringLiteral("QVoll"), wert(Item.QVoll),
                     QStringLiteral("l/s")});
        rows.append({QStringLiteral("Abflussverhältnis"), QStringLiteral("QBem:QVoll"), wert(Item.QVerhaeltnis),
                     QString()});
        // Equal flows count as sufficient. The comparison uses the unrounded values, so 49,9996
        // against 50,0001 brings the warning although both rows show 50,000.
        if (Item.QVoll < Item.QBem)
            rows.append({QStringLiteral("* Die Rohrleitung ist unterbemessen!"), QString(), QString(), QString()});
    } else {
        rows.append({QStringLiteral("Gerinneabfluss"), QStringLiteral("QRinne"), wert(Item.QRinne), QStringLiteral("l/s")});
        if (Item.QRinne < Item.QBem)
            rows.append({QStringLiteral("* Die Rinne ist unterbemessen!"), QString(), QString(), QString()});
    }
    return rows;
}
