/*
 * Models the two sides of a water balance: TDach computes what a connected area yields from a rain
 * depth, TVerbraucher what a consumer needs on a day of the year. Both describe their stored
 * fields in a property table, write and read themselves as component records, and finish derived
 * values in Loaded. TDach keeps its links as a sorted list of number texts. TVerbraucher keeps a
 * table of active days built from five periods; setters only mark it outdated, and the next query
 * through IsActiveOnDay rebuilds it. GetTagesbedarf combines that table with the weekday amounts,
 * and the list texts are summed from it.
 */
#include "uDach.h"

#include "Utanlage.h"
#include "uSafeMath.h"
#include "uSysTools.h"
#include "uVersickerungItem.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// ---- TDach --------------------------------------------------------------------------------------

const TClassInfo &TDach::StaticClassInfo()
{
    using C = TDach;
    using P = TProps<C>;
    // The quoted names identify the fields in the record, so renaming a member must leave them
    // unchanged. AbflussUID has a setter because a single number also has to enter the link list.
    static const TClassInfo info("TDach", &TComponent::StaticClassInfo(), {
        P::Boolean("Anschluss", &C::Anschluss),
        P::Integer("Flache", &C::Flache),
        P::String("cRetention", &C::cRetention),
        P::String("cFilter", &C::cFilter),
        P::Float("Retention", &C::Retention),
        P::Float("Beiwert", &C::Beiwert),
        P::Float("Filter", &C::Filter),
        P::String("Bezeichner", &C::Bezeichner),
        P::Integer("VSystem", &C::VSystem),
        P::Integer("FlaechenbelastungsTyp", &C::FlaechenbelastungsTyp),
        P::Integer("FlaechenbelastungsPunkte", &C::FlaechenbelastungsPunkte),
        P::String("FlaechenbelastungsText", &C::FlaechenbelastungsText),
        P::Enum("Art", &C::Art, {"daUndefiniert", "daGebaeude", "daFlaeche"}),
        P::Boolean("AnschlussUFN", &C::AnschlussUFN),
        P::Integer("AbflussUID", &C::GetAbflussUID, &C::SetAbflussUID),
        P::String("AbflussUIDs", &C::GetAbflussUIDs, &C::SetAbflussUIDs),
    });
    return info;
}

TDach::TDach(TProjekt *Projekt) : TComponent(Projekt), m_projekt(Projekt) {}

// Runs before the TComponent part is destroyed, while the project pointer held here can still be
// used. An area without a project has nothing to unregister from.
TDach::~TDach()
{
    // A linked variant must not keep a pointer to a destroyed area.
    if (m_projekt && m_projekt->VersickerungsItems())
        m_projekt->VersickerungsItems()->ForgetDach(this);
}

// Adds to the links and does not replace them: after 5 and then 7 the list holds both, while
// m_abflussUID holds 7. Dropping the old link takes a call of RemoveAbflussUID.
void TDach::SetAbflussUID(int Value)
{
    m_abflussUID = Value;
    // 0 is what every record of an unlinked area carries: it links nothing.
    if (Value > 0)
        AddAbflussUID(Value);
}

