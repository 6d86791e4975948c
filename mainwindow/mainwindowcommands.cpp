// The tool panel's commands and the record and snapshot commands of MainWindow; GUI thread.

#include "mainwindow/mainwindow.h"

#include "canvas/timestampedname.h"

#include "app/config.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "canvas/timestampedname.h"
#include "outputs/outputtap.h"
#include "outputs/virtualcamera/virtualcamera.h"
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

#include <QCoreApplication>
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

// The drawing tools, one row each: the mouse mode a click chooses, the tool's button, and the
// window that a long press opens beside it (its title, and which rows it offers).
struct MainWindow::DrawingTool
{
    enum Rows
    {
        RowsWidth,       // the eraser: a width only
        RowsLine,        // a line's width and colour
        RowsLineAndFill, // and a fill colour
        RowsText,        // the text tool's own window
    };

    ImageCanvas::MouseMode mouseMode;
    ImageButton *MainWindow::*button;
    const char *title;
    Rows rows;
};

const MainWindow::DrawingTool &MainWindow::drawingTool(int mouseMode)
{
    // clang-format off
    static const DrawingTool tools[] = {
        {ImageCanvas::MouseLine, &MainWindow::lineButton, QT_TRANSLATE_NOOP("QObject", "Line"), DrawingTool::RowsLine},
        {ImageCanvas::MouseRectangle, &MainWindow::rectangleButton, QT_TRANSLATE_NOOP("QObject", "Rectangle"), DrawingTool::RowsLineAndFill},
        {ImageCanvas::MouseFreehand, &MainWindow::freehandButton, QT_TRANSLATE_NOOP("QObject", "Freehand"), DrawingTool::RowsLine},
        {ImageCanvas::MouseCircle, &MainWindow::circleButton, QT_TRANSLATE_NOOP("QObject", "Circle"), DrawingTool::RowsLineAndFill},
        {ImageCanvas::MouseArrow, &MainWindow::arrowButton, QT_TRANSLATE_NOOP("QObject", "Arrow"), DrawingTool::RowsLineAndFill},
        {ImageCanvas::MouseTriangle, &MainWindow::triangleButton, QT_TRANSLATE_NOOP("QObject", "Triangle"), DrawingTool::RowsLineAndFill},
        {ImageCanvas::MouseHighlighter, &MainWindow::highlighterButton, QT_TRANSLATE_NOOP("QObject", "Highlighter"), DrawingTool::RowsLine},
        {ImageCanvas::MouseEraser, &MainWindow::eraseButton, QT_TRANSLATE_NOOP("QObject", "Eraser"), DrawingTool::RowsWidth},
        {ImageCanvas::MouseText, &MainWindow::textButton, nullptr, DrawingTool::RowsText},
    };
    // clang-format on
    for (const DrawingTool &tool : tools) {
        if (tool.mouseMode == mouseMode)
            return tool;
    }
    Q_UNREACHABLE();
    return tools[0];
}

void MainWindow::chooseTool(int mouseMode)
{
    const DrawingTool &tool = drawingTool(mouseMode);
    setCanvasMouseMode(tool.mouseMode);
    closeToolWindowUnlessOwn(this->*tool.button);
}

// A long press chooses its tool and opens the tool's window beside the button.
void MainWindow::holdTool(int mouseMode)
{
    const DrawingTool &tool = drawingTool(mouseMode);
    setCanvasMouseMode(tool.mouseMode);
    closeToolWindow();
    ImageButton *button = this->*tool.button;
    if (tool.rows == DrawingTool::RowsText) {
        toolWindow = new TextToolWindow(button, this);
    } else {
        const QString title = QCoreApplication::translate("QObject", tool.title);
        const bool lineRows = tool.rows != DrawingTool::RowsWidth;
        toolWindow = new ColorToolWindow(button, this, title, lineRows ? lineWidthText : widthText,
                                         lineRows ? lineColorText : QString(),
                                         tool.rows == DrawingTool::RowsLineAndFill ? fillColorText
                                                                                   : QString());
    }
    toolWindow->show();
}

