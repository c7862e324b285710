// In-memory ini container: one line per value, kept sorted without regard to case.
//
// The list is kept sorted at all times (new lines are inserted at their place, not appended), so
// the binary search and the section walks also see lines written inside an update bracket.

#include "uApplicationClasses.h"
#include "uEventClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

// A stored line reads section~ident=value. The two separators take part in the sort order: "~"
// sorts behind digits and letters, "=" behind digits but before letters. FindLine and ReadSections
// have to allow for both.
const QChar kSep = QLatin1Char('~');
const QChar kEq = QLatin1Char('=');

// Folds a to z only, so umlauts keep their case. The length does not change, so a position found
// in the folded text also holds in the original, which FindKey relies on.
QString FoldUpper(const QString &S)
{
    QString r = S;
    for (QChar &c : r)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    return r;
}

// Accepts a decimal comma as well as a point: "12,5" gives 12.5. Text that is no number counts as
// 0.0, and so does "1.234,5", which turns into "1.234.5" here.
double ToFloatSafe(const QString &Text)
{
    QString s = Text.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    return ok ? v : 0.0;
}

// A line break inside a value would split it into two lines of the file.
QString OneLine(const QString &Value)
{
    if (!Value.contains(QLatin1Char('\n')) && !Value.contains(QLatin1Char('\r')))
        return Value;
    QString v = Value;
    // The pair goes first, so that a Windows line break becomes one space and not two.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

// Ext brings its own dot; an empty Ext strips the extension. A dot counts only behind the last
// slash: "data.d/rain" with ".bak" becomes "data.d/rain.bak", not "data.bak".
QString ChangeExt(const QString &FileName, const QString &Ext)
{
    const int slash = int(FileName.lastIndexOf(QLatin1Char('/')));
    const int dot = int(FileName.lastIndexOf(QLatin1Char('.')));
    if (dot > slash)
        return FileName.left(dot) + Ext;
    return FileName + Ext;
}

// The name of an existing file that Windows would take for Name (same folder, any case), or empty.
QString ExistingAnyCase(const QString &Name)
{
    if (QFileInfo::exists(Name))
        return Name;
    const QFileInfo fi(Name);
    const QDir dir = fi.absoluteDir();
    // Folders and hidden entries are listed too, because they occupy a name just as a visible file
    // does.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                                              QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        if (AsciiSameText(e, fi.fileName()))
            return dir.filePath(e);
    return QString();
}

// Keys is a list and not a map, so the keys keep the order and the spelling of the file.
// ParseClassicIni makes sure that no key occurs twice, ignoring case.
struct TClassicSection
{
    QString Name;
    QList<std::pair<QString, QString>> Keys;
};

// Reads a classic ini text the way the system's profile functions do: "[section]" headers,
// "key=value" lines with key and value trimmed and a value's enclosing quotes removed; comment
// lines (";") and lines outside a section are ignored; a repeated section continues the first
// one and the first of repeated keys counts.
QList<TClassicSection> ParseClassicIni(const QString &Text)
{
    QList<TClassicSection> sections;
    // -1 means that no section is open yet; key lines are skipped as long as that holds.
    int current = -1;
    const QStringList lines = Text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = int(line.indexOf(QLatin1Char(']')));
            // A header without its closing bracket still counts: "[Rain" opens the section "Rain".
            // Text behind a closing bracket is dropped.
            const QString name = (close > 0 ? line.mid(1, close - 1) : line.mid(1)).trimmed();
            current = -1;
            // Section names in the list differ from each other, so at most one entry matches and
            // the loop needs no early exit.
            for (int i = 0; i < sections.size(); ++i)
                if (AsciiSameText(sections[i].Name, name))
                    current = i;
            if (current < 0) {
                sections.append(TClassicSection{name, {}});
                current = int(sections.size()) - 1;
            }
            continue;
        }
        if (current < 0)
            continue;
        const int eq = int(line.indexOf(kEq));
        // This skips lines without "=" and lines whose key would be empty, such as "=5".
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // The length test keeps a value that is a single quote character from being taken for both
        // its opening and its closing quote. One pair is removed, and both ends must use the same
        // quote.
        if (value.size() >= 2 &&
            ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) ||
             (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))))) {
            value = value.mid(1, value.size() - 2);
        }
        auto &keys = sections[current].Keys;
        const bool known = std::any_of(keys.cbegin(), keys.cend(),
                                       [&](const auto &kv) { return AsciiSameText(kv.first, key); });
        if (!known)
            keys.append({key, value});
    }
    return sections;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Decoding of text files
// ---------------------------------------------------------------------------------------------

