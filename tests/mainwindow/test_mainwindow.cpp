// The main window driven as the user drives it: clicks on its buttons, answers to its dialogs,
// and the watchdog fed with measured frame gaps.

#include "app/config.h"
#include "browser/thumbnailbutton.h"
#include "browser/thumbnailwidget.h"
#include "canvas/compareview.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "canvas/timestampedname.h"
#include "mainwindow/mainwindow.h"
#include "sources/filmsource.h"
#include "sources/livesource.h"
#include "sources/photographsource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/record/moviecheck.h"
#include "toolwindows/settingstoolwindow.h"
#include "toolwindows/toolwindow.h"
#include "tests/support/modaldialogs.h"
#include "tests/support/testenvironment.h"
#include "widgets/horizontalslider.h"
#include "widgets/imagebutton.h"
#include "widgets/panel.h"
#include "widgets/slider.h"

#include <QBuffer>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <map>
#include <limits>
#include <memory>

using WindowCheck = std::function<bool(MainWindow &)>;
Q_DECLARE_METATYPE(WindowCheck)
using WindowButton = ImageButton *MainWindow::*;
Q_DECLARE_METATYPE(WindowButton)

// The first two shown panel buttons that overlap or one that leaves the panel, or nothing.
QString panelOverlap(Panel *panel)
{
    QList<QRect> shown;
    for (ImageButton *button : panel->findChildren<ImageButton *>()) {
        if (!button->isVisibleTo(panel))
            continue;
        const QRect place = button->geometry();
        if (!panel->rect().contains(place))
            return QStringLiteral("%1 leaves the panel").arg(button->toolTip());
        for (const QRect &other : qAsConst(shown)) {
            if (other.intersects(place))
                return QStringLiteral("%1 overlaps another button").arg(button->toolTip());
        }
        shown.append(place);
    }
    return QString();
}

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
    void secondClickOnAToolOpensItsWindow_data();
    void secondClickOnAToolOpensItsWindow();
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
    void stalledCameraDimsThePicture();
    void photographLabelAfterOpeningAFolder();
    void brokenPhotographIsSaid();
    void damagedFilmGivenToOpenIsSaid();
    void photographDialogCancelledChangesNothing();
    void filmThatCannotBeOpenedKeepsThePreviousFilm();
    void maskToggleRestoresTheLastKind();
    void cameraCommandsWithoutCamera();
    void continuousSnapshotButton();
    void uncheckingStopsEverySeries_data();
    void uncheckingStopsEverySeries();
    void storedIntervalBelowOneSecond_data();
    void storedIntervalBelowOneSecond();
    void failedSnapshotIsSaidAndNotFlashed();
    void emptyFolderSettingIsNoFolder_data();
    void emptyFolderSettingIsNoFolder();
    void recordingUnfreezesThePicture();
    void recordStartsWithinOneSecondKeepBothMovies();
    void recordStopAtAnyMoment_data();
    void recordStopAtAnyMoment();
    void keysDoTheirCommands_data();
    void keysDoTheirCommands();
    void spaceAfterRecordClickKeepsRecording();
    void keysTypedIntoTextAreText();
    void keysWorkAfterTheTextTool_data();
    void keysWorkAfterTheTextTool();
    void escapeWhileTypingBurnsTheText();
    void tooltipsNameTheKeys_data();
    void tooltipsNameTheKeys();
    void escapeClosesToolWindows_data();
    void escapeClosesToolWindows();
    void escapeCancelsTheShapeBeingDragged();
    void undoRedoPerCanvasWithButtonsAndKeys();
    void snapshotAfterUndoLacksTheStroke();
    void arrowsPanOrStepPhotographs();
    void presentingView();
    void keysInAToolWindowFieldAreTheField();
    void keySheetAndTooltipsInTheLanguage();
    void keySheetFitsWithinThePicture_data();
    void keySheetFitsWithinThePicture();
    void closeAsksOnlyWithSomethingAtStake_data();
    void closeAsksOnlyWithSomethingAtStake();
    void spacePlaysAndPausesTheFilm();
    void printKeyPrints();
    void intervalScaleKeepsClearOfTheBrand_data();
    void intervalScaleKeepsClearOfTheBrand();
    void recordingThatEndsByItselfIsSaid_data();
    void recordingThatEndsByItselfIsSaid();
    void recordingFolderDeletedDuringRecording();
    void refusedResolutionIsSaid();
    void drawingSurvivesAResolutionChange();
    void failedRebuildShowsNoRecording();
    void busyWindowKeepsTheRecording();
    void recordingClockCountsFromTheCommand();
    void recordingWithoutSoundSaysSo();
    void unplugNeverFreezesTheWindow();

private:
    QString makeFilm(const QString &name);
    // A fresh window that has found a simulated camera (of 320 x 240, changed by edit) and
    // streams from it.
    void connectCamera(const std::function<void(FakeUvc::Camera &)> &edit = {});
    void clickMode(ImageButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Keys as the keyboard sends them: to the widget that has the focus, else to the window.
    void press(const QKeySequence &key);
    // X, a click on the picture, "Q1" typed into the editor that opens there.
    void startTyping();
    // act leaves text in a notice over the current picture, with no modal box, and the notice
    // goes by itself.
    void expectFlashNotice(const std::function<void()> &act, const QString &text);

    QTemporaryDir folder;
    QString startSnapshotPath;
    QString startRecordPath;
    std::unique_ptr<MainWindow> window;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(folder.isValid());
    // Recordings here have no microphone; no other test's sound server is reached.
    SoundServer::noServer();
    startSnapshotPath = Config::snapshotPath();
    startRecordPath = Config::recordPath();
}

void TestMainWindow::init()
{
    window = std::make_unique<MainWindow>();
}

void TestMainWindow::cleanup()
{
    window.reset();
    FakeUvc::reset();
    // Tests that break the folder settings leave the next test the usual ones.
    Config::setSnapshotPath(startSnapshotPath);
    Config::setRecordPath(startRecordPath);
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
    if (panelOpen)
        QTRY_COMPARE(panelOverlap(window->panel), QString());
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
    // Right of the bar the interval scale would run into the brand corner (the right 204 px of
    // the bottom band): it stands over the bottom right of the picture, above the strip.
    const QPoint scalePlace(off + 36 + canvasWidth - 1 - 186 - 6, 25 + 540 - 1 - 60 - 7 - 32 - 4);
    QCOMPARE(window->intervalSlider->pos(), scalePlace - QPoint(0, 18));
    QCOMPARE(window->intervalSlider->width(), 160);
    QCOMPARE(window->photographIndexLabel->geometry(), QRect(off + 100, 580, 70, 30));
    QCOMPARE(window->intervalScale->pos(), scalePlace);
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
    // The live canvas shows inside the compare view, the live mode's page.
    QWidget *const pages[] = {window->compareView, window->filmCanvas, window->photographCanvas,
                              window->drawingBoardCanvas};
    QCOMPARE(window->canvasStack->currentWidget(), pages[mode]);
    QCOMPARE(shown(window->compareButton), camera);
    // At the fresh size every row of the mode's buttons fits, once the layout has settled.
    QTRY_COMPARE(panelOverlap(window->panel), QString());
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
    // Not shown yet: the plain page is made when the board shows.
    QVERIFY(board->isPictureReleased());
    QVERIFY(!board->autoRefreshTimer.isActive());

    clickMode(window->drawingBoardButton);
    QVERIFY(board->autoRefreshTimer.isActive());
    QCOMPARE(window->currentCanvas, board);
    const QImage picture = board->currentImage();
    QCOMPARE(picture.size(), QSize(1280, 720));
    QCOMPARE(picture.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(picture.pixel(1279, 719), qRgb(255, 255, 255));
    clickMode(window->photographButton);
    QVERIFY(!board->autoRefreshTimer.isActive());
    QVERIFY(board->isPictureReleased());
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

void TestMainWindow::secondClickOnAToolOpensItsWindow_data()
{
    using Button = WindowButton;
    QTest::addColumn<Button>("button");
    QTest::addColumn<int>("tool");
    QTest::newRow("pen") << Button(&MainWindow::freehandButton) << int(ImageCanvas::MouseFreehand);
    QTest::newRow("highlighter") << Button(&MainWindow::highlighterButton)
                                 << int(ImageCanvas::MouseHighlighter);
    QTest::newRow("line") << Button(&MainWindow::lineButton) << int(ImageCanvas::MouseLine);
    QTest::newRow("rectangle") << Button(&MainWindow::rectangleButton)
                               << int(ImageCanvas::MouseRectangle);
    QTest::newRow("circle") << Button(&MainWindow::circleButton) << int(ImageCanvas::MouseCircle);
    QTest::newRow("arrow") << Button(&MainWindow::arrowButton) << int(ImageCanvas::MouseArrow);
    QTest::newRow("triangle") << Button(&MainWindow::triangleButton)
                              << int(ImageCanvas::MouseTriangle);
    QTest::newRow("eraser") << Button(&MainWindow::eraseButton) << int(ImageCanvas::MouseEraser);
    QTest::newRow("text") << Button(&MainWindow::textButton) << int(ImageCanvas::MouseText);
}

// A click on the tool already chosen opens its window as the long press does; the click that
// chooses the tool, its key and the release that ends a long press open nothing more.
void TestMainWindow::secondClickOnAToolOpensItsWindow()
{
    QFETCH(WindowButton, button);
    QFETCH(int, tool);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ImageButton *chosen = (*window).*button;
    // Another tool first: the hand has no window.
    window->currentCanvas->setMouseMode(ImageCanvas::MouseHand);
    window->handButton->setChecked(true);
    QVERIFY(!chosen->isChecked());

    QTest::mouseClick(chosen, Qt::LeftButton);
    QCOMPARE(int(window->currentCanvas->mouseMode), tool);
    QVERIFY(!window->toolWindow);
    QTest::mouseClick(chosen, Qt::LeftButton);
    QPointer<ToolWindow> opened = window->toolWindow;
    QVERIFY(opened && opened->isVisible());
    QCOMPARE(opened->toolButton, chosen);
    QCOMPARE(int(window->currentCanvas->mouseMode), tool);
    // Clicked once more, the window stays as it is.
    QTest::mouseClick(chosen, Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(window->toolWindow, opened.data());

    QTest::keyClick(window->currentCanvas, Qt::Key_Escape);
    QVERIFY(!window->toolWindow);
    // A key chooses the tool and opens nothing, chosen already or not.
    chosen->click();
    QVERIFY(!window->toolWindow);

    // A long press opens the window once; its release keeps that one.
    QTest::mousePress(chosen, Qt::LeftButton);
    QTRY_VERIFY(window->toolWindow);
    opened = window->toolWindow;
    QTest::mouseRelease(chosen, Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(window->toolWindow, opened.data());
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
    QVERIFY(!window->isRecording());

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
    QVERIFY(window->isRecording());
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
    bool told = false;
    answerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); },
                             &told);
    window->checkFrameInterval(7000);
    // The camera is given up at once; while the message waits to be answered, the device watch
    // may already find it again.
    QVERIFY(!window->liveSource->isExist());
    QVERIFY(window->deviceTimer.isActive());
    QTRY_VERIFY(told);
    QVERIFY(!window->isRecording());
    QVERIFY(!window->recordButton->isChecked());
    QVERIFY(!window->liveRecordButton->isChecked());
    QVERIFY(!window->liveSource->isRecording());

    // The movie is complete: its container was closed before the camera went.
    QProcess discoverer;
    discoverer.start(QStringLiteral("gst-discoverer-1.0"), {window->liveSource->recordFile()});
    QVERIFY(discoverer.waitForFinished(60000));
    const QString report = QString::fromUtf8(discoverer.readAllStandardOutput());
    QVERIFY2(discoverer.exitCode() == 0 && report.contains(QStringLiteral("Duration: 0:00:0")) &&
                 report.contains(QStringLiteral("video")),
             qPrintable(report));
}

// Without a camera the record press is undone, and a notice over the picture says why.
void TestMainWindow::recordWithoutCameraIsUndone()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    expectFlashNotice([this] { QTest::mouseClick(window->liveRecordButton, Qt::LeftButton); },
                      QStringLiteral("The camera is not connected, so there is nothing to "
                                     "record."));
    QVERIFY(!window->isRecording());
    QVERIFY(!window->recordButton->isChecked());
    QVERIFY(!window->liveRecordButton->isChecked());
    QVERIFY(!window->liveSource->isRecording());
}

