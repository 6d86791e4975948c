// Recording under the camera's pace: RGB frames pushed at 30 frames a second into the movie
// writer, as the camera's stream thread does. Reports per size the time the pushing thread spends
// in one append (the benchmark's time), the frames per second that reached the encoder and the
// frames dropped because it was behind. Video only: the sound branch costs little beside it.
// finishRecording reports how long finish() keeps its caller (the GUI thread, when a recording
// is stopped) after a long recording, and how long the compact rewrite takes after it.

#include "sources/platform/moviewriter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

void recordAt30(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    QTemporaryDir folder;
    // A moving gradient, so that the encoder has real work on every frame.
    std::vector<unsigned char> frame(size_t(size.width()) * size_t(size.height()) * 3);
    MovieWriter writer;
    if (!writer.start(folder.filePath(QStringLiteral("bench.mov")), size, CameraMicrophone())) {
        state.SkipWithError("the movie writer does not start");
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    qint64 n = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < frame.size(); i += 3 * 64)
            frame[i] = static_cast<unsigned char>(i / 3 / 64 + size_t(n) * 4);
        std::this_thread::sleep_until(begin + std::chrono::microseconds(n * 1000000 / 30));
        const Clock::time_point before = Clock::now();
        writer.appendFrame(frame.data(), size.width(), size.height(),
                           QDateTime::currentMSecsSinceEpoch() * 1000);
        const Clock::time_point after = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(after - before).count());
        ++n;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    const double queued = double(writer.framesQueued());
    const double dropped = double(writer.framesDropped());
    writer.finish();
    state.counters["recorded_fps"] = queued / seconds;
    state.counters["dropped"] = dropped;
    state.counters["dropped_pct"] = 100.0 * dropped / double(std::max<qint64>(1, n));
}

// Records range(2) seconds at 30 frames a second, then times finish() alone.
void finishRecording(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    const int seconds = int(state.range(2));
    std::vector<unsigned char> frame(size_t(size.width()) * size_t(size.height()) * 3);
    for (auto _ : state) {
        QTemporaryDir folder;
        MovieWriter writer;
        if (!writer.start(folder.filePath(QStringLiteral("bench.mov")), size, CameraMicrophone())) {
            state.SkipWithError("the movie writer does not start");
            return;
        }
        using Clock = std::chrono::steady_clock;
        const Clock::time_point begin = Clock::now();
        for (qint64 n = 0; n < qint64(seconds) * 30; ++n) {
            for (size_t i = 0; i < frame.size(); i += 3 * 64)
                frame[i] = static_cast<unsigned char>(i / 3 / 64 + size_t(n) * 4);
            std::this_thread::sleep_until(begin + std::chrono::microseconds(n * 1000000 / 30));
            writer.appendFrame(frame.data(), size.width(), size.height(),
                               QDateTime::currentMSecsSinceEpoch() * 1000);
        }
        // The crash-safe file, as large as what a rewrite copies.
        const double megabytes = double(QFileInfo(writer.currentPath()).size()) / 1e6;
        const Clock::time_point before = Clock::now();
        writer.finish();
        const Clock::time_point after = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(after - before).count());
        // The compact rewrite that follows, on the compactor's own thread.
        writer.waitForCompaction(300000);
        const Clock::time_point compacted = Clock::now();
        state.counters["movie_mb"] = megabytes;
        state.counters["rewrite_ms"] =
            std::chrono::duration<double, std::milli>(compacted - after).count();
    }
}

} // namespace

// 150 frames: five seconds at 30 frames a second.
BENCHMARK(recordAt30)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({3264, 2448})
    ->Iterations(150)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A minute of 1080p.
BENCHMARK(finishRecording)
    ->Args({1920, 1080, 60})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
