/*
 * Draws an x/y chart on a widget or a foreign painter, turning values kept as text into pixels.
 * paintEvent and PaintToCanvas both end in Draw, which first fixes the plot geometry in
 * m_geometry; the pixel functions and the drawing helpers then rely on it. The PDF export runs
 * through PaintToCanvas, which switches to print mode for one drawing and puts the screen settings
 * back. While the update counter is above 0, paintEvent paints nothing and PaintToCanvas waits.
 * The mouse handlers work on the label rectangles and the geometry that the last drawing left
 * behind.
 */
#include "uGrpTools.h"

#include "uEventClasses.h"
#include "uSysTools.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStyleOptionFocusRect>
#include <QThread>

#include <algorithm>
#include <cmath>

using namespace VTGraphScale;

namespace {
const QChar DecimalComma = u',';
// Values far outside an axis are kept a few axis lengths away so that pixel numbers stay small.
constexpr double MaxOutside = 4.0;
} // namespace

// ---------------------------------------------------------------------------------------------
// Chart arithmetic

namespace VTGraphScale {

double Lg(double W)
{
    // The result 0 is also lg 1, so on a logarithmic axis a value of 0 or below lands where the
    // value 1 does.
    return W > 0.0 ? std::log10(W) : 0.0;
}

double Fraction(double V, double Min, double Max, TVTGraphAxisType Type)
{
    double p = 0.0;
    if (Type == gat_Logarithmic) {
        // With Min 1 and Max 1000 the denominator is 3, so the value 10 gives 1/3. It is 0 when
        // both ends are equal or both are not above 0.
        const double den = Lg(Max) - Lg(Min);
        if (den == 0.0)
            return 0.0;
        // Signed, so that values beyond either end land beyond that end; inside the range this
        // equals |lg v - lg Min| / |lg Max - lg Min|.
        p = (Lg(V) - Lg(Min)) / den;
    } else {
        const double span = Max - Min;
        // Written as a negation so that a NaN span is caught as well as a zero or negative one.
        if (!(span > 0.0))
            return 0.0;
        p = (V - Min) / span;
    }
    // An infinite or NaN share goes to the axis start. It has to be caught before the clamp, which
    // lets NaN through, and NaN cannot be converted to a pixel number.
    if (!std::isfinite(p))
        return 0.0;
    // The result lies between -4 and 5: on a linear axis from 0 to 100 the value 1000 has the
    // share 10 and is cut to 5.
    return std::clamp(p, -MaxOutside, 1.0 + MaxOutside);
}

int ValueToPixel(double V, double Min, double Max, TVTGraphAxisType Type, int Near, int Far)
{
    // Far may be smaller than Near, as on the Y axis: Near 300, Far 20 and a share of 0.5 give 300
    // - 140 = 160.
    return int(Round(Near + double(Far - Near) * Fraction(V, Min, Max, Type)));
}

TGeometry PlotGeometry(const TRectI &R, int XDelta, int YDelta, int TextLine, bool Printing)
{
    TGeometry g;
    // XDelta is taken off on both sides. A target of 400 × 300 with XDelta 40, YDelta 20 and a
    // text line of 15 gives an X axis from 40 to 360, a Y axis top at 20 and AxisY at 250 on the
    // screen or 255 in print.
    g.XAxisLeft = R.Left + XDelta;
    g.XAxisRight = R.Right - XDelta;
    g.AxisY = Printing ? R.Bottom - 3 * TextLine : R.Bottom - YDelta - 2 * TextLine;
    g.YAxisTop = R.Top + YDelta;
    g.Plot = {g.XAxisLeft, g.YAxisTop, g.XAxisRight, g.AxisY};
    return g;
}

bool XTickInside(const TGeometry &G, int X)
{
    // The plot's bottom edge is AxisY itself and counts as outside, so a test at AxisY would fail
    // for every tick.
    return G.Plot.Contains(X, G.AxisY - 1);
}

bool YTickInside(const TGeometry &G, int Y)
{
    // A tick exactly on AxisY is outside and gets no mark or grid line, since the X axis line
    // already runs there; a tick at YAxisTop is inside.
    return G.Plot.Contains(G.XAxisLeft, Y);
}

QPointF ParsePoint(const QString &Line)
{
    QString rest = Line;
    // The order matters: x is cut off first, and y is read from what rest holds afterwards.
    const QString x = CutToken(rest, QStringLiteral(";"));
    return QPointF(StrToFloatSafe(x, 0.0), StrToFloatSafe(rest, 0.0));
}

QString PointLine(double X, double Y)
{
    // The comma is taken as the decimal sign, so the two numbers need the semicolon between them;
    // ParsePoint splits at the same character.
    return FloatToStrGeneral(X, 15, DecimalComma) + u';' + FloatToStrGeneral(Y, 15, DecimalComma);
}

QString WorkingPointYText(double Y)
{
    return FloatToStrF(Y, 8, 2, DecimalComma);
}

QString WorkingPointXText(double X)
{
    // Infinity and NaN are written without an "e", so there would be nothing to split at below.
    if (!std::isfinite(X))
        return FloatToStrGeneral(X, 3, DecimalComma);
    // Mantissa with three significant digits, "E", the exponent's sign and its digits.
    QString s = QString::number(X, 'e', 2); // "-1.23e-05"
    const qsizetype e = s.indexOf(u'e');
    QString mantissa = s.left(e);
    mantissa.replace(u'.', DecimalComma);
    // Reading the exponent as a number drops its leading zero: "-1.23e-05" becomes "-1,23E-5", and
    // "1.50e+03" becomes "1,50E+3". The sign is written separately because a plus must show too.
    const int exponent = s.mid(e + 1).toInt();
    return mantissa + u'E' + (exponent < 0 ? u'-' : u'+') + QString::number(std::abs(exponent));
}

int LabelPercent(int Value, int Start, int Length, int Current)
{
    if (Length <= 0)
        return Current;
    // With Start 40 and Length 320, a value of 200 gives 50. Positions beyond the axis are kept as
    // they are: 380 gives 106, and values before Start turn negative.
    return int(Round(double(Value - Start) / double(Length) * 100.0));
}

TRectI DragLabel(const TRectI &Rect, int DX, int DY, const TRectI &R)
{
    const TRectI moved{Rect.Left + DX, Rect.Top + DY, Rect.Right + DX, Rect.Bottom + DY};
    // TRectI::Contains is not used here because it counts the right and bottom edges as outside,
    // and a label may touch the edge of R.
    const auto inside = [&R](int X, int Y) {
        return X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom;
    };
    // Two opposite corners are enough for an upright rectangle. A step that would cross the edge
    // is refused as a whole, not shortened.
    if (inside(moved.Left, moved.Top) && inside(moved.Right, moved.Bottom))
        return moved;
    return Rect;
}

} // namespace VTGraphScale

