/*
 * Finds files and folders under any upper or lower case spelling by walking the path from left to
 * right. ResolvePathCase extends its result one component at a time, and each lookup searches the
 * folder resolved so far. FindPathCase runs the same walk and then checks that the result exists,
 * since the walk also returns paths it could not complete.
 */
#include "uPathCase.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool ExistsNoFollow(const QString &Path)
{
    // A dangling link still occupies its name, so it counts as existing.
    const QFileInfo info(Path);
    return info.exists() || info.isSymLink();
}

// The entry of Folder whose name equals Name without regard to case, or empty.
QString FindEntryNoCase(const QString &Folder, const QString &Name)
{
    const QDir dir(Folder.isEmpty() ? QStringLiteral(".") : Folder);
    // Hidden and System bring in dot files and dangling links, in line with ExistsNoFollow.
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries)
        if (entry.compare(Name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

} // namespace

QString ResolvePathCase(const QString &Path)
{
    if (Path.isEmpty())
        return Path;
    const bool absolute = Path.startsWith(QLatin1Char('/'));
    const bool trailing = Path.size() > 1 && Path.endsWith(QLatin1Char('/'));
    // Empty parts are dropped, so "a//b" comes back as "a/b".
    const QStringList parts = Path.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    QString result = absolute ? QStringLiteral("/") : QString();
    bool resolving = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QString name = part;
        if (resolving && part != QLatin1String(".") && part != QLatin1String("..")) {
            // Testing the given spelling first also saves listing the folder.
            if (!ExistsNoFollow(result + part)) {
                const QString found = FindEntryNoCase(result, part);
                if (found.isEmpty())
                    resolving = false;
                else
                    name = found;
            }
        }
        result += name;
        if (i + 1 < parts.size() || trailing)
            result += QLatin1Char('/');
    }
    return result;
}

std::optional<QString> FindPathCase(const QString &Path)
{
    if (Path.isEmpty())
        return std::nullopt;
    const QString resolved = ResolvePathCase(Path);
    if (!ExistsNoFollow(resolved))
        return std::nullopt;
    return resolved;
}
