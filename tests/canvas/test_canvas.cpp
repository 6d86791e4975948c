#include "canvas/imagecanvas.h"
#include "tests/support/testenvironment.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTransform>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>

#include <sys/resource.h>

// The canvas driven through its intake, its view and tool operations and mouse events on the
// offscreen platform, with small synthetic pictures whose processed pixels can be stated.

namespace {

// Stands in for the main window: the canvas connects its stream heartbeat to this slot.
class Host : public QWidget
{
    Q_OBJECT

public:
    int heartbeats = 0;

public slots:
    void streamFrameUpdate() { ++heartbeats; }
};

using PixelFunction = std::function<QRgb(int x, int y)>;

// A packed frame in the caller's layout: 3-byte R, G, B or 4-byte 0xAARRGGBB words.
QByteArray makeFrame(int width, int height, const PixelFunction &pixel, bool argb32 = false,
                     int alpha = 0)
{
    QByteArray frame(width * height * (argb32 ? 4 : 3), '\0');
    uchar *bytes = reinterpret_cast<uchar *>(frame.data());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = pixel(x, y);
            if (argb32) {
                const quint32 word = quint32(alpha) << 24 | (rgb & 0xffffffu);
                std::memcpy(bytes + (y * width + x) * 4, &word, 4);
            } else {
                uchar *p = bytes + (y * width + x) * 3;
                p[0] = uchar(qRed(rgb));
                p[1] = uchar(qGreen(rgb));
                p[2] = uchar(qBlue(rgb));
            }
        }
    }
    return frame;
}

QByteArray plainFrame(int width, int height, QRgb colour)
{
    return makeFrame(width, height, [colour](int, int) { return colour; });
}

// The colour of pixel (x, y) of a frame in the caller's layout.
QRgb framePixel(const QByteArray &frame, int width, int x, int y, bool argb32 = false)
{
    const uchar *bytes = reinterpret_cast<const uchar *>(frame.constData());
    if (argb32) {
        quint32 word;
        std::memcpy(&word, bytes + (y * width + x) * 4, 4);
        return word;
    }
    const uchar *p = bytes + (y * width + x) * 3;
    return qRgb(p[0], p[1], p[2]);
}

QRgb distinctColour(int x, int y)
{
    return qRgb(x * 7 % 256, y * 11 % 256, (x + y) * 3 % 256);
}

void feed(ImageCanvas &canvas, QByteArray &frame, int width, int height, bool argb32 = false)
{
    canvas.imageCaptured(frame.data(), width, height, false, argb32);
}

void feedPlain(ImageCanvas &canvas, int width, int height, QRgb colour)
{
    QByteArray frame = plainFrame(width, height, colour);
    feed(canvas, frame, width, height);
}

void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Press at from, move through every point of via, release at the last point.
void drag(QWidget *widget, QPoint from, const QVector<QPoint> &via)
{
    sendMouse(widget, QEvent::MouseButtonPress, from);
    for (const QPoint &point : via)
        sendMouse(widget, QEvent::MouseMove, point);
    sendMouse(widget, QEvent::MouseButtonRelease, via.isEmpty() ? from : via.last());
}

// The same drag with another mouse button.
void dragWith(QWidget *widget, Qt::MouseButton button, QPoint from, QPoint to)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(widget->mapToGlobal(from)),
                      button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(widget->mapToGlobal(to)), Qt::NoButton,
                     button, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), QPointF(widget->mapToGlobal(to)),
                        button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

QImage renderCanvas(ImageCanvas &canvas, QRgb background = qRgb(255, 255, 255))
{
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    target.fill(background);
    canvas.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
    return target;
}

// Opaque pixels of random colours, the same for the same seed: every part differs from its
// neighbours, so a pixel taken from the wrong place shows.
QImage randomPicture(QSize size, quint32 seed, QImage::Format format)
{
    QRandomGenerator random(seed);
    QImage picture(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    return picture;
}

// Turns, zooms and pans the canvas's view and sets its effect and mask; with a bar given, draws
// it half-transparent green and the square opaque magenta on the layer. The layer drawn, or none.
QImage setUpView(ImageCanvas &canvas, int rotation, int zoomSteps, QPoint pan, int effect, int mask,
                 QRect bar, QRect square)
{
    for (int i = 0; i < rotation; ++i)
        canvas.rotate();
    for (int i = 0; i < zoomSteps; ++i)
        canvas.zoomIn();
    canvas.setViewport(pan.x(), pan.y());
    QImage layer;
    if (bar.isValid()) {
        QPainter painter(&canvas.ensureDrawingLayer());
        painter.fillRect(bar, QColor(0, 255, 0, 128));
        painter.fillRect(square, QColor(255, 0, 255));
        painter.end();
        canvas.layerDirty = true;
        layer = canvas.drawingLayer.copy();
    }
    canvas.effectMode = ImageCanvas::EffectMode(effect);
    canvas.maskMode = ImageCanvas::MaskMode(mask);
    return layer;
}

QStringList snapshotFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
}

// What the pipeline does, written plainly with Qt on RGB888 pictures: the oracle for the
// cases where the fit scales by a whole factor (square frames).
QImage referencePipeline(const QImage &frame, int rotation, const QImage &layer, int effect,
                         QRect cut, int mask)
{
    QImage picture = frame.convertToFormat(QImage::Format_RGB888);
    if (rotation)
        picture = picture.transformed(QTransform().rotate(90 * rotation), Qt::FastTransformation);
    if (!layer.isNull()) {
        QPainter painter(&picture);
        painter.drawImage(0, 0, layer);
    }
    for (int y = 0; y < picture.height(); ++y) {
        uchar *row = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            uchar *p = row + x * 3;
            if (effect == ImageCanvas::EffectBlackWhite)
                p[0] = p[1] = p[2] = uchar((5 * p[0] + 9 * p[1] + 2 * p[2]) >> 4);
            else if (effect == ImageCanvas::EffectNegative)
                p[0] = 255 - p[0], p[1] = 255 - p[1], p[2] = 255 - p[2];
        }
    }
    if (effect == ImageCanvas::EffectMosaic) {
        const QImage before = picture.copy();
        for (int by = 0; by < picture.height(); by += 8) {
            for (int bx = 0; bx < picture.width(); bx += 8) {
                const QRect block = QRect(bx, by, 8, 8) & picture.rect();
                int sum[3] = {0, 0, 0};
                for (int y = block.top(); y <= block.bottom(); ++y)
                    for (int x = block.left(); x <= block.right(); ++x)
                        for (int c = 0; c < 3; ++c)
                            sum[c] += before.constScanLine(y)[x * 3 + c];
                const int n = block.width() * block.height();
                for (int y = block.top(); y <= block.bottom(); ++y)
                    for (int x = block.left(); x <= block.right(); ++x)
                        for (int c = 0; c < 3; ++c)
                            picture.scanLine(y)[x * 3 + c] = uchar(sum[c] / n);
            }
        }
    }
    QImage view = picture.copy(cut);
    const int w = view.width();
    const int h = view.height();
    const int cx = w / 2;
    const int cy = h / 2;
    const int r = int(std::min(w, h) * 0.48);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool black = false;
            if (mask == ImageCanvas::MaskCircle)
                black = (cx - x) * (cx - x) + (cy - y) * (cy - y) > r * r;
            else if (mask == ImageCanvas::MaskRectangle)
                black = std::abs(y - cy) > int(h * 0.3) || std::abs(x - cx) > int(w * 0.3);
            else if (mask == ImageCanvas::MaskLeft)
                black = x < w / 2;
            else if (mask == ImageCanvas::MaskTop)
                black = y < h / 2;
            if (black)
                view.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return view.scaled(frame.size(), Qt::KeepAspectRatio, Qt::FastTransformation);
}

// The pipeline's steps one after the other over whole RGB32 pictures: turn, drawing, effect
// (black and white with the caller's weights: R, G, B for a packed frame or a camera picture,
// B, G, R in memory for a 4-byte frame), the view's cut-out, mask, then each pixel of the frame
// taking the view pixel under its centre in the largest fit of the view, black around it.
QImage referenceFrame(const QImage &frame, int rotation, const QImage &layer, int effect, QRect cut,
                      int mask, bool argbWeights)
{
    QImage picture = frame.convertToFormat(QImage::Format_RGB32);
    if (rotation)
        picture = picture.transformed(QTransform().rotate(90 * rotation), Qt::FastTransformation);
    if (!layer.isNull()) {
        QPainter painter(&picture);
        painter.drawImage(0, 0, layer);
    }
    if (effect == ImageCanvas::EffectMosaic) {
        // referencePipeline's mosaic, on a packed copy.
        picture = referencePipeline(picture, 0, QImage(), effect, picture.rect(), 0)
                      .convertToFormat(QImage::Format_RGB32);
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const int first = argbWeights ? qBlue(p) : qRed(p);
            const int third = argbWeights ? qRed(p) : qBlue(p);
            if (effect == ImageCanvas::EffectBlackWhite) {
                const int grey = (5 * first + 9 * qGreen(p) + 2 * third) >> 4;
                picture.setPixel(x, y, qRgb(grey, grey, grey));
            } else if (effect == ImageCanvas::EffectNegative) {
                picture.setPixel(x, y, qRgb(255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p)));
            }
        }
    }
    const QImage masked =
        referencePipeline(picture.copy(cut), 0, QImage(), ImageCanvas::EffectColor,
                          QRect(QPoint(0, 0), cut.size()), mask);
    // referencePipeline scales its result to its own size, which is the cut-out's here.
    const QImage view = masked.convertToFormat(QImage::Format_RGB32);
    const int W = frame.width();
    const int H = frame.height();
    const double f = std::min(double(W) / cut.width(), double(H) / cut.height());
    const int sw = std::min(W, int(cut.width() * f));
    const int sh = std::min(H, int(cut.height() * f));
    const QRect placement((W - sw) / 2, (H - sh) / 2, sw, sh);
    QImage result(frame.size(), QImage::Format_RGB32);
    result.fill(Qt::black);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            result.setPixel(placement.x() + x, placement.y() + y,
                            view.pixel(int(qint64(2 * x + 1) * cut.width() / (2 * sw)),
                                       int(qint64(2 * y + 1) * cut.height() / (2 * sh))));
    return result;
}

// The part of the turned picture that the canvas's view shows, in turned-picture pixels.
QRect viewCut(const ImageCanvas &canvas, const QSize &size, int rotation)
{
    const double s = canvas.zoomScale();
    const QSize turned = rotation % 2 ? size.transposed() : size;
    const int cw = std::max(1, int(std::min<double>(turned.width(), size.width() / s)));
    const int ch = std::max(1, int(std::min<double>(turned.height(), size.height() / s)));
    return QRect(
        int(std::clamp(canvas.viewportOffset.x() / s, 0.0, double(turned.width() - cw))),
        int(std::clamp(canvas.viewportOffset.y() / s, 0.0, double(turned.height() - ch))), cw,
        ch);
}

// A fine test card: one-pixel black and white lines across and down, a diagonal and rows of
// text drawn 8 pixels high.
QImage testCard(const QSize &size)
{
    QImage card(size, QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter painter(&card);
    const int third = size.width() / 3;
    for (int x = 0; x < third; x += 2)
        painter.fillRect(x, 0, 1, size.height() / 2, Qt::black);
    for (int y = 0; y < size.height() / 2; y += 2)
        painter.fillRect(third, y, third, 1, Qt::black);
    painter.setPen(Qt::black);
    painter.drawLine(2 * third, 0, size.width() - 1, size.height() / 2);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(8);
    painter.setFont(font);
    const QString text =
        QStringLiteral("The quick brown fox jumps over the lazy dog + Calvin cycle ");
    for (int y = size.height() / 2 + 8; y < size.height(); y += 10)
        painter.drawText(0, y, text.repeated(size.width() / 200 + 1));
    return card;
}

// The average over all 8 x 8 blocks and colour channels of the difference of the block means.
double blockMeanDifference(const QImage &a, const QImage &b)
{
    double total = 0;
    int blocks = 0;
    for (int by = 0; by + 8 <= a.height(); by += 8) {
        for (int bx = 0; bx + 8 <= a.width(); bx += 8) {
            int sumA[3] = {0, 0, 0};
            int sumB[3] = {0, 0, 0};
            for (int y = by; y < by + 8; ++y) {
                for (int x = bx; x < bx + 8; ++x) {
                    const QRgb pa = a.pixel(x, y);
                    const QRgb pb = b.pixel(x, y);
                    sumA[0] += qRed(pa), sumA[1] += qGreen(pa), sumA[2] += qBlue(pa);
                    sumB[0] += qRed(pb), sumB[1] += qGreen(pb), sumB[2] += qBlue(pb);
                }
            }
            for (int c = 0; c < 3; ++c)
                total += std::abs(sumA[c] - sumB[c]) / 64.0;
            blocks += 3;
        }
    }
    return blocks ? total / blocks : 0;
}

// A packed 3-byte R, G, B frame of picture, as the camera delivers it.
QByteArray packedFrame(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray frame;
    for (int y = 0; y < rgb.height(); ++y)
        frame.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    return frame;
}

// What the canvas paints of its picture: the fitted rectangle, centred.
QImage paintedPicture(ImageCanvas &canvas, const QSize &pictureSize)
{
    const QSize shown = ImageCanvas::screenSize(pictureSize, canvas.size());
    const QPoint origin((canvas.width() - shown.width()) / 2,
                        (canvas.height() - shown.height()) / 2);
    return renderCanvas(canvas).copy(QRect(origin, shown)).convertToFormat(QImage::Format_RGB32);
}

// The live canvas in the window as it opens (938 x 680 with the panel open).
const QSize liveCanvasSize(745, 580);

} // namespace

class TestCanvas : public QObject
{
    Q_OBJECT

private slots:
    void startPicture();
    void writeBack_data();
    void writeBack();
    void untreatedFrameComesBackAsItWas_data();
    void untreatedFrameComesBackAsItWas();
    void bufferHoldsTheFittedPicture_data();
    void bufferHoldsTheFittedPicture();
    void callerAlphaIsSetEverywhere_data();
    void callerAlphaIsSetEverywhere();
    void badInputLeavesBufferAlone_data();
    void badInputLeavesBufferAlone();
    void nullPicturePaintsOnlyBackgroundAndFrame();
    void largePictureIsProcessed();
    void sizeChangeRule();
    void freeze();
    void viewTable_data();
    void viewTable();
    void bestFitSidewaysIsLetterboxed();
    void pipelineMatchesPlainQt_data();
    void pipelineMatchesPlainQt();
    void turnsMatchQt_data();
    void turnsMatchQt();
    void viewMatchesWholePictureSteps_data();
    void viewMatchesWholePictureSteps();
    void partOfAFrameShowsAsTheWhole_data();
    void partOfAFrameShowsAsTheWhole();
    void frozenOrScannedPictureComesWhole_data();
    void frozenOrScannedPictureComesWhole();
    void viewBeyondThePartWaitsForAFrame_data();
    void viewBeyondThePartWaitsForAFrame();
    void barsFollowEachFit_data();
    void barsFollowEachFit();
    void inkBetweenFramesShows_data();
    void inkBetweenFramesShows();
    void mouseMappingLetterboxed_data();
    void mouseMappingLetterboxed();
    void shapes_data();
    void shapes();
    void pressWithoutMoveDrawsNothing();
    void eraser();
    void drawingTurnsGreyUnderBlackWhite();
    void drawingTurnsWithThePicture();
    void handPansOnlyWhenZoomed();
    void textIsBurnedOnToolChange();
    void textShowsAsItWillBeBurned_data();
    void textShowsAsItWillBeBurned();
    void undoRedoEachKindOfStep_data();
    void undoRedoEachKindOfStep();
    void historyStaysWithinItsBound();
    void historyTurnsWithThePicture();
    void drawingFollowsANewPictureSize_data();
    void drawingFollowsANewPictureSize();
    void cancelledDragLeavesNoTrace();
    void layerCopyHeldOnlyDuringAChange_data();
    void layerCopyHeldOnlyDuringAChange();
    void layerHeldOnlyWhileSomethingIsDrawn_data();
    void layerHeldOnlyWhileSomethingIsDrawn();
    void layerlessCanvasFollowsANewPictureSize_data();
    void layerlessCanvasFollowsANewPictureSize();
    void highlighterKeepsTextReadable();
    void wheelZoomsAtThePointer();
    void middleButtonPansWithAnyTool();
    void clipCopiesTheShownPicture();
    void effectValues_data();
    void effectValues();
    void cameraFrameKeepsRgbGreys_data();
    void cameraFrameKeepsRgbGreys();
    void blackWhiteEveryPixel_data();
    void blackWhiteEveryPixel();
    void cameraPictureIsKeptNotCopied_data();
    void cameraPictureIsKeptNotCopied();
    void negativeDoesNotAccumulate();
    void mosaicBlocks();
    void masks_data();
    void masks();
    void maskFollowsZoom();
    void outOfRangeModesApplyNothing();
    void painting();
    void paintsEveryPixelOfItself_data();
    void hiddenBoardLetsItsPageGo_data();
    void hiddenBoardLetsItsPageGo();
    void paintsEveryPixelOfItself();
    void screenScalingKeepsPlainColours_data();
    void screenScalingKeepsPlainColours();
    void screenScalingMatchesSmooth_data();
    void screenScalingMatchesSmooth();
    void screenFollowsPictureAndSize();
    void autoRefreshShowsDrawing();
    void streamHeartbeat();
    void singleSnapshots();
    void snapshotThatCannotBeWritten_data();
    void snapshotThatCannotBeWritten();
    void continuousSeriesStopsAfterDuration();
    void folderDeletedDuringSeries();
    void framesFromAnotherThread();
};

