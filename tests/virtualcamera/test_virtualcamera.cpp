// The virtual camera through its public surface: the frames it makes from known pictures, the
// device search, and the PipeWire node as a real consumer reads it.

#include "app/config.h"
#include "canvas/imagecanvas.h"
#include "mainwindow/mainwindow.h"
#include "outputs/virtualcamera/frameconverter.h"
#include "outputs/virtualcamera/loopbackdevice.h"
#include "outputs/virtualcamera/virtualcamera.h"
#include "sources/platform/pipewirecamera.h"
#include "sources/livesource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/support/privatepipewire.h"
#include "tests/support/soundserver.h"
#include "tests/support/testenvironment.h"
#include "widgets/imagebutton.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <linux/videodev2.h>

#include <memory>

namespace {

// The picture is one colour throughout, so a test can read whichever pixel suits it after scaling
// or conversion and still know the expected value.
QImage plain(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// One frame of the node as a real consumer takes it, at the node's own size; a null image when
// none came within the consumer's own time-out, or not of size where size is valid.
QImage consumeFrame(const QString &runtime, QSize size = QSize())
{
    // The PNG files vanish with this folder when the function returns, so the frame is loaded into
    // memory before that.
    QTemporaryDir folder;
    QProcess consumer;
    // Only the consumer's copy of the environment is changed. It has to name the same runtime
    // folder as the daemon under test, or the consumer would look for another PipeWire.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    consumer.setProcessEnvironment(environment);
    // Three buffers become frame0.png to frame2.png. The timeout command ends a consumer that gets
    // no frames after 20 s, well within the 30 s waited for below.
    consumer.start(QStringLiteral("timeout"),
                   {QStringLiteral("20"), QStringLiteral("gst-launch-1.0"), QStringLiteral("-q"),
                    QStringLiteral("pipewiresrc"),
                    QStringLiteral("target-object=") + QLatin1String(PipeWireCamera::NODE_NAME),
                    QStringLiteral("num-buffers=3"), QStringLiteral("!"),
                    QStringLiteral("videoconvert"), QStringLiteral("!"),
                    QStringLiteral("pngenc"), QStringLiteral("!"),
                    QStringLiteral("multifilesink"),
                    QStringLiteral("location=") + folder.filePath(QStringLiteral("frame%d.png"))});
    // The event loop runs meanwhile, so that the camera hears of its consumer.
    QSignalSpy finished(&consumer, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    // A killed consumer has usually not written its third file, and the load below then gives a
    // null image, so no separate error path is needed.
    if (!finished.wait(30000))
        consumer.kill();
    // The last of the three frames is read, which gives a picture changed shortly before time to
    // arrive. A missing file loads as a null image.
    const QImage frame(folder.filePath(QStringLiteral("frame2.png")));
    // A default QSize is -1 x -1 and not valid, so a caller that gives no size accepts a frame of
    // whatever size the node offers.
    if (frame.isNull() || (size.isValid() && frame.size() != size))
        return QImage();
    // The PNG may load in another pixel format; callers get one format whatever the encoder chose.
    return frame.convertToFormat(QImage::Format_RGB32);
}

// Compares channel by channel with the bound included: for a red of 220 and the default tolerance,
// 208 passes and 207 fails. The slack covers the loss of going to YUV and back; the window and
// program tests pass 24.
bool near(QColor a, QColor b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Used for failure messages, so that a failed colour check prints the channels it found.
QString describe(QColor colour)
{
    return QStringLiteral("(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

} // namespace

using FakeDevices = QMap<QString, LoopbackDevice::Capability>;
// The alias is needed because the comma inside QMap<QString, ...> would split the macro's argument
// in two. The declaration lets the map travel through a test data column.
Q_DECLARE_METATYPE(FakeDevices)
Q_DECLARE_METATYPE(FrameConverter::Format)

class TestVirtualCamera : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the first test function and cleanupTestCase once after
    // the last; the test functions run in the order declared here.
    void initTestCase();
    void cleanupTestCase();

    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // for each row.
    void knownColours_data();
    void knownColours();
    void otherAspectIsFittedOnBlack();
    void frameSizes_data();
    void frameSizes();
    void loopbackSearch_data();
    void loopbackSearch();

    // From here on the tests work with a VirtualCamera, a device or the whole program. Those that
    // need a daemon share the one in the daemon member, and all but the first of them start it
    // themselves if it is not there, so each can also be run alone.
    void neitherWayIsSaid();
    void consumerSeesThePicture();
    void stillIsConvertedOnce();
    void daemonRestartOffersTheNodeAgain();
    void loopbackWholePath();
    void windowOffersWhatTheClassSees();
    void commandLineSaysWhereItWent();

private:
    // Declared before the daemon, so it is destroyed after it: the folder that holds the daemon's
    // socket outlives the daemon.
    QTemporaryDir runtime;
    std::unique_ptr<PrivatePipeWire> daemon;
};

// Sets up the process-wide environment before any camera exists, since the client looks up its
// socket when it connects.
void TestVirtualCamera::initTestCase()
{
    // QSignalSpy keeps signal arguments as QVariant, which needs the enum registered with the
    // meta-type system.
    qRegisterMetaType<VirtualCamera::State>();
    QVERIFY(runtime.isValid());
    // A runtime folder is meant to be accessible to its owner alone, so the rights are set
    // explicitly.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The program's own PipeWire client finds the test's daemon here, never the session's.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // A remote name inherited from the session would select another socket, whatever the runtime
    // folder says.
    qunsetenv("PIPEWIRE_REMOTE");
}

// Stops the daemon while its runtime folder still exists, rather than leaving it to the
// destructors.
void TestVirtualCamera::cleanupTestCase()
{
    daemon.reset();
}

// BT.601 studio range, as webcams send it: Y, U, V of a plain picture.
void TestVirtualCamera::knownColours_data()
{
    // The format is a column too, so one test body checks both layouts against the same expected
    // values.
    QTest::addColumn<FrameConverter::Format>("format");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");
    // Example for red: Y is 16 + 65.5, about 81, while V reaches its upper end of 240. White and
    // black have neutral chroma, 128, and differ in Y alone.
    const struct
    {
        const char *name;
        QColor colour;
        int y, u, v;
    } colours[] = {
        {"white", Qt::white, 235, 128, 128},       {"black", Qt::black, 16, 128, 128},
        {"red", QColor(255, 0, 0), 81, 90, 240},   {"green", QColor(0, 255, 0), 145, 54, 34},
        {"blue", QColor(0, 0, 255), 41, 240, 110},
    };
    // Five colours in two formats give ten rows, named for instance "YUYV red" and "I420 red".
    for (const auto &row : colours) {
        // The temporary string behind qPrintable lives until the end of the statement, which is
        // long enough because newRow copies the name.
        QTest::newRow(qPrintable(QStringLiteral("YUYV %1").arg(QLatin1String(row.name))))
            << FrameConverter::FormatYuyv << row.colour << row.y << row.u << row.v;
        QTest::newRow(qPrintable(QStringLiteral("I420 %1").arg(QLatin1String(row.name))))
            << FrameConverter::FormatI420 << row.colour << row.y << row.u << row.v;
    }
}

// Converts a small plain picture and reads the last sample of each component, so that a conversion
// that stops short or misplaces a plane shows up.
void TestVirtualCamera::knownColours()
{
    QFETCH(FrameConverter::Format, format);
    QFETCH(QColor, colour);
    QFETCH(int, y);
    QFETCH(int, u);
    QFETCH(int, v);
    const QSize size(8, 4);
    // The fill byte 0x55 is 85, which lies outside the tolerance of every expected value in the
    // table. A byte that the conversion never wrote therefore fails the check.
    QByteArray frame(FrameConverter::frameBytes(format, size), char(0x55));
    QVERIFY(FrameConverter::convert(plain(size, colour), format, size,
                                    reinterpret_cast<uint8_t *>(frame.data())));
    // QByteArray holds char, which may be signed; without the cast through uchar a luma of 235
    // could read as -21.
    const auto at = [&](int index) { return int(uchar(frame.at(index))); };
    int gotY, gotU, gotV;
    if (format == FrameConverter::FormatYuyv) {
        // YUYV takes two bytes a pixel, 64 in all. The last pair starts at byte 60: Y0 at 60, U at
        // 61, Y1 at 62 and V at 63.
        QCOMPARE(frame.size(), 8 * 4 * 2);
        // Y0 U Y1 V, two pixels at a time; the last pair of the last row.
        const int last = frame.size() - 4;
        gotY = at(last);
        gotU = at(last + 1);
        gotV = at(last + 3);
        // Both pixels of the pair have the same colour, so their luma must be equal.
        QCOMPARE(at(last + 2), gotY);
    } else {
        // I420 is 32 luma bytes followed by two chroma planes of 4 x 2 samples, 48 bytes in all.
        // The last samples are Y at 31, U at 39 and V at 47.
        QCOMPARE(frame.size(), 8 * 4 + 2 * 4 * 2);
        gotY = at(8 * 4 - 1);
        gotU = at(8 * 4 + 7);
        gotV = at(8 * 4 + 8 + 7);
    }
    // The tolerances allow for integer rounding: one step for luma, two for chroma.
    QVERIFY2(qAbs(gotY - y) <= 1, qPrintable(QString::number(gotY)));
    QVERIFY2(qAbs(gotU - u) <= 2, qPrintable(QString::number(gotU)));
    QVERIFY2(qAbs(gotV - v) <= 2, qPrintable(QString::number(gotV)));
}

// A 4:3 picture in a 16:9 frame: black bars left and right, the picture whole between them.
void TestVirtualCamera::otherAspectIsFittedOnBlack()
{
    // Fitted to the height of 18, the 4:3 picture becomes 24 x 18 and covers columns 4 to 27,
    // which leaves four black columns on each side.
    const QSize size(32, 18);
    // The buffer starts as zeros, so a luma of 16 in the bars proves that black was really written
    // there.
    QByteArray frame(FrameConverter::frameBytes(FrameConverter::FormatYuyv, size), 0);
    QVERIFY(FrameConverter::convert(plain(QSize(400, 300), Qt::white), FrameConverter::FormatYuyv,
                                    size, reinterpret_cast<uint8_t *>(frame.data())));
    // Y is the first of the two bytes of a pixel, hence the factor 2; a row is 32 pixels wide.
    const auto lumaAt = [&](int x, int y) { return int(uchar(frame.at((y * 32 + x) * 2))); };
    QCOMPARE(lumaAt(0, 9), 16);
    QCOMPARE(lumaAt(31, 9), 16);
    // White at the top and bottom rows shows that the picture uses the full height. The bound lies
    // a little under 235 to allow for smoothing while scaling.
    QVERIFY(lumaAt(16, 0) >= 228);
    QVERIFY(lumaAt(16, 17) >= 228);
    // Looks just inside the left edge of the picture, at column 4, and accepts either of two
    // columns because scaling may blend those nearest the bar.
    QVERIFY(lumaAt(5, 9) >= 228 || lumaAt(6, 9) >= 228);
    // A null picture must be reported as a failure and not as a black frame.
    QVERIFY(!FrameConverter::convert(QImage(), FrameConverter::FormatYuyv, size,
                                     reinterpret_cast<uint8_t *>(frame.data())));
    // In YUYV two neighbouring pixels share one U and one V, so a width of 31 would leave a pixel
    // without a partner; the conversion must refuse it.
    QVERIFY(!FrameConverter::convert(plain(size, Qt::white), FrameConverter::FormatYuyv,
                                     QSize(31, 18), reinterpret_cast<uint8_t *>(frame.data())));
}

void TestVirtualCamera::frameSizes_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("frame");
    // The height decides: 2448 lines shrink to 1080, and 3264 * 1080 / 2448 gives a width of 1440.
    QTest::newRow("8 MP into 1080 lines") << QSize(3264, 2448) << QSize(1440, 1080);
    QTest::newRow("720p as it is") << QSize(1280, 720) << QSize(1280, 720);
    // The picture fits the limit already, so its sides are just rounded down to even numbers,
    // which the shared chroma samples need.
    QTest::newRow("odd sides made even") << QSize(1001, 601) << QSize(1000, 600);
    QTest::newRow("wide 4K") << QSize(3840, 2160) << QSize(1920, 1080);
    // Without a picture there is no shape to keep, so the limit itself becomes the frame size.
    QTest::newRow("no picture") << QSize() << QSize(1920, 1080);
}

// The second argument is the largest frame allowed; the result keeps the picture's shape within it
// and never enlarges in the rows given.
void TestVirtualCamera::frameSizes()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, frame);
    QCOMPARE(FrameConverter::frameSizeFor(picture, QSize(1920, 1080)), frame);
}

// Each row maps device paths to the answers the devices would give, so the search can be tested
// without real devices.
void TestVirtualCamera::loopbackSearch_data()
{
    QTest::addColumn<FakeDevices>("devices");
    QTest::addColumn<QString>("found");
    // Builds the answer of a device that responds; the driver name and the capability bits are
    // what the rows vary.
    const auto device = [](const char *driver, uint32_t caps) {
        LoopbackDevice::Capability capability;
        capability.driver = driver;
        capability.capabilities = caps;
        capability.answered = true;
        return capability;
    };
    const uint32_t capture = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
    const uint32_t output = V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_STREAMING;
    // An empty result stands for "nothing found" in this table.
    QTest::newRow("none") << FakeDevices() << QString();
    QTest::newRow("only a real camera")
        << FakeDevices{{"/dev/video0", device("uvcvideo", capture)}} << QString();
    // The search must go on past a device that does not qualify instead of stopping at the first
    // one.
    QTest::newRow("loopback after the camera")
        << FakeDevices{{"/dev/video0", device("uvcvideo", capture)},
                       {"/dev/video10", device("v4l2 loopback", output | capture)}}
        << QStringLiteral("/dev/video10");
    // The driver name alone is not enough: without the output capability nothing can be written to
    // the device.
    QTest::newRow("loopback that a reader holds as a capture device only")
        << FakeDevices{{"/dev/video3", device("v4l2 loopback", capture)}} << QString();
    // The output capability alone is not enough either; the driver must be the loopback one.
    QTest::newRow("another driver that takes output")
        << FakeDevices{{"/dev/video1", device("vivid", output)}} << QString();
    // Left as constructed, without the answered flag that the helper sets. The search must skip it
    // and still find the device after it.
    LoopbackDevice::Capability silent;
    QTest::newRow("device that does not answer")
        << FakeDevices{{"/dev/video2", silent}, {"/dev/video4", device("v4l2 loopback", output)}}
        << QStringLiteral("/dev/video4");
}

void TestVirtualCamera::loopbackSearch()
{
    QFETCH(FakeDevices, devices);
    QFETCH(QString, found);
    // The lambda takes the place of asking a real device. QMap hands out its keys in sorted order,
    // so the search sees the paths in a fixed order.
    QCOMPARE(LoopbackDevice::find(devices.keys(),
                                  [&](const QString &path) { return devices.value(path); }),
             found);
}

// No daemon and no device: starting says so, and nothing runs.
void TestVirtualCamera::neitherWayIsSaid()
{
    // A runtime folder without a socket in it makes the connection to PipeWire fail.
    QTemporaryDir empty;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(empty.path()));
    VirtualCamera camera;
    // Without candidate paths the camera cannot fall back on a loopback device that this machine
    // happens to have.
    camera.loopbackPaths.clear();
    QSignalSpy states(&camera, &VirtualCamera::stateChanged);
    QVERIFY(!camera.start(plain(QSize(640, 480), Qt::red)));
    // The message has to tell the user which package to install and which module option to set, so
    // both words are checked.
    QVERIFY(camera.errorString().contains(QStringLiteral("v4l2loopback-dkms")));
    QVERIFY(camera.errorString().contains(QStringLiteral("exclusive_caps=1")));
    QCOMPARE(camera.state(), VirtualCamera::StateOff);
    QVERIFY(!camera.isRunning());
    // A failed start must not pass through another state on the way, so a listener hears nothing
    // at all.
    QVERIFY(states.isEmpty());
    // The variable belongs to the whole process, and later tests look for their daemon through it.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
}

