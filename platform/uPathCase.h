#pragma once
// Case-insensitive resolution of existing files and folders.
//
// The suite spells one file in several ways ("OMBRIX" and "Ombrix", ".RN7" and ".rn7"), as the
// file system it was made for ignores case. These two routines find what exists on disk under
// any spelling, component by component; a new file or folder keeps the spelling it is given.

#include <QString>

#include <optional>

// Path with every leading component that exists on disk (in any case) replaced by its spelling
// on disk; the first component that cannot be found and all behind it stay as given. An exact
// match wins over other spellings; among several other spellings the first in name order wins.
// A trailing "/" is kept. Relative paths are resolved against the current folder.
QString ResolvePathCase(const QString &Path);

// The spelling on disk of the file or folder that Path names in any case, or nothing when it
// does not exist.
std::optional<QString> FindPathCase(const QString &Path);
