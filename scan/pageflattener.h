#pragma once

#include <QImage>
#include <QPolygonF>
#include <QSizeF>
#include <QString>

// A paper size the flattener recognises by its proportions: name and portrait size in
// millimetres.
struct PaperSize
{
    const char *name;
    qreal width;
    qreal height;
};

// One page cut out of a picture: its image at PageFlattener::dotsPerInch, the paper's size in
// millimetres (the image's size in pixels follows from it), the recognised paper's name (empty for
// a sheet of another size) and whether a sheet was found or the whole picture was taken.
struct ScannedPage
{
    QImage image;
    QSizeF paperSize;
    QString paperName;
    bool sheetFound = false;
};

// Cuts a sheet out of a picture and straightens it: a perspective transform at the picture's
// full resolution onto an upright rectangle of the sheet's own proportions, which are worked out
// from the outline as a camera sees it (a tilted sheet's near side looks longer). A4 and Letter
// are recognised within paperTolerance and get exactly their size; another sheet keeps its
// proportions at the largest size that fits an A4 page. Then one of three looks. Thread-safe:
// plain functions of their arguments.
class PageFlattener
{
public:
    enum Look
    {
        LookColour,
        LookGrey,
        LookDocument
    };

    // The looks' names on the command line, in the order of Look.
    static const char *const lookNames[3];
    static constexpr int dotsPerInch = 300;
    static constexpr qreal paperTolerance = 0.03;
    static const PaperSize paperSizes[2];

    // The sheet's width divided by its height, from its corners in a picture of pictureSize
    // (reading order, as PageDetector gives them).
    static qreal sheetProportion(const QPolygonF &corners, const QSize &pictureSize);
    // The paper for a sheet of proportion (width / height) in millimetres; name receives the
    // recognised paper's name or stays empty.
    static QSizeF paperFor(qreal proportion, QString *name = nullptr);
    // The size in pixels of a page of paperSize millimetres at dotsPerInch.
    static QSize pixelSize(const QSizeF &paperSize);

    // The sheet within corners of picture, straightened to paperSize at dotsPerInch in look:
    // Format_RGB32 for colour, Format_Grayscale8 for greys and, with only black and white, for a
    // document.
    static QImage flatten(const QImage &picture, const QPolygonF &corners, const QSizeF &paperSize,
                          Look look);
    // The whole way from a picture and its outline to a page.
    static ScannedPage scan(const QImage &picture, const QPolygonF &corners, bool sheetFound,
                            Look look);

    // The look of a command-line name; false for an unknown name.
    static bool lookFromName(const QString &name, Look *look);
};
