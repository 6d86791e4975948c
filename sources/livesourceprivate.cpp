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

    // The frame's bytes are libuvc's only until this returns; the pool copies them. No pool:
    // the stream is being torn down.
    if (FrameDecodePool *pool = d->streamPool.load())
        pool->submit(frame->data, frame->data_bytes, arrivalMicros);
}

void LiveSourcePrivate::handOn(FrameDecoder::Result result, unsigned char *bgrx, QSize size,
                               qint64 arrivalMicros)
{
    if (result == FrameDecoder::ResultWrongSize) {
        // Never decoded: the picture buffer has the stream's size only.
        if (!wrongSizeReported.exchange(true))
            qCWarning(lcCamera) << "camera frames of another size than the stream's" << size.width()
                                << "x" << size.height() << "are skipped";
        return;
    }
    if (result != FrameDecoder::ResultDecoded) {
        uvc_perror(UVC_ERROR_OTHER, "ERROR");
        return;
    }
    const int width = size.width();
    const int height = size.height();
    // The canvas processes the frame and writes what it shows back into the buffer.
    owner->captureCB->cameraFrameCaptured(bgrx, width, height);

    if (owner->recording)
        appendRecordedFrame(bgrx, width, height, arrivalMicros);
}

void LiveSourcePrivate::startStream(QSize size)
{
    wrongSizeReported = false;
    decodePool.reset(new FrameDecodePool(
        size, FrameDecodePool::defaultMaximumWorkers(),
        [this](FrameDecoder::Result result, unsigned char *bgrx, QSize frameSize,
               qint64 arrivalMicros) { handOn(result, bgrx, frameSize, arrivalMicros); }));
    streamPool = decodePool.get();
}

void LiveSourcePrivate::finishStream()
{
    streamPool = nullptr;
    if (!decodePool)
        return;
    // The frames still in the pool are handed on before they are counted.
    decodePool->finish();
    const FrameDecodePool::Tally last = decodePool->tally();
    decodePool.reset();
    finishedTally.delivered += last.delivered;
    finishedTally.corrupt += last.corrupt;
    finishedTally.wrongSize += last.wrongSize;
    finishedTally.dropped += last.dropped;
}

void LiveSourcePrivate::beginRecording(qint64 startMicros)
{
    // Asking the sound server takes a moment; the stream already runs and records nothing until
    // the writer exists.
    const CameraMicrophone microphone = CameraMicrophone::find(&LiveSource::isSupportDevice);
    const quint64 number = ++recordingNumber;
    savedFiles.clear();
    rescued = false;
    LiveSource *source = owner;
    auto failed = [this, source, number] {
        QMetaObject::invokeMethod(
            source, [this, number] { recordingFailed(number); }, Qt::QueuedConnection);
    };
    auto writer = std::make_unique<MovieWriter>();
    writer->setFailureHandler(failed);
    writer->setPixelLayout(MovieWriter::LayoutBgrx);
    writer->setRescueFolder(owner->rescueFolder);
    // Recordings always have the live resolution, which the stream's build has just copied.
    if (!writer->start(owner->recordPath, owner->recordingResolution, microphone, startMicros)) {
        qCWarning(lcRecord) << "recording could not start" << owner->recordPath;
        QMutexLocker locker(&recordLock);
        heldFrames.clear();
        heldSize = 0;
        failed();
        return;
    }
    // The held frames go to the writer first, in order; the stream goes on holding new ones
    // until none is left, and from then on hands them to the writer itself. An encoder slower
    // than the camera never catches up: after as long as the frames are held, the rest go.
    QElapsedTimer draining;
    draining.start();
    for (;;) {
        HeldFrame frame;
        {
            QMutexLocker locker(&recordLock);
            if (draining.elapsed() > heldMicros / 1000) {
                heldFrames.clear();
                heldSize = 0;
            }
            if (heldFrames.empty()) {
                movieWriter = std::move(writer);
                return;
            }
            frame = std::move(heldFrames.front());
            heldFrames.pop_front();
            heldSize -= frame.pixels.size();
        }
        writer->appendFrame(reinterpret_cast<const unsigned char *>(frame.pixels.constData()),
                            frame.width, frame.height, frame.arrivalMicros, 1000);
    }
}

void LiveSourcePrivate::appendRecordedFrame(const unsigned char *bgrx, int width, int height,
                                            qint64 arrivalMicros)
{
    // A copy into the writer's bounded queue: the stream never waits for the encoder.
    QMutexLocker locker(&recordLock);
    if (movieWriter) {
        movieWriter->appendFrame(bgrx, width, height, arrivalMicros);
        return;
    }
    // The writer is starting: the frame is held for it.
    HeldFrame frame;
    frame.pixels = QByteArray(reinterpret_cast<const char *>(bgrx), width * height * 4);
    frame.width = width;
    frame.height = height;
    frame.arrivalMicros = arrivalMicros;
    heldSize += frame.pixels.size();
    heldFrames.push_back(std::move(frame));
    while (!heldFrames.empty() && (heldSize > heldBytes ||
                                   arrivalMicros - heldFrames.front().arrivalMicros > heldMicros)) {
        heldSize -= heldFrames.front().pixels.size();
        heldFrames.pop_front();
    }
}

void LiveSourcePrivate::endRecording()
{
    // The stream has stopped, so no frame waits for the lock while the file is finished.
    QMutexLocker locker(&recordLock);
    heldFrames.clear();
    heldSize = 0;
    if (movieWriter) {
        movieWriter->finish();
        savedFiles = movieWriter->savedPaths();
        rescued = movieWriter->wasRescued();
    }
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
    {
        QMutexLocker locker(&recordLock);
        owner->endReason = movieWriter && movieWriter->ranOutOfSpace()
                               ? LiveSource::RecordingEndDiskFull
                               : LiveSource::RecordingEndWriter;
    }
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
    QMutex lock;
    QWaitCondition finished;
    // Guarded by lock. done: uvc_stop_streaming() has returned. orphaned: the source is gone,
    // so the worker closes the handle itself once the stop returns.
    bool done = false;
    bool orphaned = false;
};

namespace {

// Closes the handle of a stop that has returned.
void releaseStopped(uvc_device_handle_t *handle)
{
    uvc_close(handle);
}

} // namespace

bool LiveSourcePrivate::stopStream(bool closeHandle)
{
    auto stop = std::make_shared<StreamStop>();
    stop->handle = handle;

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
            releaseStopped(stop->handle);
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
            releaseStopped((*stop)->handle);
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
            releaseStopped(stop->handle);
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
