#include "canvas/imagecanvas.h"

#include "canvas/ipicturecomposer.h"
#include "canvas/ipicturetap.h"

#include <QMutexLocker>
#include <QPainter>

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>

#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

// The per-frame pipeline. Its order is fixed: freeze, size change, rotation, drawing layer,
// effect, view cut-out, mask, fit, snapshot, keep, write-back, scaling for the screen, repaint
// request.
//
// Internally every picture is RGB32 (0xFFRRGGBB words): the layer blends onto it, the nearest-
// pixel loops move whole words and painting scales it without a conversion. The pixel values are
// exactly those of the caller's layout, every pixel stays opaque, and only the black-and-white
// weights depend on the layout the picture came in (kept with the source picture).
//
// Only the part of the turned picture that the view shows is ever turned, annotated and treated
// (widened to whole 8 x 8 blocks for the mosaic, whose blocks start at the turned picture's top-
// left corner): the rest could not be seen in the result.

namespace {

constexpr quint32 opaqueBlack = 0xff000000u;

// The largest picture the pipeline takes: its RGB32 buffer must be allocatable as one QImage.
constexpr qint64 largestPictureBytes = INT_MAX;

// Makes picture a width x height RGB32 picture held by nobody else, reusing its buffer when it
// already is one (so that no frame pays for a fresh allocation); fresh, when given, says whether
// the buffer is a new one. False if it cannot be allocated.
bool ensureWorking(QImage &picture, int width, int height, bool *fresh = nullptr)
{
    const bool reused = picture.width() == width && picture.height() == height &&
                        picture.format() == QImage::Format_RGB32 && picture.isDetached();
    if (!reused)
        picture = QImage(width, height, QImage::Format_RGB32);
    if (fresh)
        *fresh = !reused;
    return !picture.isNull();
}

void fillWords(uchar *firstPixel, qint64 bytesPerLine, int width, int height, quint32 value)
{
    for (int y = 0; y < height; ++y) {
        quint32 *row = reinterpret_cast<quint32 *>(firstPixel + y * bytesPerLine);
        std::fill(row, row + width, value);
    }
}

// One row of 4-byte words made opaque into out; with backInto set, the opaque words also go
// back into that row (the caller's buffer), but only where a word was not opaque already, so
// that a buffer that needs nothing is only read.
void opaqueWords(const uchar *in, quint32 *out, uchar *backInto, int width)
{
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    const __m128i *source = reinterpret_cast<const __m128i *>(in);
    __m128i *target = reinterpret_cast<__m128i *>(out);
    __m128i *back = reinterpret_cast<__m128i *>(backInto);
    int x = 0;
    // Sixteen pixels a step: four vectors, one test whether any of them was not opaque.
    for (; x + 16 <= width; x += 16, source += 4, target += 4) {
        const __m128i w0 = _mm_loadu_si128(source);
        const __m128i w1 = _mm_loadu_si128(source + 1);
        const __m128i w2 = _mm_loadu_si128(source + 2);
        const __m128i w3 = _mm_loadu_si128(source + 3);
        const __m128i o0 = _mm_or_si128(w0, alpha);
        const __m128i o1 = _mm_or_si128(w1, alpha);
        const __m128i o2 = _mm_or_si128(w2, alpha);
        const __m128i o3 = _mm_or_si128(w3, alpha);
        _mm_storeu_si128(target, o0);
        _mm_storeu_si128(target + 1, o1);
        _mm_storeu_si128(target + 2, o2);
        _mm_storeu_si128(target + 3, o3);
        if (back) {
            const __m128i same =
                _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(w0, o0), _mm_cmpeq_epi32(w1, o1)),
                              _mm_and_si128(_mm_cmpeq_epi32(w2, o2), _mm_cmpeq_epi32(w3, o3)));
            if (_mm_movemask_epi8(same) != 0xffff) {
                _mm_storeu_si128(back, o0);
                _mm_storeu_si128(back + 1, o1);
                _mm_storeu_si128(back + 2, o2);
                _mm_storeu_si128(back + 3, o3);
            }
            back += 4;
        }
    }
    for (; x < width; ++x) {
        quint32 word;
        std::memcpy(&word, in + qint64(x) * 4, 4);
        out[x] = word | 0xff000000u;
        if (backInto && out[x] != word)
            std::memcpy(backInto + qint64(x) * 4, &out[x], 4);
    }
}

