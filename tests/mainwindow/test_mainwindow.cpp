// The main window driven as the user drives it: clicks on its buttons, answers to its dialogs,
// and the watchdog fed with measured frame gaps.

#include "app/config.h"
#include "browser/thumbnailwidget.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "mainwindow/mainwindow.h"
#include "sources/filmsource.h"
#include "sources/livesource.h"
#include "sources/photographsource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/record/moviecheck.h"
#include "toolwindows/toolwindow.h"
#include "tests/support/modaldialogs.h"
#include "tests/support/testenvironment.h"
#include "widgets/horizontalslider.h"
#include "widgets/imagebutton.h"
#include "widgets/panel.h"
#include "widgets/slider.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <limits>
#include <memory>

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshWindowAndPanelToggle();
    void layoutAtMinimumSize_data();
    void layoutAtMinimumSize();
    void panelButtonsPerMode_data();
    void panelButtonsPerMode();
    void clickOnCurrentModeChangesNothing();
    void volumeSliderClosedWhenFilmModeLeft();
    void thumbnailStripClosedWhenPhotographModeLeft();
    void panelMirrorsTheCurrentCanvas();
    void drawingBoardIsWhiteAndRefreshesOnlyWhileShown();
    void oneToolWindowAtATime();
    void verifyResolution_data();
    void verifyResolution();
    void watchdogWithoutCameraDoesNothing();
    void watchdogWithCamera_data();
    void watchdogWithCamera();
    void cameraFlickerAdoptedAndSet();
    void stallDuringRecordingEndsTheRecordingFirst();
    void recordWithoutCameraIsUndone();
    void snapshotWithoutCameraSaysWhy_data();
    void snapshotWithoutCameraSaysWhy();
    void missingCameraIsSaid();
    void photographLabelAfterOpeningAFolder();
    void photographDialogCancelledChangesNothing();
    void filmThatCannotBeOpenedKeepsThePreviousFilm();
    void maskToggleRestoresTheLastKind();
    void cameraCommandsWithoutCamera();
    void continuousSnapshotButton();
    void recordingUnfreezesThePicture();
    void recordStartsWithinOneSecondShareTheFile();
    void refusedResolutionIsSaid();
    void failedRebuildShowsNoRecording();
    void busyWindowKeepsTheRecording();
    void unplugNeverFreezesTheWindow();

private:
    QString makeFilm(const QString &name);
    // A fresh window that has found a simulated camera (of 320 x 240, changed by edit) and
    // streams from it.
    void connectCamera(const std::function<void(FakeUvc::Camera &)> &edit = {});
    void clickMode(ImageButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(folder.isValid());
}

void TestMainWindow::init()
{
    window = std::make_unique<MainWindow>();
}

void TestMainWindow::cleanup()
{
    window.reset();
    FakeUvc::reset();
}

// A fresh window opens with its panel; closing the panel gives the width back and moves the
// window so that the canvas stays where it was on the screen.
void TestMainWindow::freshWindowAndPanelToggle()
{
    QCOMPARE(window->size(), QSize(938, 680));
    QVERIFY(window->expanded);
    QCOMPARE(window->minimumSize(), QSize(800, 640));

    window->move(300, 100);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->panel->isVisible());
    const QPoint canvasOnScreen = window->canvasStack->mapToGlobal(QPoint(0, 0));
    const QPoint start = window->pos();

    QTest::mouseClick(window->expandButton, Qt::LeftButton);
    QCOMPARE(window->size(), QSize(800, 680));
    QCOMPARE(window->pos(), start + QPoint(138, 0));
    QVERIFY(!window->expanded);
    QVERIFY(!window->panel->isVisible());
    QCOMPARE(window->canvasStack->mapToGlobal(QPoint(0, 0)), canvasOnScreen);
    QCOMPARE(window->minimumSize(), QSize(800, 640));

    QTest::mouseClick(window->expandButton, Qt::LeftButton);
    QCOMPARE(window->size(), QSize(938, 680));
    QCOMPARE(window->pos(), start);
    QVERIFY(window->panel->isVisible());
    QCOMPARE(window->panel->pos(), QPoint(40, 30));
}

void TestMainWindow::layoutAtMinimumSize_data()
{
    QTest::addColumn<bool>("panelOpen");
    QTest::addColumn<int>("off");
    // The panel open at 800 x 640: a canvas of 800 - 138 - 55 by 640 - 100.
    QTest::newRow("panel open") << true << 138;
    QTest::newRow("panel closed") << false << 0;
}

