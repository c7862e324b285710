#include "uResultWindowParts.h"

#include "Urwform.h"
#include "uRWFormControl.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

TResultWindowParts BuildResultWindowParts(TRWForm *Window, QBoxLayout *Root, int ListHeight,
                                          const QString &Schaubild, const std::function<void()> &Print)
{
    TResultWindowParts p;
    p.LV = new QTreeWidget(Window);
    p.LV->setObjectName(QStringLiteral("LV"));
    p.LV->setRootIsDecorated(false);
    p.LV->setHeaderLabels({QStringLiteral("Ergebnis"), QStringLiteral("Symbol"), QStringLiteral("Wert"),
                           QStringLiteral("Einheit")});
    p.LV->setMinimumHeight(ListHeight);
    p.LV->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    p.LV->header()->setStretchLastSection(false);
    Root->addWidget(p.LV);

    auto *buttons = new QHBoxLayout;
    p.BtBerechne = new QPushButton(QStringLiteral("&Berechnen"), Window);
    p.BtBerechne->setObjectName(QStringLiteral("BtBerechne"));
    p.BtPrint = new QPushButton(QStringLiteral("&Drucken"), Window);
    p.BtPrint->setObjectName(QStringLiteral("BtPrint"));
    p.BtPrint->setEnabled(false);
    p.BtClose = new QPushButton(QStringLiteral("&Schließen"), Window);
    p.BtClose->setObjectName(QStringLiteral("BtClose"));
    buttons->addStretch();
    buttons->addWidget(p.BtBerechne);
    buttons->addWidget(p.BtPrint);
    buttons->addWidget(p.BtClose);
    Root->addLayout(buttons);

    // F5 calculates, as the pop-up entry of the result list does.
    p.Berechnen = new QAction(QStringLiteral("Berechnen"), Window);
    p.Berechnen->setObjectName(QStringLiteral("Berechnen1"));
    p.Berechnen->setShortcut(Qt::Key_F5);
    Window->addAction(p.Berechnen);
    p.LV->setContextMenuPolicy(Qt::ActionsContextMenu);
    p.LV->addAction(p.Berechnen);

    p.Control = new RWFormControl(Window);
    p.Control->setObjectName(QStringLiteral("FControl"));
    p.Control->SetCommandHandler(105, [Print](QObject *, int) { Print(); });
    p.Control->SetCommandHandler(115, [Print](QObject *, int) { Print(); });
    p.Control->SetCommandHandler(195, [Window, Schaubild](QObject *, int) { Window->ShowSchaubild(Schaubild); });
    for (int c : {105, 115, 195})
        p.Control->SetCommandEnabled(c, true);
    return p;
}