// Each of width words twice into out: four words a step become eight in SIMD registers.
void doubleRow(const quint32 *in, quint32 *out, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * x),
                         _mm_unpacklo_epi32(words, words));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * x + 4),
                         _mm_unpackhi_epi32(words, words));
    }
    for (; x < width; ++x)
        out[2 * x] = out[2 * x + 1] = in[x];
}

// Each of width words factor times into out.
void repeatRow(const quint32 *in, quint32 *out, int width, int factor)
{
    for (int x = 0; x < width; ++x, out += factor) {
        const __m128i word = _mm_set1_epi32(int(in[x]));
        int i = 0;
        for (; i + 4 <= factor; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), word);
        for (; i < factor; ++i)
            out[i] = in[x];
    }
}

// The columns from .. to (not including) of a premultiplied row that hold any word other than
// 0, which is all that drawing it over a picture changes; (0, 0) for a row without any.
QPair<int, int> inkSpan(const quint32 *row, int width)
{
    const __m128i zero = _mm_setzero_si128();
    auto blank = [&](const quint32 *words) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(
                   _mm_loadu_si128(reinterpret_cast<const __m128i *>(words)), zero)) == 0xffff;
    };
    int first = 0;
    while (first + 4 <= width && blank(row + first))
        first += 4;
    while (first < width && row[first] == 0)
        ++first;
    if (first == width)
        return qMakePair(0, 0);
    int last = width;
    while (last - 4 >= first && blank(row + last - 4))
        last -= 4;
    while (row[last - 1] == 0)
        --last;
    return qMakePair(first, last);
}

} // namespace

void ImageCanvas::runPipeline(const Intake &intake)
{
    if (qint64(intake.width) * intake.height * 4 > largestPictureBytes) {
        setCallerAlpha(intake);
        return;
    }
    QImage shown;
    quint64 serial = 0;
    QSize area;
    {
        QMutexLocker locker(&mutex);
        // Let go of the last result first: the working pictures are then held by this canvas
        // alone and are rewritten in place.
        currentFrame = QImage();
        displayImage = QImage();
        pictureReleased = false;

        const QSize size(intake.width, intake.height);
        bool argbLayout = sourceArgbLayout;
        bool sourceFromCaller = false;
        bool alphaSet = false;
        if (!holdsFrozenFrame(size)) {
            alphaSet = takeIntoSource(intake);
            if (!alphaSet)
                sourceImage = QImage();
            argbLayout = sourceArgbLayout = intake.argbLayout;
            sourceFromCaller = intake.writeBack != nullptr;
        }
        // The caller's alpha bytes are set whether or not the picture was taken in.
        if (!alphaSet)
            setCallerAlpha(intake);
        if (sourceImage.size() != frameSize)
            applyNewFrameSize(sourceImage.size());

        // The next frames are decoded for the view as it is now.
        noteFrameRegion(size);
        missedTicks = 0;

        QImage result;
        bool writtenBack = false;
        if (!sourceImage.isNull()) {
            // A composition goes back into the caller's buffer whole, so the fitted rows may not
            // go back as they are scaled.
            Intake viewIntake = intake;
            if (composer)
                viewIntake.writeBack = nullptr;
            result = renderView(sourceImage, argbLayout, viewIntake, &writtenBack);
        }
        QImage handedOn = result;
        if (composer && !result.isNull()) {
            const QImage composed = composer->compose(result);
            if (!composed.isNull() && composed.size() == result.size())
                handedOn = composed;
        }
        if (!handedOn.isNull())
            takeDueSnapshot(handedOn);
        currentFrame = handedOn;
        displayImage = result;
        if (pictureTap && !handedOn.isNull())
            pictureTap->pictureProcessed(handedOn);
        shown = result;
        processedRevision = currentRevision();
        quietTicks = 0;
        serial = pendingSerial = ++displaySerial;
        area = pendingArea = paintArea;
        // A result that is the caller's own picture untouched is in the buffer already.
        const bool untouched = sourceFromCaller && handedOn.constBits() == sourceImage.constBits();
        if (intake.writeBack && handedOn.size() == size && !untouched && !writtenBack)
            writeBack(handedOn, intake);
        if (intake.processed)
            *intake.processed = handedOn;
        handedOn = QImage();
    }
    // Scaled for the screen here, outside the lock, so that painting only draws.
    prepareScreenImage(shown, serial, area);
    shown = QImage();
    emit updateFromWorker();
}

