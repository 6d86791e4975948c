#include "sources/framedecodepool.h"
#include "sources/framedecoder.h"
#include "tests/fakeuvc/mjpegcodec.h"

#include <QBuffer>
#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <random>
#include <vector>

#include <libuvc/libuvc.h>

namespace {

// A page on a desk as a camera sees it: a soft gradient, dark strokes like lines of text, a
// coloured stamp with sharp edges (where chroma upsampling shows) and sensor noise.
QImage cameraLikePicture(QSize size, unsigned seed)
{
    QImage image(size, QImage::Format_RGB888);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-3, 3);
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = image.scanLine(y);
        const bool textRow = (y / 6) % 3 == 1;
        for (int x = 0; x < size.width(); ++x) {
            int red = 205 + 30 * x / size.width() - 20 * y / size.height();
            int green = red - 4;
            int blue = red - 12;
            if (textRow && (x / 5 + y / 6) % 4 < 2)
                red = green = blue = 35;
            if (x > size.width() / 2 && x < size.width() * 3 / 4 && y < size.height() / 3) {
                red = 200;
                green = 30;
                blue = 60;
            }
            const int grain = noise(random);
            row[3 * x] = uchar(qBound(0, red + grain, 255));
            row[3 * x + 1] = uchar(qBound(0, green + grain, 255));
            row[3 * x + 2] = uchar(qBound(0, blue + grain, 255));
        }
    }
    return image;
}

// A small picture whose colour tells which frame it was.
QByteArray numberedFrame(int number)
{
    QImage image(32, 24, QImage::Format_RGB888);
    image.fill(QColor((number * 40) % 256, 128, 255 - (number * 40) % 256));
    return MjpegCodec::encode(image, 90, false);
}

// What Qt's JPEG writer makes of picture: 4:2:0 chroma, as many cameras send too.
QByteArray halfChromaJpeg(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 85);
    return bytes;
}

} // namespace

class TestFrameDecode : public QObject
{
    Q_OBJECT

private slots:
    void pixelsAreLibuvcs_data();
    void pixelsAreLibuvcs();
    void onlyTheAskedSizeIsDecoded();
    void partIsDecodedAsTheWhole_data();
    void partIsDecodedAsTheWhole();
    void damagedPartIsCorrupt();
    void framesLeaveInArrivalOrder();
    void behindDropsTheOldestWithoutWaiting();
    void everyFrameIsAccountedFor();
    void idleWorkersEndOneAtATime();
    void poolDecodesThePartAsked();
    void handlerMayKeepThePicture_data();
    void handlerMayKeepThePicture();
};

void TestFrameDecode::pixelsAreLibuvcs_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("huffmanTables");
    QTest::newRow("VGA, no tables") << QSize(640, 480) << 85 << false;
    QTest::newRow("VGA, tables") << QSize(640, 480) << 85 << true;
    QTest::newRow("720p, quality 60") << QSize(1280, 720) << 60 << false;
    QTest::newRow("1080p") << QSize(1920, 1080) << 85 << false;
    QTest::newRow("partial blocks at the edges") << QSize(250, 75) << 95 << false;
}

// The live path decodes as libuvc's converter did, byte for byte: the fast integer DCT, smooth
// chroma upsampling and the standard Huffman tables of frames without their own.
void TestFrameDecode::pixelsAreLibuvcs()
{
    QFETCH(QSize, size);
    QFETCH(int, quality);
    QFETCH(bool, huffmanTables);
    QByteArray jpeg = MjpegCodec::encode(cameraLikePicture(size, 11), quality, huffmanTables);
    QCOMPARE(MjpegCodec::hasHuffmanTables(jpeg), huffmanTables);

    uvc_frame_t in = {};
    in.data = jpeg.data();
    in.data_bytes = size_t(jpeg.size());
    in.width = uint32_t(size.width());
    in.height = uint32_t(size.height());
    in.frame_format = UVC_FRAME_FORMAT_MJPEG;
    uvc_frame_t *rgb = uvc_allocate_frame(size_t(size.width()) * size_t(size.height()) * 3);
    QCOMPARE(uvc_mjpeg2rgb(&in, rgb), UVC_SUCCESS);

    std::vector<uchar> bgrx(size_t(size.width()) * size_t(size.height()) * 4, 0);
    FrameDecoder decoder;
    QCOMPARE(
        decoder.decode(jpeg.constData(), size_t(jpeg.size()), size, bgrx.data(), size.width() * 4),
        FrameDecoder::ResultDecoded);
    const auto *reference = static_cast<const uchar *>(rgb->data);
    int differing = 0;
    QString first;
    for (size_t i = 0; i < size_t(size.width()) * size_t(size.height()); ++i) {
        const uchar *own = &bgrx[i * 4];
        const uchar *old = reference + i * 3;
        if (own[0] != old[2] || own[1] != old[1] || own[2] != old[0] || own[3] != 255) {
            if (differing++ == 0)
                first = QStringLiteral("pixel %1").arg(i);
        }
    }
    uvc_free_frame(rgb);
    QVERIFY2(differing == 0,
             qPrintable(QStringLiteral("%1 pixels differ, first %2").arg(differing).arg(first)));
}

