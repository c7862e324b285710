#pragma once
// The update command of the main program: the dialog that offers the manual or the automatic
// way, the start of the update tool with its eight arguments (after swapping in a waiting newer
// copy of the tool), the date of the last update check and the reminder after 30 days.

#include <QDateTime>
#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// Starts a program with an argument list without waiting; false when it could not be started.
using TStartProgram = std::function<bool(const QString &Program, const QStringList &Arguments)>;

// The eight arguments of the update tool, each at its place (an empty one stays empty).
QStringList UpdateArguments(const QString &Title, const QString &Application, bool Automatic,
                            const QString &ProductCode, const QString &ClassName, const QString &Server,
                            const QString &AppData, const QString &UserData);

// Starts the update tool of ProgramFolder for the running program ProgramFile: above 32 when
// started, 2 when the tool is missing, 5 when the previous tool cannot be put back after a
// failed start, 31 when it could not be started. A missing tool is first put back from the
// whole copy "update.old" that the tool keeps while it swaps itself, when there is one.
int runUpdate(const QString &ProductCode, const QString &ApplicationName, const QString &AppData,
              const QString &UserData, bool Automatic, const QString &ProgramFile, const QString &Server,
              const QString &ProgramFolder, const TStartProgram &Start);

// The last-check file and its date (an invalid date when there is none or it cannot be read).
QDateTime getLDC(const QString &FileName);
bool setLDC(const QString &FileName, const QDateTime &Now);

class TSelectUpdateForm : public QDialog
{
public:
    // ToolPresent: the update tool lies in the program folder.
    explicit TSelectUpdateForm(bool ToolPresent, QWidget *Parent = nullptr);

    QRadioButton *RBUpdate = nullptr;
    QRadioButton *RBWebseite = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    QPushButton *BtOk = nullptr;
    QPushButton *BtCancel = nullptr;

    // 1 automatic, 6 manual, 2 cancel.
    int Result() const { return m_result; }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    int m_result = 2;
};

class TUpdateLauncher : public QObject
{
public:
    explicit TUpdateLauncher(QWidget *Window);

    QTimer *OB5DirektTimer = nullptr;

    // --- hooks and values (the main window fills them; tests replace them)
    std::function<QDateTime()> Clock;
    std::function<bool()> EditorOpen;
    std::function<void(const QString &Text)> SetStatusText;
    // Shows the dialog modally and answers its result (1, 6 or 2).
    std::function<int(bool ToolPresent)> ExecSelectForm;
    TStartProgram StartProgram;
    // Opens a web page; the shell's code (32 or less is an error).
    std::function<int(const QString &Url)> OpenWebPage;
    std::function<QString()> LdcFile;
    std::function<QString()> AppDataFolder;
    std::function<QString()> UserDataFolder;
    QString ProgramFolder;
    QString ProgramFile;
    QString ProductCode;
    QString UpdateServer;
    QString WebPage;
    QString Caption;

    // Arms the reminder (start without a project from the command line).
    void Arm();
    void OB5DirektTimerTimer();
    void OmbrixUpdate1Click();

private:
    QWidget *m_window;
};

// The update command of a main window, or none.
TUpdateLauncher *UpdateLauncherOf(QObject *Window);

// The standard values: program folder, update host, update page and last-check file.
QString DefaultUpdateServerHost();
QString DefaultUpdateWebPage();
