#include "canvas/icapturecb.h"
#include "canvas/imagecanvas.h"
#include "sources/filmsource.h"
#include "tests/record/moviecheck.h"
#include "tests/support/peakmemory.h"
#include "tests/support/soundserver.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {

// Every test film is 10 s at 25 frames a second.
const int filmFrames = 250;
const int filmRate = 25;

// Frame n of a test film: a red left half and a blue right half on top (they turn other colours
// when rows or channels are read wrongly), then two grey bands that spell n in base 16, high
// digit above the low one.
QImage testFrame(QSize size, int n)
{
    QImage image(size, QImage::Format_RGB888);
    QPainter painter(&image);
    const int w = size.width();
    const int band = size.height() / 3;
    painter.fillRect(0, 0, w / 2, band, QColor(255, 0, 0));
    painter.fillRect(w / 2, 0, w - w / 2, band, QColor(0, 0, 255));
    const auto grey = [](int digit) {
        return QColor::fromRgb(8 + 16 * digit, 8 + 16 * digit, 8 + 16 * digit);
    };
    painter.fillRect(0, band, w, band, grey(n / 16));
    painter.fillRect(0, 2 * band, w, size.height() - 2 * band, grey(n % 16));
    return image;
}

bool near(const QColor &colour, int r, int g, int b)
{
    const int tolerance = 48;
    return qAbs(colour.red() - r) < tolerance && qAbs(colour.green() - g) < tolerance &&
           qAbs(colour.blue() - b) < tolerance;
}

// The digit of a grey band, or -1 when the band is not grey.
int digitAt(const QImage &image, int y)
{
    const QColor colour = image.pixelColor(image.width() / 2, y);
    if (qAbs(colour.red() - colour.green()) > 12 || qAbs(colour.blue() - colour.green()) > 12)
        return -1;
    const int digit = qRound((colour.green() - 8) / 16.0);
    return digit >= 0 && digit < 16 ? digit : -1;
}

