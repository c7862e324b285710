// Writer of component records.

#include "uComponentStream.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <bit>
#include <optional>
#include <limits>
#include <stdexcept>

// Turns text into Windows-1252 bytes for the writer and reports whether anything was lost on the
// way. Encoder and decoder are opened as a pair and then reused, so each conversion has to reset
// their state first.
struct TComponentWriter::Codec
{
    // Opened on the first text that needs them: most records hold ASCII only, and opening the
    // code page costs more than writing a whole record.
    std::optional<QStringEncoder> encoder;
    std::optional<QStringDecoder> decoder;

    // The Windows-1252 bytes of Text; false when the code page cannot hold every character.
    bool Encode(const QString &Text, QByteArray &Out)
    {
        // An empty text takes this path too and gives empty bytes.
        if (IsAscii(Text)) {
            Out = Text.toLatin1(); // the code page's first half is ASCII
            return true;
        }
        if (!encoder) {
            encoder.emplace("windows-1252");
            decoder.emplace("windows-1252");
        }
        encoder->resetState();
        Out = (*encoder)(Text);
        // Decoding the bytes again is the test for loss: a character outside the code page was
        // replaced by a substitute, so the round trip no longer equals Text. Out is filled even
        // when the result is false, and WriteShortText relies on that.
        decoder->resetState();
        return QString((*decoder)(Out)) == Text;
    }

    static bool IsAscii(const QString &Text)
    {
        for (QChar c : Text)
            if (c.unicode() >= 0x80)
                return false;
        return true;
    }
};

TComponentWriter::TComponentWriter() : m_codec(std::make_unique<Codec>()) {}

TComponentWriter::~TComponentWriter() = default;

void TComponentWriter::WriteRaw(const void *Data, qsizetype Size)
{
    m_data.append(static_cast<const char *>(Data), Size);
}

// Shifting instead of copying memory puts the lowest byte first on any host. The unsigned type
// keeps the shifts free of sign bits: qint16(-2) becomes 0xFFFE and is written as FE FF.
template <class T>
void TComponentWriter::WriteLE(T Value)
{
    using U = std::make_unsigned_t<T>;
    const U u = static_cast<U>(Value);
    for (size_t i = 0; i < sizeof(T); ++i)
        m_data.append(char((u >> (8 * i)) & 0xFF));
}

void TComponentWriter::WriteSignature()
{
    m_data.append("TPF0", 4);
}

void TComponentWriter::WriteValueType(TValueType Type)
{
    m_data.append(char(quint8(Type)));
}

// Writes one length byte and then the text, without a value type in front. Encode's result is
// ignored, so characters outside the code page go out as substitutes. The length byte limits the
// text to 255 bytes: 300 bytes are cut to 255. An empty text is a single zero byte.
void TComponentWriter::WriteShortText(const QString &Text)
{
    QByteArray bytes;
    m_codec->Encode(Text, bytes);
    if (bytes.size() > 255)
        bytes.truncate(255);
    m_data.append(char(quint8(bytes.size())));
    m_data.append(bytes);
}

void TComponentWriter::WritePropName(const QString &Name)
{
    // The prefix is the dotted path of the enclosing nested objects: with "Font." in m_prefix,
    // "Size" is written as "Font.Size".
    WriteShortText(m_prefix + Name);
}

void TComponentWriter::WriteInteger(qint64 Value)
{
    // The narrowest type that holds the value is chosen, so the tests must run from small to
    // large: 127 goes out as vaInt8, 128 as vaInt16, 32768 as vaInt32.
    if (Value >= -128 && Value <= 127) {
        WriteValueType(TValueType::vaInt8);
        WriteLE<qint8>(qint8(Value));
    } else if (Value >= -32768 && Value <= 32767) {
        WriteValueType(TValueType::vaInt16);
        WriteLE<qint16>(qint16(Value));
    } else if (Value >= std::numeric_limits<qint32>::min()
               && Value <= std::numeric_limits<qint32>::max()) {
        WriteValueType(TValueType::vaInt32);
        WriteLE<qint32>(qint32(Value));
    } else {
        WriteValueType(TValueType::vaInt64);
        WriteLE<qint64>(Value);
    }
}

void TComponentWriter::WriteFloat(double Value)
{
    unsigned char ext[10];
    DoubleToExtended(Value, ext);
    WriteValueType(TValueType::vaExtended);
    WriteRaw(ext, 10);
}

void TComponentWriter::WriteSingle(float Value)
{
    WriteValueType(TValueType::vaSingle);
    // The bit pattern is written, not the converted number: 1.0f is 0x3F800000 and goes out as 00
    // 00 80 3F.
    WriteLE<quint32>(std::bit_cast<quint32>(Value));
}

void TComponentWriter::WriteDate(double Value)
{
    WriteValueType(TValueType::vaDate);
    WriteLE<quint64>(std::bit_cast<quint64>(Value));
}

// Value is written as it comes, so any scaling has to be done by the caller.
void TComponentWriter::WriteCurrency(qint64 Value)
{
    WriteValueType(TValueType::vaCurrency);
    WriteLE<qint64>(Value);
}

