/*
 * Shows a bar of stacked group buttons with the items of the selected group between them, and
 * handles its scrolling, selection and caption editing. Free functions work out geometry, hits and
 * selection rules from plain values; the control supplies its metrics and caption heights and uses
 * the same layout for painting and for the mouse. A press records what was hit, and the release
 * acts on it through SetSelectedButton, SetSelectedItem or the scroll position. Items and groups
 * report changes back to the bar. During loading, selections are only remembered, and EndLoading
 * applies them.
 */
#include "GX_Outlook.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

// ------------------------------------------------------------------------------------------
// Layout, hit test and selection rules

TGXBarLayout LayoutOutlookBar(const TGXBarMetrics &M, int GroupCount, int SelectedGroup,
                              const QList<int> &CaptionHeights, int TopIndex)
{
    TGXBarLayout L;
    const int width = M.ClientSize.width();
    const int height = M.ClientSize.height();
    // The working rectangle lies inside the one-pixel frame.
    const int left = 1, top = 1, workWidth = std::max(0, width - 2), bottom = height - 1;
    // Example used below: a bar 300 high with a button text height of 13 gives H = 21 and bottom =
    // 299. With three groups and group 0 selected, its button fills rows 1 to 21, the items rows
    // 22 to 256, and the other buttons start at 257 and 278.
    const int H = M.ButtonTextHeight + 8;
    L.ButtonHeight = H;
    // Without a valid selection all buttons are stacked from the top, and the layout returns with
    // an empty item area and no item rectangles.
    const bool selected = SelectedGroup >= 0 && SelectedGroup < GroupCount;
    int y = top;
    for (int g = 0; g < GroupCount; ++g) {
        if (selected && g == SelectedGroup + 1) {
            // The groups after the selected one sit at the bottom.
            y = bottom - H * (GroupCount - g);
        }
        L.Buttons.append(QRect(left, y, workWidth, H));
        y += H;
        if (selected && g == SelectedGroup) {
            const int areaBottom = bottom - H * (GroupCount - g - 1);
            // QRect built from two points includes both corners, hence the subtractions of 1. In a
            // bar that is too low the rectangle turns out empty.
            L.ItemsArea = QRect(QPoint(left, y), QPoint(left + workWidth - 1, areaBottom - 1));
        }
    }
    if (!selected)
        return L;

    const QRect &area = L.ItemsArea;
    const int iconW = M.IconSize.width(), iconH = M.IconSize.height();
    const int perItem = M.TextHeight + iconH + M.Spacing + 12;
    // An estimate for scrolling that assumes captions of one line. With text 13, icon 32 and
    // spacing 5 an item counts 62, so an area 235 high gives 3. The real number of placed items is
    // found in the loop below.
    L.ItemsPerPage = perItem > 0 ? std::max(0, area.height()) / perItem : 0;
    const bool row = M.FrameStyle == fsRowRaised || M.FrameStyle == fsRowLowered || M.FrameStyle == fsRowButton;
    for (int i = 0; i < CaptionHeights.size(); ++i) {
        // One empty rectangle per item keeps list positions equal to item indexes. Items that are
        // hidden, scrolled off the top or past the end stay empty, and hit test and painting skip
        // them.
        L.IconRects.append(QRect());
        L.TextRects.append(QRect());
    }
    int itemY = area.top() + M.TopSpacing;
    const int areaEnd = area.top() + area.height();
    bool more = false;
    for (int i = std::max(0, TopIndex); i < CaptionHeights.size(); ++i) {
        const int captionH = CaptionHeights[i];
        // A negative height marks a hidden item, which takes up no room.
        if (captionH < 0)
            continue;
        const int itemH = iconH + 4 + captionH + M.Spacing;
        // An item is placed only if it ends before the area does; the first one that does not ends
        // the loop and calls for the down button. With the numbers above and a top spacing of 8,
        // items of 54 start at 30, 84, 138 and 192, and a fifth would reach 300.
        if (itemY + itemH >= areaEnd) {
            more = true;
            break;
        }
        const int captionTop = itemY + iconH + 8;
        // The icon rectangle leaves 4 pixels round the picture: in a bar 100 wide, a 32 pixel icon
        // gets x = 30 and width 40.
        QRect icon((width - iconW) / 2 - 4, itemY, iconW + 8, iconH + 8);
        if (row) {
            // Row styles span the bar and take in the caption too. With editing allowed the row
            // stops just above the caption, because the hit test tries the icon first and a click
            // on the text would otherwise never be seen as one.
            icon = QRect(QPoint(1, itemY), QPoint(width - 1, M.AllowEditing ? itemY + iconH + 7
                                                                           : captionTop + captionH - 1));
        }
        L.IconRects[i] = icon;
        L.TextRects[i] = QRect(0, captionTop, width, captionH);
        itemY += itemH;
    }
    const int S = M.ScrollBarWidth;
    if (M.ScrollBtnStyle == sbButton) {
        if (more)
            L.DownButton = QRect(area.right() - 4 - S + 1, area.bottom() - 4 - S + 1, S, S);
        if (TopIndex > 0)
            L.UpButton = QRect(area.right() - 4 - S + 1, area.top() + 4, S, S);
    } else {
        // These strips are 11 pixels high and reach one pixel past the area: for rows 22 to 256
        // they cover 247 to 257 below and 21 to 31 above.
        if (more)
            L.DownButton = QRect(area.left(), area.bottom() + 1 - 11 + 1, area.width(), 11);
        if (TopIndex > 0)
            L.UpButton = QRect(area.left(), area.top() - 1, area.width(), 11);
    }
    return L;
}