// Whatever the frame's header says, only a picture of the asked size reaches the rows; others
// leave every byte as it was.
void TestFrameDecode::onlyTheAskedSizeIsDecoded()
{
    const QSize stream(64, 48);
    const QByteArray larger = MjpegCodec::encode(cameraLikePicture(QSize(80, 48), 1), 85, false);
    std::vector<uchar> rows(size_t(stream.width()) * size_t(stream.height()) * 4, 0x77);
    FrameDecoder decoder;
    QCOMPARE(decoder.headerSize(larger.constData(), size_t(larger.size())), QSize(80, 48));
    QCOMPARE(decoder.decode(larger.constData(), size_t(larger.size()), stream, rows.data(),
                            stream.width() * 4),
             FrameDecoder::ResultWrongSize);
    QVERIFY(std::all_of(rows.begin(), rows.end(), [](uchar byte) { return byte == 0x77; }));
    // A target narrower than the picture is refused too.
    const QByteArray fitting = MjpegCodec::encode(cameraLikePicture(stream, 1), 85, false);
    QCOMPARE(decoder.decode(fitting.constData(), size_t(fitting.size()), stream, rows.data(),
                            stream.width() * 4 - 4),
             FrameDecoder::ResultCorrupt);
    QCOMPARE(decoder.decode(fitting.constData(), size_t(fitting.size()), stream, rows.data(),
                            stream.width() * 4),
             FrameDecoder::ResultDecoded);
}

void TestFrameDecode::partIsDecodedAsTheWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("halfChroma");
    QTest::addColumn<QRect>("wanted");
    const QSize camera(640, 480);
    QTest::newRow("middle quarter") << camera << false << QRect(160, 120, 320, 240);
    QTest::newRow("middle quarter, 4:2:0") << camera << true << QRect(160, 120, 320, 240);
    QTest::newRow("odd edges off the blocks") << camera << false << QRect(37, 51, 203, 117);
    QTest::newRow("odd edges, 4:2:0") << camera << true << QRect(37, 51, 203, 117);
    QTest::newRow("top rows, all columns") << camera << false << QRect(0, 0, 640, 100);
    QTest::newRow("bottom right corner") << camera << true << QRect(500, 400, 140, 80);
    QTest::newRow("one column") << camera << false << QRect(333, 0, 1, 480);
    QTest::newRow("one row") << camera << true << QRect(0, 239, 640, 1);
    QTest::newRow("partial blocks at the edges")
        << QSize(250, 75) << true << QRect(200, 40, 50, 35);
    // The whole frame, or a part that holds nearly all of it, is decoded whole.
    QTest::newRow("the whole") << camera << false << QRect(0, 0, 640, 480);
    QTest::newRow("nearly the whole") << camera << false << QRect(8, 8, 624, 464);
}