// The frame number a decoded test frame shows, or -1 when it is not one.
int frameNumberOf(const QImage &image)
{
    const int w = image.width();
    const int band = image.height() / 3;
    if (image.isNull() || !near(image.pixelColor(w / 4, band / 2), 255, 0, 0) ||
        !near(image.pixelColor(3 * w / 4, band / 2), 0, 0, 255))
        return -1;
    const int high = digitAt(image, band + band / 2);
    const int low = digitAt(image, 2 * band + band / 2);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// A receiver that records what the film source hands it. Frames arrive on the player's thread,
// the refresh calls on the GUI thread.
class FrameRecorder : public ICaptureCB
{
public:
    struct Frame
    {
        int number;
        QSize size;
        qint64 wallMs;
    };

    FrameRecorder() { clock.start(); }

    void imageCaptured(const QImage &image) override
    {
        const int number = frameNumberOf(image);
        QMutexLocker lock(&mutex);
        frames.append({number, image.size(), clock.elapsed()});
        formats.insert(image.format());
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++onGuiThread;
    }
    void yuvPictureCaptured(const YuvPicture &picture) override
    {
        {
            QMutexLocker lock(&mutex);
            ++yuvCalls;
        }
        imageCaptured(picture.toImage());
    }
    void imageCaptured(void *, int, int, bool, bool) override
    {
        QMutexLocker lock(&mutex);
        ++rawCalls;
    }
    void streamImageCaptured(void *, int, int, bool, bool) override
    {
        QMutexLocker lock(&mutex);
        ++rawCalls;
    }
    void startAutoRefresh() override
    {
        QMutexLocker lock(&mutex);
        refreshing = true;
        ++refreshCalls;
    }
    void stopAutoRefresh() override
    {
        QMutexLocker lock(&mutex);
        refreshing = false;
        ++refreshCalls;
    }

    int count()
    {
        QMutexLocker lock(&mutex);
        return frames.size();
    }
    // The number shown by the last frame; -2 before any frame.
    int last()
    {
        QMutexLocker lock(&mutex);
        return frames.isEmpty() ? -2 : frames.last().number;
    }
    QSize lastSize()
    {
        QMutexLocker lock(&mutex);
        return frames.isEmpty() ? QSize() : frames.last().size;
    }
    QVector<Frame> since(int index)
    {
        QMutexLocker lock(&mutex);
        return frames.mid(index);
    }
    bool isRefreshing()
    {
        QMutexLocker lock(&mutex);
        return refreshing;
    }
    qint64 now() const { return clock.elapsed(); }

    QMutex mutex;
    QElapsedTimer clock;
    QVector<Frame> frames;
    QSet<int> formats;
    int onGuiThread = 0;
    int rawCalls = 0;
    // Frames handed over as their decoder's YUV planes.
    int yuvCalls = 0;
    int refreshCalls = 0;
    // Starts set so that a film that starts playing must switch it off.
    bool refreshing = true;
};

// The film's rate of change, in film seconds per wall second, between the first and the last of
// the frames.
double filmSpeedOf(const QVector<FrameRecorder::Frame> &frames)
{
    if (frames.size() < 2 || frames.last().wallMs == frames.first().wallMs)
        return 0.0;
    const double film = double(frames.last().number - frames.first().number) / filmRate;
    const double wall = (frames.last().wallMs - frames.first().wallMs) / 1000.0;
    return film / wall;
}

// Listens to the output of the test's own sound server through the monitor of its sink, and
// counts the samples of the film's tone (silence is zero there). Reads on the GUI thread while a
// test waits.
class SoundListener
{
public:
    ~SoundListener() { stop(); }

    bool start()
    {
        QObject::connect(&recorder, &QProcess::readyReadStandardOutput, &recorder,
                         [this] { read(); });
        recorder.setStandardErrorFile(QProcess::nullDevice());
        recorder.start(QStringLiteral("parec"),
                       {QStringLiteral("--device=ci_sink.monitor"), QStringLiteral("--raw"),
                        QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                        QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
        return recorder.waitForStarted(30000);
    }
    void stop()
    {
        if (recorder.state() == QProcess::NotRunning)
            return;
        recorder.kill();
        recorder.waitForFinished(30000);
    }
    // The samples heard so far that are louder than a faint hiss.
    qint64 loud() const { return loudSamples; }

private:
    void read()
    {
        pending += recorder.readAllStandardOutput();
        const int samples = pending.size() / 2;
        const auto *data = reinterpret_cast<const qint16 *>(pending.constData());
        for (int i = 0; i < samples; ++i)
            if (qAbs(int(data[i])) > 1000)
                ++loudSamples;
        pending.remove(0, samples * 2);
    }

    QProcess recorder;
    QByteArray pending;
    qint64 loudSamples = 0;
};

// A baseline JPEG of one colour, size pixels large, whose frame header then declares another
// size (a file of a few hundred bytes can claim a frame of gigabytes).
QByteArray jpegDeclaring(QSize size, QSize declared, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(format == QImage::Format_Grayscale8 ? 128 : qRgb(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    // Frame header: FF C0, length (2), precision (1), height (2), width (2).
    const int header = bytes.indexOf("\xff\xc0");
    if (header < 0 || declared == size)
        return header < 0 ? QByteArray() : bytes;
    bytes[header + 5] = char(declared.height() >> 8);
    bytes[header + 6] = char(declared.height() & 0xff);
    bytes[header + 7] = char(declared.width() >> 8);
    bytes[header + 8] = char(declared.width() & 0xff);
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(SoundServer::Kind)

class TestFilm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playsAtFilmRate_data();
    void playsAtFilmRate();
    void pauseHoldsTheFrame();
    void stopShowsFrameZero();
    void setPositionSeeksWholeSeconds_data();
    void setPositionSeeksWholeSeconds();
    void forwardClimbsTheSpeedTable();
    void fastPlaybackRate_data();
    void fastPlaybackRate();
    void leavingTheModePauses();
    void replacingTheFilmUnloadsTheOld();
    void operationsWithoutFilmDoNothing();
    void refusesUnplayableFiles_data();
    void refusesUnplayableFiles();
    void refusesOversizedFrames_data();
    void refusesOversizedFrames();
    void playsFramesUpToTheLimit_data();
    void playsFramesUpToTheLimit();
    void everyFrameReachesTheCanvas_data();
    void everyFrameReachesTheCanvas();
    void playAfterPauseResumesAfterTheEnd_data();
    void playAfterPauseResumesAfterTheEnd();
    void endedFilmRefreshesItsLastFrame();
    void decoderThreadsFollowTheFrameSize_data();
    void decoderThreadsFollowTheFrameSize();
    void canvasShowsTheFilmsColours_data();
    void canvasShowsTheFilmsColours();

private:
    QString makeFilm(const QString &name, QSize size, const QString &encoding);
    // A motion-JPEG QuickTime film of the first frames test frames at rate a second, silent or
    // with as long a sound.
    QString makeShortFilm(const QString &name, int frames, int rate, bool sound = false);
    // A QuickTime film of three frames at one a second, each the given JPEG, muxed as it is
    // (nothing decodes it on the way).
    QString makeJpegFilm(const QString &name, const QByteArray &jpeg);
    // Loads the film and waits for its first frame.
    bool startFilm(FilmSource &source, FrameRecorder &recorder, const QString &path);

    QTemporaryDir folder;
    QString mp4;
    QString mov;
    QString avi;
};

QString TestFilm::makeFilm(const QString &name, QSize size, const QString &encoding)
{
    const QString frames = folder.filePath(name + QStringLiteral("-frames"));
    QDir().mkpath(frames);
    for (int n = 0; n < filmFrames; ++n) {
        if (!testFrame(size, n).save(frames +
                                     QStringLiteral("/frame%1.png").arg(n, 3, 10, QChar('0'))))
            return QString();
    }
    const QString path = folder.filePath(name);
    // Nine seconds of sound, so that the picture sets the film's length.
    const QString pipeline =
        QStringLiteral("-q multifilesrc location=%1 index=0 stop-index=%2 "
                       "caps=image/png,framerate=(fraction)%3/1 ! pngdec ! videoconvert ! %4 "
                       "name=mux ! filesink location=%5 audiotestsrc num-buffers=90 "
                       "samplesperbuffer=4410 ! audio/x-raw,rate=44100,channels=1 ! "
                       "audioconvert ! ")
            .arg(frames + QStringLiteral("/frame%03d.png"), QString::number(filmFrames - 1),
                 QString::number(filmRate), encoding, path);
    QStringList arguments = pipeline.split(' ', Qt::SkipEmptyParts);
    const QString audio = encoding.contains(QLatin1String("avimux"))
                              ? QStringLiteral("lamemp3enc ! mux.")
                              : QStringLiteral("avenc_aac ! mux.");
    arguments += audio.split(' ');
    QProcess launch;
    launch.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launch.start(QStringLiteral("gst-launch-1.0"), arguments);
    if (!launch.waitForFinished(60000) || launch.exitStatus() != QProcess::NormalExit ||
        launch.exitCode() != 0)
        return QString();
    return QFileInfo(path).size() > 0 ? path : QString();
}

QString TestFilm::makeShortFilm(const QString &name, int frames, int rate, bool sound)
{
    const QString folderPath = folder.filePath(name + QStringLiteral("-frames"));
    QDir().mkpath(folderPath);
    for (int n = 0; n < frames; ++n) {
        if (!testFrame(QSize(160, 120), n)
                 .save(folderPath + QStringLiteral("/frame%1.png").arg(n, 3, 10, QChar('0'))))
            return QString();
    }
    const QString path = folder.filePath(name);
    const QString pipeline =
        QStringLiteral("-q multifilesrc location=%1 index=0 stop-index=%2 "
                       "caps=image/png,framerate=(fraction)%3/1 ! pngdec ! videoconvert ! "
                       "jpegenc quality=92 ! qtmux name=mux ! filesink location=%4")
            .arg(folderPath + QStringLiteral("/frame%03d.png"), QString::number(frames - 1),
                 QString::number(rate), path);
    QStringList arguments = pipeline.split(' ', Qt::SkipEmptyParts);
    if (sound) {
        // Tenths of a second of sound.
        arguments += QStringLiteral("audiotestsrc num-buffers=%1 samplesperbuffer=4410 ! "
                                    "audio/x-raw,rate=44100,channels=1 ! audioconvert ! "
                                    "avenc_aac ! mux.")
                         .arg(frames * 10 / rate)
                         .split(' ');
    }
    QProcess launch;
    launch.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launch.start(QStringLiteral("gst-launch-1.0"), arguments);
    if (!launch.waitForFinished(60000) || launch.exitStatus() != QProcess::NormalExit ||
        launch.exitCode() != 0)
        return QString();
    return QFileInfo(path).size() > 0 ? path : QString();
}

QString TestFilm::makeJpegFilm(const QString &name, const QByteArray &jpeg)
{
    const QString picture = folder.filePath(name + QStringLiteral(".jpg"));
    QFile file(picture);
    if (jpeg.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
        return QString();
    file.close();
    const QString path = folder.filePath(name);
    const QStringList arguments = {QStringLiteral("-q"),
                                   QStringLiteral("multifilesrc"),
                                   QStringLiteral("location=") + picture,
                                   QStringLiteral("index=0"),
                                   QStringLiteral("stop-index=2"),
                                   QStringLiteral("caps=image/jpeg,framerate=(fraction)1/1"),
                                   QStringLiteral("!"),
                                   QStringLiteral("identity"),
                                   QStringLiteral("datarate=%1").arg(jpeg.size()),
                                   QStringLiteral("!"),
                                   QStringLiteral("jpegparse"),
                                   QStringLiteral("!"),
                                   QStringLiteral("qtmux"),
                                   QStringLiteral("!"),
                                   QStringLiteral("filesink"),
                                   QStringLiteral("location=") + path};
    QProcess launch;
    launch.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launch.start(QStringLiteral("gst-launch-1.0"), arguments);
    if (!launch.waitForFinished(60000) || launch.exitStatus() != QProcess::NormalExit ||
        launch.exitCode() != 0)
        return QString();
    return QFileInfo(path).size() > 0 ? path : QString();
}

bool TestFilm::startFilm(FilmSource &source, FrameRecorder &recorder, const QString &path)
{
    const int before = recorder.count();
    if (!source.setFile(path))
        return false;
    return QTest::qWaitFor([&] { return recorder.count() > before; }, 5000);
}

void TestFilm::initTestCase()
{
    QVERIFY(folder.isValid());
    // H.264 with AAC; motion JPEG with AAC and with MP3. The widths give rows of 486, 480 and
    // 498 bytes, two of them padded to a multiple of 4.
    mp4 = makeFilm(QStringLiteral("film.mp4"), QSize(162, 120),
                   QStringLiteral("video/x-raw,format=I420 ! x264enc speed-preset=ultrafast "
                                  "pass=quant quantizer=12 key-int-max=25 ! h264parse ! mp4mux"));
    mov = makeFilm(QStringLiteral("film.mov"), QSize(160, 120),
                   QStringLiteral("jpegenc quality=92 ! qtmux"));
    avi = makeFilm(QStringLiteral("film.avi"), QSize(166, 120),
                   QStringLiteral("jpegenc quality=92 ! avimux"));
    QVERIFY2(!mp4.isEmpty(), "could not make the H.264 test film");
    QVERIFY2(!mov.isEmpty(), "could not make the QuickTime test film");
    QVERIFY2(!avi.isEmpty(), "could not make the AVI test film");
}

void TestFilm::playsAtFilmRate_data()
{
    QTest::addColumn<QString>("film");
    QTest::addColumn<QSize>("size");
    // Handed over as the decoder's YUV planes; the others are JPEG pictures of RGB, which their
    // decoder gives as RGB.
    QTest::addColumn<bool>("yuv");
    QTest::newRow("mp4 h264 aac") << QStringLiteral("film.mp4") << QSize(162, 120) << true;
    QTest::newRow("mov mjpeg aac") << QStringLiteral("film.mov") << QSize(160, 120) << false;
    QTest::newRow("avi mjpeg mp3") << QStringLiteral("film.avi") << QSize(166, 120) << false;
}

// Catches frames handed over in the wrong layout or colour order, faster or slower than the film
// runs, or on the GUI thread, and a missing tick.
void TestFilm::playsAtFilmRate()
{
    QFETCH(QString, film);
    QFETCH(QSize, size);
    QFETCH(bool, yuv);
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QSignalSpy ticks(&source, SIGNAL(tick()));
    QVERIFY(startFilm(source, recorder, folder.filePath(film)));
    QVERIFY(source.isLoaded());
    QVERIFY(source.isPlaying());
    QVERIFY(!recorder.isRefreshing());
    QTest::qWait(1200);

    const QVector<FrameRecorder::Frame> frames = recorder.since(0);
    QVERIFY(frames.size() >= 2);
    for (const FrameRecorder::Frame &frame : frames) {
        QCOMPARE(frame.size, size);
        QVERIFY2(frame.number >= 0, "a frame did not show its number");
    }
    for (int i = 1; i < frames.size(); ++i)
        QVERIFY(frames[i].number > frames[i - 1].number);
    const double speed = filmSpeedOf(frames);
    QVERIFY2(speed > 0.7 && speed < 1.3, qPrintable(QString::number(speed)));
    QCOMPARE(recorder.formats, QSet<int>{yuv ? QImage::Format_RGB32 : QImage::Format_RGB888});
    QCOMPARE(recorder.yuvCalls, yuv ? recorder.count() : 0);
    QCOMPARE(recorder.onGuiThread, 0);
    QCOMPARE(recorder.rawCalls, 0);
    QVERIFY(ticks.count() >= 2);
    const int shownPercent = recorder.last() * 100 / filmFrames;
    QVERIFY(qAbs(source.currentPosition() - shownPercent) <= 3);
}

// Catches frames that keep coming after a pause, a missing auto refresh, and fast playback that
// starts from a paused film.
void TestFilm::pauseHoldsTheFrame()
{
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QVERIFY(startFilm(source, recorder, mp4));
    QTRY_VERIFY(recorder.last() >= 10);
    source.pause();
    QVERIFY(!source.isPlaying());
    QVERIFY(recorder.isRefreshing());
    const int count = recorder.count();
    const int held = recorder.last();
    const int position = source.currentPosition();
    source.forward();
    source.backward();
    source.backward();
    QCOMPARE(source.speed(), 1);
    QTest::qWait(500);
    QCOMPARE(recorder.count(), count);
    QCOMPARE(source.currentPosition(), position);
    QVERIFY(!source.isPlaying());

    // Playing again goes on from the held frame.
    source.play();
    QVERIFY(!recorder.isRefreshing());
    QTRY_VERIFY(recorder.count() > count + 3);
    const QVector<FrameRecorder::Frame> resumed = recorder.since(count);
    QVERIFY(resumed.first().number >= held);
    QVERIFY(resumed.first().number <= held + 3);
}

// Catches a stop that leaves the last frame, reports a position other than 0 or keeps ticking.
void TestFilm::stopShowsFrameZero()
{
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QVERIFY(startFilm(source, recorder, mp4));
    QTRY_VERIFY(recorder.last() >= 15);
    QSignalSpy ticks(&source, SIGNAL(tick()));
    source.stop();
    QCOMPARE(source.currentPosition(), 0);
    QCOMPARE(ticks.count(), 1);
    QVERIFY(recorder.isRefreshing());
    QTRY_COMPARE(recorder.last(), 0);
    const int count = recorder.count();
    QTest::qWait(300);
    QCOMPARE(ticks.count(), 1);
    QCOMPARE(recorder.count(), count);
    QCOMPARE(source.currentPosition(), 0);

    source.play();
    QTRY_VERIFY(recorder.last() >= 5);
    QVERIFY(recorder.since(count).first().number <= 2);
}

void TestFilm::setPositionSeeksWholeSeconds_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("whilePlaying");
    QTest::addColumn<int>("frame");
    QTest::newRow("33 % is 3 s") << 33 << false << 3 * filmRate;
    QTest::newRow("14 % is 1 s") << 14 << false << 1 * filmRate;
    QTest::newRow("25 % rounds up to 3 s") << 25 << false << 3 * filmRate;
    QTest::newRow("0 %") << 0 << false << 0;
    QTest::newRow("100 % is the last frame") << 100 << false << filmFrames - 1;
    QTest::newRow("33 % while playing") << 33 << true << 3 * filmRate;
    QTest::newRow("70 % while playing") << 70 << true << 7 * filmRate;
}

// Catches seeks that land off the whole second, show no frame once done (also at the very end,
// where only the sound goes on) or stop a playing film.
void TestFilm::setPositionSeeksWholeSeconds()
{
    QFETCH(int, percent);
    QFETCH(bool, whilePlaying);
    QFETCH(int, frame);
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QVERIFY(startFilm(source, recorder, mp4));
    if (!whilePlaying) {
        QTRY_VERIFY(recorder.last() >= 5);
        source.pause();
    }
    const int mark = recorder.count();
    source.setPosition(percent);
    if (whilePlaying) {
        const auto reached = [&] {
            const QVector<FrameRecorder::Frame> frames = recorder.since(mark);
            return std::any_of(frames.begin(), frames.end(),
                               [&](const FrameRecorder::Frame &f) { return f.number == frame; });
        };
        QTRY_VERIFY(reached());
        QTRY_VERIFY(recorder.last() > frame + 5);
        QVERIFY(source.isPlaying());
    } else {
        QTRY_COMPARE(recorder.last(), frame);
        QTest::qWait(200);
        QCOMPARE(recorder.last(), frame);
        QVERIFY(qAbs(source.currentPosition() - frame * 100 / filmFrames) <= 1);
    }
}

// Catches a table climbed in the wrong steps or past its end, and fast playback that does not
// come back to the start when it runs off the end.
void TestFilm::forwardClimbsTheSpeedTable()
{
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QVERIFY(startFilm(source, recorder, mp4));
    QCOMPARE(source.speed(), 1);
    const QVector<qint32> expected = {2, 4, 8, 16, 32, 100, 100};
    for (qint32 speed : expected) {
        source.forward();
        QCOMPARE(source.speed(), speed);
    }
    QVERIFY(source.isPlaying());
    // At a hundred times the next steps run off the end: the film goes back to its start.
    QTRY_VERIFY(!source.isPlaying());
    QTRY_COMPARE(recorder.last(), 0);
    QCOMPARE(source.currentPosition(), 0);
    QVERIFY(recorder.isRefreshing());
    QCOMPARE(source.speed(), 100);
}

void TestFilm::fastPlaybackRate_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("rate");
    QTest::newRow("backward at 2 s per second") << -1 << -2.0;
    QTest::newRow("forward at twice the speed") << 1 << 2.0;
    QTest::newRow("forward at four times") << 2 << 4.0;
}

// Catches fast playback at the wrong rate or in the wrong direction, and backward playback that
// does not stop at the start with the frame at zero.
void TestFilm::fastPlaybackRate()
{
    QFETCH(int, steps);
    QFETCH(double, rate);
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QVERIFY(startFilm(source, recorder, mp4));
    source.setPosition(30);
    QTRY_VERIFY(recorder.last() >= 3 * filmRate);
    for (int i = 0; i < qAbs(steps); ++i) {
        if (steps < 0)
            source.backward();
        else
            source.forward();
    }
    QCOMPARE(source.speed(), qint32(rate));
    const qint64 start = recorder.now();
    const int mark = recorder.count();
    QTest::qWait(1000);
    QVector<FrameRecorder::Frame> frames = recorder.since(mark);
    // The first few steps only settle; the rate shows after them.
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                                [&](const FrameRecorder::Frame &f) {
                                    return f.wallMs < start + 150 || f.number <= 0;
                                }),
                 frames.end());
    QVERIFY(frames.size() >= 2);
    const double speed = filmSpeedOf(frames);
    QVERIFY2(qAbs(speed - rate) < qAbs(rate) * 0.3, qPrintable(QString::number(speed)));
    QVERIFY(source.isPlaying() || rate < 0);

    if (rate < 0) {
        QTRY_VERIFY(!source.isPlaying());
        QTRY_COMPARE(recorder.last(), 0);
        QCOMPARE(source.currentPosition(), 0);
        QVERIFY(recorder.isRefreshing());
    }
}

// Catches a film that goes on playing behind another mode, and a resume that restarts it.
void TestFilm::leavingTheModePauses()
{
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QVERIFY(startFilm(source, recorder, mp4));
    source.pauseCapture();
    QVERIFY(!source.isPlaying());
    QVERIFY(!recorder.isRefreshing());
    const int count = recorder.count();
    source.resumeCapture();
    QVERIFY(recorder.isRefreshing());
    QTest::qWait(300);
    QCOMPARE(recorder.count(), count);
    QVERIFY(!source.isPlaying());
}

// Catches frames of the old film after a new one is set.
void TestFilm::replacingTheFilmUnloadsTheOld()
{
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QVERIFY(startFilm(source, recorder, mp4));
    QCOMPARE(recorder.lastSize(), QSize(162, 120));
    QVERIFY(source.setFile(mov));
    const int mark = recorder.count();
    QTRY_VERIFY(recorder.count() > mark + 5);
    const QVector<FrameRecorder::Frame> frames = recorder.since(mark);
    for (const FrameRecorder::Frame &frame : frames)
        QCOMPARE(frame.size, QSize(160, 120));
    QVERIFY(frames.first().number <= 2);
}

// Catches operations that reach a player, the canvas or the position before any film is set.
void TestFilm::operationsWithoutFilmDoNothing()
{
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QSignalSpy ticks(&source, SIGNAL(tick()));
    source.setVolume(50);
    source.play();
    source.pause();
    source.stop();
    source.forward();
    source.backward();
    source.setPosition(50);
    QTest::qWait(200);
    QVERIFY(!source.isLoaded());
    QVERIFY(!source.isPlaying());
    QCOMPARE(source.speed(), 1);
    QCOMPARE(source.currentPosition(), 0);
    QCOMPARE(recorder.count(), 0);
    QCOMPARE(recorder.refreshCalls, 0);
    QCOMPARE(ticks.count(), 0);
}

void TestFilm::refusesUnplayableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("zero bytes") << QStringLiteral("empty.mp4");
    QTest::newRow("truncated mp4") << QStringLiteral("truncated.mp4");
    QTest::newRow("text renamed mp4") << QStringLiteral("text.mp4");
    QTest::newRow("missing file") << QStringLiteral("missing.mp4");
    QTest::newRow("folder") << QStringLiteral("folder.mp4");
}

// Catches a broken file reported as loaded, a hang or crash on it, and the old film left playing
// or half loaded behind the refusal.
void TestFilm::refusesUnplayableFiles()
{
    QFETCH(QString, name);
    const QString path = folder.filePath(name);
    if (name == QLatin1String("empty.mp4")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (name == QLatin1String("truncated.mp4")) {
        QFile film(mp4);
        QVERIFY(film.open(QIODevice::ReadOnly));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(film.read(film.size() / 2));
    } else if (name == QLatin1String("text.mp4")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 200; ++i)
            file.write("These are the notes of the lesson, not a film.\n");
    } else if (name == QLatin1String("folder.mp4")) {
        QVERIFY(QDir().mkpath(path));
    }

    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QVERIFY(startFilm(source, recorder, mp4));
    QVERIFY(!source.setFile(path));
    QVERIFY(!source.isLoaded());
    QVERIFY(!source.isPlaying());
    const int count = recorder.count();
    source.play();
    QTest::qWait(300);
    QCOMPARE(recorder.count(), count);
    QCOMPARE(source.currentPosition(), 0);

    // The source is as good as new.
    QVERIFY(startFilm(source, recorder, avi));
    QCOMPARE(recorder.lastSize(), QSize(166, 120));
}

void TestFilm::refusesOversizedFrames_data()
{
    QTest::addColumn<QSize>("declared");
    QTest::addColumn<bool>("containerTold");
    QTest::newRow("30000 x 30000") << QSize(30000, 30000) << true;
    QTest::newRow("8193 wide") << QSize(8193, 16) << true;
    QTest::newRow("8193 high") << QSize(16, 8193) << true;
    QTest::newRow("6400 x 6251, over 40 megapixels") << QSize(6400, 6251) << true;
    QTest::newRow("30000 x 30000 behind a container that says 16 x 16")
        << QSize(30000, 30000) << false;
}

// Catches a film whose frame is too large being decoded (a 30000 x 30000 frame alone needs
// 1.3 GB, and crashes the video library), loaded, or handed to the canvas, and a refusal that
// leaves the source unable to play the next film. Either the container declares the size, or
// only the frames do.
void TestFilm::refusesOversizedFrames()
{
    QFETCH(QSize, declared);
    QFETCH(bool, containerTold);
    const QSize small(16, 16);
    QByteArray jpeg = jpegDeclaring(small, containerTold ? declared : small);
    const QString name = QStringLiteral("oversized-%1x%2-%3.mov")
                             .arg(declared.width())
                             .arg(declared.height())
                             .arg(containerTold);
    const QString path = makeJpegFilm(name, jpeg);
    QVERIFY(!path.isEmpty());
    if (!containerTold) {
        // Only the frames inside the film are rewritten to the large size.
        QFile film(path);
        QVERIFY(film.open(QIODevice::ReadWrite));
        QByteArray bytes = film.readAll();
        const QByteArray smallHeader = jpeg.mid(jpeg.indexOf("\xff\xc0"), 9);
        const QByteArray largeHeader =
            jpegDeclaring(small, declared).mid(jpeg.indexOf("\xff\xc0"), 9);
        QCOMPARE(bytes.count(smallHeader), 3);
        bytes.replace(smallHeader, largeHeader);
        QVERIFY(film.seek(0));
        QCOMPARE(film.write(bytes), qint64(bytes.size()));
    }

    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    resetPeakMemory();
    const qint64 peakBefore = peakMemoryMB();
    QVERIFY(!source.setFile(path));
    QVERIFY(!source.isLoaded());
    source.play();
    QTest::qWait(300);
    QCOMPARE(recorder.count(), 0);
    const qint64 grown = peakMemoryMB() - peakBefore;
    QVERIFY2(grown < 400, qPrintable(QStringLiteral("%1 MB more at the peak").arg(grown)));

    QVERIFY(startFilm(source, recorder, mov));
    QCOMPARE(recorder.lastSize(), QSize(160, 120));
}

void TestFilm::playsFramesUpToTheLimit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("8192 wide") << QSize(8192, 16);
    QTest::newRow("8192 high") << QSize(16, 8192);
    QTest::newRow("6400 x 6250, 40 megapixels") << QSize(6400, 6250);
}

