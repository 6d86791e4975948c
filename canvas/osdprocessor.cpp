/*
 * Each osd call stores a symbol, text or flag and starts or invalidates a timer; nothing is drawn
 * at that point. postPaint() later checks those timers and flags against the canvas's current size
 * and paints what is still due, later overlays covering earlier ones. paintState() tests the timed
 * symbols with the same limits and returns numbers to compare between two moments, so a limit or
 * condition changed in one has to change in the other. The call counter covers what timers can't
 * show, such as a symbol replaced while its predecessor is still up.
 */
#include "canvas/osdprocessor.h"

#include "canvas/canvaschoices.h"
#include "canvas/ibrightnessreadout.h"
#include "canvas/imagecanvas.h"
#include "mainwindow/mainwindow.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QString osdFolder = QStringLiteral(":/icons/OSD/");

// Limits, in elapsed milliseconds, up to which each timed overlay still shows.
const qint64 shortOverlayLimit = 999;
const qint64 snapshotLimit = 499;
// Five blinks come from this number: elapsed / 100 runs from 0 to 8, and the frame is drawn in the
// even steps 0, 2, 4, 6 and 8.
const qint64 clipLimit = 899;

// The path lies in Qt's resource system. A name without a picture gives a null image, which paints
// nothing and has width 0.
QImage osdImage(const QString &name)
{
    return QImage(osdFolder + name);
}

// A timer that was never started or was invalidated has no meaningful elapsed time, so validity is
// tested first. The limit itself still counts as showing.
bool within(const QElapsedTimer &timer, qint64 limit)
{
    return timer.isValid() && timer.elapsed() <= limit;
}

QString twoDigits(qint64 value)
{
    return value <= 9 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

} // namespace

OSDProcessor::OSDProcessor(MainWindow *window, ImageCanvas *canvas)
    : QObject(window), canvas(canvas)
{
    flashEnd.setSingleShot(true);
    // The canvas is the connection's context object, so the connection ends with the canvas and
    // the lambda can't run on a destroyed one.
    connect(&flashEnd, &QTimer::timeout, canvas, [canvas] { canvas->update(); });
}

// The pointer is kept, not owned, and is used at paint time, so the readout must stay alive until
// it is replaced or set to null.
void OSDProcessor::setBrightnessReadout(IBrightnessReadout *readout)
{
    brightnessReadout = readout;
}

void OSDProcessor::osdMask()
{
    // Choosing another mask while the last symbol still shows leaves the timer's bit in
    // paintState() unchanged; this count is what makes the state differ. The other osd calls that
    // count do so for the same reason.
    ++calls;
    maskTimer.start();
    const int row = CanvasChoices::maskRow(canvas->maskMode);
    // No mask has the empty key, for which there is no picture: nothing shows.
    const QString key = row >= 0 ? QLatin1String(CanvasChoices::masks[row].key) : QString();
    maskImage = osdImage(QStringLiteral("OSD_MASK_%1.png").arg(key));
}

void OSDProcessor::osdEffect()
{
    ++calls;
    effectTimer.start();
    const int row = CanvasChoices::effectRow(canvas->effectMode);
    const QString key = row >= 0 ? QLatin1String(CanvasChoices::effects[row].key) : QString();
    effectImage = osdImage(QStringLiteral("OSD_COLOR_%1.png").arg(key));
    effectName = row >= 0 ? QLatin1String(CanvasChoices::effects[row].name) : QString();
}

// Loads only the pieces of the scale. The level is not stored here: paintBrightness() asks the
// readout for it at each paint, so a level that changes while the scale shows is drawn at its new
// place.
void OSDProcessor::osdBrightness()
{
    ++calls;
    brightnessTimer.start();
    brightnessMinImage = osdImage(QStringLiteral("OSD_BRIGHTNESS_BK_MIN.png"));
    brightnessMaxImage = osdImage(QStringLiteral("OSD_BRIGHTNESS_BK_MAX.png"));
    brightnessShortImage = osdImage(QStringLiteral("OSD_BRIGHTNESS_BK_SHORT.png"));
    brightnessLongImage = osdImage(QStringLiteral("OSD_BRIGHTNESS_BK_LONG.png"));
    brightnessBarImage = osdImage(QStringLiteral("OSD_BRIGHTNESS_BAR.png"));
    brightnessBarCenterImage = osdImage(QStringLiteral("OSD_BRIGHTNESS_BAR_CENTER.png"));
}

