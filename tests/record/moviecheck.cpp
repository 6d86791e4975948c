/*
 * Runs GStreamer's command-line tools as child processes and turns what they print, write or
 * return into values that the recording tests compare. A movie is examined by two separate routes:
 * its stream facts are parsed from a text report, while its first picture is decoded to a PNG and
 * loaded back. Tool failures come back as ordinary results, such as an unreadable movie or a null
 * image, so the caller has to check them.
 */
#include "tests/record/moviecheck.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

// The header's extern declaration gives this const external linkage; without it the name would be
// local to this file.
const QString cameraMic = QStringLiteral("Tavolux:04FC:6330");

Movie discover(const QString &path)
{
    Movie movie;
    QProcess discoverer;
    discoverer.start(QStringLiteral("gst-discoverer-1.0"), {QStringLiteral("-v"), path});
    // A tool that cannot start or exceeds a minute yields the default Movie: not readable, with an
    // empty report.
    if (!discoverer.waitForFinished(60000))
        return movie;
    const QString output = QString::fromUtf8(discoverer.readAllStandardOutput());
    movie.report = output;
    const QRegularExpression duration(QStringLiteral("Duration: (\\d+):(\\d+):(\\d+\\.\\d+)"));
    const QRegularExpressionMatch time = duration.match(output);
    // "0:01:02.5" gives 0 * 3600 + 1 * 60 + 2.5 = 62.5 seconds.
    if (time.hasMatch())
        movie.seconds = time.captured(1).toInt() * 3600 + time.captured(2).toInt() * 60 +
                        time.captured(3).toDouble();
    // The stream sections: "video #1: caps" then indented "Width: 318" lines, and so on.
    QString section;
    for (const QString &raw : output.split('\n')) {
        const QString line = raw.trimmed();
        const QRegularExpressionMatch stream =
            QRegularExpression(QStringLiteral("^(video|audio) #\\d+: (.*)$")).match(line);
        // The section lasts until the next stream header, so later keys belong to that stream;
        // with two streams of one kind, the later values win.
        if (stream.hasMatch()) {
            section = stream.captured(1);
            (section == QLatin1String("video") ? movie.videoCaps : movie.audioCaps) =
                stream.captured(2);
            continue;
        }
        const int colon = line.indexOf(QLatin1String(": "));
        if (colon < 0)
            continue;
        const QString key = line.left(colon);
        // "Channels: 1 (unknown layout)": the number leads.
        const int value = QRegularExpression(QStringLiteral("^\\d+"))
                              .match(line.mid(colon + 2))
                              .captured(0)
                              .toInt();
        if (section == QLatin1String("video") && key == QLatin1String("Width"))
            movie.size.setWidth(value);
        else if (section == QLatin1String("video") && key == QLatin1String("Height"))
            movie.size.setHeight(value);
        else if (section == QLatin1String("audio") && key == QLatin1String("Channels"))
            movie.channels = value;
        else if (section == QLatin1String("audio") && key == QLatin1String("Sample rate"))
            movie.rate = value;
    }
    // A clean exit alone is not enough: the report must also have held a duration.
    movie.readable = discoverer.exitCode() == 0 && time.hasMatch();
    return movie;
}

// The first picture of a movie, decoded by GStreamer's own tools.
QImage firstFrame(const QString &movie, const QString &folder)
{
    const QString png = folder + QStringLiteral("/first.png");
    // Callers reuse the folder, so an old picture left here would pass for the result of a failed
    // decode.
    QFile::remove(png);
    // The exit code is ignored because a failed pipeline shows as a null image below. With
    // snapshot=true pngenc ends the stream after one picture, so the command returns early.
    QProcess::execute(
        QStringLiteral("gst-launch-1.0"),
        {QStringLiteral("-q"), QStringLiteral("filesrc"), QStringLiteral("location=") + movie,
         QStringLiteral("!"), QStringLiteral("qtdemux"), QStringLiteral("!"),
         QStringLiteral("h264parse"), QStringLiteral("!"), QStringLiteral("avdec_h264"),
         QStringLiteral("!"), QStringLiteral("videoconvert"), QStringLiteral("!"),
         QStringLiteral("video/x-raw,format=RGB"), QStringLiteral("!"), QStringLiteral("pngenc"),
         QStringLiteral("snapshot=true"), QStringLiteral("!"), QStringLiteral("filesink"),
         QStringLiteral("location=") + png});
    return QImage(png);
}

// The GStreamer elements among names that this machine lacks.
QStringList missingElements(const QStringList &names)
{
    QStringList missing;
    // If gst-inspect-1.0 itself cannot be run, execute() returns a negative code and every name
    // counts as missing.
    for (const QString &name : names)
        if (QProcess::execute(QStringLiteral("gst-inspect-1.0"),
                              {QStringLiteral("--exists"), name}) != 0)
            missing << name;
    return missing;
}

bool haveTool(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

bool near(QRgb actual, QRgb expected, int tolerance)
{
    // Each channel is compared alone, limit included, and alpha is ignored: at tolerance 40, a red
    // of 215 matches 255 but 214 does not.
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}
