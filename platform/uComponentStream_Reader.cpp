// Reader of component records. Files come from outside (and from older or newer programs), so
// every length is checked against what is left in the stream and nesting is bounded: a damaged
// record ends with a message, never with a crash, an endless loop or a huge allocation.

#include "uComponentStream.h"

#include <QIODevice>
#include <QSet>
#include <QStringDecoder>

#include <bit>
#include <exception>
#include <optional>

namespace {

// Internal unwinding of a failed read; never leaves this file's entry points.
struct TReadFailure
{
    QString Message;
    bool Fatal = false;   // the stream cannot be continued behind the failure
    bool Wrapped = false; // Message already names object and property
};

// The limit is one counter shared by lists, collections and component levels, all of which
// recurse. With 64 guards alive the next one fails, so a damaged record cannot exhaust the stack.
constexpr int kMaxDepth = 64;

QString msg(const char *Text)
{
    return QString::fromUtf8(Text);
}

// The failure leaves here unwrapped, so ReadProperty can still put the component name and property
// path in front of the text. Pass Fatal = false only when the value has been consumed completely,
// because a sequential device cannot be moved back to it.
[[noreturn]] void fail(const char *Text, bool Fatal)
{
    throw TReadFailure{msg(Text), Fatal, false};
}

} // namespace

struct TComponentReader::Impl
{
    // Held by reference, so the device must outlive the reader.
    QIODevice &dev;
    std::optional<QStringDecoder> decoder;
    int depth = 0;
    // Stays null until ReadRootComponent sets it. Name lookups, ownership of new children and the
    // decision to go on after a bad property all go through it.
    TComponent *root = nullptr;
    TComponent *context = nullptr; // component whose entry is being read (for messages)
    struct Fixup
    {
        // A plain pointer that owns nothing. Whoever destroys objects during a read must first
        // remove their entries, as ReadCollectionItems does before it clears a collection.
        TPersistent *object;
        const TPropInfo *prop;
        QString text;
    };
    std::vector<Fixup> fixups;
    // Filled as each component body begins, so a parent stands before its children. Finish and
    // Abandon use it to take back the loading state.
    std::vector<TComponent *> loaded;
    // The public reader, needed because ReadDefinedProperty receives that type and not Impl.
    TComponentReader *self = nullptr;

    explicit Impl(QIODevice &Device) : dev(Device) {}

    struct DepthGuard
    {
        Impl &d;
        explicit DepthGuard(Impl &D) : d(D)
        {
            if (++d.depth > kMaxDepth) {
                // A constructor that throws gets no destructor call, so the increment is taken
                // back by hand here.
                --d.depth;
                fail(StreamMessages::InvalidStreamFormat, true);
            }
        }
        ~DepthGuard() { --d.depth; }
    };

    // --- bytes -------------------------------------------------------------------------------

    qint64 Remaining() const
    {
        return dev.isSequential() ? dev.bytesAvailable() : dev.size() - dev.pos();
    }

    quint8 ReadByte()
    {
        char c;
        if (!dev.getChar(&c))
            fail(StreamMessages::ReadError, true);
        return quint8(c);
    }

    // Leaves the byte in the stream. The loops that run until a zero byte rely on this call
    // failing at the end of the data; that is what stops them on a truncated record.
    quint8 PeekByte()
    {
        char c;
        if (dev.peek(&c, 1) != 1)
            fail(StreamMessages::ReadError, true);
        return quint8(c);
    }

    // On a random access device a length that exceeds the rest is refused before anything is
    // allocated: a claimed 4000000000 bytes with 100 left fails at once. A sequential device only
    // gets the sign check, and ReadBytes limits the memory there by growing in steps.
    void CheckLength(qint64 Length)
    {
        if (Length < 0 || (!dev.isSequential() && Length > Remaining()))
            fail(StreamMessages::ReadError, true);
    }

    QByteArray ReadBytes(qint64 Length)
    {
        CheckLength(Length);
        QByteArray out;
        if (!dev.isSequential()) {
            // The length lies within what is left: one read into a buffer of its size.
            out.resize(Length);
            if (Length > 0 && dev.read(out.data(), Length) != Length)
                fail(StreamMessages::ReadError, true);
            return out;
        }
        // Sequential devices cannot tell their size: grow with what really arrives.
        while (qint64(out.size()) < Length) {
            // At most 65536 bytes per step, so a length of 70000 asks for 65536 and then for the
            // remaining 4464. A shorter read just leads to another round, but an empty one counts
            // as a failure; the loop does not wait for data to arrive.
            const qint64 chunk = std::min<qint64>(Length - out.size(), 1 << 16);
            const QByteArray part = dev.read(chunk);
            if (part.isEmpty())
                fail(StreamMessages::ReadError, true);
            out.append(part);
        }
        return out;
    }