// Every child where the layout puts it, at the smallest size the window takes.
void TestMainWindow::layoutAtMinimumSize()
{
    QFETCH(bool, panelOpen);
    QFETCH(int, off);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (!panelOpen)
        QTest::mouseClick(window->expandButton, Qt::LeftButton);
    window->resize(800, 640);
    QTRY_COMPARE(window->size(), QSize(800, 640));

    const int canvasWidth = 800 - off - 55;
    QCOMPARE(window->canvasStack->geometry(), QRect(off + 36, 25, canvasWidth, 540));
    if (panelOpen)
        QCOMPARE(window->canvasStack->size(), QSize(607, 540));
    QCOMPARE(window->panel->height(), 540);
    QCOMPARE(window->aboutButton->pos(), QPoint(34, 585));
    QCOMPARE(window->expandButton->pos(), QPoint(4, 50));
    QCOMPARE(window->liveButton->pos(), QPoint(off + 40, 5));
    QCOMPARE(window->filmButton->pos(), QPoint(off + 147, 5));
    QCOMPARE(window->photographButton->pos(), QPoint(off + 254, 5));
    QCOMPARE(window->drawingBoardButton->pos(), QPoint(off + 361, 5));

    // The bars are centred in the part right of the panel, 60 px above the bottom.
    QCOMPARE(window->liveControl->geometry(), QRect(off + (800 - off - 60) / 2, 580, 60, 37));
    const int filmX = off + (800 - off - 313) / 2;
    QCOMPARE(window->filmControl->geometry(), QRect(filmX, 580, 313, 37));
    QCOMPARE(window->volumeSlider->geometry(), QRect(filmX + 313, 580 + 37 - 93, 33, 93));
    QCOMPARE(window->filmPositionSlider->geometry(),
             QRect(off + 36, 25 + 540, canvasWidth + 2, 10));

    const int photoX = off + (800 - off - 271) / 2;
    QCOMPARE(window->photographControl->geometry(), QRect(photoX, 580, 271, 37));
    QCOMPARE(window->intervalSlider->pos(), QPoint(photoX + 271 + 10, 590));
    QCOMPARE(window->intervalSlider->width(), 160);
    QCOMPARE(window->photographIndexLabel->geometry(), QRect(off + 100, 580, 70, 30));
    QCOMPARE(window->intervalScale->pos(), QPoint(photoX + 271 + 10, 608));
    QCOMPARE(window->thumbnailWidget->parentWidget(), window->photographCanvas);
    QCOMPARE(window->thumbnailWidget->geometry(), QRect(0, 540 - 60 - 7, canvasWidth, 60));
    QCOMPARE(window->photographScrollBar->geometry(),
             QRect(off + 36, 25 + 540, canvasWidth + 2, 10));
}

void TestMainWindow::panelButtonsPerMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("hand");
    QTest::addColumn<bool>("fillBackground");
    QTest::addColumn<bool>("camera");
    QTest::newRow("live") << 0 << false << false << true;
    QTest::newRow("film") << 1 << true << false << false;
    QTest::newRow("photograph") << 2 << true << false << false;
    QTest::newRow("drawing board") << 3 << true << true << false;
}

// The panel shows exactly the buttons of the mode: a shown button is an enabled one.
void TestMainWindow::panelButtonsPerMode()
{
    QFETCH(int, mode);
    QFETCH(bool, hand);
    QFETCH(bool, fillBackground);
    QFETCH(bool, camera);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ImageButton *const modeButtons[] = {window->liveButton, window->filmButton,
                                        window->photographButton, window->drawingBoardButton};
    // From another mode first, so that every row is an effective switch.
    clickMode(mode == 3 ? window->filmButton : window->drawingBoardButton);
    clickMode(modeButtons[mode]);
    QCOMPARE(window->mode, mode);

    auto shown = [this](ImageButton *button) {
        return button->isVisibleTo(window->panel) && button->isEnabled();
    };
    QCOMPARE(shown(window->handButton), hand);
    QCOMPARE(window->handButton->isEnabled(), hand);
    QCOMPARE(shown(window->fillBackgroundButton), fillBackground);
    for (ImageButton *button :
         {window->autoFocusButton, window->brightnessUpButton, window->brightnessDownButton,
          window->freezeButton, window->recordButton, window->settingsButton}) {
        QCOMPARE(shown(button), camera);
        QCOMPARE(button->isVisibleTo(window->panel), camera);
    }
    for (ImageButton *button :
         {window->snapshotButton, window->zoomInButton, window->zoomOutButton,
          window->zoomResetButton, window->rotateButton, window->printButton, window->maskButton,
          window->effectButton, window->lineButton, window->eraseAllButton})
        QVERIFY(shown(button));

    ImageCanvas *const canvases[] = {window->liveCanvas, window->filmCanvas,
                                     window->photographCanvas, window->drawingBoardCanvas};
    QCOMPARE(window->currentCanvas, canvases[mode]);
    QCOMPARE(window->canvasStack->currentWidget(), canvases[mode]);
    QCOMPARE(window->liveControl->isVisible(), mode == 0);
    QCOMPARE(window->filmControl->isVisible(), mode == 1);
    QCOMPARE(window->filmPositionSlider->isVisible(), mode == 1);
    QCOMPARE(window->photographControl->isVisible(), mode == 2);
    QCOMPARE(window->photographIndexLabel->isVisible(), mode == 2);
}

// The current mode's button, even right after start when no mode button is checked yet.
void TestMainWindow::clickOnCurrentModeChangesNothing()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy changes(window.get(), SIGNAL(modeChanged()));
    QVERIFY(!window->liveButton->isChecked());
    clickMode(window->liveButton);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(window->mode, 0);
    QVERIFY(window->liveControl->isVisible());
    QVERIFY(window->freehandButton->isChecked());

    clickMode(window->filmButton);
    QCOMPARE(changes.count(), 1);
    clickMode(window->filmButton);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(window->mode, 1);
    QVERIFY(window->filmControl->isVisible());
    QVERIFY(!window->liveControl->isVisible());
}

