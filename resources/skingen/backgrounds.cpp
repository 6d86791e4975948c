/*
 * Paints fixed interface pictures into QImages, with QPainter or pixel by pixel, using colours
 * from Theme and from the code here and symbols from drawGlyph(). drawFixedImage() is the way in:
 * it takes the file name out of the entry's path, picks a drawing function by that name and
 * returns its image, or a null image for a name it does not know. The drawing functions share no
 * changing state; each builds its own image and returns it. Pieces that sit side by side depend on
 * the same row functions and measures, so a change to one has to suit its neighbours.
 */
#include "resources/skingen/backgrounds.h"

#include "resources/skingen/glyphs.h"
#include "resources/skingen/theme.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// --- the main window's frame ---
//
// The frame's top band is 52 px high: the title strip of the top 25 px (where the window is
// dragged and the mode buttons sit) above the window's body colour. The bottom band is 81 px:
// the body colour down to where the canvas ends, then the bar area. Side edges are 3 px.

QColor body()
{
    // Both bands contain rows of this colour, so the frame pieces run into the flat middle without
    // a seam.
    return QColor(0x1b, 0x1f, 0x24);
}

// In rows: 0 to 24, of which 24 is the dark closing line.
const int titleStrip = 25;

// One column of the top band at row y.
QColor topBandAt(int y)
{
    if (y == 0)
        return QColor(0x4a, 0x52, 0x5e);
    if (y < titleStrip - 1) {
        // Divides by 24, the row of the closing line, so t stays just under 1: row 12 gives 0.5
        // and row 23 about 0.96.
        const double t = double(y) / (titleStrip - 1);
        const QColor a = Theme::frameTop();
        const QColor b = Theme::frameBottom();
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                                a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t);
    }
    if (y == titleStrip - 1)
        return QColor(0x10, 0x12, 0x15);
    // There is no lower limit here, so a piece may be taller than the band and simply goes on in
    // the body colour; topLeftPiece() uses this for its row 52.
    return body();
}

// The bottom band at row y of its 81.
QColor bottomBandAt(int y)
{
    // Tested first, since the gradient below would otherwise give this row its end colour and the
    // window would lose its dark lower line.
    if (y == 80)
        return QColor(0x0c, 0x0e, 0x10);
    if (y < 7)
        return body();
    // Row 7 gives 0 and row 79 gives 72 / 73, about 0.99. The row has to stay within 0 to 80 for t
    // to stay within 0 to 1.
    const double t = (y - 7) / 73.0;
    const QColor a(0x20, 0x24, 0x2a);
    const QColor b(0x17, 0x1a, 0x1e);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// The 3 px side edge, column x counted from the outside.
QColor sideEdgeAt(int x)
{
    // Outermost column first: a dark outline, a light ridge, and a tone between the ridge and the
    // body colour.
    static const QColor edge[] = {QColor(0x0c, 0x0e, 0x10), QColor(0x2c, 0x31, 0x38),
                                  QColor(0x22, 0x26, 0x2c)};
    // x must be 0, 1 or 2, which the column tests in framePiece() ensure.
    return edge[x];
}

// A piece of the frame: each row coloured by band, with side edges where it meets the window's
// left or right border.
QImage framePiece(int width, int height, QColor (*band)(int), bool leftEdge, bool rightEdge)
{
    // A new QImage holds undefined pixels; the loops below set each one, so no fill is needed.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Rows are counted from the piece's own top, so a piece has to begin where its band
        // begins.
        const QColor row = band(y);
        for (int x = 0; x < width; ++x) {
            QColor c = row;
            // The first and last rows keep the band's colour over the full width, so that the
            // border lines at the top and bottom run right out to the corners.
            const bool outerRow = y == 0 || y == height - 1;
            if (!outerRow && leftEdge && x < 3)
                c = sideEdgeAt(x);
            // Mirrors the column so that sideEdgeAt() again counts from the outside: in a piece
            // 204 px wide, x 203 gives 0 and x 201 gives 2.
            if (!outerRow && rightEdge && x >= width - 3)
                c = sideEdgeAt(width - 1 - x);
            image.setPixelColor(x, y, c);
        }
    }
    return image;
}