void TestCanvas::startPicture()
{
    Host host;
    ImageCanvas canvas(&host);
    QCOMPARE(canvas.frameSize, QSize(800, 600));
    const QImage start = QImage(QStringLiteral(":/icons/Background/MAIN_WINDOWS.png"))
                             .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(canvas.currentImage().convertToFormat(QImage::Format_RGB32), start);
    // Every canvas shows the one background picture until its source gives one.
    ImageCanvas another(&host);
    QCOMPARE(another.sourceImage.constBits(), canvas.sourceImage.constBits());
    QCOMPARE(canvas.fontSize, 18);
    QCOMPARE(canvas.fontFace, QFont(QStringLiteral("Arial")).family());
    QVERIFY(canvas.textEdit->isHidden());
    QVERIFY(!canvas.autoRefreshTimer.isActive());
    QCOMPARE(canvas.autoRefreshTimer.interval(), 40);
}

void TestCanvas::writeBack_data()
{
    QTest::addColumn<bool>("argb32");
    QTest::addColumn<bool>("flip");
    QTest::newRow("RGB888") << false << false;
    QTest::newRow("ARGB32") << true << false;
    QTest::newRow("RGB888 flipped") << false << true;
    QTest::newRow("ARGB32 flipped") << true << true;
}

// The caller's buffer ends holding the processed picture, in its own layout and row order;
// an ARGB32 buffer has 255 in every alpha byte.
void TestCanvas::writeBack()
{
    QFETCH(bool, argb32);
    QFETCH(bool, flip);
    const int w = 6;
    const int h = 4;
    Host host;
    ImageCanvas canvas(&host);
    canvas.effectMode = ImageCanvas::EffectNegative;
    canvas.maskMode = ImageCanvas::MaskTop;
    QByteArray frame = makeFrame(w, h, distinctColour, argb32, 0);
    canvas.imageCaptured(frame.data(), w, h, flip, argb32);

    const QImage shown = canvas.currentImage();
    QCOMPARE(shown.size(), QSize(w, h));
    for (int y = 0; y < h; ++y) {
        // The mask blackens the top half of the picture as processed, i.e. after the mirror.
        const int processedRow = flip ? h - 1 - y : y;
        for (int x = 0; x < w; ++x) {
            const QRgb inverted = 0xff000000u | (~distinctColour(x, y) & 0xffffffu);
            const QRgb expected = processedRow < h / 2 ? qRgb(0, 0, 0) : inverted;
            QCOMPARE(framePixel(frame, w, x, y, argb32), expected);
            QCOMPARE(shown.pixel(x, processedRow), expected);
        }
    }
}

void TestCanvas::untreatedFrameComesBackAsItWas_data()
{
    writeBack_data();
}

// Nothing to do to the picture: the buffer keeps its pixels (ARGB32 with its alpha set), and a
// treatment switched off again leaves no trace in the next frame.
void TestCanvas::untreatedFrameComesBackAsItWas()
{
    QFETCH(bool, argb32);
    QFETCH(bool, flip);
    const int w = 7;
    const int h = 5;
    Host host;
    ImageCanvas canvas(&host);
    for (const bool treated : {false, true, false}) {
        canvas.effectMode = treated ? ImageCanvas::EffectNegative : ImageCanvas::EffectColor;
        QByteArray frame = makeFrame(w, h, distinctColour, argb32, 0);
        canvas.imageCaptured(frame.data(), w, h, flip, argb32);
        if (!treated)
            QCOMPARE(frame, makeFrame(w, h, distinctColour, argb32, 255));
        QCOMPARE(canvas.currentImage().pixel(2, flip ? h - 1 - 3 : 3),
                 treated ? (0xff000000u | ~distinctColour(2, 3)) : distinctColour(2, 3));
    }
}

void TestCanvas::bufferHoldsTheFittedPicture_data()
{
    QTest::addColumn<bool>("argb32");
    QTest::addColumn<bool>("flip");
    QTest::addColumn<bool>("turned");
    for (const bool argb32 : {false, true}) {
        for (const bool flip : {false, true}) {
            for (const bool turned : {false, true}) {
                QTest::addRow("%s%s, %s", argb32 ? "ARGB32" : "RGB888", flip ? " flipped" : "",
                              turned ? "turned and letterboxed" : "zoomed")
                    << argb32 << flip << turned;
            }
        }
    }
}

// A picture that is scaled into the frame (zoomed, or turned with black bars above and below)
// comes back into the caller's buffer whole, bars included, in the caller's layout and row
// order.
void TestCanvas::bufferHoldsTheFittedPicture()
{
    QFETCH(bool, argb32);
    QFETCH(bool, flip);
    QFETCH(bool, turned);
    const int w = turned ? 24 : 40;
    const int h = turned ? 40 : 24;
    Host host;
    ImageCanvas canvas(&host);
    QByteArray frame = makeFrame(w, h, distinctColour, argb32, 255);
    canvas.imageCaptured(frame.data(), w, h, flip, argb32);
    if (turned)
        canvas.rotate();
    else
        canvas.zoomIn();
    frame = makeFrame(w, h, distinctColour, argb32, 255);
    canvas.imageCaptured(frame.data(), w, h, flip, argb32);

    const QImage shown = canvas.currentImage();
    QCOMPARE(shown.size(), QSize(w, h));
    // The top bar of the turned picture is black; the zoomed picture has none.
    QCOMPARE(shown.pixel(w / 2, 0) == qRgb(0, 0, 0), turned);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            QCOMPARE(framePixel(frame, w, x, flip ? h - 1 - y : y, argb32), shown.pixel(x, y));
}

void TestCanvas::callerAlphaIsSetEverywhere_data()
{
    QTest::addColumn<int>("everyNth");
    QTest::addColumn<bool>("flip");
    QTest::newRow("none opaque") << 1 << false;
    QTest::newRow("one in 16 not opaque") << 16 << false;
    QTest::newRow("one in 23 not opaque, flipped") << 23 << true;
    QTest::newRow("the last pixel only") << 37 * 3 << false;
}

// Rows wider than the 16-pixel steps of the intake, with opaque and not opaque pixels mixed:
// every alpha byte of the caller's buffer ends 255, every colour as it was.
void TestCanvas::callerAlphaIsSetEverywhere()
{
    QFETCH(int, everyNth);
    QFETCH(bool, flip);
    const int w = 37;
    const int h = 3;
    QByteArray frame = makeFrame(w, h, distinctColour, true, 255);
    for (int i = everyNth - 1; i < w * h; i += everyNth)
        frame[i * 4 + 3] = char(0x12);
    Host host;
    ImageCanvas canvas(&host);
    canvas.imageCaptured(frame.data(), w, h, flip, true);
    QCOMPARE(frame, makeFrame(w, h, distinctColour, true, 255));
    QCOMPARE(canvas.currentImage().pixel(36, flip ? 0 : 2), distinctColour(36, 2));
}

void TestCanvas::badInputLeavesBufferAlone_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("nullData");
    QTest::newRow("zero width") << 0 << 4 << false;
    QTest::newRow("zero height") << 4 << 0 << false;
    QTest::newRow("negative width") << -4 << 4 << false;
    QTest::newRow("negative height") << 4 << -4 << false;
    QTest::newRow("null data") << 4 << 4 << true;
}

void TestCanvas::badInputLeavesBufferAlone()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, nullData);
    Host host;
    ImageCanvas canvas(&host);
    canvas.effectMode = ImageCanvas::EffectNegative;
    QByteArray buffer(64, char(0x5a));
    const QByteArray before = buffer;
    const QImage shownBefore = canvas.currentImage();
    canvas.imageCaptured(nullData ? nullptr : buffer.data(), width, height, false, true);
    canvas.imageCaptured(nullData ? nullptr : buffer.data(), width, height, true, false);
    QCOMPARE(buffer, before);
    QCOMPARE(canvas.frameSize, QSize(800, 600));
    QCOMPARE(canvas.currentImage(), shownBefore);
}

void TestCanvas::nullPicturePaintsOnlyBackgroundAndFrame()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(200, 100);
    canvas.zoomIn();
    canvas.imageCaptured(QImage());
    QVERIFY(canvas.currentImage().isNull());
    QVERIFY(canvas.drawingLayer.isNull());
    QCOMPARE(canvas.transformMousePoint(QPoint(50, 50)), QPoint(-1, -1));

    const QImage painted = renderCanvas(canvas);
    QCOMPARE(painted.pixel(100, 50), qRgb(0, 0, 0));
    QCOMPARE(painted.pixel(1, 50), QColor(QStringLiteral("#484848")).rgb());
    QCOMPARE(painted.pixel(100, 98), QColor(QStringLiteral("#484848")).rgb());

    // Drawing on nothing is harmless, and the next real picture is shown again.
    canvas.setMouseMode(ImageCanvas::MouseLine);
    drag(&canvas, QPoint(10, 10), {QPoint(50, 50)});
    feedPlain(canvas, 8, 8, qRgb(1, 2, 3));
    QCOMPARE(canvas.currentImage().pixel(4, 4), qRgb(1, 2, 3));
}

// Wider than any camera: the byte loops must not overflow their offsets.
void TestCanvas::largePictureIsProcessed()
{
    const int w = 4000;
    const int h = 3000;
    Host host;
    ImageCanvas canvas(&host);
    canvas.effectMode = ImageCanvas::EffectNegative;
    QByteArray frame(qsizetype(w) * h * 4, char(0x10));
    feed(canvas, frame, w, h, true);
    const uchar *last = reinterpret_cast<const uchar *>(frame.constData()) + frame.size() - 4;
    QCOMPARE(int(last[0]), 0xef);
    QCOMPARE(int(last[3]), 0xff);
    QCOMPARE(canvas.currentImage().pixel(w - 1, h - 1), qRgb(0xef, 0xef, 0xef));
}

void TestCanvas::sizeChangeRule()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(64, 48);
    feedPlain(canvas, 64, 48, qRgb(255, 255, 255));
    canvas.setMouseMode(ImageCanvas::MouseLine);
    canvas.lineColor = Qt::red;
    drag(&canvas, QPoint(10, 20), {QPoint(50, 20)});
    canvas.zoomIn();
    const QPoint offset = canvas.viewportOffset;
    QVERIFY(canvas.layerDirty);

    // The same size keeps the drawing and the view.
    feedPlain(canvas, 64, 48, qRgb(255, 255, 255));
    QCOMPARE(canvas.drawingLayer.pixel(30, 20), qRgb(255, 0, 0));
    QCOMPARE(canvas.zoomScale(), 2.0);
    QCOMPARE(canvas.viewportOffset, offset);

    // A new size carries the drawing along, scaled with the picture (layerDirty stays), and
    // refits the view.
    feedPlain(canvas, 80, 40, qRgb(255, 255, 255));
    QCOMPARE(canvas.drawingLayer.size(), QSize(80, 40));
    QCOMPARE(canvas.drawingLayer.pixel(37, 16), qRgb(255, 0, 0));
    QCOMPARE(canvas.drawingLayer.pixel(37, 30), qRgba(0, 0, 0, 0));
    QVERIFY(canvas.layerDirty);
    QCOMPARE(canvas.zoomScale(), 2.0);
    QCOMPARE(canvas.viewportOffset, QPoint(32, 24));
    canvas.clearPainting();
    canvas.zoomReset();
    feedPlain(canvas, 80, 40, qRgb(255, 255, 255));
    QCOMPARE(canvas.currentImage().pixel(30, 20), qRgb(255, 255, 255));
}

void TestCanvas::freeze()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(16, 8);
    feedPlain(canvas, 16, 8, qRgb(10, 20, 30));
    canvas.frozen = true;

    // Same size: the frozen picture is processed instead and written back.
    QByteArray frame = plainFrame(16, 8, qRgb(200, 200, 200));
    feed(canvas, frame, 16, 8);
    QCOMPARE(framePixel(frame, 16, 3, 3), qRgb(10, 20, 30));
    QCOMPARE(canvas.currentImage().pixel(3, 3), qRgb(10, 20, 30));

    // Drawing and effects still apply to the frozen picture.
    canvas.setMouseMode(ImageCanvas::MouseLine);
    canvas.lineColor = Qt::white;
    canvas.lineWidth = 1;
    drag(&canvas, QPoint(0, 2), {QPoint(15, 2)});
    canvas.effectMode = ImageCanvas::EffectNegative;
    feed(canvas, frame, 16, 8);
    QCOMPARE(canvas.currentImage().pixel(3, 5), qRgb(245, 235, 225));
    QCOMPARE(canvas.currentImage().pixel(3, 2), qRgb(0, 0, 0));
    canvas.effectMode = ImageCanvas::EffectColor;

    // Another size replaces the frozen picture, though frozen stays set.
    feedPlain(canvas, 8, 8, qRgb(50, 60, 70));
    QCOMPARE(canvas.currentImage().pixel(3, 3), qRgb(50, 60, 70));
    QVERIFY(canvas.frozen);
    feedPlain(canvas, 8, 8, qRgb(90, 90, 90));
    QCOMPARE(canvas.currentImage().pixel(3, 3), qRgb(50, 60, 70));

    canvas.frozen = false;
    feedPlain(canvas, 8, 8, qRgb(90, 90, 90));
    QCOMPARE(canvas.currentImage().pixel(3, 3), qRgb(90, 90, 90));
}

void TestCanvas::viewTable_data()
{
    // Operations: i zoomIn, o zoomOut, 0 zoomReset, r rotate, R rotateRev.
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QString>("operations");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QPoint>("offset");
    const QSize hd(1280, 720);
    QTest::newRow("best fit") << hd << "" << 1.0 << 0 << QPoint(0, 0);
    QTest::newRow("zoom 2 centred") << hd << "i" << 2.0 << 0 << QPoint(640, 360);
    QTest::newRow("six steps reach 7") << hd << "iiiiii" << 7.0 << 0 << QPoint(3840, 2160);
    QTest::newRow("seventh reaches 8") << hd << "iiiiiii" << 8.0 << 0 << QPoint(4480, 2520);
    QTest::newRow("eighth does nothing") << hd << "iiiiiiii" << 8.0 << 0 << QPoint(4480, 2520);
    QTest::newRow("out from 8 gives 7") << hd << "iiiiiiio" << 7.0 << 0 << QPoint(3840, 2160);
    QTest::newRow("out from 2 gives 1") << hd << "io" << 1.0 << 0 << QPoint(0, 0);
    QTest::newRow("out from best fit") << hd << "o" << 1.0 << 0 << QPoint(0, 0);
    QTest::newRow("reset") << hd << "iii0" << 1.0 << 0 << QPoint(0, 0);
    QTest::newRow("sideways best fit") << hd << "r" << 0.5625 << 1 << QPoint(0, 0);
    QTest::newRow("in from sideways best fit") << hd << "ri" << 1.0 << 1 << QPoint(0, 0);
    QTest::newRow("counter-clockwise") << hd << "R" << 0.5625 << 3 << QPoint(0, 0);
    QTest::newRow("four turns") << hd << "rrrr" << 1.0 << 0 << QPoint(0, 0);
    QTest::newRow("turn and back") << hd << "rR" << 1.0 << 0 << QPoint(0, 0);
    QTest::newRow("zoomed turn keeps the centre") << hd << "ir" << 2.0 << 1 << QPoint(79, 920);
    QTest::newRow("zoomed turn and back") << hd << "irR" << 2.0 << 0 << QPoint(640, 360);
    QTest::newRow("square turns") << QSize(600, 600) << "ir" << 2.0 << 1 << QPoint(299, 300);
}

void TestCanvas::viewTable()
{
    QFETCH(QSize, frame);
    QFETCH(QString, operations);
    QFETCH(double, scale);
    QFETCH(int, rotation);
    QFETCH(QPoint, offset);
    Host host;
    ImageCanvas canvas(&host);
    feedPlain(canvas, frame.width(), frame.height(), qRgb(0, 0, 0));
    for (const QChar operation : operations) {
        switch (operation.toLatin1()) {
        case 'i':
            canvas.zoomIn();
            break;
        case 'o':
            canvas.zoomOut();
            break;
        case '0':
            canvas.zoomReset();
            break;
        case 'r':
            canvas.rotate();
            break;
        case 'R':
            canvas.rotateRev();
            break;
        }
    }
    QCOMPARE(canvas.zoomScale(), scale);
    QCOMPARE(canvas.rotation, rotation);
    QCOMPARE(canvas.viewportOffset, offset);
    const bool sideways = rotation % 2;
    QCOMPARE(canvas.ensureDrawingLayer().size(), sideways ? frame.transposed() : frame);
}

// Turned sideways at best fit, the whole picture shows between black bars.
void TestCanvas::bestFitSidewaysIsLetterboxed()
{
    Host host;
    ImageCanvas canvas(&host);
    QByteArray frame =
        makeFrame(32, 18, [](int x, int) { return x < 16 ? qRgb(255, 0, 0) : qRgb(0, 0, 255); });
    canvas.rotate();
    feed(canvas, frame, 32, 18);
    QCOMPARE(canvas.zoomScale(), 18.0 / 32.0);
    // Turned: 18 x 32, fitted to 10 x 18 at x = 11; the left half of the frame is now on top.
    const QImage shown = canvas.currentImage();
    QCOMPARE(shown.size(), QSize(32, 18));
    QCOMPARE(shown.pixel(10, 9), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(21, 9), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(11, 0), qRgb(255, 0, 0));
    QCOMPARE(shown.pixel(20, 17), qRgb(0, 0, 255));
    QCOMPARE(framePixel(frame, 32, 5, 5), qRgb(0, 0, 0));
}

