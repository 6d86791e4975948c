// Takes the README's screenshots of the main window in each mode: the simulated camera streaming
// a page, a film playing and a folder of photographs open. Usage: tavolux_screenshots FOLDER.
// Not a test; run it under a display server (xvfb-run) so that the fonts are the desktop's.

#include "canvas/compareview.h"
#include "canvas/imagecanvas.h"
#include "app/config.h"
#include "mainwindow/mainwindow.h"
#include "sources/filmsource.h"
#include "share/sharesession.h"
#include "sources/photographsource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/support/testenvironment.h"
#include "toolwindows/sharetoolwindow.h"
#include "widgets/imagebutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <unistd.h>
#include <algorithm>
#include <memory>
#include <cmath>

namespace {

// A page on a desk, as the camera sees it.
QImage documentPage(int index, QSize size)
{
    // The picture is a pure function of index and size, and all its measures derive from the size,
    // so the same layout comes out at any resolution.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(96, 84, 70));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The page moves one pixel to the right with index, so successive pictures differ. At 1920 x
    // 1080 and index 0 it starts at (320, 90) and measures 1280 x 900.
    const QRect page(size.width() / 6 + index, size.height() / 12, size.width() * 2 / 3,
                     size.height() * 5 / 6);
    // The shadow is painted before the page, which then covers all of it but a strip 6 pixels wide
    // at the right and the bottom.
    painter.fillRect(page.translated(6, 6), QColor(60, 50, 40));
    painter.fillRect(page, QColor(250, 248, 240));
    painter.setPen(QColor(30, 30, 30));
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(size.height() / 14);
    painter.setFont(title);
    painter.drawText(page.adjusted(20, 20, -20, 0), Qt::AlignTop | Qt::AlignHCenter,
                     QStringLiteral("Photosynthesis"));
    // Body text in small print, as a page on a desk shows it to the camera.
    QFont body(QStringLiteral("DejaVu Serif"));
    // At 1080 lines the text is 24 pixels high. The lower bound of 8 takes effect for pictures
    // less than 360 lines high.
    body.setPixelSize(std::max(8, size.height() / 45));
    painter.setFont(body);
    const QStringList lines = {
        QStringLiteral("In the light reactions, water is split: 2 H2O -> 4 H+ + 4 e- + O2."),
        QStringLiteral("The Calvin cycle then fixes carbon dioxide into sugar:"),
        QStringLiteral("6 CO2 + 6 H2O + light -> C6H12O6 + 6 O2"),
        QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789."),
    };
    const int lineHeight = body.pixelSize() * 3 / 2;
    for (int line = 0; line < 9; ++line) {
        // This y is the baseline of the text, not its top. At 1080 lines the first baseline is 90
        // + 225 = 315, and the next ones follow 36 pixels apart.
        const int y = page.top() + page.height() / 4 + line * lineHeight;
        // Nine rows share four texts: rows 4 to 7 repeat rows 0 to 3, and row 8 shows the first
        // text a third time.
        painter.drawText(page.left() + 30, y, lines.at(line % lines.size()));
    }
    painter.setBrush(QColor(90, 170, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(page.right() - page.width() / 4, page.bottom() - page.height() / 6),
                        page.width() / 8, page.width() / 8);
    return image;
}

// Builds the film by running GStreamer's command line tool and waits for it, blocking, for up to a
// minute. 300 frames at 25 a second give 12 seconds of film, well beyond the 1.5 seconds main
// waits before it takes the film's picture.
bool makeFilm(const QString &path)
{
    QProcess launch;
    launch.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The path is appended after the description has been split at its spaces, so a space in the
    // path does not break it into two arguments.
    launch.start(QStringLiteral("gst-launch-1.0"),
                 QStringLiteral("-q videotestsrc num-buffers=300 pattern=ball ! "
                                "video/x-raw,width=640,height=360,framerate=25/1 ! jpegenc ! "
                                "qtmux ! filesink location=")
                         .split(' ') +
                     QStringList{path});
    launch.waitForFinished(60000);
    return launch.exitCode() == 0;
}

// Writes trip01.jpg to trip12.jpg and stops at the first one that cannot be saved. main opens some
// of them by name, so the naming and the count must keep trip02 to trip05.
bool makePhotographs(const QDir &folder)
{
    for (int n = 0; n < 12; ++n) {
        QImage image(640, 480, QImage::Format_RGB32);
        QLinearGradient sky(0, 0, 0, 480);
        // Hues run from 0 to 359, hence the remainders: for the last photograph n * 30 is 330, and
        // the lower colour's 370 wraps round to 10.
        sky.setColorAt(0, QColor::fromHsv((n * 30) % 360, 120, 240));
        sky.setColorAt(1, QColor::fromHsv((n * 30 + 40) % 360, 200, 120));
        QPainter painter(&image);
        painter.fillRect(image.rect(), sky);
        painter.setBrush(QColor(40, 90, 40));
        painter.setPen(Qt::NoPen);
        // A hill: the centre lies 40 pixels below the bottom edge, so only the ellipse's cap
        // shows, from y = 320 down. It shifts 20 pixels to the right from one photograph to the
        // next.
        painter.drawEllipse(QPoint(160 + n * 20, 520), 320, 200);
        painter.end();
        // The number is padded to two digits, so sorting by name gives the numeric order: n = 0
        // becomes trip01.jpg and n = 11 becomes trip12.jpg.
        if (!image.save(
                folder.filePath(QStringLiteral("trip%1.jpg").arg(n + 1, 2, 10, QChar('0')))))
            return false;
    }
    return true;
}

// Headless Chromium's picture of url at 1024 x 640 in shot; true too when Chromium is missing.
bool takeBrowserShot(const QString &url, const QString &shot, const QString &scratch)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        return true;
    // The browser's profile goes into the scratch folder, apart from the profile of the user who
    // runs this.
    QStringList arguments{QStringLiteral("--headless"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--user-data-dir=%1/chromium").arg(scratch),
                          QStringLiteral("--window-size=1024,640"),
                          QStringLiteral("--screenshot=") + shot};
    // Chromium refuses to start as root with its sandbox on, as would happen in a container.
    if (geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    QProcess browser;
    browser.start(chromium, arguments << url);
    // The program's own event loop serves the page meanwhile.
    QElapsedTimer timer;
    timer.start();
    // A blocking waitForFinished would stop the event loop and with it the answers the browser
    // waits for. After 60 seconds the loop gives up, and the destructor of QProcess kills a
    // browser that is still running.
    while (browser.state() != QProcess::NotRunning && timer.elapsed() < 60000)
        QTest::qWait(50);
    return QFileInfo::exists(shot);
}

// Runs the event loop for at least millis, so that timers, camera frames and repaints are handled
// before a picture is taken. A plain sleep would leave the window as it was.
void settle(int millis)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < millis)
        QTest::qWait(20);
}

} // namespace

