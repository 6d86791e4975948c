#pragma once

#include "scan/pagedetector.h"
#include "scan/pageflattener.h"
#include "widgets/stylewindow.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QTimer>
#include <QVector>

class CompareView;
class FilmSource;
class HorizontalSlider;
class ImageButton;
class ImageCanvas;
class ImageWidget;
class LiveSheetFinder;
class LiveSource;
class OSDProcessor;
class Panel;
class PhotographSource;
class QButtonGroup;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QPrinter;
class QStackedWidget;
class ScanDocument;
class ScanToolWindow;
class Broadcast;
class OutputTap;
class ShareSession;
class VirtualCamera;
class SnapshotStrip;
class Slider;
class ThumbnailWidget;
class ToolWindow;

// The one top-level window of the program and the dispatcher of every user command: the four
// mode canvases in a stack with their sources and overlay painters, the mode buttons along the
// top, the tool panel on the left, each mode's control bar along the bottom, the one popup tool
// window open at a time and the frame watchdog of the live camera.
//
// Everything here runs on the GUI thread. The live canvas emits its frame signal on the camera's
// streaming thread; the automatic connection queues it, so streamFrameUpdate() too runs on the
// GUI thread and the watchdog's clock needs no lock. The gaps the watchdog judges are those
// between the frames' arrivals on the streaming thread, which the live source measures, so a
// stall of this thread never makes a streaming camera look stalled. The canvases' flags that their
// pipelines read (frozen, maskMode) are written under the canvas's mutex.
class MainWindow : public StyleWindow
{
    Q_OBJECT

public:
    // The width by which the window grows when the tool panel opens, and the panel's offset in
    // the layout while it is open.
    static constexpr int PANEL_OFFSET = 138;
    // A live frame later than this many milliseconds after the previous one means the camera
    // stalled.
    static constexpr int FRAME_TIMEOUT = 5000;
    // The watchdog's tick.
    static constexpr int DEVICE_CHECK_INTERVAL = 1000;
    // A camera that has sent no frame for this many milliseconds shows its last picture dimmed,
    // with a line that it is waited for, until frames come again or the watchdog gives it up.
    static constexpr int STALL_NOTICE_DELAY = 700;
    // A camera present at the start is opened after settling for two seconds; only when none is
    // connected this long after the start does the live picture say that it is missing.
    static constexpr int CAMERA_NOTICE_DELAY = 3000;

    enum Mode
    {
        ModeLive = 0,
        ModeFilm,
        ModePhotograph,
        ModeDrawingBoard
    };

    explicit MainWindow(QWidget *parent = nullptr);
    // Stops a running recording, then deletes the live, film and photograph sources in that
    // order; the widgets go as children.
    ~MainWindow() override;

    // Shows the window where it was when it last closed: its size, place and maximised state, on
    // the screen it was on while that screen is there. Else, and at the first start, it takes
    // most of the main screen's available area, centred.
    void showAtStart();
    // Keeps the window's size, place, screen and maximised state for the next start.
    void saveWindowPlace() const;

    // Lays every child out for the current size and panel state.
    void reposition() override;
    // Sees every event of the process. Takes the keys of the commands pressed anywhere in this
    // window or its tool window, except while a text field has the focus; a click hides the key
    // sheet; the pointer at the left edge brings the presenting view's panel back.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The presenting view: the window full screen with the canvas filling it, the panel a strip
    // at the left edge that shows while the pointer is near it or a tool window is open. Leaving
    // it brings the window back as it was.
    bool isPresenting() const { return presenting; }
    // How long the presenting view's panel stays after the pointer left it, in milliseconds.
    static constexpr int PANEL_HIDE_DELAY = 3000;

    // The resolution the live source is built with: the configured one when it fits inside the
    // largest entry of the table, else that entry.
    QSize verifyResolution() const;
    // The entries of resolutions that the open camera streams, in their order; all of them
    // while no camera is open.
    QVector<QSize> offeredResolutions() const;

