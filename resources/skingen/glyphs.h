#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The symbols on the buttons and on the on-screen display. Each is designed on a 24 x 24 grid
// and drawn scaled into box (a square) with ink as its colour; symbols that mean a colour (the
// record dot, the colour effect) keep their own colours. Returns false for an unknown symbol.
bool drawGlyph(QPainter &painter, const QString &symbol, const QRectF &box, const QColor &ink);
