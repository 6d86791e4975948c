// Makes the README's pictures of scanning: the window scanning the simulated camera's desk (the
// sheet's outline over the live picture, the scan window with its page strip) as the screen shows
// it, and the first page of the PDF it saves as a viewer shows it (rendered by poppler's
// pdftoppm). Run it under a display server:
//   xvfb-run -a -s "-screen 0 1280x800x24" tavolux_scanpictures FOLDER
#include "app/config.h"
#include "mainwindow/mainwindow.h"
#include "scan/scandocument.h"
#include "sources/livesource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/support/deskscene.h"
#include "tests/support/testenvironment.h"
#include "toolwindows/scantoolwindow.h"
#include "widgets/imagebutton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

const QSize cameraSize(1920, 1080);

QImage desk()
{
    DeskScene::View view;
    view.cameraSize = cameraSize;
    view.tiltDegrees = 16;
    view.rotationDegrees = 11;
    view.lightFalloff = 0.35;
    view.noise = 3;
    const QImage printed = DeskScene::printedPage(QSizeF(210, 297), 150);
    return DeskScene::scene(printed, view);
}

// Lets the window run for millis.
void settle(int millis)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < millis)
        QTest::qWait(20);
}

bool fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    return false;
}

bool takePage(MainWindow &window)
{
    QSignalSpy changed(window.scanDocument, &ScanDocument::pagesChanged);
    QTest::keyClick(&window, Qt::Key_Return);
    return !changed.isEmpty() || changed.wait(30000);
}

bool makePictures(const QDir &folder)
{
    const QImage scene = desk();
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {cameraSize};
    camera.framesPerSecond = 15;
    camera.pictureCount = 1;
    camera.picture = [scene](int, QSize) { return scene; };
    FakeUvc::addCamera(camera);
    Config::setResolution(cameraSize);
    QTemporaryDir snapshots;
    Config::setSnapshotPath(snapshots.path());

    MainWindow window;
    window.showAtStart();
    if (!QTest::qWaitForWindowExposed(&window))
        return fail("the window did not show");
    QElapsedTimer waited;
    waited.start();
    while (!window.liveSource->isExist() && waited.elapsed() < 10000)
        settle(100);
    settle(1500);

    QTest::keyClick(&window, Qt::Key_D);
    auto *scan = qobject_cast<ScanToolWindow *>(window.toolWindow);
    if (!scan)
        return fail("the scan window did not open");
    waited.restart();
    while (!window.scanSheetFound() && waited.elapsed() < 10000)
        settle(100);
    if (!window.scanSheetFound())
        return fail("no sheet found");
    // Two pages, the first read by now, the second still being read.
    if (!takePage(window))
        return fail("the first page was not taken");
    waited.restart();
    while (!window.scanDocument->isRead(0) && waited.elapsed() < 60000)
        settle(100);
    if (!takePage(window))
        return fail("the second page was not taken");
    settle(150);

    // The screen as the presenter sees it, cut to the window and the scan window beside it.
    const QRect both = window.frameGeometry().united(scan->frameGeometry());
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!screen.copy(both).save(folder.filePath(QStringLiteral("scan-found.png"))))
        return fail("scan-found.png was not written");

    QSignalSpy saved(window.scanDocument, &ScanDocument::saved);
    QTest::mouseClick(scan->saveButton, Qt::LeftButton);
    if (!saved.wait(120000) || !saved.at(0).at(0).toBool())
        return fail("the PDF was not saved");
    const QString pdf = saved.at(0).at(1).toString();
    const int rendered =
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                           pdf, folder.filePath(QStringLiteral("scan-pdf"))});
    return rendered == 0 || fail("pdftoppm failed");
}

} // namespace

int main(int argc, char **argv)
{
    useTemporaryHome();
    QApplication application(argc, argv);
    useProgramNames();
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavolux_scanpictures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    const bool made = makePictures(folder);
    FakeUvc::reset();
    return made ? 0 : 1;
}
