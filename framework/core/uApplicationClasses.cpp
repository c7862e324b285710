#include "uApplicationClasses.h"

#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

inline char16_t FoldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

} // namespace

int AsciiCompareText(QStringView A, QStringView B)
{
    const qsizetype n = std::min(A.size(), B.size());
    const QChar *a = A.data();
    const QChar *b = B.data();
    qsizetype i = 0;
    // Equal characters are equal folded too; sorted lines share long prefixes, skipped four
    // characters at a time.
    for (; i + 4 <= n; i += 4) {
        quint64 x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            break;
    }
    for (; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const char16_t x = FoldAscii(a[i].unicode());
        const char16_t y = FoldAscii(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (A.size() == B.size())
        return 0;
    return A.size() < B.size() ? -1 : 1;
}

bool AsciiSameText(QStringView A, QStringView B)
{
    return A.size() == B.size() && AsciiCompareText(A, B) == 0;
}

QByteArray EncodeWindows1252(const QString &Text, bool *Lossy)
{
    // Code points of the bytes 0x80-0x9F; 0 marks the five bytes the code page leaves unused.
    static const char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray out;
    out.reserve(Text.size());
    bool lossy = false;
    const auto codePoints = Text.toUcs4();
    for (const char32_t c : codePoints) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(char(c));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i)
            if (high[i] != 0 && high[i] == c)
                mapped = char(0x80 + i);
        if (mapped == '?')
            lossy = true;
        out.append(mapped);
    }
    if (Lossy)
        *Lossy = lossy;
    return out;
}

// ---------------------------------------------------------------------------------------------

TCustomIniFile::TCustomIniFile(const QString &FileName) : m_baseFileName(FileName) {}

TCustomIniFile::~TCustomIniFile() = default;

qint32 TCustomIniFile::ReadInteger(const QString &Section, const QString &Ident, qint32 Default)
{
    const QString s = ReadString(Section, Ident, QString()).trimmed();
    if (s.isEmpty())
        return Default;
    bool ok = false;
    qint32 v = 0;
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = s.mid(2).toInt(&ok, 16);
    else if (s.startsWith(QLatin1Char('$')))
        v = s.mid(1).toInt(&ok, 16);
    else
        v = s.toInt(&ok, 10);
    return ok ? v : Default;
}

void TCustomIniFile::WriteInteger(const QString &Section, const QString &Ident, qint32 Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

bool TCustomIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default)
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString &Section, const QString &Ident, double Default)
{
    QString s = ReadString(Section, Ident, QString()).trimmed();
    if (s.isEmpty())
        return Default;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    return ok ? v : Default;
}

void TCustomIniFile::WriteFloat(const QString &Section, const QString &Ident, double Value)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    WriteString(Section, Ident, loc.toString(Value, 'g', 15));
}

bool TCustomIniFile::SectionExists(const QString &Section)
{
    QStringList keys;
    ReadSection(Section, keys);
    return !keys.isEmpty();
}

bool TCustomIniFile::ValueExists(const QString &Section, const QString &Ident)
{
    QStringList keys;
    ReadSection(Section, keys);
    for (const QString &k : keys)
        if (AsciiSameText(k, Ident))
            return true;
    return false;
}
