#include "sources/platform/cameramicrophone.h"
#include "sources/platform/microphonemonitor.h"
#include "sources/platform/moviecompactor.h"
#include "sources/platform/moviewriter.h"
#include "tests/record/moviecheck.h"
#include "tests/support/testenvironment.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <csignal>
#include <vector>

namespace {

// A packed RGB picture: the left half one colour, the right half another.
std::vector<unsigned char> twoColours(const QSize &size, QRgb left, QRgb right)
{
    std::vector<unsigned char> frame(size_t(size.width()) * size_t(size.height()) * 3);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb colour = x < size.width() / 2 ? left : right;
            unsigned char *pixel = &frame[(size_t(y) * size_t(size.width()) + size_t(x)) * 3];
            pixel[0] = uchar(qRed(colour));
            pixel[1] = uchar(qGreen(colour));
            pixel[2] = uchar(qBlue(colour));
        }
    return frame;
}

qint64 nowMicros()
{
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}

// Pushes frame at 30 frames a second for the given time, stamped with the wall clock; returns
// how many the writer took. spanSeconds, when given, takes the time from the first frame taken
// to the last one plus one frame interval: what the movie's picture lasts, however late this
// thread was woken.
int pushFor(MovieWriter &writer, const std::vector<unsigned char> &frame, const QSize &size,
            int millis, double *spanSeconds = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    int taken = 0;
    qint64 firstNanos = -1;
    qint64 lastNanos = 0;
    for (int n = 0; clock.elapsed() < millis; ++n) {
        const qint64 at = clock.nsecsElapsed();
        if (writer.appendFrame(frame.data(), size.width(), size.height(), nowMicros())) {
            ++taken;
            if (firstNanos < 0)
                firstNanos = at;
            lastNanos = at;
        }
        if (spanSeconds)
            *spanSeconds = taken == 0 ? 0 : (lastNanos - firstNanos) / 1e9 + 1.0 / 30;
        const qint64 due = qint64(n + 1) * 1000 / 30;
        if (due > clock.elapsed())
            QThread::msleep(ulong(due - clock.elapsed()));
    }
    return taken;
}

// Checks that image shows the two colours of twoColours() in its four quarters, away from the
// edge between them, where the encoder blurs.
void verifyTwoColours(const QImage &image, const QSize &size, QRgb left, QRgb right)
{
    QCOMPARE(image.size(), size);
    const int w = size.width(), h = size.height();
    for (int y : {h / 8, h - 1 - h / 8}) {
        QVERIFY2(near(image.pixel(w / 8, y), left), qPrintable(QString::number(y)));
        QVERIFY2(near(image.pixel(w - 1 - w / 8, y), right), qPrintable(QString::number(y)));
    }
}

// The top-level boxes of a QuickTime file, in order.
QStringList topLevelBoxes(const QString &path)
{
    QStringList boxes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return boxes;
    qint64 at = 0;
    while (at + 8 <= file.size()) {
        file.seek(at);
        const QByteArray header = file.read(16);
        quint64 size = (quint64(uchar(header[0])) << 24) | (quint64(uchar(header[1])) << 16) |
                       (quint64(uchar(header[2])) << 8) | quint64(uchar(header[3]));
        if (size == 1 && header.size() == 16) {
            size = 0;
            for (int i = 8; i < 16; ++i)
                size = size << 8 | uchar(header[i]);
        }
        boxes << QString::fromLatin1(header.mid(4, 4));
        if (size < 8)
            break;
        at += qint64(size);
    }
    return boxes;
}

// Holds every rewrite before it replaces its movie while it lives.
struct HeldCompactions
{
    HeldCompactions() { MovieCompactor::shared().setHeld(true); }
    ~HeldCompactions() { MovieCompactor::shared().setHeld(false); }
};

// The hidden files in folder that a rewrite of a movie leaves while it runs.
QStringList hiddenRewrites(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.mov.compact"), QStringLiteral(".*.mov.mdat")},
                                  QDir::Files | QDir::Hidden);
}

} // namespace

class TestRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void modelIdentifier_data();
    void modelIdentifier();
    void noSoundServerNoMicrophone();
    void soundAndPicture();
    void soundServerEndsMidRecording();
    void microphoneOnceWherePipeWireCouldListItToo();
    void framesBeforeFirstSoundAreLeftOut();
    void videoOnlyWithoutMicrophone_data();
    void videoOnlyWithoutMicrophone();
    void lastPictureLastsUntilTheStop_data();
    void lastPictureLastsUntilTheStop();
    void noFrameLeavesNoFile_data();
    void noFrameLeavesNoFile();
    void killedRecordingStillPlays();
    void unwritableFolderFailsToStart();
    void fullDiskEndsTheRecording();
    void deletedWhileRecording_data();
    void deletedWhileRecording();
    void lowHeaderSpaceRollsOver();
    void finishedMovieIsCompact_data();
    void finishedMovieIsCompact();
    void failedCompactionKeepsTheMovie();
    void finishReturnsBeforeTheRewrite();
    void sameNameRecordingIsNotReplaced();
    void leftoverRewritesAreRemoved();
    void endCancelsTheRewritesLeft();
    void killDuringFinishLeavesAWholeMovie_data();
    void killDuringFinishLeavesAWholeMovie();

