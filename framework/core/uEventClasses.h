#pragma once
// Event log and notification dispatcher of a program.
//
// Never include <syslog.h> next to this header: its LOG_* macros carry other values.

#include <QList>
#include <QMutex>
#include <QString>

#include <exception>
#include <functional>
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

class TFehler;

// Modal results of the standard messages.
enum : int { mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// Flags of the standard messages.
enum : int {
    smfInternetLink = 0x01, // link "Im Internet (...) nach weiteren Informationen suchen", kind 222
    smfReportLink = 0x02,   // link "Anfrage/Bericht an Vantorel Datentechnik senden", kind 220
    smfJaNein = 0x04,       // question: Ja, Nein
    smfJaNeinAbbrechen = 0x08, // confirmation: Ja, Nein, Abbrechen
    smfOk = 0x10,           // notice: Ok
};

// Called when the user clicks a link of a message: kind 222 (internet) or 220 (report) and the
// full text of the message. A link is enabled only when such an event is given.
using TStdMeldungLinkEvent = std::function<void(int Kind, const QString &Text)>;

// Shows the standard messages. The real dialogs live with the widgets; headless runs and tests
// use a recording view that answers from a preset list. The texts arrive as the user sees them
// (a blank caption already replaced by its default), the flags complete.
class IStdMeldungView
{
public:
    virtual ~IStdMeldungView() = default;
    virtual int ShowStdMeldungJNA(const QString &Caption, const QString &Meldung,
                                  const QString &Auswirkung, const QString &Hilfe, int Flags,
                                  const TStdMeldungLinkEvent &OnLinkClick) = 0;
    // Only lists of other than exactly one entry arrive here (one entry is shown as a notice).
    virtual int ShowStdMeldungLog(const QString &Caption, const QString &Text, const TFehler &Liste,
                                  int Flags) = 0;
};

// Confirmations, questions and notices of the whole suite; every message and answer is logged,
// with the log level lowered to 0 while the message is open.
class TStdMeldung
{
public:
    // Flags plus both links when the program has a main window.
    int AddLinkFlags(int Flags) const;
    // Ja/Nein/Abbrechen; returns 6, 7 or 2.
    int ShowBestaetigung(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
                         const QString &Hilfe, int Flags);
    // Ja/Nein; returns 6 or 7 (2 on Esc).
    int ShowFrage(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
                  const QString &Hilfe, int Flags);
    // Ok; returns 1 (2 on Esc).
    int ShowHinweis(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
                    const QString &Hilfe, int Flags);
    int ShowHinweisListe(const QString &Caption, const QString &Text, const TFehler &Liste, int Flags);

    // One message with the buttons its flags ask for; logs it and returns the modal result.
    int ShowStdMeldungJNA(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
                          const QString &Hilfe, int Flags,
                          const TStdMeldungLinkEvent &OnLinkClick = {});
    // A list of messages; a list of exactly one entry is shown as a single notice.
    int ShowStdMeldungLog(const QString &Caption, const QString &Text, const TFehler &Liste,
                          int Flags);

    static QString ResultToText(int Result);
    // The kind text of the log ("JNA", "JN", "OK"; the last flag present wins).
    static QString KindText(int Flags);
    // The caption shown: a blank caption becomes "Bestätigung", "Frage" or "Hinweis".
    static QString EffectiveCaption(const QString &Caption, int Flags);

    // The view that shows the messages; not owned. Without one, messages are only logged and
    // answered as if closed without a choice: notices with Ok, questions with Abbrechen (2), so
    // that nothing is confirmed that nobody saw.
    void SetView(IStdMeldungView *View);
    IStdMeldungView *View() const;

private:
    IStdMeldungView *m_view = nullptr;
};

// The one standard message object, created on first use.
TStdMeldung *StdMeldung();
