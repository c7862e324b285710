/*
 * Checks the life of a dialog from its creator routine to its release, using a small form whose
 * input check can be switched. Message boxes are answered by a recorder or by clicking the real
 * window, and a recording receiver takes the place of the main window. Forms are freed by deferred
 * deletion, so a test closes, flushes the pending deletes and then looks at a guarded pointer. The
 * message view, the event log and the message receiver are reached from outside the form, so they
 * have to be set up before the action that uses them.
 */
#include "ModalHelper.h"
#include "Urwform.h"
#include "uRWFormControl.h"
#include "uStdMeldungDialogs.h"
#include "uStdMeldungJNA.h"
#include "uStdMeldungLog.h"
#include "uStdMeldungRecorder.h"
#include "uWindowMessages.h"
#include "uEventClasses.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A form whose ValidateInput result is set from outside, so a test can make the form's own check
// fail independently of the validation event.
class TTestForm : public TRWForm
{
public:
    explicit TTestForm(QWidget *Owner = nullptr) : TRWForm(Owner)
    {
        // Set in the constructor, before CreateRWForm runs Loaded, because the caption tests
        // expect this text as the loaded caption.
        setWindowTitle(QStringLiteral("Testdialog"));
    }
    bool InputValid = true;
    int ValidateInputCalls = 0;
    bool ValidateInput() override
    {
        ++ValidateInputCalls;
        return InputValid;
    }
};

// Without a running event loop Qt keeps objects passed to deleteLater alive. Sending the posted
// deletes by hand frees a closed form at once, so that a QPointer to it turns null.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Esc is listed apart from Window because the key reaches the form through the dialog's reject
// path, not through close(); both must end in the same close check.
enum class How { Ok, Apply, Cancel, Window, Esc };

} // namespace

