/*
 * Carries out one HTTP transfer per THTTPGetFile object and works out which proxy such a transfer
 * goes through. The constructor splits the server text and starts the request at once; signals of
 * the reply and two timers then drive it until OnFinished reports the outcome and Finish closes
 * it. Caller and transfer share two bytes, one telling that it runs and one holding its result,
 * and both need an event loop to make progress. TInternetSettings turns system values or a
 * downloaded proxy script into "protocol=host:port" entries. It fetches that script with a
 * transfer of its own, so the two halves call each other, and the request's Mode keeps this from
 * going round in circles.
 */
#include "uHTTPGetFile.h"

#include "uEventClasses.h"
#include "uShellFolders.h"
#include "uUpdateClasses.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcessEnvironment>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

const QString kHttp = QStringLiteral("http://");
const QString kHttps = QStringLiteral("https://");

} // namespace

THTTPGetFile::THTTPGetFile(const THTTPRequest &Request, quint8 *RunningValue, quint8 *ResultValue,
                           TCallback Callback, QObject *Parent)
    : QObject(Parent), m_request(Request), m_running(RunningValue), m_result(ResultValue),
      m_callback(std::move(Callback))
{
    // Both bytes start at 2, meaning undecided. The running byte goes on to 1 in Start and to 0 at
    // the end; the result byte becomes 1 for success or 0 for failure. A 0 written there by the
    // caller meanwhile asks for a stop.
    if (m_running)
        *m_running = 2;
    if (m_result)
        *m_result = 2;
    // Has to come before Start, which uses Scheme, Host and Port for the log, the choice of proxy
    // and the URL.
    SplitServer(m_request.Server, Scheme, Host, Port);
    Start();
}

THTTPGetFile::~THTTPGetFile()
{
    // Disconnecting comes first because abort() makes the reply emit finished, which would
    // otherwise call OnFinished on an object that is being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    // Releases a caller still waiting on the running byte when the object goes before its transfer
    // has ended. The result byte keeps its value.
    if (!m_ended && m_running)
        *m_running = 0;
}

void THTTPGetFile::SplitServer(const QString &Server, QString &Scheme_, QString &Host_, int &Port_)
{
    QString text = Server.trimmed();
    bool explicitScheme = true;
    if (text.startsWith(kHttps, Qt::CaseInsensitive)) {
        Scheme_ = kHttps;
        text = text.mid(kHttps.size());
    } else if (text.startsWith(kHttp, Qt::CaseInsensitive)) {
        Scheme_ = kHttp;
        text = text.mid(kHttp.size());
    } else {
        // The scheme stays open here, since it depends on the host, which is known only once path
        // and port have been cut off.
        explicitScheme = false;
    }
    // A server written with a path or trailing "/" keeps only its host and port.
    const int slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        text = text.left(slash);
    const int colon = text.indexOf(QLatin1Char(':'));
    Host_ = (colon >= 0 ? text.left(colon) : text).trimmed();
    // Without a scheme the connection is encrypted; only this computer itself is reached plainly.
    if (!explicitScheme)
        Scheme_ = IsLocalHost(Host_) ? kHttp : kHttps;
    bool ok = false;
    const int port = colon >= 0 ? text.mid(colon + 1).trimmed().toInt(&ok) : 0;
    // A missing, unreadable or out of range port falls back to that of the scheme: "host:70000"
    // without a scheme ends up with 443. The scheme must therefore be settled before this line.
    Port_ = ok && port > 0 && port < 65536 ? port : (Scheme_ == kHttps ? 443 : 80);
}

bool THTTPGetFile::IsLocalHost(const QString &Host_)
{
    // No name is looked up: a text that is not an IP address gives a null QHostAddress, which is
    // not loopback. Of the names only "localhost" counts as this computer, besides addresses such
    // as 127.0.0.1.
    return Host_.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(Host_).isLoopback();
}

bool THTTPGetFile::IsUnencrypted(const QString &Scheme_, const QString &Host_)
{
    return Scheme_ == kHttp && !IsLocalHost(Host_);
}

