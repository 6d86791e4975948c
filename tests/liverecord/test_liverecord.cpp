#include "app/startup.h"
#include "canvas/imagecanvas.h"
#include "sources/livesource.h"
#include "sources/platform/microphonemonitor.h"
#include "sources/platform/moviecompactor.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/record/moviecheck.h"
#include "tests/support/peakmemory.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <memory>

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

// The descriptors this process has open now.
int openFiles()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

bool pactl(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("pactl"), arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// The root mean square of a movie's sound, decoded by GStreamer's own tools; -1 when it has
// none or it cannot be decoded.
double loudness(const QString &movie, const QString &folder)
{
    const QString raw = folder + QStringLiteral("/sound.raw");
    QFile::remove(raw);
    QProcess::execute(QStringLiteral("gst-launch-1.0"),
                      {QStringLiteral("-q"), QStringLiteral("filesrc"),
                       QStringLiteral("location=") + movie, QStringLiteral("!"),
                       QStringLiteral("qtdemux"), QStringLiteral("!"), QStringLiteral("aacparse"),
                       QStringLiteral("!"), QStringLiteral("avdec_aac"), QStringLiteral("!"),
                       QStringLiteral("audioconvert"), QStringLiteral("!"),
                       QStringLiteral("audio/x-raw,format=S16LE,channels=1"), QStringLiteral("!"),
                       QStringLiteral("filesink"), QStringLiteral("location=") + raw});
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 2)
        return -1;
    const QByteArray bytes = file.readAll();
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    const qint64 count = bytes.size() / 2;
    double sum = 0;
    for (qint64 i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / count);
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
    void microphoneLostMidRecordingIsSaid();
    void manyRecordingsKeepFilesAndMemoryFlat_data();
    void manyRecordingsKeepFilesAndMemoryFlat();
    void monitorFollowsTheSoundServersSources();
    void recordsTheChosenMicrophone_data();
    void recordsTheChosenMicrophone();
    void cleanupTestCase();
    void recordingStepsOverlap();

private:
    // A sound server of the test's own with the camera's silent microphone and a second source,
    // "tone_in", that hears a 1 kHz tone at half of full scale; kept until the end of the tests.
    bool startToneServer();
    void stopToneServer();

    // Puts the simulated camera on the bus and makes a live source on it; call QVERIFY(connected())
    // after it.
    void connectSource(QSize recordingResolution);
    bool connected() const { return source && source->isExist(); }

    QTemporaryDir folder;
    std::unique_ptr<SoundServer> toneServer;
    std::unique_ptr<QProcess> tonePlayer;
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
        QSKIP(qPrintable("no sound server of the test's own: " + server.failure()));

    // The settings name another recording resolution; the movie has the live one all the same.
    connectSource(QSize(1920, 1080));
    QVERIFY(connected());
    QTRY_COMPARE_WITH_TIMEOUT(canvas->currentImage().size(), liveSize, 5000);
    {
        // A blue bar drawn on the right half, the left half masked, and everything negated.
        QMutexLocker locker(&canvas->mutex);
        QVERIFY(canvas->ensureDrawingLayer().size() == liveSize);
        QPainter painter(&canvas->drawingLayer);
        painter.fillRect(QRect(200, 100, 100, 20), Qt::blue);
        painter.end();
        canvas->layerDirty = true;
        canvas->maskMode = ImageCanvas::MaskLeft;
        canvas->effectMode = ImageCanvas::EffectNegative;
    }
    const QString path = folder.filePath(QStringLiteral("live.mov"));
    QSignalSpy saved(source, SIGNAL(recordingSaved()));
    QElapsedTimer held;
    held.start();
    source->startRecord(path);
    QVERIFY(source->isRecording());
    const int delivered = int(FakeUvc::deliveredFrames().size());
    QVERIFY(FakeUvc::waitForDelivered(delivered + 60, 20000));
    source->stopRecord();
    const double heldSeconds = held.nsecsElapsed() / 1e9;
    QVERIFY(!source->isRecording());
    QVERIFY(saved.wait(30000));

    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QVERIFY(movie.videoCaps.startsWith(QLatin1String("video/x-h264")));
    QCOMPARE(movie.size, liveSize);
    QVERIFY2(movie.audioCaps.startsWith(QLatin1String("audio/mpeg")), qPrintable(movie.report));
    QCOMPARE(movie.channels, 1);
    QCOMPARE(movie.rate, 44100);
    // As long as the recording was held: within a frame interval, and the sound that reached
    // the file after the stop.
    QVERIFY2(
        movie.seconds > heldSeconds - 2.0 / 30 && movie.seconds < heldSeconds + 0.2,
        qPrintable(QStringLiteral("movie %1 s, held %2 s").arg(movie.seconds).arg(heldSeconds)));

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
        QSKIP(qPrintable("no sound server of the test's own: " + server.failure()));
    connectSource(liveSize);
    QVERIFY(connected());
    QTRY_COMPARE_WITH_TIMEOUT(canvas->currentImage().size(), liveSize, 5000);
    const QString path =
        folder.filePath(withSound ? QStringLiteral("held-sound.mov") : QStringLiteral("held.mov"));
    QSignalSpy saved(source, SIGNAL(recordingSaved()));
    QElapsedTimer held;
    held.start();
    source->startRecord(path);
    QVERIFY(source->isRecording());
    const int delivered = int(FakeUvc::deliveredFrames().size());
    QVERIFY(FakeUvc::waitForDelivered(delivered + 90, 20000));
    source->stopRecord();
    const double heldSeconds = held.nsecsElapsed() / 1e9;
    QVERIFY(saved.wait(30000));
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

// The sound server goes away while the camera's microphone records: the recording says that it
// goes on without sound, goes on, and ends as one whole movie.
void TestLiveRecord::microphoneLostMidRecordingIsSaid()
{
    REQUIRE_RECORDING_TOOLS((QStringList{"pulsesrc", "audioconvert", "audioresample", "aacparse"}));
    SoundServer server;
    if (!server.start())
        QSKIP(qPrintable("no sound server of the test's own: " + server.failure()));
    connectSource(liveSize);
    QVERIFY(connected());
    QTRY_COMPARE_WITH_TIMEOUT(canvas->currentImage().size(), liveSize, 5000);
    const QString path = folder.filePath(QStringLiteral("lost-sound.mov"));
    QSignalSpy told(source, SIGNAL(recordingSound(int)));
    QSignalSpy saved(source, SIGNAL(recordingSaved()));
    source->startRecord(path);
    QVERIFY(!told.isEmpty() || told.wait(10000));
    QCOMPARE(told.takeFirst().at(0).toInt(), int(LiveSource::SoundRecording));
    QVERIFY(FakeUvc::waitForDelivered(int(FakeUvc::deliveredFrames().size()) + 30, 20000));

    server.stop();
    QVERIFY(!told.isEmpty() || told.wait(15000));
    QCOMPARE(told.takeFirst().at(0).toInt(), int(LiveSource::SoundLost));
    QCOMPARE(source->recordingSoundState(), LiveSource::SoundLost);
    QVERIFY(source->isRecording());
    // The picture goes on into the same movie.
    QVERIFY(FakeUvc::waitForDelivered(int(FakeUvc::deliveredFrames().size()) + 30, 20000));
    source->stopRecord();
    QVERIFY(!saved.isEmpty() || saved.wait(30000));
    QVERIFY(told.isEmpty());
    QCOMPARE(source->savedFiles(), QStringList{path});
    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QVERIFY2(movie.audioCaps.startsWith(QLatin1String("audio/mpeg")), qPrintable(movie.report));
    QVERIFY2(movie.seconds > 1.5, qPrintable(movie.report));
}

void TestLiveRecord::cleanupTestCase()
{
    stopToneServer();
}

bool TestLiveRecord::startToneServer()
{
    if (toneServer)
        return true;
    if (!haveTool(QStringLiteral("pactl")))
        return false;
    toneServer = std::make_unique<SoundServer>();
    if (!toneServer->start() ||
        !pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                QStringLiteral("sink_name=tone_out"), QStringLiteral("rate=44100"),
                QStringLiteral("channels=1")}) ||
        !pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                QStringLiteral("master=tone_out.monitor"), QStringLiteral("source_name=tone_in"),
                QStringLiteral("source_properties=device.description=Tone")})) {
        toneServer.reset();
        return false;
    }
    tonePlayer = std::make_unique<QProcess>();
    tonePlayer->start(QStringLiteral("gst-launch-1.0"),
                      {QStringLiteral("-q"), QStringLiteral("audiotestsrc"),
                       QStringLiteral("is-live=true"), QStringLiteral("freq=1000"),
                       QStringLiteral("volume=0.5"), QStringLiteral("!"),
                       QStringLiteral("audioconvert"), QStringLiteral("!"),
                       QStringLiteral("pulsesink"), QStringLiteral("device=tone_out")});
    if (!tonePlayer->waitForStarted(10000)) {
        stopToneServer();
        return false;
    }
    // The list kept for the whole run still follows an earlier test's server, which is gone;
    // the program reads it afresh the same way when a listed microphone does not start.
    MicrophoneMonitor::shared().restart();
    return true;
}

