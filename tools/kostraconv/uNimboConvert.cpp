/*
 * Turns the bytes of a rain table in XML into the line-based text of the importer. RunNimbo drives
 * the run: it decodes the bytes, replaces umlauts, lets ConvertKostraXml gather a TNimboResult in
 * one pass over the parser's tokens, and hands its OutputLines to WriteNimboOutput. Errors travel
 * on two ways: the result's Status becomes the first line of the output, while a German sentence
 * goes to the caller through Failure. The output is therefore also attempted after a failed
 * conversion, provided there is a file name.
 */
#include "uNimboConvert.h"

#include <QRegularExpression>

#include "uEventClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QXmlStreamReader>

namespace {
const QString kColSep = QStringLiteral("~|~");
// Follows each of the four values of a period, the last one included.
const QString kRowSep = QStringLiteral("-|-");

// Name must already be in lower case, as only the attribute's own name is lowered. The first match
// wins; a missing attribute gives an empty string and so an empty field in the row.
QString AttributeCI(const QXmlStreamAttributes &Attributes, const QString &Name)
{
    for (const QXmlStreamAttribute &a : Attributes)
        if (a.name().toString().toLower() == Name)
            return a.value().toString();
    return QString();
}
} // namespace

QStringList TNimboResult::OutputLines() const
{
    // The positions are fixed: 4 + 11 + 1 lines come out even for a result that holds nothing but
    // a Status, and the rows start at index 16.
    QStringList lines;
    lines << Status << Bemerkung << Ortsname << Datenquelle;
    for (int i = 0; i < 11; ++i)
        lines << QStringLiteral("-");
    lines << Perioden.join(kColSep);
    lines << Zeilen;
    return lines;
}

