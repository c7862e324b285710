#pragma once
// Where a test saves the files it leaves for a look (pictures of the windows it drives, a copy of
// a printout). Tests run in parallel, so each test program writes into a folder of its own: the
// folder "Bilder" in its private home, removed with the home at the end of the run. A developer
// who wants to keep them names a folder of their own in OB_TEST_BILDER.

#include "TestHome.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// The path for the file Name (with its extension) in the test program's own folder.
inline QString TestPicturePath(const QString &Name)
{
    QString folder = qEnvironmentVariable("OB_TEST_BILDER");
    if (folder.isEmpty() && !TestHome::Path().empty())
        folder = QString::fromStdString(TestHome::Path()) + QStringLiteral("/Bilder");
    if (folder.isEmpty()) {
        // Without a private home: a temporary folder of this program's own.
        static QTemporaryDir own;
        folder = own.path();
    }
    QDir().mkpath(folder);
    return QDir(folder).filePath(Name);
}