private:
    QString folder() const { return temporary.path(); }
    QTemporaryDir temporary;
};

void TestRecord::initTestCase()
{
    QVERIFY(temporary.isValid());
    SoundServer::noServer();
}

void TestRecord::modelIdentifier_data()
{
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("PulseAudio form") << "04fc"
                                     << "6330"
                                     << "Tavolux:04FC:6330";
    QTest::newRow("PipeWire form") << "0x04fc"
                                   << "0x2089"
                                   << "Tavolux:04FC:2089";
    QTest::newRow("upper case") << "04FC"
                                << "6339"
                                << "Tavolux:04FC:6339";
    QTest::newRow("short number") << "4fc"
                                  << "0x10"
                                  << "Tavolux:04FC:0010";
    QTest::newRow("no vendor") << ""
                               << "6330"
                               << "";
    QTest::newRow("no product") << "04fc"
                                << ""
                                << "";
    QTest::newRow("not hexadecimal") << "04fg"
                                     << "6330"
                                     << "";
    QTest::newRow("more than 16 bits") << "104fc"
                                       << "6330"
                                       << "";
    QTest::newRow("bare prefix") << "0x"
                                 << "6330"
                                 << "";
}

void TestRecord::modelIdentifier()
{
    QFETCH(QString, vendor);
    QFETCH(QString, product);
    QFETCH(QString, identifier);
    QCOMPARE(CameraMicrophone::modelIdentifier(vendor, product), identifier);
}

void TestRecord::noSoundServerNoMicrophone()
{
    SoundServer::noServer();
    int asked = 0;
    const CameraMicrophone microphone = CameraMicrophone::find([&](const QString &) {
        ++asked;
        return true;
    });
    QVERIFY(!microphone.isValid());
    QCOMPARE(asked, 0);
    // PipeWire's provider is never started: its stop frees twice now and then.
    QVERIFY(!MicrophoneMonitor::shared().providers().contains(
        QStringLiteral("pipewiredeviceprovider")));
}

void TestRecord::soundAndPicture()
{
    REQUIRE_RECORDING_TOOLS((QStringList{"pulsesrc", "audioconvert", "audioresample", "aacparse"}));
    if (missingElements({QStringLiteral("avenc_aac")}).size() &&
        missingElements({QStringLiteral("voaacenc")}).size())
        QSKIP("neither avenc_aac nor voaacenc is installed");
    SoundServer server;
    if (!server.start())
        QSKIP(qPrintable("no sound server of the test's own: " + server.failure()));

    // The monitor of the output carries the camera's ids too and must not be taken for it.
    QStringList offered;
    const CameraMicrophone microphone = CameraMicrophone::find([&](const QString &identifier) {
        offered << identifier;
        return identifier == cameraMic;
    });
    QVERIFY2(microphone.isValid(), qPrintable(offered.join(' ')));
    QCOMPARE(microphone.identifier(), cameraMic);
    QCOMPARE(microphone.name(), QStringLiteral("Camera Microphone"));
    QCOMPARE(offered, QStringList{cameraMic});

    // Rows of 318 * 3 bytes, which GStreamer pads to a multiple of four.
    const QSize size(318, 238);
    const QString path = folder() + QStringLiteral("/sound.mov");
    MovieWriter writer;
    QVERIFY(writer.start(path, size, microphone));
    QVERIFY(writer.hasSound());
    QTRY_VERIFY_WITH_TIMEOUT(writer.hasTimeBase(), 5000);
    const auto frame = twoColours(size, qRgb(255, 0, 0), qRgb(0, 0, 255));
    double span = 0;
    QVERIFY(pushFor(writer, frame, size, 3000, &span) > 60);
    QVERIFY(writer.finish());
    QVERIFY(!writer.hasFailed());

    const Movie movie = discover(path);
    QVERIFY(movie.readable);
    QVERIFY2(movie.videoCaps.startsWith(QLatin1String("video/x-h264")),
             qPrintable(movie.videoCaps));
    QCOMPARE(movie.size, size);
    QVERIFY2(movie.audioCaps.startsWith(QLatin1String("audio/mpeg")), qPrintable(movie.audioCaps));
    QVERIFY2(movie.audioCaps.contains(QLatin1String("mpegversion=(int)4")),
             qPrintable(movie.audioCaps));
    QVERIFY2(movie.channels == 1, qPrintable(movie.report));
    QVERIFY2(movie.rate == 44100, qPrintable(movie.report));
    // As long as the pictures, within a frame interval, and the sound heard until the end
    // reached the file.
    QVERIFY2(movie.seconds > span - 2.0 / 30 && movie.seconds < span + 0.4,
             qPrintable(QStringLiteral("movie %1 s, pictures %2 s").arg(movie.seconds).arg(span)));
    verifyTwoColours(firstFrame(path, folder()), size, qRgb(255, 0, 0), qRgb(0, 0, 255));
}

