#pragma once

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QSizeF>
#include <QString>

// One word printed on a synthetic page, with its size in points.
struct PrintedWord
{
    QString text;
    int points;
};

// A synthetic desk under a document camera: a printed page of known words in several sizes,
// laid on a darker grained desk, seen by a pinhole camera that looks down at a tilt and with the
// page turned, under light that falls off across the desk. Everything is drawn with QPainter
// (a QGuiApplication must exist) and repeatable: the same arguments give the same pixels.
class DeskScene
{
public:
    // The page of paperSize millimetres at dotsPerInch: lines of words at 24, 18, 14, 12 and
    // 10 points, black on white; words receives every word printed, in order.
    static QImage printedPage(const QSizeF &paperSize, int dotsPerInch,
                              QList<PrintedWord> *words = nullptr);

    struct View
    {
        QSize cameraSize = QSize(3264, 2448);
        qreal tiltDegrees = 15;     // the camera's axis against the desk's perpendicular
        qreal rotationDegrees = 10; // the page turned on the desk
        qreal pageShare = 0.8;      // of the picture's height (or width) the page spans
        qreal lightFalloff = 0.0;   // 0: even light; 0.4: the far corner gets 40 % less
        int noise = 0;              // amplitude of the camera's noise, in grey levels
        quint32 seed = 1;           // of the noise
        QPointF offset;             // of the page from the picture's centre, in pixels
    };

    // The camera's picture of page (any resolution, of the proportions of its paper) on the
    // desk; corners receives where the page's corners are, in reading order.
    static QImage scene(const QImage &page, const View &view, QPolygonF *corners = nullptr);
    // The desk alone, with nothing on it.
    static QImage emptyDesk(const View &view);
};
