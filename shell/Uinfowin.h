#pragma once
// The about box: build, the maker's rights line and the folders the running program uses.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;

class TInfoform : public QDialog
{
public:
    explicit TInfoform(QWidget *Owner);
    ~TInfoform() override;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *LCopyright = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPlainTextEdit *MInfo = nullptr;

    // The lines of the folder list.
    static QStringList InfoLines();
    // The four diagnostic lines shown on a double-click on the build.
    static QStringList DiagnosticLines();
    void Label2DblClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    QWidget *m_owner = nullptr;
};

// Opens the about box owned by the main window (not modal; the main window is disabled meanwhile).
TInfoform *ShowInfoForm(QWidget *MainWindow);
