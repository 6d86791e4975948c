// The canvas pipeline as the camera's streaming thread runs it: packed RGB frames fed through
// imageCaptured(data, ...) at the live sizes. memcpy/WxH copies the frame once, the memory floor
// every other figure of the same size is read against.
//
//   identity/WxH   no rotation, no drawing, no effect, best fit, no mask
//   presenter/WxH  a quarter turn, a dirty drawing layer, black and white, zoom 2, circle mask
//   blackWhite/WxH, negative/WxH, mosaic/WxH   each effect alone
//   paint/3264x2448  painting a 3264 x 2448 picture into a 900 x 580 widget

#include "canvas/imagecanvas.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Stands in for the main window, which hears the stream heartbeat.
class Host : public QWidget
{
    Q_OBJECT

public slots:
    void streamFrameUpdate() {}
};

const QList<QSize> liveSizes = {QSize(1280, 720), QSize(1920, 1080), QSize(3264, 2448)};

std::vector<unsigned char> makeFrame(const QSize &size)
{
    std::vector<unsigned char> frame(size_t(size.width()) * size_t(size.height()) * 3);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<unsigned char>((i * 7) ^ (i >> 11));
    return frame;
}

QString sizeName(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

void copyFrame(benchmark::State &state, QSize size)
{
    const std::vector<unsigned char> frame = makeFrame(size);
    std::vector<unsigned char> copy(frame.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(frame.size()));
}

void runPipeline(benchmark::State &state, QSize size,
                 const std::function<void(ImageCanvas &)> &setUp)
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(900, 580);
    std::vector<unsigned char> frame = makeFrame(size);
    canvas.imageCaptured(frame.data(), size.width(), size.height(), false, false);
    setUp(canvas);
    for (auto _ : state) {
        canvas.streamImageCaptured(frame.data(), size.width(), size.height(), false, false);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(frame.size()));
}

void presenter(ImageCanvas &canvas)
{
    canvas.rotate();
    while (canvas.zoomScale() < 2.0)
        canvas.zoomIn();
    {
        QPainter painter(&canvas.drawingLayer);
        painter.setPen(QPen(Qt::red, 6));
        painter.drawLine(QPoint(0, 0), QPoint(canvas.actualWidth(), canvas.actualHeight()));
        painter.drawEllipse(QRect(100, 100, 400, 300));
    }
    canvas.layerDirty = true;
    canvas.effectMode = ImageCanvas::EffectBlackWhite;
    canvas.maskMode = ImageCanvas::MaskCircle;
}

void paintPicture(benchmark::State &state)
{
    const QSize size(3264, 2448);
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(900, 580);
    std::vector<unsigned char> frame = makeFrame(size);
    canvas.imageCaptured(frame.data(), size.width(), size.height(), false, false);
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::ClobberMemory();
    }
}

void registerCases()
{
    using Setup = std::function<void(ImageCanvas &)>;
    const QList<QPair<QString, Setup>> cases = {
        {QStringLiteral("identity"), [](ImageCanvas &) {}},
        {QStringLiteral("presenter"), presenter},
        {QStringLiteral("blackWhite"),
         [](ImageCanvas &canvas) { canvas.effectMode = ImageCanvas::EffectBlackWhite; }},
        {QStringLiteral("negative"),
         [](ImageCanvas &canvas) { canvas.effectMode = ImageCanvas::EffectNegative; }},
        {QStringLiteral("mosaic"),
         [](ImageCanvas &canvas) { canvas.effectMode = ImageCanvas::EffectMosaic; }},
    };
    for (const QSize &size : liveSizes) {
        const std::string name = sizeName(size).toStdString();
        benchmark::RegisterBenchmark(("memcpy/" + name).c_str(), copyFrame, size)
            ->Unit(benchmark::kMillisecond);
        for (const auto &entry : cases)
            benchmark::RegisterBenchmark((entry.first.toStdString() + "/" + name).c_str(),
                                         runPipeline, size, entry.second)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("paint/3264x2448", paintPicture)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "canvas_bench.moc"
