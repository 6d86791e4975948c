#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

class ImageCanvas;
class IBrightnessReadout;
class MainWindow;
class QPainter;

// Paints the short-lived symbols and read-outs over one canvas: mask, effect, brightness scale,
// zoom, rotation, auto focus, freeze, macro, recording time, snapshot flash and the clip frame.
// Each osd call loads its symbol and starts its clock; postPaint() draws whatever is due at the
// moment the canvas paints. Nothing here asks for a repaint.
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
    void osdRecord();
    void stopOsdRecord();
    void osdSnapshot();
    // A notice shown in the middle of the canvas, over everything else, until it is replaced;
    // an empty text shows none. The caller repaints the canvas.
    void osdNotice(const QString &text);

    void postPaint(QPainter *painter);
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

    // The recording time as shown: hours, minutes and seconds, each with at least two digits.
    static QString recordingTimeText(qint64 seconds);

private:
    void paintBrightness(QPainter *painter, int width, int height);
    void paintRecordingTime(QPainter *painter, int width, int height);
    void paintNotice(QPainter *painter, int width, int height);
    void setZoomText();

    IBrightnessReadout *brightnessReadout = nullptr;
};
