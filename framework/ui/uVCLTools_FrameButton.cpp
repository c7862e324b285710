// Frame button and resource image of the controls unit.

#include "uVCLTools.h"

#include "uJpegDecoder.h"
#include "uPathCase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>

// Declared outside the unnamed namespace so that the name keeps external linkage; inside it, this
// would name a different, file-local function.
void PaintEllipsisSquares(QPainter &P, const QRect &R, bool Shifted, bool Enabled);

namespace {

// Shared by the whole process. While it is empty, ResourceFolder() answers with the program's own
// folder instead.
QString g_resourceFolder;

// The picture of a named bitmap of the program: a compiled-in resource first, then the file in
// the "resource" folder beside the program.
QPixmap LoadNamedBitmap(const QString &Name)
{
    // For a name "OPEN" the order is ":/OPEN", ":/OPEN.bmp", then "resource/OPEN.bmp" under
    // ResourceFolder(). The first one that yields a picture wins, and a null pixmap tells the
    // callers to keep what they have. Surrounding blanks don't count, and a blank name ends here.
    const QString name = Name.trimmed();
    if (name.isEmpty())
        return QPixmap();
    for (const QString &res : {QStringLiteral(":/") + name, QStringLiteral(":/") + name + ".bmp"}) {
        // A resource that exists but can't be decoded is passed over, so the next candidate still
        // gets its turn.
        if (QFile::exists(res)) {
            QPixmap pm(res);
            if (!pm.isNull())
                return pm;
        }
    }
    // The extension is appended without a check, so the file on disk is found only if the name
    // comes without ".bmp".
    const QString wanted =
        TVTResourceImage::ResourceFolder() + QStringLiteral("/resource/") + name + QStringLiteral(".bmp");
    const std::optional<QString> path = FindPathCase(wanted);
    if (!path)
        return QPixmap();
    const QImage img = LoadPictureFile(*path);
    return img.isNull() ? QPixmap() : QPixmap::fromImage(img);
}

// Draws one arrow primitive in R. W may be null: the option then keeps its default palette, and
// the style gets no widget to consult.
void DrawArrow(QPainter &P, QStyle *Style, QStyle::PrimitiveElement Arrow, const QRect &R,
               QStyle::State State, const QWidget *W)
{
    QStyleOption opt;
    if (W)
        opt.initFrom(W);
    // Rectangle and state are set after initFrom(), which fills both from the widget and would
    // otherwise overwrite the values passed in.
    opt.rect = R;
    opt.state = State;
    // The arrow colour follows the State argument and not the widget, so SystemBitmap can draw a
    // grey, inactive arrow on behalf of an enabled widget.
    opt.palette.setColor(QPalette::ButtonText, State & QStyle::State_Enabled
                                                   ? QColor(Qt::black)
                                                   : QColor(128, 128, 128));
    Style->drawPrimitive(Arrow, &opt, &P, W);
}

// Draws the button panel behind a glyph. Callers pass only enabled and sunken flags; raised is
// added here whenever sunken is missing, so the two are not set together by this function.
void DrawBevel(QPainter &P, QStyle *Style, const QRect &R, QStyle::State State, const QWidget *W)
{
    QStyleOptionButton opt;
    if (W)
        opt.initFrom(W);
    opt.rect = R;
    opt.state = State | ((State & QStyle::State_Sunken) ? QStyle::State_None : QStyle::State_Raised);
    Style->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &P, W);
}

