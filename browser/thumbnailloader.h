#pragma once

#include <QImage>
#include <QStringList>
#include <QThread>

#include <atomic>

class QString;

// The worker thread that makes the thumbnails of a list of paths, in list order, and hands each
// to whoever started the run through thumbnailReady() on the GUI thread. start() and stop() are
// called on the GUI thread; the run reads only its own copy of the list. A new list cancels the
// run under way, and no thumbnail of a cancelled run arrives.
class ThumbnailLoader : public QThread
{
    Q_OBJECT

public:
    // The box every thumbnail fits within, keeping the picture's aspect ratio.
    static constexpr int THUMBNAIL_WIDTH = 56;
    static constexpr int THUMBNAIL_HEIGHT = 50;

    explicit ThumbnailLoader(QObject *parent);
    // Cancels the run under way and waits for it.
    ~ThumbnailLoader() override;

    // Cancels the run under way, waits for it, and starts a run over paths.
    void start(const QStringList &paths, QThread::Priority priority = QThread::InheritPriority);
    // Asks the run under way to end, also inside the decode under way, and returns once it has
    // ended; at once when no run is under way. A thumbnail of that run still on its way is
    // dropped.
    void stop();

    // The thumbnail of the picture at path: decoded at reduced size where the format allows and
    // smoothly scaled to fit within the thumbnail box. A null image when the picture does not
    // load, is too large to decode, or *cancel is set before the decode ends. *problem, when
    // given, gets what is wrong with the file (empty when nothing is). Any thread.
    static QImage loadThumbnail(const QString &path, const std::atomic_bool *cancel = nullptr,
                                QString *problem = nullptr);

signals:
    // The thumbnail of entry index of the list of the current run; null when the picture could
    // not be decoded, with problem saying what is wrong with the file (empty when nothing is).
    void thumbnailReady(int index, const QImage &thumbnail, const QString &problem);

protected:
    // The loader thread.
    void run() override;

private:
    // A thumbnail of run number run, handed over on the GUI thread.
    void deliver(quint64 run, int index, const QImage &thumbnail, const QString &problem);

    // Written on the GUI thread only while no run is under way.
    QStringList paths;
    quint64 runNumber = 0;
    // Read by the run all along, also inside a decode; written on the GUI thread.
    std::atomic_bool stopRequested{false};
};