QString TDach::GetAbflussUIDs() const
{
    // Refreshed from the link list, one number per line as a string list's text.
    QString text;
    for (const QString &line : m_links)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Computes the yield as depth times Flache, reduced by the filter percentage; a depth in mm on an
// area in m² gives litres. With Kind 0, x = 10, Retention 2, Flache 100 and Filter 90 it is 8 *
// 100 * 0.9 = 720. Rain below the retention makes the depth negative, which the last line turns
// into 0.
double TDach::GetErtrag(int Kind, double x) const
{
    double depth = 0;
    // Retention takes precedence over Beiwert; the two are not combined. Without either, the whole
    // depth runs off.
    if (Kind == 0) {
        if (!Anschluss)
            depth = 0;
        else if (Retention > 0)
            depth = x - Retention;
        else if (Beiwert > 0)
            depth = x * Beiwert / 100.0;
        else
            depth = x;
    } else if (Kind == 1) {
        // This kind ignores both Anschluss and Retention, so an unconnected area yields a volume
        // here too.
        depth = Beiwert > 0 ? x * Beiwert / 100.0 : x;
    } else {
        return 0;
    }
    double volume = depth * Flache;
    // A Filter of 0 means that no efficiency is given, not that nothing passes, so the volume
    // stays whole.
    if (Filter > 0)
        volume = volume * Filter / 100.0;
    return volume < 0 ? 0.0 : volume;
}

double TDach::GetFlaechenanteil(double Total) const
{
    // Written as a negation so that NaN is caught along with zero and negative totals. Callers
    // have to expect the exception, also through GetBelastungsbeitrag.
    if (!(Total > 0))
        throw EMathError(QStringLiteral("Ungültiger Wert für GesamtWirksameFlaeche."));
    return GetAu() / Total;
}

// Weights the sum of L and the area's points by its share of Total: a share of 0.25 with L = 1 and
// 12 points contributes 3.25.
double TDach::GetBelastungsbeitrag(double L, double Total) const
{
    return GetFlaechenanteil(Total) * (L + FlaechenbelastungsPunkte);
}

bool TDach::HasBelastung() const
{
    return FlaechenbelastungsPunkte > 0 && GetAu() > 0;
}

// Keeps m_links sorted and free of duplicates, which the binary search relies on; insert links
// through this method only. The order is that of text, so "10" comes before "9".
void TDach::AddAbflussUID(int Uid)
{
    const QString key = QString::number(Uid);
    // Sorted as a sorted string list would (by text), duplicates ignored.
    auto it = std::lower_bound(m_links.begin(), m_links.end(), key);
    if (it != m_links.end() && *it == key)
        return;
    m_links.insert(it, key);
}

// Compares texts, which works because AddAbflussUID writes the numbers with the same
// QString::number.
bool TDach::HasAbflussUID(int Uid) const
{
    return m_links.contains(QString::number(Uid));
}

void TDach::RemoveAbflussUID(int Uid)
{
    m_links.removeAll(QString::number(Uid));
}

TDach::ListTexts TDach::GetListTexts() const
{
    ListTexts t;
    t.Flaeche = QString::number(Flache);
    t.Name = Bezeichner;
    // Prepared up front because two of the branches below show it: a real retention, and a
    // retention of zero when no Beiwert is set either.
    const QString retentionValue = QStringLiteral(" ") + FloatToStrFixed(Retention, 1) + QStringLiteral(" mm/m²");
    // With Beiwert 80 and Retention 0 the retention reads as undefined, matching GetErtrag, which
    // then uses the coefficient alone. The Round test matters only for negative values: -2 is
    // undefined, -0.3 still shows as a number.
    if (Retention > 0)
        t.Retention = retentionValue;
    else if (Round(Retention) != 0 || Beiwert > 0)
        t.Retention = QStringLiteral(" undefiniert");
    else
        t.Retention = retentionValue;
    t.Beiwert = Beiwert > 0 ? QStringLiteral(" ") + FloatToStrFixed(Beiwert, 1) + QStringLiteral("%")
                            : QStringLiteral(" undefiniert");
    t.Filter = Filter > 0 ? QStringLiteral(" ") + FloatToStrFixed(Filter, 1) + QStringLiteral("%")
                          : QStringLiteral(" undefiniert");
    return t;
}

// A failure is logged here and also returned, so the caller can stop without logging it again.
TStreamResult TDach::SaveToStream(QIODevice &Stream) const
{
    const TStreamResult r = AppendComponentRecord(Stream, *this);
    if (!r)
        LogStreamError(r.Error, QStringLiteral("TDach"), QStringLiteral("Fehler beim Schreiben von \"%1\".").arg(QStringLiteral("Dach")));
    return r;
}

TStreamResult TDach::LoadFromStream(QIODevice &Stream)
{
    const TStreamResult r = ReadComponentRecord(Stream, *this);
    if (!r)
        LogStreamError(r.Error, QStringLiteral("TDach"), QStringLiteral("Fehler beim Lesen von \"%1\".").arg(QStringLiteral("Dach")));
    return r;
}

// Completes the fields once the record has been read. A Beiwert above 0 and up to 1 is taken as a
// fraction, so 0.8 becomes 80 and 1 becomes 100; values above 1 are already percent and stay.
void TDach::Loaded()
{
    TComponent::Loaded();
    // Older generations stored the coefficient as a fraction.
    if (Beiwert > 0 && Beiwert <= 1)
        Beiwert *= 100.0;
    // Splits at runs of CR and LF, so the text built by GetAbflussUIDs reads back without empty
    // entries. Passing through toInt normalises the numbers, lines that are no number are dropped,
    // and a link already set through AbflussUID is not doubled.
    const QStringList lines = m_abflussUIDsText.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        bool ok = false;
        const int uid = line.trimmed().toInt(&ok);
        if (ok)
            AddAbflussUID(uid);
    }
}

