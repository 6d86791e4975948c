// What going live costs at 1080p30: the processor time of the whole process (every thread of
// the encoders, the muxers and the network) per second of stream, in cores, while pictures come
// at 30 a second as the canvas hands them on. The pictures are ready-made, so that making them
// costs nothing here; the stream goes to a private nginx on a loopback port.
//
// Rows: the broadcast alone, a recording alone (the camera's own encode), both at once as the
// program runs them (the recording's frames are the broadcast's pictures, so they share one
// encode: the counter encoders says how many ran at the end) and both with different pictures
// (two encodes, as when the outputs show another canvas than the camera's); each with a still
// page (the same picture again and again, as a document camera mostly shows) and with a picture
// that changes everywhere at every frame (the worst case). The rows of both also say
// sum_alone_cores: the broadcast's and the recording's rows alone added up, for the same
// pictures, measured earlier in the same run.
//
// viewersLoad: what the viewers cost the server. The broadcast pushes a changing 1080p picture
// at 3 Mbit/s to the private nginx while N viewers (gst-launch-1.0 rtmp2src ! fakesink, each a
// process of its own) watch; reported are nginx's processor time (master and workers) in cores
// and how many viewers were still watching at the end. Each viewer takes the stream's own rate
// from the server; nginx copies it, it does not encode.

#include "nginxserver.h"
#include "sources/platform/broadcastwriter.h"
#include "sources/platform/moviewriter.h"
#include "sources/platform/sharedencode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

enum Work
{
    WorkBroadcast,
    WorkRecord,
    WorkBoth,
    WorkBothApart
};

// The cores of the rows alone, by work and by whether the picture moves; 0 until measured.
double aloneCores[2][2] = {};

const QSize size(1920, 1080);
const int seconds = 8;

double processorSeconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A page: white with lines of dark text-like bars; moving pictures shift a gradient over it.
std::vector<QImage> pictures(bool moving)
{
    std::vector<QImage> result;
    for (int n = 0; n < (moving ? 30 : 1); ++n) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        for (int line = 0; line < 40; ++line)
            painter.fillRect(120 + (line * 37) % 200, 60 + line * 25, 1400 - (line * 53) % 600, 12,
                             QColor(30, 30, 40));
        if (moving) {
            QLinearGradient gradient(QPointF(n * 64, 0), QPointF(n * 64 + 900, 1080));
            gradient.setColorAt(0, QColor(255, 0, 0, 120));
            gradient.setColorAt(1, QColor(0, 0, 255, 120));
            painter.fillRect(picture.rect(), gradient);
        }
        painter.end();
        result.push_back(picture);
    }
    return result;
}

void goLive(benchmark::State &state)
{
    const Work work = Work(state.range(0));
    const bool moving = state.range(1) != 0;
    NginxServer nginx;
    QString why;
    if (work != WorkRecord && (!NginxServer::available(&why) || !nginx.start())) {
        state.SkipWithError("no private nginx with the RTMP module");
        return;
    }
    const std::vector<QImage> frames = pictures(moving);
    // Apart, the recording takes packed frames of its own; otherwise the canvas's pictures, which
    // the broadcast is handed too, as the live view does.
    std::vector<QByteArray> packed;
    for (const QImage &frame : frames) {
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
        QByteArray bytes;
        for (int y = 0; y < rgb.height(); ++y)
            bytes.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
        packed.push_back(bytes);
    }

    for (auto _ : state) {
        QTemporaryDir folder;
        BroadcastWriter broadcast;
        MovieWriter recording;
        const bool apart = work == WorkBothApart;
        recording.setPixelLayout(apart ? MovieWriter::LayoutRgb : MovieWriter::LayoutBgrx);
        std::atomic<bool> live{false};
        broadcast.setEventHandler(
            [&](BroadcastWriter::Event event, BroadcastWriter::Failure, const QString &) {
                if (event == BroadcastWriter::EventLive)
                    live = true;
            });
        if (work != WorkRecord) {
            BroadcastWriter::Options options;
            options.location = nginx.address(QStringLiteral("live/bench"));
            options.frameSize = size;
            broadcast.setPicture(frames.front());
            broadcast.start(options);
            for (int wait = 0; wait < 200 && !live; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!live) {
                state.SkipWithError("the broadcast did not go live");
                return;
            }
        }
        if (work != WorkBroadcast && !recording.start(folder.filePath(QStringLiteral("bench.mov")),
                                                      size, CameraMicrophone())) {
            state.SkipWithError("the recording does not start");
            return;
        }
        using Clock = std::chrono::steady_clock;
        // Hands the n-th picture to what runs, at 30 a second from begin.
        auto feed = [&](Clock::time_point begin, int n) {
            std::this_thread::sleep_until(begin +
                                          std::chrono::microseconds(qint64(n) * 1000000 / 30));
            const size_t index = size_t(n) % frames.size();
            if (work != WorkRecord)
                broadcast.setPicture(frames[index]);
            if (work != WorkBroadcast)
                recording.appendFrame(
                    apart ? reinterpret_cast<const unsigned char *>(packed[index].constData())
                          : frames[index].constBits(),
                    size.width(), size.height(),
                    std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count());
        };
        // A second to settle first: the broadcast goes over to the recording's encode.
        const Clock::time_point settle = Clock::now();
        for (int n = 0; n < 30; ++n)
            feed(settle, n);
        const qint64 sentBefore = broadcast.framesSent();
        const qint64 queuedBefore = recording.framesQueued();
        const double processorBefore = processorSeconds();
        const Clock::time_point begin = Clock::now();
        const int total = seconds * 30;
        for (int n = 0; n < total; ++n)
            feed(begin, n);
        const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
        const double cores = (processorSeconds() - processorBefore) / wall;
        state.counters["cores"] = cores;
        state.counters["encoders"] = SharedEncode::encodersRunning();
        if (work == WorkBroadcast || work == WorkRecord)
            aloneCores[work][moving] = cores;
        else if (aloneCores[WorkBroadcast][moving] > 0 && aloneCores[WorkRecord][moving] > 0)
            state.counters["sum_alone_cores"] =
                aloneCores[WorkBroadcast][moving] + aloneCores[WorkRecord][moving];
        if (work != WorkRecord)
            state.counters["broadcast_fps"] = double(broadcast.framesSent() - sentBefore) / wall;
        if (work != WorkBroadcast) {
            state.counters["recorded_fps"] = double(recording.framesQueued() - queuedBefore) / wall;
            recording.finish();
            recording.waitForCompaction(60000);
        }
        state.SetIterationTime(wall);
    }
}