// The sound server goes away while a movie with sound is written (the camera unplugged, the
// server restarted): the picture goes on into the same file, finish() comes back in its bounded
// time, and the movie plays from start to end.
void TestRecord::soundServerEndsMidRecording()
{
    REQUIRE_RECORDING_TOOLS((QStringList{"pulsesrc", "audioconvert", "audioresample", "aacparse"}));
    SoundServer server;
    if (!server.start())
        QSKIP(qPrintable("no sound server of the test's own: " + server.failure()));
    const CameraMicrophone microphone =
        CameraMicrophone::find([](const QString &identifier) { return identifier == cameraMic; });
    QVERIFY(microphone.isValid());
    const QSize size(320, 240);
    const QString path = folder() + QStringLiteral("/serverends.mov");
    MovieWriter writer;
    QVERIFY(writer.start(path, size, microphone));
    QTRY_VERIFY_WITH_TIMEOUT(writer.hasTimeBase(), 5000);
    const auto frame = twoColours(size, qRgb(255, 0, 0), qRgb(0, 0, 255));
    QVERIFY(pushFor(writer, frame, size, 1500) > 20);
    server.stop();
    double span = 0;
    QVERIFY(pushFor(writer, frame, size, 2500, &span) > 40);
    writer.finish();
    QVERIFY2(!writer.hasFailed(), "the recording ended with the microphone");
    QVERIFY(writer.lostSound());
    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QVERIFY2(movie.seconds > 3.5, qPrintable(QString::number(movie.seconds)));
    // The sound before the server went stays in the movie.
    QVERIFY2(movie.audioCaps.startsWith(QLatin1String("audio/mpeg")), qPrintable(movie.audioCaps));
}

// Where GStreamer's PipeWire plug-in is installed, PipeWire's provider lists every source that
// PulseAudio's does, and makes a sink of a virtual one such as the camera's microphone here: the
// microphone is offered once, and the movie records it.
void TestRecord::microphoneOnceWherePipeWireCouldListItToo()
{
    REQUIRE_RECORDING_TOOLS((QStringList{"pulsesrc", "audioconvert", "audioresample", "aacparse"}));
    if (!SoundServer::missingPrograms(SoundServer::KindPipeWire).isEmpty())
        QSKIP("PipeWire is not installed here");
    // The plug-in that holds the provider (its own version numbers are PipeWire's, so that
    // gst-inspect's --exists, which asks for GStreamer's, does not find it).
    QProcess inspect;
    inspect.start(QStringLiteral("gst-inspect-1.0"), {QStringLiteral("pipewiresrc")});
    if (!inspect.waitForFinished(30000) || inspect.exitStatus() != QProcess::NormalExit ||
        inspect.exitCode() != 0)
        QSKIP("GStreamer's PipeWire plug-in is not installed here");
    SoundServer server(SoundServer::KindPipeWire);
    if (!server.start())
        QSKIP(qPrintable("no sound server of the test's own: " + server.failure()));
    // This process reaches the test's PipeWire itself too, as a desktop session's programs do.
    const bool wasSet = qEnvironmentVariableIsSet("PIPEWIRE_RUNTIME_DIR");
    const QByteArray before = qgetenv("PIPEWIRE_RUNTIME_DIR");
    qputenv("PIPEWIRE_RUNTIME_DIR", QFile::encodeName(server.runtimeFolder()));
    const auto restore = qScopeGuard([wasSet, &before] {
        if (wasSet)
            qputenv("PIPEWIRE_RUNTIME_DIR", before);
        else
            qunsetenv("PIPEWIRE_RUNTIME_DIR");
        MicrophoneMonitor::shared().restart();
    });
    MicrophoneMonitor::shared().restart();
    // PipeWire's provider stays out with its daemon running too; PulseAudio's lists the source
    // through PipeWire's pulse server.
    const QStringList providers = MicrophoneMonitor::shared().providers();
    QVERIFY(!providers.contains(QStringLiteral("pipewiredeviceprovider")));
    QVERIFY(providers.contains(QStringLiteral("pulsedeviceprovider")));

    QStringList offered;
    const CameraMicrophone microphone = CameraMicrophone::find([&](const QString &identifier) {
        offered << identifier;
        return false;
    });
    QVERIFY(!microphone.isValid());
    QCOMPARE(offered, QStringList{cameraMic});
    QStringList keys;
    for (const MicrophoneMonitor::Source &source : MicrophoneMonitor::shared().sources())
        keys << source.key;
    QCOMPARE(keys.count(QStringLiteral("source:cam_mic")), 1);

    const CameraMicrophone camera =
        CameraMicrophone::find([](const QString &identifier) { return identifier == cameraMic; });
    QVERIFY(camera.isValid());
    const QSize size(320, 240);
    const QString path = folder() + QStringLiteral("/pipewire.mov");
    MovieWriter writer;
    QVERIFY(writer.start(path, size, camera));
    QVERIFY(writer.hasSound());
    QTRY_VERIFY_WITH_TIMEOUT(writer.hasTimeBase(), 5000);
    const auto frame = twoColours(size, qRgb(255, 0, 0), qRgb(0, 0, 255));
    QVERIFY(pushFor(writer, frame, size, 1000) > 15);
    QVERIFY(writer.finish());
    const Movie movie = discover(path);
    QVERIFY2(movie.audioCaps.startsWith(QLatin1String("audio/mpeg")), qPrintable(movie.report));
}