void TestMainWindow::volumeSliderClosedWhenFilmModeLeft()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickMode(window->filmButton);
    QTest::mouseClick(window->filmVolumeButton, Qt::LeftButton);
    QVERIFY(window->filmVolumeButton->isChecked());
    QVERIFY(window->volumeSlider->isVisible());

    clickMode(window->liveButton);
    QVERIFY(!window->filmVolumeButton->isChecked());
    QVERIFY(!window->volumeSlider->isVisible());
    QVERIFY(!window->filmControl->isVisible());
    QVERIFY(!window->filmPositionSlider->isVisible());

    clickMode(window->filmButton);
    QVERIFY(window->filmControl->isVisible());
    QVERIFY(window->filmPositionSlider->isVisible());
    QVERIFY(!window->volumeSlider->isVisible());
    QVERIFY(!window->filmVolumeButton->isChecked());
}

void TestMainWindow::thumbnailStripClosedWhenPhotographModeLeft()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickMode(window->photographButton);
    QTest::mouseClick(window->photographPreviewButton, Qt::LeftButton);
    QTest::mouseClick(window->photographIntervalButton, Qt::LeftButton);
    QVERIFY(window->thumbnailWidget->isVisible());
    QVERIFY(window->photographScrollBar->isVisible());
    QVERIFY(window->intervalSlider->isVisible());
    QVERIFY(window->intervalScale->isVisible());

    clickMode(window->drawingBoardButton);
    clickMode(window->photographButton);
    QVERIFY(!window->photographPreviewButton->isChecked());
    QVERIFY(!window->photographIntervalButton->isChecked());
    QVERIFY(!window->thumbnailWidget->isVisible());
    QVERIFY(!window->photographScrollBar->isVisible());
    QVERIFY(!window->intervalSlider->isVisible());
    QVERIFY(!window->intervalScale->isVisible());
    QVERIFY(window->photographIndexLabel->isVisible());
}

// Each canvas keeps its own tool, mask, effect and freeze; the panel shows the current one's.
void TestMainWindow::panelMirrorsTheCurrentCanvas()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickMode(window->filmButton);
    ImageCanvas *film = window->filmCanvas;
    QCOMPARE(film->mouseMode, ImageCanvas::MouseHand);
    QVERIFY(window->handButton->isChecked());

    QTest::mouseClick(window->lineButton, Qt::LeftButton);
    QCOMPARE(film->mouseMode, ImageCanvas::MouseLine);
    QTest::mouseClick(window->maskButton, Qt::LeftButton);
    QCOMPARE(film->maskMode, ImageCanvas::MaskCircle);
    film->effectMode = ImageCanvas::EffectNegative;
    film->frozen = true;

    // Draw a line across the film canvas.
    const QPoint from(film->width() / 4, film->height() / 2);
    const QPoint to(film->width() * 3 / 4, film->height() / 2);
    QTest::mousePress(film, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent drag(QEvent::MouseMove, to, film->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(film, &drag);
    QTest::mouseRelease(film, Qt::LeftButton, Qt::NoModifier, to);
    const QImage layer = film->drawingLayer;
    QVERIFY(film->layerDirty);
    // The line crosses the middle of the picture, give or take the rounding of the mapping.
    bool crossed = false;
    for (int y = layer.height() / 2 - 4; y <= layer.height() / 2 + 4; ++y)
        crossed = crossed || qAlpha(layer.pixel(layer.width() / 2, y)) > 0;
    QVERIFY(crossed);

    clickMode(window->liveButton);
    QVERIFY(window->freehandButton->isChecked());
    QVERIFY(!window->maskButton->isChecked());
    QVERIFY(!window->freezeButton->isChecked());
    QCOMPARE(window->liveCanvas->maskMode, ImageCanvas::MaskNone);

    clickMode(window->filmButton);
    QVERIFY(window->lineButton->isChecked());
    QVERIFY(window->maskButton->isChecked());
    QVERIFY(window->freezeButton->isChecked());
    QVERIFY(film->layerDirty);
    QCOMPARE(film->drawingLayer, layer);
    QVERIFY(!window->liveCanvas->layerDirty);

    // The mask toggles off and back on with the kind used before.
    film->maskMode = ImageCanvas::MaskTop;
    QTest::mouseClick(window->maskButton, Qt::LeftButton);
    QCOMPARE(film->maskMode, ImageCanvas::MaskNone);
    QTest::mouseClick(window->maskButton, Qt::LeftButton);
    QCOMPARE(film->maskMode, ImageCanvas::MaskTop);

    // A mouse mode without a tool button (within the values the enumeration can hold) leaves
    // no tool checked.
    film->mouseMode = ImageCanvas::MouseMode(15);
    clickMode(window->liveButton);
    clickMode(window->filmButton);
    for (ImageButton *button :
         {window->handButton, window->freehandButton, window->lineButton, window->arrowButton,
          window->rectangleButton, window->circleButton, window->triangleButton,
          window->eraseButton, window->clipButton, window->textButton})
        QVERIFY(!button->isChecked());
}

void TestMainWindow::drawingBoardIsWhiteAndRefreshesOnlyWhileShown()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ImageCanvas *board = window->drawingBoardCanvas;
    QVERIFY(board->drawingBoardMode);
    const QImage picture = board->currentImage();
    QCOMPARE(picture.size(), QSize(1280, 720));
    QCOMPARE(picture.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(picture.pixel(1279, 719), qRgb(255, 255, 255));
    QVERIFY(!board->autoRefreshTimer.isActive());

    clickMode(window->drawingBoardButton);
    QVERIFY(board->autoRefreshTimer.isActive());
    QCOMPARE(window->currentCanvas, board);
    clickMode(window->photographButton);
    QVERIFY(!board->autoRefreshTimer.isActive());
}

// A tool window stays while its own tool is clicked again and goes with a click on another tool,
// with the panel closing and with a mode switch.
void TestMainWindow::oneToolWindowAtATime()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto openBeside = [this](ImageButton *button) {
        auto *tool = new ToolWindow(QImage(40, 30, QImage::Format_RGB32), button, window.get(),
                                    QStringLiteral("Line"));
        window->toolWindow = tool;
        return QPointer<ToolWindow>(tool);
    };
    QPointer<ToolWindow> tool = openBeside(window->lineButton);
    QTest::mouseClick(window->lineButton, Qt::LeftButton);
    QVERIFY(tool);
    QCOMPARE(window->toolWindow, tool.data());
    QTest::mouseClick(window->circleButton, Qt::LeftButton);
    QVERIFY(!tool);
    QVERIFY(!window->toolWindow);

    tool = openBeside(window->maskButton);
    QTest::mouseClick(window->expandButton, Qt::LeftButton);
    QVERIFY(!tool);
    QVERIFY(!window->toolWindow);
    QTest::mouseClick(window->expandButton, Qt::LeftButton);

    tool = openBeside(window->lineButton);
    QTest::mouseClick(window->liveButton, Qt::LeftButton);
    QVERIFY2(tool, "a click on the current mode closed the tool window");
    QTest::mouseClick(window->filmButton, Qt::LeftButton);
    QVERIFY(!tool);
    QVERIFY(!window->toolWindow);
}

