#pragma once
// One block element of the element tables ("Elemente.dat", "sorbex.dat") that the crate and
// tunnel types offer, the reading of such a table, and the trench size that a number of
// elements side by side and on top of each other needs.
//
// Line format: Id "=" Bezeichner "~" Länge "~" Breite "~" Höhe "~" SK ["~" Formular]; lines
// beginning with "//" are comments, blank lines are skipped.

#include <QString>
#include <QStringList>

#include <vector>

class TDGIndabmess
{
public:
    TDGIndabmess() = default;
    // Reads one element line. The Id is the text before "=" (before the first "~" in a line
    // without "="), 999 when it is not a whole number; the numbers are read tolerantly (decimal
    // comma or point), 0 when not a number; missing fields stay empty or 0.
    explicit TDGIndabmess(const QString &Line);

    int Id = 0;
    QString Bezeichner;
    double Laenge = 0.0;  // m
    double Breite = 0.0;  // m
    double Hoehe = 0.0;   // m
    double SK = 0.0;      // storage coefficient as a fraction
    QString Formular;     // print sheets: caption "|" template, pairs joined by ";"
};

// The print sheets of an element that names none.
QString DefaultElementFormular();

// The Bezeichner of the first entry of the crate catalogue: dimensions entered by hand.
QString IndividuellBezeichner();

// True for a line that carries a record: not blank and not a "//" comment. The catalogue editor
// and the table reader use this one rule, so rows and records always match.
bool IsElementRecordLine(const QString &Line);

// A storage coefficient (a fraction) that an element may have: from the smallest the catalogue
// file holds with its six decimals (0,000001) up to 1. The catalogue editor refuses the same.
bool IsValidElementSK(double SK);
// The texts of the element edits: a length in m with three decimals, a storage coefficient in
// percent with one; more where the value has them, up to what the catalogue file holds (six
// decimals of a fraction), so that a value of the catalogue reads back unchanged.
QString ElementMassText(double Meter);
QString ElementSKProzentText(double SK);

// The entries of an element table file. The crate catalogue (Tunnel false) starts with the
// " - Individuell - " entry; the tunnel table has none. A missing or unreadable file gives only
// that entry (or nothing). Elements without Formular get the default sheets.
std::vector<TDGIndabmess> LoadElementTable(const QString &FileName, bool Tunnel);

// The two lines of the required trench size: the number of elements side by side (a whole
// number, 1 when the text is not one) times the element width, and the number on top of each
// other times the element height, each with two decimals and " m".
QStringList RequiredTrenchSizeLines(const QString &Nebeneinander, const QString &Breite,
                                    const QString &Uebereinander, const QString &Hoehe);
