// The tool panel's commands and the record and snapshot commands of MainWindow; GUI thread.

#include "mainwindow/mainwindow.h"

#include "app/config.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "sources/livesource.h"
#include "widgets/imagebutton.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMutexLocker>

#include <limits>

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

// The long presses choose their tool; the tool windows they open beside the button come with
// the popup windows.
void MainWindow::lineHold()
{
    setCanvasMouseMode(ImageCanvas::MouseLine);
    closeToolWindow();
}

void MainWindow::rectangleHold()
{
    setCanvasMouseMode(ImageCanvas::MouseRectangle);
    closeToolWindow();
}

void MainWindow::freehandHold()
{
    setCanvasMouseMode(ImageCanvas::MouseFreehand);
    closeToolWindow();
}

void MainWindow::circleHold()
{
    setCanvasMouseMode(ImageCanvas::MouseCircle);
    closeToolWindow();
}

void MainWindow::arrowHold()
{
    setCanvasMouseMode(ImageCanvas::MouseArrow);
    closeToolWindow();
}

void MainWindow::triangleHold()
{
    setCanvasMouseMode(ImageCanvas::MouseTriangle);
    closeToolWindow();
}

void MainWindow::eraseHold()
{
    setCanvasMouseMode(ImageCanvas::MouseEraser);
    closeToolWindow();
}

void MainWindow::textHold()
{
    setCanvasMouseMode(ImageCanvas::MouseText);
    closeToolWindow();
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
}

void MainWindow::effectHold()
{
    closeToolWindow();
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

// The settings window, the about window and printing come with the popup windows; until then
// these commands only close the tool window, as every panel command does.
void MainWindow::settings()
{
    closeToolWindow();
}

void MainWindow::print()
{
    closeToolWindow();
}

void MainWindow::About()
{
    closeToolWindow();
}
