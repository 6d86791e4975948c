/*
 * Builds the program's main window and keeps its parts in step. The constructor makes the mode
 * buttons, the panel of tools, one page for each of the four modes and the outputs that pass the
 * picture on. A click on a mode button runs switchMode, which pauses the page being left, resumes
 * the new one, matches the buttons to the new canvas and emits modeChanged for the outputs to
 * follow. currentCanvas is the canvas the tools act on; on the live page it is the active pane.
 * Sizes and places come from reposition, which has to run after a change of size or of the panel.
 */
#include "mainwindow/mainwindow.h"

#include "app/config.h"
#include "browser/thumbnailwidget.h"
#include "canvas/canvaschoices.h"
#include "canvas/compareview.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "outputs/outputtap.h"
#include "outputs/virtualcamera/virtualcamera.h"
#include "share/sharesession.h"
#include "sources/filmsource.h"
#include "sources/livesource.h"
#include "sources/photographsource.h"
#include "toolwindows/scantoolwindow.h"
#include "toolwindows/toolwindow.h"
#include "widgets/horizontalslider.h"
#include "widgets/imagebutton.h"
#include "widgets/imagewidget.h"
#include "widgets/panel.h"
#include "widgets/slider.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>

#include <array>

namespace {

// The camera resolutions the program offers, smallest first; the last is the largest.
constexpr std::array<std::pair<int, int>, 7> RESOLUTION_TABLE = {{{1024, 768},
                                                                  {1280, 720},
                                                                  {1600, 1200},
                                                                  {1920, 1080},
                                                                  {2048, 1536},
                                                                  {2592, 1944},
                                                                  {3264, 2448}}};

// Fixed places of the frame's children.
constexpr int MODE_BUTTON_X = 40;
// The four mode buttons start this far apart: with the panel closed their left edges are at 40,
// 147, 254 and 361.
constexpr int MODE_BUTTON_STEP = 107;
constexpr int MODE_BUTTON_Y = 5;
// The right and bottom margins are taken from the canvas's size, not from its far edges. A closed
// window of 800 x 680 gives a canvas of 745 x 580 at (36, 25), which leaves 19 pixels free at its
// right and 75 below it.
constexpr int CANVAS_X = 36;
constexpr int CANVAS_Y = 25;
constexpr int CANVAS_RIGHT_MARGIN = 55;
constexpr int CANVAS_BOTTOM_MARGIN = 100;
// Measured from the window's bottom up to a control bar's top edge. In a window 680 high the
// canvas ends at 605, a slider of SLIDER_BAR_HEIGHT fills 605 to 614 and the bar starts at 620, so
// raising one of these values can make them overlap.
constexpr int BAR_BOTTOM_OFFSET = 60;
constexpr int LIVE_BAR_WIDTH = 60;
constexpr int LIVE_BAR_HEIGHT = 37;
constexpr int BAR_BUTTON_STEP = 40;
constexpr int BAR_BUTTON_FIRST_X = 20;
constexpr int BAR_BUTTON_Y = 5;
constexpr int SLIDER_BAR_HEIGHT = 10;
constexpr int THUMBNAIL_STRIP_HEIGHT = 60;
constexpr int THUMBNAIL_STRIP_BOTTOM_GAP = 7;
// The width of the frame's bottom-right piece that carries the brand.
constexpr int BRAND_CORNER_WIDTH = 204;

// Where the window was when it last closed, in the settings store.
const char *const placeGroup = "window";
// Holds a rectangle that counts the panel as open, whatever its state at closing; see
// saveWindowPlace.
const char *const keyPlaceGeometry = "geometry";
const char *const keyPlaceMaximized = "maximized";
// Holds the screen's name, by which showAtStart looks for the same screen among those connected.
const char *const keyPlaceScreen = "screen";
// The share of the screen's available width and height that the first start takes; the frame's
// pieces keep their size and only the picture grows.
constexpr double FIRST_START_SHARE = 0.9;

} // namespace

// Labels of the drawing tools' tool windows; translated once the translation is installed, so
// they are filled by the constructor.
QString widthText;
QString lineWidthText;
QString lineColorText;
QString fillColorText;

// Builds the parts in the order in which they need one another: the resolution list before the
// live source, the canvases before the outputs that take one, and the window's children before
// expand lays them out. It shows nothing; showAtStart does that.
MainWindow::MainWindow(QWidget *parent)
{
    // The present window flags are passed along because setParent without them resets them, and
    // the window would then become a plain child inside its parent.
    if (parent)
        setParent(parent, windowFlags());
    initToolStrings();
    // Has to come before createModeCanvas, whose live source asks verifyResolution for a size;
    // that reads the last entry of this list, and an empty list has none.
    buildResolutionTbl();
    initTimer();
    // With a single thread the jobs given to this pool run one at a time, never side by side.
    stillLoader.setMaxThreadCount(1);
    setMinimumSize(800, 640);
    resize(800, 680);
    createModeButtons();
    groupModeButtons();
    createAboutButtons();
    createExpandButtons();
    createPanel();
    createModeCanvas();
    outputTap = new OutputTap(this);
    outputTap->setCanvas(modeCanvas());
    // The tap is given its canvas once here and again after each change of page. switchMode emits
    // modeChanged last, so modeCanvas() is asked when the new page is already in place.
    connect(this, &MainWindow::modeChanged, outputTap,
            [this] { outputTap->setCanvas(modeCanvas()); });
    shareSession = new ShareSession(this, outputTap);
    shareSession->setCanvas(modeCanvas());
    connect(this, &MainWindow::modeChanged, shareSession,
            [this] { shareSession->setCanvas(modeCanvas()); });
    virtualCamera = new VirtualCamera(this);
    // The button is checkable and flips by itself on a click. Setting it from the camera's own
    // state puts it right when the start fails or the camera ends without a click.
    connect(virtualCamera, &VirtualCamera::stateChanged, this, [this] {
        if (virtualCameraButton)
            virtualCameraButton->setChecked(virtualCamera->isRunning());
    });
    // A camera that stops by itself is taken out of the tap here, so that no more frames are
    // passed to it, and the user is told the reason.
    connect(virtualCamera, &VirtualCamera::stopped, this, [this](const QString &why) {
        outputTap->removeOutput(virtualCamera);
        flashNotice(tr("The virtual camera stopped: %1").arg(why));
    });
    createBroadcast();
    connect(shareSession, &ShareSession::runningChanged, this, &MainWindow::showShareState);
    connect(shareSession, &ShareSession::viewerCountChanged, this, &MainWindow::showShareState);
    connect(this, &MainWindow::modeChanged, this, &MainWindow::showShareState);
    mode = ModeLive;
    toolWindow = nullptr;
    // expand() turns the state round, so starting from closed leaves the panel open and the window
    // wider by PANEL_OFFSET. The window is not visible yet, so expand() changes its size but does
    // not move it.
    expanded = false;
    expand();
    panelHideTimer.setSingleShot(true);
    panelHideTimer.setInterval(PANEL_HIDE_DELAY);
    connect(&panelHideTimer, SIGNAL(timeout()), this, SLOT(hidePresentingPanel()));
    // A filter on the application sees the events of its other objects too, not just this
    // window's. It goes in late, when the buttons, canvases and sources exist, and the destructor
    // takes it out first.
    qApp->installEventFilter(this);
    // The first page is not reached through switchMode, so enableButtonsForMode has not run; this
    // gives the hand the state that function sets for the live page.
    handButton->setEnabled(false);
    updateHistoryButtons();
    createScan();
    applyKeyTips();
    createKeySheet();
    panel->finishAdjusting();
    panel->update();
}

