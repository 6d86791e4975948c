#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QTimer>

class ImageCanvas;
class IBrightnessReadout;
class MainWindow;
class QPainter;

// Paints the short-lived symbols and read-outs over one canvas: mask, effect, brightness scale,
// zoom, rotation, auto focus, freeze, macro, recording time, snapshot flash and the clip frame.
// Each osd call loads its symbol and starts its clock; postPaint() draws whatever is due at the
// moment the canvas paints. Nothing here asks for a repaint but the end of a flash notice.
//
// Every call runs on the GUI thread except osdSnapshot(), which the canvas makes from the
// picture-delivering thread with the canvas lock held; postPaint() runs inside the canvas's
// paintEvent under the same lock, so the two never overlap.
class OSDProcessor : public QObject
{
    Q_OBJECT

public:
    // The main window is the parent; the canvas is the one painted over.
    OSDProcessor(MainWindow *window, ImageCanvas *canvas);

    // Where the brightness scale takes its levels from. Without one every read-out is 0.
    void setBrightnessReadout(IBrightnessReadout *readout);

    void osdMask();
    void osdEffect();
    void osdBrightness();
    void osdZoomIn();
    void osdZoomOut();
    void osdRotate();
    void osdAutoFocus();
    void osdFreeze();
    void osdMacro(bool on);
    // Starts the recording time from now, with no sound notice and no level yet.
    void osdRecord();
    void stopOsdRecord();
    // What the recording overlay says about the sound while the time shows: empty while the
    // microphone records, else why the movie has none. Ignored while no recording time shows.
    void osdRecordingSound(const QString &notice);
    // The microphone's last level, in decibels of full scale: the small meter beside the
    // recording time shows it for a second. Ignored while no recording time shows.
    void osdSoundLevel(double peakDecibels);
    void osdSnapshot();
    // A notice shown in the middle of the canvas, over everything else, until it is replaced;
    // an empty text shows none. The caller repaints the canvas.
    void osdNotice(const QString &text);
    // A notice that goes by itself FLASH_NOTICE_TIME milliseconds after this call, shown below
    // the lasting one; the canvas is repainted when it goes (the caller repaints it for its
    // start). A second call replaces the first.
    void osdFlashNotice(const QString &text);
    static constexpr int FLASH_NOTICE_TIME = 4000;
    // The flash notice that shows now; empty when none.
    QString flashNotice() const;
    // The picture dimmed with a small "waiting for the camera" line: the camera is there but
    // sends no frames. The caller repaints the canvas.
    void osdWaiting(bool on);
    bool waiting = false;
    // A small line in the top right corner (that the picture is shared); empty for none. The
    // caller repaints the canvas.
    void osdCornerMark(const QString &text);
    QString cornerMark;

    // The outline of the sheet a scan takes, its corners in the canvas's turned picture
    // (ImageCanvas::pictureToWidget()) in reading order; found: a sheet was seen (else the whole
    // picture is outlined, dashed); grabbed: the corner being dragged, or -1. An empty outline
    // shows none. The caller repaints the canvas.
    void osdScanOutline(const QPolygonF &corners, bool found, int grabbed);
    QPolygonF scanCorners;
    bool scanFound = false;
    int scanGrabbed = -1;
    // The radius of a corner's handle, in widget pixels: a press this near a corner drags it.
    static constexpr int SCAN_HANDLE_RADIUS = 9;

    void postPaint(QPainter *painter);
    // What postPaint() would draw at this moment, as values that change whenever that drawing
    // does: an overlay called up, replaced, or expired, the recording clock's second, the clip
    // frame's blink. Called where postPaint() is (the canvas lock held), so that the canvas
    // repaints a still picture only when its overlays change.
    QVector<qint64> paintState() const;
    // Draws image at (x, y) and text centred in the part of it right of a 38-pixel icon zone.
    void paintImageText(QPainter *painter, int x, int y, QImage image, QString text);

    ImageCanvas *canvas = nullptr;

    QImage maskImage;
    QImage effectImage;
    QImage zoomImage;
    QImage rotateImage;
    QImage autoFocusImage;
    QImage freezeImage;
    QImage macroImage;
    QImage recordImage;
    QImage snapshotImage;

    QImage brightnessMinImage;
    QImage brightnessMaxImage;
    QImage brightnessShortImage;
    QImage brightnessLongImage;
    QImage brightnessBarImage;
    QImage brightnessBarCenterImage;

    QString effectName;
    QString zoomText;
    QString rotateText;

    QRectF clipFrame;

    QElapsedTimer maskTimer;
    QElapsedTimer effectTimer;
    QElapsedTimer brightnessTimer;
    QElapsedTimer zoomTimer;
    QElapsedTimer rotateTimer;
    QElapsedTimer autoFocusTimer;
    QElapsedTimer clipTimer;
    QElapsedTimer recordTimer;
    QElapsedTimer snapshotTimer;

    bool macroOn = false;
    QString noticeText;

    // The recording time showing now ("00:00:07"); empty while none shows.
    QString recordingClock() const;
    // The share of the sound meter lit at a level: none at -60 dB and below (silence), all at
    // 0 dB (full scale), in proportion between.
    static double soundLevelShare(double peakDecibels);

    QString recordingSoundNotice;
    double soundLevelDecibels = -1000;
    QElapsedTimer soundLevelTimer;

    // The recording time as shown: hours, minutes and seconds, each with at least two digits.
    static QString recordingTimeText(qint64 seconds);

private:
    void paintBrightness(QPainter *painter, int width, int height);
    void paintRecordingTime(QPainter *painter, int width, int height);
    // The sound meter right of the recording time's box at (x, y), and the sound notice above.
    void paintRecordingSound(QPainter *painter, QRect timeBox);
    // text in white on a dark box, centred in room and wrapped to its width.
    void paintNotice(QPainter *painter, const QRect &room, const QString &text);
    void paintWaiting(QPainter *painter, int width, int height);
    void paintCornerMark(QPainter *painter, int width);
    void paintScanOutline(QPainter *painter);
    void setZoomText();

    IBrightnessReadout *brightnessReadout = nullptr;
    // Counts the osd calls: each may load another symbol or text.
    quint64 calls = 0;
    QString flashText;
    QElapsedTimer flashTimer;
    // Repaints the canvas when the flash notice is due to go.
    QTimer flashEnd;
};
