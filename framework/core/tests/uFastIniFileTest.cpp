/*
 * Checks the ini container by what it returns and by the exact bytes it leaves on disk. Tests that
 * need a file make one in a QTemporaryDir, open a TFastIniFile on it and read the raw bytes back,
 * so line order, line breaks and code page are compared as well as values. An entry is one line of
 * the form "SECTION~Key=Value", and the lines are kept in the order of AsciiCompareText. A write
 * or delete outside BeginUpdate and EndUpdate is on disk when the call returns, which many checks
 * here rely on. The constructor that also takes an extension converts classic files and changes
 * the name passed to it.
 */
#include "uApplicationClasses.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// The marker keeps a file that can't be opened apart from an empty one: a comparison with expected
// bytes then fails and shows "<missing>" instead of "".
QByteArray ReadAll(const QString &Name)
{
    QFile f(Name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// The ASSERT needs a void function and ends just this helper, so the calling test goes on after a
// failed open. The data is flushed when f is destroyed, before the caller opens the same name.
void WriteAll(const QString &Name, const QByteArray &Data)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Data);
}

// Copies the classic file under a name chosen by the test, because the conversion depends on the
// extension and on which neighbours exist.
QString Fixture(const QTemporaryDir &Dir, const QString &Name)
{
    const QString target = Dir.filePath(Name);
    QFile::copy(QStringLiteral(OB_TEST_DATA "/classic.rna"), target);
    // QFile::copy carries the source's permissions over. Test data from a read-only tree would
    // give a copy that can't be rewritten.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// The expected bytes after converting the classic fixture, shared by the conversion tests. ND keys
// in DATA are padded to five digits and SNT1 keys to two, while RTN12 in INFO stays as it is.
// ND0002 keeps its four digits beside ND00002, since padding it would give two lines the same
// name.
const QByteArray kConverted = "DATA~HND3=4\r\n"
                              "DATA~ND00001=1,5\r\n"
                              "DATA~ND00002=0\r\n"
                              "DATA~ND0002=9\r\n"
                              "INFO~Ort=Musterstadt\r\n"
                              "INFO~RTN12=5\r\n"
                              "INFO~STAND=1\r\n"
                              "REIHE~RTN00012=2,5\r\n"
                              "SNT1~07=12,3\r\n"
                              "SNT1~08= \r\n"
                              "SNT1~VIRTUAL=1\r\n";

} // namespace

// The sort order decides the bytes of a saved file, so it must not depend on the machine's locale,
// where collation may give punctuation little weight.
TEST(FastIniFile, AsciiOrderIsNotLocaleCollation)
{
    // Punctuation counts: "~" sorts behind letters, "=" before them.
    EXPECT_LT(AsciiCompareText(u"A~B=1", u"A~BC=1"), 0);
    // The second characters decide: "B" is 0x42 and "~" is 0x7E. Lines of section AB therefore
    // come before those of section A.
    EXPECT_LT(AsciiCompareText(u"AB~x", u"A~x"), 0);
    // Names that differ in case alone must compare as exactly 0, or one key could end up as two
    // lines.
    EXPECT_EQ(AsciiCompareText(u"snt01", u"SNT01"), 0);
    EXPECT_LT(AsciiCompareText(u"ABC", u"abd"), 0);
    // "A" is 0x41, "_" is 0x5F and "a" is 0x61. Folding downwards would turn this result round.
    EXPECT_LT(AsciiCompareText(u"A", u"_"), 0); // letters fold upwards to A-Z, which lie below "_"
}

