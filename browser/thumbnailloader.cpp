#include "browser/thumbnailloader.h"

#include "sources/photographsource.h"

#include <QString>

ThumbnailLoader::ThumbnailLoader(QObject *parent) : QThread(parent) {}

ThumbnailLoader::~ThumbnailLoader()
{
    stop();
}

void ThumbnailLoader::start(const QStringList &list, QThread::Priority priority)
{
    // QThread::start() does nothing while the thread still runs, so the last run must be over.
    stop();
    paths = list;
    stopRequested = false;
    QThread::start(priority);
}

void ThumbnailLoader::stop()
{
    stopRequested = true;
    wait();
    // Whatever the ended run has still queued belongs to no run that counts.
    ++runNumber;
}

QImage ThumbnailLoader::loadThumbnail(const QString &path, const std::atomic_bool *cancel,
                                      QString *problem)
{
    // Decoded straight at about the thumbnail's size where the format can, turned upright.
    PhotographSource::LoadResult result = PhotographSource::LoadFine;
    QImage thumbnail = PhotographSource::loadPhotograph(
        path, QSize(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT), cancel, problem ? &result : nullptr);
    if (problem)
        *problem = PhotographSource::loadProblem(result, path);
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
    // Read here only: the GUI thread changes both after stop() has waited for this run.
    const quint64 run = runNumber;
    for (int i = 0; i < paths.size() && !stopRequested; ++i) {
        // A stop also ends the decode under way, so that the GUI thread, which waits for the
        // run to end, never waits for a large picture.
        QString problem;
        const QImage thumbnail = loadThumbnail(paths.at(i), &stopRequested, &problem);
        if (stopRequested)
            break;
        // Runs on the GUI thread, where this object lives; dropped by Qt once it has gone.
        QMetaObject::invokeMethod(
            this, [this, run, i, thumbnail, problem] { deliver(run, i, thumbnail, problem); },
            Qt::QueuedConnection);
    }
}

void ThumbnailLoader::deliver(quint64 run, int index, const QImage &thumbnail,
                              const QString &problem)
{
    if (run == runNumber)
        emit thumbnailReady(index, thumbnail, problem);
}
