#include "uComponentStream.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// --- byte helpers for hand-written records ----------------------------------------------------

QByteArray H(const char *Hex)
{
    return QByteArray::fromHex(QByteArray(Hex).replace(' ', ""));
}

// Short text: length byte and the Latin-1 bytes.
QByteArray S(const char *Text)
{
    QByteArray b(Text);
    return char(b.size()) + b;
}

// --- classes under test -----------------------------------------------------------------------

enum TFarbe { fRot, fGruen, fBlau };

// Every value code at its boundaries.
class TGolden : public TComponent
{
public:
    OB_STORED_CLASS
    using TComponent::TComponent;
    qint32 A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 5, Ende = 0;
    QString Leer, Kurz, Lang, Umlaut, Breit;
    double Wert = 0;
    bool Aktiv = true;
    TFarbe Farbe = fRot;
    quint32 Stil = 0;
    QStringList Zeilen;
    qint64 Gross = 0;
};

const TClassInfo &TGolden::StaticClassInfo()
{
    using P = TProps<TGolden>;
    static const TClassInfo info("TGolden", &TComponent::StaticClassInfo(),
                                 {
                                     P::Integer("A", &TGolden::A),
                                     P::Integer("B", &TGolden::B),
                                     P::Integer("C", &TGolden::C),
                                     P::Integer("D", &TGolden::D),
                                     P::Integer("E", &TGolden::E),
                                     P::Integer("F", &TGolden::F),
                                     P::Integer("G", &TGolden::G).Default(5),
                                     P::String("Leer", &TGolden::Leer),
                                     P::String("Kurz", &TGolden::Kurz),
                                     P::String("Lang", &TGolden::Lang),
                                     P::String("Umlaut", &TGolden::Umlaut),
                                     P::Float("Wert", &TGolden::Wert),
                                     P::Boolean("Aktiv", &TGolden::Aktiv),
                                     P::Enum("Farbe", &TGolden::Farbe, {"fRot", "fGruen", "fBlau"}),
                                     P::Set("Stil", &TGolden::Stil, {"fRot", "fGruen", "fBlau"}),
                                     P::Strings("Zeilen", &TGolden::Zeilen),
                                     P::Int64("Gross", &TGolden::Gross),
                                     P::String("Breit", &TGolden::Breit),
                                     P::Integer("Ende", &TGolden::Ende),
                                 });
    return info;
}

void FillGolden(TGolden &g)
{
    g.A = 127;
    g.B = 128;
    g.C = -128;
    g.D = -129;
    g.E = 32767;
    g.F = 32768;
    g.G = 5; // the declared default: left out
    g.Kurz = QString(255, QLatin1Char('a'));
    g.Lang = QString(256, QLatin1Char('b'));
    g.Umlaut = QString::fromUtf8("Müß€");
    g.Wert = 100.0;
    g.Aktiv = false;
    g.Farbe = fBlau;
    g.Stil = (1u << fRot) | (1u << fBlau);
    g.Zeilen = {QStringLiteral("x"), QStringLiteral("yz")};
    g.Gross = qint64(1) << 40;
    g.Breit = QString::fromUtf8("Ł");
    g.Ende = 0;
}

QByteArray GoldenBytes()
{
    return H("54 50 46 30") + S("TGolden") + H("00")             //
           + S("A") + H("02 7F")                                 // 127
           + S("B") + H("03 80 00")                              // 128
           + S("C") + H("02 80")                                 // -128
           + S("D") + H("03 7F FF")                              // -129
           + S("E") + H("03 FF 7F")                              // 32767
           + S("F") + H("04 00 80 00 00")                        // 32768
           + S("Kurz") + H("06 FF") + QByteArray(255, 'a')        // 255 bytes: short text
           + S("Lang") + H("0C 00 01 00 00") + QByteArray(256, 'b') // 256 bytes: long text
           + S("Umlaut") + H("06 04 4D FC DF 80")                // Windows-1252
           + S("Wert") + H("05 00 00 00 00 00 00 00 C8 05 40")   // 100.0 extended
           + S("Aktiv") + H("08")                                // False is written
           + S("Farbe") + H("07") + S("fBlau")                   // enumeration
           + S("Stil") + H("0B") + S("fRot") + S("fBlau") + H("00") // set
           + S("Zeilen.Strings") + H("01 06 01 78 06 02 79 7A 00") // string list
           + S("Gross") + H("13 00 00 00 00 00 01 00 00")        // 2^40: 64-bit
           + S("Breit") + H("12 01 00 00 00 41 01")              // beyond Windows-1252
           + S("Ende") + H("02 00")                              // 0 without default
           + H("00 00");
}

