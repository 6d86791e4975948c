/*
 * Paints one thumbnail cell entirely by itself, in layers: black ground, picture, the signs for a
 * broken file and for pending work, and the frame last. The setters and the mouse handlers only
 * record state and ask for a repaint, so paintEvent() is the one place where that state becomes
 * visible. The tooltip is shared by the problem text and the pending note, and the problem text
 * wins.
 */
#include "browser/thumbnailbutton.h"

#include "browser/thumbnailloader.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

ThumbnailButton::ThumbnailButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    setCheckable(true);
    setFixedSize(ThumbnailLoader::THUMBNAIL_WIDTH, ThumbnailLoader::THUMBNAIL_HEIGHT);
}

void ThumbnailButton::setImage(const QImage &image, const QString &problem)
{
    picture = image;
    loaded = true;
    broken = !problem.isEmpty();
    setToolTip(problem);
    update();
}

void ThumbnailButton::setPending(bool on, const QString &note)
{
    // The tooltip is compared too, so a new note gets through while the cell is already pending,
    // as does the same note after setImage() has replaced the tooltip.
    if (pending == on && (!on || toolTip() == note))
        return;
    pending = on;
    if (!broken)
        setToolTip(on ? note : QString());
    update();
}

void ThumbnailButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The picture is drawn unscaled: in a cell 56 wide, one 40 wide starts at x = 8.
    if (loaded)
        painter.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2,
                          picture);

    if (broken) {
        // A red disc with a white bar across in the lower right corner, clear of what part of
        // the picture could be read: this file could not be read whole.
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = std::max(10, std::min(width(), height()) * 2 / 5);
        const QRect sign(width() - side - 4, height() - side - 4, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(210, 40, 40));
        painter.drawEllipse(sign);
        painter.setBrush(Qt::white);
        painter.drawRect(QRect(sign.left() + side / 5, sign.center().y() - side / 10,
                               side - 2 * (side / 5), std::max(2, side / 5)));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    if (pending) {
        // Three dots on a dark disc in the upper right corner: still under way.
        painter.setRenderHint(QPainter::Antialiasing);
        // In a 56 x 50 cell side is 20, so this disc spans y 4 to 24 and the red one starts at y
        // 26; both signs can show at once.
        const int side = std::max(12, std::min(width(), height()) * 2 / 5);
        const QRectF sign(width() - side - 4, 4, side, side);
        painter.setPen(QPen(QColor(255, 215, 94), 1.5));
        painter.setBrush(QColor(20, 22, 26, 220));
        painter.drawEllipse(sign);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 215, 94));
        const qreal dot = side / 9.0;
        for (int i = -1; i <= 1; ++i)
            painter.drawEllipse(QPointF(sign.center().x() + i * side / 4.0, sign.center().y()), dot,
                                dot);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    QColor frame = Qt::gray;
    if (isDown() || isChecked())
        frame = Qt::red;
    else if (hovered)
        frame = Qt::white;
    painter.setPen(QPen(frame, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // The 2 pixel pen straddles this rectangle, so an inset of 1 fills exactly the outer two
    // pixels and nothing is clipped.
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
