// MainWindow's side of the three sources: the camera's lifecycle and frame watchdog, and the
// film and photograph controls. GUI thread.

#include "mainwindow/mainwindow.h"

#include "app/logging.h"
#include "app/config.h"
#include "browser/thumbnailwidget.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "sources/filmsource.h"
#include "sources/livesource.h"
#include "sources/photographsource.h"
#include "widgets/horizontalslider.h"
#include "widgets/imagebutton.h"
#include "widgets/slider.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include <climits>

void MainWindow::handleDevicePlugIn()
{
    const int code = liveSource->flicker();
    Config::setFlicker(code);
    qCDebug(lcCamera) << "device plug in, flicker type =" << code;
    // A camera that opens but never sends a frame is waited for too.
    stallTimer.start();
}

void MainWindow::cameraStallCheck()
{
    if (!liveSource || !liveSource->isExist())
        return;
    const qint64 gap = liveSource->millisSinceLastFrame();
    if (gap >= STALL_NOTICE_DELAY) {
        showCameraWaiting(true);
        return;
    }
    // The frames handled here lag behind those the camera sent.
    stallTimer.start(int(STALL_NOTICE_DELAY - gap));
}

void MainWindow::showCameraWaiting(bool waiting)
{
    OSDProcessor *osd = osdProcessors.value(liveCanvas);
    if (!osd || osd->waiting == waiting)
        return;
    osd->osdWaiting(waiting);
    // A stalled camera repaints nothing by itself.
    liveCanvas->update();
}

void MainWindow::flashNotice(const QString &text)
{
    ImageCanvas *canvas = modeCanvas();
    OSDProcessor *osd = osdProcessors.value(canvas);
    if (!osd)
        return;
    osd->osdFlashNotice(text);
    canvas->update();
}

void MainWindow::cameraResolutionRefused(QSize refused, QSize used)
{
    // Not modal: the live picture goes on behind the message.
    auto *box =
        new QMessageBox(QMessageBox::Critical, tr("Error"),
                        tr("The camera cannot stream at %1 x %2. It streams at %3 x %4 instead.")
                            .arg(refused.width())
                            .arg(refused.height())
                            .arg(used.width())
                            .arg(used.height()),
                        QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MainWindow::setDeviceFlicker(int code)
{
    if (liveSource->isExist())
        liveSource->setFlicker(code);
}

void MainWindow::deviceActiveCheck()
{
    if ((!liveSource || !liveSource->isExist()) && sinceStart.elapsed() >= CAMERA_NOTICE_DELAY)
        showCameraNotice(true);
    if (liveSource && liveSource->isExist()) {
        // The camera's own clock decides, not when this window last handled a frame: a window
        // too busy to handle frames never makes a streaming camera look stalled.
        const qint64 gap = liveSource->millisSinceLastFrame();
        if (gap > FRAME_TIMEOUT) {
            frameTime.restart();
            checkFrameInterval(int(qMin<qint64>(gap, INT_MAX)));
        }
        return;
    }
    // Without a camera the tick only restarts the clock.
    if (frameTime.elapsed() > FRAME_TIMEOUT)
        frameTime.restart();
}

void MainWindow::streamFrameUpdate()
{
    frameTime.restart();
    if (liveSource)
        checkFrameInterval(int(qMin<qint64>(liveSource->takeLongestFrameGap(), INT_MAX)));
    // Frames again: the picture is live.
    if (liveSource && liveSource->isExist()) {
        showCameraNotice(false);
        showCameraWaiting(false);
        stallTimer.start(STALL_NOTICE_DELAY);
    }
}

void MainWindow::showCameraNotice(bool shown)
{
    OSDProcessor *osd = osdProcessors.value(liveCanvas);
    const QString text = shown ? tr("The camera is not connected.") + QLatin1Char('\n') +
                                     tr("Check its cable, and that no other program is using "
                                        "the camera.")
                               : QString();
    if (!osd || osd->noticeText == text)
        return;
    osd->osdNotice(text);
    // Without frames nothing else repaints the live picture.
    liveCanvas->update();
}

void MainWindow::checkFrameInterval(int elapsed)
{
    if (elapsed <= FRAME_TIMEOUT)
        return;
    if (!liveSource || !liveSource->isExist())
        return;
    qCWarning(lcCamera) << "video frame time interval" << elapsed << "ms, large than" << FRAME_TIMEOUT
             << "ms, something error";
    qCWarning(lcCamera) << "disconnect device";
    // The recording is closed into a complete file before the camera goes, and the presenter is
    // told why it stopped.
    if (isRecording()) {
        endRecording();
        recordingEndWhy = tr("The camera was lost, so the recording has stopped.");
    }
    liveSource->disconnect();
    stallTimer.stop();
    showCameraWaiting(false);
    showCameraNotice(true);
}

void MainWindow::filmOpenFile()
{
    closeToolWindow();
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), Config::recordPath(), tr("All supported media files (*.avi *.mov *.mp4)"));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (filmSource->setFile(path)) {
        filmFile = path;
        return;
    }
    // The player lets the loaded film go before it tries the new file; a file it cannot open
    // brings the film loaded before back.
    if (!filmFile.isEmpty() && !filmSource->setFile(filmFile))
        filmFile.clear();
    QMessageBox::critical(
        this, tr("Error"),
        tr("The film \"%1\" cannot be played.").arg(QDir::toNativeSeparators(path)));
}