    // Resets the recording's buttons and overlay after the live source ended a recording by
    // itself (a changed resolution, a failed writer); does not touch the live source.
    void recordStopped();
    // Whether the live source records (or starts to): the one answer, kept by the live source.
    bool isRecording() const;
    // Sends a power-line flicker code to the camera; nothing without a camera.
    void setDeviceFlicker(int code);

    // Opens path as the user would with a mode button and the open button: a folder shows
    // photograph mode at its first photograph, a photograph shows photograph mode on its folder
    // at that photograph, any other file is tried as a film, which then plays. Returns false,
    // back in live mode, when path is none of these.
    bool openPath(const QString &path);

    // Prints picture as the one page of printer: turned a quarter clockwise onto a portrait page,
    // scaled to fit and centred, drawn whole with smooth scaling. Returns where it was placed,
    // in the page's device pixels; an empty rectangle when nothing could be painted.
    static QRect printPicture(QPrinter *printer, QImage picture);

    // The watchdog's decision for one measured gap between live frames, in milliseconds: more
    // than FRAME_TIMEOUT with a camera connected stops a recording and gives the camera up.
    void checkFrameInterval(int elapsed);

    // The canvas whose picture the class sees in the current mode: in live mode the live canvas,
    // whose picture is the composition while it is split, whichever pane the tools act on.
    ImageCanvas *modeCanvas() const;
    // Reads the picture at path on a worker and shows it as the still of compare pane pane (-1:
    // the next free one); says so when it cannot be read.
    void loadStill(const QString &path, int pane);

    // Starts sharing the current mode's picture with the stored quality and rate, trying port
    // and the next ones; false, with shareSession's errorString(), when it could not.
    bool startSharing(quint16 port);
    // Offers what the class sees as a camera to meeting programs; false, with the virtual
    // camera's errorString(), when no way is open. The button shows whether it runs.
    bool startVirtualCamera();
    void stopVirtualCamera();
    // Goes live to address with key at bitrateKbps, the stream taking the current mode's
    // pictures; false when the address or the stream cannot be used (the window says why, as
    // it says every later change of the broadcast's state). The button shows whether it runs.
    bool startBroadcast(const QString &address, const QString &key, int bitrateKbps);
    void stopBroadcast();
    // Hands the stored sharing quality and rate to a running share.
    void applyShareSettings();

    // Scanning pages (mainwindowscan.cpp). While scanning, the sheet found in the current
    // canvas's picture is outlined over it and its corners can be dragged; a click on the
    // picture, Enter or the window's Take button takes the page into the open scan document.
    bool isScanning() const { return !scanCanvas.isNull(); }
    // The corners the next page is cut along, in the scanned canvas's turned picture, and
    // whether they are a sheet's (found, or placed by the presenter).
    QPolygonF scanCorners() const { return scanOutline.corners; }
    bool scanSheetFound() const { return scanOutline.found || scanCornersPlaced; }
    // Where the pages of the open scan are kept until they are saved or given up.
    static QString scanFolder();


    QVector<QSize> resolutions;
    ImageButton *liveButton = nullptr;
    ImageButton *filmButton = nullptr;
    ImageButton *photographButton = nullptr;
    ImageButton *drawingBoardButton = nullptr;
    ImageButton *aboutButton = nullptr;
    ImageButton *expandButton = nullptr;
    QStackedWidget *canvasStack = nullptr;
    ImageCanvas *liveCanvas = nullptr;
    ImageCanvas *filmCanvas = nullptr;
    ImageCanvas *photographCanvas = nullptr;
    ImageCanvas *drawingBoardCanvas = nullptr;
    // The canvas the panel's tools act on: the current mode's, or in live mode the compare
    // pane last clicked.
    ImageCanvas *currentCanvas = nullptr;
    // The live page: the live canvas alone or beside stills.
    CompareView *compareView = nullptr;
    // The snapshot folder's pictures under the compare panes.
    SnapshotStrip *snapshotStrip = nullptr;
    // The popup tool window open now, or null.
    ToolWindow *toolWindow = nullptr;
    QHash<ImageCanvas *, OSDProcessor *> osdProcessors;
    Panel *panel = nullptr;

