#pragma once
// The project document and its file, and the text functions of the domain model.

#include "uOB5Cls.h"
#include "uOBAdressClass.h"
#include "uComponentStream.h"
#include "uCustomVersickerung.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TDach;
class TVerbraucher;
class TVersickerungItem;
class TVersickerungsItems;
class TPumpe;
class TStrang;
class TRinneRohrAbfluss;
class TUeberflutungsnachweis;
class TSpeichersimulationTankOptionen;
class TRainTabControl;
class TAnlageResult;
class TSimulationsVerlaufList;

// ---- text functions ----------------------------------------------------------------------------

// Sort text of a result value: fixed with 4 decimals at precision 5, padded with "0" to 20
// characters; text order is numeric order for every value (large and negative ones included).
QString FormatSortKey(double Number);
// x|v|d|rest when x, v and d are not blank, else empty.
QString BuildDauerstufe(const QString &X, const QString &V, const QString &D, const QString &Rest);
// "15min", "2h", "2,5h": above 90 minutes in hours.
QString DauerToStr(double Dauer);
// Records a failed record at LOG_ERR: Text ("Fehler beim Lesen von ...") and the failure.
void LogStreamError(const QString &Error, const QString &ObjectName, const QString &Text);
// Value text of a defaults file: two decimals, more where two would change the value.
QString FormatVorgabe(double Value);
// One value of a design-rain step text (kinds 0 name, 1 n, 2 r, 3 D, 4 h, 6 T); the text is
// emptied (kind 0: replaced by the name) when the step is valid.
double DauerstufenWert(QString &Text, int Kind);

// ---- the project -------------------------------------------------------------------------------

// The project's documents and links.
class TSLC : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TSLC(TComponent *Owner = nullptr) : TComponent(Owner) {}
    QStringList Items;
    void Assign(const TSLC *Other)
    {
        if (Other)
            Items = Other->Items;
    }
};

// The planner's record of a project.
class TPlanung : public TFachFirma
{
public:
    OB_STORED_CLASS
    explicit TPlanung(TComponent *Owner = nullptr) : TFachFirma(Owner) {}
    double Datum = 0; // date of the planning (day number)
    QString Techniker;
};

// Stream version that this program writes and whose gates it knows. The build number of the
// program file stands in for it when that is at least as new as the newest gate (55).
int ProgramStreamVersion();
QString ProgramVersionText();

// The day content list of a storage simulation: one line per simulated day, the chosen tank's
// content as FloatToStr gives it. The run keeps the numbers and the texts are made when read:
// formatting 25,000 numbers a run would cost more than the simulation itself.
class TTagesinhaltListe
{
public:
    void clear() { m_werte.clear(); }
    void reserve(qsizetype N) { m_werte.reserve(N); }
    // The decimal separator of the run, so texts read later match the run's locale.
    void SetDezimaltrenner(QChar Trenner) { m_trenner = Trenner; }
    void append(double Inhalt) { m_werte.append(Inhalt); }
    qsizetype size() const { return m_werte.size(); }
    bool isEmpty() const { return m_werte.isEmpty(); }
    double Wert(qsizetype I) const { return m_werte.at(I); }
    QString at(qsizetype I) const;
    QStringList Texte() const;
    bool operator==(const QStringList &Texte) const;

private:
    QList<double> m_werte;
    QChar m_trenner = QLatin1Char(',');
};