// The tools' slots, connected by name, each one row of the table.
// clang-format off
void MainWindow::line() { chooseTool(ImageCanvas::MouseLine); }
void MainWindow::lineHold() { holdTool(ImageCanvas::MouseLine); }
void MainWindow::rectangle() { chooseTool(ImageCanvas::MouseRectangle); }
void MainWindow::rectangleHold() { holdTool(ImageCanvas::MouseRectangle); }
void MainWindow::freehand() { chooseTool(ImageCanvas::MouseFreehand); }
void MainWindow::freehandHold() { holdTool(ImageCanvas::MouseFreehand); }
void MainWindow::circle() { chooseTool(ImageCanvas::MouseCircle); }
void MainWindow::circleHold() { holdTool(ImageCanvas::MouseCircle); }
void MainWindow::arrow() { chooseTool(ImageCanvas::MouseArrow); }
void MainWindow::arrowHold() { holdTool(ImageCanvas::MouseArrow); }
void MainWindow::triangle() { chooseTool(ImageCanvas::MouseTriangle); }
void MainWindow::triangleHold() { holdTool(ImageCanvas::MouseTriangle); }
void MainWindow::erase() { chooseTool(ImageCanvas::MouseEraser); }
void MainWindow::eraseHold() { holdTool(ImageCanvas::MouseEraser); }
void MainWindow::highlighter() { chooseTool(ImageCanvas::MouseHighlighter); }
void MainWindow::highlighterHold() { holdTool(ImageCanvas::MouseHighlighter); }
void MainWindow::text() { chooseTool(ImageCanvas::MouseText); }
void MainWindow::textHold() { holdTool(ImageCanvas::MouseText); }
// clang-format on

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

bool MainWindow::isRecording() const
{
    return liveSource && liveSource->isRecording();
}

void MainWindow::record()
{
    closeToolWindow();
    // A stop while the recording still starts is a stop too: the movie so far is kept.
    if (isRecording()) {
        endRecording();
        return;
    }
    if (!liveSource->isExist()) {
        setRecordButtonsChecked(false);
        flashNotice(tr("The camera is not connected, so there is nothing to record."));
        return;
    }
    // An empty path is no folder (QDir would take it for the working folder).
    const QDir folder(Config::recordPath());
    if (Config::recordPath().isEmpty() || !folder.exists()) {
        QMessageBox::critical(this, tr("Error"), tr("Please select a folder first."));
        setRecordButtonsChecked(false);
        return;
    }
    // A name of its own, taken at once: a second recording of the same second, or one begun
    // while the last movie is still being compacted, never replaces another movie.
    const QString path = TimestampedName::claim(
        folder.path(), TimestampedName::stem(QDateTime::currentDateTime()), QStringLiteral("mov"));
    if (path.isEmpty()) {
        QMessageBox::critical(this, tr("Error"), tr("Please select a folder first."));
        setRecordButtonsChecked(false);
        return;
    }
    recordingEndWhy.clear();
    // The clock counts from the command, as the movie does.
    OSDProcessor *osd = osdProcessors.value(liveCanvas);
    osd->osdRecord();
    liveSource->startRecord(path);
    if (!liveSource->isRecording()) {
        osd->stopOsdRecord();
        QFile::remove(path);
        setRecordButtonsChecked(false);
        return;
    }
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
    frameTime.restart();
    deviceTimer.start();
}

void MainWindow::liveRecordingSound(int sound)
{
    QString notice;
    switch (sound) {
    case LiveSource::SoundRecording:
        break;
    case LiveSource::SoundNoneChosen:
        notice = tr("Recording without sound, as chosen in the settings.");
        break;
    case LiveSource::SoundNoMicrophone:
        notice = tr("Recording without sound: no microphone was found.");
        break;
    case LiveSource::SoundLost:
        notice = tr("The microphone stopped: the recording goes on without sound.");
        break;
    case LiveSource::SoundFailed:
    default:
        notice = tr("Recording without sound: the microphone did not start.");
        break;
    }
    osdProcessors.value(liveCanvas)->osdRecordingSound(notice);
}