    void SkipBytes(qint64 Length)
    {
        CheckLength(Length);
        if (Length > 0 && dev.skip(Length) != Length)
            fail(StreamMessages::ReadError, true);
    }

    template <class T>
    T ReadLE()
    {
        unsigned char b[sizeof(T)];
        if (dev.read(reinterpret_cast<char *>(b), sizeof(T)) != qint64(sizeof(T)))
            fail(StreamMessages::ReadError, true);
        // Assembled in the unsigned type so that no shift runs into a sign bit; the final cast
        // restores the sign. The bytes 34 12 give 0x1234, and FF FF read as qint16 gives -1. The
        // result does not depend on the byte order of the host.
        std::make_unsigned_t<T> u = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            u |= std::make_unsigned_t<T>(b[i]) << (8 * i);
        return static_cast<T>(u);
    }

    QString Decode(const QByteArray &Bytes)
    {
        // ASCII reads the same in the code page; the decoder is opened only for other bytes.
        bool ascii = true;
        for (char b : Bytes)
            if (quint8(b) >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii)
            return QString::fromLatin1(Bytes);
        if (!decoder)
            decoder.emplace("windows-1252");
        // One decoder serves all texts, so whatever state an earlier text left must not carry over
        // into this one.
        decoder->resetState();
        return (*decoder)(Bytes);
    }

    // One length byte and then that many bytes, so at most 255. Length 0 gives an empty text,
    // which is what ends a stored set.
    QString ReadShortText()
    {
        const quint8 len = ReadByte();
        return Decode(ReadBytes(len));
    }

