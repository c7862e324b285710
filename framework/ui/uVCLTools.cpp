/*
 * Runs a line edit with an optional button at its right end and typed number, date or time
 * contents, a combo box with a parallel value list, a table kept as lines of separated fields, and
 * the check marks of list items. In the line edit the text itself is the value: getters parse it,
 * setters write it formatted, and ValidateEdit chains the two, so leaving the field normalises the
 * entry. Its mouse handlers set the pressed flag that paintEvent draws. In the table the fixed
 * rows stay out of the file, while fixed columns are loaded and saved like the others.
 */
#include "uVCLTools.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTreeWidgetItem>

#include <cmath>
#include <limits>

namespace {

const QChar DecimalComma = u',';

// Text of the frame-control look drawn on the button of a combo edit.
QStyle::StandardPixmap TitleBarPixmap(TComboEditStyle Style)
{
    // paintEvent asks only for the three styles named here; the default just gives the other
    // styles a result.
    switch (Style) {
    case esWindow:
        return QStyle::SP_TitleBarMaxButton;
    case esHelp:
        return QStyle::SP_TitleBarContextHelpButton;
    case esCross:
        return QStyle::SP_TitleBarCloseButton;
    default:
        return QStyle::SP_CustomBase;
    }
}

} // namespace

// Three small squares of the ellipsis look, shared with the frame button.
void PaintEllipsisSquares(QPainter &P, const QRect &R, bool Shifted, bool Enabled)
{
    // In a rectangle 16 wide and 20 high, side is 20 / 8 = 2 and total 10, so the squares start 3,
    // 7 and 11 pixels from the left and 9 from the top. The minimum of 1 keeps them visible below
    // a height of 8.
    const int side = std::max(1, R.height() / 8);
    const int total = 5 * side; // three squares, each two sides from the next
    int x = R.left() + (R.width() - total) / 2;
    int y = R.top() + (R.height() - side) / 2;
    if (Shifted) {
        ++x;
        ++y;
    }
    for (int i = 0; i < 3; ++i) {
        const QRect sq(x + i * 2 * side, y, side, side);
        // The white square, one pixel down and right, has to come before the grey one: what still
        // shows of it gives the disabled look its light edge.
        if (!Enabled)
            P.fillRect(sq.translated(1, 1), Qt::white);
        P.fillRect(sq, Enabled ? QColor(Qt::black) : QColor(128, 128, 128));
    }
}

// ---------------------------------------------------------------------------------------------
// Combo edit

TComboEdit::TComboEdit(QWidget *Parent) : QLineEdit(Parent)
{
    m_colorDef = palette().color(QPalette::Base);
    // Without tracking, Qt reports moves only while a mouse button is held, and the cursor would
    // not change when it passes over the button.
    setMouseTracking(true);
}

void TComboEdit::SetEditStyle(TComboEditStyle Value)
{
    m_editStyle = Value;
    // The room kept free for the button depends on the style, so the margins have to follow each
    // change of it.
    UpdateMargins();
    update();
}

void TComboEdit::SetEditButtonWidth(int Value)
{
    if (Value < 4)
        return;
    m_buttonWidth = Value;
    UpdateMargins();
    update();
}

void TComboEdit::UpdateMargins()
{
    // The text area ends one pixel left of the button.
    setTextMargins(0, 0, m_editStyle == esSimple ? 0 : m_buttonWidth + 1, 0);
}

QRect TComboEdit::ButtonRect() const
{
    // The null rectangle contains no point, so hit tests fail for a field without a button.
    if (m_editStyle == esSimple)
        return QRect();
    const int border = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this)
                                  : 0;
    // Both corners belong to the rectangle, hence the extra - 1. A field of 100 x 22 with a border
    // of 1 and a button width of 16 gives x 83 to 98 and y 1 to 20.
    return QRect(QPoint(width() - border - m_buttonWidth, border),
                 QPoint(width() - border - 1, height() - border - 1));
}

