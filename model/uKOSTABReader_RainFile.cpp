// Heavy-rain tables in the "SNT" sections of rain data files.

#include "uKOSTABReader.h"

#include "uApplicationClasses.h"
#include "uEventClasses.h"
#include "uRainFormat.h"
#include "uRainTabControl.h"

#include <QFileInfo>
#include <QSaveFile>

using namespace RainFormat;

namespace {
// GetTablesFromRainFile strips the same three characters again, so the names it lists can be
// passed straight to the load, save and delete methods.
QString Section(const QString &Name) { return QStringLiteral("SNT") + Name; }

// Pads to two digits: 0 gives "00" and 7 gives "07". The 100 rows that SaveToRainFile allows thus
// use "00" to "99". Saving and loading both depend on this form.
QString RowKey(qsizetype I) { return QString::number(I).rightJustified(2, QLatin1Char('0')); }

// 0 plain text rows, 1 virtual table, 2 version 2006 ("VERSION" wins).
quint8 KindOf(TFastIniFile &Ini, const QString &Sec)
{
    // Anything but exactly "2006" falls through to the next test, and a section with neither key
    // counts as plain text rows.
    if (Ini.ReadString(Sec, QStringLiteral("VERSION"), QString()).trimmed() == QStringLiteral("2006"))
        return 2;
    if (Ini.ReadString(Sec, QStringLiteral("VIRTUALTABLE"), QString()).trimmed().toUpper() ==
        QStringLiteral("YES"))
        return 1;
    return 0;
}

// Needs twelve readable numbers and ignores what follows them, so the empty thirteenth part behind
// the closing semicolon written by SaveToRainFile does no harm. After false, Corner may be partly
// filled and must not be used.
bool ReadCorner(const QString &Text, TCornerValues &Corner)
{
    const QStringList parts = Text.split(QLatin1Char(';'));
    for (int i = 0; i < 12; ++i) {
        double v = 0;
        if (i >= parts.size() || !TryReadFloat(parts.at(i), v))
            return false;
        Corner[size_t(i)] = v;
    }
    return true;
}

// A text that does not fit the pattern gives an invalid date, which SaveToRainFile replaces with
// the current time.
QDateTime StampToDateTime(const QString &Text)
{
    return QDateTime::fromString(Text.trimmed(), QStringLiteral("yyyyMMddHHmmss"));
}
} // namespace

// An empty file name returns 4 without a message, while a named file that does not exist is
// reported. A file without tables is no error: the result is 0 with an empty List, and
// TablesListed becomes true.
int TKOSTABReader::GetTablesFromRainFile(const QString &File, QStringList &List)
{
    List.clear();
    int result = 0;
    if (File.trimmed().isEmpty()) {
        result = 4;
    } else if (!QFileInfo::exists(File)) {
        ReportFileError(QStringLiteral("Datei \"%1\" exisitiert nicht. Ermitteln der Tabellen nicht "
                                       "möglich!")
                            .arg(File));
        result = 4;
    } else {
        TFastIniFile ini(File);
        QStringList sections;
        ini.ReadSections(sections);
        // The prefix is matched with its case: "SNTNord" is listed as "Nord", "sntNord" is passed
        // over.
        for (const QString &s : std::as_const(sections))
            if (s.startsWith(QStringLiteral("SNT")))
                List << s.mid(3);
    }
    TablesListed = result == 0;
    return result;
}