void MainWindow::liveSoundLevel(double peakDecibels)
{
    osdProcessors.value(liveCanvas)->osdSoundLevel(peakDecibels);
}

void MainWindow::recordStopped()
{
    osdProcessors.value(liveCanvas)->stopOsdRecord();
    setRecordButtonsChecked(false);
}

void MainWindow::liveRecordingEnded()
{
    recordStopped();
    switch (liveSource->recordingEndReason()) {
    case LiveSource::RecordingEndDiskFull:
        recordingEndWhy = tr("The disk is full, so the recording has stopped.");
        break;
    case LiveSource::RecordingEndWriter:
        recordingEndWhy =
            tr("The movie could not be written any further, so the recording has stopped.");
        break;
    case LiveSource::RecordingEndCamera:
        recordingEndWhy = tr("The camera was lost, so the recording has stopped.");
        break;
    }
}

void MainWindow::liveRecordingSaved()
{
    const QString why = std::exchange(recordingEndWhy, QString());
    bool anySaved = false;
    for (const QString &file : liveSource->savedFiles())
        anySaved = anySaved || !file.isEmpty();
    if (!why.isEmpty())
        sayRecordingEnded(why);
    else if (liveSource->recordingRescued())
        sayRecordingEnded(tr("The recording's folder was deleted during the recording."));
    else if (!anySaved)
        QTimer::singleShot(0, this, [this] {
            QMessageBox::critical(
                this, tr("Error"),
                tr("Nothing was recorded: the recording was stopped before its first picture."));
        });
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
        flashNotice(tr("The camera is not connected, so there is no picture to save."));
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
    // The button's lit state says whether the picture is shared, not what the click made of it.
    showShareState();
    // A second press closes the window it opened; sharing goes on either way.
    if (toolWindow && toolWindow->toolButton == shareButton) {
        closeToolWindow();
        return;
    }
    closeToolWindow();
    toolWindow = new ShareToolWindow(shareButton, this, shareSession);
    toolWindow->show();
}

void MainWindow::switchVirtualCamera()
{
    closeToolWindow();
    if (virtualCamera->isRunning()) {
        stopVirtualCamera();
        return;
    }
    if (!startVirtualCamera())
        QMessageBox::warning(this, tr("Error"), virtualCamera->errorString());
}

bool MainWindow::startVirtualCamera()
{
    // Before the camera's first picture, the frames take the shape the camera's will have.
    const bool waitingForCamera = modeCanvas() == liveCanvas && !liveSource->isExist();
    const bool started = virtualCamera->start(
        modeCanvas()->currentImage(), waitingForCamera ? Config::resolution() : QSize());
    if (started)
        outputTap->addOutput(virtualCamera);
    virtualCameraButton->setChecked(started);
    return started;
}

void MainWindow::stopVirtualCamera()
{
    if (!virtualCamera)
        return;
    outputTap->removeOutput(virtualCamera);
    virtualCamera->stop();
    if (virtualCameraButton)
        virtualCameraButton->setChecked(false);
}

bool MainWindow::startSharing(quint16 port)
{
    shareSession->preferredPort = port;
    return shareSession->start(port, Config::shareQuality(), Config::shareRate());
}

void MainWindow::showShareState()
{
    const bool shared = shareSession->isRunning();
    const int viewers = shareSession->viewerCount();
    shareButton->setCheckable(true);
    shareButton->setChecked(shared);
    shareButton->setBadge(shared ? QString::number(viewers) : QString());
    const QString mark =
        shared && presenting && Config::shareMark() ? tr("shared · %1").arg(viewers) : QString();
    ImageCanvas *shown = modeCanvas();
    for (auto it = osdProcessors.cbegin(); it != osdProcessors.cend(); ++it) {
        const QString text = it.key() == shown ? mark : QString();
        if (it.value()->cornerMark == text)
            continue;
        it.value()->osdCornerMark(text);
        it.key()->update();
    }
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
