// Linked into the program's own entry point for the memory measurements: plays a presenter's use
// of the program through its buttons and the mouse, then prints the process's resident memory
// and its peak, read from /proc. TAVOLUX_REPLAY chooses what is played:
//   hour (the default)  an hour of use at 3264 x 2448 in compressed form: TAVOLUX_REPLAY_ROUNDS
//                       rounds (6 unless set) of drawing, undo and redo, snapshots, the compare
//                       view split in two and four with held stills and snapshots in its panes,
//                       the drawing board and the photographs, with the picture shared to a
//                       viewer (curl reading the stream) from the first round on;
//   live                the plain live picture at 3264 x 2448 for TAVOLUX_REPLAY_SECONDS (20);
//   film                the film given on the command line played for two seconds, then paused
//                       for TAVOLUX_REPLAY_SECONDS; no camera is plugged in.
// Each line of figures is "NAME: resident R MB, peak P MB" followed by the heap's own account
// (glibc's mallinfo2): bytes in use, bytes free but kept, and bytes mapped for large blocks.

#include "app/config.h"
#include "browser/snapshotstrip.h"
#include "canvas/compareview.h"
#include "canvas/imagecanvas.h"
#include "mainwindow/mainwindow.h"
#include "share/sharesession.h"
#include "sources/livesource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/support/modaldialogs.h"
#include "tests/support/peakmemory.h"
#include "widgets/imagebutton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include <malloc.h>

namespace {

const QSize cameraSize(3264, 2448);

QString replay()
{
    const QString what = qEnvironmentVariable("TAVOLUX_REPLAY");
    return what.isEmpty() ? QStringLiteral("hour") : what;
}

int setting(const char *name, int fallback)
{
    const int value = qEnvironmentVariableIntValue(name);
    return value > 0 ? value : fallback;
}

// A sheet on a desk: shading, a dark object and grain, so that the frames are as large as a
// camera's.
QImage deskPicture(int index, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    std::mt19937 random(unsigned(index) + 7);
    std::uniform_int_distribution<int> noise(-5, 5);
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const bool sheet = x > size.width() / 8 && x < size.width() * 7 / 8 &&
                               y > size.height() / 10 && y < size.height() * 9 / 10;
            const int base = sheet ? 225 : 90 + 60 * x / size.width();
            const int grain = noise(random);
            row[3 * x] = uchar(qBound(0, base + grain, 255));
            row[3 * x + 1] = uchar(qBound(0, base - 5 + grain, 255));
            row[3 * x + 2] = uchar(qBound(0, base - 20 + grain, 255));
        }
    }
    QPainter painter(&image);
    painter.setBrush(QColor(40, 60, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(size.width() / 2 + 40 * index, size.height() / 2), size.width() / 8,
                        size.height() / 8);
    return image;
}

MainWindow *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<MainWindow *>(widget))
            return window;
    }
    return nullptr;
}

// With TAVOLUX_REPLAY_MAPS set: where the resident memory is, from /proc/self/smaps, by mapped
// file (the program's libraries) and for the anonymous memory (heap, thread stacks, large
// blocks), largest first.
void reportMaps()
{
    if (!qEnvironmentVariableIsSet("TAVOLUX_REPLAY_MAPS"))
        return;
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    QHash<QString, qint64> residentBy;
    QString current;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields.at(0).contains('-') && !line.endsWith(':')) {
            current =
                fields.size() >= 6 ? QString::fromUtf8(fields.at(5)) : QStringLiteral("[anon]");
        } else if (line.startsWith("Rss:") && fields.size() >= 2) {
            residentBy[current] += fields.at(1).toLongLong();
        }
    }
    QVector<QPair<qint64, QString>> sorted;
    for (auto it = residentBy.cbegin(); it != residentBy.cend(); ++it)
        sorted.append({it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (int i = 0; i < sorted.size() && i < 16; ++i)
        std::printf("    %6lld kB %s\n", sorted.at(i).first, qPrintable(sorted.at(i).second));
    std::fflush(stdout);
}

void report(const char *name)
{
    const struct mallinfo2 heap = mallinfo2();
    std::printf("%s: resident %lld MB, peak %lld MB (heap: %zu MB in use, %zu MB free, %zu MB "
                "in large blocks)\n",
                name, residentMemoryMB(), peakMemoryMB(), heap.uordblks >> 20, heap.fordblks >> 20,
                heap.hblkhd >> 20);
    std::fflush(stdout);
    reportMaps();
}

void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QTest::qWait(30);
}

