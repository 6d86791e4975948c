#pragma once

#include "canvas/ipicturetap.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QVector>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Turns the processed pictures of the shared canvas into JPEG pictures for the viewers: while
// someone takes them (its demand says so) it takes a picture at most rate times a second, scales
// it to at most MAX_WIDTH pixels wide and encodes it once with TurboJPEG, on a worker thread of
// its own, then hands the bytes to its sink. While nobody takes them, a picture costs one call of
// the demand and nothing else. A picture equal to the one before is not encoded again. A picture
// that comes while the worker is busy replaces the one waiting, so that the worker always
// encodes the newest.
//
// The canvas's picture is shared, never copied: the canvas writes every new picture into a buffer
// that nobody else holds, so the one taken stays as it was, and the worker lets it go as soon as
// it has reduced it. What the encoder keeps between pictures is one picture at the shared size,
// which each reduction is written into again.
class ShareEncoder final : public IPictureTap
{
public:
    static constexpr int MAX_WIDTH = 1920;
    static constexpr int DEFAULT_QUALITY = 80;
    static constexpr int DEFAULT_RATE = 15;

    // sink runs on the worker thread with each encoded picture. demand, called on the thread
    // that delivers a picture, says whether anyone takes pictures now; without one, always.
    explicit ShareEncoder(std::function<void(const QByteArray &)> sink,
                          std::function<bool()> demand = {});
    // Stops the worker.
    ~ShareEncoder();

    // GUI thread. Starts the worker with a JPEG quality (1 to 100) and a largest number of
    // pictures a second (1 or more); a running worker is stopped first.
    void start(int quality, int rate);
    // GUI thread. Waits for the picture being encoded, drops the one waiting and ends the
    // worker.
    void stop();

    // Any thread, under the canvas's lock: keeps picture (shared) when one is due and wanted.
    void pictureProcessed(const QImage &picture) override;
    // Any thread: keeps picture (shared) whether one is due or not, when it is wanted (what a
    // canvas shows when sharing turns to it, or when a viewer comes).
    void offerNow(const QImage &picture);

    // Any thread: the sizes of the pictures the encoder holds now: one waiting, one being
    // reduced or encoded, and the one it keeps at the shared size.
    QVector<QSize> heldPictures() const;

    // Any thread: the pictures encoded since construction, and the time spent encoding them.
    quint64 encodedCount() const;
    std::chrono::nanoseconds encodeTime() const;

    // picture as it is encoded: at most MAX_WIDTH wide, its aspect kept, reduced as the canvas
    // reduces its pictures for the screen; a reduction goes into *reuse when that is a detached
    // picture of the reduced size.
    static QImage fitForSharing(const QImage &picture, QImage *reuse = nullptr);
    // picture as JPEG bytes (TurboJPEG, 4:2:0); empty when it cannot be encoded. Any thread.
    static QByteArray encode(const QImage &picture, int quality);

private:
    void run();
    void take(const QImage &picture, bool due);

    std::function<void(const QByteArray &)> sink;
    std::function<bool()> demand;
    std::thread worker;
    mutable std::mutex lock;
    std::condition_variable wake;
    // Under lock.
    bool running = false;
    bool waiting = false;
    QImage waitingPicture;
    // The picture the worker reduces or encodes now; the worker reads it without the lock, and
    // sets and clears it under the lock.
    QImage workingPicture;
    // The size of the reduced picture the worker keeps for the next reduction.
    QSize keptSize;
    std::chrono::steady_clock::time_point nextDue;
    std::chrono::nanoseconds interval{0};
    int quality = DEFAULT_QUALITY;

    std::atomic<quint64> encoded{0};
    std::atomic<qint64> encodeNanoseconds{0};
};
