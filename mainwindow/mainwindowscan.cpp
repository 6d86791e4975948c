// Scanning pages from the current picture: the sheet's outline over it, its corners dragged,
// pages taken into the open scan document, the PDF saved, and a scan cut short taken up again;
// GUI thread.

#include "mainwindow/mainwindow.h"

#include "app/config.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "canvas/timestampedname.h"
#include "scan/livesheetfinder.h"
#include "scan/scandocument.h"
#include "scan/scanpdfwriter.h"
#include "sources/livesource.h"
#include "toolwindows/scantoolwindow.h"
#include "widgets/imagebutton.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPushButton>
#include <QStandardPaths>

#include <cmath>

namespace {

// A press that moves less than this many widget pixels before its release is a click.
constexpr int CLICK_SLACK = 6;

// The corners of a whole picture of size, in reading order.
QPolygonF wholePicture(const QSize &size)
{
    const qreal right = std::max(0, size.width() - 1);
    const qreal bottom = std::max(0, size.height() - 1);
    return QPolygonF(
        {QPointF(0, 0), QPointF(right, 0), QPointF(right, bottom), QPointF(0, bottom)});
}

// corners found in a picture of size, as they lie once the picture is turned clockwise by
// quarterTurns, again in reading order (clockwise, from the corner whose side runs most nearly
// left to right).
QPolygonF turnedCorners(const QPolygonF &corners, const QSize &size, int quarterTurns)
{
    if (quarterTurns == 0 || corners.size() != 4)
        return corners;
    QPolygonF turned;
    for (QPointF point : corners) {
        QSize now = size;
        for (int i = 0; i < quarterTurns; ++i) {
            point = QPointF(now.height() - 1 - point.y(), point.x());
            now.transpose();
        }
        turned << point;
    }
    int top = 0;
    qreal bestRightward = -2;
    for (int i = 0; i < 4; ++i) {
        const QPointF side = turned.at((i + 1) % 4) - turned.at(i);
        const qreal length = std::max<qreal>(1e-6, std::hypot(side.x(), side.y()));
        if (side.x() / length > bestRightward) {
            bestRightward = side.x() / length;
            top = i;
        }
    }
    QPolygonF ordered;
    for (int i = 0; i < 4; ++i)
        ordered << turned.at((top + i) % 4);
    return ordered;
}

} // namespace

QString MainWindow::scanFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/scan-pages");
}

void MainWindow::createScan()
{
    sheetFinder = new LiveSheetFinder(this);
    connect(sheetFinder, &LiveSheetFinder::outlineFound, this, &MainWindow::scanOutlineFound);
    scanDocument = new ScanDocument(
        scanFolder(), ScanPdfWriter::recognitionLanguages(Config::getLanguage()), this);
    connect(scanDocument, &ScanDocument::saved, this, &MainWindow::scanSaved);
    connect(scanDocument, &ScanDocument::restored, this, &MainWindow::scanRestored);
    // Twice the finder's rate: it takes what its interval allows and leaves the rest.
    scanOfferTimer.setInterval(500 / LiveSheetFinder::detectionsPerSecond);
    connect(&scanOfferTimer, &QTimer::timeout, this, &MainWindow::offerScanFrame);
    scanCutter.setMaxThreadCount(1);
    if (ScanDocument::hasPagesLeft(scanFolder()))
        QTimer::singleShot(0, this, &MainWindow::offerScanLeft);
}

void MainWindow::scan()
{
    if (isScanning()) {
        // Closing its window ends scanning.
        closeToolWindow();
        stopScanning();
        return;
    }
    closeToolWindow();
    ImageCanvas *canvas = currentCanvas;
    // The size alone: a zoomed live view's frame may have come only in part, and the whole ones
    // follow from now on.
    const QSize pictureSize = canvas->plainSize();
    if (pictureSize.isEmpty() ||
        (canvas == liveCanvas && mode == ModeLive && !liveSource->isExist() && !canvas->frozen)) {
        scanButton->setChecked(false);
        flashNotice(tr("There is no picture to scan yet."));
        return;
    }
    scanCanvas = canvas;
    scanCanvas->setWholeFramesWanted(true);
    scanOutline.corners = wholePicture(pictureSize);
    scanOutline.found = false;
    scanCornersPlaced = false;
    scanGrabbedCorner = -1;
    scanPressed = false;
    sheetFinder->reset();

    scanWindow =
        new ScanToolWindow(scanButton, this, scanDocument, PageFlattener::Look(Config::scanLook()),
                           Config::scanWithDrawing());
    toolWindow = scanWindow;
    connect(scanWindow, &ScanToolWindow::takeRequested, this, &MainWindow::takeScanPage);
    connect(scanWindow, &ScanToolWindow::saveRequested, this, &MainWindow::saveScan);
    connect(scanWindow, &ScanToolWindow::lookChanged, this, [this](int look, bool withDrawing) {
        Config::setScanLook(look);
        Config::setScanWithDrawing(withDrawing);
    });
    connect(scanWindow, &ScanToolWindow::closed, this, &MainWindow::stopScanning);
    scanWindow->show();
    scanButton->setChecked(true);
    showScanOutline();
    offerScanFrame();
    scanOfferTimer.start();
}