void ImageCanvas::setPictureTap(IPictureTap *tap)
{
    QMutexLocker locker(&mutex);
    pictureTap = tap;
}

void ImageCanvas::setComposer(IPictureComposer *newComposer)
{
    QMutexLocker locker(&mutex);
    composer = newComposer;
}

bool ImageCanvas::takeIntoSource(const Intake &intake)
{
    if (!intake.firstRow || intake.width <= 0 || intake.height <= 0) {
        sourceImage = QImage();
        return true;
    }
    const QRect whole(0, 0, intake.width, intake.height);
    if (intake.adopt) {
        sourceDecoded = intake.adoptDecoded.isNull() ? whole : intake.adoptDecoded & whole;
        // The decoded picture becomes the source picture; the previous one goes back to be
        // decoded into, unless someone else (a result still shown or handed on) holds it too.
        std::swap(sourceImage, *intake.adopt);
        QImage &given = *intake.adopt;
        if (given.size() != sourceImage.size() || given.format() != QImage::Format_RGB32 ||
            !given.isDetached())
            given = QImage();
        return true;
    }
    // The auto refresh hands the source picture itself back in: nothing to take.
    if (intake.words && intake.firstRow == sourceImage.constBits() &&
        intake.stride == sourceImage.bytesPerLine() &&
        sourceImage.size() == QSize(intake.width, intake.height) &&
        sourceImage.format() == QImage::Format_RGB32)
        return true;
    sourceDecoded = whole;
    if (!ensureWorking(sourceImage, intake.width, intake.height))
        return false;

    uchar *target = sourceImage.bits();
    const qint64 targetStride = sourceImage.bytesPerLine();
    if (intake.yuv)
        return intake.yuv->convertInto(target, targetStride);
    if (!intake.words) {
        // libyuv's SIMD shuffle: RAW is R, G, B in memory, ARGB the bytes of 0xAARRGGBB words.
        libyuv::RAWToARGB(intake.firstRow, int(intake.stride), target, int(targetStride),
                          intake.width, intake.height);
        return true;
    }
    const qint64 rowBytes = qint64(intake.width) * 4;
    for (int y = 0; y < intake.height; ++y) {
        const uchar *in = intake.firstRow + y * intake.stride;
        quint32 *out = reinterpret_cast<quint32 *>(target + y * targetStride);
        // A caller's ARGB32 buffer gets its alpha set in the same pass; a QImage's is only read.
        uchar *callerRow = nullptr;
        if (intake.alphaInPlace)
            callerRow =
                intake.writeBack + (intake.writeFlipped ? intake.height - 1 - y : y) * rowBytes;
        opaqueWords(in, out, callerRow, intake.width);
    }
    return true;
}

void ImageCanvas::applyNewFrameSize(const QSize &size)
{
    const QSize oldLayerSize = layerSize();
    frameSize = size;
    resizeLayer(oldLayerSize, layerSize());
    refitView();
}

