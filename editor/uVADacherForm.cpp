/*
 * Lets the user tick the catchment areas of one infiltration design, and paints a chart of soil
 * permeabilities. For the selection, ExecVADacherForm creates the window, sets the callback and
 * calls Fill, which builds one row per area and stores the area's address in the row. Ticked rows
 * lead back through that address to the TDach objects, for the running totals and, on OK, for
 * ApplyCatchmentSelection. Ticking changes only the window; the design is written from BtOkClick.
 * The chart window is tracked in g_kfForm, which ShowKFForm reuses while it is set and FormClose
 * releases.
 */
#include "uVADacherForm.h"

#include "Utanlage.h"
#include "uBedarfFlaechenRules.h"
#include "uDach.h"
#include "uEventClasses.h"
#include "uSysTools.h"
#include "uVersickerungItem.h"
#include "uWindowMessages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {
constexpr int ObjectRole = Qt::UserRole + 1;

// Turns the address that Fill stored in the row back into a pointer. The row does not own the
// area, so the result is valid only as long as the project keeps that TDach. A null item gives
// null.
TDach *AreaOf(const QTreeWidgetItem *Item)
{
    return Item ? reinterpret_cast<TDach *>(Item->data(0, ObjectRole).value<quintptr>()) : nullptr;
}

void TakeMainIcon(QWidget *W)
{
    if (QWidget *main = qobject_cast<QWidget *>(MainWindowChannel()->MainWindow()))
        W->setWindowIcon(main->windowIcon());
}

// A QPointer becomes null by itself when the form is destroyed, so ShowKFForm cannot raise a
// deleted window.
QPointer<TKFForm> g_kfForm;
} // namespace

// ---- catchment selection ------------------------------------------------------------------------

TVADacherForm::TVADacherForm(QWidget *Owner) : TRWForm(Owner)
{
    setObjectName(QStringLiteral("VADacherForm"));
    setWindowTitle(QStringLiteral("Auffangflächen für Versickerungsbemessung"));
    auto *root = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Auswahl der Auffangflächen für diese Versickerungsanlage"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QVBoxLayout(GroupBox1);
    LVVADach = new QTreeWidget(GroupBox1);
    LVVADach->setObjectName(QStringLiteral("LVVADach"));
    LVVADach->setRootIsDecorated(false);
    LVVADach->setAllColumnsShowFocus(true);
    LVVADach->setHeaderLabels({QStringLiteral("Fläche (m²)"), QStringLiteral("Bezeichnung"), QStringLiteral("Retention"),
                               QStringLiteral("Abflußbeiwert"), QStringLiteral("Filterwirkung"), QStringLiteral("Anlage")});
    LVVADach->header()->setMinimumSectionSize(60);
    // The sixth column gets no width here; the tree's header stretches its last section over the
    // remaining space.
    const int widths[] = {95, 170, 100, 105, 95};
    for (int i = 0; i < 5; ++i)
        LVVADach->setColumnWidth(i, widths[i]);
    g->addWidget(LVVADach);
    auto *sums = new QHBoxLayout;
    FLSumme = new QLabel(GroupBox1);
    FLSumme->setObjectName(QStringLiteral("FLSumme"));
    FLVSumme = new QLabel(GroupBox1);
    FLVSumme->setObjectName(QStringLiteral("FLVSumme"));
    sums->addWidget(new QLabel(QStringLiteral("Summe Fläche:"), GroupBox1));
    sums->addWidget(FLSumme);
    sums->addSpacing(24);
    sums->addWidget(new QLabel(QStringLiteral("Summe wirksame Fläche Au:"), GroupBox1));
    sums->addWidget(FLVSumme);
    sums->addStretch();
    g->addLayout(sums);
    root->addWidget(GroupBox1, 1);
    auto *buttons = new QHBoxLayout;
    BtOk = new QPushButton(QStringLiteral("Ü&bernehmen"), this);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtClose = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtClose->setObjectName(QStringLiteral("BtClose"));
    buttons->addStretch();
    buttons->addWidget(BtOk);
    buttons->addWidget(BtClose);
    root->addLayout(buttons);
    resize(800, 420);

    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    connect(BtClose, &QPushButton::clicked, this, [this] { CloseCancel(); });
    // itemChanged fires for each text and check state that is set, so without the IsUpdating test
    // Fill would add up the totals again for nearly every cell it writes.
    connect(LVVADach, &QTreeWidget::itemChanged, this, [this] {
        if (!IsUpdating())
            UpdateSums();
    });
    connect(LVVADach, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *Item) {
        Item->setCheckState(0, Qt::Checked);
        UpdateSums();
    });
}

