#pragma once
// Whether a program's main window is open, asked by name from another process (the update tool
// must not replace a program that is running). A window announces itself under its class name
// with a local socket that lives as long as the announcement; the name is made per user home, so
// two users (or two test homes) never see each other's windows.

#include <QString>

#include <memory>

class QLocalServer;

class TWindowPresence
{
public:
    // Announces ClassName (e.g. "THauptForm") until destroyed. A stale socket left by a crashed
    // program is taken over.
    explicit TWindowPresence(const QString &ClassName);
    ~TWindowPresence();
    TWindowPresence(const TWindowPresence &) = delete;
    TWindowPresence &operator=(const TWindowPresence &) = delete;

    bool IsAnnounced() const;

    // True while some process of this user announces ClassName.
    static bool IsPresent(const QString &ClassName);
    // The socket name used for ClassName (for the tests).
    static QString SocketName(const QString &ClassName);

private:
    std::unique_ptr<QLocalServer> m_server;
};
