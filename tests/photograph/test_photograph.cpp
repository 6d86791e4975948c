#include "browser/thumbnailloader.h"
#include "canvas/imagecanvas.h"
#include "sources/photographsource.h"
#include "tests/photograph/photofixture.h"
#include "tests/support/folderremover.h"
#include "tests/support/peakmemory.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Each picture of a folder is as wide as 10 plus its place in the folder, so what the canvas
// received names the picture it was.
QSize sizeFor(int place)
{
    return QSize(10 + place, 8);
}

QString shown(int place)
{
    return QStringLiteral("image %1x8").arg(10 + place);
}

// Writes the named pictures into folder, each sized after its place in names.
void writePictures(const QString &folder, const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i)
        QVERIFY2(writeImage(folder + QLatin1Char('/') + names.at(i), sizeFor(i), Qt::green),
                 qPrintable(names.at(i)));
}

QList<int> ids(const QSignalSpy &spy)
{
    QList<int> result;
    for (const QList<QVariant> &arguments : spy)
        result << arguments.at(0).toInt();
    return result;
}

// A picture red on its left half and blue on its right, in the format its suffix names; the red
// half-transparent when asked.
bool writeHalves(const QString &path, QSize size, bool seeThrough = false)
{
    QImage image(size, seeThrough ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, size.width() / 2, size.height(),
                     seeThrough ? QColor(255, 0, 0, 128) : QColor(Qt::red));
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    painter.end();
    return image.save(path);
}

// The corners of a picture with no symmetry: a different colour in each quarter.
const QColor topLeft(255, 0, 0);
const QColor topRight(0, 255, 0);
const QColor bottomLeft(0, 0, 255);
const QColor bottomRight(255, 255, 255);

// A JPEG of the four quarters whose metadata gives the orientation (1 to 8) in which it is to be
// shown: an Exif segment, written here byte by byte, right after the start of the picture.
QByteArray orientedJpeg(QSize size, int orientation)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, topLeft);
    painter.fillRect(w, 0, size.width() - w, h, topRight);
    painter.fillRect(0, h, w, size.height() - h, bottomLeft);
    painter.fillRect(w, h, size.width() - w, size.height() - h, bottomRight);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    // Big-endian TIFF header, one directory of one entry: orientation (0x0112), a short.
    const QByteArray tiff = QByteArray("MM\x00\x2a\x00\x00\x00\x08", 8) +
                            QByteArray("\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01", 10) +
                            QByteArray(1, '\0') + QByteArray(1, char(orientation)) +
                            QByteArray(2, '\0') + QByteArray(4, '\0');
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    const int length = exif.size() + 2;
    QByteArray segment("\xff\xe1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += exif;
    return bytes.insert(2, segment);
}

// The colours at the centres of a picture's four quarters: top left, top right, bottom left,
// bottom right.
QList<QColor> quarters(const QImage &image)
{
    const int x1 = image.width() / 4;
    const int x2 = image.width() * 3 / 4;
    const int y1 = image.height() / 4;
    const int y2 = image.height() * 3 / 4;
    return {image.pixelColor(x1, y1), image.pixelColor(x2, y1), image.pixelColor(x1, y2),
            image.pixelColor(x2, y2)};
}

bool sameQuarters(const QList<QColor> &found, const QList<QColor> &expected)
{
    for (int i = 0; i < 4; ++i) {
        if (!closeColour(found.at(i), expected.at(i), 40))
            return false;
    }
    return true;
}

} // namespace

class TestPhotograph : public QObject
{
    Q_OBJECT

private slots:
    void listing_data();
    void listing();
    void awkwardNames_data();
    void awkwardNames();
    void refusedFolderChangesNothing_data();
    void refusedFolderChangesNothing();
    void stepsClampAtTheEnds();
    void stepsAndSetDirectoryEndTheSlideShow();
    void slideShowWrapsRound();
    void intervalTakesEffectAtNextPlay();
    void resumeReadsTheFolderAgain();
    void resumeAfterFolderDeleted();
    void badFilesGiveNullImages_data();
    void badFilesGiveNullImages();
    void truncatedJpegKeepsWhatDecodes();
    void brokenFilesAreSaid_data();
    void brokenFilesAreSaid();
    void sizeGuard_data();
    void sizeGuard();
    void laterChoiceCancelsEarlierDecode();
    void largePictureReducedToFit_data();
    void largePictureReducedToFit();
    void hugePictureLoadsBesideAResponsiveWindow();
    void orientationApplied_data();
    void orientationApplied();
    void resumeKeepsThePlaceOfAnUnchangedFolder_data();
    void resumeKeepsThePlaceOfAnUnchangedFolder();
    void hiddenCanvasHoldsNoPicture_data();
    void hiddenCanvasHoldsNoPicture();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
};

