// KOSTRA XML goes through the conversion program "obnimbo", which writes the line-oriented text
// that is read here.

#include "uKOSTABReader.h"

#include "uEventClasses.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {
const QString kCaption = QStringLiteral("KOSTRA-XML von NIMBO");

// "[Fatal Error] <parser text> Line 3 Column 7" becomes a German sentence with the position.
QString ConverterFailureText(const QString &Status)
{
    static const QRegularExpression position(QStringLiteral(" Line (\\d+) Column (\\d+)$"));
    const QRegularExpressionMatch m = position.match(Status);
    QString text = QStringLiteral("Die KOSTRA-XML-Datei ist fehlerhaft und konnte nicht umgewandelt werden");
    if (m.hasMatch() && m.captured(1) != QStringLiteral("0"))
        text += QStringLiteral(" (Zeile %1, Spalte %2)").arg(m.captured(1), m.captured(2));
    return text + QStringLiteral(".");
}

QStringList ReadLines(const QString &File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QStringDecoder("windows-1252").decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

int TKOSTABReader::ParseAutoDetect(const QString &Text)
{
    LastError.clear();
    QString text = Text;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (!text.left(5).toLower().startsWith(QStringLiteral("<?xml"))) {
        TableKind = 0;
        QString t = text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        Buffer = t.split(QLatin1Char('\n'));
        return ParseBuffer();
    }

    try {
        // A private folder holds both hand-off files, so no other user can slip a file in and
        // the output exists only once the program has written it. Both go with the folder.
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/OBXXXXXX"));
        if (!dir.isValid()) {
            LastError = GetKOSTABResultText(11);
            return 11;
        }
        const QString inFile = dir.filePath(QStringLiteral("OBin.xml"));
        const QString outFile = dir.filePath(QStringLiteral("OBout.txt"));
        {
            QSaveFile f(inFile);
            if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit()) {
                LastError = GetKOSTABResultText(11);
                return 11;
            }
        }

        const QString program =
            ConverterProgram.isEmpty()
                ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("obnimbo"))
                : ConverterProgram;
        QProcess proc;
        proc.setProgram(program);
        proc.setArguments({inFile, outFile});
        proc.setStandardOutputFile(QProcess::nullDevice());
        proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc.start();
        if (!proc.waitForStarted(10000)) {
            const QString err = proc.errorString();
            EventHandler()->AddEvent(kCaption,
                                     QStringLiteral("Datei konnte nicht konvertiert werden. ") +
                                         program + QStringLiteral(": ") + err,
                                     LOG_ERR);
            StdMeldung()->ShowHinweis(kCaption, QStringLiteral("Datei konnte nicht konvertiert werden."),
                                      program, err, 0);
            LastError = GetKOSTABResultText(10);
            return 10;
        }

        // The program writes its output once, at its end: wait for it to finish, keeping the
        // program's own window responsive, and give up after the time limit.
        QElapsedTimer clock;
        clock.start();
        while (proc.state() != QProcess::NotRunning) {
            if (clock.elapsed() > ConverterTimeoutMs) {
                proc.kill();
                proc.waitForFinished(3000);
                const QString msg =
                    QStringLiteral("Das Konvertierungsprogramm hat die Umwandlung nicht innerhalb "
                                   "von %1 Sekunden beendet und wurde abgebrochen.")
                        .arg(ConverterTimeoutMs / 1000);
                EventHandler()->AddEvent(kCaption, msg, LOG_WARNING);
                StdMeldung()->ShowHinweis(kCaption,
                                          QStringLiteral("Datei konnte nicht konvertiert werden."),
                                          msg, QString(), 0);
                LastError = msg;
                return 4;
            }
            proc.waitForFinished(50);
            QCoreApplication::processEvents();
        }

        if (!QFile::exists(outFile)) {
            EventHandler()->AddEvent(kCaption,
                                     QStringLiteral("Datei (") + outFile +
                                         QStringLiteral(") existiert nicht."),
                                     LOG_WARNING);
            StdMeldung()->ShowHinweis(kCaption, QStringLiteral("Datei konnte nicht konvertiert werden."),
                                      QStringLiteral("Möglicherweise kann der XML-Konverter Ihres "
                                                     "Betriebssystems nicht angesprochen werden."),
                                      QString(), 0);
            LastError = GetKOSTABResultText(4);
            return 4;
        }
        QStringList lines = ReadLines(outFile);
        if (lines.size() < 14) {
            LastError = QStringLiteral("Zuwenige Zeilen (") + QString::number(lines.size()) +
                        QStringLiteral(") konvertiert.");
            EventHandler()->AddEvent(kCaption, LastError, LOG_WARNING);
            return 4;
        }
        if (lines.at(0) != QStringLiteral("ok")) {
            // The converter's status carries the XML parser's English text: the user reads
            // where the file is damaged, the log keeps the parser's own words.
            LastError = ConverterFailureText(lines.at(0));
            EventHandler()->AddEvent(kCaption, lines.at(0), LOG_WARNING);
            return 4;
        }
        const QString titel = lines.at(1);
        const QString ort = lines.at(2).trimmed().isEmpty() ? QStringLiteral("[ohne Ortsname]")
                                                            : lines.at(2);
        const QString quelle = lines.at(3);
        lines = lines.mid(15);
        ParseVersion2006(lines.join(QStringLiteral("\r\n")));
        // The converted table is checked like a parsed one: equal row counts, usable values.
        int result = CheckColumns();
        QString fehler;
        if (result == 0 && !CheckValues(fehler)) {
            result = 3;
            LastError = fehler;
        }
        if (result != 0) {
            if (LastError.isEmpty())
                LastError = GetKOSTABResultText(result);
            EventHandler()->AddEvent(kCaption, LastError, LOG_WARNING);
            ClearTables();
            return result;
        }
        Titel = titel;
        Ortsdaten = ort;
        Datenquelle = quelle;
        TableKind = 2;
        TableToText(Buffer);
        return 0;
    } catch (const std::exception &e) {
        EventHandler()->HandleException(&e, nullptr, LOG_ERR, QStringLiteral("ParseAutoDetect"));
        return 12;
    }
}