void OSDProcessor::osdZoomIn()
{
    ++calls;
    zoomTimer.start();
    zoomImage = osdImage(QStringLiteral("OSD_ZOOM_IN.png"));
    setZoomText();
}

void OSDProcessor::osdZoomOut()
{
    ++calls;
    zoomTimer.start();
    zoomImage = osdImage(QStringLiteral("OSD_ZOOM_OUT.png"));
    setZoomText();
}

void OSDProcessor::setZoomText()
{
    // Below 1 only at best fit turned sideways.
    const int factor = static_cast<int>(canvas->zoomScale());
    // The cast drops the fraction: a scale of 2.5 reads "2x", and 0.8 becomes 0 and reads "Best
    // fit".
    zoomText = factor == 0 ? QStringLiteral("Best fit") : QStringLiteral("%1x").arg(factor);
}

void OSDProcessor::osdRotate()
{
    ++calls;
    rotateTimer.start();
    rotateImage = osdImage(QStringLiteral("OSD_ROTATE.png"));
    // The rotation is counted in quarter turns, so 3 reads "270".
    rotateText = QString::number(canvas->rotation * 90);
}

void OSDProcessor::osdAutoFocus()
{
    ++calls;
    autoFocusTimer.start();
    autoFocusImage = osdImage(QStringLiteral("OSD_AUTOFOCUS.png"));
}

// Starts no timer: postPaint() shows this symbol for as long as the canvas is frozen. Until this
// has been called once the image is null and a frozen canvas shows no symbol.
void OSDProcessor::osdFreeze()
{
    ++calls;
    freezeImage = osdImage(QStringLiteral("OSD_FREEZE.png"));
}

void OSDProcessor::osdMacro(bool on)
{
    ++calls;
    macroOn = on;
    macroImage = osdImage(QStringLiteral("OSD_MACRO.png"));
}

// The record timer is both the clock and the sign that a recording is on: the time shows, and
// sound notices and levels are accepted, only while it is valid.
void OSDProcessor::osdRecord()
{
    ++calls;
    recordTimer.start();
    recordImage = osdImage(QStringLiteral("OSD_TIME.png"));
    recordingSoundNotice.clear();
    soundLevelTimer.invalidate();
}

void OSDProcessor::stopOsdRecord()
{
    ++calls;
    recordTimer.invalidate();
    recordingSoundNotice.clear();
    soundLevelTimer.invalidate();
}

// This call does not count in paintState(). On a still picture the notice therefore comes up with
// the next change there, at the latest when the recording time moves on a second.
void OSDProcessor::osdRecordingSound(const QString &notice)
{
    if (recordTimer.isValid())
        recordingSoundNotice = notice;
}

void OSDProcessor::osdSoundLevel(double peakDecibels)
{
    if (!recordTimer.isValid())
        return;
    soundLevelDecibels = peakDecibels;
    // Restarted by each level, so the meter disappears a second after the last one instead of
    // standing still at an old value.
    soundLevelTimer.start();
}

QString OSDProcessor::recordingClock() const
{
    return recordTimer.isValid() ? recordingTimeText(recordTimer.elapsed() / 1000) : QString();
}

double OSDProcessor::soundLevelShare(double peakDecibels)
{
    const double silence = -60;
    // Written as a negated comparison so that NaN, for which every comparison is false, counts as
    // silence too, as does minus infinity.
    if (!(peakDecibels > silence))
        return 0;
    // At -15 dB this is 45 / 60, so three quarters are lit; levels above 0 dB stop at 1.
    return std::min(1.0, (peakDecibels - silence) / -silence);
}

