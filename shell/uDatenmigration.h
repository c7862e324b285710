#pragma once
// Copying the data of an earlier installation into this one's folders.
//
// Files that exist in the target already and are at least as new as the earlier installation's
// copy are kept: a user who has worked on a project since must never lose that work to an old
// copy. Every file is written through a temporary file and a rename.

#include <QString>
#include <QStringList>

struct TMigrationResult
{
    int Copied = 0;        // files copied
    int KeptNewer = 0;     // files left as they were because the target's copy is not older
    QStringList Missing;   // named entries that the earlier installation does not have
    QStringList Failed;    // files that could not be copied (German reason each)
    bool Ok() const { return Failed.isEmpty(); }
};

// Copies every named entry (file or folder, ";"-separated names as the caller gives them) of
// SourceFolder into TargetFolder. Missing entries and failures are logged.
TMigrationResult MigrateEntries(const QString &SourceFolder, const QString &TargetFolder, const QStringList &Names);