void TestPhotograph::listing_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("case ignored, text refused")
        << QStringList{"c.txt", "b.png", "a.JPG"} << QStringList{"a.JPG", "b.png"};
    QTest::newRow("every image suffix")
        << QStringList{"e.gif", "d.jpeg", "c.BMP", "b.Jpeg", "a.PnG", "f.tif", "g.jpgx"}
        << QStringList{"a.PnG", "b.Jpeg", "c.BMP", "d.jpeg", "e.gif"};
    QTest::newRow("plain name order") << QStringList{"b.png", "a.png", "2.png", "10.png"}
                                      << QStringList{"10.png", "2.png", "a.png", "b.png"};
}

// The folder is listed by suffix, without regard to case, files only, sorted by name; an
// image file that does not decode is still listed (its bytes are never looked at here).
void TestPhotograph::listing()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, listed);
    QTemporaryDir folder;
    for (const QString &name : files)
        QVERIFY(writeFile(folder.filePath(name), "not read"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("z.png")));

    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QVERIFY(source.setDirectory(QDir(folder.path()), listed.first()));
    QCOMPARE(source.photographCount(), listed.size());
    QStringList paths;
    for (const QString &name : listed)
        paths << folder.path() + QLatin1Char('/') + name;
    QCOMPARE(source.fileNameList(), paths);
}

void TestPhotograph::awkwardNames_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("name");
    QTest::newRow("spaces") << "my photos"
                            << "holiday at the sea.png";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Fotos für Ölçü")
                               << QString::fromUtf8("Grüße ß 写真 фото.jpg");
    QTest::newRow("shell characters") << "$(echo x); `y` & z"
                                      << "'a' \"b\" $HOME ; | & > < * ? [c] {d} #e !f.png";
    QTest::newRow("leading dash") << "-rf"
                                  << "-n.bmp";
}

// A name is a name: no quoting, globbing or encoding trouble between listing and loading.
void TestPhotograph::awkwardNames()
{
    QFETCH(QString, folderName);
    QFETCH(QString, name);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(folderName));
    const QString folder = root.filePath(folderName);
    writePictures(folder, {name, QStringLiteral("zzz.png")});

    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QVERIFY(source.setDirectory(QDir(folder), name));
    QVERIFY(canvas.waitForImages(1));
    QCOMPARE(canvas.calls, QStringList{shown(0)});
    QCOMPARE(source.fileNameList().at(0), folder + QLatin1Char('/') + name);
}

void TestPhotograph::refusedFolderChangesNothing_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("empty folder") << QStringList() << "a.png";
    QTest::newRow("only other files") << QStringList{"notes.txt"} << "notes.txt";
    QTest::newRow("not an image name") << QStringList{"a.JPG", "c.txt"} << "c.txt";
    QTest::newRow("name in another case") << QStringList{"a.JPG"} << "a.jpg";
    QTest::newRow("name not in folder") << QStringList{"a.png"} << "b.png";
}

// A refused folder leaves the one shown before in place, shows nothing and signals nothing.
void TestPhotograph::refusedFolderChangesNothing()
{
    QFETCH(QStringList, files);
    QFETCH(QString, fileName);
    QTemporaryDir first;
    writePictures(first.path(), {"x.png", "y.png"});
    QTemporaryDir second;
    for (const QString &name : files)
        QVERIFY(writeFile(second.filePath(name), encodedImage(QSize(4, 4), Qt::red, "PNG")));

    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QVERIFY(source.setDirectory(QDir(first.path()), QStringLiteral("y.png")));
    QVERIFY(canvas.waitForImages(1));
    const QStringList before = source.fileNameList();
    canvas.calls.clear();
    QSignalSpy changed(&source, SIGNAL(photographChanged(int)));

    QVERIFY(!source.setDirectory(QDir(second.path()), fileName));
    QCOMPARE(source.fileNameList(), before);
    QVERIFY(!canvas.waitForImages(2, 200));
    QVERIFY(canvas.calls.isEmpty());
    QVERIFY(changed.isEmpty());

    // Still on the first folder, at its second picture.
    source.previous();
    QVERIFY(canvas.waitForImages(2));
    QCOMPARE(canvas.calls, QStringList{shown(0)});
}

// Stepping past either end shows the end picture again and says so.
void TestPhotograph::stepsClampAtTheEnds()
{
    QTemporaryDir folder;
    writePictures(folder.path(), {"a.png", "b.png", "c.png"});
    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QSignalSpy changed(&source, SIGNAL(photographChanged(int)));

    // No folder: nothing to step through.
    source.next();
    source.previous();
    source.selectPhotograph(0);
    QVERIFY(changed.isEmpty());

    QVERIFY(source.setDirectory(QDir(folder.path()), QStringLiteral("b.png")));
    QVERIFY(canvas.waitForImages(1));
    const QList<void (PhotographSource::*)()> steps = {
        &PhotographSource::next, &PhotographSource::next, &PhotographSource::previous,
        &PhotographSource::previous, &PhotographSource::previous};
    for (int i = 0; i < steps.size(); ++i) {
        (source.*steps.at(i))();
        QVERIFY(canvas.waitForImages(i + 2));
    }
    source.selectPhotograph(3);
    source.selectPhotograph(-1);
    QVERIFY(!canvas.waitForImages(7, 200));
    QCOMPARE(ids(changed), (QList<int>{1, 2, 2, 1, 0, 0}));
    QCOMPARE(canvas.calls,
             (QStringList{shown(1), shown(2), shown(2), shown(1), shown(0), shown(0)}));
}