// A real consumer reads the node: the picture by colour, then the presenter's change.
void TestVirtualCamera::consumerSeesThePicture()
{
    if (!PrivatePipeWire::installed())
        QSKIP("PipeWire's daemon, WirePlumber, dbus-run-session or GStreamer's pipewiresrc is not installed");
    // Kept in the member and not in a local, so the tests that follow can go on using the same
    // running daemon.
    daemon = std::make_unique<PrivatePipeWire>(runtime.path());
    QVERIFY(daemon->start());

    VirtualCamera camera;
    // With the loopback way closed, a successful start can only have come through PipeWire.
    camera.loopbackPaths.clear();
    QVERIFY2(camera.start(plain(QSize(640, 360), QColor(220, 30, 30))),
             qPrintable(camera.errorString()));
    QCOMPARE(camera.state(), VirtualCamera::StateOn);
    // 640 x 360 is even and within the limit, so the node takes the picture's own size.
    QCOMPARE(camera.frameSize(), QSize(640, 360));
    QVERIFY(camera.destination().contains(QStringLiteral("Tavolux document camera")));

    // Attached before the consumer starts, so its arrival cannot be missed.
    QSignalSpy consumers(&camera, &VirtualCamera::consumerChanged);
    QImage frame = consumeFrame(runtime.path(), camera.frameSize());
    QVERIFY2(!frame.isNull(), "the consumer got no frame of the node");
    // A plain picture of the node's own size has no bars, so the centre pixel shows the converted
    // colour.
    QVERIFY2(near(frame.pixelColor(320, 180), QColor(220, 30, 30)),
             qPrintable(describe(frame.pixelColor(320, 180))));
    QVERIFY(!consumers.isEmpty());
    // The first change reported must be the arrival, with true as its argument; the departure
    // comes later.
    QVERIFY(consumers.first().first().toBool());
    // The consumer took three frames of the still, and it was converted once.
    QCOMPARE(camera.framesConverted(), quint64(1));

    // A change on the canvas reaches the next consumer, converted once however often the
    // canvas hands it on and however many frames repeat it.
    const QImage changed = plain(QSize(640, 360), QColor(20, 200, 40));
    // The very same picture is handed on three times while no consumer is reading.
    for (int n = 0; n < 3; ++n)
        camera.pictureProcessed(changed);
    frame = consumeFrame(runtime.path(), camera.frameSize());
    QVERIFY(!frame.isNull());
    QVERIFY2(near(frame.pixelColor(100, 100), QColor(20, 200, 40)),
             qPrintable(describe(frame.pixelColor(100, 100))));
    // One conversion for the red still and one for the green picture, although each consumer run
    // took three frames.
    QCOMPARE(camera.framesConverted(), quint64(2));
    // Once the consumer has gone, the node asks for no frames.
    QTRY_VERIFY_WITH_TIMEOUT(!camera.hasConsumer(), 10000);
}

