/*
 * Decides which configuration file a tool works on, guards access to that file, takes the event
 * log's settings from it and answers links in messages. ToolConfigFileName yields the path.
 * TToolIniFile then allows reads after Open or BeginUpdate, but writes only between BeginUpdate
 * and its EndUpdate, and throws otherwise. ReadEventHandlerConfig opens such a file itself and
 * copies its settings into the shared EventHandler object, whose SuspendCount is also raised
 * around quiet loads and saves. ToolLinkHandler needs the path again, for the support mail.
 */
#include "uUpdateVariants.h"

#include "uApplicationClasses.h"
#include "uCommClasses.h"
#include "uShellFolders.h"
#include "uStdMeldungLinks.h"
#include "uSysTools.h"
#include "uWindowMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cstdlib>
#include <unistd.h>

namespace {

QString WithSlash(const QString &Folder)
{
    // An empty folder stays empty: adding a slash would turn "no folder" into the root folder, and
    // the d.isEmpty() tests in ToolConfigFileName would no longer notice it.
    return Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

bool IsReadOnly(const QString &File)
{
    // The owner's write bit, as the read-only attribute (the administrator may write anyway).
    const QFileInfo info(File);
    // A missing file does not count as read-only, so a location where the file has yet to be
    // created can still be chosen.
    return info.exists() && !(info.permissions() & QFile::WriteOwner);
}

QString RunModePrefix(quint8 Mode)
{
    // The result goes in front of the key name: mode 1 with "LogLevel" reads
    // "Application.LogLevel". Modes from 2 up share "Default.".
    return Mode == 0 ? QStringLiteral("Service.") : (Mode == 1 ? QStringLiteral("Application.") : QStringLiteral("Default."));
}

} // namespace

void TToolIniFile::CheckRead() const
{
    if (m_accessLevel <= 0 && !m_opened)
        throw TApplicationIniFileReadError("ApplicationIniFile ist nicht zum lesen bereit. Vorgang mit "
                                           "[Open] oder [Beginupdate] einleiten.");
}

void TToolIniFile::CheckWrite() const
{
    // Open alone is not enough here: it has no matching save, so values written under it would not
    // reach the file through EndUpdate.
    if (m_accessLevel <= 0)
        throw TApplicationIniFileWriteError("ApplicationIniFile ist nicht zum schreiben bereit. Vorgang "
                                            "mit [Beginupdate] einleiten.");
}

bool TToolIniFile::Load()
{
    // A file that does not exist yet is an empty configuration, not a failed load.
    if (!QFileInfo::exists(FileName()))
        return true;
    // SuspendCount is a counter, not a flag, so this nests inside a caller that has already raised
    // it, as ReadEventHandlerConfig does.
    if (Quiet)
        ++EventHandler()->SuspendCount;
    const bool ok = LoadValues();
    if (Quiet)
        --EventHandler()->SuspendCount;
    return ok;
}

bool TToolIniFile::Save()
{
    if (Quiet)
        ++EventHandler()->SuspendCount;
    const bool ok = SaveValues();
    if (Quiet)
        --EventHandler()->SuspendCount;
    return ok;
}

bool TToolIniFile::BeginUpdate()
{
    // Only the step from 0 to 1 loads. Loading again at an inner level could replace values
    // written since the outer call but not yet saved.
    if (m_accessLevel > 0) {
        ++m_accessLevel;
        return true;
    }
    // After a failed load the level stays 0, so writes still throw and no EndUpdate is due.
    if (!Load())
        return false;
    m_accessLevel = 1;
    return true;
}

bool TToolIniFile::EndUpdate()
{
    if (m_accessLevel <= 0)
        return true;
    // With two nested BeginUpdate calls the level is 2: the first EndUpdate only lowers it to 1,
    // the second saves and reaches 0. If that save fails the level stays 1, so writing remains
    // allowed and EndUpdate can be called again to retry.
    if (m_accessLevel == 1 && !Save())
        return false;
    --m_accessLevel;
    return true;
}

bool TToolIniFile::Open(bool Reload)
{
    // A failed reload also clears the flag of an earlier successful Open, so reads throw again
    // unless an access level is held.
    m_opened = Reload ? Load() : true;
    return m_opened;
}

QString TToolIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default)
{
    CheckRead();
    return TApplicationIniFile::ReadString(Section, Ident, Default);
}

void TToolIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    CheckWrite();
    TApplicationIniFile::WriteString(Section, Ident, Value);
}

