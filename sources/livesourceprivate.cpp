#include "sources/livesourceprivate.h"

#include "app/logging.h"
#include "canvas/icapturecb.h"
#include "sources/livesource.h"
#include "sources/platform/microphonemonitor.h"
#include "sources/platform/moviecompactor.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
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

    // A frozen picture that nothing changes needs no new frame: it is left undecoded, and the
    // stream's heartbeat goes on. A recording takes every frame, up to the tail of its stop.
    const RecordingState::State recordingState = d->recordingState();
    const bool recordingTakes = recordingState == RecordingState::StateStarting ||
                                recordingState == RecordingState::StateRecording ||
                                recordingState == RecordingState::StateFinishing;
    if (!recordingTakes && !source->captureCB->wantsCameraFrame(d->streamSize)) {
        source->captureCB->cameraFrameSkipped();
        return;
    }
    // The frame's bytes are libuvc's only until this returns; the pool copies them. No pool:
    // the stream is being torn down.
    if (FrameDecodePool *pool = d->streamPool.load())
        pool->submit(frame->data, frame->data_bytes, arrivalMicros);
}

void LiveSourcePrivate::handOn(FrameDecoder::Result result, QImage &picture, const QRect &decoded,
                               QSize size, qint64 arrivalMicros)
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
    // The canvas keeps the decoded picture as it is (giving another back to decode into) and
    // hands back what it shows, which a recording takes.
    const QImage shown = owner->captureCB->cameraPictureCaptured(picture, decoded);
    if (shown.size() == size && shown.format() == QImage::Format_RGB32 &&
        shown.bytesPerLine() == qint64(size.width()) * 4)
        appendRecordedFrame(shown.constBits(), size.width(), size.height(), arrivalMicros);
}