void TComboEdit::SetfmtDecimals(int Value)
{
    // Whole-number, date and time fields always write without decimals.
    if (m_fmtStyle == efsInteger || m_fmtStyle == efsDate || m_fmtStyle == efsLongTime ||
        m_fmtStyle == efsShortTime)
        Value = 0;
    // The text is not rewritten here; a new number of decimals shows when a value is next set or
    // the field is validated.
    m_fmtDecimals = std::max(0, Value);
}

void TComboEdit::SetfmtEnableEmpty(bool Value)
{
    // An unchanged value has to stop here, because ApplyStyle discards the text of the field.
    if (Value == m_enableEmpty)
        return;
    m_enableEmpty = Value;
    ApplyStyle(m_fmtStyle);
}

void TComboEdit::SetfmtStyle(TComboEditFmtStyle Value)
{
    // Setting the style the field already has is not skipped: it, too, discards the text and
    // starts again from the style's initial contents.
    ApplyStyle(Value);
}

void TComboEdit::ApplyStyle(TComboEditFmtStyle Value)
{
    m_switching = true;
    {
        // Listeners of the field's signals see neither the clearing nor the new initial text.
        // OnValidate is a plain callback and still runs through ValidateEdit below.
        const QSignalBlocker block(this);
        // Mask, validator and placeholder of the former style go first; with the old mask still
        // set, clear() would leave its separators in the text.
        setInputMask(QString());
        setValidator(nullptr);
        setPlaceholderText(QString());
        clear();
        const QString ts = TimeSeparator();
        switch (Value) {
        case efsDefault:
            break;
        case efsInteger:
            m_fmtDecimals = 0;
            break;
        case efsFloat:
        case efsEinheit:
            break;
        case efsDate:
            m_fmtDecimals = 0;
            m_fmtLength = 0;
            // Always the German form, whatever the desktop's language: a mask built from the
            // locale's separators showed "17  2 026" where the locale writes no dots.
            setValidator(new QRegularExpressionValidator(GermanDateInput(), this));
            setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
            break;
        case efsLongTime:
            m_fmtDecimals = 0;
            m_fmtLength = 0;
            break;
        case efsShortTime:
            m_fmtDecimals = 0;
            m_fmtLength = 0;
            // In a Qt mask "0" is an optional digit and "9" a required one: the first form accepts
            // four blank places, the second wants at least the last digit of hours and minutes.
            // The character after the semicolon stands for a blank place, here a space.
            setInputMask(m_enableEmpty ? QStringLiteral("00") + ts + QStringLiteral("00; ")
                                       : QStringLiteral("09") + ts + QStringLiteral("09; "));
            break;
        }
        // This has to be set before ValidateEdit, which chooses the conversion by it.
        m_fmtStyle = Value;
        // The field shows the zero value of its style (a date field "30.12.1899").
        ValidateEdit();
    }
    m_switching = false;
}

QString TComboEdit::FilterDecimalText(const QString &Text)
{
    // A minus counts as leading as long as nothing has been kept, so "  -3.5 kg" becomes "-3,5",
    // while "5-3" becomes "53".
    QString out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            out += c;
        else if (c == u',' || c == u'.')
            out += DecimalComma;
        else if (c == u'-' && out.isEmpty())
            out += c;
    }
    return out;
}

double TComboEdit::GetFloatValue() const
{
    const double v = StrToFloatSafe(text(), 0.0);
    // Only the value read is changed to 0; the text keeps its minus until the field is validated.
    if (v < 0 && !m_allowNegative)
        return 0.0;
    return v;
}

int TComboEdit::GetIntValue() const
{
    // Decimals are cut towards zero, so "12,9" reads as 12. The range is checked before the cast,
    // because converting a double that does not fit into an int is undefined; such a number reads
    // as 0, not as the nearest limit.
    const double v = std::trunc(GetFloatValue());
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return 0;
    return int(v);
}

void TComboEdit::SetFloatValue(double Value)
{
    // Infinity and NaN have no digits to write and are stored as 0.
    if (!std::isfinite(Value))
        Value = 0.0;
    if (Value < 0 && !m_allowNegative)
        Value = 0.0;
    const int decimals = m_fmtStyle == efsInteger ? 0 : m_fmtDecimals;
    QString s = FloatToStrFixed(Value, decimals, DecimalComma);
    if (s.size() < m_fmtLength)
        s = QString(m_fmtLength - s.size(), u' ') + s;
    setText(FilterDecimalText(s));
}

