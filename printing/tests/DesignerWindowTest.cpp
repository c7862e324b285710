// The print template designer window and its property editor, driven as a user drives them:
// a template opened through the open command, a label selected with the mouse, moved with keys
// and the mouse, changed in the property editor, saved and opened again; paste onto a band; a
// template with its own paper; the save question's three answers; the form type question; the
// margins and the field choice of the property editor; the messages to the main window.

#include "uFormEditFrm.h"
#include "uFrmEditProps.h"

#include "uEventClasses.h"
#include "uOB5Cls.h"
#include "uOB5PrintFields.h"
#include "uRWFormControl.h"
#include "uStdMeldungRecorder.h"
#include "uSysTools.h"
#include "uVTRPreview.h"
#include "uVTRShapes.h"
#include "uVTWinDialogs.h"
#include "uWindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A template as the shipped ones are built: page header, title, detail with two labels, page
// footer; the paper may be the template's own.
void WriteTemplate(const QString &File, bool CustomPaper, bool ListWithSummary = false)
{
    RegisterReportClasses();
    THiddenform Form;
    Form.SetComponentName(QStringLiteral("Hiddenform"));
    auto R = std::make_unique<TVTRRep>(&Form);
    R->SetComponentName(QStringLiteral("VTRRep1"));
    // The paper of 180 by 240 is what the own-paper test expects back after a save. Both sizes are
    // set after the paper kind.
    if (CustomPaper) {
        R->Page.SetPaperSize(Custom);
        R->Page.SetDimension(TVTRPage::dWidth, 180);
        R->Page.SetDimension(TVTRPage::dLength, 240);
    } else {
        R->Page.SetPaperSize(A4);
    }
    // The move empties R, so everything below works through the pointer that AddReport returns.
    TVTRRep *Rep = Form.AddReport(std::move(R));
    Rep->CreateBand(rbPageHeader)->SetComponentName(QStringLiteral("PageHeaderBand1"));
    Rep->CreateBand(rbTitle)->SetComponentName(QStringLiteral("TitleBand1"));
    TVTRBand *Detail = Rep->CreateBand(rbDetail);
    Detail->SetComponentName(QStringLiteral("DetailBand1"));
    Detail->Size.SetValue(TVTRBandSize::dHeight, 30);
    Rep->CreateBand(rbPageFooter)->SetComponentName(QStringLiteral("PageFooterBand1"));
    // Places a named label on the detail band. The unit is set before the four numbers, so that
    // 60, 6, Left and Top count as millimetres, and AutoSize is off so that the width does not
    // follow the caption.
    const auto Label = [&](const char *Name, int Tag, const char *Caption, double Left, double Top) {
        auto *L = static_cast<TVTRLabel *>(VTRPlaceElement(*Rep, Detail, std::make_unique<TVTRLabel>(&Form)));
        L->SetComponentName(QString::fromLatin1(Name));
        L->AutoSize = false;
        L->SetTag(Tag);
        L->SetCaption(QString::fromUtf8(Caption));
        L->Size.SetUnits(MM);
        L->Size.SetValue(TVTRPrintableSize::dWidth, 60);
        L->Size.SetValue(TVTRPrintableSize::dHeight, 6);
        L->Size.SetValue(TVTRPrintableSize::dLeft, Left);
        L->Size.SetValue(TVTRPrintableSize::dTop, Top);
        return L;
    };
    // The first label ends at 5 + 6 = 11 and the second starts at 15, so they do not overlap.
    // Feld1 has to stay above Feld2, since the Tab test steps by top. The tag 30002 belongs to a
    // data field, 30001 to the free text field.
    Label("Feld1", 30002, "Einheit: Quadratmeter (m²)", 10, 5);
    Label("Feld2", 30001, "", 10, 15);
    // The list option and the summary band belong together: with both set the property editor
    // shows "Liste mit Summenteil". The shape means the band is not empty when its removal is
    // asked for.
    if (ListWithSummary) {
        Rep->Options |= ListenReport;
        TVTRBand *Summary = Rep->CreateBand(rbSummary);
        Summary->SetComponentName(QStringLiteral("SummaryBand1"));
        VTRPlaceElement(*Rep, Summary, std::make_unique<TVTRShape>(&Form))->SetComponentName(QStringLiteral("Linie1"));
    }
    // ASSERT_TRUE needs a function returning void, and a failure leaves just this helper; the
    // calling test goes on.
    ASSERT_TRUE(VTRWriteTemplate(File, Form));
}

