#include "uArmaturForms.h"

#include "Utanlage.h"
#include "uPumpe.h"
#include "uSysTools.h"
#include "uVCLToolsData.h"
#include "uWindowMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int ObjectRole = Qt::UserRole + 1;
constexpr int StatusRole = Qt::UserRole + 2;

QPointer<TFrmAddArmatur> g_armatur;
QPointer<TFrmAddStrang> g_strang;

void TakeMainIcon(QWidget *W)
{
    if (QWidget *main = qobject_cast<QWidget *>(MainWindowChannel()->MainWindow()))
        W->setWindowIcon(main->windowIcon());
}

QLineEdit *NumberEdit(QWidget *Parent, const char *Name, const QString &Hint)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->setToolTip(Hint);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(110);
    return e;
}

QPushButton *Button(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setAutoDefault(false);
    return b;
}

QString Fixed62(double Value) { return FloatToStrF(Value, 6, 2); }

template <class TForm> void CloseOpen(QPointer<TForm> &Instance)
{
    if (TForm *open = Instance.data()) {
        open->CloseCancel();
        delete open;
    }
}

struct TArmaturParams
{
    TStrang *Strang = nullptr;
    TPumpenarmatur *Armatur = nullptr;
    const TSLComponent *Tabelle = nullptr;
    QStringList Typen;
    qint32 Mode = amAdd;
};

struct TStrangParams
{
    TStrang *Strang = nullptr;
    const TSLComponent *Tabelle = nullptr;
    QStringList Typen;
    bool Gleichzeit = false;
    QList<TPumpenarmatur *> Dauerlaeufer;
    std::function<void(bool)> Closed;
};

bool NoModifiers(const QKeyEvent *E)
{
    return (E->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}
} // namespace

// ---- one fitting --------------------------------------------------------------------------------

