/*
 * Checks that settings survive the way into an XML configuration file and back, kept apart by
 * scope: global, all users of a computer, and one user. Most tests write through
 * TApplicationIniFile into a temporary directory, save, and open a second object on the same path,
 * so that the values must come from the file and not from memory. Fixtures pin down the exact
 * bytes and supply files of other origin. The later tests use TVTRegIniFile, which puts
 * registry-style paths and root keys on top of the same storage.
 */
#include "uApplicationClasses.h"
#include "uEventClasses.h"
#include "uSysTools.h"
#include "uVTRegIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives a marker text, so it is not mistaken for an empty one and
// shows up clearly in a failed comparison.
QByteArray ReadAll(const QString &Name)
{
    QFile f(Name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// OB_TEST_DATA must be a string literal from the build, since it is joined to "/" at compile time.
QByteArray Fixture(const char *Name)
{
    return ReadAll(QStringLiteral(OB_TEST_DATA "/") + QString::fromLatin1(Name));
}

// Has to return void because ASSERT_TRUE leaves the function with a plain return. That ends only
// this helper; the calling test goes on. The file is closed on return, so the data can be read
// straight afterwards.
void WriteAll(const QString &Name, const QByteArray &Data)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Data);
}

// The file name is part of what is tested: FileUnderAnotherNameLoadsNothing shows that the same
// content under another name is not loaded.
QString CfgName(const QTemporaryDir &Dir)
{
    return Dir.filePath(QStringLiteral("ombrix2009.cfg.xml"));
}

} // namespace

