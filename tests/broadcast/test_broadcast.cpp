#include "nginxserver.h"
#include "app/config.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "mainwindow/mainwindow.h"
#include "outputs/broadcast/broadcast.h"
#include "outputs/broadcast/streamkey.h"
#include "sources/livesource.h"
#include "sources/platform/moviecompactor.h"
#include "sources/platform/moviewriter.h"
#include "sources/platform/sharedencode.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/record/moviecheck.h"
#include "tests/support/captionedbutton.h"
#include "tests/support/testenvironment.h"
#include "toolwindows/settingstoolwindow.h"
#include "widgets/imagebutton.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/stat.h>

namespace {

// What a real client finds in a stream.
struct StreamFacts
{
    QString video;
    QString audio;
    QSize size;
};

// Every line the program logs during a test, to look for secrets in.
QStringList *loggedLines = nullptr;
QtMessageHandler previousHandler = nullptr;

void keepLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (loggedLines)
        loggedLines->append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

// gst-discoverer-1.0 on uri: the codecs of the first video and audio stream and the picture's
// size; empty when nothing could be read.
StreamFacts discoverStream(const QString &uri)
{
    QProcess discoverer;
    discoverer.setProcessChannelMode(QProcess::MergedChannels);
    discoverer.start(QStringLiteral("gst-discoverer-1.0"),
                     {QStringLiteral("-t"), QStringLiteral("30"), uri});
    discoverer.waitForFinished(60000);
    const QString text = QString::fromUtf8(discoverer.readAll());
    StreamFacts facts;
    const QRegularExpression video(QStringLiteral("video #\\d+: ([^\\n]+)"));
    const QRegularExpression audio(QStringLiteral("audio #\\d+: ([^\\n]+)"));
    const QRegularExpression width(QStringLiteral("Width: (\\d+)"));
    const QRegularExpression height(QStringLiteral("Height: (\\d+)"));
    facts.video = video.match(text).captured(1).trimmed();
    facts.audio = audio.match(text).captured(1).trimmed();
    facts.size =
        QSize(width.match(text).captured(1).toInt(), height.match(text).captured(1).toInt());
    if (facts.video.isEmpty())
        qWarning().noquote() << "gst-discoverer-1.0 found no video in" << uri << text.right(600);
    return facts;
}

// A decoded picture of the live stream at uri (rtmp:// or a file), some frames after the first
// key frame; null when none came.
QImage grabFrame(const QString &uri, const QString &folder)
{
    const QDir frames(folder);
    const QString pattern = frames.filePath(QStringLiteral("frame%05d.png"));
    const QString source = uri.startsWith(QLatin1String("rtmp://"))
                               ? QStringLiteral("rtmp2src location=%1").arg(uri)
                               : QStringLiteral("filesrc location=%1").arg(uri);
    QProcess player;
    player.setProcessChannelMode(QProcess::MergedChannels);
    player.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("exec gst-launch-1.0 -q %1 ! decodebin name=d d. ! videoconvert ! "
                                 "video/x-raw,format=RGB ! pngenc snapshot=false ! multifilesink "
                                 "location=%2 max-files=3 d. ! audioconvert ! fakesink")
                      .arg(source, pattern)});
    // The tenth frame is far enough from the start; the one before the newest is whole.
    QStringList written;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && player.state() != QProcess::NotRunning) {
        written = frames.entryList({QStringLiteral("frame*.png")}, QDir::Files, QDir::Name);
        if (!written.isEmpty() && written.last() >= QLatin1String("frame00010.png"))
            break;
        player.waitForFinished(100);
    }
    player.kill();
    player.waitForFinished();
    written = frames.entryList({QStringLiteral("frame*.png")}, QDir::Files, QDir::Name);
    QImage frame;
    if (written.size() >= 2)
        frame.load(frames.filePath(written.at(written.size() - 2)));
    if (frame.isNull())
        qWarning().noquote() << "no frame from" << uri << player.readAll().right(600);
    return frame;
}

QImage filled(const QSize &size, const QColor &colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

bool nearColour(const QColor &got, const QColor &want, int tolerance = 16)
{
    return std::abs(got.red() - want.red()) <= tolerance &&
           std::abs(got.green() - want.green()) <= tolerance &&
           std::abs(got.blue() - want.blue()) <= tolerance;
}

// What is wrong with the stream at uri (rtmp:// or a file), measured against H.264 with AAC at
// size and colour in the middle of a frame; empty when nothing is.
QString streamFault(const QString &uri, const QSize &size, const QColor &colour)
{
    const bool file = !uri.startsWith(QLatin1String("rtmp://"));
    const StreamFacts facts = discoverStream(file ? QUrl::fromLocalFile(uri).toString() : uri);
    if (!facts.video.startsWith(QLatin1String("H.264")))
        return QStringLiteral("video: ") + facts.video;
    if (!facts.audio.contains(QLatin1String("AAC")))
        return QStringLiteral("audio: ") + facts.audio;
    if (facts.size != size)
        return QStringLiteral("size %1 x %2").arg(facts.size.width()).arg(facts.size.height());
    QTemporaryDir frames;
    const QImage frame = grabFrame(uri, frames.path());
    if (frame.isNull())
        return QStringLiteral("no frame");
    const QColor middle = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    if (!nearColour(middle, colour))
        return QStringLiteral("colour ") + middle.name();
    return QString();
}

// Hands picture to the broadcast as the canvas does, until the condition holds or the time is
// up (the stream wants pictures while it connects, as a camera gives them).
template <typename Condition>
bool feedUntil(Broadcast &broadcast, const QImage &picture, Condition condition, int millis = 60000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > millis)
            return false;
        broadcast.pictureProcessed(picture);
        QTest::qWait(30);
    }
    return true;
}

// A TCP relay on a loopback port to a server, which can stop passing anything on without
// closing anything, as a network that has gone does.
class StallingRelay : public QObject
{
public:
    StallingRelay(quint16 target) : target(target)
    {
        listener.listen(QHostAddress::LocalHost, 0);
        connect(&listener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = listener.nextPendingConnection()) {
                // Only a little is read ahead, so that a stalled relay holds the sender back.
                client->setReadBufferSize(64 * 1024);
                client->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 64 * 1024);
                auto *server = new QTcpSocket(client);
                server->connectToHost(QHostAddress::LocalHost, this->target);
                connect(client, &QTcpSocket::readyRead, server, [this, client, server] {
                    if (!stalled && server->state() == QAbstractSocket::ConnectedState)
                        server->write(client->readAll());
                });
                connect(server, &QTcpSocket::connected, client,
                        [client, server] { server->write(client->readAll()); });
                connect(server, &QTcpSocket::readyRead, client, [this, client, server] {
                    if (!stalled)
                        client->write(server->readAll());
                });
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
                connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            }
        });
    }
    quint16 port() const { return listener.serverPort(); }
    // Connections made from now on pass again; the stalled ones stay stalled.
    void stall(bool on)
    {
        stalled = on;
        if (!on) {
            for (QTcpSocket *client :
                 listener.findChildren<QTcpSocket *>(QString(), Qt::FindDirectChildrenOnly))
                client->abort();
        }
    }

private:
    QTcpServer listener;
    quint16 target;
    bool stalled = false;
};

