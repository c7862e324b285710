/*
 * Draws three percentages of simulated tanks, saving, use ratio and availability, as curves over
 * the tank volume in a window that stays open beside the editor. ExecFrmSpV creates the form, has
 * Fill load the project and the curves, and then shows it. Print later hands the same project and
 * the same chart object to the print request, so the printout shows what Fill last loaded.
 */
#include "uFrmSpV.h"

#include "uGraphPrintField.h"
#include "uGrpTools.h"
#include "uOB5Cls.h"
#include "uSysTools.h"
#include "uVerlaufformLink.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFrmSpV::TFrmSpV(QWidget *Owner) : TRWForm(Owner)
{
    setObjectName(QStringLiteral("FrmSpV"));
    setWindowTitle(QStringLiteral("Speichervergleich"));
    auto *root = new QVBoxLayout(this);
    SpVergleich = new TVTGraph(this);
    SpVergleich->setObjectName(QStringLiteral("SpVergleich"));
    SpVergleich->XDelta = 50;
    SpVergleich->setMinimumSize(560, 340);
    root->addWidget(SpVergleich, 1);
    auto *buttons = new QHBoxLayout;
    BtPrint = new QPushButton(QStringLiteral("&Drucken..."), this);
    BtPrint->setObjectName(QStringLiteral("BtPrint"));
    BtClose = new QPushButton(QStringLiteral("&Schließen"), this);
    BtClose->setObjectName(QStringLiteral("BtClose"));
    buttons->addStretch();
    buttons->addWidget(BtPrint);
    buttons->addWidget(BtClose);
    root->addLayout(buttons);
    resize(680, 460);
    connect(BtClose, &QPushButton::clicked, this, [this] { close(); });
}

void TFrmSpV::FormCreate()
{
    TRWForm::FormCreate();
    // GraphPrintCommands must come first, because EnableGraphPrint works on the form control that
    // it attaches to the form.
    GraphPrintCommands(this, BtPrint, [this](bool Preview) { Print(Preview); });
    EnableGraphPrint(this, BtPrint, true);
}

void TFrmSpV::Fill(TProjekt *Projekt, const QList<TSpeicherInfo> &Infos)
{
    m_projekt = Projekt;
    // The window shows the editor's project and goes with it.
    RegisterVerlaufform(this, Projekt, nullptr);
    TVTGraph *g = SpVergleich;
    g->BeginUpdate();
    g->XAxis()->Einheit = QStringLiteral("L");
    g->YAxis()->Einheit = QStringLiteral("%");
    QStringList y;
    for (int v = 0; v <= 100; v += 10)
        y.append(QString::number(v));
    g->YAxis()->Values = y;
    g->YAxis()->MinValue = 0;
    g->YAxis()->MaxValue = 100;
    QStringList x{QStringLiteral("0")};
    for (const TSpeicherInfo &i : Infos)
        x.append(FloatToStrFixed(i.Volumen, 0));
    g->XAxis()->Values = x;
    g->XAxis()->MinValue = 0;
    // The last entry sets the end of the axis, so Infos has to be sorted by rising volume or
    // larger tanks fall outside it. The lower limit of 1 keeps the axis from having no length: an
    // empty list or a last volume of 0 gives 0 to 1, a last volume of 5000 gives 0 to 5000.
    g->XAxis()->MaxValue = Infos.isEmpty() ? 1 : std::max(1.0, Infos.last().Volumen);
    struct TSerie
    {
        TVTGraphAxis *Axis;
        QColor Farbe;
        const char *Name;
        int LabelY;
    };
    for (const TSerie &s : {TSerie{g->Values(), Qt::blue, "Einsparung", 2}, TSerie{g->Values2(), Qt::red, "Nutzungsgrad", 9},
                            TSerie{g->Values3(), QColor(0, 128, 0), "Verfügbarkeit", 16}}) {
        // Emptying the series first lets Fill run again without the old points staying in the
        // curves.
        s.Axis->Values.clear();
        s.Axis->PenColor = s.Farbe;
        s.Axis->PenWidth = 2;
        s.Axis->Bezeichner = QString::fromUtf8(s.Name);
        s.Axis->LabelPosY = s.LabelY;
    }
    for (const TSpeicherInfo &i : Infos) {
        g->Values()->AddValue(i.Volumen, i.Einsparung);
        g->Values2()->AddValue(i.Volumen, i.Nutzungsgrad);
        g->Values3()->AddValue(i.Volumen, i.Verfuegbarkeit);
    }
    g->EndUpdate();
    g->update();
}

void TFrmSpV::Print(bool Preview)
{
    TPrintInfoRecord rec;
    // Without program settings the request goes out with the sheet list left as TPrintInfoRecord
    // sets it.
    if (TOB5RegistryInfo *s = ProgramSettings())
        rec.Sheets = s->GetSheets(QStringLiteral("SimulationV;Verbraucher;Auffangflachen"));
    rec.Projekt = m_projekt;
    rec.Preview = Preview;
    rec.OnPrintField = GraphPrintFields({{30066, SpVergleich}});
    SendPrintRequest(rec);
}

TFrmSpV *ExecFrmSpV(QWidget *Editor, TProjekt *Projekt, const QList<TSpeicherInfo> &Infos)
{
    TRWFormInit init;
    init.DisableOwner = false;
    auto *form = CreateRWForm<TFrmSpV>(Editor, init, {}, false);
    form->Fill(Projekt, Infos);
    form->show();
    return form;
}