// framePiece() takes a plain function pointer, so a band function gets the row number and nothing
// else.
QColor topBandRow(int y)
{
    return topBandAt(y);
}
QColor bottomBandRow(int y)
{
    return bottomBandAt(y);
}
// Ignores the row; the parameter is there to fit the band argument of framePiece().
QColor bodyRow(int)
{
    return body();
}

// Only the width comes from the caller. Row 52 is also the piece's last row, which framePiece()
// leaves without a side edge, so it is body colour from end to end.
QImage topLeftPiece(int width)
{
    // One row taller than the top band: its last row is the body colour.
    return framePiece(width, 53, topBandRow, true, false);
}

// The bottom right frame piece with the symbol and the brand name, laid out from right to left:
// the text ends 18 px before the right border and the symbol stands left of wherever the text
// begins. The size is fixed here, and 81 is the height that bottomBandAt() needs to reach its
// closing row.
QImage brandCorner()
{
    QImage image = framePiece(204, 81, bottomBandRow, false, true);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(font);
    const QString brand = QStringLiteral("Tavolux");
    // Measured after setFont(), because the painter's metrics follow its current font, letter
    // spacing included. A text 80 px wide would start at 186 - 80 = 106 and put the symbol's box
    // at 76 to 102, leaving a gap of 4 px.
    const int textWidth = p.fontMetrics().horizontalAdvance(brand);
    const int right = 204 - 18;
    p.setPen(QColor(0xb4, 0xbc, 0xc6));
    // This form of drawText() takes the baseline, so 56 is where the letters stand, not their top.
    p.drawText(right - textWidth, 56, brand);
    drawGlyph(p, QStringLiteral("DOCUMENT_CAMERA"), QRectF(right - textWidth - 30, 36, 26, 26),
              QColor(0xb4, 0xbc, 0xc6));
    return image;
}

// --- panels, bars and popups ---

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Without the fill, the parts that a drawing leaves uncovered, such as the outside of rounded
    // corners, would show undefined pixels.
    image.fill(Qt::transparent);
    return image;
}

