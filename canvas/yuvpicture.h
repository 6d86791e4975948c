#pragma once

#include <QImage>
#include <QtGlobal>

// A decoded video frame in one of the planar YUV layouts that film decoders give, borrowed from
// its decoder for the span of one call: the planes are read, never kept or written. It turns into
// the canvas's RGB32 words (0xFFRRGGBB) in one pass, without an RGB picture of its own between.
class YuvPicture
{
public:
    enum Layout
    {
        // Y, then U and V each a quarter of Y (half its width and height, rounded up).
        LayoutI420,
        // Y, then U and V interleaved in one plane, a quarter of Y.
        LayoutNV12,
        // Y, then U and V each half the width of Y, all of its height.
        LayoutI422,
        // Y, U and V of the same size.
        LayoutI444,
    };
    // The colour matrix that turns Y, U and V into R, G and B.
    enum Matrix
    {
        MatrixBt601,
        MatrixBt709,
        MatrixBt2020,
    };

    Layout layout = LayoutI420;
    Matrix matrix = MatrixBt601;
    // Y, U and V run over 0 to 255 rather than 16 to 235 (240 for U and V).
    bool fullRange = false;
    int width = 0;
    int height = 0;
    // The planes' first rows and bytes from one row to the next; NV12 uses the first two.
    const uchar *planes[3] = {nullptr, nullptr, nullptr};
    int strides[3] = {0, 0, 0};

    bool isNull() const { return width <= 0 || height <= 0 || !planes[0]; }
    // Writes the picture as width x height RGB32 words into target, whose rows lie targetStride
    // bytes apart. False, with target untouched, for a null picture.
    bool convertInto(uchar *target, qint64 targetStride) const;
    // The picture as a new RGB32 image; null when it is null or cannot be allocated.
    QImage toImage() const;
};