// Takes things down in the reverse sense of their use: first what can call into the window (the
// filter, timers and loader), then the recording and the outputs, and last the tool window and the
// sources. The remaining children go with the base class afterwards.
MainWindow::~MainWindow()
{
    // While the members below are being deleted, events of the application would otherwise still
    // be handed to this window's filter.
    qApp->removeEventFilter(this);
    // The scan window going with the other children ends nothing any more.
    if (scanWindow)
        scanWindow->disconnect(this);
    deviceTimer.stop();
    stallTimer.stop();
    // clear() drops the jobs that have not begun and waitForDone() blocks until the running one
    // has ended. In the other order the wait would last for the whole queue.
    stillLoader.clear();
    stillLoader.waitForDone();
    // The recording is ended while its source still exists; the source is deleted further down.
    if (liveSource && liveSource->isRecording())
        liveSource->stopRecord();
    // No picture reaches an output while it goes, and sharing ends without telling a window
    // that is half gone.
    stopVirtualCamera();
    stopBroadcast();
    if (shareSession) {
        disconnect(shareSession, nullptr, this, nullptr);
        shareSession->stop();
    }
    delete toolWindow;
    toolWindow = nullptr;
    // The sources are children of the window and would go with it anyway. Deleting them here makes
    // them go while the canvases they were given are still alive, as those are deleted only after
    // this body has ended.
    delete liveSource;
    liveSource = nullptr;
    delete filmSource;
    filmSource = nullptr;
    delete photographSource;
    photographSource = nullptr;
}

void MainWindow::initToolStrings()
{
    widthText = tr("Width");
    lineWidthText = tr("Line Width");
    lineColorText = tr("Line Color");
    fillColorText = tr("Fill Color");
}

// Copies the table in its own order, smallest first. verifyResolution takes the last entry as the
// largest, so that order has to be kept.
void MainWindow::buildResolutionTbl()
{
    for (const auto &[width, height] : RESOLUTION_TABLE)
        resolutions.append(QSize(width, height));
}

// Gives the configured camera resolution, or the largest one in the table when the configured one
// is wider or higher than that. 4000 x 3000 fails on its width and 2000 x 2600 on its height, and
// both give 3264 x 2448. A smaller size is returned as it stands, even when it is not in the
// table.
QSize MainWindow::verifyResolution() const
{
    const QSize wanted = Config::resolution();
    const QSize largest = resolutions.last();
    if (largest.width() < wanted.width())
        return largest;
    if (largest.height() >= wanted.height())
        return wanted;
    return largest;
}

// Gives the table's resolutions that the camera also names, in the table's order. Without a live
// source, or when the camera names none, the whole table is returned. Sizes that only the camera
// knows are left out, so a camera with nothing but such sizes gives an empty list.
QVector<QSize> MainWindow::offeredResolutions() const
{
    const QVector<QSize> camera = liveSource ? liveSource->cameraResolutions() : QVector<QSize>();
    if (camera.isEmpty())
        return resolutions;
    QVector<QSize> offered;
    for (const QSize &size : resolutions) {
        if (camera.contains(size))
            offered.append(size);
    }
    return offered;
}

// Starts the two clocks and the repeating device check. The live source does not exist yet at this
// point, but a timer fires from the event loop, which the constructor does not enter here.
void MainWindow::initTimer()
{
    sinceStart.start();
    frameTime.start();
    deviceTimer.setInterval(DEVICE_CHECK_INTERVAL);
    connect(&deviceTimer, SIGNAL(timeout()), this, SLOT(deviceActiveCheck()));
    deviceTimer.start();
    // The stall timer is only prepared here, not started. Being single shot, it gives one notice
    // for each start.
    stallTimer.setSingleShot(true);
    stallTimer.setInterval(STALL_NOTICE_DELAY);
    connect(&stallTimer, &QTimer::timeout, this, &MainWindow::cameraStallCheck);
}

void MainWindow::createModeButtons()
{
    liveButton = initModeButton(tr("Live"), QStringLiteral("MAIN_BUTTON"));
    filmButton = initModeButton(tr("Film"), QStringLiteral("MAIN_BUTTON"));
    photographButton = initModeButton(tr("Photograph"), QStringLiteral("MAIN_BUTTON"));
    drawingBoardButton = initModeButton(tr("Drawing Board"), QStringLiteral("MAIN_BUTTON_LONG"));
}

// Makes a checkable mode button at (0, 0); reposition gives it its place. The four buttons share
// the slot switchMode, which looks for the checked button instead of asking which one was clicked.
ImageButton *MainWindow::initModeButton(QString text, QString image)
{
    auto *button = new ImageButton(image, this, 0, 0);
    button->setText(text);
    button->setFont(QFont(QStringLiteral("Arial"), 11));
    button->setTextColor(Qt::white);
    button->setCheckable(true);
    connect(button, SIGNAL(clicked()), this, SLOT(switchMode()));
    return button;
}

// The group is exclusive, so checking one mode button unchecks the others and switchMode finds a
// single one.
void MainWindow::groupModeButtons()
{
    modeGroup = new QButtonGroup(this);
    modeGroup->setExclusive(true);
    modeGroup->addButton(liveButton);
    modeGroup->addButton(filmButton);
    modeGroup->addButton(photographButton);
    modeGroup->addButton(drawingBoardButton);
}

void MainWindow::createAboutButtons()
{
    aboutButtonImage = QStringLiteral("AboutButton");
    aboutButtonX = 34;
    aboutImage = QImage(QStringLiteral(":/icons/Background/POP_BK_ABOUT_small.png"));
    aboutButton = new ImageButton(aboutButtonImage, this, aboutButtonX, height() - 55);
    connect(aboutButton, SIGNAL(clicked()), this, SLOT(About()));
}

// Made without a picture, since expand() sets the one that fits the panel's state and is called
// once by the constructor.
void MainWindow::createExpandButtons()
{
    expandButton = new ImageButton(QString(), this, 0, 0);
    connect(expandButton, SIGNAL(clicked()), this, SLOT(expand()));
}

void MainWindow::createPanel()
{
    panel = new Panel(this);
    panelCreateNotingGroup();
    panelCreateAssistingGroup();
    panelCreateAdjustmentGroup();
    panelCreateRecordingGroup();
    panel->finishAdding();
}

