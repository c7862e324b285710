#pragma once
// The rules of the pipe and gutter discharge calculator that need no window: the fixed lists,
// the reading of the roughness field, the slope from two invert levels, the way the fields map
// onto a calculation and back, the area sums and the result rows.

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class TDach;
class TProjekt;
class TRinneRohrAbfluss;

// The kinematic viscosities offered.
QStringList ViskositaetListe();
// The Manning-Strickler values of gutter surfaces, "* surface: kSt".
QStringList StricklerListe();
// The roughness field: an entry of the surface list ("* ...: 50") gives the number after the
// first ":", any other text is read whole; 0 when it is no number.
double RauheitAusText(const QString &Text);
// The slope in % from the invert levels at the top and bottom and the length; 0 without length.
double GefaelleProzent(double Oben, double Unten, double Laenge);

// The fields of the window as texts, in the order the window shows them.
struct TAbflussFelder
{
    int Typ = 0;        // CBTyp: 0 pipe, 1 gutter
    int Rinnenform = 0; // CBRinnenbauform
    QString Bezeichnung, Regenspende, Qzu, Gefaelle, Rauheit, Di, Viskositaet, G, B, H, M;
};
// The fields of a stored calculation, formatted as the window shows them.
TAbflussFelder AbflussFelderAus(const TRinneRohrAbfluss &Item);
// Writes the fields and the area totals into the calculation (numbers 0 when not numbers).
void AbflussFelderSchreiben(const TAbflussFelder &Felder, double Ae, double Au, TRinneRohrAbfluss &Item);

// The areas of a calculation: each area ticked adds its area and its rounded effective area and
// is linked to the calculation's number; an area not ticked is unlinked.
struct TFlaechenSummen
{
    double Ae = 0;
    double Au = 0;
};
TFlaechenSummen VerknuepfeFlaechen(const std::vector<std::pair<TDach *, bool>> &Flaechen, int Uid);
// The names of the calculations an area belongs to, joined by ", ".
QString AbflussNamenDerFlaeche(const TProjekt &Projekt, const TDach &Dach);
// Gives every calculation that repeats an earlier one's number (a damaged or merged file) a
// number of its own, so that the areas' links never mix two calculations. Returns how many
// were renumbered.
int MacheAbflussNummernEindeutig(TProjekt &Projekt);

// One row of a result list: label, symbol, value and unit.
struct TErgebnisZeile
{
    QString Bezeichnung, Symbol, Wert, Einheit;
};
// The rows after a calculation of the kind Typ (0 pipe, else gutter); Erfolg false lists the
// invalid inputs.
QList<TErgebnisZeile> AbflussErgebnisZeilen(const TRinneRohrAbfluss &Item, int Typ, bool Erfolg);