// Catches a limit that refuses the largest frames the program can show.
void TestFilm::playsFramesUpToTheLimit()
{
    QFETCH(QSize, size);
    const QString path =
        makeJpegFilm(QStringLiteral("largest-%1x%2.mov").arg(size.width()).arg(size.height()),
                     jpegDeclaring(size, size, QImage::Format_Grayscale8));
    QVERIFY(!path.isEmpty());
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QVERIFY(startFilm(source, recorder, path));
    QCOMPARE(recorder.lastSize(), size);
}

void TestFilm::everyFrameReachesTheCanvas_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("rate");
    QTest::newRow("one frame") << 1 << 1;
    QTest::newRow("three frames at one a second") << 3 << 1;
    QTest::newRow("three frames at 25 a second") << 3 << 25;
}

// Catches the first frame (the one decoded while the film opens) never reaching the canvas:
// a one-frame film would show nothing at all. Opening still starts playback.
void TestFilm::everyFrameReachesTheCanvas()
{
    QFETCH(int, frames);
    QFETCH(int, rate);
    const QString path =
        makeShortFilm(QStringLiteral("short-%1-%2.mov").arg(frames).arg(rate), frames, rate);
    QVERIFY(!path.isEmpty());
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QVERIFY(source.setFile(path));
    QVERIFY(source.isPlaying());
    QSet<int> expected;
    for (int n = 0; n < frames; ++n)
        expected.insert(n);
    const auto seen = [&] {
        QSet<int> numbers;
        for (const FrameRecorder::Frame &frame : recorder.since(0))
            numbers.insert(frame.number);
        return numbers;
    };
    QTRY_COMPARE_WITH_TIMEOUT(seen(), expected, 1000 * frames / rate + 5000);
    QCOMPARE(recorder.since(0).first().number, 0);
}

