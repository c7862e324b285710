/*
 * Sends one entry to syslog, holding a lock from openlog to closelog so that the ident bytes stay
 * valid while they are in use.
 */
#include "uSysLog.h"

#include <QMutex>

#include <syslog.h>

namespace {
QMutex g_sysLogLock; // openlog keeps the ident pointer; entries of two threads must not mix
}

bool WriteSysLog(const QString &Source, TSysLogType Type, const QString &Text)
{
    int priority = LOG_INFO;
    switch (Type) {
    case TSysLogType::AuditFailure: priority = LOG_NOTICE; break;
    case TSysLogType::AuditSuccess: priority = LOG_INFO; break;
    case TSysLogType::Information: priority = LOG_INFO; break;
    case TSysLogType::Warning: priority = LOG_WARNING; break;
    case TSysLogType::Error: priority = LOG_ERR; break;
    }
    const QByteArray ident = Source.toUtf8();
    const QByteArray text = Text.toUtf8();
    QMutexLocker locker(&g_sysLogLock);
    openlog(ident.constData(), LOG_PID, LOG_USER);
    // The fixed "%s" keeps percent signs in the text from being read as format directives.
    syslog(priority, "%s", text.constData());
    closelog();
    return true;
}
