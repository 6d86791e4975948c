// Scanning through the main window, with the simulated camera filming a synthetic desk: the Scan
// key and buttons, the outline and its corners, the pages, the PDF, and a scan cut short.

#include "app/config.h"
#include "browser/snapshotstrip.h"
#include "canvas/compareview.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "mainwindow/mainwindow.h"
#include "scan/livesheetfinder.h"
#include "scan/scandocument.h"
#include "sources/livesource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/support/deskscene.h"
#include "tests/support/modaldialogs.h"
#include "tests/support/soundserver.h"
#include "tests/support/testenvironment.h"
#include "toolwindows/scantoolwindow.h"
#include "widgets/imagebutton.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

const QSize cameraSize(1600, 1200);
const QSizeF a4(210, 297);
// Long enough for recognition of a page, which takes seconds.
constexpr int readingTimeout = 120000;

// The camera's picture of an A4 page on the desk, tilted and turned as a presenter lays it.
QImage deskWithPage()
{
    static const QImage scene = [] {
        DeskScene::View view;
        view.cameraSize = cameraSize;
        view.tiltDegrees = 12;
        view.rotationDegrees = 8;
        view.pageShare = 0.85;
        return DeskScene::scene(DeskScene::printedPage(a4, 150), view);
    }();
    return scene;
}

QImage emptyDesk()
{
    static const QImage desk = [] {
        DeskScene::View view;
        view.cameraSize = cameraSize;
        return DeskScene::emptyDesk(view);
    }();
    return desk;
}

// A left-button drag from one point to another of widget, through the application as the
// pointer's events go.
void drag(QWidget *widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

int pdfPageCount(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished(30000))
        return -1;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

qreal proportion(const ScannedPage &page)
{
    return page.paperSize.width() / page.paperSize.height();
}

} // namespace

class TestScanWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pagesTakenByKeyAreSavedAsOnePdf();
    void noSheetTakesTheWholePicture();
    void choicesStayForTheNextStart();
    void draggedCornerChangesThePage_data();
    void draggedCornerChangesThePage();
    void scansEveryKindOfPicture_data();
    void scansEveryKindOfPicture();
    void scanCutShortIsOfferedAtTheNextStart_data();
    void scanCutShortIsOfferedAtTheNextStart();

private:
    // A window streaming the simulated camera's picture.
    void connectCamera(const QImage &picture);
    // Scan on by its key, with the outline found (or, for a desk without a sheet, looked for).
    void startScanning(bool sheetExpected = true);
    // Takes a page by the key and waits for it in the document.
    void takePageByKey();
    void pressKey(Qt::Key key) { QTest::keyClick(window.get(), key); }
    ScanToolWindow *scanWindow() const
    {
        return qobject_cast<ScanToolWindow *>(window->toolWindow);
    }

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
    // Outlives the answering timer, which may still look for a question after its test.
    bool askedAgain = false;
};

void TestScanWindow::initTestCase()
{
    QVERIFY(folder.isValid());
    SoundServer::noServer();
    Config::setSnapshotPath(folder.filePath(QStringLiteral("snapshots")));
}

void TestScanWindow::cleanup()
{
    window.reset();
    Config::setScanLook(PageFlattener::LookDocument);
    Config::setScanWithDrawing(false);
    FakeUvc::reset();
    QDir(MainWindow::scanFolder()).removeRecursively();
}