void TestCanvas::pipelineMatchesPlainQt_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<QPoint>("pan");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<bool>("argb32");
    using C = ImageCanvas;
    QTest::newRow("identity") << 0 << 0 << QPoint() << int(C::EffectColor) << int(C::MaskNone)
                              << false << false;
    QTest::newRow("identity ARGB")
        << 0 << 0 << QPoint() << int(C::EffectColor) << int(C::MaskNone) << false << true;
    QTest::newRow("quarter") << 1 << 0 << QPoint() << int(C::EffectColor) << int(C::MaskNone)
                             << false << false;
    QTest::newRow("half") << 2 << 0 << QPoint() << int(C::EffectColor) << int(C::MaskNone) << false
                          << true;
    QTest::newRow("three quarters")
        << 3 << 0 << QPoint() << int(C::EffectColor) << int(C::MaskNone) << false << false;
    QTest::newRow("zoom 2 panned")
        << 0 << 1 << QPoint(7, 30) << int(C::EffectColor) << int(C::MaskNone) << false << false;
    QTest::newRow("zoom 3 turned, mosaic")
        << 1 << 2 << QPoint(11, 5) << int(C::EffectMosaic) << int(C::MaskNone) << false << false;
    QTest::newRow("presenter") << 1 << 1 << QPoint(20, 9) << int(C::EffectBlackWhite)
                               << int(C::MaskCircle) << true << false;
    QTest::newRow("negative rectangle") << 3 << 1 << QPoint(3, 40) << int(C::EffectNegative)
                                        << int(C::MaskRectangle) << true << true;
    QTest::newRow("mosaic left") << 2 << 1 << QPoint(13, 13) << int(C::EffectMosaic)
                                 << int(C::MaskLeft) << true << false;
    QTest::newRow("top") << 0 << 3 << QPoint(60, 60) << int(C::EffectColor) << int(C::MaskTop)
                         << true << false;
}

// Square frames keep every fit a whole factor, so the plain Qt rendition is exact.
void TestCanvas::pipelineMatchesPlainQt()
{
    QFETCH(int, rotation);
    QFETCH(int, zoomSteps);
    QFETCH(QPoint, pan);
    QFETCH(int, effect);
    QFETCH(int, mask);
    QFETCH(bool, drawing);
    QFETCH(bool, argb32);
    const int n = 36;
    const QImage picture = randomPicture(QSize(n, n), 42, QImage::Format_RGB888);
    QByteArray frame = makeFrame(
        n, n, [&](int x, int y) { return picture.pixel(x, y); }, argb32);

    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(n, n);
    feed(canvas, frame, n, n, argb32);
    // Straight on the layer: a half-transparent bar and an opaque square.
    const QImage layer = setUpView(canvas, rotation, zoomSteps, pan, effect, mask,
                                   drawing ? QRect(2, 5, 30, 6) : QRect(), QRect(20, 14, 9, 9));
    frame = makeFrame(
        n, n, [&](int x, int y) { return picture.pixel(x, y); }, argb32);
    feed(canvas, frame, n, n, argb32);

    const double s = canvas.zoomScale();
    const QRect cut(int(canvas.viewportOffset.x() / s), int(canvas.viewportOffset.y() / s),
                    int(n / s), int(n / s));
    QImage expected = referencePipeline(picture, rotation, layer, effect, cut, mask);
    QCOMPARE(canvas.currentImage().convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
    for (int y = 0; y < n; y += 5)
        for (int x = 0; x < n; x += 5)
            QCOMPARE(framePixel(frame, n, x, y, argb32), expected.pixel(x, y));
}

void TestCanvas::turnsMatchQt_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("size");
    for (const int rotation : {1, 2, 3})
        for (const int size : {37, 38, 39})
            QTest::addRow("%d quarters, %d x %d", rotation, size, size) << rotation << size;
}

// Square pictures whose sides are no multiple of the turning's 4 x 4 blocks: every pixel is
// where QTransform puts it.
void TestCanvas::turnsMatchQt()
{
    QFETCH(int, rotation);
    QFETCH(int, size);
    QImage picture(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            picture.setPixel(x, y, distinctColour(x, y));
    QByteArray frame = packedFrame(picture);
    Host host;
    ImageCanvas canvas(&host);
    feed(canvas, frame, size, size);
    for (int i = 0; i < rotation; ++i)
        canvas.rotate();
    feed(canvas, frame, size, size);
    QCOMPARE(canvas.currentImage(),
             picture.transformed(QTransform().rotate(90 * rotation), Qt::FastTransformation));
}

void TestCanvas::viewMatchesWholePictureSteps_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<QPoint>("pan");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("drawing");
    // 0: the camera's decoded picture, 3: a packed frame, 4: a 4-byte frame upside down; the
    // frames get the result written back.
    QTest::addColumn<int>("intake");
    using C = ImageCanvas;
    const QSize fourThree(132, 99);
    const QSize wide(170, 96);
    // One zoom step of a turned 4:3 or 16:9 frame shows the turned picture 1:1 between bars,
    // as the presenter's view does: rows and columns that fill no whole 4 x 4 block or strip.
    for (const int turn : {1, 3}) {
        for (const int intake : {0, 3, 4}) {
            QTest::addRow("1:1, %d quarters, black and white, circle, drawing, intake %d", turn,
                          intake)
                << fourThree << turn << 1 << QPoint(0, 20) << int(C::EffectBlackWhite)
                << int(C::MaskCircle) << true << intake;
        }
        QTest::addRow("1:1, %d quarters, negative, rectangle", turn)
            << fourThree << turn << 1 << QPoint(0, 32) << int(C::EffectNegative)
            << int(C::MaskRectangle) << false << 3;
        QTest::addRow("1:1, %d quarters, plain, top", turn)
            << wide << turn << 1 << QPoint(0, 41) << int(C::EffectColor) << int(C::MaskTop) << true
            << 0;
        QTest::addRow("1:1, %d quarters, mosaic, left", turn)
            << fourThree << turn << 1 << QPoint(0, 13) << int(C::EffectMosaic) << int(C::MaskLeft)
            << true << 3;
        QTest::addRow("1:1, %d quarters, wide, black and white, no mask", turn)
            << wide << turn << 1 << QPoint(0, 7) << int(C::EffectBlackWhite) << int(C::MaskNone)
            << false << 4;
        QTest::addRow("zoom 2, %d quarters, black and white, circle, drawing", turn)
            << fourThree << turn << 2 << QPoint(17, 30) << int(C::EffectBlackWhite)
            << int(C::MaskCircle) << true << 3;
        QTest::addRow("best fit, %d quarters, negative, circle", turn)
            << fourThree << turn << 0 << QPoint() << int(C::EffectNegative) << int(C::MaskCircle)
            << true << 4;
        QTest::addRow("zoom 3, %d quarters, mosaic, circle", turn)
            << wide << turn << 2 << QPoint(9, 21) << int(C::EffectMosaic) << int(C::MaskCircle)
            << false << 0;
    }
    QTest::newRow("half turn, zoom 2, black and white, circle, drawing")
        << fourThree << 2 << 1 << QPoint(31, 17) << int(C::EffectBlackWhite) << int(C::MaskCircle)
        << true << 3;
    QTest::newRow("unturned, zoom 2, negative")
        << fourThree << 0 << 1 << QPoint(5, 60) << int(C::EffectNegative) << int(C::MaskNone)
        << false << 4;
    QTest::newRow("unturned, zoom 3, black and white, rectangle")
        << wide << 0 << 2 << QPoint(40, 11) << int(C::EffectBlackWhite) << int(C::MaskRectangle)
        << false << 0;
    QTest::newRow("unturned, best fit, drawing, top")
        << wide << 0 << 0 << QPoint() << int(C::EffectColor) << int(C::MaskTop) << true << 3;
}

// Frames of odd sizes through every kind of view: the pipeline, which treats only the view's
// part of the turned picture, strip by strip and in place where the fit is 1:1, gives the
// frame that the steps done one after the other over whole pictures give, to the pixel, and
// writes it back into a caller's frame whole.
void TestCanvas::viewMatchesWholePictureSteps()
{
    QFETCH(QSize, size);
    QFETCH(int, rotation);
    QFETCH(int, zoomSteps);
    QFETCH(QPoint, pan);
    QFETCH(int, effect);
    QFETCH(int, mask);
    QFETCH(bool, drawing);
    QFETCH(int, intake);
    const int w = size.width();
    const int h = size.height();
    const QImage picture = randomPicture(size, 7, QImage::Format_RGB32);
    const bool argb32 = intake == 4;

    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(w, h);
    // Hands the picture in as the intake says; the caller's frame comes back in frame.
    QByteArray frame;
    auto hand = [&] {
        if (intake == 0) {
            QImage decoded = picture.copy();
            return canvas.cameraPictureCaptured(decoded);
        }
        // Upside down, the frame's first row is the picture's last.
        frame = makeFrame(
            w, h, [&](int x, int y) { return picture.pixel(x, argb32 ? h - 1 - y : y); }, argb32,
            255);
        canvas.imageCaptured(frame.data(), w, h, argb32, argb32);
        return canvas.currentImage();
    };
    hand();
    // Across strip and block edges: a half-transparent bar and an opaque square.
    const QImage layer = setUpView(canvas, rotation, zoomSteps, pan, effect, mask,
                                   drawing ? QRect(3, 29, 60, 7) : QRect(), QRect(40, 60, 33, 11));
    // Twice: the second frame goes into the working pictures that the first left.
    hand();
    const QImage shown = hand().convertToFormat(QImage::Format_RGB32);

    const QRect cut = viewCut(canvas, size, rotation);
    const QImage expected = referenceFrame(picture, rotation, layer, effect, cut, mask, argb32);
    QCOMPARE(shown, expected);
    QCOMPARE(canvas.currentImage().convertToFormat(QImage::Format_RGB32), expected);
    if (intake != 0) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (framePixel(frame, w, x, argb32 ? h - 1 - y : y, argb32) != expected.pixel(x, y))
                    QFAIL(
                        qPrintable(QStringLiteral("written back (%1, %2) differs").arg(x).arg(y)));
    }
}

namespace {

// picture where it holds part, magenta elsewhere: a camera frame decoded only in part, into a
// buffer that held something else.
QImage partOnly(const QImage &picture, const QRect &part)
{
    QImage frame(picture.size(), QImage::Format_RGB32);
    frame.fill(qRgb(255, 0, 255));
    QPainter painter(&frame);
    painter.drawImage(part.topLeft(), picture, part);
    return frame;
}

// A 96 x 72 canvas zoomed in twice on a whole frame, then given a frame decoded only in the
// part it asks for; that part, and the part frame as it was handed in.
QRect zoomedOnPart(ImageCanvas &canvas, QImage *partPicture)
{
    const QSize size(96, 72);
    canvas.resize(size);
    QImage first = randomPicture(size, 1, QImage::Format_RGB32);
    canvas.cameraPictureCaptured(first);
    canvas.zoomIn();
    canvas.zoomIn();
    const QRect part = canvas.cameraFrameRegion(size);
    *partPicture = partOnly(randomPicture(size, 2, QImage::Format_RGB32), part);
    QImage partFrame = partPicture->copy();
    canvas.cameraPictureCaptured(partFrame, part);
    return part;
}

} // namespace

void TestCanvas::partOfAFrameShowsAsTheWhole_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<QPoint>("pan");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("mask");
    using C = ImageCanvas;
    for (const int turn : {0, 1, 2, 3}) {
        QTest::addRow("zoom 2, %d quarters, panned", turn)
            << turn << 1 << QPoint(23, 41) << int(C::EffectColor) << int(C::MaskNone);
        QTest::addRow("zoom 3, %d quarters, black and white, circle", turn)
            << turn << 2 << QPoint(57, 8) << int(C::EffectBlackWhite) << int(C::MaskCircle);
        QTest::addRow("zoom 3, %d quarters, mosaic off its tiles", turn)
            << turn << 2 << QPoint(13, 29) << int(C::EffectMosaic) << int(C::MaskNone);
    }
    QTest::newRow("best fit, turned: the whole frame")
        << 1 << 0 << QPoint() << int(C::EffectNegative) << int(C::MaskNone);
}

// A zoomed view asks for only the part of the frame it reads, and what it shows of a frame
// decoded only there is what it shows of the whole frame, drawing and all.
void TestCanvas::partOfAFrameShowsAsTheWhole()
{
    QFETCH(int, rotation);
    QFETCH(int, zoomSteps);
    QFETCH(QPoint, pan);
    QFETCH(int, effect);
    QFETCH(int, mask);
    const QSize size(172, 129);
    const QRect whole(QPoint(0, 0), size);
    const QImage picture = randomPicture(size, 3, QImage::Format_RGB32);
    Host host;
    ImageCanvas fromWhole(&host);
    ImageCanvas fromPart(&host);
    QImage expected;
    for (ImageCanvas *canvas : {&fromWhole, &fromPart}) {
        canvas->resize(size);
        QImage first = picture.copy();
        canvas->cameraPictureCaptured(first);
        setUpView(*canvas, rotation, zoomSteps, pan, effect, mask, QRect(5, 9, 70, 6),
                  QRect(30, 50, 21, 13));
    }
    QImage wholeFrame = picture.copy();
    fromWhole.cameraPictureCaptured(wholeFrame);
    expected = fromWhole.currentImage();

    const QRect part = fromPart.cameraFrameRegion(size);
    QVERIFY(whole.contains(part));
    if (zoomSteps == 0)
        QCOMPARE(part, whole);
    else
        QVERIFY(qint64(part.width()) * part.height() < qint64(size.width()) * size.height());
    // With the lock taken (a frame being processed) the part worked out last comes, unwaited.
    {
        QMutexLocker locker(&fromPart.mutex);
        QCOMPARE(fromPart.cameraFrameRegion(size), part);
    }
    QImage partFrame = partOnly(picture, part);
    fromPart.cameraPictureCaptured(partFrame, part);
    QCOMPARE(fromPart.currentImage(), expected);
    QCOMPARE(fromPart.cameraFrameRegion(size), part);
    // The source picture is not whole: a scan gets none of it, but its size.
    QCOMPARE(fromPart.sourcePicture().isNull(), part != whole);
    QCOMPARE(fromPart.plainSize(), rotation % 2 ? size.transposed() : size);
}

void TestCanvas::frozenOrScannedPictureComesWhole_data()
{
    QTest::addColumn<bool>("freeze");
    QTest::newRow("frozen") << true;
    QTest::newRow("whole frames wanted") << false;
}

// A frozen picture, and a scan's, is the whole frame: the part of a zoomed view that came last
// gives way to the next frame, decoded whole; then the freeze holds it.
void TestCanvas::frozenOrScannedPictureComesWhole()
{
    QFETCH(bool, freeze);
    const QSize size(96, 72);
    const QRect whole(QPoint(0, 0), size);
    Host host;
    ImageCanvas canvas(&host);
    QImage partPicture;
    const QRect part = zoomedOnPart(canvas, &partPicture);
    QVERIFY(part != whole);

    if (freeze)
        canvas.frozen = true;
    else
        canvas.setWholeFramesWanted(true);
    QCOMPARE(canvas.cameraFrameRegion(size), whole);
    QVERIFY(canvas.wantsCameraFrame(size));
    QVERIFY(canvas.sourcePicture().isNull());
    const QImage wholePicture = randomPicture(size, 4, QImage::Format_RGB32);
    QImage wholeFrame = wholePicture.copy();
    const uchar *wholeBuffer = wholeFrame.constBits();
    canvas.cameraPictureCaptured(wholeFrame, whole);
    QCOMPARE(canvas.sourceImage.constBits(), wholeBuffer);
    QCOMPARE(canvas.sourcePicture(), wholePicture);
    if (freeze) {
        QVERIFY(!canvas.wantsCameraFrame(size));
        QImage later = randomPicture(size, 5, QImage::Format_RGB32);
        canvas.cameraPictureCaptured(later, whole);
        QCOMPARE(canvas.sourcePicture(), wholePicture);
        canvas.frozen = false;
    } else {
        canvas.setWholeFramesWanted(false);
    }
    QCOMPARE(canvas.cameraFrameRegion(size), part);
}

void TestCanvas::viewBeyondThePartWaitsForAFrame_data()
{
    QTest::addColumn<bool>("frameComes");
    QTest::newRow("the next frame shows it") << true;
    QTest::newRow("no frame comes") << false;
}

// Zoomed out from a part of a frame, the view waits a few ticks for the next frame (decoded
// whole) rather than show what the part left undecoded, and no longer than that.
void TestCanvas::viewBeyondThePartWaitsForAFrame()
{
    QFETCH(bool, frameComes);
    const QSize size(96, 72);
    const QRect whole(QPoint(0, 0), size);
    Host host;
    ImageCanvas canvas(&host);
    QImage partPicture;
    zoomedOnPart(canvas, &partPicture);
    canvas.autoRefresh();

    QSignalSpy processed(&canvas, &ImageCanvas::updateFromWorker);
    while (canvas.zoomScale() > canvas.minimumScale())
        canvas.zoomOut();
    QCOMPARE(canvas.cameraFrameRegion(size), whole);
    for (int tick = 0; tick < ImageCanvas::MISSED_TICKS_BEFORE_SHOWN; ++tick)
        canvas.autoRefresh();
    QCOMPARE(processed.count(), 0);
    if (frameComes) {
        const QImage next = randomPicture(size, 6, QImage::Format_RGB32);
        QImage nextFrame = next.copy();
        canvas.cameraPictureCaptured(nextFrame, whole);
        QCOMPARE(processed.count(), 1);
        QCOMPARE(canvas.currentImage(), next);
    } else {
        canvas.autoRefresh();
        QCOMPARE(processed.count(), 1);
        // Shown all the same: the undecoded rest is the buffer's.
        QCOMPARE(canvas.currentImage(), partPicture);
    }
    canvas.autoRefresh();
    QCOMPARE(processed.count(), 1);
}

