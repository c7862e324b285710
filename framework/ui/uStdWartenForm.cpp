/*
 * Provides two windows for long operations. CreateWartenForm opens a non-modal wait form over its
 * owner, which moves it on with StepProgress and learns of a cancel through a flag, a callback or
 * both; pressing the button does not close the form. InstallCopyProgressDialog registers three
 * hooks that open, update and remove a progress dialog around a file copy, where the result of the
 * step hook tells the copy whether to go on. The hooks share one static state, so there is one
 * copy window at a time.
 */
#include "uStdWartenForm.h"

#include "uFileOperations.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// At 80 ms a frame, the 23 frames take about 1.8 seconds before StartFrame returns to 1. The timer
// and the repaint it asks for both need a running event loop, so the picture stands still while
// the owner processes no events.
TAnimate::TAnimate(QWidget *Parent) : QWidget(Parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        StartFrame = StartFrame >= StopFrame ? 1 : StartFrame + 1;
        update();
    });
}

void TAnimate::SetActive(bool Active)
{
    if (Active)
        m_timer->start();
    else
        m_timer->stop();
}

bool TAnimate::Active() const { return m_timer->isActive(); }

// Draws twelve dots on a circle, the leading one opaque and those behind it fading. Every kind
// except aviNone gets the same picture.
void TAnimate::paintEvent(QPaintEvent *)
{
    if (CommonAVI == TCommonAVI::aviNone)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = std::min(width(), height()) / 3.0;
    const int dots = 12;
    const int lead = StartFrame % dots;
    for (int i = 0; i < dots; ++i) {
        const double a = 2 * M_PI * i / dots;
        // Counts how many places a dot lies behind the leading one; adding dots keeps the value
        // from going negative. At frame 14 lead is 2: dot 2 has age 0 and alpha 255, dot 1 has age
        // 1 and alpha 237, dot 3 has age 11 and alpha 57.
        const int age = (lead - i + dots) % dots;
        QColor c = palette().color(QPalette::Highlight);
        c.setAlpha(255 - age * 18);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * radius, 3.0, 3.0);
    }
}

TWartenForm::TWartenForm(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("WartenForm"));
    setWindowTitle(QStringLiteral("Bitte warten..."));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(295, 141);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The order of the pages matters: ApplyParams picks page 0 for the animation and page 1 for
    // the memo by index.
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Notebook1->setFixedHeight(70);
    auto *avi = new QFrame;
    avi->setObjectName(QStringLiteral("AVI"));
    avi->setFrameShadow(QFrame::Sunken);
    avi->setFrameShape(QFrame::Panel);
    auto *aviLayout = new QVBoxLayout(avi);
    Animate1 = new TAnimate(avi);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    aviLayout->addWidget(Animate1);
    Notebook1->addWidget(avi);
    auto *none = new QWidget;
    none->setObjectName(QStringLiteral("None"));
    auto *noneLayout = new QVBoxLayout(none);
    Memo1 = new QPlainTextEdit(none);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    noneLayout->addWidget(Memo1);
    Notebook1->addWidget(none);
    layout->addWidget(Notebook1);

    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setFixedHeight(11);
    PB->setTextVisible(false);
    PB->setRange(0, 1);
    layout->addWidget(PB);

    auto *bottom = new QFrame(this);
    bottom->setFrameShape(QFrame::Panel);
    bottom->setFrameShadow(QFrame::Sunken);
    auto *bottomLayout = new QHBoxLayout(bottom);
    LTitel = new QLabel(bottom);
    LTitel->setObjectName(QStringLiteral("LTitel"));
    LTitel->setAlignment(Qt::AlignCenter);
    bottomLayout->addWidget(LTitel, 1);
    BtCancel = new QPushButton(QStringLiteral("&Abbrechen"), bottom);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    BtCancel->setFixedSize(83, 30);
    bottomLayout->addWidget(BtCancel);
    layout->addWidget(bottom, 1);
    connect(BtCancel, &QPushButton::clicked, this, [this] { BtCancelClick(); });
    // The form deletes itself once a close is accepted, so the pointer from CreateWartenForm must
    // not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

// Meant to run before the form is shown. The parameters are copied, but CancelFlag remains the
// caller's variable and has to live as long as the form.
void TWartenForm::ApplyParams(const TRWFWaitCreateParams &Params)
{
    m_params = Params;
    if (!m_params.Caption.trimmed().isEmpty())
        setWindowTitle(m_params.Caption);
    LTitel->setText(m_params.Title);
    Animate1->CommonAVI = m_params.AnimationKind;
    Notebook1->setCurrentIndex(m_params.AnimationKind == TCommonAVI::aviNone ? 1 : 0);
    // Handles pending events, so other handlers can run before the bar and the cancel button below
    // are set up.
    QCoreApplication::processEvents();
    // NoAnimation keeps the picture but not the timer; the dots then move only with StepProgress.
    Animate1->SetActive(m_params.AnimationKind != TCommonAVI::aviNone && !m_params.NoAnimation);
    PB->setMinimum(m_params.Min);
    // A range of 0 to 0 would turn QProgressBar into a busy indicator, so 0 becomes 1.
    PB->setMaximum(m_params.Max == 0 ? 1 : m_params.Max);
    m_stepSize = m_params.Step;
    PB->setValue(1);
    // Cancelling is offered only if the caller allows it and has given a flag or a callback to
    // receive it.
    const bool canCancel = m_params.CanCancel && (m_params.OnCancel || m_params.CancelFlag);
    BtCancel->setEnabled(canCancel);
    if (!canCancel)
        setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
}