QImage ImageCanvas::renderView(const QImage &picture, bool argbLayout, const Intake &intake,
                               bool *writtenBack)
{
    const int W = frameSize.width();
    const int H = frameSize.height();
    const int r = turns();
    const QSize turned = turnedSize(r);
    QRect cut;
    QRect region;
    viewCut(&cut, &region);
    const int cw = cut.width();
    const int ch = cut.height();

    const bool effectApplies = effectMode >= EffectBlackWhite && effectMode <= EffectMosaic;
    const bool maskApplies = maskMode >= MaskCircle && maskMode <= MaskTop;
    const bool layerApplies = layerDirty && drawingLayer.size() == turned;

    const bool treated = r != 0 || layerApplies || effectApplies || maskApplies;
    const bool fills = cw == W && ch == H;
    const bool mayWriteBack = intake.writeBack && QSize(intake.width, intake.height) == QSize(W, H);

    // The fit: the largest whole view that the frame holds, between black bars.
    int sw = W;
    int sh = H;
    if (!fills) {
        const double f = std::min(double(W) / cw, double(H) / ch);
        sw = std::min(W, int(cw * f));
        sh = std::min(H, int(ch * f));
        if (sw <= 0 || sh <= 0)
            return QImage();
    }
    const QRect placement((W - sw) / 2, (H - sh) / 2, sw, sh);
    bool fitFresh = false;

    // A fit at the view's own size (one zoom step of a turned 4:3 picture shows its middle
    // square 1:1): the view is treated straight into its place in the frame, with no picture of
    // its own and no scaling pass.
    if (treated && !fills && sw == cw && sh == ch && region == cut) {
        if (!ensureWorking(fitImage, W, H, &fitFresh))
            return QImage();
        viewImage = QImage();
        ensureBars(placement, fitFresh);
        std::function<void(int, int)> rowsFinished;
        if (mayWriteBack) {
            writeBackRows(fitImage, intake, 0, placement.top());
            writeBackRows(fitImage, intake, placement.bottom() + 1, H);
            rowsFinished = [this, &intake](int from, int to) {
                writeBackRows(fitImage, intake, from, to);
            };
            *writtenBack = true;
        }
        // Where the mask blackens whole columns of strips, the previous frame's buffer with the
        // same mask over the same place is black already.
        const bool blackKept = maskApplies && !fitFresh && maskBlackArea == placement &&
                               maskBlackMode == maskMode;
        treatRegion(picture, argbLayout, r, region, layerApplies, fitImage, placement.topLeft(),
                    maskApplies ? placement : QRect(), blackKept, rowsFinished);
        maskBlackArea = maskApplies ? placement : QRect();
        maskBlackMode = maskMode;
        return fitImage;
    }

    const QImage *view = &picture;
    QPoint cutInView = cut.topLeft();
    if (treated) {
        if (!ensureWorking(viewImage, region.width(), region.height()))
            return QImage();
        cutInView = cut.topLeft() - region.topLeft();
        treatRegion(picture, argbLayout, r, region, layerApplies, viewImage, QPoint(0, 0),
                    maskApplies ? QRect(cutInView, cut.size()) : QRect(), false, {});
        view = &viewImage;
    } else {
        // A working picture is kept only while the view needs it: back at the plain picture, a
        // turn, drawing, effect or mask no longer holds a picture's worth of memory.
        viewImage = QImage();
    }

    if (fills) {
        fitImage = QImage();
        if (view->size() == cut.size())
            return *view;
        return view->copy(QRect(cutInView, cut.size()));
    }

    if (!ensureWorking(fitImage, W, H, &fitFresh))
        return QImage();
    ensureBars(placement, fitFresh);
    maskBlackArea = QRect();
    const uchar *cutPixels = view->constBits() + qint64(cutInView.y()) * view->bytesPerLine() +
                             qint64(cutInView.x()) * 4;
    std::function<void(int)> rowFinished;
    if (mayWriteBack) {
        // The bars' rows above and below go back now, each scaled row as it is finished.
        writeBackRows(fitImage, intake, 0, placement.top());
        writeBackRows(fitImage, intake, placement.bottom() + 1, H);
        rowFinished = [this, &intake](int row) { writeBackRows(fitImage, intake, row, row + 1); };
        *writtenBack = true;
    }
    scaleNearest(cutPixels, view->bytesPerLine(), cw, ch, fitImage, placement, columnTable,
                 rowFinished);
    return fitImage;
}

void ImageCanvas::viewCut(QRect *cut, QRect *region) const
{
    const int W = frameSize.width();
    const int H = frameSize.height();
    const QSize turned = turnedSize(turns());
    const int tW = turned.width();
    const int tH = turned.height();
    const double s = scale > 0 ? scale : 1.0;

    // The view window in turned-picture pixels: at least one pixel, never outside the picture.
    const int cw = std::max(1, int(std::min<double>(tW, W / s)));
    const int ch = std::max(1, int(std::min<double>(tH, H / s)));
    const int left = int(std::clamp(viewportOffset.x() / s, 0.0, double(tW - cw)));
    const int top = int(std::clamp(viewportOffset.y() / s, 0.0, double(tH - ch)));
    *cut = QRect(left, top, cw, ch);
    *region = *cut;
    if (effectMode == EffectMosaic)
        *region = QRect(QPoint(left / 8 * 8, top / 8 * 8),
                        QPoint(std::min(tW, (left + cw + 7) / 8 * 8) - 1,
                               std::min(tH, (top + ch + 7) / 8 * 8) - 1));
}