void TestCanvas::barsFollowEachFit_data()
{
    QTest::addColumn<QVector<int>>("turns");
    QTest::addColumn<QVector<int>>("zoomSteps");
    QTest::addColumn<QVector<int>>("masks");
    QTest::addColumn<int>("effect");
    using C = ImageCanvas;
    const int none = C::MaskNone;
    const int circle = C::MaskCircle;
    // Turned: best fit (narrow bars at the sides), 1:1 (wide bars), zoom 2 (a row at the
    // bottom); unturned at best fit there are none.
    QTest::newRow("in, in, out, out")
        << QVector<int>{1, 1, 1, 1, 1} << QVector<int>{0, 1, 2, 1, 0}
        << QVector<int>{none, none, none, none, none} << int(C::EffectNegative);
    QTest::newRow("1:1 to zoom 2 and back, mosaic")
        << QVector<int>{3, 3, 3, 3} << QVector<int>{1, 2, 1, 2}
        << QVector<int>{none, none, none, none} << int(C::EffectMosaic);
    QTest::newRow("turned back and forth")
        << QVector<int>{1, 0, 1, 0} << QVector<int>{1, 0, 1, 0}
        << QVector<int>{none, none, none, none} << int(C::EffectBlackWhite);
    // What a mask blackened at 1:1 stays black only while the same mask covers the same place.
    QTest::newRow("masks changing at 1:1")
        << QVector<int>{1, 1, 1, 1, 1, 1} << QVector<int>{1, 1, 1, 1, 1, 1}
        << QVector<int>{circle, circle, int(C::MaskRectangle), none, int(C::MaskTop), circle}
        << int(C::EffectBlackWhite);
    QTest::newRow("circle through the zoom steps")
        << QVector<int>{1, 1, 1, 1, 1, 1} << QVector<int>{1, 1, 2, 1, 0, 1}
        << QVector<int>{circle, circle, circle, circle, circle, circle} << int(C::EffectColor);
    QTest::newRow("circle turned back and forth")
        << QVector<int>{1, 1, 2, 3, 3, 1} << QVector<int>{1, 1, 1, 1, 1, 1}
        << QVector<int>{circle, circle, circle, circle, circle, circle}
        << int(C::EffectNegative);
}

// One frame after another into the same working pictures while the fit or the mask changes:
// every frame has black bars and masked black just where its own view leaves them, none left
// over from the frame before.
void TestCanvas::barsFollowEachFit()
{
    QFETCH(QVector<int>, turns);
    QFETCH(QVector<int>, zoomSteps);
    QFETCH(QVector<int>, masks);
    QFETCH(int, effect);
    const QSize size(132, 99);
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, distinctColour(x, y) | 0xff808080u);
    Host host;
    ImageCanvas canvas(&host);
    auto hand = [&] {
        QImage decoded = picture.copy();
        return canvas.cameraPictureCaptured(decoded);
    };
    hand();
    canvas.effectMode = ImageCanvas::EffectMode(effect);
    int turn = 0;
    for (int frame = 0; frame < zoomSteps.size(); ++frame) {
        while (turn != turns.at(frame)) {
            canvas.rotate();
            turn = (turn + 1) % 4;
        }
        canvas.zoomReset();
        for (int i = 0; i < zoomSteps.at(frame); ++i)
            canvas.zoomIn();
        canvas.maskMode = ImageCanvas::MaskMode(masks.at(frame));
        const QImage shown = hand().convertToFormat(QImage::Format_RGB32);
        const QImage expected = referenceFrame(picture, turn, QImage(), effect,
                                               viewCut(canvas, size, turn), masks.at(frame), false);
        QVERIFY2(shown == expected, qPrintable(QStringLiteral("frame %1").arg(frame)));
    }
}

void TestCanvas::inkBetweenFramesShows_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("line in rows without ink") << 0;
    QTest::newRow("line widening inked rows") << 1;
    QTest::newRow("eraser stroke undone and redone") << 2;
    QTest::newRow("erase all undone") << 3;
}

// The drawing as it is at each frame of the presenter's view: ink that a stroke, an undo or a
// redo brings into rows and columns which held none at the frame before shows in the next one,
// and ink taken away goes.
void TestCanvas::inkBetweenFramesShows()
{
    QFETCH(int, change);
    const QSize size(132, 99);
    const QImage picture = randomPicture(size, 11, QImage::Format_RGB32);
    Host host;
    host.resize(size);
    ImageCanvas canvas(&host);
    canvas.resize(size);
    host.show();
    auto hand = [&] {
        QImage decoded = picture.copy();
        return canvas.cameraPictureCaptured(decoded).convertToFormat(QImage::Format_RGB32);
    };
    hand();
    canvas.rotate();
    canvas.zoomIn();
    canvas.effectMode = ImageCanvas::EffectBlackWhite;
    canvas.maskMode = ImageCanvas::MaskCircle;
    auto showsLayer = [&] {
        const QImage shown = hand();
        return shown == referenceFrame(picture, 1,
                                       canvas.layerDirty ? canvas.drawingLayer.copy() : QImage(),
                                       ImageCanvas::EffectBlackWhite, viewCut(canvas, size, 1),
                                       ImageCanvas::MaskCircle, false);
    };
    // A first drawing: a filled rectangle in the middle of the view.
    canvas.setMouseMode(ImageCanvas::MouseRectangle);
    canvas.fillEnabled = true;
    canvas.fillColor = Qt::blue;
    drag(&canvas, QPoint(55, 40), {QPoint(80, 60)});
    canvas.fillEnabled = false;
    canvas.lineColor = Qt::red;
    canvas.lineWidth = 3;
    QVERIFY2(showsLayer(), "first drawing");
    switch (change) {
    case 0:
        canvas.setMouseMode(ImageCanvas::MouseLine);
        drag(&canvas, QPoint(20, 15), {QPoint(110, 17)});
        QVERIFY2(showsLayer(), "line");
        break;
    case 1:
        canvas.setMouseMode(ImageCanvas::MouseLine);
        drag(&canvas, QPoint(20, 50), {QPoint(112, 52)});
        QVERIFY2(showsLayer(), "line");
        break;
    case 2:
        canvas.setMouseMode(ImageCanvas::MouseEraser);
        drag(&canvas, QPoint(50, 50), {QPoint(90, 50)});
        QVERIFY2(showsLayer(), "eraser");
        canvas.undo();
        QVERIFY2(showsLayer(), "undo");
        canvas.redo();
        QVERIFY2(showsLayer(), "redo");
        break;
    case 3:
        canvas.clearPainting();
        QVERIFY2(showsLayer(), "erase all");
        canvas.undo();
        QVERIFY2(showsLayer(), "undo");
        break;
    }
}

void TestCanvas::mouseMappingLetterboxed_data()
{
    // A 200 x 100 picture in a 400 x 400 widget: f = 2, drawn at (0, 100).
    QTest::addColumn<QPoint>("widgetPoint");
    QTest::addColumn<QPoint>("viewPoint");
    QTest::newRow("inside") << QPoint(10, 150) << QPoint(5, 25);
    QTest::newRow("top-left corner") << QPoint(0, 100) << QPoint(0, 0);
    QTest::newRow("bottom-right") << QPoint(399, 299) << QPoint(199, 99);
    QTest::newRow("upper margin") << QPoint(10, 50) << QPoint(5, -25);
    QTest::newRow("lower margin") << QPoint(10, 350) << QPoint(5, 125);
}

void TestCanvas::mouseMappingLetterboxed()
{
    QFETCH(QPoint, widgetPoint);
    QFETCH(QPoint, viewPoint);
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(400, 400);
    feedPlain(canvas, 200, 100, qRgb(0, 0, 0));
    QCOMPARE(canvas.transformMousePoint(widgetPoint), viewPoint);

    canvas.clipRect = QRect(QPoint(10, 10), QPoint(19, 29));
    QCOMPARE(canvas.clippingRect(), QRectF(20, 120, 20, 40));
}

void TestCanvas::shapes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QVector<QPoint>>("drawn");
    QTest::addColumn<QVector<QPoint>>("filled");
    QTest::addColumn<QVector<QPoint>>("untouched");
    using C = ImageCanvas;
    using P = QVector<QPoint>;
    QTest::newRow("line") << int(C::MouseLine) << QPoint(20, 30) << QPoint(120, 30) << false
                          << P{{20, 30}, {70, 30}, {120, 30}} << P{}
                          << P{{70, 35}, {125, 30}, {15, 30}};
    QTest::newRow("rectangle") << int(C::MouseRectangle) << QPoint(20, 20) << QPoint(60, 50)
                               << false << P{{40, 20}, {20, 35}, {59, 35}, {40, 49}} << P{}
                               << P{{40, 35}, {65, 35}, {40, 55}};
    QTest::newRow("rectangle filled") << int(C::MouseRectangle) << QPoint(20, 20) << QPoint(60, 50)
                                      << true << P{{40, 20}} << P{{40, 35}} << P{{65, 35}};
    QTest::newRow("rectangle up and left")
        << int(C::MouseRectangle) << QPoint(60, 50) << QPoint(20, 20) << false
        << P{{40, 20}, {20, 35}} << P{} << P{{40, 35}, {10, 10}};
    QTest::newRow("ellipse") << int(C::MouseCircle) << QPoint(20, 20) << QPoint(60, 50) << false
                             << P{{40, 20}, {20, 35}} << P{} << P{{40, 35}, {21, 21}};
    QTest::newRow("ellipse filled") << int(C::MouseCircle) << QPoint(20, 20) << QPoint(60, 50)
                                    << true << P{{40, 20}} << P{{40, 35}} << P{{21, 21}};
    // Horizontal arrow (20, 50) -> (120, 50): shaft edges at y 45 and 55 up to x 100, head
    // corners at (100, 40) and (100, 60), tip at (120, 50).
    QTest::newRow("arrow") << int(C::MouseArrow) << QPoint(20, 50) << QPoint(120, 50) << false
                           << P{{60, 55}, {60, 45}, {20, 50}, {100, 58}, {118, 50}} << P{}
                           << P{{60, 50}, {60, 58}, {125, 50}, {110, 40}};
    QTest::newRow("arrow filled") << int(C::MouseArrow) << QPoint(20, 50) << QPoint(120, 50) << true
                                  << P{{60, 55}} << P{{60, 50}, {105, 50}} << P{{60, 58}};
    // Apex (50, 10), base through (50, 70) from x 15 to 85 (qRound(60 / sqrt 3) = 35).
    QTest::newRow("triangle") << int(C::MouseTriangle) << QPoint(50, 10) << QPoint(50, 70) << false
                              << P{{50, 10}, {50, 70}, {16, 70}, {84, 70}} << P{}
                              << P{{50, 40}, {10, 70}, {90, 70}, {50, 75}};
    QTest::newRow("triangle filled") << int(C::MouseTriangle) << QPoint(50, 10) << QPoint(50, 70)
                                     << true << P{{50, 70}} << P{{50, 40}} << P{{20, 40}};
}

// Each shape at a known place, drawn with the mouse in a widget that shows the picture 1:1.
void TestCanvas::shapes()
{
    QFETCH(int, mode);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, fill);
    QFETCH(QVector<QPoint>, drawn);
    QFETCH(QVector<QPoint>, filled);
    QFETCH(QVector<QPoint>, untouched);
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(160, 100);
    feedPlain(canvas, 160, 100, qRgb(255, 255, 255));
    canvas.setMouseMode(ImageCanvas::MouseMode(mode));
    canvas.lineColor = Qt::red;
    canvas.fillEnabled = fill;
    canvas.fillColor = Qt::blue;
    // An intermediate position first: the rubber band must not leave it behind.
    drag(&canvas, from, {(from + to) / 2 + QPoint(3, 17), to});
    feedPlain(canvas, 160, 100, qRgb(255, 255, 255));
    const QImage shown = canvas.currentImage();
    for (const QPoint &point : drawn)
        QVERIFY2(shown.pixel(point) == qRgb(255, 0, 0),
                 qPrintable(QStringLiteral("outline at %1,%2").arg(point.x()).arg(point.y())));
    for (const QPoint &point : filled)
        QVERIFY2(shown.pixel(point) == qRgb(0, 0, 255),
                 qPrintable(QStringLiteral("fill at %1,%2").arg(point.x()).arg(point.y())));
    for (const QPoint &point : untouched)
        QVERIFY2(shown.pixel(point) == qRgb(255, 255, 255),
                 qPrintable(QStringLiteral("white at %1,%2").arg(point.x()).arg(point.y())));
}

void TestCanvas::pressWithoutMoveDrawsNothing()
{
    const QList<ImageCanvas::MouseMode> modes = {
        ImageCanvas::MouseFreehand,  ImageCanvas::MouseLine,   ImageCanvas::MouseArrow,
        ImageCanvas::MouseRectangle, ImageCanvas::MouseCircle, ImageCanvas::MouseTriangle};
    for (const ImageCanvas::MouseMode mode : modes) {
        Host host;
        ImageCanvas canvas(&host);
        canvas.resize(40, 40);
        feedPlain(canvas, 40, 40, qRgb(255, 255, 255));
        canvas.setMouseMode(mode);
        drag(&canvas, QPoint(20, 20), {});
        QVERIFY(canvas.layerDirty);
        feedPlain(canvas, 40, 40, qRgb(255, 255, 255));
        const QImage shown = canvas.currentImage();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(shown.pixel(x, y), qRgb(255, 255, 255));
    }
}

void TestCanvas::eraser()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(60, 60);
    feedPlain(canvas, 60, 60, qRgb(255, 255, 255));

    // Erasing an empty layer does not make it take part.
    canvas.setMouseMode(ImageCanvas::MouseEraser);
    drag(&canvas, QPoint(30, 30), {QPoint(31, 31)});
    QVERIFY(!canvas.layerDirty);

    canvas.setMouseMode(ImageCanvas::MouseRectangle);
    canvas.fillEnabled = true;
    canvas.fillColor = Qt::red;
    canvas.lineColor = Qt::red;
    drag(&canvas, QPoint(0, 0), {QPoint(60, 60)});
    canvas.setMouseMode(ImageCanvas::MouseEraser);
    drag(&canvas, QPoint(30, 30), {QPoint(30, 30)});
    // 2 * 2 + 1 = 5 around the point: an 11 x 11 square, nothing between moves.
    feedPlain(canvas, 60, 60, qRgb(255, 255, 255));
    const QImage shown = canvas.currentImage();
    for (int y = 20; y <= 40; ++y) {
        for (int x = 20; x <= 40; ++x) {
            const bool inside = std::abs(x - 30) <= 5 && std::abs(y - 30) <= 5;
            QCOMPARE(shown.pixel(x, y), inside ? qRgb(255, 255, 255) : qRgb(255, 0, 0));
        }
    }
    // Near the edge only the part inside the layer is cleared.
    drag(&canvas, QPoint(1, 1), {QPoint(1, 1)});
    feedPlain(canvas, 60, 60, qRgb(255, 255, 255));
    QCOMPARE(canvas.currentImage().pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(canvas.currentImage().pixel(7, 7), qRgb(255, 0, 0));
}

void TestCanvas::drawingTurnsGreyUnderBlackWhite()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(40, 40);
    feedPlain(canvas, 40, 40, qRgb(255, 255, 255));
    canvas.setMouseMode(ImageCanvas::MouseLine);
    canvas.lineColor = Qt::red;
    drag(&canvas, QPoint(5, 10), {QPoint(35, 10)});
    canvas.effectMode = ImageCanvas::EffectBlackWhite;
    feedPlain(canvas, 40, 40, qRgb(255, 255, 255));
    QCOMPARE(canvas.currentImage().pixel(20, 10), qRgb(79, 79, 79));
    QCOMPARE(canvas.currentImage().pixel(20, 20), qRgb(255, 255, 255));
}

// The layer turns with the picture: four quarter turns bring it back unchanged, and a mark
// drawn unturned stays on the same picture pixel when turned.
void TestCanvas::drawingTurnsWithThePicture()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(40, 40);
    feedPlain(canvas, 40, 40, qRgb(255, 255, 255));
    canvas.setMouseMode(ImageCanvas::MouseLine);
    canvas.lineColor = Qt::red;
    canvas.lineWidth = 1;
    drag(&canvas, QPoint(2, 5), {QPoint(12, 5)});
    const QImage layer = canvas.drawingLayer.copy();
    canvas.rotate();
    QCOMPARE(canvas.drawingLayer.pixel(34, 7), qRgb(255, 0, 0));
    feedPlain(canvas, 40, 40, qRgb(255, 255, 255));
    QCOMPARE(canvas.currentImage().pixel(34, 7), qRgb(255, 0, 0));
    canvas.rotate();
    canvas.rotate();
    canvas.rotateRev();
    canvas.rotate();
    canvas.rotate();
    QCOMPARE(canvas.drawingLayer, layer);
    QCOMPARE(canvas.drawingLayer.format(), QImage::Format_ARGB32_Premultiplied);
}

void TestCanvas::handPansOnlyWhenZoomed()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(100, 100);
    feedPlain(canvas, 100, 100, qRgb(0, 0, 0));
    drag(&canvas, QPoint(50, 50), {QPoint(30, 40)});
    QCOMPARE(canvas.viewportOffset, QPoint(0, 0));

    canvas.zoomIn(); // offset (50, 50)
    drag(&canvas, QPoint(50, 50), {QPoint(40, 45), QPoint(30, 40)});
    QCOMPARE(canvas.viewportOffset, QPoint(70, 60));
    drag(&canvas, QPoint(0, 0), {QPoint(99, 99)});
    QCOMPARE(canvas.viewportOffset, QPoint(0, 0));
    drag(&canvas, QPoint(99, 99), {QPoint(-400, -400)});
    QCOMPARE(canvas.viewportOffset, QPoint(99, 99));
}

void TestCanvas::undoRedoEachKindOfStep_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("freehand stroke") << int(ImageCanvas::MouseFreehand);
    QTest::newRow("line") << int(ImageCanvas::MouseLine);
    QTest::newRow("rectangle") << int(ImageCanvas::MouseRectangle);
    QTest::newRow("highlighter") << int(ImageCanvas::MouseHighlighter);
    QTest::newRow("eraser") << int(ImageCanvas::MouseEraser);
    QTest::newRow("text") << int(ImageCanvas::MouseText);
    QTest::newRow("erase all") << -1;
}

