#include "uWindowPresence.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

QString TWindowPresence::SocketName(const QString &ClassName)
{
    // Only letters, digits and a few marks go into a socket name.
    QString safe;
    for (const QChar c : ClassName)
        safe += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('_');
    const QByteArray home = QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("ombrix-fenster-") + safe + QLatin1Char('-') + QString::fromLatin1(home);
}

TWindowPresence::TWindowPresence(const QString &ClassName) : m_server(std::make_unique<QLocalServer>())
{
    // A socket that answers belongs to a running window, which keeps it (listening would take
    // the name over); one without a listener is what a crashed program leaves behind.
    if (IsPresent(ClassName))
        return;
    const QString name = SocketName(ClassName);
    QLocalServer::removeServer(name);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(name);
}

TWindowPresence::~TWindowPresence()
{
    if (m_server)
        m_server->close();
}

bool TWindowPresence::IsAnnounced() const
{
    return m_server && m_server->isListening();
}

bool TWindowPresence::IsPresent(const QString &ClassName)
{
    QLocalSocket socket;
    socket.connectToServer(SocketName(ClassName));
    const bool connected = socket.waitForConnected(500);
    if (connected)
        socket.disconnectFromServer();
    return connected;
}
