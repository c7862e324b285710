#pragma once
// Turns imported records (a date text and a rain depth text each) into daily values of a rain
// table. Every value is checked before it enters the table: a record whose date cannot be read
// is reported and left out, never placed on another day's key; a depth that is not a number of
// at least 0 is reported and taken as 0.

#include "uSysTools.h"

#include <QString>
#include <QStringList>

struct TDailyImportResult
{
    bool Ok = false;        // at least one day was imported
    TDateTime Von = 0;      // first day
    TDateTime Bis = 0;      // last day
    QStringList Values;     // one depth per day from Von to Bis, fixed with 3 decimals
    QStringList Meldungen;  // what was refused or supplied, one German line each
    int Records = 0;        // records taken over
    int Missing = 0;        // records without a measurement ("-999" or empty), kept as missing days
    TDateTime FirstMissing = 0;
    TDateTime LastMissing = 0;
};

// The depth the rain file keeps for a day without a measurement (a negative value reads as "no value").
inline constexpr double kMissingDepth = -1.0;

// Dates: German short dates (with or without a time), ISO dates or "yyyyMMdd"; an empty date
// continues the day after the previous record (the first record without a date starts on
// DefaultFirst). A depth of "-999" or an empty one is a day without a measurement: stored as a
// missing day (kMissingDepth), counted and reported once with the first and last such day.
// Days between records that the file does not hold get 0 and are reported.
TDailyImportResult BuildDailyImport(const QStringList &Dates, const QStringList &Depths,
                                    TDateTime DefaultFirst);

// Reads an imported date text; nothing when it is not a date a rain table can key
// (1 January 1900 to 31 December 2173).
std::optional<TDateTime> ReadImportDate(const QString &Text);
