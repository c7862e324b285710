/*
 * Turns the bytes of a translation file into a lookup table and takes texts from it. SetLines
 * stores raw values under lower-case names. Escapes stay in the map and are resolved when Text
 * reads a value, after which a "%" reference goes to the dictionary.
 */
#include "uTranslatorFile.h"

#include "uApplicationClasses.h"

#include <QRegularExpression>

QStringList TTranslationFile::LinesOf(const QByteArray &Bytes)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    return DecodeTextFileBytes(Bytes).split(lineEnd, Qt::SkipEmptyParts);
}

QString TTranslationFile::Unescape(const QString &Text)
{
    QString result = Text;
    result.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    result.replace(QStringLiteral("\\e"), QStringLiteral("="), Qt::CaseInsensitive);
    return result;
}

void TTranslationFile::SetLines(const QStringList &Lines)
{
    m_values.clear();
    for (const QString &line : Lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        // emplace leaves an existing entry alone, which is what lets the first line win. Cutting
        // at the first "=" keeps later ones: "A=b=c" stores "b=c" under "a".
        m_values.emplace(line.left(eq).trimmed().toLower(), line.mid(eq + 1));
    }
}

QString TTranslationFile::Value(const QString &Name) const
{
    const auto it = m_values.find(Name.toLower());
    return it == m_values.end() ? QString() : it->second;
}

QString TTranslationFile::Text(const QString &Name, const TTranslationFile &Dictionary) const
{
    QString t = Unescape(Value(Name));
    // One step only: a dictionary entry that names another entry is taken as it stands.
    if (t.startsWith(QLatin1Char('%')))
        t = Unescape(Dictionary.Value(t.mid(1)));
    return t;
}
