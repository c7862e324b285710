/*
 * Draws a line graph with grid, tick labels and marked values through a QPainter, and fills it
 * from the steps and results of an infiltration design. The data are kept as text lines in Points
 * and XTicks; the axes and the curve parse them anew and place them through MapPoint, which scales
 * by the largest values in Points. So the constructor fixes scale and margins first, the lists are
 * filled next, and DrawGraph paints last. ZeichneVersickerungsGrafik runs this whole sequence for
 * a printed page.
 */
#include "uCanvasGraph.h"

#include "uCustomVersickerung.h"
#include "uSysTools.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
QFont GraphFont(bool Bold)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    f.setBold(Bold);
    return f;
}

const QColor GridColour(0x00, 0xFF, 0x00);
} // namespace

TCanvasGraph::TCanvasGraph(QPainter *ACanvas, bool ForPrinter, const TGraphBounds &ABounds)
    : Canvas(ACanvas), Bounds(ABounds)
{
    // Without a painter or device there is no resolution to ask for, so even a printer graph then
    // gets the pixel margins and keeps a scale of 1.
    if (ForPrinter && Canvas && Canvas->device()) {
        // Pixels per 0.1 mm of the device.
        ScaleX = Canvas->device()->logicalDpiX() / 254.0;
        ScaleY = Canvas->device()->logicalDpiY() / 254.0;
        // UX and UY read ScaleX and ScaleY, so the scales must be set before the margins. At 600
        // dpi, 180 x 600 / 254 = 425.2 gives 425 units.
        MarginLeft = UX(180);
        MarginRight = UX(180);
        MarginTop = UY(180);
        MarginBottom = UY(180);
    } else {
        MarginLeft = 80;
        MarginBottom = 80;
        MarginRight = 40;
        MarginTop = 40;
    }
}

int TCanvasGraph::UX(double V) const
{
    return int(std::lround(V * ScaleX));
}

int TCanvasGraph::UY(double V) const
{
    return int(std::lround(V * ScaleY));
}

// A line without "=" counts wholly as the first number and has no second one. The tick line "5,00=
// " yields 5 as its first number and false for the second. Value is left untouched on failure.
bool TCanvasGraph::LineValue(const QString &Line, bool Second, double &Value)
{
    const int eq = Line.indexOf(QLatin1Char('='));
    const QString text = eq < 0 ? (Second ? QString() : Line) : (Second ? Line.mid(eq + 1) : Line.left(eq));
    // The default stands for unreadable text; it lies far outside real values, so 0 and negative
    // numbers still count as numbers.
    const double sentinel = -1.0e300;
    const double v = TTools::StrToFloatDef(text.trimmed(), sentinel);
    if (v == sentinel)
        return false;
    Value = v;
    return true;
}

void TCanvasGraph::MaxValues(double &MaxX, double &MaxY) const
{
    MaxX = 0;
    MaxY = 0;
    for (const QString &line : Points) {
        double x = 0, y = 0;
        if (LineValue(line, false, x))
            MaxX = std::max(MaxX, x);
        if (LineValue(line, true, y))
            MaxY = std::max(MaxY, y);
    }
}

// Example with bounds 400 x 300, screen margins and largest values 20 and 4: (5, 1) gives x = 5 /
// 20 x 280 + 80 = 150 and y = 300 - 80 - 45 = 175. Y is subtracted because device y grows
// downwards. Values above the maxima are not clipped, and P stays unchanged when the answer is
// false.
bool TCanvasGraph::MapPoint(double X, double Y, QPoint &P) const
{
    double maxX = 0, maxY = 0;
    MaxValues(maxX, maxY);
    if (maxX <= 0 || maxY <= 0)
        return false;
    const double w = Bounds.Right - Bounds.Left - MarginLeft - MarginRight;
    const double h = Bounds.Bottom - Bounds.Top - MarginTop - MarginBottom;
    P.setX(int(std::lround(X / maxX * w)) + Bounds.Left + MarginLeft);
    P.setY(Bounds.Bottom - MarginBottom - int(std::lround(Y / maxY * h)));
    return true;
}