    QString ReadWide()
    {
        const quint32 count = ReadLE<quint32>();
        // The count is in UTF-16 units, and doubling it in 64 bits matters: 0x80000000 units
        // become 4294967296 bytes, where 32 bits would wrap to 0. Reading the bytes before
        // creating the string also means that a false count fails before the second buffer is
        // allocated.
        const QByteArray bytes = ReadBytes(qint64(count) * 2);
        QString out(qsizetype(count), Qt::Uninitialized);
        for (quint32 i = 0; i < count; ++i)
            out[qsizetype(i)] =
                QChar(char16_t(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8)));
        return out;
    }

    // --- skipping ----------------------------------------------------------------------------

    void SkipValue() { SkipPayload(ReadByte()); }

    // Entries are pairs of a short name and a value. The zero byte that ends them sits where the
    // length of the next name would be, so a stored property name cannot be empty.
    void SkipPropertyEntries()
    {
        while (PeekByte() != 0) {
            ReadShortText();
            SkipValue();
        }
        ReadByte();
    }

    // Expects the type byte to be consumed already and moves exactly behind the value. It has to
    // know the same layouts as the reading methods: a type whose size differs here would misalign
    // everything that follows a rejected value.
    void SkipPayload(quint8 Type)
    {
        switch (TValueType(Type)) {
        case TValueType::vaNull:
        case TValueType::vaFalse:
        case TValueType::vaTrue:
        case TValueType::vaNil:
            return;
        case TValueType::vaList: {
            // Elements can be lists themselves and come back here through SkipValue, so the
            // nesting is counted.
            DepthGuard g(*this);
            while (PeekByte() != 0)
                SkipValue();
            ReadByte();
            return;
        }
        case TValueType::vaInt8:
            SkipBytes(1);
            return;
        case TValueType::vaInt16:
            SkipBytes(2);
            return;
        case TValueType::vaInt32:
        case TValueType::vaSingle:
            SkipBytes(4);
            return;
        case TValueType::vaExtended:
            SkipBytes(10);
            return;
        case TValueType::vaCurrency:
        case TValueType::vaDate:
        case TValueType::vaInt64:
            SkipBytes(8);
            return;
        case TValueType::vaString:
        case TValueType::vaIdent:
            SkipBytes(ReadByte());
            return;
        case TValueType::vaBinary:
        case TValueType::vaLString:
            // The 32-bit unsigned length widens to qint64, so it cannot turn negative on its way
            // into CheckLength.
            SkipBytes(ReadLE<quint32>());
            return;
        case TValueType::vaWString:
            SkipBytes(qint64(ReadLE<quint32>()) * 2);
            return;
        case TValueType::vaSet:
            // A set has no count, only short names one after another up to an empty one.
            for (;;) {
                const quint8 len = ReadByte();
                if (len == 0)
                    return;
                SkipBytes(len);
            }
        case TValueType::vaCollection: {
            DepthGuard g(*this);
            while (PeekByte() != 0) {
                // An item may start with an integer value, its index. Then comes a list code, but
                // behind it stand name and value pairs rather than plain values, which is why
                // SkipPropertyEntries takes over instead of the list branch.
                const quint8 t = PeekByte();
                if (t == quint8(TValueType::vaInt8) || t == quint8(TValueType::vaInt16)
                    || t == quint8(TValueType::vaInt32))
                    SkipValue();
                if (ReadByte() != quint8(TValueType::vaList))
                    fail(StreamMessages::InvalidPropertyValue, true);
                SkipPropertyEntries();
            }
            ReadByte();
            return;
        }
        }
        // An unknown code has no known length: nothing behind it can be trusted.
        fail(StreamMessages::InvalidPropertyValue, true);
    }

    // For a value of the wrong type whose type byte has been read. Skipping the payload first
    // leaves the stream at the next entry, which is what makes the failure recoverable; if the
    // skip itself fails, that fatal failure goes out instead. Since it never returns, functions
    // with a result may end in this call.
    [[noreturn]] void Reject(quint8 Type)
    {
        SkipPayload(Type);
        fail(StreamMessages::InvalidPropertyValue, false);
    }

    // --- values ------------------------------------------------------------------------------

    qint64 ReadIntegerPayload(quint8 Type, bool Allow64)
    {
        switch (TValueType(Type)) {
        case TValueType::vaInt8:
            return ReadLE<qint8>();
        case TValueType::vaInt16:
            return ReadLE<qint16>();
        case TValueType::vaInt32:
            return ReadLE<qint32>();
        case TValueType::vaInt64:
            // Without Allow64 a 64-bit value is not cut down but goes to Reject, which skips its 8
            // bytes.
            if (Allow64)
                return ReadLE<qint64>();
            break;
        default:
            break;
        }
        Reject(Type);
    }

    qint64 ReadInteger() { return ReadIntegerPayload(ReadByte(), false); }
    qint64 ReadInt64() { return ReadIntegerPayload(ReadByte(), true); }

    double ReadFloat()
    {
        const quint8 t = ReadByte();
        switch (TValueType(t)) {
        case TValueType::vaExtended: {
            unsigned char b[10];
            if (dev.read(reinterpret_cast<char *>(b), 10) != 10)
                fail(StreamMessages::ReadError, true);
            return ExtendedToDouble(b);
        }
        case TValueType::vaSingle:
            // The four bytes are the bit pattern of a float, so they are reinterpreted and not
            // converted as a number. The date below is treated the same way with eight bytes.
            return double(std::bit_cast<float>(ReadLE<quint32>()));
        case TValueType::vaDate:
            return std::bit_cast<double>(ReadLE<quint64>());
        case TValueType::vaCurrency:
            // Currency is stored as an integer in units of 1/10000: 12345 reads as 1.2345.
            return double(ReadLE<qint64>()) / 10000.0;
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
        case TValueType::vaInt64:
            // Whole numbers are accepted for a float. The type byte is already consumed, so it is
            // handed on instead of calling ReadInt64, which would read another one.
            return double(ReadIntegerPayload(t, true));
        default:
            Reject(t);
        }
    }

    QString ReadString()
    {
        const quint8 t = ReadByte();
        switch (TValueType(t)) {
        case TValueType::vaString:
            return ReadShortText();
        case TValueType::vaLString:
            return Decode(ReadBytes(ReadLE<quint32>()));
        case TValueType::vaWString:
            return ReadWide();
        default:
            Reject(t);
        }
    }

    // The constants have codes of their own without any payload. Turning them into names lets an
    // enumeration with members such as False and True be looked up like any other.
    QString ReadIdent()
    {
        const quint8 t = ReadByte();
        switch (TValueType(t)) {
        case TValueType::vaIdent:
            return ReadShortText();
        case TValueType::vaFalse:
            return QStringLiteral("False");
        case TValueType::vaTrue:
            return QStringLiteral("True");
        case TValueType::vaNil:
            return QStringLiteral("nil");
        case TValueType::vaNull:
            return QStringLiteral("Null");
        default:
            Reject(t);
        }
    }

    // --- properties --------------------------------------------------------------------------

    void ReadPropertyEntries(TPersistent &Object)
    {
        while (PeekByte() != 0)
            ReadProperty(Object);
        ReadByte();
    }

    QString ContextName() const
    {
        // Without a current component the message gets an empty name; an unnamed component is
        // reported by its class.
        if (!context)
            return {};
        return context->ComponentName().isEmpty() ? context->ClassName()
                                                  : context->ComponentName();
    }

    void ReadProperty(TPersistent &Object)
    {
        const QString path = ReadShortText();
        // Remembered so that a failed value can be skipped from its start. A sequential device
        // cannot go back, so there the failing code must have consumed the whole value itself.
        const qint64 valueStart = dev.isSequential() ? -1 : dev.pos();
        QString message;
        // Stays true for a std::exception, for instance one thrown by a property setter: only a
        // TReadFailure can say that the stream may be continued.
        bool fatal = true;
        try {
            ApplyProperty(Object, path);
            return;
        } catch (TReadFailure &f) {
            // A property further inside, such as one of a collection item, has already built the
            // message and ended the record. Passing it on unchanged keeps the names from being
            // added twice and keeps this level from trying to continue.
            if (f.Wrapped)
                throw;
            message = StreamMessages::PropertyReadError(ContextName(), path, f.Message);
            fatal = f.Fatal;
        } catch (const std::exception &e) {
            message = StreamMessages::PropertyReadError(ContextName(), path,
                                                        QString::fromLocal8Bit(e.what()));
        }
        if (!fatal && root) {
            // Realign on the value's end whatever the failing code consumed, then let the root
            // decide whether the record goes on.
            if (valueStart >= 0) {
                try {
                    if (!dev.seek(valueStart))
                        fail(StreamMessages::ReadError, true);
                    SkipValue();
                } catch (TReadFailure &) {
                    // The caller gets the original message, not the one from the failed attempt to
                    // realign, since the first tells which property was bad.
                    throw TReadFailure{message, true, true};
                }
            }
            // True means that the root accepts the loss of this one value, and reading goes on
            // with the next entry. False ends the whole record with the message.
            if (root->ReadError(message))
                return;
        }
        throw TReadFailure{message, true, true};
    }

    void ApplyProperty(TPersistent &Object, const QString &Path)
    {
        if (!Path.contains(QLatin1Char('.'))) {
            // A property of the object itself, as nearly every stored value is.
            if (const TPropInfo *prop = Object.ClassInfo().FindProperty(Path)) {
                if (!prop->Writable) {
                    // The value is consumed before the non-fatal failure, here and in the similar
                    // branches below, so that reading can continue on sequential devices too.
                    SkipValue();
                    fail(StreamMessages::PropertyIsReadOnly, false);
                }
                ReadPropertyValue(Object, *prop);
                return;
            }
            // Properties that the class reads by itself get the public reader. A result of false
            // is taken to mean that nothing was consumed, because the whole value is skipped next.
            if (Object.ReadDefinedProperty(Path, *self))
                return;
            SkipValue();
            fail(StreamMessages::UnknownProperty, false);
        }
        const QStringList parts = Path.split(QLatin1Char('.'));
        TPersistent *current = &Object;
        // Walks all parts but the last, each of which must lead to another object. For "A.B.C" the
        // loop goes through A and B, and C is then applied to the object that B returned.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const TPropInfo *prop = current->ClassInfo().FindProperty(parts.at(i));
            if (prop && prop->Kind == TPropKind::StringList) {
                // A string list's only stored content is its defined property "Strings".
                if (i + 2 == parts.size()
                    && parts.last().compare(QLatin1String("Strings"), Qt::CaseInsensitive) == 0) {
                    ReadLines(*current, *prop);
                    return;
                }
                SkipValue();
                // A path such as "Lines.Count" names an unknown property of the list, while
                // "Lines.A.B" tries to go through it and is an invalid path.
                fail(i + 2 == parts.size() ? StreamMessages::UnknownProperty
                                           : StreamMessages::InvalidPropertyPath,
                     false);
            }
            // Stays null for an unknown name, for a kind that holds no object and for an unset
            // one. A component reference is followed as it stands now; references stored in this
            // record are set only in Finish.
            TPersistent *next = nullptr;
            if (prop) {
                if (prop->Kind == TPropKind::Object)
                    next = prop->GetObject(*current);
                else if (prop->Kind == TPropKind::Collection)
                    next = prop->GetCollection(*current);
                else if (prop->Kind == TPropKind::Component)
                    next = prop->GetRef(*current);
            }
            if (!next) {
                SkipValue();
                fail(StreamMessages::InvalidPropertyPath, false);
            }
            current = next;
        }
        const QString &last = parts.last();
        if (const TPropInfo *prop = current->ClassInfo().FindProperty(last)) {
            if (!prop->Writable) {
                SkipValue();
                fail(StreamMessages::PropertyIsReadOnly, false);
            }
            ReadPropertyValue(*current, *prop);
            return;
        }
        if (current->ReadDefinedProperty(last, *self))
            return;
        SkipValue();
        fail(StreamMessages::UnknownProperty, false);
    }

    void ReadLines(TPersistent &Object, const TPropInfo &Prop)
    {
        if (!Prop.Writable) {
            SkipValue();
            fail(StreamMessages::PropertyIsReadOnly, false);
        }
        const quint8 t = ReadByte();
        if (t != quint8(TValueType::vaList))
            Reject(t);
        // Collected completely before SetLines is called, so a bad line leaves the property with
        // its old content.
        QStringList lines;
        while (PeekByte() != 0) {
            try {
                lines.append(ReadString());
            } catch (TReadFailure &f) {
                if (f.Fatal)
                    throw;
                // The list code was read above, so this call continues in the middle of the list:
                // it skips the remaining elements and the closing zero byte. The failure is then
                // still recoverable.
                SkipPayload(quint8(TValueType::vaList)); // rest of the list
                throw;
            }
        }
        ReadByte();
        Prop.SetLines(Object, lines);
    }

    static bool IsIdentCode(quint8 t)
    {
        return t == quint8(TValueType::vaIdent) || t == quint8(TValueType::vaFalse)
               || t == quint8(TValueType::vaTrue) || t == quint8(TValueType::vaNil)
               || t == quint8(TValueType::vaNull);
    }

    void ReadPropertyValue(TPersistent &Object, const TPropInfo &Prop)
    {
        switch (Prop.Kind) {
        case TPropKind::Integer: {
            // Only peeked, because ReadIdent and ReadInteger both want to read the type byte
            // themselves.
            if (PeekByte() == quint8(TValueType::vaIdent)) {
                if (Prop.Idents.isEmpty())
                    Reject(ReadByte());
                const QString name = ReadIdent();
                for (const TIdentEntry &e : Prop.Idents)
                    if (e.Name.compare(name, Qt::CaseInsensitive) == 0) {
                        Prop.SetOrd(Object, e.Value);
                        return;
                    }
                // The identifier is consumed by now, so no skipping is needed before this
                // non-fatal failure.
                fail(StreamMessages::InvalidPropertyValue, false);
            }
            Prop.SetOrd(Object, ReadInteger());
            return;
        }
        case TPropKind::Char: {
            const QString text = ReadString();
            // Exactly one UTF-16 unit is accepted. An empty text fails, and so does a character
            // that needs a surrogate pair.
            if (text.size() != 1)
                fail(StreamMessages::InvalidPropertyValue, false);
            Prop.SetOrd(Object, text.at(0).unicode());
            return;
        }
        case TPropKind::Enumeration: {
            const quint8 t = PeekByte();
            if (!IsIdentCode(t))
                Reject(ReadByte());
            // The stored ordinal is the position in Names, so the order of that list is part of
            // the property's meaning.
            const qsizetype index = IndexOf(Prop.Names, ReadIdent());
            if (index < 0)
                fail(StreamMessages::InvalidPropertyValue, false);
            Prop.SetOrd(Object, index);
            return;
        }
        case TPropKind::Set: {
            const quint8 t = ReadByte();
            if (t != quint8(TValueType::vaSet))
                Reject(t);
            quint32 mask = 0;
            bool unknown = false;
            // Runs on to the empty name even after an unknown one, so that the stream ends up
            // behind the set. Known names set the bit of their position: positions 0 and 3 give
            // the mask 9. Positions from 32 on do not fit the mask and count as unknown, and one
            // unknown name keeps the whole set from being applied.
            for (;;) {
                const QString name = ReadShortText();
                if (name.isEmpty())
                    break;
                const qsizetype index = IndexOf(Prop.Names, name);
                if (index < 0 || index >= 32)
                    unknown = true;
                else
                    mask |= quint32(1) << index;
            }
            if (unknown)
                fail(StreamMessages::InvalidPropertyValue, false);
            Prop.SetOrd(Object, mask);
            return;
        }
        case TPropKind::Float:
            Prop.SetFloat(Object, ReadFloat());
            return;
        case TPropKind::Int64:
            Prop.SetOrd(Object, ReadInt64());
            return;
        case TPropKind::String:
            Prop.SetText(Object, ReadString());
            return;
        case TPropKind::Event: {
            const quint8 t = ReadByte();
            // An event is kept as the name of its handler; nil clears it to an empty text.
            if (t == quint8(TValueType::vaNil))
                Prop.SetText(Object, QString());
            else if (t == quint8(TValueType::vaIdent))
                Prop.SetText(Object, ReadShortText());
            else
                Reject(t);
            return;
        }
        case TPropKind::StringList:
        case TPropKind::Object: {
            // An owned object cannot be replaced; nil leaves it as it is.
            const quint8 t = ReadByte();
            if (t != quint8(TValueType::vaNil))
                Reject(t);
            return;
        }
        case TPropKind::Collection: {
            const quint8 t = ReadByte();
            if (t == quint8(TValueType::vaNil))
                return;
            if (t != quint8(TValueType::vaCollection))
                Reject(t);
            ReadCollectionItems(Prop.GetCollection(Object));
            return;
        }
        case TPropKind::Component: {
            const quint8 t = ReadByte();
            if (t == quint8(TValueType::vaNil)) {
                Prop.SetRef(Object, nullptr);
                return;
            }
            if (t != quint8(TValueType::vaIdent))
                Reject(t);
            // Resolved after the whole record, when every named component exists.
            fixups.push_back({&Object, &Prop, ReadShortText()});
            return;
        }
        }
    }

    // Ignores case and returns the first match, or -1 when there is none.
    static qsizetype IndexOf(const QStringList &Names, const QString &Name)
    {
        for (qsizetype i = 0; i < Names.size(); ++i)
            if (Names.at(i).compare(Name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    void ReadCollectionItems(TCollection *Collection)
    {
        if (!Collection) {
            // The collection code is consumed already, so its payload can be skipped from here and
            // the failure stays recoverable.
            SkipPayload(quint8(TValueType::vaCollection));
            fail(StreamMessages::InvalidPropertyValue, false);
        }
        DepthGuard g(*this);
        bool first = true;
        while (PeekByte() != 0) {
            const quint8 t = PeekByte();
            if (t == quint8(TValueType::vaInt8) || t == quint8(TValueType::vaInt16)
                || t == quint8(TValueType::vaInt32))
                ReadInteger(); // item index: not needed
            if (ReadByte() != quint8(TValueType::vaList))
                fail(StreamMessages::InvalidPropertyValue, true);
            // Existing items go only when the first stored item arrives, so a stored collection
            // without items leaves them as they are. The fixups must be dropped before Clear,
            // while the objects can still be walked.
            if (first) {
                DropFixupsInside(*Collection);
                Collection->Clear();
                first = false;
            }
            ReadPropertyEntries(Collection->AddItem());
        }
        ReadByte();
    }

    // Gathers the object and what hangs below it through object properties, collection properties
    // and collection items. Component references are not followed. Seen also ends the recursion
    // when objects refer back to each other.
    static void CollectReachable(TPersistent *Object, QSet<TPersistent *> &Seen)
    {
        if (!Object || Seen.contains(Object))
            return;
        Seen.insert(Object);
        for (const TPropInfo *p : Object->ClassInfo().Properties()) {
            if (p->Kind == TPropKind::Object)
                CollectReachable(p->GetObject(*Object), Seen);
            else if (p->Kind == TPropKind::Collection)
                CollectReachable(p->GetCollection(*Object), Seen);
        }
        if (auto *c = dynamic_cast<TCollection *>(Object))
            for (int i = 0; i < c->Count(); ++i)
                CollectReachable(&c->ItemAt(i), Seen);
    }

    // Items about to be cleared must not be written to when references are resolved.
    void DropFixupsInside(TCollection &Collection)
    {
        // With no fixups waiting or no items present, the walk over the whole object tree is
        // saved.
        if (fixups.empty() || Collection.Count() == 0)
            return;
        QSet<TPersistent *> seen;
        for (int i = 0; i < Collection.Count(); ++i)
            CollectReachable(&Collection.ItemAt(i), seen);
        std::erase_if(fixups, [&](const Fixup &f) { return seen.contains(f.object); });
    }

    // --- components --------------------------------------------------------------------------

    void ReadSignature()
    {
        char sig[4];
        if (dev.read(sig, 4) != 4)
            fail(StreamMessages::ReadError, true);
        if (sig[0] != 'T' || sig[1] != 'P' || sig[2] != 'F' || sig[3] != '0')
            fail(StreamMessages::InvalidStreamFormat, true);
    }

    // Optional flag prefix (inherited, child position, inline); the flags change nothing here.
    void ReadPrefix()
    {
        // The same position may hold the length byte of a class name, and only the upper four bits
        // tell them apart. 0x07 starts a name of 7 bytes and stays unread; 0xF2 is a prefix, and
        // its bit 0x02 announces a position value. A class name of 240 bytes or more could not be
        // told from a prefix.
        const quint8 b = PeekByte();
        if ((b & 0xF0) != 0xF0)
            return;
        ReadByte();
        if (b & 0x02) {
            const quint8 t = ReadByte();
            if (t != quint8(TValueType::vaInt8) && t != quint8(TValueType::vaInt16)
                && t != quint8(TValueType::vaInt32))
                fail(StreamMessages::InvalidStreamFormat, true);
            ReadIntegerPayload(t, false);
        }
    }

    void ReadComponentBody(TComponent &Component, const QString &Name)
    {
        Component.SetComponentName(Name);
        Component.SetLoading(true);
        // Registered before any property is read, so that Abandon also reaches a component whose
        // body fails halfway.
        loaded.push_back(&Component);
        TComponent *outer = context;
        context = &Component;
        ReadPropertyEntries(Component);
        // Each open component body holds one guard while its children are read, even if it has
        // none. A chain of 64 components including the root passes, and the 65th fails.
        DepthGuard g(*this);
        while (PeekByte() != 0)
            ReadChild(Component);
        ReadByte();
        // Skipped when a failure unwinds through here; Abandon then resets the context.
        context = outer;
    }

    void ReadChild(TComponent &Parent)
    {
        ReadPrefix();
        const QString className = ReadShortText();
        const QString name = ReadShortText();
        TComponent *child = nullptr;
        // A component of the same name and class that the root already knows is filled in place.
        // If the class differs, the match is ignored and a new component is created.
        if (TComponent *existing = root->FindComponent(name))
            if (existing->ClassName().compare(className, Qt::CaseInsensitive) == 0)
                child = existing;
        if (!child) {
            const TComponentFactory factory = FindClass(className);
            if (!factory)
                throw TReadFailure{msg(StreamMessages::ClassNotFound).arg(className), true, true};
            // The new component gets the root as owner whatever its depth, while the parent
            // decides how to take it in and returns the object to fill.
            child = Parent.InsertStreamChild(factory(root));
            if (!child)
                throw TReadFailure{msg(StreamMessages::ClassNotFound).arg(className), true, true};
        }
        ReadComponentBody(*child, name);
    }

    // Knows "Owner" for the root, a plain name looked up in the root, and a name with a dot. With
    // a root called Form1, "Form1.Button1" looks for Button1 in the root, and "Frame1.Owner" gives
    // Frame1 itself. Only the first dot splits the text. Null means that nothing was found.
    TComponent *Resolve(const QString &Text) const
    {
        auto same = [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        };
        if (same(Text, QStringLiteral("Owner")))
            return root;
        const qsizetype dot = Text.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return root->FindComponent(Text);
        const QString first = Text.left(dot);
        const QString second = Text.mid(dot + 1);
        TComponent *base = same(first, root->ComponentName()) ? root : root->FindComponent(first);
        if (!base)
            return nullptr;
        if (same(second, QStringLiteral("Owner")))
            return base;
        return base->FindComponent(second);
    }

    void Finish()
    {
        // The three steps must keep their order: first all references, then the end of the loading
        // state for every component, then the Loaded calls. That way Loaded finds its references
        // set and no component of the record still loading. A reference that cannot be resolved is
        // passed over without an error.
        for (const Fixup &f : fixups)
            if (TComponent *target = Resolve(f.text))
                f.prop->SetRef(*f.object, target); // a component of another class stays unset
        fixups.clear();
        for (TComponent *c : loaded)
            c->SetLoading(false);
        // Moved out before the first Loaded call, so if one of them throws, Abandon finds an empty
        // list.
        const std::vector<TComponent *> done = std::move(loaded);
        loaded.clear();
        for (TComponent *c : done)
            c->Loaded();
    }

    // Runs after a failure, while the components still exist, and drops the plain pointers to them
    // so that the reader keeps none in these lists.
    void Abandon()
    {
        fixups.clear();
        for (TComponent *c : loaded)
            c->SetLoading(false);
        loaded.clear();
        context = nullptr;
        depth = 0;
    }

    // Turns exceptions into a result for the calls that handle a whole record. The single value
    // methods further down do not use it: their failures travel up through the calling
    // ReadDefinedProperty to ReadProperty, so code in between has to let them pass.
    template <class F>
    TStreamResult Guarded(F &&Body)
    {
        try {
            Body();
            return {};
        } catch (TReadFailure &f) {
            Abandon();
            return TStreamResult::Failure(f.Message);
        } catch (const std::exception &e) {
            Abandon();
            return TStreamResult::Failure(QString::fromLocal8Bit(e.what()));
        }
    }
};

TComponentReader::TComponentReader(QIODevice &Device) : d(std::make_unique<Impl>(Device))
{
    d->self = this;
}

// Defaulted here and not in the class, because the unique_ptr needs the complete Impl to delete
// it.
TComponentReader::~TComponentReader() = default;

TStreamResult TComponentReader::ReadRootComponent(TComponent &Root)
{
    return d->Guarded([&] {
        d->ReadSignature();
        d->ReadPrefix();
        d->ReadShortText(); // the class named in the record does not matter
        const QString name = d->ReadShortText();
        // Must be set before the body is read: ReadChild and the handling of bad properties use
        // it.
        d->root = &Root;
        d->ReadComponentBody(Root, name);
        d->Finish();
    });
}

TStreamResult TComponentReader::ReadRootComponent(std::unique_ptr<TComponent> &Created,
                                                  TComponent *Owner)
{
    // Declared outside the guarded body so that the component is still alive when Abandon ends its
    // loading state.
    std::unique_ptr<TComponent> object;
    TStreamResult r = d->Guarded([&] {
        d->ReadSignature();
        d->ReadPrefix();
        const QString className = d->ReadShortText();
        const QString name = d->ReadShortText();
        const TComponentFactory factory = FindClass(className);
        if (factory)
            object = factory(Owner);
        if (!object)
            throw TReadFailure{msg(StreamMessages::ClassNotFound).arg(className), true, true};
        d->root = object.get();
        d->ReadComponentBody(*object, name);
        d->Finish();
    });
    // The caller's pointer changes only on success; after a failure the half-read component is
    // destroyed on return.
    if (r)
        Created = std::move(object);
    return r;
}

TStreamResult TComponentReader::SkipRecord()
{
    return d->Guarded([&] {
        d->ReadSignature();
        // A std::function, because the lambda has to call itself for children. It follows the
        // layout of ReadComponentBody but creates nothing and looks up no class, so records with
        // unknown classes can be passed over too.
        std::function<void()> skipEntry = [&] {
            d->ReadPrefix();
            d->ReadShortText();
            d->ReadShortText();
            d->SkipPropertyEntries();
            Impl::DepthGuard g(*d);
            while (d->PeekByte() != 0)
                skipEntry();
            d->ReadByte();
        };
        skipEntry();
    });
}

TValueType TComponentReader::NextValue()
{
    // The byte is cast without a check, so the result may be a code that TValueType does not name.
    return TValueType(d->PeekByte());
}

// Consumes only the type byte. The caller then has to read the payload itself, for instance with
// ReadShortText after vaString or vaIdent.
TValueType TComponentReader::ReadValue()
{
    return TValueType(d->ReadByte());
}

qint64 TComponentReader::ReadInteger()
{
    return d->ReadInteger();
}

qint64 TComponentReader::ReadInt64()
{
    return d->ReadInt64();
}

double TComponentReader::ReadFloat()
{
    return d->ReadFloat();
}

QString TComponentReader::ReadString()
{
    return d->ReadString();
}

QString TComponentReader::ReadIdent()
{
    return d->ReadIdent();
}

bool TComponentReader::ReadBoolean()
{
    const quint8 t = d->ReadByte();
    if (t == quint8(TValueType::vaTrue))
        return true;
    if (t == quint8(TValueType::vaFalse))
        return false;
    d->Reject(t);
}

QByteArray TComponentReader::ReadBinary()
{
    const quint8 t = d->ReadByte();
    if (t != quint8(TValueType::vaBinary))
        d->Reject(t);
    // The payload is a 32-bit length followed by raw bytes, which are returned undecoded.
    return d->ReadBytes(d->ReadLE<quint32>());
}

// Opens a list that is then read value by value until EndOfList is true and closed with
// ReadListEnd.
void TComponentReader::ReadListBegin()
{
    const quint8 t = d->ReadByte();
    if (t != quint8(TValueType::vaList))
        d->Reject(t);
}

bool TComponentReader::EndOfList()
{
    return d->PeekByte() == 0;
}

void TComponentReader::ReadListEnd()
{
    // Anything but the closing zero means that elements were left unread. The stream then stands
    // inside the list, so the failure is fatal.
    if (d->ReadByte() != 0)
        fail(StreamMessages::InvalidPropertyValue, true);
}

void TComponentReader::SkipValue()
{
    d->SkipValue();
}

// Reads length and text without a type byte, as the names inside a set are stored; ReadString is
// the call for a complete string value.
QString TComponentReader::ReadShortText()
{
    return d->ReadShortText();
}