void TestRecord::framesBeforeFirstSoundAreLeftOut()
{
    REQUIRE_RECORDING_TOOLS((QStringList{"pulsesrc", "audioconvert", "audioresample"}));
    SoundServer server;
    if (!server.start())
        QSKIP(qPrintable("no sound server of the test's own: " + server.failure()));
    const CameraMicrophone microphone =
        CameraMicrophone::find([](const QString &identifier) { return identifier == cameraMic; });
    QVERIFY(microphone.isValid());

    const QSize size(320, 240);
    const QString path = folder() + QStringLiteral("/early.mov");
    const auto red = twoColours(size, qRgb(255, 0, 0), qRgb(255, 0, 0));
    const auto green = twoColours(size, qRgb(0, 255, 0), qRgb(0, 255, 0));
    const qint64 beforeStart = nowMicros();
    MovieWriter writer;
    QVERIFY(writer.start(path, size, microphone));
    // Red frames until the microphone has spoken: none of them may be taken.
    while (!writer.hasTimeBase()) {
        const bool taken = writer.appendFrame(red.data(), size.width(), size.height(), nowMicros());
        if (!writer.hasTimeBase())
            QVERIFY(!taken);
        QThread::msleep(5);
    }
    // A red frame that arrived before the recording started is older than the first sample.
    QVERIFY(!writer.appendFrame(red.data(), size.width(), size.height(), beforeStart));
    QVERIFY(pushFor(writer, green, size, 2000) > 40);
    QVERIFY(writer.finish());

    const Movie movie = discover(path);
    QVERIFY(movie.readable);
    QCOMPARE(movie.size, size);
    verifyTwoColours(firstFrame(path, folder()), size, qRgb(0, 255, 0), qRgb(0, 255, 0));
}

void TestRecord::videoOnlyWithoutMicrophone_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("640 x 480") << QSize(640, 480);
    QTest::newRow("padded rows 322 x 180") << QSize(322, 180);
}

void TestRecord::videoOnlyWithoutMicrophone()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    QFETCH(QSize, size);
    const QString path = folder() + QStringLiteral("/silent.mov");
    MovieWriter writer;
    QVERIFY(writer.start(path, size, CameraMicrophone()));
    QVERIFY(!writer.hasSound());
    const auto frame = twoColours(size, qRgb(255, 255, 0), qRgb(0, 0, 255));
    // A frame of another size is never taken.
    const auto small = twoColours(QSize(16, 16), qRgb(0, 0, 0), qRgb(0, 0, 0));
    QVERIFY(!writer.appendFrame(small.data(), 16, 16, nowMicros()));
    double span = 0;
    QVERIFY(pushFor(writer, frame, size, 2000, &span) > 40);
    QVERIFY(writer.finish());

    const Movie movie = discover(path);
    QVERIFY(movie.readable);
    QVERIFY(movie.videoCaps.startsWith(QLatin1String("video/x-h264")));
    QCOMPARE(movie.size, size);
    QVERIFY2(movie.audioCaps.isEmpty(), qPrintable(movie.audioCaps));
    QVERIFY2(qAbs(movie.seconds - span) <= 1.0 / 30 + 0.01,
             qPrintable(QStringLiteral("movie %1 s, pictures %2 s").arg(movie.seconds).arg(span)));
    verifyTwoColours(firstFrame(path, folder()), size, qRgb(255, 255, 0), qRgb(0, 0, 255));
}

// A camera that sent its last picture long before the stop (a still scene, a busy machine that
// dropped frames) still gives a movie as long as Record was held.
void TestRecord::lastPictureLastsUntilTheStop_data()
{
    QTest::addColumn<int>("stopAfterMillis");
    QTest::newRow("no stop moment") << 0;
    QTest::newRow("stop with the last picture") << 33;
    QTest::newRow("stop 0.3 s after it") << 300;
    QTest::newRow("stop 2 s after it") << 2000;
}

