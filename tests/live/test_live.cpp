#include "canvas/icapturecb.h"
#include "canvas/imagecanvas.h"
#include "sources/livesource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/fakeuvc/mjpegcodec.h"
#include "tests/support/testenvironment.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QSet>
#include <QSignalSpy>
#include <QThread>

#include <memory>

namespace {

QMutex logMutex;
QStringList logLines;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&logMutex);
    logLines << message;
}

QStringList log()
{
    QMutexLocker lock(&logMutex);
    return logLines;
}

int logCount(const QString &line)
{
    return log().count(line);
}

int logCountContaining(const QString &part)
{
    int count = 0;
    for (const QString &line : log())
        count += line.contains(part) ? 1 : 0;
    return count;
}

// Stands in for the main window: the live source connects its devicePlugIn() to this slot.
class WindowStandIn : public QObject
{
    Q_OBJECT

public:
    int plugIns = 0;

public slots:
    void handleDevicePlugIn() { ++plugIns; }
};

// The pixel at (x, y) of a live frame: BGRX words, rows packed.
QRgb livePixel(const void *data, int width, int x, int y)
{
    const auto *pixel = static_cast<const uchar *>(data) + (size_t(y) * width + x) * 4;
    return qRgb(pixel[2], pixel[1], pixel[0]);
}

// A receiver that keeps what it was given of each frame and then writes into the whole buffer,
// inverting it, as a canvas writes its processed picture back.
class Receiver : public ICaptureCB
{
public:
    struct Frame
    {
        QSize size;
        QRgb centre;
        const void *buffer;
        bool flipVertical;
        bool argb32;
        Qt::HANDLE thread;
    };

    void imageCaptured(const QImage &) override { ++wrongCalls; }
    void imageCaptured(void *, int, int, bool, bool) override { ++wrongCalls; }
    void streamImageCaptured(void *data, int width, int height, bool flipVertical,
                             bool argb32) override
    {
        {
            QMutexLocker lock(&mutex);
            frames.push_back({QSize(width, height), livePixel(data, width, width / 2, height / 2),
                              data, flipVertical, argb32, QThread::currentThreadId()});
        }
        auto *words = static_cast<quint32 *>(data);
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
            words[i] ^= 0x00ffffffu;
    }
    void startAutoRefresh() override { ++wrongCalls; }
    void stopAutoRefresh() override { ++wrongCalls; }

    int count()
    {
        QMutexLocker lock(&mutex);
        return frames.size();
    }
    QVector<Frame> received()
    {
        QMutexLocker lock(&mutex);
        return frames;
    }

    QAtomicInt wrongCalls;

private:
    QMutex mutex;
    QVector<Frame> frames;
};

// Stands in for the main window of the live canvas and the live source.
class CanvasWindowStandIn : public QWidget
{
    Q_OBJECT

public:
    int plugIns = 0;
    int frameUpdates = 0;

public slots:
    void handleDevicePlugIn() { ++plugIns; }
    void streamFrameUpdate() { ++frameUpdates; }
};

// Passes each frame on to the canvas and notes the centre of the buffer before and after, to see
// what the canvas wrote back into the live source's buffer.
class WriteBackProbe : public ICaptureCB
{
public:
    explicit WriteBackProbe(ICaptureCB *canvas) : canvas(canvas) {}

    void imageCaptured(const QImage &) override {}
    void imageCaptured(void *, int, int, bool, bool) override {}
    void streamImageCaptured(void *data, int width, int height, bool flipVertical,
                             bool argb32) override
    {
        const QRgb before = livePixel(data, width, width / 2, height / 2);
        canvas->streamImageCaptured(data, width, height, flipVertical, argb32);
        const QRgb after = livePixel(data, width, width / 2, height / 2);
        QMutexLocker lock(&mutex);
        samples.push_back({before, after});
    }
    void startAutoRefresh() override {}
    void stopAutoRefresh() override {}

    QVector<QPair<QRgb, QRgb>> taken()
    {
        QMutexLocker lock(&mutex);
        return samples;
    }

private:
    ICaptureCB *canvas;
    QMutex mutex;
    QVector<QPair<QRgb, QRgb>> samples;
};

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 16 && qAbs(qGreen(a) - qGreen(b)) <= 16 &&
           qAbs(qBlue(a) - qBlue(b)) <= 16;
}

// Blocks without running the event loop, so that the check timer does not tick meanwhile.
void sleepUntil(const QElapsedTimer &clock, qint64 millis)
{
    const qint64 left = millis - clock.elapsed();
    if (left > 0)
        QThread::msleep(static_cast<unsigned long>(left));
}

// Comfortably past the settle time, measured from a moment after the camera was first seen.
const qint64 settled = 2050;

const QSize smallSize(64, 48);

// A source, its stand-in window and receiver, and a clock started when the constructor (which
// looks for the camera once) has returned.
struct Rig
{
    explicit Rig(QSize resolution = smallSize)
    {
        source.reset(new LiveSource(&receiver, resolution, QSize(1280, 720), &window));
        sinceConstructed.start();
    }

    // Waits out the settle time of a camera seen by the constructor and ticks once.
    bool connectAfterSettling()
    {
        sleepUntil(sinceConstructed, settled);
        source->checkExistance();
        return source->isExist();
    }

    WindowStandIn window;
    Receiver receiver;
    std::unique_ptr<LiveSource> source;
    QElapsedTimer sinceConstructed;
};

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QString idText(uint16_t vendor, uint16_t product)
{
    return QString::asprintf("%04X:%04X", vendor, product);
}

} // namespace

