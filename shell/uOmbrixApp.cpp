#include "uOmbrixApp.h"

#include "uControlTools.h"

#include "uEventClasses.h"
#include "uHauptform.h"
#include "uMainRoutines.h"
#include "uShellFolders.h"
#include "uShellSettings.h"
#include "uiintro2007.h"

#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    // Only async-signal-safe work here: the event loop picks the byte up.
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

QString Describe(QObject *Sender, const std::exception *E)
{
    const QString message = E ? QString::fromUtf8(E->what()) : QStringLiteral("Unbekannte Ausnahme");
    const QString kind = E ? QStringLiteral("std::exception") : QStringLiteral("unbekannt");
    if (!Sender)
        return message;
    return QStringLiteral("%1(%2).%3: %4")
        .arg(QString::fromLatin1(Sender->metaObject()->className()), Sender->objectName(), kind, message);
}
} // namespace

void ApplicationEvents1Exception(QObject *Sender, const std::exception *E)
{
    try {
        EventHandler()->HandleException(E, Sender, 4, QStringLiteral("Ausnahme"));
        const QString description = Describe(Sender, E);
        EventHandler()->HandleException(E, Sender, 4, QStringLiteral("Ausnahme: ") + description);
        StdMeldung()->ShowHinweis(QStringLiteral("Programmfehler"),
                                  QStringLiteral("Bei der Ausführung ist ein Fehler aufgetreten: ") + description,
                                  QStringLiteral("Die Aktion wurde abgebrochen; das Programm läuft weiter."),
                                  QString(), smfOk);
    } catch (...) {
        EventHandler()->AddEvent(QStringLiteral("Ausnahme in Ausnahmebehandlung"), QString(), 4);
    }
}

TOmbrixApplication::TOmbrixApplication(int &Argc, char **Argv) : QApplication(Argc, Argv) {}

bool TOmbrixApplication::notify(QObject *Receiver, QEvent *Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception &e) {
        ApplicationEvents1Exception(Receiver, &e);
    } catch (...) {
        ApplicationEvents1Exception(Receiver, nullptr);
    }
    return false;
}

void InstallTerminationHandler(QWidget *MainWindow)
{
    if (g_signalPipe[0] < 0) {
        if (::pipe(g_signalPipe) != 0)
            return;
        ::fcntl(g_signalPipe[0], F_SETFD, FD_CLOEXEC);
        ::fcntl(g_signalPipe[1], F_SETFD, FD_CLOEXEC);
        ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
    }
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, MainWindow);
    QPointer<QWidget> window = MainWindow;
    QObject::connect(notifier, &QSocketNotifier::activated, MainWindow, [window] {
        char buffer[16];
        [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], buffer, sizeof buffer);
        // A dialog waiting for an answer would keep the program from ending: it is closed as if
        // cancelled, and the main window closes once the code that opened the dialog has run on.
        while (QWidget *modal = QApplication::activeModalWidget()) {
            modal->close();
            if (QApplication::activeModalWidget() == modal)
                break;
        }
        QTimer::singleShot(0, window, [window] {
            if (window)
                window->close();
        });
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

TAppMainResult appMain(TAppMainOptions Options)
{
    TAppMainResult result;
    if (!Options.Arguments.isEmpty())
        StartupParameters()->Parameters = Options.Arguments;
    if (Options.Settings)
        SetShellSettings(std::move(Options.Settings));

    EventHandler()->SetLogLevel(1);
    EventHandler()->SetLogFile(QStringLiteral("Ombrix"));
    FillStartupScreenInfo(EventHandler()->ScreenInfo);
    EventHandler()->LogStartup();

    // The settings are loaded while the splash window is created.
    QApplication::setApplicationName(QStringLiteral("Ombrix® 2009"));
    auto *intro = new TOB5Intro2007(nullptr);
    SetIntroForm(intro);
    if (std::optional<QString> error = intro->FormCreate()) {
        result.ExitCode = 1;
        result.ErrorText = *error;
        SetIntroForm(nullptr);
        delete intro;
        if (Options.Immediate)
            StdMeldung()->ShowHinweis(QStringLiteral("Ombrix® 2009"), *error, QString(), QString(), smfOk);
        else
            QMessageBox::critical(nullptr, QStringLiteral("Ombrix® 2009"), *error);
        return result;
    }
    if (!Options.Immediate)
        intro->exec();
    ReleaseIntroForm();

    auto *hauptform = new THauptform(nullptr);
    hauptform->setAttribute(Qt::WA_DeleteOnClose);
    result.Hauptform = hauptform;
    if (Options.BeforeStart)
        Options.BeforeStart(hauptform);
    if (Options.Immediate) {
        hauptform->AppTimerTimer();
        return result;
    }
    InstallTerminationHandler(hauptform);
    hauptform->show();
    result.ExitCode = QApplication::exec();
    return result;
}