TGXHit HitTestOutlookBar(const TGXBarLayout &L, const QPoint &P)
{
    // The scroll buttons lie on top of the items, so they are tested first. Index 1 means up and 0
    // down; painting and mouse release rely on the same numbers.
    if (!L.UpButton.isEmpty() && L.UpButton.contains(P))
        return {haScrollButton, 1};
    if (!L.DownButton.isEmpty() && L.DownButton.contains(P))
        return {haScrollButton, 0};
    for (int g = 0; g < L.Buttons.size(); ++g)
        if (L.Buttons[g].contains(P))
            return {haGroupButton, g};
    for (int i = 0; i < L.IconRects.size(); ++i) {
        if (!L.IconRects[i].isEmpty() && L.IconRects[i].contains(P))
            return {haItemIcon, i};
        if (!L.TextRects[i].isEmpty() && L.TextRects[i].contains(P))
            return {haItemText, i};
    }
    return {};
}

int OutlookTopIndexFor(int Item, int TopIndex, int ItemsPerPage)
{
    // Scrolls no further than needed. With 3 items per page and top 0, item 5 gives top 3, so that
    // 3, 4 and 5 show; an item inside the page leaves the top alone. Item -1, no selection, ends
    // at 0 through the clamp.
    int top = TopIndex;
    if (Item > TopIndex + ItemsPerPage - 1)
        top = Item - ItemsPerPage + 1;
    else if (Item <= TopIndex)
        top = Item;
    return std::max(0, top);
}

std::optional<int> OutlookSelectedButtonValue(int Value, int GroupCount, int Current)
{
    // A negative value means the first group, so a selection cannot be cleared while groups exist.
    // An empty result tells the caller to change nothing, as for a value past the end or the
    // current one.
    if (Value < 0)
        Value = GroupCount == 0 ? -1 : 0;
    if (Value >= GroupCount || Value == Current)
        return std::nullopt;
    return Value;
}

std::optional<int> OutlookSelectedItemValue(int Value, int ItemCount, int Current, bool ItemVisible)
{
    // A hidden item counts as no selection, while an index past the end is refused and keeps the
    // current one: with 4 items, 7 changes nothing and a hidden 2 gives -1.
    if (Value < 0)
        Value = -1;
    else if (Value < ItemCount && !ItemVisible)
        Value = -1;
    if (Value == Current || Value >= ItemCount)
        return std::nullopt;
    return Value;
}

// ------------------------------------------------------------------------------------------
// Items and groups

void TGXOutlookItem::Changed()
{
    if (m_bar)
        m_bar->Changed();
}

void TGXOutlookItem::SetCaption(const QString &Value)
{
    m_caption = Value;
    Changed();
}

void TGXOutlookItem::SetImageIndex(int Value)
{
    m_imageIndex = Value;
    Changed();
}

void TGXOutlookItem::SetEnabled(bool Value)
{
    m_enabled = Value;
    Changed();
}

void TGXOutlookItem::SetVisible(bool Value)
{
    m_visible = Value;
    Changed();
}

