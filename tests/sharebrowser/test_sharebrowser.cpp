// A real browser watching the shared picture: headless Chromium opens the address that the
// program prints while it streams the simulated camera, and its screenshot must show the
// camera's picture; and the page says so when sharing ends under it.

#include "canvas/imagecanvas.h"
#include "share/shareserver.h"
#include "share/sharesession.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QSize browserWindow(800, 600);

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

} // namespace

class TestShareBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programStreamsCameraToBrowser();
    void pageSaysWhenSharingEnds();

private:
    // Runs headless Chromium on url until it has saved its screenshot; the screenshot, or a
    // null image with why in failure.
    QImage screenshot(const QString &url, QString *failure);
    // Starts Chromium on url in the background; it writes its screenshot to the returned path.
    QProcess *startChromium(const QString &url, QString &shotPath);

    QString chromium;
    QTemporaryDir scratch;
    int runs = 0;
};

void TestShareBrowser::initTestCase()
{
    chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("Chromium is not installed");
    QVERIFY(scratch.isValid());
    QString failure;
    const QImage blank = screenshot(QStringLiteral("about:blank"), &failure);
    if (blank.isNull())
        QSKIP(qPrintable(QStringLiteral("Chromium cannot start: ") + failure));
}

QProcess *TestShareBrowser::startChromium(const QString &url, QString &shotPath)
{
    ++runs;
    shotPath = scratch.filePath(QStringLiteral("shot-%1.png").arg(runs));
    const QString profile = scratch.filePath(QStringLiteral("profile-%1").arg(runs));
    QStringList arguments{QStringLiteral("--headless"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--user-data-dir=") + profile,
                          QStringLiteral("--window-size=%1,%2")
                              .arg(browserWindow.width())
                              .arg(browserWindow.height()),
                          QStringLiteral("--screenshot=") + shotPath};
    // Chromium's sandbox refuses to run as root.
    if (geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    arguments << url;
    auto *process = new QProcess(this);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(chromium, arguments);
    return process;
}

QImage TestShareBrowser::screenshot(const QString &url, QString *failure)
{
    QString shotPath;
    std::unique_ptr<QProcess> process(startChromium(url, shotPath));
    if (!process->waitForFinished(60000)) {
        process->kill();
        process->waitForFinished();
        *failure = QStringLiteral("no screenshot within a minute");
        return QImage();
    }
    const QImage shot(shotPath);
    if (shot.isNull())
        *failure = QString::fromLocal8Bit(process->readAll().right(2000));
    return shot;
}

void TestShareBrowser::programStreamsCameraToBrowser()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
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
    const QPoint orange(200, 300), blue(600, 300), above(400, 30), below(400, 570);
    QString failure;
    QImage shot;
    for (int attempt = 0; attempt < 5; ++attempt) {
        shot = screenshot(address.toString(), &failure);
        if (shot.isNull() || near(shot.pixelColor(orange), QColor(255, 140, 0)))
            break;
    }
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    QVERIFY2(!shot.isNull(), qPrintable(failure));
    shot.save(QDir(QStringLiteral(TAVOLUX_SHOT_FOLDER)).filePath(QStringLiteral("browser.png")));

    // The 1280 x 720 picture fitted into 800 x 600: 800 x 450, black above and below.
    QCOMPARE(shot.size(), browserWindow);
    QVERIFY2(near(shot.pixelColor(orange), QColor(255, 140, 0)),
             qPrintable(describe(shot, orange)));
    QVERIFY2(near(shot.pixelColor(blue), QColor(0, 90, 255)), qPrintable(describe(shot, blue)));
    QVERIFY2(near(shot.pixelColor(above), Qt::black), qPrintable(describe(shot, above)));
    QVERIFY2(near(shot.pixelColor(below), Qt::black), qPrintable(describe(shot, below)));
    // The picture reaches the window's sides.
    QVERIFY2(near(shot.pixelColor(3, 300), QColor(255, 140, 0)),
             qPrintable(describe(shot, QPoint(3, 300))));
    QVERIFY2(near(shot.pixelColor(796, 300), QColor(0, 90, 255)),
             qPrintable(describe(shot, QPoint(796, 300))));
}

void TestShareBrowser::pageSaysWhenSharingEnds()
{
    QWidget window;
    ImageCanvas canvas(&window);
    canvas.imageCaptured([] {
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(255, 255, 0));
        return picture;
    }());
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

    // Light grey text on black, and no picture: nothing yellow anywhere.
    int text = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor pixel = shot.pixelColor(x, y);
            QVERIFY2(!near(pixel, QColor(255, 255, 0), 60), qPrintable(describe(shot, {x, y})));
            if (pixel.lightness() > 150)
                ++text;
        }
    }
    QVERIFY2(text > 50, qPrintable(QString::number(text)));
    QVERIFY(near(shot.pixelColor(5, 5), Qt::black));
}

TAVOLUX_TEST_MAIN(TestShareBrowser)
#include "test_sharebrowser.moc"