QString DecodeNimboInput(const QByteArray &Bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(Bytes);
    // A single invalid byte discards the first attempt, and the whole input is decoded again. The
    // encoding named in the XML declaration plays no part.
    if (utf8.hasError())
        text = QStringDecoder("windows-1252").decode(Bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Runs over the whole document before parsing, so tags and attributes change as well as texts:
// "Köln" becomes "Koeln", while "Ä" falls to the default branch and stays.
QString ReplaceUmlauts(const QString &Text)
{
    QString out;
    out.reserve(Text.size() + 16);
    for (QChar c : Text) {
        switch (c.unicode()) {
        case 0x00E4:
            out += QStringLiteral("ae");
            break;
        case 0x00F6:
            out += QStringLiteral("oe");
            break;
        case 0x00FC:
            out += QStringLiteral("ue");
            break;
        case 0x00DF:
            out += QStringLiteral("ss");
            break;
        default:
            out += c;
        }
    }
    return out;
}

TNimboResult ConvertKostraXml(const QString &Xml, const std::function<void(const QString &)> &Status)
{
    TNimboResult r;
    QXmlStreamReader xml(Xml);
    // State carried from token to token: element is the name last opened or closed, row the
    // unfinished line of the current duration, the others the values of the current period.
    QString element, dauer, a, hn, rn, row;
    bool ended = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        switch (token) {
        case QXmlStreamReader::StartElement:
            element = xml.name().toString().toLower();
            if (Status)
                Status(element);
            if (element == QStringLiteral("d")) {
                row.clear();
                dauer = AttributeCI(xml.attributes(), QStringLiteral("dauer"));
            } else if (element == QStringLiteral("t")) {
                a = AttributeCI(xml.attributes(), QStringLiteral("a"));
                // Values of one return period never carry over into the next.
                hn.clear();
                rn.clear();
            }
            break;
        case QXmlStreamReader::Characters: {
            const QString text = xml.text().toString().trimmed();
            // Text after a closing tag still counts for the element just closed. Without this
            // check the indentation behind </hn> would overwrite hn with an empty string.
            if (text.isEmpty())
                break;
            // Each piece gets a leading space, so the line itself starts with one, as in "
            // KOSTRA-DWD 2010R 1951 - 2010".
            if (element == QStringLiteral("kostra-datenquelle") ||
                element == QStringLiteral("kostra-datenbasis"))
                r.Datenquelle += QLatin1Char(' ') + text;
            else if (element == QStringLiteral("bemerkung"))
                r.Bemerkung += text;
            else if (element == QStringLiteral("ortsname"))
                r.Ortsname += text;
            else if (element == QStringLiteral("hn"))
                hn = text;
            else if (element == QStringLiteral("rn"))
                rn = text;
            break;
        }
        case QXmlStreamReader::EndElement:
            element = xml.name().toString().toLower();
            if (element == QStringLiteral("t")) {
                // The first period of a row gets no separator in front; later ones do.
                if (!row.trimmed().isEmpty())
                    row += kColSep;
                row += a + kRowSep + dauer + kRowSep + hn + kRowSep + rn + kRowSep;
                if (!r.Perioden.contains(a))
                    r.Perioden << a;
            } else if (element == QStringLiteral("d")) {
                // One row per closed d, even an empty one if it held no t.
                r.Zeilen << row;
                row.clear();
            }
            break;
        case QXmlStreamReader::EndDocument:
            ended = true;
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        // Well-formedness errors stop the parse for good: they are fatal.
        const bool fatal = xml.error() == QXmlStreamReader::NotWellFormedError ||
                           xml.error() == QXmlStreamReader::PrematureEndOfDocumentError;
        // RunNimbo reads line and column back from the end of this text, so the wording " Line n
        // Column m" must change in both places together.
        r.Status = (fatal ? QStringLiteral("[Fatal Error] ") : QStringLiteral("[Error] ")) +
                   xml.errorString() + QStringLiteral(" Line ") + QString::number(xml.lineNumber()) +
                   QStringLiteral(" Column ") + QString::number(xml.columnNumber());
        EventHandler()->AddEvent(QStringLiteral("SAX-Fehler"), r.Status, fatal ? LOG_CRIT : LOG_ERR);
        r.Ok = false;
    } else if (ended) {
        r.Status = QStringLiteral("ok");
        r.Ok = true;
    } else {
        r.Status = QStringLiteral("[Fatal Error] Unerwartetes Ende des Dokuments Line ") +
                   QString::number(xml.lineNumber()) + QStringLiteral(" Column ") +
                   QString::number(xml.columnNumber());
        EventHandler()->AddEvent(QStringLiteral("SAX-Fehler"), r.Status, LOG_CRIT);
    }
    return r;
}

bool WriteNimboOutput(const QString &File, const QStringList &Lines, QString *Error)
{
    QSaveFile f(File);
    QByteArray bytes;
    for (const QString &l : Lines)
        bytes += l.toUtf8() + "\r\n";
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure in
    // any of the three steps leaves an existing file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (Error)
            *Error = f.errorString();
        EventHandler()->AddEvent(QStringLiteral("obnimbo"),
                                 QStringLiteral("Die Ausgabedatei %1 konnte nicht geschrieben "
                                                "werden: %2")
                                     .arg(File, f.errorString()),
                                 LOG_ERR);
        return false;
    }
    return true;
}

QString RunNimbo(const QString &InFile, const QString &OutFile,
                 const std::function<void(const QString &)> &Status, QString *Failure)
{
    QString failure;
    const auto writeOutput = [&](const QString &File, const TNimboResult &R) {
        QString error;
        // The write comes before the test of failure, so the file is attempted even after an
        // error, yet the first reason found is the one kept.
        if (!File.isEmpty() && !WriteNimboOutput(File, R.OutputLines(), &error) && failure.isEmpty())
            failure = QStringLiteral("Die Ausgabedatei \"%1\" konnte nicht geschrieben werden.").arg(File);
    };
    // Each way out passes through here, which is how Failure is emptied after a success.
    const auto done = [&](const QString &Out) {
        if (Failure)
            *Failure = failure;
        return Out;
    };
    if (InFile.isEmpty() || !QFileInfo(InFile).isFile()) {
        const QString status = QStringLiteral("\"infile\"-Datei ") + InFile +
                               QStringLiteral(" existiert nicht");
        if (Status)
            Status(status);
        failure = status;
        if (!OutFile.isEmpty())
            writeOutput(OutFile, TNimboResult{false, status, {}, {}, {}, {}, {}});
        return done(OutFile);
    }
    QFile in(InFile);
    if (!in.open(QIODevice::ReadOnly)) {
        const QString status = QStringLiteral("[Fatal Error] ") + in.errorString() +
                               QStringLiteral(" Line 0 Column 0");
        failure = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(InFile);
        if (!OutFile.isEmpty())
            writeOutput(OutFile, TNimboResult{false, status, {}, {}, {}, {}, {}});
        return done(OutFile);
    }
    const QString xml = ReplaceUmlauts(DecodeNimboInput(in.readAll()));
    in.close();

    // The working copy, as the tool has always kept it beside its output.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/OBXXXXXX"));
    copy.setAutoRemove(true);
    QString out = OutFile;
    // If the copy cannot be created the run goes on, since the parser works on the text in memory;
    // only the derived output name is then lacking. A copy named OBabc123 gives OBabc123.out in
    // the same folder.
    if (copy.open()) {
        copy.write(xml.toUtf8());
        copy.flush();
        if (out.isEmpty()) {
            const QFileInfo fi(copy.fileName());
            out = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".out");
        }
    }
    const TNimboResult r = ConvertKostraXml(xml, Status);
    if (!r.Ok) {
        // The output keeps the parser's line for the reader; the user reads where it failed.
        static const QRegularExpression where(QStringLiteral(" Line (\\d+) Column (\\d+)$"));
        const QRegularExpressionMatch m = where.match(r.Status);
        failure = m.hasMatch() ? QStringLiteral("Die KOSTRA-Tabelle konnte nicht umgewandelt werden: Die "
                                                "XML-Datei ist fehlerhaft (Zeile %1, Spalte %2).")
                                     .arg(m.captured(1), m.captured(2))
                               : QStringLiteral("Die KOSTRA-Tabelle konnte nicht umgewandelt werden: Die "
                                                "XML-Datei ist fehlerhaft.");
    }
    if (out.isEmpty() && failure.isEmpty())
        failure = QStringLiteral("Es konnte keine Ausgabedatei angelegt werden.");
    writeOutput(out, r);
    return done(out);
}