QRect ImageCanvas::frameRegionNow(QSize size) const
{
    const QRect whole(QPoint(0, 0), size);
    if (frozen || wholeFramesWanted || size != frameSize || frameSize.isEmpty())
        return whole;
    QRect cut;
    QRect region;
    viewCut(&cut, &region);
    const int W = frameSize.width();
    const int H = frameSize.height();
    const int x = region.x();
    const int y = region.y();
    const int w = region.width();
    const int h = region.height();
    // Turned (tx, ty) is source (tx, ty), (W - 1 - tx, H - 1 - ty), (ty, H - 1 - tx) or
    // (W - 1 - ty, tx) for zero to three quarter turns (as fetchTurned() reads it).
    switch (turns()) {
    case 1:
        return QRect(y, H - x - w, h, w) & whole;
    case 2:
        return QRect(W - x - w, H - y - h, w, h) & whole;
    case 3:
        return QRect(W - y - h, x, h, w) & whole;
    default:
        return region & whole;
    }
}

QRect ImageCanvas::noteFrameRegion(QSize size)
{
    const QRect part = frameRegionNow(size);
    quint64 packed = 0;
    if (part != QRect(QPoint(0, 0), size) && size.width() <= 0xffff && size.height() <= 0xffff)
        packed = quint64(part.x()) | quint64(part.y()) << 16 | quint64(part.width()) << 32 |
                 quint64(part.height()) << 48;
    lastFrameRegion.store(packed, std::memory_order_relaxed);
    return part;
}

bool ImageCanvas::holdsFrozenFrame(QSize size) const
{
    // A frozen picture decoded only in part takes the next frame, which comes whole.
    return frozen && !sourceImage.isNull() && sourceImage.size() == size && sourceWhole();
}

bool ImageCanvas::sourceWhole() const
{
    return sourceImage.isNull() || sourceDecoded.contains(QRect(QPoint(0, 0), sourceImage.size()));
}

void ImageCanvas::treatRegion(const QImage &picture, bool argbLayout, int quarterTurns,
                              const QRect &region, bool layerApplies, QImage &target, QPoint origin,
                              const QRect &maskArea, bool blackKept,
                              const std::function<void(int from, int to)> &rowsFinished)
{
    // Strips of rows go through every step while they are still in the cache, instead of one
    // pass over the whole view per step. A strip's height is a multiple of the turn's 4 x 4 and
    // the mosaic's 8 x 8 blocks, so that every block starts where it would in the whole view.
    constexpr int stripRows = 32;
    uchar *targetBits = target.bits();
    const qint64 stride = target.bytesPerLine();
    const int rw = region.width();
    // Unturned and without drawing, a per-pixel effect is the pass that copies the region.
    const bool effectCopies = quarterTurns == 0 && !layerApplies;
    // Where the mask blackens a strip's columns in every one of its rows, they are only made
    // black: a view that is the masked area itself (no mosaic, whose blocks would then average
    // other pixels) is turned, drawn and treated in the columns that the mask leaves alone.
    const bool narrows = !maskArea.isEmpty() && maskArea.size() == region.size() &&
                         effectMode != EffectMosaic;
    QPainter painter;
    if (layerApplies)
        painter.begin(&target);
    for (int y0 = 0; y0 < region.height(); y0 += stripRows) {
        const int rows = std::min(stripRows, region.height() - y0);
        const int top = origin.y() + y0;
        uchar *out = targetBits + qint64(top) * stride + qint64(origin.x()) * 4;
        int keptFrom = 0;
        int keptTo = rw;
        if (narrows) {
            const QPair<int, int> kept =
                maskKept(rw, region.height(), maskMode, y0, y0 + rows);
            keptFrom = kept.first;
            keptTo = std::max(kept.first, kept.second);
            if (!blackKept) {
                fillWords(out, stride, keptFrom, rows, opaqueBlack);
                fillWords(out + qint64(keptTo) * 4, stride, rw - keptTo, rows, opaqueBlack);
            }
        }
        const QRect strip(region.x() + keptFrom, region.y() + y0, keptTo - keptFrom, rows);
        uchar *stripOut = out + qint64(keptFrom) * 4;
        if (strip.isEmpty()) {
            // Black all over: nothing to turn, draw, treat or mask.
        } else if (!effectCopies || !applyEffectCopying(picture, strip, stripOut, stride,
                                                        effectMode, argbLayout)) {
            // Without ink to lay over it first, a per-pixel effect goes on as the strip is turned.
            const QRect ink = layerApplies ? inkWithin(strip) : QRect();
            const bool treated =
                fetchTurned(picture, quarterTurns, strip, stripOut, stride,
                            ink.isEmpty() ? effectMode : int(EffectColor), argbLayout);
            if (!ink.isEmpty())
                painter.drawImage(origin + ink.topLeft() - region.topLeft(), drawingLayer, ink);
            if (!treated)
                applyEffect(stripOut, stride, strip.width(), rows, effectMode, argbLayout);
        }
        if (!maskArea.isEmpty()) {
            const int from = std::max(top, maskArea.top());
            const int to = std::min(top + rows, maskArea.bottom() + 1);
            if (from < to)
                applyMask(targetBits + qint64(maskArea.top()) * stride +
                              qint64(maskArea.left()) * 4,
                          stride, maskArea.width(), maskArea.height(), maskMode,
                          from - maskArea.top(), to - maskArea.top(), keptFrom, keptTo);
        }
        if (rowsFinished)
            rowsFinished(top, top + rows);
    }
}

