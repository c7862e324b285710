#pragma once
// A small modal box with a system icon, a read-only text and its buttons: a warning with Ok or a
// question with Ja and Nein.

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TErrorMessagebox : public QDialog
{
public:
    enum class TKind { Question, Warning };

    explicit TErrorMessagebox(QWidget *Parent = nullptr);

    QLabel *Pic = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtOk = nullptr;
    QPushButton *BtJa = nullptr;
    QPushButton *BtNein = nullptr;
    QPushButton *BtAbbrechen = nullptr;

    void Setup(TKind Kind, const QString &Title, const QString &Text);
    // The text as shown: short texts get line breaks in front so that they sit in the middle.
    static QString MemoText(const QString &Text);
    static int LineCount(const QString &Text);

protected:
    void reject() override;

private:
    // A text that wraps to more lines than the memo shows makes the box taller.
    void FitHeightToText(bool ScrollBar);
    QFrame *m_bevel = nullptr;
};

// A warning with an Ok button; returns 1, or 2 when closed otherwise. An empty title means the
// application's title.
int MessageboxWarning(const QString &Title, const QString &Text);
// A question with Ja and Nein; returns 6 or 7, or 2 when closed otherwise.
int MessageboxQuestion(const QString &Title, const QString &Text);
