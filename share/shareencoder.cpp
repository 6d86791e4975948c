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

// A 64-bit print of the picture's pixels, to tell a picture from the one before without keeping
// that one: two pictures that differ anywhere give the same print with a chance of about one in
// 2^64.
quint64 fingerprint(const QImage &picture)
{
    quint64 print =
        0x9e3779b97f4a7c15ull ^ (quint64(picture.width()) << 32) ^ quint64(picture.height());
    const size_t rowBytes = (size_t(picture.width()) * size_t(picture.depth()) + 7) / 8;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *row = picture.constScanLine(y);
        size_t x = 0;
        for (; x + 8 <= rowBytes; x += 8) {
            quint64 word;
            std::memcpy(&word, row + x, 8);
            print = (print ^ (word * 0xff51afd7ed558ccdull)) * 0xc4ceb9fe1a85ec53ull;
            print ^= print >> 29;
        }
        for (; x < rowBytes; ++x)
            print = (print ^ row[x]) * 0x100000001b3ull;
    }
    return print;
}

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
    std::lock_guard<std::mutex> locker(lock);
    workingPicture = QImage();
    keptSize = QSize();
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
        // Shared: the canvas makes its next picture in a buffer of its own while this one is
        // held.
        waitingPicture = picture;
        waiting = true;
    }
    wake.notify_one();
}

QVector<QSize> ShareEncoder::heldPictures() const
{
    std::lock_guard<std::mutex> locker(lock);
    QVector<QSize> sizes;
    for (const QImage *held : {&waitingPicture, &workingPicture}) {
        if (!held->isNull())
            sizes << held->size();
    }
    if (keptSize.isValid())
        sizes << keptSize;
    return sizes;
}

quint64 ShareEncoder::encodedCount() const
{
    return encoded;
}

std::chrono::nanoseconds ShareEncoder::encodeTime() const
{
    return std::chrono::nanoseconds(encodeNanoseconds.load());
}

QImage ShareEncoder::fitForSharing(const QImage &picture, QImage *reuse)
{
    if (picture.width() <= MAX_WIDTH)
        return picture;
    return ImageCanvas::scaledForScreen(
        picture, ImageCanvas::screenSize(picture.size(), QSize(MAX_WIDTH, picture.height())),
        reuse);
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
    // The last reduced picture, kept so that the next reduction is written into it.
    QImage reduced;
    // What the last picture encoded showed, as shared: a picture that shows the same is not
    // encoded again.
    quint64 previousPrint = 0;
    QSize previousSize;
    std::unique_lock<std::mutex> locker(lock);
    for (;;) {
        wake.wait(locker, [this] { return waiting || !running; });
        if (!running)
            return;
        std::swap(workingPicture, waitingPicture);
        waitingPicture = QImage();
        waiting = false;
        const int jpegQuality = quality;
        locker.unlock();

        const auto begin = std::chrono::steady_clock::now();
        QImage fitted = fitForSharing(workingPicture, &reduced);
        const bool isReduced = fitted.constBits() != workingPicture.constBits();
        if (isReduced) {
            // The canvas's picture goes back at once: only the reduced one is held from now on.
            locker.lock();
            workingPicture = QImage();
            keptSize = fitted.size();
            locker.unlock();
        } else if (!reduced.isNull()) {
            // Pictures no wider than shared need no reduction kept.
            reduced = QImage();
            locker.lock();
            keptSize = QSize();
            locker.unlock();
        }
        const quint64 print = fingerprint(fitted);
        if (fitted.size() != previousSize || print != previousPrint) {
            const QByteArray jpeg = encode(fitted, jpegQuality);
            encodeNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now() - begin)
                                     .count();
            if (!jpeg.isEmpty()) {
                ++encoded;
                sink(jpeg);
                previousPrint = print;
                previousSize = fitted.size();
            }
        }
        if (isReduced)
            std::swap(reduced, fitted);
        fitted = QImage();
        locker.lock();
        workingPicture = QImage();
    }
}
