// What the virtual camera costs and how late its pictures are, on a PipeWire daemon of its own
// (the tests' private one) with a real consumer reading the node. Run by hand: see the README.
//
//   virtualcamera_load [--repeats N] [--seconds S] [--only delay|cost]
//
// Delay: pictures come through the output tap at 30 a second as the canvas hands them on (1080p,
// and 8 MP, which goes out as 1440 x 1080); N times (50 by default), at a moment that falls
// anywhere between two of the camera's frames, the picture turns from dark to light or back, and
// the time from that hand-over to the first frame of the new colour in GStreamer's PipeWire source
// (pipewiresrc ! appsink, in this process, on the same clock) is taken. Printed: median, 90th
// percentile and maximum in milliseconds, and the frames the consumer received a second.
//
// Cost: the processor time of the whole process (the camera's PipeWire thread, the hand-over
// and everything else in it) per second, as a share of one core, over S seconds (10 by default)
// with a consumer in a process of its own (pipewiresrc ! fakesink) reading the node: while live
// pictures come at 30 a second, for a still (one picture, then none), for a still that is handed
// on again 30 times a second, and live with no consumer at all; with the conversions a second
// and each thread's share (tavolux-camera is PipeWire's thread, which converts and copies). Beside them the peers: converting one frame once, and a plain copy of one frame, each
// taken 30 times a second.

#include "outputs/outputtap.h"
#include "outputs/virtualcamera/frameconverter.h"
#include "outputs/virtualcamera/virtualcamera.h"
#include "sources/platform/pipewirecamera.h"
#include "tests/support/privatepipewire.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rate = 30;
const QColor dark(40, 40, 40);
const QColor light(210, 210, 210);
// Studio-range luma of the two colours is about 50 and 197: the consumer tells them apart here.
constexpr int lumaBetween = 124;

QImage plain(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

double processorSeconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The processor seconds each thread of the process has used, summed by the threads' names.
std::map<QString, double> threadSeconds()
{
    std::map<QString, double> result;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (!comm.open(QIODevice::ReadOnly) || !schedstat.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromUtf8(comm.readAll().trimmed());
        result[name] += schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return result;
}

// Hands pictures to the tap at 30 a second, as the canvas's pipeline does while live: the
// current colour's picture, alternating between two copies so that each one is a new picture.
class LiveFeed
{
public:
    // With again, one and the same picture of each colour is handed on again and again, as a
    // canvas that processes an unchanged still anew would.
    LiveFeed(OutputTap *tap, QSize size, bool again = false) : tap(tap)
    {
        pictures[0][0] = plain(size, dark);
        pictures[0][1] = again ? pictures[0][0] : plain(size, dark);
        pictures[1][0] = plain(size, light);
        pictures[1][1] = again ? pictures[1][0] : plain(size, light);
        worker = std::thread([this] { run(); });
    }
    ~LiveFeed()
    {
        stopping = true;
        worker.join();
    }

    // Light or dark from now on: the first picture of it is handed over at once, and the next
    // ones follow at the rate from this moment, as when a camera's picture changes. Returns the
    // moment it was handed over.
    Clock::time_point turn(bool toLight)
    {
        std::lock_guard<std::mutex> locker(lock);
        wanted = toLight;
        copy ^= 1;
        const Clock::time_point now = Clock::now();
        tap->pictureProcessed(pictures[wanted ? 1 : 0][copy]);
        due = now + interval;
        return now;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> locker(lock);
        due = Clock::now();
        while (!stopping) {
            if (Clock::now() >= due) {
                copy ^= 1;
                tap->pictureProcessed(pictures[wanted ? 1 : 0][copy]);
                due += interval;
            }
            const Clock::time_point next = due;
            locker.unlock();
            std::this_thread::sleep_until(std::min(next, Clock::now() + interval));
            locker.lock();
        }
    }

    static constexpr std::chrono::microseconds interval{1000000 / rate};

    OutputTap *tap;
    QImage pictures[2][2];
    std::thread worker;
    std::atomic_bool stopping{false};
    // Guards wanted, copy and due.
    std::mutex lock;
    bool wanted = false;
    int copy = 0;
    Clock::time_point due;
};

// GStreamer's PipeWire source in this process, reading the node's YUYV frames as they come and
// noting when the centre first shows the colour waited for.
class Consumer
{
public:
    explicit Consumer(QSize frame) : frame(frame)
    {
        GError *error = nullptr;
        pipeline = gst_parse_launch(
            qPrintable(QStringLiteral("pipewiresrc target-object=%1 ! video/x-raw,format=YUY2 ! "
                                      "appsink name=sink sync=false max-buffers=4 drop=true")
                           .arg(QLatin1String(PipeWireCamera::NODE_NAME))),
            &error);
        if (error) {
            std::fprintf(stderr, "consumer: %s\n", error->message);
            g_error_free(error);
        }
        if (!pipeline)
            return;
        GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
        GstAppSinkCallbacks callbacks = {};
        callbacks.new_sample = &Consumer::onSample;
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        gst_object_unref(sink);
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
    }
    ~Consumer()
    {
        if (!pipeline)
            return;
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }

    bool isValid() const { return pipeline != nullptr; }
    int luma() const { return lastLuma; }
    quint64 frames() const { return frameCount; }

    // The next frame whose centre is light (or dark) is noted from now on.
    void await(bool toLight)
    {
        std::lock_guard<std::mutex> locker(lock);
        awaitLight = toLight;
        seen = false;
    }
    // The moment it came, once it has.
    bool arrived(Clock::time_point *at)
    {
        std::lock_guard<std::mutex> locker(lock);
        *at = seenAt;
        return seen;
    }

private:
    static GstFlowReturn onSample(GstAppSink *sink, gpointer data)
    {
        auto *self = static_cast<Consumer *>(data);
        GstSample *sample = gst_app_sink_pull_sample(sink);
        if (!sample)
            return GST_FLOW_OK;
        const auto now = Clock::now();
        GstMapInfo map;
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        const qsizetype centre =
            qsizetype(self->frame.height() / 2) * self->frame.width() * 2 + self->frame.width();
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            if (qsizetype(map.size) > centre) {
                const int y = map.data[centre];
                self->lastLuma = y;
                ++self->frameCount;
                std::lock_guard<std::mutex> locker(self->lock);
                if (!self->seen && (y > lumaBetween) == self->awaitLight) {
                    self->seen = true;
                    self->seenAt = now;
                }
            }
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    QSize frame;
    GstElement *pipeline = nullptr;
    std::atomic_int lastLuma{-1};
    std::atomic<quint64> frameCount{0};
    std::mutex lock;
    bool awaitLight = false;
    bool seen = true;
    Clock::time_point seenAt;
};

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5))];
}