// Pending events and windows that closed themselves.
void Settle()
{
    // processEvents alone does not carry out a deleteLater, so the deferred deletions are sent
    // explicitly. Handling one event can post others, hence several rounds. Without this a closed
    // designer would still exist when a test checks that it is gone.
    for (int I = 0; I < 3; ++I) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Returns null for a missing report, for an unknown name and for a name that belongs to something
// other than a label. The first element with the name decides; the search does not go on after it.
TVTRLabel *FindLabel(TVTRRep *Rep, const QString &Name)
{
    if (!Rep)
        return nullptr;
    for (TVTRPrintable *E : VTRReportElements(*Rep))
        if (E->ComponentName() == Name)
            return dynamic_cast<TVTRLabel *>(E);
    return nullptr;
}

// Each test runs in a fresh fixture, so the directory, the recorded messages and the collected
// questions start empty. The designer itself is reached through global functions and can outlive a
// failed test body, which is why TearDown removes it.
class DesignerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The path carries its own trailing slash, because the default template's name is appended
        // to it. VORLAGE.OBV is not created here, so the New command finds no file until a test
        // writes one.
        ProgramControl()->RegistryInfo()->DruckPfad = Dir.path() + QLatin1Char('/');
        ProgramControl()->RegistryInfo()->VlgTemplate = QStringLiteral("VORLAGE.OBV");
        TFileDialogPresets::Clear();
        TVTREditor::ShowFailure = [this](const QString &T) { Failures << T; };
        // The lambda reads QuestionAnswer when the question comes up, not when the hook is set. A
        // test can therefore change the answer between two questions.
        TFrmEditProps::AskQuestion = [this](const QString &, const QString &Q) {
            Questions << Q;
            return QuestionAnswer;
        };
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT, when the window may still be open with
        // changes. The flag is cleared first so that there is nothing left to save, and the window
        // goes before the fixture's receiver and recorder are destroyed.
        if (TFormEditFrm *F = DruckformularDesigner()) {
            F->SetModified(false);
            delete F;
        }
        // A file name that was pushed but not used would otherwise answer the file dialog of the
        // next test.
        TFileDialogPresets::Clear();
    }
    QString Path(const char *Name) const { return Dir.filePath(QString::fromLatin1(Name)); }

    // The designer window with a template opened through the open command (102).
    TFormEditFrm *OpenWith(const QString &File)
    {
        // Returns the existing window if one is open, so a test that wants a new one has to close
        // the old one and call Settle first.
        TFormEditFrm *F = OpenDruckformularDesigner(nullptr);
        F->resize(900, 700);
        F->show();
        // EXPECT instead of ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(F));
        // The name has to be waiting before command 102 runs, since the command asks for the file
        // while it executes.
        TFileDialogPresets::Push(File);
        F->RWFormControlExecute(nullptr, 102);
        // The designer is the active window, as after a click into it.
        F->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(F));
        return F;
    }
    // At counts from the upper left corner of the component's own view, not of the sheet. A click
    // on a label's view selects the label; a click on a band's view selects the band or, while
    // pasting or inserting, places the element there.
    void Click(TFormEditFrm *F, const TComponent *C, QPoint At = QPoint(3, 3))
    {
        QWidget *V = F->DruckVlgEdit->ReportView()->ViewOf(C);
        ASSERT_NE(V, nullptr);
        QTest::mouseClick(V, Qt::LeftButton, {}, At);
    }

    QTemporaryDir Dir;
    // Main collects what the designer sends to the main window. Meldungen stands in for the
    // message boxes and gives the answers pushed to it, such as the one to the save question.
    TRecordingMessageReceiver Main;
    TStdMeldungRecorder Meldungen;
    // Failures takes the texts of the editor's ShowFailure hook, Questions those of the property
    // editor's AskQuestion hook. The save question on closing goes to Meldungen instead.
    QStringList Failures;
    QStringList Questions;
    int QuestionAnswer = mrNo;
};

