#pragma once
// The small waiting window that a dialog opens over itself during long operations.

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;

// Kinds of the animation shown in the upper part (the shell's animations of old).
enum class TCommonAVI {
    aviNone,
    aviFindFolder,
    aviFindFile,
    aviFindComputer,
    aviCopyFiles,
    aviCopyFile,
    aviRecycleFile,
    aviEmptyRecycle,
    aviDeleteFile
};

struct TRWFWaitCreateParams
{
    TCommonAVI AnimationKind = TCommonAVI::aviNone;
    QString Caption; // blank keeps "Bitte warten..."
    QString Title;   // line under the progress bar
    qint32 Min = 0;
    qint32 Max = 0; // 0 is taken as 1
    qint32 Step = 0;
    bool *CancelFlag = nullptr; // set to true when the user cancels
    bool NoAnimation = false;
    bool CanCancel = false;
    std::function<void()> OnCancel;
};

// A running animation drawn by frames (1 to StopFrame), standing in for the shell animations.
class TAnimate : public QWidget
{
public:
    explicit TAnimate(QWidget *Parent = nullptr);
    TCommonAVI CommonAVI = TCommonAVI::aviFindFile;
    int StartFrame = 1;
    int StopFrame = 23;
    void SetActive(bool Active);
    bool Active() const;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    QTimer *m_timer;
};

class TWartenForm : public QDialog
{
public:
    explicit TWartenForm(QWidget *Owner = nullptr);

    QStackedWidget *Notebook1 = nullptr;
    TAnimate *Animate1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QProgressBar *PB = nullptr;
    QLabel *LTitel = nullptr;
    QPushButton *BtCancel = nullptr;

    void ApplyParams(const TRWFWaitCreateParams &Params);
    // Advances the animation by one frame (wrapping to frame 1) and steps the progress bar.
    void StepProgress();
    void BtCancelClick();
    const TRWFWaitCreateParams &Params() const { return m_params; }

protected:
    // Closing is allowed once the cancel has been noticed; before that it counts as a cancel.
    void closeEvent(QCloseEvent *Event) override;
    void reject() override;

private:
    TRWFWaitCreateParams m_params;
    int m_stepSize = 1;
};

// Creates the wait window over Owner, applies the parameters and shows it (not modal).
TWartenForm *CreateWartenForm(QWidget *Owner, const TRWFWaitCreateParams &Params);

// Shows every copy that carries a progress title (backup, restore, moving the data folders) in a
// progress window with "Abbrechen"; the copy ends, leaving its target as it was, when pressed.
void InstallCopyProgressDialog();
