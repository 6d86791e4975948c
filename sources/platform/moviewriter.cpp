#include "sources/platform/moviewriter.h"

#include "app/logging.h"
#include "sources/platform/gstreamertools.h"
#include "sources/platform/moviecompactor.h"
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The movie's end of stream must reach the file within this time.
const GstClockTime finishTimeout = 10 * GST_SECOND;
// Starting the pipeline (opening the file and the microphone) must not take longer.
const GstClockTime startTimeout = 5 * GST_SECOND;
// How often the muxer rewrites the index at the head of the file: what a crash can lose.
const GstClockTime moovUpdatePeriod = GST_SECOND;
// Frames waiting for the encoder take at most this much memory, and at least this many frames.
const gsize queueBytes = 128 * 1024 * 1024;
const guint queueMinFrames = 3;
const guint queueMaxFrames = 8;
// A key frame about every second at the camera's rate, so that films seek fast.
const guint keyFrameInterval = 30;
// How often the watch thread looks at the header space left.
const qint64 reserveCheckMillis = 500;
// The header space left is trusted only once a file has been written for this long.
const qint64 rolloverSettleMillis = 2000;

bool haveElement(const char *name)
{
    GstElementFactory *factory = gst_element_factory_find(name);
    if (!factory)
        return false;
    gst_object_unref(factory);
    return true;
}

GstElement *makeElement(const char *factory)
{
    return GStreamerTools::makeElement(factory, "MovieWriter");
}

QString errorText(GstMessage *message)
{
    return GStreamerTools::errorText(message);
}

// Whether an error message says that the disk is full.
bool isNoSpace(GstMessage *message)
{
    GError *error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    const bool full = g_error_matches(error, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NO_SPACE_LEFT);
    g_clear_error(&error);
    return full;
}

// Copies everything of descriptor into a new file at path, renamed into place only once whole.
bool copyWhole(int descriptor, const QString &path)
{
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(descriptor, chunk.data(), size_t(chunk.size()), offset);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (target.write(chunk.constData(), got) != got)
            return false;
        offset += got;
    }
    return target.commit();
}

qint64 wallNanos()
{
    return qint64(g_get_real_time()) * 1000;
}

} // namespace

// One movie file and the pipeline that writes it.
struct MovieWriter::File
{
    GstElement *pipeline = nullptr;
    GstElement *videoSource = nullptr;
    GstElement *audioSource = nullptr;
    GstElement *muxer = nullptr;
    GstBus *bus = nullptr;
    GstClock *clock = nullptr;
    GstBufferPool *pool = nullptr;
    GstVideoInfo info;
    QString path;
    // The file, open for reading from its start to its end, so that it can still be saved when
    // it or its folder is deleted while it is written; -1 when it could not be opened.
    int keptDescriptor = -1;
    // Started when the file starts writing.
    QElapsedTimer age;
    bool sound = false;
    std::atomic<bool> failed{false};

    // The time base, set by the audio thread at the first sample (or by the frame thread at the
    // first frame without sound) and read by the frame thread.
    std::mutex timeLock;
    bool timeBaseValid = false;
    // The time base was fixed by the recording's given start.
    bool startsAtGivenTime = false;
    // Recording time = wall-clock time + offset, in nanoseconds.
    qint64 offset = 0;
    // Nothing earlier than this goes into the file.
    qint64 firstTime = 0;
    qint64 lastFrameTime = -1;

    // The pipeline's running time now.
    qint64 runningNow() const
    {
        return qint64(gst_clock_get_time(clock)) - qint64(gst_element_get_base_time(pipeline));
    }

    ~File()
    {
        if (pipeline) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_element_get_state(pipeline, nullptr, nullptr, GST_CLOCK_TIME_NONE);
        }
        if (pool) {
            gst_buffer_pool_set_active(pool, FALSE);
            gst_object_unref(pool);
        }
        if (bus)
            gst_object_unref(bus);
        if (pipeline)
            gst_object_unref(pipeline);
        if (clock)
            gst_object_unref(clock);
        if (keptDescriptor >= 0)
            ::close(keptDescriptor);
    }
};

MovieWriter::MovieWriter()
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
}