// previous(), next() and a new folder end a slide show quietly; only stop() says playDone().
void TestPhotograph::stepsAndSetDirectoryEndTheSlideShow()
{
    QTemporaryDir folder;
    writePictures(folder.path(), {"a.png", "b.png"});
    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QVERIFY(source.setDirectory(QDir(folder.path()), QStringLiteral("a.png")));
    source.setPlayInterval(20);
    QSignalSpy changed(&source, SIGNAL(photographChanged(int)));
    QSignalSpy done(&source, SIGNAL(playDone()));

    const QList<void (PhotographSource::*)()> enders = {&PhotographSource::previous,
                                                        &PhotographSource::next};
    for (auto ender : enders) {
        source.play();
        (source.*ender)();
        changed.clear();
        QVERIFY(!changed.wait(200));
    }
    source.play();
    QVERIFY(source.setDirectory(QDir(folder.path()), QStringLiteral("b.png")));
    changed.clear();
    QVERIFY(!changed.wait(200));
    QVERIFY(done.isEmpty());

    source.play();
    source.stop();
    QCOMPARE(done.size(), 1);
    changed.clear();
    QVERIFY(!changed.wait(200));
}

// With three pictures and the show at the last, the next picture is the first.
void TestPhotograph::slideShowWrapsRound()
{
    QTemporaryDir folder;
    writePictures(folder.path(), {"a.png", "b.png", "c.png"});
    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QVERIFY(source.setDirectory(QDir(folder.path()), QStringLiteral("c.png")));
    QVERIFY(canvas.waitForImages(1));
    QSignalSpy changed(&source, SIGNAL(photographChanged(int)));
    canvas.calls.clear();
    // Long enough for each small picture to arrive before the next is chosen.
    source.setPlayInterval(200);
    source.play();
    while (changed.size() < 4)
        QVERIFY(changed.wait(5000));
    source.stop();
    QVERIFY(canvas.waitForImages(5));
    QCOMPARE(ids(changed).mid(0, 4), (QList<int>{0, 1, 2, 0}));
    QCOMPARE(canvas.calls.mid(0, 4), (QStringList{shown(0), shown(1), shown(2), shown(0)}));
}

// A show keeps the interval it was started with; the new one counts from the next play().
void TestPhotograph::intervalTakesEffectAtNextPlay()
{
    QTemporaryDir folder;
    writePictures(folder.path(), {"a.png", "b.png"});
    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QVERIFY(source.setDirectory(QDir(folder.path()), QStringLiteral("a.png")));
    QSignalSpy changed(&source, SIGNAL(photographChanged(int)));

    source.setPlayInterval(10);
    source.play();
    source.setPlayInterval(60 * 60 * 1000);
    QVERIFY(changed.wait(5000));
    QVERIFY(changed.wait(5000));

    source.play();
    changed.clear();
    QVERIFY(!changed.wait(300));

    source.setPlayInterval(10);
    source.play();
    QVERIFY(changed.wait(5000));
    source.stop();
}

// Coming back to the photograph mode lists the folder again, so new snapshots appear, and
// shows the picture first opened, at its new place.
void TestPhotograph::resumeReadsTheFolderAgain()
{
    QTemporaryDir folder;
    QVERIFY(writeImage(folder.filePath("b.png"), QSize(20, 8), Qt::green));
    QVERIFY(writeImage(folder.filePath("c.png"), QSize(30, 8), Qt::green));
    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QVERIFY(source.setDirectory(QDir(folder.path()), QStringLiteral("b.png")));
    QVERIFY(canvas.waitForImages(1));
    source.next();
    QVERIFY(canvas.waitForImages(2));
    QSignalSpy changed(&source, SIGNAL(photographChanged(int)));

    source.pauseCapture();
    QVERIFY(writeImage(folder.filePath("a.png"), QSize(10, 8), Qt::green));
    source.resumeCapture();

    QCOMPARE(source.photographCount(), 3);
    QCOMPARE(source.fileNameList().first(), folder.filePath("a.png"));
    QVERIFY(canvas.waitForImages(3));
    // The picture comes from the worker, after the canvas's refresh has started again.
    QCOMPARE(canvas.calls,
             (QStringList{"image 20x8", "image 30x8", "stop", "release", "start", "image 20x8"}));
    QCOMPARE(ids(changed), QList<int>{1});
}

