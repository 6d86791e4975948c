// Load measures of sharing, on loopback only and bounded in count and time: the program's main
// window streams the simulated camera (1280 x 720 at 30 frames a second, every frame different)
// and shares it at the stored quality and rate while viewers in a second process read the stream.
//
//   share_load            runs every measure and prints the figures and whether each goal held
//   share_load --viewers N --seconds S --port P --token T [--stall]
//                         the viewer process: N viewers of the stream for S seconds, reading (or,
//                         with --stall, asking and then never reading); prints each one's count
//
// Measures: the live canvas's frame rate with sharing off, on without viewers and on with 50
// viewers; the pictures a second each of 50 viewers receive over 20 s; the program's CPU time per
// viewer against the cost of encoding; the resident memory with 20 stalled viewers against none.

#include "app/config.h"
#include "canvas/imagecanvas.h"
#include "mainwindow/mainwindow.h"
#include "share/shareencoder.h"
#include "share/shareserver.h"
#include "share/sharesession.h"
#include "tests/fakeuvc/fakeuvc.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int viewerCount = 50;
constexpr int viewerSeconds = 20;
constexpr int stalledCount = 20;
constexpr int quietSeconds = 10;

void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// A desk picture with a square that moves from frame to frame, so that no two frames are equal.
QImage movingPicture(int index, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(230, 226, 214));
    QPainter painter(&image);
    painter.fillRect(
        QRect(index * size.width() / 32, size.height() / 3, size.width() / 16, size.height() / 3),
        QColor(30, 60, 160));
    painter.setPen(QColor(40, 40, 40));
    painter.setFont(QFont(QStringLiteral("Arial"), size.height() / 20));
    painter.drawText(QRect(0, 0, size.width(), size.height() / 4), Qt::AlignCenter,
                     QStringLiteral("Frame %1").arg(index));
    return image;
}

// The viewer process. Counts the pictures each viewer receives by their part headers.
int runViewers(int count, int seconds, quint16 port, const QByteArray &token, bool stall)
{
    const QByteArray request =
        "GET /stream?t=" + token + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n";
    const QByteArray marker = "Content-Type: image/jpeg";
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    std::vector<int> pictures(size_t(count), 0);
    std::vector<qint64> firstAt(size_t(count), -1);
    std::vector<qint64> lastAt(size_t(count), -1);
    std::vector<QByteArray> tails(static_cast<size_t>(count));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket *raw = socket.get();
        if (stall) {
            raw->setReadBufferSize(1);
        } else {
            QObject::connect(raw, &QTcpSocket::readyRead, raw, [&, raw, i] {
                QByteArray data = tails[size_t(i)] + raw->readAll();
                for (int at = data.indexOf(marker); at >= 0; at = data.indexOf(marker, at + 1)) {
                    ++pictures[size_t(i)];
                    if (firstAt[size_t(i)] < 0)
                        firstAt[size_t(i)] = clock.elapsed();
                    lastAt[size_t(i)] = clock.elapsed();
                }
                tails[size_t(i)] = data.right(marker.size() - 1);
            });
        }
        QObject::connect(raw, &QTcpSocket::connected, raw, [raw, request] { raw->write(request); });
        raw->connectToHost(QHostAddress::LocalHost, port);
        sockets.push_back(std::move(socket));
    }
    runFor(seconds * 1000);
    // Each viewer's rate: the pictures after its first, over the time from the first to the last.
    for (int i = 0; i < count; ++i) {
        const qint64 span = lastAt[size_t(i)] - firstAt[size_t(i)];
        std::printf("viewer %d %.3f\n", i,
                    span > 0 ? (pictures[size_t(i)] - 1) * 1000.0 / span : 0.0);
    }
    std::fflush(stdout);
    return 0;
}

struct Phase
{
    double seconds = 0;
    double canvasFps = 0;
    double cpu = 0;        // seconds of CPU a second
    double encodeCost = 0; // seconds of encoding a second
    double encodedFps = 0;
};

