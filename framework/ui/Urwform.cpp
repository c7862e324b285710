/*
 * Provides the common life cycle of the program's dialogs: setup, placement, change tracking,
 * validation and closing. InitDialog stores the caller's data and validation event and may lock
 * the owner, which the destructor unlocks again. CloseOk, CloseApply and CloseCancel record the
 * intended outcome and call close(); closeEvent then lets FormCloseQuery decide and ends a modal
 * run with FTakeOver as the result. FFormControl carries the form's command states to the main
 * window, and messages gathered in FFehler are handed out together by ShowFehler.
 */
#include "Urwform.h"

#include "uEventClasses.h"
#include "uMainRoutinesUi.h"
#include "uRWFormControl.h"
#include "uSchaubild.h"
#include "uStdMeldungJNA.h"
#include "uTranslator.h"
#include "uMainRoutinesSettings.h"
#include "uWindowMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScreen>
#include <QToolButton>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace {

// Null when there is no main window or it is not a widget, so callers must check the result.
QWidget *MainWidget() { return qobject_cast<QWidget *>(MainWindowChannel()->MainWindow()); }

// Uses the frame's size, not the client size, because move() places the outer frame including the
// title bar.
void CenterIn(QWidget *Form, const QRect &Area)
{
    const QRect frame = Form->frameGeometry();
    Form->move(Area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

} // namespace

TRWForm::TRWForm(QWidget *Owner) : QDialog(Owner), FOwnerForm(Owner)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral("RWForm"));
    FTranslator = new TTranslator(this);
    // The form deletes itself once it has closed, so it must be created on the heap and a pointer
    // to it must not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    QApplication::restoreOverrideCursor();
}

TRWForm::~TRWForm()
{
    // Dialogs owned by this form go with it; they must not reach back into it while it is
    // half destroyed.
    // The form class has no meta object of its own: a meta-object lookup would take every
    // plain dialog for one of ours, so the children are asked by their C++ type.
    for (QObject *o : children())
        if (auto *child = dynamic_cast<TRWForm *>(o))
            child->OwnerGone();
    FFehler.Clear();
    // Counterpart to the lock set by InitDialog or SetDisableOwner. The owner's control then
    // refreshes the main window, which may still reflect this form.
    if (FDisableOwner) {
        if (TRWForm *owner = OwnerRWForm()) {
            owner->setEnabled(true);
            if (owner->FFormControl)
                owner->FFormControl->UpdateMainForm();
        }
    }
}

// Null without an owner and also when the owner is a plain widget; such an owner is neither
// disabled nor enabled again by this form.
TRWForm *TRWForm::OwnerRWForm() const { return dynamic_cast<TRWForm *>(FOwnerForm.data()); }

