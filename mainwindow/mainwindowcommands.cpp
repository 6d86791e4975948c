// The tool panel's commands and the record and snapshot commands of MainWindow; GUI thread.

#include "mainwindow/mainwindow.h"

#include "app/config.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "sources/livesource.h"
#include "toolwindows/abouttoolwindow.h"
#include "toolwindows/colortoolwindow.h"
#include "toolwindows/effecttoolwindow.h"
#include "toolwindows/fillbackgroundtoolwindow.h"
#include "toolwindows/masktoolwindow.h"
#include "toolwindows/settingstoolwindow.h"
#include "toolwindows/texttoolwindow.h"
#include "widgets/imagebutton.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTransform>

#include <algorithm>
#include <limits>

// The row labels of the drawing tools' windows, filled by the main window's constructor.
extern QString widthText;
extern QString lineWidthText;
extern QString lineColorText;
extern QString fillColorText;

void MainWindow::setCanvasMouseMode(int mouseMode)
{
    currentCanvas->setMouseMode(ImageCanvas::MouseMode(mouseMode));
}

void MainWindow::line()
{
    setCanvasMouseMode(ImageCanvas::MouseLine);
    closeToolWindowUnlessOwn(lineButton);
}

void MainWindow::rectangle()
{
    setCanvasMouseMode(ImageCanvas::MouseRectangle);
    closeToolWindowUnlessOwn(rectangleButton);
}

void MainWindow::freehand()
{
    setCanvasMouseMode(ImageCanvas::MouseFreehand);
    closeToolWindowUnlessOwn(freehandButton);
}

void MainWindow::circle()
{
    setCanvasMouseMode(ImageCanvas::MouseCircle);
    closeToolWindowUnlessOwn(circleButton);
}

void MainWindow::arrow()
{
    setCanvasMouseMode(ImageCanvas::MouseArrow);
    closeToolWindowUnlessOwn(arrowButton);
}

void MainWindow::triangle()
{
    setCanvasMouseMode(ImageCanvas::MouseTriangle);
    closeToolWindowUnlessOwn(triangleButton);
}

void MainWindow::erase()
{
    setCanvasMouseMode(ImageCanvas::MouseEraser);
    closeToolWindowUnlessOwn(eraseButton);
}

void MainWindow::text()
{
    setCanvasMouseMode(ImageCanvas::MouseText);
    closeToolWindowUnlessOwn(textButton);
}

// The long presses choose their tool and open its window beside the button.
void MainWindow::lineHold()
{
    setCanvasMouseMode(ImageCanvas::MouseLine);
    closeToolWindow();
    toolWindow = new ColorToolWindow(lineButton, this, QObject::tr("Line"), lineWidthText,
                                     lineColorText, QString());
    toolWindow->show();
}

void MainWindow::rectangleHold()
{
    setCanvasMouseMode(ImageCanvas::MouseRectangle);
    closeToolWindow();
    toolWindow = new ColorToolWindow(rectangleButton, this, QObject::tr("Rectangle"), lineWidthText,
                                     lineColorText, fillColorText);
    toolWindow->show();
}

void MainWindow::freehandHold()
{
    setCanvasMouseMode(ImageCanvas::MouseFreehand);
    closeToolWindow();
    toolWindow = new ColorToolWindow(freehandButton, this, QObject::tr("Freehand"), lineWidthText,
                                     lineColorText, QString());
    toolWindow->show();
}

void MainWindow::circleHold()
{
    setCanvasMouseMode(ImageCanvas::MouseCircle);
    closeToolWindow();
    toolWindow = new ColorToolWindow(circleButton, this, QObject::tr("Circle"), lineWidthText,
                                     lineColorText, fillColorText);
    toolWindow->show();
}

void MainWindow::arrowHold()
{
    setCanvasMouseMode(ImageCanvas::MouseArrow);
    closeToolWindow();
    toolWindow = new ColorToolWindow(arrowButton, this, QObject::tr("Arrow"), lineWidthText,
                                     lineColorText, fillColorText);
    toolWindow->show();
}

void MainWindow::triangleHold()
{
    setCanvasMouseMode(ImageCanvas::MouseTriangle);
    closeToolWindow();
    toolWindow = new ColorToolWindow(triangleButton, this, QObject::tr("Triangle"), lineWidthText,
                                     lineColorText, fillColorText);
    toolWindow->show();
}

