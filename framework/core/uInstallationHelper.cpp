#include "uInstallationHelper.h"

#include "uEventClasses.h"
#include "uPathCase.h"
#include "uShellFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSet>

#include <stdexcept>

namespace {

QString WithSlash(const QString &Folder)
{
    return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

QString Quoted(const QString &Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

[[noreturn]] void RaiseFolderError(const QString &Folder)
{
    throw std::runtime_error(
        (QStringLiteral("Fehler beim Anlegen der Ordnerstruktur ") + Quoted(Folder) + QLatin1Char('.'))
            .toStdString());
}

// Copies one file over an existing one through a temporary file in the target folder, so that
// a failed copy leaves the old file whole. Returns an empty text or the reason of the failure.
QString CopyFileReplacing(const QString &Source, const QString &Target)
{
    QFile in(Source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QSaveFile out(Target);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return in.errorString();
        if (out.write(chunk) != chunk.size())
            return out.errorString();
    }
    if (!out.commit())
        return out.errorString();
    QFile::setPermissions(Target, in.permissions() | QFileDevice::WriteOwner);
    return {};
}

// Copies the content of Source into Target (both existing folders), merging subfolders;
// returns an empty text or the failure. Visited guards against folder links that loop.
QString CopyTree(const QString &Source, const QString &Target, QSet<QString> &Visited)
{
    const QString canonical = QFileInfo(Source).canonicalFilePath();
    if (Visited.contains(canonical))
        return {};
    Visited.insert(canonical);
    const QDir source(Source);
    const QFileInfoList entries = source.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // A file or folder of the same name in other case is the one to replace or fill.
        const QString target = ResolvePathCase(WithSlash(Target) + entry.fileName());
        if (entry.isDir()) {
            if (!QFileInfo(target).isDir() && !QDir().mkpath(target))
                return QStringLiteral("Ordner %1 kann nicht angelegt werden").arg(target);
            const QString failure = CopyTree(entry.absoluteFilePath(), target, Visited);
            if (!failure.isEmpty())
                return failure;
        } else {
            const QString failure = CopyFileReplacing(entry.absoluteFilePath(), target);
            if (!failure.isEmpty())
                return target + QLatin1String(": ") + failure;
        }
    }
    return {};
}

} // namespace

void InstallFolder(const QString &SourceFolder, const QString &TargetFolder)
{
    const QString source = ResolvePathCase(SourceFolder);
    if (!QFileInfo(source).isDir()) {
        EventHandler()->AddEvent(QStringLiteral("Ordnerstruktur nicht vorhanden."), SourceFolder,
                                 LOG_INFO);
        return;
    }
    const QString target = ResolvePathCase(TargetFolder);
    EventHandler()->AddEvent(QStringLiteral("Lege Ordnerstruktur und Dateien an"),
                             Quoted(source) + QStringLiteral(" nach ") + Quoted(target), LOG_INFO);
    if (!QFileInfo(target).isDir() && !QDir().mkpath(target))
        RaiseFolderError(target);
    QSet<QString> visited;
    const QString failure = CopyTree(source, target, visited);
    if (!failure.isEmpty())
        throw std::runtime_error((QStringLiteral("Fehler beim Einrichten der Installation von ") +
                                  Quoted(source) + QStringLiteral(" nach ") + Quoted(target) +
                                  QStringLiteral(": ") + failure)
                                     .toStdString());
}

QString TDataInstallation::GetProgramFolder() const
{
    // The shipped folders lie in "data" beside the programs.
    return m_programFolder.isEmpty() ? WithSlash(TShellFolders::GetApplicationDirectory()) + QStringLiteral("data/")
                                     : WithSlash(m_programFolder);
}

QString TDataInstallation::GetMarkerFileName() const
{
    return ResolvePathCase(WithSlash(GetDataFolder()) + TShellFolders::GetExeBaseName() +
                           QStringLiteral(".lck"));
}

int TDataInstallation::Install()
{
    const QString marker = GetMarkerFileName();
    if (QFileInfo::exists(marker))
        return 0;
    const QString data = WithSlash(GetDataFolder());
    if (CreatesDataFolder() && !QFileInfo(data).isDir() && !QDir().mkpath(data))
        RaiseFolderError(data);
    const QString program = GetProgramFolder();
    for (const QString &name : ShippedFolders())
        InstallFolder(program + name + QLatin1Char('/'), data + name);
    // Written last: an installation that failed half-way is repeated at the next start.
    QSaveFile file(marker);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error((QStringLiteral("Fehler beim Schreiben von ") + Quoted(marker) +
                                  QStringLiteral(": ") + file.errorString())
                                     .toStdString());
    file.write((QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) +
                QStringLiteral("\r\n"))
                   .toUtf8());
    if (!file.commit())
        throw std::runtime_error((QStringLiteral("Fehler beim Schreiben von ") + Quoted(marker) +
                                  QStringLiteral(": ") + file.errorString())
                                     .toStdString());
    return 1;
}

QString TAppDataInstallation::GetDataFolder() const
{
    return ShellFolders()->GetDataDirectory(ProgramName);
}

QStringList TAppDataInstallation::ShippedFolders() const
{
    return {QStringLiteral("Hilfe"), QStringLiteral("Log"), QStringLiteral("System")};
}

QString TPersonalDataInstallation::GetDataFolder() const
{
    return ShellFolders()->GetPersonalDirectory(ProgramName);
}

QStringList TPersonalDataInstallation::ShippedFolders() const
{
    return {QStringLiteral("Drucken"), QStringLiteral("Projekte"), QStringLiteral("Regenspenden"),
            QStringLiteral("Resource")};
}
