#pragma once
// A plain x/y line graph with grid, axis labels and value marks, drawn onto any painter: a paint
// box of the results window (pixels) or the rectangle of a printed template element (device
// pixels of the printer, lengths given in 0.1 mm). The infiltration graph fills it from a design:
// the durations around the governing row on the x axis, the design results on the y axis.
//
// The printed legend of the graph (governing n, r, t and result) comes from the record that the
// infiltration graph fills while it is drawn.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;
class TCustomVersickerung;

// What the last infiltration graph drawn left behind for its legend fields.
struct TVersickerungsGrafikFloatingPoint
{
    int Index = -1;        // governing row
    double Ergebnis = 0;   // governing result value
    QString n, r, t;       // texts of that row
    QString Titel, Einheit, Formelzeichen;
};

// Edges in device units; Right and Bottom are the first units outside.
struct TGraphBounds
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    static TGraphBounds FromRect(const QRect &R) { return {R.left(), R.top(), R.right() + 1, R.bottom() + 1}; }
};

class TCanvasGraph
{
public:
    // ForPrinter: lengths in 0.1 mm converted with the painter device's resolution, margins of
    // 18 mm; on screen one unit is one pixel, margins 80 left and bottom, 40 right and top.
    TCanvasGraph(QPainter *Canvas, bool ForPrinter, const TGraphBounds &Bounds);
    virtual ~TCanvasGraph() = default;

    QPainter *Canvas = nullptr;
    // One point per line: x "=" y, numbers as text.
    QStringList Points;
    // One x grid position per line: x "=" and a blank.
    QStringList XTicks;
    TGraphBounds Bounds;
    int MarginLeft = 0, MarginRight = 0, MarginTop = 0, MarginBottom = 0;
    double ScaleX = 1, ScaleY = 1;
    QString YCaption, XCaption;
    int YPrecision = 8, YDigits = 3;
    int XPrecision = 8, XDigits = 0;

    // Background, then axes and grid, then the curve.
    void DrawGraph();

    // The device position of (X, Y); false when the largest x or y of the points is not above 0.
    bool MapPoint(double X, double Y, QPoint &P) const;
    // Largest x and y of the points, starting from 0.
    void MaxValues(double &MaxX, double &MaxY) const;
    // Step of the horizontal grid lines for the largest y.
    static double GridStep(double MaxY);
    // A length converted with the horizontal or vertical scale, to the nearest unit.
    int UX(double V) const;
    int UY(double V) const;
    // The number before the "=" of a point or tick line; false when it is none.
    static bool LineValue(const QString &Line, bool Second, double &Value);

    // At most this many horizontal grid lines.
    static constexpr int MaxGridLines = 20;

protected:
    void DrawBackground();
    void DrawAxesAndGrid();
    void DrawCurve();
    void TextAt(int X, int Y, const QString &Text, bool Bold, Qt::Alignment Align);
};

class TVersickerungsGrafik : public TCanvasGraph
{
public:
    using TCanvasGraph::TCanvasGraph;

    TCustomVersickerung *System = nullptr;

    // Fills the graph from a design's steps and results: the governing row is the first with the
    // largest positive result; the rows three before to three after it with the same frequency
    // give the x ticks and the points. Without a governing row the graph stays empty. GraphNo 2
    // takes the second result caption (the trench part of a swale-trench).
    void FillFromDesign(TCustomVersickerung *Design, const QStringList &StepList,
                        TVersickerungsGrafikFloatingPoint &Result, int GraphNo, const QStringList &ResultList);
    // The x ticks and points of the rows three before to three after Governing whose frequency
    // (as text with two decimals) is that of the governing row and whose duration is above 0;
    // a point only where the row's result is a number of at least 0.
    void FillAround(TCustomVersickerung *Design, const QStringList &StepList, const QStringList &ResultList,
                    int Governing);
};

// The printed infiltration graph: drawn into Rect of a printer canvas and the legend record
// filled. The print data filler calls this for its graph fields.
void ZeichneVersickerungsGrafik(QPainter *Canvas, const QRectF &Rect, int Nummer, TCustomVersickerung *System,
                                const QStringList &Stufen, const QStringList &Ergebnisse,
                                TVersickerungsGrafikFloatingPoint &Ergebnis);