// A camera's frame thread: hands picture to the broadcast (as the canvas's tap does) and then,
// while it records, the same pixels to the recording, 30 times a second, whatever the test's own
// thread waits for.
class FrameThread
{
public:
    FrameThread(Broadcast &broadcast, MovieWriter &recording, const QImage &shown,
                const QImage &recorded)
    {
        worker = std::thread([&broadcast, &recording, shown, recorded, this] {
            while (!quit) {
                broadcast.pictureProcessed(shown);
                if (recordingTakes && recording.isRecording())
                    recording.appendFrame(recorded.constBits(), recorded.width(), recorded.height(),
                                          QDateTime::currentMSecsSinceEpoch() * 1000);
                std::this_thread::sleep_for(std::chrono::milliseconds(33));
            }
        });
    }
    ~FrameThread()
    {
        quit = true;
        worker.join();
    }
    // The recording takes no more frames once this returns (the thread's next round at most).
    void stopRecording()
    {
        recordingTakes = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

private:
    std::atomic<bool> quit{false};
    std::atomic<bool> recordingTakes{true};
    std::thread worker;
};

// A window on the simulated camera, whose picture is one colour, shown and its picture in.
std::unique_ptr<MainWindow> windowOnCamera(const QColor &colour)
{
    SoundServer::noServer();
    FakeUvc::reset();
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {QSize(640, 360)};
    camera.picture = [colour](int, QSize size) { return filled(size, colour); };
    FakeUvc::addCamera(camera);
    Config::setResolution(QSize(640, 360));
    auto window = std::make_unique<MainWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    QElapsedTimer waited;
    waited.start();
    while (window->liveCanvas->ownImage().size() != QSize(640, 360) && waited.elapsed() < 10000)
        QTest::qWait(50);
    return window;
}

// Sends key to the window as the presenter does: to the widget that has the focus.
void pressKey(MainWindow *window, Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, key);
}

} // namespace

class TestBroadcast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void streamKeyFile();
    void streamKeyFromEnvironment_data();
    void streamKeyFromEnvironment();
    void loosePermissionsTightened();
    void addressWithASecretIsKeptApart_data();
    void addressWithASecretIsKeptApart();
    void addresses_data();
    void addresses();
    void backoff();

    void goesLive_data();
    void goesLive();
    void comesBackAfterServerRestart_data();
    void comesBackAfterServerRestart();
    void sharesOneEncodeWithTheRecording();
    void anotherPictureKeepsItsOwnEncode();
    void dropsWhenTheNetworkGoesSilent();
    void refusals_data();
    void refusals();
    void stopWhileServerSilent();
    void srt_data();
    void srt();
    void programGoesLive();
    void goesOnWhenTheMicrophoneStops();
    void toManyThroughRelayAndHls();
    void windowGoesLive_data();
    void windowGoesLive();
    void windowSaysTheKeyWasRejected();
    void windowRecordsAndBroadcastsFromOneEncode();

private:
    std::unique_ptr<NginxServer> server;
    QTemporaryDir scratch;
    QStringList lines;
};

// Starts a private nginx named server, or skips the test where nginx or its RTMP module is
// missing.
#define START_NGINX(server)                                                                        \
    NginxServer server;                                                                            \
    do {                                                                                           \
        QString why;                                                                               \
        if (!NginxServer::available(&why))                                                         \
            QSKIP(qPrintable(why));                                                                \
        QVERIFY2(server.start(), qPrintable(server.log()));                                        \
    } while (false)

void TestBroadcast::initTestCase()
{
    QVERIFY(scratch.isValid());
    previousHandler = qInstallMessageHandler(keepLine);
    loggedLines = &lines;
}

void TestBroadcast::cleanup()
{
    qunsetenv(StreamKey::ENVIRONMENT_VARIABLE);
    // No line of any test ever shows a key.
    for (const QString &line : qAsConst(lines)) {
        QVERIFY2(!line.contains(QLatin1String(NginxServer::RIGHT_KEY)), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String("wrongkey")), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String("s3cret")), qPrintable(line));
    }
    lines.clear();
}

void TestBroadcast::streamKeyFile()
{
    // A key saved is read back, private to the user, in a private folder, in its own file
    // and not in the settings beside it.
    const QString path = StreamKey::filePath();
    QVERIFY(!path.isEmpty());
    QVERIFY(StreamKey::save(QStringLiteral("  s3cret-key\n")));
    QCOMPARE(StreamKey::load(), QStringLiteral("s3cret-key"));
    struct stat file = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &file), 0);
    QCOMPARE(file.st_mode & 0777, 0600u);
    struct stat folder = {};
    QCOMPARE(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder), 0);
    QCOMPARE(folder.st_mode & 077, 0u);
    // Saved again over an existing key: still private, the new key only.
    QVERIFY(StreamKey::save(QStringLiteral("s3cret-two")));
    QCOMPARE(StreamKey::load(), QStringLiteral("s3cret-two"));
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &file), 0);
    QCOMPARE(file.st_mode & 0777, 0600u);
    // An empty key removes it.
    QVERIFY(StreamKey::save(QString()));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(StreamKey::load(), QString());
}

void TestBroadcast::addressWithASecretIsKeptApart_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("settings");
    QTest::newRow("no secret") << "rtmp://live.example.org/app"
                               << "rtmp://live.example.org/app";
    QTest::newRow("key typed into the address") << "rtmp://live.example.org/app/s3cret"
                                                << "rtmp://live.example.org/app/****";
    QTest::newRow("password in the address") << "rtmp://presenter:s3cret@live.example.org/app"
                                             << "rtmp://live.example.org/app";
    QTest::newRow("srt passphrase") << "srt://127.0.0.1:9000?passphrase=s3cretpass"
                                    << "srt://127.0.0.1:9000?passphrase=****";
}

// The settings file never holds a secret typed into the server's address: it holds the hidden
// form, and the address itself waits in a file only the user may read.
void TestBroadcast::addressWithASecretIsKeptApart()
{
    QFETCH(QString, address);
    QFETCH(QString, settings);
    const QString path = StreamKey::addressFilePath();
    QVERIFY(StreamKey::saveAddress(address));
    QCOMPARE(Config::broadcastAddress(), settings);
    QCOMPARE(StreamKey::loadAddress(), address);
    const bool secret = settings != address;
    QCOMPARE(QFileInfo::exists(path), secret);
    if (secret) {
        struct stat file = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &file), 0);
        QCOMPARE(file.st_mode & 0777, 0600u);
    }
    // The settings window shows the hidden form; OK with it as it stands keeps the secret.
    QVERIFY(StreamKey::saveAddress(Config::broadcastAddress()));
    QCOMPARE(StreamKey::loadAddress(), address);
    // Another address without a secret takes the file away; a file left beside another
    // address is never used for it.
    QVERIFY(StreamKey::saveAddress(QStringLiteral("rtmp://other.example.org/app")));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(StreamKey::loadAddress(), QStringLiteral("rtmp://other.example.org/app"));
    if (secret) {
        QVERIFY(StreamKey::saveToFile(path, address));
        QCOMPARE(StreamKey::loadAddress(), QStringLiteral("rtmp://other.example.org/app"));
        QVERIFY(StreamKey::saveToFile(path, QString()));
    }
    QVERIFY(StreamKey::saveAddress(QString()));
}

void TestBroadcast::streamKeyFromEnvironment_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("expected");
    QTest::newRow("saved only") << "s3cret-file" << QString() << "s3cret-file";
    QTest::newRow("environment wins") << "s3cret-file"
                                      << "s3cret-env"
                                      << "s3cret-env";
    QTest::newRow("empty environment") << "s3cret-file"
                                       << "  "
                                       << "s3cret-file";
    QTest::newRow("environment only") << QString() << "s3cret-env"
                                      << "s3cret-env";
    QTest::newRow("neither") << QString() << QString() << QString();
}

