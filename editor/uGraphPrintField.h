#pragma once
// The chart windows of the editor print their charts into the elements of their templates: the
// print data filler asks the window's print request for every print field, and the window answers
// its chart fields by drawing the chart into the element's rectangle.

#include "uOB5Cls.h"

#include <QList>
#include <QPair>

class TVTGraph;

// A print field callback that draws each listed chart into the element of its field id, in the
// font of the printed charts, and keeps the filler's text off that element. Other fields are left
// to the filler. A chart that no longer exists (its window was closed while a preview still asks)
// is skipped.
TPrintInfoRecord::TPrintFieldCallback GraphPrintFields(const QList<QPair<int, TVTGraph *>> &Fields);
