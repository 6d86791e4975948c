#include "canvas/imagecanvas.h"
#include "canvas/ipicturecomposer.h"
#include "canvas/osdprocessor.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

// The auto refresh of a still picture, counted by its ticks: a tick with nothing changed runs no
// pipeline and paints nothing, and each kind of change shows by the next tick.

namespace {

// Stands in for the main window: the canvas connects its stream heartbeat to this slot.
class Host : public QWidget
{
    Q_OBJECT

public slots:
    void streamFrameUpdate() {}
};

// Counts the paint events of one widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Hands on the picture with a frame of its own, as the compare view does.
class FramingComposer : public IPictureComposer
{
public:
    QImage compose(const QImage &picture) override
    {
        QImage framed = picture.copy();
        QPainter(&framed).fillRect(0, 0, framed.width(), 2, Qt::green);
        return framed;
    }
};

// A picture whose every part differs from every other: a turn, a cut-out or an effect changes it.
QImage gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) % 256));
    return picture;
}

void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void drawLine(ImageCanvas &canvas, QPoint from, QPoint to)
{
    canvas.setMouseMode(ImageCanvas::MouseLine);
    canvas.lineColor = Qt::red;
    sendMouse(&canvas, QEvent::MouseButtonPress, from);
    sendMouse(&canvas, QEvent::MouseMove, to);
    sendMouse(&canvas, QEvent::MouseButtonRelease, to);
}

// A canvas showing a still on the screen with its overlays and its auto refresh running.
struct StillFixture
{
    Host host;
    ImageCanvas *canvas = new ImageCanvas(&host);
    OSDProcessor osd{nullptr, canvas};
    FramingComposer composer;
    PaintCounter counter{canvas};
    QSignalSpy ticks{&canvas->autoRefreshTimer, &QTimer::timeout};
    QSignalSpy runs{canvas, &ImageCanvas::updateFromWorker};

    explicit StillFixture(const QImage &picture)
    {
        host.resize(340, 260);
        canvas->setGeometry(10, 10, 320, 240);
        canvas->osd = &osd;
        canvas->imageCaptured(picture);
        host.show();
        canvas->startAutoRefresh();
    }

    // Waits for count more ticks; false when they do not come.
    bool waitTicks(int count)
    {
        const int until = ticks.count() + count;
        while (ticks.count() < until)
            if (!ticks.wait(5000))
                return false;
        return true;
    }

    // Lets the start settle (first paints, a pending refresh), then starts counting afresh.
    bool settle()
    {
        if (!QTest::qWaitForWindowExposed(&host) || !waitTicks(3))
            return false;
        QCoreApplication::processEvents();
        runs.clear();
        counter.paints = 0;
        return true;
    }
};

using Change = std::function<void(StillFixture &)>;

} // namespace

Q_DECLARE_METATYPE(Change)

class TestCanvasRefresh : public QObject
{
    Q_OBJECT

private slots:
    void idleStillDoesNothing_data();
    void idleStillDoesNothing();
    void changeShowsWithinOneTick_data();
    void changeShowsWithinOneTick();
    void overlayRepaintsOnlyWhileItChanges();
    void hiddenCanvasKeepsNoScreenPicture();
    void screenPicturesAreScaledIntoAgain();
    void dueSnapshotIsTaken_data();
    void dueSnapshotIsTaken();
    void revisionFollowsState();
    void wantsCameraFrame_data();
    void wantsCameraFrame();
};

