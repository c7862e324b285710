// XML configuration file of a program.
//
// The file keeps the layout that the programs have always written (scope tree, "&chrNN;"
// references, CR LF), but it is read by structure, not by searching texts: a computer and a user
// of the same name, or a user named like a tag of the file, can no longer cut or merge scopes.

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
#include <QXmlStreamReader>

#include <algorithm>
#include <exception>


namespace {

// Windows-1252 code points of the bytes 0x80-0x9F; the five unused bytes stand for themselves.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a character, or -1.
int Cp1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

QChar Cp1252Char(int Byte)
{
    if (Byte >= 0x80 && Byte <= 0x9F)
        return QChar(kCp1252High[Byte - 0x80]);
    return QChar(char16_t(Byte));
}

// Bytes written as they are; every other byte becomes "&chrNN;".
bool KeepsByte(int b)
{
    return b == '#' || b == '&' || b == ';' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
           (b >= 'a' && b <= 'z');
}

QString EscapeWith(const QString &Value, bool KeepNameChars)
{
    QString out;
    out.reserve(Value.size() * 2);
    const QList<uint> codes = Value.toUcs4();
    for (const uint code : codes) {
        const int b = Cp1252Byte(char32_t(code));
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
    if (IsHexTag(t))
        return t;
    return TApplicationIniFile::NameToTag(t);
}

// Section names are made of 0-9, "_" and a-z; one that is no XML name (empty, or beginning with a
// digit) is written as "x." and the name, which no section name can be.
QString SectionTag(const QString &Section)
{
    if (!Section.isEmpty() && (Section.at(0) == QLatin1Char('_') ||
                               (Section.at(0) >= QLatin1Char('a') && Section.at(0) <= QLatin1Char('z'))))
        return Section;
    return QStringLiteral("x.") + Section;
}

QString SectionOfTag(const QString &Tag)
{
    return Tag.startsWith(QLatin1String("x.")) ? Tag.mid(2) : Tag;
}

// Prepares the text for the XML reader: the entity block (whose control-character references no
// conforming reader accepts) goes, and every "&" that starts no standard reference is made a
// literal "&", so "&chrNN;" (and a bare "&" of older files) reaches UnescapeValue unchanged.
QString PrepareForReader(const QString &Text)
{
    QString t = Text;
    const int doctype = int(t.indexOf(QLatin1String("<!DOCTYPE")));
    if (doctype >= 0) {
        const int end = int(t.indexOf(QLatin1String("]>"), doctype));
        if (end > doctype)
            t.remove(doctype, end + 2 - doctype);
    }
    static const QRegularExpression bareAmp(
        QStringLiteral("&(?!(?:amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);)"));
    t.replace(bareAmp, QStringLiteral("&amp;"));
    return t;
}

int CompareNames(const QString &A, const QString &B)
{
    // The names are lower-case; "_" sorts before the letters as in the files written so far.
    return QString::compare(A.toLower(), B.toLower(), Qt::CaseSensitive);
}

// The shared configuration file outlives every static object: settings objects that are freed at
// program exit still release it through FreeApplicationIniFile, whatever the order of destruction.
std::unique_ptr<TApplicationIniFile> &SharedIniFile()
{
    static auto *slot = new std::unique_ptr<TApplicationIniFile>();
    return *slot;
}

} // namespace

// ---------------------------------------------------------------------------------------------

int TApplicationIniFileSLData::IndexOfName(const QString &Name) const
{
    for (int i = 0; i < Lines.size(); ++i)
        if (Lines.at(i).Name.compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TApplicationIniFile::TApplicationIniFile(const QString &FileName, const QString &ComputerName,
                                         const QString &UserName)
    : TCustomIniFile(FileName), m_fileName(FileName),
      m_computer(ComputerName.isEmpty() ? TStartupParameters::GetComputerName() : ComputerName),
      m_user(ComputerName.isEmpty() && UserName.isEmpty() ? TStartupParameters::GetUserName() : UserName)
{
    LoadValues();
}

TApplicationIniFile::~TApplicationIniFile() = default;

QString TApplicationIniFile::CleanSectionName(const QString &Section)
{
    QString out;
    for (const QChar c : Section.toLower())
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            out += c;
    return out;
}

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
        if (c == QLatin1Char('&') && i + 4 < n &&
            QStringView(Text).mid(i + 1, 3).compare(QLatin1String("chr"), Qt::CaseInsensitive) == 0) {
            int j = i + 4;
            int value = 0;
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
    const bool saved = SaveValues();
    const bool loaded = LoadValues();
    return saved && loaded;
}

void TApplicationIniFile::ClearSections()
{
    m_sections.clear();
    SaveValues();
}

void TApplicationIniFile::StoreLoaded(const QString &ScopedName, const QString &Name,
                                      const QString &Value)
{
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
    for (const TScope s : {scGlobal, scAllUsers, scUser})
        GetSectionList(s, QStringLiteral("_default"), false);
    std::stable_sort(m_sections.begin(), m_sections.end(), [](const TSection &a, const TSection &b) {
        return CompareNames(a.Name, b.Name) < 0;
    });

    QStringList paths;
    for (const TSection &s : m_sections) {
        const QString path = s.Name.left(s.Name.lastIndexOf(QLatin1Char(':')));
        if (!paths.contains(path))
            paths.append(path);
    }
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
    for (int b = 1; b <= 255; ++b) {
        if (KeepsByte(b))
            continue;
        lines << QStringLiteral("%1<!ENTITY chr%2 \"&#%2;\">").arg(first ? QString() : QStringLiteral("  ")).arg(b);
        first = false;
    }
    lines << QStringLiteral("]>");
    const QString root = QFileInfo(m_fileName).fileName().toLower();
    lines << QLatin1Char('<') + root + QLatin1Char('>');

    QStringList current;
    QString indent = QStringLiteral("  ");
    const auto closeTo = [&](int keep) {
        while (current.size() > keep) {
            indent.chop(2);
            lines << indent + QStringLiteral("</") + current.takeLast() + QLatin1Char('>');
        }
    };
    for (const QString &path : std::as_const(paths)) {
        const QStringList parts = path.split(QLatin1Char(':'));
        int common = 0;
        while (common < current.size() && common < parts.size() && current[common] == parts[common])
            ++common;
        closeTo(common);
        for (int i = common; i < parts.size(); ++i) {
            lines << indent + QLatin1Char('<') + parts[i] + QLatin1Char('>');
            indent += QStringLiteral("  ");
            current.append(parts[i]);
        }
        QList<const TSection *> inScope;
        for (const TSection &s : m_sections)
            if (s.Name.size() > path.size() && s.Name.startsWith(path) &&
                s.Name.at(path.size()) == QLatin1Char(':') &&
                s.Name.indexOf(QLatin1Char(':'), path.size() + 1) < 0)
                inScope.append(&s);
        if (inScope.isEmpty())
            continue;
        lines << indent + QStringLiteral("<sections>");
        for (const TSection *s : std::as_const(inScope))
            lines << indent + QStringLiteral("  <section value=\"") +
                         EscapeValue(s->Name.mid(path.size() + 1)) + QStringLiteral("\" />");
        lines << indent + QStringLiteral("</sections>");
        for (const TSection *s : std::as_const(inScope)) {
            const QString tag = SectionTag(s->Name.mid(path.size() + 1));
            lines << indent + QLatin1Char('<') + tag + QLatin1Char('>');
            for (const auto &p : std::as_const(s->Data->Lines)) {
                QString line = indent + QStringLiteral("  <property name=\"") +
                               EscapeWith(p.Name.toLower(), true) + QLatin1Char('"');
                if (!p.Value.isEmpty())
                    line += QStringLiteral(" value=\"") + EscapeValue(p.Value) + QLatin1Char('"');
                lines << line + QStringLiteral(" />");
            }
            lines << indent + QStringLiteral("</") + tag + QLatin1Char('>');
        }
    }
    closeTo(0);
    lines << QStringLiteral("</") + root + QLatin1Char('>');

    QStringEncoder enc("windows-1252");
    QByteArray out;
    for (const QString &l : std::as_const(lines)) {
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
    QXmlStreamReader xml(PrepareForReader(Text));
    const QString root = QFileInfo(m_fileName).fileName().toLower();
    if (!xml.readNextStartElement()) {
        Error = xml.hasError() ? xml.errorString() : QStringLiteral("Kein Wurzelelement");
        return false;
    }
    // A copy under another file name is not this program's configuration.
    if (xml.name().toString().toLower() != root)
        return true;

    const auto readScope = [&](const QString &Path) {
        bool haveList = false;
        while (xml.readNextStartElement()) {
            const QString tag = xml.name().toString().toLower();
            if (tag == QLatin1String("sections") && !haveList) {
                // The list only repeats the names of the section elements that follow.
                haveList = true;
                xml.skipCurrentElement();
                continue;
            }
            const QString scoped = Path + QLatin1Char(':') + SectionOfTag(tag);
            while (xml.readNextStartElement()) {
                const QXmlStreamAttributes attrs = xml.attributes();
                if (attrs.hasAttribute(QLatin1String("name"))) {
                    const QString name = UnescapeValue(attrs.value(QLatin1String("name")).toString());
                    const QString value = UnescapeValue(attrs.value(QLatin1String("value")).toString());
                    if (!name.isEmpty())
                        StoreLoaded(scoped, name, value);
                }
                xml.skipCurrentElement();
            }
        }
    };

    while (xml.readNextStartElement()) {
        const QString tag = xml.name().toString().toLower();
        if (tag == QLatin1String("global")) {
            readScope(QStringLiteral("global"));
        } else if (tag == QLatin1String("machines")) {
            while (xml.readNextStartElement()) {
                const QString computer = CanonicalTag(xml.name().toString());
                while (xml.readNextStartElement()) {
                    const QString user = xml.name().toString().toLower();
                    const QString part = user == QLatin1String("allusers") ? user : CanonicalTag(user);
                    readScope(QStringLiteral("machines:") + computer + QLatin1Char(':') + part);
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) {
        Error = QStringLiteral("%1 (Zeile %2, Spalte %3)")
                    .arg(xml.errorString())
                    .arg(xml.lineNumber())
                    .arg(xml.columnNumber());
        return false;
    }
    return true;
}

bool TApplicationIniFile::LoadValues()
{
    if (!QFileInfo::exists(m_fileName)) {
        EventHandler()->AddEvent(QStringLiteral("Konfiguration laden nicht möglich, Datei existiert nicht."),
                                 m_fileName, LOG_WARNING);
        ClearSections();
        return false;
    }
    EventHandler()->AddEvent(QStringLiteral("Konfiguration wird geladen"), m_fileName, LOG_INFO);
    QFile f(m_fileName);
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
    if (!shared) {
        QString file;
        try {
            file = ShellFolders()->GetConfigFileName(Name);
        } catch (const std::exception &e) {
            // The folder cannot be written or the file is write-protected: the program start
            // fails with the German reason that the exception carries.
            EventHandler()->HandleException(&e, nullptr, LOG_CRIT, QString::fromStdString(e.what()));
            return nullptr;
        }
        shared = std::make_unique<TApplicationIniFile>(file);
    }
    return shared.get();
}

void FreeApplicationIniFile()
{
    std::unique_ptr<TApplicationIniFile> &shared = SharedIniFile();
    if (shared && shared->Modified())
        shared->SaveValues();
    shared.reset();
}
