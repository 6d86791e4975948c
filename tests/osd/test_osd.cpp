#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "sources/livesourcebase.h"
#include "tests/support/testenvironment.h"

#include <QPainter>

#include <cmath>
#include <functional>
#include <limits>

using ShowOverlay = std::function<void(ImageCanvas *, OSDProcessor *)>;
Q_DECLARE_METATYPE(ShowOverlay)

namespace {

const QColor backdrop(12, 200, 34);

// A camera whose raw brightness values are set by the test.
class BrightnessCamera : public LiveSourceBase
{
public:
    BrightnessCamera(short current, short minimum, short maximum)
        : LiveSourceBase(nullptr), current(current), minimum(minimum), maximum(maximum)
    {}
    bool running() const override { return true; }
    int ksPropSet(unsigned long, void *, unsigned long) override { return 0; }
    int ksPropGet(unsigned long, void *, unsigned long) override { return -1; }
    void uvcAutoFocus() override {}
    short uvcGetBrightness() override
    {
        ++reads;
        return current;
    }
    void uvcSetBrightness(short) override {}
    short uvcBrightnessMax() override
    {
        ++reads;
        return maximum;
    }
    short uvcBrightnessMin() override
    {
        ++reads;
        return minimum;
    }
    int flicker() override { return 0; }
    void setFlicker(int) override {}

    short current, minimum, maximum;
    // Brightness transfers asked for.
    int reads = 0;
};

// What postPaint draws over a plain backdrop of the canvas's size.
QImage paintOverlays(OSDProcessor &osd, const ImageCanvas &canvas)
{
    QImage image(canvas.size(), QImage::Format_RGB32);
    image.fill(backdrop);
    QPainter painter(&image);
    osd.postPaint(&painter);
    painter.end();
    return image;
}

// The smallest rectangle holding every pixel that differs from the backdrop.
QRect changedArea(const QImage &image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != backdrop.rgb())
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class TestOsd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void overlayPositions_data();
    void overlayPositions();
    void overlaysWithoutSymbolDrawNothing();
    void brightnessScale_data();
    void brightnessScale();
    void brightnessPaintAsksTheCameraNothing();
    void zoomText_data();
    void zoomText();
    void recordingTime_data();
    void recordingTime();
    void recordingOverlayUntilStopped();
    void soundLevelShare_data();
    void soundLevelShare();
    void recordingSoundOverlay_data();
    void recordingSoundOverlay();
    void timedOverlayEnds();

private:
    ImageCanvas *canvas = nullptr;
    OSDProcessor *osd = nullptr;
};

void TestOsd::init()
{
    canvas = new ImageCanvas(nullptr);
    canvas->resize(1280, 720);
    canvas->imageCaptured(QImage(1280, 720, QImage::Format_RGB888));
    osd = new OSDProcessor(nullptr, canvas);
    canvas->osd = osd;
}

void TestOsd::cleanup()
{
    delete osd;
    delete canvas;
}

void TestOsd::overlayPositions_data()
{
    QTest::addColumn<ShowOverlay>("show");
    QTest::addColumn<QRect>("area");
    using Show = ShowOverlay;

    // The symbol sizes are those of the images; text stays within its symbol.
    QTest::newRow("mask") << Show([](ImageCanvas *c, OSDProcessor *o) {
        c->maskMode = ImageCanvas::MaskCircle;
        o->osdMask();
    }) << QRect(30, 670, 34, 34);
    QTest::newRow("effect") << Show([](ImageCanvas *c, OSDProcessor *o) {
        c->effectMode = ImageCanvas::EffectBlackWhite;
        o->osdEffect();
    }) << QRect(75, 670, 109, 34);
    QTest::newRow("zoom in") << Show([](ImageCanvas *, OSDProcessor *o) { o->osdZoomIn(); })
                             << QRect(1180, 670, 68, 34);
    QTest::newRow("zoom out") << Show([](ImageCanvas *, OSDProcessor *o) { o->osdZoomOut(); })
                              << QRect(1180, 670, 68, 34);
    QTest::newRow("rotation") << Show([](ImageCanvas *c, OSDProcessor *o) {
        c->rotation = 2;
        o->osdRotate();
    }) << QRect(1180, 620, 68, 34);
    QTest::newRow("auto focus") << Show([](ImageCanvas *, OSDProcessor *o) { o->osdAutoFocus(); })
                                << QRect(1135, 670, 34, 34);
    QTest::newRow("freeze") << Show([](ImageCanvas *c, OSDProcessor *o) {
        c->frozen = true;
        o->osdFreeze();
    }) << QRect(1090, 670, 34, 34);
    QTest::newRow("macro") << Show([](ImageCanvas *, OSDProcessor *o) { o->osdMacro(true); })
                           << QRect(1045, 670, 34, 34);
    QTest::newRow("snapshot") << Show([](ImageCanvas *, OSDProcessor *o) { o->osdSnapshot(); })
                              << QRect(10, 10, 34, 34);
    QTest::newRow("recording time") << Show([](ImageCanvas *, OSDProcessor *o) { o->osdRecord(); })
                                    << QRect((1280 - 109) / 2, 620, 109, 34);
}