void LiveSourcePrivate::startStream(QSize size)
{
    streamSize = size;
    wrongSizeReported = false;
    decodePool.reset(new FrameDecodePool(
        size, FrameDecodePool::defaultMaximumWorkers(),
        [this](FrameDecoder::Result result, QImage &picture, const QRect &decoded, QSize frameSize,
               qint64 arrivalMicros) {
            handOn(result, picture, decoded, frameSize, arrivalMicros);
        },
        // Only the part that the canvas shows, while it shows a part (a zoomed view).
        [this](QSize frameSize) { return owner->captureCB->cameraFrameRegion(frameSize); }));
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

bool LiveSourcePrivate::beginRecording(const QString &path, qint64 startMicros, QSize size)
{
    // The sound server's sources are watched while the program runs: the choice is looked up in
    // that list, here on the GUI thread, never asked of the sound server again.
    const QString choice = owner->microphoneChoice;
    const CameraMicrophone microphone =
        MicrophoneMonitor::shared().microphone(choice, &LiveSource::isSupportDevice);
    auto take = std::make_shared<Take>();
    {
        QMutexLocker locker(&recordLock);
        if (recordState.state() == RecordingState::StateCompacting &&
            MovieCompactor::shared().wait(lastCompaction, 0))
            recordState.moveTo(RecordingState::StateIdle);
        if (!recordState.canStart(path)) {
            qCWarning(lcRecord) << "recording: no start while"
                                << recordState.name(recordState.state()) << path;
            return false;
        }
        recordState.moveTo(RecordingState::StateStarting);
        take->number = ++recordingNumber;
        take->path = path;
        take->rescueFolder = owner->rescueFolder;
        take->size = size;
        take->startMicros = startMicros;
        take->microphoneChoice = choice;
        take->microphone = microphone;
        currentTake = take;
    }
    savedFiles.clear();
    rescued = false;
    post([this, take] { startTake(take); });
    return true;
}

void LiveSourcePrivate::startTake(const std::shared_ptr<Take> &take)
{
    const CameraMicrophone &microphone = take->microphone;
    const QString &choice = take->microphoneChoice;
    const quint64 number = take->number;
    LiveSource *source = owner;
    auto failed = [this, source, number] {
        QMetaObject::invokeMethod(
            source, [this, number] { recordingFailed(number); }, Qt::QueuedConnection);
    };
    auto writer = std::make_unique<MovieWriter>();
    writer->setFailureHandler(failed);
    writer->setLevelHandler([source](double peakDecibels) {
        QMetaObject::invokeMethod(
            source, [source, peakDecibels] { emit source->soundLevel(peakDecibels); },
            Qt::QueuedConnection);
    });
    writer->setSoundLostHandler([this, source, number] {
        QMetaObject::invokeMethod(
            source,
            [this, source, number] {
                {
                    QMutexLocker locker(&recordLock);
                    // A later recording has its own sound to say.
                    if (!currentTake || currentTake->number != number)
                        return;
                }
                source->sound = LiveSource::SoundLost;
                emit source->recordingSound(int(LiveSource::SoundLost));
            },
            Qt::QueuedConnection);
    });
    writer->setPixelLayout(MovieWriter::LayoutBgrx);
    writer->setRescueFolder(take->rescueFolder);
    if (!writer->start(take->path, take->size, microphone, take->startMicros)) {
        qCWarning(lcRecord) << "recording could not start" << take->path;
        bool stillCurrent = false;
        {
            QMutexLocker locker(&recordLock);
            take->held.clear();
            take->heldSize = 0;
            // A take stopped meanwhile is finished (with nothing) by its finish job.
            if (currentTake == take) {
                currentTake.reset();
                recordState.moveTo(RecordingState::StateIdle);
                stillCurrent = true;
            }
        }
        // Nothing was written: the name the recording was given goes too.
        if (QFileInfo(take->path).isFile() && QFileInfo(take->path).size() == 0)
            QFile::remove(take->path);
        QMetaObject::invokeMethod(
            source,
            [this, source, stillCurrent] {
                // A take stopped meanwhile is said by its finish.
                if (!stillCurrent)
                    return;
                source->endReason = LiveSource::RecordingEndWriter;
                savedFiles.clear();
                rescued = false;
                emit source->recordingEnded();
                emit source->recordingSaved();
                emit source->recordingStateChanged();
            },
            Qt::QueuedConnection);
        return;
    }
    LiveSource::RecordingSound sound = LiveSource::SoundRecording;
    if (choice == MicrophoneMonitor::ChoiceNone)
        sound = LiveSource::SoundNoneChosen;
    else if (!microphone.isValid())
        sound = LiveSource::SoundNoMicrophone;
    else if (!writer->hasSound())
        sound = LiveSource::SoundFailed;
    if (sound != LiveSource::SoundRecording)
        qCDebug(lcRecord) << "recording without sound, microphone choice" << choice;
    // Said on the GUI thread, which owns the microphone list too.
    QMetaObject::invokeMethod(
        source,
        [source, sound] {
            // A listed source that does not open may belong to a sound server that has since
            // been restarted: the list is read afresh for the next recording.
            if (sound == LiveSource::SoundFailed)
                MicrophoneMonitor::shared().restart();
            source->sound = sound;
            emit source->recordingSound(int(sound));
        },
        Qt::QueuedConnection);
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
                take->held.clear();
                take->heldSize = 0;
            }
            if (take->held.empty()) {
                take->writer = std::move(writer);
                if (currentTake == take)
                    recordState.moveTo(RecordingState::StateRecording);
                break;
            }
            frame = std::move(take->held.front());
            take->held.pop_front();
            take->heldSize -= frame.pixels.size();
        }
        writer->appendFrame(reinterpret_cast<const unsigned char *>(frame.pixels.constData()),
                            frame.width, frame.height, frame.arrivalMicros, 1000);
    }
    QMetaObject::invokeMethod(
        source, [source] { emit source->recordingStateChanged(); }, Qt::QueuedConnection);
}

void LiveSourcePrivate::endRecording()
{
    std::shared_ptr<Take> take;
    {
        QMutexLocker locker(&recordLock);
        if (!currentTake || !recordState.canStop())
            return;
        take = std::move(currentTake);
        take->stopMicros = QDateTime::currentMSecsSinceEpoch() * 1000;
        // Without a stream no frame of it is still to come.
        take->tailReached = !streamPool.load();
        endingTakes.push_back(take);
        recordState.moveTo(RecordingState::StateFinishing);
    }
    post([this, take] { finishTake(take); });
}

void LiveSourcePrivate::streamEnded()
{
    QMutexLocker locker(&recordLock);
    for (const std::shared_ptr<Take> &take : endingTakes)
        take->tailReached = true;
    tailCame.wakeAll();
}

