/*
 * Checks the JPEG decoder against pictures that the tests write themselves through Qt's JPEG
 * writer, so no fixture files are needed. Helpers paint a picture of four colours, turn it into
 * bytes and compare pixels within a tolerance, since JPEG is lossy. Good data must come back with
 * its size, colours and grey format. Damaged or forged data must give a null image together with
 * an error text.
 */
#include "uJpegDecoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Four colour blocks: a JPEG keeps block colours within a small tolerance.
QImage Blocks(int W, int H)
{
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    // The right and lower blocks take the remainder, so odd sizes are covered completely: a width
    // of 37 splits into 18 and 19, a height of 21 into 10 and 11.
    p.fillRect(0, 0, W / 2, H / 2, QColor(220, 30, 30));
    p.fillRect(W / 2, 0, W - W / 2, H / 2, QColor(30, 200, 40));
    p.fillRect(0, H / 2, W / 2, H - H / 2, QColor(20, 40, 210));
    p.fillRect(W / 2, H / 2, W - W / 2, H - H / 2, QColor(240, 240, 240));
    return img;
}

QByteArray ToJpeg(const QImage &img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "jpg");
    // High quality keeps the compression error well inside the tolerances used below.
    writer.setQuality(95);
    EXPECT_TRUE(writer.write(img)) << writer.errorString().toStdString();
    return bytes;
}

void ExpectNear(QRgb got, QColor want, int tol, const char *where)
{
    // Each channel is checked on its own, so a failure shows which one is off, and the given word
    // names the block.
    EXPECT_NEAR(qRed(got), want.red(), tol) << where;
    EXPECT_NEAR(qGreen(got), want.green(), tol) << where;
    EXPECT_NEAR(qBlue(got), want.blue(), tol) << where;
}

} // namespace

TEST(JpegDecoder, DecodesColourPictureFromFile)
{
    // Only the writing of the test picture depends on Qt's JPEG support, so a build without it
    // skips the test and does not fail.
    if (!QImageWriter::supportedImageFormats().contains("jpg"))
        GTEST_SKIP() << "no JPEG writer to make the fixture";
    QTemporaryDir dir;
    const QString file = dir.filePath("x.jpg");
    ASSERT_TRUE(Blocks(37, 21).save(file, "jpg", 95));

    QString error;
    const QImage img = DecodeJpegFile(file, &error);
    ASSERT_FALSE(img.isNull()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(img.size(), QSize(37, 21));
    // The four sample points lie well inside their blocks, whose borders run at x = 18 and y = 10,
    // because JPEG blurs colours near an edge.
    ExpectNear(img.pixel(4, 4), QColor(220, 30, 30), 20, "rot");
    ExpectNear(img.pixel(32, 4), QColor(30, 200, 40), 20, "grün");
    ExpectNear(img.pixel(4, 17), QColor(20, 40, 210), 20, "blau");
    ExpectNear(img.pixel(32, 17), QColor(240, 240, 240), 20, "weiß");

    // The picture loader takes the same road for JPEG files.
    EXPECT_EQ(LoadPictureFile(file).size(), QSize(37, 21));
}

TEST(JpegDecoder, DecodesGreyPicture)
{
    if (!QImageWriter::supportedImageFormats().contains("jpg"))
        GTEST_SKIP() << "no JPEG writer to make the fixture";
    QImage grey(16, 8, QImage::Format_Grayscale8);
    grey.fill(100);
    const QImage img = DecodeJpeg(ToJpeg(grey));
    ASSERT_FALSE(img.isNull());
    // A picture with one channel must stay in the 8-bit grey format and not be widened to RGB.
    EXPECT_EQ(img.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(img.size(), QSize(16, 8));
    EXPECT_NEAR(qGray(img.pixel(5, 5)), 100, 3);
}

TEST(JpegDecoder, DamagedDataGivesGermanErrorAndNullImage)
{
    if (!QImageWriter::supportedImageFormats().contains("jpg"))
        GTEST_SKIP() << "no JPEG writer to make the fixture";
    const QByteArray good = ToJpeg(Blocks(32, 32));

    struct Case { const char *name; QByteArray bytes; };
    QByteArray garbledHeader = good;
    // The first four bytes stay intact, so the data still starts like a JPEG and the damage is met
    // only while the header is read.
    for (int i = 4; i < 60 && i < garbledHeader.size(); ++i)
        garbledHeader[i] = char(0xA5);
    const Case cases[] = {
        {"leer", QByteArray()},
        {"kein JPEG", QByteArray("GIF89a......")},
        {"nur SOI", QByteArray("\xFF\xD8\xFF", 3)},
        {"Kopf zerstört", garbledHeader},
    };
    for (const auto &c : cases) {
        // A fresh string for each case, so that a text left from the case before cannot pass for a
        // new error.
        QString error;
        const QImage img = DecodeJpeg(c.bytes, &error);
        EXPECT_TRUE(img.isNull()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }

    // A file cut short inside its picture data still decodes what it holds and keeps its size.
    const QByteArray large = ToJpeg(Blocks(400, 300));
    // The header is at the front and survives the cut, so the full size is known although the last
    // quarter of the bytes is gone.
    const QImage cut = DecodeJpeg(large.left(large.size() * 3 / 4));
    EXPECT_EQ(cut.size(), QSize(400, 300));

    QString error;
    EXPECT_TRUE(DecodeJpegFile(QStringLiteral("/nicht/da.jpg"), &error).isNull());
    EXPECT_TRUE(error.contains("kann nicht gelesen werden"));
}

TEST(JpegDecoder, ForgedHugeSizeIsRefusedBeforeDecoding)
{
    if (!QImageWriter::supportedImageFormats().contains("jpg"))
        GTEST_SKIP() << "no JPEG writer to make the fixture";
    QByteArray bytes = ToJpeg(Blocks(16, 16));
    // FF C0 marks the frame header of a baseline JPEG. After the marker come two bytes of length
    // and one of precision, which puts the height at offset 5 and the width at offset 7.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    // Without a marker indexOf gives -1 and the writes below would hit the wrong bytes, so the
    // test has to stop here.
    ASSERT_GT(sof, 0);
    // Height and width behind the marker, its length and the sample precision.
    for (int i = 0; i < 4; ++i)
        bytes[sof + 5 + i] = char(0xEA);
    // Both sides now read 0xEAEA = 60138, about 3.6 thousand million pixels, while the data behind
    // them still belongs to a 16 x 16 picture. The text must name the size as the reason, not some
    // later decoding error.
    QString error;
    const QImage img = DecodeJpeg(bytes, &error);
    EXPECT_TRUE(img.isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("zu groß"))) << error.toStdString();
}
