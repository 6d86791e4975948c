/*
 * Paints small icon symbols from vector shapes, looked up by name. Each symbol is a function that
 * draws on a grid 24 units wide and high with y pointing down, and a table maps names to these
 * functions. drawGlyph() finds the function, runs it on an enlarged transparent layer scaled to
 * the grid, and puts the reduced result on the caller's painter. The drawing functions share one
 * painter and set its pen, brush and composition mode through a few helpers, so each shape depends
 * on the helper called last before it.
 */
#include "resources/skingen/glyphs.h"

#include "resources/skingen/theme.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>
#include <functional>

namespace {

using Glyph = std::function<void(QPainter &, const QColor &)>;

constexpr double pi = 3.14159265358979323846;

// Sets up stroking without filling, with round ends and joins. The setting stays until the next
// helper call, so several shapes can follow one call; width is in grid units and grows with the
// symbol.
void outline(QPainter &p, const QColor &ink, double width = 2.0)
{
    p.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// Sets up filling without a stroke, so a shape covers exactly its own geometry, with no extra half
// pen width around it.
void solid(QPainter &p, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
}

// Everything drawn until the next solid() or outline() punches a hole into the symbol.
void punch(QPainter &p)
{
    // Clear mode makes the covered pixels transparent whatever the brush colour; black only makes
    // the brush paint at all. It needs a target with an alpha channel, which the layer in
    // drawGlyph() has.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
}

// Returns to normal painting. solid() and outline() change only pen and brush, not the composition
// mode, so ink drawn after punch() needs this call first or it would go on erasing.
void unpunch(QPainter &p)
{
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QPolygonF polygon(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}

// Text centred on centre, its cap height fitting height grid units.
void centredText(QPainter &p, const QString &text, const QPointF &centre, double height,
                 const QColor &ink, const QString &family = QStringLiteral("Liberation Sans"))
{
    // The text becomes a path at a generous 100 pixels and is then scaled, so its real outline can
    // be measured and fitted rather than the font's nominal size. An outline 70 units high fitted
    // to 18 gets a scale of about 0.26.
    QFont font(family);
    font.setPixelSize(100);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // The outline's height is the divisor, so the text must contain at least one visible
    // character.
    const double scale = height / bounds.height();
    p.save();
    // Painter transforms act on the shape in reverse order of these calls: the outline's middle
    // moves to the origin, is scaled there, and then goes to centre. In another order the scaling
    // would shift the text as well.
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-bounds.center());
    solid(p, ink);
    p.drawPath(path);
    p.restore();
}

// --- drawing tools ---

void freehand(QPainter &p, const QColor &ink)
{
    // The pencil is laid out along the x axis with its point at (8.8, 0). Turning it by 135
    // degrees aims it down and to the left, so the point lands near (8.3, 15.7), just above the
    // start of the squiggle.
    p.save();
    p.translate(14.5, 9.5);
    p.rotate(135);
    solid(p, ink);
    p.drawRect(QRectF(-8.5, -2.6, 11.5, 5.2));
    p.drawRect(QRectF(-11, -2.6, 1.6, 5.2));
    p.drawPolygon(polygon({{3.8, -2.6}, {8.8, 0}, {3.8, 2.6}}));
    // Clears the strip from 3.0 to 3.8 between the barrel and the point, so the two stay visibly
    // apart.
    punch(p);
    p.drawRect(QRectF(3.0, -3, 0.8, 6));
    unpunch(p);
    p.restore();
    // Comes after restore(), because the squiggle is given in upright grid units and not in the
    // pencil's turned ones.
    outline(p, ink, 1.8);
    QPainterPath squiggle(QPointF(7, 18.5));
    squiggle.cubicTo(9.5, 23, 12.5, 14.5, 15.5, 19);
    squiggle.cubicTo(17.5, 22, 19.5, 20, 21.5, 17.5);
    p.drawPath(squiggle);
}

void line(QPainter &p, const QColor &ink)
{
    outline(p, ink, 2.4);
    p.drawLine(QPointF(5, 19), QPointF(19, 5));
    solid(p, ink);
    p.drawEllipse(QPointF(5, 19), 2.3, 2.3);
    p.drawEllipse(QPointF(19, 5), 2.3, 2.3);
}

void arrow(QPainter &p, const QColor &ink)
{
    outline(p, ink, 2.4);
    p.drawLine(QPointF(4, 20), QPointF(15.5, 8.5));
    // The head is a filled shape of its own whose point lies beyond the end of the shaft; the
    // shaft stops at (15.5, 8.5), inside the head, so its round end does not blunt the point.
    solid(p, ink);
    p.drawPolygon(polygon({{20.5, 3.5}, {11, 6.5}, {17.5, 13}}));
}

void rectangle(QPainter &p, const QColor &ink)
{
    outline(p, ink, 2.2);
    p.drawRect(QRectF(3.5, 6, 17, 12));
}

void circle(QPainter &p, const QColor &ink)
{
    outline(p, ink, 2.2);
    p.drawEllipse(QRectF(3, 4.5, 18, 15));
}

void triangle(QPainter &p, const QColor &ink)
{
    outline(p, ink, 2.2);
    p.drawPolygon(polygon({{12, 3.5}, {21, 19.5}, {3, 19.5}}));
}

void eraser(QPainter &p, const QColor &ink)
{
    // Drawn level around the origin and then tilted by 40 degrees counter-clockwise, which keeps
    // the coordinates simple.
    p.save();
    p.translate(12.5, 10.5);
    p.rotate(-40);
    outline(p, ink, 1.8);
    p.drawRoundedRect(QRectF(-8.5, -4.2, 17, 8.4), 1.5, 1.5);
    solid(p, ink);
    p.drawRoundedRect(QRectF(-8.5, -4.2, 7, 8.4), 1.5, 1.5);
    // Squares off the right end of the filled part. The rounded rectangle above ends at -1.5 with
    // round corners, and this one covers them up to the same edge, so the boundary to the hollow
    // part is straight.
    p.drawRect(QRectF(-4, -4.2, 2.5, 8.4));
    p.restore();
    outline(p, ink, 1.6);
    p.drawLine(QPointF(3.5, 21.5), QPointF(20.5, 21.5));
}

void eraseAll(QPainter &p, const QColor &ink)
{
    // A bin seen from the front: the lid, its handle, the tapering body, and then thinner ribs
    // that lean with the sides.
    outline(p, ink, 2.0);
    p.drawLine(QPointF(3.5, 6.5), QPointF(20.5, 6.5));
    p.drawPolyline(polygon({{9, 6.5}, {9.8, 3.5}, {14.2, 3.5}, {15, 6.5}}));
    p.drawPolygon(polygon({{5.8, 9}, {7.3, 21}, {16.7, 21}, {18.2, 9}}));
    outline(p, ink, 1.6);
    p.drawLine(QPointF(9.8, 11.5), QPointF(10.2, 18.5));
    p.drawLine(QPointF(12, 11.5), QPointF(12, 18.5));
    p.drawLine(QPointF(14.2, 11.5), QPointF(13.8, 18.5));
}

void text(QPainter &p, const QColor &ink)
{
    // Eighteen units high around the middle, the letter runs from 3 to 21 on the grid. The serif
    // family sets it apart from the sans text used in the other symbols.
    centredText(p, QStringLiteral("T"), QPointF(12, 12), 18, ink,
                QStringLiteral("Liberation Serif"));
}

void scissors(QPainter &p, const QColor &ink)
{
    outline(p, ink, 2.0);
    p.drawEllipse(QPointF(6.5, 18), 3.2, 3.2);
    p.drawEllipse(QPointF(17.5, 18), 3.2, 3.2);
    outline(p, ink, 2.4);
    p.drawLine(QPointF(8.6, 15.4), QPointF(17, 2.5));
    p.drawLine(QPointF(15.4, 15.4), QPointF(7, 2.5));
    // The rivet is a hole near the point where the blades cross, so it has to be cut after both
    // blades are drawn.
    punch(p);
    p.drawEllipse(QPointF(12, 9.4), 1.1, 1.1);
    unpunch(p);
}

void hand(QPainter &p, const QColor &ink)
{
    // Palm, fingers and thumb are merged with united() into one outline. Merely adding them to a
    // single path would leave holes where they overlap, since a path is filled by the odd-even
    // rule by default.
    QPainterPath palm;
    palm.addRoundedRect(QRectF(6, 10.5, 12.6, 11.5), 3.5, 3.5);
    const double fingerTops[] = {5.5, 3, 4, 6.5};
    for (int i = 0; i < 4; ++i) {
        QPainterPath finger;
        // Fingers stand 3.3 apart and are 2.6 wide, so their left edges are at 6, 9.3, 12.6 and
        // 15.9 and the last ends at 18.5, within the palm's right edge at 18.6. Each is 12 long
        // and reaches down into the palm.
        finger.addRoundedRect(QRectF(6 + i * 3.3, fingerTops[i], 2.6, 12), 1.3, 1.3);
        palm = palm.united(finger);
    }
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-1.4, -8, 2.8, 9), 1.4, 1.4);
    QTransform thumbPlace;
    // The thumb is turned about its own origin first and moved second, although the calls read the
    // other way round. Its tip at (0, -8) ends up near (0.7, 11.4), up and to the left of the
    // palm.
    thumbPlace.translate(6.8, 16.5);
    thumbPlace.rotate(-50);
    palm = palm.united(thumbPlace.map(thumb));
    solid(p, ink);
    p.drawPath(palm);
}

