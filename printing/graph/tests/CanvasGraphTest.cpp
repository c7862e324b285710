// The canvas graph and the infiltration graph: scaling, grid step, filling from a design and the
// drawing on a screen image and on a PDF page.
#include "uCanvasGraph.h"

#include "Utanlage.h"
#include "uMuldenV.h"
#include "uVersickerungItem.h"

#include "PdfText.h"
#include "TestPictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class CanvasGraph : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m = static_cast<TMuldenV *>(p.AktiveVariante()->System(viMV));
        m->AlternativBerechnung = false;
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

    // A swale design around a governing row 3 (30 min, 8,5 m³); row 4 has another frequency,
    // row 5 no result, row 7 lies four rows after the governing one.
    static QStringList Stufen()
    {
        return {"0,2|200|5", "0,2|150|10", "0,2|100|15", "0,2|80|30", "1|40|45", "0,2|50|60", "0,2|40|90",
                "0,2|30|120"};
    }
    static QStringList Ergebnisse() { return {"2,5", "4", "6,25", "8,5", "3", "-1", "7", "1"}; }

    static int Count(const QImage &I, const QRect &R, QRgb Colour)
    {
        int n = 0;
        for (int y = R.top(); y <= R.bottom(); ++y)
            for (int x = R.left(); x <= R.right(); ++x)
                n += (I.pixel(x, y) & 0xFFFFFF) == (Colour & 0xFFFFFF);
        return n;
    }

    QLocale m_locale;
    TProjekt p;
    TMuldenV *m = nullptr;
};
} // namespace