void MainWindow::filmPlay()
{
    closeToolWindow();
    filmSource->play();
}

void MainWindow::filmPause()
{
    closeToolWindow();
    filmSource->pause();
}

void MainWindow::filmStop()
{
    closeToolWindow();
    filmSource->stop();
}

void MainWindow::filmBackward()
{
    closeToolWindow();
    filmSource->backward();
}

void MainWindow::filmForward()
{
    closeToolWindow();
    filmSource->forward();
}

void MainWindow::filmVolume()
{
    closeToolWindow();
    volumeSlider->setVisible(filmVolumeButton->isChecked());
    volumeSlider->raise();
}

void MainWindow::filmTick()
{
    filmPositionSlider->setValue(filmSource->currentPosition());
}

void MainWindow::photographOpenDirectory()
{
    closeToolWindow();
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), Config::snapshotPath(), QString());
    // A cancelled dialog names no file, which the source would refuse anyway.
    if (path.isEmpty())
        return;
    const QDir folder = QFileInfo(path).dir();
    const QString fileName = QFileInfo(path).fileName();
    if (folder.exists() && photographSource->setDirectory(folder, fileName)) {
        photographPlayButton->setChecked(false);
        return;
    }
    // The folder may vanish between the dialog and its listing; anything else the source
    // refused (a file that is no image) changes nothing, silently.
    if (!folder.exists())
        QMessageBox::critical(this, tr("Error"),
                              tr("The folder \"%1\" does not exist any more.")
                                  .arg(QDir::toNativeSeparators(folder.path())));
}

void MainWindow::photographPrevious()
{
    closeToolWindow();
    photographSource->previous();
}

void MainWindow::photographPlay()
{
    closeToolWindow();
    if (photographPlayButton->isChecked())
        photographSource->play();
    else
        photographSource->stop();
}

void MainWindow::photographPlayDone()
{
    photographPlayButton->setChecked(false);
}

void MainWindow::photographNext()
{
    closeToolWindow();
    photographSource->next();
}

void MainWindow::photographPreview()
{
    closeToolWindow();
    const bool show = photographPreviewButton->isChecked();
    thumbnailWidget->setVisible(show);
    photographScrollBar->setVisible(show);
}

void MainWindow::photographPlayInterval()
{
    closeToolWindow();
    const bool show = photographIntervalButton->isChecked();
    intervalSlider->setVisible(show);
    intervalScale->setVisible(show);
}

void MainWindow::photographPlayIntervalChanged(int value)
{
    const auto &intervals = PhotographSource::PHOTOGRAPH_PLAY_INTERVALS;
    if (value < 0 || value >= int(intervals.size()))
        return;
    photographSource->setPlayInterval(intervals[size_t(value)] * 1000);
}

void MainWindow::photographIdChange(int id)
{
    photographIndexLabel->setText(
        QStringLiteral("%1/%2").arg(id + 1).arg(photographSource->photographCount()));
}

bool MainWindow::openPath(const QString &path)
{
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    QString photograph = info.fileName();
    if (info.isDir()) {
        folder.setPath(info.absoluteFilePath());
        const QStringList photographs = PhotographSource::listImages(folder);
        photograph = photographs.isEmpty() ? QString() : photographs.first();
    } else if (!info.isFile()) {
        return false;
    } else if (!PhotographSource::listImages(folder).contains(photograph)) {
        photograph.clear();
    }

    if (!photograph.isEmpty()) {
        photographButton->click();
        if (photographSource->setDirectory(folder, photograph))
            return true;
    } else if (!info.isDir()) {
        filmButton->click();
        if (filmSource->setFile(info.absoluteFilePath())) {
            filmFile = info.absoluteFilePath();
            filmSource->play();
            return true;
        }
    }
    liveButton->click();
    const QString name = QDir::toNativeSeparators(info.absoluteFilePath());
    const QString why = info.isDir()
                            ? tr("The folder \"%1\" holds no photographs.").arg(name)
                            : tr("The film \"%1\" cannot be played.").arg(name);
    // Not modal: the window comes up behind the message, and a start by a file manager never
    // waits for a click.
    auto *box = new QMessageBox(QMessageBox::Critical, tr("Error"), why, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return false;
}

void MainWindow::photographShown(int, const QString &problem)
{
    OSDProcessor *osd = osdProcessors.value(photographCanvas);
    if (!osd || osd->noticeText == problem)
        return;
    // Over the picture until a photograph that reads well is shown.
    osd->osdNotice(problem);
    photographCanvas->update();
}
