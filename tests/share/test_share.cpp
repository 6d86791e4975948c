// The sharing server seen from a real HTTP client: the token, the answers to wrong requests, the
// headers, the picture stream and what stopping does to it.

#include "app/startup.h"
#include "canvas/imagecanvas.h"
#include "share/shareencoder.h"
#include "share/sharegate.h"
#include "share/shareserver.h"
#include "share/sharesession.h"
#include "share/sharetoken.h"
#include "tests/support/testenvironment.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

// Reads a multipart/x-mixed-replace stream as it comes and collects its pictures.
class StreamReader : public QObject
{
public:
    // Sends the request at once, but parsing happens only when readyRead arrives through the event
    // loop, so the tests wait with the QTRY macros. The reply belongs to this reader, which must
    // therefore be destroyed before the manager, the reply's parent.
    StreamReader(QNetworkAccessManager &manager, const QUrl &url)
    {
        reply = manager.get(QNetworkRequest(url));
        connect(reply, &QNetworkReply::readyRead, this, [this] { take(); });
    }
    ~StreamReader() override { delete reply; }

    // Cuts finished parts off the front of buffered. A part is a head, an empty line, a body of
    // Content-Length bytes and a closing CRLF. Network reads end anywhere, so a part that is still
    // incomplete stays in the buffer until the next call.
    void take()
    {
        buffered += reply->readAll();
        // One read may bring the end of one part and several more behind it, so the loop goes on
        // until the buffer holds no complete part.
        for (;;) {
            const int headEnd = buffered.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            // Lower case makes the header names match however they are written. The boundary is
            // looked for in the same lowered text, so it is found only as long as
            // ShareServer::BOUNDARY has no capital letters.
            const QByteArray head = buffered.left(headEnd).toLower();
            const int lengthAt = head.indexOf("content-length:");
            if (!head.contains(QByteArray("--") + ShareServer::BOUNDARY) || lengthAt < 0) {
                // The faulty head stays in the buffer, so each later call stops here again: after
                // a bad head no further picture is collected.
                malformed = true;
                return;
            }
            const int lineEnd = head.indexOf("\r\n", lengthAt);
            // The 15 is the length of "content-length:". When this header is the last in the head,
            // no CRLF follows it, lineEnd is -1 and mid() takes everything up to the end. A value
            // that is no number becomes 0.
            const int length = head.mid(lengthAt + 15, lineEnd < 0 ? -1 : lineEnd - lengthAt - 15)
                                   .trimmed()
                                   .toInt();
            // The 4 is the empty line after the head and the 2 the CRLF after the body. With
            // headEnd 60 and length 1000, the part is complete at 1066 bytes.
            if (buffered.size() < headEnd + 4 + length + 2)
                return;
            // The part of plain text that says sharing has ended is no picture.
            if (head.contains("content-type: text/plain"))
                endedByServer = buffered.mid(headEnd + 4, length) == "ended";
            else
                pictures << buffered.mid(headEnd + 4, length);
            // A Content-Length that does not fit the body shows here, because the two bytes after
            // it are then not the line end. The part is still removed, and the flag stays set for
            // the test to check.
            if (buffered.mid(headEnd + 4 + length, 2) != "\r\n")
                malformed = true;
            buffered.remove(0, headEnd + 4 + length + 2);
        }
    }

    QNetworkReply *reply = nullptr;
    // Bytes received but not yet cut into parts. It begins at the start of a part, because take()
    // removes whole parts only.
    QByteArray buffered;
    // Bodies of the picture parts in order of arrival. Some tests clear the list between two
    // publishes, so its size is not the total received.
    QList<QByteArray> pictures;
    bool malformed = false;
    // The stream's last part said that sharing has ended.
    bool endedByServer = false;
};

// A single flat colour survives JPEG nearly unchanged, which lets the tests compare the centre
// pixel of a decoded picture with the colour they put in.
QImage filled(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Ten consecutive free ports, held open by the returned servers.
std::vector<std::unique_ptr<QTcpServer>> occupyPortRange(quint16 &first)
{
    // Starts from a random port and needs every port of the span free. If one is taken, the
    // attempt is dropped and another start is tried, up to 50 times. The highest start is 59999,
    // so the last port, 60008, still fits in 16 bits.
    for (int attempt = 0; attempt < 50; ++attempt) {
        first = quint16(QRandomGenerator::global()->bounded(20000, 60000));
        std::vector<std::unique_ptr<QTcpServer>> held;
        for (int i = 0; i < ShareSession::PORT_SPAN; ++i) {
            auto server = std::make_unique<QTcpServer>();
            // Leaving early keeps held shorter than PORT_SPAN, so the size check below fails. The
            // servers opened so far close when held goes out of scope, before the next attempt.
            if (!server->listen(QHostAddress::Any, quint16(first + i)))
                break;
            held.push_back(std::move(server));
        }
        if (int(held.size()) == ShareSession::PORT_SPAN)
            return held;
    }
    // An empty vector means that no free range was found. The callers check for it before they use
    // first, which then holds only the last start tried.
    return {};
}

// A picture of noise, which JPEG cannot make small.
QByteArray noiseJpeg(const QSize &size)
{
    QImage noise(size, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y) {
        // Writes whole 32-bit pixels. The top byte is forced to 0xff, as the format expects, and
        // the three colour bytes are random, so neighbouring pixels have nothing in common for
        // JPEG to exploit.
        auto *row = reinterpret_cast<quint32 *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            row[x] = 0xff000000u | QRandomGenerator::global()->generate();
    }
    return ShareEncoder::encode(noise, 80);
}

// The memory this process holds in RAM, read from the VmRSS line of /proc, so it works on Linux
// only. A line "VmRSS:  123456 kB" gives 123456. Returns -1 when the file or the line cannot be
// read.
qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// A raw connection to the session from the loopback address source, connected.
std::unique_ptr<QTcpSocket> rawClient(const ShareSession &session,
                                      const QHostAddress &source = QHostAddress::LocalHost)
{
    auto client = std::make_unique<QTcpSocket>();
    // Binding before connecting sets the address the server sees as the peer, which is how a test
    // appears as many clients. Port 0 leaves the choice of the local port to the system.
    client->bind(source, 0);
    client->connectToHost(QHostAddress::LocalHost, session.port());
    if (!client->waitForConnected(5000))
        return nullptr;
    return client;
}

// Everything the server sends until it closes the connection.
QByteArray answerUntilClosed(QTcpSocket &client)
{
    // Waits on this one socket without running the event loop, so the server has to answer without
    // the help of the test's thread. Gives up after 20 seconds, and the callers then see from the
    // socket's state that the connection was not closed.
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    while (client.state() == QAbstractSocket::ConnectedState && waited.elapsed() < 20000) {
        client.waitForReadyRead(200);
        answer += client.readAll();
    }
    // The last bytes can arrive together with the close that ends the loop, so the buffer is read
    // once more.
    return answer + client.readAll();
}

} // namespace