void MainWindow::stopScanning()
{
    scanOfferTimer.stop();
    if (scanCanvas) {
        scanCanvas->osd->osdScanOutline(QPolygonF(), false, -1);
        scanCanvas->setWholeFramesWanted(false);
        scanCanvas->update();
    }
    scanCanvas = nullptr;
    scanGrabbedCorner = -1;
    scanPressed = false;
    if (scanButton)
        scanButton->setChecked(false);
}

void MainWindow::showScanOutline()
{
    if (!scanCanvas)
        return;
    scanCanvas->osd->osdScanOutline(scanOutline.corners, scanSheetFound(), scanGrabbedCorner);
    scanCanvas->update();
}

void MainWindow::offerScanFrame()
{
    if (!scanCanvas) {
        stopScanning();
        return;
    }
    int quarterTurns = 0;
    const QImage picture = scanCanvas->sourcePicture(&quarterTurns);
    if (!picture.isNull() && sheetFinder->offerFrame(picture))
        scanOfferedTurns = quarterTurns;
}

void MainWindow::scanOutlineFound(const PageOutline &outline, const QSize &frameSize)
{
    // The presenter's corners stay until the page is taken.
    if (!scanCanvas || scanCornersPlaced || scanGrabbedCorner >= 0)
        return;
    scanOutline.corners = turnedCorners(outline.corners, frameSize, scanOfferedTurns);
    scanOutline.found = outline.found;
    showScanOutline();
}

bool MainWindow::scanMouse(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    ImageCanvas *canvas = scanCanvas;
    const QPointF at = mouse->localPos();
    // A double click would leave for the presenting view: here it is two clicks' takes at most.
    if (type == QEvent::MouseButtonDblClick)
        return true;
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return true;
        scanGrabbedCorner = -1;
        qreal nearest = OSDProcessor::SCAN_HANDLE_RADIUS * 2;
        for (int i = 0; i < scanOutline.corners.size(); ++i) {
            const QPointF corner = canvas->pictureToWidget(scanOutline.corners.at(i));
            const qreal distance = std::hypot(corner.x() - at.x(), corner.y() - at.y());
            if (distance < nearest) {
                nearest = distance;
                scanGrabbedCorner = i;
            }
        }
        scanPressed = scanGrabbedCorner < 0;
        scanPressPoint = at;
        showScanOutline();
        return true;
    }
    if (type == QEvent::MouseMove) {
        // A pointer only passing over the picture is left to the window (the presenting view's
        // panel at the left edge).
        if (scanGrabbedCorner < 0 && !scanPressed)
            return false;
        if (scanGrabbedCorner >= 0) {
            const QSize picture(canvas->actualWidth(), canvas->actualHeight());
            QPointF point = canvas->widgetToPicture(at);
            point.setX(std::clamp<qreal>(point.x(), 0, std::max(0, picture.width() - 1)));
            point.setY(std::clamp<qreal>(point.y(), 0, std::max(0, picture.height() - 1)));
            scanOutline.corners[scanGrabbedCorner] = point;
            scanCornersPlaced = true;
            showScanOutline();
        } else if (scanPressed && QLineF(scanPressPoint, at).length() > CLICK_SLACK) {
            scanPressed = false;
        }
        return true;
    }
    // The release.
    if (mouse->button() != Qt::LeftButton)
        return true;
    const bool take = scanPressed;
    scanGrabbedCorner = -1;
    scanPressed = false;
    showScanOutline();
    if (take)
        takeScanPage(false);
    return true;
}

void MainWindow::takeScanPage(bool retake)
{
    if (!scanCanvas)
        return;
    ImageCanvas *canvas = scanCanvas;
    const bool sheet = scanSheetFound();
    QPolygonF corners = scanOutline.corners;
    QImage picture;
    if (Config::scanWithDrawing()) {
        // What the canvas shows, drawing, mask and effect with it; the corners follow into the
        // processed picture's pixels.
        picture = canvas->ownImage();
        QMutexLocker locker(&canvas->mutex);
        for (QPointF &corner : corners)
            corner = canvas->pictureToView(corner);
    } else {
        picture = canvas->plainImage();
    }
    if (picture.isNull()) {
        flashNotice(tr("There is no picture to scan yet."));
        return;
    }
    if (!sheet) {
        corners = wholePicture(picture.size());
        canvas->osd->osdFlashNotice(tr("No sheet was found: the whole picture is taken."));
        canvas->update();
    }
    const PageFlattener::Look look = PageFlattener::Look(Config::scanLook());
    // Cut and encoded for the disk on the worker: both take the better part of a second.
    scanCutter.start([this, picture, corners, sheet, look, retake] {
        const ScannedPage page = PageFlattener::scan(picture, corners, sheet, look);
        const QByteArray encoded = ScanDocument::encodePage(page.image);
        QMetaObject::invokeMethod(
            this, [this, page, encoded, retake] { placeScanPage(page, encoded, retake); },
            Qt::QueuedConnection);
    });
    // The next page is found afresh.
    scanCornersPlaced = false;
}

