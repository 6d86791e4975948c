#include "canvas/imagecanvas.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPolygonF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstring>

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
    copyPicture(layerBackup, drawingLayer);
    if (drawsShape(mouseMode))
        layerDirty = true;
}

void ImageCanvas::mouseMoveEvent(QMouseEvent *event)
{
    QMutexLocker locker(&mutex);
    const QPoint current = transformMousePoint(event->localPos().toPoint());
    const QPoint p = pressPoint;
    switch (mouseMode) {
    case MouseClip:
        clipRect = QRect(QPoint(std::max(0, std::min(p.x(), current.x())),
                                std::max(0, std::min(p.y(), current.y()))),
                         QPoint(std::min(frameSize.width(), std::max(p.x(), current.x())),
                                std::min(frameSize.height(), std::max(p.y(), current.y()))));
        break;
    case MouseHand:
        setViewport(viewportOffset.x() + p.x() - current.x(),
                    viewportOffset.y() + p.y() - current.y());
        pressPoint = current;
        break;
    case MouseEraser:
        eraseAround(viewToLayer(current));
        break;
    case MouseFreehand:
        drawShape(viewToLayer(p), viewToLayer(current));
        pressPoint = current;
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
    {
        QMutexLocker locker(&mutex);
        const QPoint widgetPoint = event->localPos().toPoint();
        if (mouseMode == MouseClip) {
            if (clipRect.isValid())
                clip = displayImage.copy(clipRect);
            clipRect = QRect(QPoint(0, 0), QPoint(-1, -1));
        } else if (mouseMode == MouseText) {
            if (!textEdit->isHidden()) {
                burnText();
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
        }
    }
    if (!clip.isNull()) {
        QGuiApplication::clipboard()->setPixmap(QPixmap::fromImage(clip));
        emit clipDone();
    }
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

void ImageCanvas::endTextEditing()
{
    if (textEdit->isHidden())
        return;
    QMutexLocker locker(&mutex);
    burnText();
}

void ImageCanvas::burnText()
{
    textEdit->hide();
    QTextCursor cursor = textEdit->textCursor();
    cursor.setPosition(0);
    textEdit->setTextCursor(cursor);
    if (!drawingLayer.isNull()) {
        // Lands on the layer at about the size at which it was typed on the screen.
        const double s = scale;
        const double ww = std::max(1, width());
        const double wh = std::max(1, height());
        const double k =
            std::max(int(actualHeight() * s) / wh, int(actualWidth() * s) / ww) / (s * s);
        QPainter painter(&drawingLayer);
        painter.translate(textPosition);
        painter.scale(k, k);
        textEdit->document()->drawContents(&painter);
    }
    layerDirty = true;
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

void ImageCanvas::clearPainting()
{
    QMutexLocker locker(&mutex);
    if (!drawingLayer.isNull())
        drawingLayer.fill(0);
    layerDirty = false;
}
