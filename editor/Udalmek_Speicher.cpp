// The system editor's storage simulation page: building it, showing the project on it, storing
// it with its checks, the tank-size comparison, the simulation run with its result rows, CSV
// export and retention check, the tank options, and the charts the page opens.
#include "Udalmek.h"

#include "Udalmek_Speicher.h"
#include "Udalmek_Versickerung.h"
#include "Utanlage.h"
#include "uAnteileform.h"
#include "uDebugResults.h"
#include "uOB5ClsDraw.h"
#include "uFrmSpV.h"
#include "uEventClasses.h"
#include "uGruendach.h"
#include "uOB5Cls.h"
#include "uRWFormControl.h"
#include "uRainTabControl.h"
#include "uShellFolders.h"
#include "uSpeichersimulation.h"
#include "uSysTools.h"
#include "uTunnelInputFrm.h"
#include "uVersickerungItem.h"
#include "uVTWinDialogs.h"
#include "uVerlaufform.h"
#include "uVerlaufformLink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Returns the same pointer with its concrete type, so a control can be created, named and assigned
// to its member in one expression.
template <class W> W *Named(W *Widget, const char *Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// Group separators stay off because the field's text() is copied unchanged into the comparison
// list: a volume of 12000 must appear there as 12000, without a separator that depends on the
// locale.
QSpinBox *VolumenEdit(QWidget *Parent, const char *Name, int Maximum)
{
    auto *e = Named(new QSpinBox(Parent), Name);
    e->setRange(0, Maximum);
    e->setSingleStep(100);
    e->setGroupSeparatorShown(false);
    e->setMinimumWidth(90);
    return e;
}

// Stands in a result column of the comparison list when the chosen volume has not been simulated
// yet.
const QString Leer = QStringLiteral("---");

// Runs a handler whenever its watched widget takes the focus.
class TFocusFilter : public QObject
{
public:
    // The watched widget is also the parent, so Qt deletes the filter together with it. Callers
    // can therefore create one with new and drop the pointer.
    TFocusFilter(QWidget *Watched, std::function<void()> Handler) : QObject(Watched), m_handler(std::move(Handler))
    {
        Watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() == QEvent::FocusIn)
            m_handler();
        // False passes the event on. With true the widget would never see its own focus event.
        return false;
    }

private:
    std::function<void()> m_handler;
};

// Holds the caption that SetTankZeilen last wrote to a row. LVVerglEdited compares the visible
// text with it to tell a typed volume from a click on the check box, as both arrive through
// itemChanged.
constexpr int TextRole = Qt::UserRole + 1;

// The rows of the comparison list can be edited with F2 only, and never the chosen volume's row.
class TTankListe : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    void keyPressEvent(QKeyEvent *Event) override
    {
        if (Event->key() == Qt::Key_F2 && state() == QAbstractItemView::EditingState) {
            // F2 during editing cancels it, as Esc does.
            if (QWidget *editor = indexWidget(currentIndex()))
                closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            else
                setCurrentIndex(currentIndex());
            Event->accept();
            return;
        }
        // F2 outside editing lands here as well; where it is the platform's edit key, the
        // EditKeyPressed trigger set by the page makes the base class open the editor.
        QTreeWidget::keyPressEvent(Event);
    }
};
} // namespace

// ------------------------------------------------------------------------------------------
// The page

