/*
 * Adds a year of zero values to a daily rain table or removes one, at its start or its end. NRTab
 * holds the calculation without any user interface: YearOf names the year an action concerns, and
 * Apply changes the value list and returns the new first and last day. The form takes its input
 * through SetExecParams, writes the years beside the choices, and in ValidateInput runs Apply on a
 * copy of the values. The result goes to the OnResult callback, which is answered at most once, by
 * success or by Cancel. The table control itself is only read here.
 */
#include "uFrmNRTab.h"

#include "uRainDialogTools.h"
#include "uRainTabControl.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace NRTab {

namespace {
// Day numbers of 1 January and 31 December: whole days, as the rain files key their values.
TDateTime Jan1(int Year) { return DateToDayNumber(QDate(Year, 1, 1)); }
TDateTime Dec31(int Year) { return DateToDayNumber(QDate(Year, 12, 31)); }
int YearOfDay(TDateTime Day) { return DayNumberToDate(std::floor(Day)).year(); }
// The daily keys hold five digits: day numbers 1 to 99999 (1900 to 2173).
bool YearFitsKeys(int Year) { return Year >= 1900 && Jan1(Year) >= 1 && Dec31(Year) <= 99999; }
} // namespace

// The year follows from the day next to the range or at its edge. For 1 January 2004 to 31
// December 2005 the results are 2003, 2006, 2004 and 2005 in the order of the cases. A table that
// starts on 1 March 2004 gives 2004 for naPrepend, since the day before still lies in that year:
// the begun year is completed first. naNewYear has no year to derive and gives 0.
int YearOf(TAction Action, TDateTime Von, TDateTime Bis)
{
    const double von = std::floor(Von);
    const double bis = std::floor(Bis);
    switch (Action) {
    case naPrepend: return YearOfDay(von - 1);
    case naAppend: return YearOfDay(bis + 1);
    case naRemoveFirst: return YearOfDay(von);
    case naRemoveLast: return YearOfDay(bis);
    default: return 0;
    }
}