void TestBroadcast::streamKeyFromEnvironment()
{
    QFETCH(QString, saved);
    QFETCH(QString, environment);
    QFETCH(QString, expected);
    QVERIFY(StreamKey::save(saved));
    if (!environment.isNull())
        qputenv(StreamKey::ENVIRONMENT_VARIABLE, environment.toUtf8());
    QCOMPARE(StreamKey::load(), expected);
    QVERIFY(StreamKey::save(QString()));
}

void TestBroadcast::loosePermissionsTightened()
{
    // A key file copied in with the user's usual permissions is private again once read.
    const QString path = scratch.filePath(QStringLiteral("loose/streamkey"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("s3cret-loose\n");
    file.close();
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QCOMPARE(StreamKey::loadFromFile(path), QStringLiteral("s3cret-loose"));
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, 0600u);
}

void TestBroadcast::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("shown");
    QTest::newRow("rtmp and key") << "rtmp://live.example.org/app"
                                  << "s3cret"
                                  << "rtmp://live.example.org/app/s3cret"
                                  << "rtmp://live.example.org/app/****";
    QTest::newRow("trailing slash") << "rtmp://live.example.org:1935/app/"
                                    << "s3cret"
                                    << "rtmp://live.example.org:1935/app/s3cret"
                                    << "rtmp://live.example.org:1935/app/****";
    QTest::newRow("key typed into the address")
        << "rtmp://live.example.org/app/s3cret" << QString() << "rtmp://live.example.org/app/s3cret"
        << "rtmp://live.example.org/app/****";
    QTest::newRow("password in the address") << "rtmp://presenter:s3cret@live.example.org/app"
                                             << "abc"
                                             << "rtmp://presenter:s3cret@live.example.org/app/abc"
                                             << "rtmp://live.example.org/app/****";
    QTest::newRow("key with query") << "rtmp://live.example.org/app"
                                    << "s3cret?token=s3cret2"
                                    << "rtmp://live.example.org/app/s3cret?token=s3cret2"
                                    << "rtmp://live.example.org/app/****";
    QTest::newRow("srt and key") << "srt://127.0.0.1:9000"
                                 << "s3cret"
                                 << "srt://127.0.0.1:9000?streamid=s3cret"
                                 << "srt://127.0.0.1:9000?streamid=****";
    QTest::newRow("srt with its own stream id and passphrase")
        << "srt://127.0.0.1:9000?streamid=s3cret&passphrase=s3cretpass&latency=200"
        << "other"
        << "srt://127.0.0.1:9000?streamid=s3cret&passphrase=s3cretpass&latency=200"
        << "srt://127.0.0.1:9000?streamid=****&passphrase=****&latency=200";
    QTest::newRow("no address") << "s3cret"
                                << "abc"
                                << "s3cret/abc"
                                << "****";
}

void TestBroadcast::addresses()
{
    QFETCH(QString, address);
    QFETCH(QString, key);
    QFETCH(QString, location);
    QFETCH(QString, shown);
    QCOMPARE(StreamKey::fullLocation(address, key), location);
    QCOMPARE(StreamKey::hiddenAddress(address, key), shown);
    QVERIFY(!StreamKey::hiddenAddress(location, QString()).contains(QLatin1String("s3cret")));
}

void TestBroadcast::backoff()
{
    // 1, 2, 4 … seconds, never more than 30, however long the server stays away.
    const int expected[] = {1, 2, 4, 8, 16, 30, 30, 30};
    for (int attempt = 0; attempt < int(std::size(expected)); ++attempt)
        QCOMPARE(Broadcast::backoffSeconds(attempt), expected[attempt]);
    QCOMPARE(Broadcast::backoffSeconds(1000), 30);
}

void TestBroadcast::goesLive_data()
{
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("later");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<QSize>("streamSize");
    // The stream has the picture's size and shape.
    QTest::newRow("wide") << QSize(640, 360) << QSize(640, 360) << 3000 << QSize(640, 360);
    QTest::newRow("four by three, low rate")
        << QSize(480, 360) << QSize(480, 360) << 1500 << QSize(480, 360);
    // A picture of another shape later keeps its shape inside the stream's frame.
    QTest::newRow("square later") << QSize(640, 360) << QSize(360, 360) << 6000 << QSize(640, 360);
    // A camera's 4K picture goes out at 1080p.
    QTest::newRow("larger than 1080p")
        << QSize(3840, 2160) << QSize(3840, 2160) << 6000 << QSize(1920, 1080);
}

void TestBroadcast::goesLive()
{
    QFETCH(QSize, first);
    QFETCH(QSize, later);
    QFETCH(int, bitrate);
    QFETCH(QSize, streamSize);
    START_NGINX(nginx);

    const QColor orange(240, 128, 32);
    Broadcast broadcast;
    QSignalSpy states(&broadcast, &Broadcast::stateChanged);
    broadcast.pictureProcessed(filled(first, Qt::blue));
    QVERIFY(
        broadcast.start(nginx.address(QStringLiteral("live")), QStringLiteral("lesson"), bitrate));
    QCOMPARE(broadcast.state(), Broadcast::StateConnecting);
    QCOMPARE(broadcast.bitrateKbps(), bitrate);
    const QImage picture = filled(later, orange);
    QVERIFY2(
        feedUntil(broadcast, picture, [&] { return broadcast.state() == Broadcast::StateLive; }),
        qPrintable(broadcast.stateText()));
    QCOMPARE(broadcast.stateText(), QStringLiteral("Live"));
    QCOMPARE(states.first().first().value<Broadcast::State>(), Broadcast::StateConnecting);

    const QString uri = nginx.address(QStringLiteral("live/lesson"));
    StreamFacts facts;
    QTemporaryDir frames;
    QImage frame;
    // The clients run while the pictures keep coming.
    QTimer feeder;
    connect(&feeder, &QTimer::timeout, this, [&] { broadcast.pictureProcessed(picture); });
    feeder.start(30);
    facts = discoverStream(uri);
    frame = grabFrame(uri, frames.path());
    feeder.stop();

    QVERIFY2(facts.video.startsWith(QLatin1String("H.264")), qPrintable(facts.video));
    QVERIFY2(facts.audio.contains(QLatin1String("AAC")), qPrintable(facts.audio));
    QCOMPARE(facts.size, streamSize);
    QVERIFY(!frame.isNull());
    QCOMPARE(frame.size(), streamSize);
    const QColor centre = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    QVERIFY2(nearColour(centre, orange), qPrintable(centre.name()));
    const QColor edge = frame.pixelColor(4, frame.height() / 2);
    const bool bordered = double(later.width()) / later.height() <
                          double(streamSize.width()) / streamSize.height() - 0.01;
    QVERIFY2(nearColour(edge, bordered ? QColor(Qt::black) : orange), qPrintable(edge.name()));
    QVERIFY(broadcast.framesSent() > 0);

    broadcast.stop();
    QCOMPARE(broadcast.state(), Broadcast::StateOff);
    QCOMPARE(broadcast.framesSent(), 0);
}

void TestBroadcast::comesBackAfterServerRestart_data()
{
    QTest::addColumn<bool>("shared");
    // The recording's frames are other pixels than the broadcast's picture: two encodes.
    QTest::newRow("apart") << false;
    // The recording's frames are the broadcast's picture: one encode, in the recording, which
    // the broadcast's drop and its new connection leave alone.
    QTest::newRow("one encode") << true;
}