void TestFilm::playAfterPauseResumesAfterTheEnd_data()
{
    QTest::addColumn<SoundServer::Kind>("kind");
    QTest::newRow("PipeWire") << SoundServer::KindPipeWire;
    QTest::newRow("PulseAudio") << SoundServer::KindPulseAudio;
}

// Catches a film that, once played to its end, stopped, played and paused, stays where it was
// when played again: its picture and its position stuck, or its sound gone. Played with sound
// into a sound server of the test's own of each kind: PulseAudio's sink held the pause up, and
// the time that PipeWire's pulse server reports for the stream leapt ahead after the rewind.
void TestFilm::playAfterPauseResumesAfterTheEnd()
{
    QFETCH(SoundServer::Kind, kind);
    SoundServer server(kind);
    if (!server.start())
        QSKIP(qPrintable("no sound server of the test's own: " + server.failure()));
    const int frames = 40;
    const QString path = makeShortFilm(QStringLiteral("to-the-end.mov"), frames, filmRate, true);
    QVERIFY(!path.isEmpty());
    SoundListener listener;
    QVERIFY(listener.start());
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QVERIFY(source.setFile(path));
    QTRY_VERIFY_WITH_TIMEOUT(listener.loud() > 4410, 10000);
    for (int round = 0; round < 4; ++round) {
        QTRY_COMPARE_WITH_TIMEOUT(recorder.last(), frames - 1, 10000);
        // Past the end of the sound too.
        QTest::qWait(1500);
        // At once, as a presenter's clicks come.
        source.stop();
        source.play();
        QTest::qWait(100 + 150 * round);
        source.pause();
        const int held = recorder.last();
        const int mark = recorder.count();
        const int position = source.currentPosition();
        const qint64 heard = listener.loud();
        source.play();
        QTRY_VERIFY2(recorder.count() > mark + 5 && recorder.last() > held + 5,
                     qPrintable(QStringLiteral("round %1: held at frame %2").arg(round).arg(held)));
        QTRY_VERIFY(source.currentPosition() > position);
        QTRY_VERIFY2_WITH_TIMEOUT(listener.loud() > heard + 4410,
                                  qPrintable(QStringLiteral("round %1: silent").arg(round)), 10000);
    }
    source.releaseObjects();
}

