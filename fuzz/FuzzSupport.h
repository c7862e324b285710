#pragma once
// Shared ground of the fuzz targets that read files: a private home (the readers log and look up
// their folders there, never in the real one), an application object, and a scratch folder that
// holds the input of one run as a file.

#include "TestHome.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace Fuzz {

inline void Prepare()
{
    static const bool done = [] {
        TestHome::Prepare();
        std::atexit(TestHome::Cleanup);
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv); // lives for the whole run
        return true;
    }();
    (void)done;
}

inline QByteArray Bytes(const uint8_t *Data, size_t Size)
{
    return QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size));
}

// A fresh, empty scratch folder (ending in "/"): what one run wrote is gone before the next.
inline QString ScratchFolder()
{
    const QString folder = QString::fromStdString(TestHome::Path()) + QStringLiteral("/scratch/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// Writes the bytes as Name into a fresh scratch folder and returns the file's path.
inline QString WriteInput(const QString &Name, const QByteArray &Bytes)
{
    const QString path = ScratchFolder() + Name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(Bytes);
    return path;
}

} // namespace Fuzz
