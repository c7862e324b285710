/*
 * Runs the update command from the reminder timer or the user's click through to the started tool
 * or the web page. The timer compares the stored date of the last check with the clock and, when
 * it is too old, takes the same path as the click. The dialog's answer then selects runUpdate(),
 * which may first swap in a waiting tool, or the web page, which also serves when the tool cannot
 * be started. Surroundings such as clock, dialog and process start are replaceable hooks, and
 * Arm() must be called before the reminder can fire.
 */
#include "uUpdateLauncher.h"

#include "uEventClasses.h"
#include "uFileOperations.h"
#include "uOB5Cls.h"
#include "uShellFolders.h"
#include "uSysTools.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// An empty folder stays empty, since adding a slash would turn it into the root: "" gives "" but
// "/opt/ob" gives "/opt/ob/".
QString WithSlash(const QString &Folder)
{
    return Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

// The update tool and its waiting and previous copies in the program folder.
QString ToolFile(const QString &Folder) { return WithSlash(Folder) + QStringLiteral("update"); }
QString StagedFile(const QString &Folder) { return WithSlash(Folder) + QStringLiteral("update2.ex_"); }
QString PreviousFile(const QString &Folder) { return WithSlash(Folder) + QStringLiteral("update2.old"); }
// The copy the tool keeps of itself while it swaps in a newer one of its own.
QString KeptFile(const QString &Folder) { return WithSlash(Folder) + QStringLiteral("update.old"); }

} // namespace

QString DefaultUpdateServerHost() { return QStringLiteral("update.vantorel-zivererivirovadidod.de"); }
QString DefaultUpdateWebPage() { return QStringLiteral("https://www.vantorel-zivererivirovadidod.de/support/ombrix-update.htm"); }

QStringList UpdateArguments(const QString &Title, const QString &Application, bool Automatic,
                            const QString &ProductCode, const QString &ClassName, const QString &Server,
                            const QString &AppData, const QString &UserData)
{
    // The tool reads its arguments by position, so the order is fixed. A product code of blanks
    // only becomes "none"; any other is passed on untrimmed.
    return {Title,
            Application,
            Automatic ? QStringLiteral("auto") : QStringLiteral("manuell"),
            ProductCode.trimmed().isEmpty() ? QStringLiteral("none") : ProductCode,
            ClassName,
            Server,
            AppData,
            UserData};
}

int runUpdate(const QString &ProductCode, const QString &ApplicationName, const QString &AppData,
              const QString &UserData, bool Automatic, const QString &ProgramFile, const QString &Server,
              const QString &ProgramFolder, const TStartProgram &Start)
{
    EventHandler()->AddEvent(QStringLiteral("Update-Aufruf"),
                             QStringLiteral("runUpdate(") + ProductCode + QStringLiteral(", true, ") + ProgramFile +
                                 QLatin1Char(')'),
                             LOG_NOTICE);
    Q_UNUSED(ApplicationName);
    const QString tool = ToolFile(ProgramFolder);
    // The tool that was cut off while it swapped itself has left its whole previous copy.
    const QFileInfo kept(KeptFile(ProgramFolder));
    // Restores only when nothing exists at the tool's path, so a present tool is never overwritten
    // here. An empty kept file is ignored, as it cannot be a whole program.
    if (!QFileInfo::exists(tool) && kept.isFile() && kept.size() > 0)
        KeepCompleteCopy(kept.filePath(), tool);
    if (!QFileInfo(tool).isFile())
        return 2;
    // A newer update tool waits beside the present one: it takes its place in one step, the
    // present one is kept as the fall-back.
    const QString staged = StagedFile(ProgramFolder);
    const QString previous = PreviousFile(ProgramFolder);
    // The order protects the working tool: the old fall-back goes first, then the present tool is
    // copied to it, and only after that does the waiting copy take its place. If either of the
    // first two steps fails, the swap is skipped and the present tool is started.
    if (QFileInfo::exists(staged)) {
        if (!QFileInfo::exists(previous) || QFile::remove(previous))
            if (KeepCompleteCopy(tool, previous))
                ReplaceFileAtomically(staged, tool);
    }
    // The tool expects the program's path in its second argument.
    const QStringList args = UpdateArguments(QStringLiteral("Ombrix® 2009"), ProgramFile, Automatic, ProductCode,
                                             QStringLiteral("THauptform"), Server, AppData, UserData);
    // 33 is the smallest value above 32, the limit at which callers see success. An empty Start is
    // treated like a failed start.
    if (Start && Start(tool, args))
        return 33;
    // The fall-back may also stem from an earlier call, so this second attempt can happen without
    // a swap just now. It uses the same arguments and ends with 33 or 31; 5 means that the
    // fall-back could not be moved into place.
    if (QFileInfo::exists(previous)) {
        if (!ReplaceFileAtomically(previous, tool))
            return 5;
        return Start && Start(tool, args) ? 33 : 31;
    }
    return 31;
}