void LiveSourcePrivate::finishTake(const std::shared_ptr<Take> &take)
{
    std::unique_ptr<MovieWriter> writer;
    {
        QMutexLocker locker(&recordLock);
        // The frames that arrived before the stop are still in the decoders for a moment.
        QElapsedTimer waited;
        waited.start();
        while (!take->tailReached && waited.elapsed() < tailMillis)
            tailCame.wait(&recordLock, ulong(tailMillis - waited.elapsed()));
        writer = std::move(take->writer);
        take->held.clear();
        take->heldSize = 0;
        endingTakes.erase(std::remove(endingTakes.begin(), endingTakes.end(), take),
                          endingTakes.end());
    }
    QStringList saved;
    bool wasRescued = false;
    quint64 compaction = 0;
    if (writer) {
        // The last picture that arrived is shown until Record was pressed again.
        writer->finish(take->stopMicros);
        saved = writer->savedPaths();
        wasRescued = writer->wasRescued();
        compaction = writer->compactionNumber();
        writer.reset();
    }
    if (saved.isEmpty() && QFileInfo(take->path).isFile() && QFileInfo(take->path).size() == 0)
        QFile::remove(take->path);
    {
        QMutexLocker locker(&recordLock);
        if (recordState.state() == RecordingState::StateFinishing &&
            take->number == recordingNumber) {
            if (compaction != 0 && !saved.isEmpty()) {
                recordState.moveTo(RecordingState::StateCompacting);
                recordState.setCompacting(saved.last());
                lastCompaction = compaction;
            } else {
                recordState.moveTo(RecordingState::StateIdle);
            }
        }
    }
    LiveSource *source = owner;
    QMetaObject::invokeMethod(
        source,
        [this, source, saved, wasRescued] {
            savedFiles = saved;
            rescued = wasRescued;
            emit source->recordingSaved();
            emit source->recordingStateChanged();
        },
        Qt::QueuedConnection);
}

void LiveSourcePrivate::offerFrame(Take &take, const unsigned char *bgrx, int width, int height,
                                   qint64 arrivalMicros)
{
    if (take.stopMicros > 0 && arrivalMicros >= take.stopMicros) {
        if (!take.tailReached) {
            take.tailReached = true;
            tailCame.wakeAll();
        }
        return;
    }
    if (arrivalMicros < take.startMicros)
        return;
    if (take.writer) {
        // A copy into the writer's bounded queue: the stream never waits for the encoder.
        take.writer->appendFrame(bgrx, width, height, arrivalMicros);
        return;
    }
    // The writer is starting: the frame is held for it.
    HeldFrame frame;
    frame.pixels = QByteArray(reinterpret_cast<const char *>(bgrx), width * height * 4);
    frame.width = width;
    frame.height = height;
    frame.arrivalMicros = arrivalMicros;
    take.heldSize += frame.pixels.size();
    take.held.push_back(std::move(frame));
    while (!take.held.empty() && (take.heldSize > heldBytes ||
                                  arrivalMicros - take.held.front().arrivalMicros > heldMicros)) {
        take.heldSize -= take.held.front().pixels.size();
        take.held.pop_front();
    }
}

void LiveSourcePrivate::appendRecordedFrame(const unsigned char *bgrx, int width, int height,
                                            qint64 arrivalMicros)
{
    QMutexLocker locker(&recordLock);
    for (const std::shared_ptr<Take> &take : endingTakes)
        offerFrame(*take, bgrx, width, height, arrivalMicros);
    if (currentTake)
        offerFrame(*currentTake, bgrx, width, height, arrivalMicros);
}

RecordingState::State LiveSourcePrivate::recordingState()
{
    QMutexLocker locker(&recordLock);
    if (recordState.state() == RecordingState::StateCompacting &&
        MovieCompactor::shared().wait(lastCompaction, 0))
        recordState.moveTo(RecordingState::StateIdle);
    return recordState.state();
}

void LiveSourcePrivate::recordingNotStarted()
{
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
    {
        QMutexLocker locker(&recordLock);
        if (!currentTake || currentTake->number != number)
            return;
        owner->endReason = currentTake->writer && currentTake->writer->ranOutOfSpace()
                               ? LiveSource::RecordingEndDiskFull
                               : LiveSource::RecordingEndWriter;
    }
    endRecording();
    emit owner->recordingEnded();
    emit owner->recordingStateChanged();
}

void LiveSourcePrivate::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> guard(jobLock);
        jobs.push_back(std::move(job));
    }
    // One thread for the source's life: no new thread, and no new heap arena, per recording.
    if (!recorder.joinable())
        recorder = std::thread([this] { runRecorder(); });
    jobCame.notify_one();
}

void LiveSourcePrivate::runRecorder()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> guard(jobLock);
            jobCame.wait(guard, [this] { return recorderQuits || !jobs.empty(); });
            if (jobs.empty())
                return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        job();
    }
}

void LiveSourcePrivate::stopRecorder()
{
    {
        std::lock_guard<std::mutex> guard(jobLock);
        recorderQuits = true;
    }
    jobCame.notify_one();
    if (recorder.joinable())
        recorder.join();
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
