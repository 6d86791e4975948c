#pragma once

#include "sources/framedecoder.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Decodes the frames of one camera stream on a small pool of worker threads and hands them on
// in the order they arrived. The camera's thread only copies a frame's bytes and queues them; it
// never waits for a decoder. Frames in flight (being decoded or waiting for their turn to be
// handed on) are at most the number of workers; one more frame may wait for a worker. When a
// frame arrives while another still waits, the waiting one (the oldest undecoded frame) is
// dropped and counted; when no decoded frame waits for its turn and fewer than the maximum run,
// another worker is started. The pool thus grows only while decoding, not handing on, is behind.
// It shrinks again once the stream no longer needs them: after RETIRE_AFTER_FRAMES frames handed
// on without a drop, or sooner, after RETIRE_UNNEEDED_AFTER_FRAMES frames of which none found
// every worker busy (one worker fewer would have taken each of them at once), the next worker to
// fall idle ends, with its picture, unless it is the last one; the counts then start again, so
// that workers end one at a time. A worker is busy from taking a frame until it has handed it on.
//
// Each worker decodes into a picture of its own (RGB32, width * 4 bytes a row, packed, every
// alpha byte 255), which it reuses for every frame. The handler may write into it, or exchange it
// for another detached RGB32 picture of the size (the canvas keeps the decoded picture as its
// source and gives back its previous one) or for a null one, which the worker replaces.
//
// A worker may decode only a part of each frame: the one that the part asker names just before
// the decode (the rows of a zoomed view). The handler is told what was decoded; the rest of the
// picture holds what an earlier frame left there, or black in a picture that is new.
//
// Threads: submit() on the camera's thread, one frame at a time. The handler runs on the
// workers, one call at a time, in arrival order; the part asker on the workers too, perhaps at
// once. finish() and the destructor on the owner's thread, once no more frames are submitted.
class FrameDecodePool
{
public:
    // What became of each frame, counted since the pool was made.
    struct Tally
    {
        qint64 delivered = 0;
        // Skipped: damaged, or no JPEG at all.
        qint64 corrupt = 0;
        // Skipped: a picture of another size than the stream's.
        qint64 wrongSize = 0;
        // Dropped undecoded because the decoders were behind.
        qint64 dropped = 0;
    };

    // Called for each frame in turn: with ResultDecoded and the picture, or with the reason the
    // frame was skipped (picture then null, and whatever the handler puts there is dropped).
    // arrivalMicros is what submit() was given; decoded the part of picture that this frame was
    // decoded into (the whole picture unless the part asker named less).
    using Handler = std::function<void(FrameDecoder::Result result, QImage &picture,
                                       const QRect &decoded, QSize size, qint64 arrivalMicros)>;
    // The part of a frame of the size to decode; null for the whole.
    using PartAsker = std::function<QRect(QSize size)>;

    // Frames handed on without a drop before a worker ends: some seconds of a stream, so that a
    // pool that is just fast enough shrinks and grows again at most that seldom.
    static constexpr quint64 RETIRE_AFTER_FRAMES = 150;
    // Frames handed on, none of which found every worker busy, before a worker ends: a worker
    // that none of them needed is let go within a second or two.
    static constexpr quint64 RETIRE_UNNEEDED_AFTER_FRAMES = 30;

    FrameDecodePool(QSize size, int maximumWorkers, Handler handler, PartAsker partAsker = {});
    ~FrameDecodePool();
    FrameDecodePool(const FrameDecodePool &) = delete;
    FrameDecodePool &operator=(const FrameDecodePool &) = delete;

    // Copies the frame's bytes and queues them. Camera thread.
    void submit(const void *jpeg, size_t bytes, qint64 arrivalMicros);
    // Decodes and hands on what is still queued, then ends the workers. Also done by the
    // destructor.
    void finish();

    Tally tally() const;
    // Workers running now (each holds one picture, or none while its handler keeps it). Any
    // thread.
    int workerCount() const;
    // The largest number of workers a pool of this machine runs.
    static int defaultMaximumWorkers();

private:
    struct Job
    {
        std::vector<unsigned char> jpeg;
        qint64 arrivalMicros = 0;
    };

    // With lock held.
    void startWorker();
    void work(size_t slot);

    const QSize size;
    const int maximumWorkers;
    const Handler handler;
    const PartAsker partAsker;

    mutable std::mutex lock;
    std::condition_variable changed;
    // Frames waiting for a worker, oldest first; at most one.
    std::deque<Job> waiting;
    // Byte buffers of finished jobs, for the next frames to reuse.
    std::vector<std::vector<unsigned char>> spareBuffers;
    std::vector<std::thread> workers;
    // Slots of workers that have ended by themselves, to be joined and used again.
    std::vector<size_t> endedSlots;
    // Tickets in arrival order: a worker takes the next when it takes a job and hands its frame
    // on when handOnTurn reaches it.
    quint64 nextTicket = 0;
    quint64 handOnTurn = 0;
    int startedWorkers = 0;
    // Frames handed on since the last drop or the last worker that ended.
    quint64 handedSinceDrop = 0;
    // Frames handed on since then, and since the last frame that found every worker busy.
    quint64 handedSinceAllBusy = 0;
    // Workers between taking a frame and having handed it on.
    int busyWorkers = 0;
    // Workers whose frame is decoded and waits for its turn to be handed on.
    int readyWorkers = 0;
    bool finishing = false;
    Tally counts;
};
