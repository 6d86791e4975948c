#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

// Turns the canvas's processed pictures (RGB32) into the frames a camera consumer takes: packed
// YUYV (4:2:2) or planar I420 (4:2:0), BT.601 with studio range as webcams send them, at a fixed
// frame size. A picture of another size is fitted into the frame with its aspect ratio kept, on
// black. Pure functions of their input; any thread.
class FrameConverter
{
public:
    enum Format
    {
        FormatYuyv,
        FormatI420,
    };

    // The size of one frame of format at size (even widths and heights only).
    static int frameBytes(Format format, QSize size);
    // The frame size for pictures of pictureSize: the picture's aspect ratio at most
    // maxSize, with even sides; an empty size gives maxSize.
    static QSize frameSizeFor(QSize pictureSize, QSize maxSize);

    // Writes picture as one frame of format and size into frame, which holds frameBytes(). False,
    // leaving frame as it was, for a null picture or a size that is not even and positive.
    static bool convert(const QImage &picture, Format format, QSize size, uint8_t *frame);
};