double TCanvasGraph::GridStep(double MaxY)
{
    double a = MaxY;
    // Above 1 the maximum is rounded up first, so that a tenth of it has few decimals: 12.3
    // becomes 13 and the step 1.3.
    if (a > 1)
        a = std::ceil(a);
    // The limits are tested in ascending order and include their upper end: 0.1 gives 0.01, while
    // 0.5 falls through to 0.1.
    if (a <= 0.0001)
        return 0.00001;
    if (a <= 0.001)
        return 0.0001;
    if (a <= 0.01)
        return 0.001;
    if (a <= 0.1)
        return 0.01;
    if (a <= 1)
        return 0.1;
    if (a > 5)
        return a / 10;
    return 0.5;
}

void TCanvasGraph::TextAt(int X, int Y, const QString &Text, bool Bold, Qt::Alignment Align)
{
    // (X, Y) is the text's top left corner, or its top right corner when right-aligned.
    Canvas->setFont(GraphFont(Bold));
    // Measured for the canvas's own device, so that widths and heights are in the same units as
    // the positions, on screen and on a printer.
    const QFontMetrics fm(Canvas->font(), Canvas->device());
    const int x = Align & Qt::AlignRight ? X - fm.horizontalAdvance(Text) : X;
    // drawText takes the baseline, so the ascent is added to get there from the top edge.
    Canvas->drawText(QPoint(x, Y + fm.ascent()), Text);
}

void TCanvasGraph::DrawBackground()
{
    // A QRect built from two corners includes both, whereas Right and Bottom lie just outside;
    // hence the - 1.
    const QRect outer(QPoint(Bounds.Left, Bounds.Top), QPoint(Bounds.Right - 1, Bounds.Bottom - 1));
    Canvas->fillRect(outer, Qt::black);
    const QRect inner(QPoint(Bounds.Left + UX(2), Bounds.Top + UY(2)),
                      QPoint(Bounds.Right - 1 - UX(2), Bounds.Bottom - 1 - UY(2)));
    Canvas->fillRect(inner, Qt::white);
}

