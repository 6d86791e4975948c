// Walks through the real program like a presenter: linked into the program's own entry point
// with the simulated camera in place of libuvc, it starts once the application object exists,
// drives the main window through its buttons and the mouse, checks what the program wrote, saves
// a screenshot of every step and ends the program with 0 when every check held.

#include "app/config.h"
#include "browser/snapshotstrip.h"
#include "canvas/compareview.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "mainwindow/mainwindow.h"
#include "sources/livesource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/record/moviecheck.h"
#include "tests/support/modaldialogs.h"
#include "toolwindows/toolwindow.h"
#include "widgets/imagebutton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTime>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

const QSize liveSize(1280, 720);

int failures = 0;
int step = 0;
std::unique_ptr<SoundServer> soundServer;

void check(bool condition, const char *what)
{
    std::printf("%s: %s\n", condition ? "ok  " : "FAIL", what);
    std::fflush(stdout);
    if (!condition)
        ++failures;
}

// A sheet of paper on the desk: white with a few dark lines of "text" at the top and bottom, so
// that the middle of the picture is plain white where the tour draws.
QImage documentPicture(int index, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(236, 232, 222));
    QPainter painter(&image);
    painter.fillRect(
        QRect(size.width() / 8, size.height() / 10, size.width() * 3 / 4, size.height() * 8 / 10),
        Qt::white);
    painter.setPen(QColor(40, 40, 60));
    QFont font(QStringLiteral("Arial"), size.height() / 24, QFont::Bold);
    painter.setFont(font);
    painter.drawText(QRect(0, size.height() / 8, size.width(), size.height() / 8), Qt::AlignCenter,
                     QStringLiteral("Photosynthesis — page %1").arg(index + 1));
    painter.fillRect(QRect(size.width() / 5, size.height() * 3 / 4, size.width() * 3 / 5, 6),
                     QColor(60, 60, 80));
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

void screenshot(const QString &name)
{
    const QString folder = qEnvironmentVariable("TAVOLUX_TOUR_OUTPUT");
    if (folder.isEmpty())
        return;
    ++step;
    QWidget *window = mainWindow();
    const QImage shot = window->grab().toImage();
    shot.save(
        QStringLiteral("%1/%2-%3.png").arg(folder).arg(step, 2, 10, QLatin1Char('0')).arg(name));
}

void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QTest::qWait(50);
}

// A press held past the long-press time, then released over the button.
void longPress(QWidget *button)
{
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QTest::qWait(700);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QTest::qWait(50);
}

void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A drag with the left button from one widget point to another, in small moves.
void drag(QWidget *widget, QPoint from, QPoint to)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        sendMouse(widget, QEvent::MouseMove, from + (to - from) * i / 10, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
    QTest::qWait(100);
}