// Values holds one entry per day, position 0 being Von. Each case checks its year before it
// touches the list, so Values is unchanged whenever Ok stays false. Step runs once for every day
// added or removed, after Changed has been raised. Time parts of Von and Bis are cut off first,
// because the positions are differences of whole days.
TResult Apply(TAction Action, int NewYear, QStringList &Values, TDateTime Von, TDateTime Bis,
              const std::function<void()> &Step)
{
    TResult r;
    const double von = std::floor(Von);
    const double bis = std::floor(Bis);
    auto step = [&] {
        ++r.Changed;
        if (Step)
            Step();
    };
    switch (Action) {
    case naNewYear: {
        if (NewYear <= 0 || !YearFitsKeys(NewYear)) {
            r.Fehler = QStringLiteral("Ungültiges Jahr für Neuanlage angegeben.");
            return r;
        }
        // The table is empty: what the grid held (its one empty row) is not a day.
        Values.clear();
        // Both ends count, hence + 1: 365 days for 2006, 366 for 2008.
        const int days = int(Dec31(NewYear) - Jan1(NewYear)) + 1;
        for (int i = 0; i < days; ++i) {
            Values.append(QStringLiteral("0"));
            step();
        }
        r.Von = Jan1(NewYear);
        r.Bis = Dec31(NewYear);
        break;
    }
    case naAppend: {
        const int year = YearOf(Action, Von, Bis);
        if (!YearFitsKeys(year)) {
            r.Fehler = QStringLiteral("Das Jahr %1 kann nicht angefügt werden.").arg(year);
            return r;
        }
        // A list shorter than the range (damaged table) first gets its missing days.
        const int wanted = int(Dec31(year) - von) + 1;
        while (Values.size() < wanted) {
            Values.append(QStringLiteral("0"));
            step();
        }
        r.Von = von;
        r.Bis = Dec31(year);
        break;
    }
    case naPrepend: {
        const int year = YearOf(Action, Von, Bis);
        if (!YearFitsKeys(year)) {
            r.Fehler = QStringLiteral("Das Jahr %1 kann nicht angefügt werden.").arg(year);
            return r;
        }
        // No + 1 here, as von itself already has a value. A start on 1 January 2005 gives the 366
        // days of 2004, a start on 1 March 2005 gives 31 + 28 = 59.
        const int days = int(von - Jan1(year));
        QStringList front;
        front.reserve(days);
        for (int i = 0; i < days; ++i) {
            front.append(QStringLiteral("0"));
            step();
        }
        // The zeros go in front as one block, so each old value moves up by the same number of
        // positions that Von moves back.
        Values = front + Values;
        r.Von = Jan1(year);
        r.Bis = bis;
        break;
    }
    case naRemoveFirst: {
        const int year = YearOf(Action, Von, Bis);
        // Refused when the first year reaches to the end of the table, since nothing would be
        // left.
        if (Dec31(year) >= bis) {
            r.Fehler = QStringLiteral("Die Tabelle enthält nur ein Niederschlagsjahr; es kann nicht gelöscht werden.");
            return r;
        }
        // Positions 0 .. (31 December of that year - first day).
        const int count = int(Dec31(year) - von) + 1;
        for (int i = 0; i < count && !Values.isEmpty(); ++i) {
            Values.removeFirst();
            step();
        }
        r.Von = Jan1(year + 1);
        r.Bis = bis;
        break;
    }
    case naRemoveLast: {
        const int year = YearOf(Action, Von, Bis);
        // The same rule from the other end: the last year must begin after the first day. This
        // also keeps the position computed below above 0.
        if (Jan1(year) <= von) {
            r.Fehler = QStringLiteral("Die Tabelle enthält nur ein Niederschlagsjahr; es kann nicht gelöscht werden.");
            return r;
        }
        // Everything from 1 January of that year on, found by its real position.
        const int first = int(Jan1(year) - von);
        while (first >= 0 && first < Values.size()) {
            Values.removeLast();
            step();
        }
        r.Von = von;
        r.Bis = Dec31(year - 1);
        break;
    }
    }
    // The failing cases return early, so this is reached only after a completed change.
    r.Ok = true;
    return r;
}

} // namespace NRTab