MovieWriter::~MovieWriter()
{
    finish();
}

void MovieWriter::setFailureHandler(std::function<void()> handler)
{
    failureHandler = std::move(handler);
}

void MovieWriter::setRescueFolder(const QString &folder)
{
    rescueFolder = folder;
}

void MovieWriter::setReservedSeconds(int seconds)
{
    reservedSeconds = std::max(2, seconds);
}

bool MovieWriter::start(const QString &path, const QSize &size, const CameraMicrophone &mic,
                        qint64 startMicros)
{
    finish();
    failed = false;
    noSpace = false;
    rescued = false;
    lastCompaction = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        saved.clear();
    }
    queued = 0;
    dropped = 0;
    stopWatching = false;
    if (size.width() <= 0 || size.height() <= 0) {
        qCDebug(lcRecord) << "MovieWriter: no frame size";
        return false;
    }
    // Rewrites that a killed process left behind in the folder go; the ones under way here stay.
    MovieCompactor::shared().removeLeftovers(QFileInfo(path).absolutePath());
    frameSize = size;
    microphone = mic;
    startNanos = startMicros > 0 ? std::min(startMicros * 1000, wallNanos()) : 0;
    std::unique_ptr<File> file = openFile(path);
    if (!file)
        return false;
    {
        std::lock_guard<std::mutex> guard(lock);
        current = std::move(file);
    }
    recording = true;
    watcher = std::thread([this] { watch(); });
    return true;
}

