/*
 * Turns a QImage into JPEG bytes and back through libjpeg's in-memory destination and source, and
 * stores the bytes with AtomicFile. The outer functions hold the Qt objects and the output buffer,
 * while encodeRaw and decodeRaw drive the C library and turn its fatal errors into a false return.
 * Both raw functions keep libjpeg's order: error manager, create, parameters, start, one row at a
 * time, finish, destroy. Failure comes out as an empty array or a null image, and from Write as
 * false with a message.
 */
#include "activities/JpegFile.h"

#include "storage/AtomicFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace JpegFile {
namespace {

// libjpeg reports fatal errors through error_exit; jump back instead of exiting. Nothing with
// a destructor is created between setjmp and the jump.
struct TErrorManager {
    // Must stay the first member: errorExit gets a pointer to this part and casts it to the whole
    // struct to reach `jump`.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void errorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TErrorManager*>(info->err)->jump, 1);
}

// libjpeg's default would print to stderr.
void silentMessage(j_common_ptr) {}

bool encodeRaw(const QImage& rgb, int quality, unsigned char** out, unsigned long* outSize)
{
    jpeg_compress_struct cinfo;
    TErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = silentMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // With *out null, libjpeg allocates the buffer itself with malloc; jpeg_finish_compress stores
    // the final size.
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before, and they include a quality, so
    // jpeg_set_quality comes after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are fetched one by one because QImage pads them to 4 bytes: 5 pixels take 15 bytes
        // but 16 in memory.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

bool decodeRaw(const unsigned char* data, unsigned long size, QImage* image)
{
    jpeg_decompress_struct cinfo;
    TErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = silentMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    const bool grey = cinfo.num_components == 1;
    // Has to stand between jpeg_read_header, which presets this field, and jpeg_start_decompress,
    // which fixes the output size used below.
    cinfo.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The image belongs to the caller, so a jump back leaves nothing of this frame behind.
    *image = QImage(int(cinfo.output_width), int(cinfo.output_height),
                    grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image->scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

QByteArray Encode(const QImage& image, int quality)
{
    if (image.isNull())
        return QByteArray();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool ok = encodeRaw(rgb, quality, &out, &outSize);
    // Copies the buffer, so it can be freed right after; std::free matches libjpeg's malloc.
    QByteArray bytes;
    if (ok && out)
        bytes = QByteArray(reinterpret_cast<const char*>(out), int(outSize));
    std::free(out);
    return bytes;
}

QImage Decode(const QByteArray& data)
{
    if (data.isEmpty())
        return QImage();
    QImage image;
    // After an error in the middle of the data `image` may be partly filled, so it is dropped for
    // a null image.
    if (!decodeRaw(reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()),
                   &image))
        return QImage();
    return image;
}

bool Write(const QString& fileName, const QImage& image, int quality, const TWriteGuard& guard, QString* error)
{
    const QByteArray bytes = Encode(image, quality);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("Das Bild kann nicht als JPEG kodiert werden.");
        return false;
    }
    // An EWriteError becomes a false return here; other exceptions pass through to the caller.
    try {
        AtomicFile::Write(fileName, bytes, guard);
    } catch (const EWriteError& e) {
        if (error)
            *error = e.Reason();
        return false;
    }
    return true;
}

} // namespace JpegFile