// The ids of process id and its children (nginx's workers).
std::vector<qint64> processTree(qint64 id)
{
    std::vector<qint64> tree;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (pid == id || (fields.size() > 1 && fields.at(1).toLongLong() == id))
            tree.push_back(pid);
    }
    return tree;
}

// The processor seconds of process id and its children (nginx's workers).
double treeProcessorSeconds(qint64 id)
{
    const double ticks = double(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (const qint64 pid : processTree(id)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The fields after the command's closing parenthesis: state, ppid, … utime is the 12th.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() >= 13)
            total += (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
    }
    return total;
}

void viewersLoad(benchmark::State &state)
{
    const int viewers = int(state.range(0));
    NginxServer nginx;
    QString why;
    if (!NginxServer::available(&why) || !nginx.start()) {
        state.SkipWithError("no private nginx with the RTMP module");
        return;
    }
    const std::vector<QImage> frames = pictures(true);
    for (auto _ : state) {
        BroadcastWriter broadcast;
        std::atomic<bool> live{false};
        broadcast.setEventHandler(
            [&](BroadcastWriter::Event event, BroadcastWriter::Failure, const QString &) {
                if (event == BroadcastWriter::EventLive)
                    live = true;
            });
        BroadcastWriter::Options options;
        options.location = nginx.address(QStringLiteral("live/bench"));
        options.frameSize = size;
        broadcast.setPicture(frames.front());
        broadcast.start(options);
        for (int wait = 0; wait < 200 && !live; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!live) {
            state.SkipWithError("the broadcast did not go live");
            return;
        }
        std::vector<std::unique_ptr<QProcess>> watching;
        for (int n = 0; n < viewers; ++n) {
            auto viewer = std::make_unique<QProcess>();
            viewer->start(QStringLiteral("gst-launch-1.0"),
                          {QStringLiteral("-q"), QStringLiteral("rtmp2src"),
                           QStringLiteral("location=") + options.location, QStringLiteral("!"),
                           QStringLiteral("fakesink")});
            viewer->waitForStarted(10000);
            watching.push_back(std::move(viewer));
        }
        // The viewers settle before the measure.
        for (int n = 0; n < 60; ++n) {
            broadcast.setPicture(frames[size_t(n) % frames.size()]);
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        using Clock = std::chrono::steady_clock;
        const double serverBefore = treeProcessorSeconds(nginx.processId());
        const Clock::time_point begin = Clock::now();
        for (int n = 0; n < seconds * 30; ++n) {
            std::this_thread::sleep_until(begin +
                                          std::chrono::microseconds(qint64(n) * 1000000 / 30));
            broadcast.setPicture(frames[size_t(n) % frames.size()]);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
        state.counters["server_cores"] =
            (treeProcessorSeconds(nginx.processId()) - serverBefore) / wall;
        int running = 0;
        for (const auto &viewer : watching) {
            // Still watching: it has not ended by itself.
            if (!viewer->waitForFinished(0))
                ++running;
            viewer->kill();
            viewer->waitForFinished(5000);
        }
        state.counters["viewers_running"] = running;
        state.SetIterationTime(wall);
    }
}

} // namespace

BENCHMARK(viewersLoad)
    ->ArgNames({"viewers"})
    ->Arg(0)
    ->Arg(10)
    ->Arg(40)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK(goLive)
    ->ArgNames({"work", "moving"})
    ->Args({WorkBroadcast, 0})
    ->Args({WorkBroadcast, 1})
    ->Args({WorkRecord, 0})
    ->Args({WorkRecord, 1})
    ->Args({WorkBoth, 0})
    ->Args({WorkBoth, 1})
    ->Args({WorkBothApart, 0})
    ->Args({WorkBothApart, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
