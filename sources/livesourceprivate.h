#pragma once

#include "sources/framedecodepool.h"
#include "sources/platform/moviewriter.h"
#include "sources/recordingstate.h"

#include <QByteArray>
#include <QMutex>
#include <QWaitCondition>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <libuvc/libuvc.h>

class LiveSource;

// The private record of LiveSource: the libuvc objects of the connected camera, the decoders of
// the current stream, and the recording steps that the frame path and the tear-down call.
//
// Threads: the GUI thread owns every libuvc object here and changes them only while no stream
// runs; the one call it hands to another thread is uvc_stop_streaming(), made by a worker of
// stopStream() on a handle that nothing else touches meanwhile. libuvc's streaming thread runs
// frameCallback(), which keeps the watchdog's arrival times (atomic) and hands the frame to the
// stream's decode pool (streamPool); the pool's workers run handOn(), one frame at a time in
// arrival order, which passes the picture to the receiver and to the recording. The recorder
// thread, one for the source's life, builds and finishes the movie writers, so that the GUI
// thread never waits for a pipeline. recordLock guards the recording's state and takes between
// the GUI thread, the frame path and the recorder thread; nothing waits while holding it.
class LiveSourcePrivate
{
public:
    explicit LiveSourcePrivate(LiveSource *owner);

    // libuvc's frame callback; userPointer is the owning LiveSource. Streaming thread.
    static void frameCallback(uvc_frame_t *frame, void *userPointer);
    // One decoded (or skipped) frame of the stream. A decode worker, in arrival order.
    void handOn(FrameDecoder::Result result, QImage &picture, const QRect &decoded, QSize size,
                qint64 arrivalMicros);
    // Starts and ends the decoders of a stream of size. GUI thread; finishStream() only once
    // libuvc's stream has stopped.
    void startStream(QSize size);
    void finishStream();

    // Recording steps, all quick on the calling thread; the writer is built and finished on the
    // recorder thread, in the order of the calls. beginRecording(): GUI thread; starts a
    // recording of path, whose movie begins at startMicros (the wall-clock time of the command)
    // at the stream's size; false when the recording state takes no start now. Frames that
    // arrive while the writer starts are held (at most heldMicros' worth) and handed to it once
    // it runs. endRecording(): GUI thread; stops the running recording (also while it starts):
    // the frames that arrived before the stop still go in, then the file is finished and
    // recordingSaved() follows. streamEnded(): GUI thread, once the stream has stopped: no frame
    // of a stopped recording is still to come. appendRecordedFrame(): a decode worker, once per
    // frame, with the picture as the canvas processed it (width * height BGRX pixels, rows
    // packed) and the wall-clock time of the frame's arrival in microseconds.
    bool beginRecording(const QString &path, qint64 startMicros, QSize size);
    void endRecording();
    void streamEnded();
    void appendRecordedFrame(const unsigned char *bgrx, int width, int height,
                             qint64 arrivalMicros);
    // The recording's state, a finished rewrite taken into account. Any thread.
    RecordingState::State recordingState();
    // GUI thread: a stream that was to record could not be built. The source stops counting as
    // recording at once and, back in the event loop, says so through recordingEnded() unless
    // another recording has begun meanwhile.
    void recordingNotStarted();
    // Ends the recorder thread once the recordings handed to it are finished. GUI thread.
    void stopRecorder();

    // Reads cameraSizes and cameraDefaultSize from the open camera's descriptors. GUI thread.
    void readCameraSizes();

    // Stops the stream of handle on a worker thread and waits at most LiveSource::STOP_TIMEOUT
    // for it; then, with closeHandle, closes the handle. True when the stop returned in time:
    // the frame buffer is then the caller's to release. False when it did not: the handle and
    // the frame buffer are kept with the abandoned stop, and nothing may touch them again until
    // releaseReturnedStops() finds that the stop has returned. GUI thread.
    bool stopStream(bool closeHandle);
    // Closes the handles of abandoned stops that have returned meanwhile and frees their
    // buffers. GUI thread, with no other call into libuvc running.
    void releaseReturnedStops();
    // For the source's end: releases what has returned and leaves every stop still hanging to
    // its worker, which releases the handle and buffer itself should the stop ever return.
    // True when some still hang; libuvc's context must then outlive the source. GUI thread.
    bool orphanHangingStops();

    // The frame watchdog's clock, kept on the streaming thread. noteFrameArrival(): frame
    // callback, once per frame that arrives. noteStreamStart(): GUI thread, when a stream
    // starts, which counts as an arrival. Any thread may read them.
    void noteFrameArrival();
    void noteStreamStart();
    // Milliseconds of a monotonic clock, the same on every thread.
    static qint64 monotonicMillis();
    // When the last frame arrived (or the stream started), in monotonicMillis().
    std::atomic<qint64> lastArrivalMillis{0};
    // The longest gap between two arrivals since longestGap was last taken.
    std::atomic<qint64> longestGap{0};

