// The sharing server seen from a real HTTP client: the token, the answers to wrong requests, the
// headers, the picture stream and what stopping does to it.

#include "canvas/imagecanvas.h"
#include "share/shareencoder.h"
#include "share/shareserver.h"
#include "share/sharesession.h"
#include "share/sharetoken.h"
#include "tests/support/testenvironment.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Reads a multipart/x-mixed-replace stream as it comes and collects its pictures.
class StreamReader : public QObject
{
public:
    StreamReader(QNetworkAccessManager &manager, const QUrl &url)
    {
        reply = manager.get(QNetworkRequest(url));
        connect(reply, &QNetworkReply::readyRead, this, [this] { take(); });
    }
    ~StreamReader() override { delete reply; }

    void take()
    {
        buffered += reply->readAll();
        for (;;) {
            const int headEnd = buffered.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QByteArray head = buffered.left(headEnd).toLower();
            const int lengthAt = head.indexOf("content-length:");
            if (!head.contains(QByteArray("--") + ShareServer::BOUNDARY) || lengthAt < 0) {
                malformed = true;
                return;
            }
            const int lineEnd = head.indexOf("\r\n", lengthAt);
            const int length = head.mid(lengthAt + 15, lineEnd < 0 ? -1 : lineEnd - lengthAt - 15)
                                   .trimmed()
                                   .toInt();
            if (buffered.size() < headEnd + 4 + length + 2)
                return;
            pictures << buffered.mid(headEnd + 4, length);
            if (buffered.mid(headEnd + 4 + length, 2) != "\r\n")
                malformed = true;
            buffered.remove(0, headEnd + 4 + length + 2);
        }
    }

    QNetworkReply *reply = nullptr;
    QByteArray buffered;
    QList<QByteArray> pictures;
    bool malformed = false;
};

QImage filled(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Ten consecutive free ports, held open by the returned servers.
std::vector<std::unique_ptr<QTcpServer>> occupyPortRange(quint16 &first)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        first = quint16(QRandomGenerator::global()->bounded(20000, 60000));
        std::vector<std::unique_ptr<QTcpServer>> held;
        for (int i = 0; i < ShareSession::PORT_SPAN; ++i) {
            auto server = std::make_unique<QTcpServer>();
            if (!server->listen(QHostAddress::Any, quint16(first + i)))
                break;
            held.push_back(std::move(server));
        }
        if (int(held.size()) == ShareSession::PORT_SPAN)
            return held;
    }
    return {};
}

} // namespace

class TestShare : public QObject
{
    Q_OBJECT

private slots:
    void tokenIsFreshAndHex();
    void tokenMatches_data();
    void tokenMatches();
    void hostAddresses_data();
    void hostAddresses();
    void addressUrl_data();
    void addressUrl();
    void fitForSharing_data();
    void fitForSharing();

    void answers_data();
    void answers();
    void pageCarriesToken();
    void headOfStreamSendsNoPicture();
    void tokenChangesWithEveryStart();
    void streamCarriesProcessedPictures_data();
    void streamCarriesProcessedPictures();
    void stalledViewerDelaysNobody();
    void disconnectedViewerIsForgotten();
    void stopClosesEveryConnection();
    void busyPortMovesOn();
    void allPortsBusyIsAnError();
    void commandLineSaysWhatFailed_data();
    void commandLineSaysWhatFailed();

private:
    // The session's address on the loopback interface, with path and the query given.
    QUrl local(const ShareSession &session, const QString &pathAndQuery) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(session.port()).arg(pathAndQuery));
    }
    QNetworkAccessManager manager;
};

void TestShare::tokenIsFreshAndHex()
{
    const QByteArray first = ShareToken::generate();
    const QByteArray second = ShareToken::generate();
    QCOMPARE(first.size(), 2 * ShareToken::TOKEN_BYTES);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch());
    QVERIFY(first != second);
}

void TestShare::tokenMatches_data()
{
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("match");
    const QByteArray token = "0123456789abcdef0123456789abcdef";
    QTest::newRow("same") << token << token << true;
    QTest::newRow("first differs")
        << QByteArray("1123456789abcdef0123456789abcdef") << token << false;
    QTest::newRow("last differs") << QByteArray("0123456789abcdef0123456789abcdee") << token
                                  << false;
    QTest::newRow("prefix") << token.left(31) << token << false;
    QTest::newRow("longer") << token + "0" << token << false;
    QTest::newRow("empty given") << QByteArray() << token << false;
    QTest::newRow("nothing expected") << QByteArray() << QByteArray() << false;
}

