#pragma once
// Conversion of a KOSTRA heavy-rain table in XML into the text the table reader imports.
//
// Output, one item per line: (1) "ok" or the parser's error, (2) remark, (3) place, (4) data
// source, (5-15) eleven "-", (16) the return periods in order of first appearance joined by
// "~|~", (17...) one line per duration: per return period "a-|-dauer-|-hn-|-rn-|-", joined by
// "~|~".

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

struct TNimboResult
{
    bool Ok = false;        // the document was parsed to its end without an error
    QString Status;         // line 1
    QString Bemerkung;      // line 2
    QString Ortsname;       // line 3
    QString Datenquelle;    // line 4
    QStringList Perioden;   // line 16
    QStringList Zeilen;     // lines 17 ...

    QStringList OutputLines() const;
};

// Decodes the bytes of an XML file: UTF-8 when they are valid UTF-8, else windows-1252.
QString DecodeNimboInput(const QByteArray &Bytes);

// Replaces the lower-case umlauts and "ß" by "ae", "oe", "ue", "ss"; upper-case umlauts stay.
QString ReplaceUmlauts(const QString &Text);

// Parses the XML text. Element names are compared in lower case. Status receives the element
// currently read (for a progress display) and may be empty.
TNimboResult ConvertKostraXml(const QString &Xml,
                              const std::function<void(const QString &)> &Status = {});

// Writes the output lines to File (UTF-8, CR LF), whole or not at all. False on failure.
bool WriteNimboOutput(const QString &File, const QStringList &Lines, QString *Error = nullptr);

// The whole run of the tool: checks the input, copies it with the umlauts replaced into a
// temporary file (prefix "OB"), parses the copy and writes the output. An empty OutFile is
// the copy's name with ".out". Returns the output file name used (empty when none could be
// named). The copy is removed at the end. Failure receives the German reason when the input is
// missing or unreadable, the conversion failed or the output could not be written, else it is
// emptied.
QString RunNimbo(const QString &InFile, const QString &OutFile,
                 const std::function<void(const QString &)> &Status = {}, QString *Failure = nullptr);
