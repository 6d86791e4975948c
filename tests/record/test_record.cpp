#include "sources/platform/cameramicrophone.h"
#include "sources/platform/moviewriter.h"
#include "tests/support/testenvironment.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <csignal>
#include <vector>

namespace {

// What gst-discoverer-1.0 says about a movie file.
struct Movie
{
    bool readable = false;
    double seconds = 0;
    QString videoCaps;
    QSize size;
    QString audioCaps;
    int channels = 0;
    int rate = 0;
    // The whole report, for failure messages.
    QString report;
};

Movie discover(const QString &path)
{
    Movie movie;
    QProcess discoverer;
    discoverer.start(QStringLiteral("gst-discoverer-1.0"), {QStringLiteral("-v"), path});
    if (!discoverer.waitForFinished(60000))
        return movie;
    const QString output = QString::fromUtf8(discoverer.readAllStandardOutput());
    movie.report = output;
    const QRegularExpression duration(QStringLiteral("Duration: (\\d+):(\\d+):(\\d+\\.\\d+)"));
    const QRegularExpressionMatch time = duration.match(output);
    if (time.hasMatch())
        movie.seconds = time.captured(1).toInt() * 3600 + time.captured(2).toInt() * 60 +
                        time.captured(3).toDouble();
    // The stream sections: "video #1: caps" then indented "Width: 318" lines, and so on.
    QString section;
    for (const QString &raw : output.split('\n')) {
        const QString line = raw.trimmed();
        const QRegularExpressionMatch stream =
            QRegularExpression(QStringLiteral("^(video|audio) #\\d+: (.*)$")).match(line);
        if (stream.hasMatch()) {
            section = stream.captured(1);
            (section == QLatin1String("video") ? movie.videoCaps : movie.audioCaps) =
                stream.captured(2);
            continue;
        }
        const int colon = line.indexOf(QLatin1String(": "));
        if (colon < 0)
            continue;
        const QString key = line.left(colon);
        // "Channels: 1 (unknown layout)": the number leads.
        const int value = QRegularExpression(QStringLiteral("^\\d+"))
                              .match(line.mid(colon + 2))
                              .captured(0)
                              .toInt();
        if (section == QLatin1String("video") && key == QLatin1String("Width"))
            movie.size.setWidth(value);
        else if (section == QLatin1String("video") && key == QLatin1String("Height"))
            movie.size.setHeight(value);
        else if (section == QLatin1String("audio") && key == QLatin1String("Channels"))
            movie.channels = value;
        else if (section == QLatin1String("audio") && key == QLatin1String("Sample rate"))
            movie.rate = value;
    }
    movie.readable = discoverer.exitCode() == 0 && time.hasMatch();
    return movie;
}

// The first picture of a movie, decoded by GStreamer's own tools.
QImage firstFrame(const QString &movie, const QString &folder)
{
    const QString png = folder + QStringLiteral("/first.png");
    QFile::remove(png);
    QProcess::execute(
        QStringLiteral("gst-launch-1.0"),
        {QStringLiteral("-q"), QStringLiteral("filesrc"), QStringLiteral("location=") + movie,
         QStringLiteral("!"), QStringLiteral("qtdemux"), QStringLiteral("!"),
         QStringLiteral("h264parse"), QStringLiteral("!"), QStringLiteral("avdec_h264"),
         QStringLiteral("!"), QStringLiteral("videoconvert"), QStringLiteral("!"),
         QStringLiteral("video/x-raw,format=RGB"), QStringLiteral("!"), QStringLiteral("pngenc"),
         QStringLiteral("snapshot=true"), QStringLiteral("!"), QStringLiteral("filesink"),
         QStringLiteral("location=") + png});
    return QImage(png);
}

// The GStreamer elements among names that this machine lacks.
QStringList missingElements(const QStringList &names)
{
    QStringList missing;
    for (const QString &name : names)
        if (QProcess::execute(QStringLiteral("gst-inspect-1.0"),
                              {QStringLiteral("--exists"), name}) != 0)
            missing << name;
    return missing;
}

bool haveTool(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

#define REQUIRE_RECORDING_TOOLS(extraElements)                                                     \
    do {                                                                                           \
        if (!haveTool(QStringLiteral("gst-discoverer-1.0")) ||                                     \
            !haveTool(QStringLiteral("gst-launch-1.0")))                                           \
            QSKIP("gst-discoverer-1.0 or gst-launch-1.0 is not installed");                        \
        const QStringList missing =                                                                \
            missingElements(QStringList{"appsrc", "videoconvert", "x264enc", "h264parse", "qtmux", \
                                        "filesink", "qtdemux", "avdec_h264", "pngenc"} +           \
                            QStringList(extraElements));                                           \
        if (!missing.isEmpty())                                                                    \
            QSKIP(qPrintable("missing GStreamer elements: " + missing.join(' ')));                 \
    } while (false)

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
// how many the writer took.
int pushFor(MovieWriter &writer, const std::vector<unsigned char> &frame, const QSize &size,
            int millis)
{
    QElapsedTimer clock;
    clock.start();
    int taken = 0;
    for (int n = 0; clock.elapsed() < millis; ++n) {
        if (writer.appendFrame(frame.data(), size.width(), size.height(), nowMicros()))
            ++taken;
        const qint64 due = qint64(n + 1) * 1000 / 30;
        if (due > clock.elapsed())
            QThread::msleep(ulong(due - clock.elapsed()));
    }
    return taken;
}

bool near(QRgb actual, QRgb expected, int tolerance = 40)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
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

const QString cameraMic = QStringLiteral("Tavolux:04FC:6330");

} // namespace

// A PulseAudio daemon of the test's own, in user mode, in the test's runtime folder, with a
// silent source that carries the camera's USB ids, and a monitor that carries them too.
class SoundServer
{
public:
    ~SoundServer() { stop(); }