// A marker held slanted over a wide translucent band.
void highlighter(QPainter &p, const QColor &ink)
{
    // The band keeps its own yellow whatever the ink, and is painted first so that the marker lies
    // on top of it.
    QColor band(0xff, 0xd7, 0x3a);
    band.setAlpha(150);
    solid(p, band);
    p.drawRoundedRect(QRectF(2.5, 16, 19, 5.5), 1.2, 1.2);
    p.save();
    p.translate(13, 9.5);
    p.rotate(-45);
    outline(p, ink, 1.8);
    p.drawRoundedRect(QRectF(-3.2, -8.5, 6.4, 11.5), 1.2, 1.2);
    solid(p, ink);
    p.drawPolygon(polygon({{-3.2, 3.6}, {3.2, 3.6}, {1.6, 7.8}, {-1.6, 7.8}}));
    p.restore();
}

// A hooked arrow turning back to the left (undo) or, mirrored, on to the right (redo).
void historyArrow(QPainter &p, const QColor &ink, bool back)
{
    // The arrow is defined once, pointing left. For redo, x becomes 24 - x, so the tip at 2.5
    // lands at 21.5; save and restore keep the mirroring away from later drawing.
    p.save();
    if (!back) {
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    QPainterPath hook(QPointF(7, 9));
    hook.lineTo(14, 9);
    hook.cubicTo(23, 9, 23, 20, 14, 20);
    hook.lineTo(8, 20);
    outline(p, ink, 2.4);
    p.drawPath(hook);
    solid(p, ink);
    p.drawPolygon(polygon({{2.5, 9}, {8.5, 4}, {8.5, 14}}));
    p.restore();
}

void bucket(QPainter &p, const QColor &ink)
{
    // The bucket is built upright around the origin and tilted by 30 degrees as a whole. The
    // falling drop is drawn after restore() and so stays upright.
    p.save();
    p.translate(10.5, 12.5);
    p.rotate(-30);
    QPainterPath body;
    body.moveTo(-6.5, -4.5);
    body.lineTo(6.5, -4.5);
    body.lineTo(5.2, 7.5);
    body.lineTo(-5.2, 7.5);
    body.closeSubpath();
    solid(p, ink);
    p.drawPath(body);
    // Cuts a window below the rim, leaving thin walls at the sides, so that the ink beneath it
    // reads as the bucket's contents.
    punch(p);
    p.drawRect(QRectF(-5.2, -3.2, 10.4, 4));
    unpunch(p);
    outline(p, ink, 1.6);
    QPainterPath handle(QPointF(-6.5, -4.5));
    handle.cubicTo(-6.5, -12, 6.5, -12, 6.5, -4.5);
    p.drawPath(handle);
    p.restore();
    QPainterPath drop(QPointF(19.5, 11));
    drop.cubicTo(21.5, 14.5, 22.5, 16, 22.5, 17.5);
    drop.cubicTo(22.5, 19.3, 21.1, 20.5, 19.5, 20.5);
    drop.cubicTo(17.9, 20.5, 16.5, 19.3, 16.5, 17.5);
    // The last curve ends where the first began, so the drop is closed without closeSubpath().
    drop.cubicTo(16.5, 16, 17.5, 14.5, 19.5, 11);
    solid(p, ink);
    p.drawPath(drop);
}

// --- masks and effects ---

enum class MaskShape
{
    Circle,
    Rectangle,
    Left,
    Top
};

// Shows which part of the picture stays visible: ink stands for the picture and black for what is
// covered. The outline goes on last, so the fills cannot hide its inner half.
void mask(QPainter &p, const QColor &ink, MaskShape shape)
{
    const QRectF frame(2.5, 4.5, 19, 15);
    const QColor shade(0, 0, 0);
    const QColor picture = ink;
    // Circle and rectangle start from a covered frame and open a hole of picture in it; left and
    // top start from the full picture and cover one half. For Left, the shade runs from 2.5 to 12
    // across.
    solid(p, shape == MaskShape::Circle || shape == MaskShape::Rectangle ? shade : picture);
    p.drawRect(frame);
    switch (shape) {
    case MaskShape::Circle:
        solid(p, picture);
        p.drawEllipse(frame.center(), 6.2, 6.2);
        break;
    case MaskShape::Rectangle:
        solid(p, picture);
        p.drawRect(QRectF(7, 8, 10, 8));
        break;
    case MaskShape::Left:
        solid(p, shade);
        p.drawRect(QRectF(frame.left(), frame.top(), frame.width() / 2, frame.height()));
        break;
    case MaskShape::Top:
        solid(p, shade);
        p.drawRect(QRectF(frame.left(), frame.top(), frame.width(), frame.height() / 2));
        break;
    }
    outline(p, ink, 1.4);
    p.drawRect(frame);
}

// The ink parameter is unnamed because the three colours are fixed; it is there so that the
// function fits the Glyph signature. An alpha of 215 lets the discs mix where they overlap.
void effectColor(QPainter &p, const QColor &)
{
    const QColor red(0xef, 0x44, 0x44, 215);
    const QColor green(0x22, 0xc5, 0x5e, 215);
    const QColor blue(0x3b, 0x82, 0xf6, 215);
    solid(p, red);
    p.drawEllipse(QPointF(12, 8.6), 5.6, 5.6);
    solid(p, green);
    p.drawEllipse(QPointF(8.2, 15), 5.6, 5.6);
    solid(p, blue);
    p.drawEllipse(QPointF(15.8, 15), 5.6, 5.6);
}

void effectBlackWhite(QPainter &p, const QColor &ink)
{
    const QPointF centre(12, 12);
    solid(p, QColor(0, 0, 0));
    p.drawEllipse(centre, 8.5, 8.5);
    solid(p, ink);
    // Pie angles are in sixteenths of a degree, counted counter-clockwise from three o'clock. From
    // -90 over 180 degrees is the right half, which gets the ink while the left stays black.
    p.drawPie(QRectF(3.5, 3.5, 17, 17), -90 * 16, 180 * 16);
    outline(p, ink, 1.6);
    p.drawEllipse(centre, 8.5, 8.5);
}

// The frame is ink on the left and black on the right, and the disc in its middle has the two
// swapped. Its left half starts at 90 degrees and its right half at -90, each spanning 180.
void effectNegative(QPainter &p, const QColor &ink)
{
    const QRectF frame(3, 5, 18, 14);
    const QColor dark(0, 0, 0);
    solid(p, ink);
    p.drawRect(QRectF(frame.left(), frame.top(), frame.width() / 2, frame.height()));
    solid(p, dark);
    p.drawRect(QRectF(frame.center().x(), frame.top(), frame.width() / 2, frame.height()));
    const QRectF disc(frame.center().x() - 4.5, frame.center().y() - 4.5, 9, 9);
    solid(p, dark);
    p.drawPie(disc, 90 * 16, 180 * 16);
    solid(p, ink);
    p.drawPie(disc, -90 * 16, 180 * 16);
    outline(p, ink, 1.4);
    p.drawRect(frame);
}

void effectMosaic(QPainter &p, const QColor &ink)
{
    // Opacities of the sixteen tiles. Since only the alpha varies, the pattern works in any ink
    // and lets the background show through by differing amounts.
    static const int levels[4][4] = {
        {255, 140, 200, 90}, {110, 230, 70, 180}, {190, 80, 250, 130}, {70, 170, 120, 220}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            QColor cell = ink;
            cell.setAlpha(levels[r][c]);
            solid(p, cell);
            // Tiles of 3.6 at a step of 4.3 leave gaps of 0.7; the last one runs from 16.5 to
            // 20.1.
            p.drawRect(QRectF(3.6 + c * 4.3, 3.6 + r * 4.3, 3.6, 3.6));
        }
    }
}