void TestLiveRecord::stopToneServer()
{
    if (tonePlayer) {
        tonePlayer->kill();
        tonePlayer->waitForFinished(10000);
    }
    tonePlayer.reset();
    toneServer.reset();
}

// Every recording start used to ask the sound server for its sources again, and without a
// sound server GStreamer's PulseAudio lookup leaves three descriptors open each time. A long
// day of recordings keeps the open files and the memory where they were after the first few.
void TestLiveRecord::manyRecordingsKeepFilesAndMemoryFlat_data()
{
    QTest::addColumn<bool>("withServer");
    QTest::newRow("no sound server") << false;
    QTest::newRow("with a microphone") << true;
}

void TestLiveRecord::manyRecordingsKeepFilesAndMemoryFlat()
{
    QFETCH(bool, withServer);
    REQUIRE_RECORDING_TOOLS(
        (QStringList{"pulsesrc", "audioconvert", "audioresample", "aacparse", "level"}));
    if (withServer && !startToneServer())
        QSKIP("cannot start a PulseAudio daemon of the test's own");
    if (!withServer) {
        stopToneServer();
        SoundServer::noServer();
    }
    // As the program's own start does.
    boundHeap();
    connectSource(liveSize);
    QVERIFY(connected());
    QTemporaryDir movies;
    QVERIFY(movies.isValid());
    const int recordings = 200;
    const int warmUp = 5;
    int filesAfterWarmUp = 0;
    qint64 memoryAfterWarmUp = 0;
    for (int n = 1; n <= recordings; ++n) {
        QSignalSpy sound(source, SIGNAL(recordingSound(int)));
        QSignalSpy saved(source, SIGNAL(recordingSaved()));
        const QString path = movies.filePath(QStringLiteral("day-%1.mov").arg(n));
        source->startRecord(path);
        QVERIFY(source->isRecording());
        // The writer starts on the recorder's thread and says so when it runs.
        QVERIFY(sound.count() == 1 || sound.wait(10000));
        QCOMPARE(sound.count(), 1);
        // Without a sound server a sound card of the machine may still offer an input.
        if (withServer)
            QCOMPARE(sound.first().first().toInt(), int(LiveSource::SoundRecording));
        QVERIFY(FakeUvc::waitForDelivered(int(FakeUvc::deliveredFrames().size()) + 3, 5000));
        source->stopRecord();
        QVERIFY(saved.count() == 1 || saved.wait(30000));
        if (n == warmUp || n == recordings) {
            // The rewrites of the finished movies run on a thread of their own; they are done
            // before anything is counted.
            QVERIFY(MovieCompactor::shared().finishPending(60000));
            // What the allocator keeps free for later (the frames held while a writer starts
            // come and go in large blocks) is given back first: the figures are what the
            // program holds.
            malloc_trim(0);
            if (n == warmUp) {
                filesAfterWarmUp = openFiles();
                memoryAfterWarmUp = residentMemoryMB();
            }
        }
        QFile::remove(path);
    }
    const int files = openFiles();
    const qint64 memory = residentMemoryMB();
    qDebug() << "open files" << filesAfterWarmUp << "->" << files << ", resident memory"
             << memoryAfterWarmUp << "->" << memory << "MB";
    // Threads and connections that come and go move the count by a few; a leak of one a
    // recording would be nearly two hundred.
    QVERIFY2(files <= filesAfterWarmUp + 10,
             qPrintable(QStringLiteral("%1 -> %2 open files").arg(filesAfterWarmUp).arg(files)));
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer holds freed memory back in quarantine, so the resident memory grows by
    // design; its leak check at the end of the program stands in for this comparison.
    Q_UNUSED(memory);
    Q_UNUSED(memoryAfterWarmUp);
#else
    QVERIFY2(memory <= memoryAfterWarmUp + 24,
             qPrintable(QStringLiteral("%1 -> %2 MB").arg(memoryAfterWarmUp).arg(memory)));
#endif
}

