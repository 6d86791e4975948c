// Added to the program's own entry point for the whole-program measurements: puts a simulated
// camera on the bus that streams photo-like 1920 x 1080 frames (or the size that
// TAVOLUX_SIMULATED_SIZE gives as WIDTHxHEIGHT) at 30 frames a second, selects that resolution, and
// prints the wall-clock time (microseconds since the epoch) at which the main window is first
// painted, as "first paint: T". With TAVOLUX_FRAMES_OUT set to a folder it also writes the camera's
// frames there as frame0.jpg, frame1.jpg, for a viewer to play beside it.

#include "app/config.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/fakeuvc/mjpegcodec.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <cstdio>
#include <random>

#include <sys/time.h>

namespace {

// A photograph of a desk: smooth shading, edges and grain, so that frames are as large as a
// camera's.
QImage photoLikePicture(int index, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    std::mt19937 random(unsigned(index) + 3);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const int base = 60 + 120 * x / size.width() + 50 * y / size.height();
            const bool object = (x - size.width() / 2) * (x - size.width() / 2) +
                                    (y - size.height() / 2) * (y - size.height() / 2) <
                                size.height() * size.height() / 9;
            const int grain = noise(random);
            row[3 * x] = uchar(qBound(0, (object ? 200 : base) + grain, 255));
            row[3 * x + 1] = uchar(qBound(0, (object ? 90 : base - 10) + grain, 255));
            row[3 * x + 2] = uchar(qBound(0, (object ? 40 : base - 30) + grain, 255));
        }
    }
    return image;
}

class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && widget->isWindow()) {
            struct timeval now;
            gettimeofday(&now, nullptr);
            std::printf("first paint: %lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000 + now.tv_usec);
            std::fflush(stdout);
            qApp->removeEventFilter(this);
        }
        return false;
    }
};

QSize frameSize()
{
    const QStringList asked =
        qEnvironmentVariable("TAVOLUX_SIMULATED_SIZE").split(QLatin1Char('x'));
    if (asked.size() == 2) {
        const QSize size(asked[0].toInt(), asked[1].toInt());
        if (size.width() >= 16 && size.height() >= 16)
            return size;
        std::fprintf(stderr, "TAVOLUX_SIMULATED_SIZE: not a size; streaming 1920x1080\n");
    }
    return QSize(1920, 1080);
}

void prepareCamera()
{
    const QSize size = frameSize();
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {size};
    camera.framesPerSecond = 30;
    camera.huffman = FakeUvc::HuffmanNever;
    camera.pictureCount = 2;
    camera.picture = photoLikePicture;
    FakeUvc::addCamera(camera);
    const QString framesOut = qEnvironmentVariable("TAVOLUX_FRAMES_OUT");
    for (int i = 0; !framesOut.isEmpty() && i < camera.pictureCount; ++i) {
        QFile file(QDir(framesOut).filePath(QStringLiteral("frame%1.jpg").arg(i)));
        if (file.open(QIODevice::WriteOnly))
            file.write(MjpegCodec::encode(camera.picture(i, camera.mjpegSizes.front()),
                                          camera.jpegQuality, true));
    }
    Config::setResolution(size);
    qApp->installEventFilter(new FirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(prepareCamera)
