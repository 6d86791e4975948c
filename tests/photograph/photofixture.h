#pragma once

#include "canvas/icapturecb.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// A canvas that only remembers what it was given, in order.
class RecordingCanvas : public ICaptureCB
{
public:
    void imageCaptured(const QImage &image) override;
    void imageCaptured(void *data, int width, int height, bool flipVertical, bool argb32) override;
    void streamImageCaptured(void *data, int width, int height, bool flipVertical,
                             bool argb32) override;
    void startAutoRefresh() override;
    void stopAutoRefresh() override;
    void releasePicture() override;

    // Runs the event loop until the canvas has been given count pictures (null ones too) in all;
    // false when they have not come within timeoutMs.
    bool waitForImages(int count, int timeoutMs = 10000);

    // "image WxH", "null image", "start", "stop", "release" or "raw", one entry per call.
    QStringList calls;
    QList<QImage> images;
};

// A picture of one colour, encoded in format ("PNG", "JPG", "BMP").
QByteArray encodedImage(const QSize &size, const QColor &colour, const char *format);
// Writes bytes to path; false when the file cannot be written.
bool writeFile(const QString &path, const QByteArray &bytes);
// Writes a picture of one colour to path, in the format its suffix names.
bool writeImage(const QString &path, const QSize &size, const QColor &colour);

// A few kilobytes that declare a picture of the given size: a small JPEG whose frame header
// is rewritten, or a small BMP whose header is.
QByteArray jpegDeclaring(const QSize &declared);
QByteArray bmpDeclaring(const QSize &declared);
// The first half of a JPEG of one colour under fine noise.
QByteArray truncatedJpeg(const QSize &size, const QColor &colour);
// A whole JPEG of one colour whose picture data, from its middle on, is replaced by noise
// (never a marker): headers and length intact, the data damaged.
QByteArray corruptJpeg(const QSize &size, const QColor &colour);
// A sound JPEG with a few stray bytes before its end marker, as some cameras write them.
QByteArray jpegWithStrayBytes(const QSize &size, const QColor &colour);

// Whether two colours match within the rounding of scaling and JPEG coding.
bool closeColour(QColor a, QColor b, int tolerance = 12);