void TestPhotograph::resumeAfterFolderDeleted()
{
    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);

    // Never given a folder: only the canvas's refresh starts again.
    source.resumeCapture();
    QCOMPARE(canvas.calls, QStringList{"start"});

    auto folder = std::make_unique<QTemporaryDir>();
    const QString path = folder->path();
    writePictures(path, {"a.png", "b.png"});
    QVERIFY(source.setDirectory(QDir(path), QStringLiteral("b.png")));
    QVERIFY(canvas.waitForImages(1));
    QVERIFY(folder->remove());
    canvas.calls.clear();
    QSignalSpy changed(&source, SIGNAL(photographChanged(int)));

    QSignalSpy shownSpy(&source, &PhotographSource::photographShown);
    source.pauseCapture();
    source.resumeCapture();
    QCOMPARE(canvas.calls, (QStringList{"stop", "release", "start"}));
    QVERIFY(changed.isEmpty());
    // The picture the canvas let go cannot be decoded again: a plain one of its size stands in,
    // and the notice says that the photograph is gone.
    QVERIFY(canvas.waitForImages(2));
    QCOMPARE(canvas.calls.last(), shown(1));
    QCOMPARE(canvas.images.last().pixel(5, 4), PhotographSource::STAND_IN_COLOUR);
    QCOMPARE(shownSpy.size(), 1);
    QVERIFY2(shownSpy.first().at(1).toString().contains(QLatin1String("no longer there")),
             qPrintable(shownSpy.first().at(1).toString()));

    // The remembered list stays; its pictures are gone, so the canvas gets a null image.
    QCOMPARE(source.photographCount(), 2);
    source.previous();
    QVERIFY(canvas.waitForImages(3));
    QCOMPARE(canvas.calls.last(), QStringLiteral("null image"));
    QCOMPARE(ids(changed), QList<int>{0});
}

void TestPhotograph::badFilesGiveNullImages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("zero bytes") << "a.jpg" << QByteArray();
    QTest::newRow("text") << "a.png" << QByteArray("this is no picture\n");
    QTest::newRow("PNG named JPEG, cut short")
        << "a.jpg" << encodedImage(QSize(64, 64), Qt::red, "PNG").left(40);
    QTest::newRow("JPEG declaring 60000 x 60000") << "a.jpg" << jpegDeclaring(QSize(60000, 60000));
    QTest::newRow("JPEG declaring 20000 x 20000") << "a.jpeg" << jpegDeclaring(QSize(20000, 20000));
    QTest::newRow("BMP declaring 20000 x 20000") << "a.bmp" << bmpDeclaring(QSize(20000, 20000));
}

// A file that does not load, or would take gigabytes to decode, reaches the canvas as a null
// image and is still counted and announced; the pictures beside it are unharmed.
void TestPhotograph::badFilesGiveNullImages()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath(name), bytes));
    QVERIFY(writeImage(folder.filePath("b.png"), QSize(12, 8), Qt::green));

    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QSignalSpy changed(&source, SIGNAL(photographChanged(int)));
    QVERIFY(source.setDirectory(QDir(folder.path()), name));
    QVERIFY(canvas.waitForImages(1));
    source.next();
    QVERIFY(canvas.waitForImages(2));
    QCOMPARE(canvas.calls, (QStringList{"null image", "image 12x8"}));
    QCOMPARE(ids(changed), (QList<int>{0, 1}));
    QVERIFY(PhotographSource::loadPhotograph(folder.filePath(name)).isNull());
}

// A JPEG cut off halfway keeps the rows that arrived, at the size it declares.
void TestPhotograph::truncatedJpegKeepsWhatDecodes()
{
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath("cut.jpg"), truncatedJpeg(QSize(400, 300), Qt::red)));
    const QImage image = PhotographSource::loadPhotograph(folder.filePath("cut.jpg"));
    QCOMPARE(image.size(), QSize(400, 300));
    QVERIFY(closeColour(image.pixelColor(200, 2), Qt::red, 30));
}

Q_DECLARE_METATYPE(PhotographSource::LoadResult)

void TestPhotograph::brokenFilesAreSaid_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<PhotographSource::LoadResult>("result");
    QTest::addColumn<QString>("said");
    QTest::newRow("sound JPEG") << "a.jpg" << encodedImage(QSize(200, 150), Qt::red, "JPG")
                                << PhotographSource::LoadFine << "";
    QTest::newRow("stray bytes before the end")
        << "a.jpg" << jpegWithStrayBytes(QSize(200, 150), Qt::red) << PhotographSource::LoadFine
        << "";
    QTest::newRow("corrupt JPEG") << "a.jpg" << corruptJpeg(QSize(200, 150), Qt::red)
                                  << PhotographSource::LoadDamaged << "is damaged";
    QTest::newRow("truncated JPEG") << "a.jpg" << truncatedJpeg(QSize(400, 300), Qt::red)
                                    << PhotographSource::LoadDamaged << "is damaged";
    QTest::newRow("truncated large JPEG") << "a.jpg" << truncatedJpeg(QSize(8300, 40), Qt::red)
                                          << PhotographSource::LoadDamaged << "is damaged";
    QTest::newRow("truncated PNG")
        << "a.png" << encodedImage(QSize(200, 150), Qt::red, "PNG").left(120)
        << PhotographSource::LoadUnreadable << "cannot be read";
    QTest::newRow("text named JPEG") << "a.jpg" << QByteArray("this is no picture\n")
                                     << PhotographSource::LoadUnreadable << "cannot be read";
    QTest::newRow("empty file") << "a.png" << QByteArray() << PhotographSource::LoadUnreadable
                                << "cannot be read";
    QTest::newRow("declaring 20000 x 20000") << "a.jpg" << jpegDeclaring(QSize(20000, 20000))
                                             << PhotographSource::LoadTooLarge << "too large";
}

