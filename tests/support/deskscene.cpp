/*
 * Draws the pictures a document camera would take of a desk, with known contents to compare
 * against. A page of words is drawn flat first, then warped onto a wooden desk by a pinhole
 * projection, and last come uneven light and pixel noise. The word list and the page corners go
 * back through optional pointers. The random generators have fixed or caller-given seeds, so equal
 * views give equal desks and equal noise.
 */
#include "tests/support/deskscene.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>
#include <QTransform>

#include <cmath>

namespace {

const char *const wordList[] = {
    "river",  "garden",  "window", "yellow",  "market",  "silver",  "planet",  "forest",  "bridge",
    "letter", "summer",  "winter", "castle",  "harbour", "pencil",  "orange",  "butter",  "candle",
    "dragon", "engine",  "flower", "guitar",  "island",  "jacket",  "kitten",  "ladder",  "mirror",
    "number", "office",  "pepper", "rabbit",  "saddle",  "ticket",  "valley",  "wallet",  "basket",
    "cookie", "dinner",  "farmer", "hammer",  "lemon",   "marble",  "needle",  "parrot",  "rocket",
    "shadow", "tunnel",  "violin", "anchor",  "beacon",  "circle",  "desert",  "falcon",  "glacier",
    "helmet", "jungle",  "kettle", "lantern", "meadow",  "nectar",  "oyster",  "pillow",  "quartz",
    "saucer", "thunder", "velvet", "whisper", "zipper",  "blanket", "compass", "diamond", "feather",
};
const int pointSizes[] = {24, 18, 14, 12, 10};
constexpr qreal millimetresPerInch = 25.4;

// Where the page's corners fall in a pinhole camera of the view's size looking at the page of
// paperSize from distance (in millimetres), with the focal length of a document camera's lens.
QPolygonF projectedCorners(const QSizeF &paperSize, const DeskScene::View &view, qreal distance)
{
    const qreal focal = 0.9 * view.cameraSize.width();
    const qreal tilt = view.tiltDegrees * M_PI / 180.0;
    const qreal turn = view.rotationDegrees * M_PI / 180.0;
    const QPointF centre(view.cameraSize.width() / 2.0, view.cameraSize.height() / 2.0);
    const qreal w = paperSize.width() / 2.0;
    const qreal h = paperSize.height() / 2.0;
    // Clockwise from the top left, y pointing down. scene() pairs these by index with the corners
    // of its page rectangle, so both must keep this order.
    const QPointF flat[4] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    QPolygonF corners;
    for (const QPointF &p : flat) {
        // Turned on the desk, then the desk tilted away from the camera about its x axis.
        const qreal x = p.x() * std::cos(turn) - p.y() * std::sin(turn);
        const qreal y = p.x() * std::sin(turn) + p.y() * std::cos(turn);
        const qreal Y = y * std::cos(tilt);
        // With a positive tilt the lower half of the page (y above 0) gets a larger Z, so its edge
        // comes out shorter in the picture.
        const qreal Z = distance + y * std::sin(tilt);
        corners << centre + view.offset + QPointF(focal * x / Z, focal * Y / Z);
    }
    return corners;
}

void drawDesk(QImage &picture)
{
    QPainter painter(&picture);
    picture.fill(QColor(92, 70, 52));
    // The grain: thin streaks of lighter and darker wood across the desk.
    QRandomGenerator grain(7);
    // Each streak runs the full width, and its right end lies between 40 pixels above and 39 below
    // its left end.
    for (int i = 0; i < 500; ++i) {
        const qreal y = grain.bounded(picture.height());
        const int shade = 70 + grain.bounded(60);
        painter.setPen(QPen(QColor(shade + 20, shade, shade - 20), 1 + grain.bounded(4)));
        painter.drawLine(QPointF(0, y), QPointF(picture.width(), y + grain.bounded(80) - 40));
    }
}

void lightAndNoise(QImage &picture, const DeskScene::View &view)
{
    if (view.lightFalloff > 0.0) {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        QLinearGradient light(0, 0, picture.width(), picture.height());
        // A falloff of 0.4 gives 153: multiplying leaves the top left corner as it was and dims
        // the bottom right one to 60 percent.
        const int far = qRound(255 * (1.0 - view.lightFalloff));
        light.setColorAt(0, Qt::white);
        light.setColorAt(1, QColor(far, far, far));
        painter.fillRect(picture.rect(), light);
    }
    if (view.noise > 0) {
        QRandomGenerator random(view.seed);
        for (int y = 0; y < picture.height(); ++y) {
            // The cast needs 32-bit pixels, which both callers provide with Format_RGB32.
            QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                // A noise of 3 draws 0 to 6 and shifts it to -3 to 3. The same n goes to all three
                // channels, so brightness varies but not tint, except where a channel is clamped.
                const int n = int(random.bounded(2 * view.noise + 1)) - view.noise;
                const QRgb c = line[x];
                line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                               qBound(0, qBlue(c) + n, 255));
            }
        }
    }
}

} // namespace