// Catches a film played to its end whose last frame the canvas no longer processes again (a
// drawing on it would never show), and one that does not hand the refresh back when played again.
void TestFilm::endedFilmRefreshesItsLastFrame()
{
    const int frames = 10;
    const QString path = makeShortFilm(QStringLiteral("ends.mov"), frames, filmRate);
    QVERIFY(!path.isEmpty());
    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QVERIFY(startFilm(source, recorder, path));
    QVERIFY(!recorder.isRefreshing());
    QTRY_COMPARE_WITH_TIMEOUT(recorder.last(), frames - 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.isRefreshing(), 5000);
    // The player stays at its end: nothing rewinds.
    QVERIFY(source.isPlaying());
    QCOMPARE(recorder.last(), frames - 1);
    source.stop();
    const int mark = recorder.count();
    source.play();
    QVERIFY(!recorder.isRefreshing());
    QTRY_VERIFY_WITH_TIMEOUT(recorder.count() > mark + 3, 10000);
    source.releaseObjects();
}

TAVOLUX_TEST_MAIN(TestFilm)
void TestFilm::decoderThreadsFollowTheFrameSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("threads");
    QTest::newRow("small") << QSize(162, 120) << 1;
    QTest::newRow("1080p") << QSize(1920, 1080) << 1;
    QTest::newRow("1440p") << QSize(2560, 1440) << 2;
}