void TGXOutlookItem::SetAction(QAction *Action)
{
    // The old action must be disconnected first, or its later changes would still overwrite this
    // item.
    if (m_actionLink)
        QObject::disconnect(m_actionLink);
    m_action = Action;
    // Removing the action keeps the caption and states last copied from it, and the bar is not
    // told.
    if (!Action)
        return;
    // The connection ends with the action, not with the item, and the lambda holds a bare pointer
    // to the item. An item therefore has to be given SetAction(nullptr) before it is destroyed, as
    // the bar does.
    m_actionLink = QObject::connect(Action, &QAction::changed, Action, [this] { ActionChanged(); });
    ActionChanged();
}

// Writes the fields directly so that the bar gets one notice instead of three. A caption edited in
// place lasts only until the action's next change, since the edit does not reach the action.
void TGXOutlookItem::ActionChanged()
{
    if (!m_action)
        return;
    QString caption = m_action->text();
    m_caption = caption;
    m_enabled = m_action->isEnabled();
    m_visible = m_action->isVisible();
    Changed();
}

void TGXOutlookItems::SetCaption(const QString &Value)
{
    m_caption = Value;
    if (m_bar)
        m_bar->Changed();
}

TGXOutlookItem *TGXOutlookItems::Add()
{
    // Items are held by pointer, so an address returned earlier stays valid when the list grows.
    m_items.push_back(std::make_unique<TGXOutlookItem>(m_bar));
    if (m_bar)
        m_bar->Changed();
    return m_items.back().get();
}

TGXOutlookItem *TGXOutlookItems::Item(int Index) const
{
    return Index >= 0 && Index < Count() ? m_items[size_t(Index)].get() : nullptr;
}

// ------------------------------------------------------------------------------------------
// The control

TGXCustomOutlookBar::TGXCustomOutlookBar(QWidget *Parent) : QWidget(Parent)
{
    // Colours and fonts are copied once here; a later change of palette or font does not reach
    // these fields.
    const QPalette pal = QApplication::palette();
    ButtonColor = pal.color(QPalette::Button);
    Color = pal.color(QPalette::Dark);
    FontColor = pal.color(QPalette::WindowText);
    ButtonFontColor = pal.color(QPalette::ButtonText);
    SelectedFontColor = FontColor;
    ItemHightlightFontColor = FontColor;
    ButtonFont = font();
    ItemHightlightFont = font();
    SelectedFont = font();
    // Without tracking, moves arrive only while a button is held and there would be no hover
    // effect. The opaque attribute stops Qt from clearing the background, so paintEvent has to
    // cover the whole widget.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 300);
}

// SetAction(nullptr) returns before it notifies, so no repaint is asked of a bar that is being
// destroyed.
TGXCustomOutlookBar::~TGXCustomOutlookBar()
{
    // Items outlive their actions' signals otherwise.
    for (auto &g : m_groups)
        for (int i = 0; i < g->Count(); ++i)
            g->Item(i)->SetAction(nullptr);
}

void TGXCustomOutlookBar::SetImages(const QList<QIcon> &Images, const QSize &Size)
{
    m_images = Images;
    m_imageSize = Images.isEmpty() ? QSize() : Size;
    update();
}

TGXOutlookItems *TGXCustomOutlookBar::AddGroup()
{
    // The group receives the count before it is added, which is its own index.
    m_groups.push_back(std::make_unique<TGXOutlookItems>(this, GroupCount()));
    if (m_selectedButton < 0 && !m_loading) {
        // The first group is selected as soon as there is one, without a change notice.
        m_selectedButton = 0;
        m_selectedItem = -1;
        m_topIndex = 0;
    }
    update();
    return m_groups.back().get();
}

// Ends the edit and detaches the actions while the items still exist. The remembered press and
// hover hold indexes into the old groups and are dropped as well. OnChange is not called.
void TGXCustomOutlookBar::ClearGroups()
{
    CancelEdit();
    for (auto &g : m_groups)
        for (int i = 0; i < g->Count(); ++i)
            g->Item(i)->SetAction(nullptr);
    m_groups.clear();
    m_selectedButton = -1;
    m_selectedItem = -1;
    m_topIndex = 0;
    m_pressed = m_hover = TGXHit();
    update();
}

TGXOutlookItems *TGXCustomOutlookBar::Group(int Index) const
{
    return Index >= 0 && Index < GroupCount() ? m_groups[size_t(Index)].get() : nullptr;
}

