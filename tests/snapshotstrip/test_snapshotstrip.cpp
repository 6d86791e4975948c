#include "browser/snapshotstrip.h"
#include "browser/thumbnailbutton.h"
#include "sources/photographsource.h"
#include "tests/photograph/photofixture.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Picture i has its own hue, so a cell's centre names the picture it shows.
QColor colourFor(int i)
{
    return QColor::fromHsv((i * 37) % 360, 255, 230);
}

QString nameFor(int i)
{
    return QStringLiteral("%1.png").arg(i, 3, 10, QLatin1Char('0'));
}

// The path of the file whose name has these bytes, as the strip lists it.
QString pathFor(const QString &folder, const QByteArray &name)
{
    return QDir(folder).filePath(PhotographSource::fileNameText(name));
}

// Writes bytes to the file whose name has these bytes, valid UTF-8 or not.
bool writeNamed(const QString &folder, const QByteArray &name, const QByteArray &bytes)
{
    const QByteArray path = PhotographSource::fileNameBytes(folder) + '/' + name;
    FILE *file = std::fopen(path.constData(), "wb");
    if (!file)
        return false;
    const bool written =
        std::fwrite(bytes.constData(), 1, bytes.size(), file) == size_t(bytes.size());
    return std::fclose(file) == 0 && written;
}

// Removes the files of these names in folder when it goes: QTemporaryDir cannot remove a file
// whose name is not UTF-8.
struct NamedFiles
{
    QString folder;
    QList<QByteArray> names;
    ~NamedFiles()
    {
        for (const QByteArray &name : qAsConst(names))
            unlink((PhotographSource::fileNameBytes(folder) + '/' + name).constData());
    }
};

// Sets the time of last change of the file at path (a path as the strip lists it).
bool setChangeTime(const QString &path, qint64 seconds, long nanoseconds)
{
    const QByteArray bytes = PhotographSource::fileNameBytes(path);
    const timespec times[2] = {{time_t(seconds), nanoseconds}, {time_t(seconds), nanoseconds}};
    return utimensat(AT_FDCWD, bytes.constData(), times, 0) == 0;
}

// Writes count pictures of their own colours, 000.png first, each a second older than the last,
// so that the strip shows them in the order written.
void writeFolder(const QString &folder, int count, const QSize &size = QSize(112, 100),
                 bool coloured = true)
{
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(nameFor(i));
        QVERIFY(writeImage(path, size, coloured ? colourFor(i) : QColor(Qt::black)));
        QVERIFY(setChangeTime(path, 1700000000 - i, 0));
    }
}

// A strip in a window of its own, 800 pixels wide as its background.
struct Strip
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    SnapshotStrip *strip = new SnapshotStrip(window.get());

    Strip()
    {
        window->resize(800, 60);
        window->show();
    }

    // The cells on show, left to right.
    QList<ThumbnailButton *> shownCells() const
    {
        QList<ThumbnailButton *> shown;
        for (ThumbnailButton *cell : strip->findChildren<ThumbnailButton *>())
            if (cell->isVisibleTo(strip))
                shown << cell;
        std::sort(shown.begin(), shown.end(),
                  [](ThumbnailButton *a, ThumbnailButton *b) { return a->x() < b->x(); });
        return shown;
    }

    QList<int> shownXs() const
    {
        QList<int> xs;
        for (ThumbnailButton *cell : shownCells())
            xs << cell->x();
        return xs;
    }

    // The picture each cell on show holds, by its centre: -1 for a black cell, -2 for a colour
    // of no picture.
    QList<int> shownPictures(int pictures) const
    {
        QList<int> result;
        for (ThumbnailButton *cell : shownCells()) {
            const QColor centre = cell->grab().toImage().pixelColor(28, 25);
            int found = closeColour(centre, Qt::black, 4) ? -1 : -2;
            for (int i = 0; found == -2 && i < pictures; ++i)
                if (closeColour(centre, colourFor(i), 6))
                    found = i;
            result << found;
        }
        return result;
    }

    bool waitForThumbnails(int count) const
    {
        return QTest::qWaitFor([&] { return strip->loadedCount() >= count; }, 60000);
    }

    QString message() const
    {
        const QLabel *label = strip->findChild<QLabel *>();
        return label && label->isVisibleTo(strip) ? label->text() : QString();
    }
};