void TestRecord::lastPictureLastsUntilTheStop()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    QFETCH(int, stopAfterMillis);
    const QSize size(320, 240);
    const QString path = folder() + QStringLiteral("/held.mov");
    MovieWriter writer;
    QVERIFY(writer.start(path, size, CameraMicrophone()));
    const auto frame = twoColours(size, qRgb(255, 0, 0), qRgb(0, 0, 255));
    const qint64 first = nowMicros();
    const qint64 interval = 1000000 / 30;
    for (int i = 0; i < 3; ++i)
        QVERIFY(writer.appendFrame(frame.data(), size.width(), size.height(), first + i * interval,
                                   5000));
    const qint64 last = first + 2 * interval;
    QVERIFY(writer.finish(stopAfterMillis > 0 ? last + stopAfterMillis * 1000 : 0));

    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    // From the first picture to the stop, or to the last picture where no stop was given.
    const double expected = 2.0 / 30 + stopAfterMillis / 1000.0;
    QVERIFY2(
        qAbs(movie.seconds - expected) <= 1.0 / 30,
        qPrintable(QStringLiteral("movie %1 s, expected %2 s").arg(movie.seconds).arg(expected)));
}

void TestRecord::noFrameLeavesNoFile_data()
{
    QTest::addColumn<bool>("givenStart");
    QTest::newRow("time base from the first frame") << false;
    QTest::newRow("movie from a given start") << true;
}

// A recording that ends before its first frame is no movie: finish() says so, and no file is
// left that would not play.
void TestRecord::noFrameLeavesNoFile()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    QFETCH(bool, givenStart);
    const QString path = folder() + QStringLiteral("/empty.mov");
    MovieWriter writer;
    QVERIFY(writer.start(path, QSize(640, 480), CameraMicrophone(), givenStart ? nowMicros() : 0));
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!writer.finish());
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(writer.savedPaths(), QStringList());
    QVERIFY(writer.waitForCompaction(0));
    QCOMPARE(hiddenRewrites(folder()), QStringList());
}

void TestRecord::killedRecordingStillPlays()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    const QString path = folder() + QStringLiteral("/killed.mov");
    QProcess child;
    child.start(QStringLiteral(RECORD_CHILD), {path, QStringLiteral("640"), QStringLiteral("480")});
    QVERIFY(child.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine() || child.waitForReadyRead(100), 10000);
    QCOMPARE(child.readLine().trimmed(), QByteArray("recording"));
    QThread::msleep(3000);
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const Movie movie = discover(path);
    QVERIFY(movie.readable);
    QCOMPARE(movie.size, QSize(640, 480));
    QVERIFY2(movie.seconds >= 2.0, qPrintable(QString::number(movie.seconds)));
    verifyTwoColours(firstFrame(path, folder()), QSize(640, 480), qRgb(255, 0, 0), qRgb(0, 0, 255));
}

void TestRecord::unwritableFolderFailsToStart()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    QTemporaryDir removed;
    const QString path = removed.path() + QStringLiteral("/gone.mov");
    QVERIFY(removed.remove());
    MovieWriter writer;
    QVERIFY(!writer.start(path, QSize(320, 240), CameraMicrophone()));
    QVERIFY(!writer.isRecording());
    const auto frame = twoColours(QSize(320, 240), qRgb(0, 0, 0), qRgb(0, 0, 0));
    QVERIFY(!writer.appendFrame(frame.data(), 320, 240, nowMicros()));
    QVERIFY(!writer.finish());
    QVERIFY(!QFileInfo::exists(path));
}

void TestRecord::fullDiskEndsTheRecording()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full on this system");
    // Every write to /dev/full fails as on a full disk.
    std::atomic<int> told{0};
    MovieWriter writer;
    writer.setFailureHandler([&] { ++told; });
    const QSize size(640, 480);
    QVERIFY(writer.start(QStringLiteral("/dev/full"), size, CameraMicrophone()));
    const auto frame = twoColours(size, qRgb(10, 200, 30), qRgb(200, 10, 30));
    QElapsedTimer clock;
    clock.start();
    while (!writer.hasFailed() && clock.elapsed() < 10000)
        pushFor(writer, frame, size, 100);
    QVERIFY(writer.hasFailed());
    QVERIFY(writer.ranOutOfSpace());
    QTRY_COMPARE(told.load(), 1);
    QVERIFY(!writer.appendFrame(frame.data(), size.width(), size.height(), nowMicros()));
    QVERIFY(!writer.finish());
    QCOMPARE(told.load(), 1);
}

// The movie's file, or its whole folder, deleted during the recording: the movie is still saved
// whole, into the folder made again or, when that cannot be, into the rescue folder.
void TestRecord::deletedWhileRecording_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QString>("expectedFolder");
    QTest::newRow("file") << "file" << false << "own";
    QTest::newRow("folder") << "folder" << false << "own";
    // A plain file where the folder was: it cannot be made again.
    QTest::newRow("folder replaced by a file") << "folder" << true << "rescue";
}

