#pragma once
// Input controls of the dialogs: the combo edit (typed number, date and time fields with the
// German decimal comma), the combo box with a parallel value list, the display grid of the "@"
// parameter tables, the frame button, the resource image and the list-item check marks.
// The widget-free parts (table lines, keyed record list, file-backed list) are in uVCLToolsData.

#include "uSysTools.h"
#include "uVCLToolsData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QTableWidget>
#include <QWidget>

#include <functional>
#include <optional>

class QListWidgetItem;
class QTreeWidgetItem;

// ---------------------------------------------------------------------------------------------
// Combo edit

enum TComboEditStyle { esSimple, esButton, esDropDown, esWindow, esHelp, esEllipsis, esCross };
enum TComboEditFmtStyle {
    efsDefault,
    efsInteger,
    efsFloat,
    efsDate,
    efsLongTime,
    efsShortTime,
    efsEinheit
};

class TComboEdit;
using TComboButtonPressed = std::function<void(TComboEdit *Sender, TComboEditStyle EditStyle)>;
using TComboNotifyEvent = std::function<void(TComboEdit *Sender)>;

class TComboEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TComboEdit(QWidget *Parent = nullptr);

    TComboEditStyle EditStyle() const { return m_editStyle; }
    void SetEditStyle(TComboEditStyle Value);
    int EditButtonWidth() const { return m_buttonWidth; }
    void SetEditButtonWidth(int Value); // values below 4 are ignored

    TComboEditFmtStyle fmtStyle() const { return m_fmtStyle; }
    void SetfmtStyle(TComboEditFmtStyle Value);
    int fmtLength() const { return m_fmtLength; }
    void SetfmtLength(int Value) { m_fmtLength = Value; }
    int fmtDecimals() const { return m_fmtDecimals; }
    void SetfmtDecimals(int Value);
    bool fmtAllowNegative() const { return m_allowNegative; }
    void SetfmtAllowNegative(bool Value) { m_allowNegative = Value; }
    bool fmtEnableEmpty() const { return m_enableEmpty; }
    void SetfmtEnableEmpty(bool Value);

    QColor ColorDef() const { return m_colorDef; }
    void SetColorDef(const QColor &Value);
    bool VisibleDisabled() const { return m_visibleDisabled; }
    void SetVisibleDisabled(bool Value);

    TComboButtonPressed OnButtonDown;
    TComboButtonPressed OnButtonUp;
    TComboNotifyEvent OnValidate;

    // Typed access; unreadable text reads as 0 and never raises.
    double GetFloatValue() const;
    void SetFloatValue(double Value);
    int GetIntValue() const;
    void SetIntValue(int Value);
    // A date field reads and writes "TT.MM.JJJJ" whatever the desktop's language; it also
    // takes "T.M.JJ", "TT.MM." (this year) and the digits alone ("TTMMJJJJ"). 0 when empty or no date.
    TDateTime GetDateValue() const;
    void SetDateValue(TDateTime Value);
    static std::optional<QDate> ReadGermanDate(const QString &Text);
    static QRegularExpression GermanDateInput();
    TDateTime GetTimeValue() const;
    void SetTimeValue(TDateTime Value);

    // Normalises the text to the field's style (also run when the field is left). False only for
    // a masked default field whose mask is incomplete.
    bool ValidateEdit();

    // Keeps the digits and "," of a written number, turns "." into ",", keeps a leading minus and
    // drops everything else.
    static QString FilterDecimalText(const QString &Text);

    // Whether the button is shown pressed.
    bool ButtonPressed() const { return m_pressed; }
    // The button's rectangle inside the field (empty for esSimple).
    QRect ButtonRect() const;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void keyReleaseEvent(QKeyEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    void ApplyStyle(TComboEditFmtStyle Value);
    void UpdateMargins();
    void UpdateColour();
    void SetPressed(bool Value);

    TComboEditStyle m_editStyle = esSimple;
    int m_buttonWidth = 16;
    TComboEditFmtStyle m_fmtStyle = efsDefault;
    int m_fmtLength = 0;
    int m_fmtDecimals = 0;
    bool m_allowNegative = false;
    bool m_enableEmpty = false;
    QColor m_colorDef;
    bool m_visibleDisabled = false;
    bool m_pressed = false;
    bool m_pressStartedOnButton = false;
    bool m_switching = false;
};