QStringList filesIn(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

// The darkest red value in a small column of the picture around point.
int darkestAround(const QImage &picture, QPoint point)
{
    int darkest = 255;
    for (int dy = -4; dy <= 4; ++dy) {
        const QPoint p(point.x(), point.y() + dy);
        if (picture.rect().contains(p))
            darkest = qMin(darkest, qRed(picture.pixel(p)));
    }
    return darkest;
}

void tourLive(MainWindow *window)
{
    check(QTest::qWaitFor([] { return FakeUvc::deliveredFrames().size() > 10; }, 10000),
          "the simulated camera is opened and streams");
    ImageCanvas *canvas = window->liveCanvas;
    check(QTest::qWaitFor([canvas] { return canvas->currentImage().size() == liveSize; }, 5000),
          "live frames reach the live canvas at the camera's size");
    QTest::qWait(300);
    screenshot(QStringLiteral("live"));

    // A line across the middle of the page, then a rectangle around it.
    click(window->lineButton);
    const QPoint from(canvas->width() / 4, canvas->height() / 2);
    const QPoint to(canvas->width() * 3 / 4, canvas->height() / 2);
    drag(canvas, from, to);
    click(window->rectangleButton);
    drag(canvas, QPoint(canvas->width() / 5, canvas->height() * 2 / 5),
         QPoint(canvas->width() * 4 / 5, canvas->height() * 3 / 5));
    QTest::qWait(300);
    screenshot(QStringLiteral("live-drawn"));

    // One snapshot, which shows the drawing.
    const QString snapshots = Config::snapshotPath();
    const int snapshotsBefore = filesIn(snapshots, QStringLiteral("*.jpg")).size();
    click(window->snapshotButton);
    check(QTest::qWaitFor(
              [&] { return filesIn(snapshots, QStringLiteral("*.jpg")).size() > snapshotsBefore; },
              5000),
          "a snapshot appears in the snapshot folder");
    const QStringList saved = filesIn(snapshots, QStringLiteral("*.jpg"));
    // The canvas writes the file while it holds its lock: once the lock is free again, the
    // file is complete.
    (void)canvas->currentImage();
    const QImage snapshot(saved.isEmpty() ? QString() : QDir(snapshots).filePath(saved.last()));
    const QPoint middle = canvas->transformMousePoint((from + to) / 2);
    check(snapshot.size() == liveSize, "the snapshot has the live size");
    const int darkest = darkestAround(snapshot, middle);
    std::printf("darkest at %d,%d: %d\n", middle.x(), middle.y(), darkest);
    check(darkest < 100, "the snapshot shows the line drawn on the page");
    check(darkestAround(snapshot, middle + QPoint(0, 60)) > 180,
          "the page beside the line stays white in the snapshot");

    // A mask and an effect, zoom and a quarter turn.
    click(window->maskButton);
    longPress(window->effectButton);
    QTest::qWait(200);
    if (window->toolWindow) {
        const auto buttons = window->toolWindow->findChildren<ImageButton *>();
        for (ImageButton *button : buttons) {
            if (button->isCheckable() && button->pos() == QPoint(4 + 60 * 1, 18))
                click(button);
        }
    }
    check(canvas->maskMode == ImageCanvas::MaskCircle, "the mask button puts a circle mask on");
    check(canvas->effectMode == ImageCanvas::EffectBlackWhite,
          "the effect window turns the picture black and white");
    QTest::qWait(300);
    screenshot(QStringLiteral("live-mask-effect"));

    QTest::mousePress(window->zoomInButton, Qt::LeftButton);
    QTest::mouseRelease(window->zoomInButton, Qt::LeftButton);
    click(window->rotateButton);
    check(canvas->zoomScale() >= 1.0 && canvas->rotation == 1, "zoomed in and turned");
    QTest::qWait(300);
    screenshot(QStringLiteral("live-zoom-rotate"));

    // Three seconds of recording.
    const QString videos = Config::recordPath();
    // The movie starts at the press and ends at the second one, however long the window took
    // to start the writer or to take the screenshot between them.
    QElapsedTimer held;
    held.start();
    click(window->recordButton);
    check(window->isRecording(), "recording started");
    QTest::qWait(3000);
    screenshot(QStringLiteral("live-recording"));
    const double heldSeconds = held.elapsed() / 1000.0;
    QSignalSpy finished(window->liveSource, SIGNAL(recordingSaved()));
    click(window->recordButton);
    check(!window->isRecording(), "recording stopped");
    // The spy keeps a signal that came during the click itself.
    check(!finished.isEmpty() || finished.wait(30000), "the movie is finished");
    const QStringList movies = filesIn(videos, QStringLiteral("*.mov"));
    check(!movies.isEmpty(), "a movie appears in the recording folder");
    if (!movies.isEmpty()) {
        const Movie movie = discover(QDir(videos).filePath(movies.last()));
        std::printf("%s\n", qPrintable(movie.report));
        check(movie.readable && movie.videoCaps.contains(QStringLiteral("video/x-h264")),
              "the movie is H.264");
        check(movie.size == liveSize, "the movie has the live size");
        check(movie.seconds > heldSeconds - 0.5 && movie.seconds < heldSeconds + 1.0,
              qPrintable(QStringLiteral("the movie lasts as long as Record was held (%1 s for %2 s)")
                             .arg(movie.seconds, 0, 'f', 2)
                             .arg(heldSeconds, 0, 'f', 2)));
        if (soundServer)
            check(movie.audioCaps.contains(QStringLiteral("audio/mpeg")) && movie.channels == 1 &&
                      movie.rate == 44100,
                  "the movie has the microphone as AAC mono 44100 Hz");
    }

    click(window->rotateButton);
    click(window->rotateButton);
    click(window->rotateButton);
    click(window->zoomResetButton);
    click(window->maskButton);
}

void tourPhotograph(MainWindow *window)
{
    // Two more pictures beside the snapshot, so there is something to step through.
    const QString snapshots = Config::snapshotPath();
    documentPicture(1, QSize(800, 600))
        .save(QDir(snapshots).filePath(QStringLiteral("page b.png")));
    documentPicture(2, QSize(600, 800))
        .save(QDir(snapshots).filePath(QStringLiteral("page c.png")));
    const QStringList pictures = QDir(snapshots).entryList(
        {QStringLiteral("*.jpg"), QStringLiteral("*.png")}, QDir::Files, QDir::Name);

    click(window->photographButton);
    check(window->currentCanvas == window->photographCanvas, "photograph mode shows its canvas");
    bool picked = false;
    pickFile(QDir(snapshots).filePath(pictures.first()), &picked);
    click(window->photographOpenButton);
    check(picked, "the folder is picked in the file dialog");
    QTest::qWait(300);
    check(window->photographIndexLabel->text() == QStringLiteral("1/%1").arg(pictures.size()),
          "opening the folder shows its first picture and the count");
    click(window->photographNextButton);
    check(window->photographIndexLabel->text() == QStringLiteral("2/%1").arg(pictures.size()),
          "the next button steps to the second picture");
    click(window->photographPreviewButton);
    QTest::qWait(500);
    screenshot(QStringLiteral("photograph"));
    click(window->photographPreviewButton);
}

void tourFilm(MainWindow *window)
{
    const QString videos = Config::recordPath();
    const QStringList movies = filesIn(videos, QStringLiteral("*.mov"));
    click(window->filmButton);
    check(window->currentCanvas == window->filmCanvas, "film mode shows its canvas");
    if (movies.isEmpty())
        return;
    ImageCanvas *canvas = window->filmCanvas;
    bool picked = false;
    pickFile(QDir(videos).filePath(movies.last()), &picked);
    click(window->filmOpenButton);
    check(picked, "the film is picked in the file dialog");
    check(QTest::qWaitFor([canvas] { return canvas->currentImage().size() == liveSize; }, 5000),
          "the recorded film plays into the film canvas");
    QTest::qWait(800);
    screenshot(QStringLiteral("film-playing"));
    click(window->filmPauseButton);
    QTest::qWait(300);
    screenshot(QStringLiteral("film-paused"));
}

void tourDrawingBoard(MainWindow *window)
{
    click(window->drawingBoardButton);
    ImageCanvas *canvas = window->drawingBoardCanvas;
    check(window->currentCanvas == canvas, "drawing-board mode shows its canvas");
    click(window->freehandButton);
    drag(canvas, QPoint(canvas->width() / 3, canvas->height() / 3),
         QPoint(canvas->width() * 2 / 3, canvas->height() * 2 / 3));
    QTest::qWait(300);
    const QImage board = canvas->currentImage();
    const QPoint middle = canvas->transformMousePoint(canvas->rect().center());
    check(darkestAround(board, middle) < 100, "the stroke shows on the white board");
    screenshot(QStringLiteral("drawing-board"));
}

// The live picture split beside a held still with a stroke on it, then into four panes, then
// back to one; a snapshot of the two panes holds both, the separator between them included.
void tourCompare(MainWindow *window)
{
    click(window->liveButton);
    click(window->compareButton);
    CompareView *view = window->compareView;
    check(view->paneCount() == 2, "Compare splits the live picture into two panes");
    click(window->holdButton);
    ImageCanvas *still = view->paneCanvas(1);
    check(still != nullptr, "Hold puts the live picture into the left pane");
    if (!still)
        return;
    const int liveSteps = window->liveCanvas->undoDepth();
    drag(still, QPoint(still->width() / 4, still->height() / 2),
         QPoint(still->width() * 3 / 4, still->height() / 2));
    check(window->currentCanvas == still && still->undoDepth() == 1 &&
              window->liveCanvas->undoDepth() == liveSteps,
          "a stroke on the still lands in that pane alone");
    const QString snapshots = Config::snapshotPath();
    const int snapshotsBefore = filesIn(snapshots, QStringLiteral("*.jpg")).size();
    // A second apart from the tour's first snapshot, so that the names sort by time.
    QTest::qWait(1100);
    click(window->snapshotButton);
    check(QTest::qWaitFor(
              [&] { return filesIn(snapshots, QStringLiteral("*.jpg")).size() > snapshotsBefore; },
              5000),
          "a snapshot of the two panes appears");
    const QStringList saved = filesIn(snapshots, QStringLiteral("*.jpg"));
    const QImage snapshot(saved.isEmpty() ? QString() : QDir(snapshots).filePath(saved.last()));
    check(snapshot.size() == liveSize, "the composition has the live size");
    // The page is white in the middle; the composition has its separator there.
    const QRgb middle = snapshot.isNull() ? 0 : snapshot.pixel(liveSize.width() / 2,
                                                                liveSize.height() / 2);
    check(qRed(middle) < 90 && qGreen(middle) < 90 && qBlue(middle) < 100,
          "the snapshot holds both panes with the separator between them");
    check(QTest::qWaitFor([window] { return window->snapshotStrip->paths().size() >= 2; }, 5000),
          "the snapshot strip lists the snapshots");
    screenshot(QStringLiteral("compare-two"));
    click(window->compareButton);
    check(view->paneCount() == 4 && view->paneCanvas(1) == still,
          "a second press shows four panes and keeps the still");
    screenshot(QStringLiteral("compare-four"));
    click(window->compareButton);
    check(view->paneCount() == 1 && window->currentCanvas == window->liveCanvas,
          "a third press brings the live picture back alone");
}

// Keys as the keyboard sends them: to the widget that has the focus.
void press(const QKeySequence &key)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keySequence(focus ? focus : mainWindow(), key);
    QTest::qWait(50);
}