// ---------------------------------------------------------------------------------------------
// Axis

TVTGraphAxis::TVTGraphAxis(TVTGraph *Owner, bool Horizontal)
    : m_owner(Owner), m_horizontal(Horizontal)
{
}

// The owner, the orientation and the drag state are not copied either, so the target keeps
// belonging to its own chart.
void TVTGraphAxis::Assign(const TVTGraphAxis &Source)
{
    if (&Source == this)
        return;
    PenStyle = Source.PenStyle;
    PenColor = Source.PenColor;
    PenWidth = Source.PenWidth;
    PenMode = Source.PenMode;
    AxisType = Source.AxisType;
    MinValue = Source.MinValue;
    MaxValue = Source.MaxValue;
    Values = Source.Values;
}

void TVTGraphAxis::AddValue(double X, double Y)
{
    // An axis created without an owner can be filled as well; there is then no counter to hold.
    if (m_owner)
        m_owner->BeginUpdate();
    Values.append(PointLine(X, Y));
    if (m_owner)
        m_owner->EndUpdate();
}

// ---------------------------------------------------------------------------------------------
// Chart

TVTGraph::TVTGraph(QWidget *Parent)
    : QWidget(Parent),
      m_xAxis(this, true),
      m_yAxis(this),
      m_gridAxis(this),
      m_values(this),
      m_arbeitsPunkt(this),
      m_values2(this),
      m_values3(this)
{
    // The chart paints its whole area itself; no background erase, so repaints do not flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_gridAxis.PenColor = QColor(0, 128, 0);
    m_gridAxis.PenStyle = Qt::DotLine;
    m_values.PenColor = Qt::blue;
    m_values.PenWidth = 2;
    // Percent of the Y axis length below its top. The steps 5, 10 and 15 keep the three series
    // labels apart, as they all start at the same horizontal position.
    m_values.LabelPosY = 5;
    m_arbeitsPunkt.PenColor = Qt::red;
    m_values2.PenColor = Qt::red;
    m_values2.PenWidth = 2;
    m_values2.LabelPosY = 10;
    m_values3.PenColor = QColor(0, 128, 0);
    m_values3.PenWidth = 2;
    m_values3.LabelPosY = 15;

    // The menu is a child of the chart, so Qt deletes it together with the widget and the
    // destructor needs no code for it.
    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("Grafik in Datei leiten..."), this, &TVTGraph::ExportFromMenu);
}

