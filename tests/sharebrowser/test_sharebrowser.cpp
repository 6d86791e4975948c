// A real browser watching the shared picture: headless Chromium opens the address that the
// program prints while it streams the simulated camera, and its screenshot must show the
// camera's picture; and the page says so when sharing ends under it.

#include "canvas/imagecanvas.h"
#include "share/shareserver.h"
#include "share/sharesession.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

#include <sys/types.h>
#include <unistd.h>

namespace {

const QSize browserWindow(800, 600);

// A point at fractions of a window's width and height.
QPoint at(const QSize &window, double x, double y)
{
    return QPoint(int(window.width() * x), int(window.height() * y));
}

bool near(const QColor &got, const QColor &expected, int tolerance = 24)
{
    return qAbs(got.red() - expected.red()) <= tolerance &&
           qAbs(got.green() - expected.green()) <= tolerance &&
           qAbs(got.blue() - expected.blue()) <= tolerance;
}

QString describe(const QImage &shot, const QPoint &at)
{
    return QStringLiteral("%1 at (%2, %3)").arg(shot.pixelColor(at).name()).arg(at.x()).arg(at.y());
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

// What the shared canvas shows in the tests that look only for the picture, not its places.
QImage yellowPicture()
{
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(255, 255, 0));
    return picture;
}

// Ends every process left in the browser's session and waits a few seconds at most until they
// are gone.
void endSession(qint64 session)
{
    ::kill(pid_t(-session), SIGKILL);
    QElapsedTimer waited;
    waited.start();
    while (::kill(pid_t(-session), 0) == 0 && waited.elapsed() < 10000)
        QThread::msleep(20);
}

} // namespace

class TestShareBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programStreamsCameraToBrowser_data();
    void programStreamsCameraToBrowser();
    void pageSaysWhenSharingEnds();
    void pageReconnectsAfterABrokenStream();
    void cleanupTestCase();

private:
    // Runs headless Chromium on url until it has saved its screenshot; the screenshot, or a
    // null image with why in failure.
    QImage screenshot(const QString &url, QString *failure, QSize window = browserWindow);
    // Starts Chromium on url in the background; it writes its screenshot to the returned path.
    QProcess *startChromium(const QString &url, QString &shotPath, QSize window = browserWindow);
    // Chromium without a screen, its profile in the test's folder under name.
    QStringList chromiumArguments(const QString &name);
    // Chromium's own scratch files go into the test's folder, which goes with the test, also
    // when a browser is killed before it can clean up.
    QProcessEnvironment browserEnvironment();
    // Starts Chromium with arguments in process, in a session of its own, so that the helpers it
    // leaves running can be ended with it.
    void launchBrowser(QProcess &process, const QStringList &arguments);
    // Ends every process of the browser that process started, and waits (a few seconds at
    // most) until they are gone: a helper still running would write into the test's folder
    // after it is removed.
    void endBrowser(QProcess &process);

    QString chromium;
    QTemporaryDir scratch;
    int runs = 0;
    // The sessions of the browsers started, each named by its first process.
    QList<qint64> browserSessions;
};

void TestShareBrowser::initTestCase()
{
    chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("Chromium is not installed");
    QVERIFY(scratch.isValid());
    QString failure;
    // A browser that starts on a busy machine now and then ends without its screenshot; one that
    // cannot start here fails every time.
    QImage blank;
    for (int attempt = 0; attempt < 3 && blank.isNull(); ++attempt)
        blank = screenshot(QStringLiteral("about:blank"), &failure);
    if (blank.isNull()) {
        // The reason in the skip line itself: Chromium's own last words, not its whole log.
        QString why = failure.trimmed().section('\n', -1).trimmed().left(300);
        if (failure.contains(QLatin1String("No usable sandbox")))
            why = QStringLiteral("its sandbox cannot start here: the kernel refuses user "
                                 "namespaces and chromium-sandbox is not installed");
        QSKIP(qPrintable(QStringLiteral("Chromium cannot start: ") + why));
    }
}

QProcessEnvironment TestShareBrowser::browserEnvironment()
{
    const QString temporary = scratch.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temporary);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    return environment;
}

