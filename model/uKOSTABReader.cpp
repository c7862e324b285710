/*
 * Reads heavy-rain tables from text into columns, one per return period, and answers lookups of
 * rain depth and intensity. ParseBuffer takes the printed layout held in Buffer, ParseVersion2006
 * the compact form that GetVersion2006Text writes; both fill m_columns with text rows of T, D, hN
 * and rN. FindRow searches these rows, and LookupCached keeps usable hits in m_cache, which has to
 * be emptied together with the columns. GetTableValues can also compute a duration that the table
 * lacks. A missing or unreadable value is reported as an error instead of entering a design as 0.
 */
#include "uKOSTABReader.h"

#include "uDauerstufe.h"
#include "uEventClasses.h"
#include "uRainFormat.h"

#include <QFile>
#include <QStringDecoder>

#include <cmath>

using namespace RainFormat;

QString TKOSTABReader::ProduktWebAdresse = QStringLiteral("https://www.vantorel.de/ombrix/");

namespace {
// Two nested separators: this one divides the fields inside a row, kColSep the rows of
// neighbouring columns on one line. They must differ, or the compact text could not be split
// again.
const QString kRowSep = QStringLiteral("-|-");
const QString kColSep = QStringLiteral("~|~");

QString Repeat(char C, int N) { return QString(N, QLatin1Char(C)); }

// Cuts S at the first blank: the token before it, S keeps the rest.
QString CutAtSpace(QString &S)
{
    // Just one blank is removed with the token. From "5   10" the rest is "  10", so callers strip
    // leading blanks before the next cut; otherwise they would get an empty token.
    const qsizetype p = S.indexOf(QLatin1Char(' '));
    if (p < 0) {
        QString t = S;
        S.clear();
        return t;
    }
    QString t = S.left(p);
    S.remove(0, p + 1);
    return t;
}

QString TrimLeft(const QString &S)
{
    qsizetype i = 0;
    while (i < S.size() && S.at(i) == QLatin1Char(' '))
        ++i;
    return S.mid(i);
}

// The number in front of Marker in Label.
bool NumberBefore(const QString &Label, const QString &Marker, double &Value)
{
    // The label "15 min" with the marker "min" leaves "15 " to be read. Value is meaningful only
    // if the result is true.
    const qsizetype p = Label.indexOf(Marker);
    if (p < 0)
        return false;
    return TryReadFloat(Label.left(p), Value);
}

QString CacheKey(double D, double T)
{
    // Fixed notation with 8 decimals gives equal numbers the same key text. The duration comes
    // first, while GetHN and GetRN take the return period first.
    return QString::number(D, 'f', 8) + QLatin1Char('/') + QString::number(T, 'f', 8);
}
} // namespace

QString GetKOSTABResultText(int Code)
{
    // Codes 1 to 3 are the results of CheckColumns. A code without its own text still shows its
    // number, for example 9 as "Sonstiger Fehler 9".
    switch (Code) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral("Die geladenen Daten liegen nicht im erforderlichen Format vor.");
    case 2:
        return QStringLiteral("Die Anzahl der Werte der einzelnen Dauerstufen und "
                              "Wiederkehrzeiten ist unterschiedlich.");
    case 3:
        return QStringLiteral("Beim Einlesen ist ein Fehler aufgetreten. Möglicherweise enthält "
                              "eine der Dauerstufen einen Formatfehler.");
    case 4:
        return QStringLiteral("Die angegebene Datei wurde nicht gefunden.");
    case 5:
        return QStringLiteral("In der Zwischenablage befinden sich die falschen Daten.");
    case 6:
        return QStringLiteral("Die angegebene Starkniederschlagstabelle ist nicht vorhanden.");
    case 7:
        return QStringLiteral("Die angegebenen Rahmenwerte liegen außerhalb des gültigen Bereichs.");
    case 8:
        return QStringLiteral("Es sind keine gültigen Daten vorhanden. Bitte öffnen Sie zunächst "
                              "eine passende Niederschlagsdatei");
    case 10:
        return QStringLiteral("Das Konvertierungsprogramm ist nicht in Ihrer Installation vorhanden.");
    case 11:
        return QStringLiteral("Die Ergebnisdatei konnte nicht gespeichert werden. Prüfen Sie Ziele "
                              "und Zugriffsrechte.");
    default:
        return QStringLiteral("Sonstiger Fehler ") + QString::number(Code);
    }
}