// Tests of the sharing code from its single functions up to the whole program. A slot whose name
// ends in _data supplies the rows for the slot of the same name. The network tests start a session
// of their own on port 0 and ask it for the port and the token, so they share nothing but the
// network manager.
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

    void judgeHead_data();
    void judgeHead();
    void answers_data();
    void answers();
    void refusedAtTheHead_data();
    void refusedAtTheHead();
    void http10WithoutHost_data();
    void http10WithoutHost();
    void unfinishedHeadsAreClosed_data();
    void unfinishedHeadsAreClosed();
    void fewWaitingPerAddress();
    void waitingLimitClosesTheOldest();
    void slowViewerHoldsOnePicture();
    void fiveHundredViewers();
    void pageCarriesToken();
    void headOfStreamSendsNoPicture();
    void tokenChangesWithEveryStart();
    void streamCarriesProcessedPictures_data();
    void streamCarriesProcessedPictures();
    void encodesOnlyForViewers();
    void largePictureEncodedOnceReduced();
    void encoderKeepsOneSharedSizePicture_data();
    void encoderKeepsOneSharedSizePicture();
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
        // The port is filled in first and the query last, so a percent sign in the query cannot be
        // taken for a place to fill in.
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(session.port()).arg(pathAndQuery));
    }
    // Shared by the tests and outliving the readers, which are local to them. It opens only a few
    // connections at once to one host and port, so the tests that need many clients use plain
    // sockets.
    QNetworkAccessManager manager;
};

void TestShare::tokenIsFreshAndHex()
{
    const QByteArray first = ShareToken::generate();
    const QByteArray second = ShareToken::generate();
    QCOMPARE(first.size(), 2 * ShareToken::TOKEN_BYTES);
    // The 32 digits written here assume 16 token bytes at two digits a byte, so a change of
    // TOKEN_BYTES needs a change of this pattern.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch());
    // Two draws of 16 random bytes are equal with odds of 1 in 2^128, so equal tokens mean that
    // the generator repeats itself.
    QVERIFY(first != second);
}

void TestShare::tokenMatches_data()
{
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("match");
    const QByteArray token = "0123456789abcdef0123456789abcdef";
    QTest::newRow("same") << token << token << true;
    // This row and the next change one character at either end, so a comparison that overlooks the
    // first or the last character fails one of them.
    QTest::newRow("first differs")
        << QByteArray("1123456789abcdef0123456789abcdef") << token << false;
    QTest::newRow("last differs") << QByteArray("0123456789abcdef0123456789abcdee") << token
                                  << false;
    // 31 of the 32 characters, all of them right. Together with the row for one character too
    // many, it demands equal lengths and not just a common beginning.
    QTest::newRow("prefix") << token.left(31) << token << false;
    QTest::newRow("longer") << token + "0" << token << false;
    QTest::newRow("empty given") << QByteArray() << token << false;
    // Two empty strings are equal, but the answer must be false: otherwise a server that has no
    // token would accept a request without one.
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
    // The families are sorted, not the addresses: IPv4 moves to the front, and within each family
    // the order of the input is kept. The private address fd00::1 stays, unlike a link-local one.
    QTest::newRow("IPv4 first") << QStringList{"2001:db8::5", "10.0.0.7", "fd00::1", "172.16.0.2"}
                                << QStringList{"10.0.0.7", "172.16.0.2", "2001:db8::5", "fd00::1"};
    // A link-local IPv6 address is only of use together with the name of the viewer's own network
    // interface, which a shared address cannot contain.
    QTest::newRow("link-local IPv6 dropped")
        << QStringList{"fe80::1", "10.1.2.3"} << QStringList{"10.1.2.3"};
    // A machine with nothing but loopback gives an empty list, which the callers have to expect.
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
    // An IPv6 address needs brackets in a URL, since its own colons could not be told from the one
    // before the port.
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
    // Only the width counts: this picture is 1920 high and is still left alone, because it is 1080
    // wide.
    QTest::newRow("tall narrow kept") << QSize(1080, 1920) << QSize(1080, 1920);
}

void TestShare::fitForSharing()
{
    QFETCH(QSize, in);
    QFETCH(QSize, out);
    QCOMPARE(ShareEncoder::fitForSharing(filled(in, Qt::red)).size(), out);
}