// Runs each way of closing against the modified flag, the validator, the input check and the
// answer to the question. OK validates even an unmodified form, apply validates only a modified
// one, and cancel neither validates nor asks. The window button and Esc ask only when the form is
// modified and has a validator; Yes then validates, No closes without validating and Cancel keeps
// the form open.
TEST(RWFormClose, Matrix)
{
    struct Case
    {
        How how;
        bool modified;
        bool hasValidator;
        bool validatorAccepts;
        bool inputValid;
        int answer; // answer to "Veränderte Daten übernehmen ?", 0 = not expected
        bool expectClosed;
        int expectValidatorCalls;
    };
    // The third row shows the order of the checks: ValidateInput fails, so the validator is not
    // reached and its count stays 0. The fifth row closes although its validator would refuse,
    // because an unmodified form has nothing to apply.
    const Case cases[] = {
        {How::Ok, false, true, true, true, 0, true, 1},
        {How::Ok, false, true, false, true, 0, false, 1},
        {How::Ok, true, true, true, false, 0, false, 0},
        {How::Ok, false, false, false, true, 0, true, 0},
        {How::Apply, false, true, false, true, 0, true, 0},
        {How::Apply, true, true, false, true, 0, false, 1},
        {How::Apply, true, true, true, true, 0, true, 1},
        {How::Cancel, true, true, false, false, 0, true, 0},
        {How::Window, true, false, false, true, 0, true, 0},
        {How::Window, false, true, false, true, 0, true, 0},
        {How::Window, true, true, true, true, mrYes, true, 1},
        {How::Window, true, true, false, true, mrYes, false, 1},
        {How::Window, true, true, false, true, mrNo, true, 0},
        {How::Window, true, true, true, true, mrCancel, false, 0},
        {How::Esc, true, true, true, true, mrCancel, false, 0},
        {How::Esc, true, true, true, true, mrNo, true, 0},
    };
    int row = 0;
    for (const auto &c : cases) {
        // Adds the row number to the report of a failed check, since all rows share the same
        // lines.
        SCOPED_TRACE(row++);
        TStdMeldungRecorder rec;
        if (c.answer)
            rec.Answers = {c.answer};
        int validatorCalls = 0;
        TRWFormInit init;
        // The lambda refers to locals of this pass, so the form has to be gone before the pass
        // ends; the delete at the bottom takes care of the forms that refused to close.
        if (c.hasValidator)
            init.OnValidate = [&](TRWForm *, void *, void *, qint32, bool &Accept) {
                ++validatorCalls;
                Accept = c.validatorAccepts;
            };
        // A guarded pointer, because an allowed close frees the form and a plain pointer would
        // dangle in the checks below.
        QPointer<TTestForm> form = CreateRWForm<TTestForm>(nullptr, init);
        form->InputValid = c.inputValid;
        // Set after creation, when no update bracket is open; inside one the call would be
        // ignored.
        form->SetModified(c.modified);
        switch (c.how) {
        case How::Ok: form->CloseOk(); break;
        case How::Apply: form->CloseApply(); break;
        case How::Cancel: form->CloseCancel(); break;
        case How::Window: form->close(); break;
        case How::Esc: QTest::keyClick(form.data(), Qt::Key_Escape); break;
        }
        FlushDeletes();
        EXPECT_EQ(form.isNull(), c.expectClosed);
        EXPECT_EQ(validatorCalls, c.expectValidatorCalls);
        // Rows with answer 0 must not ask at all, and the others ask exactly once. The assertion
        // also protects the access to the last record.
        ASSERT_EQ(rec.Count(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(rec.Last().Meldung, "Veränderte Daten übernehmen ?");
            EXPECT_EQ(rec.Last().Kind, "JNA");
        }
        // Frees a form that stayed open; for a closed one the pointer is null and the delete does
        // nothing.
        delete form.data();
    }
}

// A refused OK leaves the form in OK mode, and a later click on the window button continues from
// there.
TEST(RWFormClose, RefusedOkIsCheckedAgainByTheWindowButton)
{
    TStdMeldungRecorder rec;
    int calls = 0;
    bool accept = false;
    TRWFormInit init;
    init.OnValidate = [&](TRWForm *, void *, void *, qint32, bool &Accept) {
        ++calls;
        Accept = accept;
    };
    QPointer<TTestForm> form = CreateRWForm<TTestForm>(nullptr, init);
    form->CloseOk();
    EXPECT_FALSE(form.isNull());
    // The form is unmodified, so without the remembered OK mode the window button would close it
    // with no validator call and the count would stay at 1 instead of reaching 2.
    accept = true;
    form->close(); // still in OK mode: validates again, no question
    FlushDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(rec.Count(), 0);
}

// Runs the close question through the real message window instead of the recorder, which covers
// the link between the Yes button and the validation.
TEST(RWFormClose, RealQuestionAnsweredWithJaValidates)
{
    InstallStdMeldungDialogs();
    int calls = 0;
    TRWFormInit init;
    // Accept is left untouched; it arrives true, so this validator only counts and lets the close
    // go on.
    init.OnValidate = [&](TRWForm *, void *, void *, qint32, bool &) { ++calls; };
    QPointer<TTestForm> form = CreateRWForm<TTestForm>(nullptr, init);
    form->SetModified(true);
    QString question;
    // Has to be armed before close(), which blocks in the modal question until the click made here
    // ends it.
    WhenModal([&](QWidget *w) {
        auto *d = Modal<TStdMeldungJNA>(w);
        ASSERT_NE(d, nullptr);
        question = d->Memo1->toPlainText();
        QTest::mouseClick(d->BtYes, Qt::LeftButton);
    });
    form->close();
    FlushDeletes();
    EXPECT_TRUE(question.startsWith("Veränderte Daten übernehmen ?"));
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(calls, 1);
    // The message view outlives this test, so it is taken out again to keep later tests from
    // opening real windows.
    StdMeldung()->SetView(nullptr);
}

// A modal run has to return the result that fits the way of closing: accepted after OK, rejected
// after cancel.
TEST(RWFormClose, ModalRunEndsWithTheOutcome)
{
    // Created without showing, because exec() shows the form itself.
    auto *form = CreateRWForm<TTestForm>(nullptr, {}, {}, false);
    // The zero timer fires only when exec() has started its event loop, so the close happens
    // inside the modal run. The form is the timer's context object, which drops the call if the
    // form dies first.
    QTimer::singleShot(0, form, [form] { form->CloseOk(); });
    EXPECT_EQ(form->exec(), QDialog::Accepted);
    FlushDeletes();
    auto *form2 = CreateRWForm<TTestForm>(nullptr, {}, {}, false);
    QTimer::singleShot(0, form2, [form2] { form2->CloseCancel(); });
    EXPECT_EQ(form2->exec(), QDialog::Rejected);
    FlushDeletes();
}

// Covers the return value of AddFehler and the hand-over of the collected list to a main window.
TEST(RWForm, AddFehlerLevelsAndCollectedDisplay)
{
    auto *form = CreateRWForm<TTestForm>(nullptr);
    struct Case { quint8 level; bool def; bool expected; };
    // Levels 1 and 2 give back the default passed in, while level 3 gives false even when the
    // default is true. This lets a check end with "return AddFehler(...)".
    const Case cases[] = {{1, true, true}, {1, false, false}, {2, true, true},
                          {2, false, false}, {3, true, false}, {3, false, false}};
    for (const auto &c : cases)
        EXPECT_EQ(form->AddFehler(QStringLiteral("Level %1").arg(c.level), c.level, c.def),
                  c.expected);
    EXPECT_FALSE(form->IsFehlerfrei());
    form->ClearFehler();
    EXPECT_TRUE(form->IsFehlerfrei());

    // With a main window the list travels to it with the form's caption and the heading.
    form->AddFehler("Fläche fehlt", 3, true, "Fläche eingeben", "Keine Berechnung");
    form->AddFehler("Hinweis", 1, true);
    // Created only now, so the list goes to this receiver when ShowFehler is called below.
    TRecordingMessageReceiver main;
    TFehler received;
    main.OnMessage = [&](TWindowMessage &m) -> qint64 {
        if (m.Msg == OBMessage::ShowMessage && m.WParam == OBMessage::smFehlerListe) {
            auto *list = static_cast<TFehler *>(m.Data);
            // The list is copied inside the handler, because ShowFehler empties the form's own
            // list before the checks run.
            received = *list;
        }
        return 0;
    };
    form->ShowFehler("Eingaben prüfen");
    EXPECT_EQ(received.Count(), 2);
    EXPECT_EQ(received.Caption, "Testdialog");
    EXPECT_EQ(received.Heading, "Eingaben prüfen");
    EXPECT_EQ(received.GetEntry(0)->Hilfe, "Fläche eingeben");
    EXPECT_EQ(form->Fehler().Count(), 0);
    delete form;
}

// No receiver exists here, so ShowFehler opens the list window itself and blocks until the helper
// clicks OK.
TEST(RWForm, ShowFehlerWithoutMainWindowShowsTheListItself)
{
    InstallStdMeldungDialogs();
    auto *form = CreateRWForm<TTestForm>(nullptr);
    form->AddFehler("Erste", 3, true, "Hilfe eins");
    form->AddFehler("Zweite", 2, true);
    QString memo, heading, title;
    WhenModal([&](QWidget *w) {
        auto *d = Modal<TStdMeldungLog>(w);
        ASSERT_NE(d, nullptr);
        memo = d->Memo2->toPlainText();
        heading = d->Memo3->toPlainText();
        title = d->windowTitle();
        QTest::mouseClick(d->BtOk, Qt::LeftButton);
    });
    form->ShowFehler("Eingaben");
    EXPECT_EQ(title, "Testdialog");
    EXPECT_EQ(heading, "Hinweise/Mitteilungen: Eingaben");
    // An entry's help text follows on its own line and a blank line separates the entries; the
    // second entry has no help and adds no empty line for it.
    EXPECT_EQ(memo, "Erste\nHilfe eins\n\nZweite");
    EXPECT_EQ(form->Fehler().Count(), 0);
    StdMeldung()->SetView(nullptr);
    delete form;
}

// While an update bracket is open SetModified neither stores the flag nor sends anything, so
// filling a dialog does not mark it as changed.
TEST(RWForm, SetModifiedInsideAnUpdateBracketChangesNothing)
{
    TRecordingMessageReceiver main;
    auto *form = CreateRWForm<TTestForm>(nullptr);
    auto *control = new RWFormControl(form);
    // An empty handler is enough: its presence is what lets the modified state drive command 103.
    // EnableSaveAs makes command 104 follow it.
    control->SetCommandHandler(103, [](QObject *, int) {});
    control->EnableSaveAs = true;
    form->SetFormControl(control);
    // SetFormControl has just sent all command states; they are dropped so that only the effect of
    // SetModified is counted.
    main.Records.clear();

    // The brackets nest: two calls raise the counter to 2, and the form counts as updating until
    // it is back at 0.
    form->BeginUpdate();
    form->BeginUpdate();
    form->SetModified(true);
    EXPECT_FALSE(form->Modified());
    EXPECT_TRUE(main.Records.isEmpty());
    form->EndUpdate();
    form->EndUpdate();
    form->EndUpdate(); // more often than BeginUpdate: stays at 0
    EXPECT_EQ(form->UpdateCount(), 0);
    EXPECT_FALSE(form->IsUpdating());

    form->SetModified(true);
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(control->IsCommandEnabled(103));
    EXPECT_TRUE(control->IsCommandEnabled(104));
    EXPECT_EQ(control->ModifiedText(), "geändert");
    const auto states = main.RecordsOf(OBMessage::CommandState);
    // One change gives exactly two messages, 103 before 104, each with the command in WParam;
    // LParam 1 means enabled.
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states[0].WParam, 103);
    EXPECT_EQ(states[0].LParam, 1);
    EXPECT_EQ(states[1].WParam, 104);
    form->SetModified(false);
    EXPECT_FALSE(control->IsCommandEnabled(103));
    EXPECT_EQ(control->ModifiedText(), "");
    delete form;
}