// Entries are written out of order and in mixed case, and the file is compared after the writes
// without any explicit save.
TEST(FastIniFile, LookupsIgnoreCaseAndSaveSortedWithCrLf)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so reading the file back also shows that the container
    // creates the folder.
    const QString name = dir.filePath(QStringLiteral("sub/r.rn7"));
    TFastIniFile ini(name);
    ini.WriteString(QStringLiteral("SNT1"), QStringLiteral("Snt01"), QStringLiteral("7,5"));
    ini.WriteString(QStringLiteral("DATA"), QStringLiteral("ND00002"), QStringLiteral("2"));
    // The spelling of this call is stored, but the place is found without regard to case:
    // "data~nd00001" goes before "DATA~ND00002" because "1" is below "2".
    ini.WriteString(QStringLiteral("data"), QStringLiteral("nd00001"), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("snt1"), QStringLiteral("SNT01"), QStringLiteral("x")),
              QStringLiteral("7,5"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("DATA"), QStringLiteral("ND00003"), QStringLiteral("d")),
              QStringLiteral("d"));
    // Replacing keeps one line of the name.
    ini.WriteString(QStringLiteral("Data"), QStringLiteral("ND00002"), QStringLiteral("4"));
    // The replaced line takes the spelling of the last write, so "DATA~ND00002=2" has become
    // "Data~ND00002=4".
    EXPECT_EQ(ReadAll(name), QByteArray("data~nd00001=1\r\nData~ND00002=4\r\nSNT1~Snt01=7,5\r\n"));
    // The key was stored as "data~nd00001". Deleting ignores case too, and the file is saved
    // without a further call.
    ini.DeleteKey(QStringLiteral("DATA"), QStringLiteral("nd00001"));
    EXPECT_EQ(ReadAll(name), QByteArray("Data~ND00002=4\r\nSNT1~Snt01=7,5\r\n"));

    // A second object has to load the file, so this checks the saved state and not the memory of
    // the first object.
    TFastIniFile again(name);
    EXPECT_EQ(again.ReadString(QStringLiteral("DATA"), QStringLiteral("ND00002"), QString()),
              QStringLiteral("4"));
}

// Covers lines a hand-written file may hold: no "=" at all, nothing after it, and a second "="
// inside the value. The start file is also unsorted, with INFO before DATA.
TEST(FastIniFile, LinesWithoutEqualsAndEmptyValues)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("x.rn7"));
    WriteAll(name, "INFO~Ort\r\nINFO~Leer=\r\nINFO~Name=A=B\r\nINFO~Z=1\r\nDATA~ND1=3\r\n");
    TFastIniFile ini(name);
    // Without "=" there is no value, so the default comes back as if the key were missing,
    // although FindLine still finds the line.
    EXPECT_EQ(ini.ReadString(QStringLiteral("INFO"), QStringLiteral("Ort"), QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_GE(ini.FindLine(QStringLiteral("INFO"), QStringLiteral("ort")), 0);
    // An empty value counts as missing as well. A caller can't tell "Leer=" from an absent key
    // through ReadString.
    EXPECT_EQ(ini.ReadString(QStringLiteral("INFO"), QStringLiteral("Leer"), QStringLiteral("def")),
              QStringLiteral("def"));
    // The first "=" ends the name; later ones belong to the value.
    EXPECT_EQ(ini.ReadString(QStringLiteral("INFO"), QStringLiteral("Name"), QString()),
              QStringLiteral("A=B"));
    // For a line without "=" the whole line is the name and the value is empty.
    EXPECT_EQ(TFastIniFile::LineName(QStringLiteral("INFO~Ort")), QStringLiteral("INFO~Ort"));
    EXPECT_EQ(TFastIniFile::LineValue(QStringLiteral("INFO~Ort")), QString());
    QStringList keys;
    // ReadSection appends to the list it is given, so these two calls leave the four keys in it
    // twice. The keys come sorted, not in file order.
    ini.ReadSection(QStringLiteral("info"), keys);
    ini.ReadSection(QStringLiteral("INFO"), keys);
    EXPECT_EQ(keys, (QStringList{"Leer", "Name", "Ort", "Z", "Leer", "Name", "Ort", "Z"}));
    // Unlike ReadSection, ReadSections replaces the content of the list: "old" is gone afterwards.
    QStringList sections{"old"};
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (QStringList{"DATA", "INFO"}));
}