void TComboEdit::SetIntValue(int Value)
{
    // This is the rule GetFloatValue applies when reading, so the field does not show a negative
    // number that would read back as 0.
    if (Value < 0 && !m_allowNegative)
        Value = 0;
    QString s = QString::number(Value);
    if (s.size() < m_fmtLength)
        s = QString(m_fmtLength - s.size(), u' ') + s;
    setText(FilterDecimalText(s));
}

std::optional<QDate> TComboEdit::ReadGermanDate(const QString &Text)
{
    const QString t = Text.trimmed();
    int day = 0, month = 0, year = 0;
    // The flags start as true so that a part that is not converted, such as an omitted year, does
    // not count as an error.
    bool ok[3] = {true, true, true};
    if (!t.contains(QLatin1Char('.'))) {
        // Digits only: "TTMMJJJJ" or "TTMMJJ".
        if (t.size() != 8 && t.size() != 6)
            return std::nullopt;
        // "010524" gives day 1, month 5 and year 24; "01052024" gives the year 2024 directly.
        day = t.left(2).toInt(&ok[0]);
        month = t.mid(2, 2).toInt(&ok[1]);
        year = t.mid(4).toInt(&ok[2]);
        // Two-digit years from 00 to 49 fall into 2000 to 2049, those from 50 to 99 into 1950 to
        // 1999.
        if (t.size() == 6)
            year += year < 50 ? 2000 : 1900;
    } else {
        const QStringList parts = t.split(QLatin1Char('.'));
        // The text contains a dot, so split gives at least two parts and parts[1] exists. A
        // trailing dot, as in "01.05.", gives an empty third part.
        if (parts.size() > 3 || parts[0].isEmpty() || parts[1].isEmpty())
            return std::nullopt;
        day = parts[0].toInt(&ok[0]);
        month = parts[1].toInt(&ok[1]);
        const QString y = parts.size() == 3 ? parts[2] : QString();
        if (y.isEmpty()) {
            year = CurrentYear(); // "01.05." is this year's 1 May
        } else if (y.size() == 2) {
            year = y.toInt(&ok[2]);
            year += year < 50 ? 2000 : 1900;
        } else if (y.size() == 4) {
            year = y.toInt(&ok[2]);
        } else {
            // A year of one, three or more than four digits is refused, not guessed.
            return std::nullopt;
        }
    }
    // QDate takes impossible values without complaint and becomes invalid, so "31.02.2024" is
    // caught by isValid below.
    const QDate d(year, month, day);
    if (!ok[0] || !ok[1] || !ok[2] || !d.isValid())
        return std::nullopt;
    return d;
}

// The pattern is looser than ReadGermanDate: "99.99." may be typed and is later read as no date.
// It has no anchors because QRegularExpressionValidator matches the whole text; any other use has
// to add them.
QRegularExpression TComboEdit::GermanDateInput()
{
    // What may stand in the field while typing: "TT.MM.JJJJ" with one or two digits for day and
    // month, the year optional, or the date's digits alone.
    return QRegularExpression(QStringLiteral("\\d{0,2}(\\.\\d{0,2}(\\.\\d{0,4})?)?|\\d{0,8}"));
}

TDateTime TComboEdit::GetDateValue() const
{
    // No date and day number 0 give the same result; a caller who must tell them apart needs
    // ReadGermanDate.
    const std::optional<QDate> d = ReadGermanDate(text());
    if (!d)
        return 0.0;
    return DateToDayNumber(*d);
}

void TComboEdit::SetDateValue(TDateTime Value)
{
    // A day number without a valid date empties the field, whereas SetTimeValue falls back to
    // midnight.
    const QDate d = DayNumberToDate(Value);
    setText(d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString());
}

TDateTime TComboEdit::GetTimeValue() const
{
    const std::optional<QTime> t = TextToTime(text());
    if (!t)
        return 0.0;
    // A time is a fraction of the day's 86,400,000 milliseconds: six o'clock is 21,600,000 of
    // them, thus 0.25.
    return t->msecsSinceStartOfDay() / 86400000.0;
}