// A file that cannot be read whole is said, with its name, when it is shown and in its
// thumbnail; a sound one says nothing.
void TestPhotograph::brokenFilesAreSaid()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(PhotographSource::LoadResult, result);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QVERIFY(writeFile(path, bytes));

    PhotographSource::LoadResult found = PhotographSource::LoadFine;
    PhotographSource::loadPhotograph(
        path, QSize(PhotographSource::MAX_PHOTOGRAPH_SIDE, PhotographSource::MAX_PHOTOGRAPH_SIDE),
        nullptr, &found);
    QCOMPARE(found, result);

    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QSignalSpy shownSpy(&source, &PhotographSource::photographShown);
    QVERIFY(source.setDirectory(QDir(folder.path()), name));
    QVERIFY(shownSpy.wait(10000));
    const QString problem = shownSpy.at(0).at(1).toString();
    QString thumbnailProblem;
    ThumbnailLoader::loadThumbnail(path, nullptr, &thumbnailProblem);
    if (said.isEmpty()) {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(thumbnailProblem.isEmpty(), qPrintable(thumbnailProblem));
        return;
    }
    QVERIFY2(problem.contains(said) && problem.contains(QDir::toNativeSeparators(path)),
             qPrintable(problem));
    QVERIFY2(!thumbnailProblem.isEmpty(), "the thumbnail does not say it");
}

void TestPhotograph::sizeGuard_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("decodable");
    QTest::newRow("12 megapixels") << jpegDeclaring(QSize(4000, 3000)) << true;
    QTest::newRow("exactly 256 megapixels") << jpegDeclaring(QSize(16000, 16000)) << true;
    QTest::newRow("one row over") << jpegDeclaring(QSize(16000, 16001)) << false;
    QTest::newRow("very wide JPEG") << jpegDeclaring(QSize(60000, 1)) << true;
    QTest::newRow("largest JPEG") << jpegDeclaring(QSize(65535, 65535)) << false;
    QTest::newRow("BMP over") << bmpDeclaring(QSize(16001, 16000)) << false;
    QTest::newRow("no size at all") << QByteArray("GIF89a") << false;
}

// The size a file declares decides, before any decoding, whether it may be decoded.
void TestPhotograph::sizeGuard()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, decodable);
    QTemporaryDir folder;
    const QString path = folder.filePath("p.img");
    QVERIFY(writeFile(path, bytes));
    QImageReader reader(path);
    QCOMPARE(PhotographSource::decodable(reader), decodable);
}

// Catches pictures decoded on the GUI thread (each choice would hand its picture over before
// returning) and decodes of earlier choices that still reach the canvas after a later one.
void TestPhotograph::laterChoiceCancelsEarlierDecode()
{
    QTemporaryDir folder;
    writePictures(folder.path(), {"a.png", "b.png", "c.png", "d.png"});
    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QSignalSpy changed(&source, SIGNAL(photographChanged(int)));
    QVERIFY(source.setDirectory(QDir(folder.path()), QStringLiteral("a.png")));
    source.next();
    source.next();
    source.next();
    // Every choice is announced at once; no picture has come yet.
    QCOMPARE(ids(changed), (QList<int>{0, 1, 2, 3}));
    QVERIFY(canvas.calls.isEmpty());
    QVERIFY(canvas.waitForImages(1));
    QVERIFY(!canvas.waitForImages(2, 300));
    QCOMPARE(canvas.calls, QStringList{shown(3)});
}

void TestPhotograph::largePictureReducedToFit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("wide PNG") << "a.png" << QSize(9000, 100) << QSize(8192, 91);
    QTest::newRow("tall PNG") << "a.png" << QSize(100, 9000) << QSize(91, 8192);
    QTest::newRow("wide JPEG") << "a.jpg" << QSize(9000, 300) << QSize(8192, 273);
    QTest::newRow("tall JPEG") << "a.jpg" << QSize(300, 9000) << QSize(273, 8192);
    QTest::newRow("wide BMP") << "a.bmp" << QSize(9000, 100) << QSize(8192, 91);
    QTest::newRow("8192 wide PNG at its own size") << "a.png" << QSize(8192, 20) << QSize(8192, 20);
    QTest::newRow("8192 high JPEG at its own size")
        << "a.jpg" << QSize(20, 8192) << QSize(20, 8192);
    QTest::newRow("wide PNG, half transparent") << "b.png" << QSize(9000, 100) << QSize(8192, 91);
}