TEST_F(DesignerWindow, AnEditedLabelIsSavedAndFoundAgainAfterReopening)
{
    const QString File = Path("probe.OBV");
    WriteTemplate(File, false);
    TFormEditFrm *F = OpenWith(File);
    ASSERT_NE(F->DruckVlgEdit->Report(), nullptr);
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Druckformular-Designer [probe.OBV]"));
    EXPECT_TRUE(F->TemplateOpen());
    EXPECT_FALSE(F->Modified());
    ASSERT_NE(F->PropertyEditor(), nullptr);
    TVTRRep *Rep = F->DruckVlgEdit->Report();
    // Missing standard bands are there; the paper stays A4.
    EXPECT_TRUE(Rep->Bands.GetHasBand(TVTRRepBands::bTitle));
    EXPECT_EQ(Rep->Page.PaperSize(), A4);

    TVTRLabel *L = FindLabel(Rep, QStringLiteral("Feld1"));
    ASSERT_NE(L, nullptr);
    // Snapping is off so that a key press moves the label by exactly one pixel and not to the next
    // grid line.
    Rep->SnapToGrid = false;
    Click(F, L);
    EXPECT_EQ(F->DruckVlgEdit->Designer()->Selection(), L);
    // The label panel is enabled, its frame buttons report the frame.
    const auto Last = [this](qint64 W) {
        // Later records overwrite earlier ones, so the result is the most recent value sent for
        // this request; -1 means that it was not sent.
        qint64 V = -1;
        for (const auto &R : Main.RecordsOf(OBMessage::PrivateRequest))
            if (R.WParam == W)
                V = R.LParam;
        return V;
    };
    EXPECT_EQ(Last(OBMessage::rqLabelPanelEnable), 1);
    EXPECT_EQ(Last(OBMessage::rqFramePanelEnable), 1);
    EXPECT_EQ(F->PropertyEditor()->PageIndex(), TFrmEditProps::pgFeld);
    EXPECT_EQ(F->PropertyEditor()->windowTitle(), QStringLiteral("Eigenschaften Feld Id: 30002"));

    // Keys: three to the right, two down, Shift+Right one wider.
    const QRect Start(L->Left(), L->Top(), L->Width(), L->Height());
    // The keys go to the sheet, not to the label's view; the selection decides which element they
    // move.
    QWidget *Surface = F->DruckVlgEdit->ReportView();
    for (int I = 0; I < 3; ++I)
        QTest::keyClick(Surface, Qt::Key_Right);
    QTest::keyClick(Surface, Qt::Key_Down);
    QTest::keyClick(Surface, Qt::Key_Down);
    QTest::keyClick(Surface, Qt::Key_Right, Qt::ShiftModifier);
    // translated(3, 2) shifts the whole rectangle, adjusted(0, 0, 1, 0) moves just the right edge.
    // The expected result is the same height and a width one pixel larger.
    EXPECT_EQ(QRect(L->Left(), L->Top(), L->Width(), L->Height()), Start.translated(3, 2).adjusted(0, 0, 1, 0));
    EXPECT_TRUE(F->Modified());
    EXPECT_TRUE(F->Control->PositionText().startsWith(QStringLiteral("x:")));
    // The mouse: pressed on the selected label and dragged 20 pixels right, 4 down.
    QWidget *V = F->DruckVlgEdit->ReportView()->ViewOf(L);
    QTest::mousePress(V, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(V, QPoint(25, 9));
    QTest::mouseRelease(V, Qt::LeftButton, {}, QPoint(25, 9));
    // The drag counts from the point of the press: (25 - 5, 9 - 5) = (20, 4). Added to the (3, 2)
    // from the keys this gives (23, 6); the wider right edge does not affect the position.
    EXPECT_EQ(QPoint(L->Left(), L->Top()), Start.topLeft() + QPoint(23, 6));
    // Taken after the last move and before saving, in the report's own units, because these are
    // compared with the reopened template and pixels would be too coarse.
    const double Left = L->NLeft(), Top = L->NTop();

    // The property editor: a leading text typed in is taken over at once.
    TFrmEditProps *P = F->PropertyEditor();
    P->eText->setFocus();
    QTest::keyClicks(P->eText, QStringLiteral("Nutzflaeche:"));
    EXPECT_EQ(L->FuehrenderText(), QStringLiteral("Nutzflaeche:"));
    // Typing a leading text must not turn the data field into a free text field, so the tag stays.
    EXPECT_EQ(L->Tag(), 30002);

    // Command 103 saves under the name the template was opened with. It clears the changed flag,
    // and so the close below has no question to ask.
    F->RWFormControlExecute(nullptr, 103);
    EXPECT_FALSE(F->Modified());
    F->close();
    Settle();
    EXPECT_EQ(DruckformularDesigner(), nullptr);
    EXPECT_TRUE(Meldungen.Records.isEmpty()) << "nothing to ask after saving";

    // F was deleted in Settle and must not be used any more. The new window reads the file from
    // disk, so what follows shows what was saved and not what was in memory.
    TFormEditFrm *G = OpenWith(File);
    TVTRLabel *Again = FindLabel(G->DruckVlgEdit->Report(), QStringLiteral("Feld1"));
    ASSERT_NE(Again, nullptr);
    EXPECT_EQ(Again->FuehrenderText(), QStringLiteral("Nutzflaeche:"));
    EXPECT_NEAR(Again->NLeft(), Left, 0.01);
    EXPECT_NEAR(Again->NTop(), Top, 0.01);
    EXPECT_EQ(Again->Caption(), QStringLiteral("Einheit: Quadratmeter (m²)"));
}

TEST_F(DesignerWindow, ATemplateKeepsItsOwnPaperThroughOpenAndSave)
{
    const QString File = Path("eigen.OBV");
    WriteTemplate(File, true);
    TFormEditFrm *F = OpenWith(File);
    TVTRRep *Rep = F->DruckVlgEdit->Report();
    ASSERT_NE(Rep, nullptr);
    // Opening a template with its own paper must neither replace the paper nor count as a change.
    EXPECT_FALSE(F->Modified());
    EXPECT_EQ(Rep->Page.PaperSize(), Custom);
    F->RWFormControlExecute(nullptr, 103);
    F->RWFormControlExecute(nullptr, 211);
    // The file is read straight into a form, without the designer, so the checks see what the save
    // wrote.
    THiddenform Back;
    ASSERT_TRUE(VTRReadTemplate(File, Back));
    ASSERT_NE(Back.Report(), nullptr);
    EXPECT_EQ(Back.Report()->Page.PaperSize(), Custom);
    EXPECT_NEAR(Back.Report()->Page.Width(), 180, 1e-6);
    EXPECT_NEAR(Back.Report()->Page.Length(), 240, 1e-6);
}

TEST_F(DesignerWindow, TheSaveQuestionClosesOnlyWhenNothingIsLost)
{
    struct Case
    {
        const char *Name;
        int Answer;
        bool SaveFails;
        bool Closed;
        bool Written;
    };
    // The window may go when the user gives up the change (Nein) or when it is on disk (Ja). After
    // Abbrechen, and after a save that failed, it has to stay open with the change still in it.
    const Case Cases[] = {
        {"Abbrechen", mrCancel, false, false, false},
        {"Nein", mrNo, false, true, false},
        {"Ja", mrYes, false, true, true},
        {"Ja, Speichern scheitert", mrYes, true, false, false},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        QTemporaryDir Own;
        const QString File = Own.filePath(QStringLiteral("frage.OBV"));
        WriteTemplate(File, false);
        // The bytes are kept from before the window opens the file. A key press changes the
        // template in memory alone, so a difference later on can only come from saving.
        const QByteArray Before = [&] {
            QFile In(File);
            return In.open(QIODevice::ReadOnly) ? In.readAll() : QByteArray();
        }();
        TFormEditFrm *F = OpenWith(File);
        ASSERT_NE(F->DruckVlgEdit->Report(), nullptr);
        Click(F, FindLabel(F->DruckVlgEdit->Report(), QStringLiteral("Feld1")));
        QTest::keyClick(F->DruckVlgEdit->ReportView(), Qt::Key_Down);
        ASSERT_TRUE(F->Modified());
        // The folder "fehlt" is not created, so writing there fails. The template itself stays at
        // its old path, where the comparison below expects it unchanged.
        if (C.SaveFails)
            F->DruckVlgEdit->SetFileName(Own.filePath(QStringLiteral("fehlt/frage.OBV")));
        Meldungen.Clear();
        // The answer has to be waiting before close() is called, because the question comes up
        // during the close. Clearing first makes the count of 1 below refer to this close alone.
        Meldungen.PushAnswer(C.Answer);
        QPointer<TFormEditFrm> Guard(F);
        F->close();
        Settle();
        // One message in each case, also where saving fails: the failure is not reported through
        // this recorder.
        ASSERT_EQ(Meldungen.Count(), 1);
        EXPECT_EQ(Meldungen.Last().Meldung, QStringLiteral("Veränderte Daten speichern?"));
        EXPECT_EQ(Meldungen.Last().Kind, QStringLiteral("JNA"));
        // The guard turns null when the window is deleted, so it tells a closed window from one
        // that refused to close. F itself cannot be checked at this point.
        EXPECT_EQ(Guard.isNull(), C.Closed);
        QFile In(File);
        ASSERT_TRUE(In.open(QIODevice::ReadOnly));
        EXPECT_EQ(In.readAll() != Before, C.Written);
        // A window that stayed open would be handed out again by OpenWith in the next round, with
        // the old state in it.
        if (Guard) {
            Guard->SetModified(false);
            delete Guard.data();
        }
    }
}

TEST_F(DesignerWindow, AnElementIsCopiedAndPastedOntoABand)
{
    const QString File = Path("kopie.OBV");
    WriteTemplate(File, false);
    TFormEditFrm *F = OpenWith(File);
    TVTRRep *Rep = F->DruckVlgEdit->Report();
    TVTRCustomBand *Footer = Rep->Bands.GetBand(TVTRRepBands::bPageFooter);
    ASSERT_NE(Footer, nullptr);
    // With a band selected, cut does nothing and paste waits for a band click.
    Click(F, Footer, QPoint(200, 5));
    // The clipboard outlives a single test. An element left on it from earlier would make the
    // check after the cut command fail.
    QGuiApplication::clipboard()->clear();
    F->ExecuteClipboardCommand(120);
    EXPECT_FALSE(VTRMimeDataHasElement(QGuiApplication::clipboard()->mimeData()));
    TVTRLabel *L = FindLabel(Rep, QStringLiteral("Feld1"));
    Click(F, L);
    F->ExecuteClipboardCommand(121);
    ASSERT_TRUE(VTRMimeDataHasElement(QGuiApplication::clipboard()->mimeData()));
    Click(F, Footer, QPoint(200, 5));
    F->ExecuteClipboardCommand(122);
    // Command 122 places nothing yet; it switches paste mode on, and the next click on a band sets
    // the position.
    EXPECT_TRUE(F->DruckVlgEdit->Designer()->PasteMode());
    Click(F, Footer, QPoint(150, 10));
    const auto OnFooter = VTRBandElements(*Footer);
    // The footer was empty before, so a count of 1 also shows that the click at 200, made before
    // the paste command, placed nothing. The copy's left edge is the x of the later click, 150.
    ASSERT_EQ(OnFooter.size(), 1u);
    auto *Copy = dynamic_cast<TVTRLabel *>(OnFooter[0]);
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->Tag(), 30002);
    EXPECT_EQ(Copy->Left(), 150);
    EXPECT_TRUE(F->Modified());
    // Escape in paste mode alone leaves it on; in insert mode it ends both.
    F->ExecuteClipboardCommand(122);
    Click(F, Footer, QPoint(300, 5)); // pastes a second copy
    Click(F, Footer, QPoint(300, 5));
    // Paste mode is set directly here, without the insert mode that the paste command brings
    // along, so that Escape meets paste mode alone.
    F->DruckVlgEdit->Designer()->SetPasteMode(true);
    QTest::keyClick(F->DruckVlgEdit->ReportView(), Qt::Key_Escape);
    EXPECT_TRUE(F->DruckVlgEdit->Designer()->PasteMode());
    // Command 213 starts inserting while paste mode is still on, which gives the state in which
    // Escape ends both.
    F->RWFormControlExecute(nullptr, 213);
    QTest::keyClick(F->DruckVlgEdit->ReportView(), Qt::Key_Escape);
    EXPECT_FALSE(F->DruckVlgEdit->Designer()->PasteMode());
    EXPECT_FALSE(F->DruckVlgEdit->Designer()->Inserting());
}

