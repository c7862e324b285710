#pragma once
// The infiltration page of the system editor without its window: the type list, the rows of the
// parameter grid per system type (held as data), the re-formatting of a grid value, the option
// handlers that change rows, and the reading and checking of the page into the active design.
// The editor window copies its controls into a TVersickerungPageData, lets these routines work
// on it and copies the result back; tests drive the routines directly.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QLocale;
class TCustomVersickerung;
class TProjekt;
class TVersickerungItem;

// ---- type list --------------------------------------------------------------------------------

struct TAnlagentyp
{
    int Code = 0;
    QString Caption;
};

struct TAnlagentypenListe
{
    QList<TAnlagentyp> Typen; // sorted by caption
    bool Ok = false;
    QString Detail; // why the file could not be read
};

// Reads the type list ("code;caption;..." per line); a code that is no number counts as 0.
TAnlagentypenListe LoadAnlagentypenFile(const QString &FileName);

// ---- numbers of the grid ----------------------------------------------------------------------

// A format code holds the significant digits in its high and the decimals in its low four bits.
inline int FormatCodeDigits(quint8 Code) { return Code >> 4; }
inline int FormatCodeDecimals(quint8 Code) { return Code & 0x0F; }
QString FormatGridNumber(double Value, int Significant, int Decimals);
QString FormatGridNumber(double Value, int Significant, int Decimals, const QLocale &Locale);
// The connected area of a design as shown: Au, and the sum of its linked areas in brackets
// when that differs.
QString ConnectedAreaText(TVersickerungItem *Item);
// The text of a finished cell edit re-read and written with the cell's format code. A thousands
// separator alone was meant as decimal separator; beside a decimal separator it is dropped.
QString FormatGridValue(const QString &Text, quint8 Code);
QString FormatGridValue(const QString &Text, quint8 Code, const QLocale &Locale);
// Scientific notation with 5 significant digits and at least ExponentDigits exponent digits.
QString FormatKf(double Value, int ExponentDigits = 1);

// ---- rows per type ----------------------------------------------------------------------------

enum class TRowWhen : quint8 { Always, Alternativ, NotAlternativ, Hoehe, NotHoehe, TypB, NotTypB };

struct TVersRowDef
{
    int Typ;
    int Row;
    TRowWhen When;
    const char *Caption; // "*": an option control sets it
    const char *Property;
    bool Percent;  // a fraction shown in per cent
    int Decimals;  // shown when the row is filled
    quint8 Code;   // format code of the value cell
};
// The whole table, in type and row order.
const QList<TVersRowDef> &VersickerungRowTable();

// A named property of a system object as a number; false when the object has no such property.
bool GetVersProperty(TCustomVersickerung *System, const QString &Name, double &Value);
bool SetVersProperty(TCustomVersickerung *System, const QString &Name, double Value);

// ---- page data --------------------------------------------------------------------------------

constexpr int ParamGridRows = 8;

// Everything the infiltration page and the local-conditions sheet hold for one type. Index 0 of
// the row arrays is the header row and stays unused.
struct TVersickerungPageData
{
    std::array<QString, ParamGridRows + 1> Captions{};
    std::array<quint8, ParamGridRows + 1> Codes{};
    std::array<QString, ParamGridRows + 1> Cells{};
    int RowCount = 2;          // rows shown, the header included
    bool GridEnabled = true;

    // soil and inflow (local-conditions sheet)
    QString Kf, Bodenart;             // EVsKf, CBKies
    QString KfCaption = QStringLiteral("Durchlässigkeitsbeiw. der ges. Bodenzone (kf [m/s]):"); // Label31
    bool KfEnabled = true;
    QString KfSeiten, BodenSeiten;    // ekfSeitenflaechen, CBkfSeitenflaechen
    QString KfSeitenCaption = QStringLiteral("Durchlässigkeitsbeiwert der Seitenflächen (kf,S [m/s]):"); // Label54
    bool KfSeitenShown = false;       // PkfSeitenflaechen
    QString KfRigole, BodenRigole;    // EVskfRigole, CBKiesRigole
    QString KfRigoleCaption = QStringLiteral("Durchlässigkeitsbeiwert der Rigolen-Seitenflächen (kf,S [m/s]):"); // Label40
    QString KfPage = QStringLiteral("LEER"); // NBKF
    QString Au;                        // EVsAred
    QString Vernetzung = QStringLiteral("-,--");
    bool VernetzungEnabled = false;
    QString VernetzungCaption = QStringLiteral("Zuflüsse aus vernetzten Anlagen [l/s]:");
    QString Zuschlag, Abminderung;     // eVsZF, eVsAF
    bool ZuschlagShown = false, AbminderungShown = false;

    // throttle
    bool DrosselVisible = false, DrosselEnabled = false;
    QString Qdr = QStringLiteral("0,0"); // eMRVQDR
    int QdrUnit = 0;                     // CBMRVQDR
    bool QdrEnabled = false, QdrUnitEnabled = false;
    bool MRUeberlauf = false, MRUeberlaufEnabled = false;

