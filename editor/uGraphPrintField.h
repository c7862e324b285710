#pragma once
// The chart windows of the editor print their charts into the elements of their templates: the
// print data filler asks the window's print request for every print field, and the window answers
// its chart fields by drawing the chart into the element's rectangle.

#include "uOB5Cls.h"

#include <QList>
#include <QPair>

#include <functional>

class QPushButton;
class RWFormControl;
class TRWForm;
class TVTGraph;

// A print field callback that draws each listed chart into the element of its field id, in the
// font of the printed charts, and keeps the filler's text off that element. Other fields are left
// to the filler. A chart that no longer exists (its window was closed while a preview still asks)
// is skipped.
TPrintInfoRecord::TPrintFieldCallback GraphPrintFields(const QList<QPair<int, TVTGraph *>> &Fields);

// Gives a chart window its command component: print (105) and print preview (115) call Print with
// the preview flag, and the window's print button runs the print command as the menu does.
RWFormControl *GraphPrintCommands(TRWForm *Form, QPushButton *BtPrint, std::function<void(bool Preview)> Print);

// Offers printing (both commands and the print button) only when the window has sheets to print.
void EnableGraphPrint(TRWForm *Form, QPushButton *BtPrint, bool Printable);
