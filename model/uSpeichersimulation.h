#pragma once
// Storage simulation of the rainwater tank: the stored tank options with the fill table of the
// tunnel tank, the result of one tank size and the day rows of the detailed form.

#include "uComponentStream.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// One fill height of the tunnel tank.
struct TTunnelRWNFuellstand
{
    int Hoehe = 0;          // mm
    double Flaeche = 0;     // litres per metre of tank length
    double Stirnvolumen = 0; // litres in the two end pieces
};

// The fill table's row of a height in mm, from the shape formulas of the tunnel tank: the
// litres per metre of tank length and the fixed litres of the two end pieces, so that the
// volume is length x Flaeche + Stirnvolumen. Heights outside 0..780 mm are clamped.
TTunnelRWNFuellstand TunnelFillLevelRow(int HoeheMm);

// The 781 fill heights 0..780 mm of the tunnel tank.
class TTunnelRWNFuellstandsRechner
{
public:
    static constexpr int MaxHoehe = 780;
    TTunnelRWNFuellstandsRechner();
    const std::vector<TTunnelRWNFuellstand> &Zeilen() const { return m_zeilen; }

private:
    std::vector<TTunnelRWNFuellstand> m_zeilen;
};

class TSpeichersimulationTankOptionen : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TSpeichersimulationTankOptionen(TComponent *Owner = nullptr) : TComponent(Owner) {}

    bool Aktiv = false;
    int GrundflaecheId = 0;
    double GrundflaecheUntenM2 = 0;
    double GrundflaecheObenM2 = 0;
    double SpeicherhoeheM = 0;
    double SpeicherlaengeM = 0;
    double HystereseMUnten = 0;
    double HystereseMOben = 0;
    bool NachspeisungInTank = false;

    const TTunnelRWNFuellstandsRechner &Rechner() const { return m_rechner; }
    // Fill height in m of a content in litres: the height of the last row, counted from 0 mm
    // upwards, whose volume the content reaches (0.78 at or above the full tank). Found by a
    // binary search over the running maximum of the row volumes, which gives the same row as
    // walking the rows although the volumes jump down slightly at two band limits.
    double GetFuellstand(double Volumen) const;
    // Volume in litres at a fill height in m (from the row formula at the height in mm).
    double GetVolumenBeiHoehe(double HoeheM) const;
    double GetVolumenUnten() const { return GetVolumenBeiHoehe(HystereseMUnten); }
    double GetVolumenOben() const { return GetVolumenBeiHoehe(HystereseMOben); }
    double GetHystereseVolumen() const { return GetVolumenOben() - GetVolumenUnten(); }

private:
    TTunnelRWNFuellstandsRechner m_rechner;
    // Running maximum of the row volumes for the length it was built for.
    mutable std::vector<double> m_maxVolumen;
    mutable double m_maxVolumenLaenge = -1;
};

// Result of one tank size (not stored).
class TAnlageResult : public TComponent
{
public:
    OB_STORED_CLASS
    explicit TAnlageResult(TComponent *Owner = nullptr) : TComponent(Owner) {}

    double Volumen = 0;
    double Inhalt = 0;
    double Bedarfssumme = 0;
    double Zuflusssumme = 0;
    double Ueberlaufsumme = 0;
    int Ueberlauftage = 0;
    double Nachspeisungssumme = 0;
    // Water the tank really gave towards the demand; the savings ratio is taken from it.
    double Entnahmesumme = 0;
    double Einsparung = 0;
    double Nutzungsgrad = 0;
    double Verfuegbarkeit = 0;
    int Deckungstage = 0;
    int Zaehltage = 0;
    bool Aktiv = false;
    bool Nachspeisemodus = false;
};

// One day of the detailed form (volumes in litres, heights in m).
struct TSimulationsVerlauf
{
    int Tagesindex = 0;
    // Date serial of the rain day the row simulates; 0 when unknown (the row is then dated from
    // 1 January 1980 by its index).
    double Tagesdatum = 0;
    double Inhalt = 0;
    double FuellstandAlt = 0;
    bool HystereseAlt = false;
    double Zufluss = 0;
    double Bedarf = 0;
    double Entnahme = 0;
    double Ueberlauf = 0;
    double Nachspeisung = 0;
    double InhaltNeu = 0;
    double FuellstandNeu = 0;
    bool HystereseNeu = false;
};

// The day rows, sorted by their key text (Tagesindex padded with "0" to 10 characters);
// duplicates are refused.
class TSimulationsVerlaufList
{
public:
    static QString Schluessel(int Tagesindex);
    int Count() const { return int(m_zeilen.size()); }
    void Clear() { m_zeilen.clear(); }
    // Adds the row under its key; false (and the row is dropped) for a duplicate.
    bool Add(std::unique_ptr<TSimulationsVerlauf> Zeile);
    bool Add(const TSimulationsVerlauf &Zeile);
    const TSimulationsVerlauf &Zeile(int Index) const { return m_zeilen[size_t(Index)]; }
    // The export text: header line and one line per row, each ended by CR LF.
    QByteArray CsvText() const;
    // Writes CsvText through a temporary file and a rename; false with Fehler (German) when the
    // file cannot be written, and an existing file stays as it was.
    bool SaveToCSV(const QString &FileName, QString *Fehler = nullptr) const;

private:
    std::vector<TSimulationsVerlauf> m_zeilen; // ordered by the key of their day index
};