// The counterpart to the test above: with no handler for the save command the flag is stored, but
// no command state goes to the main window.
TEST(RWForm, SetModifiedWithoutSaveHandlerOnlyStoresTheFlag)
{
    TRecordingMessageReceiver main;
    auto *form = CreateRWForm<TTestForm>(nullptr);
    auto *control = new RWFormControl(form);
    form->SetFormControl(control);
    main.Records.clear();
    form->SetModified(true);
    EXPECT_TRUE(form->Modified());
    EXPECT_TRUE(main.Records.isEmpty());
    delete form;
}

// A dialog disables its owner by default and has to enable it again on closing, or the owner would
// stay locked.
TEST(RWForm, OwnerIsDisabledWhileTheDialogExistsAndItsCommandsResent)
{
    TRecordingMessageReceiver main;
    auto *owner = CreateRWForm<TTestForm>(nullptr);
    auto *control = new RWFormControl(owner);
    owner->SetFormControl(control);
    auto *dialog = CreateRWForm<TTestForm>(owner);
    EXPECT_FALSE(owner->isEnabled());
    // Drops the states sent while binding the control and opening the dialog, so that the count
    // below belongs to the closing alone.
    main.Records.clear();
    QPointer<TTestForm> guard = dialog;
    dialog->CloseCancel();
    FlushDeletes();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(owner->isEnabled());
    EXPECT_EQ(main.RecordsOf(OBMessage::CommandState).size(), 119);
    // An owner going first takes its dialogs along without trouble, plain dialogs and other
    // windows it owns as well.
    CreateRWForm<TTestForm>(owner);
    new QDialog(owner);
    new QWidget(owner, Qt::Window);
    delete owner;
}

