#include "browser/thumbnailbutton.h"
#include "browser/thumbnailloader.h"
#include "browser/thumbnailwidget.h"
#include "sources/photographsource.h"
#include "tests/photograph/photofixture.h"
#include "tests/support/testenvironment.h"
#include "widgets/horizontalslider.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

const QSize sliderSize(800, 12);

QImage handleImage()
{
    QImage handle(20, 8, QImage::Format_RGB32);
    handle.fill(Qt::yellow);
    return handle;
}

// Picture i of a folder has its own hue, so a cell's centre names the picture it shows.
QColor colourFor(int i)
{
    return QColor::fromHsv((i * 13) % 360, 255, 230);
}

QString nameFor(int i)
{
    return QStringLiteral("%1.png").arg(i, 3, 10, QLatin1Char('0'));
}

// Writes count pictures of size, named 000.png, 001.png, ... in folder.
void writeFolder(const QString &folder, int count, const QSize &size = QSize(112, 100),
                 int hueOffset = 0)
{
    for (int i = 0; i < count; ++i)
        QVERIFY(writeImage(folder + QLatin1Char('/') + nameFor(i), size, colourFor(i + hueOffset)));
}

QImage picture(QWidget *widget)
{
    return widget->grab().toImage();
}

// The picture a cell shows, by the colour at its centre: -1 for a black cell, -2 for a colour
// of no picture.
int pictureIn(ThumbnailButton *button, int pictures)
{
    const QColor centre = picture(button).pixelColor(28, 25);
    if (closeColour(centre, Qt::black, 4))
        return -1;
    for (int i = 0; i < pictures; ++i)
        if (closeColour(centre, colourFor(i), 6))
            return i;
    return -2;
}

QColor frameOf(ThumbnailButton *button)
{
    return picture(button).pixelColor(1, 25);
}

// A strip under a window of its own, fed by a source without a main window.
struct Strip
{
    RecordingCanvas canvas;
    PhotographSource source{&canvas, nullptr};
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    HorizontalSlider *slider = nullptr;
    ThumbnailWidget *widget = nullptr;

    Strip()
    {
        window->resize(800, 100);
        slider = new HorizontalSlider(handleImage(), window.get());
        slider->setHandleWidth(20);
        slider->setGeometry(QRect(QPoint(0, 70), sliderSize));
        widget = new ThumbnailWidget(&source, slider, window.get());
        source.setThumbnailWidget(widget);
        window->show();
    }

    ThumbnailLoader *loader() const { return widget->findChild<ThumbnailLoader *>(); }

    // Every cell, in the order of the source's list.
    QList<ThumbnailButton *> cells() const
    {
        QList<ThumbnailButton *> all = widget->findChildren<ThumbnailButton *>();
        std::sort(all.begin(), all.end(),
                  [](ThumbnailButton *a, ThumbnailButton *b) { return a->x() < b->x(); });
        return all;
    }

    // The cells on show, left to right.
    QList<ThumbnailButton *> shownCells() const
    {
        QList<ThumbnailButton *> shown;
        for (ThumbnailButton *button : cells())
            if (button->isVisibleTo(widget))
                shown << button;
        return shown;
    }

    // The pictures of the cells on show, left to right.
    QList<int> shownPictures(int pictures) const
    {
        QList<int> result;
        for (ThumbnailButton *button : shownCells())
            result << pictureIn(button, pictures);
        return result;
    }

    // Waits for the loader's run and for the pictures it handed over.
    bool waitForLoader() const
    {
        ThumbnailLoader *worker = loader();
        if (!worker)
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!worker->isFinished() && clock.elapsed() < 60000)
            QTest::qWait(5);
        QCoreApplication::processEvents();
        return worker->isFinished();
    }

    // Whether the slider's handle stands where a slider of the same size set to value over
    // 0 .. maximum draws it.
    bool sliderShows(int maximum, int value) const
    {
        HorizontalSlider reference(handleImage(), nullptr);
        reference.setHandleWidth(20);
        reference.resize(sliderSize);
        reference.setRange(0, maximum);
        reference.setValue(value);
        const int left = handleLeft(slider);
        return left >= 0 && left == handleLeft(&reference);
    }

    // The first column of the handle's yellow along the slider's middle row, or -1.
    static int handleLeft(QWidget *slider)
    {
        const QImage drawn = picture(slider);
        for (int x = 0; x < drawn.width(); ++x)
            if (closeColour(drawn.pixelColor(x, drawn.height() / 2), Qt::yellow, 8))
                return x;
        return -1;
    }
};

