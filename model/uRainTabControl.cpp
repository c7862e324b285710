/*
 * Opens a rain data file in an ini-like container, answers daily depths, header values and
 * statistics from it, and writes changes back. OpenRainFile locates the file and fills IniFile;
 * the daily reads and the section calls then run RefreshFromDisk first, so that data written
 * elsewhere are reloaded. Daily depths come from an index that is built on first need and dropped
 * after a reload or write. SaveRainInfo shows the order of a full write: refresh, update bracket,
 * changed lines, extension adapted to the content, end of the bracket, NoteOwnWrite. The write
 * generations are shared by all instances in the process.
 */
#include "uRainTabControl.h"

#include "Utanlage.h"

#include "uApplicationClasses.h"
#include "uDauerstufe.h"
#include "uEventClasses.h"
#include "uPathCase.h"
#include "uRainFormat.h"
#include "uShellFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>

#include <time.h>

using namespace RainFormat;

// When set, this replaces the default folders; Folders asks it again on each call, so a change
// takes effect at once.
std::function<TRainFolders()> TRainTabControl::FolderProvider;

namespace {

const QString kNichtGeoeffnet = QStringLiteral("Es wurden keine Niederschlagsdaten geöffnet.");
const QString kNichtGespeichert = QStringLiteral("Es wurden keine Niederschlagsdaten gespeichert.");
const QString kLoesungDatei = QStringLiteral(
    "Bitte prüfen Sie, ob die Datei existiert, und ob die Pfadangabe zu dieser Datei korrekt ist.");
const QString kUrsacheDaten = QStringLiteral(
    "Möglicherweise enthält die Niederschlagsdatei ungültige Daten z.B. Niederschlagswerte, oder ein "
    "anderes Programm greift bereits auf die Daten zu.");
const QString kLoesungHotline = QStringLiteral(
    "Tritt dieser Fehler auch weiterhin auf, dann setzen Sie sich bitte mit der Hotline in "
    "Verbindung (siehe auch Menüpunkt \"Hilfe\").");

// Pads the number to five digits: "ND" and 37 give "ND00037", while a date serial such as 36526
// already fills the width.
QString Key5(const QString &Prefix, qint64 N)
{
    return Prefix + QString::number(N).rightJustified(5, QLatin1Char('0')).left(5);
}

// A dot counts as the start of the extension only behind the last slash: "a.b/data" becomes
// "a.b/data.rna", not "a.rna". With neither dot nor slash both positions are -1 and the extension
// is appended.
QString ChangeExt(const QString &Name, const QString &Ext)
{
    const qsizetype slash = Name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return Name.left(dot) + Ext;
    return Name + Ext;
}

// An empty folder stays empty, because a lone slash would turn a relative name into one at the
// root.
QString WithSlash(const QString &Folder)
{
    if (Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')))
        return Folder;
    return Folder + QLatin1Char('/');
}

// The helpers here look for "/" alone, so names with backslashes have to pass through this before
// they are split or joined.
QString Normalised(const QString &Name)
{
    QString n = Name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n;
}

// Generation of every rain data file this program wrote, by absolute path.
QHash<QString, quint64> &Generations()
{
    static QHash<QString, quint64> g;
    return g;
}

// Counts every write noted above: while it stands still, no generation has changed.
std::atomic<quint64> &WriteCount()
{
    static std::atomic<quint64> c{0};
    return c;
}

// The absolute path lets a relative and an absolute name of the same file share one generation
// counter.
QString GenerationKey(const QString &FileName)
{
    return QFileInfo(FileName).absoluteFilePath();
}

// Fast reading of the plain numbers of DATA; anything else goes through the tolerant reader.
bool ParseDayValue(QStringView Text, double &Value)
{
    char buf[48];
    const qsizetype n = Text.size();
    if (n == 0)
        return false;
    {
        // Up to 15 digits with at most one decimal mark: mantissa and power of ten are both exact
        // doubles, so one division gives the correctly rounded value, as from_chars does.
        static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        // Traced for "12,5": m becomes 125 with three digits and one decimal, and 125 / 10 gives
        // 12.5. A minus sign ends this loop at once and leaves the text to the next attempt.
        qint64 m = 0;
        int digits = 0, decimals = -1;
        qsizetype i = 0;
        // The loop ends after the sixteenth digit, so m stays below 10^16 and cannot overflow a
        // qint64.
        for (; i < n && digits <= 15; ++i) {
            const char16_t c = Text[i].unicode();
            if (c >= u'0' && c <= u'9') {
                m = m * 10 + (c - u'0');
                ++digits;
                if (decimals >= 0)
                    ++decimals;
            } else if ((c == u'.' || c == u',') && decimals < 0) {
                decimals = 0;
            } else {
                break;
            }
        }
        // decimals is 0 when a mark has no digit behind it, and -1 when there is no mark at all.
        // The first form is left to the readers below; the second is a whole number.
        if (i == n && digits > 0 && digits <= 15 && decimals != 0) {
            Value = decimals > 0 ? double(m) / kPow10[decimals] : double(m);
            return true;
        }
    }
    // Second attempt for negative or longer numbers: the text is copied to plain characters with
    // "." as mark, because from_chars knows no decimal comma. A text that does not fit the buffer
    // skips this.
    if (n < qsizetype(sizeof(buf))) {
        bool plain = true;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = Text[i].unicode();
            if (c >= u'0' && c <= u'9')
                buf[i] = char(c);
            else if (c == u'.' || c == u',')
                buf[i] = '.';
            else if (c == u'-' && i == 0)
                buf[i] = '-';
            else {
                plain = false;
                break;
            }
        }
        if (plain) {
            // The end pointer must reach the end of the text: from_chars would accept "1.2" out of
            // "1.2.3" and stop there.
            const auto r = std::from_chars(buf, buf + n, Value);
            if (r.ec == std::errc() && r.ptr == buf + n)
                return true;
        }
    }
    return TryReadFloat(Text.toString(), Value);
}

// "DATA~ND" at the start without regard to case. c | 0x20 equals a lower-case ASCII letter only
// for that letter in either case.
bool IsDayLine(QStringView Line)
{
    // The length check has to come first, since the characters are then read through a raw pointer
    // without bounds.
    if (Line.size() < 7)
        return false;
    const QChar *c = Line.constData();
    const auto is = [&](int i, char16_t Lower) { return (c[i].unicode() | 0x20) == Lower; };
    return is(0, u'd') && is(1, u'a') && is(2, u't') && is(3, u'a') && c[4].unicode() == u'~' && is(5, u'n') &&
           is(6, u'd');
}

// The day number of a key: plain digits directly, anything else as the integer reader takes it.
bool ParseDayKey(QStringView Text, int &Key)
{
    const qsizetype n = Text.size();
    // Nine digits are at most 999999999 and fit an int, so the loop needs no overflow test. Longer
    // texts go to toInt, which reports an overflow through ok.
    if (n > 0 && n <= 9) {
        int v = 0;
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = Text[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            v = v * 10 + int(c - u'0');
        }
        if (i == n) {
            Key = v;
            return true;
        }
    }
    bool ok = false;
    Key = Text.toInt(&ok);
    return ok;
}

// Whether the text of a header value holds Value as far as its own form shows it: within half a
// unit of its last decimal (the written form rounds there), and within the rounding of the sum's
// order of adding. An empty text or no number holds nothing.
bool HoldsNumber(const QString &Text, double Value)
{
    const QString t = Text.trimmed();
    double stored = 0;
    if (t.isEmpty() || !TryReadFloat(t, stored) || !std::isfinite(Value))
        return false;
    // For Value 12.3456 the text "12,35" has two decimals and so a tolerance of about 0.005; the
    // difference of 0.0044 is accepted. The text "12,36" is off by 0.0144 and is refused.
    double tolerance = 1e-9 * std::max(1.0, std::fabs(Value));
    const qsizetype mark = std::max(t.indexOf(QLatin1Char(',')), t.indexOf(QLatin1Char('.')));
    // With an exponent the digits behind the mark do not tell the size of the last place, so only
    // the relative tolerance applies.
    if (!t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        const qsizetype decimals = mark < 0 ? 0 : t.size() - mark - 1;
        tolerance += 0.5 * std::pow(10.0, -double(std::min<qsizetype>(decimals, 15)));
    }
    return std::fabs(stored - Value) <= tolerance;
}

} // namespace

