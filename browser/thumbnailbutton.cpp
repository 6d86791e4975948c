#include "browser/thumbnailbutton.h"

#include <QPainter>
#include <QPen>

ThumbnailButton::ThumbnailButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    setCheckable(true);
}

void ThumbnailButton::setImage(const QImage &image)
{
    picture = image;
    loaded = true;
    update();
}

void ThumbnailButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (loaded)
        painter.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2,
                          picture);

    QColor frame = Qt::gray;
    if (isDown() || isChecked())
        frame = Qt::red;
    else if (hovered)
        frame = Qt::white;
    painter.setPen(QPen(frame, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2)));
}

void ThumbnailButton::enterEvent(QEvent *event)
{
    hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void ThumbnailButton::leaveEvent(QEvent *event)
{
    hovered = false;
    update();
    QPushButton::leaveEvent(event);
}