// ---------------------------------------------------------------------------------------------
// Combo box with a value list parallel to its items.

class TExtComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TExtComboBox(QWidget *Parent = nullptr);

    QStringList Values; // parallel to the items by index; the callers fill both
    QString ValueTrenner;
    std::function<void(TExtComboBox *Sender)> OnCloseUp;

    // Selects the item equal to Text; else Index when it lies inside the list; else nothing.
    void SelectItem(const QString &Text, int Index);
    // The value of the selected item; empty when nothing is selected or the list is shorter.
    QString SelectedValue() const;

    void hidePopup() override;
};

// ---------------------------------------------------------------------------------------------
// Display grid: rows as lines of separated fields.

class TDisplayDataGrid;
using TDisplayDataGridCellEvent =
    std::function<void(TDisplayDataGrid *Sender, int ACol, int ARow, QString &cValue)>;

class TDisplayDataGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit TDisplayDataGrid(QWidget *Parent = nullptr);

    QString Trenner;
    TDisplayDataGridCellEvent OnLoadCellValue;
    TDisplayDataGridCellEvent OnSaveCellValue;

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool Value);
    QString TitleStrings() const { return m_titles; }
    void SetTitleStrings(const QString &Value);
    // Re-applies the titles (after the grid's size changed).
    void ApplyTitles();

    int ColCount() const { return columnCount(); }
    void SetColCount(int Value);
    int RowCount() const { return rowCount(); }
    void SetRowCount(int Value);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int Value);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int Value);

    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString &Value);

    // One row per line after the fixed rows; false (one empty data row) for an empty or
    // unreadable file.
    bool LoadFromFile(const QString &FileName);
    // Every row after the fixed rows as one line; false when writing fails (the old file stays).
    bool SaveToFile(const QString &FileName);

private:
    void StyleFixedCells();

    bool m_readOnly = false;
    QString m_titles;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
};

// ---------------------------------------------------------------------------------------------
// Frame button

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TFrameControlButtonType { Button, BCaption, Menu, Scroll };
enum TFrameControlButtonStyle {
    BUTTON_3STATE,
    BUTTON_CHECK,
    BUTTON_PUSH,
    BUTTON_RADIO,
    BUTTON_RADIOIMAGE,
    BUTTON_ELLIPSIS,
    BUTTON_RADIOMASK,
    CAPTION_CLOSE,
    CAPTION_HELP,
    CAPTION_MAX,
    CAPTION_MIN,
    CAPTION_RESTORE,
    MENU_ARROW,
    MENU_BULLET,
    MENU_CHECK,
    SCROLL_COMBOBOX,
    SCROLL_DOWN,
    SCROLL_LEFT,
    SCROLL_RIGHT,
    SCROLL_SIZEGRIP,
    SCROLL_UP
};
enum TFrameControlButtonStates {
    fcbsChecked = 0x01,
    fcbsFlat = 0x02,
    fcbsInActive = 0x04,
    fcbsAdjustRect = 0x08,
    fcbsMono = 0x10,
    fcbsPushed = 0x20
};