// ---- TVerbraucher -------------------------------------------------------------------------------

namespace {
// February has 28 days whatever the year, so the year of a stored date does not shift the day
// numbers.
constexpr int kMonatslaengen[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

double DefaultDate(int Day, int Month)
{
    // "01.01.60" and "31.12.60" in day-month order; only the day of the year matters.
    return DateToDayNumber(QDate(1960, Month, Day));
}
} // namespace

const TClassInfo &TVerbraucher::StaticClassInfo()
{
    using C = TVerbraucher;
    using P = TProps<C>;
    // Array elements are stored under names counted from 1, so "Von1" is Von[0]. Their setters
    // also mark the day table outdated. Reading Bedarf needs the const_cast because GetBedarf
    // refreshes BedarfValue; saving a const consumer can therefore change that field.
    static const TClassInfo info("TVerbraucher", &TComponent::StaticClassInfo(), {
        P::Boolean("Anschluss", &C::Anschluss),
        P::Integer("Personen", &C::Personen),
        P::String("Bezeichner", &C::Bezeichner),
        P::String("UserBezeich", &C::UserBezeich),
        P::Float("Bedarf", [](const C &c) { return const_cast<C &>(c).GetBedarf(); }, &C::SetBedarf),
        P::Integer("Programm", &C::Programm, &C::SetProgramm),
        P::Float("Von1", [](const C &c) { return c.Von[0]; }, [](C &c, double v) { c.SetVon(0, v); }),
        P::Float("Von2", [](const C &c) { return c.Von[1]; }, [](C &c, double v) { c.SetVon(1, v); }),
        P::Float("Von3", [](const C &c) { return c.Von[2]; }, [](C &c, double v) { c.SetVon(2, v); }),
        P::Float("Von4", [](const C &c) { return c.Von[3]; }, [](C &c, double v) { c.SetVon(3, v); }),
        P::Float("Von5", [](const C &c) { return c.Von[4]; }, [](C &c, double v) { c.SetVon(4, v); }),
        P::Float("Bis1", [](const C &c) { return c.Bis[0]; }, [](C &c, double v) { c.SetBis(0, v); }),
        P::Float("Bis2", [](const C &c) { return c.Bis[1]; }, [](C &c, double v) { c.SetBis(1, v); }),
        P::Float("Bis3", [](const C &c) { return c.Bis[2]; }, [](C &c, double v) { c.SetBis(2, v); }),
        P::Float("Bis4", [](const C &c) { return c.Bis[3]; }, [](C &c, double v) { c.SetBis(3, v); }),
        P::Float("Bis5", [](const C &c) { return c.Bis[4]; }, [](C &c, double v) { c.SetBis(4, v); }),
        P::Boolean("Aktiv1", [](const C &c) { return c.Aktiv[0]; }, [](C &c, bool v) { c.SetAktiv(0, v); }),
        P::Boolean("Aktiv2", [](const C &c) { return c.Aktiv[1]; }, [](C &c, bool v) { c.SetAktiv(1, v); }),
        P::Boolean("Aktiv3", [](const C &c) { return c.Aktiv[2]; }, [](C &c, bool v) { c.SetAktiv(2, v); }),
        P::Boolean("Aktiv4", [](const C &c) { return c.Aktiv[3]; }, [](C &c, bool v) { c.SetAktiv(3, v); }),
        P::Boolean("Aktiv5", [](const C &c) { return c.Aktiv[4]; }, [](C &c, bool v) { c.SetAktiv(4, v); }),
        P::Boolean("Exclude1", [](const C &c) { return c.Exclude[0]; }, [](C &c, bool v) { c.SetExclude(0, v); }),
        P::Boolean("Exclude2", [](const C &c) { return c.Exclude[1]; }, [](C &c, bool v) { c.SetExclude(1, v); }),
        P::Boolean("Exclude3", [](const C &c) { return c.Exclude[2]; }, [](C &c, bool v) { c.SetExclude(2, v); }),
        P::Boolean("Exclude4", [](const C &c) { return c.Exclude[3]; }, [](C &c, bool v) { c.SetExclude(3, v); }),
        P::Boolean("Exclude5", [](const C &c) { return c.Exclude[4]; }, [](C &c, bool v) { c.SetExclude(4, v); }),
        P::Float("GbwQM", &C::GbwQM),
        P::Integer("GbwUseIndex", &C::GbwUseIndex),
        P::Float("LiterPQMJahr", &C::LiterPQMJahr, &C::SetLiterPQMJahr),
        P::Float("LiterPQM", &C::LiterPQM),
        P::Boolean("IsGH", &C::IsGH),
        P::Boolean("IsGbw", &C::IsGbw),
        P::Float("Montag", [](const C &c) { return c.Wochentag[0]; }, [](C &c, double v) { c.SetWochentag(0, v); }),
        P::Float("Dienst", [](const C &c) { return c.Wochentag[1]; }, [](C &c, double v) { c.SetWochentag(1, v); }),
        P::Float("Mittwo", [](const C &c) { return c.Wochentag[2]; }, [](C &c, double v) { c.SetWochentag(2, v); }),
        P::Float("Donner", [](const C &c) { return c.Wochentag[3]; }, [](C &c, double v) { c.SetWochentag(3, v); }),
        P::Float("Freita", [](const C &c) { return c.Wochentag[4]; }, [](C &c, double v) { c.SetWochentag(4, v); }),
        P::Float("Samsta", [](const C &c) { return c.Wochentag[5]; }, [](C &c, double v) { c.SetWochentag(5, v); }),
        P::Float("Sonnta", [](const C &c) { return c.Wochentag[6]; }, [](C &c, double v) { c.SetWochentag(6, v); }),
        P::Boolean("IsErtrag", &C::IsErtrag),
    });
    return info;
}

TVerbraucher::TVerbraucher(TProjekt *Projekt) : TComponent(Projekt), m_projekt(Projekt)
{
    // All five periods start as the whole year; whether one counts is decided by its Aktiv flag.
    for (size_t i = 0; i < 5; ++i) {
        Von[i] = DefaultDate(1, 1);
        Bis[i] = DefaultDate(31, 12);
    }
}

// For a consumer with IsGbw the demand is derived from area and litres per m², and overwrites
// whatever SetBedarf stored. Others return the stored value.
double TVerbraucher::GetBedarf()
{
    if (IsGbw)
        BedarfValue = GbwQM * LiterPQM;
    return BedarfValue;
}

void TVerbraucher::SetBedarf(double Value)
{
    BedarfValue = Value;
}

// Choosing another program spreads BedarfValue over the weekdays, index 0 being Monday: 0 fills
// all seven, 1 Monday to Friday, 2 Monday to Saturday, 3 the weekend. Other numbers leave the
// amounts as they are. While loading only the number is stored, since the record brings its own
// weekday amounts.
void TVerbraucher::SetProgramm(int Value)
{
    if (!IsLoading() && Value != Programm) {
        // Takes the field directly, so with IsGbw this is the product from the last GetBedarf
        // call.
        const double b = BedarfValue;
        switch (Value) {
        case 0: Wochentag.fill(b); break;
        case 1:
            for (size_t i = 0; i < 7; ++i)
                Wochentag[i] = i < 5 ? b : 0.0;
            break;
        case 2:
            for (size_t i = 0; i < 7; ++i)
                Wochentag[i] = i < 6 ? b : 0.0;
            break;
        case 3:
            for (size_t i = 0; i < 7; ++i)
                Wochentag[i] = i >= 5 ? b : 0.0;
            break;
        default: break;
        }
        m_tageAktuell = false;
    }
    Programm = Value;
}

// Derives the daily litres per m² from the yearly ones only when GbwUseIndex is 1: 730 a year
// gives 2 a day. During loading this waits for Loaded, when the fields it depends on are all read.
void TVerbraucher::SetLiterPQMJahr(double Value)
{
    LiterPQMJahr = Value;
    if (!IsLoading() && Value > 0 && GbwUseIndex == 1)
        LiterPQM = Value / 365.0;
}

// An index outside the array is ignored without notice. Whether Von lies before Bis is not checked
// here but in UpdateActiveDays, so the two ends can be set in either order.
void TVerbraucher::SetVon(int Index, double Value)
{
    if (Index < 0 || size_t(Index) >= Von.size())
        return;
    Von[size_t(Index)] = Value;
    m_tageAktuell = false;
}

void TVerbraucher::SetBis(int Index, double Value)
{
    if (Index < 0 || size_t(Index) >= Bis.size())
        return;
    Bis[size_t(Index)] = Value;
    m_tageAktuell = false;
}

void TVerbraucher::SetAktiv(int Index, bool Value)
{
    if (Index < 0 || size_t(Index) >= Aktiv.size())
        return;
    Aktiv[size_t(Index)] = Value;
    m_tageAktuell = false;
}

void TVerbraucher::SetExclude(int Index, bool Value)
{
    if (Index < 0 || size_t(Index) >= Exclude.size())
        return;
    Exclude[size_t(Index)] = Value;
    m_tageAktuell = false;
}

void TVerbraucher::SetWochentag(int Index, double Value)
{
    if (Index < 0 || size_t(Index) >= Wochentag.size())
        return;
    Wochentag[size_t(Index)] = Value;
    m_tageAktuell = false;
}

namespace {
// Gives 0 or false for an index outside the array, the counterpart to the setters that ignore such
// an index.
template <typename T, size_t N>
T ValueAt(const std::array<T, N> &Values, int Index)
{
    return Index >= 0 && size_t(Index) < N ? Values[size_t(Index)] : T{};
}
} // namespace

double TVerbraucher::GetVon(int Index) const { return ValueAt(Von, Index); }
double TVerbraucher::GetBis(int Index) const { return ValueAt(Bis, Index); }
bool TVerbraucher::GetAktiv(int Index) const { return ValueAt(Aktiv, Index); }
bool TVerbraucher::GetExclude(int Index) const { return ValueAt(Exclude, Index); }
double TVerbraucher::GetWochentag(int Index) const { return ValueAt(Wochentag, Index); }

// Adds the lengths of the preceding months to the day: 1 July is 181 + 1 = 182 and 31 December is
// 365. 29 February and 1 March both give 60. An invalid date gives 0, which is why the day tables
// have a slot 0.
int TVerbraucher::DayOfYear(double DateSerial)
{
    const QDate d = DayNumberToDate(DateSerial);
    if (!d.isValid())
        return 0;
    int day = d.day();
    for (int m = 1; m < d.month(); ++m)
        day += kMonatslaengen[m - 1];
    return day;
}

// Rebuilds the day table in two passes: first the days of each active period, then their merge in
// period order. Days are marked 0 for no period, 1 for included and 2 for excluded. It returns
// false when the periods contradict each other; the table then stays marked as outdated and the
// next call tries again.
bool TVerbraucher::UpdateActiveDays()
{
    if (m_tageAktuell)
        return true;
    std::array<std::array<quint8, 367>, 5> periods{};
    for (size_t p = 0; p < 5; ++p) {
        if (!Aktiv[p])
            continue;
        const int first = DayOfYear(Von[p]);
        const int last = DayOfYear(Bis[p]);
        // A period cannot run across the end of the year: November to February has to be entered
        // as two periods.
        if (last < first)
            return false;
        for (int d = first; d <= last && d <= 366; ++d)
            if (d >= 0)
                periods[p][size_t(d)] = Exclude[p] ? 2 : 1;
    }
    m_tage.fill(0);
    for (size_t p = 0; p < 5; ++p) {
        if (!Aktiv[p])
            continue;
        for (size_t d = 0; d < 367; ++d) {
            const quint8 v = periods[p][d];
            if (v == 0)
                continue;
            // The order of the periods matters: an exclusion must come after the inclusion it cuts
            // into. Including days 1 to 365 first and excluding 182 to 212 second marks July as 2;
            // the reverse order ends here. Exclusions may overlap one another.
            if (v == 1 && (m_tage[d] == 1 || m_tage[d] == 2))
                return false; // overlapping including periods, or an include inside an exclude
            m_tage[d] = std::max(m_tage[d], v);
        }
    }
    m_tageAktuell = true;
    return true;
}

// Returns the mark, not a yes or no: 2 stands for an excluded day, so callers must compare with 1.
// Days outside 0 to 366 give 0.
int TVerbraucher::IsActiveOnDay(int Tag)
{
    UpdateActiveDays();
    if (Tag < 0 || Tag > 366)
        return 0;
    return m_tage[size_t(Tag)];
}

// Returns the amount for one day, with the cases tested from the most general to the
// rain-dependent one. Personen must be at least 1 even where it is not a factor, otherwise the
// result is 0.
double TVerbraucher::GetTagesbedarf(int Tag, bool Bewasserung, double Regen)
{
    if (!Anschluss || Personen <= 0 || IsActiveOnDay(Tag) != 1)
        return 0;
    // The weekdays run from day 1 as a Tuesday: day mod 7 is the index from Monday.
    const double w = Wochentag[size_t(((Tag % 7) + 7) % 7)];
    // A yield is returned as a negative demand and is not multiplied by Personen.
    if (IsErtrag)
        return -w;
    if (!IsGbw)
        return w * Personen;
    // With IsGH the weekday amount applies whatever the rain.
    if (IsGH)
        return w;
    if (Bewasserung && Regen > 0.5)
        return 0;
    // Rain falling on the area replaces part of the demand: 200 litres for 100 m² with 0.4 mm of
    // rain leaves 160. More rain than needed gives 0, not a negative demand, which would count as
    // a yield.
    const double r = w - GbwQM * Regen;
    return r < 0 ? 0.0 : r;
}

TVerbraucher::ListTexts TVerbraucher::GetListTexts()
{
    ListTexts t;
    t.Name = Bezeichner;
    t.UserName = UserBezeich;
    // Days 1 to 7 contain each weekday once. The mean is taken over the days with a demand only,
    // so 100 litres from Monday to Friday gives "~ 100 Liter"; the "~" shows that not all seven
    // days count.
    double sum7 = 0;
    int pos7 = 0;
    for (int d = 1; d <= 7; ++d) {
        const double v = GetTagesbedarf(d, false, 0);
        if (v > 0) {
            sum7 += v;
            ++pos7;
        }
    }
    // Without a day of demand there is nothing to divide by.
    if (pos7 == 0)
        t.Taeglich = QStringLiteral("0 Liter");
    else
        t.Taeglich = (pos7 == 7 ? QString() : QStringLiteral("~ ")) + QString::number(Round(sum7 / pos7)) +
                     QStringLiteral(" Liter");
    // Sums a year without rain. One person with 100 litres a day gives 36.5 m³ over 365 days; from
    // Monday to Friday only, it is 261 days and 26.1 m³, marked with "~".
    double sum = 0;
    int days = 0;
    for (int d = 1; d <= 365; ++d) {
        const double v = GetTagesbedarf(d, false, 0);
        if (v > 0) {
            sum += v;
            ++days;
        }
    }
    t.Jaehrlich = (days == 365 ? QString() : QStringLiteral("~ ")) + FloatToStrFixed(sum / 1000.0, 3) +
                  QStringLiteral(" m³");
    t.Tage = QString::number(days) + QStringLiteral(" d");
    return t;
}

TStreamResult TVerbraucher::SaveToStream(QIODevice &Stream) const
{
    const TStreamResult r = AppendComponentRecord(Stream, *this);
    if (!r)
        LogStreamError(r.Error, QStringLiteral("TVerbraucher"),
                       QStringLiteral("Fehler beim Schreiben von \"%1\".").arg(QStringLiteral("Verbraucher")));
    return r;
}

TStreamResult TVerbraucher::LoadFromStream(QIODevice &Stream)
{
    const TStreamResult r = ReadComponentRecord(Stream, *this);
    if (!r)
        LogStreamError(r.Error, QStringLiteral("TVerbraucher"),
                       QStringLiteral("Fehler beim Lesen von \"%1\".").arg(QStringLiteral("Verbraucher")));
    return r;
}

// Drops the day table, since the periods have just been read, and makes up for the derivation that
// SetLiterPQMJahr skips while loading. With GbwUseIndex 1 and a yearly value, the LiterPQM from
// the record is replaced.
void TVerbraucher::Loaded()
{
    TComponent::Loaded();
    m_tageAktuell = false;
    if (LiterPQMJahr > 0 && GbwUseIndex == 1)
        LiterPQM = LiterPQMJahr / 365.0;
}
