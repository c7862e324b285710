/*
 * Evaluates an infiltration design over a range of soil permeabilities and draws the results with
 * the design's own permeability as the working point. ExecVGraphForm creates the window and calls
 * Fill, which gets the points from BerechneVGraphKurve, derives the axis limits and labels, and
 * shows the text of VGraphLeerHinweis when no point is left. Fill also stores the project and the
 * sheet list that Print uses later, so it has to run before printing.
 */
#include "uVGraphForm.h"

#include "uCustomVersickerung.h"
#include "uGraphPrintField.h"
#include "uGrpTools.h"
#include "uOB5Cls.h"
#include "uSysTools.h"
#include "uVerlaufformLink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TVGraphKurve BerechneVGraphKurve(TCustomVersickerung &System, double r151, double n, double t)
{
    TVGraphKurve k;
    double wert = 0;
    // kf -1: the design's own permeability.
    if (System.EvaluateWith(false, wert, r151, n, -1, t)) {
        k.HasArbeitsPunkt = true;
        k.ArbeitsPunktKf = System.kf;
        k.ArbeitsPunktWert = wert;
    }
    // The working point has to be evaluated first because it sets this limit: a result of 25 keeps
    // values from 0 to just below 100. A working result of 0 gives a limit of 0, and then no value
    // can pass.
    const double grenze = 4.0 * k.ArbeitsPunktWert;
    // The step count is fixed by the range, so that rounding of a running sum cannot add or lose
    // an evaluation at the upper end.
    const int schritte = int(std::lround((VGraphKfMax - VGraphKfMin) / VGraphKfStep));
    // The range gives (1e-3 - 5e-6) / 1e-6 = 995 steps, so i ends at 994 and the last kf is
    // 9.99E-4; the upper bound itself is not evaluated.
    for (int i = 0; i < schritte; ++i) {
        const double kf = VGraphKfMin + i * VGraphKfStep;
        double v = 0;
        ++k.Auswertungen;
        if (!k.HasArbeitsPunkt || !System.EvaluateWith(false, v, r151, n, kf, t))
            continue;
        // A NaN fails these comparisons and is dropped too. Maximum is taken from kept points
        // only, so the y axis built from it ends at the highest point drawn.
        if (v >= 0 && v < grenze) {
            k.Punkte.append(QPointF(kf, v));
            k.Maximum = std::max(k.Maximum, v);
        }
    }
    return k;
}

TVGraphXLabels VGraphXLabels()
{
    // Texte and Tags must grow together, since the paint handler looks up the tag by the label's
    // index. The result has 1 + 5 + 18 = 24 entries, of which 5E-6, 1E-5, 5E-5, 1E-4 and 5E-4
    // carry a tag that is written.
    TVGraphXLabels l;
    l.Texte.append(QStringLiteral("0"));
    l.Tags.append(0);
    for (int d = 5; d <= 9; ++d) {
        l.Texte.append(VTGraphScale::WorkingPointXText(d * 1e-6));
        l.Tags.append(d);
    }
    for (const double dekade : {1e-5, 1e-4})
        for (int d = 1; d <= 9; ++d) {
            l.Texte.append(VTGraphScale::WorkingPointXText(d * dekade));
            l.Tags.append(d);
        }
    return l;
}

QStringList VGraphYLabels(double Maximum)
{
    QStringList l{QStringLiteral("0")};
    // Written as a negated comparison so that a NaN ends here as well as 0 or a negative maximum.
    if (!(Maximum > 0))
        return l;
    // Five multiples lie below the maximum; the sixth would be the maximum itself.
    for (int i = 1; i <= 5; ++i)
        l.append(QString::number(Round(i * Maximum / 6.0)));
    return l;
}

// The cases build on each other: the later texts quote the working point's result, so its absence
// must be handled before them.
QString VGraphLeerHinweis(const TVGraphKurve &Kurve, const QString &Einheit)
{
    if (!Kurve.Punkte.isEmpty())
        return QString();
    if (!Kurve.HasArbeitsPunkt)
        return QStringLiteral("Keine Kurve: Die Anlage lässt sich mit ihrem kf-Wert nicht bemessen. "
                              "Die Meldungen der Berechnung nennen den Grund.");
    // The axis unit comes in brackets; inside a sentence "[m³]" has to read "m³".
    QString einheit = Einheit;
    einheit.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (!(Kurve.ArbeitsPunktWert > 0))
        return QStringLiteral("Keine Kurve: Mit dem kf-Wert der Anlage (%1 m/s) ergibt die Bemessung %2 %3, "
                              "also keinen erforderlichen Speicher. Die Kurve zeigt nur Werte zwischen 0 und "
                              "dem Vierfachen dieses Ergebnisses.")
            .arg(VTGraphScale::WorkingPointXText(Kurve.ArbeitsPunktKf),
                 FloatToStrF(Kurve.ArbeitsPunktWert, 8, 2), einheit);
    return QStringLiteral("Keine Kurve: Zwischen kf = 5E-6 und 1E-3 m/s liegt kein Ergebnis zwischen 0 und dem "
                          "Vierfachen des Ergebnisses beim kf-Wert der Anlage (%1 %2).")
        .arg(FloatToStrF(Kurve.ArbeitsPunktWert, 8, 2), einheit);
}