QDateTime getLDC(const QString &FileName)
{
    // A missing file or a blank first line gives an invalid date silently, as on a first run.
    // Failure to open and an unreadable date are thrown, so that both reach the one handler below,
    // which logs a warning and gives an invalid date as well.
    try {
        QFile f(FileName);
        if (!f.exists())
            return QDateTime();
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(f.errorString().toStdString());
        const QString first = QString::fromUtf8(f.readLine()).trimmed();
        if (first.isEmpty())
            return QDateTime();
        // Written as setLDC writes it (the local short date and the time); older files may carry
        // another local form.
        QDateTime date = QLocale().toDateTime(first, ShortDateFormat() + QStringLiteral(" hh:mm:ss"));
        if (!date.isValid())
            date = StrToDateTimeOpt(first).value_or(QDateTime());
        // The last attempt does not depend on the local settings: "5.3.2009 7:04:09" is read as 5
        // March 2009, 7:04:09.
        if (!date.isValid())
            date = QDateTime::fromString(first, QStringLiteral("d.M.yyyy H:mm:ss"));
        if (!date.isValid())
            throw std::runtime_error("Datum nicht lesbar: " + first.toStdString());
        return date;
    } catch (const std::exception &e) {
        EventHandler()->HandleException(&e, nullptr, LOG_WARNING, QStringLiteral("getLDC"));
        return QDateTime();
    }
}

bool setLDC(const QString &FileName, const QDateTime &Now)
{
    // QSaveFile writes to a temporary file and replaces the target only at commit(), so a failed
    // write leaves the earlier date in place. Comparing the written length catches a short write
    // before that.
    QSaveFile f(FileName);
    const QByteArray line = DateTimeToStr(Now).toUtf8() + "\r\n";
    if (f.open(QIODevice::WriteOnly) && f.write(line) == line.size() && f.commit())
        return true;
    const std::runtime_error e(f.errorString().toStdString());
    EventHandler()->HandleException(&e, nullptr, LOG_WARNING, QStringLiteral("setLDC"));
    return false;
}

// ---------------------------------------------------------------------------------------------