// Writes between BeginUpdate and EndUpdate stay in memory. Each way of reading must already see
// them, while the file keeps its old bytes until the outermost bracket is closed.
TEST(FastIniFile, LinesAddedInsideABracketAreFoundByEveryReader)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("b.rn7"));
    WriteAll(name, "DATA~ND00005=5\r\nINFO~Ort=X\r\nSNT1~01=1\r\n");
    TFastIniFile ini(name);
    ini.BeginUpdate();
    // The second call nests, so two EndUpdate calls are needed before anything is saved.
    ini.BeginUpdate();
    // The three new lines go to different places: ND00001 before the loaded ND00005, AAA before
    // everything, and ND00009 behind the last DATA line. A reader that looked only at the loaded
    // lines, or only at the end, would miss some of them.
    ini.WriteString(QStringLiteral("DATA"), QStringLiteral("ND00001"), QStringLiteral("1,5"));
    ini.WriteString(QStringLiteral("AAA"), QStringLiteral("k"), QStringLiteral("v"));
    ini.WriteString(QStringLiteral("DATA"), QStringLiteral("ND00009"), QStringLiteral("2"));
    EXPECT_TRUE(ini.IsUpdating());
    EXPECT_EQ(ReadAll(name), QByteArray("DATA~ND00005=5\r\nINFO~Ort=X\r\nSNT1~01=1\r\n"));

    EXPECT_GE(ini.FindLine(QStringLiteral("data"), QStringLiteral("nd00001")), 0);
    EXPECT_EQ(ini.ReadString(QStringLiteral("AAA"), QStringLiteral("K"), QString()), QStringLiteral("v"));
    QStringList keys;
    ini.ReadSection(QStringLiteral("DATA"), keys);
    EXPECT_EQ(keys, (QStringList{"ND00001", "ND00005", "ND00009"}));
    QStringList values;
    ini.ReadSectionValues(QStringLiteral("DATA"), values);
    EXPECT_EQ(values, (QStringList{"ND00001=1,5", "ND00005=5", "ND00009=2"}));
    QStringList sums;
    // The decimal comma is understood: 1,5 + 5 + 2 gives 8.5.
    EXPECT_DOUBLE_EQ(ini.ReadSectionValuesSum(QStringLiteral("DATA"), sums, false), 8.5);
    const auto hit = ini.FindKey(QStringLiteral("data~nd"), true);
    EXPECT_EQ(hit.Index, 1);
    EXPECT_EQ(hit.Position, 1);
    // A search without a hit gives the index -1, so callers must test it before they use it as a
    // line number.
    EXPECT_EQ(ini.FindKey(QStringLiteral("~RTN"), true).Index, -1);
    EXPECT_EQ(ini.FindKey(QStringLiteral("aaa~K"), false).Position, 1);

    // This closes the inner bracket, so the bytes on disk must still be the old ones.
    ini.EndUpdate();
    EXPECT_EQ(ReadAll(name), QByteArray("DATA~ND00005=5\r\nINFO~Ort=X\r\nSNT1~01=1\r\n"));
    ini.EndUpdate();
    EXPECT_EQ(ReadAll(name), QByteArray("AAA~k=v\r\nDATA~ND00001=1,5\r\nDATA~ND00005=5\r\n"
                                        "DATA~ND00009=2\r\nINFO~Ort=X\r\nSNT1~01=1\r\n"));
}

// The section is given in lower case while the file has it in capitals. The lines written carry
// the spelling of the call, "data", and no second section appears beside "DATA".
TEST(FastIniFile, WriteSectionValuesMatchesSectionWithoutCase)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("w.rn7"));
    WriteAll(name, "DATA~ND00001=1\r\nDATA~ND00002=2\r\n");
    TFastIniFile ini(name);
    // An item with an empty value removes its key: "nd00002=" leaves no line, although the file
    // held ND00002=2. ND00001 is replaced and ND00003 is added.
    ini.WriteSectionValues(QStringLiteral("data"),
                           QStringList{"ND00001=7", "nd00002=", "ND00003=3"});
    EXPECT_EQ(ReadAll(name), QByteArray("data~ND00001=7\r\ndata~ND00003=3\r\n"));
}