// Gives the name of the actual derived class, for example "TRWForm" from the mangled "7TRWForm".
// While a base constructor or destructor runs, the type is still that base, so the name is right
// only on a fully built object. The demangler allocates its buffer with malloc, hence std::free;
// if it fails, the mangled name is returned.
QString TRWForm::ClassName() const
{
    const char *mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

// Has to run on the complete derived object, because the class name selects the window style, and
// before the form is shown, because setWindowFlags hides a visible window. The title must already
// be set: it is kept in FLoadedCaption as the base for SetCaptionSuffix.
void TRWForm::FormCreate()
{
    if (QWidget *main = MainWidget())
        setWindowIcon(main->windowIcon());
    Position = TPosition::poScreenCenter;
    FLoadedCaption = windowTitle();
    const QString cls = ClassName().toLower();
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
    if (cls == QLatin1String("tanlagebear") || cls == QLatin1String("tformeditfrm")) {
        // The system editor and the print template designer live inside the main window.
        Position = TPosition::poDefault;
        // FormPaint later maximizes a form with this mark inside its MDI sub-window. Such a form
        // also goes without the stay-on-top flag that the others get.
        FMdiChild = true;
        flags |= Qt::WindowMaximizeButtonHint;
    } else {
        if (ProgramSettingMWindows())
            flags |= Qt::WindowMaximizeButtonHint;
        flags |= Qt::WindowStaysOnTopHint;
    }
    setWindowFlags(flags);
    setWindowState(Qt::WindowNoState);
    const QRect frame = frameGeometry();
    EventHandler()->AddEvent(
        QStringLiteral("Fenster ") + ClassName() + QStringLiteral(" öffnen"),
        QStringLiteral("Fenster \"%1 \" (%2 : %3 / %4 x %5 / %6 x %7) wird geöffnet")
            .arg(windowTitle())
            .arg(frame.left())
            .arg(frame.top())
            .arg(frame.width())
            .arg(frame.height())
            .arg(width())
            .arg(height()),
        LOG_DEBUG);
}

// The texts in the code are German, so the translator runs for other languages only.
void TRWForm::Loaded()
{
    const QString language = ProgramSettingSprache();
    if (language != QLatin1String("de")) {
        FTranslator->Language = language;
        FTranslator->TranslateForm(this);
    }
}

// Data1, Data2 and ValidateTag are kept and passed unchanged to OnValidate. An empty OnValidate is
// allowed: DoValidate then agrees, and closing by the window button does not ask about changes.
void TRWForm::InitDialog(void *Data1, void *Data2, TRWValidateEvent OnValidate, qint32 ValidateTag,
                         bool DisableOwner, std::function<void()> EditorEvent)
{
    FData1 = Data1;
    FData2 = Data2;
    FOnValidate = std::move(OnValidate);
    FValidateTag = ValidateTag;
    FDisableOwner = DisableOwner;
    FEditorEvent = std::move(EditorEvent);
    if (FDisableOwner)
        if (TRWForm *owner = OwnerRWForm()) {
            owner->setEnabled(false);
            // Disabling a widget disables its child windows too: this form stays usable.
            setEnabled(true);
        }
}

void TRWForm::InitDialog(const TRWFormInit &Init)
{
    InitDialog(Init.Data1, Init.Data2, Init.OnValidate, Init.ValidateTag, Init.DisableOwner,
               Init.EditorEvent);
}

void TRWForm::SetExecParams(const std::any &) {}

void TRWForm::SetDisableOwner(bool Value)
{
    FDisableOwner = Value;
    if (Value)
        if (TRWForm *owner = OwnerRWForm()) {
            owner->setEnabled(false);
            setEnabled(true);
        }
}

// The answer starts as yes, so a handler has to act only when it wants to refuse.
bool TRWForm::DoValidate()
{
    bool accept = true;
    if (FOnValidate)
        FOnValidate(this, FData1, FData2, FValidateTag, accept);
    return accept;
}

// Calls between BeginUpdate and EndUpdate are ignored, so filling the controls by program does not
// count as a change. Otherwise FModified is set even without a form control.
void TRWForm::SetModified(bool Value)
{
    if (IsUpdating())
        return;
    if (FFormControl && FFormControl->HasCommandHandler(103)) {
        FFormControl->SetCommandEnabled(103, Value);
        // Command 104 depends on EnableSaveAs alone, not on whether the form is modified.
        FFormControl->SetCommandEnabled(104, FFormControl->EnableSaveAs);
        FFormControl->SetModifiedText(Value ? QStringLiteral("geändert") : QString());
    }
    FModified = Value;
}

// Centred positions are left to showEvent. For the others the form is shifted from its owner, or
// from the main window if there is no owner form: a reference at (100, 50) puts it at (120, 70).
void TRWForm::PlaceNearOwner()
{
    switch (Position) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter:
        return;
    default:
        break;
    }
    QWidget *reference = OwnerRWForm();
    if (!reference)
        reference = MainWidget();
    if (reference)
        move(reference->x() + 20, reference->y() + 20);
}