QString THTTPGetFile::BuildUrl(const QString &Scheme_, const QString &Host_, int Port_, const QString &Remote)
{
    QString host = Host_;
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    const bool defaultPort = (Scheme_ == kHttps && Port_ == 443) || (Scheme_ != kHttps && Port_ == 80);
    QString url = Scheme_ + host;
    if (!defaultPort)
        url += QLatin1Char(':') + QString::number(Port_);
    if (!Remote.startsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url + Remote;
}

QString THTTPGetFile::EncodeForLog(const QString &Text)
{
    // Works on the UTF-8 bytes, not on characters, so "ü" becomes "%C3%BC". A "%" already in the
    // text passes unchanged, so the result can't be decoded back with certainty.
    QString out;
    for (const char c : Text.toUtf8()) {
        const uchar b = uchar(c);
        if (b == ' ')
            out += QStringLiteral("%20");
        else if (b >= 128 || b == '\'' || b == '"')
            out += QLatin1Char('%') + QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QLatin1Char(char(b));
    }
    return out;
}

QNetworkProxy THTTPGetFile::ChooseProxy()
{
    // This computer itself is never reached through a proxy.
    if (IsLocalHost(Host))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    // The request's own proxy comes before that of the system. Custom settings with a blank server
    // skip the block below as well and so mean a direct connection.
    if (m_request.CustomProxySettings && !m_request.Proxyserver.trimmed().isEmpty())
        return QNetworkProxy(QNetworkProxy::HttpProxy, m_request.Proxyserver.trimmed(),
                             quint16(m_request.Proxyport > 0 ? m_request.Proxyport : 8080));
    // The transfer that fetches the proxy script must not ask for the system settings: it is
    // started by Apply while those very settings are being worked out.
    if (!m_request.CustomProxySettings && m_request.Mode != tmProxyScript) {
        TInternetSettings *settings = InternetSettings();
        // Enabled is tested again after Reload because reloading can switch it off, for instance
        // when the proxy script can't be fetched.
        if (settings->Enabled && settings->Reload(m_request.ISPUser, m_request.ISPPassword) &&
            settings->Enabled && !settings->GetHost(QStringLiteral("http")).isEmpty()) {
            const QString host = settings->GetHost(QStringLiteral("http"));
            const int port = settings->GetPort(QStringLiteral("http"));
            EventHandler()->AddEvent(QStringLiteral("THTTPGetFile:Proxy lt. Windows gesetzt"),
                                     QStringLiteral("Proxy=%1:%2").arg(host).arg(port), LOG_NOTICE);
            return QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port > 0 ? port : 8080));
        }
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

void THTTPGetFile::Start()
{
    EventHandler()->AddEvent(
        QStringLiteral("THTTPGetFile"),
        QStringLiteral("Host: %1, Filename: %2, CustomProxySettings: %3, Proxy: %4, Proxyport: %5, "
                       "ISPUser: %6, ISPPassword: ********")
            .arg(Host, m_request.RemoteFile, m_request.CustomProxySettings ? QStringLiteral("YES") : QStringLiteral("NO"),
                 m_request.Proxyserver)
            .arg(m_request.Proxyport)
            .arg(m_request.ISPUser),
        LOG_INFO);
    // A plain "http://" server is used only because someone named it so: the log says that
    // nothing of this transfer is encrypted.
    if (IsUnencrypted(Scheme, Host))
        EventHandler()->AddEvent(QStringLiteral("THTTPGetFile:Unverschlüsselt"),
                                 QStringLiteral("Die Verbindung zu %1 ist unverschlüsselt (http://). Der Inhalt kann "
                                                "unterwegs gelesen und verändert werden.")
                                     .arg(Host),
                                 LOG_WARNING);
    if (m_running)
        *m_running = 1;
    // Zustand is 2 while the transfer is under way, 1 after success and 0 after a failure or a
    // stop.
    Zustand = 2;
    // The callback runs here for the first time, still inside the constructor. The caller's own
    // pointer to the object is not set yet, so the callback has to use the one it is handed.
    Report(gfsConnecting, 0);
    if (m_ended)
        return;

    // Each transfer has a manager of its own, so the proxy set on it touches no other transfer. As
    // a child of this object it is deleted along with it, and the reply with the manager.
    m_manager = new QNetworkAccessManager(this);
    m_manager->setProxy(ChooseProxy());
    const QUrl url(BuildUrl(Scheme, Host, Port, m_request.RemoteFile));
    QNetworkRequest request(url);
    // No redirects: an answer from elsewhere is a failure, and credentials never leave the host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The credentials go out with the first request, without waiting for the server to ask for
    // them. Trimming serves the test only; the name is sent as it was given.
    if (!m_request.ISPUser.trimmed().isEmpty())
        request.setRawHeader("Authorization",
                             "Basic " + (m_request.ISPUser + QLatin1Char(':') + m_request.ISPPassword).toUtf8().toBase64());

    // The file is opened before anything is sent, so a path that can't be written ends the
    // transfer without network traffic. Truncating drops earlier content at once, and a transfer
    // that fails later leaves an empty or partial file, so the result decides whether the file
    // counts. The answer to a post goes to Body instead.
    if (!m_request.IsPost && !m_request.LocalFile.isEmpty()) {
        m_localFile = new QFile(m_request.LocalFile, this);
        if (!m_localFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            EventHandler()->HandleException(nullptr, nullptr, LOG_WARNING,
                                            QStringLiteral("getFile :: %1: %2").arg(m_request.LocalFile, m_localFile->errorString()));
            Report(gfsFailure, 100);
            Finish(false);
            return;
        }
    }

    if (m_request.IsPost) {
        // PostData is either the name of a file, whose content is then sent, or the text to send.
        // A file that can't be opened falls under the second case, and its name goes out as the
        // text.
        QByteArray data;
        QFile file(m_request.PostData);
        if (!m_request.PostData.isEmpty() && QFileInfo(m_request.PostData).isFile() && file.open(QIODevice::ReadOnly))
            data = file.readAll();
        else
            data = m_request.PostData.toUtf8();
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=utf-8"));
        m_reply = m_manager->post(request, data);
    } else {
        m_reply = m_manager->get(request);
    }
    // A missing length reads as 0 and passes here; the count in OnReadyRead then keeps the limit.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        // An answer that announces more than may come is not even begun.
        const qint64 announced = m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() : 0;
        if (m_request.MaxSize > 0 && announced > m_request.MaxSize)
            StopTooLarge(announced);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { OnReadyRead(); });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 Received, qint64 Total) {
        if (Received <= 0)
            return; // nothing has arrived (a failed connection reports this too)
        // 512 of 2048 bytes give 25. If the server announces no length, Total is not positive and
        // the percentage stays 0 until the final report.
        const int percent = Total > 0 ? int(qRound(double(Received) * 100.0 / double(Total))) : 0;
        EventHandler()->AddEvent(QStringLiteral("THTTPGetFile:Packed received (%1%)").arg(percent),
                                 QStringLiteral("Host: %1 - File: %2").arg(Host, m_request.RemoteFile), LOG_DEBUG);
        Report(gfsPacket, percent);
    });
    // Keeping the highest value means the sum of sent and received bytes can't shrink, which
    // CheckStillstand relies on.
    connect(m_reply, &QNetworkReply::uploadProgress, this, [this](qint64 Sent, qint64) { m_sent = qMax(m_sent, Sent); });
    connect(m_reply, &QNetworkReply::finished, this, [this] { OnFinished(); });
    // The caller asks for a stop through its result byte.
    m_stopPoll = new QTimer(this);
    // The caller only writes a byte and sends no signal, so the byte has to be polled; a stop is
    // noticed after about 20 ms.
    m_stopPoll->setInterval(20);
    connect(m_stopPoll, &QTimer::timeout, this, [this] { CheckStop(); });
    m_stopPoll->start();
    // Stillstandzeit is in milliseconds; 0 or less leaves the transfer without this watch.
    if (m_request.Stillstandzeit > 0) {
        m_stillstand = new QTimer(this);
        m_stillstand->setInterval(m_request.Stillstandzeit);
        connect(m_stillstand, &QTimer::timeout, this, [this] { CheckStillstand(); });
        m_stillstand->start();
    }
}

