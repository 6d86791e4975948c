// Load measures of sharing, on loopback only and bounded in count and time: the program's main
// window streams the simulated camera (1280 x 720 at 30 frames a second, every frame different)
// and shares it at the stored quality and rate while viewers in a second process read the stream.
//
//   share_load            runs every measure and prints the figures and whether each goal held
//   share_load --viewers N --seconds S --port P --token T [--stall]
//                         the viewer process: N viewers of the stream for S seconds, reading (or,
//                         with --stall, asking and then never reading); prints each one's rate
//                         and how long it waited for its first picture
//   share_load --attack halfopen|body --seconds S --port P
//                         the attacker process: 1,100 connections from 220 loopback addresses
//                         that never finish their head, opened again as they are closed; or one
//                         body claim of 1.5 GB after another, pushed until answered
//
// Measures: the live canvas's frame rate with sharing off, on without viewers and on with 50
// viewers; the pictures a second each of 50 viewers receive over 20 s; the program's CPU time per
// viewer against the cost of encoding; what sharing costs over plain live with no viewer and with
// 50; the resident memory with 20 stalled viewers against none; 500 viewers opening the stream at
// the same moment (the time until the last has its first picture); and under each attack the
// canvas's frame rate against the camera's, the time a viewer with the token waits for its first
// picture, the resident memory, and a recording made during the attack, checked with
// gst-discoverer-1.0.

#include "app/config.h"
#include "canvas/imagecanvas.h"
#include "mainwindow/mainwindow.h"
#include "share/shareencoder.h"
#include "share/shareserver.h"
#include "share/sharesession.h"
#include "tests/fakeuvc/fakeuvc.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int viewerCount = 50;
constexpr int viewerSeconds = 20;
constexpr int stalledCount = 20;
constexpr int quietSeconds = 10;
constexpr int burstCount = 500;
constexpr int attackSeconds = 16;
constexpr int halfOpenCount = 1100;
constexpr int attackAddresses = 220;
constexpr double cameraFps = 30;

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
        std::printf("viewer %d %.3f %lld\n", i,
                    span > 0 ? (pictures[size_t(i)] - 1) * 1000.0 / span : 0.0,
                    static_cast<long long>(firstAt[size_t(i)]));
    }
    std::fflush(stdout);
    return 0;
}

