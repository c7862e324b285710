#pragma once
// An outlook-style bar: a column of group buttons, the selected group's items (an icon and a
// caption each) in the area below its button, scroll buttons when the items do not fit. The
// layout, the hit test and the selection rules are plain functions, the control only paints
// what they give and feeds them the mouse.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLineEdit;

enum TGXOutlookFrameStyle { fsRaised, fsLowered, fsButton, fsNone, fsRowRaised, fsRowLowered, fsRowButton };
enum TGXScrollBtnStyle { sbButton, sbSlider };

// Hit areas of the bar.
enum TGXHitArea { haNothing = 0, haGroupButton = 1, haItemIcon = 2, haScrollButton = 3, haItemText = 4 };

struct TGXBarMetrics
{
    QSize ClientSize{100, 300};
    int TextHeight = 16;       // height of "Wg" in the items' font
    int ButtonTextHeight = 16; // height of "Wg" in the button font
    QSize IconSize{32, 32};
    int Spacing = 10;
    int TopSpacing = 4;
    TGXOutlookFrameStyle FrameStyle = fsButton;
    TGXScrollBtnStyle ScrollBtnStyle = sbButton;
    bool AllowEditing = false;
    int ScrollBarWidth = 16;
};

struct TGXBarLayout
{
    int ButtonHeight = 0;
    QList<QRect> Buttons;       // per group
    QRect ItemsArea;            // empty without a selected group
    int ItemsPerPage = 0;
    QList<QRect> IconRects;     // per item of the selected group; empty when not on the page
    QList<QRect> TextRects;
    QRect UpButton, DownButton; // empty when not shown
};

// CaptionHeights holds per item of the selected group the height of its caption, or -1 for an
// invisible item.
TGXBarLayout LayoutOutlookBar(const TGXBarMetrics &Metrics, int GroupCount, int SelectedGroup,
                              const QList<int> &CaptionHeights, int TopIndex);

struct TGXHit
{
    int Area = haNothing;
    int Index = -1;
    bool operator==(const TGXHit &) const = default;
};
TGXHit HitTestOutlookBar(const TGXBarLayout &Layout, const QPoint &Point);

// The first item shown after Item was selected, so that it is on the page.
int OutlookTopIndexFor(int Item, int TopIndex, int ItemsPerPage);
// The group a request for Value selects; nothing when the request is ignored.
std::optional<int> OutlookSelectedButtonValue(int Value, int GroupCount, int Current);
// The item a request for Value selects (ItemVisible: whether that item is visible); nothing when
// the request is ignored.
std::optional<int> OutlookSelectedItemValue(int Value, int ItemCount, int Current, bool ItemVisible);

class TGXCustomOutlookBar;

class TGXOutlookItem
{
public:
    explicit TGXOutlookItem(TGXCustomOutlookBar *Bar) : m_bar(Bar) {}

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &Value);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int Value);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return m_visible; }
    void SetVisible(bool Value);
    int Tag = 0;
    std::function<void()> OnClick;
    // An action keeps caption, enabled and visible in step with the item while linked; its
    // trigger runs on a click.
    void SetAction(QAction *Action);
    QAction *Action() const { return m_action; }
    // Set at every paint.
    QRect IconRect, TextRect;

private:
    void Changed();
    void ActionChanged();
    TGXCustomOutlookBar *m_bar;
    QString m_caption;
    int m_imageIndex = -1;
    bool m_enabled = true;
    bool m_visible = true;
    QPointer<QAction> m_action;
    QMetaObject::Connection m_actionLink;
};

class TGXOutlookItems
{
public:
    TGXOutlookItems(TGXCustomOutlookBar *Bar, int Index) : m_bar(Bar), m_index(Index) {}

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &Value);
    int Index() const { return m_index; }
    int Tag = 0;
    bool Visible = true;
    QRect ButtonRect{QPoint(-1, -1), QPoint(-1, -1)};

    TGXOutlookItem *Add();
    int Count() const { return int(m_items.size()); }
    TGXOutlookItem *Item(int Index) const;

private:
    TGXCustomOutlookBar *m_bar;
    int m_index;
    QString m_caption;
    std::vector<std::unique_ptr<TGXOutlookItem>> m_items;
};

class TGXCustomOutlookBar : public QWidget
{
public:
    explicit TGXCustomOutlookBar(QWidget *Parent = nullptr);
    ~TGXCustomOutlookBar() override;

    TGXOutlookItems *AddGroup();
    void ClearGroups();
    int GroupCount() const { return int(m_groups.size()); }
    TGXOutlookItems *Group(int Index) const;

    int SelectedButton() const { return m_selectedButton; }
    void SetSelectedButton(int Value);
    int SelectedItem() const { return m_selectedItem; }
    void SetSelectedItem(int Value);
    int TopIndex() const { return m_topIndex; }
    // While loading, the selections are only stored.
    void BeginLoading() { m_loading = true; }
    void EndLoading();

    // Published properties.
    bool AllowEditing = false;
    QPixmap Background;
    QColor ButtonColor;
    QFont ButtonFont;
    QColor ButtonFontColor;
    TGXOutlookFrameStyle FrameStyle = fsButton;
    QColor ItemHightlightColor; // invalid: none
    QFont ItemHightlightFont;
    QColor ItemHightlightFontColor;
    QFont SelectedFont;
    QColor SelectedFontColor;
    QColor FontColor;
    bool StripAccChar = true;
    TGXScrollBtnStyle ScrollBtnStyle = sbButton;
    int ScrollDelay = 5;
    bool SmoothScrolling = true;
    int Spacing = 10;
    int TopSpacing = 4;
    bool WordWrap = false;
    QColor Color;
    void SetImages(const QList<QIcon> &Images, const QSize &Size);

    std::function<void()> OnChange;
    std::function<void(bool &CanChange)> OnChanging;
    std::function<void()> OnItemClick;
    std::function<void()> OnItemTextClick;
    std::function<void()> OnItemTextChange;

    // The layout of the current state (what the last paint used).
    TGXBarLayout CurrentLayout() const;
    TGXHit HitTest(const QPoint &Point) const { return HitTestOutlookBar(CurrentLayout(), Point); }
    QLineEdit *InplaceEdit() const { return m_edit; }
    void Changed() { update(); }

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TGXBarMetrics Metrics() const;
    QList<int> CaptionHeights() const;
    QString ItemCaption(const TGXOutlookItem &Item) const;
    void PaintBar(QPainter &P);
    void PaintItems(QPainter &P, const TGXBarLayout &Layout);
    void PaintScrollButton(QPainter &P, const QRect &R, bool Up, bool Pressed);
    void SlideTo(int Group);
    void StartEdit(int Item);
    void AcceptEdit();
    void CancelEdit();

    std::vector<std::unique_ptr<TGXOutlookItems>> m_groups;
    int m_selectedButton = -1;
    int m_selectedItem = -1;
    int m_topIndex = 0;
    bool m_loading = false;
    int m_loadedButton = -1, m_loadedItem = -1;
    TGXHit m_pressed;
    TGXHit m_hover;
    int m_editCandidate = -1;
    int m_editItem = -1;
    QLineEdit *m_edit = nullptr;
    QList<QIcon> m_images;
    QSize m_imageSize;
    // During a smooth group change: the buttons' places of the step being drawn.
    QList<QRect> m_slideButtons;
    QRect m_slideArea;
    QPixmap m_buffer;
};

// The bar as the forms use it.
class TVTGXOutlookBar : public TGXCustomOutlookBar
{
public:
    explicit TVTGXOutlookBar(QWidget *Parent = nullptr) : TGXCustomOutlookBar(Parent) {}
};