void TestCanvasRefresh::idleStillDoesNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Change>("setUp");
    const Change nothing = [](StillFixture &) {};
    QTest::newRow("photograph 8 MP") << QSize(3264, 2448) << nothing;
    QTest::newRow("photograph 1080p") << QSize(1920, 1080) << nothing;
    QTest::newRow("drawing board") << QSize() << Change([](StillFixture &f) {
        f.canvas->setDrawingBoardMode(true);
        f.canvas->fillCanvas(Qt::white);
    });
    QTest::newRow("drawn on") << QSize(640, 480) << Change([](StillFixture &f) {
        drawLine(*f.canvas, QPoint(20, 20), QPoint(200, 100));
    });
    QTest::newRow("zoomed and turned") << QSize(640, 480) << Change([](StillFixture &f) {
        f.canvas->rotate();
        f.canvas->zoomIn();
        f.canvas->setViewport(30, 40);
    });
    QTest::newRow("masked, with an effect") << QSize(640, 480) << Change([](StillFixture &f) {
        f.canvas->maskMode = ImageCanvas::MaskCircle;
        f.canvas->effectMode = ImageCanvas::EffectMosaic;
    });
    QTest::newRow("frozen, with its symbol") << QSize(640, 480) << Change([](StillFixture &f) {
        f.canvas->frozen = true;
        f.osd.osdFreeze();
    });
    QTest::newRow("composed") << QSize(640, 480) << Change([](StillFixture &f) {
        f.canvas->setComposer(&f.composer);
    });
    QTest::newRow("snapshot series between its pictures")
        << QSize(640, 480) << Change([](StillFixture &f) {
               f.canvas->snapshotDirectory = temporaryHome();
               f.canvas->continuousSnapshot = true;
               f.canvas->snapshotInterval = 3600;
               f.canvas->snapshotDuration = 7200;
               f.canvas->snapshot();
           });
}

// A still that nothing changes: no pipeline run (so no scaling either) and no repaint, tick after
// tick. Fails when anything the refresh compares changes by itself, or when the refresh does not
// compare at all.
void TestCanvasRefresh::idleStillDoesNothing()
{
    QFETCH(QSize, size);
    QFETCH(Change, setUp);
    StillFixture f(size.isValid() ? gradient(size.width(), size.height()) : QImage());
    setUp(f);
    // The series' first picture is saved at its start; nothing else is due for an hour.
    QVERIFY(f.settle());
    QVERIFY(f.waitTicks(25));
    QCoreApplication::processEvents();
    QCOMPARE(f.runs.count(), 0);
    QCOMPARE(f.counter.paints, 0);
}

void TestCanvasRefresh::changeShowsWithinOneTick_data()
{
    QTest::addColumn<Change>("prepare");
    QTest::addColumn<Change>("change");
    // The processed picture comes out otherwise; else only the screen changes (an overlay).
    QTest::addColumn<bool>("newPicture");
    const Change nothing = [](StillFixture &) {};
    QTest::newRow("line drawn") << nothing << Change([](StillFixture &f) {
        drawLine(*f.canvas, QPoint(20, 20), QPoint(200, 100));
    }) << true;
    QTest::newRow("drawing undone")
        << Change([](StillFixture &f) { drawLine(*f.canvas, QPoint(20, 20), QPoint(200, 100)); })
        << Change([](StillFixture &f) { f.canvas->undo(); }) << true;
    QTest::newRow("erase all") << Change([](StillFixture &f) {
        drawLine(*f.canvas, QPoint(20, 20), QPoint(200, 100));
    }) << Change([](StillFixture &f) { f.canvas->clearPainting(); })
                               << true;
    QTest::newRow("zoom in") << nothing << Change([](StillFixture &f) { f.canvas->zoomIn(); })
                             << true;
    QTest::newRow("scale written")
        << nothing << Change([](StillFixture &f) { f.canvas->scale = 3; }) << true;
    QTest::newRow("view moved") << Change([](StillFixture &f) { f.canvas->zoomIn(); })
                                << Change([](StillFixture &f) { f.canvas->setViewport(40, 30); })
                                << true;
    QTest::newRow("turned") << nothing << Change([](StillFixture &f) { f.canvas->rotate(); })
                            << true;
    QTest::newRow("mask") << nothing << Change([](StillFixture &f) {
        f.canvas->maskMode = ImageCanvas::MaskLeft;
    }) << true;
    QTest::newRow("effect") << nothing << Change([](StillFixture &f) {
        f.canvas->effectMode = ImageCanvas::EffectNegative;
    }) << true;
    QTest::newRow("composer") << nothing
                              << Change([](StillFixture &f) { f.canvas->setComposer(&f.composer); })
                              << true;
    QTest::newRow("freeze symbol") << nothing << Change([](StillFixture &f) {
        f.canvas->frozen = true;
        f.osd.osdFreeze();
    }) << false;
    QTest::newRow("mask overlay") << nothing << Change([](StillFixture &f) { f.osd.osdMask(); })
                                  << false;
    QTest::newRow("recording clock")
        << nothing << Change([](StillFixture &f) { f.osd.osdRecord(); }) << false;
    QTest::newRow("notice") << nothing << Change([](StillFixture &f) {
        f.osd.osdNotice(QStringLiteral("No camera"));
    }) << false;
    QTest::newRow("clip dragged") << nothing << Change([](StillFixture &f) {
        f.canvas->setMouseMode(ImageCanvas::MouseClip);
        sendMouse(f.canvas, QEvent::MouseButtonPress, QPoint(40, 40));
        sendMouse(f.canvas, QEvent::MouseMove, QPoint(120, 100));
    }) << false;
    QTest::newRow("widget size") << nothing
                                 << Change([](StillFixture &f) { f.canvas->resize(200, 150); })
                                 << false;
}