QStringList SplitKostraRow(const QString &Row)
{
    QStringList f = Row.split(kRowSep);
    // Callers index the fields 0 to 3 without a check, so short or empty rows are padded. A row
    // from ParseBuffer ends with a separator and splits into five parts; the empty fifth is cut
    // off.
    while (f.size() < 4)
        f.append(QString());
    return f.mid(0, 4);
}

void AppendKostraLegend(QStringList &List)
{
    List << QString()
         << QStringLiteral(" T  - Wiederkehrzeit (in a): mittlere Zeitspanne, in der ein Ereignis "
                           "einen Wert einmal erreicht")
         << QStringLiteral("      oder überschreitet")
         << QStringLiteral(" D  - Niederschlagsdauer einschließlich Unterbrechungen (in min, h)")
         << QStringLiteral(" hN - Niederschlagshoehe (in mm)")
         << QStringLiteral(" rN - Niederschlagsspende (in l/(s*ha))") << QString()
         << QStringLiteral("Wenn die angegebenen Werte für Planungszwecke herangezogen werden, "
                           "sollte für rN(D;T) bzw.")
         << QStringLiteral("hN(D;T) in Abhängigkeit von der Wiederkehrzeit (Jährlichkeit)")
         << QString()
         << QStringLiteral("bei      0,5 a <=  T  <=   5 a        ein Toleranzbetrag ± 10 %,")
         << QStringLiteral("bei        5 a <   T  <=  50 a        ein Toleranzbetrag ± 15 %,")
         << QStringLiteral("bei       50 a <   T  <= 100 a        ein Toleranzbetrag ± 20 %,")
         << QString() << QStringLiteral("Berücksichtigung finden.") << Repeat('-', 106)
         << QString();
}

TKOSTABReader::TKOSTABReader() = default;
TKOSTABReader::~TKOSTABReader() = default;

void TKOSTABReader::ClearTables()
{
    m_columns.clear();
    // The cache holds values of the old columns; if it stayed, lookups in a new table would return
    // them.
    m_cache.clear();
}

int TKOSTABReader::AddColumn(const QString &Name)
{
    m_columns.push_back({Name, {}});
    // The index of the new column, which GetColumn and GetColumnName accept until the tables are
    // cleared.
    return int(m_columns.size()) - 1;
}

QStringList *TKOSTABReader::GetColumn(int Index)
{
    // An index out of range gives a null pointer, which callers must test. A valid pointer refers
    // into m_columns and ends with the next ClearTables.
    if (Index < 0 || Index >= int(m_columns.size()))
        return nullptr;
    return &m_columns[size_t(Index)].Rows;
}

const QStringList *TKOSTABReader::GetColumn(int Index) const
{
    if (Index < 0 || Index >= int(m_columns.size()))
        return nullptr;
    return &m_columns[size_t(Index)].Rows;
}

QString TKOSTABReader::GetColumnName(int Index) const
{
    if (Index < 0 || Index >= int(m_columns.size()))
        return QString();
    return m_columns[size_t(Index)].Name;
}

void TKOSTABReader::ReportFileError(const QString &Text)
{
    // The same text goes to three places: LastError for the caller, the event log, and a message
    // shown to the user.
    LastError = Text;
    EventHandler()->AddEvent(QStringLiteral("TKOSTABReader"), Text, LOG_ERR);
    StdMeldung()->ShowHinweis(QStringLiteral("Starkniederschlagstabelle"), Text, QString(),
                              QString(), 0);
}

int TKOSTABReader::CheckColumns()
{
    if (m_columns.empty())
        return 1;
    // The longest column sets the expected length, because row i has to mean the same duration in
    // each column. With lengths 18, 18 and 17 the result is 2; columns without any rows give 3.
    qsizetype maxRows = 0;
    for (const auto &c : m_columns)
        maxRows = std::max(maxRows, c.Rows.size());
    if (maxRows == 0)
        return 3;
    for (const auto &c : m_columns)
        if (c.Rows.size() != maxRows)
            return 2;
    return 0;
}