void MainWindow::eraseHold()
{
    setCanvasMouseMode(ImageCanvas::MouseEraser);
    closeToolWindow();
    toolWindow = new ColorToolWindow(eraseButton, this, QObject::tr("Eraser"), widthText, QString(),
                                     QString());
    toolWindow->show();
}

void MainWindow::textHold()
{
    setCanvasMouseMode(ImageCanvas::MouseText);
    closeToolWindow();
    toolWindow = new TextToolWindow(textButton, this);
    toolWindow->show();
}

void MainWindow::eraseAll()
{
    closeToolWindow();
    currentCanvas->clearPainting();
}

void MainWindow::clip()
{
    closeToolWindow();
    setCanvasMouseMode(ImageCanvas::MouseClip);
}

void MainWindow::hand()
{
    closeToolWindow();
    setCanvasMouseMode(ImageCanvas::MouseHand);
}

void MainWindow::fillBackground()
{
    closeToolWindowUnlessOwn(fillBackgroundButton);
}

void MainWindow::fillBackgroundHold()
{
    closeToolWindow();
    toolWindow = new FillBackgroundToolWindow(fillBackgroundButton, this, tr("Background Color"),
                                              fillColorText);
    toolWindow->show();
}

void MainWindow::mask()
{
    closeToolWindowUnlessOwn(maskButton);
    QMutexLocker locker(&currentCanvas->mutex);
    if (maskButton->isChecked()) {
        currentCanvas->maskMode = ImageCanvas::MaskMode(lastMaskMode);
    } else {
        lastMaskMode = currentCanvas->maskMode;
        currentCanvas->maskMode = ImageCanvas::MaskNone;
    }
}

void MainWindow::maskHold()
{
    closeToolWindow();
    toolWindow = new MaskToolWindow(maskButton, this);
    toolWindow->show();
}

void MainWindow::effectHold()
{
    closeToolWindow();
    toolWindow = new EffectToolWindow(effectButton, this);
    toolWindow->show();
}

void MainWindow::zoomInStart()
{
    closeToolWindow();
    currentCanvas->zoomIn();
    currentOsd()->osdZoomIn();
}

void MainWindow::zoomInStop()
{
    closeToolWindow();
}

void MainWindow::zoomOutStart()
{
    closeToolWindow();
    currentCanvas->zoomOut();
    currentOsd()->osdZoomOut();
}

void MainWindow::zoomOutStop()
{
    closeToolWindow();
}

void MainWindow::zoomReset()
{
    closeToolWindow();
    currentCanvas->zoomReset();
    currentOsd()->osdZoomIn();
}

void MainWindow::autoFocus()
{
    closeToolWindow();
    if (!liveSource->isExist())
        return;
    liveSource->autoFocus();
    currentOsd()->osdAutoFocus();
}

void MainWindow::brightnessDown()
{
    closeToolWindow();
    liveSource->brightnessDown();
    currentOsd()->osdBrightness();
}

void MainWindow::brightnessUp()
{
    closeToolWindow();
    liveSource->brightnessUp();
    currentOsd()->osdBrightness();
}

void MainWindow::rotate()
{
    closeToolWindow();
    currentCanvas->rotate();
    currentOsd()->osdRotate();
}

void MainWindow::rotateRev()
{
    closeToolWindow();
    currentCanvas->rotateRev();
    currentOsd()->osdRotate();
}

void MainWindow::freeze()
{
    closeToolWindow();
    {
        QMutexLocker locker(&currentCanvas->mutex);
        currentCanvas->frozen = freezeButton->isChecked();
    }
    currentOsd()->osdFreeze();
}