// The second suffix replaces the first. Were it added to the current title, the result would be
// "Testdialog eins zwei".
TEST(RWForm, CaptionSuffixStartsFromTheLoadedCaption)
{
    auto *form = CreateRWForm<TTestForm>(nullptr);
    form->SetCaptionSuffix("eins");
    form->SetCaptionSuffix("zwei");
    EXPECT_EQ(form->windowTitle(), "Testdialog zwei");
    delete form;
}

// The call moves a form only if its Position is not a centred one; a new form starts with
// poScreenCenter and so keeps its place.
TEST(RWForm, PlaceNearOwnerOnlyForPositionsThatAreNotCentred)
{
    auto *owner = CreateRWForm<TTestForm>(nullptr);
    owner->move(100, 60);
    auto *form = CreateRWForm<TTestForm>(owner);
    form->move(5, 5);
    form->PlaceNearOwner(); // centred on the screen: stays
    EXPECT_EQ(form->pos(), QPoint(5, 5));
    form->Position = TPosition::poDesigned;
    form->PlaceNearOwner();
    // The form lands 20 pixels right of and below its owner: from (100, 60) to (120, 80).
    EXPECT_EQ(form->pos(), owner->pos() + QPoint(20, 20));
    // The dialog is a child of the owner and is freed with it.
    delete owner;
}