void TestMainWindow::expectFlashNotice(const std::function<void()> &act, const QString &text)
{
    // A modal box would wait for a click: answered here, it fails the test.
    bool boxed = false;
    answerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); },
                             &boxed, 1000);
    act();
    QVERIFY2(!boxed, "a modal message box opened");
    OSDProcessor *osd = window->osdProcessors.value(window->modeCanvas());
    QCOMPARE(osd->flashNotice(), text);
    // Drawn in the lower half of the picture: light pixels along a row through it.
    const QImage shown = window->modeCanvas()->grab().toImage();
    int light = 0;
    for (int y = shown.height() / 2; y < shown.height() * 5 / 6; ++y)
        light += qGray(shown.pixel(shown.width() / 2, y)) > 200 ? 1 : 0;
    QVERIFY2(light > 0, "the notice is not painted");
    // It goes by itself, with the picture repainted without it.
    QTRY_VERIFY_WITH_TIMEOUT(osd->flashNotice().isEmpty(), 15000);
    // The wait for the 1 s answerer is over.
    QTest::qWait(100);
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
    expectFlashNotice([this] { QTest::mouseClick(window->snapshotButton, Qt::LeftButton); },
                      QStringLiteral("The camera is not connected, so there is no picture "
                                     "to save."));
    QVERIFY(!window->liveCanvas->snapshotActive);
    QVERIFY(!window->snapshotButton->isChecked());
}