// The list of sources is read once and then follows the sound server's news: sources that come
// and go show without a new search, monitors of outputs never show, and the camera's microphone
// is known by its USB ids.
void TestLiveRecord::monitorFollowsTheSoundServersSources()
{
    if (!startToneServer())
        QSKIP("cannot start a PulseAudio daemon of the test's own");
    MicrophoneMonitor &monitor = MicrophoneMonitor::shared();
    auto listed = [&monitor](const QString &key) {
        const QVector<MicrophoneMonitor::Source> sources = monitor.sources();
        return std::find_if(sources.begin(), sources.end(),
                            [&key](const MicrophoneMonitor::Source &source) {
                                return source.key == key;
                            }) != sources.end();
    };
    QTRY_VERIFY_WITH_TIMEOUT(listed(QStringLiteral("source:tone_in")), 10000);
    const int starts = monitor.starts();
    bool camera = false;
    for (const MicrophoneMonitor::Source &source : monitor.sources()) {
        QVERIFY2(!source.key.endsWith(QLatin1String(".monitor")), qPrintable(source.key));
        if (source.key == QLatin1String("source:cam_mic")) {
            camera = true;
            QCOMPARE(source.modelIdentifier, cameraMic);
            QCOMPARE(source.name, QStringLiteral("Camera Microphone"));
        }
    }
    QVERIFY(camera);
    QCOMPARE(monitor.cameraMicrophone(&LiveSource::isSupportDevice).identifier(), cameraMic);

    QSignalSpy changed(&monitor, SIGNAL(sourcesChanged()));
    QProcess load;
    load.start(QStringLiteral("pactl"),
               {QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                QStringLiteral("master=tone_out.monitor"),
                QStringLiteral("source_name=usb_headset")});
    QVERIFY(load.waitForFinished(10000));
    const QString module = QString::fromUtf8(load.readAllStandardOutput()).trimmed();
    QVERIFY(!module.isEmpty());
    QVERIFY(changed.wait(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listed(QStringLiteral("source:usb_headset")), 10000);
    QVERIFY(pactl({QStringLiteral("unload-module"), module}));
    QTRY_VERIFY_WITH_TIMEOUT(!listed(QStringLiteral("source:usb_headset")), 10000);
    QVERIFY(listed(QStringLiteral("source:tone_in")));
    QCOMPARE(monitor.starts(), starts);
}

// The movie records the microphone chosen, or none: the tone source is loud in the movie and on
// the level, the camera's silent microphone is quiet on both, and a recording without sound has
// no sound track and says why.
void TestLiveRecord::recordsTheChosenMicrophone_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("defaultSource");
    QTest::addColumn<int>("sound");
    QTest::addColumn<bool>("loud");
    QTest::newRow("the camera's own")
        << MicrophoneMonitor::ChoiceCamera << "cam_mic" << int(LiveSource::SoundRecording) << false;
    QTest::newRow("another source") << "source:tone_in"
                                    << "cam_mic" << int(LiveSource::SoundRecording) << true;
    QTest::newRow("the system's default")
        << MicrophoneMonitor::ChoiceDefault << "tone_in" << int(LiveSource::SoundRecording) << true;
    QTest::newRow("no sound") << MicrophoneMonitor::ChoiceNone << "tone_in"
                              << int(LiveSource::SoundNoneChosen) << false;
    QTest::newRow("a source that is gone")
        << "source:unplugged_usb_mic"
        << "tone_in" << int(LiveSource::SoundNoMicrophone) << false;
}