// Each row is a request head as received so far and the verdict on it. Status is 0 unless the head
// is refused. An empty path means that the path is not checked, because judgeHead() skips that
// comparison.
void TestShare::judgeHead_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("path");
    // The enum values are held as int because the column is int, which spares registering the enum
    // with Qt's type system.
    const int wait = ShareGate::Verdict::StepWait;
    const int refuse = ShareGate::Verdict::StepRefuse;
    const int admit = ShareGate::Verdict::StepAdmit;
    // TOKEN stands for the token.
    QTest::newRow("page") << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\n\r\n") << admit << 0
                          << QByteArray("/");
    QTest::newRow("stream head") << QByteArray("HEAD /stream?t=TOKEN HTTP/1.1\r\nHost: a\r\n\r\n")
                                 << admit << 0 << QByteArray("/stream");
    // The Host header is required from HTTP/1.1 on, so this head is admitted, while the same
    // omission in an HTTP/1.1 request further down gives 400.
    QTest::newRow("HTTP/1.0 without host") << QByteArray("GET /stream?t=TOKEN HTTP/1.0\r\n\r\n")
                                           << admit << 0 << QByteArray("/stream");
    QTest::newRow("bare line feeds") << QByteArray("GET /share.js?t=TOKEN HTTP/1.1\nHost: a\n\n")
                                     << admit << 0 << QByteArray("/share.js");
    // The token is found by the name of its parameter and not by its place, and a parameter
    // without a value, as y here, does no harm.
    QTest::newRow("token among others")
        << QByteArray("GET /?x=1&t=TOKEN&y HTTP/1.1\r\nHost: a\r\n\r\n") << admit << 0
        << QByteArray("/");
    // A length of 0 announces no body, so it must not be treated like the lengths further down
    // that give 413.
    QTest::newRow("length zero")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n\r\n") << admit
        << 0 << QByteArray("/");
    QTest::newRow("nothing yet") << QByteArray() << wait << 0 << QByteArray();
    QTest::newRow("request line cut") << QByteArray("GET /?t=TOK") << wait << 0 << QByteArray();
    // The request line is complete and its token right, so the path is already known although the
    // verdict is still to wait. unfinishedHeadsAreClosed() sends such a head to a running server.
    QTest::newRow("head cut after the token")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\n") << wait << 0 << QByteArray("/");
    // The head has no end yet, but the token can already be judged, so the refusal must not wait
    // for the rest.
    QTest::newRow("wrong token, head cut")
        << QByteArray("GET /?t=x HTTP/1.1\r\nHost: x\r\n") << refuse << 403 << QByteArray();
    QTest::newRow("no token") << QByteArray("GET / HTTP/1.1\r\n") << refuse << 403 << QByteArray();
    // The placeholder is replaced here by the first four digits of the token, so judgeHead() finds
    // none left to fill in. A right beginning must be refused like any wrong token.
    QTest::newRow("token cut short")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\n").replace("TOKEN", "0123") << refuse << 403
        << QByteArray();
    QTest::newRow("token in the path")
        << QByteArray("GET /TOKEN HTTP/1.1\r\n") << refuse << 403 << QByteArray();
    // The token is judged before the method and the body: this request gets 403, while a POST that
    // carries the token gets 405.
    QTest::newRow("post without token")
        << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1500000000\r\n") << refuse << 403
        << QByteArray();
    QTest::newRow("post with token")
        << QByteArray("POST /?t=TOKEN HTTP/1.1\r\n") << refuse << 405 << QByteArray();
    // A GET with a body is refused because a body is announced, not because of its size: 5 bytes
    // give 413 just as 1.5 GB do.
    QTest::newRow("body announced")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n\r\n") << refuse
        << 413 << QByteArray();
    QTest::newRow("1.5 GB announced")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\nContent-Length: 1500000000\r\n\r\n")
        << refuse << 413 << QByteArray();
    QTest::newRow("chunks") << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\n"
                                          "Transfer-Encoding: chunked\r\n\r\n")
                            << refuse << 413 << QByteArray();
    // A length that is negative or no number is a malformed request, 400, as opposed to a valid
    // length that is merely not accepted, 413.
    QTest::newRow("negative length")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\nContent-Length: -1\r\n\r\n") << refuse
        << 400 << QByteArray();
    QTest::newRow("length no number")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\nContent-Length: 12ab\r\n\r\n") << refuse
        << 400 << QByteArray();
    // The two lengths contradict each other, so where the request ends is uncertain. The first
    // one, 0, would be accepted on its own, so taking the first and ignoring the second would fail
    // this row.
    QTest::newRow("two lengths") << QByteArray(
                                        "GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\n"
                                        "Content-Length: 7\r\n\r\n")
                                 << refuse << 400 << QByteArray();
    // The client asks whether it may send a body, and the answer is 417. The server takes no
    // bodies, so there is nothing to invite it to.
    QTest::newRow("expect") << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\n"
                                          "Expect: 100-continue\r\n\r\n")
                            << refuse << 417 << QByteArray();
    QTest::newRow("HTTP/1.1 without host")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\n\r\n") << refuse << 400 << QByteArray();
    QTest::newRow("two hosts") << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n")
                               << refuse << 400 << QByteArray();
    // The line that starts with a space would continue the Host header in the old folded form. It
    // is refused rather than joined to the line before.
    QTest::newRow("folded header") << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\n b\r\n\r\n")
                                   << refuse << 400 << QByteArray();
    QTest::newRow("space before colon") << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost : a\r\n\r\n")
                                        << refuse << 400 << QByteArray();
    QTest::newRow("control character")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\x01\r\n\r\n") << refuse << 400
        << QByteArray();
    // The length is given because the last byte is zero: without it QByteArray would end the text
    // there and the row would be one byte shorter.
    QTest::newRow("not HTTP") << QByteArray("\x16\x03\x01\x02\x00", 5) << refuse << 400
                              << QByteArray();
    QTest::newRow("lower-case method")
        << QByteArray("get /?t=TOKEN HTTP/1.1\r\n") << refuse << 400 << QByteArray();
    QTest::newRow("HTTP/2") << QByteArray("GET /?t=TOKEN HTTP/2.0\r\n") << refuse << 400
                            << QByteArray();
    QTest::newRow("no version") << QByteArray("GET /?t=TOKEN\r\n") << refuse << 400 << QByteArray();
    QTest::newRow("absolute address")
        << QByteArray("GET http://a/?t=TOKEN HTTP/1.1\r\n") << refuse << 400 << QByteArray();
    // No line end follows, so without the limit the verdict would be to wait for more. The filler
    // alone is as long as the limit, which puts the line over it whatever stands before.
    QTest::newRow("request line too long")
        << QByteArray("GET /?t=TOKEN&" + QByteArray(ShareGate::REQUEST_LINE_LIMIT, 'x')) << refuse
        << 414 << QByteArray();
    // Here the request line is short and complete, so it is the head as a whole that reaches its
    // limit without an empty line: 431 instead of 414.
    QTest::newRow("head too long") << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\nX: " +
                                                 QByteArray(ShareGate::HEAD_LIMIT, 'x'))
                                   << refuse << 431 << QByteArray();
}