// Leaves its own pen and brush set on the painter, so the caller has to set others before it draws
// on.
void roundedPanel(QPainter &p, const QRectF &area, double radius, const QColor &top,
                  const QColor &bottom, const QColor &rim)
{
    QLinearGradient fill(area.topLeft(), area.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(rim, 1));
    p.setBrush(fill);
    // Moves the outline in by half a pixel, so that the 1 px pen covers whole pixels along the
    // straight sides and stays inside the area.
    p.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// The tool panel's three pieces: a rounded top and bottom and the stretched middle.
QImage panelPiece(int height, int part)
{
    // part is 0 for the top, 1 for the middle and 2 for the bottom. All are 135 px wide, so that
    // their side lines meet.
    QImage image = transparentImage(135, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = Theme::panel();
    const QColor rim = Theme::panelLine();
    if (part == 1) {
        // Each row of the middle is the same and has hard edges, so it can be stretched to any
        // height without a visible change.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(0, 0, 135, height, fill);
        p.fillRect(0, 0, 1, height, rim);
        p.fillRect(134, 0, 1, height, rim);
        return image;
    }
    // Draw a rounded rectangle twice as high and keep its top or bottom half.
    const QRectF whole(0, part == 0 ? 0 : -height, 135, 2 * height);
    p.setPen(QPen(rim, 1));
    p.setBrush(fill);
    // With a height of 20 the top piece draws y 0 to 40 and the bottom one y -20 to 20. The image
    // clips the other half, so no corner or rim shows where the middle joins.
    p.drawRoundedRect(whole.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    if (part == 0) {
        p.setPen(QPen(Theme::accent(), 2));
        // Ends 12 px before both sides (135 - 12 = 123), clear of the corners of radius 7.
        p.drawLine(QPointF(12, 1.5), QPointF(123, 1.5));
    }
    return image;
}

// A popup window: a dark body with a lighter title strip under which an accent line runs, and
// a separator under each row of controls. Popups are plain rectangular windows, so the corners
// stay square and opaque.
QImage popup(int width, int height, std::initializer_list<int> separators)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient bodyFill(0, 0, 0, height);
    bodyFill.setColorAt(0, QColor(0x26, 0x2b, 0x32));
    bodyFill.setColorAt(1, QColor(0x1e, 0x22, 0x28));
    // Covers the whole image, which has no alpha and no defined content yet, so this has to come
    // before the other layers.
    p.fillRect(image.rect(), bodyFill);
    QLinearGradient title(0, 0, 0, 18);
    title.setColorAt(0, QColor(0x3a, 0x41, 0x4b));
    title.setColorAt(1, QColor(0x2e, 0x34, 0x3c));
    p.fillRect(0, 0, width, 18, title);
    p.fillRect(0, 18, width, 1, Theme::accent());
    // A separator takes two rows, a lighter one above a darker one, which reads as a groove: 41
    // fills rows 41 and 42. An empty list leaves the body plain.
    for (int y : separators) {
        p.fillRect(8, y, width - 16, 1, QColor(0x34, 0x3a, 0x43));
        p.fillRect(8, y + 1, width - 16, 1, QColor(0x18, 0x1b, 0x1f));
    }
    p.setPen(QColor(0x0c, 0x0e, 0x10));
    p.setBrush(Qt::NoBrush);
    // Drawn last, so that the outline lies over the ends of the title strip and of the accent
    // line. A 1 px pen puts a rectangle's right and bottom sides at x + width and y + height,
    // hence the - 1 that keeps them in the image.
    p.drawRect(0, 0, width - 1, height - 1);
    return image;
}

QImage controlBar(int width, int height)
{
    QImage image = transparentImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    roundedPanel(p, QRectF(0, 0, width, height), 9, QColor(0x2e, 0x33, 0x3b),
                 QColor(0x22, 0x26, 0x2c), QColor(0x3b, 0x42, 0x4c));
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    // A faint highlight just inside the rim, spanning the straight stretch between the two corners
    // of radius 9.
    p.drawLine(QPointF(9, 1.5), QPointF(width - 9, 1.5));
    return image;
}

QImage sliderTrack(int width, int height)
{
    QImage image = transparentImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x12, 0x15, 230));
    p.drawRect(QRectF(0, 0, width, height));
    // Centres the 4 px groove: a height of 20 gives mid 10 and a groove from y 8 to 12.
    const double mid = height / 2.0;
    p.setBrush(QColor(0x36, 0x3c, 0x45));
    p.drawRoundedRect(QRectF(4, mid - 2, width - 8, 4), 2, 2);
    return image;
}

QImage sliderHandle(int width, int height, const QColor &colour)
{
    QImage image = transparentImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // Half the height as radius turns the ends into half circles, as long as the handle is at
    // least as wide as it is high.
    p.drawRoundedRect(QRectF(0, 0, width, height), height / 2.0, height / 2.0);
    return image;
}

QImage intervalGroove()
{
    QImage image = transparentImage(150, 37);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x0c, 0x0e, 0x10), 1));
    p.setBrush(QColor(0x2a, 0x2f, 0x37));
    // The groove's centre is at 15.5 + 3 = 18.5, half of the image's 37 px.
    p.drawRoundedRect(QRectF(1.5, 15.5, 147, 6), 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 25), 1));
    p.drawLine(QPointF(4, 20.5), QPointF(146, 20.5));
    return image;
}

