#include "uCommClasses.h"

#include "uSysTools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkProxy>
#include <QProcess>
#include <QSaveFile>
#include <QSemaphore>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QUuid>

#include <atomic>

namespace {

const QString CrLf = QStringLiteral("\r\n");

struct TCommState
{
    QMutex Lock;
    TMessagingClass::TMailOpener MailOpener;
    TMessagingClass::TBeeper Beeper;
    QString SpeechProgram = QStringLiteral("espeak-ng");
    QString MailFolder;
};

TCommState &State()
{
    static TCommState state;
    return state;
}

TMessagingClass::TMailOpener CurrentOpener()
{
    QMutexLocker locker(&State().Lock);
    return State().MailOpener;
}

// The characters of a mailto part that may stand as they are (RFC 3986 unreserved); everything
// else, "?", "&", "=" and "%" included, is percent-encoded.
QString EncodeMailtoPart(const QString &Text, const QByteArray &Keep = QByteArray())
{
    return QString::fromLatin1(Text.toUtf8().toPercentEncoding(Keep));
}

QString NormalizeLineBreaks(QString Text)
{
    Text.replace(CrLf, QStringLiteral("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Text.replace(QLatin1Char('\n'), CrLf);
    return Text;
}

// A header value as an RFC 2047 encoded word when it is not plain ASCII.
QByteArray EncodeHeader(const QString &Text)
{
    bool ascii = true;
    for (const QChar c : Text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            ascii = false;
    if (ascii)
        return Text.toLatin1();
    return "=?UTF-8?B?" + Text.toUtf8().toBase64() + "?=";
}

// Base64 in lines of 76 characters, as mail wants it.
QByteArray Base64Lines(const QByteArray &Data)
{
    const QByteArray b64 = Data.toBase64();
    QByteArray out;
    for (qsizetype at = 0; at < b64.size(); at += 76)
        out += b64.mid(at, 76) + "\r\n";
    return out;
}

// A recipient is a single address line: no line breaks may smuggle header fields in.
QString CleanRecipient(const QString &Recipient)
{
    QString r = Recipient;
    r.remove(QLatin1Char('\r'));
    r.remove(QLatin1Char('\n'));
    return r.trimmed();
}

int OpenWithMailProgram(const QUrl &Url)
{
    const TMessagingClass::TMailOpener opener = CurrentOpener();
    if (!opener)
        return 3; // no mail program to hand the message to
    try {
        return opener(Url) ? 0 : 3;
    } catch (...) {
        return 2;
    }
}

// Writes the draft into the mail folder under a fresh name; empty on failure.
QString WriteEml(const QByteArray &Message)
{
    QString folder;
    {
        QMutexLocker locker(&State().Lock);
        folder = State().MailFolder;
    }
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("Email-XXXXXX.eml")));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    if (file.write(Message) != Message.size() || !file.flush()) {
        file.remove();
        return QString();
    }
    const QString name = file.fileName();
    file.close();
    return name;
}

// Socket texts travel in the Windows-1252 code page, as the log lines do.
QByteArray ToAnsi(const QString &Text)
{
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid())
        return Text.toLatin1();
    return encoder.encode(Text);
}

QString FromAnsi(const QByteArray &Bytes)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(Bytes);
    return decoder.decode(Bytes);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TMessagingClass

void TMessagingClass::SetMailOpener(TMailOpener Opener)
{
    QMutexLocker locker(&State().Lock);
    State().MailOpener = std::move(Opener);
}

void TMessagingClass::SetBeeper(TBeeper Beeper)
{
    QMutexLocker locker(&State().Lock);
    State().Beeper = std::move(Beeper);
}

void TMessagingClass::Beeper(quint8 Level)
{
    TBeeper beeper;
    {
        QMutexLocker locker(&State().Lock);
        beeper = State().Beeper;
    }
    if (!beeper)
        return;
    try {
        beeper(Level);
    } catch (...) {
    }
}

void TMessagingClass::SetSpeechProgram(const QString &Program)
{
    QMutexLocker locker(&State().Lock);
    State().SpeechProgram = Program;
}

void TMessagingClass::SetMailFolder(const QString &Folder)
{
    QMutexLocker locker(&State().Lock);
    State().MailFolder = Folder;
}

QString TMessagingClass::GetEventSoundFile(const QString &)
{
    // This desktop keeps no sound scheme for the program's events; every event sounds the
    // system's own notice.
    return QString();
}

void TMessagingClass::Beep(const QString &EventName, bool)
{
    try {
        const QString file = GetEventSoundFile(EventName);
        if (file.isEmpty() || !QFileInfo::exists(file)) {
            Beeper(LOG_INFO);
            EventHandler()->AddEvent(QStringLiteral("TMessagingClass.Beep"),
                                     QStringLiteral("File not found [") + file + QLatin1Char(']'),
                                     LOG_INFO);
            return;
        }
        Beeper(LOG_INFO);
    } catch (...) {
    }
}

QString TMessagingClass::MailtoLink(const QString &Recipient, const QString &Subject,
                                    const QString &Text)
{
    return QStringLiteral("mailto:") + EncodeMailtoPart(CleanRecipient(Recipient), "@") +
           QStringLiteral("?subject=") + EncodeMailtoPart(Subject) + QStringLiteral("&body=") +
           EncodeMailtoPart(NormalizeLineBreaks(Text));
}

QByteArray TMessagingClass::EmlMessage(const QString &Recipient, const QString &Subject,
                                       const QString &Text, const QStringList &Attachments,
                                       bool *Ok)
{
    if (Ok)
        *Ok = true;
    const QByteArray boundary =
        "----=_Teil_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray out;
    out += "To: " + EncodeHeader(CleanRecipient(Recipient)) + "\r\n";
    QString subject = Subject;
    subject.remove(QLatin1Char('\r'));
    subject.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out += "Subject: " + EncodeHeader(subject) + "\r\n";
    out += "X-Unsent: 1\r\n"; // opens as a draft to be sent, not as a received mail
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += Base64Lines(NormalizeLineBreaks(Text).toUtf8());
    for (const QString &path : Attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (Ok)
                *Ok = false;
            return QByteArray();
        }
        const QByteArray data = file.readAll();
        const QByteArray name = EncodeHeader(QFileInfo(path).fileName());
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream; name=\"" + name + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
        out += Base64Lines(data);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

int TMessagingClass::SendMail(const QString &Recipients, const QString &Subject, quint16,
                              const QStringList *Attachments, const QString &Text)
{
    try {
        // The first 101 entries; missing files are left out without a gap.
        QStringList files;
        if (Attachments)
            for (qsizetype i = 0; i < Attachments->size() && i <= 100; ++i) {
                const QString path = Attachments->at(i);
                if (!path.isEmpty() && QFileInfo(path).isFile())
                    files << QFileInfo(path).absoluteFilePath();
            }
        int result = -7;
        const QStringList recipients = Recipients.split(QLatin1Char(';'));
        for (const QString &raw : recipients) {
            const QString recipient = CleanRecipient(raw);
            if (recipient.isEmpty())
                continue;
            try {
                if (files.isEmpty()) {
                    result = OpenWithMailProgram(QUrl(MailtoLink(recipient, Subject, Text)));
                } else {
                    bool ok = false;
                    const QByteArray eml = EmlMessage(recipient, Subject, Text, files, &ok);
                    if (!ok) {
                        result = 12; // an attachment could not be opened
                        continue;
                    }
                    const QString name = WriteEml(eml);
                    if (name.isEmpty()) {
                        result = 13; // the draft with the attachments could not be written
                        continue;
                    }
                    result = OpenWithMailProgram(QUrl::fromLocalFile(name));
                }
            } catch (...) {
            }
        }
        return result;
    } catch (...) {
        return -1;
    }
}

QString TMessagingClass::MapiErrorText(int Code)
{
    static const char *const texts[] = {
        "Kein Fehler, alles ok!",
        "Benutzerabbruch.",
        "Unbekannter Fehler des Email-Clients",
        "Fehler beim Anmelden des Email-Client-Programmes.",
        "Datenträger voll.",
        "Ungenügend Arbeitsspeicher zum Ausführen der Aktion.",
        "Zugriff auf Email-Dienst verweigert.",
        nullptr,
        "Zuviele geöffnete Email-Sitzungen.",
        "Zuviele Dateien im Anhang.",
        "Zuviele Email-Empfänger.",
        "Fehlerhafte Datei als Anhang.",
        "Anhang konnte nicht zum senden geöffnet werden.",
        "Fehler beim Schreiben des Anhangs.",
        "Unbekannter Email-Empfänger.",
        "Fehlerhafter Empfängertyp.",
        "Keine Nachrichten.",
        "Ungültige Nachricht.",
        "Zuviel Email-Text zum senden.",
        "Ungültige Sitzung für Nachricht.",
        "Typ wird nicht unterstützt.",
        "Ungültiger Email-Empfänger.",
        "Nachricht wird von einem anderen Programm verwendet.",
        "Netzwerkfehler.",
        "Ungültige Eingabefelder.",
        "Ungültiger Nachrichtenempfänger.",
        "Funktion nicht unterstützt.",
    };
    QString text = QStringLiteral("Unbekannter Fehler.");
    if (Code >= 0 && Code < int(std::size(texts)) && texts[Code])
        text = QString::fromUtf8(texts[Code]);
    return text + QStringLiteral(" [Code %1]").arg(Code);
}

int TMessagingClass::Speak(const QString &Text)
{
    try {
        QString program;
        {
            QMutexLocker locker(&State().Lock);
            program = State().SpeechProgram;
        }
        const QString path = QFileInfo(program).isAbsolute()
                                 ? program
                                 : QStandardPaths::findExecutable(program);
        if (path.isEmpty() || !QFileInfo(path).isExecutable()) {
            EventHandler()->AddEvent(QStringLiteral("TMessagingClass.Speak"),
                                     QStringLiteral("Sprachausgabe nicht verfügbar: Programm \"") +
                                         program + QStringLiteral("\" nicht gefunden."),
                                     LOG_NOTICE);
            Beeper(LOG_ERR);
            return -1;
        }
        // The text is one argument behind "--", so it can never be read as an option.
        if (!QProcess::startDetached(path, {QStringLiteral("--"), Text})) {
            Beeper(LOG_ERR);
            return -1;
        }
        return 0;
    } catch (...) {
        Beeper(LOG_ERR);
        return -1;
    }
}

// ---------------------------------------------------------------------------------------------
// TMailto

TMailto *TMailto::send(const QString &Recipients, const QString &Subject, const QString &Text,
                       const QStringList *Attachments, quint16 Flags,
                       std::function<void()> OnTerminate)
{
    auto *mail = new TMailto; // frees itself when its thread has finished
    mail->Recipients = Recipients;
    mail->Subject = Subject;
    mail->Text = Text;
    if (Attachments)
        mail->Attachments = *Attachments;
    mail->Flags = Flags;
    if (OnTerminate && QCoreApplication::instance())
        QObject::connect(mail, &QThread::finished, QCoreApplication::instance(),
                         [OnTerminate = std::move(OnTerminate)] {
                             try {
                                 OnTerminate();
                             } catch (...) {
                             }
                         });
    QObject::connect(mail, &QThread::finished, mail, &QObject::deleteLater);
    mail->start();
    return mail;
}

TMailto *TMailto::sendfn(const QString &Recipients, const QString &Subject, const QString &Text,
                         const QString &FileNames, quint16 Flags, std::function<void()> OnTerminate)
{
    QStringList files;
    for (const QString &name : FileNames.split(QLatin1Char(';'))) {
        const QString path = name.trimmed();
        if (!path.isEmpty() && QFileInfo(path).isFile())
            files << path;
    }
    return send(Recipients, Subject, Text, &files, Flags, std::move(OnTerminate));
}

void TMailto::Execute()
{
    Result = TMessagingClass::SendMail(Recipients, Subject, Flags, &Attachments, Text);
    if (Result == 0)
        EventHandler()->AddEvent(QStringLiteral("Emailversand [") + Recipients + QLatin1Char(']'),
                                 Text, LOG_INFO);
    else
        EventHandler()->AddEvent(QStringLiteral("Fehler bei Emailversand an [") + Recipients +
                                     QLatin1Char(']'),
                                 TMessagingClass::MapiErrorText(Result) + CrLf + Text, LOG_WARNING);
}

// ---------------------------------------------------------------------------------------------
// TCPIP

bool TCPIP::IsIPAddress(const QString &Text)
{
    const QStringList parts = Text.split(QLatin1Char('.'));
    if (parts.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

QString TCPIP::WinsockErrorText(int Code)
{
    struct Entry { int Code; const char *Text; };
    static const Entry texts[] = {
        {10004, "Socket: Interrupted function call by Cancelblockingcall"},
        {10009, "Socket: Fehler WSAEBADF"},
        {10013, "Socket: Attempt to connect datagram socket to broadcast address failed because setsockopt SO_BROADCAST is not enabled."},
        {10014, "Socket: Fault. Bad Ptr.-Address"},
        {10022, "Socket: Invalid Argument for Option or Accept"},
        {10024, "Socket: Keine weiteren Socket-Deskriptoren verfügbar"},
        {10035, "Socket: The socket is marked as nonblocking and the connection cannot be completed immediately. It is possible to select the socket while it is connecting by selecting it for writing."},
        {10036, "Socket: Ein blockierender Socketaufruf wird bearbeitet oder ddie Gegenstelle bearbeitet eine Callback"},
        {10037, "Socket: Nicht-blockierender Socketaufruf bereits in Bearbeitung"},
        {10038, "Socket: Der Deskriptor ist kein Socket"},
        {10039, "Socket: Fehler WSAEDESTADDRREQ"},
        {10040, "Socket: The message was too large to fit into the specified buffer and was truncated."},
        {10041, "Socket: Fehler im Prototyp für Verbindung"},
        {10042, "Socket: Keine gültige Prototyp-Option"},
        {10043, "Socket: Prototyp für Initialisierung wird nicht unterstützt"},
        {10044, "Socket: The specified socket type is not supported in this address family."},
        {10045, "Socket: Operation wird nicht unterstützt"},
        {10046, "Socket: Protokoll wird nicht unterstützt"},
        {10047, "Socket: Adress-Familie wird nicht unterstützt"},
        {10048, "Socket: Adresse ist bereits in Gebrauch"},
        {10049, "Socket: Angeforderte Adresse nicht verfügbar"},
        {10050, "Socket: Netz wurde heruntergefahren"},
        {10051, "Socket: Netz wurde nicht gefunden"},
        {10052, "Socket: Netz wurde zurückgesetzt"},
        {10053, "Socket: Verbindung wurde abgebrochen"},
        {10054, "Socket: Verbindung wurde zurückgesetzt"},
        {10055, "Socket: Keine Puffer"},
        {10056, "Socket: Verbindung existiert bereits"},
        {10057, "Socket: es existiert keine Verbindung"},
        {10058, "Socket: Verbindung wurde heruntergefahren"},
        {10059, "Socket: Fehler WSAETOOMANYREFS"},
        {10060, "Socket: Timed-Out"},
        {10061, "Socket: Verbindung wurde verweigert"},
        {10062, "Socket: Fehler WSAELOOP"},
        {10063, "Socket: Name ist zu lang"},
        {10064, "Socket: Host wurde heruntergefahren"},
        {10065, "Socket: Host ist nicht erreichbar"},
        {10066, "Socket: nicht leer"},
        {10067, "Socket: Fehler WSAEPROCLIM"},
        {10068, "Socket: Fehler WSAEUSERS"},
        {10069, "Socket: Fehler WSAEDQUOT"},
        {10070, "Socket: Fehler WSAESTALE"},
        {10071, "Socket: Fehler WSAEREMOTE"},
        {10091, "Socket: Gerät nicht bereit"},
        {10092, "Socket: Anforderung nicht unterstützt"},
        {10093, "Socket: Verbindung nicht initialisiert"},
        {10101, "Socket: Verbindung ist unterbrochen"},
    };
    QString text;
    for (const Entry &e : texts)
        if (e.Code == Code) {
            text = QString::fromUtf8(e.Text);
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
        }
    return text + QStringLiteral(" [%1]").arg(Code);
}

int TCPIP::SocketErrorCode(int QtSocketError)
{
    switch (QAbstractSocket::SocketError(QtSocketError)) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::RemoteHostClosedError: return 10054;
    case QAbstractSocket::HostNotFoundError: return 10065;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::DatagramTooLargeError: return 10040;
    case QAbstractSocket::NetworkError: return 10050;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
    case QAbstractSocket::OperationError: return 10037;
    case QAbstractSocket::TemporaryError: return 10035;
    default: return 10050;
    }
}

// ---------------------------------------------------------------------------------------------
// TClientSocketConnect

TClientSocketConnect::TClientSocketConnect(const QString &Host, TEventHandlerClass *EventLog,
                                           bool &Ok, QString &Reply, bool WaitForReply,
                                           const QString &Text, quint16 Port,
                                           const TClientSocketTimings &Timings)
    : m_log(EventLog ? EventLog : EventHandler())
    , m_waitForReply(WaitForReply)
{
    Ok = false;
    Name = QStringLiteral("ClientSocket(") + Host + QLatin1Char(':') + QString::number(Port) +
           QLatin1Char(')');
    try {
        m_socket = std::make_unique<QTcpSocket>();
        // Straight to the named host: a proxy of the environment must not receive the texts.
        m_socket->setProxy(QNetworkProxy::NoProxy);
        QTcpSocket *socket = m_socket.get();
        QObject::connect(socket, &QAbstractSocket::stateChanged, socket,
                         [this](QAbstractSocket::SocketState S) {
                             if (S == QAbstractSocket::HostLookupState) {
                                 Log(QStringLiteral(" - Lookup"));
                             } else if (S == QAbstractSocket::ConnectingState) {
                                 TMessagingClass::Beep(QStringLiteral("ConnectionOutgoing"), false);
                                 Log(QStringLiteral(" - Connecting"));
                             }
                         });
        QObject::connect(socket, &QAbstractSocket::connected, socket, [this] {
            TMessagingClass::Beep(QStringLiteral("ConnectionEstablished"), false);
            Log(QStringLiteral(" - Connect"));
            m_connected = true;
            m_state = 1;
        });
        QObject::connect(socket, &QIODevice::bytesWritten, socket, [this](qint64) {
            Log(QStringLiteral(" - Write"));
            // Without a reply to wait for, the request is done once every byte went out.
            if (!m_waitForReply && m_socket->bytesToWrite() == 0 && m_state == 2)
                m_state = 1;
        });
        QObject::connect(socket, &QIODevice::readyRead, socket, [this] {
            TMessagingClass::Beep(QStringLiteral("IncomingData"), false);
            Log(QStringLiteral(" - Read"));
            m_reply += FromAnsi(m_socket->readAll());
            // Ctrl-Z ends the reply, but not as its very first character.
            if (m_waitForReply && m_reply.indexOf(QChar(26), 1) > 0)
                m_state = 1;
        });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this] {
            TMessagingClass::Beep(QStringLiteral("ConnectionDisconnect"), false);
            Log(QStringLiteral(" - Disconnect"));
            if (m_waitForReply && m_state == 2)
                m_state = 1;
        });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, socket,
                         [this](QAbstractSocket::SocketError E) {
                             // The peer closing the connection ends a request like a disconnect;
                             // it is no error.
                             if (E == QAbstractSocket::RemoteHostClosedError) {
                                 if (m_waitForReply && m_state == 2)
                                     m_state = 1;
                                 return;
                             }
                             m_state = 0;
                             if (m_errorLogged)
                                 return;
                             m_errorLogged = true;
                             TMessagingClass::Beep(QStringLiteral("ConnectionError"), false);
                             m_log->AddEvent(TCPIP::WinsockErrorText(TCPIP::SocketErrorCode(E)) +
                                                 QStringLiteral(" - ") + Name,
                                             QString(), LOG_WARNING);
                         });

        m_state = 2;
        // The host exactly as given: a numeric address only when it is one as a whole, else a
        // name to look up (so "10.1.2.3.example.de" never goes to 10.1.2.3).
        const QHostAddress address(Host.trimmed());
        if (Host.trimmed().isEmpty() || Port == 0) {
            m_state = 0;
        } else if (!address.isNull()) {
            socket->connectToHost(address, Port);
        } else {
            socket->connectToHost(Host.trimmed(), Port);
        }
        WaitWhileBusy(Timings.ConnectTimeout);
        if (m_state != 1 || !m_connected) {
            if (!m_errorLogged) {
                m_errorLogged = true;
                const int code = (Host.trimmed().isEmpty() || Port == 0) ? 10049 : 10060;
                m_log->AddEvent(TCPIP::WinsockErrorText(code) + QStringLiteral(" - ") + Name,
                                QString(), LOG_WARNING);
            }
            socket->abort();
            Reply = m_reply;
            return;
        }
        Delay(Timings.SendDelay, true);
        if (m_state == 0 || socket->state() != QAbstractSocket::ConnectedState) {
            Reply = m_reply;
            return;
        }
        m_state = 2;
        socket->write(ToAnsi(Text));
        WaitWhileBusy(Timings.ReplyTimeout);
        Ok = m_state == 1;
        Reply = m_reply;
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->disconnectFromHost();
    } catch (const std::exception &E) {
        m_log->HandleException(&E, nullptr, LOG_ERR,
                               QStringLiteral("Transfer: ") + Host + QLatin1Char(':') +
                                   QString::number(Port));
        Ok = false;
        Reply = m_reply;
    } catch (...) {
        m_log->HandleException(nullptr, nullptr, LOG_ERR,
                               QStringLiteral("Transfer: ") + Host + QLatin1Char(':') +
                                   QString::number(Port));
        Ok = false;
        Reply = m_reply;
    }
}