    // option pages
    bool FVASVorhanden = false;
    bool MVAlternativ = false;
    bool RVHoehe = false, RVHoeheEnabled = false;
    int RRQuerschnitt = 0;
    bool RRHoehe = false, RRHoeheEnabled = false;
    int SchachtTypB = 0;
    bool SVAlternativGW = false, SVGWNichtBeruecksichtigen = false;
    QString SVHGW, KfFilterschicht, BodenFilterschicht;
    bool SVPanelEnabled = false, SVPanelGWAEnabled = false;
    QString PSText;
    int EDRSArt = 2, EDTyp = 0;
    bool EDUseAs = false, EDTypShown = false, EDUseAsShown = false;
    bool MRAlternativ = false, zAnhandAAsVorgabe = false, zAnhandAAsEnabled = true;
    bool MRVBauform = false, MRVHoehe = false, MRVHoeheEnabled = false;
    int MRVQuerschnitt = 0;
    bool DTKiesbett = false;
    int DTBerechTyp = 0;
    QString DTText;
    QString RauheitMS, RauheitMaterialMS, RauheitBS, RauheitMaterialBS;
    int MSAlsStrassenmulde = 0, MSSpitzrinne = 0;
    // element dimensions of the tank and grid-box types
    QString ElementCaption;
    int ElementId = 0;
    QString TankLaenge, TankBreite, TankHoehe, SBauelement;
};

// Default factors shown for a design whose factor is exactly 0.
struct TVersickerungDefaults
{
    double Zuschlagsfaktor = 1.15;
    double Abminderungsfaktor = 1.0;
};

// Messages go to the editor's list: text, level, two further texts.
using TVersMeldung = std::function<void(const QString &Meldung, quint8 Level, const QString &Hilfe,
                                        const QString &Auswirkung)>;

// The page of one project: shows a type of the active design and reads it back.
class TVersickerungPage
{
public:
    explicit TVersickerungPage(TProjekt *Projekt) : m_projekt(Projekt) {}
    // The editor may replace its project when it opens a file.
    void SetProjekt(TProjekt *Projekt) { m_projekt = Projekt; }
    TProjekt *Projekt() const { return m_projekt; }

    TVersickerungPageData Data;
    TVersickerungDefaults Defaults;
    // Loading a project: no message at all.
    bool Loading = false;
    // The last store replaced an invalid trench permeability or the trench's rain data.
    bool ChangedByStore = false;

    // The system of a type in the active design; nullptr outside 0 to 16 or without design.
    TCustomVersickerung *System(int Typ) const;
    TVersickerungItem *Design() const;

    // Fills Data for a type from the active design: rows, values, options, soil, inflow,
    // throttle and factors.
    void Show(int Typ);
    // The grid as SetupParamGrid lays it out from captions, codes and a requested row count.
    void SetupParamGrid(const std::array<QString, ParamGridRows + 1> &Captions,
                        const std::array<quint8, ParamGridRows + 1> &Codes, int RowCount);

    // Option handlers (the controls' state is already in Data).
    void FVOptionChanged();
    void AlternativChanged(int Typ);
    void HoeheChanged(int Typ);
    void SetQuerschnittRows(int Form, int FirstRow, int RowCount, int SecondRow);
    void MRVBauformChanged();
    void SchachtTypChanged();
    void ShowSchachtRows();
    void StorageFormChanged();
    void KiesbettChanged();
    void ApplyDrossel(int Typ);
    // Enables the "given length" box for the rain-data kinds that allow it; true when its
    // enabled state changed.
    static bool HoeheOptionEnabledFor(int RDatenTyp);

    // Reads the page into the design and its system of the type with every check; false when a
    // check found an error. Silent: no message and no effect on the result.
    bool Store(int Typ, bool Silent, const TVersMeldung &Meldung);

    // Duration and frequency checks; they report through Meldung.
    int CheckBemessungsdauer(quint8 Level, double D, const TVersMeldung &Meldung);
    int CheckReinholdN(double N, const TVersMeldung &Meldung);
    // The permeability check: 0 fine, 1 outside the recommended range, 2 invalid.
    int CheckKf(const QString &Text, const QString &Name, bool Store, double Fallback,
                const TVersMeldung &Meldung);

    // Whether the design rain of the type comes from a table (rain series or heavy-rain table).
    bool UsesTableRainData(int Typ) const;
    bool UsesAnyTableRainData(int Typ) const;
    bool IsDesignGraphAvailable(int Typ) const;

private:
    void ShowRows(int Typ, TCustomVersickerung *System, std::array<QString, ParamGridRows + 1> &Captions,
                  std::array<quint8, ParamGridRows + 1> &Codes);
    void SetRow(int Row, const QString &Caption, double Value, int Decimals, quint8 Code);
    void SetRowValue(int Row, double Value, int Decimals, quint8 Code);
    double Cell(int Row, double Default = 0) const;
    int CellInt(int Row) const;
    QString RowCaption(int Row) const { return Data.Captions[size_t(Row)]; }

    TProjekt *m_projekt;
    bool m_result = true;
    bool m_silent = false;
    TVersMeldung m_meldung;
    void Add(const QString &Text, quint8 Level, const QString &Hilfe = QString(),
             const QString &Auswirkung = QString());
    void Invalid(int Row);
    void InvalidName(const QString &Name);
    void Doubtful(int Row, const QString &Advice);
    void TooLarge(int Row);
};

// After a rain data file was opened: every rain series and heavy-rain table that a design (or the
// trench of its swale-trench) names but the file no longer holds is cleared, a lost table also
// resets the kind to the automatic choice. Returns the names of the designs whose chosen kind
// was affected; Changed tells whether anything changed.
QStringList RepairRainDataSelections(TProjekt *Projekt, bool &Changed);

// Texts of the common findings.
QString UngueltigerWertText(const QString &Name);
