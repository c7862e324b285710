#pragma once
// The print template designer window "Druckformular-Designer": one template designer control
// inside the main window, the commands the main window forwards to it (new, open, save, preview,
// the formatting buttons 201 to 218, cut, copy and paste), its popup menus, the position text,
// and the property editor beside it. The formatting buttons live on the main window; this window
// keeps their down states and the enabled state of their panels in step with the selection.

#include "Urwform.h"
#include "uVTREditor.h"

#include <QColor>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class RWFormControl;
class TFrmEditProps;

class TFormEditFrm : public TRWForm
{
public:
    explicit TFormEditFrm(QWidget *Owner = nullptr);
    ~TFormEditFrm() override;

    TVTREditor *DruckVlgEdit = nullptr;
    RWFormControl *Control = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

    void FormCreate() override;
    void FormCloseQuery(bool &CanClose) override;
    void FormClose() override;

    // Runs a command of the table (the sender's "checked" property is the button's down state).
    void RWFormControlExecute(QObject *Sender, int Command);
    // The main window's cut (120), copy (121) and paste (122).
    void ExecuteClipboardCommand(int Command);
    bool QuerySaveChanges();
    void EnsureStandardBands();
    void SetTemplateOpen(bool Open);
    bool TemplateOpen() const { return m_templateOpen; }
    void ShowPropertyEditor();
    TFrmEditProps *PropertyEditor() const;
    void ShowPosition();
    bool MillimeterMode() const { return m_millimeter; }
    void SetMillimeterMode(bool Millimeter);
    // The window's answer to the main window's 0x511 messages of the property editor.
    void WMPropertyEditor(qint64 WParam, qint64 LParam);
    // The element key handling (arrows move, Shift+arrows resize by one pixel).
    void ComponentKeyDown(TComponent *Control, int Key, Qt::KeyboardModifiers Shift);
    QAction *MenuAction(const QString &Name) const;
    // True while the selected element is an element (not a band or the report).
    TVTRPrintable *SelectedElement() const;

    // Colour and font choices (replaceable for tests): true with the chosen value.
    static std::function<bool(QWidget *Parent, QColor &Color)> ChooseColor;
    static std::function<bool(QWidget *Parent, TVTRFont &Font)> ChooseFont;

    // The texts of the window.
    static QString SaveQuestionText();

protected:
    bool event(QEvent *Event) override;
    void contextMenuEvent(QContextMenuEvent *Event) override;

private:
    void BuildMenus();
    void WireEditor();
    void SelectComponent(TComponent *Selected);
    void AfterSaveReport();
    bool SaveCommand(bool As);
    void OpenTemplate(const QString &FileName, bool FromDialog);
    void AfterLoad();
    void SetButtonDown(int Command, bool Down);
    void EnablePanel(qint64 Which, bool Enable);
    void Zoom(int Command);
    void SetFrameSide(int Command, bool Down);
    void ChooseFrameColor();
    void ChooseLabelFont();
    void AlignLabel(int Command, bool Down);
    void StyleLabel(int Command, bool Down);
    void BeginInsert(int Kind);
    void PopupMenu1Popup();
    void Preview();
    void DeleteSelected();

    bool m_templateOpen = false;
    bool m_millimeter = true;
    QPointer<TRWForm> m_props; // the property editor
    QWidget *m_designerPanel = nullptr;
    TVTRFont m_fieldFont;
    QString m_caption;
};

// Opens the designer window, or brings the open one to the front. Inside a main window with
// MDI area the window becomes one of its children.
TFormEditFrm *OpenDruckformularDesigner(QWidget *Owner);
// The open designer window, or none.
TFormEditFrm *DruckformularDesigner();