// Applies what SetSelectedButton and SetSelectedItem stored during loading, now that the groups
// exist. A stored group that does not exist falls back to the current selection or the first
// group, and an item past the end to none. No OnChange is sent.
void TGXCustomOutlookBar::EndLoading()
{
    m_loading = false;
    if (m_loadedButton >= 0 && m_loadedButton < GroupCount())
        m_selectedButton = m_loadedButton;
    else if (m_selectedButton < 0 && GroupCount() > 0)
        m_selectedButton = 0;
    TGXOutlookItems *g = Group(m_selectedButton);
    m_selectedItem = g && m_loadedItem < g->Count() ? m_loadedItem : -1;
    update();
}

void TGXCustomOutlookBar::SetSelectedButton(int Value)
{
    if (m_loading) {
        m_loadedButton = Value;
        return;
    }
    const std::optional<int> group = OutlookSelectedButtonValue(Value, GroupCount(), m_selectedButton);
    if (!group)
        return;
    // Comes before the switch because the edited item's index belongs to the old group.
    CancelEdit();
    // The slide takes m_selectedButton as its starting point, so it has to run before the new
    // value is stored. A hidden bar switches at once.
    if (SmoothScrolling && *group >= 0 && m_selectedButton >= 0 && isVisible())
        SlideTo(*group);
    m_selectedButton = *group;
    m_selectedItem = -1;
    m_topIndex = 0;
    update();
    if (OnChange)
        OnChange();
}

void TGXCustomOutlookBar::SetSelectedItem(int Value)
{
    if (m_loading) {
        m_loadedItem = Value < 0 ? -1 : Value;
        return;
    }
    TGXOutlookItems *g = Group(m_selectedButton);
    const int count = g ? g->Count() : 0;
    // An index outside the group never reaches Item(), whose null result would be dereferenced
    // here.
    const bool visible = g && Value >= 0 && Value < count && g->Item(Value)->Visible();
    const std::optional<int> item = OutlookSelectedItemValue(Value, count, m_selectedItem, visible);
    if (!item)
        return;
    m_selectedItem = *item;
    // Brings the item into view; clearing the selection scrolls back to the top.
    m_topIndex = OutlookTopIndexFor(*item, m_topIndex, CurrentLayout().ItemsPerPage);
    update();
    if (OnChange)
        OnChange();
}

// Gathers all that the layout needs from the widget, so the geometry can be worked out from plain
// values.
TGXBarMetrics TGXCustomOutlookBar::Metrics() const
{
    TGXBarMetrics m;
    m.ClientSize = size();
    m.TextHeight = QFontMetrics(font()).height();
    m.ButtonTextHeight = QFontMetrics(ButtonFont).height();
    m.IconSize = m_images.isEmpty() ? QSize(32, 32) : m_imageSize;
    m.Spacing = Spacing;
    m.TopSpacing = TopSpacing;
    m.FrameStyle = FrameStyle;
    m.ScrollBtnStyle = ScrollBtnStyle;
    m.AllowEditing = AllowEditing;
    m.ScrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return m;
}

// Strips the ampersands from a copy only. The stored caption keeps them, and the in-place editor
// shows them.
QString TGXCustomOutlookBar::ItemCaption(const TGXOutlookItem &Item) const
{
    QString caption = Item.Caption();
    if (StripAccChar)
        caption.remove(QLatin1Char('&'));
    return caption;
}

// Gives one height per item, -1 for a hidden one, so that positions match the item indexes.
// Wrapped text is measured with the flags PaintItems draws with; if they differed, captions would
// overlap or leave gaps.
QList<int> TGXCustomOutlookBar::CaptionHeights() const
{
    QList<int> heights;
    TGXOutlookItems *g = Group(m_selectedButton);
    if (!g)
        return heights;
    const QFontMetrics fm(font());
    for (int i = 0; i < g->Count(); ++i) {
        const TGXOutlookItem &item = *g->Item(i);
        if (!item.Visible()) {
            heights.append(-1);
            continue;
        }
        if (WordWrap)
            heights.append(fm.boundingRect(QRect(0, 0, std::max(1, width()), 10000),
                                           Qt::AlignHCenter | Qt::TextWordWrap, ItemCaption(item))
                               .height());
        else
            heights.append(fm.height());
    }
    return heights;
}

// Worked out afresh on each call, so a click is tested against the current size, fonts and scroll
// position.
TGXBarLayout TGXCustomOutlookBar::CurrentLayout() const
{
    return LayoutOutlookBar(Metrics(), GroupCount(), m_selectedButton, CaptionHeights(), m_topIndex);
}