// Fills the header fields first and the rows afterwards, so even when false is returned the header
// fields already come from this section. True says only that rows were found and handed to the
// parser; LoadBufferFromRainFile checks the columns and values itself.
bool TKOSTABReader::loadVersion2006(TFastIniFile &Ini, const QString &Name)
{
    const QString sec = Section(Name);
    Titel = Ini.ReadString(sec, QStringLiteral("Titel"), QString());
    Datenquelle = Ini.ReadString(sec, QStringLiteral("Datenquelle"), QString());
    Ortsdaten = Ini.ReadString(sec, QStringLiteral("Ortsdaten"), QString());
    Kurzname = Ini.ReadString(sec, QStringLiteral("Kurzname"), QString());
    Erstellungsdatum = StampToDateTime(Ini.ReadString(sec, QStringLiteral("Erstellungsdatum"), QString()));
    // The section cannot hold more rows than keys: a damaged COUNT reads only the rows that are
    // there, and one that is no count at all is noted.
    QStringList keys;
    Ini.ReadSection(sec, keys);
    const QString countText = Ini.ReadString(sec, QStringLiteral("COUNT"), QString());
    const double stated = ReadFloat(countText, 0);
    // The number of keys includes header keys such as Titel, so it is an upper limit rather than
    // the row count. With 47 keys and a COUNT of 500, the keys "00" to "46" are tried.
    qsizetype count = keys.size();
    if (stated >= 0 && stated <= double(keys.size()))
        count = qsizetype(stated);
    else
        EventHandler()->AddEvent(QStringLiteral("loadVersion2006"),
                                 QStringLiteral("Die Zeilenzahl \"%1\" der Tabelle \"%2\" ist ungültig; "
                                                "es werden die vorhandenen Zeilen gelesen.")
                                     .arg(countText.left(40), Name),
                                 LOG_WARNING);
    QStringList rows;
    // Rows are fetched by their number, not by their place in the section. Numbers without a row
    // read as empty and are skipped, which makes the generous upper limit harmless.
    for (qsizetype i = 0; i < count; ++i) {
        const QString row = Ini.ReadString(sec, RowKey(i), QString());
        if (!row.trimmed().isEmpty())
            rows << row;
    }
    if (rows.isEmpty()) {
        EventHandler()->AddEvent(QStringLiteral("loadVersion2006"),
                                 QStringLiteral("Die Tabelle \"%1\" enthält keine Zeilen.").arg(Name),
                                 LOG_ERR);
        return false;
    }
    ParseVersion2006(rows.join(QStringLiteral("\r\n")));
    return true;
}

// Branches on the kind of section: corner values are computed anew, version 2006 rows are parsed
// and then checked, and plain rows go through Buffer to ParseBuffer. Codes set here are 4 for a
// missing file, 7 for unusable corner values, 6 for a section without rows and 3 for a bad value.
int TKOSTABReader::LoadBufferFromRainFile(const QString &Name, const QString &File)
{
    LastError.clear();
    if (!QFileInfo::exists(File)) {
        ReportFileError(QStringLiteral("Datei \"%1\" exisitiert nicht. Laden der Tabelle \"%2\" über "
                                       "[LoadBufferFromRainFile] nicht möglich!")
                            .arg(File, Name));
        return 4;
    }
    Buffer.clear();
    TFastIniFile ini(File);
    const QString sec = Section(Name);
    // Set before anything is loaded, so it describes the section even if loading fails;
    // SaveToRainFile later picks its format by it.
    TableKind = KindOf(ini, sec);
    if (TableKind == 1) {
        // Read into a local array, so that unreadable values leave CornerValues as they were.
        TCornerValues corner{};
        if (!ReadCorner(ini.ReadString(sec, QStringLiteral("VIRTUALVALUE"), QString()), corner)) {
            // A missing corner value must not become a depth of 0.
            LastError = QStringLiteral("Die Eckwerte der Tabelle \"%1\" sind unvollständig oder "
                                       "nicht lesbar.")
                            .arg(Name);
            EventHandler()->AddEvent(QStringLiteral("LoadBufferFromRainFile(") + Name +
                                         QLatin1Char(',') + File + QLatin1Char(')'),
                                     LastError, LOG_ERR);
            return 7;
        }
        QString msg;
        return CreateFromBuffer(corner, Buffer, msg);
    }
    if (TableKind == 2) {
        if (!loadVersion2006(ini, Name))
            return 6;
        int result = CheckColumns();
        QString fehler;
        // Values are checked only once the columns have passed, so a column error keeps its own
        // code.
        if (result == 0 && !CheckValues(fehler)) {
            result = 3;
            LastError = fehler;
        }
        if (result != 0) {
            // LastError was cleared on entry; if it is still empty here, no check gave a reason
            // and the general text for the code is used.
            if (LastError.isEmpty())
                LastError = GetKOSTABResultText(result);
            EventHandler()->AddEvent(QStringLiteral("LoadBufferFromRainFile(") + Name +
                                         QLatin1Char(',') + File + QLatin1Char(')'),
                                     LastError, LOG_ERR);
        }
        return result;
    }
    QStringList keys;
    ini.ReadSection(sec, keys);
    if (keys.isEmpty())
        return 6;
    // Every key counts as one line of the printed table. The key names do not matter, but their
    // order does, since it becomes the line order in Buffer.
    for (const QString &k : std::as_const(keys))
        Buffer << ini.ReadString(sec, k, QString());
    return ParseBuffer();
}