// There is no call to SaveValues here: constructing the object on a missing file must already
// write the complete empty form.
TEST(ApplicationIniFile, FreshFileIsWrittenByteForByte)
{
    QTemporaryDir dir;
    TApplicationIniFile ini(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    EXPECT_EQ(ReadAll(CfgName(dir)), Fixture("fresh.cfg.xml"));
}

TEST(ApplicationIniFile, ExampleWithOneUserSection)
{
    QTemporaryDir dir;
    TApplicationIniFile ini(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    ini.WriteString(QStringLiteral("abc"), QStringLiteral("X"), QStringLiteral("1 2"));
    ASSERT_TRUE(ini.SaveValues());
    EXPECT_EQ(ReadAll(CfgName(dir)), Fixture("example.cfg.xml"));

    // The second object reads from disk. It asks for "ABC" and "x" where "abc" and "X" were
    // written, so the lookup must ignore case in both names.
    TApplicationIniFile again(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    EXPECT_EQ(again.ReadString(QStringLiteral("ABC"), QStringLiteral("x"), QString()),
              QStringLiteral("1 2"));
}

// The values attack the two layers of coding, XML and the &chr form. Line breaks and tabs are
// included because an XML parser turns them into blanks when they stand unescaped in an attribute.
TEST(ApplicationIniFile, AwkwardValuesRoundTrip)
{
    // Text that looks like an escape must come back as text. "&chr38;chr65;" shows decoding at the
    // wrong time: decoded once too often it becomes "&chr65;", and once more "A".
    const QStringList values{QStringLiteral(" "),
                             QStringLiteral("a\r\nb"),
                             QStringLiteral("<tag attr=\"v\"> & </tag>"),
                             QStringLiteral("&chr65;"),
                             QStringLiteral("&chr38;chr65;"),
                             QStringLiteral("&amp; &#65; &"),
                             QStringLiteral("Grünfläche Straße € ½ ÄÖÜ"),
                             QStringLiteral("Ω ≥ 中"),
                             QStringLiteral("a;b#c_d"),
                             QStringLiteral("\t")};
    QTemporaryDir dir;
    {
        TApplicationIniFile ini(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
        for (int i = 0; i < values.size(); ++i)
            ini.WriteString(QStringLiteral("Werte"), QStringLiteral("v%1").arg(i), values[i]);
        ini.WriteString(QStringLiteral("Werte"), QStringLiteral("leer"), QString());
        ASSERT_TRUE(ini.SaveValues());
    }
    // Ten values and the key for the empty one make eleven property elements. The value with a
    // line break must not add any.
    const QByteArray text = ReadAll(CfgName(dir));
    // Every value stands on its own line.
    EXPECT_EQ(text.count("<property "), values.size() + 1);
    TApplicationIniFile ini(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    // Section and keys are asked for in a different case than they were written, "V0" for "v0".
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ini.ReadString(QStringLiteral("werte"), QStringLiteral("V%1").arg(i), QString()),
                  values[i]);
    }
    // An empty value is kept as one blank.
    EXPECT_EQ(ini.ReadString(QStringLiteral("werte"), QStringLiteral("leer"), QStringLiteral("d")),
              QStringLiteral(" "));
}

// The escape holds a decimal character code: blank is 32, underscore 95, ä 228. Letters, digits,
// semicolon and # stay as they are. When reading, "CHR" in capitals is accepted too.
TEST(ApplicationIniFile, EscapingFollowsTheFileForm)
{
    EXPECT_EQ(TApplicationIniFile::EscapeValue(QStringLiteral("1 2_ä;#Z")),
              QStringLiteral("1&chr32;2&chr95;&chr228;;#Z"));
    // The ampersand itself must be escaped, or a value that contains the text of an escape would
    // be decoded when it is read.
    EXPECT_EQ(TApplicationIniFile::EscapeValue(QStringLiteral("a&b")), QStringLiteral("a&chr38;b"));
    // The code is the one from Windows-1252, where the euro sign is 128, and not its Unicode
    // number 8364.
    EXPECT_EQ(TApplicationIniFile::EscapeValue(QStringLiteral("€")), QStringLiteral("&chr128;"));
    // Files of older versions wrote "&" as it is and are still read.
    EXPECT_EQ(TApplicationIniFile::UnescapeValue(QStringLiteral("a&b&CHR32;c&chr59;&chr38;")),
              QStringLiteral("a&b c;&"));
    // Three forms that are no valid escape stay untouched: a code beyond one byte, one without
    // digits, and one without the closing semicolon.
    EXPECT_EQ(TApplicationIniFile::UnescapeValue(QStringLiteral("&chr256;&chr;&chr12")),
              QStringLiteral("&chr256;&chr;&chr12"));
}

// The ampersand ahead of &chr38; is not well-formed XML, so the reader must cope with more than a
// strict parser accepts. Decoding goes in two stages: &amp; becomes "&", then &chr32; a blank and
// &chr38; another "&", which gives "R&D &&x".
TEST(ApplicationIniFile, OlderFileWithBareAmpersandStillReads)
{
    QTemporaryDir dir;
    QByteArray text = Fixture("example.cfg.xml");
    // The replacement depends on the exact text in the fixture. Should that change, nothing is
    // replaced and the value read below is not the expected one.
    text.replace("value=\"1&chr32;2\"", "value=\"R&amp;D&chr32;&&chr38;x\"");
    WriteAll(CfgName(dir), text);
    TApplicationIniFile ini(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("abc"), QStringLiteral("x"), QString()),
              QStringLiteral("R&D &&x"));
}

// A scoped name is built from the scope, computer and user in small letters, and the section
// reduced to plain characters: "Software\Test Key" becomes "softwaretestkey". As blanks, dots and
// backslashes drop out, different spellings can name the same section.
TEST(ApplicationIniFile, SectionNamesKeepOnlyPlainCharacters)
{
    QTemporaryDir dir;
    TApplicationIniFile ini(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    EXPECT_EQ(ini.MakeScopedName(TApplicationIniFile::scUser, QStringLiteral("Software\\Test Key")),
              QStringLiteral("machines:pc1:max:softwaretestkey"));
    EXPECT_EQ(ini.MakeScopedName(TApplicationIniFile::scAllUsers, QStringLiteral("A.b")),
              QStringLiteral("machines:pc1:allusers:ab"));
    EXPECT_EQ(ini.MakeScopedName(TApplicationIniFile::scGlobal, QString()), QStringLiteral("global:"));
    // A section that is no XML name still round-trips.
    ini.WriteString(QStringLiteral("80\\Path"), QStringLiteral("k"), QStringLiteral("v"));
    ini.WriteString(QStringLiteral("Sections"), QStringLiteral("k"), QStringLiteral("w"));
    ASSERT_TRUE(ini.SaveValues());
    TApplicationIniFile again(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    // The section was written as "80\Path"; without the backslash and in small letters it is found
    // as "80path".
    EXPECT_EQ(again.ReadString(QStringLiteral("80path"), QStringLiteral("k"), QString()), QStringLiteral("v"));
    EXPECT_EQ(again.ReadString(QStringLiteral("sections"), QStringLiteral("k"), QString()), QStringLiteral("w"));
}

TEST(ApplicationIniFile, FileOfAnotherWriterWithBlanksAndDigitsInTagsReadsAndSurvivesSaves)
{
    // Written as the file form prescribes for the computer "my pc" and the user "Max Muster":
    // names stand in the tags as they are, and a section name may begin with a digit.
    QTemporaryDir dir;
    WriteAll(CfgName(dir), Fixture("partwriter.cfg.xml"));
    // The first round reads the foreign form, the next two read what SaveValues made of it.
    // Anything lost or doubled by a save would show from the second round on.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        TApplicationIniFile ini(CfgName(dir), QStringLiteral("my pc"), QStringLiteral("Max Muster"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("80path"), QStringLiteral("ProjektPfad"), QString()),
                  QStringLiteral("C:\\Eigene Dateien\\"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("settings"), QStringLiteral("mwst"), QString()), QStringLiteral("19"));
        QStringList sections;
        ini.ReadSections(sections);
        // Sorted so that the order in the file does not matter. The expected list follows
        // character codes: digits, then the underscore, then small letters.
        sections.sort();
        EXPECT_EQ(sections, (QStringList{"80path", "_default", "leer", "settings"}));
        // From here the same object reads the all-users scope; before this it worked in the user
        // scope without RootKey being set.
        ini.RootKey = HKEY_LOCAL_MACHINE;
        EXPECT_EQ(ini.ReadString(QStringLiteral("path"), QStringLiteral("letzte1"), QString()),
                  QStringLiteral("C:\\Projekte\\Alle.OB5"));
        // Another computer's user and an element the reader does not know are written back.
        TApplicationIniFile other(CfgName(dir), QStringLiteral("other box"), QStringLiteral("eva"));
        EXPECT_EQ(other.ReadString(QStringLiteral("path"), QStringLiteral("letzte1"), QString()),
                  QStringLiteral("Eva.OB5"));
        ASSERT_TRUE(ini.SaveValues());
        const QByteArray saved = ReadAll(CfgName(dir));
        // Exactly one means that the unknown element was neither dropped nor written a second
        // time.
        EXPECT_EQ(saved.count("<vendor extras>"), 1);
        EXPECT_EQ(saved.count("<property name=\"keep\" value=\"me\" />"), 1);
    }
}

// Root keys known from the Windows registry choose the scope. Local machine and users share the
// all-users scope, and 0 or a value not listed falls back to the user scope.
TEST(ApplicationIniFile, RootKeySelectsScope)
{
    struct Case
    {
        quint32 key;
        TApplicationIniFile::TScope scope;
    };
    const Case cases[] = {{HKEY_CLASSES_ROOT, TApplicationIniFile::scGlobal},
                          {HKEY_LOCAL_MACHINE, TApplicationIniFile::scAllUsers},
                          {HKEY_USERS, TApplicationIniFile::scAllUsers},
                          {HKEY_CURRENT_USER, TApplicationIniFile::scUser},
                          {0, TApplicationIniFile::scUser},
                          {0x80000005u, TApplicationIniFile::scUser}};
    // The key is printed in hexadecimal on failure, since the loop would not otherwise tell which
    // case it was.
    for (const Case &c : cases)
        EXPECT_EQ(TApplicationIniFile::ScopeOfRootKey(c.key), c.scope) << std::hex << c.key;

    QTemporaryDir dir;
    TApplicationIniFile ini(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    ini.RootKey = HKEY_CLASSES_ROOT;
    ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("global"));
    ini.RootKey = HKEY_LOCAL_MACHINE;
    ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("alle"));
    ini.RootKey = HKEY_CURRENT_USER;
    // Reading before the user value is written must give the default: the values stored globally
    // and for all users do not show through.
    EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("max"));
    // The order is part of the expectation: first the _default sections of the three scopes, then
    // the written sections in the order global, all users, user.
    EXPECT_EQ(ini.ScopedSectionNames(),
              (QStringList{"global:_default", "machines:pc1:allusers:_default",
                           "machines:pc1:max:_default", "global:s", "machines:pc1:allusers:s",
                           "machines:pc1:max:s"}));
    QStringList sections;
    // In contrast to ScopedSectionNames this returns names without a prefix and from the current
    // scope only, so "s" appears once although three scopes have it.
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (QStringList{"_default", "s"}));
}