void TComboEdit::SetTimeValue(TDateTime Value)
{
    if (!std::isfinite(Value))
        Value = 0.0;
    const QTime t = DayNumberToTime(Value);
    const QString ts = TimeSeparator();
    // Only the long style shows seconds. In every other style they are lost from the text, so
    // GetTimeValue afterwards returns the full minute.
    const QString fmt = m_fmtStyle == efsLongTime
                            ? QStringLiteral("hh") + ts + QStringLiteral("mm") + ts + QStringLiteral("ss")
                            : QStringLiteral("hh") + ts + QStringLiteral("mm");
    setText((t.isValid() ? t : QTime(0, 0)).toString(fmt));
}

bool TComboEdit::ValidateEdit()
{
    // The callback comes first, so a text it changes is still normalised below. It also runs on
    // each change of style, not only when the user leaves the field.
    if (OnValidate)
        OnValidate(this);
    switch (m_fmtStyle) {
    case efsDefault:
        return inputMask().isEmpty() || hasAcceptableInput();
    case efsInteger:
        // Reading and writing back is the normalisation: "12,9" is read as 12 and written as "12",
        // and an unreadable text becomes "0".
        SetIntValue(GetIntValue());
        break;
    case efsFloat:
        SetFloatValue(GetFloatValue());
        break;
    case efsDate:
        SetDateValue(GetDateValue());
        break;
    case efsLongTime:
    case efsShortTime:
        SetTimeValue(GetTimeValue());
        break;
    case efsEinheit:
        break;
    }
    return true;
}

void TComboEdit::SetColorDef(const QColor &Value)
{
    // A colour of 0 stored in old forms means the normal field colour.
    m_colorDef = Value.isValid() ? Value : QApplication::palette().color(QPalette::Base);
    UpdateColour();
}

void TComboEdit::SetVisibleDisabled(bool Value)
{
    m_visibleDisabled = Value;
    // The state has to change before UpdateColour, which picks the colour by isEnabled(). A direct
    // call of setEnabled leaves the background as it was last set.
    setEnabled(!Value);
    UpdateColour();
}

void TComboEdit::UpdateColour()
{
    // Starting from the field's own palette keeps its other colours; the background is set alike
    // in all three groups, so it does not change with the window's activation.
    QPalette pal = palette();
    const QColor c = isEnabled() ? m_colorDef : QApplication::palette().color(QPalette::Button);
    pal.setColor(QPalette::Active, QPalette::Base, c);
    pal.setColor(QPalette::Inactive, QPalette::Base, c);
    pal.setColor(QPalette::Disabled, QPalette::Base, c);
    setPalette(pal);
}

void TComboEdit::SetPressed(bool Value)
{
    // Mouse moves during a drag come here again and again; only a real change causes a repaint.
    if (m_pressed == Value)
        return;
    m_pressed = Value;
    update();
}

