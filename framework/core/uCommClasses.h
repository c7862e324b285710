#pragma once
// Outward channels of the event log and of the programs: event sounds, speech, mail and a
// one-shot text request over a TCP client socket.
//
// Mail goes to the user's mail program: a "mailto:" link, or a written ".eml" draft when files
// are attached, handed to an opener that the program with windows installs (the desktop's URL
// handler); nothing here touches a widget, so the mail thread may call it. Sounds go through a
// beeper the program installs; speech through the "espeak-ng" program when it is installed.

#include "uEventClasses.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrl>

#include <functional>
#include <memory>

class QAbstractSocket;
class QTcpSocket;

// Mail flags as the callers pass them (logon dialog allowed, compose dialog shown). The mail
// program always shows its compose window here; the flags are kept for the callers' sake.
enum : quint16 { MAPI_LOGON_UI = 0x0001, MAPI_DIALOG = 0x0008 };

class TMessagingClass
{
public:
    // Hands a mail link or a written ".eml" file to the mail program; true when it was taken.
    // Installed by the program with windows; called on the thread that sends the mail.
    using TMailOpener = std::function<bool(const QUrl &Url)>;
    // Gives a sound: 0 the plain beep, else the level of the event it belongs to.
    using TBeeper = std::function<void(quint8 Level)>;

    // Plays the sound of a "Messaging" event: its sound file when the scheme names one that
    // exists, else the system's information sound and a log entry. Never raises.
    static void Beep(const QString &EventName, bool Sync);
    // The sound file of the event in the current sound scheme, lower-cased (empty when the
    // scheme names none; the event is then registered in the scheme).
    static QString GetEventSoundFile(const QString &EventName);
    // Sends the mail to every ";"-separated recipient, one message each; returns the result of
    // the last one (0 success), -7 when there is no recipient, a negative step number when the
    // message could not be prepared. Never raises.
    static int SendMail(const QString &Recipients, const QString &Subject, quint16 Flags,
                        const QStringList *Attachments, const QString &Text);
    static QString MapiErrorText(int Code);
    // Speaks the text; 0 on success, -1 (and the error sound) on failure.
    static int Speak(const QString &Text);

    // The "mailto:" link of one message: every part percent-encoded, so that no recipient or
    // subject can add header fields of its own; line breaks as CR LF.
    static QString MailtoLink(const QString &Recipient, const QString &Subject, const QString &Text);
    // The ".eml" draft of one message with its attachments (MIME, UTF-8, base64 parts);
    // std::nullopt-like empty result when an attachment cannot be read.
    static QByteArray EmlMessage(const QString &Recipient, const QString &Subject,
                                 const QString &Text, const QStringList &Attachments,
                                 bool *Ok = nullptr);

    static void SetMailOpener(TMailOpener Opener);
    static void SetBeeper(TBeeper Beeper);
    static void Beeper(quint8 Level);
    // The speech program ("espeak-ng" from the search path by default); tests point it elsewhere.
    static void SetSpeechProgram(const QString &Program);
    // The folder of written ".eml" drafts (the temporary folder by default).
    static void SetMailFolder(const QString &Folder);
};

// A mail sent in a thread of its own; the object frees itself when it has finished.
class TMailto : public QThread
{
public:
    // Starts the thread and returns it (the caller must not free it). OnTerminate runs on the
    // GUI thread when the mail was handed on.
    static TMailto *send(const QString &Recipients, const QString &Subject, const QString &Text,
                         const QStringList *Attachments, quint16 Flags,
                         std::function<void()> OnTerminate = {});
    // FileNames is ";"-separated; only the files that exist are attached.
    static TMailto *sendfn(const QString &Recipients, const QString &Subject, const QString &Text,
                           const QString &FileNames, quint16 Flags,
                           std::function<void()> OnTerminate = {});

    QString Recipients;
    QString Subject;
    QString Text;
    QStringList Attachments;
    quint16 Flags = 0;
    int Result = 0;

protected:
    void run() override { Execute(); }
    void Execute();

private:
    TMailto() = default;
};

class TCPIP
{
public:
    // True when the first four "."-separated parts are numbers from 0 to 255.
    static bool IsIPAddress(const QString &Text);
    static QString WinsockErrorText(int Code);
    // The Winsock number that stands for a socket error of this platform.
    static int SocketErrorCode(int QtSocketError);
};

// Waits of a client socket request in milliseconds.
struct TClientSocketTimings
{
    int ConnectTimeout = 15000;
    int SendDelay = 2000;
    int ReplyTimeout = 15000;
};

// One text request over a TCP client socket; the whole request runs in the constructor.
class TClientSocketConnect
{
public:
    TClientSocketConnect(const QString &Host, TEventHandlerClass *EventLog, bool &Ok, QString &Reply,
                         bool WaitForReply, const QString &Text, quint16 Port,
                         const TClientSocketTimings &Timings = {});
    ~TClientSocketConnect();

    TClientSocketConnect(const TClientSocketConnect &) = delete;
    TClientSocketConnect &operator=(const TClientSocketConnect &) = delete;

    QString Name;

private:
    void Log(const QString &Suffix);
    void WaitWhileBusy(int Milliseconds);

    std::unique_ptr<QTcpSocket> m_socket;
    TEventHandlerClass *m_log = nullptr;
    QString m_reply;
    bool m_waitForReply = false;
    quint8 m_state = 2; // 0 failed, 1 done, 2 waiting
    bool m_connected = false;
    bool m_errorLogged = false;
};

// Notification channels of the event log built on the classes above.
class TBeepChannel : public TNotifyChannel
{
public:
    void Notify(TEventHandlerClass &Handler, const TEventClass &Event, const QString &Address) override;
};

class TMailChannel : public TNotifyChannel
{
public:
    void Notify(TEventHandlerClass &Handler, const TEventClass &Event, const QString &Address) override;
};

class TSpeechChannel : public TNotifyChannel
{
public:
    void Notify(TEventHandlerClass &Handler, const TEventClass &Event, const QString &Address) override;
};

// Sends the event text to the host and port of the notify address ("host:port"), and nowhere
// else: no proxy, no default host or port. While a request runs, the events it logs itself do
// not start another request, so a failing target is logged once per event and never retried
// in a loop.
class TClientSocketChannel : public TNotifyChannel
{
public:
    void Notify(TEventHandlerClass &Handler, const TEventClass &Event, const QString &Address) override;
    TClientSocketTimings Timings;
};

// Registers the beep, mail, speech and client-socket channels with the event log.
void InstallCommNotification();