// A text typed on the page and burned in with a click beside it, live and on the drawing board;
// after it every key is a command again, without touching the mouse.
void tourTextThenKeys(MainWindow *window)
{
    // As a click on it would under a window manager: the file dialogs before took the keyboard.
    window->activateWindow();
    check(QTest::qWaitForWindowActive(window), "the main window has the keyboard");
    for (ImageButton *modeButton : {window->liveButton, window->drawingBoardButton}) {
        click(modeButton);
        const bool live = modeButton == window->liveButton;
        const QString where = live ? QStringLiteral("live") : QStringLiteral("drawing board");
        auto said = [&where](const char *what) {
            return QStringLiteral("%1, %2").arg(where, QLatin1String(what)).toLocal8Bit();
        };
        ImageCanvas *canvas = window->currentCanvas;
        press(QKeySequence(Qt::Key_X));
        check(canvas->mouseMode == ImageCanvas::MouseText,
              said("X chooses the text tool").constData());
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier,
                          QPoint(canvas->width() / 3, canvas->height() / 2));
        QWidget *typedInto = QApplication::focusWidget();
        QTest::keyClicks(typedInto ? typedInto : window, QStringLiteral("Q1"));
        check(canvas->textEdit->isVisible() &&
                  canvas->textEdit->toPlainText() == QStringLiteral("Q1"),
              said("Q1 is typed into the editor on the page").constData());
        QTest::qWait(300);
        screenshot(live ? QStringLiteral("live-text-typing") : QStringLiteral("board-text-typing"));
        const int steps = canvas->undoDepth();
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier,
                          QPoint(canvas->width() * 2 / 3, canvas->height() * 3 / 4));
        check(canvas->textEdit->isHidden() && canvas->undoDepth() == steps + 1,
              said("a click beside the text burns it in").constData());
        QTest::qWait(300);
        screenshot(live ? QStringLiteral("live-text-burned") : QStringLiteral("board-text-burned"));

        press(QKeySequence(Qt::Key_F1));
        check(window->keySheet->isVisible(), said("F1 shows the key sheet").constData());
        press(QKeySequence(Qt::Key_Escape));
        check(!window->keySheet->isVisible(), said("the next key hides the key sheet").constData());
        press(QKeySequence(Qt::Key_Plus));
        check(canvas->zoomScale() > canvas->minimumScale(), said("+ zooms in").constData());
        press(QKeySequence(Qt::Key_0));
        check(canvas->zoomScale() == canvas->minimumScale(),
              said("0 goes back to best fit").constData());
        press(QKeySequence(Qt::CTRL | Qt::Key_Z));
        check(canvas->undoDepth() == steps, said("Ctrl+Z takes the text back").constData());
        press(QKeySequence(Qt::CTRL | Qt::Key_Y));
        check(canvas->undoDepth() == steps + 1, said("Ctrl+Y puts it back").constData());
        const QString snapshots = Config::snapshotPath();
        const int snapshotsBefore = filesIn(snapshots, QStringLiteral("*.jpg")).size();
        // A second of its own, so that the snapshot gets a name of its own.
        QTest::qWait(1100);
        press(QKeySequence(Qt::Key_S));
        check(QTest::qWaitFor(
                  [&] {
                      return filesIn(snapshots, QStringLiteral("*.jpg")).size() > snapshotsBefore;
                  },
                  5000),
              said("S takes a snapshot").constData());
        if (live) {
            press(QKeySequence(Qt::Key_R));
            check(window->isRecording(), said("R starts a recording").constData());
            QTest::qWait(1000);
            press(QKeySequence(Qt::Key_R));
            check(!window->isRecording(), said("R stops it").constData());
        }
        press(QKeySequence(Qt::Key_F11));
        check(window->isPresenting(), said("F11 shows the presenting view").constData());
        QTest::qWait(300);
        press(QKeySequence(Qt::Key_Escape));
        check(!window->isPresenting(), said("Esc leaves it").constData());
        press(QKeySequence(Qt::CTRL | Qt::Key_3));
        check(window->mode == MainWindow::ModePhotograph,
              said("Ctrl+3 shows the photographs").constData());
        press(QKeySequence(live ? Qt::CTRL | Qt::Key_1 : Qt::CTRL | Qt::Key_4));
        check(window->currentCanvas == canvas, said("its key brings the mode back").constData());
        press(QKeySequence(Qt::Key_P));
        check(canvas->mouseMode == ImageCanvas::MouseFreehand,
              said("P chooses the pen").constData());
    }
    click(window->liveButton);
}