QList<int> range(int from, int to)
{
    QList<int> result;
    for (int i = from; i <= to; ++i)
        result << i;
    return result;
}

} // namespace

class TestBrowser : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void scrollingFollowsShownPicture();
    void sliderScrollsAndClickSelects();
    void frames_data();
    void frames();
    void thumbnailFits_data();
    void thumbnailFits();
    void badFilesLeaveBlackCells();
    void loaderServesTheLatestList_data();
    void loaderServesTheLatestList();
    void refreshWhileLoaderBusy();
    void folderDeletedWhileLoading();
    void stripDestroyedWhileLoading();
    void unchangedFolderKeepsTheStrip();
    void newFolderDoesNotWaitForALargePicture();
};

void TestBrowser::layout_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QList<int>>("xs");
    QTest::addColumn<int>("maximum");
    QTest::newRow("1") << 1 << QList<int>{367} << 0;
    QTest::newRow("3") << 3 << QList<int>{301, 367, 433} << 0;
    QList<int> ten;
    for (int i = 0; i < 10; ++i)
        ten << 70 + 66 * i;
    QTest::newRow("10") << 10 << ten << 0;
    QTest::newRow("11") << 11 << ten << 1;
    QTest::newRow("25") << 25 << ten << 15;
}

// Cells of 56 x 50 every 66 px, centred in the 800 px strip, ten at most; the slider scrolls
// over the rest.
void TestBrowser::layout()
{
    QFETCH(int, pictures);
    QFETCH(QList<int>, xs);
    QFETCH(int, maximum);
    QTemporaryDir folder;
    writeFolder(folder.path(), pictures);
    Strip strip;
    QCOMPARE(strip.widget->size(), QSize(800, 60));
    QVERIFY(strip.cells().isEmpty());

    QVERIFY(strip.source.setDirectory(QDir(folder.path()), nameFor(0)));
    QCOMPARE(strip.cells().size(), pictures);
    QList<int> shownXs;
    for (ThumbnailButton *button : strip.shownCells()) {
        shownXs << button->x();
        QCOMPARE(button->y(), 5);
        QCOMPARE(button->size(), QSize(56, 50));
    }
    QCOMPARE(shownXs, xs);
    QVERIFY(strip.sliderShows(maximum, 0));

    QVERIFY(strip.waitForLoader());
    QCOMPARE(strip.shownPictures(pictures), range(0, xs.size() - 1));
    QCOMPARE(frameOf(strip.shownCells().first()), QColor(Qt::red));

    // The far right of the slider is its maximum, and the strip scrolls there.
    QSignalSpy moved(strip.slider, SIGNAL(valueChanged(int)));
    QTest::mouseClick(strip.slider, Qt::LeftButton, {}, QPoint(sliderSize.width() - 1, 6));
    QCOMPARE(moved.takeLast().at(0).toInt(), maximum);
    QCOMPARE(strip.shownPictures(pictures), range(maximum, maximum + xs.size() - 1));
}