std::unique_ptr<MovieWriter::File> MovieWriter::openFile(const QString &path)
{
    // Audio streaming thread: the first microphone sample fixes the time base.
    GstPadProbeCallback firstSound = [](GstPad *, GstPadProbeInfo *info,
                                        gpointer data) -> GstPadProbeReturn {
        auto *file = static_cast<File *>(data);
        GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (!buffer)
            return GST_PAD_PROBE_OK;
        const qint64 now = file->runningNow();
        std::lock_guard<std::mutex> guard(file->timeLock);
        // A movie that starts at a given moment has its time base already.
        if (file->timeBaseValid)
            return GST_PAD_PROBE_REMOVE;
        file->offset = now - wallNanos();
        file->firstTime = GST_BUFFER_PTS_IS_VALID(buffer) ? qint64(GST_BUFFER_PTS(buffer)) : now;
        file->timeBaseValid = true;
        return GST_PAD_PROBE_REMOVE;
    };
    const char *audioEncoder = haveElement("avenc_aac") ? "avenc_aac" : "voaacenc";
    bool withSound = microphone.isValid();
    if (!withSound)
        qCDebug(lcRecord) << "MovieWriter: no camera microphone, the movie has no sound";

    // A recording that starts within the second of an earlier one of the same folder takes its
    // name and replaces it. The earlier movie's rewrite, should it still be queued or under way,
    // is cancelled rather than waited for: the file it would replace is about to be truncated
    // and written anew, so its movie is gone in any case, and waiting would hold this start for
    // the length of a copy. Let run, it would rename the earlier movie over this one.
    MovieCompactor::shared().cancel(path);
    for (;;) {
        auto file = std::make_unique<File>();
        file->path = path;
        file->pipeline = gst_pipeline_new("recording");
        // The wall clock as the pipeline's clock: the microphone's samples are slaved to it, so
        // sound and picture, which is stamped from the wall clock, keep in step.
        file->clock = GST_CLOCK(
            g_object_new(GST_TYPE_SYSTEM_CLOCK, "clock-type", GST_CLOCK_TYPE_REALTIME, nullptr));
        gst_object_ref_sink(file->clock);
        gst_pipeline_use_clock(GST_PIPELINE(file->pipeline), file->clock);
        file->bus = gst_element_get_bus(file->pipeline);

        GstElement *source = makeElement("appsrc");
        GstElement *convert = makeElement("videoconvert");
        GstElement *i420 = makeElement("capsfilter");
        GstElement *encodeQueue = makeElement("queue");
        GstElement *encoder = makeElement("x264enc");
        GstElement *parser = makeElement("h264parse");
        GstElement *videoQueue = makeElement("queue");
        GstElement *muxer = makeElement("qtmux");
        GstElement *sink = makeElement("filesink");
        GstElement *videoElements[] = {source, convert,    i420,  encodeQueue, encoder,
                                       parser, videoQueue, muxer, sink};
        bool complete = true;
        for (GstElement *element : videoElements) {
            if (element)
                gst_bin_add(GST_BIN(file->pipeline), element);
            else
                complete = false;
        }
        if (!complete)
            return nullptr;

        gst_video_info_set_format(
            &file->info, pixelLayout == LayoutBgrx ? GST_VIDEO_FORMAT_BGRx : GST_VIDEO_FORMAT_RGB,
            guint(frameSize.width()), guint(frameSize.height()));
        file->info.fps_n = 0;
        file->info.fps_d = 1;
        GstCaps *rgbCaps = gst_video_info_to_caps(&file->info);
        g_object_set(source, "caps", rgbCaps, "is-live", TRUE, "format", GST_FORMAT_TIME,
                     "do-timestamp", FALSE, "block", FALSE, "max-bytes", guint64(0), nullptr);
        g_object_set(convert, "n-threads", guint(std::max(1u, g_get_num_processors())), nullptr);
        GstCaps *i420Caps = gst_caps_from_string("video/x-raw,format=I420");
        g_object_set(i420, "caps", i420Caps, nullptr);
        gst_caps_unref(i420Caps);
        g_object_set(encodeQueue, "max-size-buffers", 2u, "max-size-bytes", 0u, "max-size-time",
                     guint64(0), nullptr);
        gst_util_set_object_arg(G_OBJECT(encoder), "speed-preset", "ultrafast");
        gst_util_set_object_arg(G_OBJECT(encoder), "tune", "zerolatency");
        const guint kbps = std::clamp(
            guint(qint64(frameSize.width()) * frameSize.height() * 3 / 1000), 1000u, 40000u);
        g_object_set(encoder, "key-int-max", keyFrameInterval, "bitrate", kbps, nullptr);
        g_object_set(muxer, "reserved-max-duration", guint64(reservedSeconds) * GST_SECOND,
                     "reserved-moov-update-period", moovUpdatePeriod, nullptr);
        const QByteArray location = QFile::encodeName(path);
        g_object_set(sink, "location", location.constData(), "sync", FALSE, "async", FALSE,
                     nullptr);
        complete = gst_element_link_many(source, convert, i420, encodeQueue, encoder, parser,
                                         videoQueue, nullptr) &&
                   gst_element_link_pads(videoQueue, "src", muxer, "video_%u") &&
                   gst_element_link(muxer, sink);

        if (complete && withSound) {
            GstElement *mic = gst_device_create_element(
                static_cast<GstDevice *>(microphone.device.get()), nullptr);
            GstElement *micQueue = makeElement("queue");
            GstElement *audioConvert = makeElement("audioconvert");
            GstElement *resample = makeElement("audioresample");
            GstElement *mono = makeElement("capsfilter");
            GstElement *aac = makeElement(audioEncoder);
            GstElement *aacParser = makeElement("aacparse");
            GstElement *audioQueue = makeElement("queue");
            GstElement *audioElements[] = {mic,  micQueue, audioConvert, resample,
                                           mono, aac,      aacParser,    audioQueue};
            bool audioComplete = true;
            for (GstElement *element : audioElements) {
                if (element)
                    gst_bin_add(GST_BIN(file->pipeline), element);
                else
                    audioComplete = false;
            }
            if (audioComplete) {
                GstCaps *monoCaps = gst_caps_from_string(
                    "audio/x-raw,rate=44100,channels=1,channel-mask=(bitmask)0x0");
                g_object_set(mono, "caps", monoCaps, nullptr);
                gst_caps_unref(monoCaps);
                audioComplete = gst_element_link_many(mic, micQueue, audioConvert, resample, mono,
                                                      aac, aacParser, audioQueue, nullptr) &&
                                gst_element_link_pads(audioQueue, "src", muxer, "audio_%u");
            }
            if (audioComplete) {
                file->audioSource = mic;
                file->sound = true;
                GstPad *pad = gst_element_get_static_pad(mic, "src");
                gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, firstSound, file.get(), nullptr);
                gst_object_unref(pad);
            } else {
                complete = false;
            }
        }
        gst_caps_unref(rgbCaps);

        if (complete) {
            file->videoSource = source;
            file->muxer = muxer;
            const guint frames =
                guint(std::clamp(gsize(queueBytes / std::max<gsize>(1, file->info.size)),
                                 gsize(queueMinFrames), gsize(queueMaxFrames)));
            file->pool = gst_video_buffer_pool_new();
            GstStructure *config = gst_buffer_pool_get_config(file->pool);
            GstCaps *caps = gst_video_info_to_caps(&file->info);
            gst_buffer_pool_config_set_params(config, caps, guint(file->info.size), 0, frames);
            gst_caps_unref(caps);
            complete = gst_buffer_pool_set_config(file->pool, config) &&
                       gst_buffer_pool_set_active(file->pool, TRUE);
        }

        QString reason = QStringLiteral("cannot link the recording pipeline");
        // Only the first file of a recording starts at the given moment; a rollover's file
        // starts when it is opened.
        if (complete && startNanos > 0 && !current) {
            // The pipeline's running time is wall-clock time since the start, so the sound,
            // stamped in running time, lands where it was heard.
            gst_element_set_start_time(file->pipeline, GST_CLOCK_TIME_NONE);
            gst_element_set_base_time(file->pipeline, GstClockTime(startNanos));
            file->offset = -startNanos;
            file->firstTime = 0;
            file->timeBaseValid = true;
            file->startsAtGivenTime = true;
        }
        if (complete) {
            GstStateChangeReturn change = gst_element_set_state(file->pipeline, GST_STATE_PLAYING);
            if (change != GST_STATE_CHANGE_FAILURE)
                change = gst_element_get_state(file->pipeline, nullptr, nullptr, startTimeout);
            if (change == GST_STATE_CHANGE_FAILURE || change == GST_STATE_CHANGE_ASYNC) {
                complete = false;
                reason = QStringLiteral("the recording pipeline does not start");
                GstMessage *message =
                    gst_bus_pop_filtered(file->bus, GstMessageType(GST_MESSAGE_ERROR));
                if (message) {
                    reason = errorText(message);
                    gst_message_unref(message);
                }
            }
        }
        if (complete) {
            file->keptDescriptor = ::open(location.constData(), O_RDONLY | O_CLOEXEC);
            file->age.start();
            return file;
        }

        file.reset();
        if (!withSound) {
            qCWarning(lcRecord) << "MovieWriter: cannot record to" << path << reason;
            return nullptr;
        }
        qCWarning(lcRecord) << "MovieWriter: the camera microphone does not start, the movie has no sound"
                 << reason;
        withSound = false;
    }
}

