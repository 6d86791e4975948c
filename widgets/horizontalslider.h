#pragma once

#include <QImage>
#include <QWidget>

class QMouseEvent;

// A slider drawn from a stretched background and a stretched handle image. Its range is cut
// into equal cells along a track that starts 6 px from the left edge and is width - 12 px long;
// a press, a move with a button held and a release each jump to the cell under the mouse and
// emit valueChanged(), changed or not. GUI thread only.
class HorizontalSlider : public QWidget
{
    Q_OBJECT

public:
    HorizontalSlider(const QImage &handle, QWidget *parent);

    // Stores both ends; nothing is clamped or repainted.
    void setRange(int minimum, int maximum);
    void setHandleWidth(int width);
    // Stores the value as it is, without a signal, and repaints at once.
    void setValue(int value);
    // The width of one value's cell in pixels.
    double strip() const;

    // The value of the cell under the mouse of a press, move or release; stores it, emits
    // valueChanged() and repaints.
    void translateMouseEvent(QMouseEvent *event);

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Where the handle's left edge is drawn for the current value.
    int handleLeft() const;

    QImage background;
    QImage handle;
    int handleWidth = 96;
    int value = 0;
    int minimum = 0;
    int maximum = 100;
};
