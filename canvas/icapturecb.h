#pragma once

#include "canvas/yuvpicture.h"

#include <QImage>
#include <QRect>
#include <QSize>

// The receiving end of every picture source. A source holds one ICaptureCB and never learns
// what stands behind it; it never deletes it through this interface (no virtual destructor).
//
// Raw layouts: with argb32 false, height rows of width * 3 bytes (R, G, B), packed, top row
// first; with argb32 true, height rows of width * 4 bytes, each pixel a 0xAARRGGBB word in the
// machine's byte order. The receiver may run on any thread, copies what it keeps, and writes the
// processed picture back into a raw buffer before it returns, so raw buffers must be writable.
class ICaptureCB
{
public:
    virtual void imageCaptured(const QImage &image) = 0;
    virtual void imageCaptured(void *data, int width, int height, bool flipVertical,
                               bool argb32) = 0;
    // A film frame as its decoder gave it, only read and only during the call: like
    // imageCaptured(image) with the picture converted to RGB, which is what the default does. A
    // receiver that keeps its own RGB32 copy converts straight into it.
    virtual void yuvPictureCaptured(const YuvPicture &picture) { imageCaptured(picture.toImage()); }
    // One frame of the live camera stream: like the raw imageCaptured(), and a heartbeat of the
    // stream for the frame watchdog.
    virtual void streamImageCaptured(void *data, int width, int height, bool flipVertical,
                                     bool argb32) = 0;
    // One frame of the live camera decoded into the 32-bit layout: a stream frame like
    // streamImageCaptured(data, width, height, false, true), except that the colour effects weigh
    // its red, green and blue as they weigh a 3-byte frame's, so that the camera's picture in
    // black and white keeps the greys it had when its frames came as R, G, B bytes.
    virtual void cameraFrameCaptured(void *data, int width, int height)
    {
        streamImageCaptured(data, width, height, false, true);
    }
    // One frame of the live camera decoded into picture (RGB32: the 32-bit layout with every
    // alpha byte 255, rows packed), a camera frame like cameraFrameCaptured(). The receiver may
    // keep the picture itself rather than copy it, putting another one in its place: a detached
    // RGB32 picture of the same size for the next frame to be decoded into, or a null one. Returns
    // the processed picture (the caller only reads it, and lets go of it before its next frame).
    // By default the frame goes through cameraFrameCaptured() and comes back in picture.
    // decoded: the part of picture that holds this frame (see cameraFrameRegion()); the rest
    // holds what an earlier frame left there, or pixels of the decode that are not exact.
    virtual QImage cameraPictureCaptured(QImage &picture, const QRect &decoded);
    // A whole frame.
    QImage cameraPictureCaptured(QImage &picture)
    {
        return cameraPictureCaptured(picture, QRect(QPoint(0, 0), picture.size()));
    }
    // The part of a camera frame of size that the receiver would show or hand on now; the live
    // source may decode only that part (and say so to cameraPictureCaptured()). The whole frame
    // by default. Any thread, and never waits for the receiver's work.
    virtual QRect cameraFrameRegion(QSize size) { return QRect(QPoint(0, 0), size); }
    // Whether a camera frame of size that came now would change what the receiver shows or hands
    // on (a frozen picture that nothing changes needs none). While it says no, the live source
    // may leave the frame undecoded and call cameraFrameSkipped() instead. Any thread.
    virtual bool wantsCameraFrame(QSize size)
    {
        Q_UNUSED(size)
        return true;
    }
    // A camera frame came and was left undecoded: the stream's heartbeat alone. Any thread.
    virtual void cameraFrameSkipped() {}
    virtual void startAutoRefresh() = 0;
    virtual void stopAutoRefresh() = 0;
    // GUI thread, with the auto refresh stopped: the source will not show anything for a while
    // and gives the same picture (or one of its size) again before it does, so the receiver may
    // let go of the pictures it holds, keeping everything else: the drawing, the view, the size.
    virtual void releasePicture() {}

protected:
    ~ICaptureCB() = default;
};

inline QImage ICaptureCB::cameraPictureCaptured(QImage &picture, const QRect &decoded)
{
    Q_UNUSED(decoded)
    if (!picture.isNull())
        cameraFrameCaptured(picture.bits(), picture.width(), picture.height());
    return picture;
}