void TestMainWindow::verifyResolution_data()
{
    QTest::addColumn<QSize>("configured");
    QTest::addColumn<QSize>("used");
    QTest::newRow("too wide and too high") << QSize(4000, 3000) << QSize(3264, 2448);
    QTest::newRow("too high") << QSize(3264, 3000) << QSize(3264, 2448);
    QTest::newRow("too wide") << QSize(4000, 100) << QSize(3264, 2448);
    QTest::newRow("full HD") << QSize(1920, 1080) << QSize(1920, 1080);
    QTest::newRow("the largest") << QSize(3264, 2448) << QSize(3264, 2448);
    QTest::newRow("not in the table") << QSize(800, 600) << QSize(800, 600);
}

void TestMainWindow::verifyResolution()
{
    QFETCH(QSize, configured);
    QFETCH(QSize, used);
    QCOMPARE(window->resolutions.size(), 7);
    QCOMPARE(window->resolutions.first(), QSize(1024, 768));
    QCOMPARE(window->resolutions.last(), QSize(3264, 2448));
    const QSize stored = Config::resolution();
    Config::setResolution(configured);
    const QSize result = window->verifyResolution();
    Config::setResolution(stored);
    QCOMPARE(result, used);
}

// Without a camera a late frame is nobody's fault: nothing is logged or given up, and the tick
// only restarts the clock.
void TestMainWindow::watchdogWithoutCameraDoesNothing()
{
    QVERIFY(!window->liveSource->isExist());
    QVERIFY(window->deviceTimer.isActive());
    QCOMPARE(window->deviceTimer.interval(), 1000);
    window->checkFrameInterval(60000);
    QVERIFY(!window->liveSource->isExist());
    QVERIFY(!window->recording);

    window->frameTime.restart();
    QTest::qWait(6500);
    QVERIFY2(window->frameTime.elapsed() < 5000, "the tick did not restart an old clock");
}

void TestMainWindow::watchdogWithCamera_data()
{
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("givenUp");
    QTest::newRow("5000 ms") << 5000 << false;
    QTest::newRow("5001 ms") << 5001 << true;
    QTest::newRow("a minute") << 60000 << true;
}

// A camera is given up only after more than five seconds without a frame.
void TestMainWindow::watchdogWithCamera()
{
    QFETCH(int, gap);
    QFETCH(bool, givenUp);
    connectCamera();
    if (givenUp) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("video frame time interval %1 ms, large "
                                                       "than 5000 ms, something error")
                                            .arg(gap)));
        QTest::ignoreMessage(QtWarningMsg, "disconnect device");
    }
    window->checkFrameInterval(gap);
    QCOMPARE(window->liveSource->isExist(), !givenUp);
    // Given up, the camera is found again by the device watch.
    if (givenUp)
        QTRY_VERIFY_WITH_TIMEOUT(window->liveSource->isExist(), 10000);
}