// Can run again on the same window, since it clears the rows first. Project and design are kept as
// plain pointers and must outlive the window's use of them.
void TVADacherForm::Fill(TProjekt *Projekt, int Nummer, TVersickerungItem *Variante)
{
    m_projekt = Projekt;
    m_nummer = Nummer;
    m_variante = Variante;
    BeginUpdate();
    TakeMainIcon(this);
    LVVADach->clear();
    for (const auto &d : Projekt->Daecher()) {
        auto *item = new QTreeWidgetItem(LVVADach);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(0, ObjectRole, QVariant::fromValue(quintptr(d.get())));
        const TDach::ListTexts t = d->GetListTexts();
        // The order must match header columns 0 to 4. Column 5 is set separately below because its
        // text also needs the project.
        const QStringList texts{t.Flaeche, t.Name, t.Retention, t.Beiwert, t.Filter};
        for (int i = 0; i < texts.size(); ++i)
            item->setText(i, texts[i]);
        QString anlage;
        // A failed lookup costs only this one cell; the row and the rows after it are still
        // listed.
        try {
            anlage = AnlageText(*Projekt, d->VSystem);
        } catch (const std::exception &) {
            anlage = QStringLiteral("#Fehler");
        }
        item->setText(5, anlage);
        item->setCheckState(0, Variante && Variante->HasDach(d.get()) ? Qt::Checked : Qt::Unchecked);
    }
    EndUpdate();
    UpdateSums();
}