// The film canvas counting how the film source hands it each frame.
class CountingCanvas : public ImageCanvas
{
public:
    CountingCanvas() : ImageCanvas(nullptr) {}

    void yuvPictureCaptured(const YuvPicture &picture) override
    {
        ++yuvFrames;
        ImageCanvas::yuvPictureCaptured(picture);
    }
    void imageCaptured(const QImage &image) override
    {
        ++rgbFrames;
        ImageCanvas::imageCaptured(image);
    }

    std::atomic_int yuvFrames{0};
    std::atomic_int rgbFrames{0};
};

void TestFilm::canvasShowsTheFilmsColours_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("size");
    // The decoder's own frames reach the canvas, rather than RGB from the player's converter.
    QTest::addColumn<bool>("yuv");
    const QString h264 = QStringLiteral("x264enc speed-preset=ultrafast ! h264parse ! mp4mux");
    // HD films carry BT.709, smaller ones BT.601, JPEG's full range BT.601.
    QTest::newRow("h264 4:2:0 1080p") << h264 << "I420" << QSize(1920, 1080) << true;
    QTest::newRow("h264 4:2:0 1918x1080") << h264 << "I420" << QSize(1918, 1080) << true;
    QTest::newRow("h264 4:2:0 SD") << h264 << "I420" << QSize(640, 360) << true;
    QTest::newRow("h264 4:2:2") << h264 << "Y42B" << QSize(640, 360) << true;
    QTest::newRow("h264 4:4:4 odd size") << h264 << "Y444" << QSize(641, 361) << true;
    // 10-bit goes through the converter, which hands the 8-bit layout on.
    QTest::newRow("h264 4:2:0 10-bit") << h264 << "I420_10LE" << QSize(640, 360) << true;
    QTest::newRow("h264 4:4:4 10-bit HD") << h264 << "Y444_10LE" << QSize(1280, 720) << true;
    // JPEG pictures as cameras and Qt write them: full range 4:2:0 (JPEG pictures of RGB
    // decode as RGB).
    QTest::newRow("mjpeg 4:2:0 odd size") << QString() << "jpeg" << QSize(641, 361) << true;
    QTest::newRow("png rgb") << QStringLiteral("pngenc ! qtmux") << "RGB" << QSize(321, 241)
                             << false;
}

