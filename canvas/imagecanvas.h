#pragma once

#include "canvas/canvasink.h"
#include "canvas/icapturecb.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <QtGlobal>

#include <atomic>
#include <deque>
#include <functional>
#include <vector>

class IPictureComposer;
class IPictureTap;
class OSDProcessor;
class QDateTime;
class QPainter;
class QTextEdit;

// The widget that receives every picture of one mode, runs it through the fixed pipeline (freeze,
// rotation, drawing layer, colour effect, view cut-out, mask, fit, snapshot) and paints it.
//
// Threads and the lock: the intake operations run on whichever thread delivers the picture (the
// camera's streaming thread, the film's display-link thread or the GUI thread). Everything else
// runs on the GUI thread. `mutex` (not recursive) guards the pictures, the drawing layer, the
// view state and every public member that the pipeline reads; the pipeline, painting, the mouse
// handlers, the locked view operations, clearPainting(), the history's operations,
// cancelDrag(), snapshot(), stopSnapshot() and currentImage() take it. The GUI thread writes the
// public members under it. The plain getters (zoomScale(), clippingRect(),
// transformMousePoint(), ...) do not lock: they are called from code that already holds the lock
// (painting, overlays) or on the GUI thread between frames.
class ImageCanvas : public QWidget, public ICaptureCB, public CanvasInk
{
    Q_OBJECT

public:
    enum MouseMode
    {
        MouseHand = 0,
        MouseFreehand,
        MouseLine,
        MouseArrow,
        MouseRectangle,
        MouseCircle,
        MouseTriangle,
        MouseEraser,
        MouseClip,
        MouseText,
        MouseHighlighter
    };
    // Based on int, so that any value written into maskMode or effectMode is one the pipeline
    // can read (values outside the enumerators apply nothing).
    enum MaskMode : int
    {
        MaskNone = 0,
        MaskCircle,
        MaskRectangle,
        MaskLeft,
        MaskTop
    };
    enum EffectMode : int
    {
        EffectColor = 0,
        EffectBlackWhite,
        EffectNegative,
        EffectMosaic
    };
    enum SnapshotMode
    {
        SnapshotSingle = 0,
        SnapshotContinuous
    };

    // The parent is the main window: its slot streamFrameUpdate() hears every stream frame.
    // Shows the start picture at once, so the frame size is 800 x 600 until real pictures come.
    explicit ImageCanvas(QWidget *parent);
    ~ImageCanvas() override;

    // --- intake (any thread; each takes and releases the lock itself) ---
    // A whole picture in any format, processed as packed RGB888.
    void imageCaptured(const QImage &image) override;
    // Converted once, straight into the source picture.
    void yuvPictureCaptured(const YuvPicture &picture) override;
    // A raw picture (layouts in ICaptureCB); the processed picture is written back into data.
    // A zero or negative size or a null pointer is ignored and data left untouched.
    void imageCaptured(void *data, int width, int height, bool flipVertical, bool argb32) override;
    // GUI thread (queued there when called from another thread).
    void startAutoRefresh() override;
    void stopAutoRefresh() override;
    // GUI thread; locked. Lets go of the source picture and every picture made from it, keeping
    // the frame size, the drawing, its history and the view, so that the same picture given again
    // shows as before. Until a picture comes, the auto refresh processes nothing.
    void releasePicture() override;
    // Whether the picture was let go and no picture has come since (any thread; locked).
    bool isPictureReleased() const;
    // One live stream frame: emits streamFrameUpdate(), then does what imageCaptured(data, ...)
    // does.
    void streamImageCaptured(void *data, int width, int height, bool flipVertical,
                             bool argb32) override;
    void cameraFrameCaptured(void *data, int width, int height) override;
    // Keeps the decoded picture itself as the source picture (no copy), giving back the previous
    // source picture's buffer when nothing else holds it; a frozen picture keeps its own, once it
    // is a whole frame.
    QImage cameraPictureCaptured(QImage &picture, const QRect &decoded) override;
    using ICaptureCB::cameraPictureCaptured;
    // The part of the frame that the view reads (a zoomed view's cut-out, turned back, with the
    // mosaic's whole tiles), or the whole frame while the picture is frozen or whole frames are
    // wanted. While a picture is being processed, the part worked out last.
    QRect cameraFrameRegion(QSize size) override;
    // No while the picture is frozen at that size and nothing it is made from changed, no
    // snapshot is due and no composer takes the frames (the stills beside it may change).
    bool wantsCameraFrame(QSize size) override;
    // Emits streamFrameUpdate().
    void cameraFrameSkipped() override;