// Each kind of change is one step: undo gives back the exact layer (and whether it takes part)
// from before, redo the one from after, and a second undo the first drawing's absence.
void TestCanvas::undoRedoEachKindOfStep()
{
    QFETCH(int, kind);
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(120, 80);
    host.resize(120, 80);
    host.show();
    feedPlain(canvas, 120, 80, qRgb(255, 255, 255));
    QSignalSpy changes(&canvas, SIGNAL(historyChanged()));

    // A first drawing, so that every step changes a layer that already holds something.
    canvas.setMouseMode(ImageCanvas::MouseRectangle);
    canvas.fillEnabled = true;
    canvas.fillColor = Qt::blue;
    drag(&canvas, QPoint(10, 10), {QPoint(70, 60)});
    canvas.fillEnabled = false;
    QCOMPARE(canvas.undoDepth(), 1);
    const QImage before = canvas.drawingLayer.copy();
    const bool dirtyBefore = canvas.layerDirty;

    canvas.lineColor = Qt::red;
    canvas.lineWidth = 3;
    if (kind < 0) {
        canvas.clearPainting();
    } else if (kind == ImageCanvas::MouseText) {
        canvas.setMouseMode(ImageCanvas::MouseText);
        drag(&canvas, QPoint(20, 20), {});
        QTest::keyClicks(canvas.textEdit, QStringLiteral("Hi"));
        canvas.setMouseMode(ImageCanvas::MouseLine);
    } else {
        canvas.setMouseMode(ImageCanvas::MouseMode(kind));
        drag(&canvas, QPoint(30, 30), {QPoint(60, 40), QPoint(100, 70)});
    }
    const QImage after = canvas.drawingLayer.copy();
    const bool dirtyAfter = canvas.layerDirty;
    QVERIFY(after != before);
    QCOMPARE(canvas.undoDepth(), 2);
    QVERIFY(canvas.canUndo());
    QVERIFY(!canvas.canRedo());

    canvas.undo();
    QCOMPARE(canvas.drawingLayer, before);
    QCOMPARE(canvas.layerDirty, dirtyBefore);
    QVERIFY(canvas.canRedo());
    canvas.redo();
    QCOMPARE(canvas.drawingLayer, after);
    QCOMPARE(canvas.layerDirty, dirtyAfter);
    QVERIFY(!canvas.canRedo());
    canvas.undo();
    canvas.undo();
    QVERIFY(!canvas.canUndo());
    const QImage &blank = canvas.ensureDrawingLayer();
    QCOMPARE(blank.size(), QSize(120, 80));
    for (int y = 0; y < blank.height(); ++y)
        QVERIFY(
            std::all_of(reinterpret_cast<const quint32 *>(blank.constScanLine(y)),
                        reinterpret_cast<const quint32 *>(blank.constScanLine(y)) + blank.width(),
                        [](quint32 pixel) { return pixel == 0; }));
    // An undo with nothing left changes nothing.
    canvas.undo();
    QVERIFY(!canvas.canUndo());
    // A new step ends what could be put back.
    canvas.redo();
    canvas.setMouseMode(ImageCanvas::MouseLine);
    drag(&canvas, QPoint(5, 70), {QPoint(100, 70)});
    QVERIFY(!canvas.canRedo());
    // Every step, undo and redo told the window.
    QVERIFY(changes.count() >= 8);
}

// 200 strokes over a quarter of an 8 MP picture each would need about 1.5 GB; the history keeps
// the newest that fit in its bound, and those still undo exactly.
void TestCanvas::historyStaysWithinItsBound()
{
    Host host;
    ImageCanvas canvas(&host);
    const int w = 3264;
    const int h = 2448;
    canvas.resize(w / 4, h / 4);
    feedPlain(canvas, w, h, qRgb(255, 255, 255));
    canvas.setMouseMode(ImageCanvas::MouseFreehand);
    canvas.lineWidth = 3;
    QImage beforeLast;
    for (int i = 0; i < 200; ++i) {
        if (i == 199)
            beforeLast = canvas.drawingLayer.copy();
        const int x = (i * 7) % 400;
        drag(&canvas, QPoint(x, 10), {QPoint(x + 400, 10 + 300)});
        QVERIFY(canvas.historyBytes() <= ImageCanvas::HISTORY_BYTES);
    }
    QVERIFY2(canvas.undoDepth() >= 6 && canvas.undoDepth() < 200,
             qPrintable(QString::number(canvas.undoDepth())));
    canvas.undo();
    QCOMPARE(canvas.drawingLayer, beforeLast);
    QVERIFY(canvas.historyBytes() <= ImageCanvas::HISTORY_BYTES);

    // Scaled to a larger picture, the steps grow: the oldest go, the rest keep within the bound.
    const int depth = canvas.undoDepth();
    feedPlain(canvas, w * 3 / 2, h * 3 / 2, qRgb(255, 255, 255));
    QVERIFY(canvas.canUndo());
    QVERIFY2(canvas.undoDepth() < depth, qPrintable(QString::number(canvas.undoDepth())));
    QVERIFY(canvas.historyBytes() <= ImageCanvas::HISTORY_BYTES);

    // Small strokes on a fresh canvas: at least a hundred steps back.
    ImageCanvas fresh(&host);
    fresh.resize(w / 4, h / 4);
    feedPlain(fresh, w / 2, h / 2, qRgb(255, 255, 255));
    fresh.setMouseMode(ImageCanvas::MouseFreehand);
    for (int i = 0; i < 200; ++i)
        drag(&fresh, QPoint(10 + i, 10), {QPoint(12 + i, 20)});
    QCOMPARE(fresh.undoDepth(), 200);
    QVERIFY(fresh.historyBytes() <= ImageCanvas::HISTORY_BYTES);
}

// A quarter turn turns the kept steps with the layer: undo and redo still give back its pixels.
void TestCanvas::historyTurnsWithThePicture()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(160, 90);
    feedPlain(canvas, 160, 90, qRgb(255, 255, 255));
    canvas.setMouseMode(ImageCanvas::MouseRectangle);
    canvas.fillEnabled = true;
    canvas.fillColor = Qt::red;
    drag(&canvas, QPoint(20, 10), {QPoint(60, 30)});
    const QImage first = canvas.drawingLayer.copy();
    drag(&canvas, QPoint(100, 50), {QPoint(150, 80)});
    canvas.rotate();
    const QImage turned = canvas.drawingLayer.copy();
    QCOMPARE(turned.size(), QSize(90, 160));
    canvas.undo();
    QCOMPARE(canvas.drawingLayer, first.transformed(QTransform().rotate(90)));
    canvas.redo();
    QCOMPARE(canvas.drawingLayer, turned);
    canvas.rotateRev();
    canvas.undo();
    QCOMPARE(canvas.drawingLayer, first);
}

void TestCanvas::drawingFollowsANewPictureSize_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::addColumn<int>("turns");
    QTest::newRow("twice as large") << QSize(160, 120) << QSize(320, 240) << 0;
    QTest::newRow("smaller and wider") << QSize(160, 120) << QSize(128, 72) << 0;
    QTest::newRow("turned, larger") << QSize(160, 90) << QSize(480, 270) << 1;
}

// The bounding box of the layer's ink of one colour (mostly opaque pixels only), as parts of
// the layer's width and height.
static QRectF inkBox(const QImage &layer, bool red)
{
    QRect box;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            const QRgb pixel = layer.pixel(x, y);
            if (qAlpha(pixel) <= 128)
                continue;
            if (red ? qRed(pixel) > 2 * qBlue(pixel) : qBlue(pixel) > 2 * qRed(pixel))
                box |= QRect(x, y, 1, 1);
        }
    }
    if (box.isEmpty())
        return QRectF();
    return QRectF(double(box.left()) / layer.width(), double(box.top()) / layer.height(),
                  double(box.width()) / layer.width(), double(box.height()) / layer.height());
}

// Two boxes that are the same place on the page, to two pixels of a layer of size.
static bool samePlace(const QRectF &a, const QRectF &b, const QSize &size)
{
    const double dx = 2.0 / size.width();
    const double dy = 2.0 / size.height();
    return !a.isNull() && !b.isNull() && qAbs(a.left() - b.left()) <= dx &&
           qAbs(a.right() - b.right()) <= dx && qAbs(a.top() - b.top()) <= dy &&
           qAbs(a.bottom() - b.bottom()) <= dy;
}

// A picture of another size (a new camera resolution, another film or photograph): the drawing
// stays where it was on the page, is burned into the new pictures, and each of its steps can
// still be undone and redone.
void TestCanvas::drawingFollowsANewPictureSize()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QFETCH(int, turns);
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(from);
    feedPlain(canvas, from.width(), from.height(), qRgb(255, 255, 255));
    for (int turn = 0; turn < turns; ++turn)
        canvas.rotate();
    feedPlain(canvas, from.width(), from.height(), qRgb(255, 255, 255));
    canvas.setMouseMode(ImageCanvas::MouseRectangle);
    canvas.fillEnabled = true;
    const QSize area = canvas.size();
    auto at = [area](double x, double y) {
        return QPoint(int(area.width() * x), int(area.height() * y));
    };
    canvas.fillColor = canvas.lineColor = Qt::red;
    drag(&canvas, at(0.45, 0.2), {at(0.55, 0.4)});
    canvas.fillColor = canvas.lineColor = Qt::blue;
    drag(&canvas, at(0.45, 0.6), {at(0.55, 0.8)});
    const QRectF red = inkBox(canvas.drawingLayer, true);
    const QRectF blue = inkBox(canvas.drawingLayer, false);
    QVERIFY(!red.isNull() && !blue.isNull());
    QCOMPARE(canvas.undoDepth(), 2);

    feedPlain(canvas, to.width(), to.height(), qRgb(255, 255, 255));
    const QSize layer = turns % 2 ? to.transposed() : to;
    QCOMPARE(canvas.drawingLayer.size(), layer);
    QVERIFY2(samePlace(inkBox(canvas.drawingLayer, true), red, layer), "the red mark moved");
    QVERIFY2(samePlace(inkBox(canvas.drawingLayer, false), blue, layer), "the blue mark moved");
    QCOMPARE(canvas.undoDepth(), 2);
    // Burned into the new pictures: unturned, the processed picture is red where the mark is.
    if (turns == 0) {
        const QImage shown = canvas.currentImage();
        QCOMPARE(shown.size(), to);
        QCOMPARE(
            shown.pixel(int(red.center().x() * to.width()), int(red.center().y() * to.height())),
            qRgb(255, 0, 0));
    }

    canvas.undo();
    QVERIFY2(inkBox(canvas.drawingLayer, false).isNull(), "undo left the blue mark");
    QVERIFY(samePlace(inkBox(canvas.drawingLayer, true), red, layer));
    canvas.undo();
    QVERIFY2(inkBox(canvas.drawingLayer, true).isNull(), "undo left the red mark");
    QVERIFY(!canvas.canUndo());
    canvas.redo();
    canvas.redo();
    QVERIFY(samePlace(inkBox(canvas.drawingLayer, true), red, layer));
    QVERIFY(samePlace(inkBox(canvas.drawingLayer, false), blue, layer));
    QVERIFY(canvas.historyBytes() > 0);
}

void TestCanvas::layerCopyHeldOnlyDuringAChange_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("steps");
    QTest::newRow("pen") << int(ImageCanvas::MouseFreehand) << true;
    QTest::newRow("line") << int(ImageCanvas::MouseLine) << true;
    QTest::newRow("highlighter") << int(ImageCanvas::MouseHighlighter) << true;
    QTest::newRow("eraser") << int(ImageCanvas::MouseEraser) << true;
    QTest::newRow("hand") << int(ImageCanvas::MouseHand) << false;
}

// The copy of the whole layer that a change starts from is held while the drag runs and let go
// at its end, kept or cancelled: a canvas with a drawing holds no second layer's worth of memory,
// and the change is still one step that undo takes back.
void TestCanvas::layerCopyHeldOnlyDuringAChange()
{
    QFETCH(int, mode);
    QFETCH(bool, steps);
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(100, 100);
    feedPlain(canvas, 100, 100, qRgb(255, 255, 255));
    // Ink for the eraser to take away.
    canvas.setMouseMode(ImageCanvas::MouseRectangle);
    canvas.fillEnabled = true;
    canvas.fillColor = Qt::green;
    canvas.lineColor = Qt::blue;
    drag(&canvas, QPoint(10, 10), {QPoint(90, 90)});
    QVERIFY(canvas.layerBackup.isNull());
    canvas.lineColor = Qt::red;
    const QImage drawn = canvas.drawingLayer.copy();
    const int depth = canvas.undoDepth();

    canvas.setMouseMode(ImageCanvas::MouseMode(mode));
    sendMouse(&canvas, QEvent::MouseButtonPress, QPoint(30, 50));
    sendMouse(&canvas, QEvent::MouseMove, QPoint(50, 52));
    QCOMPARE(canvas.layerBackup, drawn);
    sendMouse(&canvas, QEvent::MouseMove, QPoint(70, 55));
    sendMouse(&canvas, QEvent::MouseButtonRelease, QPoint(70, 55));
    QVERIFY(canvas.layerBackup.isNull());
    QCOMPARE(canvas.undoDepth(), depth + (steps ? 1 : 0));
    if (steps) {
        QVERIFY(canvas.drawingLayer != drawn);
        canvas.undo();
        QCOMPARE(canvas.drawingLayer, drawn);
        canvas.redo();
        QVERIFY(canvas.drawingLayer != drawn);
        canvas.undo();
    }

    sendMouse(&canvas, QEvent::MouseButtonPress, QPoint(30, 50));
    sendMouse(&canvas, QEvent::MouseMove, QPoint(60, 60));
    QVERIFY(canvas.cancelDrag());
    QVERIFY(canvas.layerBackup.isNull());
    QCOMPARE(canvas.drawingLayer, drawn);
    sendMouse(&canvas, QEvent::MouseButtonRelease, QPoint(60, 60));
    QVERIFY(canvas.layerBackup.isNull());
}

void TestCanvas::layerHeldOnlyWhileSomethingIsDrawn_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("pen") << int(ImageCanvas::MouseFreehand);
    QTest::newRow("rectangle") << int(ImageCanvas::MouseRectangle);
    QTest::newRow("highlighter") << int(ImageCanvas::MouseHighlighter);
    QTest::newRow("text") << int(ImageCanvas::MouseText);
}

// A canvas without drawing holds no layer: none before the first stroke, none after the hand or
// the eraser on nothing, one from the first stroke or text on. It goes again when a drag is
// given up, when the drawing is undone or erased, and undo and redo bring the drawing back.
void TestCanvas::layerHeldOnlyWhileSomethingIsDrawn()
{
    QFETCH(int, mode);
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(100, 80);
    host.resize(100, 80);
    host.show();
    feedPlain(canvas, 100, 80, qRgb(255, 255, 255));
    QVERIFY(canvas.drawingLayer.isNull());
    for (const ImageCanvas::MouseMode idle : {ImageCanvas::MouseHand, ImageCanvas::MouseEraser}) {
        canvas.setMouseMode(idle);
        drag(&canvas, QPoint(20, 20), {QPoint(60, 50)});
        QVERIFY2(canvas.drawingLayer.isNull(), "a tool that draws nothing made a layer");
    }
    QCOMPARE(canvas.undoDepth(), 0);

    canvas.setMouseMode(ImageCanvas::MouseMode(mode));
    canvas.lineColor = canvas.highlightColor = canvas.textColor = Qt::red;
    canvas.lineWidth = 3;
    if (mode != ImageCanvas::MouseText) {
        sendMouse(&canvas, QEvent::MouseButtonPress, QPoint(20, 20));
        sendMouse(&canvas, QEvent::MouseMove, QPoint(50, 40));
        QVERIFY(!canvas.drawingLayer.isNull());
        QVERIFY(canvas.cancelDrag());
        sendMouse(&canvas, QEvent::MouseButtonRelease, QPoint(50, 40));
        QVERIFY2(canvas.drawingLayer.isNull(), "a cancelled first stroke kept its layer");
        drag(&canvas, QPoint(20, 20), {QPoint(50, 40), QPoint(80, 60)});
    } else {
        // An empty text draws nothing; a typed one is burned in.
        drag(&canvas, QPoint(20, 20), {});
        canvas.endTextEditing();
        QVERIFY(canvas.drawingLayer.isNull());
        QCOMPARE(canvas.undoDepth(), 0);
        drag(&canvas, QPoint(20, 20), {});
        QTest::keyClicks(canvas.textEdit, QStringLiteral("Hi"));
        canvas.endTextEditing();
    }
    QCOMPARE(canvas.drawingLayer.size(), QSize(100, 80));
    QVERIFY(canvas.layerDirty);
    QCOMPARE(canvas.undoDepth(), 1);
    const QImage drawn = canvas.drawingLayer.copy();
    QImage transparent(drawn.size(), drawn.format());
    transparent.fill(0);
    QVERIFY(drawn != transparent);

    canvas.undo();
    QVERIFY2(canvas.drawingLayer.isNull(), "undoing the only step kept a layer");
    QVERIFY(!canvas.layerDirty);
    QVERIFY(canvas.canRedo());
    canvas.redo();
    QCOMPARE(canvas.drawingLayer, drawn);
    QVERIFY(canvas.layerDirty);

    canvas.clearPainting();
    QVERIFY2(canvas.drawingLayer.isNull(), "an erased drawing kept its layer");
    QCOMPARE(canvas.undoDepth(), 2);
    canvas.undo();
    QCOMPARE(canvas.drawingLayer, drawn);
    canvas.redo();
    QVERIFY(canvas.drawingLayer.isNull());
    // The picture shows no drawing, and a stroke after the erasing makes a layer again.
    feedPlain(canvas, 100, 80, qRgb(255, 255, 255));
    QCOMPARE(canvas.currentImage().pixel(20, 20), qRgb(255, 255, 255));
    canvas.undo();
    canvas.undo();
    QVERIFY(canvas.drawingLayer.isNull());
    QVERIFY(!canvas.canUndo());
    canvas.redo();
    QCOMPARE(canvas.drawingLayer, drawn);
}

