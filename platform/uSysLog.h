#pragma once
// The system log standing in for the Windows event log.
//
// Kept apart from the event log unit: <syslog.h> defines LOG_* macros that clash with the
// event levels of the suite.

#include <QString>

// Event types of the original event log, mapped onto syslog priorities.
enum class TSysLogType { AuditFailure, AuditSuccess, Information, Warning, Error };

// Writes one entry under the name Source (opened and closed per entry, as the original
// registered its event source per event). Returns false when the entry could not be handed over.
bool WriteSysLog(const QString &Source, TSysLogType Type, const QString &Text);