// The live picture says that the camera is missing: at a start without one, and after the
// watchdog gave one up, until its frames come again.
void TestMainWindow::missingCameraIsSaid()
{
    const QString notice = QStringLiteral("The camera is not connected.\nCheck its cable, and that "
                                          "no other program is using the camera.");
    OSDProcessor *osd = window->osdProcessors.value(window->liveCanvas);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE_WITH_TIMEOUT(osd->noticeText, notice, 6000);
    // Drawn over the black canvas: light pixels in its middle.
    const QImage shown = window->liveCanvas->grab().toImage();
    int light = 0;
    for (int y = shown.height() / 2 - 30; y < shown.height() / 2 + 30; y += 3) {
        for (int x = shown.width() / 4; x < shown.width() * 3 / 4; ++x)
            light += qGray(shown.pixel(x, y)) > 200 ? 1 : 0;
    }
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

// The mean grey of the middle of the live canvas as it paints now.
static int meanGrey(QWidget *canvas)
{
    const QImage shown = canvas->grab().toImage();
    qint64 sum = 0;
    int count = 0;
    for (int y = shown.height() / 4; y < shown.height() * 3 / 4; y += 2) {
        for (int x = shown.width() / 4; x < shown.width() * 3 / 4; x += 2) {
            sum += qGray(shown.pixel(x, y));
            ++count;
        }
    }
    return int(sum / qMax(1, count));
}

// A camera that is there but stops sending frames: long before the watchdog gives it up, the
// picture dims and says that the camera is waited for; frames again bring it back. A stall
// that lasts is given up with the notice of what to check.
void TestMainWindow::stalledCameraDimsThePicture()
{
    connectCamera([](FakeUvc::Camera &camera) {
        camera.pictureCount = 1;
        camera.picture = [](int, QSize size) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(QColor(230, 230, 230));
            return image;
        };
    });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    OSDProcessor *osd = window->osdProcessors.value(window->liveCanvas);
    QTRY_VERIFY(meanGrey(window->liveCanvas) > 200);
    QVERIFY(!osd->waiting);

    FakeUvc::setDelivering(false);
    QTRY_VERIFY_WITH_TIMEOUT(osd->waiting, 10000);
    // Still the camera's own stall, before the watchdog's five seconds.
    QVERIFY(window->liveSource->isExist());
    QVERIFY(osd->noticeText.isEmpty());
    const int dimmed = meanGrey(window->liveCanvas);
    QVERIFY2(dimmed < 150, qPrintable(QString::number(dimmed)));

    FakeUvc::setDelivering(true);
    QTRY_VERIFY_WITH_TIMEOUT(!osd->waiting, 10000);
    QTRY_VERIFY(meanGrey(window->liveCanvas) > 200);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^video frame time")));
    QTest::ignoreMessage(QtWarningMsg, "disconnect device");
    FakeUvc::setDelivering(false);
    QTRY_VERIFY_WITH_TIMEOUT(osd->waiting, 10000);
    // The device watch may open the camera again at once; the notice stays until frames come.
    QTRY_VERIFY_WITH_TIMEOUT(osd->noticeText.contains(QStringLiteral("cable")), 15000);
    FakeUvc::setDelivering(true);
    QTRY_VERIFY_WITH_TIMEOUT(osd->noticeText.isEmpty(), 15000);
    QVERIFY(!osd->waiting);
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

// A cut-off JPEG in a folder of photographs: over its picture the window names the file and
// what is wrong, its thumbnail is marked, and a sound photograph takes the notice away.
void TestMainWindow::brokenPhotographIsSaid()
{
    QDir photos(folder.filePath(QStringLiteral("broken")));
    QVERIFY(photos.mkpath(QStringLiteral(".")));
    QImage page(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qRgb((x * 37) % 256, (y * 11) % 256, (x * y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(page.save(&buffer, "JPG", 95));
    QFile cut(photos.filePath(QStringLiteral("a-cut.jpg")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    QVERIFY(page.save(photos.filePath(QStringLiteral("b-sound.jpg"))));

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->openPath(photos.filePath(QStringLiteral("a-cut.jpg"))));
    OSDProcessor *osd = window->osdProcessors.value(window->photographCanvas);
    QTRY_VERIFY_WITH_TIMEOUT(!osd->noticeText.isEmpty(), 10000);
    QVERIFY2(osd->noticeText.contains(QStringLiteral("a-cut.jpg")) &&
                 osd->noticeText.contains(QStringLiteral("damaged")),
             qPrintable(osd->noticeText));

    QTest::mouseClick(window->photographPreviewButton, Qt::LeftButton);
    // One cell marked, named by its tooltip; the sound one not.
    auto brokenCells = [this] {
        QStringList named;
        for (ThumbnailButton *cell : window->thumbnailWidget->findChildren<ThumbnailButton *>()) {
            if (cell->isBroken())
                named << cell->toolTip();
        }
        return named;
    };
    QTRY_COMPARE_WITH_TIMEOUT(brokenCells().size(), 1, 10000);
    QVERIFY2(brokenCells().first().contains(QStringLiteral("a-cut.jpg")),
             qPrintable(brokenCells().first()));
    QTest::mouseClick(window->photographNextButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(osd->noticeText.isEmpty(), 10000);
    QCOMPARE(brokenCells().size(), 1);
}

// A damaged film handed over as a file manager does (the command line, "Open with"): the window
// says which film cannot be played, without waiting for a click, and shows the live picture.
void TestMainWindow::damagedFilmGivenToOpenIsSaid()
{
    const QString film = folder.filePath(QStringLiteral("damaged.mp4"));
    QFile file(film);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x00\x00\x00\x18" "ftypmp42", 12) + QByteArray(4000, 'x'));
    file.close();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(!window->openPath(film));
    QCOMPARE(window->mode, int(MainWindow::ModeLive));
    QMessageBox *said = nullptr;
    QTRY_VERIFY((said = window->findChild<QMessageBox *>()) && said->isVisible());
    QVERIFY2(said->text().contains(QDir::toNativeSeparators(film)), qPrintable(said->text()));
    QVERIFY2(said->text().contains(QStringLiteral("cannot be played")), qPrintable(said->text()));
    said->button(QMessageBox::Ok)->click();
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

// Whatever happened since the series began (its folder deleted, another mode shown), the press
// that unchecks the button ends it.
void TestMainWindow::uncheckingStopsEverySeries_data()
{
    QTest::addColumn<bool>("deleteFolder");
    QTest::addColumn<bool>("switchToFilm");
    QTest::newRow("folder deleted") << true << false;
    QTest::newRow("film mode shown") << false << true;
    QTest::newRow("both") << true << true;
}

void TestMainWindow::uncheckingStopsEverySeries()
{
    QFETCH(bool, deleteFolder);
    QFETCH(bool, switchToFilm);
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QString shots = folder.filePath(QStringLiteral("series"));
    QVERIFY(QDir().mkpath(shots));
    Config::setSnapshotPath(shots);
    Config::setSnapshotMode(ImageCanvas::SnapshotContinuous);
    Config::setSnapshotInterval(5);

    QTest::mouseClick(window->snapshotButton, Qt::LeftButton);
    QVERIFY(window->snapshotButton->isChecked());
    QVERIFY(window->liveCanvas->snapshotActive);
    if (deleteFolder)
        QVERIFY(QDir(shots).removeRecursively());
    if (switchToFilm)
        clickMode(window->filmButton);

    bool answered = false;
    answerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); },
                             &answered, 300);
    QTest::mouseClick(window->snapshotButton, Qt::LeftButton);
    QVERIFY(!window->snapshotButton->isChecked());
    QVERIFY(!window->liveCanvas->snapshotActive);
    QVERIFY(!window->filmCanvas->snapshotActive);
    // Stopping is not refused for a missing folder: no message came while the watch ran out.
    QTest::qWait(400);
    QVERIFY(!answered);
}

// A stored interval below one second starts a series of one picture a second.
void TestMainWindow::storedIntervalBelowOneSecond_data()
{
    QTest::addColumn<quint64>("stored");
    QTest::addColumn<quint64>("used");
    QTest::newRow("0") << quint64(0) << quint64(1);
    QTest::newRow("1") << quint64(1) << quint64(1);
    QTest::newRow("7") << quint64(7) << quint64(7);
}

void TestMainWindow::storedIntervalBelowOneSecond()
{
    QFETCH(quint64, stored);
    QFETCH(quint64, used);
    connectCamera();
    Config::setSnapshotPath(folder.path());
    Config::setSnapshotMode(ImageCanvas::SnapshotContinuous);
    Config::setSnapshotInterval(stored);
    QTest::mouseClick(window->snapshotButton, Qt::LeftButton);
    QVERIFY(window->liveCanvas->snapshotActive);
    QCOMPARE(window->liveCanvas->snapshotInterval, used);
    QTest::mouseClick(window->snapshotButton, Qt::LeftButton);
}

// A snapshot that cannot be written says so and shows no flash.
void TestMainWindow::failedSnapshotIsSaidAndNotFlashed()
{
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // A folder in which nothing can be created, not even by root.
    Config::setSnapshotPath(QStringLiteral("/proc"));
    Config::setSnapshotMode(ImageCanvas::SnapshotSingle);
    OSDProcessor *osd = window->osdProcessors.value(window->liveCanvas);
    QString title;
    QString text;
    bool answered = false;
    answerModal<QMessageBox>(
        [&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        },
        &answered);
    QTest::mouseClick(window->snapshotButton, Qt::LeftButton);
    QImage frame(64, 48, QImage::Format_RGB888);
    frame.fill(Qt::darkCyan);
    window->liveCanvas->imageCaptured(frame);
    QTRY_VERIFY(answered);
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(text, QStringLiteral("The snapshot could not be saved to /proc."));
    QVERIFY(!osd->snapshotTimer.isValid());

    // Saved, it flashes.
    Config::setSnapshotPath(folder.path());
    QTest::mouseClick(window->snapshotButton, Qt::LeftButton);
    window->liveCanvas->imageCaptured(frame);
    QVERIFY(osd->snapshotTimer.isValid());
}

// An empty folder setting (a broken settings file) is no folder, for snapshots and recordings
// alike: the working folder is never written into.
void TestMainWindow::emptyFolderSettingIsNoFolder_data()
{
    QTest::addColumn<bool>("recordCommand");
    QTest::newRow("record") << true;
    QTest::newRow("snapshot") << false;
}

void TestMainWindow::emptyFolderSettingIsNoFolder()
{
    QFETCH(bool, recordCommand);
    // With a camera: without one, the live picture has nothing to save or record.
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Config::setRecordPath(QString());
    Config::setSnapshotPath(QString());
    Config::setSnapshotMode(ImageCanvas::SnapshotSingle);
    QString text;
    bool answered = false;
    answerModal<QMessageBox>(
        [&](QMessageBox *box) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        },
        &answered);
    QTest::mouseClick(recordCommand ? window->recordButton : window->snapshotButton,
                      Qt::LeftButton);
    QVERIFY(answered);
    QCOMPARE(text, QStringLiteral("Please select a folder first."));
    QVERIFY(!window->isRecording());
    QVERIFY(!window->liveSource->isRecording());
    QVERIFY(!window->liveCanvas->snapshotActive);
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
    QVERIFY(window->isRecording());
    QVERIFY(!window->liveCanvas->frozen);
    QVERIFY(!window->freezeButton->isChecked());
    QVERIFY(window->recordButton->isChecked());
    QVERIFY(window->liveRecordButton->isChecked());

    QTest::mouseClick(window->liveRecordButton, Qt::LeftButton);
    QVERIFY(!window->isRecording());
    QVERIFY(!window->recordButton->isChecked());
    QVERIFY(!window->liveRecordButton->isChecked());
}

// Two recordings started within the same clock second: each keeps its own movie, the second
// under the "_2" name, whole and playable, while the first may still be compacted.
void TestMainWindow::recordStartsWithinOneSecondKeepBothMovies()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QDir videos(Config::recordPath());
    QSignalSpy saved(window->liveSource, SIGNAL(recordingSaved()));
    const auto secondName = [] { return TimestampedName::stem(QDateTime::currentDateTime()); };
    // Two starts need the same second; a try that straddles two seconds proves nothing and is
    // made again at the start of the next.
    for (int attempt = 0; attempt < 5; ++attempt) {
        for (const QString &old : videos.entryList({QStringLiteral("*.mov")}, QDir::Files))
            videos.remove(old);
        saved.clear();
        QVERIFY(QTest::qWaitFor([] { return QTime::currentTime().msec() < 50; }, 2000));
        const QString second = secondName();
        QTest::mouseClick(window->recordButton, Qt::LeftButton);
        QVERIFY(window->isRecording());
        // The first holds a few pictures before it stops.
        const int delivered = int(FakeUvc::deliveredFrames().size());
        QVERIFY(FakeUvc::waitForDelivered(delivered + 5, 5000));
        QTest::mouseClick(window->recordButton, Qt::LeftButton);
        QTest::mouseClick(window->recordButton, Qt::LeftButton);
        QVERIFY(window->isRecording());
        const bool sameSecond = secondName() == second;
        QVERIFY(FakeUvc::waitForDelivered(int(FakeUvc::deliveredFrames().size()) + 20, 5000));
        QTest::mouseClick(window->recordButton, Qt::LeftButton);
        QVERIFY(!window->isRecording());
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 2, 30000);
        if (!sameSecond)
            continue;

        const QStringList names{second + QStringLiteral(".mov"), second + QStringLiteral("_2.mov")};
        QCOMPARE(videos.entryList({QStringLiteral("*.mov")}, QDir::Files, QDir::Name), names);
        for (const QString &name : names) {
            const Movie movie = discover(videos.filePath(name));
            QVERIFY2(movie.readable, qPrintable(name + QLatin1Char(' ') + movie.report));
        }
        // The second one is the longer one: the first was not overwritten by it.
        QVERIFY(discover(videos.filePath(names.at(1))).seconds >
                discover(videos.filePath(names.at(0))).seconds);
        return;
    }
    QFAIL("never started twice within one second");
}

// However soon Record is pressed again, by mouse, by a double click or by key, and at any
// picture size: a movie that plays and lasts as long as Record was held, or no movie and a
// message that nothing was recorded.
void TestMainWindow::recordStopAtAnyMoment_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("intervalMillis");
    const QSize sizes[] = {QSize(1280, 720), QSize(3264, 2448)};
    const char *const ways[] = {"click", "double-click", "key"};
    for (const QSize &size : sizes)
        for (const char *how : ways)
            for (int interval : {0, 50, 150, 500})
                QTest::addRow("%dx%d %s %d ms", size.width(), size.height(), how, interval)
                    << size << QString::fromLatin1(how) << interval;
}

void TestMainWindow::recordStopAtAnyMoment()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    QFETCH(QSize, size);
    QFETCH(QString, how);
    QFETCH(int, intervalMillis);
    const QDir videos(folder.filePath(QStringLiteral("timing")));
    QVERIFY(QDir(videos).removeRecursively() || !videos.exists());
    QVERIFY(QDir().mkpath(videos.path()));
    Config::setRecordPath(videos.path());
    connectCamera([size](FakeUvc::Camera &camera) {
        camera.mjpegSizes = {size};
        camera.pictureCount = 1;
    });
    Config::setResolution(size);
    window->liveSource->setResolution(size);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE_WITH_TIMEOUT(window->liveCanvas->currentImage().size(), size, 10000);

    QSignalSpy saved(window->liveSource, SIGNAL(recordingSaved()));
    ImageButton *button = window->recordButton;
    const QPoint middle = button->rect().center();
    QElapsedTimer held;
    held.start();
    if (how == QLatin1String("key")) {
        QTest::keyClick(window.get(), Qt::Key_R);
    } else {
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, middle);
    }
    QVERIFY(window->isRecording());
    QTest::qWait(intervalMillis);
    if (how == QLatin1String("key")) {
        QTest::keyClick(window.get(), Qt::Key_R);
    } else if (how == QLatin1String("click")) {
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, middle);
    } else {
        // The second press of a double click reaches the button as a double-click event.
        QMouseEvent twice(QEvent::MouseButtonDblClick, middle, button->mapToGlobal(middle),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &twice);
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, middle);
    }
    const double heldSeconds = held.nsecsElapsed() / 1e9;
    QVERIFY(!window->isRecording());
    QVERIFY(!button->isChecked());
    QVERIFY(!window->liveRecordButton->isChecked());
    QVERIFY(saved.wait(30000));
    // What the window says about the finished recording opens once this returns to the loop.
    QString text;
    bool told = false;
    answerModal<QMessageBox>(
        [&](QMessageBox *box) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        },
        &told, 1000);

    const QStringList movies = videos.entryList({QStringLiteral("*.mov")}, QDir::Files);
    const QStringList kept = window->liveSource->savedFiles();
    if (movies.isEmpty()) {
        QVERIFY(kept.isEmpty());
        QTRY_VERIFY(told);
        QVERIFY2(text.startsWith(QStringLiteral("Nothing was recorded")), qPrintable(text));
        return;
    }
    QCOMPARE(movies.size(), 1);
    QCOMPARE(kept, QStringList{videos.filePath(movies.first())});
    const Movie movie = discover(kept.first());
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QCOMPARE(movie.size, size);
    // The movie starts at the first press and ends with the last picture that arrived before
    // the stop, shown for one frame interval.
    const double frameInterval = 1.0 / 30;
    QVERIFY2(
        movie.seconds <= heldSeconds + 2 * frameInterval &&
            movie.seconds >= heldSeconds - 3 * frameInterval,
        qPrintable(QStringLiteral("movie %1 s, held %2 s").arg(movie.seconds).arg(heldSeconds)));
    // A movie was saved: no message says otherwise, until the watch for one has ended.
    QTest::qWait(1200);
    QVERIFY2(!told, qPrintable(text));
}

