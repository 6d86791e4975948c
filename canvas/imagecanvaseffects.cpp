#include "canvas/imagecanvas.h"

#include <QtEndian>

#include <libyuv/planar_functions.h>

#include <emmintrin.h>
#include <tmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// The colour effects and masks over RGB32 working pictures. A pixel's colour
// bytes are the caller's three bytes: R, G, B for a 3-byte pixel, and for a 4-byte 0xAARRGGBB
// word on this little-endian machine B, G, R in memory order. The alpha byte is never changed.

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN,
              "the black-and-white weights follow the little-endian byte order of ARGB32 words");

namespace {

constexpr quint32 alphaBits = 0xff000000u;

// g = (5 * b0 + 9 * b1 + 2 * b2) >> 4 over the caller's first three bytes, red and blue being
// weighed by weightRed and weightBlue; constant weights let the loop vectorise. in may be out.
template <quint32 weightRed, quint32 weightBlue>
void blackWhiteRow(const quint32 *in, quint32 *out, int width)
{
    for (int x = 0; x < width; ++x) {
        const quint32 pixel = in[x];
        const quint32 red = (pixel >> 16) & 0xff;
        const quint32 green = (pixel >> 8) & 0xff;
        const quint32 blue = pixel & 0xff;
        // Shifts and adds only: SSE2 has no 32-bit multiply to vectorise with.
        const quint32 weighed = (weightRed == 5 ? (red << 2) + red : red << 1) + (green << 3) +
                                green + (weightBlue == 5 ? (blue << 2) + blue : blue << 1);
        const quint32 grey = weighed >> 4;
        out[x] = (pixel & alphaBits) | grey << 16 | grey << 8 | grey;
    }
}

// The same weights as 64ths for libyuv's colour matrix (each output byte from B, G, R, A in
// memory): 4 * (5, 9, 2) / 64 is exactly (5, 9, 2) / 16, floored alike, and alpha stays.
const int8_t greyMatrixRgb[16] = {8, 36, 20, 0, 8, 36, 20, 0, 8, 36, 20, 0, 0, 0, 0, 64};
const int8_t greyMatrixArgb[16] = {20, 36, 8, 0, 20, 36, 8, 0, 20, 36, 8, 0, 0, 0, 0, 64};

// Black and white of four words a step (SSSE3): pmaddubsw weighs the bytes of each pixel and
// adds them in pairs, pmaddwd adds the pairs, and pshufb spreads the grey over the three colour
// bytes. The weights in memory order (B, G, R of the words), the same floored sum as
// blackWhiteRow() gives; in may be out.
__attribute__((target("ssse3"))) void greyShuffledRows(const uchar *in, qint64 inStride,
                                                        uchar *out, qint64 outStride, int width,
                                                        int height, bool argbLayout)
{
    const __m128i weights = argbLayout ? _mm_setr_epi8(5, 9, 2, 0, 5, 9, 2, 0, 5, 9, 2, 0, 5, 9, 2, 0)
                                       : _mm_setr_epi8(2, 9, 5, 0, 2, 9, 5, 0, 2, 9, 5, 0, 2, 9, 5, 0);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i alpha = _mm_set1_epi32(int(alphaBits));
    const __m128i spread = _mm_setr_epi8(0, 0, 0, -1, 4, 4, 4, -1, 8, 8, 8, -1, 12, 12, 12, -1);
    const auto rest = argbLayout ? blackWhiteRow<2, 5> : blackWhiteRow<5, 2>;
    for (int y = 0; y < height; ++y) {
        const quint32 *source = reinterpret_cast<const quint32 *>(in + y * inStride);
        quint32 *target = reinterpret_cast<quint32 *>(out + y * outStride);
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + x));
            const __m128i sums = _mm_madd_epi16(_mm_maddubs_epi16(pixels, weights), ones);
            const __m128i grey = _mm_shuffle_epi8(_mm_srli_epi32(sums, 4), spread);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(target + x),
                             _mm_or_si128(grey, _mm_and_si128(pixels, alpha)));
        }
        rest(source + x, target + x, width - x);
    }
}

// Black and white over width x height words from in to out (which may be in): four words a
// step where the processor has SSSE3's byte shuffles (more than twice as fast as libyuv's colour
// matrix with the same weights); elsewhere libyuv's colour matrix for the columns it takes in
// whole groups of eight (it falls back to plain C for a row of any other width), the
// shift-and-add loop for the few left over.
void blackWhiteRegion(const uchar *in, qint64 inStride, uchar *out, qint64 outStride, int width,
                      int height, bool argbLayout)
{
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) {
        greyShuffledRows(in, inStride, out, outStride, width, height, argbLayout);
        return;
    }
    const int grouped = width & ~7;
    if (grouped > 0)
        libyuv::ARGBColorMatrix(in, int(inStride), out, int(outStride),
                                argbLayout ? greyMatrixArgb : greyMatrixRgb, grouped, height);
    if (grouped == width)
        return;
    const auto row = argbLayout ? blackWhiteRow<2, 5> : blackWhiteRow<5, 2>;
    for (int y = 0; y < height; ++y)
        row(reinterpret_cast<const quint32 *>(in + y * inStride) + grouped,
            reinterpret_cast<quint32 *>(out + y * outStride) + grouped, width - grouped);
}