void MovieWriter::setPixelLayout(PixelLayout layout)
{
    pixelLayout = layout;
}

bool MovieWriter::appendFrame(const unsigned char *rgb, int width, int height, qint64 arrivalMicros,
                              int waitMillis)
{
    std::lock_guard<std::mutex> guard(lock);
    File *file = current.get();
    if (!file || !rgb || file->failed || width != frameSize.width() ||
        height != frameSize.height()) {
        ++dropped;
        return false;
    }

    qint64 time = 0;
    {
        std::lock_guard<std::mutex> timeGuard(file->timeLock);
        if (!file->timeBaseValid) {
            if (file->sound) {
                // The file starts at the first microphone sample.
                ++dropped;
                return false;
            }
            file->offset = std::max(file->runningNow() - wallNanos(), -arrivalMicros * 1000);
            file->firstTime = 0;
            file->timeBaseValid = true;
        }
        time = arrivalMicros * 1000 + file->offset;
        // A movie that starts at a given moment shows its first frame from that moment on.
        if (file->startsAtGivenTime && file->lastFrameTime < 0 && time >= 0)
            time = 0;
        if (time < file->firstTime || time <= file->lastFrameTime) {
            ++dropped;
            return false;
        }
    }

    GstBuffer *buffer = nullptr;
    GstBufferPoolAcquireParams params = {};
    params.flags = GST_BUFFER_POOL_ACQUIRE_FLAG_DONTWAIT;
    GstFlowReturn acquired = gst_buffer_pool_acquire_buffer(file->pool, &buffer, &params);
    for (QElapsedTimer waited; acquired != GST_FLOW_OK && waitMillis > 0;) {
        if (!waited.isValid())
            waited.start();
        if (waited.elapsed() >= waitMillis || file->failed)
            break;
        g_usleep(2000);
        acquired = gst_buffer_pool_acquire_buffer(file->pool, &buffer, &params);
    }
    if (acquired != GST_FLOW_OK || !buffer) {
        // Every buffer is still on its way to the encoder: it is behind, the frame is dropped.
        ++dropped;
        return false;
    }
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &file->info, buffer, GST_MAP_WRITE)) {
        gst_buffer_unref(buffer);
        ++dropped;
        return false;
    }
    auto *target = static_cast<guint8 *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const size_t rowBytes = size_t(width) * (pixelLayout == LayoutBgrx ? 4 : 3);
    if (stride == int(rowBytes)) {
        std::memcpy(target, rgb, rowBytes * size_t(height));
    } else {
        for (int row = 0; row < height; ++row)
            std::memcpy(target + size_t(row) * size_t(stride), rgb + size_t(row) * rowBytes,
                        rowBytes);
    }
    gst_video_frame_unmap(&frame);
    GST_BUFFER_PTS(buffer) = GstClockTime(time);
    GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DURATION(buffer) = GST_CLOCK_TIME_NONE;
    if (gst_app_src_push_buffer(GST_APP_SRC(file->videoSource), buffer) != GST_FLOW_OK) {
        ++dropped;
        return false;
    }
    {
        std::lock_guard<std::mutex> timeGuard(file->timeLock);
        file->lastFrameTime = time;
    }
    ++queued;
    return true;
}