int TKOSTABReader::ParseBuffer()
{
    ClearTables();
    LastError.clear();
    bool headerSeen = false;
    QString title;
    QString badValue; // first missing or unreadable value: the table must not be used
    const QString sep = QStringLiteral(" I ");

    for (int n = 0; n < Buffer.size(); ++n) {
        const QString line = Buffer.at(n).trimmed();
        const QString prefix =
            QStringLiteral("Fehler in Zeile %1: [%2]").arg(n + 1).arg(line);
        const qsizetype p = line.indexOf(sep);
        if (p < 0) {
            if (line.contains(QStringLiteral("Rasterfeld :")))
                continue;
            // The first non-empty line without a rule becomes the title; later ones are ignored.
            if (!line.isEmpty() && title.isEmpty())
                title = line;
            continue;
        }
        const QString label = line.left(p);
        QString rest = line.mid(p + sep.size());
        if (!headerSeen) {
            // The line was trimmed, so a label can be a bare "T". Padding to two characters lets
            // it match "T " while words that merely begin with T do not.
            QString two = label.left(2);
            while (two.size() < 2)
                two.append(QLatin1Char(' '));
            // Ruled lines before the T header are skipped, since no columns exist yet to take
            // their values.
            if (!two.startsWith(QStringLiteral("T ")))
                continue;
            headerSeen = true;
            for (;;) {
                rest = rest.trimmed();
                if (rest.isEmpty())
                    break;
                const QString token = CutAtSpace(rest);
                // The name is the number written with one decimal. An unreadable token still makes
                // a column, named as 0, so the value pairs of the later columns keep their
                // positions.
                AddColumn(FormatFixed(ReadFloat(token, 0), 1));
            }
            continue;
        }
        double d = 0;
        bool haveD = false;
        if (label.contains(QStringLiteral("min"))) {
            haveD = NumberBefore(label, QStringLiteral("min"), d);
            // The first problem is kept and later ones do not replace it, so the message names the
            // line where the trouble starts.
            if (!haveD && badValue.isEmpty())
                badValue = prefix + QStringLiteral(" Dauerstufe nicht lesbar.");
        } else if (label.contains(QLatin1Char('h'))) {
            haveD = NumberBefore(label, QStringLiteral("h"), d);
            if (!haveD && badValue.isEmpty())
                badValue = prefix + QStringLiteral(" Dauerstufe nicht lesbar.");
            // Durations are held in minutes throughout: "12 h" becomes 720.
            d *= 60;
        } else {
            // A ruled line whose label has no unit is not a data row.
            continue;
        }
        const QString dText = FormatFixed(d, 1);
        // Each column takes two tokens in turn, hN and then rN: "8 89 10 111" gives 8 and 89 to
        // the first column, 10 and 111 to the second. When the line runs out, the tokens are empty
        // and count as unreadable.
        for (auto &col : m_columns) {
            rest = TrimLeft(rest);
            const QString hTok = CutAtSpace(rest);
            rest = TrimLeft(rest);
            const QString rTok = CutAtSpace(rest);
            double h = 0, r = 0;
            const bool okH = TryReadFloat(hTok, h);
            const bool okR = TryReadFloat(rTok, r);
            if ((!okH || !okR || h <= 0 || r <= 0) && badValue.isEmpty())
                badValue = prefix + QStringLiteral(" Wert für T = %1 fehlt oder ist nicht lesbar.")
                                        .arg(col.Name);
            // A row is added even for a bad value, with 0 in its place. The columns thus stay
            // equally long, and the precise message in badValue is reported instead of the general
            // one for unequal counts.
            col.Rows.append(col.Name + kRowSep + dText + kRowSep + FormatFixed(okH ? h : 0, 1) +
                            kRowSep + FormatFixed(okR ? r : 0, 1) + kRowSep);
        }
    }

    Titel = title;
    if (Ortsdaten.trimmed().isEmpty() && !Titel.trimmed().isEmpty()) {
        const qsizetype f = Titel.indexOf(QStringLiteral("für"));
        // A place that is already set is kept. Otherwise it is the text after "für", whose three
        // characters are skipped: "Regen für Nordfeld" gives "Nordfeld".
        Ortsdaten = f < 0 ? QString() : Titel.mid(f + 3).trimmed();
    }

    int result = CheckColumns();
    // A missing or unreadable value would enter a design as 0: the table is not usable.
    if (result == 0 && !badValue.isEmpty()) {
        result = 3;
        LastError = badValue;
    }
    if (result != 0) {
        // The columns are not emptied on failure, so a caller has to go by the returned code and
        // not by the presence of columns.
        Titel.clear();
        if (LastError.isEmpty())
            LastError = GetKOSTABResultText(result);
    }
    return result;
}