void TestOsd::overlayPositions()
{
    QFETCH(ShowOverlay, show);
    QFETCH(QRect, area);
    show(canvas, osd);
    const QRect changed = changedArea(paintOverlays(*osd, *canvas));
    QVERIFY2(!changed.isEmpty(), "the overlay drew nothing");
    QVERIFY2(area.contains(changed), qPrintable(QStringLiteral("drawn at %1,%2 %3x%4")
                                                    .arg(changed.x())
                                                    .arg(changed.y())
                                                    .arg(changed.width())
                                                    .arg(changed.height())));
}

void TestOsd::overlaysWithoutSymbolDrawNothing()
{
    // No mask has no symbol; the plain colour effect shows its name only; freeze and macro show
    // only while on.
    canvas->maskMode = ImageCanvas::MaskNone;
    osd->osdMask();
    osd->osdFreeze();
    osd->osdMacro(false);
    QVERIFY(changedArea(paintOverlays(*osd, *canvas)).isEmpty());

    canvas->effectMode = ImageCanvas::EffectColor;
    osd->osdEffect();
    QCOMPARE(osd->effectName, QStringLiteral("Color"));
    QVERIFY(osd->effectImage.isNull());
    // Only the name is drawn, near the effect's place at the bottom left.
    const QRect changed = changedArea(paintOverlays(*osd, *canvas));
    QVERIFY(!changed.isEmpty());
    QVERIFY(QRect(0, 650, 200, 70).contains(changed));
}

void TestOsd::brightnessScale_data()
{
    QTest::addColumn<short>("current");
    QTest::addColumn<short>("minimum");
    QTest::addColumn<short>("maximum");
    QTest::addColumn<int>("scaleWidth");
    QTest::addColumn<QPoint>("marker");
    QTest::addColumn<bool>("centreMarker");

    // Levels 0 to 10 (raw 0 to 200), current 5: eleven steps, the sixth long.
    QTest::newRow("middle level") << short(100) << short(0) << short(200) << 228
                                  << QPoint(526 + 43 + 5 * 13 + 4, 680) << true;
    // Current level 2 sits on the third short step.
    QTest::newRow("low level") << short(45) << short(0) << short(200) << 228
                               << QPoint(526 + 43 + 2 * 13 + 5, 683) << false;
    // A camera range of -3 .. 3 levels: the middle step is level 0.
    QTest::newRow("negative range")
        << short(-60) << short(-60) << short(60) << 43 + 6 * 13 + 12 + 43
        << QPoint((1280 - 176) / 2 + 43 + 5, 683) << false;
}