void NoteRainFileWritten(const QString &FileName)
{
    if (FileName.isEmpty())
        return;
    // The first write creates the entry with 0 and raises it to 1. An instance that loaded the
    // file earlier still holds the lower number and reloads at its next full check.
    ++Generations()[GenerationKey(FileName)];
    WriteCount().fetch_add(1, std::memory_order_relaxed);
}

TRainFolders TRainTabControl::Folders()
{
    if (FolderProvider)
        return FolderProvider();
    // The default root lies below the user's documents folder, and the other three folders lie
    // below that root.
    const QString root = WithSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) +
                         QString::fromLatin1(MakerFolder) + QStringLiteral("Ombrix/Regenspenden/");
    return {root, root + QStringLiteral("Eigene/"), root + QStringLiteral("Kostra/"),
            root + QStringLiteral("Temp/")};
}

// Extension is set only on a hit; otherwise the caller's text stays as it was.
bool GetRainFileExtension(const QString &BaseName, bool OwnFolder, QString &Extension)
{
    const TRainFolders f = TRainTabControl::Folders();
    const QString folder = WithSlash(OwnFolder ? f.RegenspendenEigene : f.Regenspenden);
    bool found = false;
    // There is no early exit, so the last hit wins: with both ".rns" and ".rna" present the result
    // is ".rna". FindRainFile gets the same preference by trying the reverse order and stopping at
    // the first hit.
    for (const char *ext : {".rns", ".rnv", ".rna", ".rn7"}) {
        if (FindPathCase(folder + BaseName + QLatin1String(ext))) {
            Extension = QLatin1String(ext);
            found = true;
        }
    }
    return found;
}

TRainTabControl::TRainTabControl() : Reader(std::make_unique<TKOSTABReader>())
{
    // The callback captures this, so the object must stay at its address while Reader can call it.
    // It lets the reader's file name follow the content.
    Reader->OnFileName = [this](const QString &Name, QString &NewName) {
        AdjustTableFileName(Name, NewName);
    };
}

TRainTabControl::~TRainTabControl() = default;

void TRainTabControl::ReportError(const QString &Meldung, const QString &Loesung,
                                  const QString &Ursache)
{
    // The log entry is written in either case; after it the message goes to OnRainError if one is
    // set, otherwise to the standard message window.
    EventHandler()->AddEvent(QStringLiteral("Intern:[RainTabControl,#0]: ") + Meldung,
                             QStringLiteral("Ursache=") + Ursache + QStringLiteral(" / Lösung=") +
                                 Loesung,
                             LOG_ERR);
    if (OnRainError)
        OnRainError(this, 0, Meldung, Loesung, Ursache, 0);
    else
        StdMeldung()->ShowHinweis(QStringLiteral("Niederschlagsdaten"), Meldung, Ursache, Loesung, 0);
}

void TRainTabControl::SetFileName(const QString &Name)
{
    // The comparison needs the old FileName and therefore stands before the assignment.
    StatisticsValid = Name == FileName && QFileInfo::exists(Name);
    FileName = Name;
}

bool TRainTabControl::RainFileExists() const
{
    return !FileName.trimmed().isEmpty() && QFileInfo::exists(FileName);
}

bool TRainTabControl::IsWritable() const
{
    if (!IniFile)
        return false;
    const QFileInfo fi(IniFile->GetFileName());
    // A file that does not exist yet counts as writable, because the save is what creates it.
    // Without an open container nothing is writable.
    return !fi.exists() || fi.isWritable();
}

// ------------------------------------------------------------------------------------------------
// Locating and opening
// ------------------------------------------------------------------------------------------------