// Makes a button, connects it and adds it to the panel. clickedSlot and holdSlot are SLOT()
// strings, and either may be null to leave that gesture unconnected. Giving a group makes the
// button checkable and one of that group's choices; without one the caller calls setCheckable
// itself where it wants a lasting state.
ImageButton *MainWindow::createPanelButton(QString image, QString text, const char *clickedSlot,
                                           const char *holdSlot, QButtonGroup *group)
{
    auto *button = new ImageButton(image, text, this, 0, 0);
    if (clickedSlot)
        connect(button, SIGNAL(clicked()), this, clickedSlot);
    if (holdSlot)
        connect(button, SIGNAL(hold()), this, holdSlot);
    // A second click on the tool already chosen opens its window as the long press does.
    if (holdSlot && group)
        connect(button, &ImageButton::clickedAgain, this, [this, button] {
            // Emitting hold() runs the slot connected above, so both gestures share one path.
            // Nothing is sent while the open tool window already belongs to this button, which
            // keeps that window from being opened anew.
            if (!toolWindow || toolWindow->toolButton != button)
                emit button->hold();
        });
    if (group) {
        button->setCheckable(true);
        group->addButton(button);
    }
    panel->addButton(button);
    return button;
}

// The tools share one exclusive group, so that one of them is chosen at a time. Erase all, undo
// and redo are single actions and stay outside it; a click on them leaves the chosen tool checked.
void MainWindow::panelCreateNotingGroup()
{
    panel->addGroup(tr("Noting"));
    toolsGroup = new QButtonGroup(this);
    toolsGroup->setExclusive(true);
    lineButton = createPanelButton(QStringLiteral("ICON_LINE"), tr("Line"), SLOT(line()),
                                   SLOT(lineHold()), toolsGroup);
    rectangleButton = createPanelButton(QStringLiteral("ICON_RETANGLE"), tr("Rectangle"),
                                        SLOT(rectangle()), SLOT(rectangleHold()), toolsGroup);
    freehandButton = createPanelButton(QStringLiteral("ICON_FREEHAND"), tr("Freehand"),
                                       SLOT(freehand()), SLOT(freehandHold()), toolsGroup);
    highlighterButton = createPanelButton(QStringLiteral("ICON_HIGHLIGHTER"), tr("Highlighter"),
                                          SLOT(highlighter()), SLOT(highlighterHold()), toolsGroup);
    circleButton = createPanelButton(QStringLiteral("ICON_CIRCLE"), tr("Circle"), SLOT(circle()),
                                     SLOT(circleHold()), toolsGroup);
    arrowButton = createPanelButton(QStringLiteral("ICON_ARROW"), tr("Arrow"), SLOT(arrow()),
                                    SLOT(arrowHold()), toolsGroup);
    triangleButton = createPanelButton(QStringLiteral("ICON_TRIANGLE"), tr("Triangle"),
                                       SLOT(triangle()), SLOT(triangleHold()), toolsGroup);
    eraseButton = createPanelButton(QStringLiteral("ICON_ERASE"), tr("Eraser"), SLOT(erase()),
                                    SLOT(eraseHold()), toolsGroup);
    textButton = createPanelButton(QStringLiteral("ICON_TEXT"), tr("Text"), SLOT(text()),
                                   SLOT(textHold()), toolsGroup);
    eraseAllButton = createPanelButton(QStringLiteral("ICON_ERASE_ALL"), tr("Erase all"),
                                       SLOT(eraseAll()), nullptr, nullptr);
    clipButton = createPanelButton(QStringLiteral("ICON_COPY"), tr("Clip image"), SLOT(clip()),
                                   nullptr, toolsGroup);
    handButton = createPanelButton(QStringLiteral("ICON_HAND"), tr("Hand"), SLOT(hand()), nullptr,
                                   toolsGroup);
    // Shown even when there is nothing to take back or put back, dimmed.
    undoButton =
        createPanelButton(QStringLiteral("ICON_UNDO"), tr("Undo"), SLOT(undo()), nullptr, nullptr);
    redoButton =
        createPanelButton(QStringLiteral("ICON_REDO"), tr("Redo"), SLOT(redo()), nullptr, nullptr);
    panel->setShownWhenDisabled(undoButton);
    panel->setShownWhenDisabled(redoButton);
    fillBackgroundButton =
        createPanelButton(QStringLiteral("ICON_FILL"), tr("Fill background"),
                          SLOT(fillBackground()), SLOT(fillBackgroundHold()), toolsGroup);
    // Being given the tools' group made this button checkable. It is an action rather than a tool,
    // so that is taken back, and a click on it does not uncheck the tool in use. It stays disabled
    // until enableButtonsForMode finds the drawing board in front.
    fillBackgroundButton->setCheckable(false);
    fillBackgroundButton->hide();
    fillBackgroundButton->setEnabled(false);
    // Matches the mouse mode that createModeCanvas gives to the live canvas; the button and the
    // canvas have to start out alike.
    freehandButton->setChecked(true);
}

void MainWindow::panelCreateAssistingGroup()
{
    panel->addGroup(tr("Assisting"));
    maskButton = createPanelButton(QStringLiteral("ICON_MASK_CIRCLE"), tr("Mask"), SLOT(mask()),
                                   SLOT(maskHold()), nullptr);
    // No slot for a plain click: the effects are reached by the long press alone.
    effectButton = createPanelButton(QStringLiteral("ICON_EFFECT_COLOR"), tr("Effect"), nullptr,
                                     SLOT(effectHold()), nullptr);
    // The mask is switched on and off apart from the tools, so it has no group and is made
    // checkable by hand. Its first picture and lastMaskMode both name the circle.
    maskButton->setCheckable(true);
    lastMaskMode = ImageCanvas::MaskCircle;
    compareButton = createPanelButton(QStringLiteral("ICON_COMPARE"), tr("Compare"),
                                      SLOT(compare()), nullptr, nullptr);
}

void MainWindow::panelCreateAdjustmentGroup()
{
    panel->addGroup(tr("Adjustment"));
    zoomOutButton = createPanelButton(QStringLiteral("ICON_ZOOM_OUT"), tr("Zoom out"), nullptr,
                                      nullptr, nullptr);
    zoomInButton =
        createPanelButton(QStringLiteral("ICON_ZOOM_IN"), tr("Zoom in"), nullptr, nullptr, nullptr);
    // Zooming lasts as long as the button is held down, so pressed and released start and stop it,
    // and no slot is given for clicked.
    connect(zoomOutButton, SIGNAL(pressed()), this, SLOT(zoomOutStart()));
    connect(zoomOutButton, SIGNAL(released()), this, SLOT(zoomOutStop()));
    connect(zoomInButton, SIGNAL(pressed()), this, SLOT(zoomInStart()));
    connect(zoomInButton, SIGNAL(released()), this, SLOT(zoomInStop()));
    zoomResetButton = createPanelButton(QStringLiteral("ICON_ZOOM_RESET"), tr("Reset zoom"),
                                        SLOT(zoomReset()), nullptr, nullptr);
    autoFocusButton = createPanelButton(QStringLiteral("ICON_AUTOFOCUS"), tr("Auto focus"),
                                        SLOT(autoFocus()), nullptr, nullptr);
    brightnessDownButton =
        createPanelButton(QStringLiteral("ICON_BRIGHTNESS_REDUCE"), tr("Brightness down"),
                          SLOT(brightnessDown()), nullptr, nullptr);
    brightnessUpButton =
        createPanelButton(QStringLiteral("ICON_BRIGHTNESS_INCREASE"), tr("Brightness up"),
                          SLOT(brightnessUp()), nullptr, nullptr);
    rotateButton = createPanelButton(QStringLiteral("ICON_ROTATE"), tr("Rotate"), SLOT(rotate()),
                                     nullptr, nullptr);
    freezeButton = createPanelButton(QStringLiteral("ICON_FREEZE"), tr("Freeze"), SLOT(freeze()),
                                     nullptr, nullptr);
    // Shows a state as well as taking clicks: mirrorCanvasState checks it when the page in front
    // is frozen.
    freezeButton->setCheckable(true);
}

