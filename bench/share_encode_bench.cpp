// The sharing encoder's costs: one picture encoded as JPEG by Qt's writer (the encoder it used
// before) and by TurboJPEG (the one it uses), the reduction of a wide picture to the viewers'
// width by Qt's smooth scaling and by the canvas's screen reduction, and what a processed picture
// costs the delivering thread while nobody watches and while someone does.

#include "share/shareencoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

namespace {

// A camera-like picture: soft gradients, some hard-edged shapes and sensor noise.
QImage cameraLike(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<quint32 *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(9)) - 4;
            const int r = qBound(0, 60 + x * 150 / width + noise, 255);
            const int g = qBound(0, 90 + y * 120 / height + noise, 255);
            const int b = qBound(0, 200 - x * 100 / width + noise, 255);
            row[x] = qRgb(r, g, b);
        }
    }
    // Dark words in lines, as of a printed page.
    QPainter painter(&picture);
    const int lineHeight = std::max(4, height / 40);
    for (int line = 2; line < 30; line += 2) {
        int x = width / 10;
        while (x < width * 9 / 10) {
            const int word = lineHeight * int(2 + random.bounded(6));
            painter.fillRect(QRect(x, line * lineHeight, word, lineHeight), QColor(20, 20, 30));
            x += word + lineHeight;
        }
    }
    painter.fillRect(QRect(width / 2, height / 2, width / 5, height / 5), Qt::white);
    return picture;
}

QByteArray encodeWithQt(const QImage &picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(picture);
    return bytes;
}

void sizeArguments(benchmark::internal::Benchmark *b)
{
    b->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
}

void BM_EncodeQtWriter(benchmark::State &state)
{
    const QImage picture = cameraLike(int(state.range(0)), int(state.range(1)));
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = encodeWithQt(picture, ShareEncoder::DEFAULT_QUALITY).size();
    state.counters["kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_EncodeQtWriter)->Apply(sizeArguments);

void BM_EncodeTurboJpeg(benchmark::State &state)
{
    const QImage picture = cameraLike(int(state.range(0)), int(state.range(1)));
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = ShareEncoder::encode(picture, ShareEncoder::DEFAULT_QUALITY).size();
    state.counters["kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_EncodeTurboJpeg)->Apply(sizeArguments);

void BM_FitQtSmooth(benchmark::State &state)
{
    const QImage picture = cameraLike(3264, 2448);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            picture.scaledToWidth(ShareEncoder::MAX_WIDTH, Qt::SmoothTransformation));
}
// Qt scales on a pool of threads: the time of the whole process is what it costs.
BENCHMARK(BM_FitQtSmooth)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FitForSharing(benchmark::State &state)
{
    const QImage picture = cameraLike(3264, 2448);
    for (auto _ : state)
        benchmark::DoNotOptimize(ShareEncoder::fitForSharing(picture));
}
BENCHMARK(BM_FitForSharing)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// A 1080p processed picture handed to a running encoder as one that is due: with nobody watching
// it costs a look at the viewer count; with a viewer, the copy that the worker encodes (the
// encoding itself runs on the worker thread and is not counted here).
void BM_PictureToEncoder(benchmark::State &state)
{
    const bool watched = state.range(0) != 0;
    std::atomic<quint64> sent{0};
    ShareEncoder encoder([&sent](const QByteArray &) { ++sent; }, [watched] { return watched; });
    encoder.start(ShareEncoder::DEFAULT_QUALITY, 1000);
    QImage picture = cameraLike(1920, 1080);
    int frame = 0;
    for (auto _ : state) {
        picture.setPixel(0, 0, quint32(++frame));
        encoder.offerNow(picture);
    }
    encoder.stop();
    state.SetLabel(watched ? "one viewer" : "no viewer");
    state.counters["encoded"] = double(sent.load());
}
BENCHMARK(BM_PictureToEncoder)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