void TToolIniFile::ReadSection(const QString &Section, QStringList &Strings)
{
    CheckRead();
    TApplicationIniFile::ReadSection(Section, Strings);
}

void TToolIniFile::ReadSections(QStringList &Strings)
{
    CheckRead();
    TApplicationIniFile::ReadSections(Strings);
}

void TToolIniFile::ReadSectionValues(const QString &Section, QStringList &Strings)
{
    CheckRead();
    TApplicationIniFile::ReadSectionValues(Section, Strings);
}

void TToolIniFile::EraseSection(const QString &Section)
{
    CheckWrite();
    TApplicationIniFile::EraseSection(Section);
}

void TToolIniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    CheckWrite();
    TApplicationIniFile::DeleteKey(Section, Ident);
}

QString SupportWebAddress() { return QStringLiteral("https://www.vantorel-zivererivirovadidod.de/support/"); }
QString SupportMailAddress() { return QStringLiteral("support@vantorel-zivererivirovadidod.de"); }

namespace {

// A file that only its owner (this user or the administrator) can change: no other user can have
// put its content there.
bool IsOwnersFile(const QString &File)
{
    const QFileInfo info(File);
    // QFileInfo follows links when it reports owner and permissions, so a link is refused
    // outright; otherwise the target would be judged instead of the entry found here.
    if (!info.isFile() || info.isSymLink())
        return false;
    const uint owner = info.ownerId();
    if (owner != uint(::getuid()) && owner != 0)
        return false;
    return !(info.permissions() & (QFile::WriteGroup | QFile::WriteOther));
}

// A folder of this user's own, new for this run, in the temporary folder.
QString PrivateTempFolder(const QString &TempFolder)
{
    QByteArray pattern = QFile::encodeName(WithSlash(TempFolder.isEmpty() ? QDir::tempPath() : TempFolder)) +
                         "ombrix-konfiguration-XXXXXX";
    // mkdtemp replaces the six X characters in the buffer itself, which is why the pattern is a
    // modifiable QByteArray, and creates the folder with access for its owner only. An empty
    // return value means that this failed.
    if (!::mkdtemp(pattern.data()))
        return QString();
    return WithSlash(QFile::decodeName(pattern));
}

} // namespace

QString ToolConfigFileName(const QString &DataFolder, const QString &ProgramFolder, const QString &TempFolder,
                           const QString &FileName)
{
    const QString d = WithSlash(DataFolder);
    const QString inData = d + FileName;
    const QString inProgram = WithSlash(ProgramFolder) + FileName;
    QString chosen;
    if (!d.isEmpty() && ShellFolders()->canWriteToDirectory(d) && !IsReadOnly(inData)) {
        // The file need not exist yet. If no copy is made because the program folder has none or
        // its file is refused, the tool starts with an empty configuration at this path.
        chosen = inData;
        // An older file beside the program is taken over only when no other user can have written
        // it; the shared temporary folder is never a source: anyone can put a file there.
        if (!QFileInfo::exists(inData) && QFileInfo::exists(inProgram)) {
            if (!IsOwnersFile(inProgram)) {
                EventHandler()->AddEvent(QStringLiteral("Konfigurationsdatei [") + inProgram +
                                             QStringLiteral("] wird nicht übernommen: andere Benutzer können sie ändern."),
                                         QString(), LOG_WARNING);
            } else if (QFile::copy(inProgram, inData)) {
                EventHandler()->AddEvent(QStringLiteral("Kopiere Konfigurationsdatei von [") + inProgram + QStringLiteral("] nach [") +
                                             inData + QLatin1Char(']'),
                                         QString(), LOG_NOTICE);
            } else {
                EventHandler()->AddEvent(QStringLiteral("Konfigurationsdatei konnte nicht von [") + inProgram + QStringLiteral("] nach [") +
                                             inData + QStringLiteral("] kopiert werden. Verwende bisherigen Standort."),
                                         QString(), LOG_WARNING);
                chosen = inProgram;
            }
        }
    } else if (QFileInfo(WithSlash(ProgramFolder)).isWritable() && !IsReadOnly(inProgram) &&
               (!QFileInfo::exists(inProgram) || IsOwnersFile(inProgram))) {
        chosen = inProgram;
        // QFile::copy does not overwrite, so an existing write-protected file in the data folder
        // makes the copy fail and the program folder's file stays chosen.
        if (!d.isEmpty() && QFileInfo::exists(inProgram) && QFile::copy(inProgram, inData) && QFileInfo::exists(inData))
            chosen = inData;
    } else {
        // Nowhere of our own to write: a fresh private folder for this run, never a file that
        // someone else may have put into the temporary folder.
        const QString folder = PrivateTempFolder(TempFolder);
        // The result is empty when no private folder could be created, so callers must be prepared
        // for an empty path.
        chosen = folder.isEmpty() ? QString() : folder + FileName;
    }
    EventHandler()->AddEvent(QStringLiteral("Verwende Konfigurationsdatei"), chosen, LOG_INFO);
    return chosen;
}