void MainWindow::panelCreateRecordingGroup()
{
    panel->addGroup(tr("Recording"));
    recordButton = createPanelButton(QStringLiteral("ICON_RECORDING"), tr("Record video"),
                                     SLOT(record()), nullptr, nullptr);
    snapshotButton = createPanelButton(QStringLiteral("ICON_CAPTURE"), tr("Take snapshot"),
                                       SLOT(snapshot()), nullptr, nullptr);
    scanButton = createPanelButton(QStringLiteral("ICON_SCAN"), tr("Scan pages"), SLOT(scan()),
                                   nullptr, nullptr);
    scanButton->setCheckable(true);
    settingsButton = createPanelButton(QStringLiteral("ICON_SETTING"), tr("Settings"),
                                       SLOT(settings()), nullptr, nullptr);
    printButton = createPanelButton(QStringLiteral("ICON_PRINT"), tr("Print"), SLOT(print()),
                                    nullptr, nullptr);
    shareButton = createPanelButton(QStringLiteral("ICON_SHARE"), tr("Share"), SLOT(share()),
                                    nullptr, nullptr);
    virtualCameraButton =
        createPanelButton(QStringLiteral("ICON_VIRTUAL_CAMERA"), tr("Virtual camera"),
                          SLOT(switchVirtualCamera()), nullptr, nullptr);
    virtualCameraButton->setCheckable(true);
    broadcastButton = createPanelButton(QStringLiteral("ICON_BROADCAST"), tr("Broadcast"),
                                        SLOT(switchBroadcast()), nullptr, nullptr);
    broadcastButton->setCheckable(true);
    // There is a second record button on the live bar. setRecordButtonsChecked keeps the two
    // showing the same state.
    recordButton->setCheckable(true);
}

// Makes a canvas together with its overlay processor, which is kept both in osdProcessors and in
// the canvas's osd pointer; currentOsd relies on the latter. The live canvas passes false for
// inStack, because the live page in the stack is the compare view and not the canvas itself.
ImageCanvas *MainWindow::createImageCanvas(bool inStack)
{
    // The canvas connects its frame signal to this window's watchdog while it is built, so it
    // is created as a child of the window and only then moved into the stack.
    auto *canvas = new ImageCanvas(this);
    auto *osd = new OSDProcessor(this, canvas);
    osdProcessors.insert(canvas, osd);
    canvas->osd = osd;
    connect(canvas, SIGNAL(historyChanged()), this, SLOT(updateHistoryButtons()));
    connect(canvas, SIGNAL(doubleClicked()), this, SLOT(togglePresenting()));
    // Queued, so the slot runs from the event loop after the code that emitted the signal has
    // returned, not in the middle of the snapshot.
    connect(canvas, &ImageCanvas::snapshotFailed, this, &MainWindow::snapshotFailed,
            Qt::QueuedConnection);
    if (inStack)
        canvasStack->addWidget(canvas);
    return canvas;
}

// Builds the stack and its four pages. The stack has to exist first, because createImageCanvas
// adds canvases to it, and the live page comes before the loop below, which needs the live source.
void MainWindow::createModeCanvas()
{
    canvasStack = new QStackedWidget(this);
    createLiveImageCanvas();
    createFilmImageCanvas();
    createPhotographImageCanvas();
    createDrawingBoardImageCanvas();
    // The overlays show the camera's brightness as it was last read; the processors exist
    // before the live source does.
    for (OSDProcessor *osd : qAsConst(osdProcessors))
        osd->setBrightnessReadout(liveSource);

    currentCanvas = liveCanvas;
    // The live canvas starts with the tool whose button panelCreateNotingGroup has checked.
    liveCanvas->setMouseMode(ImageCanvas::MouseFreehand);
    // The live page is shown through the compare view, although currentCanvas is the live canvas
    // within it.
    canvasStack->setCurrentWidget(compareView);
}

// Makes the live canvas, its camera source and the small bar below the picture. The source gets a
// size already limited by verifyResolution, and then its microphone and rescue folder from the
// configuration.
void MainWindow::createLiveImageCanvas()
{
    liveCanvas = createImageCanvas(false);
    liveSource =
        new LiveSource(liveCanvas, verifyResolution(), Config::recordingResolution(), this);
    connect(liveSource, SIGNAL(recordingEnded()), this, SLOT(liveRecordingEnded()));
    connect(liveSource, SIGNAL(recordingSound(int)), this, SLOT(liveRecordingSound(int)));
    connect(liveSource, SIGNAL(soundLevel(double)), this, SLOT(liveSoundLevel(double)));
    liveSource->setMicrophone(Config::microphone());
    connect(liveSource, SIGNAL(recordingSaved()), this, SLOT(liveRecordingSaved()));
    liveSource->setRescueFolder(Config::defaultSaveDirectory(QStringLiteral("videos")));
    connect(liveSource, SIGNAL(resolutionRefused(QSize, QSize)), this,
            SLOT(cameraResolutionRefused(QSize, QSize)));

    // The bar is a child of the window, not of the canvas, so it does not hide with its page;
    // switchMode shows and hides it.
    liveControl = new QWidget(this);
    liveControl->setFixedSize(LIVE_BAR_WIDTH, LIVE_BAR_HEIGHT);
    liveRecordButton = new ImageButton(QStringLiteral("ICON_LIVE_RECORDING"), liveControl,
                                       BAR_BUTTON_FIRST_X, BAR_BUTTON_Y);
    liveRecordButton->setCheckable(true);
    liveRecordButton->setToolTip(tr("Record video"));
    connect(liveRecordButton, SIGNAL(clicked()), this, SLOT(record()));
    holdButton = new ImageButton(QStringLiteral("ICON_LIVE_HOLD"), liveControl,
                                 BAR_BUTTON_FIRST_X + BAR_BUTTON_STEP, BAR_BUTTON_Y);
    holdButton->setToolTip(tr("Hold"));
    // Hidden while there is one pane; layoutLiveBar shows it when the view is split.
    holdButton->hide();
    connect(holdButton, SIGNAL(clicked()), this, SLOT(hold()));
    createCompareView();
}

