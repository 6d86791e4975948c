#pragma once

#include "sources/platform/cameramicrophone.h"

class SharedEncode;

#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Records packed RGB or BGRX frames and the camera's microphone into a QuickTime movie: H.264 video
// at the frame size and AAC mono 44100 Hz sound, written so that a file whose process dies still
// plays up to about the last second.
//
// Time base: with a microphone, its first sample fixes the offset between the wall clock and the
// recording's clock; every frame is placed at its wall-clock arrival time plus that offset, and
// frames that arrived before the first sample are left out. Without a microphone the first frame
// fixes the offset and the movie has no sound.
//
// While it records, its encoder's output is published as a SharedEncode: a broadcast of the same
// frames at the same size takes it instead of encoding them again, and the encoder then runs at
// the broadcast's bitrate. The movie itself does not change for it: same file, same sound, same
// time base.
//
// When the header space reserved for the crash-safe index runs low, the writer finishes the file
// and goes on in a new one in the same folder, named by the new start time.
//
// start() removes the hidden rewrites of earlier movies that a killed process left in the
// folder, and cancels any rewrite still pending of the file it is about to write.
//
// Threads: start(), finish() and the destructor on the owner's thread (the live source's
// recorder thread, never the GUI thread: they wait for the pipeline), never concurrently with
// each other. appendFrame() on one frame thread at a time (a decode worker of the camera's
// stream); without waitMillis it never waits for the encoder, only for the short internal lock
// that guards the current file against a rollover. The failure handler runs on the writer's
// watch thread.
class MovieWriter
{
public:
    // The bytes of a frame's pixel: R, G, B; or B, G, R and one unused (the live path's own).
    enum PixelLayout
    {
        LayoutRgb,
        LayoutBgrx
    };

    // Header space reserved by default: four hours of movie.
    static constexpr int DEFAULT_RESERVED_SECONDS = 4 * 3600;

    MovieWriter();
    // Finishes a running recording.
    ~MovieWriter();

    MovieWriter(const MovieWriter &) = delete;
    MovieWriter &operator=(const MovieWriter &) = delete;

    // Called once, on the watch thread, when the recording ends on its own because writing
    // failed (disk full, folder gone). Set it before start().
    void setFailureHandler(std::function<void()> handler);

    // Called about ten times a second while the microphone delivers sound, on its streaming
    // thread, with the loudest sample of the last tenth of a second in decibels of full scale
    // (0 the loudest, silence far below -60). Set it before start().
    void setLevelHandler(std::function<void(double peakDecibels)> handler);

    // Called once, on the watch thread, when the microphone stops during the recording (see
    // lostSound()). Set it before start().
    void setSoundLostHandler(std::function<void()> handler);

    // The folder that takes the movie when the recording's own folder has vanished and cannot be
    // made again. Takes effect at the next start().
    void setRescueFolder(const QString &folder);

    // Header space to reserve for each file, in seconds of movie; the file rolls over to a new
    // one some time before it is used up. Takes effect at the next start().
    void setReservedSeconds(int seconds);

    // The layout of the frames appendFrame() takes; LayoutRgb unless set. Takes effect at the
    // next start().
    void setPixelLayout(PixelLayout layout);

    // Builds the recording and starts it writing to path, a file path ending in ".mov". With an
    // invalid microphone, or one that does not start, records video only. Returns false, logs
    // why and leaves no recording when the file cannot be written or an element is missing.
    // With startMicros (wall-clock microseconds since the epoch, not in the future) the movie
    // starts at that moment instead: frames from then on are kept even before the microphone
    // speaks, and the sound is placed at its own time after it.
    bool start(const QString &path, const QSize &size, const CameraMicrophone &microphone,
               qint64 startMicros = 0);

    // Copies one frame of height rows of width pixels, packed, into the bounded queue,
    // stamped with its wall-clock arrival time in microseconds since the epoch. Returns true
    // when the frame was queued; false when it was dropped: not recording, failed, a frame
    // of another size, before the first microphone sample, not later than the last frame, or
    // the queue full because the encoder is behind.
    // With waitMillis > 0 it waits that long at most for the encoder to take a queued frame
    // instead of dropping this one (for frames held back while the recording started); it waits
    // on a condition, holding none of the writer's locks, so a rollover or finish goes on.
    bool appendFrame(const unsigned char *rgb, int width, int height, qint64 arrivalMicros,
                     int waitMillis = 0);