// Computer and user are both called "max", so the same name occurs on two levels of the file, and
// a second user shares that computer.
TEST(ApplicationIniFile, TwoUsersAndAComputerNamedLikeAUserSurvive)
{
    QTemporaryDir dir;
    {
        TApplicationIniFile a(CfgName(dir), QStringLiteral("max"), QStringLiteral("max"));
        a.WriteString(QStringLiteral("Path"), QStringLiteral("Letzte1"), QStringLiteral("a.OB5"));
        a.RootKey = HKEY_LOCAL_MACHINE;
        a.WriteString(QStringLiteral("Path"), QStringLiteral("Letzte1"), QStringLiteral("alle.OB5"));
        ASSERT_TRUE(a.SaveValues());
    }
    {
        // Opened only after the first object has saved and ended. This save must carry over the
        // values of user max, which eva never touched.
        TApplicationIniFile b(CfgName(dir), QStringLiteral("max"), QStringLiteral("eva"));
        b.WriteString(QStringLiteral("Path"), QStringLiteral("Letzte1"), QStringLiteral("b.OB5"));
        ASSERT_TRUE(b.SaveValues());
    }
    // The second round reads the file after a further load and save, so a loss caused by that save
    // would show there.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TApplicationIniFile a(CfgName(dir), QStringLiteral("max"), QStringLiteral("max"));
        TApplicationIniFile b(CfgName(dir), QStringLiteral("max"), QStringLiteral("eva"));
        EXPECT_EQ(a.ReadString(QStringLiteral("path"), QStringLiteral("letzte1"), QString()),
                  QStringLiteral("a.OB5"));
        EXPECT_EQ(b.ReadString(QStringLiteral("path"), QStringLiteral("letzte1"), QString()),
                  QStringLiteral("b.OB5"));
        // User eva gets the value that max stored under HKEY_LOCAL_MACHINE, because both root keys
        // lead to the all-users scope of the same computer.
        b.RootKey = HKEY_USERS;
        EXPECT_EQ(b.ReadString(QStringLiteral("path"), QStringLiteral("letzte1"), QString()),
                  QStringLiteral("alle.OB5"));
        ASSERT_TRUE(a.SaveValues()); // a load and a save keep all scopes
    }
}