QImage DeskScene::printedPage(const QSizeF &paperSize, int dotsPerInch, QList<PrintedWord> *words)
{
    const qreal perMm = dotsPerInch / millimetresPerInch;
    QImage page(qRound(paperSize.width() * perMm), qRound(paperSize.height() * perMm),
                QImage::Format_RGB32);
    page.fill(Qt::white);
    if (words)
        words->clear();
    QPainter painter(&page);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    const qreal margin = std::min(paperSize.width(), paperSize.height()) * 0.08 * perMm;
    const qreal right = page.width() - margin;
    qreal baseline = margin;
    int next = 0;
    const int wordCount = int(sizeof(wordList) / sizeof(wordList[0]));
    for (int round = 0; round < 3; ++round) {
        for (int points : pointSizes) {
            QFont font(QStringLiteral("DejaVu Sans"));
            // Sized in pixels so that the print follows dotsPerInch: 12 points at 300 dots per
            // inch are 50 pixels.
            font.setPixelSize(qRound(points / 72.0 * dotsPerInch));
            if (points >= 18)
                font.setBold(true);
            painter.setFont(font);
            const QFontMetricsF metrics(font);
            baseline += metrics.height() * 1.4;
            // The page is full once a line would reach into the bottom margin; words then lists
            // just what was drawn.
            if (baseline + metrics.descent() > page.height() - margin)
                return page;
            qreal x = margin;
            while (true) {
                const QString word = QLatin1String(wordList[next % wordCount]);
                const qreal width = metrics.horizontalAdvance(word);
                // The word that does not fit is not counted, so it opens the next line. The index
                // runs on across lines and wraps at the end of the list.
                if (x + width > right)
                    break;
                painter.drawText(QPointF(x, baseline), word);
                if (words)
                    *words << PrintedWord{word, points};
                ++next;
                x += width + metrics.horizontalAdvance(QLatin1Char(' ')) * 1.5;
            }
        }
    }
    return page;
}

QImage DeskScene::scene(const QImage &page, const View &view, QPolygonF *corners)
{
    // The page's size in millimetres only sets its proportions; the distance brings its
    // largest extent to the share of the picture asked for.
    const QSizeF paper(page.width(), page.height());
    qreal distance = 1000.0;
    // The share shrinks about as the distance grows: a share of 0.3 where 0.6 is wanted halves the
    // distance. Under tilt the depth varies over the page and one step is only approximate, hence
    // the repeats.
    for (int i = 0; i < 4; ++i) {
        const QRectF bounds = projectedCorners(paper, view, distance).boundingRect();
        const qreal share = std::max(bounds.width() / view.cameraSize.width(),
                                     bounds.height() / view.cameraSize.height());
        distance *= share / view.pageShare;
    }
    const QPolygonF seen = projectedCorners(paper, view, distance);
    // Handed out as pixel centres, without the half pixel added for painting below.
    if (corners)
        *corners = seen;

    QImage picture(view.cameraSize, QImage::Format_RGB32);
    drawDesk(picture);
    {
        // The block ends this painter before lightAndNoise() opens its own on the same picture.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        QTransform transform;
        const QPolygonF pageRect({QPointF(0, 0), QPointF(page.width(), 0),
                                  QPointF(page.width(), page.height()), QPointF(0, page.height())});
        // Corners are pixel centres; a page's edge lies half a pixel outside them.
        if (!QTransform::quadToQuad(pageRect, seen.translated(0.5, 0.5), transform))
            return QImage();
        painter.setTransform(transform);
        // Light falls on the paper's grain as well: a faint shade keeps it from clipping.
        painter.drawImage(0, 0, page);
        // White drops from 255 to 237, which leaves room for noise of up to 18 levels upwards.
        painter.fillRect(QRectF(0, 0, page.width(), page.height()), QColor(0, 0, 0, 18));
    }
    lightAndNoise(picture, view);
    return picture;
}

// For the same view this matches scene() outside the page, noise included, since the noise takes
// one random number per pixel whatever the picture shows.
QImage DeskScene::emptyDesk(const View &view)
{
    QImage picture(view.cameraSize, QImage::Format_RGB32);
    drawDesk(picture);
    lightAndNoise(picture, view);
    return picture;
}
