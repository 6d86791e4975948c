// What the virtual camera costs beside the live view: the conversion of one changed picture
// into a camera frame, against a plain copy of the same bytes (which is all that the repeat of a
// still that did not change costs), and the hand-over of a processed picture on the
// canvas's thread. Pictures as the canvas makes them (RGB32), at the live sizes.

#include "outputs/virtualcamera/frameconverter.h"
#include "outputs/virtualcamera/virtualcamera.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstring>
#include <vector>

namespace {

QImage livePicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(240, 236, 228));
    for (int y = 0; y < size.height(); y += 24)
        painter.fillRect(QRect(size.width() / 10, y, size.width() * 8 / 10, 9), QColor(20, 20, 30));
    return picture;
}

const QSize sizes[] = {{1280, 720}, {1920, 1080}, {3264, 2448}};

void sizeArguments(benchmark::internal::Benchmark *bench)
{
    for (const QSize &size : sizes)
        bench->Args({size.width(), size.height()});
}

// One changed picture into one YUYV frame: what each new camera picture costs.
void ConvertChangedPicture(benchmark::State &state)
{
    const QImage picture = livePicture(QSize(int(state.range(0)), int(state.range(1))));
    const QSize frame = FrameConverter::frameSizeFor(picture.size(), QSize(1920, 1080));
    std::vector<uint8_t> out(size_t(FrameConverter::frameBytes(FrameConverter::FormatYuyv, frame)));
    for (auto _ : state) {
        FrameConverter::convert(picture, FrameConverter::FormatYuyv, frame, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(ConvertChangedPicture)->Apply(sizeArguments)->Unit(benchmark::kMillisecond);

// The peer: a plain copy of one frame's bytes.
void CopyFrameBytes(benchmark::State &state)
{
    const QSize frame = FrameConverter::frameSizeFor(
        QSize(int(state.range(0)), int(state.range(1))), QSize(1920, 1080));
    const size_t bytes = size_t(FrameConverter::frameBytes(FrameConverter::FormatYuyv, frame));
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(CopyFrameBytes)->Apply(sizeArguments)->Unit(benchmark::kMillisecond);

// The canvas's side: handing a processed picture over, under the canvas's lock.
void HandOverPicture(benchmark::State &state)
{
    VirtualCamera camera;
    const QImage picture = livePicture(QSize(1920, 1080));
    for (auto _ : state)
        camera.pictureProcessed(picture);
}
BENCHMARK(HandOverPicture);

} // namespace

BENCHMARK_MAIN();
