#pragma once
// The lower part that the pipe-and-gutter calculator and the flooding proof share: the result
// list, the buttons "Berechnen", "Drucken" and "Schließen", F5 on the list and in the window, and
// the window's print and help commands.

#include "Urwform.h"

#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QBoxLayout;
class QPushButton;
class QTreeWidget;
class RWFormControl;
class TProjekt;

struct TResultWindowParts
{
    QTreeWidget *LV = nullptr;
    QPushButton *BtBerechne = nullptr, *BtPrint = nullptr, *BtClose = nullptr;
    QAction *Berechnen = nullptr;
    RWFormControl *Control = nullptr;
};

// Builds the parts into Root below what is there. Print runs for the commands 105 and 115; 195
// shows the help page Schaubild. The caller connects the buttons and the action.
TResultWindowParts BuildResultWindowParts(TRWForm *Window, QBoxLayout *Root, int ListHeight,
                                          const QString &Schaubild, const std::function<void()> &Print);

// Opens the one window of this kind for the project: an open one closes first, and the editor
// stays disabled while the window shows. OnClose runs when it closes.
template <class TForm>
TForm *ExecResultWindow(QPointer<TForm> &Instance, TRWForm *Editor, TProjekt *Projekt,
                        std::function<void()> OnClose)
{
    if (TForm *open = Instance.data())
        open->close();
    TRWFormInit init;
    init.DisableOwner = true;
    Instance = CreateRWForm<TForm>(Editor, init, {}, false);
    Instance->Init(Projekt, std::move(OnClose));
    Instance->show();
    return Instance.data();
}