// Follows one conversion from regen.rna to regen.rn7, with the classic bytes kept in regen.bak and
// the old name gone.
TEST(FastIniFile, ConvertsClassicFileAndKeepsItAsBak)
{
    QTemporaryDir dir;
    // Not const, because the constructor changes it to the name of the converted file. Code that
    // goes on using the old name would look for a file that no longer exists.
    QString name = Fixture(dir, QStringLiteral("regen.rna"));
    const QByteArray classic = ReadAll(name);
    TFastIniFile ini(name, QStringLiteral(".rn7"), QStringLiteral("[INFO]"));
    EXPECT_TRUE(ini.Converted());
    EXPECT_TRUE(ini.ConversionError().isEmpty());
    EXPECT_EQ(name, dir.filePath(QStringLiteral("regen.rn7")));
    EXPECT_EQ(ini.GetFileName(), name);
    EXPECT_EQ(ReadAll(name), kConverted);
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("regen.bak"))), classic);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("regen.rna"))));
    // Keys exist just in their renumbered form after a conversion: the old "7" is now "07", and
    // the lookup does not pad what it is asked for.
    EXPECT_EQ(ini.ReadString(QStringLiteral("SNT1"), QStringLiteral("7"), QString()), QString());
    EXPECT_EQ(ini.ReadString(QStringLiteral("SNT1"), QStringLiteral("07"), QString()),
              QStringLiteral("12,3"));

    // A file in the container's form is left alone.
    QString again = name;
    TFastIniFile second(again, QStringLiteral(".rn7"), QStringLiteral("[INFO]"));
    EXPECT_FALSE(second.Converted());
    EXPECT_EQ(again, name);
    EXPECT_EQ(ReadAll(name), kConverted);
}

// The content decides whether a file is converted, not the extension. Source and target have the
// same name here, so the classic bytes must reach regen.bak before they are replaced.
TEST(FastIniFile, ClassicFileWithTheNewExtensionIsConvertedInPlace)
{
    QTemporaryDir dir;
    QString name = Fixture(dir, QStringLiteral("regen.rn7"));
    const QByteArray classic = ReadAll(name);
    TFastIniFile ini(name, QStringLiteral(".rn7"), QStringLiteral("[INFO]"));
    EXPECT_TRUE(ini.Converted());
    EXPECT_EQ(ReadAll(name), kConverted);
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("regen.bak"))), classic);
}