    // --- GUI thread ---
    void setDrawingBoardMode(bool on);
    // Shows a plain 1280 x 720 picture of that colour.
    void fillCanvas(const QColor &color);

    // --- view transform (GUI thread) ---
    // One whole-number step in (up to 8) or out; locked; both request a repaint.
    void zoomIn();
    void zoomOut();
    // Back to best fit; locked; the next processed picture shows it.
    void zoomReset();
    // Scale max(minimumScale(), scale) centred on point (turned-picture coordinates). Unlocked.
    void zoom(const QPointF &point, int scale);
    double minimumScale() const;
    double zoomScale() const;
    // The centre of the view in turned-picture coordinates.
    QPointF centerPoint() const;
    // The turned picture's size (W x H, or H x W when turned sideways).
    int actualWidth() const;
    int actualHeight() const;
    // The turned picture's size at the current scale, truncated.
    int transformedWidth() const;
    int transformedHeight() const;
    // Moves the view window, clamped into the scaled picture. Unlocked.
    void setViewport(int x, int y);
    // A quarter turn clockwise / counter-clockwise, carrying the view centre and the drawing
    // layer along; locked; both request a repaint.
    void rotate();
    void rotateRev();
    // Widget coordinates to view-picture coordinates; points in the margins map outside
    // 0 .. W - 1 / 0 .. H - 1. Without a picture every point maps to (-1, -1).
    QPoint transformMousePoint(QPoint p) const;
    // The clip rectangle in widget coordinates.
    QRectF clippingRect() const;
    // A point of the turned picture (plainImage()'s pixels, which are the drawing layer's) in the
    // processed picture (ownImage()'s pixels) and in widget coordinates, and back from the
    // widget. Unlocked, as transformMousePoint().
    QPointF pictureToView(const QPointF &point) const;
    QPointF pictureToWidget(const QPointF &point) const;
    QPointF widgetToPicture(const QPointF &point) const;

    // --- annotation (GUI thread) ---
    // Any tool but MouseText burns in a text being typed.
    void setMouseMode(MouseMode mode);
    // Burns the editor's text into the layer and hides the editor, handing the keyboard focus
    // it had to the canvas; nothing while it is hidden. Takes the lock: never call it with the
    // lock held.
    void endTextEditing();
    void setTextFormat();
    void setTextColor(QColor color);
    void setFontFace(const QString &face);
    void setFontSize(int size);
    // The tool and its ink, taken and given as a whole: another canvas draws on as this one does.
    struct ToolState
    {
        MouseMode mouseMode;
        CanvasInk ink;
    };
    ToolState toolState() const;
    void setToolState(const ToolState &state);
    // Erases all drawing; locked; one step of the history.
    void clearPainting();
    // The drawing layer, made transparent at the turned picture's size when the canvas holds
    // none: a canvas holds a layer only from its first stroke, and lets it go again whenever
    // nothing is drawn on it (the history's steps make it anew when they put drawing back).
    // Null without a picture. The lock held, or the GUI thread between frames.
    QImage &ensureDrawingLayer();
    // Ends a shape or stroke being dragged: the layer goes back to what it was at the press and
    // the rest of the drag draws nothing. False when no drag was under way. Locked.
    bool cancelDrag();