// The camera's own flicker code replaces the stored one at every connection; the settings'
// code reaches a connected camera only.
void TestMainWindow::cameraFlickerAdoptedAndSet()
{
    Config::setFlicker(2);
    window->setDeviceFlicker(0);
    QCOMPARE(Config::flicker(), 2ull);
    QTest::ignoreMessage(QtDebugMsg, "device plug in, flicker type = 1");
    connectCamera();
    QCOMPARE(Config::flicker(), 1ull);
    window->setDeviceFlicker(2);
    QCOMPARE(int(FakeUvc::camera(0).powerLineFrequency), 2);
}

// A camera that stalls while recording: the recording ends as a complete movie, both record
// buttons let go, and only then the camera is given up.
void TestMainWindow::stallDuringRecordingEndsTheRecordingFirst()
{
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(window->recording);
    QVERIFY(window->recordButton->isChecked());
    QVERIFY(window->liveRecordButton->isChecked());
    QVERIFY(window->liveSource->isRecording());
    const QString movie = QFileInfo(window->liveSource->recordFile()).fileName();
    QCOMPARE(QFileInfo(window->liveSource->recordFile()).absolutePath(),
             QFileInfo(Config::recordPath()).absoluteFilePath());
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.mov$"))
                 .match(movie)
                 .hasMatch(),
             qPrintable(movie));
    const int before = int(FakeUvc::deliveredFrames().size());
    QTRY_VERIFY_WITH_TIMEOUT(int(FakeUvc::deliveredFrames().size()) >= before + 30, 10000);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^video frame time")));
    QTest::ignoreMessage(QtWarningMsg, "disconnect device");
    window->checkFrameInterval(7000);
    QVERIFY(!window->recording);
    QVERIFY(!window->recordButton->isChecked());
    QVERIFY(!window->liveRecordButton->isChecked());
    QVERIFY(!window->liveSource->isRecording());
    QVERIFY(!window->liveSource->isExist());
    QVERIFY(window->deviceTimer.isActive());

    // The movie is complete: its container was closed before the camera went.
    QProcess discoverer;
    discoverer.start(QStringLiteral("gst-discoverer-1.0"), {window->liveSource->recordFile()});
    QVERIFY(discoverer.waitForFinished(60000));
    const QString report = QString::fromUtf8(discoverer.readAllStandardOutput());
    QVERIFY2(discoverer.exitCode() == 0 && report.contains(QStringLiteral("Duration: 0:00:0")) &&
                 report.contains(QStringLiteral("video")),
             qPrintable(report));
}

// Without a camera the record press is undone, and a message says why.
void TestMainWindow::recordWithoutCameraIsUndone()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QString text;
    bool answered = false;
    answerModal<QMessageBox>(
        [&](QMessageBox *box) {
            text = box->windowTitle() + QLatin1Char('|') + box->text();
            QVERIFY(!window->recordButton->isChecked());
            box->button(QMessageBox::Ok)->click();
        },
        &answered);
    QTest::mouseClick(window->liveRecordButton, Qt::LeftButton);
    QVERIFY(answered);
    QCOMPARE(text, QStringLiteral("Error|The camera is not connected, so there is nothing to "
                                  "record."));
    QVERIFY(!window->recording);
    QVERIFY(!window->recordButton->isChecked());
    QVERIFY(!window->liveRecordButton->isChecked());
    QVERIFY(!window->liveSource->isRecording());
}

// Without a camera the live picture has nothing to save: a snapshot press says so and arms
// nothing, in either snapshot mode.
void TestMainWindow::snapshotWithoutCameraSaysWhy_data()
{
    QTest::addColumn<int>("snapshotMode");
    QTest::newRow("single") << int(ImageCanvas::SnapshotSingle);
    QTest::newRow("continuous") << int(ImageCanvas::SnapshotContinuous);
}

void TestMainWindow::snapshotWithoutCameraSaysWhy()
{
    QFETCH(int, snapshotMode);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Config::setSnapshotMode(ImageCanvas::SnapshotMode(snapshotMode));
    QString text;
    bool answered = false;
    answerModal<QMessageBox>(
        [&](QMessageBox *box) {
            text = box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(QMessageBox::Ok)->click();
        },
        &answered);
    QTest::mouseClick(window->snapshotButton, Qt::LeftButton);
    QVERIFY(answered);
    QCOMPARE(text, QStringLiteral("Error|The camera is not connected, so there is no picture "
                                  "to save."));
    QVERIFY(!window->liveCanvas->snapshotActive);
    QVERIFY(!window->snapshotButton->isChecked());
}