void TestBroadcast::comesBackAfterServerRestart()
{
    QFETCH(bool, shared);
    START_NGINX(nginx);
    const int before = SharedEncode::encodersRunning();
    const QColor green(40, 200, 60);
    const QImage picture = filled(QSize(320, 240), green);
    Broadcast broadcast;
    broadcast.pictureProcessed(picture);
    QVERIFY(broadcast.start(nginx.address(QStringLiteral("live")), QStringLiteral("back")));
    QVERIFY(
        feedUntil(broadcast, picture, [&] { return broadcast.state() == Broadcast::StateLive; }));

    // A recording runs beside the broadcast through the server's outage, and is whole.
    const QString moviePath = scratch.filePath(QStringLiteral("beside.mov"));
    MovieWriter recording;
    recording.setPixelLayout(shared ? MovieWriter::LayoutBgrx : MovieWriter::LayoutRgb);
    QVERIFY(recording.start(moviePath, picture.size(), CameraMicrophone()));
    const QImage rgb = shared ? picture : picture.convertToFormat(QImage::Format_RGB888);
    QTimer recorder;
    connect(&recorder, &QTimer::timeout, this, [&] {
        recording.appendFrame(rgb.constBits(), rgb.width(), rgb.height(),
                              QDateTime::currentMSecsSinceEpoch() * 1000);
    });
    recorder.start(33);
    QElapsedTimer recorded;
    recorded.start();

    nginx.stop();
    QVERIFY(feedUntil(broadcast, picture,
                      [&] { return broadcast.state() == Broadcast::StateReconnecting; }));
    QCOMPARE(broadcast.reason(), Broadcast::ReasonDropped);
    QVERIFY(broadcast.retrySeconds() >= 1);
    // The server stays away for 5 s; the pictures keep coming meanwhile and the broadcast
    // keeps trying, the server unreachable.
    QElapsedTimer away;
    away.start();
    feedUntil(broadcast, picture, [&] { return away.elapsed() >= 5000; });
    QCOMPARE(broadcast.state(), Broadcast::StateReconnecting);
    QCOMPARE(broadcast.reason(), Broadcast::ReasonUnreachable);

    QVERIFY2(nginx.start(), qPrintable(nginx.log()));
    QVERIFY2(
        feedUntil(broadcast, picture, [&] { return broadcast.state() == Broadcast::StateLive; }),
        qPrintable(broadcast.stateText()));
    const int encoders = shared ? before + 1 : before + 2;
    QVERIFY(
        feedUntil(broadcast, picture, [&] { return SharedEncode::encodersRunning() == encoders; }));
    recorder.stop();
    const double recordedSeconds = recorded.elapsed() / 1000.0;
    QVERIFY(recording.finish());
    QVERIFY(recording.waitForCompaction(60000));
    const Movie movie = discover(moviePath);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QCOMPARE(movie.size, picture.size());
    QVERIFY2(movie.seconds > recordedSeconds - 1.5, qPrintable(movie.report));

    QTimer feeder;
    connect(&feeder, &QTimer::timeout, this, [&] { broadcast.pictureProcessed(picture); });
    feeder.start(30);
    QTemporaryDir frames;
    const QImage frame = grabFrame(nginx.address(QStringLiteral("live/back")), frames.path());
    feeder.stop();
    QVERIFY(!frame.isNull());
    QVERIFY2(nearColour(frame.pixelColor(160, 120), green),
             qPrintable(frame.pixelColor(160, 120).name()));
}

