/*
 * Draws a window's skin from images loaded once and keeps stretched copies of the edges for
 * painting. A resize or a new top-left corner refreshes those copies through scalePieces(), and
 * paintEvent() then only places them. The corner images and the scaled copies must therefore match
 * the current size before a repaint.
 */
#include "widgets/stylewindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

StyleWindow::StyleWindow() : FramelessWindow(QImage(), false, nullptr)
{
    topMiddle = QImage(QStringLiteral(":/icons/Background_Sub/VIDEO_FRAME_TOP_MID.png"));
    topRight = QImage(QStringLiteral(":/icons/Background_Sub/VIDEO_FRAME_TOP_RIGHT_MAC.png"));
    middleLeft = QImage(QStringLiteral(":/icons/Background_Sub/VIDEO_FRAME_MID_LEFT.png"));
    // Only the colour of pixel (0, 0) is kept, so this image can stay local.
    const QImage interior(QStringLiteral(":/icons/Background_Sub/VIDEO_FRAME_MID_MID.png"));
    // A missing fill piece leaves the interior black rather than reading outside an image.
    interiorColor = interior.isNull() ? qRgb(0, 0, 0) : interior.pixel(0, 0);
    middleRight = QImage(QStringLiteral(":/icons/Background_Sub/VIDEO_FRAME_MID_RIGHT.png"));
    bottomLeft = QImage(QStringLiteral(":/icons/Background_Sub/VIDEO_FRAME_BOT_LEFT.png"));
    bottomMiddle = QImage(QStringLiteral(":/icons/Background_Sub/VIDEO_FRAME_BOT_MID.png"));
    bottomRight = QImage(QStringLiteral(":/icons/Quillon/VIDEO_FRAME_BOT_RIGHT.png"));
}

void StyleWindow::setExpanded(bool expanded)
{
    // The top and left edges are cut to fit this corner, so they are rescaled before the repaint.
    // reposition() is not run here.
    topLeft =
        QImage(expanded ? QStringLiteral(":/icons/Background_Sub/VIDEO_FRAME_TOP_LEFT_EXPANDED.png")
                        : QStringLiteral(":/icons/Background_Sub/VIDEO_FRAME_TOP_LEFT.png"));
    scalePieces();
    update();
}

void StyleWindow::minimize()
{
    // XOR flips only the minimized bit, so a maximized window keeps that state while minimized.
    setWindowState(windowState() ^ Qt::WindowMinimized);
}

void StyleWindow::maximize()
{
    if (!maximized) {
        // Taken before the state changes, since size() may no longer give the normal size
        // afterwards.
        normalSize = size();
        setWindowState(windowState() ^ Qt::WindowMaximized);
        maximizedSize = size();
        maximized = true;
        return;
    }
    setWindowState(windowState() ^ Qt::WindowMaximized);
    if (isMaximized()) {
        resize(maximizedSize);
        move(0, 0);
        showMaximized();
    } else {
        resize(normalSize);
    }
    maximized = false;
}

void StyleWindow::scalePieces()
{
    const int w = width();
    const int h = height();
    // Each edge gets what its two corners leave: at width 800 with corners of 150 and 50, the top
    // band is 600 wide. If nothing is left, scaled() returns a null image, which counts as 0 in
    // paintEvent().
    topMiddleScaled = topMiddle.scaled(w - topLeft.width() - topRight.width(), topMiddle.height(),
                                       Qt::IgnoreAspectRatio, Qt::FastTransformation);
    bottomMiddleScaled =
        bottomMiddle.scaled(w - bottomLeft.width() - bottomRight.width(), bottomMiddle.height(),
                            Qt::IgnoreAspectRatio, Qt::FastTransformation);
    middleLeftScaled =
        middleLeft.scaled(middleLeft.width(), h - topLeft.height() - bottomLeft.height(),
                          Qt::IgnoreAspectRatio, Qt::FastTransformation);
    middleRightScaled =
        middleRight.scaled(middleRight.width(), h - topRight.height() - bottomRight.height(),
                           Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void StyleWindow::resizeEvent(QResizeEvent *event)
{
    FramelessWindow::resizeEvent(event);
    scalePieces();
    reposition();
}

void StyleWindow::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.drawImage(0, 0, topLeft);
    painter.drawImage(topLeft.width(), 0, topMiddleScaled);
    painter.drawImage(topLeft.width() + topMiddleScaled.width(), 0, topRight);
    painter.drawImage(0, topLeft.height(), middleLeftScaled);
    painter.drawImage(w - middleRightScaled.width(), topRight.height(), middleRightScaled);
    painter.drawImage(0, topLeft.height() + middleLeftScaled.height(), bottomLeft);
    painter.drawImage(bottomLeft.width(), topLeft.height() + middleLeftScaled.height(),
                      bottomMiddleScaled);
    painter.drawImage(bottomLeft.width() + bottomMiddleScaled.width(),
                      topRight.height() + middleRightScaled.height(), bottomRight);
    // QRect includes its second corner point, hence the -1: at width 800 with side edges of 10,
    // the fill covers x 10 to 789 and the right edge starts at 790.
    const QRect interior(
        QPoint(middleLeftScaled.width(), topMiddleScaled.height()),
        QPoint(w - middleRightScaled.width() - 1, h - bottomMiddleScaled.height() - 1));
    // In a window too small for its edges the rectangle is invalid and nothing is filled.
    if (interior.isValid())
        painter.fillRect(interior, QColor::fromRgb(interiorColor));
}

void StyleWindow::showEvent(QShowEvent *event)
{
    // The event queue takes ownership of the event, so it must come from new. Low priority puts
    // this repaint behind normal-priority events already waiting.
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    FramelessWindow::showEvent(event);
}