void TestRecord::deletedWhileRecording()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    QFETCH(QString, deleted);
    QFETCH(bool, blocked);
    QFETCH(QString, expectedFolder);
    QTemporaryDir base;
    const QString own = base.filePath(QStringLiteral("videos"));
    const QString rescue = base.filePath(QStringLiteral("rescue"));
    QVERIFY(QDir().mkpath(own));
    const QString path = own + QStringLiteral("/lesson.mov");
    const QSize size(320, 240);
    MovieWriter writer;
    writer.setRescueFolder(rescue);
    QVERIFY(writer.start(path, size, CameraMicrophone()));
    const auto frame = twoColours(size, qRgb(255, 0, 0), qRgb(0, 0, 255));
    pushFor(writer, frame, size, 1000);
    if (deleted == QLatin1String("file"))
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(QDir(own).removeRecursively());
    if (blocked) {
        QFile plain(own);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    pushFor(writer, frame, size, 1500);
    QVERIFY(writer.finish());

    const QString expected =
        (expectedFolder == QLatin1String("own") ? own : rescue) + QStringLiteral("/lesson.mov");
    QCOMPARE(writer.savedPaths(), QStringList{expected});
    QVERIFY(writer.wasRescued());
    const Movie movie = discover(expected);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QCOMPARE(movie.size, size);
    // Both parts, before and after the deletion.
    QVERIFY2(movie.seconds > 2.0 && movie.seconds < 3.0,
             qPrintable(QString::number(movie.seconds)));
    verifyTwoColours(firstFrame(expected, base.path()), size, qRgb(255, 0, 0), qRgb(0, 0, 255));
}

void TestRecord::lowHeaderSpaceRollsOver()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    const QString rolling = folder() + QStringLiteral("/rolling");
    QVERIFY(QDir().mkpath(rolling));
    const QSize size(320, 240);
    const QString path = rolling + QStringLiteral("/first.mov");
    MovieWriter writer;
    writer.setReservedSeconds(3);
    QVERIFY(writer.start(path, size, CameraMicrophone()));
    const auto frame = twoColours(size, qRgb(0, 0, 255), qRgb(255, 255, 255));
    pushFor(writer, frame, size, 5000);
    const QString last = writer.currentPath();
    QVERIFY(writer.finish());
    QVERIFY(!writer.hasFailed());

    const QStringList files =
        QDir(rolling).entryList({QStringLiteral("*.mov")}, QDir::Files, QDir::Name);
    QVERIFY2(files.size() >= 2, qPrintable(files.join(' ')));
    QVERIFY(files.contains(QStringLiteral("first.mov")));
    QVERIFY(last != path);
    const QRegularExpression named(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(_\\d+)?\\.mov$"));
    double total = 0;
    for (const QString &name : files) {
        if (name != QLatin1String("first.mov"))
            QVERIFY2(named.match(name).hasMatch(), qPrintable(name));
        const Movie movie = discover(rolling + '/' + name);
        QVERIFY2(movie.readable, qPrintable(name));
        QCOMPARE(movie.size, size);
        // The first file ends before the pushing did: the writer went on in a new file instead
        // of running out of header space. (When exactly depends on the muxer's own estimate.)
        if (name == QLatin1String("first.mov"))
            QVERIFY2(movie.seconds < 5.0, qPrintable(QString::number(movie.seconds)));
        total += movie.seconds;
    }
    QVERIFY2(total > 3.5, qPrintable(QString::number(total)));
}

// A cleanly finished movie is rewritten without the space reserved for its crash-safe index:
// index in front, as large as its content, with the same streams and length.
void TestRecord::finishedMovieIsCompact_data()
{
    QTest::addColumn<bool>("withSound");
    QTest::newRow("picture only") << false;
    QTest::newRow("picture and sound") << true;
}

void TestRecord::finishedMovieIsCompact()
{
    QFETCH(bool, withSound);
    const QStringList soundElements{"pulsesrc", "audioconvert", "audioresample", "aacparse"};
    REQUIRE_RECORDING_TOOLS(withSound ? soundElements : QStringList());
    SoundServer server;
    CameraMicrophone microphone;
    if (withSound) {
        if (!server.start())
            QSKIP(qPrintable("no sound server of the test's own: " + server.failure()));
        microphone = CameraMicrophone::find(
            [](const QString &identifier) { return identifier == cameraMic; });
        QVERIFY(microphone.isValid());
    }
    const QSize size(320, 240);
    const QString path = folder() + QStringLiteral("/compact.mov");
    MovieWriter writer;
    QVERIFY(writer.start(path, size, microphone, nowMicros()));
    const auto frame = twoColours(size, qRgb(0, 255, 0), qRgb(255, 0, 255));
    pushFor(writer, frame, size, 2300);
    QVERIFY(writer.finish());
    QVERIFY(writer.waitForCompaction(60000));

    // Reserved for four hours, the crash-safe index alone took 15 MB.
    const qint64 bytes = QFileInfo(path).size();
    QVERIFY2(bytes < 1024 * 1024, qPrintable(QString::number(bytes)));
    const QStringList boxes = topLevelBoxes(path);
    QVERIFY2(boxes.indexOf(QStringLiteral("moov")) >= 0 &&
                 boxes.indexOf(QStringLiteral("moov")) < boxes.indexOf(QStringLiteral("mdat")),
             qPrintable(boxes.join(' ')));
    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QCOMPARE(movie.size, size);
    QCOMPARE(movie.audioCaps.isEmpty(), !withSound);
    QVERIFY2(movie.seconds > 2.0 && movie.seconds < 2.7,
             qPrintable(QString::number(movie.seconds)));
    verifyTwoColours(firstFrame(path, folder()), size, qRgb(0, 255, 0), qRgb(255, 0, 255));
    // Nothing is left beside it.
    QCOMPARE(
        QDir(folder()).entryList({QStringLiteral(".compact.mov*")}, QDir::Files | QDir::Hidden),
        QStringList());
}

