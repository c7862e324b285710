#pragma once
// The results file of a diagnosis run: with the program started with "DEBUG", every calculation
// run of the editor appends its title and the captions of its result rows to "results.html" in
// the user's documents folder, so that runs can be compared between program versions.

#include <QString>
#include <QStringList>

// Appends "<HR>", the title and every caption (each as HTML entities) to the file; nothing
// unless the program runs in diagnosis mode. A file that cannot be written stays as it was.
void AppendDebugResults(const QString &Title, const QStringList &Captions);
// The same into a given file, whatever the mode (tests).
bool AppendDebugResultsTo(const QString &FileName, const QString &Title, const QStringList &Captions);