// Catches a picture longer than 8192 pixels shown at its own size, reduced out of shape, or
// with its colours or halves out of place; and one within the limit reduced at all.
void TestPhotograph::largePictureReducedToFit()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QSize, shown);
    QTemporaryDir folder;
    const bool seeThrough = name == QLatin1String("b.png");
    QVERIFY(writeHalves(folder.filePath(name), size, seeThrough));
    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QVERIFY(source.setDirectory(QDir(folder.path()), name));
    QVERIFY(canvas.waitForImages(1));
    const QImage image = canvas.images.first();
    QCOMPARE(image.size(), shown);
    const int y = shown.height() / 2;
    QVERIFY(closeColour(image.pixelColor(shown.width() / 4, y), Qt::red, 24));
    QVERIFY(closeColour(image.pixelColor(shown.width() * 3 / 4, y), Qt::blue, 24));
    QVERIFY(qAbs(image.pixelColor(shown.width() / 4, y).alpha() - (seeThrough ? 128 : 255)) <= 2);
}

// A 16000 x 16000 PNG of a few kilobytes, black above and white below. Decoded at its own size
// it takes a gigabyte and seconds of the GUI thread. Catches a decode that holds more than
// about the reduced picture (peak memory under 600 MB), that blocks the event loop (it must
// keep answering: a 10 ms timer meant to fire throughout, with no gap of 500 ms, a generous
// bound for the 100 ms the window should take at worst), or that loses the picture.
void TestPhotograph::hugePictureLoadsBesideAResponsiveWindow()
{
    QTemporaryDir folder;
    {
        QImage picture(16000, 16000, QImage::Format_Mono);
        picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < picture.height(); ++y)
            memset(picture.scanLine(y), y < 8000 ? 0x00 : 0xff, size_t(picture.bytesPerLine()));
        QVERIFY(picture.save(folder.filePath("huge.png")));
    }
    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    resetPeakMemory();
    const qint64 peakBefore = peakMemoryMB();

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        ++ticks;
    });
    clock.start();
    ticker.start();
    QVERIFY(source.setDirectory(QDir(folder.path()), QStringLiteral("huge.png")));
    QVERIFY(canvas.images.isEmpty());
    QVERIFY(canvas.waitForImages(1, 120000));
    ticker.stop();
    const qint64 peak = peakMemoryMB();

    const QImage image = canvas.images.first();
    QCOMPARE(image.size(), QSize(8192, 8192));
    QVERIFY(closeColour(image.pixelColor(4096, 1000), Qt::black, 2));
    QVERIFY(closeColour(image.pixelColor(4096, 7000), Qt::white, 2));
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    QVERIFY2(longestGap < 500, qPrintable(QStringLiteral("%1 ms").arg(longestGap)));
    QVERIFY2(
        peak < 600,
        qPrintable(QStringLiteral("peak %1 MB, %2 MB before the load").arg(peak).arg(peakBefore)));
}

void TestPhotograph::orientationApplied_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("thumbnail");
    // The quarters as shown: top left, top right, bottom left, bottom right.
    QTest::addColumn<QList<QColor>>("corners");
    const QSize small(60, 30);
    const QSize wide(60, 30);
    const QSize tall(30, 60);
    QTest::newRow("1 as stored") << 1 << small << wide << QSize(56, 28)
                                 << QList<QColor>{topLeft, topRight, bottomLeft, bottomRight};
    QTest::newRow("2 mirrored") << 2 << small << wide << QSize(56, 28)
                                << QList<QColor>{topRight, topLeft, bottomRight, bottomLeft};
    QTest::newRow("3 half a turn") << 3 << small << wide << QSize(56, 28)
                                   << QList<QColor>{bottomRight, bottomLeft, topRight, topLeft};
    QTest::newRow("4 flipped") << 4 << small << wide << QSize(56, 28)
                               << QList<QColor>{bottomLeft, bottomRight, topLeft, topRight};
    QTest::newRow("5 transposed") << 5 << small << tall << QSize(25, 50)
                                  << QList<QColor>{topLeft, bottomLeft, topRight, bottomRight};
    QTest::newRow("6 a quarter clockwise")
        << 6 << small << tall << QSize(25, 50)
        << QList<QColor>{bottomLeft, topLeft, bottomRight, topRight};
    QTest::newRow("7 transversed") << 7 << small << tall << QSize(25, 50)
                                   << QList<QColor>{bottomRight, topRight, bottomLeft, topLeft};
    QTest::newRow("8 a quarter anticlockwise")
        << 8 << small << tall << QSize(25, 50)
        << QList<QColor>{topRight, bottomRight, topLeft, bottomLeft};
    // Longer than 8192 once turned: reduced to fit as shown, a row at a time.
    QTest::newRow("6 on 9000 x 3000")
        << 6 << QSize(9000, 3000) << QSize(2730, 8192) << QSize(16, 50)
        << QList<QColor>{bottomLeft, topLeft, bottomRight, topRight};
    QTest::newRow("7 on 9000 x 3000")
        << 7 << QSize(9000, 3000) << QSize(2730, 8192) << QSize(16, 50)
        << QList<QColor>{bottomRight, topRight, bottomLeft, topLeft};
}