QImage sliderKnob()
{
    QImage image = transparentImage(12, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre lies up and left of the knob's own centre at (6, 6), so the light
    // seems to fall from the upper left.
    QRadialGradient fill(QPointF(5, 4.5), 7);
    fill.setColorAt(0, Theme::accentLight());
    fill.setColorAt(1, Theme::accent());
    p.setPen(QPen(Theme::accentDark(), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
    return image;
}

QImage volumeGroove()
{
    QImage image = transparentImage(33, 93);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    roundedPanel(p, QRectF(0, 0, 33, 93), 8, QColor(0x2e, 0x33, 0x3b), QColor(0x22, 0x26, 0x2c),
                 QColor(0x3b, 0x42, 0x4c));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x12, 0x14, 0x17));
    // Centred in the panel: 14 + 5 + 14 = 33 across and 10 + 73 + 10 = 93 down.
    p.drawRoundedRect(QRectF(14, 10, 5, 73), 2.5, 2.5);
    return image;
}

QImage thumbnailStrip()
{
    QImage image = transparentImage(800, 60);
    QPainter p(&image);
    // Both stops have alpha 235, so what lies behind the strip shows through a little, while the
    // line on row 0 is opaque.
    QLinearGradient fill(0, 0, 0, 60);
    fill.setColorAt(0, QColor(0x1e, 0x22, 0x28, 235));
    fill.setColorAt(1, QColor(0x12, 0x14, 0x17, 235));
    p.fillRect(image.rect(), fill);
    p.fillRect(0, 0, 800, 1, QColor(0x3f, 0x46, 0x50));
    return image;
}

QImage startPicture()
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The radius falls just short of the lower corners, about 525 px away. Beyond it the gradient
    // goes on in its last colour, so no edge appears there.
    QRadialGradient fill(QPointF(400, 260), 520);
    fill.setColorAt(0, QColor(0x2a, 0x30, 0x38));
    fill.setColorAt(1, QColor(0x12, 0x14, 0x17));
    p.fillRect(image.rect(), fill);
    // The layout is centred on x 400: this box runs from 290 to 510 and the accent bar under the
    // name from 360 to 440.
    drawGlyph(p, QStringLiteral("DOCUMENT_CAMERA"), QRectF(290, 120, 220, 220),
              QColor(0xc8, 0xcf, 0xd8));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(56);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0xe8, 0xea, 0xed));
    p.drawText(QRect(0, 360, 800, 70), Qt::AlignCenter, QStringLiteral("Tavolux"));
    p.fillRect(QRect(360, 440, 80, 3), Theme::accent());
    return image;
}

// --- on-screen display ---
//
// Symbols sit on a dark translucent badge so that they read on any picture.

void badge(QPainter &p, const QRectF &area, double radius = 7)
{
    // Pen and brush stay set after the call, so a caller that draws further shapes has to choose
    // its own.
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(QColor(0x10, 0x12, 0x15, 190));
    p.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

QImage osdSymbol(int width, int height, const QString &symbol)
{
    QImage image = transparentImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    badge(p, QRectF(0, 0, width, height));
    // The box does not grow with the badge, so a symbol keeps its place and size whether or not
    // there is room for text beside it.
    if (!symbol.isEmpty())
        drawGlyph(p, symbol, QRectF(4, 4, 26, 26), Theme::inkBright());
    if (width > 40) {
        // The text is drawn right of the 38 px icon zone.
        p.setPen(QPen(QColor(255, 255, 255, 50), 1));
        // On half a pixel, so that the 1 px line fills column 36 alone instead of blurring over
        // two.
        p.drawLine(QPointF(36.5, 7), QPointF(36.5, height - 7));
    }
    return image;
}

// The brightness scale is laid out as MIN, one step per level (the middle one long) and MAX on
// one line; the pieces share one band, with the track at mid height.
QImage brightnessPiece(int width, int part)
{
    QImage image = transparentImage(width, 34);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x12, 0x15, 190));
    // part: 0 the minimum end, 1 a step, 2 the middle step, 3 the maximum end, 4 whole
    QRectF band(0, 0, width, 34);
    // The side that joins the next piece is pushed 10 px past the image. Its corners, of radius 7,
    // are cut off there, and the end meets the square steps flush. The maximum end does the same
    // on its left.
    if (part == 0)
        band.setRight(width + 10);
    if (part == 3)
        band.setLeft(-10);
    if (part == 1 || part == 2)
        p.drawRect(band);
    else
        p.drawRoundedRect(band, 7, 7);
    p.setBrush(QColor(255, 255, 255, 70));
    const double mid = 17;
    const QRectF track(part == 0 ? 34 : 0, mid - 1, part == 0 || part == 3 ? width - 34 : width, 2);
    // A minimum end 60 px wide gets its track from x 34 to 60, right of the dim sun. The maximum
    // end has a stub of 9 px that stops before its sun at x 12, steps are crossed from side to
    // side, and the whole piece has no track.
    if (part != 4)
        p.drawRect(part == 3 ? QRectF(0, mid - 1, 9, 2) : track);
    p.setBrush(QColor(255, 255, 255, 140));
    // An ordinary tick runs from y 14 to 20 and the middle step's from 11 to 23, both centred on
    // the track at 17.
    if (part == 1)
        p.drawRect(QRectF(6, 14, 1, 6));
    if (part == 2)
        p.drawRect(QRectF(5.5, 11, 1.5, 12));
    if (part == 0)
        drawGlyph(p, QStringLiteral("SUN_DIM"), QRectF(6, 5, 24, 24), Theme::inkBright());
    if (part == 3)
        drawGlyph(p, QStringLiteral("SUN_BRIGHT"), QRectF(12, 4, 26, 26), Theme::inkBright());
    if (part == 4)
        drawGlyph(p, QStringLiteral("SUN_BRIGHT"), QRectF(8, 4, 26, 26), Theme::inkBright());
    return image;
}