void TestShare::tokenMatches()
{
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, expected);
    QFETCH(bool, match);
    QCOMPARE(ShareToken::matches(given, expected), match);
}

void TestShare::hostAddresses_data()
{
    QTest::addColumn<QStringList>("all");
    QTest::addColumn<QStringList>("reachable");
    QTest::newRow("loopback dropped")
        << QStringList{"127.0.0.1", "::1", "192.168.1.20"} << QStringList{"192.168.1.20"};
    QTest::newRow("IPv4 first") << QStringList{"2001:db8::5", "10.0.0.7", "fd00::1", "172.16.0.2"}
                                << QStringList{"10.0.0.7", "172.16.0.2", "2001:db8::5", "fd00::1"};
    QTest::newRow("link-local IPv6 dropped")
        << QStringList{"fe80::1", "10.1.2.3"} << QStringList{"10.1.2.3"};
    QTest::newRow("none") << QStringList{"127.0.0.1"} << QStringList{};
}

void TestShare::hostAddresses()
{
    QFETCH(QStringList, all);
    QFETCH(QStringList, reachable);
    QList<QHostAddress> hosts;
    for (const QString &text : all)
        hosts << QHostAddress(text);
    QStringList got;
    for (const QHostAddress &host : ShareSession::hostAddresses(hosts))
        got << host.toString();
    QCOMPARE(got, reachable);
}

void TestShare::addressUrl_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");
    QTest::newRow("IPv4") << "192.168.1.20"
                          << "http://192.168.1.20:8090/?t=abc";
    QTest::newRow("IPv6") << "2001:db8::5"
                          << "http://[2001:db8::5]:8090/?t=abc";
}

void TestShare::addressUrl()
{
    QFETCH(QString, host);
    QFETCH(QString, url);
    QCOMPARE(ShareSession::addressUrl(QHostAddress(host), 8090, "abc"), url);
}

void TestShare::fitForSharing_data()
{
    QTest::addColumn<QSize>("in");
    QTest::addColumn<QSize>("out");
    QTest::newRow("small kept") << QSize(640, 480) << QSize(640, 480);
    QTest::newRow("1920 kept") << QSize(1920, 1080) << QSize(1920, 1080);
    QTest::newRow("wider halved") << QSize(3840, 2160) << QSize(1920, 1080);
    QTest::newRow("tall narrow kept") << QSize(1080, 1920) << QSize(1080, 1920);
}

void TestShare::fitForSharing()
{
    QFETCH(QSize, in);
    QFETCH(QSize, out);
    QCOMPARE(ShareEncoder::fitForSharing(filled(in, Qt::red)).size(), out);
}

void TestShare::answers_data()
{
    QTest::addColumn<QString>("pathAndQuery");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    // TOKEN stands for the current token.
    QTest::newRow("page") << "/?t=TOKEN" << QByteArray("GET") << 200
                          << QByteArray("text/html; charset=utf-8");
    QTest::newRow("page head") << "/?t=TOKEN" << QByteArray("HEAD") << 200
                               << QByteArray("text/html; charset=utf-8");
    QTest::newRow("script") << "/share.js?t=TOKEN" << QByteArray("GET") << 200
                            << QByteArray("text/javascript; charset=utf-8");
    QTest::newRow("style") << "/share.css?t=TOKEN" << QByteArray("GET") << 200
                           << QByteArray("text/css; charset=utf-8");
    QTest::newRow("stream head") << "/stream?t=TOKEN" << QByteArray("HEAD") << 200
                                 << QByteArray("multipart/x-mixed-replace; boundary=") +
                                        ShareServer::BOUNDARY;
    QTest::newRow("no token") << "/" << QByteArray("GET") << 403 << QByteArray();
    QTest::newRow("empty token") << "/?t=" << QByteArray("GET") << 403 << QByteArray();
    QTest::newRow("wrong token") << "/?t=00000000000000000000000000000000" << QByteArray("GET")
                                 << 403 << QByteArray();
    QTest::newRow("stream without token") << "/stream" << QByteArray("GET") << 403 << QByteArray();
    QTest::newRow("unknown path without token")
        << "/etc/passwd" << QByteArray("GET") << 403 << QByteArray();
    QTest::newRow("unknown path") << "/etc/passwd?t=TOKEN" << QByteArray("GET") << 404
                                  << QByteArray();
    QTest::newRow("page file by name")
        << "/index.html?t=TOKEN" << QByteArray("GET") << 404 << QByteArray();
    QTest::newRow("post") << "/?t=TOKEN" << QByteArray("POST") << 405 << QByteArray();
    QTest::newRow("put stream") << "/stream?t=TOKEN" << QByteArray("PUT") << 405 << QByteArray();
    QTest::newRow("delete script")
        << "/share.js?t=TOKEN" << QByteArray("DELETE") << 405 << QByteArray();
    QTest::newRow("post without token") << "/" << QByteArray("POST") << 403 << QByteArray();
}

