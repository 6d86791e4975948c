#pragma once

#include <QColor>
#include <QString>

// What a canvas draws and writes with: the widths, colours and font of its tools. A value, so
// that another canvas takes all of it at once (a compare pane starts with the live picture's).
// Every field added here is copied with the rest.
struct CanvasInk
{
    int lineWidth = 2;
    bool fillEnabled = false;
    QColor lineColor = Qt::black;
    // The highlighter's ink; the canvas lays it on with its own alpha and width factor.
    QColor highlightColor = QColor(255, 255, 0);
    QColor fillColor = Qt::black;
    QColor textColor = Qt::black;
    QString fontFace;
    int fontSize = 18;
};
