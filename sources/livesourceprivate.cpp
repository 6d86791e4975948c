#include "sources/livesourceprivate.h"

#include "app/logging.h"
#include "canvas/icapturecb.h"
#include "sources/livesource.h"

#include <QDebug>
#include <QElapsedTimer>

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
            heldSize -= frame.rgb.size();
        }
        writer->appendFrame(reinterpret_cast<const unsigned char *>(frame.rgb.constData()),
                            frame.width, frame.height, frame.arrivalMicros, 1000);
    }
}

void LiveSourcePrivate::appendRecordedFrame(const unsigned char *rgb, int width, int height,
                                            qint64 arrivalMicros)
{
    // A copy into the writer's bounded queue: the stream never waits for the encoder.
    QMutexLocker locker(&recordLock);
    if (movieWriter) {
        movieWriter->appendFrame(rgb, width, height, arrivalMicros);
        return;
    }
    // The writer is starting: the frame is held for it.
    HeldFrame frame;
    frame.rgb = QByteArray(reinterpret_cast<const char *>(rgb), width * height * 3);
    frame.width = width;
    frame.height = height;
    frame.arrivalMicros = arrivalMicros;
    heldSize += frame.rgb.size();
    heldFrames.push_back(std::move(frame));
    while (!heldFrames.empty() && (heldSize > heldBytes ||
                                   arrivalMicros - heldFrames.front().arrivalMicros > heldMicros)) {
        heldSize -= heldFrames.front().rgb.size();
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