// The canvas hands one picture to the outputs and then to the recording: a broadcast and a
// recording of it at the stream's size run from one encode, whichever starts first and whichever
// stops. The faults this catches: a second encoder while both run, an encoder left running with
// neither, a recording broken or cut short by the broadcast going and coming, a broadcast that
// dies (or shows nothing) when the recording under it ends.
void TestBroadcast::sharesOneEncodeWithTheRecording()
{
    REQUIRE_RECORDING_TOOLS((QStringList{"pulsesrc", "audioconvert", "audioresample", "aacparse"}));
    START_NGINX(nginx);
    SoundServer sound;
    if (!sound.start())
        QSKIP(qPrintable("no sound server of the test's own: " + sound.failure()));
    const CameraMicrophone microphone =
        CameraMicrophone::find([](const QString &identifier) { return identifier == cameraMic; });
    QVERIFY(microphone.isValid());
    const int before = SharedEncode::encodersRunning();

    const QColor teal(30, 150, 160);
    const QImage picture = filled(QSize(320, 240), teal);
    const QString moviePath = scratch.filePath(QStringLiteral("shared.mov"));
    MovieWriter recording;
    recording.setPixelLayout(MovieWriter::LayoutBgrx);
    QVERIFY(recording.start(moviePath, picture.size(), microphone));
    QCOMPARE(SharedEncode::encodersRunning(), before + 1);
    Broadcast broadcast;
    auto camera = std::make_unique<FrameThread>(broadcast, recording, picture, picture);
    QElapsedTimer recorded;
    recorded.start();
    QTRY_VERIFY_WITH_TIMEOUT(recording.hasTimeBase(), 10000);

    // The broadcast starts while the camera records: one encoder for both, and the viewers see
    // the picture.
    QVERIFY(broadcast.start(nginx.address(QStringLiteral("live")), QStringLiteral("shared")));
    QTRY_VERIFY_WITH_TIMEOUT(broadcast.state() == Broadcast::StateLive, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(SharedEncode::encodersRunning(), before + 1, 30000);
    const QString uri = nginx.address(QStringLiteral("live/shared"));
    QString fault = streamFault(uri, picture.size(), teal);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(SharedEncode::encodersRunning(), before + 1);
    QVERIFY(broadcast.framesSent() > 0);

    // Stopped and started again while the recording goes on: still one encoder.
    broadcast.stop();
    QCOMPARE(SharedEncode::encodersRunning(), before + 1);
    QVERIFY(broadcast.start(nginx.address(QStringLiteral("live")), QStringLiteral("shared")));
    QTRY_VERIFY_WITH_TIMEOUT(broadcast.state() == Broadcast::StateLive, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(SharedEncode::encodersRunning(), before + 1, 30000);
    const qint64 sharedFrames = broadcast.framesSent();
    QTRY_VERIFY_WITH_TIMEOUT(broadcast.framesSent() > sharedFrames + 30, 30000);

    // The recording ends: the broadcast stays live, now on an encoder of its own.
    QSignalSpy states(&broadcast, &Broadcast::stateChanged);
    camera->stopRecording();
    const double recordedSeconds = recorded.elapsed() / 1000.0;
    QVERIFY(recording.finish());
    QTRY_COMPARE_WITH_TIMEOUT(SharedEncode::encodersRunning(), before + 1, 30000);
    fault = streamFault(uri, picture.size(), teal);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(broadcast.state(), Broadcast::StateLive);
    QVERIFY2(states.isEmpty(), qPrintable(broadcast.stateText()));

    // A recording started under the live broadcast takes the broadcast over to its encode.
    const QString laterPath = scratch.filePath(QStringLiteral("later.mov"));
    MovieWriter later;
    later.setPixelLayout(MovieWriter::LayoutBgrx);
    QVERIFY(later.start(laterPath, picture.size(), CameraMicrophone()));
    QElapsedTimer laterHeld;
    laterHeld.start();
    camera = std::make_unique<FrameThread>(broadcast, later, picture, picture);
    QTRY_COMPARE_WITH_TIMEOUT(SharedEncode::encodersRunning(), before + 1, 30000);
    fault = streamFault(uri, picture.size(), teal);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(SharedEncode::encodersRunning(), before + 1);
    QCOMPARE(broadcast.state(), Broadcast::StateLive);
    QVERIFY2(states.isEmpty(), qPrintable(broadcast.stateText()));
    camera->stopRecording();
    const double laterSeconds = laterHeld.elapsed() / 1000.0;
    QVERIFY(later.finish());
    QVERIFY(later.waitForCompaction(60000));
    const Movie laterMovie = discover(laterPath);
    QVERIFY2(laterMovie.readable, qPrintable(laterMovie.report));
    QCOMPARE(laterMovie.size, picture.size());
    // As long as it was held, less the frames that may not have reached it at its ends.
    QVERIFY2(laterMovie.seconds > laterSeconds - 1.5, qPrintable(laterMovie.report));

    camera.reset();
    broadcast.stop();
    QTRY_COMPARE_WITH_TIMEOUT(SharedEncode::encodersRunning(), before, 30000);

    // The movie is whole, with its picture and its sound, through the broadcast's stop and start.
    QVERIFY(recording.waitForCompaction(60000));
    const Movie movie = discover(moviePath);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QVERIFY2(movie.videoCaps.startsWith(QLatin1String("video/x-h264")), qPrintable(movie.report));
    QVERIFY2(movie.audioCaps.startsWith(QLatin1String("audio/mpeg")), qPrintable(movie.report));
    QCOMPARE(movie.size, picture.size());
    QVERIFY2(movie.seconds > recordedSeconds - 1.5, qPrintable(movie.report));
    QTemporaryDir frames;
    const QImage first = firstFrame(moviePath, frames.path());
    QVERIFY(!first.isNull());
    QVERIFY(near(first.pixel(160, 120), teal.rgb()));
}

// A recording of another picture than the broadcast's (the outputs show another canvas than the
// camera's) is not shared even at the same size: the viewers see the broadcast's own picture.
void TestBroadcast::anotherPictureKeepsItsOwnEncode()
{
    START_NGINX(nginx);
    const int before = SharedEncode::encodersRunning();
    const QColor orange(240, 128, 32);
    const QImage shown = filled(QSize(320, 240), orange);
    const QImage camera = filled(QSize(320, 240), Qt::blue);
    MovieWriter recording;
    recording.setPixelLayout(MovieWriter::LayoutBgrx);
    QVERIFY(recording.start(scratch.filePath(QStringLiteral("apart.mov")), camera.size(),
                            CameraMicrophone()));
    Broadcast broadcast;
    auto frames = std::make_unique<FrameThread>(broadcast, recording, shown, camera);
    broadcast.pictureProcessed(shown);
    QVERIFY(broadcast.start(nginx.address(QStringLiteral("live")), QStringLiteral("apart")));
    QTRY_VERIFY_WITH_TIMEOUT(broadcast.state() == Broadcast::StateLive, 60000);
    const QString fault =
        streamFault(nginx.address(QStringLiteral("live/apart")), shown.size(), orange);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(SharedEncode::encodersRunning(), before + 2);
    frames->stopRecording();
    broadcast.stop();
    QVERIFY(recording.finish());
    frames.reset();
    QTRY_COMPARE_WITH_TIMEOUT(SharedEncode::encodersRunning(), before, 30000);
    QVERIFY(recording.waitForCompaction(60000));
}

void TestBroadcast::dropsWhenTheNetworkGoesSilent()
{
    // The way to the server goes silent without closing (a network gone): the broadcast takes
    // it for a drop once the connection times out, and comes back once the way is open again.
    START_NGINX(nginx);
    StallingRelay relay(nginx.rtmpPort());
    Broadcast broadcast;
    // A picture that changes everywhere at every frame, so that the stream keeps its rate.
    QImage picture(320, 240, QImage::Format_RGB32);
    quint32 seed = 1;
    auto next = [&] {
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                line[x] = 0xff000000u | (seed >> 8);
            }
        }
        broadcast.pictureProcessed(picture.copy());
    };
    auto feedNoiseUntil = [&](auto condition, int millis) {
        QElapsedTimer waited;
        waited.start();
        while (!condition() && waited.elapsed() < millis) {
            next();
            QTest::qWait(30);
        }
        return condition();
    };
    QVERIFY(broadcast.start(QStringLiteral("rtmp://127.0.0.1:%1/live").arg(relay.port()),
                            QStringLiteral("silent"), 6000));
    QVERIFY(feedNoiseUntil([&] { return broadcast.state() == Broadcast::StateLive; }, 60000));
    relay.stall(true);
    QVERIFY2(
        feedNoiseUntil([&] { return broadcast.state() == Broadcast::StateReconnecting; }, 180000),
        qPrintable(broadcast.stateText()));
    QCOMPARE(broadcast.reason(), Broadcast::ReasonDropped);
    relay.stall(false);
    QVERIFY2(feedNoiseUntil([&] { return broadcast.state() == Broadcast::StateLive; }, 120000),
             qPrintable(broadcast.stateText()));
    broadcast.stop();
}

void TestBroadcast::refusals_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("text");
    QTest::newRow("wrong key") << "guarded"
                               << "wrongkey" << true << int(Broadcast::StateFailed)
                               << int(Broadcast::ReasonKeyRejected)
                               << "Not live. The server rejected the stream key.";
    QTest::newRow("no such application")
        << "nosuchapp"
        << "rightkey" << true << int(Broadcast::StateFailed) << int(Broadcast::ReasonRefused)
        << "Not live. The server refused the stream.";
    // Nothing listens: the server may come up later, so it goes on trying.
    QTest::newRow("no server") << "live"
                               << "rightkey" << false << int(Broadcast::StateReconnecting)
                               << int(Broadcast::ReasonUnreachable)
                               << "Reconnecting… The server cannot be reached.";
    QTest::newRow("right key") << "guarded"
                               << "rightkey" << true << int(Broadcast::StateLive)
                               << int(Broadcast::ReasonNone) << "Live";
}

void TestBroadcast::refusals()
{
    QFETCH(QString, application);
    QFETCH(QString, key);
    QFETCH(bool, serverUp);
    QFETCH(int, state);
    QFETCH(int, reason);
    QFETCH(QString, text);
    START_NGINX(nginx);
    const QString address = nginx.address(application);
    if (!serverUp)
        nginx.stop();

    Broadcast broadcast;
    const QImage picture = filled(QSize(320, 240), Qt::red);
    broadcast.pictureProcessed(picture);
    QVERIFY(broadcast.start(address, key));
    QVERIFY2(
        feedUntil(broadcast, picture, [&] { return broadcast.state() == Broadcast::State(state); }),
        qPrintable(broadcast.stateText()));
    QCOMPARE(int(broadcast.reason()), reason);
    QCOMPARE(broadcast.stateText(), text);
    // The window's address never shows the key.
    QVERIFY(!broadcast.shownAddress().contains(key));
    QVERIFY(broadcast.shownAddress().endsWith(QLatin1String("/****")));
    if (broadcast.state() == Broadcast::StateFailed) {
        // A refusal is not asked again by itself.
        QTest::qWait(1500);
        QCOMPARE(int(broadcast.state()), state);
    }
    broadcast.stop();
    QCOMPARE(broadcast.state(), Broadcast::StateOff);
}