// Fits the live bar to the number of panes. One pane gives a bar 60 wide with the record button at
// 20; more panes give 100, with the hold button at 60. Only the size changes here, and reposition
// centres the bar by its new width.
void MainWindow::layoutLiveBar()
{
    const bool split = compareView->paneCount() > 1;
    holdButton->setVisible(split);
    liveControl->setFixedSize(LIVE_BAR_WIDTH + (split ? BAR_BUTTON_STEP : 0), LIVE_BAR_HEIGHT);
}

// Makes the film page: its canvas and source, the bar of buttons, and the volume and position
// sliders. All the controls start hidden, since the program opens on the live page.
void MainWindow::createFilmImageCanvas()
{
    filmCanvas = createImageCanvas();
    filmSource = new FilmSource(filmCanvas, this);

    filmControl =
        new ImageWidget(QImage(QStringLiteral(":/icons/Background/FILM_CONTROL_BK.png")), this);
    // Places a button on the bar by its index, 40 pixels apart from 20 on: open stands at 20 and
    // volume, with index 6, at 260. A new button needs an index of its own and room in the bar's
    // picture.
    auto barButton = [this](const char *image, int index, const char *slot) {
        auto *button = new ImageButton(QString::fromLatin1(image), filmControl,
                                       BAR_BUTTON_FIRST_X + index * BAR_BUTTON_STEP, BAR_BUTTON_Y);
        connect(button, SIGNAL(clicked()), this, slot);
        return button;
    };
    filmOpenButton = barButton("ICON_FILM_OPEN", 0, SLOT(filmOpenFile()));
    filmPlayButton = barButton("ICON_FILM_PLAY", 1, SLOT(filmPlay()));
    filmPauseButton = barButton("ICON_FILM_PAUSE", 2, SLOT(filmPause()));
    filmStopButton = barButton("ICON_FILM_STOP", 3, SLOT(filmStop()));
    filmBackwardButton = barButton("ICON_FILM_BACKWARD", 4, SLOT(filmBackward()));
    filmForwardButton = barButton("ICON_FILM_FORWARD", 5, SLOT(filmForward()));
    filmVolumeButton = barButton("ICON_FILM_VOLUME", 6, SLOT(filmVolume()));
    filmVolumeButton->setCheckable(true);
    filmOpenButton->setToolTip(tr("Open film"));
    filmPlayButton->setToolTip(tr("Play"));
    filmPauseButton->setToolTip(tr("Pause"));
    filmStopButton->setToolTip(tr("Stop"));
    filmBackwardButton->setToolTip(tr("Step back"));
    filmForwardButton->setToolTip(tr("Step forward"));
    filmVolumeButton->setToolTip(tr("Volume"));
    filmControl->hide();

    volumeSlider = new Slider(Qt::Vertical, this);
    // The slider is made exactly as large as its background picture, and reposition reads that
    // height to place it.
    volumeSlider->setFixedSize(QImage(QStringLiteral(":/icons/Background/POP_VOL_BK.png")).size());
    volumeSlider->setRange(1, 100);
    volumeSlider->setValue(100);
    volumeSlider->hide();
    // Connected after the first value is set, so setting 100 above does not call setVolume. The
    // position slider below is connected after its range for the same reason.
    connect(volumeSlider, SIGNAL(valueChanged(int)), filmSource, SLOT(setVolume(int)));

    filmPositionSlider = new HorizontalSlider(
        QImage(QStringLiteral(":/icons/Background/FILM_SCROLL_BAR.png")), this);
    filmPositionSlider->setHandleWidth(22);
    filmPositionSlider->setRange(0, 100);
    filmPositionSlider->hide();
    connect(filmPositionSlider, SIGNAL(valueChanged(int)), filmSource, SLOT(setPosition(int)));

    connect(filmSource, SIGNAL(tick()), this, SLOT(filmTick()));
}

// Makes the photograph page: canvas, source, bar, slide show interval, index label and thumbnail
// strip. As on the film page the controls start hidden, and switchMode or their own buttons bring
// them out.
void MainWindow::createPhotographImageCanvas()
{
    photographCanvas = createImageCanvas();
    photographSource = new PhotographSource(photographCanvas, this);
    photographSource->setPlayInterval(1000);
    connect(photographSource, SIGNAL(playDone()), this, SLOT(photographPlayDone()));

    photographControl =
        new ImageWidget(QImage(QStringLiteral(":/icons/Background/PHOTO_CONTROL_BK.png")), this);
    auto barButton = [this](const char *image, int index, const char *slot) {
        auto *button = new ImageButton(QString::fromLatin1(image), photographControl,
                                       BAR_BUTTON_FIRST_X + index * BAR_BUTTON_STEP, BAR_BUTTON_Y);
        connect(button, SIGNAL(clicked()), this, slot);
        return button;
    };
    photographOpenButton = barButton("ICON_PHOTO_OPEN", 0, SLOT(photographOpenDirectory()));
    photographPreviousButton = barButton("ICON_PHOTO_BACKWARD", 1, SLOT(photographPrevious()));
    photographPlayButton = barButton("ICON_PHOTO_SLIDE", 2, SLOT(photographPlay()));
    photographPlayButton->setCheckable(true);
    photographNextButton = barButton("ICON_PHOTO_FORWARD", 3, SLOT(photographNext()));
    photographPreviewButton = barButton("ICON_PHOTO_THUMBNIL", 4, SLOT(photographPreview()));
    photographPreviewButton->setCheckable(true);
    photographIntervalButton = barButton("ICON_PHOTO_TIME", 5, SLOT(photographPlayInterval()));
    photographIntervalButton->setCheckable(true);
    photographOpenButton->setToolTip(tr("Open folder"));
    photographPreviousButton->setToolTip(tr("Previous photograph"));
    photographPlayButton->setToolTip(tr("Slide show"));
    photographNextButton->setToolTip(tr("Next photograph"));
    photographPreviewButton->setToolTip(tr("Thumbnails"));
    photographIntervalButton->setToolTip(tr("Slide show interval"));
    photographControl->hide();

    intervalSlider = new Slider(Qt::Horizontal, this);
    intervalSlider->setTickPosition(QSlider::TicksBelow);
    intervalSlider->setFixedWidth(160);
    intervalSlider->setPageStep(1);
    // The slider's value is an index into the list of intervals, not a time, so its range follows
    // the length of that list.
    intervalSlider->setRange(0, int(PhotographSource::PHOTOGRAPH_PLAY_INTERVALS.size()) - 1);
    intervalSlider->setValue(0);
    intervalSlider->hide();
    connect(intervalSlider, SIGNAL(valueChanged(int)), this,
            SLOT(photographPlayIntervalChanged(int)));

    // An image button used as the scale under the interval slider; no slot is connected to it
    // here. It is shown and hidden together with the slider.
    intervalScale = new ImageButton(QStringLiteral("TIME_SLIDE_INTERVAL"), this, 30, 30);
    intervalScale->hide();

    photographIndexLabel = new QLabel(this);
    photographIndexLabel->setFont(QFont(QStringLiteral("Arial"), 15));
    QPalette labelPalette = photographIndexLabel->palette();
    labelPalette.setColor(QPalette::All, QPalette::WindowText, Qt::white);
    photographIndexLabel->setPalette(labelPalette);
    photographIndexLabel->setText(QStringLiteral("0/0"));
    photographIndexLabel->hide();
    connect(photographSource, SIGNAL(photographChanged(int)), this, SLOT(photographIdChange(int)));
    connect(photographSource, &PhotographSource::photographShown, this,
            &MainWindow::photographShown);

    photographScrollBar = new HorizontalSlider(
        QImage(QStringLiteral(":/icons/Background/PHOTO_SCROLL_BAR.png")), this);
    photographScrollBar->hide();
    // The strip takes the source and the scroll bar, so both are made before it. The source is
    // then told of the strip, and from there on each knows the other.
    thumbnailWidget = new ThumbnailWidget(photographSource, photographScrollBar, photographCanvas);
    photographSource->setThumbnailWidget(thumbnailWidget);
    thumbnailWidget->hide();
}

