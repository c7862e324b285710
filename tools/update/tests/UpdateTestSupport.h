#pragma once
// Shared ground of the update tests: a key pair of our own to sign scripts, a small HTTP server
// on 127.0.0.1 that the test starts (the tests never reach the real network), and an
// installation in a temporary folder.

#include "uUpdateClasses.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <openssl/evp.h>

#include <gtest/gtest.h>

// An Ed25519 key pair made for the test run.
class TTestKey
{
public:
    TTestKey()
    {
        EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &m_key);
        EVP_PKEY_CTX_free(ctx);
    }
    ~TTestKey() { EVP_PKEY_free(m_key); }
    TTestKey(const TTestKey &) = delete;
    TTestKey &operator=(const TTestKey &) = delete;

    QByteArray PublicKey() const
    {
        QByteArray raw(32, 0);
        size_t len = 32;
        EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char *>(raw.data()), &len);
        return raw;
    }
    QByteArray Sign(const QByteArray &Data) const
    {
        QByteArray sig(64, 0);
        size_t len = 64;
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key);
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &len,
                       reinterpret_cast<const unsigned char *>(Data.constData()), size_t(Data.size()));
        EVP_MD_CTX_free(ctx);
        return sig;
    }
    // The script with its signature line put in after the opening line.
    QString SignScript(const QString &Script) const
    {
        const QByteArray sig = Sign(TUpdateClass::SignedContent(Script));
        QStringList lines = Script.split('\n');
        lines.insert(1, "// signatur: " + QString::fromLatin1(sig.toBase64()));
        return lines.join('\n');
    }

private:
    EVP_PKEY *m_key = nullptr;
};

inline QString Sha256Hex(const QByteArray &Data)
{
    return QString::fromLatin1(QCryptographicHash::hash(Data, QCryptographicHash::Sha256).toHex());
}

// An HTTP/1.0 server on 127.0.0.1: answers each path with its body (404 otherwise), records the
// requests, and can hold back an answer to test a cancel.
class TTestHttpServer : public QObject
{
public:
    struct TRequest
    {
        QByteArray Method;
        QByteArray Path;
        QByteArray Headers;
        QByteArray Body;
    };
    TTestHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { Read(s); });
            }
        });
    }
    quint16 Port() const { return m_server.serverPort(); }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(Port()); }

    QHash<QByteArray, QByteArray> Files;
    // Paths answered with only part of the body, then kept open (a slow download).
    QList<QByteArray> Hold;
    // Paths answered without a length: the body runs until the connection closes.
    QList<QByteArray> NoLength;
    // Paths whose body trickles in one byte every 200 ms (a server that holds a run); after 20
    // bytes the connection closes, so that no test waits for more.
    QList<QByteArray> Trickle;
    QList<TRequest> Requests;

private:
    void Read(QTcpSocket *S)
    {
        QByteArray &buf = m_buffers[S];
        buf += S->readAll();
        const int end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buf.left(end);
        int length = 0;
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        if (buf.size() < end + 4 + length)
            return;
        TRequest r;
        const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
        r.Method = first.value(0);
        r.Path = first.value(1);
        r.Headers = head;
        r.Body = buf.mid(end + 4, length);
        Requests.append(r);
        buf.clear();
        const QByteArray path = r.Path;
        if (Hold.contains(path)) {
            const QByteArray body = Files.value(path);
            S->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body.left(10));
            return; // the rest never comes
        }
        if (Trickle.contains(path)) {
            const QByteArray body = Files.value(path);
            S->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
            auto *timer = new QTimer(S);
            connect(timer, &QTimer::timeout, S, [S, timer, body, sent = 0]() mutable {
                if (sent >= 20 || sent >= body.size()) {
                    timer->stop();
                    S->disconnectFromHost();
                    return;
                }
                S->write(body.mid(sent++, 1));
            });
            timer->start(200);
            return;
        }
        if (NoLength.contains(path)) {
            S->write("HTTP/1.0 200 OK\r\n\r\n" + Files.value(path));
        } else if (Files.contains(path)) {
            const QByteArray body = Files.value(path);
            S->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        } else {
            S->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        }
        S->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

inline void WriteFile(const QString &Path, const QByteArray &Bytes)
{
    QDir().mkpath(QFileInfo(Path).path());
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
    f.write(Bytes);
}

inline QByteArray ReadFile(const QString &Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<fehlt>");
    return f.readAll();
}

// An installation in a temporary folder: program folder with the application and the update
// tool, and the two data folders. What the tool writes into the temporary folder (the backups
// of a run) goes into the test's own folder "tmp".
class TUpdateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tmpdir = qgetenv("TMPDIR");
        ASSERT_TRUE(Dir.isValid());
        QDir().mkpath(Dir.filePath("tmp"));
        qputenv("TMPDIR", QFile::encodeName(Dir.filePath("tmp")));
        Programm = Dir.filePath("Programm/");
        Anwendungsdaten = Dir.filePath("Anwendungsdaten/");
        Benutzerdaten = Dir.filePath("Benutzerdaten/");
        for (const QString &f : {Programm, Anwendungsdaten, Benutzerdaten})
            QDir().mkpath(f);
        WriteFile(Programm + "ombrix2009", "programm");
        WriteFile(Programm + "update", "werkzeug");
        Engine.ApplikationName = Programm + "ombrix2009";
        Engine.OwnExe = Programm + "update";
        Engine.Anwendungsdaten = Anwendungsdaten;
        Engine.Benutzerdaten = Benutzerdaten;
        Engine.PublicKey = Key.PublicKey();
    }
    void TearDown() override
    {
        if (m_tmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_tmpdir);
    }
    // A signed script of the given element lines (each optionally preceded by its checksum).
    QString Script(const QStringList &Lines) const
    {
        return Key.SignScript("// {\n" + Lines.join('\n') + "\n// }\n");
    }

    QTemporaryDir Dir;
    QString Programm, Anwendungsdaten, Benutzerdaten;
    TTestKey Key;
    TUpdateClass Engine;

private:
    QByteArray m_tmpdir;
};