// A form has at most one wait window: opening another closes the first, and an empty caption falls
// back to the form's own.
TEST(RWForm, WaitFormWithAnimationAndReplacement)
{
    auto *form = CreateRWForm<TTestForm>(nullptr);
    form->ShowWaitForm("", "Lese Daten", -1);
    QPointer<TWartenForm> first = form->WaitForm();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->windowTitle(), "Testdialog");
    EXPECT_EQ(first->LTitel->text(), "Lese Daten");
    EXPECT_TRUE(first->Animate1->Active());
    // Maximum -1 is turned into a range ending at 1 with the value already there, which draws the
    // full bar.
    EXPECT_EQ(first->PB->maximum(), 1);
    EXPECT_EQ(first->PB->value(), 1); // full bar
    EXPECT_FALSE(first->BtCancel->isEnabled());

    form->ShowWaitForm("Import", "Zeile", 10);
    // The replaced window goes by deferred deletion as well, so it is still there until the flush.
    FlushDeletes();
    EXPECT_TRUE(first.isNull());
    TWartenForm *second = form->WaitForm();
    EXPECT_EQ(second->windowTitle(), "Import");
    EXPECT_FALSE(second->Animate1->Active());
    EXPECT_EQ(second->PB->maximum(), 10);
    form->StepWaitForm();
    form->StepWaitForm();
    // The bar starts at 1, not 0, so two steps give 3.
    EXPECT_EQ(second->PB->value(), 3);
    form->CloseWaitForm();
    EXPECT_EQ(form->WaitForm(), nullptr);
    form->StepWaitForm(); // nothing open: nothing happens
    delete form;
}

// Closing a cancellable wait window is first taken as a request to cancel, so that the running
// work can stop before its window disappears.
TEST(WartenForm, CancelSetsTheFlagAndClosingWaitsForIt)
{
    bool cancelled = false;
    int calls = 0;
    TRWFWaitCreateParams p;
    p.Max = 0;
    // The window writes through this pointer, so the flag has to outlive the window.
    p.CancelFlag = &cancelled;
    p.CanCancel = true;
    p.OnCancel = [&] { ++calls; };
    QPointer<TWartenForm> w = CreateWartenForm(nullptr, p);
    // A maximum of 0 is raised to 1.
    EXPECT_EQ(w->PB->maximum(), 1);
    EXPECT_TRUE(w->BtCancel->isEnabled());
    // The flag is still false, so this close sets it, calls OnCancel once and is refused. The
    // second close finds the flag set and goes through.
    w->close(); // counts as a cancel, window stays
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w->isVisible());
    w->close(); // cancel noticed: may close now
    FlushDeletes();
    EXPECT_TRUE(w.isNull());
}

