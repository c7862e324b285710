/*
 * Checks the chart in two layers: first the pure calculations of VTGraphScale, then the TVTGraph
 * widget that draws with them. The widget tests prepare a chart of fixed size and colours, render
 * it by grab or PaintToCanvas, and only then read LastGeometry, because painting is what fills it.
 * Expected pixels are worked out from that geometry with ValueToPixel and looked up in the image.
 * Drags, PDF export, automatic widening and a print during an update are driven through the same
 * public calls a program would use.
 */
#include "uGrpTools.h"
#include "uStdMeldungRecorder.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace VTGraphScale;


TEST(VTGraphScale, ValueToPixel)
{
    struct Case {
        // The name is printed when a row fails, since the bare numbers would not tell which case
        // it was.
        const char *name;
        double v, min, max;
        TVTGraphAxisType type;
        // nearEnd is the pixel of min and farEnd the pixel of max. nearEnd may be the larger one,
        // as on a Y axis, where pixels count downwards.
        int nearEnd, farEnd, expected;
    };
    // Pixel = nearEnd + fraction * (farEnd - nearEnd). For 25 on the upward axis that is 200 +
    // 0.25 * (0 - 200) = 150. Logarithmic axes take the fraction from the decades: 1e-5 lies one
    // of three decades above 1e-6, giving 100 of 300, and 1e-7 lies one below, giving -100. A
    // range with max not above min yields nearEnd. The value 1e300 is held at five axis lengths,
    // so the result still fits an int.
    const Case cases[] = {
        {"linear middle", 50, 0, 100, gat_Linear, 40, 240, 140},
        {"linear start of shifted axis", 20, 20, 120, gat_Linear, 40, 240, 40},
        {"linear end", 120, 20, 120, gat_Linear, 40, 240, 240},
        {"y axis runs upwards", 25, 0, 100, gat_Linear, 200, 0, 150},
        {"log one third", 1e-5, 1e-6, 1e-3, gat_Logarithmic, 0, 300, 100},
        {"log end", 1e-3, 1e-6, 1e-3, gat_Logarithmic, 0, 300, 300},
        {"log start", 1e-6, 1e-6, 1e-3, gat_Logarithmic, 0, 300, 0},
        {"linear min = max", 7, 5, 5, gat_Linear, 10, 210, 10},
        {"linear max below min", 7, 9, 5, gat_Linear, 10, 210, 10},
        {"log min = max", 7, 5, 5, gat_Logarithmic, 10, 210, 10},
        {"log of a value not above 0 counts as lg 0", 0, 0.1, 10, gat_Logarithmic, 0, 200, 100},
        // Values outside the range land beyond the matching end, not mirrored into the axis.
        {"log below range", 1e-7, 1e-6, 1e-3, gat_Logarithmic, 0, 300, -100},
        {"linear far outside stays a small number", 1e300, 0, 1, gat_Linear, 0, 100, 500},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValueToPixel(c.v, c.min, c.max, c.type, c.nearEnd, c.farEnd), c.expected)
            << c.name;
    EXPECT_NEAR(Fraction(1e-5, 1e-6, 1e-3, gat_Logarithmic), 1.0 / 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(Fraction(50, 0, 100, gat_Linear), 0.5);
    // A value without a logarithm counts as lg 0 = 0. That is why the value 0 on the axis 0.1..10,
    // whose ends are -1 and 1, landed in the middle at 100.
    EXPECT_DOUBLE_EQ(Lg(-1), 0.0);
}

TEST(VTGraphScale, GeometryAndTicksAtTheEdges)
{
    const TRectI R{0, 0, 400, 300};
    // On screen the side margins are the 40 passed in, and below the axis lie the 20 and two text
    // lines of 16, so AxisY is 248.
    const TGeometry screen = PlotGeometry(R, 40, 20, 16, false);
    EXPECT_EQ(screen.XAxisLeft, 40);
    EXPECT_EQ(screen.XAxisRight, 360);
    EXPECT_EQ(screen.AxisY, 300 - 20 - 32);
    EXPECT_EQ(screen.YAxisTop, 20);
    // In print three text lines of 30 are kept below the axis and the 20 is not subtracted there:
    // 650 - 90 = 560. The side margins count from the rectangle's own edges, 100 + 60 and 900 -
    // 60.
    const TGeometry print = PlotGeometry(TRectI{100, 50, 900, 650}, 60, 20, 30, true);
    EXPECT_EQ(print.AxisY, 650 - 90);
    EXPECT_EQ(print.XAxisLeft, 160);
    EXPECT_EQ(print.XAxisRight, 840);

    // The tick at the right end of the X axis gets its label but no tick mark or grid line.
    EXPECT_FALSE(XTickInside(screen, screen.XAxisRight));
    // The X range is half open: 40 up to 359 is inside, 360 is not.
    EXPECT_TRUE(XTickInside(screen, screen.XAxisRight - 1));
    EXPECT_TRUE(XTickInside(screen, screen.XAxisLeft));
    EXPECT_FALSE(XTickInside(screen, screen.XAxisLeft - 1));
    // On the Y axis the top end is inside, the height of the X axis (the minimum) is not.
    EXPECT_TRUE(YTickInside(screen, screen.YAxisTop));
    EXPECT_FALSE(YTickInside(screen, screen.AxisY));
    EXPECT_TRUE(YTickInside(screen, screen.AxisY - 1));
}

TEST(VTGraphScale, PointTextsUseTheDecimalComma)
{
    // The semicolon separates X from Y because the comma is taken by the decimals. Small numbers
    // stay written out at 1e-5 but switch to exponent form at 2e-7.
    EXPECT_EQ(PointLine(1.5, 2), "1,5;2");
    EXPECT_EQ(PointLine(-0.25, 1e-5), "-0,25;0,00001");
    EXPECT_EQ(PointLine(2e-7, 0), "2E-7;0");
    struct Case { QString line; QPointF expected; };
    // Reading is more tolerant than writing: comma and point both count as decimal sign, and a
    // part that is missing or unreadable becomes 0 without spoiling the other part.
    const Case cases[] = {
        {"1,5;2", {1.5, 2}}, {"1.5;2,25", {1.5, 2.25}}, {"abc;x", {0, 0}},
        {"3", {3, 0}},       {";4", {0, 4}},            {"1E-5;7", {1e-5, 7}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParsePoint(c.line), c.expected) << c.line.toStdString();

    // Y texts have two fixed decimals and no thousands separator. X texts have a mantissa with two
    // decimals, a sign that also appears for plus, and an exponent without leading zeros.
    EXPECT_EQ(WorkingPointYText(12.5), "12,50");
    EXPECT_EQ(WorkingPointYText(1234.567), "1234,57");
    EXPECT_EQ(WorkingPointXText(1e-5), "1,00E-5");
    EXPECT_EQ(WorkingPointXText(0.0025), "2,50E-3");
    EXPECT_EQ(WorkingPointXText(150), "1,50E+2");
    EXPECT_EQ(WorkingPointXText(0), "0,00E+0");
}

TEST(VTGraphScale, LabelDragStopsAtTheEdge)
{
    const TRectI R{0, 0, 400, 300};
    const TRectI label{300, 20, 360, 36};
    // The label is 60 wide and 16 high; moving shifts all four edges by the same amount.
    const TRectI moved = DragLabel(label, -100, 30, R);
    EXPECT_EQ(moved.Left, 200);
    EXPECT_EQ(moved.Top, 50);
    // The right edge would reach 360 + 60 = 420 in a control 400 wide. The step is refused as a
    // whole: Left stays at 300 and is not pushed on to 340.
    const TRectI blocked = DragLabel(label, 60, 0, R); // right edge would leave the control
    EXPECT_EQ(blocked.Left, 300);
    const TRectI toEdge = DragLabel(label, 40, -20, R); // touching the edge is still inside
    EXPECT_EQ(toEdge.Right, 400);
    EXPECT_EQ(toEdge.Top, 0);

    // (200 - 40) / 320 is 50 percent. An axis of length 0 cannot be divided by, so the last
    // argument comes back instead.
    EXPECT_EQ(LabelPercent(200, 40, 320, 100), 50);
    EXPECT_EQ(LabelPercent(200, 40, 0, 77), 77);
}

TEST(VTGraph, UpdateCounterAndValues)
{
    TVTGraph g;
    // An EndUpdate without a BeginUpdate must not drive the counter below zero, or the next
    // BeginUpdate would only bring it back to zero and the chart would not count as busy. Nested
    // calls are busy until the last matching EndUpdate.
    g.EndUpdate();
    EXPECT_FALSE(g.IsBusy());
    g.BeginUpdate();
    g.BeginUpdate();
    g.EndUpdate();
    EXPECT_TRUE(g.IsBusy());
    g.EndUpdate();
    g.EndUpdate();
    EXPECT_FALSE(g.IsBusy());

    g.Values()->AddValue(1.5, 2);
    g.Values()->AddValue(3, 0.125);
    EXPECT_EQ(g.Values()->Values, QStringList({"1,5;2", "3;0,125"}));
    EXPECT_FALSE(g.IsBusy());
    // The first argument ends up in Einheit, and the point is stored as a single text line in the
    // same format as the series values.
    g.SetArbeitsPunkt("kf", 1e-5, 12.5);
    EXPECT_EQ(g.ArbeitsPunkt()->Values, QStringList({"0,00001;12,5"}));
    EXPECT_EQ(g.ArbeitsPunkt()->Einheit, "kf");

    // Defaults of the series.
    EXPECT_EQ(g.Values()->PenColor, QColor(Qt::blue));
    EXPECT_EQ(g.Values()->PenWidth, 2);
    EXPECT_EQ(g.Values()->LabelPosY, 5);
    EXPECT_EQ(g.Values2()->LabelPosY, 10);
    EXPECT_EQ(g.Values3()->LabelPosY, 15);
    EXPECT_EQ(g.GridAxis()->PenStyle, Qt::DotLine);
    EXPECT_TRUE(g.XAxis()->Horizontal());
    EXPECT_FALSE(g.YAxis()->Horizontal());

    TVTGraphAxis other;
    other.AxisType = gat_Logarithmic;
    other.MinValue = 1e-6;
    other.MaxValue = 1e-3;
    other.Values = {"1E-6", "1E-3"};
    other.Einheit = "m/s";
    other.Bezeichner = "kf";
    g.XAxis()->Einheit = "x";
    // SetXAxis takes over the type and the tick values, but not the texts: Einheit keeps its
    // earlier "x" and Bezeichner stays empty although the source has both set.
    g.SetXAxis(other);
    EXPECT_EQ(g.XAxis()->AxisType, gat_Logarithmic);
    EXPECT_EQ(g.XAxis()->Values, other.Values);
    EXPECT_EQ(g.XAxis()->Einheit, "x");
    EXPECT_TRUE(g.XAxis()->Bezeichner.isEmpty());
}

namespace {

// A chart of 0..100 on both axes with ticks every 50, white on white background.
void Prepare(TVTGraph &g)
{
    g.resize(400, 300);
    // A fixed palette keeps the pixel checks independent of the desktop's colours.
    QPalette pal = g.palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    g.setPalette(pal);
    g.XDelta = 40;
    g.YDelta = 20;
    g.XAxis()->Values = {"0", "50", "100"};
    g.YAxis()->Values = {"0", "50", "100"};
}

bool IsColour(QRgb px, QColor want)
{
    // Each channel may be off by up to 39, which leaves room for smoothed edges and still keeps
    // blue, red, dark green and white apart.
    return std::abs(qRed(px) - want.red()) < 40 && std::abs(qGreen(px) - want.green()) < 40 &&
           std::abs(qBlue(px) - want.blue()) < 40;
}

int CountInColumn(const QImage &img, int x, int y0, int y1, QColor want)
{
    // Both y0 and y1 are counted, so callers pass AxisY - 1 to leave out the axis line itself.
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        n += IsColour(img.pixel(x, y), want) ? 1 : 0;
    return n;
}

} // namespace

TEST(VTGraph, RenderedCurveGridAndClipping)
{
    TVTGraph g;
    Prepare(g);
    g.Values()->Values = {"0;0", "100;100"};           // blue diagonal
    g.Values2()->Values = {"0;40", "150;40"};          // red, runs past the right end
    const QImage img = g.grab().toImage();
    const TGeometry geo = g.LastGeometry();
    ASSERT_EQ(geo.XAxisLeft, 40);
    ASSERT_EQ(geo.XAxisRight, 360);

    // Series 1 passes through the pixels of (25, 25), (60, 60) and (90, 90).
    for (double v : {25.0, 60.0, 90.0}) {
        // For 25 this is 40 + 0.25 * 320 = 120. The three values avoid 50, where the grid lines
        // would cross the curve.
        const int x = ValueToPixel(v, 0, 100, gat_Linear, geo.XAxisLeft, geo.XAxisRight);
        const int y = ValueToPixel(v, 0, 100, gat_Linear, geo.AxisY, geo.YAxisTop);
        bool found = false;
        // The curve may lie a pixel beside the computed height after rounding, so the neighbours
        // above and below count too.
        for (int dy = -1; dy <= 1 && !found; ++dy)
            found = IsColour(img.pixel(x, y + dy), Qt::blue);
        EXPECT_TRUE(found) << "blue curve at " << v;
    }
    // Far from the curve only background.
    EXPECT_TRUE(IsColour(img.pixel(300, 220), Qt::white) ||
                IsColour(img.pixel(300, 220), QColor(0, 128, 0)));

    // Series 2 lies on y = 40 up to the right end of the plot and is clipped there.
    const int y40 = ValueToPixel(40, 0, 100, gat_Linear, geo.AxisY, geo.YAxisTop);
    // Without clipping, the point at 150 would lie at 40 + 1.5 * 320 = 520, beyond the widget. Red
    // must therefore reach the last plot column, 359, and stop before 360.
    EXPECT_TRUE(IsColour(img.pixel(250, y40), Qt::red));
    EXPECT_TRUE(IsColour(img.pixel(geo.XAxisRight - 1, y40), Qt::red));
    for (int x = geo.XAxisRight; x < 400; ++x)
        EXPECT_FALSE(IsColour(img.pixel(x, y40), Qt::red)) << "clipped at x " << x;
    // The first point of series 2 carries its round marker.
    EXPECT_TRUE(IsColour(img.pixel(geo.XAxisLeft + 1, y40 - 2), Qt::red));

    // Grid line at x = 50 (dotted green), none at the right end, where the tick has only a label.
    const int x50 = ValueToPixel(50, 0, 100, gat_Linear, geo.XAxisLeft, geo.XAxisRight);
    // A dotted line colours only part of its column, hence a minimum count instead of the full
    // height.
    EXPECT_GT(CountInColumn(img, x50, geo.YAxisTop, geo.AxisY - 1, QColor(0, 128, 0)), 20);
    EXPECT_EQ(CountInColumn(img, geo.XAxisRight, geo.YAxisTop, geo.AxisY - 1, QColor(0, 128, 0)), 0);
}

TEST(VTGraph, AxisEventSuppressesGridLine)
{
    TVTGraph g;
    Prepare(g);
    QStringList seen;
    // The handler runs once per tick in ascending order and may change the text and the line flag
    // by reference. It records the text before appending the unit, so the list shows what the
    // chart passed in. Only tick 1, the one at 50, loses its grid line.
    g.OnPaintXAxis = [&seen](TVTGraph *, TVTGraphAxis *, int No, QString &Text, bool &, bool &Line) {
        seen << Text;
        if (No == 1)
            Line = false;
        Text += " m";
    };
    const QImage img = g.grab().toImage();
    EXPECT_EQ(seen, QStringList({"0", "50", "100"}));
    const TGeometry geo = g.LastGeometry();
    const int x50 = ValueToPixel(50, 0, 100, gat_Linear, geo.XAxisLeft, geo.XAxisRight);
    EXPECT_EQ(CountInColumn(img, x50, geo.YAxisTop, geo.AxisY - 1, QColor(0, 128, 0)), 0);
}

TEST(VTGraph, PrintsScaledOntoForeignPainter)
{
    TVTGraph g;
    Prepare(g);
    g.Values()->Values = {"0;0", "100;100"};
    g.SetArbeitsPunkt("Betriebspunkt", 50, 50);
    // Three pixels are too few for the Y labels, so the print has to widen the margin by itself.
    g.XDelta = 3;

    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The resolution has to be set before the painter opens on the image, since it decides how
    // large the fonts come out in pixels.
    page.setDotsPerMeterX(11811); // 300 dpi
    page.setDotsPerMeterY(11811);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&page);
        g.PaintToCanvas(p, 100, 50, 600, 500);
    }
    const TGeometry geo = g.LastGeometry();
    // The print leaves room for the Y labels and three text lines below the axis.
    EXPECT_GT(geo.XAxisLeft, 100 + 3);
    // The right margin mirrors the left one. The target spans 100 to 700, so a margin of m puts
    // the axis between 100 + m and 700 - m.
    EXPECT_EQ(geo.XAxisRight, 700 - (geo.XAxisLeft - 100));
    EXPECT_LT(geo.AxisY, 550);
    // The screen values come back after printing.
    EXPECT_EQ(g.XDelta, 3);
    EXPECT_EQ(g.YDelta, 20);
    // The curve is on the page.
    const int x = ValueToPixel(25, 0, 100, gat_Linear, geo.XAxisLeft, geo.XAxisRight);
    const int y = ValueToPixel(25, 0, 100, gat_Linear, geo.AxisY, geo.YAxisTop);
    bool found = false;
    for (int dy = -1; dy <= 1 && !found; ++dy)
        found = IsColour(page.pixel(x, y + dy), Qt::blue);
    EXPECT_TRUE(found);
    // Nothing outside the target rectangle.
    EXPECT_TRUE(IsColour(page.pixel(50, 300), Qt::white));
    EXPECT_TRUE(IsColour(page.pixel(750, 300), Qt::white));
}