// The camera pulled out during a recording and plugged back in: the movie so far is kept, the
// live picture says that the camera is missing, and the camera streams again once it is back.
// Its stop hangs after the unplug, as libuvc's does, and the window goes on all the same.
void tourUnplug(MainWindow *window)
{
    click(window->liveButton);
    const QString videos = Config::recordPath();
    const QStringList before = filesIn(videos, QStringLiteral("*.mov"));
    // A new second, so that the movie gets a name of its own.
    QTest::qWait(1100);
    click(window->recordButton);
    check(window->isRecording(), "a recording started before the unplug");
    QTest::qWait(2000);

    // The presenter is told why the recording stopped and where its movie is.
    static bool told = false;
    static QString message;
    answerModal<QMessageBox>(
        [](QMessageBox *box) {
            message = box->text();
            box->button(QMessageBox::Ok)->click();
        },
        &told, 20000);
    FakeUvc::unplug(0);
    check(QTest::qWaitFor([window] { return !window->liveSource->isExist(); }, 15000),
          "the watchdog gives the unplugged camera up");
    check(FakeUvc::hangingStops() == 1, "the camera's stop hangs, and the window goes on");
    check(!window->isRecording() && !window->recordButton->isChecked(),
          "the recording ends with the camera");
    const OSDProcessor *osd = window->osdProcessors.value(window->liveCanvas);
    check(osd && osd->noticeText.startsWith(QStringLiteral("The camera is not connected.")),
          "the live picture says that the camera is not connected");
    QTest::qWait(300);
    screenshot(QStringLiteral("live-unplugged"));
    check(QTest::qWaitFor([] { return told; }, 10000) &&
              message.startsWith(QStringLiteral("The camera was lost, so the recording has stopped.")),
          "a message says that the recording stopped with the camera");

    QStringList added = filesIn(videos, QStringLiteral("*.mov"));
    for (const QString &old : before)
        added.removeAll(old);
    check(added.size() == 1, "the recording cut short by the unplug is in the folder");
    if (added.size() == 1) {
        const Movie movie = discover(QDir(videos).filePath(added.first()));
        std::printf("%s\n", qPrintable(movie.report));
        check(movie.readable && movie.seconds > 1.5, "the movie up to the unplug is playable");
        // Rewritten without the space its crash-safe index had reserved (some 30 MB).
        check(QFileInfo(QDir(videos).filePath(added.first())).size() < 4 * 1024 * 1024,
              "the movie up to the unplug has been made compact");
    }

    FakeUvc::plugIn(0);
    check(QTest::qWaitFor(
              [window, osd] { return window->liveSource->isExist() && osd->noticeText.isEmpty(); },
              10000),
          "the camera plugged back in streams again, and the notice goes");
    QTest::qWait(300);
    screenshot(QStringLiteral("live-replugged"));
    FakeUvc::releaseHungStops();
    check(QTest::qWaitFor([] { return FakeUvc::openHandles() == 1; }, 5000),
          "the stop that hung lets its handle go once it returns");
}

