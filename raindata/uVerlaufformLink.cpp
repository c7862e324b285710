#include "uVerlaufformLink.h"

#include "uEventClasses.h"

namespace {
TExecVerlaufform &Hook()
{
    static TExecVerlaufform hook;
    return hook;
}
} // namespace

void SetExecVerlaufform(TExecVerlaufform Exec) { Hook() = std::move(Exec); }

bool HasExecVerlaufform() { return bool(Hook()); }

QWidget *ExecVerlaufform(QWidget *Owner, const QString &Caption, int Options, const QString &Sheets,
                         TRainTabControl *Control, TProjekt *Projekt)
{
    if (!Hook()) {
        StdMeldung()->ShowHinweis(Caption,
                                  QStringLiteral("Die Verlaufsgrafik steht in dieser Programmversion "
                                                 "nicht zur Verfügung."),
                                  QString(), QString(), smfOk);
        return nullptr;
    }
    return Hook()(Owner, Caption, Options, Sheets, Control, Projekt);
}