void TestShare::answers()
{
    QFETCH(QString, pathAndQuery);
    QFETCH(QByteArray, method);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);

    ShareSession session;
    QVERIFY2(session.start(0, 80, 15), qPrintable(session.errorString()));
    pathAndQuery.replace(QStringLiteral("TOKEN"), QString::fromLatin1(session.server->token()));
    QNetworkRequest request(local(session, pathAndQuery));
    QNetworkReply *reply = method == "HEAD" ? manager.head(request)
                           : method == "POST" || method == "PUT"
                               ? manager.sendCustomRequest(request, method, QByteArray("x=1"))
                               : manager.sendCustomRequest(request, method);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(5000));

    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    QCOMPARE(reply->rawHeader("Cache-Control"), QByteArray("no-store"));
    QCOMPARE(reply->rawHeader("X-Content-Type-Options"), QByteArray("nosniff"));
    const QByteArray policy = reply->rawHeader("Content-Security-Policy");
    QVERIFY2(policy.startsWith("default-src 'none';"), policy.constData());
    QVERIFY(!policy.contains("unsafe-inline") && !policy.contains("unsafe-eval"));
    QVERIFY(!policy.contains('*'));
    if (status == 405)
        QCOMPARE(reply->rawHeader("Allow"), QByteArray("GET, HEAD"));
    if (!contentType.isEmpty())
        QCOMPARE(reply->rawHeader("Content-Type"), contentType);
    if (method == "HEAD")
        QVERIFY(reply->readAll().isEmpty());
    delete reply;
}

void TestShare::pageCarriesToken()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    const QByteArray token = session.server->token();
    QNetworkReply *reply = manager.get(QNetworkRequest(local(session, "/?t=" + token)));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(5000));
    const QByteArray page = reply->readAll();
    delete reply;
    QVERIFY(page.contains("src=\"share.js?t=" + token + "\""));
    QVERIFY(page.contains("href=\"share.css?t=" + token + "\""));
    QVERIFY(page.contains("Sharing has ended."));
    // The page is self-contained: no inline script or style that the policy would block.
    QVERIFY(!page.contains("<script>") && !page.contains("<style") && !page.contains("style="));
}

void TestShare::headOfStreamSendsNoPicture()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    session.server->publish(ShareEncoder::encode(filled(QSize(64, 48), Qt::green), 80));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, session.port());
    QVERIFY(client.waitForConnected(5000));
    client.write("HEAD /stream?t=" + session.server->token() +
                 " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray answer;
    QTRY_VERIFY_WITH_TIMEOUT((answer += client.readAll(), answer.contains("\r\n\r\n")), 5000);
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
    // Nothing follows the head, not even once another picture is published, and no viewer
    // is counted.
    session.server->publish(ShareEncoder::encode(filled(QSize(64, 48), Qt::red), 80));
    QTest::qWait(500);
    answer += client.readAll();
    QVERIFY2(answer.endsWith("\r\n\r\n"), answer.constData());
    QVERIFY(!answer.contains(QByteArray("--") + ShareServer::BOUNDARY));
    QCOMPARE(session.viewerCount(), 0);
}

void TestShare::tokenChangesWithEveryStart()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    const QByteArray first = session.server->token();
    const QString firstAddress = session.addresses().value(0);
    session.stop();
    QVERIFY(session.addresses().isEmpty());
    QVERIFY(session.start(0, 80, 15));
    const QByteArray second = session.server->token();
    QVERIFY(first != second);
    if (!firstAddress.isEmpty())
        QVERIFY(!session.addresses().value(0).contains(QString::fromLatin1(first)));

    QNetworkReply *reply = manager.get(QNetworkRequest(local(session, "/?t=" + first)));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(5000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 403);
    delete reply;
}

