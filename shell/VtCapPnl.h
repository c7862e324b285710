#pragma once
// A panel with a caption strip at its top and an optional close button in that strip; its
// children live below the strip.

#include <QFrame>

#include <functional>

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// The close button of a caption strip: a square of side CaptionHeight - 4, 4 pixels left of the
// strip's right edge and 2 pixels below its top.
QRect CaptionPanelButtonRect(const QRect &Strip, int CaptionHeight);

class TVTCustomCaptionPanel : public QWidget
{
public:
    explicit TVTCustomCaptionPanel(QWidget *Parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &Value);
    quint16 CaptionHeight() const { return m_captionHeight; }
    void SetCaptionHeight(quint16 Value);
    bool ButtonVisible() const { return m_buttonVisible; }
    void SetButtonVisible(bool Value);
    bool ButtonFlat() const { return m_buttonFlat; }
    void SetButtonFlat(bool Value);
    TPanelBevel BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TPanelBevel Value);
    TPanelBevel BevelInner = bvNone;
    int BorderWidth = 0;
    Qt::Alignment Alignment = Qt::AlignLeft;
    QColor Color;

    std::function<void()> OnBtnClick;
    // Published for the forms; the panel does not fire it.
    std::function<void()> OnCaptionClick;

    // The caption strip and the close button (empty when hidden).
    QRect CaptionStrip() const;
    QRect ButtonRect() const;
    bool ButtonPressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void leaveEvent(QEvent *Event) override;

private:
    int BevelWidth() const;
    void UpdateMargins();

    QString m_caption;
    quint16 m_captionHeight = 22;
    bool m_buttonVisible = true;
    bool m_buttonFlat = true;
    TPanelBevel m_bevelOuter = bvLowered;
    bool m_pressed = false;
    bool m_mouseInside = false;
};

class TVTCaptionPanel : public TVTCustomCaptionPanel
{
public:
    explicit TVTCaptionPanel(QWidget *Parent = nullptr) : TVTCustomCaptionPanel(Parent) {}
};
