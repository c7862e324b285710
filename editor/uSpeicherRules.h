#pragma once
// The rules of the storage simulation page and of its charts that need no window: the checks of
// the switching band, the pre-dimensioning, the rows of the tank-size comparison, the result
// rows of a run, the retention verdict, the duration and surcharge texts, and the year and day
// arithmetic of the course chart. The page and the chart windows call these; tests drive them
// directly.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TProjekt;
class TSpeichersimulationTankOptionen;

// A message of a check: the text and its effect.
struct TSpeicherMeldung
{
    QString Meldung;
    QString Auswirkung;
};

// The switching band of the tank options against the fill level of the chosen volume (litres);
// empty when the band is sound.
QList<TSpeicherMeldung> CheckSchalthysterese(const TSpeichersimulationTankOptionen &Optionen, double Grosse);

// The pre-dimensioned useful volume in litres: 6 % of the project's annual demand, rounded.
int Vorbemessung(const TProjekt &Projekt);

// The initial content within 0 and the useful volume.
int BegrenzeInhalt(int Inhalt, int Grosse);

// ---- tank-size comparison rows ----------------------------------------------------------------

// One row of the comparison list: its caption (the volume in litres), whether it is reserved for
// the next run, and its three result texts.
struct TTankZeile
{
    QString Caption;
    bool Checked = false;
    QStringList Sub;
};
inline constexpr int TankZeilenAnzahl = 5;
// The row of the chosen volume; it takes the useful volume's text and cannot be edited.
inline constexpr int GewaehlteTankZeile = 2;

// Five unchecked rows with empty captions and "---" results; the chosen row takes the volume.
QList<TTankZeile> LeereTankZeilen(const QString &NutzvolumenText);
// The volumes of the rows into the project's five tank sizes: the chosen row shows the useful
// volume, an unchecked row gets 0 (the run derives it), a checked row its own number.
void StoreTankVariants(QList<TTankZeile> &Zeilen, const QString &NutzvolumenText, TProjekt &Projekt);
// The five tank sizes of the last run into the rows.
void ShowTankVariants(QList<TTankZeile> &Zeilen, const TProjekt &Projekt);
// A row's caption after editing: trimmed; results "---"; a text that is no non-negative whole
// number becomes "0" and unchecks the row, any other checks it.
void TankZeileBearbeitet(TTankZeile &Zeile, const QString &Text);
// Up to three result texts per row; with Leeren the results become "---" and unchecked rows "0".
void ResetTankZeilen(QList<TTankZeile> &Zeilen, bool Leeren);

// ---- result rows --------------------------------------------------------------------------------

using TErgebnisZeile = QPair<QString, QString>;
// Litres as cubic metres with 3 decimals and " m³".
QString SpeicherVolumenText(double Liter);
// A ratio as per cent with 1 decimal and " %".
QString SpeicherProzentText(double Anteil);
// The rows of the chosen tank size after a run.
QList<TErgebnisZeile> SpeicherErgebnisZeilen(const TProjekt &Projekt);

// Whether the tank can serve as retention storage: its useful volume (litres) above the
// volume the retention design requires (cubic metres). Both are compared in litres.
bool AlsRueckhaltespeicherVerwendbar(double NutzvolumenLiter, double ErforderlichM3);
// The rows the retention check adds before the copied design rows.
QList<TErgebnisZeile> RueckhalteZeilen(const QString &CheckCaption, bool Verwendbar);

// ---- duration and surcharge -----------------------------------------------------------------

// Maximum of the duration in years: years from the first to the last date of the rain data,
// 1 when the file has fewer than 2 days.
int DauerMaximum(double Von, double Bis, int Tage);
// "1 Jahr", "2 Jahre".
QString DauerText(int Jahre);
// "-10% Abzug (612mm/m²)", "5% Zuschlag"; the suffix only with a mean annual rain above 0.
QString ZuschlagText(int Prozent, double Jahresmittel, double JahresmittelMitZuschlag);

// ---- course chart -------------------------------------------------------------------------------

// The years the chart can show.
struct TVerlaufJahre
{
    int Erstes = 0;
    int Letztes = 0;
    bool MehrereJahre() const { return Letztes > Erstes; }
    bool HatVorjahr(int Jahr) const { return MehrereJahre() && Jahr > Erstes; }
    bool HatFolgejahr(int Jahr) const { return MehrereJahre() && Jahr < Letztes; }
};
// From the first and last date of the rain data; a first year of 0 (no date) is the current
// year, a last year before the first is the first.
TVerlaufJahre VerlaufJahre(double Von, double Bis, int AktuellesJahr);
// Days from 1 January of the first year to 1 January of the shown year.
int TagesOffset(int ErstesJahr, int Jahr);
// 365 or 366.
int TageImJahr(int Jahr);
// The day indexes of a shown year: Offset + 1 to Offset + days of the year.
QPair<int, int> TagesIndizes(int ErstesJahr, int Jahr);
// Whether a day of the year (1 based) is the first of a month, and that month (1 to 12).
int MonatsErster(int Jahr, int TagImJahr);
// The tank content of a day index from the day contents of the run; beyond the list the last
// content, and Ausserhalb is set unless the day is the year's first.
double TankInhaltAmTag(const QList<double> &Inhalte, int Tagesindex, bool ErsterTagImJahr, bool &Ausserhalb);
// Ten labels of tenths of a maximum, rounded; the axis maximum rounded.
QStringList ZehntelLabels(double Maximum);

// Sort key of a tank volume in the storage comparison: padded with "0" to 10 characters.
QString SpeicherVergleichSchluessel(double Volumen);

// One simulated tank size in the storage comparison: volume in litres, the three shares in per
// cent.
struct TSpeicherInfo
{
    double Volumen = 0;
    double Einsparung = 0;
    double Nutzungsgrad = 0;
    double Verfuegbarkeit = 0;
};
// In the order of their sort keys; equal volumes keep their order.
QList<TSpeicherInfo> SortSpeicherInfos(const QList<TSpeicherInfo> &Infos);