void TWartenForm::StepProgress()
{
    if (m_params.AnimationKind != TCommonAVI::aviNone) {
        Animate1->StartFrame = Animate1->StartFrame >= Animate1->StopFrame ? 1 : Animate1->StartFrame + 1;
        Animate1->update();
    }
    // The sum is capped because QProgressBar ignores a value above its maximum. At 9 of 10 with a
    // step of 3, the 12 would be dropped and the bar would stay at 9; capped, it reaches 10. A
    // Step of 0 leaves the bar where it is.
    PB->setValue(std::min(PB->maximum(), PB->value() + m_stepSize));
}

// The flag is set before the callback runs, so OnCancel already sees it as true.
void TWartenForm::BtCancelClick()
{
    if (m_params.CancelFlag)
        *m_params.CancelFlag = true;
    if (m_params.OnCancel)
        m_params.OnCancel();
}

// Without a flag the form closes at once and OnCancel is not called. With a flag that is still
// false, the first attempt sets it and is ignored, and the next one is accepted. This holds for
// the owner's own close() too. The base version is not called, since it would call reject() and
// come back here.
void TWartenForm::closeEvent(QCloseEvent *Event)
{
    if (!m_params.CancelFlag || *m_params.CancelFlag) {
        Event->accept();
        return;
    }
    // The owner closes the window once it has noticed the cancel.
    BtCancelClick();
    Event->ignore();
}

// Sends Esc through closeEvent, so it follows the same cancel rule as the close box.
void TWartenForm::reject() { close(); }

// Parameters come before show(), because ApplyParams may change the window flags, which would hide
// a visible window. Returns at once.
TWartenForm *CreateWartenForm(QWidget *Owner, const TRWFWaitCreateParams &Params)
{
    auto *form = new TWartenForm(Owner);
    form->ApplyParams(Params);
    form->show();
    return form;
}

// ---------------------------------------------------------------------------------------------
// Progress window of file copies

namespace {

struct TCopyProgressWindow
{
    // Guarded because the dialog is a child of the window active at the start and is deleted with
    // it.
    QPointer<QProgressDialog> Dialog;
    qint64 Total = 0;
    bool First = true;
    QElapsedTimer Shown;
};

TCopyProgressWindow &CopyWindow()
{
    static TCopyProgressWindow Window;
    return Window;
}

// Scales to 0 to 1000 because the dialog counts in int, while sizes are qint64. Multiplying first
// keeps the fraction: 3 of 4 gives 750. A Total of 0 gives 0, and a Done beyond Total stays at
// 1000.
int Permille(qint64 Done, qint64 Total)
{
    return Total > 0 ? int(std::min<qint64>(1000, Done * 1000 / Total)) : 0;
}

} // namespace

void InstallCopyProgressDialog()
{
    TCopyProgressHooks hooks;
    hooks.Begin = [](const QString &Title, qint64 Total) {
        TCopyProgressWindow &w = CopyWindow();
        // Removes a window left from an earlier copy; deleting null does nothing.
        delete w.Dialog.data();
        w.Total = Total;
        w.Dialog = new QProgressDialog(QStringLiteral("Dateien werden kopiert..."), QStringLiteral("&Abbrechen"), 0,
                                       1000, QApplication::activeWindow());
        w.Dialog->setWindowTitle(Title);
        w.Dialog->setWindowModality(Qt::ApplicationModal);
        w.Dialog->setMinimumDuration(500);
        // Otherwise reaching 1000 would reset and hide the dialog before the End hook removes it.
        w.Dialog->setAutoClose(false);
        w.Dialog->setAutoReset(false);
        w.Dialog->setValue(0);
        w.First = true;
        w.Shown.start();
    };
    hooks.Step = [](const QString &File, qint64 Done) {
        TCopyProgressWindow &w = CopyWindow();
        // If the window is gone the copy simply goes on, with no way to cancel it.
        if (!w.Dialog)
            return true;
        // The window keeps up a few times a second, not with every block of a file.
        if (w.First || w.Shown.elapsed() >= 100 || Done >= w.Total) {
            // The first step draws at once and the last one always does, so a name appears
            // immediately and the bar reaches its end.
            w.First = false;
            w.Shown.restart();
            w.Dialog->setLabelText(QStringLiteral("Kopiere %1").arg(QFileInfo(File).fileName()));
            w.Dialog->setValue(Permille(Done, w.Total));
            QCoreApplication::processEvents();
        }
        // Processing events above lets a press of Abbrechen arrive, so it is seen in the same
        // step. False asks the copy to stop.
        return !w.Dialog->wasCanceled();
    };
    hooks.End = [] {
        TCopyProgressWindow &w = CopyWindow();
        delete w.Dialog.data();
    };
    SetCopyProgressHooks(std::move(hooks));
}
