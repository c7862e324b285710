// XML configuration file of a program.
//
// The file keeps the layout that the programs have always written (scope tree, "&chrNN;"
// references, CR LF). It is read by its element structure, not by searching texts, so a computer
// and a user of the same name, or a user named like a tag of the file, cannot cut or merge scopes.
// The reader is no validating XML parser: other writers put names as they are into tags
// ("<my pc>", "<80path>"), and such files must read as well as our own.

#include "uApplicationClasses.h"
#include "uEventClasses.h"
#include "uShellFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>


namespace {

// Windows-1252 code points of the bytes 0x80-0x9F; the five unused bytes stand for themselves.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a character, or -1.
int Cp1252Byte(char32_t c)
{
    // In these ranges Windows-1252 and Unicode use the same number, so the table is needed just
    // for the 32 bytes between them.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    // The position in the table gives the byte: U+20AC stands at index 0 and becomes 0x80, which
    // EscapeWith writes as "&chr128;".
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    // Code points such as U+0080 also end here, because the table gives that byte to another
    // character; EscapeWith then writes "&#128;" instead of "&chr128;".
    return -1;
}

// Inverse of Cp1252Byte. The argument must lie in 0 to 255, which UnescapeValue checks before the
// call.
QChar Cp1252Char(int Byte)
{
    if (Byte >= 0x80 && Byte <= 0x9F)
        return QChar(kCp1252High[Byte - 0x80]);
    return QChar(char16_t(Byte));
}

// Bytes written as they are; every other byte becomes "&chrNN;".
bool KeepsByte(int b)
{
    // BuildFileText uses the same test to choose which bytes get an entity declaration, so a
    // change here alters both the escaping and the head of the file.
    return b == '#' || b == '&' || b == ';' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
           (b >= 'a' && b <= 'z');
}

// KeepNameChars is set for property names, where "_", "-" and "." stay readable: "main_width" is
// kept as it is, while the same text as a value becomes "main&chr95;width".
QString EscapeWith(const QString &Value, bool KeepNameChars)
{
    QString out;
    out.reserve(Value.size() * 2);
    // UCS-4 joins surrogate pairs, so a character beyond U+FFFF gives one reference and not two
    // broken halves.
    const QList<uint> codes = Value.toUcs4();
    for (const uint code : codes) {
        const int b = Cp1252Byte(char32_t(code));
        // This test has to come before KeepsByte, which accepts "&" and would let it through
        // unescaped.
        if (b == '&') {
            // "&" itself is escaped, so that a value holding "&chr65;" reads back unchanged.
            out += QLatin1String("&chr38;");
        } else if (b >= 0 && (KeepsByte(b) || (KeepNameChars && (b == '_' || b == '-' || b == '.')))) {
            out += QChar(char16_t(b));
        } else if (b >= 0) {
            out += QLatin1String("&chr") + QString::number(b) + QLatin1Char(';');
        } else {
            // Outside Windows-1252: a standard character reference.
            out += QLatin1String("&#") + QString::number(code) + QLatin1Char(';');
        }
    }
    return out;
}

// Matches the form that NameToTag writes for names that cannot be tags: "_x" and pairs of
// lower-case hex digits. The bare "_x" of an empty name matches too.
bool IsHexTag(const QString &Tag)
{
    static const QRegularExpression re(QStringLiteral("^_x(?:[0-9a-f]{2})*$"));
    return re.match(Tag).hasMatch();
}

// Tags of the file's own structure, which no computer or user may take.
bool IsReservedTag(const QString &Tag)
{
    static const QStringList reserved{QStringLiteral("global"), QStringLiteral("machines"),
                                      QStringLiteral("allusers"), QStringLiteral("sections"),
                                      QStringLiteral("section"), QStringLiteral("property")};
    return reserved.contains(Tag);
}

// A tag read from the file as a scope part: older files carry names as they are.
QString CanonicalTag(const QString &Tag)
{
    const QString t = Tag.toLower();
    // A tag that is already encoded must not go through NameToTag again: it begins with "_", fails
    // the plain pattern there and would be encoded a second time, so the scope would no longer be
    // found.
    if (IsHexTag(t))
        return t;
    // An older "<my pc>" becomes "_x6d79207063", the same tag that MakeScopedName builds for a
    // computer called "My PC", so both lead to one scope.
    return TApplicationIniFile::NameToTag(t);
}

// Section names are made of 0-9, "_" and a-z; one that is no XML name (empty, or beginning with a
// digit) is written as "x." and the name, which no section name can be.
QString SectionTag(const QString &Section)
{
    // Example: "main" stays "main", "80path" becomes "x.80path" and the empty name becomes "x.".
    if (!Section.isEmpty() && (Section.at(0) == QLatin1Char('_') ||
                               (Section.at(0) >= QLatin1Char('a') && Section.at(0) <= QLatin1Char('z'))))
        return Section;
    return QStringLiteral("x.") + Section;
}

// Inverse of SectionTag. A tag without the prefix passes unchanged, so "<80path>" from another
// writer and "<x.80path>" name the same section.
QString SectionOfTag(const QString &Tag)
{
    return Tag.startsWith(QLatin1String("x.")) ? Tag.mid(2) : Tag;
}

// One element of the file as the tolerant reader sees it.
struct TXmlNode
{
    QString Tag;      // lower-cased
    QString Attrs;    // text after the tag name inside the tag (empty elements)
    bool Empty = false;
    bool Closed = false;
    // Begin is the offset of the "<" and End the offset just after the closing ">", so End - Begin
    // is the length that ParseText cuts out for elements it does not interpret.
    qsizetype Begin = 0, End = 0; // the element's text in the file
    std::vector<TXmlNode> Children;
};

// Reads the element tree. A start tag's text is the tag as it stands, blanks included, unless it
// carries attributes; an end tag closes the nearest open element of that tag; a stray end tag is
// ignored. Returns false when an element stays open at the end of the text (a cut file).
bool ReadXmlTree(const QString &Text, TXmlNode &Top)
{
    // The stack of open elements, with Top at the bottom, holds pointers into the Children
    // vectors. They stay valid because just the deepest open element gains children: a push that
    // moves its vector moves closed siblings, to which the stack has no pointer.
    std::vector<TXmlNode *> open{&Top};
    qsizetype i = 0;
    const qsizetype n = Text.size();
    while (i < n) {
        const qsizetype lt = Text.indexOf(QLatin1Char('<'), i);
        if (lt < 0)
            break;
        // Comments are skipped as a whole before tags are looked for, as they may contain "<" and
        // ">". One without an end swallows the rest of the text.
        if (QStringView(Text).mid(lt).startsWith(QLatin1String("<!--"))) {
            const qsizetype e = Text.indexOf(QLatin1String("-->"), lt + 4);
            i = e < 0 ? n : e + 3;
            continue;
        }
        // The entity list inside the DOCTYPE has a ">" after every declaration, so the skip goes
        // to "]>" and not to the first ">".
        if (QStringView(Text).mid(lt).startsWith(QLatin1String("<!DOCTYPE"))) {
            const qsizetype e = Text.indexOf(QLatin1String("]>"), lt);
            i = e < 0 ? n : e + 2;
            continue;
        }
        // The first ">" ends the tag, even inside quotes. Values from EscapeValue are not cut by
        // this, since they hold ">" as "&chr62;".
        const qsizetype gt = Text.indexOf(QLatin1Char('>'), lt + 1);
        if (gt < 0)
            break;
        i = gt + 1;
        const QString inner = Text.mid(lt + 1, gt - lt - 1);
        if (inner.startsWith(QLatin1Char('?')) || inner.startsWith(QLatin1Char('!')))
            continue;
        if (inner.startsWith(QLatin1Char('/'))) {
            const QString tag = inner.mid(1).trimmed().toLower();
            // The search runs from the innermost element outwards and stops above index 0, so Top
            // is never closed. In "<a><b></a>" the end tag finds "a", and "b" is ended and taken
            // off the stack along with it.
            for (qsizetype k = qsizetype(open.size()) - 1; k > 0; --k) {
                if (open[k]->Tag != tag)
                    continue;
                open[k]->Closed = true;
                for (qsizetype j = k; j < qsizetype(open.size()); ++j)
                    open[j]->End = gt + 1;
                open.resize(k);
                break;
            }
            continue;
        }
        TXmlNode node;
        node.Begin = lt;
        QString body = inner;
        // An element ending in "/>" is complete at once and never goes onto the stack.
        if (body.endsWith(QLatin1Char('/'))) {
            node.Empty = node.Closed = true;
            node.End = gt + 1;
            body.chop(1);
        }
        // "<tag attr="...">": the name ends at the first blank; "<my pc>": the whole text.
        const qsizetype blank = body.indexOf(QLatin1Char(' '));
        // For "<section value="x" />" the tag becomes "section" and Attrs begins with "value=".
        // "<my pc>" has a blank but neither a "/" nor an attribute, so the blank belongs to the
        // name.
        if (blank > 0 && (node.Empty || body.contains(QLatin1String("=\"")))) {
            node.Tag = body.left(blank).toLower();
            node.Attrs = body.mid(blank + 1);
        } else {
            node.Tag = body.trimmed().toLower();
        }
        open.back()->Children.push_back(std::move(node));
        // The pointer is taken from the stored child, not from the local node, which has been
        // moved from.
        if (!open.back()->Children.back().Empty)
            open.push_back(&open.back()->Children.back());
    }
    // Elements still open reach to the end of the text, so the cut-off part of an element is kept
    // when it is later copied by Begin and End.
    for (TXmlNode *node : open)
        node->End = n;
    return open.size() == 1;
}

// The standard XML references that a conforming writer may have put into a value; "&chrNN;" is
// left for UnescapeValue. A bare "&" stays as it is.
QString DecodeXmlReferences(const QString &Text)
{
    if (!Text.contains(QLatin1Char('&')))
        return Text;
    // Names beginning with "chr" are not in the pattern and stay untouched. Seven decimal digits
    // allow numbers up to 9999999, hence the range check on the code further down.
    static const QRegularExpression ref(QStringLiteral("&(amp|lt|gt|quot|apos|#[0-9]{1,7}|#x[0-9A-Fa-f]{1,6});"));
    QString out;
    qsizetype from = 0;
    for (auto it = ref.globalMatch(Text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(Text).mid(from, m.capturedStart() - from);
        const QString name = m.captured(1);
        if (name == QLatin1String("amp"))
            out += QLatin1Char('&');
        else if (name == QLatin1String("lt"))
            out += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            out += QLatin1Char('>');
        else if (name == QLatin1String("quot"))
            out += QLatin1Char('"');
        else if (name == QLatin1String("apos"))
            out += QLatin1Char('\'');
        else {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16)
                                                                   : name.mid(1).toUInt(&ok, 10);
            // Zero, or a number above the last Unicode code point, is no character; the reference
            // then stays in the text as written.
            if (ok && code > 0 && code <= 0x10FFFF)
                out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
            else
                out += m.captured(0);
        }
        from = m.capturedEnd();
    }
    out += QStringView(Text).mid(from);
    return out;
}

// The text of an attribute of an empty element: from after `Attr="` up to the quote before
// `Until` (when given and present), else up to the last quote of the tag.
std::optional<QString> AttributeText(const QString &Attrs, QLatin1String Attr, QLatin1String Until = {})
{
    // The loop passes over matches that are the tail of a longer attribute name: when "name" is
    // wanted, "xname=" is skipped, as the character before the match is no blank.
    qsizetype at = -1;
    for (qsizetype from = 0;;) {
        at = Attrs.indexOf(QString(Attr) + QStringLiteral("=\""), from);
        if (at < 0)
            return std::nullopt;
        if (at == 0 || Attrs.at(at - 1).isSpace())
            break;
        from = at + 1;
    }
    // The 2 steps over the equals sign and the opening quote.
    const qsizetype start = at + Attr.size() + 2;
    qsizetype stop = -1;
    // In "name="a" value="b"" the text starts at 6 and " value=" is found at 8. The character at 7
    // is a quote, so the text stops there and is "a". Without Until the last quote of the tag
    // would count, and the value would become part of the name.
    if (Until.size() > 0) {
        const qsizetype next = Attrs.indexOf(Until, start);
        if (next > start && Attrs.at(next - 1) == QLatin1Char('"'))
            stop = next - 1;
    }
    // Taking the last quote lets values with unescaped quotes in them read whole: "value="say
    // "hi""" gives "say "hi"".
    if (stop < 0)
        stop = Attrs.lastIndexOf(QLatin1Char('"'));
    // With just the opening quote present, the last quote lies before the start. The result is an
    // empty text, unlike the nullopt of a missing attribute.
    if (stop < start)
        return QString();
    return Attrs.mid(start, stop - start);
}

// The order matters. The value "&#65;" is stored as "&chr38;#65;": the first step finds no
// standard reference in it and the second restores "&#65;". The other way round the result would
// be "A".
QString DecodeAttribute(const QString &Text)
{
    return TApplicationIniFile::UnescapeValue(DecodeXmlReferences(Text));
}

// Compares by character code and not by locale, so the order of scopes and sections in the file is
// the same on every computer.
int CompareNames(const QString &A, const QString &B)
{
    // The names are lower-case; "_" sorts before the letters as in the files written so far.
    return QString::compare(A.toLower(), B.toLower(), Qt::CaseSensitive);
}

// The shared configuration file outlives every static object: settings objects that are freed at
// program exit still release it through FreeApplicationIniFile, whatever the order of destruction.
// Why the configuration file could not be opened; empty while it could.
QString g_iniFailure;

std::unique_ptr<TApplicationIniFile> &SharedIniFile()
{
    // The slot is allocated once and never deleted, so no destructor runs for it at program exit.
    // It holds null until ApplicationIniFile fills it and again after FreeApplicationIniFile.
    static auto *slot = new std::unique_ptr<TApplicationIniFile>();
    return *slot;
}

} // namespace

