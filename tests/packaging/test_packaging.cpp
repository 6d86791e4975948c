/*
 * Checks that the packaging files agree with the camera table compiled into the program. The table
 * and the files are each reduced to a set of "vvvv:pppp" strings, so order and duplicates don't
 * matter, and comparing the sets fails on a missing camera as well as on a surplus one. The files
 * are read from the source tree under TAVOLUX_ROOT, so the tests need that tree at run time.
 */
#include "sources/livesource.h"
#include "tests/support/testenvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// Every supported camera as "vvvv:pppp", lower-case hexadecimal.
QSet<QString> supportedCameras()
{
    QSet<QString> cameras;
    // The table carries no length: an entry with vendor 0 ends it, so such an entry must stay
    // last.
    for (const LiveSource::UsbId *entry = LiveSource::usbIdData; entry->vendor != 0; ++entry)
        cameras << QString::asprintf("%04x:%04x", entry->vendor, entry->product);
    return cameras;
}

QString readText(const QString &path)
{
    QFile file(path);
    // An unreadable file gives the same empty string as an empty one; callers notice it by what
    // they then fail to find.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The texts of every element called name inside an element called parent, in order.
QStringList elementTexts(const QString &xml, const QString &parent, const QString &name)
{
    QStringList texts;
    QXmlStreamReader reader(xml);
    // Counts the open parent elements, so a name element outside of them is passed over. Malformed
    // XML also ends the loop, with the texts gathered so far.
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == parent)
            ++depth;
        else if (reader.isEndElement() && reader.name() == parent)
            --depth;
        else if (depth > 0 && reader.isStartElement() && reader.name() == name)
            texts << reader.readElementText();
    }
    return texts;
}

} // namespace

class TestPackaging : public QObject
{
    Q_OBJECT

private slots:
    void metainfoNamesEveryCamera_data();
    void metainfoNamesEveryCamera();
    void udevRuleGrantsEveryCamera();
    void screenshotIsInRepository();
};

void TestPackaging::metainfoNamesEveryCamera_data()
{
    QTest::addColumn<QString>("relation");
    QTest::newRow("provides: offered when the camera is plugged in") << "provides";
    QTest::newRow("supports: the hardware it works with") << "supports";
}

void TestPackaging::metainfoNamesEveryCamera()
{
    QFETCH(QString, relation);
    const QString xml = readText(QStringLiteral(TAVOLUX_ROOT "/packaging/tavolux.metainfo.xml"));
    QVERIFY(!xml.isEmpty());
    // Accepts upper-case hexadecimal only, and the anchors refuse anything around the pattern.
    const QRegularExpression pattern(QStringLiteral("^usb:v([0-9A-F]{4})p([0-9A-F]{4})d\\*$"));
    QSet<QString> named;
    for (const QString &modalias : elementTexts(xml, relation, QStringLiteral("modalias"))) {
        const QRegularExpressionMatch match = pattern.match(modalias);
        QVERIFY2(match.hasMatch(), qPrintable(modalias));
        // Lowered to match the table's form: "usb:v12ABp00CDd*" becomes "12ab:00cd".
        named << (match.captured(1) + QLatin1Char(':') + match.captured(2)).toLower();
    }
    QCOMPARE(named, supportedCameras());
}

void TestPackaging::udevRuleGrantsEveryCamera()
{
    const QString rules =
        readText(QStringLiteral(TAVOLUX_ROOT "/packaging/udev/70-tavolux-camera.rules"));
    // Digits must be lower case here, so the captures are compared as they stand.
    const QRegularExpression pattern(
        QStringLiteral("^SUBSYSTEM==\"usb\", ATTR\\{idVendor\\}==\"([0-9a-f]{4})\", "
                       "ATTR\\{idProduct\\}==\"([0-9a-f]{4})\", TAG\\+=\"uaccess\"$"));
    QSet<QString> granted;
    for (const QString &line : rules.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch match = pattern.match(line);
        // A line that is neither empty nor a comment must be exactly one camera rule; any other
        // kind of rule fails the test.
        QVERIFY2(match.hasMatch(), qPrintable(line));
        granted << match.captured(1) + QLatin1Char(':') + match.captured(2);
    }
    QCOMPARE(granted, supportedCameras());
}

// The published address is set at build time; the picture itself is the repository's.
void TestPackaging::screenshotIsInRepository()
{
    const QString xml = readText(QStringLiteral(TAVOLUX_ROOT "/packaging/tavolux.metainfo.xml"));
    const QStringList images =
        elementTexts(xml, QStringLiteral("screenshot"), QStringLiteral("image"));
    // Must come before first(), which needs a non-empty list; a failed check leaves the test here.
    QCOMPARE(images.size(), 1);
    const QString prefix = QStringLiteral("@TAVOLUX_SOURCE_URL@/");
    QVERIFY2(images.first().startsWith(prefix), qPrintable(images.first()));
    const QString path = images.first().mid(prefix.size());
    QCOMPARE(path, QStringLiteral("docs/screenshots/live.png"));
    QVERIFY(QFile::exists(QStringLiteral(TAVOLUX_ROOT "/") + path));
}

TAVOLUX_TEST_MAIN(TestPackaging)
#include "test_packaging.moc"
