#include "uApplicationClasses.h"

#include <QLocale>
#include <QStringDecoder>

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
    for (qsizetype i = 0; i < n; ++i) {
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

QString DecodeTextFileBytes(const QByteArray &Bytes)
{
    QByteArray data = Bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(data);
    return QString::fromLatin1(data);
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
