#include "uComponentStream.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QMutex>

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

// ---------------------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------------------

QString StreamMessages::PropertyReadError(const QString &ObjectName, const QString &Path,
                                          const QString &Message)
{
    // Concatenated rather than formatted: names and messages may hold '%'.
    return QStringLiteral("Fehler beim Lesen von ") + ObjectName + QLatin1Char('.') + Path
           + QStringLiteral(": ") + Message;
}

// ---------------------------------------------------------------------------------------------
// Extended float
// ---------------------------------------------------------------------------------------------

namespace {
constexpr quint64 kFracMask = (quint64(1) << 52) - 1;
constexpr quint64 kTopBit = quint64(1) << 63;
} // namespace

void DoubleToExtended(double Value, unsigned char Out[10])
{
    const quint64 bits = std::bit_cast<quint64>(Value);
    const bool negative = (bits >> 63) != 0;
    const int exponent = int((bits >> 52) & 0x7FF);
    const quint64 fraction = bits & kFracMask;
    quint64 mantissa = 0;
    int biased = 0;
    if (exponent == 0 && fraction == 0) {
        mantissa = 0;
        biased = 0;
    } else if (exponent == 0x7FF) {
        // Infinity keeps a bare integer bit; a NaN keeps its payload (quiet bit included).
        mantissa = kTopBit | (fraction << 11);
        biased = 0x7FFF;
    } else if (exponent == 0) {
        // Subnormal double: the extended range holds it as a normal number.
        const int shift = std::countl_zero(fraction);
        mantissa = fraction << shift;
        biased = -1074 - shift + 16383 + 63;
    } else {
        mantissa = kTopBit | (fraction << 11);
        biased = exponent - 1023 + 16383;
    }
    for (int i = 0; i < 8; ++i)
        Out[i] = static_cast<unsigned char>(mantissa >> (8 * i));
    const quint16 se = static_cast<quint16>(biased | (negative ? 0x8000 : 0));
    Out[8] = static_cast<unsigned char>(se & 0xFF);
    Out[9] = static_cast<unsigned char>(se >> 8);
}

double ExtendedToDouble(const unsigned char In[10])
{
    quint64 mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa |= quint64(In[i]) << (8 * i);
    const quint16 se = quint16(In[8] | (In[9] << 8));
    const bool negative = (se & 0x8000) != 0;
    const int biased = se & 0x7FFF;
    quint64 out = 0;
    if (biased == 0x7FFF) {
        if ((mantissa << 1) == 0)
            out = quint64(0x7FF) << 52;
        else
            out = (quint64(0x7FF) << 52) | (quint64(1) << 51) | ((mantissa >> 11) & kFracMask);
    } else if (mantissa != 0) {
        // value = mantissa * 2^E; an extended denormal counts with exponent 1.
        int e = (biased == 0 ? 1 : biased) - 16383 - 63;
        const int lz = std::countl_zero(mantissa);
        mantissa <<= lz;
        e -= lz;
        int lead = e + 63; // exponent of the leading bit
        if (lead > 1023) {
            out = quint64(0x7FF) << 52;
        } else {
            const int keep = lead >= -1022 ? 53 : 53 - (-1022 - lead);
            if (keep <= 0) {
                // Below half the smallest subnormal rounds to 0; above it to the smallest.
                out = (keep == 0 && mantissa > kTopBit) ? 1 : 0;
            } else {
                const int drop = 64 - keep;
                quint64 q = mantissa >> drop;
                const quint64 rest = mantissa & ((quint64(1) << drop) - 1);
                const quint64 half = quint64(1) << (drop - 1);
                if (rest > half || (rest == half && (q & 1)))
                    ++q; // round to nearest, ties to even
                if (lead >= -1022) {
                    if (q >> 53) {
                        q >>= 1;
                        ++lead;
                    }
                    if (lead > 1023)
                        out = quint64(0x7FF) << 52;
                    else
                        out = (quint64(lead + 1023) << 52) | (q & kFracMask);
                } else {
                    // Subnormal: q counts units of 2^-1074; a carry into bit 52 is the smallest
                    // normal number, which the same bits express.
                    out = q;
                }
            }
        }
    }
    if (negative)
        out |= kTopBit;
    return std::bit_cast<double>(out);
}

// ---------------------------------------------------------------------------------------------
// Class tables
// ---------------------------------------------------------------------------------------------

TClassInfo::TClassInfo(const char *ClassName, const TClassInfo *Parent,
                       std::initializer_list<TPropInfo> Own)
    : m_className(QString::fromLatin1(ClassName)), m_parent(Parent), m_own(Own)
{
    if (m_parent)
        m_all = m_parent->m_all;
    for (const TPropInfo &p : m_own) {
        auto it = std::find_if(m_all.begin(), m_all.end(), [&](const TPropInfo *q) {
            return q->Name.compare(p.Name, Qt::CaseInsensitive) == 0;
        });
        if (it != m_all.end())
            m_all.erase(it);
        m_all.push_back(&p);
    }
}