int TKOSTABReader::LoadFromClipboard(const QString &ClipboardText)
{
    // An empty text returns before any parsing, so a table loaded earlier remains as it was.
    if (ClipboardText.isEmpty())
        return 4;
    return ParseAutoDetect(ClipboardText);
}

int TKOSTABReader::LoadFromFile(const QString &File)
{
    QFile f(File);
    // Both failures return before Buffer is touched, so the previous content survives.
    if (!f.exists()) {
        ReportFileError(QStringLiteral("Datei \"%1\" exisitiert nicht. Laden über [LoadFromFile] "
                                       "nicht möglich!")
                            .arg(File));
        return 5;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        ReportFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                            .arg(File, f.errorString()));
        return 5;
    }
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // UTF-8 is tried first because it can be recognised: a single-byte "ü" (0xFC) is invalid there
    // and raises the error flag. The other way round, UTF-8 bytes would pass as wrong characters
    // without notice.
    if (utf8.hasError()) {
        QStringDecoder cp1252("windows-1252");
        text = cp1252.decode(bytes);
    }
    // A byte order mark left in the text would become part of the first line and could end up in
    // the title.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The pair has to be replaced before the single "\r", or each Windows line end would turn into
    // two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Buffer = text.split(QLatin1Char('\n'));
    // A final line end produces one empty element that is no line of the file.
    if (!Buffer.isEmpty() && Buffer.last().isEmpty())
        Buffer.removeLast();
    return ParseAutoDetect(Buffer.join(QStringLiteral("\r\n")));
}

QString TKOSTABReader::GetVersion2006Text() const
{
    if (m_columns.empty())
        return QString();
    QStringList names;
    qsizetype maxRows = 0;
    for (const auto &c : m_columns) {
        names << c.Name;
        maxRows = std::max(maxRows, c.Rows.size());
    }
    QString text = names.join(kColSep) + QStringLiteral("\r\n");
    for (qsizetype i = 0; i < maxRows; ++i) {
        QStringList fields;
        // A column that is too short contributes an empty field, so the fields of the columns
        // after it keep their place on the line.
        for (const auto &c : m_columns)
            fields << c.Rows.value(i);
        text += fields.join(kColSep) + QStringLiteral("\r\n");
    }
    return text;
}

void TKOSTABReader::ParseVersion2006(const QString &Text)
{
    ClearTables();
    QString t = Text;
    // Normalised first, because a "\r" left at the end of a line would become part of the last
    // column's name and rows.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = t.split(QLatin1Char('\n'));
    bool first = true;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(kColSep);
        // The first line that is not blank supplies the column names; every further one holds one
        // row per column.
        if (first) {
            for (const QString &f : fields)
                AddColumn(f);
            first = false;
            continue;
        }
        // Fields beyond the known columns are dropped, and a short line leaves the later columns
        // shorter, which CheckColumns reports as 2. The contents are not checked here; CheckValues
        // does that.
        for (int i = 0; i < fields.size() && i < int(m_columns.size()); ++i)
            m_columns[size_t(i)].Rows.append(fields.at(i));
    }
}

bool TKOSTABReader::CheckValues(QString &Fehler) const
{
    for (const auto &c : m_columns) {
        for (int i = 0; i < c.Rows.size(); ++i) {
            const QStringList f = SplitKostraRow(c.Rows.at(i));
            double t = 0, d = 0, h = 0, r = 0;
            // Fields absent from a row arrive as empty text. The duration limit below is 365 * 24
            // * 60 = 525600 minutes, and the check ends at the first bad row.
            const bool ok = TryReadFloat(f.at(0), t) && TryReadFloat(f.at(1), d) &&
                            TryReadFloat(f.at(2), h) && TryReadFloat(f.at(3), r);
            // No heavy rain lasts longer than a year: a longer duration is a damaged value.
            if (!ok || t <= 0 || d <= 0 || d > 525600 || h <= 0 || r <= 0) {
                Fehler = QStringLiteral("Die Starkniederschlagstabelle enthält in der Spalte T = "
                                        "%1, Zeile %2 [%3] einen fehlenden oder ungültigen Wert.")
                             .arg(c.Name)
                             .arg(i + 1)
                             .arg(c.Rows.at(i));
                return false;
            }
        }
    }
    return true;
}

