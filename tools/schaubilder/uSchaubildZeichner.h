#pragma once
// The explanatory pictures of the infiltration page: one schematic cross-section per option page
// of the system types, labelled with the symbols of the parameter grid.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

struct TSchaubild
{
    QString Name; // file name part after "image_", without ".jpg"
    QImage Bild;
};

// All pictures, drawn anew.
std::vector<TSchaubild> ZeichneSchaubilder();

// The picture as JPEG bytes (libjpeg, quality 90); empty on failure.
QByteArray EncodeJpeg(const QImage &Image, int Quality = 90);