QString TRainTabControl::FindRainFile(const QString &Name, const QString &Folder)
{
    // Each candidate is logged before it is tested, so the log shows the whole search. The result
    // is the path that FindPathCase returns, not the spelling that was asked for.
    auto exists = [](const QString &Path) -> std::optional<QString> {
        EventHandler()->AddEvent(QStringLiteral("Suche Niederschlagsdaten"), Path, LOG_DEBUG);
        if (Path.isEmpty())
            return std::nullopt;
        const auto hit = FindPathCase(Path);
        // A folder can carry the name as well, so the hit must also be a regular file.
        if (hit && QFileInfo(*hit).isFile())
            return hit;
        return std::nullopt;
    };
    // The name exactly as given has priority over the folders and over other extensions.
    const QString name = Normalised(Name);
    if (!name.trimmed().isEmpty())
        if (auto hit = exists(name))
            return *hit;
    // Tries one name in one folder, first with its own extension and then with the four known
    // ones. A name that already contains a slash ignores the folder.
    auto search = [&](const QString &N, const QString &F) -> QString {
        if (N.trimmed().isEmpty())
            return QString();
        QString n = N;
        if (!n.contains(QLatin1Char('/')) && !F.isEmpty())
            n = WithSlash(F) + n;
        if (auto hit = exists(n))
            return *hit;
        for (const char *ext : {".rn7", ".rna", ".rnv", ".rns"}) {
            // n carries the previous extension into the next round, where ChangeExt replaces it,
            // so the extensions do not pile up.
            n = ChangeExt(n, QLatin1String(ext));
            if (auto hit = exists(n))
                return *hit;
        }
        return QString();
    };
    QString r = search(name, Normalised(Folder));
    if (!r.isEmpty())
        return r;
    // The last resort drops the path, which finds a file whose project was moved from another
    // machine or folder. The user's own folder is searched before the general one and the KOSTRA
    // folder.
    const QString bare = QFileInfo(name).fileName();
    const TRainFolders f = Folders();
    for (const QString &folder : {f.RegenspendenEigene, f.Regenspenden, f.RegenspendenKOSTRA}) {
        r = search(bare, folder);
        if (!r.isEmpty())
            return r;
    }
    EventHandler()->AddEvent(QStringLiteral("Niederschlagsdaten nicht gefunden"),
                             Name + QStringLiteral(" / ") + Folder, LOG_WARNING);
    return QString();
}

bool TRainTabControl::OpenRainFile()
{
    // The old container goes first, so after a failed open IniFile is null and the other methods
    // refuse instead of serving the previous file.
    IniFile.reset();
    InvalidateDays();
    const QString found = FindRainFile(FileName, Folders().Regenspenden);
    // A file that cannot be found now keeps its name: the project must not lose the reference
    // because a drive is missing for a moment.
    if (!found.isEmpty())
        FileName = found;
    if (found.isEmpty() || !QFileInfo::exists(found)) {
        // The message shows ".*" as extension because the search tried several. It is left out
        // when the name has no file part; the general message follows in both cases.
        if (!QFileInfo(Normalised(FileName)).fileName().isEmpty())
            ReportError(QStringLiteral("Fehler beim Lesen der Datei %1")
                            .arg(ChangeExt(Normalised(FileName), QStringLiteral(".*"))),
                        kLoesungDatei, QString());
        ReportError(kNichtGeoeffnet, QString(), QString());
        return false;
    }
    QString name = found;
    auto ini = std::make_unique<TFastIniFile>(name, QStringLiteral(".rn7"), QStringLiteral("[INFO]"));
    if (!ini->ConversionError().isEmpty()) {
        ReportError(ini->ConversionError(), kLoesungDatei, QString());
        ReportError(kNichtGeoeffnet, QString(), QString());
        return false;
    }
    // The new container is installed only after its conversion reported no error; until then it
    // lives in ini and is freed by an early return.
    FileName = name;
    IniFile = std::move(ini);
    // These notes describe the state of the file at loading, and RefreshFromDisk compares against
    // them. A file this process never wrote has generation 0.
    m_loadedPath = GenerationKey(FileName);
    m_generation = Generations().value(m_loadedPath);
    const QFileInfo fi(FileName);
    m_diskSize = fi.size();
    m_diskTime = fi.lastModified();
    // 0 means "not looked yet" and makes the next RefreshFromDisk do a full check.
    m_lastDiskCheckMs = 0;
    return true;
}

// ------------------------------------------------------------------------------------------------
// Keeping up with the file on disk
// ------------------------------------------------------------------------------------------------

namespace {
// Milliseconds since the first call. The coarse clock (a few ms resolution) is enough for the
// once-a-second look at the disk and costs far less on every daily read.
qint64 MonotonicMs()
{
#ifdef CLOCK_MONOTONIC_COARSE
    const auto read = [] {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    };
    static const qint64 start = read() - 1; // never 0: 0 means "not looked yet"
    return read() - start;
#else
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
#endif
}
} // namespace

void TRainTabControl::RefreshFromDisk(bool Force)
{
    // Inside an update bracket a reload would replace changes that are not saved yet, so writers
    // must call this before BeginUpdate.
    if (!IniFile || IniFile->IsUpdating())
        return;
    const quint64 writes = WriteCount().load(std::memory_order_relaxed);
    // The daily reads: with no write by this program since the last full check, the same
    // container and the disk looked at less than a second ago, nothing the check below notices
    // can have changed. Building the absolute path for every day cost as much as the read itself;
    // even the clock is read only every 16th time.
    const bool same = !Force && m_lastDiskCheckMs != 0 && writes == m_checkedWrites && IniFile.get() == m_checkedIni;
    // The counter moves only while same holds. A change by another program can thus go unnoticed
    // for up to 15 further reads; callers that need the current file pass Force.
    if (same && (++m_readsSinceClock & 15) != 0)
        return;
    const qint64 now = MonotonicMs();
    if (same && now - m_lastDiskCheckMs < 1000)
        return;
    // Both notes are taken before the check, so a write that follows makes the next call run the
    // full check again.
    m_checkedWrites = writes;
    m_checkedIni = IniFile.get();
    const QString key = GenerationKey(IniFile->GetFileName());
    // A different path means the container was renamed since loading; a different generation means
    // that another instance wrote the file.
    bool changed = key != m_loadedPath || Generations().value(key) != m_generation;
    QFileInfo fi;
    // Other programs are noticed by size and modification time; the daily reads look at the
    // disk at most once a second.
    if (!changed && (Force || m_lastDiskCheckMs == 0 || now - m_lastDiskCheckMs >= 1000)) {
        fi.setFile(IniFile->GetFileName());
        m_lastDiskCheckMs = now;
        // A file that has vanished is no change: the loaded data stay in use while a drive is
        // away.
        changed = fi.exists() && (fi.size() != m_diskSize || fi.lastModified() != m_diskTime);
    }
    if (!changed)
        return;
    IniFile->Reload();
    InvalidateDays();
    // The size and time are read afresh, since fi was never filled when the path or generation
    // gave the reason, and otherwise shows the state before the reload.
    fi.setFile(IniFile->GetFileName());
    m_loadedPath = key;
    m_generation = Generations().value(key);
    m_diskSize = fi.size();
    m_diskTime = fi.lastModified();
    m_lastDiskCheckMs = now;
}

