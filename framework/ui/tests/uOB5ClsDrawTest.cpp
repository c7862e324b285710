/*
 * Paints pie segments and a whole share chart into white in-memory images and samples single
 * pixels to check colour, angle and radius. At turns a polar position into a pixel, so the pie
 * checks name a radius and an angle instead of raw coordinates. The end angle returned by
 * DrawPieSegment is passed on as the start of the next segment, and DrawShareChart is checked for
 * the same sequence and for its legend squares.
 */
#include "uOB5ClsDraw.h"

#include <QImage>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The y axis of an image points down, so adding the sine makes angles run clockwise: At(100, 100,
// 40, 90) is (100, 140), below the centre.
QPoint At(int Cx, int Cy, double R, double Degrees)
{
    const double rad = Degrees * M_PI / 180.0;
    return QPoint(Cx + int(std::lround(R * std::cos(rad))), Cy + int(std::lround(R * std::sin(rad))));
}

} // namespace

TEST(DrawPieSegment, FillsTheSweptQuarterAndReturnsItsEndAngle)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    double end = 0;
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&image);
        end = DrawPieSegment(p, 100, 100, 80, 0, 25, QColor(Qt::red));
    }
    EXPECT_DOUBLE_EQ(end, 90.0);
    // Clockwise on the screen: 45 degrees lies below right of the centre.
    EXPECT_EQ(image.pixelColor(At(100, 100, 40, 45)), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(At(100, 100, 70, 10)), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(At(100, 100, 40, 135)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(At(100, 100, 40, 270)), QColor(Qt::white));
    // Angle 45 is inside the sweep, but radius 90 is beyond the pie's 80.
    EXPECT_EQ(image.pixelColor(At(100, 100, 90, 45)), QColor(Qt::white));
}

TEST(DrawPieSegment, SegmentsFollowOneAnother)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    double a = DrawPieSegment(p, 100, 100, 80, 0, 50, QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(a, 180.0);
    // 12.5 percent of 360 degrees is 45, so the segment runs from 180 to 225.
    a = DrawPieSegment(p, 100, 100, 80, a, 12.5, QColor(Qt::green));
    EXPECT_DOUBLE_EQ(a, 225.0);
    p.end();
    EXPECT_EQ(image.pixelColor(At(100, 100, 50, 200)), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(At(100, 100, 50, 90)), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(At(100, 100, 50, 300)), QColor(Qt::white));
}

TEST(DrawShareChart, SegmentsFollowEachOtherAndEveryLegendHasItsColourSquare)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    TShareChart chart;
    chart.append({75, ColorByIndex(1), QStringLiteral("Auffangfläche 1: 75,0%"), 0, 0}); // red
    chart.append({25, ColorByIndex(2), QStringLiteral("Auffangfläche 2: 25,0%"), 0, 1}); // blue
    {
        QPainter p(&image);
        DrawShareChart(p, QRect(0, 0, 400, 200), chart);
    }
    // Pie around (100, 100) with radius 90: the first 270 degrees red, the rest blue.
    EXPECT_EQ(image.pixelColor(At(100, 100, 45, 100)), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(At(100, 100, 45, 315)), QColor(Qt::blue));
    // Legend squares left of the text at x = 2 * 100 + 20.
    int redSquares = 0, blueSquares = 0;
    for (int y = 0; y < 100; ++y) {
        redSquares += image.pixelColor(205, y) == QColor(Qt::red) ? 1 : 0;
        blueSquares += image.pixelColor(205, y) == QColor(Qt::blue) ? 1 : 0;
    }
    // Column 205 crosses both squares, so ten rows of each colour mean squares ten pixels high.
    EXPECT_EQ(redSquares, 10);
    EXPECT_EQ(blueSquares, 10);
}