    ImageButton *lineButton = nullptr;
    ImageButton *rectangleButton = nullptr;
    ImageButton *freehandButton = nullptr;
    ImageButton *circleButton = nullptr;
    ImageButton *arrowButton = nullptr;
    ImageButton *triangleButton = nullptr;
    ImageButton *eraseButton = nullptr;
    ImageButton *textButton = nullptr;
    ImageButton *eraseAllButton = nullptr;
    ImageButton *clipButton = nullptr;
    ImageButton *handButton = nullptr;
    ImageButton *fillBackgroundButton = nullptr;
    ImageButton *highlighterButton = nullptr;
    ImageButton *undoButton = nullptr;
    ImageButton *redoButton = nullptr;
    ImageButton *maskButton = nullptr;
    ImageButton *effectButton = nullptr;
    ImageButton *zoomOutButton = nullptr;
    ImageButton *zoomInButton = nullptr;
    ImageButton *zoomResetButton = nullptr;
    ImageButton *autoFocusButton = nullptr;
    ImageButton *brightnessDownButton = nullptr;
    ImageButton *brightnessUpButton = nullptr;
    ImageButton *rotateButton = nullptr;
    ImageButton *freezeButton = nullptr;
    ImageButton *recordButton = nullptr;
    ImageButton *snapshotButton = nullptr;
    ImageButton *settingsButton = nullptr;
    ImageButton *printButton = nullptr;
    ImageButton *shareButton = nullptr;
    ImageButton *virtualCameraButton = nullptr;
    ImageButton *broadcastButton = nullptr;
    ImageButton *compareButton = nullptr;
    ImageButton *scanButton = nullptr;
    // Sharing to browsers, following the current mode; a child of the window.
    ShareSession *shareSession = nullptr;
    // Where every output takes the current mode's pictures from; made before the outputs.
    OutputTap *outputTap = nullptr;
    VirtualCamera *virtualCamera = nullptr;
    // The pages taken so far, kept on disk as they are taken.
    ScanDocument *scanDocument = nullptr;
    // Finds the sheet in the scanned picture a few times a second, off this thread.
    LiveSheetFinder *sheetFinder = nullptr;
    // Going live to a streaming server; the command line's --broadcast and the button drive
    // this one object. A child of the window, named "broadcast".
    Broadcast *broadcast = nullptr;

    QWidget *liveControl = nullptr;
    ImageButton *liveRecordButton = nullptr;
    // Shown on the live bar while the live picture is split.
    ImageButton *holdButton = nullptr;

    ImageWidget *filmControl = nullptr;
    Slider *volumeSlider = nullptr;
    HorizontalSlider *filmPositionSlider = nullptr;
    ImageButton *filmOpenButton = nullptr;
    ImageButton *filmPlayButton = nullptr;
    ImageButton *filmPauseButton = nullptr;
    ImageButton *filmStopButton = nullptr;
    ImageButton *filmBackwardButton = nullptr;
    ImageButton *filmForwardButton = nullptr;
    ImageButton *filmVolumeButton = nullptr;

    ImageWidget *photographControl = nullptr;
    ImageButton *photographOpenButton = nullptr;
    ImageButton *photographPreviousButton = nullptr;
    ImageButton *photographPlayButton = nullptr;
    ImageButton *photographNextButton = nullptr;
    ImageButton *photographPreviewButton = nullptr;
    ImageButton *photographIntervalButton = nullptr;
    Slider *intervalSlider = nullptr;
    ImageButton *intervalScale = nullptr;
    QLabel *photographIndexLabel = nullptr;
    // The sheet of every key, shown over the picture until the next key or click.
    QLabel *keySheet = nullptr;
    ThumbnailWidget *thumbnailWidget = nullptr;
    HorizontalSlider *photographScrollBar = nullptr;

