#include "widgets/imagebutton.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

ImageButton::ImageButton(QString image, QWidget *parent, int x, int y) : QPushButton(parent)
{
    setImage(image);
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    prepareHoldTimer();
    move(x, y);
}

ImageButton::ImageButton(QString image, QString toolTip, QWidget *parent, int x, int y)
    : ImageButton(image, parent, x, y)
{
    setToolTip(toolTip);
}

void ImageButton::prepareHoldTimer()
{
    holdTimer.setSingleShot(true);
    holdTimer.setInterval(500);
    connect(&holdTimer, &QTimer::timeout, this, [this] {
        held = true;
        emit hold();
    });
}

void ImageButton::setImage(QString image)
{
    normalImage = QImage(QStringLiteral(":/icons/Normal/%1.png").arg(image));
    overImage = QImage(QStringLiteral(":/icons/Over/%1.png").arg(image));
    clickImage = QImage(QStringLiteral(":/icons/Click/%1.png").arg(image));
    if (overImage.isNull())
        overImage = normalImage;
    if (clickImage.isNull())
        clickImage = normalImage;
    setFixedSize(scaledSkinSize());
    update();
}

QSize ImageButton::scaledSkinSize() const
{
    // Truncated, so that rows of shrunk buttons never add up to more than they were given.
    return QSize(int(normalImage.width() * skinScale), int(normalImage.height() * skinScale));
}

void ImageButton::setSkinScale(double scale)
{
    if (scale == skinScale)
        return;
    skinScale = scale;
    setFixedSize(scaledSkinSize());
    update();
}

void ImageButton::setTextColor(const QColor &color)
{
    textColor = color;
    update();
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.35);
    const QImage &skin = isDown() || isChecked() ? clickImage : hovered ? overImage : normalImage;
    if (skin.size() == size()) {
        painter.drawImage(0, 0, skin);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), skin);
    }

    if (!badgeText.isEmpty()) {
        QFont small = font();
        small.setPixelSize(std::max(8, height() / 3));
        small.setBold(true);
        const QFontMetrics badgeMetrics(small);
        const int side =
            std::max(badgeMetrics.height(), badgeMetrics.horizontalAdvance(badgeText) + 6);
        const QRect disc(width() - side, 0, side, badgeMetrics.height());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(214, 48, 49));
        painter.drawRoundedRect(disc, disc.height() / 2.0, disc.height() / 2.0);
        painter.setFont(small);
        painter.setPen(Qt::white);
        painter.drawText(disc, Qt::AlignCenter, badgeText);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    const QString caption = text();
    if (caption.isEmpty())
        return;
    const QFontMetrics metrics(font());
    painter.setFont(font());
    painter.setPen(textColor);
    const int x = (width() - metrics.horizontalAdvance(caption)) / 2;
    const int y = (height() + metrics.height()) / 2 - 3;
    painter.drawText(x, y, caption);
}

void ImageButton::setBadge(const QString &text)
{
    if (badgeText == text)
        return;
    badgeText = text;
    update();
}

void ImageButton::enterEvent(QEvent *event)
{
    hovered = true;
    setCursor(Qt::ArrowCursor);
    update();
    QPushButton::enterEvent(event);
}

void ImageButton::leaveEvent(QEvent *event)
{
    hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void ImageButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        pressedChecked = isCheckable() && isChecked();
        held = false;
    }
    if ((event->buttons() & Qt::LeftButton) && !holdTimer.isActive())
        holdTimer.start();
    QPushButton::mousePressEvent(event);
}

void ImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        holdTimer.stop();
    // What makes QPushButton's release a click: released, while down, over the button.
    const bool again = event->button() == Qt::LeftButton && pressedChecked && !held && isDown() &&
                       hitButton(event->pos());
    pressedChecked = false;
    QPushButton::mouseReleaseEvent(event);
    if (again && isEnabled())
        emit clickedAgain();
}
