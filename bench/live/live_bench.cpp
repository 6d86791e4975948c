// The cost of one live frame: motion-JPEG decoding alone (libuvc's converter to packed RGB, as the
// live path had it, and the live path's own decoder to BGRX), and decoding plus the live source's
// frame path with no receiver, with the live canvas in the identity view and with the canvas in
// the presenter's view, for camera-like frames (quality 85, 4:2:2) of three camera sizes. Last,
// the simulated camera streams in real time through the presenter's view, and the frames
// delivered and dropped per second are reported. The compare cases put the live canvas (in the
// identity view) beside one or three stills, so that the live pane's cost and frame rate with two
// and four panes can be read against one.

#include "app/startup.h"
#include "canvas/compareview.h"
#include "canvas/icapturecb.h"
#include "canvas/imagecanvas.h"
#include "sources/framedecoder.h"
#include "sources/livesource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/fakeuvc/mjpegcodec.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <unistd.h>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

const QSize sizes[] = {QSize(1280, 720), QSize(1920, 1080), QSize(3264, 2448), QSize(3840, 2160)};

// The process's resident memory now, in megabytes; 0 where /proc cannot be read.
double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1
               ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024)
               : 0;
}

// The views through which the live path is measured.
enum View
{
    ViewBareCallback,
    ViewIdentityCanvas,
    ViewPresenterCanvas,
    // The presenter's view one zoom step further in: half the turned picture's width and height,
    // the part of each frame that is decoded.
    ViewPresenterZoomed
};

// A page on a desk: a soft gradient, dark strokes like lines of text, and sensor noise.
QImage cameraLikePicture(int index, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    std::mt19937 random(unsigned(index) + 7);
    std::uniform_int_distribution<int> noise(-2, 2);
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = image.scanLine(y);
        const bool textRow = (y / 12) % 3 == 1 && y > size.height() / 8;
        for (int x = 0; x < size.width(); ++x) {
            int level = 200 + 30 * x / size.width() - 20 * y / size.height();
            if (textRow && (x / 7 + y / 12 + index) % 5 < 3 && x > size.width() / 10)
                level = 40;
            const int grain = noise(random);
            row[3 * x] = uchar(qBound(0, level + grain, 255));
            row[3 * x + 1] = uchar(qBound(0, level - 4 + grain, 255));
            row[3 * x + 2] = uchar(qBound(0, level - 12 + grain, 255));
        }
    }
    return image;
}

// Nothing but the frame callback itself.
class NullReceiver : public ICaptureCB
{
public:
    void imageCaptured(const QImage &) override {}
    void imageCaptured(void *, int, int, bool, bool) override {}
    void streamImageCaptured(void *, int, int, bool, bool) override {}
    void startAutoRefresh() override {}
    void stopAutoRefresh() override {}
};

// Hands each frame to the receiver of the view being measured.
class SwitchingReceiver : public ICaptureCB
{
public:
    void imageCaptured(const QImage &) override {}
    void imageCaptured(void *, int, int, bool, bool) override {}
    void streamImageCaptured(void *data, int width, int height, bool flip, bool argb) override
    {
        target->streamImageCaptured(data, width, height, flip, argb);
    }
    void cameraFrameCaptured(void *data, int width, int height) override
    {
        target->cameraFrameCaptured(data, width, height);
    }
    QImage cameraPictureCaptured(QImage &picture, const QRect &decoded) override
    {
        return target->cameraPictureCaptured(picture, decoded);
    }
    QRect cameraFrameRegion(QSize size) override
    {
        return wholeFrames ? QRect(QPoint(0, 0), size) : target->cameraFrameRegion(size);
    }
    void startAutoRefresh() override {}
    void stopAutoRefresh() override {}

    ICaptureCB *target = nullptr;
    // Every frame decoded whole, as before the view's part alone was: the peer of a zoomed view.
    bool wholeFrames = false;
};

class WindowStandIn : public QWidget
{
    Q_OBJECT

public slots:
    void handleDevicePlugIn() {}
    void streamFrameUpdate() {}
};

struct LiveRig
{
    WindowStandIn window;
    NullReceiver bare;
    ImageCanvas *canvas = nullptr;
    CompareView *compare = nullptr;
    SwitchingReceiver receiver;
    std::unique_ptr<LiveSource> source;
};

