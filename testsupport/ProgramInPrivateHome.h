#pragma once
// Starts one of the suite's programs offscreen in a fresh home of its own and watches its event
// log, so a test can wait for a start step, end the program by a signal and read what it logged.
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>

class TProgramInPrivateHome
{
public:
    explicit TProgramInPrivateHome(const QString &Program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), Home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), Home.filePath(QStringLiteral("share")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), Home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Process.setProcessEnvironment(env);
        Process.start(Program, {});
    }

    bool Started() { return Process.waitForStarted(30000); }

    // Whether any log file below the home holds Text.
    bool Logged(const char *Text) const
    {
        QDirIterator it(Home.path(), {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(Text))
                return true;
        }
        return false;
    }

    // Waits up to two minutes for Text in the log; false when it never came or the program ended.
    bool WaitForLog(const char *Text)
    {
        for (int i = 0; i < 1200; ++i) {
            if (Logged(Text))
                return true;
            if (Process.state() != QProcess::Running)
                return false;
            QThread::msleep(100);
        }
        return false;
    }

    // Ends the program as the desktop's session end would; true once it has finished.
    bool Terminate()
    {
        ::kill(pid_t(Process.processId()), SIGTERM);
        return Process.waitForFinished(60000);
    }

    QString ErrorOutput() { return QString::fromLocal8Bit(Process.readAllStandardError()); }

    QTemporaryDir Home;
    QProcess Process;
};