// The drawing board has no source behind it. Its canvas is filled with opaque white and refreshes
// itself while its page is in front; see switchMode.
void MainWindow::createDrawingBoardImageCanvas()
{
    drawingBoardCanvas = createImageCanvas();
    drawingBoardCanvas->setDrawingBoardMode(true);
    drawingBoardCanvas->fillCanvas(QColor::fromRgba(0xFFFFFFFF));
}

// Places the window's children for its present size and panel state, and can be called as often as
// needed. Of the widgets moved here without a check of their own, the thumbnail strip is created
// last, so its presence stands for that of the others.
void MainWindow::reposition()
{
    // Called by every resize, the first of which may come while the constructor still runs.
    if (!canvasStack || !thumbnailWidget)
        return;
    const int w = width();
    const int h = height();
    if (presenting) {
        // The canvas fills the screen; the panel is a strip at the left edge.
        canvasStack->setGeometry(rect());
        panel->move(0, 0);
        panel->resize(panel->width(), h);
        thumbnailWidget->setFixedSize(w, THUMBNAIL_STRIP_HEIGHT);
        thumbnailWidget->move(0, h - THUMBNAIL_STRIP_HEIGHT - THUMBNAIL_STRIP_BOTTOM_GAP);
        if (keySheet && keySheet->isVisible())
            layoutKeySheet();
        return;
    }
    // With the panel open everything but the panel and the two buttons at the left moves right by
    // PANEL_OFFSET. expand() widens the window by the same amount, so the canvas keeps its size:
    // 800 wide and closed, or 800 + PANEL_OFFSET and open, both give 745.
    const int off = expanded ? PANEL_OFFSET : 0;

    panel->resize(panel->width(), h - CANVAS_BOTTOM_MARGIN);
    aboutButton->move(aboutButtonX, h - 55);
    expandButton->move(4, 50);
    ImageButton *const modeButtons[] = {liveButton, filmButton, photographButton,
                                        drawingBoardButton};
    for (int i = 0; i < 4; ++i)
        modeButtons[i]->move(off + MODE_BUTTON_X + i * MODE_BUTTON_STEP, MODE_BUTTON_Y);

    canvasStack->setGeometry(off + CANVAS_X, CANVAS_Y, w - off - CANVAS_RIGHT_MARGIN,
                             h - CANVAS_BOTTOM_MARGIN);
    // Read back from the stack, as a widget's size limits can change what setGeometry was asked
    // for. The sliders and the strip below follow the real size.
    const QRect stack = canvasStack->geometry();

    // Bars are centred in the width the panel leaves free: a live bar 60 wide in a closed window
    // of 800 stands at 370.
    liveControl->move(off + (w - off - liveControl->width()) / 2, h - BAR_BOTTOM_OFFSET);
    filmControl->move(off + (w - off - filmControl->width()) / 2, h - BAR_BOTTOM_OFFSET);
    // The volume slider stands against the right end of the film bar with their bottom edges
    // level, so it reaches up over the picture.
    volumeSlider->move(filmControl->x() + filmControl->width(),
                       filmControl->y() + filmControl->height() - volumeSlider->height());
    filmPositionSlider->move(stack.x(), stack.y() + stack.height());
    filmPositionSlider->setFixedSize(stack.width() + 2, SLIDER_BAR_HEIGHT);

    photographControl->move(off + (w - off - photographControl->width()) / 2,
                            h - BAR_BOTTOM_OFFSET);
    const int rightOfPhotographBar = photographControl->x() + photographControl->width() + 10;
    // Right of the bar while that leaves the brand corner free; else over the bottom right of
    // the picture, above the thumbnail strip, as the volume slider stands over it.
    QPoint intervalPlace(rightOfPhotographBar, h - 32);
    // In a window 1200 wide the scale has to end at 996 or before to stay beside the bar. Further
    // right it would cover the brand corner, so it goes over the picture.
    if (rightOfPhotographBar + intervalScale->width() > w - BRAND_CORNER_WIDTH)
        intervalPlace = QPoint(stack.right() - intervalScale->width() - 6,
                               stack.bottom() - THUMBNAIL_STRIP_HEIGHT -
                                   THUMBNAIL_STRIP_BOTTOM_GAP - intervalScale->height() - 4);
    // The slider is kept 18 pixels above its scale in both places, so they have to be moved
    // together.
    intervalSlider->move(intervalPlace.x(), intervalPlace.y() - 18);
    photographIndexLabel->move(off + 100, h - BAR_BOTTOM_OFFSET);
    photographIndexLabel->setFixedSize(70, 30);
    intervalScale->move(intervalPlace);
    thumbnailWidget->setFixedSize(stack.width(), THUMBNAIL_STRIP_HEIGHT);
    // These are coordinates within the photograph canvas, the strip's parent, hence 0 and not
    // stack.x(). With a canvas 580 high the strip starts at 513. The scroll bar below belongs to
    // the window and does use the stack's place.
    thumbnailWidget->move(0, stack.height() - THUMBNAIL_STRIP_HEIGHT - THUMBNAIL_STRIP_BOTTOM_GAP);
    photographScrollBar->setFixedSize(stack.width() + 2, SLIDER_BAR_HEIGHT);
    photographScrollBar->move(stack.x(), stack.y() + stack.height());
    if (keySheet && keySheet->isVisible())
        layoutKeySheet();
}

// Opens the panel when it is closed and closes it when it is open. The window grows or shrinks at
// its left edge by PANEL_OFFSET while its right edge stays, so the picture does not move on the
// screen.
void MainWindow::expand()
{
    const bool wasOpen = expanded;
    expanded = !expanded;
    // A maximized or full screen window keeps its size, and the panel then takes its room from the
    // canvas instead.
    const bool keepGeometry = isMaximized() || isFullScreen();
    if (wasOpen) {
        if (!keepGeometry) {
            resize(width() - PANEL_OFFSET, height());
            if (isVisible())
                move(x() + PANEL_OFFSET, y());
        }
        expandButton->setImage(QStringLiteral("BUTTON_SIDE_OPEN"));
        panel->hide();
        // Tool windows belong to the panel's buttons, so an open one goes when the panel does.
        closeToolWindow();
    } else {
        if (!keepGeometry) {
            resize(width() + PANEL_OFFSET, height());
            if (isVisible())
                move(x() - PANEL_OFFSET, y());
        }
        expandButton->setImage(QStringLiteral("BUTTON_SIDE_CLOSE"));
        panel->move(40, 30);
        panel->show();
    }
    // Called outright, because a maximized window has not been resized here and a window not yet
    // shown gets its resize event only later.
    reposition();
}