// Works with QImage, which unlike QPixmap may be used outside the GUI thread; this call needs
// that.
void OSDProcessor::osdSnapshot()
{
    ++calls;
    snapshotTimer.start();
    snapshotImage = osdImage(QStringLiteral("OSD_SNAPSHOT.png"));
}

void OSDProcessor::paintImageText(QPainter *painter, int x, int y, QImage image, QString text)
{
    painter->drawImage(x, y, image);
    painter->setPen(Qt::white);
    const QFont font(QStringLiteral("Arial"), 11);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    // With an image 90 wide and a text 20 wide the text starts at x + 38 + 16. The y given to
    // drawText() is the baseline, hence half the text height is added to the middle. The painter
    // keeps this pen and font afterwards, so later overlays must set their own.
    painter->drawText(x + 38 + (image.width() - textWidth - 38) / 2,
                      y + (image.height() + textHeight) / 2, text);
}

void OSDProcessor::postPaint(QPainter *painter)
{
    const int width = canvas->width();
    const int height = canvas->height();

    if (within(maskTimer, shortOverlayLimit))
        painter->drawImage(30, height - 50, maskImage);
    if (within(effectTimer, shortOverlayLimit))
        paintImageText(painter, 75, height - 50, effectImage, effectName);
    if (within(brightnessTimer, shortOverlayLimit))
        paintBrightness(painter, width, height);
    // The symbols at the bottom right share a row of slots 45 pixels apart, at 100, 145, 190 and
    // 235 from the right edge. Rotation sits one row higher, so it can show together with zoom.
    if (within(zoomTimer, shortOverlayLimit))
        paintImageText(painter, width - 100, height - 50, zoomImage, zoomText);
    if (within(rotateTimer, shortOverlayLimit))
        paintImageText(painter, width - 100, height - 100, rotateImage, rotateText);
    if (within(autoFocusTimer, shortOverlayLimit))
        painter->drawImage(width - 145, height - 50, autoFocusImage);
    if (canvas->frozen)
        painter->drawImage(width - 190, height - 50, freezeImage);
    if (macroOn)
        painter->drawImage(width - 235, height - 50, macroImage);
    if (recordTimer.isValid())
        paintRecordingTime(painter, width, height);
    if (within(snapshotTimer, snapshotLimit))
        painter->drawImage(10, 10, snapshotImage);

    // While a clip is dragged the frame shows steadily; after the release it blinks five times.
    if (canvas->clipRect.isValid()) {
        clipFrame = canvas->clippingRect();
        // Restarted at every paint during the drag, so the time since is near 0 and the frame is
        // drawn. After the release the timer runs on from the last such paint, and clipFrame keeps
        // the rectangle for the blinking.
        clipTimer.start();
    }
    if (within(clipTimer, clipLimit) && (clipTimer.elapsed() / 100) % 2 == 0) {
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(clipFrame);
    }
    if (!scanCorners.isEmpty())
        paintScanOutline(painter);
    // The dimming covers what was drawn before it. The corner mark and the notices come after it
    // and so keep their full brightness.
    if (waiting)
        paintWaiting(painter, width, height);
    if (!cornerMark.isEmpty())
        paintCornerMark(painter, width);
    const int margin = 32;
    // On a canvas of 64 pixels or less the width would be zero or negative; qMax keeps the room at
    // least one pixel wide.
    if (!noticeText.isEmpty())
        paintNotice(painter, QRect(margin, 0, qMax(1, width - margin * 2), height), noticeText);
    // Below the lasting notice, in the picture's lower half.
    const QString flash = flashNotice();
    if (!flash.isEmpty())
        paintNotice(painter, QRect(margin, height / 2, qMax(1, width - margin * 2), height / 3),
                    flash);
}

