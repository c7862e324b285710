#pragma once
// The desktop side of the notification channels: the beep and the hand-over of mails to the
// desktop's mail program, both done on the GUI thread.

#include <QUrl>

// Opens a mail link or ".eml" draft with the desktop's handler. Called from another thread,
// the opening is passed to the GUI thread and its answer awaited (30 seconds at most).
bool OpenMailWithDesktop(const QUrl &Url);

// Installs beeper and mail opener and registers the beep, mail, speech and client-socket
// channels with the event log.
void InstallCommChannels();