void TestMainWindow::keysDoTheirCommands_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<WindowCheck>("done");
    auto tool = [](ImageCanvas::MouseMode mode, ImageButton *MainWindow::*button) {
        return WindowCheck([mode, button](MainWindow &w) {
            return w.currentCanvas->mouseMode == mode && (w.*button)->isChecked();
        });
    };
    auto inMode = [](int mode) {
        return WindowCheck([mode](MainWindow &w) { return w.mode == mode; });
    };
    auto scaled = [](double scale) {
        return WindowCheck(
            [scale](MainWindow &w) { return w.currentCanvas->zoomScale() == scale; });
    };
    QTest::newRow("P pen") << "L" << QKeySequence(Qt::Key_P)
                           << tool(ImageCanvas::MouseFreehand, &MainWindow::freehandButton);
    QTest::newRow("H highlighter")
        << "" << QKeySequence(Qt::Key_H)
        << tool(ImageCanvas::MouseHighlighter, &MainWindow::highlighterButton);
    QTest::newRow("L line") << "" << QKeySequence(Qt::Key_L)
                            << tool(ImageCanvas::MouseLine, &MainWindow::lineButton);
    QTest::newRow("A arrow") << "" << QKeySequence(Qt::Key_A)
                             << tool(ImageCanvas::MouseArrow, &MainWindow::arrowButton);
    QTest::newRow("E eraser") << "" << QKeySequence(Qt::Key_E)
                              << tool(ImageCanvas::MouseEraser, &MainWindow::eraseButton);
    QTest::newRow("X text") << "" << QKeySequence(Qt::Key_X)
                            << tool(ImageCanvas::MouseText, &MainWindow::textButton);
    QTest::newRow("T turn") << "" << QKeySequence(Qt::Key_T) << WindowCheck([](MainWindow &w) {
        return w.currentCanvas->rotation == 1;
    });
    QTest::newRow("F freeze") << "" << QKeySequence(Qt::Key_F) << WindowCheck([](MainWindow &w) {
        return w.liveCanvas->frozen && w.freezeButton->isChecked();
    });
    QTest::newRow("F twice") << "F" << QKeySequence(Qt::Key_F)
                             << WindowCheck([](MainWindow &w) { return !w.liveCanvas->frozen; });
    QTest::newRow("+ zoom in") << "" << QKeySequence(Qt::Key_Plus) << scaled(2);
    QTest::newRow("= zoom in") << "" << QKeySequence(Qt::Key_Equal) << scaled(2);
    QTest::newRow("- zoom out") << "+,+" << QKeySequence(Qt::Key_Minus) << scaled(2);
    QTest::newRow("0 best fit") << "+,+" << QKeySequence(Qt::Key_0) << scaled(1);
    QTest::newRow("S snapshot") << "" << QKeySequence(Qt::Key_S) << WindowCheck([](MainWindow &w) {
        return w.currentCanvas->snapshotActive;
    });
    QTest::newRow("Ctrl+2 film") << "" << QKeySequence(Qt::CTRL | Qt::Key_2) << inMode(1);
    QTest::newRow("Ctrl+3 photograph") << "" << QKeySequence(Qt::CTRL | Qt::Key_3) << inMode(2);
    QTest::newRow("Ctrl+4 drawing board") << "" << QKeySequence(Qt::CTRL | Qt::Key_4) << inMode(3);
    QTest::newRow("Ctrl+1 live") << "Ctrl+4" << QKeySequence(Qt::CTRL | Qt::Key_1) << inMode(0);
    QTest::newRow("F1 key sheet") << "" << QKeySequence(Qt::Key_F1)
                                  << WindowCheck([](MainWindow &w) {
                                         return w.keySheet->isVisible() &&
                                                w.keySheet->text().contains(
                                                    QStringLiteral("Ctrl+Z")) &&
                                                w.keySheet->text().contains(QStringLiteral(
                                                    "hold or click again for colours and widths"));
                                     });
    QTest::newRow("? key sheet") << "" << QKeySequence(Qt::SHIFT | Qt::Key_Question)
                                 << WindowCheck(
                                        [](MainWindow &w) { return w.keySheet->isVisible(); });
    QTest::newRow("a key ends the key sheet")
        << "F1" << QKeySequence(Qt::Key_L) << WindowCheck([](MainWindow &w) {
               return !w.keySheet->isVisible() &&
                      w.currentCanvas->mouseMode != ImageCanvas::MouseLine;
           });
    QTest::newRow("F11 presenting view")
        << "" << QKeySequence(Qt::Key_F11)
        << WindowCheck([](MainWindow &w) { return w.isPresenting(); });
    QTest::newRow("F11 twice") << "F11" << QKeySequence(Qt::Key_F11)
                               << WindowCheck([](MainWindow &w) {
                                      return !w.isPresenting() && w.liveButton->isVisible();
                                  });
    QTest::newRow("Delete erases all")
        << "" << QKeySequence(Qt::Key_Delete) << WindowCheck([](MainWindow &w) {
               return !w.currentCanvas->layerDirty && !w.currentCanvas->canUndo();
           });
    QTest::newRow("R without a camera records nothing")
        << "" << QKeySequence(Qt::Key_R)
        << WindowCheck([](MainWindow &w) { return !w.isRecording(); });
}

// Each key does its command, wherever the focus is inside the window; the keys pressed first
// ("before") set the scene.
void TestMainWindow::keysDoTheirCommands()
{
    QFETCH(QString, before);
    QFETCH(QKeySequence, key);
    QFETCH(WindowCheck, done);
    // The live picture has something to save only with a camera.
    if (QTest::currentDataTag() == QLatin1String("S snapshot"))
        connectCamera();
    Config::setSnapshotMode(ImageCanvas::SnapshotSingle);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (const QString &first : before.split(QLatin1Char(','), Qt::SkipEmptyParts))
        QTest::keySequence(window.get(), QKeySequence(first));
    // A command that cannot be done says why in a message (Record without a camera).
    // The flag outlives every row's watch.
    static bool answered = false;
    answerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); },
                             &answered, 2000);
    // Delivered to the canvas, as after a click on the picture.
    QTest::keySequence(window->currentCanvas, key);
    QVERIFY(done(*window));
}

// Buttons never take the focus: Space after a click on Record neither stops the recording nor
// presses the button again; R stops it.
void TestMainWindow::spaceAfterRecordClickKeepsRecording()
{
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(window->isRecording());
    QVERIFY(!window->recordButton->hasFocus());
    QTest::keyClick(window.get(), Qt::Key_Space);
    QTest::keyClick(window->recordButton, Qt::Key_Space);
    QTest::keyClick(window->recordButton, Qt::Key_Return);
    QVERIFY(window->isRecording());
    QVERIFY(window->recordButton->isChecked());
    QTest::keyClick(window.get(), Qt::Key_R);
    QVERIFY(!window->isRecording());
    QVERIFY(!window->recordButton->isChecked());
    QVERIFY(!window->liveRecordButton->isChecked());
}

// While a text is typed on the picture its letters are text, not commands.
void TestMainWindow::keysTypedIntoTextAreText()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::keyClick(window.get(), Qt::Key_X);
    ImageCanvas *canvas = window->currentCanvas;
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QVERIFY(canvas->textEdit->isVisible());
    QTest::keyClicks(canvas->textEdit, QStringLiteral("SLT"));
    QCOMPARE(canvas->textEdit->toPlainText(), QStringLiteral("SLT"));
    QCOMPARE(canvas->mouseMode, ImageCanvas::MouseText);
    QCOMPARE(canvas->rotation, 0);
    QVERIFY(!canvas->snapshotActive);
}

void TestMainWindow::press(const QKeySequence &key)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keySequence(focus ? focus : window.get(), key);
}

void TestMainWindow::startTyping()
{
    press(QKeySequence(Qt::Key_X));
    ImageCanvas *canvas = window->currentCanvas;
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QVERIFY(canvas->textEdit->isVisible());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Q1"));
    QCOMPARE(canvas->textEdit->toPlainText(), QStringLiteral("Q1"));
}