void THTTPGetFile::CheckStillstand()
{
    // Called once per interval. At least StillstandBytes must have moved since the last check that
    // passed, so a server that merely trickles a few bytes is stopped too.
    if (m_ended || m_stalled || m_userBreak || m_tooLarge)
        return;
    // What goes out counts as well: a log upload receives nothing until it has been sent.
    if (m_received + m_sent - m_movedAtCheck >= THTTPRequest::StillstandBytes) {
        m_movedAtCheck = m_received + m_sent;
        return;
    }
    // The flag and the text must be set before abort(), because that leads to OnFinished, which
    // tells a stop by these flags.
    m_stalled = true;
    Zustand = 0;
    // Rounds to whole seconds, with 1 as the least: 1500 ms read as 2 seconds, 300 ms as 1.
    const int seconds = qMax(1, (m_request.Stillstandzeit + 500) / 1000);
    ErrorText = QStringLiteral("Der Server hat %1 lang keine Daten mehr gesendet; die Übertragung wurde abgebrochen.")
                    .arg(seconds == 1 ? QStringLiteral("1 Sekunde") : QStringLiteral("%1 Sekunden").arg(seconds));
    EventHandler()->AddEvent(QStringLiteral("THTTPGetFile:Zeitüberschreitung"),
                             QStringLiteral("Host: %1 - File: %2: ").arg(Host, m_request.RemoteFile) + ErrorText, LOG_WARNING);
    if (m_reply)
        m_reply->abort();
}