// Catches a photograph or thumbnail shown as stored rather than upright, turned the wrong way,
// or fitted by its stored rather than its shown size.
void TestPhotograph::orientationApplied()
{
    QFETCH(int, orientation);
    QFETCH(QSize, stored);
    QFETCH(QSize, shown);
    QFETCH(QSize, thumbnail);
    QFETCH(QList<QColor>, corners);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("turned.jpg"));
    QVERIFY(writeFile(path, orientedJpeg(stored, orientation)));

    const QImage picture = PhotographSource::loadPhotograph(path);
    QCOMPARE(picture.size(), shown);
    QVERIFY(sameQuarters(quarters(picture), corners));
    const QImage small = ThumbnailLoader::loadThumbnail(path);
    QCOMPARE(small.size(), thumbnail);
    QVERIFY(sameQuarters(quarters(small), corners));
}

void TestPhotograph::resumeKeepsThePlaceOfAnUnchangedFolder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QList<int>>("announced");
    QTest::newRow("unchanged: the third stays")
        << QString() << QStringList{"stop", "release", "start", shown(2)} << QList<int>{};
    QTest::newRow("a picture rewritten: read again, the first opened shown")
        << QStringLiteral("b.png") << QStringList{"stop", "release", "start", shown(0)}
        << QList<int>{0};
    QTest::newRow("a picture added: read again, the first opened shown")
        << QStringLiteral("0.png") << QStringList{"stop", "release", "start", shown(0)}
        << QList<int>{1};
}

// Catches a return to the photograph mode that jumps back to the first picture of a folder that
// has not changed (44 of 44 became 1 of 44), or that misses a change.
void TestPhotograph::resumeKeepsThePlaceOfAnUnchangedFolder()
{
    QFETCH(QString, change);
    QFETCH(QStringList, calls);
    QFETCH(QList<int>, announced);
    QTemporaryDir folder;
    writePictures(folder.path(), {"a.png", "b.png", "c.png"});
    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    QVERIFY(source.setDirectory(QDir(folder.path()), QStringLiteral("a.png")));
    QVERIFY(canvas.waitForImages(1));
    source.next();
    source.next();
    QVERIFY(canvas.waitForImages(2));
    canvas.calls.clear();
    const int given = canvas.images.size();
    QSignalSpy changed(&source, SIGNAL(photographChanged(int)));

    source.pauseCapture();
    if (!change.isEmpty())
        QVERIFY(writeImage(folder.filePath(change), QSize(40, 8), Qt::green));
    source.resumeCapture();
    QVERIFY(canvas.waitForImages(given + 1));
    QTest::qWait(200);
    QCOMPARE(canvas.calls, calls);
    QCOMPARE(ids(changed), announced);
    if (change.isEmpty()) {
        // Still at the last picture.
        source.next();
        QCOMPARE(ids(changed), QList<int>{2});
    }
}

void TestPhotograph::hiddenCanvasHoldsNoPicture_data()
{
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<bool>("turned");
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("plain") << false << false << QString();
    QTest::newRow("with a drawing") << true << false << QString();
    QTest::newRow("zoomed and turned, with a drawing") << true << true << QString();
    QTest::newRow("a snapshot added to the folder") << true << true << QStringLiteral("added");
    QTest::newRow("the file deleted") << true << true << QStringLiteral("deleted");
}