    // Owned here, not through Qt: the destructor deletes them in this order.
    LiveSource *liveSource = nullptr;
    FilmSource *filmSource = nullptr;
    PhotographSource *photographSource = nullptr;

    bool expanded = false;
    // Why the running recording ended by itself, said once its movie is saved; empty while
    // none did.
    QString recordingEndWhy;
    // A snapshot failure message is open.
    bool snapshotErrorShown = false;
    int mode = ModeLive;
    // The mask kind that checking the mask button again brings back.
    int lastMaskMode = 1;
    QString aboutButtonImage;
    int aboutButtonX = 0;
    QImage aboutImage;
    // When the last live frame was handled, or the watchdog last looked at the camera's clock.
    QElapsedTimer frameTime;
    QTimer deviceTimer;
    // Restarted by every live frame; runs out STALL_NOTICE_DELAY after the last one.
    QTimer stallTimer;
    // Started with the window: how long the camera has had to appear.
    QElapsedTimer sinceStart;

signals:
    // The current mode, and with it currentCanvas, changed.
    void modeChanged();

public slots:
    // The signs of sharing: the share button lit with the viewer count on it while shared, and
    // in the presenting view the "shared" mark in the corner of the picture (unless turned off).
    void showShareState();
    // A frame of some canvas's stream was handled: restarts the watchdog's clock and checks the
    // longest gap between the camera's frames since the last check.
    void streamFrameUpdate();
    // The watchdog's tick: with a camera connected, a last frame that arrived more than
    // FRAME_TIMEOUT ago counts as a late frame; without one it restarts an old clock.
    void deviceActiveCheck();
    // A camera has been opened and streams: adopts its flicker setting.
    void handleDevicePlugIn();
    // The stall timer ran out: dims the live picture when the camera's own clock agrees that no
    // frame came for STALL_NOTICE_DELAY, else waits for the rest of that time.
    void cameraStallCheck();
    // Into the presenting view or back.
    void togglePresenting();
    void showKeySheet();
    // The camera refused a size it offers and streams at its own default instead: says so.
    void cameraResolutionRefused(QSize refused, QSize used);

protected:
    // With something at stake (a share, a recording, a drawing not saved), asks once whether to
    // close; then stops the thumbnail loader before the window goes.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void expand();
    void switchMode();

    void line();
    void lineHold();
    void rectangle();
    void rectangleHold();
    void freehand();
    void freehandHold();
    void circle();
    void circleHold();
    void arrow();
    void arrowHold();
    void triangle();
    void triangleHold();
    void erase();
    void eraseHold();
    void text();
    void textHold();
    void eraseAll();
    void clip();
    void hand();
    void fillBackground();
    void fillBackgroundHold();
    void highlighter();
    void highlighterHold();
    void undo();
    void redo();
    // The undo and redo buttons enabled as the current canvas's history allows.
    void updateHistoryButtons();
    // Hides the presenting view's panel unless the pointer is over it or a tool window is open.
    void hidePresentingPanel();
    void mask();
    void maskHold();
    void effectHold();
    void zoomInStart();
    void zoomInStop();
    void zoomOutStart();
    void zoomOutStop();
    void zoomReset();
    void autoFocus();
    void brightnessDown();
    void brightnessUp();
    void rotate();
    void rotateRev();
    void freeze();

