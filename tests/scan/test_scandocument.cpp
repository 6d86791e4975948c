#include "scan/pageflattener.h"
#include "scan/scandocument.h"
#include "tests/support/deskscene.h"
#include "tests/support/testenvironment.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QSizeF a4(210, 297);
const QSizeF letter(215.9, 279.4);
const QSizeF card(85.6, 53.98);

// A straightened page of paper as the flattener gives it, from a printed page seen square on.
ScannedPage pageOf(const QSizeF &paper, PageFlattener::Look look = PageFlattener::LookDocument)
{
    const QImage printed = DeskScene::printedPage(paper, PageFlattener::dotsPerInch);
    const QPolygonF corners({QPointF(0, 0), QPointF(printed.width() - 1, 0),
                             QPointF(printed.width() - 1, printed.height() - 1),
                             QPointF(0, printed.height() - 1)});
    return PageFlattener::scan(printed, corners, true, look);
}

QStringList paperNames(const ScanDocument &document)
{
    QStringList names;
    for (int i = 0; i < document.pageCount(); ++i)
        names << (document.page(i).paperName.isEmpty() ? QStringLiteral("other")
                                                       : document.page(i).paperName);
    return names;
}

// Takes up the pages left in the document's folder and waits until that has ended; whether pages
// were taken up.
bool restoreAndWait(ScanDocument &document)
{
    QSignalSpy restored(&document, &ScanDocument::restored);
    document.restore();
    if (!document.isRestoring() && restored.isEmpty())
        return false;
    if (restored.isEmpty() && !restored.wait(60000))
        return false;
    return restored.first().at(0).toBool();
}

} // namespace

class TestScanDocument : public QObject
{
    Q_OBJECT

private slots:
    void killedScanIsOfferedAgain();
    void pagesKeepTheirOrderOnDisk();
    void pagesTakenUpAgainKeepTheirFiles();
    void nothingLeftIsSaid_data();
    void nothingLeftIsSaid();
    void pagesAreReadOnTheWorker();
    void savesAllPages();
};

// The program killed after two pages: the next start finds both, whole.
void TestScanDocument::killedScanIsOfferedAgain()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(!ScanDocument::hasPagesLeft(folder.path()));
    QProcess probe;
    probe.start(QStringLiteral(SCAN_PROBE), {folder.path()});
    QVERIFY(probe.waitForStarted());
    QByteArray said;
    while (!said.contains("kept 2") && probe.waitForReadyRead(120000))
        said += probe.readAllStandardOutput();
    QVERIFY2(said.contains("kept 2"), said.constData());
    QCOMPARE(probe.state(), QProcess::Running);
    probe.kill();
    QVERIFY(probe.waitForFinished());

    QVERIFY(ScanDocument::hasPagesLeft(folder.path()));
    ScanDocument document(folder.path(), QStringLiteral("eng"));
    QVERIFY(restoreAndWait(document));
    QCOMPARE(paperNames(document), QStringList({"A4", "Letter"}));
    const ScannedPage expected = pageOf(a4);
    QCOMPARE(document.page(0).image.size(), expected.image.size());
    QCOMPARE(document.page(0).image.convertToFormat(QImage::Format_Grayscale8),
             expected.image.convertToFormat(QImage::Format_Grayscale8));
    QCOMPARE(document.page(0).paperSize, expected.paperSize);
    QVERIFY(document.page(1).sheetFound);

    // Given up: nothing is offered again.
    document.clear();
    QVERIFY(!ScanDocument::hasPagesLeft(folder.path()));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

// Retaking the last page and deleting one are on disk at once, in the order the strip shows.
void TestScanDocument::pagesKeepTheirOrderOnDisk()
{
    QTemporaryDir folder;
    {
        ScanDocument document(folder.path(), QStringLiteral("eng"));
        QVERIFY(document.addPage(pageOf(a4)));
        QVERIFY(document.addPage(pageOf(letter)));
        QVERIFY(document.replaceLastPage(pageOf(card)));
        QVERIFY(document.addPage(pageOf(letter)));
        QVERIFY(document.removePage(0));
        QVERIFY(!document.removePage(2));
        QCOMPARE(paperNames(document), QStringList({"other", "Letter"}));
    }
    ScanDocument again(folder.path(), QStringLiteral("eng"));
    QVERIFY(restoreAndWait(again));
    QCOMPARE(paperNames(again), QStringList({"other", "Letter"}));
    // The pictures of the page replaced and the page deleted are gone too.
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.png")}).size(), 2);
}