// When the rewrite cannot be made (here its file's name is taken by a folder), the crash-safe
// movie stays as it was.
void TestRecord::failedCompactionKeepsTheMovie()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    const QString path = folder() + QStringLiteral("/kept.mov");
    QVERIFY(QDir().mkpath(folder() + QStringLiteral("/.kept.mov.compact")));
    const QSize size(320, 240);
    MovieWriter writer;
    QVERIFY(writer.start(path, size, CameraMicrophone()));
    const auto frame = twoColours(size, qRgb(255, 255, 0), qRgb(0, 0, 255));
    pushFor(writer, frame, size, 1500);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("the movie could not be compacted")));
    QVERIFY(writer.finish());
    QVERIFY(writer.waitForCompaction(60000));
    QVERIFY(QFileInfo(path).size() > 8 * 1024 * 1024);
    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QVERIFY2(movie.seconds > 1.2, qPrintable(QString::number(movie.seconds)));
}

// finish() returns with the crash-safe movie whole while its rewrite is still to come (here held
// before it replaces the movie); the movie is compacted after it, under its own name.
void TestRecord::finishReturnsBeforeTheRewrite()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    const QString path = folder() + QStringLiteral("/later.mov");
    const QSize size(320, 240);
    MovieWriter writer;
    {
        HeldCompactions held;
        QVERIFY(writer.start(path, size, CameraMicrophone()));
        const auto frame = twoColours(size, qRgb(255, 0, 0), qRgb(0, 255, 255));
        pushFor(writer, frame, size, 1500);
        QVERIFY(writer.finish());
        QCOMPARE(writer.savedPaths(), QStringList{path});
        QVERIFY(!writer.waitForCompaction(0));
        // Still the crash-safe file, with its reserved index, and it plays.
        QVERIFY(QFileInfo(path).size() > 8 * 1024 * 1024);
        const Movie movie = discover(path);
        QVERIFY2(movie.readable, qPrintable(movie.report));
        QVERIFY2(movie.seconds > 1.2, qPrintable(QString::number(movie.seconds)));
    }
    QVERIFY(writer.waitForCompaction(60000));
    const qint64 bytes = QFileInfo(path).size();
    QVERIFY2(bytes < 1024 * 1024, qPrintable(QString::number(bytes)));
    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QVERIFY2(movie.seconds > 1.2, qPrintable(QString::number(movie.seconds)));
    QCOMPARE(hiddenRewrites(folder()), QStringList());
}

// A recording that takes the name of one whose rewrite is still under way (two recordings in
// the same second) keeps its own movie: the earlier rewrite never renames its copy over it.
void TestRecord::sameNameRecordingIsNotReplaced()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    const QString shared = folder() + QStringLiteral("/shared");
    QVERIFY(QDir().mkpath(shared));
    const QString path = shared + QStringLiteral("/same.mov");
    const QSize size(320, 240);
    MovieWriter first;
    MovieWriter second;
    {
        HeldCompactions held;
        QVERIFY(first.start(path, size, CameraMicrophone()));
        pushFor(first, twoColours(size, qRgb(255, 0, 0), qRgb(0, 0, 255)), size, 500);
        QVERIFY(first.finish());
        // The first rewrite is copying or waits, its copy made, to replace the movie.
        QTRY_VERIFY(QFileInfo::exists(shared + QStringLiteral("/.same.mov.compact")));

        QVERIFY(second.start(path, size, CameraMicrophone()));
        pushFor(second, twoColours(size, qRgb(0, 255, 0), qRgb(255, 0, 255)), size, 2000);
        QVERIFY(second.finish());
        // The first rewrite was dropped as soon as the second recording took the name.
        QVERIFY(first.waitForCompaction(10000));
        QVERIFY(QFileInfo(path).size() > 8 * 1024 * 1024);
    }
    QVERIFY(second.waitForCompaction(60000));
    QCOMPARE(second.savedPaths(), QStringList{path});
    const qint64 bytes = QFileInfo(path).size();
    QVERIFY2(bytes < 1024 * 1024, qPrintable(QString::number(bytes)));
    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QVERIFY2(movie.seconds > 1.7, qPrintable(QString::number(movie.seconds)));
    verifyTwoColours(firstFrame(path, shared), size, qRgb(0, 255, 0), qRgb(255, 0, 255));
    QCOMPARE(hiddenRewrites(shared), QStringList());
}