// A connection to 127.0.0.1:port from the loopback address source, not blocking; -1 when none.
int connectFrom(quint16 port, quint32 source)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(source);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
        (::connect(fd, reinterpret_cast<sockaddr *>(&remote), sizeof remote) != 0 &&
         errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ready(int fd, short events, int milliseconds)
{
    pollfd entry{fd, events, 0};
    return poll(&entry, 1, milliseconds) > 0 && (entry.revents & (events | POLLHUP | POLLERR));
}

// The attacker process, for seconds.
int runAttack(const QString &kind, int seconds, quint16 port)
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    QElapsedTimer clock;
    clock.start();
    if (kind == QLatin1String("halfopen")) {
        const QByteArray starts[] = {QByteArray(), QByteArray("GET /stream?t="),
                                     QByteArray("GET /?t=x HTTP/1.1\r\nHost: x\r\n")};
        std::vector<int> held(halfOpenCount, -1);
        long opened = 0;
        while (clock.elapsed() < seconds * 1000) {
            for (int i = 0; i < halfOpenCount; ++i) {
                if (held[size_t(i)] >= 0 && !ready(held[size_t(i)], POLLIN, 0))
                    continue;
                if (held[size_t(i)] >= 0)
                    ::close(held[size_t(i)]);
                held[size_t(i)] =
                    connectFrom(port, INADDR_LOOPBACK + 1 + quint32(i % attackAddresses));
                if (held[size_t(i)] < 0)
                    continue;
                ++opened;
                const QByteArray &start = starts[i % 3];
                if (!start.isEmpty() && ready(held[size_t(i)], POLLOUT, 1000))
                    (void)send(held[size_t(i)], start.constData(), size_t(start.size()),
                               MSG_NOSIGNAL);
            }
            usleep(50000);
        }
        for (int fd : held) {
            if (fd >= 0)
                ::close(fd);
        }
        std::printf("opened %ld\n", opened);
    } else {
        const QByteArray head = "POST /?t=00000000000000000000000000000000 HTTP/1.1\r\n"
                                "Host: 127.0.0.1\r\nContent-Length: 1500000000\r\n\r\n";
        const QByteArray piece(65536, 'x');
        long claims = 0;
        std::vector<qint64> sentBeforeAnswer;
        while (clock.elapsed() < seconds * 1000) {
            const int fd =
                connectFrom(port, INADDR_LOOPBACK + 1 + quint32(claims % attackAddresses));
            if (fd < 0 || !ready(fd, POLLOUT, 2000)) {
                if (fd >= 0)
                    ::close(fd);
                continue;
            }
            (void)send(fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
            qint64 sent = 0;
            // As fast as the connection takes it, until the answer or the close comes.
            while (!ready(fd, POLLIN, 0) && sent < 64 * 1024 * 1024 &&
                   clock.elapsed() < seconds * 1000) {
                if (!ready(fd, POLLOUT, 100))
                    continue;
                const ssize_t wrote =
                    send(fd, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (wrote < 0 && errno != EAGAIN)
                    break;
                sent += std::max<ssize_t>(0, wrote);
            }
            sentBeforeAnswer.push_back(sent);
            ::close(fd);
            ++claims;
        }
        // What the client had pushed into the connection's buffers when it saw the answer.
        std::sort(sentBeforeAnswer.begin(), sentBeforeAnswer.end());
        const auto share = [&](double at) {
            return sentBeforeAnswer.empty()
                       ? 0.0
                       : sentBeforeAnswer[size_t(at * double(sentBeforeAnswer.size() - 1))] /
                             1048576.0;
        };
        std::printf("claims %ld, sent before the answer median %.2f MB, 99th %.2f MB\n", claims,
                    share(0.5), share(0.99));
    }
    std::fflush(stdout);
    return 0;
}

// How long the recording at path lasts, by gst-discoverer-1.0; -1 when it cannot be read.
double movieSeconds(const QString &path)
{
    QProcess discoverer;
    discoverer.start(QStringLiteral("gst-discoverer-1.0"), {path});
    if (!discoverer.waitForFinished(60000))
        return -1;
    const QString report = QString::fromLocal8Bit(discoverer.readAllStandardOutput());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Duration: (\\d+):(\\d+):([\\d.]+)")).match(report);
    if (discoverer.exitCode() != 0 || !match.hasMatch())
        return -1;
    return match.captured(1).toDouble() * 3600 + match.captured(2).toDouble() * 60 +
           match.captured(3).toDouble();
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
    const QCommandLineOption attackOption(QStringLiteral("attack"), QString(), "kind");
    parser.addOptions(
        {viewersOption, secondsOption, portOption, tokenOption, stallOption, attackOption});
    parser.process(application);
    if (parser.isSet(attackOption))
        return runAttack(parser.value(attackOption), parser.value(secondsOption).toInt(),
                         quint16(parser.value(portOption).toInt()));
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
        if (fields.size() >= 3 && fields.at(0) == "viewer")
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
    runFor(2000);

    // 500 viewers at the same moment: the time until the last one has its first picture.
    std::unique_ptr<QProcess> burst(startViewers(burstCount, 8, session, false));
    burst->waitForFinished(30000);
    qint64 lastFirst = -1;
    int burstServed = 0;
    for (const QByteArray &line : burst->readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 4 && fields.at(0) == "viewer" && fields.at(3).toLongLong() >= 0) {
            ++burstServed;
            lastFirst = std::max(lastFirst, fields.at(3).toLongLong());
        }
    }
    burst.reset();
    runFor(2000);

    // Each attack for attackSeconds: the canvas's rate over its middle, a viewer with the token
    // arriving in it, the memory, and a recording made through it.
    struct AttackResult
    {
        const char *name;
        Phase phase;
        qint64 firstPicture = -1;
        double residentBefore = 0;
        double residentAfter = 0;
        double movie = -1;
        QByteArray attackerSays;
    };
    std::vector<AttackResult> attacks;
    const QString videos = Config::recordPath();
    QDir().mkpath(videos);
    for (const char *kind : {"halfopen", "body"}) {
        AttackResult result;
        result.name = kind;
        const QStringList moviesBefore = QDir(videos).entryList(QDir::Files);
        // The recording runs before the attack starts, so that the memory it takes is not
        // counted against the attack.
        QMetaObject::invokeMethod(&window, "record");
        runFor(3000);
        result.residentBefore = residentMegabytes();
        QProcess attacker;
        attacker.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--attack"), QLatin1String(kind),
                        QStringLiteral("--seconds"), QString::number(attackSeconds),
                        QStringLiteral("--port"), QString::number(session.port())});
        attacker.waitForStarted();
        runFor(2000);
        std::unique_ptr<QProcess> viewer(startViewers(1, 6, session, false));
        result.phase = measure(8);
        viewer->waitForFinished(20000);
        for (const QByteArray &line : viewer->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 4 && fields.at(0) == "viewer")
                result.firstPicture = fields.at(3).toLongLong();
        }
        result.residentAfter = residentMegabytes();
        QMetaObject::invokeMethod(&window, "record");
        attacker.waitForFinished(30000);
        result.attackerSays = attacker.readAllStandardOutput().trimmed();
        runFor(3000);
        for (const QString &name : QDir(videos).entryList(QDir::Files)) {
            if (!moviesBefore.contains(name))
                result.movie = movieSeconds(QDir(videos).filePath(name));
        }
        attacks.push_back(result);
        runFor(6000);
    }
    session.stop();

    const double slowest = rates.empty() ? 0 : *std::min_element(rates.begin(), rates.end());
    double mean = 0;
    for (double rate : rates)
        mean += rate / std::max<size_t>(1, rates.size());
    // Pictures are encoded only while someone watches: what a viewer costs is what 50 add beside
    // that encoding.
    const double perViewer =
        (watched.cpu - alone.cpu - (watched.encodeCost - alone.encodeCost)) / viewerCount;
    const double idleCost = alone.cpu - off.cpu;
    const double watchedCost = watched.cpu - off.cpu;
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
    std::printf("sharing over plain live: %+.2f %% of a core with no viewer, %+.2f %% with 50\n",
                idleCost * 100, watchedCost * 100);
    std::printf("canvas frame rate with 50 viewers against sharing off: %+.2f %%\n",
                fpsChange * 100);
    std::printf("resident memory: %.1f MB without viewers, %.1f MB with 20 stalled (%+.1f MB)\n",
                residentAlone, residentStalled, residentStalled - residentAlone);

    std::printf("%d viewers at once: %d served, the last first picture after %.2f s\n", burstCount,
                burstServed, lastFirst / 1000.0);
    bool attacksHeld = true;
    for (const AttackResult &result : attacks) {
        const double fpsShare = result.phase.canvasFps / cameraFps;
        const bool held = fpsShare >= 0.9 && result.firstPicture >= 0 &&
                          result.firstPicture <= 2000 && result.movie > 0 &&
                          result.residentAfter - result.residentBefore <= 20;
        attacksHeld = attacksHeld && held;
        std::printf("attack %-8s canvas %.2f fps (%.0f %% of the camera's), a viewer's first "
                    "picture after %lld ms, memory %+.1f MB, recording %.2f s; attacker: %s: %s\n",
                    result.name, result.phase.canvasFps, fpsShare * 100,
                    static_cast<long long>(result.firstPicture),
                    result.residentAfter - result.residentBefore, result.movie,
                    result.attackerSays.constData(), held ? "held" : "MISSED");
    }
    const bool burstHeld = burstServed == burstCount && lastFirst >= 0 && lastFirst <= 5000;
    std::printf("goal %d viewers at once all served within 5 s: %s\n", burstCount,
                burstHeld ? "held" : "MISSED");
    std::printf("goal under each attack: canvas within 10 %% of the camera, a viewer served within "
                "2 s, a whole recording, memory within 20 MB: %s\n",
                attacksHeld ? "held" : "MISSED");

    const bool ratesHeld = rates.size() == size_t(viewerCount) && slowest >= 12;
    const bool fpsHeld = std::abs(fpsChange) <= 0.05;
    const bool cpuHeld = perViewerShare <= 0.02;
    const bool memoryHeld = residentStalled - residentAlone <= 50;
    const bool idleHeld = idleCost < 0.01;
    const bool watchedHeld = watchedCost < 0.10;
    std::printf("goal 50 viewers >= 12 pictures/s: %s\n", ratesHeld ? "held" : "MISSED");
    std::printf("goal canvas frame rate within 5 %%: %s\n", fpsHeld ? "held" : "MISSED");
    std::printf("goal CPU per viewer <= 2 %% of encoding: %s\n", cpuHeld ? "held" : "MISSED");
    std::printf("goal 20 stalled viewers within 50 MB: %s\n", memoryHeld ? "held" : "MISSED");
    std::printf("goal no viewer < 1 %% of a core over plain live: %s\n",
                idleHeld ? "held" : "MISSED");
    std::printf("goal 50 viewers < +10 %% of a core over plain live: %s\n",
                watchedHeld ? "held" : "MISSED");
    return ratesHeld && fpsHeld && cpuHeld && memoryHeld && idleHeld && watchedHeld &&
                   burstHeld && attacksHeld
               ? 0
               : 3;
}
