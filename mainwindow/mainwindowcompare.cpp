// The compare view of the live mode: its panes, Hold, the stills chosen from the snapshot
// strip or dropped onto it; GUI thread.

#include "mainwindow/mainwindow.h"

#include "app/config.h"
#include "browser/snapshotstrip.h"
#include "canvas/compareview.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "sources/livesource.h"
#include "sources/photographsource.h"
#include "widgets/imagebutton.h"
#include "widgets/panel.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTimer>

namespace {

// The longest side a still is decoded at: more than any pane shows.
constexpr int STILL_SIDE = 4096;

} // namespace

ImageCanvas *MainWindow::modeCanvas() const
{
    return mode == ModeLive ? liveCanvas : currentCanvas;
}

ImageCanvas *MainWindow::createPaneCanvas()
{
    ImageCanvas *canvas = createImageCanvas(false);
    // The overlay painter goes with its canvas, which goes with its still.
    OSDProcessor *osd = osdProcessors.take(canvas);
    osd->setParent(canvas);
    osd->setBrightnessReadout(liveSource);
    return canvas;
}

void MainWindow::createCompareView()
{
    compareView = new CompareView(
        liveCanvas, [this] { return createPaneCanvas(); }, this);
    canvasStack->addWidget(compareView);
    connect(compareView, &CompareView::activeCanvasChanged, this,
            &MainWindow::compareCanvasChanged);
    connect(compareView, &CompareView::paneCountChanged, this, &MainWindow::compareLayoutChanged);
    connect(compareView, &CompareView::pictureDropped, this, &MainWindow::loadStill);

    snapshotStrip = new SnapshotStrip(compareView);
    snapshotStrip->setFixedHeight(60);
    compareView->setFooter(snapshotStrip);
    connect(snapshotStrip, &SnapshotStrip::chosen, this,
            [this](const QString &path) { loadStill(path, -1); });
    // A new snapshot shows in the strip.
    auto *watcher = new QFileSystemWatcher(this);
    auto *relist = new QTimer(this);
    relist->setSingleShot(true);
    relist->setInterval(300);
    connect(watcher, &QFileSystemWatcher::directoryChanged, relist,
            QOverload<>::of(&QTimer::start));
    auto listSnapshots = [this, watcher] {
        if (compareView->paneCount() == 1)
            return;
        const QString folder = Config::snapshotPath();
        if (!watcher->directories().contains(folder)) {
            if (!watcher->directories().isEmpty())
                watcher->removePaths(watcher->directories());
            if (!folder.isEmpty() && QDir(folder).exists())
                watcher->addPath(folder);
        }
        snapshotStrip->setFolder(folder);
    };
    connect(relist, &QTimer::timeout, this, listSnapshots);
    // Listed at once when the view splits; changes of the folder wait for the burst to end.
    connect(compareView, &CompareView::paneCountChanged, this, [listSnapshots](int panes) {
        if (panes > 1)
            listSnapshots();
    });
}

void MainWindow::compare()
{
    closeToolWindow();
    if (mode != ModeLive)
        return;
    compareView->nextLayout();
}

void MainWindow::hold()
{
    closeToolWindow();
    if (mode != ModeLive)
        return;
    // Without a camera the live pane shows only the start picture or the notice.
    if (!liveSource->isExist()) {
        flashNotice(tr("The camera is not connected, so there is nothing to hold."));
        return;
    }
    if (compareView->hold() < 0)
        QMessageBox::critical(this, tr("Error"),
                              tr("The live picture has nothing to hold yet."));
}

void MainWindow::compareCanvasChanged(ImageCanvas *canvas)
{
    // A tool window works on the canvas it was opened for.
    closeToolWindow();
    if (mode != ModeLive)
        return;
    currentCanvas = canvas;
    mirrorCanvasState();
}

void MainWindow::compareLayoutChanged(int)
{
    layoutLiveBar();
    reposition();
}

void MainWindow::loadStill(const QString &path, int pane)
{
    stillLoader.start([this, path, pane] {
        const QImage picture =
            PhotographSource::loadPhotograph(path, QSize(STILL_SIDE, STILL_SIDE));
        // A snapshot's file is written as it is taken.
        const QDateTime taken = QFileInfo(path).lastModified();
        QMetaObject::invokeMethod(
            this,
            [this, path, pane, picture, taken] {
                if (picture.isNull()) {
                    QMessageBox::critical(this, tr("Error"),
                                          tr("The picture \"%1\" cannot be shown.")
                                              .arg(QDir::toNativeSeparators(path)));
                    return;
                }
                if (mode != ModeLive)
                    return;
                compareView->placeStill(pane, picture, taken);
            },
            Qt::QueuedConnection);
    });
}