// The presenter's view: a quarter turn, lines on the drawing layer, black and white, zoom 2 and
// the circle mask. Set once the canvas knows the frame size.
void presenterView(ImageCanvas *canvas, int zoomSteps = 1)
{
    canvas->rotate();
    for (int i = 0; i < zoomSteps; ++i)
        canvas->zoomIn();
    QMutexLocker lock(&canvas->mutex);
    canvas->effectMode = ImageCanvas::EffectBlackWhite;
    canvas->maskMode = ImageCanvas::MaskCircle;
    QPainter painter(&canvas->ensureDrawingLayer());
    painter.setPen(QPen(Qt::red, 6));
    for (int i = 0; i < 20; ++i)
        painter.drawLine(40 * i, 30, 40 * i + 300, 400);
    canvas->layerDirty = true;
}

void identityView(ImageCanvas *canvas)
{
    while (canvas->rotation != 0)
        canvas->rotate();
    canvas->zoomReset();
    QMutexLocker lock(&canvas->mutex);
    canvas->effectMode = ImageCanvas::EffectColor;
    canvas->maskMode = ImageCanvas::MaskNone;
    canvas->layerDirty = false;
}

LiveRig *rig = nullptr;

void decodeOnly(benchmark::State &state)
{
    const QSize size = sizes[state.range(0)];
    const QByteArray jpeg = MjpegCodec::encode(cameraLikePicture(0, size), 85, false);
    uvc_frame_t in = {};
    in.data = const_cast<char *>(jpeg.constData());
    in.data_bytes = size_t(jpeg.size());
    in.width = uint32_t(size.width());
    in.height = uint32_t(size.height());
    in.frame_format = UVC_FRAME_FORMAT_MJPEG;
    uvc_frame_t *out = uvc_allocate_frame(size_t(size.width()) * size_t(size.height()) * 3);
    for (auto _ : state) {
        if (uvc_mjpeg2rgb(&in, out) != UVC_SUCCESS) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(out->data);
    }
    uvc_free_frame(out);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(QStringLiteral("%1x%2, %3 kB")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(jpeg.size() / 1024)
                       .toStdString());
}

