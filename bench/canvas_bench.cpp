// The canvas pipeline as the camera's streaming thread runs it: packed RGB frames fed through
// imageCaptured(data, ...) at the live sizes. memcpy/WxH copies the frame once, the memory floor
// every other figure of the same size is read against. The cases ending in 32 take 32-bit
// frames (argb32 set) instead, read against memcpy32/WxH; those ending in Camera take the decoded
// camera picture whole, as the live source hands it over (no copy in, no write-back).
//
//   identity/WxH   no rotation, no drawing, no effect, best fit, no mask
//   presenter/WxH  a quarter turn, a dirty drawing layer, black and white, zoom 2, circle mask
//   presenterOneStep/WxH  the same with one zoom step, as the live benchmark's presenter view
//                  has it: at 4:3 the turned picture's middle square at its own size, 1:1
//   turnOneStep/WxH  only the quarter turn at that zoom step, the canvas's own turning;
//                  turnLibyuv/3264x2448 the same square turned by libyuv's ARGBRotate instead
//   blackWhite/WxH, negative/WxH, mosaic/WxH   each effect alone
//   paint/WxH/AxB   the GUI thread's part of painting a W x H picture into an A x B widget, the
//                   picture having been scaled for it when it came
//   screen/WxH/AxB, qtSmooth/WxH/AxB   a W x H picture scaled to fit A x B for the screen: the
//                   canvas's own scaling and QImage::scaled with Qt::SmoothTransformation
//   effectRow/KIND/WxH   one pass of a per-pixel effect from one RGB32 picture into another, the
//                   ways it could be done side by side with memcpy of the same bytes: grey by a
//                   shift-and-add loop (hand), by libyuv's ARGBColorMatrix with the same weights
//                   (exact), by SSSE3 byte shuffles as the canvas has it where it can (exact)
//                   and by libyuv's ARGBGrayTo (other weights, for reference); negative
//                   by an exclusive-or loop (hand) and by libyuv's ARGBColorTable (in place)
//   filmYuv/MATRIX/WxH   a decoded 4:2:0 film frame converted into an RGB32 picture as the film
//                   canvas takes it (BT.709 in limited range with the table that restores its
//                   blue); filmRgb/WxH the canvas's part of the former way, a packed RGB frame
//                   from the player's converter turned into RGB32 (the converter's own I420 to
//                   RGB pass, which took 3.7 ms a 1080p frame here, comes on top)
//   identityFilm/WxH   identity with the film frame handed over as its YUV planes

#include "canvas/imagecanvas.h"
#include "canvas/yuvpicture.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <libyuv/planar_functions.h>
#include <libyuv/rotate_argb.h>
#include <libyuv/scale_argb.h>

#include <tmmintrin.h>

#include <algorithm>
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

std::vector<unsigned char> makeFrame(const QSize &size, int pixelBytes = 3)
{
    std::vector<unsigned char> frame(size_t(size.width()) * size_t(size.height()) *
                                     size_t(pixelBytes));
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<unsigned char>((i * 7) ^ (i >> 11));
    return frame;
}

QString sizeName(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QImage framePicture(const QSize &size)
{
    std::vector<unsigned char> frame = makeFrame(size);
    return QImage(frame.data(), size.width(), size.height(), size.width() * 3,
                  QImage::Format_RGB888)
        .convertToFormat(QImage::Format_RGB32);
}

void copyFrame(benchmark::State &state, QSize size, int pixelBytes)
{
    const std::vector<unsigned char> frame = makeFrame(size, pixelBytes);
    std::vector<unsigned char> copy(frame.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(frame.size()));
}

void runPipeline(benchmark::State &state, QSize size,
                 const std::function<void(ImageCanvas &)> &setUp, bool argb32)
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(900, 580);
    std::vector<unsigned char> frame = makeFrame(size, argb32 ? 4 : 3);
    canvas.imageCaptured(frame.data(), size.width(), size.height(), false, argb32);
    setUp(canvas);
    for (auto _ : state) {
        canvas.streamImageCaptured(frame.data(), size.width(), size.height(), false, argb32);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(frame.size()));
}