void TCanvasGraph::DrawAxesAndGrid()
{
    QPainter &p = *Canvas;
    const int x0 = Bounds.Left + MarginLeft;
    const int y0 = Bounds.Bottom - MarginBottom;
    const int xEnd = Bounds.Right - MarginRight;
    const int yTop = Bounds.Top + MarginTop;
    const QPen tick(Qt::black, 1);
    const QPen grid(GridColour, 1, Qt::DotLine);

    double maxX = 0, maxY = 0;
    MaxValues(maxX, maxY);
    const double step = GridStep(maxY);
    p.setPen(Qt::black);
    int topLabel = y0;
    for (int i = 0; i < MaxGridLines; ++i) {
        // Multiplied from the index rather than summed, so rounding errors do not build up from
        // line to line.
        const double y = i * step;
        QPoint pt;
        // A line may lie up to 5 units above the plot area. With a largest y of 8.5 on a 300 pixel
        // high screen graph the step is 0.9: 8.1 lands at 48 and is drawn, 9.0 lands at 29, above
        // the limit of 35, and ends the loop.
        if (!MapPoint(0, y, pt) || pt.y() < yTop - 5)
            break;
        p.setPen(tick);
        p.drawLine(x0 - UX(5), pt.y(), x0 + UX(5), pt.y());
        p.setPen(grid);
        p.drawLine(x0 + UX(5), pt.y(), xEnd, pt.y());
        p.setPen(Qt::black);
        TextAt(x0 - UX(2), pt.y() - UY(8), FloatToStrF(y, YPrecision, YDigits), false, Qt::AlignRight);
        topLabel = pt.y() - UY(8);
    }
    // The y caption stands above the axis; when the topmost grid label reaches up to it, it moves
    // up by what it would cover of that label.
    p.setPen(Qt::black);
    p.setFont(GraphFont(true));
    const int captionHeight = QFontMetrics(p.font(), p.device()).height();
    TextAt(x0 - UX(2), std::min(yTop - UY(16), topLabel - captionHeight), YCaption, true, Qt::AlignRight);

    // Short durations lie close together at the left of the axis (5, 10, 15 of 240 min): a label
    // that would run into the one before it is left out, its tick and grid line stay.
    int labelEnd = std::numeric_limits<int>::min();
    for (const QString &line : XTicks) {
        double x = 0;
        QPoint pt;
        if (!LineValue(line, false, x) || !MapPoint(x, 0, pt))
            continue;
        p.setPen(tick);
        p.drawLine(pt.x(), y0 + UY(5), pt.x(), y0 - UY(5));
        p.setPen(grid);
        p.drawLine(pt.x(), y0 - UY(5), pt.x(), yTop);
        p.setPen(Qt::black);
        const QString label = FloatToStrF(x, XPrecision, XDigits);
        const int left = pt.x() - UX(10);
        // The test assumes ticks in ascending order, since a tick further left than the last label
        // would lose its own. A skipped label does not move labelEnd, so the next one is compared
        // with the last label really drawn.
        if (left < labelEnd)
            continue;
        TextAt(left, y0 + UY(2), label, false, Qt::AlignLeft);
        const QFontMetrics lm(GraphFont(false), p.device());
        // The extra blank is the smallest gap kept between two labels.
        labelEnd = left + lm.horizontalAdvance(label + QLatin1Char(' '));
    }
    // The x caption stands one text line below the x labels: at their height it would cover the
    // label of the largest duration, which sits at the right end of the axis.
    p.setPen(Qt::black);
    p.setFont(GraphFont(true));
    const QFontMetrics fm(p.font(), p.device());
    TextAt(xEnd - fm.horizontalAdvance(XCaption) / 2, y0 + UY(2) + fm.height(), XCaption, true, Qt::AlignLeft);

    // The axis lines come last so that they lie over the green grid lines.
    p.setPen(tick);
    p.drawLine(x0, yTop - UY(10), x0, y0 + UY(10));
    p.drawLine(x0 - UX(10), y0, xEnd + UX(10), y0);
}

void TCanvasGraph::DrawCurve()
{
    QPainter &p = *Canvas;
    QPolygon line;
    struct TMark
    {
        QPoint At;
        double Y;
    };
    QList<TMark> marks;
    for (const QString &text : Points) {
        double x = 0, y = 0;
        QPoint pt;
        // A line that cannot be placed is dropped without breaking the curve: its neighbours are
        // joined directly.
        if (!LineValue(text, false, x) || !LineValue(text, true, y) || !MapPoint(x, y, pt))
            continue;
        line << pt;
        marks.append({pt, y});
    }
    p.setPen(QPen(Qt::red, 3));
    p.drawPolyline(line);
    p.setPen(QPen(Qt::blue, 2));
    // The marks are drawn after the whole polyline, so that crosses and values lie on top of it.
    for (const TMark &m : marks) {
        TextAt(m.At.x() - UX(8), m.At.y() + UY(8), FloatToStrF(m.Y, 8, 3), false, Qt::AlignLeft);
        p.setPen(QPen(Qt::blue, 2));
        p.drawLine(m.At.x() - UX(5), m.At.y() - UY(5), m.At.x() + UX(5), m.At.y() + UY(5));
        p.drawLine(m.At.x() + UX(5), m.At.y() - UY(5), m.At.x() - UX(5), m.At.y() + UY(5));
    }
}

void TCanvasGraph::DrawGraph()
{
    if (!Canvas)
        return;
    // Pen and font are changed along the way; save and restore give the caller's painter back its
    // state.
    Canvas->save();
    DrawBackground();
    // Without points that can be placed there is nothing to scale the axes by: the frame stays
    // empty.
    QPoint unused;
    if (MapPoint(0, 0, unused)) {
        DrawAxesAndGrid();
        DrawCurve();
    }
    Canvas->restore();
}

// ------------------------------------------------------------------------------------------------

