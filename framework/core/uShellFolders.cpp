/*
 * Finds the program's folders on Linux, reads its start parameters and looks up build versions.
 * The folder fields are filled once on construction; the directory getters add the program's own
 * folder and run canWriteToDirectory, which creates, tests and remembers it. A failed test is
 * logged, and logging may ask for a folder again, so a guard stops that circle. Versions come from
 * a marked record inside the program file, found by searching its bytes. ShellFolders and
 * StartupParameters each hand out one shared object, built on first use.
 */
#include "uShellFolders.h"

#include "uEventClasses.h"
#include "uPathCase.h"
#include "uVersionConstants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>

#include <memory>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace {

QString g_applicationDirectory; // set instead of the running program's folder

// Folder texts here end in a slash so that names can be appended directly. An empty text becomes
// "/", the root.
QString WithSlash(const QString &Folder)
{
    return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

QString StandardFolder(QStandardPaths::StandardLocation Location)
{
    return WithSlash(QStandardPaths::writableLocation(Location));
}

bool IsReadOnly(const QString &FileName)
{
    // A missing file does not count as read-only, so a first start without a configuration passes.
    // The test looks at the owner's write bit and not at the rights of the running process.
    const QFileInfo info(FileName);
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

void LogFolderFailure(const QString &Context, const QString &Reason)
{
    // Logging the failure asks for the log folder again, which may be the very folder that
    // failed: that second failure is not logged, or the two would call each other forever.
    static bool logging = false;
    if (logging)
        return;
    logging = true;
    const std::runtime_error error(Reason.toStdString());
    try {
        EventHandler()->HandleException(&error, nullptr, LOG_ERR, Context);
    } catch (...) {
        // The flag is reset on this way out too; otherwise one exception would silence folder
        // failures for the rest of the run.
        logging = false;
        throw;
    }
    logging = false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TShellFolders
// ---------------------------------------------------------------------------------------------

TShellFolders::TShellFolders()
{
    LoadFolders();
}

// Folders without a counterpart are set to "/". The result is true in every case.
bool TShellFolders::LoadFolders()
{
    // The standard locations are already complete paths; only the environment value may
    // carry placeholders.
    const QString none = QStringLiteral("/");
    SendTo = none;
    Cookies = none;
    Desktop = StandardFolder(QStandardPaths::DesktopLocation);
    Favorites = none;
    LocalAppData = StandardFolder(QStandardPaths::GenericDataLocation);
    Templates = none;
    // When the variable is not set the value is empty and the field becomes "/".
    ProgramFiles = WithSlash(ExpandPlaceholders(GetEnvironmentValue(QStringLiteral("ProgramFiles"))));
    AppData = StandardFolder(QStandardPaths::GenericDataLocation);
    Recent = none;
    Personal = StandardFolder(QStandardPaths::DocumentsLocation);
    History = none;
    Fonts = StandardFolder(QStandardPaths::FontsLocation);
    AdministrativeTools = none;
    NetHood = none;
    StartMenu = StandardFolder(QStandardPaths::ApplicationsLocation);
    LocalSettings = StandardFolder(QStandardPaths::GenericConfigLocation);
    // The inner call already ends in a slash, so the name follows directly and the outer call
    // closes the path.
    Startup = WithSlash(StandardFolder(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("autostart"));
    PrintHood = none;
    Cache = StandardFolder(QStandardPaths::GenericCacheLocation);
    MyPictures = StandardFolder(QStandardPaths::PicturesLocation);
    // The machine-wide folders have no Linux counterpart and keep the per-user values.
    CommonAppData = AppData;
    // This copy and the one before it need Personal and AppData to be filled already.
    CommonDocuments = Personal;
    return true;
}

QString TShellFolders::ProgramFolderName(const QString &ProgramName) const
{
    // A blank name stands for the running program. The result is a relative path ending in a
    // slash, to be set behind one of the folder fields.
    const QString name = ProgramName.trimmed().isEmpty() ? GetExeBaseName() : ProgramName;
    return QString::fromLatin1(MakerFolder) + name + QLatin1Char('/');
}

QString TShellFolders::GetDataDirectory(const QString &ProgramName)
{
    // Once DataDirectory has a value it is kept, and ProgramName no longer has an influence, for
    // the log folder as well.
    if (DataDirectory.isEmpty())
        DataDirectory = ResolvePathCase(AppData + ProgramFolderName(ProgramName));
    // Called to create the folder and to log a failure; the result is not passed on. A caller that
    // depends on write access has to ask canWriteToDirectory itself, as GetConfigFileName does.
    canWriteToDirectory(DataDirectory);
    return DataDirectory;
}

QString TShellFolders::GetPersonalDirectory(const QString &ProgramName)
{
    // Nothing is cached here, so each ProgramName gets its own folder.
    const QString folder = ResolvePathCase(Personal + ProgramFolderName(ProgramName));
    canWriteToDirectory(folder);
    return folder;
}

QString TShellFolders::GetLogDirectory(const QString &ProgramName)
{
    // The data folder is fetched first, which also creates it before "Log/" is tested.
    const QString folder = ResolvePathCase(GetDataDirectory(ProgramName) + QStringLiteral("Log/"));
    canWriteToDirectory(folder);
    return folder;
}

// Returns a name only when the folder can be written and the file, if there is one, is not
// read-only. Otherwise it throws std::runtime_error with a message for the user. The file itself
// need not exist.
QString TShellFolders::GetConfigFileName(const QString &ProgramName)
{
    const QString folder = GetDataDirectory(ProgramName);
    const QString sentence = QStringLiteral(
        ". Stellen Sie ausreichende Berechtigung sicher und starten Sie das Programm danach neu.");
    // GetDataDirectory does not report its failure, so the test is repeated. A folder that passed
    // is answered from m_writableFolders without touching the disk again for a test file.
    if (!canWriteToDirectory(folder))
        throw std::runtime_error(
            (QStringLiteral("Keine Berechtigung zum Lesen und Schreiben auf ") + folder + sentence)
                .toStdString());
    const QString name = ResolvePathCase(folder + GetExeBaseName() + QStringLiteral(".cfg.xml"));
    if (IsReadOnly(name))
        throw std::runtime_error(
            (QStringLiteral("Konfigurationsdatei ist schreibgeschützt: ") + name + sentence)
                .toStdString());
    EventHandler()->AddEvent(QStringLiteral("Verwende Konfigurationsdatei"), name, LOG_INFO);
    return name;
}

bool TShellFolders::canWriteToDirectory(const QString &Folder)
{
    // The normalised path is also the key in m_writableFolders, so "x" and "x/" share one entry.
    const QString folder = WithSlash(ResolvePathCase(WithSlash(Folder)));
    // The folders are asked for often; one passed test per folder and run is enough.
    if (m_writableFolders.contains(folder) && QFileInfo(folder).isDir())
        return true;
    QString testFile = folder + GetExeBaseName() + QStringLiteral(".tst");
    // testFile is captured by reference. A message names the planned file until the temporary file
    // is open, and the real one afterwards.
    const auto fail = [&](const QString &Reason) {
        LogFolderFailure(QStringLiteral("TShellFolders.canWriteToDirectory(") + folder +
                             QStringLiteral("), Schreiben von Datei ") + testFile +
                             QStringLiteral(": ") + QCoreApplication::applicationName(),
                         Reason);
        return false;
    };
    // mkpath also creates missing parent folders.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return fail(QStringLiteral("Ordner kann nicht angelegt werden"));
    // An existing folder is tested as well: a folder that cannot be written must not pass. The
    // test file gets a unique name, so no file of the user is ever overwritten or deleted.
    QTemporaryFile file(folder + GetExeBaseName() + QStringLiteral(".XXXXXX.tst"));
    // The file is removed by hand further down because the success of the removal is part of the
    // test.
    file.setAutoRemove(false);
    if (!file.open())
        return fail(file.errorString());
    testFile = file.fileName();
    const QByteArray content("#####\r\n");
    // A full disk can show as a short write or as a failed flush, so both are checked before the
    // content is read back.
    const bool written = file.write(content) == content.size() && file.flush();
    // Without going back to the start, readAll would begin behind the written bytes and return
    // nothing.
    file.seek(0);
    const bool readBack = written && file.readAll() == content;
    file.close();
    // Removal comes before the results are judged, so that a failed test does not leave its file
    // behind if it can be deleted.
    const bool removed = QFile::remove(testFile);
    if (!written || !readBack)
        return fail(QStringLiteral("Testdatei konnte nicht geschrieben und gelesen werden"));
    if (!removed)
        return fail(QStringLiteral("Testdatei konnte nicht gelöscht werden"));
    // Only a pass is remembered. A failed folder is tested again on the next call, so corrected
    // rights are noticed without a restart.
    m_writableFolders.insert(folder);
    return true;
}

QString TShellFolders::TempDirByRegistry()
{
    // The user's environment key of the registry has no counterpart: the process environment
    // is read by the later steps of the chain.
    return {};
}

QString TShellFolders::TempDirByTempPath()
{
    return QDir::tempPath().trimmed();
}

QString TShellFolders::TempDirByEnvironment()
{
    // TMPDIR goes before TEMP, and a blank value counts as missing.
    QString value = GetEnvironmentValue(QStringLiteral("TMPDIR")).trimmed();
    if (value.isEmpty())
        value = GetEnvironmentValue(QStringLiteral("TEMP")).trimmed();
    return value;
}

QString TShellFolders::TempDirectory()
{
    // The steps run in order until one gives a text. On Unix QDir::tempPath itself uses TMPDIR or
    // falls back to /tmp, so the environment step is a last resort. If all were empty, WithSlash
    // would return "/".
    QString folder = TempDirByRegistry();
    if (folder.trimmed().isEmpty())
        folder = TempDirByTempPath();
    if (folder.isEmpty())
        folder = TempDirByEnvironment();
    TempDirectoryText = WithSlash(folder);
    return TempDirectoryText;
}

QString TShellFolders::CreateTempFileName(const QString &Prefix)
{
    // A blank prefix becomes "VTX", which gives names such as "VTX-aB3xYz.tmp" in the temporary
    // folder.
    const QString prefix = Prefix.trimmed().isEmpty() ? QStringLiteral("VTX") : Prefix;
    // The "-" keeps a prefix ending in "X" out of the random part.
    QTemporaryFile file(TempDirectory() + prefix + QStringLiteral("-XXXXXX.tmp"));
    // The file has to outlive this object: the caller receives the name of an existing empty file,
    // which keeps the name reserved, and is responsible for deleting it.
    file.setAutoRemove(false);
    // An empty result means that the file could not be created.
    if (!file.open())
        return {};
    return file.fileName();
}

void TShellFolders::SetApplicationDirectory(const QString &Folder)
{
    // An empty Folder takes the override back, and GetApplicationDirectory uses the running
    // program's folder again.
    g_applicationDirectory = Folder.isEmpty() ? QString() : WithSlash(Folder);
}

QString TShellFolders::GetExeFileName()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Before an application object exists Qt cannot give the path, so the link of the running
    // process is resolved.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString TShellFolders::GetApplicationDirectory()
{
    if (!g_applicationDirectory.isEmpty())
        return g_applicationDirectory;
    return WithSlash(QFileInfo(GetExeFileName()).absolutePath());
}

QString TShellFolders::GetExeBaseName()
{
    // Only the last suffix is cut: "tool.v2.bin" gives "tool.v2".
    return QFileInfo(GetExeFileName()).completeBaseName();
}

QString TShellFolders::GetEnvironmentValue(const QString &Name)
{
    if (Name.isEmpty())
        return {};
    // The exact spelling has priority. A variable that is set but empty is returned as empty, and
    // the search without regard to case is then skipped.
    if (qEnvironmentVariableIsSet(Name.toLocal8Bit().constData()))
        return qEnvironmentVariable(Name.toLocal8Bit().constData());
    // Variable names of the original system ignore case ("%windir%", "%Temp%").
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QStringList keys = env.keys();
    for (const QString &key : keys)
        if (key.compare(Name, Qt::CaseInsensitive) == 0)
            return env.value(key);
    return {};
}

namespace {

// Keeps ordinary percent signs in a text from being read as placeholders. In "50% of 20%" the
// enclosed " of 20" holds blanks and is therefore no name.
bool IsEnvironmentName(const QString &Name)
{
    if (Name.isEmpty())
        return false;
    for (const QChar c : Name)
        if (c.isSpace() || c == QLatin1Char('=') || c == QLatin1Char('/'))
            return false;
    return true;
}

// Follows the same two steps as GetEnvironmentValue, whose empty result cannot tell a variable set
// to nothing from one that is not set. The first is replaced by an empty text, the second stays as
// written.
bool EnvironmentHas(const QString &Name)
{
    if (qEnvironmentVariableIsSet(Name.toLocal8Bit().constData()))
        return true;
    const QStringList keys = QProcessEnvironment::systemEnvironment().keys();
    for (const QString &key : keys)
        if (key.compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString TShellFolders::ExpandPlaceholders(const QString &Text)
{
    // One pass from left to right: an inserted value is never searched again (so a value that
    // holds a placeholder cannot loop), and "%" signs that enclose no known name stay text.
    QString result;
    // Everything before pos is already in result. With HOME set to /home/u, "100% %HOME%/x" first
    // encloses a single blank, so "100% " is copied and the scan goes on at the second sign. That
    // sign opens HOME, and the result is "100% /home/u/x".
    qsizetype pos = 0;
    while (pos < Text.size()) {
        const qsizetype open = Text.indexOf(QLatin1Char('%'), pos);
        if (open < 0)
            break;
        const qsizetype close = Text.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0)
            break;
        const QString name = Text.mid(open + 1, close - open - 1);
        QString value;
        bool known = false;
        // These two names are checked before the environment, so a variable called PROGRAM cannot
        // replace them. Their value ends in a slash.
        if (name.compare(QLatin1String("applicationdirectory"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("program"), Qt::CaseInsensitive) == 0) {
            value = GetApplicationDirectory();
            known = true;
        } else if (IsEnvironmentName(name) && EnvironmentHas(name)) {
            value = GetEnvironmentValue(name);
            known = true;
        }
        if (known) {
            result += Text.mid(pos, open - pos) + value;
            pos = close + 1;
        } else {
            // The closing sign may open the next placeholder ("100% %HOME%").
            result += Text.mid(pos, close - pos);
            pos = close;
        }
    }
    // Adds the text behind the last placeholder, including a single "%" that has no partner.
    result += Text.mid(pos);
    return result;
}

// ---------------------------------------------------------------------------------------------
// TStartupParameters
// ---------------------------------------------------------------------------------------------

TStartupParameters::TStartupParameters()
{
    // Without an application object the list stays empty.
    if (QCoreApplication::instance())
        Parameters = QCoreApplication::arguments();
}

TStartupParameters::TStartupParameters(const QStringList &Parameters_) : Parameters(Parameters_) {}

QString TStartupParameters::GetParameters() const
{
    return Parameters.join(QLatin1Char('\n'));
}

bool TStartupParameters::HasParameter(const QString &Text) const
{
    const QString wanted = Text.trimmed();
    // Entry 0 is the program itself, so the search starts at 1. The parameter "Lang=de" is found
    // by the name "lang"; the part behind "=" is not looked at.
    for (qsizetype i = 1; i < Parameters.size(); ++i) {
        const QString &p = Parameters[i];
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? p : p.left(eq).trimmed();
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool TStartupParameters::GetComputerAndUserName(QString &Computer, QString &User) const
{
    Computer = GetComputerName();
    User = GetUserName();
    return true;
}

QString TStartupParameters::GetComputerName()
{
    return QSysInfo::machineHostName();
}

QString TStartupParameters::GetUserName(const QString &Default)
{
    QString name;
    struct passwd pwd;
    struct passwd *found = nullptr;
    char buffer[1024];
    // A return value of 0 with found still null means that there is no entry for this user. That
    // case, and an entry too large for the buffer, lead on to USER and then LOGNAME.
    if (getpwuid_r(geteuid(), &pwd, buffer, sizeof buffer, &found) == 0 && found)
        name = QString::fromLocal8Bit(found->pw_name);
    if (name.trimmed().isEmpty())
        name = qEnvironmentVariable("USER");
    if (name.trimmed().isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name.trimmed().isEmpty() ? Default : name;
}

QString TStartupParameters::GetProgramVersion(int Count, const QString &Separator)
{
    return GetFileVersion(TShellFolders::GetExeFileName(), Count, Separator);
}

QString TStartupParameters::GetFileVersion(const QString &FileName, int Count,
                                           const QString &Separator)
{
    // A file that cannot be read or holds no version record gives an empty text.
    const TVersionInfo info(FileName);
    const auto fixed = info.GetFixedFileInfo();
    return fixed ? TVersionInfo::FormatVersion(*fixed, Count, Separator) : QString();
}

// ---------------------------------------------------------------------------------------------
// TVersionInfo
// ---------------------------------------------------------------------------------------------

// The version record of every program of the suite, kept in the program file itself: a marker
// and the four numbers of the build, ended by a zero byte. The version routine reads it back from
// any file, so a program replaced by another build shows that build's version.
extern "C" {
// The zero byte that ends the literal is the end mark ParseVersionRecord requires. The attribute
// keeps the compiler from dropping the array, which is found by searching the file and not by its
// name. The hex escape ends after 7f because "O" is no hex digit.
__attribute__((used)) const char OBFileVersionRecord[] = "\x7fOBFV:" OB_VERSION_TEXT;
}

namespace {

// The four numbers after a marker found at Pos, when they follow as "a.b.c.d" and a zero byte.
std::optional<TFixedFileInfo> ParseVersionRecord(const QByteArray &Bytes, qsizetype Pos)
{
    quint32 parts[4] = {0, 0, 0, 0};
    int part = 0;
    bool digit = false;
    // The longest valid text, four numbers of five digits with three dots and the zero byte, takes
    // 24 bytes, so a window of 32 is enough.
    for (qsizetype i = Pos; i < Bytes.size() && i < Pos + 32; ++i) {
        const char c = Bytes.at(i);
        if (c >= '0' && c <= '9') {
            parts[part] = parts[part] * 10 + quint32(c - '0');
            // Each number must fit into 16 bits because two share one 32-bit value. Checking after
            // every digit also keeps the multiplication from overflowing.
            if (parts[part] > 0xFFFF)
                return std::nullopt;
            digit = true;
        } else if (c == '.' && digit && part < 3) {
            // A dot is accepted only after a digit and at most three times, so "1..2" and a fifth
            // number are refused.
            ++part;
            digit = false;
        } else if (c == '\0' && digit && part == 3) {
            return TFixedFileInfo{(parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3]};
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

// Searches the file for the version marker and takes the first record that parses. If the file
// cannot be opened or has no such record, the constructor returns without setting Valid, and the
// getters then report no version.
TVersionInfo::TVersionInfo(const QString &FileName_) : FileName(FileName_)
{
    QFile file(FileName);
    if (!QFileInfo(FileName).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    // The marker is put together here so that this routine's own code holds no copy of it.
    QByteArray marker(1, char(0x7f));
    marker += "OBF";
    marker += "V:";
    // The file is read in pieces of 4 MiB, so a large program is not held in memory as a whole.
    const qsizetype chunk = 4 << 20;
    QByteArray carry;
    while (!file.atEnd()) {
        const QByteArray bytes = carry + file.read(chunk);
        qsizetype pos = 0;
        while ((pos = bytes.indexOf(marker, pos)) >= 0) {
            const qsizetype start = pos + marker.size();
            // With fewer than 32 bytes behind the marker the record might be cut off. The search
            // stops and finds the marker again at the front of the next piece; in the last piece
            // the short rest is parsed as it is.
            if (bytes.size() - start < 32 && !file.atEnd())
                break; // the record may run on in the next chunk
            if (const auto info = ParseVersionRecord(bytes, start)) {
                m_info = *info;
                Valid = true;
                return;
            }
            // A chance match of the marker is skipped and the search goes on behind it.
            pos = start;
        }
        // The marker has 6 bytes, so 38 are carried over. A marker given up above starts at most
        // 37 bytes before the end and is therefore carried whole.
        carry = bytes.right(marker.size() + 32);
    }
}

std::optional<TFixedFileInfo> TVersionInfo::GetFixedFileInfo() const
{
    if (!Valid)
        return std::nullopt;
    return m_info;
}

std::pair<quint32, quint32> TVersionInfo::GetFileVersion() const
{
    if (!Valid)
        return {0, 0};
    return {m_info.FileVersionMS, m_info.FileVersionLS};
}

QString TVersionInfo::FormatVersion(const TFixedFileInfo &Info, int Count, const QString &Separator)
{
    const quint32 parts[] = {Info.FileVersionMS >> 16, Info.FileVersionMS & 0xFFFF,
                             Info.FileVersionLS >> 16, Info.FileVersionLS & 0xFFFF};
    QStringList texts;
    // Count is limited to the four numbers, and zero or less gives an empty text. The values
    // 0x00050002 and 0x00000011 with Count 3 and "." give "5.2.0".
    for (int i = 0; i < std::min(Count, 4); ++i)
        texts << QString::number(parts[i]);
    return texts.join(Separator);
}

// ---------------------------------------------------------------------------------------------
// Accessors and free routines
// ---------------------------------------------------------------------------------------------

TShellFolders *ShellFolders()
{
    // The static pointer owns the object, so callers must not delete it.
    static const std::unique_ptr<TShellFolders> instance = std::make_unique<TShellFolders>();
    return instance.get();
}

TStartupParameters *StartupParameters()
{
    // The parameters are copied at the first call and not read again. That call has to come after
    // the application object is created, or the list stays empty for the whole run.
    static const std::unique_ptr<TStartupParameters> instance =
        std::make_unique<TStartupParameters>();
    return instance.get();
}

bool ParamExists(const QString &Text, int Position, bool Contains)
{
    const QStringList &params = StartupParameters()->Parameters;
    for (qsizetype i = 1; i < params.size(); ++i) {
        // Position counts from 1 here, since entry 0 is the program. A negative value searches all
        // parameters.
        if (Position >= 0 && i != Position)
            continue;
        if (Contains ? params[i].contains(Text, Qt::CaseInsensitive)
                     : params[i].compare(Text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

// Index (into parameters 1..n, 0-based) of the first parameter whose name part is Name.
qsizetype FindParamName(const QString &Name, int Position, const QString &Separator,
                        QString *Value)
{
    const QStringList &params = StartupParameters()->Parameters;
    const QString wanted = Name.trimmed().toUpper();
    for (qsizetype i = 1; i < params.size(); ++i) {
        // Here Position counts from 0, so 0 means the first parameter after the program, which
        // ParamExists calls 1.
        if (Position >= 0 && i - 1 != Position)
            continue;
        const QString &p = params[i];
        // With an empty Separator the whole parameter is the name and there is no value.
        const qsizetype at = Separator.isEmpty() ? -1 : p.indexOf(Separator);
        const QString name = (at < 0 ? p : p.left(at)).trimmed().toUpper();
        if (name != wanted)
            continue;
        // The name is trimmed but the value is not: "Lang = de" split at "=" gives " de". Value is
        // written only on a match.
        if (Value)
            *Value = at < 0 ? QString() : p.mid(at + Separator.size());
        return i - 1;
    }
    return -1;
}

} // namespace

bool ParamNameExists(const QString &Name, int Position, const QString &Separator)
{
    return FindParamName(Name, Position, Separator, nullptr) >= 0;
}

QString GetParamValue(const QString &Name, const QString &Separator)
{
    // Stays empty when the name is missing as well as when it has no value. ParamNameExists tells
    // the two apart.
    QString value;
    FindParamName(Name, -1, Separator, &value);
    return value;
}

QString GetExeVersion(int Count)
{
    return TStartupParameters::GetProgramVersion(Count, QStringLiteral("."));
}

QString GetFileVersionText(const QString &FileName, int Count)
{
    return TStartupParameters::GetFileVersion(FileName, Count, QStringLiteral("."));
}

bool GetComputerAndUserName(QString &Computer, QString &User)
{
    return StartupParameters()->GetComputerAndUserName(Computer, User);
}
