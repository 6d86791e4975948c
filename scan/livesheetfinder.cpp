/*
 * Passes frames to a detector that runs in a worker thread's event loop. offerFrame turns away
 * frames that come too early or during a detection and queues the others as calls on the tracker.
 * reset is queued the same way, so it takes effect after a detection queued before it and the
 * detector is used on one thread only.
 */
#include "scan/livesheetfinder.h"

#include <QMutexLocker>
#include <QThread>

namespace {

// The detector of the worker thread, owned by it.
class SheetTracker : public QObject
{
public:
    PageDetector detector;
};

} // namespace

LiveSheetFinder::LiveSheetFinder(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<PageOutline>();
    worker = new QThread(this);
    tracker = new SheetTracker;
    tracker->moveToThread(worker);
    connect(worker, &QThread::finished, tracker, &QObject::deleteLater);
    worker->start();
}

LiveSheetFinder::~LiveSheetFinder()
{
    worker->quit();
    // A detection still running uses this object's members, so they must outlive it.
    worker->wait();
}

bool LiveSheetFinder::offerFrame(const QImage &frame)
{
    if (frame.isNull() || busy.load())
        return false;
    {
        QMutexLocker locker(&intervalLock);
        // 1000 / 4 is 250 ms: a frame 249 ms after the last one taken is refused.
        if (sinceLast.isValid() && sinceLast.elapsed() < 1000 / detectionsPerSecond)
            return false;
        sinceLast.start();
    }
    busy.store(true);
    auto *sheetTracker = static_cast<SheetTracker *>(tracker);
    QMetaObject::invokeMethod(
        tracker,
        [this, sheetTracker, frame] {
            const PageOutline outline = sheetTracker->detector.track(frame);
            busy.store(false);
            emit outlineFound(outline, frame.size());
        },
        Qt::QueuedConnection);
    return true;
}

void LiveSheetFinder::reset()
{
    auto *sheetTracker = static_cast<SheetTracker *>(tracker);
    QMetaObject::invokeMethod(
        tracker, [sheetTracker] { sheetTracker->detector.reset(); }, Qt::QueuedConnection);
}
