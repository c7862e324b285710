/*
 * Finds one page key in the name=value lines of an index held in memory and returns its page file
 * with forward slashes.
 */
#include "uSchaubildIndex.h"

#include "uApplicationClasses.h"

#include <QRegularExpression>
#include <QStringList>

QString SchaubildIndexPage(const QByteArray &IndexBytes, const QString &PageKey)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = DecodeTextFileBytes(IndexBytes).split(lineEnd);
    QString value;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line that begins with "=" has no key and is passed over.
        if (eq > 0 && line.left(eq).trimmed().compare(PageKey, Qt::CaseInsensitive) == 0) {
            value = line.mid(eq + 1).trimmed();
            break;
        }
    }
    value.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return value;
}