QRect ImageCanvas::inkWithin(const QRect &part)
{
    if (drawingLayer.cacheKey() != layerInkKey || layerInk.size() != size_t(drawingLayer.height())) {
        layerInkKey = drawingLayer.cacheKey();
        layerInk.assign(size_t(drawingLayer.height()), qMakePair(0, 0));
        layerInkKnown.assign(size_t(drawingLayer.height()), false);
    }
    const QRect rows = part & drawingLayer.rect();
    int from = INT_MAX;
    int to = INT_MIN;
    int firstRow = INT_MAX;
    int lastRow = INT_MIN;
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        if (!layerInkKnown[size_t(y)]) {
            layerInk[size_t(y)] = inkSpan(
                reinterpret_cast<const quint32 *>(drawingLayer.constScanLine(y)),
                drawingLayer.width());
            layerInkKnown[size_t(y)] = true;
        }
        const QPair<int, int> span = layerInk[size_t(y)];
        const int first = std::max(span.first, rows.left());
        const int last = std::min(span.second, rows.right() + 1);
        if (first >= last)
            continue;
        from = std::min(from, first);
        to = std::max(to, last);
        firstRow = std::min(firstRow, y);
        lastRow = y;
    }
    if (from >= to)
        return QRect();
    return QRect(QPoint(from, firstRow), QPoint(to - 1, lastRow));
}

void ImageCanvas::ensureBars(const QRect &placement, bool fresh)
{
    // The pipeline alone writes into the fit picture, and only inside the placement: bars drawn
    // for the same placement into the same buffer are there still.
    if (!fresh && barsPlacement == placement)
        return;
    barsPlacement = placement;
    const int W = fitImage.width();
    const int H = fitImage.height();
    if (placement == fitImage.rect())
        return;
    // Opaque black bars around the fitted view.
    uchar *bits = fitImage.bits();
    const qint64 bpl = fitImage.bytesPerLine();
    const quint32 black = opaqueBlack;
    fillWords(bits, bpl, W, placement.top(), black);
    fillWords(bits + qint64(placement.bottom() + 1) * bpl, bpl, W, H - placement.bottom() - 1,
              black);
    fillWords(bits + qint64(placement.top()) * bpl, bpl, placement.left(), placement.height(),
              black);
    fillWords(bits + qint64(placement.top()) * bpl + qint64(placement.right() + 1) * 4, bpl,
              W - placement.right() - 1, placement.height(), black);
}

void ImageCanvas::writeBack(const QImage &result, const Intake &intake)
{
    writeBackRows(result, intake, 0, result.height());
}

void ImageCanvas::writeBackRows(const QImage &result, const Intake &intake, int from, int to)
{
    const int width = result.width();
    const int height = result.height();
    if (from >= to)
        return;
    const qint64 rowBytes = qint64(width) * (intake.words ? 4 : 3);
    if (!intake.words) {
        // Flipped, the rows go bottom up: a negative height reads the result that way.
        const int count = to - from;
        const int firstOut = intake.writeFlipped ? height - to : from;
        libyuv::ARGBToRAW(result.constScanLine(from), int(result.bytesPerLine()),
                          intake.writeBack + firstOut * rowBytes, int(rowBytes), width,
                          intake.writeFlipped ? -count : count);
        return;
    }
    for (int y = from; y < to; ++y) {
        // RGB32: every pixel is already 0xFFRRGGBB.
        uchar *out = intake.writeBack + (intake.writeFlipped ? height - 1 - y : y) * rowBytes;
        std::memcpy(out, result.constScanLine(y), size_t(rowBytes));
    }
}

void ImageCanvas::setCallerAlpha(const Intake &intake)
{
    if (!intake.alphaInPlace)
        return;
    const qint64 total = qint64(intake.width) * intake.height * 4;
    for (qint64 offset = 3; offset < total; offset += 4)
        intake.writeBack[offset] = 255;
}

