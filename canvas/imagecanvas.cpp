#include "canvas/imagecanvas.h"

#include "canvas/osdprocessor.h"

#include <QFont>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPainter>
#include <QTextEdit>
#include <QThread>
#include <QTransform>

#include <libyuv/scale_argb.h>

#include <emmintrin.h>
#include <tmmintrin.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace {

// The main window's background as an opaque RGB32 picture, made once.
QImage backgroundPicture()
{
    static const QImage picture = QImage(QStringLiteral(":/icons/Background/MAIN_WINDOWS.png"))
                                      .convertToFormat(QImage::Format_RGB32);
    return picture;
}

// The colour of a 1/256 of the way from a to b, on all four bytes of the words at once (two
// 16-bit lanes per half). The weights sum to 256, so equal pixels stay exactly what they are.
inline quint32 interpolate(quint32 a, quint32 b, quint32 towardB)
{
    const quint32 towardA = 256 - towardB;
    const quint32 low =
        (((a & 0x00ff00ffu) * towardA + (b & 0x00ff00ffu) * towardB + 0x00800080u) >> 8) &
        0x00ff00ffu;
    const quint32 high =
        (((a >> 8) & 0x00ff00ffu) * towardA + ((b >> 8) & 0x00ff00ffu) * towardB + 0x00800080u) &
        0xff00ff00u;
    return low | high;
}

// For each target position of a run of targetCount, the source position under its centre in
// 1/256 pixels: the first of the two source pixels, the second (clamped) and the weight of the
// second.
struct Taps
{
    std::vector<int> first;
    std::vector<int> second;
    std::vector<quint32> weight;
};

Taps bilinearTaps(int sourceCount, int targetCount)
{
    Taps taps;
    taps.first.resize(size_t(targetCount));
    taps.second.resize(size_t(targetCount));
    taps.weight.resize(size_t(targetCount));
    for (int i = 0; i < targetCount; ++i) {
        const qint64 position =
            std::max<qint64>(0, (qint64(2 * i + 1) * sourceCount * 128) / targetCount - 128);
        int first = int(position >> 8);
        quint32 weight = quint32(position & 255);
        if (first >= sourceCount - 1) {
            first = sourceCount - 1;
            weight = 0;
        }
        taps.first[size_t(i)] = first;
        taps.second[size_t(i)] = std::min(first + 1, sourceCount - 1);
        taps.weight[size_t(i)] = weight;
    }
    return taps;
}

// One row of pixels blended a towardB / 256 of the way from row a to row b, four pixels at a
// time as 16-bit lanes; the same rounding as interpolate().
void blendRows(const quint32 *a, const quint32 *b, quint32 *out, int width, quint32 towardB)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightA = _mm_set1_epi16(short(256 - towardB));
    const __m128i weightB = _mm_set1_epi16(short(towardB));
    const __m128i half = _mm_set1_epi16(128);
    auto blend = [&](__m128i pa, __m128i pb) {
        const __m128i sum =
            _mm_add_epi16(_mm_mullo_epi16(pa, weightA), _mm_mullo_epi16(pb, weightB));
        return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + x));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + x));
        const __m128i low = blend(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
        const __m128i high = blend(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_packus_epi16(low, high));
    }
    for (; x < width; ++x)
        out[x] = interpolate(a[x], b[x], towardB);
}

// The weights of the SSSE3 step across: (128 - w, w) for each of a pixel's four bytes, w the
// pair's weight in 1/128 and kept within 1 .. 127 (pmaddubsw weighs by signed bytes; a pixel
// position moves by at most 1/128 of a pixel). They sum to 128, so a plain colour stays exact.
quint64 acrossWeightBytes(quint32 weight)
{
    const quint64 w = std::clamp<quint32>((weight + 1) >> 1, 1, 127);
    return ((w << 8) | (128 - w)) * 0x0001000100010001ull;
}