void DrawStandardPixmap(QPainter &P, QStyle *Style, QStyle::StandardPixmap Which, const QRect &R,
                        bool Enabled, bool Shift, const QWidget *W)
{
    const QIcon icon = Style->standardIcon(Which, nullptr, W);
    // The icon is a centred square two pixels inside the shorter side: a 25 x 25 button gives 21,
    // a 16 x 16 bitmap gives 12. The lower bound of 1 keeps the size valid for rectangles of four
    // pixels or less.
    const int side = std::max(1, std::min(R.width(), R.height()) - 4);
    QRect target(0, 0, side, side);
    target.moveCenter(R.center());
    if (Shift)
        target.translate(1, 1);
    // Drawing into a target rectangle scales the pixmap, so an icon that comes back smaller than
    // requested still fills the square.
    P.drawPixmap(target, icon.pixmap(QSize(side, side), Enabled ? QIcon::Normal : QIcon::Disabled));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Frame button

TFrameButton::TFrameButton(QWidget *Parent) : QWidget(Parent)
{
    resize(25, 25);
    setMouseTracking(true);
    // Hover makes Qt repaint on enter and leave. A button that isn't flat relies on this, because
    // its dither pattern depends on m_hot while enterEvent and leaveEvent call update() only for
    // flat ones.
    setAttribute(Qt::WA_Hover);
}

void TFrameButton::SetCaption(const QString &Value)
{
    m_caption = Value;
    UpdateShortcut();
    update();
}

// Keeps the grabbed shortcut in step with the caption: "&Open" grabs Alt+O, a caption without a
// mnemonic grabs nothing. The old grab must go first, or the key of the former caption would stay
// reserved for this button.
void TFrameButton::UpdateShortcut()
{
    if (m_shortcutId)
        releaseShortcut(m_shortcutId);
    // Zero stands for no shortcut; it has to be reset here because the new caption may not bring
    // one.
    m_shortcutId = 0;
    const QKeySequence mnemonic = QKeySequence::mnemonic(m_caption);
    if (!mnemonic.isEmpty())
        m_shortcutId = grabShortcut(mnemonic);
}

void TFrameButton::SetGlyph(const QPixmap &Value)
{
    m_glyph = Value;
    update();
}

// The glyph is a horizontal strip of one to four equally wide pictures: normal, disabled, down and
// held. Values outside 1 to 4 are clamped, which also keeps the division in GlyphFor away from
// zero.
void TFrameButton::SetNumGlyphs(int Value)
{
    m_numGlyphs = std::clamp(Value, 1, 4);
    update();
}

void TFrameButton::SetLayout(TButtonLayout Value)
{
    m_layout = Value;
    update();
}

// -1 means centred, 0 or more is a fixed distance from the edge the layout starts at. Lower values
// are ignored and the old margin stays.
void TFrameButton::SetMargin(int Value)
{
    if (Value < -1)
        return;
    m_margin = Value;
    update();
}

void TFrameButton::SetSpacing(int Value)
{
    m_spacing = Value;
    update();
}

void TFrameButton::SetFlat(bool Value)
{
    m_flat = Value;
    // A raised speed button fills its whole rectangle, so Qt can skip the background. A flat one
    // leaves pixels untouched and needs the background painted first, or stale content would show
    // through.
    setAttribute(Qt::WA_OpaquePaintEvent, !Value);
    update();
}

// Group 0 means no group, and such a button can't stay down. If a button that is down joins
// another group, UpdateGroup releases the one that was down there.
void TFrameButton::SetGroupIndex(int Value)
{
    m_groupIndex = Value;
    if (m_groupIndex == 0)
        m_down = false;
    else
        UpdateGroup();
    update();
}

void TFrameButton::SetAllowAllUp(bool Value)
{
    m_allowAllUp = Value;
    // The whole group shares the rule.
    if (m_groupIndex != 0 && parentWidget()) {
        // Written straight into the field: calling the setter on each sibling would make every one
        // of them walk the group again.
        for (TFrameButton *b : parentWidget()->findChildren<TFrameButton *>(Qt::FindDirectChildrenOnly))
            if (b != this && b->m_groupIndex == m_groupIndex)
                b->m_allowAllUp = Value;
    }
}

// Changes the down state under the group rules. With AllowAllUp off, a down button can't be raised
// by this call; it comes up when a sibling goes down, since UpdateGroup clears m_down directly and
// so bypasses the check below.
void TFrameButton::SetDown(bool Value)
{
    if (m_groupIndex == 0)
        Value = false; // only buttons of a group can stay down
    if (Value == m_down)
        return;
    // Value is false at this point, because equal values have already returned.
    if (m_down && !m_allowAllUp)
        return;
    m_down = Value;
    // Down replaces the temporary pressed look, so the glyph index falls to the down picture.
    if (Value)
        m_held = false;
    UpdateGroup();
    update();
}

// Releases the other down buttons of the group. A group consists of the direct children of one
// parent that share an index, so equal indexes under different parents don't affect each other. A
// button that is up changes nothing here.
void TFrameButton::UpdateGroup()
{
    if (!m_down || m_groupIndex == 0 || !parentWidget())
        return;
    for (TFrameButton *b : parentWidget()->findChildren<TFrameButton *>(Qt::FindDirectChildrenOnly)) {
        if (b != this && b->m_groupIndex == m_groupIndex && b->m_down) {
            b->m_down = false;
            b->update();
        }
    }
}

// The name is stored even if no picture is found, and the previous glyph then stays. NumGlyphs is
// not derived from the picture, so a strip needs it set separately.
void TFrameButton::SetResName(const QString &Value)
{
    m_resName = Value;
    if (!Value.trimmed().isEmpty()) {
        const QPixmap pm = LoadNamedBitmap(Value);
        if (!pm.isNull())
            SetGlyph(pm);
    }
}

void TFrameButton::SetUseWinGlyph(bool Value)
{
    m_useWinGlyph = Value;
    update();
}

// The ranges depend on the order of the enumerators: the parts of one kind must stay contiguous
// between the two named ends, or a part would be refused or accepted for the wrong kind.
bool TFrameButton::StyleFitsType(TFrameControlButtonStyle Style, TFrameControlButtonType Type)
{
    switch (Type) {
    case Button:
        return Style >= BUTTON_3STATE && Style <= BUTTON_RADIOMASK;
    case BCaption:
        return Style >= CAPTION_CLOSE && Style <= CAPTION_RESTORE;
    case Menu:
        return Style >= MENU_ARROW && Style <= MENU_CHECK;
    case Scroll:
        return Style >= SCROLL_COMBOBOX && Style <= SCROLL_UP;
    }
    return false;
}

// Set the type before the style. From Button, SetButtonType(Menu) moves a style of BUTTON_CHECK to
// MENU_ARROW, after which SetButtonStyle(MENU_CHECK) is accepted.
void TFrameButton::SetButtonType(TFrameControlButtonType Value)
{
    m_buttonType = Value;
    // The part must belong to the kind; the first part of the kind stands in otherwise.
    if (!StyleFitsType(m_buttonStyle, Value)) {
        switch (Value) {
        case Button:
            m_buttonStyle = BUTTON_3STATE;
            break;
        case BCaption:
            m_buttonStyle = CAPTION_CLOSE;
            break;
        case Menu:
            m_buttonStyle = MENU_ARROW;
            break;
        case Scroll:
            m_buttonStyle = SCROLL_COMBOBOX;
            break;
        }
    }
    update();
}

void TFrameButton::SetButtonStyle(TFrameControlButtonStyle Value)
{
    // A part of another kind is ignored without notice, which keeps type and style a matching pair
    // for PaintWinGlyph.
    if (!StyleFitsType(Value, m_buttonType))
        return;
    m_buttonStyle = Value;
    update();
}

// A combination of fcbs flags, read only while painting. It is separate from m_held and m_down, so
// setting the pushed flag changes the look and not the group.
void TFrameButton::SetButtonState(int Value)
{
    m_buttonState = Value;
    update();
}

// Runs the callback first and the signal second. Mouse and shortcut handling both end here, after
// the group state has changed, so handlers see the new down state.
void TFrameButton::Click()
{
    if (OnClick)
        OnClick(this);
    emit clicked();
}

void TFrameButton::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(Event);
        return;
    }
    // m_pressing records that the press began here and lasts until the release; m_held is only the
    // look, and turns off while the pointer is outside.
    m_pressing = true;
    if (!m_down)
        m_held = true;
    update();
}