void THTTPGetFile::CheckStop()
{
    // A 0 found here comes from the caller: this class writes 0 only in Finish, which gives up its
    // pointer to the byte right afterwards.
    if (m_ended || !m_result || *m_result != 0)
        return;
    m_userBreak = true;
    Zustand = 0;
    EventHandler()->AddEvent(QStringLiteral("THTTPGetFile:Userbreak"),
                             QStringLiteral("Host: %1 - File: %2").arg(Host, m_request.RemoteFile), LOG_WARNING);
    if (m_reply)
        m_reply->abort();
}

void THTTPGetFile::StopTooLarge(qint64 Size)
{
    // Both the announced length and the bytes that really arrive can lead here; only the first
    // call logs and sets ErrorText.
    if (m_tooLarge || m_ended)
        return;
    m_tooLarge = true;
    Zustand = 0;
    ErrorText = QStringLiteral("Die Antwort des Servers ist größer als erwartet (%1 statt höchstens %2 Bytes); "
                               "die Übertragung wurde abgebrochen.")
                    .arg(Size)
                    .arg(m_request.MaxSize);
    EventHandler()->AddEvent(QStringLiteral("THTTPGetFile:Antwort zu groß"),
                             QStringLiteral("Host: %1 - File: %2: ").arg(Host, m_request.RemoteFile) + ErrorText, LOG_WARNING);
    if (m_reply)
        m_reply->abort();
}

void THTTPGetFile::OnReadyRead()
{
    if (!m_reply || m_tooLarge)
        return;
    // Checked before reading, so what exceeds the limit reaches neither Body nor the file. With
    // MaxSize 1000 and 900 received, 100 waiting bytes still pass, while 101 stop the transfer.
    if (m_request.MaxSize > 0 && m_received + m_reply->bytesAvailable() > m_request.MaxSize) {
        StopTooLarge(m_received + m_reply->bytesAvailable());
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    if (m_localFile) {
        // A short write, as on a full disk, makes the rest of the download pointless.
        if (m_localFile->write(chunk) != chunk.size())
            m_reply->abort();
    } else {
        Body += chunk;
    }
}

void THTTPGetFile::OnFinished()
{
    if (m_ended || !m_reply)
        return;
    // Takes in what the reply still holds before the outcome is judged. This last portion can
    // still break the size limit, which is why m_tooLarge is looked at only further down.
    OnReadyRead();
    const QString where = QStringLiteral("Host: %1 - File: %2").arg(Host, m_request.RemoteFile);
    const QNetworkReply::NetworkError error = m_reply->error();
    const int httpStatus = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_localFile) {
        m_localFile->close();
        // Buffered data may fail to reach the disk only on closing, after the network side has
        // ended well. The file is therefore closed first and then asked for its error.
        if (m_localFile->error() != QFileDevice::NoError && error == QNetworkReply::NoError) {
            EventHandler()->AddEvent(QStringLiteral("THTTPGetFile:NMHTTP Failure"), where + QStringLiteral(": ") +
                                     m_localFile->errorString(), LOG_WARNING);
            Zustand = 0;
            Report(gfsFailure, 100);
            Finish(false);
            return;
        }
    }
    // These stops have already written their log entry and set Zustand. Leaving here keeps the
    // aborted reply from being logged a second time as a network error, and lets a stop win over a
    // reply that ended without one.
    if (m_userBreak || m_tooLarge || m_stalled) {
        Report(gfsFailure, 100);
        Finish(false);
        return;
    }
    // The status is checked as well because redirects are not followed: a 302 can arrive without a
    // network error and must still count as a failure.
    if (error == QNetworkReply::NoError && httpStatus >= 200 && httpStatus < 300) {
        Zustand = 1;
        EventHandler()->AddEvent(QStringLiteral("THTTPGetFile:Success"), where, LOG_INFO);
        if (!m_localFile)
            EventHandler()->AddEvent(QStringLiteral("THTTPGetFile:Success"),
                                     QStringLiteral("Dump\n") + QString::fromUtf8(Body), LOG_DEBUG);
        // Set before the report, so the callback already finds the success in the byte. On failure
        // the 0 is written by Finish, after the callback.
        if (m_result)
            *m_result = 1;
        Report(gfsSuccess, 100);
        Finish(true);
        return;
    }
    Zustand = 0;
    // Errors in reaching the server or proxy get a status of their own, as do unknown hosts;
    // everything else, such as a 404, stays gfsFailure.
    int status = gfsFailure;
    QString title = QStringLiteral("THTTPGetFile:NMHTTP Failure");
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::SslHandshakeFailedError:
        status = gfsConnectionFailed;
        title = QStringLiteral("THTTPGetFile:NMHTTP Connection failed");
        break;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        status = gfsInvalidHost;
        title = QStringLiteral("THTTPGetFile:Invalid Host");
        break;
    default:
        break;
    }
    QString text = where + QStringLiteral(": ") + m_reply->errorString();
    // The status is 0 when no HTTP answer came at all, and then it is left out of the text.
    if (httpStatus)
        text += QStringLiteral(" (HTTP %1)").arg(httpStatus);
    EventHandler()->AddEvent(title, text, LOG_WARNING);
    // A failed post calls the callback twice, first with gfsConnectionFailed and then with its own
    // status, which is also the one that stays in GetFileStatus.
    if (m_request.IsPost && status != gfsConnectionFailed)
        Report(gfsConnectionFailed, 100);
    Report(status, 100);
    Finish(false);
}