void TestShare::streamCarriesProcessedPictures_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("received");
    QTest::newRow("kept") << QSize(640, 360) << QSize(640, 360);
    QTest::newRow("narrowed") << QSize(2560, 1440) << QSize(1920, 1080);
}

void TestShare::streamCarriesProcessedPictures()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, received);

    QWidget window;
    ImageCanvas canvas(&window);
    ShareSession session;
    session.setCanvas(&canvas);
    QVERIFY(session.start(0, 80, 15));
    StreamReader reader(manager, local(session, "/stream?t=" + session.server->token()));
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 1, 5000);

    // A negative effect on the canvas: the viewer sees the processed picture, not the source.
    {
        QMutexLocker locker(&canvas.mutex);
        canvas.effectMode = ImageCanvas::EffectNegative;
    }
    QImage source = filled(picture, QColor(200, 40, 10));
    // Pictures keep coming, as from a camera, each a little different in its corner (an equal
    // one is not sent again), until three have arrived.
    QTimer feed;
    int frame = 0;
    connect(&feed, &QTimer::timeout, &canvas, [&] {
        source.setPixelColor(0, 0, QColor(++frame % 256, 0, 0));
        canvas.imageCaptured(source);
    });
    feed.start(20);
    QTRY_VERIFY_WITH_TIMEOUT(reader.pictures.size() >= 3, 10000);
    feed.stop();
    QVERIFY(!reader.malformed);
    QCOMPARE(reader.reply->rawHeader("Content-Type"),
             QByteArray("multipart/x-mixed-replace; boundary=") + ShareServer::BOUNDARY);
    QCOMPARE(reader.reply->rawHeader("Cache-Control"), QByteArray("no-store"));

    // First what the canvas showed when sharing began: its 800 x 600 start picture.
    QCOMPARE(QImage::fromData(reader.pictures.first(), "JPEG").size(), QSize(800, 600));
    for (const QByteArray &jpeg : reader.pictures.mid(1)) {
        const QImage decoded = QImage::fromData(jpeg, "JPEG");
        QVERIFY(!decoded.isNull());
        QCOMPARE(decoded.size(), received);
        const QColor centre = decoded.pixelColor(received.width() / 2, received.height() / 2);
        // The negative of (200, 40, 10), within what JPEG at quality 80 keeps.
        QVERIFY2(qAbs(centre.red() - 55) < 12 && qAbs(centre.green() - 215) < 12 &&
                     qAbs(centre.blue() - 245) < 12,
                 qPrintable(centre.name()));
    }
}

void TestShare::stalledViewerDelaysNobody()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    // A viewer that asks for the stream and then never reads a byte.
    QTcpSocket stalled;
    stalled.connectToHost(QHostAddress::LocalHost, session.port());
    QVERIFY(stalled.waitForConnected(5000));
    stalled.setReadBufferSize(1);
    stalled.write("GET /stream?t=" + session.server->token() +
                  " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QVERIFY(stalled.waitForBytesWritten(5000));
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 1, 5000);

    StreamReader reader(manager, local(session, "/stream?t=" + session.server->token()));
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 2, 5000);
    // Large pictures that fill the stalled viewer's socket buffers at once.
    QImage noise(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            row[x] = 0xff000000u | QRandomGenerator::global()->generate();
    }
    const QByteArray jpeg = ShareEncoder::encode(noise, 80);
    QVERIFY(jpeg.size() > 500000);
    for (int i = 0; i < 30; ++i) {
        session.server->publish(jpeg);
        const int before = reader.pictures.size();
        QTRY_VERIFY_WITH_TIMEOUT(reader.pictures.size() > before, 5000);
    }
    QVERIFY(!reader.malformed);
    QCOMPARE(session.viewerCount(), 2);
}

void TestShare::disconnectedViewerIsForgotten()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    QSignalSpy counts(&session, &ShareSession::viewerCountChanged);
    auto first = std::make_unique<StreamReader>(
        manager, local(session, "/stream?t=" + session.server->token()));
    StreamReader second(manager, local(session, "/stream?t=" + session.server->token()));
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 2, 5000);
    // No picture is published: the server learns of the closed connection from the socket alone.
    first->reply->abort();
    first.reset();
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!counts.isEmpty() && counts.last().at(0).toInt() == 1, 5000);
}