namespace {

// Index of the first byte at or after From that is not ASCII, or Size. Eight bytes at a time:
// rain data files are mostly digits.
qsizetype FirstNonAscii(const char *Data, qsizetype Size, qsizetype From = 0)
{
    qsizetype i = From;
    for (; i + 8 <= Size; i += 8) {
        // Copying into a word avoids an unaligned read. The mask tests the top bit of all eight
        // bytes at once, which works in either byte order; the loop below then finds the exact
        // byte.
        quint64 w;
        std::memcpy(&w, Data + i, 8);
        if (w & 0x8080808080808080ull)
            break;
    }
    for (; i < Size; ++i)
        if (static_cast<unsigned char>(Data[i]) >= 0x80)
            return i;
    return Size;
}

// How often C occurs: byte counters in blocks of 16, which the compiler turns into vector code.
qsizetype CountByte(const char *Data, qsizetype Size, char C)
{
    qsizetype total = 0;
    while (Size > 0) {
        // Each of the 16 counters grows by at most one per 16 bytes. After 255 rounds, or 4080
        // bytes, it could reach 255, the limit of an unsigned char, so the counters are added up
        // and restarted there.
        const qsizetype block = std::min<qsizetype>(Size, 255 * 16);
        unsigned char acc[16] = {};
        qsizetype i = 0;
        for (; i + 16 <= block; i += 16)
            for (int k = 0; k < 16; ++k)
                acc[k] += static_cast<unsigned char>(Data[i + k] == C);
        for (const unsigned char a : acc)
            total += a;
        // Handles the bytes that do not fill a group of 16. This happens in the last block only,
        // since a full block is a multiple of 16.
        for (; i < block; ++i)
            total += Data[i] == C;
        Data += block;
        Size -= block;
    }
    return total;
}

// Well-formed UTF-8 after the Unicode standard (no overlong forms, no surrogates, nothing beyond
// U+10FFFF, no cut sequence), which is what the UTF-8 decoder accepts without error.
bool IsWellFormedUtf8(const char *Data, qsizetype Size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(Data);
    qsizetype i = FirstNonAscii(Data, Size);
    while (i < Size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            // An ASCII byte leads back to the fast scan, so mostly plain text with a few umlauts
            // stays quick to check.
            i = FirstNonAscii(Data, Size, i + 1);
            continue;
        }
        int n = 0;
        // These limits apply to the second byte of a sequence only. Four lead bytes narrow them:
        // E0 and F0 to shut out overlong forms, ED to shut out surrogates, F4 to stay within
        // U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            // Reached for a continuation byte without a lead byte, for C0 and C1, which could only
            // start overlong forms, and for F5 and above.
            return false;
        }
        // i + n is the index of the last byte of the sequence. With Size 3 and the lead byte E2 at
        // index 1, n is 2 and 1 + 2 reaches 3, so the sequence is cut off. This test must precede
        // the reads below.
        if (i + n >= Size)
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= n; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += n + 1;
    }
    return true;
}

// The Windows-1252 decoder's answer for every byte, asked once; empty when a byte does not give
// exactly one character (then the decoder itself is used).
const std::array<char16_t, 256> *Cp1252Table()
{
    // A local static is initialised once, even when several threads arrive together. Callers get a
    // pointer into it and must not free it.
    static const std::optional<std::array<char16_t, 256>> table = []() -> std::optional<std::array<char16_t, 256>> {
        QStringDecoder cp1252("windows-1252");
        if (!cp1252.isValid())
            return std::nullopt;
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            // A fresh decoder for each byte, so that no state of the byte before can influence the
            // answer.
            QStringDecoder one("windows-1252");
            const char c = char(b);
            const QString s = one.decode(QByteArrayView(&c, 1));
            if (s.size() != 1)
                return std::nullopt;
            t[size_t(b)] = s.at(0).unicode();
        }
        return t;
    }();
    return table ? &*table : nullptr;
}

} // namespace