class TestLive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void supportedModelIdentifiers_data();
    void supportedModelIdentifiers();
    void acceptedProducts_data();
    void acceptedProducts();
    void tableOrderWinsOverBusOrder_data();
    void tableOrderWinsOverBusOrder();
    void presentAtStartOpensAtFirstTickAfterSettling();
    void missedTickRestartsSettling();
    void checkTimerDrivesTheWatch();
    void framesReachTheReceiver();
    void framesThroughTheLiveCanvas();
    void frozenPictureLeavesFramesUndecoded();
    void vendorUnitTransfersByteForByte();
    void standardControlsOnTheWire();
    void nothingSentBeforeConnecting();
    void cameraWithoutVendorUnitNeverOpens_data();
    void cameraWithoutVendorUnitNeverOpens();
    void streamsAtTheNearestSizeTheCameraHas_data();
    void streamsAtTheNearestSizeTheCameraHas();
    void refusedSizeFallsBackToTheDefault();
    void corruptFrameIsDropped();
    void framesUnlikeTheStreamAreSkipped_data();
    void framesUnlikeTheStreamAreSkipped();
    void disconnectReopensAndReplugSettles();
    void unplugMidStream();
    void resolutionWhileAbsentAndConnected();
    void recordingKeepsTheStream();
    void connectionCyclesLeaveNothingBehind();
    void permissionDeniedReportedOncePerSighting();
    void stopThatHangsIsAbandoned();
    void destroyedWhileAStopHangs();
};

void TestLive::initTestCase()
{
    qInstallMessageHandler(captureMessage);
}

void TestLive::init()
{
    FakeUvc::reset();
    QMutexLocker lock(&logMutex);
    logLines.clear();
}

void TestLive::supportedModelIdentifiers_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("audio of entry 4")
        << "Tavolux:04FC:2089" << true << "find support audio device : 04FC:2089";
    QTest::newRow("audio of entry 4, lower-case hex") << "Tavolux:04fc:2089" << false << "";
    QTest::newRow("video of entry 4") << "UVC Camera VendorID_1276 ProductID_8329" << true
                                      << "find support video device : 04FC:2089";
    QTest::newRow("video of entry 1") << "UVC Camera VendorID_1276 ProductID_25392" << true
                                      << "find support video device : 04FC:6330";
    QTest::newRow("video pattern in hex")
        << "UVC Camera VendorID_04FC ProductID_6330" << false << "";
    QTest::newRow("audio of another product") << "Tavolux:04FC:1234" << false << "";
    QTest::newRow("audio of another vendor") << "Tavolux:046D:6330" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestLive::supportedModelIdentifiers()
{
    QFETCH(QString, identifier);
    QFETCH(bool, supported);
    QFETCH(QString, logLine);
    QCOMPARE(LiveSource::isSupportDevice(identifier), supported);
    if (supported)
        QCOMPARE(log(), QStringList{logLine});
    else
        QVERIFY(log().isEmpty());
}

void TestLive::acceptedProducts_data()
{
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("04FC:6330") << 0x04FC << 0x6330 << true;
    QTest::newRow("04FC:6339") << 0x04FC << 0x6339 << true;
    QTest::newRow("04FC:2620") << 0x04FC << 0x2620 << true;
    QTest::newRow("04FC:2089") << 0x04FC << 0x2089 << true;
    QTest::newRow("04FC:1234") << 0x04FC << 0x1234 << false;
    QTest::newRow("046D:6330") << 0x046D << 0x6330 << false;
}

void TestLive::acceptedProducts()
{
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(bool, accepted);
    FakeUvc::Camera camera = FakeUvc::supportedCamera(uint16_t(product));
    camera.vendor = uint16_t(vendor);
    FakeUvc::addCamera(camera);

    Rig rig;
    QCOMPARE(rig.connectAfterSettling(), accepted);
    QCOMPARE(rig.window.plugIns, accepted ? 1 : 0);
    QCOMPARE(FakeUvc::openedCameras(), accepted ? std::vector<int>{0} : std::vector<int>{});
    const QString found = QStringLiteral("find support video device : ") +
                          idText(uint16_t(vendor), uint16_t(product));
    // Once by the constructor's search, once by the tick.
    QCOMPARE(logCount(found), accepted ? 2 : 0);
    if (!accepted)
        QCOMPARE(FakeUvc::openAttempts(), 0);
}

void TestLive::tableOrderWinsOverBusOrder_data()
{
    QTest::addColumn<QVector<int>>("busOrder");
    QTest::addColumn<int>("chosen");
    QTest::newRow("entry 4 first on the bus") << QVector<int>{0x2089, 0x6330} << 1;
    QTest::newRow("entry 3 before entry 2") << QVector<int>{0x2620, 0x1234, 0x6339} << 2;
}

void TestLive::tableOrderWinsOverBusOrder()
{
    QFETCH(QVector<int>, busOrder);
    QFETCH(int, chosen);
    for (int product : busOrder)
        FakeUvc::addCamera(FakeUvc::supportedCamera(uint16_t(product)));

    Rig rig;
    QVERIFY(rig.connectAfterSettling());
    QCOMPARE(FakeUvc::openedCameras(), std::vector<int>{chosen});
}

