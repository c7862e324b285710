/*
 * Appends the title and captions of a calculation run to an HTML results file by reading the old
 * content, adding the new block and writing the whole back; the diagnosis-mode check sits in the
 * outer function.
 */
#include "uDebugResults.h"

#include "uShellFolders.h"
#include "uSysTools.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

bool AppendDebugResultsTo(const QString &FileName, const QString &Title, const QStringList &Captions)
{
    QByteArray text;
    QFile old(FileName);
    if (old.exists()) {
        // Giving up here keeps the earlier runs: going on with an empty text would replace them
        // with this run alone.
        if (!old.open(QIODevice::ReadOnly))
            return false;
        text = old.readAll();
        old.close();
        if (!text.isEmpty() && !text.endsWith('\n'))
            text += "\r\n";
    }
    QStringList lines{QStringLiteral("<HR>"), ConvertHtmlEntities(Title, true)};
    for (const QString &c : Captions)
        lines.append(ConvertHtmlEntities(c, true));
    text += lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    return file.commit();
}

void AppendDebugResults(const QString &Title, const QStringList &Captions)
{
    if (!IsDebugRun())
        return;
    AppendDebugResultsTo(QDir(ShellFolders()->Personal).filePath(QStringLiteral("results.html")), Title, Captions);
}
