#include "sources/livesourceprivate.h"

#include "app/logging.h"
#include "canvas/icapturecb.h"
#include "sources/livesource.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QWaitCondition>

#include <algorithm>
#include <thread>

#include <sys/time.h>

LiveSourcePrivate::LiveSourcePrivate(LiveSource *owner) : owner(owner) {}

void LiveSourcePrivate::frameCallback(uvc_frame_t *frame, void *userPointer)
{
    auto *source = static_cast<LiveSource *>(userPointer);
    LiveSourcePrivate *d = source->d;
    d->noteFrameArrival();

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

void LiveSourcePrivate::beginRecording()
{
    // Asking the sound server takes a moment; the stream already runs and records nothing until
    // the writer exists.
    const CameraMicrophone microphone = CameraMicrophone::find(&LiveSource::isSupportDevice);
    const quint64 number = ++recordingNumber;
    LiveSource *source = owner;
    auto failed = [this, source, number] {
        QMetaObject::invokeMethod(
            source, [this, number] { recordingFailed(number); }, Qt::QueuedConnection);
    };
    auto writer = std::make_unique<MovieWriter>();
    writer->setFailureHandler(failed);
    // Recordings always have the live resolution, which the stream's build has just copied.
    if (!writer->start(owner->recordPath, owner->recordingResolution, microphone)) {
        qCWarning(lcRecord) << "recording could not start" << owner->recordPath;
        failed();
        return;
    }
    QMutexLocker locker(&recordLock);
    movieWriter = std::move(writer);
}

void LiveSourcePrivate::appendRecordedFrame(const unsigned char *rgb, int width, int height,
                                            qint64 arrivalMicros)
{
    // A copy into the writer's bounded queue: the stream never waits for the encoder.
    QMutexLocker locker(&recordLock);
    if (movieWriter)
        movieWriter->appendFrame(rgb, width, height, arrivalMicros);
}

void LiveSourcePrivate::endRecording()
{
    // The stream has stopped, so no frame waits for the lock while the file is finished.
    QMutexLocker locker(&recordLock);
    if (movieWriter)
        movieWriter->finish();
    movieWriter.reset();
}

void LiveSourcePrivate::recordingNotStarted()
{
    owner->recording = false;
    const quint64 number = ++recordingNumber;
    // Queued: the caller of startRecord() takes up its own recording state after it returns.
    QMetaObject::invokeMethod(
        owner,
        [this, number] {
            if (number == recordingNumber && !owner->isRecording())
                emit owner->recordingEnded();
        },
        Qt::QueuedConnection);
}

void LiveSourcePrivate::recordingFailed(quint64 number)
{
    if (number != recordingNumber || !owner->isRecording())
        return;
    owner->stopRecord();
    emit owner->recordingEnded();
}

void LiveSourcePrivate::readCameraSizes()
{
    cameraSizes.clear();
    cameraDefaultSize = QSize();
    for (const uvc_format_desc_t *format = uvc_get_format_descs(handle); format;
         format = format->next) {
        if (format->bDescriptorSubtype != UVC_VS_FORMAT_MJPEG)
            continue;
        for (const uvc_frame_desc_t *frame = format->frame_descs; frame; frame = frame->next) {
            const QSize size(frame->wWidth, frame->wHeight);
            if (size.isEmpty() || cameraSizes.contains(size))
                continue;
            cameraSizes.append(size);
            if (frame->bFrameIndex == format->bDefaultFrameIndex)
                cameraDefaultSize = size;
        }
    }
    // Smallest first, as the program's resolution table, so that the nearest size breaks ties
    // the same way in the settings window and here.
    std::sort(cameraSizes.begin(), cameraSizes.end(), [](QSize a, QSize b) {
        const qint64 areaA = qint64(a.width()) * a.height();
        const qint64 areaB = qint64(b.width()) * b.height();
        return areaA != areaB ? areaA < areaB : a.width() < b.width();
    });
    if (!cameraDefaultSize.isValid() && !cameraSizes.isEmpty())
        cameraDefaultSize = cameraSizes.first();
}

struct LiveSourcePrivate::StreamStop
{
    uvc_device_handle_t *handle = nullptr;
    uvc_frame_t *frameBuffer = nullptr;
    QMutex lock;
    QWaitCondition finished;
    // Guarded by lock. done: uvc_stop_streaming() has returned. orphaned: the source is gone,
    // so the worker releases the handle and the buffer itself once the stop returns.
    bool done = false;
    bool orphaned = false;
};

namespace {

// Closes the handle of a stop that has returned and frees its frame buffer.
void releaseStopped(uvc_device_handle_t *handle, uvc_frame_t *frameBuffer)
{
    uvc_close(handle);
    if (frameBuffer)
        uvc_free_frame(frameBuffer);
}

} // namespace

bool LiveSourcePrivate::stopStream(bool closeHandle)
{
    auto stop = std::make_shared<StreamStop>();
    stop->handle = handle;
    stop->frameBuffer = frameBuffer;

    // libuvc's stop can wait forever for a transfer of a camera that was unplugged; on a thread
    // of its own it can only ever hold up that thread. Everything else that touches libuvc's
    // context (closing the handle included) stays on the GUI thread.
    std::thread([stop] {
        uvc_stop_streaming(stop->handle);
        QMutexLocker locker(&stop->lock);
        stop->done = true;
        stop->finished.wakeAll();
        if (stop->orphaned) {
            locker.unlock();
            releaseStopped(stop->handle, stop->frameBuffer);
        }
    }).detach();

    QElapsedTimer waited;
    waited.start();
    {
        QMutexLocker locker(&stop->lock);
        while (!stop->done) {
            const qint64 left = LiveSource::STOP_TIMEOUT - waited.elapsed();
            if (left <= 0 || !stop->finished.wait(&stop->lock, static_cast<unsigned long>(left)))
                break;
        }
    }
    if (!stop->done) {
        qCWarning(lcCamera) << "uvc_stop_streaming() did not return within"
                            << LiveSource::STOP_TIMEOUT << "ms, the camera is given up";
        abandonedStops.push_back(stop);
        return false;
    }
    if (closeHandle)
        uvc_close(handle);
    return true;
}

void LiveSourcePrivate::releaseReturnedStops()
{
    auto returned = [](const std::shared_ptr<StreamStop> &stop) {
        QMutexLocker locker(&stop->lock);
        return stop->done;
    };
    for (auto stop = abandonedStops.begin(); stop != abandonedStops.end();) {
        if (returned(*stop)) {
            releaseStopped((*stop)->handle, (*stop)->frameBuffer);
            stop = abandonedStops.erase(stop);
        } else {
            ++stop;
        }
    }
}

bool LiveSourcePrivate::orphanHangingStops()
{
    releaseReturnedStops();
    bool hanging = false;
    for (const std::shared_ptr<StreamStop> &stop : abandonedStops) {
        QMutexLocker locker(&stop->lock);
        if (stop->done) {
            locker.unlock();
            releaseStopped(stop->handle, stop->frameBuffer);
        } else {
            stop->orphaned = true;
            hanging = true;
        }
    }
    abandonedStops.clear();
    return hanging;
}

qint64 LiveSourcePrivate::monotonicMillis()
{
    // QElapsedTimer's reference is the monotonic clock, shared by all threads.
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

void LiveSourcePrivate::noteFrameArrival()
{
    const qint64 now = monotonicMillis();
    const qint64 gap = now - lastArrivalMillis.exchange(now);
    qint64 longest = longestGap.load();
    while (gap > longest && !longestGap.compare_exchange_weak(longest, gap)) {
    }
}

void LiveSourcePrivate::noteStreamStart()
{
    lastArrivalMillis = monotonicMillis();
    longestGap = 0;
}
