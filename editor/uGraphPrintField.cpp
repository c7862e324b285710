/*
 * Connects a chart window to printing: one function builds the callback that paints charts into
 * print fields, the other two attach the print and preview commands and switch them on or off.
 * GraphPrintCommands has to run before EnableGraphPrint, which uses the form control set there.
 */
#include "uGraphPrintField.h"

#include "Urwform.h"
#include "uGrpTools.h"
#include "uRWFormControl.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>

TPrintInfoRecord::TPrintFieldCallback GraphPrintFields(const QList<QPair<int, TVTGraph *>> &Fields)
{
    QList<QPair<int, QPointer<TVTGraph>>> charts;
    for (const auto &f : Fields)
        charts.append({f.first, QPointer<TVTGraph>(f.second)});
    return [charts](TOB5PrintControl *, const void *, bool &lAllow, bool &Default, QString &Value, double, double,
                    const QRectF &ARect, QPainter *Canvas, int Id) {
        for (const auto &c : charts) {
            if (c.first != Id)
                continue;
            TVTGraph *graph = c.second.data();
            // The outputs stay untouched here, so a closed chart leaves the field as the filler
            // prepared it.
            if (!graph)
                return;
            // A call without a canvas paints nothing but still claims the field below.
            if (Canvas) {
                Canvas->save();
                Canvas->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
                // Rounds outward to whole units, so the chart covers the whole element: 10.4 to
                // 20.2 becomes 10 to 21.
                const QRect r = ARect.toAlignedRect();
                graph->PaintToCanvas(*Canvas, r.left(), r.top(), r.width(), r.height(), graph->XDelta, graph->YDelta);
                Canvas->restore();
            }
            // The chart is the element's content: no text over it.
            Value.clear();
            Default = false;
            lAllow = false;
            return;
        }
    };
}

RWFormControl *GraphPrintCommands(TRWForm *Form, QPushButton *BtPrint, std::function<void(bool Preview)> Print)
{
    auto *control = new RWFormControl(Form);
    control->setObjectName(QStringLiteral("RWFormControl"));
    Form->SetFormControl(control);
    control->SetCommandHandler(105, [Print](QObject *, int) { Print(false); });
    control->SetCommandHandler(115, [Print](QObject *, int) { Print(true); });
    QObject::connect(BtPrint, &QPushButton::clicked, control, [control, BtPrint] { control->ExecuteCommand(BtPrint, 105); });
    return control;
}

void EnableGraphPrint(TRWForm *Form, QPushButton *BtPrint, bool Printable)
{
    Form->FormControl()->SetCommandEnabled(105, Printable);
    Form->FormControl()->SetCommandEnabled(115, Printable);
    BtPrint->setEnabled(Printable);
}
