/*
 * Keeps a frame-sized window over a turned and zoomed picture and works out which picture point
 * each mouse or widget position hits. The shared state is rotation, scale and viewportOffset;
 * zooming, panning and turning change it, and the mapping methods read it. A widget point first
 * loses the letterbox of displayMapping(), then the margin, offset and scale of the view. Scale
 * and rotation must be set before the offset, because its limits are computed from them. The
 * helpers take no lock; most of the entry points that call them hold the mutex.
 */
#include "canvas/imagecanvas.h"

#include "canvas/osdprocessor.h"

#include <QMutexLocker>
#include <QTransform>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

// The view transform: rotation, whole-number zoom steps, the view window and the mappings
// between widget, view-picture and turned-picture coordinates. Conversions from double to int
// truncate toward zero.

namespace {

// Truncation toward zero that stays defined for values no int can hold.
int truncated(double value)
{
    // Converting NaN or an out-of-range double to int is undefined in C++, so these cases are
    // answered before the cast.
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// clamp(v, 0, m) = max(0, min(v, max(0, m)))
int clampOffset(qint64 value, qint64 limit)
{
    // A picture smaller than the window gives a negative limit, which becomes 0 and pins the
    // offset there. The 64-bit arguments let callers subtract from a saturated int without
    // overflow.
    return int(std::max<qint64>(0, std::min<qint64>(value, std::max<qint64>(0, limit))));
}

} // namespace

int ImageCanvas::turns() const
{
    // The remainder of a negative number is negative in C++, hence the added 4: rotation -1 gives
    // 3, and 5 gives 1.
    return ((rotation % 4) + 4) % 4;
}

QSize ImageCanvas::turnedSize(int quarterTurns) const
{
    return quarterTurns % 2 ? frameSize.transposed() : frameSize;
}

QSize ImageCanvas::layerSize() const
{
    return frameSize.isEmpty() ? QSize(0, 0) : turnedSize(turns());
}

// The largest scale at which the turned picture still fits the unturned frame. A 1920x1080 frame
// gives 1.0 upright and min(1920/1080, 1080/1920) = 0.5625 on its side, so the result never
// exceeds 1.
double ImageCanvas::minimumScaleFor(int quarterTurns) const
{
    const QSize turned = turnedSize(quarterTurns);
    // Without a picture there is nothing to fit: the scale stays whole.
    if (frameSize.width() <= 0 || frameSize.height() <= 0)
        return 1.0;
    return std::min(double(frameSize.width()) / turned.width(),
                    double(frameSize.height()) / turned.height());
}

double ImageCanvas::minimumScale() const
{
    return minimumScaleFor(turns());
}

double ImageCanvas::zoomScale() const
{
    return scale;
}

int ImageCanvas::actualWidth() const
{
    return turnedSize(turns()).width();
}

int ImageCanvas::actualHeight() const
{
    return turnedSize(turns()).height();
}

int ImageCanvas::transformedWidth() const
{
    return truncated(actualWidth() * scale);
}

int ImageCanvas::transformedHeight() const
{
    return truncated(actualHeight() * scale);
}

// The picture point in the middle of the window, in unscaled turned-picture units. With W 1920,
// scale 2 and offset 0, x is 960 / 2 = 480.
QPointF ImageCanvas::centerPoint() const
{
    const double s = scale;
    const int W = frameSize.width();
    const int H = frameSize.height();
    const double x =
        (std::min(W, transformedWidth()) * std::min(s, 1.0) * 0.5 + viewportOffset.x()) / s;
    const double y =
        (std::min(H, transformedHeight()) * std::min(s, 1.0) * 0.5 + viewportOffset.y()) / s;
    return QPointF(x, y);
}

// Sets the offset so that (cx, cy) lands mid-window, as far as the edges allow. For cx 480, scale
// 3 and W 1920 the offset is 1440 - 960 = 480, within the limit 5760 - 1920 - 1 = 3839. The limit
// uses the current rotation, so a turn must store that first.
void ImageCanvas::centreOn(double cx, double cy, double newScale)
{
    const QSize turned = turnedSize(turns());
    const int W = frameSize.width();
    const int H = frameSize.height();
    const double shrink = std::min(newScale, 1.0);
    viewportOffset.setX(clampOffset(truncated(cx * newScale - W * shrink * 0.5),
                                    qint64(truncated(turned.width() * newScale)) - W - 1));
    viewportOffset.setY(clampOffset(truncated(cy * newScale - H * shrink * 0.5),
                                    qint64(truncated(turned.height() * newScale)) - H - 1));
}

void ImageCanvas::rescaleAroundCentre(double newScale)
{
    // Read before scale changes, since centerPoint() divides by the current scale.
    const QPointF centre = centerPoint();
    scale = newScale;
    centreOn(centre.x(), centre.y(), newScale);
}

void ImageCanvas::refitView()
{
    // A fitted scale below 1 truncates to 0, and the maximum then lifts it back to the minimum.
    rescaleAroundCentre(std::max(minimumScale(), double(truncated(scale))));
}

void ImageCanvas::zoomIn()
{
    if (scale + 1 > 8)
        return;
    {
        QMutexLocker locker(&mutex);
        // Truncation brings a fractional fit back onto whole steps: 0.5625 goes to 1, not 1.5625.
        rescaleAroundCentre(std::max(minimumScale(), double(truncated(scale + 1))));
    }
    update();
}

void ImageCanvas::zoomOut()
{
    {
        QMutexLocker locker(&mutex);
        // Dividing by 1.1 and truncating drops one whole step throughout the range up to 8: 8
        // gives 7, 2 gives 1. From 1 it gives 0, which becomes the minimum scale.
        rescaleAroundCentre(std::max(minimumScale(), double(truncated(scale / 1.1))));
    }
    update();
}

void ImageCanvas::zoomReset()
{
    QMutexLocker locker(&mutex);
    rescaleAroundCentre(minimumScale());
}

// Takes no lock itself; wheelEvent() calls it with the mutex held. A newScale of 0 selects the
// minimum scale.
void ImageCanvas::zoom(const QPointF &point, int newScale)
{
    const double s = std::max(minimumScale(), double(newScale));
    scale = s;
    centreOn(point.x(), point.y(), s);
}

void ImageCanvas::pan(int dx, int dy)
{
    {
        QMutexLocker locker(&mutex);
        setViewport(viewportOffset.x() + dx, viewportOffset.y() + dy);
    }
    update();
}

void ImageCanvas::panTo(QPoint current)
{
    setViewport(viewportOffset.x() + pressPoint.x() - current.x(),
                viewportOffset.y() + pressPoint.y() - current.y());
    // The next move is measured from here, so movement lost to clamping at an edge does not build
    // up.
    pressPoint = current;
}

void ImageCanvas::wheelEvent(QWheelEvent *event)
{
    event->accept();
    wheelRemainder += event->angleDelta().y();
    // Fine-grained wheels send partial steps, which add up until a full 120 is reached. A sum of
    // 150 yields one notch and keeps 30; -150 yields -1 and keeps -30.
    const int notches = wheelRemainder / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches == 0)
        return;
    bool zoomedIn = false;
    {
        QMutexLocker locker(&mutex);
        // The steps of zoomIn() and zoomOut() are repeated on a local copy, so several notches end
        // in a single change of scale and offset.
        double newScale = scale;
        for (int i = 0; i < std::abs(notches); ++i) {
            if (notches > 0 && newScale + 1 <= 8)
                newScale = std::max(minimumScale(), double(truncated(newScale + 1)));
            else if (notches < 0)
                newScale = std::max(minimumScale(), double(truncated(newScale / 1.1)));
        }
        if (newScale == scale || layerSize().isEmpty())
            return;
        zoomedIn = newScale > scale;
        // The turned-picture point under the pointer stays under it.
        const QPoint viewPoint = transformMousePoint(event->position().toPoint());
        const double s = scale;
        const int iw = displayImage.isNull() ? frameSize.width() : displayImage.width();
        const int ih = displayImage.isNull() ? frameSize.height() : displayImage.height();
        const QSize layer = layerSize();
        // The margin that centres a picture narrower than the view. A 1920x1080 frame on its side
        // at 0.5625 is 607.5 wide, so the margin is 656.
        const int mx = std::max(0, truncated((iw - layer.width() * s) * 0.5));
        const int my = std::max(0, truncated((ih - layer.height() * s) * 0.5));
        const QPointF point((viewPoint.x() - mx + viewportOffset.x()) / s,
                            (viewPoint.y() - my + viewportOffset.y()) / s);
        // A fractional minimum is passed as 0 and restored inside zoom(), which is why the scale
        // is read again below.
        zoom(point, truncated(newScale));
        const double t = scale;
        const int nx = std::max(0, truncated((iw - layer.width() * t) * 0.5));
        const int ny = std::max(0, truncated((ih - layer.height() * t) * 0.5));
        // Replaces the centring done by zoom(). Going from scale 1 to 2 with the pointer at x 400
        // and no margins or offset, the new offset is 800 - 400 = 400, and (400 + 400) / 2 is
        // again 400.
        setViewport(truncated(point.x() * t) + nx - viewPoint.x(),
                    truncated(point.y() * t) + ny - viewPoint.y());
    }
    if (osd) {
        if (zoomedIn)
            osd->osdZoomIn();
        else
            osd->osdZoomOut();
    }
    update();
}