bool ImageCanvas::fetchTurned(const QImage &source, int quarterTurns, const QRect &region,
                              uchar *targetBits, qint64 targetStride, int effect, bool argbLayout)
{
    const int W = source.width();
    const int H = source.height();
    const uchar *sourceBits = source.constBits();
    const qint64 sourceStride = source.bytesPerLine();
    const int rw = region.width();
    const int rh = region.height();
    auto sourceRow = [&](int y) {
        return reinterpret_cast<const quint32 *>(sourceBits + y * sourceStride);
    };
    auto targetRow = [&](int y) {
        return reinterpret_cast<quint32 *>(targetBits + y * targetStride);
    };

    if (quarterTurns == 0) {
        for (int y = 0; y < rh; ++y)
            std::memcpy(targetRow(y), sourceRow(region.y() + y) + region.x(), size_t(rw) * 4);
        return false;
    }
    if (quarterTurns == 2) {
        // turned (tx, ty) = source (W - 1 - tx, H - 1 - ty)
        for (int y = 0; y < rh; ++y) {
            const quint32 *in = sourceRow(H - 1 - (region.y() + y)) + (W - 1 - region.x());
            quint32 *out = targetRow(y);
            for (int x = 0; x < rw; ++x)
                out[x] = *(in - x);
        }
        return false;
    }
    // A quarter turn walks the source by columns. Blocks of 4 x 4 pixels are turned in SIMD
    // registers (four rows of the source become four columns of the target). Bands of up to 32
    // target rows are done four target columns at a time, each step reading one contiguous run
    // of the band's height from each of four source rows while the band's rows stay in the
    // cache; the source rows a few steps ahead are asked for early, as the hardware cannot guess
    // a walk across rows. The edges that fill no whole block go pixel by pixel.
    auto turnedPixel = [&](int x, int y) {
        const int tx = region.x() + x;
        const int ty = region.y() + y;
        // 1: turned (tx, ty) = source (ty, H - 1 - tx); 3: turned (tx, ty) = source (W - 1 - ty,
        // tx)
        return quarterTurns == 1 ? sourceRow(H - 1 - tx)[ty] : sourceRow(tx)[W - 1 - ty];
    };
    const int blockWidth = rw & ~3;
    const int blockHeight = rh & ~3;
    constexpr int band = 32;
    constexpr int prefetchAhead = 8;
    // The source row that turned column tx comes from, and the first source pixel of turned rows
    // ty .. ty + 3 in it (backwards for three quarters).
    auto columnSource = [&](int tx) {
        return quarterTurns == 1 ? sourceRow(H - 1 - tx) : sourceRow(tx);
    };
    auto firstInRow = [&](int ty) { return quarterTurns == 1 ? ty : W - 4 - ty; };
    // Black and white or the negative goes on the words while they are in registers, in SSE2
    // (its weights and floor as everywhere else); the edges get it after them.
    const bool greys = effect == EffectBlackWhite;
    const bool negates = effect == EffectNegative;
    const __m128i zero = _mm_setzero_si128();
    const __m128i greyWeights = argbLayout ? _mm_setr_epi16(5, 9, 2, 0, 5, 9, 2, 0)
                                           : _mm_setr_epi16(2, 9, 5, 0, 2, 9, 5, 0);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    const __m128i colours = _mm_set1_epi32(0x00ffffff);
    auto treated = [&](__m128i words) {
        if (negates)
            return _mm_xor_si128(words, colours);
        if (!greys)
            return words;
        // Each pixel's two weighed pairs, packed to 16 bits and added: (w0 b0 + w1 b1 + w2 b2).
        const __m128i low = _mm_madd_epi16(_mm_unpacklo_epi8(words, zero), greyWeights);
        const __m128i high = _mm_madd_epi16(_mm_unpackhi_epi8(words, zero), greyWeights);
        const __m128i grey =
            _mm_srli_epi32(_mm_madd_epi16(_mm_packs_epi32(low, high), ones), 4);
        return _mm_or_si128(_mm_or_si128(grey, _mm_slli_epi32(grey, 8)),
                            _mm_or_si128(_mm_slli_epi32(grey, 16), _mm_and_si128(words, alpha)));
    };
    for (int y0 = 0; y0 < blockHeight; y0 += band) {
        const int y1 = std::min(blockHeight, y0 + band);
        const int firstTy = region.y() + y0;
        const int lastTy = region.y() + y1 - 1;
        const int runStart = std::min(firstInRow(firstTy), firstInRow(lastTy - 3));
        const int runLength = y1 - y0;
        for (int x = 0; x < blockWidth; x += 4) {
            const int tx = region.x() + x;
            if (x + prefetchAhead < blockWidth) {
                for (int i = 0; i < 4; ++i) {
                    const quint32 *ahead = columnSource(tx + prefetchAhead + i) + runStart;
                    for (int p = 0; p < runLength; p += 16)
                        _mm_prefetch(reinterpret_cast<const char *>(ahead + p), _MM_HINT_T0);
                    _mm_prefetch(reinterpret_cast<const char *>(ahead + runLength - 1),
                                 _MM_HINT_T0);
                }
            }
            const quint32 *rows[4] = {columnSource(tx), columnSource(tx + 1), columnSource(tx + 2),
                                      columnSource(tx + 3)};
            for (int y = y0; y < y1; y += 4) {
                const int first = firstInRow(region.y() + y);
                // lanes[i] holds turned column x + i, rows y .. y + 3.
                __m128 lanes[4];
                for (int i = 0; i < 4; ++i) {
                    const __m128i words =
                        _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[i] + first));
                    lanes[i] = _mm_castsi128_ps(
                        quarterTurns == 1 ? words
                                          : _mm_shuffle_epi32(words, _MM_SHUFFLE(0, 1, 2, 3)));
                }
                _MM_TRANSPOSE4_PS(lanes[0], lanes[1], lanes[2], lanes[3]);
                for (int j = 0; j < 4; ++j)
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(targetRow(y + j) + x),
                                     treated(_mm_castps_si128(lanes[j])));
            }
        }
    }
    for (int y = 0; y < rh; ++y)
        for (int x = blockWidth; x < rw; ++x)
            targetRow(y)[x] = turnedPixel(x, y);
    for (int y = blockHeight; y < rh; ++y)
        for (int x = 0; x < blockWidth; ++x)
            targetRow(y)[x] = turnedPixel(x, y);
    if (greys || negates) {
        applyEffect(targetBits + qint64(blockWidth) * 4, targetStride, rw - blockWidth, rh, effect,
                    argbLayout);
        applyEffect(targetBits + qint64(blockHeight) * targetStride, targetStride, blockWidth,
                    rh - blockHeight, effect, argbLayout);
    }
    return greys || negates;
}

