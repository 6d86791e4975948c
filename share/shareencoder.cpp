#include "share/shareencoder.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cstring>

ShareEncoder::ShareEncoder(std::function<void(const QByteArray &)> sink) : sink(std::move(sink)) {}

ShareEncoder::~ShareEncoder()
{
    stop();
}

void ShareEncoder::start(int quality, int rate)
{
    stop();
    std::lock_guard<std::mutex> locker(lock);
    this->quality = std::clamp(quality, 1, 100);
    interval = std::chrono::nanoseconds(1000000000LL / std::max(1, rate));
    nextDue = std::chrono::steady_clock::now();
    running = true;
    worker = std::thread(&ShareEncoder::run, this);
}

void ShareEncoder::stop()
{
    {
        std::lock_guard<std::mutex> locker(lock);
        if (!running)
            return;
        running = false;
        waiting = false;
        waitingPicture = QImage();
    }
    wake.notify_all();
    worker.join();
}

void ShareEncoder::pictureProcessed(const QImage &picture)
{
    take(picture, false);
}

void ShareEncoder::offerNow(const QImage &picture)
{
    take(picture, true);
}

void ShareEncoder::take(const QImage &picture, bool due)
{
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> locker(lock);
        if (!running || (!due && now < nextDue))
            return;
        // Due times advance by the interval, so that a camera's rate which is no multiple of
        // it still gives the full rate on average; one far behind starts afresh.
        nextDue += interval;
        if (nextDue < now)
            nextDue = now + interval;
        // The canvas rewrites its picture in place, so the copy is taken now, into the buffer
        // of the last one when it fits.
        if (waitingPicture.size() == picture.size() &&
            waitingPicture.format() == picture.format() && waitingPicture.isDetached() &&
            waitingPicture.bytesPerLine() == picture.bytesPerLine())
            std::memcpy(waitingPicture.bits(), picture.constBits(), size_t(picture.sizeInBytes()));
        else
            waitingPicture = picture.copy();
        waiting = true;
    }
    wake.notify_one();
}

quint64 ShareEncoder::encodedCount() const
{
    return encoded;
}

std::chrono::nanoseconds ShareEncoder::encodeTime() const
{
    return std::chrono::nanoseconds(encodeNanoseconds.load());
}

QImage ShareEncoder::fitForSharing(const QImage &picture)
{
    if (picture.width() <= MAX_WIDTH)
        return picture;
    return picture.scaledToWidth(MAX_WIDTH, Qt::SmoothTransformation);
}

QByteArray ShareEncoder::encode(const QImage &picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(picture))
        return QByteArray();
    return bytes;
}

void ShareEncoder::run()
{
    QImage picture;
    QImage previous;
    std::unique_lock<std::mutex> locker(lock);
    for (;;) {
        wake.wait(locker, [this] { return waiting || !running; });
        if (!running)
            return;
        // Swapped, so that the next copy can go into the buffer encoded last time.
        std::swap(picture, waitingPicture);
        waiting = false;
        const int jpegQuality = quality;
        locker.unlock();

        if (picture != previous) {
            const auto begin = std::chrono::steady_clock::now();
            const QByteArray jpeg = encode(fitForSharing(picture), jpegQuality);
            encodeNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now() - begin)
                                     .count();
            if (!jpeg.isEmpty()) {
                ++encoded;
                sink(jpeg);
            }
            // The older buffer goes round to take a later copy.
            std::swap(previous, picture);
        }
        locker.lock();
    }
}
