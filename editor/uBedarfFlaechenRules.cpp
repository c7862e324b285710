/*
 * Holds the rules by which dialog input becomes consumer and catchment-area data of a project, and
 * by which stored values become display text. The functions keep no state between calls: they read
 * their arguments and lookup tables and write into the TVerbraucher, TDach or TVersickerungItem
 * passed in. Demand periods travel in steps: ReadPeriods turns texts into dates and reports the
 * unreadable ones, CheckPeriods tests order and overlap, and StorePeriods writes the result
 * without testing it again. Table lookups go by key, and a missing key has its own fallback in
 * each function.
 */
#include "uBedarfFlaechenRules.h"

#include "Utanlage.h"
#include "uDach.h"
#include "uOB5Cls.h"
#include "uSysTools.h"
#include "uVCLToolsData.h"
#include "uVersickerungItem.h"

#include <cmath>
#include <optional>

// ---- names --------------------------------------------------------------------------------------

QString GartenbewaesserungTyp() { return QStringLiteral("Gartenbewässerung"); }
QString SonstigesTyp() { return QStringLiteral("Sonstiges"); }

// The comparison is exact, including case. These two types are stored with one person, and their
// demand is entered separately instead of per head.
bool IsSpecialConsumerType(const QString &Typ)
{
    return Typ == GartenbewaesserungTyp() || Typ == SonstigesTyp();
}

// Builds a name of the form base:number that lies above the numbers already used for the same
// base. For "Dach:2" copied among "Dach" and "Dach:2", the plain name raises the number from 1 to
// 2, then the suffix 2 raises it to 3, giving "Dach:3". With no name of that base present the
// result ends in ":1".
QString CopyName(const QString &CopiedName, const QStringList &Others)
{
    const QString base = CopiedName.section(QLatin1Char(':'), 0, 0);
    int number = 1;
    for (const QString &name : Others) {
        if (name.section(QLatin1Char(':'), 0, 0) != base)
            continue;
        const QString suffix = name.contains(QLatin1Char(':')) ? name.section(QLatin1Char(':'), 1, 1) : QString();
        bool ok = !suffix.isEmpty();
        // toLongLong would also take signs and blanks, so the suffix must consist of ASCII digits
        // alone.
        for (const QChar c : suffix)
            ok = ok && c.isDigit() && c.unicode() < 128;
        const qint64 value = ok ? suffix.toLongLong(&ok) : 0;
        // A missing, non-numeric or oversized suffix just counts as one more copy. The limit also
        // keeps value + 1 within the range of int.
        if (!ok || value > 1000000000)
            ++number;
        else if (value + 1 >= number)
            number = int(value + 1);
    }
    return base + QLatin1Char(':') + QString::number(number);
}

// ---- consumers ----------------------------------------------------------------------------------

bool ConsumerHasDemand(TVerbraucher &Verbraucher)
{
    if (!Verbraucher.Anschluss || Verbraucher.Personen <= 0)
        return false;
    if (Verbraucher.GetBedarf() > 0)
        return true;
    // A daily demand of zero can still hide entries for single weekdays, so their sum decides.
    double sum = 0;
    for (int d = 0; d < 7; ++d)
        sum += Verbraucher.GetWochentag(d);
    return sum > 0;
}

bool IsDemandPresent(const TProjekt &Projekt)
{
    for (const auto &v : Projekt.Verbraucher())
        if (ConsumerHasDemand(*v))
            return true;
    return false;
}

QString DemandSumText(bool Present, double JahresbedarfLiter)
{
    // Without demand the text is a plain zero; the tilde marks a calculated total. The total
    // arrives in litres, so 12340 is formatted from 12.34 with one decimal.
    if (!Present)
        return QStringLiteral("0") + QStringLiteral(" m³");
    return QStringLiteral("~") + FloatToStrFixed(JahresbedarfLiter / 1000.0, 1) + QStringLiteral(" m³");
}