void TestCanvas::layerlessCanvasFollowsANewPictureSize_data()
{
    QTest::addColumn<bool>("drawing");
    QTest::addColumn<bool>("erased");
    QTest::addColumn<int>("turns");
    QTest::newRow("no drawing") << false << false << 0;
    QTest::newRow("no drawing, turned") << false << false << 1;
    QTest::newRow("drawing") << true << false << 0;
    QTest::newRow("drawing, turned") << true << false << 1;
    QTest::newRow("erased drawing") << true << true << 0;
    QTest::newRow("erased drawing, turned") << true << true << 1;
}

// A picture of another size, with and without a layer: a canvas that holds none gets none, and
// the steps of an erased drawing follow the new size, so that undo puts the drawing back there.
void TestCanvas::layerlessCanvasFollowsANewPictureSize()
{
    QFETCH(bool, drawing);
    QFETCH(bool, erased);
    QFETCH(int, turns);
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(64, 48);
    feedPlain(canvas, 64, 48, qRgb(255, 255, 255));
    if (drawing) {
        canvas.setMouseMode(ImageCanvas::MouseRectangle);
        canvas.fillEnabled = true;
        canvas.fillColor = canvas.lineColor = Qt::red;
        drag(&canvas, QPoint(20, 12), {QPoint(40, 30)});
        QVERIFY(!canvas.drawingLayer.isNull());
    }
    if (erased)
        canvas.clearPainting();
    for (int turn = 0; turn < turns; ++turn)
        canvas.rotate();
    QCOMPARE(canvas.drawingLayer.isNull(), !drawing || erased);

    const QSize to(128, 64);
    feedPlain(canvas, to.width(), to.height(), qRgb(255, 255, 255));
    const QSize layer = turns % 2 ? to.transposed() : to;
    QCOMPARE(canvas.drawingLayer.isNull(), !drawing || erased);
    QCOMPARE(canvas.undoDepth(), !drawing ? 0 : erased ? 2 : 1);
    if (erased)
        canvas.undo();
    if (drawing) {
        QCOMPARE(canvas.drawingLayer.size(), layer);
        QVERIFY2(!inkBox(canvas.drawingLayer, true).isNull(), "the drawing was lost");
    } else {
        // The first stroke at the new size makes a layer of that size.
        canvas.setMouseMode(ImageCanvas::MouseLine);
        drag(&canvas, QPoint(10, 10), {QPoint(50, 30)});
        QCOMPARE(canvas.drawingLayer.size(), layer);
        QCOMPARE(canvas.undoDepth(), 1);
    }
}

// A shape given up in the middle of its drag: the layer is as at the press, the rest of the
// drag draws nothing and no step is kept.
void TestCanvas::cancelledDragLeavesNoTrace()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(100, 100);
    feedPlain(canvas, 100, 100, qRgb(255, 255, 255));
    canvas.setMouseMode(ImageCanvas::MouseLine);
    drag(&canvas, QPoint(10, 10), {QPoint(90, 10)});
    const QImage before = canvas.drawingLayer.copy();
    QVERIFY(!canvas.cancelDrag());

    canvas.setMouseMode(ImageCanvas::MouseRectangle);
    sendMouse(&canvas, QEvent::MouseButtonPress, QPoint(20, 20));
    sendMouse(&canvas, QEvent::MouseMove, QPoint(80, 80));
    QVERIFY(canvas.drawingLayer != before);
    QVERIFY(canvas.cancelDrag());
    QCOMPARE(canvas.drawingLayer, before);
    sendMouse(&canvas, QEvent::MouseMove, QPoint(60, 70));
    sendMouse(&canvas, QEvent::MouseButtonRelease, QPoint(60, 70));
    QCOMPARE(canvas.drawingLayer, before);
    QCOMPARE(canvas.undoDepth(), 1);
}

// Black print under the highlighter stays darker than the highlight on white paper, which is
// tinted but not covered; where one stroke crosses itself it is no darker than elsewhere; under
// the black-and-white effect it is grey like any ink.
void TestCanvas::highlighterKeepsTextReadable()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(200, 100);
    QImage page(200, 100, QImage::Format_RGB888);
    page.fill(Qt::white);
    QPainter(&page).fillRect(QRect(90, 0, 20, 100), Qt::black);
    canvas.imageCaptured(page);
    canvas.setMouseMode(ImageCanvas::MouseHighlighter);
    canvas.lineWidth = 3;
    // Along the middle and back over itself.
    drag(&canvas, QPoint(20, 50), {QPoint(100, 50), QPoint(180, 50), QPoint(60, 52)});
    QVERIFY(canvas.layerDirty);
    int strongest = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            strongest = std::max(strongest, qAlpha(canvas.drawingLayer.pixel(x, y)));
    QCOMPARE(strongest, ImageCanvas::HIGHLIGHT_ALPHA);

    canvas.imageCaptured(page);
    const QImage shown = canvas.currentImage();
    const QColor onPaper = shown.pixelColor(50, 50);
    const QColor onText = shown.pixelColor(100, 50);
    QVERIFY2(onPaper.blue() < 200 && onPaper.red() > 230 && onPaper.green() > 230,
             qPrintable(onPaper.name()));
    QVERIFY(onText.lightness() + 100 < onPaper.lightness());
    QCOMPARE(shown.pixelColor(50, 10), QColor(Qt::white));
    // The stroke is 5 times the width: 15 px, so 7 px above the line is still in it.
    QCOMPARE(shown.pixelColor(50, 43), onPaper);

    canvas.effectMode = ImageCanvas::EffectBlackWhite;
    canvas.imageCaptured(page);
    const QColor grey = canvas.currentImage().pixelColor(50, 50);
    QCOMPARE(grey.red(), grey.green());
    QCOMPARE(grey.green(), grey.blue());
    QVERIFY(grey.red() < 255);
}

// A notch of the wheel is one zoom step, and the picture point under the pointer stays there.
void TestCanvas::wheelZoomsAtThePointer()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(200, 100);
    feedPlain(canvas, 200, 100, qRgb(0, 0, 0));
    auto wheel = [&](QPoint at, int delta) {
        QWheelEvent event(QPointF(at), QPointF(canvas.mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &event);
    };
    auto underPointer = [&](QPoint at) {
        const QPoint view = canvas.transformMousePoint(at);
        return QPointF((view.x() + canvas.viewportOffset.x()) / canvas.zoomScale(),
                       (view.y() + canvas.viewportOffset.y()) / canvas.zoomScale());
    };
    const QPoint at(150, 30);
    wheel(at, 120);
    QCOMPARE(canvas.zoomScale(), 2.0);
    QVERIFY(std::abs(underPointer(at).x() - 150) <= 1);
    QVERIFY(std::abs(underPointer(at).y() - 30) <= 1);
    wheel(at, 120);
    QCOMPARE(canvas.zoomScale(), 3.0);
    QVERIFY(std::abs(underPointer(at).x() - 150) <= 1);
    // Half notches add up.
    wheel(at, -60);
    QCOMPARE(canvas.zoomScale(), 3.0);
    wheel(at, -60);
    QCOMPARE(canvas.zoomScale(), 2.0);
    wheel(at, -240);
    QCOMPARE(canvas.zoomScale(), 1.0);
    QCOMPARE(canvas.viewportOffset, QPoint(0, 0));
}

// The middle button pans a zoomed picture whatever the tool, and draws nothing.
void TestCanvas::middleButtonPansWithAnyTool()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(100, 100);
    feedPlain(canvas, 100, 100, qRgb(0, 0, 0));
    canvas.setMouseMode(ImageCanvas::MouseFreehand);
    canvas.zoomIn(); // offset (50, 50)
    const QImage layer = canvas.drawingLayer.copy();
    dragWith(&canvas, Qt::MiddleButton, QPoint(50, 50), QPoint(30, 40));
    QCOMPARE(canvas.viewportOffset, QPoint(70, 60));
    QCOMPARE(canvas.drawingLayer, layer);
    QVERIFY(!canvas.canUndo());
}

void TestCanvas::textIsBurnedOnToolChange()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(200, 100);
    // Shown, so that the editor lays its text out as it does on the screen.
    host.resize(200, 100);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    feedPlain(canvas, 200, 100, qRgb(255, 255, 255));
    canvas.setMouseMode(ImageCanvas::MouseText);
    drag(&canvas, QPoint(20, 30), {});
    QVERIFY(!canvas.textEdit->isHidden());
    QCOMPARE(canvas.textEdit->pos(), QPoint(20, 30));
    QCOMPARE(canvas.textEdit->size(), QSize(175, 65));
    QCOMPARE(canvas.textPosition, QPoint(20, 30));
    QVERIFY(!canvas.layerDirty);
    canvas.setTextColor(Qt::blue);
    QTest::keyClicks(canvas.textEdit, QStringLiteral("HHHH"));
    QCOMPARE(canvas.textEdit->toPlainText(), QStringLiteral("HHHH"));

    canvas.setMouseMode(ImageCanvas::MouseLine);
    QVERIFY(canvas.textEdit->isHidden());
    QVERIFY(canvas.layerDirty);
    int inked = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (qAlpha(canvas.drawingLayer.pixel(x, y)) > 0) {
                ++inked;
                QVERIFY(x >= 20 && y >= 30);
                QVERIFY(qBlue(canvas.drawingLayer.pixel(x, y)) >
                        qRed(canvas.drawingLayer.pixel(x, y)));
            }
    QVERIFY(inked > 0);
}

void TestCanvas::textShowsAsItWillBeBurned_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<int>("quarterTurns");
    QTest::newRow("at its own size") << QSize(400, 300) << 0 << 0;
    QTest::newRow("enlarged") << QSize(200, 150) << 0 << 0;
    QTest::newRow("reduced") << QSize(1600, 1200) << 0 << 0;
    QTest::newRow("zoomed in") << QSize(400, 300) << 1 << 0;
    QTest::newRow("turned") << QSize(400, 300) << 0 << 1;
    QTest::newRow("turned and zoomed") << QSize(1600, 1200) << 2 << 3;
}

// While it is typed, the text shows over the page (no box hides it) in its colour and size, and
// the text burned in covers the same place on the screen, however the picture is scaled.
void TestCanvas::textShowsAsItWillBeBurned()
{
    QFETCH(QSize, pictureSize);
    QFETCH(int, zoomSteps);
    QFETCH(int, quarterTurns);
    Host host;
    host.resize(400, 300);
    ImageCanvas canvas(&host);
    canvas.resize(400, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QRgb page = qRgb(0, 90, 200);
    feedPlain(canvas, pictureSize.width(), pictureSize.height(), page);
    for (int i = 0; i < zoomSteps; ++i)
        canvas.zoomIn();
    for (int i = 0; i < quarterTurns; ++i)
        canvas.rotate();
    feedPlain(canvas, pictureSize.width(), pictureSize.height(), page);
    canvas.setTextColor(QColor(255, 0, 0));
    canvas.setFontSize(28);
    canvas.setMouseMode(ImageCanvas::MouseText);
    // Inside the picture, also when it is turned and letterboxed.
    drag(&canvas, QPoint(100, 80), {});
    QTest::keyClicks(canvas.textEdit, QStringLiteral("Q1"));
    // Only the letters are compared, not the blinking caret beside them.
    canvas.textEdit->setCursorWidth(0);
    const QRect editor = canvas.textEdit->geometry();
    // The letters' pixels on the screen: red where the page is blue.
    auto inkBounds = [&editor](const QImage &shown) {
        QRect bounds;
        for (int y = editor.top(); y <= editor.bottom(); ++y)
            for (int x = editor.left(); x <= editor.right(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                if (qRed(pixel) > 150 && qBlue(pixel) < 120)
                    bounds |= QRect(x, y, 1, 1);
            }
        return bounds;
    };
    const QImage typing = renderCanvas(canvas);
    // Beside and below the letters, inside the editor, the page itself.
    QCOMPARE(typing.pixel(editor.left() + 100, editor.top() + 20), page);
    QCOMPARE(typing.pixel(editor.center()), page);
    const QRect typed = inkBounds(typing);
    // Two glyphs of 28 points: far taller than the 10 pixels of the editor's default font.
    QVERIFY2(typed.height() > 18 && typed.width() > 25,
             qPrintable(QStringLiteral("%1 x %2").arg(typed.width()).arg(typed.height())));

    drag(&canvas, QPoint(330, 260), {});
    QVERIFY(canvas.textEdit->isHidden());
    canvas.autoRefresh();
    const QRect landed = inkBounds(renderCanvas(canvas));
    const QString both = QStringLiteral("typed at %1,%2 %3 x %4, burned at %5,%6 %7 x %8")
                             .arg(typed.x())
                             .arg(typed.y())
                             .arg(typed.width())
                             .arg(typed.height())
                             .arg(landed.x())
                             .arg(landed.y())
                             .arg(landed.width())
                             .arg(landed.height());
    QVERIFY2(std::abs(landed.left() - typed.left()) <= 2 &&
                 std::abs(landed.top() - typed.top()) <= 2 &&
                 std::abs(landed.right() - typed.right()) <= 2 &&
                 std::abs(landed.bottom() - typed.bottom()) <= 2,
             qPrintable(both));
}

void TestCanvas::clipCopiesTheShownPicture()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(64, 48);
    QByteArray frame = makeFrame(64, 48, distinctColour);
    feed(canvas, frame, 64, 48);
    canvas.effectMode = ImageCanvas::EffectNegative;
    frame = makeFrame(64, 48, distinctColour);
    feed(canvas, frame, 64, 48);
    canvas.setMouseMode(ImageCanvas::MouseClip);
    QSignalSpy done(&canvas, &ImageCanvas::clipDone);

    sendMouse(&canvas, QEvent::MouseButtonPress, QPoint(30, 20));
    sendMouse(&canvas, QEvent::MouseMove, QPoint(10, 12));
    QCOMPARE(canvas.clipRect, QRect(QPoint(10, 12), QPoint(30, 20)));
    sendMouse(&canvas, QEvent::MouseButtonRelease, QPoint(10, 12));
    QCOMPARE(done.count(), 1);
    QVERIFY(!canvas.clipRect.isValid());
    const QImage clip = QGuiApplication::clipboard()->image();
    QCOMPARE(clip.size(), QSize(21, 9));
    QCOMPARE(clip.pixel(0, 0), canvas.currentImage().pixel(10, 12));
    QCOMPARE(clip.pixel(20, 8), canvas.currentImage().pixel(30, 20));

    // Dragged out of the picture: clamped to 0 .. W and 0 .. H.
    sendMouse(&canvas, QEvent::MouseButtonPress, QPoint(20, 20));
    sendMouse(&canvas, QEvent::MouseMove, QPoint(-30, 90));
    QCOMPARE(canvas.clipRect, QRect(QPoint(0, 20), QPoint(20, 48)));
    sendMouse(&canvas, QEvent::MouseButtonRelease, QPoint(-30, 90));

    // A click without a drag copies nothing.
    drag(&canvas, QPoint(5, 5), {});
    QCOMPARE(done.count(), 2);
}

void TestCanvas::effectValues_data()
{
    QTest::addColumn<bool>("argb32");
    QTest::addColumn<QRgb>("in");
    QTest::addColumn<int>("grey");
    QTest::newRow("red") << false << qRgb(255, 0, 0) << 79;
    QTest::newRow("green") << false << qRgb(0, 255, 0) << 143;
    QTest::newRow("blue") << false << qRgb(0, 0, 255) << 31;
    QTest::newRow("white") << false << qRgb(255, 255, 255) << 255;
    // A 4-byte pixel's first three bytes are B, G, R: the weights swap red and blue.
    QTest::newRow("ARGB red") << true << qRgb(255, 0, 0) << 31;
    QTest::newRow("ARGB blue") << true << qRgb(0, 0, 255) << 79;
    QTest::newRow("ARGB green") << true << qRgb(0, 255, 0) << 143;
    QTest::newRow("ARGB white") << true << qRgb(255, 255, 255) << 255;
}

void TestCanvas::effectValues()
{
    QFETCH(bool, argb32);
    QFETCH(QRgb, in);
    QFETCH(int, grey);
    Host host;
    ImageCanvas canvas(&host);
    canvas.effectMode = ImageCanvas::EffectBlackWhite;
    QByteArray frame = makeFrame(
        4, 4, [in](int, int) { return in; }, argb32);
    feed(canvas, frame, 4, 4, argb32);
    QCOMPARE(canvas.currentImage().pixel(1, 1), qRgb(grey, grey, grey));
    QCOMPARE(framePixel(frame, 4, 2, 2, argb32), qRgb(grey, grey, grey));

    // A refresh after a change of the view takes the picture again with the same weights.
    canvas.zoomIn();
    canvas.autoRefresh();
    QCOMPARE(canvas.currentImage().pixel(1, 1), qRgb(grey, grey, grey));
    canvas.zoomOut();
    canvas.autoRefresh();
    QCOMPARE(canvas.currentImage().pixel(1, 1), qRgb(grey, grey, grey));

    // A frozen picture keeps the weights of the layout it came in, whatever comes next.
    canvas.frozen = true;
    QByteArray other = makeFrame(
        4, 4, [in](int, int) { return in; }, !argb32);
    feed(canvas, other, 4, 4, !argb32);
    QCOMPARE(canvas.currentImage().pixel(1, 1), qRgb(grey, grey, grey));
}

// The live camera hands its frames over in the 32-bit layout; in black and white they keep the
// greys of the R, G, B frames they replaced, not the 32-bit layout's swapped weights.
void TestCanvas::cameraFrameKeepsRgbGreys_data()
{
    QTest::addColumn<QRgb>("in");
    QTest::addColumn<int>("grey");
    QTest::newRow("red") << qRgb(255, 0, 0) << 79;
    QTest::newRow("green") << qRgb(0, 255, 0) << 143;
    QTest::newRow("blue") << qRgb(0, 0, 255) << 31;
}

void TestCanvas::cameraFrameKeepsRgbGreys()
{
    QFETCH(QRgb, in);
    QFETCH(int, grey);
    Host host;
    ImageCanvas canvas(&host);
    canvas.effectMode = ImageCanvas::EffectBlackWhite;
    QByteArray frame = makeFrame(
        4, 4, [in](int, int) { return in; }, true);
    canvas.cameraFrameCaptured(frame.data(), 4, 4);
    QCOMPARE(canvas.currentImage().pixel(1, 1), qRgb(grey, grey, grey));
    QCOMPARE(framePixel(frame, 4, 2, 2, true), qRgb(grey, grey, grey));
}

void TestCanvas::blackWhiteEveryPixel_data()
{
    QTest::addColumn<int>("intake");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("halfTurn");
    enum
    {
        RgbBytes,
        Words,
        CameraFrame
    };
    for (const int width : {3, 8, 37}) {
        QTest::addRow("RGB bytes, %d wide", width) << int(RgbBytes) << width << false;
        QTest::addRow("32-bit words, %d wide", width) << int(Words) << width << false;
        QTest::addRow("camera frame, %d wide", width) << int(CameraFrame) << width << false;
        QTest::addRow("32-bit words, %d wide, half turn", width) << int(Words) << width << true;
        QTest::addRow("camera frame, %d wide, half turn", width)
            << int(CameraFrame) << width << true;
    }
}

// Every pixel of a picture whose width is and is not a multiple of eight (the SIMD groups) gets
// the grey of its own weights, in the copying pass and in the pass in place after a turn, with
// the extremes 0 and 255 in every channel among the random colours.
void TestCanvas::blackWhiteEveryPixel()
{
    QFETCH(int, intake);
    QFETCH(int, width);
    QFETCH(bool, halfTurn);
    const int height = 11;
    const bool argb32 = intake != 0;
    QRandomGenerator random(7);
    QVector<QRgb> colours(width * height);
    for (int i = 0; i < colours.size(); ++i)
        colours[i] = 0xff000000u | (random.generate() & 0xffffffu);
    colours[0] = qRgb(255, 255, 255);
    colours[1] = qRgb(255, 0, 255);
    colours[2] = qRgb(0, 255, 0);
    auto colour = [&](int x, int y) { return colours[y * width + x]; };
    Host host;
    ImageCanvas canvas(&host);
    canvas.effectMode = ImageCanvas::EffectBlackWhite;
    const auto deliver = [&] {
        QByteArray frame = makeFrame(width, height, colour, argb32);
        if (intake == 2)
            canvas.cameraFrameCaptured(frame.data(), width, height);
        else
            feed(canvas, frame, width, height, argb32);
    };
    deliver();
    if (halfTurn) {
        canvas.rotate();
        canvas.rotate();
        deliver();
    }
    const QImage shown = canvas.currentImage();
    QCOMPARE(shown.size(), QSize(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb in = halfTurn ? colour(width - 1 - x, height - 1 - y) : colour(x, y);
            // The 32-bit layout weighs its bytes in memory order (B, G, R) as R, G, B.
            const int grey = intake == 1 ? (2 * qRed(in) + 9 * qGreen(in) + 5 * qBlue(in)) >> 4
                                         : (5 * qRed(in) + 9 * qGreen(in) + 2 * qBlue(in)) >> 4;
            QCOMPARE(shown.pixel(x, y), qRgb(grey, grey, grey));
        }
    }
}

void TestCanvas::cameraPictureIsKeptNotCopied_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<QPoint>("pan");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("frozen");
    using C = ImageCanvas;
    QTest::newRow("plain") << 0 << 0 << QPoint() << int(C::EffectColor) << int(C::MaskNone)
                           << false;
    QTest::newRow("quarter turn") << 1 << 0 << QPoint() << int(C::EffectColor) << int(C::MaskNone)
                                  << false;
    QTest::newRow("zoom 2 panned, black and white")
        << 0 << 1 << QPoint(9, 31) << int(C::EffectBlackWhite) << int(C::MaskNone) << false;
    QTest::newRow("zoom 3 turned, negative, circle")
        << 3 << 2 << QPoint(20, 7) << int(C::EffectNegative) << int(C::MaskCircle) << false;
    QTest::newRow("half turn, mosaic")
        << 2 << 1 << QPoint(13, 5) << int(C::EffectMosaic) << int(C::MaskLeft) << false;
    QTest::newRow("frozen") << 0 << 1 << QPoint(4, 4) << int(C::EffectColor) << int(C::MaskNone)
                            << true;
}