void ImageCanvas::setViewport(int x, int y)
{
    viewportOffset.setX(clampOffset(x, qint64(transformedWidth()) - frameSize.width() - 1));
    viewportOffset.setY(clampOffset(y, qint64(transformedHeight()) - frameSize.height() - 1));
}

void ImageCanvas::finishQuarterTurn(int nextRotation, int degrees, double cx, double cy)
{
    // The drawing turns with the picture; best fit stays best fit, a zoom keeps its whole step.
    const QSize oldLayerSize = layerSize();
    if (!drawingLayer.isNull())
        drawingLayer =
            drawingLayer.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
    // The history needs the size from before the turn, so this runs while rotation still holds the
    // old value.
    turnHistory(degrees, oldLayerSize);
    // Scale 1 counts as best fit, so an upright 1920x1080 picture drops to 0.5625 when turned,
    // while a zoom of 3 stays 3.
    const double newScale = qFuzzyCompare(scale, 1.0)
                                ? minimumScaleFor(nextRotation)
                                : std::max(minimumScaleFor(nextRotation), double(truncated(scale)));
    rotation = nextRotation;
    scale = newScale;
    centreOn(cx, cy, newScale);
}

void ImageCanvas::rotate()
{
    {
        QMutexLocker locker(&mutex);
        const QPointF centre = centerPoint();
        const double s = scale;
        const int next = (turns() + 1) % 4;
        const QSize turned = turnedSize(next);
        // In a clockwise turn the old y becomes the distance from the right edge, and the old x
        // becomes the new y. For 1920x1080 at scale 2 with centre (480, 270), cx is (2160 - 540 -
        // 1) / 2 = 809.5 and cy is 480.
        const double cx = (truncated(turned.width() * s) - centre.y() * s - 1) / s;
        finishQuarterTurn(next, 90, cx, centre.x());
    }
    update();
}