void TestMainWindow::keysWorkAfterTheTextTool_data()
{
    QTest::addColumn<bool>("board");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<WindowCheck>("done");
    auto tool = [](ImageCanvas::MouseMode mode) {
        return WindowCheck([mode](MainWindow &w) { return w.currentCanvas->mouseMode == mode; });
    };
    auto inMode = [](int mode) {
        return WindowCheck([mode](MainWindow &w) { return w.mode == mode; });
    };
    auto scaled = [](double scale) {
        return WindowCheck(
            [scale](MainWindow &w) { return w.currentCanvas->zoomScale() == scale; });
    };
    struct Row
    {
        const char *name;
        bool liveOnly;
        bool camera;
        const char *before;
        QKeySequence key;
        WindowCheck done;
    };
    const Row rows[] = {
        {"F1 key sheet", false, false, "", QKeySequence(Qt::Key_F1),
         [](MainWindow &w) { return w.keySheet->isVisible(); }},
        {"? key sheet", false, false, "", QKeySequence(Qt::SHIFT | Qt::Key_Question),
         [](MainWindow &w) { return w.keySheet->isVisible(); }},
        {"F11 presenting view", false, false, "", QKeySequence(Qt::Key_F11),
         [](MainWindow &w) { return w.isPresenting(); }},
        {"Esc leaves the presenting view", false, false, "F11", QKeySequence(Qt::Key_Escape),
         [](MainWindow &w) { return !w.isPresenting(); }},
        {"+ zoom in", false, false, "", QKeySequence(Qt::Key_Plus), scaled(2)},
        {"- zoom out", false, false, "+,+", QKeySequence(Qt::Key_Minus), scaled(2)},
        {"0 best fit", false, false, "+", QKeySequence(Qt::Key_0), scaled(1)},
        // Zoomed in twice around the middle, the view starts half a picture in.
        {"Right pans", false, false, "+", QKeySequence(Qt::Key_Right),
         [](MainWindow &w) {
             return w.currentCanvas->viewportOffset.x() > w.currentCanvas->frameSize.width() / 2;
         }},
        {"Ctrl+Z takes the text back", false, false, "", QKeySequence(Qt::CTRL | Qt::Key_Z),
         [](MainWindow &w) { return !w.currentCanvas->canUndo() && w.currentCanvas->canRedo(); }},
        {"Delete erases the text", false, false, "", QKeySequence(Qt::Key_Delete),
         [](MainWindow &w) { return !w.currentCanvas->layerDirty; }},
        {"T turn", false, false, "", QKeySequence(Qt::Key_T),
         [](MainWindow &w) { return w.currentCanvas->rotation == 1; }},
        {"P pen", false, false, "", QKeySequence(Qt::Key_P), tool(ImageCanvas::MouseFreehand)},
        {"H highlighter", false, false, "", QKeySequence(Qt::Key_H),
         tool(ImageCanvas::MouseHighlighter)},
        {"E eraser", false, false, "", QKeySequence(Qt::Key_E), tool(ImageCanvas::MouseEraser)},
        {"L line", false, false, "", QKeySequence(Qt::Key_L), tool(ImageCanvas::MouseLine)},
        {"A arrow", false, false, "", QKeySequence(Qt::Key_A), tool(ImageCanvas::MouseArrow)},
        {"= zoom in", false, false, "", QKeySequence(Qt::Key_Equal), scaled(2)},
        {"W share", false, false, "", QKeySequence(Qt::Key_W),
         [](MainWindow &w) { return w.toolWindow && w.toolWindow->toolButton == w.shareButton; }},
        {"S snapshot", false, true, "", QKeySequence(Qt::Key_S),
         [](MainWindow &w) { return w.modeCanvas()->snapshotActive; }},
        {"R record", true, true, "", QKeySequence(Qt::Key_R),
         [](MainWindow &w) { return w.isRecording(); }},
        {"F freeze", true, false, "", QKeySequence(Qt::Key_F),
         [](MainWindow &w) { return w.liveCanvas->frozen; }},
        {"C compare", true, false, "", QKeySequence(Qt::Key_C),
         [](MainWindow &w) { return w.compareView->paneCount() == 2; }},
        {"Ctrl+1 live", false, false, "", QKeySequence(Qt::CTRL | Qt::Key_1), inMode(0)},
        {"Ctrl+2 film", false, false, "", QKeySequence(Qt::CTRL | Qt::Key_2), inMode(1)},
        {"Ctrl+3 photograph", false, false, "", QKeySequence(Qt::CTRL | Qt::Key_3), inMode(2)},
        {"Ctrl+4 drawing board", false, false, "", QKeySequence(Qt::CTRL | Qt::Key_4), inMode(3)},
    };
    for (const bool board : {false, true}) {
        for (const Row &row : rows) {
            if (board && row.liveOnly)
                continue;
            // A key for the mode already shown would change nothing.
            if (row.key == QKeySequence(board ? Qt::CTRL | Qt::Key_4 : Qt::CTRL | Qt::Key_1))
                continue;
            QTest::addRow("%s, %s", board ? "drawing board" : "live", row.name)
                << board << (row.camera && !board) << QString::fromLatin1(row.before) << row.key
                << row.done;
        }
    }
}

// Once the text is burned in by a click beside it, the keys are commands again: the editor that
// has gone gives the keyboard back to the picture.
void TestMainWindow::keysWorkAfterTheTextTool()
{
    QFETCH(bool, board);
    QFETCH(bool, camera);
    QFETCH(QString, before);
    QFETCH(QKeySequence, key);
    QFETCH(WindowCheck, done);
    if (camera)
        connectCamera();
    Config::setSnapshotMode(ImageCanvas::SnapshotSingle);
    Config::setSnapshotPath(folder.path());
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    if (board)
        press(QKeySequence(Qt::CTRL | Qt::Key_4));
    QCOMPARE(window->mode, board ? int(MainWindow::ModeDrawingBoard) : int(MainWindow::ModeLive));
    for (const QString &first : before.split(QLatin1Char(','), Qt::SkipEmptyParts))
        press(QKeySequence(first));
    startTyping();
    if (QTest::currentTestFailed())
        return;
    ImageCanvas *canvas = window->currentCanvas;
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 250));
    QVERIFY(canvas->textEdit->isHidden());
    QVERIFY(canvas->canUndo());
    QVERIFY(QApplication::focusWidget() != canvas->textEdit);

    press(key);
    QVERIFY(done(*window));
    QCOMPARE(canvas->textEdit->toPlainText(), QStringLiteral("Q1"));
}

// Esc while typing burns the text in and ends the editing, and does nothing else: the
// presenting view stays until the next Esc.
void TestMainWindow::escapeWhileTypingBurnsTheText()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    press(QKeySequence(Qt::Key_F11));
    QVERIFY(window->isPresenting());
    startTyping();
    if (QTest::currentTestFailed())
        return;
    ImageCanvas *canvas = window->currentCanvas;
    press(QKeySequence(Qt::Key_Escape));
    QVERIFY(canvas->textEdit->isHidden());
    QVERIFY(canvas->layerDirty);
    QCOMPARE(canvas->undoDepth(), 1);
    QVERIFY(window->isPresenting());
    QCOMPARE(canvas->mouseMode, ImageCanvas::MouseText);
    press(QKeySequence(Qt::Key_Escape));
    QVERIFY(!window->isPresenting());
    // A click opens a new, empty editor.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(120, 140));
    QVERIFY(canvas->textEdit->isVisible());
    QVERIFY(canvas->textEdit->toPlainText().isEmpty());
    QCOMPARE(canvas->undoDepth(), 1);
}

void TestMainWindow::tooltipsNameTheKeys_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tip");
    QTest::newRow("snapshot") << "snapshotButton"
                              << "Take snapshot (S)";
    QTest::newRow("record") << "recordButton"
                            << "Record video (R)";
    QTest::newRow("live bar record") << "liveRecordButton"
                                     << "Record video (R)";
    QTest::newRow("undo") << "undoButton"
                          << "Undo (Ctrl+Z)";
    QTest::newRow("redo") << "redoButton"
                          << "Redo (Ctrl+Shift+Z)";
    QTest::newRow("erase all") << "eraseAllButton"
                               << "Erase all (Del)";
    QTest::newRow("highlighter") << "highlighterButton"
                                 << "Highlighter (H)\nHold or click again for colours and widths";
    QTest::newRow("pen") << "freehandButton"
                         << "Freehand (P)\nHold or click again for colours and widths";
    QTest::newRow("rectangle") << "rectangleButton"
                               << "Rectangle\nHold or click again for colours and widths";
    QTest::newRow("eraser") << "eraseButton"
                            << "Eraser (E)\nHold or click again for widths";
    QTest::newRow("text") << "textButton"
                          << "Text (X)\nHold or click again for the font, colour and size";
    QTest::newRow("zoom in") << "zoomInButton"
                             << "Zoom in (+)";
    QTest::newRow("print") << "printButton"
                           << "Print (Ctrl+P)";
    QTest::newRow("mode") << "drawingBoardButton"
                          << "Drawing Board (Ctrl+4)";
    QTest::newRow("film play") << "filmPlayButton"
                               << "Play (Space)";
    QTest::newRow("next photograph") << "photographNextButton"
                                     << "Next photograph (Right)";
    QTest::newRow("film open") << "filmOpenButton"
                               << "Open film";
}

void TestMainWindow::tooltipsNameTheKeys()
{
    QFETCH(QString, button);
    QFETCH(QString, tip);
    const std::map<QString, ImageButton *> buttons = {
        {"snapshotButton", window->snapshotButton},
        {"recordButton", window->recordButton},
        {"liveRecordButton", window->liveRecordButton},
        {"undoButton", window->undoButton},
        {"redoButton", window->redoButton},
        {"eraseAllButton", window->eraseAllButton},
        {"highlighterButton", window->highlighterButton},
        {"freehandButton", window->freehandButton},
        {"rectangleButton", window->rectangleButton},
        {"eraseButton", window->eraseButton},
        {"textButton", window->textButton},
        {"zoomInButton", window->zoomInButton},
        {"printButton", window->printButton},
        {"drawingBoardButton", window->drawingBoardButton},
        {"filmPlayButton", window->filmPlayButton},
        {"photographNextButton", window->photographNextButton},
        {"filmOpenButton", window->filmOpenButton}};
    QCOMPARE(buttons.at(button)->toolTip(), tip);
    QCOMPARE(buttons.at(button)->focusPolicy(), Qt::NoFocus);
}

void TestMainWindow::escapeClosesToolWindows_data()
{
    QTest::addColumn<bool>("about");
    QTest::newRow("settings") << false;
    QTest::newRow("about") << true;
}

// Esc in the settings or about window closes it as Cancel would; Esc in the main window closes
// the tool window open there.
void TestMainWindow::escapeClosesToolWindows()
{
    QFETCH(bool, about);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(about ? window->aboutButton : window->settingsButton, Qt::LeftButton);
    QPointer<ToolWindow> tool = window->toolWindow;
    QVERIFY(tool);
    QVERIFY(tool->isVisible());
    QTest::keyClick(tool.data(), Qt::Key_Escape);
    QVERIFY(tool);
    QVERIFY(!tool->isVisible());

    QTest::mouseClick(about ? window->aboutButton : window->settingsButton, Qt::LeftButton);
    tool = window->toolWindow;
    QVERIFY(tool && tool->isVisible());
    QTest::keyClick(window->currentCanvas, Qt::Key_Escape);
    QVERIFY(!tool);
    QVERIFY(!window->toolWindow);
}

void TestMainWindow::escapeCancelsTheShapeBeingDragged()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ImageCanvas *canvas = window->currentCanvas;
    QTest::keyClick(window.get(), Qt::Key_L);
    const QImage before = canvas->drawingLayer.copy();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QMouseEvent drag(QEvent::MouseMove, QPointF(300, 200), canvas->mapToGlobal(QPoint(300, 200)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drag);
    QVERIFY(canvas->drawingLayer != before);
    QTest::keyClick(canvas, Qt::Key_Escape);
    QCOMPARE(canvas->drawingLayer, before);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QCOMPARE(canvas->drawingLayer, before);
    QVERIFY(!window->undoButton->isEnabled());
}