void TestLiveRecord::recordsTheChosenMicrophone()
{
    QFETCH(QString, choice);
    QFETCH(QString, defaultSource);
    QFETCH(int, sound);
    QFETCH(bool, loud);
    REQUIRE_RECORDING_TOOLS((QStringList{"pulsesrc", "audioconvert", "audioresample", "aacparse",
                                         "level", "avdec_aac"}));
    if (!startToneServer())
        QSKIP("cannot start a PulseAudio daemon of the test's own");
    QVERIFY(pactl({QStringLiteral("set-default-source"), defaultSource}));

    connectSource(liveSize);
    QVERIFY(connected());
    source->setMicrophone(choice);
    QSignalSpy told(source, SIGNAL(recordingSound(int)));
    QSignalSpy levels(source, SIGNAL(soundLevel(double)));
    QSignalSpy saved(source, SIGNAL(recordingSaved()));
    const QString path =
        folder.filePath(QStringLiteral("chosen-%1.mov").arg(QTest::currentDataTag()));
    source->startRecord(path);
    QVERIFY(source->isRecording());
    QVERIFY(told.count() == 1 || told.wait(10000));
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.first().first().toInt(), sound);
    QCOMPARE(int(source->recordingSoundState()), sound);
    const bool withSound = sound == LiveSource::SoundRecording;
    // A second of pictures, and with sound ten levels or more.
    QVERIFY(FakeUvc::waitForDelivered(int(FakeUvc::deliveredFrames().size()) + 30, 10000));
    if (withSound)
        QTRY_VERIFY_WITH_TIMEOUT(levels.count() >= 10, 10000);
    source->stopRecord();
    QVERIFY(saved.wait(30000));

    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QCOMPARE(movie.audioCaps.isEmpty(), !withSound);
    if (!withSound) {
        QCOMPARE(levels.count(), 0);
        return;
    }
    double loudest = -1000;
    for (const QList<QVariant> &level : qAsConst(levels))
        loudest = std::max(loudest, level.first().toDouble());
    const double rms = loudness(path, folder.path());
    // Half of full scale is -6 dB at its peaks and an RMS of about 11600; silence is nothing.
    if (loud) {
        QVERIFY2(loudest > -12, qPrintable(QString::number(loudest)));
        QVERIFY2(rms > 4000, qPrintable(QString::number(rms)));
    } else {
        QVERIFY2(loudest < -60, qPrintable(QString::number(loudest)));
        QVERIFY2(rms >= 0 && rms < 100, qPrintable(QString::number(rms)));
    }
}