// A decoded camera picture handed over whole becomes the source picture without a copy, the
// previous source picture goes back to be decoded into, and what is shown is exactly what the
// copying intake of the same frame shows, in every view.
void TestCanvas::cameraPictureIsKeptNotCopied()
{
    QFETCH(int, rotation);
    QFETCH(int, zoomSteps);
    QFETCH(QPoint, pan);
    QFETCH(int, effect);
    QFETCH(int, mask);
    QFETCH(bool, frozen);
    const int w = 48;
    const int h = 36;
    auto decoded = [w, h](int seed) {
        QImage picture(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.setPixel(x, y, distinctColour(x + seed, y + 2 * seed));
        return picture;
    };
    Host host;
    ImageCanvas kept(&host);
    ImageCanvas copied(&host);
    QImage first = decoded(0);
    const uchar *firstBuffer = first.constBits();
    QByteArray firstFrame(reinterpret_cast<const char *>(first.constBits()), w * h * 4);
    kept.cameraPictureCaptured(first);
    copied.cameraFrameCaptured(firstFrame.data(), w, h);
    QCOMPARE(kept.sourceImage.constBits(), firstBuffer);
    for (ImageCanvas *canvas : {&kept, &copied}) {
        for (int i = 0; i < rotation; ++i)
            canvas->rotate();
        for (int i = 0; i < zoomSteps; ++i)
            canvas->zoomIn();
        canvas->setViewport(pan.x(), pan.y());
        canvas->effectMode = ImageCanvas::EffectMode(effect);
        canvas->maskMode = ImageCanvas::MaskMode(mask);
        canvas->frozen = frozen;
    }

    QImage second = decoded(5);
    const uchar *secondBuffer = second.constBits();
    QByteArray secondFrame(reinterpret_cast<const char *>(second.constBits()), w * h * 4);
    const QImage shown = kept.cameraPictureCaptured(second);
    copied.cameraFrameCaptured(secondFrame.data(), w, h);
    if (frozen) {
        // The frozen picture stays; the caller keeps its own, untouched.
        QCOMPARE(kept.sourceImage.constBits(), firstBuffer);
        QCOMPARE(second.constBits(), secondBuffer);
        QCOMPARE(second, decoded(5));
    } else {
        QCOMPARE(kept.sourceImage.constBits(), secondBuffer);
        QCOMPARE(second.constBits(), firstBuffer);
    }
    const QImage expected = copied.currentImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), expected);
    QCOMPARE(kept.currentImage().convertToFormat(QImage::Format_RGB32), expected);
    QCOMPARE(QImage(reinterpret_cast<const uchar *>(secondFrame.constData()), w, h,
                    QImage::Format_RGB32),
             expected);
}

void TestCanvas::negativeDoesNotAccumulate()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.effectMode = ImageCanvas::EffectNegative;
    for (int i = 0; i < 3; ++i) {
        feedPlain(canvas, 4, 4, qRgb(10, 100, 200));
        QCOMPARE(canvas.currentImage().pixel(0, 0), qRgb(245, 155, 55));
        canvas.autoRefresh();
        QCOMPARE(canvas.currentImage().pixel(0, 0), qRgb(245, 155, 55));
    }
}

// 20 x 12: blocks 8, 8, 4 wide and 8, 4 high, each the truncated average of its own pixels.
void TestCanvas::mosaicBlocks()
{
    const int w = 20;
    const int h = 12;
    auto colour = [](int x, int y) { return qRgb(x * 12, y * 20, (x * y) % 256); };
    Host host;
    ImageCanvas canvas(&host);
    canvas.effectMode = ImageCanvas::EffectMosaic;
    QByteArray frame = makeFrame(w, h, colour);
    feed(canvas, frame, w, h);
    const QImage shown = canvas.currentImage();
    const QList<QRect> blocks = {QRect(0, 0, 8, 8), QRect(8, 0, 8, 8), QRect(16, 0, 4, 8),
                                 QRect(0, 8, 8, 4), QRect(8, 8, 8, 4), QRect(16, 8, 4, 4)};
    for (const QRect &block : blocks) {
        int sum[3] = {0, 0, 0};
        for (int y = block.top(); y <= block.bottom(); ++y)
            for (int x = block.left(); x <= block.right(); ++x) {
                sum[0] += qRed(colour(x, y));
                sum[1] += qGreen(colour(x, y));
                sum[2] += qBlue(colour(x, y));
            }
        const int n = block.width() * block.height();
        const QRgb average = qRgb(sum[0] / n, sum[1] / n, sum[2] / n);
        for (int y = block.top(); y <= block.bottom(); ++y)
            for (int x = block.left(); x <= block.right(); ++x)
                QCOMPARE(shown.pixel(x, y), average);
    }
}

void TestCanvas::masks_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QVector<QPoint>>("kept");
    QTest::addColumn<QVector<QPoint>>("black");
    using P = QVector<QPoint>;
    // 1280 x 720: centre (640, 360), circle radius 345, rectangle half-sizes 384 x 216.
    QTest::newRow("circle") << int(ImageCanvas::MaskCircle)
                            << P{{640, 360}, {985, 360}, {295, 360}, {640, 15}, {640, 705}}
                            << P{{986, 360}, {294, 360}, {640, 14}, {640, 706}, {0, 0}};
    QTest::newRow("rectangle") << int(ImageCanvas::MaskRectangle)
                               << P{{640, 360}, {1024, 576}, {256, 144}}
                               << P{{1025, 360}, {255, 360}, {640, 143}, {640, 577}};
    QTest::newRow("left") << int(ImageCanvas::MaskLeft) << P{{640, 0}, {1279, 719}}
                          << P{{0, 0}, {639, 719}};
    QTest::newRow("top") << int(ImageCanvas::MaskTop) << P{{0, 360}, {1279, 719}}
                         << P{{0, 0}, {1279, 359}};
}

void TestCanvas::masks()
{
    QFETCH(int, mask);
    QFETCH(QVector<QPoint>, kept);
    QFETCH(QVector<QPoint>, black);
    Host host;
    ImageCanvas canvas(&host);
    canvas.maskMode = ImageCanvas::MaskMode(mask);
    feedPlain(canvas, 1280, 720, qRgb(200, 150, 100));
    const QImage shown = canvas.currentImage();
    for (const QPoint &point : kept)
        QVERIFY2(shown.pixel(point) == qRgb(200, 150, 100),
                 qPrintable(QStringLiteral("kept %1,%2").arg(point.x()).arg(point.y())));
    for (const QPoint &point : black)
        QVERIFY2(shown.pixel(point) == qRgb(0, 0, 0),
                 qPrintable(QStringLiteral("black %1,%2").arg(point.x()).arg(point.y())));
}

// Zoomed 2x and panned, the circle (radius 172 in the 640 x 360 view) stays centred.
void TestCanvas::maskFollowsZoom()
{
    Host host;
    ImageCanvas canvas(&host);
    feedPlain(canvas, 1280, 720, qRgb(200, 150, 100));
    canvas.maskMode = ImageCanvas::MaskCircle;
    canvas.zoomIn();
    for (const QPoint offset : {QPoint(640, 360), QPoint(0, 0), QPoint(1279, 719)}) {
        canvas.setViewport(offset.x(), offset.y());
        feedPlain(canvas, 1280, 720, qRgb(200, 150, 100));
        const QImage shown = canvas.currentImage();
        QCOMPARE(shown.pixel(296, 360), qRgb(200, 150, 100));
        QCOMPARE(shown.pixel(985, 360), qRgb(200, 150, 100));
        QCOMPARE(shown.pixel(295, 360), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(986, 360), qRgb(0, 0, 0));
    }
}

void TestCanvas::outOfRangeModesApplyNothing()
{
    Host host;
    ImageCanvas canvas(&host);
    for (const int value : {-1, 5, 9, 1000}) {
        canvas.maskMode = ImageCanvas::MaskMode(value);
        canvas.effectMode = ImageCanvas::EffectMode(value);
        QByteArray frame = makeFrame(16, 16, distinctColour);
        feed(canvas, frame, 16, 16);
        QCOMPARE(frame, makeFrame(16, 16, distinctColour));
    }
}

void TestCanvas::painting()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(400, 300);
    feedPlain(canvas, 200, 100, qRgb(0, 128, 255));
    // f = 2: 400 x 200 at (0, 50), black above and below, the frame on top of all.
    QImage painted = renderCanvas(canvas);
    const QRgb frameColour = QColor(QStringLiteral("#484848")).rgb();
    QCOMPARE(painted.pixel(200, 150), qRgb(0, 128, 255));
    QCOMPARE(painted.pixel(200, 30), qRgb(0, 0, 0));
    QCOMPARE(painted.pixel(200, 270), qRgb(0, 0, 0));
    QCOMPARE(painted.pixel(1, 150), frameColour);
    QCOMPARE(painted.pixel(398, 150), frameColour);
    QCOMPARE(painted.pixel(200, 1), frameColour);
    QCOMPARE(painted.pixel(200, 298), frameColour);
    QCOMPARE(painted.pixel(3, 150), qRgb(0, 128, 255));

    // The drawing board leaves its margins unpainted.
    canvas.setDrawingBoardMode(true);
    painted = renderCanvas(canvas, qRgb(255, 255, 255));
    QCOMPARE(painted.pixel(200, 30), qRgb(255, 255, 255));
    QCOMPARE(painted.pixel(200, 150), qRgb(0, 128, 255));

    // A board on the screen makes its page at once (one not shown makes it when it shows).
    host.show();
    canvas.fillCanvas(Qt::green);
    QCOMPARE(canvas.frameSize, QSize(1280, 720));
    QCOMPARE(canvas.currentImage().pixel(640, 360), qRgb(0, 255, 0));
}

// The canvas paints with nothing painted under it first: every pixel of it is its own, the
// outermost row and column too, whatever the picture's shape or the frame.
void TestCanvas::paintsEveryPixelOfItself_data()
{
    QTest::addColumn<QSize>("widgetSize");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<bool>("highlight");
    QTest::newRow("bars above and below") << QSize(400, 300) << QSize(200, 100) << false;
    QTest::newRow("bars left and right") << QSize(400, 300) << QSize(100, 200) << false;
    QTest::newRow("odd size, no bars") << QSize(401, 301) << QSize(401, 301) << false;
    QTest::newRow("no picture") << QSize(400, 300) << QSize() << false;
    QTest::newRow("highlighted pane") << QSize(400, 300) << QSize(200, 100) << true;
    QTest::newRow("highlighted, odd size") << QSize(333, 211) << QSize(640, 480) << true;
}

void TestCanvas::paintsEveryPixelOfItself()
{
    QFETCH(QSize, widgetSize);
    QFETCH(QSize, pictureSize);
    QFETCH(bool, highlight);
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(widgetSize);
    QVERIFY(canvas.testAttribute(Qt::WA_OpaquePaintEvent));
    canvas.highlighted = highlight;
    if (pictureSize.isValid())
        feedPlain(canvas, pictureSize.width(), pictureSize.height(), qRgb(0, 128, 255));
    const QRgb under = qRgb(255, 0, 255);
    const QImage painted = renderCanvas(canvas, under);
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            QVERIFY2(painted.pixel(x, y) != under,
                     qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));

    // The frame is as thick on every side, up to the last pixel.
    const int thickness = highlight ? 4 : 2;
    const QRgb frame = highlight ? qRgb(0x3d, 0x9b, 0xe9) : qRgb(0x48, 0x48, 0x48);
    const int right = widgetSize.width() - 1;
    const int bottom = widgetSize.height() - 1;
    const int middleX = widgetSize.width() / 2;
    const int middleY = widgetSize.height() / 2;
    for (int i = 0; i < thickness; ++i) {
        QCOMPARE(painted.pixel(i, middleY), frame);
        QCOMPARE(painted.pixel(right - i, middleY), frame);
        QCOMPARE(painted.pixel(middleX, i), frame);
        QCOMPARE(painted.pixel(middleX, bottom - i), frame);
    }
    QVERIFY(painted.pixel(thickness, middleY) != frame);
    QVERIFY(painted.pixel(right - thickness, middleY) != frame);

    // The drawing board shows the window's background around its page instead.
    canvas.setDrawingBoardMode(true);
    QVERIFY(!canvas.testAttribute(Qt::WA_OpaquePaintEvent));
    canvas.setDrawingBoardMode(false);
    QVERIFY(canvas.testAttribute(Qt::WA_OpaquePaintEvent));
}

// The drawing board's page is one colour: while another mode shows it holds no picture, and
// when it shows again the page is made anew under the same drawing, with its undo.
void TestCanvas::hiddenBoardLetsItsPageGo_data()
{
    QTest::addColumn<bool>("board");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QColor>("page");
    QTest::newRow("board, drawn on") << true << true << QColor(Qt::white);
    QTest::newRow("board, coloured page") << true << false << QColor(30, 60, 90);
    QTest::newRow("another canvas keeps its picture") << false << true << QColor(Qt::white);
}

