#pragma once
// The rules of the flooding proof window that need no window: the sums over the ticked areas,
// the states of the numeric fields and the result rows.

#include "uAbflussRechnerRules.h"

#include <QString>

#include <vector>

class TDach;
class TUeberflutungsnachweis;

// The kind text of an area in the list.
QString FlaechenArtText(int Art);

// Sums over the ticked areas: buildings (and unclassified areas) give AE,Dach and AU,Dach, areas
// outside buildings AFaG and AU,FaG; effective areas are rounded to whole m².
struct TUfnSummen
{
    double AEDach = 0, AUDach = 0, AFaG = 0, AUFaG = 0;
    bool Klassifiziert = false;   // a ticked area is a building or an area outside buildings
    bool Unklassifiziert = false; // a ticked area has no kind
};
TUfnSummen UfnSummen(const std::vector<TDach *> &Angeschlossen);
// The plot's values derived from the sums when a ticked area is classified.
struct TUfnFlaechen
{
    bool Gesetzt = false;    // AGes and AFaG (and CFaG when AFaG is not 0) follow the areas
    bool CFaGGesetzt = false;
    double AGes = 0, AFaG = 0, CFaG = 0;
    bool Berechnet = false;  // the three fields are computed, not entered
};
TUfnFlaechen UfnFlaechen(const TUfnSummen &Summen);

enum class TFeldZustand { Berechnet, Normal, NullWarnung, Ungueltig };
// Ages and AFaG: normal above 0, else invalid.
TFeldZustand FlaechenZustand(double Wert);
// QVoll: normal above 0, a warning at 0, invalid below.
TFeldZustand QVollZustand(double Wert);
// A rain intensity: invalid at 0 or below, else computed when read from the rain data.
TFeldZustand RegenZustand(double Wert, bool AusRegendaten);
// Text colour of a state (the zero warning is the colour value 16746751: blue 255, green 136,
// red 255).
unsigned FeldZustandFarbe(TFeldZustand Zustand);

// Rows after a calculation (typ 0 equation 18, 1 equation 19).
QList<TErgebnisZeile> UfnErgebnisZeilen(const TUeberflutungsnachweis &Nachweis, bool Erfolg);
// Whether a calculation counts as done: the model accepted the inputs and named no value to
// check (a negative volume names the two rains).
bool UfnErfolgreich(const TUeberflutungsnachweis &Nachweis, bool Ergebnis);
