#include "canvas/osdprocessor.h"

#include "canvas/imagecanvas.h"
#include "mainwindow/mainwindow.h"
#include "canvas/ibrightnessreadout.h"
#include "toolwindows/effecttoolwindow.h"
#include "toolwindows/masktoolwindow.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QString osdFolder = QStringLiteral(":/icons/OSD/");

// Limits, in elapsed milliseconds, up to which each timed overlay still shows.
const qint64 shortOverlayLimit = 999;
const qint64 snapshotLimit = 499;
const qint64 clipLimit = 899;

QImage osdImage(const QString &name)
{
    return QImage(osdFolder + name);
}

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
{}

void OSDProcessor::setBrightnessReadout(IBrightnessReadout *readout)
{
    brightnessReadout = readout;
}

void OSDProcessor::osdMask()
{
    maskTimer.start();
    const int index = MaskToolWindow::maskModes.indexOf(canvas->maskMode);
    // No mask has the empty key, for which there is no picture: nothing shows.
    maskImage =
        osdImage(QStringLiteral("OSD_MASK_%1.png").arg(MaskToolWindow::maskIconNames.value(index)));
}

void OSDProcessor::osdEffect()
{
    effectTimer.start();
    const int index = EffectToolWindow::effectModes.indexOf(canvas->effectMode);
    effectImage = osdImage(
        QStringLiteral("OSD_COLOR_%1.png").arg(EffectToolWindow::effectIconNames.value(index)));
    effectName = EffectToolWindow::effectNames.value(index);
}

void OSDProcessor::osdBrightness()
{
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
    zoomTimer.start();
    zoomImage = osdImage(QStringLiteral("OSD_ZOOM_IN.png"));
    setZoomText();
}

void OSDProcessor::osdZoomOut()
{
    zoomTimer.start();
    zoomImage = osdImage(QStringLiteral("OSD_ZOOM_OUT.png"));
    setZoomText();
}

void OSDProcessor::setZoomText()
{
    // Below 1 only at best fit turned sideways.
    const int factor = static_cast<int>(canvas->zoomScale());
    zoomText = factor == 0 ? QStringLiteral("Best fit") : QStringLiteral("%1x").arg(factor);
}

void OSDProcessor::osdRotate()
{
    rotateTimer.start();
    rotateImage = osdImage(QStringLiteral("OSD_ROTATE.png"));
    rotateText = QString::number(canvas->rotation * 90);
}

void OSDProcessor::osdAutoFocus()
{
    autoFocusTimer.start();
    autoFocusImage = osdImage(QStringLiteral("OSD_AUTOFOCUS.png"));
}

void OSDProcessor::osdFreeze()
{
    freezeImage = osdImage(QStringLiteral("OSD_FREEZE.png"));
}

void OSDProcessor::osdMacro(bool on)
{
    macroOn = on;
    macroImage = osdImage(QStringLiteral("OSD_MACRO.png"));
}

void OSDProcessor::osdRecord()
{
    recordTimer.start();
    recordImage = osdImage(QStringLiteral("OSD_TIME.png"));
}

void OSDProcessor::stopOsdRecord()
{
    recordTimer.invalidate();
}

void OSDProcessor::osdSnapshot()
{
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
        clipTimer.start();
    }
    if (within(clipTimer, clipLimit) && (clipTimer.elapsed() / 100) % 2 == 0) {
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(clipFrame);
    }
    if (!noticeText.isEmpty())
        paintNotice(painter, width, height);
}

void OSDProcessor::osdNotice(const QString &text)
{
    noticeText = text;
}

void OSDProcessor::paintNotice(QPainter *painter, int width, int height)
{
    // White bold text on a dark box, wrapped to the canvas's width, whatever the language.
    QFont font(QStringLiteral("Arial"), 16);
    font.setBold(true);
    painter->save();
    painter->setFont(font);
    const int margin = 16;
    const QRect room(margin * 2, 0, qMax(1, width - margin * 4), height);
    const QRect text =
        painter->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, noticeText);
    const QRect box = text.adjusted(-margin, -margin / 2, margin, margin / 2);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 190));
    painter->drawRoundedRect(box, 8, 8);
    painter->setPen(Qt::white);
    painter->drawText(room, Qt::AlignCenter | Qt::TextWordWrap, noticeText);
    painter->restore();
}

void OSDProcessor::paintBrightness(QPainter *painter, int width, int height)
{
    const int current = brightnessReadout ? brightnessReadout->brightnessLevel() : 0;
    const int maximum = brightnessReadout ? brightnessReadout->brightnessLevelMax() : 0;
    const int minimum = brightnessReadout ? brightnessReadout->brightnessLevelMin() : 0;
    const int y = height - 50;

    int x = (width - brightnessMinImage.width() - brightnessMaxImage.width() -
             brightnessLongImage.width() - brightnessShortImage.width() * (maximum - minimum)) /
            2;
    painter->drawImage(x, y, brightnessMinImage);
    x += brightnessMinImage.width();
    if (maximum >= minimum) {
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
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds - 3600 * hours) / 60;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') +
           twoDigits(seconds % 60);
}

void OSDProcessor::paintRecordingTime(QPainter *painter, int width, int height)
{
    const int x = (width - recordImage.width()) / 2;
    painter->drawImage(x, height - 100, recordImage);

    const QString text = recordingTimeText(recordTimer.elapsed() / 1000);
    QFont font(QStringLiteral("Arial"), 15);
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(Qt::red);
    const QFontMetrics metrics(font);
    painter->drawText(x + (recordImage.width() - metrics.horizontalAdvance(text)) / 2,
                      height - 100 + (recordImage.height() + metrics.height()) / 2 - 3, text);
}
