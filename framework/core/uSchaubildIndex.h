#pragma once
// The index file of the illustration viewer (SCHAUBILDER.DAT), read without any window: name=value
// lines of a page key and the page's file name relative to the help folder.

#include <QByteArray>
#include <QString>

// The page file of PageKey (compared without regard to case; the first line of a key wins), with
// "\" turned into "/"; empty when the index has no such key. The bytes are read as UTF-8 when
// valid, else windows-1252.
QString SchaubildIndexPage(const QByteArray &IndexBytes, const QString &PageKey);