void TVersickerungsGrafik::FillFromDesign(TCustomVersickerung *Design, const QStringList &StepList,
                                          TVersickerungsGrafikFloatingPoint &Result, int GraphNo,
                                          const QStringList &ResultList)
{
    System = Design;
    // Reset first, so a design without a governing row does not keep the legend of an earlier
    // graph.
    Result = TVersickerungsGrafikFloatingPoint();
    Result.Index = -1;
    // A missing or unreadable result counts as -1 and so can never govern.
    const auto resultValue = [&ResultList](int Row) {
        if (Row < 0 || Row >= ResultList.size())
            return -1.0;
        return TTools::StrToFloatDef(ResultList.at(Row).trimmed(), -1.0);
    };
    double best = 0;
    for (int i = 0; i < StepList.size() && i < ResultList.size(); ++i) {
        const double v = resultValue(i);
        // Strictly greater, starting from 0: with results 1, 5, 2, 5 row 1 governs, and a result
        // of 0 never does.
        if (v > best) {
            best = v;
            Result.Index = i;
            Result.Ergebnis = v;
        }
    }
    // Without a design, Index and Ergebnis are still set, but the texts, captions and points stay
    // empty.
    if (Result.Index < 0 || !Design)
        return;

    Design->GetErgebnisSymbol(GraphNo == 2, YCaption);
    YPrecision = 8;
    YDigits = 3;
    XCaption = QStringLiteral("D in min");
    XPrecision = 8;
    XDigits = 0;

    bool valid = false;
    const QString &governing = StepList.at(Result.Index);
    Result.t = FloatToStrF(Design->GetDauerstufeD(governing), 8, 2);
    Result.r = FloatToStrF(Design->GetDauerstufeR(governing), 8, 2);
    Result.n = FloatToStrF(Design->GetDauerstufeN(governing, valid), 8, 2);

    FillAround(Design, StepList, ResultList, Result.Index);
}

// Ticks and points are appended to what the lists already hold, in the order of the steps.
void TVersickerungsGrafik::FillAround(TCustomVersickerung *Design, const QStringList &StepList,
                                      const QStringList &ResultList, int Governing)
{
    System = Design;
    if (!Design || Governing < 0 || Governing >= StepList.size())
        return;
    bool valid = false;
    // Frequencies are compared as rounded text, so tiny differences between the numbers do not
    // separate rows.
    const QString n = FloatToStrF(Design->GetDauerstufeN(StepList.at(Governing), valid), 8, 2);
    for (int i = Governing - 3; i <= Governing + 3; ++i) {
        if (i < 0 || i >= StepList.size())
            continue;
        const QString &step = StepList.at(i);
        const double d = Design->GetDauerstufeD(step);
        // Written as a negation so that a duration that is not a number is rejected too.
        if (FloatToStrF(Design->GetDauerstufeN(step, valid), 8, 2) != n || !(d > 0))
            continue;
        const QString dText = FloatToStrF(d, 8, 2);
        // The tick is added before the result is looked at, so a row without a usable result still
        // shows its duration on the axis.
        XTicks << dText + QStringLiteral("= ");
        if (i >= ResultList.size())
            continue;
        const QString &line = ResultList.at(i);
        // A result of 0 is plotted although it cannot govern; the default of -1 keeps unreadable
        // ones out.
        if (TTools::StrToFloatDef(line.trimmed(), -1.0) >= 0)
            Points << dText + QLatin1Char('=') + line;
    }
}

void ZeichneVersickerungsGrafik(QPainter *Canvas, const QRectF &Rect, int Nummer, TCustomVersickerung *System,
                                const QStringList &Stufen, const QStringList &Ergebnisse,
                                TVersickerungsGrafikFloatingPoint &Ergebnis)
{
    // The rectangle is rounded to whole device units, and the graph lives only for this call; what
    // remains for the legend is in Ergebnis.
    TVersickerungsGrafik g(Canvas, true, TGraphBounds::FromRect(Rect.toRect()));
    g.FillFromDesign(System, Stufen, Ergebnis, Nummer, Ergebnisse);
    g.DrawGraph();
}