void TRWForm::ExecuteMenuCommand(QObject *Sender, int Value)
{
    QObject *main = MainWindowChannel()->MainWindow();
    if (!main)
        return;
    // The command goes to each form control below the main window that has a handler, not just to
    // the control of this form.
    for (RWFormControl *c : main->findChildren<RWFormControl *>())
        if (c->OnExecute)
            c->OnExecute(Sender, Value);
}

void TRWForm::FilesDropped(const QStringList &, const QPoint &) {}

QString TRWForm::GetSchaubildKey() { return QString(); }

void TRWForm::SchaubildClosed() { FSchaubildForm.clear(); }

void TRWForm::SchaubildToBackground() {}

// The window is created on the first call and used again while it exists; a further call changes
// its title and key and shows it. SchaubildClosed clears the pointer, so the next call creates a
// new one. A standard exception on the way is reported to the user and turned into false.
bool TRWForm::ShowSchaubild(const QString &Title)
{
    try {
        if (!FSchaubildForm) {
            FSchaubildForm = new TSchaubildFrm(this);
            FSchaubildForm->OnClosed = [this](TSchaubildFrm *) { SchaubildClosed(); };
            FSchaubildForm->OnBackground = [this](TSchaubildFrm *) { SchaubildToBackground(); };
        }
        FSchaubildForm->move(20, 20);
        FSchaubildForm->PTitel->setText(Title);
        FSchaubildForm->show();
        FSchaubildForm->SetHomeFileKey(GetSchaubildKey());
        return true;
    } catch (const std::exception &e) {
        StdMeldung()->ShowHinweis(
            QString(), QStringLiteral("Fehler beim Öffnen des Schaubildes für %1.").arg(Title),
            QStringLiteral("Es ist ein Problem aufgetreten, zu dem es keine weiteren Informationen "
                           "gibt. ") +
                QString::fromLocal8Bit(e.what()),
            QStringLiteral("Wenden Sie sich an die Hotline (siehe auch Menüpunkt \"Hilfe\")!"), 3);
        return false;
    }
}

void TRWForm::SetCaptionSuffix(const QString &Text)
{
    // Starts from the saved caption, so suffixes replace each other: with "Plan" loaded, "A" and
    // then "B" give "Plan A" and "Plan B".
    setWindowTitle(FLoadedCaption + QLatin1Char(' ') + Text);
}

void TRWForm::CloseApply()
{
    FCloseMode = cmApply;
    // Unmodified data is not taken over: the form then closes without validation and a modal run
    // ends as rejected.
    FTakeOver = FModified;
    close();
}

void TRWForm::CloseOk()
{
    FCloseMode = cmOk;
    // Unlike CloseApply, this takes the data over even if nothing was modified, so validation runs
    // in both cases.
    FTakeOver = true;
    close();
}

void TRWForm::CloseCancel()
{
    FCloseMode = cmCancel;
    FTakeOver = false;
    close();
}

bool TRWForm::ValidateInput() { return true; }

void TRWForm::BeginUpdate() { ++FUpdateCount; }

// Calls may be nested; SetModified works again once the outermost pair has ended. A surplus call
// does not push the count below zero, which would swallow the next BeginUpdate.
void TRWForm::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
}

bool TRWForm::IsUpdating() const { return FUpdateCount > 0; }

// The message is recorded in each case. Level 3 forces the result to false, while other levels
// hand back DefaultResult, so a check can return this call's value directly.
bool TRWForm::AddFehler(const QString &Meldung, quint8 Level, bool DefaultResult,
                        const QString &Hilfe, const QString &Auswirkung)
{
    FFehler.Add(Meldung, Level, Hilfe, Auswirkung);
    return Level == 3 ? false : DefaultResult;
}

void TRWForm::CloseWaitForm()
{
    if (FWaitForm) {
        // Its cancel flag is not ours, so the window may always go.
        FWaitForm->hide();
        delete FWaitForm.data();
    }
    FWaitForm.clear();
}

