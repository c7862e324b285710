#pragma once
// The template designer control: one report of a print template on a white scroll area, with
// selection, sizing handles, insert, cut, copy and paste through the clipboard, stepping through
// the elements of a band, and opening and saving template files. The designer window hosts one.

#include "uVTRDesign.h"
#include "uVTRManager.h"

#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QMenu;
class QMimeData;

// The clipboard format of a copied element: its component record.
inline constexpr const char *VTRComponentMimeType = "application/x-ombrix-komponente";
// The clipboard content of one element, and the element read back from clipboard content (none
// when the content holds no element).
QMimeData *VTRElementMimeData(const TVTRPrintable &Element);
std::unique_ptr<TVTRPrintable> VTRElementFromMimeData(const QMimeData *Data, TComponent *Owner);
bool VTRMimeDataHasElement(const QMimeData *Data);

// A scroll box whose scrolling can be held in either direction (nothing holds it today).
class TMyScrollBox : public QScrollArea
{
public:
    explicit TMyScrollBox(QWidget *Parent = nullptr);
    bool HoldHorizontal = false;
    bool HoldVertical = false;

protected:
    void scrollContentsBy(int DX, int DY) override;
};

class TVTREditor : public QWidget
{
public:
    explicit TVTREditor(QWidget *Parent = nullptr);
    ~TVTREditor() override;

    // Events (Sender as named).
    std::function<void(TVTREditor *Sender)> OnOpenReport;
    std::function<void(TVTREditor *Sender)> OnSaveReport;
    std::function<void(TVTREditor *Sender)> AfterSaveReport;
    std::function<void(TVTREditor *Sender)> OnNewReport;
    std::function<void(TComponent *Selected)> OnSelectComponent;
    std::function<void(TVTRPrintable *Element)> OnSetNewComponent;
    std::function<void(TComponent *Selected)> OnMoveComponent;
    std::function<void(TVTRDesigner *Sender, TComponent *Control, int DX, int DY, int &NewDX,
                       int &NewDY, bool &Allow)> OnResizeComponent;
    std::function<void(TComponent *Element, int &Key, Qt::KeyboardModifiers Shift)> OnComponentKeyDown;
    // Keys on the surface before the designer handles them; setting Key to 0 consumes one.
    std::function<void(int &Key, Qt::KeyboardModifiers Shift)> OnKeyDown;

    // The menu of a right click on the surface (none: the click goes on to the host).
    QMenu *PopUpMenu = nullptr;

    TVTRDesigner *Designer() const { return m_designer; }
    TVTRRep *Report() const { return m_report; }
    THiddenform &HiddenForm() { return *m_form; }
    TMyScrollBox *ScrollBox() const { return m_scrollBox; }
    TVTRRepView *ReportView() const { return m_view; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &Name) { m_fileName = Name; }

    // Loads a template; false (and the failure shown) when it cannot be read.
    bool LoadReport(const QString &FileName);
    // Asks for a template file in Folder and loads it; the chosen name, empty when cancelled.
    QString OpenReport(const QString &Folder);
    // Writes the template; false (and the failure shown) when it could not be written.
    bool SaveToFile(const QString &FileName);
    // Saves under the current name, or asks for one; FileName gets the name chosen in the
    // dialog. False when nothing was written.
    bool SaveReport(const QString &Folder, QString &FileName);
    bool SaveReportAs(const QString &Folder, QString &FileName);

    // Shows Report (owned by the hidden form) or nothing.
    void SetReport(TVTRRep *Report);
    void SelectNeighbourControl(bool Forward);
    bool CopyToClipboard();
    bool CutToClipboard();
    bool PasteFromClipboard();
    void ClearHiddenForm();

    // The text of a failed load.
    static QString LoadErrorText(const QString &Failure);
    // Shows a failure of loading or saving (replaceable for tests).
    static std::function<void(const QString &Text)> ShowFailure;

protected:
    void contextMenuEvent(QContextMenuEvent *Event) override;

private:
    void WireDesigner();
    TVTRDesigner *m_designer;
    QFrame *m_panel;
    TMyScrollBox *m_scrollBox;
    std::unique_ptr<THiddenform> m_form;
    TVTRRep *m_report = nullptr;
    TVTRRepView *m_view = nullptr;
    QString m_fileName;
};