    // --- drawing history (GUI thread) ---
    // Every change of the layer (a stroke, a shape, a burned text, an eraser stroke, erase all)
    // and every fill of the background is one step. A step keeps only the rectangle it changed,
    // and the steps of one canvas hold at most HISTORY_BYTES, the oldest going first. A new
    // picture size scales the layer and every step with the picture, so that the drawing stays
    // where it was on the page and can still be undone.
    static constexpr qint64 HISTORY_BYTES = 64 * 1024 * 1024;
    // Take back the last step / put back the last step taken back; locked; nothing when there
    // is none. Both end a text being typed first.
    void undo();
    void redo();
    // Unlocked, any thread.
    bool canUndo() const;
    bool canRedo() const;
    int undoDepth() const;
    // The bytes the history holds now; locked.
    qint64 historyBytes() const;
    // Fills the plain picture with color as one step of the history (the drawing board).
    void changeBackground(const QColor &color);
    // Moves a zoomed view by (dx, dy) scaled pixels, clamped; locked; repaints.
    void pan(int dx, int dy);
    // Hands every processed picture from now on to tap, or to nobody when tap is null; takes the
    // lock, so once it returns the previous tap is called no more.
    void setPictureTap(IPictureTap *tap);
    // Hands on what composer makes of every processed picture from now on instead of the picture
    // itself, or the picture itself again when composer is null; takes the lock, so once it
    // returns the previous composer is called no more.
    void setComposer(IPictureComposer *composer);

    // --- snapshot (GUI thread; locked) ---
    void snapshot();
    void stopSnapshot();
    // Writes picture as a JPEG of quality 100 into folder, named by time ("yyyy-MM-dd_hh-mm-ss",
    // then _2, _3, ... when that name is taken) and renamed into place only once complete, so
    // the file is whole or absent. Returns its path; empty when it could not be written. Any
    // thread.
    static QString saveSnapshot(const QImage &picture, const QString &folder,
                                const QDateTime &time);
    // A copy of the last processed picture, or of its composition while a composer is set (any
    // thread; locked).
    QImage currentImage() const;
    // A copy of the last processed picture of this canvas alone, as it paints it (any thread;
    // locked).
    QImage ownImage() const;
    // The size of the picture kept scaled for the screen; empty while none is kept, as while
    // the canvas is hidden (any thread; locked).
    QSize screenPictureSize() const;
    // That picture itself, shared: while a caller holds it the next one is scaled into a fresh
    // picture.
    QImage screenPicture() const;
    // The screen picture shown before the last one is scaled into again for the next frame; it is
    // let go after this many ticks of the auto refresh without a frame (a second).
    static constexpr int QUIET_TICKS_BEFORE_SPARE_GOES = 25;
    // A changed view that reads what the camera's last frame left undecoded (zoomed out from a
    // part) waits for the next frame, decoded for it, for at most this many ticks of the auto
    // refresh; then it is processed all the same.
    static constexpr int MISSED_TICKS_BEFORE_SHOWN = 3;
    // The source picture turned as the canvas shows it, whole and at its full size, without the
    // drawing, mask, effect or zoom: what a scan cuts a page from. Shared, not copied, at rotation
    // 0 (any thread; locked). Null while the camera's last frame was decoded only in part (a
    // zoomed view; see setWholeFramesWanted()).
    QImage plainImage() const;
    // The size plainImage() has, or would have once a whole frame came; empty without a picture.
    QSize plainSize() const;
    // The source picture as it came in, shared, and its quarter turns (any thread; locked); null
    // as plainImage() is.
    QImage sourcePicture(int *quarterTurns = nullptr) const;
    // While on, camera frames are decoded whole whatever the view shows (a scan takes its pages
    // from the source picture). Any thread; locked.
    void setWholeFramesWanted(bool on);

    // --- change tracking (any thread; locked) ---
    // A number that changes whenever something the processed picture is made from changes: a
    // new source picture, the drawing layer, the view (scale, cut-out, rotation), the mask, the
    // effect, the freeze, the composer. It is derived from that state itself, so a change made
    // by writing a public member counts as much as one made through an operation. The auto
    // refresh processes the picture again only when it differs from the one processed last.
    quint64 revision() const;

