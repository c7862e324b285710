/*
 * Provides the dialogs that edit one water consumer: irrigation, other daily demand, demand per
 * weekday and demand periods, the last with a painted timeline. Each Exec function goes through
 * OpenFor, which passes a TConsumerParams inside a std::any; SetExecParams unpacks it and fills
 * the controls. ValidateInput goes the other way: it reads the controls, writes accepted values to
 * the consumer and returns whether the input may stand. The dialogs hold only a plain pointer to
 * the consumer, so it must exist as long as they do. Without a consumer, SetExecParams fills in no
 * values and ValidateInput writes nothing.
 */
#include "uVerbraucherForms.h"

#include "Utanlage.h"
#include "uBedarfFlaechenRules.h"
#include "uDach.h"
#include "uFormTakefrom.h"
#include "uOB5Cls.h"
#include "uSysTools.h"
#include "uWindowMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace {
// The settings' default irrigation period (1 May to 31 August when none is set).
std::pair<double, double> DefaultIrrigationPeriod()
{
    // The settings count only when both ends are set. If just one is, both dates come from the
    // fixed default, so the two sources are not mixed.
    if (TOB5RegistryInfo *s = ProgramSettings())
        if (s->STDBewVon != 0 && s->STDBewBis != 0)
            return {s->STDBewVon, s->STDBewBis};
    return {DateToDayNumber(QDate(1998, 5, 1)), DateToDayNumber(QDate(1998, 8, 31))};
}

// The icon stays as it is when there is no main window or when it is not a QWidget.
void TakeMainIcon(QWidget *W)
{
    if (QWidget *main = qobject_cast<QWidget *>(MainWindowChannel()->MainWindow()))
        W->setWindowIcon(main->windowIcon());
}

// Hint is the tooltip of the edit concerned, so a tooltip text also serves as the field's name in
// the error message.
QString InvalidValue(const QString &Hint)
{
    return QStringLiteral("Für \"%1\" wurde ein ungültiger Wert angegeben.").arg(Hint);
}

// A day-month edit ("dd.mm").
QLineEdit *DayMonthEdit(QWidget *Parent, const QString &Name)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(Name);
    // Four digits around a fixed point, with a space for each open position. QLineEdit::text()
    // leaves out the open positions but keeps the point, so an untouched edit reads "." and not an
    // empty string.
    e->setInputMask(QStringLiteral("99.99; "));
    e->setMaximumWidth(70);
    return e;
}

// No validator is attached, so any text can be typed; the dialogs convert it in ValidateInput and
// treat unreadable text as 0.
QLineEdit *NumberEdit(QWidget *Parent, const char *Name, const QString &Hint)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->setToolTip(Hint);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Hands both buttons back through the reference parameters; Parent owns them. The clicks are not
// connected here, so each dialog has to do that itself. CancelName is a parameter because the
// dialogs use different object names for this button.
QHBoxLayout *OkCancel(QWidget *Parent, QPushButton *&Ok, QPushButton *&Cancel, const char *CancelName)
{
    auto *l = new QHBoxLayout;
    Ok = new QPushButton(QStringLiteral("&OK"), Parent);
    Ok->setObjectName(QStringLiteral("BtOk"));
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("&Abbrechen"), Parent);
    Cancel->setObjectName(QString::fromLatin1(CancelName));
    l->addStretch();
    l->addWidget(Ok);
    l->addWidget(Cancel);
    return l;
}

// Params must hold exactly a TConsumerParams, because the dialogs unpack it by that type; with any
// other content they stay unfilled.
template <class TForm>
TForm *OpenFor(QWidget *Editor, TRWValidateEvent OnOk, const std::any &Params)
{
    TRWFormInit init;
    // The dialog edits one consumer of the editor's project: the editor waits for it, so the
    // consumer cannot be removed under it.
    init.DisableOwner = true;
    init.OnValidate = std::move(OnOk);
    TForm *form = CreateRWForm<TForm>(Editor, init, Params, true);
    // A disabled owner disables its child windows too; the dialog itself stays usable.
    form->setEnabled(true);
    return form;
}