QString DecodeTextFileBytes(const QByteArray &Bytes)
{
    QByteArrayView data(Bytes);
    // The byte order mark is no part of the text; left in, it would become the first character of
    // the first line. The view borrows the bytes of Bytes and copies nothing.
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    // One pass decides the encoding, so that a Windows-1252 file is decoded once, not first as
    // UTF-8 and then again.
    if (IsWellFormedUtf8(data.data(), data.size())) {
        // Stateless makes a sequence cut off at the end count as an error instead of being kept
        // for a next call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(data);
        if (!utf8.hasError())
            return text;
    }
    if (const auto *table = Cp1252Table()) {
        // One byte gives exactly one UTF-16 unit, so the length is known beforehand. The
        // characters may start uninitialised because the loop sets every one of them. A lone byte
        // FC, for example, fails the UTF-8 check and is decoded here as "ü".
        QString text(data.size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        const auto *in = reinterpret_cast<const unsigned char *>(data.data());
        for (qsizetype i = 0; i < data.size(); ++i)
            out[i] = (*table)[in[i]];
        return text;
    }
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(data);
    // Last resort where the platform's Qt offers no Windows-1252 decoder: Latin-1 maps each byte
    // to some character, so the text is still readable.
    return QString::fromLatin1(data);
}

namespace {

// A text file decoded as DecodeTextFileBytes decodes it, in one pass over the bytes.
QString DecodeTextFileWhole(const QByteArray &Bytes)
{
    QByteArrayView data(Bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    // The check above leaves no decoding errors to ask for, so the simple conversion is enough.
    if (IsWellFormedUtf8(data.data(), data.size()))
        return QString::fromUtf8(data);
    const std::array<char16_t, 256> *table = Cp1252Table();
    if (!table)
        return DecodeTextFileBytes(Bytes);
    // The leading ASCII part is the same in Windows-1252 and Latin-1 and takes the fast
    // conversion; the table is needed from the first other byte on. resize keeps the characters
    // already decoded.
    const qsizetype ascii = FirstNonAscii(data.data(), data.size());
    QString text = QString::fromLatin1(data.first(ascii));
    if (ascii < data.size()) {
        text.resize(data.size());
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        const auto *in = reinterpret_cast<const unsigned char *>(data.data());
        for (qsizetype i = ascii; i < data.size(); ++i)
            out[i] = (*table)[in[i]];
    }
    return text;
}

// The non-empty lines of Text (split at "\n", a trailing "\r" removed), as views of Text;
// Breaks is the number of line breaks.
std::vector<QStringView> SplitLines(const QString &Text, qsizetype Breaks)
{
    std::vector<QStringView> lines;
    const QStringView text(Text);
    const qsizetype size = text.size();
    // Breaks + 1 is the most lines there can be, so the vector does not have to grow while it is
    // filled. Empty lines are left out, so it may hold fewer.
    lines.reserve(size_t(Breaks + 1));
    qsizetype from = 0;
    // "from" may equal the size: the text behind the last line break is then empty and is skipped.
    // Without a final line break, the last piece ends at the size and "from" moves past it, which
    // ends the loop.
    while (from <= size) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = size;
        qsizetype len = end - from;
        if (len > 0 && text[from + len - 1] == QLatin1Char('\r'))
            --len;
        if (len > 0)
            lines.push_back(text.mid(from, len));
        from = end + 1;
    }
    return lines;
}

// The name is everything before the first "=", section and "~" included. A line without "=" is all
// name.
QStringView ViewName(QStringView Line)
{
    const qsizetype p = Line.indexOf(kEq);
    return p < 0 ? Line : Line.left(p);
}

QStringView ViewSection(QStringView Line)
{
    const qsizetype p = Line.indexOf(kSep);
    return p < 0 ? Line : Line.left(p);
}

// The "=" is searched behind the "~". "RAIN~A=1=2" gives the key "A", and ViewValue gives "1=2",
// because further equal signs belong to the value.
QStringView ViewKey(QStringView Line)
{
    const qsizetype p = Line.indexOf(kSep);
    if (p < 0)
        return QStringView();
    const qsizetype e = Line.indexOf(kEq, p + 1);
    return e < 0 ? Line.mid(p + 1) : Line.mid(p + 1, e - p - 1);
}

// A line without "=" and a line that ends in "=" both give an empty view; ReadString treats the
// two alike.
QStringView ViewValue(QStringView Line)
{
    const qsizetype e = Line.indexOf(kEq);
    return e < 0 ? QStringView() : Line.mid(e + 1);
}

// Sorting and the binary searches must use this same order; a search with another order would miss
// lines that are there.
bool LessCi(QStringView A, QStringView B)
{
    return AsciiCompareText(A, B) < 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TFastIniFile::TFastIniFile(QString &FileName, const QString &NewExt, const QString &ClassicMarker)
    : TCustomIniFile(FileName), m_fileName(FileName)
{
    // The lines must be loaded first, because the conversion looks for the marker in them. The
    // result of the conversion is not returned here but stays in the members, and FileName
    // receives the new name if the file was converted.
    Reload();
    if (!ClassicMarker.isEmpty())
        ConvertClassic(NewExt, ClassicMarker, FileName);
}

TFastIniFile::TFastIniFile(const QString &FileName) : TCustomIniFile(FileName), m_fileName(FileName)
{
    // No marker is looked for here, so the lines of the file are taken as they stand.
    Reload();
}

TFastIniFile::~TFastIniFile() = default;

QString TFastIniFile::LineSection(const QString &Line)
{
    return ViewSection(Line).toString();
}

QString TFastIniFile::LineName(const QString &Line)
{
    return ViewName(Line).toString();
}

QString TFastIniFile::LineKey(const QString &Line)
{
    return ViewKey(Line).toString();
}

QString TFastIniFile::LineValue(const QString &Line)
{
    return ViewValue(Line).toString();
}

// Sorts whichever form is in use: the views while m_packed is set, otherwise the strings. The
// comparison covers the whole line, so lines with the same name are ordered by their values and
// not by their place in the file; the stable sort matters for lines that differ in case alone.
void TFastIniFile::SortLines()
{
    // The container writes its files sorted: reading one back needs no sort.
    if (m_packed) {
        if (!std::is_sorted(m_views.cbegin(), m_views.cend(), LessCi))
            std::stable_sort(m_views.begin(), m_views.end(), LessCi);
    } else if (!std::is_sorted(m_lines.cbegin(), m_lines.cend(), LessCi)) {
        std::stable_sort(m_lines.begin(), m_lines.end(), LessCi);
    }
    m_sorted = true;
}

void TFastIniFile::EnsureSorted()
{
    if (!m_sorted)
        SortLines();
}

// Changes from views into m_text to one string per line. Methods that insert, replace or remove
// lines need this first, because they work on m_lines. Reading alone does without it and saves the
// many small strings.
void TFastIniFile::Unpack()
{
    if (!m_packed)
        return;
    // The characters are copied into a separate list before SetLines clears the text that the
    // views point into.
    QStringList lines;
    lines.reserve(qsizetype(m_views.size()));
    for (const QStringView l : m_views)
        lines.append(l.toString());
    SetLines(lines);
}

// Leaves m_sorted as it is: a caller that passes lines in another order must call SortLines
// afterwards, as ConvertClassic does.
void TFastIniFile::SetLines(const QStringList &Lines)
{
    m_lines = Lines;
    m_packed = false;
    // The views go before the text they point into. Clearing a vector keeps its memory, hence the
    // request to shrink it.
    m_views.clear();
    m_views.shrink_to_fit();
    m_text.clear();
}

// Costs a string for every line on the first call after loading; LineAt reads single lines without
// that.
const QStringList &TFastIniFile::Lines()
{
    EnsureSorted();
    Unpack();
    return m_lines;
}

// The index counts in sorted order. The view owns no characters, so it must not be kept across a
// write or a Reload.
QStringView TFastIniFile::LineAt(int Index)
{
    EnsureSorted();
    return View(Index);
}

void TFastIniFile::AppendLine(const QString &Line)
{
    EnsureSorted();
    Unpack();
    // upper_bound puts the new line behind lines that compare equal. Indexes found earlier may be
    // off by one afterwards. Nothing is saved here.
    const auto it = std::upper_bound(m_lines.begin(), m_lines.end(), Line, LessCi);
    m_lines.insert(it, Line);
}

// Returns a half-open range; both numbers are equal when no line fits. For the lines A~K=1, B~X=1,
// B~Y=2, C~Z=3 and the prefix "B~" the result is {1, 3}. The indexes hold until the next insertion
// or removal.
std::pair<int, int> TFastIniFile::PrefixRange(const QString &Prefix)
{
    EnsureSorted();
    // Lines that share a prefix stand together in this order.
    qsizetype lo = 0, hi = LineCount();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (LessCi(View(mid), Prefix))
            lo = mid + 1;
        else
            hi = mid;
    }
    const qsizetype first = lo;
    // The second search starts at the first match and looks for the first line that no longer
    // begins with the prefix. This works by halving because the matching lines have no gaps.
    hi = LineCount();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        const QStringView l = View(mid);
        if (l.size() >= Prefix.size() && AsciiSameText(l.left(Prefix.size()), Prefix))
            lo = mid + 1;
        else
            hi = mid;
    }
    return {int(first), int(lo)};
}

// Returns the index of the first line with that name, or -1. Two searches are needed because a
// bare name and the same name with "=" need not be neighbours: "S~K", "S~K1=5", "S~K=2" is the
// sorted order, since "1" sorts before "=".
int TFastIniFile::FindLine(const QString &Section, const QString &Ident)
{
    const QString name = Section + kSep + Ident;
    EnsureSorted();
    int result = -1;
    // A line without "=" has the whole line as its name.
    qsizetype lo = 0, hi = LineCount();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (LessCi(View(mid), name))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < LineCount() && AsciiSameText(View(lo), name))
        result = int(lo);
    // The "=" ends the name, so that a search for "K" does not stop at "K1".
    const auto range = PrefixRange(name + kEq);
    if (range.first < range.second && (result < 0 || range.first < result))
        result = range.first;
    return result;
}