QStringList TestShareBrowser::chromiumArguments(const QString &name)
{
    QStringList arguments{QStringLiteral("--headless"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--user-data-dir=") + scratch.filePath(name)};
    // Chromium's sandbox refuses to run as root.
    if (geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    return arguments;
}

QProcess *TestShareBrowser::startChromium(const QString &url, QString &shotPath, QSize window)
{
    ++runs;
    shotPath = scratch.filePath(QStringLiteral("shot-%1.png").arg(runs));
    QStringList arguments = chromiumArguments(QStringLiteral("profile-%1").arg(runs));
    arguments << QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height())
              << QStringLiteral("--screenshot=") + shotPath << url;
    auto *process = new QProcess(this);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setProcessEnvironment(browserEnvironment());
    launchBrowser(*process, arguments);
    return process;
}

void TestShareBrowser::launchBrowser(QProcess &process, const QStringList &arguments)
{
    // setsid makes the browser the first process of a new session and group, then becomes it.
    process.start(QStringLiteral("setsid"), QStringList{chromium} + arguments);
    if (!process.waitForStarted())
        return;
    // Kept apart: a process that has finished no longer tells its number.
    process.setProperty("session", process.processId());
    browserSessions << process.processId();
}

void TestShareBrowser::endBrowser(QProcess &process)
{
    const qint64 session = process.property("session").toLongLong();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    if (session <= 0)
        return;
    endSession(session);
    browserSessions.removeAll(session);
}

void TestShareBrowser::cleanupTestCase()
{
    for (const qint64 session : qAsConst(browserSessions))
        endSession(session);
    browserSessions.clear();
}

QImage TestShareBrowser::screenshot(const QString &url, QString *failure, QSize window)
{
    QString shotPath;
    std::unique_ptr<QProcess> process(startChromium(url, shotPath, window));
    if (!process->waitForFinished(60000)) {
        endBrowser(*process);
        *failure = QStringLiteral("no screenshot within a minute");
        return QImage();
    }
    const QImage shot(shotPath);
    if (shot.isNull())
        *failure = QString::fromLocal8Bit(process->readAll().right(2000));
    // The browser is done; what it left running goes too.
    endBrowser(*process);
    return shot;
}

void TestShareBrowser::programStreamsCameraToBrowser_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("turned");
    // The 1280 x 720 picture fitted into 800 x 600: 800 x 450, black above and below.
    QTest::newRow("desktop browser") << browserWindow << false;
    // On a phone held upright the picture is turned a quarter: 390 x 693 of the 390 x 844
    // screen instead of a strip of 390 x 219.
    QTest::newRow("phone in portrait") << QSize(390, 844) << true;
}

void TestShareBrowser::programStreamsCameraToBrowser()
{
    QFETCH(QSize, window);
    QFETCH(bool, turned);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    // A runtime folder of its own: a copy of the program started by another test meanwhile
    // would take this start over.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(
        QStringLiteral(TAVOLUX_SHARECAMERA),
        {QStringLiteral("--share"), QStringLiteral("--share-port"), QString::number(freePort())});
    QVERIFY(program.waitForStarted());

    // The addresses come first on standard output, each on a line of its own.
    QStringList addresses;
    const auto readAddresses = [&] {
        while (program.canReadLine()) {
            const QString line = QString::fromUtf8(program.readLine()).trimmed();
            if (line.startsWith(QLatin1String("share: ")))
                addresses << line.mid(7);
        }
    };
    QTRY_VERIFY_WITH_TIMEOUT((readAddresses(), !addresses.isEmpty()), 20000);
    const QUrl address(addresses.first());
    QVERIFY2(address.isValid() && address.scheme() == QLatin1String("http"),
             qPrintable(addresses.first()));
    QVERIFY(address.query().startsWith(QLatin1String("t=")));

    // The stream begins with the start picture the live canvas shows; the camera's pictures
    // follow once it has settled. The browser comes when they do.
    QNetworkAccessManager manager;
    QUrl stream(address);
    stream.setPath(QStringLiteral("/stream"));
    QNetworkReply *reply = manager.get(QNetworkRequest(stream));
    QByteArray received;
    bool cameraPicture = false;
    // Reads what came; sets cameraPicture at the first picture of the camera's size.
    const auto take = [&] {
        received += reply->readAll();
        while (!cameraPicture) {
            const int head = received.indexOf("\r\n\r\n");
            const int lengthAt = received.indexOf("Content-Length: ");
            if (head < 0 || lengthAt < 0 || lengthAt > head)
                return false;
            const int length = received.mid(lengthAt + 16, head - lengthAt - 16).toInt();
            if (received.size() < head + 4 + length)
                return false;
            const QImage picture = QImage::fromData(received.mid(head + 4, length), "JPEG");
            received.remove(0, head + 4 + length);
            cameraPicture = picture.size() == QSize(1280, 720);
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT((take(), cameraPicture), 30000);
    delete reply;

    // Chromium takes its shot once the page has loaded, which may come before the page's
    // script has drawn the first picture of the stream (a slow program, a sanitizer build):
    // a few tries, each a new browser.
    // Turned a quarter clockwise, the picture's left half (orange) is at the top.
    const QPoint orange = turned ? at(window, 0.5, 0.3) : at(window, 0.25, 0.5);
    const QPoint blue = turned ? at(window, 0.5, 0.7) : at(window, 0.75, 0.5);
    const QPoint above = turned ? at(window, 0.5, 0.03) : at(window, 0.5, 0.05);
    const QPoint below = turned ? at(window, 0.5, 0.97) : at(window, 0.5, 0.95);
    const QPoint orangeEdge = turned ? QPoint(3, orange.y()) : QPoint(3, orange.y());
    const QPoint blueEdge = QPoint(window.width() - 4, blue.y());
    QString failure;
    QImage shot;
    for (int attempt = 0; attempt < 5; ++attempt) {
        shot = screenshot(address.toString(), &failure, window);
        if (shot.isNull() || near(shot.pixelColor(orange), QColor(255, 140, 0)))
            break;
    }
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    QVERIFY2(!shot.isNull(), qPrintable(failure));
    shot.save(QDir(QStringLiteral(TAVOLUX_SHOT_FOLDER))
                  .filePath(turned ? QStringLiteral("browser-portrait.png")
                                   : QStringLiteral("browser.png")));

    QCOMPARE(shot.size(), window);
    QVERIFY2(near(shot.pixelColor(orange), QColor(255, 140, 0)),
             qPrintable(describe(shot, orange)));
    QVERIFY2(near(shot.pixelColor(blue), QColor(0, 90, 255)), qPrintable(describe(shot, blue)));
    QVERIFY2(near(shot.pixelColor(above), Qt::black), qPrintable(describe(shot, above)));
    QVERIFY2(near(shot.pixelColor(below), Qt::black), qPrintable(describe(shot, below)));
    // The picture reaches the window's sides.
    QVERIFY2(near(shot.pixelColor(orangeEdge), QColor(255, 140, 0)),
             qPrintable(describe(shot, orangeEdge)));
    QVERIFY2(near(shot.pixelColor(blueEdge), QColor(0, 90, 255)),
             qPrintable(describe(shot, blueEdge)));
}

void TestShareBrowser::pageSaysWhenSharingEnds()
{
    QWidget window;
    ImageCanvas canvas(&window);
    canvas.imageCaptured(yellowPicture());
    ShareSession session;
    session.setCanvas(&canvas);
    QVERIFY(session.start(0, 80, 15));
    // Sharing ends as soon as the browser asks for the stream.
    connect(&session, &ShareSession::viewerCountChanged, &session, [&session](int count) {
        if (count > 0)
            session.stop();
    });

    QString shotPath;
    std::unique_ptr<QProcess> process(startChromium(session.loopbackAddress(), shotPath));
    QSignalSpy finished(process.get(),
                        QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    QVERIFY(finished.wait(60000));
    QVERIFY(!session.isRunning());
    const QImage shot(shotPath);
    QVERIFY2(!shot.isNull(), process->readAll().right(2000).constData());
    shot.save(QDir(QStringLiteral(TAVOLUX_SHOT_FOLDER)).filePath(QStringLiteral("ended.png")));

    // Light grey text on black in the middle, and no picture: nothing yellow anywhere. The page
    // was told that sharing ended: it does not wait to reconnect (a line at its top).
    int text = 0;
    int top = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor pixel = shot.pixelColor(x, y);
            QVERIFY2(!near(pixel, QColor(255, 255, 0), 60), qPrintable(describe(shot, {x, y})));
            if (pixel.lightness() > 150)
                ++(y < shot.height() / 8 ? top : text);
        }
    }
    QVERIFY2(text > 50, qPrintable(QString::number(text)));
    QVERIFY2(top == 0, qPrintable(QString::number(top)));
    QVERIFY(near(shot.pixelColor(5, 5), Qt::black));
}

// A relay between the browser and the share that can cut every connection through it, as a
// network that drops for a moment does, while sharing goes on.
class Relay : public QObject
{
public:
    explicit Relay(quint16 target) : target(target)
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *browser = server.nextPendingConnection()) {
                auto *share = new QTcpSocket(browser);
                share->connectToHost(QHostAddress::LocalHost, this->target);
                connect(browser, &QTcpSocket::readyRead, share, [this, browser, share] {
                    const QByteArray bytes = browser->readAll();
                    if (bytes.startsWith("GET /stream"))
                        ++streamRequests;
                    share->write(bytes);
                });
                connect(share, &QTcpSocket::readyRead, browser, [this, browser, share] {
                    const QByteArray bytes = share->readAll();
                    streamBytes += bytes.size();
                    browser->write(bytes);
                });
                connect(share, &QTcpSocket::disconnected, browser, &QTcpSocket::disconnectFromHost);
                connect(browser, &QTcpSocket::disconnected, browser, &QObject::deleteLater);
                pairs.append(browser);
            }
        });
    }
    // Drops every connection through the relay at once, without a proper end.
    void cut()
    {
        for (const QPointer<QTcpSocket> &browser : qAsConst(pairs)) {
            if (browser)
                browser->abort();
        }
        pairs.clear();
    }

    QTcpServer server;
    quint16 target;
    int streamRequests = 0;
    qint64 streamBytes = 0;
    QList<QPointer<QTcpSocket>> pairs;
};