bool measureDelay(QSize size, int repeats)
{
    VirtualCamera camera;
    camera.loopbackPaths.clear();
    if (!camera.start(plain(size, dark), size, rate)) {
        std::fprintf(stderr, "the virtual camera did not start: %s\n",
                     qPrintable(camera.errorString()));
        return false;
    }
    OutputTap tap;
    tap.addOutput(&camera);
    LiveFeed feed(&tap, size);
    Consumer consumer(camera.frameSize());
    if (!consumer.isValid())
        return false;
    if (!QTest::qWaitFor([&] { return consumer.luma() >= 0 && consumer.luma() < lumaBetween; },
                         30000)) {
        std::fprintf(stderr, "the consumer saw no frame of the node\n");
        return false;
    }

    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(150, 400);
    std::vector<double> delays;
    int missed = 0;
    bool toLight = true;
    const quint64 framesBefore = consumer.frames();
    QElapsedTimer span;
    span.start();
    for (int n = 0; n < repeats; ++n, toLight = !toLight) {
        // A pause of its own each time, so that the turn falls anywhere between two frames.
        QTest::qWait(pause(random));
        consumer.await(toLight);
        const Clock::time_point turned = feed.turn(toLight);
        Clock::time_point seen;
        if (!QTest::qWaitFor([&] { return consumer.arrived(&seen); }, 2000)) {
            ++missed;
            continue;
        }
        delays.push_back(std::chrono::duration<double, std::milli>(seen - turned).count());
    }
    const double frameRate = double(consumer.frames() - framesBefore) * 1000.0 / span.elapsed();
    std::printf("delay %4d x %-4d (frames %4d x %-4d): median %5.1f ms, 90th percentile %5.1f ms, "
                "max %5.1f ms over %d turns (%d never seen); the consumer took %.1f frames/s\n",
                size.width(), size.height(), camera.frameSize().width(),
                camera.frameSize().height(), percentile(delays, 0.5), percentile(delays, 0.9),
                delays.empty() ? 0.0 : *std::max_element(delays.begin(), delays.end()),
                int(delays.size()), missed, frameRate);
    return missed == 0;
}