QString TFastIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default)
{
    const int i = FindLine(Section, Ident);
    const QStringView v = i >= 0 ? ViewValue(View(i)) : QStringView();
    // A missing key and an empty value both give Default, so a caller cannot tell them apart. This
    // fits SetLine, which removes a line instead of storing an empty value.
    return v.isEmpty() ? Default : v.toString();
}

// Changes the lines in memory only; the caller must call UpdateFile. That lets WriteSectionValues
// set many keys and save once.
void TFastIniFile::SetLine(const QString &Name, const QString &Value)
{
    const int sep = int(Name.indexOf(kSep));
    const QString section = sep < 0 ? Name : Name.left(sep);
    const QString ident = sep < 0 ? QString() : Name.mid(sep + 1);
    EnsureSorted();
    Unpack();
    int i = FindLine(section, ident);
    if (Value.isEmpty()) {
        // Every line of that name goes, so that no older duplicate shows through.
        while (i >= 0) {
            m_lines.removeAt(i);
            // Each removal shifts the lines behind it, so the index is looked up again instead of
            // being counted on.
            i = FindLine(section, ident);
        }
        return;
    }
    const QString line = Name + kEq + OneLine(Value);
    if (i >= 0)
        m_lines[i] = line; // same name, so the line keeps its place in the order
    else
        AppendLine(line);
}

