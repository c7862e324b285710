#include "uFileOperations.h"

#include "uEventClasses.h"
#include "uPathCase.h"
#include "uShellFolders.h"
#include "uSysTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool HasWildcard(const QString &Name)
{
    return Name.contains(QLatin1Char('*')) || Name.contains(QLatin1Char('?'));
}

// Stored paths may carry "\"; the file system takes "/".
QString NormalizeSeparators(const QString &Path)
{
    QString P = Path;
    P.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return P;
}

// Folder part with trailing "/" ("" when there is none) and the last part.
void SplitLast(const QString &Path, QString &Folder, QString &Name)
{
    const QString P = NormalizeSeparators(Path);
    const qsizetype Slash = P.lastIndexOf(QLatin1Char('/'));
    Folder = Slash < 0 ? QString() : P.left(Slash + 1);
    Name = Slash < 0 ? P : P.mid(Slash + 1);
}

QString FolderPart(const QString &Path)
{
    QString Folder, Name;
    SplitLast(Path, Folder, Name);
    return Folder;
}

// A folder path as it exists on disk (any case), without trailing "/"; "." for an empty one.
QString ExistingFolder(const QString &Folder)
{
    QString F = TrimCtl(NormalizeSeparators(Folder));
    if (F.isEmpty())
        return QStringLiteral(".");
    F = ResolvePathCase(F);
    while (F.size() > 1 && F.endsWith(QLatin1Char('/')))
        F.chop(1);
    return F;
}

int ErrorFromErrno(int E, int Fallback)
{
    switch (E) {
    case ENOENT: return feFileNotFound;
    case ENOTDIR: return fePathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return feAccessDenied;
    case ENOSPC:
    case EDQUOT: return feDiskFull;
    case ENAMETOOLONG:
    case EINVAL: return feInvalidName;
    default: return Fallback;
    }
}

int ErrorFromCode(const std::error_code &Ec, int Fallback)
{
    if (Ec.category() == std::generic_category() || Ec.category() == std::system_category())
        return ErrorFromErrno(Ec.value(), Fallback);
    return Fallback;
}

// A copy with progress: its files wait under temporary names until everything is copied, so
// that a cancel can take all of it back.
struct TCopyJob
{
    qint64 Done = 0;
    bool Cancelled = false;
    QList<QPair<QString, QString>> Pending; // temporary file, target
    QStringList CreatedFolders;             // in the order of creation
};

TCopyProgressHooks &ProgressHooks()
{
    static TCopyProgressHooks Hooks;
    return Hooks;
}

TCopyJob *g_copyJob = nullptr;

// Creates a folder with its parents, remembering for the running job which ones are new.
bool MakeFolder(const QString &Folder)
{
    if (!g_copyJob)
        return QDir().mkpath(Folder);
    QStringList Missing;
    for (QString F = QDir::cleanPath(Folder); !F.isEmpty() && !QFileInfo(F).exists();
         F = QFileInfo(F).path()) {
        Missing.prepend(F);
        if (F == QFileInfo(F).path())
            break;
    }
    if (!QDir().mkpath(Folder))
        return false;
    g_copyJob->CreatedFolders << Missing;
    return true;
}

