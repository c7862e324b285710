/*
 * Holds one replaceable callback that opens the course chart, and a list of open charts with the
 * project and control each one shows. Opening goes through the callback; without one the user gets
 * a notice and the caller nullptr. Since closing deletes widgets, these functions belong on the
 * GUI thread.
 */
#include "uVerlaufformLink.h"

#include "uEventClasses.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace {
TExecVerlaufform &Hook()
{
    static TExecVerlaufform hook;
    return hook;
}

struct TOpenChart
{
    QPointer<QWidget> Chart;
    const void *Projekt = nullptr;
    const void *Control = nullptr;
};

QList<TOpenChart> &OpenCharts()
{
    static QList<TOpenChart> charts;
    return charts;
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

void RegisterVerlaufform(QWidget *Chart, const void *Projekt, const void *Control)
{
    QList<TOpenChart> &charts = OpenCharts();
    charts.removeIf([](const TOpenChart &C) { return C.Chart.isNull(); });
    charts.append({Chart, Projekt, Control});
}

void CloseVerlaufforms(const void *Data)
{
    // A null Data would otherwise match each chart registered with a null project or control.
    if (!Data)
        return;
    QList<QPointer<QWidget>> closing;
    for (const TOpenChart &c : OpenCharts())
        if (c.Chart && (c.Projekt == Data || c.Control == Data))
            closing.append(c.Chart);
    // The entries leave the list before a chart is deleted, so a destructor that calls back here
    // finds it consistent. The guarded copies turn null if one chart takes another with it.
    OpenCharts().removeIf([Data](const TOpenChart &C) {
        return C.Chart.isNull() || C.Projekt == Data || C.Control == Data;
    });
    for (const QPointer<QWidget> &w : closing)
        delete w.data();
}