void ReadEventHandlerConfig(TToolIniFile &Config)
{
    static bool read = false;
    if (read)
        return;
    // Set before the work starts, so a failed attempt is not repeated and later calls do nothing,
    // even with another Config.
    read = true;
    TEventHandlerClass *handler = EventHandler();
    const bool quiet = Config.Quiet;
    Config.Quiet = true;
    ++handler->SuspendCount;
    try {
        // If loading fails and no access level is held, ReadString below throws and control passes
        // to the catch block.
        const bool opened = Config.Open(true);
        const quint32 root = Config.RootKey;
        Config.RootKey = HKEY_CURRENT_USER;
        const QString prefix = RunModePrefix(handler->RunMode);
        const QString section = QStringLiteral("eventhandler");
        // The default -1 stands for a missing key; the handler then keeps its present level.
        const int notifyLevel = Config.ReadInteger(section, prefix + QStringLiteral("NotifyLogLevel"), -1);
        if (notifyLevel >= 0)
            handler->NotifyLevel = quint8(notifyLevel);
        handler->NotifyAddress = Config.ReadString(section, prefix + QStringLiteral("NotifyAddress"), handler->NotifyAddress);
        const QString notifyTypes = Config.ReadString(section, prefix + QStringLiteral("NotifyTypes"), QString());
        // Each number names a bit to switch on: "0;3" adds 1 + 8 = 9. Bits already set stay set,
        // and entries that are not numbers or lie outside 0 to 15 are skipped.
        for (const QString &bit : notifyTypes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = bit.trimmed().toInt(&ok);
            if (ok && n >= 0 && n <= 15)
                handler->NotifyTypes |= quint16(1u << n);
        }
        const int logLevel = Config.ReadInteger(section, prefix + QStringLiteral("LogLevel"), -1);
        const QString logTypes = Config.ReadString(section, prefix + QStringLiteral("LogTypes"), QString());
        for (const QString &bit : logTypes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = bit.trimmed().toInt(&ok);
            // The limit is 7 because this mask is handled as 8 bits: "1;4;9" adds 2 + 16 = 18 and
            // ignores the 9.
            if (ok && n >= 0 && n <= 7)
                handler->LogTypes |= quint8(1u << n);
        }
        Config.RootKey = root;
        if (opened)
            Config.Close();
        --handler->SuspendCount;
        if (logLevel >= 0)
            handler->SetLogLevel(quint8(logLevel));
        Config.Quiet = quiet;
        return;
    } catch (...) {
        // The log keeps its built-in settings.
    }
    // Balances the increment before the try block, since an exception skips the one inside it.
    // Without this the log would stay suspended.
    --handler->SuspendCount;
    Config.Quiet = quiet;
}

TStdMeldungLinkEvent ToolLinkHandler(const QString &ConfigFile)
{
    // The path is captured by value because the handler runs after this function has returned.
    return [ConfigFile](int Kind, const QString &) {
        TMainWindowChannel *channel = MainWindowChannel();
        if (!channel->HasMainWindow())
            return;
        // A non-zero answer means the main window has dealt with the link, so nothing is opened
        // here a second time.
        if (channel->Send(OBMessage::PrivateRequest, Kind) != 0)
            return;
        const QString title = QCoreApplication::applicationName();
        const QString version = TStartupParameters::GetProgramVersion(4, QStringLiteral("-"));
        const QString support = SupportWebAddress() + QStringLiteral("?support=") + title + QLatin1Char('-') + version;
        if (Kind == 220) {
            const QString subject = QStringLiteral("Anfrage zu \"") + title + QLatin1Char(' ') +
                                    TStartupParameters::GetProgramVersion(4, QStringLiteral(".")) + QLatin1Char('"');
            TMailto::sendfn(SupportMailAddress(), subject, QString(), EventHandler()->LogFileName + QLatin1Char(';') + ConfigFile, 1);
        } else if (Kind == 222) {
            TTools::RunShellExecute(nullptr, QStringLiteral("open"), support, QString(), QString());
        }
    };
}