// --- adjustments ---

enum class Sign
{
    None,
    Plus,
    Minus,
    OneToOne
};

// The lens sits up and to the left of the middle to leave room for the handle, so the marks are
// centred on (10, 10) as well.
void magnifier(QPainter &p, const QColor &ink, Sign sign)
{
    outline(p, ink, 2.2);
    p.drawEllipse(QPointF(10, 10), 7, 7);
    outline(p, ink, 3.4);
    p.drawLine(QPointF(15.3, 15.3), QPointF(20.5, 20.5));
    // Goes back to a thinner pen, as the handle's 3.4 would make the plus and minus too heavy.
    // Plus is the minus bar with an upright one added.
    outline(p, ink, 2.0);
    if (sign == Sign::Plus || sign == Sign::Minus)
        p.drawLine(QPointF(6.6, 10), QPointF(13.4, 10));
    if (sign == Sign::Plus)
        p.drawLine(QPointF(10, 6.6), QPointF(10, 13.4));
    if (sign == Sign::OneToOne)
        centredText(p, QStringLiteral("1:1"), QPointF(10, 10), 5.2, ink);
}

void autoFocus(QPainter &p, const QColor &ink)
{
    outline(p, ink, 2.0);
    // With QRectF, right() and bottom() are the true edges, here 21 and 20, unlike the integer
    // QRect, where they are one less. The four corner marks are therefore symmetrical.
    const QRectF r(3, 4, 18, 16);
    const double arm = 4.5;
    p.drawPolyline(polygon({{r.left(), r.top() + arm}, r.topLeft(), {r.left() + arm, r.top()}}));
    p.drawPolyline(polygon({{r.right() - arm, r.top()}, r.topRight(), {r.right(), r.top() + arm}}));
    p.drawPolyline(
        polygon({{r.left(), r.bottom() - arm}, r.bottomLeft(), {r.left() + arm, r.bottom()}}));
    p.drawPolyline(
        polygon({{r.right() - arm, r.bottom()}, r.bottomRight(), {r.right(), r.bottom() - arm}}));
    centredText(p, QStringLiteral("AF"), r.center(), 7, ink);
}

