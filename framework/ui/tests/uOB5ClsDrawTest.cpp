#include "uOB5ClsDraw.h"

#include <QImage>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace {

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
        QPainter p(&image);
        end = DrawPieSegment(p, 100, 100, 80, 0, 25, QColor(Qt::red));
    }
    EXPECT_DOUBLE_EQ(end, 90.0);
    // Clockwise on the screen: 45 degrees lies below right of the centre.
    EXPECT_EQ(image.pixelColor(At(100, 100, 40, 45)), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(At(100, 100, 70, 10)), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(At(100, 100, 40, 135)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(At(100, 100, 40, 270)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(At(100, 100, 90, 45)), QColor(Qt::white));
}

TEST(DrawPieSegment, SegmentsFollowOneAnother)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    double a = DrawPieSegment(p, 100, 100, 80, 0, 50, QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(a, 180.0);
    a = DrawPieSegment(p, 100, 100, 80, a, 12.5, QColor(Qt::green));
    EXPECT_DOUBLE_EQ(a, 225.0);
    p.end();
    EXPECT_EQ(image.pixelColor(At(100, 100, 50, 200)), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(At(100, 100, 50, 90)), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(At(100, 100, 50, 300)), QColor(Qt::white));
}