bool TKOSTABReader::FindRow(double D, double T, TDoublePair &Pair, bool &Unreadable) const
{
    bool found = false;
    Unreadable = false;
    // Durations are compared in half minutes and return periods in tenths, so rounding in the text
    // does not prevent a match: 15.2 becomes 30 like 15.0, while 15.3 becomes 31 and does not
    // match.
    const double d2 = std::nearbyint(2 * D);
    const double t10 = std::nearbyint(10 * T);
    for (const auto &c : m_columns) {
        for (const QString &row : c.Rows) {
            const QStringList f = SplitKostraRow(row);
            double rd = 0, rt = 0;
            // A row whose T or D cannot be read cannot be matched to a request and is passed over.
            if (!TryReadFloat(f.at(1), rd) || !TryReadFloat(f.at(0), rt))
                continue;
            if (std::nearbyint(2 * rd) != d2 || std::nearbyint(10 * rt) != t10)
                continue;
            // The search goes on after a hit, so with duplicate rows the last one decides both
            // Pair and Unreadable. Pair is filled even for an unreadable value; callers must test
            // the flag first.
            found = true;
            double h = 0, r = 0;
            Unreadable = !TryReadFloat(f.at(2), h) || !TryReadFloat(f.at(3), r) || h <= 0 ||
                         r <= 0;
            Pair = {h, r};
        }
    }
    return found;
}

TKOSTABReader::TLookup TKOSTABReader::LookupCached(double D, double T, TDoublePair &Pair)
{
    // The key is finer than the match in FindRow: 15 and 15.1 reach the same row but get separate
    // entries.
    const QString key = CacheKey(D, T);
    const auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd()) {
        Pair = it.value();
        return TLookup::Found;
    }
    if (D <= 0 || T <= 0)
        return TLookup::Missing;
    bool unreadable = false;
    // Missing and Unusable must stay distinct: GetTableValues may compute a duration that is
    // absent, but not one whose entry is damaged.
    if (!FindRow(D, T, Pair, unreadable))
        return TLookup::Missing;
    if (unreadable) {
        // Never hand a missing value on as an intensity of 0.
        LastError = QStringLiteral("Der Wert der Starkniederschlagstabelle für D = %1 min, "
                                   "T = %2 a fehlt oder ist nicht lesbar.")
                        .arg(FormatFixed(D, 1), FormatFixed(T, 1));
        EventHandler()->AddEvent(QStringLiteral("TKOSTABReader.GetTableValues"), LastError,
                                 LOG_ERR);
        return TLookup::Unusable;
    }
    // Usable pairs alone are stored, so a damaged entry is searched and reported again on each
    // request.
    m_cache.insert(key, Pair);
    return TLookup::Found;
}

bool TKOSTABReader::GetTableValues(int D, double &hN, double &rN, double T)
{
    TDoublePair pair;
    if (D <= 0 || T <= 0)
        return false;
    const TLookup found = LookupCached(D, T, pair);
    // The table has this duration with a damaged value. A computed figure would hide that, so the
    // request ends here.
    if (found == TLookup::Unusable)
        return false;
    if (found == TLookup::Missing) {
        // The table lacks the duration: compute it from the table's own corner values.
        static const int cornerD[6] = {15, 60, 720, 1440, 2880, 4320};
        TCornerValues corner{};
        // Each duration fills two neighbouring places, the depth for T = 1 and then for T = 100: i
        // = 3 (1440 min) goes to 6 and 7. A value that is absent or unreadable is handed over as
        // 0.
        for (int i = 0; i < 6; ++i) {
            TDoublePair p1, p100;
            bool u1 = false, u100 = false;
            corner[size_t(2 * i)] = FindRow(cornerD[i], 1, p1, u1) && !u1 ? p1.First : 0;
            corner[size_t(2 * i + 1)] =
                FindRow(cornerD[i], 100, p100, u100) && !u100 ? p100.First : 0;
        }
        const auto rows = GenerateList(corner, T);
        if (!rows)
            return false;
        bool hit = false;
        for (const QString &row : *rows) {
            const QStringList f = row.split(kRowSep);
            // The default -1 for an unreadable duration can never equal D, which is above 0 at
            // this point.
            if (f.size() < 3 || std::nearbyint(ReadFloat(f.at(0), -1)) != D)
                continue;
            pair = {ReadFloat(f.at(1)), ReadFloat(f.at(2))};
            hit = true;
            break;
        }
        if (!hit)
            return false;
        // Once stored, the pair is also found by GetHN and GetRN for the same D and T, although
        // these do not compute values themselves.
        m_cache.insert(CacheKey(D, T), pair);
    }
    hN = pair.First;
    rN = pair.Second;
    return true;
}

