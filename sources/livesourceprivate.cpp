#include "sources/livesourceprivate.h"

#include "app/logging.h"
#include "canvas/icapturecb.h"
#include "sources/livesource.h"

#include <QDebug>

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
    writer->setPixelLayout(MovieWriter::LayoutBgrx);
    // Recordings always have the live resolution, which the stream's build has just copied.
    if (!writer->start(owner->recordPath, owner->recordingResolution, microphone)) {
        qCWarning(lcRecord) << "recording could not start" << owner->recordPath;
        failed();
        return;
    }
    QMutexLocker locker(&recordLock);
    movieWriter = std::move(writer);
}

void LiveSourcePrivate::appendRecordedFrame(const unsigned char *bgrx, int width, int height,
                                            qint64 arrivalMicros)
{
    // A copy into the writer's bounded queue: the stream never waits for the encoder.
    QMutexLocker locker(&recordLock);
    if (movieWriter)
        movieWriter->appendFrame(bgrx, width, height, arrivalMicros);
}

void LiveSourcePrivate::endRecording()
{
    // The stream has stopped, so no frame waits for the lock while the file is finished.
    QMutexLocker locker(&recordLock);
    if (movieWriter)
        movieWriter->finish();
    movieWriter.reset();
}

void LiveSourcePrivate::recordingFailed(quint64 number)
{
    if (number != recordingNumber || !owner->isRecording())
        return;
    owner->stopRecord();
    emit owner->recordingEnded();
}
