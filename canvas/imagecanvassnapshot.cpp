#include "canvas/imagecanvas.h"

#include "canvas/osdprocessor.h"
#include "canvas/timestampedname.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

// Snapshots: the processed picture saved as a JPEG file named by its local time, once per
// command or every snapshotInterval seconds. A second picture of the same second gets the
// suffix _2, then _3, and so on, so that no snapshot replaces another.

namespace {

// An empty folder name is no folder (QDir would take it for the working folder).
bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Serialises the choice of a free name with the file's rename into place, across canvases.
QMutex namingLock;

} // namespace

QString ImageCanvas::saveSnapshot(const QImage &picture, const QString &folder,
                                  const QDateTime &time)
{
    // Encoded first, so that the file is written in one go and nothing half-made is named.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, QByteArrayLiteral("jpg"));
        writer.setQuality(100);
        if (!writer.write(picture))
            return QString();
    }
    QMutexLocker locker(&namingLock);
    // The snapshot appears only whole, so its name is chosen, not claimed by an empty file.
    const QString path =
        TimestampedName::firstFree(folder, TimestampedName::stem(time), QStringLiteral("jpg"));
    // A temporary file in the same folder, renamed into place once complete: the snapshot is
    // whole or absent, also on a full disk. Unbuffered, because a buffered QSaveFile takes a
    // short write at its flush for success and commits the truncated file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(jpeg) != jpeg.size() || !file.commit())
        return QString();
    return path;
}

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

bool ImageCanvas::snapshotDue() const
{
    if (!snapshotActive || !isFolder(snapshotDirectory))
        return false;
    if (!continuousSnapshot)
        return true;
    const quint64 second = quint64(snapshotTimer.elapsed()) / 1000;
    return second - lastSnapshotSecond >= snapshotInterval || second >= snapshotDuration;
}

void ImageCanvas::takeDueSnapshot(const QImage &result)
{
    if (!snapshotActive || !isFolder(snapshotDirectory))
        return;
    const QDateTime now = QDateTime::currentDateTime();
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
    if (saveSnapshot(result, snapshotDirectory, now).isEmpty()) {
        // No flash for a picture that was not saved; the window says so.
        emit snapshotFailed(snapshotDirectory);
        return;
    }
    notifySnapshot();
}

void ImageCanvas::notifySnapshot()
{
    if (osd)
        osd->osdSnapshot();
}