// Works from the check marks alone, so the totals show the choice before it is taken over.
void TVADacherForm::UpdateSums()
{
    QList<TDach *> ticked;
    for (int i = 0; i < LVVADach->topLevelItemCount(); ++i)
        if (LVVADach->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked.append(AreaOf(LVVADach->topLevelItem(i)));
    const TSelectionSums s = SelectionSums(ticked);
    FLSumme->setText(FloatToStrFixed(s.Flaeche, 0) + QStringLiteral(" ") + QStringLiteral(" m²"));
    FLVSumme->setText(FloatToStrFixed(s.Au, 0) + QStringLiteral(" ") + QStringLiteral(" m²"));
}

// The order matters: the selection is applied first, so that OnClose already sees the changed
// design, and the window closes last. Notices are shown but do not keep the window open. Cancel
// goes straight to CloseCancel and does not run OnClose.
void TVADacherForm::BtOkClick()
{
    QList<TDach *> ticked;
    // Runs parallel to ticked and holds row numbers from 1: with the first and third rows ticked,
    // ticked has two areas and rows is 1, 3.
    QList<int> rows;
    for (int i = 0; i < LVVADach->topLevelItemCount(); ++i)
        if (LVVADach->topLevelItem(i)->checkState(0) == Qt::Checked) {
            ticked.append(AreaOf(LVVADach->topLevelItem(i)));
            rows.append(i + 1);
        }
    ClearFehler();
    if (m_variante)
        for (const QString &notice : ApplyCatchmentSelection(*m_variante, ticked, rows, m_nummer))
            AddFehler(notice, 1);
    ShowFehler(GroupBox1->title());
    // Calling an empty std::function would throw, so a window opened without a callback skips
    // this.
    if (OnClose)
        OnClose();
    CloseOk();
}

TVADacherForm *ExecVADacherForm(QWidget *Editor, TProjekt *Projekt, int Nummer, TVersickerungItem *Variante,
                                std::function<void()> OnClose)
{
    TRWFormInit init;
    init.DisableOwner = true;
    auto *form = CreateRWForm<TVADacherForm>(Editor, init, {}, false);
    form->OnClose = std::move(OnClose);
    form->Fill(Projekt, Nummer, Variante);
    // A disabled owner disables its child windows too; this one stays usable.
    form->setEnabled(true);
    form->show();
    return form;
}

// ---- permeability overview ----------------------------------------------------------------------

QPixmap KFOverviewPicture()
{
    // One bar of the chart. From must be the smaller exponent, or the bar gets a negative width;
    // -3 and -2 stand for 10⁻³ to 10⁻² m/s.
    struct TSoil
    {
        const char *Name;
        double From, To; // decimal exponents of kf in m/s
    };
    // Typical ranges of loose soils (DIN 18130-1, DWA-A 138).
    static const TSoil soils[] = {
        {"Kies, sandarm", -2, -1},       {"Kies, sandig", -3, -2},  {"Grobsand", -4, -2},
        {"Mittelsand", -4, -3},          {"Feinsand", -5, -4},      {"Sand, schluffig", -6, -5},
        {"Schluff, sandig", -7, -5},     {"Schluff", -8, -6},       {"Schluff, tonig", -9, -7},
        {"Ton", -11, -9},
    };
    const int w = 760, h = 440, left = 150, right = 24, top = 56, rowH = 30;
    const double minExp = -11, maxExp = 0;
    QPixmap pix(w, h);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPointSize(10);
    p.setFont(f);
    // Maps an exponent to a pixel column. The plot is 760 - 150 - 24 = 586 wide for 11 decades,
    // about 53.3 per decade, so -11 lies at 150, -6 at about 416 and 0 at 736.
    auto x = [&](double Exp) { return left + (Exp - minExp) / (maxExp - minExp) * (w - left - right); };
    // Ten soils give 56 + 10 * 30 = 356. The caption below ends 52 further down, at 408 of 440, so
    // one more soil still fits and a second one needs a larger h.
    const int bottom = top + int(std::size(soils)) * rowH;
    // The range that DWA-A 138 counts as suitable for infiltration: kf from 1·10⁻⁶ to 1·10⁻³ m/s.
    p.fillRect(QRectF(x(-6), top - 6, x(-3) - x(-6), bottom - top + 12), QColor(220, 240, 220));
    // The green band is already painted at this point, so grid lines and bars come out on top of
    // it.
    QFont bold = f;
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRect(0, 6, w, 22), Qt::AlignCenter,
               QStringLiteral("Durchlässigkeitsbeiwerte kf verschiedener Bodenarten"));
    p.setFont(f);
    p.setPen(QColor(0, 110, 0));
    p.drawText(QRectF(x(-6), top - 26, x(-3) - x(-6), 20), Qt::AlignCenter,
               QStringLiteral("Versickerung möglich"));
    p.setPen(QColor(200, 200, 200));
    for (int e = int(minExp); e <= int(maxExp); ++e)
        p.drawLine(QPointF(x(e), top - 6), QPointF(x(e), bottom + 6));
    for (size_t i = 0; i < std::size(soils); ++i) {
        const int y = top + int(i) * rowH;
        p.setPen(Qt::black);
        p.drawText(QRect(8, y, left - 16, rowH), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(soils[i].Name));
        const QRectF bar(x(soils[i].From), y + 7, x(soils[i].To) - x(soils[i].From), rowH - 14);
        p.fillRect(bar, QColor(70, 110, 180));
        p.setPen(QColor(40, 60, 110));
        p.drawRect(bar);
    }
    p.setPen(Qt::black);
    p.drawLine(QPointF(x(minExp), bottom + 6), QPointF(x(maxExp), bottom + 6));
    for (int e = int(minExp); e <= int(maxExp); ++e) {
        // Indexed by digit, so -11 is written as 10 with a raised minus and two raised ones. The
        // minus is part of the fixed text, which is why this fits only exponents up to 0.
        static const char16_t *const sup[] = {u"⁰", u"¹", u"²", u"³", u"⁴", u"⁵", u"⁶", u"⁷", u"⁸", u"⁹"};
        QString label = QStringLiteral("1");
        if (e != 0) {
            label = QStringLiteral("10⁻");
            for (const QChar c : QString::number(-e))
                label += QString::fromUtf16(sup[c.digitValue()]);
        }
        p.drawText(QRectF(x(e) - 30, bottom + 10, 60, 20), Qt::AlignCenter, label);
    }
    p.drawText(QRect(0, bottom + 32, w, 20), Qt::AlignCenter, QStringLiteral("kf in m/s"));
    return pix;
}

TKFForm::TKFForm(QWidget *Owner) : TRWForm(Owner)
{
    setObjectName(QStringLiteral("KFForm"));
    setWindowTitle(QStringLiteral("Übersicht über Durchlässigkeitsbeiwerte verschiedener Bodenarten"));
    auto *root = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(KFOverviewPicture());
    root->addWidget(Image1);
    TakeMainIcon(this);
}

// Clears the pointer only if it refers to this window, so closing another instance does not lose
// the tracked one. A closed form may exist a little longer, and without the reset ShowKFForm could
// raise it instead of opening a new one.
void TKFForm::FormClose()
{
    TRWForm::FormClose();
    if (g_kfForm == this)
        g_kfForm.clear();
}

TKFForm *ShowKFForm(QWidget *Editor)
{
    // An open window is reused as it is; Editor plays no part then.
    if (TKFForm *open = g_kfForm.data()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    TRWFormInit init;
    init.DisableOwner = true;
    g_kfForm = CreateRWForm<TKFForm>(Editor, init, {}, true);
    g_kfForm->setEnabled(true);
    return g_kfForm.data();
}
