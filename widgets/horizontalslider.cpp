#include "widgets/horizontalslider.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Limits a real number first to at most high, then to at least low, and truncates it toward
// zero; the order of the limits decides when high is below low. A number that is not a number
// at all (a track without width or a range without cells gives 0 / 0) ends at low, and an
// infinity ends at a limit, so that the conversion to int never sees a value out of its range.
int limitedTruncation(double number, int low, int high)
{
    if (std::isnan(number))
        return low;
    if (number > high)
        number = high;
    if (number < low)
        number = low;
    return static_cast<int>(number);
}

} // namespace

HorizontalSlider::HorizontalSlider(const QImage &handle, QWidget *parent)
    : QWidget(parent), background(QStringLiteral(":/icons/Background/FILM_SCROLL_BACKGROUND.png")),
      handle(handle)
{}

void HorizontalSlider::setRange(int minimum, int maximum)
{
    this->minimum = minimum;
    this->maximum = maximum;
}

void HorizontalSlider::setHandleWidth(int width)
{
    handleWidth = width;
}

void HorizontalSlider::setValue(int value)
{
    this->value = value;
    repaint();
}

double HorizontalSlider::strip() const
{
    const double cells = double(maximum) - double(minimum) + 1.0;
    return (width() - 12) / cells;
}

void HorizontalSlider::translateMouseEvent(QMouseEvent *event)
{
    const int x = qRound(event->localPos().x());
    const int v = limitedTruncation(minimum + (x - 6) / strip(), minimum, maximum);
    value = v;
    emit valueChanged(v);
    repaint();
}

int HorizontalSlider::handleLeft() const
{
    const double left = (double(value) - double(minimum) + 0.5) * strip() + 6 - handleWidth / 2;
    return limitedTruncation(left, 6, width() - handleWidth - 6);
}

void HorizontalSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(
        0, 0, background.scaled(width(), height(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    const QImage shown =
        handle.scaled(handleWidth, height() - 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    painter.drawImage(handleLeft(), 0, shown);
}

void HorizontalSlider::mousePressEvent(QMouseEvent *event)
{
    translateMouseEvent(event);
}

void HorizontalSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton)
        translateMouseEvent(event);
}

void HorizontalSlider::mouseReleaseEvent(QMouseEvent *event)
{
    translateMouseEvent(event);
}