qint64 EntrySize(const QString &Path)
{
    const QFileInfo I(Path);
    if (!I.isDir())
        return I.size();
    qint64 Total = 0;
    QDirIterator It(Path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (It.hasNext()) {
        It.next();
        Total += It.fileInfo().size();
    }
    return Total;
}

// Copies one file whole: into a temporary file beside the target, then renamed over it, so a
// failed copy never leaves a half-written or emptied target. Keeps the time stamp and the
// permissions of the source.
int CopyOneFile(const QString &Source, const QString &Target)
{
    QFile In(Source);
    if (!In.open(QIODevice::ReadOnly))
        return QFileInfo::exists(Source) ? feAccessDenied : feFileNotFound;
    const QFileInfo TargetInfo(Target);
    if (TargetInfo.isDir())
        return feAccessDenied;
    QTemporaryFile Out(TargetInfo.absolutePath() + QStringLiteral("/.") + TargetInfo.fileName()
                       + QStringLiteral(".XXXXXX"));
    errno = 0;
    if (!Out.open())
        return ErrorFromErrno(errno, feAccessDenied);
    char Buffer[64 * 1024];
    for (;;) {
        const qint64 N = In.read(Buffer, sizeof Buffer);
        if (N < 0)
            return feReadFault;
        if (N == 0)
            break;
        errno = 0;
        if (Out.write(Buffer, N) != N)
            return ErrorFromErrno(errno, feWriteFault);
        if (g_copyJob) {
            g_copyJob->Done += N;
            if (ProgressHooks().Step && !ProgressHooks().Step(Source, g_copyJob->Done)) {
                g_copyJob->Cancelled = true;
                return feCancelled;
            }
        }
    }
    errno = 0;
    if (!Out.flush())
        return ErrorFromErrno(errno, feWriteFault);
    Out.setPermissions(In.permissions());
    Out.setFileTime(QFileInfo(Source).lastModified(), QFileDevice::FileModificationTime);
    if (g_copyJob) {
        Out.setAutoRemove(false);
        g_copyJob->Pending.append({Out.fileName(), Target});
        return feOk;
    }
    std::error_code Ec;
    fs::rename(fs::path(Out.fileName().toStdString()), fs::path(Target.toStdString()), Ec);
    if (Ec)
        return ErrorFromCode(Ec, feAccessDenied);
    Out.setAutoRemove(false);
    return feOk;
}

int CopyEntry(const QString &Source, const QString &Target);

int CopyFolder(const QString &Source, const QString &Target)
{
    if (!MakeFolder(Target))
        return feAccessDenied;
    int Result = feOk;
    const QFileInfoList Entries = QDir(Source).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &E : Entries) {
        // Go on with the other entries; the first failure is reported. A cancel ends it all.
        const int R = CopyEntry(E.absoluteFilePath(), Target + QLatin1Char('/') + E.fileName());
        if (R == feCancelled)
            return R;
        if (R != feOk && Result == feOk)
            Result = R;
    }
    return Result;
}

int CopyEntry(const QString &Source, const QString &Target)
{
    const QFileInfo S(Source);
    if (S.isDir())
        return CopyFolder(Source, Target);
    if (QFileInfo(Source).canonicalFilePath() == QFileInfo(Target).canonicalFilePath())
        return feOk;  // the file is where it should be
    return CopyOneFile(Source, Target);
}

// The entries a source names: one file or folder, or every entry of its folder matching the
// mask in its last part. Empty with an error code when the source does not exist.
QStringList SourceEntries(const QString &Source, int &Error)
{
    Error = feOk;
    QString Folder, Name;
    SplitLast(TrimCtl(Source), Folder, Name);
    const QString Dir = ExistingFolder(Folder);
    if (!QFileInfo(Dir).isDir()) {
        Error = fePathNotFound;
        return {};
    }
    QStringList R;
    if (HasWildcard(Name)) {
        const QStringList Names = QDir(Dir).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &N : Names)
            if (TFileOperations::MatchesMask(N, Name))
                R << Dir + QLatin1Char('/') + N;
        return R;
    }
    if (Name.isEmpty()) {
        R << Dir;  // the folder itself
        return R;
    }
    const std::optional<QString> Found = FindPathCase(Dir + QLatin1Char('/') + Name);
    if (!Found) {
        Error = feFileNotFound;
        return {};
    }
    R << *Found;
    return R;
}