// Stepping past the last cell on show scrolls by one; showing a picture left of the view
// scrolls back to it; the slider follows both.
void TestBrowser::scrollingFollowsShownPicture()
{
    QTemporaryDir folder;
    writeFolder(folder.path(), 25);
    Strip strip;
    QVERIFY(strip.source.setDirectory(QDir(folder.path()), nameFor(9)));
    QVERIFY(strip.waitForLoader());
    QCOMPARE(strip.shownPictures(25), range(0, 9));

    strip.source.next();
    QCOMPARE(strip.shownPictures(25), range(1, 10));
    QVERIFY(strip.sliderShows(15, 1));
    QCOMPARE(frameOf(strip.shownCells().last()), QColor(Qt::red));
    QCOMPARE(strip.shownCells().last()->x(), 664);

    strip.source.selectPhotograph(24);
    QCOMPARE(strip.shownPictures(25), range(15, 24));
    QVERIFY(strip.sliderShows(15, 15));

    strip.source.selectPhotograph(5);
    strip.source.selectPhotograph(0);
    QCOMPARE(strip.shownPictures(25), range(0, 9));
    QVERIFY(strip.sliderShows(15, 0));

    // A picture already on show does not scroll the strip.
    strip.source.selectPhotograph(7);
    QCOMPARE(strip.shownPictures(25), range(0, 9));
}

// Dragging the slider scrolls; clicking a cell shows its picture and marks it alone.
void TestBrowser::sliderScrollsAndClickSelects()
{
    QTemporaryDir folder;
    writeFolder(folder.path(), 25);
    Strip strip;
    QVERIFY(strip.source.setDirectory(QDir(folder.path()), nameFor(0)));
    QVERIFY(strip.waitForLoader());
    QVERIFY(strip.canvas.waitForImages(1));

    // 788 px of track over 16 values: x = 6 + 5 * 49.25 + a little is value 5.
    QTest::mouseClick(strip.slider, Qt::LeftButton, {}, QPoint(6 + 5 * 49 + 10, 6));
    QCOMPARE(strip.shownPictures(25), range(5, 14));
    // The shown picture's cell scrolled away; the first cell on show is not marked.
    QCOMPARE(frameOf(strip.shownCells().first()), QColor(Qt::gray));

    QSignalSpy changed(&strip.source, SIGNAL(photographChanged(int)));
    strip.canvas.calls.clear();
    ThumbnailButton *cell = strip.shownCells().at(3);
    QTest::mouseClick(cell, Qt::LeftButton);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toInt(), 8);
    QVERIFY(strip.canvas.waitForImages(2));
    QCOMPARE(strip.canvas.calls, QStringList{"image 112x100"});
    QVERIFY(closeColour(strip.canvas.images.last().pixelColor(0, 0), colourFor(8), 2));
    QVERIFY(cell->isChecked());
    QCOMPARE(frameOf(cell), QColor(Qt::red));
    int marked = 0;
    for (ThumbnailButton *button : strip.cells())
        marked += button->isChecked() ? 1 : 0;
    QCOMPARE(marked, 1);
    QCOMPARE(strip.shownPictures(25), range(5, 14));
}

void TestBrowser::frames_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("frame");
    QTest::newRow("at rest") << false << false << false << QColor(Qt::gray);
    QTest::newRow("under the mouse") << false << false << true << QColor(Qt::white);
    QTest::newRow("checked") << true << false << false << QColor(Qt::red);
    QTest::newRow("checked under the mouse") << true << false << true << QColor(Qt::red);
    QTest::newRow("pressed") << false << true << true << QColor(Qt::red);
}

// The frame says the cell's state; the picture sits centred on black inside it.
void TestBrowser::frames()
{
    QFETCH(bool, checked);
    QFETCH(bool, down);
    QFETCH(bool, hovered);
    QFETCH(QColor, frame);
    QWidget parent;
    ThumbnailButton button(&parent);
    button.setFixedSize(56, 50);
    button.setChecked(checked);
    button.setDown(down);
    if (hovered) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&button, &enter);
    }
    QImage cell = picture(&button);
    for (const QPoint &edge :
         {QPoint(0, 25), QPoint(1, 25), QPoint(28, 1), QPoint(54, 25), QPoint(28, 48)})
        QCOMPARE(cell.pixelColor(edge), frame);
    QCOMPARE(cell.pixelColor(28, 25), QColor(Qt::black));

    // A wide thumbnail, 56 x 28, stands 11 px below the top.
    QImage thumbnail(56, 28, QImage::Format_RGB32);
    thumbnail.fill(Qt::green);
    button.setImage(thumbnail);
    cell = picture(&button);
    QCOMPARE(cell.pixelColor(28, 10), QColor(Qt::black));
    QCOMPARE(cell.pixelColor(28, 11), QColor(Qt::green));
    QCOMPARE(cell.pixelColor(28, 38), QColor(Qt::green));
    QCOMPARE(cell.pixelColor(28, 39), QColor(Qt::black));
    QCOMPARE(cell.pixelColor(1, 25), frame);

    if (hovered) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
        button.setDown(false);
        QCOMPARE(picture(&button).pixelColor(1, 25), checked ? QColor(Qt::red) : QColor(Qt::gray));
    }
}