void ImageCanvas::rotateRev()
{
    {
        QMutexLocker locker(&mutex);
        const QPointF centre = centerPoint();
        const double s = scale;
        const int next = (turns() + 3) % 4;
        const QSize turned = turnedSize(next);
        // The mirror case of rotate(): the old x is now measured from the bottom edge, and the old
        // y becomes the new x.
        const double cy = (truncated(turned.height() * s) - centre.x() * s - 1) / s;
        finishQuarterTurn(next, 270, centre.y(), cy);
    }
    update();
}

void ImageCanvas::resizeEvent(QResizeEvent *)
{
    QMutexLocker locker(&mutex);
    refitView();
}

// Fits displayImage into the widget with its proportions kept and centres it. A 1920x1080 image in
// a 960x960 widget gives factor 0.5 and origin (0, 210). On false the outputs are left untouched.
bool ImageCanvas::displayMapping(double *factor, QPoint *origin) const
{
    if (displayImage.isNull())
        return false;
    const int ww = width();
    const int wh = height();
    const double f =
        std::min(double(ww) / displayImage.width(), double(wh) / displayImage.height());
    *factor = f;
    *origin = QPoint((ww - truncated(displayImage.width() * f)) / 2,
                     (wh - truncated(displayImage.height() * f)) / 2);
    return true;
}