// When the target name is taken, the conversion is refused. The classic file stays readable
// through the container, but it must not be saved in the new form.
TEST(FastIniFile, RefusedConversionsLeaveBothFiles)
{
    struct Case
    {
        const char *taken;
    };
    // The second name differs from the target in case alone. It counts as taken too, even where
    // the file system would allow both files side by side.
    for (const Case c : {Case{"regen.rn7"}, Case{"REGEN.RN7"}}) {
        SCOPED_TRACE(c.taken);
        QTemporaryDir dir;
        QString name = Fixture(dir, QStringLiteral("regen.rna"));
        const QString original = name;
        const QByteArray classic = ReadAll(name);
        const QString other = dir.filePath(QString::fromLatin1(c.taken));
        WriteAll(other, "alt\r\n");
        {
            // The inner block ends the container's life before the bytes are compared, so anything
            // written while it is destroyed would be noticed as well.
            TFastIniFile ini(name, QStringLiteral(".rn7"), QStringLiteral("[INFO]"));
            EXPECT_FALSE(ini.Converted());
            EXPECT_TRUE(ini.ConversionError().contains(QStringLiteral("existiert bereits")));
            // On a refusal the caller's name stays as it was and still points to the classic file.
            EXPECT_EQ(name, original);
            // The values are readable, but nothing is written over the classic file.
            EXPECT_EQ(ini.ReadString(QStringLiteral("DATA"), QStringLiteral("ND00001"), QString()),
                      QStringLiteral("1,5"));
            // The change is accepted in memory, but UpdateFile must report that it was not saved.
            ini.WriteString(QStringLiteral("DATA"), QStringLiteral("ND00004"), QStringLiteral("1"));
            EXPECT_FALSE(ini.UpdateFile());
        }
        EXPECT_EQ(ReadAll(original), classic);
        EXPECT_EQ(ReadAll(other), QByteArray("alt\r\n"));
        // The classic file and the one that took the name. A third file would be a backup or
        // temporary file left by the refused conversion.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }
}

// Renumbering pads short numbers so that keys sort by number. What does not fit the pattern of its
// section must come back unchanged.
TEST(FastIniFile, RenumberingNeverMergesKeys)
{
    struct Case
    {
        const char *section, *key, *result;
    };
    // The section matters: RTN12 becomes RTN00012 in REIHE but stays RTN12 in INFO. Numbers longer
    // than the width are not cut, so ND123456 and 123 stay. The match is case-sensitive, unlike
    // lookups: "nd1" is not padded.
    const Case cases[] = {
        {"DATA", "ND1", "ND00001"},       {"DATA", "ND00017", "ND00017"},
        {"DATA", "HND3", "HND3"},         {"DATA", "ND123456", "ND123456"},
        {"INFO", "RTN12", "RTN12"},       {"REIHE", "RTN12", "RTN00012"},
        {"SNT1", "7", "07"},              {"SNT1", "VIRTUAL", "VIRTUAL"},
        {"SNT1", "123", "123"},           {"SNT1", "D5", "D5"},
        {"INFO", "STAND", "STAND"},       {"DATA", "nd1", "nd1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(TFastIniFile::RenumberClassicKey(QString::fromLatin1(c.section),
                                                   QString::fromLatin1(c.key), nullptr),
                  QString::fromLatin1(c.result));
    }
}

// If reading fails, the container does not hold the lines that are on disk. Saving then would
// replace the file with just the key written here, so UpdateFile must refuse.
TEST(FastIniFile, UnreadableFileIsNeverOverwritten)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("locked.rn7"));
    WriteAll(name, "DATA~ND00001=1\r\n");
    // Takes away every permission bit, so that opening the file fails for an ordinary user.
    QFile::setPermissions(name, QFileDevice::Permissions());
    // A superuser can open the file in spite of its permissions. The case can't be set up then,
    // and the test is skipped.
    QFile probe(name);
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    {
        TFastIniFile ini(name);
        ini.WriteString(QStringLiteral("DATA"), QStringLiteral("ND00002"), QStringLiteral("2"));
        EXPECT_FALSE(ini.UpdateFile());
    }
    // Permissions must come back before the check, or ReadAll would return "<missing>".
    QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadAll(name), QByteArray("DATA~ND00001=1\r\n"));
}

// The classic file needs the name regen.bak. A backup already there is moved to a numbered name
// instead of being overwritten or stopping the conversion.
TEST(FastIniFile, OlderBackupIsKeptUnderAFreeNameAndTheFileConverts)
{
    struct Case
    {
        QStringList present;  // backups already in the folder
        const char *keptAs;   // where the first of them goes
    };
    // The number is the first free one: with regen.bak and regen_1.bak present, the old regen.bak
    // becomes regen_2.bak. "Regen.BAK" counts as the same name as regen.bak.
    const Case cases[] = {
        {{QStringLiteral("regen.bak")}, "regen_1.bak"},
        {{QStringLiteral("Regen.BAK")}, "regen_1.bak"},
        {{QStringLiteral("regen.bak"), QStringLiteral("regen_1.bak")}, "regen_2.bak"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keptAs);
        QTemporaryDir dir;
        QString name = Fixture(dir, QStringLiteral("regen.rna"));
        const QByteArray classic = ReadAll(name);
        // Each backup gets its own content, "alt0" or "alt1", so that the checks below can tell
        // which file went where.
        for (int i = 0; i < c.present.size(); ++i)
            WriteAll(dir.filePath(c.present.at(i)), QByteArray("alt") + QByteArray::number(i) + "\r\n");
        TFastIniFile ini(name, QStringLiteral(".rn7"), QStringLiteral("[INFO]"));
        EXPECT_TRUE(ini.Converted());
        EXPECT_TRUE(ini.ConversionError().isEmpty()) << ini.ConversionError().toStdString();
        EXPECT_EQ(name, dir.filePath(QStringLiteral("regen.rn7")));
        EXPECT_EQ(ReadAll(name), kConverted);
        EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("regen.bak"))), classic);
        EXPECT_EQ(ReadAll(dir.filePath(QString::fromLatin1(c.keptAs))), QByteArray("alt0\r\n"));
        if (c.present.size() > 1) { // the older numbered backup is left where it was
            EXPECT_EQ(ReadAll(dir.filePath(c.present.at(1))), QByteArray("alt1\r\n"));
        }
        // The older backups plus two new files, regen.rn7 and the classic regen.bak. One older
        // backup therefore gives three files.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.present.size() + 2);
    }
}