class TFrameButton : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameButton(QWidget *Parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &Value);
    QPixmap Glyph() const { return m_glyph; }
    void SetGlyph(const QPixmap &Value);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int Value); // 1..4, above 4 taken as 4
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return m_margin; }
    void SetMargin(int Value); // -1 centres; below -1 ignored
    int Spacing() const { return m_spacing; }
    void SetSpacing(int Value);
    bool Flat() const { return m_flat; }
    void SetFlat(bool Value);
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int Value);
    bool Down() const { return m_down; }
    void SetDown(bool Value);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool Value);
    QString ResName() const { return m_resName; }
    void SetResName(const QString &Value);
    bool UseWinGlyph() const { return m_useWinGlyph; }
    void SetUseWinGlyph(bool Value);
    TFrameControlButtonType ButtonType() const { return m_buttonType; }
    void SetButtonType(TFrameControlButtonType Value);
    TFrameControlButtonStyle ButtonStyle() const { return m_buttonStyle; }
    void SetButtonStyle(TFrameControlButtonStyle Value); // only parts of the current type
    int ButtonState() const { return m_buttonState; }     // set of TFrameControlButtonStates
    void SetButtonState(int Value);
    int Tag = 0;

    // Whether the button is shown held (pressed with the mouse).
    bool Held() const { return m_held; }
    // Clicks the button as a mouse release inside it would.
    void Click();

    std::function<void(TFrameButton *Sender)> OnClick;
    std::function<void(TFrameButton *Sender)> OnDblClick;

    // Whether a part belongs to a frame-control kind.
    static bool StyleFitsType(TFrameControlButtonStyle Style, TFrameControlButtonType Type);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void enterEvent(QEnterEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    bool event(QEvent *Event) override;

private:
    void UpdateGroup();
    void PaintWinGlyph(QPainter &P);
    void PaintEllipsis(QPainter &P, const QRect &R, bool Pushed);
    void PaintSpeedButton(QPainter &P);
    QPixmap GlyphFor(int Index) const;
    void UpdateShortcut();

    QString m_caption;
    QPixmap m_glyph;
    int m_numGlyphs = 1;
    TButtonLayout m_layout = blGlyphLeft;
    int m_margin = -1;
    int m_spacing = 4;
    bool m_flat = false;
    int m_groupIndex = 0;
    bool m_down = false;
    bool m_allowAllUp = false;
    QString m_resName;
    bool m_useWinGlyph = false;
    TFrameControlButtonType m_buttonType = Button;
    TFrameControlButtonStyle m_buttonStyle = BUTTON_3STATE;
    int m_buttonState = 0;
    bool m_held = false;
    bool m_hot = false;
    bool m_pressing = false;
    int m_shortcutId = 0;
};

// ---------------------------------------------------------------------------------------------
// Resource image

enum TVTSystemBitmapResource {
    RES_OBM_NONE,
    RES_OBM_CLOSE,
    RES_OBM_UPARROW,
    RES_OBM_DNARROW,
    RES_OBM_RGARROW,
    RES_OBM_LFARROW,
    RES_OBM_REDUCE,
    RES_OBM_ZOOM,
    RES_OBM_RESTORE,
    RES_OBM_REDUCED,
    RES_OBM_ZOOMD,
    RES_OBM_RESTORED,
    RES_OBM_UPARROWD,
    RES_OBM_DNARROWD,
    RES_OBM_RGARROWD,
    RES_OBM_LFARROWD,
    RES_OBM_MNARROW,
    RES_OBM_COMBO,
    RES_OBM_UPARROWI,
    RES_OBM_DNARROWI,
    RES_OBM_RGARROWI,
    RES_OBM_LFARROWI,
    RES_OBM_OLD_CLOSE,
    RES_OBM_SIZE,
    RES_OBM_OLD_UPARROW,
    RES_OBM_OLD_DNARROW,
    RES_OBM_OLD_RGARROW,
    RES_OBM_OLD_LFARROW,
    RES_OBM_BTSIZE,
    RES_OBM_CHECK,
    RES_OBM_CHECKBOXES,
    RES_OBM_BTNCORNERS,
    RES_OBM_OLD_REDUCE,
    RES_OBM_OLD_ZOOM,
    RES_OBM_OLD_RESTORE
};

class TVTResourceImage : public QLabel
{
    Q_OBJECT

public:
    explicit TVTResourceImage(QWidget *Parent = nullptr);

    QString Resource() const { return m_resource; }
    void SetResource(const QString &Value);
    TVTSystemBitmapResource SystemResource() const { return m_system; }
    void SetSystemResource(TVTSystemBitmapResource Value);

    // Folder that holds the "resource" folder of bitmap files; the program folder by default.
    static QString ResourceFolder();
    static void SetResourceFolder(const QString &Folder);

    // The picture of a system bitmap drawn with the current style; null for RES_OBM_NONE.
    static QPixmap SystemBitmap(TVTSystemBitmapResource Value, const QWidget *Widget = nullptr);

private:
    void LoadPicture();

    QString m_resource;
    TVTSystemBitmapResource m_system = RES_OBM_NONE;
};

// ---------------------------------------------------------------------------------------------
// Check marks of list items: checked unless the item says unchecked.

bool GetItemChecked(const QTreeWidgetItem *Item);
void SetItemChecked(QTreeWidgetItem *Item, bool Value);
bool GetItemChecked(const QListWidgetItem *Item);
void SetItemChecked(QListWidgetItem *Item, bool Value);