// Records a write by this instance. The generation is raised first and then taken over: with 3
// before, both become 4, so this instance does not reload its own data while another one still
// holding 3 does. Calling it without a container only drops the day index.
void TRainTabControl::NoteOwnWrite()
{
    InvalidateDays();
    if (!IniFile)
        return;
    const QString key = GenerationKey(IniFile->GetFileName());
    NoteRainFileWritten(IniFile->GetFileName());
    m_loadedPath = key;
    m_generation = Generations().value(key);
    const QFileInfo fi(IniFile->GetFileName());
    m_diskSize = fi.size();
    m_diskTime = fi.lastModified();
}

void TRainTabControl::InvalidateDays()
{
    m_daysValid = false;
    m_days.clear();
    m_sparseDays.clear();
}

void TRainTabControl::BuildDayIndex()
{
    m_days.clear();
    m_sparseDays.clear();
    // First day 0 and last day -1 stand for "no days", which callers test as last < first.
    // m_daysValid is set even then, so a file without daily values is not scanned again at each
    // read.
    m_dayFirst = 0;
    m_dayLast = -1;
    m_daysValid = true;
    if (!IniFile)
        return;
    constexpr qsizetype prefix = 7; // "DATA~ND"
    std::vector<std::pair<int, double>> entries;
    const int count = IniFile->Count();
    entries.reserve(size_t(count));
    int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
    for (int i = 0; i < count; ++i) {
        const QStringView line = IniFile->LineAt(i);
        if (!IsDayLine(line))
            continue;
        // The usual line: digits, "=", a value without surrounding blanks.
        const QChar *c = line.constData();
        const qsizetype n = line.size();
        qsizetype eq = prefix;
        int key = 0;
        // Stops after nine digits, which keeps key within an int. "DATA~ND00037=1,5" ends with key
        // 37 and eq on the equals sign.
        while (eq < n && eq < prefix + 9 && c[eq].unicode() >= u'0' && c[eq].unicode() <= u'9')
            key = key * 10 + int(c[eq++].unicode() - u'0');
        // Unusual lines are read again the slow way, for instance a longer or signed number. A
        // line without "=" or without a readable key is skipped.
        if (eq == prefix || eq >= n || c[eq] != QLatin1Char('=')) {
            eq = line.indexOf(QLatin1Char('='), prefix);
            if (eq < 0)
                continue;
            if (!ParseDayKey(line.mid(prefix, eq - prefix), key))
                continue;
        }
        QStringView value = line.mid(eq + 1);
        if (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()))
            value = value.trimmed();
        double v = std::numeric_limits<double>::quiet_NaN();
        // An unreadable or negative value becomes NaN, the sign for "no value". The assignment
        // also clears a partial number that a failed read may have left in v.
        if (!ParseDayValue(value, v) || v < 0)
            v = std::numeric_limits<double>::quiet_NaN();
        // The key is entered even without a value: it still bounds the series, and as the first
        // line of its key it hides later duplicates.
        entries.emplace_back(key, v);
        lo = std::min(lo, key);
        hi = std::max(hi, key);
    }
    if (entries.empty())
        return;
    m_dayFirst = lo;
    m_dayLast = hi;
    // A table by key number is only as large as the lines justify; keys scattered over a wide
    // range (a damaged file) are kept sorted instead, so memory follows the file size.
    const qint64 span = qint64(hi) - qint64(lo) + 1;
    // For 365 lines up to 2484 slots are allowed, enough for a series with gaps. The span is
    // calculated in 64 bits because hi - lo can exceed an int.
    if (span <= qint64(entries.size()) * 4 + 1024) {
        m_days.assign(size_t(span), std::numeric_limits<double>::quiet_NaN());
        std::vector<bool> seen(m_days.size(), false);
        for (const auto &[key, v] : entries) {
            // The first line of a key counts, as a lookup by key finds it.
            const size_t i = size_t(qint64(key) - lo);
            if (!seen[i]) {
                m_days[i] = v;
                seen[i] = true;
            }
        }
        return;
    }
    // The stable sort keeps lines with equal keys in file order, so unique leaves the first of
    // them, the same choice as in the table above.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const auto &a, const auto &b) { return a.first == b.first; }),
                  entries.end());
    m_sparseDays = std::move(entries);
}

double TRainTabControl::DayValue(int Key) const
{
    // At most one of the two stores is filled, and a non-empty sparse list decides. Either way an
    // unknown key gives NaN, so a caller cannot tell a missing day from one without a value.
    if (!m_sparseDays.empty()) {
        const auto it = std::lower_bound(m_sparseDays.begin(), m_sparseDays.end(), Key,
                                         [](const auto &e, int k) { return e.first < k; });
        if (it == m_sparseDays.end() || it->first != Key)
            return std::numeric_limits<double>::quiet_NaN();
        return it->second;
    }
    // The difference is formed in 64 bits, since Key can be far away from m_dayFirst.
    const qint64 i = qint64(Key) - m_dayFirst;
    if (i < 0 || i >= qint64(m_days.size()))
        return std::numeric_limits<double>::quiet_NaN();
    return m_days[size_t(i)];
}