// Frames are counted from 1, so a step past the last frame goes back to 1 and not to 0.
TEST(WartenForm, StepWrapsTheAnimationFrame)
{
    TRWFWaitCreateParams p;
    p.AnimationKind = TCommonAVI::aviFindFile;
    p.NoAnimation = true;
    p.Max = 100;
    p.Step = 5;
    auto *w = CreateWartenForm(nullptr, p);
    // Placed on the last frame to make the very next step wrap.
    w->Animate1->StartFrame = w->Animate1->StopFrame;
    w->StepProgress();
    EXPECT_EQ(w->Animate1->StartFrame, 1);
    // The bar starts at 1 and moves by Step: 1 + 5 = 6.
    EXPECT_EQ(w->PB->value(), 6);
    delete w;
}

namespace {
// A log channel that keeps a copy of each event it is given, in order of arrival, instead of
// writing it anywhere.
class TRecordingLog : public TNotifyChannel
{
public:
    QList<TEventClass> Events;
    void Notify(TEventHandlerClass &, const TEventClass &Event, const QString &) override
    {
        Events.append(Event);
    }
};
} // namespace

TEST(RWForm, OpeningAndClosingAreLogged)
{
    // Held by a shared pointer, so the test can still read the events while the event handler owns
    // the channel too.
    auto log = std::make_shared<TRecordingLog>();
    EventHandler()->SetLogChannel(ltLogFile, log);
    EventHandler()->LogTypes = ltLogFile;
    // The closing entry has level LOG_DEBUG, so the threshold must let that level through.
    EventHandler()->LogLevel = LOG_DEBUG;
    auto *form = CreateRWForm<TTestForm>(nullptr);
    form->CloseCancel();
    FlushDeletes();
    // Only the window entries count here (reading the settings logs, too).
    log->Events.removeIf([](const TEventClass &e) { return !e.Title.startsWith("Fenster "); });
    ASSERT_EQ(log->Events.size(), 2);
    EXPECT_TRUE(log->Events[0].Title.startsWith("Fenster "));
    EXPECT_TRUE(log->Events[0].Title.endsWith("TTestForm öffnen"));
    // The opening message has a space between the caption and the closing quote; the closing
    // message below has none. Both are compared exactly as written.
    EXPECT_TRUE(log->Events[0].Message.startsWith("Fenster \"Testdialog \" ("));
    EXPECT_TRUE(log->Events[0].Message.endsWith(") wird geöffnet"));
    EXPECT_TRUE(log->Events[1].Title.endsWith("TTestForm wird geschlossen"));
    EXPECT_EQ(log->Events[1].Message, "Fenster \"Testdialog\" wird geschlossen");
    EXPECT_EQ(log->Events[1].Level, LOG_DEBUG);
    // The event handler is shared by the whole program, so the channel is removed to stop later
    // tests from logging into this list.
    EventHandler()->SetLogChannel(ltLogFile, nullptr);
}

// The form keeps a guarded pointer to its viewer: a second call while it is open reuses the
// window, and closing it clears the pointer.
TEST(RWForm, ShowSchaubildOpensOneViewerAndForgetsItWhenClosed)
{
    class TKeyForm : public TTestForm
    {
    public:
        using TTestForm::TTestForm;
        // The key returned here reaches the viewer, which reports it as its home file key.
        QString GetSchaubildKey() override { return QStringLiteral("System;start"); }
    };
    auto *form = CreateRWForm<TKeyForm>(nullptr);
    EXPECT_TRUE(form->ShowSchaubild("Zisterne"));
    QPointer<TSchaubildFrm> viewer = form->SchaubildForm();
    ASSERT_FALSE(viewer.isNull());
    EXPECT_EQ(viewer->PTitel->text(), "Zisterne");
    EXPECT_EQ(viewer->pos(), QPoint(20, 20));
    EXPECT_EQ(viewer->HomeFileKey(), "System;start");
    // A different title does not open a second window.
    EXPECT_TRUE(form->ShowSchaubild("Mulde"));
    EXPECT_EQ(form->SchaubildForm(), viewer.data()); // reused while open
    viewer->close();
    FlushDeletes();
    EXPECT_TRUE(viewer.isNull());
    EXPECT_EQ(form->SchaubildForm(), nullptr);
    delete form;
}