void TestLive::presentAtStartOpensAtFirstTickAfterSettling()
{
    FakeUvc::addCamera(FakeUvc::supportedCamera());
    QElapsedTimer beforeConstruction;
    beforeConstruction.start();
    Rig rig;

    // The constructor's own search was the first sighting: a tick just short of two seconds
    // after it does not open the camera...
    sleepUntil(beforeConstruction, 1900);
    rig.source->checkExistance();
    QVERIFY(!rig.source->isExist());
    QCOMPARE(FakeUvc::openAttempts(), 0);

    // ...the first tick past 2001 ms does, and builds the stream at the chosen size.
    rig.connectAfterSettling();
    QVERIFY(rig.source->isExist());
    QVERIFY(rig.source->running());
    QCOMPARE(rig.window.plugIns, 1);
    QCOMPARE(FakeUvc::negotiations(), std::vector<QSize>{smallSize});
    QCOMPARE(logCount(QStringLiteral("createCaptureGraph(), size 64 x 48")), 1);
    QVERIFY(FakeUvc::streaming());

    // Connected: further ticks do nothing.
    rig.source->checkExistance();
    QCOMPARE(rig.window.plugIns, 1);
    QCOMPARE(FakeUvc::openAttempts(), 1);
}

void TestLive::missedTickRestartsSettling()
{
    const int camera = FakeUvc::addCamera(FakeUvc::supportedCamera());
    Rig rig;

    sleepUntil(rig.sinceConstructed, 600);
    FakeUvc::unplug(camera);
    rig.source->checkExistance();
    FakeUvc::plugIn(camera);
    sleepUntil(rig.sinceConstructed, 700);
    rig.source->checkExistance(); // a new first sighting
    QElapsedTimer sinceSighting;
    sinceSighting.start();

    // Two seconds after the constructor's sighting, but not after the new one.
    sleepUntil(rig.sinceConstructed, settled);
    rig.source->checkExistance();
    QVERIFY(!rig.source->isExist());

    sleepUntil(sinceSighting, settled);
    rig.source->checkExistance();
    QVERIFY(rig.source->isExist());
    QCOMPARE(rig.window.plugIns, 1);
}

void TestLive::checkTimerDrivesTheWatch()
{
    const int camera = FakeUvc::addCamera(FakeUvc::supportedCamera());
    FakeUvc::unplug(camera);
    Rig rig;
    QVERIFY(!rig.source->isExist());

    FakeUvc::plugIn(camera);
    QElapsedTimer sincePlugged;
    sincePlugged.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.window.plugIns, 1, 8000);
    // The first tick that saw it came after the plug-in, so the settle time lies between.
    QVERIFY2(sincePlugged.elapsed() >= 2001, qPrintable(QString::number(sincePlugged.elapsed())));
    QVERIFY(rig.source->isExist());
    QTRY_VERIFY(rig.receiver.count() >= 1);
}

void TestLive::framesReachTheReceiver()
{
    FakeUvc::addCamera(FakeUvc::supportedCamera());
    Rig rig;
    QVERIFY(rig.connectAfterSettling());
    QTRY_VERIFY(rig.receiver.count() >= 6);

    // Another mode is shown: the camera keeps streaming into its canvas.
    rig.source->pauseCapture();
    const int paused = rig.receiver.count();
    QTRY_VERIFY(rig.receiver.count() >= paused + 3);
    rig.source->resumeCapture();

    rig.source->disconnect();
    QVERIFY(!FakeUvc::streaming());
    const auto delivered = FakeUvc::deliveredFrames();
    const auto received = rig.receiver.received();
    QCOMPARE(received.size(), int(delivered.size()));

    bool withTables = false;
    bool withoutTables = false;
    QSet<const void *> buffers;
    for (int i = 0; i < received.size(); ++i) {
        const Receiver::Frame &frame = received[i];
        QCOMPARE(frame.size, smallSize);
        QVERIFY(!frame.flipVertical);
        // The live path's own layout: 32-bit BGRX, which the canvas takes without conversion.
        QVERIFY(frame.argb32);
        // The decoded picture, not what the receiver wrote over the previous frame.
        const QRgb expected = FakeUvc::pictureColour(delivered[size_t(i)].picture);
        QVERIFY2(near(frame.centre, expected),
                 qPrintable(QStringLiteral("frame %1: %2 instead of %3")
                                .arg(i)
                                .arg(frame.centre, 0, 16)
                                .arg(expected, 0, 16)));
        // Written off the GUI thread, into buffers that the stream reuses.
        buffers.insert(frame.buffer);
        QVERIFY(frame.thread != QThread::currentThreadId());
        (delivered[size_t(i)].huffmanTables ? withTables : withoutTables) = true;
    }
    QVERIFY(withTables && withoutTables);
    // One picture buffer per decode worker, not one per frame.
    QVERIFY2(buffers.size() <= FrameDecodePool::defaultMaximumWorkers(),
             qPrintable(QString::number(buffers.size())));
    QCOMPARE(rig.source->frameTally().delivered, qint64(received.size()));
    QCOMPARE(int(rig.receiver.wrongCalls), 0);
    QVERIFY(FakeUvc::errorReports().isEmpty());
}

