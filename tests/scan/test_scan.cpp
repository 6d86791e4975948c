#include "scan/livesheetfinder.h"
#include "scan/pagedetector.h"
#include "scan/pageflattener.h"
#include "scan/scanpdfwriter.h"
#include "tests/support/deskscene.h"
#include "tests/support/testenvironment.h"

#include <QFileInfo>
#include <QLineF>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// The ID-1 size of bank and library cards: proportions that are neither A4 nor Letter.
const QSizeF cardSize(85.6, 53.98);
const QSizeF a4Size(210, 297);
const QSizeF letterSize(215.9, 279.4);
// The scene is drawn from a page at about the camera's own scale.
constexpr int sceneDotsPerInch = 150;

// The standard output of a tool run to its end.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(300000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page count and each page's size in points, as pdfinfo reports them.
struct PdfInfo
{
    int pages = 0;
    QList<QSizeF> sizes;
};

PdfInfo pdfInfo(const QString &path)
{
    PdfInfo info;
    const QString text =
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("100"), path});
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    info.pages = pages.match(text).captured(1).toInt();
    const QRegularExpression size(
        QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    for (auto it = size.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        info.sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return info;
}

// The words pdftotext finds on one page, in lower case.
QSet<QString> wordsOnPage(const QString &path, int page)
{
    const QString text = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                              QString::number(page), path, QStringLiteral("-")});
    QSet<QString> words;
    for (const QString &word :
         text.toLower().split(QRegularExpression(QStringLiteral("[^a-z]+")), Qt::SkipEmptyParts))
        words.insert(word);
    return words;
}

// The share of the printed words of at least 14 points that were found.
double shareOfLargeWords(const QList<PrintedWord> &printed, const QSet<QString> &found)
{
    int large = 0;
    int seen = 0;
    for (const PrintedWord &word : printed) {
        if (word.points < 14)
            continue;
        ++large;
        if (found.contains(word.text))
            ++seen;
    }
    return large == 0 ? 0.0 : double(seen) / large;
}

// The mean and the largest difference of the grey means of blocks across the two pictures,
// the second brought to the first's size.
struct BlockDifference
{
    double mean = 0;
    double largest = 0;
};

// Block means, row by row, across blocks wide.
QVector<double> blockMeans(const QImage &grey, int side)
{
    QVector<double> means;
    for (int by = 0; by + side <= grey.height(); by += side) {
        for (int bx = 0; bx + side <= grey.width(); bx += side) {
            double sum = 0;
            for (int y = by; y < by + side; ++y) {
                const uchar *line = grey.constScanLine(y);
                for (int x = bx; x < bx + side; ++x)
                    sum += line[x];
            }
            means << sum / (side * side);
        }
    }
    return means;
}

// The means brought to the mean and spread of those they are compared with: a camera's grey
// paper and a printed page's white compared by what is on them.
void matchLevels(QVector<double> &means, const QVector<double> &to)
{
    auto meanAndSpread = [](const QVector<double> &values) {
        double sum = 0;
        double squares = 0;
        for (double v : values) {
            sum += v;
            squares += v * v;
        }
        const double mean = sum / std::max(1, int(values.size()));
        return std::make_pair(mean,
                              std::sqrt(std::max(0.0, squares / values.size() - mean * mean)));
    };
    const auto [mean, spread] = meanAndSpread(means);
    const auto [toMean, toSpread] = meanAndSpread(to);
    for (double &v : means)
        v = (v - mean) / std::max(1e-6, spread) * toSpread + toMean;
}

BlockDifference blockDifference(const QImage &expected, const QImage &actual, int across,
                                bool levelled = false)
{
    const QImage a = expected.convertToFormat(QImage::Format_Grayscale8);
    // Smooth scaling gives 32-bit pixels: greys are taken after it.
    const QImage b = actual.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_Grayscale8);
    const int side = std::max(1, a.width() / across);
    QVector<double> meansA = blockMeans(a, side);
    QVector<double> meansB = blockMeans(b, side);
    if (levelled)
        matchLevels(meansB, meansA);
    BlockDifference difference;
    for (int i = 0; i < meansA.size(); ++i) {
        const double d = std::abs(meansA[i] - meansB[i]);
        difference.mean += d;
        difference.largest = std::max(difference.largest, d);
    }
    difference.mean /= std::max(1, int(meansA.size()));
    return difference;
}

