#include "sources/platform/moviecompactor.h"

#include "app/logging.h"
#include "sources/platform/gstreamertools.h"
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gst/gst.h>

#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The hidden files of a rewrite: its copy and the muxer's scratch file for the media data.
const QRegularExpression leftoverName(QStringLiteral("^\\..+\\.mov\\.(compact|mdat)$"));
// How long finishPending() waits for the worker to drop the rewrites it cancelled.
const int dropMillis = 2000;

GstElement *makeElement(const char *factory)
{
    return GStreamerTools::makeElement(factory, "MovieCompactor");
}

QString errorText(GstMessage *message)
{
    return GStreamerTools::errorText(message);
}

// Demuxed pads go to the queue of their kind.
void linkDemuxedPad(GstElement *, GstPad *pad, gpointer data)
{
    auto *queues = static_cast<GstElement **>(data);
    gchar *name = gst_pad_get_name(pad);
    GstElement *queue = g_str_has_prefix(name, "video_")   ? queues[0]
                        : g_str_has_prefix(name, "audio_") ? queues[1]
                                                           : nullptr;
    g_free(name);
    if (!queue)
        return;
    const GstOwned<GstPad> sink(gst_element_get_static_pad(queue, "sink"));
    if (!gst_pad_is_linked(sink.get()))
        gst_pad_link(pad, sink.get());
}

// The path of a file in a folder spelt one way only, so that two names of the same file match:
// the folder's canonical path (when it exists) and the file's name.
QString spelledOneWay(const QString &path)
{
    const QFileInfo file(path);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(file.absolutePath()) : folder) + QLatin1Char('/') +
           file.fileName();
}

QString hiddenBeside(const QFileInfo &movie, const char *suffix)
{
    return movie.dir().filePath(QStringLiteral(".") + movie.fileName() + QLatin1String(suffix));
}

// Fills pipeline with the stream copy of the movie from into to, through the muxer's scratch
// file, with sound when sound; queues receives the queues that the demuxer's pads go to (they
// must outlive the pipeline). False when an element is missing or the copy does not link.
bool buildCopy(GstElement *pipeline, const QByteArray &from, const QByteArray &to,
               const QByteArray &scratch, bool sound, GstElement *queues[2])
{
    GstElement *source = makeElement("filesrc");
    GstElement *demuxer = makeElement("qtdemux");
    GstElement *videoQueue = makeElement("queue");
    GstElement *audioQueue = sound ? makeElement("queue") : nullptr;
    GstElement *muxer = makeElement("qtmux");
    GstElement *sink = makeElement("filesink");
    const bool made =
        sound ? GStreamerTools::addAll(pipeline,
                                       {source, demuxer, videoQueue, audioQueue, muxer, sink})
              : GStreamerTools::addAll(pipeline, {source, demuxer, videoQueue, muxer, sink});
    if (!made)
        return false;
    queues[0] = videoQueue;
    queues[1] = audioQueue;
    g_object_set(source, "location", from.constData(), nullptr);
    g_object_set(muxer, "faststart", TRUE, "faststart-file", scratch.constData(), nullptr);
    g_object_set(sink, "location", to.constData(), nullptr);
    g_signal_connect(demuxer, "pad-added", G_CALLBACK(linkDemuxedPad), queues);
    // The demuxer reads the file in its own order, and the muxer waits for both streams: where
    // sound and picture lie far apart in the file (frames held from the press before the
    // microphone started), a bounded queue would fill and stall the copy for good.
    for (GstElement *queue : {videoQueue, audioQueue}) {
        if (queue)
            g_object_set(queue, "max-size-buffers", 0u, "max-size-bytes", 0u, "max-size-time",
                         guint64(0), nullptr);
    }
    return gst_element_link(source, demuxer) &&
           gst_element_link_pads(videoQueue, "src", muxer, "video_%u") &&
           (!sound || gst_element_link_pads(audioQueue, "src", muxer, "audio_%u")) &&
           gst_element_link(muxer, sink);
}

// Plays the built copy of the movie at path to its end, in short steps so that cancelled ends
// it soon; true when it reached its end within timeoutMillis.
bool runCopy(GstElement *pipeline, const std::atomic<bool> &cancelled, qint64 timeoutMillis,
             const QString &path)
{
    const GstOwned<GstBus> bus(gst_element_get_bus(pipeline));
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        const GstMessageOwned message(
            gst_bus_pop_filtered(bus.get(), GstMessageType(GST_MESSAGE_ERROR)));
        qCWarning(lcRecord) << "MovieCompactor: the movie could not be compacted"
                            << (message ? errorText(message.get()) : QStringLiteral("no start"));
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    GstMessageOwned message;
    while (!message && !cancelled && clock.elapsed() < timeoutMillis)
        message.reset(gst_bus_timed_pop_filtered(
            bus.get(), 100 * GST_MSECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    const bool complete = message && GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_EOS;
    if (message && !complete)
        qCWarning(lcRecord) << "MovieCompactor: the movie could not be compacted"
                            << errorText(message.get());
    else if (!message && !cancelled)
        qCWarning(lcRecord) << "MovieCompactor: the movie was not compacted in time" << path;
    return complete;
}

} // namespace

struct MovieCompactor::Job
{
    quint64 number = 0;
    QString path;
    QString compactPath;
    QString mediaPath;
    bool sound = false;
    std::atomic<bool> cancelled{false};
    // The movie as the rewrite found it: it is replaced only while it is still that file,
    // unchanged.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified = {};
};

MovieCompactor &MovieCompactor::shared()
{
    static MovieCompactor compactor;
    return compactor;
}

MovieCompactor::MovieCompactor()
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    worker = std::thread([this] { run(); });
}

