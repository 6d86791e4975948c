#pragma once

#include <QImage>
#include <QSemaphore>
#include <QThread>

#include <atomic>

class QString;
class ThumbnailWidget;

// The worker thread that makes the thumbnails of the strip, in list order, and hands each to its
// button on the GUI thread through a queued call. start() and stop() are called on the GUI
// thread; run() reads the strip's path and button lists, which the strip changes only after
// stop() has returned.
class ThumbnailLoader : public QThread
{
    Q_OBJECT

public:
    // The box every thumbnail fits within, keeping the picture's aspect ratio.
    static constexpr int THUMBNAIL_WIDTH = 56;
    static constexpr int THUMBNAIL_HEIGHT = 50;

    explicit ThumbnailLoader(ThumbnailWidget *widget);
    ~ThumbnailLoader() override;

    // Waits for a run still under way, clears the stop request and starts a new run.
    void start(QThread::Priority priority);
    // Asks the run under way to end after its current image and returns once it has ended; at
    // once when no run is under way.
    void stop();

    // The thumbnail of the picture at path: decoded at reduced size where the format allows and
    // smoothly scaled to fit within the thumbnail box. A null image when the picture does not
    // load, is too large to decode, or *cancel is set before the decode ends. Any thread.
    static QImage loadThumbnail(const QString &path, const std::atomic_bool *cancel = nullptr);

protected:
    // The loader thread.
    void run() override;

private:
    ThumbnailWidget *widget = nullptr;
    std::atomic<bool> stopRequested{false};
    QSemaphore runDone;
    // GUI thread only: a run has been started whose end stop() has not yet waited for.
    bool runPending = false;
};