    void record();
    // The live source ended a recording by itself (its writer failed, the stream was rebuilt).
    void liveRecordingEnded();
    // The running recording's writer has started with or without sound (a
    // LiveSource::RecordingSound); the recording overlay says when there is none.
    void liveRecordingSound(int sound);
    // The microphone's last level, for the recording overlay's meter.
    void liveSoundLevel(double peakDecibels);
    // A recording's movie is finished: says why it ended by itself, that its folder had gone,
    // or that nothing was recorded.
    void liveRecordingSaved();
    void snapshot();
    // A canvas could not write a due snapshot into folder: says so (one message at a time).
    void snapshotFailed(const QString &folder);
    void settings();
    void print();
    void share();
    // The virtual camera button and key: starts it, or stops it when it runs.
    void switchVirtualCamera();
    // The broadcast button and key: goes live to the server of the settings, or ends the
    // broadcast when it runs; opens the settings when no server is entered yet.
    void switchBroadcast();
    void About();
    // One, two or four compare panes in turn.
    void compare();
    // The live picture as it shows now into the next free compare pane.
    void hold();
    void compareCanvasChanged(ImageCanvas *canvas);
    void compareLayoutChanged(int panes);

    // The scan button and key: scanning on with its window, or off.
    void scan();
    // Cuts the page out of the scanned picture along the outline on a worker and adds it, or puts
    // it in place of the last page; without a sheet the whole picture, which is said.
    void takeScanPage(bool retake = false);
    // Writes the pages into one PDF: named by the clock in the snapshot folder, or where the
    // presenter chooses.
    void saveScan(bool choose);
    void scanSaved(bool ok, const QString &path, const QString &errorString);
    // The pages of an unfinished scan have been taken up (or could not be).
    void scanRestored(bool ok, int pagesTakenUp);
    // Asks whether the pages of a scan that a crash or a kill cut short are taken up again.
    void offerScanLeft();

    void filmOpenFile();
    void filmPlay();
    void filmPause();
    void filmStop();
    void filmBackward();
    void filmForward();
    void filmVolume();
    void filmTick();

    void photographOpenDirectory();
    void photographPrevious();
    void photographPlay();
    void photographPlayDone();
    void photographNext();
    void photographPreview();
    void photographPlayInterval();
    void photographPlayIntervalChanged(int value);
    void photographIdChange(int id);
    // The photograph's picture is shown; a problem with its file is said over it.
    void photographShown(int id, const QString &problem);

private:
    void initToolStrings();
    void initTimer();
    void createModeButtons();
    ImageButton *initModeButton(QString text, QString image);
    void groupModeButtons();
    void createAboutButtons();
    void createExpandButtons();
    void createPanel();
    void panelCreateNotingGroup();
    void panelCreateAssistingGroup();
    void panelCreateAdjustmentGroup();
    void panelCreateRecordingGroup();
    ImageButton *createPanelButton(QString image, QString text, const char *clickedSlot,
                                   const char *holdSlot, QButtonGroup *group);
    void createModeCanvas();
    // A canvas with its overlay painter; inStack puts it into the mode stack.
    ImageCanvas *createImageCanvas(bool inStack = true);
    // The canvas of a compare pane's still: its overlay painter goes with it.
    ImageCanvas *createPaneCanvas();
    void createCompareView();
    // The live bar sized for its buttons: Hold shows while the live picture is split.
    void layoutLiveBar();
    void createLiveImageCanvas();
    void createFilmImageCanvas();
    void createPhotographImageCanvas();
    void createDrawingBoardImageCanvas();
    void buildResolutionTbl();