// Writes the whole file on each call. For many values, BeginUpdate and EndUpdate put the saving
// off to the end.
void TFastIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    SetLine(Section + kSep + Ident, Value);
    UpdateFile();
}

// Appends to Strings without clearing it, unlike ReadSections, which replaces the content. With
// the "~" in the prefix, section "A" does not pick up lines of "A1".
void TFastIniFile::ReadSection(const QString &Section, QStringList &Strings)
{
    const auto range = PrefixRange(Section + kSep);
    for (int i = range.first; i < range.second; ++i)
        Strings.append(ViewKey(View(i)).toString());
}

void TFastIniFile::ReadSections(QStringList &Strings)
{
    EnsureSorted();
    QStringList result;
    for (qsizetype i = 0; i < LineCount(); ++i) {
        const QString s = ViewSection(View(i)).toString();
        // Neighbouring lines mostly share a section, and this test spares them the search through
        // the whole list.
        if (!result.isEmpty() && AsciiSameText(result.constLast(), s))
            continue;
        // A section can come up again after others: in "A", "A1~X=1", "A~Y=2" the bare line and
        // the last one both belong to "A".
        bool known = false;
        for (const QString &r : std::as_const(result))
            if (AsciiSameText(r, s)) {
                known = true;
                break;
            }
        if (!known)
            result.append(s);
    }
    // The order of the lines is not that of the section names: "A1~" sorts before "A~" because "1"
    // is smaller than "~", while "A" alone comes before "A1".
    std::stable_sort(result.begin(), result.end(),
                     [](const QString &a, const QString &b) { return AsciiCompareText(a, b) < 0; });
    Strings = result;
}

void TFastIniFile::ReadSectionValues(const QString &Section, QStringList &Strings)
{
    const auto range = PrefixRange(Section + kSep);
    for (int i = range.first; i < range.second; ++i) {
        const QStringView line = View(i);
        // Cuts the section and the "~" off, so that entries read "key=value", the form
        // WriteSectionValues takes.
        Strings.append(line.mid(line.indexOf(kSep) + 1).toString());
    }
}

// Appends either the keys or the values to Strings. The sum is formed for values only; with
// KeysOnly it is 0.0. The values "1,5", "x" and "2" give 3.5.
double TFastIniFile::ReadSectionValuesSum(const QString &Section, QStringList &Strings, bool KeysOnly)
{
    const auto range = PrefixRange(Section + kSep);
    double sum = 0.0;
    for (int i = range.first; i < range.second; ++i) {
        const QStringView line = View(i);
        if (KeysOnly) {
            Strings.append(ViewKey(line).toString());
        } else {
            const QString v = ViewValue(line).toString();
            Strings.append(v);
            sum += ToFloatSafe(v);
        }
    }
    return KeysOnly ? 0.0 : sum;
}

// Keys of the section that Strings does not mention stay as they are. An entry without "=" or with
// nothing behind it removes its key, because SetLine receives an empty value.
void TFastIniFile::WriteSectionValues(const QString &Section, const QStringList &Strings)
{
    for (const QString &kv : Strings) {
        const int eq = int(kv.indexOf(kEq));
        const QString key = eq < 0 ? kv : kv.left(eq);
        const QString value = eq < 0 ? QString() : kv.mid(eq + 1);
        SetLine(Section + kSep + key, value);
    }
    UpdateFile();
}

void TFastIniFile::EraseSection(const QString &Section)
{
    EnsureSorted();
    Unpack();
    // The range is taken directly before the removal, as any change of the list would make it
    // stale. An empty range removes nothing.
    const auto range = PrefixRange(Section + kSep);
    m_lines.remove(range.first, range.second - range.first);
    // A line without "~" is a section of its own name.
    for (int i = int(m_lines.size()) - 1; i >= 0; --i)
        if (AsciiSameText(m_lines.at(i), Section))
            m_lines.removeAt(i);
    UpdateFile();
}

void TFastIniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    // An empty value makes SetLine remove every line of that name.
    WriteString(Section, Ident, QString());
}