void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A stroke with the left button across the canvas, in twenty moves; stroke numbers place it.
void stroke(ImageCanvas *canvas, int number)
{
    const int w = canvas->width();
    const int h = canvas->height();
    const QPoint from(w / 10 + (number * 37) % (w / 3), h / 8 + (number * 53) % (h * 3 / 4));
    const QPoint to(w * 9 / 10 - (number * 29) % (w / 3), h * 7 / 8 - (number * 41) % (h * 3 / 4));
    sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 20; ++i) {
        const QPoint at = from + (to - from) * i / 20 + QPoint(0, (i % 4) * h / 60);
        sendMouse(canvas, QEvent::MouseMove, at, Qt::LeftButton);
    }
    sendMouse(canvas, QEvent::MouseButtonRelease, to, Qt::NoButton);
    QTest::qWait(20);
}

void strokes(MainWindow *window, ImageButton *tool, int count, int first)
{
    click(tool);
    for (int i = 0; i < count; ++i)
        stroke(window->currentCanvas, first + i);
}

int snapshotCount()
{
    return QDir(Config::snapshotPath()).entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
}

// Takes a snapshot and waits until its file is there.
void snapshot(MainWindow *window)
{
    const int before = snapshotCount();
    click(window->snapshotButton);
    if (!QTest::qWaitFor([before] { return snapshotCount() > before; }, 10000))
        std::printf("a snapshot did not appear\n");
}

qint64 pictureMB(const QImage &picture)
{
    return picture.isNull() ? 0 : picture.sizeInBytes() >> 20;
}

// The pictures that each mode's canvas holds, as its public members show them (a picture shared
// between two of them counts in each), and the live picture's decoders, each with a picture.
void reportCanvases(MainWindow *window)
{
    const QList<QPair<const char *, ImageCanvas *>> canvases = {
        {"live", window->liveCanvas},
        {"film", window->filmCanvas},
        {"photograph", window->photographCanvas},
        {"board", window->drawingBoardCanvas}};
    for (const auto &[name, canvas] : canvases) {
        std::printf("    %-10s source %lld MB, processed %lld MB, shown %lld MB, layer %lld MB, "
                    "backup %lld MB, history %lld MB\n",
                    name, pictureMB(canvas->sourceImage), pictureMB(canvas->currentFrame),
                    pictureMB(canvas->displayImage), pictureMB(canvas->drawingLayer),
                    pictureMB(canvas->layerBackup), canvas->historyBytes() >> 20);
    }
    std::printf("    decoders of the live picture: %d\n", window->liveSource->decodeWorkers());
    std::fflush(stdout);
}

// A viewer of the shared picture: curl reading the stream until it is stopped.
std::unique_ptr<QProcess> viewer;

void startViewer(MainWindow *window)
{
    if (viewer) {
        viewer->kill();
        viewer->waitForFinished();
    }
    QUrl stream(window->shareSession->loopbackAddress());
    stream.setPath(QStringLiteral("/stream"));
    viewer = std::make_unique<QProcess>();
    viewer->start(QStringLiteral("curl"),
                  {QStringLiteral("-s"), QStringLiteral("-N"), QStringLiteral("-o"),
                   QStringLiteral("/dev/null"), stream.toString()});
    viewer->waitForStarted();
    if (!QTest::qWaitFor([window] { return window->shareSession->viewerCount() > 0; }, 10000))
        std::printf("the viewer did not connect\n");
}