void TestOsd::brightnessScale()
{
    QFETCH(short, current);
    QFETCH(short, minimum);
    QFETCH(short, maximum);
    QFETCH(int, scaleWidth);
    QFETCH(QPoint, marker);
    QFETCH(bool, centreMarker);

    BrightnessCamera camera(current, minimum, maximum);
    camera.readBrightnessLevels();
    osd->setBrightnessReadout(&camera);
    osd->osdBrightness();
    const QImage painted = paintOverlays(*osd, *canvas);
    const QRect changed = changedArea(painted);
    QCOMPARE(changed.left(), (1280 - scaleWidth) / 2);
    QCOMPARE(changed.width(), scaleWidth);
    QVERIFY(QRect(0, 670, 1280, 34).contains(changed));

    // The marker is drawn over its step exactly where the level is.
    const QImage &markerImage =
        centreMarker ? osd->brightnessBarCenterImage : osd->brightnessBarImage;
    QVERIFY(!markerImage.isNull());
    QImage expected = painted.copy(QRect(marker, markerImage.size()));
    QImage withoutMarker(painted.size(), QImage::Format_RGB32);
    withoutMarker.fill(backdrop);
    {
        // Repaint the scale with the marker moved off the scale to get the bare steps.
        BrightnessCamera off(short(maximum + 20 * 50), minimum, maximum);
        off.readBrightnessLevels();
        osd->setBrightnessReadout(&off);
        QPainter painter(&withoutMarker);
        osd->postPaint(&painter);
    }
    QVERIFY2(expected != withoutMarker.copy(QRect(marker, markerImage.size())),
             "no marker at the current level");
    osd->setBrightnessReadout(nullptr);
}

// The scale is painted inside the canvas's paint with its lock held: it shows the levels last
// read and sends nothing to the camera, however often it is painted.
void TestOsd::brightnessPaintAsksTheCameraNothing()
{
    BrightnessCamera camera(100, 0, 200);
    camera.readBrightnessLevels();
    QCOMPARE(camera.reads, 3);
    osd->setBrightnessReadout(&camera);
    osd->osdBrightness();
    const QImage first = paintOverlays(*osd, *canvas);
    QVERIFY(!changedArea(first).isEmpty());
    // The camera has moved on, but nobody has read it again.
    camera.current = 20;
    for (int i = 0; i < 5; ++i)
        QCOMPARE(paintOverlays(*osd, *canvas), first);
    QCOMPARE(camera.reads, 3);
    // The next brightness command reads it and the scale follows.
    camera.readBrightnessLevels();
    QCOMPARE(camera.reads, 6);
    QVERIFY(paintOverlays(*osd, *canvas) != first);
    osd->setBrightnessReadout(nullptr);
}

void TestOsd::zoomText_data()
{
    QTest::addColumn<int>("turns");
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<QString>("text");
    QTest::newRow("best fit unturned") << 0 << 0 << "1x";
    QTest::newRow("best fit sideways") << 1 << 0 << "Best fit";
    QTest::newRow("sideways zoomed in") << 1 << 1 << "1x";
    QTest::newRow("largest") << 0 << 9 << "8x";
}

void TestOsd::zoomText()
{
    QFETCH(int, turns);
    QFETCH(int, zoomSteps);
    QFETCH(QString, text);
    for (int i = 0; i < turns; ++i)
        canvas->rotate();
    for (int i = 0; i < zoomSteps; ++i)
        canvas->zoomIn();
    osd->osdZoomIn();
    QCOMPARE(osd->zoomText, text);
}

void TestOsd::recordingTime_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << qint64(0) << "00:00:00";
    QTest::newRow("seven seconds") << qint64(7) << "00:00:07";
    QTest::newRow("ten seconds") << qint64(10) << "00:00:10";
    QTest::newRow("an hour and a bit") << qint64(3725) << "01:02:05";
    QTest::newRow("hours unlimited") << qint64(100 * 3600 + 59) << "100:00:59";
}

void TestOsd::recordingTime()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(OSDProcessor::recordingTimeText(seconds), text);
}

void TestOsd::recordingOverlayUntilStopped()
{
    osd->osdRecord();
    QVERIFY(!changedArea(paintOverlays(*osd, *canvas)).isEmpty());
    osd->stopOsdRecord();
    QVERIFY(changedArea(paintOverlays(*osd, *canvas)).isEmpty());
}