void TFrameButton::mouseMoveEvent(QMouseEvent *Event)
{
    if (m_pressing) {
        const bool inside = rect().contains(Event->position().toPoint());
        // A button that is already down has no held look. Comparing with the old value avoids a
        // repaint for each mouse move.
        const bool held = inside && !m_down;
        if (held != m_held) {
            m_held = held;
            update();
        }
    }
    QWidget::mouseMoveEvent(Event);
}

void TFrameButton::mouseReleaseEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton || !m_pressing) {
        QWidget::mouseReleaseEvent(Event);
        return;
    }
    // Both flags are cleared before Click(), so a handler that causes a repaint doesn't find the
    // button still held.
    m_pressing = false;
    const bool inside = rect().contains(Event->position().toPoint());
    m_held = false;
    if (inside) {
        // The click is reported even if SetDown refuses the change, as when the down button of a
        // group without AllowAllUp is clicked again.
        if (m_groupIndex != 0)
            SetDown(!m_down);
        update();
        Click();
    } else {
        update();
    }
}

// On a down button with a handler, the second press is consumed as a double click; m_pressing
// stays false, so the release that follows makes no further click. Otherwise it counts as a normal
// press, and fast clicking loses no clicks.
void TFrameButton::mouseDoubleClickEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton && m_down && OnDblClick)
        OnDblClick(this);
    else
        mousePressEvent(Event);
}