QVector<qint64> OSDProcessor::paintState() const
{
    // One bit for each timed overlay that shows now.
    const QElapsedTimer *timed[] = {&maskTimer, &effectTimer, &brightnessTimer,
                                    &zoomTimer, &rotateTimer, &autoFocusTimer};
    // The timed overlays take bits 0 to 5 in the order of the array; the states added below start
    // at bit 8, so more than two further timers would collide with them.
    qint64 showing = 0;
    for (size_t i = 0; i < sizeof timed / sizeof *timed; ++i)
        if (within(*timed[i], shortOverlayLimit))
            showing |= qint64(1) << i;
    if (within(snapshotTimer, snapshotLimit))
        showing |= qint64(1) << 8;
    if (canvas->frozen)
        showing |= qint64(1) << 9;
    if (macroOn)
        showing |= qint64(1) << 10;
    // The clip frame: dragged (steady, where the rectangle is now) or blinking after the release.
    const bool dragged = canvas->clipRect.isValid();
    // clipFrame is brought up to date only in postPaint(), so during a drag the canvas is asked
    // for the rectangle directly; otherwise a move would not be noticed until something else
    // caused a paint.
    const QRectF frame = dragged ? canvas->clippingRect() : clipFrame;
    const bool blinkOn = within(clipTimer, clipLimit) && (clipTimer.elapsed() / 100) % 2 == 0;
    if (dragged || blinkOn)
        showing |= qint64(1) << 11;
    // The level counts only while the scale is visible, so a change of brightness behind a hidden
    // scale causes no difference.
    const int level = within(brightnessTimer, shortOverlayLimit) && brightnessReadout
                          ? brightnessReadout->brightnessLevel()
                          : 0;
    // -1 stands for no recording, which keeps it apart from the first second of one, 0.
    const qint64 recordSecond = recordTimer.isValid() ? recordTimer.elapsed() / 1000 : -1;
    // The frame goes in as sixteenths of a pixel, so that fractions survive as integers: 10.3
    // becomes 165. The canvas size is included because overlays are placed from its edges.
    return {qint64(calls),
            showing,
            recordSecond,
            level,
            qRound64(frame.x() * 16),
            qRound64(frame.y() * 16),
            qRound64(frame.width() * 16),
            qRound64(frame.height() * 16),
            canvas->width(),
            canvas->height()};
}

void OSDProcessor::osdScanOutline(const QPolygonF &corners, bool found, int grabbed)
{
    ++calls;
    scanCorners = corners;
    scanFound = found;
    scanGrabbed = grabbed;
}