QList<int> range(int from, int to)
{
    QList<int> result;
    for (int i = from; i <= to; ++i)
        result << i;
    return result;
}

QStringList pathsOf(const QString &folder, const QList<int> &pictures)
{
    QStringList paths;
    for (int i : pictures)
        paths << QDir(folder).filePath(nameFor(i));
    return paths;
}

QString noSnapshots()
{
    return QCoreApplication::translate("SnapshotStrip", "No snapshots yet.");
}

QString unreadable()
{
    return QCoreApplication::translate("SnapshotStrip", "The snapshot folder cannot be read.");
}

} // namespace

class TestSnapshotStrip : public QObject
{
    Q_OBJECT

private slots:
    void newestFirst_data();
    void newestFirst();
    void noPictures_data();
    void noPictures();
    void layoutAndScrolling_data();
    void layoutAndScrolling();
    void clickChoosesPath_data();
    void clickChoosesPath();
    void setFolderWhileLoading();
    void destroyedWhileLoading_data();
    void destroyedWhileLoading();
    void undecodableLeavesBlackCells();
};

void TestSnapshotStrip::newestFirst_data()
{
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QList<qint64>>("seconds");
    QTest::addColumn<QList<int>>("nanoseconds");
    QTest::addColumn<QList<int>>("order");

    const QList<QByteArray> abc = {"a.png", "b.png", "c.png"};
    QTest::newRow("by time, not by name")
        << abc << QList<qint64>{1000, 3000, 2000} << QList<int>{0, 0, 0} << QList<int>{1, 2, 0};
    QTest::newRow("equal times by name descending")
        << abc << QList<qint64>{1000, 1000, 1000} << QList<int>{0, 0, 0} << QList<int>{2, 1, 0};
    QTest::newRow("within one second") << abc << QList<qint64>{1000, 1000, 1000}
                                       << QList<int>{900, 100, 500} << QList<int>{0, 2, 1};
    QTest::newRow("name not UTF-8")
        << QList<QByteArray>{"old.png", "new-\xff\xfe.png", "mid.jpg"}
        << QList<qint64>{1000, 3000, 2000} << QList<int>{0, 0, 0} << QList<int>{1, 2, 0};
    QTest::newRow("case of suffix")
        << QList<QByteArray>{"x.PNG", "y.Jpeg", "z.bmp", "w.txt"}
        << QList<qint64>{2000, 1000, 3000, 4000} << QList<int>{0, 0, 0, 0} << QList<int>{2, 0, 1};
}

// Catches a strip listed by name (as the photograph mode lists) instead of newest first, a tie
// broken the wrong way, times read to the second only, or a file name that is not UTF-8 lost.
void TestSnapshotStrip::newestFirst()
{
    QFETCH(QList<QByteArray>, names);
    QFETCH(QList<qint64>, seconds);
    QFETCH(QList<int>, nanoseconds);
    QFETCH(QList<int>, order);
    QTemporaryDir folder;
    const NamedFiles written{folder.path(), names};
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray &name = names.at(i);
        const char *format = name.toLower().endsWith(".png")   ? "PNG"
                             : name.toLower().endsWith(".bmp") ? "BMP"
                                                               : "JPG";
        QVERIFY(writeNamed(folder.path(), name, encodedImage(QSize(80, 60), colourFor(i), format)));
        QVERIFY(setChangeTime(pathFor(folder.path(), name), seconds.at(i), nanoseconds.at(i)));
    }
    QStringList expected;
    for (int i : order)
        expected << pathFor(folder.path(), names.at(i));

    Strip strip;
    strip.strip->setFolder(folder.path());
    QCOMPARE(strip.strip->paths(), expected);
    QCOMPARE(strip.shownCells().size(), order.size());
    QVERIFY(strip.waitForThumbnails(order.size()));
    QCOMPARE(strip.shownPictures(names.size()), order);
    QCOMPARE(strip.message(), QString());
}

