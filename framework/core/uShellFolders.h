#pragma once
// Folders of the running program and of the user, the command line, the program version and
// temporary files.
//
// Folders end in "/". They map onto the Linux desktop as follows: AppData and LocalAppData are
// QStandardPaths::GenericDataLocation, Personal is DocumentsLocation; the machine-wide
// CommonAppData and CommonDocuments keep the per-user values (Linux has no counterpart); the
// program folder is the folder of the running program. A folder without a Linux counterpart
// reads as "/" like a missing value. Existing folders are found in any case
// ("Vantorel Zivererivirovadidod/OMBRIX" and ".../Ombrix" are one folder).

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The folder of the maker below the application data and documents folders.
inline constexpr const char *MakerFolder = "Vantorel Zivererivirovadidod/";

class TShellFolders
{
public:
    TShellFolders();

    QString SendTo;
    QString Cookies;
    QString Desktop;
    QString Favorites;
    QString LocalAppData;
    QString Templates;
    QString ProgramFiles;
    QString AppData;
    QString Recent;
    QString Personal;
    QString History;
    QString Fonts;
    QString AdministrativeTools;
    QString NetHood;
    QString StartMenu;
    QString LocalSettings;
    QString Startup;
    QString PrintHood;
    QString Cache;
    QString MyPictures;
    QString TempDirectoryText; // last result of TempDirectory()
    QString CommonAppData;
    QString CommonDocuments;
    QString DataDirectory;

    // Loads every folder field; true when the folders could be read.
    bool LoadFolders();

    // The program's data folder: AppData + maker folder + ProgramName (the running program's
    // base name when blank) + "/", created and write-tested. The first call fixes it for the run.
    QString GetDataDirectory(const QString &ProgramName);
    // Personal + maker folder + ProgramName + "/", created and write-tested; not cached.
    QString GetPersonalDirectory(const QString &ProgramName);
    // Data folder + "Log/", created and write-tested.
    QString GetLogDirectory(const QString &ProgramName);
    // Data folder + program base name + ".cfg.xml". Raises std::runtime_error (German text)
    // when the folder cannot be written or the file is write-protected.
    QString GetConfigFileName(const QString &ProgramName);
    // Creates a missing folder with its parents and checks that a file can be written, read
    // back and deleted there; a failure is logged and gives false.
    bool canWriteToDirectory(const QString &Folder);

    // The temporary folder with "/".
    QString TempDirectory();
    QString TempDirByRegistry();
    QString TempDirByTempPath();
    QString TempDirByEnvironment();
    // Full name of a new, empty file with a unique name from Prefix ("VTX" when blank) in the
    // temporary folder; empty when it cannot be created. The caller deletes it.
    QString CreateTempFileName(const QString &Prefix);

    static QString GetApplicationDirectory();
    static QString GetExeFileName();
    static QString GetExeBaseName();
    static QString GetEnvironmentValue(const QString &Name);
    // Replaces "%name%" by the environment variable name (any case) and "%applicationdirectory%"
    // and "%program%" by the program folder. Text between "%" signs that names no set variable
    // stays as it is; inserted values are not expanded again.
    static QString ExpandPlaceholders(const QString &Text);

    // The program folder used instead of the running program's (tests, tools that run from
    // elsewhere); empty restores the real one.
    static void SetApplicationDirectory(const QString &Folder);

private:
    QString ProgramFolderName(const QString &ProgramName) const;

    QSet<QString> m_writableFolders; // folders that passed the write test in this run
};

// The command line of the running program, parameter 0 (the program file) first.
class TStartupParameters
{
public:
    TStartupParameters();
    explicit TStartupParameters(const QStringList &Parameters);

    QStringList Parameters;

    // All parameters, one per line, parameter 0 first.
    QString GetParameters() const;
    // True when a parameter 1..n equals Text or is Text, "=" and a value (any case).
    bool HasParameter(const QString &Text) const;
    bool IsDebug() const { return HasParameter(QStringLiteral("debug")); }
    bool GetComputerAndUserName(QString &Computer, QString &User) const;
    static QString GetComputerName();
    // The logged-on user, or Default when it is blank.
    static QString GetUserName(const QString &Default = QString());
    // The first Count parts of the running program's version joined by Separator.
    static QString GetProgramVersion(int Count, const QString &Separator);
    // The same for any file; empty when it has no version.
    static QString GetFileVersion(const QString &FileName, int Count, const QString &Separator);
};

// The fixed version record of a program file.
struct TFixedFileInfo
{
    quint32 FileVersionMS = 0; // major << 16 | minor
    quint32 FileVersionLS = 0; // release << 16 | build
};

// Version of a program file. The programs of the suite carry the version of the build (its
// generated constants); other files carry none and are not Valid.
class TVersionInfo
{
public:
    explicit TVersionInfo(const QString &FileName);

    QString FileName;
    bool Valid = false;

    std::optional<TFixedFileInfo> GetFixedFileInfo() const;
    // Most and least significant version words; (0, 0) when not Valid.
    std::pair<quint32, quint32> GetFileVersion() const;
    // The first Count (1..4) parts of a version joined by Separator.
    static QString FormatVersion(const TFixedFileInfo &Info, int Count, const QString &Separator);

private:
    TFixedFileInfo m_info;
};

TShellFolders *ShellFolders();
TStartupParameters *StartupParameters();

// True when a parameter 1..n equals Text (any case), or contains it when Contains is set; with
// Position >= 0 only parameter number Position counts.
bool ParamExists(const QString &Text, int Position = -1, bool Contains = false);
// True when a parameter name Separator value (or a bare name) has the name Name (trimmed, any
// case); with Position >= 0 only the parameter at list index Position (0 = parameter 1) counts.
bool ParamNameExists(const QString &Name, int Position = -1, const QString &Separator = QStringLiteral("="));
// The value of the first parameter of the form Name Separator value; empty when none.
QString GetParamValue(const QString &Name, const QString &Separator = QStringLiteral("="));
QString GetExeVersion(int Count);
QString GetFileVersionText(const QString &FileName, int Count);
bool GetComputerAndUserName(QString &Computer, QString &User);