QPoint ImageCanvas::transformMousePoint(QPoint p) const
{
    double f = 1.0;
    QPoint origin;
    // A widget with no width or height gives factor 0, which must not reach the division.
    if (!displayMapping(&f, &origin) || !(f > 0))
        return QPoint(-1, -1);
    return QPoint(truncated((p.x() - origin.x()) / f), truncated((p.y() - origin.y()) / f));
}

// The result is not limited to the picture, so callers can get negative or too large values.
// Truncation also maps points just outside the left or top edge to 0: at scale 8, -7 becomes 0.
QPoint ImageCanvas::viewToLayer(QPoint viewPoint) const
{
    const double s = scale;
    const int iw = displayImage.isNull() ? frameSize.width() : displayImage.width();
    const int ih = displayImage.isNull() ? frameSize.height() : displayImage.height();
    const QSize layer = layerSize();
    const int mx = std::max(0, truncated((iw - layer.width() * s) * 0.5));
    const int my = std::max(0, truncated((ih - layer.height() * s) * 0.5));
    const qint64 x = qint64(viewPoint.x()) - mx + viewportOffset.x();
    const qint64 y = qint64(viewPoint.y()) - my + viewportOffset.y();
    return QPoint(truncated(x / s), truncated(y / s));
}

QPointF ImageCanvas::pictureToView(const QPointF &point) const
{
    // The inverse of viewToLayer().
    const double s = scale;
    const int iw = displayImage.isNull() ? frameSize.width() : displayImage.width();
    const int ih = displayImage.isNull() ? frameSize.height() : displayImage.height();
    const QSize layer = layerSize();
    const int mx = std::max(0, truncated((iw - layer.width() * s) * 0.5));
    const int my = std::max(0, truncated((ih - layer.height() * s) * 0.5));
    return QPointF(point.x() * s + mx - viewportOffset.x(),
                   point.y() * s + my - viewportOffset.y());
}

QPointF ImageCanvas::pictureToWidget(const QPointF &point) const
{
    double f = 1.0;
    QPoint origin;
    if (!displayMapping(&f, &origin))
        return QPointF(-1, -1);
    return pictureToView(point) * f + origin;
}

QPointF ImageCanvas::widgetToPicture(const QPointF &point) const
{
    double f = 1.0;
    QPoint origin;
    const double s = scale;
    if (!displayMapping(&f, &origin) || !(f > 0) || !(s > 0))
        return QPointF(-1, -1);
    const QPointF view = (point - origin) / f;
    // The view position of the picture's origin holds margin and offset together, so subtracting
    // it undoes both. Unlike viewToLayer(), fractions are kept.
    const QPointF zero = pictureToView(QPointF(0, 0));
    return (view - zero) / s;
}

QRectF ImageCanvas::clippingRect() const
{
    double f = 1.0;
    QPoint origin;
    if (!displayMapping(&f, &origin))
        return QRectF();
    // clipRect is in displayImage pixels, so only the letterbox applies, not zoom or offset. Its
    // edges are inclusive, hence the + 1: left 10 and right 29 span 20 pixels.
    return QRectF(clipRect.left() * f + origin.x(), clipRect.top() * f + origin.y(),
                  (clipRect.right() - clipRect.left() + 1) * f,
                  (clipRect.bottom() - clipRect.top() + 1) * f);
}
