#include "canvas/imagecanvas.h"

#include "canvas/osdprocessor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMutexLocker>

// Snapshots: the processed picture saved as a JPEG file named by its local time, once per
// command or every snapshotInterval seconds.

namespace {

// An empty folder name is no folder (QDir would take it for the working folder).
bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

void ImageCanvas::snapshot()
{
    QMutexLocker locker(&mutex);
    if (!isFolder(snapshotDirectory))
        return;
    snapshotActive = true;
    snapshotTimer.restart();
    lastSnapshotSecond = 0;
}

void ImageCanvas::stopSnapshot()
{
    QMutexLocker locker(&mutex);
    snapshotActive = false;
}

void ImageCanvas::takeDueSnapshot(const QImage &result)
{
    if (!snapshotActive || !isFolder(snapshotDirectory))
        return;
    const QString path = QDir(snapshotDirectory)
                             .filePath(QDateTime::currentDateTime().toString(
                                 QStringLiteral("yyyy-MM-dd_hh-mm-ss.jpg")));
    bool save = false;
    if (continuousSnapshot) {
        const quint64 second = quint64(snapshotTimer.elapsed()) / 1000;
        if (second - lastSnapshotSecond >= snapshotInterval) {
            save = true;
            lastSnapshotSecond = second;
        }
        if (second >= snapshotDuration)
            snapshotActive = false;
    } else {
        snapshotActive = false;
        save = true;
    }
    if (!save)
        return;
    if (QFile::exists(path))
        QFile::remove(path);
    QImageWriter writer(path);
    writer.setQuality(100);
    writer.write(result);
    notifySnapshot();
}

void ImageCanvas::notifySnapshot()
{
    if (osd)
        osd->osdSnapshot();
}
