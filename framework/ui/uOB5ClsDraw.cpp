#include "uOB5ClsDraw.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <cmath>

namespace {

// The charts have always been drawn with this value of pi; kept so that they look the same.
constexpr double kPi = 3.141;

QPoint PointAt(int CenterX, int CenterY, double Radius, double Degrees)
{
    const double rad = Degrees * kPi / 180.0;
    return QPoint(CenterX + int(std::lround(Radius * std::cos(rad))),
                  CenterY + int(std::lround(Radius * std::sin(rad))));
}

} // namespace

double DrawPieSegment(QPainter &Canvas, int CenterX, int CenterY, int Radius, double StartAngle,
                      double Percent, const QColor &Colour)
{
    const double sweep = Percent / 100.0 * 360.0;
    const QPoint centre(CenterX, CenterY);
    const int first = int(std::trunc(StartAngle));
    const int last = int(std::lround(StartAngle + sweep));

    QPolygon arc;
    for (int d = first; d <= last; ++d)
        arc << PointAt(CenterX, CenterY, Radius, d);
    if (arc.isEmpty())
        arc << PointAt(CenterX, CenterY, Radius, first);

    Canvas.save();
    // The segment is filled as a polygon of the centre and the arc points: the same area that a
    // flood fill inside the drawn border covers, and it works on every paint device.
    QPolygon area;
    area << centre << arc;
    Canvas.setPen(Qt::NoPen);
    Canvas.setBrush(Colour);
    Canvas.drawPolygon(area);

    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(QPen(Colour, 1));
    Canvas.drawLine(centre, PointAt(CenterX, CenterY, Radius, StartAngle));
    Canvas.setPen(QPen(Colour, 2));
    if (arc.size() > 1)
        Canvas.drawPolyline(arc);
    Canvas.setPen(QPen(Colour, 1));
    Canvas.drawLine(centre, arc.last());
    Canvas.restore();
    return StartAngle + sweep;
}

void DrawShareChart(QPainter &Canvas, const QRect &Area, const TShareChart &Chart)
{
    Canvas.save();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    Canvas.setFont(font);
    const int lineHeight = QFontMetrics(font, Canvas.device()).height() + 5;
    const int q = Area.width() / 4;
    const int h = Area.height() / 2;
    const int radius = std::max(0, h - 10);
    const int centreX = Area.left() + q;
    const int centreY = Area.top() + h;
    double angle = 0;
    for (const TShareChartItem &item : Chart) {
        const QColor colour = QColor::fromRgb(QRgb(ColorToRGB(item.Colour)));
        angle = DrawPieSegment(Canvas, centreX, centreY, radius, angle, item.Percent, colour);
        const int x = Area.left() + 2 * q + 20 + item.Column * q;
        const int baseline = Area.top() + lineHeight * (item.Line + 1);
        Canvas.fillRect(QRect(x - 20, baseline - 10, 10, 10), colour);
        Canvas.setPen(Qt::black);
        Canvas.drawText(QPoint(x, baseline), item.Legend);
    }
    Canvas.restore();
}
