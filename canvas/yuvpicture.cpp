#include "canvas/yuvpicture.h"

#include <libyuv/convert_argb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// libyuv's constants: each converts limited or full range with one matrix.
const libyuv::YuvConstants *constantsFor(YuvPicture::Matrix matrix, bool fullRange)
{
    switch (matrix) {
    case YuvPicture::MatrixBt709:
        return fullRange ? &libyuv::kYuvF709Constants : &libyuv::kYuvH709Constants;
    case YuvPicture::MatrixBt2020:
        return fullRange ? &libyuv::kYuvV2020Constants : &libyuv::kYuv2020Constants;
    case YuvPicture::MatrixBt601:
        break;
    }
    return fullRange ? &libyuv::kYuvJPEGConstants : &libyuv::kYuvI601Constants;
}

// How much blue a unit of U adds, by the standard: 2 (1 - Kb), times 255 / 224 in limited range.
double blueGainOf(YuvPicture::Matrix matrix, bool fullRange)
{
    const double kb = matrix == YuvPicture::MatrixBt709    ? 0.0722
                      : matrix == YuvPicture::MatrixBt2020 ? 0.0593
                                                           : 0.114;
    return 2.0 * (1.0 - kb) * (fullRange ? 1.0 : 255.0 / 224.0);
}

// U rescaled so that libyuv's blue comes out as the standard has it. libyuv's SIMD rows hold the
// U-to-blue factor in a byte of 1/64 steps, which stops at 2: BT.709's 2.112 and BT.2020's 2.142
// in limited range become 2, and saturated blue loses 4 to 5 percent. The table stretches U
// about its middle by what the factor lacks (measured once from libyuv itself); the green that U
// also feeds moves by a level at most. Null when libyuv converts the matrix as it is.
const std::array<uchar, 256> *blueCorrectionFor(YuvPicture::Matrix matrix, bool fullRange)
{
    struct Correction
    {
        bool needed = false;
        std::array<uchar, 256> table{};
    };
    const auto measure = [](YuvPicture::Matrix m, bool full) {
        Correction correction;
        // Black luma and the largest U: blue alone, as large as it gets.
        const uchar luma = full ? 0 : 16;
        const uchar u = full ? 255 : 240;
        const uchar v = 128;
        uchar pixel[4] = {};
        libyuv::I444ToARGBMatrix(&luma, 1, &u, 1, &v, 1, pixel, 4, constantsFor(m, full), 1, 1);
        const double wanted = blueGainOf(m, full) * (u - 128);
        if (pixel[0] <= 0 || std::abs(pixel[0] - wanted) < 2.0)
            return correction;
        correction.needed = true;
        const double stretch = std::min(wanted, 255.0) / pixel[0];
        for (int i = 0; i < 256; ++i)
            correction.table[i] =
                uchar(std::clamp(std::lround(128.0 + (i - 128) * stretch), 0L, 255L));
        return correction;
    };
    static const Correction corrections[3][2] = {
        {measure(YuvPicture::MatrixBt601, false), measure(YuvPicture::MatrixBt601, true)},
        {measure(YuvPicture::MatrixBt709, false), measure(YuvPicture::MatrixBt709, true)},
        {measure(YuvPicture::MatrixBt2020, false), measure(YuvPicture::MatrixBt2020, true)},
    };
    const Correction &correction = corrections[matrix][fullRange ? 1 : 0];
    return correction.needed ? &correction.table : nullptr;
}

// Converts the first rows of the picture's layout from the given planes, which may start inside
// the picture's own (a band of it).
int convertRows(const YuvPicture &picture, const uchar *const planes[3], const int strides[3],
                uchar *target, int targetStride, const libyuv::YuvConstants *constants, int rows)
{
    switch (picture.layout) {
    case YuvPicture::LayoutI420:
        return libyuv::I420ToARGBMatrix(planes[0], strides[0], planes[1], strides[1], planes[2],
                                        strides[2], target, targetStride, constants, picture.width,
                                        rows);
    case YuvPicture::LayoutNV12:
        return libyuv::NV12ToARGBMatrix(planes[0], strides[0], planes[1], strides[1], target,
                                        targetStride, constants, picture.width, rows);
    case YuvPicture::LayoutI422:
        return libyuv::I422ToARGBMatrix(planes[0], strides[0], planes[1], strides[1], planes[2],
                                        strides[2], target, targetStride, constants, picture.width,
                                        rows);
    case YuvPicture::LayoutI444:
        return libyuv::I444ToARGBMatrix(planes[0], strides[0], planes[1], strides[1], planes[2],
                                        strides[2], target, targetStride, constants, picture.width,
                                        rows);
    }
    return -1;
}

} // namespace

bool YuvPicture::convertInto(uchar *target, qint64 targetStride) const
{
    if (isNull() || !target)
        return false;
    const libyuv::YuvConstants *constants = constantsFor(matrix, fullRange);
    const int stride = int(targetStride);
    const std::array<uchar, 256> *correction = blueCorrectionFor(matrix, fullRange);
    // libyuv's ARGB is the bytes of 0xAARRGGBB words on this machine, the alpha set to 255.
    if (!correction)
        return convertRows(*this, planes, strides, target, stride, constants, height) == 0;

    // Band by band: the U rows of a band go through the table into a small buffer of their own
    // (in cache when libyuv reads them), the planes themselves stay as they are.
    const bool halfHeight = layout == LayoutI420 || layout == LayoutNV12;
    const int chromaWidth = layout == LayoutI444 ? width : (width + 1) / 2;
    const int uBytes = layout == LayoutNV12 ? 2 * chromaWidth : chromaWidth;
    // An even number of rows, so that every band but the last starts on a chroma row.
    const int bandRows = 32;
    const int bandChromaRows = halfHeight ? bandRows / 2 : bandRows;
    std::vector<uchar> uBand(size_t(uBytes) * bandChromaRows);
    const std::array<uchar, 256> &table = *correction;
    for (int first = 0; first < height; first += bandRows) {
        const int rows = std::min(bandRows, height - first);
        const int chromaFirst = halfHeight ? first / 2 : first;
        const int chromaRows = halfHeight ? (rows + 1) / 2 : rows;
        for (int row = 0; row < chromaRows; ++row) {
            const uchar *in = planes[1] + qint64(chromaFirst + row) * strides[1];
            uchar *out = uBand.data() + size_t(row) * uBytes;
            if (layout == LayoutNV12) {
                // U, V pairs: U through the table, V as it is.
                for (int x = 0; x < uBytes; x += 2) {
                    out[x] = table[in[x]];
                    out[x + 1] = in[x + 1];
                }
            } else {
                for (int x = 0; x < uBytes; ++x)
                    out[x] = table[in[x]];
            }
        }
        const uchar *band[3] = {planes[0] + qint64(first) * strides[0], uBand.data(),
                                planes[2] ? planes[2] + qint64(chromaFirst) * strides[2] : nullptr};
        const int bandStrides[3] = {strides[0], uBytes, strides[2]};
        if (convertRows(*this, band, bandStrides, target + qint64(first) * stride, stride,
                        constants, rows) != 0)
            return false;
    }
    return true;
}

QImage YuvPicture::toImage() const
{
    if (isNull())
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull() || !convertInto(image.bits(), image.bytesPerLine()))
        return QImage();
    return image;
}
