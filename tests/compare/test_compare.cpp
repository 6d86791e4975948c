// The compare view through the main window with the simulated camera: its layouts, Hold, the
// panes' own drawing, and the composition that snapshots and recordings take.

#include "app/config.h"
#include "browser/snapshotstrip.h"
#include "canvas/compareview.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "canvas/ipicturetap.h"
#include "mainwindow/mainwindow.h"
#include "share/sharesession.h"
#include "sources/livesource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/record/moviecheck.h"
#include "tests/support/modaldialogs.h"
#include "tests/support/testenvironment.h"
#include "widgets/imagebutton.h"

#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>

#include <functional>
#include <memory>

using CanvasSetter = std::function<void(ImageCanvas *)>;
using CanvasReader = std::function<QVariant(const ImageCanvas *)>;
Q_DECLARE_METATYPE(CanvasSetter)
Q_DECLARE_METATYPE(CanvasReader)

namespace {

const QColor liveGreen(20, 200, 40);
const QColor stillRed(220, 30, 30);

// Close to colour in every channel, as after a JPEG or H.264 round trip.
bool nearColour(QRgb pixel, const QColor &colour, int tolerance = 40)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

QString describe(QRgb pixel)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// A left-button drag from one point to another of widget.
void drag(QWidget *widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

// Whether a pixel of the column through point, a few rows either side, is not the camera's green.
bool inkedAround(const QImage &picture, QPoint point)
{
    for (int y = point.y() - 4; y <= point.y() + 4; ++y) {
        if (!nearColour(picture.pixel(point.x(), y), liveGreen, 10))
            return true;
    }
    return false;
}

// Keeps the text of the next message box and closes it.
void answerMessage(QString *said, bool *answered)
{
    answerModal<QMessageBox>(
        [said](QMessageBox *box) {
            *said = box->text();
            box->accept();
        },
        answered);
}

bool hasInk(const QImage &layer)
{
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            if (qAlpha(layer.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

// Keeps the last picture a canvas hands on, as sharing does.
class PictureProbe : public IPictureTap
{
public:
    void pictureProcessed(const QImage &picture) override
    {
        QMutexLocker locker(&lock);
        picture.copy().swap(kept);
        ++pictures;
    }
    int count() const
    {
        QMutexLocker locker(&lock);
        return pictures;
    }
    QImage last() const
    {
        QMutexLocker locker(&lock);
        return kept;
    }

private:
    mutable QMutex lock;
    QImage kept;
    int pictures = 0;
};

} // namespace

class TestCompare : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void layoutsAndPaneRects_data();
    void layoutsAndPaneRects();
    void holdCopiesTheLivePicture();
    void strokeLandsOnlyInTheClickedPane();
    void stillDrawsWithTheLiveInk_data();
    void stillDrawsWithTheLiveInk();
    void compositionIsWhatTheClassSees_data();
    void compositionIsWhatTheClassSees();
    void splitSurvivesAModeSwitch();
    void picturesThatCannotBeReadAreSaid();
    void holdWithoutACameraIsSaid();
    void panesSayWhatTheyShow_data();
    void panesSayWhatTheyShow();
    void wheelZoomsThePaneUnderThePointer();

private:
    // A window streaming the simulated camera's plain green 320 x 240 picture.
    void connectCamera();
    void pressKey(Qt::Key key) { QTest::keyClick(window.get(), key); }
    // A file of a plain picture in the test's folder.
    QString pictureFile(const QString &name, const QColor &colour, QSize size = QSize(160, 120));
    void dropFile(const QString &path, QPoint at);

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
};

void TestCompare::initTestCase()
{
    QVERIFY(folder.isValid());
    // Recordings here have no microphone; no other test's sound server is reached.
    SoundServer::noServer();
}

void TestCompare::cleanup()
{
    window.reset();
    FakeUvc::reset();
}

void TestCompare::connectCamera()
{
    window.reset();
    FakeUvc::reset();
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {QSize(320, 240)};
    camera.picture = [](int, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(liveGreen);
        return picture;
    };
    FakeUvc::addCamera(camera);
    Config::setResolution(QSize(320, 240));
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(window->liveSource->isExist(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(window->liveCanvas->ownImage().size() == QSize(320, 240), 10000);
}

QString TestCompare::pictureFile(const QString &name, const QColor &colour, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = folder.filePath(name);
    if (!picture.save(path))
        return QString();
    return path;
}

void TestCompare::dropFile(const QString &path, QPoint at)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->compareView, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->compareView, &drop);
}

void TestCompare::layoutsAndPaneRects_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("panes");
    QTest::newRow("fresh window, two") << false << 1 << 2;
    QTest::newRow("fresh window, four") << false << 2 << 4;
    QTest::newRow("fresh window, back to one") << false << 3 << 1;
    QTest::newRow("full screen, two") << true << 1 << 2;
    QTest::newRow("full screen, four") << true << 2 << 4;
}

// C splits the live picture into two panes, then four, then one again. The panes tile the part
// of the canvas above the snapshot strip, PANE_GAP apart, with the live pane at the right (the
// top right of four); at the fresh size they are exactly where the layout puts them.
void TestCompare::layoutsAndPaneRects()
{
    QFETCH(bool, fullScreen);
    QFETCH(int, presses);
    QFETCH(int, panes);
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (fullScreen) {
        pressKey(Qt::Key_F11);
        QTRY_VERIFY(window->isPresenting());
        QTRY_COMPARE(window->canvasStack->size(), window->size());
    }
    for (int i = 0; i < presses; ++i)
        pressKey(Qt::Key_C);
    CompareView *view = window->compareView;
    QCOMPARE(view->paneCount(), panes);
    QCOMPARE(window->canvasStack->currentWidget(), view);
    QCOMPARE(view->size(), window->canvasStack->size());

    QVector<QRect> rects;
    for (int i = 0; i < panes; ++i) {
        QWidget *pane = view->paneWidget(i);
        QVERIFY(pane);
        QVERIFY(pane->isVisible());
        rects << pane->geometry();
    }
    QCOMPARE(view->paneWidget(0), static_cast<QWidget *>(window->liveCanvas));
    QCOMPARE(window->snapshotStrip->isVisible(), panes > 1);
    // The presenting view hides the bars; Hold is on the live bar whenever the view is split.
    QCOMPARE(window->holdButton->isVisibleTo(window->liveControl), panes > 1);
    if (panes == 1) {
        QCOMPARE(rects[0], view->rect());
        return;
    }
    const QRect strip = window->snapshotStrip->geometry();
    QCOMPARE(strip.bottom(), view->height() - 1);
    QCOMPARE(strip.width(), view->width());
    const QRect area(0, 0, view->width(), strip.top() - CompareView::PANE_GAP);

    if (!fullScreen) {
        // The fresh window's canvas is 745 x 580; the strip takes 60 and a gap of 6.
        QCOMPARE(view->size(), QSize(745, 580));
        const QVector<QRect> expected =
            panes == 2 ? QVector<QRect>{QRect(375, 0, 370, 514), QRect(0, 0, 369, 514)}
                       : QVector<QRect>{QRect(375, 0, 370, 254), QRect(0, 0, 369, 254),
                                        QRect(0, 260, 369, 254), QRect(375, 260, 370, 254)};
        QCOMPARE(rects, expected);
    }
    // Inside the area, none overlapping another, a gap apart, and covering it.
    QRect covered;
    for (int i = 0; i < panes; ++i) {
        QVERIFY2(area.contains(rects[i]), qPrintable(QString::number(i)));
        covered |= rects[i];
        for (int j = i + 1; j < panes; ++j)
            QVERIFY(!rects[i].intersects(rects[j]));
    }
    QCOMPARE(covered, area);
    QCOMPARE(rects[0].left() - rects[1].right() - 1, CompareView::PANE_GAP);
    QVERIFY(std::abs(rects[0].width() - rects[1].width()) <= 1);
    QCOMPARE(rects[0].top(), 0);
    if (panes == 4) {
        QCOMPARE(rects[2].top() - rects[1].bottom() - 1, CompareView::PANE_GAP);
        QCOMPARE(rects[3].left(), rects[0].left());
        QVERIFY(std::abs(rects[0].height() - rects[3].height()) <= 1);
    }
}

// Hold copies the live pane's processed picture, its drawing included, into the free pane; the
// still's canvas shows exactly those pixels, and the live pane goes on as it was.
void TestCompare::holdCopiesTheLivePicture()
{
    connectCamera();
    ImageCanvas *live = window->liveCanvas;
    drag(live, QPoint(live->width() / 3, live->height() / 2),
         QPoint(live->width() * 2 / 3, live->height() / 2));
    QVERIFY(hasInk(live->drawingLayer));
    // The stroke is in the live pictures from the next frame on.
    QTRY_VERIFY(inkedAround(live->ownImage(), QPoint(160, 120)));
    const QImage before = live->ownImage();

    pressKey(Qt::Key_G);
    CompareView *view = window->compareView;
    QCOMPARE(view->paneCount(), 2);
    ImageCanvas *still = view->paneCanvas(1);
    QVERIFY(still);
    QVERIFY(still != live);
    // The picture of a steady camera is the same from frame to frame.
    QCOMPARE(live->ownImage(), before);
    QCOMPARE(still->ownImage(), before);
    // The live pane keeps the tools; its drawing stays its own.
    QCOMPARE(window->currentCanvas, live);
    QVERIFY(hasInk(live->drawingLayer));
    QVERIFY(!still->layerDirty);

    // A second Hold with the only still pane taken replaces that still with a fresh canvas.
    QPointer<ImageCanvas> first = still;
    window->holdButton->click();
    ImageCanvas *second = view->paneCanvas(1);
    QVERIFY(second && second != first);
    QTRY_VERIFY(first.isNull());
    QCOMPARE(second->ownImage(), before);
}

// A stroke drawn in a still pane lands in that pane alone: its press makes the pane the one the
// tools act on (framed), and undo takes the stroke back there without touching the live pane.
// A held still draws on with the tool and every part of the ink that the live picture has.
void TestCompare::stillDrawsWithTheLiveInk_data()
{
    using Setter = CanvasSetter;
    using Reader = CanvasReader;
    QTest::addColumn<Setter>("set");
    QTest::addColumn<Reader>("read");
    QTest::newRow("tool") << Setter([](ImageCanvas *c) {
        c->setMouseMode(ImageCanvas::MouseArrow);
    }) << Reader([](const ImageCanvas *c) { return QVariant(int(c->mouseMode)); });
    QTest::newRow("line width") << Setter([](ImageCanvas *c) {
        c->lineWidth = 9;
    }) << Reader([](const ImageCanvas *c) { return QVariant(c->lineWidth); });
    QTest::newRow("fill on") << Setter([](ImageCanvas *c) {
        c->fillEnabled = true;
    }) << Reader([](const ImageCanvas *c) { return QVariant(c->fillEnabled); });
    QTest::newRow("line colour") << Setter([](ImageCanvas *c) {
        c->lineColor = QColor(1, 2, 3);
    }) << Reader([](const ImageCanvas *c) { return QVariant(c->lineColor); });
    QTest::newRow("highlighter") << Setter([](ImageCanvas *c) {
        c->highlightColor = Qt::cyan;
    }) << Reader([](const ImageCanvas *c) { return QVariant(c->highlightColor); });
    QTest::newRow("fill colour") << Setter([](ImageCanvas *c) {
        c->fillColor = QColor(4, 5, 6);
    }) << Reader([](const ImageCanvas *c) { return QVariant(c->fillColor); });
    QTest::newRow("text colour") << Setter([](ImageCanvas *c) {
        c->textColor = QColor(7, 8, 9);
    }) << Reader([](const ImageCanvas *c) { return QVariant(c->textColor); });
    QTest::newRow("font size") << Setter([](ImageCanvas *c) {
        c->setFontSize(41);
    }) << Reader([](const ImageCanvas *c) { return QVariant(c->fontSize); });
    QTest::newRow("font face") << Setter([](ImageCanvas *c) {
        c->setFontFace(QStringLiteral("DejaVu Serif"));
    }) << Reader([](const ImageCanvas *c) { return QVariant(c->fontFace); });
}

void TestCompare::stillDrawsWithTheLiveInk()
{
    using Setter = CanvasSetter;
    using Reader = CanvasReader;
    QFETCH(Setter, set);
    QFETCH(Reader, read);

    connectCamera();
    ImageCanvas *live = window->liveCanvas;
    const QVariant before = read(live);
    set(live);
    const QVariant chosen = read(live);
    QVERIFY2(chosen != before, "the row must change the live canvas");
    pressKey(Qt::Key_G);
    ImageCanvas *still = window->compareView->paneCanvas(1);
    QVERIFY(still);
    QCOMPARE(read(still), chosen);
}

void TestCompare::strokeLandsOnlyInTheClickedPane()
{
    connectCamera();
    pressKey(Qt::Key_G);
    CompareView *view = window->compareView;
    ImageCanvas *live = window->liveCanvas;
    ImageCanvas *still = view->paneCanvas(1);
    QVERIFY(still);
    QCOMPARE(view->activePane(), 0);
    QVERIFY(live->highlighted);
    QVERIFY(!still->highlighted);

    drag(still, QPoint(still->width() / 4, still->height() / 2),
         QPoint(still->width() * 3 / 4, still->height() / 2));
    QCOMPARE(view->activePane(), 1);
    QCOMPARE(window->currentCanvas, still);
    QVERIFY(still->highlighted);
    QVERIFY(!live->highlighted);
    QVERIFY(hasInk(still->drawingLayer));
    QVERIFY(!hasInk(live->drawingLayer));
    QCOMPARE(still->undoDepth(), 1);
    QCOMPARE(live->undoDepth(), 0);
    QVERIFY(window->undoButton->isEnabled());

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(still->undoDepth(), 0);
    QVERIFY(!hasInk(still->drawingLayer));
    QVERIFY(!window->undoButton->isEnabled());

    // A tool chosen now is the still's; the live pane keeps its own.
    const ImageCanvas::MouseMode liveTool = live->mouseMode;
    QTest::mouseClick(window->lineButton, Qt::LeftButton);
    QCOMPARE(still->mouseMode, ImageCanvas::MouseLine);
    QCOMPARE(live->mouseMode, liveTool);
    // A quarter turn turns the still only.
    const QSize stillSize = still->ownImage().size();
    QTest::mouseClick(window->rotateButton, Qt::LeftButton);
    QCOMPARE(still->rotation, 1);
    QCOMPARE(live->rotation, 0);
    QTRY_COMPARE(still->ownImage().size(), stillSize);

    // Back in the live pane, the panel follows it.
    QTest::mouseClick(live, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(window->currentCanvas, live);
    QCOMPARE(view->activePane(), 0);
}

void TestCompare::compositionIsWhatTheClassSees_data()
{
    QTest::addColumn<QString>("taker");
    QTest::newRow("snapshot") << QStringLiteral("snapshot");
    QTest::newRow("recording") << QStringLiteral("recording");
    QTest::newRow("shared picture") << QStringLiteral("share");
}

// With a red still dropped onto the left pane and the green camera at the right, a snapshot, a
// recording and the picture handed to sharing all hold the composition at the live picture's
// size: red at the left, green at the right; also while the still is the pane the tools act on.
// The live pane itself still paints only the camera's picture.
void TestCompare::compositionIsWhatTheClassSees()
{
    QFETCH(QString, taker);
    if (taker == QLatin1String("recording"))
        REQUIRE_RECORDING_TOOLS(QStringList());
    connectCamera();
    pressKey(Qt::Key_C);
    CompareView *view = window->compareView;
    const QString red = pictureFile(QStringLiteral("red.png"), stillRed);
    QVERIFY(!red.isEmpty());
    const QWidget *leftPane = view->paneWidget(1);
    dropFile(red, leftPane->geometry().center());
    QTRY_VERIFY(view->paneCanvas(1));
    QTRY_VERIFY(nearColour(window->liveCanvas->currentImage().pixel(80, 120), stillRed, 10));
    // The still is the pane the tools act on now; the class still sees the composition.
    QTest::mouseClick(view->paneCanvas(1), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(window->currentCanvas, view->paneCanvas(1));

    const QImage composed = window->liveCanvas->currentImage();
    QCOMPARE(composed.size(), QSize(320, 240));
    QVERIFY2(nearColour(composed.pixel(240, 120), liveGreen, 10),
             qPrintable(describe(composed.pixel(240, 120))));
    QVERIFY(nearColour(window->liveCanvas->ownImage().pixel(80, 120), liveGreen, 10));

    QImage taken;
    if (taker == QLatin1String("snapshot")) {
        QDir shots(folder.filePath(QStringLiteral("shots")));
        QVERIFY(shots.mkpath(QStringLiteral(".")));
        Config::setSnapshotPath(shots.path());
        Config::setSnapshotMode(ImageCanvas::SnapshotSingle);
        pressKey(Qt::Key_S);
        QTRY_COMPARE(shots.entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 1);
        taken = QImage(shots.filePath(shots.entryList({QStringLiteral("*.jpg")}).first()));
    } else if (taker == QLatin1String("recording")) {
        QDir videos(folder.filePath(QStringLiteral("videos")));
        QVERIFY(videos.mkpath(QStringLiteral(".")));
        Config::setRecordPath(videos.path());
        pressKey(Qt::Key_R);
        QVERIFY(window->isRecording());
        QTest::qWait(1500);
        pressKey(Qt::Key_R);
        QVERIFY(!window->isRecording());
        QTRY_VERIFY_WITH_TIMEOUT(
            window->liveSource->recordingState() != RecordingState::StateFinishing, 30000);
        const QStringList movies = videos.entryList({QStringLiteral("*.mov")}, QDir::Files);
        QCOMPARE(movies.size(), 1);
        taken = firstFrame(videos.filePath(movies.first()), folder.path());
    } else {
        // Sharing watches the canvas of the mode, whichever pane the tools act on.
        QCOMPARE(window->shareSession->sharedCanvas(), window->liveCanvas);
        PictureProbe probe;
        window->liveCanvas->setPictureTap(&probe);
        QTRY_VERIFY(probe.count() > 0);
        window->liveCanvas->setPictureTap(nullptr);
        taken = probe.last();
    }
    QCOMPARE(taken.size(), QSize(320, 240));
    QVERIFY2(nearColour(taken.pixel(80, 120), stillRed),
             qPrintable(describe(taken.pixel(80, 120))));
    QVERIFY2(nearColour(taken.pixel(240, 120), liveGreen),
             qPrintable(describe(taken.pixel(240, 120))));
}

// The split, its stills and their drawing stay through a visit to another mode; only going back
// to one pane ends them.
void TestCompare::splitSurvivesAModeSwitch()
{
    connectCamera();
    pressKey(Qt::Key_C);
    pressKey(Qt::Key_C);
    CompareView *view = window->compareView;
    QCOMPARE(view->paneCount(), 4);
    const QString red = pictureFile(QStringLiteral("chosen.png"), stillRed);
    // A snapshot picked from the strip fills the first free pane.
    emit window->snapshotStrip->chosen(red);
    QTRY_VERIFY(view->paneCanvas(1));
    pressKey(Qt::Key_G);
    QPointer<ImageCanvas> still = view->paneCanvas(2);
    QVERIFY(still);
    drag(still, QPoint(still->width() / 4, still->height() / 2),
         QPoint(still->width() * 3 / 4, still->height() / 2));
    QCOMPARE(window->currentCanvas, still.data());

    QTest::mouseClick(window->filmButton, Qt::LeftButton);
    QCOMPARE(window->mode, int(MainWindow::ModeFilm));
    QVERIFY(!window->compareButton->isEnabled());
    QTest::mouseClick(window->liveButton, Qt::LeftButton);
    QCOMPARE(window->mode, int(MainWindow::ModeLive));
    QCOMPARE(view->paneCount(), 4);
    QCOMPARE(view->paneCanvas(2), still.data());
    QVERIFY(hasInk(still->drawingLayer));
    QCOMPARE(still->undoDepth(), 1);
    QCOMPARE(window->currentCanvas, still.data());
    QVERIFY(nearColour(view->paneCanvas(1)->ownImage().pixel(80, 60), stillRed, 10));

    pressKey(Qt::Key_C);
    QCOMPARE(view->paneCount(), 1);
    QTRY_VERIFY(still.isNull());
    QCOMPARE(window->currentCanvas, window->liveCanvas);
    // The live picture alone is handed on again.
    QTRY_VERIFY(nearColour(window->liveCanvas->currentImage().pixel(80, 120), liveGreen, 10));
    pressKey(Qt::Key_C);
    QVERIFY(!view->paneCanvas(1));
}

// A dropped file that is no picture is said and fills no pane.
void TestCompare::picturesThatCannotBeReadAreSaid()
{
    connectCamera();
    pressKey(Qt::Key_C);
    QFile text(folder.filePath(QStringLiteral("notes.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    bool answered = false;
    QString said;
    answerMessage(&said, &answered);
    dropFile(text.fileName(), window->compareView->paneWidget(1)->geometry().center());
    QTRY_VERIFY(answered);
    QVERIFY2(said.contains(QStringLiteral("notes.png")), qPrintable(said));
    QVERIFY(!window->compareView->paneCanvas(1));
}

// Without a camera there is no live picture to hold: said, and no pane is split off.
void TestCompare::holdWithoutACameraIsSaid()
{
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    bool boxed = false;
    answerModal<QMessageBox>([](QMessageBox *box) { box->accept(); }, &boxed, 1000);
    pressKey(Qt::Key_G);
    // Said over the picture, not in a box to click away.
    QVERIFY2(!boxed, "a modal message box opened");
    OSDProcessor *osd = window->osdProcessors.value(window->liveCanvas);
    QCOMPARE(osd->flashNotice(),
             QStringLiteral("The camera is not connected, so there is nothing to hold."));
    QCOMPARE(window->compareView->paneCount(), 1);
    // Gone by itself; by then the answerer's second is long over.
    QTRY_VERIFY_WITH_TIMEOUT(osd->flashNotice().isEmpty(), 15000);
}

void TestCompare::panesSayWhatTheyShow_data()
{
    QTest::addColumn<QDateTime>("fileTime");
    QTest::addColumn<QString>("caption");
    const QDateTime earlyToday(QDate::currentDate(), QTime(0, 0, 5));
    const QDateTime otherDay(QDate(2026, 3, 4), QTime(9, 15, 0));
    // No file: the live picture held now.
    QTest::newRow("held") << QDateTime() << QString();
    QTest::newRow("snapshot of today") << earlyToday << QStringLiteral("00:00:05");
    QTest::newRow("picture of another day")
        << otherDay
        << QLocale().toString(otherDay.date(), QLocale::ShortFormat) + QStringLiteral(" 09:15:00");
}

// While split, the live pane says "Live" and a still the time it was taken (a held picture's
// time of holding, a file's time), in the pane's corner over its picture; an empty pane says
// nothing of the kind, and one pane says nothing at all.
void TestCompare::panesSayWhatTheyShow()
{
    QFETCH(QDateTime, fileTime);
    QFETCH(QString, caption);
    connectCamera();
    CompareView *view = window->compareView;
    QVERIFY(!view->paneCaption(0));
    pressKey(Qt::Key_C);
    QLabel *live = view->paneCaption(0);
    QVERIFY(live && live->isVisible());
    QCOMPARE(live->text(), QStringLiteral("Live"));
    QVERIFY(!view->paneCaption(1));

    QString expected = caption;
    if (fileTime.isValid()) {
        const QString path = pictureFile(QStringLiteral("still.png"), stillRed);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(fileTime, QFileDevice::FileModificationTime));
        file.close();
        emit window->snapshotStrip->chosen(path);
        QTRY_VERIFY(view->paneCanvas(1));
    } else {
        const QString before = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        pressKey(Qt::Key_G);
        const QString after = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        QVERIFY(view->paneCanvas(1));
        const QString said = view->paneCaption(1) ? view->paneCaption(1)->text() : QString();
        expected = said == after ? after : before;
    }
    QLabel *still = view->paneCaption(1);
    QVERIFY(still && still->isVisible());
    QCOMPARE(still->text(), expected);

    // Each in its own pane's corner, drawn over the picture there.
    const QImage shown = view->grab().toImage();
    for (int pane : {0, 1}) {
        QLabel *label = view->paneCaption(pane);
        const QRect place = label->geometry();
        QVERIFY2(view->paneWidget(pane)->geometry().contains(place), qPrintable(label->text()));
        const QRgb ground = shown.pixel(place.left() + 2, place.center().y());
        QVERIFY2(qRed(ground) < 60 && qGreen(ground) < 60 && qBlue(ground) < 60,
                 qPrintable(describe(ground)));
    }

    // A click on the still makes it the active pane; the captions stay as they are.
    QTest::mouseClick(view->paneCanvas(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(view->activePane(), 1);
    QCOMPARE(view->paneCaption(0)->text(), QStringLiteral("Live"));
    QCOMPARE(view->paneCaption(1)->text(), expected);

    pressKey(Qt::Key_C);
    pressKey(Qt::Key_C);
    QCOMPARE(view->paneCount(), 1);
    QVERIFY(!view->paneCaption(0));
    QVERIFY(!live->isVisible());
}

// The wheel over a pane zooms that pane's picture and shows it at once, in the pane and in what
// the class sees, whichever pane the tools act on; it does not change that pane.
void TestCompare::wheelZoomsThePaneUnderThePointer()
{
    connectCamera();
    // Red at the left, blue at the right: zoomed around a point at the left, the edge between
    // them moves to the right.
    QImage halves(160, 120, QImage::Format_RGB32);
    halves.fill(QColor(30, 30, 220));
    QPainter(&halves).fillRect(0, 0, 80, 120, stillRed);
    const QString path = folder.filePath(QStringLiteral("halves.png"));
    QVERIFY(halves.save(path));
    pressKey(Qt::Key_C);
    CompareView *view = window->compareView;
    emit window->snapshotStrip->chosen(path);
    QTRY_VERIFY(view->paneCanvas(1));
    ImageCanvas *still = view->paneCanvas(1);
    QTRY_VERIFY(
        nearColour(window->liveCanvas->currentImage().pixel(100, 120), QColor(30, 30, 220), 10));
    QCOMPARE(view->activePane(), 0);
    QVERIFY(!nearColour(still->ownImage().pixel(100, 60), stillRed, 10));

    auto wheel = [](QWidget *pane, QPoint at) {
        QWheelEvent event(QPointF(at), QPointF(pane->mapToGlobal(at)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane, &event);
    };
    wheel(still, QPoint(still->width() / 4, still->height() / 2));
    QCOMPARE(still->zoomScale(), 2.0);
    QTRY_VERIFY2(nearColour(still->ownImage().pixel(100, 60), stillRed, 10),
                 qPrintable(describe(still->ownImage().pixel(100, 60))));
    QTRY_VERIFY(nearColour(window->liveCanvas->currentImage().pixel(100, 120), stillRed, 10));
    QCOMPARE(view->activePane(), 0);
    QCOMPARE(window->currentCanvas, window->liveCanvas);

    // And the live pane while the still is the active one.
    QTest::mouseClick(still, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(view->activePane(), 1);
    ImageCanvas *live = window->liveCanvas;
    wheel(live, live->rect().center());
    QCOMPARE(live->zoomScale(), 2.0);
    QCOMPARE(view->activePane(), 1);
    QCOMPARE(still->zoomScale(), 2.0);
}

TAVOLUX_TEST_MAIN(TestCompare)
#include "test_compare.moc"