// Computer and user names that equal words of the scoped names, such as "allusers", "machines" and
// "global", or that contain the colon separating their parts. Others need care as XML names: a
// leading digit, blanks, an umlaut and markup characters.
TEST(ApplicationIniFile, AwkwardComputerAndUserNamesKeepTheirScopes)
{
    struct Case
    {
        const char *computer, *user;
    };
    const Case cases[] = {{"PC 1", "Max Mustermann"}, {"pc1", "allusers"}, {"pc1", "sections"},
                          {"machines", "global"},     {"pc:1", "a:b"},     {"PC1", "Jürgen"},
                          {"1pc", "_x41"},            {"pc1", "<\"&'>"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        QTemporaryDir dir;
        const QString computer = QString::fromUtf8(c.computer);
        const QString user = QString::fromUtf8(c.user);
        {
            TApplicationIniFile ini(CfgName(dir), computer, user);
            // The same section and key get a different value in each of the three scopes. If two
            // scopes fell together, for example for a user called "allusers", one value would
            // overwrite the other and the reads below would tell which.
            ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("user"));
            ini.RootKey = HKEY_LOCAL_MACHINE;
            ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("all"));
            ini.RootKey = HKEY_CLASSES_ROOT;
            ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("global"));
            ASSERT_TRUE(ini.SaveValues());
        }
        TApplicationIniFile ini(CfgName(dir), computer, user);
        EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), QStringLiteral("user"));
        ini.RootKey = HKEY_LOCAL_MACHINE;
        EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), QStringLiteral("all"));
        ini.RootKey = HKEY_CLASSES_ROOT;
        EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), QStringLiteral("global"));
        EXPECT_EQ(ini.ScopedSectionNames().filter(QStringLiteral(":s")).size(), 3);
    }
}

