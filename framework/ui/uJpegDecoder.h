#pragma once
// JPEG pictures of the controls and viewers, decoded with libjpeg directly so that the pictures
// do not depend on which image plugins a Qt installation carries.

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes JPEG bytes. A damaged or unsupported picture gives a null image and, when Error is
// given, a German text saying why; it never crashes on bad input.
QImage DecodeJpeg(const QByteArray &Data, QString *Error = nullptr);

// Reads and decodes a JPEG file.
QImage DecodeJpegFile(const QString &FileName, QString *Error = nullptr);

// True when the bytes start with the JPEG start-of-image marker.
bool IsJpegData(const QByteArray &Data);

// Loads a picture file: JPEG through libjpeg, every other format through Qt's readers.
QImage LoadPictureFile(const QString &FileName, QString *Error = nullptr);