// While a consumer reads frame after frame, the canvas hands the same still on again and again:
// it goes out converted once.
void TestVirtualCamera::stillIsConvertedOnce()
{
    if (!PrivatePipeWire::installed())
        QSKIP("PipeWire's daemon, WirePlumber, dbus-run-session or GStreamer's pipewiresrc is not installed");
    // Reuses the daemon of an earlier test and starts one when this test runs alone.
    if (!daemon) {
        daemon = std::make_unique<PrivatePipeWire>(runtime.path());
        QVERIFY(daemon->start());
    }
    const QImage still = plain(QSize(640, 360), QColor(200, 180, 20));
    VirtualCamera camera;
    camera.loopbackPaths.clear();
    QVERIFY2(camera.start(still), qPrintable(camera.errorString()));
    QProcess consumer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    consumer.setProcessEnvironment(environment);
    // What the consumer prints is discarded, as the exit code alone tells whether it succeeded.
    consumer.setStandardOutputFile(QProcess::nullDevice());
    QSignalSpy finished(&consumer, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    // YUY2 is GStreamer's name for the YUYV layout. The frames are thrown away by fakesink,
    // because this test counts conversions and does not look at pictures.
    consumer.start(QStringLiteral("timeout"),
                   {QStringLiteral("30"), QStringLiteral("gst-launch-1.0"), QStringLiteral("-q"),
                    QStringLiteral("pipewiresrc"),
                    QStringLiteral("target-object=") + QLatin1String(PipeWireCamera::NODE_NAME),
                    QStringLiteral("num-buffers=20"), QStringLiteral("!"),
                    QStringLiteral("video/x-raw,format=YUY2"), QStringLiteral("!"),
                    QStringLiteral("fakesink")});
    QVERIFY(consumer.waitForStarted());
    // Each pass hands the still on and then runs the event loop for up to 10 ms, which the camera
    // needs to serve its consumer. The loop ends by itself, since the timeout command stops the
    // consumer after 30 s at the latest.
    while (finished.isEmpty()) {
        camera.pictureProcessed(still);
        finished.wait(10);
    }
    // Zero means that the consumer took all its 20 buffers; had the time run out, the timeout
    // command would have returned 124.
    QCOMPARE(consumer.exitCode(), 0);
    QCOMPARE(camera.framesConverted(), quint64(1));
}

// Takes the daemon away from under a running camera and brings it back. The camera must wait
// meanwhile and then offer its node again without another call of start.
void TestVirtualCamera::daemonRestartOffersTheNodeAgain()
{
    if (!PrivatePipeWire::installed())
        QSKIP("PipeWire's daemon, WirePlumber, dbus-run-session or GStreamer's pipewiresrc is not installed");
    if (!daemon) {
        daemon = std::make_unique<PrivatePipeWire>(runtime.path());
        QVERIFY(daemon->start());
    }
    VirtualCamera camera;
    camera.loopbackPaths.clear();
    QVERIFY(camera.start(plain(QSize(320, 240), QColor(30, 30, 220))));
    // Attached after the start, so it records just the changes caused by the restart.
    QSignalSpy states(&camera, &VirtualCamera::stateChanged);

    daemon->stop();
    // The loss is noticed through the event loop, so the state is polled and not read once.
    QTRY_COMPARE_WITH_TIMEOUT(camera.state(), VirtualCamera::StateWaiting, 10000);
    // The same object starts again in the same runtime folder, where the camera can find the new
    // socket.
    QVERIFY(daemon->start());
    QTRY_COMPARE_WITH_TIMEOUT(camera.state(), VirtualCamera::StateOn, 15000);
    // The state alone does not prove that frames flow; a consumer must again receive the picture
    // given at the start.
    const QImage frame = consumeFrame(runtime.path(), camera.frameSize());
    QVERIFY2(!frame.isNull(), "no frame after the daemon came back");
    QVERIFY2(near(frame.pixelColor(160, 120), QColor(30, 30, 220)),
             qPrintable(describe(frame.pixelColor(160, 120))));
    // At least the change to waiting and the one back to on; further steps between them are
    // allowed.
    QVERIFY(states.count() >= 2);
}

// Runs on the real device, if the machine has one, with the same search, conversion and write
// calls that the tests above check piece by piece or leave out.
void TestVirtualCamera::loopbackWholePath()
{
    const QString path = LoopbackDevice::find(LoopbackDevice::videoDevices());
    if (path.isEmpty())
        QSKIP("no v4l2loopback device on this machine (the kernel module is not loaded)");
    LoopbackDevice device;
    const QSize size(640, 360);
    QVERIFY2(device.open(path, FrameConverter::FormatYuyv, size), qPrintable(device.errorString()));
    // At two bytes a pixel the frame is 640 * 360 * 2 = 460800 bytes, and it must be written as
    // one whole.
    QByteArray frame(FrameConverter::frameBytes(FrameConverter::FormatYuyv, size), 0);
    QVERIFY(FrameConverter::convert(plain(size, Qt::red), FrameConverter::FormatYuyv, size,
                                    reinterpret_cast<uint8_t *>(frame.data())));
    QVERIFY2(device.write(reinterpret_cast<const uint8_t *>(frame.constData()), frame.size()),
             qPrintable(device.errorString()));
}

// Through the window: the key starts it, a consumer sees the live picture, and a turn the
// presenter makes reaches the next consumer; the key again stops it.
void TestVirtualCamera::windowOffersWhatTheClassSees()
{
    if (!PrivatePipeWire::installed())
        QSKIP("PipeWire's daemon, WirePlumber, dbus-run-session or GStreamer's pipewiresrc is not installed");
    if (!daemon) {
        daemon = std::make_unique<PrivatePipeWire>(runtime.path());
        QVERIFY(daemon->start());
    }
    SoundServer::noServer();
    // The simulated cameras are shared by the whole process, so the list is emptied here before
    // one is added and again at the end.
    FakeUvc::reset();
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    // Offering a single size leaves no doubt about the shape of the live picture.
    camera.mjpegSizes = {QSize(640, 360)};
    // Left half orange, right half blue.
    camera.picture = [](int, QSize size) {
        // The whole picture is filled with blue first and then the left half of each line with
        // orange. RGB32 stores one QRgb per pixel, which makes the cast of the scan line valid.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(0, 90, 255));
        for (int y = 0; y < size.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            std::fill(line, line + size.width() / 2, qRgb(255, 140, 0));
        }
        return picture;
    };
    FakeUvc::addCamera(camera);
    // Set before the window is built, and equal to the one size the camera offers.
    Config::setResolution(QSize(640, 360));
    auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The key must not be pressed before the first live picture is there, because the frame size
    // checked below comes from it.
    QTRY_VERIFY_WITH_TIMEOUT(window->liveCanvas->ownImage().size() == QSize(640, 360), 10000);

    // The key goes to the widget that has the focus, as it would from a keyboard, or to the window
    // when none has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                    Qt::Key_V);
    QVERIFY2(window->virtualCamera->isRunning(), qPrintable(window->virtualCamera->errorString()));
    QVERIFY(window->virtualCameraButton->isChecked());
    QCOMPARE(window->virtualCamera->frameSize(), QSize(640, 360));

    QImage frame = consumeFrame(runtime.path(), QSize(640, 360));
    QVERIFY2(!frame.isNull(), "the consumer got no frame of the window's camera");
    // Columns 160 and 480 are the middles of the two halves, far from the edge where the colours
    // blend.
    QVERIFY2(near(frame.pixelColor(160, 180), QColor(255, 140, 0), 24),
             qPrintable(describe(frame.pixelColor(160, 180))));
    QVERIFY2(near(frame.pixelColor(480, 180), QColor(0, 90, 255), 24),
             qPrintable(describe(frame.pixelColor(480, 180))));

    // A quarter turn: the halves stand one above the other, fitted into the same frame.
    QTest::mouseClick(window->rotateButton, Qt::LeftButton);
    // Compares two points of the middle column, near the top and near the bottom. Before the turn
    // both lie in the same half and are equal; after it they lie in different halves.
    const auto turned = [&] {
        const QImage shown = window->liveCanvas->currentImage();
        return !shown.isNull() &&
               shown.pixel(shown.width() / 2, shown.height() / 8) !=
                   shown.pixel(shown.width() / 2, shown.height() * 7 / 8);
    };
    // The click does not change the shown picture at once, so the next consumer starts only after
    // the turned one is on the canvas.
    QTRY_VERIFY_WITH_TIMEOUT(turned(), 10000);
    frame = consumeFrame(runtime.path(), QSize(640, 360));
    QVERIFY(!frame.isNull());
    // Turned, the picture is 360 x 640 and shrinks to about 202 x 360 in the middle of the frame.
    // Column 320 runs through it, and rows 40 and 320 lie in the upper and the lower half.
    const QColor top = frame.pixelColor(320, 40);
    const QColor bottom = frame.pixelColor(320, 320);
    // Either colour may be on top, so the test does not depend on the direction of the turn.
    QVERIFY2(near(top, QColor(255, 140, 0), 24) || near(top, QColor(0, 90, 255), 24),
             qPrintable(describe(top)));
    QVERIFY2(top != bottom && (near(bottom, QColor(255, 140, 0), 24) ||
                               near(bottom, QColor(0, 90, 255), 24)),
             qPrintable(describe(bottom)));
    // Column 20 lies in the black bar beside the upright picture.
    QVERIFY2(near(frame.pixelColor(20, 180), Qt::black, 24),
             qPrintable(describe(frame.pixelColor(20, 180))));

    // Another mode: the drawing board's white page goes out instead.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                    Qt::Key_4, Qt::ControlModifier);
    QTRY_COMPARE(window->modeCanvas(), window->drawingBoardCanvas);
    frame = consumeFrame(runtime.path(), QSize(640, 360));
    QVERIFY(!frame.isNull());
    QVERIFY2(near(frame.pixelColor(320, 180), Qt::white, 24),
             qPrintable(describe(frame.pixelColor(320, 180))));

    // The same key that started the camera must stop it, and the button must follow.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                    Qt::Key_V);
    QVERIFY(!window->virtualCamera->isRunning());
    QVERIFY(!window->virtualCameraButton->isChecked());
    // The window goes first, as it still uses the simulated camera that the reset removes.
    window.reset();
    FakeUvc::reset();
}

// The program started with --virtual-camera says in one line where the pictures go, and a
// consumer sees the simulated camera's two halves.
void TestVirtualCamera::commandLineSaysWhereItWent()
{
    if (!PrivatePipeWire::installed())
        QSKIP("PipeWire's daemon, WirePlumber, dbus-run-session or GStreamer's pipewiresrc is not installed");
    if (!daemon) {
        daemon = std::make_unique<PrivatePipeWire>(runtime.path());
        QVERIFY(daemon->start());
    }
    // A fresh home folder keeps the user's own settings out of the program and the program's files
    // out of the user's home.
    QTemporaryDir home;
    QTemporaryDir programRuntime;
    QFile::setPermissions(programRuntime.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The program's own runtime folder (its single-instance socket) is private; PipeWire's
    // socket is the test's.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), programRuntime.path());
    // PipeWire looks at this variable before XDG_RUNTIME_DIR, which is what allows the two folders
    // to differ.
    environment.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), runtime.path());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TAVOLUX_SHARECAMERA), {QStringLiteral("--virtual-camera")});
    QVERIFY(program.waitForStarted());
    QByteArray said;
    // Each poll returns just the new output, so it is added to what came before; the marker may
    // arrive in pieces.
    QTRY_VERIFY_WITH_TIMEOUT((said += program.readAllStandardError()).contains("virtual camera:"),
                             20000);
    const QByteArray line = said.mid(said.indexOf("virtual camera:")).split('\n').first();
    QVERIFY2(line.contains("Tavolux document camera"), line.constData());
    // The camera's pictures come a moment after the start; frames until then show the start
    // picture in the camera's shape.
    QImage frame;
    // Each call runs a whole consumer. The frame is kept outside the lambda, so the checks after
    // the wait can look at the last one taken.
    const auto showsTheCamera = [&] {
        frame = consumeFrame(runtime.path());
        return !frame.isNull() && near(frame.pixelColor(frame.width() / 4, frame.height() / 2),
                                       QColor(255, 140, 0), 24);
    };
    // The result is stored and checked later, so the program is ended first even when the wait has
    // failed.
    const bool shown = QTest::qWaitFor(showsTheCamera, 60000);
    program.terminate();
    program.waitForFinished(10000);
    QVERIFY2(!frame.isNull(), "no frame from the program's camera");
    QVERIFY2(shown, qPrintable(describe(frame.pixelColor(frame.width() / 4, frame.height() / 2))));
    // Checks for 16:9 without division: a frame of 1920 x 1080 gives 17280 on both sides.
    QCOMPARE(frame.width() * 9, frame.height() * 16);
    // Three quarters across lies in the right half, which must be blue in the frame whose left
    // half was orange.
    QVERIFY2(near(frame.pixelColor(frame.width() * 3 / 4, frame.height() / 2), QColor(0, 90, 255),
                  24),
             qPrintable(describe(frame.pixelColor(frame.width() * 3 / 4, frame.height() / 2))));
}

TAVOLUX_TEST_MAIN(TestVirtualCamera)
#include "test_virtualcamera.moc"