void TestLive::framesThroughTheLiveCanvas()
{
    FakeUvc::addCamera(FakeUvc::supportedCamera());
    CanvasWindowStandIn window;
    auto *canvas = new ImageCanvas(&window);
    {
        QMutexLocker lock(&canvas->mutex);
        canvas->effectMode = ImageCanvas::EffectNegative;
    }
    WriteBackProbe probe(canvas);
    QElapsedTimer sinceConstructed;
    LiveSource source(&probe, smallSize, smallSize, &window);
    sinceConstructed.start();
    sleepUntil(sinceConstructed, settled);
    source.checkExistance();
    QVERIFY(source.isExist());
    QCOMPARE(window.plugIns, 1);
    // Each frame's heartbeat crosses to the GUI thread.
    QTRY_VERIFY(window.frameUpdates >= 4);
    source.disconnect();

    const auto delivered = FakeUvc::deliveredFrames();
    const auto samples = probe.taken();
    QCOMPARE(samples.size(), int(delivered.size()));
    for (int i = 0; i < samples.size(); ++i) {
        const QRgb shown = FakeUvc::pictureColour(delivered[size_t(i)].picture);
        QVERIFY(near(samples[i].first, shown));
        // The buffer holds the picture as the canvas processed it: in negative.
        QVERIFY2(near(samples[i].second, shown ^ 0x00ffffffu), qPrintable(QString::number(i)));
    }
    const QImage kept = canvas->currentImage();
    QCOMPARE(kept.size(), smallSize);
    QVERIFY(near(kept.pixel(32, 24), FakeUvc::pictureColour(delivered.back().picture) ^ 0xffffffu));
}

// A frozen picture that nothing changes needs no camera frame: the frames are not processed
// (nor decoded) while the stream's heartbeat goes on; a change of the frozen picture shows with
// the next frame, and thawing brings the frames back. Counted by heartbeats, not by time.
void TestLive::frozenPictureLeavesFramesUndecoded()
{
    FakeUvc::addCamera(FakeUvc::supportedCamera());
    CanvasWindowStandIn window;
    auto *canvas = new ImageCanvas(&window);
    QSignalSpy processed(canvas, &ImageCanvas::updateFromWorker);
    QElapsedTimer sinceConstructed;
    LiveSource source(canvas, smallSize, smallSize, &window);
    sinceConstructed.start();
    sleepUntil(sinceConstructed, settled);
    source.checkExistance();
    QVERIFY(source.isExist());
    QTRY_VERIFY(processed.count() >= 2);

    // Lets the frames under way when the state changed come through, then counts afresh.
    auto drain = [&] {
        const int from = window.frameUpdates;
        QTRY_VERIFY(window.frameUpdates >= from + 5);
        processed.clear();
    };
    auto heartbeatsWithoutProcessing = [&] {
        const int from = window.frameUpdates;
        QTRY_VERIFY(window.frameUpdates >= from + 10);
        QCOMPARE(processed.count(), 0);
    };
    {
        QMutexLocker lock(&canvas->mutex);
        canvas->frozen = true;
    }
    drain();
    heartbeatsWithoutProcessing();
    const QRgb frozenColour = canvas->currentImage().pixel(32, 24);

    {
        QMutexLocker lock(&canvas->mutex);
        canvas->effectMode = ImageCanvas::EffectNegative;
    }
    QTRY_VERIFY(processed.count() >= 1);
    QCOMPARE(canvas->currentImage().pixel(32, 24), frozenColour ^ 0x00ffffffu);
    drain();
    heartbeatsWithoutProcessing();

    {
        QMutexLocker lock(&canvas->mutex);
        canvas->frozen = false;
    }
    QTRY_VERIFY(processed.count() >= 3);
    source.disconnect();
}

void TestLive::vendorUnitTransfersByteForByte()
{
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.parameters = {{LiveSourceBase::PARAM_DIGITAL_ZOOM, 2000},
                         {LiveSourceBase::PARAM_DIGITAL_ZOOM_EXTRA, 1500},
                         {LiveSourceBase::PARAM_OPTICAL_ZOOM_PERCENT, 45},
                         {LiveSourceBase::PARAM_OPTICAL_ZOOM, 7}};
    const int id = FakeUvc::addCamera(camera);
    Rig rig;
    QVERIFY(rig.connectAfterSettling());
    FakeUvc::clearTransfers();

    rig.source->zoomReset();
    const auto transfers = FakeUvc::transfers();
    const QList<QByteArray> wire = {hex("1a00007000000000"), hex("0000000000000000"),
                                    hex("1c00007000000000"), hex("e803000000000000")};
    QCOMPARE(int(transfers.size()), wire.size());
    for (int i = 0; i < wire.size(); ++i) {
        const FakeUvc::Transfer &transfer = transfers[size_t(i)];
        // The unit with the vendor GUID, not the first unit of the camera.
        QCOMPARE(int(transfer.unit), 6);
        QCOMPARE(int(transfer.selector), i % 2 == 0 ? 19 : 20);
        QCOMPARE(int(transfer.request), int(UVC_SET_CUR));
        QCOMPARE(transfer.bytes.toHex(), wire[i].toHex());
    }
    QCOMPARE(FakeUvc::camera(id).parameters.at(LiveSourceBase::PARAM_OPTICAL_ZOOM), 0u);
    QCOMPARE(FakeUvc::camera(id).parameters.at(LiveSourceBase::PARAM_DIGITAL_ZOOM), 1000u);

    FakeUvc::editCamera(
        id, [](FakeUvc::Camera &c) { c.parameters[LiveSourceBase::PARAM_DIGITAL_ZOOM] = 2000; });
    QCOMPARE(rig.source->digitalZoomPercent(), 3.0);
    QCOMPARE(rig.source->opticalZoomPercent(), 0.45);

    // A parameter the camera does not know: the read is refused and the value stays 0.
    FakeUvc::clearTransfers();
    QCOMPARE(rig.source->getParam(0x70000099), 0ul);
    const auto refused = FakeUvc::transfers();
    QCOMPARE(int(refused.size()), 2);
    QCOMPARE(int(refused[1].request), int(UVC_GET_CUR));
    QVERIFY(refused[1].result < 0);
}