    // --- painting (any thread; no lock) ---
    // The size that a picture of pictureSize takes when painted fitted into area, aspect kept.
    static QSize screenSize(const QSize &pictureSize, const QSize &area);
    // picture scaled to size for the screen: averaged over whole 2 x 2 blocks while it halves
    // (and for a last halving that falls short of size by at most 1 / SCREEN_HALVING_SLACK) and
    // bilinear for the rest of a reduction and for an enlargement; the picture itself at its own
    // size. RGB32 in and out. A detached RGB32 picture of size in *reuse, when given, is scaled
    // into (and taken from *reuse) instead of a new one.
    static QImage scaledForScreen(const QImage &picture, const QSize &size,
                                  QImage *reuse = nullptr);
    static constexpr int SCREEN_HALVING_SLACK = 32;

    OSDProcessor *osd = nullptr;
    QTextEdit *textEdit = nullptr;
    QPoint textPosition;
    QImage sourceImage;
    QImage currentFrame;
    QImage displayImage;
    QImage drawingLayer;
    QImage layerBackup;
    QSize frameSize{-1, -1};
    mutable QMutex mutex;
    int rotation = 0;
    double scale = 1.0;
    QPoint viewportOffset;
    MouseMode mouseMode = MouseHand;
    MaskMode maskMode = MaskNone;
    EffectMode effectMode = EffectColor;
    QElapsedTimer snapshotTimer;
    quint64 lastSnapshotSecond = 0;
    bool continuousSnapshot = false;
    bool snapshotActive = false;
    QString snapshotDirectory;
    quint64 snapshotInterval = 60000;
    quint64 snapshotDuration = 3600000;
    bool drawingBoardMode = false;
    // The colour of the plain page that fillCanvas() last made: the drawing board's page, which
    // it lets go while hidden and makes again when shown.
    QColor plainPageColour;
    bool frozen = false;
    QPoint pressPoint;
    // Left, top, right, bottom (inclusive) in view-picture coordinates; invalid when no clip is
    // being dragged.
    QRect clipRect{QPoint(0, 0), QPoint(-1, -1)};
    // The ink (CanvasInk) is public: lineWidth, fillEnabled, lineColor, fillColor, textColor,
    // fontFace, fontSize, and highlightColor, which is laid on at HIGHLIGHT_ALPHA of 255 and
    // HIGHLIGHT_WIDTH times lineWidth.
    static constexpr int HIGHLIGHT_ALPHA = 102;
    static constexpr int HIGHLIGHT_WIDTH = 5;
    QColor backgroundColor = Qt::white;
    QTimer autoRefreshTimer;
    bool layerDirty = false;
    // Painted with a light frame: the pane the panel's tools act on.
    bool highlighted = false;

signals:
    void clipDone();
    void updateFromWorker();
    void streamFrameUpdate();
    // Steps were added, taken back, put back or dropped. May come from the thread that
    // delivered a picture of a new size, with the lock held: a slot only reads canUndo() and
    // canRedo().
    void historyChanged();
    // A double click with the hand tool.
    void doubleClicked();
    // A due snapshot could not be written into folder; emitted on the delivering thread.
    void snapshotFailed(const QString &folder);

public slots:
    // Re-processes the still picture when something it is made from changed since it was
    // processed last (revision()) or a snapshot is due; otherwise only repaints, and only when
    // the overlays would paint something else now. A tick with nothing changed costs nothing.
    void autoRefresh();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // The wheel zooms in or out by whole steps, keeping the point under the pointer in place.
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The drawing board's plain page, let go while the board is unused, made again for use.
    void letPlainPageGo();
    void makePlainPageAgain();
    // Esc in the text editor burns the text in and ends the editing.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One picture handed to the pipeline: rows of packed 3-byte RGB or of 0xAARRGGBB words.
    struct Intake
    {
        const uchar *firstRow = nullptr;
        qint64 stride = 0; // bytes from one row to the next, negative to read bottom up
        int width = 0;
        int height = 0;
        bool words = false;      // 4-byte pixels (alpha taken as 255) instead of 3-byte RGB
        bool argbLayout = false; // the caller's layout for the black-and-white weights
        uchar *writeBack = nullptr;
        bool writeFlipped = false;
        bool alphaInPlace = false; // the alpha bytes of writeBack are to be set to 255
        // An opaque RGB32 picture to become the source picture itself; what it is left holding
        // is the previous source picture, or null when that is still held elsewhere.
        QImage *adopt = nullptr;
        // The part of adopt that holds the frame; null for all of it.
        QRect adoptDecoded;
        // Receives the picture handed on (shared, not copied).
        QImage *processed = nullptr;
        // A YUV picture to be converted into the source picture; firstRow is its first plane.
        const YuvPicture *yuv = nullptr;
    };