// ---------------------------------------------------------------------------------------------

int TApplicationIniFileSLData::IndexOfName(const QString &Name) const
{
    // WriteString and StoreLoaded search here before they append, so they add no second line for a
    // name that differs just in case.
    for (int i = 0; i < Lines.size(); ++i)
        if (Lines.at(i).Name.compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An empty ComputerName stands for this computer, but the current user is filled in just when both
// names are empty. A given computer with an empty user leaves m_user empty, and MakeScopedName
// then uses the scope of all users.
TApplicationIniFile::TApplicationIniFile(const QString &FileName, const QString &ComputerName,
                                         const QString &UserName)
    : TCustomIniFile(FileName), m_fileName(FileName),
      m_computer(ComputerName.isEmpty() ? TStartupParameters::GetComputerName() : ComputerName),
      m_user(ComputerName.isEmpty() && UserName.isEmpty() ? TStartupParameters::GetUserName() : UserName)
{
    // Constructing the object reads the file at once, and creates it when it does not exist. The
    // result is not passed on; failures are reported through EventHandler.
    LoadValues();
}

// Nothing is saved here. Changes must have gone through SaveValues, UpdateFile or
// FreeApplicationIniFile before the object is destroyed.
TApplicationIniFile::~TApplicationIniFile() = default;

// Drops characters and does not replace them: "Main Form" becomes "mainform", so names that differ
// just in dropped characters share one section. It also removes ":", which separates the parts of
// a scoped name.
QString TApplicationIniFile::CleanSectionName(const QString &Section)
{
    QString out;
    for (const QChar c : Section.toLower())
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            out += c;
    return out;
}

// Plain names stay readable in lower case; others become "_x" and the hex digits of their UTF-8
// bytes, so "80path" gives "_x383070617468". Plain tags begin with a letter, so the two forms
// cannot meet, and neither contains ":". Reserved names are encoded as well, which keeps a user
// called "allusers" apart from the shared scope.
QString TApplicationIniFile::NameToTag(const QString &Name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9._-]*$"));
    const QString lower = Name.toLower();
    if (plain.match(lower).hasMatch() && !IsReservedTag(lower))
        return lower;
    return QStringLiteral("_x") + QString::fromLatin1(lower.toUtf8().toHex());
}

QString TApplicationIniFile::EscapeValue(const QString &Value)
{
    return EscapeWith(Value, false);
}

QString TApplicationIniFile::UnescapeValue(const QString &Text)
{
    // One pass from left to right: a decoded "&" never starts another reference.
    QString out;
    out.reserve(Text.size());
    const int n = int(Text.size());
    int i = 0;
    while (i < n) {
        const QChar c = Text.at(i);
        // A "&" that does not begin a complete reference is copied like any other character, so
        // "&chr;" and "&chr300;" stay as they are.
        if (c == QLatin1Char('&') && i + 4 < n &&
            QStringView(Text).mid(i + 1, 3).compare(QLatin1String("chr"), Qt::CaseInsensitive) == 0) {
            int j = i + 4;
            int value = 0;
            // At most four digits are taken, so the number stays below 10000 and cannot overflow.
            // The test against 128 keeps out digits of other scripts, which isDigit accepts and
            // the subtraction of '0' would misread.
            while (j < n && j < i + 8 && Text.at(j).isDigit() && Text.at(j).unicode() < 128) {
                value = value * 10 + (Text.at(j).unicode() - '0');
                ++j;
            }
            if (j > i + 4 && j < n && Text.at(j) == QLatin1Char(';') && value <= 255) {
                out += Cp1252Char(value);
                i = j + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

TApplicationIniFile::TScope TApplicationIniFile::ScopeOfRootKey(quint32 Key)
{
    // Root keys that are not listed, the current user's among them, lead to the user scope.
    switch (Key) {
    case HKEY_CLASSES_ROOT:
        return scGlobal;
    case HKEY_LOCAL_MACHINE:
    case HKEY_USERS:
        return scAllUsers;
    default:
        return scUser;
    }
}

TApplicationIniFile::TScope TApplicationIniFile::GetScopeType() const
{
    return ScopeOfRootKey(RootKey);
}

// Builds the key under which a section is held in m_sections. For computer "PC1", user "User1" and
// section "Main" it is "machines:pc1:user1:main", for all users "machines:pc1:allusers:main" and
// for the global scope "global:main". An empty section leaves the prefix with its final ":", which
// ReadSections relies on.
QString TApplicationIniFile::MakeScopedName(TScope Scope, const QString &Section) const
{
    const QString section = CleanSectionName(Section);
    QString prefix;
    switch (Scope) {
    case scGlobal:
        prefix = QStringLiteral("global:");
        break;
    case scAllUsers:
        prefix = QStringLiteral("machines:") + NameToTag(m_computer) + QStringLiteral(":allusers:");
        break;
    case scUser:
    default:
        // Without a user name the settings fall to all users of the computer.
        prefix = QStringLiteral("machines:") + NameToTag(m_computer) + QLatin1Char(':') +
                 (m_user.trimmed().isEmpty() ? QStringLiteral("allusers") : NameToTag(m_user)) +
                 QLatin1Char(':');
        break;
    }
    return (prefix + section).toLower();
}

int TApplicationIniFile::IndexOfSection(const QString &ScopedName) const
{
    for (int i = 0; i < int(m_sections.size()); ++i)
        if (m_sections[i].Name.compare(ScopedName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer stays valid while m_sections grows or is sorted, because the data is held by a
// unique_ptr and just the pointer moves. It dangles once EraseSection or ClearSections removes the
// section.
TApplicationIniFileSLData *TApplicationIniFile::SectionData(const QString &ScopedName, bool Create)
{
    const int i = IndexOfSection(ScopedName);
    if (i >= 0)
        return m_sections[i].Data.get();
    if (!Create)
        return nullptr;
    m_sections.push_back(TSection{ScopedName.toLower(), std::make_unique<TApplicationIniFileSLData>()});
    return m_sections.back().Data.get();
}

TApplicationIniFileSLData *TApplicationIniFile::GetSectionList(TScope Scope, const QString &Section,
                                                                bool OnlyExisting)
{
    // Readers pass OnlyExisting as true, so asking for an unknown section does not create it.
    return SectionData(MakeScopedName(Scope, Section), !OnlyExisting);
}

QStringList TApplicationIniFile::ScopedSectionNames() const
{
    QStringList names;
    for (const TSection &s : m_sections)
        names.append(s.Name);
    return names;
}

QString TApplicationIniFile::ReadString(const QString &Section, const QString &Ident,
                                        const QString &Default)
{
    // Just the scope of the current RootKey is searched; a key missing for the user is not looked
    // up under all users or in the global scope.
    const TApplicationIniFileSLData *data = GetSectionList(GetScopeType(), Section, true);
    if (!data)
        return Default;
    const int i = data->IndexOfName(Ident);
    return i >= 0 ? data->Lines.at(i).Value : Default;
}

void TApplicationIniFile::WriteString(const QString &Section, const QString &Ident,
                                      const QString &Value)
{
    TApplicationIniFileSLData *data = GetSectionList(GetScopeType(), Section, false);
    // An empty value would read back as a missing key.
    const QString v = Value.isEmpty() ? QStringLiteral(" ") : Value;
    // An existing line keeps the spelling of its name and gets the new value. The change stays in
    // memory, marked by m_modified, until the next save.
    const int i = data->IndexOfName(Ident);
    if (i >= 0)
        data->Lines[i].Value = v;
    else
        data->Lines.append({Ident, v});
    m_modified = true;
}

void TApplicationIniFile::ReadSection(const QString &Section, QStringList &Strings)
{
    Strings.clear();
    if (const TApplicationIniFileSLData *data = GetSectionList(GetScopeType(), Section, true))
        for (const auto &p : data->Lines)
            Strings.append(p.Name);
}

void TApplicationIniFile::ReadSections(QStringList &Strings)
{
    Strings.clear();
    // Stored names are lower-case like the prefix, so the case-sensitive startsWith is enough. The
    // final ":" stops "user1" from matching the sections of "user10".
    const QString prefix = MakeScopedName(GetScopeType(), QString());
    for (const TSection &s : m_sections)
        if (s.Name.startsWith(prefix))
            Strings.append(s.Name.mid(prefix.size()));
}

void TApplicationIniFile::ReadSectionValues(const QString &Section, QStringList &Strings)
{
    Strings.clear();
    if (const TApplicationIniFileSLData *data = GetSectionList(GetScopeType(), Section, true))
        for (const auto &p : data->Lines)
            Strings.append(p.Name + QLatin1Char('=') + p.Value);
}

void TApplicationIniFile::EraseSection(const QString &Section)
{
    const int i = IndexOfSection(MakeScopedName(GetScopeType(), Section));
    if (i >= 0) {
        m_sections.erase(m_sections.begin() + i);
        m_modified = true;
    }
}

void TApplicationIniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    // The section itself stays even when its last key is gone, and it is still listed in the file.
    if (TApplicationIniFileSLData *data = GetSectionList(GetScopeType(), Section, true)) {
        const int i = data->IndexOfName(Ident);
        if (i >= 0) {
            data->Lines.removeAt(i);
            m_modified = true;
        }
    }
}

bool TApplicationIniFile::UpdateFile()
{
    // Saving has to come first: loading writes the values of the file over those in memory and
    // would undo changes not yet saved.
    const bool saved = SaveValues();
    const bool loaded = LoadValues();
    return saved && loaded;
}

void TApplicationIniFile::ClearSections()
{
    // The file is rewritten at once, so this empties the configuration on disk too. The elements
    // in m_unplaced are not touched, and BuildFileText adds the "_default" sections again.
    m_sections.clear();
    SaveValues();
}

void TApplicationIniFile::StoreLoaded(const QString &ScopedName, const QString &Name,
                                      const QString &Value)
{
    // An empty value stands for a missing key and removes an earlier line of that name. Otherwise
    // the last of several equal names wins. m_modified is left alone, as memory then follows the
    // file.
    if (Value.isEmpty()) {
        if (TApplicationIniFileSLData *data = SectionData(ScopedName, false)) {
            const int i = data->IndexOfName(Name);
            if (i >= 0)
                data->Lines.removeAt(i);
        }
        return;
    }
    TApplicationIniFileSLData *data = SectionData(ScopedName, true);
    const int i = data->IndexOfName(Name);
    if (i >= 0)
        data->Lines[i].Value = Value;
    else
        data->Lines.append({Name, Value});
}

// ---------------------------------------------------------------------------------------------
// Writing

QByteArray TApplicationIniFile::BuildFileText()
{
    // Gives the three current scopes at least one section, so that they appear even in a new file.
    // It must run before the sort and before pointers to sections are collected below, since
    // adding a section can move the elements of m_sections.
    for (const TScope s : {scGlobal, scAllUsers, scUser})
        GetSectionList(s, QStringLiteral("_default"), false);
    // This reorders m_sections itself, so an index from IndexOfSection does not hold beyond a
    // save.
    std::stable_sort(m_sections.begin(), m_sections.end(), [](const TSection &a, const TSection &b) {
        return CompareNames(a.Name, b.Name) < 0;
    });

    QStringList paths;
    for (const TSection &s : m_sections) {
        // Cuts off the section name: "machines:pc1:user1:main" gives "machines:pc1:user1".
        const QString path = s.Name.left(s.Name.lastIndexOf(QLatin1Char(':')));
        if (!paths.contains(path))
            paths.append(path);
    }
    // Paths with the same beginning must stand next to each other; otherwise the loop below would
    // close an element such as "machines" and open it a second time.
    std::sort(paths.begin(), paths.end(),
              [](const QString &a, const QString &b) { return CompareNames(a, b) < 0; });

    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>")
          << QStringLiteral("<!-- Configuration-XML Data-Version 1.1 -->")
          << QStringLiteral("<!-- Generated by %1 with TApplicationIniFile, Vantorel "
                            "Zivererivirovadidod, www.vantorel.de -->")
                 .arg(QFileInfo(m_fileName).fileName().section(QLatin1Char('.'), 0, 0))
          << QStringLiteral("<!DOCTYPE config [");
    bool first = true;
    // The declarations explain the "&chrNN;" names to XML parsers; ReadXmlTree skips the whole
    // block and does without them.
    for (int b = 1; b <= 255; ++b) {
        if (KeepsByte(b))
            continue;
        lines << QStringLiteral("%1<!ENTITY chr%2 \"&#%2;\">").arg(first ? QString() : QStringLiteral("  ")).arg(b);
        first = false;
    }
    lines << QStringLiteral("]>");
    // ParseText compares the root element with this same lower-case file name, so the two
    // expressions must stay alike or the program will not accept its own file.
    const QString root = QFileInfo(m_fileName).fileName().toLower();
    lines << QLatin1Char('<') + root + QLatin1Char('>');

    QStringList current;
    QString indent = QStringLiteral("  ");
    // Closes the innermost elements until `keep` of them are left. The indent shrinks before the
    // end tag is written, which puts that tag under its start tag.
    const auto closeTo = [&](int keep) {
        while (current.size() > keep) {
            indent.chop(2);
            lines << indent + QStringLiteral("</") + current.takeLast() + QLatin1Char('>');
        }
    };
    for (const QString &path : std::as_const(paths)) {
        const QStringList parts = path.split(QLatin1Char(':'));
        // Going from "machines:pc1:allusers" to "machines:pc1:user1", the first two parts agree:
        // common is 2, just "allusers" is closed and just "user1" is opened.
        int common = 0;
        while (common < current.size() && common < parts.size() && current[common] == parts[common])
            ++common;
        closeTo(common);
        for (int i = common; i < parts.size(); ++i) {
            lines << indent + QLatin1Char('<') + parts[i] + QLatin1Char('>');
            indent += QStringLiteral("  ");
            current.append(parts[i]);
        }
        // Takes the sections lying directly in this scope: a ":" must follow the path, and no
        // other may come after it. The pointers hold because m_sections is not changed within the
        // loop.
        QList<const TSection *> inScope;
        for (const TSection &s : m_sections)
            if (s.Name.size() > path.size() && s.Name.startsWith(path) &&
                s.Name.at(path.size()) == QLatin1Char(':') &&
                s.Name.indexOf(QLatin1Char(':'), path.size() + 1) < 0)
                inScope.append(&s);
        if (inScope.isEmpty())
            continue;
        // The list of names comes before the section elements, and the reader depends on that: it
        // takes the first "sections" element of a scope as the list and a later one as a section
        // of that name.
        lines << indent + QStringLiteral("<sections>");
        for (const TSection *s : std::as_const(inScope))
            lines << indent + QStringLiteral("  <section value=\"") +
                         EscapeValue(s->Name.mid(path.size() + 1)) + QStringLiteral("\" />");
        lines << indent + QStringLiteral("</sections>");
        for (const TSection *s : std::as_const(inScope)) {
            const QString tag = SectionTag(s->Name.mid(path.size() + 1));
            lines << indent + QLatin1Char('<') + tag + QLatin1Char('>');
            for (const auto &p : std::as_const(s->Data->Lines)) {
                // Names are written in lower case, which loses nothing for the callers, as
                // IndexOfName ignores case. Values keep theirs.
                QString line = indent + QStringLiteral("  <property name=\"") +
                               EscapeWith(p.Name.toLower(), true) + QLatin1Char('"');
                if (!p.Value.isEmpty())
                    line += QStringLiteral(" value=\"") + EscapeValue(p.Value) + QLatin1Char('"');
                lines << line + QStringLiteral(" />");
            }
            lines << indent + QStringLiteral("</") + tag + QLatin1Char('>');
        }
    }
    // The scopes must be closed first, because the elements kept in m_unplaced belong directly
    // under the root.
    closeTo(0);
    // The kept text begins at its "<", so the two blanks put before it do not add up from save to
    // save. Line ends become CR LF like the rest of the file.
    for (const QString &raw : std::as_const(m_unplaced))
        lines << QStringLiteral("  ") + raw.split(QRegularExpression(QStringLiteral("\r?\n"))).join(QStringLiteral("\r\n"));
    lines << QStringLiteral("</") + root + QLatin1Char('>');

    QStringEncoder enc("windows-1252");
    QByteArray out;
    for (const QString &l : std::as_const(lines)) {
        // Escaped names and values are pure ASCII, so the encoding matters just for text written
        // as it is, such as the elements in m_unplaced. Latin-1 steps in when the converter is not
        // available.
        out += enc.isValid() ? QByteArray(enc.encode(l)) : l.toLatin1();
        out += "\r\n";
    }
    return out;
}

bool TApplicationIniFile::SaveValues()
{
    const QByteArray data = BuildFileText();
    QString error;
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(folder);
    } else {
        // QSaveFile writes to a temporary file and puts it in place of the old one at commit, so a
        // write that fails halfway leaves the previous configuration intact.
        QSaveFile f(m_fileName);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
            error = f.errorString();
    }
    if (!error.isEmpty()) {
        // The whole text is not logged: it holds personal data and proxy credentials.
        m_lastError = QStringLiteral("Konfiguration nicht gespeichert: %1: %2").arg(m_fileName, error);
        EventHandler()->HandleException(nullptr, nullptr, LOG_ERR, m_lastError);
        return false;
    }
    // Reached just after a successful save. After a failure m_modified keeps its state, so
    // FreeApplicationIniFile tries again to write pending changes.
    m_lastError.clear();
    m_modified = false;
    EventHandler()->AddEvent(QStringLiteral("Konfiguration gespeichert"),
                             QStringLiteral("%1 (%2 Bytes)").arg(m_fileName).arg(data.size()),
                             LOG_INFO);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reading

bool TApplicationIniFile::ParseText(const QString &Text, QString &Error)
{
    TXmlNode top;
    // An incomplete tree does not end the parsing: the scopes before the cut are stored first, and
    // the error is reported at the end.
    const bool complete = ReadXmlTree(Text, top);
    const TXmlNode *root = nullptr;
    for (const TXmlNode &n : top.Children)
        if (!n.Empty) {
            root = &n;
            break;
        }
    if (!root) {
        Error = QStringLiteral("Kein Wurzelelement");
        return false;
    }
    // A copy under another file name is not this program's configuration.
    if (root->Tag != QFileInfo(m_fileName).fileName().toLower())
        return true;

    // Reads one scope element into m_sections. Path is the scoped name without the final ":".
    // Sections come from the list of names and from their own elements; either source is enough to
    // create one.
    const auto readScope = [&](const QString &Path, const TXmlNode &Scope) {
        bool haveList = false;
        for (const TXmlNode &child : Scope.Children) {
            if (child.Tag == QLatin1String("sections") && !haveList && !child.Empty) {
                // Sections listed without an element of their own are kept, empty.
                haveList = true;
                for (const TXmlNode &entry : child.Children)
                    if (const auto value = AttributeText(entry.Attrs, QLatin1String("value"))) {
                        const QString name = DecodeAttribute(*value).trimmed().toLower();
                        if (!name.isEmpty())
                            SectionData(Path + QLatin1Char(':') + name, true);
                    }
                continue;
            }
            if (child.Empty)
                continue;
            // SectionOfTag takes off the "x." of names that are no valid tags, so the section has
            // the same key as before it was written.
            const QString scoped = Path + QLatin1Char(':') + SectionOfTag(child.Tag);
            SectionData(scoped, true);
            for (const TXmlNode &prop : child.Children) {
                // The name ends before " value=", so quotes standing unescaped inside a name do
                // not cut it short.
                const auto name = AttributeText(prop.Attrs, QLatin1String("name"), QLatin1String(" value=\""));
                if (!prop.Empty || !name)
                    continue;
                const QString key = DecodeAttribute(*name);
                // A property without a value attribute gives an empty text, which StoreLoaded
                // treats as a missing key.
                const QString value = DecodeAttribute(AttributeText(prop.Attrs, QLatin1String("value")).value_or(QString()));
                if (!key.isEmpty())
                    StoreLoaded(scoped, key, value);
            }
        }
    };

    // UpdateFile loads again into the same object; without clearing, the kept elements would be
    // appended once more at every load and doubled in the next save.
    m_unplaced.clear();
    for (const TXmlNode &child : root->Children) {
        if (child.Tag == QLatin1String("global") && !child.Empty) {
            readScope(QStringLiteral("global"), child);
        } else if (child.Tag == QLatin1String("machines") && !child.Empty) {
            // The scopes of all computers and users in the file are read, not just the current
            // ones. A save writes the file anew from memory, so a scope skipped here would be lost
            // for the others who share the file.
            for (const TXmlNode &computer : child.Children) {
                if (computer.Empty)
                    continue;
                const QString machine = QStringLiteral("machines:") + CanonicalTag(computer.Tag);
                for (const TXmlNode &user : computer.Children) {
                    if (user.Empty)
                        continue;
                    // "allusers" is exempt because it is a reserved tag: NameToTag would turn it
                    // into "_x616c6c7573657273", and MakeScopedName would not find the shared
                    // settings.
                    const QString part = user.Tag == QLatin1String("allusers") ? user.Tag : CanonicalTag(user.Tag);
                    readScope(machine + QLatin1Char(':') + part, user);
                }
            }
        } else {
            // Not ours to interpret, but not ours to drop either: written back as it stands.
            m_unplaced.append(Text.mid(child.Begin, child.End - child.Begin));
        }
    }
    if (!complete) {
        Error = QStringLiteral("Die Datei endet mitten in einem Element");
        return false;
    }
    return true;
}

bool TApplicationIniFile::LoadValues()
{
    // A missing file is no lasting failure: ClearSections writes a new one with the "_default"
    // sections. The result is still false, as nothing was loaded.
    if (!QFileInfo::exists(m_fileName)) {
        EventHandler()->AddEvent(QStringLiteral("Konfiguration laden nicht möglich, Datei existiert nicht."),
                                 m_fileName, LOG_WARNING);
        ClearSections();
        return false;
    }
    EventHandler()->AddEvent(QStringLiteral("Konfiguration wird geladen"), m_fileName, LOG_INFO);
    QFile f(m_fileName);
    // When the file cannot be opened, the values in memory stay as they were.
    if (!f.open(QIODevice::ReadOnly)) {
        EventHandler()->HandleException(nullptr, nullptr, LOG_ERR,
                                        QStringLiteral("Konfiguration nicht geladen: %1: %2")
                                            .arg(m_fileName, f.errorString()));
        return false;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    QString error;
    if (!ParseText(DecodeTextFileBytes(bytes), error)) {
        // What could be read stays; the damaged file is kept beside, as the next save replaces it.
        const QString keep = m_fileName + QStringLiteral(".defekt-") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
        QFile::copy(m_fileName, keep);
        EventHandler()->HandleException(nullptr, nullptr, LOG_ERR,
                                        QStringLiteral("Konfiguration nicht geladen: %1: %2. Die Datei "
                                                       "wurde als \"%3\" aufbewahrt.")
                                            .arg(m_fileName, error, keep));
        return false;
    }
    EventHandler()->AddEvent(QStringLiteral("Konfiguration geladen"),
                             QStringLiteral("%1 (%2 Bytes)").arg(m_fileName).arg(bytes.size()), LOG_INFO);
    return true;
}

// ---------------------------------------------------------------------------------------------

TApplicationIniFile *ApplicationIniFile(const QString &Name)
{
    std::unique_ptr<TApplicationIniFile> &shared = SharedIniFile();
    // Name counts just for the call that creates the object; later calls get the same object
    // whatever name they pass. It belongs to the slot, so callers must not delete it and must not
    // use the pointer after FreeApplicationIniFile.
    if (!shared) {
        QString file;
        try {
            file = ShellFolders()->GetConfigFileName(Name);
        } catch (const std::exception &e) {
            // The folder cannot be written or the file is write-protected: the program start
            // fails with the German reason that the exception carries.
            g_iniFailure = QString::fromUtf8(e.what());
            EventHandler()->HandleException(&e, nullptr, LOG_CRIT, g_iniFailure);
            // The slot stays empty, so the next call tries again. Callers have to expect null and
            // can get the reason from ApplicationIniFileFailure.
            return nullptr;
        }
        g_iniFailure.clear();
        shared = std::make_unique<TApplicationIniFile>(file);
    }
    return shared.get();
}

QString ApplicationIniFileFailure() { return g_iniFailure; }

void FreeApplicationIniFile()
{
    std::unique_ptr<TApplicationIniFile> &shared = SharedIniFile();
    // Unchanged settings are not written. A second call finds the slot empty and does nothing, so
    // several owners may release the file at program exit.
    if (shared && shared->Modified())
        shared->SaveValues();
    shared.reset();
}