QImage scenePage(const QSizeF &paper, QList<PrintedWord> *words = nullptr)
{
    // Printed at the page's resolution and reduced, so that its lines break as on the page the
    // straightened one is compared with.
    const QImage printed = DeskScene::printedPage(paper, PageFlattener::dotsPerInch, words);
    return printed.scaled(printed.size() * sceneDotsPerInch / PageFlattener::dotsPerInch,
                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

class TestScan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void detectsSheet_data();
    void detectsSheet();
    void fallsBackToWholePicture();
    void holdsStillOutlineStill();
    void followsMovedSheet();
    void findsSheetInLivePicture();

    void flattensAndCleans_data();
    void flattensAndCleans();

    void recognitionLanguages_data();
    void recognitionLanguages();
    void writesSearchablePdf_data();
    void writesSearchablePdf();
    void pdfHasEachSheetsPaper();

    void scanCommand();
    void scanCommandFailures_data();
    void scanCommandFailures();

private:
    QTemporaryDir folder;
};

void TestScan::initTestCase()
{
    QVERIFY(folder.isValid());
    for (const char *tool : {"pdfinfo", "pdftotext", "pdfimages"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(
                QStringLiteral("poppler-utils' %1 is not installed").arg(QLatin1String(tool))));
    }
    if (ScanPdfWriter::recognitionLanguages(QStringLiteral("en_US")) != QLatin1String("eng"))
        QSKIP("Tesseract's English pack is not installed");
}

void TestScan::detectsSheet_data()
{
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<qreal>("tilt");
    QTest::addColumn<qreal>("rotation");
    QTest::addColumn<qreal>("lightFalloff");
    QTest::addColumn<QString>("paperName");

    QTest::newRow("A4, tilted 12°, turned 8°") << a4Size << 12.0 << 8.0 << 0.35 << "A4";
    QTest::newRow("A4, tilted 20°, turned -25°") << a4Size << 20.0 << -25.0 << 0.2 << "A4";
    QTest::newRow("Letter, tilted 18°, turned -15°")
        << letterSize << 18.0 << -15.0 << 0.3 << "Letter";
    QTest::newRow("Letter, tilted 10°, turned 30°")
        << letterSize << 10.0 << 30.0 << 0.0 << "Letter";
    QTest::newRow("card, tilted 15°, turned 20°")
        << cardSize.transposed() << 15.0 << 20.0 << 0.3 << "";
    QTest::newRow("card lying across, tilted 16°, turned -10°")
        << cardSize << 16.0 << -10.0 << 0.2 << "";
}

// Catches corners off the sheet, corners in the wrong order (a mirrored or turned page), and
// proportions taken from the tilted outline as it looks rather than as the sheet is.
void TestScan::detectsSheet()
{
    QFETCH(QSizeF, paper);
    QFETCH(qreal, tilt);
    QFETCH(qreal, rotation);
    QFETCH(qreal, lightFalloff);
    QFETCH(QString, paperName);

    DeskScene::View view;
    view.cameraSize = QSize(1920, 1080);
    view.tiltDegrees = tilt;
    view.rotationDegrees = rotation;
    view.lightFalloff = lightFalloff;
    view.noise = 4;
    QPolygonF known;
    const QImage picture = DeskScene::scene(scenePage(paper), view, &known);

    const PageOutline outline = PageDetector::detect(picture);
    QVERIFY(outline.found);
    QCOMPARE(outline.corners.size(), 4);
    const qreal diagonal = QLineF(known[0], known[2]).length();
    for (int i = 0; i < 4; ++i) {
        const qreal off = QLineF(outline.corners[i], known[i]).length();
        QVERIFY2(off <= 0.01 * diagonal,
                 qPrintable(QStringLiteral("corner %1 is %2 px from (%3, %4), the sheet's "
                                           "diagonal %5 px")
                                .arg(i)
                                .arg(off, 0, 'f', 1)
                                .arg(known[i].x(), 0, 'f', 1)
                                .arg(known[i].y(), 0, 'f', 1)
                                .arg(diagonal, 0, 'f', 0)));
    }

    QString name;
    const qreal proportion = PageFlattener::sheetProportion(outline.corners, picture.size());
    const QSizeF size = PageFlattener::paperFor(proportion, &name);
    QCOMPARE(name, paperName);
    const qreal trueProportion = paper.width() / paper.height();
    QVERIFY2(
        std::abs(proportion / trueProportion - 1.0) < 0.02,
        qPrintable(
            QStringLiteral("proportion %1, the sheet's %2").arg(proportion).arg(trueProportion)));
    if (!paperName.isEmpty()) {
        QCOMPARE(size, paper);
    } else {
        QVERIFY(std::abs(size.width() / size.height() - proportion) < 1e-6);
        QCOMPARE(std::max(size.width(), size.height()), 297.0);
    }
}

void TestScan::fallsBackToWholePicture()
{
    DeskScene::View view;
    view.cameraSize = QSize(1920, 1080);
    view.lightFalloff = 0.3;
    view.noise = 4;
    const QImage desk = DeskScene::emptyDesk(view);
    const PageOutline outline = PageDetector::detect(desk);
    QVERIFY(!outline.found);
    QCOMPARE(outline.corners,
             QPolygonF({QPointF(0, 0), QPointF(1919, 0), QPointF(1919, 1079), QPointF(0, 1079)}));

    // The whole picture becomes the page, upright and of the picture's proportions.
    const ScannedPage page =
        PageFlattener::scan(desk, outline.corners, outline.found, PageFlattener::LookColour);
    QVERIFY(!page.sheetFound);
    QVERIFY(std::abs(page.paperSize.width() / page.paperSize.height() - 1920.0 / 1080.0) < 0.01);
    const BlockDifference difference = blockDifference(desk, page.image, 16);
    QVERIFY(difference.largest < 8);
}

// A still scene with the camera's noise: after the first frames the outline does not move by a
// single pixel.
void TestScan::holdsStillOutlineStill()
{
    DeskScene::View view;
    view.cameraSize = QSize(1920, 1080);
    view.noise = 6;
    const QImage page = scenePage(a4Size);
    PageDetector detector;
    QPolygonF first;
    QSet<QString> jittering;
    for (int frame = 0; frame < 8; ++frame) {
        view.seed = 100 + frame;
        const PageOutline outline = detector.track(DeskScene::scene(page, view));
        QVERIFY(outline.found);
        if (frame == 2)
            first = outline.corners;
        else if (frame > 2 && outline.corners != first)
            jittering.insert(QString::number(frame));
    }
    QVERIFY2(jittering.isEmpty(), qPrintable(QStringList(jittering.values()).join(", ")));
    // Without the memory of the earlier frames, the same frames do differ: the test above
    // measures the smoothing, not a noise too small to move anything.
    QPolygonF previous;
    int differing = 0;
    for (int frame = 0; frame < 4; ++frame) {
        view.seed = 100 + frame;
        const QPolygonF corners = PageDetector::detect(DeskScene::scene(page, view)).corners;
        if (frame > 0 && corners != previous)
            ++differing;
        previous = corners;
    }
    QVERIFY(differing > 0);
}

// A sheet pushed across the desk: the outline goes with it at once, and a frame without the
// sheet keeps the outline until the sheet is gone for good.
void TestScan::followsMovedSheet()
{
    DeskScene::View view;
    view.cameraSize = QSize(1920, 1080);
    view.pageShare = 0.6;
    const QImage page = scenePage(a4Size);
    PageDetector detector;
    QVERIFY(detector.track(DeskScene::scene(page, view)).found);

    view.offset = QPointF(300, 40);
    QPolygonF moved;
    const QImage movedScene = DeskScene::scene(page, view, &moved);
    const PageOutline followed = detector.track(movedScene);
    QVERIFY(followed.found);
    for (int i = 0; i < 4; ++i)
        QVERIFY(QLineF(followed.corners[i], moved[i]).length() < 10);

    const QImage desk = DeskScene::emptyDesk(view);
    QCOMPARE(detector.track(desk).corners, followed.corners);
    QCOMPARE(detector.track(desk).corners, followed.corners);
    QVERIFY(!detector.track(desk).found);
    QVERIFY(detector.track(movedScene).found);
}

// Through the live path: frames handed over from another thread are read on the worker by one
// detector, so a still sheet keeps its outline from one detection to the next.
void TestScan::findsSheetInLivePicture()
{
    DeskScene::View view;
    view.cameraSize = QSize(1920, 1080);
    view.tiltDegrees = 14;
    view.rotationDegrees = -12;
    view.noise = 6;
    const QImage page = scenePage(letterSize);
    QPolygonF known;
    QList<QImage> frames;
    for (int frame = 0; frame < 6; ++frame) {
        view.seed = 200 + frame;
        frames << DeskScene::scene(page, view, &known);
    }
    LiveSheetFinder finder;
    // Received on this thread, as the window receives them.
    QList<PageOutline> found;
    connect(&finder, &LiveSheetFinder::outlineFound, this,
            [&found, &view](const PageOutline &outline, const QSize &frameSize) {
                QCOMPARE(frameSize, view.cameraSize);
                found << outline;
            });
    for (int frame = 0; frame < frames.size(); ++frame) {
        // Handed over from a thread of its own, as the camera's.
        std::atomic<bool> taken{false};
        while (!taken) {
            QThread *camera = QThread::create(
                [&finder, &taken, &frames, frame] { taken = finder.offerFrame(frames[frame]); });
            camera->start();
            camera->wait();
            delete camera;
            if (!taken)
                QTest::qWait(20);
        }
        QTRY_COMPARE_WITH_TIMEOUT(found.count(), frame + 1, 60000);
    }
    const qreal diagonal = QLineF(known[0], known[2]).length();
    QPolygonF settled;
    for (int i = 0; i < found.count(); ++i) {
        const PageOutline &outline = found.at(i);
        QVERIFY(outline.found);
        for (int c = 0; c < 4; ++c)
            QVERIFY(QLineF(outline.corners[c], known[c]).length() <= 0.01 * diagonal);
        if (i == 2)
            settled = outline.corners;
        else if (i > 2)
            QCOMPARE(outline.corners, settled);
    }
}

void TestScan::flattensAndCleans_data()
{
    QTest::addColumn<int>("look");
    QTest::addColumn<qreal>("lightFalloff");
    QTest::addColumn<QImage::Format>("format");

    QTest::newRow("colour") << int(PageFlattener::LookColour) << 0.0 << QImage::Format_RGB32;
    QTest::newRow("grey") << int(PageFlattener::LookGrey) << 0.0 << QImage::Format_Grayscale8;
    QTest::newRow("document, even light")
        << int(PageFlattener::LookDocument) << 0.0 << QImage::Format_Grayscale8;
    QTest::newRow("document, uneven light")
        << int(PageFlattener::LookDocument) << 0.6 << QImage::Format_Grayscale8;
}

// The straightened page against the printed one, block by block: a page left tilted, mirrored,
// turned or cut short differs by far more, and so does a document whose far corner stays grey.
void TestScan::flattensAndCleans()
{
    QFETCH(int, look);
    QFETCH(qreal, lightFalloff);
    QFETCH(QImage::Format, format);

    DeskScene::View view;
    view.tiltDegrees = 16;
    view.rotationDegrees = 12;
    view.lightFalloff = lightFalloff;
    view.noise = 3;
    const QImage picture = DeskScene::scene(scenePage(a4Size), view);
    const PageOutline outline = PageDetector::detect(picture);
    QVERIFY(outline.found);
    const ScannedPage page =
        PageFlattener::scan(picture, outline.corners, outline.found, PageFlattener::Look(look));
    QCOMPARE(page.paperName, QStringLiteral("A4"));
    QCOMPARE(page.image.size(), QSize(2480, 3508));
    QCOMPARE(page.image.format(), format);
    QCOMPARE(page.image.dotsPerMeterX(), 11811);

    const QImage printed = DeskScene::printedPage(a4Size, PageFlattener::dotsPerInch);
    // Colour and greys keep the camera's grey paper: compared by what is printed on it.
    const BlockDifference difference =
        blockDifference(printed, page.image, 24, look != PageFlattener::LookDocument);
    qInfo("block means differ by %.1f, at most %.1f", difference.mean, difference.largest);
    QVERIFY(difference.mean < 8);
    QVERIFY(difference.largest < 60);

    if (look == PageFlattener::LookDocument) {
        // Black and white only, and the paper white even where the light is weakest.
        QVERIFY(page.image.allGray());
        int others = 0;
        for (int y = 0; y < page.image.height(); y += 7) {
            const uchar *line = page.image.constScanLine(y);
            for (int x = 0; x < page.image.width(); ++x)
                others += line[x] != 0 && line[x] != 255;
        }
        QCOMPARE(others, 0);
        const QImage corner =
            page.image.copy(page.image.width() - 200, page.image.height() - 200, 150, 150);
        QImage paper(corner.size(), QImage::Format_Grayscale8);
        paper.fill(255);
        QCOMPARE(blockDifference(paper, corner, 1).largest, 0.0);
    }
}

void TestScan::recognitionLanguages_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("languages");

    QTest::newRow("German") << "de_DE"
                            << "deu+eng";
    QTest::newRow("Swiss German") << "de_CH"
                                  << "deu+eng";
    QTest::newRow("French") << "fr_FR"
                            << "fra+eng";
    QTest::newRow("Spanish") << "es_ES"
                             << "spa+eng";
    QTest::newRow("Japanese") << "ja_JP"
                              << "jpn+eng";
    QTest::newRow("Russian") << "ru_RU"
                             << "rus+eng";
    QTest::newRow("Traditional Chinese") << "zh_TW"
                                         << "chi_tra+eng";
    // Simplified Chinese is another script: read as English rather than misread.
    QTest::newRow("Simplified Chinese") << "zh_CN"
                                        << "eng";
    QTest::newRow("English") << "en_GB"
                             << "eng";
    QTest::newRow("another language") << "pt_BR"
                                      << "eng";
    QTest::newRow("C") << "C"
                       << "eng";
}

