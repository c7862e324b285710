// The tools' own ways: where their configuration file lies.

#include "UpdateTestSupport.h"

#include "uUpdateVariants.h"

TEST(ToolConfigFile, DataFolderFirstThenProgramFolderThenTemporaryFolder)
{
    QTemporaryDir dir;
    const QString d = dir.filePath("daten/"), p = dir.filePath("programm/"), t = dir.filePath("temp/");
    QDir().mkpath(p);
    QDir().mkpath(t);
    // An older file in the program folder is taken over into the data folder.
    WriteFile(p + "update.cfg.xml", "<alt/>");
    EXPECT_EQ(ToolConfigFileName(d, p, t, "update.cfg.xml"), d + "update.cfg.xml");
    EXPECT_EQ(ReadFile(d + "update.cfg.xml"), "<alt/>");
    // Write-protected in the data folder: the program folder.
    QFile::setPermissions(d + "update.cfg.xml", QFile::ReadOwner);
    EXPECT_EQ(ToolConfigFileName(d, p, t, "update.cfg.xml"), p + "update.cfg.xml");
    // And there too: a new folder of this run's own in the temporary folder, never a file that
    // lies there already.
    QFile::setPermissions(p + "update.cfg.xml", QFile::ReadOwner);
    WriteFile(t + "update.cfg.xml", "<fremd/>");
    const QString last = ToolConfigFileName(d, p, t, "update.cfg.xml");
    EXPECT_TRUE(last.startsWith(t)) << last.toStdString();
    EXPECT_NE(last, t + "update.cfg.xml");
    EXPECT_FALSE(QFileInfo::exists(last));
    EXPECT_EQ(QFileInfo(QFileInfo(last).path()).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                                                 QFile::WriteOther),
              0);
    QFile::setPermissions(d + "update.cfg.xml", QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(p + "update.cfg.xml", QFile::ReadOwner | QFile::WriteOwner);
}

// Another user can put a configuration file into the shared temporary folder, or into a program
// folder that others may write: such a file is never taken over, so neither its key nor its
// package version reach the tool.
TEST(ToolConfigFile, FilesOthersCanWriteAreNeverTakenOver)
{
    QTemporaryDir dir;
    const QString d = dir.filePath("daten/"), p = dir.filePath("programm/"), t = dir.filePath("temp/");
    QDir().mkpath(p);
    QDir().mkpath(t);
    const QByteArray planted = QByteArray(OB_TEST_DATA "/fremde.cfg.xml");
    QFile fixture(QString::fromUtf8(planted));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray fremd = fixture.readAll();
    ASSERT_TRUE(fremd.contains("signaturschluessel"));
    struct Case { const char *where; QFile::Permissions perms; bool taken; };
    const Case cases[] = {
        {"temp", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther, false},
        {"temp", QFile::ReadOwner | QFile::WriteOwner, false},
        {"programm", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup, false},
        {"programm", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther, false},
        {"programm", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, true},
    };
    for (const Case &c : cases) {
        QDir(d).removeRecursively();
        QFile::remove(t + "update.cfg.xml");
        QFile::remove(p + "update.cfg.xml");
        const QString file = (QString::fromLatin1(c.where) == "temp" ? t : p) + "update.cfg.xml";
        WriteFile(file, fremd);
        QFile::setPermissions(file, c.perms);
        EXPECT_EQ(ToolConfigFileName(d, p, t, "update.cfg.xml"), d + "update.cfg.xml") << c.where;
        EXPECT_EQ(QFileInfo::exists(d + "update.cfg.xml"), c.taken) << c.where << " " << int(c.perms);
        if (c.taken) {
            EXPECT_EQ(ReadFile(d + "update.cfg.xml"), fremd);
        }
    }
}

// The tools share their configuration with other running programs: every read needs an opened
// file or an access level, every write an access level, and only the outermost level loads and
// saves.
TEST(ToolIniFile, ReadsAndWritesNeedAnAccessLevel)
{
    QTemporaryDir dir;
    TToolIniFile cfg(dir.filePath("update.cfg.xml"));
    EXPECT_THROW(cfg.ReadString("update", "a", ""), TApplicationIniFileReadError);
    EXPECT_THROW(cfg.WriteString("update", "a", "1"), TApplicationIniFileWriteError);
    ASSERT_TRUE(cfg.Open(false));
    EXPECT_EQ(cfg.ReadString("update", "a", "leer"), "leer");
    try {
        cfg.WriteString("update", "a", "1");
        ADD_FAILURE() << "geschrieben ohne Zugriffsebene";
    } catch (const TApplicationIniFileWriteError &e) {
        EXPECT_STREQ(e.what(), "ApplicationIniFile ist nicht zum schreiben bereit. Vorgang mit [Beginupdate] einleiten.");
    }
    cfg.Close();
    EXPECT_THROW(cfg.ReadInteger("update", "a", 0), TApplicationIniFileReadError);
    QStringList list;
    EXPECT_THROW(cfg.ReadSections(list), TApplicationIniFileReadError);
    EXPECT_THROW(cfg.EraseSection("update"), TApplicationIniFileWriteError);
}

TEST(ToolIniFile, NestedLevelsLoadOnceAndSaveOnceAtTheOutermost)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("update.cfg.xml");
    TToolIniFile cfg(name);
    EXPECT_TRUE(cfg.EndUpdate()); // nothing open: nothing to do
    ASSERT_TRUE(cfg.BeginUpdate());
    ASSERT_TRUE(cfg.BeginUpdate());
    cfg.WriteString("update", "LokalePaketVersion", "8.9.0.12");
    ASSERT_TRUE(cfg.EndUpdate());
    EXPECT_EQ(cfg.AccessLevel(), 1);
    // What another program finds in the file.
    auto onDisk = [&name] {
        TToolIniFile reader(name);
        reader.Open(true);
        return reader.ReadString("update", "LokalePaketVersion", "");
    };
    EXPECT_EQ(onDisk(), ""); // the inner level does not save
    EXPECT_TRUE(cfg.UpdateFile()); // does nothing in the tools
    EXPECT_EQ(onDisk(), "");
    ASSERT_TRUE(cfg.EndUpdate());
    EXPECT_EQ(cfg.AccessLevel(), 0);
    EXPECT_EQ(onDisk(), "8.9.0.12");

    TToolIniFile other(name);
    ASSERT_TRUE(other.Open(true));
    EXPECT_EQ(other.ReadString("update", "LokalePaketVersion", ""), "8.9.0.12");
    // A damaged file cannot be entered: the level stays 0 and nothing is saved over it.
    WriteFile(name, "<kaputt");
    TToolIniFile broken(name);
    broken.Quiet = true;
    EXPECT_FALSE(broken.BeginUpdate());
    EXPECT_EQ(broken.AccessLevel(), 0);
    EXPECT_FALSE(broken.Open(true));
    EXPECT_EQ(ReadFile(name), "<kaputt");
}
