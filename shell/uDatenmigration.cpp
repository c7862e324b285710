/*
 * Carries named files and folders over from one folder to another and keeps target files that are
 * at least as new. MigrateEntries resolves each name against the source folder, walks folders with
 * their sub-folders and hands each file to CopyOne, which decides whether to copy and how. Both
 * write into one TMigrationResult passed by reference, so a failed file is recorded and the run
 * goes on. Failures are logged together at the end, before the totals.
 */
#include "uDatenmigration.h"

#include "uEventClasses.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString kTitle = QStringLiteral("Datenmigration");

void CopyOne(const QString &Source, const QString &Target, TMigrationResult &Result)
{
    const QFileInfo src(Source);
    const QFileInfo dst(Target);
    if (dst.exists() || dst.isSymLink()) {
        if (dst.isSymLink() || !dst.isFile()) {
            Result.Failed << QStringLiteral("[%1] ist keine Datei und wurde nicht ersetzt.").arg(Target);
            return;
        }
        // Equal times keep the target too: source and target both at 10:00 add one to KeptNewer, a
        // source at 10:01 goes on to the copy.
        if (dst.lastModified() >= src.lastModified()) {
            ++Result.KeptNewer;
            return;
        }
    }
    if (!QDir().mkpath(dst.absolutePath())) {
        Result.Failed << QStringLiteral("Der Ordner [%1] konnte nicht angelegt werden.").arg(dst.absolutePath());
        return;
    }
    // Written beside the target and renamed over it: a failed copy leaves the old file.
    QFile in(Source);
    QTemporaryFile out(dst.absolutePath() + QStringLiteral("/.migration_XXXXXX"));
    bool ok = in.open(QIODevice::ReadOnly) && out.open();
    while (ok) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty()) {
            // An empty read means the end or a read error; atEnd tells them apart, so an empty
            // source file still succeeds.
            ok = in.atEnd();
            break;
        }
        ok = out.write(chunk) == chunk.size();
    }
    // The flush comes first, so a late write error, such as a full disk, shows while the old
    // target is still in place.
    ok = ok && out.flush() && out.size() == src.size();
    if (ok) {
        out.setAutoRemove(false);
        out.close();
        QFile::remove(Target);
        ok = QFile::rename(out.fileName(), Target);
        if (!ok)
            QFile::remove(out.fileName());
        else
            QFile(Target).setFileTime(src.lastModified(), QFileDevice::FileModificationTime);
    }
    if (ok)
        ++Result.Copied;
    else
        Result.Failed << QStringLiteral("[%1] konnte nicht nach [%2] kopiert werden.").arg(Source, Target);
}

} // namespace

TMigrationResult MigrateEntries(const QString &SourceFolder, const QString &TargetFolder, const QStringList &Names)
{
    TMigrationResult result;
    const QDir source(SourceFolder);
    const QDir target(TargetFolder);
    for (const QString &name : Names) {
        if (name.trimmed().isEmpty())
            continue;
        const QFileInfo entry(source.filePath(name));
        if (!entry.exists()) {
            result.Missing << name;
            EventHandler()->AddEvent(kTitle, QStringLiteral("[%1] nicht gefunden.").arg(entry.filePath()), LOG_WARNING);
            continue;
        }
        if (entry.isFile()) {
            CopyOne(entry.filePath(), target.filePath(name), result);
            continue;
        }
        // Only files are visited, hidden ones included, so an empty sub-folder is not created in
        // the target.
        QDirIterator it(entry.filePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        const QDir root(entry.filePath());
        while (it.hasNext()) {
            const QString file = it.next();
            // For the name "Daten" and a file "a/b.txt" inside it, the target is "Daten/a/b.txt".
            CopyOne(file, target.filePath(name + QLatin1Char('/') + root.relativeFilePath(file)), result);
        }
    }
    for (const QString &f : std::as_const(result.Failed))
        EventHandler()->AddEvent(kTitle, f, LOG_ERR);
    EventHandler()->AddEvent(kTitle,
                             QStringLiteral("%1 Dateien kopiert, %2 neuere Dateien behalten, %3 Fehler.")
                                 .arg(result.Copied)
                                 .arg(result.KeptNewer)
                                 .arg(result.Failed.size()),
                             LOG_INFO);
    return result;
}
