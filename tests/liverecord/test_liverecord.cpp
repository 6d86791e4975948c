#include "canvas/imagecanvas.h"
#include "sources/livesource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/record/moviecheck.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The main window's side of the live source: it only has to offer the slot the source connects.
class Owner : public QObject
{
    Q_OBJECT

public slots:
    void handleDevicePlugIn() {}
};

const QSize liveSize(320, 240);
const QRgb cameraColour = qRgb(220, 40, 30);

FakeUvc::Camera redCamera()
{
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {liveSize};
    camera.framesPerSecond = 30;
    camera.pictureCount = 1;
    camera.picture = [](int, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(cameraColour);
        return image;
    };
    return camera;
}

} // namespace

class TestLiveRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startRecordWithoutCameraWritesNothing();
    void recordsTheProcessedLivePicture();
    void failedRecordingEndsItself();
    void movieLastsAsLongAsRecordWasHeld_data();
    void movieLastsAsLongAsRecordWasHeld();

private:
    // Puts the simulated camera on the bus and makes a live source on it; call QVERIFY(connected())
    // after it.
    void connectSource(QSize recordingResolution);
    bool connected() const { return source && source->isExist(); }

    QTemporaryDir folder;
    Owner owner;
    ImageCanvas *canvas = nullptr;
    LiveSource *source = nullptr;
};

void TestLiveRecord::initTestCase()
{
    QVERIFY(folder.isValid());
    SoundServer::noServer();
}

void TestLiveRecord::init()
{
    FakeUvc::reset();
    canvas = new ImageCanvas(nullptr);
    canvas->resize(liveSize);
}

void TestLiveRecord::cleanup()
{
    delete source;
    source = nullptr;
    delete canvas;
    canvas = nullptr;
    FakeUvc::reset();
}

void TestLiveRecord::connectSource(QSize recordingResolution)
{
    FakeUvc::addCamera(redCamera());
    source = new LiveSource(canvas, liveSize, recordingResolution, &owner);
    // The camera settles for two seconds before it is opened.
    if (!QTest::qWaitFor([this] { return connected(); }, 6000))
        qDebug() << "the simulated camera did not connect";
}

void TestLiveRecord::startRecordWithoutCameraWritesNothing()
{
    source = new LiveSource(canvas, liveSize, liveSize, &owner);
    const QString path = folder.filePath(QStringLiteral("nothing.mov"));
    source->startRecord(path);
    QTest::qWait(300);
    QVERIFY(!source->isRecording());
    QVERIFY(!QFileInfo::exists(path));
    source->stopRecord();
    QVERIFY(!QFileInfo::exists(path));
}

void TestLiveRecord::recordsTheProcessedLivePicture()
{
    REQUIRE_RECORDING_TOOLS((QStringList{"pulsesrc", "audioconvert", "audioresample", "aacparse"}));
    if (!missingElements({QStringLiteral("avenc_aac")}).isEmpty() &&
        !missingElements({QStringLiteral("voaacenc")}).isEmpty())
        QSKIP("neither avenc_aac nor voaacenc is installed");
    SoundServer server;
    if (!server.start())
        QSKIP("cannot start a PulseAudio daemon of the test's own");

    // The settings name another recording resolution; the movie has the live one all the same.
    connectSource(QSize(1920, 1080));
    QVERIFY(connected());
    QTRY_COMPARE_WITH_TIMEOUT(canvas->currentImage().size(), liveSize, 5000);
    {
        // A blue bar drawn on the right half, the left half masked, and everything negated.
        QMutexLocker locker(&canvas->mutex);
        QVERIFY(canvas->drawingLayer.size() == liveSize);
        QPainter painter(&canvas->drawingLayer);
        painter.fillRect(QRect(200, 100, 100, 20), Qt::blue);
        painter.end();
        canvas->layerDirty = true;
        canvas->maskMode = ImageCanvas::MaskLeft;
        canvas->effectMode = ImageCanvas::EffectNegative;
    }
    const QString path = folder.filePath(QStringLiteral("live.mov"));
    source->startRecord(path);
    QVERIFY(source->isRecording());
    QTest::qWait(3000);
    source->stopRecord();
    QVERIFY(!source->isRecording());

    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QVERIFY(movie.videoCaps.startsWith(QLatin1String("video/x-h264")));
    QCOMPARE(movie.size, liveSize);
    QVERIFY2(movie.audioCaps.startsWith(QLatin1String("audio/mpeg")), qPrintable(movie.report));
    QCOMPARE(movie.channels, 1);
    QCOMPARE(movie.rate, 44100);
    QVERIFY2(movie.seconds > 2.0 && movie.seconds < 3.6,
             qPrintable(QString::number(movie.seconds)));

    // The recorded picture is the one the canvas showed: the camera's colour negated, the bar
    // negated to yellow, the left half black.
    const QImage first = firstFrame(path, folder.path());
    QCOMPARE(first.size(), liveSize);
    const QRgb shown =
        qRgb(255 - qRed(cameraColour), 255 - qGreen(cameraColour), 255 - qBlue(cameraColour));
    for (const QPoint &point : {QPoint(200, 40), QPoint(300, 220)})
        QVERIFY2(near(first.pixel(point), shown),
                 qPrintable(QString::number(first.pixel(point), 16)));
    QVERIFY2(near(first.pixel(250, 110), qRgb(255, 255, 0)),
             qPrintable(QString::number(first.pixel(250, 110), 16)));
    for (const QPoint &point : {QPoint(10, 10), QPoint(100, 200)})
        QVERIFY2(near(first.pixel(point), qRgb(0, 0, 0)),
                 qPrintable(QString::number(first.pixel(point), 16)));
}

