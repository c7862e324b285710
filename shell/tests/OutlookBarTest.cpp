// The work-step bar: its layout, hit test and selection rules, and the clicks on the control;
// the caption panel's close button.
#include "GX_Outlook.h"
#include "VtCapPnl.h"
#include "TestPictures.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// 100 x 300 pixels, text 16 high: buttons 24 high, items 32 + 4 + 16 + 10 = 62 high.
TGXBarMetrics Metrics()
{
    // Only sizes are set here. Icon size, margins and styles keep their defaults, and the
    // coordinates expected below depend on these.
    TGXBarMetrics m;
    m.ClientSize = QSize(100, 300);
    m.TextHeight = 16;
    m.ButtonTextHeight = 16;
    return m;
}
} // namespace

TEST(OutlookBarLayout, ButtonsAroundTheItemsAreaOfTheSelectedGroup)
{
    // After the metrics come the number of groups, the selected group, the text height of each
    // item and the index of the top item.
    const TGXBarLayout l = LayoutOutlookBar(Metrics(), 3, 1, {16, 16, 16, 16, 16}, 0);
    EXPECT_EQ(l.ButtonHeight, 24);
    ASSERT_EQ(l.Buttons.size(), 3);
    EXPECT_EQ(l.Buttons[0], QRect(1, 1, 98, 24));
    EXPECT_EQ(l.Buttons[1], QRect(1, 25, 98, 24));
    // The group after the selected one sits at the bottom: 299 - 24.
    EXPECT_EQ(l.Buttons[2], QRect(1, 275, 98, 24));
    // This QRect constructor takes both corners as inclusive. The area starts where button 1 ends,
    // at 25 + 24 = 49, and its last row 274 lies just above button 2, so it is 274 - 49 + 1 = 226
    // high.
    EXPECT_EQ(l.ItemsArea, QRect(QPoint(1, 49), QPoint(98, 274)));
    // 226 div (16 + 32 + 10 + 12).
    EXPECT_EQ(l.ItemsPerPage, 3);
    // Items at 53, 115, 177; the fourth would end at 301, past 275.
    EXPECT_EQ(l.IconRects[0], QRect(30, 53, 40, 40));
    // The icon frame is 32 + 2 x 4 = 40 wide and centred at (100 - 40) / 2 = 30. The caption takes
    // the whole width directly below it, at 53 + 40 = 93.
    EXPECT_EQ(l.TextRects[0], QRect(0, 93, 100, 16));
    EXPECT_EQ(l.IconRects[2], QRect(30, 177, 40, 40));
    // An item that does not fit completely gets an empty rectangle instead of a clipped one, so it
    // is neither drawn in part nor hit.
    EXPECT_TRUE(l.IconRects[3].isEmpty());
    // The button keeps 4 pixels to the right and lower edge of the area: 99 - 4 - 16 = 79 and 275
    // - 4 - 16 = 255. It is there because items remain below the page; with top item 0 there is
    // nothing to scroll up to.
    EXPECT_EQ(l.DownButton, QRect(79, 255, 16, 16));
    EXPECT_TRUE(l.UpButton.isEmpty());
}

TEST(OutlookBarLayout, WithoutSelectionTheButtonsFollowFromTheTop)
{
    const TGXBarLayout l = LayoutOutlookBar(Metrics(), 2, -1, {}, 0);
    EXPECT_EQ(l.Buttons[1], QRect(1, 25, 98, 24));
    EXPECT_TRUE(l.ItemsArea.isEmpty());
}

TEST(OutlookBarLayout, InvisibleItemsTakeNoPlaceAndSlidersSpanTheArea)
{
    TGXBarMetrics m = Metrics();
    m.ScrollBtnStyle = sbSlider;
    // A text height of -1 marks an invisible item. The top index 1 points at just such an item, so
    // item 2 moves up to the first place at 53.
    const TGXBarLayout l = LayoutOutlookBar(m, 3, 1, {16, -1, 16, 16, 16, 16}, 1);
    EXPECT_TRUE(l.IconRects[1].isEmpty());
    EXPECT_EQ(l.IconRects[2], QRect(30, 53, 40, 40));
    // Each slider overlaps the neighbouring group button by one row: the upper one starts at 48,
    // the last row of button 1, and the lower one ends at 275, the first row of button 2.
    EXPECT_EQ(l.UpButton, QRect(1, 48, 98, 11));
    EXPECT_EQ(l.DownButton, QRect(1, 265, 98, 11));
}

