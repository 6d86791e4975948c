/*
 * Compresses an image to a JPEG in memory, tables included, and cuts the tables out afterwards on
 * request. The cutting and the check for tables both walk the marker segments from behind the
 * two-byte SOI, stopping at the first scan, whose entropy-coded data has no lengths to follow.
 */
#include "tests/fakeuvc/mjpegcodec.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// Drops every DHT segment in front of the first scan; the entropy-coded data stays as it was.
QByteArray withoutHuffmanTables(const QByteArray &jpeg)
{
    QByteArray out = jpeg.left(2); // SOI
    int at = 2;
    while (at + 4 <= jpeg.size()) {
        const auto marker = uchar(jpeg[at + 1]);
        // Big-endian, counting its own two bytes but not the marker's: 01 A2 is 418, so the
        // segment takes 420 bytes.
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        if (marker == 0xDA) {
            out += jpeg.mid(at);
            return out;
        }
        if (marker != 0xC4)
            out += jpeg.mid(at, 2 + length);
        at += 2 + length;
    }
    // No scan was found, so the input goes back unchanged, tables included.
    return jpeg;
}

} // namespace

QByteArray MjpegCodec::encode(const QImage &image, int quality, bool huffmanTables)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long bufferSize = 0;
    jpeg_mem_dest(&cinfo, &buffer, &bufferSize);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Reads in_color_space and resets the sampling factors, so it stands between the two.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // 4:2:2: chroma halved horizontally only.
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 1;
    cinfo.comp_info[1].h_samp_factor = 1;
    cinfo.comp_info[1].v_samp_factor = 1;
    cinfo.comp_info[2].h_samp_factor = 1;
    cinfo.comp_info[2].v_samp_factor = 1;
    // Optimized tables would be fitted to this image, and a decoder could not replace them with
    // the standard ones.
    cinfo.optimize_coding = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uchar *>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    QByteArray jpeg(reinterpret_cast<const char *>(buffer), int(bufferSize));
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocated this buffer and jpeg_destroy_compress leaves it to the caller; jpeg
    // holds its own copy.
    std::free(buffer);
    return huffmanTables ? jpeg : withoutHuffmanTables(jpeg);
}

bool MjpegCodec::hasHuffmanTables(const QByteArray &jpeg)
{
    int at = 2;
    while (at + 4 <= jpeg.size()) {
        const auto marker = uchar(jpeg[at + 1]);
        if (marker == 0xDA)
            return false;
        if (marker == 0xC4)
            return true;
        at += 2 + ((uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]));
    }
    return false;
}