    bool start()
    {
        if (!haveTool(QStringLiteral("pulseaudio")))
            return false;
        const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
        qputenv("PULSE_SERVER", QFile::encodeName("unix:" + runtime + "/pulse/native"));
        const int result = QProcess::execute(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("-D"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
             QStringLiteral("--disallow-exit"),
             QStringLiteral("--load=module-native-protocol-unix"),
             QStringLiteral("--load=module-null-sink sink_name=ci_sink rate=44100 channels=1"),
             // Listed first: a monitor with the camera's ids, as a camera's own speaker has.
             QStringLiteral("--load=module-remap-source master=ci_sink.monitor "
                            "source_name=cam_monitor source_properties=\"device.class=monitor "
                            "device.vendor.id=04fc device.product.id=6330\""),
             QStringLiteral("--load=module-remap-source master=ci_sink.monitor "
                            "source_name=cam_mic source_properties=\"device.vendor.id=04fc "
                            "device.product.id=6330\"")});
        running = result == 0;
        return running;
    }

    void stop()
    {
        if (running)
            QProcess::execute(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")});
        running = false;
        noServer();
    }

    // Points the sound client at a socket where nothing listens, so that it neither finds nor
    // starts a server.
    static void noServer()
    {
        const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
        qputenv("PULSE_SERVER", QFile::encodeName("unix:" + runtime + "/no-server"));
    }

private:
    bool running = false;
};

class TestRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void modelIdentifier_data();
    void modelIdentifier();
    void noSoundServerNoMicrophone();
    void soundAndPicture();
    void framesBeforeFirstSoundAreLeftOut();
    void videoOnlyWithoutMicrophone_data();
    void videoOnlyWithoutMicrophone();
    void killedRecordingStillPlays();
    void unwritableFolderFailsToStart();
    void fullDiskEndsTheRecording();
    void lowHeaderSpaceRollsOver();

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
}

void TestRecord::soundAndPicture()
{
    REQUIRE_RECORDING_TOOLS((QStringList{"pulsesrc", "audioconvert", "audioresample", "aacparse"}));
    if (missingElements({QStringLiteral("avenc_aac")}).size() &&
        missingElements({QStringLiteral("voaacenc")}).size())
        QSKIP("neither avenc_aac nor voaacenc is installed");
    SoundServer server;
    if (!server.start())
        QSKIP("cannot start a PulseAudio daemon of the test's own");

    // The monitor of the output carries the camera's ids too and must not be taken for it.
    QStringList offered;
    const CameraMicrophone microphone = CameraMicrophone::find([&](const QString &identifier) {
        offered << identifier;
        return identifier == cameraMic;
    });
    QVERIFY2(microphone.isValid(), qPrintable(offered.join(' ')));
    QCOMPARE(microphone.identifier(), cameraMic);
    QCOMPARE(microphone.name(), QStringLiteral("Remapped Monitor of Null Output"));
    QCOMPARE(offered, QStringList{cameraMic});

    // Rows of 318 * 3 bytes, which GStreamer pads to a multiple of four.
    const QSize size(318, 238);
    const QString path = folder() + QStringLiteral("/sound.mov");
    MovieWriter writer;
    QVERIFY(writer.start(path, size, microphone));
    QVERIFY(writer.hasSound());
    QTRY_VERIFY_WITH_TIMEOUT(writer.hasTimeBase(), 5000);
    const auto frame = twoColours(size, qRgb(255, 0, 0), qRgb(0, 0, 255));
    QVERIFY(pushFor(writer, frame, size, 3000) > 60);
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
    QVERIFY2(movie.seconds > 2.5 && movie.seconds < 3.6,
             qPrintable(QString::number(movie.seconds)));
    verifyTwoColours(firstFrame(path, folder()), size, qRgb(255, 0, 0), qRgb(0, 0, 255));
}

void TestRecord::framesBeforeFirstSoundAreLeftOut()
{
    REQUIRE_RECORDING_TOOLS((QStringList{"pulsesrc", "audioconvert", "audioresample"}));
    SoundServer server;
    if (!server.start())
        QSKIP("cannot start a PulseAudio daemon of the test's own");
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
    QVERIFY(pushFor(writer, frame, size, 2000) > 40);
    QVERIFY(writer.finish());

    const Movie movie = discover(path);
    QVERIFY(movie.readable);
    QVERIFY(movie.videoCaps.startsWith(QLatin1String("video/x-h264")));
    QCOMPARE(movie.size, size);
    QVERIFY2(movie.audioCaps.isEmpty(), qPrintable(movie.audioCaps));
    QVERIFY2(movie.seconds > 1.6 && movie.seconds < 2.4,
             qPrintable(QString::number(movie.seconds)));
    verifyTwoColours(firstFrame(path, folder()), size, qRgb(255, 255, 0), qRgb(0, 0, 255));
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
    QTRY_COMPARE(told.load(), 1);
    QVERIFY(!writer.appendFrame(frame.data(), size.width(), size.height(), nowMicros()));
    QVERIFY(!writer.finish());
    QCOMPARE(told.load(), 1);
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
        if (name == QLatin1String("first.mov"))
            QVERIFY2(movie.seconds < 4.5, qPrintable(QString::number(movie.seconds)));
        total += movie.seconds;
    }
    QVERIFY2(total > 3.5, qPrintable(QString::number(total)));
}

TAVOLUX_TEST_MAIN(TestRecord)
#include "test_record.moc"