// "First" means first in the order of the file's sections. A file that can be read but holds no
// table gives 6, the same code as a table without rows.
int TKOSTABReader::LoadFirstTableFromRainFile(const QString &File)
{
    QStringList tables;
    const int r = GetTablesFromRainFile(File, tables);
    if (r != 0 || tables.isEmpty())
        return r != 0 ? r : 6;
    return LoadBufferFromRainFile(tables.first(), File);
}

// Delivers the table as text for each kind of section. TableKind and Buffer are not set here, so
// the result goes to List and the code alone.
int TKOSTABReader::LoadBufferIntoList(QStringList &List, const QString &Name, const QString &File)
{
    List.clear();
    if (!QFileInfo::exists(File)) {
        ReportFileError(QStringLiteral("Datei \"%1\" exisitiert nicht. Laden der Tabelle \"%2\" über "
                                       "[LoadBufferIntoList] nicht möglich!")
                            .arg(File, Name));
        return 4;
    }
    TFastIniFile ini(File);
    const QString sec = Section(Name);
    const quint8 kind = KindOf(ini, sec);
    if (kind == 1) {
        TCornerValues corner{};
        if (!ReadCorner(ini.ReadString(sec, QStringLiteral("VIRTUALVALUE"), QString()), corner))
            return 7;
        // A second reader does the computation, because CreateFromBuffer also sets Buffer,
        // CornerValues and TableKind of the object it runs on.
        TKOSTABReader temp;
        QStringList text;
        QString msg;
        const int r = temp.CreateFromBuffer(corner, text, msg);
        List = text;
        return r;
    }
    if (kind == 2) {
        // This loads into the reader itself, whose Titel and other header fields take the
        // section's values before the text is produced.
        if (!loadVersion2006(ini, Name))
            return 6;
        return TableToText(List) ? 0 : 4;
    }
    QStringList keys;
    ini.ReadSection(sec, keys);
    for (const QString &k : std::as_const(keys)) {
        QString line = ini.ReadString(sec, k, QString());
        // Finds the bar between the duration label and the values. A line that ends in "I" has no
        // blank after it, does not match and is copied unchanged.
        const qsizetype p = line.indexOf(QStringLiteral(" I "));
        if (p >= 0) {
            const QString label = line.left(p);
            // Only the text before the bar is searched for a unit, so the "hN" headings to the
            // right of it do not turn a heading into a duration row.
            const QString head = label.left(10);
            if (head.contains(QStringLiteral("min")) || head.contains(QLatin1Char('h'))) {
                // "5,0 min" becomes "5min", padded to five characters before the "I".
                QString rest = label.trimmed();
                // Splits the label into number and unit. " 5,0 min" gives "5,0" and "min", then
                // "5" without ",0", and finally "5min " before the bar; "10,0 min" gives "10min",
                // which just fills the five characters.
                const qsizetype s1 = rest.indexOf(QLatin1Char(' '));
                QString first = s1 < 0 ? rest : rest.left(s1);
                rest = s1 < 0 ? QString() : rest.mid(s1 + 1).trimmed();
                const qsizetype s2 = rest.indexOf(QLatin1Char(' '));
                const QString second = s2 < 0 ? rest : rest.left(s2);
                const qsizetype c0 = first.indexOf(QStringLiteral(",0"));
                if (c0 >= 0)
                    first = first.left(c0);
                QString joined = (first + second).left(5);
                joined = joined.leftJustified(5, QLatin1Char(' '));
                // The offset of 3 skips the blank, the bar and the blank that were found, since "I
                // " is written anew.
                line = joined + QStringLiteral("I ") + line.mid(p + 3);
            }
        }
        List << line;
    }
    return 0;
}