QByteArray Write(const TComponent &c)
{
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    const TStreamResult r = WriteComponentRecord(b, c);
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    return b.data();
}

TStreamResult ReadInto(const QByteArray &Data, TComponent &c, qint64 *Pos = nullptr)
{
    QBuffer b;
    b.setData(Data);
    b.open(QIODevice::ReadOnly);
    const TStreamResult r = ReadComponentRecord(b, c);
    if (Pos)
        *Pos = b.pos();
    return r;
}

} // namespace

TEST(ComponentStream, GoldenRecordIsByteExact)
{
    TGolden g;
    FillGolden(g);
    const QByteArray written = Write(g);
    const QByteArray expected = GoldenBytes();
    EXPECT_EQ(written.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST(ComponentStream, GoldenRecordReadsIntoObjectWithOtherDefaults)
{
    TGolden g;
    g.G = 99;                        // left out of the record: keeps this value
    g.Leer = QStringLiteral("bleibt");
    g.SetTag(7);
    g.Aktiv = true;
    g.Zeilen = {QStringLiteral("alt")};
    g.Wert = -1;
    qint64 pos = -1;
    const QByteArray data = GoldenBytes();
    const TStreamResult r = ReadInto(data, g, &pos);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(pos, data.size());
    EXPECT_EQ(g.A, 127);
    EXPECT_EQ(g.B, 128);
    EXPECT_EQ(g.C, -128);
    EXPECT_EQ(g.D, -129);
    EXPECT_EQ(g.E, 32767);
    EXPECT_EQ(g.F, 32768);
    EXPECT_EQ(g.G, 99);
    EXPECT_EQ(g.Leer, QStringLiteral("bleibt"));
    EXPECT_EQ(g.Tag(), 7);
    EXPECT_EQ(g.Kurz, QString(255, QLatin1Char('a')));
    EXPECT_EQ(g.Lang, QString(256, QLatin1Char('b')));
    EXPECT_EQ(g.Umlaut, QString::fromUtf8("Müß€"));
    EXPECT_EQ(g.Wert, 100.0);
    EXPECT_FALSE(g.Aktiv);
    EXPECT_EQ(g.Farbe, fBlau);
    EXPECT_EQ(g.Stil, (1u << fRot) | (1u << fBlau));
    EXPECT_EQ(g.Zeilen, QStringList({QStringLiteral("x"), QStringLiteral("yz")}));
    EXPECT_EQ(g.Gross, qint64(1) << 40);
    EXPECT_EQ(g.Breit, QString::fromUtf8("Ł"));
}

TEST(ComponentStream, ObjectWithAllDefaultsIsSignatureNamesAndTwoZeros)
{
    TComponent c;
    EXPECT_EQ(Write(c), H("54 50 46 30") + S("TComponent") + H("00 00 00"));
    c.SetComponentName(QStringLiteral("Knoten"));
    EXPECT_EQ(Write(c), H("54 50 46 30") + S("TComponent") + S("Knoten") + H("00 00"));
}

TEST(ComponentStream, TextsThatFitKeepCodes6And12AndOthersUseWideText)
{
    TGolden g;
    g.Kurz = QString::fromUtf8("Łódź – 日本");
    g.Lang = QString(300, QChar(0x20AC)); // the euro sign fits: long text of 300 bytes
    const QByteArray data = Write(g);
    EXPECT_TRUE(data.contains(S("Lang") + H("0C 2C 01 00 00") + QByteArray(300, char(0x80))));
    QByteArray wide = S("Kurz") + H("12") + H("09 00 00 00"); // nine UTF-16 units
    for (QChar ch : g.Kurz)
        wide += char(ch.unicode() & 0xFF) + QByteArray(1, char(ch.unicode() >> 8));
    EXPECT_TRUE(data.contains(wide));
    TGolden back;
    ASSERT_TRUE(ReadInto(data, back).Ok);
    EXPECT_EQ(back.Kurz, g.Kurz);
    EXPECT_EQ(back.Lang, g.Lang);
}

TEST(ComponentStream, ShortTextOfLongNamesIsCutAt255Bytes)
{
    TComponent c;
    c.SetComponentName(QString(300, QLatin1Char('n')));
    const QByteArray data = Write(c);
    EXPECT_EQ(data, H("54 50 46 30") + S("TComponent") + H("FF") + QByteArray(255, 'n') + H("00 00"));
}

TEST(ComponentStream, ReadsIntegerValuesIntoFloatAndAcceptsOtherClassNames)
{
    TGolden g;
    const QByteArray data = H("54 50 46 30") + S("TIrgendwas") + S("Obj1") + S("Wert")
                            + H("03 E8 03") + H("00 00");
    ASSERT_TRUE(ReadInto(data, g).Ok);
    EXPECT_EQ(g.Wert, 1000.0);
    EXPECT_EQ(g.ComponentName(), QStringLiteral("Obj1"));
}

TEST(ComponentStream, BooleanTrueIsCode9AndDefaultTrueIsLeftOut)
{
    TGolden g;
    g.Aktiv = true;
    EXPECT_TRUE(Write(g).contains(S("Aktiv") + H("09")));
}

// --- read failures -----------------------------------------------------------------------------

struct ReadErrorCase
{
    const char *what;
    QByteArray body; // property entries of a TGolden record named by `name`
    const char *name;
    const char *expected;
};

TEST(ComponentStream, ReadErrorsNameObjectPathAndMessage)
{
    const QByteArray head = H("54 50 46 30") + S("TGolden");
    const std::vector<ReadErrorCase> cases = {
        {"unknown property", S("Xyz") + H("02 01"), "",
         "Fehler beim Lesen von TGolden.Xyz: Eigenschaft existiert nicht"},
        {"integer into a text", S("Kurz") + H("02 01"), "Obj1",
         "Fehler beim Lesen von Obj1.Kurz: Ungültiger Wert der Eigenschaft"},
        {"unknown enumeration name", S("Farbe") + H("07") + S("fLila"), "",
         "Fehler beim Lesen von TGolden.Farbe: Ungültiger Wert der Eigenschaft"},
        {"unknown set member", S("Stil") + H("0B") + S("fLila") + H("00"), "",
         "Fehler beim Lesen von TGolden.Stil: Ungültiger Wert der Eigenschaft"},
        {"text into an integer", S("A") + H("06 01 41"), "",
         "Fehler beim Lesen von TGolden.A: Ungültiger Wert der Eigenschaft"},
        {"64-bit value into an integer", S("A") + H("13 00 00 00 00 01 00 00 00"), "",
         "Fehler beim Lesen von TGolden.A: Ungültiger Wert der Eigenschaft"},
        {"path through a plain value", S("A.B") + H("02 01"), "",
         "Fehler beim Lesen von TGolden.A.B: Ungültiger Pfad für Eigenschaft"},
        {"path through an unknown name", S("Nix.B") + H("02 01"), "",
         "Fehler beim Lesen von TGolden.Nix.B: Ungültiger Pfad für Eigenschaft"},
        {"string list with another inner name", S("Zeilen.Text") + H("06 00"), "",
         "Fehler beim Lesen von TGolden.Zeilen.Text: Eigenschaft existiert nicht"},
        {"unknown value code", S("A") + H("55"), "",
         "Fehler beim Lesen von TGolden.A: Ungültiger Wert der Eigenschaft"},
        {"value cut off", S("Lang") + H("0C 10 00 00 00 41 42"), "",
         "Fehler beim Lesen von TGolden.Lang: Stream-Read-Fehler"},
    };
    for (const auto &c : cases) {
        TGolden g;
        const TStreamResult r = ReadInto(head + S(c.name) + c.body + H("00 00"), g);
        EXPECT_FALSE(r.Ok) << c.what;
        EXPECT_EQ(r.Error.toStdString(), std::string(c.expected)) << c.what;
    }
}

namespace {
class TReadOnlyHolder : public TComponent
{
public:
    OB_STORED_CLASS
    using TComponent::TComponent;
    qint32 Version = 3;
    qint32 GetVersion() const { return Version; }
};
const TClassInfo &TReadOnlyHolder::StaticClassInfo()
{
    using P = TProps<TReadOnlyHolder>;
    static const TClassInfo info("TReadOnlyHolder", &TComponent::StaticClassInfo(),
                                 {P::Integer("Version", &TReadOnlyHolder::GetVersion, nullptr)});
    return info;
}
} // namespace

TEST(ComponentStream, ReadOnlyPropertyIsNeverWrittenAndFailsToRead)
{
    TReadOnlyHolder h;
    EXPECT_EQ(Write(h), H("54 50 46 30") + S("TReadOnlyHolder") + H("00 00 00"));
    const TStreamResult r =
        ReadInto(H("54 50 46 30") + S("TReadOnlyHolder") + H("00") + S("Version") + H("02 05 00 00"), h);
    EXPECT_EQ(r.Error.toStdString(),
              "Fehler beim Lesen von TReadOnlyHolder.Version: Eigenschaft kann nur gelesen werden");
}

TEST(ComponentStream, WrongSignatureIsInvalidStreamFormat)
{
    TGolden g;
    EXPECT_EQ(ReadInto(H("54 50 46 31") + S("TGolden") + H("00 00 00"), g).Error.toStdString(),
              "Ungültiges Stream-Format");
    EXPECT_EQ(ReadInto(H("54 50"), g).Error.toStdString(), "Stream-Read-Fehler");
    EXPECT_EQ(ReadInto(QByteArray(), g).Error.toStdString(), "Stream-Read-Fehler");
}

TEST(ComponentStream, EveryTruncationOfAValidRecordFailsCleanly)
{
    TGolden g;
    FillGolden(g);
    const QByteArray full = Write(g);
    for (qsizetype n = 0; n < full.size(); ++n) {
        TGolden target;
        const TStreamResult r = ReadInto(full.left(n), target);
        EXPECT_FALSE(r.Ok) << "cut at " << n;
        EXPECT_TRUE(r.Error.endsWith(QStringLiteral("Stream-Read-Fehler"))) << r.Error.toStdString();
        QBuffer b;
        b.setData(full.left(n));
        b.open(QIODevice::ReadOnly);
        EXPECT_FALSE(SkipComponentRecord(b).Ok) << "skip cut at " << n;
    }
}

TEST(ComponentStream, DamagedLengthsAndNestingFailWithoutHugeAllocation)
{
    const QByteArray head = H("54 50 46 30") + S("TGolden") + H("00");
    struct Case
    {
        const char *what;
        QByteArray body;
        bool skipFails = true; // a well-formed value of the wrong kind still skips
    };
    const std::vector<Case> cases = {
        {"long text of 4 GB", S("Lang") + H("0C FF FF FF FF 41")},
        {"wide text of 2^32 units", S("Breit") + H("12 FF FF FF FF 41 00")},
        {"binary of 4 GB", S("Unbekannt") + H("0A FF FF FF 7F")},
        {"set without end", S("Stil") + H("0B 04") + "fRot" + H("05") + "fB"},
        {"list nested far too deep", S("Zeilen.Strings") + QByteArray(100000, char(1))},
        {"unknown value in a skipped list", S("Unbekannt") + H("01 02 01 66 00")},
        {"collection without item marker", S("Unbekannt") + H("0E 05 00")},
        {"string list holding an integer", S("Zeilen.Strings") + H("01 02 01 00"), false},
        {"children nested far too deep",
         QByteArray(1, 0) + [] {
             QByteArray b;
             for (int i = 0; i < 5000; ++i)
                 b += S("TComponent") + H("00 00");
             return b;
         }()},
    };
    RegisterClass<TComponent>();
    for (const auto &c : cases) {
        TGolden g;
        const TStreamResult r = ReadInto(head + c.body + H("00 00"), g);
        EXPECT_FALSE(r.Ok) << c.what;
        EXPECT_FALSE(r.Error.isEmpty()) << c.what;
        QBuffer b;
        b.setData(head + c.body + H("00 00"));
        b.open(QIODevice::ReadOnly);
        EXPECT_EQ(SkipComponentRecord(b).Ok, !c.skipFails) << c.what;
    }
    UnRegisterClass(QStringLiteral("TComponent"));
}

TEST(ComponentStream, PositionIsBehindTheRecordAndRecordsFollowEachOther)
{
    TGolden first;
    FillGolden(first);
    TGolden second;
    second.A = 42;
    second.SetComponentName(QStringLiteral("Zweiter"));
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("zwei.bin")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(AppendComponentRecord(f, first).Ok);
    const qint64 firstSize = f.size();
    ASSERT_TRUE(AppendComponentRecord(f, second).Ok);
    f.write("Rest");
    f.seek(0);
    TGolden a, b;
    ASSERT_TRUE(ReadComponentRecord(f, a).Ok);
    EXPECT_EQ(f.pos(), firstSize);
    ASSERT_TRUE(ReadComponentRecord(f, b).Ok);
    EXPECT_EQ(b.A, 42);
    EXPECT_EQ(b.ComponentName(), QStringLiteral("Zweiter"));
    EXPECT_EQ(f.read(4), QByteArray("Rest"));

    f.seek(0);
    ASSERT_TRUE(SkipComponentRecord(f).Ok);
    EXPECT_EQ(f.pos(), firstSize);
}

// --- extended float ----------------------------------------------------------------------------

namespace {
QByteArray Ext(double v)
{
    unsigned char b[10];
    DoubleToExtended(v, b);
    return QByteArray(reinterpret_cast<const char *>(b), 10);
}
double FromExt(const QByteArray &b)
{
    return ExtendedToDouble(reinterpret_cast<const unsigned char *>(b.constData()));
}
} // namespace

TEST(ExtendedFloat, KnownValues)
{
    struct Case
    {
        double value;
        const char *bytes;
    };
    const std::vector<Case> cases = {
        {1.0, "00 00 00 00 00 00 00 80 FF 3F"},
        {100.0, "00 00 00 00 00 00 00 C8 05 40"},
        {0.1, "00 D0 CC CC CC CC CC CC FB 3F"},
        {-2.5, "00 00 00 00 00 00 00 A0 00 C0"},
        {0.0, "00 00 00 00 00 00 00 00 00 00"},
        {-0.0, "00 00 00 00 00 00 00 00 00 80"},
        {std::numeric_limits<double>::denorm_min(), "00 00 00 00 00 00 00 80 CD 3B"},
        {std::numeric_limits<double>::min(), "00 00 00 00 00 00 00 80 01 3C"},
        {std::numeric_limits<double>::max(), "00 F8 FF FF FF FF FF FF FE 43"},
        {-std::numeric_limits<double>::infinity(), "00 00 00 00 00 00 00 80 FF FF"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Ext(c.value), H(c.bytes)) << c.value;
        const double back = FromExt(H(c.bytes));
        EXPECT_EQ(std::memcmp(&back, &c.value, sizeof(double)), 0) << c.value;
    }
    EXPECT_TRUE(std::isnan(FromExt(Ext(std::numeric_limits<double>::quiet_NaN()))));
}

TEST(ExtendedFloat, ValuesBeyondDoubleRoundToNearestEven)
{
    struct Case
    {
        const char *bytes;
        double expected;
    };
    const double ulp = std::ldexp(1.0, -52);
    const std::vector<Case> cases = {
        {"00 04 00 00 00 00 00 80 FF 3F", 1.0},             // half an ulp above 1: tie, even
        {"01 04 00 00 00 00 00 80 FF 3F", 1.0 + ulp},       // just above half
        {"00 0C 00 00 00 00 00 80 FF 3F", 1.0 + 2 * ulp},   // 1.5 ulp: tie to even
        {"FF FF FF FF FF FF FF FF FF 3F", 2.0},             // rounds up into the next binade
        {"00 00 00 00 00 00 00 80 FE 7F", std::numeric_limits<double>::infinity()}, // too large
        {"00 00 00 00 00 00 00 80 01 00", 0.0},             // far below the subnormals
        {"00 00 00 00 00 00 00 80 CC 3B", 0.0},             // exactly half the smallest: even
        {"01 00 00 00 00 00 00 80 CC 3B", std::numeric_limits<double>::denorm_min()},
        {"00 00 00 00 00 00 00 C0 CD 3B", 2 * std::numeric_limits<double>::denorm_min()}, // 1.5: even
        {"00 00 00 00 00 00 00 40 FF 3F", 0.5},             // unnormal: integer bit clear
        {"00 00 00 00 00 00 00 00 FF 3F", 0.0},             // zero mantissa
    };
    for (const auto &c : cases)
        EXPECT_EQ(FromExt(H(c.bytes)), c.expected) << c.bytes;
}

TEST(ExtendedFloat, RandomDoublesRoundTripExactly)
{
    std::mt19937_64 rng(20261217);
    for (int i = 0; i < 200000; ++i) {
        const quint64 bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isnan(v))
            continue;
        const double back = FromExt(Ext(v));
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << std::hexfloat << v;
    }
    std::uniform_real_distribution<double> dist(-1e6, 1e6);
    for (int i = 0; i < 10000; ++i) {
        const double v = dist(rng);
        ASSERT_EQ(FromExt(Ext(v)), v);
    }
}

// --- nested objects, collections, references, children, hooks ---------------------------------

namespace {
class TRahmen : public TNestedPersistent
{
public:
    OB_STORED_CLASS
    qint32 Breite = 1;
    bool Oben = false;
    qint32 Farbe = 0;
};
const TClassInfo &TRahmen::StaticClassInfo()
{
    using P = TProps<TRahmen>;
    static const TClassInfo info("TRahmen", &TNestedPersistent::StaticClassInfo(),
                                 {
                                     P::Integer("Breite", &TRahmen::Breite).Default(1),
                                     P::Boolean("Oben", &TRahmen::Oben).Default(false),
                                     P::Integer("Farbe", &TRahmen::Farbe)
                                         .Default(0)
                                         .Idents({{0, QStringLiteral("clBlack")},
                                                  {0xFF, QStringLiteral("clRed")}}),
                                 });
    return info;
}

class TPosten : public TNestedPersistent
{
public:
    OB_STORED_CLASS
    QString Text;
    double Preis = 0;
};
const TClassInfo &TPosten::StaticClassInfo()
{
    using P = TProps<TPosten>;
    static const TClassInfo info("TPosten", &TNestedPersistent::StaticClassInfo(),
                                 {P::String("Text", &TPosten::Text), P::Float("Preis", &TPosten::Preis)});
    return info;
}

class TBlatt : public TComponent
{
public:
    OB_STORED_CLASS
    using TComponent::TComponent;
    TRahmen Rahmen;
    std::unique_ptr<TRahmen> Zweitrahmen = std::make_unique<TRahmen>();
    TCollectionOf<TPosten> Posten;
    TComponent *Partner = nullptr;
    QString OnDruck;
    QChar Trenner = QLatin1Char(';');
    int LoadedCalls = 0;
    bool SkipBadProperties = false;
    QStringList Errors;
    void Loaded() override
    {
        TComponent::Loaded();
        ++LoadedCalls;
    }
    bool ReadError(const QString &Message) override
    {
        Errors << Message;
        return SkipBadProperties;
    }
};
const TClassInfo &TBlatt::StaticClassInfo()
{
    using P = TProps<TBlatt>;
    static const TClassInfo info(
        "TBlatt", &TComponent::StaticClassInfo(),
        {
            P::Object("Rahmen", &TBlatt::Rahmen),
            P::Object("Zweitrahmen", &TBlatt::Zweitrahmen),
            P::Collection("Posten", &TBlatt::Posten),
            P::Component("Partner", &TBlatt::Partner),
            P::Event("OnDruck", &TBlatt::OnDruck),
            P::Char("Trenner", &TBlatt::Trenner).Default(QLatin1Char(';')),
        });
    return info;
}
} // namespace

TEST(ComponentStream, NestedObjectsCollectionsEventsAndCharacters)
{
    TBlatt b;
    b.Rahmen.Breite = 3;
    b.Rahmen.Farbe = 0xFF;
    b.Zweitrahmen->Oben = true;
    b.Posten.AddItem().Text = QStringLiteral("Rohr");
    b.Posten.AddItem().Preis = 2.5;
    b.OnDruck = QStringLiteral("DruckHandler");
    b.Trenner = QLatin1Char('@');
    b.DesignInfo = 10 | (20u << 16);
    const QByteArray data = Write(b);
    const QByteArray expected =
        H("54 50 46 30") + S("TBlatt") + H("00")                       //
        + S("Rahmen.Breite") + H("02 03")                              // nested path
        + S("Rahmen.Farbe") + H("07") + S("clRed")                     // name table
        + S("Zweitrahmen.Oben") + H("09")                              //
        + S("Posten") + H("0E") + H("01") + S("Text") + H("06 04") + "Rohr" + H("00") //
        + H("01") + S("Preis") + H("05 00 00 00 00 00 00 00 A0 00 40") + H("00") + H("00") //
        + S("OnDruck") + H("07") + S("DruckHandler")                   //
        + S("Trenner") + H("06 01 40")                                 //
        + S("Left") + H("02 0A") + S("Top") + H("02 14")               // design position
        + H("00 00");
    EXPECT_EQ(data.toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    TBlatt back;
    back.Posten.AddItem().Text = QStringLiteral("alt");
    ASSERT_TRUE(ReadInto(data, back).Ok);
    EXPECT_EQ(back.Rahmen.Breite, 3);
    EXPECT_EQ(back.Rahmen.Farbe, 0xFF);
    EXPECT_TRUE(back.Zweitrahmen->Oben);
    ASSERT_EQ(back.Posten.Count(), 2); // cleared before the first item
    EXPECT_EQ(back.Posten.ItemAt(0).Text, QStringLiteral("Rohr"));
    EXPECT_EQ(back.Posten.ItemAt(1).Preis, 2.5);
    EXPECT_EQ(back.OnDruck, QStringLiteral("DruckHandler"));
    EXPECT_EQ(back.Trenner, QLatin1Char('@'));
    EXPECT_EQ(back.DesignInfo, 10 | (20u << 16));
    EXPECT_EQ(back.LoadedCalls, 1);
    EXPECT_FALSE(back.IsLoading());
}

TEST(ComponentStream, EmptyCollectionIsWrittenAndKeepsItemsOnReading)
{
    TBlatt b;
    const QByteArray data = Write(b);
    EXPECT_EQ(data, H("54 50 46 30") + S("TBlatt") + H("00") + S("Posten") + H("0E 00") + H("00 00"));
    TBlatt back;
    back.Posten.AddItem();
    ASSERT_TRUE(ReadInto(data, back).Ok);
    EXPECT_EQ(back.Posten.Count(), 1);
}

TEST(ComponentStream, ReferencesAreResolvedAfterTheRecord)
{
    TBlatt root;
    root.SetComponentName(QStringLiteral("Wurzel"));
    TComponent owned(&root);
    owned.SetComponentName(QStringLiteral("Kind"));
    root.Partner = &owned;
    QByteArray data = Write(root);
    EXPECT_TRUE(data.contains(S("Partner") + H("07") + S("Kind")));

    root.Partner = &root;
    EXPECT_TRUE(Write(root).contains(S("Partner") + H("07") + S("Owner")));

    TComponent unnamed(&root);
    root.Partner = &unnamed; // unnamed owned part: no entry at all
    EXPECT_FALSE(Write(root).contains(S("Partner")));

    TBlatt target;
    target.SetComponentName(QStringLiteral("Wurzel"));
    TComponent kind(&target);
    kind.SetComponentName(QStringLiteral("KIND"));
    ASSERT_TRUE(ReadInto(data, target).Ok);
    EXPECT_EQ(target.Partner, &kind);
}

TEST(ComponentStream, ChildrenAreCreatedFromRegisteredClassesAndWrittenAgain)
{
    RegisterClass<TBlatt>();
    TBlatt parent;
    const QByteArray data = H("54 50 46 30") + S("TBlatt") + S("Form") + H("00")     //
                            + H("F2 02 00") + S("TBlatt") + S("Seite1") + S("OnDruck") + H("07")
                            + S("Los") + H("00 00")                                     //
                            + S("TBlatt") + S("Seite2") + H("00 00")                    //
                            + H("00");
    qint64 pos = 0;
    const TStreamResult r = ReadInto(data, parent, &pos);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(pos, data.size());
    ASSERT_EQ(parent.StreamChildren().size(), 2u);
    auto *first = dynamic_cast<TBlatt *>(parent.StreamChildren()[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ComponentName(), QStringLiteral("Seite1"));
    EXPECT_EQ(first->OnDruck, QStringLiteral("Los"));
    EXPECT_EQ(first->Owner(), &parent);
    EXPECT_EQ(first->LoadedCalls, 1);

    // Written again without the flag prefix, each child with its empty collection.
    const QByteArray again = Write(parent);
    EXPECT_TRUE(again.contains(S("TBlatt") + S("Seite1") + S("Posten") + H("0E 00") + S("OnDruck")));

    std::unique_ptr<TComponent> created;
    QBuffer b;
    b.setData(data);
    b.open(QIODevice::ReadOnly);
    ASSERT_TRUE(ReadComponentRecord(b, created).Ok);
    ASSERT_NE(dynamic_cast<TBlatt *>(created.get()), nullptr);
    EXPECT_EQ(created->ComponentName(), QStringLiteral("Form"));
    UnRegisterClass(QStringLiteral("TBlatt"));

    TBlatt other;
    EXPECT_EQ(ReadInto(data, other).Error.toStdString(), "Klasse TBlatt nicht gefunden");
}

TEST(ComponentStream, RootMaySkipPropertiesItCannotRead)
{
    TBlatt b;
    b.SkipBadProperties = true;
    const QByteArray data = H("54 50 46 30") + S("TBlatt") + H("00")          //
                            + S("Mode") + H("07") + S("pmCopy")               // unknown
                            + S("Rahmen.Breite") + H("06 01 41")              // wrong kind
                            + S("Posten") + H("0E 01") + S("Text") + H("02 05") + H("00") + H("01")
                            + S("Text") + H("06 02 4F 4B 00 00")              // item prop wrong
                            + S("Rahmen.Oben") + H("09") + H("00 00");
    const TStreamResult r = ReadInto(data, b);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_TRUE(b.Rahmen.Oben);
    ASSERT_EQ(b.Posten.Count(), 2);
    EXPECT_EQ(b.Posten.ItemAt(1).Text, QStringLiteral("OK"));
    ASSERT_EQ(b.Errors.size(), 3);
    EXPECT_EQ(b.Errors[0].toStdString(), "Fehler beim Lesen von TBlatt.Mode: Eigenschaft existiert nicht");
    EXPECT_EQ(b.Errors[1].toStdString(),
              "Fehler beim Lesen von TBlatt.Rahmen.Breite: Ungültiger Wert der Eigenschaft");
    EXPECT_EQ(b.Errors[2].toStdString(), "Fehler beim Lesen von TBlatt.Text: Ungültiger Wert der Eigenschaft");
}

TEST(ComponentStream, FailedReadRunsNoLoadedHook)
{
    TBlatt b;
    EXPECT_FALSE(ReadInto(H("54 50 46 30") + S("TBlatt") + H("00") + S("Nix") + H("02 01 00 00"), b).Ok);
    EXPECT_EQ(b.LoadedCalls, 0);
    EXPECT_FALSE(b.IsLoading());
}

TEST(ComponentStream, ResourceFrameAroundTheRecord)
{
    TGolden g;
    g.A = 1;
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    ASSERT_TRUE(WriteResourceRecord(buf, QStringLiteral("THiddenform"), g).Ok);
    const QByteArray record = Write(g);
    const QByteArray frame = H("FF 0A 00") + QByteArray("THIDDENFORM") + H("00 30 10")
                             + H("00 00 00 00");
    QByteArray expected = frame + record;
    expected[17] = char(record.size());
    EXPECT_EQ(buf.data(), expected);

    buf.seek(0);
    TGolden back;
    ASSERT_TRUE(ReadResourceRecord(buf, back).Ok);
    EXPECT_EQ(back.A, 1);
    EXPECT_EQ(buf.pos(), expected.size());

    QBuffer bad;
    bad.setData(H("FE 0A 00 41 00 30 10 00 00 00 00") + record);
    bad.open(QIODevice::ReadOnly);
    EXPECT_EQ(ReadResourceRecord(bad, back).Error.toStdString(), "Ungültiges Stream-Format");
}

TEST(ComponentStream, ResourceNameIsCutAt63Characters)
{
    TComponent c;
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    ASSERT_TRUE(WriteResourceRecord(buf, QString(80, QLatin1Char('x')), c).Ok);
    EXPECT_EQ(buf.data().mid(3, 64), QByteArray(63, 'X') + H("00"));
}

TEST(ComponentStream, PropertyOrderIsRootClassFirstAndRedeclarationTakesItsPlace)
{
    const auto &props = TGolden::StaticClassInfo().Properties();
    ASSERT_GE(props.size(), 3u);
    EXPECT_EQ(props[0]->Name, QStringLiteral("Name"));
    EXPECT_EQ(props[1]->Name, QStringLiteral("Tag"));
    EXPECT_EQ(props[2]->Name, QStringLiteral("A"));
    EXPECT_EQ(TGolden::StaticClassInfo().FindProperty(QStringLiteral("zeilen"))->Kind,
              TPropKind::StringList);
}

namespace {
// A pipe-like device: cannot seek and does not know its size.
class TPipe : public QIODevice
{
public:
    explicit TPipe(const QByteArray &Data) : m_data(Data) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_data.size() - m_pos + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *Out, qint64 Max) override
    {
        // Hands out at most 7 bytes at a time, as a slow pipe would.
        const qint64 n = std::min<qint64>({Max, 7, m_data.size() - m_pos});
        if (n > 0)
            std::memcpy(Out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};
} // namespace

TEST(ComponentStream, SequentialDevicesReadRecordsAndRefuseDamagedLengths)
{
    TGolden g;
    FillGolden(g);
    TPipe pipe(Write(g) + QByteArray("Rest"));
    TGolden back;
    const TStreamResult r = ReadComponentRecord(pipe, back);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(back.Lang, g.Lang);
    EXPECT_EQ(back.Breit, g.Breit);
    EXPECT_EQ(pipe.readAll(), QByteArray("Rest"));

    TPipe damaged(H("54 50 46 30") + S("TGolden") + H("00") + S("Lang") + H("0C FF FF FF 7F 41 42"));
    EXPECT_EQ(ReadComponentRecord(damaged, back).Error.toStdString(),
              "Fehler beim Lesen von TGolden.Lang: Stream-Read-Fehler");
    TPipe damagedSkip(H("54 50 46 30") + S("TGolden") + H("00") + S("X") + H("0A FF FF FF 7F 41 42"));
    EXPECT_EQ(SkipComponentRecord(damagedSkip).Error.toStdString(), "Stream-Read-Fehler");
}

TEST(ComponentStream, RefusedWriteIsStreamWriteError)
{
    TGolden g;
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_EQ(WriteComponentRecord(readOnly, g).Error.toStdString(), "Stream-Write-Fehler");
    QBuffer closed;
    EXPECT_EQ(AppendComponentRecord(closed, g).Error.toStdString(), "Stream-Write-Fehler");
}