// The peers, each per second at 30 frames: converting one frame, and copying one.
void measurePeers(QSize size)
{
    const QImage picture = plain(size, light);
    const QSize frame = FrameConverter::frameSizeFor(
        size, QSize(VirtualCamera::MAX_WIDTH, VirtualCamera::MAX_HEIGHT));
    const int bytes = FrameConverter::frameBytes(FrameConverter::FormatYuyv, frame);
    std::vector<uint8_t> out(static_cast<size_t>(bytes)), copy(static_cast<size_t>(bytes));
    std::vector<double> converts, copies;
    for (int n = 0; n < 31; ++n) {
        auto start = Clock::now();
        FrameConverter::convert(picture, FrameConverter::FormatYuyv, frame, out.data());
        converts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        start = Clock::now();
        std::memcpy(copy.data(), out.data(), size_t(bytes));
        copies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double convert = percentile(converts, 0.5);
    const double plainCopy = percentile(copies, 0.5);
    std::printf("peer  %4d x %-4d: one conversion %.2f ms (%.1f %% of a core at 30 a second), "
                "one copy of the frame %.2f ms (%.1f %%)\n",
                size.width(), size.height(), convert, convert * rate / 10.0, plainCopy,
                plainCopy * rate / 10.0);
}

enum Load
{
    LoadLive,
    LoadStill,
    LoadStillAgain,
    LoadLiveNoConsumer,
};

bool measureCost(QSize size, Load load, int seconds, const QString &runtime)
{
    VirtualCamera camera;
    camera.loopbackPaths.clear();
    if (!camera.start(plain(size, dark), size, rate))
        return false;
    OutputTap tap;
    tap.addOutput(&camera);
    QProcess consumer;
    if (load != LoadLiveNoConsumer) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        consumer.setProcessEnvironment(environment);
        consumer.setProcessChannelMode(QProcess::ForwardedChannels);
        consumer.start(QStringLiteral("gst-launch-1.0"),
                       {QStringLiteral("pipewiresrc"),
                        QStringLiteral("target-object=") + QLatin1String(PipeWireCamera::NODE_NAME),
                        QStringLiteral("!"), QStringLiteral("video/x-raw,format=YUY2"),
                        QStringLiteral("!"), QStringLiteral("fakesink")});
        if (!QTest::qWaitFor([&] { return camera.hasConsumer(); }, 30000)) {
            std::fprintf(stderr, "no consumer linked to the node\n");
            return false;
        }
        // The consumer's start is over before the measure begins.
        QTest::qWait(1000);
    }
    std::unique_ptr<LiveFeed> feed;
    if (load == LoadStill)
        tap.pictureProcessed(plain(size, light));
    else
        feed = std::make_unique<LiveFeed>(&tap, size, load == LoadStillAgain);
    QTest::qWait(300);

    const quint64 convertedBefore = camera.framesConverted();
    const std::map<QString, double> threadsBefore = threadSeconds();
    const double before = processorSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(seconds * 1000);
    const double used = processorSeconds() - before;
    const double elapsed = wall.elapsed() / 1000.0;
    const quint64 converted = camera.framesConverted() - convertedBefore;
    QString threads;
    for (const auto &thread : threadSeconds()) {
        const auto earlier = threadsBefore.find(thread.first);
        const double share =
            (thread.second - (earlier == threadsBefore.end() ? 0.0 : earlier->second)) / elapsed;
        if (share >= 0.001)
            threads += QStringLiteral(" %1 %2 %").arg(thread.first).arg(share * 100, 0, 'f', 1);
    }
    feed.reset();

    const char *names[] = {"live 30/s, consumer", "still, consumer", "still handed 30/s, consumer",
                           "live 30/s, no consumer"};
    std::printf("cost  %4d x %-4d %-24s %5.1f %% of one core, %5.1f conversions/s; threads:%s\n",
                size.width(), size.height(), names[load], used / elapsed * 100.0,
                double(converted) / elapsed, qPrintable(threads));
    if (consumer.state() != QProcess::NotRunning) {
        consumer.terminate();
        if (!consumer.waitForFinished(5000))
            consumer.kill();
        consumer.waitForFinished();
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption repeatsOption(QStringLiteral("repeats"),
                                           QStringLiteral("Colour turns per size."),
                                           QStringLiteral("N"), QStringLiteral("50"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"),
                                           QStringLiteral("Seconds per cost measure."),
                                           QStringLiteral("S"), QStringLiteral("10"));
    const QCommandLineOption onlyOption(QStringLiteral("only"),
                                        QStringLiteral("Only the delay or only the cost."),
                                        QStringLiteral("delay|cost"));
    parser.addOption(repeatsOption);
    parser.addOption(secondsOption);
    parser.addOption(onlyOption);
    parser.process(app);
    const int repeats = qMax(1, parser.value(repeatsOption).toInt());
    const int seconds = qMax(1, parser.value(secondsOption).toInt());

    if (!PrivatePipeWire::installed()) {
        std::fprintf(stderr, "PipeWire's daemon, WirePlumber, dbus-run-session or GStreamer's "
                             "pipewiresrc is not installed\n");
        return 2;
    }
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The camera and the consumer find the private daemon here, never the session's.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qunsetenv("PIPEWIRE_REMOTE");
    gst_init(&argc, &argv);
    PrivatePipeWire daemon(runtime.path());
    if (!daemon.start()) {
        std::fprintf(stderr, "the private PipeWire daemon did not start\n");
        return 2;
    }
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    std::printf("%d processors, load average %s\n", QThread::idealThreadCount(),
                loadAverage.open(QIODevice::ReadOnly) ? loadAverage.readLine().trimmed().constData()
                                                      : "unknown");

    bool fine = true;
    const QSize sizes[] = {{1920, 1080}, {3264, 2448}};
    const QString only = parser.value(onlyOption);
    for (const QSize &size : sizes) {
        if (only != QLatin1String("cost"))
            fine = measureDelay(size, repeats) && fine;
    }
    for (const QSize &size : sizes) {
        if (only == QLatin1String("delay"))
            break;
        measurePeers(size);
        for (Load load : {LoadLive, LoadStill, LoadStillAgain, LoadLiveNoConsumer})
            fine = measureCost(size, load, seconds, runtime.path()) && fine;
    }
    return fine ? 0 : 1;
}
