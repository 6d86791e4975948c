#pragma once

#include <QPolygonF>
#include <QSize>

class QImage;

// Where a sheet of paper lies in a picture: its four corners in the picture's pixels, in the order
// top left, top right, bottom right, bottom left as the sheet is read. When no sheet is found,
// the corners are those of the whole picture and found is false.
struct PageOutline
{
    QPolygonF corners;
    bool found = false;
};

// Finds the sheet on the desk: the largest convex quadrilateral whose inside stands out from
// what surrounds it, found on a reduced copy from the picture's edges and from its bright areas.
// track() follows one scene from frame to frame: its corners move smoothly, and on a still scene
// they hold still. One detector belongs to one thread at a time.
class PageDetector
{
public:
    // The longest side of the reduced copy that detection works on, in pixels.
    static constexpr int workingSide = 640;

    // The sheet in picture, or the whole picture when there is none; no memory of earlier frames.
    static PageOutline detect(const QImage &picture);

    // The sheet in this frame of a live scene: detect() with the corners smoothed over frames, a
    // sheet that disappears for a frame or two held, and a still sheet's corners kept exactly.
    PageOutline track(const QImage &frame);
    // Forgets the scene, so that the next frame starts a new one.
    void reset();

private:
    PageOutline held;
    QSize heldSize;
    int missedFrames = 0;
};