double TKOSTABReader::GetHN(double T, double D, bool *Ok)
{
    TDoublePair p;
    LastError.clear();
    // The arguments change places here. On failure the depth is 0, so a caller that must tell the
    // cases apart needs Ok; LastError is filled just for a damaged entry, not for an absent one.
    const bool ok = LookupCached(D, T, p) == TLookup::Found;
    if (Ok)
        *Ok = ok;
    return ok ? p.First : 0;
}

double TKOSTABReader::GetRN(double T, double D, bool *Ok)
{
    TDoublePair p;
    LastError.clear();
    // Works like GetHN on the same cached pair, but hands out its second half, the intensity.
    const bool ok = LookupCached(D, T, p) == TLookup::Found;
    if (Ok)
        *Ok = ok;
    return ok ? p.Second : 0;
}

bool TKOSTABReader::GetColumnList(int Column, int Kind, QStringList &List) const
{
    // Kind 0 lists the column names and ignores Column. Kinds 1 to 3 are used directly as the
    // field index: duration, depth, intensity.
    if (Kind == 0) {
        for (const auto &c : m_columns)
            List << c.Name;
    } else if (Kind >= 1 && Kind <= 3) {
        const QStringList *rows = GetColumn(Column);
        if (rows)
            for (const QString &row : *rows)
                List << SplitKostraRow(row).at(Kind);
    }
    // Entries are appended, so the result is also true when List was filled before and this call
    // added nothing.
    return !List.isEmpty();
}

bool TKOSTABReader::GetDauerstufenList(int Column, QStringList &List, bool Clear)
{
    if (Clear)
        List.clear();
    const QStringList *rows = GetColumn(Column);
    if (!rows)
        return !List.isEmpty();
    // Collected apart from List, so that a bad row further down does not leave the caller with
    // half a column.
    QStringList steps;
    for (int i = 0; i < rows->size(); ++i) {
        const QStringList f = SplitKostraRow(rows->at(i));
        double t = 0, d = 0, r = 0;
        if (!TryReadFloat(f.at(0), t) || !TryReadFloat(f.at(1), d) || !TryReadFloat(f.at(3), r) ||
            t <= 0 || d <= 0 || r <= 0) {
            // A design must not take a missing value as an intensity of 0.
            LastError = QStringLiteral("Die Starkniederschlagstabelle enthält in der Spalte T = %1, "
                                       "Zeile %2 [%3] einen fehlenden oder ungültigen Wert.")
                            .arg(GetColumnName(Column))
                            .arg(i + 1)
                            .arg(rows->at(i));
            EventHandler()->AddEvent(QStringLiteral("TKOSTABReader.GetDauerstufenList"), LastError,
                                     LOG_ERR);
            return false;
        }
        // The order differs from the row: return period, intensity, duration. T = 1, D = 15, hN =
        // 10.5 and rN = 116.7 become "1|116.7|15||WZ", apart from the number format; the depth is
        // not passed on.
        steps << f.at(0) + QLatin1Char('|') + f.at(3) + QLatin1Char('|') + f.at(1) +
                     QStringLiteral("||WZ");
    }
    List << steps;
    return !List.isEmpty();
}