MovieCompactor::~MovieCompactor()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
        for (const auto &job : queue)
            job->cancelled = true;
    }
    changed.notify_all();
    worker.join();
}

quint64 MovieCompactor::compact(const QString &path, bool withSound)
{
    auto job = std::make_shared<Job>();
    job->path = spelledOneWay(path);
    const QFileInfo movie(job->path);
    job->compactPath = hiddenBeside(movie, ".compact");
    job->mediaPath = hiddenBeside(movie, ".mdat");
    job->sound = withSound;
    quint64 number = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Nothing is queued once the process is ending: the crash-safe movie stays.
        if (stopping)
            return 0;
        number = job->number = ++lastQueued;
        queue.push_back(std::move(job));
    }
    changed.notify_all();
    return number;
}

void MovieCompactor::cancel(const QString &path)
{
    const QString absolute = spelledOneWay(path);
    bool any = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto &job : queue) {
            if (job->path == absolute && !job->cancelled) {
                job->cancelled = true;
                any = true;
            }
        }
    }
    if (any) {
        qCDebug(lcRecord) << "MovieCompactor: the rewrite of" << path
                          << "is dropped, the file is written anew";
        changed.notify_all();
    }
}

void MovieCompactor::removeLeftovers(const QString &folder)
{
    const QDir dir(folder);
    // Under the lock: a rewrite queued meanwhile could otherwise lose its copy.
    std::lock_guard<std::mutex> guard(lock);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!leftoverName.match(name).hasMatch())
            continue;
        const QString file = spelledOneWay(dir.filePath(name));
        bool ours = false;
        for (const auto &job : queue)
            ours = ours || job->compactPath == file || job->mediaPath == file;
        if (ours || QFileInfo(file).isSymLink())
            continue;
        if (QFile::remove(file))
            qCDebug(lcRecord) << "MovieCompactor: removed an unfinished rewrite" << file;
    }
}

bool MovieCompactor::wait(quint64 number, int millis)
{
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, std::chrono::milliseconds(std::max(0, millis)),
                            [&] { return lastDone >= number; });
}

bool MovieCompactor::finishPending(int millis)
{
    quint64 last = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        last = lastQueued;
    }
    if (wait(last, millis))
        return true;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const auto &job : queue) {
            if (job->number <= last)
                job->cancelled = true;
        }
    }
    qCWarning(lcRecord) << "MovieCompactor: movies not compacted in time stay crash-safe";
    changed.notify_all();
    wait(last, dropMillis);
    return false;
}

void MovieCompactor::setHeld(bool hold)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        held = hold;
    }
    changed.notify_all();
}

void MovieCompactor::run()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [this] { return stopping || !queue.empty(); });
            if (queue.empty())
                return;
            job = queue.front();
        }
        if (!job->cancelled)
            rewrite(*job);
        {
            std::lock_guard<std::mutex> guard(lock);
            queue.pop_front();
            lastDone = job->number;
        }
        changed.notify_all();
    }
}

void MovieCompactor::rewrite(Job &job)
{
    const QByteArray from = QFile::encodeName(job.path);
    const QByteArray to = QFile::encodeName(job.compactPath);
    const QByteArray scratch = QFile::encodeName(job.mediaPath);
    struct stat found = {};
    if (::stat(from.constData(), &found) != 0 || !S_ISREG(found.st_mode)) {
        qCWarning(lcRecord) << "MovieCompactor: the movie to compact is gone" << job.path;
        return;
    }
    job.device = found.st_dev;
    job.inode = found.st_ino;
    job.size = found.st_size;
    job.modified = found.st_mtim;

    GstElement *queues[2] = {nullptr, nullptr};
    bool complete = false;
    {
        const GstOwned<GstElement> pipeline(gst_pipeline_new("compaction"));
        if (buildCopy(pipeline.get(), from, to, scratch, job.sound, queues)) {
            // A copy runs at disk speed: a minute and a second for every 20 MB is ample.
            const qint64 timeoutMillis = (60 + qint64(found.st_size) / (20 * 1024 * 1024)) * 1000;
            complete = runCopy(pipeline.get(), job.cancelled, timeoutMillis, job.path);
        }
        // Down before the copy is read: the muxer's last writes reach it.
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    }
    QFile::remove(job.mediaPath);
    if (complete) {
        // Made durable before it replaces the crash-safe file.
        const int descriptor = ::open(to.constData(), O_RDONLY | O_CLOEXEC);
        complete =
            descriptor >= 0 && ::fsync(descriptor) == 0 && QFileInfo(job.compactPath).size() > 0;
        if (descriptor >= 0)
            ::close(descriptor);
    }
    if (complete)
        complete = replace(job);
    if (!complete)
        QFile::remove(job.compactPath);
}

bool MovieCompactor::replace(Job &job)
{
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return !held || job.cancelled || stopping; });
    if (job.cancelled)
        return false;
    const QByteArray from = QFile::encodeName(job.path);
    struct stat now = {};
    if (::stat(from.constData(), &now) != 0 || now.st_dev != job.device ||
        now.st_ino != job.inode || now.st_size != job.size ||
        now.st_mtim.tv_sec != job.modified.tv_sec || now.st_mtim.tv_nsec != job.modified.tv_nsec) {
        qCWarning(lcRecord) << "MovieCompactor: the movie changed while it was compacted, it"
                            << "stays as it is" << job.path;
        return false;
    }
    return ::rename(QFile::encodeName(job.compactPath).constData(), from.constData()) == 0;
}
