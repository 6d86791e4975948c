#include "widgets/framelesswindow.h"

#include <QMouseEvent>
#include <QPalette>

FramelessWindow::FramelessWindow(QImage background, bool frameless, QWidget *parent)
    : QWidget(parent), frameless(frameless)
{
    if (frameless)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setBackgroundImage(background);
}

void FramelessWindow::setBackgroundImage(QImage image)
{
    setMinimumSize(image.size());
    resize(image.size());
    QPalette backgroundPalette = palette();
    backgroundPalette.setBrush(backgroundRole(), QBrush(image));
    setPalette(backgroundPalette);
}

bool FramelessWindow::maximizedOrMinimized() const
{
    return windowState() & (Qt::WindowMaximized | Qt::WindowMinimized);
}

void FramelessWindow::mousePressEvent(QMouseEvent *event)
{
    if (!maximizedOrMinimized() && qRound(event->localPos().y()) <= 25 &&
        event->button() == Qt::LeftButton) {
        dragOffset = event->globalPos() - frameGeometry().topLeft();
        dragging = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FramelessWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (maximizedOrMinimized() || !dragging || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    move(event->globalPos() - dragOffset);
    event->accept();
}

void FramelessWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
