// The tool panel's commands and the record and snapshot commands of MainWindow; GUI thread.

#include "mainwindow/mainwindow.h"

#include "app/config.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "share/shareencoder.h"
#include "share/sharesession.h"
#include "sources/livesource.h"
#include "toolwindows/abouttoolwindow.h"
#include "toolwindows/colortoolwindow.h"
#include "toolwindows/effecttoolwindow.h"
#include "toolwindows/fillbackgroundtoolwindow.h"
#include "toolwindows/masktoolwindow.h"
#include "toolwindows/settingstoolwindow.h"
#include "toolwindows/sharetoolwindow.h"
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
#include <QStringList>
#include <QTimer>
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

void MainWindow::highlighter()
{
    setCanvasMouseMode(ImageCanvas::MouseHighlighter);
    closeToolWindowUnlessOwn(highlighterButton);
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

void MainWindow::highlighterHold()
{
    setCanvasMouseMode(ImageCanvas::MouseHighlighter);
    closeToolWindow();
    toolWindow = new ColorToolWindow(highlighterButton, this, QObject::tr("Highlighter"),
                                     lineWidthText, lineColorText, QString());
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

void MainWindow::undo()
{
    closeToolWindow();
    currentCanvas->undo();
}

void MainWindow::redo()
{
    closeToolWindow();
    currentCanvas->redo();
}

void MainWindow::updateHistoryButtons()
{
    if (!undoButton || !currentCanvas)
        return;
    undoButton->setEnabled(currentCanvas->canUndo());
    redoButton->setEnabled(currentCanvas->canRedo());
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
    liveSource->readBrightnessLevels();
    currentOsd()->osdBrightness();
}

void MainWindow::brightnessUp()
{
    closeToolWindow();
    liveSource->brightnessUp();
    liveSource->readBrightnessLevels();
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
    // Only the live picture freezes, whichever pane the tools act on.
    ImageCanvas *canvas = modeCanvas();
    {
        QMutexLocker locker(&canvas->mutex);
        canvas->frozen = freezeButton->isChecked();
    }
    canvas->osd->osdFreeze();
}

void MainWindow::record()
{
    closeToolWindow();
    if (recording) {
        endRecording();
        if (liveSource->recordingRescued())
            sayRecordingEnded(tr("The recording's folder was deleted during the recording."));
        return;
    }
    if (!liveSource->isExist()) {
        setRecordButtonsChecked(false);
        QMessageBox::critical(this, tr("Error"),
                              tr("The camera is not connected, so there is nothing to record."));
        return;
    }
    // An empty path is no folder (QDir would take it for the working folder).
    const QDir folder(Config::recordPath());
    if (Config::recordPath().isEmpty() || !folder.exists()) {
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
    osdProcessors.value(liveCanvas)->osdRecord();
    recording = true;
    frameTime.restart();
    if (liveCanvas->frozen) {
        {
            QMutexLocker locker(&liveCanvas->mutex);
            liveCanvas->frozen = false;
        }
        freezeButton->setChecked(false);
    }
    setRecordButtonsChecked(true);
}

void MainWindow::endRecording()
{
    deviceTimer.stop();
    liveSource->stopRecord();
    // The clock belongs to the live picture, whichever mode is shown.
    osdProcessors.value(liveCanvas)->stopOsdRecord();
    setRecordButtonsChecked(false);
    recording = false;
    frameTime.restart();
    deviceTimer.start();
}

void MainWindow::recordStopped()
{
    osdProcessors.value(liveCanvas)->stopOsdRecord();
    setRecordButtonsChecked(false);
    recording = false;
}

void MainWindow::liveRecordingEnded()
{
    if (!recording)
        return;
    recordStopped();
    switch (liveSource->recordingEndReason()) {
    case LiveSource::RecordingEndDiskFull:
        sayRecordingEnded(tr("The disk is full, so the recording has stopped."));
        break;
    case LiveSource::RecordingEndWriter:
        sayRecordingEnded(
            tr("The movie could not be written any further, so the recording has stopped."));
        break;
    case LiveSource::RecordingEndCamera:
        sayRecordingEnded(tr("The camera was lost, so the recording has stopped."));
        break;
    }
}

void MainWindow::sayRecordingEnded(const QString &why)
{
    QStringList places;
    for (const QString &file : liveSource->savedFiles()) {
        if (!file.isEmpty())
            places << QDir::toNativeSeparators(file);
    }
    const QString where =
        places.isEmpty() ? tr("The movie could not be saved.")
                         : tr("The movie was saved to %1.").arg(places.join(QStringLiteral(", ")));
    // Shown once the current command or watchdog step has finished.
    QTimer::singleShot(0, this, [this, why, where] {
        QMessageBox::critical(this, tr("Error"), why + QLatin1Char('\n') + where);
    });
}

void MainWindow::snapshot()
{
    closeToolWindow();
    // What the class sees: in live mode the live picture or its composition with the stills.
    ImageCanvas *const canvas = modeCanvas();
    const bool continuous = Config::snapshotMode() == ImageCanvas::SnapshotContinuous;
    // The press that unchecks the button ends every series that runs, on whichever canvas it
    // was started and whatever became of its folder.
    if (continuous && snapshotButton->isCheckable() && !snapshotButton->isChecked()) {
        stopSnapshotSeries();
        return;
    }
    const QString folder = Config::snapshotPath();
    if (folder.isEmpty() || !QDir(folder).exists()) {
        QMessageBox::critical(this, tr("Error"), tr("Please select a folder first."));
        // A series that was not started leaves the button unchecked.
        if (snapshotButton->isCheckable())
            snapshotButton->setChecked(false);
        return;
    }
    // Without a camera the live picture has nothing to save; a press that ends a continuous
    // run still ends it.
    const bool endsRun = Config::snapshotMode() == ImageCanvas::SnapshotContinuous &&
                         snapshotButton->isCheckable() && !snapshotButton->isChecked();
    if (canvas == liveCanvas && !liveSource->isExist() && !endsRun) {
        if (snapshotButton->isCheckable())
            snapshotButton->setChecked(false);
        QMessageBox::critical(this, tr("Error"),
                              tr("The camera is not connected, so there is no picture to save."));
        return;
    }
    {
        QMutexLocker locker(&canvas->mutex);
        canvas->snapshotDirectory = folder;
    }
    if (continuous) {
        if (!snapshotButton->isCheckable()) {
            snapshotButton->setCheckable(true);
            snapshotButton->setChecked(true);
        }
        {
            QMutexLocker locker(&canvas->mutex);
            canvas->continuousSnapshot = true;
            // A continuous run goes on until the button is pressed again; an interval below one
            // second (a hand-edited settings file) is taken as one second.
            canvas->snapshotInterval = std::max<quint64>(1, Config::snapshotInterval());
            canvas->snapshotDuration = std::numeric_limits<quint64>::max();
        }
        canvas->snapshot();
        return;
    }
    // Leaving continuous mode while series run ends them with the button that showed them.
    if (snapshotButton->isCheckable())
        stopSnapshotSeries();
    {
        QMutexLocker locker(&canvas->mutex);
        canvas->continuousSnapshot = false;
    }
    canvas->stopSnapshot();
    canvas->snapshot();
    snapshotButton->setCheckable(false);
}

void MainWindow::stopSnapshotSeries()
{
    for (ImageCanvas *canvas : {liveCanvas, filmCanvas, photographCanvas, drawingBoardCanvas}) {
        bool series = false;
        {
            QMutexLocker locker(&canvas->mutex);
            series = canvas->continuousSnapshot;
        }
        if (series)
            canvas->stopSnapshot();
    }
}

void MainWindow::snapshotFailed(const QString &folder)
{
    // One message at a time: a series into a full folder fails at every interval.
    if (snapshotErrorShown)
        return;
    snapshotErrorShown = true;
    QMessageBox::critical(
        this, tr("Error"),
        tr("The snapshot could not be saved to %1.").arg(QDir::toNativeSeparators(folder)));
    snapshotErrorShown = false;
}

void MainWindow::settings()
{
    closeToolWindow();
    toolWindow = new SettingsToolWindow(settingsButton, this);
    toolWindow->show();
}

void MainWindow::share()
{
    // A second press closes the window it opened; sharing goes on either way.
    if (toolWindow && toolWindow->toolButton == shareButton) {
        closeToolWindow();
        return;
    }
    closeToolWindow();
    toolWindow = new ShareToolWindow(shareButton, this, shareSession);
    toolWindow->show();
}

bool MainWindow::startSharing(quint16 port)
{
    shareSession->preferredPort = port;
    return shareSession->start(port, Config::shareQuality(), Config::shareRate());
}

void MainWindow::applyShareSettings()
{
    if (shareSession->isRunning())
        shareSession->encoder->start(Config::shareQuality(), Config::shareRate());
}

void MainWindow::print()
{
    closeToolWindow();
    const QImage picture = modeCanvas()->currentImage();
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QMessageBox::critical(this, tr("Error"), tr("No printers found on this system."));
        return;
    }
    // The page is laid out at the printer's own resolution, so that the picture's own pixels
    // reach it.
    QPrinter printer(QPrinter::HighResolution);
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
    const QSize scaled(int(picture.width() * scale), int(picture.height() * scale));
    QPainter painter;
    if (!painter.begin(printer))
        return QRect();
    const QRect placed((w - scaled.width()) / 2, (h - scaled.height()) / 2, scaled.width(),
                       scaled.height());
    // The whole picture goes to the printer, which fits it into the place smoothly at its own
    // resolution; a PDF holds the picture's own pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed, picture);
    painter.end();
    return placed;
}

void MainWindow::About()
{
    closeToolWindow();
    toolWindow = new AboutToolWindow(aboutButton, this, aboutImage);
    toolWindow->show();
}