void TestShare::judgeHead()
{
    QFETCH(QByteArray, head);
    QFETCH(int, step);
    QFETCH(int, status);
    QFETCH(QByteArray, path);
    const QByteArray token = "0123456789abcdef0123456789abcdef";
    head.replace("TOKEN", token);
    // The gate judges at most the first HEAD_LIMIT bytes.
    head = head.left(ShareGate::HEAD_LIMIT);
    // The length goes along with the pointer, so zero bytes inside a head are judged too and do
    // not end it.
    const ShareGate::Verdict verdict = ShareGate::judge(head.constData(), head.size(), token);
    QCOMPARE(int(verdict.step), step);
    QCOMPARE(verdict.status, status);
    // Rows with a path also require that the gate reports the token as shown, and this includes
    // the row that still waits for the rest of its head.
    if (!path.isEmpty()) {
        QVERIFY(verdict.tokenShown);
        QCOMPARE(verdict.path, path);
    }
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
    // Without the token the answer is 403 whatever the path or method. The rows below for an
    // unknown path and for a POST check the same, so an answer does not tell a stranger which
    // paths exist.
    QTest::newRow("no token") << "/" << QByteArray("GET") << 403 << QByteArray();
    QTest::newRow("empty token") << "/?t=" << QByteArray("GET") << 403 << QByteArray();
    QTest::newRow("wrong token") << "/?t=00000000000000000000000000000000" << QByteArray("GET")
                                 << 403 << QByteArray();
    QTest::newRow("stream without token") << "/stream" << QByteArray("GET") << 403 << QByteArray();
    QTest::newRow("unknown path without token")
        << "/etc/passwd" << QByteArray("GET") << 403 << QByteArray();
    QTest::newRow("unknown path") << "/etc/passwd?t=TOKEN" << QByteArray("GET") << 404
                                  << QByteArray();
    // The page is served under "/" only. Its file name is no path of its own, even with the right
    // token.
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
    // The token exists only once the session has started, so the placeholder is filled in here and
    // not in the table.
    pathAndQuery.replace(QStringLiteral("TOKEN"), QString::fromLatin1(session.server->token()));
    QNetworkRequest request(local(session, pathAndQuery));
    // POST and PUT carry a small body, and DELETE and GET none. The rows expect 405 for POST and
    // PUT with the token, so the method has to be judged before the body, which would give 413.
    QNetworkReply *reply = method == "HEAD" ? manager.head(request)
                           : method == "POST" || method == "PUT"
                               ? manager.sendCustomRequest(request, method, QByteArray("x=1"))
                               : manager.sendCustomRequest(request, method);
    // Created before the event loop runs again, so the signal cannot be missed. wait() then runs
    // the loop that carries the request out.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(5000));

    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    // These headers are checked for every row, refusals included, so an answer built on a separate
    // path for errors must carry them too.
    QCOMPARE(reply->rawHeader("Cache-Control"), QByteArray("no-store"));
    QCOMPARE(reply->rawHeader("X-Content-Type-Options"), QByteArray("nosniff"));
    const QByteArray policy = reply->rawHeader("Content-Security-Policy");
    QVERIFY2(policy.startsWith("default-src 'none';"), policy.constData());
    QVERIFY(!policy.contains("unsafe-inline") && !policy.contains("unsafe-eval"));
    QVERIFY(!policy.contains('*'));
    // HTTP requires a 405 answer to name the methods that are allowed.
    if (status == 405)
        QCOMPARE(reply->rawHeader("Allow"), QByteArray("GET, HEAD"));
    if (!contentType.isEmpty())
        QCOMPARE(reply->rawHeader("Content-Type"), contentType);
    if (method == "HEAD")
        QVERIFY(reply->readAll().isEmpty());
    delete reply;
}

void TestShare::refusedAtTheHead_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("status");
    // TOKEN stands for the current token. None of these heads is finished with a body: the
    // answer must come from the head alone.
    QTest::newRow("wrong token, head never ends")
        << QByteArray("GET /?t=x HTTP/1.1\r\nHost: x\r\n") << 403;
    QTest::newRow("wrong token, 1.5 GB body")
        << QByteArray("POST /?t=00000000000000000000000000000000 HTTP/1.1\r\nHost: a\r\n"
                      "Content-Length: 1500000000\r\n\r\n")
        << 403;
    // The token is right, so the method is judged next: 405 comes before the 413 that the
    // announced body would give a GET.
    QTest::newRow("post of 1.5 GB")
        << QByteArray("POST /?t=TOKEN HTTP/1.1\r\nHost: a\r\nContent-Length: 1500000000\r\n\r\n")
        << 405;
    QTest::newRow("get with a body")
        << QByteArray("GET /stream?t=TOKEN HTTP/1.1\r\nHost: a\r\nContent-Length: 10\r\n\r\n")
        << 413;
    QTest::newRow("get with chunks")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n")
        << 413;
    QTest::newRow("negative length")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\nContent-Length: -1\r\n\r\n") << 400;
    QTest::newRow("length no number")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: a\r\nContent-Length: x\r\n\r\n") << 400;
    // The bytes contain zeros, so the length is stated. Without it only the bytes before the first
    // zero would be sent.
    QTest::newRow("not HTTP") << QByteArray("\x16\x03\x01\x00\xa5\x01\x00\x00", 8) << 400;
}

void TestShare::refusedAtTheHead()
{
    QFETCH(QByteArray, head);
    QFETCH(int, status);
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    head.replace("TOKEN", session.server->token());
    auto client = rawClient(session);
    QVERIFY(client);
    client->write(head);
    QVERIFY(client->waitForBytesWritten(5000));
    // Nothing more is sent, and the connection stays open on this side: the server answers and
    // closes it by itself.
    const QByteArray answer = answerUntilClosed(*client);
    // Tells an answer that ended with the server's close from one where answerUntilClosed() merely
    // ran out of its 20 seconds.
    QCOMPARE(client->state(), QAbstractSocket::UnconnectedState);
    // The space after the number makes the match exact and keeps the reason phrase free to change.
    QVERIFY2(answer.startsWith("HTTP/1.1 " + QByteArray::number(status) + ' '), answer.constData());
    QVERIFY(answer.contains("\r\nConnection: close\r\n"));
    QVERIFY(answer.contains("\r\nCache-Control: no-store\r\n"));
    QVERIFY(answer.contains("\r\nContent-Security-Policy: default-src 'none';"));
    QCOMPARE(session.viewerCount(), 0);
}

void TestShare::http10WithoutHost_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("contains");
    // TOKEN stands for the current token.
    QTest::newRow("page") << QByteArray("GET /?t=TOKEN HTTP/1.0\r\n\r\n")
                          << QByteArray("HTTP/1.0 200") << QByteArray("src=\"share.js?t=TOKEN\"");
    // The text looked for begins with the empty line that ends the head and goes straight on with
    // the boundary. A chunk size between the two would break the match.
    QTest::newRow("stream") << QByteArray("GET /stream?t=TOKEN HTTP/1.0\r\n\r\n")
                            << QByteArray("HTTP/1.0 200")
                            << QByteArray("\r\n\r\n--") + ShareServer::BOUNDARY +
                                   "\r\nContent-Type: image/jpeg\r\n";
    // The refusal comes with an HTTP/1.1 status line although the client spoke HTTP/1.0, while the
    // two rows above expect the client's version back.
    QTest::newRow("wrong token") << QByteArray("GET /?t=0123 HTTP/1.0\r\n\r\n")
                                 << QByteArray("HTTP/1.1 403") << QByteArray("Forbidden");
}