void negativeRow(const quint32 *in, quint32 *out, int width)
{
    for (int x = 0; x < width; ++x)
        out[x] = in[x] ^ 0x00ffffffu;
}

using EffectRow = void (*)(const quint32 *in, quint32 *out, int width);

// The row function of the negative, which a plain exclusive-or loop does at the speed of a
// copy (faster than libyuv's colour table); null for any other effect.
EffectRow pixelEffectRow(int effect)
{
    switch (effect) {
    case ImageCanvas::EffectNegative:
        return negativeRow;
    default:
        return nullptr;
    }
}

// Blocks of 8 x 8 from the top-left corner, cut at the right and bottom edges; each colour byte
// of a block becomes its average over the block (integer division).
void mosaic(uchar *bits, qint64 bytesPerLine, int width, int height)
{
    constexpr int block = 8;
    const int columns = (width + block - 1) / block;
    const int wholeColumns = width / block;
    std::vector<quint32> sums(size_t(columns) * 3);
    std::vector<quint32> colours(static_cast<size_t>(columns));
    for (int y0 = 0; y0 < height; y0 += block) {
        const int y1 = std::min(height, y0 + block);
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = y0; y < y1; ++y) {
            const quint32 *row = reinterpret_cast<const quint32 *>(bits + y * bytesPerLine);
            // Whole blocks in SIMD: eight pixels widened to 16-bit lanes and added up, two
            // pixels' bytes per lane group, folded into the block's three sums.
            const __m128i zero = _mm_setzero_si128();
            int column = 0;
            for (; column < wholeColumns; ++column) {
                const __m128i *pixels = reinterpret_cast<const __m128i *>(row + column * block);
                const __m128i first = _mm_loadu_si128(pixels);
                const __m128i second = _mm_loadu_si128(pixels + 1);
                const __m128i lanes = _mm_add_epi16(
                    _mm_add_epi16(_mm_unpacklo_epi8(first, zero), _mm_unpackhi_epi8(first, zero)),
                    _mm_add_epi16(_mm_unpacklo_epi8(second, zero),
                                  _mm_unpackhi_epi8(second, zero)));
                // lanes: b g r a of even pixels, then of odd pixels.
                const __m128i both = _mm_add_epi16(lanes, _mm_srli_si128(lanes, 8));
                quint32 *sum = &sums[size_t(column) * 3];
                sum[0] += quint32(_mm_extract_epi16(both, 2));
                sum[1] += quint32(_mm_extract_epi16(both, 1));
                sum[2] += quint32(_mm_extract_epi16(both, 0));
            }
            for (; column < columns; ++column) {
                const int x0 = column * block;
                const int x1 = std::min(width, x0 + block);
                quint32 red = 0;
                quint32 green = 0;
                quint32 blue = 0;
                for (int x = x0; x < x1; ++x) {
                    const quint32 pixel = row[x];
                    red += (pixel >> 16) & 0xff;
                    green += (pixel >> 8) & 0xff;
                    blue += pixel & 0xff;
                }
                quint32 *sum = &sums[size_t(column) * 3];
                sum[0] += red;
                sum[1] += green;
                sum[2] += blue;
            }
        }
        for (int column = 0; column < columns; ++column) {
            const int x0 = column * block;
            const int x1 = std::min(width, x0 + block);
            const quint32 count = quint32((x1 - x0) * (y1 - y0));
            const quint32 *sum = &sums[size_t(column) * 3];
            colours[size_t(column)] =
                (sum[0] / count) << 16 | (sum[1] / count) << 8 | sum[2] / count;
        }
        for (int y = y0; y < y1; ++y) {
            quint32 *row = reinterpret_cast<quint32 *>(bits + y * bytesPerLine);
            for (int x = 0; x < width; ++x)
                row[x] = (row[x] & alphaBits) | colours[size_t(x / block)];
        }
    }
}

void blackenRun(quint32 *row, int from, int to)
{
    for (int x = std::max(0, from); x < to; ++x)
        row[x] &= alphaBits;
}

// The largest d with d * d <= value (value >= 0).
qint64 integerRoot(qint64 value)
{
    qint64 root = qint64(std::sqrt(double(value)));
    while (root * root > value)
        --root;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return root;
}