// Target pixels x and x + 1 as 16-bit lanes: their pairs' bytes interleaved (a.B b.B a.G b.G
// ... of one pair, then the next), weighed and rounded.
__attribute__((target("ssse3"))) inline __m128i twoAcross(const quint32 *row, const int *first,
                                                          const quint64 *weights, int x)
{
    const __m128i interleave = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i pairs =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + first[x])),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + first[x + 1])));
    const __m128i weighed =
        _mm_maddubs_epi16(_mm_shuffle_epi8(pairs, interleave),
                          _mm_loadu_si128(reinterpret_cast<const __m128i *>(weights + x)));
    return _mm_srli_epi16(_mm_add_epi16(weighed, _mm_set1_epi16(64)), 7);
}

// Pixels from .. to - 1 of a row across, each from its pair at first[x] and first[x] + 1 with
// the weights of acrossWeightBytes(): pmaddubsw weighs both pixels of a pair, byte by byte, in
// one step, two target pixels a register.
__attribute__((target("ssse3"))) void scaleAcrossShuffled(const quint32 *row, quint32 *out,
                                                          const int *first, const quint64 *weights,
                                                          int from, int to)
{
    int x = from;
    for (; x + 4 <= to; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x),
                         _mm_packus_epi16(twoAcross(row, first, weights, x),
                                          twoAcross(row, first, weights, x + 2)));
    for (; x < to; ++x) {
        const quint32 a = row[first[x]];
        const quint32 b = row[first[x] + 1];
        const quint32 w = quint32(weights[x] >> 8) & 0xff;
        quint32 pixel = 0;
        for (int shift = 0; shift < 32; shift += 8)
            pixel |= ((((a >> shift) & 0xff) * (128 - w) + ((b >> shift) & 0xff) * w + 64) >> 7)
                     << shift;
        out[x] = pixel;
    }
}

// Bilinear scaling of RGB32 pictures: for each target row the two source rows are blended
// (whole rows, in SIMD), then the blended row is scaled across, by scaleAcrossShuffled() where the
// processor has SSSE3. Without it each target pixel takes a pair of neighbours with one load,
// spread to 16-bit lanes as (a, b) per colour byte, so that one multiply-add weighs both; the
// same rounding as interpolate().
void scaleBilinear(const QImage &source, QImage &target)
{
    const int sourceWidth = source.width();
    const int targetWidth = target.width();
    const Taps across = bilinearTaps(sourceWidth, targetWidth);
    const Taps down = bilinearTaps(source.height(), target.height());
    std::vector<quint32> blended(static_cast<size_t>(sourceWidth));
    const int *first = across.first.data();
    const quint32 *weight = across.weight.data();
    // The pixels whose pair lies inside the row; the ones after clamp to the last pixel.
    int paired = targetWidth;
    while (paired > 0 && first[paired - 1] + 1 >= sourceWidth)
        --paired;
    // Where the processor has SSSE3's byte shuffles, the step across is theirs (more than twice
    // as fast), in 1/128 rather than 1/256; otherwise each target pixel's pair of weights
    // (256 - w, w) is two 16-bit halves, for every colour.
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    std::vector<quint64> weightBytes;
    std::vector<quint32> pairWeights;
    if (shuffles) {
        weightBytes.resize(size_t(targetWidth));
        for (int x = 0; x < targetWidth; ++x)
            weightBytes[size_t(x)] = acrossWeightBytes(weight[x]);
    } else {
        pairWeights.resize(size_t(targetWidth));
        for (int x = 0; x < targetWidth; ++x)
            pairWeights[size_t(x)] = (weight[x] << 16) | (256 - weight[x]);
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(128);
    for (int y = 0; y < target.height(); ++y) {
        const quint32 towardLower = down.weight[size_t(y)];
        const quint32 *row =
            reinterpret_cast<const quint32 *>(source.constScanLine(down.first[size_t(y)]));
        if (towardLower != 0) {
            blendRows(
                row,
                reinterpret_cast<const quint32 *>(source.constScanLine(down.second[size_t(y)])),
                blended.data(), sourceWidth, towardLower);
            row = blended.data();
        }
        quint32 *out = reinterpret_cast<quint32 *>(target.scanLine(y));
        // One pixel's four colours, each the weighted sum of its pair, in 32-bit lanes.
        auto weighed = [&](int x) {
            const __m128i pair = _mm_unpacklo_epi8(
                _mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + first[x])), zero);
            const __m128i lanes = _mm_unpacklo_epi16(pair, _mm_unpackhi_epi64(pair, pair));
            return _mm_srli_epi32(
                _mm_add_epi32(_mm_madd_epi16(lanes, _mm_set1_epi32(int(pairWeights[size_t(x)]))),
                              half),
                8);
        };
        int x = 0;
        if (shuffles) {
            scaleAcrossShuffled(row, out, first, weightBytes.data(), 0, paired);
            x = paired;
        }
        for (; x + 4 <= paired; x += 4) {
            const __m128i low = _mm_packs_epi32(weighed(x), weighed(x + 1));
            const __m128i high = _mm_packs_epi32(weighed(x + 2), weighed(x + 3));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_packus_epi16(low, high));
        }
        for (; x < targetWidth; ++x)
            out[x] = interpolate(row[first[x]], row[across.second[size_t(x)]], weight[x]);
    }
}

} // namespace