void TestShare::http10WithoutHost()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, contains);
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    const QByteArray jpeg = ShareEncoder::encode(filled(QSize(64, 48), Qt::green), 80);
    // Published before anybody is connected, so the stream row also shows that a new viewer gets
    // the latest picture at once, without a further publish.
    session.server->publish(jpeg);
    request.replace("TOKEN", session.server->token());
    contains.replace("TOKEN", session.server->token());
    auto client = rawClient(session);
    QVERIFY(client);
    client->write(request);
    QByteArray answer;
    // The expression is evaluated again and again: each time it adds what has arrived and then
    // searches the whole answer. The inner parentheses keep the comma from splitting the macro's
    // arguments.
    QTRY_VERIFY_WITH_TIMEOUT((answer += client->readAll(), answer.contains(contains)), 10000);
    QVERIFY2(answer.startsWith(status), answer.left(200).constData());
    // An HTTP/1.0 client knows no chunks: the picture follows the head as it is.
    QVERIFY(!answer.contains("Transfer-Encoding"));
    if (request.startsWith("GET /stream")) {
        // The picture must appear as one unbroken run of its bytes, which also rules out chunk
        // sizes in the middle of it.
        QTRY_VERIFY_WITH_TIMEOUT((answer += client->readAll(), answer.contains(jpeg)), 10000);
        QCOMPARE(session.viewerCount(), 1);
    }
}

void TestShare::unfinishedHeadsAreClosed_data()
{
    QTest::addColumn<QByteArray>("start");
    // TOKEN stands for the current token.
    QTest::newRow("nothing") << QByteArray();
    // Sent without a line end, so there is no complete request line and no token to judge, and
    // only the time limit can end the connection.
    QTest::newRow("request line cut") << QByteArray("GET /stream?t=");
    QTest::newRow("token shown, head cut")
        << QByteArray("GET /stream?t=TOKEN HTTP/1.1\r\nHost: 127.0.0.1\r\n");
}

void TestShare::unfinishedHeadsAreClosed()
{
    QFETCH(QByteArray, start);
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    start.replace("TOKEN", session.server->token());
    auto client = rawClient(session);
    QVERIFY(client);
    client->write(start);
    // In the row that sends nothing, waitForBytesWritten() would return false because there is
    // nothing to write, so it is left out.
    QVERIFY(start.isEmpty() || client->waitForBytesWritten(5000));
    // The head's time runs out: a timeout answer, and the connection is closed.
    const QByteArray answer = answerUntilClosed(*client);
    QCOMPARE(client->state(), QAbstractSocket::UnconnectedState);
    QVERIFY2(answer.startsWith("HTTP/1.1 408 "), answer.constData());
    // Holds for the row with the right token as well: a client counts as a viewer only once its
    // head is complete.
    QCOMPARE(session.viewerCount(), 0);
}

void TestShare::fewWaitingPerAddress()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    // Twenty connections from one address that never send a byte.
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 20; ++i) {
        silent.push_back(rawClient(session));
        QVERIFY(silent.back());
    }
    const auto open = [&silent] {
        int count = 0;
        for (const auto &client : silent) {
            // A wait of 0 milliseconds only lets the socket notice that the server has closed it,
            // so that state() is up to date on the next line.
            client->waitForReadyRead(0);
            count += client->state() == QAbstractSocket::ConnectedState;
        }
        return count;
    };
    // After a second the address keeps a few; the others go long before the head's deadline.
    QTRY_COMPARE_WITH_TIMEOUT(open(), ShareGate::WAITING_PER_ADDRESS, 20000);
    // A viewer from the same address is served all the same.
    StreamReader reader(manager, local(session, "/stream?t=" + session.server->token()));
    // The silent connections still hold the few places their address has, so this one counts only
    // if a finished head is not held to that limit.
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 1, 10000);
}

void TestShare::waitingLimitClosesTheOldest()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    // One silent connection from each of many addresses, more than may wait at once.
    const int count = ShareGate::WAITING_LIMIT + 50;
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < count; ++i) {
        // Counts up from 127.0.0.2. On Linux the whole 127 network is loopback, so each client can
        // bind an address of its own. With one connection for each address the limit per address
        // plays no part, and only the total limit can close any.
        silent.push_back(rawClient(session, QHostAddress(quint32(0x7f000002 + i))));
        QVERIFY(silent.back());
    }
    const auto closedAmong = [&silent](int from, int to) {
        int closed = 0;
        for (int i = from; i < to; ++i) {
            silent[size_t(i)]->waitForReadyRead(0);
            closed += silent[size_t(i)]->state() != QAbstractSocket::ConnectedState;
        }
        return closed;
    };
    // The oldest fifty go at once, long before the head's deadline; the newest stay.
    QTRY_VERIFY_WITH_TIMEOUT(closedAmong(0, 50) == 50 && closedAmong(50, count) == 0, 20000);
    StreamReader reader(manager, local(session, "/stream?t=" + session.server->token()));
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 1, 10000);
}

void TestShare::slowViewerHoldsOnePicture()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    // A viewer that reads 1 KB a second.
    auto slow = rawClient(session);
    QVERIFY(slow);
    // Once 1024 bytes wait unread, Qt stops reading from the socket. The system's buffers then
    // fill up, and the server can no longer get rid of its data for this viewer.
    slow->setReadBufferSize(1024);
    slow->write("GET /stream?t=" + session.server->token() +
                " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray slowGot;
    QTimer pace;
    // 100 bytes every 100 ms make 1000 bytes a second. The timer runs only while a QTRY macro
    // below runs the event loop.
    connect(&pace, &QTimer::timeout, slow.get(), [&] { slowGot += slow->read(100); });
    pace.start(100);
    StreamReader reader(manager, local(session, "/stream?t=" + session.server->token()));
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 2, 5000);

    const QByteArray jpeg = noiseJpeg(QSize(1280, 720));
    QVERIFY(jpeg.size() > 300000);
    session.server->publish(jpeg);
    // The first large picture is delivered before memory is measured, so buffers set up for it
    // belong to the starting value and not to the growth.
    QTRY_VERIFY_WITH_TIMEOUT(!reader.pictures.isEmpty(), 10000);
    reader.pictures.clear();
    const qint64 before = residentKilobytes();
    // Sixty pictures, each taken by the other viewer before the next: a server that kept every
    // picture for the slow one would hold them all.
    const int published = 60;
    for (int i = 0; i < published; ++i) {
        session.server->publish(jpeg);
        // Waits until the quick viewer has the picture, so that the next publish really is a new
        // one for it and pictures are not skipped merely because the test is too fast.
        QTRY_VERIFY_WITH_TIMEOUT(!reader.pictures.isEmpty(), 10000);
        reader.pictures.clear();
    }
    const qint64 grown = residentKilobytes() - before;
    QVERIFY(!reader.malformed);
    QCOMPARE(session.viewerCount(), 2);
    // Shows that the slow client was really being served. If it had been refused, the memory check
    // below would prove nothing.
    QVERIFY2(slowGot.startsWith("HTTP/1.1 200 "), slowGot.left(100).constData());
