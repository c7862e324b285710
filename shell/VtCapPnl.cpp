/*
 * Draws a panel with up to two bevels, a plain border and a caption strip, and runs the close
 * button in that strip by mouse. Setters store a value and ask for a repaint; those that change
 * the strip or the outer bevel also recompute the contents margins that a layout obeys.
 * CaptionStrip and ButtonRect supply the geometry for painting and hit testing alike, so what is
 * drawn is what can be clicked. A press on the button grabs the mouse, and the matching release
 * ends the grab and may call OnBtnClick.
 */
#include "VtCapPnl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

// A 200 wide strip at (1, 1) with height 22 gives side 18, left 1 + 200 - 4 - 18 = 179 and top 3.
// Heights of 4 or less give an empty square that no click can hit.
QRect CaptionPanelButtonRect(const QRect &Strip, int CaptionHeight)
{
    const int side = std::max(0, CaptionHeight - 4);
    return QRect(Strip.left() + Strip.width() - 4 - side, Strip.top() + 2, side, side);
}

TVTCustomCaptionPanel::TVTCustomCaptionPanel(QWidget *Parent) : QWidget(Parent)
{
    Color = QApplication::palette().color(QPalette::Window);
    // Without tracking, moves arrive only while a button is held, and a flat button would not
    // light up under the pointer.
    setMouseTracking(true);
    UpdateMargins();
}

void TVTCustomCaptionPanel::SetCaption(const QString &Value)
{
    m_caption = Value;
    update();
}

void TVTCustomCaptionPanel::SetCaptionHeight(quint16 Value)
{
    m_captionHeight = Value;
    UpdateMargins();
    update();
}

void TVTCustomCaptionPanel::SetButtonVisible(bool Value)
{
    m_buttonVisible = Value;
    update();
}

void TVTCustomCaptionPanel::SetButtonFlat(bool Value)
{
    m_buttonFlat = Value;
    update();
}

void TVTCustomCaptionPanel::SetBevelOuter(TPanelBevel Value)
{
    m_bevelOuter = Value;
    UpdateMargins();
    update();
}

// Must equal the insets paintEvent applies ring by ring: a lowered outer bevel, BorderWidth 2 and
// a raised inner bevel make 1 + 2 + 1 = 4.
int TVTCustomCaptionPanel::BevelWidth() const
{
    return (m_bevelOuter != bvNone ? 1 : 0) + BorderWidth + (BevelInner != bvNone ? 1 : 0);
}

void TVTCustomCaptionPanel::UpdateMargins()
{
    // The client area starts below the strip.
    const int b = BevelWidth();
    setContentsMargins(b, b + m_captionHeight, b, b);
}

QRect TVTCustomCaptionPanel::CaptionStrip() const
{
    const int b = BevelWidth();
    return QRect(b, b, std::max(0, width() - 2 * b), m_captionHeight);
}

QRect TVTCustomCaptionPanel::ButtonRect() const
{
    // The null rectangle contains no point, so a hidden button fails the hit tests too.
    return m_buttonVisible ? CaptionPanelButtonRect(CaptionStrip(), m_captionHeight) : QRect();
}

namespace {
void Bevel(QPainter &P, const QRect &R, TPanelBevel Kind, const QPalette &Pal)
{
    if (Kind == bvNone)
        return;
    const QColor light = Pal.color(QPalette::Light), dark = Pal.color(QPalette::Dark);
    P.setPen(Kind == bvRaised ? light : dark);
    P.drawLine(R.topLeft(), R.topRight());
    P.drawLine(R.topLeft(), R.bottomLeft());
    P.setPen(Kind == bvRaised ? dark : light);
    P.drawLine(R.bottomLeft(), R.bottomRight());
    P.drawLine(R.topRight(), R.bottomRight());
}
} // namespace

void TVTCustomCaptionPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette pal = palette();
    QRect r = rect();
    Bevel(p, r, m_bevelOuter, pal);
    if (m_bevelOuter != bvNone)
        r.adjust(1, 1, -1, -1);
    for (int i = 0; i < BorderWidth; ++i) {
        p.setPen(Color);
        // A one pixel pen draws one pixel beyond the rectangle's width and height, hence the -1 to
        // keep the ring inside r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    Bevel(p, r, BevelInner, pal);
    if (BevelInner != bvNone)
        r.adjust(1, 1, -1, -1);
    p.fillRect(r, Color);

    // The strip is painted after the background fill, which would otherwise cover it.
    const QRect strip = CaptionStrip();
    p.fillRect(strip, pal.color(QPalette::Button));
    Bevel(p, strip, bvRaised, pal);
    int textRight = strip.right() - 2;
    if (m_buttonVisible) {
        const QRect b = ButtonRect();
        textRight = b.left() - 2;
        p.fillRect(b, pal.color(QPalette::Button));
        const bool raised = !m_buttonFlat || m_mouseInside;
        if (m_pressed)
            Bevel(p, b, bvLowered, pal);
        else if (raised)
            Bevel(p, b, bvRaised, pal);
        const QIcon close = style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this);
        close.paint(&p, b.adjusted(2, 2, -2, -2).translated(m_pressed ? 1 : 0, m_pressed ? 1 : 0));
    }
    p.setFont(font());
    p.setPen(pal.color(QPalette::WindowText));
    const int h = QFontMetrics(font()).height();
    // Both corner points are inclusive, so the bottom is top + h - 1.
    const QRect text(QPoint(strip.left() + 4, strip.top() + (strip.height() - h) / 2),
                     QPoint(textRight, strip.top() + (strip.height() - h) / 2 + h - 1));
    p.drawText(text, int(Alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(font()).elidedText(m_caption, Qt::ElideRight, std::max(0, text.width())));
}

void TVTCustomCaptionPanel::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton && m_buttonVisible &&
        ButtonRect().contains(Event->position().toPoint())) {
        grabMouse();
        m_pressed = true;
        update();
        return;
    }
    QWidget::mousePressEvent(Event);
}

void TVTCustomCaptionPanel::mouseReleaseEvent(QMouseEvent *Event)
{
    if (m_pressed && Event->button() == Qt::LeftButton) {
        // The pressed state is cleared before the callback, and no member is touched after it.
        // Letting go outside the button cancels the click.
        releaseMouse();
        m_pressed = false;
        update();
        if (m_buttonVisible && ButtonRect().contains(Event->position().toPoint()) && OnBtnClick)
            OnBtnClick();
        return;
    }
    QWidget::mouseReleaseEvent(Event);
}

void TVTCustomCaptionPanel::mouseMoveEvent(QMouseEvent *Event)
{
    const bool inside = m_buttonVisible && ButtonRect().contains(Event->position().toPoint());
    if (inside != m_mouseInside) {
        m_mouseInside = inside;
        update();
    }
    QWidget::mouseMoveEvent(Event);
}

void TVTCustomCaptionPanel::leaveEvent(QEvent *Event)
{
    // No move event follows once the pointer is outside, so the highlight has to be dropped here.
    if (m_mouseInside) {
        m_mouseInside = false;
        update();
    }
    QWidget::leaveEvent(Event);
}
