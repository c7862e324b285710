#pragma once
// The message-box notification channel of the event log: events at or above the notification
// level are shown in a message box. An event raised on another thread (the mail thread) is shown
// on the GUI thread, without holding up the thread that raised it.

#include "uEventClasses.h"

class TMessageBoxChannel : public TNotifyChannel
{
public:
    void Notify(TEventHandlerClass &Handler, const TEventClass &Event,
                const QString &Address) override;
    // Shows the box (GUI thread only): caption, text and the icon of the level.
    static void ShowBox(const QString &Caption, const QString &Text, quint8 Level);
};

// Registers the message-box channel with the event log.
void InstallMessageBoxNotification();

// Everything a program with windows needs of these dialogs: Qt's German texts, the standard
// message dialogs, the message-box channel of the event log and its beep, mail, speech and socket
// channels, and the progress window of file copies.
void InstallFrameworkDialogs();