void OSDProcessor::paintScanOutline(QPainter *painter)
{
    QPolygonF shown;
    // The corners are kept in picture coordinates and mapped at each paint, so the outline follows
    // the picture when its place or scale in the widget changes.
    for (const QPointF &corner : qAsConst(scanCorners))
        shown << canvas->pictureToWidget(corner);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor accent(0x3d, 0xc8, 0xff);
    // The sheet tinted, its edge drawn dark under a light line so that it shows on any desk.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(accent.red(), accent.green(), accent.blue(), scanFound ? 40 : 18));
    painter->drawPolygon(shown);
    painter->setBrush(Qt::NoBrush);
    // Five pixels wide under a line of 2.5, so 1.25 pixels of dark remain visible on either side
    // of the light one.
    painter->setPen(QPen(QColor(0, 0, 0, 150), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolygon(shown);
    painter->setPen(
        QPen(accent, 2.5, scanFound ? Qt::SolidLine : Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolygon(shown);
    for (int i = 0; i < shown.size(); ++i) {
        const bool grabbed = i == scanGrabbed;
        painter->setPen(QPen(QColor(0, 0, 0, 170), 2));
        painter->setBrush(grabbed ? accent : QColor(255, 255, 255, 230));
        // A radius of 7 plus half the two-pixel pen gives a visible radius of 8, just inside the 9
        // pixels in which a press takes the corner.
        painter->drawEllipse(shown.at(i), SCAN_HANDLE_RADIUS - 2, SCAN_HANDLE_RADIUS - 2);
    }
    painter->restore();
}

void OSDProcessor::osdNotice(const QString &text)
{
    // A lasting notice has no timer, so only this count tells paintState() that the text has
    // changed or gone.
    ++calls;
    noticeText = text;
}

void OSDProcessor::osdFlashNotice(const QString &text)
{
    flashText = text;
    // Both this clock and the single-shot timer below start over on each call, so a second notice
    // gets its full time and the first one's repaint is dropped.
    flashTimer.start();
    // A little late, so that the repaint finds it gone.
    flashEnd.start(FLASH_NOTICE_TIME + 50);
}

QString OSDProcessor::flashNotice() const
{
    return within(flashTimer, FLASH_NOTICE_TIME) ? flashText : QString();
}

void OSDProcessor::osdWaiting(bool on)
{
    waiting = on;
}

void OSDProcessor::paintNotice(QPainter *painter, const QRect &room, const QString &text)
{
    // White bold text on a dark box, wrapped to the room's width, whatever the language.
    QFont font(QStringLiteral("Arial"), 16);
    font.setBold(true);
    painter->save();
    painter->setFont(font);
    const int margin = 16;
    // Measured with the same font, room and flags as the drawing below; if they differed, the text
    // would wrap otherwise than the box allows for.
    const QRect bounds =
        painter->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
    const QRect box = bounds.adjusted(-margin, -margin / 2, margin, margin / 2);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 190));
    painter->drawRoundedRect(box, 8, 8);
    painter->setPen(Qt::white);
    painter->drawText(room, Qt::AlignCenter | Qt::TextWordWrap, text);
    painter->restore();
}

void OSDProcessor::osdCornerMark(const QString &text)
{
    cornerMark = text;
}

void OSDProcessor::paintCornerMark(QPainter *painter, int width)
{
    painter->save();
    QFont font(QStringLiteral("Arial"), 11);
    font.setBold(true);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    // For a text 100 wide on a canvas of 640 the box runs from 504 to 628, leaving 12 pixels free
    // at the right.
    const QRect box(width - metrics.horizontalAdvance(cornerMark) - 24 - 12, 12,
                    metrics.horizontalAdvance(cornerMark) + 24, metrics.height() + 8);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 150));
    painter->drawRoundedRect(box, box.height() / 2.0, box.height() / 2.0);
    // A red dot before the words, as a sign of being on air.
    painter->setBrush(QColor(230, 60, 60));
    const int dot = metrics.height() / 2;
    painter->drawEllipse(QRect(box.left() + 8, box.center().y() - dot / 2, dot, dot));
    painter->setPen(Qt::white);
    // The text is centred in what is left of the box after the dot, so that the two don't overlap.
    painter->drawText(box.adjusted(dot + 8, 0, 0, 0), Qt::AlignCenter, cornerMark);
    painter->restore();
}

void OSDProcessor::paintWaiting(QPainter *painter, int width, int height)
{
    // The last picture stays, dimmed, so that nobody takes it for live; a small line at the
    // top says why.
    painter->save();
    painter->fillRect(QRect(0, 0, width, height), QColor(0, 0, 0, 140));
    QFont font(QStringLiteral("Arial"), 12);
    painter->setFont(font);
    const QString text = tr("waiting for the camera…");
    const QFontMetrics metrics(font);
    const QRect line(0, 0, metrics.horizontalAdvance(text) + 24, metrics.height() + 10);
    const QRect box = line.translated((width - line.width()) / 2, 16);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 170));
    painter->drawRoundedRect(box, 6, 6);
    painter->setPen(QColor(230, 230, 230));
    painter->drawText(box, Qt::AlignCenter, text);
    painter->restore();
}