// Gives the window its first place and shows it: the saved place when its screen is still there,
// otherwise nine tenths of the primary screen, centred. On an available area of 1920 x 1040 the
// latter gives 1728 x 936. A first start has no saved rectangle, which reads as an invalid one and
// leads to the same result.
void MainWindow::showAtStart()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(placeGroup));
    const QRect saved = settings.value(QLatin1String(keyPlaceGeometry)).toRect();
    const QString screenName = settings.value(QLatin1String(keyPlaceScreen)).toString();
    const bool maximized = settings.value(QLatin1String(keyPlaceMaximized), false).toBool();
    QScreen *savedScreen = nullptr;
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == screenName)
            savedScreen = screen;
    }
    // The saved place only on the screen it was on, and only while that screen still shows it;
    // a screen that has shrunk since keeps the window within it.
    const bool restore =
        saved.isValid() && savedScreen && savedScreen->availableGeometry().intersects(saved);
    QScreen *target = restore ? savedScreen : QGuiApplication::primaryScreen();
    // Without any screen the window's own size stands in for the area, so the sums below still
    // have a rectangle to work with.
    const QRect area = target ? target->availableGeometry() : QRect(QPoint(0, 0), size());
    QRect place;
    if (restore) {
        place = QRect(saved.topLeft(), saved.size().boundedTo(area.size()));
    } else {
        place.setSize(
            QSize(int(area.width() * FIRST_START_SHARE), int(area.height() * FIRST_START_SHARE)));
        place.moveCenter(area.center());
    }
    // The minimum size comes after the limits above and wins over them, so on a very small screen
    // the window may be larger than the area.
    place.setSize(place.size().expandedTo(minimumSize()));
    // Within the area, its top left corner first when it is the larger.
    place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() + 1 - place.width())));
    // bottom() of a QRect is the last row inside it, hence the + 1. In an area from 0 to 1039 a
    // window 936 high saved at 200 moves up to 104. The outer max comes last, so a window that is
    // too high keeps its top edge in view.
    place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() + 1 - place.height())));
    // Set before showMaximized as well, so that the window has this place to go back to when it is
    // no longer maximized.
    setGeometry(place);
    if (restore && maximized)
        showMaximized();
    else
        show();
}

// Writes what showAtStart reads: the window's place when not maximized, whether it was maximized,
// and the screen's name. While presenting, the values remembered on entering that view are used,
// not those of the full screen.
void MainWindow::saveWindowPlace() const
{
    // The presenting view is left as it was entered; the place is kept with the panel open, as
    // the next start opens it.
    QRect place = presenting ? presentingGeometry : isMaximized() ? normalGeometry() : geometry();
    const bool maximized = presenting ? presentingMaximized : isMaximized();
    // With the panel closed the left edge is moved out by PANEL_OFFSET while the right edge stays,
    // just as expand() does on opening. Without this each start after closing with a closed panel
    // would come up narrower.
    if (!(presenting ? presentingExpanded : expanded))
        place.adjust(-PANEL_OFFSET, 0, 0, 0);
    // The screen is the one under the middle of the place. Should that point lie on no screen, the
    // window's own screen is taken.
    const QScreen *shown = QGuiApplication::screenAt(place.center());
    if (!shown)
        shown = screen();
    QSettings settings;
    settings.beginGroup(QLatin1String(placeGroup));
    // An invalid rectangle is not written, so the last good place stays in the settings.
    if (place.isValid())
        settings.setValue(QLatin1String(keyPlaceGeometry), place);
    settings.setValue(QLatin1String(keyPlaceMaximized), maximized);
    settings.setValue(QLatin1String(keyPlaceScreen), shown ? shown->name() : QString());
}

// Collects the reasons to ask before closing, one sentence each; an empty list lets the window
// close without a question. Drawings count as unsaved while their canvas has something to undo,
// and this is asked of the photograph and the drawing board only.
QStringList MainWindow::closeConcerns() const
{
    QStringList concerns;
    if (shareSession && shareSession->isRunning())
        concerns << tr("The picture is being shared; its viewers will lose it.");
    if (isRecording())
        concerns << tr("A recording is running; it will be stopped and kept.");
    if (photographCanvas->canUndo())
        concerns << tr("The drawing on the photograph has not been saved.");
    if (drawingBoardCanvas->canUndo())
        concerns << tr("The drawing on the drawing board has not been saved.");
    return concerns;
}