class TProjekt : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TProjekt(TComponent *Owner = nullptr);
    ~TProjekt() override;

    // ---- stored fields (record order) ----
    QStringList AngebotsListe;
    int Grosse = 0;
    int Inhalt = 0;
    int Zuschlag = 0; // through SetZuschlag
    int Dauer = 0;
    int Verbrauchercount = 0;
    int DacherCount = 0;
    bool Bewasserung = false;
    bool nachspeisen = false;
    QString Regenfilename;
    int StreamVersion = 0;
    // VersickerungsTyp: the active variant's VIndex (accessors below)
    QString Aktenzeichen;
    int LastOpenedItem = 0;
    bool TageMit0BedarfIgnorieren = true;
    bool TageMit0BedarfSkippen = false;
    int AbflussBCount = 0;
    int Konstanterzufluss = 0;
    bool PruefeAlsRRS = false;
    QString SavedWithVersion;

    TVerfuegInfos GetVersickerungsTyp() const;
    void SetVersickerungsTyp(int Value);
    void SetZuschlag(int Value);

    // ---- owned parts ----
    TSpeichersimulationTankOptionen *SpeichersimulationTankOptionen() const { return m_tankOptionen.get(); }
    TSLC *SLC() const { return m_slc.get(); }
    TVersickerungsItems *VersickerungsItems() const { return m_items.get(); }
    TKlient *Klient() const { return m_klient.get(); }
    TPlanung *Planung() const { return m_planung.get(); }
    TPumpe *Pumpe() const { return m_pumpe.get(); }
    // Pipe runs of the pump: a new run (owned by the pump) or the given one appended; a run
    // removed and freed with all its fittings.
    TStrang *AddStrang();
    TStrang *AddStrang(std::unique_ptr<TStrang> Strang);
    void DeleteStrang(TStrang *Strang);
    TUeberflutungsnachweis *Ueberflutungsnachweis() const { return m_ueberflutung.get(); }
    QStringList DachErtraege;       // yields of the areas (BerechneDachErtraege)
    TTagesinhaltListe Tagesinhalte; // daily tank contents of the last simulation

    // Catchment areas and consumers (each enters itself when created with the project as owner).
    const std::vector<std::unique_ptr<TDach>> &Daecher() const { return m_daecher; }
    const std::vector<std::unique_ptr<TVerbraucher>> &Verbraucher() const { return m_verbraucher; }
    TDach *AddDach();
    TVerbraucher *AddVerbraucher();
    void DeleteDach(TDach *Dach);
    void DeleteVerbraucher(TVerbraucher *Verbraucher);
    // Two areas change places in the list (order of lists and reports); false for an index outside.
    bool ExchangeDach(int Index1, int Index2);

    // Discharge items (created without owner, held by the project).
    const std::vector<std::unique_ptr<TRinneRohrAbfluss>> &RinneRohrAbfluesse() const { return m_abfluesse; }
    TRinneRohrAbfluss *AddRinneRohrAbfluss();
    // Removes the item from the list and hands it to the caller; nullptr when not in the list.
    std::unique_ptr<TRinneRohrAbfluss> RemoveRinneRohrAbfluss(TRinneRohrAbfluss *Item);
    void SelectRinneRohrAbfluss(TRinneRohrAbfluss *Item);
    TRinneRohrAbfluss *GetSelectedRinneRohrAbfluss() const;

    // ---- variants ----
    int SelectVersickerungItem(int Index);
    TVersickerungItem *AktiveVariante() const { return m_aktiv; }
    // The current system object of a type (of the active variant).
    TCustomVersickerung *CurrentSystem(int Typ) const;
    TCustomVersickerung *getVersickerungsItem();
    // The active system object of the active variant and type, or nullptr.
    TCustomVersickerung *GetActiveVersickerung() { return getVersickerungsItem(); }
    // The result texts of the active system (one per design-rain step of its last table
    // design), or nullptr without an active system.
    const QStringList *GetActiveErgebnisTexte();
    QStringList *getVersickerungsOrtWerte(bool Rigole);
    void VersickStr(int Anlagentyp, int VerNr, QString &Text, int VersEnum);
    quint8 GetSchachtModus(TCustomVersickerung *Schacht) const;

    // ---- sums over areas and consumers ----
    double GetDachflaechenSumme(bool Alle) const;
    double GetAuSumme(bool Alle) const;
    double GetDachflaechenSummeVSystem1() const;
    double GetTagesbedarf(int Tag) const;
    double GetBedarfAmTag(int Tag, int Verbraucher, double Regen) const;
    double GetJahresbedarfVerbraucher(int Index) const;
    double GetJahresbedarf() const;
    int CountActiveConsumers(int Tag) const;
    // Mean annual rain of the rain data file in mm, as its controller reports it (the totals are
    // computed first when the controller does not hold them yet); 0 without an open file.
    double GetJahresniederschlag() const;
    // That value plus Zuschlag percent of it.
    double GetJahresniederschlagMitZuschlag() const;
    void BerechneDachErtraege();
    // The share charts: values from DachErtraege (first line the total, line k + 1 item k); for
    // the consumers the caller fills it beforehand with their annual demands. Raise the start
    // event (project, 0, 0, number of consumers - 1) and the step event with 0.
    TShareChart GetVerbraucherAnteile();
    TShareChart GetDachAnteile();

    // ---- file ----
    QString FileName;
    // Writes the project file through a temporary file and a rename: false on any failure
    // (the failure is shown and logged), and the previous file stays as it was.
    bool SaveProjektAs(const QString &FileName);
    // Reads a project file into this (new) project; false with Message on failure.
    bool LoadProjekt(const QString &FileName, QString &Message);
    // The records of a project file, without file handling (used by LoadProjekt and the fuzzer).
    TStreamResult WriteRecords(QIODevice &Stream);
    TStreamResult ReadRecords(QIODevice &Stream);
    // Systems of variants that could not be read during the last LoadProjekt.
    QStringList UnreadableSystems;

    // Simulation state flags (storage simulation and pump).
    bool SimulationFinished = false;
    bool PumpeBerechnet = false;
    // The design of the active system type is current: set by the editor's calculation run,
    // cleared by its edits and whenever another variant or type becomes the active one.
    bool VersickerungBerechnet = false;

    // ---- storage simulation ----
    // The controller of the project's rain data file.
    TRainTabControl *RainTabControl() const { return m_rain.get(); }
    // Result of tank size 0..4 (2 is the chosen tank), nullptr for another index.
    TAnlageResult *GetAnlageResult(int Index) const;
    // Start: (project, 0, 0, number of days) once before the first day. Step: (project, day)
    // before each day and (project, 0) after the last. Both are handed on to the current shaft
    // (also after SelectVersickerungItem), whose simulation raises them with the project as
    // sender: start (0, 0, 9000), position (elapsed rain seconds, 0 at the end).
    using TSimulationStartEvent = std::function<void(TProjekt *, int, int, int)>;
    using TSimulationStepEvent = std::function<void(TProjekt *, int)>;
    void SetOnSimulationStart(TSimulationStartEvent Handler);
    void SetOnSimulationStep(TSimulationStepEvent Handler);
    // Fills the five tank sizes from the chosen one (tank 2).
    void PrepareTankVariants();
    // Plain form for the five tanks; false when the run was stopped.
    bool SimulateStorage();
    // Detailed form with the switching band; rows of tank 2 go into List when given.
    bool SimulateStorageDetailed(TSimulationsVerlaufList *List);
    // Each tank's content becomes its volume times the start-fill ratio.
    void ResetTankContents();
    // Set for the duration of a run; clearing it (from the step event or while window messages
    // are processed) stops the run after the current day.
    bool SimulationRunning = false;
    double Fuellgrad = 0;            // start-fill ratio of the last run
    double Regensumme = 0;           // rain total of the last run in mm
    double Konstantzuflusssumme = 0; // constant-inflow total of the last run in litres

private:
    bool Simulate(bool Detailliert, TSimulationsVerlaufList *List);
    void HandOnSimulationEvents();

    std::unique_ptr<TRainTabControl> m_rain;
    std::array<std::unique_ptr<TAnlageResult>, 5> m_anlageResults;
    TSimulationStartEvent m_onStart;
    TSimulationStepEvent m_onStep;
    std::unique_ptr<TSpeichersimulationTankOptionen> m_tankOptionen;
    std::unique_ptr<TSLC> m_slc;
    std::unique_ptr<TVersickerungsItems> m_items;
    std::unique_ptr<TKlient> m_klient;
    std::unique_ptr<TPlanung> m_planung;
    std::unique_ptr<TPumpe> m_pumpe;
    std::vector<std::unique_ptr<TVerbraucher>> m_verbraucher;
    std::vector<std::unique_ptr<TDach>> m_daecher;
    std::vector<std::unique_ptr<TRinneRohrAbfluss>> m_abfluesse;
    std::unique_ptr<TUeberflutungsnachweis> m_ueberflutung;
    TVersickerungItem *m_aktiv = nullptr;
    TRinneRohrAbfluss *m_selectedAbfluss = nullptr;
};