void TestScanWindow::connectCamera(const QImage &picture)
{
    window.reset();
    FakeUvc::reset();
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {cameraSize};
    camera.framesPerSecond = 10;
    camera.pictureCount = 1;
    camera.jpegQuality = 92;
    camera.picture = [picture](int, QSize size) {
        return picture.size() == size ? picture : picture.scaled(size);
    };
    FakeUvc::addCamera(camera);
    Config::setResolution(cameraSize);
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(window->liveSource->isExist(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(window->liveCanvas->ownImage().size() == cameraSize, 10000);
}

void TestScanWindow::startScanning(bool sheetExpected)
{
    QSignalSpy looked(window->sheetFinder, &LiveSheetFinder::outlineFound);
    pressKey(Qt::Key_D);
    QVERIFY(window->isScanning());
    QVERIFY(window->scanButton->isChecked());
    QVERIFY(scanWindow());
    QVERIFY(scanWindow()->isVisible());
    QVERIFY(!looked.isEmpty() || looked.wait(10000));
    if (sheetExpected)
        QTRY_VERIFY_WITH_TIMEOUT(window->scanSheetFound(), 10000);
}

void TestScanWindow::takePageByKey()
{
    const int before = window->scanDocument->pageCount();
    QSignalSpy changed(window->scanDocument, &ScanDocument::pagesChanged);
    pressKey(Qt::Key_Return);
    QVERIFY(!changed.isEmpty() || changed.wait(30000));
    QCOMPARE(window->scanDocument->pageCount(), before + 1);
}

// Two pages by the key, one deleted on its button, a third taken, the text copied once read, and
// Save PDF writes one PDF of the pages there are, named as snapshots are, into their folder.
void TestScanWindow::pagesTakenByKeyAreSavedAsOnePdf()
{
    connectCamera(deskWithPage());
    startScanning();
    takePageByKey();
    takePageByKey();
    ScanDocument *document = window->scanDocument;
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(document->page(i).paperName, QStringLiteral("A4"));
        QVERIFY(document->page(i).sheetFound);
    }
    // The strip shows both pages.
    QTRY_COMPARE(scanWindow()->pageStrip->paths().size(), 2);

    QTest::mouseClick(scanWindow()->deleteButton, Qt::LeftButton);
    QCOMPARE(document->pageCount(), 1);
    QTRY_COMPARE(scanWindow()->pageStrip->paths().size(), 1);
    takePageByKey();

    // The strip marks the pages recognition has not read yet, and Copy text waits for them.
    QSignalSpy read(document, &ScanDocument::pageRead);
    QTRY_VERIFY_WITH_TIMEOUT(document->isRead(0) && document->isRead(1), readingTimeout);
    QTRY_VERIFY(!scanWindow()->pageStrip->isPending(0) && !scanWindow()->pageStrip->isPending(1));
    QVERIFY2(document->text(1).contains(QStringLiteral("river")),
             qPrintable(document->text(1).left(120)));
    QApplication::clipboard()->clear();
    QTest::mouseClick(scanWindow()->copyButton, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), document->text(1));

    QSignalSpy saved(document, &ScanDocument::saved);
    QTest::mouseClick(scanWindow()->saveButton, Qt::LeftButton);
    QVERIFY(!saved.isEmpty() || saved.wait(readingTimeout));
    QVERIFY2(saved.at(0).at(0).toBool(), qPrintable(saved.at(0).at(2).toString()));
    const QString path = saved.at(0).at(1).toString();
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(Config::snapshotPath()).absolutePath());
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(_\\d+)?"
                                               "\\.pdf$"))
                 .match(QFileInfo(path).fileName())
                 .hasMatch(),
             qPrintable(path));
    QCOMPARE(pdfPageCount(path), 2);
    // Saved, the pages are not offered again.
    QCOMPARE(document->pageCount(), 0);
    QVERIFY(!ScanDocument::hasPagesLeft(MainWindow::scanFolder()));

    // The key again ends scanning, and the outline goes.
    pressKey(Qt::Key_D);
    QVERIFY(!window->isScanning());
    QVERIFY(!window->scanButton->isChecked());
    QVERIFY(window->liveCanvas->osd->scanCorners.isEmpty());
}

// A desk with nothing on it: the page is the whole picture, and the window says so.
void TestScanWindow::noSheetTakesTheWholePicture()
{
    connectCamera(emptyDesk());
    startScanning(false);
    QVERIFY(!window->scanSheetFound());
    QVERIFY(window->liveCanvas->osd->flashNotice().isEmpty());
    takePageByKey();
    const ScannedPage &page = window->scanDocument->page(0);
    QVERIFY(!page.sheetFound);
    QVERIFY(page.paperName.isEmpty());
    // The whole picture, from its first pixel to its last.
    QVERIFY2(std::abs(proportion(page) - qreal(cameraSize.width()) / cameraSize.height()) < 0.005,
             qPrintable(QString::number(proportion(page))));
    QVERIFY2(window->liveCanvas->osd->flashNotice().contains(QStringLiteral("No sheet")),
             qPrintable(window->liveCanvas->osd->flashNotice()));
}