TClientSocketConnect::~TClientSocketConnect()
{
    if (m_socket) {
        m_socket->disconnect();
        m_socket->abort();
    }
}

void TClientSocketConnect::Log(const QString &Suffix)
{
    m_log->AddEvent(Name + Suffix, QString(), LOG_DEBUG);
}

void TClientSocketConnect::WaitWhileBusy(int Milliseconds)
{
    const TTimeStamp start = CurrentTimeStamp();
    while (m_state == 2 && CurrentTimeStamp() - start <= Milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (m_state == 2)
            QThread::msleep(2);
    }
}

// ---------------------------------------------------------------------------------------------
// Channels of the event log

void TBeepChannel::Notify(TEventHandlerClass &, const TEventClass &Event, const QString &)
{
    if (Event.Level == 0)
        return;
    TMessagingClass::Beeper(Event.Level);
}

void TMailChannel::Notify(TEventHandlerClass &Handler, const TEventClass &Event,
                          const QString &Address)
{
    const QString subject = Handler.NotifySubject(Event);
    const QString message = QStringLiteral("MailTo(") + Address + QStringLiteral(", Subject \"") +
                            subject + QStringLiteral("\")") + CrLf;
    try {
        const int result = TMessagingClass::SendMail(Address, subject, MAPI_LOGON_UI, nullptr,
                                                     Handler.FormatEventText(Event));
        if (result == 0)
            Handler.AddEvent(QStringLiteral("Mailto - Success"),
                             message + TMessagingClass::MapiErrorText(result), LOG_DEBUG);
        else
            Handler.AddEvent(QStringLiteral("Mailto - Error"),
                             message + TMessagingClass::MapiErrorText(result), LOG_NOTICE);
    } catch (const std::exception &E) {
        Handler.HandleException(&E, nullptr, LOG_NOTICE, message);
    }
}