TFrmNRTab::TFrmNRTab(QWidget *Owner) : TRWForm(Owner)
{
    auto *root = new QVBoxLayout(this);
    // The order of the pages matters: SetExecParams selects them by index, 0 for inserting and 1
    // for deleting.
    Notebook1 = new QStackedWidget(this);
    // Page "RTInsert"
    auto *pIns = new QWidget;
    auto *li = new QVBoxLayout(pIns);
    li->setContentsMargins(0, 0, 0, 0);
    RGC = new QGroupBox(QStringLiteral("Einzelnes Niederschlagsjahr anfügen"), pIns);
    RGC->setToolTip(QStringLiteral(
        "Wählen Sie das Niederschlagsjahr aus, das am Anfang bzw. am Ende der bestehenden "
        "Niederschlagstabelle angefügt werden soll. Die bestehenden Daten bleiben unberührt."));
    auto *lc = new QVBoxLayout(RGC);
    // Both buttons have RGC as parent, which makes them exclude each other even though they sit in
    // different layouts. Their texts end in "Jahr" because SetExecParams appends the number.
    RGC0 = new QRadioButton(QStringLiteral("Am Anfang anfügen, Jahr"), RGC);
    RGC1 = new QRadioButton(QStringLiteral("Am Ende anfügen, Jahr"), RGC);
    RGC1->setChecked(true);
    auto *yearRow = new QHBoxLayout;
    EJahr = new QLineEdit(QStringLiteral("2006"), RGC);
    EJahr->setMaximumWidth(70);
    EJahr->setVisible(false);
    lc->addWidget(RGC0);
    yearRow->addWidget(RGC1);
    yearRow->addWidget(EJahr);
    yearRow->addStretch();
    lc->addLayout(yearRow);
    li->addWidget(RGC);
    Notebook1->addWidget(pIns);
    // Page "RTDelete"
    auto *pDel = new QWidget;
    auto *ld = new QVBoxLayout(pDel);
    ld->setContentsMargins(0, 0, 0, 0);
    RGD = new QGroupBox(QStringLiteral("Niederschlagsjahr löschen"), pDel);
    RGD->setToolTip(QStringLiteral(
        "Wählen Sie das Niederschlagsjahr aus, das am Anfang bzw. am Ende der bestehenden "
        "Niederschlagstabelle gelöscht werden soll."));
    auto *lr = new QVBoxLayout(RGD);
    RGD0 = new QRadioButton(QStringLiteral("Erstes Jahr löschen, Jahr"), RGD);
    RGD1 = new QRadioButton(QStringLiteral("Letztes Jahr löschen, Jahr"), RGD);
    RGD1->setChecked(true);
    lr->addWidget(RGD0);
    lr->addWidget(RGD1);
    ld->addWidget(RGD);
    Notebook1->addWidget(pDel);
    root->addWidget(Notebook1);

    auto *tips = new QGroupBox(QStringLiteral("Tipps und Hinweise"), this);
    auto *lt = new QVBoxLayout(tips);
    MTipps = new QPlainTextEdit(tips);
    MTipps->setReadOnly(true);
    MTipps->setMaximumHeight(80);
    lt->addWidget(MTipps);
    root->addWidget(tips);

    auto *buttons = new QHBoxLayout;
    PB = new QProgressBar(this);
    PB->setTextVisible(false);
    PB->setMaximumHeight(12);
    buttons->addWidget(PB, 1);
    BtOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtOk->setDefault(true);
    BtAbbruch = new QPushButton(QStringLiteral("&Abbrechen"), this);
    buttons->addWidget(BtOk);
    buttons->addWidget(BtAbbruch);
    root->addLayout(buttons);
    resize(400, 280);

    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { BtAbbruchClick(); });
}

void TFrmNRTab::FormCreate()
{
    BeginUpdate();
    TRWForm::FormCreate();
    BtOk->setEnabled(true);
    m_values.clear();
    EndUpdate();
}

void TFrmNRTab::SetExecParams(const std::any &Params)
{
    TRWForm::SetExecParams(Params);
    // The pointer form of any_cast gives null for another type instead of throwing; m_params then
    // keeps what it had.
    if (const auto *p = std::any_cast<TFrmNRTabParams>(&Params))
        m_params = *p;
    m_values = m_params.Values;
    // The values now live in m_values alone, so no second, soon outdated list remains in the
    // parameters.
    m_params.Values.clear();
    BeginUpdate();
    TRainTabControl *c = m_params.Control;
    const TDateTime von = c ? c->Von : 0;
    const TDateTime bis = c ? c->Bis : 0;
    if (m_params.Remove) {
        Notebook1->setCurrentIndex(1);
        setWindowTitle(QStringLiteral("Niederschlagsjahr löschen"));
        // The year is added to the present text, so this method may run only once per form; a
        // second call would append another number.
        RGD0->setText(RGD0->text() + QLatin1Char(' ') +
                      QString::number(NRTab::YearOf(NRTab::naRemoveFirst, von, bis)));
        RGD1->setText(RGD1->text() + QLatin1Char(' ') +
                      QString::number(NRTab::YearOf(NRTab::naRemoveLast, von, bis)));
        RGD1->setFocus();
        MTipps->setPlainText(RGD->toolTip());
    } else {
        Notebook1->setCurrentIndex(0);
        setWindowTitle(QStringLiteral("Niederschlagsjahr hinzufügen"));
        // Without a control or without days there is no range to extend, and the year has to be
        // typed in. The flag is set and read only for adding, not for removing.
        m_newTable = !c || c->GetDayCount() <= 0;
        if (!m_newTable) {
            EJahr->setVisible(false);
            RGC0->setText(RGC0->text() + QLatin1Char(' ') +
                          QString::number(NRTab::YearOf(NRTab::naPrepend, von, bis)));
            RGC1->setText(RGC1->text() + QLatin1Char(' ') +
                          QString::number(NRTab::YearOf(NRTab::naAppend, von, bis)));
            RGC1->setFocus();
        } else {
            // No days yet: one year is entered, there is nothing to put it before.
            RGC0->setVisible(false);
            RGC1->setText(QStringLiteral("Jahr"));
            RGC1->setChecked(true);
            EJahr->setVisible(true);
            EJahr->setFocus();
            EJahr->selectAll();
        }
        MTipps->setPlainText(RGC->toolTip());
    }
    EndUpdate();
}

