// The design surface and the designer control, driven with the mouse and the keyboard as a user
// drives them: rulers, column marks, band stacking, handles, dragging and resizing, snapping,
// stepping through the elements of a band, deleting, inserting, copy and paste, open and save.

#include "uVTREditor.h"

#include "uVTRShapes.h"
#include "uVTWinDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts the lines for which both flags match; each comparison adds 0 or 1.
int Count(const QList<TVTRRulerLine> &L, bool Vertical, bool Major)
{
    int N = 0;
    for (const TVTRRulerLine &R : L)
        N += R.Vertical == Vertical && R.Major == Major;
    return N;
}

bool AnyLabel(const QList<TVTRRulerLine> &L)
{
    for (const TVTRRulerLine &R : L)
        if (!R.Label.isEmpty())
            return true;
    return false;
}

TEST(DesignRuler, MinorLinesAndNumbersFollowTheZoom)
{
    // A panel 400 pixels wide at 96 pixels per inch.
    struct Case
    {
        TVTRUnit Unit;
        int Zoom;
        int Majors, Minors;
        bool Labels;
    };
    // Where both kinds are drawn, Majors and Minors add up to the line total: 8 + 25 = 33 quarter
    // inches, 17 + 18 = 35 half centimetres. Each unit is tested on both sides of its limit, so
    // moving a limit by one zoom step fails here.
    const Case Cases[] = {
        // Inches: round(400 / 96 / Z * 400) quarter inches, every fourth major.
        {Inches, 40, 10, 0, true},  // 42 lines, minor ones left out below zoom 50
        {Inches, 50, 8, 25, true},  // 33 lines
        // MM: round(400 * 5.08 / 96 / Z * 100) half centimetres, the even ones major.
        {MM, 59, 18, 0, false},     // 36 lines, no halves and no numbers below zoom 60
        {MM, 60, 17, 18, true},     // 35 lines
    };
    for (const Case &C : Cases) {
        // Names the zoom in a failure message, as the expectations in the loop look alike for each
        // case.
        SCOPED_TRACE(QString::number(C.Zoom).toStdString());
        const QList<TVTRRulerLine> L = VTRRulerLines(C.Unit, 400, 200, C.Zoom, 96, 10, true);
        EXPECT_EQ(Count(L, true, true), C.Majors);
        EXPECT_EQ(Count(L, true, false), C.Minors);
        EXPECT_EQ(AnyLabel(L), C.Labels);
    }
    // No ruler in pixels and native lengths; bands show lines only.
    EXPECT_TRUE(VTRRulerLines(Pixels, 400, 200, 100, 96, 10, true).isEmpty());
    EXPECT_TRUE(VTRRulerLines(Native, 400, 200, 100, 96, 10, true).isEmpty());
    EXPECT_FALSE(AnyLabel(VTRRulerLines(MM, 400, 200, 100, 96, 10, false)));
}

TEST(DesignRuler, CentimetreLinesSitAtTheirPixel)
{
    // Zoom 100: a centimetre is 96 / 2.54 = 37.795 px; line i at round(i / f), f = 5.08 / 96.
    const QList<TVTRRulerLine> L = VTRRulerLines(MM, 200, 10, 100, 96, 10, true);
    // Whole centimetres are the even i: i = 2 gives 37.795, so 38, and i = 6 gives 113.39, so 113.
    // Each position has to be rounded from its own index; adding up a rounded 38 would put the
    // third line at 114.
    QList<int> Majors;
    for (const TVTRRulerLine &R : L)
        if (R.Vertical && R.Major)
            Majors << R.Pos;
    ASSERT_GE(Majors.size(), 5);
    EXPECT_EQ(Majors.mid(0, 5), (QList<int>{38, 76, 113, 151, 189}));
}