void TSpeechChannel::Notify(TEventHandlerClass &, const TEventClass &Event, const QString &)
{
    TMessagingClass::Speak(Event.Title + CrLf + CrLf + Event.Message);
}

namespace {
// Requests in progress on this thread; the events a request logs never start another one.
thread_local int g_socketRequests = 0;
} // namespace

void TClientSocketChannel::Notify(TEventHandlerClass &Handler, const TEventClass &Event,
                                  const QString &Address)
{
    if (g_socketRequests > 0)
        return;
    const qsizetype colon = Address.indexOf(QLatin1Char(':'));
    const QString host = colon < 0 ? Address : Address.left(colon);
    bool ok = false;
    const uint port = colon < 0 ? 0 : Address.mid(colon + 1).trimmed().toUInt(&ok);
    const quint16 p = (ok && port <= 65535) ? quint16(port) : 0;
    ++g_socketRequests;
    try {
        bool done = false;
        QString reply;
        TClientSocketConnect request(host, &Handler, done, reply, false, Handler.FormatEventText(Event),
                                     p, Timings);
    } catch (...) {
        --g_socketRequests;
        throw;
    }
    --g_socketRequests;
}

void InstallCommNotification()
{
    TEventHandlerClass *log = EventHandler();
    log->SetNotifyChannel(ntBeep, std::make_shared<TBeepChannel>());
    log->SetNotifyChannel(ntMail, std::make_shared<TMailChannel>());
    log->SetNotifyChannel(ntSpeech, std::make_shared<TSpeechChannel>());
    log->SetNotifyChannel(ntClientSocket, std::make_shared<TClientSocketChannel>());
}