void TestSnapshotStrip::noPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readable");
    QTest::newRow("empty folder") << "empty" << true;
    QTest::newRow("no images in it") << "texts" << true;
    QTest::newRow("missing folder") << "missing" << true;
    QTest::newRow("no folder named") << "" << true;
    QTest::newRow("a file, not a folder") << "file.png" << false;
}

// Catches cells of an earlier folder left standing, the working folder listed for an empty
// name, or a strip with neither cells nor a word.
void TestSnapshotStrip::noPictures()
{
    QFETCH(QString, name);
    QFETCH(bool, readable);
    QTemporaryDir home;
    const QString pictures = home.filePath("pictures");
    QVERIFY(QDir().mkpath(pictures));
    writeFolder(pictures, 3);
    QVERIFY(QDir().mkpath(home.filePath("empty")));
    QVERIFY(QDir().mkpath(home.filePath("texts")));
    QVERIFY(writeFile(home.filePath("texts/notes.txt"), "no picture"));
    QVERIFY(writeImage(home.filePath("file.png"), QSize(20, 20), Qt::red));
    // The working folder holds a picture that an empty name must not find.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(pictures));

    Strip strip;
    strip.strip->setFolder(pictures);
    QCOMPARE(strip.shownCells().size(), 3);
    strip.strip->setFolder(name.isEmpty() ? QString() : home.filePath(name));
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(strip.strip->paths(), QStringList());
    QCOMPARE(strip.shownCells().size(), 0);
    QCOMPARE(strip.message(), readable ? noSnapshots() : unreadable());
    QVERIFY(!strip.message().isEmpty());
    // Nothing arrives later from the folder before.
    QTest::qWait(100);
    QCOMPARE(strip.strip->loadedCount(), 0);
    QCOMPARE(strip.shownCells().size(), 0);

    // Pictures again: the line goes.
    strip.strip->setFolder(pictures);
    QCOMPARE(strip.shownCells().size(), 3);
    QCOMPARE(strip.message(), QString());
}

void TestSnapshotStrip::layoutAndScrolling_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("xs");
    // Wheel turns in eighths of a degree, then the pictures on show after them.
    QTest::addColumn<QList<int>>("turns");
    QTest::addColumn<QList<int>>("shown");

    QList<int> ten;
    for (int i = 0; i < 10; ++i)
        ten << 70 + 66 * i;
    QTest::newRow("one") << 1 << 800 << QList<int>{367} << QList<int>{-120} << range(0, 0);
    QTest::newRow("three") << 3 << 800 << QList<int>{301, 367, 433} << QList<int>{} << range(0, 2);
    QTest::newRow("ten fit") << 10 << 800 << ten << QList<int>{-240} << range(0, 9);
    QTest::newRow("wheel towards the user")
        << 25 << 800 << ten << QList<int>{-120, -240} << range(3, 12);
    QTest::newRow("wheel stops at the end")
        << 25 << 800 << ten << QList<int>{-120 * 40} << range(15, 24);
    QTest::newRow("wheel back stops at the start")
        << 25 << 800 << ten << QList<int>{-360, 240, 360} << range(0, 9);
    QTest::newRow("fine wheel adds up")
        << 25 << 800 << ten << QList<int>{-60, -30, -30, -60} << range(1, 10);
    QTest::newRow("narrow") << 25 << 400 << QList<int>{68, 134, 200, 266} << QList<int>{-120}
                            << range(1, 4);
}