// Undo and redo act on the current canvas only; their buttons are shown and enabled as its
// history allows; the keys do what the buttons do.
void TestMainWindow::undoRedoPerCanvasWithButtonsAndKeys()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ImageCanvas *canvas = window->currentCanvas;
    QVERIFY(window->undoButton->isVisible());
    QVERIFY(!window->undoButton->isEnabled());
    QVERIFY(!window->redoButton->isEnabled());
    const QImage blank = canvas->drawingLayer.copy();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QMouseEvent drag(QEvent::MouseMove, QPointF(300, 200), canvas->mapToGlobal(QPoint(300, 200)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drag);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    const QImage drawn = canvas->drawingLayer.copy();
    QVERIFY(drawn != blank);
    QTRY_VERIFY(window->undoButton->isEnabled());
    QVERIFY(!window->redoButton->isEnabled());

    clickMode(window->filmButton);
    QVERIFY(!window->undoButton->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    clickMode(window->liveButton);
    QCOMPARE(canvas->drawingLayer, drawn);
    QVERIFY(window->undoButton->isEnabled());

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(canvas->drawingLayer, blank);
    QVERIFY(!window->undoButton->isEnabled());
    QVERIFY(window->redoButton->isEnabled());
    QVERIFY(window->redoButton->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(canvas->drawingLayer, drawn);
    QTest::mouseClick(window->undoButton, Qt::LeftButton);
    QCOMPARE(canvas->drawingLayer, blank);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(canvas->drawingLayer, drawn);
    QTest::mouseClick(window->eraseAllButton, Qt::LeftButton);
    QCOMPARE(canvas->drawingLayer, blank);
    QTest::mouseClick(window->undoButton, Qt::LeftButton);
    QCOMPARE(canvas->drawingLayer, drawn);
    QVERIFY(canvas->layerDirty);
}

// A snapshot taken after an undo shows the drawing as it is then: without the undone stroke.
void TestMainWindow::snapshotAfterUndoLacksTheStroke()
{
    Config::setSnapshotMode(ImageCanvas::SnapshotSingle);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickMode(window->drawingBoardButton);
    ImageCanvas *board = window->drawingBoardCanvas;
    board->lineColor = Qt::red;
    board->lineWidth = 12;
    QTest::keyClick(window.get(), Qt::Key_L);
    const QPoint from(board->width() / 4, board->height() / 2);
    const QPoint to(board->width() * 3 / 4, board->height() / 2);
    QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), board->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(board, &drag);
    QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, to);

    auto snapshotInto = [&](const QString &name, QImage *picture) {
        QDir place(folder.filePath(name));
        place.mkpath(QStringLiteral("."));
        Config::setSnapshotPath(place.absolutePath());
        QTest::keyClick(window.get(), Qt::Key_S);
        QTRY_VERIFY_WITH_TIMEOUT(!place.entryList({QStringLiteral("*.jpg")}).isEmpty(), 5000);
        const QString file = place.filePath(place.entryList({QStringLiteral("*.jpg")}).first());
        QTRY_VERIFY_WITH_TIMEOUT(picture->load(file), 5000);
    };
    QImage withStroke;
    snapshotInto(QStringLiteral("with"), &withStroke);
    QVERIFY(!withStroke.isNull());
    const QPoint middle(withStroke.width() / 2, withStroke.height() / 2);
    QVERIFY2(qRed(withStroke.pixel(middle)) > 200 && qGreen(withStroke.pixel(middle)) < 80,
             qPrintable(QColor(withStroke.pixel(middle)).name()));

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QImage undone;
    snapshotInto(QStringLiteral("undone"), &undone);
    QVERIFY(!undone.isNull());
    QVERIFY2(qGreen(undone.pixel(middle)) > 230, qPrintable(QColor(undone.pixel(middle)).name()));
}

// Arrows pan a zoomed picture; unzoomed in photograph mode they step through the folder.
void TestMainWindow::arrowsPanOrStepPhotographs()
{
    QDir photos(folder.filePath(QStringLiteral("arrows")));
    QVERIFY(photos.mkpath(QStringLiteral(".")));
    for (int n = 1; n <= 3; ++n) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(n * 60, 200, 200));
        QVERIFY(image.save(photos.filePath(QStringLiteral("p%1.png").arg(n))));
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ImageCanvas *live = window->liveCanvas;
    QTest::keyClick(window.get(), Qt::Key_Plus);
    const QPoint centred = live->viewportOffset;
    QTest::keyClick(window.get(), Qt::Key_Right);
    QCOMPARE(live->viewportOffset, centred + QPoint(live->frameSize.width() / 10, 0));
    QTest::keyClick(window.get(), Qt::Key_Up);
    QCOMPARE(live->viewportOffset,
             centred + QPoint(live->frameSize.width() / 10, -live->frameSize.height() / 10));

    clickMode(window->photographButton);
    bool answered = false;
    pickFile(photos.filePath(QStringLiteral("p1.png")), &answered);
    QTest::mouseClick(window->photographOpenButton, Qt::LeftButton);
    QVERIFY(answered);
    QCOMPARE(window->photographIndexLabel->text(), QStringLiteral("1/3"));
    QTest::keyClick(window.get(), Qt::Key_Right);
    QCOMPARE(window->photographIndexLabel->text(), QStringLiteral("2/3"));
    QTest::keyClick(window.get(), Qt::Key_Left);
    QCOMPARE(window->photographIndexLabel->text(), QStringLiteral("1/3"));
    QTest::keyClick(window.get(), Qt::Key_Space);
    QVERIFY(window->photographPlayButton->isChecked());
    QTest::keyClick(window.get(), Qt::Key_Space);
    QVERIFY(!window->photographPlayButton->isChecked());
}

// The presenting view: the canvas fills the screen, a stroke lands under the pointer, the panel
// comes at the left edge, and Esc brings the window back as it was.
void TestMainWindow::presentingView()
{
    window->move(120, 40);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect before = window->geometry();
    QTest::keyClick(window.get(), Qt::Key_F11);
    QVERIFY(window->isPresenting());
    const QRect screen = window->screen()->geometry();
    QTRY_COMPARE(window->geometry(), screen);
    QCOMPARE(window->canvasStack->geometry(), window->rect());
    QVERIFY(!window->panel->isVisible());
    QVERIFY(!window->liveControl->isVisible());
    QVERIFY(!window->liveButton->isVisible());

    ImageCanvas *canvas = window->currentCanvas;
    QTest::keyClick(window.get(), Qt::Key_L);
    const QPoint from(canvas->width() / 3, canvas->height() / 2);
    const QPoint to(canvas->width() * 2 / 3, canvas->height() / 2);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drag);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    // The layer point under the middle of the stroke, through the picture's letterboxing.
    const QPoint middle((from.x() + to.x()) / 2, from.y());
    const QPoint onPicture = canvas->transformMousePoint(middle);
    const QImage layer = canvas->drawingLayer;
    const double f = double(layer.width()) / canvas->frameSize.width();
    bool hit = false;
    for (int dy = -2; dy <= 2; ++dy)
        hit = hit || qAlpha(layer.pixel(int(onPicture.x() * f), int(onPicture.y() * f) + dy)) > 0;
    QVERIFY(hit);

    QMouseEvent nearEdge(QEvent::MouseMove, QPointF(3, 200), window->mapToGlobal(QPoint(3, 200)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &nearEdge);
    QVERIFY(window->panel->isVisible());
    QCOMPARE(window->panel->pos(), QPoint(0, 0));
    // It stays while a tool window is open, and goes a while after the pointer left it.
    const QPoint away(canvas->width() / 2, canvas->height() / 2);
    QCursor::setPos(canvas->mapToGlobal(away));
    QTest::mouseClick(window->settingsButton, Qt::LeftButton);
    QVERIFY(window->toolWindow && window->toolWindow->isVisible());
    QMouseEvent leave(QEvent::MouseMove, QPointF(away), canvas->mapToGlobal(away), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &leave);
    QTest::qWait(MainWindow::PANEL_HIDE_DELAY + 300);
    QVERIFY(window->panel->isVisible());
    window->toolWindow->close();
    QApplication::sendEvent(canvas, &leave);
    QTRY_VERIFY_WITH_TIMEOUT(!window->panel->isVisible(), MainWindow::PANEL_HIDE_DELAY + 2000);

    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(!window->isPresenting());
    QTRY_COMPARE(window->geometry(), before);
    QVERIFY(window->panel->isVisible());
    QCOMPARE(window->panel->pos(), QPoint(40, 30));
    QVERIFY(window->liveControl->isVisible());
    QVERIFY(window->liveButton->isVisible());
    QCOMPARE(window->minimumSize(), QSize(800, 640));

    // A double click on the picture with the hand tool goes there too.
    window->currentCanvas->setMouseMode(ImageCanvas::MouseHand);
    QTest::mouseDClick(window->currentCanvas, Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
    QVERIFY(window->isPresenting());
}

// A key typed into a field of a tool window is the field's.
void TestMainWindow::keysInAToolWindowFieldAreTheField()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(window->settingsButton, Qt::LeftButton);
    QVERIFY(window->toolWindow);
    QComboBox *combo = nullptr;
    for (QComboBox *candidate : window->toolWindow->findChildren<QComboBox *>())
        combo = candidate->isEnabled() ? candidate : combo;
    QVERIFY(combo);
    QTest::keyClick(combo, Qt::Key_T);
    QTest::keyClick(combo, Qt::Key_Delete);
    QCOMPARE(window->currentCanvas->rotation, 0);
    QVERIFY(window->toolWindow);
    // Outside a field the tool window passes the keys on to the picture.
    QTest::keyClick(window->toolWindow, Qt::Key_T);
    QCOMPARE(window->currentCanvas->rotation, 1);
}

// The key sheet and the tooltips speak the program's language.
void TestMainWindow::keySheetAndTooltipsInTheLanguage()
{
    window.reset();
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("Orbiq_de"), QStringLiteral(":/translations")));
    QCoreApplication::installTranslator(&translator);
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    const QString sheet = window->keySheet->text();
    const QString undoTip = window->undoButton->toolTip();
    const QString highlighterTip = window->highlighterButton->toolTip();
    const QString textTip = window->textButton->toolTip();
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(sheet.contains(QStringLiteral("Zeichenwerkzeuge: halten oder erneut klicken")),
             qPrintable(sheet));
    QVERIFY2(highlighterTip.endsWith(QStringLiteral("\nHalten oder erneut klicken für Farben und "
                                                    "Strichstärken")),
             qPrintable(highlighterTip));
    QVERIFY2(textTip.endsWith(QStringLiteral("\nHalten oder erneut klicken für Schrift, Farbe und "
                                             "Größe")),
             qPrintable(textTip));
    QVERIFY2(sheet.contains(QStringLiteral("Tasten")) &&
                 sheet.contains(QStringLiteral("Rückgängig")) &&
                 sheet.contains(QStringLiteral("Präsentationsansicht")),
             qPrintable(sheet));
    QVERIFY2(undoTip.startsWith(QStringLiteral("Rückgängig (")), qPrintable(undoTip));
    QVERIFY2(highlighterTip.startsWith(QStringLiteral("Textmarker (")), qPrintable(highlighterTip));
    // The next click hides the sheet and does nothing else.
    QTest::mouseClick(window->currentCanvas, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QVERIFY(!window->keySheet->isVisible());
    QVERIFY(!window->undoButton->isEnabled());
}

