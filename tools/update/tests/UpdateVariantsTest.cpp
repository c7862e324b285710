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
    // And there too: the temporary folder.
    QFile::setPermissions(p + "update.cfg.xml", QFile::ReadOwner);
    EXPECT_EQ(ToolConfigFileName(d, p, t, "update.cfg.xml"), t + "update.cfg.xml");
    QFile::setPermissions(d + "update.cfg.xml", QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(p + "update.cfg.xml", QFile::ReadOwner | QFile::WriteOwner);
}
