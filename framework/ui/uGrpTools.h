#pragma once
// x/y chart control: two axes with tick labels, a dotted grid, up to three value series as
// lines, bars or dots and one highlighted working point; drawn on the screen and, scaled, onto
// any QPainter (printer, PDF). The axis and tick arithmetic lives in plain functions below so
// that it can be checked without a window.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QMenu;
class QPainter;
class TVTGraph;

enum TVTGraphAxisType { gat_Linear, gat_Logarithmic };
enum TVTGraphStyle { gsLine, gsBar, gsDot };
enum TVTGraphOption { groPaintFrame = 0x1 };
// Raster modes of a pen; pmCopy paints normally.
enum TPenMode { pmCopy, pmXor, pmNotXor, pmNot };

// ---------------------------------------------------------------------------------------------
// Chart arithmetic without widgets.
namespace VTGraphScale {

// A rectangle with exclusive right and bottom edges, as the chart's geometry counts them.
struct TRectI
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    // True when the point lies inside; the right and bottom edges are outside.
    bool Contains(int X, int Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
};

// Decimal logarithm; 0 for values not above 0.
double Lg(double W);

// Share (0 at the axis start, 1 at its end) of a value on an axis from Min to Max. Linear:
// (v - Min) / (Max - Min); logarithmic: |lg v - lg Min| / |lg Max - lg Min|. 0 when the span is
// not above 0 (linear) or the denominator is 0 (logarithmic).
double Fraction(double V, double Min, double Max, TVTGraphAxisType Type);

// Pixel of a value on an axis whose screen span runs from Near (the value Min) to Far.
int ValueToPixel(double V, double Min, double Max, TVTGraphAxisType Type, int Near, int Far);

// The plot geometry inside the target rectangle R.
struct TGeometry
{
    int XAxisLeft = 0;   // start of the X axis = x of the Y axis
    int XAxisRight = 0;  // end of the X axis
    int AxisY = 0;       // height B of the X axis
    int YAxisTop = 0;    // top end of the Y axis
    TRectI Plot;         // left and top of the Y axis, right end of the X axis, B
    int XAxisLength() const { return XAxisRight - XAxisLeft; }
    int YAxisLength() const { return AxisY - YAxisTop; }
};
// TextLine is the height of a text line; printing leaves three lines below the axis, the screen
// YDelta and two lines.
TGeometry PlotGeometry(const TRectI &R, int XDelta, int YDelta, int TextLine, bool Printing);

// Whether an X tick at pixel X gets its tick mark and grid line (the point just above the axis
// must lie inside the plot); a tick at the right end gets only its label.
bool XTickInside(const TGeometry &G, int X);
// Whether a Y tick at pixel Y gets its tick mark and grid line.
bool YTickInside(const TGeometry &G, int Y);

// One point line of a series ("x;y"); unreadable numbers count as 0.
QPointF ParsePoint(const QString &Line);
// The point line of x and y, each written as the shortest number text with the decimal comma.
QString PointLine(double X, double Y);

// The working point's texts: the y value with two decimals (precision 8) and the x value in
// exponent form (three significant digits, at least one exponent digit), both with the
// decimal comma.
QString WorkingPointYText(double Y);
QString WorkingPointXText(double X);

// Label position after a drag: round((value - start) / length × 100); Current when the length
// is not above 0.
int LabelPercent(int Value, int Start, int Length, int Current);

// Moves the dragged rectangle by (DX, DY) when both its corners then stay inside R (edges
// included); otherwise it stays where it is.
TRectI DragLabel(const TRectI &Rect, int DX, int DY, const TRectI &R);

} // namespace VTGraphScale

// ---------------------------------------------------------------------------------------------
// One axis, the grid pen, a series or the working point.
class TVTGraphAxis
{
public:
    explicit TVTGraphAxis(TVTGraph *Owner = nullptr, bool Horizontal = false);

    Qt::PenStyle PenStyle = Qt::SolidLine;
    QColor PenColor = Qt::black;
    int PenWidth = 1;
    TPenMode PenMode = pmCopy;
    TVTGraphAxisType AxisType = gat_Linear;
    double MinValue = 0.0;
    double MaxValue = 100.0;
    // Axis: the tick values as number texts. Series: one point per line, x ";" y.
    QStringList Values;
    QString Einheit;
    QString Bezeichner;

    int LabelPosX = 100;
    int LabelPosY = 0;

    TVTGraph *Owner() const { return m_owner; }
    bool Horizontal() const { return m_horizontal; }
    // Copies the pen, the scale and the values; the unit, the label and its position stay.
    void Assign(const TVTGraphAxis &Source);
    // Appends the point line of x and y to Values (inside the owner's update bracket).
    void AddValue(double X, double Y);