// The interface's language first, English after it, and English alone where the program has no
// such language.
void TestScan::recognitionLanguages()
{
    QFETCH(QString, locale);
    QFETCH(QString, languages);
    const QString pack = languages.section(QLatin1Char('+'), 0, 0);
    if (!QFileInfo::exists(
            QStringLiteral("/usr/share/tesseract-ocr/5/tessdata/%1.traineddata").arg(pack)) &&
        qEnvironmentVariableIsEmpty("TESSDATA_PREFIX"))
        QSKIP(qPrintable(QStringLiteral("Tesseract's pack %1 is not installed").arg(pack)));
    QCOMPARE(ScanPdfWriter::recognitionLanguages(locale), languages);
}

void TestScan::writesSearchablePdf_data()
{
    QTest::addColumn<int>("look");
    QTest::addColumn<QString>("encoding");

    QTest::newRow("colour") << int(PageFlattener::LookColour) << "jpeg";
    QTest::newRow("grey") << int(PageFlattener::LookGrey) << "jpeg";
    QTest::newRow("document") << int(PageFlattener::LookDocument) << "ccitt";
}

// The PDF as a reader gets it: one A4 page, the picture at 300 dpi in the look's encoding, and
// the words where a viewer's search finds them.
void TestScan::writesSearchablePdf()
{
    QFETCH(int, look);
    QFETCH(QString, encoding);

    DeskScene::View view;
    view.tiltDegrees = 14;
    view.rotationDegrees = -9;
    view.lightFalloff = 0.3;
    view.noise = 3;
    QList<PrintedWord> printed;
    const QImage picture = DeskScene::scene(scenePage(a4Size, &printed), view);
    const PageOutline outline = PageDetector::detect(picture);
    QVERIFY(outline.found);
    const ScannedPage page =
        PageFlattener::scan(picture, outline.corners, outline.found, PageFlattener::Look(look));

    const QString path = folder.filePath(QStringLiteral("look-%1.pdf").arg(look));
    ScanPdfWriter writer;
    QVERIFY2(writer.write(path, {page}, QStringLiteral("eng")), qPrintable(writer.errorString));
    QCOMPARE(writer.readings.size(), 1);

    const PdfInfo info = pdfInfo(path);
    QCOMPARE(info.pages, 1);
    QCOMPARE(info.sizes.size(), 1);
    QVERIFY(std::abs(info.sizes[0].width() - 595.28) < 0.5);
    QVERIFY(std::abs(info.sizes[0].height() - 841.89) < 0.5);

    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    const QStringList lines = images.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3); // two heading lines and the page's one picture
    const QStringList fields = lines[2].simplified().split(QLatin1Char(' '));
    QCOMPARE(fields.value(3), QStringLiteral("2480"));
    QCOMPARE(fields.value(4), QStringLiteral("3508"));
    QCOMPARE(fields.value(8), encoding);
    QCOMPARE(fields.value(12), QStringLiteral("300"));

    const QSet<QString> found = wordsOnPage(path, 1);
    const double share = shareOfLargeWords(printed, found);
    QVERIFY2(share >= 0.95, qPrintable(QStringLiteral("%1 % found").arg(share * 100)));
    // What recognition says it read is what the PDF holds.
    QVERIFY(writer.readings[0].words >= found.size() / 2);
    QVERIFY(writer.readings[0].text.contains(printed.first().text));
}