// The change is made between two ticks; the refresh is stopped after the next one, so whatever
// shows afterwards was due to that tick (or to the change itself).
void TestCanvasRefresh::changeShowsWithinOneTick()
{
    QFETCH(Change, prepare);
    QFETCH(Change, change);
    QFETCH(bool, newPicture);
    StillFixture f(gradient(640, 480));
    prepare(f);
    QVERIFY(f.settle());
    const QImage before = f.canvas->ownImage();
    const QImage handedOnBefore = f.canvas->currentImage();
    QVERIFY(f.waitTicks(1));
    change(f);
    QVERIFY(f.waitTicks(1));
    f.canvas->stopAutoRefresh();
    if (newPicture) {
        QVERIFY(f.runs.count() >= 1);
        QVERIFY(f.canvas->ownImage() != before || f.canvas->currentImage() != handedOnBefore);
    } else {
        QCOMPARE(f.canvas->ownImage(), before);
    }
    QTRY_VERIFY(f.counter.paints > 0);
}

// The recording clock repaints once a second, an expired overlay once more to go; in between,
// and throughout, no pipeline runs.
void TestCanvasRefresh::overlayRepaintsOnlyWhileItChanges()
{
    StillFixture f(gradient(640, 480));
    QVERIFY(f.settle());
    f.osd.osdRecord();
    // About 50 ticks: two seconds of the clock.
    QVERIFY(f.waitTicks(50));
    QCoreApplication::processEvents();
    // One paint as it appears, one for each second it turns, counted by the clock itself.
    QVERIFY(f.counter.paints >= 2);
    QVERIFY(f.counter.paints <= f.osd.recordTimer.elapsed() / 1000 + 2);
    f.osd.stopOsdRecord();
    f.osd.osdZoomIn();
    QVERIFY(f.waitTicks(2));
    QCoreApplication::processEvents();
    const int shown = f.counter.paints;
    QVERIFY(shown > 0);
    // The symbol shows for a second, then goes with one more repaint.
    QTRY_VERIFY_WITH_TIMEOUT(f.counter.paints > shown, 10000);
    const int gone = f.counter.paints;
    QVERIFY(f.waitTicks(25));
    QCoreApplication::processEvents();
    QCOMPARE(f.counter.paints, gone);
    QCOMPARE(f.runs.count(), 0);
}