QImage brightnessMarker(int width, int height)
{
    QImage image = transparentImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::accentLight());
    // The radius of half the width rounds the two ends fully on a marker that is taller than it is
    // wide.
    p.drawRoundedRect(QRectF(0, 0, width, height), width / 2.0, width / 2.0);
    return image;
}

QImage recordTime()
{
    QImage image = transparentImage(109, 34);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xe5, 0x3e, 0x35, 200), 1.5));
    p.setBrush(QColor(0x10, 0x12, 0x15, 200));
    // The inset of 0.75 is half the pen's width, so the red rim ends exactly at the image's
    // border: 0.75 + 107.5 + 0.75 = 109. The inside is left free of digits.
    p.drawRoundedRect(QRectF(0.75, 0.75, 107.5, 32.5), 8, 8);
    return image;
}

// Differs from an osdSymbol() badge by its 2 px accent rim, which the inset of 1 px keeps whole
// inside the image.
QImage snapshotFlash()
{
    QImage image = transparentImage(34, 34);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::accent(), 2));
    p.setBrush(QColor(0x10, 0x12, 0x15, 190));
    p.drawRoundedRect(QRectF(1, 1, 32, 32), 7, 7);
    drawGlyph(p, QStringLiteral("CAPTURE"), QRectF(4, 4, 26, 26), Theme::inkBright());
    return image;
}

// --- radio indicators and the application icon ---

QImage radioIndicator(bool selected)
{
    QImage image = transparentImage(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(selected ? Theme::accent() : Theme::inkMuted(), 1.5));
    p.setBrush(QColor(0x16, 0x19, 0x1d));
    // Ring and dot share the centre (8, 8), as 1.75 + 12.5 / 2 = 8. Both states have the same
    // ring, so switching between them moves nothing.
    p.drawEllipse(QRectF(1.75, 1.75, 12.5, 12.5));
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::accentLight());
        p.drawEllipse(QPointF(8, 8), 3.3, 3.3);
    }
    return image;
}

QImage applicationIcon(int side)
{
    QImage image = transparentImage(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All measures follow the side, so the icon keeps its proportions: a side of 64 gives a margin
    // of 4, a tile of 56, an outline of 1 px and a corner radius of 12.8.
    const double margin = side / 16.0;
    const QRectF tile(margin, margin, side - 2 * margin, side - 2 * margin);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, QColor(0x34, 0x3a, 0x44));
    fill.setColorAt(1, QColor(0x17, 0x1a, 0x1f));
    p.setPen(QPen(QColor(0x0c, 0x0e, 0x10), side / 64.0));
    p.setBrush(fill);
    p.drawRoundedRect(tile, side * 0.2, side * 0.2);
    const double inner = tile.width() * 0.78;
    drawGlyph(p, QStringLiteral("DOCUMENT_CAMERA"),
              QRectF(tile.center().x() - inner / 2, tile.center().y() - inner / 2, inner, inner),
              QColor(0xee, 0xf1, 0xf4));
    return image;
}