// Gives the depth of one day, increased by Zuschlag percent unless Raw is set. On false Depth is
// -1, be it for a missing file, a missing day or a day without a value.
bool TRainTabControl::ReadDailyRain(int Day, double &Depth, bool Raw)
{
    Depth = -1;
    if (!IniFile) {
        ReportError(kNichtGeoeffnet, QString(), QString());
        return false;
    }
    // The refresh must precede the test of m_daysValid, because a reload drops the index.
    RefreshFromDisk();
    if (!m_daysValid)
        BuildDayIndex();
    double v;
    const qint64 von = std::llround(Von);
    // The keys count as date serials only if Von is a real date and no key lies before it.
    // KeyedByDate uses the same condition, and the two must stay alike or depths and dates would
    // part.
    if (m_dayLast >= m_dayFirst && von > 1 && m_dayFirst >= von) {
        // Keys are date serials: a running day number d means the serial Von + d - 1. Only a
        // number beyond the series can be a serial itself.
        const qint64 span = qint64(m_dayLast) + 1 - von;
        // With Von 36526 and the last key 36891 the span is 366: day 1 reads key 36526 and day 32
        // reads key 36557. Day 36530 lies beyond the span and is looked up as it is.
        v = (Day >= 1 && Day <= span) ? DayValue(int(qint64(Day) + von - 1)) : DayValue(Day);
    } else {
        v = DayValue(Day);
    }
    // Written as a negation so that NaN is caught too; v < 0 would let it pass.
    if (!(v >= 0))
        return false;
    // A depth of 10 with a Zuschlag of 20 gives 12.
    if (!Raw)
        v += v * Zuschlag / 100;
    Depth = v;
    return true;
}

// ------------------------------------------------------------------------------------------------
// Header
// ------------------------------------------------------------------------------------------------