// A part decoded alone has the pixels of the whole frame's decode where it says so, which is
// all that was asked, and writes nothing beyond its margin and blocks.
void TestFrameDecode::partIsDecodedAsTheWhole()
{
    QFETCH(QSize, size);
    QFETCH(bool, halfChroma);
    QFETCH(QRect, wanted);
    const QImage picture = cameraLikePicture(size, 5);
    const QByteArray jpeg =
        halfChroma ? halfChromaJpeg(picture) : MjpegCodec::encode(picture, 85, false);
    const int stride = size.width() * 4;
    std::vector<uchar> whole(size_t(stride) * size_t(size.height()), 0);
    FrameDecoder decoder;
    QCOMPARE(decoder.decode(jpeg.constData(), size_t(jpeg.size()), size, whole.data(), stride),
             FrameDecoder::ResultDecoded);

    // Twice with one decoder: the second part reuses what the first left.
    for (int round = 0; round < 2; ++round) {
        std::vector<uchar> part(whole.size(), 0x5a);
        QRect decoded;
        QCOMPARE(decoder.decodePart(jpeg.constData(), size_t(jpeg.size()), size, part.data(),
                                    stride, wanted, &decoded),
                 FrameDecoder::ResultDecoded);
        QVERIFY2(decoded.contains(wanted & QRect(QPoint(0, 0), size)),
                 qPrintable(QStringLiteral("decoded %1,%2 %3x%4")
                                .arg(decoded.x())
                                .arg(decoded.y())
                                .arg(decoded.width())
                                .arg(decoded.height())));
        QVERIFY(QRect(QPoint(0, 0), size).contains(decoded));
        // What may be written around the part: the margin, and whole blocks of columns.
        const int across = FrameDecoder::PART_MARGIN + FrameDecoder::PART_BLOCK;
        const QRect reach = decoded.adjusted(-across, -FrameDecoder::PART_MARGIN, across,
                                             FrameDecoder::PART_MARGIN);
        int wrong = 0;
        int written = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const size_t at = size_t(y) * size_t(stride) + size_t(x) * 4;
                const bool same = std::equal(&part[at], &part[at] + 4, &whole[at]);
                const bool untouched =
                    std::all_of(&part[at], &part[at] + 4, [](uchar byte) { return byte == 0x5a; });
                if (decoded.contains(x, y) && !same)
                    ++wrong;
                if (!reach.contains(x, y) && !untouched)
                    ++written;
            }
        }
        QCOMPARE(wrong, 0);
        QCOMPARE(written, 0);
    }
}

// A part's decode stops at damage as the whole's does, and a frame cut off before the part
// fails too; the next frame decodes again.
void TestFrameDecode::damagedPartIsCorrupt()
{
    const QSize size(640, 480);
    const QByteArray jpeg = MjpegCodec::encode(cameraLikePicture(size, 9), 85, false);
    const int stride = size.width() * 4;
    std::vector<uchar> rows(size_t(stride) * size_t(size.height()), 0);
    const QRect wanted(160, 120, 320, 240);
    FrameDecoder decoder;
    QRect decoded;
    const QByteArray cutOff = jpeg.left(jpeg.size() / 3);
    QCOMPARE(decoder.decodePart(cutOff.constData(), size_t(cutOff.size()), size, rows.data(),
                                stride, wanted, &decoded),
             FrameDecoder::ResultCorrupt);
    QCOMPARE(decoder.decodePart(jpeg.constData(), size_t(jpeg.size()), size, rows.data(), stride,
                                wanted, &decoded),
             FrameDecoder::ResultDecoded);
    QVERIFY(decoded.contains(wanted));
    // Another size than the stream's leaves the rows as they were.
    std::vector<uchar> untouched(rows.size(), 0x77);
    QCOMPARE(decoder.decodePart(jpeg.constData(), size_t(jpeg.size()), QSize(320, 240),
                                untouched.data(), 320 * 4, QRect(10, 10, 100, 100), &decoded),
             FrameDecoder::ResultWrongSize);
    QVERIFY(std::all_of(untouched.begin(), untouched.end(), [](uchar b) { return b == 0x77; }));
}

void TestFrameDecode::framesLeaveInArrivalOrder()
{
    // Four workers and frames submitted faster than one decodes: they still leave in order.
    QMutex mutex;
    std::vector<qint64> order;
    std::vector<QRgb> colours;
    {
        FrameDecodePool pool(
            QSize(32, 24), 4,
            [&](FrameDecoder::Result result, QImage &picture, const QRect &, QSize,
                qint64 arrival) {
                const uchar *bgrx = picture.constBits();
                QMutexLocker lock(&mutex);
                order.push_back(arrival);
                colours.push_back(
                    result == FrameDecoder::ResultDecoded ? qRgb(bgrx[2], bgrx[1], bgrx[0]) : 0);
                QThread::usleep(200);
            });
        for (int i = 0; i < 200; ++i) {
            const QByteArray frame = numberedFrame(i % 6);
            pool.submit(frame.constData(), size_t(frame.size()), i);
        }
        pool.finish();
        const FrameDecodePool::Tally tally = pool.tally();
        QCOMPARE(tally.delivered + tally.dropped, qint64(200));
        QCOMPARE(tally.delivered, qint64(order.size()));
        QVERIFY(pool.workerCount() <= 4);
    }
    QVERIFY(!order.empty());
    QCOMPARE(order.back(), qint64(199));
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0)
            QVERIFY2(order[i] > order[i - 1], qPrintable(QString::number(i)));
        // Each frame arrives with its own picture, not another worker's.
        const QRgb expected =
            QColor((int(order[i] % 6) * 40) % 256, 128, 255 - (int(order[i] % 6) * 40) % 256).rgb();
        QVERIFY2(qAbs(qRed(colours[i]) - qRed(expected)) <= 4 &&
                     qAbs(qBlue(colours[i]) - qBlue(expected)) <= 4,
                 qPrintable(QString::number(i)));
    }
}

