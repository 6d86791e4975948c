#include "canvas/imagecanvas.h"

#include "canvas/osdprocessor.h"

#include <QFont>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPainter>
#include <QPen>
#include <QTextEdit>
#include <QThread>

#include <algorithm>

// Construction, intake and painting. The pipeline itself is in imagecanvaspipeline.cpp, the view
// transform in imagecanvasview.cpp, the tools in imagecanvastools.cpp, the byte loops of masks
// and effects in imagecanvaseffects.cpp and the snapshot step in imagecanvassnapshot.cpp.

ImageCanvas::ImageCanvas(QWidget *parent) : QWidget(parent)
{
    textEdit = new QTextEdit(this);
    textEdit->hide();
    textEdit->setContextMenuPolicy(Qt::NoContextMenu);
    textEdit->setStyleSheet(QStringLiteral("border: none;"));

    setFont(QFont(QStringLiteral("Arial"), 18));
    fontFace = font().family();
    fontSize = font().pointSize();

    connect(this, &ImageCanvas::updateFromWorker, this, QOverload<>::of(&QWidget::update),
            Qt::QueuedConnection);

    imageCaptured(QImage(QStringLiteral(":/icons/Background/MAIN_WINDOWS.png")));

    autoRefreshTimer.setInterval(40);
    connect(&autoRefreshTimer, &QTimer::timeout, this, &ImageCanvas::autoRefresh);

    if (parent)
        connect(this, SIGNAL(streamFrameUpdate()), parent, SLOT(streamFrameUpdate()));
}

ImageCanvas::~ImageCanvas() = default;

void ImageCanvas::imageCaptured(const QImage &image)
{
    if (image.isNull()) {
        // An empty picture: the pipeline resets the view and the layer and keeps nothing.
        runPipeline(Intake());
        return;
    }
    Intake intake;
    intake.width = image.width();
    intake.height = image.height();
    // RGB32 (and ARGB32, whose alpha the conversion to RGB888 drops) are read as they are;
    // every other format goes through RGB888, as the pipeline sees whole pictures.
    QImage converted;
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        converted = image;
        intake.words = true;
    } else if (image.format() == QImage::Format_RGB888) {
        converted = image;
    } else {
        converted = image.convertToFormat(QImage::Format_RGB888);
    }
    if (converted.isNull())
        return;
    intake.firstRow = converted.constBits();
    intake.stride = converted.bytesPerLine();
    runPipeline(intake);
}

void ImageCanvas::imageCaptured(void *data, int width, int height, bool flipVertical, bool argb32)
{
    if (!data || width <= 0 || height <= 0)
        return;
    uchar *bytes = static_cast<uchar *>(data);
    const qint64 pixelBytes = argb32 ? 4 : 3;
    const qint64 rowBytes = qint64(width) * pixelBytes;
    if (argb32) {
        const qint64 total = rowBytes * height;
        for (qint64 offset = 3; offset < total; offset += 4)
            bytes[offset] = 255;
    }
    Intake intake;
    intake.width = width;
    intake.height = height;
    intake.words = argb32;
    intake.argbLayout = argb32;
    intake.firstRow = flipVertical ? bytes + rowBytes * (height - 1) : bytes;
    intake.stride = flipVertical ? -rowBytes : rowBytes;
    intake.writeBack = bytes;
    intake.writeFlipped = flipVertical;
    runPipeline(intake);
}

void ImageCanvas::startAutoRefresh()
{
    if (QThread::currentThread() == thread())
        autoRefreshTimer.start();
    else
        QMetaObject::invokeMethod(&autoRefreshTimer, QOverload<>::of(&QTimer::start),
                                  Qt::QueuedConnection);
}

void ImageCanvas::stopAutoRefresh()
{
    if (QThread::currentThread() == thread())
        autoRefreshTimer.stop();
    else
        QMetaObject::invokeMethod(&autoRefreshTimer, &QTimer::stop, Qt::QueuedConnection);
}

void ImageCanvas::streamImageCaptured(void *data, int width, int height, bool flipVertical,
                                      bool argb32)
{
    emit streamFrameUpdate();
    imageCaptured(data, width, height, flipVertical, argb32);
}

void ImageCanvas::setDrawingBoardMode(bool on)
{
    drawingBoardMode = on;
}

void ImageCanvas::fillCanvas(const QColor &color)
{
    QImage plain(1280, 720, QImage::Format_RGB888);
    plain.fill(color);
    imageCaptured(plain);
}

void ImageCanvas::autoRefresh()
{
    QImage picture;
    {
        QMutexLocker locker(&mutex);
        picture = sourceImage;
    }
    imageCaptured(picture);
}

QImage ImageCanvas::currentImage() const
{
    QMutexLocker locker(&mutex);
    return currentFrame.copy();
}

void ImageCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QMutexLocker locker(&mutex);
    const int ww = width();
    const int wh = height();
    if (!drawingBoardMode)
        painter.fillRect(QRect(2, 2, ww - 4, wh - 4), Qt::black);
    if (!displayImage.isNull()) {
        const int iw = displayImage.width();
        const int ih = displayImage.height();
        const double f = std::min(double(ww) / iw, double(wh) / ih);
        const int dw = int(iw * f);
        const int dh = int(ih * f);
        painter.drawImage(QRect((ww - dw) / 2, (wh - dh) / 2, dw, dh), displayImage);
    }
    paintOverlays(&painter);
    painter.setPen(
        QPen(QColor(QStringLiteral("#484848")), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(1, 1), QPoint(ww - 2, wh - 2)));
}

void ImageCanvas::paintOverlays(QPainter *painter)
{
    if (osd)
        osd->postPaint(painter);
}