// The look and the drawing switch chosen by mouse are there again at the next start, and the
// pages are taken with them.
void TestScanWindow::choicesStayForTheNextStart()
{
    connectCamera(deskWithPage());
    startScanning();
    QCOMPARE(scanWindow()->look(), PageFlattener::LookDocument);
    QVERIFY(!scanWindow()->drawingSwitch->isChecked());
    QTest::mouseClick(scanWindow()->lookButtons[PageFlattener::LookColour], Qt::LeftButton);
    QTest::mouseClick(scanWindow()->drawingSwitch, Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, scanWindow()->drawingSwitch->height() / 2));
    QCOMPARE(scanWindow()->look(), PageFlattener::LookColour);
    QVERIFY(scanWindow()->drawingSwitch->isChecked());
    pressKey(Qt::Key_D);
    QVERIFY(!window->isScanning());

    connectCamera(deskWithPage());
    startScanning();
    QVERIFY(scanWindow()->lookButtons[PageFlattener::LookColour]->isChecked());
    QVERIFY(scanWindow()->drawingSwitch->isChecked());
    takePageByKey();
    // A colour page keeps its colours; the other looks give greys.
    QVERIFY(!window->scanDocument->page(0).image.isGrayscale());
}

void TestScanWindow::draggedCornerChangesThePage_data()
{
    QTest::addColumn<int>("corner");
    QTest::newRow("top left") << 0;
    QTest::newRow("bottom right") << 2;
}

// A corner dragged halfway to the sheet's middle: the next page is cut along it, not along the
// sheet the detector still sees.
void TestScanWindow::draggedCornerChangesThePage()
{
    QFETCH(int, corner);
    connectCamera(deskWithPage());
    startScanning();
    takePageByKey();
    const ScannedPage found = window->scanDocument->page(0);

    ImageCanvas *canvas = window->liveCanvas;
    const QPolygonF corners = window->scanCorners();
    const QPointF middle = (corners.at(0) + corners.at(2)) / 2;
    const QPointF wanted = (corners.at(corner) + middle) / 2;
    drag(canvas, canvas->pictureToWidget(corners.at(corner)).toPoint(),
         canvas->pictureToWidget(wanted).toPoint());
    // Where the pointer let go, within the rounding of a widget pixel.
    const QPointF placed = window->scanCorners().at(corner);
    const qreal pixel = 2.0 / std::min(qreal(canvas->width()) / cameraSize.width(),
                                       qreal(canvas->height()) / cameraSize.height());
    QVERIFY2(QLineF(placed, wanted).length() < pixel,
             qPrintable(QStringLiteral("%1,%2").arg(placed.x()).arg(placed.y())));
    // Detection goes on, but leaves the presenter's corner where it is.
    QSignalSpy looked(window->sheetFinder, &LiveSheetFinder::outlineFound);
    QVERIFY(looked.wait(10000));
    QCOMPARE(window->scanCorners().at(corner), placed);
    QCOMPARE(window->scanCorners().at((corner + 1) % 4), corners.at((corner + 1) % 4));

    takePageByKey();
    const ScannedPage dragged = window->scanDocument->page(1);
    QVERIFY(dragged.sheetFound);
    QVERIFY2(std::abs(proportion(dragged) - proportion(found)) > 0.05 ||
                 dragged.paperName != found.paperName,
             qPrintable(
                 QStringLiteral("%1 against %2").arg(proportion(dragged)).arg(proportion(found))));
}

void TestScanWindow::scansEveryKindOfPicture_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("frozen live picture") << "frozen";
    QTest::newRow("photograph") << "photograph";
    QTest::newRow("compare pane") << "pane";
}

