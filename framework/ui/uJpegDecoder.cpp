/*
 * Turns JPEG data into a QImage through libjpeg and leaves other picture formats to Qt. The file
 * functions read the whole file into memory; IsJpegData then decides by the first bytes, and
 * DecodeJpeg hands the data to DecodeInto. Errors inside libjpeg leave it by a long jump back into
 * DecodeInto. Callers see a failure as a null image, with a German text if they passed an Error
 * string.
 */
#include "uJpegDecoder.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {

// Pictures beyond this many pixels are refused instead of allocating gigabytes for a damaged
// header.
constexpr quint64 MaxPixels = 100'000'000ULL;

// Base must stay the first member: libjpeg only knows the pointer to it, and OnJpegError casts
// that pointer back to the whole structure.
struct ErrorManager
{
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

extern "C" void OnJpegError(j_common_ptr Info)
{
    auto *err = reinterpret_cast<ErrorManager *>(Info->err);
    (*Info->err->format_message)(Info, err->Message);
    // libjpeg does not expect this handler to return. The message is formatted before the jump,
    // while the failing state is still at hand.
    std::longjmp(err->Jump, 1);
}

extern "C" void OnJpegMessage(j_common_ptr, int)
{
    // Warnings of slightly damaged files are not shown; the picture is decoded as far as it goes.
}

// Held by the caller of DecodeInto, so a long jump cannot skip the destructors of the image and
// the text.
struct DecodeState
{
    QImage Image;
    QString Error;
};

// Kept free of objects with destructors between setjmp and the libjpeg calls: a longjmp from the
// error handler must not skip any destructor.
bool DecodeInto(const unsigned char *Bytes, unsigned long Size, DecodeState *State)
{
    jpeg_decompress_struct info;
    ErrorManager err;
    // Zeroed so that the error branch can destroy the structure even if creating it fails.
    std::memset(&info, 0, sizeof(info));
    info.err = jpeg_std_error(&err.Base);
    // Set after jpeg_std_error, which fills in all handlers and would overwrite these two.
    err.Base.error_exit = OnJpegError;
    err.Base.emit_message = OnJpegMessage;
    err.Message[0] = '\0';

    // Reached a second time, with a nonzero value, when a libjpeg call below fails. Rows decoded
    // so far are dropped with the image.
    if (setjmp(err.Jump)) {
        State->Image = QImage();
        State->Error = QStringLiteral("Das JPEG-Bild ist beschädigt oder wird nicht unterstützt (%1).")
                           .arg(QString::fromLocal8Bit(err.Message));
        jpeg_destroy_decompress(&info);
        return false;
    }

    jpeg_create_decompress(&info);
    // libjpeg reads directly from Bytes, so the buffer must stay valid until decoding ends.
    jpeg_mem_src(&info, Bytes, Size);
    jpeg_read_header(&info, TRUE);

    // libjpeg converts YCCK to CMYK but neither of them to RGB, so the last step is done by hand
    // in the row loop.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        info.out_color_space = JCS_CMYK;
    else if (info.num_components == 1)
        info.out_color_space = JCS_GRAYSCALE;
    else
        info.out_color_space = JCS_RGB;
    // Checked before decompression starts: a progressive picture allocates its whole
    // coefficient buffer there, so a forged header must be refused first.
    const quint64 pixels = quint64(info.image_width) * quint64(info.image_height);
    // The limit itself is still accepted: 10000 × 10000 pixels pass, one more row does not.
    if (info.image_width == 0 || info.image_height == 0 || pixels > MaxPixels) {
        State->Error = QStringLiteral("Das JPEG-Bild ist zu groß (%1 × %2 Bildpunkte).")
                           .arg(info.image_width)
                           .arg(info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);

    const QImage::Format format = info.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8
                                  : cmyk ? QImage::Format_RGB32
                                         : QImage::Format_RGB888;
    State->Image = QImage(int(info.output_width), int(info.output_height), format);
    if (State->Image.isNull()) {
        State->Error = QStringLiteral("Für das JPEG-Bild ist nicht genug Speicher frei.");
        jpeg_destroy_decompress(&info);
        return false;
    }

    // The row buffer belongs to libjpeg's image pool and is released by jpeg_destroy_decompress,
    // also after an error.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const int y = int(info.output_scanline);
        if (jpeg_read_scanlines(&info, row, 1) != 1)
            break;
        uchar *line = State->Image.scanLine(y);
        if (cmyk) {
            // Adobe writes CMYK inverted; the factor K scales each of the other channels.
            auto *out = reinterpret_cast<QRgb *>(line);
            const JSAMPLE *in = row[0];
            const bool inverted = info.saw_Adobe_marker;
            for (JDIMENSION x = 0; x < info.output_width; ++x, in += 4) {
                int c = in[0], m = in[1], ye = in[2], k = in[3];
                // Brings both variants to the form where 255 means no ink. Then c = 128 with k =
                // 255 gives red 128, and k = 0 gives black.
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    ye = 255 - ye;
                    k = 255 - k;
                }
                out[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
            }
        } else {
            // Copied row by row because QImage pads its lines to a multiple of four bytes, while
            // libjpeg delivers them without padding.
            std::memcpy(line, row[0], size_t(info.output_width) * size_t(info.output_components));
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool IsJpegData(const QByteArray &Data)
{
    // The casts are needed because char may be signed, and 0xFF would then compare as -1. The size
    // is tested first so that short data is not indexed.
    return Data.size() >= 3 && uchar(Data[0]) == 0xFF && uchar(Data[1]) == 0xD8 &&
           uchar(Data[2]) == 0xFF;
}

QImage DecodeJpeg(const QByteArray &Data, QString *Error)
{
    if (!IsJpegData(Data)) {
        if (Error)
            *Error = QStringLiteral("Die Daten sind kein JPEG-Bild.");
        return QImage();
    }
    DecodeState state;
    // The result is not needed: on failure state already holds a null image and the text.
    DecodeInto(reinterpret_cast<const unsigned char *>(Data.constData()),
               static_cast<unsigned long>(Data.size()), &state);
    // Also written on success, which clears a text left from an earlier call.
    if (Error)
        *Error = state.Error;
    return state.Image;
}

QImage DecodeJpegFile(const QString &FileName, QString *Error)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (Error)
            *Error = QStringLiteral("Die Bilddatei \"%1\" kann nicht gelesen werden.").arg(FileName);
        return QImage();
    }
    return DecodeJpeg(f.readAll(), Error);
}

QImage LoadPictureFile(const QString &FileName, QString *Error)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (Error)
            *Error = QStringLiteral("Die Bilddatei \"%1\" kann nicht gelesen werden.").arg(FileName);
        return QImage();
    }
    const QByteArray bytes = f.readAll();
    // The content decides, not the file extension, so a JPEG with another extension still takes
    // this path.
    if (IsJpegData(bytes))
        return DecodeJpeg(bytes, Error);
    QImage image = QImage::fromData(bytes);
    if (Error)
        *Error = image.isNull()
                     ? QStringLiteral("Die Bilddatei \"%1\" hat kein lesbares Format.").arg(FileName)
                     : QString();
    return image;
}
