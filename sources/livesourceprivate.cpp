#include "sources/livesourceprivate.h"

#include "canvas/icapturecb.h"
#include "sources/livesource.h"

#include <sys/time.h>

LiveSourcePrivate::LiveSourcePrivate(LiveSource *owner) : owner(owner) {}

void LiveSourcePrivate::frameCallback(uvc_frame_t *frame, void *userPointer)
{
    auto *source = static_cast<LiveSource *>(userPointer);
    LiveSourcePrivate *d = source->d;

    // The recorder stamps the frame with the time it arrived.
    struct timeval arrival;
    gettimeofday(&arrival, nullptr);
    const qint64 arrivalMicros = qint64(arrival.tv_sec) * 1000000 + arrival.tv_usec;

    const uvc_error_t result = uvc_mjpeg2rgb(frame, d->frameBuffer);
    if (result != UVC_SUCCESS) {
        uvc_perror(result, "ERROR");
        return;
    }

    uvc_frame_t *rgb = d->frameBuffer;
    const int width = int(rgb->width);
    const int height = int(rgb->height);
    // The canvas processes the frame and writes what it shows back into the buffer.
    source->captureCB->streamImageCaptured(rgb->data, width, height, false, false);

    if (source->recording)
        d->appendRecordedFrame(static_cast<const unsigned char *>(rgb->data), width, height,
                               arrivalMicros);
}

void LiveSourcePrivate::beginRecording() {}

void LiveSourcePrivate::appendRecordedFrame(const unsigned char *rgb, int width, int height,
                                            qint64 arrivalMicros)
{
    Q_UNUSED(rgb);
    Q_UNUSED(width);
    Q_UNUSED(height);
    Q_UNUSED(arrivalMicros);
}

void LiveSourcePrivate::endRecording() {}