void TestLive::standardControlsOnTheWire()
{
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.brightness = 100;
    camera.brightnessMin = -50;
    camera.brightnessMax = 110;
    camera.powerLineFrequency = 2;
    const int id = FakeUvc::addCamera(camera);
    Rig rig;
    QVERIFY(rig.connectAfterSettling());
    QCOMPARE(rig.source->flicker(), 2);
    QCOMPARE(rig.source->brightnessMax(), 5);
    QCOMPARE(rig.source->brightnessMin(), -2);
    FakeUvc::clearTransfers();

    // Twenty requests one unit apart, past the camera's maximum, which refuses the last ten.
    rig.source->brightnessUp();
    auto transfers = FakeUvc::transfers();
    QCOMPARE(int(transfers.size()), 21);
    QCOMPARE(int(transfers[0].request), int(UVC_GET_CUR));
    for (int step = 1; step <= 20; ++step) {
        const FakeUvc::Transfer &transfer = transfers[size_t(step)];
        QCOMPARE(int(transfer.unit), int(FakeUvc::processingUnitId));
        QCOMPARE(int(transfer.selector), int(UVC_PU_BRIGHTNESS_CONTROL));
        QCOMPARE(int(transfer.request), int(UVC_SET_CUR));
        const int sent = qint16(uchar(transfer.bytes[0]) | (uchar(transfer.bytes[1]) << 8));
        QCOMPARE(sent, 100 + step);
    }
    QCOMPARE(rig.source->brightness(), 110 / 20);

    FakeUvc::editCamera(id, [](FakeUvc::Camera &c) { c.brightness = -5; });
    FakeUvc::clearTransfers();
    rig.source->brightnessDown();
    transfers = FakeUvc::transfers();
    QCOMPARE(transfers[1].bytes.toHex(), hex("faff").toHex()); // -6
    QCOMPARE(rig.source->brightness(), -25 / 20);

    FakeUvc::clearTransfers();
    rig.source->setFlicker(258);
    rig.source->autoFocus();
    transfers = FakeUvc::transfers();
    QCOMPARE(int(transfers.size()), 2);
    QCOMPARE(int(transfers[0].selector), int(UVC_PU_POWER_LINE_FREQUENCY_CONTROL));
    QCOMPARE(transfers[0].bytes.toHex(), hex("02").toHex());
    QCOMPARE(int(transfers[1].unit), int(FakeUvc::cameraTerminalId));
    QCOMPARE(int(transfers[1].selector), int(UVC_CT_FOCUS_AUTO_CONTROL));
    QCOMPARE(transfers[1].bytes.toHex(), hex("01").toHex());

    rig.source->setFlicker(1);
    QCOMPARE(rig.source->flicker(), 1);
}

void TestLive::nothingSentBeforeConnecting()
{
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.brightness = 100;
    FakeUvc::addCamera(camera);
    Rig rig; // the camera is settling, not open
    rig.source->autoFocus();
    rig.source->brightnessUp();
    rig.source->brightnessDown();
    rig.source->zoomInStart();
    rig.source->zoomReset();
    QCOMPARE(rig.source->brightness(), 0);
    QCOMPARE(rig.source->opticalZoomPercent(), 0.0);
    QCOMPARE(rig.source->digitalZoomPercent(), 0.0);
    QVERIFY(FakeUvc::transfers().empty());
}

void TestLive::cameraWithoutVendorUnitNeverOpens_data()
{
    QTest::addColumn<bool>("otherUnits");
    QTest::newRow("units of another vendor") << true;
    QTest::newRow("no extension unit") << false;
}

void TestLive::cameraWithoutVendorUnitNeverOpens()
{
    QFETCH(bool, otherUnits);
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    if (otherUnits)
        camera.extensionUnits[1].guid[15] ^= 0x01;
    else
        camera.extensionUnits.clear();
    FakeUvc::addCamera(camera);

    Rig rig;
    QVERIFY(!rig.connectAfterSettling());
    rig.source->checkExistance();
    rig.source->checkExistance();
    QVERIFY(!rig.source->isExist());
    // Tried again at every tick, with nothing left open in between.
    QCOMPARE(logCount(QStringLiteral("no match device")), 3);
    QCOMPARE(FakeUvc::openAttempts(), 3);
    QCOMPARE(FakeUvc::openHandles(), 0);
    QCOMPARE(rig.window.plugIns, 0);
    QVERIFY(FakeUvc::negotiations().empty());
}

using SizeList = QVector<QSize>;

void TestLive::streamsAtTheNearestSizeTheCameraHas_data()
{
    QTest::addColumn<SizeList>("mjpeg");
    QTest::addColumn<SizeList>("uncompressed");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("streamed");
    const SizeList two = {QSize(320, 240), QSize(64, 48)};
    QTest::newRow("offered") << two << SizeList{} << QSize(64, 48) << QSize(64, 48);
    QTest::newRow("larger than any") << two << SizeList{} << QSize(1280, 720) << QSize(320, 240);
    QTest::newRow("between, nearer the small")
        << two << SizeList{} << QSize(160, 120) << QSize(64, 48);
    // The uncompressed format has the very size; only motion-JPEG sizes count.
    QTest::newRow("uncompressed only")
        << two << SizeList{QSize(160, 120)} << QSize(160, 120) << QSize(64, 48);
}

