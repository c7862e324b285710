#pragma once
// The system graph: the required size of a surface, swale, trench or pipe-trench design drawn over
// the soil permeability kf, with the design's own kf as the working point. The curve is worked out
// by the plain functions below (no window needed); the window only shows and prints it.

#include "Urwform.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class TCustomVersickerung;
class TProjekt;
class TVTGraph;

// What the editor hands to the graph window (copied into it).
struct TVGraphExecParams
{
    TProjekt *Projekt = nullptr;
    TCustomVersickerung *System = nullptr;
    // Rain values of the design; each -1 (the design's own) when the design does not use table
    // rain data.
    double r151 = -1;
    double n = -1;
    double t = -1;
    bool UsesTableRainData = false;
    QString Einheit; // unit text of the result axis ("[m²]")
    QString Caption;
};

// The permeability range of the graph.
constexpr double VGraphKfMin = 5e-6;
constexpr double VGraphKfMax = 1e-3;
constexpr double VGraphKfStep = 1e-6;

// The evaluated curve of a design.
struct TVGraphKurve
{
    bool HasArbeitsPunkt = false;
    double ArbeitsPunktKf = 0; // the design's own kf
    double ArbeitsPunktWert = 0;
    int Auswertungen = 0;   // evaluations made along the kf range
    QList<QPointF> Punkte;  // kf, value
    double Maximum = 0;     // largest value of the curve's points
};

// Evaluates the design at its own kf (the working point) and along the kf range. A point is kept
// when its value is at least 0 and below four times the working point's value; without a
// working point the curve stays empty, since there is nothing to measure it against. The
// design's stored values are left as they were, but its results are those of the last
// evaluation: the caller calculates the design again afterwards.
TVGraphKurve BerechneVGraphKurve(TCustomVersickerung &System, double r151, double n, double t);

// The x labels: "0", then 5E-6 to 9E-6, 1E-5 to 9E-5 and 1E-4 to 9E-4, each tagged with its
// leading digit (0 for "0").
struct TVGraphXLabels
{
    QStringList Texte;
    QList<int> Tags;
};
TVGraphXLabels VGraphXLabels();
// Only the labels tagged 1 or 5 are written.
inline bool VGraphXLabelShown(int Tag)
{
    return Tag == 1 || Tag == 5;
}
// The y labels: "0" and the multiples of a sixth of the maximum below it, rounded to integers.
QStringList VGraphYLabels(double Maximum);
// Why a curve has no point, in the user's words; empty when it has points. Einheit is the unit
// text of the result axis ("[m³]").
QString VGraphLeerHinweis(const TVGraphKurve &Kurve, const QString &Einheit);

class TVGraphForm : public TRWForm
{
public:
    explicit TVGraphForm(QWidget *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TVGraphForm"); }
    void FormCreate() override;
    // Shows the design's curve; Sheets is the sheet list for printing (empty: no printing).
    void Fill(const TVGraphExecParams &Params, const QString &Sheets);
    // Commands 105 and 115: the graph's print request.
    void Print(bool Preview);

    const TVGraphKurve &Kurve() const { return m_kurve; }
    const TVGraphXLabels &XLabels() const { return m_xLabels; }
    const QString &Sheets() const { return m_sheets; }

    TVTGraph *VGrafik = nullptr;
    QPushButton *BtPrint = nullptr, *BtClose = nullptr;
    // Says why the chart shows no curve; hidden while there is one.
    QLabel *LHinweis = nullptr;

private:
    TProjekt *m_projekt = nullptr;
    QString m_sheets;
    TVGraphKurve m_kurve;
    TVGraphXLabels m_xLabels;
};

// Creates, fills and shows the system graph window, a non-modal child of the editor.
TVGraphForm *ExecVGraphForm(QWidget *Editor, const TVGraphExecParams &Params, const QString &Sheets);
