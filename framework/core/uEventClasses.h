#pragma once
// Event log and notification dispatcher of a program.
//
// Never include <syslog.h> next to this header: its LOG_* macros carry other values.

#include <QList>
#include <QMutex>
#include <QString>

#include <exception>
#include <memory>

class QObject;

enum : quint8 {
    LOG_DEBUG = 0,
    LOG_INFO = 1,
    LOG_NOTICE = 2,
    LOG_WARNING = 3,
    LOG_ERR = 4,
    LOG_CRIT = 5,
    LOG_ALERT = 6,
    LOG_EMERG = 7,
};

// One logged event.
class TEventClass
{
public:
    QString Title;
    QString Message;
    quint8 Level = 0;
    qint32 EventID = 0;
    qint32 Category = 0;
};

class TEventHandlerClass
{
public:
    TEventHandlerClass();
    virtual ~TEventHandlerClass();

    QString NotifyAddress;
    QString LogFileName;
    quint8 NotifyLevel = LOG_ERR;
    quint8 LogLevel = LOG_DEBUG;
    quint8 LogTypes = 0x02;
    quint16 NotifyTypes = 0x0002 | 0x0800;
    QString ApplicationID;
    quint8 RunMode = 1;
    qint32 SuspendCount = 0;
    qint32 ExceptionCount = 0;

    void AddEvent(const QString &Title, const QString &Message, quint8 Level);
    void AddEventEx(const QString &Title, const QString &Message, qint32 Category, qint32 EventID,
                    quint8 Level);
    void DispatchEvent(const QString &Title, const QString &Message, qint32 Category, qint32 EventID,
                       quint8 LogTypes, const QString &NotifyAddress, quint16 NotifyTypes,
                       quint8 Level);
    // Logs an exception (may be null) raised in the context of Sender (may be null).
    virtual void HandleException(const std::exception *E, const QObject *Sender, quint8 Level,
                                 const QString &Text);

    static QString LevelToText(quint8 Level);
    static quint8 TextToLevel(const QString &Text);

private:
    QMutex m_lock;
};

// The one event log of the program, created on first use.
TEventHandlerClass *EventHandler();
