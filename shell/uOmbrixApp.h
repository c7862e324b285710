#pragma once
// The program entry of ombrix2009 and its application object.

#include <QApplication>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class THauptform;
#include "uShellSettings.h"

// The application object: an exception that escapes an event handler is logged and shown
// instead of ending the program silently.
class TOmbrixApplication : public QApplication
{
public:
    TOmbrixApplication(int &Argc, char **Argv);
    bool notify(QObject *Receiver, QEvent *Event) override;
};

// Logs an exception that reached the event loop and shows it (also used by the tests).
void ApplicationEvents1Exception(QObject *Sender, const std::exception *E);

struct TAppMainOptions
{
    // Parameter 0 (the program) first, as on the command line.
    QStringList Arguments;
    // Runs the start steps at once and returns with the main window open, instead of showing
    // the splash for its second and running the event loop (tests).
    bool Immediate = false;
    // Settings to start with (tests); the program's configuration file when empty.
    std::unique_ptr<IShellSettings> Settings;
    // Called with the new main window before its start steps run (tests wire the editor here).
    std::function<void(THauptform *)> BeforeStart;
};

struct TAppMainResult
{
    int ExitCode = 0;
    QString ErrorText;              // why the start ended early
    QPointer<THauptform> Hauptform; // the main window (Immediate only)
};

// The program entry: event log, splash loading the settings (exit code 1 when they cannot be
// loaded), the main window and, unless Immediate, the event loop.
TAppMainResult appMain(TAppMainOptions Options);

// SIGTERM and SIGINT close the main window through the normal shutdown.
void InstallTerminationHandler(QWidget *MainWindow);