// Catches a wrong colour matrix or range, swapped chroma planes, rows read at the wrong stride
// (odd and padded sizes) and a format that reaches the canvas in no usable layout: the canvas's
// picture must show videotestsrc's colour bars in their colours.
void TestFilm::canvasShowsTheFilmsColours()
{
    QFETCH(QString, encoding);
    QFETCH(QString, format);
    QFETCH(QSize, size);
    QFETCH(bool, yuv);
    const QString path = folder.filePath(QStringLiteral("bars-%1-%2x%3.%4")
                                             .arg(format.section(',', 0, 0))
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(encoding.endsWith(QLatin1String("mp4mux"))
                                                      ? QStringLiteral("mp4")
                                                      : QStringLiteral("mov")));
    // The upper two thirds: seven bars of 75 % white, yellow, cyan, green, magenta, red, blue.
    const QRgb bars[] = {qRgb(191, 191, 191), qRgb(191, 191, 0), qRgb(0, 191, 191), qRgb(0, 191, 0),
                         qRgb(191, 0, 191),   qRgb(191, 0, 0),   qRgb(0, 0, 191)};
    if (encoding.isEmpty()) {
        QImage picture(size, QImage::Format_RGB32);
        QPainter painter(&picture);
        for (int i = 0; i < 7; ++i)
            painter.fillRect(QRect(QPoint(i * size.width() / 7, 0),
                                   QPoint((i + 1) * size.width() / 7 - 1, size.height() - 1)),
                             QColor(bars[i]));
        painter.end();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "JPG", 95));
        QVERIFY(!makeJpegFilm(QFileInfo(path).fileName(), jpeg).isEmpty());
    } else {
        const QString pipeline =
            QStringLiteral("-q videotestsrc num-buffers=3 pattern=smpte75 ! "
                           "video/x-raw,format=%1,width=%2,height=%3,framerate=25/1 ! %4 ! "
                           "filesink location=%5")
                .arg(format)
                .arg(size.width())
                .arg(size.height())
                .arg(encoding, path);
        QProcess launch;
        launch.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launch.start(QStringLiteral("gst-launch-1.0"), pipeline.split(' ', Qt::SkipEmptyParts));
        QVERIFY(launch.waitForFinished(60000) && launch.exitCode() == 0);
    }

    CountingCanvas canvas;
    FilmSource source(&canvas, nullptr);
    canvas.rgbFrames = 0;
    QVERIFY(source.setFile(path));
    QTRY_COMPARE_WITH_TIMEOUT(canvas.sourcePicture().size(), size, 5000);
    source.pause();
    QVERIFY(yuv ? canvas.yuvFrames > 0 : canvas.rgbFrames > 0);
    QCOMPARE(yuv ? int(canvas.rgbFrames) : int(canvas.yuvFrames), 0);

    const QImage picture = canvas.sourcePicture();
    for (int i = 0; i < 7; ++i) {
        const QPoint at((2 * i + 1) * size.width() / 14, size.height() / 3);
        const QRgb shown = picture.pixel(at);
        const int off =
            std::max({qAbs(qRed(shown) - qRed(bars[i])), qAbs(qGreen(shown) - qGreen(bars[i])),
                      qAbs(qBlue(shown) - qBlue(bars[i]))});
        QVERIFY2(off <= 8, qPrintable(QStringLiteral("bar %1 shows %2 %3 %4")
                                          .arg(i)
                                          .arg(qRed(shown))
                                          .arg(qGreen(shown))
                                          .arg(qBlue(shown))));
    }
}

