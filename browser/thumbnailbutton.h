#pragma once

#include <QImage>
#include <QPushButton>

// One cell of the thumbnail strip: a flat, checkable button that paints its thumbnail centred on
// black inside a frame, red when down or checked, white under the mouse, gray otherwise. GUI
// thread only; the loader hands it its picture through a queued call.
class ThumbnailButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ThumbnailButton(QWidget *parent);

    // Stores the picture, marks the cell loaded and repaints. A null picture leaves the cell
    // black inside its frame.
    void setImage(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool hovered = false;
    bool loaded = false;
    QImage picture;
};