namespace {
// The second colour is drawn last and wins the two shared corners. Swapping the colours makes a
// raised frame look sunken.
void Frame3D(QPainter &P, const QRect &R, const QColor &TopLeft, const QColor &BottomRight)
{
    if (R.width() < 1 || R.height() < 1)
        return;
    P.setPen(TopLeft);
    P.drawLine(R.topLeft(), R.topRight());
    P.drawLine(R.topLeft(), R.bottomLeft());
    P.setPen(BottomRight);
    P.drawLine(R.bottomLeft(), R.bottomRight());
    P.drawLine(R.topRight(), R.bottomRight());
}

void Triangle(QPainter &P, const QRect &R, bool Up, int Shift)
{
    const QPoint c = R.center() + QPoint(Shift, Shift);
    QPolygon tri;
    if (Up)
        tri << QPoint(c.x() - 3, c.y() + 2) << QPoint(c.x() + 3, c.y() + 2) << QPoint(c.x(), c.y() - 1);
    else
        tri << QPoint(c.x() - 3, c.y() - 1) << QPoint(c.x() + 3, c.y() - 1) << QPoint(c.x(), c.y() + 2);
    P.setPen(Qt::black);
    P.setBrush(Qt::black);
    P.drawPolygon(tri);
    P.setBrush(Qt::NoBrush);
}
} // namespace

void TGXCustomOutlookBar::paintEvent(QPaintEvent *)
{
    // One off-screen picture of the whole bar, so that it never flickers.
    const qreal ratio = devicePixelRatioF();
    // The buffer is in device pixels: a bar of 100 x 300 at ratio 2 needs 200 x 600. With the
    // ratio set on it, PaintBar goes on drawing in widget coordinates.
    if (m_buffer.size() != size() * ratio) {
        m_buffer = QPixmap(size() * ratio);
        m_buffer.setDevicePixelRatio(ratio);
    }
    {
        // The inner block ends this painter before the pixmap is drawn to the screen.
        QPainter p(&m_buffer);
        PaintBar(p);
    }
    QPainter screen(this);
    screen.drawPixmap(0, 0, m_buffer);
}

void TGXCustomOutlookBar::PaintBar(QPainter &P)
{
    const QPalette pal = palette();
    P.fillRect(rect(), Color);
    Frame3D(P, rect(), pal.color(QPalette::Dark), pal.color(QPalette::Light));
    TGXBarLayout layout = CurrentLayout();
    // During a slide the moving buttons replace the computed ones, and the item rectangles are
    // emptied so that only the bare area shows between them.
    if (!m_slideButtons.isEmpty()) {
        layout.Buttons = m_slideButtons;
        layout.ItemsArea = m_slideArea;
        layout.IconRects.clear();
        layout.TextRects.clear();
        layout.UpButton = layout.DownButton = QRect();
    }
    // The items' rectangles are kept for drawing and hit testing.
    if (TGXOutlookItems *g = Group(m_selectedButton))
        for (int i = 0; i < g->Count(); ++i) {
            g->Item(i)->IconRect = i < layout.IconRects.size() ? layout.IconRects[i] : QRect();
            g->Item(i)->TextRect = i < layout.TextRects.size() ? layout.TextRects[i] : QRect();
        }
    for (int gi = 0; gi < GroupCount(); ++gi) {
        TGXOutlookItems *g = Group(gi);
        const QRect r = gi < layout.Buttons.size() ? layout.Buttons[gi] : QRect();
        g->ButtonRect = r;
        if (r.isEmpty())
            continue;
        const bool pressed = m_pressed.Area == haGroupButton && m_pressed.Index == gi;
        P.fillRect(r, ButtonColor);
        if (pressed)
            Frame3D(P, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
        else
            Frame3D(P, r, pal.color(QPalette::Light), pal.color(QPalette::Dark));
        P.setFont(ButtonFont);
        P.setPen(ButtonFontColor);
        QString caption = g->Caption();
        // The caption is drawn on one line, so line breaks become spaces.
        caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QRect textRect = pressed ? r.translated(1, 1) : r;
        P.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetrics(ButtonFont).elidedText(caption, Qt::ElideRight, r.width() - 4));
    }
    if (!layout.ItemsArea.isEmpty())
        PaintItems(P, layout);
}