// Closes at once when closeConcerns has nothing to say, and asks otherwise. The window's place is
// written only when the close really goes ahead.
void MainWindow::closeEvent(QCloseEvent *event)
{
    // A close asked for again while the question is open waits for its answer.
    if (closeQuestionOpen) {
        event->ignore();
        return;
    }
    const QStringList concerns = closeConcerns();
    if (!concerns.isEmpty()) {
        QMessageBox question(QMessageBox::Question, tr("Close"), tr("Close Tavolux?"),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setInformativeText(concerns.join(QLatin1Char('\n')));
        question.setDefaultButton(QMessageBox::No);
        // exec() runs an event loop of its own, in which a second close can arrive. The flag lets
        // the check at the top turn that one away instead of opening a second question.
        closeQuestionOpen = true;
        const int answer = question.exec();
        closeQuestionOpen = false;
        // Anything but Yes keeps the window open, including dismissing the box.
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    saveWindowPlace();
    if (thumbnailWidget)
        thumbnailWidget->release();
    event->accept();
}

// Brings the page of the checked mode button to the front. The steps are ordered: the new canvas
// is made current, the old page is put to rest, the new one is woken, then mode is set, the
// buttons follow, and the signal goes out last.
void MainWindow::switchMode()
{
    // Both arrays follow the order of the Mode values, because the index found below is used as a
    // mode. A new mode has to take the same position in each.
    ImageButton *const buttons[] = {liveButton, filmButton, photographButton, drawingBoardButton};
    ImageCanvas *const canvases[] = {liveCanvas, filmCanvas, photographCanvas, drawingBoardCanvas};
    int newMode = -1;
    for (int i = 0; i < 4 && newMode < 0; ++i) {
        if (buttons[i]->isChecked())
            newMode = i;
    }
    if (newMode < 0)
        return;
    // The live page keeps its panes; the tools go back to the pane last clicked.
    currentCanvas = newMode == ModeLive ? compareView->activeCanvas() : canvases[newMode];
    canvasStack->setCurrentWidget(newMode == ModeLive ? static_cast<QWidget *>(compareView)
                                                      : currentCanvas);
    // A click on the page already in front ends here, before its source would be paused and
    // resumed for nothing.
    if (newMode == mode)
        return;

    // Puts the old page to rest. The buttons that open a slider or the strip are unchecked as well
    // as their widgets hidden, so that they do not look pressed when the page comes back.
    switch (mode) {
    case ModeLive:
        liveSource->pauseCapture();
        liveControl->hide();
        break;
    case ModeFilm:
        filmControl->hide();
        filmVolumeButton->setChecked(false);
        volumeSlider->hide();
        filmPositionSlider->hide();
        filmSource->pauseCapture();
        break;
    case ModePhotograph:
        photographControl->hide();
        photographIntervalButton->setChecked(false);
        photographPreviewButton->setChecked(false);
        intervalSlider->hide();
        intervalScale->hide();
        thumbnailWidget->hide();
        photographScrollBar->hide();
        photographIndexLabel->hide();
        photographSource->pauseCapture();
        break;
    case ModeDrawingBoard:
        drawingBoardCanvas->stopAutoRefresh();
        break;
    }

    // raise() brings the bar above the window's other children. The sliders and the thumbnail
    // strip opened by buttons stay hidden until asked for again.
    switch (newMode) {
    case ModeLive:
        liveControl->show();
        liveControl->raise();
        liveSource->resumeCapture();
        break;
    case ModeFilm:
        filmControl->show();
        filmControl->raise();
        filmPositionSlider->show();
        filmSource->resumeCapture();
        break;
    case ModePhotograph:
        photographControl->show();
        photographControl->raise();
        photographIndexLabel->show();
        photographSource->resumeCapture();
        break;
    case ModeDrawingBoard:
        drawingBoardCanvas->startAutoRefresh();
        break;
    }

    // Set before the calls below, since enableButtonsForMode decides by mode.
    mode = newMode;
    enableButtonsForMode();
    mirrorCanvasState();
    closeToolWindow();
    // Taken before the panel is rearranged. In the presenting view the panel may be out of sight
    // at this moment, and switching pages should not change that, so its state is put back after
    // the layout.
    const bool panelShown = panel->isVisible();
    panel->finishAdjusting();
    if (presenting) {
        layoutPresenting();
        panel->setVisible(panelShown);
    }
    // Last of all, so that the tap, the share session and the share display find the new page
    // complete when they ask for it.
    emit modeChanged();
}

// Enables the buttons that make sense on the page in front: camera, recording and compare buttons
// for the live page, the hand for the others, and the fill for the drawing board alone. It reads
// mode, so that has to be set first.
void MainWindow::enableButtonsForMode()
{
    const bool live = mode == ModeLive;
    fillBackgroundButton->setEnabled(mode == ModeDrawingBoard);
    for (ImageButton *button : {autoFocusButton, brightnessUpButton, brightnessDownButton,
                                freezeButton, recordButton, settingsButton})
        button->setEnabled(live);
    handButton->setEnabled(!live);
    compareButton->setEnabled(live);
    snapshotButton->setEnabled(true);
}

// Makes the panel show the state of currentCanvas, as each canvas keeps its own tool, mask and
// effect. setChecked does not emit clicked, to which the tools' slots are connected, so nothing is
// chosen anew on the canvas by this.
void MainWindow::mirrorCanvasState()
{
    ImageButton *toolButton = nullptr;
    // A mouse mode without a button here leaves toolButton null, and then no tool is shown as
    // chosen.
    switch (currentCanvas->mouseMode) {
    case ImageCanvas::MouseHand:
        toolButton = handButton;
        break;
    case ImageCanvas::MouseFreehand:
        toolButton = freehandButton;
        break;
    case ImageCanvas::MouseLine:
        toolButton = lineButton;
        break;
    case ImageCanvas::MouseArrow:
        toolButton = arrowButton;
        break;
    case ImageCanvas::MouseRectangle:
        toolButton = rectangleButton;
        break;
    case ImageCanvas::MouseCircle:
        toolButton = circleButton;
        break;
    case ImageCanvas::MouseTriangle:
        toolButton = triangleButton;
        break;
    case ImageCanvas::MouseEraser:
        toolButton = eraseButton;
        break;
    case ImageCanvas::MouseClip:
        toolButton = clipButton;
        break;
    case ImageCanvas::MouseText:
        toolButton = textButton;
        break;
    case ImageCanvas::MouseHighlighter:
        toolButton = highlighterButton;
        break;
    }
    if (toolButton) {
        toolButton->setChecked(true);
    } else if (QAbstractButton *checked = toolsGroup->checkedButton()) {
        // An exclusive group keeps one button checked; it lets go only while not exclusive.
        toolsGroup->setExclusive(false);
        checked->setChecked(false);
        toolsGroup->setExclusive(true);
    }

    // Without a mask the button shows the first mask's picture, unchecked.
    const int maskRow = qMax(1, CanvasChoices::maskRow(currentCanvas->maskMode));
    maskButton->setChecked(currentCanvas->maskMode != ImageCanvas::MaskNone);
    maskButton->setImage(QStringLiteral("ICON_MASK_") +
                         QLatin1String(CanvasChoices::masks[maskRow].key));
    const int effectRow = CanvasChoices::effectRow(currentCanvas->effectMode);
    // An effect not found in the table has a negative row, and the button keeps its last picture.
    if (effectRow >= 0)
        effectButton->setImage(QStringLiteral("ICON_EFFECT_") +
                               QLatin1String(CanvasChoices::effects[effectRow].key));

    // Asked of the page's canvas and not of currentCanvas, unlike the tool, mask and effect above.
    freezeButton->setChecked(modeCanvas()->frozen);
    updateHistoryButtons();
}

// Deletes the open tool window, if there is one, and ends scanning when it was the scan window.
// Calling it with none open does nothing.
void MainWindow::closeToolWindow()
{
    // Compared before the delete, while both pointers are still good. Afterwards both are cleared
    // before stopScanning runs, so that it cannot reach the deleted window.
    const bool scanning = toolWindow && toolWindow == scanWindow;
    delete toolWindow;
    toolWindow = nullptr;
    if (scanning) {
        scanWindow = nullptr;
        stopScanning();
    }
}

// For the slots of buttons that have a tool window: closes a window that belongs to another button
// and leaves this button's own alone.
void MainWindow::closeToolWindowUnlessOwn(ImageButton *button)
{
    // The click that ends a long press keeps the window that press opened.
    if (toolWindow && toolWindow->toolButton == button)
        return;
    closeToolWindow();
}

// Gives the overlay of the canvas the tools act on, as set in createImageCanvas.
OSDProcessor *MainWindow::currentOsd() const
{
    return currentCanvas->osd;
}

// Sets the panel's and the live bar's record buttons together, as neither follows the other.
// setChecked does not emit clicked, so record() is not run by it.
void MainWindow::setRecordButtonsChecked(bool checked)
{
    recordButton->setChecked(checked);
    liveRecordButton->setChecked(checked);
}

// The meta-object lives here rather than among the library's other generated code, so that a
// program that links the library without the window needs neither the window nor the camera.
#include "moc_mainwindow.cpp"