// A report on the editor's own form: title, page header, detail, page footer.
class Surface : public ::testing::Test
{
protected:
    // Builds a report whose positions can be worked out by hand. With margins of 0 the bands start
    // at the top left corner, so the header lies at 0, the detail at 40 and the footer at 140. A
    // skip or a failed ASSERT in here keeps the test body from running, but TearDown still runs.
    void SetUp() override
    {
        RegisterReportClasses();
        if (VTRScreenPixelsPerInch() != 96)
            GTEST_SKIP() << "the hand-worked pixels assume 96 pixels per inch";
        Failures.clear();
        // The hook is static and captures this fixture, so it collects messages in Failures
        // instead of opening a dialog that would block the test. TearDown has to replace it before
        // the fixture is gone.
        TVTREditor::ShowFailure = [this](const QString &T) { Failures << T; };
        Editor = std::make_unique<TVTREditor>();
        Editor->resize(1000, 800);
        THiddenform &Form = Editor->HiddenForm();
        auto R = std::make_unique<TVTRRep>(&Form);
        R->SetComponentName(QStringLiteral("VTRRep1"));
        R->Page.SetPaperSize(A4);
        for (int I : {TVTRPage::dLeftMargin, TVTRPage::dTopMargin, TVTRPage::dRightMargin, TVTRPage::dBottomMargin})
            R->Page.SetDimension(I, 0);
        // The form takes over the report here; Rep is only a borrowed pointer from now on.
        Rep = Form.AddReport(std::move(R));
        Header = Rep->CreateBand(rbPageHeader);
        Header->SetComponentName(QStringLiteral("PageHeaderBand1"));
        Header->SetHeight(40);
        Detail = Rep->CreateBand(rbDetail);
        Detail->SetComponentName(QStringLiteral("DetailBand1"));
        Detail->SetHeight(100);
        Footer = Rep->CreateBand(rbPageFooter);
        Footer->SetComponentName(QStringLiteral("PageFooterBand1"));
        Footer->SetHeight(60);
        Editor->SetReport(Rep);
        Editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
        Editor->activateWindow();
        // Keyboard focus needs an active window; the key test asserts that the surface has it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Editor.get()));
    }
    void TearDown() override
    {
        // The editor goes first, while the hook still refers to a living fixture, and only then is
        // the hook replaced. After a skipped SetUp the pointer is empty and the reset does
        // nothing.
        Editor.reset();
        TVTREditor::ShowFailure = [](const QString &T) { ShowMessageForm(T); };
    }

    // Places a new element of type T on a band with exactly the given bounds. The cast back to T
    // holds because the object was made as a T just here. AutoSize is switched off for labels so
    // that the caption cannot change the bounds, and the handles are refreshed because SetBounds
    // is called on the element directly, not through the designer.
    template <class T>
    T *Add(TVTRCustomBand *Band, QRect Bounds, const QString &Name)
    {
        auto *E = static_cast<T *>(VTRPlaceElement(*Rep, Band, std::make_unique<T>(&Editor->HiddenForm())));
        E->SetComponentName(Name);
        if (auto *L = dynamic_cast<TVTRCustomLabel *>(E))
            L->AutoSize = false;
        E->SetBounds(Bounds.left(), Bounds.top(), Bounds.width(), Bounds.height());
        Editor->Designer()->RefreshHandles();
        return E;
    }
    QWidget *ViewOf(const TComponent *C) { return Editor->ReportView()->ViewOf(C); }
    static QRect Bounds(const TVTRPrintable *E) { return QRect(E->Left(), E->Top(), E->Width(), E->Height()); }

    std::unique_ptr<TVTREditor> Editor;
    // Rep and the bands belong to the editor's form and are valid only as long as the editor keeps
    // this report.
    TVTRRep *Rep = nullptr;
    TVTRBand *Header = nullptr, *Detail = nullptr, *Footer = nullptr;
    QStringList Failures;
};

