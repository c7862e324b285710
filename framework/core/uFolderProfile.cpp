#include "uFolderProfile.h"

#include "uSysTools.h"

#include <QRegularExpression>

const QStringList &FolderProfileKeys()
{
    static const QStringList keys = {QStringLiteral("System"),       QStringLiteral("Projekte"),
                                     QStringLiteral("EigeneProjekte"), QStringLiteral("Hilfe"),
                                     QStringLiteral("Druckdateien"), QStringLiteral("EigeneDruckdateien")};
    return keys;
}

QList<std::pair<QString, QString>> ReadFolderProfile(const QString &Text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    QList<std::pair<QString, QString>> entries;
    for (const QString &line : Text.split(lineEnd)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (value.isEmpty())
            continue;
        for (const QString &known : FolderProfileKeys())
            if (key.compare(known, Qt::CaseInsensitive) == 0)
                entries.append({known, IncludeTrailingPathDelimiter(value)});
    }
    return entries;
}
