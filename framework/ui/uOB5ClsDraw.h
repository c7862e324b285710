#pragma once
// Drawing of the share charts of the storage simulation.

#include "uOB5Cls.h"

#include <QColor>
#include <QRect>

class QPainter;

// Draws the pie segment of Percent per cent from StartAngle (degrees, 0 pointing right, growing
// clockwise on the screen) around (CenterX, CenterY), filled and outlined in Colour; returns the
// end angle StartAngle + Percent / 100 * 360.
double DrawPieSegment(QPainter &Canvas, int CenterX, int CenterY, int Radius, double StartAngle,
                      double Percent, const QColor &Colour);

// Draws a share chart into Area: the pie (radius half the height less 10) in the left half, the
// legend from 20 pixels in at the middle, one line per item (font height + 5), each column a
// quarter of the width.
void DrawShareChart(QPainter &Canvas, const QRect &Area, const TShareChart &Chart);
