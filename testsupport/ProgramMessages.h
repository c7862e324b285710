#pragma once
// The messages of a test come up in the program's own message windows, as its main installs them,
// and Qt's own dialogs speak German, as the main sets them up; for the time of one test.

#include "uEventClasses.h"
#include "uTranslator.h"

#include <QCoreApplication>
#include <QTranslator>

struct TProgramMessages
{
    // Install: the program's own installer of its message windows.
    explicit TProgramMessages(void (*Install)()) { Install(); }
    ~TProgramMessages()
    {
        StdMeldung()->SetView(Previous);
        if (Deutsch)
            QCoreApplication::removeTranslator(Deutsch);
        delete Deutsch;
    }
    TProgramMessages(const TProgramMessages &) = delete;
    TProgramMessages &operator=(const TProgramMessages &) = delete;

    IStdMeldungView *Previous = StdMeldung()->View();
    QTranslator *Deutsch = InstallGermanQtTranslations();
};