QProcess *startViewers(int count, int seconds, const ShareSession &session, bool stall)
{
    auto *process = new QProcess;
    QStringList arguments{
        QStringLiteral("--viewers"), QString::number(count),
        QStringLiteral("--seconds"), QString::number(seconds),
        QStringLiteral("--port"),    QString::number(session.port()),
        QStringLiteral("--token"),   QString::fromLatin1(session.server->token())};
    if (stall)
        arguments << QStringLiteral("--stall");
    process->start(QCoreApplication::applicationFilePath(), arguments);
    process->waitForStarted();
    return process;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavolux"));

    QCommandLineParser parser;
    const QCommandLineOption viewersOption(QStringLiteral("viewers"), QString(), "n");
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QString(), "s");
    const QCommandLineOption portOption(QStringLiteral("port"), QString(), "p");
    const QCommandLineOption tokenOption(QStringLiteral("token"), QString(), "t");
    const QCommandLineOption stallOption(QStringLiteral("stall"));
    parser.addOptions({viewersOption, secondsOption, portOption, tokenOption, stallOption});
    parser.process(application);
    if (parser.isSet(viewersOption))
        return runViewers(parser.value(viewersOption).toInt(), parser.value(secondsOption).toInt(),
                          quint16(parser.value(portOption).toInt()),
                          parser.value(tokenOption).toLatin1(), parser.isSet(stallOption));

    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {QSize(1280, 720)};
    camera.framesPerSecond = 30;
    camera.pictureCount = 32;
    camera.picture = movingPicture;
    FakeUvc::addCamera(camera);

    MainWindow window;
    window.show();
    std::atomic<int> processed{0};
    QObject::connect(
        window.liveCanvas, &ImageCanvas::updateFromWorker, window.liveCanvas,
        [&processed] { ++processed; }, Qt::DirectConnection);
    QElapsedTimer waited;
    waited.start();
    while (processed < 30 && waited.elapsed() < 30000)
        runFor(100);
    if (processed < 30) {
        std::fprintf(stderr, "the simulated camera did not stream\n");
        return 1;
    }
    ShareSession &session = *window.shareSession;

    const auto measure = [&](int seconds) {
        const int framesBefore = processed;
        const double cpuBefore = cpuSeconds();
        const auto encodeBefore = session.encoder->encodeTime();
        const quint64 encodedBefore = session.encoder->encodedCount();
        QElapsedTimer clock;
        clock.start();
        runFor(seconds * 1000);
        Phase phase;
        phase.seconds = clock.elapsed() / 1000.0;
        phase.canvasFps = (processed - framesBefore) / phase.seconds;
        phase.cpu = (cpuSeconds() - cpuBefore) / phase.seconds;
        phase.encodeCost =
            (session.encoder->encodeTime() - encodeBefore).count() / 1e9 / phase.seconds;
        phase.encodedFps = (session.encoder->encodedCount() - encodedBefore) / phase.seconds;
        return phase;
    };

    runFor(2000);
    const Phase off = measure(quietSeconds);
    if (!window.startSharing(0)) {
        std::fprintf(stderr, "sharing did not start: %s\n", qPrintable(session.errorString()));
        return 1;
    }
    runFor(2000);
    const Phase alone = measure(quietSeconds);

    // 50 viewers for 20 s; the measure covers the middle of their time.
    std::unique_ptr<QProcess> viewers(startViewers(viewerCount, viewerSeconds + 4, session, false));
    runFor(2000);
    const int watching = session.viewerCount();
    const Phase watched = measure(viewerSeconds);
    viewers->waitForFinished(20000);
    std::vector<double> rates;
    for (const QByteArray &line : viewers->readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3 && fields.at(0) == "viewer")
            rates.push_back(fields.at(2).toDouble());
    }
    viewers.reset();
    runFor(2000);

    // Memory: none, then 20 viewers that never read.
    const double residentAlone = residentMegabytes();
    std::unique_ptr<QProcess> stalled(startViewers(stalledCount, 14, session, true));
    runFor(12000);
    const int stalledWatching = session.viewerCount();
    const double residentStalled = residentMegabytes();
    const Phase withStalled = measure(1);
    stalled->waitForFinished(20000);
    stalled.reset();
    session.stop();

    const double slowest = rates.empty() ? 0 : *std::min_element(rates.begin(), rates.end());
    double mean = 0;
    for (double rate : rates)
        mean += rate / std::max<size_t>(1, rates.size());
    const double perViewer = (watched.cpu - alone.cpu) / viewerCount;
    const double perViewerShare = watched.encodeCost > 0 ? perViewer / watched.encodeCost : 0;
    const double fpsChange = (watched.canvasFps - off.canvasFps) / off.canvasFps;

    std::printf(
        "Sharing at quality %d, at most %d pictures a second, 1280 x 720 camera at 30 fps\n",
        Config::shareQuality(), Config::shareRate());
    std::printf("%-28s %10s %10s %12s %12s\n", "phase", "canvas fps", "CPU s/s", "encode s/s",
                "encoded/s");
    const auto row = [](const char *name, const Phase &phase) {
        std::printf("%-28s %10.2f %10.3f %12.4f %12.2f\n", name, phase.canvasFps, phase.cpu,
                    phase.encodeCost, phase.encodedFps);
    };
    row("sharing off", off);
    row("sharing, no viewer", alone);
    row("sharing, 50 viewers", watched);
    row("sharing, 20 stalled viewers", withStalled);
    std::printf("viewers watching: %d; stalled viewers connected: %d\n", watching, stalledWatching);
    std::printf("pictures a second per viewer: slowest %.2f, mean %.2f over %zu viewers\n", slowest,
                mean, rates.size());
    std::printf("CPU per viewer: %.5f s/s = %.2f %% of the encode cost (%.4f s/s)\n", perViewer,
                perViewerShare * 100, watched.encodeCost);
    std::printf("canvas frame rate with 50 viewers against sharing off: %+.2f %%\n",
                fpsChange * 100);
    std::printf("resident memory: %.1f MB without viewers, %.1f MB with 20 stalled (%+.1f MB)\n",
                residentAlone, residentStalled, residentStalled - residentAlone);

    const bool ratesHeld = rates.size() == size_t(viewerCount) && slowest >= 12;
    const bool fpsHeld = std::abs(fpsChange) <= 0.05;
    const bool cpuHeld = perViewerShare <= 0.02;
    const bool memoryHeld = residentStalled - residentAlone <= 50;
    std::printf("goal 50 viewers >= 12 pictures/s: %s\n", ratesHeld ? "held" : "MISSED");
    std::printf("goal canvas frame rate within 5 %%: %s\n", fpsHeld ? "held" : "MISSED");
    std::printf("goal CPU per viewer <= 2 %% of encoding: %s\n", cpuHeld ? "held" : "MISSED");
    std::printf("goal 20 stalled viewers within 50 MB: %s\n", memoryHeld ? "held" : "MISSED");
    return ratesHeld && fpsHeld && cpuHeld && memoryHeld ? 0 : 3;
}
