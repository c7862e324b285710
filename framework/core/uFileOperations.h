#pragma once
// File-level services: copying, moving and deleting files and folders, the file search, the
// deletion of old files, writing a text file, and the backup and restore of data folders into
// dated backup folders.
//
// Every operation logs what it did or what failed through the event log and reports failures by
// result codes (0 = success; otherwise a system error number whose German text
// TTools::GetWindowsErrorText gives), never by exceptions. Sources may name a single file or
// folder or carry a mask in their last part ("*.*", "*.log"); masks match without regard to
// case, and "*.*" matches every name, with or without a dot.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// Flags of the file operations, with the values the stored settings and callers use.
enum : quint32 {
    FOF_SILENT = 0x0004,
    FOF_NOCONFIRMATION = 0x0010,
    FOF_ALLOWUNDO = 0x0040,
};

// File kinds of the search (attribute bits).
enum : quint32 {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

// Result codes the operations give (system error numbers).
enum : int {
    feOk = 0,
    feFileNotFound = 2,
    fePathNotFound = 3,
    feAccessDenied = 5,
    feWriteFault = 29,
    feReadFault = 30,
    feInvalidParameter = 87,
    feDiskFull = 112,
    feInvalidName = 123,
    feCancelled = 1223,
};

// Progress of a copy that has a progress title. Begin gets the title and the bytes to copy,
// Step the file in work and the bytes copied so far and answers false to cancel, End closes.
// The program with windows installs a progress dialog; without hooks nothing is shown.
struct TCopyProgressHooks
{
    std::function<void(const QString &Title, qint64 Total)> Begin;
    std::function<bool(const QString &File, qint64 Done)> Step;
    std::function<void()> End;
};
void SetCopyProgressHooks(TCopyProgressHooks Hooks);

// One entry found by the search.
struct TSearchRec
{
    QString Name;        // name without folder
    qint64 Size = 0;
    quint32 Attr = 0;    // faXXX bits; on Linux a regular file carries faArchive
    QDateTime Time;      // last write time
};

// Asked for every entry before it is taken: Action 0 takes it, 1 skips it, 2 ends the search of
// the current mask. Kind is always 1.
using TFindFilesCallback = std::function<void(const QString &Folder, const TSearchRec &Rec,
                                              int &Action, qint64 UserValue, int Kind)>;

class TFileOperations
{
public:
    TFileOperations() = delete;

    // Copies Source (file, folder or mask) into Target when TargetIsComplete, else into the
    // folder part of Target. Missing target folders are created; existing files are replaced
    // (through a temporary file, so a failed copy leaves the old file as it was).
    // With a ProgressTitle (and not Silent) the copy shows its progress through the installed
    // hooks and can be cancelled: a cancelled copy gives feCancelled and leaves the target as it
    // was (replaced files are put in place only once everything is copied).
    static int CopyFiles(const QString &Source, const QString &Target,
                         const QString &ProgressTitle = QString(), QObject *Window = nullptr,
                         quint32 Flags = 0, bool Silent = false, bool TargetIsComplete = false);
    // Moves Source into the folder part of Target.
    static int MoveFiles(const QString &Source, const QString &Target,
                         const QString &ProgressTitle = QString(), QObject *Window = nullptr,
                         quint32 Flags = 0, bool Silent = false);
    // Deletes Files (file, folder with its content, or mask); to the desktop trash when
    // ToRecycleBin is set.
    static int DeleteFilesShell(const QString &Files, bool ToRecycleBin);
    // Deletes an existing file, or the content of an existing folder (the folder itself stays).
    static bool DeleteFileOrFolder(const QString &Path);
    // Searches Folder for the ";"-separated Masks and fills List (when given) or only calls
    // Callback. DateFrom/DateTo (invalid = none) bound the last write time of files, strictly.
    // False (after logging) when neither List nor Callback is given.
    static bool FindFiles(const QString &Folder, const QString &Masks, QStringList *List,
                          const TFindFilesCallback &Callback = {}, bool Recursive = false,
                          qint64 UserValue = 0, quint32 Attributes = faAnyFile,
                          const QDateTime &DateTo = QDateTime(),
                          const QDateTime &DateFrom = QDateTime(), bool MarkFolders = false);
    // Deletes the files of Folder matching Masks whose last write lies before the day of Before
    // (whole days); read-only files stay. False only when the search failed.
    static bool DeleteOldFiles(const QString &Folder, const QString &Masks, const QDateTime &Before);
    // True when the file exists and has no write permission for its owner.
    static bool FileIsReadOnly(const QString &FileName);
    // Path with trailing "/", base name, extension with its dot; always 1.
    static int SplitFileName(const QString &FileName, QString &Path, QString &BaseName, QString &Ext);
    // Writes Text as lines with CR LF ends (UTF-8), replacing the file whole. False on failure.
    static bool saveToFile(const QString &FileName, const QString &Text);

    // The attribute bits of an existing entry as the search reports them.
    static quint32 FileAttributes(const QString &Path);
    // True when Name matches the Windows-style mask (case ignored, "*.*" matches all).
    static bool MatchesMask(const QString &Name, const QString &Mask);
};

// Copies Source into the folder part of Target, as used for the shipped folders: 0 when both
// lie in the same folder (nothing to do) or when done; 3 when the folder of Source or of Target
// is missing (before or after); else the copy's error code.
int ShellCopyFiles(const QString &Source, const QString &Target,
                   const QString &ProgressTitle = QString(), QObject *Window = nullptr,
                   quint32 Flags = 0);

// A complete copy of From under To, which must not exist: a hard link, or else a copy written
// beside it under another name and renamed, so that To never holds part of a file.
bool KeepCompleteCopy(const QString &From, const QString &To);
// Puts From in place of To in one step (To may exist), so that To is never missing.
bool ReplaceFileAtomically(const QString &From, const QString &To);

// Backup and restore of data folders into dated folders "yyyymmddhhnnss.bck".
class TDatensicherung
{
public:
    // Bits of the backup result.
    enum : int {
        dsDefaultRoot = 1,    // the default backup root was used
        dsFolderCreated = 2,  // the dated folder was created
        dsCopyFailed = 4,     // at least one copy failed
    };

    // Copies every ";"-separated name (or mask) of FileList from SourceFolder into a new dated
    // folder below TargetFolder (blank: the program's data folder + "Backup/"). -1 when
    // SourceFolder is blank; else the bits above.
    int Backup(const QString &ProgramName, const QString &SourceFolder,
               const QString &TargetFolder, const QString &FileList);
    // Copies every name of FileList from BackupFolder back into TargetFolder. -1 when either
    // folder is blank or the target folder cannot be created; 2 when TargetFolder was created;
    // 4 is added when a copy failed (a restore that did not bring back every file is no
    // success); else 0.
    int Restore(const QString &ProgramName, const QString &TargetFolder,
                const QString &BackupFolder, const QString &FileList);

    // The folder name a backup started at Stamp gets.
    static QString BackupFolderName(const QDateTime &Stamp);
    // The clock of the backup (tests set a fixed time; invalid restores the real clock).
    static void SetClock(const QDateTime &Fixed);
};

TDatensicherung *Datensicherung();
