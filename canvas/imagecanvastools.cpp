#include "canvas/imagecanvas.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPolygonF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// The mouse tools. Drawing goes into the premultiplied layer in turned-picture coordinates; no
// handler requests a repaint: the next processed picture shows the change.

namespace {

// Makes target a copy of source, reusing target's buffer when it has the same shape.
void copyPicture(QImage &target, const QImage &source)
{
    if (target.size() == source.size() && target.format() == source.format() &&
        target.bytesPerLine() == source.bytesPerLine() && target.isDetached() && !source.isNull())
        std::memcpy(target.bits(), source.constBits(), size_t(source.sizeInBytes()));
    else
        target = source.copy();
}

bool drawsShape(ImageCanvas::MouseMode mode)
{
    return mode >= ImageCanvas::MouseFreehand && mode <= ImageCanvas::MouseTriangle;
}

} // namespace

void ImageCanvas::setMouseMode(MouseMode mode)
{
    mouseMode = mode;
    if (mode != MouseText)
        endTextEditing();
}

void ImageCanvas::mousePressEvent(QMouseEvent *event)
{
    QMutexLocker locker(&mutex);
    pressPoint = transformMousePoint(event->localPos().toPoint());
    dragging = true;
    dragCancelled = false;
    // The middle button pans whatever the tool.
    panning = event->button() == Qt::MiddleButton;
    if (panning)
        return;
    // Only a tool that draws needs a layer; the eraser has nothing to take from none.
    const bool draws = drawsShape(mouseMode) || mouseMode == MouseHighlighter;
    if (draws)
        ensureDrawingLayer();
    beginLayerStep();
    if (draws)
        layerDirty = true;
    if (mouseMode == MouseHighlighter) {
        highlightPoints = {viewToLayer(pressPoint)};
        highlightBounds = QRect();
    }
}

void ImageCanvas::mouseMoveEvent(QMouseEvent *event)
{
    QMutexLocker locker(&mutex);
    if (dragCancelled)
        return;
    const QPoint current = transformMousePoint(event->localPos().toPoint());
    const QPoint p = pressPoint;
    if (panning) {
        panTo(current);
        return;
    }
    switch (mouseMode) {
    case MouseClip:
        clipRect = QRect(QPoint(std::max(0, std::min(p.x(), current.x())),
                                std::max(0, std::min(p.y(), current.y()))),
                         QPoint(std::min(frameSize.width(), std::max(p.x(), current.x())),
                                std::min(frameSize.height(), std::max(p.y(), current.y()))));
        break;
    case MouseHand:
        panTo(current);
        break;
    case MouseEraser:
        eraseAround(viewToLayer(current));
        break;
    case MouseFreehand:
        drawShape(viewToLayer(p), viewToLayer(current));
        pressPoint = current;
        break;
    case MouseHighlighter:
        highlightPoints.append(viewToLayer(current));
        drawHighlight();
        break;
    case MouseLine:
    case MouseArrow:
    case MouseRectangle:
    case MouseCircle:
    case MouseTriangle:
        copyPicture(drawingLayer, layerBackup);
        drawShape(viewToLayer(p), viewToLayer(current));
        break;
    default:
        break;
    }
}

void ImageCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    QImage clip;
    bool stepped = false;
    {
        QMutexLocker locker(&mutex);
        const bool wasPanning = panning;
        const bool cancelled = dragCancelled;
        dragging = false;
        panning = false;
        dragCancelled = false;
        if (wasPanning || cancelled)
            return;
        const QPoint widgetPoint = event->localPos().toPoint();
        if (mouseMode == MouseClip) {
            if (clipRect.isValid())
                clip = displayImage.copy(clipRect);
            clipRect = QRect(QPoint(0, 0), QPoint(-1, -1));
        } else if (mouseMode == MouseText) {
            if (!textEdit->isHidden()) {
                burnText();
                stepped = true;
            } else {
                const int x = widgetPoint.x();
                const int y = widgetPoint.y();
                textEdit->move(x, y);
                textEdit->resize(std::min(300, width() - x - 5), std::min(300, height() - y - 5));
                textEdit->clear();
                textEdit->show();
                textEdit->setFocus();
                setTextFormat();
                textPosition = viewToLayer(transformMousePoint(widgetPoint));
            }
        } else if (drawsShape(mouseMode) || mouseMode == MouseEraser ||
                   mouseMode == MouseHighlighter) {
            commitLayerStep();
            highlightPoints.clear();
            stepped = true;
        }
        // A press of any other tool copied the layer too.
        layerBackup = QImage();
    }
    if (stepped)
        emit historyChanged();
    if (!clip.isNull()) {
        QGuiApplication::clipboard()->setPixmap(QPixmap::fromImage(clip));
        emit clipDone();
    }
}

void ImageCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (mouseMode == MouseHand && event->button() == Qt::LeftButton) {
        emit doubleClicked();
        return;
    }
    // As a plain press, which is what a widget makes of a double click by default.
    mousePressEvent(event);
}

bool ImageCanvas::cancelDrag()
{
    QMutexLocker locker(&mutex);
    if (!dragging || panning)
        return false;
    if (drawsShape(mouseMode) || mouseMode == MouseEraser || mouseMode == MouseHighlighter) {
        copyPicture(drawingLayer, layerBackup);
        layerDirty = backupDirty;
    }
    layerBackup = QImage();
    clipRect = QRect(QPoint(0, 0), QPoint(-1, -1));
    highlightPoints.clear();
    dragging = false;
    dragCancelled = true;
    dropEmptyLayer();
    return true;
}

void ImageCanvas::drawShape(QPoint from, QPoint to)
{
    if (drawingLayer.isNull())
        return;
    QPainter painter(&drawingLayer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(lineColor);
    if (lineWidth > 0)
        pen.setWidth(lineWidth);
    painter.setPen(pen);
    painter.setBrush(fillEnabled ? QBrush(fillColor) : QBrush(Qt::NoBrush));
    const int x1 = from.x();
    const int y1 = from.y();
    const int x2 = to.x();
    const int y2 = to.y();
    switch (mouseMode) {
    case MouseFreehand:
    case MouseLine:
        painter.drawLine(x1, y1, x2, y2);
        break;
    case MouseRectangle:
        painter.drawRect(x1, y1, x2 - x1, y2 - y1);
        break;
    case MouseCircle:
        painter.drawEllipse(x1, y1, x2 - x1, y2 - y1);
        break;
    case MouseArrow: {
        // A shaft 10 % of the length wide up to 80 % of it, a head 20 % wide, the tip at "to".
        const double dx = x2 - x1;
        const double dy = y2 - y1;
        const QPolygonF arrow(QVector<QPointF>{
            QPointF(x1 - 0.05 * dy, y1 + 0.05 * dx),
            QPointF(x1 + 0.8 * dx - 0.05 * dy, y1 + 0.8 * dy + 0.05 * dx),
            QPointF(x1 + 0.8 * dx - 0.1 * dy, y1 + 0.8 * dy + 0.1 * dx),
            QPointF(x2, y2),
            QPointF(x1 + 0.8 * dx + 0.1 * dy, y1 + 0.8 * dy - 0.1 * dx),
            QPointF(x1 + 0.8 * dx + 0.05 * dy, y1 + 0.8 * dy - 0.05 * dx),
            QPointF(x1 + 0.05 * dy, y1 - 0.05 * dx),
        });
        painter.drawPolygon(arrow, Qt::OddEvenFill);
        break;
    }
    case MouseTriangle: {
        // Apex at "from", "to" the middle of the opposite side: equilateral, as high as the drag.
        const double root3 = 1.7320508075688772;
        const int dx = x2 - x1;
        const int dy = y2 - y1;
        const QPolygon triangle(QVector<QPoint>{
            QPoint(x1, y1),
            QPoint(x2 + qRound(-dy / root3), y2 + qRound(dx / root3)),
            QPoint(x2 + qRound(dy / root3), y2 + qRound(-dx / root3)),
        });
        painter.drawPolygon(triangle, Qt::OddEvenFill);
        break;
    }
    default:
        break;
    }
}

void ImageCanvas::eraseAround(QPoint centre)
{
    if (drawingLayer.isNull())
        return;
    const int k = 2 * lineWidth + 1;
    const int left = std::max(0, centre.x() - k);
    const int right = std::min(drawingLayer.width() - 1, centre.x() + k);
    const int top = std::max(0, centre.y() - k);
    const int bottom = std::min(drawingLayer.height() - 1, centre.y() + k);
    for (int y = top; y <= bottom; ++y) {
        quint32 *row = reinterpret_cast<quint32 *>(drawingLayer.scanLine(y));
        for (int x = left; x <= right; ++x)
            row[x] = 0;
    }
}

void ImageCanvas::drawHighlight()
{
    if (drawingLayer.isNull() || highlightPoints.isEmpty() ||
        layerBackup.size() != drawingLayer.size())
        return;
    // The whole stroke is laid on in one pass from the layer as it was at the press, so where
    // the stroke crosses itself it is no darker than elsewhere.
    const int width = std::max(1, lineWidth) * HIGHLIGHT_WIDTH;
    const QPolygon stroke(highlightPoints);
    const QRect bounds =
        stroke.boundingRect().adjusted(-width, -width, width, width) & drawingLayer.rect();
    const QRect restore = bounds | highlightBounds;
    for (int y = restore.top(); y <= restore.bottom(); ++y)
        std::memcpy(drawingLayer.scanLine(y) + qint64(restore.left()) * 4,
                    layerBackup.constScanLine(y) + qint64(restore.left()) * 4,
                    size_t(restore.width()) * 4);
    highlightBounds = restore;
    QColor ink = highlightColor;
    ink.setAlpha(HIGHLIGHT_ALPHA);
    QPainter painter(&drawingLayer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (stroke.size() == 1)
        painter.drawPoint(stroke.first());
    else
        painter.drawPolyline(stroke);
}

void ImageCanvas::endTextEditing()
{
    if (textEdit->isHidden())
        return;
    {
        QMutexLocker locker(&mutex);
        burnText();
    }
    emit historyChanged();
}

bool ImageCanvas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == textEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        endTextEditing();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ImageCanvas::burnText()
{
    if (!textEdit->document()->isEmpty())
        ensureDrawingLayer();
    beginLayerStep();
    // A hidden editor that kept the focus would take every key as typing.
    QWidget *focused = window()->focusWidget();
    if (focused && (focused == textEdit || textEdit->isAncestorOf(focused)))
        setFocus(Qt::OtherFocusReason);
    textEdit->hide();
    QTextCursor cursor = textEdit->textCursor();
    cursor.setPosition(0);
    textEdit->setTextCursor(cursor);
    double f = 1.0;
    QPoint origin;
    if (!drawingLayer.isNull() && displayMapping(&f, &origin) && f > 0 && scale > 0) {
        // A layer pixel shows as scale * f pixels of the widget: the text lands at the size and
        // place at which it was typed on the screen.
        const double k = 1.0 / (scale * f);
        QPainter painter(&drawingLayer);
        painter.translate(textPosition);
        painter.scale(k, k);
        textEdit->document()->drawContents(&painter);
    }
    // An empty text on a canvas without drawing made no layer and leaves none.
    if (!drawingLayer.isNull())
        layerDirty = true;
    commitLayerStep();
}

void ImageCanvas::setTextFormat()
{
    QTextCursor cursor = textEdit->textCursor();
    QTextCharFormat format = cursor.charFormat();
    format.setFont(QFont(fontFace, fontSize));
    format.setForeground(QBrush(textColor));
    cursor.setCharFormat(format);
    textEdit->setTextCursor(cursor);
}

void ImageCanvas::setTextColor(QColor color)
{
    textColor = color;
    setTextFormat();
}

void ImageCanvas::setFontFace(const QString &face)
{
    fontFace = face;
    setTextFormat();
}

void ImageCanvas::setFontSize(int size)
{
    fontSize = size;
    setTextFormat();
}

ImageCanvas::ToolState ImageCanvas::toolState() const
{
    return {mouseMode, static_cast<const CanvasInk &>(*this)};
}

void ImageCanvas::setToolState(const ToolState &state)
{
    static_cast<CanvasInk &>(*this) = state.ink;
    setMouseMode(state.mouseMode);
    setTextFormat();
}

void ImageCanvas::clearPainting()
{
    {
        QMutexLocker locker(&mutex);
        beginLayerStep();
        if (!drawingLayer.isNull())
            drawingLayer.fill(0);
        layerDirty = false;
        commitLayerStep();
    }
    emit historyChanged();
}

// --- the drawing history ---

namespace {

// The smallest rectangle outside which the two layers of one size are equal; empty when they
// are equal throughout.
QRect changedRect(const QImage &before, const QImage &after)
{
    const int w = after.width();
    const int h = after.height();
    const size_t rowBytes = size_t(w) * 4;
    int top = 0;
    while (top < h &&
           std::memcmp(before.constScanLine(top), after.constScanLine(top), rowBytes) == 0)
        ++top;
    if (top == h)
        return QRect();
    int bottom = h - 1;
    while (bottom > top &&
           std::memcmp(before.constScanLine(bottom), after.constScanLine(bottom), rowBytes) == 0)
        --bottom;
    int left = w;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const quint32 *a = reinterpret_cast<const quint32 *>(before.constScanLine(y));
        const quint32 *b = reinterpret_cast<const quint32 *>(after.constScanLine(y));
        for (int x = 0; x < left; ++x) {
            if (a[x] != b[x]) {
                left = x;
                break;
            }
        }
        for (int x = w - 1; x > right; --x) {
            if (a[x] != b[x]) {
                right = x;
                break;
            }
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Swaps the pixels of rect in layer with those of pixels (of rect's size).
void swapPixels(QImage &layer, const QRect &rect, QImage &pixels)
{
    const size_t rowBytes = size_t(rect.width()) * 4;
    std::vector<uchar> row(rowBytes);
    for (int y = 0; y < rect.height(); ++y) {
        uchar *inLayer = layer.scanLine(rect.top() + y) + qint64(rect.left()) * 4;
        uchar *kept = pixels.scanLine(y);
        std::memcpy(row.data(), inLayer, rowBytes);
        std::memcpy(inLayer, kept, rowBytes);
        std::memcpy(kept, row.data(), rowBytes);
    }
}

qint64 stepBytes(const QImage &pixels)
{
    return pixels.isNull() ? 0 : qint64(pixels.sizeInBytes());
}

} // namespace

void ImageCanvas::beginLayerStep()
{
    copyPicture(layerBackup, drawingLayer);
    backupDirty = layerDirty;
}

void ImageCanvas::commitLayerStep()
{
    // The backup is a copy of the whole layer, needed only while a change is under way: the
    // step keeps the rectangle that changed, and the next change copies the layer anew.
    const QImage backup = std::exchange(layerBackup, QImage());
    if (!drawingLayer.isNull() &&
        (backup.size() != drawingLayer.size() || backup.format() != drawingLayer.format()))
        return;
    const QRect rect = drawingLayer.isNull() ? QRect() : changedRect(backup, drawingLayer);
    if (rect.isEmpty()) {
        dropEmptyLayer();
        return;
    }
    HistoryStep step;
    step.rect = rect;
    step.pixels = backup.copy(rect);
    step.layerDirty = backupDirty;
    if (!step.pixels.isNull())
        pushStep(std::move(step));
    dropEmptyLayer();
}

QImage &ImageCanvas::ensureDrawingLayer()
{
    const QSize size = layerSize();
    if (drawingLayer.isNull() && !size.isEmpty()) {
        drawingLayer = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (!drawingLayer.isNull())
            drawingLayer.fill(0);
    }
    return drawingLayer;
}

void ImageCanvas::dropEmptyLayer()
{
    // Without layerDirty the layer is transparent throughout: the pipeline does not lay it on,
    // and a step that puts drawing back makes it again.
    if (!layerDirty && !dragging)
        drawingLayer = QImage();
}

void ImageCanvas::pushStep(HistoryStep step)
{
    // A new step ends what could be put back.
    for (const HistoryStep &dropped : redoSteps)
        historyTotal -= stepBytes(dropped.pixels);
    redoSteps.clear();
    historyTotal += stepBytes(step.pixels);
    undoSteps.push_back(std::move(step));
    while (historyTotal > HISTORY_BYTES && !undoSteps.empty()) {
        historyTotal -= stepBytes(undoSteps.front().pixels);
        undoSteps.pop_front();
    }
    publishHistory();
}

QColor ImageCanvas::applyStep(HistoryStep &step)
{
    if (step.background) {
        const QColor other = backgroundColor;
        backgroundColor = step.backgroundColor;
        step.backgroundColor = other;
        return backgroundColor;
    }
    if (!step.pixels.isNull())
        ensureDrawingLayer();
    if (drawingLayer.rect().contains(step.rect) && step.pixels.size() == step.rect.size())
        swapPixels(drawingLayer, step.rect, step.pixels);
    std::swap(layerDirty, step.layerDirty);
    dropEmptyLayer();
    return QColor();
}

void ImageCanvas::undo()
{
    endTextEditing();
    QColor fill;
    {
        QMutexLocker locker(&mutex);
        if (undoSteps.empty())
            return;
        HistoryStep step = std::move(undoSteps.back());
        undoSteps.pop_back();
        fill = applyStep(step);
        redoSteps.push_back(std::move(step));
        publishHistory();
    }
    if (fill.isValid())
        fillCanvas(fill);
    emit historyChanged();
}

void ImageCanvas::redo()
{
    endTextEditing();
    QColor fill;
    {
        QMutexLocker locker(&mutex);
        if (redoSteps.empty())
            return;
        HistoryStep step = std::move(redoSteps.back());
        redoSteps.pop_back();
        fill = applyStep(step);
        undoSteps.push_back(std::move(step));
        publishHistory();
    }
    if (fill.isValid())
        fillCanvas(fill);
    emit historyChanged();
}

void ImageCanvas::changeBackground(const QColor &color)
{
    {
        QMutexLocker locker(&mutex);
        HistoryStep step;
        step.background = true;
        step.backgroundColor = backgroundColor;
        backgroundColor = color;
        pushStep(std::move(step));
    }
    fillCanvas(color);
    emit historyChanged();
}

bool ImageCanvas::canUndo() const
{
    return undoCount.load() > 0;
}

bool ImageCanvas::canRedo() const
{
    return redoCount.load() > 0;
}

int ImageCanvas::undoDepth() const
{
    return undoCount.load();
}

qint64 ImageCanvas::historyBytes() const
{
    QMutexLocker locker(&mutex);
    qint64 total = 0;
    for (const HistoryStep &step : undoSteps)
        total += stepBytes(step.pixels);
    for (const HistoryStep &step : redoSteps)
        total += stepBytes(step.pixels);
    return total;
}

void ImageCanvas::clearHistory()
{
    if (undoSteps.empty() && redoSteps.empty())
        return;
    undoSteps.clear();
    redoSteps.clear();
    historyTotal = 0;
    publishHistory();
    emit historyChanged();
}

void ImageCanvas::turnHistory(int degrees, QSize oldLayerSize)
{
    // Each kept rectangle turns with the layer: a quarter turn clockwise takes (x, y) to
    // (h - 1 - y, x), a quarter turn the other way to (y, w - 1 - x).
    const QTransform turn = QTransform().rotate(degrees);
    const int w = oldLayerSize.width();
    const int h = oldLayerSize.height();
    auto turnSteps = [&](std::deque<HistoryStep> &steps) {
        for (HistoryStep &step : steps) {
            if (step.background)
                continue;
            const QRect r = step.rect;
            if (degrees == 90)
                step.rect = QRect(h - 1 - r.bottom(), r.left(), r.height(), r.width());
            else
                step.rect = QRect(r.top(), w - 1 - r.right(), r.height(), r.width());
            step.pixels = step.pixels.transformed(turn, Qt::FastTransformation);
        }
    };
    turnSteps(undoSteps);
    turnSteps(redoSteps);
}

void ImageCanvas::resizeLayer(const QSize &oldSize, const QSize &size)
{
    const bool drawn = layerDirty || !undoSteps.empty() || !redoSteps.empty();
    if (oldSize.isEmpty() || size.isEmpty() || !drawn) {
        drawingLayer = QImage();
        layerDirty = false;
        clearHistory();
        return;
    }
    if (!drawingLayer.isNull()) {
        // Averaged where it shrinks, so that a thin stroke stays a line.
        drawingLayer = drawingLayer.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (drawingLayer.isNull()) {
            layerDirty = false;
            clearHistory();
            return;
        }
    }
    // Each kept rectangle grows to cover every new pixel that its old pixels reach.
    const double sx = double(size.width()) / oldSize.width();
    const double sy = double(size.height()) / oldSize.height();
    historyTotal = 0;
    auto scaleSteps = [&](std::deque<HistoryStep> &steps) {
        for (HistoryStep &step : steps) {
            if (step.background)
                continue;
            const QRect r = step.rect;
            const int left = std::min(size.width() - 1, int(std::floor(r.left() * sx)));
            const int top = std::min(size.height() - 1, int(std::floor(r.top() * sy)));
            const int right =
                std::clamp(int(std::ceil((r.right() + 1) * sx)), left + 1, size.width());
            const int bottom =
                std::clamp(int(std::ceil((r.bottom() + 1) * sy)), top + 1, size.height());
            step.rect = QRect(left, top, right - left, bottom - top);
            step.pixels =
                step.pixels
                    .scaled(step.rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            historyTotal += stepBytes(step.pixels);
        }
    };
    scaleSteps(undoSteps);
    scaleSteps(redoSteps);
    // A larger picture makes larger steps: the oldest go first, as for a new step.
    const size_t before = undoSteps.size() + redoSteps.size();
    while (historyTotal > HISTORY_BYTES && !undoSteps.empty()) {
        historyTotal -= stepBytes(undoSteps.front().pixels);
        undoSteps.pop_front();
    }
    while (historyTotal > HISTORY_BYTES && !redoSteps.empty()) {
        historyTotal -= stepBytes(redoSteps.front().pixels);
        redoSteps.pop_front();
    }
    publishHistory();
    if (undoSteps.size() + redoSteps.size() != before)
        emit historyChanged();
}

void ImageCanvas::publishHistory()
{
    undoCount.store(int(undoSteps.size()));
    redoCount.store(int(redoSteps.size()));
}