TSelectUpdateForm::TSelectUpdateForm(bool ToolPresent, QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Ombrix aktualisieren"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral(" Aktualisierung..."), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    layout->addWidget(title);
    auto memo = [this](const QString &Text, int Lines) {
        auto *m = new QPlainTextEdit(Text, this);
        m->setReadOnly(true);
        m->setFrameShape(QFrame::NoFrame);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // One spare line and 8 pixels leave room for the margins, as the scroll bars are off: 2
        // lines at a spacing of 15 give 3 * 15 + 8 = 53 pixels.
        m->setFixedHeight(m->fontMetrics().lineSpacing() * (Lines + 1) + 8);
        // Mouse presses in a text edit arrive at its viewport, not at the edit itself, so the
        // filter must sit there.
        m->viewport()->installEventFilter(this);
        return m;
    };
    Memo1 = memo(QStringLiteral("Bleiben Sie mit Ombrix auf dem neuesten Stand und aktualisieren Sie die Software jetzt!"), 2);
    layout->addWidget(Memo1);
    RBUpdate = new QRadioButton(QStringLiteral("A&utomatische Zusammenstellung und Aktualisierung durch Ombrix"), this);
    Memo2 = memo(QStringLiteral("Wählen Sie diese Option, wenn Ombrix selbst nach Aktualisierungen suchen und Ihnen diese für eine "
                                "Installation vorschlagen soll. Hierfür ist eine Verbindung ins Internet notwendig."),
                 3);
    RBWebseite = new QRadioButton(QStringLiteral("&Manuelle Aktualisierung"), this);
    Memo3 = memo(QStringLiteral("Wählen Sie diese Option, wenn Sie die Aktualisierungen selbst auswählen möchten. Sie gelangen "
                                "dann auf die Internetseite von Ombrix und dort in den Supportbereich, in dem die "
                                "Aktualisierungen bereitstehen."),
                 3);
    // Both radio buttons have the dialog as parent and therefore exclude each other; checking one
    // clears the other.
    RBWebseite->setChecked(true);
    for (QWidget *w : {static_cast<QWidget *>(RBUpdate), static_cast<QWidget *>(Memo2), static_cast<QWidget *>(RBWebseite),
                       static_cast<QWidget *>(Memo3)})
        layout->addWidget(w);
    // The automatic way needs the update tool in the program folder.
    if (!ToolPresent) {
        RBUpdate->setEnabled(false);
        Memo2->setEnabled(false);
        RBWebseite->setChecked(true);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtOk = new QPushButton(QStringLiteral("&Weiter"), this);
    BtOk->setDefault(true);
    buttons->addWidget(BtCancel);
    buttons->addWidget(BtOk);
    layout->addLayout(buttons);
    // The code is kept in m_result as well as passed to done(). Closing the window or pressing
    // Escape bypasses both buttons and leaves the initial 2, so it counts as cancel.
    connect(BtCancel, &QPushButton::clicked, this, [this] {
        m_result = 2;
        done(2);
    });
    connect(BtOk, &QPushButton::clicked, this, [this] {
        m_result = RBWebseite->isChecked() ? 6 : 1;
        done(m_result);
    });
    resize(520, sizeHint().height());
}

// Lets a click on an explanation choose the option it belongs to. The automatic one is chosen only
// while its button is enabled, and the event is passed on in either case.
bool TSelectUpdateForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::MouseButtonPress) {
        if (Watched == Memo2->viewport() && RBUpdate->isEnabled())
            RBUpdate->setChecked(true);
        else if (Watched == Memo3->viewport())
            RBWebseite->setChecked(true);
    }
    return QDialog::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------------------------------------

TUpdateLauncher *UpdateLauncherOf(QObject *Window)
{
    // The class has no Q_OBJECT macro, so the launcher is found by its object name and its type is
    // then checked with dynamic_cast. The name must match the one set in the constructor.
    return Window ? dynamic_cast<TUpdateLauncher *>(Window->findChild<QObject *>(QStringLiteral("UpdateLauncher"))) : nullptr;
}