// Catches a photograph canvas that keeps its picture while another mode shows, and a return that
// loses the picture, the drawing on it or the view, or loses a photograph whose file has gone
// without a word.
void TestPhotograph::hiddenCanvasHoldsNoPicture()
{
    QFETCH(bool, drawn);
    QFETCH(bool, turned);
    QFETCH(QString, meanwhile);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("b.png"));
    {
        QImage picture(QSize(64, 48), QImage::Format_RGB32);
        QPainter painter(&picture);
        painter.fillRect(0, 0, 32, 24, topLeft);
        painter.fillRect(32, 0, 32, 24, topRight);
        painter.fillRect(0, 24, 32, 24, bottomLeft);
        painter.fillRect(32, 24, 32, 24, bottomRight);
        painter.end();
        QVERIFY(picture.save(path));
    }
    QVERIFY(writeImage(folder.filePath(QStringLiteral("c.png")), QSize(30, 8), Qt::green));
    QWidget window;
    ImageCanvas canvas(&window);
    PhotographSource source(&canvas, nullptr);
    QSignalSpy shownSpy(&source, &PhotographSource::photographShown);
    QVERIFY(source.setDirectory(QDir(folder.path()), QStringLiteral("b.png")));
    QVERIFY(!shownSpy.isEmpty() || shownSpy.wait(10000));
    if (turned) {
        canvas.zoomIn();
        canvas.rotate();
    }
    if (drawn) {
        QMutexLocker locker(&canvas.mutex);
        QImage &layer = canvas.ensureDrawingLayer();
        QPainter painter(&layer);
        painter.fillRect(layer.width() / 2 - 6, layer.height() / 2 - 6, 12, 12, Qt::magenta);
        painter.end();
        canvas.layerDirty = true;
    }
    canvas.autoRefresh();
    const QImage before = canvas.currentImage();
    const int rotation = canvas.rotation;
    const double scale = canvas.zoomScale();
    QCOMPARE(before.size(), QSize(64, 48));
    int inked = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            inked += before.pixelColor(x, y) == QColor(Qt::magenta);
    QCOMPARE(inked > 0, drawn);

    source.pauseCapture();
    QVERIFY(canvas.isPictureReleased());
    QVERIFY(canvas.sourcePicture().isNull());
    QVERIFY(canvas.currentImage().isNull());
    QVERIFY(canvas.ownImage().isNull());
    // A refresh meanwhile has nothing to process and forgets nothing.
    canvas.autoRefresh();
    QCOMPARE(canvas.frameSize, QSize(64, 48));
    QCOMPARE(!canvas.drawingLayer.isNull(), drawn);
    if (meanwhile == QLatin1String("added"))
        QVERIFY(writeImage(folder.filePath(QStringLiteral("a.png")), QSize(20, 8), Qt::green));
    else if (meanwhile == QLatin1String("deleted"))
        QVERIFY(QFile::remove(path));

    shownSpy.clear();
    source.resumeCapture();
    QVERIFY(!shownSpy.isEmpty() || shownSpy.wait(10000));
    QCOMPARE(shownSpy.size(), 1);
    const QString problem = shownSpy.first().at(1).toString();
    QVERIFY(!canvas.isPictureReleased());
    QCOMPARE(canvas.rotation, rotation);
    QCOMPARE(canvas.zoomScale(), scale);
    const QImage after = canvas.currentImage();
    if (meanwhile == QLatin1String("deleted")) {
        // Told, and the drawing kept over a plain picture of the size the photograph had (the
        // bars beside a turned picture stay black).
        QVERIFY2(problem.contains(QLatin1String("no longer there")), qPrintable(problem));
        QCOMPARE(after.size(), before.size());
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                // None of the photograph's own pixels is black: those are the bars.
                const QRgb was = before.pixel(x, y) | 0xff000000u;
                const bool kept = was == qRgb(255, 0, 255) || was == qRgb(0, 0, 0);
                QCOMPARE(after.pixel(x, y) | 0xff000000u,
                         kept ? was : PhotographSource::STAND_IN_COLOUR);
            }
        }
    } else {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(after, before);
    }
}

void TestPhotograph::namesThatAreNotUtf8_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Latin-1 e acute") << QByteArray("caf\xe9.png");
    QTest::newRow("lone continuation byte") << QByteArray("\x80x.jpg");
    QTest::newRow("sequence cut short") << QByteArray("ab\xe2\x82.png");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf.bmp");
    QTest::newRow("valid UTF-8 beside odd bytes") << QByteArray("\xc3\xa9\xff.png");
}

// Catches a picture left out of its folder, or listed but not opened, because its name is not
// valid UTF-8 (Qt's own listing turns the odd bytes into replacement characters, and the name
// then names no file).
void TestPhotograph::namesThatAreNotUtf8()
{
    QFETCH(QByteArray, name);
    QCOMPARE(PhotographSource::fileNameBytes(PhotographSource::fileNameText(name)), name);
    QTemporaryDir folder;
    const FolderRemover remover(folder.path());
    const QString suffix = QString::fromLatin1(name.mid(name.lastIndexOf('.') + 1)).toUpper();
    const QByteArray bytes = encodedImage(QSize(14, 8), Qt::green, suffix.toLatin1().constData());
    {
        const QByteArray path = QFile::encodeName(folder.path()) + '/' + name;
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(file >= 0);
        QCOMPARE(::write(file, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(file);
    }
    QVERIFY(writeImage(folder.filePath("z.png"), QSize(20, 8), Qt::green));

    RecordingCanvas canvas;
    PhotographSource source(&canvas, nullptr);
    // As the file dialog gives the name: its odd bytes replaced.
    QVERIFY(source.setDirectory(QDir(folder.path()), QFile::decodeName(name)));
    QCOMPARE(source.photographCount(), 2);
    QVERIFY(canvas.waitForImages(1));
    QCOMPARE(canvas.calls, QStringList{"image 14x8"});
    const QStringList paths = source.fileNameList();
    const int odd = paths.first().endsWith(QLatin1String("/z.png")) ? 1 : 0;
    QCOMPARE(ThumbnailLoader::loadThumbnail(paths.at(odd)).size(), QSize(56, 32));
    source.selectPhotograph(1 - odd);
    QVERIFY(canvas.waitForImages(2));
    source.selectPhotograph(odd);
    QVERIFY(canvas.waitForImages(3));
    QCOMPARE(canvas.calls, (QStringList{"image 14x8", "image 20x8", "image 14x8"}));
}

TAVOLUX_TEST_MAIN(TestPhotograph)
#include "test_photograph.moc"