// Construction, intake and painting. The pipeline itself is in imagecanvaspipeline.cpp, the view
// transform in imagecanvasview.cpp, the tools in imagecanvastools.cpp, the byte loops of masks
// and effects in imagecanvaseffects.cpp and the snapshot step in imagecanvassnapshot.cpp.

ImageCanvas::ImageCanvas(QWidget *parent) : QWidget(parent)
{
    // The canvas paints every pixel of itself (picture, black bars, frame): what lies under it
    // is not painted first with every frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    textEdit = new QTextEdit(this);
    textEdit->hide();
    textEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // Clear, so that the page shows around the letters while they are typed on it.
    textEdit->setFrameShape(QFrame::NoFrame);
    textEdit->setStyleSheet(QStringLiteral("QTextEdit { border: none; background: transparent; }"));
    textEdit->viewport()->setAutoFillBackground(false);
    textEdit->installEventFilter(this);

    setFont(QFont(QStringLiteral("Arial"), 18));
    fontFace = font().family();
    fontSize = font().pointSize();

    connect(this, &ImageCanvas::updateFromWorker, this, QOverload<>::of(&QWidget::update),
            Qt::QueuedConnection);

    // The background until a source gives a picture: one picture that every canvas shares.
    QImage background = backgroundPicture();
    runPipeline(adoptingIntake(background));

    autoRefreshTimer.setInterval(40);
    connect(&autoRefreshTimer, &QTimer::timeout, this, &ImageCanvas::autoRefresh);

    if (parent)
        connect(this, SIGNAL(streamFrameUpdate()), parent, SLOT(streamFrameUpdate()));
}

ImageCanvas::~ImageCanvas() = default;

void ImageCanvas::imageCaptured(const QImage &image)
{
    takePicture(image, false);
}

void ImageCanvas::yuvPictureCaptured(const YuvPicture &picture)
{
    if (picture.isNull()) {
        runPipeline(Intake());
        return;
    }
    Intake intake;
    intake.width = picture.width;
    intake.height = picture.height;
    intake.firstRow = picture.planes[0];
    intake.stride = picture.strides[0];
    intake.yuv = &picture;
    runPipeline(intake);
}

void ImageCanvas::takePicture(const QImage &image, bool argbLayout)
{
    if (image.isNull()) {
        // An empty picture: the pipeline resets the view and the layer and keeps nothing.
        runPipeline(Intake());
        return;
    }
    Intake intake;
    intake.width = image.width();
    intake.height = image.height();
    intake.argbLayout = argbLayout;
    // RGB32 (and ARGB32, whose alpha the conversion to RGB888 drops) are read as they are;
    // every other format goes through RGB888, as the pipeline sees whole pictures.
    QImage converted;
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        converted = image;
        intake.words = true;
    } else if (image.format() == QImage::Format_RGB888) {
        converted = image;
    } else {
        converted = image.convertToFormat(QImage::Format_RGB888);
    }
    if (converted.isNull())
        return;
    intake.firstRow = converted.constBits();
    intake.stride = converted.bytesPerLine();
    runPipeline(intake);
}

void ImageCanvas::imageCaptured(void *data, int width, int height, bool flipVertical, bool argb32)
{
    captureRaw(data, width, height, flipVertical, argb32, argb32);
}