// Saving uses Windows-1252 whatever the file held before, while loading accepts UTF-8 as well.
TEST(FastIniFile, WritesWindows1252AndReadsBothEncodings)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("ort.rn7"));
    {
        TFastIniFile ini(name);
        ini.BeginUpdate();
        ini.WriteString(QStringLiteral("INFO"), QStringLiteral("Ort"), QStringLiteral("Köln-Süd"));
        ini.WriteString(QStringLiteral("INFO"), QStringLiteral("Bezeichnung"),
                        QStringLiteral("Straße 5 € – Łódź"));
        ini.EndUpdate();
        // Replacing a character the code page lacks with "?" is not reported as a save error, so a
        // caller gets no sign of the loss.
        EXPECT_TRUE(ini.LastSaveError().isEmpty());
    }
    // "€" and "–" have their own bytes in the code page, "Ł" and "ź" do not.
    EXPECT_EQ(ReadAll(name), QByteArray("INFO~Bezeichnung=Stra\xDF" "e 5 \x80 \x96 ?\xF3" "d?\r\n"
                                        "INFO~Ort=K\xF6ln-S\xFC" "d\r\n"));
    {
        TFastIniFile back(name);
        EXPECT_EQ(back.ReadString(QStringLiteral("INFO"), QStringLiteral("Ort"), QString()),
                  QStringLiteral("Köln-Süd"));
        // The replacement can't be undone: "Łódź" comes back as "?ód?", while "ó" survives because
        // the code page has it.
        EXPECT_EQ(back.ReadString(QStringLiteral("INFO"), QStringLiteral("Bezeichnung"), QString()),
                  QStringLiteral("Straße 5 € – ?ód?"));
    }
    // A file another program wrote in UTF-8 is still read, and saved back in Windows-1252.
    WriteAll(name, QStringLiteral("INFO~Ort=Köln-Süd\r\n").toUtf8());
    TFastIniFile utf8(name);
    EXPECT_EQ(utf8.ReadString(QStringLiteral("INFO"), QStringLiteral("Ort"), QString()),
              QStringLiteral("Köln-Süd"));
    // UpdateFile saves although no value was changed, which turns the two UTF-8 bytes of "ö" into
    // the single byte F6.
    EXPECT_TRUE(utf8.UpdateFile());
    EXPECT_EQ(ReadAll(name), QByteArray("INFO~Ort=K\xF6ln-S\xFC" "d\r\n"));
}

