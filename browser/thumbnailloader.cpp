#include "browser/thumbnailloader.h"

#include "browser/thumbnailbutton.h"
#include "browser/thumbnailwidget.h"
#include "sources/photographsource.h"

#include <QString>

#include <algorithm>

ThumbnailLoader::ThumbnailLoader(ThumbnailWidget *widget) : QThread(widget), widget(widget) {}

ThumbnailLoader::~ThumbnailLoader()
{
    stop();
}

void ThumbnailLoader::start(QThread::Priority priority)
{
    // QThread::start() does nothing while the thread still runs, so the last run must be over.
    stop();
    stopRequested = false;
    runPending = true;
    QThread::start(priority);
}

void ThumbnailLoader::stop()
{
    stopRequested = true;
    if (runPending) {
        runDone.acquire();
        runPending = false;
    }
    // The run has released the semaphore; let the thread itself finish so it can start again.
    wait();
}

QImage ThumbnailLoader::loadThumbnail(const QString &path, const std::atomic_bool *cancel)
{
    // Decoded straight at about the thumbnail's size where the format can, turned upright.
    QImage thumbnail =
        PhotographSource::loadPhotograph(path, QSize(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT), cancel);
    if (thumbnail.isNull())
        return thumbnail;
    QSize fitted = thumbnail.size().scaled(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, Qt::KeepAspectRatio);
    // A very long, thin picture would round to no width or height at all.
    fitted = fitted.expandedTo(QSize(1, 1));
    // A small picture grows to the box.
    if (thumbnail.size() != fitted)
        thumbnail = thumbnail.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return thumbnail;
}

void ThumbnailLoader::run()
{
    const QStringList &paths = widget->filePaths;
    const QList<ThumbnailButton *> &buttons = widget->thumbnailButtons;
    const int count = std::min(paths.size(), buttons.size());
    for (int i = 0; i < count && !stopRequested; ++i) {
        // A stop also ends the decode under way, so that the GUI thread, which waits for the
        // run to end, never waits for a large picture.
        const QImage thumbnail = loadThumbnail(paths.at(i), &stopRequested);
        if (stopRequested)
            break;
        ThumbnailButton *button = buttons.at(i);
        // Runs on the GUI thread; dropped if the button is gone by then.
        QMetaObject::invokeMethod(
            button, [button, thumbnail] { button->setImage(thumbnail); }, Qt::QueuedConnection);
    }
    runDone.release();
}
