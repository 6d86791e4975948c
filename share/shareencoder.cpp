#include "share/shareencoder.h"

#include "canvas/imagecanvas.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstring>

namespace {

// A TurboJPEG compressor with the output buffer it reuses from picture to picture; one per
// thread.
class JpegCompressor
{
public:
    JpegCompressor() : handle(tjInitCompress()) {}
    ~JpegCompressor()
    {
        tjFree(buffer);
        if (handle)
            tjDestroy(handle);
    }
    JpegCompressor(const JpegCompressor &) = delete;
    JpegCompressor &operator=(const JpegCompressor &) = delete;

    // picture (RGB32) as JPEG bytes; empty on failure.
    QByteArray compress(const QImage &picture, int quality)
    {
        if (!handle)
            return QByteArray();
        const int width = picture.width();
        const int height = picture.height();
        // Large enough for any picture of that size: TurboJPEG then never reallocates it.
        const unsigned long needed = tjBufSize(width, height, TJSAMP_420);
        if (needed > capacity) {
            tjFree(buffer);
            buffer = tjAlloc(int(needed));
            capacity = buffer ? needed : 0;
            if (!buffer)
                return QByteArray();
        }
        unsigned long size = capacity;
        // RGB32 words are B, G, R, X in memory on a little-endian machine.
        const int format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
        if (tjCompress2(handle, picture.constBits(), width, int(picture.bytesPerLine()), height,
                        format, &buffer, &size, TJSAMP_420, quality,
                        TJFLAG_NOREALLOC | TJFLAG_FASTDCT) != 0)
            return QByteArray();
        return QByteArray(reinterpret_cast<const char *>(buffer), int(size));
    }

private:
    tjhandle handle;
    unsigned char *buffer = nullptr;
    unsigned long capacity = 0;
};

} // namespace

ShareEncoder::ShareEncoder(std::function<void(const QByteArray &)> sink,
                           std::function<bool()> demand)
    : sink(std::move(sink)), demand(std::move(demand))
{}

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
    // Nobody takes pictures: nothing is copied, and nothing is encoded.
    if (demand && !demand())
        return;
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> locker(lock);
        if (!running || (!due && now < nextDue))
            return;
        // Due times advance by the interval, so that a camera's rate which is no multiple of
        // it still gives the full rate on average; one far behind starts afresh. A picture
        // offered out of turn (a viewer came) leaves the schedule as it was.
        if (!due) {
            nextDue += interval;
            if (nextDue < now)
                nextDue = now + interval;
        }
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
    return ImageCanvas::scaledForScreen(
        picture, ImageCanvas::screenSize(picture.size(), QSize(MAX_WIDTH, picture.height())));
}

QByteArray ShareEncoder::encode(const QImage &picture, int quality)
{
    if (picture.isNull())
        return QByteArray();
    const QImage words =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    thread_local JpegCompressor compressor;
    return compressor.compress(words, std::clamp(quality, 1, 100));
}

void ShareEncoder::run()
{
    QImage picture;
    // The last picture encoded, as it was shared: a picture that shows the same is not encoded
    // again. A reduced one is kept at the shared size, not at the canvas's.
    QImage previous;
    std::unique_lock<std::mutex> locker(lock);
    for (;;) {
        wake.wait(locker, [this] { return waiting || !running; });
        if (!running)
            return;
        // Swapped, so that the next copy can go into a buffer used before.
        std::swap(picture, waitingPicture);
        waiting = false;
        const int jpegQuality = quality;
        locker.unlock();

        const auto begin = std::chrono::steady_clock::now();
        QImage fitted = fitForSharing(picture);
        const bool reduced = fitted.constBits() != picture.constBits();
        if (reduced) {
            // The copy's buffer goes back at once to take the next copy, unless one came
            // meanwhile: one picture of the canvas's size stays held, not three.
            locker.lock();
            if (waitingPicture.isNull())
                std::swap(picture, waitingPicture);
            locker.unlock();
            picture = QImage();
        }
        if (fitted != previous) {
            const QByteArray jpeg = encode(fitted, jpegQuality);
            encodeNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now() - begin)
                                     .count();
            if (!jpeg.isEmpty()) {
                ++encoded;
                sink(jpeg);
            }
            if (reduced) {
                previous = std::move(fitted);
            } else {
                // The older buffer goes round to take a later copy.
                fitted = QImage();
                std::swap(previous, picture);
            }
        }
        locker.lock();
    }
}
