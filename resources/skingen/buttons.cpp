/*
 * Draws the picture of one button in one state, on a transparent image of the size given by its
 * skin entry. drawButtonSkin() chooses the drawing by the button's name, testing special names
 * before the general prefix they share. Most branches lay a plate coloured by the state and set a
 * symbol from drawGlyph() on it; swatches, title bars, side tabs, the thumbnail frame, the logo
 * and the interval scale have functions of their own. All of them work on the one painter and
 * leave their pen and brush behind, so each sets what it needs before it draws.
 */
#include "resources/skingen/buttons.h"

#include "resources/skingen/glyphs.h"
#include "resources/skingen/theme.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Over and Click share the bright ink; only the plate tells them apart.
QColor inkOf(SkinState state)
{
    return state == SkinState::Normal ? Theme::ink() : Theme::inkBright();
}

// The raised plate behind a symbol: quiet at rest, lit with the accent's rim under the mouse,
// filled with the accent while pressed or checked. A quiet plate draws nothing at rest, for
// buttons that sit on a bar of their own.
void plate(QPainter &p, const QRectF &area, SkinState state, double radius, bool quiet = false)
{
    if (quiet && state == SkinState::Normal)
        return;
    // Half a pixel in, so that the 1 px rim lies on whole pixels and is not cut off at the image's
    // border.
    const QRectF r = area.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    QColor rim;
    // The fill's stops and the rim are set nowhere else, so a further state would need its own
    // case here.
    switch (state) {
    case SkinState::Normal:
        fill.setColorAt(0, Theme::plate().lighter(118));
        fill.setColorAt(1, Theme::plate());
        rim = Theme::plateLine();
        break;
    case SkinState::Over:
        fill.setColorAt(0, Theme::plateOver().lighter(118));
        fill.setColorAt(1, Theme::plateOver());
        rim = Theme::accent();
        break;
    case SkinState::Click:
        // Dark above and light below, the reverse of the other two states, so the plate looks
        // pressed in.
        fill.setColorAt(0, Theme::accentDark());
        fill.setColorAt(1, Theme::accent());
        rim = Theme::accentLight();
        break;
    }
    p.setPen(QPen(rim, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

// A symbol centred in the image, pressed one pixel down while clicked.
void centredGlyph(QPainter &p, const QSize &size, const QString &symbol, double side,
                  SkinState state, const QColor &ink)
{
    const double press = state == SkinState::Click ? 1 : 0;
    // side is a double, so the division keeps halves: a width of 33 and a side of 20 give x 6.5.
    const QRectF box((size.width() - side) / 2, (size.height() - side) / 2 + press, side, side);
    drawGlyph(p, symbol, box, ink);
}

// Turns a button's name into its symbol's name; the name has to begin with ICON_. ICON_MASK_SUB_A
// becomes MASK_A, so a button in a sub-menu shares the symbol of that name. The parameter is a
// copy, so the caller's string stays as it was.
QString toolSymbol(QString name)
{
    name.remove(0, 5); // ICON_
    name.replace(QStringLiteral("MASK_SUB_"), QStringLiteral("MASK_"));
    name.replace(QStringLiteral("EFFECT_SUB_"), QStringLiteral("EFFECT_"));
    return name;
}

QString barSymbol(const QString &name)
{
    // Built once, on the first call. Several buttons may share a symbol, as the film and live
    // pause buttons do.
    static const QHash<QString, QString> symbols = {
        {QStringLiteral("ICON_FILM_OPEN"), QStringLiteral("FILM_FOLDER")},
        {QStringLiteral("ICON_FILM_PLAY"), QStringLiteral("PLAY")},
        {QStringLiteral("ICON_FILM_PAUSE"), QStringLiteral("PAUSE")},
        {QStringLiteral("ICON_FILM_STOP"), QStringLiteral("STOP")},
        {QStringLiteral("ICON_FILM_BACKWARD"), QStringLiteral("BACKWARD")},
        {QStringLiteral("ICON_FILM_FORWARD"), QStringLiteral("FORWARD")},
        {QStringLiteral("ICON_FILM_VOLUME"), QStringLiteral("VOLUME")},
        {QStringLiteral("ICON_PHOTO_OPEN"), QStringLiteral("PHOTO_FOLDER")},
        {QStringLiteral("ICON_PHOTO_BACKWARD"), QStringLiteral("PREVIOUS")},
        {QStringLiteral("ICON_PHOTO_FORWARD"), QStringLiteral("NEXT")},
        {QStringLiteral("ICON_PHOTO_SLIDE"), QStringLiteral("SLIDE")},
        {QStringLiteral("ICON_PHOTO_THUMBNIL"), QStringLiteral("THUMBNAILS")},
        {QStringLiteral("ICON_PHOTO_TIME"), QStringLiteral("CLOCK")},
        {QStringLiteral("ICON_LIVE_HOLD"), QStringLiteral("HOLD")},
        {QStringLiteral("ICON_LIVE_PAUSE"), QStringLiteral("PAUSE")},
        {QStringLiteral("ICON_LIVE_RECORDING"), QStringLiteral("RECORDING")},
        {QStringLiteral("ICON_LIVE_STOP"), QStringLiteral("STOP")},
    };
    // Gives an empty string for a name that is not in the table; drawButtonSkin() uses that to
    // tell bar buttons from tool buttons.
    return symbols.value(name);
}

QColor swatchColour(const QString &name)
{
    if (name.endsWith(QLatin1String("_RED")))
        return Theme::swatchRed();
    if (name.endsWith(QLatin1String("_YELLOW")))
        return Theme::swatchYellow();
    if (name.endsWith(QLatin1String("_SKY")))
        return Theme::swatchSky();
    if (name.endsWith(QLatin1String("_BLACK")))
        return QColor(0, 0, 0);
    // White is also what the _NONE choice gets, which swatch() then strikes through.
    return QColor(0xff, 0xff, 0xff);
}

// Colour and line-width choices: a small plate holding a filled block (fill colour), a thick
// stroke (line colour) or a line of the width.
void swatch(QPainter &p, const QSize &size, const QString &name, SkinState state)
{
    plate(p, QRectF(QPointF(0, 0), size), state, 3);
    const QRectF inner = QRectF(QPointF(0, 0), size).adjusted(5, 4.5, -5, -4.5);
    const QColor rim(0x9a, 0xa3, 0xae);
    if (name.startsWith(QLatin1String("ICON_LINE_WIDTH_"))) {
        // Reads a single digit, the name's last character. Levels 1, 2 and 3 give lines of 1.0,
        // 2.6 and 4.2 px.
        const int level = name.right(1).toInt();
        p.setPen(QPen(inkOf(state), 1.0 + 1.6 * (level - 1), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(inner.left() + 1, size.height() / 2.0),
                   QPointF(inner.right() - 1, size.height() / 2.0));
        return;
    }
    if (name.startsWith(QLatin1String("ICON_LINE_COLOR_"))) {
        // Centred on the image's mid height; the corner radius of 3 is half of the 6 px, which
        // gives it round ends.
        const QRectF bar(inner.left(), size.height() / 2.0 - 3, inner.width(), 6);
        p.setPen(QPen(rim, 1));
        p.setBrush(swatchColour(name));
        p.drawRoundedRect(bar, 3, 3);
        return;
    }
    p.setPen(QPen(rim, 1));
    p.setBrush(swatchColour(name));
    p.drawRect(inner);
    if (name.endsWith(QLatin1String("_NONE"))) {
        p.setPen(QPen(Theme::swatchRed(), 2, Qt::SolidLine, Qt::RoundCap));
        // A red stroke from corner to corner marks the choice of no fill. The inset of 1.5 px
        // leaves room for the round caps.
        p.drawLine(inner.bottomLeft() + QPointF(1.5, -1.5), inner.topRight() + QPointF(-1.5, 1.5));
    }
}

// The heading of a tool group. The state colours the bar, while open decides the colour of the
// marker at the left and the direction of the chevron, so the two can change independently.
void titleBar(QPainter &p, const QSize &size, bool open, SkinState state)
{
    const QRectF r = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    QColor rim = Theme::plateLine();
    if (state == SkinState::Click) {
        fill.setColorAt(0, Theme::accentDark());
        fill.setColorAt(1, Theme::accent().darker(120));
        rim = Theme::accent();
    } else {
        const QColor base = state == SkinState::Over ? Theme::plateOver() : Theme::plate();
        fill.setColorAt(0, base.lighter(125));
        fill.setColorAt(1, base);
        if (state == SkinState::Over)
            rim = Theme::accent();
    }
    p.setPen(QPen(rim, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(open ? Theme::accent() : Theme::inkMuted());
    // The marker leaves 4 px free above and below, whatever the bar's height.
    p.drawRoundedRect(QRectF(3, 4, 3, size.height() - 8), 1.5, 1.5);
    drawGlyph(p, open ? QStringLiteral("CHEVRON_DOWN") : QStringLiteral("CHEVRON_RIGHT"),
              QRectF(size.width() - 18, 3, 14, 14),
              state == SkinState::Normal ? Theme::inkMuted() : Theme::inkBright());
}

void sideTab(QPainter &p, const QSize &size, bool opens, SkinState state)
{
    plate(p, QRectF(QPointF(0, 0), size), state, 6);
    const QColor ink = inkOf(state);
    const QString symbol = opens ? QStringLiteral("CHEVRON_RIGHT") : QStringLiteral("CHEVRON_LEFT");
    const double side = 20;
    const double x = (size.width() - side) / 2;
    // The two chevrons overlap by 6 px and are centred as a pair: in a tab 100 px high they take y
    // 33 to 53 and 47 to 67, around the middle at 50.
    drawGlyph(p, symbol, QRectF(x, size.height() / 2.0 - side + 3, side, side), ink);
    drawGlyph(p, symbol, QRectF(x, size.height() / 2.0 - 3, side, side), ink);
    p.setPen(Qt::NoPen);
    p.setBrush(state == SkinState::Normal ? Theme::inkMuted() : ink);
    // Three grip dots at each end, 18, 24 and 30 px from the border, placed as mirror images.
    for (int i = 0; i < 3; ++i) {
        p.drawEllipse(QPointF(size.width() / 2.0, 18 + i * 6), 1.3, 1.3);
        p.drawEllipse(QPointF(size.width() / 2.0, size.height() - 18 - i * 6), 1.3, 1.3);
    }
}

void thumbnailFrame(QPainter &p, const QSize &size, SkinState state)
{
    const double width = state == SkinState::Normal ? 1 : state == SkinState::Over ? 2 : 3;
    const QColor rim = state == SkinState::Normal ? Theme::plateLine() : Theme::accent();
    if (state == SkinState::Click) {
        // A changed copy of the accent; at alpha 60 the tint lets what lies behind it show
        // through. In the other states the inside stays fully transparent.
        QColor tint = Theme::accent();
        tint.setAlpha(60);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(QPointF(0, 0), size), 4, 4);
    }
    p.setPen(QPen(rim, width));
    p.setBrush(Qt::NoBrush);
    // A stroke lies half on each side of its path, so half its width as inset keeps even the 3 px
    // frame whole inside the image.
    const double inset = width / 2;
    p.drawRoundedRect(QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset), 4, 4);
}

void logo(QPainter &p, const QSize &size, SkinState state)
{
    // Quiet, so at rest just the symbol and the name are seen.
    plate(p, QRectF(QPointF(0, 0), size), state, 6, true);
    drawGlyph(p, QStringLiteral("DOCUMENT_CAMERA"), QRectF(6, 2, 28, 28),
              state == SkinState::Normal ? Theme::ink() : Theme::inkBright());
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(21);
    font.setBold(true);
    p.setFont(font);
    p.setPen(state == SkinState::Normal ? Theme::ink() : Theme::inkBright());
    // The text starts 6 px after the symbol's box, which ends at 34, and stops 4 px before the
    // right border.
    p.drawText(QRectF(40, 0, size.width() - 44, size.height()), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Tavolux"));
}

// The scale drawn under the slide show's interval slider: one tick and label per interval, at
// the handle's centre for each of the slider's six positions.
void intervalScale(QPainter &p, const QSize &)
{
    static const char *const labels[] = {"1s", "2s", "5s", "10s", "15s", "30s"};
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    for (int i = 0; i < 6; ++i) {
        // Ticks are spread over 160 - 12 = 148 px, starting 6 px in: x is 6, 35.6, 65.2, 94.8,
        // 124.4 and 154. The numbers are fixed for a scale 160 px wide and ignore the size passed
        // in.
        const double x = 6 + i * (160 - 12) / 5.0;
        p.setPen(QPen(Theme::inkMuted(), 1));
        p.drawLine(QPointF(x, 1), QPointF(x, 6));
        p.setPen(Theme::ink());
        // The label's box is 30 px wide and centred on the tick, so labels of different lengths
        // stay under their ticks.
        p.drawText(QRectF(x - 15, 8, 30, 16), Qt::AlignCenter, QString::fromLatin1(labels[i]));
    }
}

} // namespace

QImage drawButtonSkin(const Skins::ButtonSkin &skin, SkinState state)
{
    const QSize size(skin.width, skin.height);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image starts with undefined pixels, and quiet plates leave much of it untouched.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString name = QString::fromLatin1(skin.name);
    const QRectF whole(QPointF(0, 0), size);

    // These names and the bar buttons also begin with ICON_, so both tests have to stand before
    // the general one, or toolSymbol() would be asked for symbols of their names.
    if (name.startsWith(QLatin1String("ICON_FILL_COLOR_")) ||
        name.startsWith(QLatin1String("ICON_LINE_COLOR_")) ||
        name.startsWith(QLatin1String("ICON_LINE_WIDTH_"))) {
        swatch(p, size, name, state);
    } else if (!barSymbol(name).isEmpty()) {
        plate(p, whole, state, 5, true);
        // Bar symbols are 20 px on a quiet plate, while the tool buttons below get 36 px on a
        // plate that is visible at rest too.
        centredGlyph(p, size, barSymbol(name), 20, state, inkOf(state));
    } else if (name.startsWith(QLatin1String("ICON_"))) {
        plate(p, whole.adjusted(1, 1, -1, -1), state, 6);
        centredGlyph(p, size, toolSymbol(name), 36, state, inkOf(state));
    } else if (name.startsWith(QLatin1String("WINDOWS_"))) {
        const bool close = name == QLatin1String("WINDOWS_CLOSE");
        // The close button turns red under the mouse and darker red while pressed; at rest it
        // falls through to the same quiet plate as its neighbours.
        if (close && state != SkinState::Normal) {
            p.setPen(Qt::NoPen);
            p.setBrush(state == SkinState::Over ? Theme::record() : Theme::record().darker(130));
            p.drawRoundedRect(whole, 3, 3);
        } else {
            plate(p, whole, state, 3, true);
        }
        const QString symbol = close                                  ? QStringLiteral("CLOSE")
                               : name == QLatin1String("WINDOWS_MAX") ? QStringLiteral("MAXIMIZE")
                                                                      : QStringLiteral("MINIMIZE");
        // Passes Normal as the state so that the symbol does not move down while pressed; the ink
        // still follows the real state.
        centredGlyph(p, size, symbol, 14, SkinState::Normal, inkOf(state));
    } else if (name == QLatin1String("POPUP_CLOSE")) {
        // At rest there is no disc, just the cross in muted ink.
        if (state != SkinState::Normal) {
            p.setPen(Qt::NoPen);
            p.setBrush(state == SkinState::Over ? Theme::accent() : Theme::accentDark());
            p.drawEllipse(whole);
        }
        drawGlyph(p, QStringLiteral("CLOSE"), whole.adjusted(1, 1, -1, -1),
                  state == SkinState::Normal ? Theme::inkMuted() : Theme::inkBright());
    } else if (name.startsWith(QLatin1String("TOOL_TITLE_"))) {
        titleBar(p, size, name == QLatin1String("TOOL_TITLE_OPEN"), state);
    } else if (name.startsWith(QLatin1String("BUTTON_SIDE_"))) {
        sideTab(p, size, name == QLatin1String("BUTTON_SIDE_OPEN"), state);
    } else if (name == QLatin1String("AboutButton")) {
        // The plate keeps 1 px free all round.
        plate(p, whole.adjusted(1, 1, -1, -1), state, 16);
        centredGlyph(p, size, QStringLiteral("INFO"), 26, state, inkOf(state));
    } else if (name == QLatin1String("THUMBNIL")) {
        thumbnailFrame(p, size, state);
    } else if (name == QLatin1String("LogoButton")) {
        logo(p, size, state);
    } else if (name == QLatin1String("TIME_SLIDE_INTERVAL")) {
        intervalScale(p, size);
    } else {
        // Text buttons: the mode buttons and the buttons of the tool windows.
        plate(p, whole, state, 5);
    }
    return image;
}
