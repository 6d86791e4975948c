#pragma once

#include "widgets/framelesswindow.h"

#include <QImage>
#include <QSize>
#include <QRgb>

// A top-level window with the platform's title bar whose own area is a skinned frame of nine
// pieces: corners at their size, edges stretched to the window at every resize, the interior
// filled with one colour. The subclass lays its children out in reposition(), which runs at the
// end of every resize. GUI thread only.
class StyleWindow : public FramelessWindow
{
    Q_OBJECT

public:
    StyleWindow();

    // Loads the top-left corner: the wide piece (138 px wider, for an open panel) or the narrow
    // one. Until it is called the corner is empty and the top band starts at the left edge.
    void setExpanded(bool expanded);

public slots:
    void minimize();
    // Maximizes the window, or brings it back to the size it had before.
    void maximize();

public:
    // Lays the subclass's children out; called at the end of every resize.
    virtual void reposition() = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Stretches the four edge pieces to the current size.
    void scalePieces();

    QSize maximizedSize;
    bool maximized = false;
    QSize normalSize;
    QImage topLeft;
    QImage topRight;
    QImage bottomLeft;
    QImage bottomRight;
    QImage topMiddleScaled;
    QImage bottomMiddleScaled;
    QImage middleLeftScaled;
    QImage middleRightScaled;
    QImage topMiddle;
    QImage bottomMiddle;
    QImage middleLeft;
    QImage middleRight;
    QRgb interiorColor = 0;
};