void TFrameButton::enterEvent(QEnterEvent *Event)
{
    m_hot = true;
    if (m_flat)
        update();
    QWidget::enterEvent(Event);
}

void TFrameButton::leaveEvent(QEvent *Event)
{
    m_hot = false;
    if (m_flat)
        update();
    QWidget::leaveEvent(Event);
}

bool TFrameButton::event(QEvent *Event)
{
    if (Event->type() == QEvent::Shortcut) {
        auto *se = static_cast<QShortcutEvent *>(Event);
        // The id tells this button's own grab from others. The key then acts as a completed click:
        // toggle within the group first, Click() after, with no held phase.
        if (se->shortcutId() == m_shortcutId && isEnabled()) {
            if (m_groupIndex != 0)
                SetDown(!m_down);
            Click();
            return true;
        }
    }
    return QWidget::event(Event);
}

// Cuts one picture out of the strip. A 64 x 16 strip of 4 gives pictures 16 wide, so index 2
// starts at x = 32. An index beyond the strip falls back to the normal picture.
QPixmap TFrameButton::GlyphFor(int Index) const
{
    if (m_glyph.isNull())
        return QPixmap();
    const int n = std::clamp(m_numGlyphs, 1, 4);
    const int w = m_glyph.width() / n;
    if (Index >= n)
        Index = 0;
    return m_glyph.copy(Index * w, 0, w, m_glyph.height());
}

void TFrameButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_useWinGlyph)
        PaintWinGlyph(p);
    else
        PaintSpeedButton(p);
}

void TFrameButton::PaintEllipsis(QPainter &P, const QRect &R, bool Pushed)
{
    QStyle::State st = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
    if (Pushed)
        st |= QStyle::State_Sunken;
    if (!(m_buttonState & fcbsFlat))
        DrawBevel(P, style(), R, st, this);
    // The squares sit one pixel higher and more to the left unless the button is pushed.
    PaintEllipsisSquares(P, R.translated(-1, -1), (m_buttonState & fcbsPushed) != 0, isEnabled());
}

