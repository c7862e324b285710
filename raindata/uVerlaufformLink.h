#pragma once
// The course chart of a rain data file belongs to the system editor, which builds it with its
// charts; the rain data dialogs reach it only through this entry, which the editor fills when
// it is linked into the program.

#include <QString>

#include <functional>

class QWidget;
class TProjekt;
class TRainTabControl;

// Option elements of the course chart.
enum : int {
    vfoDemand = 1 << 0,     // daily demand instead of rain
    vfoStorage = 1 << 2,    // storage graph below the rain chart
    vfoYearNav = 1 << 3,    // year navigation
    vfoNoSurcharge = 1 << 4 // rain surcharge set to 0 while the year is read
};

using TExecVerlaufform = std::function<QWidget *(QWidget *Owner, const QString &Caption, int Options,
                                                 const QString &Sheets, TRainTabControl *Control,
                                                 TProjekt *Projekt)>;

// Installed by the system editor.
void SetExecVerlaufform(TExecVerlaufform Exec);
bool HasExecVerlaufform();
// Opens the course chart; nullptr (after a notice) when no chart is available in this program.
QWidget *ExecVerlaufform(QWidget *Owner, const QString &Caption, int Options, const QString &Sheets,
                         TRainTabControl *Control, TProjekt *Projekt);

// An open chart shows a project and a rain data control it does not own: it registers them here,
// and whoever frees a project or a control closes the charts that show it first.
void RegisterVerlaufform(QWidget *Chart, const void *Projekt, const void *Control);
// Closes and frees at once every open chart that shows Data (a project or a control).
void CloseVerlaufforms(const void *Data);