TEST_F(DesignerWindow, NoToTheSummaryQuestionKeepsTheSummaryPart)
{
    const QString File = Path("liste.OBV");
    WriteTemplate(File, false, true);
    TFormEditFrm *F = OpenWith(File);
    TVTRRep *Rep = F->DruckVlgEdit->Report();
    // Selecting the report itself, not a band or an element, brings up the form page of the
    // property editor.
    F->DruckVlgEdit->Designer()->SelectControl(Rep);
    TFrmEditProps *P = F->PropertyEditor();
    ASSERT_EQ(P->PageIndex(), TFrmEditProps::pgFormular);
    EXPECT_EQ(P->CBFormular->currentText(), QStringLiteral("Liste mit Summenteil"));
    struct Case
    {
        int Answer;
        bool SummaryKept;
        const char *Shown;
    };
    // The order matters, as both rounds use the same report: No leaves the summary part in place
    // for the second round, Yes then removes it for good.
    const Case Cases[] = {{mrNo, true, "Liste mit Summenteil"}, {mrYes, false, "Einseitig"}};
    for (const Case &C : Cases) {
        Questions.clear();
        QuestionAnswer = C.Answer;
        P->CBFormular->setCurrentIndex(0);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand.
        emit P->CBFormular->activated(0);
        ASSERT_EQ(Questions.size(), 1);
        EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("Durch das Entfernen des Summenteils")));
        EXPECT_EQ(Rep->Bands.GetHasBand(TVTRRepBands::bSummary), C.SummaryKept);
        // After No the box has to jump back from entry 0 to the list form; otherwise it would show
        // "Einseitig" for a report that still has its summary part.
        EXPECT_EQ(P->CBFormular->currentText(), QString::fromUtf8(C.Shown));
    }
    EXPECT_FALSE(Rep->Options & ListenReport);
}

