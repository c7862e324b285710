#include "uEventClasses.h"

// Provisional core; the full dispatcher with its channels replaces this.

TEventHandlerClass::TEventHandlerClass() = default;
TEventHandlerClass::~TEventHandlerClass() = default;

void TEventHandlerClass::AddEvent(const QString &Title, const QString &Message, quint8 Level)
{
    DispatchEvent(Title, Message, 0, 0, LogTypes, NotifyAddress, NotifyTypes, Level);
}

void TEventHandlerClass::AddEventEx(const QString &Title, const QString &Message, qint32 Category,
                                    qint32 EventID, quint8 Level)
{
    DispatchEvent(Title, Message, Category, EventID, LogTypes, NotifyAddress, NotifyTypes, Level);
}

void TEventHandlerClass::DispatchEvent(const QString &, const QString &, qint32, qint32, quint8,
                                       const QString &, quint16, quint8)
{
}

void TEventHandlerClass::HandleException(const std::exception *, const QObject *, quint8,
                                         const QString &)
{
}

QString TEventHandlerClass::LevelToText(quint8 Level)
{
    static const char *const names[] = {"LOG_DEBUG  ", "LOG_INFO   ", "LOG_NOTICE ", "LOG_WARNING",
                                        "LOG_ERR    ", "LOG_CRIT   ", "LOG_ALERT  ", "LOG_EMERG  "};
    return Level < 8 ? QString::fromLatin1(names[Level]) : QStringLiteral("LOG_UNKNOWN");
}

quint8 TEventHandlerClass::TextToLevel(const QString &Text)
{
    const QString t = Text.trimmed().toUpper();
    for (quint8 i = 0; i < 8; ++i)
        if (LevelToText(i).trimmed() == t)
            return i;
    return 0;
}

TEventHandlerClass *EventHandler()
{
    static std::unique_ptr<TEventHandlerClass> instance = std::make_unique<TEventHandlerClass>();
    return instance.get();
}