    // The watcher of the processed pictures, or null; guarded by the lock.
    IPictureTap *pictureTap = nullptr;
    // What makes the picture handed on, or null; guarded by the lock.
    IPictureComposer *composer = nullptr;

    // The intake that makes picture (opaque RGB32, rows packed) the source picture itself.
    static Intake adoptingIntake(QImage &picture);
    // The pipeline; takes the lock. Writes the result into intake.writeBack when set.
    void runPipeline(const Intake &intake);
    // A raw picture into the pipeline; argbWeights: the effects weigh its bytes as the 32-bit
    // layout's (B, G, R in memory) rather than as R, G, B.
    // imageCaptured(image) with the black-and-white weights of argbLayout (see Intake).
    void takePicture(const QImage &image, bool argbLayout);
    void captureRaw(void *data, int width, int height, bool flipVertical, bool argb32,
                    bool argbWeights);
    // Pipeline pieces, lock held (any thread).
    // False when the picture could not be kept. Sets the caller's alpha bytes on the way.
    bool takeIntoSource(const Intake &intake);
    // Sets the alpha byte of every pixel of the caller's buffer when the intake asks for it.
    static void setCallerAlpha(const Intake &intake);
    void applyNewFrameSize(const QSize &size);
    // The view of picture fitted into the frame size. When it scales, it writes each finished
    // row into intake's write-back buffer at once (while the row is still in the cache) and sets
    // *writtenBack.
    QImage renderView(const QImage &picture, bool argbLayout, const Intake &intake,
                      bool *writtenBack);
    void takeDueSnapshot(const QImage &result);
    static void writeBack(const QImage &result, const Intake &intake);
    // Rows from .. to - 1 of result into the caller's buffer.
    static void writeBackRows(const QImage &result, const Intake &intake, int from, int to);

    // View helpers, lock held or GUI thread between frames.
    // The cut-out of the turned picture that the view shows, and the region of it that the
    // pipeline reads (the cut-out widened to the mosaic's whole tiles).
    void viewCut(QRect *cut, QRect *region) const;
    // The part of the source picture that the view reads: viewCut()'s region turned back; the
    // whole picture while it is frozen or whole frames are wanted, or for another size.
    QRect frameRegionNow(QSize size) const;
    // Notes frameRegionNow() for cameraFrameRegion().
    QRect noteFrameRegion(QSize size);
    bool sourceWhole() const;
    // Whether the source picture is a frozen frame of size, whole, that new frames leave as it is.
    bool holdsFrozenFrame(QSize size) const;
    int turns() const;
    QSize turnedSize(int quarterTurns) const;
    double minimumScaleFor(int quarterTurns) const;
    void centreOn(double cx, double cy, double newScale);
    // The new scale, centred on the view centre taken at the old one.
    void rescaleAroundCentre(double newScale);
    // The end of a quarter turn to nextRotation: the layer turned by degrees, the new scale, the
    // view centred on (cx, cy) of the turned picture.
    void finishQuarterTurn(int nextRotation, int degrees, double cx, double cy);
    void refitView();
    QPoint viewToLayer(QPoint viewPoint) const;
    // The painting's scale factor and top-left of the picture in the widget; false without a
    // picture.
    bool displayMapping(double *factor, QPoint *origin) const;

    // Scales a new processed picture (number serial) for the widget area; called without the
    // lock, on the thread that made the picture or on the GUI thread when painting needs it.
    // Returns the scaled picture (null at 1:1).
    QImage prepareScreenImage(const QImage &picture, quint64 serial, const QSize &area);

    // The overlay painter's two calls, each only when the main window has set one.
    void paintOverlays(QPainter *painter);
    void notifySnapshot();