void TestMainWindow::keySheetFitsWithinThePicture_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    for (const char *language : {"en", "de", "es", "fr", "ja", "ru", "zh-tw"}) {
        // A 1280 x 800 screen filled, the window's first size on it, its size before that
        // and its smallest.
        for (const QSize &size :
             {QSize(1280, 800), QSize(1152, 720), QSize(938, 680), QSize(800, 640)}) {
            QTest::addRow("%s %dx%d", language, size.width(), size.height())
                << QString::fromLatin1(language) << size;
        }
    }
}

// The sheet stands within the picture, clear of the bottom bar, and its whole text shows: laid
// out again at the sheet's own width, nothing runs past its edges.
void TestMainWindow::keySheetFitsWithinThePicture()
{
    QFETCH(QString, language);
    QFETCH(QSize, size);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("Orbiq_") + language, QStringLiteral(":/translations")));
    QCoreApplication::installTranslator(&translator);
    const auto removeTranslator =
        qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->resize(size);
    QTRY_COMPARE(window->size(), size);

    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), Qt::Key_F1);
    QLabel *sheet = window->keySheet;
    QVERIFY(sheet->isVisible());
    const QRect picture = window->canvasStack->geometry();
    QVERIFY2(picture.contains(sheet->geometry()),
             qPrintable(QStringLiteral("%1 %2x%3 at %4,%5 over a picture of %6x%7 at %8,%9")
                            .arg(language)
                            .arg(sheet->width())
                            .arg(sheet->height())
                            .arg(sheet->x())
                            .arg(sheet->y())
                            .arg(picture.width())
                            .arg(picture.height())
                            .arg(picture.x())
                            .arg(picture.y())));
    QVERIFY(sheet->geometry().bottom() < window->liveControl->y());

    // Laid out again at its own width, the sheet's text takes no more than its height, and no
    // word runs past its edge.
    QVERIFY2(sheet->heightForWidth(sheet->width()) <= sheet->height(),
             qPrintable(QStringLiteral("%1 high in %2")
                            .arg(sheet->heightForWidth(sheet->width()))
                            .arg(sheet->height())));
    QTextDocument text;
    text.setDefaultFont(sheet->font());
    text.setHtml(sheet->text());
    const int inside = sheet->contentsRect().width();
    text.setTextWidth(inside);
    QVERIFY2(text.idealWidth() <= inside,
             qPrintable(QStringLiteral("%1 wide in %2").arg(text.idealWidth()).arg(inside)));
    // The first and the last command are both on it.
    for (const char *description : {"Presenting view", "Show the keys"}) {
        const QString translated = QCoreApplication::translate("MainWindow", description);
        QVERIFY2(text.toPlainText().contains(translated), qPrintable(translated));
    }
}

void TestMainWindow::closeAsksOnlyWithSomethingAtStake_data()
{
    QTest::addColumn<QString>("stake");
    QTest::addColumn<QString>("concern");
    QTest::addColumn<bool>("yes");
    QTest::newRow("nothing at stake") << ""
                                      << "" << false;
    QTest::newRow("drawing in live mode") << "live drawing"
                                          << "" << false;
    QTest::newRow("sharing, no") << "sharing"
                                 << "being shared" << false;
    QTest::newRow("sharing, yes") << "sharing"
                                  << "being shared" << true;
    QTest::newRow("recording, no") << "recording"
                                   << "recording is running" << false;
    QTest::newRow("recording, yes") << "recording"
                                    << "recording is running" << true;
    QTest::newRow("drawing on a photograph, no") << "photograph drawing"
                                                 << "on the photograph" << false;
    QTest::newRow("drawing on a photograph, yes") << "photograph drawing"
                                                  << "on the photograph" << true;
    QTest::newRow("drawing board, no") << "board drawing"
                                       << "on the drawing board" << false;
    QTest::newRow("drawing board, yes") << "board drawing"
                                        << "on the drawing board" << true;
    QTest::newRow("drawing board, in German")
        << "board drawing"
        << "Tavolux schließen?\nDie Zeichnung auf der Tafel" << false;
}

// The window's close: with a share, a recording or a drawing on a still it asks once and closes
// only on Yes; with nothing at stake (a note on the live picture goes with the picture) it closes
// at once, without a question.
void TestMainWindow::closeAsksOnlyWithSomethingAtStake()
{
    QFETCH(QString, stake);
    QFETCH(QString, concern);
    QFETCH(bool, yes);

    QTranslator german;
    if (QTest::currentDataTag() == QByteArray("drawing board, in German")) {
        QVERIFY(german.load(QStringLiteral("Orbiq_de"), QStringLiteral(":/translations")));
        QCoreApplication::installTranslator(&german);
    }
    const auto removeTranslator = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
    if (stake == QLatin1String("recording"))
        connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const auto drawStroke = [](QWidget *canvas) {
        const QPoint from = canvas->rect().center();
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        for (int step = 1; step <= 10; ++step) {
            const QPoint point = from + QPoint(step * 4, step * 2);
            QMouseEvent move(QEvent::MouseMove, point, canvas->mapToGlobal(point), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(canvas, &move);
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 20));
    };
    if (stake == QLatin1String("sharing")) {
        QVERIFY(window->startSharing(0));
    } else if (stake == QLatin1String("recording")) {
        QTest::mouseClick(window->recordButton, Qt::LeftButton);
        QVERIFY(window->isRecording());
    } else if (stake == QLatin1String("live drawing")) {
        drawStroke(window->liveCanvas);
        QVERIFY(window->liveCanvas->canUndo());
    } else if (stake == QLatin1String("photograph drawing")) {
        QDir photos(folder.filePath(QStringLiteral("close")));
        QVERIFY(photos.mkpath(QStringLiteral(".")));
        QImage page(200, 150, QImage::Format_RGB32);
        page.fill(Qt::white);
        QVERIFY(page.save(photos.filePath(QStringLiteral("page.png"))));
        QVERIFY(window->openPath(photos.path()));
        QTRY_COMPARE(window->photographIndexLabel->text(), QStringLiteral("1/1"));
        QTest::mouseClick(window->freehandButton, Qt::LeftButton);
        drawStroke(window->photographCanvas);
        QVERIFY(window->photographCanvas->canUndo());
        // Back in live mode the drawing is still there to lose.
        clickMode(window->liveButton);
    } else if (stake == QLatin1String("board drawing")) {
        clickMode(window->drawingBoardButton);
        QTest::mouseClick(window->freehandButton, Qt::LeftButton);
        drawStroke(window->drawingBoardCanvas);
        QVERIFY(window->drawingBoardCanvas->canUndo());
    }

    // The question opens within the close itself: the helper looks once, while it is open.
    bool answered = false;
    QString question;
    answerModal<QMessageBox>(
        [&](QMessageBox *box) {
            question = box->text() + QLatin1Char('\n') + box->informativeText();
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        },
        &answered, 0);
    const bool closed = window->close();
    const bool asked = !concern.isEmpty();
    QCOMPARE(answered, asked);
    if (asked)
        QVERIFY2(question.contains(concern), qPrintable(question));
    QCOMPARE(closed, !asked || yes);
    QCOMPARE(window->isVisible(), asked && !yes);
    if (stake == QLatin1String("recording"))
        QCOMPARE(window->isRecording(), true);
}

void TestMainWindow::spacePlaysAndPausesTheFilm()
{
    const QString film = makeFilm(QStringLiteral("space.mov"));
    QVERIFY(!film.isEmpty());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::keyClick(window.get(), Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(window->mode, 1);
    bool answered = false;
    pickFile(film, &answered);
    QTest::mouseClick(window->filmOpenButton, Qt::LeftButton);
    QVERIFY(answered);
    QVERIFY(window->filmSource->isLoaded());
    const bool playing = window->filmSource->isPlaying();
    QTest::keyClick(window.get(), Qt::Key_Space);
    QCOMPARE(window->filmSource->isPlaying(), !playing);
    QTest::keyClick(window.get(), Qt::Key_Space);
    QCOMPARE(window->filmSource->isPlaying(), playing);
}

// Ctrl+P is the print command: its dialog (the print dialog, or the error box on a system
// without printers) comes up.
void TestMainWindow::printKeyPrints()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::keyClick(window.get(), Qt::Key_L);
    bool answered = false;
    answerModal<QDialog>([](QDialog *dialog) { dialog->reject(); }, &answered);
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(answered);
    // Not taken for P, the pen.
    QCOMPARE(window->currentCanvas->mouseMode, ImageCanvas::MouseLine);
}

void TestMainWindow::intervalScaleKeepsClearOfTheBrand_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("besideTheBar");
    QTest::newRow("fresh size") << 938 << false;
    QTest::newRow("wide") << 1400 << true;
}

// The slide-show interval's slider and scale never cover the brand in the frame's bottom-right
// corner; where there is room they stand right of the photograph bar.
void TestMainWindow::intervalScaleKeepsClearOfTheBrand()
{
    QFETCH(int, width);
    QFETCH(bool, besideTheBar);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->resize(width, 680);
    QTRY_COMPARE(window->width(), width);
    clickMode(window->photographButton);
    QTest::mouseClick(window->photographIntervalButton, Qt::LeftButton);
    QVERIFY(window->intervalScale->isVisible());
    const QRect brand(width - 204, 680 - 81, 204, 81);
    QVERIFY(!window->intervalScale->geometry().intersects(brand));
    QVERIFY(!window->intervalSlider->geometry().intersects(brand));
    const QRect bar = window->photographControl->geometry();
    QCOMPARE(window->intervalScale->x() == bar.right() + 1 + 10, besideTheBar);
    QVERIFY(!window->intervalScale->geometry().intersects(bar));
}

// A recording that ends by itself says why and where its movie went, and the clock on the live
// picture stops even while another mode is shown.
void TestMainWindow::recordingThatEndsByItselfIsSaid_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("why");
    QTest::newRow("camera lost") << false << "The camera was lost, so the recording has stopped.";
    QTest::newRow("disk full") << true << "The disk is full, so the recording has stopped.";
}

