#pragma once
// The rules of the demand and catchment pages and of their dialogs that need no window: copy
// names, the demand and area checks, consumer types and irrigation, demand periods with their
// day masks, surface materials and filters, and the catchment selection of an infiltration
// design. The pages and dialogs call these; tests drive them directly.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class TDach;
class TProjekt;
class TSLComponent;
class TVerbraucher;
class TVersickerungItem;

// ---- names --------------------------------------------------------------------------------------

// The two consumer types with their own property dialogs (compared exactly).
QString GartenbewaesserungTyp(); // "Gartenbewässerung"
QString SonstigesTyp();          // "Sonstiges"
bool IsSpecialConsumerType(const QString &Typ);

// The name of a copy: the copied name up to its first ":", then ":" and the next free number
// over Others (the names of every other entry, in list order, the copied one included).
QString CopyName(const QString &CopiedName, const QStringList &Others);

// ---- consumers ----------------------------------------------------------------------------------

// A consumer with demand: connected, with persons, and with a daily demand or weekday values.
bool ConsumerHasDemand(TVerbraucher &Verbraucher);
// At least one consumer of the project has demand.
bool IsDemandPresent(const TProjekt &Projekt);
// "~ 12,3 m³" of the annual demand in litres, or "0 m³".
QString DemandSumText(bool Present, double JahresbedarfLiter);

// A new type for a consumer (the type box). Persons become 1 for the special types, else
// PersonenEdit; the first time a consumer becomes an irrigation consumer, period 1 runs from
// DefaultVon to DefaultBis and is the only active one; a type of the table brings its demand.
// True when the consumer has just become an irrigation consumer.
bool ApplyConsumerType(TVerbraucher &Verbraucher, const QString &Typ, int PersonenEdit,
                       const TSLComponent &SLBedarf, double DefaultVon, double DefaultBis);
// Image of the properties button: 0 special type with daily demand, 1 special without, 2 other.
int ConsumerDetailsImage(TVerbraucher &Verbraucher);

// Irrigation properties as the irrigation dialog gives them.
struct TIrrigationInput
{
    double Flaeche = 0;  // m²
    double Menge = 0;    // litres per m², per day (UseIndex 0) or per year (UseIndex 1)
    int UseIndex = 0;
    bool GH = false;     // in a greenhouse
};
// Writes valid irrigation input into the consumer: a yearly quantity becomes its daily share
// before the daily demand of the whole area is formed.
void ApplyIrrigation(TVerbraucher &Verbraucher, const TIrrigationInput &Input);
// Daily demand per person of an "other" consumer, spread over the weekdays of its programme.
void ApplyOtherDemand(TVerbraucher &Verbraucher, double Bedarf);

// ---- demand periods -----------------------------------------------------------------------------

// One period as the period dialog shows it: the two check boxes and the day-month texts.
struct TPeriodText
{
    bool Aktiv = false;
    bool Exclude = false;
    QString Von; // "dd.mm", blank when empty
    QString Bis;
};
// Five periods read from the texts, not yet written into a consumer.
struct TPeriods
{
    std::array<QDate, 5> Von{};
    std::array<QDate, 5> Bis{};
    std::array<bool, 5> Aktiv{};
    std::array<bool, 5> Exclude{};
};
// Reads the five texts; an empty date means 1 January (Von) or 31 December (Bis). The numbers
// (1..5) of periods whose dates cannot be read go into Faulty.
TPeriods ReadPeriods(const std::array<TPeriodText, 5> &Texts, QList<int> &Faulty);
// Checks the active periods by their day masks: empty when they fit together, else the message.
QString CheckPeriods(const TPeriods &Periods);
// Writes the periods into the consumer.
void StorePeriods(TVerbraucher &Verbraucher, const TPeriods &Periods);
// Day and month of a "dd.mm" text; false for an empty or invalid one (29.02 is valid).
bool ParseDayMonth(const QString &Text, int &Day, int &Month);
// The day-month text of a stored date ("dd.mm"), empty for an invalid one.
QString PeriodDateText(double DateSerial);

// ---- catchment areas ----------------------------------------------------------------------------

// Total area by project kind, the sum of the areas the list shows ticked: kinds 1 and 5 (the
// flooding proof) the connected areas, kinds 2, 4 and 6 those of design 1, other kinds 0.
double AreaTotal(const TProjekt &Projekt, int Kind);
// "123 m²" or "0 m²".
QString AreaSumText(bool Present, double Total);
// Surface material: a key of SLRetention brings name, retention and runoff coefficient (-1 when
// the table gives no number); another text clears the name, retention 0 and coefficient -1.
void ApplyMaterial(TDach &Dach, const TSLComponent &SLRetention, const QString &Typ);
// Filter type: a key of SLFilter brings its name and efficiency (-1 when no number); another
// text clears the name and the efficiency becomes 100.
void ApplyFilterType(TDach &Dach, const TSLComponent &SLFilter, const QString &Typ);
// A typed efficiency belongs to no filter type.
void ApplyFilterEfficiency(TDach &Dach, int Efficiency);
// The area's filter as the table has it now (name cleared when it is no key any more); returns
// the efficiency to show.
int SyncFilterWithTable(TDach &Dach, const TSLComponent &SLFilter);
// The efficiency shown for a filter type: the table's, or 100 for no key.
int FilterEfficiencyOfType(const TSLComponent &SLFilter, const QString &Typ);
// " ? undefiniert ?", " + Gebäude", " + Fläche auß. Gebäude".
QString DachArtListText(int Art);
// The seven texts of a list row.
QStringList DachRowTexts(const TDach &Dach);

// ---- catchment selection of an infiltration design ----------------------------------------------

struct TSelectionSums
{
    double Flaeche = 0;
    double Au = 0; // effective areas, each rounded to whole m²
};
TSelectionSums SelectionSums(const QList<TDach *> &Ticked);
// The text of the column "Anlage": the name of design VSystem (from 1), "undefiniert" beyond
// the designs, empty for 0 or less.
QString AnlageText(const TProjekt &Projekt, int VSystem);
// The ticked areas drain into the design, marked with Nummer; the returned notices name areas
// with retention whose runoff coefficient is still 100 % (Row from 1, coefficient as listed).
QStringList ApplyCatchmentSelection(TVersickerungItem &Variante, const QList<TDach *> &Ticked,
                                    const QList<int> &Rows, int Nummer);
