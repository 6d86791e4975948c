// The compiled-in skin: every image the program loads is there at its size, the hover and
// pressed looks differ from the resting one, and the images the style sheets name exist.

#include "resources/skingen/skintable.h"
#include "tests/support/testenvironment.h"
#include "widgets/radiobutton.h"
#include "widgets/slider.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

// Loads images through their ":/" resource paths and checks that they are there, at the right
// size, visible and distinct where they must be. QtTest pairs each slot with the one of the same
// name ending in _data: that one fills a table, and the test then runs once per row, fetching its
// columns by name. The button and fixed-image rows come from the tables in skintable.h and the
// style sheet rows from the widgets' own text, so a new entry there is tested without a change
// here.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void buttonSkin_data();
    void buttonSkin();
    void fixedImage_data();
    void fixedImage();
    void absentByDesign_data();
    void absentByDesign();
    void colourBackgroundWithoutEnding_data();
    void colourBackgroundWithoutEnding();
    void styleSheetImages_data();
    void styleSheetImages();
};

namespace {

QString skinPath(const char *folder, const char *name)
{
    return QStringLiteral(":/icons/%1/%2.png").arg(QLatin1String(folder), QLatin1String(name));
}

// True when some pixel can be seen at all.
bool hasVisiblePixel(const QImage &image)
{
    // A null image has no rows, so the loops do not run and the answer is false.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

void TestResources::buttonSkin_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("withStates");
    for (const Skins::ButtonSkin &skin : Skins::buttonSkins)
        QTest::newRow(skin.name) << QString::fromLatin1(skin.name) << QSize(skin.width, skin.height)
                                 << skin.withStates;
}

void TestResources::buttonSkin()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, withStates);
    const QByteArray latin = name.toLatin1();

    const QImage normal(skinPath("Normal", latin.constData()));
    // A missing or undecodable file gives a null image, not an error; QVERIFY2 then leaves the
    // function.
    QVERIFY2(!normal.isNull(), "no Normal image");
    QCOMPARE(normal.size(), size);
    QVERIFY2(hasVisiblePixel(normal), "the Normal image is empty");

    const QImage over(skinPath("Over", latin.constData()));
    const QImage click(skinPath("Click", latin.constData()));
    if (!withStates) {
        // The button falls back to its Normal image; a stray file would change its look.
        QVERIFY(!QFile::exists(skinPath("Over", latin.constData())));
        // Existence is asked for, as a file that cannot be decoded would give a null image too.
        QVERIFY(!QFile::exists(skinPath("Click", latin.constData())));
        return;
    }
    QVERIFY2(!over.isNull(), "no Over image");
    QVERIFY2(!click.isNull(), "no Click image");
    QCOMPARE(over.size(), size);
    QCOMPARE(click.size(), size);
    // Hover and press must be told apart from rest and from each other.
    const QImage a = normal.convertToFormat(QImage::Format_ARGB32);
    // QImage's comparison calls images of different formats unequal, so without one common format
    // the same picture stored in two ways would pass as two looks.
    const QImage b = over.convertToFormat(QImage::Format_ARGB32);
    const QImage c = click.convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(a != b, "Over looks like Normal");
    QVERIFY2(a != c, "Click looks like Normal");
    QVERIFY2(b != c, "Click looks like Over");
}

void TestResources::fixedImage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // The table's paths lack the ":/" prefix; the row names keep them so.
    for (const Skins::FixedImage &entry : Skins::fixedImages)
        QTest::newRow(entry.path) << QStringLiteral(":/") + QLatin1String(entry.path)
                                  << QSize(entry.width, entry.height);
}

void TestResources::fixedImage()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    QVERIFY2(!image.isNull(), "missing");
    QCOMPARE(image.size(), size);
    // Catches a fully transparent image, which passes both checks above.
    QVERIFY2(hasVisiblePixel(image), "empty");
}

void TestResources::absentByDesign_data()
{
    QTest::addColumn<QString>("path");
    // The overlay loads these for "no mask" and for the plain colour effect and shows nothing.
    QTest::newRow("no mask") << QStringLiteral(":/icons/OSD/OSD_MASK_.png");
    QTest::newRow("colour effect") << QStringLiteral(":/icons/OSD/OSD_COLOR_COLOR.png");
}

void TestResources::absentByDesign()
{
    QFETCH(QString, path);
    // Holds for an undecodable file too: what counts is that nothing can be drawn.
    QVERIFY(QImage(path).isNull());
}

void TestResources::colourBackgroundWithoutEnding_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // Each further row adds 24 pixels of height: 45, 69, 93.
    QTest::newRow("one row") << QStringLiteral(":/icons/Background/POP_BK_COLOR_1LINE")
                             << QSize(290, 45);
    QTest::newRow("two rows") << QStringLiteral(":/icons/Background/POP_BK_COLOR_2LINE")
                              << QSize(290, 69);
    QTest::newRow("three rows") << QStringLiteral(":/icons/Background/POP_BK_COLOR_3LINE")
                                << QSize(290, 93);
}

// The colour windows name their backgrounds without ".png"; the image loader finds them.
void TestResources::colourBackgroundWithoutEnding()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    // QImage tries the known image endings when the name itself is no file. A null image has size
    // 0 x 0, so a missing one fails here too.
    QCOMPARE(QImage(path).size(), size);
}

void TestResources::styleSheetImages_data()
{
    QTest::addColumn<QString>("path");
    // Captures what stands between the brackets: "url(:/a/b.png)" gives ":/a/b.png". Quotes would
    // stay in the path.
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    QSet<QString> seen;
    for (const char *sheet : {RadioButton::styleSheetText, Slider::styleSheetText}) {
        auto match = url.globalMatch(QString::fromLatin1(sheet));
        while (match.hasNext()) {
            const QString path = match.next().captured(1);
            // An image named several times, in one sheet or both, gets a single row.
            if (!seen.contains(path))
                QTest::newRow(qPrintable(path)) << path;
            seen.insert(path);
        }
    }
}

void TestResources::styleSheetImages()
{
    QFETCH(QString, path);
    QVERIFY(!QImage(path).isNull());
}

// The class is declared in this .cpp, so its moc output has to be included after it.
TAVOLUX_TEST_MAIN(TestResources)
#include "test_resources.moc"
