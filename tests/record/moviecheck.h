#pragma once

#include "tests/support/soundserver.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Checks of movie files with GStreamer's own tools, shared by the recording tests, which also
// start a sound server of their own (tests/support/soundserver.h).

// What gst-discoverer-1.0 says about a movie file.
struct Movie
{
    bool readable = false;
    double seconds = 0;
    QString videoCaps;
    QSize size;
    QString audioCaps;
    int channels = 0;
    int rate = 0;
    // The whole report, for failure messages.
    QString report;
};

Movie discover(const QString &path);
// The first picture of a movie, decoded by gst-launch-1.0 into folder.
QImage firstFrame(const QString &movie, const QString &folder);
// The GStreamer elements among names that this machine lacks.
QStringList missingElements(const QStringList &names);
bool haveTool(const QString &name);
bool near(QRgb actual, QRgb expected, int tolerance = 40);

// The model identifier of the simulated camera's microphone.
extern const QString cameraMic;

// Skips the test, with the reason, when a tool or element needed to write and check a movie is
// missing.
#define REQUIRE_RECORDING_TOOLS(extraElements)                                                     \
    do {                                                                                           \
        if (!haveTool(QStringLiteral("gst-discoverer-1.0")) ||                                     \
            !haveTool(QStringLiteral("gst-launch-1.0")))                                           \
            QSKIP("gst-discoverer-1.0 or gst-launch-1.0 is not installed");                        \
        const QStringList missing =                                                                \
            missingElements(QStringList{"appsrc", "videoconvert", "x264enc", "h264parse", "qtmux", \
                                        "filesink", "qtdemux", "avdec_h264", "pngenc"} +           \
                            QStringList(extraElements));                                           \
        if (!missing.isEmpty())                                                                    \
            QSKIP(qPrintable("missing GStreamer elements: " + missing.join(' ')));                 \
    } while (false)
