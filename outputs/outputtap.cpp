#include "outputs/outputtap.h"

#include "canvas/imagecanvas.h"

#include <algorithm>

OutputTap::OutputTap(QObject *parent) : QObject(parent) {}

OutputTap::~OutputTap()
{
    if (tapped)
        tapped->setPictureTap(nullptr);
}

void OutputTap::setCanvas(ImageCanvas *canvas)
{
    current = canvas;
    updateCanvasTap();
}

ImageCanvas *OutputTap::canvas() const
{
    return current;
}

void OutputTap::addOutput(IPictureTap *output)
{
    {
        std::lock_guard<std::mutex> locker(outputsLock);
        if (std::find(outputs.begin(), outputs.end(), output) == outputs.end())
            outputs.push_back(output);
    }
    updateCanvasTap();
}

void OutputTap::removeOutput(IPictureTap *output)
{
    {
        std::lock_guard<std::mutex> locker(outputsLock);
        outputs.erase(std::remove(outputs.begin(), outputs.end(), output), outputs.end());
    }
    updateCanvasTap();
}

bool OutputTap::hasOutputs() const
{
    std::lock_guard<std::mutex> locker(outputsLock);
    return !outputs.empty();
}

void OutputTap::updateCanvasTap()
{
    ImageCanvas *wanted = hasOutputs() ? current.data() : nullptr;
    if (wanted == tapped.data())
        return;
    // The canvas's lock is taken here, outside outputsLock: the pipeline holds the canvas's lock
    // while it hands pictures to pictureProcessed(), which takes outputsLock.
    if (tapped)
        tapped->setPictureTap(nullptr);
    tapped = wanted;
    if (!tapped)
        return;
    tapped->setPictureTap(this);
    // A still may not be processed again for a while: what it shows now goes out at once.
    const QImage shown = tapped->currentImage();
    if (!shown.isNull())
        pictureProcessed(shown);
}

void OutputTap::pictureProcessed(const QImage &picture)
{
    std::lock_guard<std::mutex> locker(outputsLock);
    for (IPictureTap *output : outputs)
        output->pictureProcessed(picture);
}