void ImageCanvas::scaleNearest(const uchar *firstPixel, qint64 bytesPerLine, int width, int height,
                               QImage &target, const QRect &placement,
                               std::vector<int> &columnTable,
                               const std::function<void(int targetRow)> &rowFinished)
{
    // Each target pixel takes the source pixel under its centre.
    const int sw = placement.width();
    const int sh = placement.height();
    columnTable.resize(size_t(sw));
    for (int x = 0; x < sw; ++x)
        columnTable[size_t(x)] = int((qint64(2 * x + 1) * width) / (qint64(2) * sw));
    // A whole enlargement (a zoomed view fitted into the frame mostly is one) takes source pixel
    // x / factor for target pixel x, the same as the table, without a lookup per pixel.
    const int factor = sw % width == 0 ? sw / width : 0;
    uchar *targetBits = target.bits();
    const qint64 targetStride = target.bytesPerLine();
    const int *columns = columnTable.data();
    int previousRow = -1;
    quint32 *previousOut = nullptr;
    for (int y = 0; y < sh; ++y) {
        const int sy = int((qint64(2 * y + 1) * height) / (qint64(2) * sh));
        quint32 *out =
            reinterpret_cast<quint32 *>(targetBits + qint64(placement.y() + y) * targetStride) +
            placement.x();
        if (sy == previousRow) {
            std::memcpy(out, previousOut, size_t(sw) * 4);
        } else {
            const quint32 *in = reinterpret_cast<const quint32 *>(firstPixel + sy * bytesPerLine);
            if (factor == 1)
                std::memcpy(out, in, size_t(sw) * 4);
            else if (factor == 2)
                doubleRow(in, out, width);
            else if (factor > 2)
                repeatRow(in, out, width, factor);
            else
                for (int x = 0; x < sw; ++x)
                    out[x] = in[columns[x]];
            previousRow = sy;
            previousOut = out;
        }
        if (rowFinished)
            rowFinished(placement.y() + y);
    }
}