// The live picture says that the camera is missing: at a start without one, and after the
// watchdog gave one up, until its frames come again.
void TestMainWindow::missingCameraIsSaid()
{
    const QString notice = QStringLiteral("The camera is not connected.");
    OSDProcessor *osd = window->osdProcessors.value(window->liveCanvas);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE_WITH_TIMEOUT(osd->noticeText, notice, 6000);
    // Drawn over the black canvas: light pixels in its middle.
    const QImage shown = window->liveCanvas->grab().toImage();
    int light = 0;
    for (int x = shown.width() / 4; x < shown.width() * 3 / 4; ++x)
        light += qGray(shown.pixel(x, shown.height() / 2)) > 200 ? 1 : 0;
    QVERIFY2(light > 10, qPrintable(QString::number(light)));

    connectCamera();
    osd = window->osdProcessors.value(window->liveCanvas);
    window->show();
    QTRY_VERIFY(!window->liveCanvas->currentImage().isNull());
    QVERIFY(osd->noticeText.isEmpty());

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^video frame time")));
    QTest::ignoreMessage(QtWarningMsg, "disconnect device");
    FakeUvc::unplug(0);
    QTRY_VERIFY_WITH_TIMEOUT(!window->liveSource->isExist(), 15000);
    QCOMPARE(osd->noticeText, notice);
    FakeUvc::plugIn(0);
    QTRY_VERIFY_WITH_TIMEOUT(window->liveSource->isExist(), 10000);
    QTRY_VERIFY(osd->noticeText.isEmpty());
}

void TestMainWindow::connectCamera(const std::function<void(FakeUvc::Camera &)> &edit)
{
    window.reset();
    FakeUvc::reset();
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {QSize(320, 240)};
    if (edit)
        edit(camera);
    FakeUvc::addCamera(camera);
    Config::setResolution(QSize(320, 240));
    window = std::make_unique<MainWindow>();
    QTRY_VERIFY_WITH_TIMEOUT(window->liveSource->isExist(), 10000);
}

void TestMainWindow::photographLabelAfterOpeningAFolder()
{
    QDir photos(folder.filePath(QStringLiteral("photos")));
    QVERIFY(photos.mkpath(QStringLiteral(".")));
    for (int n = 1; n <= 12; ++n) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(n * 25, 200, 200));
        QVERIFY(
            image.save(photos.filePath(QStringLiteral("photo%1.png").arg(n, 2, 10, QChar('0')))));
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickMode(window->photographButton);
    QCOMPARE(window->photographIndexLabel->text(), QStringLiteral("0/0"));

    // A slide show that runs when the new folder is opened ends with it.
    window->photographPlayButton->setChecked(true);
    bool answered = false;
    pickFile(photos.filePath(QStringLiteral("photo03.png")), &answered);
    QTest::mouseClick(window->photographOpenButton, Qt::LeftButton);
    QVERIFY(answered);
    QCOMPARE(window->photographIndexLabel->text(), QStringLiteral("3/12"));
    QVERIFY(!window->photographPlayButton->isChecked());
    QCOMPARE(window->photographSource->photographCount(), 12);

    QTest::mouseClick(window->photographNextButton, Qt::LeftButton);
    QCOMPARE(window->photographIndexLabel->text(), QStringLiteral("4/12"));
    QTest::mouseClick(window->photographPreviousButton, Qt::LeftButton);
    QTest::mouseClick(window->photographPreviousButton, Qt::LeftButton);
    QCOMPARE(window->photographIndexLabel->text(), QStringLiteral("2/12"));
}

void TestMainWindow::photographDialogCancelledChangesNothing()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickMode(window->photographButton);
    bool answered = false;
    pickFile(QString(), &answered);
    QTest::mouseClick(window->photographOpenButton, Qt::LeftButton);
    QVERIFY(answered);
    QCOMPARE(window->photographIndexLabel->text(), QStringLiteral("0/0"));
    QCOMPARE(window->photographSource->photographCount(), 0);
    QVERIFY(!QApplication::activeModalWidget());
}

QString TestMainWindow::makeFilm(const QString &name)
{
    const QString path = folder.filePath(name);
    QProcess launch;
    launch.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launch.start(QStringLiteral("gst-launch-1.0"),
                 {QStringLiteral("-q"), QStringLiteral("videotestsrc"),
                  QStringLiteral("num-buffers=20"), QStringLiteral("!"),
                  QStringLiteral("video/x-raw,width=160,height=120,framerate=10/1"),
                  QStringLiteral("!"), QStringLiteral("jpegenc"), QStringLiteral("!"),
                  QStringLiteral("qtmux"), QStringLiteral("!"), QStringLiteral("filesink"),
                  QStringLiteral("location=") + path});
    if (!launch.waitForFinished(60000) || launch.exitCode() != 0)
        return QString();
    return path;
}

// A file the player cannot open is reported in an error box, and the film loaded before stays.
void TestMainWindow::filmThatCannotBeOpenedKeepsThePreviousFilm()
{
    const QString film = makeFilm(QStringLiteral("good.mov"));
    QVERIFY(!film.isEmpty());
    const QString broken = folder.filePath(QStringLiteral("broken.mp4"));
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickMode(window->filmButton);

    bool answered = false;
    pickFile(film, &answered);
    QTest::mouseClick(window->filmOpenButton, Qt::LeftButton);
    QVERIFY(answered);
    QVERIFY(window->filmSource->isLoaded());

    QString title;
    QString text;
    bool dialogAnswered = false;
    pickFile(broken, &dialogAnswered);
    answerModal<QMessageBox>(
        [&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        },
        &answered);
    QTest::mouseClick(window->filmOpenButton, Qt::LeftButton);
    QVERIFY(dialogAnswered);
    QVERIFY(answered);
    QCOMPARE(title, QStringLiteral("Error"));
    QVERIFY2(text.contains(QStringLiteral("broken.mp4")), qPrintable(text));
    QVERIFY(window->filmSource->isLoaded());
}