// Lookups ignore case, but the listed names differ: the writing object keeps "TCalc" as it was
// written, while an object that loads the file lists "tcalc".
TEST(ApplicationIniFile, MissingSectionAndKeyAndMixedCaseNames)
{
    QTemporaryDir dir;
    TApplicationIniFile ini(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    ini.WriteString(QStringLiteral("Settings"), QStringLiteral("TCalc"), QStringLiteral("calc"));
    // UpdateFile has to put the value on disk, since the next object is created while this one
    // still exists.
    ASSERT_TRUE(ini.UpdateFile());
    TApplicationIniFile read(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    QStringList names;
    read.ReadSection(QStringLiteral("settings"), names);
    EXPECT_EQ(names, QStringList{QStringLiteral("tcalc")});
    EXPECT_EQ(ini.ReadString(QStringLiteral("settings"), QStringLiteral("tcalc"), QString()),
              QStringLiteral("calc"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("settings"), QStringLiteral("fehlt"), QStringLiteral("d")),
              QStringLiteral("d"));
    // The list starts with an entry so that the test can tell clearing from leaving it alone; a
    // missing section must empty it.
    QStringList keys{"alt"};
    ini.ReadSection(QStringLiteral("nirgends"), keys);
    EXPECT_TRUE(keys.isEmpty());
    ini.ReadSection(QStringLiteral("settings"), keys);
    EXPECT_EQ(keys, QStringList{QStringLiteral("TCalc")});
    ini.DeleteKey(QStringLiteral("settings"), QStringLiteral("TCALC"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("settings"), QStringLiteral("tcalc"), QString()), QString());
}

// The same tag name is nested in itself here. A reader that took the first closing tag for the
// outer one would lose what follows, so section zzz is written after max to reveal that.
TEST(ApplicationIniFile, RecurringTagDoesNotCutContent)
{
    // A section named like the user, and a user named like the computer.
    QTemporaryDir dir;
    {
        TApplicationIniFile ini(CfgName(dir), QStringLiteral("max"), QStringLiteral("max"));
        ini.WriteString(QStringLiteral("max"), QStringLiteral("a"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("zzz"), QStringLiteral("b"), QStringLiteral("2"));
        ASSERT_TRUE(ini.SaveValues());
    }
    TApplicationIniFile ini(CfgName(dir), QStringLiteral("max"), QStringLiteral("max"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("max"), QStringLiteral("a"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("zzz"), QStringLiteral("b"), QString()), QStringLiteral("2"));
}

// A save that fails must report false with an error text and leave the previous file byte for byte
// as it was.
TEST(ApplicationIniFile, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("cfg"));
    QDir().mkpath(sub);
    const QString name = sub + QStringLiteral("/ombrix2009.cfg.xml");
    // Must be created while the folder is still writable, because the constructor itself writes
    // the fresh file that is compared later.
    TApplicationIniFile ini(name, QStringLiteral("PC1"), QStringLiteral("Max"));
    const QByteArray before = ReadAll(name);
    ini.WriteString(QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("neu"));
    // A folder that refuses new files (read-only) makes the save fail.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    // Some accounts, such as root, can write in spite of the permissions. The probe finds this
    // out, and the test is then skipped because the save would not fail.
    QFile probe(sub + QStringLiteral("/probe"));
    const bool canWrite = probe.open(QIODevice::WriteOnly);
    if (canWrite) {
        probe.remove();
        // Write permission has to return before the test is left, so that the temporary directory
        // can be removed.
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running with rights that write anywhere";
    }
    EXPECT_FALSE(ini.SaveValues());
    EXPECT_FALSE(ini.LastError().isEmpty());
    // Runs even if the two checks above fail, because EXPECT does not leave the test as ASSERT
    // would. Without it the directory could not be cleaned up.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadAll(name), before);
}

// Cuts the fixture after 3000 bytes, so it must be longer than that for the file to be damaged at
// all. Opening it must leave one copy beside it with "defekt" in the name.
TEST(ApplicationIniFile, DamagedFileIsKeptBeside)
{
    QTemporaryDir dir;
    WriteAll(CfgName(dir), Fixture("example.cfg.xml").left(3000));
    TApplicationIniFile ini(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("*.defekt-*")});
    EXPECT_EQ(kept.size(), 1);
}

// The content is the same as in ExampleWithOneUserSection, where this key holds "1 2". Under a
// different file name the read gives the default instead.
TEST(ApplicationIniFile, FileUnderAnotherNameLoadsNothing)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("kopie.cfg.xml"));
    WriteAll(other, Fixture("example.cfg.xml"));
    TApplicationIniFile ini(other, QStringLiteral("PC1"), QStringLiteral("Max"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("abc"), QStringLiteral("x"), QString()), QString());
}

