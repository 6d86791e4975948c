#pragma once

#include <QImage>

// What a canvas hands on in place of its own processed picture: the snapshot, the written-back
// frame (and with it the recording), the picture tap and currentImage() all get the composition,
// while the canvas itself keeps painting its own picture.
//
// compose() runs on the thread that ran the canvas's pipeline (the camera's streaming thread or
// the GUI thread) while the canvas's lock is held: it never calls back into that canvas. picture
// is the canvas's processed picture (RGB32); the answer is a picture of the same size, or a null
// image to hand on picture itself.
class IPictureComposer
{
public:
    virtual QImage compose(const QImage &picture) = 0;

protected:
    ~IPictureComposer() = default;
};