// Compares with the name including its section, so a full match needs "SECTION~KEY". The result
// holds the position counted from 1 and the line index: a partial search for "K1" finds "ABC~K1=5"
// at position 5. An earlier partial match wins over a later full one; to go on searching, pass the
// index plus one as Start.
TFastIniFile::TFindKeyResult TFastIniFile::FindKey(const QString &Text, bool Partial, int Start)
{
    EnsureSorted();
    const QString wanted = FoldUpper(Text);
    for (qsizetype i = std::max(0, Start); i < LineCount(); ++i) {
        const QString name = FoldUpper(ViewName(View(i)).toString());
        if (name == wanted)
            return {1, int(i)};
        if (Partial) {
            const int p = int(name.indexOf(wanted));
            if (p >= 0)
                return {p + 1, int(i)};
        }
    }
    return {};
}

void TFastIniFile::BeginUpdate()
{
    // A counter and not a flag, so that brackets can be nested.
    ++m_updateCount;
}

void TFastIniFile::EndUpdate()
{
    if (m_updateCount > 0)
        --m_updateCount;
    // While an outer bracket is open, UpdateFile returns at once, so only the outermost call
    // writes. A failure is not returned here; it is left in m_lastSaveError.
    UpdateFile();
}

void TFastIniFile::Reload()
{
    // If the file does not exist, the lines in memory stay as they are.
    if (!m_fileName.isEmpty() && QFileInfo::exists(m_fileName)) {
        EventHandler()->AddEvent(QStringLiteral("Konfiguration wird aktualisiert"), m_fileName, LOG_INFO);
        QFile f(m_fileName);
        if (!f.open(QIODevice::ReadOnly)) {
            // Saving now would replace a file that could not be read by an empty one.
            m_saveBlocked = true;
            m_lastSaveError = QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden: %2")
                                  .arg(m_fileName, f.errorString());
            EventHandler()->HandleException(nullptr, nullptr, LOG_WARNING,
                                            QStringLiteral("TFastIniFile.Reload(%1): %2")
                                                .arg(m_fileName, f.errorString()));
        } else {
            m_lines.clear();
            const QByteArray bytes = f.readAll();
            // The text must be in its final place before it is split, because the views point into
            // m_text. Changing m_text later without renewing m_views would leave them pointing at
            // freed memory.
            m_text = DecodeTextFileWhole(bytes);
            // Line breaks are ASCII in both encodings: counted on the bytes.
            m_views = SplitLines(m_text, CountByte(bytes.constData(), bytes.size(), '\n'));
            m_packed = true;
            m_sorted = false;
            // A successful read lifts the block set by an earlier failed read. A block set by a
            // failed conversion stays, since the file on disk still has its classic form.
            if (!m_converted && m_conversionError.isEmpty()) {
                m_saveBlocked = false;
                m_lastSaveError.clear();
            }
            EventHandler()->AddEvent(QStringLiteral("Konfiguration wurde aktualisiert"), m_fileName,
                                     LOG_INFO);
        }
    }
    SortLines();
}

// Writes the lines in their present order, each one ended by CR and LF, the last included. Callers
// sort first, which lets the next Reload skip the sort.
QByteArray TFastIniFile::FileBytes()
{
    QString text;
    for (qsizetype i = 0; i < LineCount(); ++i) {
        text += View(i);
        text += QLatin1String("\r\n");
    }
    bool lossy = false;
    QByteArray data = EncodeWindows1252(text, &lossy);
    if (lossy && !m_lossLogged) {
        // Once per file: a rain editor may save the same text many times.
        m_lossLogged = true;
        EventHandler()->AddEvent(QStringLiteral("TFastIniFile.UpdateFile(%1)").arg(m_fileName),
                                 QStringLiteral("Zeichen, die der Zeichensatz Windows-1252 nicht "
                                                "enthält, wurden als \"?\" gespeichert."),
                                 LOG_WARNING);
    }
    return data;
}

bool TFastIniFile::UpdateFile()
{
    // Inside an update bracket, true means "put off", not "written".
    if (m_updateCount > 0)
        return true;
    EnsureSorted();
    if (m_saveBlocked) {
        EventHandler()->AddEvent(QStringLiteral("TFastIniFile.UpdateFile(%1)").arg(m_fileName),
                                 QStringLiteral("Nicht gespeichert: %1").arg(m_lastSaveError),
                                 LOG_WARNING);
        return false;
    }
    if (m_fileName.isEmpty()) {
        m_lastSaveError = QStringLiteral("Kein Dateiname angegeben.");
        return false;
    }
    // mkpath also succeeds when the folder is already there.
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_lastSaveError = QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(folder);
        EventHandler()->AddEvent(QStringLiteral("TFastIniFile.UpdateFile(%1)").arg(m_fileName),
                                 m_lastSaveError, LOG_WARNING);
        return false;
    }
    EventHandler()->AddEvent(QStringLiteral("Konfiguration wird gespeichert"), m_fileName, LOG_INFO);
    const QByteArray data = FileBytes();
    // QSaveFile writes to a temporary file and replaces the real one in commit. If opening,
    // writing or committing fails, the previous file stays whole. commit is not reached after a
    // short write.
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        m_lastSaveError = QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden: %2")
                              .arg(m_fileName, f.errorString());
        EventHandler()->HandleException(nullptr, nullptr, LOG_WARNING,
                                        QStringLiteral("TFastIniFile.UpdateFile(%1): %2")
                                            .arg(m_fileName, f.errorString()));
        return false;
    }
    m_lastSaveError.clear();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Classic ini files