// ---------------------------------------------------------------------------------------------

TEST(VTRegIniFile, KeysValuesAndRootKeys)
{
    QTemporaryDir dir;
    TApplicationIniFile ini(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    TVTRegIniFile reg(&ini);
    // Opening a key that was never written succeeds even with false as the second argument, so the
    // result does not tell whether the key exists. Its values simply read as empty.
    EXPECT_TRUE(reg.OpenKey(QStringLiteral("Software\\Nie\\Geschrieben"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("x")), QString());

    reg.OpenKey(QStringLiteral("Software\\Vantorel\\Path"), true);
    reg.WriteString(QStringLiteral("ProjektPfad"), QStringLiteral("/p/"));
    // Only the root key changes, the path stays open. "VB" therefore lands in the global section
    // of the same name, where "ProjektPfad" is not visible, and after RestoreRootKey it is the
    // other way round.
    reg.PushRootKey(HKEY_CLASSES_ROOT);
    reg.WriteString(QStringLiteral("VB"), QStringLiteral("3"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("ProjektPfad")), QString());
    reg.RestoreRootKey();
    EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
    EXPECT_EQ(reg.ReadString(QStringLiteral("VB")), QString());
    EXPECT_EQ(reg.ReadString(QStringLiteral("projektpfad")), QStringLiteral("/p/"));
    EXPECT_TRUE(ini.ScopedSectionNames().contains(QStringLiteral("global:softwarevantorelpath")));

    // Paths that differ only in case or other characters name one section.
    reg.OpenKey(QStringLiteral("SOFTWARE\\vantorel\\path"), false);
    EXPECT_EQ(reg.ReadString(QStringLiteral("ProjektPfad")), QStringLiteral("/p/"));

    // The date is a count of days: 36161 is 1 January 1999, and 120 days later is 1 May. It is
    // stored as the text from DateToStr and turned back into a number when read.
    reg.WriteDate(QStringLiteral("LastDirektCall"), 36281.0); // 1 May 1999
    EXPECT_EQ(reg.ReadString(QStringLiteral("LastDirektCall")), DateToStr(QDate(1999, 5, 1)));
    EXPECT_DOUBLE_EQ(reg.ReadDate(QStringLiteral("LastDirektCall")), 36281.0);
    // 31 February does not exist, so reading it as a date gives 0.0.
    reg.WriteString(QStringLiteral("Kaputt"), QStringLiteral("31.02.2000"));
    EXPECT_DOUBLE_EQ(reg.ReadDate(QStringLiteral("Kaputt")), 0.0);

    QStringList names;
    reg.GetValueNames(names);
    // Names come in the order and case in which they were written. "VB" is absent because it was
    // stored in the global scope.
    EXPECT_EQ(names, (QStringList{"ProjektPfad", "LastDirektCall", "Kaputt"}));
    reg.DeleteValue(QStringLiteral("Kaputt"));
    reg.GetValueNames(names);
    EXPECT_EQ(names.size(), 2);

    reg.OpenKey(QStringLiteral("Software\\Vantorel\\Path\\Sub"), true);
    reg.WriteString(QStringLiteral("a"), QStringLiteral("1"));
    // Sections are flat, so "Path\Sub" is a section of its own and not a part of "Path". Deleting
    // "Path" leaves it in place, and it also stays the open key, as the next read shows.
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("Software\\Vantorel\\Path")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("a")), QStringLiteral("1"));
    reg.OpenKey(QStringLiteral("Software\\Vantorel\\Path"), false);
    EXPECT_EQ(reg.ReadString(QStringLiteral("ProjektPfad")), QString());
    EXPECT_TRUE(reg.UpdateFile());
}