    // Ends the recording: end of stream to both branches, a wait of at most 10 s for it to
    // reach the file, then the pipeline is shut down. Returns once the crash-safe file is
    // complete: true when it was completed; false when nothing was recording, the file could
    // not be completed, or not one frame reached it (such a file is no movie and is removed, and
    // savedPaths() does not name it). Owner's thread.
    // The last frame is shown until endMicros (the moment the recording was stopped, on the
    // frames' arrival clock) where that is later than it, else for one frame interval.
    // A file completed cleanly is then rewritten by stream copy into a compact one on the
    // shared MovieCompactor's thread, which outlives the writer; the copy replaces the file
    // under the same name only once whole (on failure the crash-safe file stays).
    bool finish(qint64 endMicros = 0);

    // Waits at most millis until the rewrites of the last recording's files are done (made,
    // failed or cancelled); true when they are, and when there were none. Any thread.
    bool waitForCompaction(int millis) const;

    // The number of the last file's rewrite on the shared MovieCompactor (for its wait()); 0 when
    // there is none. Valid after finish().
    quint64 compactionNumber() const { return lastCompaction.load(); }

    bool isRecording() const { return recording.load(); }
    // True once writing failed; stays true until the next start().
    bool hasFailed() const { return failed.load(); }
    // True when the current file records sound.
    bool hasSound() const;
    // True once the time base is fixed (first microphone sample, or first frame without one).
    bool hasTimeBase() const;
    // The file currently written (changes at a rollover); empty when not recording.
    QString currentPath() const;
    // Where the files of the last recording ended up, in order: each file's own path, or, when
    // it or its folder was deleted during the recording, the whole movie copied into the
    // recreated folder or else the rescue folder. An empty entry is a file that could not be
    // saved anywhere. Valid after finish().
    QStringList savedPaths() const;
    // True when some file of the last recording had to be saved again because it or its folder
    // was deleted while it was written.
    bool wasRescued() const { return rescued.load(); }
    // True once the microphone stopped during this recording (unplugged, the sound server gone):
    // the movie went on without sound from then on.
    bool lostSound() const { return soundLost.load(); }
    // True when writing failed because the disk was full.
    bool ranOutOfSpace() const { return noSpace.load(); }
    // Frames queued and frames dropped since start().
    qint64 framesQueued() const { return queued.load(); }
    qint64 framesDropped() const { return dropped.load(); }

private:
    struct File;

    enum FrameOutcome
    {
        FrameQueued,
        FrameRefused,
        FrameNoRoom
    };

    // One try to queue a frame into the current file. Called with lock held.
    FrameOutcome queueFrame(const unsigned char *rgb, int width, int height, qint64 arrivalMicros);

    std::unique_ptr<File> openFile(const QString &path);
    bool closeFile(std::unique_ptr<File> file, qint64 endTime = -1);
    // Makes sure that the closed file of path, still open as descriptor, can be found on disk;
    // returns where it is, empty when it could not be saved.
    QString keepWhole(int descriptor, const QString &path);
    void watch();
    // Watch thread: the microphone of file stopped; its branch ends and the picture goes on.
    void loseSound(File *file, const QString &reason);
    void reportFailure(File *file, const QString &reason);
    void rollOver();

    // Guards current against a rollover between the watch thread and the frame thread.
    mutable std::mutex lock;
    std::unique_ptr<File> current;

    QSize frameSize;
    CameraMicrophone microphone;
    // The encode of this recording that a broadcast of its frames may share; published while
    // it records (see SharedEncode).
    std::shared_ptr<SharedEncode> shared;
    // The movie's start in wall-clock nanoseconds; 0 when the first sample or frame fixes it.
    qint64 startNanos = 0;
    int reservedSeconds = DEFAULT_RESERVED_SECONDS;
    PixelLayout pixelLayout = LayoutRgb;
    QString rescueFolder;
    // Guarded by lock.
    QStringList saved;
    std::function<void()> failureHandler;
    std::function<void(double)> levelHandler;
    std::function<void()> soundLostHandler;

    std::thread watcher;
    std::atomic<bool> stopWatching{false};
    std::atomic<bool> recording{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> noSpace{false};
    std::atomic<bool> soundLost{false};
    std::atomic<bool> rescued{false};
    std::atomic<qint64> queued{0};
    std::atomic<qint64> dropped{0};
    // The number of the last file's rewrite on the compactor; 0 when there is none.
    std::atomic<quint64> lastCompaction{0};
};
