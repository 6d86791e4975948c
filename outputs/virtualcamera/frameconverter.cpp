/*
 * Scales a picture onto an even-sized RGB frame, then has libyuv convert it to the camera's pixel
 * layout. A caller picks a size with frameSizeFor(), provides frameBytes() of memory for it and
 * passes both to convert(). Sides stay even because both layouts share colour samples between
 * neighbouring pixels.
 */
#include "outputs/virtualcamera/frameconverter.h"

#include <libyuv.h>

#include <cstring>

namespace {

bool validSize(QSize size)
{
    return size.width() > 0 && size.height() > 0 && size.width() % 2 == 0 && size.height() % 2 == 0;
}

// Clears the lowest bit, so 481 becomes 480; the floor of 2 keeps a very thin picture from
// vanishing.
int evenDown(int value)
{
    return qMax(2, value & ~1);
}

// The picture as RGB32 at exactly size, fitted with its aspect ratio kept, on black.
QImage fitted(const QImage &picture, QSize size)
{
    QImage source =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    if (source.size() == size)
        return source;
    const QSize inner = source.size().scaled(size, Qt::KeepAspectRatio);
    const int width = evenDown(inner.width());
    const int height = evenDown(inner.height());
    QImage frame(size, QImage::Format_RGB32);
    // Black only where the picture leaves a border.
    if (width != size.width() || height != size.height())
        frame.fill(Qt::black);
    // Even offsets keep border and picture from sharing a colour sample. A 400 x 300 picture in a
    // 640 x 360 frame is scaled to 480 x 360 and starts at left 80, top 0.
    const int left = ((size.width() - width) / 2) & ~1;
    const int top = ((size.height() - height) / 2) & ~1;
    libyuv::ARGBScale(source.constBits(), int(source.bytesPerLine()), source.width(),
                      source.height(), frame.bits() + top * frame.bytesPerLine() + left * 4,
                      int(frame.bytesPerLine()), width, height, libyuv::kFilterBox);
    return frame;
}

} // namespace

int FrameConverter::frameBytes(Format format, QSize size)
{
    if (!validSize(size))
        return 0;
    // 640 x 360 is 230400 pixels: 460800 bytes as YUYV, 345600 as I420.
    const int pixels = size.width() * size.height();
    return format == FormatYuyv ? pixels * 2 : pixels + pixels / 2;
}

QSize FrameConverter::frameSizeFor(QSize pictureSize, QSize maxSize)
{
    if (pictureSize.isEmpty())
        return QSize(evenDown(maxSize.width()), evenDown(maxSize.height()));
    // Pictures are only ever shrunk: with a maximum of 1280 x 720, 1000 x 750 becomes 960 x 720,
    // while 641 x 481 just loses its odd pixels.
    const QSize scaled =
        pictureSize.width() <= maxSize.width() && pictureSize.height() <= maxSize.height()
            ? pictureSize
            : pictureSize.scaled(maxSize, Qt::KeepAspectRatio);
    return QSize(evenDown(scaled.width()), evenDown(scaled.height()));
}

bool FrameConverter::convert(const QImage &picture, Format format, QSize size, uint8_t *frame)
{
    if (picture.isNull() || !validSize(size) || !frame)
        return false;
    const QImage source = fitted(picture, size);
    const int width = size.width();
    const int height = size.height();
    const int stride = int(source.bytesPerLine());
    if (format == FormatYuyv)
        return libyuv::ARGBToYUY2(source.constBits(), stride, frame, width * 2, width, height) == 0;
    // The three planes lie back to back: at 640 x 360, y takes 230400 bytes, then u and v 57600
    // each.
    uint8_t *y = frame;
    uint8_t *u = y + width * height;
    uint8_t *v = u + (width / 2) * (height / 2);
    return libyuv::ARGBToI420(source.constBits(), stride, y, width, u, width / 2, v, width / 2,
                              width, height) == 0;
}