// Returns true only when the consumer turns into garden irrigation with this call, not when it
// already was one. A type missing from the table keeps the previous demand but is still stored as
// the name.
bool ApplyConsumerType(TVerbraucher &Verbraucher, const QString &Typ, int PersonenEdit,
                       const TSLComponent &SLBedarf, double DefaultVon, double DefaultBis)
{
    const bool special = IsSpecialConsumerType(Typ);
    Verbraucher.Personen = special ? 1 : PersonenEdit;
    // Must be read before IsGbw is overwritten, otherwise the change could not be detected and the
    // default period would never be set.
    const bool wasGbw = Verbraucher.IsGbw;
    Verbraucher.IsGbw = Typ == GartenbewaesserungTyp();
    const bool becameGbw = Verbraucher.IsGbw && !wasGbw;
    if (becameGbw) {
        Verbraucher.SetVon(0, DefaultVon);
        Verbraucher.SetBis(0, DefaultBis);
        // Only the first of the five periods stays active, so old periods of the former type no
        // longer take part.
        for (int p = 0; p < 5; ++p)
            Verbraucher.SetAktiv(p, p == 0);
        Verbraucher.SetExclude(0, false);
    }
    const int row = SLBedarf.IndexOfKey(Typ);
    if (row >= 0)
        Verbraucher.SetBedarf(SLBedarf.GetFieldFloat(1, row));
    Verbraucher.Bezeichner = Typ;
    return becameGbw;
}

int ConsumerDetailsImage(TVerbraucher &Verbraucher)
{
    if (!IsSpecialConsumerType(Verbraucher.Bezeichner))
        return 2;
    // Demands below 0.001 count as not entered: 0.0004 becomes 0.4 and is cut to 0, which gives
    // image 1.
    return std::trunc(Verbraucher.GetBedarf() * 1000.0) != 0 ? 0 : 1;
}

void ApplyIrrigation(TVerbraucher &Verbraucher, const TIrrigationInput &Input)
{
    Verbraucher.GbwQM = Input.Flaeche;
    Verbraucher.IsGH = Input.GH;
    Verbraucher.IsGbw = true;
    Verbraucher.GbwUseIndex = Input.UseIndex;
    // A yearly quantity is spread over the days of the year, as a project read from file does.
    Verbraucher.LiterPQM = Input.UseIndex == 1 ? Input.Menge / 365.0 : Input.Menge;
    Verbraucher.LiterPQMJahr = Input.Menge;
    // Uses the daily quantity set above, so it has to come last. An area of 100 with a yearly
    // quantity of 73 gives 0.2 per day and a demand of 20.
    Verbraucher.SetBedarf(Verbraucher.GbwQM * Verbraucher.LiterPQM);
}

void ApplyOtherDemand(TVerbraucher &Verbraucher, double Bedarf)
{
    Verbraucher.SetBedarf(Bedarf);
    auto set = [&](int From, int To, double Value) {
        for (int d = From; d <= To; ++d)
            Verbraucher.SetWochentag(d, Value);
    };
    // The programme spreads the same value over weekdays 0 to 6 and zeroes the rest: programme 1
    // fills 0 to 4, programme 3 fills 5 and 6. Any other programme leaves the weekday values as
    // they are.
    switch (Verbraucher.Programm) {
    case 0: set(0, 6, Bedarf); break;
    case 1: set(0, 4, Bedarf); set(5, 6, 0); break;
    case 2: set(0, 5, Bedarf); set(6, 6, 0); break;
    case 3: set(0, 4, 0); set(5, 6, Bedarf); break;
    default: break;
    }
    Verbraucher.IsGbw = false;
}

// ---- demand periods -----------------------------------------------------------------------------

namespace {
// The text of an empty day-month edit is only the separator and blanks.
bool IsEmptyDateText(const QString &Text)
{
    QString t = Text;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('.'));
    t.remove(QLatin1Char('/'));
    t.remove(QLatin1Char('-'));
    return t.isEmpty();
}

// Reads a day and month into the fixed year 1960, so that periods compare by day and month alone.
// Empty text yields the given default day, and unreadable text yields no value. "1/3" becomes 1
// March.
std::optional<QDate> PeriodDate(const QString &Text, int Day, int Month)
{
    if (IsEmptyDateText(Text))
        return QDate(1960, Month, Day);
    QString t = Text.trimmed();
    t.replace(QLatin1Char('/'), QLatin1Char('.'));
    // "24.12." would otherwise split into three parts and be refused.
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    const QStringList parts = t.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return std::nullopt;
    bool okDay = false, okMonth = false;
    const int d = parts[0].trimmed().toInt(&okDay);
    const int m = parts[1].trimmed().toInt(&okMonth);
    // Only day and month count; a leap year lets 29 February through.
    const QDate date(1960, m, d);
    if (!okDay || !okMonth || !date.isValid())
        return std::nullopt;
    return date;
}
} // namespace

