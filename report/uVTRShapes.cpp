#include "uVTRShapes.h"

#include "uJpegDecoder.h"
#include "uVTRPrinter.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>

#include <cmath>

namespace {
const QStringList BrushStyleNames = {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                     "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
const QStringList PenModeNames = {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                                  "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                                  "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"};
const QStringList PenStyleNames = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                                   "psClear", "psInsideFrame"};
const QStringList ShapeTypeNames = {"Rectangle", "Circle", "VertLine", "HorLine", "TopAndBottom",
                                    "RightAndLeft"};

QColor ToQColor(TVTRColor C)
{
    if (C & 0xFF000000)
        return C == qint32(0x80000005) || C == clBtnFace ? QColor(Qt::white) : QColor(Qt::black);
    return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

Qt::PenStyle QtPenStyle(TPenStyle S)
{
    switch (S) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle QtBrushStyle(TBrushStyle S)
{
    switch (S) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}
} // namespace

const TClassInfo &TVTRBrush::StaticClassInfo()
{
    using P = TProps<TVTRBrush>;
    static const TClassInfo info(
        "TBrush", nullptr,
        {
            P::Integer("Color", &TVTRBrush::Color).Idents(VTRColorIdents()).Default(clWhite),
            P::Enum("Style", &TVTRBrush::Style, BrushStyleNames).Default(bsSolid),
        });
    return info;
}

const TClassInfo &TVTRPen::StaticClassInfo()
{
    using P = TProps<TVTRPen>;
    static const TClassInfo info(
        "TPen", nullptr,
        {
            P::Integer("Color", &TVTRPen::Color).Idents(VTRColorIdents()).Default(clBlack),
            P::Enum("Mode", &TVTRPen::Mode, PenModeNames).Default(pmCopy),
            P::Enum("Style", &TVTRPen::Style, PenStyleNames).Default(psSolid),
            P::Integer("Width", &TVTRPen::Width).Default(1),
        });
    return info;
}

// ---------------------------------------------------------------------------------------------
// Shape
// ---------------------------------------------------------------------------------------------

const TClassInfo &TVTRShape::StaticClassInfo()
{
    using P = TProps<TVTRShape>;
    using S = TVTRShape;
    static const TClassInfo info(
        "TVTRShape", &TVTRPrintable::StaticClassInfo(),
        {
            P::Enum("Alignment", &S::Alignment, &S::SetAlignment, VTRAlignmentNames).Default(taLeftJustify),
            P::Boolean("AlignToBand", &S::AlignToBand, &S::SetAlignToBand).Default(false),
            P::Object("Brush", &S::Brush),
            P::Object("Pen", &S::Pen),
            P::Enum("Shape", &S::Shape, ShapeTypeNames).Default(Rectangle),
            P::Boolean("Transparent", &S::Transparent).Default(false),
        });
    return info;
}

TVTRShape::TVTRShape(TComponent *Owner) : TVTRPrintable(Owner)
{
    SetWidth(65);
    SetHeight(65);
}

void TVTRShape::PrintAt(double X, double Y)
{
    if (!DeviceOutput() || !Enabled || !m_printer)
        return;
    QPainter *P = m_printer->GetCanvas();
    if (!P)
        return;
    P->save();
    // The pen width is in device pixels, as the drawing surface takes it.
    QPen QtPen(ToQColor(Pen.Color), qMax(1, Pen.Width), QtPenStyle(Pen.Style));
    QtPen.setCosmetic(QtPen.width() <= 1);
    P->setPen(QtPen);
    P->setBrush(QBrush(ToQColor(Brush.Color), QtBrushStyle(Brush.Style)));
    const int L = m_printer->PosToDeviceX(X + NLeft());
    const int T = m_printer->PosToDeviceY(Y + NTop());
    const int W = m_printer->SizeToDeviceX(NWidth());
    const int H = m_printer->SizeToDeviceY(NHeight());
    switch (Shape) {
    case Rectangle: P->drawRect(L, T, W, H); break;
    case Circle: P->drawEllipse(L, T, W, H); break;
    case VertLine: P->drawLine(L + W / 2, T, L + W / 2, T + H); break;
    case HorLine: P->drawLine(L, T + H / 2, L + W, T + H / 2); break;
    case TopAndBottom:
        P->drawLine(L, T, L + W, T);
        P->drawLine(L, T + H, L + W, T + H);
        break;
    case RightAndLeft:
        P->drawLine(L, T, L, T + H);
        P->drawLine(L + W, T, L + W, T + H);
        break;
    }
    P->restore();
}

// ---------------------------------------------------------------------------------------------
// Picture
// ---------------------------------------------------------------------------------------------

const TClassInfo &TVTRPicture::StaticClassInfo()
{
    static const TClassInfo info("TPicture", nullptr, {});
    return info;
}

void TVTRPicture::Clear()
{
    GraphicClass.clear();
    Data.clear();
    Image = QImage();
}

QImage VTRDecodeJpeg(const QByteArray &Bytes)
{
    return DecodeJpeg(Bytes);
}

void TVTRPicture::Decode()
{
    Image = QImage();
    if (GraphicClass == QLatin1String("TJPEGImage"))
        Image = VTRDecodeJpeg(Data);
    else if (GraphicClass == QLatin1String("TBitmap"))
        Image.loadFromData(Data, "BMP");
    else if (!Data.isEmpty())
        Image.loadFromData(Data);
}

bool TVTRPicture::LoadFromData(const QByteArray &Bytes)
{
    Clear();
    if (IsJpegData(Bytes))
        GraphicClass = QStringLiteral("TJPEGImage");
    else if (Bytes.startsWith("BM"))
        GraphicClass = QStringLiteral("TBitmap");
    else
        return false;
    Data = Bytes;
    Decode();
    if (Image.isNull()) {
        Clear();
        return false;
    }
    return true;
}

void TVTRPicture::WriteDefinedProperties(TComponentWriter &Writer) const
{
    if (GraphicClass.isEmpty())
        return;
    // The graphic's class name as a short text, then its data with a 32-bit length.
    QByteArray Blob;
    const QByteArray Name = GraphicClass.toLatin1().left(255);
    Blob.append(char(Name.size()));
    Blob.append(Name);
    char Size[4];
    qToLittleEndian<quint32>(quint32(Data.size()), Size);
    Blob.append(Size, 4);
    Blob.append(Data);
    Writer.WritePropName(QStringLiteral("Data"));
    Writer.WriteBinary(Blob);
}

bool TVTRPicture::ReadDefinedProperty(const QString &Name, TComponentReader &Reader)
{
    if (Name.compare(QLatin1String("Data"), Qt::CaseInsensitive) != 0)
        return false;
    const QByteArray Blob = Reader.ReadBinary();
    Clear();
    if (Blob.isEmpty())
        return true;
    const int NameLen = quint8(Blob.at(0));
    if (1 + NameLen > Blob.size())
        return true; // damaged: no picture
    GraphicClass = QString::fromLatin1(Blob.mid(1, NameLen));
    QByteArray Rest = Blob.mid(1 + NameLen);
    if ((GraphicClass == QLatin1String("TBitmap") || GraphicClass == QLatin1String("TJPEGImage"))
        && Rest.size() >= 4) {
        const quint32 Size = qFromLittleEndian<quint32>(Rest.constData());
        if (Size <= quint32(Rest.size() - 4))
            Rest = Rest.mid(4, int(Size));
    }
    Data = Rest;
    Decode();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Image
// ---------------------------------------------------------------------------------------------

const TClassInfo &TVTRImage::StaticClassInfo()
{
    using P = TProps<TVTRImage>;
    using I = TVTRImage;
    static const TClassInfo info(
        "TVTRImage", &TVTRPrintable::StaticClassInfo(),
        {
            P::Enum("Alignment", &I::Alignment, &I::SetAlignment, VTRAlignmentNames).Default(taLeftJustify),
            P::Boolean("AlignToBand", &I::AlignToBand, &I::SetAlignToBand).Default(false),
            P::Boolean("AutoSize", &I::AutoSize).Default(false),
            P::Boolean("Center", &I::Center).Default(false),
            P::Boolean("Stretch", &I::Stretch).Default(false),
            P::Object("Picture", [](I &i) -> TVTRPicture & { return i.Picture(); }),
            P::Boolean("Transparent", &I::Transparent).Default(false),
        });
    return info;
}

TVTRImage::TVTRImage(TComponent *Owner) : TVTRPrintable(Owner)
{
    SetWidth(105);
    SetHeight(105);
}

void TVTRImage::SetPicture(const TVTRPicture &Picture)
{
    m_picture.GraphicClass = Picture.GraphicClass;
    m_picture.Data = Picture.Data;
    m_picture.Image = Picture.Image;
    if (AutoSize && !m_picture.Image.isNull()) {
        SetWidth(m_picture.Image.width());
        SetHeight(m_picture.Image.height());
    }
    // A bitmap that covers the element hides what lies below; anything else lets it through.
    Transparent = !(m_picture.IsBitmap() && m_picture.Image.width() >= Width()
                    && m_picture.Image.height() >= Height());
}

void TVTRImage::PrintAt(double X, double Y)
{
    if (!Enabled || !m_printer)
        return;
    QPainter *P = m_printer->GetCanvas();
    const QImage &Img = m_picture.Image;
    if (P && DeviceOutput() && !Img.isNull()) {
        const QRect Box = DeviceRect(X, Y);
        P->save();
        if (Stretch) {
            P->drawImage(Box, Img);
        } else {
            // Natural size: screen pixels of the picture as 0.1 mm on the device.
            const double Screen = VTRScreenPixelsPerInch();
            const int W = int(std::nearbyint(Img.width() / Screen * 254.0 * m_printer->FactorX()));
            const int H = int(std::nearbyint(Img.height() / Screen * 254.0 * m_printer->FactorY()));
            QRect Target(Box.left(), Box.top(), W, H);
            if (Center)
                Target.translate((m_printer->SizeToDeviceX(NWidth()) - W) / 2,
                                 (m_printer->SizeToDeviceY(NHeight()) - H) / 2);
            P->setClipRect(Box);
            P->drawImage(Target, Img);
            P->setClipping(false);
        }
        P->restore();
    }
    TVTRPrintable::PrintAt(X, Y);
}