// Cells stand where the photograph mode's strip puts them; the wheel scrolls by one cell a
// notch and never past either end. Catches a wheel that is lost over a cell, scrolls the wrong
// way, or leaves empty places at the end.
void TestSnapshotStrip::layoutAndScrolling()
{
    QFETCH(int, pictures);
    QFETCH(int, width);
    QFETCH(QList<int>, xs);
    QFETCH(QList<int>, turns);
    QFETCH(QList<int>, shown);
    QTemporaryDir folder;
    writeFolder(folder.path(), pictures);
    Strip strip;
    strip.strip->setFixedSize(width, 60);
    strip.strip->setFolder(folder.path());
    QCOMPARE(strip.shownXs(), xs);
    QVERIFY(strip.waitForThumbnails(pictures));

    for (int i = 0; i < turns.size(); ++i) {
        // Turned over a cell, or over the strip between cells.
        QWidget *under = strip.shownCells().first();
        QPoint at(28, 25);
        if (i % 2) {
            under = strip.strip;
            at = QPoint(xs.first() + 60, 30);
        }
        QWheelEvent wheel(QPointF(at), QPointF(under->mapToGlobal(at)), QPoint(),
                          QPoint(0, turns.at(i)), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(under, &wheel);
    }
    QCOMPARE(strip.shownPictures(pictures), shown);
    QCOMPARE(strip.shownXs(), xs);
}

void TestSnapshotStrip::clickChoosesPath_data()
{
    QTest::addColumn<QList<QPoint>>("arrowClicks");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("picture");
    QTest::newRow("first cell") << QList<QPoint>{} << 0 << 0;
    QTest::newRow("last cell on show") << QList<QPoint>{} << 9 << 9;
    QTest::newRow("after the right arrow") << QList<QPoint>{{780, 30}} << 2 << 12;
    QTest::newRow("right arrow stops at the end")
        << QList<QPoint>{{780, 30}, {780, 30}, {780, 30}} << 0 << 15;
    QTest::newRow("right, then left arrow")
        << QList<QPoint>{{780, 30}, {780, 30}, {20, 30}} << 1 << 6;
    QTest::newRow("between cells is no arrow") << QList<QPoint>{{131, 30}} << 0 << 0;
}

// A click on a cell names that cell's picture and marks it alone; the arrows in the margins
// page through the strip. Catches an index taken from the place on show rather than from the
// list, and a mark that does not move.
void TestSnapshotStrip::clickChoosesPath()
{
    QFETCH(QList<QPoint>, arrowClicks);
    QFETCH(int, cell);
    QFETCH(int, picture);
    QTemporaryDir folder;
    writeFolder(folder.path(), 25);
    Strip strip;
    strip.strip->setFolder(folder.path());
    QVERIFY(strip.waitForThumbnails(25));
    for (const QPoint &at : arrowClicks)
        QTest::mouseClick(strip.strip, Qt::LeftButton, {}, at);

    QSignalSpy chosen(strip.strip, &SnapshotStrip::chosen);
    QTest::mouseClick(strip.shownCells().first(), Qt::LeftButton);
    QTest::mouseClick(strip.shownCells().at(cell), Qt::LeftButton);
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.last().at(0).toString(), pathsOf(folder.path(), {picture}).first());
    QCOMPARE(strip.shownPictures(25).at(cell), picture);

    ThumbnailButton *clicked = strip.shownCells().at(cell);
    QCOMPARE(clicked->grab().toImage().pixelColor(1, 25), QColor(Qt::red));
    int marked = 0;
    for (ThumbnailButton *each : strip.strip->findChildren<ThumbnailButton *>())
        marked += each->isChecked() ? 1 : 0;
    QCOMPARE(marked, 1);

    // Listed again, with a newer picture in front: the chosen picture stays marked.
    QVERIFY(writeImage(folder.filePath("new.png"), QSize(112, 100), Qt::white));
    strip.strip->setFolder(folder.path());
    QCOMPARE(strip.strip->paths().first(), folder.filePath("new.png"));
    const int index = strip.strip->paths().indexOf(chosen.last().at(0).toString());
    QCOMPARE(index, picture + 1);
    // The cells of the list before go once the event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(strip.strip->findChildren<ThumbnailButton *>().size(), 26);
    marked = 0;
    for (ThumbnailButton *each : strip.strip->findChildren<ThumbnailButton *>())
        marked += each->isChecked() ? 1 : 0;
    QCOMPARE(marked, 1);
    if (index < 10)
        QVERIFY(strip.shownCells().at(index)->isChecked());
}