// Draws the button as a system control part. Check boxes and radio buttons are complete indicators
// and get no bevel; the other kinds lay a bevel first, left out when flat and not pushed, and put
// the symbol on top.
void TFrameButton::PaintWinGlyph(QPainter &P)
{
    const QRect r = rect();
    // The look is pushed if the state flag says so, or the mouse holds the button, or the group
    // keeps it down.
    const bool pushed = (m_buttonState & fcbsPushed) || m_held || m_down;
    QStyle::State st = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
    if (pushed)
        st |= QStyle::State_Sunken;
    const bool checked = m_buttonState & fcbsChecked;
    QStyle *s = style();

    if (m_buttonType == Button) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = r;
        opt.state = st | (checked ? QStyle::State_On : QStyle::State_Off);
        switch (m_buttonStyle) {
        case BUTTON_3STATE:
        case BUTTON_CHECK:
            s->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &P, this);
            break;
        case BUTTON_RADIO:
        case BUTTON_RADIOIMAGE:
        case BUTTON_RADIOMASK:
            s->drawPrimitive(QStyle::PE_IndicatorRadioButton, &opt, &P, this);
            break;
        case BUTTON_ELLIPSIS:
            PaintEllipsis(P, r, pushed);
            break;
        default:
            if (!(m_buttonState & fcbsFlat) || pushed)
                DrawBevel(P, s, r, st, this);
            break;
        }
        // The kinds below share one bevel step, which would cover the indicators drawn above.
        return;
    }

    if (!(m_buttonState & fcbsFlat) || pushed)
        DrawBevel(P, s, r, st, this);
    // Leaves room for the bevel edge and follows the push by one pixel: 25 x 25 gives 19 x 19 at
    // (3, 3), or at (4, 4) when pushed. The caption parts get r instead, because
    // DrawStandardPixmap makes its own inset and shift.
    const QRect inner = r.adjusted(3, 3, -3, -3).translated(pushed ? 1 : 0, pushed ? 1 : 0);
    switch (m_buttonStyle) {
    case CAPTION_CLOSE:
        DrawStandardPixmap(P, s, QStyle::SP_TitleBarCloseButton, r, isEnabled(), pushed, this);
        break;
    case CAPTION_HELP:
        DrawStandardPixmap(P, s, QStyle::SP_TitleBarContextHelpButton, r, isEnabled(), pushed, this);
        break;
    case CAPTION_MAX:
        DrawStandardPixmap(P, s, QStyle::SP_TitleBarMaxButton, r, isEnabled(), pushed, this);
        break;
    case CAPTION_MIN:
        DrawStandardPixmap(P, s, QStyle::SP_TitleBarMinButton, r, isEnabled(), pushed, this);
        break;
    case CAPTION_RESTORE:
        DrawStandardPixmap(P, s, QStyle::SP_TitleBarNormalButton, r, isEnabled(), pushed, this);
        break;
    case MENU_ARROW:
        DrawArrow(P, s, QStyle::PE_IndicatorArrowRight, inner, st, this);
        break;
    case MENU_BULLET: {
        // A third of the shorter side, at least 2 pixels so that it stays visible: 19 gives a dot
        // of 6.
        const int d = std::max(2, std::min(inner.width(), inner.height()) / 3);
        QRect dot(0, 0, d, d);
        dot.moveCenter(inner.center());
        P.setRenderHint(QPainter::Antialiasing);
        P.setPen(Qt::NoPen);
        P.setBrush(isEnabled() ? QColor(Qt::black) : QColor(128, 128, 128));
        P.drawEllipse(dot);
        break;
    }
    case MENU_CHECK: {
        QStyleOption opt;
        opt.initFrom(this);
        opt.rect = inner;
        opt.state = st | QStyle::State_On;
        s->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &opt, &P, this);
        break;
    }
    case SCROLL_COMBOBOX:
    case SCROLL_DOWN:
        DrawArrow(P, s, QStyle::PE_IndicatorArrowDown, inner, st, this);
        break;
    case SCROLL_UP:
        DrawArrow(P, s, QStyle::PE_IndicatorArrowUp, inner, st, this);
        break;
    case SCROLL_LEFT:
        DrawArrow(P, s, QStyle::PE_IndicatorArrowLeft, inner, st, this);
        break;
    case SCROLL_RIGHT:
        DrawArrow(P, s, QStyle::PE_IndicatorArrowRight, inner, st, this);
        break;
    case SCROLL_SIZEGRIP: {
        QStyleOption opt;
        opt.initFrom(this);
        opt.rect = inner;
        s->drawControl(QStyle::CE_SizeGrip, &opt, &P, this);
        break;
    }
    default:
        break;
    }
}

