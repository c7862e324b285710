#pragma once
// The real windows behind the standard messages.

#include "uEventClasses.h"

class TStdMeldungDialogView : public IStdMeldungView
{
public:
    int ShowStdMeldungJNA(const QString &Caption, const QString &Meldung, const QString &Auswirkung,
                          const QString &Hilfe, int Flags,
                          const TStdMeldungLinkEvent &OnLinkClick) override;
    int ShowStdMeldungLog(const QString &Caption, const QString &Text, const TFehler &Liste,
                          int Flags) override;
};

// Makes the standard messages show their dialogs; a program with windows calls it at start.
void InstallStdMeldungDialogs();