void MainWindow::record()
{
    closeToolWindow();
    if (recording) {
        deviceTimer.stop();
        liveSource->stopRecord();
        currentOsd()->stopOsdRecord();
        setRecordButtonsChecked(false);
        recording = false;
        frameTime.restart();
        deviceTimer.start();
        return;
    }
    if (!liveSource->isExist()) {
        setRecordButtonsChecked(false);
        QMessageBox::critical(this, tr("Error"),
                              tr("The camera is not connected, so there is nothing to record."));
        return;
    }
    const QDir folder(Config::recordPath());
    if (!folder.exists()) {
        QMessageBox::critical(this, tr("Error"), tr("Please select a folder first."));
        setRecordButtonsChecked(false);
        return;
    }
    const QString path = folder.filePath(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) +
        QStringLiteral(".mov"));
    if (QFile::exists(path))
        QFile::remove(path);
    liveSource->startRecord(path);
    currentOsd()->osdRecord();
    recording = true;
    frameTime.restart();
    if (currentCanvas->frozen) {
        {
            QMutexLocker locker(&currentCanvas->mutex);
            currentCanvas->frozen = false;
        }
        freezeButton->setChecked(false);
    }
    setRecordButtonsChecked(true);
}

void MainWindow::recordStopped()
{
    currentOsd()->stopOsdRecord();
    setRecordButtonsChecked(false);
    recording = false;
}

void MainWindow::liveRecordingEnded()
{
    if (recording)
        recordStopped();
}

void MainWindow::snapshot()
{
    closeToolWindow();
    const QString folder = Config::snapshotPath();
    if (!QDir(folder).exists()) {
        QMessageBox::critical(this, tr("Error"), tr("Please select a folder first."));
        return;
    }
    // Without a camera the live picture has nothing to save; a press that ends a continuous
    // run still ends it.
    const bool endsRun = Config::snapshotMode() == ImageCanvas::SnapshotContinuous &&
                         snapshotButton->isCheckable() && !snapshotButton->isChecked();
    if (currentCanvas == liveCanvas && !liveSource->isExist() && !endsRun) {
        if (snapshotButton->isCheckable())
            snapshotButton->setChecked(false);
        QMessageBox::critical(this, tr("Error"),
                              tr("The camera is not connected, so there is no picture to save."));
        return;
    }
    {
        QMutexLocker locker(&currentCanvas->mutex);
        currentCanvas->snapshotDirectory = folder;
    }
    if (Config::snapshotMode() == ImageCanvas::SnapshotContinuous) {
        if (!snapshotButton->isCheckable()) {
            snapshotButton->setCheckable(true);
            snapshotButton->setChecked(true);
        }
        const bool start = snapshotButton->isChecked();
        {
            QMutexLocker locker(&currentCanvas->mutex);
            currentCanvas->continuousSnapshot = true;
            if (start) {
                // A continuous run goes on until the button is pressed again.
                currentCanvas->snapshotInterval = Config::snapshotInterval();
                currentCanvas->snapshotDuration = std::numeric_limits<quint64>::max();
            }
        }
        if (start)
            currentCanvas->snapshot();
        else
            currentCanvas->stopSnapshot();
        return;
    }
    {
        QMutexLocker locker(&currentCanvas->mutex);
        currentCanvas->continuousSnapshot = false;
    }
    currentCanvas->stopSnapshot();
    currentCanvas->snapshot();
    snapshotButton->setCheckable(false);
}

void MainWindow::settings()
{
    closeToolWindow();
    toolWindow = new SettingsToolWindow(settingsButton, this);
    toolWindow->show();
}

void MainWindow::print()
{
    closeToolWindow();
    const QImage picture = currentCanvas->currentImage();
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QMessageBox::critical(this, tr("Error"), tr("No printers found on this system."));
        return;
    }
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printPicture(&printer, picture);
}

QRect MainWindow::printPicture(QPrinter *printer, QImage picture)
{
    if (picture.isNull())
        return QRect();
    const int w = printer->width();
    const int h = printer->height();
    if (w < h)
        picture = picture.transformed(QTransform().rotate(90), Qt::FastTransformation);
    const double scale = std::min(double(w) / picture.width(), double(h) / picture.height());
    const QImage scaled =
        picture.scaled(int(picture.width() * scale), int(picture.height() * scale),
                       Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter painter;
    if (!painter.begin(printer))
        return QRect();
    const QRect placed((w - scaled.width()) / 2, (h - scaled.height()) / 2, scaled.width(),
                       scaled.height());
    painter.drawPixmap(placed.topLeft(), QPixmap::fromImage(scaled));
    painter.end();
    return placed;
}

void MainWindow::About()
{
    closeToolWindow();
    toolWindow = new AboutToolWindow(aboutButton, this, aboutImage);
    toolWindow->show();
}