#if defined(__SANITIZE_ADDRESS__)
    // QSKIP leaves the test function here, so the checks above still run under the sanitizer. A
    // check that does not depend on memory belongs above this line.
    QSKIP("the address sanitizer keeps freed memory in quarantine, so the resident memory says "
          "nothing of what the server holds");
#endif
    // The limit is eight pictures. At 300 kB each that is 2.4 MB, while sixty copies would take 18
    // MB, so the check leaves room for ordinary fluctuation.
    QVERIFY2(grown * 1024 < 8 * qint64(jpeg.size()),
             qPrintable(QStringLiteral("grew by %1 kB for pictures of %2 kB")
                            .arg(grown)
                            .arg(jpeg.size() / 1024)));
}

void TestShare::fiveHundredViewers()
{
    // Each viewer takes a descriptor here and one in the server.
    raiseOpenFileLimit();
    rlimit own{};
    // Read after the attempt to raise the limit, so that the decision rests on what the process
    // really got.
    getrlimit(RLIMIT_NOFILE, &own);
    // Two descriptors for each of 500 viewers make 1000, and the other 400 are left for whatever
    // else the process has open.
    if (own.rlim_cur < 1400)
        QSKIP("this process may not open the 1400 files that 500 viewers need");
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    session.server->publish(ShareEncoder::encode(filled(QSize(64, 48), Qt::blue), 80));
    const int count = 500;
    const QByteArray request =
        "GET /stream?t=" + session.server->token() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<std::unique_ptr<QTcpSocket>> viewers;
    // Sized in advance, one entry for each viewer, because the handlers hold a reference to the
    // vector and pick their entry by index.
    std::vector<QByteArray> received(count);
    int served = 0;
    // All of them at once, as a class opening the address together.
    for (int i = 0; i < count; ++i) {
        auto viewer = std::make_unique<QTcpSocket>();
        QTcpSocket *raw = viewer.get();
        // connectToHost() returns before the connection stands, so the request is written when the
        // signal comes. The lambda keeps a reference to request, which must live as long as the
        // sockets can still connect.
        connect(raw, &QTcpSocket::connected, raw, [raw, &request] { raw->write(request); });
        connect(raw, &QTcpSocket::readyRead, raw, [raw, i, &received, &served] {
            QByteArray &got = received[size_t(i)];
            // The picture's header may arrive in any number of pieces. Comparing before and after
            // the new bytes counts a viewer once, at the moment the header becomes complete.
            const bool before = got.contains("Content-Type: image/jpeg");
            got += raw->readAll();
            if (!before && got.contains("Content-Type: image/jpeg"))
                ++served;
        });
        raw->connectToHost(QHostAddress::LocalHost, session.port());
        viewers.push_back(std::move(viewer));
    }
    QTRY_COMPARE_WITH_TIMEOUT(served, count, 120000);
    QCOMPARE(session.viewerCount(), count);
    for (const QByteArray &got : received)
        QVERIFY2(got.startsWith("HTTP/1.1 200 "), got.left(100).constData());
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
    // Requests without the token are refused, so the links in the page must carry it: a browser
    // would otherwise load neither the script nor the style sheet.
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
    // That nothing arrives cannot be waited for as a condition, so the test gives a wrongly sent
    // picture half a second to show up.
    QTest::qWait(500);
    answer += client.readAll();
    // The answer ends with the empty line that closes the head, so not a single byte has followed
    // it.
    QVERIFY2(answer.endsWith("\r\n\r\n"), answer.constData());
    QVERIFY(!answer.contains(QByteArray("--") + ShareServer::BOUNDARY));
    QCOMPARE(session.viewerCount(), 0);
}

void TestShare::tokenChangesWithEveryStart()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    const QByteArray first = session.server->token();
    // Empty on a machine without an address other than loopback, which is why the comparison below
    // is made only when there is one.
    const QString firstAddress = session.addresses().value(0);
    session.stop();
    QVERIFY(session.addresses().isEmpty());
    QVERIFY(session.start(0, 80, 15));
    const QByteArray second = session.server->token();
    QVERIFY(first != second);
    if (!firstAddress.isEmpty())
        QVERIFY(!session.addresses().value(0).contains(QString::fromLatin1(first)));

    // The old token is sent to the new port, so the 403 comes from the token alone and not from a
    // connection that fails.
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
    // Half of 2560 would be 1280, less than the shared width, so this row needs a reduction by a
    // factor other than two: 1440 * 1920 / 2560 = 1080.
    QTest::newRow("narrowed") << QSize(2560, 1440) << QSize(1920, 1080);
}

