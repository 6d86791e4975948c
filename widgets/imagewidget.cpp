#include "widgets/imagewidget.h"

#include <QPainter>

ImageWidget::ImageWidget(QImage image, QWidget *parent) : QWidget(parent), image(image)
{
    setFixedSize(image.size());
}

void ImageWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}