TVTGraph::~TVTGraph() = default;

void TVTGraph::SetPopupDisabled(bool Value)
{
    m_popupDisabled = Value;
}

// A counter instead of a flag, so brackets may be nested: the chart stays busy until the outermost
// EndUpdate.
void TVTGraph::BeginUpdate()
{
    ++m_updateCount;
}

void TVTGraph::EndUpdate()
{
    // A surplus EndUpdate is ignored, which keeps the counter from going below 0 and swallowing
    // the next BeginUpdate. Only the counter changes here; no repaint is scheduled.
    if (m_updateCount > 0)
        --m_updateCount;
}

void TVTGraph::SetArbeitsPunkt(const QString &Einheit, double X, double Y)
{
    BeginUpdate();
    // The whole list is replaced, so exactly one point remains; the drawing and LabelWidth read
    // only the first entry.
    m_arbeitsPunkt.Values = QStringList{PointLine(X, Y)};
    m_arbeitsPunkt.Einheit = Einheit;
    EndUpdate();
}

int TVTGraph::Scaled(double N, bool Horizontal) const
{
    // Both factors are 1 on the screen, so N is then plain pixels; PaintToCanvas sets them from
    // the device resolution while it draws.
    return int(Round(N * (Horizontal ? m_factorX : m_factorY)));
}

int TVTGraph::TextLine(QPainter &P) const
{
    return P.fontMetrics().height();
}

int TVTGraph::XPixel(double V) const
{
    // Uses the geometry of the current drawing, so Draw must have set m_geometry before this is
    // called.
    return ValueToPixel(V, m_xAxis.MinValue, m_xAxis.MaxValue, m_xAxis.AxisType,
                        m_geometry.XAxisLeft, m_geometry.XAxisRight);
}

int TVTGraph::YPixel(double V) const
{
    // Near is the lower end, AxisY, because pixel rows count downwards while larger values belong
    // further up.
    return ValueToPixel(V, m_yAxis.MinValue, m_yAxis.MaxValue, m_yAxis.AxisType, m_geometry.AxisY,
                        m_geometry.YAxisTop);
}