// Shared by the four dialogs. Projekt is set only for the demand periods, which can copy from
// another consumer, and Weekday only for the weekday programme; elsewhere they stay null and 0.
struct TConsumerParams
{
    TVerbraucher *Verbraucher = nullptr;
    TProjekt *Projekt = nullptr;
    int Weekday = 0;
};
} // namespace

// ---- irrigation ---------------------------------------------------------------------------------

TGBWForm::TGBWForm(QWidget *Owner) : TRWForm(Owner)
{
    setObjectName(QStringLiteral("GBWForm"));
    setWindowTitle(QStringLiteral("Eigenschaften der Bewässerung"));
    auto *root = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    eFlache = NumberEdit(this, "eFlache", QStringLiteral("Zu bewässernde Fläche in Quadratmetern"));
    eLiter = NumberEdit(this, "eLiter", QStringLiteral("Benötigte Wassermenge in Liter pro Quadratmeter"));
    CBBV = new QComboBox(this);
    CBBV->setObjectName(QStringLiteral("CBBV"));
    // The entry order is part of the data: the index is exchanged with GbwUseIndex, 0 for the
    // amount per day and 1 for the amount per year.
    CBBV->addItems({QStringLiteral("in Liter pro m² und Tag"), QStringLiteral("in Liter pro m² und Jahr")});
    cbGH = new QCheckBox(QStringLiteral("Bewässerung im Gewächshaus (unabhängig vom Niederschlag)"), this);
    cbGH->setObjectName(QStringLiteral("cbGH"));
    EV1 = DayMonthEdit(this, QStringLiteral("EV1"));
    EB1 = DayMonthEdit(this, QStringLiteral("EB1"));
    BtStd = new QPushButton(QStringLiteral("&Standard"), this);
    BtStd->setObjectName(QStringLiteral("BtStd"));
    CBUseT = new QCheckBox(QStringLiteral("Obenstehenden Bewässerungszeitraum verwenden"), this);
    CBUseT->setObjectName(QStringLiteral("CBUseT"));
    // The current grid row. The last widget of each row carries the r++, so new widgets of a row
    // have to be added before that one.
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Zu bewässernde Fläche:"), this), r, 0);
    g->addWidget(eFlache, r, 1);
    g->addWidget(new QLabel(QStringLiteral("m²"), this), r++, 2);
    g->addWidget(new QLabel(QStringLiteral("Benötigte Wassermenge:"), this), r, 0);
    g->addWidget(eLiter, r, 1);
    g->addWidget(CBBV, r++, 2, 1, 3);
    g->addWidget(cbGH, r++, 0, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Bewässerungszeitraum von:"), this), r, 0);
    auto *period = new QHBoxLayout;
    period->addWidget(EV1);
    period->addWidget(new QLabel(QStringLiteral("bis:"), this));
    period->addWidget(EB1);
    period->addWidget(BtStd);
    period->addStretch();
    g->addLayout(period, r++, 1, 1, 4);
    g->addWidget(CBUseT, r++, 0, 1, 5);
    root->addLayout(g);
    root->addStretch();
    root->addLayout(OkCancel(this, BtOk, BtAbbruch, "BtAbbruch"));

    connect(BtOk, &QPushButton::clicked, this, [this] { CloseOk(); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { CloseCancel(); });
    connect(BtStd, &QPushButton::clicked, this, [this] { BtStdClick(); });
    // textEdited, activated and clicked report only what the user does. Values set by the code
    // therefore do not mark the dialog as modified.
    for (QLineEdit *e : {eFlache, eLiter, EV1, EB1})
        connect(e, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    connect(CBBV, &QComboBox::activated, this, [this] { SetModified(true); });
    for (QCheckBox *c : {cbGH, CBUseT})
        connect(c, &QCheckBox::clicked, this, [this] { SetModified(true); });
}

void TGBWForm::SetExecParams(const std::any &Params)
{
    // The pointer form of any_cast returns null for a wrong type instead of throwing, so both a
    // wrong type and a missing consumer end at the return below.
    const auto *p = std::any_cast<TConsumerParams>(&Params);
    m_verbraucher = p ? p->Verbraucher : nullptr;
    if (!m_verbraucher)
        return;
    BeginUpdate();
    TakeMainIcon(this);
    TVerbraucher *v = m_verbraucher;
    // An index outside the list would leave the box without a selection, so it is moved to the
    // nearest entry.
    CBBV->setCurrentIndex(std::clamp(v->GbwUseIndex, 0, 1));
    eFlache->setText(FloatToStrFixed(v->GbwQM, 3));
    // The consumer keeps separate amounts for the two units; the one that belongs to the stored
    // unit is shown.
    eLiter->setText(FloatToStrFixed(v->GbwUseIndex == 1 ? v->LiterPQMJahr : v->LiterPQM, 3));
    cbGH->setChecked(v->IsGH);
    // Only the first of the five periods appears here. CBUseT is not set from the consumer, so the
    // period is written back only if the user ticks the box.
    EV1->setText(PeriodDateText(v->GetVon(0)));
    EB1->setText(PeriodDateText(v->GetBis(0)));
    EndUpdate();
}

// Changes the edits only; the consumer gets the dates in ValidateInput. SetModified is needed
// because setText does not emit textEdited.
void TGBWForm::BtStdClick()
{
    const auto [von, bis] = DefaultIrrigationPeriod();
    EV1->setText(PeriodDateText(von));
    EB1->setText(PeriodDateText(bis));
    SetModified(true);
}

// Checks two separate parts. Area and amount are applied only when both are valid; the period is
// handled whenever CBUseT is ticked, even if the amounts were refused.
bool TGBWForm::ValidateInput()
{
    // Messages from an earlier attempt have to go first, or they would still count after the user
    // has corrected the input.
    ClearFehler();
    TVerbraucher *v = m_verbraucher;
    if (!v)
        return true;
    const double flaeche = StrToFloatSafe(eFlache->text(), 0);
    const double menge = StrToFloatSafe(eLiter->text(), 0);
    // Unreadable text becomes 0 through the fallback and is refused here like an entered 0 or a
    // negative number; the negated comparison also catches a NaN.
    if (!(flaeche > 0))
        AddFehler(InvalidValue(eFlache->toolTip()), 3);
    if (!(menge > 0))
        AddFehler(InvalidValue(eLiter->toolTip()), 3);
    if (IsFehlerfrei())
        ApplyIrrigation(*v, TIrrigationInput{flaeche, menge, CBBV->currentIndex(), cbGH->isChecked()});
    if (CBUseT->isChecked()) {
        QList<int> faulty;
        std::array<TPeriodText, 5> texts{};
        // ReadPeriods works on five periods, so the dialog's single one is passed as the first,
        // active and not a pause, and the other four stay at their defaults.
        texts[0] = TPeriodText{true, false, EV1->text(), EB1->text()};
        const TPeriods read = ReadPeriods(texts, faulty);
        double von = faulty.isEmpty() ? DateToDayNumber(read.Von[0]) : 0;
        double bis = faulty.isEmpty() ? DateToDayNumber(read.Bis[0]) : 0;
        // Compares the position within the year, so the year inside the day numbers plays no part.
        // A period across New Year, such as 01.10 to 01.03, is refused: the default period
        // replaces it in the edits and goes on to the consumer, while the error makes the method
        // return false.
        if (TVerbraucher::DayOfYear(bis) < TVerbraucher::DayOfYear(von)) {
            std::tie(von, bis) = DefaultIrrigationPeriod();
            EV1->setText(PeriodDateText(von));
            EB1->setText(PeriodDateText(bis));
            AddFehler(QStringLiteral("\"Von\"-Angabe ist grösser als die \"Bis\"-Angabe!"), 3);
        }
        v->SetVon(0, von);
        v->SetBis(0, bis);
        // Makes the first period the only active one and clears the pause flags. The dates of the
        // other four are left alone.
        for (int p = 0; p < 5; ++p) {
            v->SetAktiv(p, p == 0);
            v->SetExclude(p, false);
        }
    }
    // Taken before the messages are shown, so the result does not depend on what showing them does
    // to the list.
    const bool ok = IsFehlerfrei();
    ShowFehler(QString());
    return ok;
}

TGBWForm *ExecGBWForm(QWidget *Editor, TVerbraucher *Verbraucher, TRWValidateEvent OnOk)
{
    return OpenFor<TGBWForm>(Editor, std::move(OnOk), TConsumerParams{Verbraucher, nullptr, 0});
}

// ---- other consumer -----------------------------------------------------------------------------

TSonstForm::TSonstForm(QWidget *Owner) : TRWForm(Owner)
{
    setObjectName(QStringLiteral("SonstForm"));
    setWindowTitle(QStringLiteral("Sonstiges"));
    auto *root = new QVBoxLayout(this);
    auto *line = new QHBoxLayout;
    // Used as label and as tooltip, so the error message names the field with the text the user
    // sees beside it.
    const QString hint = QStringLiteral("Sonstiger Tagesbedarf pro Person in Liter:");
    Edit1 = NumberEdit(this, "Edit1", hint);
    line->addWidget(new QLabel(hint, this));
    line->addWidget(Edit1);
    root->addLayout(line);
    root->addStretch();
    root->addLayout(OkCancel(this, BtOk, BtAbbruch, "BtAbbruch"));
    connect(BtOk, &QPushButton::clicked, this, [this] { CloseOk(); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { CloseCancel(); });
    connect(Edit1, &QLineEdit::textEdited, this, [this] { SetModified(true); });
}

void TSonstForm::SetExecParams(const std::any &Params)
{
    const auto *p = std::any_cast<TConsumerParams>(&Params);
    m_verbraucher = p ? p->Verbraucher : nullptr;
    // Without a consumer the edit stays empty.
    if (!m_verbraucher)
        return;
    BeginUpdate();
    Edit1->setText(FloatToStrFixed(m_verbraucher->GetBedarf(), 0));
    Edit1->setFocus();
    EndUpdate();
}

bool TSonstForm::ValidateInput()
{
    ClearFehler();
    const double bedarf = StrToFloatSafe(Edit1->text(), 0);
    // The consumer is written only with a demand above 0. A valid number without a consumer is
    // accepted and has no effect.
    if (!(bedarf > 0))
        AddFehler(InvalidValue(Edit1->toolTip()), 3);
    else if (m_verbraucher)
        ApplyOtherDemand(*m_verbraucher, bedarf);
    const bool ok = IsFehlerfrei();
    ShowFehler(QString());
    return ok;
}

TSonstForm *ExecSonstForm(QWidget *Editor, TVerbraucher *Verbraucher, TRWValidateEvent OnOk)
{
    return OpenFor<TSonstForm>(Editor, std::move(OnOk), TConsumerParams{Verbraucher, nullptr, 0});
}

// ---- weekday programme --------------------------------------------------------------------------

TProgrammForm::TProgrammForm(QWidget *Owner) : TRWForm(Owner)
{
    setObjectName(QStringLiteral("ProgrammForm"));
    setWindowTitle(QStringLiteral("Täglicher Bedarf pro Person"));
    auto *root = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    // Monday has index 0, the same index that GetWochentag and SetWochentag receive in the loops
    // below.
    static const char *const days[7] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    for (int d = 0; d < 7; ++d) {
        DayLabels[size_t(d)] = new QLabel(QString::fromUtf8(days[d]), this);
        // The object names count from 1: the day labels are Label1 to Label7 and the unit labels
        // Label8 to Label14, so Monday has Label1, Edit1 and Label8.
        DayLabels[size_t(d)]->setObjectName(QStringLiteral("Label%1").arg(d + 1));
        Edits[size_t(d)] = NumberEdit(this, "", QString());
        Edits[size_t(d)]->setObjectName(QStringLiteral("Edit%1").arg(d + 1));
        LiterLabels[size_t(d)] = new QLabel(QStringLiteral("Liter"), this);
        LiterLabels[size_t(d)]->setObjectName(QStringLiteral("Label%1").arg(d + 8));
        g->addWidget(DayLabels[size_t(d)], d, 0);
        g->addWidget(Edits[size_t(d)], d, 1);
        g->addWidget(LiterLabels[size_t(d)], d, 2);
    }
    root->addLayout(g);
    CBAlleTageGleich = new QCheckBox(QStringLiteral("Alle Wochentage gleich setzen"), this);
    CBAlleTageGleich->setObjectName(QStringLiteral("CBAlleTageGleich"));
    root->addWidget(CBAlleTageGleich);
    root->addStretch();
    root->addLayout(OkCancel(this, BtOk, BtAbbruch, "BtAbbruch"));
    connect(BtOk, &QPushButton::clicked, this, [this] { CloseOk(); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { CloseCancel(); });
    connect(CBAlleTageGleich, &QCheckBox::clicked, this, [this] {
        CBAlleTageGleichClick();
        SetModified(true);
    });
    for (QLineEdit *e : Edits)
        connect(e, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    // textChanged is used here so that changes made by code are copied as well. Only Monday's edit
    // is connected, so setting the other six cannot start the copying again.
    connect(Edits[0], &QLineEdit::textChanged, this, [this](const QString &Text) {
        if (CBAlleTageGleich->isChecked())
            for (int d = 1; d < 7; ++d)
                Edits[size_t(d)]->setText(Text);
    });
}

void TProgrammForm::SetExecParams(const std::any &Params)
{
    const auto *p = std::any_cast<TConsumerParams>(&Params);
    m_verbraucher = p ? p->Verbraucher : nullptr;
    if (!m_verbraucher)
        return;
    BeginUpdate();
    for (int d = 0; d < 7; ++d)
        Edits[size_t(d)]->setText(FloatToStrFixed(m_verbraucher->GetWochentag(d), 3));
    // 1 to 6 select Tuesday to Sunday, and everything else falls back to Monday, which keeps the
    // index inside the array. Weekday 3 puts the focus on Donnerstag.
    const int day = p->Weekday >= 1 && p->Weekday <= 6 ? p->Weekday : 0;
    Edits[size_t(day)]->setFocus();
    // Brings labels and enabled states in line with the check box after the edits are filled; if
    // the box is ticked, Monday's value replaces the others.
    CBAlleTageGleichClick();
    EndUpdate();
}

// Ticking the box overwrites Tuesday to Sunday with Monday's text and locks them. Unticking only
// unlocks them: the copied numbers stay and the earlier ones do not come back.
void TProgrammForm::CBAlleTageGleichClick()
{
    const bool same = CBAlleTageGleich->isChecked();
    DayLabels[0]->setText(same ? QStringLiteral("Täglich") : QStringLiteral("Montag"));
    for (int d = 1; d < 7; ++d) {
        DayLabels[size_t(d)]->setEnabled(!same);
        LiterLabels[size_t(d)]->setEnabled(!same);
        Edits[size_t(d)]->setEnabled(!same);
        if (same)
            Edits[size_t(d)]->setText(Edits[0]->text());
    }
}

// Refuses nothing: a day without demand is allowed, and unreadable text is stored as 0. While all
// days are set equal, the six locked edits hold Monday's text, so this loop needs no special case.
bool TProgrammForm::ValidateInput()
{
    if (m_verbraucher)
        for (int d = 0; d < 7; ++d)
            m_verbraucher->SetWochentag(d, StrToFloatSafe(Edits[size_t(d)]->text(), 0));
    return true;
}

TProgrammForm *ExecProgrammForm(QWidget *Editor, TVerbraucher *Verbraucher, int Weekday, TRWValidateEvent OnOk)
{
    return OpenFor<TProgrammForm>(Editor, std::move(OnOk), TConsumerParams{Verbraucher, nullptr, Weekday});
}

// ---- demand periods -----------------------------------------------------------------------------

namespace {
// The timeline of the periods over the neutral year 1980.
class TVerlaufBox : public QWidget
{
public:
    // Draws from the dialog's controls and not from the consumer, so it also shows input that is
    // not stored yet. It does not notice changes by itself; the dialog has to call update() on it.
    explicit TVerlaufBox(TZeitraum *Form) : QWidget(Form), m_form(Form)
    {
        setObjectName(QStringLiteral("PVerlauf"));
        setMinimumSize(560, 64);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        // Pixels per day. 1980 is a leap year, hence 366; a width of 732 gives 2 pixels per day.
        const double scale = double(width()) / 366.0;
        // Returns the day of the year, from 1, or 0 for text that is not a date. A day that the
        // month does not have, such as 31.02, also ends as 0 because dayOfYear of an invalid QDate
        // is 0.
        auto dayOf1980 = [](const QString &Text) -> int {
            int day = 0, month = 0;
            return ParseDayMonth(Text, day, month) ? QDate(1980, month, day).dayOfYear() : 0;
        };
        // Two passes, demand first and pauses second, so that a grey pause lies on top of the blue
        // period it interrupts, whatever their row order.
        for (const bool exclude : {false, true}) {
            for (int n = 1; n <= 5; ++n) {
                // The casts rely on the object names and control types set in the TZeitraum
                // constructor. A renamed control would make PeriodControl return null, which is
                // not tested here.
                auto *za = static_cast<QCheckBox *>(m_form->PeriodControl(QStringLiteral("ZA"), n));
                auto *ce = static_cast<QCheckBox *>(m_form->PeriodControl(QStringLiteral("CE"), n));
                if (!za->isChecked() || ce->isChecked() != exclude)
                    continue;
                const int from = dayOf1980(static_cast<QLineEdit *>(m_form->PeriodControl(QStringLiteral("EV"), n))->text());
                const int to = dayOf1980(static_cast<QLineEdit *>(m_form->PeriodControl(QStringLiteral("EB"), n))->text());
                // Half-typed and reversed periods are normal while the user edits; they are left
                // out until both dates fit.
                if (from <= 0 || to <= 0 || to < from)
                    continue;
                // The last day counts in full, hence the + 1. 01.05 to 31.08 are days 122 to 244,
                // so the bar starts after 121 days and is 123 days long; at 2 pixels per day that
                // is 242 and 246.
                p.fillRect(QRectF((from - 1) * scale, 3, (to - from + 1) * scale, 17), exclude ? QColor(192, 192, 192) : Qt::blue);
            }
        }
        static const char *const months[12] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
        p.setPen(QColor(0, 128, 0));
        for (int m = 1; m <= 12; ++m) {
            // The line stands at the start of the month's first day: March begins on day 61, so 60
            // days lie to its left.
            const double x = (QDate(1980, m, 1).dayOfYear() - 1) * scale;
            p.drawLine(QPointF(x, 0), QPointF(x, height()));
            p.drawText(QPointF(x + 2, height() - 13), QString::fromUtf8(months[m - 1]));
        }
    }

private:
    // Not owned. The form is also the Qt parent of this widget and therefore outlives it.
    TZeitraum *m_form;
};
} // namespace

TZeitraum::TZeitraum(QWidget *Owner) : TRWForm(Owner)
{
    setObjectName(QStringLiteral("Zeitraum"));
    setWindowTitle(QStringLiteral("Bedarfszeiträume"));
    auto *root = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Zeitraum"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Von"), this), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Bis"), this), 0, 3);
    for (int n = 1; n <= 5; ++n) {
        // The arrays count from 0, while grid rows, object names and the numbers shown to the user
        // count from 1.
        const size_t i = size_t(n - 1);
        ZA[i] = new QCheckBox(QStringLiteral("Aktiv"), this);
        ZA[i]->setObjectName(QStringLiteral("za%1").arg(n));
        CE[i] = new QCheckBox(QStringLiteral("Kein Bedarf während dieser Zeit"), this);
        CE[i]->setObjectName(QStringLiteral("CE%1").arg(n));
        EV[i] = DayMonthEdit(this, QStringLiteral("EV%1").arg(n));
        EB[i] = DayMonthEdit(this, QStringLiteral("EB%1").arg(n));
        g->addWidget(new QLabel(QStringLiteral("%1.").arg(n), this), n, 0);
        g->addWidget(ZA[i], n, 1);
        g->addWidget(EV[i], n, 2);
        g->addWidget(EB[i], n, 3);
        g->addWidget(CE[i], n, 4);
        // Marks the dialog as modified and repaints the timeline. The signals below come only from
        // the user, so code that fills the controls has to repaint the timeline itself.
        auto changed = [this] {
            if (!IsUpdating()) {
                SetModified(true);
                PVerlauf->update();
            }
        };
        connect(ZA[i], &QCheckBox::clicked, this, changed);
        connect(CE[i], &QCheckBox::clicked, this, changed);
        connect(EV[i], &QLineEdit::textEdited, this, changed);
        connect(EB[i], &QLineEdit::textEdited, this, changed);
    }
    // The first period is the consumer's design period: always active, never a pause.
    ZA[0]->setChecked(true);
    // Locked so that the user cannot switch the first period off; the hidden pause box keeps its
    // unticked state for the same reason.
    ZA[0]->setEnabled(false);
    CE[0]->setVisible(false);
    g->setColumnStretch(4, 1);
    root->addLayout(g);
    PVerlauf = new TVerlaufBox(this);
    root->addWidget(PVerlauf);
    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Ü&bernehme von..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    buttons->addWidget(Button1);
    QPushButton *cancel = nullptr;
    buttons->addLayout(OkCancel(this, BtOk, cancel, "BtAbbrechen"));
    BtAbbrechen = cancel;
    root->addLayout(buttons);
    connect(BtOk, &QPushButton::clicked, this, [this] { CloseOk(); });
    connect(BtAbbrechen, &QPushButton::clicked, this, [this] { CloseCancel(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

QWidget *TZeitraum::PeriodControl(const QString &Prefix, int N) const
{
    // Names are compared without regard to case ("za1", "ZA1").
    const QString name = Prefix + QString::number(N);
    // Looks at direct children only, so the period controls must keep the dialog itself as their
    // parent. "ZA" with 1 finds the box named "za1".
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

void TZeitraum::SetExecParams(const std::any &Params)
{
    const auto *p = std::any_cast<TConsumerParams>(&Params);
    m_verbraucher = p ? p->Verbraucher : nullptr;
    // Kept only for taking periods over from another consumer; without it Button1Click does
    // nothing.
    m_projekt = p ? p->Projekt : nullptr;
    TakeMainIcon(this);
    FillPeriods();
}

// Loads the consumer's periods into the controls, when the dialog opens and again after storing.
// The first row is shown as active and not as a pause, whatever the consumer's flags say.
void TZeitraum::FillPeriods()
{
    if (!m_verbraucher)
        return;
    BeginUpdate();
    for (int i = 0; i < 5; ++i) {
        ZA[size_t(i)]->setChecked(i == 0 || m_verbraucher->GetAktiv(i));
        CE[size_t(i)]->setChecked(i != 0 && m_verbraucher->GetExclude(i));
        // Only active periods show their dates; the edits of a switched-off one are emptied.
        const bool active = m_verbraucher->GetAktiv(i);
        EV[size_t(i)]->setText(active ? PeriodDateText(m_verbraucher->GetVon(i)) : QString());
        EB[size_t(i)]->setText(active ? PeriodDateText(m_verbraucher->GetBis(i)) : QString());
    }
    EndUpdate();
    // Setting the controls by code does not trigger the handlers from the constructor, so the
    // timeline is repainted here.
    PVerlauf->update();
}

// Works in two stages: ReadPeriods turns the texts into dates and lists the periods it cannot
// read, then CheckPeriods judges the dates as a whole. The second stage runs only if the first
// found no fault, because it needs usable dates.
bool TZeitraum::ValidateInput()
{
    ClearFehler();
    if (!m_verbraucher)
        return true;
    std::array<TPeriodText, 5> texts{};
    for (int i = 0; i < 5; ++i)
        texts[size_t(i)] = TPeriodText{ZA[size_t(i)]->isChecked(), CE[size_t(i)]->isChecked(), EV[size_t(i)]->text(),
                                       EB[size_t(i)]->text()};
    QList<int> faulty;
    const TPeriods periods = ReadPeriods(texts, faulty);
    for (int n : faulty)
        AddFehler(QStringLiteral("Zeitraum %1 enthält fehlerhafte Datumsangaben").arg(n), 3);
    if (faulty.isEmpty()) {
        const QString problem = CheckPeriods(periods);
        if (!problem.isEmpty())
            AddFehler(problem, 3);
    }
    // Only periods that fit together reach the consumer; a refused input changes nothing.
    const bool ok = IsFehlerfrei();
    if (ok) {
        StorePeriods(*m_verbraucher, periods);
        // Reads the stored periods back, so the dialog shows what the consumer now holds, with the
        // dates of inactive periods removed.
        FillPeriods();
    }
    ShowFehler(QString());
    return ok;
}

void TZeitraum::Button1Click()
{
    if (!m_projekt || !m_verbraucher)
        return;
    const auto &all = m_projekt->Verbraucher();
    // The consumer's own number, counted from 1; it stays 0 if the consumer is not in the
    // project's list.
    int own = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == m_verbraucher)
            own = int(i) + 1;
    ExecTakeFrom(this, QStringLiteral("Übernehmen der Zeitraumangaben von Verbraucher Nr.:"), 1, int(all.size()), own,
                 [this](TFormTakefrom *, int Number) {
                     // The list is fetched again and the number checked against its present size,
                     // so a number outside it changes nothing.
                     const auto &list = m_projekt->Verbraucher();
                     if (Number <= 0 || Number > int(list.size()))
                         return;
                     // The periods come into the dialog; OK writes them, Cancel forgets them.
                     TVerbraucher *from = list[size_t(Number - 1)].get();
                     BeginUpdate();
                     for (int i = 0; i < 5; ++i) {
                         // The first period is taken as active even if the other consumer has it
                         // switched off, which keeps the rule that it cannot be inactive in this
                         // dialog.
                         const bool active = i == 0 || from->GetAktiv(i);
                         ZA[size_t(i)]->setChecked(active);
                         CE[size_t(i)]->setChecked(i != 0 && from->GetExclude(i));
                         EV[size_t(i)]->setText(active ? PeriodDateText(from->GetVon(i)) : QString());
                         EB[size_t(i)]->setText(active ? PeriodDateText(from->GetBis(i)) : QString());
                     }
                     EndUpdate();
                     // Needed explicitly, because setChecked and setText do not emit the signals
                     // that mark the dialog as modified.
                     SetModified(true);
                     PVerlauf->update();
                 });
}

TZeitraum *ExecZeitraum(QWidget *Editor, TProjekt *Projekt, TVerbraucher *Verbraucher, TRWValidateEvent OnOk)
{
    // The only dialog here that receives the project, since it has to reach the other consumers.
    return OpenFor<TZeitraum>(Editor, std::move(OnOk), TConsumerParams{Verbraucher, Projekt, 0});
}