// Copies (or moves) the entries of Source into TargetFolder, or onto Target itself when it
// names the complete target of a single entry.
int CopyOrMove(const QString &Source, const QString &Target, bool TargetIsComplete, bool Move)
{
    int Error = feOk;
    const QStringList Entries = SourceEntries(Source, Error);
    if (Error != feOk)
        return Error;
    const QString TargetPath = NormalizeSeparators(TrimCtl(Target));
    // A complete target names the copy itself, unless it is a folder or several entries go.
    const bool ToFolder = !TargetIsComplete || Entries.size() != 1
                          || TargetPath.endsWith(QLatin1Char('/')) || QFileInfo(TargetPath).isDir();
    QString TargetFolder = !TargetIsComplete ? FolderPart(TargetPath)
                           : (ToFolder ? TargetPath : FolderPart(TargetPath));
    TargetFolder = ResolvePathCase(TargetFolder.isEmpty() ? QStringLiteral(".") : TargetFolder);
    if (!MakeFolder(TargetFolder))
        return feAccessDenied;
    int Result = feOk;
    for (const QString &E : Entries) {
        if (g_copyJob && g_copyJob->Cancelled)
            break;
        const QString Dest = ToFolder ? IncludeTrailingPathDelimiter(TargetFolder) + QFileInfo(E).fileName()
                                      : ResolvePathCase(TargetPath);
        int R = feOk;
        if (Move) {
            std::error_code Ec;
            fs::rename(fs::path(E.toStdString()), fs::path(Dest.toStdString()), Ec);
            if (Ec) {
                // Another file system or an existing folder: copy, then delete the source.
                R = CopyEntry(E, Dest);
                if (R == feOk) {
                    fs::remove_all(fs::path(E.toStdString()), Ec);
                    if (Ec)
                        R = ErrorFromCode(Ec, feAccessDenied);
                }
            }
        } else {
            R = CopyEntry(E, Dest);
        }
        if (R == feCancelled)
            return R;
        if (R != feOk && Result == feOk)
            Result = R;
    }
    return Result;
}

// Runs a copy with the progress hooks when a title is given; on a cancel every copied file and
// every new folder goes again, else the copied files are put in place.
int CopyWithProgress(const QString &Title, bool Silent, const QString &Source,
                     const std::function<int()> &Copy)
{
    TCopyProgressHooks &Hooks = ProgressHooks();
    if (Title.trimmed().isEmpty() || Silent || !Hooks.Step || g_copyJob)
        return Copy();
    TCopyJob Job;
    qint64 Total = 0;
    int Error = feOk;
    for (const QString &E : SourceEntries(Source, Error))
        Total += EntrySize(E);
    if (Hooks.Begin)
        Hooks.Begin(Title, Total);
    g_copyJob = &Job;
    int R = feOk;
    try {
        R = Copy();
    } catch (...) {
        g_copyJob = nullptr;
        throw;
    }
    g_copyJob = nullptr;
    if (Hooks.End)
        Hooks.End();
    if (Job.Cancelled) {
        for (const auto &P : std::as_const(Job.Pending))
            QFile::remove(P.first);
        for (auto It = Job.CreatedFolders.crbegin(); It != Job.CreatedFolders.crend(); ++It)
            QDir().rmdir(*It);
        return feCancelled;
    }
    for (const auto &P : std::as_const(Job.Pending)) {
        std::error_code Ec;
        fs::rename(fs::path(P.first.toStdString()), fs::path(P.second.toStdString()), Ec);
        if (Ec) {
            QFile::remove(P.first);
            if (R == feOk)
                R = ErrorFromCode(Ec, feAccessDenied);
        }
    }
    return R;
}