void TestBroadcast::stopWhileServerSilent()
{
    // A server that takes the connection and never answers: the broadcast waits connecting,
    // and stopping it and ending it neither waits for the server nor leaves a thread behind.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    Broadcast broadcast;
    const QImage picture = filled(QSize(320, 240), Qt::red);
    QVERIFY(broadcast.start(QStringLiteral("rtmp://127.0.0.1:%1/live").arg(silent.serverPort()),
                            QStringLiteral("quiet")));
    QVERIFY(silent.waitForNewConnection(30000));
    feedUntil(
        broadcast, picture, [&] { return false; }, 1000);
    QCOMPARE(broadcast.state(), Broadcast::StateConnecting);
    broadcast.stop();
    QCOMPARE(broadcast.state(), Broadcast::StateOff);
    // Started again at once, still against the silent server.
    QVERIFY(broadcast.start(QStringLiteral("rtmp://127.0.0.1:%1/live").arg(silent.serverPort()),
                            QStringLiteral("quiet")));
    QCOMPARE(broadcast.state(), Broadcast::StateConnecting);
}

void TestBroadcast::srt_data()
{
    QTest::addColumn<bool>("shared");
    QTest::newRow("own encode") << false;
    // A recording of the picture runs: MPEG-TS carries the recording's encoded frames, with the
    // decoder's set-up at every key frame too.
    QTest::newRow("the recording's encode") << true;
}

void TestBroadcast::srt()
{
    QFETCH(bool, shared);
    const QString transmit = QStandardPaths::findExecutable(QStringLiteral("srt-live-transmit"));
    if (transmit.isEmpty())
        QSKIP("srt-live-transmit is not installed (Debian package srt-tools)");
    // srt-live-transmit listens and writes what it receives to a file.
    const quint16 port = NginxServer::freePort();
    const QString received = scratch.filePath(QStringLiteral("received.ts"));
    QProcess listener;
    listener.setStandardOutputFile(received);
    listener.start(transmit, {QStringLiteral("-q"),
                              QStringLiteral("srt://127.0.0.1:%1?mode=listener").arg(port),
                              QStringLiteral("file://con")});
    QVERIFY(listener.waitForStarted());

    const QColor purple(150, 60, 200);
    const QImage picture = filled(QSize(640, 360), purple);
    const int before = SharedEncode::encodersRunning();
    Broadcast broadcast;
    MovieWriter recording;
    recording.setPixelLayout(MovieWriter::LayoutBgrx);
    std::unique_ptr<FrameThread> camera;
    if (shared) {
        QVERIFY(recording.start(scratch.filePath(QStringLiteral("srt.mov")), picture.size(),
                                CameraMicrophone()));
        camera = std::make_unique<FrameThread>(broadcast, recording, picture, picture);
    }
    broadcast.pictureProcessed(picture);
    // The listener may take a moment to open its port: the broadcast tries again by itself.
    QVERIFY(broadcast.start(QStringLiteral("srt://127.0.0.1:%1").arg(port), QString()));
    QVERIFY2(
        feedUntil(broadcast, picture, [&] { return broadcast.state() == Broadcast::StateLive; }),
        qPrintable(broadcast.stateText()));
    if (shared) {
        QVERIFY(feedUntil(broadcast, picture,
                          [&] { return SharedEncode::encodersRunning() == before + 1; }));
    }
    const qint64 start = QFileInfo(received).size();
    QVERIFY(feedUntil(broadcast, picture,
                      [&] { return QFileInfo(received).size() > start + 300 * 1024; }));
    if (shared)
        QCOMPARE(SharedEncode::encodersRunning(), before + 1);
    broadcast.stop();
    if (shared) {
        camera->stopRecording();
        QVERIFY(recording.finish());
        QVERIFY(recording.waitForCompaction(60000));
        camera.reset();
    }
    listener.terminate();
    listener.waitForFinished(10000);

    // With a recording, only what came from its encode is looked at: the stream from the first
    // whole TS packet after the broadcast went over to it.
    QString looked = received;
    if (shared) {
        QFile whole(received);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QVERIFY(whole.seek(start / 188 * 188));
        looked = scratch.filePath(QStringLiteral("received-shared.ts"));
        QFile tail(looked);
        QVERIFY(tail.open(QIODevice::WriteOnly));
        tail.write(whole.readAll());
    }
    const QString fault = streamFault(looked, QSize(640, 360), purple);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestBroadcast::programGoesLive()
{
    // The program with the simulated camera, told to go live on its command line, the key in
    // its environment: it says where it goes without the key, and the server has the stream.
    START_NGINX(nginx);
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QLatin1String(StreamKey::ENVIRONMENT_VARIABLE),
                       QLatin1String(NginxServer::RIGHT_KEY));
    program.setProcessEnvironment(environment);
    const QString address = nginx.address(QStringLiteral("guarded"));
    program.start(QStringLiteral(TAVOLUX_SHARECAMERA), {QStringLiteral("--broadcast"), address});
    QVERIFY(program.waitForStarted());
    QByteArray errors;
    const QByteArray said = "broadcast: going live to " + address.toUtf8() + "/****\n";
    QTRY_VERIFY_WITH_TIMEOUT((errors += program.readAllStandardError(), errors.contains(said)),
                             30000);

    const StreamFacts facts =
        discoverStream(address + QLatin1Char('/') + QLatin1String(NginxServer::RIGHT_KEY));
    QVERIFY2(facts.video.startsWith(QLatin1String("H.264")), qPrintable(facts.video));
    QVERIFY2(facts.audio.contains(QLatin1String("AAC")), qPrintable(facts.audio));
    QVERIFY(facts.size.isValid());
    QVERIFY(facts.size.width() % 2 == 0 && facts.size.height() % 2 == 0);

    program.terminate();
    QVERIFY(program.waitForFinished(30000));
    errors += program.readAllStandardError();
    const QByteArray out = program.readAllStandardOutput();
    QVERIFY2(!errors.contains(NginxServer::RIGHT_KEY), errors.constData());
    QVERIFY2(!out.contains(NginxServer::RIGHT_KEY), out.constData());
    QCOMPARE(errors.count("broadcast: "), 1);
}

