#pragma once

#include "canvas/ipicturetap.h"

#include <QByteArray>
#include <QImage>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Turns the processed pictures of the shared canvas into JPEG pictures for the viewers: it takes
// a picture at most rate times a second, scales it to at most MAX_WIDTH pixels wide and encodes
// it once, on a worker thread of its own, then hands the bytes to its sink. A picture equal to
// the one before is not encoded again. A picture that comes while the worker is busy replaces
// the one waiting, so that the worker always encodes the newest.
class ShareEncoder final : public IPictureTap
{
public:
    static constexpr int MAX_WIDTH = 1920;
    static constexpr int DEFAULT_QUALITY = 80;
    static constexpr int DEFAULT_RATE = 15;

    // sink runs on the worker thread with each encoded picture.
    explicit ShareEncoder(std::function<void(const QByteArray &)> sink);
    // Stops the worker.
    ~ShareEncoder();

    // GUI thread. Starts the worker with a JPEG quality (1 to 100) and a largest number of
    // pictures a second (1 or more); a running worker is stopped first.
    void start(int quality, int rate);
    // GUI thread. Waits for the picture being encoded, drops the one waiting and ends the
    // worker.
    void stop();

    // Any thread, under the canvas's lock: keeps a copy of picture when one is due.
    void pictureProcessed(const QImage &picture) override;
    // Any thread: keeps a copy of picture whether one is due or not (what a canvas shows when
    // sharing turns to it).
    void offerNow(const QImage &picture);

    // Any thread: the pictures encoded since construction, and the time spent encoding them.
    quint64 encodedCount() const;
    std::chrono::nanoseconds encodeTime() const;

    // picture as it is encoded: at most MAX_WIDTH wide, its aspect kept.
    static QImage fitForSharing(const QImage &picture);
    // picture as JPEG bytes; empty when it cannot be encoded.
    static QByteArray encode(const QImage &picture, int quality);

private:
    void run();
    void take(const QImage &picture, bool due);

    std::function<void(const QByteArray &)> sink;
    std::thread worker;
    std::mutex lock;
    std::condition_variable wake;
    // Under lock.
    bool running = false;
    bool waiting = false;
    QImage waitingPicture;
    std::chrono::steady_clock::time_point nextDue;
    std::chrono::nanoseconds interval{0};
    int quality = DEFAULT_QUALITY;

    std::atomic<quint64> encoded{0};
    std::atomic<qint64> encodeNanoseconds{0};
};
