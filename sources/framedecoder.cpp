#include "sources/framedecoder.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <turbojpeg.h>

namespace {

// The fast integer DCT of libuvc's converter; its smooth upsampling is TurboJPEG's default. A
// warning (data cut off, a bad Huffman code) ends the decode: such a frame is damaged.
constexpr int decodeFlags = TJFLAG_FASTDCT | TJFLAG_STOPONWARNING;

// BGRA rather than BGRX: only BGRA promises the fourth byte 255, which makes the rows opaque RGB32
// words that the canvas keeps as they come, with no pass of its own to set the alpha.

struct PartErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void partFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<PartErrors *>(info->err)->jump, 1);
}

// As TurboJPEG's TJFLAG_STOPONWARNING: a warning ends the decode; trace messages are dropped.
void partWarned(j_common_ptr info, int level)
{
    if (level < 0)
        partFailed(info);
}

// Rows handed to libjpeg at a time.
constexpr int partRowsAtOnce = 16;

} // namespace

struct FrameDecoder::Part
{
    PartErrors errors;
    jpeg_decompress_struct info;
};

FrameDecoder::FrameDecoder() : handle(tjInitDecompress()) {}

FrameDecoder::~FrameDecoder()
{
    if (handle)
        tjDestroy(handle);
    if (part)
        jpeg_destroy_decompress(&part->info);
}

QSize FrameDecoder::headerSize(const void *jpeg, size_t bytes)
{
    if (!handle || !jpeg || bytes == 0 || bytes > ULONG_MAX)
        return QSize();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(handle, static_cast<const unsigned char *>(jpeg),
                            static_cast<unsigned long>(bytes), &width, &height, &subsampling,
                            &colourSpace) != 0) {
        startAfresh();
        return QSize();
    }
    return QSize(width, height);
}

FrameDecoder::Result FrameDecoder::check(const void *jpeg, size_t bytes, QSize size,
                                         const unsigned char *bgrx, int stride)
{
    const QSize announced = headerSize(jpeg, bytes);
    if (!announced.isValid() || announced.isEmpty())
        return ResultCorrupt;
    if (announced != size)
        return ResultWrongSize;
    if (!bgrx || stride < size.width() * 4)
        return ResultCorrupt;
    return ResultDecoded;
}

FrameDecoder::Result FrameDecoder::decode(const void *jpeg, size_t bytes, QSize size,
                                          unsigned char *bgrx, int stride)
{
    const Result fits = check(jpeg, bytes, size, bgrx, stride);
    if (fits != ResultDecoded)
        return fits;
    if (tjDecompress2(handle, static_cast<const unsigned char *>(jpeg),
                      static_cast<unsigned long>(bytes), bgrx, size.width(), stride, size.height(),
                      TJPF_BGRA, decodeFlags) != 0) {
        startAfresh();
        return ResultCorrupt;
    }
    return ResultDecoded;
}

FrameDecoder::Result FrameDecoder::decodePart(const void *jpeg, size_t bytes, QSize size,
                                              unsigned char *bgrx, int stride, const QRect &wanted,
                                              QRect *decoded)
{
    const QRect whole(QPoint(0, 0), size);
    const QRect widened =
        wanted.adjusted(-PART_MARGIN, -PART_MARGIN, PART_MARGIN, PART_MARGIN).intersected(whole);
    if (widened.isEmpty() || widened == whole) {
        *decoded = whole;
        return decode(jpeg, bytes, size, bgrx, stride);
    }
    const Result fits = check(jpeg, bytes, size, bgrx, stride);
    if (fits != ResultDecoded)
        return fits;
    if (!decodeRows(jpeg, bytes, bgrx, stride, widened))
        return ResultCorrupt;
    *decoded = wanted & whole;
    return ResultDecoded;
}

bool FrameDecoder::decodeRows(const void *jpeg, size_t bytes, unsigned char *bgrx, int stride,
                              const QRect &area)
{
    if (!part) {
        part = std::make_unique<Part>();
        part->info.err = jpeg_std_error(&part->errors.manager);
        part->errors.manager.error_exit = partFailed;
        part->errors.manager.emit_message = partWarned;
        jpeg_create_decompress(&part->info);
    }
    jpeg_decompress_struct *info = &part->info;
    if (setjmp(part->errors.jump)) {
        jpeg_abort_decompress(info);
        return false;
    }
    jpeg_mem_src(info, static_cast<const unsigned char *>(jpeg), static_cast<unsigned long>(bytes));
    jpeg_read_header(info, TRUE);
    // The pixels of decode(): TJPF_BGRA, TJFLAG_FASTDCT, smooth upsampling.
    info->out_color_space = JCS_EXT_BGRA;
    info->dct_method = JDCT_IFAST;
    jpeg_start_decompress(info);
    // libjpeg widens the columns to whole blocks of the frame.
    JDIMENSION firstColumn = JDIMENSION(area.x());
    JDIMENSION columns = JDIMENSION(area.width());
    if (columns < info->output_width)
        jpeg_crop_scanline(info, &firstColumn, &columns);
    const JDIMENSION firstRow = JDIMENSION(area.y());
    const JDIMENSION endRow = JDIMENSION(area.y() + area.height());
    if (firstRow > 0 && jpeg_skip_scanlines(info, firstRow) != firstRow) {
        jpeg_abort_decompress(info);
        return false;
    }
    unsigned char *const firstPixel = bgrx + size_t(firstColumn) * 4;
    JSAMPROW rows[partRowsAtOnce];
    while (info->output_scanline < endRow) {
        const JDIMENSION at = info->output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(partRowsAtOnce, endRow - at);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = firstPixel + size_t(at + i) * size_t(stride);
        if (jpeg_read_scanlines(info, rows, count) == 0) {
            jpeg_abort_decompress(info);
            return false;
        }
    }
    // The rows below are never read.
    jpeg_abort_decompress(info);
    return true;
}

void FrameDecoder::startAfresh()
{
    // TurboJPEG can leave a handle mid-header after a failure, failing the next good frame too.
    if (handle)
        tjDestroy(handle);
    handle = tjInitDecompress();
}