void TestLiveRecord::failedRecordingEndsItself()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    connectSource(liveSize);
    QVERIFY(connected());
    QSignalSpy ended(source, SIGNAL(recordingEnded()));
    QTemporaryDir removed;
    const QString path = removed.filePath(QStringLiteral("gone.mov"));
    QVERIFY(removed.remove());
    source->startRecord(path);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
    QVERIFY(!source->isRecording());
    QVERIFY(source->isExist());
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(source->recordingEndReason(), LiveSource::RecordingEndWriter);
    // The camera goes on streaming into the canvas.
    const int delivered = int(FakeUvc::deliveredFrames().size());
    QVERIFY(FakeUvc::waitForDelivered(delivered + 5, 3000));

    // A disk that fills up during the recording ends it the same way.
    source->startRecord(QStringLiteral("/dev/full"));
    QVERIFY(source->isRecording());
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 15000);
    QVERIFY(!source->isRecording());
    QCOMPARE(source->recordingEndReason(), LiveSource::RecordingEndDiskFull);
}

// The movie starts at the command, not once the stream and the writer have started again: its
// length is the time between the start and the stop commands, within one frame interval and the
// encoder's own latency.
void TestLiveRecord::movieLastsAsLongAsRecordWasHeld_data()
{
    QTest::addColumn<bool>("withSound");
    QTest::newRow("without microphone") << false;
    QTest::newRow("with microphone") << true;
}

void TestLiveRecord::movieLastsAsLongAsRecordWasHeld()
{
    QFETCH(bool, withSound);
    const QStringList soundElements{"pulsesrc", "audioconvert", "audioresample", "aacparse"};
    REQUIRE_RECORDING_TOOLS(withSound ? soundElements : QStringList());
    SoundServer server;
    if (withSound && !server.start())
        QSKIP("cannot start a PulseAudio daemon of the test's own");
    connectSource(liveSize);
    QVERIFY(connected());
    QTRY_COMPARE_WITH_TIMEOUT(canvas->currentImage().size(), liveSize, 5000);
    const QString path =
        folder.filePath(withSound ? QStringLiteral("held-sound.mov") : QStringLiteral("held.mov"));
    QElapsedTimer held;
    held.start();
    source->startRecord(path);
    QVERIFY(source->isRecording());
    QTest::qWait(3000);
    const double heldSeconds = held.elapsed() / 1000.0;
    source->stopRecord();
    server.stop();

    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    // The first frame shows from the command on, the last one for one interval: the movie is
    // never shorter than the time held by more than a frame interval and the encoder's latency;
    // it may be a little longer, by the sound that reached the file after the stop.
    const double frameInterval = 1.0 / 30;
    const double encoderLatency = 0.04;
    const double soundTail = 0.15;
    QVERIFY2(
        movie.seconds >= heldSeconds - frameInterval - encoderLatency &&
            movie.seconds <= heldSeconds + frameInterval + soundTail,
        qPrintable(QStringLiteral("movie %1 s, held %2 s").arg(movie.seconds).arg(heldSeconds)));
}

TAVOLUX_TEST_MAIN(TestLiveRecord)
#include "test_liverecord.moc"