// An open wait window is replaced, and a blank caption falls back to the form's title.
void TRWForm::ShowWaitForm(const QString &Caption, const QString &Title, int Maximum)
{
    if (FWaitForm)
        CloseWaitForm();
    FWaitParams = TRWFWaitCreateParams();
    FWaitParams.NoAnimation = true;
    FWaitParams.Caption = Caption.trimmed().isEmpty() ? windowTitle() : Caption;
    FWaitParams.Title = Title;
    FWaitParams.Step = 1;
    FWaitParams.Min = 0;
    // A maximum of -1 asks for an animation instead of countable progress; the range then becomes
    // 0 to 1. With 50 the range is 0 to 50 and no animation runs.
    if (Maximum == -1) {
        FWaitParams.AnimationKind = TCommonAVI::aviFindFile;
        FWaitParams.NoAnimation = false;
        Maximum = 1;
    }
    FWaitParams.Max = Maximum;
    FWaitForm = CreateWartenForm(this, FWaitParams);
}

void TRWForm::StepWaitForm()
{
    if (FWaitForm)
        FWaitForm->StepProgress();
}

// Null is allowed and detaches the form from its control. Setting the same control again is not
// wasted, as it refreshes the main window; FormActivate relies on that.
void TRWForm::SetFormControl(RWFormControl *FormControl)
{
    FFormControl = FormControl;
    if (FFormControl)
        FFormControl->UpdateMainForm();
}

void TRWForm::ClearFehler() { FFehler.Clear(); }

bool TRWForm::IsFehlerfrei() const { return !FFehler.HasErrors(); }

// The list is emptied at the end, so each message is handed out once and the next check starts
// fresh. With no messages nothing appears.
void TRWForm::ShowFehler(const QString &Heading)
{
    if (FFehler.Count() > 0) {
        FFehler.Caption = windowTitle();
        FFehler.Heading = Heading;
        if (MainWindowChannel()->HasMainWindow())
            FFehler.SendToMainForm();
        else
            // Without a main window nobody else would show the list; the messages must not be
            // lost, so the form shows it as the main window would.
            StdMeldung()->ShowHinweisListe(FFehler.Caption, FFehler.Heading, FFehler, 3);
    }
    FFehler.Clear();
}

void TRWForm::HandleException(const std::exception &E)
{
    EventHandler()->HandleApplicationException(this, E);
}

// Buttons carry their picture number in the dynamic property "Tag"; a missing property reads as 0
// and the button is skipped.
void TRWForm::LoadButtonGlyphs()
{
    for (QToolButton *b : findChildren<QToolButton *>()) {
        const int tag = b->property("Tag").toInt();
        if (tag <= 0)
            continue;
        QPixmap glyph;
        if (GetToolbarBitmap(glyph, tag) && !glyph.isNull())
            b->setIcon(QIcon(glyph));
        b->setToolButtonStyle(b->text().trimmed().isEmpty() ? Qt::ToolButtonIconOnly
                                                            : Qt::ToolButtonTextBesideIcon);
        // Marks the button as done, so a repeated call handles just the buttons added or tagged
        // since, even if no picture was found for this one.
        b->setProperty("Tag", 0);
    }
}

// Ok, and Apply with changes, need both ValidateInput and DoValidate to agree. Apply without
// changes and Cancel close at once, and so does a form closed by its window button if it has no
// validation event.
void TRWForm::FormCloseQuery(bool &CanClose)
{
    for (;;) {
        if (FCloseMode == cmOk || (FCloseMode == cmApply && FTakeOver)) {
            CanClose = ValidateInput() && DoValidate();
        } else if (FCloseMode == cmApply || FCloseMode == cmCancel) {
            CanClose = true;
        } else if (!FOnValidate) {
            CanClose = true;
        } else {
            // An unmodified form counts as answered with No and closes without a question.
            const int answer =
                FModified ? StdMeldung()->ShowBestaetigung(
                                QString(), QStringLiteral("Veränderte Daten übernehmen ?"),
                                QString(), QString(), 0)
                          : int(mrNo);
            if (answer == mrYes) {
                FCloseMode = cmOk;
                FTakeOver = true;
                // Yes goes round the loop once more as Ok, so the data is validated before the
                // form may close; a refusal there keeps it open.
                continue;
            }
            if (answer == mrNo)
                CanClose = true;
            else if (answer == mrCancel)
                CanClose = false;
        }
        break;
    }
    if (CanClose)
        EventHandler()->AddEvent(
            QStringLiteral("Fenster ") + ClassName() + QStringLiteral(" wird geschlossen"),
            QStringLiteral("Fenster \"%1\" wird geschlossen").arg(windowTitle()), LOG_DEBUG);
}