// The handler stands still (a canvas that is behind): the camera thread goes on submitting, never
// waiting; what cannot be held is dropped oldest first and counted.
void TestFrameDecode::behindDropsTheOldestWithoutWaiting()
{
    const int workers = 3;
    QSemaphore release;
    QMutex mutex;
    std::vector<qint64> handedOn;
    FrameDecodePool pool(QSize(32, 24), workers,
                         [&](FrameDecoder::Result, QImage &, const QRect &, QSize, qint64 arrival) {
                             release.acquire();
                             QMutexLocker lock(&mutex);
                             handedOn.push_back(arrival);
                         });
    const QByteArray frame = numberedFrame(1);
    for (int i = 0; i < 30; ++i)
        pool.submit(frame.constData(), size_t(frame.size()), i);
    // Every submit returned although nothing was handed on yet.
    {
        QMutexLocker lock(&mutex);
        QVERIFY(handedOn.empty());
    }
    QVERIFY(pool.tally().dropped >= 30 - (workers + 1));
    release.release(30);
    pool.finish();
    const FrameDecodePool::Tally tally = pool.tally();
    QCOMPARE(tally.delivered + tally.dropped, qint64(30));
    // In flight at most one per worker, and one waiting.
    QVERIFY2(tally.delivered <= workers + 1, qPrintable(QString::number(tally.delivered)));
    // Behind, the pool grew (the first worker stood still in the handler), but never past its
    // maximum.
    QVERIFY2(pool.workerCount() >= 2 && pool.workerCount() <= workers,
             qPrintable(QString::number(pool.workerCount())));
    // The newest frame is never the one dropped.
    QCOMPARE(handedOn.back(), qint64(29));
}

// A burst made the pool grow; once the stream is handled by one worker again, the others end one
// at a time (each with the picture it held) as soon as some frames have shown them unneeded,
// every frame still handed on, and a new burst makes it grow again.
void TestFrameDecode::idleWorkersEndOneAtATime()
{
    const int workers = 3;
    QSemaphore release;
    QSemaphore handed;
    FrameDecodePool pool(QSize(32, 24), workers,
                         [&](FrameDecoder::Result, QImage &, const QRect &, QSize, qint64) {
                             release.acquire();
                             handed.release();
                         });
    const QByteArray frame = numberedFrame(2);
    qint64 submitted = 0;
    auto burst = [&] {
        for (int i = 0; i < 30; ++i)
            pool.submit(frame.constData(), size_t(frame.size()), submitted++);
    };
    burst();
    const int grown = pool.workerCount();
    QVERIFY2(grown >= 2 && grown <= workers, qPrintable(QString::number(grown)));
    release.release(30);
    // Whatever the burst left in flight is handed on.
    QTRY_COMPARE(pool.tally().delivered + pool.tally().dropped, submitted);
    const qint64 dropped = pool.tally().dropped;

    // One frame at a time, each handed on and counted before the next comes: only one worker is
    // ever busy, so every other one is unneeded.
    auto oneByOne = [&](quint64 frames) {
        release.release(int(frames));
        for (quint64 i = 0; i < frames; ++i) {
            const qint64 accounted = pool.tally().delivered + 1;
            pool.submit(frame.constData(), size_t(frame.size()), submitted++);
            QVERIFY(handed.tryAcquire(1, 10000));
            QVERIFY(QTest::qWaitFor([&] { return pool.tally().delivered >= accounted; }, 10000));
        }
    };
    handed.acquire(handed.available());
    // The burst's last frames may have found every worker busy: within the frames that show a
    // worker unneeded from then on, one ends. The worker that hands on the frame which shows it
    // ends as that frame is counted.
    quint64 untilFirst = 0;
    while (pool.workerCount() == grown &&
           untilFirst <= FrameDecodePool::RETIRE_UNNEEDED_AFTER_FRAMES) {
        oneByOne(1);
        ++untilFirst;
    }
    QCOMPARE(pool.workerCount(), grown - 1);
    // From then on, each after exactly that many frames.
    for (int running = grown - 1; running > 1; --running) {
        oneByOne(FrameDecodePool::RETIRE_UNNEEDED_AFTER_FRAMES - 1);
        QCOMPARE(pool.workerCount(), running);
        oneByOne(1);
        QTRY_COMPARE(pool.workerCount(), running - 1);
    }
    // The last worker stays, however long the stream runs.
    oneByOne(FrameDecodePool::RETIRE_AFTER_FRAMES * 2);
    QCOMPARE(pool.workerCount(), 1);
    QCOMPARE(pool.tally().dropped, dropped);

    // Behind again, the pool grows again, into the slots of the workers that ended.
    burst();
    QVERIFY2(pool.workerCount() >= 2, qPrintable(QString::number(pool.workerCount())));
    release.release(30);
    pool.finish();
    const FrameDecodePool::Tally tally = pool.tally();
    QCOMPARE(tally.delivered + tally.dropped, submitted);
}