// Fills the hooks with working defaults. Apart from StartProgram, which runUpdate() tests, they
// are called without a check, so a replacement must not be an empty function. The timer is only
// prepared here and does not run yet.
TUpdateLauncher::TUpdateLauncher(QWidget *Window) : QObject(Window), m_window(Window)
{
    setObjectName(QStringLiteral("UpdateLauncher"));
    OB5DirektTimer = new QTimer(this);
    OB5DirektTimer->setInterval(30000);
    connect(OB5DirektTimer, &QTimer::timeout, this, [this] { OB5DirektTimerTimer(); });
    Clock = [] { return QDateTime::currentDateTime(); };
    EditorOpen = [] { return false; };
    SetStatusText = [](const QString &) {};
    ExecSelectForm = [this](bool ToolPresent) {
        TSelectUpdateForm form(ToolPresent, m_window);
        form.exec();
        return form.Result();
    };
    StartProgram = [](const QString &Program, const QStringList &Arguments) {
        // The tool is started detached, so it can outlive this program, and with its own folder as
        // working directory.
        return QProcess::startDetached(Program, Arguments, QFileInfo(Program).absolutePath());
    };
    OpenWebPage = [this](const QString &Url) {
        return TTools::RunShellExecute(m_window, QStringLiteral("open"), Url, QString(), QString());
    };
    AppDataFolder = [] {
        TOB5ProgramControl *control = ProgramControl();
        return control && control->RegistryInfo() ? control->RegistryInfo()->GetAppDataFolder() : QString();
    };
    UserDataFolder = [] {
        TOB5ProgramControl *control = ProgramControl();
        return control && control->RegistryInfo() ? control->RegistryInfo()->GetPersonalFolder() : QString();
    };
    // Folder and program name are read at each call, so replacing AppDataFolder or ProgramFile
    // later takes effect here too. A program file "/opt/ob/main.exe" gives "main.ldc" in the data
    // folder.
    LdcFile = [this] {
        return WithSlash(AppDataFolder()) + QFileInfo(ProgramFile).completeBaseName() + QStringLiteral(".ldc");
    };
    ProgramFolder = TShellFolders::GetApplicationDirectory();
    ProgramFile = TShellFolders::GetExeFileName();
    ProductCode = QStringLiteral("OB2009");
    UpdateServer = DefaultUpdateServerHost();
    WebPage = DefaultUpdateWebPage();
}

void TUpdateLauncher::Arm() { OB5DirektTimer->start(30000); }

void TUpdateLauncher::OB5DirektTimerTimer()
{
    // While an editor is open no dialog appears; the timer keeps running and asks again every 10
    // seconds, showing the hint in the status bar. Once no editor is open, it stops and the date
    // is checked a single time.
    if (EditorOpen()) {
        OB5DirektTimer->setInterval(10000);
        SetStatusText(QStringLiteral("Vergessen Sie nicht Ihren Ombrix zu aktualisieren..."));
        return;
    }
    OB5DirektTimer->stop();
    const QDateTime last = getLDC(LdcFile());
    // No date at all counts as long ago.
    if (!last.isValid() || Clock().addDays(-30) > last)
        OmbrixUpdate1Click();
}

// Reached from the reminder and directly. It stops the timer first, so that the reminder cannot
// open a second dialog while the modal one is shown.
void TUpdateLauncher::OmbrixUpdate1Click()
{
    SetStatusText(QString());
    OB5DirektTimer->stop();
    const int choice = ExecSelectForm(QFileInfo(ToolFile(ProgramFolder)).isFile());
    // Cancelling writes no date, so an old date stays old and the reminder comes back the next
    // time it is armed.
    if (choice == 2 || choice == 0)
        return;
    if (choice == 1) {
        const int result = runUpdate(ProductCode, QStringLiteral("Ombrix"), AppDataFolder(), UserDataFolder(), true,
                                     ProgramFile, UpdateServer, ProgramFolder, StartProgram);
        // Only a started tool ends the command here. Any other result is logged, and control falls
        // through to the web page, so the user still gets a way to update.
        if (result > 32) {
            setLDC(LdcFile(), Clock());
            return;
        }
        EventHandler()->HandleWindowsError(result, QStringLiteral("Ombrix-Aktualisierung"), LOG_WARNING);
    }
    if (OpenWebPage(WebPage) <= 32)
        StdMeldung()->ShowHinweis(Caption.isEmpty() ? m_window->windowTitle() : Caption,
                                  QStringLiteral("Sie Internetseite konnte nicht aufgerufen werden."), QString(), QString(), smfOk);
    setLDC(LdcFile(), Clock());
}