// Given a name and not an existing object, TVTRegIniFile chooses the file itself, and no temporary
// directory is involved. There is no explicit save: the end of the inner block must write the
// value, which the second object then reads from the same file.
TEST(VTRegIniFile, SharedConfigurationFileIsSavedWhenItsLastUserEnds)
{
    QString file;
    {
        TVTRegIniFile reg(QStringLiteral("Ombrix"));
        ASSERT_NE(reg.GetIniFile(), nullptr);
        file = reg.GetIniFile()->FileName();
        EXPECT_TRUE(file.endsWith(QStringLiteral(".cfg.xml")));
        EXPECT_TRUE(file.contains(QStringLiteral("Vantorel Zivererivirovadidod")));
        reg.OpenKey(QStringLiteral("Test"), true);
        reg.WriteString(QStringLiteral("Wert"), QStringLiteral("a&b <c>"));
    }
    TVTRegIniFile reg(QStringLiteral("Ombrix"));
    reg.OpenKey(QStringLiteral("Test"), false);
    // The value contains an ampersand and angle brackets, so it also passes through the escaping
    // on its way.
    EXPECT_EQ(reg.ReadString(QStringLiteral("Wert")), QStringLiteral("a&b <c>"));
    EXPECT_EQ(reg.GetIniFile()->FileName(), file);
}

namespace {
// Collects log events as "title | message". The texts expected in the log test contain this
// separator, so both must change together.
class TRecordingLog : public TNotifyChannel
{
public:
    QStringList Lines;
    void Notify(TEventHandlerClass &, const TEventClass &Event, const QString &) override
    {
        Lines << Event.Title + QStringLiteral(" | ") + Event.Message;
    }
};
} // namespace

TEST(ApplicationIniFile, LogNamesFileAndSizeButNeverTheContent)
{
    auto log = std::make_shared<TRecordingLog>();
    // The event handler is shared by the whole program, so the channel must be taken off again or
    // later tests would go on logging into it.
    EventHandler()->SetLogChannel(ltLogFile, log);
    QTemporaryDir dir;
    {
        TApplicationIniFile ini(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
        ini.WriteString(QStringLiteral("Proxy"), QStringLiteral("Passwort"), QStringLiteral("Geheim123"));
        ASSERT_TRUE(ini.SaveValues());
    }
    TApplicationIniFile ini(CfgName(dir), QStringLiteral("PC1"), QStringLiteral("Max"));
    // Removed only after the second object has loaded the file, so that its message is recorded
    // too. The lines remain readable because the test holds its own shared pointer.
    EventHandler()->SetLogChannel(ltLogFile, nullptr);
    const QString all = log->Lines.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QStringLiteral("Geheim123")));
    // "property" is the element name in the file, so finding it would mean that file text had
    // reached the log, even if the value itself had not.
    EXPECT_FALSE(all.contains(QStringLiteral("property")));
    // Taken from the disk, so the number of bytes in the log must match the real file and not the
    // length of a text in memory.
    const QString size = QString::number(QFileInfo(CfgName(dir)).size());
    EXPECT_TRUE(all.contains(QStringLiteral("Konfiguration gespeichert | ") + CfgName(dir) +
                             QStringLiteral(" (") + size + QStringLiteral(" Bytes)")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Konfiguration geladen | ") + CfgName(dir)));
}