void TGXCustomOutlookBar::PaintItems(QPainter &P, const TGXBarLayout &L)
{
    const QPalette pal = palette();
    const QRect area = L.ItemsArea;
    P.save();
    P.setClipRect(area);
    if (!Background.isNull()) {
        for (int y = area.top(); y <= area.bottom(); y += Background.height())
            for (int x = area.left(); x <= area.right(); x += Background.width())
                P.drawPixmap(x, y, Background);
    } else {
        P.fillRect(area, Color);
    }
    // The clip has to go before the frame is drawn, since that reaches one pixel beyond the area
    // on the left and right.
    P.restore();
    Frame3D(P, area.adjusted(-1, 0, 1, 0), Qt::black, pal.color(QPalette::Light));
    if (!m_slideButtons.isEmpty())
        return;
    TGXOutlookItems *g = Group(m_selectedButton);
    if (!g)
        return;
    const QSize iconSize = m_images.isEmpty() ? QSize(32, 32) : m_imageSize;
    const bool row = FrameStyle == fsRowRaised || FrameStyle == fsRowLowered || FrameStyle == fsRowButton;
    const bool buttonStyle = FrameStyle == fsButton || FrameStyle == fsRowButton;
    P.save();
    P.setClipRect(area);
    for (int i = 0; i < g->Count(); ++i) {
        const TGXOutlookItem &item = *g->Item(i);
        const QRect icon = i < L.IconRects.size() ? L.IconRects[i] : QRect();
        if (icon.isEmpty() || !item.Visible())
            continue;
        const bool pressed = m_pressed.Area == haItemIcon && m_pressed.Index == i;
        const bool hover = m_hover.Area == haItemIcon && m_hover.Index == i;
        // While the icon of another item is held down, the selected item loses its selected look,
        // so only one item stands out.
        const bool selected = i == m_selectedItem && !(m_pressed.Area == haItemIcon && m_pressed.Index != i);
        QFont font = this->font();
        QColor fontColor = FontColor;
        // Overrides the selected font and colour set below. The fill leaves the outermost pixel
        // free, so a frame drawn earlier stays visible.
        auto highlight = [&] {
            if (ItemHightlightColor.isValid())
                P.fillRect(icon.adjusted(1, 1, -1, -1), ItemHightlightColor);
            font = ItemHightlightFont;
            fontColor = ItemHightlightFontColor;
        };
        if (selected) {
            font = SelectedFont;
            fontColor = SelectedFontColor;
            if (buttonStyle)
                Frame3D(P, icon, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
        }
        if (pressed && FrameStyle != fsNone) {
            highlight();
            Frame3D(P, icon, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
        } else if (pressed) {
            highlight();
        } else if (hover) {
            if (FrameStyle == fsRaised || FrameStyle == fsButton || FrameStyle == fsRowRaised ||
                FrameStyle == fsRowButton) {
                // A selected item in a button style keeps its sunken frame under the mouse instead
                // of being raised.
                if (!(selected && buttonStyle))
                    Frame3D(P, icon, pal.color(QPalette::Midlight), pal.color(QPalette::Shadow));
                highlight();
            } else if (FrameStyle == fsLowered || FrameStyle == fsRowLowered) {
                highlight();
                Frame3D(P, icon, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
            }
        }
        // An index outside the image list draws no picture, but the caption still appears.
        if (item.ImageIndex() >= 0 && item.ImageIndex() < m_images.size()) {
            // A row's rectangle spans the bar, so the picture is centred on the bar itself;
            // otherwise it sits 4 pixels inside its frame.
            const int x = row ? (width() - iconSize.width()) / 2 : icon.left() + 4;
            m_images[item.ImageIndex()].paint(&P, QRect(QPoint(x, icon.top() + 4), iconSize),
                                              Qt::AlignCenter, item.Enabled() ? QIcon::Normal : QIcon::Disabled);
        }
        const QRect text = i < L.TextRects.size() ? L.TextRects[i] : QRect();
        P.setFont(font);
        P.setPen(item.Enabled() ? fontColor : pal.color(QPalette::Disabled, QPalette::WindowText));
        const QString caption = ItemCaption(item);
        // The tall rectangle lets wrapped text run as far as it needs; the clip cuts it at the end
        // of the area.
        if (WordWrap)
            P.drawText(QRect(0, text.top(), width(), 10000), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
        else
            P.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                       QFontMetrics(font).elidedText(caption, Qt::ElideRight, width() - 2));
    }
    // The scroll buttons are painted last, over the items, and without the clip because the strips
    // reach past the area.
    P.restore();
    if (!L.DownButton.isEmpty())
        PaintScrollButton(P, L.DownButton, false, m_pressed == TGXHit{haScrollButton, 0});
    if (!L.UpButton.isEmpty())
        PaintScrollButton(P, L.UpButton, true, m_pressed == TGXHit{haScrollButton, 1});
}

void TGXCustomOutlookBar::PaintScrollButton(QPainter &P, const QRect &R, bool Up, bool Pressed)
{
    const QPalette pal = palette();
    P.fillRect(R, ButtonColor);
    if (ScrollBtnStyle == sbButton)
        Frame3D(P, R, Pressed ? Qt::black : Qt::white, Pressed ? Qt::white : Qt::black);
    else
        Frame3D(P, R, Pressed ? pal.color(QPalette::Dark) : pal.color(QPalette::Light),
                Pressed ? pal.color(QPalette::Light) : pal.color(QPalette::Dark));
    Triangle(P, R, Up, Pressed ? 1 : 0);
}

void TGXCustomOutlookBar::SlideTo(int Group)
{
    // The buttons move to their new places in steps of 5 pixels.
    const TGXBarMetrics m = Metrics();
    // Empty caption lists are enough here, as only the button positions of both layouts are
    // compared.
    const TGXBarLayout from = LayoutOutlookBar(m, GroupCount(), m_selectedButton, {}, 0);
    const TGXBarLayout to = LayoutOutlookBar(m, GroupCount(), Group, {}, 0);
    int distance = 0;
    for (int g = 0; g < from.Buttons.size(); ++g)
        distance = std::max(distance, std::abs(to.Buttons[g].top() - from.Buttons[g].top()));
    // In the example bar, going from group 0 to 1 moves button 1 from 257 to 22, a distance of
    // 235, in 46 steps from 5 to 230. The last stretch is drawn by the caller's update once the
    // new group is set.
    for (int moved = 5; moved < distance; moved += 5) {
        m_slideButtons.clear();
        for (int g = 0; g < from.Buttons.size(); ++g) {
            const int delta = to.Buttons[g].top() - from.Buttons[g].top();
            // Limits each button to its own way: with a delta of -235 the first step is -5, and a
            // button with delta 0 stays put.
            const int step = delta > 0 ? std::min(delta, moved) : std::max(delta, -moved);
            m_slideButtons.append(from.Buttons[g].translated(0, step));
        }
        const int areaTop = m_slideButtons[Group].bottom() + 1;
        const int areaBottom = Group + 1 < m_slideButtons.size() ? m_slideButtons[Group + 1].top() - 1
                                                                  : height() - 2;
        m_slideArea = QRect(QPoint(1, areaTop), QPoint(width() - 2, std::max(areaTop, areaBottom)));
        // repaint draws at once. An update would wait for the event loop, which does not run
        // during this loop, and the steps would not be seen.
        repaint();
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < ScrollDelay) {
        }
    }
    // An empty list is the sign that no slide is running, so painting returns to the normal
    // layout.
    m_slideButtons.clear();
}

void TGXCustomOutlookBar::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(Event);
        return;
    }
    // With the mouse grabbed, the release arrives here even outside the bar; mouseReleaseEvent
    // gives it back.
    grabMouse();
    // Comes before the hit test, since a new caption may wrap differently and move the items.
    AcceptEdit();
    const TGXHit hit = HitTest(Event->position().toPoint());
    if (AllowEditing) {
        // Editing starts on a press on the caption of the item that was pressed last, however long
        // ago that was. A press on anything other than an item resets the candidate to -1.
        if (hit.Area == haItemText && hit.Index == m_editCandidate) {
            m_pressed = m_hover = TGXHit();
            StartEdit(hit.Index);
            return;
        }
        m_editCandidate = hit.Area == haItemIcon || hit.Area == haItemText ? hit.Index : -1;
    }
    m_pressed = hit;
    m_hover = TGXHit();
    update();
}