TEST_F(Surface, BandsStackFromTheTopMarginInColumnOrFullWidth)
{
    Rep->Page.SetDimension(TVTRPage::dTopMargin, 20);  // 75.59 px
    Rep->Page.SetDimension(TVTRPage::dLeftMargin, 10); // 37.80 px
    Rep->Page.SetDimension(TVTRPage::dRightMargin, 10);
    Rep->Page.SetDimension(TVTRPage::dColumnSpace, 5); // 18.90 px
    Rep->Page.SetColumns(2);
    // Created after the footer, yet expected above it: the stacking follows the band type, not the
    // order of creation.
    TVTRBand *Summary = Rep->CreateBand(rbSummary);
    Rep->LayoutBands();
    // A4 is 793.70 px wide: full width 794 - round(75.59) = 718; column (718 - 19) div 2 = 349.
    struct Expect
    {
        TVTRCustomBand *Band;
        int Top, Width;
    };
    // The tops add up the heights above: 76 + 40 = 116, then 116 + 100 = 216. The footer at 256
    // means that the summary has its initial height of 40. Only the detail band is as narrow as a
    // column. Its 349 comes from whole pixels rounded down, while the column marks below use 350,
    // rounded from unrounded lengths.
    const Expect Cases[] = {{Header, 76, 718}, {Detail, 116, 349}, {Summary, 216, 718}, {Footer, 256, 718}};
    for (const Expect &E : Cases) {
        EXPECT_EQ(E.Band->Left, 38) << E.Band->ComponentName().toStdString();
        EXPECT_EQ(E.Band->Top, E.Top) << E.Band->ComponentName().toStdString();
        EXPECT_EQ(E.Band->Width(), E.Width) << E.Band->ComponentName().toStdString();
    }
    // Column marks: c = round((793.70 - 75.59 - 18.90) / 2) = 350; marks at 37.80 + 350 = 388
    // and 37.80 + 350 + 18.90 = 407, each reaching from the top edge to the top margin.
    EXPECT_EQ(VTRColumnMarks(*Rep), (QList<int>{388, 407}));
    Rep->Page.SetColumns(1);
    EXPECT_TRUE(VTRColumnMarks(*Rep).isEmpty());
    Rep->Page.SetColumns(3);
    // Each gap between columns has a mark on both of its sides, so three columns with two gaps
    // give four marks.
    EXPECT_EQ(VTRColumnMarks(*Rep).size(), 4);
}

TEST_F(Surface, HandlesStandAroundTheSelectedElementInReportPixels)
{
    auto *S = Add<TVTRShape>(Detail, QRect(10, 5, 100, 20), QStringLiteral("Linie1"));
    // With snapping on, a click on a selected element can move it to whole millimetres, which
    // would upset the pixel values below.
    Rep->SnapToGrid = false;
    ASSERT_EQ(Detail->Top, 40);
    QTest::mouseClick(ViewOf(S), Qt::LeftButton, {}, QPoint(50, 10));
    ASSERT_EQ(Editor->Designer()->Selection(), S);
    TVTRDesigner *D = Editor->Designer();
    // The handles are placed in report pixels, so the top of the band counts: the shape's corner
    // is at (10, 40 + 5), and a handle starts 2 px left of and above its point, at (8, 43). Handle
    // 2 stands at the middle of the top edge, 10 + 50 - 2 = 58, and handle 8 at the bottom right
    // corner, 10 + 100 - 2 = 108 and 45 + 20 - 2 = 63.
    EXPECT_EQ(D->Handle(1)->pos(), QPoint(8, 43));
    EXPECT_EQ(D->Handle(2)->pos(), QPoint(58, 43));
    EXPECT_EQ(D->Handle(8)->pos(), QPoint(108, 63));
    for (int P = 1; P <= 8; ++P)
        EXPECT_TRUE(D->Handle(P)->isVisible()) << P;
}

TEST_F(Surface, DraggingAHandleResizesFromItsSide)
{
    struct Case
    {
        int Handle;
        QPoint By;
        QRect Result;
    };
    // A handle moves only the edges it touches, and the opposite ones stay. Handle 1 by (15, 5)
    // shifts left and top and takes the same from the size: 100 - 15 = 85 and 20 - 5 = 15. Handle
    // 5 on the right edge ignores the 9 px downwards. Handle 6 moves left and bottom: width 100 -
    // 4 = 96, height 20 + 6 = 26.
    const Case Cases[] = {
        {8, {15, 5}, QRect(10, 5, 115, 25)},
        {1, {15, 5}, QRect(25, 10, 85, 15)},
        {2, {0, -3}, QRect(10, 2, 100, 23)},
        {5, {-40, 9}, QRect(10, 5, 60, 20)},
        {6, {4, 6}, QRect(14, 5, 96, 26)},
    };
    auto *S = Add<TVTRShape>(Detail, QRect(10, 5, 100, 20), QStringLiteral("Linie1"));
    Rep->SnapToGrid = false;
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Handle);
        // Each case starts from the same bounds, so the results do not build on each other.
        S->SetBounds(10, 5, 100, 20);
        QTest::mouseClick(ViewOf(S), Qt::LeftButton, {}, QPoint(3, 3));
        QWidget *H = Editor->Designer()->Handle(C.Handle);
        QTest::mousePress(H, Qt::LeftButton, {}, QPoint(2, 2));
        // A stop halfway shows that the size is reckoned from where the drag began: adding the
        // offsets of both moves would overshoot By.
        QTest::mouseMove(H, QPoint(2, 2) + C.By / 2);
        QTest::mouseMove(H, QPoint(2, 2) + C.By);
        QTest::mouseRelease(H, Qt::LeftButton, {}, QPoint(2, 2) + C.By);
        EXPECT_EQ(Bounds(S), C.Result);
        // A widget's geometry is relative to its parent. That it equals the bounds shows that the
        // view sits inside the band's view; directly on the report surface its top would include
        // the band's 40 px.
        EXPECT_EQ(ViewOf(S)->geometry(), C.Result);
    }
}