bool MovieWriter::finish()
{
    stopWatching = true;
    if (watcher.joinable())
        watcher.join();
    std::unique_ptr<File> file;
    {
        std::lock_guard<std::mutex> guard(lock);
        file = std::move(current);
    }
    recording = false;
    if (!file)
        return false;
    return closeFile(std::move(file)) && !failed;
}

bool MovieWriter::closeFile(std::unique_ptr<File> file)
{
    bool complete = false;
    if (!file->failed) {
        gst_app_src_end_of_stream(GST_APP_SRC(file->videoSource));
        if (file->audioSource)
            gst_element_send_event(file->audioSource, gst_event_new_eos());
        GstMessage *message = gst_bus_timed_pop_filtered(
            file->bus, finishTimeout, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
            complete = true;
        } else if (message) {
            qCWarning(lcRecord) << "MovieWriter: the movie could not be completed" << errorText(message);
        } else {
            qCWarning(lcRecord) << "MovieWriter: the movie was not completed in time" << file->path;
        }
        if (message)
            gst_message_unref(message);
    }
    const int descriptor = file->keptDescriptor;
    file->keptDescriptor = -1;
    const QString path = file->path;
    const bool sound = file->sound;
    // The pipeline goes down first: the muxer's last writes reach the file.
    file.reset();
    const QString place = keepWhole(descriptor, path);
    if (descriptor >= 0)
        ::close(descriptor);
    // A cleanly finished movie gives the space reserved for its crash-safe index back, later,
    // on the compactor's thread: the movie is whole and playable as it is.
    if (complete && !place.isEmpty() && QFileInfo(place).isFile())
        lastCompaction = MovieCompactor::shared().compact(place, sound);
    {
        std::lock_guard<std::mutex> guard(lock);
        saved << place;
    }
    return complete && !place.isEmpty();
}