void TestOsd::soundLevelShare_data()
{
    QTest::addColumn<double>("decibels");
    QTest::addColumn<double>("share");
    QTest::newRow("digital silence") << -350.0 << 0.0;
    QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    QTest::newRow("at the floor") << -60.0 << 0.0;
    QTest::newRow("half way") << -30.0 << 0.5;
    QTest::newRow("half of full scale") << -6.0 << 0.9;
    QTest::newRow("full scale") << 0.0 << 1.0;
    QTest::newRow("beyond full scale") << 3.0 << 1.0;
}

void TestOsd::soundLevelShare()
{
    QFETCH(double, decibels);
    QFETCH(double, share);
    QCOMPARE(OSDProcessor::soundLevelShare(decibels), share);
}

// Beside the recording time a small meter shows the microphone's level, lit from the bottom in
// proportion; a recording without sound says why above the time instead. Both end with the
// recording, and neither shows without one.
void TestOsd::recordingSoundOverlay_data()
{
    QTest::addColumn<bool>("recording");
    QTest::addColumn<double>("level");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("litRows");
    QTest::addColumn<bool>("meter");

    const QString noSound = QStringLiteral("Recording without sound: no microphone was found.");
    // The meter's slot is 30 pixels high with 26 that light.
    QTest::newRow("loud") << true << -6.0 << QString() << 23 << true;
    QTest::newRow("quiet room") << true << -45.0 << QString() << 7 << true;
    QTest::newRow("silence") << true << -350.0 << QString() << 0 << true;
    QTest::newRow("no sound") << true << std::numeric_limits<double>::quiet_NaN() << noSound << 0
                              << false;
    QTest::newRow("not recording") << false << -6.0 << noSound << 0 << false;
}

void TestOsd::recordingSoundOverlay()
{
    QFETCH(bool, recording);
    QFETCH(double, level);
    QFETCH(QString, notice);
    QFETCH(int, litRows);
    QFETCH(bool, meter);
    if (recording)
        osd->osdRecord();
    if (!std::isnan(level))
        osd->osdSoundLevel(level);
    osd->osdRecordingSound(notice);
    const QImage shown = paintOverlays(*osd, *canvas);
    // The time's box: 109 x 34 at the bottom's middle, 100 pixels up.
    const QRect timeBox((canvas->width() - 109) / 2, canvas->height() - 100, 109, 34);
    // The meter's slot right of the box, the notice above it.
    const QRect slot(timeBox.right() + 7, timeBox.top() + 2, 8, timeBox.height() - 4);
    const QRect above(0, 0, canvas->width(), timeBox.top());
    const QImage aboveShown = shown.copy(above);
    QCOMPARE(shown.pixelColor(slot.center().x(), slot.top() + 3) != backdrop, meter);
    QCOMPARE(!changedArea(aboveShown).isEmpty(), recording && !notice.isEmpty());
    int lit = 0;
    for (int y = slot.top(); y <= slot.bottom(); ++y) {
        const QColor pixel = shown.pixelColor(slot.center().x(), y);
        if (pixel != backdrop && pixel.green() > 150 && pixel.red() < 120)
            ++lit;
    }
    QVERIFY2(qAbs(lit - litRows) <= 1, qPrintable(QString::number(lit)));

    osd->stopOsdRecord();
    QVERIFY(changedArea(paintOverlays(*osd, *canvas)).isEmpty());
    // A level that comes after the stop shows nothing.
    osd->osdSoundLevel(-6);
    QVERIFY(changedArea(paintOverlays(*osd, *canvas)).isEmpty());
}

void TestOsd::timedOverlayEnds()
{
    // The snapshot flash shows for half a second, the auto-focus symbol for one.
    osd->osdSnapshot();
    osd->osdAutoFocus();
    QVERIFY(!changedArea(paintOverlays(*osd, *canvas)).isEmpty());
    QTest::qWait(600);
    QVERIFY(QRect(1135, 670, 34, 34).contains(changedArea(paintOverlays(*osd, *canvas))));
    QTest::qWait(500);
    QVERIFY(changedArea(paintOverlays(*osd, *canvas)).isEmpty());
}

TAVOLUX_TEST_MAIN(TestOsd)
#include "test_osd.moc"
