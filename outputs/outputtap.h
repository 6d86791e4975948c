#pragma once

#include "canvas/ipicturetap.h"

#include <QObject>
#include <QPointer>

#include <mutex>
#include <vector>

class ImageCanvas;

// The one place where every output (sharing, the virtual camera, a broadcast) takes what the
// class sees: the processed pictures of the canvas of the current mode, which while the compare
// view is split are its composition. It is that canvas's picture tap only while at least one
// output is on, so with none it costs the canvas nothing, and it hands each picture to every
// output on. Each output converts a picture once into the format it needs.
//
// GUI thread, but for pictureProcessed(), which runs on the canvas's pipeline thread under the
// canvas's lock and only hands the picture on. An output removed here gets no further picture
// once removeOutput() has returned.
class OutputTap : public QObject, public IPictureTap
{
    Q_OBJECT

public:
    explicit OutputTap(QObject *parent = nullptr);
    // Leaves the canvas.
    ~OutputTap() override;

    // The canvas whose pictures go out now; null for none.
    void setCanvas(ImageCanvas *canvas);
    ImageCanvas *canvas() const;

    // output (not owned) takes every picture from now on; adding one twice adds it once.
    void addOutput(IPictureTap *output);
    void removeOutput(IPictureTap *output);
    bool hasOutputs() const;

    void pictureProcessed(const QImage &picture) override;

private:
    // Makes this the tap of the canvas while outputs are on, and takes it away otherwise; the
    // outputs get the picture a newly tapped canvas shows at once.
    void updateCanvasTap();

    QPointer<ImageCanvas> current;
    // The canvas this is the tap of now, if any.
    QPointer<ImageCanvas> tapped;
    // Guards outputs; never held while the canvas's lock is taken.
    mutable std::mutex outputsLock;
    std::vector<IPictureTap *> outputs;
};
