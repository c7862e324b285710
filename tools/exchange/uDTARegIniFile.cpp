/*
 * Carries settings from an old text file with sections and key=value lines into a configuration
 * object. One function builds the path of a .frg file in the application directory; the other
 * parses a given file, saves the configuration and only then deletes the source. It returns the
 * number of entries written, or 0 if the file cannot be read or the save fails.
 */
#include "uDTARegIniFile.h"

#include "uApplicationClasses.h"
#include "uEventClasses.h"
#include "uShellFolders.h"

#include <QFile>
#include <QFileInfo>

QString OldSettingsFileName()
{
    QString name = QFileInfo(TShellFolders::GetExeFileName()).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // Cuts at the first dot, not the last: "tool.v2.exe" gives "tool".
    if (dot >= 0)
        name.truncate(dot);
    QString folder = TShellFolders::GetApplicationDirectory();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name + QStringLiteral(".frg");
}

int TakeOverOldSettings(const QString &OldFile, TCustomIniFile &Config, const std::function<bool()> &Save)
{
    QFile file(OldFile);
    if (!QFileInfo(OldFile).isFile() || !file.open(QIODevice::ReadOnly))
        return 0;
    const QString text = DecodeTextFileBytes(file.readAll());
    file.close();
    QString section;
    int count = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips entries before the first section header, lines without "=" and lines with an empty
        // key.
        if (section.isEmpty() || eq <= 0)
            continue;
        // Only the first "=" separates, so "a=b=c" stores "b=c" under "a".
        Config.WriteString(section, line.left(eq).trimmed(), line.mid(eq + 1));
        ++count;
    }
    // A failed save leaves the old file in place, so its settings are not lost.
    if (!(Save ? Save() : Config.UpdateFile())) {
        EventHandler()->AddEvent(QStringLiteral("TVTRegIniFile"),
                                 QStringLiteral("Die alte Einstellungsdatei [%1] konnte nicht übernommen werden.").arg(OldFile),
                                 LOG_WARNING);
        return 0;
    }
    if (!QFile::remove(OldFile))
        EventHandler()->AddEvent(QStringLiteral("TVTRegIniFile"),
                                 QStringLiteral("Die alte Einstellungsdatei [%1] konnte nicht gelöscht werden.").arg(OldFile),
                                 LOG_WARNING);
    else
        EventHandler()->AddEvent(QStringLiteral("TVTRegIniFile"),
                                 QStringLiteral("Einstellungen aus [%1] übernommen.").arg(OldFile), LOG_NOTICE);
    return count;
}