void TRWForm::FormClose() {}

void TRWForm::FormActivate()
{
    SetFormControl(FFormControl);
    FShowState = 2;
}

void TRWForm::FormShow() { FShowState = 1; }

// FShowState runs from 0 (not yet shown) over 1 (shown) and 2 (activated) to 3 (painted).
// Maximizing waits for a paint, when the form should already sit in its sub-window. A later show
// or activation lowers the state, so the next paint maximizes again.
void TRWForm::FormPaint()
{
    if (FShowState < 3 && FMdiChild)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->showMaximized();
    FShowState = 3;
}

// A refused close leaves the form open and a modal run going, because neither FormClose nor
// QDialog::done is reached.
void TRWForm::closeEvent(QCloseEvent *Event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        Event->ignore();
        return;
    }
    FormClose();
    Event->accept();
    // Ends a modal run with the outcome; a closed form frees itself (WA_DeleteOnClose).
    m_inCloseEvent = true;
    // While m_inCloseEvent is set, an inner call of done() goes straight to QDialog; without the
    // flag it would call close() again from within closing.
    QDialog::done(FTakeOver ? QDialog::Accepted : QDialog::Rejected);
    m_inCloseEvent = false;
}

// Escape closes like the window button: a modified form with a validation event asks first.
void TRWForm::done(int Result)
{
    // Accepted becomes CloseOk, so an outside call of accept() cannot skip validation. Other
    // result codes are not passed on: the outcome of the run comes from FTakeOver.
    if (m_inCloseEvent)
        QDialog::done(Result);
    else if (Result == QDialog::Accepted)
        CloseOk();
    else
        close();
}

void TRWForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // Placement happens on the first show only, as FormShow then raises the state above 0; a form
    // that is hidden and shown again stays where the user moved it.
    if (FShowState == 0) {
        QRect area;
        if (QScreen *screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        switch (Position) {
        case TPosition::poScreenCenter:
        case TPosition::poDesktopCenter:
            if (area.isValid())
                CenterIn(this, area);
            break;
        case TPosition::poMainFormCenter:
            if (QWidget *main = MainWidget())
                CenterIn(this, main->frameGeometry());
            break;
        case TPosition::poOwnerFormCenter:
            if (FOwnerForm)
                CenterIn(this, FOwnerForm->frameGeometry());
            break;
        default:
            break;
        }
    }
    FormShow();
}

void TRWForm::paintEvent(QPaintEvent *Event)
{
    QDialog::paintEvent(Event);
    FormPaint();
}

void TRWForm::changeEvent(QEvent *Event)
{
    QDialog::changeEvent(Event);
    // This event also arrives when the window loses activation, hence the second test.
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TRWForm::dragEnterEvent(QDragEnterEvent *Event)
{
    // Qt delivers a drop only if the drag was accepted here, so drags without URLs never reach
    // dropEvent.
    if (Event->mimeData()->hasUrls())
        Event->acceptProposedAction();
}

void TRWForm::dropEvent(QDropEvent *Event)
{
    QStringList files;
    for (const QUrl &url : Event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    // Web addresses and other non-local URLs have been filtered out; if nothing is left, the drop
    // is not accepted. The position passed on is relative to this form.
    if (!files.isEmpty()) {
        FilesDropped(files, Event->position().toPoint());
        Event->acceptProposedAction();
    }
}