void TestBrowser::thumbnailFits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("thumbnail");
    QTest::newRow("12 MP JPEG") << "a.jpg" << QSize(4000, 3000) << QSize(56, 42);
    QTest::newRow("wide PNG") << "a.png" << QSize(200, 100) << QSize(56, 28);
    QTest::newRow("tall JPEG") << "a.jpg" << QSize(300, 600) << QSize(25, 50);
    QTest::newRow("exact BMP") << "a.bmp" << QSize(56, 50) << QSize(56, 50);
    QTest::newRow("small PNG grows") << "a.png" << QSize(10, 10) << QSize(50, 50);
    QTest::newRow("hair-thin PNG") << "a.png" << QSize(1, 4000) << QSize(1, 50);
}

// Every thumbnail fits 56 x 50 at the picture's aspect ratio, decoded straight at that size
// where the format can.
void TestBrowser::thumbnailFits()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QSize, thumbnail);
    QTemporaryDir folder;
    QVERIFY(writeImage(folder.filePath(name), size, QColor(40, 90, 200)));
    const QImage made = ThumbnailLoader::loadThumbnail(folder.filePath(name));
    QCOMPARE(made.size(), thumbnail);
    QVERIFY(closeColour(made.pixelColor(made.width() / 2, made.height() / 2), QColor(40, 90, 200)));
}

// Pictures that do not load leave their cells black inside a gray frame, marked with a red
// sign that says why; the others fill in.
void TestBrowser::badFilesLeaveBlackCells()
{
    QTemporaryDir folder;
    writeFolder(folder.path(), 2);
    QVERIFY(writeFile(folder.filePath("a-empty.jpg"), QByteArray()));
    QVERIFY(writeFile(folder.filePath("b-text.png"), "no picture"));
    QVERIFY(writeFile(folder.filePath("c-bomb.jpg"), jpegDeclaring(QSize(60000, 60000))));
    QVERIFY(writeFile(folder.filePath("d-bomb.bmp"), bmpDeclaring(QSize(20000, 20000))));
    Strip strip;
    QVERIFY(strip.source.setDirectory(QDir(folder.path()), nameFor(0)));
    QVERIFY(strip.waitForLoader());
    QCOMPARE(strip.shownPictures(2), (QList<int>{0, 1, -1, -1, -1, -1}));
    const QList<ThumbnailButton *> cells = strip.shownCells();
    for (int i = 2; i < 6; ++i)
        QCOMPARE(frameOf(cells.at(i)), QColor(Qt::gray));
    // Each cell of a file that could not be read carries the red sign and says why; the
    // others carry none.
    for (int i = 0; i < 6; ++i) {
        const QColor corner =
            picture(cells.at(i)).pixelColor(cells.at(i)->width() - 14, cells.at(i)->height() - 9);
        QCOMPARE(cells.at(i)->isBroken(), i >= 2);
        QCOMPARE(closeColour(corner, QColor(210, 40, 40), 30), i >= 2);
        QCOMPARE(cells.at(i)->toolTip().isEmpty(), i < 2);
    }
}