void THTTPGetFile::Report(int Status, int Value)
{
    // The status is kept even without a callback, so an owner that only waits can read it
    // afterwards.
    GetFileStatus = Status;
    if (!m_callback)
        return;
    try {
        m_callback(this, Status, m_request.Objekt, Value, m_request.Mode);
    } catch (...) {
        // A failing report must not end the transfer.
    }
}

void THTTPGetFile::Finish(bool Success)
{
    // Several paths can lead here; only the first one counts.
    if (m_ended)
        return;
    m_ended = true;
    if (m_stopPoll)
        m_stopPoll->stop();
    if (m_stillstand)
        m_stillstand->stop();
    // The result is written before the running byte, so whoever waits for running to become 0
    // finds the result settled.
    if (m_result && !Success)
        *m_result = 0;
    if (m_running)
        *m_running = 0;
    // The bytes belong to the caller and may be gone once it sees the end, so they are not touched
    // from here on.
    m_running = nullptr;
    m_result = nullptr;
    // With a callback the object deletes itself, later rather than now because its own slots may
    // still be on the call stack. Without one it stays with its creator, who can still read Body.
    if (m_callback)
        deleteLater();
}

// ---------------------------------------------------------------------------------------------
// TInternetSettings
// ---------------------------------------------------------------------------------------------

TInternetSettings::TValues TInternetSettings::EnvironmentValues()
{
    TValues v;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The lower case name wins. Set but empty it also counts, giving no proxy without a look at
    // HTTP_PROXY.
    QString proxy = env.value(QStringLiteral("http_proxy"), env.value(QStringLiteral("HTTP_PROXY"))).trimmed();
    if (proxy.isEmpty())
        return v;
    // Without a scheme QUrl would not recognise the host in a text like "proxy:3128", so one is
    // put in front.
    const QUrl url(proxy.contains(QStringLiteral("://")) ? proxy : kHttp + proxy);
    if (url.host().isEmpty())
        return v;
    v.ProxyEnable = true;
    // Only host and port are taken over; a URL without a port gets 80.
    v.ProxyServer = url.host() + QLatin1Char(':') + QString::number(url.port(80));
    return v;
}

bool TInternetSettings::Reload(const QString &User, const QString &Password)
{
    // Source, when set, takes the place of the environment. The return value is true in each case;
    // whether there is a proxy is told by Enabled. User and Password serve only to fetch a proxy
    // script.
    Apply(Source ? Source() : EnvironmentValues(), User, Password);
    return true;
}