namespace {
// How a text file was read before its decoding was made to take one pass: UTF-8 when the
// decoder reports no error, else Windows-1252.
QString DecodeTwice(QByteArray Bytes)
{
    // Removed before either decoding, so that a file with a BOM but invalid UTF-8 does not start
    // with three stray characters in Windows-1252.
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        Bytes.remove(0, 3);
    // Stateless makes a sequence cut off at the end an error. Otherwise the decoder would wait for
    // more bytes, and such a file would pass as UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object. Storing it in a QString runs the decoder, and hasError()
    // means something only after that, so "auto" would break the check below.
    const QString text = utf8.decode(Bytes);
    if (!utf8.hasError())
        return text;
    // This encoding is looked up by name, and a Qt build may not offer it. Latin-1 then stands in,
    // which differs for the bytes 80 to 9F.
    QStringDecoder cp1252("windows-1252");
    return cp1252.isValid() ? cp1252.decode(Bytes) : QString::fromLatin1(Bytes);
}

// Random text-file bytes: ASCII lines, line breaks of both kinds, empty lines, umlauts in UTF-8
// and in Windows-1252, cut, overlong and surrogate sequences, and now and then a BOM.
QByteArray RandomTextBytes(std::mt19937 &Rng)
{
    // The order matters: the first six pieces are pure ASCII, and the choice below takes from them
    // alone in seven of ten cases. New pieces belong behind them, or the 6 below must change too.
    static const char *const pieces[] = {"DATA~ND00001=1,5", "INFO~Ort=", "\r\n", "\n", "\r", "\r\n\r\n",
                                         "\xC3\xBC",  "\xC3\x9F", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xFC",
                                         "\x80",      "\x81",     "\x9D",         "\xC3",             "\xE2\x82",
                                         "\xC0\xAF",  "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xEF\xBF\xBE", " x ",
                                         "=",         "~",        "\t"};
    QByteArray b = Rng() % 8 == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    // Gives 0 to 39 pieces, so empty files and files with nothing but a BOM occur too.
    const int n = int(Rng() % 40);
    for (int i = 0; i < n; ++i) {
        // Mostly ASCII, so that a file is often valid UTF-8 and often not.
        const size_t k = Rng() % 10 < 7 ? size_t(Rng() % 6) : size_t(Rng() % std::size(pieces));
        // Appends up to the terminating zero, so a piece can't contain a zero byte.
        b += pieces[k];
    }
    return b;
}
} // namespace

// Checks the one-pass decoder against DecodeTwice, then the container's lines against a plain
// split and sort of the same text.
TEST(FastIniFile, DecodingMatchesTheTwoPassReadingForRandomBytes)
{
    QTemporaryDir dir;
    // The seed is fixed, the standard defines the output of mt19937, and the values are reduced
    // with "%" instead of a library distribution. The same 3000 inputs therefore come up on every
    // run.
    std::mt19937 rng(36);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray bytes = RandomTextBytes(rng);
        const QString expected = DecodeTwice(bytes);
        // ASSERT stops at the first difference, and the hex dump gives the exact input needed to
        // repeat it.
        ASSERT_EQ(DecodeTextFileBytes(bytes), expected) << bytes.toHex().toStdString();
        // The container's lines: the same text split at "\n", "\r" at a line end removed, empty
        // lines left out, sorted without regard to case.
        QStringList lines;
        // A lone "\r" is not a line break, and one "\r" at most is cut from the end: "a\r\r\n"
        // gives the line "a\r".
        for (QStringView l : QStringView(expected).split(QLatin1Char('\n'))) {
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            if (!l.isEmpty())
                lines.append(l.toString());
        }
        // Stable, so that lines which compare as equal keep their file order. Duplicates are not
        // merged on loading.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const QString &a, const QString &b) { return AsciiCompareText(a, b) < 0; });
        // Seven names are used in turn, so from the eighth round on a container opens a name that
        // held other bytes before and must read the current ones.
        const QString name = dir.filePath(QStringLiteral("zufall%1.ini").arg(i % 7));
        WriteAll(name, bytes);
        TFastIniFile ini(name);
        ASSERT_EQ(ini.Lines(), lines) << bytes.toHex().toStdString();
    }
}