// The steps of two recordings that meet: a start while the last one finishes begins the next
// movie at once, and both play; a start under the name of a movie still being compacted is
// refused, one under another name is taken.
void TestLiveRecord::recordingStepsOverlap()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    connectSource(liveSize);
    QVERIFY(connected());
    QTRY_COMPARE_WITH_TIMEOUT(canvas->currentImage().size(), liveSize, 5000);
    QSignalSpy saved(source, SIGNAL(recordingSaved()));
    const QString first = folder.filePath(QStringLiteral("first.mov"));
    const QString second = folder.filePath(QStringLiteral("second.mov"));
    const QString third = folder.filePath(QStringLiteral("third.mov"));
    MovieCompactor::shared().setHeld(true);
    struct Release
    {
        ~Release() { MovieCompactor::shared().setHeld(false); }
    } release;

    source->startRecord(first);
    QCOMPARE(source->recordingState(), RecordingState::StateStarting);
    QVERIFY(FakeUvc::waitForDelivered(int(FakeUvc::deliveredFrames().size()) + 15, 10000));
    source->stopRecord();
    QCOMPARE(source->recordingState(), RecordingState::StateFinishing);
    // A second stop has nothing to stop.
    source->stopRecord();
    QCOMPARE(source->recordingState(), RecordingState::StateFinishing);
    source->startRecord(second);
    QVERIFY(source->isRecording());
    QCOMPARE(source->recordFile(), second);
    QVERIFY(FakeUvc::waitForDelivered(int(FakeUvc::deliveredFrames().size()) + 15, 10000));
    source->stopRecord();
    QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 2, 30000);
    for (const QString &path : {first, second}) {
        const Movie movie = discover(path);
        QVERIFY2(movie.readable, qPrintable(path + QLatin1Char(' ') + movie.report));
    }

    // The second movie's rewrite is held: it is compacting.
    QCOMPARE(source->recordingState(), RecordingState::StateCompacting);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no start while")));
    source->startRecord(second);
    QVERIFY(!source->isRecording());
    QCOMPARE(source->recordingState(), RecordingState::StateCompacting);
    source->startRecord(third);
    QVERIFY(source->isRecording());
    source->stopRecord();
    QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 3, 30000);
    MovieCompactor::shared().setHeld(false);
    QTRY_COMPARE_WITH_TIMEOUT(source->recordingState(), RecordingState::StateIdle, 60000);
    const Movie kept = discover(second);
    QVERIFY2(kept.readable, qPrintable(kept.report));
}

TAVOLUX_TEST_MAIN(TestLiveRecord)
#include "test_liverecord.moc"