bool TFrmNRTab::ValidateInput()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The range is read from the control again at this point, so the control must still exist
    // while the dialog is open.
    TRainTabControl *c = m_params.Control;
    const TDateTime von = c ? c->Von : 0;
    const TDateTime bis = c ? c->Bis : 0;
    NRTab::TAction action;
    int year = 0;
    if (!m_params.Remove) {
        if (m_newTable) {
            action = NRTab::naNewYear;
            // An entry that is no number becomes 0, which Apply refuses with its own message.
            year = StrToIntDef(EJahr->text().trimmed(), 0);
        } else {
            action = RGC0->isChecked() ? NRTab::naPrepend : NRTab::naAppend;
        }
    } else {
        action = RGD0->isChecked() ? NRTab::naRemoveFirst : NRTab::naRemoveLast;
    }
    // Work is done on a copy: after a refusal, m_values still holds the input for a further try or
    // for Cancel.
    QStringList work = m_values;
    PB->setRange(0, 366);
    PB->setValue(0);
    const NRTab::TResult r = NRTab::Apply(action, year, work, von, bis, [this] {
        // The bar runs from 0 to 366 and starts again at 0 after that, because filling up a short
        // list can take more steps than a year has days.
        PB->setValue((PB->value() + 1) % 367);
    });
    PB->setValue(0);
    // The normal cursor must be back before the error message or the callback can open a window.
    QApplication::restoreOverrideCursor();
    if (!r.Ok) {
        AddFehler(r.Fehler, 3);
        ShowFehler(windowTitle());
        return false;
    }
    m_values = work;
    // The callback is cleared before the call, so a Cancel that follows finds nothing to answer.
    // Mind the order of the arguments: the last day comes before the first.
    if (m_params.OnResult) {
        auto cb = m_params.OnResult;
        m_params.OnResult = nullptr; // answered once
        cb(this, m_values, true, r.Bis, r.Von);
    }
    return true;
}

void TFrmNRTab::BtOkClick()
{
    // Both buttons are locked while the form closes, so that a second click cannot start the work
    // again. An exception ends in the empty handler, and the buttons are released if the form is
    // still visible, for example after a refused year.
    BtOk->setEnabled(false);
    BtAbbruch->setEnabled(false);
    try {
        CloseOk();
    } catch (...) {
    }
    // The form may be closing; the buttons are only touched while it stays open.
    if (isVisible()) {
        BtOk->setEnabled(true);
        BtAbbruch->setEnabled(true);
    }
}

void TFrmNRTab::BtAbbruchClick()
{
    // Still set only if no result has been delivered, so m_values is the unchanged input here. The
    // false flag marks the cancellation, and the two zeros are no days.
    if (m_params.OnResult) {
        auto cb = m_params.OnResult;
        m_params.OnResult = nullptr;
        cb(this, m_values, false, 0, 0);
    }
    CloseCancel();
}

// Control may be null: when adding, the dialog then asks for the year of a new table. Values is
// copied into the parameters, so the caller's list is not changed; the new one arrives through
// OnResult.
TFrmNRTab *ExecFrmNRTab(QWidget *Owner, TRainTabControl *Control, const QStringList &Values,
                        decltype(TFrmNRTabParams::OnResult) OnResult, bool Remove)
{
    TFrmNRTabParams p;
    p.Control = Control;
    p.Values = Values;
    p.OnResult = std::move(OnResult);
    p.Remove = Remove;
    return ShowRainDialog<TFrmNRTab>(Owner, {}, p);
}