// Pages of three sheets in one PDF, each at its own paper's size.
void TestScan::pdfHasEachSheetsPaper()
{
    const QList<QSizeF> papers = {a4Size, letterSize, cardSize};
    QList<QList<PrintedWord>> printed;
    QList<ScannedPage> pages;
    for (const QSizeF &paper : papers) {
        DeskScene::View view;
        view.tiltDegrees = 13;
        view.rotationDegrees = 7;
        view.lightFalloff = 0.2;
        QList<PrintedWord> words;
        const QImage picture = DeskScene::scene(scenePage(paper, &words), view);
        printed << words;
        const PageOutline outline = PageDetector::detect(picture);
        QVERIFY(outline.found);
        pages << PageFlattener::scan(picture, outline.corners, true, PageFlattener::LookDocument);
    }
    const QString path = folder.filePath(QStringLiteral("papers.pdf"));
    ScanPdfWriter writer;
    QVERIFY2(writer.write(path, pages, QStringLiteral("eng")), qPrintable(writer.errorString));

    const PdfInfo info = pdfInfo(path);
    QCOMPARE(info.pages, 3);
    QCOMPARE(info.sizes.size(), 3);
    // A4 and Letter exactly; the card across an A4 page's width, its height from the measured
    // proportions.
    const QSizeF expected[3] = {{595.28, 841.89}, {612, 792}, {841.89, 841.89 * 53.98 / 85.6}};
    const qreal heightTolerance[3] = {0.5, 0.5, 0.02 * expected[2].height()};
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(std::abs(info.sizes[i].width() - expected[i].width()) < 0.5 &&
                     std::abs(info.sizes[i].height() - expected[i].height()) < heightTolerance[i],
                 qPrintable(QStringLiteral("page %1 is %2 x %3 pt")
                                .arg(i + 1)
                                .arg(info.sizes[i].width())
                                .arg(info.sizes[i].height())));
        const double share = shareOfLargeWords(printed[i], wordsOnPage(path, i + 1));
        QVERIFY2(share >= 0.95,
                 qPrintable(QStringLiteral("page %1: %2 % found").arg(i + 1).arg(share * 100)));
    }
}