void TGXCustomOutlookBar::mouseReleaseEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(Event);
        return;
    }
    releaseMouse();
    // This release belongs to the press that opened the editor, which left m_pressed empty, so it
    // must not count as a click on the caption.
    if (m_pressed.Area == haNothing && m_edit && m_edit->isVisible())
        return;
    const TGXHit hit = HitTest(Event->position().toPoint());
    bool canChange = true;
    // Only group buttons and item icons ask OnChanging. Scrolling and clicks on captions cannot be
    // refused.
    if ((hit.Area == haGroupButton || hit.Area == haItemIcon) && OnChanging)
        OnChanging(canChange);
    m_pressed = m_hover = TGXHit();
    if (canChange) {
        TGXOutlookItems *g = Group(m_selectedButton);
        TGXOutlookItem *item = g ? g->Item(hit.Index) : nullptr;
        switch (hit.Area) {
        case haGroupButton:
            SetSelectedButton(hit.Index);
            break;
        case haItemIcon:
            // Selects first, so the action or handler already sees the new selection. An action
            // takes precedence over OnClick, and OnItemClick below is called for disabled items
            // too.
            if (item && item->Enabled()) {
                SetSelectedItem(hit.Index);
                if (item->Action())
                    item->Action()->trigger();
                else if (item->OnClick)
                    item->OnClick();
            }
            if (OnItemClick)
                OnItemClick();
            break;
        case haScrollButton:
            // Only the lower end needs a limit, because the down button exists only while an item
            // did not fit.
            m_topIndex = std::max(0, m_topIndex + (hit.Index == 1 ? -1 : 1));
            break;
        case haItemText:
            if (item && item->Enabled())
                SetSelectedItem(hit.Index);
            if (OnItemTextClick)
                OnItemTextClick();
            break;
        default:
            break;
        }
    }
    update();
}