TEST(VTGraph, DraggingALabelMovesItsPosition)
{
    TVTGraph g;
    Prepare(g);
    g.Values()->Bezeichner = "Speicherinhalt";
    g.Values()->Values = {"0;0", "100;100"};
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // LabelRect and the geometry are filled by painting, so a render has to come before the label
    // can be hit with the mouse.
    g.grab();
    const TRectI r = g.Values()->LabelRect;
    const TGeometry geo = g.LastGeometry();
    EXPECT_EQ(r.Right, geo.XAxisRight); // LabelPosX 100
    ASSERT_GT(r.Right, r.Left);

    const QPoint start((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(&g, start + QPoint(-80, 60));
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, start + QPoint(-80, 60));
    // Horizontally the position is measured at the label's right edge, vertically at its top. From
    // 360 the drag leads to 280, and (280 - 40) / 320 gives 75 percent. The fallback -1 would show
    // up an axis without length.
    EXPECT_EQ(g.Values()->LabelPosX,
              LabelPercent(r.Right - 80, geo.XAxisLeft, geo.XAxisLength(), -1));
    EXPECT_EQ(g.Values()->LabelPosY,
              LabelPercent(r.Top + 60, geo.YAxisTop, geo.YAxisLength(), -1));

    // Dragged beyond the control, the label stops where it last fitted.
    g.grab();
    // The label has moved, so its rectangle is read again after a new render; the old one would
    // miss it.
    const TRectI r2 = g.Values()->LabelRect;
    const QPoint s2((r2.Left + r2.Right) / 2, (r2.Top + r2.Bottom) / 2);
    QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, s2);
    // This is one single step of 1000 pixels. It is refused as a whole, which leaves the label
    // exactly where it was.
    QTest::mouseMove(&g, s2 + QPoint(1000, 0));
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, s2 + QPoint(1000, 0));
    EXPECT_EQ(g.Values()->LabelPosX,
              LabelPercent(r2.Right, geo.XAxisLeft, geo.XAxisLength(), -1));
}