bool TRainTabControl::ReadRainInfo()
{
    if (!OpenRainFile())
        return false;
    QStringList keys;
    IniFile->ReadSection(QStringLiteral("INFO"), keys);
    // A file can be opened and still hold no header. The fields then keep their previous values,
    // since none has been assigned yet.
    if (keys.isEmpty()) {
        ReportError(kNichtGeoeffnet, QString(), QStringLiteral("Ungültiges Datenformat."));
        return false;
    }
    auto text = [&](const char *Key) {
        return IniFile->ReadString(QStringLiteral("INFO"), QLatin1String(Key), QString());
    };
    // A missing key and a stored 0 read alike through ReadFloat, so presence has to be asked
    // separately.
    auto has = [&](const char *Key) {
        for (const QString &k : keys)
            if (k.compare(QLatin1String(Key), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    Version = text("Version");
    Ort = text("Ort");
    Bezeichnung = text("Bezeichnung");
    Regendauer = ReadFloat(text("Regendauer"), 0);
    RTN = ReadFloat(text("RTN"), 0);
    Von = DDMMYYYYToSerial(text("Von"));
    Bis = DDMMYYYYToSerial(text("Bis"));
    Avg = ReadFloat(text("Avg"), 0);
    Sum = ReadFloat(text("Sum"), 0);
    // A day count no series can have (a damaged header) is not taken: the statistics are then
    // computed again from the daily values.
    const double dys = std::trunc(ReadFloat(text("Dys"), 0));
    const bool dysOk = dys >= 0 && dys <= double(std::numeric_limits<int>::max());
    Dys = dysOk ? int(dys) : 0;
    if (!dysOk)
        EventHandler()->AddEvent(QStringLiteral("Niederschlagsdaten"),
                                 QStringLiteral("Die Anzahl der Tage \"%1\" in \"%2\" ist ungültig; die "
                                                "Statistik wird neu berechnet.")
                                     .arg(text("Dys").left(40), FileName),
                                 LOG_WARNING);
    // The stored statistics are trusted only if all three keys exist and the day count is
    // possible; otherwise GetStatistics calculates them from the daily values.
    StatisticsValid = dysOk && has("Avg") && has("Sum") && has("Dys");
    return true;
}

namespace {
// Ends an update bracket and tells whether the save worked.
bool EndAndSaved(TFastIniFile &Ini)
{
    Ini.EndUpdate();
    return Ini.LastSaveError().isEmpty();
}
} // namespace

// Writes the descriptive fields only. Avg, Sum and Dys are left to UpdateStatistics, which derives
// them from the daily values.
bool TRainTabControl::SaveRainInfo()
{
    if (!IniFile || !IsWritable()) {
        ReportError(kNichtGespeichert, QString(), QString());
        return false;
    }
    // Forced, and before the bracket: the whole container is saved, so changes made elsewhere must
    // be loaded first or they would be overwritten.
    RefreshFromDisk(true);
    const QString info = QStringLiteral("INFO");
    IniFile->BeginUpdate();
    IniFile->WriteString(info, QStringLiteral("Version"), Version);
    IniFile->WriteString(info, QStringLiteral("Ort"), Ort);
    IniFile->WriteString(info, QStringLiteral("Bezeichnung"), Bezeichnung);
    IniFile->WriteString(info, QStringLiteral("Von"), SerialToDDMMYYYY(Von));
    IniFile->WriteString(info, QStringLiteral("Bis"), SerialToDDMMYYYY(Bis));
    IniFile->WriteString(info, QStringLiteral("RTN"), FormatGeneral(RTN));
    IniFile->WriteString(info, QStringLiteral("Regendauer"), FormatGeneral(Regendauer));
    // Inside the bracket, so that the save at its end already goes to the new name.
    RenameByContent();
    const bool saved = EndAndSaved(*IniFile);
    // Runs after a failed save as well, because the rename may already have changed the file on
    // disk.
    NoteOwnWrite();
    if (!saved) {
        ReportError(IniFile->LastSaveError(), QString(), kUrsacheDaten);
        ReportError(kNichtGespeichert, QString(), QString());
    }
    return saved;
}

bool TRainTabControl::SaveInfoAs(const QString &NewName)
{
    FileName = Normalised(NewName);
    // The new file starts as a bare line break, just enough for OpenRainFile to find and load it.
    // QSaveFile puts it in place at commit, so a failed write leaves an existing file as it was.
    QSaveFile f(FileName);
    if (!f.open(QIODevice::WriteOnly) || f.write("\r\n") != 2 || !f.commit()) {
        ReportError(f.errorString(), QString(), QString());
        ReportError(kNichtGespeichert, QString(), QString());
        return false;
    }
    NoteRainFileWritten(FileName);
    if (!OpenRainFile())
        return false;
    // OpenRainFile reads no header fields, so the values held in memory survive the opening and
    // are now written to the new file.
    return SaveRainInfo();
}

// Builds a new file from the fields in memory and opens it. List acts as a switch: when it is not
// null, a zero is stored for each day of the period; its entries are not read.
bool TRainTabControl::CreateRainFile(const QStringList *List)
{
    if (FileName.trimmed().isEmpty())
        return false;
    FileName = Normalised(FileName);
    {
        // The block ends the life of this container before OpenRainFile loads the file into its
        // own.
        TFastIniFile ini(FileName);
        const QString info = QStringLiteral("Info");
        ini.BeginUpdate();
        ini.WriteString(info, QStringLiteral("Version"), Version);
        ini.WriteString(info, QStringLiteral("Ort"), Ort);
        ini.WriteString(info, QStringLiteral("Bezeichnung"), Bezeichnung);
        ini.WriteString(info, QStringLiteral("Von"), SerialToDDMMYYYY(Von));
        ini.WriteString(info, QStringLiteral("Bis"), SerialToDDMMYYYY(Bis));
        ini.WriteString(info, QStringLiteral("RTN"), FormatGeneral(RTN));
        ini.WriteString(info, QStringLiteral("Avg"), QStringLiteral("0"));
        ini.WriteString(info, QStringLiteral("Sum"), QStringLiteral("0"));
        if (List) {
            const qint64 von = std::llround(Von), bis = std::llround(Bis);
            // The days from Von to Bis, both included.
            ini.WriteString(info, QStringLiteral("Dys"), QString::number(std::max<qint64>(0, bis - von + 1)));
            QStringList days;
            days.reserve(qsizetype(std::max<qint64>(0, bis - von + 1)));
            // The keys are date serials: for Von 36526 the first line is "ND36526=0". With Bis
            // before Von the loop does not run and Dys is 0.
            for (qint64 d = von; d <= bis; ++d)
                days << Key5(QStringLiteral("ND"), d) + QStringLiteral("=0");
            ini.WriteSectionValues(QStringLiteral("Data"), days);
        }
        if (!EndAndSaved(ini)) {
            ReportError(ini.LastSaveError(), kLoesungHotline, QString());
            ReportError(kNichtGespeichert, QString(), QString());
            return false;
        }
    }
    // Must precede the opening, which takes over the current generation; noted afterwards, it
    // would cause a needless reload.
    NoteRainFileWritten(FileName);
    const bool ok = OpenRainFile();
    // The zeros written for Avg and Sum are placeholders, so the next GetStatistics has to
    // calculate.
    StatisticsValid = false;
    return ok;
}

bool TRainTabControl::CreateNewRainFile()
{
    TShellFolders folders;
    QString temp = folders.CreateTempFileName(QString());
    if (temp.isEmpty()) {
        ReportError(QStringLiteral("Es konnte kein temporärer Dateiname gebildet werden."),
                    kLoesungHotline, QString());
        ReportError(kNichtGespeichert, QString(), QString());
        return false;
    }
    // Only the unique name is wanted; a file standing under it is removed, and the rain file is
    // created in the program's own temporary folder with the extension ".rnv".
    QFile::remove(temp);
    temp = ChangeExt(temp, QStringLiteral(".rnv"));
    const QString folder = WithSlash(Folders().RegenspendenTemp);
    QDir().mkpath(folder);
    FileName = folder + QFileInfo(temp).fileName();
    // An empty list is passed instead of nullptr because CreateRainFile writes the day keys only
    // for a non-null pointer.
    const QStringList empty;
    return CreateRainFile(&empty);
}

// ------------------------------------------------------------------------------------------------
// Sections and statistics
// ------------------------------------------------------------------------------------------------

bool TRainTabControl::KeyedByDate()
{
    if (!m_daysValid)
        BuildDayIndex();
    const qint64 von = std::llround(Von);
    return m_dayLast >= m_dayFirst && von > 1 && m_dayFirst >= von;
}

// Recalculates Sum, Dys, Avg and Bis and stores them if the header differs. List, when given, also
// receives the daily values. The callers refresh from disk first.
void TRainTabControl::UpdateStatistics(QStringList *List)
{
    if (!IniFile)
        return;
    QStringList temp;
    QStringList &values = List ? *List : temp;
    IniFile->ReadSectionValuesSum(QStringLiteral("DATA"), values, false);
    // Days without a value (stored negative) neither add to the sum nor to the mean.
    double sum = 0;
    int withValue = 0;
    for (const QString &v : std::as_const(values)) {
        double x = 0;
        if (ParseDayValue(QStringView(v).trimmed(), x) && x >= 0) {
            sum += x;
            ++withValue;
        }
    }
    Sum = sum;
    // Dys counts the lines including those without a value, whereas the mean below is taken over
    // withValue.
    Dys = int(values.size());
    // The daily mean is scaled to a year: a sum of 100 over 50 days with a value gives 730. The
    // test avoids a division by zero.
    Avg = withValue > 0 ? Sum / withValue * 365 : 0;
    // Keys that are dates end the series on the date of the last key (a missing day moves no
    // date); running day numbers count from the first day.
    Bis = KeyedByDate() ? double(m_dayLast) : Von + Dys - 1;
    // In a write-protected file the new statistics stay in memory only, and the caller still gets
    // its values.
    if (!IsWritable())
        return;
    // Reading never changes a file whose header already holds these statistics; its name still
    // follows its content, as after a write (a rename keeps every byte).
    const QString info = QStringLiteral("INFO");
    const auto stored = [&](const char *Key) {
        return IniFile->ReadString(info, QLatin1String(Key), QString());
    };
    const QString bis = stored("Bis").trimmed();
    // The numbers are compared through their written form, since a rounded text seldom equals the
    // calculated double. Bis is compared as a serial: "31122000" matches 36891.
    if (HoldsNumber(stored("Avg"), Avg) && HoldsNumber(stored("Sum"), Sum) &&
        HoldsNumber(stored("Dys"), Dys) && !bis.isEmpty() && DDMMYYYYToSerial(bis) == std::floor(Bis)) {
        RenameByContent();
        return;
    }
    IniFile->BeginUpdate();
    IniFile->WriteString(info, QStringLiteral("Avg"), FormatGeneral(Avg));
    IniFile->WriteString(info, QStringLiteral("Sum"), FormatGeneral(Sum));
    IniFile->WriteString(info, QStringLiteral("Dys"), QString::number(Dys));
    IniFile->WriteString(info, QStringLiteral("Bis"), SerialToDDMMYYYY(Bis));
    RenameByContent();
    if (!EndAndSaved(*IniFile))
        ReportError(IniFile->LastSaveError(), QString(), kUrsacheDaten);
    // Drops the day index too, so KeyedByDate and the daily reads build it again from the saved
    // container.
    NoteOwnWrite();
}

// Delivers the lines of a section. For DATA these are the bare values, with the statistics updated
// on the way, so this call can write to the file or rename it. Dates and Wait are used for DATA
// only.
bool TRainTabControl::GetSectionValues(const QString &Section, QStringList &List,
                                       IRainProgress *Wait, QStringList *Dates)
{
    if (!IniFile) {
        ReportError(kNichtGeoeffnet, QString(), QString());
        return false;
    }
    RefreshFromDisk(true);
    if (Section.toUpper() != QStringLiteral("DATA")) {
        IniFile->ReadSectionValues(Section, List);
        return true;
    }
    List.clear();
    UpdateStatistics(&List);
    if (Dates) {
        // Each value on the date of its own key, so that a missing day moves no later value:
        // a key that is a date is that date, a running day number d is the day Von + d - 1.
        QStringList keys;
        IniFile->ReadSectionValuesSum(QStringLiteral("DATA"), keys, true);
        // Asked after UpdateStatistics, which may have dropped the index; it is then rebuilt here.
        const bool byDate = KeyedByDate();
        const qint64 von = std::llround(Von);
        if (Wait)
            Wait->SetProgress(0, int(keys.size()));
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QStringView key = QStringView(keys.at(i)).trimmed();
            int day = 0;
            QString date;
            // A key that is no "ND" number leaves date empty. The empty text is still appended, so
            // Dates and List keep the same length and order.
            if (key.size() > 2 && key.startsWith(QLatin1String("ND"), Qt::CaseInsensitive) &&
                ParseDayKey(key.mid(2), day))
                date = QLocale().toString(SerialToDate(double(byDate ? qint64(day) : von + day - 1)),
                                          QLocale::ShortFormat);
            Dates->append(date);
            if (Wait)
                Wait->StepProgress();
            // Lets the window repaint every 512 lines; handling events at each line would slow
            // long series down.
            if (i % 512 == 0)
                QCoreApplication::processEvents();
        }
    }
    return true;
}

bool TRainTabControl::GetStatistics(int &Days, double &SumValue)
{
    if (!IniFile)
        return false;
    RefreshFromDisk(true);
    // The forced refresh stands before this, so that a calculation works on the current lines.
    // Afterwards the result is kept and further calls only read the fields.
    if (!StatisticsValid)
        UpdateStatistics(nullptr);
    Days = Dys;
    SumValue = Sum;
    StatisticsValid = true;
    return true;
}

int TRainTabControl::GetDayCount() const
{
    if (!IniFile)
        return 0;
    return int(std::floor(Bis) - std::floor(Von));
}

// Appends the names of the table sections to List without clearing it. The header, the daily
// values and sections starting with "SNT" are left out.
bool TRainTabControl::GetRTNListNames(QStringList &List)
{
    if (!IniFile) {
        ReportError(kNichtGeoeffnet, QString(), QString());
        return false;
    }
    RefreshFromDisk(true);
    QStringList sections;
    IniFile->ReadSections(sections);
    for (const QString &s : std::as_const(sections)) {
        if (s.compare(QStringLiteral("INFO"), Qt::CaseInsensitive) == 0 ||
            s.compare(QStringLiteral("DATA"), Qt::CaseInsensitive) == 0 ||
            s.startsWith(QStringLiteral("SNT")))
            continue;
        List << s;
    }
    return true;
}

// Collects the duration steps of a section and hands out the first and last of them. True means
// that the section has lines; if none can be parsed, First and Last keep the caller's texts.
bool TRainTabControl::GetSectionEntries(const QString &Section, QString &First, QStringList &List,
                                        QString &Last)
{
    if (!IniFile) {
        ReportError(kNichtGeoeffnet, QString(), QString());
        return false;
    }
    RefreshFromDisk(true);
    QStringList lines;
    IniFile->ReadSectionValues(Section, lines);
    if (lines.isEmpty())
        return false;
    bool firstTaken = false;
    for (const QString &line : std::as_const(lines)) {
        // A line without "=" gives -1 + 1 = 0 and is taken whole.
        const QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1);
        QString name, x, v, d, k1, k2;
        if (!ParseDauerstufe(value, name, x, v, d, k1, k2))
            continue;
        List << d;
        if (!firstTaken) {
            First = d;
            firstTaken = true;
        }
        Last = d;
    }
    return true;
}

// Replaces a whole section and returns the number of entries written, 0 for an empty list and -1
// on failure.
int TRainTabControl::WriteRTNList(const QString &Section, const QStringList &List)
{
    if (!IniFile || !IsWritable()) {
        ReportError(kNichtGeoeffnet, QString(), QString());
        return -1;
    }
    if (Section.trimmed().isEmpty())
        return -1;
    RefreshFromDisk(true);
    IniFile->BeginUpdate();
    // Without erasing, a shorter new list would leave the surplus lines of the old one behind.
    IniFile->EraseSection(Section);
    int n = 0;
    // n numbers the keys from "RTN00000" on and ends as the number of entries.
    for (const QString &entry : List)
        IniFile->WriteString(Section, Key5(QStringLiteral("RTN"), n++), entry);
    RenameByContent();
    const bool saved = EndAndSaved(*IniFile);
    NoteOwnWrite();
    if (!saved) {
        ReportError(IniFile->LastSaveError(), QString(), kUrsacheDaten);
        ReportError(kNichtGespeichert, QString(), QString());
        return -1;
    }
    return n;
}

bool TRainTabControl::WriteSection(const QString &Section, const QStringList &List)
{
    if (!IniFile) {
        ReportError(kNichtGeoeffnet, QString(), QString());
        return false;
    }
    RefreshFromDisk(true);
    IniFile->BeginUpdate();
    IniFile->EraseSection(Section);
    // The section may be DATA, in which case the sums in the header no longer fit its lines.
    StatisticsValid = false;
    IniFile->WriteSectionValues(Section, List);
    const bool saved = EndAndSaved(*IniFile);
    NoteOwnWrite();
    if (!saved) {
        ReportError(IniFile->LastSaveError(), QString(), kUrsacheDaten);
        ReportError(kNichtGespeichert, QString(), QString());
    }
    return saved;
}

bool TRainTabControl::EraseSection(const QString &Section)
{
    if (!IniFile) {
        ReportError(kNichtGeoeffnet, QString(), QString());
        return false;
    }
    RefreshFromDisk(true);
    IniFile->EraseSection(Section);
    // Before the error test, so that the index is dropped on the failing path too.
    NoteOwnWrite();
    if (!IniFile->LastSaveError().isEmpty()) {
        ReportError(IniFile->LastSaveError(), QString(), QString());
        return false;
    }
    return true;
}

double TRainTabControl::GetDauerstufenWert(QString &Step, int Kind)
{
    return DauerstufenWert(Step, Kind);
}

// ------------------------------------------------------------------------------------------------
// Content and extension
// ------------------------------------------------------------------------------------------------

bool TRainTabControl::HasRTNData()
{
    return IniFile && IniFile->FindKey(QStringLiteral("~RTN"), true).Index >= 0;
}

bool TRainTabControl::HasDailyData()
{
    if (!IniFile)
        return false;
    const auto r = IniFile->FindKey(QStringLiteral("DATA~ND"), true);
    // A hit alone is not enough here: its position must be 1, while HasRTNData accepts "~RTN"
    // behind whatever section name precedes it.
    return r.Index >= 0 && r.Position == 1;
}

// Tables and daily values together give ".rna", tables alone ".rnv", daily values alone ".rns".
// With neither the name stays. The content judged is that of the open container, whatever Name is.
QString TRainTabControl::GetExtensionByContent(const QString &Name)
{
    const bool s = HasRTNData() || HasSNTTables() || HasRTNWert();
    const bool y = HasDailyData();
    if (s && y)
        return ChangeExt(Name, QStringLiteral(".rna"));
    if (s)
        return ChangeExt(Name, QStringLiteral(".rnv"));
    if (y)
        return ChangeExt(Name, QStringLiteral(".rns"));
    return Name;
}

// Moves the open file to the extension that fits its content. False also covers the usual case
// that the name fits already, so it does not signal an error by itself.
bool TRainTabControl::RenameByContent()
{
    if (!IniFile)
        return false;
    const QString oldName = IniFile->GetFileName();
    const QString newName = GetExtensionByContent(oldName);
    // Names differing only in case count as equal. An existing file under the new name is not
    // replaced; the open file then keeps its old extension.
    if (newName.compare(oldName, Qt::CaseInsensitive) == 0 || QFileInfo::exists(newName))
        return false;
    // A container that was never saved has no file to copy; then only its name changes.
    if (QFileInfo::exists(oldName)) {
        // The data exist under the new name before the old file goes: a failure keeps them.
        if (!QFile::copy(oldName, newName)) {
            EventHandler()->AddEvent(QStringLiteral("Umbenennen der Niederschlagsdatei"),
                                     oldName + QStringLiteral(" -> ") + newName, LOG_WARNING);
            return false;
        }
        QFile::setPermissions(newName, QFile::permissions(oldName));
    }
    // From here on saves go to the new name. This happens before the old file is removed, so a
    // failed removal leaves a spare copy but no container pointing to a lost file.
    IniFile->SetFileName(newName);
    m_checkedIni = nullptr; // the next read looks at the new name
    if (QFileInfo::exists(oldName) && !QFile::remove(oldName))
        EventHandler()->AddEvent(QStringLiteral("Umbenennen der Niederschlagsdatei"),
                                 QStringLiteral("Die alte Datei ") + oldName +
                                     QStringLiteral(" konnte nicht gelöscht werden."),
                                 LOG_WARNING);
    FileName = newName;
    // The old name counts as written too, so that instances which loaded it run their full check.
    NoteRainFileWritten(oldName);
    NoteOwnWrite();
    return true;
}

bool TRainTabControl::OpenRainFileCheckExt()
{
    if (!OpenRainFile())
        return false;
    if (!IsWritable())
        return true;
    const bool renamed = RenameByContent();
    // The copy under the new name holds the file as it was; saving makes it the container's.
    if (renamed) {
        IniFile->UpdateFile();
        NoteOwnWrite();
    }
    return renamed;
}

// Finds the name under which the table reader's file is to be kept, moves files as needed and
// returns it in NewName. When no move succeeds, NewName equals Name and the file stays where it
// is.
void TRainTabControl::AdjustTableFileName(const QString &Name, QString &NewName)
{
    NewName = Name;
    const QString computed = GetExtensionByContent(Name);
    if (computed.compare(Name, Qt::CaseInsensitive) == 0)
        return;
    // Builds the name for a file that must give way: "data.rnv" becomes "data_1.rnv" in the same
    // folder.
    auto sibling = [](const QString &F) {
        const QFileInfo fi(F);
        return fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral("_1.") +
               fi.suffix();
    };
    QString result = Name;
    if (QFileInfo::exists(computed)) {
        // The occupied name is freed by moving its file aside rather than overwriting it. A Name
        // that does not exist yet can use the freed name without a rename.
        if (QFile::rename(computed, sibling(computed))) {
            if (!QFileInfo::exists(Name) || QFile::rename(Name, computed))
                result = computed;
        } else if (QFile::rename(Name, sibling(Name))) {
            result = sibling(Name);
        }
    } else if (!QFileInfo::exists(Name) || QFile::rename(Name, computed)) {
        result = computed;
    }
    NewName = result;
    // Only if the moved file is the one open here do the container and FileName follow; clearing
    // m_checkedIni makes the next read run the full check under the new name.
    if (result != Name && IniFile && IniFile->GetFileName() == Name) {
        // The open file moved with it.
        IniFile->SetFileName(result);
        m_checkedIni = nullptr;
        FileName = result;
        NoteOwnWrite();
    }
}