// tavolux --scan as a user runs it, without a display: a sheet and a picture without one.
void TestScan::scanCommand()
{
    DeskScene::View view;
    view.tiltDegrees = 12;
    view.rotationDegrees = 10;
    const QString sheet = folder.filePath(QStringLiteral("sheet.jpg"));
    QVERIFY(DeskScene::scene(scenePage(letterSize), view).save(sheet, "JPEG", 90));
    const QString desk = folder.filePath(QStringLiteral("desk.png"));
    view.cameraSize = QSize(1600, 1000);
    QVERIFY(DeskScene::emptyDesk(view).save(desk));
    const QString output = folder.filePath(QStringLiteral("command.pdf"));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVOLUX_PROGRAM), {QStringLiteral("--scan"), output, sheet, desk});
    QVERIFY(process.waitForFinished(300000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             qPrintable(errors));
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QRegularExpression found(
        QStringLiteral("^page 1 \\(.*sheet\\.jpg\\): sheet found, Letter, (\\d+) words$"));
    const QRegularExpressionMatch first = found.match(lines[0]);
    QVERIFY2(first.hasMatch(), qPrintable(lines[0]));
    QVERIFY(first.captured(1).toInt() > 20);
    QVERIFY2(lines[1].startsWith(QStringLiteral("page 2 (") + desk +
                                 QStringLiteral("): no sheet found, the whole picture is taken, "
                                                "297 × 186 mm, ")),
             qPrintable(lines[1]));
    const PdfInfo info = pdfInfo(output);
    QCOMPARE(info.pages, 2);
    QVERIFY(std::abs(info.sizes.value(0).width() - 612) < 0.5);
}

