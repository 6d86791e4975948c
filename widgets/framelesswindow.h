#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

// A window whose background is one image and which the user drags by its top 25 px with the
// left button. Frameless, it is a small borderless tool window (the popup tool windows); else it
// keeps the platform's title bar (the main window). GUI thread only.
class FramelessWindow : public QWidget
{
    Q_OBJECT

public:
    FramelessWindow(QImage background, bool frameless, QWidget *parent);

    // Minimum size and size become the image's size and the image becomes the background brush
    // in every colour group; an empty image gives 0 x 0 and no visible background.
    void setBackgroundImage(QImage image);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool maximizedOrMinimized() const;

    QPoint dragOffset;
    bool dragging = false;
    bool frameless;
};