int DeleteEntries(const QString &Files, bool ToTrash)
{
    int Error = feOk;
    const QStringList Entries = SourceEntries(Files, Error);
    if (Error != feOk)
        return Error;
    int Result = feOk;
    for (const QString &E : Entries) {
        int R = feOk;
        if (ToTrash) {
            if (!QFile::moveToTrash(E))
                R = feAccessDenied;
        } else {
            std::error_code Ec;
            fs::remove_all(fs::path(E.toStdString()), Ec);
            if (Ec)
                R = ErrorFromCode(Ec, feAccessDenied);
        }
        if (R != feOk && Result == feOk)
            Result = R;
    }
    return Result;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TFileOperations
// ---------------------------------------------------------------------------------------------

bool TFileOperations::MatchesMask(const QString &Name, const QString &Mask)
{
    const QString M = TrimCtl(Mask);
    if (M.isEmpty())
        return false;
    if (M == QLatin1String("*.*") || M == QLatin1String("*"))
        return true;
    const QRegularExpression Re(QRegularExpression::wildcardToRegularExpression(
                                    M, QRegularExpression::UnanchoredWildcardConversion),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch Match = Re.match(Name);
    return Match.hasMatch() && Match.capturedStart() == 0 && Match.capturedLength() == Name.size();
}

quint32 TFileOperations::FileAttributes(const QString &Path)
{
    const QFileInfo I(Path);
    if (!I.exists())
        return 0;
    quint32 A = 0;
    if (I.isDir())
        A |= faDirectory;
    else if (I.isFile())
        A |= faArchive;  // Linux has no archive bit: a regular file counts as one to be archived
    else
        A |= faSysFile;  // sockets, devices, pipes
    if (I.fileName().startsWith(QLatin1Char('.')))
        A |= faHidden;
    if (!(I.permissions() & QFileDevice::WriteOwner))
        A |= faReadOnly;
    return A;
}

int TFileOperations::CopyFiles(const QString &Source, const QString &Target,
                               const QString &ProgressTitle, QObject *Window, quint32 Flags,
                               bool Silent, bool TargetIsComplete)
{
    Q_UNUSED(Window);
    Q_UNUSED(Flags);
    const int R = CopyWithProgress(ProgressTitle, Silent, Source,
                                   [&] { return CopyOrMove(Source, Target, TargetIsComplete, false); });
    if (R != feOk)
        EventHandler()->AddEvent(TTools::GetWindowsErrorText(R),
                                 QStringLiteral("Dateien kopieren: [") + TrimCtl(Source)
                                     + QStringLiteral("] nach [") + TrimCtl(Target) + QLatin1Char(']'),
                                 LOG_ERR);
    return R;
}

int TFileOperations::MoveFiles(const QString &Source, const QString &Target,
                               const QString &ProgressTitle, QObject *Window, quint32 Flags,
                               bool Silent)
{
    Q_UNUSED(ProgressTitle);
    Q_UNUSED(Window);
    Q_UNUSED(Flags);
    Q_UNUSED(Silent);
    const QString Text = QStringLiteral("[") + Source + QStringLiteral("] nach [") + Target + QLatin1Char(']');
    EventHandler()->AddEvent(QString(), QStringLiteral("Dateien verschieben: ") + Text, LOG_NOTICE);
    const int R = CopyOrMove(Source, Target, false, true);
    if (R != feOk)
        EventHandler()->AddEvent(TTools::GetWindowsErrorText(R),
                                 QStringLiteral("Fehler bei Dateien verschieben: ") + Text, LOG_ERR);
    return R;
}

int TFileOperations::DeleteFilesShell(const QString &Files, bool ToRecycleBin)
{
    const int R = DeleteEntries(Files, ToRecycleBin);
    const QString Text = TrimCtl(Files)
                         + (ToRecycleBin ? QStringLiteral(" in den Papierkorb")
                                         : QStringLiteral(" endgültig löschen"));
    if (R != feOk)
        EventHandler()->AddEvent(TTools::GetWindowsErrorText(R), Text, LOG_ERR);
    else
        EventHandler()->AddEvent(QStringLiteral("Dateien löschen erfolgreich"), Text, LOG_DEBUG);
    return R;
}

bool TFileOperations::DeleteFileOrFolder(const QString &Path)
{
    const QString P = NormalizeSeparators(Path);
    const QFileInfo I(P);
    if (I.isFile() || (I.exists() && !I.isDir())) {
        EventHandler()->AddEvent(QStringLiteral("Datei löschen"), P, LOG_NOTICE);
        return DeleteFilesShell(P, false) == feOk;
    }
    if (I.isDir()) {
        const QString Content = IncludeTrailingPathDelimiter(P) + QStringLiteral("*.*");
        EventHandler()->AddEvent(QStringLiteral("Dateien löschen"), Content, LOG_NOTICE);
        return DeleteFilesShell(Content, false) == feOk;
    }
    return false;
}

namespace {

bool FindIn(const QString &Folder, const QStringList &Masks, QStringList *List,
            const TFindFilesCallback &Callback, bool Recursive, qint64 UserValue,
            quint32 Attributes, const QDateTime &DateTo, const QDateTime &DateFrom,
            bool MarkFolders)
{
    const QString Dir = IncludeTrailingPathDelimiter(Folder);
    const QFileInfoList All = QDir(Dir).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Entries of a kind that was not asked for stay invisible, as they do for the system search.
    const quint32 Visible = Attributes | faReadOnly | faArchive;
    const bool MarkThem = MarkFolders && (Attributes & faDirectory) && (Attributes & ~faDirectory & faAnyFile);
    for (const QString &Mask : Masks) {
        if (TrimCtl(Mask).isEmpty())
            continue;
        for (const QFileInfo &Info : All) {
            if (!TFileOperations::MatchesMask(Info.fileName(), Mask))
                continue;
            TSearchRec Rec;
            Rec.Name = Info.fileName();
            Rec.Size = Info.isFile() ? Info.size() : 0;
            Rec.Attr = TFileOperations::FileAttributes(Info.absoluteFilePath());
            Rec.Time = Info.lastModified();
            if (Rec.Attr & ~Visible & (faHidden | faSysFile | faDirectory))
                continue;
            int Action = 0;
            if (Callback)
                Callback(Dir, Rec, Action, UserValue, 1);
            if (Action == 2)
                break;
            if (Action != 0)
                continue;
            if (!(Rec.Attr & Attributes) && Attributes != faAnyFile)
                continue;
            if (!List)
                continue;
            const QString Full = Dir + Rec.Name;
            if (Rec.Attr & faDirectory) {
                List->append(MarkThem ? QLatin1Char('[') + Full + QLatin1Char(']') : Full);
                continue;
            }
            bool Passes = true;
            if (DateFrom.isValid() && DateTo.isValid())
                Passes = Rec.Time > DateFrom && Rec.Time < DateTo;
            else if (DateFrom.isValid())
                Passes = Rec.Time > DateFrom;
            else if (DateTo.isValid())
                Passes = Rec.Time < DateTo;
            if (Passes)
                List->append(Full);
        }
    }
    if (Recursive) {
        const QFileInfoList Subs = QDir(Dir).entryInfoList(
            QDir::Dirs | QDir::NoDotAndDotDot | ((Attributes & faHidden) ? QDir::Hidden : QDir::Filter(0)),
            QDir::Name);
        for (const QFileInfo &Sub : Subs) {
            if (Sub.isSymLink())
                continue;  // a link back up the tree would never end
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            FindIn(Sub.absoluteFilePath(), Masks, List, Callback, true, UserValue, Attributes,
                   DateTo, DateFrom, MarkFolders);
        }
    }
    return true;
}

} // namespace

bool TFileOperations::FindFiles(const QString &Folder, const QString &Masks, QStringList *List,
                                const TFindFilesCallback &Callback, bool Recursive,
                                qint64 UserValue, quint32 Attributes, const QDateTime &DateTo,
                                const QDateTime &DateFrom, bool MarkFolders)
{
    if (!List && !Callback) {
        EventHandler()->AddEvent(QStringLiteral("FindFiles"),
                                 QStringLiteral("FindFiles: Weder Liste noch Callback-Funktion "
                                                "angegeben. Operation abgebrochen."),
                                 LOG_ERR);
        return false;
    }
    const QString Dir = ExistingFolder(Folder);
    return FindIn(Dir, Masks.split(QLatin1Char(';')), List, Callback, Recursive, UserValue,
                  Attributes, DateTo, DateFrom, MarkFolders);
}

bool TFileOperations::DeleteOldFiles(const QString &Folder, const QString &Masks,
                                     const QDateTime &Before)
{
    const QDateTime Day(Before.date(), QTime(0, 0));
    QStringList Found;
    if (!FindFiles(Folder, Masks, &Found, {}, false, 0,
                   faReadOnly | faHidden | faSysFile | faArchive))
        return false;
    for (const QString &F : std::as_const(Found)) {
        const QFileInfo I(F);
        if (!I.isFile() || !(I.lastModified() < Day) || FileIsReadOnly(F))
            continue;
        DeleteFileOrFolder(F);  // a file that cannot be deleted stays; the next is taken
    }
    return true;
}

bool TFileOperations::FileIsReadOnly(const QString &FileName)
{
    const QFileInfo I(NormalizeSeparators(FileName));
    return I.exists() && !(I.permissions() & QFileDevice::WriteOwner);
}

int TFileOperations::SplitFileName(const QString &FileName, QString &Path, QString &BaseName,
                                   QString &Ext)
{
    QString Name;
    SplitLast(FileName, Path, Name);
    const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
    BaseName = Dot < 0 ? Name : Name.left(Dot);
    Ext = Dot < 0 ? QString() : Name.mid(Dot);
    return 1;
}

bool TFileOperations::saveToFile(const QString &FileName, const QString &Text)
{
    QString Body = Text;
    Body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList Lines = Body.split(QLatin1Char('\n'));
    if (Body.endsWith(QLatin1Char('\n')) || Body.isEmpty())
        Lines.removeLast();
    QByteArray Data;
    for (const QString &L : std::as_const(Lines))
        Data += L.toUtf8() + "\r\n";
    QSaveFile F(NormalizeSeparators(FileName));
    const bool Ok = F.open(QIODevice::WriteOnly) && F.write(Data) == Data.size() && F.commit();
    if (!Ok) {
        EventHandler()->HandleException(nullptr, nullptr, LOG_ERR,
                                        QStringLiteral("saveToFile(") + FileName + QLatin1Char(')'));
        return false;
    }
    return true;
}

void SetCopyProgressHooks(TCopyProgressHooks Hooks) { ProgressHooks() = std::move(Hooks); }

// ---------------------------------------------------------------------------------------------
// Swapping a file in place
// ---------------------------------------------------------------------------------------------

bool KeepCompleteCopy(const QString &From, const QString &To)
{
    std::error_code error;
    std::filesystem::create_hard_link(QFile::encodeName(From).toStdString(), QFile::encodeName(To).toStdString(), error);
    if (!error)
        return true;
    const QString part = To + QStringLiteral(".part");
    QFile::remove(part);
    if (QFile::copy(From, part) && QFile::rename(part, To))
        return true;
    QFile::remove(part);
    return false;
}

bool ReplaceFileAtomically(const QString &From, const QString &To)
{
    // rename(2) replaces an existing target in one step; QFile::rename refuses an existing one.
    return ::rename(QFile::encodeName(From).constData(), QFile::encodeName(To).constData()) == 0;
}

// ---------------------------------------------------------------------------------------------
// ShellCopyFiles
// ---------------------------------------------------------------------------------------------

int ShellCopyFiles(const QString &Source, const QString &Target, const QString &ProgressTitle,
                   QObject *Window, quint32 Flags)
{
    Q_UNUSED(Window);
    Q_UNUSED(Flags);
    const QString SourceFolder = FolderPart(TrimCtl(Source));
    const QString TargetFolder = FolderPart(TrimCtl(Target));
    const QString S = ExistingFolder(SourceFolder);
    const QString T = ExistingFolder(TargetFolder);
    if (QFileInfo(S).absoluteFilePath() == QFileInfo(T).absoluteFilePath())
        return feOk;
    if (!QFileInfo(S).isDir() || !QFileInfo(T).isDir())
        return fePathNotFound;
    const int R = CopyWithProgress(ProgressTitle, false, Source,
                                   [&] { return CopyOrMove(Source, T + QLatin1Char('/'), false, false); });
    if (!QFileInfo(T).isDir())
        return fePathNotFound;
    if (R != feOk)
        EventHandler()->AddEvent(TTools::GetWindowsErrorText(R),
                                 QStringLiteral("Dateien kopieren: [") + TrimCtl(Source)
                                     + QStringLiteral("] nach [") + TrimCtl(Target) + QLatin1Char(']'),
                                 LOG_ERR);
    return R;
}

// ---------------------------------------------------------------------------------------------
// TDatensicherung
// ---------------------------------------------------------------------------------------------

namespace {

QDateTime &FixedClock()
{
    static QDateTime Clock;
    return Clock;
}

} // namespace

QString TDatensicherung::BackupFolderName(const QDateTime &Stamp)
{
    return DateTimeToYYYYMMDDHHNNSS(Stamp) + QStringLiteral(".bck");
}

void TDatensicherung::SetClock(const QDateTime &Fixed)
{
    FixedClock() = Fixed;
}

namespace {
// Copies each ";"-separated name of FileList from the folder From into the folder To;
// dsCopyFailed when any copy failed.
int CopyFileList(const QString &From, const QString &To, const QString &FileList, const QString &Label)
{
    int Result = 0;
    QString Rest = FileList;
    while (!TrimCtl(Rest).isEmpty()) {
        const QString Name = CutToken(Rest, QStringLiteral(";"));
        if (TFileOperations::CopyFiles(From + Name, To + Name, Label, nullptr, 0, false, false) != feOk)
            Result |= TDatensicherung::dsCopyFailed;
    }
    return Result;
}
} // namespace

int TDatensicherung::Backup(const QString &ProgramName, const QString &SourceFolder,
                            const QString &TargetFolder, const QString &FileList)
{
    if (TrimCtl(SourceFolder).isEmpty())
        return -1;
    const QString Source = IncludeTrailingPathDelimiter(NormalizeSeparators(SourceFolder));
    int Result = 0;
    QString Root;
    if (TrimCtl(TargetFolder).isEmpty()) {
        Root = IncludeTrailingPathDelimiter(ShellFolders()->GetDataDirectory(ProgramName))
               + QStringLiteral("Backup/");
        Result |= dsDefaultRoot;
    } else {
        Root = IncludeTrailingPathDelimiter(NormalizeSeparators(TargetFolder));
    }
    const QDateTime Now = FixedClock().isValid() ? FixedClock() : QDateTime::currentDateTime();
    QString Folder = ResolvePathCase(Root) + BackupFolderName(Now);
    if (!QFileInfo(Folder).isDir()) {
        if (QDir().mkpath(Folder)) {
            Result |= dsFolderCreated;
        } else {
            EventHandler()->AddEvent(QStringLiteral("Datensicherung"),
                                     QStringLiteral("Der Sicherungsordner [") + Folder
                                         + QStringLiteral("] konnte nicht angelegt werden."),
                                     LOG_ERR);
            return Result | dsCopyFailed;
        }
    }
    Folder = IncludeTrailingPathDelimiter(Folder);
    return Result | CopyFileList(Source, Folder, FileList, QStringLiteral("Backup"));
}

int TDatensicherung::Restore(const QString &ProgramName, const QString &TargetFolder,
                             const QString &BackupFolder, const QString &FileList)
{
    Q_UNUSED(ProgramName);
    if (TrimCtl(BackupFolder).isEmpty() || TrimCtl(TargetFolder).isEmpty())
        return -1;
    const QString Backup = IncludeTrailingPathDelimiter(NormalizeSeparators(BackupFolder));
    QString Target = IncludeTrailingPathDelimiter(NormalizeSeparators(TargetFolder));
    int Result = 0;
    Target = ResolvePathCase(Target);
    if (!QFileInfo(Target).isDir()) {
        // One level only: a target whose parent is missing is no folder the user picked.
        if (!QDir().mkdir(Target)) {
            EventHandler()->AddEvent(TTools::GetWindowsErrorText(fePathNotFound),
                                     QStringLiteral("Datensicherung wiederherstellen: der Zielordner [")
                                         + Target + QStringLiteral("] konnte nicht angelegt werden."),
                                     LOG_ERR);
            return -1;
        }
        Result = dsFolderCreated;
    }
    Target = IncludeTrailingPathDelimiter(Target);
    return Result | CopyFileList(Backup, Target, FileList, QStringLiteral("Restore"));
}

TDatensicherung *Datensicherung()
{
    static TDatensicherung Instance;
    return &Instance;
}
