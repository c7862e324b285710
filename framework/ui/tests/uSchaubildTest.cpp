/*
 * Drives the TSchaubildFrm viewer against a temporary copy of an index file and its help folder. A
 * key given to SetHomeFileKey leads through the index to a page and perhaps an anchor, which the
 * tests read back from Display. Each fixture test has its own copy, so it may delete pages without
 * touching the stored test data. The last test builds its own viewer, since closing frees the
 * window and TearDown would delete it a second time.
 */
#include "uSchaubild.h"
#include "uStdMeldungRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// A copy of the fixture (index file and help folder) in a temporary folder.
class SchaubildFixture : public ::testing::Test
{
protected:
    // A fatal failure here keeps GoogleTest from running the test body. viewer is still nullptr
    // then, so the delete in TearDown does nothing.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CopyTree(QStringLiteral(OB_TEST_DATA "/schaubild"), dir.path());
        viewer = new TSchaubildFrm;
        viewer->DatFileName = dir.filePath("SCHAUBILDER.DAT");
        // filePath returns the folder without a trailing slash, so it is appended here.
        viewer->HilfePfad = dir.filePath("Hilfe") + "/";
    }
    void TearDown() override { delete viewer; }

    // Creates each target folder before copying into it and calls itself for subfolders, because
    // QFile::copy neither creates folders nor overwrites existing files.
    static void CopyTree(const QString &From, const QString &To)
    {
        QDir().mkpath(To);
        const QDir src(From);
        for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (fi.isDir())
                CopyTree(fi.filePath(), To + "/" + fi.fileName());
            else
                QFile::copy(fi.filePath(), To + "/" + fi.fileName());
        }
    }
    // Raw index content, compared before and after failed lookups to show that they wrote nothing.
    QByteArray DatBytes() const
    {
        QFile f(dir.filePath("SCHAUBILDER.DAT"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    QTemporaryDir dir;
    TSchaubildFrm *viewer = nullptr;
};

} // namespace

TEST_F(SchaubildFixture, KeysOpenTheirPageAndAnchor)
{
    struct Case { QString key; QString file; QString fragment; };
    // In the third case the page name is found in another letter case and the blank third part
    // counts as no anchor, yet HomeFileKey returns the key exactly as it was passed.
    const Case cases[] = {
        {"System;start", "start.htm", ""},
        {"System;start;teil2", "start.htm", "teil2"},
        {"System;START; ", "start.htm", ""},
        // Stored names may carry "\" and another spelling than the file on disk.
        {"System;unter", "Unterordner/Seite.htm", ""},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(viewer->SetHomeFileKey(c.key)) << c.key.toStdString();
        EXPECT_EQ(viewer->Display->source().toLocalFile(), dir.filePath("Hilfe/" + c.file));
        EXPECT_EQ(viewer->Display->source().fragment(), c.fragment);
        EXPECT_EQ(viewer->HomeFileKey(), c.key);
        EXPECT_FALSE(viewer->Busy());
    }
}

TEST_F(SchaubildFixture, MissingPageShowsNotFoundAndLeavesTheIndexAlone)
{
    const QByteArray before = DatBytes();
    EXPECT_FALSE(viewer->SetHomeFileKey("System;fehlt"));
    EXPECT_EQ(viewer->Display->source().toLocalFile(), dir.filePath("Hilfe/notfound.htm"));
    // Asked a second time, because the first failure must not change what the next lookup finds.
    EXPECT_FALSE(viewer->SetHomeFileKey("System;fehlt"));
    EXPECT_FALSE(viewer->SetHomeFileKey("System;unbekannt"));
    EXPECT_EQ(DatBytes(), before);

    // Without notfound.htm the viewer says itself what is missing.
    QFile::remove(dir.filePath("Hilfe/notfound.htm"));
    EXPECT_FALSE(viewer->SetHomeFileKey("System;fehlt"));
    EXPECT_TRUE(viewer->Display->toPlainText().contains("Schaubild-Datei nicht gefunden."));
    EXPECT_TRUE(viewer->Display->toPlainText().contains("fehlt.htm"));
    EXPECT_EQ(DatBytes(), before);
}

TEST_F(SchaubildFixture, MissingIndexFileIsReported)
{
    viewer->DatFileName = dir.filePath("NICHTDA.DAT");
    EXPECT_FALSE(viewer->SetHomeFileKey("System;start"));
    EXPECT_TRUE(viewer->Display->toPlainText().contains("Schaubild-Datenbank nicht gefunden."));
}

TEST_F(SchaubildFixture, LinksToIndexPagesAreRefusedOthersFollowed)
{
    ASSERT_TRUE(viewer->SetHomeFileKey("System;start"));
    const QUrl start = viewer->Display->source();
    viewer->Display->setSource(QUrl("index.htm"));
    // A refused link leaves the source where it was.
    EXPECT_EQ(viewer->Display->source(), start);
    viewer->Display->setSource(QUrl("zweite.htm"));
    EXPECT_TRUE(viewer->Display->toPlainText().contains("Zweite Seite"));
    viewer->BtBackClick();
    EXPECT_EQ(viewer->Display->source(), start);
    viewer->BtForwardClick();
    EXPECT_TRUE(viewer->Display->toPlainText().contains("Zweite Seite"));
    viewer->BtHomeClick();
    EXPECT_TRUE(viewer->Display->toPlainText().contains("Zisterne"));

    EXPECT_TRUE(viewer->Display->AllowNavigation("index.htm")); // at the very start: allowed
    // With PageFile on an index page, a link to that same page passes in any letter case, while an
    // index page in another folder is refused.
    viewer->Display->PageFile = "/hilfe/index.htm";
    EXPECT_TRUE(viewer->Display->AllowNavigation("/HILFE/INDEX.HTM"));
    EXPECT_FALSE(viewer->Display->AllowNavigation("/hilfe/sub/index.htm"));
}

TEST_F(SchaubildFixture, BackWithoutHistoryGivesTheNotice)
{
    TStdMeldungRecorder rec;
    ASSERT_TRUE(viewer->SetHomeFileKey("System;start"));
    viewer->BtBackClick();
    viewer->BtForwardClick();
    ASSERT_EQ(rec.Count(), 2);
    EXPECT_EQ(rec.Records[0].Meldung, "Schaubild-Funktion kann leider nicht ausgeführt werden!");
    EXPECT_EQ(rec.Records[1].Meldung, "Funktion kann leider nicht ausgeführt werden!");
    EXPECT_EQ(rec.Records[0].Kind, "OK");
}

TEST(Schaubild, ClosingCallsOnClosedAndFreesTheWindow)
{
    // QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching freed memory.
    QPointer<TSchaubildFrm> viewer = new TSchaubildFrm;
    EXPECT_EQ(viewer->windowTitle(), "Schaubild");
    bool closed = false;
    viewer->OnClosed = [&](TSchaubildFrm *) { closed = true; };
    viewer->show();
    viewer->BtClose->click();
    // No event loop runs here, so the deferred deletion has to be delivered by hand before the
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(viewer.isNull());
}