void TestMainWindow::recordingThatEndsByItselfIsSaid()
{
    QFETCH(bool, diskFull);
    QFETCH(QString, why);
    if (!haveTool(QStringLiteral("gst-discoverer-1.0")))
        QSKIP("gst-discoverer-1.0 is not installed");
    // A small disk of the test's own, filled up once the recording runs.
    const QString disk = folder.filePath(QStringLiteral("small disk"));
    QVERIFY(QDir().mkpath(disk));
    struct Unmount
    {
        QString point;
        ~Unmount()
        {
            if (!point.isEmpty())
                QProcess::execute(QStringLiteral("umount"), {point});
        }
    } unmount;
    if (diskFull && qEnvironmentVariableIsSet("TAVOLUX_DISK_FULL_APART"))
        QSKIP("runs as a CTest row of its own, test_mainwindow_diskfull");
    if (diskFull) {
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=32m"), QStringLiteral("tmpfs"), disk}) != 0)
            QSKIP("cannot mount a small disk here: needs root, or a user namespace, which "
                  "this kernel refuses");
        unmount.point = disk;
        Config::setRecordPath(disk);
    }
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QString text;
    bool told = false;
    answerModal<QMessageBox>(
        [&](QMessageBox *box) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        },
        &told, 60000);
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(window->isRecording());
    OSDProcessor *liveOsd = window->osdProcessors.value(window->liveCanvas);
    QVERIFY(liveOsd->recordTimer.isValid());
    clickMode(window->filmButton);
    const int before = int(FakeUvc::deliveredFrames().size());
    QTRY_VERIFY_WITH_TIMEOUT(int(FakeUvc::deliveredFrames().size()) >= before + 15, 10000);
    if (diskFull) {
        QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(64 * 1024, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    if (!diskFull) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^video frame time")));
        QTest::ignoreMessage(QtWarningMsg, "disconnect device");
        window->checkFrameInterval(7000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(told, 60000);
    QVERIFY(!window->isRecording());
    QVERIFY(!liveOsd->recordTimer.isValid());
    const QString movie = window->liveSource->recordFile();
    QCOMPARE(text, why + QStringLiteral("\nThe movie was saved to %1.").arg(movie));
    // The part already written plays.
    QVERIFY2(discover(movie).readable, qPrintable(discover(movie).report));
}

// The recording's folder deleted while it records: the movie is saved whole all the same, into
// the folder made again, and the end of the recording says where.
void TestMainWindow::recordingFolderDeletedDuringRecording()
{
    if (!haveTool(QStringLiteral("gst-discoverer-1.0")))
        QSKIP("gst-discoverer-1.0 is not installed");
    const QString videos = folder.filePath(QStringLiteral("lesson videos"));
    QVERIFY(QDir().mkpath(videos));
    Config::setRecordPath(videos);
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(window->isRecording());
    const QString movie = window->liveSource->recordFile();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(movie).size() > 0, 10000);
    QTest::qWait(1000);
    QVERIFY(QDir(videos).removeRecursively());
    QTest::qWait(1000);

    QString text;
    bool told = false;
    answerModal<QMessageBox>(
        [&](QMessageBox *box) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        },
        &told);
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QTRY_VERIFY(told);
    QCOMPARE(text, QStringLiteral("The recording's folder was deleted during the recording.\n"
                                  "The movie was saved to %1.")
                       .arg(movie));
    const Movie saved = discover(movie);
    QVERIFY2(saved.readable, qPrintable(saved.report));
    QVERIFY2(saved.seconds > 1.5, qPrintable(QString::number(saved.seconds)));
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

// The bounding box of the layer's mostly opaque pixels, as parts of its width and height.
static QRectF layerInk(const QImage &layer)
{
    QRect box;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            if (qAlpha(layer.pixel(x, y)) > 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    if (box.isEmpty())
        return QRectF();
    return QRectF(double(box.left()) / layer.width(), double(box.top()) / layer.height(),
                  double(box.width()) / layer.width(), double(box.height()) / layer.height());
}

// Drawing on the page, then Settings, another resolution, Yes and OK: the picture comes back at
// the new size with the drawing where it was on the page, and Undo still takes it back.
void TestMainWindow::drawingSurvivesAResolutionChange()
{
    connectCamera([](FakeUvc::Camera &camera) {
        camera.mjpegSizes = {QSize(1024, 768), QSize(1920, 1080)};
        camera.framesPerSecond = 10;
    });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ImageCanvas *live = window->liveCanvas;
    QTRY_COMPARE_WITH_TIMEOUT(live->currentImage().size(), QSize(1024, 768), 10000);

    QTest::mouseClick(window->rectangleButton, Qt::LeftButton);
    const QPoint from(live->width() * 4 / 10, live->height() * 3 / 10);
    const QPoint to(live->width() * 6 / 10, live->height() * 5 / 10);
    QTest::mousePress(live, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, live->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(live, &move);
    QTest::mouseRelease(live, Qt::LeftButton, Qt::NoModifier, to);
    QRectF before;
    {
        QMutexLocker locker(&live->mutex);
        before = layerInk(live->drawingLayer);
    }
    QVERIFY(!before.isNull());
    QVERIFY(window->undoButton->isEnabled());

    QTest::mouseClick(window->settingsButton, Qt::LeftButton);
    auto *settings = qobject_cast<SettingsToolWindow *>(window->toolWindow);
    QVERIFY(settings);
    const int large = settings->resolutionCombo->findText(QStringLiteral("1920 x 1080"));
    QVERIFY(large >= 0);
    bool asked = false;
    answerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); },
                             &asked);
    settings->resolutionCombo->setCurrentIndex(large);
    QTRY_VERIFY(asked);
    ImageButton *ok = nullptr;
    for (ImageButton *button : settings->findChildren<ImageButton *>()) {
        if (button->text() == QStringLiteral("OK"))
            ok = button;
    }
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(live->currentImage().size(), QSize(1920, 1080), 15000);

    QRectF after;
    {
        QMutexLocker locker(&live->mutex);
        QCOMPARE(live->drawingLayer.size(), QSize(1920, 1080));
        after = layerInk(live->drawingLayer);
    }
    QVERIFY2(!after.isNull(), "the drawing is gone");
    const double dx = 4.0 / 1920;
    const double dy = 4.0 / 1080;
    QVERIFY2(
        qAbs(after.left() - before.left()) <= dx && qAbs(after.right() - before.right()) <= dx &&
            qAbs(after.top() - before.top()) <= dy && qAbs(after.bottom() - before.bottom()) <= dy,
        "the drawing moved on the page");
    QVERIFY2(window->undoButton->isEnabled(), "Undo is greyed");
    QTest::mouseClick(window->undoButton, Qt::LeftButton);
    QMutexLocker locker(&live->mutex);
    QVERIFY2(layerInk(live->drawingLayer).isNull(), "undo left the drawing");
}

// A recording folder that takes no file: the record press ends up unchecked, with no clock, and
// nothing left that claims to record.
void TestMainWindow::failedRebuildShowsNoRecording()
{
    connectCamera();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // A folder that exists and that no user, root included, can write into.
    Config::setRecordPath(QStringLiteral("/proc"));
    bool told = false;
    answerModal<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); },
                             &told);
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QTRY_VERIFY(told);
    QVERIFY(!window->isRecording());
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
    QVERIFY(window->isRecording());
    QTest::qWait(1000);

    const int before = int(FakeUvc::deliveredFrames().size());
    QThread::sleep(6);
    // The camera went on delivering meanwhile (30 frames a second).
    QVERIFY(int(FakeUvc::deliveredFrames().size()) >= before + 100);
    // The frames queued during the stall and two watchdog ticks are handled.
    QTest::qWait(2500);
    QVERIFY(window->isRecording());
    QVERIFY(window->recordButton->isChecked());
    QVERIFY(window->liveSource->isRecording());
    QVERIFY(window->liveSource->isExist());

    QSignalSpy saved(window->liveSource, SIGNAL(recordingSaved()));
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(!window->isRecording());
    QVERIFY(saved.wait(30000));
    const Movie movie = discover(window->liveSource->recordFile());
    QVERIFY2(movie.readable, qPrintable(movie.report));
    // One second before the stall, six in it, two and a half after.
    QVERIFY2(movie.seconds > 8.0, qPrintable(QString::number(movie.seconds)));
}

// The recording clock reads 00:00:01 one second after the click, as the movie counts: not from
// the moment the stream was built again and the writer runs, which takes a while of its own
// (here a camera whose stop takes most of a second).
void TestMainWindow::recordingClockCountsFromTheCommand()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    const int stopMillis = 800;
    connectCamera([](FakeUvc::Camera &camera) { camera.stopMillis = stopMillis; });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    OSDProcessor *liveOsd = window->osdProcessors.value(window->liveCanvas);
    QElapsedTimer sinceClick;
    sinceClick.start();
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(window->isRecording());
    QTRY_VERIFY_WITH_TIMEOUT(sinceClick.elapsed() >= 1200, 5000);
    QVERIFY2(liveOsd->recordTimer.elapsed() >= 1000,
             qPrintable(QString::number(liveOsd->recordTimer.elapsed())));
    QVERIFY(liveOsd->recordingClock() != QStringLiteral("00:00:00"));
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(!window->isRecording());
    QVERIFY(liveOsd->recordingClock().isEmpty());
}

// A recording without sound says so on the recording overlay for as long as it lasts, in the
// words of the choice made in the settings.
void TestMainWindow::recordingWithoutSoundSaysSo()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    Config::setMicrophone(QStringLiteral("none"));
    connectCamera();
    Config::setMicrophone(QStringLiteral("camera"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    OSDProcessor *liveOsd = window->osdProcessors.value(window->liveCanvas);
    QCOMPARE(window->liveSource->microphone(), QStringLiteral("none"));
    QSignalSpy saved(window->liveSource, SIGNAL(recordingSaved()));
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(window->isRecording());
    // The writer starts on the recorder's thread and says how it records once it runs.
    QTRY_COMPARE_WITH_TIMEOUT(liveOsd->recordingSoundNotice,
                              QStringLiteral("Recording without sound, as chosen in the settings."),
                              10000);
    QVERIFY(FakeUvc::waitForDelivered(int(FakeUvc::deliveredFrames().size()) + 15, 10000));
    QCOMPARE(liveOsd->recordingSoundNotice,
             QStringLiteral("Recording without sound, as chosen in the settings."));
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(!window->isRecording());
    QVERIFY(liveOsd->recordingSoundNotice.isEmpty());
    QVERIFY(saved.count() == 1 || saved.wait(30000));
    const Movie movie = discover(window->liveSource->recordFile());
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QVERIFY(movie.audioCaps.isEmpty());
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