// The sizes come from the camera's motion-JPEG format descriptors; a wanted size the camera
// lacks streams at the nearest one it has, and a camera that has it gets it again next time.
void TestLive::streamsAtTheNearestSizeTheCameraHas()
{
    QFETCH(SizeList, mjpeg);
    QFETCH(SizeList, uncompressed);
    QFETCH(QSize, wanted);
    QFETCH(QSize, streamed);
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes.assign(mjpeg.begin(), mjpeg.end());
    camera.uncompressedSizes.assign(uncompressed.begin(), uncompressed.end());
    FakeUvc::addCamera(camera);

    Rig rig(wanted);
    QVERIFY(rig.source->cameraResolutions().isEmpty());
    QVERIFY(rig.connectAfterSettling());
    QCOMPARE(rig.source->cameraResolutions(), (SizeList{QSize(64, 48), QSize(320, 240)}));
    QCOMPARE(FakeUvc::negotiations(), std::vector<QSize>{streamed});
    QTRY_VERIFY(rig.receiver.count() >= 2);
    QCOMPARE(rig.receiver.received().last().size, streamed);
    QVERIFY(FakeUvc::errorReports().isEmpty());

    rig.source->disconnect();
    QVERIFY(rig.source->cameraResolutions().isEmpty());
}

// A size the camera offers and then refuses to negotiate: the stream falls back to the
// camera's default size and says so, instead of staying dead.
void TestLive::refusedSizeFallsBackToTheDefault()
{
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {QSize(32, 24), QSize(64, 48), QSize(320, 240)};
    camera.defaultSizeIndex = 1;
    camera.refusedSizes = {QSize(320, 240)};
    FakeUvc::addCamera(camera);

    Rig rig(QSize(320, 240));
    QSignalSpy refused(rig.source.get(), SIGNAL(resolutionRefused(QSize, QSize)));
    QVERIFY(rig.connectAfterSettling());
    QCOMPARE(FakeUvc::negotiations(), (std::vector<QSize>{QSize(320, 240), QSize(64, 48)}));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().at(0).toSize(), QSize(320, 240));
    QCOMPARE(refused.first().at(1).toSize(), QSize(64, 48));
    QTRY_VERIFY(rig.receiver.count() >= 2);
    QCOMPARE(rig.receiver.received().last().size, QSize(64, 48));
    QCOMPARE(logCount(QStringLiteral("camera refused 320 x 240, streaming at its default 64 x 48")),
             1);
    QCOMPARE(logCountContaining(QStringLiteral("uvc_get_stream_ctrl_format_size() failed.")), 0);
}

void TestLive::corruptFrameIsDropped()
{
    FakeUvc::addCamera(FakeUvc::supportedCamera());
    Rig rig;
    QVERIFY(rig.connectAfterSettling());
    QVERIFY(FakeUvc::waitForDelivered(3, 5000));
    FakeUvc::corruptNextFrame();
    const int before = int(FakeUvc::deliveredFrames().size());
    QVERIFY(FakeUvc::waitForDelivered(before + 4, 5000));
    rig.source->disconnect();

    QVector<QRgb> expected;
    int corrupt = 0;
    for (const FakeUvc::DeliveredFrame &frame : FakeUvc::deliveredFrames()) {
        if (frame.corrupt)
            ++corrupt;
        else
            expected << FakeUvc::pictureColour(frame.picture);
    }
    QCOMPARE(corrupt, 1);
    const auto received = rig.receiver.received();
    QCOMPARE(received.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(near(received[i].centre, expected[i]), qPrintable(QString::number(i)));
    QCOMPARE(FakeUvc::errorReports(), QStringList{QStringLiteral("ERROR")});
}

void TestLive::framesUnlikeTheStreamAreSkipped_data()
{
    // Each payload comes between good frames of a 64 x 48 stream that reports 64 x 48 for it.
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("wrongSize");
    const auto picture = [](int width, int height) {
        QImage image(width, height, QImage::Format_RGB888);
        image.fill(QColor(90, 160, 30));
        return MjpegCodec::encode(image, 85, false);
    };
    // Wider, taller and larger frames wrote past the stream's buffer before their headers were
    // read; smaller ones left part of it stale.
    QTest::newRow("wider") << picture(96, 48) << true;
    QTest::newRow("taller") << picture(64, 80) << true;
    QTest::newRow("larger") << picture(1920, 1080) << true;
    QTest::newRow("smaller") << picture(32, 24) << true;
    QTest::newRow("same area, turned") << picture(48, 64) << true;
    const QByteArray whole = picture(64, 48);
    QTest::newRow("cut off") << whole.left(whole.size() / 2) << false;
    QTest::newRow("header only") << whole.left(whole.indexOf(QByteArray("\xff\xda", 2))) << false;
    QTest::newRow("zero length") << QByteArray() << false;
    QByteArray garbage(4000, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("garbage") << garbage << false;
    QTest::newRow("garbage after a start marker") << QByteArray("\xff\xd8", 2) + garbage << false;
}

void TestLive::framesUnlikeTheStreamAreSkipped()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, wrongSize);
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.framesPerSecond = 0;
    FakeUvc::addCamera(camera);
    Rig rig;
    QVERIFY(rig.connectAfterSettling());
    // One frame at a time, each handed on before the next, so that none is dropped for being
    // behind.
    const auto sendOne = [&rig](int handled) {
        FakeUvc::sendFrames(1);
        QTRY_COMPARE(rig.source->frameTally().delivered + rig.source->frameTally().corrupt +
                         rig.source->frameTally().wrongSize,
                     qint64(handled));
    };
    sendOne(1);
    sendOne(2);
    FakeUvc::sendPayloadNext(payload);
    sendOne(3);
    sendOne(4);
    sendOne(5);
    rig.source->disconnect();

    const FrameDecodePool::Tally tally = rig.source->frameTally();
    QCOMPARE(tally.delivered, qint64(4));
    QCOMPARE(tally.wrongSize, qint64(wrongSize ? 1 : 0));
    QCOMPARE(tally.corrupt, qint64(wrongSize ? 0 : 1));
    QCOMPARE(tally.dropped, qint64(0));
    const auto delivered = FakeUvc::deliveredFrames();
    QCOMPARE(int(delivered.size()), 5);
    QVERIFY(delivered[2].payload);
    const auto received = rig.receiver.received();
    QCOMPARE(received.size(), 4);
    const int pictures[] = {delivered[0].picture, delivered[1].picture, delivered[3].picture,
                            delivered[4].picture};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(received[i].size, smallSize);
        QVERIFY2(near(received[i].centre, FakeUvc::pictureColour(pictures[i])),
                 qPrintable(QString::number(i)));
    }
    // A damaged frame is reported as libuvc's were; another size is logged once per stream.
    QCOMPARE(FakeUvc::errorReports().size(), wrongSize ? 0 : 1);
    QCOMPARE(logCountContaining(QStringLiteral("of another size than the stream's")),
             wrongSize ? 1 : 0);
}

