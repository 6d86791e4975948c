/*
 * Records what a source hands to a canvas and builds picture files for the tests, both sound and
 * broken ones. The recorder appends to two lists, and the wait watches the picture list while
 * events run. The byte builders mostly start from a small encoder of one-colour pictures and then
 * overwrite, cut or insert bytes at places found by marker or fixed offset. Noise comes from a
 * generator with a constant seed, so a builder given the same input repeats the same noise.
 */
#include "tests/photograph/photofixture.h"

#include <QBuffer>
#include <QTest>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

void RecordingCanvas::imageCaptured(const QImage &image)
{
    images << image;
    calls << (image.isNull()
                  ? QStringLiteral("null image")
                  : QStringLiteral("image %1x%2").arg(image.width()).arg(image.height()));
}

bool RecordingCanvas::waitForImages(int count, int timeoutMs)
{
    // The count runs over images, so clearing calls between steps does not restart it.
    return QTest::qWaitFor([&] { return images.size() >= count; }, timeoutMs);
}

void RecordingCanvas::imageCaptured(void *, int, int, bool, bool)
{
    // The raw pointer is neither read nor kept, and nothing joins images, so waitForImages does
    // not count this call.
    calls << QStringLiteral("raw");
}

void RecordingCanvas::streamImageCaptured(void *, int, int, bool, bool)
{
    calls << QStringLiteral("raw");
}

void RecordingCanvas::startAutoRefresh()
{
    calls << QStringLiteral("start");
}

void RecordingCanvas::stopAutoRefresh()
{
    calls << QStringLiteral("stop");
}

void RecordingCanvas::releasePicture()
{
    calls << QStringLiteral("release");
}

QByteArray encodedImage(const QSize &size, const QColor &colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A failed write gives -1 and a short one a smaller count, so both return false.
    return file.write(bytes) == bytes.size();
}

bool writeImage(const QString &path, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, QFileInfo(path).suffix().toUpper().toLatin1().constData(), 95);
}

QByteArray jpegDeclaring(const QSize &declared)
{
    QByteArray bytes = encodedImage(QSize(16, 16), Qt::blue, "JPG");
    // Baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
    const int frame = bytes.indexOf("\xff\xc0");
    if (frame < 0)
        return QByteArray();
    // Each side is split into two bytes, high first: 60000 is 0xEA60, stored as EA 60. The scan
    // data still holds 16 x 16 pixels.
    bytes[frame + 5] = char(declared.height() >> 8);
    bytes[frame + 6] = char(declared.height() & 0xff);
    bytes[frame + 7] = char(declared.width() >> 8);
    bytes[frame + 8] = char(declared.width() & 0xff);
    return bytes;
}

QByteArray bmpDeclaring(const QSize &declared)
{
    QByteArray bytes = encodedImage(QSize(16, 16), Qt::blue, "BMP");
    // The info header's signed 32-bit width and height, little-endian, at offsets 18 and 22.
    for (int i = 0; i < 4; ++i) {
        // Low byte first: 20000 is 0x4E20, stored as 20 4E 00 00.
        bytes[18 + i] = char((declared.width() >> (8 * i)) & 0xff);
        bytes[22 + i] = char((declared.height() >> (8 * i)) & 0xff);
    }
    return bytes;
}

QByteArray truncatedJpeg(const QSize &size, const QColor &colour)
{
    // Fine noise over the colour, so that the picture's data far outweighs its headers.
    QImage image(size, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the noise runs from -8 to 7; qBound keeps the
            // channel within 0 to 255.
            const int noise = int(seed >> 28) - 8;
            image.setPixel(x, y,
                           qRgb(qBound(0, colour.red() + noise, 255),
                                qBound(0, colour.green() + noise, 255),
                                qBound(0, colour.blue() + noise, 255)));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes.left(bytes.size() / 2);
}

QByteArray corruptJpeg(const QSize &size, const QColor &colour)
{
    QByteArray bytes = encodedImage(size, colour, "JPG");
    const int scan = bytes.indexOf(QByteArray("\xff\xda", 2));
    if (scan < 0)
        return bytes;
    // With the scan at 600 of 1000 bytes, noise covers 800 to 997 and the two-byte end marker
    // stays.
    const int from = scan + (bytes.size() - scan) / 2;
    quint32 seed = 7;
    for (int i = from; i < bytes.size() - 2; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Clearing the lowest bit means no written byte is 0xff, the byte that starts a marker.
        bytes[i] = char((seed >> 24) & 0xfe);
    }
    return bytes;
}

QByteArray jpegWithStrayBytes(const QSize &size, const QColor &colour)
{
    QByteArray bytes = encodedImage(size, colour, "JPG");
    // The explicit length is needed because the first stray byte is zero, which would end a C
    // string.
    return bytes.insert(bytes.size() - 2, QByteArray("\x00\x11\x22\x33", 4));
}

bool closeColour(QColor a, QColor b, int tolerance)
{
    // The limit is inclusive and per channel, and alpha is ignored: at 12, 243 matches 255 but 242
    // does not.
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