// The stream breaks while sharing is on: the page asks for it again by itself and goes on
// showing pictures, instead of saying that sharing has ended.
void TestShareBrowser::pageReconnectsAfterABrokenStream()
{
    QWidget window;
    ImageCanvas canvas(&window);
    canvas.imageCaptured(yellowPicture());
    ShareSession session;
    session.setCanvas(&canvas);
    QVERIFY(session.start(0, 80, 15));
    Relay relay(session.port());
    QUrl address(session.loopbackAddress());
    address.setPort(relay.server.serverPort());

    // A browser that stays until it is ended (no screenshot to take).
    QStringList arguments = chromiumArguments(QStringLiteral("reconnect"));
    arguments << QStringLiteral("--remote-debugging-port=0");
    QProcess browser;
    browser.setProcessChannelMode(QProcess::MergedChannels);
    browser.setProcessEnvironment(browserEnvironment());
    launchBrowser(browser, arguments << address.toString());
    QVERIFY(browser.state() == QProcess::Running);

    QTRY_COMPARE_WITH_TIMEOUT(relay.streamRequests, 1, 60000);
    // Pictures arrive; then the network drops under the stream.
    QTRY_VERIFY_WITH_TIMEOUT(relay.streamBytes > 2000, 30000);
    relay.cut();
    QTRY_VERIFY_WITH_TIMEOUT(relay.streamRequests >= 2, 30000);
    const qint64 before = relay.streamBytes;
    canvas.imageCaptured([] {
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(0, 200, 0));
        return picture;
    }());
    QTRY_VERIFY_WITH_TIMEOUT(relay.streamBytes > before + 1000, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(session.viewerCount(), 1, 10000);
    endBrowser(browser);
}

TAVOLUX_TEST_MAIN(TestShareBrowser)
#include "test_sharebrowser.moc"
