// Shapes and pictures on the page: shape outlines, pictures cut at the element or centred in
// it, stretched pictures, JPEG and bitmap pictures stored in a template and read back.

#include "uVTRShapes.h"
#include "uVTRPrinter.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

// Pages drawn at 254 dpi: one device pixel per 0.1 mm, the paper edge at pixel 0.
class Drawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterReportClasses();
        const double Native[] = {100, 2970, 100, 2100, 100, 100, 0};
        for (int i = 0; i < 7; ++i)
            Rep.Page.SetNativeValue(i, Native[i]);
        Band = Rep.CreateBand(rbTitle);
        Band->Size.SetNativeValue(TVTRBandSize::dHeight, 1000);
        Band->Color = clWhite;
    }

    template <class T>
    T *Place(double Left, double Top, double Width, double Height)
    {
        auto E = std::make_unique<T>();
        T *Raw = E.get();
        VTRPlaceElement(Rep, Band, std::move(E));
        Raw->Size.SetNativeValue(TVTRPrintableSize::dLeft, Left);
        Raw->Size.SetNativeValue(TVTRPrintableSize::dTop, Top);
        Raw->Size.SetNativeValue(TVTRPrintableSize::dWidth, Width);
        Raw->Size.SetNativeValue(TVTRPrintableSize::dHeight, Height);
        return Raw;
    }

    QImage Render()
    {
        TVTRImageDevice Device(254);
        TVTRPrinter P;
        P.SetDestination(TVTRPrinter::dsPrinter);
        P.SetOutputDevice(&Device);
        Rep.Printer = &P;
        Rep.GenerateReport(false, 0);
        Rep.Printer = nullptr;
        return Device.Images().empty() ? QImage() : Device.Images().front();
    }

    static bool Red(const QImage &I, int X, int Y)
    {
        const QColor C = I.pixelColor(X, Y);
        return C.red() > 200 && C.green() < 60 && C.blue() < 60;
    }
    static bool Dark(const QImage &I, int X, int Y) { return qGray(I.pixel(X, Y)) < 80; }

    // A red picture of the given pixel size as the class library stores a bitmap.
    static TVTRPicture RedPicture(int W, int H, const char *Format = "BMP")
    {
        QImage Img(W, H, QImage::Format_RGB32);
        Img.fill(Qt::red);
        QByteArray Bytes;
        QBuffer Buf(&Bytes);
        Buf.open(QIODevice::WriteOnly);
        QImageWriter Writer(&Buf, Format);
        Writer.setQuality(95);
        Writer.write(Img);
        TVTRPicture P;
        P.LoadFromData(Bytes);
        return P;
    }

    TVTRRep Rep;
    TVTRBand *Band = nullptr;
};

TEST_F(Drawing, ShapesDrawTheirOutlineWithinTheirRectangle)
{
    // Band at (100, 100); each shape 200 x 100 at its own left.
    auto *Rect = Place<TVTRShape>(0, 0, 200, 100);
    Rect->Brush.Style = bsClear;
    Place<TVTRShape>(300, 0, 200, 100)->Shape = HorLine;
    Place<TVTRShape>(600, 0, 200, 100)->Shape = VertLine;
    auto *Hidden = Place<TVTRShape>(900, 0, 200, 100);
    Hidden->Enabled = false;
    Hidden->Brush.Color = clBlack;
    const QImage Page = Render();
    ASSERT_FALSE(Page.isNull());
    EXPECT_TRUE(Dark(Page, 100, 150));  // left edge of the rectangle
    EXPECT_TRUE(Dark(Page, 200, 100));  // top edge
    EXPECT_FALSE(Dark(Page, 200, 150)); // clear inside
    EXPECT_TRUE(Dark(Page, 450, 150));  // horizontal line at half the height
    EXPECT_FALSE(Dark(Page, 450, 120));
    EXPECT_TRUE(Dark(Page, 800, 130));  // vertical line at half the width
    EXPECT_FALSE(Dark(Page, 1100, 150)); // a disabled shape prints nothing
}

TEST_F(Drawing, PicturesAreCutAtTheElementOrCentredInIt)
{
    // 96 screen pixels make 254 tenths of a millimetre: larger than the element of 100.
    auto *Big = Place<TVTRImage>(0, 0, 100, 100);
    Big->SetPicture(RedPicture(96, 96));
    // 24 pixels make 63.5 -> 64; centred in 200 it starts (200 - 64) / 2 = 68 in.
    auto *Small = Place<TVTRImage>(400, 0, 200, 200);
    Small->Center = true;
    Small->SetPicture(RedPicture(24, 24));
    auto *Stretched = Place<TVTRImage>(800, 0, 300, 150);
    Stretched->Stretch = true;
    Stretched->SetPicture(RedPicture(10, 10));
    const QImage Page = Render();
    ASSERT_FALSE(Page.isNull());
    EXPECT_TRUE(Red(Page, 150, 150));
    EXPECT_FALSE(Red(Page, 230, 150)); // cut at the element's right edge (x 200)
    EXPECT_FALSE(Red(Page, 150, 230));
    EXPECT_TRUE(Red(Page, 100 + 400 + 100, 100 + 100)); // the middle
    EXPECT_FALSE(Red(Page, 100 + 400 + 60, 100 + 100)); // left of the centred picture
    EXPECT_FALSE(Red(Page, 100 + 400 + 140, 100 + 100));
    EXPECT_TRUE(Red(Page, 100 + 800 + 290, 100 + 140)); // stretched over the whole element
}

TEST_F(Drawing, PicturesReadBackFromATemplate)
{
    struct TCase
    {
        const char *Format;
        const char *GraphicClass;
    };
    for (const TCase &C : {TCase{"BMP", "TBitmap"}, TCase{"JPG", "TJPEGImage"}}) {
        if (!QImageWriter::supportedImageFormats().contains(QByteArray(C.Format).toLower()))
            continue;
        TVTRRep Source;
        TVTRBand *B = Source.CreateBand(rbTitle);
        auto E = std::make_unique<TVTRImage>();
        TVTRImage *Img = E.get();
        VTRPlaceElement(Source, B, std::move(E));
        Img->AutoSize = true;
        Img->SetPicture(RedPicture(30, 20, C.Format));
        EXPECT_EQ(Img->Width(), 30);
        EXPECT_EQ(Img->Height(), 20);
        QBuffer Buf;
        Buf.open(QIODevice::ReadWrite);
        ASSERT_TRUE(WriteComponentRecord(Buf, Source).Ok);
        Buf.seek(0);
        TVTRRep Copy;
        ASSERT_TRUE(TComponentReader(Buf).ReadRootComponent(Copy).Ok);
        const auto Elements = VTRBandElements(*Copy.BandList().at(0));
        ASSERT_EQ(Elements.size(), 1u);
        auto *Read = dynamic_cast<TVTRImage *>(Elements[0]);
        ASSERT_NE(Read, nullptr);
        EXPECT_EQ(Read->Picture().GraphicClass, QString::fromLatin1(C.GraphicClass));
        ASSERT_EQ(Read->Picture().Image.size(), QSize(30, 20)) << C.Format;
        EXPECT_GT(Read->Picture().Image.pixelColor(15, 10).red(), 200);
    }
}

TEST_F(Drawing, DamagedPictureDataLoadsWithoutPicture)
{
    TVTRPicture P;
    EXPECT_FALSE(P.LoadFromData(QByteArray("\xFF\xD8\xFF\xE0 kaputt", 12)));
    EXPECT_TRUE(P.Image.isNull());
    EXPECT_TRUE(P.GraphicClass.isEmpty());
}

} // namespace