// Each frame is handed on with what became of it, and counted so.
void TestFrameDecode::everyFrameIsAccountedFor()
{
    QMutex mutex;
    std::vector<FrameDecoder::Result> results;
    int pictureMismatches = 0;
    FrameDecodePool pool(
        QSize(32, 24), 1,
        [&](FrameDecoder::Result result, QImage &picture, const QRect &, QSize, qint64) {
            QMutexLocker lock(&mutex);
            results.push_back(result);
            // A picture only with a decoded frame.
            if (picture.isNull() == (result == FrameDecoder::ResultDecoded))
                ++pictureMismatches;
        });
    const QByteArray good = numberedFrame(2);
    const QByteArray other = MjpegCodec::encode(cameraLikePicture(QSize(40, 24), 3), 85, false);
    const auto handled = [&pool] {
        const FrameDecodePool::Tally tally = pool.tally();
        return tally.delivered + tally.wrongSize + tally.corrupt;
    };
    // One at a time, so that none is dropped for being behind.
    pool.submit(good.constData(), size_t(good.size()), 0);
    QTRY_COMPARE(handled(), qint64(1));
    pool.submit(other.constData(), size_t(other.size()), 1);
    QTRY_COMPARE(handled(), qint64(2));
    pool.submit(nullptr, 0, 2);
    pool.finish();
    const std::vector<FrameDecoder::Result> expected = {
        FrameDecoder::ResultDecoded, FrameDecoder::ResultWrongSize, FrameDecoder::ResultCorrupt};
    QCOMPARE(results, expected);
    QCOMPARE(pictureMismatches, 0);
    const FrameDecodePool::Tally tally = pool.tally();
    QCOMPARE(tally.delivered, qint64(1));
    QCOMPARE(tally.wrongSize, qint64(1));
    QCOMPARE(tally.corrupt, qint64(1));
    QCOMPARE(tally.dropped, qint64(0));
}

// The pool decodes the part its asker names just before each frame and says what it decoded; in
// a new picture the rest is black. Frames after the asker names the whole come whole.
void TestFrameDecode::poolDecodesThePartAsked()
{
    const QSize size(320, 240);
    const QRect whole(QPoint(0, 0), size);
    const QByteArray jpeg = MjpegCodec::encode(cameraLikePicture(size, 3), 85, false);
    std::vector<uchar> reference(size_t(size.width()) * size_t(size.height()) * 4);
    FrameDecoder decoder;
    QCOMPARE(decoder.decode(jpeg.constData(), size_t(jpeg.size()), size, reference.data(),
                            size.width() * 4),
             FrameDecoder::ResultDecoded);
    const QImage expected(reference.data(), size.width(), size.height(), QImage::Format_RGB32);

    QMutex lock;
    QRect asked(100, 60, 80, 50);
    std::vector<QRect> told;
    std::vector<QImage> pictures;
    {
        FrameDecodePool pool(
            size, 1,
            [&](FrameDecoder::Result, QImage &picture, const QRect &decoded, QSize, qint64) {
                QMutexLocker locker(&lock);
                told.push_back(decoded);
                pictures.push_back(picture.copy());
            },
            [&](QSize) {
                QMutexLocker locker(&lock);
                return asked;
            });
        pool.submit(jpeg.constData(), size_t(jpeg.size()), 0);
        QTRY_COMPARE(pool.tally().delivered, qint64(1));
        {
            QMutexLocker locker(&lock);
            asked = whole;
        }
        pool.submit(jpeg.constData(), size_t(jpeg.size()), 1);
        QTRY_COMPARE(pool.tally().delivered, qint64(2));
    }
    QCOMPARE(int(told.size()), 2);
    const QRect part = told[0];
    QCOMPARE(part, QRect(100, 60, 80, 50));
    const int across = FrameDecoder::PART_MARGIN + FrameDecoder::PART_BLOCK;
    const QRect reach =
        part.adjusted(-across, -FrameDecoder::PART_MARGIN, across, FrameDecoder::PART_MARGIN);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb pixel = pictures[0].pixel(x, y);
            if ((part.contains(x, y) && pixel != expected.pixel(x, y)) ||
                (!reach.contains(x, y) && pixel != qRgb(0, 0, 0)))
                QFAIL(qPrintable(QStringLiteral("part frame (%1, %2)").arg(x).arg(y)));
        }
    QCOMPARE(told[1], whole);
    QCOMPARE(pictures[1], expected);
}