// Both fixtures must give the same lines in memory and, after one change, the same bytes on disk.
TEST(FastIniFile, BothEncodingsReadTheSameValuesAndWriteTheSameFile)
{
    // The same series once in UTF-8 and once in Windows-1252, unsorted, with a bare "\n" line
    // break and an empty line.
    const QStringList sorted = {QStringLiteral("DATA~ND22282=1,5"), QStringLiteral("DATA~ND22283=0,7"),
                                QStringLiteral("DATA~ND22284=12"),
                                QStringLiteral("INFO~Bezeichnung=Station Höhe 420 m"),
                                QStringLiteral("INFO~Ort=Lüdenscheid"), QStringLiteral("INFO~Von=01011961")};
    // The new INFO~Bis line has its sorted place between Bezeichnung and Ort. The literal is split
    // after \xFC because a hex escape takes every hex digit that follows, and the "d" of
    // "denscheid" is one.
    const QByteArray written = "DATA~ND22282=1,5\r\n"
                               "DATA~ND22283=0,7\r\n"
                               "DATA~ND22284=12\r\n"
                               "INFO~Bezeichnung=Station H\xF6he 420 m\r\n"
                               "INFO~Bis=03011961\r\n"
                               "INFO~Ort=L\xFC" "denscheid\r\n"
                               "INFO~Von=01011961\r\n";
    for (const char *fixture : {"ortsreihe_utf8.rn7", "ortsreihe_1252.rn7"}) {
        SCOPED_TRACE(fixture);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("reihe.rn7"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(OB_TEST_DATA "/") + QLatin1String(fixture), name));
        QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
        TFastIniFile ini(name);
        // ASSERT, because the loop below uses the same index for both lists.
        ASSERT_EQ(ini.Count(), sorted.size());
        for (int i = 0; i < ini.Count(); ++i)
            EXPECT_EQ(ini.LineAt(i).toString(), sorted.at(i)) << i;
        EXPECT_EQ(ini.ReadString(QStringLiteral("info"), QStringLiteral("ORT"), QString()),
                  QStringLiteral("Lüdenscheid"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("INFO"), QStringLiteral("Bezeichnung"), QString()),
                  QStringLiteral("Station Höhe 420 m"));
        // The default "-" appears in neither fixture value asked for, so a hit and a miss can't be
        // confused.
        EXPECT_EQ(ini.ReadString(QStringLiteral("DATA"), QStringLiteral("ND22282"), QStringLiteral("-")),
                  QStringLiteral("1,5"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("DATA"), QStringLiteral("ND22285"), QStringLiteral("-")),
                  QStringLiteral("-"));
        QStringList keys;
        ini.ReadSection(QStringLiteral("DATA"), keys);
        EXPECT_EQ(keys, QStringList({"ND22282", "ND22283", "ND22284"}));
        QStringList sections;
        ini.ReadSections(sections);
        EXPECT_EQ(sections, QStringList({"DATA", "INFO"}));
        EXPECT_EQ(ini.FindKey(QStringLiteral("info~ort"), false).Index, 4);
        EXPECT_EQ(ini.Lines(), sorted);

        // A change keeps every line read and saves the whole file in Windows-1252.
        ini.WriteString(QStringLiteral("INFO"), QStringLiteral("Bis"), QStringLiteral("03011961"));
        EXPECT_TRUE(ini.LastSaveError().isEmpty());
        EXPECT_EQ(ReadAll(name), written);
        EXPECT_EQ(ini.ReadString(QStringLiteral("INFO"), QStringLiteral("Ort"), QString()),
                  QStringLiteral("Lüdenscheid"));
        // "Bis" sorts behind "Bezeichnung" and takes index 4, which moves Ort to 5.
        EXPECT_EQ(ini.LineAt(4).toString(), QStringLiteral("INFO~Bis=03011961"));

        // Read back, and changed before anything else was read.
        TFastIniFile back(name);
        EXPECT_EQ(back.Count(), sorted.size() + 1);
        back.DeleteKey(QStringLiteral("INFO"), QStringLiteral("Bis"));
        EXPECT_EQ(back.Lines(), sorted);
        // Removes the three DATA lines in one call and saves at once; the INFO lines keep their
        // order.
        back.EraseSection(QStringLiteral("DATA"));
        EXPECT_EQ(ReadAll(name), QByteArray("INFO~Bezeichnung=Station H\xF6he 420 m\r\n"
                                            "INFO~Ort=L\xFC" "denscheid\r\n"
                                            "INFO~Von=01011961\r\n"));
    }
}