    // Tool helpers, lock held (GUI thread).
    void burnText();
    void drawShape(QPoint from, QPoint to);
    void eraseAround(QPoint centre);
    void drawHighlight();
    // Pans by the move from pressPoint to current (view-picture coordinates).
    void panTo(QPoint current);

    // History helpers, lock held.
    struct HistoryStep
    {
        QRect rect;    // the changed part of the layer
        QImage pixels; // the layer there on the other side of the step
        bool layerDirty = false;
        bool background = false; // a fill of the background; pixels and rect unused
        QColor backgroundColor;
    };
    // layerBackup and its dirty flag before a change; the change done, commitLayerStep() keeps
    // the rectangle that differs as one step.
    void beginLayerStep();
    void commitLayerStep();
    void pushStep(HistoryStep step);
    // Swaps the layer (or background) with the step's side; returns the background to fill
    // with, invalid for a layer step.
    QColor applyStep(HistoryStep &step);
    void clearHistory();
    void turnHistory(int degrees, QSize oldLayerSize);
    // The layer for a picture of the new turned size (oldSize before): the drawing there is
    // scaled to it, with the history's rectangles, when there is any; without drawing or history,
    // or at an empty size, there is no layer and no history.
    void resizeLayer(const QSize &oldSize, const QSize &size);
    // The layer's size whether it is held or not: the turned picture's, empty without a picture.
    QSize layerSize() const;
    // Lets the layer go when nothing is drawn on it (layerDirty unset) and no drag is under way.
    void dropEmptyLayer();
    void publishHistory();

    // Byte loops on the RGB32 working pictures (any thread).
    static void applyEffect(uchar *firstPixel, qint64 bytesPerLine, int width, int height,
                            int effect, bool argbLayout);
    // The region of source treated into target in one pass, for the effects that treat each
    // pixel alone; false (and nothing done) for the others.
    static bool applyEffectCopying(const QImage &source, const QRect &region, uchar *target,
                                   qint64 targetStride, int effect, bool argbLayout);
    // The mask of a width x height view, on its rows fromRow up to (not including) toRow and
    // columns fromColumn up to toColumn only.
    static void applyMask(uchar *firstPixel, qint64 bytesPerLine, int width, int height, int mask,
                          int fromRow, int toRow, int fromColumn, int toColumn);
    // The columns from .. to (not including) of a width x height view that the mask leaves
    // visible in any of its rows fromRow .. toRow (not including); outside them all those rows
    // are black. from >= to: black all over.
    static QPair<int, int> maskKept(int width, int height, int mask, int fromRow, int toRow);
    // The region of the turned picture into target; a quarter turn gives black and white or
    // the negative (effect) as it goes and says so, true.
    static bool fetchTurned(const QImage &source, int quarterTurns, const QRect &region,
                            uchar *targetBits, qint64 targetStride, int effect, bool argbLayout);
    // Turns, draws, treats and masks the region of the turned picture into target at origin,
    // strip by strip (maskArea, in target pixels, is the view that the mask covers; empty for no
    // mask; blackKept: target is black already where the mask blackens whole columns of strips);
    // rowsFinished, when set, hears each strip's target rows as soon as they are final. Lock
    // held.
    void treatRegion(const QImage &picture, bool argbLayout, int quarterTurns, const QRect &region,
                     bool layerApplies, QImage &target, QPoint origin, const QRect &maskArea,
                     bool blackKept, const std::function<void(int from, int to)> &rowsFinished);
    // The bounds of the drawing layer's ink (words other than 0) within part of it, empty for
    // none: the rows' ink is looked for once for each state of the layer. Lock held.
    QRect inkWithin(const QRect &part);
    // Black around placement in fitImage, unless its buffer is the previous frame's (fresh
    // unset) and has the bars of the same placement already. Lock held.
    void ensureBars(const QRect &placement, bool fresh);
    // rowFinished, when set, hears each target row as soon as it is written.
    static void scaleNearest(const uchar *firstPixel, qint64 bytesPerLine, int width, int height,
                             QImage &target, const QRect &placement, std::vector<int> &columnTable,
                             const std::function<void(int targetRow)> &rowFinished);