void TestCanvas::hiddenBoardLetsItsPageGo()
{
    QFETCH(bool, board);
    QFETCH(bool, drawn);
    QFETCH(QColor, page);
    Host host;
    host.resize(660, 380);
    ImageCanvas canvas(&host);
    canvas.setGeometry(10, 10, 640, 360);
    canvas.setDrawingBoardMode(board);
    canvas.fillCanvas(Qt::white);
    if (page != Qt::white)
        canvas.changeBackground(page);
    // Made before the board was ever shown, as the window makes it.
    QCOMPARE(canvas.isPictureReleased(), board);
    QCOMPARE(canvas.frameSize, QSize(1280, 720));
    // The board's mode, with the window not on the screen (sharing it): the page is there
    // while the mode lasts.
    canvas.startAutoRefresh();
    QVERIFY(!canvas.isPictureReleased());
    QCOMPARE(canvas.currentImage().pixel(640, 360), page.rgb());
    canvas.stopAutoRefresh();
    QCOMPARE(canvas.isPictureReleased(), board);
    host.show();
    if (drawn) {
        canvas.setMouseMode(ImageCanvas::MouseRectangle);
        canvas.fillEnabled = true;
        canvas.fillColor = Qt::red;
        canvas.lineColor = Qt::red;
        drag(&canvas, QPoint(100, 100), {QPoint(200, 150)});
        canvas.autoRefresh();
    }
    const QImage before = canvas.currentImage().copy();
    QCOMPARE(before.size(), QSize(1280, 720));
    QCOMPARE(before.pixel(10, 10), page.rgb());
    if (drawn)
        QCOMPARE(before.pixel(300, 250), qRgb(255, 0, 0));

    canvas.hide();
    QCOMPARE(canvas.isPictureReleased(), board);
    QCOMPARE(canvas.currentImage().isNull(), board);
    canvas.show();
    QVERIFY(!canvas.isPictureReleased());
    QCOMPARE(canvas.currentImage(), before);

    // The step before is still there to undo, and undoing it shows on the page made anew.
    QVERIFY(canvas.canUndo());
    canvas.undo();
    canvas.autoRefresh();
    const QImage undone = canvas.currentImage();
    QCOMPARE(undone.pixel(300, 250), drawn ? page.rgb() : qRgb(255, 255, 255));
}

// Every way of scaling for the screen (halvings, two at once, the bilinear rest, a halving
// enlarged again, an enlargement) keeps a plain picture exactly its colour, to the last row and
// column: weights that do not sum to one, or a pixel read from the wrong place, show here.
void TestCanvas::screenScalingKeepsPlainColours_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::newRow("one halving") << QSize(1920, 1080) << QSize(960, 540);
    QTest::newRow("two halvings") << QSize(3840, 2160) << QSize(960, 540);
    QTest::newRow("three halvings") << QSize(3840, 2160) << QSize(480, 270);
    QTest::newRow("halving and bilinear") << QSize(1920, 1080) << QSize(955, 537);
    QTest::newRow("two halvings, enlarged a little") << QSize(3264, 2448) << QSize(826, 620);
    QTest::newRow("bilinear only") << QSize(1280, 720) << QSize(1001, 563);
    QTest::newRow("enlarged") << QSize(641, 361) << QSize(745, 419);
    QTest::newRow("odd sizes") << QSize(1001, 777) << QSize(333, 259);
}

void TestCanvas::screenScalingKeepsPlainColours()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    for (const QRgb colour : {qRgb(255, 255, 255), qRgb(17, 130, 251), qRgb(0, 0, 0)}) {
        QImage picture(from, QImage::Format_RGB32);
        picture.fill(colour);
        const QImage scaled = ImageCanvas::scaledForScreen(picture, to);
        QCOMPARE(scaled.size(), to);
        for (int y = 0; y < to.height(); ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(scaled.constScanLine(y));
            for (int x = 0; x < to.width(); ++x)
                if (row[x] != colour)
                    QFAIL(qPrintable(QStringLiteral("%1 at %2, %3 instead of %4")
                                         .arg(row[x], 8, 16)
                                         .arg(x)
                                         .arg(y)
                                         .arg(colour, 8, 16)));
        }
    }
}

// The screen shows the picture averaged (or, enlarged, interpolated), not every n-th pixel:
// nearest-pixel drawing drops whole lines of the card and fails the bound by far.
void TestCanvas::screenScalingMatchesSmooth_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<double>("limit");
    QTest::newRow("1920x1080 reduced") << QSize(1920, 1080) << 5.0;
    QTest::newRow("3264x2448 reduced") << QSize(3264, 2448) << 5.0;
    QTest::newRow("1280x720 reduced a little") << QSize(1280, 720) << 5.0;
    // Its half is 740 x 575, a little short of the 745 x 578 shown: halved, then enlarged.
    QTest::newRow("1480x1150 halved and enlarged") << QSize(1480, 1150) << 5.0;
    QTest::newRow("640x360 enlarged") << QSize(640, 360) << 5.0;
    QTest::newRow("745x580 at 1:1") << liveCanvasSize << 0.0;
}

void TestCanvas::screenScalingMatchesSmooth()
{
    QFETCH(QSize, pictureSize);
    QFETCH(double, limit);
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(liveCanvasSize);
    renderCanvas(canvas);
    const QImage card = testCard(pictureSize);
    QByteArray frame = packedFrame(card);
    feed(canvas, frame, pictureSize.width(), pictureSize.height());
    // The processed picture keeps its nearest-pixel fit: here the card itself.
    QCOMPARE(canvas.currentImage(), card);

    const QImage painted = paintedPicture(canvas, pictureSize);
    const QImage reference =
        card.scaled(painted.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Compared inside the widget's frame; a picture at 1:1 is there the picture itself.
    const QRect inside = painted.rect().adjusted(8, 8, -8, -8);
    if (limit == 0.0)
        QCOMPARE(painted.copy(inside), card.copy(inside));
    const double difference = blockMeanDifference(painted.copy(inside), reference.copy(inside));
    QVERIFY2(
        difference <= limit,
        qPrintable(QStringLiteral("block means differ by %1 levels").arg(difference, 0, 'f', 2)));
}

// The scaled picture is made again for a new widget size and for every new picture.
void TestCanvas::screenFollowsPictureAndSize()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(liveCanvasSize);
    const QSize pictureSize(1920, 1080);
    const QImage card = testCard(pictureSize);
    QByteArray frame = packedFrame(card);
    feed(canvas, frame, pictureSize.width(), pictureSize.height());
    QCOMPARE(paintedPicture(canvas, pictureSize).size(), QSize(745, 419));

    canvas.resize(400, 300);
    const QImage smaller = paintedPicture(canvas, pictureSize);
    QCOMPARE(smaller.size(), QSize(400, 225));
    QVERIFY(blockMeanDifference(smaller, card.scaled(smaller.size(), Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation)) <= 5.0);

    // A plain picture keeps its colour exactly through the averaging.
    feedPlain(canvas, pictureSize.width(), pictureSize.height(), qRgb(0, 128, 255));
    const QImage plain = paintedPicture(canvas, pictureSize);
    QCOMPARE(plain.pixel(3, 3), qRgb(0, 128, 255));
    QCOMPARE(plain.pixel(200, 112), qRgb(0, 128, 255));
    QCOMPARE(plain.pixel(396, 221), qRgb(0, 128, 255));
}

void TestCanvas::autoRefreshShowsDrawing()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(40, 40);
    canvas.fillCanvas(Qt::white);
    canvas.startAutoRefresh();
    QVERIFY(canvas.autoRefreshTimer.isActive());
    canvas.resize(1280, 720);
    canvas.setMouseMode(ImageCanvas::MouseLine);
    canvas.lineColor = Qt::red;
    drag(&canvas, QPoint(100, 100), {QPoint(200, 100)});
    QTRY_COMPARE(canvas.currentImage().pixel(150, 100), qRgb(255, 0, 0));
    canvas.stopAutoRefresh();
    QVERIFY(!canvas.autoRefreshTimer.isActive());
}

void TestCanvas::streamHeartbeat()
{
    Host host;
    ImageCanvas canvas(&host);
    QSignalSpy repaints(&canvas, &ImageCanvas::updateFromWorker);
    QByteArray frame = plainFrame(4, 4, qRgb(1, 1, 1));
    canvas.streamImageCaptured(frame.data(), 4, 4, false, false);
    QCOMPARE(host.heartbeats, 1);
    QCOMPARE(repaints.count(), 1);
    canvas.imageCaptured(frame.data(), 4, 4, false, false);
    QCOMPARE(host.heartbeats, 1);
    QCOMPARE(repaints.count(), 2);
}

void TestCanvas::singleSnapshots()
{
    QTemporaryDir folder;
    Host host;
    ImageCanvas canvas(&host);

    // No folder: the command does nothing.
    canvas.snapshotDirectory = folder.path() + QStringLiteral("/missing");
    canvas.snapshot();
    QVERIFY(!canvas.snapshotActive);

    canvas.snapshotDirectory = folder.path();
    canvas.effectMode = ImageCanvas::EffectNegative;
    // Start well inside a second, so that both requests fall in it.
    while (QDateTime::currentDateTime().time().msec() > 300)
        QThread::msleep(20);
    canvas.snapshot();
    QVERIFY(canvas.snapshotActive);
    feedPlain(canvas, 64, 32, qRgb(0, 0, 255));
    QVERIFY(!canvas.snapshotActive);
    canvas.snapshot();
    feedPlain(canvas, 64, 32, qRgb(255, 255, 255));
    canvas.snapshot();
    feedPlain(canvas, 64, 32, qRgb(255, 0, 0));
    feedPlain(canvas, 64, 32, qRgb(0, 255, 0)); // no request left: not saved

    // Three pictures of one second: none replaces another, the later ones get _2 and _3.
    const QStringList files = snapshotFiles(folder.path());
    QCOMPARE(files.size(), 3);
    const QRegularExpressionMatch name =
        QRegularExpression(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)\\.jpg$"))
            .match(files.first());
    QVERIFY2(name.hasMatch(), qPrintable(files.first()));
    const QString stem = name.captured(1);
    QCOMPARE(files, QStringList({stem + QStringLiteral(".jpg"), stem + QStringLiteral("_2.jpg"),
                                 stem + QStringLiteral("_3.jpg")}));
    // Each holds its own picture, inverted: blue to yellow, white to black, red to cyan.
    const QRgb expected[] = {qRgb(255, 255, 0), qRgb(0, 0, 0), qRgb(0, 255, 255)};
    for (int i = 0; i < 3; ++i) {
        QImageReader reader(QDir(folder.path()).filePath(files.at(i)));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage saved = reader.read();
        QCOMPARE(saved.size(), QSize(64, 32));
        const QRgb pixel = saved.pixel(30, 15);
        QVERIFY2(qAbs(qRed(pixel) - qRed(expected[i])) < 4 &&
                     qAbs(qGreen(pixel) - qGreen(expected[i])) < 4 &&
                     qAbs(qBlue(pixel) - qBlue(expected[i])) < 4,
                 qPrintable(files.at(i)));
    }
}

// A snapshot that cannot be written leaves no file at all, not even an empty or a temporary
// one, and is reported instead of being taken for saved.
void TestCanvas::snapshotThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("fullDisk");
    // Files may grow to 600 bytes only: the JPEG of a noisy picture is larger, so the write
    // fails part-way as on a full disk.
    QTest::newRow("full disk") << true;
    // A folder in which not even root can create a file.
    QTest::newRow("read-only folder") << false;
}

void TestCanvas::snapshotThatCannotBeWritten()
{
    QFETCH(bool, fullDisk);
    QTemporaryDir scratch;
    const QString folder = fullDisk ? scratch.path() : QStringLiteral("/proc");
    Host host;
    ImageCanvas canvas(&host);
    QSignalSpy failures(&canvas, &ImageCanvas::snapshotFailed);
    canvas.snapshotDirectory = folder;
    canvas.snapshot();
    QRandomGenerator noise(7);
    QImage picture(64, 64, QImage::Format_RGB888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, noise.generate() | 0xff000000u);

    rlimit previous = {};
    getrlimit(RLIMIT_FSIZE, &previous);
    const auto previousSignal = signal(SIGXFSZ, SIG_IGN);
    if (fullDisk) {
        rlimit small = previous;
        small.rlim_cur = 600;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    canvas.imageCaptured(picture);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousSignal);

    QCOMPARE(failures.count(), 1);
    QCOMPARE(failures.first().first().toString(), folder);
    QVERIFY(!canvas.snapshotActive);
    if (fullDisk)
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    // The same picture is saved whole once there is room.
    canvas.snapshotDirectory = scratch.path();
    canvas.snapshot();
    canvas.imageCaptured(picture);
    QCOMPARE(failures.count(), 1);
    const QStringList files = snapshotFiles(scratch.path());
    QCOMPARE(files.size(), 1);
    QVERIFY(QFileInfo(QDir(scratch.path()).filePath(files.first())).size() > 600);
}

// Interval 2 s, duration 4 s: pictures at about 2 and 4 s, none before or after.
void TestCanvas::continuousSeriesStopsAfterDuration()
{
    QTemporaryDir folder;
    Host host;
    ImageCanvas canvas(&host);
    canvas.snapshotDirectory = folder.path();
    canvas.continuousSnapshot = true;
    canvas.snapshotInterval = 2;
    canvas.snapshotDuration = 4;
    canvas.snapshot();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1800) {
        feedPlain(canvas, 16, 16, qRgb(1, 2, 3));
        QThread::msleep(40);
    }
    QCOMPARE(snapshotFiles(folder.path()).size(), 0);
    while (canvas.snapshotActive && clock.elapsed() < 8000) {
        feedPlain(canvas, 16, 16, qRgb(1, 2, 3));
        QThread::msleep(40);
    }
    QVERIFY(!canvas.snapshotActive);
    QVERIFY(clock.elapsed() >= 4000);
    for (int i = 0; i < 10; ++i)
        feedPlain(canvas, 16, 16, qRgb(1, 2, 3));
    QCOMPARE(snapshotFiles(folder.path()).size(), 2);
}

// With interval 0 every picture is saved; a vanished folder makes the series wait.
void TestCanvas::folderDeletedDuringSeries()
{
    QTemporaryDir base;
    const QString folder = base.path() + QStringLiteral("/shots");
    QVERIFY(QDir().mkpath(folder));
    Host host;
    ImageCanvas canvas(&host);
    canvas.snapshotDirectory = folder;
    canvas.continuousSnapshot = true;
    canvas.snapshotInterval = 0;
    canvas.snapshotDuration = std::numeric_limits<quint64>::max();
    canvas.snapshot();
    feedPlain(canvas, 16, 16, qRgb(1, 2, 3));
    QCOMPARE(snapshotFiles(folder).size(), 1);

    QVERIFY(QDir(folder).removeRecursively());
    feedPlain(canvas, 16, 16, qRgb(1, 2, 3));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(canvas.snapshotActive);

    QVERIFY(QDir().mkpath(folder));
    feedPlain(canvas, 16, 16, qRgb(1, 2, 3));
    QCOMPARE(snapshotFiles(folder).size(), 1);
    canvas.stopSnapshot();
    QVERIFY(!canvas.snapshotActive);
}

// A streaming thread delivers frames while the GUI thread zooms, turns, draws and paints. Every
// written-back frame must be made of that frame's own grey, the drawing's red, or black bars.
void TestCanvas::framesFromAnotherThread()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.resize(160, 120);
    std::atomic<bool> running{true};
    std::atomic<int> torn{0};
    std::atomic<int> delivered{0};
    QThread *stream = QThread::create([&] {
        int frameNumber = 0;
        while (running) {
            const int grey = 1 + frameNumber++ % 200;
            QByteArray frame = plainFrame(96, 64, qRgb(grey, grey, grey));
            canvas.streamImageCaptured(frame.data(), 96, 64, false, false);
            for (int i = 0; i < frame.size(); i += 3) {
                const QRgb pixel = framePixel(frame, 96, (i / 3) % 96, (i / 3) / 96);
                if (pixel != qRgb(grey, grey, grey) && pixel != qRgb(255, 0, 0) &&
                    pixel != qRgb(0, 0, 0))
                    ++torn;
            }
            ++delivered;
        }
    });
    // The stream's size is in place before the drawing starts: a drawing on the start picture
    // would follow the first frame scaled, with blended edges.
    feedPlain(canvas, 96, 64, qRgb(1, 1, 1));
    stream->start();
    canvas.lineColor = Qt::red;
    QElapsedTimer clock;
    clock.start();
    int round = 0;
    while (clock.elapsed() < 1500 || delivered < 20) {
        switch (round++ % 6) {
        case 0:
            canvas.zoomIn();
            break;
        case 1:
            canvas.rotate();
            break;
        case 2:
            canvas.setMouseMode(ImageCanvas::MouseFreehand);
            drag(&canvas, QPoint(10, 10), {QPoint(60, 40), QPoint(100, 90)});
            break;
        case 3:
            canvas.zoomOut();
            canvas.setMouseMode(ImageCanvas::MouseHand);
            drag(&canvas, QPoint(80, 60), {QPoint(60, 50)});
            break;
        case 4:
            renderCanvas(canvas);
            canvas.currentImage();
            break;
        case 5:
            canvas.rotateRev();
            canvas.setMouseMode(ImageCanvas::MouseEraser);
            drag(&canvas, QPoint(50, 50), {QPoint(52, 52)});
            break;
        }
        QCoreApplication::processEvents();
    }
    running = false;
    stream->wait();
    delete stream;
    QCOMPARE(torn.load(), 0);
    QVERIFY(delivered > 0);
}

TAVOLUX_TEST_MAIN(TestCanvas)
#include "test_canvas.moc"