// The first mask is a circle; switching the mask off and on again brings back the kind used
// last, on whichever canvas is current.
void TestMainWindow::maskToggleRestoresTheLastKind()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ImageCanvas *canvas = window->currentCanvas;
    QTest::mouseClick(window->maskButton, Qt::LeftButton);
    QCOMPARE(canvas->maskMode, ImageCanvas::MaskCircle);

    canvas->maskMode = ImageCanvas::MaskTop;
    QTest::mouseClick(window->maskButton, Qt::LeftButton);
    QVERIFY(!window->maskButton->isChecked());
    QCOMPARE(canvas->maskMode, ImageCanvas::MaskNone);
    QTest::mouseClick(window->maskButton, Qt::LeftButton);
    QCOMPARE(canvas->maskMode, ImageCanvas::MaskTop);
}

// Without a camera auto focus shows nothing, while the brightness buttons still show the
// scale (with every read-out 0).
void TestMainWindow::cameraCommandsWithoutCamera()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    OSDProcessor *osd = window->osdProcessors.value(window->liveCanvas);
    QVERIFY(osd);
    QTest::mouseClick(window->autoFocusButton, Qt::LeftButton);
    QVERIFY(!osd->autoFocusTimer.isValid());
    QTest::mouseClick(window->brightnessUpButton, Qt::LeftButton);
    QVERIFY(osd->brightnessTimer.isValid());
    osd->brightnessTimer.invalidate();
    QTest::mouseClick(window->brightnessDownButton, Qt::LeftButton);
    QVERIFY(osd->brightnessTimer.isValid());
    QCOMPARE(window->liveSource->brightness(), 0);
}

// In continuous mode the snapshot button starts a series (checked) and ends it (unchecked);
// back in single mode one press takes one picture and the button is a plain button again. On
// the drawing board, which has a picture without a camera.
void TestMainWindow::continuousSnapshotButton()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickMode(window->drawingBoardButton);
    ImageCanvas *canvas = window->currentCanvas;
    QCOMPARE(canvas, window->drawingBoardCanvas);
    Config::setSnapshotMode(ImageCanvas::SnapshotContinuous);
    Config::setSnapshotInterval(5);

    QTest::mouseClick(window->snapshotButton, Qt::LeftButton);
    QVERIFY(window->snapshotButton->isCheckable());
    QVERIFY(window->snapshotButton->isChecked());
    QVERIFY(canvas->continuousSnapshot);
    QVERIFY(canvas->snapshotActive);
    QCOMPARE(canvas->snapshotInterval, quint64(5));
    QCOMPARE(canvas->snapshotDuration, std::numeric_limits<quint64>::max());

    QTest::mouseClick(window->snapshotButton, Qt::LeftButton);
    QVERIFY(!window->snapshotButton->isChecked());
    QVERIFY(!canvas->snapshotActive);

    Config::setSnapshotMode(ImageCanvas::SnapshotSingle);
    QTest::mouseClick(window->snapshotButton, Qt::LeftButton);
    QVERIFY(!window->snapshotButton->isCheckable());
    QVERIFY(!canvas->continuousSnapshot);
    QVERIFY(canvas->snapshotActive);
    // The single picture is taken from the next frame, here handed in as a source would.
    QImage frame(64, 48, QImage::Format_RGB888);
    frame.fill(Qt::darkCyan);
    canvas->imageCaptured(frame);
    QVERIFY(!canvas->snapshotActive);
    QVERIFY(!QDir(Config::snapshotPath()).entryList({QStringLiteral("*.jpg")}).isEmpty());
}

// Starting a recording while the picture is frozen lets the live picture through again.
void TestMainWindow::recordingUnfreezesThePicture()
{
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(window->freezeButton, Qt::LeftButton);
    QVERIFY(window->liveCanvas->frozen);

    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(window->recording);
    QVERIFY(!window->liveCanvas->frozen);
    QVERIFY(!window->freezeButton->isChecked());
    QVERIFY(window->recordButton->isChecked());
    QVERIFY(window->liveRecordButton->isChecked());

    QTest::mouseClick(window->liveRecordButton, Qt::LeftButton);
    QVERIFY(!window->recording);
    QVERIFY(!window->recordButton->isChecked());
    QVERIFY(!window->liveRecordButton->isChecked());
}