TEST(OutlookBarHitTest, AreasInTheirOrder)
{
    // Top item 1 of five leaves items hidden on both sides, so both scroll buttons exist and can
    // be hit.
    const TGXBarLayout l = LayoutOutlookBar(Metrics(), 3, 1, {16, 16, 16, 16, 16}, 1);
    struct TCase { QPoint P; TGXHit Hit; };
    // A scroll button reports 1 for up and 0 for down, groups and items report their index, and a
    // miss reports -1. The point (10, 60) misses because the icon covers x 30 to 69 and the
    // caption starts only at y 93.
    const TCase cases[] = {
        {{85, 60}, {haScrollButton, 1}},   // the up button lies over item 1's row
        {{85, 260}, {haScrollButton, 0}},
        {{50, 10}, {haGroupButton, 0}},
        {{50, 30}, {haGroupButton, 1}},
        {{50, 280}, {haGroupButton, 2}},
        {{50, 60}, {haItemIcon, 1}},
        {{50, 100}, {haItemText, 1}},
        {{10, 60}, {haNothing, -1}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(HitTestOutlookBar(l, c.P), c.Hit) << c.P.x() << "," << c.P.y();
    // In a row style the icon rectangle reaches over the caption.
    TGXBarMetrics row = Metrics();
    // With the default frame style the point (10, 100) lies in the caption of item 0, which covers
    // y 93 to 108.
    row.FrameStyle = fsRowButton;
    EXPECT_EQ(HitTestOutlookBar(LayoutOutlookBar(row, 3, 1, {16, 16}, 0), QPoint(10, 100)),
              (TGXHit{haItemIcon, 0}));
}

TEST(OutlookBarSelection, TopIndexAndRequestedValues)
{
    // The arguments are the item, the current top and the items per page. An item on the page
    // leaves the top alone, one above it becomes the top, and one below it becomes the last on the
    // page: 10 - 4 + 1 = 7. No item (-1) scrolls back to 0.
    EXPECT_EQ(OutlookTopIndexFor(10, 0, 4), 7);
    EXPECT_EQ(OutlookTopIndexFor(2, 0, 4), 0);
    EXPECT_EQ(OutlookTopIndexFor(1, 3, 4), 1);
    EXPECT_EQ(OutlookTopIndexFor(5, 3, 3), 3);
    EXPECT_EQ(OutlookTopIndexFor(6, 3, 3), 4);
    EXPECT_EQ(OutlookTopIndexFor(-1, 3, 4), 0);

    // The arguments are the requested index, the number of groups and the current one. A negative
    // request counts as 0, and nullopt means that nothing changes: the index is past the end,
    // already selected, or there is no group at all.
    EXPECT_EQ(OutlookSelectedButtonValue(-5, 3, 1), 0);
    EXPECT_EQ(OutlookSelectedButtonValue(-1, 0, -1), std::nullopt);
    EXPECT_EQ(OutlookSelectedButtonValue(3, 3, 0), std::nullopt);
    EXPECT_EQ(OutlookSelectedButtonValue(1, 3, 1), std::nullopt);
    EXPECT_EQ(OutlookSelectedButtonValue(2, 3, 0), 2);

    // Here -1 is a real result, meaning no item, while nullopt leaves the selection as it is. With
    // the last argument false the result is -1 even for 4, a valid index among five items.
    EXPECT_EQ(OutlookSelectedItemValue(-3, 5, 2, false), -1);
    EXPECT_EQ(OutlookSelectedItemValue(4, 5, 2, false), -1);
    EXPECT_EQ(OutlookSelectedItemValue(5, 5, 2, true), std::nullopt);
    EXPECT_EQ(OutlookSelectedItemValue(2, 5, 2, true), std::nullopt);
    EXPECT_EQ(OutlookSelectedItemValue(3, 5, 2, true), 3);
}

namespace {
// A shown bar with two groups of equal items and counters for its events. Items in both groups
// record their index in Clicked, so the list does not tell which group was clicked. The handlers
// hold a pointer to the fixture, which must stay in place while they can run.
struct TBarFixture
{
    TVTGXOutlookBar Bar;
    int Changes = 0, ItemClicks = 0, TextClicks = 0;
    QList<int> Clicked;

    explicit TBarFixture(int Items)
    {
        Bar.resize(137, 400);
        for (int g = 0; g < 2; ++g) {
            TGXOutlookItems *group = Bar.AddGroup();
            group->SetCaption(QStringLiteral("Gruppe %1").arg(g));
            for (int i = 0; i < Items; ++i) {
                TGXOutlookItem *item = group->Add();
                item->SetCaption(QStringLiteral("Schritt %1").arg(i));
                item->OnClick = [this, i] { Clicked.append(i); };
            }
        }
        // Connected only after the groups are filled, so that a selection made while adding them
        // is not counted; the tests compare Changes with exact numbers.
        Bar.OnChange = [this] { ++Changes; };
        Bar.OnItemClick = [this] { ++ItemClicks; };
        Bar.OnItemTextClick = [this] { ++TextClicks; };
        Bar.show();
    }
    // The layout is fetched anew on each call because scrolling and selecting move the rectangles.
    // An item off the page has an empty rectangle, so its centre is no usable click point.
    QPoint Icon(int I) const { return Bar.CurrentLayout().IconRects.value(I).center(); }
    QPoint Text(int I) const { return Bar.CurrentLayout().TextRects.value(I).center(); }
};
} // namespace

TEST(OutlookBarControl, FirstGroupSelectedAndGroupButtonsSwitch)
{
    TBarFixture f(3);
    EXPECT_EQ(f.Bar.SelectedButton(), 0);
    EXPECT_EQ(f.Bar.SelectedItem(), -1);
    QTest::mouseClick(&f.Bar, Qt::LeftButton, {}, f.Bar.CurrentLayout().Buttons[1].center());
    EXPECT_EQ(f.Bar.SelectedButton(), 1);
    EXPECT_EQ(f.Changes, 1);
    // A negative value selects the first group.
    f.Bar.SetSelectedButton(-4);
    EXPECT_EQ(f.Bar.SelectedButton(), 0);
    f.Bar.ClearGroups();
    EXPECT_EQ(f.Bar.SelectedButton(), -1);
    EXPECT_EQ(f.Bar.SelectedItem(), -1);
}

TEST(OutlookBarControl, TheReleasePointDecidesAndDisabledItemsOnlyReport)
{
    TBarFixture f(3);
    // The press on item 0 leaves no trace: selection, the item's own OnClick and OnItemClick all
    // go to item 1, under the release.
    QTest::mousePress(&f.Bar, Qt::LeftButton, {}, f.Icon(0));
    QTest::mouseRelease(&f.Bar, Qt::LeftButton, {}, f.Icon(1));
    EXPECT_EQ(f.Bar.SelectedItem(), 1);
    EXPECT_EQ(f.Clicked, QList<int>{1});
    EXPECT_EQ(f.ItemClicks, 1);

    // A click on a disabled item still raises OnItemClick, so the count goes to 2, but it neither
    // selects the item nor calls its own OnClick.
    f.Bar.Group(0)->Item(2)->SetEnabled(false);
    QTest::mouseClick(&f.Bar, Qt::LeftButton, {}, f.Icon(2));
    EXPECT_EQ(f.Bar.SelectedItem(), 1);
    EXPECT_EQ(f.Clicked, QList<int>{1});
    EXPECT_EQ(f.ItemClicks, 2);

    // The caption only selects.
    QTest::mouseClick(&f.Bar, Qt::LeftButton, {}, f.Text(0));
    EXPECT_EQ(f.Bar.SelectedItem(), 0);
    EXPECT_EQ(f.TextClicks, 1);
    EXPECT_EQ(f.ItemClicks, 2);

    // A refusing OnChanging keeps everything.
    f.Bar.OnChanging = [](bool &CanChange) { CanChange = false; };
    QTest::mouseClick(&f.Bar, Qt::LeftButton, {}, f.Icon(1));
    EXPECT_EQ(f.Bar.SelectedItem(), 0);
    // Unlike the click on a disabled item, a refused change is not reported through OnItemClick
    // either.
    EXPECT_EQ(f.ItemClicks, 2);
    f.Bar.grab().save(TestPicturePath(QStringLiteral("ombrix_outlookbar.png")));
}

TEST(OutlookBarControl, ScrollButtonsComeAndGo)
{
    TBarFixture f(10);
    TGXBarLayout l = f.Bar.CurrentLayout();
    // By the layout's formula an item takes 46 pixels plus its text, so ten need more than 460 and
    // cannot fit into a bar 400 high, whatever the font.
    ASSERT_FALSE(l.DownButton.isEmpty());
    EXPECT_TRUE(l.UpButton.isEmpty());
    QTest::mouseClick(&f.Bar, Qt::LeftButton, {}, l.DownButton.center());
    EXPECT_EQ(f.Bar.TopIndex(), 1);
    // The layout is a copy from before the scrolling and still has an empty up button, so it has
    // to be fetched again.
    l = f.Bar.CurrentLayout();
    ASSERT_FALSE(l.UpButton.isEmpty());
    QTest::mouseClick(&f.Bar, Qt::LeftButton, {}, l.UpButton.center());
    EXPECT_EQ(f.Bar.TopIndex(), 0);
    EXPECT_TRUE(f.Bar.CurrentLayout().UpButton.isEmpty());
    // Selecting an item below the page brings it onto the page.
    const int perPage = l.ItemsPerPage;
    // Item 9 becomes the last one on the page, by the same rule as OutlookTopIndexFor. The page
    // size is taken from the layout because it depends on the font's text height.
    f.Bar.SetSelectedItem(9);
    EXPECT_EQ(f.Bar.TopIndex(), 9 - perPage + 1);
}

TEST(OutlookBarControl, InplaceEditingOnlyWhenAllowed)
{
    TBarFixture f(3);
    int renamed = 0;
    f.Bar.OnItemTextChange = [&renamed] { ++renamed; };
    // The first click selects the item; the second, on the caption of the selected item, is the
    // one that would start editing.
    QTest::mouseClick(&f.Bar, Qt::LeftButton, {}, f.Text(0));
    QTest::mouseClick(&f.Bar, Qt::LeftButton, {}, f.Text(0));
    // The edit field may not exist yet, hence the test for null before asking whether it is
    // visible.
    EXPECT_FALSE(f.Bar.InplaceEdit() && f.Bar.InplaceEdit()->isVisible());

    f.Bar.AllowEditing = true;
    QTest::mouseClick(&f.Bar, Qt::LeftButton, {}, f.Text(1));
    QTest::mouseClick(&f.Bar, Qt::LeftButton, {}, f.Text(1));
    ASSERT_TRUE(f.Bar.InplaceEdit() && f.Bar.InplaceEdit()->isVisible());
    // The typed text has to replace the old caption entirely, so the field must open empty or with
    // its text selected.
    QTest::keyClicks(f.Bar.InplaceEdit(), QStringLiteral("Zisterne"));
    QTest::keyClick(f.Bar.InplaceEdit(), Qt::Key_Return);
    EXPECT_EQ(f.Bar.Group(0)->Item(1)->Caption(), QStringLiteral("Zisterne"));
    EXPECT_EQ(renamed, 1);
    // The item stays the candidate: one press edits again, and Escape keeps the caption.
    QTest::mouseClick(&f.Bar, Qt::LeftButton, {}, f.Text(1));
    ASSERT_TRUE(f.Bar.InplaceEdit()->isVisible());
    QTest::keyClicks(f.Bar.InplaceEdit(), QStringLiteral("x"));
    QTest::keyClick(f.Bar.InplaceEdit(), Qt::Key_Escape);
    EXPECT_EQ(f.Bar.Group(0)->Item(1)->Caption(), QStringLiteral("Zisterne"));
    EXPECT_EQ(renamed, 1);
}

TEST(CaptionPanel, CloseButtonOnlyWhenVisible)
{
    // The button is 22 - 4 = 18 in size, 2 below the top of the strip and 4 from its right edge:
    // 137 - 4 - 18 = 115.
    EXPECT_EQ(CaptionPanelButtonRect(QRect(0, 0, 137, 22), 22), QRect(115, 2, 18, 18));
    TVTCaptionPanel panel;
    panel.SetCaption(QStringLiteral("Arbeitsschritte"));
    panel.resize(137, 200);
    panel.show();
    int clicks = 0;
    panel.OnBtnClick = [&clicks] { ++clicks; };
    // Kept for the whole test, because ButtonRect is empty once the button is hidden and the last
    // click must hit the same place.
    const QPoint button = panel.ButtonRect().center();
    // Pressing only marks the button as pressed; the click is raised on release, and only over the
    // button.
    QTest::mousePress(&panel, Qt::LeftButton, {}, button);
    EXPECT_TRUE(panel.ButtonPressed());
    // Released outside: no click.
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, button);
    EXPECT_EQ(clicks, 1);
    panel.grab().save(TestPicturePath(QStringLiteral("ombrix_captionpanel.png")));

    panel.SetButtonVisible(false);
    EXPECT_TRUE(panel.ButtonRect().isEmpty());
    QTest::mouseClick(&panel, Qt::LeftButton, {}, button);
    EXPECT_EQ(clicks, 1);
    // The children start below the strip.
    EXPECT_EQ(panel.contentsRect().top(), 23);
}