    // The panel's buttons enabled for the current mode, and its tool, mask, effect and freeze
    // buttons showing the state of currentCanvas.
    void enableButtonsForMode();
    void mirrorCanvasState();
    // Scanning: the outline over the scanned canvas, the picture offered to the finder, its
    // outline taken in, the pointer on the corners, the end of scanning.
    void createScan();
    void stopScanning();
    void showScanOutline();
    void offerScanFrame();
    void scanOutlineFound(const PageOutline &outline, const QSize &frameSize);
    bool scanMouse(QEvent *event);
    void placeScanPage(const ScannedPage &page, const QByteArray &encoded, bool retake);
    void keyScanTake(int key);
    // Deletes the held tool window; the second form keeps one opened by button.
    void closeToolWindow();
    // Makes the broadcast and follows its state.
    void createBroadcast();
    // The button, its tooltip and a notice over the picture follow the broadcast's state; a
    // failure is said in a message box that does not hold the window up.
    void showBroadcastState();
    // The broadcast button's tooltip before a state was added to it.
    QString broadcastTip;
    void closeToolWindowUnlessOwn(ImageButton *button);
    // Sets the mouse tool of the current canvas.
    void setCanvasMouseMode(int mouseMode);
    // Stops the running recording into a complete file and resets the recording state.
    void endRecording();
    // Tells, once the current step is over, why a recording ended and where its movie went.
    void sayRecordingEnded(const QString &why);
    // Ends the continuous snapshot series of every canvas.
    void stopSnapshotSeries();
    // The overlay painter of the current canvas.
    OSDProcessor *currentOsd() const;
    void setRecordButtonsChecked(bool checked);
    // What a close would end or lose, one translated sentence each; empty when nothing.
    QStringList closeConcerns() const;
    // Shows or takes away the notice over the live picture that the camera is not connected.
    void showCameraNotice(bool shown);
    // The live picture dimmed, saying that the camera is waited for, or back to normal.
    void showCameraWaiting(bool waiting);
    // A notice over the current mode's picture that goes by itself.
    void flashNotice(const QString &text);

    // The drawing tools' table (mainwindowcommands.cpp): a click on a tool's button chooses it,
    // a long press opens its window too. mouseMode is one of the table's tools.
    struct DrawingTool;
    static const DrawingTool &drawingTool(int mouseMode);
    void chooseTool(int mouseMode);
    void holdTool(int mouseMode);

    // The keys (mainwindowkeys.cpp).
    struct KeyCommand;
    static const QVector<KeyCommand> &keyCommands();
    // Does the command of the key; false when the key is not one of them.
    bool keyCommand(QKeyEvent *event);
    // The keys' names added to the tooltips of their buttons; the key sheet, hidden, and its text
    // in columns side by side.
    void applyKeyTips();
    void createKeySheet();
    QString keySheetText(int columns) const;
    // The key sheet sized and placed within the picture, in as many columns and as small a text
    // as that needs.
    void layoutKeySheet();
    void keyPresenting(int key);
    void keyEscape(int key);
    void keyArrow(int key);
    void keySpace(int key);
    void keySheetShow(int key);
    void layoutPresenting();

    bool presenting = false;
    // The window as it was before the presenting view.
    QRect presentingGeometry;
    bool presentingExpanded = false;
    bool presentingMaximized = false;
    QTimer panelHideTimer;
    // The widget a key press was left to (typed into a field, say) until its release: the
    // press that goes on to that widget's parents is not taken as a command there.
    QPointer<QWidget> passedKeyReceiver;
    // The question whether to close is open.
    bool closeQuestionOpen = false;

    // Decodes dropped and chosen stills, one at a time; the destructor waits for it.
    QThreadPool stillLoader;
    // The film loaded now, empty before the first one.
    QString filmFile;
    QButtonGroup *modeGroup = nullptr;
    QButtonGroup *toolsGroup = nullptr;

    // The canvas scanned now; null while not scanning.
    QPointer<ImageCanvas> scanCanvas;
    ScanToolWindow *scanWindow = nullptr;
    // The outline the next page is cut along, in the scanned canvas's turned picture.
    PageOutline scanOutline;
    // The presenter has moved a corner: detection no longer moves the outline until a take.
    bool scanCornersPlaced = false;
    int scanGrabbedCorner = -1;
    // A press on the picture away from the corners, which takes the page when it is released.
    bool scanPressed = false;
    QPointF scanPressPoint;
    // The quarter turns of the picture offered to the finder last.
    int scanOfferedTurns = 0;
    QTimer scanOfferTimer;
    // Cuts the pages out at full size, one at a time and in order; the destructor waits for it.
    QThreadPool scanCutter;
    // The empty file claimed for a save into the snapshot folder, removed when the save fails.
    QString scanClaimedFile;
};