// A second folder opened while the loader works on the first stops it before the old cells
// go; the new cells fill in from the first, with the new pictures only.
void TestBrowser::refreshWhileLoaderBusy()
{
    QTemporaryDir first;
    for (int i = 0; i < 40; ++i)
        QVERIFY(writeImage(first.filePath(nameFor(i)), QSize(1600, 1200), Qt::black));
    QTemporaryDir second;
    writeFolder(second.path(), 12, QSize(112, 100));

    Strip strip;
    QVERIFY(strip.source.setDirectory(QDir(first.path()), nameFor(0)));
    QVERIFY(strip.source.setDirectory(QDir(second.path()), nameFor(3)));
    QVERIFY(strip.source.setDirectory(QDir(first.path()), nameFor(0)));
    QVERIFY(strip.source.setDirectory(QDir(second.path()), nameFor(0)));
    QCOMPARE(strip.cells().size(), 12);
    QVERIFY(strip.waitForLoader());
    QCOMPARE(strip.shownPictures(12), range(0, 9));
    strip.source.selectPhotograph(11);
    QCOMPARE(strip.shownPictures(12), range(2, 11));
}

// A folder removed under the loader leaves black cells where pictures were gone, and never
// the wrong picture in a cell.
void TestBrowser::folderDeletedWhileLoading()
{
    auto folder = std::make_unique<QTemporaryDir>();
    writeFolder(folder->path(), 10, QSize(1600, 1200));
    Strip strip;
    QVERIFY(strip.source.setDirectory(QDir(folder->path()), nameFor(0)));
    QVERIFY(folder->remove());
    QVERIFY(strip.waitForLoader());
    const QList<int> shown = strip.shownPictures(10);
    QCOMPARE(shown.size(), 10);
    for (int i = 0; i < shown.size(); ++i)
        QVERIFY2(shown.at(i) == i || shown.at(i) == -1, qPrintable(QString::number(i)));

    // Opening it again finds nothing and leaves the strip as it is.
    QVERIFY(!strip.source.setDirectory(QDir(folder->path()), nameFor(0)));
    QCOMPARE(strip.cells().size(), 10);
    const int shownBefore = strip.canvas.images.size();
    strip.source.next();
    QVERIFY(strip.canvas.waitForImages(shownBefore + 1));
    QCOMPARE(strip.canvas.calls.last(), QStringLiteral("null image"));
}

// Catches a loader that hands over a thumbnail of a list that has been replaced, whether its
// run was still decoding or had already queued all its thumbnails, or that loses entries of the
// new list or their order.
void TestBrowser::loaderServesTheLatestList_data()
{
    QTest::addColumn<QSize>("oldSize");
    QTest::addColumn<bool>("oldRunQueuedEverything");
    QTest::newRow("old run decoding") << QSize(1600, 1200) << false;
    QTest::newRow("old run's thumbnails queued") << QSize(112, 100) << true;
}

void TestBrowser::loaderServesTheLatestList()
{
    QFETCH(QSize, oldSize);
    QFETCH(bool, oldRunQueuedEverything);
    QTemporaryDir oldFolder;
    QTemporaryDir newFolder;
    writeFolder(oldFolder.path(), 12, oldSize);
    // The new list's pictures have hues of their own, and one file between them holds none.
    const int hueOffset = 7;
    writeFolder(newFolder.path(), 4, QSize(112, 100), hueOffset);
    QStringList oldPaths;
    for (int i = 0; i < 12; ++i)
        oldPaths << QDir(oldFolder.path()).filePath(nameFor(i));
    QStringList newPaths;
    for (int i = 0; i < 4; ++i)
        newPaths << QDir(newFolder.path()).filePath(nameFor(i));
    const QString broken = QDir(newFolder.path()).filePath(QStringLiteral("broken.png"));
    QVERIFY(writeFile(broken, "no picture"));
    newPaths.insert(2, broken);

    QObject owner;
    ThumbnailLoader loader(&owner);
    QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
    loader.start(oldPaths);
    if (oldRunQueuedEverything)
        QVERIFY(loader.wait(60000));
    loader.start(newPaths);
    QVERIFY(loader.wait(60000));
    QTRY_COMPARE_WITH_TIMEOUT(ready.size(), newPaths.size(), 60000);
    QCoreApplication::processEvents();
    QCOMPARE(ready.size(), newPaths.size());
    for (int i = 0; i < ready.size(); ++i) {
        QCOMPARE(ready.at(i).at(0).toInt(), i);
        const QImage thumbnail = ready.at(i).at(1).value<QImage>();
        const QString problem = ready.at(i).at(2).toString();
        if (i == 2) {
            QVERIFY(thumbnail.isNull());
            QVERIFY(problem.contains(QDir::toNativeSeparators(broken)));
            continue;
        }
        QVERIFY(problem.isEmpty());
        QCOMPARE(thumbnail.size(), QSize(56, 50));
        const int picture = i < 2 ? i : i - 1;
        QVERIFY(closeColour(thumbnail.pixelColor(28, 25), colourFor(picture + hueOffset), 6));
    }
}