QString TFastIniFile::RenumberClassicKey(const QString &Section, const QString &Key, bool *Renamed)
{
    // The patterns are compiled once and are case-sensitive: "nd7" is not renumbered. The anchors
    // demand that the whole key fits, so "ND7A" is left alone too.
    static const QRegularExpression nd(QStringLiteral("^ND([0-9]+)$"));
    static const QRegularExpression rtn(QStringLiteral("^RTN([0-9]+)$"));
    static const QRegularExpression num(QStringLiteral("^([0-9]+)$"));
    // Strips leading zeros down to at least one digit, then pads to the width: with width 5, "7"
    // gives "00007" and "0000012" gives "00012". "123456" is refused, and the key keeps its name.
    const auto padded = [](const QString &digits, int width, QString &out) {
        QString d = digits;
        while (d.size() > 1 && d.startsWith(QLatin1Char('0')))
            d.remove(0, 1);
        // A longer number would lose digits and could meet another key.
        if (d.size() > width)
            return false;
        out = d.rightJustified(width, QLatin1Char('0'));
        return true;
    };
    QString out;
    bool renamed = false;
    QRegularExpressionMatch m;
    if ((m = nd.match(Key)).hasMatch()) {
        if (padded(m.captured(1), 5, out)) {
            out.prepend(QStringLiteral("ND"));
            renamed = true;
        }
    } else if (!Section.contains(QLatin1String("INFO")) && (m = rtn.match(Key)).hasMatch()) {
        if (padded(m.captured(1), 5, out)) {
            out.prepend(QStringLiteral("RTN"));
            renamed = true;
        }
    } else if (Section.contains(QLatin1String("SNT")) && !Key.contains(QLatin1String("VIRTUAL")) &&
               (m = num.match(Key)).hasMatch()) {
        renamed = padded(m.captured(1), 2, out);
    }
    // Renamed reports that a rule applied, not that the text changed: "ND00007" comes back
    // unchanged and still counts. ConvertClassic therefore compares the names as well.
    if (Renamed)
        *Renamed = renamed;
    return renamed ? out : Key;
}