TVGraphForm::TVGraphForm(QWidget *Owner) : TRWForm(Owner)
{
    setObjectName(QStringLiteral("VGraphForm"));
    auto *root = new QVBoxLayout(this);
    VGrafik = new TVTGraph(this);
    VGrafik->setObjectName(QStringLiteral("VGrafik"));
    VGrafik->XDelta = 70;
    VGrafik->AutoResize = true;
    VGrafik->setMinimumSize(560, 360);
    TVTGraphAxis *x = VGrafik->XAxis();
    // The axis uses the same bounds as the evaluation, so the curve's points cannot fall outside
    // it.
    x->AxisType = gat_Logarithmic;
    x->MinValue = VGraphKfMin;
    x->MaxValue = VGraphKfMax;
    x->Einheit = QStringLiteral("[kf]");
    VGrafik->YAxis()->AxisType = gat_Linear;
    VGrafik->Values()->PenColor = QColor(0, 0, 160);
    VGrafik->Values()->PenWidth = 2;
    VGrafik->ArbeitsPunkt()->PenColor = Qt::red;
    root->addWidget(VGrafik, 1);
    LHinweis = new QLabel(this);
    LHinweis->setObjectName(QStringLiteral("LHinweis"));
    LHinweis->setWordWrap(true);
    LHinweis->hide();
    root->addWidget(LHinweis);
    auto *buttons = new QHBoxLayout;
    BtPrint = new QPushButton(QStringLiteral("&Drucken..."), this);
    BtPrint->setObjectName(QStringLiteral("BtPrint"));
    BtClose = new QPushButton(QStringLiteral("&Schließen"), this);
    BtClose->setObjectName(QStringLiteral("BtClose"));
    for (QPushButton *b : {BtPrint, BtClose})
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BtPrint);
    buttons->addWidget(BtClose);
    root->addLayout(buttons);
    resize(700, 480);
    connect(BtClose, &QPushButton::clicked, this, [this] { close(); });

    m_xLabels = VGraphXLabels();
    // QList::value returns 0 for an index outside the list, and tag 0 is not written, so an
    // unexpected ValueNo only hides a label.
    VGrafik->OnPaintXAxis = [this](TVTGraph *, TVTGraphAxis *, int ValueNo, QString &, bool &AllowText, bool &) {
        AllowText = VGraphXLabelShown(m_xLabels.Tags.value(ValueNo));
    };
}

void TVGraphForm::FormCreate()
{
    TRWForm::FormCreate();
    GraphPrintCommands(this, BtPrint, [this](bool Preview) { Print(Preview); });
}

// The design is used only during this call, so the curve does not follow later changes to it. The
// project pointer is kept for printing.
void TVGraphForm::Fill(const TVGraphExecParams &Params, const QString &Sheets)
{
    setWindowTitle(Params.Caption);
    m_projekt = Params.Projekt;
    m_sheets = Sheets;
    // The window prints the editor's project and goes with it.
    RegisterVerlaufform(this, Params.Projekt, nullptr);
    // A sheet list of blanks counts as empty and switches printing off.
    const bool printable = !Sheets.trimmed().isEmpty();
    EnableGraphPrint(this, BtPrint, printable);

    TVTGraph *g = VGrafik;
    g->BeginUpdate();
    // Old points go first, so that a second Fill does not add to the previous curve.
    g->Values()->Values.clear();
    g->ArbeitsPunkt()->Values.clear();
    m_kurve = Params.System ? BerechneVGraphKurve(*Params.System, Params.r151, Params.n, Params.t) : TVGraphKurve{};
    if (m_kurve.HasArbeitsPunkt)
        g->SetArbeitsPunkt(QStringLiteral("P"), m_kurve.ArbeitsPunktKf, m_kurve.ArbeitsPunktWert);
    g->XAxis()->Values = m_xLabels.Texte;
    for (const QPointF &p : m_kurve.Punkte)
        g->Values()->AddValue(p.x(), p.y());
    TVTGraphAxis *y = g->YAxis();
    y->Einheit = Params.Einheit;
    y->MinValue = 0;
    // An empty curve still gets an axis that can be drawn.
    y->MaxValue = m_kurve.Maximum > 0 ? m_kurve.Maximum : 1;
    y->Values = VGraphYLabels(m_kurve.Maximum);
    g->EndUpdate();
    g->update();
    // Without a design the curve is empty too, but then no reason is shown, since the texts all
    // speak of a calculated design.
    const QString hinweis = Params.System ? VGraphLeerHinweis(m_kurve, Params.Einheit) : QString();
    LHinweis->setText(hinweis);
    LHinweis->setVisible(!hinweis.isEmpty());
}

void TVGraphForm::Print(bool Preview)
{
    SendSheetsPrintRequest(m_sheets, m_projekt, Preview, GraphPrintFields({{30069, VGrafik}}));
}

TVGraphForm *ExecVGraphForm(QWidget *Editor, const TVGraphExecParams &Params, const QString &Sheets)
{
    TRWFormInit init;
    // The editor stays usable beside the graph, so the project could go away while the window is
    // open; Fill registers the window with the project for that reason.
    init.DisableOwner = false;
    auto *form = CreateRWForm<TVGraphForm>(Editor, init, {}, false);
    form->Fill(Params, Sheets);
    form->show();
    return form;
}