// Each decoder thread holds decoded pictures of its own: a film up to 1080p is decoded by one,
// a larger one by two; the film plays either way.
void TestFilm::decoderThreadsFollowTheFrameSize()
{
    QFETCH(QSize, size);
    QFETCH(int, threads);
    const QString path =
        folder.filePath(QStringLiteral("threads-%1x%2.mp4").arg(size.width()).arg(size.height()));
    QProcess launch;
    launch.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launch.start(QStringLiteral("gst-launch-1.0"),
                 QStringList{QStringLiteral("-q"), QStringLiteral("videotestsrc"),
                             QStringLiteral("num-buffers=10"), QStringLiteral("!"),
                             QStringLiteral("video/x-raw,format=I420,width=%1,height=%2,"
                                            "framerate=10/1")
                                 .arg(size.width())
                                 .arg(size.height()),
                             QStringLiteral("!"), QStringLiteral("x264enc"),
                             QStringLiteral("speed-preset=ultrafast"), QStringLiteral("!"),
                             QStringLiteral("h264parse"), QStringLiteral("!"),
                             QStringLiteral("mp4mux"), QStringLiteral("!"),
                             QStringLiteral("filesink"), QStringLiteral("location=") + path});
    QVERIFY(launch.waitForFinished(60000) && launch.exitCode() == 0);

    FrameRecorder recorder;
    FilmSource source(&recorder, nullptr);
    QCOMPARE(source.decoderThreads(), 0);
    QVERIFY(startFilm(source, recorder, path));
    QCOMPARE(recorder.lastSize(), size);
    QCOMPARE(source.decoderThreads(), threads);
    const int shown = recorder.count();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.count() > shown, 5000);
    source.releaseObjects();
    QCOMPARE(source.decoderThreads(), 0);
}

#include "test_film.moc"
