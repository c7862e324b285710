/*
 * Asks for a percentage, a number or a new name in one small form and passes the answer to a
 * callback. The three Exec functions create the form, fill in limits, used names and callback, let
 * Setup choose the visible panel, and return right after show() without waiting for the user. Ok
 * checks the input according to Mode, calls the matching callback and closes the form; a refused
 * input leaves it open with its callback still in place. Cancel answers only in number mode.
 */
#include "uFormTakefrom.h"

#include "uRainDialogTools.h"

#include "uEventClasses.h"
#include "uSysTools.h"
#include "uVCLTools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TFormTakefrom::TFormTakefrom(QWidget *Owner) : TRWForm(Owner)
{
    auto *root = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setMinimumHeight(60);
    root->addWidget(Memo1, 1);

    // The panel has no layout: Setup places eValue by hand, so the height must be fixed. An edit
    // of 24 pixels at y = 4 leaves 4 pixels below it.
    EditPanel = new QWidget(this);
    EditPanel->setFixedHeight(32);
    eValue = new TComboEdit(EditPanel);
    root->addWidget(EditPanel);

    ScrollBarPanel = new QWidget(this);
    auto *sl = new QVBoxLayout(ScrollBarPanel);
    sl->setContentsMargins(0, 0, 0, 0);
    Label4 = new QLabel(QStringLiteral("Zuschlag/Abzug zur Niederschlagsmenge:"), ScrollBarPanel);
    SBRain = new QScrollBar(Qt::Horizontal, ScrollBarPanel);
    // At -100 the label amount falls to 0, at 100 it is twice the reference.
    SBRain->setRange(-100, 100);
    SBRain->setValue(0);
    LRain = new QLabel(QStringLiteral("0 %"), ScrollBarPanel);
    LRain->setAlignment(Qt::AlignCenter);
    sl->addWidget(Label4);
    sl->addWidget(SBRain);
    sl->addWidget(LRain);
    root->addWidget(ScrollBarPanel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtOk->setDefault(true);
    BtAbbruch = new QPushButton(QStringLiteral("&Abbrechen"), this);
    buttons->addWidget(BtOk);
    buttons->addWidget(BtAbbruch);
    root->addLayout(buttons);
    resize(300, 220);

    connect(SBRain, &QScrollBar::valueChanged, this, [this] { SBRainChange(); });
    connect(BtOk, &QPushButton::clicked, this, [this] { BtOkClick(); });
    connect(BtAbbruch, &QPushButton::clicked, this, [this] { BtAbbruchClick(); });
}

void TFormTakefrom::FormCreate()
{
    TRWForm::FormCreate();
    // Names set before this runs are lost, so the list has to be filled on the finished form, as
    // ExecNeuAnlegen does.
    UsedNames.clear();
}

void TFormTakefrom::FormClose()
{
    UsedNames.clear();
    TRWForm::FormClose();
}

void TFormTakefrom::Setup(TMode AMode, const QString &Caption, const QString &Text)
{
    Mode = AMode;
    setWindowTitle(Caption);
    // Appends to the memo, so a second Setup on the same form would add its text below the first.
    Memo1->appendPlainText(Text);
    // Number and name mode share the edit panel; only the scroll bar mode uses the other one.
    const bool edit = Mode != tmScrollBar;
    EditPanel->setVisible(edit);
    ScrollBarPanel->setVisible(!edit);
    if (Mode == tmNumber) {
        eValue->setGeometry(72, 4, 57, 24);
        eValue->SetfmtStyle(efsInteger);
        eValue->SetfmtAllowNegative(true);
    } else if (Mode == tmName) {
        eValue->setGeometry(8, 4, 184, 24);
    }
    if (edit)
        eValue->setFocus();
    else
        SBRain->setFocus();
}

QString TFormTakefrom::RainLabel(int Position, double Reference)
{
    // For -10 and a reference of 600 this is 600 - 60 = 540, shown as "-10 % Abzug (540mm/m²)".
    // Position 0 counts as a surcharge.
    const double amount = Reference + Reference * Position / 100.0;
    return QStringLiteral("%1 %2 (%3mm/m²)")
        .arg(Position)
        .arg(Position >= 0 ? QStringLiteral("% Zuschlag") : QStringLiteral("% Abzug"))
        .arg(Round(amount));
}

void TFormTakefrom::SBRainChange()
{
    LRain->setText(RainLabel(SBRain->value(), Reference));
}

void TFormTakefrom::BtOkClick()
{
    auto invalid = [this] {
        StdMeldung()->ShowHinweis(windowTitle(), QStringLiteral("Ungültiger Wert"), QString(),
                                  QString(), smfOk);
    };
    switch (Mode) {
    case tmName: {
        const QString name = eValue->text().trimmed();
        bool used = false;
        for (const QString &u : UsedNames)
            used = used || u.trimmed().compare(name, Qt::CaseInsensitive) == 0;
        if (name.isEmpty() || used) {
            invalid();
            return;
        }
        // The callback is taken out of the member before the call, so that no further click,
        // during the call or after it, can answer a second time. The other modes do the same.
        TNameEvent cb = OnName;
        OnName = nullptr;
        if (cb)
            cb(this, eValue->text());
        break;
    }
    case tmScrollBar: {
        TNumberEvent cb = OnNumber;
        OnNumber = nullptr;
        if (cb)
            cb(this, SBRain->value());
        break;
    }
    case tmNumber: {
        const int v = StrToIntSafe(eValue->text());
        // Both limits are allowed values. With 1 to 5 and 3 excluded, the form accepts 1, 2, 4 and
        // 5.
        if (v < Lowest || v > Highest || v == Excluded) {
            invalid();
            return;
        }
        TNumberEvent cb = OnNumber;
        OnNumber = nullptr;
        if (cb)
            cb(this, v);
        break;
    }
    }
    // Reached only with an accepted input, after the callback has returned; the callback therefore
    // still finds the form and its fields.
    CloseOk();
}

void TFormTakefrom::BtAbbruchClick()
{
    // In number mode -1 tells the caller that nothing was chosen, so it must not be treated as a
    // number. Name mode gets no answer here because ExecNeuAnlegen leaves OnNumber empty, and
    // scroll bar mode is left out by the test.
    if (Mode != tmScrollBar && OnNumber) {
        TNumberEvent cb = OnNumber;
        OnNumber = nullptr;
        cb(this, -1);
    }
    CloseCancel();
}

namespace {
TFormTakefrom *Create(QWidget *Owner)
{
    TRWFormInit init;
    // The owner is not disabled through the init data because the window modality below takes over
    // that task.
    init.DisableOwner = false;
    TFormTakefrom *f = CreateRWForm<TFormTakefrom>(Owner, init, {}, false);
    // A child window of its owner: window modality keeps the owner from input meanwhile.
    if (Owner)
        f->setWindowModality(Qt::WindowModal);
    return f;
}
} // namespace

TFormTakefrom *ExecUmrechnen(QWidget *Owner, const QString &Text, int Lowest, int Highest,
                             double Reference, TFormTakefrom::TNumberEvent OnNumber)
{
    TFormTakefrom *f = Create(Owner);
    f->Lowest = Lowest;
    f->Highest = Highest;
    f->Reference = Reference;
    f->OnNumber = std::move(OnNumber);
    f->Setup(TFormTakefrom::tmScrollBar, QStringLiteral("Umrechnen..."), Text);
    // The scroll bar already stands at 0 and has sent no valueChanged, so the label is filled once
    // by hand with the reference amount.
    f->SBRainChange();
    f->show();
    return f;
}

TFormTakefrom *ExecTakeFrom(QWidget *Owner, const QString &Text, int Lowest, int Highest,
                            int Excluded, TFormTakefrom::TNumberEvent OnNumber)
{
    TFormTakefrom *f = Create(Owner);
    f->Lowest = Lowest;
    f->Highest = Highest;
    f->Excluded = Excluded;
    f->OnNumber = std::move(OnNumber);
    f->Setup(TFormTakefrom::tmNumber, QStringLiteral("Übernehme von..."), Text);
    f->show();
    return f;
}

TFormTakefrom *ExecNeuAnlegen(QWidget *Owner, const QString &Text, const QStringList &UsedNames,
                              const QString &EditMask, TFormTakefrom::TNameEvent OnName)
{
    TFormTakefrom *f = Create(Owner);
    f->UsedNames = UsedNames;
    f->OnName = std::move(OnName);
    f->Setup(TFormTakefrom::tmName, QStringLiteral("Neu anlegen..."), Text);
    // An empty mask leaves the entry free.
    if (!EditMask.isEmpty())
        f->eValue->setInputMask(EditMask);
    f->show();
    return f;
}
