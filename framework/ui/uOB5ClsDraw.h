#pragma once
// Drawing of the share charts of the storage simulation.

#include <QColor>

class QPainter;

// Draws the pie segment of Percent per cent from StartAngle (degrees, 0 pointing right, growing
// clockwise on the screen) around (CenterX, CenterY), filled and outlined in Colour; returns the
// end angle StartAngle + Percent / 100 * 360.
double DrawPieSegment(QPainter &Canvas, int CenterX, int CenterY, int Radius, double StartAngle,
                      double Percent, const QColor &Colour);