TEST(VTGraph, ExportWritesVectorPdf)
{
    TVTGraph g;
    Prepare(g);
    g.Values()->Values = {"0;0", "100;100"};
    QTemporaryDir dir;
    const QString file = dir.filePath(TVTGraph::ExportDefaultName() + ".pdf");
    ASSERT_TRUE(g.ExportToPdf(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    // The folder "fehlt" does not exist. The export must report failure and must not leave a file
    // there.
    EXPECT_FALSE(g.ExportToPdf(dir.filePath("fehlt/Grafik.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("fehlt/Grafik.pdf")));

    // The menu's road tells the user in German when the file cannot be written.
    TStdMeldungRecorder recorder;
    EXPECT_FALSE(g.ExportToFile(dir.filePath("fehlt/Grafik.pdf")));
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_TRUE(recorder.Last().Meldung.contains("konnte nicht in die Datei"));
    EXPECT_EQ(recorder.Last().Caption, "Grafik in Datei leiten");
    EXPECT_TRUE(g.ExportToFile(file));
    EXPECT_EQ(recorder.Count(), 1);
}

TEST(VTGraph, AutoResizeWidensXDelta)
{
    TVTGraph g;
    Prepare(g);
    g.XDelta = 1;
    g.AutoResize = true;
    g.YAxis()->Values = {"0", "123456789"};
    int calls = 0;
    g.OnAutoResize = [&calls](TVTGraph *) { ++calls; };
    g.grab();
    // The first render finds the margin too narrow, widens it and reports once. The second one
    // finds enough room and must stay quiet; otherwise every repaint would trigger another change.
    EXPECT_EQ(calls, 1);
    EXPECT_GT(g.XDelta, g.fontMetrics().horizontalAdvance("123456789"));
    g.grab();
    EXPECT_EQ(calls, 1);
}

TEST(VTGraph, PrintWaitsForAChartBeingFilled)
{
    TVTGraph g;
    Prepare(g);
    g.BeginUpdate();
    // The filling finishes from the event loop while the print waits.
    QTimer::singleShot(30, &g, [&g] {
        g.Values()->Values = {"0;0", "100;100"};
        g.EndUpdate();
    });
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        g.PaintToCanvas(p, 0, 0, 400, 300, 7, 7);
    }
    EXPECT_FALSE(g.IsBusy());
    const TGeometry geo = g.LastGeometry();
    const int x = ValueToPixel(50, 0, 100, gat_Linear, geo.XAxisLeft, geo.XAxisRight);
    const int y = ValueToPixel(50, 0, 100, gat_Linear, geo.AxisY, geo.YAxisTop);
    bool found = false;
    for (int dy = -1; dy <= 1 && !found; ++dy)
        found = IsColour(page.pixel(x, y + dy), Qt::blue);
    EXPECT_TRUE(found);
}