void TestShare::streamCarriesProcessedPictures()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, received);

    QWidget window;
    ImageCanvas canvas(&window);
    // Declared after the canvas it takes pictures from, so it is destroyed first and does not
    // outlast it.
    ShareSession session;
    session.setCanvas(&canvas);
    QVERIFY(session.start(0, 80, 15));
    StreamReader reader(manager, local(session, "/stream?t=" + session.server->token()));
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 1, 5000);

    // A negative effect on the canvas: the viewer sees the processed picture, not the source.
    {
        // The effect is changed under the canvas's own mutex. The block ends the lock before the
        // timer below begins to hand pictures to the canvas.
        QMutexLocker locker(&canvas.mutex);
        canvas.effectMode = ImageCanvas::EffectNegative;
    }
    QImage source = filled(picture, QColor(200, 40, 10));
    // Pictures keep coming, as from a camera, each a little different in its corner (an equal
    // one is not sent again), until three have arrived.
    QTimer feed;
    int frame = 0;
    connect(&feed, &QTimer::timeout, &canvas, [&] {
        // Only the corner pixel changes, far from the centre pixel that is compared later. The
        // value repeats after 256 frames, but two frames in a row still differ.
        source.setPixelColor(0, 0, QColor(++frame % 256, 0, 0));
        canvas.imageCaptured(source);
    });
    feed.start(20);
    // Three are needed because the first is the canvas's start picture, which leaves two processed
    // ones to check.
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
        // A negative is 255 minus each channel: 255 - 200 = 55, 255 - 40 = 215 and 255 - 10 = 245.
        // Each may be off by up to 11.
        const QColor centre = decoded.pixelColor(received.width() / 2, received.height() / 2);
        // The negative of (200, 40, 10), within what JPEG at quality 80 keeps.
        QVERIFY2(qAbs(centre.red() - 55) < 12 && qAbs(centre.green() - 215) < 12 &&
                     qAbs(centre.blue() - 245) < 12,
                 qPrintable(centre.name()));
    }
}

// With nobody watching, the canvas's pictures are not encoded at all; the viewer who comes gets
// what the canvas shows then, without a further picture of the canvas, and one who comes later
// gets the same bytes without a second encode.
void TestShare::encodesOnlyForViewers()
{
    QWidget window;
    ImageCanvas canvas(&window);
    ShareSession session;
    session.setCanvas(&canvas);
    // Every picture due, so that only the missing viewer can keep one from being encoded.
    QVERIFY(session.start(0, 80, 1000));
    QImage source = filled(QSize(640, 360), QColor(20, 160, 60));
    for (int frame = 0; frame < 30; ++frame) {
        // Makes each of the thirty pictures different, so that none can go unencoded merely for
        // being equal to the one before.
        source.setPixelColor(0, 0, QColor(frame, 0, 0));
        canvas.imageCaptured(source);
        QCoreApplication::processEvents();
    }
    session.encoder->offerNow(source);
    // A clearly different colour from the pictures before, so the first viewer's picture shows
    // whether it is the last one or an older one.
    const QImage last = filled(QSize(640, 360), QColor(30, 60, 220));
    canvas.imageCaptured(last);
    QCOMPARE(session.encoder->encodedCount(), quint64(0));

    StreamReader first(manager, local(session, "/stream?t=" + session.server->token()));
    QTRY_VERIFY_WITH_TIMEOUT(!first.pictures.isEmpty(), 10000);
    // Exactly one: the viewer's arrival causes the encode, and none of the earlier pictures is
    // made up for.
    QCOMPARE(session.encoder->encodedCount(), quint64(1));
    const QImage seen = QImage::fromData(first.pictures.first(), "JPEG");
    QCOMPARE(seen.size(), QSize(640, 360));
    const QColor centre = seen.pixelColor(320, 180);
    QVERIFY2(qAbs(centre.red() - 30) < 12 && qAbs(centre.green() - 60) < 12 &&
                 qAbs(centre.blue() - 220) < 12,
             qPrintable(centre.name()));

    StreamReader second(manager, local(session, "/stream?t=" + session.server->token()));
    QTRY_VERIFY_WITH_TIMEOUT(!second.pictures.isEmpty(), 10000);
    QCOMPARE(second.pictures.first(), first.pictures.first());
    // The count is read again only when both viewers are known to the session, so an encode caused
    // by the second one's arrival would be seen.
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 2, 5000);
    QCOMPARE(session.encoder->encodedCount(), quint64(1));
}

// A camera's 8 MP picture is shared reduced to the largest width; the same picture offered
// again is not encoded again, and another one is.
void TestShare::largePictureEncodedOnceReduced()
{
    // The callback may run on another thread than the test, so the list is locked in both places.
    // The lock and the list are declared before the encoder and so outlive it.
    QMutex sentLock;
    QVector<QByteArray> sent;
    ShareEncoder encoder([&](const QByteArray &jpeg) {
        QMutexLocker locker(&sentLock);
        sent.append(jpeg);
    });
    encoder.start(80, 1000);
    const QImage first = filled(QSize(3264, 2448), QColor(200, 40, 40));
    // A single pixel among eight million differs, so telling two pictures apart by size or by a
    // few samples would miss it.
    QImage second = first.copy();
    second.setPixelColor(1600, 1200, QColor(0, 0, 255));
    encoder.offerNow(first);
    // The first encode has to be finished before the same picture is offered again, so that the
    // repeats meet a picture that is already done.
    QTRY_COMPARE_WITH_TIMEOUT(encoder.encodedCount(), quint64(1), 10000);
    for (int i = 0; i < 3; ++i)
        encoder.offerNow(first);
    encoder.offerNow(second);
    QTRY_COMPARE_WITH_TIMEOUT(encoder.encodedCount(), quint64(2), 10000);
    encoder.offerNow(second);
    encoder.stop();
    // Compared after stop(), so that a repeat encoded late would still be in the count.
    QCOMPARE(encoder.encodedCount(), quint64(2));
    QMutexLocker locker(&sentLock);
    QCOMPARE(sent.size(), 2);
    // The height follows the width: 2448 * 1920 / 3264 = 1440.
    QCOMPARE(QImage::fromData(sent.first(), "JPEG").size(), QSize(ShareEncoder::MAX_WIDTH, 1440));
}

void TestShare::encoderKeepsOneSharedSizePicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QVector<QSize>>("kept");
    // Half of 3264 is 1632, already below the shared width of 1920, so this size cannot be reached
    // by halving.
    QTest::newRow("8 MP camera") << QSize(3264, 2448) << QVector<QSize>{QSize(1920, 1440)};
    // One halving gives the shared size: the reduction is the halving itself.
    QTest::newRow("4K") << QSize(3840, 2160) << QVector<QSize>{QSize(1920, 1080)};
    // Nothing is reduced here, so there is no reduced picture to keep and the list has to be
    // empty.
    QTest::newRow("no wider than shared") << QSize(1280, 720) << QVector<QSize>{};
}

