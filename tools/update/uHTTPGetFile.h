#pragma once
// One HTTP GET or POST of the update tool, with its proxy, and the proxy settings of the user.
//
// A transfer reports its progress through a callback on the GUI thread and through two status
// bytes of the caller: RunningValue (2 created, 1 running, 0 ended) and ResultValue (2 running,
// then 1 success or 0 failure; the caller sets it to 0 to stop the transfer). The caller waits
// by processing events while RunningValue is not 0; the bytes must stay valid until then. A
// caller that does not wait passes no bytes.

#include <QByteArray>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class TUpdateClassObjekt;

struct THTTPRequest
{
    QString Server;     // host, host ":" port, optionally with "http://" or "https://" in front
    QString RemoteFile; // path (and query) on the server
    QString LocalFile;  // receives the body of a GET; empty: kept in Body
    bool IsPost = false;
    QString PostData;   // a file to post, or the text itself
    bool CustomProxySettings = false;
    QString Proxyserver;
    int Proxyport = 0;
    QString ISPUser;
    QString ISPPassword;
    int Mode = 0;
    TUpdateClassObjekt *Objekt = nullptr;
    // The most bytes the answer may have; a larger one is stopped as soon as it is announced or
    // has passed the limit, and the transfer fails. 0: no limit.
    qint64 MaxSize = 0;
    // A transfer that receives (next to) nothing for this many milliseconds is stopped and
    // fails: less than StillstandBytes in such a span counts as nothing, so that a server that
    // trickles a byte now and then does not hold the run. 0: no limit.
    int Stillstandzeit = DefaultStillstandzeit;
    static constexpr int DefaultStillstandzeit = 60000;
    static constexpr qint64 StillstandBytes = 1024;
};

class THTTPGetFile : public QObject
{
public:
    using TCallback = std::function<void(THTTPGetFile *Sender, int Status, TUpdateClassObjekt *Objekt,
                                         int Value, int Mode)>;

    // Starts the transfer at once. With a callback the object frees itself when it has ended.
    THTTPGetFile(const THTTPRequest &Request, quint8 *RunningValue, quint8 *ResultValue,
                 TCallback Callback, QObject *Parent = nullptr);
    ~THTTPGetFile() override;

    QString Scheme; // "http://" or "https://"
    QString Host;
    int Port = 80;
    QByteArray Body;
    // The German reason of a failure that the transfer itself found (empty otherwise).
    QString ErrorText;
    int GetFileStatus = 0;
    quint8 Zustand = 2;

    // Server text into scheme, host and port: a leading "http://" or "https://" is taken off
    // (and gives the scheme), the text before the first ":" is the host, the rest the port (80,
    // or 443 for https, when empty or no number). Without a scheme the connection is "https://",
    // except to this computer itself ("localhost", a loopback address), which is "http://".
    static void SplitServer(const QString &Server, QString &Scheme, QString &Host, int &Port);
    // True for "localhost" and the loopback addresses.
    static bool IsLocalHost(const QString &Host);
    // True when a transfer leaves this computer without encryption (it is then logged as such).
    static bool IsUnencrypted(const QString &Scheme, const QString &Host);
    // The address of a request: scheme, host, a port other than the scheme's, and the path with
    // exactly one "/" between host and path.
    static QString BuildUrl(const QString &Scheme, const QString &Host, int Port, const QString &Remote);
    // The path for the log: blank as "%20", bytes from 128, "'" and '"' as "%" + two hex digits.
    static QString EncodeForLog(const QString &Text);

private:
    void Start();
    void Report(int Status, int Value);
    void Finish(bool Success);
    void OnReadyRead();
    void OnFinished();
    void CheckStop();
    // Stops an answer that is larger than the request allows.
    void StopTooLarge(qint64 Size);
    // Stops a transfer that received too little in the last span of Stillstandzeit.
    void CheckStillstand();
    QNetworkProxy ChooseProxy();

    THTTPRequest m_request;
    quint8 *m_running;
    quint8 *m_result;
    TCallback m_callback;
    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QFile *m_localFile = nullptr;
    QTimer *m_stopPoll = nullptr;
    QTimer *m_stillstand = nullptr;
    bool m_ended = false;
    bool m_userBreak = false;
    bool m_tooLarge = false;
    bool m_stalled = false;
    qint64 m_received = 0;
    qint64 m_sent = 0;
    qint64 m_movedAtCheck = 0;
};

// The proxy settings of the user: entries "protocol=host:port", from the settings' values or
// the automatic configuration script they name.
class TInternetSettings
{
public:
    // The three values of the user's Internet settings.
    struct TValues
    {
        bool ProxyEnable = false;
        QString ProxyServer;
        QString AutoConfigURL;
    };
    // Where Reload takes its values from; by default the "http_proxy" environment value of
    // the desktop session (no automatic script).
    std::function<TValues()> Source;

    QStringList Entries;
    bool Enabled = false;
    QString AutoConfigAddress;

    bool Reload(const QString &User, const QString &Password);
    // Applies the values (the automatic script is fetched when one is named).
    void Apply(const TValues &Values, const QString &User, const QString &Password);
    // Scans an automatic configuration script for its first "PROXY host:port;" group; true
    // when one was found (then the five entries are added).
    bool ParseAutoConfig(const QString &Script);

    QString GetValue(const QString &Protocol) const;
    QString GetHost(const QString &Protocol) const;
    int GetPort(const QString &Protocol) const;
    bool HasAutoConfig() const { return !AutoConfigAddress.trimmed().isEmpty(); }

    static TValues EnvironmentValues();
};

// The process-wide proxy settings, loaded on first use.
TInternetSettings *InternetSettings();
