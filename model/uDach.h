#pragma once
// Catchment areas (TDach) and water consumers (TVerbraucher) of a project.

#include "uComponentStream.h"

#include <QString>
#include <QStringList>

#include <array>

class TProjekt;

enum TDachArt : quint8 { daUndefiniert, daGebaeude, daFlaeche };

class TDach : public TComponent
{
public:
    OB_STORED_CLASS
    // Created through TProjekt::AddDach (or without project for tests and tools).
    explicit TDach(TProjekt *Projekt = nullptr);
    ~TDach() override;

    // ---- stored fields (record order) ----
    bool Anschluss = false;
    int Flache = 0;
    QString cRetention;
    QString cFilter;
    double Retention = 0;
    double Beiwert = 100;
    double Filter = 100;
    QString Bezeichner;
    int VSystem = 0;
    int FlaechenbelastungsTyp = 0;
    int FlaechenbelastungsPunkte = 0;
    QString FlaechenbelastungsText;
    TDachArt Art = daUndefiniert;
    bool AnschlussUFN = false;
    int GetAbflussUID() const { return m_abflussUID; }
    void SetAbflussUID(int Value); // links the discharge item and stores the number
    QString GetAbflussUIDs() const; // the link list as lines of text
    void SetAbflussUIDs(const QString &Value) { m_abflussUIDsText = Value; }

    // ---- calculations ----
    // Kind 0: runoff in litres of a day's rain depth x mm; kind 1: the effective area for x.
    double GetErtrag(int Kind, double x) const;
    double GetAu() const { return GetErtrag(1, 1); }
    double GetAuHa() const { return GetAu() / 10000.0; }
    // Share of this area in Total; throws EMathError "Ungültiger Wert für GesamtWirksameFlaeche."
    // for a total of 0 or less.
    double GetFlaechenanteil(double Total) const;
    double GetBelastungsbeitrag(double L, double Total) const;
    bool HasBelastung() const;
    void AddAbflussUID(int Uid);
    bool HasAbflussUID(int Uid) const;
    void RemoveAbflussUID(int Uid);
    const QStringList &AbflussUIDList() const { return m_links; }

    struct ListTexts
    {
        QString Flaeche, Name, Retention, Beiwert, Filter;
    };
    ListTexts GetListTexts() const;

    TStreamResult SaveToStream(QIODevice &Stream) const;
    TStreamResult LoadFromStream(QIODevice &Stream);

    void Loaded() override;
    TProjekt *Projekt() const { return m_projekt; }

private:
    TProjekt *m_projekt;
    int m_abflussUID = 0;
    QString m_abflussUIDsText;
    QStringList m_links; // sorted, no duplicates
};

class TVerbraucher : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TVerbraucher(TProjekt *Projekt = nullptr);

    // ---- stored fields (record order) ----
    bool Anschluss = false;
    int Personen = 0;
    QString Bezeichner;
    QString UserBezeich;
    // Bedarf through GetBedarf/SetBedarf, Programm through SetProgramm.
    double BedarfValue = 0;
    int Programm = 0;
    std::array<double, 5> Von{};
    std::array<double, 5> Bis{};
    std::array<bool, 5> Aktiv{true, false, false, false, false};
    std::array<bool, 5> Exclude{};
    double GbwQM = 0;
    int GbwUseIndex = 0;
    double LiterPQMJahr = 0; // through SetLiterPQMJahr
    double LiterPQM = 0;
    bool IsGH = false;
    bool IsGbw = false;
    std::array<double, 7> Wochentag{}; // Montag, Dienst, Mittwo, Donner, Freita, Samsta, Sonnta
    bool IsErtrag = false;

    double GetBedarf();
    void SetBedarf(double Value);
    void SetProgramm(int Value);
    void SetLiterPQMJahr(double Value);
    void SetVon(int Index, double Value);
    void SetBis(int Index, double Value);
    void SetAktiv(int Index, bool Value);
    void SetExclude(int Index, bool Value);
    void SetWochentag(int Index, double Value);
    // The demand periods 0 to 4 (0 is the design period) and the weekdays 0 (Monday) to
    // 6 (Sunday); an index outside gives 0 or false (and a setter does nothing).
    double GetVon(int Index) const;
    double GetBis(int Index) const;
    bool GetAktiv(int Index) const;
    bool GetExclude(int Index) const;
    double GetWochentag(int Index) const;

    double GetTagesbedarf(int Tag, bool Bewasserung, double Regen);
    bool UpdateActiveDays();
    int IsActiveOnDay(int Tag);

    struct ListTexts
    {
        QString Name, UserName, Taeglich, Jaehrlich, Tage;
    };
    ListTexts GetListTexts();

    TStreamResult SaveToStream(QIODevice &Stream) const;
    TStreamResult LoadFromStream(QIODevice &Stream);

    void Loaded() override;
    TProjekt *Projekt() const { return m_projekt; }

    // Day of the year (1..365, no leap days) of a date serial.
    static int DayOfYear(double DateSerial);

private:
    TProjekt *m_projekt;
    std::array<quint8, 367> m_tage{};
    bool m_tageAktuell = false;
};