void startSharing(MainWindow *window)
{
    if (!window->startSharing(0)) {
        std::printf("sharing did not start: %s\n", qPrintable(window->shareSession->errorString()));
        return;
    }
    startViewer(window);
}

// Ten minutes of a lesson, compressed: round number n of the hour.
void lessonRound(MainWindow *window, int n)
{
    click(window->liveButton);
    // Notes on the live picture, some taken back and some put back again.
    strokes(window, window->freehandButton, 12, 100 * n);
    strokes(window, window->lineButton, 4, 100 * n + 20);
    strokes(window, window->highlighterButton, 3, 100 * n + 30);
    strokes(window, window->arrowButton, 2, 100 * n + 40);
    for (int i = 0; i < 6; ++i)
        click(window->undoButton);
    for (int i = 0; i < 3; ++i)
        click(window->redoButton);
    for (int i = 0; i < 6; ++i)
        snapshot(window);
    // A look closer, turned, and back.
    click(window->zoomInButton);
    click(window->zoomInButton);
    click(window->rotateButton);
    QTest::qWait(200);
    click(window->rotateButton);
    click(window->rotateButton);
    click(window->rotateButton);
    click(window->zoomResetButton);
    if (n % 2 == 1)
        click(window->eraseAllButton);

    // The compare view: the live picture beside what it held, then four panes with a snapshot.
    CompareView *view = window->compareView;
    click(window->compareButton);
    click(window->holdButton);
    if (!QTest::qWaitFor([view] { return view->paneCanvas(1) != nullptr; }, 5000))
        std::printf("Hold put nothing into the left pane\n");
    strokes(window, window->freehandButton, 5, 100 * n + 50);
    click(window->undoButton);
    snapshot(window);
    click(window->compareButton);
    click(window->holdButton);
    QTest::qWait(100);
    const QStringList shots = window->snapshotStrip->paths();
    if (!shots.isEmpty()) {
        window->loadStill(shots.at(n % shots.size()), -1);
        QTest::qWait(500);
    }
    if (view->paneCanvas(2) || view->paneCanvas(3)) {
        view->setActivePane(view->paneCanvas(3) ? 3 : 2);
        strokes(window, window->freehandButton, 3, 100 * n + 60);
    }
    snapshot(window);
    QTest::qWait(300);
    click(window->compareButton);
    click(window->compareButton);
    click(window->holdButton);
    QTest::qWait(300);
    click(window->compareButton);
    click(window->compareButton);

    // The drawing board and the photographs taken so far.
    click(window->drawingBoardButton);
    strokes(window, window->freehandButton, 6, 100 * n + 70);
    click(window->undoButton);
    window->openPath(Config::snapshotPath());
    QTest::qWait(500);
    for (int i = 0; i < 4; ++i) {
        click(window->photographNextButton);
        QTest::qWait(150);
    }
    click(window->liveButton);

    if (n == 0)
        startSharing(window);
    else if (n == 3) {
        // Stopped and started again, as between two parts of a lesson: a new token.
        window->shareSession->stop();
        QTest::qWait(200);
        startSharing(window);
    }
}

void finish(int status)
{
    if (viewer) {
        viewer->kill();
        viewer->waitForFinished();
    }
    MainWindow *window = mainWindow();
    // A drawing not saved, or the share, makes the close ask first; the presenter closes.
    static bool asked = false;
    answerModal<QMessageBox>(
        [](QMessageBox *box) {
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
        },
        &asked, 0);
    if (window)
        window->close();
    QCoreApplication::exit(status);
}

// The size of the frame the canvas shows, read under its lock: currentImage() would copy the
// frame, and the copy would count in the program's peak.
QSize frameSizeOf(ImageCanvas *canvas)
{
    QMutexLocker locker(&canvas->mutex);
    return canvas->currentFrame.size();
}