// A presenter who double-clicks Record, and who starts two recordings within one second: the
// double click leaves a movie that plays or says that nothing was recorded, and the two
// recordings of one second keep a movie each.
void tourRecordingWalk(MainWindow *window)
{
    click(window->liveButton);
    const QString videos = Config::recordPath();
    const QStringList before = filesIn(videos, QStringLiteral("*.mov"));
    static bool told = false;
    static QString message;
    QSignalSpy saved(window->liveSource, SIGNAL(recordingSaved()));
    ImageButton *button = window->recordButton;
    const QPoint middle = button->rect().center();
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::qWait(150);
    QMouseEvent twice(QEvent::MouseButtonDblClick, middle, button->mapToGlobal(middle),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &twice);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, middle);
    check(!window->isRecording() && !button->isChecked(),
          "a double click on Record ends as a stop");
    check(!saved.isEmpty() || saved.wait(30000), "the double-clicked recording is finished");
    // What the window says of it opens once this returns to the event loop; the watch for it
    // ends before the next step.
    answerModal<QMessageBox>(
        [](QMessageBox *box) {
            message = box->text();
            box->button(QMessageBox::Ok)->click();
        },
        &told, 1500);
    QStringList added = filesIn(videos, QStringLiteral("*.mov"));
    for (const QString &old : before)
        added.removeAll(old);
    if (added.isEmpty()) {
        check(QTest::qWaitFor([] { return told; }, 10000) &&
                  message.startsWith(QStringLiteral("Nothing was recorded")),
              "the double click left no movie, and a message says that nothing was recorded");
    } else {
        const Movie movie = discover(QDir(videos).filePath(added.first()));
        check(added.size() == 1 && movie.readable && movie.seconds < 0.5,
              qPrintable(QStringLiteral("the double click left one short movie that plays (%1 s)")
                             .arg(movie.seconds, 0, 'f', 2)));
        QTest::qWait(1700);
        check(!told, "no message follows the short movie");
    }
    screenshot(QStringLiteral("live-double-click-record"));

    // Two recordings begun within one second.
    const QStringList earlier = filesIn(videos, QStringLiteral("*.mov"));
    saved.clear();
    if (!QTest::qWaitFor([] { return QTime::currentTime().msec() < 100; }, 2000))
        std::printf("the clock never neared a new second\n");
    click(button);
    QTest::qWait(300);
    click(button);
    click(button);
    QTest::qWait(1000);
    click(button);
    check(QTest::qWaitFor([&saved] { return saved.count() >= 2; }, 60000),
          "both recordings are finished");
    QStringList fresh = filesIn(videos, QStringLiteral("*.mov"));
    for (const QString &old : earlier)
        fresh.removeAll(old);
    bool allPlay = fresh.size() == 2;
    for (const QString &name : fresh)
        allPlay = allPlay && discover(QDir(videos).filePath(name)).readable;
    check(allPlay, qPrintable(QStringLiteral("two recordings of one second keep a movie each (%1)")
                                  .arg(fresh.join(QStringLiteral(", ")))));
}