// A canvas that is not shown (another mode's, a compare pane put away) lets its screen picture
// go, and scales one again when it is shown.
void TestCanvasRefresh::hiddenCanvasKeepsNoScreenPicture()
{
    StillFixture f(gradient(1600, 1200));
    QVERIFY(f.settle());
    QTRY_COMPARE_WITH_TIMEOUT(f.canvas->screenPictureSize(), QSize(320, 240), 5000);
    f.canvas->hide();
    QVERIFY(f.canvas->screenPictureSize().isEmpty());
    QVERIFY(f.waitTicks(3));
    QVERIFY(f.canvas->screenPictureSize().isEmpty());
    f.canvas->show();
    QTRY_COMPARE_WITH_TIMEOUT(f.canvas->screenPictureSize(), QSize(320, 240), 5000);
}

// Pictures that follow one another at one size are scaled for the screen into the same two
// pictures, turn about, instead of into a fresh one each time (which the allocator maps in and
// zeroes anew for every frame of a live stream).
void TestCanvasRefresh::screenPicturesAreScaledIntoAgain()
{
    StillFixture f(gradient(1600, 1200));
    QVERIFY(f.settle());
    QTRY_COMPARE_WITH_TIMEOUT(f.canvas->screenPictureSize(), QSize(320, 240), 5000);
    QSet<quint32> pictures;
    for (int i = 0; i < 6; ++i) {
        QImage frame(1600, 1200, QImage::Format_RGB888);
        frame.fill(QColor(40 * i, 200, 0));
        f.canvas->imageCaptured(frame);
        // Let go before the next frame, as a paint does.
        const QImage screen = f.canvas->screenPicture();
        QCOMPARE(screen.size(), QSize(320, 240));
        QCOMPARE(screen.pixel(160, 120), qRgb(40 * i, 200, 0));
        // The picture's own number; its low half counts only the writes into it.
        pictures << quint32(quint64(screen.cacheKey()) >> 32);
    }
    QCOMPARE(pictures.size(), 2);

    // A second without a frame: the spare is let go, and the next frame scales into a new one.
    QVERIFY(f.waitTicks(ImageCanvas::QUIET_TICKS_BEFORE_SPARE_GOES + 1));
    QImage frame(1600, 1200, QImage::Format_RGB888);
    frame.fill(Qt::blue);
    f.canvas->imageCaptured(frame);
    QVERIFY(!pictures.contains(quint32(quint64(f.canvas->screenPicture().cacheKey()) >> 32)));
}

void TestCanvasRefresh::dueSnapshotIsTaken_data()
{
    QTest::addColumn<bool>("continuous");
    QTest::newRow("single") << false;
    QTest::newRow("series, every second") << true;
}

// A snapshot of a still that nothing changes is still taken: a due snapshot is a reason to
// process the picture.
void TestCanvasRefresh::dueSnapshotIsTaken()
{
    QFETCH(bool, continuous);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    StillFixture f(gradient(640, 480));
    QVERIFY(f.settle());
    f.canvas->snapshotDirectory = folder.path();
    f.canvas->continuousSnapshot = continuous;
    f.canvas->snapshotInterval = 1;
    f.canvas->snapshotDuration = 3600;
    f.canvas->snapshot();
    const QDir dir(folder.path());
    const QStringList jpegs{QStringLiteral("*.jpg")};
    if (!continuous) {
        QVERIFY(f.waitTicks(1));
        QCOMPARE(dir.entryList(jpegs, QDir::Files).size(), 1);
        QCOMPARE(f.runs.count(), 1);
        return;
    }
    // The series saves its first picture one interval after the command, then each second.
    QTRY_VERIFY_WITH_TIMEOUT(dir.entryList(jpegs, QDir::Files).size() >= 2, 15000);
    f.canvas->stopSnapshot();
    // Between its pictures the series processed nothing but the due ones.
    QVERIFY(f.runs.count() <= dir.entryList(jpegs, QDir::Files).size() + 1);
}

