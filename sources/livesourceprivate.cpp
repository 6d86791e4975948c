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

    // The frame's bytes are libuvc's only until this returns; the pool copies them.
    d->decodePool->submit(frame->data, frame->data_bytes, arrivalMicros);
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
    owner->captureCB->streamImageCaptured(bgrx, width, height, false, true);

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
}

void LiveSourcePrivate::finishStream()
{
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
