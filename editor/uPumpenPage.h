#pragma once
// The pump page of the system editor without its window: the choice lists with their loss
// coefficients, reading the page into the pump with its checks, showing the pump on the page,
// the design run's result rows and notes, and the changes of the pipe-run tree (runs and
// fittings). The editor window copies its controls into a TPumpenPageData, lets these routines
// work on it and copies the result back; tests drive them directly.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class TPumpe;
class TPumpenarmatur;
class TSLComponent;
class TStrang;

// ---- choice lists -------------------------------------------------------------------------------

// Hose types of the suction or pressure line; loss in m per metre of hose and per (l/min)².
QStringList SchlauchTypen();
double SchlauchFaktor(int Index); // 0 outside the list
// Fittings in that line; loss in m per (l/min)².
QStringList ArmaturTypen();
double ArmaturFaktor(int Index); // 0 outside the list
// Head loss per metre of pipe by the total pipe length: the entries carry their value after "=".
QStringList HoehenverlustEintraege();
// The number after the first "=" of an entry (decimal comma); 0 when there is none.
double HoehenverlustWert(const QString &Entry);
// The length class of a total pipe length in whole metres: 0 below 30 m, 1 from 30 to 80 m,
// 2 above 80 m.
int LaengenKlasse(double Gesamtlaenge);
// Building types of the simultaneity curve, in the order of the curves 1 to 6.
QStringList GleichzeitigkeitEintraege();
// Pump types: "Saugpumpe" (0) and "Unterwasserpumpe" (1).
QStringList PumpenTypen();

// The captions that depend on the pump type.
struct TPumpenLabels
{
    QString HoehenDifferenz, Laenge, Leitung, Armatur;
};
TPumpenLabels PumpenLabels(bool Saugpumpe);

// ---- page data ---------------------------------------------------------------------------------

// The page's controls as texts and list indexes (-1: nothing selected).
struct TPumpenPageData
{
    int PTyp = 1;
    QString HGeoP, Laenge, Sonstige, NPSH;
    int Leitung = -1;
    int Armatur = -1;
    int Hoehenverlust = -1;
    int Gleichzeitigkeit = -1;
};

// (text, level) of a message; levels as the editor's message list: 1 note, 2 warning, 3 error.
using TPumpenMeldung = std::function<void(const QString &Text, quint8 Level)>;

struct TPumpenStoreResult
{
    bool Valid = true;
    // The head loss per metre was set to the class of the actual pipe length (Data.Hoehenverlust
    // holds the new choice); the project is to be marked modified.
    bool LaengenklasseAngepasst = false;
};

// Reads the page into the pump and checks it. Each error (level 3) makes the page invalid.
TPumpenStoreResult StorePumpenPage(TPumpenPageData &Data, TPumpe &Pumpe, const TPumpenMeldung &Meldung);
// The page for a pump; the loss coefficients of the pump follow its choices.
TPumpenPageData LoadPumpenPage(TPumpe &Pumpe);

// ---- the design run ------------------------------------------------------------------------------

struct TPumpenErgebnis
{
    bool Berechnet = false;
    QList<QPair<QString, QString>> Zeilen; // caption, value
};

// Runs the design of the stored pump and returns its result rows; reports why it failed or, for a
// suction pump, whether it can be used.
TPumpenErgebnis BerechnePumpe(TPumpe &Pumpe, const TPumpenMeldung &Meldung);

// ---- pipe runs and fittings ---------------------------------------------------------------------

// What the fitting dialog hands over.
struct TArmaturWerte
{
    bool Anschluss = true;
    int Anzahl = 1;
    QString Bezeichner;
    double QrMin = 0, HflMin = 0, HGeo = 0, LL = 0;
    bool Dauerlaufer = false;
};

// A new fitting at the end of the run, filled from the dialog (count 1, height and length in
// whole metres).
TPumpenarmatur *NeueArmatur(TStrang &Strang, const TArmaturWerte &Werte);
// An existing fitting takes the dialog's values (height and length in whole metres).
void UebernimmArmatur(TPumpenarmatur &Armatur, const TArmaturWerte &Werte);
// Removes a fitting from its run and frees it.
void EntferneArmatur(TPumpenarmatur *Armatur);
// A copy of the fitting at the end of its run.
TPumpenarmatur *KopiereArmatur(TPumpenarmatur *Armatur);

// One row of the fitting list of the pipe-run dialog: the texts of its columns and the fitting it
// came from (nullptr for a new or copied row).
struct TArmaturZeile
{
    QString Anschluss; // "Ja" or "Nein"
    QString Bezeichner, Qr, Hfl, HGeo, L;
    QString Dauerlaufer; // "Ja" or "Nein"
    TPumpenarmatur *Armatur = nullptr;
};
TArmaturZeile ZeileAusArmatur(const TPumpenarmatur &Armatur);
TArmaturZeile ZeileAusWerten(const TArmaturWerte &Werte, TPumpenarmatur *Armatur = nullptr);
TArmaturWerte WerteAusZeile(const TArmaturZeile &Zeile);
// Writes the rows into the run: fittings of rows take their row's values, the run's other
// fittings are freed, rows without a fitting become new fittings of the run (owned by the pump).
void UebernimmZeilen(const QList<TArmaturZeile> &Zeilen, TPumpe &Pumpe, TStrang &Strang);

// The tree of the pipe runs: one node per run with its fittings below.
struct TStrangKnoten
{
    QString Text;
    TStrang *Strang = nullptr;          // set for a run node
    TPumpenarmatur *Armatur = nullptr;  // set for a fitting node
    bool Angeschlossen = false;         // a run: one of its fittings is connected
    QList<TStrangKnoten> Kinder;
};
QList<TStrangKnoten> StrangBaum(const TPumpe &Pumpe);

// ---- the fitting dialog's rules -----------------------------------------------------------------

// The preset of a type from the type table (one row per type: name, Qr in l/min, hfl in m, a
// mark for continuous runners); Found is false when the name is no row.
struct TArmaturTyp
{
    bool Found = false;
    double Qr = 0, Hfl = 0;
    bool Dauerlaufer = false;
};
TArmaturTyp ArmaturTypAus(const TSLComponent &Tabelle, const QString &Name);
// The name after a type was chosen: a text of the user's own stays, an empty name or one that is
// itself a type name takes the type's name.
QString NameNachTypwahl(const QString &Bisher, const QString &Typ, const QStringList &Typen);
// The edits whose values a connected fitting cannot have, by their hints (empty: accepted).
QStringList UngueltigeArmaturwerte(bool Anschluss, double Qr, double Hfl, double LL);
// The hints of the three checked edits.
extern const char *const HintQr;
extern const char *const HintHfl;
extern const char *const HintLL;

// ---- continuous runners ------------------------------------------------------------------------

// "[?] ", "[--] " or "[+] ".
QString DauerlaeuferPrefix(quint8 Status);
// A toggle: undecided and standard become counted in full, counted in full becomes standard.
quint8 DauerlaeuferUmschalten(quint8 Status);