TEST_F(DesignerWindow, MarginsAreTakenInCentimetresOnlyWhenThePageHasRoom)
{
    const QString File = Path("raender.OBV");
    WriteTemplate(File, false);
    TFormEditFrm *F = OpenWith(File);
    TVTRRep *Rep = F->DruckVlgEdit->Report();
    F->DruckVlgEdit->Designer()->SelectControl(Rep);
    TFrmEditProps *P = F->PropertyEditor();
    struct Case
    {
        const char *Left, *Right;
        double LeftMm, RightMm;
        const char *Shown;
    };
    // The rows build on each other, since the report keeps its margins from one round to the next.
    // "abc" leaves the 25 mm of the first row, and the last row leaves the 37 mm of the third,
    // although the field goes on showing 11,0.
    const Case Cases[] = {
        {"2,5", "1,0", 25, 10, "2,5"},
        {"abc", "1,0", 25, 10, "2,5"},   // unreadable: the old value
        {"3.75", "1,0", 37, 10, "3,7"},  // cut to whole millimetres
        {"11", "10", 37, 10, "11,0"},    // 21 cm on 21 cm paper: nothing taken
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Left);
        P->eLeft->setText(QString::fromLatin1(C.Left));
        P->eRight->setText(QString::fromLatin1(C.Right));
        // setText does not emit editingFinished, so it is sent by hand. Both fields are filled
        // first because the check needs the two sides together: 11 with 10 leaves no room, while
        // 11 with 1 would.
        emit P->eLeft->editingFinished();
        // The native values are tenths of a millimetre: 2,5 cm is 25 mm and is stored as 250.
        EXPECT_NEAR(Rep->Page.NativeValue(TVTRPage::dLeftMargin), C.LeftMm * 10, 1e-9);
        EXPECT_NEAR(Rep->Page.NativeValue(TVTRPage::dRightMargin), C.RightMm * 10, 1e-9);
        EXPECT_EQ(P->eLeft->text(), QString::fromLatin1(C.Shown));
    }
}

TEST_F(DesignerWindow, ChoosingAFieldFillsItsUnitAndTheFreeTextFieldEmptiesIt)
{
    const QString File = Path("feld.OBV");
    WriteTemplate(File, false);
    TFormEditFrm *F = OpenWith(File);
    TVTRLabel *L = FindLabel(F->DruckVlgEdit->Report(), QStringLiteral("Feld2"));
    Click(F, L);
    TFrmEditProps *P = F->PropertyEditor();
    ASSERT_EQ(P->PageIndex(), TFrmEditProps::pgFeld);
    EXPECT_EQ(P->CBDatenfeld->currentIndex(), 0);
    EXPECT_FALSE(P->eEinheit->isEnabled());
    // An entry with a unit in square brackets.
    int WithUnit = -1;
    // Entry 0 is the free text field, so the search starts at 1 and stops at the first entry with
    // a bracket. WithUnit stays -1 if there is none, which the ASSERT below catches before it is
    // used as an index.
    for (int I = 1; I < P->CBDatenfeld->count() && WithUnit < 0; ++I)
        if (P->CBDatenfeld->itemText(I).contains(QLatin1Char('[')))
            WithUnit = I;
    ASSERT_GT(WithUnit, 0);
    const QString Entry = P->CBDatenfeld->itemText(WithUnit);
    // The part after the first '[' and then the part before the next ']': an entry ending in
    // "[m³]" gives "m³]" and then "m³".
    const QString Unit = Entry.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0);
    // Here the change of index is enough to apply the field to the label; no activated signal is
    // needed as with the form type box.
    P->CBDatenfeld->setCurrentIndex(WithUnit);
    EXPECT_EQ(P->eEinheit->text(), Unit);
    EXPECT_EQ(L->Einheit(), Unit);
    EXPECT_EQ(L->Caption(), Entry);
    EXPECT_EQ(L->Tag(), P->CBDatenfeld->itemData(WithUnit).toInt());
    // Without automatic units what was typed stays.
    P->CBEinheitAutomatisch->setChecked(false);
    P->eEinheit->setText(QStringLiteral("Stück"));
    // Takes the next entry, or the one before if WithUnit is the last. It has to be a different
    // index, because setting the current one again emits no change.
    P->CBDatenfeld->setCurrentIndex(WithUnit + 1 < P->CBDatenfeld->count() ? WithUnit + 1 : WithUnit - 1);
    EXPECT_EQ(P->eEinheit->text(), QStringLiteral("Stück"));
    // The free text field.
    P->CBDatenfeld->setCurrentIndex(0);
    EXPECT_FALSE(P->eEinheit->isEnabled());
    EXPECT_FALSE(P->eFText->isEnabled());
    // The free text field has no unit, so even the typed "Stück" goes, although automatic units
    // are still switched off.
    EXPECT_TRUE(P->eEinheit->text().isEmpty());
    EXPECT_EQ(L->Caption(), QString());
    EXPECT_EQ(L->Tag(), 30001);
}

TEST_F(DesignerWindow, TheRichTextEditorOpensOnlyRtfFiles)
{
    QList<QUrl> Opened;
    // Replaces the call that would start an external program. Returning true reports the file as
    // opened.
    SetUrlOpener([&](const QUrl &U) {
        Opened << U;
        return true;
    });
    QFile Rtf(Path("brief.rtf"));
    ASSERT_TRUE(Rtf.open(QIODevice::WriteOnly));
    Rtf.write("{\\rtf1 Text}");
    Rtf.close();
    QFile Script(Path("brief.sh"));
    ASSERT_TRUE(Script.open(QIODevice::WriteOnly));
    Script.write("#!/bin/sh\n");
    Script.close();
    const QString File = Path("rtf.OBV");
    WriteTemplate(File, false);
    TFormEditFrm *F = OpenWith(File);
    TFrmEditProps *P = F->PropertyEditor();
    struct Case
    {
        QString Target;
        int Opens;
    };
    // The first file exists but is no RTF file, the second has the right ending but does not
    // exist. Both conditions must hold before the opener is called.
    const Case Cases[] = {{Path("brief.sh"), 0}, {Path("fehlt.rtf"), 0}, {Path("brief.rtf"), 1}};
    for (const Case &C : Cases) {
        Opened.clear();
        P->LRTFFile->setText(C.Target);
        QTest::mouseClick(P->BtRTFBear, Qt::LeftButton);
        EXPECT_EQ(Opened.size(), C.Opens) << C.Target.toStdString();
    }
    // The opener refers to the local list Opened, so it is taken out before the list goes out of
    // scope.
    SetUrlOpener({});
}

