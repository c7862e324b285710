// Starting documents, web pages and programs.

#include "uEventClasses.h"
#include "uPathCase.h"
#include "uSysTools.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace {

QMutex OpenerLock;

TUrlOpener &CustomOpener()
{
    static TUrlOpener Opener;
    return Opener;
}

bool DefaultOpener(const QUrl &Url)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {Url.toString(QUrl::FullyEncoded)});
}

bool OpenUrl(const QUrl &Url)
{
    TUrlOpener Opener;
    {
        QMutexLocker Lock(&OpenerLock);
        Opener = CustomOpener();
    }
    return Opener ? Opener(Url) : DefaultOpener(Url);
}

// "http://...", "mailto:...", "file:..." but not a single drive letter.
bool LooksLikeUrl(const QString &Text)
{
    static const QRegularExpression Scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return Scheme.match(Text).hasMatch();
}

QString Unquote(const QString &Text)
{
    QString T = TrimCtl(Text);
    if (T.size() >= 2 && T.startsWith(QLatin1Char('"')) && T.endsWith(QLatin1Char('"')))
        T = T.mid(1, T.size() - 2);
    return T;
}

constexpr int ShellOk = 42;

int Start(const QString &Operation, const QString &File, const QStringList &Arguments,
          const QString &Directory)
{
    const QString Target = Unquote(File);
    if (Target.isEmpty())
        return 2;
    const QString Op = AsciiLower(TrimCtl(Operation));
    if (LooksLikeUrl(Target))
        return OpenUrl(QUrl(Target)) ? ShellOk : 31;
    QString Path = Target;
    Path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString Dir = Unquote(Directory).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(Path).isRelative() && !Dir.isEmpty())
        Path = IncludeTrailingPathDelimiter(Dir) + Path;
    Path = ResolvePathCase(Path);
    const QFileInfo Info(Path);
    if (!Info.exists())
        return Info.absoluteDir().exists() ? 2 : 3;
    if (Info.isFile() && Info.isExecutable() && (Op.isEmpty() || Op == QLatin1String("open")
                                                 || Op == QLatin1String("runas"))) {
        const QString WorkDir = Dir.isEmpty() ? Info.absolutePath() : Dir;
        return QProcess::startDetached(Info.absoluteFilePath(), Arguments, WorkDir) ? ShellOk : 5;
    }
    return OpenUrl(QUrl::fromLocalFile(Info.absoluteFilePath())) ? ShellOk : 31;
}

int RunAndLog(const QString &Operation, const QString &File, const QString &ParameterText,
              const QStringList &Arguments, const QString &Directory)
{
    const int Code = Start(Operation, File, Arguments, Directory);
    // Each part ends in a blank and the two characters "\n", as the log viewer expects.
    const QString Request = QStringLiteral("Operation: ") + Operation + QStringLiteral(" \\n")
                            + QStringLiteral("Filename: ") + File + QStringLiteral(" \\n")
                            + QStringLiteral("Parameters: ") + ParameterText + QStringLiteral(" \\n")
                            + QStringLiteral("Directory: ") + Directory + QStringLiteral(" \\n");
    if (Code > 32)
        EventHandler()->AddEvent(QStringLiteral("ShellExecute(): OK"), Request, LOG_NOTICE);
    else
        EventHandler()->AddEvent(QStringLiteral("ShellExecute(): ") + TTools::ShellExecuteErrorText(Code),
                                 Request, LOG_ERR);
    return Code;
}

} // namespace

void SetUrlOpener(TUrlOpener Opener)
{
    QMutexLocker Lock(&OpenerLock);
    CustomOpener() = std::move(Opener);
}

int TTools::RunShellExecute(QObject *Window, const QString &Operation, const QString &File,
                            const QString &Parameters, const QString &Directory, int ShowCommand)
{
    Q_UNUSED(Window);
    Q_UNUSED(ShowCommand);
    return RunAndLog(Operation, File, Parameters, QProcess::splitCommand(Parameters), Directory);
}

int TTools::RunShellExecuteArgs(QObject *Window, const QString &Operation, const QString &File,
                                const QStringList &Arguments, const QString &Directory,
                                int ShowCommand)
{
    Q_UNUSED(Window);
    Q_UNUSED(ShowCommand);
    return RunAndLog(Operation, File, Arguments.join(QLatin1Char(' ')), Arguments, Directory);
}

QString TTools::ShellExecuteErrorText(int Code)
{
    switch (Code) {
    case 2: return QStringLiteral("The specified file was not found.");
    case 3: return QStringLiteral("The specified path was not found.");
    case 5: return QStringLiteral("The operating system denied access to the specified file.");
    case 8: return QStringLiteral("There was not enough memory to complete the operation.");
    case 11: return QStringLiteral("\tThe .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    case 26: return QStringLiteral("A sharing violation occurred.");
    case 27: return QStringLiteral("The filename association is incomplete or invalid.");
    case 28: return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case 29: return QStringLiteral("The DDE transaction failed.");
    case 30: return QStringLiteral("The DDE transaction could not be completed because other DDE transactions were being processed.");
    case 31: return QStringLiteral("There is no application associated with the given filename extension.");
    case 32: return QStringLiteral("The specified dynamic-link library was not found.");
    default: return QStringLiteral("Unknown Error #") + QString::number(Code);
    }
}