bool TKOSTABReader::TableToText(QStringList &List) const
{
    // The width fits eight return periods: 9 characters for the duration, the bar, and 8 * 12 for
    // the value pairs make 106.
    List << Repeat('=', 106);
    if (m_columns.empty()) {
        List << QStringLiteral("Niederschlagshöhen und -spenden");
        if (!Titel.trimmed().isEmpty())
            List << Titel;
        if (!Kurzname.trimmed().isEmpty())
            List << Kurzname;
        List << QStringLiteral("*** keine weiteren Daten ***") << Repeat('=', 106);
        // The text is still complete enough to show, but false tells the caller that it holds no
        // values.
        return false;
    }
    if (!Titel.trimmed().isEmpty())
        List << Titel;
    if (!Kurzname.trimmed().isEmpty())
        List << Kurzname;
    List << Repeat('=', 106) << QString();
    QString head = QStringLiteral("    T    |");
    for (const auto &c : m_columns)
        head += Centre(c.Name, 12);
    List << head << Repeat('-', 106) << QStringLiteral("         |")
         << QStringLiteral("    D    |    hN    rN    hN    rN    hN    rN    hN    rN    hN    rN"
                           "    hN    rN    hN    rN    hN    rN")
         << QStringLiteral("         |");
    qsizetype maxRows = 0;
    for (const auto &c : m_columns)
        maxRows = std::max(maxRows, c.Rows.size());
    for (qsizetype i = 0; i < maxRows; ++i) {
        // The duration is taken from the first column for the whole line, which relies on the
        // columns having the same durations in the same order.
        const QStringList first = SplitKostraRow(m_columns.front().Rows.value(i));
        QString line = Centre(FormatFixed(ReadFloat(first.at(1)), 0), 9) + QLatin1Char('|');
        for (const auto &c : m_columns) {
            const QStringList f = SplitKostraRow(c.Rows.value(i));
            // Two fields of 6 characters fill the 12 that the column name is centred in above.
            line += PadLeft(FormatFixed(ReadFloat(f.at(2)), 2), 6) +
                    PadLeft(FormatFixed(ReadFloat(f.at(3)), 2), 6);
        }
        List << line;
    }
    AppendKostraLegend(List);
    return true;
}

bool TKOSTABReader::LoadBufferIntoGrid(TKostraGrid &Grid) const
{
    Grid = TKostraGrid();
    if (m_columns.empty()) {
        Grid.Cells[{0, 0}] = QString();
        return false;
    }
    qsizetype maxRows = 0;
    for (const auto &c : m_columns)
        maxRows = std::max(maxRows, c.Rows.size());
    // One column for the durations plus two per return period: eight return periods give 17.
    Grid.ColCount = 2 * int(m_columns.size()) + 1;
    // Two heading rows plus the data, and at least 3, so that one row remains below the fixed
    // ones.
    Grid.RowCount = std::max<int>(int(maxRows) + 2, 3);
    Grid.FixedCols = 1;
    Grid.FixedRows = 2;
    Grid.Cells[{0, 0}] = QStringLiteral("      / T");
    Grid.Cells[{0, 1}] = QStringLiteral("D/");
    for (int c = 0; c < int(m_columns.size()); ++c) {
        // Cells are addressed as column, row. The name stands above the hN cell alone; the cell
        // above rN is left unset.
        Grid.Cells[{2 * c + 1, 0}] = m_columns[size_t(c)].Name;
        Grid.Cells[{2 * c + 1, 1}] = QStringLiteral("hN");
        Grid.Cells[{2 * c + 2, 1}] = QStringLiteral("rN");
    }
    for (int i = 0; i < int(maxRows); ++i) {
        // The label comes from the first column and is read as a number to choose the unit: 720
        // becomes "12 h", while 90 keeps its own text followed by "min".
        const QString dText = SplitKostraRow(m_columns.front().Rows.value(i)).at(1);
        double d = 0;
        QString label;
        // A duration beyond any table (a damaged file) keeps its text rather than overflowing.
        if (TryReadFloat(dText, d) && std::nearbyint(d) >= 120 && d / 60 < 1e15)
            label = QString::number(qint64(std::nearbyint(d / 60))) + QStringLiteral(" h");
        else
            label = dText + QStringLiteral(" min");
        Grid.Cells[{0, i + 2}] = label;
        for (int c = 0; c < int(m_columns.size()); ++c) {
            // A column shorter than the longest yields an empty row here, which splits into four
            // empty fields and leaves blank cells.
            const QStringList f = SplitKostraRow(m_columns[size_t(c)].Rows.value(i));
            Grid.Cells[{2 * c + 1, i + 2}] = f.at(2);
            Grid.Cells[{2 * c + 2, i + 2}] = f.at(3);
        }
    }
    return true;
}