// Closing the window while the loader works stops it before the cells go.
void TestBrowser::stripDestroyedWhileLoading()
{
    QTemporaryDir folder;
    writeFolder(folder.path(), 20, QSize(1600, 1200));
    auto strip = std::make_unique<Strip>();
    QVERIFY(strip->source.setDirectory(QDir(folder.path()), nameFor(0)));
    QPointer<ThumbnailLoader> loader = strip->loader();
    QVERIFY(loader);
    strip->window.reset();
    QVERIFY(!loader);
    // The source forgets the strip that has gone, and goes on without it.
    const int shownBefore = strip->canvas.images.size();
    QVERIFY(strip->source.setDirectory(QDir(folder.path()), nameFor(1)));
    QVERIFY(strip->canvas.waitForImages(shownBefore + 1));
    QCOMPARE(strip->canvas.calls.last(), QStringLiteral("image 1600x1200"));
}

// Catches a return to the photograph mode that rebuilds the strip of a folder that has not
// changed (a freeze on a large folder) or scrolls it back to the start.
void TestBrowser::unchangedFolderKeepsTheStrip()
{
    QTemporaryDir folder;
    writeFolder(folder.path(), 25);
    Strip strip;
    QVERIFY(strip.source.setDirectory(QDir(folder.path()), nameFor(0)));
    QVERIFY(strip.waitForLoader());
    strip.source.selectPhotograph(20);
    const QList<int> shown = strip.shownPictures(25);
    QCOMPARE(shown, range(11, 20));
    const QPointer<ThumbnailButton> cell = strip.shownCells().first();

    strip.source.pauseCapture();
    strip.source.resumeCapture();
    QVERIFY(cell);
    QCOMPARE(strip.shownPictures(25), shown);
    QVERIFY(strip.shownCells().last()->isChecked());
    QVERIFY(strip.sliderShows(15, 11));
}

// Catches a folder change that waits on the GUI thread for the loader to finish the thumbnail
// of a very large picture: the stop must end that decode too. Measured against the same
// picture's own decode here, so that the check holds on a slow machine as on a fast one.
void TestBrowser::newFolderDoesNotWaitForALargePicture()
{
    QTemporaryDir large;
    {
        QImage picture(16000, 16000, QImage::Format_Mono);
        picture.fill(0);
        QVERIFY(picture.save(large.filePath(nameFor(0))));
    }
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ThumbnailLoader::loadThumbnail(large.filePath(nameFor(0))).size(), QSize(50, 50));
    const qint64 decodeMs = clock.elapsed();

    QTemporaryDir small;
    writeFolder(small.path(), 3);
    Strip strip;
    QVERIFY(strip.source.setDirectory(QDir(large.path()), nameFor(0)));
    // The loader is well into the large picture.
    QTest::qWait(int(decodeMs / 4));
    clock.restart();
    QVERIFY(strip.source.setDirectory(QDir(small.path()), nameFor(0)));
    const qint64 changeMs = clock.elapsed();
    QVERIFY2(changeMs < decodeMs / 2,
             qPrintable(QStringLiteral("%1 ms for the change, %2 ms for the decode")
                            .arg(changeMs)
                            .arg(decodeMs)));
    QVERIFY(strip.waitForLoader());
    QCOMPARE(strip.shownPictures(3), range(0, 2));
}

TAVOLUX_TEST_MAIN(TestBrowser)
#include "test_browser.moc"