void ImageCanvas::captureRaw(void *data, int width, int height, bool flipVertical, bool argb32,
                             bool argbWeights)
{
    if (!data || width <= 0 || height <= 0)
        return;
    uchar *bytes = static_cast<uchar *>(data);
    const qint64 pixelBytes = argb32 ? 4 : 3;
    const qint64 rowBytes = qint64(width) * pixelBytes;
    Intake intake;
    // The pipeline sets the alpha bytes while it takes the picture in, before it uses it.
    intake.alphaInPlace = argb32;
    intake.width = width;
    intake.height = height;
    intake.words = argb32;
    intake.argbLayout = argbWeights;
    intake.firstRow = flipVertical ? bytes + rowBytes * (height - 1) : bytes;
    intake.stride = flipVertical ? -rowBytes : rowBytes;
    intake.writeBack = bytes;
    intake.writeFlipped = flipVertical;
    runPipeline(intake);
}

void ImageCanvas::startAutoRefresh()
{
    if (QThread::currentThread() == thread()) {
        autoRefreshTimer.start();
        // The board's mode begins: its page is there even while the window is not on the
        // screen (sharing, the outputs).
        makePlainPageAgain();
    } else
        QMetaObject::invokeMethod(&autoRefreshTimer, QOverload<>::of(&QTimer::start),
                                  Qt::QueuedConnection);
}

void ImageCanvas::stopAutoRefresh()
{
    if (QThread::currentThread() == thread()) {
        autoRefreshTimer.stop();
        letPlainPageGo();
    } else
        QMetaObject::invokeMethod(&autoRefreshTimer, &QTimer::stop, Qt::QueuedConnection);
}

void ImageCanvas::streamImageCaptured(void *data, int width, int height, bool flipVertical,
                                      bool argb32)
{
    emit streamFrameUpdate();
    imageCaptured(data, width, height, flipVertical, argb32);
}

void ImageCanvas::cameraFrameCaptured(void *data, int width, int height)
{
    emit streamFrameUpdate();
    captureRaw(data, width, height, false, true, false);
}

ImageCanvas::Intake ImageCanvas::adoptingIntake(QImage &picture)
{
    Intake intake;
    intake.width = picture.width();
    intake.height = picture.height();
    intake.words = true;
    intake.firstRow = picture.constBits();
    intake.stride = picture.bytesPerLine();
    intake.adopt = &picture;
    return intake;
}

QImage ImageCanvas::cameraPictureCaptured(QImage &picture, const QRect &decoded)
{
    if (picture.isNull() || picture.format() != QImage::Format_RGB32 ||
        picture.bytesPerLine() != qint64(picture.width()) * 4)
        return ICaptureCB::cameraPictureCaptured(picture, decoded);
    emit streamFrameUpdate();
    Intake intake = adoptingIntake(picture);
    intake.adoptDecoded = decoded;
    QImage processed;
    intake.processed = &processed;
    runPipeline(intake);
    return processed;
}

bool ImageCanvas::wantsCameraFrame(QSize size)
{
    // Never waits for the lock, which a picture being processed holds: that frame is wanted.
    if (!mutex.tryLock())
        return true;
    const bool still = holdsFrozenFrame(size) && !composer;
    const bool wanted = !still || currentRevision() != processedRevision || snapshotDue();
    mutex.unlock();
    return wanted;
}

QRect ImageCanvas::cameraFrameRegion(QSize size)
{
    if (mutex.tryLock()) {
        const QRect part = noteFrameRegion(size);
        mutex.unlock();
        return part;
    }
    const quint64 packed = lastFrameRegion.load(std::memory_order_relaxed);
    const QRect whole(QPoint(0, 0), size);
    if (packed == 0)
        return whole;
    return QRect(int(packed & 0xffff), int(packed >> 16 & 0xffff), int(packed >> 32 & 0xffff),
                 int(packed >> 48 & 0xffff)) &
           whole;
}

void ImageCanvas::setWholeFramesWanted(bool on)
{
    QMutexLocker locker(&mutex);
    wholeFramesWanted = on;
    noteFrameRegion(frameSize);
}

void ImageCanvas::cameraFrameSkipped()
{
    emit streamFrameUpdate();
}