void MainWindow::placeScanPage(const ScannedPage &page, const QByteArray &encoded, bool retake)
{
    const bool kept = !page.image.isNull() && !encoded.isEmpty() &&
                      (retake ? scanDocument->replaceLastPage(page, encoded)
                              : scanDocument->addPage(page, encoded));
    if (!kept) {
        QMessageBox::critical(this, tr("Error"),
                              tr("The page could not be kept in %1, so it was not added.")
                                  .arg(QDir::toNativeSeparators(scanFolder())));
        return;
    }
    if (scanWindow && toolWindow == scanWindow)
        scanWindow->setStatus(tr("Page %1 taken.").arg(scanDocument->pageCount()));
}

void MainWindow::keyScanTake(int)
{
    if (isScanning())
        takeScanPage(false);
}

void MainWindow::saveScan(bool choose)
{
    if (scanDocument->isSaving())
        return;
    if (scanDocument->pageCount() == 0) {
        QMessageBox::critical(this, tr("Error"), tr("There are no pages to save yet."));
        return;
    }
    const QString folder = Config::snapshotPath();
    const QString stem = TimestampedName::stem(QDateTime::currentDateTime());
    QString path;
    if (choose) {
        const QString suggested =
            QDir(folder).filePath(TimestampedName::firstFree(folder, stem, QStringLiteral("pdf")));
        path = QFileDialog::getSaveFileName(this, tr("Save PDF"), suggested,
                                            tr("PDF documents (*.pdf)"));
        if (path.isEmpty())
            return;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
    } else {
        QDir().mkpath(folder);
        path = TimestampedName::claim(folder, stem, QStringLiteral("pdf"));
        if (path.isEmpty()) {
            QMessageBox::critical(this, tr("Error"),
                                  tr("The PDF cannot be written into the folder %1.")
                                      .arg(QDir::toNativeSeparators(folder)));
            return;
        }
        scanClaimedFile = path;
    }
    scanDocument->savePdf(path);
    if (scanWindow && toolWindow == scanWindow)
        scanWindow->setStatus(QString());
}

void MainWindow::scanSaved(bool ok, const QString &path, const QString &errorString)
{
    const bool claimed = path == scanClaimedFile;
    scanClaimedFile.clear();
    if (!ok) {
        // The empty file that held the name goes again.
        if (claimed && QFileInfo(path).size() == 0)
            QFile::remove(path);
        QMessageBox::critical(
            this, tr("Error"),
            tr("The PDF could not be written to %1.").arg(QDir::toNativeSeparators(path)) +
                QLatin1Char('\n') + errorString);
        return;
    }
    // The pages are in the PDF now: the next page starts a new scan.
    const int pages = scanDocument->pageCount();
    scanDocument->clear();
    const QString said = tr("%1 pages saved as %2.").arg(pages).arg(QDir::toNativeSeparators(path));
    if (scanWindow && toolWindow == scanWindow)
        scanWindow->setStatus(said);
    flashNotice(said);
}

void MainWindow::scanRestored(bool ok, int pagesTakenUp)
{
    if (!ok) {
        QMessageBox::critical(this, tr("Error"),
                              tr("The pages of the last scan could not be read from %1.")
                                  .arg(QDir::toNativeSeparators(scanFolder())));
        return;
    }
    // The pages taken up, not those taken while they were being read.
    flashNotice(tr("The %1 pages of the last scan are back.").arg(pagesTakenUp));
}

void MainWindow::offerScanLeft()
{
    if (!ScanDocument::hasPagesLeft(scanFolder()) || scanDocument->pageCount() > 0 ||
        scanDocument->isRestoring())
        return;
    QMessageBox box(QMessageBox::Question, tr("Question"),
                    tr("The pages of a scan that was not saved are still there. Take them up "
                       "again?"),
                    QMessageBox::NoButton, this);
    QPushButton *restoreButton = box.addButton(tr("Restore"), QMessageBox::AcceptRole);
    QPushButton *discardButton = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
    box.setDefaultButton(restoreButton);
    box.exec();
    if (box.clickedButton() == discardButton) {
        QDir(scanFolder()).removeRecursively();
        return;
    }
    // Closed without an answer: the pages wait for the next start.
    if (box.clickedButton() != restoreButton)
        return;
    // The pictures are read on the scan's worker; scanRestored() says how it went.
    scanDocument->restore();
}