// Paints in layers: background or flat hover panel, dither, glyph, caption. A flat button at rest
// draws no panel at all, so the parent shows through.
void TFrameButton::PaintSpeedButton(QPainter &P)
{
    const QRect r = rect();
    const bool sunken = m_held || m_down;
    QStyle *s = style();
    if (!m_flat) {
        P.fillRect(r, palette().brush(QPalette::Button));
        DrawBevel(P, s, r, (isEnabled() ? QStyle::State_Enabled : QStyle::State_None) |
                               (sunken ? QStyle::State_Sunken : QStyle::State_None),
                  this);
    } else if (sunken || m_hot) {
        QStyleOptionToolButton opt;
        opt.initFrom(this);
        opt.rect = r;
        opt.state = (isEnabled() ? QStyle::State_Enabled : QStyle::State_None) |
                    (sunken ? QStyle::State_Sunken : QStyle::State_Raised) | QStyle::State_AutoRaise |
                    QStyle::State_MouseOver;
        s->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &P, this);
    }
    // A down button that the mouse is not over is filled with the dither pattern.
    if (m_down && !m_hot)
        P.fillRect(r.adjusted(2, 2, -2, -2), QBrush(palette().color(QPalette::Light), Qt::Dense4Pattern));

    // Picks the picture by state, with disabled before held and held before down. A strip too
    // short for the wanted index shows picture 0: with two pictures a held button asks for 2 and
    // gets 0.
    int index = 0;
    if (!isEnabled())
        index = 1;
    else if (m_held)
        index = m_numGlyphs > 3 ? 3 : 2;
    else if (m_down)
        index = 2;
    // With a single picture there is no disabled one to cut out, so the grey version is generated
    // from it.
    QPixmap glyph = GlyphFor(index < m_numGlyphs ? index : 0);
    if (!glyph.isNull() && !isEnabled() && m_numGlyphs < 2)
        glyph = QIcon(glyph).pixmap(glyph.size(), QIcon::Disabled);

    // Glyph and caption laid out by Layout, Margin and Spacing.
    const QFontMetrics fm = fontMetrics();
    // Builds the text as it will appear, for measuring only. The placeholder protects a doubled
    // ampersand while single ones are removed: "Save && E&xit" becomes "Save & Exit". Measuring
    // m_caption itself would count the markers and make the text too wide.
    QString shown = m_caption;
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(u'&');
    shown.replace(u'\x01', u'&');
    const QSize textSize = shown.isEmpty() ? QSize(0, 0) : fm.size(Qt::TextSingleLine, shown);
    // Layout works in logical pixels, so a 32 pixel glyph with a ratio of 2 takes up 16.
    const QSize glyphSize = glyph.isNull() ? QSize(0, 0) : glyph.size() / glyph.devicePixelRatio();
    const bool horizontal = m_layout == blGlyphLeft || m_layout == blGlyphRight;
    // Spacing counts only between two things; a glyph or a caption alone is centred without it.
    const int spacing = (glyph.isNull() || shown.isEmpty()) ? 0 : m_spacing;
    const int total = horizontal ? glyphSize.width() + spacing + textSize.width()
                                 : glyphSize.height() + spacing + textSize.height();
    const int extent = horizontal ? r.width() : r.height();
    // Width 80, glyph 16, spacing 4 and text 30 make a total of 50 and a margin of 15; with the
    // glyph on the left, the text then starts at 35.
    const int margin = m_margin < 0 ? (extent - total) / 2 : m_margin;
    const int shift = sunken ? 1 : 0;

    QRect glyphRect(QPoint(0, 0), glyphSize);
    QRect textRect(QPoint(0, 0), textSize);
    switch (m_layout) {
    case blGlyphLeft:
        glyphRect.moveTo(margin, (r.height() - glyphSize.height()) / 2);
        textRect.moveTo(margin + glyphSize.width() + spacing, (r.height() - textSize.height()) / 2);
        break;
    case blGlyphRight:
        // Right and bottom layouts start from the far edge: the glyph is placed first and the text
        // is measured back from it, so this order matters.
        glyphRect.moveTo(r.width() - margin - glyphSize.width(), (r.height() - glyphSize.height()) / 2);
        textRect.moveTo(glyphRect.left() - spacing - textSize.width(),
                        (r.height() - textSize.height()) / 2);
        break;
    case blGlyphTop:
        glyphRect.moveTo((r.width() - glyphSize.width()) / 2, margin);
        textRect.moveTo((r.width() - textSize.width()) / 2, margin + glyphSize.height() + spacing);
        break;
    case blGlyphBottom:
        glyphRect.moveTo((r.width() - glyphSize.width()) / 2,
                         r.height() - margin - glyphSize.height());
        textRect.moveTo((r.width() - textSize.width()) / 2,
                        glyphRect.top() - spacing - textSize.height());
        break;
    }
    if (!glyph.isNull())
        P.drawPixmap(glyphRect.translated(shift, shift), glyph);
    if (!shown.isEmpty()) {
        P.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::ButtonText));
        // The original caption is drawn here, because the mnemonic flag needs the markers to
        // underline the letter.
        P.drawText(textRect.translated(shift, shift), Qt::AlignCenter | Qt::TextShowMnemonic,
                   m_caption);
    }
}