TEST_F(CanvasGraph, GridStepFollowsTheLargestValue)
{
    const struct
    {
        double MaxY, Step;
    } cases[] = {
        {0, 0.00001},      {0.00005, 0.00001}, {0.0001, 0.00001}, {0.0005, 0.0001}, {0.001, 0.0001},
        {0.005, 0.001},    {0.05, 0.01},       {0.1, 0.01},       {0.5, 0.1},       {1.0, 0.1},
        {1.2, 0.5},        {3, 0.5},           {5, 0.5},          {5.01, 0.6},      {12.3, 1.3},
        {100, 10},         {100.5, 10.1},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(TCanvasGraph::GridStep(c.MaxY), c.Step, 1e-12) << "maxY " << c.MaxY;
}

TEST_F(CanvasGraph, MarginsAndScaleOnScreenAndOnPrinters)
{
    const struct
    {
        int Dpi;   // 0: screen
        int Left, Right, Top, Bottom;
        double Scale;
    } cases[] = {
        {0, 80, 40, 40, 80, 1.0},
        {600, 425, 425, 425, 425, 600 / 254.0}, // 180 x 600 / 254 = 425,2
        {300, 213, 213, 213, 213, 300 / 254.0}, // 212,6
    };
    for (const auto &c : cases) {
        QImage image(50, 50, QImage::Format_RGB32);
        if (c.Dpi) {
            image.setDotsPerMeterX(qRound(c.Dpi / 0.0254));
            image.setDotsPerMeterY(qRound(c.Dpi / 0.0254));
        }
        QPainter painter(&image);
        const TCanvasGraph g(&painter, c.Dpi != 0, {0, 0, 50, 50});
        EXPECT_EQ(g.MarginLeft, c.Left) << c.Dpi;
        EXPECT_EQ(g.MarginRight, c.Right) << c.Dpi;
        EXPECT_EQ(g.MarginTop, c.Top) << c.Dpi;
        EXPECT_EQ(g.MarginBottom, c.Bottom) << c.Dpi;
        EXPECT_NEAR(g.ScaleX, c.Scale, 1e-3) << c.Dpi;
        EXPECT_EQ(g.UX(2), c.Dpi == 600 ? 5 : 2) << c.Dpi; // 2 x 2,362 = 4,72
    }
}

TEST_F(CanvasGraph, PointsMapIntoTheAreaInsideTheMargins)
{
    // Screen bounds 400 x 300: 280 pixels wide and 180 high inside the margins.
    TCanvasGraph g(nullptr, false, {0, 0, 400, 300});
    QPoint pt;
    EXPECT_FALSE(g.MapPoint(0, 0, pt)); // no points: nothing to scale by
    g.Points = QStringList{"10=2", "20=4"};
    const struct
    {
        double X, Y;
        int Px, Py;
    } cases[] = {{0, 0, 80, 220}, {10, 2, 220, 130}, {20, 4, 360, 40}, {5, 1, 150, 175}};
    for (const auto &c : cases) {
        ASSERT_TRUE(g.MapPoint(c.X, c.Y, pt));
        EXPECT_EQ(pt, QPoint(c.Px, c.Py)) << c.X << "/" << c.Y;
    }
    // A largest y of 0 maps nothing.
    g.Points = QStringList{"10=0", "20=0"};
    EXPECT_FALSE(g.MapPoint(10, 0, pt));
}

TEST_F(CanvasGraph, FillFromDesignTakesTheRowsAroundTheGoverningOneWithItsFrequency)
{
    TVersickerungsGrafik g(nullptr, false, {0, 0, 400, 300});
    TVersickerungsGrafikFloatingPoint r;
    g.FillFromDesign(m, Stufen(), r, 1, Ergebnisse());
    EXPECT_EQ(r.Index, 3);
    EXPECT_DOUBLE_EQ(r.Ergebnis, 8.5);
    EXPECT_EQ(r.t, "30,00");
    EXPECT_EQ(r.r, "80,00");
    EXPECT_EQ(r.n, "0,20");
    EXPECT_EQ(g.YCaption, QString::fromUtf8("V in m³"));
    EXPECT_EQ(g.XCaption, "D in min");
    EXPECT_EQ(g.XTicks, (QStringList{"5,00= ", "10,00= ", "15,00= ", "30,00= ", "60,00= ", "90,00= "}));
    EXPECT_EQ(g.Points, (QStringList{"5,00=2,5", "10,00=4", "15,00=6,25", "30,00=8,5", "90,00=7"}));
}

TEST_F(CanvasGraph, GoverningRowCases)
{
    const struct
    {
        const char *Name;
        QStringList Ergebnisse;
        int Index;
        int Points;
    } cases[] = {
        // equal maxima: the first wins
        {"tie", {"1", "5", "2", "5", "1", "1", "1", "1"}, 1, 4},
        // no result above 0: nothing at all
        {"none", {"0", "-1", "###", "-999999", "0", "0", "0", "0"}, -1, 0},
        // fewer results than steps: the rows without one give a tick but no point
        {"short", {"1", "2", "3"}, 2, 3},
    };
    for (const auto &c : cases) {
        TVersickerungsGrafik g(nullptr, false, {0, 0, 400, 300});
        TVersickerungsGrafikFloatingPoint r;
        g.FillFromDesign(m, Stufen(), r, 1, c.Ergebnisse);
        EXPECT_EQ(r.Index, c.Index) << c.Name;
        EXPECT_EQ(g.Points.size(), c.Points) << c.Name;
        if (c.Index < 0) {
            EXPECT_TRUE(g.XTicks.isEmpty()) << c.Name;
            EXPECT_TRUE(g.YCaption.isEmpty()) << c.Name;
            EXPECT_TRUE(r.n.isEmpty()) << c.Name;
        }
    }
    // "short": governing row 2 (15 min), rows 0 to 5 lie in the window; row 4 has n = 1.
    TVersickerungsGrafik g(nullptr, false, {0, 0, 400, 300});
    TVersickerungsGrafikFloatingPoint r;
    g.FillFromDesign(m, Stufen(), r, 1, {"1", "2", "3"});
    EXPECT_EQ(g.XTicks, (QStringList{"5,00= ", "10,00= ", "15,00= ", "30,00= ", "60,00= "}));
}

TEST_F(CanvasGraph, ScreenDrawingShowsFrameGridAndCurve)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    TVersickerungsGrafik g(&painter, false, {0, 0, 400, 300});
    TVersickerungsGrafikFloatingPoint r;
    g.FillFromDesign(m, Stufen(), r, 1, Ergebnisse());
    g.DrawGraph();
    painter.end();
    image.save(TestPicturePath(QStringLiteral("ombrix_canvasgraph.png")));

    // 2-pixel black frame, white inside.
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(image.pixel(1, 150) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(image.pixel(398, 298) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    // maxX 90, maxY 8,5: the grid step is 9 / 10 = 0,9, so the lines stand at 0; 0,9; ...; 8,1
    // (8,1 maps to 220 - 172 = 48; 9,0 would lie above the top margin). The line of 0,9 lies at
    // 220 - round(0,9 / 8,5 x 180) = 201; green dots run along it right of the tick.
    // Between the x ticks of 30 and 60 min (x 173 and 267):
    EXPECT_GT(Count(image, QRect(180, 201, 80, 1), 0x00FF00), 20);
    EXPECT_EQ(Count(image, QRect(180, 199, 80, 1), 0x00FF00), 0);
    // The x tick of 60 min: x = round(60 / 90 x 280) + 80 = 267, a dotted line upwards.
    EXPECT_GT(Count(image, QRect(267, 50, 1, 100), 0x00FF00), 20);
    // The curve: from 15 min (127, 88) to 30 min (173, 40), red in the middle at (150, 64).
    const QColor mid = image.pixelColor(150, 64);
    EXPECT_TRUE(mid.red() > 200 && mid.green() < 80 && mid.blue() < 80) << mid.name().toStdString();
    // The cross of the governing point in blue at (173, 40) +- 5.
    EXPECT_GT(Count(image, QRect(168, 35, 11, 11), 0x0000FF), 10);
}

TEST_F(CanvasGraph, DesignWithoutPositiveResultsDrawsOnlyTheFrame)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    TVersickerungsGrafik g(&painter, false, {0, 0, 300, 200});
    TVersickerungsGrafikFloatingPoint r;
    g.FillFromDesign(m, Stufen(), r, 1, {"0", "-1", "0", "0", "0", "0", "0", "0"});
    g.DrawGraph();
    painter.end();
    EXPECT_EQ(Count(image, QRect(2, 2, 296, 196), 0xFFFFFF), 296 * 196);
    EXPECT_EQ(Count(image, QRect(0, 0, 300, 2), 0x000000), 600);
}

TEST_F(CanvasGraph, PrintedGraphCarriesItsLabelsAndFillsTheLegend)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("grafik.pdf");
    TVersickerungsGrafikFloatingPoint r;
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        QPainter painter(&writer);
        // 12 x 8 cm at 600 dpi.
        ZeichneVersickerungsGrafik(&painter, QRectF(200, 200, 2835, 1890), 2, m, Stufen(), Ergebnisse(), r);
    }
    EXPECT_EQ(r.Index, 3);
    EXPECT_EQ(r.n, "0,20");
    EXPECT_EQ(r.t, "30,00");
    QFile::copy(pdf, TestPicturePath(QStringLiteral("ombrix_canvasgraph.pdf")));
    const QString text = PdfTextTool::Read(pdf, {QStringLiteral("-layout")});
    for (const char *expected : {"V in m³", "D in min", "8,500", "6,250", "7,000", "0,900", "8,100", "90", "60"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Row 4 has another frequency: neither its 45 min nor its 3,000 appear.
    EXPECT_FALSE(text.contains("3,000")) << text.toStdString();
    EXPECT_FALSE(text.contains("45")) << text.toStdString();
}

// Durations of 5, 10 and 15 min on an axis up to 240 min lie a few millimetres apart: their
// labels do not run into one another ("510", "1015"), a label that would is left out, and the
// labels of the longer durations all stand.
TEST_F(CanvasGraph, CloseDurationsDoNotRunTheirLabelsTogether)
{
    const QStringList stufen{"0,2|270|5", "0,2|210|10", "0,2|170|15", "0,2|130|30", "0,2|74|60", "0,2|40|120",
                             "0,2|21|240"};
    const QStringList ergebnisse{"2", "3", "4", "8,5", "7", "5", "2"};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("grafik.pdf");
    TVersickerungsGrafikFloatingPoint r;
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        QPainter painter(&writer);
        ZeichneVersickerungsGrafik(&painter, QRectF(200, 200, 2835, 1890), 1, m, stufen, ergebnisse, r);
    }
    EXPECT_EQ(r.t, "30,00");
    const QString text = PdfTextTool::Read(pdf, {QStringLiteral("-layout")});
    const QRegularExpression zusammen(QStringLiteral("(^|\\s)(510|515|1015|51015|1030|1530)(\\s|$)"));
    EXPECT_FALSE(text.contains(zusammen)) << text.toStdString();
    // The axis line: the first label stands, then the longer durations, each on its own.
    const QRegularExpression achse(QStringLiteral("\\n\\s*0,000\\s+5\\s+(1[05]\\s+)?30\\s+60\\s+120\\s+240\\s*\\n"));
    EXPECT_TRUE(text.contains(achse)) << text.toStdString();
}