void TGXCustomOutlookBar::mouseMoveEvent(QMouseEvent *Event)
{
    const TGXHit hit = HitTest(Event->position().toPoint());
    // Repaints only when the mouse reaches another target, not on each move.
    if (!(hit == m_hover)) {
        m_hover = hit;
        update();
    }
    QWidget::mouseMoveEvent(Event);
}

void TGXCustomOutlookBar::leaveEvent(QEvent *Event)
{
    if (m_hover.Area == haItemIcon || m_hover.Area == haItemText) {
        m_hover = TGXHit();
        update();
    }
    QWidget::leaveEvent(Event);
}

void TGXCustomOutlookBar::resizeEvent(QResizeEvent *Event)
{
    // The editor is placed once, when editing starts, and would not follow the new layout; text
    // typed so far is dropped.
    CancelEdit();
    QWidget::resizeEvent(Event);
}

void TGXCustomOutlookBar::StartEdit(int Item)
{
    TGXOutlookItems *g = Group(m_selectedButton);
    TGXOutlookItem *item = g ? g->Item(Item) : nullptr;
    if (!AllowEditing || !item)
        return;
    // Created at the first edit and reused afterwards. As a child of the bar it is deleted with
    // it, and the event filter is installed just once.
    if (!m_edit) {
        m_edit = new QLineEdit(this);
        m_edit->setObjectName(QStringLiteral("InplaceEdit"));
        m_edit->setFrame(false);
        m_edit->installEventFilter(this);
    }
    const QRect text = CurrentLayout().TextRects.value(Item);
    m_edit->setGeometry(QRect(QPoint(text.left(), text.top()), QPoint(width() - 2, text.bottom())));
    m_edit->setText(item->Caption());
    m_edit->selectAll();
    m_editItem = Item;
    m_edit->show();
    m_edit->setFocus();
}

void TGXCustomOutlookBar::AcceptEdit()
{
    if (!m_edit || !m_edit->isVisible())
        return;
    // Hidden first, so a further call made while the handlers run returns at the check above.
    m_edit->hide();
    TGXOutlookItems *g = Group(m_selectedButton);
    if (TGXOutlookItem *item = g ? g->Item(m_editItem) : nullptr) {
        item->SetCaption(m_edit->text());
        if (OnItemTextChange)
            OnItemTextChange();
    }
    m_editItem = -1;
}

// The typed text is dropped, because AcceptEdit ignores a hidden editor. Works as well when no
// editor was ever created.
void TGXCustomOutlookBar::CancelEdit()
{
    if (m_edit)
        m_edit->hide();
    m_editItem = -1;
}

// Enter takes the text over and Escape drops it. Returning true ends the key press here, so
// neither the line edit nor the windows around it act on it as well.
bool TGXCustomOutlookBar::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == m_edit && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AcceptEdit();
            return true;
        }
        if (key == Qt::Key_Escape) {
            CancelEdit();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}
