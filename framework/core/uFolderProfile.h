#pragma once
// A folder profile (".pro"): "key=folder" lines that override the program's folders for one run,
// read without any window. The main window applies the entries to the settings.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The keys a profile may set, in the order a new profile writes them.
const QStringList &FolderProfileKeys();

// The entries of a profile's text with a known key (any case; returned in the spelling of
// FolderProfileKeys) and a non-blank folder, in file order; the folder trimmed and ending in the
// path delimiter.
QList<std::pair<QString, QString>> ReadFolderProfile(const QString &Text);