// Catches thumbnails of an earlier list that were queued but not yet delivered landing in the
// cells of the new one: the first folder's black pictures would turn the new cells black.
void TestSnapshotStrip::setFolderWhileLoading()
{
    QTemporaryDir many;
    writeFolder(many.path(), 200, QSize(64, 48), false);
    QTemporaryDir few;
    writeFolder(few.path(), 12);

    Strip strip;
    for (int round = 0; round < 3; ++round) {
        strip.strip->setFolder(many.path());
        // The loader queues thumbnails that the GUI thread has not yet taken.
        QThread::msleep(round * 30);
        strip.strip->setFolder(few.path());
    }
    QCOMPARE(strip.strip->paths(), pathsOf(few.path(), range(0, 11)));
    QVERIFY(strip.waitForThumbnails(12));
    QTest::qWait(100);
    QCOMPARE(strip.strip->loadedCount(), 12);
    QCOMPARE(strip.shownPictures(12), range(0, 9));
}

void TestSnapshotStrip::destroyedWhileLoading_data()
{
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<bool>("large");
    QTest::newRow("at once") << 0 << false;
    QTest::newRow("thumbnails queued") << 40 << false;
    QTest::newRow("inside a large picture") << 40 << true;
}

// Destroying the strip while its loader works ends the loader first; nothing it queued
// reaches the gone strip (the sanitizer build sees any late touch).
void TestSnapshotStrip::destroyedWhileLoading()
{
    QFETCH(int, waitMs);
    QFETCH(bool, large);
    QTemporaryDir folder;
    if (large) {
        QImage picture(12000, 12000, QImage::Format_Mono);
        picture.fill(0);
        QVERIFY(picture.save(folder.filePath(nameFor(0))));
    } else {
        writeFolder(folder.path(), 150, QSize(64, 48));
    }
    auto strip = std::make_unique<Strip>();
    strip->strip->setFolder(folder.path());
    QThread::msleep(waitMs);
    QPointer<SnapshotStrip> gone = strip->strip;
    strip.reset();
    QVERIFY(!gone);
    QTest::qWait(50);

    // A fresh strip on the same folder still loads.
    Strip again;
    again.strip->setFolder(folder.path());
    QVERIFY(again.waitForThumbnails(large ? 1 : 150));
}

// Catches a loader that stops at a picture it cannot decode: empty, not a picture, declaring
// a size beyond the limit, or cut short, between good ones. The bad cells stay black and are
// marked as files that could not be read.
void TestSnapshotStrip::undecodableLeavesBlackCells()
{
    QTemporaryDir folder;
    writeFolder(folder.path(), 4);
    const QList<QPair<QString, QByteArray>> bad = {
        {"a-empty.jpg", QByteArray()},
        {"b-text.png", "no picture"},
        {"c-bomb.jpg", jpegDeclaring(QSize(60000, 60000))},
        {"d-bomb.bmp", bmpDeclaring(QSize(20000, 20000))},
    };
    // Newest first: picture 0, a bad one, picture 1, a bad one, ...
    for (int i = 0; i < bad.size(); ++i) {
        const QString path = folder.filePath(bad.at(i).first);
        QVERIFY(writeFile(path, bad.at(i).second));
        QVERIFY(setChangeTime(path, 1700000000 - i, 500000000));
    }
    Strip strip;
    strip.strip->setFolder(folder.path());
    QCOMPARE(strip.strip->paths().size(), 8);
    QVERIFY(strip.waitForThumbnails(8));
    QCOMPARE(strip.shownPictures(4), (QList<int>{-1, 0, -1, 1, -1, 2, -1, 3}));
    // The bad cells carry the mark of a file that could not be read, the good ones none.
    QList<bool> marked;
    for (ThumbnailButton *cell : strip.shownCells())
        marked << cell->isBroken();
    QCOMPARE(marked, (QList<bool>{true, false, true, false, true, false, true, false}));

    // A bad cell can still be clicked; what comes of it is for the receiver to judge.
    QSignalSpy chosen(strip.strip, &SnapshotStrip::chosen);
    QTest::mouseClick(strip.shownCells().at(0), Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().at(0).toString(), folder.filePath("a-empty.jpg"));
}

TAVOLUX_TEST_MAIN(TestSnapshotStrip)
#include "test_snapshotstrip.moc"