    // Where the label was drawn last (for dragging).
    VTGraphScale::TRectI LabelRect;

private:
    friend class TVTGraph;
    TVTGraph *m_owner;
    bool m_horizontal;
    bool m_dragging = false;
    VTGraphScale::TRectI m_dragRect;
    QPoint m_lastMouse;
};

// Per tick: the handler may change the label text and suppress the label with its tick mark
// (lAllowText) or the grid line (lAllowLine).
using TVTGraphOnPaintAxis = std::function<void(TVTGraph *Sender, TVTGraphAxis *Axis, int ValueNo,
                                               QString &cValue, bool &lAllowText,
                                               bool &lAllowLine)>;
using TVTGraphNotifyEvent = std::function<void(TVTGraph *Sender)>;

class TVTGraph : public QWidget
{
    Q_OBJECT

public:
    explicit TVTGraph(QWidget *Parent = nullptr);
    ~TVTGraph() override;

    TVTGraphAxis *XAxis() { return &m_xAxis; }
    TVTGraphAxis *YAxis() { return &m_yAxis; }
    TVTGraphAxis *GridAxis() { return &m_gridAxis; }
    TVTGraphAxis *Values() { return &m_values; }
    TVTGraphAxis *Values2() { return &m_values2; }
    TVTGraphAxis *Values3() { return &m_values3; }
    TVTGraphAxis *ArbeitsPunkt() { return &m_arbeitsPunkt; }
    // Writing an axis property assigns into the existing object.
    void SetXAxis(const TVTGraphAxis &A) { m_xAxis.Assign(A); }
    void SetYAxis(const TVTGraphAxis &A) { m_yAxis.Assign(A); }

    TVTGraphStyle GraphStyle = gsLine;
    int XDelta = 40;
    int YDelta = 20;
    bool AutoResize = false;
    int Options = 0; // set of TVTGraphOption

    bool PopupDisabled() const { return m_popupDisabled; }
    void SetPopupDisabled(bool Value);

    TVTGraphOnPaintAxis OnPaintXAxis;
    TVTGraphOnPaintAxis OnPaintYAxis;
    TVTGraphNotifyEvent OnAutoResize;

    void BeginUpdate();
    void EndUpdate();
    bool IsBusy() const { return m_updateCount > 0; }

    // Replaces the working point by the single point (x, y) with the unit text as its label.
    void SetArbeitsPunkt(const QString &Einheit, double X, double Y);

    // Draws the chart into a foreign painter (printer, PDF) in the rectangle given by left, top,
    // width and height in the painter's device pixels; sizes scale with the device resolution.
    // The two offsets some callers pass are not used.
    void PaintToCanvas(QPainter &Painter, int Left, int Top, int Width, int Height,
                       int OffsetX = 0, int OffsetY = 0);

    // The export of the context menu: the chart as a vector PDF of the control's size. The file
    // is written whole or not at all; false when it cannot be written.
    bool ExportToPdf(const QString &FileName);
    // The export as the context menu runs it: a failure is logged and shown as a German notice.
    bool ExportToFile(const QString &FileName);
    // Default name and extension the export offers.
    static QString ExportDefaultName() { return QStringLiteral("Grafik"); }
    static QString ExportDefaultSuffix() { return QStringLiteral("pdf"); }

    // Widest Y tick label (and working point label), each with a leading "W"; -1 when none.
    int LabelWidth(QPainter &Painter) const;

    // The geometry of the last drawing (screen or print).
    const VTGraphScale::TGeometry &LastGeometry() const { return m_geometry; }

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void contextMenuEvent(QContextMenuEvent *Event) override;

private:
    void Draw(QPainter &P, const VTGraphScale::TRectI &R);
    void DrawSeries(QPainter &P, TVTGraphAxis &Series, int Number);
    void DrawLabel(QPainter &P, TVTGraphAxis &Series);
    void DrawWorkingPoint(QPainter &P);
    void ApplyPen(QPainter &P, const TVTGraphAxis &A, int Width = -1) const;
    int Scaled(double N, bool Horizontal) const;
    int TextLine(QPainter &P) const;
    int XPixel(double V) const;
    int YPixel(double V) const;
    void ExportFromMenu();

    TVTGraphAxis m_xAxis;
    TVTGraphAxis m_yAxis;
    TVTGraphAxis m_gridAxis;
    TVTGraphAxis m_values;
    TVTGraphAxis m_arbeitsPunkt;
    TVTGraphAxis m_values2;
    TVTGraphAxis m_values3;

    int m_updateCount = 0;
    bool m_printing = false;
    double m_factorX = 1.0;
    double m_factorY = 1.0;
    bool m_popupDisabled = false;
    QMenu *m_menu = nullptr;
    VTGraphScale::TGeometry m_geometry;
    VTGraphScale::TRectI m_target;
    TVTGraphAxis *m_dragged = nullptr;
};