// Between two pictures the encoder keeps only the reduced picture it writes the next reduction
// into: no copy of the canvas's picture at its own size, and no second reduced one. The canvas's
// own picture is let go once it is reduced (or encoded, when it is no wider than shared).
void TestShare::encoderKeepsOneSharedSizePicture()
{
    QFETCH(QSize, size);
    QFETCH(QVector<QSize>, kept);
    QWidget window;
    ImageCanvas canvas(&window);
    ShareEncoder encoder([](const QByteArray &) {});
    // Connects the canvas to the encoder directly, without a session, so that what the encoder
    // holds can be asked for between two pictures.
    canvas.setPictureTap(&encoder);
    encoder.start(80, 1000);
    for (int i = 0; i < 3; ++i) {
        // The red value goes 0, 40, 80, so each picture is a new one to the encoder and raises the
        // count by one.
        QImage picture = filled(size, QColor(40 * i, 120, 200));
        canvas.imageCaptured(picture);
        QTRY_COMPARE_WITH_TIMEOUT(encoder.encodedCount(), quint64(i + 1), 10000);
        // Polled rather than compared once, because the count may go up a moment before the
        // encoder has let go of the picture.
        QTRY_COMPARE_WITH_TIMEOUT(encoder.heldPictures(), kept, 10000);
    }
    QImage offered = filled(size, Qt::yellow);
    encoder.offerNow(offered);
    QTRY_COMPARE_WITH_TIMEOUT(encoder.encodedCount(), quint64(4), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(encoder.heldPictures(), kept, 10000);
    // QImage shares its pixels between copies. Being detached means that nobody else holds a
    // reference, so the encoder has dropped the offered picture itself and not just left it out of
    // its list.
    QVERIFY(offered.isDetached());
    // The canvas outlives the encoder here, because it was declared first, so its pointer to the
    // encoder is cleared before the encoder goes.
    canvas.setPictureTap(nullptr);
    encoder.stop();
    QCOMPARE(encoder.heldPictures(), QVector<QSize>{});
}

void TestShare::stalledViewerDelaysNobody()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    // A viewer that asks for the stream and then never reads a byte.
    QTcpSocket stalled;
    stalled.connectToHost(QHostAddress::LocalHost, session.port());
    QVERIFY(stalled.waitForConnected(5000));
    // The buffer holds one byte and nothing reads it, so the system's buffers fill up and sending
    // to this client comes to a halt.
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
        // Taken after the publish, yet not too late: the reader's list grows only while the event
        // loop runs, which is inside the QTRY on the next line.
        const int before = reader.pictures.size();
        QTRY_VERIFY_WITH_TIMEOUT(reader.pictures.size() > before, 5000);
    }
    QVERIFY(!reader.malformed);
    // The stalled viewer is still counted, so the other one was not served quickly simply because
    // the stalled one had been dropped.
    QCOMPARE(session.viewerCount(), 2);
}

void TestShare::disconnectedViewerIsForgotten()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    QSignalSpy counts(&session, &ShareSession::viewerCountChanged);
    // Held by pointer so that this viewer can be destroyed in the middle of the test while the
    // second stays connected.
    auto first = std::make_unique<StreamReader>(
        manager, local(session, "/stream?t=" + session.server->token()));
    StreamReader second(manager, local(session, "/stream?t=" + session.server->token()));
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 2, 5000);
    // No picture is published: the server learns of the closed connection from the socket alone.
    first->reply->abort();
    first.reset();
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 1, 5000);
    // The signal must report the new number as well: the last one sent carries 1, the viewer that
    // remains.
    QTRY_VERIFY_WITH_TIMEOUT(!counts.isEmpty() && counts.last().at(0).toInt() == 1, 5000);
}

void TestShare::stopClosesEveryConnection()
{
    ShareSession session;
    QVERIFY(session.start(0, 80, 15));
    // Noted while the session runs, for the attempt to connect after it has stopped.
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
    // No event loop runs between stop() and these checks, so the signal and the new viewer count
    // must be there by the time stop() returns.
    QCOMPARE(running.size(), 1);
    QCOMPARE(running.at(0).at(0).toBool(), false);
    QCOMPARE(session.viewerCount(), 0);
    // Every stream ends at once, none with more than what had been sent, and each says that
    // sharing has ended, whole and well formed.
    for (const auto &reader : readers) {
        QTRY_VERIFY_WITH_TIMEOUT(reader->reply->isFinished(), 2000);
        // Still one: the closing part of plain text sets endedByServer in take() and is not added
        // to the pictures.
        QCOMPARE(reader->pictures.size(), 1);
        QVERIFY2(reader->endedByServer, "the stream did not say that sharing has ended");
        QVERIFY(!reader->malformed);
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
    // The addresses shown to viewers must name the port really taken and not the one asked for.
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
    // A start that fails is no change of state, so runningChanged must not be sent.
    QVERIFY(running.isEmpty());
    // The 9 is PORT_SPAN less one, so with first at 30000 the message names 30000 to 30009. It has
    // to change together with the span.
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
    // Kept until the end of the test, so the ports stay taken while the program tries them.
    auto held = occupyPortRange(first);
    QVERIFY(!held.empty());
    arguments.replaceInStrings(QStringLiteral("FIRST"), QString::number(first));
    message.replace(QStringLiteral("FIRST"), QString::number(first));
    message.replace(QStringLiteral("LAST"), QString::number(first + ShareSession::PORT_SPAN - 1));

    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty home directory of its own keeps the program apart from the settings of whoever runs
    // the tests, and the offscreen platform spares it a display.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TAVOLUX_SHARECAMERA), arguments);
    QVERIFY(program.waitForStarted());
    QByteArray errors;
    // Error output arrives in pieces, so it is gathered until the whole message is there and at
    // least one line has ended.
    QTRY_VERIFY_WITH_TIMEOUT((errors += program.readAllStandardError(),
                              errors.contains('\n') && errors.contains(message.toUtf8())),
                             20000);
    // Gives a program that is about to end two seconds to do so. The result is not used, since
    // running out of time is what the busy-port row expects, and the state is read next.
    program.waitForFinished(2000);
    const bool ended = program.state() == QProcess::NotRunning;
    QCOMPARE(!ended, keepsRunning);
    if (!keepsRunning)
        QCOMPARE(program.exitCode(), 2);
    // No address may be announced on standard output when sharing did not start.
    QVERIFY(!program.readAllStandardOutput().contains("share: http"));
    // Has no effect on a program that has already ended. One that still runs is given time to
    // finish before its home directory is removed.
    program.terminate();
    program.waitForFinished(20000);
}

TAVOLUX_TEST_MAIN(TestShare)
#include "test_share.moc"