// The revision moves with every input the picture is made from, also one written as a public
// member, and with nothing else.
void TestCanvasRefresh::revisionFollowsState()
{
    Host host;
    ImageCanvas canvas(&host);
    canvas.imageCaptured(gradient(64, 48));
    quint64 last = canvas.revision();
    QCOMPARE(canvas.revision(), last);
    const QVector<std::function<void()>> changes = {
        [&] { canvas.maskMode = ImageCanvas::MaskTop; },
        [&] { canvas.effectMode = ImageCanvas::EffectBlackWhite; },
        [&] { canvas.imageCaptured(gradient(64, 48)); },
        [&] { canvas.frozen = true; },
        [&] { canvas.rotate(); },
        [&] { canvas.zoomIn(); },
        [&] { canvas.viewportOffset += QPoint(1, 0); },
        [&] { canvas.ensureDrawingLayer().setPixel(0, 0, 0xff000000u); },
        [&] { canvas.layerDirty = !canvas.layerDirty; },
    };
    for (int i = 0; i < changes.size(); ++i) {
        changes[i]();
        const quint64 now = canvas.revision();
        QVERIFY2(now != last, qPrintable(QStringLiteral("change %1").arg(i)));
        QCOMPARE(canvas.revision(), now);
        last = now;
    }
    // Processing the picture again changes none of its inputs.
    canvas.autoRefresh();
    canvas.autoRefresh();
    QCOMPARE(canvas.revision(), last);
}

void TestCanvasRefresh::wantsCameraFrame_data()
{
    QTest::addColumn<bool>("frozen");
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("wanted");
    // And once the next frame has been processed.
    QTest::addColumn<bool>("wantedAfter");
    const QSize same(64, 48);
    const Change nothing = [](StillFixture &) {};
    QTest::newRow("live") << false << same << nothing << true << true;
    QTest::newRow("frozen, nothing changed") << true << same << nothing << false << false;
    QTest::newRow("frozen, frames of another size")
        << true << QSize(80, 60) << nothing << true << true;
    QTest::newRow("frozen, mask changed") << true << same << Change([](StillFixture &f) {
        f.canvas->maskMode = ImageCanvas::MaskCircle;
    }) << true << false;
    QTest::newRow("frozen, drawn on") << true << same << Change([](StillFixture &f) {
        drawLine(*f.canvas, QPoint(20, 20), QPoint(200, 100));
    }) << true << false;
    QTest::newRow("frozen, composed")
        << true << same << Change([](StillFixture &f) { f.canvas->setComposer(&f.composer); })
        << true << true;
    QTest::newRow("frozen, snapshot due") << true << same << Change([](StillFixture &f) {
        f.canvas->snapshotDirectory = temporaryHome();
        f.canvas->continuousSnapshot = false;
        f.canvas->snapshot();
    }) << true << false;
}

// Whether the live source has to decode the next camera frame: only when it could change what
// the canvas shows or hands on.
void TestCanvasRefresh::wantsCameraFrame()
{
    QFETCH(bool, frozen);
    QFETCH(QSize, frameSize);
    QFETCH(Change, change);
    QFETCH(bool, wanted);
    QFETCH(bool, wantedAfter);
    StillFixture f(gradient(64, 48));
    f.canvas->stopAutoRefresh();
    f.canvas->frozen = frozen;
    f.canvas->imageCaptured(gradient(64, 48));
    change(f);
    QCOMPARE(f.canvas->wantsCameraFrame(frameSize), wanted);
    QByteArray frame(64 * 48 * 4, char(0x40));
    f.canvas->cameraFrameCaptured(frame.data(), 64, 48);
    QCOMPARE(f.canvas->wantsCameraFrame(frameSize), wantedAfter);
}

TAVOLUX_TEST_MAIN(TestCanvasRefresh)
#include "test_canvasrefresh.moc"