void TestBroadcast::goesOnWhenTheMicrophoneStops()
{
    // The camera's microphone (a silent source with the camera's ids in a sound server of the
    // test's own) is the stream's sound; when the sound server goes away the stream goes on,
    // live again at once with a silent track.
    // The fault this catches: a stream run by the microphone's clock stalls with the sound
    // server, never says so, and then cannot even be stopped.
    QString why;
    if (!NginxServer::available(&why))
        QSKIP(qPrintable(why));
    if (missingElements({QStringLiteral("pulsesrc")}).size())
        QSKIP("pulsesrc is not installed");
    SoundServer sound;
    if (!sound.start())
        QSKIP("cannot start a PulseAudio daemon of the test's own");
    NginxServer nginx;
    QVERIFY2(nginx.start(), qPrintable(nginx.log()));

    const QImage picture = filled(QSize(320, 240), Qt::cyan);
    Broadcast broadcast;
    int asked = 0;
    broadcast.setMicrophoneMatcher([&asked](const QString &identifier) {
        ++asked;
        return identifier == cameraMic;
    });
    broadcast.pictureProcessed(picture);
    QVERIFY(broadcast.start(nginx.address(QStringLiteral("live")), QStringLiteral("mic")));
    QVERIFY2(
        feedUntil(broadcast, picture, [&] { return broadcast.state() == Broadcast::StateLive; }),
        qPrintable(broadcast.stateText()));
    QVERIFY(asked > 0);
    QTimer feeder;
    connect(&feeder, &QTimer::timeout, this, [&] { broadcast.pictureProcessed(picture); });
    feeder.start(30);
    const StreamFacts withMicrophone = discoverStream(nginx.address(QStringLiteral("live/mic")));
    QVERIFY2(withMicrophone.audio.contains(QLatin1String("AAC")), qPrintable(withMicrophone.audio));
    feeder.stop();

    QSignalSpy states(&broadcast, &Broadcast::stateChanged);
    sound.stop();
    QVERIFY2(
        feedUntil(broadcast, picture,
                  [&] { return states.count() >= 2 && broadcast.state() == Broadcast::StateLive; }),
        qPrintable(broadcast.stateText()));
    QCOMPARE(states.first().at(0).value<Broadcast::State>(), Broadcast::StateReconnecting);
    QCOMPARE(states.first().at(1).value<Broadcast::Reason>(), Broadcast::ReasonMicrophone);
    feeder.start(30);
    const StreamFacts silent = discoverStream(nginx.address(QStringLiteral("live/mic")));
    feeder.stop();
    QVERIFY2(silent.video.startsWith(QLatin1String("H.264")), qPrintable(silent.video));
    QVERIFY2(silent.audio.contains(QLatin1String("AAC")), qPrintable(silent.audio));
    broadcast.stop();

    // The microphone is still listed but its server is gone, so it does not open: a broadcast
    // started now is live without it, and never takes it for a server that cannot be reached.
    Broadcast later;
    later.setMicrophoneMatcher([](const QString &identifier) { return identifier == cameraMic; });
    QSignalSpy laterStates(&later, &Broadcast::stateChanged);
    later.pictureProcessed(picture);
    QVERIFY(later.start(nginx.address(QStringLiteral("live")), QStringLiteral("later")));
    QVERIFY2(feedUntil(later, picture, [&] { return later.state() == Broadcast::StateLive; }),
             qPrintable(later.stateText()));
    QVERIFY(laterStates.count() >= 3);
    QCOMPARE(laterStates.at(1).at(0).value<Broadcast::State>(), Broadcast::StateReconnecting);
    QCOMPARE(laterStates.at(1).at(1).value<Broadcast::Reason>(), Broadcast::ReasonMicrophone);
    later.stop();
}

void TestBroadcast::toManyThroughRelayAndHls()
{
    // The README's two configurations, each in an nginx of its own: the ingest takes the one
    // push, writes HLS for browsers and passes the stream on to the relay, whose viewers see it.
    QString why;
    if (!NginxServer::available(&why))
        QSKIP(qPrintable(why));
    const QString docs = QStringLiteral(TAVOLUX_SOURCE_DIR "/docs/broadcast/");
    NginxServer relay;
    QVERIFY2(relay.startFromFile(docs + QStringLiteral("nginx-relay.conf")),
             qPrintable(relay.log()));
    NginxServer ingest;
    QVERIFY2(ingest.startFromFile(docs + QStringLiteral("nginx-ingest.conf"), relay.rtmpPort()),
             qPrintable(ingest.log()));

    const QColor yellow(230, 210, 40);
    const QImage picture = filled(QSize(640, 360), yellow);
    Broadcast broadcast;
    broadcast.pictureProcessed(picture);
    QVERIFY(broadcast.start(ingest.address(QStringLiteral("live")), QStringLiteral("many")));
    QVERIFY2(
        feedUntil(broadcast, picture, [&] { return broadcast.state() == Broadcast::StateLive; }),
        qPrintable(broadcast.stateText()));
    QTimer feeder;
    connect(&feeder, &QTimer::timeout, this, [&] { broadcast.pictureProcessed(picture); });
    feeder.start(30);

    // A viewer of the relay.
    const QString relayed = relay.address(QStringLiteral("live/many"));
    const QString fault = streamFault(relayed, QSize(640, 360), yellow);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // A browser of the ingest: the playlist and a fragment over HTTP.
    QNetworkAccessManager network;
    const QString base = QStringLiteral("http://127.0.0.1:%1/hls/").arg(ingest.httpPort());
    QByteArray playlist;
    QTRY_VERIFY_WITH_TIMEOUT(
        (
            playlist =
                [&] {
                    std::unique_ptr<QNetworkReply> reply(
                        network.get(QNetworkRequest(QUrl(base + QStringLiteral("many.m3u8")))));
                    QSignalSpy done(reply.get(), &QNetworkReply::finished);
                    done.wait(10000);
                    return reply->error() == QNetworkReply::NoError ? reply->readAll()
                                                                    : QByteArray();
                }(),
            playlist.contains(".ts")),
        60000);
    feeder.stop();
    QVERIFY(playlist.startsWith("#EXTM3U"));
    QByteArray fragmentName;
    for (const QByteArray &line : playlist.split('\n')) {
        if (line.endsWith(".ts"))
            fragmentName = line;
    }
    std::unique_ptr<QNetworkReply> reply(
        network.get(QNetworkRequest(QUrl(base + QString::fromLatin1(fragmentName)))));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    QVERIFY(done.wait(20000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
             QStringLiteral("video/mp2t"));
    const QString fragment = scratch.filePath(QStringLiteral("fragment.ts"));
    QFile file(fragment);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reply->readAll());
    file.close();
    const StreamFacts fragmentFacts = discoverStream(QUrl::fromLocalFile(fragment).toString());
    QVERIFY2(fragmentFacts.video.startsWith(QLatin1String("H.264")),
             qPrintable(fragmentFacts.video));
    QCOMPARE(fragmentFacts.size, QSize(640, 360));
    broadcast.stop();
}

TAVOLUX_TEST_MAIN(TestBroadcast)
// From the window, by key B or by a click on its button: the button lights, the picture says
// "Live", viewers see the camera's picture, and the same key or click ends it.
void TestBroadcast::windowGoesLive_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("key B") << true;
    QTest::newRow("click on the button") << false;
}

