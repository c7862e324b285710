#include "uCatalogueProgram.h"

#include "uEventClasses.h"
#include "uMessageBoxChannel.h"
#include "uShellFolders.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const char Byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &Byte, 1);
}

// SIGTERM and SIGINT (session end, Ctrl+C) close the window as the button would. The pipe from
// the signal handler to the event loop is made once per run.
void InstallTerminationHandler(QWidget *Window)
{
    if (g_signalPipe[0] < 0) {
        if (::pipe(g_signalPipe) != 0) {
            g_signalPipe[0] = g_signalPipe[1] = -1;
            return;
        }
        ::fcntl(g_signalPipe[0], F_SETFD, FD_CLOEXEC);
        ::fcntl(g_signalPipe[1], F_SETFD, FD_CLOEXEC);
        ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
    }
    auto *Notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, Window);
    QPointer<QWidget> Target = Window;
    QObject::connect(Notifier, &QSocketNotifier::activated, Window, [Target] {
        char Buffer[16];
        [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], Buffer, sizeof Buffer);
        while (QWidget *Modal = QApplication::activeModalWidget()) {
            Modal->close();
            if (QApplication::activeModalWidget() == Modal)
                break;
        }
        QTimer::singleShot(0, Target, [Target] {
            if (Target)
                Target->close();
        });
    });
    struct sigaction Action {};
    Action.sa_handler = OnTerminationSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &Action, nullptr);
    ::sigaction(SIGINT, &Action, nullptr);
}

} // namespace

std::unique_ptr<TCatalogueProgram> SetupCatalogueTool()
{
    auto program = std::make_unique<TCatalogueProgram>();
    QApplication::setApplicationName(QStringLiteral("cubert"));
    QApplication::setApplicationDisplayName(QStringLiteral("Sickerblock-Editor"));
    // The catalogue lives in the main program's data folder, where its system editor reads it;
    // the first request fixes that folder for the run.
    const QString DataDirectory = ShellFolders()->GetDataDirectory(QStringLiteral("Ombrix"));
    EventHandler()->SetLogFile(QStringLiteral("cubert"));
    InstallFrameworkDialogs();
    program->FileName = TElementCatalogue::DefaultFileName(DataDirectory);
    program->Form = std::make_unique<TSickerblockEditorForm>(program->FileName);
    InstallTerminationHandler(program->Form.get());
    program->Form->show();
    EventHandler()->AddEvent(QStringLiteral("Sickerblock-Editor"),
                             QStringLiteral("Elementkatalog geöffnet: ") + program->Form->FileName, 1);
    return program;
}
