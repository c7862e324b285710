#include "uEventClasses.h"
#include "uInstallationHelper.h"
#include "uShellFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

void WriteFile(const QString &Path, const QByteArray &Content)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
    f.write(Content);
}

QByteArray ReadFile(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

QString LogText()
{
    QFile f(EventHandler()->LogFileName);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// A program folder with the shipped folders, in the spelling given per folder.
class Installation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        WriteFile(program.path() + "/Hilfe/index.htm", "hilfe");
        QDir().mkpath(program.path() + "/Log");
        WriteFile(program.path() + "/System/OB5BED.DAT", "original");
        WriteFile(program.path() + "/System/de/Elemente.dat", "elemente");
        WriteFile(program.path() + "/Drucken/Bericht.OBV", "vorlage");
        WriteFile(program.path() + "/Regenspenden/Muster.rn7", "regen");
        QDir().mkpath(program.path() + "/Projekte");
        // Every test starts as the first start of the program (tests may share one home).
        const TAppDataInstallation app("Ombrix");
        const TPersonalDataInstallation personal("Ombrix");
        QFile::remove(app.GetMarkerFileName());
        QFile::remove(personal.GetMarkerFileName());
        for (const QString name : {"Hilfe", "System"})
            QDir(app.GetDataFolder() + name).removeRecursively();
        for (const QString name : {"Drucken", "Projekte", "Regenspenden", "Resource"})
            QDir(personal.GetDataFolder() + name).removeRecursively();
    }

    QTemporaryDir program;
};

} // namespace

TEST_F(Installation, FirstStartCopiesSecondStartKeepsUserChanges)
{
    TAppDataInstallation app("Ombrix");
    app.SetProgramFolder(program.path());
    const QString data = app.GetDataFolder();
    EXPECT_EQ(data, ShellFolders()->GetDataDirectory("Ombrix"));
    EXPECT_EQ(app.GetMarkerFileName(), data + TShellFolders::GetExeBaseName() + ".lck");
    EXPECT_EQ(app.GetProgramFolder(), program.path() + "/");

    ASSERT_EQ(app.Install(), 1);
    EXPECT_EQ(ReadFile(data + "Hilfe/index.htm"), "hilfe");
    EXPECT_EQ(ReadFile(data + "System/OB5BED.DAT"), "original");
    EXPECT_EQ(ReadFile(data + "System/de/Elemente.dat"), "elemente");
    EXPECT_TRUE(QFileInfo(data + "Log").isDir());
    EXPECT_FALSE(ReadFile(app.GetMarkerFileName()).isEmpty());
    // Documents go elsewhere.
    EXPECT_FALSE(QFileInfo::exists(data + "Drucken"));

    WriteFile(data + "System/OB5BED.DAT", "vom Anwender");
    EXPECT_EQ(app.Install(), 0);
    EXPECT_EQ(ReadFile(data + "System/OB5BED.DAT"), "vom Anwender");

    // Without the marker the shipped files replace the user's files of the same name.
    QFile::remove(app.GetMarkerFileName());
    EXPECT_EQ(app.Install(), 1);
    EXPECT_EQ(ReadFile(data + "System/OB5BED.DAT"), "original");
}

TEST_F(Installation, MissingShippedFolderIsSkipped)
{
    QDir(program.path() + "/Hilfe").removeRecursively();
    TAppDataInstallation app("Ombrix");
    app.SetProgramFolder(program.path());
    ASSERT_EQ(app.Install(), 1);
    const QString data = app.GetDataFolder();
    EXPECT_FALSE(QFileInfo::exists(data + "Hilfe"));
    EXPECT_EQ(ReadFile(data + "System/OB5BED.DAT"), "original");
    EXPECT_TRUE(QFileInfo::exists(app.GetMarkerFileName()));
    EXPECT_TRUE(LogText().contains("Ordnerstruktur nicht vorhanden.-|-" + program.path() + "/Hilfe/"));
}

TEST_F(Installation, PersonalFoldersAndOtherSpellings)
{
    TPersonalDataInstallation personal("Ombrix");
    personal.SetProgramFolder(program.path());
    const QString data = personal.GetDataFolder();
    EXPECT_EQ(data, ShellFolders()->Personal + "Vantorel Zivererivirovadidod/Ombrix/");
    // A file the user already has in other case is replaced, not doubled.
    WriteFile(data + "drucken/bericht.obv", "alt");
    ASSERT_EQ(personal.Install(), 1);
    EXPECT_EQ(ReadFile(data + "drucken/bericht.obv"), "vorlage");
    QStringList folders = QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    folders.sort();
    EXPECT_EQ(folders, QStringList({"Projekte", "Regenspenden", "drucken"}));
    EXPECT_EQ(QDir(data + "drucken").entryList(QDir::Files), QStringList({"bericht.obv"}));
    EXPECT_EQ(ReadFile(data + "Regenspenden/Muster.rn7"), "regen");
    EXPECT_TRUE(QFileInfo::exists(personal.GetMarkerFileName()));
}

TEST_F(Installation, FailuresRaiseAndLeaveNoMarker)
{
    try {
        InstallFolder(program.path() + "/Hilfe/", "/proc/ombrix-test/Hilfe");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Fehler beim Anlegen der Ordnerstruktur \"/proc/ombrix-test/Hilfe\".");
    }

    const QString saved = ShellFolders()->Personal;
    ShellFolders()->Personal = "/proc/";
    TPersonalDataInstallation personal("Ombrix");
    personal.SetProgramFolder(program.path());
    try {
        personal.Install();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Fehler beim Anlegen der Ordnerstruktur \"/proc/"));
    }
    EXPECT_FALSE(QFileInfo::exists(personal.GetMarkerFileName()));
    ShellFolders()->Personal = saved;
}