void decodeBgrx(benchmark::State &state)
{
    const QSize size = sizes[state.range(0)];
    const QByteArray jpeg = MjpegCodec::encode(cameraLikePicture(0, size), 85, false);
    std::vector<unsigned char> bgrx(size_t(size.width()) * size_t(size.height()) * 4);
    FrameDecoder decoder;
    for (auto _ : state) {
        if (decoder.decode(jpeg.constData(), size_t(jpeg.size()), size, bgrx.data(),
                           size.width() * 4) != FrameDecoder::ResultDecoded) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(bgrx.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}

enum DecodeShare
{
    DecodeWhole,
    DecodeCropRows,
    DecodeCropRowsColumns,
    DecodeScaledHalf
};

struct JpegFailure
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jumpOut(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure *>(info->err)->jump, 1);
}

// What the decode costs when only the part that the view shows is decoded: the frame whole, as
// the live source decodes it; only the rows of a zoom-2 view's cut-out (the middle half,
// libjpeg's jpeg_skip_scanlines and an early end); those rows and only the middle half of the
// columns too (jpeg_crop_scanline, which widens to whole blocks); and TurboJPEG's decode at half
// the size, which the view would then enlarge. libjpeg's API with its fast integer DCT and BGRA
// pixels, as FrameDecoder's TurboJPEG call uses.
void decodeShare(benchmark::State &state)
{
    const QSize size = sizes[state.range(0)];
    const auto share = DecodeShare(state.range(1));
    const QByteArray jpeg = MjpegCodec::encode(cameraLikePicture(0, size), 85, true);
    std::vector<unsigned char> bgra(size_t(size.width()) * size_t(size.height()) * 4);
    tjhandle turbo = tjInitDecompress();
    qint64 pixels = 0;
    for (auto _ : state) {
        if (share == DecodeScaledHalf) {
            if (tjDecompress2(turbo, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                              static_cast<unsigned long>(jpeg.size()), bgra.data(),
                              size.width() / 2, 0, size.height() / 2, TJPF_BGRA,
                              TJFLAG_FASTDCT) != 0) {
                state.SkipWithError("scaled decode failed");
                break;
            }
            pixels = qint64(size.width() / 2) * (size.height() / 2);
            continue;
        }
        jpeg_decompress_struct info;
        JpegFailure failure;
        info.err = jpeg_std_error(&failure.manager);
        failure.manager.error_exit = jumpOut;
        if (setjmp(failure.jump)) {
            jpeg_destroy_decompress(&info);
            state.SkipWithError("libjpeg decode failed");
            break;
        }
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                     static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGRA;
        info.dct_method = JDCT_IFAST;
        jpeg_start_decompress(&info);
        JDIMENSION firstColumn = 0;
        JDIMENSION columns = info.output_width;
        if (share == DecodeCropRowsColumns) {
            firstColumn = info.output_width / 4;
            columns = info.output_width / 2;
            jpeg_crop_scanline(&info, &firstColumn, &columns);
        }
        const JDIMENSION firstRow = share == DecodeWhole ? 0 : info.output_height / 4;
        const JDIMENSION rows = share == DecodeWhole ? info.output_height : info.output_height / 2;
        if (firstRow > 0)
            jpeg_skip_scanlines(&info, firstRow);
        const size_t stride = size_t(columns) * 4;
        while (info.output_scanline < firstRow + rows) {
            JSAMPROW row = bgra.data() + size_t(info.output_scanline - firstRow) * stride;
            jpeg_read_scanlines(&info, &row, 1);
        }
        if (info.output_scanline < info.output_height)
            jpeg_abort_decompress(&info);
        else
            jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        pixels = qint64(columns) * rows;
        benchmark::DoNotOptimize(bgra.data());
    }
    tjDestroy(turbo);
    state.SetItemsProcessed(state.iterations());
    const char *const shareNames[] = {"whole frame", "crop rows", "crop rows and columns",
                                      "TurboJPEG at half size"};
    state.SetLabel(QStringLiteral("%1x%2, %3, %4 pixels out")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(QLatin1String(shareNames[share]))
                       .arg(pixels)
                       .toStdString());
}

qint64 handled(const LiveSource &source)
{
    const FrameDecodePool::Tally tally = source.frameTally();
    return tally.delivered + tally.corrupt + tally.wrongSize + tally.dropped;
}

// Sends one frame and waits until the decode pool has handed it on.
bool deliverAndWait(const LiveSource &source)
{
    const qint64 before = handled(source);
    if (!FakeUvc::deliverFrameNow())
        return false;
    while (handled(source) == before)
        std::this_thread::yield();
    return true;
}

void livePath(benchmark::State &state)
{
    const QSize size = sizes[state.range(0)];
    const auto view = View(state.range(1));
    rig->receiver.wholeFrames = state.range(2) != 0;
    const auto wholeAgain = qScopeGuard([] { rig->receiver.wholeFrames = false; });
    rig->source->setResolution(size);
    rig->receiver.target = view == ViewBareCallback ? static_cast<ICaptureCB *>(&rig->bare)
                                                    : static_cast<ICaptureCB *>(rig->canvas);
    if (view != ViewBareCallback) {
        // One frame first, so that the canvas takes the new size before the view is set.
        identityView(rig->canvas);
        deliverAndWait(*rig->source);
        if (view == ViewPresenterCanvas || view == ViewPresenterZoomed)
            presenterView(rig->canvas, view == ViewPresenterZoomed ? 2 : 1);
    }
    for (auto _ : state) {
        if (!deliverAndWait(*rig->source)) {
            state.SkipWithError("no stream");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    const char *const viewNames[] = {"bare callback", "identity canvas", "presenter canvas",
                                     "presenter canvas zoomed in"};
    state.SetLabel(QStringLiteral("%1x%2, %3%4")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(QLatin1String(viewNames[view]))
                       .arg(QLatin1String(state.range(2) ? ", frames decoded whole" : ""))
                       .toStdString());
    if (!FakeUvc::errorReports().isEmpty())
        state.SkipWithError("frames did not decode");
}

// panes panes, the stills camera-like pictures of size, the live pane the one the tools act on.
void setCompare(int panes, QSize size)
{
    rig->compare->setPaneCount(panes);
    for (int i = 1; i < panes; ++i)
        rig->compare->placeStill(i, cameraLikePicture(i + 4, size), QDateTime::currentDateTime());
}

// The camera streams at its own rate for a few seconds through the identity or the presenter's
// view, the live canvas alone or beside stills in as many panes as the fourth argument says; the
// decode pool has as many workers as it may start here. Reports frames delivered and dropped per
// second.
void liveStream(benchmark::State &state)
{
    const QSize size = sizes[state.range(0)];
    const int framesPerSecond = int(state.range(1));
    const auto view = View(state.range(2));
    FakeUvc::editCamera(0, [framesPerSecond](FakeUvc::Camera &camera) {
        camera.framesPerSecond = framesPerSecond;
    });
    rig->receiver.target = rig->canvas;
    identityView(rig->canvas);
    rig->source->setResolution(size);
    QThread::msleep(500);
    if (view == ViewPresenterCanvas || view == ViewPresenterZoomed)
        presenterView(rig->canvas, view == ViewPresenterZoomed ? 2 : 1);
    const int panes = int(state.range(3));
    setCompare(panes, size);
    const FrameDecodePool::Tally before = rig->source->frameTally();
    const auto deliveredBefore = FakeUvc::deliveredFrames().size();
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state)
        QThread::msleep(5000);
    const double seconds = clock.elapsed() / 1000.0;
    const FrameDecodePool::Tally after = rig->source->frameTally();
    const auto sent = FakeUvc::deliveredFrames().size() - deliveredBefore;
    const int workers = rig->source->decodeWorkers();
    FakeUvc::editCamera(0, [](FakeUvc::Camera &camera) { camera.framesPerSecond = 0; });
    setCompare(1, size);
    rig->source->setResolution(sizes[0]);
    state.counters["sent_fps"] = double(sent) / seconds;
    state.counters["delivered_fps"] = double(after.delivered - before.delivered) / seconds;
    state.counters["dropped_fps"] = double(after.dropped - before.dropped) / seconds;
    state.counters["workers"] = workers;
    state.SetLabel(QStringLiteral("%1x%2 at %3 fps, %4, %5 pane(s)")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(framesPerSecond)
                       .arg(QLatin1String(view == ViewPresenterZoomed   ? "presenter zoomed in"
                                          : view == ViewPresenterCanvas ? "presenter canvas"
                                                                        : "identity canvas"))
                       .arg(panes)
                       .toStdString());
}

void comparePath(benchmark::State &state)
{
    const QSize size = sizes[state.range(0)];
    const int panes = int(state.range(1));
    rig->source->setResolution(size);
    rig->receiver.target = rig->canvas;
    identityView(rig->canvas);
    deliverAndWait(*rig->source);
    setCompare(panes, size);
    // The first composition draws the stills; the frames measured pay for their own pane.
    deliverAndWait(*rig->source);
    for (auto _ : state) {
        if (!deliverAndWait(*rig->source)) {
            state.SkipWithError("no stream");
            break;
        }
    }
    setCompare(1, size);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(QStringLiteral("%1x%2, %3 pane(s)")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(panes)
                       .toStdString());
}

// What a record press and its stop cost the GUI thread: the camera streams at 30 frames a second
// into the live canvas; each iteration starts a recording, lets it run 300 ms, stops it and
// waits (in the event loop, as the window does) until its movie is finished. The time is the
// GUI thread's span inside startRecord() and stopRecord(); the counters give the longest of
// each, and the resident memory after the first recording and after the last (RecordDay: 60
// recordings in a row at 1080p, under the program's heap policy, boundHeap(); run it with
// MALLOC_ARENA_MAX=8 MALLOC_MMAP_THRESHOLD_=33554432 to see glibc's own ways).
void recordStartStop(benchmark::State &state)
{
    const QSize size = sizes[state.range(0)];
    FakeUvc::editCamera(0, [](FakeUvc::Camera &camera) { camera.framesPerSecond = 30; });
    rig->receiver.target = rig->canvas;
    identityView(rig->canvas);
    rig->source->setResolution(size);
    QThread::msleep(500);
    QTemporaryDir folder;
    double longestStart = 0;
    double longestStop = 0;
    double firstResident = 0;
    int take = 0;
    auto waitFor = [](const std::function<bool()> &done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    for (auto _ : state) {
        const QString path = folder.filePath(QStringLiteral("take%1.mov").arg(++take));
        QElapsedTimer onGui;
        onGui.start();
        rig->source->startRecord(path);
        const double started = onGui.nsecsElapsed() / 1e6;
        state.PauseTiming();
        waitFor([] { return rig->source->recordingState() == RecordingState::StateRecording; });
        QThread::msleep(300);
        state.ResumeTiming();
        onGui.restart();
        rig->source->stopRecord();
        const double stopped = onGui.nsecsElapsed() / 1e6;
        state.PauseTiming();
        waitFor([] { return rig->source->recordingState() != RecordingState::StateFinishing; });
        state.ResumeTiming();
        longestStart = std::max(longestStart, started);
        longestStop = std::max(longestStop, stopped);
        if (take == 1)
            firstResident = residentMB();
    }
    FakeUvc::editCamera(0, [](FakeUvc::Camera &camera) { camera.framesPerSecond = 0; });
    rig->source->setResolution(sizes[0]);
    state.counters["longest_start_ms"] = longestStart;
    state.counters["longest_stop_ms"] = longestStop;
    state.counters["resident_first_mb"] = firstResident;
    state.counters["resident_last_mb"] = residentMB();
    state.SetLabel(
        QStringLiteral("%1x%2 at 30 fps").arg(size.width()).arg(size.height()).toStdString());
}

BENCHMARK(decodeOnly)->Name("DecodeLibuvcRgb")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeBgrx)->Name("DecodeBgrx")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeShare)
    ->Name("DecodeShare")
    ->ArgsProduct({{1, 2, 3},
                   {DecodeWhole, DecodeCropRows, DecodeCropRowsColumns, DecodeScaledHalf}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(livePath)
    ->Name("LivePath")
    ->ArgsProduct({{0, 1, 2, 3},
                   {ViewBareCallback, ViewIdentityCanvas, ViewPresenterCanvas, ViewPresenterZoomed},
                   {0}})
    // The presenter's views with the frames decoded whole beside them.
    ->ArgsProduct({{2, 3}, {ViewPresenterCanvas, ViewPresenterZoomed}, {1}})
    // The frame is decoded and handed on by a decode worker, not by this thread.
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(liveStream)
    ->Name("LiveStream")
    ->Args({1, 30, ViewPresenterCanvas, 1})
    ->Args({2, 30, ViewIdentityCanvas, 1})
    ->Args({2, 30, ViewPresenterCanvas, 1})
    ->Args({2, 30, ViewPresenterZoomed, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(comparePath)
    ->Name("ComparePath")
    ->ArgsProduct({{1, 2}, {1, 2, 4}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The live pane's frame rate with four panes against one.
BENCHMARK(liveStream)
    ->Name("CompareStream")
    ->ArgsProduct({{1, 2}, {30}, {ViewIdentityCanvas}, {1, 4}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(recordStartStop)
    ->Name("RecordStartStop")
    ->DenseRange(0, 2)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(recordStartStop)
    ->Name("RecordDay")
    ->Arg(1)
    ->Iterations(60)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The program's own heap policy, so that memory figures are the program's.
    boundHeap();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    // One camera offering the three sizes, sending a frame only when asked, on this thread.
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {std::begin(sizes), std::end(sizes)};
    camera.framesPerSecond = 0;
    camera.huffman = FakeUvc::HuffmanNever;
    camera.pictureCount = 2;
    camera.picture = cameraLikePicture;
    FakeUvc::addCamera(camera);

    LiveRig live;
    live.canvas = new ImageCanvas(&live.window);
    live.compare = new CompareView(
        live.canvas, [&live] { return new ImageCanvas(&live.window); }, &live.window);
    live.receiver.target = &live.bare;
    live.source.reset(new LiveSource(&live.receiver, sizes[0], sizes[0], &live.window));
    QThread::msleep(2050);
    live.source->checkExistance();
    if (!live.source->isExist()) {
        std::fprintf(stderr, "the simulated camera did not connect\n");
        return 1;
    }
    rig = &live;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rig = nullptr;
    return 0;
}

#include "live_bench.moc"