// A bright sun is a filled disc with long rays, a dim one a small ring with short rays. Only the
// sun follows centre; the sign has a fixed place at the lower right, so callers that want one move
// the sun to (10, 10) to make room.
void sun(QPainter &p, const QColor &ink, bool bright, Sign sign, const QPointF &centre)
{
    const double core = 3.6;
    const double rayFrom = bright ? 5.6 : 5.4;
    const double rayTo = bright ? 8.4 : 7.0;
    if (bright) {
        solid(p, ink);
        p.drawEllipse(centre, core, core);
    } else {
        outline(p, ink, 1.7);
        p.drawEllipse(centre, core - 0.4, core - 0.4);
    }
    outline(p, ink, 1.8);
    for (int i = 0; i < 8; ++i) {
        // Eight rays, 45 degrees apart. For a bright sun at (10, 10) the diagonal one ends near
        // (15.9, 15.9), just short of the plus sign.
        const double a = i * pi / 4;
        p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * rayFrom,
                   centre + QPointF(std::cos(a), std::sin(a)) * rayTo);
    }
    if (sign == Sign::None)
        return;
    // Both signs share the horizontal bar; only Plus gets the upright one through its middle at
    // 19.25.
    outline(p, ink, 2.4);
    p.drawLine(QPointF(16, 19.5), QPointF(22.5, 19.5));
    if (sign == Sign::Plus)
        p.drawLine(QPointF(19.25, 16.25), QPointF(19.25, 22.75));
}