bool ParseDayMonth(const QString &Text, int &Day, int &Month)
{
    // PeriodDate would turn empty text into its default date, so it is refused here first. Day and
    // Month stay untouched on failure.
    if (IsEmptyDateText(Text))
        return false;
    const std::optional<QDate> d = PeriodDate(Text, 1, 1);
    if (!d)
        return false;
    Day = d->day();
    Month = d->month();
    return true;
}

// An empty start means 1 January and an empty end 31 December. Numbers appended to Faulty count
// from 1, and such a period keeps the defaults of TPeriods. Inactive periods are read too, so
// their bad dates are reported as well.
TPeriods ReadPeriods(const std::array<TPeriodText, 5> &Texts, QList<int> &Faulty)
{
    TPeriods p;
    for (size_t i = 0; i < 5; ++i) {
        const std::optional<QDate> von = PeriodDate(Texts[i].Von, 1, 1);
        const std::optional<QDate> bis = PeriodDate(Texts[i].Bis, 31, 12);
        if (!von || !bis) {
            Faulty.append(int(i) + 1);
            continue;
        }
        p.Von[i] = *von;
        p.Bis[i] = *bis;
        p.Aktiv[i] = Texts[i].Aktiv;
        p.Exclude[i] = Texts[i].Exclude;
    }
    return p;
}

// Returns the first problem found as a message, or an empty string when the periods fit together.
// Inactive periods are skipped in both passes.
QString CheckPeriods(const TPeriods &Periods)
{
    std::array<TDayMask, 5> masks{};
    for (size_t i = 0; i < 5; ++i) {
        if (!Periods.Aktiv[i])
            continue;
        if (!FillDayMask(Periods.Exclude[i] ? 2 : 1, masks[i], Periods.Von[i], Periods.Bis[i]))
            return QStringLiteral("\"Von\"-Angabe des Verbrauchers %1 ist grösser als die \"Bis\"-Angabe!")
                .arg(i + 1);
    }
    // Merging starts only once every active mask has been filled, so a reversed period is reported
    // before any conflict between periods. The range runs to 366 because the dates lie in a leap
    // year.
    TDayMask year{};
    for (size_t i = 0; i < 5; ++i) {
        if (!Periods.Aktiv[i])
            continue;
        switch (MergeDayMask(1, 366, masks[i], year)) {
        case 1: return QStringLiteral("Fehlerhafte Eingaben! Bitte zuerst prüfen!");
        case 2:
            return QStringLiteral("Versuch bei Verbrauchszeitraum %1 inaktiven Zeitraum zu aktiven Zeitraum umzuschalten")
                .arg(i + 1);
        default: break;
        }
    }
    return QString();
}

// Writes all five periods, including inactive ones, so their dates are kept. Run CheckPeriods
// first, as nothing is tested here.
void StorePeriods(TVerbraucher &Verbraucher, const TPeriods &Periods)
{
    for (int i = 0; i < 5; ++i) {
        Verbraucher.SetVon(i, DateToDayNumber(Periods.Von[size_t(i)]));
        Verbraucher.SetBis(i, DateToDayNumber(Periods.Bis[size_t(i)]));
        Verbraucher.SetAktiv(i, Periods.Aktiv[size_t(i)]);
        Verbraucher.SetExclude(i, Periods.Exclude[size_t(i)]);
    }
}

QString PeriodDateText(double DateSerial)
{
    const QDate d = DayNumberToDate(DateSerial);
    if (!d.isValid())
        return QString();
    // Both numbers are padded to two digits, so 1 March gives "01.03", a form PeriodDate reads
    // back.
    return QStringLiteral("%1.%2").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0'));
}

// ---- catchment areas ----------------------------------------------------------------------------

double AreaTotal(const TProjekt &Projekt, int Kind)
{
    switch (Kind) {
    case 1:
    case 5: return Projekt.GetDachflaechenSumme(false);
    case 2:
    case 4:
    case 6: return Projekt.GetDachflaechenSummeVSystem1();
    default: return 0;
    }
}

QString AreaSumText(bool Present, double Total)
{
    return (Present ? FloatToStrFixed(Total, 0) : QStringLiteral("0")) + QStringLiteral(" m²");
}

void ApplyMaterial(TDach &Dach, const TSLComponent &SLRetention, const QString &Typ)
{
    const int row = SLRetention.IndexOfKey(Typ);
    if (row < 0) {
        // An unknown material resets all three values together, so none of the former material's
        // figures survive.
        Dach.cRetention.clear();
        Dach.Retention = 0;
        Dach.Beiwert = -1;
        return;
    }
    Dach.cRetention = SLRetention.GetKey(row);
    Dach.Retention = StrToFloatSafe(SLRetention.GetField(1, row), 0);
    Dach.Beiwert = StrToFloatSafe(SLRetention.GetField(2, row), -1);
}

