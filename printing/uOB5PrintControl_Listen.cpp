// Value groups of the list rows (consumers, catchment areas, fittings, result rows of a design),
// the flooding proof and the gutter and pipe discharge.

#include "uOB5PrintControl.h"

#include "uOB5PrintFormat.h"

#include "Utanlage.h"
#include "uDach.h"
#include "uEventClasses.h"
#include "uMuldenRigolenV.h"
#include "uMuldenV.h"
#include "uPumpe.h"
#include "uRigolenV.h"
#include "uRinneRohrAbfluss.h"
#include "uSchachtV.h"
#include "uGruendach.h"
#include "uSysTools.h"
#include "uUeberflutungsnachweis.h"
#include "uVersickerungItem.h"

#include <cmath>
#include <exception>

namespace {

constexpr double kPi = 3.14159265358979323846;
QString F(double V, int P, int D) { return FormatF(V, P, D); }

// Only reports the unknown type as an event and returns, so the caller still has to supply its own
// fallback, such as an empty caption or a number without a unit.
void TypNichtGefunden(const QString &Titel, int Typ)
{
    EventHandler()->AddEvent(Titel, QStringLiteral("Anlagentyp [%1] nicht gefunden.").arg(Typ), 4);
}

// A null system or one of another class fails the cast and gives false, so callers can pass
// AktivesSystem() without checking it first. True switches the swale's caption, unit and symbol
// from volume (m³, V) to area (m², A).
bool Alternativ(TCustomVersickerung *S)
{
    auto *m = dynamic_cast<TMuldenV *>(S);
    return m && m->AlternativBerechnung;
}

// Decides whether a viRS design prints a volume or a height. AASTyp 3 still gives "Einstauhöhe" in
// m, while 4 and above give "Rückhaltevolumen" in m³. Null or another class counts as height.
bool MitVolumen(TCustomVersickerung *S)
{
    auto *e = dynamic_cast<TEinstaudach *>(S);
    return e && e->AASTyp > 3;
}

// A trench (or the swale-trench's trench) of given length whose results are heights.
bool HoeheBemessen(TCustomVersickerung *S)
{
    // A TRigolenV is decided here for good: if its Berechnungsart is not Berechne_Hoehe the answer
    // is false, and the second cast is not tried. A system of neither class, or null, also ends as
    // false, which callers print as a length.
    if (auto *r = dynamic_cast<TRigolenV *>(S))
        return r->Berechnungsart == Berechne_Hoehe;
    auto *m = dynamic_cast<TMuldenRigolenV *>(S);
    return m && m->Berechnungsart == Berechne_Hoehe;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Step list, result list and the result captions of the active design
// ------------------------------------------------------------------------------------------------

QStringList TOB5PrintControl::Stufenliste(int Ergebnissatz) const
{
    // Without an active system the list is empty, so every row index is out of range for the
    // callers and their cells stay blank.
    TCustomVersickerung *s = AktivesSystem();
    if (!s)
        return {};
    // Set 2 exists just for a swale-trench, where it means the trench half. For another system the
    // cast fails and the system's own list is returned, so a wrong set number does no harm.
    if (Ergebnissatz == 2)
        if (auto *mr = dynamic_cast<TMuldenRigolenV *>(s))
            return mr->OrtWerteRigole;
    return s->OrtWerte;
}

// Runs parallel to Stufenliste: row n here is the result of step n there, so both must pick their
// set by the same rule. This list may be the shorter one; Zeilenwert and FettGesetzt check its
// size separately.
QStringList TOB5PrintControl::Ergebnisliste(int Ergebnissatz) const
{
    TCustomVersickerung *s = AktivesSystem();
    if (!s)
        return {};
    if (Ergebnissatz == 2)
        if (auto *mr = dynamic_cast<TMuldenRigolenV *>(s))
            return mr->RTResultListRigole;
    return s->RTResultList;
}

// Hands out a pointer into the system itself, so the caller must not delete it or keep it beyond
// the system's life. It is null without an active system and may be null when Ergebnisse is unset,
// which FettGesetzt tests before use.
const TErgebnisList *TOB5PrintControl::ErgebnisTabelle(int Ergebnissatz) const
{
    TCustomVersickerung *s = AktivesSystem();
    if (!s)
        return nullptr;
    if (Ergebnissatz == 2)
        if (auto *mr = dynamic_cast<TMuldenRigolenV *>(s))
            return &mr->ErgebnisseRigole;
    return s->Ergebnisse.get();
}

// The caption, the unit, the symbol and the unit switch in Zeilenwert each branch over the system
// types on their own. A new type has to be entered in all four, otherwise a sheet can show a
// height under a caption for a length, or log an unknown type.
QString TOB5PrintControl::Ergebnistitel(int Ergebnissatz) const
{
    TCustomVersickerung *s = AktivesSystem();
    const int typ = AktiverTyp();
    switch (typ) {
    case viFV: return QStringLiteral("Fläche");
    case viMV: return Alternativ(s) ? QStringLiteral("Muldenfläche") : QStringLiteral("Muldenvolumen");
    case viRV: case viRR: case viCI: case viSK: case viST: case viSG:
        return HoeheBemessen(s) ? QStringLiteral("Rigolenhöhe") : QStringLiteral("Rigolenlänge");
    case viSV: return QStringLiteral("Schachtvolumen");
    case viPS: return QStringLiteral("Pumpe für Pumpschacht");
    case viGD: return QStringLiteral("Substrathöhe");
    case viRS: return MitVolumen(s) ? QStringLiteral("Rückhaltevolumen") : QStringLiteral("Einstauhöhe");
    // Set 2 describes the trench half, sized by length or height; the other set describes the
    // swale half, sized by volume or area. The two halves are asked with different helpers because
    // they are sized independently.
    case viMR:
        if (Ergebnissatz == 2)
            return HoeheBemessen(s) ? QStringLiteral("Rigolenhöhe") : QStringLiteral("Rigolenlänge");
        return Alternativ(s) ? QStringLiteral("Muldenfläche") : QStringLiteral("Muldenvolumen");
    case viVB: return QStringLiteral("min. erf. Beckenvolumen");
    case viRH: return QStringLiteral("Volumen des Regenrückhalteraums");
    case viMS: return QStringLiteral("Möglicher Abfluss Muldenrinne / Straßenmulde");
    case viBS: return QStringLiteral("Möglicher Rinnenabfluss");
    default:
        // AktiverTyp gives -1 when there is no project or active variant. That is an ordinary
        // state and yields an empty caption silently; just a real type number without a case is
        // reported.
        if (typ >= 0)
            TypNichtGefunden(QStringLiteral("Drucken, GetResultHeader"), typ);
        return QString();
    }
}

QString TOB5PrintControl::Ergebniseinheit(int Ergebnissatz) const
{
    TCustomVersickerung *s = AktivesSystem();
    const int typ = AktiverTyp();
    switch (typ) {
    case viFV: return QStringLiteral(" m²");
    case viMV: return Alternativ(s) ? QStringLiteral(" m²") : QStringLiteral(" m³");
    case viRV: case viRR: case viCI: case viSK: case viST: case viSG: return QStringLiteral(" m");
    case viSV: return QStringLiteral(" m³");
    // A pump has no unit to print, so its case returns an empty string on its own rather than
    // reaching the default branch, which would log an event.
    case viPS: return QString();
    case viGD: return QStringLiteral(" m");
    case viRS: return MitVolumen(s) ? QStringLiteral(" m³") : QStringLiteral(" m");
    case viMR:
        if (Ergebnissatz == 2)
            return QStringLiteral(" m");
        return Alternativ(s) ? QStringLiteral("m²") : QStringLiteral("m³");
    case viVB: case viRH: return QStringLiteral(" m³");
    case viMS: case viBS: return QStringLiteral(" l/s");
    default:
        if (typ >= 0)
            TypNichtGefunden(QStringLiteral("Drucken, Retentionstabelle 2"), typ);
        return QString();
    }
}

// Uses the same tests as Ergebnistitel, so the letter matches the caption: a trench sized by
// height gets H under "Rigolenhöhe", one sized by length gets L under "Rigolenlänge".
QString TOB5PrintControl::Formelzeichen(int Ergebnissatz) const
{
    TCustomVersickerung *s = AktivesSystem();
    const int typ = AktiverTyp();
    switch (typ) {
    case viFV: return QStringLiteral("A");
    case viMV: return Alternativ(s) ? QStringLiteral("A") : QStringLiteral("V");
    case viRV: case viRR: case viCI: case viSK: case viST: case viSG:
        return HoeheBemessen(s) ? QStringLiteral("H") : QStringLiteral("L");
    case viSV: return QStringLiteral("V");
    case viPS: return QStringLiteral("1");
    case viGD: return QStringLiteral("H");
    case viRS: return MitVolumen(s) ? QStringLiteral("V") : QStringLiteral("H");
    case viMR:
        if (Ergebnissatz == 2)
            return HoeheBemessen(s) ? QStringLiteral("H") : QStringLiteral("L");
        return Alternativ(s) ? QStringLiteral("A") : QStringLiteral("V");
    case viVB: return QStringLiteral("B");
    case viRH: return QStringLiteral("V");
    // These two discharge types have no symbol. The explicit case keeps them out of the default
    // branch, where they would be logged as unknown.
    case viMS: case viBS: return QString();
    default:
        if (typ >= 0)
            TypNichtGefunden(QStringLiteral("Drucken, GetResultFormelzeichen"), typ);
        return QString();
    }
}

// ------------------------------------------------------------------------------------------------
// Group 15: consumers
// ------------------------------------------------------------------------------------------------

void TOB5PrintControl::GruppeVerbraucher(int Id, QString &Value)
{
    // An Id of another group must leave Value as it is, so this test comes before the clearing. Id
    // 30178, the row number, is shared with the catchment area and pipe run groups; which of them
    // answers depends on the caller.
    if (!((Id >= 30146 && Id <= 30163) || (Id >= 30178 && Id <= 30181)))
        return;
    Value.clear();
    const auto &liste = m_projekt->Verbraucher();
    // The row index counts from 0. A row before the first or after the last consumer prints blank,
    // because Value has already been cleared.
    if (m_rowIndex < 0 || m_rowIndex >= int(liste.size()))
        return;
    TVerbraucher &v = *liste[size_t(m_rowIndex)];
    // Stored day numbers are printed as day and month without the year.
    auto datum = [](double Tag) { return DayNumberToDate(Tag).toString(QStringLiteral("dd.MM.")); };
    switch (Id) {
    case 30146: Value = JaNein(v.Anschluss); break;
    case 30147: Value = FormatI(v.Personen); break;
    case 30148: Value = v.UserBezeich; break;
    case 30149: Value = v.Bezeichner; break;
    case 30150: Value = F(v.GetBedarf(), 8, 4); break;
    // The demand per person times the number of persons, divided by 1000: a demand of 120 with 4
    // persons gives 0.48, printed with four decimals.
    case 30151: Value = F(v.GetBedarf() * v.Personen / 1000.0, 8, 4); break;
    // Seven consecutive Ids map onto the weekday array, so 30152 reads index 0 and 30158 index 6.
    // Widening the range of cases would read past those seven entries.
    case 30152: case 30153: case 30154: case 30155: case 30156: case 30157: case 30158:
        Value = F(v.Wochentag[size_t(Id - 30152)], 8, 4);
        break;
    // Index 0 of the period arrays is the basic period. It has its own wording and ignores
    // Exclude, unlike the four periods handled below.
    case 30159:
        Value = v.Aktiv[0] ? QStringLiteral("Bemessungszeitraum: von %1 bis %2 Grundbedarf").arg(datum(v.Von[0]), datum(v.Bis[0]))
                           : QStringLiteral("Bedarfs-/ Urlaubszeit 1 nicht angelegt");
        break;
    // Id 30161 gives k = 2 and reads Aktiv[2], Von[2], Bis[2] and Exclude[2]. In the text the
    // first arg call fills %1, the second fills %2 to %4 in one go. With Exclude set the sentence
    // ends in "kein Betriebswasserbedarf"; an inactive period prints just its number and the note
    // that it is not set up.
    case 30160: case 30161: case 30162: case 30163: {
        const int k = Id - 30159; // period index 1..4, printed as 1..4
        const size_t i = size_t(k);
        Value = v.Aktiv[i] ? QStringLiteral("Bedarfs-/ Urlaubszeit %1: von %2 bis %3 %4Betriebswasserbedarf")
                                 .arg(k)
                                 .arg(datum(v.Von[i]), datum(v.Bis[i]), v.Exclude[i] ? QStringLiteral("kein ") : QString())
                           : QStringLiteral("Bedarfs-/ Urlaubszeit %1 nicht angelegt").arg(k);
        break;
    }
    case 30178: Value = FormatI(m_rowIndex + 1); break;
    // The three irrigation texts stay blank for a consumer without IsGbw, so the sheet shows no
    // line with a meaningless 0 for it.
    case 30179:
        if (v.IsGbw)
            Value = QStringLiteral("bei ") + F(v.GbwQM, 8, 4) + QStringLiteral(" m² zu bewässernde Fläche");
        break;
    case 30180:
        if (v.IsGbw)
            Value = QStringLiteral("Gartenbewässerung: ") + F(v.LiterPQM, 8, 4) + QStringLiteral(" l/m²");
        break;
    case 30181:
        if (v.IsGbw)
            Value = QStringLiteral("Gartenbewässerung im Gewächshaus: ") + JaNein(v.IsGH);
        break;
    default: break;
    }
}

// ------------------------------------------------------------------------------------------------
// Group 16: catchment areas
// ------------------------------------------------------------------------------------------------

void TOB5PrintControl::GruppeAuffangflaechen(int Id, QString &Value)
{
    // The Ids of this group are scattered, so they are listed instead of tested as a range. The
    // list must be kept in step with the switch below: an Id with a case but no entry here leaves
    // the method before the switch is reached.
    static const int ids[] = {30164, 30165, 30166, 30167, 30168, 30169, 30170, 30178, 30182, 30183,
                              30286, 30287, 30374, 30376, 30382, 30383, 30384, 30459};
    if (std::find(std::begin(ids), std::end(ids), Id) == std::end(ids))
        return;
    Value.clear();
    const auto &liste = m_projekt->Daecher();
    if (m_rowIndex < 0 || m_rowIndex >= int(liste.size()))
        return;
    const TDach &d = *liste[size_t(m_rowIndex)];
    const QString keine = QStringLiteral("keine Angabe");
    // Netto is the area reduced by both percentages. An area of 200 with Beiwert 80 and Filter 90
    // gives 200 * 0.8 * 0.9 = 144. A negative percentage means not given and leaves the area
    // unreduced, while 0 is a real value and makes the result 0.
    double netto = d.Flache;
    if (d.Beiwert >= 0)
        netto *= d.Beiwert / 100.0;
    if (d.Filter >= 0)
        netto *= d.Filter / 100.0;
    TCustomVersickerung *s = AktivesSystem();
    switch (Id) {
    case 30164: Value = JaNein(d.Anschluss); break;
    case 30165: Value = FormatI(d.Flache); break;
    case 30166: Value = d.Bezeichner; break;
    // The sign test separates a missing value from a real zero: negative prints "keine Angabe", 0
    // prints as a number. The next two fields follow the same rule.
    case 30167: Value = d.Retention >= 0 ? F(d.Retention, 8, 2) : keine; break;
    case 30168: Value = d.Beiwert >= 0 ? F(d.Beiwert, 8, 1) : keine; break;
    case 30169: Value = d.Filter >= 0 ? F(d.Filter, 8, 1) : keine; break;
    case 30170: Value = JaNein(d.VSystem > 0); break;
    case 30178: Value = FormatI(m_rowIndex + 1); break;
    case 30182: Value = d.cRetention; break;
    case 30183: Value = d.cFilter; break;
    case 30286: Value = FormatI(d.FlaechenbelastungsTyp); break;
    case 30287: Value = FormatI(d.FlaechenbelastungsPunkte); break;
    case 30374: Value = d.FlaechenbelastungsText; break;
    case 30376: Value = F(netto, 8, 0); break;
    // Uses the reduced area, not the gross one: netto 144 and r151 of 120 give 144 * 120 * 0.0001
    // = 1.728, printed with one decimal. The rain value belongs to the system, so without an
    // active one the cell stays blank.
    case 30382:
        if (s)
            Value = F(netto * s->r151 * 1e-4, 8, 1);
        break;
    // Prints "Ja" or nothing at all; the negative case is left blank rather than written out.
    case 30383:
        if (s && s->BemessungM153)
            Value = PrintText::Ja;
        break;
    case 30384:
        if (s)
            Value = F(s->r151, 8, 1);
        break;
    case 30459:
        switch (d.Art) {
        case daGebaeude: Value = QStringLiteral("Gebäudefläche"); break;
        case daFlaeche: Value = QStringLiteral("Auffangfläche außerhalb von Gebäuden"); break;
        default: Value = QStringLiteral("Auffangfläche"); break;
        }
        break;
    default: break;
    }
}

// ------------------------------------------------------------------------------------------------
// Group 17: pipe runs and draw-off points
// ------------------------------------------------------------------------------------------------

void TOB5PrintControl::GruppeStraenge(int Id, QString &Value)
{
    if (!((Id >= 30171 && Id <= 30178)))
        return;
    Value.clear();
    const TPumpe *pumpe = m_projekt->Pumpe();
    // A missing pump and a negative row both end as a null fitting, as does a null from the
    // lookup, so the single test below covers all three and the row prints blank.
    const TPumpenarmatur *a = pumpe && m_rowIndex >= 0 ? pumpe->GetArmaturByIndex(m_rowIndex) : nullptr;
    if (!a)
        return;
    switch (Id) {
    // A fitting need not belong to a run; its name cell is then empty while the other cells of the
    // row still print.
    case 30171: Value = a->Strang() ? a->Strang()->Bezeichner : QString(); break;
    case 30172: Value = JaNein(a->Anschluss); break;
    case 30173: Value = a->Bezeichner; break;
    case 30174: Value = F(a->QrMin, 8, 2); break;
    case 30175: Value = F(a->HflMin, 8, 2); break;
    case 30176: Value = F(a->HGeo, 8, 2); break;
    case 30177: Value = F(a->LL, 8, 2); break;
    case 30178: Value = FormatI(m_rowIndex + 1); break;
    default: break;
    }
}

// ------------------------------------------------------------------------------------------------
// Group 18: rain tables and result rows
// ------------------------------------------------------------------------------------------------

QString TOB5PrintControl::Zeilenwert(int Ergebnissatz) const
{
    // Turns one row into text with distinct marks: blank for a row beyond the step list, "+++" for
    // a step that has no result yet, "***" for a negative result, and the not-applicable text for
    // the special value -999999. Steps and results are fetched for the same set so that the row
    // index fits both.
    const QStringList stufen = Stufenliste(Ergebnissatz);
    const QStringList ergebnisse = Ergebnisliste(Ergebnissatz);
    if (m_rowIndex < 0 || m_rowIndex >= stufen.size())
        return QString();
    if (m_rowIndex >= ergebnisse.size())
        return QStringLiteral("+++");
    const double wert = StrToFloatSafe(ergebnisse[m_rowIndex], -1);
    // Zero is a valid result and prints with its unit; negative numbers are marks, not quantities,
    // and are sorted out after this block.
    if (wert >= 0) {
        const int typ = AktiverTyp();
        TCustomVersickerung *s = AktivesSystem();
        QString einheit;
        // The number and the unit are joined directly, which is why each unit in this switch
        // begins with a space.
        switch (typ) {
        case viFV: einheit = QStringLiteral(" m²"); break;
        case viMV: einheit = Alternativ(s) ? QStringLiteral(" m²") : QStringLiteral(" m³"); break;
        case viRV: case viRR: case viCI: case viGD: case viSK: case viST: case viSG: einheit = QStringLiteral(" m"); break;
        case viSV: case viVB: case viRH: einheit = QStringLiteral(" m³"); break;
        // For a pump the number itself is dropped as well, so a valid result gives an empty cell.
        // The marks for missing or negative results still appear.
        case viPS: return QString();
        case viRS: einheit = MitVolumen(s) ? QStringLiteral(" m³") : QStringLiteral(" m"); break;
        case viMR:
            einheit = Ergebnissatz == 2 ? QStringLiteral(" m") : (Alternativ(s) ? QStringLiteral(" m²") : QStringLiteral(" m³"));
            break;
        case viMS: case viBS: einheit = QStringLiteral(" l/s"); break;
        // An unknown type is logged, yet the number is still printed, just without a unit.
        default: TypNichtGefunden(QStringLiteral("Drucken, Retentionstabelle 2"), typ); break;
        }
        return F(wert, 8, 2) + einheit;
    }
    // Rounded before comparing, so a value such as -999999.2 is still recognised as the mark.
    if (std::llround(wert) == -999999)
        return PrintText::EntfaelltText;
    return QStringLiteral("***");
}

// Puts the row in bold whose result equals the governing one. It needs an element that is a label
// and has a SetBold callback; on each early return the label keeps the weight it had.
void TOB5PrintControl::FettGesetzt(int Ergebnissatz)
{
    if (!m_element || !m_element->IsLabel || !m_element->SetBold)
        return;
    try {
        const QStringList stufen = Stufenliste(Ergebnissatz);
        if (m_rowIndex < 0 || m_rowIndex >= stufen.size())
            return;
        const TErgebnisList *tabelle = ErgebnisTabelle(Ergebnissatz);
        const QStringList ergebnisse = Ergebnisliste(Ergebnissatz);
        if (!tabelle || tabelle->Count() == 0)
            return;
        // The result for index -1 is the value all rows are measured against. It is taken from the
        // numeric table, whereas the row's value comes from the text list, so both need to be
        // brought into the same form first.
        double massgebend = tabelle->GetErgebnis(-1);
        // For a shaft the table value is multiplied by the area of a circle with diameter rd,
        // because the rows are printed as a volume. With rd = 2 and a table value of 1.5 this
        // gives 1.5 * 3.1416 * 1 = 4.71. Without this step no row would match in general.
        if (auto *schacht = dynamic_cast<TSchachtV *>(AktivesSystem()))
            massgebend *= kPi * (schacht->rd / 2.0) * (schacht->rd / 2.0);
        const QString zeile = m_rowIndex < ergebnisse.size() ? FormatSortKey(StrToFloatSafe(ergebnisse[m_rowIndex], -1))
                                                              : QStringLiteral("### No Data");
        // Compares the formatted keys instead of the doubles, so differences below the precision
        // of the key do not matter. Rows with equal keys all turn bold, and a differing row is
        // explicitly set back to normal, which removes the bold left by the row before.
        m_element->SetBold(zeile == FormatSortKey(massgebend));
    } catch (...) {
        // The bold row is a reading aid; a row that cannot be compared prints plain as it was.
    }
}

void TOB5PrintControl::GruppeErgebniszeilen(int Id, QString &Value)
{
    if (!(Id == 30184 || Id == 30185 || Id == 30186 || Id == 30187 || Id == 30211 || Id == 30212))
        return;
    Value.clear();
    TCustomVersickerung *s = AktivesSystem();
    if (!s)
        return;
    // Just a swale-trench has a second set. For other types m_resultSet is ignored, so a value
    // left over from another sheet cannot pick a wrong list.
    const int satz = AktiverTyp() == viMR ? m_resultSet : 1;
    const QStringList stufen = Stufenliste(satz);
    const bool imBereich = m_rowIndex >= 0 && m_rowIndex < stufen.size();
    switch (Id) {
    case 30187:
        // The trench half has its own rain source and table names, which may differ from the
        // swale's. The name and the kind must come from the same half, so both are read inside one
        // branch. These heading fields return at once and are not put in bold.
        if (auto *mr = dynamic_cast<TMuldenRigolenV *>(s); mr && satz == 2)
            Value = mr->GetRDatenTypRigole() == vrdt_SNT ? QStringLiteral("Starkniederschlagstabelle ") + mr->SNTabellenNameRigole
                                                         : QStringLiteral("örtliche Regenreihe ") + mr->RTNNameRigole;
        else
            Value = s->GetRDatenTyp() == vrdt_SNT ? QStringLiteral("Starkniederschlagstabelle ") + s->SNTabellenName
                                                  : QStringLiteral("örtliche Regenreihe ") + s->RTNLstNam;
        return;
    case 30212: Value = Ergebnistitel(satz); return;
    case 30184:
        if (imBereich)
            Value = F(s->GetDauerstufeD(stufen[m_rowIndex]), 8, 2);
        break;
    case 30185:
        if (imBereich)
            Value = F(s->GetDauerstufeR(stufen[m_rowIndex]), 8, 2);
        break;
    // Unlike the duration and the rain, the frequency falls back to the first step when the row is
    // out of range, so it can also be printed outside the rows. The flag gueltig is required by
    // the call but not evaluated here.
    case 30186: {
        bool gueltig = false;
        if (imBereich)
            Value = F(s->GetDauerstufeN(stufen[m_rowIndex], gueltig), 8, 2);
        else if (!stufen.isEmpty())
            Value = F(s->GetDauerstufeN(stufen.first(), gueltig), 8, 2);
        break;
    }
    case 30211: Value = Zeilenwert(satz); break;
    default: break;
    }
    // Reached by the row fields alone, and just for a real row, so a frequency printed by the
    // fallback above does not change the weight of its label.
    if (imBereich)
        FettGesetzt(satz);
}

// ------------------------------------------------------------------------------------------------
// Group 24: flooding proof
// ------------------------------------------------------------------------------------------------

void TOB5PrintControl::GruppeUeberflutung(int Id, QString &Value, QString &Einheit)
{
    // Fields common to the systems are tried first; if they fill Value the method is done. Without
    // an active system this step is skipped, since the proof belongs to the project and can be
    // printed without a design.
    if (TCustomVersickerung *s = AktivesSystem()) {
        Gemeinsam(s, Id, Value, Einheit);
        if (!Value.isEmpty())
            return;
    }
    // Must run before any result is read, because it recalculates the proof and sets
    // m_ueberflutungBerechnet. It does the work once, so calling it for each field is cheap.
    BerechneNachweise();
    const TUeberflutungsnachweis *u = m_projekt->Ueberflutungsnachweis();
    if (!u)
        return;
    // Each of the two sheets shows the results of its own equation. A proof calculated by the
    // other equation, or whose inputs did not allow a calculation, has no result to print there:
    // "---", never a 0 that reads as "nothing to hold back".
    const QString bericht = m_element ? m_element->Bericht : QString();
    // The sheet numbers 0 and 1 deliberately match u->typ, where 0 stands for equation 18 and 1
    // for equation 19. Any other report gives -1, which restricts nothing and shows the results of
    // whichever equation was used.
    const int blatt = bericht.contains(QStringLiteral("Ueberflutnw18"), Qt::CaseInsensitive)   ? 0
                      : bericht.contains(QStringLiteral("Ueberflutnw19"), Qt::CaseInsensitive) ? 1
                                                                                                : -1;
    const bool andereGleichung = blatt >= 0 && blatt != u->typ;
    const bool ergebnis = m_ueberflutungBerechnet && !andereGleichung;
    const bool vereinfacht = ergebnis && u->typ == 1;
    // With the 5-minute rain only, the rains and volumes of 10 and 15 minutes take no part.
    const bool nur5 = u->typ == 1 && u->Option1;
    const QString keiner = QStringLiteral("---");
    // The depth is the volume spread over the paved area outside buildings: without that area
    // it cannot be worked out.
    const bool ohneAFaG = !(u->AFag > 0);
    switch (Id) {
    case 30398: Value = ergebnis ? F(u->V, 8, 1) : keiner; break;
    case 30399: Value = vereinfacht ? F(u->V5, 8, 1) : keiner; break;
    case 30400: Value = vereinfacht && !nur5 ? F(u->V10, 8, 1) : keiner; break;
    case 30401: Value = vereinfacht && !nur5 ? F(u->V15, 8, 1) : keiner; break;
    // On the sheet of the other equation the text names the one in use: typ 1 printed on sheet 18
    // says 19. Otherwise the calculation's own message is shown, and the note on the missing area
    // is joined to it instead of replacing it.
    case 30402:
        if (andereGleichung)
            Value = QStringLiteral("Der Überflutungsnachweis des Projekts ist nach Gleichung %1 geführt.")
                        .arg(u->typ == 1 ? 19 : 18);
        else
            Value = u->Fehlertext;
        if (ergebnis && ohneAFaG)
            Value = JoinText(Value, QStringLiteral("Keine befestigte Fläche außerhalb von Gebäuden (AFaG) verknüpft: "
                                                   "die Einstauhöhe ist nicht berechenbar."));
        break;
    // The rains and the other inputs print even when there is no result, so the reader can see
    // what the calculation had to work with. Just the 10 and 15 minute rains are suppressed when
    // they take no part.
    case 30403: Value = F(u->r530, 8, 1); break;
    case 30404: Value = nur5 ? keiner : F(u->r1030, 8, 1); break;
    case 30405: Value = nur5 ? keiner : F(u->r1530, 8, 1); break;
    case 30406: Value = F(u->rD30, 8, 1); break;
    case 30407: Value = F(u->rD2, 8, 1); break;
    case 30408: Value = F(u->AFag, 8, 0); break;
    case 30409: Value = F(u->CFag, 8, 3); break;
    case 30410: Value = F(u->D, 8, 0); break;
    case 30411: Value = F(u->QVoll, 8, 3); break;
    case 30412: Value = F(u->typ, 8, 0); break;
    case 30413: Value = JaNein(u->readnd); break;
    case 30414:
        if (u->typ == 0)
            Value = QStringLiteral("18");
        else if (u->typ == 1)
            Value = QStringLiteral("19");
        break;
    case 30415: Value = F(u->AGes, 8, 1); break;
    case 30416: Value = F(u->GetAnschlussFlaeche(), 8, 0); break;
    case 30417: Value = F(u->GetAnschlussAu(), 8, 1); break;
    // Needs both a result for this sheet and a paved area above 0. Testing the area here keeps the
    // depth from being worked out by dividing by nothing.
    case 30442: Value = ergebnis && !ohneAFaG ? F(u->GetEinstauhoehe(), 8, 3) : keiner; break;
    case 30455: Value = F(u->N, 8, 0); break;
    // This Id and the next are the two boxes of one choice: exactly one of them prints yes.
    case 30456: Value = JaNein(u->Option1); break;
    case 30457: Value = JaNein(!u->Option1); break;
    default: break;
    }
}

// ------------------------------------------------------------------------------------------------
// Group 25: gutter and pipe discharge
// ------------------------------------------------------------------------------------------------

void TOB5PrintControl::BerechneNachweise()
{
    // Called for every field of the flooding and discharge groups, so the flag limits the work to
    // a single run. It is raised before the calculation starts, so a run that throws is not
    // started again by the next field.
    if (m_nachweiseBerechnet || !m_projekt)
        return;
    m_nachweiseBerechnet = true;
    // The calculator windows calculate before they print; a sheet chosen in the print dialog
    // after a project was opened must show the same results, not the zeros of a fresh item.
    // A calculation that fails leaves its results at 0 and names the missing inputs, which the
    // sheets print.
    for (const auto &a : m_projekt->RinneRohrAbfluesse()) {
        // The calculator works the areas out from the catchment areas linked to the calculation;
        // an area edited on the catchment page since then prints as it is now. A calculation
        // that no area is linked to keeps the areas it stores.
        double ae = 0, au = 0;
        bool verknuepft = false;
        for (const auto &d : m_projekt->Daecher())
            if (d->HasAbflussUID(a->uid)) {
                verknuepft = true;
                ae += d->Flache;
                // Each area is rounded to a whole number before it is added: two areas of 10.4
                // give 20, whereas rounding the sum would give 21. The gross area next to it is
                // added as stored.
                au += std::round(d->GetAu());
            }
        // The sums are written into the project's own item, not into a copy for printing, so they
        // remain there afterwards. They must be set before Berechne, which is called right after
        // them.
        if (verknuepft) {
            a->Ae = ae;
            a->Au = au;
        }
        a->Berechne();
    }
    TUeberflutungsnachweis *u = m_projekt->Ueberflutungsnachweis();
    // False both when the project has no proof and when its calculation reports failure;
    // GruppeUeberflutung then prints dashes for the results.
    m_ueberflutungBerechnet = u && u->Berechne();
}

// Picks the calculation to print. A row of 0 or more indexes the list directly; a negative row
// means no row is set and leads to the selected item, then the first of the sheet's kind, then the
// first of all. The item stays owned by the project, and null means there is nothing to print.
const TRinneRohrAbfluss *TOB5PrintControl::Abflussposten() const
{
    const auto &liste = m_projekt->RinneRohrAbfluesse();
    if (m_abflussZeile < 0) {
        if (const TRinneRohrAbfluss *a = m_projekt->GetSelectedRinneRohrAbfluss())
            return a;
        // The selection is the calculator's mark and is not stored: after a project was opened
        // the sheet shows the project's first calculation of its own kind (the pipe sheet a
        // pipe, the gutter sheet a gutter), else its first calculation, rather than none.
        const QString bericht = m_element ? m_element->Bericht : QString();
        const int art = bericht.contains(QStringLiteral("Rohrabfluss"), Qt::CaseInsensitive)     ? 0
                        : bericht.contains(QStringLiteral("Rinnenabfluss"), Qt::CaseInsensitive) ? 2
                                                                                                  : -1;
        // Kind 0 matches pipes, while the gutter sheet accepts bv 1 as well as 2. For a sheet of
        // neither name art is -1, the test fails for each item, and the first calculation in the
        // list is used.
        for (const auto &a : liste)
            if (art == 0 ? a->bv == 0 : (art == 2 && (a->bv == 1 || a->bv == 2)))
                return a.get();
        return liste.empty() ? nullptr : liste.front().get();
    }
    return m_abflussZeile < int(liste.size()) ? liste[size_t(m_abflussZeile)].get() : nullptr;
}

void TOB5PrintControl::GruppeAbfluss(int Id, QString &Value, QString &Einheit)
{
    if (TCustomVersickerung *s = AktivesSystem()) {
        Gemeinsam(s, Id, Value, Einheit);
        if (!Value.isEmpty())
            return;
    }
    BerechneNachweise();
    const TRinneRohrAbfluss *a = Abflussposten();
    if (!a)
        return;
    // The two flags exclude each other, and an unknown bv sets neither. Its capacity is then 0,
    // and the fields tied to a pipe or a gutter print as not applicable.
    const bool rohr = a->bv == 0;
    const bool gerinne = a->bv == 1 || a->bv == 2;
    // What the item can carry: the full pipe or the gutter; 0 until it was calculated.
    const double leistung = rohr ? a->QVoll : (gerinne ? a->QRinne : 0.0);
    switch (Id) {
    case 30418: Value = F(a->QBem, 8, 1); break;
    // A pipe has no gutter discharge and a gutter no full-pipe discharge.
    case 30419: Value = rohr ? F(a->QVoll, 8, 1) : PrintText::EntfaelltText; break;
    // A design discharge of 12 against a capacity of 16 gives 0.75. The test for a capacity above
    // 0 also prevents a division by zero for an item that was not calculated.
    case 30420:
        // Utilisation against what this item carries; two decimals, so that a ratio just below
        // or above 1 does not print as "1,0" either way.
        Value = leistung > 0 ? F(a->QBem / leistung, 8, 2) : PrintText::EntfaelltText;
        break;
    case 30421: Value = gerinne ? F(a->QRinne, 8, 1) : PrintText::EntfaelltText; break;
    // A capacity that is too small takes precedence; otherwise the item's own message is printed,
    // which names missing inputs after a failed calculation.
    case 30422: Value = a->CheckKapazitaet() ? QStringLiteral("Unterbemessen") : a->Fehlertext; break;
    case 30423: Value = F(a->uid, 8, 0); break;
    case 30424: Value = a->bezeichner; break;
    case 30425: Value = F(a->Au, 8, 0); break;
    case 30426: Value = F(a->bv, 8, 3); break;
    case 30427: Value = F(a->rinnentyp, 8, 3); break;
    case 30428: Value = F(a->Qzu, 8, 3); break;
    case 30429: Value = F(a->lle, 8, 3); break;
    // Printed with eight decimals, since with three a value such as 0.00025 would appear as 0.
    case 30430: Value = F(a->kbs, 10, 8); break;
    case 30431: Value = F(a->b, 8, 3); break;
    case 30432: Value = F(a->h, 8, 3); break;
    // By Pythagoras the horizontal run is the root of m_l² - h². A side of 0.5 and a depth of 0.3
    // give 0.4, and 0.4 / 0.3 = 1.333. The conditions keep the divisor above 0 and the root from
    // going negative; if they fail, the stored m is printed.
    case 30433:
        // The gutter is entered by the length of its sloped side; its slope 1:m follows from
        // that length and the depth (a rectangle has m = 0).
        if (gerinne && a->h > 0 && a->m_l >= a->h)
            Value = F(std::sqrt(a->m_l * a->m_l - a->h * a->h) / a->h, 8, 3);
        else
            Value = F(a->m, 8, 3);
        break;
    case 30434: Value = F(a->di, 8, 3); break;
    case 30435: Value = FormatE(a->v, 5, 1); break;
    case 30436: Value = F(a->g, 8, 2); break;
    case 30437: Value = F(a->regenspende, 8, 2); break;
    case 30438:
        // The kinds as the discharge calculator stores them.
        switch (a->bv) {
        case 0: Value = QStringLiteral("Rohr"); break;
        case 1: Value = QStringLiteral("Gerinne"); break;
        case 2: Value = QStringLiteral("Rinne"); break;
        default: Value = QStringLiteral("unbekannt"); break;
        }
        break;
    case 30439:
        // The range test guards the index into the three names: 0 is the rectangle and 2 the
        // trapezium. Any other number leaves the field unfilled.
        if (a->rinnentyp >= 0 && a->rinnentyp <= 2) {
            static const char *const t[] = {"Rechteck", "Dreieck", "Trapez"};
            Value = QString::fromUtf8(t[a->rinnentyp]);
        }
        break;
    case 30443: Value = F(a->Ae, 8, 0); break;
    case 30444:
        // A full pipe has no gutter radius; a shape without one prints as not applicable, so
        // that neither the sheet nor the data-field export stops on it.
        if (!gerinne) {
            Value = PrintText::EntfaelltText;
            break;
        }
        // A radius can fail in two ways: as an exception, or as an infinite or undefined number
        // from a floating-point division, which throws nothing. Both end in the same text.
        try {
            const double r = a->getRhy();
            Value = std::isfinite(r) ? F(r, 8, 3) : PrintText::EntfaelltText;
        } catch (const std::exception &) {
            Value = PrintText::EntfaelltText;
        }
        break;
    default: break;
    }
}
