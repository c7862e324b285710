#pragma once
// Shapes and pictures of the report templates. A picture is stored as the class library stores
// pictures (the graphic's class name, then its data); bitmaps are read by Qt, JPEG pictures
// through libjpeg.

#include "uVTRPrintable.h"

#include <QByteArray>
#include <QImage>

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
                pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor };

class TVTRBrush : public TPersistent
{
public:
    OB_STORED_CLASS
    TVTRColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TVTRPen : public TPersistent
{
public:
    OB_STORED_CLASS
    TVTRColor Color = clBlack;
    TPenMode Mode = pmCopy;
    TPenStyle Style = psSolid;
    qint32 Width = 1;
};

enum TVTRShapeType { Rectangle, Circle, VertLine, HorLine, TopAndBottom, RightAndLeft };

class TVTRShape : public TVTRPrintable
{
public:
    OB_STORED_CLASS
    explicit TVTRShape(TComponent *Owner = nullptr);
    TVTRBrush Brush;
    TVTRPen Pen;
    TVTRShapeType Shape = Rectangle;
    void PrintAt(double X, double Y) override;
};

// A picture as templates store it: the graphic's class name and its data.
class TVTRPicture : public TPersistent
{
public:
    OB_STORED_CLASS
    QString GraphicClass; // "TBitmap", "TJPEGImage", ... ; empty for no picture
    QByteArray Data;      // the graphic's own data (a BMP or JPEG file)
    QImage Image;         // decoded; null when the data could not be read
    bool IsBitmap() const { return GraphicClass == QLatin1String("TBitmap"); }
    // Takes a picture file's bytes (BMP or JPEG by their signature).
    bool LoadFromData(const QByteArray &Bytes);
    void Clear();

    void WriteDefinedProperties(TComponentWriter &Writer) const override;
    bool ReadDefinedProperty(const QString &Name, TComponentReader &Reader) override;

private:
    void Decode();
};

// Decodes a JPEG file's bytes through libjpeg; a null image for damaged data.
QImage VTRDecodeJpeg(const QByteArray &Bytes);

class TVTRImage : public TVTRPrintable
{
public:
    OB_STORED_CLASS
    explicit TVTRImage(TComponent *Owner = nullptr);
    bool AutoSize = false;
    bool Center = false;
    bool Stretch = false;
    const TVTRPicture &Picture() const { return m_picture; }
    TVTRPicture &Picture() { return m_picture; }
    // Assigns a picture (by copy); with AutoSize the element takes its pixel size.
    void SetPicture(const TVTRPicture &Picture);
    void PrintAt(double X, double Y) override;

private:
    TVTRPicture m_picture;
};
