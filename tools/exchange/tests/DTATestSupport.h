#pragma once
// Shared ground of the exchange tests: a temporary folder with the rain data folders, the
// standard messages recorded, and a copy of a shipped example project that names a rain file.

#include "Utanlage.h"
#include "uRainTabControl.h"
#include "uStdMeldungRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline QByteArray ReadBytes(const QString &Path)
{
    QFile f(Path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Path.toStdString();
    return f.readAll();
}

inline void WriteBytes(const QString &Path, const QByteArray &Bytes)
{
    QDir().mkpath(QFileInfo(Path).path());
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
    f.write(Bytes);
}

class TDTAFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Regenspenden = Dir.filePath(QStringLiteral("Regenspenden/"));
        QDir().mkpath(Regenspenden + QStringLiteral("Eigene"));
        QDir().mkpath(Regenspenden + QStringLiteral("Kostra"));
        QDir().mkpath(Regenspenden + QStringLiteral("Temp"));
        const QString root = Regenspenden;
        TRainTabControl::FolderProvider = [root] {
            return TRainFolders{root, root + QStringLiteral("Eigene/"), root + QStringLiteral("Kostra/"),
                                root + QStringLiteral("Temp/")};
        };
    }
    void TearDown() override { TRainTabControl::FolderProvider = nullptr; }

    // The shipped one-family house, naming RainName as its rain file, saved as Name in the
    // temporary folder's "Projekte".
    QString PrepareProject(const QString &Name, const QString &RainName)
    {
        TProjekt p;
        QString message;
        EXPECT_TRUE(p.LoadProjekt(QStringLiteral(OB_SOURCE_DATA "/Projekte/Beispiele/Beispiel Einfamilienhaus.OB5"),
                                  message))
            << message.toStdString();
        p.Regenfilename = RainName;
        const QString file = Dir.filePath(QStringLiteral("Projekte/")) + Name;
        QDir().mkpath(QFileInfo(file).path());
        EXPECT_TRUE(p.SaveProjektAs(file));
        return file;
    }
    // Copies the rain file of the fixtures into Folder.
    QString PlaceRainFile(const QString &Folder)
    {
        const QString target = QDir(Folder).filePath(QStringLiteral("Testregen.rn7"));
        WriteBytes(target, ReadBytes(QStringLiteral(OB_TEST_DATA "/Testregen.rn7")));
        return target;
    }

    QTemporaryDir Dir;
    QString Regenspenden;
    TStdMeldungRecorder Meldungen;
};