void TestScan::scanCommandFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("scan");

    QTest::newRow("missing image")
        << QStringList{QStringLiteral("{picture}"), QStringLiteral("{folder}/absent.jpg")} << 1
        << "\"{folder}/absent.jpg\" does not exist." << true;
    QTest::newRow("not a picture") << QStringList{QStringLiteral("{folder}/notes.txt")} << 1
                                   << "\"{folder}/notes.txt\" cannot be read as a picture" << true;
    QTest::newRow("unknown look") << QStringList{QStringLiteral("--scan-look"),
                                                 QStringLiteral("sepia"),
                                                 QStringLiteral("{picture}")}
                                  << 2 << "\"sepia\" is no look: colour, grey or document." << true;
    QTest::newRow("no image") << QStringList() << 2 << "--scan needs at least one image." << true;
    // Answered without a window, which needs no display.
    QTest::newRow("look without --scan")
        << QStringList{QStringLiteral("--scan-look=grey"), QStringLiteral("{picture}")} << 2
        << "--scan-look goes with --scan." << false;
}

// A failing image is named, the exit status says so, and no PDF is left behind.
void TestScan::scanCommandFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(bool, scan);

    const QString picture = folder.filePath(QStringLiteral("small.png"));
    DeskScene::View view;
    view.cameraSize = QSize(640, 480);
    QVERIFY(DeskScene::emptyDesk(view).save(picture));
    QFile notes(folder.filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture\n");
    notes.close();
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("{picture}"), picture)
            .replace(QStringLiteral("{folder}"), folder.path());
    message.replace(QStringLiteral("{folder}"), folder.path());

    const QString output = folder.filePath(QStringLiteral("failed.pdf"));
    QFile::remove(output);
    const QStringList scanning =
        scan ? QStringList{QStringLiteral("--scan"), output} : QStringList();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVOLUX_PROGRAM), scanning + arguments);
    QVERIFY(process.waitForFinished(300000));
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(code, exitCode);
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QVERIFY(!QFile::exists(output));
}

TAVOLUX_TEST_MAIN(TestScan)
#include "test_scan.moc"
