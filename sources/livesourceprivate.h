#pragma once

#include "sources/framedecodepool.h"
#include "sources/platform/moviewriter.h"

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include <QByteArray>

#include <atomic>
#include <deque>
#include <memory>

#include <libuvc/libuvc.h>

class LiveSource;

// The private record of LiveSource: the libuvc objects of the connected camera, the decoders of
// the current stream, and the recording steps that the frame path and the tear-down call.
//
// Threads: the GUI thread owns every libuvc object here and changes them only while no stream
// runs. libuvc's streaming thread runs frameCallback(), which hands the frame to decodePool; the
// pool's workers run handOn(), one frame at a time in arrival order, which passes the picture to
// the receiver and to the recording. recordLock guards the recording objects between the GUI
// thread, the frame path and the thread that delivers the microphone's samples.
class LiveSourcePrivate
{
public:
    explicit LiveSourcePrivate(LiveSource *owner);

    // libuvc's frame callback; userPointer is the owning LiveSource. Streaming thread.
    static void frameCallback(uvc_frame_t *frame, void *userPointer);
    // One decoded (or skipped) frame of the stream. A decode worker, in arrival order.
    void handOn(FrameDecoder::Result result, unsigned char *bgrx, QSize size, qint64 arrivalMicros);
    // Starts and ends the decoders of a stream of size. GUI thread; finishStream() only once
    // libuvc's stream has stopped.
    void startStream(QSize size);
    void finishStream();

    // Recording steps. beginRecording(): GUI thread, the last step of building a stream that
    // records, after streaming has started. appendRecordedFrame(): streaming thread, once per
    // frame while recording, with the picture as the canvas processed it (width * height BGRX
    // pixels, rows packed) and the wall-clock time of the frame's arrival in microseconds.
    // endRecording(): GUI thread, during tear-down after libuvc's stream has stopped; also
    // reached when the stream could not be built, so it copes with nothing having begun.
    // startMicros: the wall-clock time of the command, where the movie starts; the frames that
    // arrive while the writer starts are held (at most heldSeconds' worth) and handed to it once
    // it runs.
    void beginRecording(qint64 startMicros);
    void appendRecordedFrame(const unsigned char *bgrx, int width, int height,
                             qint64 arrivalMicros);
    void endRecording();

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
    uvc_stream_ctrl_t streamControl = {};
    // The decoders of the current stream, each with its picture buffer: made when it is built,
    // ended when it is torn down. Empty while no stream runs.
    std::unique_ptr<FrameDecodePool> decodePool;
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

    QMutex recordLock;
    // Frames of a recording whose writer is still starting, oldest first; heldSize is their
    // bytes. Guarded by recordLock.
    std::deque<HeldFrame> heldFrames;
    qint64 heldSize = 0;
    // The movie of the running recording; empty while not recording. Guarded by recordLock.
    std::unique_ptr<MovieWriter> movieWriter;
    // Where the last recording's files were saved, and whether one had to be saved again; set
    // when it ends. GUI thread.
    QStringList savedFiles;
    bool rescued = false;
    // Counts the recordings begun, so that the failure of an earlier one cannot end a later one.
    // GUI thread.
    quint64 recordingNumber = 0;

private:
    // GUI thread, queued from the writer's watch thread: the recording with this number ended on
    // its own; when it still runs, the stream goes on without it and the owner says so.
    void recordingFailed(quint64 number);
};