void ImageCanvas::setDrawingBoardMode(bool on)
{
    drawingBoardMode = on;
    // The board leaves the window's own background around its page.
    setAttribute(Qt::WA_OpaquePaintEvent, !on);
}

void ImageCanvas::fillCanvas(const QColor &color)
{
    QImage plain(1280, 720, QImage::Format_RGB888);
    plain.fill(color);
    plainPageColour = color;
    imageCaptured(plain);
    letPlainPageGo();
}

void ImageCanvas::autoRefresh()
{
    QImage picture;
    bool argbLayout = false;
    {
        QMutexLocker locker(&mutex);
        // No picture to process: processing none would forget the size, and the drawing with it.
        if (pictureReleased)
            return;
        if (currentRevision() == processedRevision && !snapshotDue()) {
            // The picture would come out the same: only overlays that changed since they were
            // painted (one appearing or expiring, the recording clock's second) are painted again.
            if (osd && osd->paintState() != paintedOverlays)
                update();
            // No frame for a while (a paused film, a still): the spare screen picture waits
            // for nothing.
            if (++quietTicks == QUIET_TICKS_BEFORE_SPARE_GOES)
                spareScreenImage = QImage();
            return;
        }
        // A view that reads a part of the picture that the camera's last frame did not decode
        // waits a few ticks for the next frame, which is decoded for it.
        if (!sourceWhole() && !sourceDecoded.contains(frameRegionNow(sourceImage.size())) &&
            ++missedTicks <= MISSED_TICKS_BEFORE_SHOWN)
            return;
        picture = sourceImage;
        argbLayout = sourceArgbLayout;
    }
    // Again with the weights the picture came in with, so that its greys stay as they were.
    takePicture(picture, argbLayout);
}

bool ImageCanvas::PipelineInputs::operator==(const PipelineInputs &other) const
{
    return sourceKey == other.sourceKey && layerKey == other.layerKey &&
           layerDirty == other.layerDirty && rotation == other.rotation && scale == other.scale &&
           viewportOffset == other.viewportOffset && maskMode == other.maskMode &&
           effectMode == other.effectMode && frozen == other.frozen &&
           argbLayout == other.argbLayout && frameSize == other.frameSize &&
           composer == other.composer;
}

quint64 ImageCanvas::currentRevision() const
{
    PipelineInputs now;
    now.sourceKey = sourceImage.cacheKey();
    now.layerKey = drawingLayer.cacheKey();
    now.layerDirty = layerDirty;
    now.rotation = rotation;
    now.scale = scale;
    now.viewportOffset = viewportOffset;
    now.maskMode = maskMode;
    now.effectMode = effectMode;
    now.frozen = frozen;
    now.argbLayout = sourceArgbLayout;
    now.frameSize = frameSize;
    now.composer = composer;
    if (!(now == seenInputs)) {
        seenInputs = now;
        ++inputRevision;
    }
    return inputRevision;
}

quint64 ImageCanvas::revision() const
{
    QMutexLocker locker(&mutex);
    return currentRevision();
}

QImage ImageCanvas::currentImage() const
{
    QMutexLocker locker(&mutex);
    return currentFrame.copy();
}

QImage ImageCanvas::ownImage() const
{
    QMutexLocker locker(&mutex);
    return displayImage.copy();
}

QImage ImageCanvas::sourcePicture(int *quarterTurns) const
{
    QMutexLocker locker(&mutex);
    if (quarterTurns)
        *quarterTurns = turns();
    return sourceWhole() ? sourceImage : QImage();
}

QSize ImageCanvas::plainSize() const
{
    QMutexLocker locker(&mutex);
    return sourceImage.isNull() ? QSize() : turnedSize(turns());
}

QImage ImageCanvas::plainImage() const
{
    int quarterTurns = 0;
    const QImage source = sourcePicture(&quarterTurns);
    if (quarterTurns == 0 || source.isNull())
        return source;
    // Turned outside the lock: the shared picture stays as it is while the pipeline goes on.
    return source.transformed(QTransform().rotate(90 * quarterTurns));
}

QSize ImageCanvas::screenSize(const QSize &pictureSize, const QSize &area)
{
    if (pictureSize.isEmpty())
        return QSize();
    const double f = std::min(double(area.width()) / pictureSize.width(),
                              double(area.height()) / pictureSize.height());
    return QSize(int(pictureSize.width() * f), int(pictureSize.height() * f));
}