TEST_F(DesignerWindow, PanelsAppearWithTheWindowAndGoWithIt)
{
    TFormEditFrm *F = OpenDruckformularDesigner(nullptr);
    // A second call hands back the same window. It must not announce the panels again either,
    // which the single Show entry below confirms.
    EXPECT_EQ(OpenDruckformularDesigner(nullptr), F);
    const auto Kinds = [this] {
        QList<qint64> K;
        // The receiver also records other requests, such as the enabling of the label panel. Just
        // the two about showing and hiding are kept, in the order they arrived.
        for (const auto &R : Main.RecordsOf(OBMessage::PrivateRequest))
            if (R.WParam == OBMessage::rqDesignerPanelShow || R.WParam == OBMessage::rqDesignerPanelHide)
                K << R.WParam;
        return K;
    };
    EXPECT_EQ(Kinds(), (QList<qint64>{OBMessage::rqDesignerPanelShow}));
    // New without the default template: the notice names the file.
    F->RWFormControlExecute(nullptr, 101);
    ASSERT_EQ(Meldungen.Count(), 1);
    EXPECT_EQ(Meldungen.Last().Meldung,
              QStringLiteral("Datei \"%1\" nicht gefunden.").arg(Dir.path() + QStringLiteral("/VORLAGE.OBV")));
    // With the default template in place the same command succeeds, and the editor takes over its
    // path as the file name.
    WriteTemplate(Path("VORLAGE.OBV"), false);
    F->RWFormControlExecute(nullptr, 101);
    ASSERT_NE(F->DruckVlgEdit->Report(), nullptr);
    EXPECT_EQ(F->DruckVlgEdit->FileName(), Path("VORLAGE.OBV"));
    F->close();
    Settle();
    EXPECT_EQ(Kinds(), (QList<qint64>{OBMessage::rqDesignerPanelShow, OBMessage::rqDesignerPanelHide}));
}

TEST_F(DesignerWindow, AShippedTemplateOpensAndKeepsItsLabelsAfterAnEdit)
{
    // A template as the program ships it, copied so that saving leaves the shipped one alone.
    const QDir Shipped(QStringLiteral(OB_BIN_DIR "/data/Drucken"));
    const QStringList Files = Shipped.entryList({QStringLiteral("*.obv"), QStringLiteral("*.OBV")}, QDir::Files, QDir::Name);
    // GTEST_SKIP leaves the test here, so a build without the data counts as skipped and not as
    // passed.
    if (Files.isEmpty())
        GTEST_SKIP() << "no shipped templates in this build";
    for (const QString &Name : Files.mid(0, 3)) {
        SCOPED_TRACE(Name.toStdString());
        const QString File = Dir.filePath(Name);
        // QFile::copy does not overwrite an existing file, so a leftover of the same name would
        // make it fail.
        QFile::remove(File);
        ASSERT_TRUE(QFile::copy(Shipped.filePath(Name), File));
        // The copy takes over the permissions of its source. If the shipped file is read-only,
        // command 103 could not write to the copy.
        QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner);
        TFormEditFrm *F = OpenWith(File);
        TVTRRep *Rep = F->DruckVlgEdit->Report();
        ASSERT_NE(Rep, nullptr);
        EXPECT_TRUE(Failures.isEmpty()) << Failures.join(QLatin1Char('\n')).toStdString();
        const TVTRPaperSize Paper = Rep->Page.PaperSize();
        TVTRLabel *L = nullptr;
        size_t Count = 0;
        for (TVTRPrintable *E : VTRReportElements(*Rep)) {
            ++Count;
            // Takes the first label that lies on a band. Elements without a band are counted but
            // not chosen for the move.
            if (!L && E->ParentBand())
                L = dynamic_cast<TVTRLabel *>(E);
        }
        // Without a label there is nothing to move. The window still has to go, or the next round
        // would get it back from OpenWith.
        if (!L) {
            F->SetModified(false);
            delete F;
            continue;
        }
        // Name, paper, count and position are copied into local values, because the report and its
        // labels are deleted together with the window before the comparison.
        const QString LabelName = L->ComponentName();
        Rep->SnapToGrid = false;
        Click(F, L);
        ASSERT_EQ(F->DruckVlgEdit->Designer()->Selection(), L);
        const int Left = L->Left();
        // Moves to the left unless the label already stands at the edge. At 0 a step to the left
        // might change nothing, and the check below asks for a change.
        QTest::keyClick(F->DruckVlgEdit->ReportView(), L->Left() > 0 ? Qt::Key_Left : Qt::Key_Right);
        EXPECT_NE(L->Left(), Left);
        const double Moved = L->NLeft();
        F->RWFormControlExecute(nullptr, 103);
        EXPECT_FALSE(F->Modified());
        F->close();
        Settle();
        THiddenform Back;
        ASSERT_TRUE(VTRReadTemplate(File, Back));
        ASSERT_NE(Back.Report(), nullptr);
        EXPECT_EQ(Back.Report()->Page.PaperSize(), Paper);
        EXPECT_EQ(VTRReportElements(*Back.Report()).size(), Count);
        // A label without a name cannot be looked up again; for such a template just the paper and
        // the number of elements are compared.
        const TVTRLabel *Again = LabelName.isEmpty() ? nullptr : FindLabel(Back.Report(), LabelName);
        if (Again) {
            EXPECT_NEAR(Again->NLeft(), Moved, 0.01);
        }
    }
}