void TestLive::disconnectReopensAndReplugSettles()
{
    const int camera = FakeUvc::addCamera(FakeUvc::supportedCamera());
    Rig rig;
    QVERIFY(rig.connectAfterSettling());
    QTRY_VERIFY(rig.receiver.count() >= 1);

    rig.source->disconnect();
    QVERIFY(!rig.source->isExist());
    QVERIFY(!FakeUvc::streaming());
    QCOMPARE(FakeUvc::openHandles(), 0);
    QCOMPARE(FakeUvc::liveFrames(), 0);

    // Still on the bus: the next tick opens it again at once.
    rig.source->checkExistance();
    QVERIFY(rig.source->isExist());
    QCOMPARE(rig.window.plugIns, 2);
    QCOMPARE(FakeUvc::openHandles(), 1);
    const int before = rig.receiver.count();
    QTRY_VERIFY(rig.receiver.count() > before);

    // Unplugged and plugged back in: two seconds of settling first.
    FakeUvc::unplug(camera);
    rig.source->disconnect();
    rig.source->checkExistance();
    FakeUvc::plugIn(camera);
    rig.source->checkExistance();
    QElapsedTimer sinceReplug;
    sinceReplug.start();
    QVERIFY(!rig.source->isExist());
    sleepUntil(sinceReplug, settled);
    rig.source->checkExistance();
    QVERIFY(rig.source->isExist());
    QCOMPARE(rig.window.plugIns, 3);
    QCOMPARE(FakeUvc::openedCameras(), (std::vector<int>{camera, camera, camera}));
}

void TestLive::unplugMidStream()
{
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.brightness = 60;
    const int id = FakeUvc::addCamera(camera);
    Rig rig;
    QVERIFY(rig.connectAfterSettling());
    QTRY_VERIFY(rig.receiver.count() >= 2);
    QCOMPARE(rig.source->brightness(), 3);

    FakeUvc::unplug(id);
    QTest::qWait(150);
    const int afterUnplug = rig.receiver.count();
    QTest::qWait(150);
    QCOMPARE(rig.receiver.count(), afterUnplug);
    // Nothing here notices by itself; the controls fail quietly.
    QVERIFY(rig.source->isExist());
    QCOMPARE(rig.source->brightness(), 0);
    QCOMPARE(rig.source->flicker(), 0);

    // What the frame watchdog does.
    rig.source->disconnect();
    QVERIFY(!rig.source->isExist());
    QCOMPARE(FakeUvc::openHandles(), 0);
    QCOMPARE(FakeUvc::liveFrames(), 0);
    rig.source->checkExistance();
    QVERIFY(!rig.source->isExist());
}

void TestLive::resolutionWhileAbsentAndConnected()
{
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {QSize(64, 48), QSize(32, 24)};
    FakeUvc::addCamera(camera);
    Rig rig(QSize(64, 48));

    rig.source->setResolution(QSize(32, 24));
    QVERIFY(FakeUvc::negotiations().empty());
    QVERIFY(!rig.source->isExist());

    QVERIFY(rig.connectAfterSettling());
    QCOMPARE(FakeUvc::negotiations(), std::vector<QSize>{QSize(32, 24)});
    QTRY_VERIFY(rig.receiver.count() >= 1);
    QCOMPARE(rig.receiver.received().last().size, QSize(32, 24));

    rig.source->setResolution(QSize(64, 48));
    QCOMPARE(FakeUvc::negotiations(), (std::vector<QSize>{QSize(32, 24), QSize(64, 48)}));
    const int before = rig.receiver.count();
    QTRY_VERIFY(rig.receiver.count() > before + 1);
    QCOMPARE(rig.receiver.received().last().size, QSize(64, 48));
    QVERIFY(rig.source->isExist());
    QCOMPARE(rig.window.plugIns, 1);
}

void TestLive::recordingKeepsTheStream()
{
    FakeUvc::addCamera(FakeUvc::supportedCamera());
    Rig rig;
    const QString path = temporaryHome() + QStringLiteral("/take.mov");

    rig.source->startRecord(path);
    QVERIFY(!rig.source->isRecording());
    QVERIFY(rig.source->recordFile().isEmpty());

    QVERIFY(rig.connectAfterSettling());
    rig.source->setRecordingResolution(QSize(1280, 720));
    rig.source->startRecord(path);
    QVERIFY(rig.source->isRecording());
    QCOMPARE(rig.source->recordFile(), path);
    // The stream goes on at the live resolution, whatever the recording resolution said.
    QCOMPARE(FakeUvc::negotiations(), (std::vector<QSize>{smallSize}));
    QVERIFY(FakeUvc::streaming());
    const int before = rig.receiver.count();
    QTRY_VERIFY(rig.receiver.count() > before);

    rig.source->stopRecord();
    QVERIFY(!rig.source->isRecording());
    QCOMPARE(rig.source->recordFile(), path);
    QCOMPARE(FakeUvc::negotiations().size(), size_t(1));
    QVERIFY(FakeUvc::streaming());

    // A new resolution rebuilds without recording.
    rig.source->startRecord(path);
    rig.source->setResolution(smallSize);
    QVERIFY(!rig.source->isRecording());
    QCOMPARE(rig.window.plugIns, 1);
}

