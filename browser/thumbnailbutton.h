#pragma once

#include <QImage>
#include <QPushButton>

// One cell of a thumbnail strip, as large as ThumbnailLoader's thumbnail box: a flat, checkable
// button that paints its thumbnail centred on black inside a frame, red when down or checked (the
// chosen cell), white under the mouse, gray otherwise, and marks a file that could not be read. GUI
// thread only; its strip hands it the picture that ThumbnailLoader made.
class ThumbnailButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ThumbnailButton(QWidget *parent);

    // Stores the picture, marks the cell loaded and repaints. A null picture leaves the cell
    // black inside its frame. A problem with the file (what could not be read) marks the cell
    // with a red sign and is its tooltip.
    void setImage(const QImage &image, const QString &problem = QString());
    // The file could not be read whole.
    bool isBroken() const { return broken; }
    // Marks the cell with a small sign that work on its picture is still under way (a page being
    // read), with note as its tooltip; false takes the sign away.
    void setPending(bool on, const QString &note = QString());
    bool isPending() const { return pending; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool hovered = false;
    bool loaded = false;
    bool broken = false;
    bool pending = false;
    QImage picture;
};
