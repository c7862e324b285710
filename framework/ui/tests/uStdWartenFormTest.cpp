/*
 * Copies real files with the progress window installed, once cancelled through its button and once
 * to the end. CopyFiles blocks its caller, so the click comes from a zero timer that fires when
 * events are handled during the copy. After the cancel the target folder must be empty and the
 * window gone, and a second run on the same folders must then bring over both files.
 */
#include "uFileOperations.h"
#include "uStdWartenForm.h"
#include "TestPictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Searches the top-level widgets, since CopyFiles hands out no pointer to its window. A nullptr
// result later proves that the window is closed.
QProgressDialog *OpenProgressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QProgressDialog *>(w))
            return d;
    return nullptr;
}

} // namespace

TEST(CopyProgressWindow, ShowsTheCopyAndItsCancelButtonEndsItLeavingTheTarget)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("quelle"), dst = dir.filePath("ziel");
    QDir().mkpath(src);
    QDir().mkpath(dst);
    for (const char *name : {"a.rna", "b.rna"}) {
        QFile f(src + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3 * 1024 * 1024, 'x'));
    }
    InstallCopyProgressDialog();
    QString title, cancelText;
    // The user presses "Abbrechen" as soon as the window is there.
    QTimer::singleShot(0, [&] {
        QProgressDialog *d = OpenProgressWindow();
        ASSERT_TRUE(d);
        d->show();
        title = d->windowTitle();
        QPushButton *cancel = d->findChild<QPushButton *>();
        ASSERT_TRUE(cancel);
        cancelText = cancel->text();
        d->grab().save(TestPicturePath(QStringLiteral("ob_copy_progress.png")));
        cancel->click();
    });
    EXPECT_EQ(TFileOperations::CopyFiles(src + "/*.*", dst + "/", "Regenspenden"), feCancelled);
    EXPECT_EQ(title, "Regenspenden");
    EXPECT_EQ(cancelText, "&Abbrechen");
    EXPECT_TRUE(QDir(dst).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(OpenProgressWindow(), nullptr); // closed again
    // Without a cancel the copy completes.
    EXPECT_EQ(TFileOperations::CopyFiles(src + "/*.*", dst + "/", "Regenspenden"), feOk);
    EXPECT_EQ(QDir(dst).entryList(QDir::Files).size(), 2);
    // Empties the program-wide hooks, so that later copies run without this window.
    SetCopyProgressHooks({});
}