void TestLive::connectionCyclesLeaveNothingBehind()
{
    FakeUvc::addCamera(FakeUvc::supportedCamera());
    {
        Rig rig;
        QVERIFY(rig.connectAfterSettling());
        for (int cycle = 0; cycle < 25; ++cycle) {
            rig.source->disconnect();
            rig.source->checkExistance();
            QVERIFY(rig.source->isExist());
            QCOMPARE(FakeUvc::openHandles(), 1);
        }
        QCOMPARE(rig.window.plugIns, 26);
        QTRY_VERIFY(rig.receiver.count() >= 1);
        // Destroyed while streaming.
    }
    QVERIFY(!FakeUvc::streaming());
    QCOMPARE(FakeUvc::openHandles(), 0);
    QCOMPARE(FakeUvc::liveDevices(), 0);
    QCOMPARE(FakeUvc::liveFrames(), 0);
    QCOMPARE(FakeUvc::liveContexts(), 0);
}

void TestLive::permissionDeniedReportedOncePerSighting()
{
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.openResult = UVC_ERROR_ACCESS;
    const int id = FakeUvc::addCamera(camera);
    const QString rules = QStringLiteral("packaging/udev/70-tavolux-camera.rules");

    Rig rig;
    QVERIFY(!rig.connectAfterSettling());
    rig.source->checkExistance();
    rig.source->checkExistance();
    QCOMPARE(logCount(QStringLiteral("uvc_open() failed.")), 3);
    QCOMPARE(logCountContaining(rules), 1);
    QVERIFY(log().filter(rules).first().contains(QStringLiteral("04FC:6330")));

    // Gone for a tick, then seen again: a new sighting is reported again.
    FakeUvc::unplug(id);
    rig.source->checkExistance();
    FakeUvc::plugIn(id);
    rig.source->checkExistance();
    QElapsedTimer sinceSighting;
    sinceSighting.start();
    sleepUntil(sinceSighting, settled);
    rig.source->checkExistance();
    rig.source->checkExistance();
    QCOMPARE(logCountContaining(rules), 2);
    QCOMPARE(FakeUvc::openHandles(), 0);
    QVERIFY(!rig.source->isExist());
}

// libuvc 0.0.6 can wait forever in uvc_stop_streaming() after an unplug. The source gives such
// a stop up instead of hanging with it, and the camera plugged back in streams on a new handle.
void TestLive::stopThatHangsIsAbandoned()
{
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.stopHangsAfterUnplug = true;
    const int id = FakeUvc::addCamera(camera);
    Rig rig;
    QVERIFY(rig.connectAfterSettling());
    QTRY_VERIFY(rig.receiver.count() >= 2);

    FakeUvc::unplug(id);
    rig.source->disconnect();
    QCOMPARE(FakeUvc::hangingStops(), 1);
    QVERIFY(!rig.source->isExist());
    QCOMPARE(logCount(QStringLiteral("uvc_stop_streaming() did not return within 1000 ms, the "
                                     "camera is given up")),
             1);
    // Giving up again touches nothing of the abandoned handle.
    rig.source->disconnect();
    rig.source->stopRecord();

    FakeUvc::plugIn(id);
    rig.source->checkExistance();
    QElapsedTimer sinceReplug;
    sinceReplug.start();
    sleepUntil(sinceReplug, settled);
    rig.source->checkExistance();
    QVERIFY(rig.source->isExist());
    QCOMPARE(rig.window.plugIns, 2);
    const int before = rig.receiver.count();
    QTRY_VERIFY(rig.receiver.count() >= before + 3);
    QCOMPARE(FakeUvc::openHandles(), 2);

    // Should the stop return at last, its handle is closed.
    FakeUvc::releaseHungStops();
    QTRY_COMPARE(FakeUvc::openHandles(), 1);
    rig.source.reset();
    QCOMPARE(FakeUvc::openHandles(), 0);
    QCOMPARE(FakeUvc::liveFrames(), 0);
    QCOMPARE(FakeUvc::liveContexts(), 0);
}

// A source destroyed while a stop hangs leaves libuvc's context alone: closing it would close
// the handle that the hanging stop still uses.
void TestLive::destroyedWhileAStopHangs()
{
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.stopHangsAfterUnplug = true;
    const int id = FakeUvc::addCamera(camera);
    {
        Rig rig;
        QVERIFY(rig.connectAfterSettling());
        QTRY_VERIFY(rig.receiver.count() >= 1);
        FakeUvc::unplug(id);
        // Destroyed while streaming from the unplugged camera.
    }
    QCOMPARE(FakeUvc::hangingStops(), 1);
    QCOMPARE(FakeUvc::liveContexts(), 1);
    FakeUvc::releaseHungStops();
    QTRY_COMPARE(FakeUvc::openHandles(), 0);
    QTRY_COMPARE(FakeUvc::liveFrames(), 0);
}

TAVOLUX_TEST_MAIN(TestLive)
#include "test_live.moc"