void TComponentWriter::WriteString(const QString &Value)
{
    QByteArray bytes;
    if (m_codec->Encode(Value, bytes)) {
        // One length byte reaches up to 255; a text of 256 bytes needs vaLString with its
        // four-byte length.
        if (bytes.size() <= 255) {
            WriteValueType(TValueType::vaString);
            m_data.append(char(quint8(bytes.size())));
        } else {
            WriteValueType(TValueType::vaLString);
            WriteLE<quint32>(quint32(bytes.size()));
        }
        m_data.append(bytes);
        return;
    }
    // Characters beyond the code page would turn into '?': keep them as UTF-16.
    WriteValueType(TValueType::vaWString);
    // The count is in UTF-16 units, not bytes: three units are followed by six bytes, and a
    // character outside the basic plane counts as two.
    WriteLE<quint32>(quint32(Value.size()));
    for (QChar c : Value)
        WriteLE<quint16>(c.unicode());
}

// Four words have value types of their own and are written without text, in any case: "TRUE"
// becomes a lone vaTrue. Enumeration names, events and component references pass through here as
// well.
void TComponentWriter::WriteIdent(const QString &Name)
{
    if (Name.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        WriteValueType(TValueType::vaFalse);
    else if (Name.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        WriteValueType(TValueType::vaTrue);
    else if (Name.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
        WriteValueType(TValueType::vaNil);
    else if (Name.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        WriteValueType(TValueType::vaNull);
    else {
        WriteValueType(TValueType::vaIdent);
        WriteShortText(Name);
    }
}

void TComponentWriter::WriteBoolean(bool Value)
{
    WriteValueType(Value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TComponentWriter::WriteBinary(const QByteArray &Bytes)
{
    WriteValueType(TValueType::vaBinary);
    WriteLE<quint32>(quint32(Bytes.size()));
    m_data.append(Bytes);
}

void TComponentWriter::WriteListBegin()
{
    WriteValueType(TValueType::vaList);
}

// The same terminator closes string lists, collections and their items, and both the property
// block and the child block of a component.
void TComponentWriter::WriteListEnd()
{
    WriteValueType(TValueType::vaNull);
}

void TComponentWriter::WriteComponent(const TComponent &Component)
{
    // Only the outermost call sets m_root; the recursive calls for children find it set and keep
    // it, so references in the whole tree are named relative to one root. Restoring it at the end
    // lets the writer take another tree afterwards.
    const TComponent *outerRoot = m_root;
    if (!m_root)
        m_root = &Component;
    // The domain model writes without ancestor: no flag prefix.
    WriteShortText(Component.ClassName());
    WriteShortText(Component.ComponentName());
    // Property names start afresh in each component, so a path left by an enclosing object must
    // not leak into them.
    const QString outerPrefix = m_prefix;
    m_prefix.clear();
    WriteProperties(Component);
    m_prefix = outerPrefix;
    WriteListEnd();
    // Children follow the terminator of the property block, each as a full record of its own. A
    // component without properties and children therefore ends in two terminators in a row.
    Component.GetChildren([this](const TComponent &Child) { WriteComponent(Child); });
    WriteListEnd();
    m_root = outerRoot;
}

// Shared by components, nested objects and collection items. It writes no terminator: components
// and items add their own, while the properties of a nested object simply continue the block
// around it.
void TComponentWriter::WriteProperties(const TPersistent &Object)
{
    for (const TPropInfo *p : Object.ClassInfo().Properties())
        WriteProperty(Object, *p);
    Object.WriteDefinedProperties(*this);
}

// Names Ref as seen from the root being written; an empty result makes WriteProperty leave the
// property out. The order of the tests matters: a component owned by the root needs just its name,
// the root itself is "Owner", and one with another named owner gets both names, such as
// "Data1.Table1".
QString TComponentWriter::ReferenceText(const TComponent *Ref) const
{
    if (!Ref)
        return {};
    if (Ref->Owner() == m_root)
        return Ref->ComponentName();
    if (Ref == m_root)
        return QStringLiteral("Owner");
    const TComponent *owner = Ref->Owner();
    if (owner && !owner->ComponentName().isEmpty() && !Ref->ComponentName().isEmpty())
        return owner->ComponentName() + QLatin1Char('.') + Ref->ComponentName();
    // Reached when Ref has a name but no owner with a name, which gives a text such as
    // "Form2.Owner".
    if (!Ref->ComponentName().isEmpty())
        return Ref->ComponentName() + QStringLiteral(".Owner");
    return {};
}

void TComponentWriter::WriteProperty(const TPersistent &Object, const TPropInfo &Prop)
{
    if (!Prop.Writable)
        return;
    if (Prop.Stored && !Prop.Stored(Object))
        return;
    TPersistent &mutableObject = const_cast<TPersistent &>(Object); // getters of nested objects
    switch (Prop.Kind) {
    case TPropKind::Integer: {
        const qint64 v = Prop.GetOrd(Object);
        // Without a declared default the value is always written, even when it is 0.
        if (Prop.HasDefault && v == Prop.Default)
            return;
        WritePropName(Prop.Name);
        // A named constant goes before the plain number, and the first entry with the value wins.
        for (const TIdentEntry &e : Prop.Idents)
            if (e.Value == v) {
                WriteIdent(e.Name);
                return;
            }
        // Only the low 32 bits are kept, read as signed: 4294967295 is written as -1.
        WriteInteger(qint32(v));
        return;
    }
    case TPropKind::Char: {
        const qint64 v = Prop.GetOrd(Object);
        if (Prop.HasDefault && v == Prop.Default)
            return;
        WritePropName(Prop.Name);
        const QString text{QChar(char16_t(v))};
        QByteArray bytes;
        // A character of the code page is one byte, so "€" is written as length 1 and byte 0x80.
        // Others, such as "Ω", go to WriteString and end up as vaWString.
        if (m_codec->Encode(text, bytes) && bytes.size() == 1) {
            WriteValueType(TValueType::vaString);
            m_data.append(char(1));
            m_data.append(bytes);
        } else {
            WriteString(text);
        }
        return;
    }
    case TPropKind::Enumeration: {
        const qint64 v = Prop.GetOrd(Object);
        if (Prop.HasDefault && v == Prop.Default)
            return;
        WritePropName(Prop.Name);
        // The value is the index into Names. An enumeration whose names are "False" and "True"
        // comes out as vaFalse or vaTrue, because WriteIdent catches these words.
        if (v >= 0 && v < Prop.Names.size())
            WriteIdent(Prop.Names.at(v));
        else
            WriteInteger(v); // no name: the reader will refuse it instead of guessing
        return;
    }
    case TPropKind::Set: {
        const quint32 v = quint32(Prop.GetOrd(Object));
        if (Prop.HasDefault && v == quint32(Prop.Default))
            return;
        WritePropName(Prop.Name);
        WriteValueType(TValueType::vaSet);
        // Bit i stands for Names[i]: the value 5 (binary 101) writes the first and the third name.
        // Bits beyond the list of names are not written.
        for (int i = 0; i < 32 && i < Prop.Names.size(); ++i)
            if (v & (quint32(1) << i))
                WriteShortText(Prop.Names.at(i));
        // A zero length byte, the same as an empty short text, ends the names; an empty set is
        // vaSet and this byte.
        m_data.append(char(0));
        return;
    }
    case TPropKind::Float: {
        const double v = Prop.GetFloat(Object);
        // Zero is left out here whatever Default says, and Int64 below does the same.
        if (v == 0.0)
            return;
        WritePropName(Prop.Name);
        WriteFloat(v);
        return;
    }
    case TPropKind::Int64: {
        const qint64 v = Prop.GetOrd(Object);
        if (v == 0)
            return;
        WritePropName(Prop.Name);
        WriteInteger(v);
        return;
    }
    case TPropKind::String: {
        const QString v = Prop.GetText(Object);
        if (v.isEmpty())
            return;
        WritePropName(Prop.Name);
        WriteString(v);
        return;
    }
    case TPropKind::Event: {
        const QString v = Prop.GetText(Object);
        if (v.isEmpty())
            return;
        WritePropName(Prop.Name);
        WriteIdent(v);
        return;
    }
    case TPropKind::StringList: {
        const QStringList lines = Prop.GetLines(Object);
        if (lines.isEmpty())
            return;
        // The list is written under the property's name with a suffix, "Items.Strings" for
        // "Items", and each line carries its own string type.
        WritePropName(Prop.Name + QStringLiteral(".Strings"));
        WriteListBegin();
        for (const QString &line : lines)
            WriteString(line);
        WriteListEnd();
        return;
    }
    case TPropKind::Object: {
        TPersistent *nested = Prop.GetObject(mutableObject);
        if (!nested)
            return;
        const QString outer = m_prefix;
        // A nested object has no value of its own; its properties are written flat under a longer
        // prefix, such as "Font.Name". If they are all left out, nothing of the object appears in
        // the record.
        m_prefix = outer + Prop.Name + QLatin1Char('.');
        WriteProperties(*nested);
        m_prefix = outer;
        return;
    }
    case TPropKind::Collection: {
        TCollection *coll = Prop.GetCollection(mutableObject);
        WritePropName(Prop.Name);
        WriteValueType(TValueType::vaCollection);
        // A null or empty collection is still written, as its name, vaCollection and the
        // terminator. Items clear the prefix because their property names are relative to the
        // item.
        if (coll) {
            const QString outer = m_prefix;
            m_prefix.clear();
            for (int i = 0; i < coll->Count(); ++i) {
                WriteListBegin();
                WriteProperties(coll->ItemAt(i));
                WriteListEnd();
            }
            m_prefix = outer;
        }
        WriteListEnd();
        return;
    }
    case TPropKind::Component: {
        const QString text = ReferenceText(Prop.GetRef(Object));
        if (text.isEmpty())
            return;
        WritePropName(Prop.Name);
        WriteIdent(text);
        return;
    }
    }
}