TEST_F(Surface, AnElementDraggedBeyondTheBandStopsAtItsEdgeAndSnapsToWholeMillimetres)
{
    auto *L = Add<TVTRLabel>(Detail, QRect(40, 10, 50, 20), QStringLiteral("Feld1"));
    QWidget *V = ViewOf(L);
    // The first click selects; only an element that was selected already is dragged.
    QTest::mouseClick(V, Qt::LeftButton, {}, QPoint(5, 5));
    // Taken after the selecting click, so that only the drag itself is compared.
    const QRect Before = Bounds(L);
    QTest::mousePress(V, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(V, QPoint(5 + 2000, 5 + 500));
    QTest::mouseRelease(V, Qt::LeftButton, {}, QPoint(5 + 2000, 5 + 500));
    // Right edge at the band's right edge (794 px), bottom at its bottom (100 px), then snapped:
    // left 744 px = 196.85 mm -> 197 mm, top 80 px = 21.17 mm -> 21 mm.
    EXPECT_NEAR(L->Size.Left(), 197.0, 1e-9);
    // The tolerance demands that the length is kept in millimetres: 197 mm is 744.57 px, and a
    // whole 745 px would read back as 197.11 mm.
    EXPECT_NEAR(L->Size.Top(), 21.0, 1e-9);
    // Stopping at the edge and snapping move the element but must not resize it.
    EXPECT_EQ(L->Width(), Before.width());
    // A drop at 12.4 mm lands at 12 mm.
    L->Size.SetValue(TVTRPrintableSize::dLeft, 12.4);
    L->Size.SetValue(TVTRPrintableSize::dTop, 3.4);
    Editor->Designer()->RefreshHandles();
    // No move is sent here: press and release on the already selected element are enough to bring
    // it to whole millimetres.
    QTest::mouseClick(V, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_NEAR(L->Size.Left(), 12.0, 1e-9);
    EXPECT_NEAR(L->Size.Top(), 3.0, 1e-9);
    // Alt keeps the vertical place, Ctrl the horizontal one.
    Rep->SnapToGrid = false;
    struct Case
    {
        Qt::KeyboardModifiers Mods;
        QPoint Result;
    };
    // The pointer goes from (5, 5) to (25, 35), so a free drag adds (20, 30) to (40, 10) and ends
    // at (60, 40). Each modifier leaves one of the two coordinates at its start.
    const Case Cases[] = {{{}, {60, 40}}, {Qt::AltModifier, {60, 10}}, {Qt::ControlModifier, {40, 40}}};
    for (const Case &C : Cases) {
        L->SetBounds(40, 10, 50, 20);
        Editor->Designer()->RefreshHandles();
        QTest::mouseClick(V, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mousePress(V, Qt::LeftButton, {}, QPoint(5, 5));
        // QTest::mouseMove takes no modifiers, so the event is built by hand. A move has no button
        // that caused it, hence NoButton, while the held left button goes into the button state,
        // which marks the move as part of a drag.
        QMouseEvent Move(QEvent::MouseMove, QPointF(25, 35), V->mapToGlobal(QPointF(25, 35)), Qt::NoButton,
                         Qt::LeftButton, C.Mods);
        QApplication::sendEvent(V, &Move);
        QTest::mouseRelease(V, Qt::LeftButton, C.Mods, QPoint(25, 35));
        EXPECT_EQ(Bounds(L).topLeft(), C.Result) << int(C.Mods);
    }
}

TEST_F(Surface, TabStepsThroughTheElementsOfABandByTopThenLeft)
{
    // The elements are added in another order than the expected one, so stepping by order of
    // creation would fail. C and C2 share one place: the step needs a fixed order for equals, or
    // it could skip one of them or never get past them.
    auto *A = Add<TVTRShape>(Detail, QRect(200, 10, 20, 10), QStringLiteral("A"));
    auto *B = Add<TVTRShape>(Detail, QRect(10, 10, 20, 10), QStringLiteral("B"));
    auto *C = Add<TVTRShape>(Detail, QRect(50, 60, 20, 10), QStringLiteral("C"));
    auto *C2 = Add<TVTRShape>(Detail, QRect(50, 60, 20, 10), QStringLiteral("C2"));
    // An element on another band; it must not turn up in the steps.
    Add<TVTRShape>(Header, QRect(0, 0, 20, 10), QStringLiteral("Anderes"));
    Rep->SnapToGrid = false;
    // Order: B (10/10), A (10/200), C and C2 at the same place.
    QTest::mouseClick(ViewOf(B), Qt::LeftButton, {}, QPoint(2, 2));
    QList<TComponent *> Seen;
    // Five steps over four elements, so that the wrap from the last back to the first is seen.
    for (int I = 0; I < 5; ++I) {
        Editor->SelectNeighbourControl(true);
        Seen << Editor->Designer()->Selection();
    }
    EXPECT_EQ(Seen, (QList<TComponent *>{A, C, C2, B, A}));
    Editor->Designer()->SelectControl(B);
    Editor->SelectNeighbourControl(false);
    // Backwards from the first element wraps to the last, which is C2 as the later of the two at
    // the same place.
    EXPECT_EQ(Editor->Designer()->Selection(), C2);
}

TEST_F(Surface, ArrowKeysGoToTheHostAndDeleteFreesTheElement)
{
    auto *S = Add<TVTRShape>(Detail, QRect(10, 10, 20, 10), QStringLiteral("Weg"));
    QList<int> Keys;
    Editor->OnComponentKeyDown = [&](TComponent *E, int &Key, Qt::KeyboardModifiers) {
        EXPECT_EQ(E, S);
        Keys << Key;
    };
    QTest::mouseClick(ViewOf(S), Qt::LeftButton, {}, QPoint(2, 2));
    QWidget *Surf = Editor->ReportView();
    // QTest sends keys straight to the widget it is given, so the focus is checked separately:
    // real keys reach the surface only if the click gave it the focus.
    ASSERT_TRUE(Surf->hasFocus());
    QTest::keyClick(Surf, Qt::Key_Right);
    QTest::keyClick(Surf, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Keys, (QList<int>{Qt::Key_Right, Qt::Key_Down}));
    // From here on S points to a freed element and must not be used any more.
    QTest::keyClick(Surf, Qt::Key_Delete);
    EXPECT_TRUE(VTRBandElements(*Detail).empty());
    // With its element gone the selection falls back to the report, so the designer keeps no
    // pointer to the freed one.
    EXPECT_EQ(Editor->Designer()->Selection(), Rep);
    // The bands still have their views; only element views are counted, and none may outlive its
    // element.
    int Views = 0;
    for (QWidget *W : Editor->ReportView()->findChildren<QWidget *>())
        Views += dynamic_cast<TVTRElementView *>(W) != nullptr;
    EXPECT_EQ(Views, 0);
}

TEST_F(Surface, InsertModePlacesANewElementWhereTheBandIsClicked)
{
    QList<TVTRPrintable *> Inserted;
    Editor->OnSetNewComponent = [&](TVTRPrintable *E) { Inserted << E; };
    // The designer gets a factory, not a finished element: the object is made only when a place
    // has been clicked, with the owner passed in then.
    Editor->Designer()->BeginInsert([](TComponent *Owner) { return std::make_unique<TVTRShape>(Owner); });
    QTest::mouseClick(ViewOf(Footer), Qt::LeftButton, {}, QPoint(120, 15));
    ASSERT_EQ(Inserted.size(), 1);
    EXPECT_EQ(Inserted[0]->ParentBand(), Footer);
    // Snapping is still on, yet the clicked pixel is kept: 120 px is 31.75 mm, and snapping to 32
    // mm would give 121 px.
    EXPECT_EQ(Inserted[0]->Left(), 120);
    EXPECT_EQ(Inserted[0]->Top(), 15);
    EXPECT_EQ(Editor->Designer()->Selection(), Inserted[0]);
    // Insert mode ends with the first element placed; otherwise each further click would add
    // another one.
    EXPECT_FALSE(Editor->Designer()->Inserting());
    // The next click only selects.
    QTest::mouseClick(ViewOf(Footer), Qt::LeftButton, {}, QPoint(300, 15));
    EXPECT_EQ(Inserted.size(), 1);
    EXPECT_EQ(Editor->Designer()->Selection(), Footer);
}

TEST_F(Surface, ACopiedElementIsPastedWhereTheNextBandClickIs)
{
    auto *L = Add<TVTRLabel>(Detail, QRect(10, 10, 80, 20), QStringLiteral("Feld1"));
    L->SetCaption(QStringLiteral("Projektname"));
    L->SetTag(30001);
    L->SetEinheit(QStringLiteral("m²"));
    // A band selected: nothing to copy.
    QTest::mouseClick(ViewOf(Header), Qt::LeftButton, {}, QPoint(300, 5));
    // Content left from elsewhere could pass for a copied element, so the clipboard is emptied
    // before the check that a band is not copied.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Editor->CopyToClipboard());
    EXPECT_FALSE(VTRMimeDataHasElement(QGuiApplication::clipboard()->mimeData()));
    QTest::mouseClick(ViewOf(L), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(Editor->CopyToClipboard());
    ASSERT_TRUE(VTRMimeDataHasElement(QGuiApplication::clipboard()->mimeData()));
    // Pasting only arms the designer; the element appears with the next click on a band, at the
    // clicked point.
    EXPECT_TRUE(Editor->PasteFromClipboard());
    QTest::mouseClick(ViewOf(Footer), Qt::LeftButton, {}, QPoint(200, 30));
    const std::vector<TVTRPrintable *> Pasted = VTRBandElements(*Footer);
    ASSERT_EQ(Pasted.size(), 1u);
    auto *Copy = dynamic_cast<TVTRLabel *>(Pasted[0]);
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->Caption(), QStringLiteral("Projektname"));
    EXPECT_EQ(Copy->Tag(), 30001);
    EXPECT_EQ(Copy->Einheit(), QStringLiteral("m²"));
    EXPECT_EQ(QPoint(Copy->Left(), Copy->Top()), QPoint(200, 30));
    // The copy needs a name of its own beside the original. The comparison is in lower case, so a
    // name that differs only in its letter case does not count as new.
    EXPECT_NE(Copy->ComponentName().toLower(), QStringLiteral("feld1"));
    EXPECT_EQ(Editor->Designer()->Selection(), Copy);
    // Cut takes the element off its band and onto the clipboard.
    EXPECT_TRUE(Editor->CutToClipboard());
    EXPECT_TRUE(VTRBandElements(*Footer).empty());
    // Foreign clipboard content pastes nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("Text"));
    Editor->PasteFromClipboard();
    QTest::mouseClick(ViewOf(Footer), Qt::LeftButton, {}, QPoint(200, 30));
    EXPECT_TRUE(VTRBandElements(*Footer).empty());
    // Foreign content must not leave paste mode armed either, or a later click would still be
    // taken as a place to paste.
    EXPECT_FALSE(Editor->Designer()->PasteMode());
}

TEST_F(Surface, ASavedTemplateLoadsBackWithItsBandsAndElements)
{
    QTemporaryDir Dir;
    auto *L = Add<TVTRLabel>(Detail, QRect(10, 10, 80, 20), QStringLiteral("Feld1"));
    // The umlaut makes the caption test the text encoding of the file as well.
    L->SetCaption(QStringLiteral("Dachfläche"));
    Add<TVTRShape>(Footer, QRect(0, 5, 300, 4), QStringLiteral("Linie1"));
    Rep->Page.SetPaperSize(Custom);
    // 180 by 240 mm differs from the fixture's A4, so a loader that ignored the stored size and
    // fell back to A4 would be noticed.
    Rep->Page.SetDimension(TVTRPage::dWidth, 180);
    Rep->Page.SetDimension(TVTRPage::dLength, 240);
    const QString File = Dir.filePath(QStringLiteral("probe.OBV"));
    int Saved = 0;
    Editor->AfterSaveReport = [&](TVTREditor *) { ++Saved; };
    ASSERT_TRUE(Editor->SaveToFile(File));
    EXPECT_EQ(Saved, 1);
    EXPECT_EQ(Editor->FileName(), File);
    // After saving the report is selected again.
    EXPECT_EQ(Editor->Designer()->Selection(), Rep);

    // A second editor shares no report with the first, so whatever it shows must have come from
    // the file.
    TVTREditor Second;
    ASSERT_TRUE(Second.LoadReport(File));
    TVTRRep *R = Second.Report();
    ASSERT_NE(R, nullptr);
    ASSERT_EQ(R->BandList().size(), 3u);
    // The list keeps the order header, detail, footer, so index 1 is the detail band and index 2
    // the footer used below.
    EXPECT_EQ(R->BandList()[1]->ComponentName(), QStringLiteral("DetailBand1"));
    const auto Elements = VTRBandElements(*R->BandList()[1]);
    ASSERT_EQ(Elements.size(), 1u);
    EXPECT_EQ(static_cast<TVTRLabel *>(Elements[0])->Caption(), QStringLiteral("Dachfläche"));
    EXPECT_EQ(VTRBandElements(*R->BandList()[2]).size(), 1u);
    EXPECT_EQ(R->Page.PaperSize(), Custom);
    EXPECT_NEAR(R->Page.Width(), 180, 1e-9);
    EXPECT_NEAR(R->Page.Length(), 240, 1e-9);
    EXPECT_EQ(Second.Designer()->Selection(), R);
    EXPECT_EQ(Second.FileName(), File);
}

TEST_F(Surface, AFileOfAnotherFormatIsRefusedWithItsReason)
{
    QTemporaryDir Dir;
    struct Case
    {
        const char *Name;
        QByteArray Bytes;
    };
    // Three ways to be no template: plain text, an empty file and one of only six bytes.
    const Case Cases[] = {
        {"text.OBV", QByteArray("Das ist keine Druckvorlage\r\n")},
        {"leer.OBV", QByteArray()},
        {"kurz.OBV", QByteArray::fromHex("FF0A00544849")},
    };
    for (const Case &C : Cases) {
        Failures.clear();
        const QString File = Dir.filePath(QString::fromLatin1(C.Name));
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(C.Bytes);
        // Closing writes the buffered bytes out before the editor opens the file.
        F.close();
        EXPECT_FALSE(Editor->LoadReport(File)) << C.Name;
        // An ASSERT, because the next lines read Failures[0]; exactly one message per attempt is
        // expected.
        ASSERT_EQ(Failures.size(), 1) << C.Name;
        EXPECT_TRUE(Failures[0].startsWith(QStringLiteral("Error loading report "))) << Failures[0].toStdString();
        // More than five characters must follow the prefix, so a message without a reason does not
        // pass.
        EXPECT_GT(Failures[0].size(), QStringLiteral("Error loading report ").size() + 5);
        // A refused load leaves the editor without a report, the fixture's one included, so Rep
        // and the bands must not be used after the first case.
        EXPECT_EQ(Editor->Report(), nullptr);
    }
    // A missing file too.
    Failures.clear();
    EXPECT_FALSE(Editor->LoadReport(Dir.filePath(QStringLiteral("fehlt.OBV"))));
    EXPECT_EQ(Failures.size(), 1);
}

TEST_F(Surface, AFailedSaveKeepsTheOldFileAndName)
{
    QTemporaryDir Dir;
    const QString Good = Dir.filePath(QStringLiteral("gut.OBV"));
    ASSERT_TRUE(Editor->SaveToFile(Good));
    // The folders in this path do not exist, so the file cannot be created there.
    const QString Bad = Dir.filePath(QStringLiteral("fehlt/ordner/x.OBV"));
    EXPECT_FALSE(Editor->SaveToFile(Bad));
    // One message in all: the successful save before it must not have reported anything.
    EXPECT_EQ(Failures.size(), 1);
    EXPECT_EQ(Editor->FileName(), Good);
    EXPECT_FALSE(QFile::exists(Bad));
    // Saving has to select the report again when it fails too, not only on success.
    EXPECT_EQ(Editor->Designer()->Selection(), Rep);
}

} // namespace