void TComboEdit::paintEvent(QPaintEvent *Event)
{
    // The base class paints the whole field first, then the button is drawn over its right end.
    QLineEdit::paintEvent(Event);
    if (m_editStyle == esSimple)
        return;
    const QRect r = ButtonRect();
    QPainter p(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = r;
    // initFrom copies the state of the field, and its focus must not draw a focus frame on the
    // button.
    opt.state &= ~QStyle::State_HasFocus;
    if (isEnabled())
        opt.state |= QStyle::State_Enabled;
    else
        opt.state &= ~QStyle::State_Enabled;
    opt.state |= m_pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
    switch (m_editStyle) {
    case esDropDown: {
        QStyleOption arrow = opt;
        // The arrow is inset by 3 pixels on each side and moves one pixel right and down while
        // pressed.
        arrow.rect = r.adjusted(3, 3, -3, -3).translated(m_pressed ? 1 : 0, m_pressed ? 1 : 0);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
        break;
    }
    case esWindow:
    case esHelp:
    case esCross: {
        const QIcon icon = style()->standardIcon(TitleBarPixmap(m_editStyle), &opt, this);
        // A button of 16 x 20 gets a picture of 12 x 12. At the smallest button width of 4 the
        // subtraction gives 0, so the minimum of 1 is needed.
        const int side = std::max(1, std::min(r.width(), r.height()) - 4);
        const QPixmap pm =
            icon.pixmap(QSize(side, side), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        QRect target(0, 0, side, side);
        target.moveCenter(r.center());
        if (m_pressed)
            target.translate(1, 1);
        p.drawPixmap(target, pm);
        break;
    }
    case esEllipsis:
        PaintEllipsisSquares(p, r, m_pressed, isEnabled());
        break;
    // esButton ends here and shows the bare button face.
    default:
        break;
    }
}

void TComboEdit::mousePressEvent(QMouseEvent *Event)
{
    if (m_editStyle != esSimple && Event->button() == Qt::LeftButton &&
        ButtonRect().contains(Event->position().toPoint())) {
        // Flag, pressed look and focus are set before the callback, so its handler finds the
        // button down. The base class does not get this press, which would move the text cursor.
        m_pressStartedOnButton = true;
        SetPressed(true);
        setFocus(Qt::MouseFocusReason);
        if (OnButtonDown)
            OnButtonDown(this, m_editStyle);
        return;
    }
    // A drag that begins in the text must not be taken for one that began on the button.
    m_pressStartedOnButton = false;
    QLineEdit::mousePressEvent(Event);
}

void TComboEdit::mouseDoubleClickEvent(QMouseEvent *Event)
{
    // Qt sends the second press of a quick pair as a double click, so it is handled like a press;
    // otherwise every second fast click would be lost.
    if (m_editStyle != esSimple && Event->button() == Qt::LeftButton &&
        ButtonRect().contains(Event->position().toPoint())) {
        m_pressStartedOnButton = true;
        SetPressed(true);
        if (OnButtonDown)
            OnButtonDown(this, m_editStyle);
        return;
    }
    QLineEdit::mouseDoubleClickEvent(Event);
}

void TComboEdit::mouseMoveEvent(QMouseEvent *Event)
{
    const bool over = m_editStyle != esSimple && ButtonRect().contains(Event->position().toPoint());
    setCursor(over ? Qt::ArrowCursor : Qt::IBeamCursor);
    // While a press that began on the button is held, the button rises when the mouse leaves it
    // and sinks again on return, and no text is selected.
    if (m_pressStartedOnButton && (Event->buttons() & Qt::LeftButton)) {
        SetPressed(over);
        return;
    }
    QLineEdit::mouseMoveEvent(Event);
}

void TComboEdit::mouseReleaseEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton && m_pressStartedOnButton) {
        // Both flags are reset before OnButtonUp, so the handler finds the button up. A release
        // outside the button skips the callback, though OnButtonDown has already run.
        m_pressStartedOnButton = false;
        SetPressed(false);
        if (ButtonRect().contains(Event->position().toPoint())) {
            if (OnButtonUp)
                OnButtonUp(this, m_editStyle);
        }
        // The base class never saw the press, so it does not get the release either.
        return;
    }
    QLineEdit::mouseReleaseEvent(Event);
}