void TestShare::stopClosesEveryConnection()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    const quint16 port = session.port();
    std::vector<std::unique_ptr<StreamReader>> readers;
    for (int i = 0; i < 3; ++i)
        readers.push_back(std::make_unique<StreamReader>(
            manager, local(session, "/stream?t=" + session.server->token())));
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 3, 5000);
    session.server->publish(ShareEncoder::encode(filled(QSize(64, 48), Qt::blue), 80));
    for (const auto &reader : readers)
        QTRY_COMPARE_WITH_TIMEOUT(reader->pictures.size(), 1, 5000);

    QSignalSpy running(&session, &ShareSession::runningChanged);
    session.stop();
    QCOMPARE(running.size(), 1);
    QCOMPARE(running.at(0).at(0).toBool(), false);
    QCOMPARE(session.viewerCount(), 0);
    // Every stream ends at once, none with more than what had been sent.
    for (const auto &reader : readers) {
        QTRY_VERIFY_WITH_TIMEOUT(reader->reply->isFinished(), 2000);
        QCOMPARE(reader->pictures.size(), 1);
    }
    // Nothing listens any more.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(!probe.waitForConnected(2000));
}

void TestShare::busyPortMovesOn()
{
    quint16 first = 0;
    auto held = occupyPortRange(first);
    QVERIFY(!held.empty());
    // Free the last three: the first free one is taken.
    held.resize(ShareSession::PORT_SPAN - 3);
    const quint16 expected = quint16(first + ShareSession::PORT_SPAN - 3);
    ShareSession session;
    QVERIFY2(session.start(first, 80, 15), qPrintable(session.errorString()));
    QCOMPARE(session.port(), expected);
    for (const QString &address : session.addresses())
        QVERIFY(address.contains(QStringLiteral(":%1/?t=").arg(expected)));
}

void TestShare::allPortsBusyIsAnError()
{
    quint16 first = 0;
    auto held = occupyPortRange(first);
    QVERIFY(!held.empty());
    ShareSession session;
    QSignalSpy running(&session, &ShareSession::runningChanged);
    QVERIFY(!session.start(first, 80, 15));
    QVERIFY(!session.isRunning());
    QVERIFY(running.isEmpty());
    QCOMPARE(session.errorString(),
             QStringLiteral("Ports %1 to %2 are all in use.").arg(first).arg(first + 9));
}

void TestShare::commandLineSaysWhatFailed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("keepsRunning");
    QTest::addColumn<QString>("message");
    // FIRST and LAST stand for a range of ports that are all in use.
    QTest::newRow("bad port") << QStringList{"--share", "--share-port", "http"} << false
                              << "--share-port takes a port from 1 to 65535, not \"http\".";
    QTest::newRow("every port busy")
        << QStringList{"--share", "--share-port", "FIRST"} << true
        << "share: sharing could not start: Ports FIRST to LAST are all in use.";
}

void TestShare::commandLineSaysWhatFailed()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, keepsRunning);
    QFETCH(QString, message);
    quint16 first = 0;
    auto held = occupyPortRange(first);
    QVERIFY(!held.empty());
    arguments.replaceInStrings(QStringLiteral("FIRST"), QString::number(first));
    message.replace(QStringLiteral("FIRST"), QString::number(first));
    message.replace(QStringLiteral("LAST"), QString::number(first + ShareSession::PORT_SPAN - 1));

    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TAVOLUX_SHARECAMERA), arguments);
    QVERIFY(program.waitForStarted());
    QByteArray errors;
    QTRY_VERIFY_WITH_TIMEOUT((errors += program.readAllStandardError(),
                              errors.contains('\n') && errors.contains(message.toUtf8())),
                             20000);
    program.waitForFinished(2000);
    const bool ended = program.state() == QProcess::NotRunning;
    QCOMPARE(!ended, keepsRunning);
    if (!keepsRunning)
        QCOMPARE(program.exitCode(), 2);
    QVERIFY(!program.readAllStandardOutput().contains("share: http"));
    program.terminate();
    program.waitForFinished(20000);
}

TAVOLUX_TEST_MAIN(TestShare)
#include "test_share.moc"