TEST_F(DesignerWindow, BandsShowTheirListKindAndElementsStepWithTabAndCtrlTab)
{
    const QString File = Path("gruppe.OBV");
    WriteTemplate(File, false);
    TFormEditFrm *F = OpenWith(File);
    TVTRRep *Rep = F->DruckVlgEdit->Report();
    // Switching on the group also creates its detail band, which is fetched in the next step.
    Rep->Bands.SetHasBand(TVTRRepBands::bGruppe, true);
    TVTRCustomBand *Group = Rep->Bands.GetBand(TVTRRepBands::bGruppenDetail);
    ASSERT_NE(Group, nullptr);
    Group->GruppenTag = 2;
    // The band was added to the report directly and not through the designer, so the sheet is
    // brought up to date before Click asks for the band's view.
    F->DruckVlgEdit->Designer()->RefreshHandles();
    Click(F, Group, QPoint(300, 5));
    TFrmEditProps *P = F->PropertyEditor();
    ASSERT_EQ(P->PageIndex(), TFrmEditProps::pgDruckteil);
    // isVisibleTo asks whether the label would be visible if the property editor were shown, so
    // the result does not depend on the editor being on screen.
    EXPECT_TRUE(P->Label12->isVisibleTo(P));
    EXPECT_EQ(P->CBBandListTyp->currentText(), QStringLiteral("Auffangflächen"));
    EXPECT_EQ(P->Memo1->toPlainText(),
              QStringLiteral("In diesem Druckteil werden sämtliche Datenfelder untergebracht, die ausgedruckt werden sollen."));
    P->CBBandListTyp->setCurrentIndex(1);
    emit P->CBBandListTyp->activated(1);
    EXPECT_EQ(Group->GruppenTag, 1);
    EXPECT_TRUE(F->Modified());
    // A page header has no list kind.
    Click(F, Rep->Bands.GetBand(TVTRRepBands::bPageHeader), QPoint(300, 5));
    EXPECT_FALSE(P->Label12->isVisibleTo(P));
    EXPECT_TRUE(P->Memo1->toPlainText().contains(QStringLiteral("Kopfzeile")));

    // Tab goes to the next element of the band by top, Ctrl+Tab from the first to the last.
    Rep->SnapToGrid = false;
    TVTRLabel *First = FindLabel(Rep, QStringLiteral("Feld1"));
    TVTRLabel *Second = FindLabel(Rep, QStringLiteral("Feld2"));
    Click(F, First);
    QWidget *Surface = F->DruckVlgEdit->ReportView();
    // With two labels both directions wrap around: Ctrl+Tab from the first (top 5) reaches the
    // last (top 15), and Tab from the last returns to the first.
    QTest::keyClick(Surface, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(F->DruckVlgEdit->Designer()->Selection(), Second);
    QTest::keyClick(Surface, Qt::Key_Tab);
    EXPECT_EQ(F->DruckVlgEdit->Designer()->Selection(), First);
}

TEST_F(DesignerWindow, ThePopupMenuOffersWhatTheSelectionAllows)
{
    const QString File = Path("menue.OBV");
    WriteTemplate(File, false);
    TFormEditFrm *F = OpenWith(File);
    TVTRRep *Rep = F->DruckVlgEdit->Report();
    const auto Enabled = [F](const char *Name) {
        // A name without an action counts as not enabled.
        QAction *A = F->MenuAction(QString::fromLatin1(Name));
        return A && A->isEnabled();
    };
    // The menu sets its actions when it is about to show. Emitting the signal by hand runs that
    // step without opening a menu that would wait for the user.
    const auto Popup = [F] { emit F->PopupMenu1->aboutToShow(); };
    EXPECT_EQ(F->DruckVlgEdit->PopUpMenu, F->PopupMenu1);
    TVTRLabel *L = FindLabel(Rep, QStringLiteral("Feld1"));
    Click(F, L);
    Popup();
    for (const char *N : {"Ausschneiden1", "Kopieren1", "Lschen1", "BtSchrift", "BtFarbe", "BtNeuesFeld", "Vorschau1"})
        EXPECT_TRUE(Enabled(N)) << N;
    EXPECT_FALSE(Enabled("Einfgen1"));
    F->ExecuteClipboardCommand(121);
    // Paste needs a band as its target. With the copied label on the clipboard and the footer
    // selected it is offered, while cut, copy and delete, which need an element, are not.
    Click(F, Rep->Bands.GetBand(TVTRRepBands::bPageFooter), QPoint(300, 5));
    Popup();
    EXPECT_TRUE(Enabled("Einfgen1"));
    EXPECT_TRUE(Enabled("BtFarbe"));
    for (const char *N : {"Ausschneiden1", "Kopieren1", "Lschen1"})
        EXPECT_FALSE(Enabled(N)) << N;
    // While inserting nothing else is offered.
    F->MenuAction(QStringLiteral("Zeichnungsobjekteinfgen1"))->trigger();
    Popup();
    for (const char *N : {"BtNeuesFeld", "Zeichnungsobjekteinfgen1", "Bildeinfgen1", "Einfgen1"})
        EXPECT_FALSE(Enabled(N)) << N;
    // The drawing object lands where the band is clicked and shows its own page.
    Click(F, Rep->Bands.GetBand(TVTRRepBands::bPageFooter), QPoint(100, 8));
    // An element that was just placed becomes the selection, and that is how the test gets hold of
    // it.
    auto *S = dynamic_cast<TVTRShape *>(F->DruckVlgEdit->Designer()->Selection());
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(QPoint(S->Left(), S->Top()), QPoint(100, 8));
    // The Delete key on the sheet takes an element off and marks the template changed.
    F->SetModified(false);
    TVTRLabel *Second = FindLabel(Rep, QStringLiteral("Feld2"));
    Click(F, Second);
    QTest::keyClick(F->DruckVlgEdit->ReportView(), Qt::Key_Delete);
    // Looked up by name, since Second may point to a deleted object after the Delete key.
    EXPECT_EQ(FindLabel(Rep, QStringLiteral("Feld2")), nullptr);
    EXPECT_TRUE(F->Modified());
    F->DruckVlgEdit->Designer()->SelectControl(S);
    TFrmEditProps *P = F->PropertyEditor();
    ASSERT_EQ(P->PageIndex(), TFrmEditProps::pgZeichnung);
    P->CBShapeType->setCurrentIndex(1);
    emit P->CBShapeType->activated(1);
    EXPECT_EQ(S->Shape, Circle);
    // Delete from the menu takes it off again.
    F->MenuAction(QStringLiteral("Lschen1"))->trigger();
    // S is compared as an address and not dereferenced, because the delete command may have
    // destroyed the shape.
    EXPECT_NE(F->DruckVlgEdit->Designer()->Selection(), S);
    EXPECT_TRUE(F->Modified());
}

TEST_F(DesignerWindow, TheFieldListNamesEveryFieldWithItsUnitAndPlaceholder)
{
    // The list is written by a static function, so this test opens no designer window.
    ASSERT_TRUE(TFrmEditProps::WriteFieldList(Dir.path()));
    QFile In(Dir.filePath(QStringLiteral("Feldliste.txt")));
    ASSERT_TRUE(In.open(QIODevice::ReadOnly));
    // Each line ends in CR LF, so the split leaves an empty part at the end. Skipping it makes the
    // count equal to the number of fields.
    const QStringList Lines = QString::fromUtf8(In.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(Lines.size(), GetFieldList(false).size());
    EXPECT_TRUE(Lines.contains(QStringLiteral("Simulation: Speichergröße \t\t???\tm³\t<%30023%>")));
    EXPECT_TRUE(Lines.contains(QStringLiteral("<Textfeld>\t\t???\t\t<%30001%>")));
}

TEST_F(DesignerWindow, ThePreviewShowsTheTemplateAndLeavesItAsItWas)
{
    const QString File = Path("vorschau.OBV");
    WriteTemplate(File, true);
    TFormEditFrm *F = OpenWith(File);
    TVTRRep *Rep = F->DruckVlgEdit->Report();
    TVTRLabel *L = FindLabel(Rep, QStringLiteral("Feld1"));
    const QRect Before(L->Left(), L->Top(), L->Width(), L->Height());
    const double NativeLeft = L->NLeft();
    // Stays -1 if no preview window came up, and becomes 0 if one came up without a preview in it.
    int Pages = -1;
    QTimer Closer;
    Closer.setInterval(50);
    QObject::connect(&Closer, &QTimer::timeout, [&] {
        for (QWidget *W : QApplication::topLevelWidgets())
            if (auto *P = dynamic_cast<TVTRStandardPreview *>(W); P && P->isVisible()) {
                Pages = P->Preview() ? 1 : 0;
                P->close();
            }
    });
    // The timer has to run before the action is triggered: trigger() returns after the preview is
    // closed, and the timer closes it from within.
    Closer.start();
    F->MenuAction(QStringLiteral("Vorschau1"))->trigger();
    Closer.stop();
    EXPECT_EQ(Pages, 1);
    // The preview works on the report being edited. Design mode, units and positions have to be
    // back afterwards, or the next edit would start from the preview's values.
    EXPECT_TRUE(Rep->DesignMode);
    EXPECT_EQ(Rep->GetUnits(), MM);
    EXPECT_EQ(QRect(L->Left(), L->Top(), L->Width(), L->Height()), Before);
    EXPECT_NEAR(L->NLeft(), NativeLeft, 1e-9);
    // The view on the sheet has to match as well, not just the label's own numbers; otherwise
    // clicks would miss the element.
    EXPECT_EQ(F->DruckVlgEdit->ReportView()->ViewOf(L)->geometry(), Before);
    EXPECT_FALSE(F->Modified());
}

TEST_F(DesignerWindow, AChosenPictureIsTakenIntoTheImageElement)
{
    QImage Picture(24, 16, QImage::Format_RGB32);
    Picture.fill(QColor(0, 128, 255));
    ASSERT_TRUE(Picture.save(Path("bild.bmp"), "BMP"));
    // The hook is static and therefore shared by the tests, so its old value is kept and put back
    // at the end.
    const auto Saved = TFrmEditProps::ChoosePicture;
    TFrmEditProps::ChoosePicture = [this](QWidget *) { return Path("bild.bmp"); };
    const QString File = Path("bild.OBV");
    WriteTemplate(File, false);
    TFormEditFrm *F = OpenWith(File);
    TVTRRep *Rep = F->DruckVlgEdit->Report();
    F->MenuAction(QStringLiteral("Bildeinfgen1"))->trigger();
    Click(F, Rep->Bands.GetBand(TVTRRepBands::bPageFooter), QPoint(50, 4));
    auto *I = dynamic_cast<TVTRImage *>(F->DruckVlgEdit->Designer()->Selection());
    ASSERT_NE(I, nullptr);
    TFrmEditProps *P = F->PropertyEditor();
    ASSERT_EQ(P->PageIndex(), TFrmEditProps::pgBild);
    QTest::mouseClick(P->CBStretch, Qt::LeftButton);
    // The button is found by its object name, so renaming it would give a null pointer here.
    QTest::mouseClick(P->findChild<QPushButton *>(QStringLiteral("BtSelectImg")), Qt::LeftButton);
    EXPECT_TRUE(I->Stretch);
    ASSERT_FALSE(I->Picture().Image.isNull());
    // The size of the file written above shows that the chosen picture arrived in the element and
    // was not scaled on the way, although Stretch is on.
    EXPECT_EQ(I->Picture().Image.size(), QSize(24, 16));
    EXPECT_TRUE(I->Picture().IsBitmap());
    TFrmEditProps::ChoosePicture = Saved;
}

} // namespace
