/*
 * Builds a gapless list of daily rain depths from two parallel lists of raw texts.
 * BuildDailyImport first walks the records once, settles day and depth for each and collects them
 * in a map keyed by day number; a second walk over the day range then writes one value per day.
 * Because the map sorts its keys, records may come in any order. A refused record or a replaced
 * depth adds a line to Meldungen and the import goes on; only when no record is accepted does the
 * result come back without Ok.
 */
#include "uDailyImport.h"

#include <QMap>

#include <algorithm>
#include <cmath>

std::optional<TDateTime> ReadImportDate(const QString &Text)
{
    const QString t = Text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QDate d;
    // The formats are tried in turn, and a later one runs only while d is still invalid.
    if (const auto dt = StrToDateTimeOpt(t))
        d = dt->date();
    if (!d.isValid() && t.size() == 8 && t.front().isDigit() && t.back().isDigit()) {
        // The weather service's station series write the day as "yyyyMMdd" (19470101).
        d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    }
    if (!d.isValid()) {
        // Exports of measuring networks often write ISO dates, with or without a time.
        const QString day = t.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('T'), 0, 0);
        // Cutting at the blank and then at the "T" leaves the bare day: "2006-01-31T07:00" becomes
        // "2006-01-31".
        d = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    }
    if (!d.isValid())
        return std::nullopt;
    const TDateTime n = DateToDayNumber(d);
    if (n < 1 || n > 99999)
        return std::nullopt;
    return n;
}

namespace {

// "-999" (in any decimal form) and an empty field stand for a day without a measurement.
bool IsMissingDepth(const QString &Text)
{
    if (Text.isEmpty())
        return true;
    QString t = Text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A text that is no number gives false here, so it reaches the depth check of BuildDailyImport
    // and is reported there. "-999,0" becomes "-999.0" and counts as missing.
    return ok && v == -999.0;
}

QString DateToGermanStr(TDateTime Day) { return DayNumberToDate(Day).toString(QStringLiteral("dd.MM.yyyy")); }

} // namespace

TDailyImportResult BuildDailyImport(const QStringList &Dates, const QStringList &Depths,
                                    TDateTime DefaultFirst)
{
    TDailyImportResult r;
    // The longer list sets the count. A record beyond the end of Depths becomes a missing day, one
    // beyond the end of Dates takes the day after the last accepted record.
    const int count = int(std::max(Dates.size(), Depths.size()));
    QMap<int, double> days;
    // One day before the start, so that a first record without a date lands on DefaultFirst
    // itself: 38718.5 gives 38717 here and day 38718 below.
    double previous = std::floor(DefaultFirst) - 1;
    for (int i = 0; i < count; ++i) {
        const QString dateText = i < Dates.size() ? Dates.at(i).trimmed() : QString();
        const QString depthText = i < Depths.size() ? Depths.at(i).trimmed() : QString();
        const int line = i + 1;
        double day = 0;
        if (dateText.isEmpty()) {
            day = previous + 1;
        } else if (const auto d = ReadImportDate(dateText)) {
            day = *d;
        } else {
            r.Meldungen << QStringLiteral("Datensatz %1: Das Datum \"%2\" kann nicht gelesen werden; "
                                          "der Datensatz wurde nicht übernommen.")
                               .arg(line)
                               .arg(dateText);
            continue;
        }
        if (day < 1 || day > 99999) {
            r.Meldungen << QStringLiteral("Datensatz %1: Kein gültiges Datum; der Datensatz wurde "
                                          "nicht übernommen.")
                               .arg(line);
            continue;
        }
        double depth = 0;
        const bool noValue = IsMissingDepth(depthText);
        if (noValue) {
            // No measurement on that day: kept as a missing day, never as a dry one.
            depth = kMissingDepth;
        } else {
            QString t = depthText;
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            depth = t.toDouble(&ok);
            if (!ok || !std::isfinite(depth) || depth < 0) {
                r.Meldungen << QStringLiteral("Datensatz %1 (%2): Die Niederschlagshöhe \"%3\" ist "
                                              "ungültig und wurde mit 0 übernommen.")
                                   .arg(line)
                                   .arg(DateToStr(DayNumberToDate(day)))
                                   .arg(depthText);
                depth = 0;
            }
        }
        const int key = int(day);
        // The first record of a day wins. A refused record leaves previous and the counters as
        // they were, so a following record without a date continues from the last accepted one.
        if (days.contains(key)) {
            r.Meldungen << QStringLiteral("Datensatz %1: Der Tag %2 ist bereits belegt; der "
                                          "Datensatz wurde nicht übernommen.")
                               .arg(line)
                               .arg(DateToStr(DayNumberToDate(day)));
            continue;
        }
        days.insert(key, depth);
        if (noValue) {
            // FirstMissing starts at 0, which std::min would keep for good, so the first missing
            // day is taken directly. LastMissing can start at 0 because accepted days are at least
            // 1.
            r.FirstMissing = r.Missing == 0 ? day : std::min(r.FirstMissing, day);
            r.LastMissing = std::max(r.LastMissing, day);
            ++r.Missing;
        }
        previous = day;
        ++r.Records;
    }
    if (days.isEmpty()) {
        r.Meldungen << QStringLiteral("Es wurden keine gültigen Datensätze gefunden.");
        return r;
    }
    r.Von = days.firstKey();
    r.Bis = days.lastKey();
    // Counts days without any record, unlike r.Missing, which counts records without a
    // measurement.
    int missing = 0;
    // Records for days 10 and 12 give three values, the middle one 0.000, so position i in Values
    // is always day Von + i.
    for (int d = days.firstKey(); d <= days.lastKey(); ++d) {
        const auto it = days.constFind(d);
        if (it == days.cend())
            ++missing;
        r.Values << FloatToStrFixed(it == days.cend() ? 0.0 : *it, 3, QLatin1Char('.'));
    }
    if (r.Missing > 0)
        r.Meldungen << (r.Missing == 1
                            ? QStringLiteral("1 Tag ohne Messwert (%1) wurde als fehlender Tag übernommen.")
                                  .arg(DateToGermanStr(r.FirstMissing))
                            : QStringLiteral("%1 Tage ohne Messwert (erster %2, letzter %3) wurden als "
                                             "fehlende Tage übernommen.")
                                  .arg(r.Missing)
                                  .arg(DateToGermanStr(r.FirstMissing), DateToGermanStr(r.LastMissing)));
    if (missing > 0)
        r.Meldungen << QStringLiteral("%1 Tage ohne Datensatz wurden mit 0 mm angelegt.").arg(missing);
    r.Ok = true;
    return r;
}