QImage solidImage(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

QImage drawFixedImage(const Skins::FixedImage &entry)
{
    const QString path = QString::fromLatin1(entry.path);
    // Keeps what stands between the last slash and the first dot after it: a/b/OSD_TIME.png gives
    // OSD_TIME.
    const QString file = path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    // Functions called below without w or h draw at a size written into them, so a new size in the
    // table does not reach them. panelPiece() takes just the height, and brightnessPiece() and
    // applicationIcon() just the width.
    const int w = entry.width;
    const int h = entry.height;

    if (file == QLatin1String("MAIN_WINDOWS"))
        return startPicture();
    // A prefix test, so that names with different endings share one drawing. The separator rows
    // given to popup() are pixels from the image's top and do not scale with h.
    if (file.startsWith(QLatin1String("POP_BK_COLOR_1LINE")))
        return popup(w, h, {});
    if (file.startsWith(QLatin1String("POP_BK_COLOR_2LINE")))
        return popup(w, h, {41});
    if (file.startsWith(QLatin1String("POP_BK_COLOR_3LINE")))
        return popup(w, h, {41, 64});
    if (file == QLatin1String("POP_BK_TOOL"))
        return popup(w, h, {});
    if (file == QLatin1String("POP_BK_SETTING"))
        return popup(w, h,
                     {45, 69, 93, 117, 166, 216, 242, 266, 290, 314, 338, 362, 386, 410, 450});
    if (file == QLatin1String("POP_BK_SHARE"))
        return popup(w, h, {52, 222, 248});
    if (file == QLatin1String("POP_BK_SCAN"))
        return popup(w, h, {74, 166});
    if (file == QLatin1String("POP_BK_ABOUT_small"))
        return popup(w, h, {});
    if (file == QLatin1String("POP_VOL_BK"))
        return volumeGroove();
    if (file == QLatin1String("FILM_CONTROL_BK") || file == QLatin1String("PHOTO_CONTROL_BK"))
        return controlBar(w, h);
    if (file == QLatin1String("FILM_SCROLL_BACKGROUND"))
        return sliderTrack(w, h);
    if (file == QLatin1String("FILM_SCROLL_BAR"))
        return sliderHandle(w, h, Theme::accent());
    // The same handle in a darker accent: darker(115) divides the colour's brightness by 1.15.
    if (file == QLatin1String("PHOTO_SCROLL_BAR"))
        return sliderHandle(w, h, Theme::accent().darker(115));
    if (file == QLatin1String("THUMBNIL_BAR"))
        return thumbnailStrip();
    if (file == QLatin1String("TIME_SLIDE_BK_1"))
        return intervalGroove();
    if (file == QLatin1String("TIME_SLIDE_ADJUSTMENT"))
        return sliderKnob();

    if (file == QLatin1String("VIDEO_FRAME_TOP_LEFT") ||
        file == QLatin1String("VIDEO_FRAME_TOP_LEFT_EXPANDED"))
        return topLeftPiece(w);
    if (file == QLatin1String("VIDEO_FRAME_TOP_MID"))
        return framePiece(w, h, topBandRow, false, false);
    if (file == QLatin1String("VIDEO_FRAME_TOP_RIGHT_MAC"))
        return framePiece(w, h, topBandRow, false, true);
    if (file == QLatin1String("VIDEO_FRAME_MID_LEFT"))
        return framePiece(w, h, bodyRow, true, false).copy(0, 0, w, h);
    if (file == QLatin1String("VIDEO_FRAME_MID_RIGHT"))
        return framePiece(w, h, bodyRow, false, true);
    if (file == QLatin1String("VIDEO_FRAME_MID_MID"))
        return solidImage(w, h, body());
    // The bottom pieces need an h of 81, or the dark closing row of bottomBandAt() falls elsewhere
    // than on the last row.
    if (file == QLatin1String("VIDEO_FRAME_BOT_LEFT"))
        return framePiece(w, h, bottomBandRow, true, false);
    if (file == QLatin1String("VIDEO_FRAME_BOT_MID"))
        return framePiece(w, h, bottomBandRow, false, false);
    if (file == QLatin1String("VIDEO_FRAME_BOT_RIGHT"))
        return brandCorner();
    if (file == QLatin1String("ICON_BK_TOP"))
        return panelPiece(h, 0);
    if (file == QLatin1String("ICON_BK_MID"))
        return panelPiece(h, 1);
    if (file == QLatin1String("ICON_BK_BOT"))
        return panelPiece(h, 2);

    // mid(9) drops the prefix, so OSD_MASK_A asks for the symbol MASK_A.
    if (file.startsWith(QLatin1String("OSD_MASK_")))
        return osdSymbol(w, h, QStringLiteral("MASK_") + file.mid(9));
    // Has to stand before the prefix test below, which would turn this name into EFFECT_NORMAL.
    if (file == QLatin1String("OSD_COLOR_NORMAL"))
        return osdSymbol(w, h, QStringLiteral("EFFECT_COLOR"));
    if (file.startsWith(QLatin1String("OSD_COLOR_")))
        return osdSymbol(w, h, QStringLiteral("EFFECT_") + file.mid(10));
    if (file == QLatin1String("OSD_BRIGHTNESS_BK_MIN"))
        return brightnessPiece(w, 0);
    if (file == QLatin1String("OSD_BRIGHTNESS_BK_SHORT"))
        return brightnessPiece(w, 1);
    if (file == QLatin1String("OSD_BRIGHTNESS_BK_LONG"))
        return brightnessPiece(w, 2);
    if (file == QLatin1String("OSD_BRIGHTNESS_BK_MAX"))
        return brightnessPiece(w, 3);
    if (file == QLatin1String("OSD_BRIGHTNESS_BK"))
        return brightnessPiece(w, 4);
    if (file == QLatin1String("OSD_BRIGHTNESS_BAR") ||
        file == QLatin1String("OSD_BRIGHTNESS_BAR_CENTER"))
        return brightnessMarker(w, h);
    if (file == QLatin1String("OSD_ZOOM_IN"))
        return osdSymbol(w, h, QStringLiteral("ZOOM_IN"));
    if (file == QLatin1String("OSD_ZOOM_OUT"))
        return osdSymbol(w, h, QStringLiteral("ZOOM_OUT"));
    if (file == QLatin1String("OSD_ZOOM"))
        return osdSymbol(w, h, QStringLiteral("ZOOM"));
    if (file == QLatin1String("OSD_ROTATE"))
        return osdSymbol(w, h, QStringLiteral("ROTATE"));
    if (file == QLatin1String("OSD_AUTOFOCUS"))
        return osdSymbol(w, h, QStringLiteral("AUTOFOCUS"));
    if (file == QLatin1String("OSD_FREEZE"))
        return osdSymbol(w, h, QStringLiteral("FREEZE"));
    if (file == QLatin1String("OSD_MACRO"))
        return osdSymbol(w, h, QStringLiteral("MACRO"));
    if (file == QLatin1String("OSD_SNAPSHOT"))
        return snapshotFlash();
    if (file == QLatin1String("OSD_TIME"))
        return recordTime();

    if (file == QLatin1String("settings_select_gray"))
        return radioIndicator(false);
    if (file == QLatin1String("settings_selected"))
        return radioIndicator(true);
    // The icon is square, with the entry's width as its side.
    if (file.startsWith(QLatin1String("tavolux-")))
        return applicationIcon(w);
    // The null image tells the caller that the name has no drawing; a new kind of entry needs a
    // branch above.
    return QImage();
}