QImage ImageCanvas::scaledForScreen(const QImage &picture, const QSize &size, QImage *reuse)
{
    if (picture.isNull() || size.isEmpty())
        return QImage();
    if (size == picture.size())
        return picture;
    QImage source = picture;
    if (source.format() != QImage::Format_RGB32)
        source = source.convertToFormat(QImage::Format_RGB32);
    QImage result;
    if (reuse && reuse->size() == size && reuse->format() == QImage::Format_RGB32 &&
        reuse->isDetached())
        std::swap(result, *reuse);
    else
        result = QImage(size, QImage::Format_RGB32);
    if (source.isNull() || result.isNull())
        return QImage();

    // Each halving averages whole 2 x 2 blocks (libyuv); the halves are kept per thread for the
    // next picture, in a deque because current points into it while it grows. What is left,
    // less than a halving, is bilinear, which then still takes every source pixel into account.
    // libyuv's own bilinear step is not used: its weights sum to 127/128, which dims white to 253.
    // A halving that falls short of the size asked for by at most 1 / SCREEN_HALVING_SLACK is
    // taken too and the bilinear step enlarges that little: cheaper than a pass at twice the
    // size, and as sharp at the screen's size. Two halvings in a row are one pass, which reads
    // the picture once and keeps the half it would write in the cache (libyuv's 4 x 4 box is
    // two 2 x 2 boxes, to the bit).
    int halvings = 0;
    for (QSize reduced = source.size();; ++halvings) {
        const QSize half(reduced.width() / 2, reduced.height() / 2);
        if (half.width() >= size.width() && half.height() >= size.height()) {
            reduced = half;
            continue;
        }
        const auto within = [](int made, int asked) {
            return made * SCREEN_HALVING_SLACK >= asked * (SCREEN_HALVING_SLACK - 1);
        };
        if (within(half.width(), size.width()) && within(half.height(), size.height()))
            ++halvings;
        break;
    }
    thread_local std::deque<QImage> halves;
    const QImage *current = &source;
    size_t level = 0;
    while (halvings > 0) {
        const int factor = halvings >= 2 ? 4 : 2;
        halvings -= factor / 2;
        const QSize reducedSize(current->width() / factor, current->height() / factor);
        // A reduction that gives the size asked for is written into the result itself.
        QImage *reduced = &result;
        if (reducedSize != size) {
            if (halves.size() <= level)
                halves.resize(level + 1);
            reduced = &halves[level];
            if (reduced->size() != reducedSize)
                *reduced = QImage(reducedSize, QImage::Format_RGB32);
            if (reduced->isNull())
                return QImage();
        }
        libyuv::ARGBScale(current->constBits(), current->bytesPerLine(),
                          reducedSize.width() * factor, reducedSize.height() * factor,
                          reduced->bits(), reduced->bytesPerLine(), reducedSize.width(),
                          reducedSize.height(), libyuv::kFilterBox);
        current = reduced;
        ++level;
    }
    if (current == &result)
        return result;
    scaleBilinear(*current, result);
    return result;
}

QImage ImageCanvas::prepareScreenImage(const QImage &picture, quint64 serial, const QSize &area)
{
    const QSize size = screenSize(picture.size(), area);
    QImage scaled;
    if (area.isValid() && !size.isEmpty() && size != picture.size()) {
        QImage reuse;
        {
            QMutexLocker locker(&mutex);
            std::swap(reuse, spareScreenImage);
        }
        scaled = scaledForScreen(picture, size, &reuse);
    }
    QMutexLocker locker(&mutex);
    // A newer picture has come meanwhile: its own scaling replaces this one.
    if (serial == displaySerial) {
        spareScreenImage = scaled.isNull() ? QImage() : screenImage;
        screenImage = scaled;
        screenSerial = serial;
    } else if (spareScreenImage.isNull()) {
        spareScreenImage = scaled;
    }
    return scaled;
}

void ImageCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int ww = width();
    const int wh = height();
    const QSize area = size();
    QImage picture;
    QImage screen;
    quint64 serial = 0;
    bool scaleNow = false;
    bool board = false;
    QSize target;
    {
        // Only the pictures are taken here; the drawing runs without the lock.
        QMutexLocker locker(&mutex);
        paintArea = area;
        board = drawingBoardMode;
        picture = displayImage;
        serial = displaySerial;
        target = screenSize(picture.size(), area);
        if (!target.isEmpty() && target != picture.size()) {
            // The last scaling, unless it is out of date and no fresh one is on its way.
            const bool fresh = screenSerial == serial;
            const bool coming = pendingSerial == serial && pendingArea == area;
            if (screenImage.size() == target && (fresh || coming))
                screen = screenImage;
            else
                scaleNow = true;
        }
    }
    if (scaleNow)
        screen = prepareScreenImage(picture, serial, area);

    const QRect background(2, 2, ww - 4, wh - 4);
    const QRect pictureRect(QPoint((ww - target.width()) / 2, (wh - target.height()) / 2), target);
    if (!board) {
        // Black around the picture only: the picture is opaque and covers the rest.
        for (const QRect &bar : QRegion(background).subtracted(QRegion(pictureRect)))
            painter.fillRect(bar, Qt::black);
    }
    if (!target.isEmpty()) {
        const QPoint origin = pictureRect.topLeft();
        if (!screen.isNull())
            painter.drawImage(origin, screen);
        else if (target == picture.size())
            painter.drawImage(origin, picture);
        else
            painter.drawImage(QRect(origin, target), picture);
    }
    {
        QMutexLocker locker(&mutex);
        paintOverlays(&painter);
    }
    // The frame as four filled bars: cheaper than a stroked rectangle, and every pixel of the
    // edge is the canvas's own, so nothing under it needs painting.
    const int thickness = highlighted ? 4 : 2;
    const QColor frame(highlighted ? QColor(0x3d, 0x9b, 0xe9) : QColor(0x48, 0x48, 0x48));
    painter.fillRect(QRect(0, 0, ww, thickness), frame);
    painter.fillRect(QRect(0, wh - thickness, ww, thickness), frame);
    painter.fillRect(QRect(0, thickness, thickness, wh - 2 * thickness), frame);
    painter.fillRect(QRect(ww - thickness, thickness, thickness, wh - 2 * thickness), frame);
}

void ImageCanvas::hideEvent(QHideEvent *)
{
    {
        QMutexLocker locker(&mutex);
        paintArea = QSize();
        // A hidden canvas keeps no picture for a screen it is not on; the next paint scales
        // anew.
        screenImage = QImage();
        spareScreenImage = QImage();
        screenSerial = 0;
    }
    letPlainPageGo();
}

void ImageCanvas::showEvent(QShowEvent *)
{
    makePlainPageAgain();
}

void ImageCanvas::letPlainPageGo()
{
    // The drawing board's page is plain: a board neither on the screen nor the mode shown
    // holds none, and makes it again when it shows; the drawing, undo and view stay meanwhile.
    if (drawingBoardMode && plainPageColour.isValid() && !isVisible() &&
        !autoRefreshTimer.isActive())
        releasePicture();
}

void ImageCanvas::makePlainPageAgain()
{
    if (drawingBoardMode && plainPageColour.isValid() && isPictureReleased())
        fillCanvas(plainPageColour);
}

void ImageCanvas::releasePicture()
{
    QMutexLocker locker(&mutex);
    sourceImage = QImage();
    currentFrame = QImage();
    displayImage = QImage();
    viewImage = QImage();
    fitImage = QImage();
    screenImage = QImage();
    spareScreenImage = QImage();
    screenSerial = 0;
    pictureReleased = true;
}

bool ImageCanvas::isPictureReleased() const
{
    QMutexLocker locker(&mutex);
    return pictureReleased;
}

QSize ImageCanvas::screenPictureSize() const
{
    QMutexLocker locker(&mutex);
    return screenImage.size();
}

QImage ImageCanvas::screenPicture() const
{
    QMutexLocker locker(&mutex);
    return screenImage;
}

void ImageCanvas::paintOverlays(QPainter *painter)
{
    if (!osd)
        return;
    osd->postPaint(painter);
    paintedOverlays = osd->paintState();
}