// An unknown filter clears the name and sets 100, so the area is not reduced. Compare
// SyncFilterWithTable, which keeps the stored value in that case.
void ApplyFilterType(TDach &Dach, const TSLComponent &SLFilter, const QString &Typ)
{
    const int row = SLFilter.IndexOfKey(Typ);
    if (row < 0) {
        Dach.cFilter.clear();
        Dach.Filter = 100;
        return;
    }
    Dach.cFilter = SLFilter.GetKey(row);
    Dach.Filter = double(Round(StrToFloatSafe(SLFilter.GetField(1, row), -1)));
}

void ApplyFilterEfficiency(TDach &Dach, int Efficiency)
{
    Dach.Filter = Efficiency;
    // A name left here would let SyncFilterWithTable replace the entered efficiency with the
    // table's.
    Dach.cFilter.clear();
}

int SyncFilterWithTable(TDach &Dach, const TSLComponent &SLFilter)
{
    const int row = SLFilter.IndexOfKey(Dach.cFilter);
    if (row < 0) {
        Dach.cFilter.clear();
        // The rounded value is only returned: a stored 87.6 gives 88 while the area keeps 87.6.
        return int(Round(Dach.Filter));
    }
    Dach.cFilter = SLFilter.GetKey(row);
    Dach.Filter = double(Round(StrToFloatSafe(SLFilter.GetField(1, row), -1)));
    return int(Dach.Filter);
}

int FilterEfficiencyOfType(const TSLComponent &SLFilter, const QString &Typ)
{
    const int row = SLFilter.IndexOfKey(Typ);
    return row < 0 ? 100 : int(Round(StrToFloatSafe(SLFilter.GetField(1, row), -1)));
}

QString DachArtListText(int Art)
{
    switch (Art) {
    case 1: return QStringLiteral(" + Gebäude");
    case 2: return QStringLiteral(" + Fläche auß. Gebäude");
    default: return QStringLiteral(" ? undefiniert ?");
    }
}

QStringList DachRowTexts(const TDach &Dach)
{
    const TDach::ListTexts t = Dach.GetListTexts();
    return {t.Flaeche, t.Name, t.Retention, t.Beiwert, t.Filter, QString::number(Dach.FlaechenbelastungsPunkte),
            DachArtListText(int(Dach.Art))};
}

// ---- catchment selection ------------------------------------------------------------------------

TSelectionSums SelectionSums(const QList<TDach *> &Ticked)
{
    TSelectionSums s;
    for (const TDach *d : Ticked) {
        s.Flaeche += d->Flache;
        // Each area is rounded before adding, so two areas of 10.4 give 20 and not 21.
        s.Au += double(Round(d->GetAu()));
    }
    return s;
}

// Design numbers start at 1 and list positions at 0. Zero or less means no design and gives empty
// text.
QString AnlageText(const TProjekt &Projekt, int VSystem)
{
    if (VSystem <= 0)
        return QString();
    TVersickerungItem *item = Projekt.VersickerungsItems()->GetItem(VSystem - 1);
    return item ? item->VAName : QStringLiteral("undefiniert");
}

// Makes the ticked areas the whole content of the design and returns notices for display. A notice
// does not hold anything back: the areas are already assigned by then.
QStringList ApplyCatchmentSelection(TVersickerungItem &Variante, const QList<TDach *> &Ticked,
                                    const QList<int> &Rows, int Nummer)
{
    // Unticked areas leave the design and no longer name it: a number left behind would link
    // them again when the project is next opened.
    Variante.ClearDaecher();
    for (TDach *d : Ticked)
        Variante.AddDach(d);
    QStringList notices;
    for (int i = 0; i < Ticked.size(); ++i) {
        TDach *d = Ticked[i];
        d->VSystem = Nummer;
        // Retention together with a runoff coefficient of 100 is contradictory input. If Rows is
        // shorter than Ticked, the position in the selection, counted from 1, stands in for the
        // row number.
        if (d->Retention > 0 && d->Beiwert == 100)
            notices.append(QStringLiteral("Abflussbeiwert der Auffangfläche %1 = \"%2\" beträgt trotz angegebener Retention %3")
                               .arg(Rows.value(i, i + 1))
                               .arg(d->Bezeichner, d->GetListTexts().Beiwert));
    }
    return notices;
}