// As the live source hands a decoded frame over: the picture itself, which the canvas keeps,
// giving its previous one back to be decoded into.
void runCameraPipeline(benchmark::State &state, QSize size,
                       const std::function<void(ImageCanvas &)> &setUp)
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(900, 580);
    const QImage frame = framePicture(size);
    QImage picture = frame.copy();
    canvas.cameraPictureCaptured(picture);
    setUp(canvas);
    for (auto _ : state) {
        if (picture.isNull())
            picture = frame.copy();
        QImage shown = canvas.cameraPictureCaptured(picture);
        benchmark::DoNotOptimize(shown.constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(frame.sizeInBytes()));
}

void presenter(ImageCanvas &canvas)
{
    canvas.rotate();
    while (canvas.zoomScale() < 2.0)
        canvas.zoomIn();
    {
        QPainter painter(&canvas.ensureDrawingLayer());
        painter.setPen(QPen(Qt::red, 6));
        painter.drawLine(QPoint(0, 0), QPoint(canvas.actualWidth(), canvas.actualHeight()));
        painter.drawEllipse(QRect(100, 100, 400, 300));
    }
    canvas.layerDirty = true;
    canvas.effectMode = ImageCanvas::EffectBlackWhite;
    canvas.maskMode = ImageCanvas::MaskCircle;
}

// The live benchmark's presenter view: one zoom step from the turned best fit, which at 4:3 is
// the turned picture at its own size, fitted 1:1 between black bars.
void presenterOneStep(ImageCanvas &canvas)
{
    canvas.rotate();
    canvas.zoomIn();
    {
        QPainter painter(&canvas.ensureDrawingLayer());
        painter.setPen(QPen(Qt::red, 6));
        for (int i = 0; i < 20; ++i)
            painter.drawLine(40 * i, 30, 40 * i + 300, 400);
    }
    canvas.layerDirty = true;
    canvas.effectMode = ImageCanvas::EffectBlackWhite;
    canvas.maskMode = ImageCanvas::MaskCircle;
}

// A quarter turn and one zoom step alone: the canvas's own turning of the view into the frame.
void turnOneStep(ImageCanvas &canvas)
{
    canvas.rotate();
    canvas.zoomIn();
}

// The same turn by libyuv's ARGBRotate: the source columns that the view shows, turned a quarter
// clockwise into their place in a frame-sized picture.
void turnLibyuv(benchmark::State &state, QSize size)
{
    const QImage picture = framePicture(size);
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::black);
    const int side = std::min(size.width(), size.height());
    const int left = (size.width() - side) / 2;
    for (auto _ : state) {
        libyuv::ARGBRotate(picture.constBits() + qint64(left) * 4, int(picture.bytesPerLine()),
                           frame.bits() + qint64(left) * 4, int(frame.bytesPerLine()), side,
                           side, libyuv::kRotate90);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * side * side * 4);
}

void paintPicture(benchmark::State &state, QSize size, QSize area)
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(area);
    std::vector<unsigned char> frame = makeFrame(size);
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    // The first painting makes the canvas take the widget's size; the next picture is then
    // scaled for it as it comes.
    canvas.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
    canvas.imageCaptured(frame.data(), size.width(), size.height(), false, false);
    for (auto _ : state) {
        canvas.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::ClobberMemory();
    }
}