// The hidden files that a kill during a rewrite leaves are removed when the next recording
// starts in their folder; nothing else is, and neither are those of a rewrite under way.
void TestRecord::leftoverRewritesAreRemoved()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    const QString place = folder() + QStringLiteral("/leftovers");
    QVERIFY(QDir().mkpath(place + QStringLiteral("/.folder.mov.compact")));
    const QStringList leftovers{".killed.mov.compact", ".killed.mov.mdat",
                                ".2026-01-02_03-04-05.mov.compact"};
    const QStringList others{"killed.mov.compact", ".killed.mov.compact~", ".killed.mp4.compact",
                             ".mov.compact",       ".killed.mov",          "notes.txt"};
    for (const QString &name : leftovers + others) {
        QFile file(place + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("left"), qint64(4));
    }
    const QSize size(320, 240);
    const auto frame = twoColours(size, qRgb(255, 255, 255), qRgb(0, 0, 0));
    MovieWriter running;
    MovieWriter next;
    {
        HeldCompactions held;
        QVERIFY(running.start(place + QStringLiteral("/running.mov"), size, CameraMicrophone()));
        pushFor(running, frame, size, 500);
        QVERIFY(running.finish());
        const QString underWay = place + QStringLiteral("/.running.mov.compact");
        QTRY_VERIFY(QFileInfo::exists(underWay));

        QVERIFY(next.start(place + QStringLiteral("/next.mov"), size, CameraMicrophone()));
        for (const QString &name : leftovers)
            QVERIFY2(!QFileInfo::exists(place + '/' + name), qPrintable(name));
        for (const QString &name : others)
            QVERIFY2(QFileInfo::exists(place + '/' + name), qPrintable(name));
        QVERIFY(QFileInfo(place + QStringLiteral("/.folder.mov.compact")).isDir());
        QVERIFY(QFileInfo::exists(underWay));
        pushFor(next, frame, size, 500);
        QVERIFY(next.finish());
    }
    QVERIFY(running.waitForCompaction(60000));
    QVERIFY(next.waitForCompaction(60000));
    for (const QString &name : {QStringLiteral("running.mov"), QStringLiteral("next.mov")}) {
        const qint64 bytes = QFileInfo(place + '/' + name).size();
        QVERIFY2(bytes > 0 && bytes < 1024 * 1024, qPrintable(name));
    }
    QCOMPARE(hiddenRewrites(place), QStringList());
}

// However soon after the end of a recording its process is killed, during the rewrite or
// before or after it, the file holds a whole movie.
void TestRecord::killDuringFinishLeavesAWholeMovie_data()
{
    QTest::addColumn<int>("delayMillis");
    QTest::newRow("at once") << 0;
    QTest::newRow("20 ms") << 20;
    QTest::newRow("80 ms") << 80;
}

void TestRecord::killDuringFinishLeavesAWholeMovie()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    QFETCH(int, delayMillis);
    const QString path = folder() + QStringLiteral("/finishing%1.mov").arg(delayMillis);
    QProcess child;
    child.start(QStringLiteral(RECORD_CHILD),
                {path, QStringLiteral("1280"), QStringLiteral("720"), QStringLiteral("2")});
    QVERIFY(child.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine() || child.waitForReadyRead(100), 10000);
    QCOMPARE(child.readLine().trimmed(), QByteArray("recording"));
    QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine() || child.waitForReadyRead(50), 10000);
    QCOMPARE(child.readLine().trimmed(), QByteArray("finishing"));
    QThread::msleep(ulong(delayMillis));
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));

    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QCOMPARE(movie.size, QSize(1280, 720));
    QVERIFY2(movie.seconds >= 1.0, qPrintable(QString::number(movie.seconds)));
}

// At the program's end a rewrite that does not finish in time (here one held before it replaces
// its movie) is cancelled: the crash-safe movie stays whole, and its hidden files go.
void TestRecord::endCancelsTheRewritesLeft()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    const QString place = folder() + QStringLiteral("/ending");
    QVERIFY(QDir().mkpath(place));
    const QString path = place + QStringLiteral("/last.mov");
    const QSize size(320, 240);
    MovieWriter writer;
    HeldCompactions held;
    QVERIFY(writer.start(path, size, CameraMicrophone()));
    pushFor(writer, twoColours(size, qRgb(0, 0, 255), qRgb(255, 255, 0)), size, 1500);
    QVERIFY(writer.finish());
    QTRY_VERIFY(QFileInfo::exists(place + QStringLiteral("/.last.mov.compact")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not compacted in time")));
    QVERIFY(!MovieCompactor::shared().finishPending(200));
    QVERIFY(writer.waitForCompaction(0));
    QCOMPARE(hiddenRewrites(place), QStringList());
    QVERIFY(QFileInfo(path).size() > 8 * 1024 * 1024);
    const Movie movie = discover(path);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QVERIFY2(movie.seconds > 1.2, qPrintable(QString::number(movie.seconds)));
    verifyTwoColours(firstFrame(path, place), size, qRgb(0, 0, 255), qRgb(255, 255, 0));
}

TAVOLUX_TEST_MAIN(TestRecord)
#include "test_record.moc"