void TInternetSettings::Apply(const TValues &Values, const QString &User, const QString &Password)
{
    Enabled = Values.ProxyEnable;
    AutoConfigAddress = Values.AutoConfigURL;
    const QStringList protocols = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("gopher"),
                                   QStringLiteral("ftp"), QStringLiteral("socks")};
    // A script address takes precedence: each path through this block returns, so the fixed
    // ProxyServer is not used even if the script can't be fetched.
    if (HasAutoConfig()) {
        const QUrl url(AutoConfigAddress.trimmed());
        if (url.scheme().isEmpty() || url.host().isEmpty())
            return;
        THTTPRequest request;
        request.Server = url.port() > 0 ? url.host() + QLatin1Char(':') + QString::number(url.port()) : url.host();
        if (url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0)
            request.Server = kHttps + request.Server;
        request.RemoteFile = url.path(QUrl::FullyEncoded).isEmpty() ? QStringLiteral("/") : url.path(QUrl::FullyEncoded);
        request.ISPUser = User;
        request.ISPPassword = Password;
        request.Mode = tmProxyScript;
        // Bounds the answer, which is collected in memory.
        request.MaxSize = TUpdateClass::MaxScriptSize;
        quint8 running = 2, result = 2;
        // Without a callback the transfer does not delete itself, so the unique_ptr can own it and
        // Body is still there after the wait.
        auto transfer = std::make_unique<THTTPGetFile>(request, &running, &result, nullptr);
        TUpdateClass::WaitWhile([&] { return running != 0; });
        // From here only ParseAutoConfig can switch the proxy on; a failed fetch or a script that
        // names none means a direct connection.
        Enabled = false;
        if (result == 1)
            ParseAutoConfig(QString::fromUtf8(transfer->Body));
        return;
    }
    if (!Enabled)
        return;
    const QString server = Values.ProxyServer.trimmed();
    // The value comes in two forms: "http=a:80;https=b:81" gives one entry per part, while a plain
    // "a:80" is entered for each of the five protocols.
    if (server.contains(QLatin1Char('='))) {
        for (const QString &part : server.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!part.trimmed().isEmpty())
                Entries.append(part.trimmed());
    } else if (!server.isEmpty()) {
        for (const QString &p : protocols)
            Entries.append(p + QLatin1Char('=') + server);
    }
}

bool TInternetSettings::ParseAutoConfig(const QString &Script)
{
    // Groups of a word up to the next blank, a host up to the next ":" and a port up to the
    // next ";"; the first group whose word is "proxy" names the proxy.
    QString rest = Script;
    // Returns the text before the separator and removes both from rest. If the separator is
    // missing it takes everything, so rest becomes empty and the loop below ends.
    auto cut = [&rest](QChar Sep) {
        const int i = rest.indexOf(Sep);
        QString part;
        if (i < 0) {
            part = rest;
            rest.clear();
        } else {
            part = rest.left(i);
            rest = rest.mid(i + 1);
        }
        return part;
    };
    while (!rest.trimmed().isEmpty()) {
        const QString word = cut(QLatin1Char(' ')).trimmed();
        const QString host = cut(QLatin1Char(':')).trimmed();
        const QString port = cut(QLatin1Char(';')).trimmed();
        // From "PROXY p1:3128; DIRECT" the cuts give "PROXY", "p1" and "3128", and the entries
        // become "http=p1:3128" and so on.
        if (word.compare(QStringLiteral("proxy"), Qt::CaseInsensitive) == 0 && !host.isEmpty()) {
            Enabled = true;
            for (const char *p : {"http", "https", "gopher", "ftp", "socks"})
                Entries.append(QString::fromLatin1(p) + QLatin1Char('=') + host + QLatin1Char(':') + port);
            return true;
        }
    }
    return false;
}

QString TInternetSettings::GetValue(const QString &Protocol) const
{
    // The "=" belongs to the prefix so that asking for "http" does not match an "https=" entry.
    // The first match wins; without one the result is empty.
    const QString prefix = Protocol + QLatin1Char('=');
    for (const QString &e : Entries)
        if (e.startsWith(prefix, Qt::CaseInsensitive))
            return e.mid(prefix.size());
    return QString();
}

QString TInternetSettings::GetHost(const QString &Protocol) const
{
    const QString v = GetValue(Protocol);
    const int i = v.indexOf(QLatin1Char(':'));
    // A value without ":" is the host as a whole.
    return i >= 0 ? v.left(i) : v;
}

int TInternetSettings::GetPort(const QString &Protocol) const
{
    const QString v = GetValue(Protocol);
    const int i = v.indexOf(QLatin1Char(':'));
    // A missing or unreadable port gives 0, which ChooseProxy replaces with 8080.
    return i >= 0 ? v.mid(i + 1).trimmed().toInt() : 0;
}

TInternetSettings *InternetSettings()
{
    static std::unique_ptr<TInternetSettings> settings;
    // Created on first use and then shared. The pointer is set before Reload, so a call that comes
    // in while Reload is still waiting for a script gets this object and does not start a second
    // load.
    if (!settings) {
        settings = std::make_unique<TInternetSettings>();
        settings->Reload(QString(), QString());
    }
    return settings.get();
}
