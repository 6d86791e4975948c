// Linked into the program's own entry point in place of libuvc: a simulated camera whose every
// frame is the same two-coloured picture, so that what a browser shows can be checked by colour.

#include "tests/fakeuvc/fakeuvc.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

namespace {

// The live picture: the left half orange, the right half blue.
QImage twoHalves(int, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), QColor(255, 140, 0));
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()),
                     QColor(0, 90, 255));
    return image;
}

void plugInCamera()
{
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {QSize(1280, 720)};
    camera.framesPerSecond = qEnvironmentVariableIntValue("TAVOLUX_CAMERA_FPS") > 0
                                 ? qEnvironmentVariableIntValue("TAVOLUX_CAMERA_FPS")
                                 : 30;
    camera.pictureCount = 1;
    camera.picture = twoHalves;
    FakeUvc::addCamera(camera);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(plugInCamera)