// Two recordings started within the same clock second have the same name: the second replaces
// the first, whole and playable.
void TestMainWindow::recordStartsWithinOneSecondShareTheFile()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QDir videos(Config::recordPath());
    const auto secondName = [] {
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    };
    // A start, a stop and a second start need the same second; a try that straddles two seconds
    // proves nothing and is made again at the start of the next.
    for (int attempt = 0; attempt < 5; ++attempt) {
        for (const QString &old : videos.entryList({QStringLiteral("*.mov")}, QDir::Files))
            videos.remove(old);
        QVERIFY(QTest::qWaitFor([] { return QTime::currentTime().msec() < 50; }, 2000));
        const QString second = secondName();
        QTest::mouseClick(window->recordButton, Qt::LeftButton);
        QTest::mouseClick(window->recordButton, Qt::LeftButton);
        QTest::mouseClick(window->recordButton, Qt::LeftButton);
        QVERIFY(window->recording);
        const bool sameSecond = secondName() == second;
        QTest::qWait(1500);
        QTest::mouseClick(window->recordButton, Qt::LeftButton);
        QVERIFY(!window->recording);
        if (!sameSecond)
            continue;

        QCOMPARE(videos.entryList({QStringLiteral("*.mov")}, QDir::Files),
                 QStringList{second + QStringLiteral(".mov")});
        const Movie movie = discover(videos.filePath(second + QStringLiteral(".mov")));
        QVERIFY2(movie.readable, qPrintable(movie.report));
        // The file holds the longer second recording, not the first one stopped at once.
        QVERIFY2(movie.seconds > 1.0, qPrintable(QString::number(movie.seconds)));
        return;
    }
    QFAIL("never started twice within one second");
}

// A camera that refuses the stored size, which it offers: the picture comes at the camera's
// default size, and a message says so while the picture goes on.
void TestMainWindow::refusedResolutionIsSaid()
{
    QString title;
    QString text;
    bool answered = false;
    answerModal<QMessageBox>(
        [&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        },
        &answered, 15000);
    connectCamera([](FakeUvc::Camera &camera) {
        camera.mjpegSizes = {QSize(160, 120), QSize(320, 240)};
        camera.refusedSizes = {QSize(320, 240)};
    });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(text, QStringLiteral("The camera cannot stream at 320 x 240. It streams at 160 x 120 "
                                  "instead."));
    QTRY_COMPARE(window->liveCanvas->currentImage().size(), QSize(160, 120));
}

// A camera that refuses the stream a recording needs: the record press ends up unchecked, with
// no clock, and nothing left that claims to record.
void TestMainWindow::failedRebuildShowsNoRecording()
{
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    FakeUvc::editCamera(0, [](FakeUvc::Camera &camera) { camera.startResult = UVC_ERROR_IO; });
    QTest::ignoreMessage(QtWarningMsg, "uvc_start_streaming() failed.");
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QTRY_VERIFY(!window->recording);
    QVERIFY(!window->recordButton->isChecked());
    QVERIFY(!window->liveRecordButton->isChecked());
    QVERIFY(!window->liveSource->isRecording());
    QVERIFY(!window->osdProcessors.value(window->liveCanvas)->recordTimer.isValid());
}

// The GUI thread blocked for six seconds while the camera streams and records: the watchdog
// judges the camera by its frames' arrival, so the recording goes on through the stall.
void TestMainWindow::busyWindowKeepsTheRecording()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(window->recording);
    QTest::qWait(1000);

    const int before = int(FakeUvc::deliveredFrames().size());
    QThread::sleep(6);
    // The camera went on delivering meanwhile (30 frames a second).
    QVERIFY(int(FakeUvc::deliveredFrames().size()) >= before + 100);
    // The frames queued during the stall and two watchdog ticks are handled.
    QTest::qWait(2500);
    QVERIFY(window->recording);
    QVERIFY(window->recordButton->isChecked());
    QVERIFY(window->liveSource->isRecording());
    QVERIFY(window->liveSource->isExist());

    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(!window->recording);
    const Movie movie = discover(window->liveSource->recordFile());
    QVERIFY2(movie.readable, qPrintable(movie.report));
    // One second before the stall, six in it, two and a half after.
    QVERIFY2(movie.seconds > 8.0, qPrintable(QString::number(movie.seconds)));
}

// libuvc can hang in the stop of a stream whose camera was unplugged. The watchdog gives the
// camera up without hanging with it, the window goes on answering, and the camera plugged back
// in streams again.
void TestMainWindow::unplugNeverFreezesTheWindow()
{
    connectCamera([](FakeUvc::Camera &camera) { camera.stopHangsAfterUnplug = true; });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(!window->liveCanvas->currentImage().isNull());

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^video frame time")));
    QTest::ignoreMessage(QtWarningMsg, "disconnect device");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^uvc_stop_streaming")));
    FakeUvc::unplug(0);
    QTRY_VERIFY_WITH_TIMEOUT(!window->liveSource->isExist(), 15000);
    QCOMPARE(FakeUvc::hangingStops(), 1);

    // The window answers a click.
    QVERIFY(window->expanded);
    QTest::mouseClick(window->expandButton, Qt::LeftButton);
    QVERIFY(!window->expanded);

    FakeUvc::plugIn(0);
    QTRY_VERIFY_WITH_TIMEOUT(window->liveSource->isExist(), 10000);
    const int delivered = int(FakeUvc::deliveredFrames().size());
    QVERIFY(FakeUvc::waitForDelivered(delivered + 5, 5000));
    QCOMPARE(FakeUvc::hangingStops(), 1);

    FakeUvc::releaseHungStops();
    QTRY_COMPARE(FakeUvc::openHandles(), 1);
}

TAVOLUX_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
