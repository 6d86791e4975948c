#pragma once

#include <QImage>
#include <QWidget>

// Shows one image at its own size; the widget's size is fixed to the image's. GUI thread only.
class ImageWidget : public QWidget
{
    Q_OBJECT

public:
    ImageWidget(QImage image, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image;
};
