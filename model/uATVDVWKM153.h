#pragma once
// Stormwater treatment assessment after DWA-M 153 of one infiltration variant: runoff load B of
// the linked catchment areas, water body points G, passage value D of up to three treatments,
// emission value E = B * D, the deficiencies of the inputs and the report text.

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

class TVersickerungItem;

class TATVDVWKM153
{
public:
    // Deficiency flags of GetFehlerFlags.
    enum : int {
        FehlerAuffangflaechen = 1,   // an area without load points or effective area
        FehlerGewaesser = 2,         // no water body points
        FehlerWirksameFlaechen = 4,  // the active system has no connected area
        FehlerBehandlung = 16,       // treatment required but no valid passage value
    };

    explicit TATVDVWKM153(TVersickerungItem *Variante) : m_variante(Variante) {}
    TVersickerungItem *Variante() const { return m_variante; }

    // B = sum of Au_i / sum Au * (L + F_i) over the variant's areas; 0 without a usable area.
    double GetAbflussbelastung() const;
    double GetGewaesserPunkte() const;
    bool IsBehandlungErforderlich() const; // B > G at 11 decimals
    // D = d1 * d2 * d3 (d1 = 0, d2 and d3 = 1 when not above 0). A variant without any
    // treatment passes its load unreduced: D = 1, so E = B.
    double GetDWert() const;
    bool HasBehandlung() const;
    // Dmax = G / B; nothing when B is not above 0.
    std::optional<double> GetMaxDWert() const;
    double GetEmissionswert() const;
    bool IsBehandlungAusreichend() const; // E <= G at 11 decimals
    int GetFehlerFlags() const;
    QString GetFehlerText() const; // one line with CR LF per flag
    static bool IsFehlerfrei(int Flags) { return Flags == 0; }

    // Report text from the templates M153Gesamt.txt, M153ARed.txt and M153Behandlung.txt of the
    // settings' print folder (or of Folder); empty with a deficiency, a missing template or any
    // failure (which is logged). Never raises.
    QString PrintString() const;
    QString PrintString(const QString &Folder) const;

private:
    TVersickerungItem *m_variante;
};

// A treatment item of the treatment boxes: text, type code and passage value.
struct TM153Behandlung
{
    QString Text;
    int Typ = 0;
    double Punkte = 0;
};
Q_DECLARE_METATYPE(TM153Behandlung)

// One entry of a treatment box: its caption and, except for the last, its treatment.
struct TM153BehandlungEintrag
{
    QString Caption;
    std::optional<TM153Behandlung> Behandlung;
};

// The entries of a treatment box from lines "Text;Typ;Punkte": with MitKeine first
// " - keine Behandlung - " (Typ 0, passage value 1), last the individual measure without
// treatment.
std::vector<TM153BehandlungEintrag> M153BehandlungEintraege(const QStringList &Lines, bool MitKeine);

// Fills a combo box (anything with addItem(QString, QVariant)) with the entries; each treatment
// travels as the item's data. Nothing happens without box or lines.
template <class TComboBox>
void FillM153BehandlungCombo(TComboBox *Box, const QStringList *Lines, bool MitKeine)
{
    if (!Box || !Lines)
        return;
    for (const TM153BehandlungEintrag &e : M153BehandlungEintraege(*Lines, MitKeine))
        Box->addItem(e.Caption, e.Behandlung ? QVariant::fromValue(*e.Behandlung) : QVariant());
}