// Settles the file name, creates the file if it is missing, then replaces the whole section. Kind
// 1 stores only the corner values and is computed again on loading. The other kinds are written in
// the version 2006 form, so a table of plain text rows is read back as kind 2.
bool TKOSTABReader::SaveToRainFile(const QString &Name, const QString &File)
{
    QString file = File;
    // file already holds the requested name, so a callback that leaves NewName alone keeps the
    // target.
    if (OnFileName)
        OnFileName(File, file);
    if (!file.isEmpty() && !QFileInfo::exists(file)) {
        // Both header lines are written as they are, an empty place name included, so that every
        // new file carries them (the container would drop a line with an empty value).
        const auto line = [](const QString &Key, QString Value) {
            // A line break inside a value would split the header line in two, so it becomes a
            // blank.
            Value.replace(QLatin1Char('\r'), QLatin1Char(' '));
            Value.replace(QLatin1Char('\n'), QLatin1Char(' '));
            return QStringLiteral("INFO~") + Key + QLatin1Char('=') + Value + QStringLiteral("\r\n");
        };
        const QByteArray data =
            EncodeWindows1252(line(QStringLiteral("Bezeichnung"), Titel) + line(QStringLiteral("Ort"), Ortsdaten));
        // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
        // leaves no half-written file. The existence test that follows then reports the failure.
        QSaveFile create(file);
        if (create.open(QIODevice::WriteOnly) && create.write(data) == data.size())
            create.commit();
    }
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        ReportFileError(QStringLiteral("Datei \"%1\" exisitiert nicht. Speichern der Tabelle \"%2\" "
                                       "über [SaveToRainFile] nicht möglich!")
                            .arg(file, Name));
        return false;
    }
    TFastIniFile ini(file);
    const QString sec = Section(Name);
    // One update: the file is written once, not once per key.
    ini.BeginUpdate();
    // Clears the keys of the earlier table. A VERSION key left behind would win over VIRTUALTABLE
    // in KindOf, and surplus rows of a longer table would stay in the file.
    ini.EraseSection(sec);
    if (TableKind == 1) {
        QString corner;
        for (double v : CornerValues)
            corner += FormatGeneral(v) + QLatin1Char(';');
        ini.WriteString(sec, QStringLiteral("VIRTUALTABLE"), QStringLiteral("YES"));
        ini.WriteString(sec, QStringLiteral("VIRTUALVALUE"), corner);
    } else {
        QString text = GetVersion2006Text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // A closing line break yields an empty last element, which would otherwise be stored as a
        // row and counted in COUNT.
        QStringList lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (lines.size() > 100) {
            ini.EndUpdate();
            ReportFileError(QStringLiteral("Die Tabelle \"%1\" hat %2 Zeilen; gespeichert werden "
                                           "können höchstens 100.")
                                .arg(Name)
                                .arg(lines.size()));
            return false;
        }
        // A valid creation date survives repeated saving; the current time is used only where
        // there is none.
        const QDateTime stamp = Erstellungsdatum.isValid() ? Erstellungsdatum : QDateTime::currentDateTime();
        ini.WriteString(sec, QStringLiteral("COUNT"), QString::number(lines.size()));
        ini.WriteString(sec, QStringLiteral("VERSION"), QStringLiteral("2006"));
        ini.WriteString(sec, QStringLiteral("Titel"), Titel);
        ini.WriteString(sec, QStringLiteral("Datenquelle"), Datenquelle);
        ini.WriteString(sec, QStringLiteral("Ortsdaten"), Ortsdaten);
        ini.WriteString(sec, QStringLiteral("Kurzname"), Kurzname);
        ini.WriteString(sec, QStringLiteral("Erstellungsdatum"),
                        stamp.toString(QStringLiteral("yyyyMMddHHmmss")));
        for (int i = 0; i < lines.size(); ++i)
            ini.WriteString(sec, RowKey(i), lines.at(i));
    }
    // The file is written when the update ends, so LastSaveError can be judged only after this
    // call.
    ini.EndUpdate();
    NoteRainFileWritten(file);
    if (!ini.LastSaveError().isEmpty()) {
        ReportFileError(ini.LastSaveError());
        return false;
    }
    return true;
}

// Works on File as given, without asking OnFileName. Whether the section exists is not tested: the
// result tells only that the file was there and that saving reported no error.
bool TKOSTABReader::DeleteFromRainFile(const QString &Name, const QString &File)
{
    if (!QFileInfo::exists(File)) {
        ReportFileError(QStringLiteral("Datei \"%1\" exisitiert nicht. Löschen der Tabelle \"%2\" nicht "
                                       "möglich!")
                            .arg(File, Name));
        return false;
    }
    TFastIniFile ini(File);
    ini.EraseSection(Section(Name));
    NoteRainFileWritten(File);
    if (!ini.LastSaveError().isEmpty()) {
        ReportFileError(ini.LastSaveError());
        return false;
    }
    return true;
}