    LiveSource *owner;
    uvc_context_t *context = nullptr;
    // The camera the last search found; one reference held, released when a new search replaces
    // it and in the destructor.
    uvc_device_t *device = nullptr;
    // The usbIdData entry of device.
    int deviceEntry = -1;
    // The open camera, from the open that led to the current connection until disconnect().
    uvc_device_handle_t *handle = nullptr;
    // The vendor extension unit's identifier; 0 until it is found.
    uint8_t unitId = 0;
    // The motion-JPEG frame sizes of the open camera, smallest first, and its default one;
    // read from its format descriptors when it is opened, empty and invalid without a camera.
    QVector<QSize> cameraSizes;
    QSize cameraDefaultSize;
    uvc_stream_ctrl_t streamControl = {};
    // The decoders of the current stream, each with its picture buffer: made when it is built,
    // ended when it is torn down. Empty while no stream runs.
    std::unique_ptr<FrameDecodePool> decodePool;
    // The pool the frame callback hands frames to: decodePool while the stream runs, null from
    // the start of its tear-down, so that a frame of a stop given up goes nowhere.
    std::atomic<FrameDecodePool *> streamPool{nullptr};
    // The size of the current stream's pictures; written before its frames start.
    QSize streamSize;
    // What became of the frames of the streams already torn down. GUI thread.
    FrameDecodePool::Tally finishedTally;
    // A frame of another size than the stream's has been reported for the current stream.
    std::atomic<bool> wrongSizeReported{false};
    // The camera of the current sighting refused to open for lack of permission, and that has
    // been reported.
    bool accessReported = false;

    // One frame held back while the writer starts.
    struct HeldFrame
    {
        QByteArray pixels;
        int width = 0;
        int height = 0;
        qint64 arrivalMicros = 0;
    };
    // At most this much is held while the writer starts: the oldest frames go first.
    static constexpr qint64 heldMicros = 2000000;
    static constexpr qint64 heldBytes = 512LL * 1024 * 1024;
    // A stopped recording waits at most this long for the frames that arrived before its stop
    // to come through the decoders.
    static constexpr int tailMillis = 2000;

    // One recording, from its start to its finish. Its fields are guarded by recordLock, but
    // for those set once before it is shared.
    struct Take
    {
        quint64 number = 0;
        QString path;
        QString rescueFolder;
        QSize size;
        qint64 startMicros = 0;
        // The microphone chosen, looked up on the GUI thread when the take began.
        QString microphoneChoice;
        CameraMicrophone microphone;
        // The wall-clock time of the stop; 0 until then. Frames that arrived before it go in.
        qint64 stopMicros = 0;
        // The writer, once it runs and has taken the held frames; until then frames are held.
        std::unique_ptr<MovieWriter> writer;
        std::deque<HeldFrame> held;
        qint64 heldSize = 0;
        // A frame from the stop on has come through, or the stream ended: the movie is whole.
        bool tailReached = false;
    };

    QMutex recordLock;
    // Signalled when a stopped take's tail is reached.
    QWaitCondition tailCame;
    // Guarded by recordLock: the state, the take that starts or records, the takes stopped and
    // not yet finished, and the last movie's rewrite.
    RecordingState recordState;
    std::shared_ptr<Take> currentTake;
    std::vector<std::shared_ptr<Take>> endingTakes;
    quint64 lastCompaction = 0;
    // Where the last recording's files were saved, and whether one had to be saved again; set
    // when it is finished. GUI thread.
    QStringList savedFiles;
    bool rescued = false;
    // Counts the recordings begun, so that the failure of an earlier one cannot end a later one.
    // GUI thread.
    quint64 recordingNumber = 0;

    // A stop of a stream handed to a worker thread; defined with stopStream().
    struct StreamStop;
    // The stops that did not return in time, kept until they do.
    std::vector<std::shared_ptr<StreamStop>> abandonedStops;

private:
    // GUI thread, queued from the writer's watch thread: the recording with this number ended on
    // its own; when it still runs, the stream goes on without it and the owner says so.
    void recordingFailed(quint64 number);
    // Recorder thread: builds the take's writer and hands it the held frames; finishes a
    // stopped take's file.
    void startTake(const std::shared_ptr<Take> &take);
    void finishTake(const std::shared_ptr<Take> &take);
    // Hands a job to the recorder thread, started at the first one. GUI thread.
    void post(std::function<void()> job);
    void runRecorder();
    // The take's frame: held, written, or the mark of its stop. Called with recordLock held.
    void offerFrame(Take &take, const unsigned char *bgrx, int width, int height,
                    qint64 arrivalMicros);

    // The recorder thread and its jobs, in order.
    std::thread recorder;
    std::mutex jobLock;
    std::condition_variable jobCame;
    std::deque<std::function<void()>> jobs;
    bool recorderQuits = false;
};