void TComboEdit::keyPressEvent(QKeyEvent *Event)
{
    // Alt with the up or down arrow works the button from the keyboard; the pressed look stays
    // unchanged.
    if (m_editStyle != esSimple && (Event->modifiers() & Qt::AltModifier) &&
        (Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down)) {
        if (OnButtonDown)
            OnButtonDown(this, m_editStyle);
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TComboEdit::keyReleaseEvent(QKeyEvent *Event)
{
    // Alt still has to be held when the arrow key is let go for OnButtonUp to run.
    if (m_editStyle != esSimple && (Event->modifiers() & Qt::AltModifier) &&
        (Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down)) {
        if (OnButtonUp)
            OnButtonUp(this, m_editStyle);
        return;
    }
    QLineEdit::keyReleaseEvent(Event);
}

void TComboEdit::focusInEvent(QFocusEvent *Event)
{
    QLineEdit::focusInEvent(Event);
}

void TComboEdit::focusOutEvent(QFocusEvent *Event)
{
    QLineEdit::focusOutEvent(Event);
    if (!ValidateEdit())
        QApplication::beep(); // an incomplete mask is left as typed
}

// ---------------------------------------------------------------------------------------------
// Combo box with values

TExtComboBox::TExtComboBox(QWidget *Parent) : QComboBox(Parent) {}

void TExtComboBox::SelectItem(const QString &Text, int Index)
{
    // Clearing first leaves nothing selected when neither Text nor Index fits. MatchFixedString
    // ignores case, so "abc" also finds "ABC".
    setCurrentIndex(-1);
    const int found = findText(Text, Qt::MatchFixedString);
    if (found >= 0)
        setCurrentIndex(found);
    else if (Index >= 0 && Index < count())
        setCurrentIndex(Index);
}

QString TExtComboBox::SelectedValue() const
{
    const int i = currentIndex();
    // The index is checked against Values, not count(), because callers fill the two lists
    // separately.
    return i >= 0 && i < Values.size() ? Values.at(i) : QString();
}

void TExtComboBox::hidePopup()
{
    // The base class closes the list first, so OnCloseUp runs with the popup already gone.
    QComboBox::hidePopup();
    if (OnCloseUp)
        OnCloseUp(this);
}

// ---------------------------------------------------------------------------------------------
// Display grid

TDisplayDataGrid::TDisplayDataGrid(QWidget *Parent) : QTableWidget(Parent)
{
    // The titles are ordinary cells in the fixed rows, so Qt's own headers stay hidden.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setColumnCount(2);
    setRowCount(2);
    StyleFixedCells();
    SetReadOnly(false);
}

void TDisplayDataGrid::SetReadOnly(bool Value)
{
    m_readOnly = Value;
    // This governs editing by the user only; SetCells and LoadFromFile still write to a read-only
    // grid.
    setEditTriggers(Value ? QAbstractItemView::NoEditTriggers
                          : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
}

void TDisplayDataGrid::SetTitleStrings(const QString &Value)
{
    m_titles = Value;
    ApplyTitles();
}

void TDisplayDataGrid::ApplyTitles()
{
    // Without a fixed row, row 0 holds data that the titles would overwrite.
    if (m_titles.isEmpty() || rowCount() <= 1 || m_fixedRows < 1)
        return;
    const QStringList titles =
        DisplayTable::SplitLine(m_titles, Trenner.isEmpty() ? DisplayTable::DefaultTrenner : Trenner,
                                columnCount());
    // Only row 0 gets titles, even with several fixed rows; a column without a title of its own is
    // set to empty text.
    for (int col = 0; col < columnCount(); ++col)
        SetCells(col, 0, titles.value(col));
}

void TDisplayDataGrid::SetColCount(int Value)
{
    setColumnCount(std::max(1, Value));
    StyleFixedCells();
    ApplyTitles();
}

void TDisplayDataGrid::SetRowCount(int Value)
{
    // The titles are not written again here. A grid that grows from one row needs ApplyTitles
    // afterwards, as LoadFromFile does.
    setRowCount(std::max(1, Value));
    StyleFixedCells();
}

void TDisplayDataGrid::SetFixedRows(int Value)
{
    // The count may exceed the number of rows; then every cell is a title cell.
    m_fixedRows = std::max(0, Value);
    StyleFixedCells();
}

void TDisplayDataGrid::SetFixedCols(int Value)
{
    m_fixedCols = std::max(0, Value);
    StyleFixedCells();
}

QString TDisplayDataGrid::Cells(int ACol, int ARow) const
{
    // Column comes first here but row first in Qt, so the arguments swap places. A cell without an
    // item reads as empty.
    const QTableWidgetItem *it = item(ARow, ACol);
    return it ? it->text() : QString();
}

void TDisplayDataGrid::SetCells(int ACol, int ARow, const QString &Value)
{
    if (ACol < 0 || ARow < 0 || ACol >= columnCount() || ARow >= rowCount())
        return;
    QTableWidgetItem *it = item(ARow, ACol);
    if (!it) {
        // The table takes ownership of the new item, which starts with Qt's default flags and
        // colour; in the fixed area it therefore has to be styled.
        setItem(ARow, ACol, new QTableWidgetItem(Value));
        if (ARow < m_fixedRows || ACol < m_fixedCols)
            StyleFixedCells();
        return;
    }
    it->setText(Value);
}

void TDisplayDataGrid::StyleFixedCells()
{
    // Fixed rows and columns are the titles: shown like buttons and never edited.
    const QBrush face = palette().brush(QPalette::Button);
    for (int row = 0; row < rowCount(); ++row) {
        for (int col = 0; col < columnCount(); ++col) {
            const bool fixed = row < m_fixedRows || col < m_fixedCols;
            QTableWidgetItem *it = item(row, col);
            if (!it) {
                // Data cells need no item to be empty; only title cells must have one to carry
                // flags and background.
                if (!fixed)
                    continue;
                it = new QTableWidgetItem();
                setItem(row, col, it);
            }
            if (fixed) {
                it->setFlags(Qt::ItemIsEnabled);
                it->setBackground(face);
            } else {
                // Cells that were titles before the fixed area shrank become editable again and
                // lose the button colour.
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
                it->setBackground(QBrush());
            }
        }
    }
}

bool TDisplayDataGrid::LoadFromFile(const QString &FileName)
{
    // The default separator is stored in Trenner, so it also applies to later loads and saves.
    if (Trenner.isEmpty())
        Trenner = DisplayTable::DefaultTrenner;
    // An unreadable file is treated like an empty one.
    const QStringList lines = DisplayTable::ReadLines(FileName).value_or(QStringList());
    if (lines.isEmpty()) {
        SetRowCount(m_fixedRows + 1);
        // The one data row must not keep the values of a table loaded before.
        for (int col = 0; col < columnCount(); ++col)
            SetCells(col, m_fixedRows, QString());
        ApplyTitles();
        return false;
    }
    SetRowCount(int(lines.size()) + m_fixedRows);
    for (int i = 0; i < lines.size(); ++i) {
        const int row = m_fixedRows + i;
        const QStringList fields = DisplayTable::SplitLine(lines.at(i), Trenner, columnCount());
        for (int col = 0; col < columnCount(); ++col) {
            // OnLoadCellValue gets this copy by reference and may replace it before it reaches the
            // cell. Fields missing from a short line are empty.
            QString value = fields.value(col);
            if (OnLoadCellValue)
                OnLoadCellValue(this, col, row, value);
            SetCells(col, row, value);
        }
    }
    ApplyTitles();
    return true;
}

bool TDisplayDataGrid::SaveToFile(const QString &FileName)
{
    if (Trenner.isEmpty())
        Trenner = DisplayTable::DefaultTrenner;
    QStringList lines;
    for (int row = m_fixedRows; row < rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < columnCount(); ++col) {
            // OnSaveCellValue changes only this copy, so the file may differ from what the grid
            // shows.
            QString value = Cells(col, row);
            if (OnSaveCellValue)
                OnSaveCellValue(this, col, row, value);
            cells.append(value);
        }
        lines.append(DisplayTable::JoinLine(cells, Trenner));
    }
    return DisplayTable::WriteLines(FileName, lines);
}

// ---------------------------------------------------------------------------------------------
// Check marks of list items

bool GetItemChecked(const QTreeWidgetItem *Item)
{
    if (!Item)
        return false;
    const QVariant v = Item->data(0, Qt::CheckStateRole);
    // An item without a stored check state counts as checked, as does a partially checked one; a
    // null item counts as unchecked.
    return !v.isValid() || v.toInt() != Qt::Unchecked;
}

void SetItemChecked(QTreeWidgetItem *Item, bool Value)
{
    // Storing a state in column 0 also makes the check box appear on an item that had none.
    if (Item)
        Item->setCheckState(0, Value ? Qt::Checked : Qt::Unchecked);
}

bool GetItemChecked(const QListWidgetItem *Item)
{
    if (!Item)
        return false;
    const QVariant v = Item->data(Qt::CheckStateRole);
    // The rule is the same as for tree items; list items have no column to name.
    return !v.isValid() || v.toInt() != Qt::Unchecked;
}

void SetItemChecked(QListWidgetItem *Item, bool Value)
{
    if (Item)
        Item->setCheckState(Value ? Qt::Checked : Qt::Unchecked);
}