// Returns true also when there was nothing to convert. On success FileName and m_fileName name the
// new file; on failure they still name the original.
bool TFastIniFile::ConvertClassic(const QString &NewExt, const QString &ClassicMarker,
                                  QString &FileName)
{
    const QString title = QStringLiteral("Konvertierung nach ") + NewExt;
    const QStringView marker = QStringView(ClassicMarker).trimmed();
    const auto isMarker = [&](QStringView l) {
        // Most lines are told apart by their first character.
        if (l.size() < marker.size() || marker.isEmpty())
            return false;
        const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
        const char16_t c = l.front().unicode();
        // Decides by the first character only if it is a visible ASCII one. A blank may be leading
        // space in front of the marker, so such lines go on to the full comparison.
        if (c > u' ' && c < 0x80 && fold(c) != fold(marker.front().unicode()))
            return false;
        return AsciiSameText(l.trimmed(), ClassicMarker);
    };
    bool classic = false;
    for (qsizetype i = 0; i < LineCount() && !classic; ++i)
        classic = isMarker(View(i));
    if (!classic) {
        EventHandler()->AddEvent(title, QStringLiteral("Konvertierung nicht notwendig."), LOG_INFO);
        return true;
    }

    const QString original = m_fileName;
    // Each failure ends here. Blocking the saves keeps a later write from replacing the classic
    // file, and the text in m_conversionError keeps Reload from lifting that block.
    const auto fail = [&](const QString &reason) {
        m_conversionError = reason;
        m_saveBlocked = true;
        m_lastSaveError = reason;
        EventHandler()->HandleException(nullptr, nullptr, LOG_WARNING,
                                        QStringLiteral("Import von [%1]: %2").arg(original, reason));
        return false;
    };

    // 1. Convert in memory.
    QFile in(original);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Datei nicht gefunden."));
    // The file is read again because the loaded lines are already sorted, which has torn the keys
    // away from their section headers.
    const QList<TClassicSection> sections = ParseClassicIni(DecodeTextFileBytes(in.readAll()));
    in.close();
    if (sections.isEmpty())
        return fail(QStringLiteral("Datei enthält keine gültigen Bereichsdaten."));

    QStringList converted;
    for (const TClassicSection &sec : sections) {
        const bool snt = sec.Name.contains(QLatin1String("SNT"));
        // All original names are collected before the first key is renamed, because a new name may
        // collide with a key that comes later in the section.
        QSet<QString> originalNames;
        for (const auto &kv : sec.Keys)
            originalNames.insert(FoldUpper(kv.first));
        QSet<QString> taken;
        for (const auto &kv : sec.Keys) {
            bool renamed = false;
            QString key = RenumberClassicKey(sec.Name, kv.first, &renamed);
            const QString folded = FoldUpper(key);
            // Of "ND1" and "ND00001", the first keeps its name because the second already owns the
            // new one. Of "ND1" and "ND01", the first becomes "ND00001" and the second stays
            // "ND01". A key whose name did not change must not be held to collide with itself.
            if (renamed && folded != FoldUpper(kv.first) &&
                (originalNames.contains(folded) || taken.contains(folded))) {
                // Never map two keys onto one: the key keeps its own name.
                EventHandler()->AddEvent(title,
                                         QStringLiteral("[%1] %2: neuer Schlüssel %3 ist schon "
                                                        "vergeben, der Schlüssel bleibt erhalten.")
                                             .arg(sec.Name, kv.first, key),
                                         LOG_WARNING);
                key = kv.first;
            }
            taken.insert(FoldUpper(key));
            QString value = OneLine(kv.second);
            // An empty value reads the same as a missing key, so the line is dropped. In sections
            // with "SNT" in their name the key itself has to survive; a single space keeps the
            // line, and ReadString then returns that space instead of the default.
            if (value.isEmpty()) {
                if (!snt)
                    continue;
                value = QStringLiteral(" ");
            }
            converted.append(sec.Name + kSep + key + kEq + value);
        }
    }
    // From here on memory holds the converted lines. If a later step fails, they can still be
    // read, but they are not saved.
    SetLines(converted);
    SortLines();

    // 2. Check that no file would be replaced.
    const QString bak = ChangeExt(original, QStringLiteral(".bak"));
    const QString target = ChangeExt(original, NewExt);
    // If the new extension equals the old one, the original itself is replaced. It then has to be
    // copied to the backup name before writing, whereas otherwise it can be renamed afterwards.
    const bool sameFile = target == original;
    if (!sameFile) {
        const QString existing = ExistingAnyCase(target);
        if (!existing.isEmpty())
            return fail(QStringLiteral("Die Datei \"%1\" existiert bereits. \"%2\" wurde nicht "
                                       "konvertiert, beide Dateien bleiben unverändert.")
                            .arg(existing, original));
    }
    {
        // An older backup of that name stays, under a free name of its own.
        const QString existing = ExistingAnyCase(bak);
        if (!existing.isEmpty()) {
            const QString stem = ChangeExt(bak, QString());
            QString keep;
            // Takes the first free number: "rain.bak" becomes "rain_1.bak", or "rain_2.bak" if
            // that is taken. If all numbers up to 9999 are in use, keep stays empty and the
            // conversion is given up.
            for (int n = 1; n < 10000 && keep.isEmpty(); ++n) {
                const QString candidate = stem + QStringLiteral("_%1.bak").arg(n);
                if (ExistingAnyCase(candidate).isEmpty())
                    keep = candidate;
            }
            if (keep.isEmpty() || !QFile::rename(existing, keep))
                return fail(QStringLiteral("Die ältere Sicherungsdatei \"%1\" konnte nicht umbenannt "
                                           "werden. \"%2\" wurde nicht konvertiert, beide Dateien "
                                           "bleiben unverändert.")
                                .arg(existing, original));
            EventHandler()->AddEvent(title,
                                     QStringLiteral("Ältere Sicherungsdatei \"%1\" als \"%2\" behalten.")
                                         .arg(existing, keep),
                                     LOG_INFO);
        }
    }

    // 3. Write the new file through a temporary file, 4. only then keep the original as ".bak".
    const QByteArray data = FileBytes();
    if (sameFile && !QFile::copy(original, bak))
        return fail(QStringLiteral("Die Sicherungsdatei \"%1\" konnte nicht angelegt werden.").arg(bak));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        const QString err = out.errorString();
        // The original was not replaced, so the fresh copy is not needed and would be in the way
        // of the next attempt.
        if (sameFile)
            QFile::remove(bak);
        return fail(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2").arg(target, err));
    }
    if (!sameFile && !QFile::rename(original, bak)) {
        // Takes the new file back, so that the original stands alone again. Left in place, it
        // would make the next attempt stop at the check for an existing target.
        QFile::remove(target);
        return fail(QStringLiteral("Die Datei \"%1\" konnte nicht in \"%2\" umbenannt werden.")
                        .arg(original, bak));
    }
    // Later saves go to the new file, and the caller learns its name through the reference. This
    // comes last, so that no failure path leaves a name without its file.
    m_fileName = target;
    FileName = target;
    m_converted = true;
    EventHandler()->AddEvent(title,
                             QStringLiteral("\"%1\" nach \"%2\" konvertiert, Original in \"%3\".")
                                 .arg(original, target, bak),
                             LOG_INFO);
    return true;
}
