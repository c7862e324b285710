#pragma once
// Base of every dialog and editor window of the main program: placement and window style, the
// three ways of closing (OK, apply, cancel) with validation, the "modified" state that drives
// the Save commands of the main window, a message list, a wait window, the illustration viewer,
// translation of captions, dropped files and the log entries on opening and closing.
//
// A dialog is made by its creator routine (CreateRWForm): construction, FormCreate and Loaded
// (translation), InitDialog, SetExecParams, then it is shown. Closing goes through CloseOk,
// CloseApply, CloseCancel or the window button and then FormCloseQuery; an allowed close frees
// the form.

#include "uFehler.h"
#include "uSchaubild.h"
#include "uStdWartenForm.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <any>
#include <exception>
#include <functional>

class RWFormControl;
class TRWForm;
class TTranslator;

// Placement of a form when it is first shown.
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

// How the form is being closed.
enum : quint8 { cmNone = 0, cmOk = 1, cmApply = 2, cmCancel = 3 };

// The validation event: (sender form, Data1, Data2, validate tag, accept flag that starts true).
using TRWValidateEvent =
    std::function<void(TRWForm *Sender, void *Data1, void *Data2, qint32 Tag, bool &Accept)>;

// What a creator hands to InitDialog.
struct TRWFormInit
{
    void *Data1 = nullptr;
    void *Data2 = nullptr;
    TRWValidateEvent OnValidate;
    qint32 ValidateTag = 0;
    bool DisableOwner = true;
    std::function<void()> EditorEvent;
};

class TRWForm : public QDialog
{
public:
    explicit TRWForm(QWidget *Owner = nullptr);
    ~TRWForm() override;

    TPosition Position = TPosition::poScreenCenter;

    // Creation steps, run by the creator routine once the derived form has built its widgets.
    virtual void FormCreate();
    virtual void Loaded();
    void InitDialog(void *Data1, void *Data2, TRWValidateEvent OnValidate, qint32 ValidateTag,
                    bool DisableOwner, std::function<void()> EditorEvent = {});
    void InitDialog(const TRWFormInit &Init);
    // Fills the dialog from its parameter record; nothing in the base form.
    virtual void SetExecParams(const std::any &Params);

    // The class name used in the log and to pick the window style.
    virtual QString ClassName() const;

    virtual void SetModified(bool Value);
    bool Modified() const { return FModified; }
    virtual void PlaceNearOwner();
    // Calls OnExecute of every command component of the main window.
    virtual void ExecuteMenuCommand(QObject *Sender, int Value);
    virtual void FilesDropped(const QStringList &Files, const QPoint &Point);
    virtual QString GetSchaubildKey();
    virtual void SchaubildClosed();
    virtual void SchaubildToBackground();
    virtual bool ShowSchaubild(const QString &Title);
    virtual void SetCaptionSuffix(const QString &Text);
    virtual void CloseApply();
    virtual void CloseOk();
    virtual void CloseCancel();
    virtual bool ValidateInput();
    virtual void BeginUpdate();
    virtual void EndUpdate();
    virtual bool IsUpdating() const;
    // Adds an entry to the message list; false for level 3 (error), else DefaultResult.
    virtual bool AddFehler(const QString &Meldung, quint8 Level, bool DefaultResult = true,
                           const QString &Hilfe = QString(), const QString &Auswirkung = QString());
    virtual void CloseWaitForm();
    // Opens the wait window (closing an open one first); Maximum -1 runs the animation with a
    // full progress bar.
    virtual void ShowWaitForm(const QString &Caption, const QString &Title, int Maximum);
    virtual void StepWaitForm();

    void SetDisableOwner(bool Value);
    bool DoValidate();
    // Binds the command component and lets it re-send all its states to the main window.
    void SetFormControl(RWFormControl *FormControl);
    RWFormControl *FormControl() const { return FFormControl; }
    void ClearFehler();
    bool IsFehlerfrei() const;
    // Hands the message list to the main window for display (shows it directly in a program
    // without main window) and empties it.
    void ShowFehler(const QString &Heading);
    TFehler &Fehler() { return FFehler; }
    void HandleException(const std::exception &E);
    // Every tool button with a positive "Tag" property gets that tool-bar image; its Tag
    // becomes 0.
    void LoadButtonGlyphs();

    // State for derived forms and tests.
    int ShowState() const { return FShowState; }
    quint8 CloseMode() const { return FCloseMode; }
    bool TakeOver() const { return FTakeOver; }
    QString LoadedCaption() const { return FLoadedCaption; }
    QWidget *OwnerForm() const { return FOwnerForm.data(); }
    TWartenForm *WaitForm() const { return FWaitForm.data(); }
    const TRWFWaitCreateParams &WaitParams() const { return FWaitParams; }
    TSchaubildFrm *SchaubildForm() const { return FSchaubildForm.data(); }
    TTranslator *Translator() const { return FTranslator; }
    bool IsMdiChild() const { return FMdiChild; }
    int UpdateCount() const { return FUpdateCount; }

    // Base handlers; derived forms that replace them call these first.
    virtual void FormCloseQuery(bool &CanClose);
    virtual void FormClose();
    virtual void FormActivate();
    virtual void FormShow();
    virtual void FormPaint();

protected:
    void closeEvent(QCloseEvent *Event) override;
    // accept(), reject() and done() close like CloseOk and the window button, so that every way
    // out runs the close check.
    void done(int Result) override;
    void showEvent(QShowEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;

    std::function<void()> FEditorEvent;
    int FShowState = 0;
    QPointer<QWidget> FOwnerForm;
    bool FModified = false;
    QString FLoadedCaption;
    RWFormControl *FFormControl = nullptr;
    TRWValidateEvent FOnValidate;
    void *FData1 = nullptr;
    void *FData2 = nullptr;
    qint32 FValidateTag = 0;
    quint8 FCloseMode = cmNone;
    bool FTakeOver = false;
    bool FDisableOwner = false;
    TFehler FFehler;
    qint32 FUpdateCount = 0;
    TRWFWaitCreateParams FWaitParams;
    QPointer<TWartenForm> FWaitForm;
    QPointer<TSchaubildFrm> FSchaubildForm;
    TTranslator *FTranslator = nullptr;
    bool FMdiChild = false;

private:
    bool m_inCloseEvent = false;
    void OwnerGone() { FOwnerForm.clear(); }
    TRWForm *OwnerRWForm() const;
};

// The creator routine of a dialog: constructs it with Owner, runs FormCreate and Loaded,
// InitDialog and SetExecParams, and shows it unless Show is false (a modal caller runs exec).
template <class TForm>
TForm *CreateRWForm(QWidget *Owner, const TRWFormInit &Init = {}, const std::any &ExecParams = {},
                    bool Show = true)
{
    auto *form = new TForm(Owner);
    form->FormCreate();
    form->Loaded();
    form->InitDialog(Init);
    form->SetExecParams(ExecParams);
    if (Show)
        form->show();
    return form;
}