// A scan taken up again after pages were deleted from it: the pages taken next, while the
// pictures are still being read and after, get files of their own, and all are there at the next
// start, in order.
void TestScanDocument::pagesTakenUpAgainKeepTheirFiles()
{
    QTemporaryDir folder;
    {
        ScanDocument document(folder.path(), QStringLiteral("eng"));
        QVERIFY(document.addPage(pageOf(a4)));
        QVERIFY(document.addPage(pageOf(a4)));
        QVERIFY(document.addPage(pageOf(letter)));
        QVERIFY(document.addPage(pageOf(card)));
        QVERIFY(document.removePage(0));
        QVERIFY(document.removePage(0));
    }
    {
        ScanDocument document(folder.path(), QStringLiteral("eng"));
        QSignalSpy restored(&document, &ScanDocument::restored);
        document.restore();
        QVERIFY(document.isRestoring());
        // Taken before the pictures of the last scan are back: it follows them.
        QVERIFY(document.addPage(pageOf(a4)));
        QVERIFY(!restored.isEmpty() || restored.wait(60000));
        QVERIFY(restored.first().at(0).toBool());
        // Two pages were taken up; the one taken meanwhile is not one of them.
        QCOMPARE(restored.first().at(1).toInt(), 2);
        QCOMPARE(paperNames(document), QStringList({"Letter", "other", "A4"}));
        QVERIFY(document.addPage(pageOf(card)));
        QCOMPARE(paperNames(document), QStringList({"Letter", "other", "A4", "other"}));
    }
    ScanDocument again(folder.path(), QStringLiteral("eng"));
    QVERIFY(restoreAndWait(again));
    QCOMPARE(paperNames(again), QStringList({"Letter", "other", "A4", "other"}));
    const QStringList expected{"Letter", "other", "A4", "other"};
    for (int i = 0; i < again.pageCount(); ++i) {
        const QSizeF paper = expected.at(i) == QLatin1String("Letter") ? letter
                             : expected.at(i) == QLatin1String("A4")   ? a4
                                                                       : card;
        QCOMPARE(again.page(i).image.size(), pageOf(paper).image.size());
    }
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.png")}).size(), 4);
}

void TestScanDocument::nothingLeftIsSaid_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("no list") << QByteArray() << false;
    QTest::newRow("list of nothing") << QByteArray("[]") << false;
    QTest::newRow("picture missing")
        << QByteArray(R"([{"file": "page-000001.png", "paper": "A4"}])") << false;
    QTest::newRow("picture cut short")
        << QByteArray(R"([{"file": "page-000001.png", "paper": "A4"}])") << true;
    QTest::newRow("a path out of the folder")
        << QByteArray(R"([{"file": "../page-000001.png", "paper": "A4"}])") << true;
}

// A folder whose pages cannot be taken up says so, and the document stays empty.
void TestScanDocument::nothingLeftIsSaid()
{
    QFETCH(QByteArray, list);
    QFETCH(bool, withPicture);
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("pages"));
    QVERIFY(QDir().mkpath(folder));
    if (!list.isEmpty()) {
        QFile file(folder + QStringLiteral("/pages.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(list);
    }
    if (withPicture) {
        // Half of a real page's picture, as a kill in the middle of writing would leave it, and a
        // whole one beside the folder that the list must not reach.
        const QByteArray whole = ScanDocument::encodePage(pageOf(card).image);
        QFile cut(folder + QStringLiteral("/page-000001.png"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(whole.left(whole.size() / 2));
        QFile outside(parent.filePath(QStringLiteral("page-000001.png")));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write(whole);
    }
    ScanDocument document(folder, QStringLiteral("eng"));
    QVERIFY(!restoreAndWait(document));
    QCOMPARE(document.pageCount(), 0);
    QVERIFY(!document.isRestoring());
}

// "Copy text" has the page's words once the worker has read it; the window is not held up.
void TestScanDocument::pagesAreReadOnTheWorker()
{
    QTemporaryDir folder;
    ScanDocument document(folder.path(), QStringLiteral("eng"));
    QSignalSpy read(&document, &ScanDocument::pageRead);
    QVERIFY(document.addPage(pageOf(a4, PageFlattener::LookGrey)));
    QVERIFY(document.addPage(pageOf(card)));
    QVERIFY(!document.isRead(1));
    QTRY_COMPARE_WITH_TIMEOUT(read.count(), 2, 120000);
    QVERIFY(document.isRead(0));
    QVERIFY2(document.text(0).startsWith(QStringLiteral("river garden window")),
             qPrintable(document.text(0).left(80)));
    QVERIFY(document.text(1).contains(QStringLiteral("river")));
}

void TestScanDocument::savesAllPages()
{
    QTemporaryDir folder;
    ScanDocument document(folder.path() + QStringLiteral("/pages"), QStringLiteral("eng"));
    QVERIFY(document.addPage(pageOf(a4)));
    QVERIFY(document.addPage(pageOf(card, PageFlattener::LookColour)));
    QSignalSpy saved(&document, &ScanDocument::saved);
    const QString path = folder.filePath(QStringLiteral("scan.pdf"));
    document.savePdf(path);
    QVERIFY(document.isSaving());
    QVERIFY(saved.wait(120000));
    QVERIFY2(saved.at(0).at(0).toBool(), qPrintable(saved.at(0).at(2).toString()));
    QVERIFY(!document.isSaving());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    QVERIFY(info.waitForFinished());
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));

    // A folder that cannot be written to is said, not taken for a save.
    document.savePdf(QStringLiteral("/proc/tavolux-scan.pdf"));
    QVERIFY(saved.wait(120000));
    QVERIFY(!saved.at(1).at(0).toBool());
    QVERIFY(!saved.at(1).at(2).toString().isEmpty());
}

TAVOLUX_TEST_MAIN(TestScanDocument)
#include "test_scandocument.moc"