namespace {
// Property names are ASCII identifiers; their lookup by a name folded to lower case is what
// loading a project does for every stored value, so each class gets an index on first use.
bool AllAscii(QStringView Text)
{
    for (QChar c : Text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QString AsciiLower(QStringView Text)
{
    QString folded(Text.size(), Qt::Uninitialized);
    QChar *out = folded.data();
    for (QChar c : Text) {
        const char16_t u = c.unicode();
        *out++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    }
    return folded;
}

using TPropertyIndex = QHash<QString, const TPropInfo *>;

const TPropertyIndex &PropertyIndex(const TClassInfo &Info)
{
    static QMutex mutex;
    static std::unordered_map<const TClassInfo *, TPropertyIndex> indexes;
    const QMutexLocker lock(&mutex);
    auto [it, added] = indexes.try_emplace(&Info);
    if (added)
        for (const TPropInfo *p : Info.Properties())
            if (AllAscii(p->Name))
                it->second.insert(AsciiLower(p->Name), p);
    // Entries are never removed and the map's nodes never move, so the reference stays valid
    // after the lock is released.
    return it->second;
}
} // namespace

const TPropInfo *TClassInfo::FindProperty(const QString &Name) const
{
    if (AllAscii(Name)) {
        // An ASCII name can only match an ASCII name without regard to case; a class whose
        // names are all ASCII answers from its index.
        const TPropertyIndex &index = PropertyIndex(*this);
        if (index.size() == qsizetype(m_all.size()))
            return index.value(AsciiLower(Name), nullptr);
    }
    for (const TPropInfo *p : m_all)
        if (p->Name.compare(Name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

bool TClassInfo::InheritsFrom(const TClassInfo &Other) const
{
    for (const TClassInfo *c = this; c; c = c->m_parent)
        if (c == &Other)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Stored objects
// ---------------------------------------------------------------------------------------------

TPersistent::~TPersistent() = default;

void TPersistent::WriteDefinedProperties(TComponentWriter &) const {}

bool TPersistent::ReadDefinedProperty(const QString &, TComponentReader &)
{
    return false;
}

const TClassInfo &TNestedPersistent::StaticClassInfo()
{
    static const TClassInfo info("TPersistent", nullptr, {});
    return info;
}

const TClassInfo &TCollection::StaticClassInfo()
{
    static const TClassInfo info("TCollection", nullptr, {});
    return info;
}

TComponent::TComponent(TComponent *Owner) : m_owner(Owner)
{
    if (m_owner)
        m_owner->m_components.append(this);
}

TComponent::~TComponent()
{
    // Children read from a record go first, while this object is still whole.
    m_children.clear();
    for (TComponent *c : std::as_const(m_components))
        c->m_owner = nullptr;
    if (m_owner)
        m_owner->m_components.removeOne(this);
}

const TClassInfo &TComponent::StaticClassInfo()
{
    using P = TProps<TComponent>;
    static const TClassInfo info(
        "TComponent", nullptr,
        {
            P::String("Name", &TComponent::ComponentName, &TComponent::SetComponentName).NotStored(),
            P::Integer("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0),
        });
    return info;
}

TComponent *TComponent::FindComponent(const QString &Name) const
{
    if (Name.isEmpty())
        return nullptr;
    for (TComponent *c : m_components)
        if (c->m_name.compare(Name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::Loaded() {}

bool TComponent::ReadError(const QString &)
{
    return false;
}

void TComponent::GetChildren(const std::function<void(const TComponent &)> &Proc) const
{
    for (const auto &c : m_children)
        Proc(*c);
}

TComponent *TComponent::InsertStreamChild(std::unique_ptr<TComponent> Child)
{
    m_children.push_back(std::move(Child));
    return m_children.back().get();
}

void TComponent::WriteDefinedProperties(TComponentWriter &Writer) const
{
    const quint16 left = quint16(DesignInfo & 0xFFFF);
    const quint16 top = quint16(DesignInfo >> 16);
    if (left != 0) {
        Writer.WritePropName(QStringLiteral("Left"));
        Writer.WriteInteger(left);
    }
    if (top != 0) {
        Writer.WritePropName(QStringLiteral("Top"));
        Writer.WriteInteger(top);
    }
}

bool TComponent::ReadDefinedProperty(const QString &Name, TComponentReader &Reader)
{
    if (Name.compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0) {
        const quint16 v = quint16(Reader.ReadInteger());
        DesignInfo = (DesignInfo & 0xFFFF0000u) | v;
        return true;
    }
    if (Name.compare(QLatin1String("Top"), Qt::CaseInsensitive) == 0) {
        const quint16 v = quint16(Reader.ReadInteger());
        DesignInfo = (DesignInfo & 0x0000FFFFu) | (quint32(v) << 16);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Class registry
// ---------------------------------------------------------------------------------------------

namespace {
struct Registry
{
    QMutex lock;
    QHash<QString, TComponentFactory> classes; // key: upper-case class name
};
Registry &registry()
{
    static Registry r;
    return r;
}
} // namespace

void RegisterClass(const QString &ClassName, TComponentFactory Factory)
{
    Registry &r = registry();
    QMutexLocker l(&r.lock);
    r.classes.insert(ClassName.toUpper(), std::move(Factory));
}

void UnRegisterClass(const QString &ClassName)
{
    Registry &r = registry();
    QMutexLocker l(&r.lock);
    r.classes.remove(ClassName.toUpper());
}

TComponentFactory FindClass(const QString &ClassName)
{
    Registry &r = registry();
    QMutexLocker l(&r.lock);
    return r.classes.value(ClassName.toUpper());
}

// ---------------------------------------------------------------------------------------------
// Entry points
// ---------------------------------------------------------------------------------------------

namespace {
TStreamResult writeAll(QIODevice &Device, const QByteArray &Data)
{
    if (!Device.isWritable() || Device.write(Data) != Data.size())
        return TStreamResult::Failure(QString::fromUtf8(StreamMessages::WriteError));
    return {};
}

TStreamResult buildRecord(const TComponent &Component, QByteArray &Out)
{
    try {
        TComponentWriter w;
        w.WriteSignature();
        w.WriteComponent(Component);
        Out = w.Data();
        return {};
    } catch (const std::exception &e) {
        return TStreamResult::Failure(QString::fromLocal8Bit(e.what()));
    }
}
} // namespace

TStreamResult WriteComponentRecord(QIODevice &Device, const TComponent &Component)
{
    QByteArray data;
    TStreamResult r = buildRecord(Component, data);
    if (!r)
        return r;
    return writeAll(Device, data);
}

TStreamResult AppendComponentRecord(QIODevice &Device, const TComponent &Component)
{
    if (!Device.isSequential() && !Device.seek(Device.size()))
        return TStreamResult::Failure(QString::fromUtf8(StreamMessages::WriteError));
    return WriteComponentRecord(Device, Component);
}

TStreamResult ReadComponentRecord(QIODevice &Device, TComponent &Component)
{
    TComponentReader r(Device);
    return r.ReadRootComponent(Component);
}

TStreamResult ReadComponentRecord(QIODevice &Device, std::unique_ptr<TComponent> &Created,
                                  TComponent *Owner)
{
    TComponentReader r(Device);
    return r.ReadRootComponent(Created, Owner);
}

TStreamResult SkipComponentRecord(QIODevice &Device)
{
    TComponentReader r(Device);
    return r.SkipRecord();
}

TStreamResult WriteResourceRecord(QIODevice &Device, const QString &ResourceName,
                                  const TComponent &Component)
{
    QByteArray record;
    TStreamResult r = buildRecord(Component, record);
    if (!r)
        return r;
    QByteArray frame;
    frame.append(char(0xFF));
    frame.append(char(0x0A));
    frame.append(char(0x00));
    QByteArray name = ResourceName.toUpper().left(63).toLatin1();
    name.replace('\0', ' ');
    frame.append(name);
    frame.append(char(0));
    frame.append(char(0x30));
    frame.append(char(0x10));
    const quint32 len = quint32(record.size());
    for (int i = 0; i < 4; ++i)
        frame.append(char((len >> (8 * i)) & 0xFF));
    return writeAll(Device, frame + record);
}

namespace {
// Reads the resource frame up to the record; false when the device does not hold one.
bool skipResourceFrame(QIODevice &Device, QString &Error)
{
    char head[3];
    if (Device.read(head, 3) != 3) {
        Error = QString::fromUtf8(StreamMessages::ReadError);
        return false;
    }
    if (quint8(head[0]) != 0xFF || head[1] != 0x0A || head[2] != 0x00) {
        Error = QString::fromUtf8(StreamMessages::InvalidStreamFormat);
        return false;
    }
    // Name up to its NUL; bounded so that a frame without NUL cannot run through a large file.
    for (int i = 0;; ++i) {
        char c;
        if (!Device.getChar(&c)) {
            Error = QString::fromUtf8(StreamMessages::ReadError);
            return false;
        }
        if (c == 0)
            break;
        if (i >= 4096) {
            Error = QString::fromUtf8(StreamMessages::InvalidStreamFormat);
            return false;
        }
    }
    char rest[6];
    if (Device.read(rest, 6) != 6) {
        Error = QString::fromUtf8(StreamMessages::ReadError);
        return false;
    }
    return true;
}
} // namespace

TStreamResult ReadResourceRecord(QIODevice &Device, TComponent &Component)
{
    QString error;
    if (!skipResourceFrame(Device, error))
        return TStreamResult::Failure(error);
    return ReadComponentRecord(Device, Component);
}

TStreamResult ReadResourceRecord(QIODevice &Device, std::unique_ptr<TComponent> &Created,
                                 TComponent *Owner)
{
    QString error;
    if (!skipResourceFrame(Device, error))
        return TStreamResult::Failure(error);
    return ReadComponentRecord(Device, Created, Owner);
}
