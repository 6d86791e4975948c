#pragma once

class QImage;

// The watcher of a canvas's processed pictures: what the canvas keeps for painting, after its
// whole pipeline, handed over once per processed picture.
//
// pictureProcessed() runs on the thread that ran the pipeline (the camera's streaming thread,
// the film's display-link thread or the GUI thread) while the canvas's lock is held: it copies
// what it keeps, returns at once and never calls back into the canvas. The picture is RGB32.
class IPictureTap
{
public:
    virtual void pictureProcessed(const QImage &picture) = 0;

protected:
    ~IPictureTap() = default;
};