void runTour()
{
    MainWindow *window = mainWindow();
    check(window != nullptr, "the main window is shown");
    if (!window) {
        QCoreApplication::exit(1);
        return;
    }
    tourLive(window);
    tourPhotograph(window);
    tourFilm(window);
    tourDrawingBoard(window);
    tourCompare(window);
    tourTextThenKeys(window);
    tourRecordingWalk(window);
    tourUnplug(window);

    std::printf("%d failed\n", failures);
    // A note left on a still makes the close ask first; the presenter closes all the same.
    static bool asked = false;
    answerModal<QMessageBox>(
        [](QMessageBox *box) {
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
        },
        &asked, 0);
    window->close();
    QCoreApplication::exit(failures == 0 ? 0 : 1);
}

// Runs while the application object is being built, before the main window exists: puts the
// simulated camera on the bus, gives the recording a microphone when a sound server can be
// started, and schedules the tour once the event loop runs.
void prepareTour()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {liveSize, QSize(1920, 1080)};
    camera.framesPerSecond = 15;
    camera.picture = documentPicture;
    camera.stopHangsAfterUnplug = true;
    FakeUvc::addCamera(camera);

    soundServer = std::make_unique<SoundServer>();
    if (!soundServer->start())
        soundServer.reset();
    std::printf("microphone: %s\n", soundServer ? "yes" : "no");

    QTimer::singleShot(1000, [] { runTour(); });
    qAddPostRoutine([] { soundServer.reset(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(prepareTour)