    // Everything but the pixels' values that the processed picture is made from, and the pixels
    // by their images' cache keys (which change with every write into an image).
    struct PipelineInputs
    {
        qint64 sourceKey = 0;
        qint64 layerKey = 0;
        bool layerDirty = false;
        int rotation = 0;
        double scale = 0;
        QPoint viewportOffset;
        int maskMode = 0;
        int effectMode = 0;
        bool frozen = false;
        bool argbLayout = false;
        QSize frameSize;
        const IPictureComposer *composer = nullptr;
        bool operator==(const PipelineInputs &other) const;
    };
    // The revision of the state now (lock held): bumped here, and only here, when the inputs
    // differ from those seen last.
    quint64 currentRevision() const;
    // Whether a snapshot would be saved from a picture processed now (lock held).
    bool snapshotDue() const;
    mutable PipelineInputs seenInputs;
    mutable quint64 inputRevision = 0;
    // The revision that the last processed picture was made at (lock held).
    quint64 processedRevision = ~quint64(0);
    // What the overlays painted last (lock held), to repaint only when they change.
    QVector<qint64> paintedOverlays;

    // Working pictures reused from frame to frame (lock held).
    QImage viewImage;
    QImage fitImage;
    // The placement whose black bars fitImage's buffer holds, and the mask (its area in
    // fitImage and mode) whose black it holds where a 1:1 view went straight into it.
    QRect barsPlacement;
    QRect maskBlackArea;
    int maskBlackMode = MaskNone;
    // For each row of the drawing layer whose cache key is layerInkKey, the columns from .. to
    // (not including) that hold ink, for the rows marked known.
    std::vector<QPair<int, int>> layerInk;
    std::vector<bool> layerInkKnown;
    qint64 layerInkKey = 0;
    std::vector<int> columnTable;
    // Whether sourceImage came in the caller's ARGB32 layout (for a frozen picture's weights).
    bool sourceArgbLayout = false;
    // The part of sourceImage that holds its frame (the rest an earlier frame's pixels, or black);
    // the whole picture but for camera frames decoded in part.
    QRect sourceDecoded;
    bool wholeFramesWanted = false;
    // cameraFrameRegion()'s last part, for the calls that find the lock taken: x, y, width and
    // height in 16 bits each; 0 for the whole frame.
    std::atomic<quint64> lastFrameRegion{0};
    // Ticks of the auto refresh that held back a changed view whose part of the picture no frame
    // has decoded yet (see MISSED_TICKS_BEFORE_SHOWN).
    int missedTicks = 0;

    // The drag under way: set by a press, cleared by its release or by cancelDrag().
    bool dragging = false;
    bool dragCancelled = false;
    bool panning = false;
    // Wheel turns below one notch, kept until they add up to one.
    int wheelRemainder = 0;
    bool backupDirty = false;
    // The highlighter's stroke so far, in layer coordinates, and the part of the layer it covers.
    QVector<QPoint> highlightPoints;
    QRect highlightBounds;
    std::deque<HistoryStep> undoSteps;
    std::deque<HistoryStep> redoSteps;
    qint64 historyTotal = 0;
    std::atomic<int> undoCount{0};
    std::atomic<int> redoCount{0};
    // What the screen shows (lock held): displayImage scaled to the widget. displaySerial counts
    // the processed pictures; screenSerial is the one screenImage was made from, pendingSerial
    // the one being scaled on a delivering thread for pendingArea. paintArea is the widget's
    // size as the GUI thread last painted it, invalid while the widget is hidden (nothing is
    // scaled for a screen that does not show it).
    QImage screenImage;
    // The screen picture shown before the last one, scaled into again for the next frame once no
    // paint holds it any more (a fresh picture of that size each frame would be mapped in anew).
    QImage spareScreenImage;
    // Ticks of the auto refresh in a row that found nothing to process.
    int quietTicks = 0;
    quint64 displaySerial = 0;
    quint64 screenSerial = 0;
    quint64 pendingSerial = 0;
    QSize pendingArea;
    QSize paintArea;
    // Set by releasePicture(), cleared by the next picture processed (lock held).
    bool pictureReleased = false;
};