TSpeicherPage::TSpeicherPage(TAnlageBear *Editor) : m_editor(Editor)
{
    // The constructor creates the controls and connects only what the page can handle alone: the
    // comparison list, its menu and the two hint buttons. Whatever touches the project or another
    // page is connected in TAnlageBear::BuildSpeicherPage.
    setObjectName(QStringLiteral("PSpeicher"));
    // Top: the tank and the run's settings side by side; bottom: the comparison and the result
    // list, which needs the wider share for its long captions.
    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *bottom = new QHBoxLayout;
    root->addLayout(top);
    root->addLayout(bottom, 1);

    // Left: the tank.
    auto *tank = Named(new QGroupBox(QStringLiteral("Regenwasserspeicher"), this), "GBSpeicher");
    auto *tg = new QGridLayout(tank);
    ESpg = VolumenEdit(tank, "ESpg", 99999999);
    // The initial content may be as large as the tank itself: a smaller limit would clamp a
    // stored content and write the clamped value back at the next store.
    ESPI = VolumenEdit(tank, "ESPI", 99999999);
    EKoZu = VolumenEdit(tank, "EKoZu", 999999);
    // r is the next free grid row. caption puts label, field and unit into columns 0 to 2 and
    // raises r with the last of them, so the three share one row; after the three calls the check
    // boxes go on from row 3.
    int r = 0;
    auto caption = [&](const QString &Text, QWidget *Buddy, const QString &Unit) {
        auto *l = new QLabel(Text, tank);
        l->setBuddy(Buddy);
        tg->addWidget(l, r, 0);
        tg->addWidget(Buddy, r, 1);
        tg->addWidget(new QLabel(Unit, tank), r++, 2);
    };
    caption(QStringLiteral("Gewähltes &Nutzvolumen:"), ESpg, QStringLiteral("Liter"));
    caption(QStringLiteral("&Anfangsinhalt:"), ESPI, QStringLiteral("Liter"));
    caption(QStringLiteral("&Konstanter Zufluss:"), EKoZu, QStringLiteral("Liter/Tag"));
    cbnachspeisen = Named(new QCheckBox(QStringLiteral("Nachspeisung mit Trinkwasser berücksichtigen"), tank), "cbnachspeisen");
    tg->addWidget(cbnachspeisen, r++, 0, 1, 3);
    CBGartenBw = Named(new QCheckBox(QStringLiteral("Gartenbewässerung nur bei starker Trockenheit"), tank), "CBGartenBw");
    SpeedButton2 = Named(new QToolButton(tank), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("?"));
    SpeedButton2->setToolTip(QStringLiteral("Hinweis zur Gartenbewässerung"));
    auto *garten = new QHBoxLayout;
    garten->addWidget(CBGartenBw);
    garten->addWidget(SpeedButton2);
    garten->addStretch();
    tg->addLayout(garten, r++, 0, 1, 3);
    CBRWNTankoptionen = Named(new QCheckBox(QStringLiteral("Gesonderte Tankeinstellung:"), tank), "CBRWNTankoptionen");
    BtRWNTankoptionen = Named(new QPushButton(QStringLiteral("Tankoptionen..."), tank), "BtRWNTankoptionen");
    // Matches the unchecked box beside it. CBRWNTankoptionenClick keeps the two in step from then
    // on.
    BtRWNTankoptionen->setEnabled(false);
    tg->addWidget(CBRWNTankoptionen, r, 0, 1, 2);
    tg->addWidget(BtRWNTankoptionen, r++, 2);
    CB0Wasserbedarf = Named(new QCheckBox(QStringLiteral("Simulationszeiten ohne Wasserbedarf ignorieren"), tank),
                            "CB0Wasserbedarf");
    CB0WasserbedarfSkip = Named(new QCheckBox(QStringLiteral("Ausbl."), tank), "CB0WasserbedarfSkip");
    auto *ohne = new QHBoxLayout;
    ohne->addWidget(CB0Wasserbedarf);
    ohne->addWidget(CB0WasserbedarfSkip);
    ohne->addStretch();
    tg->addLayout(ohne, r++, 0, 1, 3);
    // The switch exists for diagnosis only; otherwise days without demand are always left out.
    CB0WasserbedarfSkip->setChecked(true);
    CB0WasserbedarfSkip->setVisible(ParamExists(QStringLiteral("DEBUG")));
    tg->setColumnStretch(1, 1);
    top->addWidget(tank, 1);

    // Right top: retention check.
    auto *rrs = Named(new QGroupBox(QStringLiteral("Regenrückhaltung"), this), "GBRWNRRS");
    auto *rg = new QGridLayout(rrs);
    CBRWNCheckRRS = Named(new QCheckBox(QStringLiteral("Überprüfung der Verwendbarkeit als Regenrückhaltespeicher"), rrs),
                          "CBRWNCheckRRS");
    LRWNRRS1 = Named(new QLabel(QStringLiteral("Konstanter Drosselabfluss:"), rrs), "LRWNRRS1");
    seRWNRRSDrossel = Named(new QDoubleSpinBox(rrs), "seRWNRRSDrossel");
    seRWNRRSDrossel->setRange(0, 9999);
    seRWNRRSDrossel->setDecimals(2);
    seRWNRRSDrossel->setSingleStep(0.1);
    seRWNRRSDrossel->setValue(1);
    LRWNRRS1->setBuddy(seRWNRRSDrossel);
    LRWNRRS2 = Named(new QLabel(QStringLiteral("l/s"), rrs), "LRWNRRS2");
    sbtnRWNRRSAss = Named(new QToolButton(rrs), "sbtnRWNRRSAss");
    sbtnRWNRRSAss->setText(QStringLiteral("Assistent..."));
    sbtnRWNRRSAss->setToolTip(QStringLiteral("Assistent für Niederschlagsdaten"));
    sbtnRWNRRSSelect = Named(new QToolButton(rrs), "sbtnRWNRRSSelect");
    sbtnRWNRRSSelect->setText(QStringLiteral("Bemessungsregen..."));
    sbtnRWNRRSSelect->setToolTip(QStringLiteral("Niederschlagsdaten zur gesonderten Bemessung auswählen"));
    rg->addWidget(CBRWNCheckRRS, 0, 0, 1, 4);
    rg->addWidget(LRWNRRS1, 1, 0);
    rg->addWidget(seRWNRRSDrossel, 1, 1);
    rg->addWidget(LRWNRRS2, 1, 2);
    auto *rb = new QHBoxLayout;
    rb->addWidget(sbtnRWNRRSAss);
    rb->addWidget(sbtnRWNRRSSelect);
    rb->addStretch();
    rg->addLayout(rb, 2, 0, 1, 4);
    rg->setColumnStretch(3, 1);
    // The starting state fits the unchecked retention box; CBRWNCheckRRSClick enables the same
    // five controls once the box is set.
    for (QWidget *w : std::initializer_list<QWidget *>{seRWNRRSDrossel, LRWNRRS1, LRWNRRS2, sbtnRWNRRSAss, sbtnRWNRRSSelect})
        w->setEnabled(false);

    // Right: duration and surcharge.
    GroupBox6 = Named(new QGroupBox(QStringLiteral("Simulationsdauer"), this), "GroupBox6");
    auto *dg = new QVBoxLayout(GroupBox6);
    Label3 = Named(new QLabel(QStringLiteral("Simulierter Zeitraum:"), GroupBox6), "Label3");
    SBDauer = Named(new QSlider(Qt::Horizontal, GroupBox6), "SBDauer");
    // A placeholder range until rain data is known. UpdateDurationRange sets the real maximum, and
    // it has to do so before a stored duration is shown, because the slider clamps values outside
    // its range.
    SBDauer->setRange(1, 1);
    SBDauer->setPageStep(1);
    LDauer = Named(new QLabel(GroupBox6), "LDauer");
    LDauer->setWordWrap(true);
    Label3->setBuddy(SBDauer);
    dg->addWidget(Label3);
    dg->addWidget(SBDauer);
    dg->addWidget(LDauer);
    GBRWSZuschlag = Named(new QGroupBox(QStringLiteral("Zuschlag/Abzug zur Niederschlagsmenge"), this), "GBRWSZuschlag");
    // A plain group box does not paint its own background, so without this the yellow that
    // SetZuschlagMarkiert puts into the palette would not show.
    GBRWSZuschlag->setAutoFillBackground(true);
    auto *zg = new QVBoxLayout(GBRWSZuschlag);
    SBRain = Named(new QSlider(Qt::Horizontal, GBRWSZuschlag), "SBRain");
    // The value is a percentage: -20 takes a fifth off the rainfall, 20 adds a fifth. Keys and
    // page steps move by 5, while dragging can reach the values in between.
    SBRain->setRange(-100, 100);
    SBRain->setTickInterval(5);
    SBRain->setSingleStep(5);
    SBRain->setPageStep(5);
    SBRain->setTickPosition(QSlider::TicksBelow);
    LRain = Named(new QLabel(QStringLiteral("0% Zuschlag"), GBRWSZuschlag), "LRain");
    zg->addWidget(SBRain);
    zg->addWidget(LRain);
    auto *right = new QVBoxLayout;
    right->addWidget(rrs);
    right->addWidget(GroupBox6);
    right->addWidget(GBRWSZuschlag);
    right->addStretch();
    top->addLayout(right, 1);

    // Bottom left: tank-size comparison.
    auto *vergl = Named(new QGroupBox(QStringLiteral("Vergleich der Speichergrößen"), this), "GBVergl");
    auto *vg = new QGridLayout(vergl);
    // Column 0 holds the volume, columns 1 to 3 the results that TTankZeile carries in Sub, so
    // column c belongs to Sub index c - 1.
    LVVergl = Named(new TTankListe(vergl), "LVVergl");
    LVVergl->setColumnCount(4);
    LVVergl->setHeaderLabels({QStringLiteral("Volumen (l)"), QStringLiteral("Einsparung"), QStringLiteral("Nutzungsgrad"),
                              QStringLiteral("Verfügbarkeit")});
    LVVergl->setRootIsDecorated(false);
    // With this single trigger a double click does not open an editor. Which rows can be edited at
    // all is decided by the item flags in SetTankZeilen.
    LVVergl->setEditTriggers(QAbstractItemView::EditKeyPressed);
    LVVergl->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    LVVergl->setMinimumHeight(LVVergl->fontMetrics().height() * 9);
    BtLeeren = Named(new QPushButton(QStringLiteral("Zurücksetzen"), vergl), "BtLeeren");
    SpeedButton5 = Named(new QToolButton(vergl), "SpeedButton5");
    SpeedButton5->setText(QStringLiteral("?"));
    SpeedButton5->setToolTip(QStringLiteral("Hinweis zum Vergleich der Speichergrößen"));
    vg->addWidget(LVVergl, 0, 0, 1, 3);
    vg->addWidget(SpeedButton5, 1, 0);
    vg->addWidget(BtLeeren, 1, 2);
    vg->setColumnStretch(1, 1);
    bottom->addWidget(vergl, 2);

    // Bottom right: results.
    auto *res = Named(new QGroupBox(QStringLiteral("Ergebnisse der Speichersimulation"), this), "GBSpeicherErgebnis");
    auto *resl = new QVBoxLayout(res);
    LVSpeicher = Named(new QTreeWidget(res), "LVSpeicher");
    LVSpeicher->setColumnCount(2);
    LVSpeicher->setHeaderHidden(true);
    LVSpeicher->setRootIsDecorated(false);
    LVSpeicher->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVSpeicher->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The captions are long sentences: the first column takes the longest, the values follow.
    const QFontMetrics fm = LVSpeicher->fontMetrics();
    const int breite = fm.horizontalAdvance(QStringLiteral("Die Anzahl der Überläufe während der Simulationszeit beträgt")) + 24;
    LVSpeicher->setColumnWidth(0, breite);
    LVSpeicher->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("99999,999 m³")) + 12);
    resl->addWidget(LVSpeicher);
    bottom->addWidget(res, 3);

    VGPopupMenu = Named(new QMenu(this), "VGPopupMenu");
    Speichergrenvorgabeberechnen1 = VGPopupMenu->addAction(QStringLiteral("&Vorbemessung des Regenspeichers"));
    Speichergrenvorgabeberechnen1->setObjectName(QStringLiteral("Speichergrenvorgabeberechnen1"));
    Datengitterleeren1 = VGPopupMenu->addAction(QStringLiteral("&Datengitter leeren"));
    Datengitterleeren1->setObjectName(QStringLiteral("Datengitterleeren1"));
    for (QWidget *w : std::initializer_list<QWidget *>{this, LVVergl}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &Pos) { VGPopupMenu->popup(w->mapToGlobal(Pos)); });
    }
    connect(Datengitterleeren1, &QAction::triggered, this, [this] { BtLeerenClick(); });
    connect(BtLeeren, &QPushButton::clicked, this, [this] { BtLeerenClick(); });
    // SetTankZeilen raises itemChanged for the texts it writes itself, and m_filling keeps those
    // out. Of the user's changes only column 0 counts, as the other columns show results.
    connect(LVVergl, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *Item, int Column) {
        if (!m_filling && Column == 0)
            LVVerglEdited(Item);
    });
    connect(SpeedButton2, &QToolButton::clicked, this, [] {
        ShowMessageForm(QStringLiteral(
            "Die Option \"...nur bei Trockenheit\" setzt den Schwellenwert der Gartenbewässerung auf 0,5mm. Fällt an "
            "einem Tag mehr als 0,5mm Niederschlag, dann wird mit dieser Option der Bedarf der reinen "
            "Gartenbewässerungen ausserhalb eines Gewächshauses komplett unterdrückt."));
    });
    connect(SpeedButton5, &QToolButton::clicked, this, [] {
        ShowMessageForm(QStringLiteral("Auswählen und mit [F2] ein weiteres gewünschtes Nutzvolumen eintragen. Mit dem "
                                       "Häkchen eine Speichergröße für die nächste Berechnung reservieren."));
    });
    // Gives the list its rows before a project is shown. LoadSpeicherPage replaces them later with
    // rows for the stored volume.
    SetTankZeilen(LeereTankZeilen(QStringLiteral("0")));
}