bool waitForCamera(MainWindow *window)
{
    ImageCanvas *canvas = window->liveCanvas;
    if (QTest::qWaitFor([canvas] { return frameSizeOf(canvas) == cameraSize; }, 20000))
        return true;
    std::printf("the live picture never came at %dx%d\n", cameraSize.width(), cameraSize.height());
    return false;
}

void replayHour(MainWindow *window)
{
    if (!waitForCamera(window))
        return finish(1);
    QTest::qWait(2000);
    report("live at start");
    const int rounds = setting("TAVOLUX_REPLAY_ROUNDS", 6);
    for (int n = 0; n < rounds; ++n) {
        lessonRound(window, n);
        report(qPrintable(QStringLiteral("after round %1").arg(n + 1)));
    }
    // The lesson goes on with the live picture shared, nothing else changing.
    QTest::qWait(5000);
    std::printf("snapshots: %d, live undo steps: %d (%lld MB), viewers: %d\n", snapshotCount(),
                window->liveCanvas->undoDepth(), window->liveCanvas->historyBytes() >> 20,
                window->shareSession->viewerCount());
    report("after the hour");
    reportCanvases(window);
    // The decoders that the lesson's busy moments started end one at a time once the stream
    // has gone on for some seconds without a drop: how long until one is left.
    QElapsedTimer quiet;
    quiet.start();
    LiveSource *source = window->liveSource;
    const bool settled = QTest::qWaitFor([source] { return source->decodeWorkers() <= 1; }, 60000);
    std::printf("decoders of the live picture: %d after %lld s more%s\n", source->decodeWorkers(),
                quiet.elapsed() / 1000, settled ? "" : " (not settled)");
    report("after the hour, the decoders settled");
    // Under heaptrack the process ends here, tearing nothing down: what heaptrack then finds
    // not freed is what the program held after the hour.
    if (qEnvironmentVariableIsSet("HEAPTRACK")) {
        if (viewer)
            viewer->kill();
        std::_Exit(0);
    }
    finish(0);
}

void replayLive(MainWindow *window)
{
    if (!waitForCamera(window))
        return finish(1);
    QTest::qWait(setting("TAVOLUX_REPLAY_SECONDS", 20) * 1000);
    report("plain live");
    reportCanvases(window);
    finish(0);
}

void replayFilm(MainWindow *window)
{
    ImageCanvas *canvas = window->filmCanvas;
    if (!QTest::qWaitFor([window] { return window->mode == MainWindow::ModeFilm; }, 10000) ||
        !QTest::qWaitFor([canvas] { return frameSizeOf(canvas).width() >= 1920; }, 10000)) {
        std::printf("the film never played\n");
        return finish(1);
    }
    QTest::qWait(2000);
    report("film playing");
    click(window->filmPauseButton);
    QTest::qWait(setting("TAVOLUX_REPLAY_SECONDS", 10) * 1000);
    report("film paused");
    reportCanvases(window);
    finish(0);
}

void run()
{
    MainWindow *window = mainWindow();
    if (!window) {
        std::printf("no main window\n");
        return finish(1);
    }
    const QString what = replay();
    if (what == QLatin1String("live"))
        replayLive(window);
    else if (what == QLatin1String("film"))
        replayFilm(window);
    else
        replayHour(window);
}

// Runs while the application object is being built, before the main window exists.
void prepare()
{
    if (replay() != QLatin1String("film")) {
        FakeUvc::Camera camera = FakeUvc::supportedCamera();
        camera.mjpegSizes = {QSize(1280, 720), cameraSize};
        camera.defaultSizeIndex = 1;
        camera.framesPerSecond = 15;
        camera.huffman = FakeUvc::HuffmanNever;
        camera.pictureCount = 2;
        camera.picture = deskPicture;
        FakeUvc::addCamera(camera);
        Config::setResolution(cameraSize);
    }
    QTimer::singleShot(1000, [] { run(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(prepare)