TFrmAddArmatur::TFrmAddArmatur(QWidget *Owner) : TRWForm(Owner)
{
    setObjectName(QStringLiteral("FrmAddArmatur"));
    setWindowTitle(QStringLiteral("Armatur hinzufügen"));
    auto *root = new QVBoxLayout(this);
    LStrangInfo = new QLabel(this);
    LStrangInfo->setObjectName(QStringLiteral("LStrangInfo"));
    QFont bold = LStrangInfo->font();
    bold.setBold(true);
    LStrangInfo->setFont(bold);
    // The run's name is the user's own text: a long one wraps instead of widening the window.
    LStrangInfo->setWordWrap(true);
    root->addWidget(LStrangInfo);

    CBAnschl = new QCheckBox(QStringLiteral("Anschluß: die Entnahmestelle ist angeschlossen"), this);
    CBAnschl->setObjectName(QStringLiteral("CBAnschl"));
    eAnz = new QLineEdit(this);
    eAnz->setObjectName(QStringLiteral("eAnz"));
    eAnz->hide();
    CBTyp = new QComboBox(this);
    CBTyp->setObjectName(QStringLiteral("CBTyp"));
    CBTyp->setToolTip(QStringLiteral("Armaturtyp: setzt Berechnungsdurchfluß und Mindestfließhöhe"));
    CBTyp->setMinimumContentsLength(28);
    eBezeich = new QLineEdit(this);
    eBezeich->setObjectName(QStringLiteral("eBezeich"));
    eBezeich->setToolTip(QStringLiteral("Bezeichnung der Entnahmestelle"));
    eVolS = NumberEdit(this, "eVolS", QString::fromUtf8(HintQr));
    eHfl = NumberEdit(this, "eHfl", QString::fromUtf8(HintHfl));
    eHGeoA = NumberEdit(this, "eHGeoA", QStringLiteral("Geodätische Höhe der Entnahmearmatur über der Pumpe [m]"));
    eLLA = NumberEdit(this, "eLLA", QString::fromUtf8(HintLL));
    CBDauerLaufer = new QCheckBox(QStringLiteral("Dauerläufer (Entnahme über längere Zeit)"), this);
    CBDauerLaufer->setObjectName(QStringLiteral("CBDauerLaufer"));

    auto *g = new QGridLayout;
    int r = 0;
    g->addWidget(CBAnschl, r++, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Armaturtyp:"), this), r, 0);
    g->addWidget(CBTyp, r++, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Bezeichnung:"), this), r, 0);
    g->addWidget(eBezeich, r++, 1, 1, 2);
    const struct
    {
        const char *Caption;
        QLineEdit *Edit;
        const char *Unit;
    } rows[] = {{"Berechnungsdurchfluß Qr(min):", eVolS, "l/min"},
                {"Mindestfließhöhe Hfl(min):", eHfl, "m"},
                {"Höhe über der Pumpe HGeo:", eHGeoA, "m"},
                {"Leitungslänge ab Pumpe L:", eLLA, "m"}};
    for (const auto &row : rows) {
        g->addWidget(new QLabel(QString::fromUtf8(row.Caption), this), r, 0);
        g->addWidget(row.Edit, r, 1);
        g->addWidget(new QLabel(QString::fromUtf8(row.Unit), this), r++, 2);
    }
    g->addWidget(CBDauerLaufer, r++, 0, 1, 3);
    g->setColumnStretch(2, 1);
    root->addLayout(g);
    root->addStretch();
    auto *buttons = new QHBoxLayout;
    BtOk = new QPushButton(QStringLiteral("&OK"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtOk->setDefault(true);
    BtAbbruch = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtAbbruch->setObjectName(QStringLiteral("BtAbbruch"));
    buttons->addStretch();
    buttons->addWidget(BtOk);
    buttons->addWidget(BtAbbruch);
    root->addLayout(buttons);

    connect(BtOk, &QPushButton::clicked, this, [this] { CloseOk(); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { CloseCancel(); });
    connect(CBTyp, &QComboBox::activated, this, [this] { CBTypChange(); });
    connect(CBDauerLaufer, &QCheckBox::clicked, this, [this] {
        if (IsUpdating())
            return;
        m_dauerlaufer = CBDauerLaufer->isChecked();
        SetModified(true);
    });
    connect(CBAnschl, &QCheckBox::clicked, this, [this] { SetModified(true); });
    for (QLineEdit *e : {eBezeich, eVolS, eHfl, eHGeoA, eLLA})
        connect(e, &QLineEdit::textEdited, this, [this] { SetModified(true); });
}

void TFrmAddArmatur::SetExecParams(const std::any &Params)
{
    const auto *p = std::any_cast<TArmaturParams>(&Params);
    if (!p)
        return;
    BeginUpdate();
    TakeMainIcon(this);
    m_tabelle = p->Tabelle;
    m_typen = p->Typen;
    m_mode = p->Mode;
    // A row of the pipe-run dialog is edited without its fitting: the mode tells that it is an edit.
    setWindowTitle(p->Armatur || p->Mode == amEdit ? QStringLiteral("Armatur bearbeiten")
                                                   : QStringLiteral("Armatur hinzufügen"));
    SetStrangInfo(p->Strang ? p->Strang->Bezeichner : QString());
    if (const TPumpenarmatur *a = p->Armatur) {
        CBAnschl->setChecked(a->Anschluss);
        eAnz->setText(QString::number(a->Anzahl));
        eBezeich->setText(a->Bezeichner);
        m_dauerlaufer = a->Dauerlaufer;
        CBDauerLaufer->setChecked(a->Dauerlaufer);
        eVolS->setText(Fixed62(a->QrMin));
        eHfl->setText(Fixed62(a->HflMin));
        eHGeoA->setText(Fixed62(a->HGeo));
        eLLA->setText(Fixed62(a->LL));
    } else {
        CBAnschl->setChecked(true);
        eAnz->setText(QStringLiteral("1"));
        eBezeich->clear();
        m_dauerlaufer = false;
        CBDauerLaufer->setChecked(false);
        for (QLineEdit *e : {eVolS, eHfl, eHGeoA, eLLA})
            e->setText(QStringLiteral("0"));
    }
    CBTyp->clear();
    CBTyp->addItems(m_typen);
    CBTyp->setCurrentIndex(-1);
    EndUpdate();
}

void TFrmAddArmatur::SetStrangInfo(const QString &Name)
{
    LStrangInfo->setText(Name.isEmpty() ? QStringLiteral("Strang") : Name);
}

void TFrmAddArmatur::SetWerte(const TArmaturWerte &W)
{
    BeginUpdate();
    CBAnschl->setChecked(W.Anschluss);
    eAnz->setText(QString::number(W.Anzahl));
    eBezeich->setText(W.Bezeichner);
    eVolS->setText(Fixed62(W.QrMin));
    eHfl->setText(Fixed62(W.HflMin));
    eHGeoA->setText(Fixed62(W.HGeo));
    eLLA->setText(Fixed62(W.LL));
    m_dauerlaufer = W.Dauerlaufer;
    CBDauerLaufer->setChecked(W.Dauerlaufer);
    EndUpdate();
}

TArmaturWerte TFrmAddArmatur::Werte() const
{
    TArmaturWerte w;
    w.Anschluss = CBAnschl->isChecked();
    w.Anzahl = std::max(1, StrToIntSafe(eAnz->text()));
    w.Bezeichner = eBezeich->text();
    w.QrMin = StrToFloatSafe(eVolS->text(), 0);
    w.HflMin = StrToFloatSafe(eHfl->text(), 0);
    w.HGeo = StrToFloatSafe(eHGeoA->text(), 0);
    w.LL = StrToFloatSafe(eLLA->text(), 0);
    w.Dauerlaufer = m_dauerlaufer;
    return w;
}

void TFrmAddArmatur::CBTypChange()
{
    BeginUpdate();
    const QString typ = CBTyp->currentText();
    const TArmaturTyp t = m_tabelle ? ArmaturTypAus(*m_tabelle, typ) : TArmaturTyp{};
    if (!t.Found) {
        eVolS->setText(QStringLiteral("0"));
        eHfl->setText(QStringLiteral("0"));
    } else {
        EndUpdate();
        SetModified(true);
        BeginUpdate();
        eVolS->setText(FloatToStrFixed(t.Qr, 2));
        eHfl->setText(FloatToStrFixed(t.Hfl, 2));
        m_dauerlaufer = t.Dauerlaufer;
        CBDauerLaufer->setChecked(t.Dauerlaufer);
        eBezeich->setText(NameNachTypwahl(eBezeich->text(), typ, m_typen));
    }
    EndUpdate();
}

bool TFrmAddArmatur::ValidateInput()
{
    const TArmaturWerte w = Werte();
    const QStringList falsch = UngueltigeArmaturwerte(w.Anschluss, w.QrMin, w.HflMin, w.LL);
    if (falsch.isEmpty())
        return true;
    ClearFehler();
    for (const QString &hint : falsch)
        AddFehler(QStringLiteral("Für \"%1\" wurde ein ungültiger Wert angegeben.").arg(hint), 3);
    ShowFehler(windowTitle());
    return false;
}

TFrmAddArmatur *ExecFrmAddArmatur(QWidget *Owner, TStrang *Strang, TPumpenarmatur *Armatur,
                                  const TSLComponent *Tabelle, const QStringList &Typen, qint32 Mode,
                                  TRWValidateEvent OnOk)
{
    CloseOpen(g_armatur);
    TRWFormInit init;
    // The dialog edits a run of the editor's project: its opener waits for it.
    init.DisableOwner = true;
    init.OnValidate = std::move(OnOk);
    init.ValidateTag = Mode;
    TArmaturParams params{Strang, Armatur, Tabelle, Typen, Mode};
    g_armatur = CreateRWForm<TFrmAddArmatur>(Owner, init, params, true);
    // A disabled owner disables its child windows too; the dialog itself stays usable.
    g_armatur->setEnabled(true);
    g_armatur->eBezeich->setFocus();
    return g_armatur.data();
}

// ---- a pipe run and the simultaneity of continuous runners --------------------------------------

TFrmAddStrang::TFrmAddStrang(QWidget *Owner) : TRWForm(Owner)
{
    setObjectName(QStringLiteral("FrmAddStrang"));
    setWindowTitle(QStringLiteral("Strang hinzufügen"));
    resize(820, 420);
    auto *root = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl"));
    root->addWidget(Pages, 1);

    // Page "Strang"
    Strang = new QWidget(Pages);
    Strang->setObjectName(QStringLiteral("Strang"));
    auto *s = new QVBoxLayout(Strang);
    s->setContentsMargins(0, 0, 0, 0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Bezeichnung des Strangs:"), Strang));
    eBezeich = new QLineEdit(Strang);
    eBezeich->setObjectName(QStringLiteral("eBezeich"));
    nameRow->addWidget(eBezeich, 1);
    s->addLayout(nameRow);
    s->addWidget(new QLabel(QStringLiteral("Entnahmestellen (Armaturen) des Strangs:"), Strang));
    LVArmaturen = new QTreeWidget(Strang);
    LVArmaturen->setObjectName(QStringLiteral("LVArmaturen"));
    LVArmaturen->setRootIsDecorated(false);
    LVArmaturen->setSelectionMode(QAbstractItemView::SingleSelection);
    LVArmaturen->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVArmaturen->setAllColumnsShowFocus(true);
    LVArmaturen->setHeaderLabels({QStringLiteral("Anschluß"), QStringLiteral("Bezeichnung"), QStringLiteral("Qr(min)"),
                                  QStringLiteral("Hfl(min)"), QStringLiteral("HGeo"), QStringLiteral("L"),
                                  QStringLiteral("Dauerläufer")});
    LVArmaturen->setColumnWidth(0, 70);
    LVArmaturen->setColumnWidth(1, 190);
    for (int c = 2; c <= 5; ++c)
        LVArmaturen->setColumnWidth(c, 70);
    LVArmaturen->setContextMenuPolicy(Qt::CustomContextMenu);
    LVArmaturen->installEventFilter(this);
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(LVArmaturen, 1);
    auto *rowButtons = new QVBoxLayout;
    BtHinz = Button(Strang, "BtHinz", QStringLiteral("&Hinzufügen..."));
    BtBear = Button(Strang, "BtBear", QStringLiteral("&Bearbeiten..."));
    BtCopy = Button(Strang, "BtCopy", QStringLiteral("&Kopieren"));
    BtEntf = Button(Strang, "BtEntf", QStringLiteral("&Entfernen"));
    for (QPushButton *b : {BtHinz, BtBear, BtCopy, BtEntf})
        rowButtons->addWidget(b);
    rowButtons->addStretch();
    listRow->addLayout(rowButtons);
    s->addLayout(listRow, 1);
    PMArmaturen = new QMenu(this);
    PMArmaturen->setObjectName(QStringLiteral("PMArmaturen"));
    Hinzufgen1 = PMArmaturen->addAction(QStringLiteral("Hinzufügen..."));
    Hinzufgen1->setObjectName(QStringLiteral("Hinzufgen1"));
    Bearbeiten1 = PMArmaturen->addAction(QStringLiteral("Bearbeiten..."));
    Bearbeiten1->setObjectName(QStringLiteral("Bearbeiten1"));
    Entfernen1 = PMArmaturen->addAction(QStringLiteral("Entfernen"));
    Entfernen1->setObjectName(QStringLiteral("Entfernen1"));
    Pages->addWidget(Strang);

    // Page "Gleichzeit"
    Gleichzeit = new QWidget(Pages);
    Gleichzeit->setObjectName(QStringLiteral("Gleichzeit"));
    auto *gz = new QVBoxLayout(Gleichzeit);
    gz->setContentsMargins(0, 0, 0, 0);
    auto *hint = new QLabel(QStringLiteral("Welche Dauerläufer werden gleichzeitig mit den übrigen Entnahmestellen "
                                           "betrieben? Ein Doppelklick oder die Eingabetaste schaltet die markierten "
                                           "Einträge um:\n[+] läuft gleichzeitig (zählt voll zum Spitzenvolumenstrom), "
                                           "[--] zählt wie eine gewöhnliche Entnahmestelle, [?] noch nicht festgelegt."),
                               Gleichzeit);
    hint->setWordWrap(true);
    gz->addWidget(hint);
    LBDLList = new QListWidget(Gleichzeit);
    LBDLList->setObjectName(QStringLiteral("LBDLList"));
    LBDLList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LBDLList->installEventFilter(this);
    gz->addWidget(LBDLList, 1);
    Pages->addWidget(Gleichzeit);

    auto *buttons = new QHBoxLayout;
    BtOk = new QPushButton(QStringLiteral("&OK"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtOk->setAutoDefault(false);
    BtAbbruch = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtAbbruch->setObjectName(QStringLiteral("BtAbbruch"));
    BtAbbruch->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BtOk);
    buttons->addWidget(BtAbbruch);
    root->addLayout(buttons);
    // Escape cancels through a hidden menu entry of the window.
    Abbruch1 = new QAction(QStringLiteral("Abbruch"), this);
    Abbruch1->setObjectName(QStringLiteral("Abbruch1"));
    Abbruch1->setShortcut(Qt::Key_Escape);
    Abbruch1->setShortcutContext(Qt::WindowShortcut);
    addAction(Abbruch1);

    connect(BtHinz, &QPushButton::clicked, this, [this] { BtHinzClick(); });
    connect(Hinzufgen1, &QAction::triggered, this, [this] { BtHinzClick(); });
    connect(BtBear, &QPushButton::clicked, this, [this] { BtBearClick(); });
    connect(Bearbeiten1, &QAction::triggered, this, [this] { BtBearClick(); });
    connect(LVArmaturen, &QTreeWidget::itemDoubleClicked, this, [this] { BtBearClick(); });
    connect(BtCopy, &QPushButton::clicked, this, [this] { BtCopyClick(); });
    connect(BtEntf, &QPushButton::clicked, this, [this] { BtEntfClick(); });
    connect(Entfernen1, &QAction::triggered, this, [this] { BtEntfClick(); });
    connect(LVArmaturen, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(LVArmaturen, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { PMArmaturen->popup(LVArmaturen->viewport()->mapToGlobal(P)); });
    connect(LBDLList, &QListWidget::itemDoubleClicked, this, [this] { ToggleSelected(); });
    connect(eBezeich, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { BtAbbruchClick(); });
    connect(Abbruch1, &QAction::triggered, this, [this] { BtAbbruchClick(); });
}

void TFrmAddStrang::SetExecParams(const std::any &Params)
{
    const auto *p = std::any_cast<TStrangParams>(&Params);
    if (!p)
        return;
    BeginUpdate();
    TakeMainIcon(this);
    m_strang = p->Strang;
    m_tabelle = p->Tabelle;
    m_typen = p->Typen;
    m_gleichzeit = p->Gleichzeit;
    LVArmaturen->clear();
    LBDLList->clear();
    if (m_gleichzeit) {
        m_dlCallback = p->Closed;
        m_reported = false;
        Pages->setCurrentWidget(Gleichzeit);
        resize(660, 340);
        setWindowTitle(QStringLiteral("Gleichzeitigkeit von Dauerläufern"));
        setProperty("HelpContext", 1055);
        for (TPumpenarmatur *a : p->Dauerlaeufer) {
            int pos = 0;
            if (TStrang *s = a->Strang())
                for (int i = 0; i < int(s->ArmaturenList().size()); ++i)
                    if (s->GetArmatur(i) == a)
                        pos = i;
            auto *item = new QListWidgetItem(DauerlaeuferPrefix(a->DLMaxGKF) + a->GetListText(pos), LBDLList);
            item->setData(ObjectRole, QVariant::fromValue(quintptr(a)));
            item->setData(StatusRole, int(a->DLMaxGKF));
        }
        BtOk->setEnabled(LBDLList->count() > 0);
        if (LBDLList->count() > 0)
            LBDLList->setCurrentRow(0);
        LBDLList->setFocus();
    } else {
        Pages->setCurrentWidget(Strang);
        setProperty("HelpContext", 1054);
        if (m_strang) {
            setWindowTitle(QStringLiteral("Strang bearbeiten"));
            eBezeich->setText(m_strang->Bezeichner);
            for (const auto &a : m_strang->ArmaturenList())
                SetRow(new QTreeWidgetItem(LVArmaturen), ZeileAusArmatur(*a));
        } else {
            setWindowTitle(QStringLiteral("Strang hinzufügen"));
            eBezeich->clear();
        }
        BtOk->setEnabled(true);
        eBezeich->setFocus();
    }
    EndUpdate();
    UpdateButtons();
}

void TFrmAddStrang::SetRow(QTreeWidgetItem *Item, const TArmaturZeile &Z)
{
    Item->setText(0, Z.Anschluss);
    Item->setText(1, Z.Bezeichner);
    Item->setText(2, Z.Qr);
    Item->setText(3, Z.Hfl);
    Item->setText(4, Z.HGeo);
    Item->setText(5, Z.L);
    Item->setText(6, Z.Dauerlaufer);
    for (int c = 2; c <= 5; ++c)
        Item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    Item->setData(0, ObjectRole, QVariant::fromValue(quintptr(Z.Armatur)));
}

QList<TArmaturZeile> TFrmAddStrang::Zeilen() const
{
    QList<TArmaturZeile> result;
    for (int i = 0; i < LVArmaturen->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LVArmaturen->topLevelItem(i);
        TArmaturZeile z;
        z.Anschluss = item->text(0);
        z.Bezeichner = item->text(1);
        z.Qr = item->text(2);
        z.Hfl = item->text(3);
        z.HGeo = item->text(4);
        z.L = item->text(5);
        z.Dauerlaufer = item->text(6);
        z.Armatur = reinterpret_cast<TPumpenarmatur *>(item->data(0, ObjectRole).value<quintptr>());
        result.append(z);
    }
    return result;
}

QString TFrmAddStrang::Name() const { return eBezeich->text(); }

void TFrmAddStrang::UpdateButtons()
{
    const bool selected = LVArmaturen->currentItem() && LVArmaturen->currentItem()->isSelected();
    BtHinz->setEnabled(true);
    Hinzufgen1->setEnabled(true);
    for (QPushButton *b : {BtEntf, BtBear, BtCopy})
        b->setEnabled(selected);
    Entfernen1->setEnabled(selected);
    Bearbeiten1->setEnabled(selected);
}

void TFrmAddStrang::BtHinzClick()
{
    SetModified(true);
    TFrmAddArmatur *d = ExecFrmAddArmatur(this, m_strang, nullptr, m_tabelle, m_typen, amAdd,
                                          [this](TRWForm *Sender, void *, void *, qint32, bool &) {
                                              FittingDialogClosed(static_cast<TFrmAddArmatur *>(Sender));
                                          });
    d->SetStrangInfo(eBezeich->text());
    UpdateButtons();
}

void TFrmAddStrang::BtBearClick()
{
    QTreeWidgetItem *item = LVArmaturen->currentItem();
    if (!item || !item->isSelected())
        return;
    SetModified(true);
    const TArmaturWerte w = WerteAusZeile(Zeilen().at(LVArmaturen->indexOfTopLevelItem(item)));
    TFrmAddArmatur *d = ExecFrmAddArmatur(this, m_strang, nullptr, m_tabelle, m_typen, amEdit,
                                          [this](TRWForm *Sender, void *, void *, qint32, bool &) {
                                              FittingDialogClosed(static_cast<TFrmAddArmatur *>(Sender));
                                          });
    d->SetWerte(w);
    d->SetStrangInfo(eBezeich->text());
    UpdateButtons();
}

void TFrmAddStrang::FittingDialogClosed(TFrmAddArmatur *Dialog)
{
    QTreeWidgetItem *item = nullptr;
    if (Dialog->Mode() == amAdd) {
        item = new QTreeWidgetItem(LVArmaturen);
        LVArmaturen->setCurrentItem(item);
        item->setSelected(true);
    } else {
        item = LVArmaturen->currentItem();
        if (!item || !item->isSelected())
            return;
    }
    TPumpenarmatur *armatur = reinterpret_cast<TPumpenarmatur *>(item->data(0, ObjectRole).value<quintptr>());
    SetRow(item, ZeileAusWerten(Dialog->Werte(), armatur));
    SetModified(true);
    UpdateButtons();
}

void TFrmAddStrang::BtCopyClick()
{
    QTreeWidgetItem *item = LVArmaturen->currentItem();
    if (!item || !item->isSelected())
        return;
    SetModified(true);
    TArmaturZeile z = Zeilen().at(LVArmaturen->indexOfTopLevelItem(item));
    z.Armatur = nullptr;
    SetRow(new QTreeWidgetItem(LVArmaturen), z);
    UpdateButtons();
}

void TFrmAddStrang::BtEntfClick()
{
    QTreeWidgetItem *item = LVArmaturen->currentItem();
    if (!item || !item->isSelected())
        return;
    SetModified(true);
    const int index = LVArmaturen->indexOfTopLevelItem(item);
    delete item;
    const int count = LVArmaturen->topLevelItemCount();
    if (count > 0) {
        QTreeWidgetItem *next = LVArmaturen->topLevelItem(index < count ? index : 0);
        LVArmaturen->setCurrentItem(next);
        next->setSelected(true);
    }
    UpdateButtons();
}

void TFrmAddStrang::ToggleSelected()
{
    for (QListWidgetItem *item : LBDLList->selectedItems()) {
        const quint8 status = DauerlaeuferUmschalten(quint8(item->data(StatusRole).toInt()));
        item->setData(StatusRole, int(status));
        QString text = item->text();
        text = text.mid(text.indexOf(QLatin1String("] ")) + 2);
        item->setText(DauerlaeuferPrefix(status) + text);
    }
}

void TFrmAddStrang::Report(bool Accepted)
{
    if (m_reported)
        return;
    m_reported = true;
    if (m_dlCallback)
        m_dlCallback(Accepted);
}

void TFrmAddStrang::BtOkClick()
{
    if (!m_gleichzeit) {
        CloseOk();
        return;
    }
    for (int i = 0; i < LBDLList->count(); ++i) {
        QListWidgetItem *item = LBDLList->item(i);
        auto *a = reinterpret_cast<TPumpenarmatur *>(item->data(ObjectRole).value<quintptr>());
        if (a)
            a->DLMaxGKF = TBerechStatus(item->data(StatusRole).toInt());
    }
    Report(true);
    close();
}

void TFrmAddStrang::BtAbbruchClick()
{
    if (!m_gleichzeit) {
        CloseCancel();
        return;
    }
    Report(false);
    close();
}

void TFrmAddStrang::FormClose()
{
    // Closed by its window button: the opener still learns that nothing was taken over.
    if (m_gleichzeit)
        Report(false);
    TRWForm::FormClose();
}

bool TFrmAddStrang::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (Watched == LVArmaturen && NoModifiers(key)) {
            switch (key->key()) {
            case Qt::Key_Insert: key->accept(); BtHinzClick(); return true;
            case Qt::Key_Return:
            case Qt::Key_Enter: key->accept(); BtBearClick(); return true;
            case Qt::Key_Delete: key->accept(); BtEntfClick(); return true;
            default: break;
            }
        }
        if (Watched == LBDLList && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            key->accept();
            ToggleSelected();
            return true;
        }
    }
    if (Event->type() == QEvent::KeyRelease && Watched == LVArmaturen)
        UpdateButtons();
    return TRWForm::eventFilter(Watched, Event);
}

TFrmAddStrang *ExecFrmAddStrang(QWidget *Editor, TStrang *Strang, const QStringList &Typen,
                                const TSLComponent *Tabelle, TRWValidateEvent OnOk)
{
    CloseOpen(g_strang);
    TRWFormInit init;
    init.DisableOwner = true;
    init.OnValidate = std::move(OnOk);
    TStrangParams params;
    params.Strang = Strang;
    params.Tabelle = Tabelle;
    params.Typen = Typen;
    g_strang = CreateRWForm<TFrmAddStrang>(Editor, init, params, true);
    g_strang->setEnabled(true);
    return g_strang.data();
}

TFrmAddStrang *ExecDauerlaeuferDialog(QWidget *Editor, const QList<TPumpenarmatur *> &Dauerlaeufer,
                                      std::function<void(bool Accepted)> Closed)
{
    CloseOpen(g_strang);
    TRWFormInit init;
    init.DisableOwner = true;
    TStrangParams params;
    params.Gleichzeit = true;
    params.Dauerlaeufer = Dauerlaeufer;
    params.Closed = std::move(Closed);
    g_strang = CreateRWForm<TFrmAddStrang>(Editor, init, params, true);
    g_strang->setEnabled(true);
    return g_strang.data();
}

void ApplyStrangDialog(const TFrmAddStrang *Dialog, TProjekt *Projekt, TStrang *Strang)
{
    if (!Dialog || !Projekt || !Strang)
        return;
    UebernimmZeilen(Dialog->Zeilen(), *Projekt->Pumpe(), *Strang);
}