// The run [first, last) of row y that mask keeps in a width x height picture (it may reach past
// the edges); first >= last where the mask blackens the whole row.
QPair<qint64, qint64> keptRun(int mask, int width, int height, int y)
{
    const qint64 cx = width / 2;
    const qint64 cy = height / 2;
    switch (mask) {
    case ImageCanvas::MaskCircle: {
        // Black where (cx - x)^2 + (cy - y)^2 > r^2: the row keeps cx - d .. cx + d.
        const qint64 radius = qint64(std::min(width, height) * 0.48);
        const qint64 rest = radius * radius - (cy - y) * (cy - y);
        if (rest < 0)
            return qMakePair(qint64(0), qint64(0));
        const qint64 d = integerRoot(rest);
        return qMakePair(cx - d, cx + d + 1);
    }
    case ImageCanvas::MaskRectangle: {
        const qint64 a = qint64(width * 0.3);
        const qint64 b = qint64(height * 0.3);
        if (std::abs(y - cy) > b)
            return qMakePair(qint64(0), qint64(0));
        return qMakePair(cx - a, cx + a + 1);
    }
    case ImageCanvas::MaskLeft:
        return qMakePair(qint64(width / 2), qint64(width));
    case ImageCanvas::MaskTop:
        if (y < height / 2)
            return qMakePair(qint64(0), qint64(0));
        return qMakePair(qint64(0), qint64(width));
    default:
        return qMakePair(qint64(0), qint64(width));
    }
}

} // namespace

void ImageCanvas::applyEffect(uchar *firstPixel, qint64 bytesPerLine, int width, int height,
                              int effect, bool argbLayout)
{
    if (effect == EffectMosaic) {
        mosaic(firstPixel, bytesPerLine, width, height);
        return;
    }
    if (effect == EffectBlackWhite) {
        blackWhiteRegion(firstPixel, bytesPerLine, firstPixel, bytesPerLine, width, height,
                         argbLayout);
        return;
    }
    const EffectRow row = pixelEffectRow(effect);
    if (!row)
        return;
    for (int y = 0; y < height; ++y) {
        quint32 *pixels = reinterpret_cast<quint32 *>(firstPixel + y * bytesPerLine);
        row(pixels, pixels, width);
    }
}

bool ImageCanvas::applyEffectCopying(const QImage &source, const QRect &region, uchar *target,
                                     qint64 targetStride, int effect, bool argbLayout)
{
    if (effect == EffectBlackWhite) {
        blackWhiteRegion(source.constScanLine(region.y()) + qint64(region.x()) * 4,
                         source.bytesPerLine(), target, targetStride, region.width(),
                         region.height(), argbLayout);
        return true;
    }
    const EffectRow row = pixelEffectRow(effect);
    if (!row)
        return false;
    for (int y = 0; y < region.height(); ++y)
        row(reinterpret_cast<const quint32 *>(source.constScanLine(region.y() + y)) + region.x(),
            reinterpret_cast<quint32 *>(target + y * targetStride), region.width());
    return true;
}

QPair<int, int> ImageCanvas::maskKept(int width, int height, int mask, int fromRow, int toRow)
{
    // The runs that applyMask() keeps, joined over the rows.
    int from = width;
    int to = 0;
    for (int y = std::max(0, fromRow); y < std::min(height, toRow); ++y) {
        const QPair<qint64, qint64> run = keptRun(mask, width, height, y);
        if (run.first >= run.second)
            continue;
        from = int(std::min<qint64>(from, std::max<qint64>(0, run.first)));
        to = int(std::max<qint64>(to, std::min<qint64>(width, run.second)));
    }
    return qMakePair(from, to);
}

void ImageCanvas::applyMask(uchar *firstPixel, qint64 bytesPerLine, int width, int height, int mask,
                            int fromRow, int toRow, int fromColumn, int toColumn)
{
    if (mask != MaskCircle && mask != MaskRectangle && mask != MaskLeft && mask != MaskTop)
        return;
    // Only the columns asked for are touched.
    const qint64 left = std::max(0, fromColumn);
    const qint64 right = std::min(width, toColumn);
    for (int y = std::max(0, fromRow); y < std::min(height, toRow); ++y) {
        auto *pixels = reinterpret_cast<quint32 *>(firstPixel + y * bytesPerLine);
        const QPair<qint64, qint64> run = keptRun(mask, width, height, y);
        if (run.first >= run.second) {
            blackenRun(pixels, int(left), int(right));
            continue;
        }
        blackenRun(pixels, int(left), int(std::min(right, run.first)));
        blackenRun(pixels, int(std::max(left, run.second)), int(right));
    }
}