// Scan finds the sheet and takes it from whatever the current canvas shows, not only the live
// picture.
void TestScanWindow::scansEveryKindOfPicture()
{
    QFETCH(QString, kind);
    ImageCanvas *scanned = nullptr;
    QTemporaryDir photographs;
    if (kind == QLatin1String("photograph")) {
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QString path = photographs.filePath(QStringLiteral("desk.png"));
        QVERIFY(deskWithPage().save(path));
        QVERIFY(window->openPath(path));
        QTRY_VERIFY_WITH_TIMEOUT(window->photographCanvas->ownImage().size() == cameraSize, 10000);
        scanned = window->photographCanvas;
    } else {
        connectCamera(deskWithPage());
        if (kind == QLatin1String("frozen")) {
            pressKey(Qt::Key_F);
            QVERIFY(window->liveCanvas->frozen);
            scanned = window->liveCanvas;
        } else {
            pressKey(Qt::Key_C);
            pressKey(Qt::Key_G);
            CompareView *view = window->compareView;
            QTRY_VERIFY_WITH_TIMEOUT(
                view->paneCanvas(1) && view->paneCanvas(1)->ownImage().size() == cameraSize, 10000);
            QTest::mouseClick(view->paneCanvas(1), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
            scanned = view->paneCanvas(1);
            QCOMPARE(window->currentCanvas, scanned);
        }
    }
    startScanning();
    QVERIFY(!scanned->osd->scanCorners.isEmpty());
    // A click on the picture, inside the sheet, takes it.
    QSignalSpy changed(window->scanDocument, &ScanDocument::pagesChanged);
    const QPolygonF corners = window->scanCorners();
    QTest::mouseClick(scanned, Qt::LeftButton, Qt::NoModifier,
                      scanned->pictureToWidget((corners.at(0) + corners.at(2)) / 2).toPoint());
    QVERIFY(!changed.isEmpty() || changed.wait(30000));
    QCOMPARE(window->scanDocument->pageCount(), 1);
    QCOMPARE(window->scanDocument->page(0).paperName, QStringLiteral("A4"));
    // Esc closes the scan window and ends scanning.
    pressKey(Qt::Key_Escape);
    QVERIFY(!window->isScanning());
    QVERIFY(scanned->osd->scanCorners.isEmpty());
}

void TestScanWindow::scanCutShortIsOfferedAtTheNextStart_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("restored") << true;
    QTest::newRow("discarded") << false;
}

// The pages a killed program left in the scan's folder (see test_scandocument for the kill
// itself) are offered at the next start: taken up again, or gone for good.
void TestScanWindow::scanCutShortIsOfferedAtTheNextStart()
{
    QFETCH(bool, restore);
    {
        ScanDocument left(MainWindow::scanFolder(), QStringLiteral("eng"));
        const QImage printed = DeskScene::printedPage(a4, 100);
        const QPolygonF whole({QPointF(0, 0), QPointF(printed.width() - 1, 0),
                               QPointF(printed.width() - 1, printed.height() - 1),
                               QPointF(0, printed.height() - 1)});
        for (int i = 0; i < 2; ++i)
            QVERIFY(left.addPage(
                PageFlattener::scan(printed, whole, true, PageFlattener::LookDocument)));
    }
    QVERIFY(ScanDocument::hasPagesLeft(MainWindow::scanFolder()));

    bool answered = false;
    QString asked;
    answerModal<QMessageBox>(
        [&asked, restore](QMessageBox *box) {
            asked = box->text();
            const QMessageBox::ButtonRole wanted =
                restore ? QMessageBox::AcceptRole : QMessageBox::DestructiveRole;
            for (QAbstractButton *button : box->buttons()) {
                if (box->buttonRole(button) == wanted) {
                    button->click();
                    return;
                }
            }
        },
        &answered);
    window = std::make_unique<MainWindow>();
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QVERIFY2(asked.contains(QStringLiteral("not saved")), qPrintable(asked));
    // The pictures are read on the scan's worker, not by the window.
    QTRY_COMPARE_WITH_TIMEOUT(window->scanDocument->pageCount(), restore ? 2 : 0, 30000);
    QVERIFY(!window->scanDocument->isRestoring());
    QCOMPARE(ScanDocument::hasPagesLeft(MainWindow::scanFolder()), restore);
    if (!restore)
        QVERIFY(!QDir(MainWindow::scanFolder()).exists());

    // Pages taken up again and not saved are offered once more (closing the question leaves
    // them); a discarded scan is not asked about again. The question comes, if at all, from the
    // first turn of the event loop after the window is made, whose modal loop the answer ends.
    window.reset();
    answerModal<QMessageBox>([](QMessageBox *box) { box->reject(); }, &askedAgain, 3000);
    window = std::make_unique<MainWindow>();
    window->show();
    QCoreApplication::processEvents();
    QCOMPARE(askedAgain, restore);
    QCOMPARE(ScanDocument::hasPagesLeft(MainWindow::scanFolder()), restore);
}

TAVOLUX_TEST_MAIN(TestScanWindow)
#include "test_scanwindow.moc"