// A circular arrow turning clockwise (or, mirrored, counter-clockwise).
void rotate(QPainter &p, const QColor &ink, bool clockwise)
{
    // Mirrored the same way as historyArrow(), with x becoming 24 - x, so only the clockwise shape
    // has to be worked out.
    p.save();
    if (!clockwise) {
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    const QPointF centre(12, 12.5);
    const double r = 7.5;
    const double start = 65;
    // A negative sweep runs clockwise in arcTo(). From 65 degrees it ends at -215, the same as
    // 145, which leaves an opening of 80 degrees at the top for the arrowhead.
    const double sweep = -280;
    QPainterPath arc;
    const QRectF bounds(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    arc.arcMoveTo(bounds, start);
    arc.arcTo(bounds, start, sweep);
    outline(p, ink, 2.3);
    p.drawPath(arc);
    // Converted to radians for the trigonometric functions, whereas the path works in degrees. The
    // sine is subtracted below because y grows downwards; the arc's end comes out near (5.9, 8.2).
    const double end = (start + sweep) * pi / 180;
    const QPointF tip(centre.x() + r * std::cos(end), centre.y() - r * std::sin(end));
    // The direction of clockwise travel at the arc's end, about (0.57, -0.82), so up and to the
    // right. The head's base lies across it and its point 4.2 further along, which keeps the head
    // aligned if start or sweep is changed.
    const QPointF along(std::sin(end), std::cos(end));
    const QPointF across(along.y(), -along.x());
    solid(p, ink);
    p.drawPolygon(polygon({tip + along * 4.2, tip + across * 3.6, tip - across * 3.6}));
    p.restore();
}

void snowflake(QPainter &p, const QColor &ink)
{
    const QPointF centre(12, 12);
    outline(p, ink, 1.8);
    for (int i = 0; i < 6; ++i) {
        // Starts straight up and goes round in steps of 60 degrees. The sine is negated because y
        // points down: the first arm runs from (12, 12) to (12, 2.5).
        const double a = pi / 2 + i * pi / 3;
        const QPointF direction(std::cos(a), -std::sin(a));
        p.drawLine(centre, centre + direction * 9.5);
        const QPointF branch = centre + direction * 6;
        for (int side : {-1, 1}) {
            // Two twigs leave each arm 45 degrees to either side. On the first arm they start at
            // (12, 6), and one ends near (14.3, 3.7).
            const double b = a + side * pi / 4;
            p.drawLine(branch, branch + QPointF(std::cos(b), -std::sin(b)) * 3.2);
        }
    }
}

void macro(QPainter &p, const QColor &ink)
{
    outline(p, ink, 1.8);
    p.drawLine(QPointF(12, 12.5), QPointF(12, 21.5));
    // The leaf and the cup both end at their starting points, so they fill as closed shapes. The
    // stem is stroked before them and they cover its pen width where they meet.
    QPainterPath leaf(QPointF(12, 20));
    leaf.cubicTo(9, 20, 6, 18, 5.5, 14.5);
    leaf.cubicTo(9, 14.5, 11.5, 16.5, 12, 20);
    QPainterPath cup(QPointF(6.5, 3.5));
    cup.lineTo(9.3, 6.5);
    cup.lineTo(12, 3);
    cup.lineTo(14.7, 6.5);
    cup.lineTo(17.5, 3.5);
    cup.cubicTo(17.8, 10, 15.5, 13, 12, 13);
    cup.cubicTo(8.5, 13, 6.2, 10, 6.5, 3.5);
    solid(p, ink);
    p.drawPath(leaf);
    p.drawPath(cup);
}

void recordDot(QPainter &p, const QColor &ink)
{
    outline(p, ink, 1.6);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    // The inner disc takes the theme's recording colour; only the ring around it follows the ink.
    solid(p, Theme::record());
    p.drawEllipse(QPointF(12, 12), 6, 6);
}

void camera(QPainter &p, const QColor &ink)
{
    solid(p, ink);
    p.drawRoundedRect(QRectF(2.5, 7, 19, 13.5), 2.5, 2.5);
    p.drawPolygon(polygon({{8, 7.5}, {9.5, 4.5}, {14.5, 4.5}, {16, 7.5}}));
    // The cleared circle of radius 4.7 is partly filled again with a disc of 3.1, which leaves a
    // transparent ring 1.6 wide around the lens. The order matters: the disc drawn first would be
    // erased too.
    punch(p);
    p.drawEllipse(QPointF(12, 13.7), 4.7, 4.7);
    p.drawEllipse(QPointF(18.2, 9.8), 1.0, 1.0);
    unpunch(p);
    solid(p, ink);
    p.drawEllipse(QPointF(12, 13.7), 3.1, 3.1);
}

void gear(QPainter &p, const QColor &ink)
{
    const QPointF centre(12, 12);
    QPainterPath wheel;
    wheel.addEllipse(centre, 6.6, 6.6);
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        // A tooth spans 4.6 to 9.6 from the centre, so its foot lies well inside the wheel's
        // radius of 6.6 and the union has no gap between them.
        tooth.addRoundedRect(QRectF(-1.8, -9.6, 3.6, 5), 0.8, 0.8);
        QTransform place;
        place.translate(centre.x(), centre.y());
        // Each tooth is turned about the origin and then moved to the centre, as transforms apply
        // in reverse of the calls. Eight steps of 45 degrees close the circle.
        place.rotate(i * 45);
        wheel = wheel.united(place.map(tooth));
    }
    solid(p, ink);
    p.drawPath(wheel);
    punch(p);
    p.drawEllipse(centre, 3, 3);
    unpunch(p);
}

void printer(QPainter &p, const QColor &ink)
{
    outline(p, ink, 1.6);
    p.drawRect(QRectF(7, 3, 10, 5.5));
    solid(p, ink);
    p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
    // Clears a space in the lower part of the body, a little wider than the sheet drawn into it
    // next, so that a transparent gap separates paper and printer.
    punch(p);
    p.drawRect(QRectF(6, 13.5, 12, 9.5));
    p.drawEllipse(QPointF(18.3, 11.3), 1.0, 1.0);
    unpunch(p);
    outline(p, ink, 1.5);
    p.drawRect(QRectF(7.2, 14.2, 9.6, 7.3));
    p.drawLine(QPointF(9, 17), QPointF(15, 17));
    p.drawLine(QPointF(9, 19.3), QPointF(13.5, 19.3));
}

// Three linked points: the picture handed on to others.
void share(QPainter &p, const QColor &ink)
{
    const QPointF source(6.5, 12);
    const QPointF upper(17.5, 5.5);
    const QPointF lower(17.5, 18.5);
    outline(p, ink, 1.8);
    p.drawLine(source, upper);
    p.drawLine(source, lower);
    solid(p, ink);
    p.drawEllipse(source, 3.4, 3.4);
    p.drawEllipse(upper, 3.4, 3.4);
    p.drawEllipse(lower, 3.4, 3.4);
}

// A video camera sending out its picture: what the class sees, as a camera for a video call.
void virtualCamera(QPainter &p, const QColor &ink)
{
    solid(p, ink);
    p.drawRoundedRect(QRectF(2.5, 7, 13, 10), 2, 2);
    p.drawPolygon(polygon({{16.5, 12}, {21.5, 8}, {21.5, 16}}));
    punch(p);
    p.drawEllipse(QPointF(9, 12), 2.6, 2.6);
    unpunch(p);
    outline(p, ink, 1.5);
    // Arc angles are in sixteenths of a degree: from 20 to 160 degrees, a shallow bow above the
    // camera.
    p.drawArc(QRectF(5.5, 1.5, 7, 4), 20 * 16, 140 * 16);
}

// A sheet with lines of text inside the four corner marks of a viewfinder: the page under the
// camera taken flat.
void scanPage(QPainter &p, const QColor &ink)
{
    outline(p, ink, 1.7);
    const double near = 2.5;
    const double far = 21.5;
    const double arm = 5;
    p.drawPolyline(polygon({{near, near + arm}, {near, near}, {near + arm, near}}));
    p.drawPolyline(polygon({{far - arm, near}, {far, near}, {far, near + arm}}));
    p.drawPolyline(polygon({{far, far - arm}, {far, far}, {far - arm, far}}));
    p.drawPolyline(polygon({{near + arm, far}, {near, far}, {near, far - arm}}));
    solid(p, ink);
    // The corner between (14.5, 5.5) and (17.5, 8.5) is cut off, like a folded page. The text
    // lines are holes in the page, the last one shorter like the end of a paragraph.
    p.drawPolygon(polygon({{7, 5.5}, {14.5, 5.5}, {17.5, 8.5}, {17.5, 18.5}, {7, 18.5}}));
    punch(p);
    p.drawRect(QRectF(9, 9.5, 6.5, 1.4));
    p.drawRect(QRectF(9, 12.3, 6.5, 1.4));
    p.drawRect(QRectF(9, 15.1, 4.2, 1.4));
    unpunch(p);
}

// A mast sending waves out to both sides: the picture going live to a streaming server.
void broadcast(QPainter &p, const QColor &ink)
{
    const QPointF tip(12, 9.5);
    solid(p, ink);
    p.drawEllipse(tip, 2.3, 2.3);
    p.drawPolygon(polygon({{11, 11}, {13, 11}, {15.6, 21.5}, {8.4, 21.5}}));
    outline(p, ink, 1.7);
    // Two rings around the mast's tip, each drawn as a pair of arcs 80 degrees long: -40 to 40
    // degrees on the right and 140 to 220 on the left.
    for (double radius : {5.0, 8.6}) {
        const QRectF ring(tip.x() - radius, tip.y() - radius, 2 * radius, 2 * radius);
        p.drawArc(ring, -40 * 16, 80 * 16);
        p.drawArc(ring, 140 * 16, 80 * 16);
    }
}

// Two frames side by side, the right one holding a picture: the live view beside a still.
void compare(QPainter &p, const QColor &ink)
{
    outline(p, ink, 1.7);
    // The frames run from 2.5 to 11.1 and from 12.9 to 21.5, mirrored about the middle of the grid
    // with 1.8 between them.
    p.drawRoundedRect(QRectF(2.5, 5, 8.6, 14), 1.2, 1.2);
    p.drawRoundedRect(QRectF(12.9, 5, 8.6, 14), 1.2, 1.2);
    solid(p, ink);
    p.drawEllipse(QPointF(6.8, 12), 2.2, 2.2);
    p.drawPolygon(polygon({{14.4, 17.2}, {17.2, 12.6}, {20, 17.2}}));
    p.drawEllipse(QPointF(16.0, 8.6), 1.2, 1.2);
}

// A frame with a pin at its top: the live picture kept as a still.
void holdStill(QPainter &p, const QColor &ink)
{
    outline(p, ink, 1.7);
    p.drawRoundedRect(QRectF(3, 7, 18, 13), 1.4, 1.4);
    solid(p, ink);
    p.drawPolygon(polygon({{6, 18}, {10.5, 11.5}, {13.5, 15.5}, {15.5, 13}, {18.5, 18}}));
    p.drawEllipse(QPointF(12, 4.6), 2.6, 2.6);
    // The needle goes from the middle of the pin's head to 8, past the frame's top edge at 7, so
    // the pin appears stuck into it.
    p.drawRect(QRectF(11.2, 4.6, 1.6, 3.4));
}

// --- transport ---

void play(QPainter &p, const QColor &ink)
{
    solid(p, ink);
    p.drawPolygon(polygon({{7, 4}, {19.5, 12}, {7, 20}}));
}

void pause(QPainter &p, const QColor &ink)
{
    solid(p, ink);
    p.drawRoundedRect(QRectF(6, 5, 4.4, 14), 0.8, 0.8);
    p.drawRoundedRect(QRectF(13.6, 5, 4.4, 14), 0.8, 0.8);
}

void stop(QPainter &p, const QColor &ink)
{
    solid(p, ink);
    p.drawRoundedRect(QRectF(5.5, 5.5, 13, 13), 1.2, 1.2);
}

void backward(QPainter &p, const QColor &ink)
{
    solid(p, ink);
    p.drawPolygon(polygon({{12, 5.5}, {12, 18.5}, {2.5, 12}}));
    p.drawPolygon(polygon({{21.5, 5.5}, {21.5, 18.5}, {12, 12}}));
}

// The mirror image of backward(), with every x replaced by 24 - x; a change to one needs the same
// change in the other.
void forward(QPainter &p, const QColor &ink)
{
    solid(p, ink);
    p.drawPolygon(polygon({{12, 5.5}, {12, 18.5}, {21.5, 12}}));
    p.drawPolygon(polygon({{2.5, 5.5}, {2.5, 18.5}, {12, 12}}));
}

void previous(QPainter &p, const QColor &ink)
{
    solid(p, ink);
    p.drawRect(QRectF(4, 5.5, 3, 13));
    p.drawPolygon(polygon({{20, 4.5}, {20, 19.5}, {8, 12}}));
}

// Mirrors previous() in the same way: the bar at 4 to 7 becomes 17 to 20, and the triangle's tip
// moves from 8 to 16.
void next(QPainter &p, const QColor &ink)
{
    solid(p, ink);
    p.drawRect(QRectF(17, 5.5, 3, 13));
    p.drawPolygon(polygon({{4, 4.5}, {4, 19.5}, {16, 12}}));
}

void folder(QPainter &p, const QColor &ink, bool film)
{
    QPainterPath back(QPointF(2.5, 5));
    back.lineTo(9, 5);
    back.lineTo(11, 7.5);
    back.lineTo(21.5, 7.5);
    back.lineTo(21.5, 19.5);
    back.lineTo(2.5, 19.5);
    back.closeSubpath();
    solid(p, ink);
    p.drawPath(back);
    // A narrow slit separates the folder's back from its front, and the mark is cut out of the
    // front: a play triangle for film, otherwise a mountain outline.
    punch(p);
    p.drawRect(QRectF(2.5, 9.2, 19, 0.9));
    if (film)
        p.drawPolygon(polygon({{10, 11.5}, {15.5, 14.8}, {10, 18}}));
    else
        p.drawPolygon(polygon({{6, 18}, {10, 12.5}, {13, 16}, {15, 14}, {18, 18}}));
    unpunch(p);
}

void volume(QPainter &p, const QColor &ink)
{
    solid(p, ink);
    p.drawPolygon(polygon({{2.5, 9}, {6.5, 9}, {11.5, 4.5}, {11.5, 19.5}, {6.5, 15}, {2.5, 15}}));
    outline(p, ink, 1.8);
    // The three waves lie on circles around (12, 12) with radii 4, 7 and 10, each from -50 to 50
    // degrees. Widening a rectangle without moving its corner to match would shift that wave off
    // the common centre.
    p.drawArc(QRectF(8, 8, 8, 8), -50 * 16, 100 * 16);
    p.drawArc(QRectF(5, 5, 14, 14), -50 * 16, 100 * 16);
    p.drawArc(QRectF(2, 2, 20, 20), -50 * 16, 100 * 16);
}

void slideShow(QPainter &p, const QColor &ink)
{
    outline(p, ink, 1.8);
    p.drawRoundedRect(QRectF(2.5, 4, 19, 14), 1.5, 1.5);
    p.drawLine(QPointF(9, 21), QPointF(15, 21));
    p.drawLine(QPointF(12, 18), QPointF(12, 21));
    solid(p, ink);
    p.drawPolygon(polygon({{9.5, 7.3}, {15.8, 11}, {9.5, 14.7}}));
}

void thumbnails(QPainter &p, const QColor &ink)
{
    solid(p, ink);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRoundedRect(QRectF(2.5 + c * 6.7, 5.5 + r * 7, 5.6, 5.8), 0.8, 0.8);
}

void clock(QPainter &p, const QColor &ink)
{
    outline(p, ink, 1.8);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    outline(p, ink, 2.0);
    // The long hand points straight up and the short one 30 degrees below the horizontal on the
    // right, which shows four o'clock.
    p.drawLine(QPointF(12, 12), QPointF(12, 6.3));
    p.drawLine(QPointF(12, 12), QPointF(16, 14.3));
}

// --- windows and the rest ---

void cross(QPainter &p, const QColor &ink)
{
    outline(p, ink, 2.6);
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void maximizeBox(QPainter &p, const QColor &ink)
{
    outline(p, ink, 2.0);
    p.drawRect(QRectF(5, 6, 14, 12));
    // A second line just below the top edge thickens it to about 3 units, like a window's title
    // bar.
    p.drawLine(QPointF(5, 7), QPointF(19, 7));
}

void minimizeBar(QPainter &p, const QColor &ink)
{
    outline(p, ink, 2.6);
    p.drawLine(QPointF(6, 17.5), QPointF(18, 17.5));
}

void information(QPainter &p, const QColor &ink)
{
    outline(p, ink, 1.8);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    solid(p, ink);
    p.drawEllipse(QPointF(12, 7.3), 1.5, 1.5);
    p.drawRoundedRect(QRectF(10.8, 10.3, 2.4, 8.2), 0.6, 0.6);
}

// The angle turns clockwise on screen, about the middle of the grid: 0 points right, 90 down and
// 180 left.
void chevron(QPainter &p, const QColor &ink, double angle)
{
    p.save();
    p.translate(12, 12);
    p.rotate(angle);
    outline(p, ink, 2.6);
    p.drawPolyline(polygon({{-3, -6}, {3, 0}, {-3, 6}}));
    p.restore();
}

// A document camera on its stand, lighting a sheet on the desk.
void documentCamera(QPainter &p, const QColor &ink)
{
    // The light takes the theme's accent colour, half transparent, and is painted first so that
    // the stand and the camera head lie over it.
    QColor beam = Theme::accent();
    beam.setAlpha(120);
    solid(p, beam);
    p.drawPolygon(polygon({{14.8, 9.3}, {17.6, 9.3}, {21.5, 18.6}, {9.5, 18.6}}));
    solid(p, ink);
    p.drawRoundedRect(QRectF(1.5, 19.2, 21, 2.8), 1.2, 1.2);
    outline(p, ink, 2.1);
    p.drawLine(QPointF(5.5, 19.5), QPointF(5.5, 5.5));
    p.drawLine(QPointF(5.5, 5.5), QPointF(13, 4.6));
    solid(p, ink);
    p.drawRoundedRect(QRectF(11.5, 2.5, 9, 5.2), 1.4, 1.4);
    p.drawPolygon(polygon({{14.2, 7.5}, {18.2, 7.5}, {17.6, 9.4}, {14.8, 9.4}}));
    p.drawEllipse(QPointF(5.5, 5.5), 1.6, 1.6);
}

const QHash<QString, Glyph> &glyphs()
{
    // Built once, on the first call, and kept for the rest of the run. Names are matched exactly,
    // letter case included, so callers must use the spelling given here. Functions that need more
    // than painter and ink are wrapped in a lambda that fixes the extra arguments; a new symbol
    // needs a drawing function and an entry here.
    static const QHash<QString, Glyph> table = {
        {QStringLiteral("FREEHAND"), freehand},
        {QStringLiteral("LINE"), line},
        {QStringLiteral("ARROW"), arrow},
        {QStringLiteral("RETANGLE"), rectangle},
        {QStringLiteral("CIRCLE"), circle},
        {QStringLiteral("TRIANGLE"), triangle},
        {QStringLiteral("ERASE"), eraser},
        {QStringLiteral("ERASE_ALL"), eraseAll},
        {QStringLiteral("TEXT"), text},
        {QStringLiteral("COPY"), scissors},
        {QStringLiteral("HAND"), hand},
        {QStringLiteral("HIGHLIGHTER"), highlighter},
        {QStringLiteral("UNDO"),
         [](QPainter &p, const QColor &ink) { historyArrow(p, ink, true); }},
        {QStringLiteral("REDO"),
         [](QPainter &p, const QColor &ink) { historyArrow(p, ink, false); }},
        {QStringLiteral("FILL"), bucket},
        {QStringLiteral("MASK_CIRCLE"),
         [](QPainter &p, const QColor &ink) { mask(p, ink, MaskShape::Circle); }},
        {QStringLiteral("MASK_RECTANGLE"),
         [](QPainter &p, const QColor &ink) { mask(p, ink, MaskShape::Rectangle); }},
        {QStringLiteral("MASK_LEFT"),
         [](QPainter &p, const QColor &ink) { mask(p, ink, MaskShape::Left); }},
        {QStringLiteral("MASK_TOP"),
         [](QPainter &p, const QColor &ink) { mask(p, ink, MaskShape::Top); }},
        {QStringLiteral("EFFECT_COLOR"), effectColor},
        {QStringLiteral("EFFECT_BW"), effectBlackWhite},
        {QStringLiteral("EFFECT_NEGATIVE"), effectNegative},
        {QStringLiteral("EFFECT_MOSAIC"), effectMosaic},
        {QStringLiteral("ZOOM_IN"),
         [](QPainter &p, const QColor &ink) { magnifier(p, ink, Sign::Plus); }},
        {QStringLiteral("ZOOM_OUT"),
         [](QPainter &p, const QColor &ink) { magnifier(p, ink, Sign::Minus); }},
        {QStringLiteral("ZOOM_RESET"),
         [](QPainter &p, const QColor &ink) { magnifier(p, ink, Sign::OneToOne); }},
        {QStringLiteral("ZOOM"),
         [](QPainter &p, const QColor &ink) { magnifier(p, ink, Sign::None); }},
        {QStringLiteral("AUTOFOCUS"), autoFocus},
        {QStringLiteral("BRIGHTNESS_REDUCE"),
         [](QPainter &p, const QColor &ink) {
             sun(p, ink, false, Sign::Minus, {10, 10});
         }},
        {QStringLiteral("BRIGHTNESS_INCREASE"),
         [](QPainter &p, const QColor &ink) {
             sun(p, ink, true, Sign::Plus, {10, 10});
         }},
        {QStringLiteral("SUN_DIM"),
         [](QPainter &p, const QColor &ink) {
             sun(p, ink, false, Sign::None, {12, 12});
         }},
        {QStringLiteral("SUN_BRIGHT"),
         [](QPainter &p, const QColor &ink) {
             sun(p, ink, true, Sign::None, {12, 12});
         }},
        {QStringLiteral("ROTATE"), [](QPainter &p, const QColor &ink) { rotate(p, ink, true); }},
        {QStringLiteral("ROTATE_REV"),
         [](QPainter &p, const QColor &ink) { rotate(p, ink, false); }},
        {QStringLiteral("FREEZE"), snowflake},
        {QStringLiteral("MACRO"), macro},
        {QStringLiteral("RECORDING"), recordDot},
        {QStringLiteral("CAPTURE"), camera},
        {QStringLiteral("SETTING"), gear},
        {QStringLiteral("PRINT"), printer},
        {QStringLiteral("SHARE"), share},
        {QStringLiteral("VIRTUAL_CAMERA"), virtualCamera},
        {QStringLiteral("BROADCAST"), broadcast},
        {QStringLiteral("COMPARE"), compare},
        {QStringLiteral("SCAN"), scanPage},
        {QStringLiteral("HOLD"), holdStill},
        {QStringLiteral("PLAY"), play},
        {QStringLiteral("PAUSE"), pause},
        {QStringLiteral("STOP"), stop},
        {QStringLiteral("BACKWARD"), backward},
        {QStringLiteral("FORWARD"), forward},
        {QStringLiteral("PREVIOUS"), previous},
        {QStringLiteral("NEXT"), next},
        {QStringLiteral("FILM_FOLDER"),
         [](QPainter &p, const QColor &ink) { folder(p, ink, true); }},
        {QStringLiteral("PHOTO_FOLDER"),
         [](QPainter &p, const QColor &ink) { folder(p, ink, false); }},
        {QStringLiteral("VOLUME"), volume},
        {QStringLiteral("SLIDE"), slideShow},
        {QStringLiteral("THUMBNAILS"), thumbnails},
        {QStringLiteral("CLOCK"), clock},
        {QStringLiteral("CLOSE"), cross},
        {QStringLiteral("MAXIMIZE"), maximizeBox},
        {QStringLiteral("MINIMIZE"), minimizeBar},
        {QStringLiteral("INFO"), information},
        {QStringLiteral("CHEVRON_DOWN"),
         [](QPainter &p, const QColor &ink) { chevron(p, ink, 90); }},
        {QStringLiteral("CHEVRON_RIGHT"),
         [](QPainter &p, const QColor &ink) { chevron(p, ink, 0); }},
        {QStringLiteral("CHEVRON_LEFT"),
         [](QPainter &p, const QColor &ink) { chevron(p, ink, 180); }},
        {QStringLiteral("DOCUMENT_CAMERA"), documentCamera},
    };
    return table;
}

} // namespace

// Returns false and paints nothing when the symbol has no entry, so a caller can tell an unknown
// name from a drawn one. The box is rounded to whole pixels and should be at least one pixel each
// way, since an image of zero size cannot be painted on. A box that is not square stretches the
// symbol.
bool drawGlyph(QPainter &painter, const QString &symbol, const QRectF &box, const QColor &ink)
{
    const auto glyph = glyphs().constFind(symbol);
    if (glyph == glyphs().constEnd())
        return false;
    // The symbol is drawn on a layer of its own, so that its holes cut only the symbol and not
    // what lies beneath, four times finer than it is shown and then reduced by averaging.
    const QSize size(qRound(box.width()), qRound(box.height()));
    const int oversample = 4;
    // The alpha channel is what lets punch() leave real holes; in an opaque format they could not
    // become transparent. An 18 by 18 box gets a layer of 72 by 72.
    QImage layer(size * oversample, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before anything is blended onto
    // it.
    layer.fill(Qt::transparent);
    {
        // This painter lives in a block of its own so that it has finished with the layer before
        // the layer is scaled below.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        // Maps the 24 unit grid onto the whole layer: at 72 pixels one unit is 3 pixels, so a pen
        // of width 2 is 6 wide here and 1.5 once reduced.
        p.scale(layer.width() / 24.0, layer.height() / 24.0);
        (*glyph)(p, ink);
    }
    // The corner is rounded like the size, so unless the caller's painter is itself scaled or
    // shifted by a fraction, the reduced image falls on whole pixels and is not blurred a second
    // time.
    painter.drawImage(QPointF(qRound(box.left()), qRound(box.top())),
                      layer.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return true;
}