// Reads the list back into plain values, so that the editor's functions can work on rows without
// touching widgets; SetTankZeilen is the way back. Sub gets exactly three entries per row. The
// chosen volume's row has no check box and therefore reads as unchecked.
QList<TTankZeile> TSpeicherPage::TankZeilen() const
{
    QList<TTankZeile> zeilen;
    for (int i = 0; i < LVVergl->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LVVergl->topLevelItem(i);
        TTankZeile z;
        z.Caption = item->text(0);
        z.Checked = item->checkState(0) == Qt::Checked;
        for (int c = 1; c < 4; ++c)
            z.Sub.append(item->text(c));
        zeilen.append(z);
    }
    return zeilen;
}

// Makes the list match Zeilen but reuses the items already there, so the user's selection survives
// a refresh of the same rows. m_filling must be set for the whole time: otherwise the first
// setText would reach LVVerglEdited, which calls this method again.
void TSpeicherPage::SetTankZeilen(const QList<TTankZeile> &Zeilen)
{
    m_filling = true;
    // Surplus rows go from the end, so the remaining indexes stay valid. With five rows shown and
    // three given, rows 4 and 3 are deleted and rows 0 to 2 are overwritten below.
    while (LVVergl->topLevelItemCount() > Zeilen.size())
        delete LVVergl->topLevelItem(LVVergl->topLevelItemCount() - 1);
    for (int i = 0; i < Zeilen.size(); ++i) {
        QTreeWidgetItem *item = i < LVVergl->topLevelItemCount() ? LVVergl->topLevelItem(i) : new QTreeWidgetItem(LVVergl);
        const TTankZeile &z = Zeilen[i];
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The chosen volume's row mirrors ESpg. It gets neither edit nor check flag, so that the
        // volume can be changed in one place only.
        if (i != GewaehlteTankZeile)
            flags |= Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
        item->setFlags(flags);
        item->setText(0, z.Caption);
        // Must be written together with the text. An outdated copy would make the next click on
        // the check box look like a new volume.
        item->setData(0, TextRole, z.Caption);
        if (i != GewaehlteTankZeile)
            item->setCheckState(0, z.Checked ? Qt::Checked : Qt::Unchecked);
        for (int c = 0; c < 3; ++c) {
            // value() yields an empty text when Sub is shorter than three, so rows without results
            // need no special case.
            item->setText(c + 1, z.Sub.value(c));
            item->setTextAlignment(c + 1, Qt::AlignRight | Qt::AlignVCenter);
        }
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_filling = false;
    LVVergl->viewport()->update();
}

void TSpeicherPage::LVVerglEdited(QTreeWidgetItem *Item)
{
    // The index is -1 for an item that is not a top-level row; such an item is ignored, as is the
    // chosen volume's row.
    const int row = LVVergl->indexOfTopLevelItem(Item);
    // A click on the check box changes the check state only; the text stays as it was.
    if (row < 0 || row == GewaehlteTankZeile || Item->text(0) == Item->data(0, TextRole).toString())
        return;
    m_editor->OnModify();
    QList<TTankZeile> zeilen = TankZeilen();
    // The row read from the list already holds the typed text. Whatever the row contains after
    // this call is shown by SetTankZeilen and becomes the new reference text for the next
    // comparison.
    TankZeileBearbeitet(zeilen[row], Item->text(0));
    SetTankZeilen(zeilen);
}

// Runs on each change of ESpg, typed or set by code. The results in the row belong to the former
// volume, so they give way to the dashes together with the new caption.
void TSpeicherPage::GewaehlteZeileAktualisieren()
{
    QList<TTankZeile> zeilen = TankZeilen();
    if (zeilen.size() <= GewaehlteTankZeile)
        return;
    zeilen[GewaehlteTankZeile].Caption = ESpg->text();
    zeilen[GewaehlteTankZeile].Sub = QStringList{Leer, Leer, Leer};
    SetTankZeilen(zeilen);
}

// Resets the display only: check marks, typed volumes and results vanish, and fresh rows with the
// current volume appear. The project's results and its SimulationFinished flag are not touched
// here, unlike in ResetSpeicherVergleichsliste.
void TSpeicherPage::BtLeerenClick()
{
    LVVergl->clear();
    SetTankZeilen(LeereTankZeilen(ESpg->text()));
}

// Appends and does not clear, so the retention check can put its rows below those of the
// simulation. RunSpeichersimulation empties the list when it starts.
void TSpeicherPage::AddErgebnisZeilen(const QList<TErgebnisZeile> &Zeilen)
{
    for (const TErgebnisZeile &z : Zeilen) {
        auto *item = new QTreeWidgetItem(LVSpeicher);
        item->setText(0, z.first);
        item->setText(1, z.second);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TSpeicherPage::SetZuschlagMarkiert(bool On)
{
    ZuschlagMarkiert = On;
    // Starting from the parent's palette each time means that switching the mark off restores the
    // page's normal colours without having to remember them.
    QPalette p = GBRWSZuschlag->parentWidget()->palette();
    if (On)
        p.setColor(QPalette::Window, Qt::yellow);
    GBRWSZuschlag->setPalette(p);
}

// ------------------------------------------------------------------------------------------
// The editor's side

void TAnlageBear::BuildSpeicherPage()
{
    // Puts the real page in place of the widget that has held the tab so far, then connects the
    // controls whose changes concern the project or other pages.
    Speicher = new TSpeicherPage(this);
    QWidget *old = Pages[pgSpeicher];
    // Asked before the tab is removed, because removing the current tab makes another one current
    // and the user would end up on a different page.
    const bool current = TabbedNotebook1->currentIndex() == pgSpeicher;
    TabbedNotebook1->removeTab(pgSpeicher);
    TabbedNotebook1->insertTab(pgSpeicher, Speicher, EditorPageCaption(pgSpeicher));
    if (current)
        TabbedNotebook1->setCurrentIndex(pgSpeicher);
    Pages[pgSpeicher] = Speicher;
    m_pageBuilt[pgSpeicher] = true;
    // removeTab only takes the widget out of the notebook and does not delete it. It is freed
    // after Pages already points to its successor.
    delete old;

    TSpeicherPage *s = Speicher;
    for (QSpinBox *e : {s->ESPI, s->EKoZu})
        connect(e, qOverload<int>(&QSpinBox::valueChanged), this, [this] { OnModify(); });
    connect(s->seRWNRRSDrossel, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { OnModify(); });
    // clicked is emitted for user actions but not by setChecked, so showing a project does not run
    // OnModify through these boxes. The number fields and sliders above and below use
    // valueChanged, which code triggers too; LoadSpeicherPage brackets its changes with
    // BeginUpdate and EndUpdate.
    for (QCheckBox *c : {s->cbnachspeisen, s->CBGartenBw, s->CB0Wasserbedarf, s->CB0WasserbedarfSkip})
        connect(c, &QCheckBox::clicked, this, [this] { OnModify(); });
    connect(s->ESpg, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
        OnModify();
        Speicher->GewaehlteZeileAktualisieren();
    });
    connect(s->SBDauer, &QSlider::valueChanged, this, [this] {
        OnModify();
        ShowDuration();
    });
    connect(s->SBRain, &QSlider::valueChanged, this, [this] { SBRainChange(true); });
    // Entering the sliders refreshes their ranges from the rain data.
    new TFocusFilter(s->SBDauer, [this] { UpdateDurationRange(); });
    // Without daily values a surcharge has no meaning for the simulation, so the slider returns to
    // 0. If it stood elsewhere, setValue emits valueChanged, and SBRainChange(true) then writes
    // the 0 into the project as well.
    new TFocusFilter(s->SBRain, [this] {
        if (!m_projekt->RainTabControl()->HasDailyData()) {
            Speicher->SBRain->setRange(-100, 100);
            Speicher->SBRain->setValue(0);
        }
    });
    // True allows the click to change the type of the infiltration design, after a question.
    // LoadSpeicherPage calls the same method with false.
    connect(s->CBRWNCheckRRS, &QCheckBox::clicked, this, [this] {
        OnModify();
        CBRWNCheckRRSClick(true);
    });
    connect(s->CBRWNTankoptionen, &QCheckBox::clicked, this, [this](bool Checked) {
        OnModify();
        CBRWNTankoptionenClick();
        // Only ticking the box opens the dialog; clearing it just unlocks the volume fields again.
        if (Checked && !IsUpdating())
            BtRWNTankoptionenClick();
    });
    connect(s->BtRWNTankoptionen, &QPushButton::clicked, this, [this] { BtRWNTankoptionenClick(); });
    // The result takes the way through the field rather than straight into the project: its
    // valueChanged marks the project as modified and updates the chosen row of the comparison
    // list.
    connect(s->Speichergrenvorgabeberechnen1, &QAction::triggered, this, [this] {
        Speicher->ESpg->setValue(Vorbemessung(*m_projekt));
    });
    connect(s->sbtnRWNRRSAss, &QToolButton::clicked, this, [this] { BtRRComfortSelectClick(); });
    // Only a refusal by the user stops here. If the check could not be prepared for another
    // reason, declined stays false and the choice of rain data opens all the same.
    connect(s->sbtnRWNRRSSelect, &QToolButton::clicked, this, [this] {
        bool declined = false;
        PrepareRetentionCheck(&declined);
        if (!declined)
            BtRRWahlClick(false);
    });
    // The rain-dependent controls stay disabled until SpeicherRainDataShown reports loaded data.
    EnableStorageByRainData(false);
}

void TAnlageBear::LoadSpeicherPage()
{
    TSpeicherPage *s = Speicher;
    // The setValue calls below emit valueChanged just like user input does. The update bracket
    // tells the editor that the page is being filled, not edited.
    BeginUpdate();
    s->ESpg->setValue(m_projekt->Grosse);
    s->ESPI->setValue(m_projekt->Inhalt);
    s->EKoZu->setValue(m_projekt->Konstanterzufluss);
    // Has to come before the stored duration is set. With the initial range of 1 to 1, a duration
    // of 10 would be clamped to 1.
    UpdateDurationRange();
    s->SBRain->setValue(m_projekt->Zuschlag);
    // setValue emits nothing if the slider already stands at the stored value, so the label would
    // keep the rainfall of the previous project without this call. The same holds for ShowDuration
    // after the duration.
    SBRainChange(false);
    s->SBDauer->setValue(m_projekt->Dauer);
    ShowDuration();
    s->cbnachspeisen->setChecked(m_projekt->nachspeisen);
    s->CBRWNTankoptionen->setChecked(m_projekt->SpeichersimulationTankOptionen()->Aktiv);
    // setChecked does not emit clicked, so the fields that depend on the box are brought in line
    // by hand.
    CBRWNTankoptionenClick();
    s->CBGartenBw->setChecked(m_projekt->Bewasserung);
    s->CBRWNCheckRRS->setChecked(m_projekt->PruefeAlsRRS);
    // Showing a stored project must not switch the infiltration page's type: only the controls
    // that belong to the box follow it here.
    CBRWNCheckRRSClick(false);
    s->CB0Wasserbedarf->setChecked(m_projekt->TageMit0BedarfIgnorieren);
    // The project's setting is shown only where the switch can be seen. Elsewhere it is set to
    // true whatever was stored. isVisible alone would not do, as it is also false while another
    // tab is in front, hence the second test for DEBUG.
    s->CB0WasserbedarfSkip->setChecked(s->CB0WasserbedarfSkip->isVisible() || ParamExists(QStringLiteral("DEBUG"))
                                           ? m_projekt->TageMit0BedarfSkippen
                                           : true);
    // Comparison rows and result list may still show the previous project. This comes after the
    // volume was set, because the rows take their caption from that field.
    s->SetTankZeilen(LeereTankZeilen(s->ESpg->text()));
    s->LVSpeicher->clear();
    EndUpdate();
}

// Writes the page into the project and returns whether there is a volume above 0 to work with. The
// inner block holds the storing state only while the project is written; showing the corrected
// values comes after it.
bool TAnlageBear::StoreSpeicherPage(bool CheckTankOptions)
{
    TSpeicherPage *s = Speicher;
    bool result = false;
    {
        TStateGuard storing(m_state, asStoringPages);
        TSpeichersimulationTankOptionen *opt = m_projekt->SpeichersimulationTankOptionen();
        m_projekt->Grosse = s->ESpg->value();
        m_projekt->Inhalt = s->ESPI->value();
        m_projekt->Konstanterzufluss = s->EKoZu->value();
        m_projekt->nachspeisen = s->cbnachspeisen->isChecked();
        // A box that is ticked but disabled counts as off, so the tank options take effect only
        // where the user can choose them.
        opt->Aktiv = s->CBRWNTankoptionen->isEnabled() && s->CBRWNTankoptionen->isChecked();
        if (CheckTankOptions && opt->Aktiv)
            for (const TSpeicherMeldung &m : CheckSchalthysterese(*opt, m_projekt->Grosse))
                AddFehler(m.Meldung, 3, true, QString(), m.Auswirkung);
        m_projekt->Bewasserung = s->CBGartenBw->isChecked();
        m_projekt->PruefeAlsRRS = s->CBRWNCheckRRS->isChecked();
        m_projekt->SetZuschlag(s->SBRain->value());
        m_projekt->Dauer = s->SBDauer->value();
        m_projekt->TageMit0BedarfIgnorieren = s->CB0Wasserbedarf->isChecked();
        m_projekt->TageMit0BedarfSkippen = s->CB0WasserbedarfSkip->isChecked();
        result = m_projekt->Grosse > 0;
        // A volume of 0 is replaced by the pre-dimensioned one. This stands after the other inputs
        // were stored, since Vorbemessung works on the project and not on the page. The method
        // returns false only if that leaves no volume above 0 either.
        if (!result) {
            m_projekt->Grosse = Vorbemessung(*m_projekt);
            result = m_projekt->Grosse > 0;
        }
        // Comes last because the pre-dimensioning above may just have changed the volume that
        // limits the content.
        m_projekt->Inhalt = BegrenzeInhalt(m_projekt->Inhalt, m_projekt->Grosse);
    }
    s->LVVergl->viewport()->update();
    // The page shows what storing changed (a clamped content, a pre-dimensioned volume). Saving
    // and printing store the page too: the results of a finished run stay on it, and only a new
    // chosen volume leaves its comparison row without results.
    BeginUpdate();
    if (s->ESpg->value() != m_projekt->Grosse)
        s->ESpg->setValue(m_projekt->Grosse);
    if (s->ESPI->value() != m_projekt->Inhalt)
        s->ESPI->setValue(m_projekt->Inhalt);
    EndUpdate();
    return result;
}

// Takes the rows from the list, lets the free function of the same name work on them and the
// project, and writes them back. The leading :: is essential, since without it the name would mean
// this member. ShowTankVariants below follows the same pattern.
void TAnlageBear::StoreTankVariants()
{
    QList<TTankZeile> zeilen = Speicher->TankZeilen();
    ::StoreTankVariants(zeilen, Speicher->ESpg->text(), *m_projekt);
    Speicher->SetTankZeilen(zeilen);
}

void TAnlageBear::ShowTankVariants()
{
    QList<TTankZeile> zeilen = Speicher->TankZeilen();
    ::ShowTankVariants(zeilen, *m_projekt);
    Speicher->SetTankZeilen(zeilen);
}

void TAnlageBear::ResetSpeicherVergleichsliste(bool Clear)
{
    // Can be called before the storage page is built, in which case there is nothing to reset.
    if (!Speicher)
        return;
    QList<TTankZeile> zeilen = Speicher->TankZeilen();
    ResetTankZeilen(zeilen, Clear);
    Speicher->SetTankZeilen(zeilen);
    m_results.DemandPresent = false;
    m_results.AreasPresent = false;
    // Declares the stored results outdated: the comparison and the rain chart on this page test
    // this flag and start a new simulation when it is false.
    m_projekt->SimulationFinished = false;
}

// Derives the longest possible duration from the rain data. It runs when a project is shown, when
// rain data arrives and when the slider takes the focus.
void TAnlageBear::UpdateDurationRange()
{
    TSpeicherPage *s = Speicher;
    TRainTabControl *rain = m_projekt->RainTabControl();
    const int maximum = DauerMaximum(rain->Von, rain->Bis, rain->GetDayCount());
    // A shorter range can clamp the slider's value. Without the blocker that would emit
    // valueChanged, and merely entering the slider could mark the project as modified.
    const QSignalBlocker block(s->SBDauer);
    s->SBDauer->setRange(1, maximum);
    for (QWidget *w : std::initializer_list<QWidget *>{s->LDauer, s->SBDauer, s->GroupBox6})
        w->setEnabled(true);
    // The blocker also holds back the update of the text, so it is done here.
    ShowDuration();
}

void TAnlageBear::ShowDuration()
{
    TSpeicherPage *s = Speicher;
    // Both conditions are needed: the file can have vanished from the disk since it was loaded, or
    // it can exist without having been loaded yet.
    if (!HasRainDataFile() || !m_rainDataLoaded)
        s->LDauer->setText(QStringLiteral("Es wurden keine Niederschlagsdaten geöffnet."));
    else
        s->LDauer->setText(DauerText(s->SBDauer->value()));
}

// Modify decides the direction. True carries the slider's value into the project, false carries
// the project's value to the slider. Either way the yellow mark goes and the label is written
// anew.
void TAnlageBear::SBRainChange(bool Modify)
{
    TSpeicherPage *s = Speicher;
    if (s->ZuschlagMarkiert)
        s->SetZuschlagMarkiert(false);
    if (Modify) {
        m_projekt->SetZuschlag(s->SBRain->value());
        OnModify();
    } else if (s->SBRain->value() != m_projekt->Zuschlag) {
        // A refresh (new rain data, an opened project) shows the project's surcharge: the
        // slider may still hold the position of before, which must not replace it.
        const QSignalBlocker block(s->SBRain);
        s->SBRain->setValue(m_projekt->Zuschlag);
    }
    // Must follow the step above, as the rainfall with surcharge is asked from the project and
    // would otherwise still reflect the former percentage.
    s->LRain->setText(ZuschlagText(s->SBRain->value(), m_projekt->GetJahresniederschlag(),
                                   m_projekt->GetJahresniederschlagMitZuschlag()));
}

// Switches the controls that need rain data and also colours the place name and the table title:
// the highlight colour stands for loaded data, the normal text colour for none.
void TAnlageBear::EnableStorageByRainData(bool Enabled)
{
    TSpeicherPage *s = Speicher;
    if (!s)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{s->SBRain, s->LRain, s->Label3, s->LDauer, s->SBDauer, s->GroupBox6})
        w->setEnabled(Enabled);
    const QColor colour = Enabled ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText);
    for (QLabel *l : {ENPOrtsname, Raintabtitle}) {
        // Changing a copy of the label's own palette replaces the text colour alone and keeps its
        // other colours.
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
    if (Enabled)
        ShowDuration();
    else
        s->LDauer->setText(QStringLiteral("Es wurden keine Niederschlagsdaten geöffnet."));
}

void TAnlageBear::SpeicherRainDataShown(bool Loaded)
{
    if (!Speicher)
        return;
    EnableStorageByRainData(Loaded);
    if (Loaded) {
        // The range comes first, since the maximum read below is the one it sets. Both steps block
        // the slider's signals, so loading rain data does not pass for a change by the user, and
        // the text needs the explicit ShowDuration.
        UpdateDurationRange();
        // New rain data: the whole series is simulated.
        const QSignalBlocker block(Speicher->SBDauer);
        Speicher->SBDauer->setValue(Speicher->SBDauer->maximum());
        ShowDuration();
    } else {
        const QSignalBlocker block(Speicher->SBDauer);
        // With data the range begins at 1, so it is lowered first; otherwise setValue(0) would be
        // clamped to 1.
        Speicher->SBDauer->setRange(0, 1);
        Speicher->SBDauer->setValue(0);
    }
    // The label quotes the annual rainfall, which changes with the rain data even if the
    // percentage stays the same.
    SBRainChange(false);
}

// Looks at the disk at each call, so a file that was moved or deleted while the editor is open
// counts as missing from then on.
bool TAnlageBear::HasRainDataFile() const
{
    const QString file = m_projekt->RainTabControl()->FileName;
    return !file.isEmpty() && QFileInfo::exists(file);
}

void TAnlageBear::CBRWNTankoptionenClick()
{
    TSpeicherPage *s = Speicher;
    // Button and volume fields are opposites: with the box ticked the two volumes come from the
    // tank dialog, and typing over them would contradict the tank.
    const bool on = s->CBRWNTankoptionen->isChecked();
    s->BtRWNTankoptionen->setEnabled(on);
    // The tank decides the volumes then.
    s->ESpg->setEnabled(!on);
    s->ESPI->setEnabled(!on);
}

void TAnlageBear::BtRWNTankoptionenClick()
{
    TSpeicherPage *s = Speicher;
    TSpeichersimulationTankOptionen *opt = m_projekt->SpeichersimulationTankOptionen();
    auto *dialog = new TTunnelInputFrm(this);
    // Read after it closed: the dialog is freed here, not when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->FormCreate();
    dialog->Loaded();
    dialog->SetData(*opt, s->ESpg->value());
    const int result = dialog->exec();
    // 1 is the result of an accepted dialog. After a cancel, options, volume and content stay as
    // they were.
    if (result == 1) {
        dialog->GetData(*opt);
        // The chosen volume is the content of the tank when filled to its maximum height. Dividing
        // by 1000.0 keeps the fraction: a height of 2500 gives 2.5, whereas an integer division
        // would give 2.
        s->ESpg->setValue(int(Round(opt->GetVolumenBeiHoehe(TTunnelRWNFuellstandsRechner::MaxHoehe / 1000.0))));
        // The position of the dialog's slider sets the initial content. It is read while the
        // dialog still exists, which is why the delete comes last.
        s->ESPI->setValue(int(Round(dialog->VolumeAtSlider())));
        OnModify();
    }
    delete dialog;
}

// Switch tells a click from a refresh. With false only the dependent controls follow the box; with
// true the active infiltration design may be changed, too, provided the user agrees.
void TAnlageBear::CBRWNCheckRRSClick(bool Switch)
{
    TSpeicherPage *s = Speicher;
    bool on = s->CBRWNCheckRRS->isChecked();
    if (on && Switch && m_vers) {
        // The check designs the active infiltration design as retention storage: the user's
        // design of another type is only switched when the user agrees.
        if (GetAnlagentyp() != viRS && !ConfirmRetentionDesignChange({RetentionTypeChangeText()})) {
            // After a refusal the box is cleared again, and on follows it so that the loop below
            // disables the controls.
            const QSignalBlocker block(s->CBRWNCheckRRS);
            s->CBRWNCheckRRS->setChecked(false);
            on = false;
        } else {
            // Tested again because this branch is also reached when the design already is of the
            // retention type and no question was asked.
            if (GetAnlagentyp() != viRS) {
                SelectAnlagentyp(viRS);
                Anlagentypwechsel();
            }
            // A design that does not accept the present kind of rain data cannot be calculated, so
            // the choice of rain data opens right away.
            if (TCustomVersickerung *sys = GetActiveVersickerung())
                if (!sys->IsRDatenTypAllowed())
                    BtRRWahlClick(false);
        }
    }
    for (QWidget *w : std::initializer_list<QWidget *>{s->seRWNRRSDrossel, s->LRWNRRS1, s->LRWNRRS2, s->sbtnRWNRRSAss,
                                                        s->sbtnRWNRRSSelect})
        w->setEnabled(on);
}

QString TAnlageBear::RetentionTypeChangeText() const
{
    // The new type's name is found by the value stored with the entry, not by its position, so the
    // order of the list can change. Passing both names in one arg call keeps a percent sign in the
    // first from being taken as a placeholder.
    return QStringLiteral("Anlagentyp \"%1\" statt \"%2\"")
        .arg(m_vers->CBAnlage->itemText(m_vers->CBAnlage->findData(int(viRS))), m_vers->CBAnlage->currentText());
}

bool TAnlageBear::ConfirmRetentionDesignChange(const QStringList &Changes)
{
    // There may be no active variant, and its name may be blank. In both cases the question leaves
    // out the quoted name.
    const TVersickerungItem *item = m_projekt->AktiveVariante();
    const QString name = item ? item->VAName : QString();
    QString text = QStringLiteral("Die Überprüfung der Verwendbarkeit als Regenrückhaltespeicher ändert die aktive "
                                  "Versickerungs-/Rückhaltebemessung");
    if (!name.trimmed().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(name);
    text += QStringLiteral(": ") + Changes.join(QStringLiteral("; ")) + QStringLiteral(". Bemessung ändern?");
    return StdMeldung()->ShowFrage(QStringLiteral("Speichersimulation"), text,
                                   QStringLiteral("Ohne Änderung bleibt die Bemessung erhalten und die Überprüfung "
                                                  "wird nicht durchgeführt."),
                                   QString(), smfJaNein) == mrYes;
}

// Sets up the infiltration page for the check in three stages: collect what would change, ask
// once, then change. False has two meanings, which Declined separates: true after a refusal by the
// user, false if the setup was impossible. Callers that do not need the difference may pass
// nothing.
bool TAnlageBear::PrepareRetentionCheck(bool *Declined)
{
    if (Declined)
        *Declined = false;
    try {
        if (!m_vers)
            return false;
        // What the check changes in the user's design is asked first.
        QStringList changes;
        // For another design type only the type is named in the question. Form and throttle are
        // compared only if the design already is of the retention type.
        if (GetAnlagentyp() != viRS) {
            changes << RetentionTypeChangeText();
        } else {
            if (!m_vers->CBEDRSArt[4]->isChecked())
                changes << QStringLiteral("Speicherform \"%1\"").arg(m_vers->CBEDRSArt[4]->text().remove(QLatin1Char('&')));
            const QTableWidgetItem *cell = m_vers->APGrid->rowCount() > 0 ? m_vers->APGrid->item(0, 1) : nullptr;
            // Compared as numbers, so the same flow written differently, such as with one decimal
            // instead of two, does not lead to a question.
            if (cell && CompareFloat(StrToFloatSafe(cell->text(), 0), Speicher->seRWNRRSDrossel->value()) != 0)
                changes << QStringLiteral("Drosselleistung %1 l/s statt %2 l/s")
                               .arg(Speicher->seRWNRRSDrossel->text(), cell->text());
        }
        if (!changes.isEmpty() && !ConfirmRetentionDesignChange(changes)) {
            if (Declined)
                *Declined = true;
            return false;
        }
        if (GetAnlagentyp() != viRS) {
            SelectAnlagentyp(viRS);
            Anlagentypwechsel();
        }
        // Asked again because the switch may not have taken effect. Going on would write the form
        // and the throttle into a design of another type.
        if (GetAnlagentyp() != viRS)
            return false;
        // Any form: only the volume is asked for.
        m_vers->CBEDRSArt[4]->setChecked(true);
        QTableWidget *grid = m_vers->APGrid;
        if (!grid || grid->rowCount() < 1 || !grid->item(0, 1))
            return false;
        // Takes over the field's text, so the cell shows the same notation and the two decimals of
        // the storage page.
        grid->item(0, 1)->setText(Speicher->seRWNRRSDrossel->text());
        return true;
    } catch (const std::exception &) {
        // Declined is still false here, so the caller reports that the check could not be carried
        // out, not that the user refused it.
        return false;
    }
}

// Runs the simulation from storing the page to showing the results. Command tells who asked: with
// 107 the results window may follow, while the charts pass other values because they only need the
// results.
void TAnlageBear::RunSpeichersimulation(int Command)
{
    TSpeicherPage *s = Speicher;
    // A second storage command during a run stops the run. It is no run of its own: the stopped
    // run keeps its messages and reports its outcome to the help offer when it returns, once.
    if (m_projekt->SimulationRunning) {
        m_projekt->SimulationRunning = false;
        return;
    }
    if (TOB5RegistryInfo *st = ProgramSettings())
        ++st->RunCountSB;
    // Stands after the stop branch on purpose: clearing the messages earlier would take them from
    // the run that is being stopped.
    ClearFehler();
    // Defined here but called as the very last step, after the messages were shown and the busy
    // state was released, so a results window opens on an idle editor.
    const auto ende = [this, s, Command] {
        if (s->ZuschlagMarkiert)
            s->SetZuschlagMarkiert(false);
        const bool berechnet = m_projekt->SimulationFinished;
        if (s->CountResult)
            s->CountResult(berechnet);
        if (berechnet && Command == 107 && s->ShowResults)
            s->ShowResults(s->LVSpeicher, TabbedNotebook1->tabText(ActivePage()));
        FFormControl->SetActionText(QString());
    };
    FFormControl->SetActionText(QStringLiteral("Simulation..."));
    s->LVSpeicher->clear();
    // Counterpart of the decrement after the try block. Nothing inside the block returns early, so
    // that part is reached after success, failure and a caught exception alike.
    ++m_busyCount;
    BeginRun();
    try {
        // The simulation reads the project, not the controls, so page and comparison rows are
        // stored first. The tank options are checked in this call because a run depends on them.
        StoreSpeicherPage(true);
        StoreTankVariants();
        // Storing has already tried the pre-dimensioned volume, so a 0 at this point means that it
        // gave none either.
        if (m_projekt->Grosse == 0)
            AddFehler(QStringLiteral("Gewähltes Nutzvolumen ist 0."), 3);
        TRainTabControl *rain = m_projekt->RainTabControl();
        // A lambda because the question is put twice: now, and again after the rain data dialog,
        // in which the user may have picked another file.
        const auto hatTageswerte = [this, rain] { return HasRainDataFile() && rain->HasDailyData(); };
        if (!hatTageswerte()) {
            bool zuschlagHinweis = false;
            if (!rain->FileName.isEmpty()) {
                StdMeldung()->ShowHinweis(
                    QStringLiteral("Speichersimulation"),
                    QStringLiteral("Die aktuell ausgewählte Niederschlagsdatei enthält keine täglichen Niederschlagswerte."),
                    QStringLiteral("Für eine Speichersimulation werden tägliche Niederschlagswerte benötigt. Verwenden Sie "
                                   "eine andere Niederschlagsdatei mit entsprechenden Werten und passen Sie die "
                                   "Niederschlagshöhe ggf. über einen Zuschlag/Abzug zur Niederschlagsmenge manuell an."),
                    QStringLiteral("Die Simulation kann nicht durchgeführt werden."), smfOk);
                // Remembered so that the surcharge group is marked yellow once a suitable file is
                // open, as the message has just pointed the user to it.
                zuschlagHinweis = true;
            }
            // The rain data dialog collects its own messages; those of this run are kept.
            TFehler kept;
            kept.Assign(Fehler());
            OpenRainDataDialog();
            for (const TFehlerEntry &e : kept.Entries())
                AddFehler(e.Meldung, e.Level, true, e.Hilfe, e.Auswirkung);
            // The statistics are updated only if daily values have turned up; the && skips the
            // update otherwise.
            const bool statistik = hatTageswerte() && UpdateRainStatistics();
            if (!statistik) {
                AddFehler(QStringLiteral("Es wurden keine Niederschlagsdaten geöffnet."), 3, true,
                          QStringLiteral("Öffnen Sie die geeignete Niederschlagstabelle auf der Karteireiterseite "
                                         "\"Allgemein\" in der Gruppe \"Niederschlagstabelle\"."));
            } else if (zuschlagHinweis) {
                s->SetZuschlagMarkiert(true);
                AddFehler(QStringLiteral("Passen Sie jetzt ggf. die Niederschlagsmenge unter \"%1\" (gelb hinterlegt) an.")
                              .arg(s->GBRWSZuschlag->title()),
                          3);
            }
        }
        // Both sums are computed before either is judged, so both flags are known even if the
        // demand is missing. Below, a missing demand takes precedence, and just one of the two
        // commands runs.
        const bool bedarf = UpdateDemandSum(true);
        const bool flaechen = UpdateAreaSum(true);
        m_results.DemandPresent = bedarf;
        m_results.AreasPresent = flaechen;
        if (!bedarf)
            RunEditorCommands(QStringLiteral("20"));
        else if (!flaechen)
            RunEditorCommands(QStringLiteral("30"));
        if (IsFehlerfrei()) {
            if (bedarf && flaechen) {
                // Results of an earlier run must not remain beside new ones. This also sets
                // SimulationFinished to false, so a run that stops from here on does not count as
                // finished.
                ResetSpeicherVergleichsliste(false);
                if (HasRainDataFile()) {
                    TSimulationsVerlaufList verlauf;
                    if (m_projekt->SimulateStorageDetailed(&verlauf)) {
                        OfferSpeicherCsv(verlauf);
                        s->AddErgebnisZeilen(SpeicherErgebnisZeilen(*m_projekt));
                        ShowTankVariants();
                        // Set before the retention check, so the storage results stay valid even
                        // if that check is refused or fails.
                        m_projekt->SimulationFinished = true;
                        if (s->CBRWNCheckRRS->isChecked())
                            RunRetentionCheck();
                    } else {
                        // With Clear set, unlike before the run, because there are no new results
                        // to fill the rows.
                        ResetSpeicherVergleichsliste(true);
                    }
                }
            } else {
                AddFehler(QStringLiteral("Bitte Simulationsparameter prüfen. "), 3);
            }
        }
    } catch (const std::exception &e) {
        AddFehler(QString::fromLocal8Bit(e.what()), 3, true,
                  QStringLiteral("Tritt dieser Fehler auch weiterhin auf, dann setzen Sie sich bitte mit der Hotline in "
                                 "Verbindung (siehe auch Menüpunkt \"Hilfe\")."));
    }
    BiGauge->setValue(0);
    // The lower limit of 0 keeps the counter from going negative should it have been reset during
    // the run.
    m_busyCount = std::max(0, m_busyCount - 1);
    EndRun();
    ShowFehler(QStringLiteral("Speichersimulation"));
    // Only the captions are passed on; the values in column 1 are left out.
    QStringList captions;
    for (int i = 0; i < s->LVSpeicher->topLevelItemCount(); ++i)
        captions.append(s->LVSpeicher->topLevelItem(i)->text(0));
    AppendDebugResults(QStringLiteral("Speichersimulation"), captions);
    ende();
}

// Saving is optional: a cancel returns at once and the run goes on to show its results. After a
// failed save the error is shown and no attempt is made to open the file.
void TAnlageBear::OfferSpeicherCsv(const TSimulationsVerlaufList &Verlauf)
{
    TVTSaveDialog dialog;
    dialog.Title = QStringLiteral("Regenwasserspeicherstatistik speichern");
    dialog.Filter = QStringLiteral("Excel-Dateien|*.csv|Alle Dateien|*.*");
    dialog.DefaultExt = QStringLiteral("csv");
    dialog.SetInitialDir(ShellFolders()->Personal);
    if (!dialog.Execute())
        return;
    QString fehler;
    if (!Verlauf.SaveToCSV(dialog.FileName, &fehler)) {
        StdMeldung()->ShowHinweis(dialog.Title, fehler, QString(), QString(), smfOk);
        return;
    }
    // The path is made absolute first, since a relative one would give a URL without a usable
    // location.
    if (!OpenDocumentUrl(QUrl::fromLocalFile(QFileInfo(dialog.FileName).absoluteFilePath())))
        StdMeldung()->ShowHinweis(dialog.Title,
                                  QLatin1Char('"') + dialog.FileName +
                                      QStringLiteral("\": Die Datei konnte nicht geöffnet werden."),
                                  QString(), QString(), smfOk);
}

// Called at the end of a successful simulation. It sets up the infiltration page, calculates it
// and appends verdict and details to the storage results, so it must run after the list has
// received the simulation's rows.
void TAnlageBear::RunRetentionCheck()
{
    TSpeicherPage *s = Speicher;
    bool declined = false;
    if (!PrepareRetentionCheck(&declined)) {
        if (declined) {
            AddFehler(QStringLiteral("Die Überprüfung der Verwendbarkeit als Regenrückhaltespeicher wurde nicht "
                                     "durchgeführt, da die aktive Bemessung unverändert bleiben soll."),
                      2);
            return;
        }
        // One sentence spread over three entries. The narrow literals are UTF-8, so they are
        // converted explicitly to keep the umlauts.
        for (const char *t : {"Die Überprüfung der Verwendbarkeit als Regenrückhaltespeicher",
                              "konnte nicht durchgeführt werden. Prüfen Sie die Drosselleistung",
                              "und die eingestellten Niederschlagsdaten zur gesonderten Bemessung."})
            AddFehler(QString::fromUtf8(t), 2);
        return;
    }
    // The infiltration run shows its own messages; those of the storage run stay for its end.
    TFehler kept;
    kept.Assign(Fehler());
    CalculateVersickerung(105);
    for (const TFehlerEntry &e : kept.Entries())
        AddFehler(e.Meldung, e.Level, true, e.Hilfe, e.Auswirkung);
    // Without a calculated design there is no required volume to compare with, so the list gets no
    // verdict.
    if (!m_projekt->VersickerungBerechnet)
        return;
    auto *rrs = dynamic_cast<TEinstaudach *>(GetActiveVersickerung());
    const double erforderlich = rrs ? rrs->V : 0;
    s->AddErgebnisZeilen(RueckhalteZeilen(s->CBRWNCheckRRS->text(),
                                          AlsRueckhaltespeicherVerwendbar(s->ESpg->value(), erforderlich)));
    QTreeWidget *details = m_vers->LVVersickerung;
    // A tree item belongs to one list only. Cloning leaves the infiltration page's own rows in
    // place and brings along their child rows.
    for (int i = 0; i < details->topLevelItemCount(); ++i)
        s->LVSpeicher->addTopLevelItem(details->topLevelItem(i)->clone());
}

// ------------------------------------------------------------------------------------------
// Charts of the page

void TAnlageBear::ShowRainCourseChart()
{
    ClearFehler();
    TRainTabControl *rain = m_projekt->RainTabControl();
    if (HasRainDataFile() && UpdateRainStatistics()) {
        QString title = QStringLiteral("Niederschlagsverhalten");
        TOB5RegistryInfo *st = ProgramSettings();
        QString sheets = st ? st->GetSheets(QStringLiteral("RGrafik")) : QString();
        // These values serve the plain rain chart. They are replaced below only if the storage
        // page is active and has a finished simulation; otherwise the rain chart appears instead
        // of nothing.
        int flags = vfoYearNav | vfoNoSurcharge | 2;
        if (ActivePage() == pgSpeicher) {
            // An existing result is reused. The 0 is not the page's run command, so no results
            // window opens in front of the chart.
            if (!m_projekt->SimulationFinished)
                RunSpeichersimulation(0);
            if (m_projekt->SimulationFinished) {
                title = QStringLiteral("Niederschlags- und Speicherverhalten");
                sheets = st ? st->GetSheets(QStringLiteral("SpVhGrafik;Verbraucher;Auffangflachen")) : QString();
                flags = vfoYearNav | vfoStorage | 2;
            }
        }
        // A course needs at least two days; with fewer a message takes the place of the chart.
        if (rain->GetDayCount() < 2)
            AddFehler(QStringLiteral("Ausgewählte Niederschlagsdaten enthalten keine täglichen Niederschlagswerte."), 3);
        else
            CreateVerlaufform(this, title, flags, sheets, rain, m_projekt.get());
    } else {
        AddFehler(QStringLiteral("Es wurden keine Niederschlagsdaten geöffnet."), 3, true,
                  QStringLiteral("Öffnen Sie die geeignete Niederschlagstabelle auf der Karteireiterseite \"Allgemein\" "
                                 "in der Gruppe \"Niederschlagstabelle\"."));
    }
    ShowFehler(QStringLiteral("Niederschlagsverhalten"));
}

void TAnlageBear::ShowSpeicherVergleich()
{
    // Passing 108 instead of 107 keeps the results window closed, since the comparison opens its
    // own. If the run does not finish, the method ends quietly, as the run has already shown its
    // messages.
    if (!m_projekt->SimulationFinished)
        RunSpeichersimulation(108);
    if (!m_projekt->SimulationFinished)
        return;
    QList<TSpeicherInfo> infos;
    // Tank sizes without a result are skipped, so the comparison can hold fewer entries than there
    // are rows. The results are fractions and become percentages: 0.85 is passed on as 85.
    for (int i = 0; i < TankZeilenAnzahl; ++i)
        if (const TAnlageResult *r = m_projekt->GetAnlageResult(i))
            infos.append(TSpeicherInfo{r->Volumen, r->Einsparung * 100, r->Nutzungsgrad * 100, r->Verfuegbarkeit * 100});
    ExecFrmSpV(this, m_projekt.get(), SortSpeicherInfos(infos));
}

// Gives the three commands their meaning for this page. Numbers are shared between pages: 108 is
// the tank comparison here and the share chart in BindAnteileCommand.
void TAnlageBear::BindSpeicherCommands()
{
    RWFormControl *c = FFormControl;
    BindCommand(107, [this](QObject *, int) { RunSpeichersimulation(107); });
    BindCommand(108, [this](QObject *, int) { ShowSpeicherVergleich(); });
    BindCommand(109, [this](QObject *, int) { ShowRainCourseChart(); });
    for (int n : {107, 108, 109})
        c->SetCommandEnabled(n, true);
}

void TAnlageBear::BindAnteileCommand(int Page)
{
    // Only the demand and roof pages have shares to draw; for other pages the command stays as it
    // is.
    if (Page != pgBedarf && Page != pgDacher)
        return;
    BindCommand(108, [this, Page](QObject *, int) { ShowAnteile(Page); });
    FFormControl->SetCommandEnabled(108, true);
}

void TAnlageBear::ShowAnteile(int Page)
{
    ClearFehler();
    // Filled per page below. The two functions capture nothing and get the project as an argument,
    // so they do not depend on local variables of this method when the dialog calls them.
    TAnteilePaint paint;
    TOB5RegistryInfo *st = ProgramSettings();
    const QString sheets =
        st ? st->GetSheets(Page == pgBedarf ? QStringLiteral("Verbraucher") : QStringLiteral("Auffangflachen")) : QString();
    if (Page == pgBedarf) {
        // The sums are brought up to date first. If that fails, the collected messages appear and
        // no chart opens; the roof branch does the same.
        if (!UpdateDemandSum(true)) {
            ShowFehler(QStringLiteral("Verbrauchsgrafik"));
            return;
        }
        // The consumers' shares are their annual demands, the total first.
        QStringList werte{FloatToStr(m_projekt->GetJahresbedarf())};
        for (int i = 0; i < int(m_projekt->Verbraucher().size()); ++i)
            werte.append(FloatToStr(m_projekt->GetJahresbedarfVerbraucher(i)));
        // Despite its name the field carries the consumers' demands here: with three consumers it
        // holds four texts, the total at index 0. The roof branch fills its data anew through
        // BerechneDachErtraege before drawing.
        m_projekt->DachErtraege = werte;
        paint = [](TProjekt *P, QWidget *, QPainter &Canvas, QPlainTextEdit *, int, int, const QRect &Rect) {
            DrawShareChart(Canvas, Rect, P->GetVerbraucherAnteile());
        };
    } else {
        if (!UpdateAreaSum(true)) {
            ShowFehler(QStringLiteral("Dachanteile-Grafik"));
            return;
        }
        m_projekt->BerechneDachErtraege();
        paint = [](TProjekt *P, QWidget *, QPainter &Canvas, QPlainTextEdit *, int, int, const QRect &Rect) {
            DrawShareChart(Canvas, Rect, P->GetDachAnteile());
        };
    }
    ExecAnteileform(this, paint, m_projekt.get(), sheets);
}