void TestFrameDecode::handlerMayKeepThePicture_data()
{
    QTest::addColumn<int>("giveBack");
    enum
    {
        KeptPicture,
        NullPicture,
        OtherSize,
        SharedPicture
    };
    QTest::newRow("the kept picture back") << int(KeptPicture);
    QTest::newRow("nothing back") << int(NullPicture);
    QTest::newRow("a picture of another size back") << int(OtherSize);
    QTest::newRow("a picture still held elsewhere back") << int(SharedPicture);
}

// A handler that keeps the decoded picture (as the canvas does) and puts another in its place:
// the next frame is decoded into that one when it fits, into a fresh one otherwise, and every
// frame arrives opaque and whole, never into a picture someone else still reads.
void TestFrameDecode::handlerMayKeepThePicture()
{
    QFETCH(int, giveBack);
    const QSize size(32, 24);
    QImage kept;
    QImage heldElsewhere;
    std::vector<const uchar *> buffers;
    std::vector<QRgb> colours;
    std::vector<bool> opaque;
    {
        FrameDecodePool pool(
            size, 1, [&](FrameDecoder::Result, QImage &picture, const QRect &, QSize, qint64) {
                buffers.push_back(picture.constBits());
                colours.push_back(picture.pixel(5, 5));
                bool allOpaque = picture.format() == QImage::Format_RGB32;
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = 0; x < picture.width(); ++x)
                        allOpaque =
                            allOpaque && qAlpha(picture.pixel(x, y)) == 255 &&
                            (reinterpret_cast<const quint32 *>(picture.constScanLine(y))[x] >>
                             24) == 255;
                opaque.push_back(allOpaque);
                std::swap(kept, picture);
                switch (giveBack) {
                case 1:
                    picture = QImage();
                    break;
                case 2:
                    picture = QImage(size / 2, QImage::Format_RGB32);
                    break;
                case 3:
                    heldElsewhere = picture;
                    break;
                default:
                    break;
                }
            });
        for (int i = 0; i < 4; ++i) {
            const QByteArray frame = numberedFrame(i);
            pool.submit(frame.constData(), size_t(frame.size()), i);
            QTRY_COMPARE(pool.tally().delivered, qint64(i + 1));
        }
    }
    QCOMPARE(int(buffers.size()), 4);
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(opaque[size_t(i)], qPrintable(QString::number(i)));
        const QRgb expected = QColor((i * 40) % 256, 128, 255 - (i * 40) % 256).rgb();
        QVERIFY2(qAbs(qRed(colours[size_t(i)]) - qRed(expected)) <= 4 &&
                     qAbs(qBlue(colours[size_t(i)]) - qBlue(expected)) <= 4,
                 qPrintable(QString::number(i)));
    }
    if (giveBack == 0) {
        // The two pictures take turns: no frame costs an allocation.
        QCOMPARE(buffers[2], buffers[0]);
        QCOMPARE(buffers[3], buffers[1]);
        QVERIFY(buffers[1] != buffers[0]);
    } else {
        // What the handler keeps or someone else holds is never decoded into.
        for (size_t i = 1; i < buffers.size(); ++i)
            QVERIFY2(buffers[i] != buffers[i - 1], qPrintable(QString::number(i)));
    }
    if (giveBack == 3)
        QCOMPARE(heldElsewhere.constBits(), buffers[2]);
}

QTEST_GUILESS_MAIN(TestFrameDecode)
#include "test_framedecode.moc"