void scaleForScreen(benchmark::State &state, QSize size, QSize area)
{
    const QImage picture = framePicture(size);
    const QSize fitted = ImageCanvas::screenSize(size, area);
    for (auto _ : state) {
        QImage scaled = ImageCanvas::scaledForScreen(picture, fitted);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

// OpenCV's area averaging straight to the screen's size, on this thread only.
void scaleOpenCvArea(benchmark::State &state, QSize size, QSize area)
{
    const QImage picture = framePicture(size);
    const QSize fitted = ImageCanvas::screenSize(size, area);
    QImage scaled(fitted, QImage::Format_RGB32);
    const cv::Mat from(picture.height(), picture.width(), CV_8UC4,
                       const_cast<uchar *>(picture.constBits()), size_t(picture.bytesPerLine()));
    cv::Mat to(scaled.height(), scaled.width(), CV_8UC4, scaled.bits(),
               size_t(scaled.bytesPerLine()));
    for (auto _ : state) {
        cv::resize(from, to, to.size(), 0, 0, cv::INTER_AREA);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

// The canvas's halvings by libyuv, then OpenCV's bilinear step for the rest instead of the
// canvas's own, on this thread only.
void scaleOpenCvLinear(benchmark::State &state, QSize size, QSize area)
{
    const QImage picture = framePicture(size);
    const QSize fitted = ImageCanvas::screenSize(size, area);
    QSize halved = size;
    while (halved.width() / 2 >= fitted.width() && halved.height() / 2 >= fitted.height())
        halved /= 2;
    QImage half(halved, QImage::Format_RGB32);
    QImage scaled(fitted, QImage::Format_RGB32);
    const cv::Mat from(half.height(), half.width(), CV_8UC4, half.bits(),
                       size_t(half.bytesPerLine()));
    cv::Mat to(scaled.height(), scaled.width(), CV_8UC4, scaled.bits(),
               size_t(scaled.bytesPerLine()));
    cv::setNumThreads(0);
    for (auto _ : state) {
        if (halved != size)
            libyuv::ARGBScale(picture.constBits(), int(picture.bytesPerLine()), size.width(),
                              size.height(), half.bits(), int(half.bytesPerLine()),
                              halved.width(), halved.height(), libyuv::kFilterBox);
        cv::resize(halved != size ? from
                                  : cv::Mat(picture.height(), picture.width(), CV_8UC4,
                                            const_cast<uchar *>(picture.constBits()),
                                            size_t(picture.bytesPerLine())),
                   to, to.size(), 0, 0, cv::INTER_LINEAR);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

void scaleQtSmooth(benchmark::State &state, QSize size, QSize area)
{
    const QImage picture = framePicture(size);
    const QSize fitted = ImageCanvas::screenSize(size, area);
    for (auto _ : state) {
        QImage scaled = picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

enum EffectWay
{
    EffectWayMemcpy,
    EffectWayHandGrey,
    EffectWayMatrixGrey,
    EffectWayLibyuvGrey,
    EffectWayShuffleGrey,
    EffectWayHandNegative,
    EffectWayTableNegative
};

// The canvas's grey where the processor has SSSE3: four words a step, weighed and added by
// pmaddubsw and pmaddwd, spread over the colour bytes by pshufb.
__attribute__((target("ssse3"))) void shuffleGrey(const QImage &picture, QImage &target)
{
    const __m128i weights = _mm_setr_epi8(2, 9, 5, 0, 2, 9, 5, 0, 2, 9, 5, 0, 2, 9, 5, 0);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    const __m128i spread = _mm_setr_epi8(0, 0, 0, -1, 4, 4, 4, -1, 8, 8, 8, -1, 12, 12, 12, -1);
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const quint32 *in = reinterpret_cast<const quint32 *>(picture.constScanLine(y));
        quint32 *out = reinterpret_cast<quint32 *>(target.scanLine(y));
        for (int x = 0; x + 4 <= width; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
            const __m128i sums = _mm_madd_epi16(_mm_maddubs_epi16(pixels, weights), ones);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x),
                             _mm_or_si128(_mm_shuffle_epi8(_mm_srli_epi32(sums, 4), spread),
                                          _mm_and_si128(pixels, alpha)));
        }
    }
}

void effectRow(benchmark::State &state, QSize size, EffectWay way)
{
    const QImage picture = framePicture(size);
    QImage target(size, QImage::Format_RGB32);
    const int width = size.width();
    const int height = size.height();
    // Grey = (5 R + 9 G + 2 B) / 16 as 64ths: B, G, R, A in, each output byte's row of weights.
    const int8_t greyMatrix[16] = {8, 36, 20, 0, 8, 36, 20, 0, 8, 36, 20, 0, 0, 0, 0, 64};
    uint8_t negativeTable[256 * 4];
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c)
            negativeTable[i * 4 + c] = uint8_t(255 - i);
        negativeTable[i * 4 + 3] = uint8_t(i);
    }
    for (auto _ : state) {
        switch (way) {
        case EffectWayMemcpy:
            std::memcpy(target.bits(), picture.constBits(), size_t(picture.sizeInBytes()));
            break;
        case EffectWayHandGrey:
            for (int y = 0; y < height; ++y) {
                const quint32 *in = reinterpret_cast<const quint32 *>(picture.constScanLine(y));
                quint32 *out = reinterpret_cast<quint32 *>(target.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    const quint32 pixel = in[x];
                    const quint32 red = (pixel >> 16) & 0xff;
                    const quint32 green = (pixel >> 8) & 0xff;
                    const quint32 blue = pixel & 0xff;
                    const quint32 grey =
                        ((red << 2) + red + (green << 3) + green + (blue << 1)) >> 4;
                    out[x] = (pixel & 0xff000000u) | grey << 16 | grey << 8 | grey;
                }
            }
            break;
        case EffectWayMatrixGrey:
            libyuv::ARGBColorMatrix(picture.constBits(), int(picture.bytesPerLine()), target.bits(),
                                    int(target.bytesPerLine()), greyMatrix, width, height);
            break;
        case EffectWayLibyuvGrey:
            libyuv::ARGBGrayTo(picture.constBits(), int(picture.bytesPerLine()), target.bits(),
                               int(target.bytesPerLine()), width, height);
            break;
        case EffectWayShuffleGrey:
            shuffleGrey(picture, target);
            break;
        case EffectWayHandNegative:
            for (int y = 0; y < height; ++y) {
                const quint32 *in = reinterpret_cast<const quint32 *>(picture.constScanLine(y));
                quint32 *out = reinterpret_cast<quint32 *>(target.scanLine(y));
                for (int x = 0; x < width; ++x)
                    out[x] = in[x] ^ 0x00ffffffu;
            }
            break;
        case EffectWayTableNegative:
            libyuv::ARGBColorTable(target.bits(), int(target.bytesPerLine()), negativeTable, 0, 0,
                                   width, height);
            break;
        }
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(picture.sizeInBytes()));
}

// The planes of a 4:2:0 frame with a gradient in each, and the picture they describe.
struct FilmFrame
{
    std::vector<uchar> luma;
    std::vector<uchar> chroma;
    YuvPicture picture;
};

FilmFrame makeFilmFrame(QSize size, YuvPicture::Matrix matrix)
{
    FilmFrame frame;
    const int w = size.width();
    const int h = size.height();
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    frame.luma.resize(size_t(w) * h);
    frame.chroma.resize(size_t(cw) * ch * 2);
    for (size_t i = 0; i < frame.luma.size(); ++i)
        frame.luma[i] = uchar(16 + i % 220);
    for (size_t i = 0; i < frame.chroma.size(); ++i)
        frame.chroma[i] = uchar(16 + (i * 7) % 225);
    frame.picture.layout = YuvPicture::LayoutI420;
    frame.picture.matrix = matrix;
    frame.picture.width = w;
    frame.picture.height = h;
    frame.picture.planes[0] = frame.luma.data();
    frame.picture.planes[1] = frame.chroma.data();
    frame.picture.planes[2] = frame.chroma.data() + size_t(cw) * ch;
    frame.picture.strides[0] = w;
    frame.picture.strides[1] = cw;
    frame.picture.strides[2] = cw;
    return frame;
}

void convertFilmYuv(benchmark::State &state, QSize size, YuvPicture::Matrix matrix)
{
    const FilmFrame frame = makeFilmFrame(size, matrix);
    QImage picture(size, QImage::Format_RGB32);
    for (auto _ : state) {
        frame.picture.convertInto(picture.bits(), picture.bytesPerLine());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(picture.sizeInBytes()));
}

void convertFilmRgb(benchmark::State &state, QSize size)
{
    const std::vector<unsigned char> frame = makeFrame(size, 3);
    QImage picture(size, QImage::Format_RGB32);
    for (auto _ : state) {
        libyuv::RAWToARGB(frame.data(), size.width() * 3, picture.bits(),
                          int(picture.bytesPerLine()), size.width(), size.height());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(picture.sizeInBytes()));
}

void runFilmPipeline(benchmark::State &state, QSize size)
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(900, 580);
    const FilmFrame frame = makeFilmFrame(size, YuvPicture::MatrixBt709);
    canvas.yuvPictureCaptured(frame.picture);
    for (auto _ : state) {
        canvas.yuvPictureCaptured(frame.picture);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(size.width()) * size.height() * 4);
}

void registerCases()
{
    using Setup = std::function<void(ImageCanvas &)>;
    const QList<QPair<QString, Setup>> cases = {
        {QStringLiteral("identity"), [](ImageCanvas &) {}},
        {QStringLiteral("presenter"), presenter},
        {QStringLiteral("presenterOneStep"), presenterOneStep},
        {QStringLiteral("turnOneStep"), turnOneStep},
        {QStringLiteral("blackWhite"),
         [](ImageCanvas &canvas) { canvas.effectMode = ImageCanvas::EffectBlackWhite; }},
        {QStringLiteral("negative"),
         [](ImageCanvas &canvas) { canvas.effectMode = ImageCanvas::EffectNegative; }},
        {QStringLiteral("mosaic"),
         [](ImageCanvas &canvas) { canvas.effectMode = ImageCanvas::EffectMosaic; }},
    };
    for (const QSize &size : liveSizes) {
        const std::string name = sizeName(size).toStdString();
        benchmark::RegisterBenchmark(("memcpy/" + name).c_str(), copyFrame, size, 3)
            ->Unit(benchmark::kMillisecond);
        for (const auto &entry : cases)
            benchmark::RegisterBenchmark((entry.first.toStdString() + "/" + name).c_str(),
                                         runPipeline, size, entry.second, false)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("memcpy32/" + name).c_str(), copyFrame, size, 4)
            ->Unit(benchmark::kMillisecond);
        for (const auto &entry : cases)
            benchmark::RegisterBenchmark((entry.first.toStdString() + "Camera/" + name).c_str(),
                                         runCameraPipeline, size, entry.second)
                ->Unit(benchmark::kMillisecond);
        for (const auto &entry : cases)
            benchmark::RegisterBenchmark((entry.first.toStdString() + "32/" + name).c_str(),
                                         runPipeline, size, entry.second, true)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("turnLibyuv/3264x2448", turnLibyuv, QSize(3264, 2448))
        ->Unit(benchmark::kMillisecond);
    const QList<QPair<QString, EffectWay>> effectWays = {
        {QStringLiteral("memcpy"), EffectWayMemcpy},
        {QStringLiteral("handGrey"), EffectWayHandGrey},
        {QStringLiteral("matrixGrey"), EffectWayMatrixGrey},
        {QStringLiteral("libyuvGrey"), EffectWayLibyuvGrey},
        {QStringLiteral("shuffleGrey"), EffectWayShuffleGrey},
        {QStringLiteral("handNegative"), EffectWayHandNegative},
        {QStringLiteral("tableNegative"), EffectWayTableNegative},
    };
    for (const QSize &size : {QSize(1920, 1080), QSize(3264, 2448)})
        for (const auto &way : effectWays)
            benchmark::RegisterBenchmark(
                ("effectRow/" + way.first.toStdString() + "/" + sizeName(size).toStdString())
                    .c_str(),
                effectRow, size, way.second)
                ->Unit(benchmark::kMillisecond);
    for (const QSize &size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        const std::string name = sizeName(size).toStdString();
        benchmark::RegisterBenchmark(("filmYuv/bt601/" + name).c_str(), convertFilmYuv, size,
                                     YuvPicture::MatrixBt601)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("filmYuv/bt709/" + name).c_str(), convertFilmYuv, size,
                                     YuvPicture::MatrixBt709)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("filmRgb/" + name).c_str(), convertFilmRgb, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("identityFilm/" + name).c_str(), runFilmPipeline, size)
            ->Unit(benchmark::kMillisecond);
    }
    const QList<QSize> screenPictures = {QSize(1920, 1080), QSize(3264, 2448), QSize(3840, 2160)};
    // The canvas of a window on a 1280 x 800 screen, and of one on a 1920 x 1080 screen.
    const QList<QSize> screenAreas = {QSize(900, 580), QSize(958, 620), QSize(1840, 1000)};
    for (const QSize &size : screenPictures) {
        for (const QSize &area : screenAreas) {
            const std::string name =
                sizeName(size).toStdString() + "/" + sizeName(area).toStdString();
            // Qt's smooth scaling shares a large picture out to its thread pool: the processor
            // time of the whole process is the measure.
            benchmark::RegisterBenchmark(("screen/" + name).c_str(), scaleForScreen, size, area)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(("qtSmooth/" + name).c_str(), scaleQtSmooth, size, area)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(("openCvArea/" + name).c_str(), scaleOpenCvArea, size,
                                         area)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(("openCvLinear/" + name).c_str(), scaleOpenCvLinear,
                                         size, area)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(("paint/" + name).c_str(), paintPicture, size, area)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // As in the program: OpenCV works on the calling thread.
    cv::setNumThreads(0);
    registerCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "canvas_bench.moc"