void TestBroadcast::windowGoesLive()
{
    QFETCH(bool, byKey);
    START_NGINX(nginx);
    const QColor orange(240, 128, 32);
    auto window = windowOnCamera(orange);
    QVERIFY(window);
    Config::setBroadcastAddress(nginx.address(QStringLiteral("guarded")));
    Config::setBroadcastBitrate(1500);
    QVERIFY(StreamKey::save(QLatin1String(NginxServer::RIGHT_KEY)));
    Broadcast *broadcast = window->findChild<Broadcast *>(QStringLiteral("broadcast"));
    QCOMPARE(broadcast, window->broadcast);
    QVERIFY(window->broadcastButton->toolTip().startsWith(QLatin1String("Broadcast (B)")));

    QSignalSpy states(broadcast, &Broadcast::stateChanged);
    if (byKey)
        pressKey(window.get(), Qt::Key_B);
    else
        QTest::mouseClick(window->broadcastButton, Qt::LeftButton);
    QVERIFY(!states.isEmpty());
    QCOMPARE(states.first().first().value<Broadcast::State>(), Broadcast::StateConnecting);
    QVERIFY(window->broadcastButton->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(broadcast->state(), Broadcast::StateLive, 60000);
    QCOMPARE(broadcast->bitrateKbps(), 1500);
    QVERIFY(window->broadcastButton->isChecked());
    QCOMPARE(window->osdProcessors.value(window->modeCanvas())->flashNotice(),
             QStringLiteral("Broadcast: Live"));
    const QString tip = window->broadcastButton->toolTip();
    QVERIFY2(tip.contains(QLatin1String("Broadcast: Live")), qPrintable(tip));
    QVERIFY2(tip.contains(QLatin1String("/guarded/****")), qPrintable(tip));
    QVERIFY(!tip.contains(QLatin1String(NginxServer::RIGHT_KEY)));

    const QString uri =
        nginx.address(QStringLiteral("guarded/") + QLatin1String(NginxServer::RIGHT_KEY));
    const QString fault = streamFault(uri, QSize(640, 360), orange);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    if (byKey)
        pressKey(window.get(), Qt::Key_B);
    else
        QTest::mouseClick(window->broadcastButton, Qt::LeftButton);
    QCOMPARE(broadcast->state(), Broadcast::StateOff);
    QVERIFY(!window->broadcastButton->isChecked());
    QCOMPARE(window->broadcastButton->badge(), QString());
    window.reset();
    FakeUvc::reset();
}

// The server and a wrong key entered in the settings window: the key is kept in its own file
// and never shown, and the window says in plain words that the server rejected it, while the
// picture goes on. Without a server entered, key B opens the settings window.
void TestBroadcast::windowSaysTheKeyWasRejected()
{
    START_NGINX(nginx);
    auto window = windowOnCamera(QColor(40, 160, 90));
    QVERIFY(window);
    Config::setBroadcastAddress(QString());
    StreamKey::save(QString());

    pressKey(window.get(), Qt::Key_B);
    auto *settings = qobject_cast<SettingsToolWindow *>(window->toolWindow);
    QVERIFY(settings);
    QVERIFY(settings->isVisible());
    QCOMPARE(window->broadcast->state(), Broadcast::StateOff);
    QVERIFY(!window->broadcastButton->isChecked());
    QCOMPARE(settings->broadcastStateLabel->text(), QStringLiteral("Off"));

    const QString address = nginx.address(QStringLiteral("guarded"));
    QTest::keyClicks(settings->broadcastAddressEdit, address);
    QTest::keyClicks(settings->streamKeyEdit, QStringLiteral("wrongkey"));
    QCOMPARE(settings->streamKeyEdit->echoMode(), QLineEdit::Password);
    QComboBox *bitrates = settings->broadcastBitrateCombo;
    QCOMPARE(bitrates->count(), 3);
    QCOMPARE(bitrates->itemText(0), QStringLiteral("1.5 Mbit/s"));
    bitrates->setCurrentIndex(bitrates->findText(QStringLiteral("6 Mbit/s")));
    settings->broadcastCombo->setCurrentIndex(1);
    QSignalSpy states(window->broadcast, &Broadcast::stateChanged);
    QTest::mouseClick(captionedButton(settings, QStringLiteral("OK")), Qt::LeftButton);
    QCOMPARE(Config::broadcastAddress(), address);
    QCOMPARE(Config::broadcastBitrate(), 6000);
    QCOMPARE(window->broadcast->bitrateKbps(), 6000);
    QCOMPARE(StreamKey::loadFromFile(StreamKey::filePath()), QStringLiteral("wrongkey"));
    struct stat keyFile = {};
    QCOMPARE(::stat(QFile::encodeName(StreamKey::filePath()).constData(), &keyFile), 0);
    QCOMPARE(keyFile.st_mode & 0777, mode_t(0600));
    QVERIFY(!states.isEmpty());
    QVERIFY(window->broadcastButton->isChecked());

    QTRY_COMPARE_WITH_TIMEOUT(window->broadcast->state(), Broadcast::StateFailed, 60000);
    QCOMPARE(window->broadcast->reason(), Broadcast::ReasonKeyRejected);
    QVERIFY(!window->broadcastButton->isChecked());
    QCOMPARE(window->broadcastButton->badge(), QStringLiteral("!"));
    auto *box = window->findChild<QMessageBox *>(QStringLiteral("broadcastFailure"));
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Error"));
    QVERIFY2(box->text().startsWith(
                 QLatin1String("Broadcast: Not live. The server rejected the stream key.")),
             qPrintable(box->text()));
    QVERIFY2(box->text().contains(address + QLatin1String("/****")), qPrintable(box->text()));
    // The message holds nothing up: the camera's pictures go on.
    QSignalSpy frames(window->liveCanvas, &ImageCanvas::updateFromWorker);
    QVERIFY(!frames.isEmpty() || frames.wait(10000));

    // The settings window says it too, and shows the key as nothing but a saved one.
    QTest::mouseClick(window->settingsButton, Qt::LeftButton);
    settings = qobject_cast<SettingsToolWindow *>(window->toolWindow);
    QVERIFY(settings);
    QVERIFY(settings->streamKeyEdit->text().isEmpty());
    QCOMPARE(settings->streamKeyEdit->placeholderText(), QStringLiteral("saved, type to replace"));
    QCOMPARE(settings->broadcastCombo->currentText(), QStringLiteral("Off"));
    const QString said = settings->broadcastStateLabel->text();
    QVERIFY2(said.startsWith(QLatin1String("Not live. The server rejected the stream key.")),
             qPrintable(said));
    QVERIFY(!said.contains(QLatin1String("wrongkey")));
    box->close();
    window.reset();
    FakeUvc::reset();
}

// The window records the camera and broadcasts it: the canvas hands one picture to the outputs
// and to the recording, so one encoder runs for both; the recording's end leaves the broadcast
// live, and its end leaves no encoder running. The fault this catches: the program's own wiring
// (the live source's frames, the outputs' tap) handing the two different pixels, so that the
// sharing of the writers never happens in the program.
void TestBroadcast::windowRecordsAndBroadcastsFromOneEncode()
{
    START_NGINX(nginx);
    const int before = SharedEncode::encodersRunning();
    const QColor violet(140, 70, 210);
    auto window = windowOnCamera(violet);
    QVERIFY(window);
    const QString movies = scratch.filePath(QStringLiteral("window movies"));
    QVERIFY(QDir().mkpath(movies));
    Config::setRecordPath(movies);
    Config::setBroadcastAddress(nginx.address(QStringLiteral("live")));
    QVERIFY(StreamKey::save(QStringLiteral("window")));

    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(window->liveSource->isRecording());
    QTest::mouseClick(window->broadcastButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window->broadcast->state(), Broadcast::StateLive, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(SharedEncode::encodersRunning(), before + 1, 30000);
    const QString uri = nginx.address(QStringLiteral("live/window"));
    QString fault = streamFault(uri, QSize(640, 360), violet);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(SharedEncode::encodersRunning(), before + 1);

    QSignalSpy saved(window->liveSource, SIGNAL(recordingSaved()));
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(!saved.isEmpty() || saved.wait(30000));
    QTRY_COMPARE_WITH_TIMEOUT(SharedEncode::encodersRunning(), before + 1, 30000);
    fault = streamFault(uri, QSize(640, 360), violet);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(window->broadcast->state(), Broadcast::StateLive);

    QTest::mouseClick(window->broadcastButton, Qt::LeftButton);
    QCOMPARE(window->broadcast->state(), Broadcast::StateOff);
    QTRY_COMPARE_WITH_TIMEOUT(SharedEncode::encodersRunning(), before, 30000);
    const QStringList made = QDir(movies).entryList({QStringLiteral("*.mov")}, QDir::Files);
    QCOMPARE(made.size(), 1);
    window.reset();
    FakeUvc::reset();
    QVERIFY(MovieCompactor::shared().finishPending(60000));
    const Movie movie = discover(QDir(movies).filePath(made.first()));
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QCOMPARE(movie.size, QSize(640, 360));
}

#include "test_broadcast.moc"