// ---------------------------------------------------------------------------------------------
// Resource image

TVTResourceImage::TVTResourceImage(QWidget *Parent) : QLabel(Parent) {}

QString TVTResourceImage::ResourceFolder()
{
    return g_resourceFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_resourceFolder;
}

// Takes effect at the next load. Pictures already shown stay until their own resource is set
// again.
void TVTResourceImage::SetResourceFolder(const QString &Folder)
{
    g_resourceFolder = Folder;
}

// Name and system bitmap exclude each other: a name that isn't empty switches the system bitmap
// off. An empty name leaves it in force, and it is drawn again.
void TVTResourceImage::SetResource(const QString &Value)
{
    m_resource = Value;
    if (!Value.isEmpty())
        m_system = RES_OBM_NONE;
    LoadPicture();
}

void TVTResourceImage::SetSystemResource(TVTSystemBitmapResource Value)
{
    // Only a real change drops the name. Setting RES_OBM_NONE while it is already in force keeps
    // the name and reloads its picture.
    if (Value != m_system)
        m_resource.clear();
    m_system = Value;
    LoadPicture();
}

// Draws the bitmap with the current style in place of loading one. Without a widget, the
// application's style and palette are used. RES_OBM_NONE gives a null pixmap; a value with no case
// below gives a plain square in the button colour.
QPixmap TVTResourceImage::SystemBitmap(TVTSystemBitmapResource Value, const QWidget *Widget)
{
    if (Value == RES_OBM_NONE)
        return QPixmap();
    QStyle *s = Widget ? Widget->style() : QApplication::style();
    QPixmap pm(16, 16);
    pm.fill(Widget ? Widget->palette().color(QPalette::Button)
                   : QApplication::palette().color(QPalette::Button));
    QPainter p(&pm);
    const QRect r = pm.rect();
    const QRect inner = r.adjusted(3, 3, -3, -3);

    // Pressed ("D") and inactive ("I") variants of the arrows.
    bool pressed = false;
    bool inactive = false;
    switch (Value) {
    case RES_OBM_UPARROWD:
    case RES_OBM_DNARROWD:
    case RES_OBM_RGARROWD:
    case RES_OBM_LFARROWD:
    case RES_OBM_REDUCED:
    case RES_OBM_ZOOMD:
    case RES_OBM_RESTORED:
        pressed = true;
        break;
    case RES_OBM_UPARROWI:
    case RES_OBM_DNARROWI:
    case RES_OBM_RGARROWI:
    case RES_OBM_LFARROWI:
        inactive = true;
        break;
    default:
        break;
    }
    const QStyle::State st = (inactive ? QStyle::State_None : QStyle::State_Enabled) |
                             (pressed ? QStyle::State_Sunken : QStyle::State_None);
    // A pressed arrow moves one pixel right and down, as on the button itself.
    const QRect arrowRect = inner.translated(pressed ? 1 : 0, pressed ? 1 : 0);

    switch (Value) {
    case RES_OBM_UPARROW:
    case RES_OBM_UPARROWD:
    case RES_OBM_UPARROWI:
    case RES_OBM_OLD_UPARROW:
        DrawBevel(p, s, r, st, Widget);
        DrawArrow(p, s, QStyle::PE_IndicatorArrowUp, arrowRect, st, Widget);
        break;
    case RES_OBM_DNARROW:
    case RES_OBM_DNARROWD:
    case RES_OBM_DNARROWI:
    case RES_OBM_OLD_DNARROW:
    case RES_OBM_COMBO:
        DrawBevel(p, s, r, st, Widget);
        DrawArrow(p, s, QStyle::PE_IndicatorArrowDown, arrowRect, st, Widget);
        break;
    case RES_OBM_RGARROW:
    case RES_OBM_RGARROWD:
    case RES_OBM_RGARROWI:
    case RES_OBM_OLD_RGARROW:
        DrawBevel(p, s, r, st, Widget);
        DrawArrow(p, s, QStyle::PE_IndicatorArrowRight, arrowRect, st, Widget);
        break;
    case RES_OBM_LFARROW:
    case RES_OBM_LFARROWD:
    case RES_OBM_LFARROWI:
    case RES_OBM_OLD_LFARROW:
        DrawBevel(p, s, r, st, Widget);
        DrawArrow(p, s, QStyle::PE_IndicatorArrowLeft, arrowRect, st, Widget);
        break;
    // No bevel here: the arrow stands directly on the button colour, in its normal state.
    case RES_OBM_MNARROW:
        DrawArrow(p, s, QStyle::PE_IndicatorArrowRight, inner, QStyle::State_Enabled, Widget);
        break;
    case RES_OBM_CLOSE:
    case RES_OBM_OLD_CLOSE:
        DrawStandardPixmap(p, s, QStyle::SP_TitleBarCloseButton, r, true, false, Widget);
        break;
    case RES_OBM_REDUCE:
    case RES_OBM_REDUCED:
    case RES_OBM_OLD_REDUCE:
        DrawBevel(p, s, r, st, Widget);
        DrawStandardPixmap(p, s, QStyle::SP_TitleBarMinButton, r, true, pressed, Widget);
        break;
    case RES_OBM_ZOOM:
    case RES_OBM_ZOOMD:
    case RES_OBM_OLD_ZOOM:
        DrawBevel(p, s, r, st, Widget);
        DrawStandardPixmap(p, s, QStyle::SP_TitleBarMaxButton, r, true, pressed, Widget);
        break;
    case RES_OBM_RESTORE:
    case RES_OBM_RESTORED:
    case RES_OBM_OLD_RESTORE:
        DrawBevel(p, s, r, st, Widget);
        DrawStandardPixmap(p, s, QStyle::SP_TitleBarNormalButton, r, true, pressed, Widget);
        break;
    case RES_OBM_SIZE:
    case RES_OBM_BTSIZE: {
        QStyleOption opt;
        opt.rect = r;
        opt.state = QStyle::State_Enabled;
        s->drawControl(QStyle::CE_SizeGrip, &opt, &p, Widget);
        break;
    }
    case RES_OBM_CHECK: {
        QStyleOption opt;
        opt.rect = inner;
        opt.state = QStyle::State_Enabled | QStyle::State_On;
        s->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &opt, &p, Widget);
        break;
    }
    case RES_OBM_CHECKBOXES: {
        QStyleOptionButton opt;
        opt.rect = r;
        opt.state = QStyle::State_Enabled | QStyle::State_Off;
        s->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, Widget);
        break;
    }
    case RES_OBM_BTNCORNERS:
        DrawBevel(p, s, r, QStyle::State_Enabled, Widget);
        break;
    default:
        break;
    }
    // The painter must let go of the pixmap before it is returned to the caller.
    p.end();
    return pm;
}

// A system bitmap comes first and ends the search. The name is tried only without one, which
// SetResource ensures by resetting m_system.
void TVTResourceImage::LoadPicture()
{
    // Nothing that can be loaded leaves the stored picture as it is.
    if (m_system != RES_OBM_NONE) {
        const QPixmap pm = SystemBitmap(m_system, this);
        if (!pm.isNull()) {
            setPixmap(pm);
            return;
        }
    }
    if (!m_resource.trimmed().isEmpty()) {
        const QPixmap pm = LoadNamedBitmap(m_resource);
        if (!pm.isNull())
            setPixmap(pm);
    }
}