// The steps build on each other: each picture is taken in the state the steps before it left the
// window in. A failed setup step ends the run at once with 1, while a picture that cannot be saved
// only sets the result to 1 and the rest are still taken. A missing argument gives 2.
int main(int argc, char **argv)
{
    useTemporaryHome();
    QApplication application(argc, argv);
    useProgramNames();
    if (argc < 2) {
        qDebug() << "usage: tavolux_screenshots FOLDER";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    // Holds the film, the photographs and the browser's profile, and is removed with its contents
    // when main returns. It is declared before the windows, so it outlives those that have its
    // files open.
    QTemporaryDir media;

    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    // The one size on offer is the one stored in the settings below, so the stream runs at that
    // size.
    camera.mjpegSizes = {QSize(1920, 1080)};
    camera.framesPerSecond = 15;
    camera.picture = documentPage;
    FakeUvc::addCamera(camera);

    const QString film = media.filePath(QStringLiteral("ball.mov"));
    const QDir photos(media.filePath(QStringLiteral("trip")));
    QDir().mkpath(photos.path());
    if (!makeFilm(film) || !makePhotographs(photos))
        return 1;

    // The live picture at 1920 x 1080, shown reduced in the window as a presenter sees it.
    Config::setResolution(QSize(1920, 1080));
    int result = 0;
    {
        // The window lives in a block of its own, so that it is gone before the next one is built
        // with another language or without a camera.
        MainWindow window;
        window.move(100, 40);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        // Time for the window to find the camera, which it looks for once a second, and to show
        // its first frames.
        settle(4000);
        if (!window.grab().save(out.filePath(QStringLiteral("live.png"))))
            result = 1;

        // The camera stops sending: its last picture dimmed, waited for.
        FakeUvc::setDelivering(false);
        // This has to stay below the 5000 ms without a frame after which the window gives the
        // camera up; past that, another notice would show.
        settle(1500);
        if (!window.grab().save(out.filePath(QStringLiteral("camera-waiting.png"))))
            result = 1;
        FakeUvc::setDelivering(true);
        settle(1000);

        // The share window beside the main window, sharing.
        QTest::mouseClick(window.shareButton, Qt::LeftButton);
        auto *share = qobject_cast<ShareToolWindow *>(window.toolWindow);
        if (!share)
            return 1;
        share->shareSwitch->click();
        settle(1000);
        // The rectangle round both windows, in screen coordinates. Subtracting its top left corner
        // from a window's position gives the place in the joint picture, whichever window lies
        // further left.
        const QRect both = window.frameGeometry().united(share->frameGeometry());
        QImage shareShot(both.size(), QImage::Format_RGB32);
        shareShot.fill(QColor(40, 44, 52));
        {
            // The inner block ends the painter before the picture is saved.
            QPainter painter(&shareShot);
            painter.drawPixmap(window.pos() - both.topLeft(), window.grab());
            painter.drawPixmap(share->pos() - both.topLeft(), share->grab());
        }
        if (!shareShot.save(out.filePath(QStringLiteral("share.png"))))
            result = 1;
        // And what a browser shows of it, where Chromium is installed.
        if (!takeBrowserShot(window.shareSession->loopbackAddress(),
                             out.filePath(QStringLiteral("share-browser.png")), media.path()))
            result = 1;
        // The share window closed while two viewers watch: the lit button with their count,
        // then the presenting view with its mark.
        QTest::mouseClick(window.shareButton, Qt::LeftButton);
        {
            // The manager is declared before the two replies, so they are destroyed first. The
            // other way round, the manager would delete its replies and the unique_ptrs would then
            // delete them again.
            QNetworkAccessManager viewers;
            // Only the path changes, from the page to its stream; the value after t= is kept as it
            // is.
            const QUrl stream(window.shareSession->loopbackAddress().replace(
                QStringLiteral("/?t="), QStringLiteral("/stream?t=")));
            std::unique_ptr<QNetworkReply> first(viewers.get(QNetworkRequest(stream)));
            std::unique_ptr<QNetworkReply> second(viewers.get(QNetworkRequest(stream)));
            // The requests go out only once the event loop runs, so this wait both connects the
            // two viewers and lets their count appear.
            settle(1500);
            if (!window.grab().save(out.filePath(QStringLiteral("share-button.png"))))
                result = 1;
            QTest::keyClick(&window, Qt::Key_F11);
            settle(1500);
            if (!window.grab().save(out.filePath(QStringLiteral("share-mark.png"))))
                result = 1;
            QTest::keyClick(&window, Qt::Key_F11);
            first->abort();
            second->abort();
        }
        // Lets the window notice that both viewers have gone before sharing is switched off.
        settle(500);
        QTest::mouseClick(window.shareButton, Qt::LeftButton);
        // Fetched anew, because the share window that the old pointer named was closed above. The
        // click on the switch ends the sharing, and the next one on the button closes the window
        // again.
        share = qobject_cast<ShareToolWindow *>(window.toolWindow);
        if (share)
            share->shareSwitch->click();
        QTest::mouseClick(window.shareButton, Qt::LeftButton);

        QTest::mouseClick(window.filmButton, Qt::LeftButton);
        window.filmSource->setFile(film);
        settle(1500);
        if (!window.grab().save(out.filePath(QStringLiteral("film.png"))))
            result = 1;

        QTest::mouseClick(window.photographButton, Qt::LeftButton);
        window.photographSource->setDirectory(photos, QStringLiteral("trip03.jpg"));
        // These two clicks open the strip of thumbnails and the slider for the slide show's
        // interval, so both are in the picture.
        QTest::mouseClick(window.photographPreviewButton, Qt::LeftButton);
        QTest::mouseClick(window.photographIntervalButton, Qt::LeftButton);
        settle(1500);
        if (!window.grab().save(out.filePath(QStringLiteral("photograph.png"))))
            result = 1;

        // A photograph cut off halfway: named over its picture, its thumbnail marked.
        {
            // The inner block closes both files, which writes out the cut one, before the folder
            // is read again.
            QFile whole(photos.filePath(QStringLiteral("trip04.jpg")));
            QFile cut(photos.filePath(QStringLiteral("trip04-cut.jpg")));
            if (whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly))
                cut.write(whole.readAll().left(int(whole.size() / 2)));
        }
        window.photographSource->setDirectory(photos, QStringLiteral("trip04-cut.jpg"));
        settle(1500);
        if (!window.grab().save(out.filePath(QStringLiteral("photograph-broken.png"))))
            result = 1;
        QFile::remove(photos.filePath(QStringLiteral("trip04-cut.jpg")));

        QTest::mouseClick(window.drawingBoardButton, Qt::LeftButton);
        QTest::mouseClick(window.freehandButton, Qt::LeftButton);
        QWidget *board = window.canvasStack->currentWidget();
        const QPoint centre = board->rect().center();
        QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, centre + QPoint(-200, 40));
        // Draws a saw-tooth from left to right: x grows by 10 a step, while y climbs from 40 to
        // -68 over ten steps and then drops back. Step 9 is at (-110, -68), step 10 at (-100, 40),
        // and step 40 ends at (200, 40), where the button is released.
        for (int step = 0; step <= 40; ++step) {
            const QPoint point = centre + QPoint(-200 + step * 10, 40 - (step % 10) * 12);
            // A move made by hand to say that the left button is held: the move itself changes no
            // button, hence NoButton, and the next argument lists those that are down.
            QMouseEvent move(QEvent::MouseMove, point, board->mapToGlobal(point), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(board, &move);
        }
        QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, centre + QPoint(200, 40));
        settle(500);
        if (!window.grab().save(out.filePath(QStringLiteral("drawingboard.png"))))
            result = 1;

        // The live picture beside a held still with a note on it, over the strip of the
        // snapshots taken; then four panes, two of them photographs.
        QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
        // The folder is made first, so that the two snapshots have a place to be written to.
        QDir().mkpath(Config::snapshotPath());
        QTest::keyClick(&window, Qt::Key_S);
        // More than a second, so that the two snapshots fall into different clock seconds.
        settle(1100);
        QTest::keyClick(&window, Qt::Key_S);
        settle(600);
        QTest::keyClick(&window, Qt::Key_C);
        QTest::keyClick(&window, Qt::Key_G);
        settle(300);
        // Panes count from 0, so this is the second one, the held still beside the live picture.
        if (ImageCanvas *still = window.compareView->paneCanvas(1)) {
            still->lineColor = QColor(220, 40, 40);
            still->lineWidth = 5;
            const QPoint middle = still->rect().center();
            QTest::mousePress(still, Qt::LeftButton, Qt::NoModifier, middle + QPoint(-90, 60));
            for (int step = 0; step <= 36; ++step) {
                // Ten degrees a step, so steps 0 to 36 go once round an ellipse 180 wide and 56
                // high, centred 60 pixels below the middle. Step 0 is at (90, 60), step 9 at (0,
                // 88), and step 36 is back at (90, 60), where the button is released.
                const double angle = step * 3.14159265 / 18;
                const QPoint point =
                    middle + QPoint(int(std::cos(angle) * 90), 60 + int(std::sin(angle) * 28));
                QMouseEvent move(QEvent::MouseMove, point, still->mapToGlobal(point), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(still, &move);
            }
            QTest::mouseRelease(still, Qt::LeftButton, Qt::NoModifier, middle + QPoint(90, 60));
        }
        settle(1000);
        if (!window.grab().save(out.filePath(QStringLiteral("compare-two.png"))))
            result = 1;
        QTest::keyClick(&window, Qt::Key_C);
        // Panes 2 and 3 are the two that the view of four adds, so the C key has to come before
        // these calls.
        window.loadStill(photos.filePath(QStringLiteral("trip02.jpg")), 2);
        window.loadStill(photos.filePath(QStringLiteral("trip05.jpg")), 3);
        settle(1500);
        if (!window.grab().save(out.filePath(QStringLiteral("compare-four.png"))))
            result = 1;
        QTest::keyClick(&window, Qt::Key_C);

        // The live picture in the presenting view, a line of the page highlighted, then the
        // key sheet over it.
        QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_F11);
        settle(1000);
        QTest::keyClick(&window, Qt::Key_H);
        window.liveCanvas->lineWidth = 4;
        QWidget *live = window.liveCanvas;
        // The page's second line of text, on the 1280 x 800 screen of the README's command.
        const int lineY = live->height() * 359 / 1000;
        QTest::mousePress(live, Qt::LeftButton, Qt::NoModifier,
                          QPoint(live->width() * 30 / 100, lineY));
        for (int step = 0; step <= 20; ++step) {
            // Two hundredths of the width a step, from 30 to 70: on a canvas 1280 wide the stroke
            // runs from x = 384 to x = 896.
            const QPoint point(live->width() * (30 + step * 2) / 100, lineY);
            QMouseEvent move(QEvent::MouseMove, point, live->mapToGlobal(point), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(live, &move);
        }
        QTest::mouseRelease(live, Qt::LeftButton, Qt::NoModifier,
                            QPoint(live->width() * 70 / 100, lineY));
        settle(1000);
        if (!window.grab().save(out.filePath(QStringLiteral("presenting.png"))))
            result = 1;
        QTest::keyClick(&window, Qt::Key_F1);
        settle(500);
        if (!window.grab().save(out.filePath(QStringLiteral("keys.png"))))
            result = 1;
        // The first Escape is used up by the key sheet, which it hides; the second leaves the
        // presenting view.
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::keyClick(&window, Qt::Key_Escape);
    }
    // The key sheet in German, the longest of the languages, in the window as it first opens on
    // the screen.
    {
        QTranslator german;
        if (!german.load(QStringLiteral("Orbiq_de"), QStringLiteral(":/translations")))
            return 1;
        // Installed before the window is built, so that the texts set during construction are
        // German too. It is removed after the picture, so that the last window is in English
        // again.
        QCoreApplication::installTranslator(&german);
        MainWindow window;
        window.showAtStart();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        settle(3000);
        QTest::keyClick(&window, Qt::Key_F1);
        settle(500);
        if (!window.grab().save(out.filePath(QStringLiteral("keys-de.png"))))
            result = 1;
        QCoreApplication::removeTranslator(&german);
    }
    // Takes the simulated camera away while no window is left that streams from it; the next
    // window then starts without one.
    FakeUvc::reset();

    // No camera at all: the notice of what to check, and the record button's answer under it.
    {
        MainWindow window;
        window.move(100, 40);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        // The notice comes only after its own delay, so the wait is tied to that constant, with
        // 1.5 seconds to spare.
        settle(MainWindow::CAMERA_NOTICE_DELAY + 1500);
        QTest::mouseClick(window.recordButton, Qt::LeftButton);
        // The answer to the record button disappears by itself after a while, so the picture is
        // taken soon after the click.
        settle(300);
        if (!window.grab().save(out.filePath(QStringLiteral("camera-missing.png"))))
            result = 1;
    }
    return result;
}