void TVTGraph::ApplyPen(QPainter &P, const TVTGraphAxis &A, int Width) const
{
    QPen pen(A.PenColor);
    pen.setStyle(A.PenStyle);
    // A negative width, the default argument, stands for the pen width of the axis itself.
    pen.setWidth(Width >= 0 ? Width : A.PenWidth);
    pen.setCapStyle(Qt::FlatCap);
    P.setPen(pen);
    // Raster operations only exist on raster devices; elsewhere the pen paints normally.
    const bool raster = P.paintEngine() && P.paintEngine()->type() == QPaintEngine::Raster;
    // The composition mode stays on the painter after this call. Code that draws text afterwards
    // therefore sets SourceOver again, or the text would be combined with the background by the
    // last raster operation.
    switch (raster ? A.PenMode : pmCopy) {
    case pmXor:
        P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    case pmNotXor:
        P.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        break;
    case pmNot:
        P.setCompositionMode(QPainter::RasterOp_NotDestination);
        break;
    case pmCopy:
        P.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
}

int TVTGraph::LabelWidth(QPainter &Painter) const
{
    const QFontMetrics fm = Painter.fontMetrics();
    int width = -1;
    // The added "W" reserves more than the bare text, which leaves room for the gap between label
    // and axis. The stored tick texts are measured, not those an OnPaintYAxis handler may put in
    // their place.
    for (const QString &v : m_yAxis.Values)
        width = std::max(width, fm.horizontalAdvance(QStringLiteral("W") + v));
    if (!m_arbeitsPunkt.Values.isEmpty()) {
        const QPointF pt = ParsePoint(m_arbeitsPunkt.Values.first());
        // Must be built like the y text in DrawWorkingPoint, otherwise the reserved width does not
        // fit what is drawn.
        const QString label = WorkingPointYText(pt.y()) + u' ' + m_yAxis.Einheit;
        width = std::max(width, fm.horizontalAdvance(QStringLiteral("W") + label));
    }
    return width;
}

namespace {
// Text placed relative to an anchor point by the alignment flags.
void TextAt(QPainter &P, int X, int Y, int Flags, const QString &Text)
{
    // The anchor becomes an edge or the middle of a huge box, so the text needs no measuring.
    // Right-aligned at X = 200, the box runs from -99800 to 200 and the text ends at 200.
    constexpr int Big = 100000;
    int left = X;
    if (Flags & Qt::AlignRight)
        left = X - Big;
    else if (Flags & Qt::AlignHCenter)
        left = X - Big / 2;
    int top = Y;
    if (Flags & Qt::AlignVCenter)
        top = Y - Big / 2;
    else if (Flags & Qt::AlignBottom)
        top = Y - Big;
    P.drawText(QRect(left, top, Big, Big), Flags | Qt::TextDontClip | Qt::TextSingleLine, Text);
}
} // namespace

void TVTGraph::Draw(QPainter &P, const TRectI &R)
{
    // Keeps the chart busy while the handlers called below run, so a paintEvent they trigger
    // returns at once instead of starting a second drawing inside this one.
    BeginUpdate();
    // Remembered as the area within which mouseMoveEvent lets a label be dragged.
    m_target = R;
    P.save();
    // Must come before any measuring, since LabelWidth and the text line height depend on the
    // painter's font.
    P.setFont(font());
    const QColor fontColor = palette().color(QPalette::WindowText);
    const QColor back = palette().color(QPalette::Window);

    if (!m_printing && AutoResize) {
        const int lw = LabelWidth(P);
        // The margin only grows here and does not shrink again when labels get shorter. This has
        // to happen before the geometry is computed from XDelta; in print PaintToCanvas has
        // already measured the margin.
        if (XDelta < lw) {
            XDelta = lw;
            if (OnAutoResize)
                OnAutoResize(this);
        }
    }

    const int line = TextLine(P);
    m_geometry = PlotGeometry(R, XDelta, YDelta, line, m_printing);
    const TGeometry &g = m_geometry;

    // Background and frame.
    P.setBrush(back);
    // Without the frame option the outline takes the background colour, so the same call still
    // fills the whole area.
    P.setPen(QPen((Options & groPaintFrame) ? fontColor : back, 1));
    // One less in each direction because the outline of a one-pixel pen reaches one pixel beyond
    // the rectangle's size: a target 400 wide gets a rectangle of 399.
    P.drawRect(QRect(R.Left, R.Top, R.Right - R.Left - 1, R.Bottom - R.Top - 1));
    P.setBrush(Qt::NoBrush);

    // X ticks.
    for (int i = 0; i < m_xAxis.Values.size(); ++i) {
        QString text = m_xAxis.Values.at(i);
        // The position is taken from the stored value before the handler runs. The handler changes
        // only a copy of the text, so it can relabel a tick but not move it.
        const int x = XPixel(StrToFloatSafe(text, 0.0));
        bool allowText = true;
        bool allowLine = true;
        if (OnPaintXAxis)
            OnPaintXAxis(this, &m_xAxis, i, text, allowText, allowLine);
        // The tick mark needs both flags, the grid line only allowLine, and the label only
        // allowText.
        if (allowLine && XTickInside(g, x)) {
            if (allowText) {
                ApplyPen(P, m_xAxis);
                P.drawLine(x, g.AxisY, x, g.AxisY + 3);
            }
            ApplyPen(P, m_gridAxis);
            P.drawLine(x, g.YAxisTop, x, g.AxisY);
        }
        if (allowText) {
            P.setCompositionMode(QPainter::CompositionMode_SourceOver);
            P.setPen(fontColor);
            TextAt(P, x, g.AxisY + line / 2, Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }
    // X unit at the right end, its bottom on the axis.
    P.setCompositionMode(QPainter::CompositionMode_SourceOver);
    P.setPen(fontColor);
    TextAt(P, g.XAxisRight, g.AxisY, Qt::AlignRight | Qt::AlignBottom, m_xAxis.Einheit);

    // Y ticks.
    for (int i = 0; i < m_yAxis.Values.size(); ++i) {
        QString text = m_yAxis.Values.at(i);
        const int y = YPixel(StrToFloatSafe(text, 0.0));
        bool allowText = true;
        bool allowLine = true;
        if (OnPaintYAxis)
            OnPaintYAxis(this, &m_yAxis, i, text, allowText, allowLine);
        if (allowLine && YTickInside(g, y)) {
            if (allowText) {
                ApplyPen(P, m_yAxis);
                P.drawLine(g.XAxisLeft - 3, y, g.XAxisLeft, y);
            }
            ApplyPen(P, m_gridAxis);
            P.drawLine(g.XAxisLeft, y, g.XAxisRight, y);
        }
        if (allowText) {
            P.setCompositionMode(QPainter::CompositionMode_SourceOver);
            P.setPen(fontColor);
            TextAt(P, g.XAxisLeft - Scaled(5, true), y, Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }
    // Y unit with its baseline at the top of the axis.
    P.setCompositionMode(QPainter::CompositionMode_SourceOver);
    P.setPen(fontColor);
    P.drawText(QPoint(g.XAxisLeft, g.YAxisTop), m_yAxis.Einheit);

    // Axis lines.
    ApplyPen(P, m_xAxis);
    // Drawn after the grid so that the axes lie on top of it. Each axis runs a little past the
    // other, which makes them cross at the corner.
    P.drawLine(g.XAxisLeft - 5, g.AxisY, g.XAxisRight, g.AxisY);
    ApplyPen(P, m_yAxis);
    P.drawLine(g.XAxisLeft, g.YAxisTop, g.XAxisLeft, g.AxisY + Scaled(5, false));

    // The order sets what covers what: series first, then their labels, and the working point on
    // top.
    DrawSeries(P, m_values, 1);
    DrawSeries(P, m_values2, 2);
    DrawSeries(P, m_values3, 3);
    DrawLabel(P, m_values);
    DrawLabel(P, m_values2);
    DrawLabel(P, m_values3);
    DrawWorkingPoint(P);

    P.restore();
    EndUpdate();
}

void TVTGraph::DrawSeries(QPainter &P, TVTGraphAxis &Series, int Number)
{
    if (Series.Values.isEmpty())
        return;
    const TGeometry &g = m_geometry;
    P.save();
    ApplyPen(P, Series);
    P.setBrush(Series.PenColor);
    // Series 2 and 3 are limited to the plot. Intersecting keeps a clip the painter already had,
    // and the restore at the end lifts this one again.
    if (Number > 1)
        P.setClipRect(QRect(g.Plot.Left, g.Plot.Top, g.Plot.Right - g.Plot.Left,
                            g.Plot.Bottom - g.Plot.Top),
                      Qt::IntersectClip);
    const int marker = m_printing ? 12 : 6;
    const auto drawMarker = [&](QPoint pt) {
        if (Number < 2)
            return;
        const QRect box(pt.x() - marker / 2, pt.y() - marker / 2, marker, marker);
        // Markers are filled shapes without an outline; the pen is put back because the next line
        // segment needs it.
        QPen old = P.pen();
        P.setPen(Qt::NoPen);
        if (Number == 2)
            P.drawEllipse(box);
        else
            P.drawRect(box);
        P.setPen(old);
    };
    const auto pixelAt = [&](QPoint pt) {
        QPen old = P.pen();
        // A solid pen one pixel wide, so the dot does not depend on the series' line style or
        // width.
        QPen dot(Series.PenColor, 1);
        P.setPen(dot);
        P.drawPoint(pt);
        P.setPen(old);
    };

    QPoint prev;
    for (int i = 0; i < Series.Values.size(); ++i) {
        const QPointF v = ParsePoint(Series.Values.at(i));
        const QPoint pt(XPixel(v.x()), YPixel(v.y()));
        // The first point has no predecessor to connect to, so it is set as a dot; a series with a
        // single point is still visible.
        if (i == 0) {
            pixelAt(pt);
            drawMarker(pt);
        } else {
            switch (GraphStyle) {
            case gsLine:
                P.drawLine(prev, pt);
                drawMarker(pt);
                break;
            case gsBar:
                P.drawLine(pt.x(), g.AxisY, pt.x(), pt.y());
                break;
            case gsDot:
                pixelAt(pt);
                break;
            }
        }
        prev = pt;
    }
    P.restore();
}

void TVTGraph::DrawLabel(QPainter &P, TVTGraphAxis &Series)
{
    if (Series.Bezeichner.trimmed().isEmpty())
        return;
    const TGeometry &g = m_geometry;
    // LabelPosX places the right edge of the label and LabelPosY its top. With an axis from 40 to
    // 360, position 100 puts the right edge at 360 and position 50 at 200.
    const int right = int(Round(g.XAxisLeft + g.XAxisLength() * Series.LabelPosX / 100.0));
    const int top = int(Round(g.YAxisTop + g.YAxisLength() * Series.LabelPosY / 100.0));
    const QFontMetrics fm = P.fontMetrics();
    const int w = fm.horizontalAdvance(Series.Bezeichner);
    const int h = fm.height();
    P.setCompositionMode(QPainter::CompositionMode_SourceOver);
    P.setPen(Series.PenColor);
    P.drawText(QRect(right - w, top, w, h), Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip,
               Series.Bezeichner);
    // Kept for the hit test in mousePressEvent. Its right and top edges are the ones
    // mouseReleaseEvent turns back into percentages.
    Series.LabelRect = {right - w, top, right, top + h};
}

void TVTGraph::DrawWorkingPoint(QPainter &P)
{
    if (m_arbeitsPunkt.Values.isEmpty())
        return;
    const TGeometry &g = m_geometry;
    const QPointF v = ParsePoint(m_arbeitsPunkt.Values.first());
    const QPoint pt(XPixel(v.x()), YPixel(v.y()));
    const int line = TextLine(P);
    ApplyPen(P, m_arbeitsPunkt);
    // Two guide lines lead from the axes to the point, one at its height and one at its x
    // position.
    P.drawLine(g.XAxisLeft, pt.y(), pt.x(), pt.y());
    P.drawLine(pt.x(), g.AxisY, pt.x(), pt.y());
    ApplyPen(P, m_arbeitsPunkt, 5);
    QPen dot = P.pen();
    // The round cap turns the five-pixel point into a disc; ApplyPen always sets a flat cap.
    dot.setCapStyle(Qt::RoundCap);
    P.setPen(dot);
    P.drawPoint(pt);
    P.setCompositionMode(QPainter::CompositionMode_SourceOver);
    P.setPen(m_arbeitsPunkt.PenColor);
    TextAt(P, pt.x() + 5, pt.y(), Qt::AlignLeft | Qt::AlignBottom, m_arbeitsPunkt.Einheit);
    const QString yText = WorkingPointYText(v.y()) + u' ' + m_yAxis.Einheit;
    TextAt(P, g.XAxisLeft - 5, pt.y(), Qt::AlignRight | Qt::AlignVCenter, yText);
    // Tick labels start half a line below the axis, so one and a half lines put this text in the
    // row under them.
    TextAt(P, pt.x(), g.AxisY + line + line / 2, Qt::AlignHCenter | Qt::AlignTop,
           WorkingPointXText(v.x()));
    P.setPen(palette().color(QPalette::WindowText));
}

void TVTGraph::paintEvent(QPaintEvent *)
{
    if (IsBusy())
        return;
    QPainter p(this);
    Draw(p, TRectI{0, 0, width(), height()});
    // Only the focus frame follows the mouse; the label stays at its old place until the button is
    // released.
    if (m_dragged) {
        const TRectI &r = m_dragged->m_dragRect;
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        opt.rect = QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}

void TVTGraph::PaintToCanvas(QPainter &Painter, int Left, int Top, int Width, int Height, int,
                             int)
{
    // A chart being filled from a message handler is waited for; the window stays alive.
    while (IsBusy()) {
        // At shutdown nothing is painted, as the code filling the chart may not get to finish. No
        // member has been changed yet, so nothing needs restoring.
        if (QCoreApplication::closingDown())
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (IsBusy())
            QThread::msleep(5);
    }
    QPaintDevice *device = Painter.device();
    // XDelta is public and belongs to the screen layout, while the print margin is measured with
    // the fonts of the target device; the old value returns after the drawing.
    const int savedX = XDelta;
    const int savedY = YDelta;
    m_printing = true;
    // At 600 dpi the factor is about 2.36, so Scaled(5, true) gives 12 device pixels.
    m_factorX = device ? device->logicalDpiX() / 254.0 : 1.0;
    m_factorY = device ? device->logicalDpiY() / 254.0 : 1.0;
    Painter.save();
    Painter.setFont(font());
    // LabelWidth returns -1 when there are no labels, which would push the axis out of the target.
    XDelta = std::max(0, LabelWidth(Painter));
    Painter.restore();
    Draw(Painter, TRectI{Left, Top, Left + Width, Top + Height});
    XDelta = savedX;
    YDelta = savedY;
    m_factorX = 1.0;
    m_factorY = 1.0;
    m_printing = false;
}

bool TVTGraph::ExportToPdf(const QString &FileName)
{
    // QSaveFile collects the output in a temporary file and replaces the target only on commit, so
    // an existing file survives a failed export.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    const int dpi = std::max(1, logicalDpiX());
    {
        // The writer lives in its own block so that it is finished and destroyed before the file
        // is committed.
        QPdfWriter pdf(&file);
        pdf.setResolution(dpi);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // A point is 1/72 inch, so 960 pixels at 96 dpi make 720 points. With the same resolution
        // set on the writer, the page is again 960 units wide and the chart fills it exactly.
        pdf.setPageSize(QPageSize(QSizeF(w * 72.0 / dpi, h * 72.0 / dpi), QPageSize::Point,
                                  QString(), QPageSize::ExactMatch));
        pdf.setCreator(QCoreApplication::applicationName());
        pdf.setTitle(ExportDefaultName());
        QPainter painter;
        if (!painter.begin(&pdf)) {
            file.cancelWriting();
            return false;
        }
        PaintToCanvas(painter, 0, 0, w, h);
        painter.end();
    }
    // Errors while writing show up here at the latest, so its result decides whether the export
    // succeeded.
    return file.commit();
}

void TVTGraph::ExportFromMenu()
{
    QFileDialog dlg(this, QStringLiteral("Grafik in Datei leiten"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(ExportDefaultSuffix());
    dlg.setNameFilter(QStringLiteral("PDF-Grafikdateien (*.pdf *.PDF)"));
    dlg.selectFile(ExportDefaultName() + u'.' + ExportDefaultSuffix());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    ExportToFile(dlg.selectedFiles().first());
}

bool TVTGraph::ExportToFile(const QString &FileName)
{
    if (ExportToPdf(FileName))
        return true;
    const QString text =
        QStringLiteral("Die Grafik konnte nicht in die Datei \"%1\" geschrieben werden.").arg(FileName);
    EventHandler()->AddEvent(QStringLiteral("Grafik in Datei leiten"), text, LOG_ERR);
    StdMeldung()->ShowHinweis(QStringLiteral("Grafik in Datei leiten"), text,
                              QStringLiteral("Die Datei wurde nicht erstellt."),
                              QStringLiteral("Bitte prüfen Sie, ob der Ordner existiert und ob Sie "
                                             "dort Dateien anlegen dürfen."),
                              0);
    return false;
}

void TVTGraph::contextMenuEvent(QContextMenuEvent *Event)
{
    if (m_popupDisabled) {
        // An ignored event is passed on to the parent widget, which may then show a menu of its
        // own.
        Event->ignore();
        return;
    }
    m_menu->popup(Event->globalPos());
}

void TVTGraph::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(Event);
        return;
    }
    const QPoint pt = Event->position().toPoint();
    // Where labels overlap, the first hit in this order is taken. Series without a label are
    // skipped because their LabelRect may be left over from an earlier drawing.
    for (TVTGraphAxis *s : {&m_values, &m_values2, &m_values3}) {
        if (s->Bezeichner.trimmed().isEmpty())
            continue;
        const TRectI &r = s->LabelRect;
        if (pt.x() >= r.Left && pt.x() < r.Right && pt.y() >= r.Top && pt.y() < r.Bottom) {
            s->m_dragging = true;
            s->m_dragRect = r;
            s->m_lastMouse = pt;
            m_dragged = s;
            update();
            return;
        }
    }
}

void TVTGraph::mouseMoveEvent(QMouseEvent *Event)
{
    if (!m_dragged || !(Event->buttons() & Qt::LeftButton))
        return;
    const QPoint pt = Event->position().toPoint();
    TVTGraphAxis *s = m_dragged;
    const QPoint d = pt - s->m_lastMouse;
    const TRectI moved = DragLabel(s->m_dragRect, d.x(), d.y(), m_target);
    // The last mouse position advances only when the rectangle moved. While steps are refused at
    // the edge the distance adds up, so the label follows again only once the pointer is back at
    // the spot where it gripped it.
    if (moved.Left != s->m_dragRect.Left || moved.Top != s->m_dragRect.Top) {
        s->m_dragRect = moved;
        s->m_lastMouse = pt;
        update();
    }
}

void TVTGraph::mouseReleaseEvent(QMouseEvent *Event)
{
    if (!m_dragged || Event->button() != Qt::LeftButton)
        return;
    TVTGraphAxis *s = m_dragged;
    m_dragged = nullptr;
    s->m_dragging = false;
    const TGeometry &g = m_geometry;
    // Stored as percentages of the axes rather than pixels, so the label keeps its relative place
    // when the chart is resized. Right and Top are used because DrawLabel anchors the text there.
    s->LabelPosX = LabelPercent(s->m_dragRect.Right, g.XAxisLeft, g.XAxisLength(), s->LabelPosX);
    s->LabelPosY = LabelPercent(s->m_dragRect.Top, g.YAxisTop, g.YAxisLength(), s->LabelPosY);
    update();
}
