#pragma once
// The content of a translation file (".resources", name=value lines), read without any window:
// the form translator applies it to the widgets of a form.
//
// Names match in any case and the first line of a name wins. In the texts "\r\n" is a line break
// and "\e" an "="; a text that begins with "%" names an entry of the dictionary.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

class TTranslationFile
{
public:
    TTranslationFile() = default;
    explicit TTranslationFile(const QStringList &Lines) { SetLines(Lines); }

    // The lines of a file's bytes: UTF-8 when they are valid UTF-8, else windows-1252 as the files
    // of old were written; empty lines are dropped.
    static QStringList LinesOf(const QByteArray &Bytes);
    static TTranslationFile FromBytes(const QByteArray &Bytes) { return TTranslationFile(LinesOf(Bytes)); }
    static QString Unescape(const QString &Text);

    void SetLines(const QStringList &Lines);
    bool IsEmpty() const { return m_values.empty(); }
    // The raw value of a name; empty when the file has none.
    QString Value(const QString &Name) const;
    // The text of a name: unescaped, and a "%" reference replaced by the dictionary's entry.
    QString Text(const QString &Name, const TTranslationFile &Dictionary) const;

private:
    std::map<QString, QString> m_values; // name in lower case -> value
};