void OSDProcessor::paintBrightness(QPainter *painter, int width, int height)
{
    const int current = brightnessReadout ? brightnessReadout->brightnessLevel() : 0;
    const int maximum = brightnessReadout ? brightnessReadout->brightnessLevelMax() : 0;
    const int minimum = brightnessReadout ? brightnessReadout->brightnessLevelMin() : 0;
    const int y = height - 50;

    // There is one mark per level, and the middle one is long. Levels 0 to 10 make eleven marks,
    // ten short and one long, which is why maximum - minimum short widths are subtracted.
    int x = (width - brightnessMinImage.width() - brightnessMaxImage.width() -
             brightnessLongImage.width() - brightnessShortImage.width() * (maximum - minimum)) /
            2;
    painter->drawImage(x, y, brightnessMinImage);
    x += brightnessMinImage.width();
    // With an inverted range only the two end pieces are drawn. Without a readout all three values
    // are 0, which gives a single long mark with its bar.
    if (maximum >= minimum) {
        // Integer division: for levels 0 to 9 the middle is 4. A current level outside the range
        // matches no mark, so no bar appears.
        const int middle = (minimum + maximum) / 2;
        for (int level = minimum; level <= maximum; ++level) {
            if (level == middle) {
                painter->drawImage(x, y, brightnessLongImage);
                if (current == middle)
                    painter->drawImage(x + 4, height - 40, brightnessBarCenterImage);
                x += brightnessLongImage.width();
            } else {
                painter->drawImage(x, y, brightnessShortImage);
                if (current == level)
                    painter->drawImage(x + 5, height - 37, brightnessBarImage);
                x += brightnessShortImage.width();
            }
        }
    }
    painter->drawImage(x, y, brightnessMaxImage);
}

QString OSDProcessor::recordingTimeText(qint64 seconds)
{
    // 3725 seconds give 1 hour, then (3725 - 3600) / 60 = 2 minutes and 5 seconds: "01:02:05".
    // From 100 hours on the first part simply grows longer.
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds - 3600 * hours) / 60;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') +
           twoDigits(seconds % 60);
}

void OSDProcessor::paintRecordingTime(QPainter *painter, int width, int height)
{
    const int x = (width - recordImage.width()) / 2;
    painter->drawImage(x, height - 100, recordImage);

    const QString text = recordingClock();
    QFont font(QStringLiteral("Arial"), 15);
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(Qt::red);
    const QFontMetrics metrics(font);
    painter->drawText(x + (recordImage.width() - metrics.horizontalAdvance(text)) / 2,
                      height - 100 + (recordImage.height() + metrics.height()) / 2 - 3, text);
    // The sound overlay gets the symbol's rectangle and places itself by it, so it moves along
    // with the time.
    paintRecordingSound(painter, QRect(x, height - 100, recordImage.width(), recordImage.height()));
}

void OSDProcessor::paintRecordingSound(QPainter *painter, QRect timeBox)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The meter: a dark slot right of the time, lit from the bottom, while levels come in.
    if (within(soundLevelTimer, shortOverlayLimit)) {
        const QRect slot(timeBox.right() + 7, timeBox.top() + 2, 8, timeBox.height() - 4);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, 170));
        painter->drawRoundedRect(slot, 3, 3);
        // Two pixels stay dark at each end. In a slot 36 high, 32 can be lit; a share of 0.75
        // lights 24 of them, rows 10 to 33 counted from the slot's top.
        const int lit = int(std::lround(soundLevelShare(soundLevelDecibels) * (slot.height() - 4)));
        if (lit > 0) {
            painter->setBrush(QColor(70, 210, 90));
            painter->drawRect(
                QRect(slot.left() + 2, slot.bottom() - 1 - lit, slot.width() - 4, lit));
        }
    }
    // Why the movie has no sound, in a dark box above the time, as long as the recording lasts.
    if (!recordingSoundNotice.isEmpty()) {
        QFont font(QStringLiteral("Arial"), 11);
        font.setBold(true);
        painter->setFont(font);
        const QFontMetrics metrics(font);
        const int margin = 8;
        const QRect room(0, 0, qMax(1, canvas->width() - 4 * margin), canvas->height());
        QRect text =
            metrics.boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, recordingSoundNotice);
        // Only the horizontal centre matters here; the next line sets the height without touching
        // it. The text ends 12 pixels above the time and its box reaches 4 below the text, which
        // leaves a gap of 8.
        text.moveCenter(QPoint(timeBox.center().x(), 0));
        text.moveBottom(timeBox.top() - margin - margin / 2);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, 190));
        painter->drawRoundedRect(text.adjusted(-margin, -margin / 2, margin, margin / 2), 6, 6);
        painter->setPen(Qt::white);
        painter->drawText(text, Qt::AlignHCenter | Qt::TextWordWrap, recordingSoundNotice);
    }
    painter->restore();
}