QString MovieWriter::keepWhole(int descriptor, const QString &path)
{
    struct stat ours = {};
    if (descriptor < 0 || ::fstat(descriptor, &ours) != 0)
        return QFileInfo::exists(path) ? path : QString();
    struct stat onDisk = {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &onDisk) == 0 && onDisk.st_dev == ours.st_dev &&
        onDisk.st_ino == ours.st_ino)
        return path;
    rescued = true;
    // Deleted while it was written: the data lives on in the open file. It goes into its own
    // folder made again, or else the rescue folder, under a name that replaces nothing.
    const QFileInfo info(path);
    QStringList folders{info.absolutePath()};
    if (!rescueFolder.isEmpty())
        folders << rescueFolder;
    for (const QString &folder : qAsConst(folders)) {
        if (!QDir().mkpath(folder))
            continue;
        const QDir dir(folder);
        QString target = dir.filePath(info.fileName());
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = dir.filePath(info.completeBaseName() + QStringLiteral("_%1.").arg(n) +
                                  info.suffix());
        if (copyWhole(descriptor, target)) {
            qCWarning(lcRecord) << "MovieWriter: the movie's file was deleted while it was"
                                << "written; saved it to" << target;
            return target;
        }
    }
    qCWarning(lcRecord) << "MovieWriter: the movie's file was deleted and could not be saved"
                        << path;
    return QString();
}

void MovieWriter::watch()
{
    qint64 sinceCheck = 0;
    while (!stopWatching) {
        File *file = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            file = current.get();
        }
        // Only this thread replaces the current file while it runs, so file stays valid here.
        GstMessage *message = gst_bus_timed_pop_filtered(file->bus, 100 * GST_MSECOND,
                                                         GstMessageType(GST_MESSAGE_ERROR));
        if (message) {
            if (!file->failed && isNoSpace(message))
                noSpace = true;
            if (!file->failed)
                reportFailure(file, errorText(message));
            gst_message_unref(message);
        }
        sinceCheck += 100;
        if (file->failed || sinceCheck < reserveCheckMillis)
            continue;
        sinceCheck = 0;
        // The muxer's estimate of the space left settles only after it has written for a while.
        if (file->age.elapsed() < rolloverSettleMillis)
            continue;
        guint64 remaining = GST_CLOCK_TIME_NONE;
        g_object_get(file->muxer, "reserved-duration-remaining", &remaining, nullptr);
        const guint64 margin = std::clamp(guint64(reservedSeconds) * GST_SECOND / 10,
                                          guint64(GST_SECOND), guint64(300 * GST_SECOND));
        if (remaining != GST_CLOCK_TIME_NONE && remaining < margin)
            rollOver();
    }
}

void MovieWriter::reportFailure(File *file, const QString &reason)
{
    file->failed = true;
    const bool first = !failed.exchange(true);
    qCWarning(lcRecord) << "MovieWriter: recording failed" << file->path << reason;
    if (first && failureHandler)
        failureHandler();
}

void MovieWriter::rollOver()
{
    File *old = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        old = current.get();
    }
    const QFileInfo oldInfo(old->path);
    const QString stem =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    QString path = oldInfo.dir().filePath(stem + QStringLiteral(".mov"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = oldInfo.dir().filePath(stem + QStringLiteral("_%1.mov").arg(n));
    qCDebug(lcRecord) << "MovieWriter: header space runs low, going on in" << path;
    std::unique_ptr<File> next = openFile(path);
    if (!next) {
        reportFailure(old, QStringLiteral("cannot open the next file"));
        return;
    }
    std::unique_ptr<File> finished;
    {
        std::lock_guard<std::mutex> guard(lock);
        finished = std::move(current);
        current = std::move(next);
    }
    closeFile(std::move(finished));
}

bool MovieWriter::hasSound() const
{
    std::lock_guard<std::mutex> guard(lock);
    return current && current->sound;
}

bool MovieWriter::hasTimeBase() const
{
    std::lock_guard<std::mutex> guard(lock);
    if (!current)
        return false;
    std::lock_guard<std::mutex> timeGuard(current->timeLock);
    return current->timeBaseValid;
}

bool MovieWriter::waitForCompaction(int millis) const
{
    return MovieCompactor::shared().wait(lastCompaction.load(), millis);
}

QStringList MovieWriter::savedPaths() const
{
    std::lock_guard<std::mutex> guard(lock);
    return saved;
}

QString MovieWriter::currentPath() const
{
    std::lock_guard<std::mutex> guard(lock);
    return current ? current->path : QString();
}
