#include "sources/platform/moviewriter.h"

#include "app/logging.h"
#include "canvas/timestampedname.h"
#include "sources/platform/gstreamertools.h"
#include "sources/platform/moviecompactor.h"
#include "sources/platform/sharedencode.h"
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <vector>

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
// How often the microphone's level is told.
const GstClockTime levelInterval = 100 * GST_MSECOND;
// How often the watch thread looks at the header space left.
const qint64 reserveCheckMillis = 500;
// The header space left is trusted only once a file has been written for this long.
const qint64 rolloverSettleMillis = 2000;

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

// The bus's sync handler of a file with sound, on the microphone's streaming thread: hands the
// level's messages to the handler (data) and passes every other message on to the bus.
GstBusSyncReply passLevel(GstBus *, GstMessage *message, gpointer data)
{
    const GstStructure *structure = gst_message_get_structure(message);
    if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ELEMENT || !structure ||
        !gst_structure_has_name(structure, "level"))
        return GST_BUS_PASS;
    const auto &handler = *static_cast<const std::function<void(double)> *>(data);
    const GValue *peaks = gst_structure_get_value(structure, "peak");
    // The level element still hands its channels over as a GValueArray.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    auto *channels = peaks && G_VALUE_HOLDS_BOXED(peaks)
                         ? static_cast<GValueArray *>(g_value_get_boxed(peaks))
                         : nullptr;
    if (channels && channels->n_values > 0 && handler)
        handler(g_value_get_double(&channels->values[0]));
    G_GNUC_END_IGNORE_DEPRECATIONS
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// The frame memory of one file: a fixed number of blocks of one frame each, every one lent to a
// buffer on its way to the encoder and given back when the pipeline lets the buffer go. Bounds
// the frames waiting for the encoder. A frame that finds every block lent can wait for one on a
// condition, with no other lock held. Any thread.
class FrameSlots : public std::enable_shared_from_this<FrameSlots>
{
public:
    FrameSlots(gsize blockBytes, guint count) : blockSize(blockBytes)
    {
        for (guint n = 0; n < count; ++n) {
            blocks.emplace_back(new guint8[blockBytes]);
            freeBlocks.push_back(blocks.back().get());
        }
    }

    gsize size() const { return blockSize; }

    // A buffer over a free block, given back once the pipeline drops the buffer; null when
    // every block is lent.
    GstBuffer *lend()
    {
        guint8 *block = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (freeBlocks.empty())
                return nullptr;
            block = freeBlocks.back();
            freeBlocks.pop_back();
        }
        auto *loan = new Loan{shared_from_this(), block};
        return gst_buffer_new_wrapped_full(GstMemoryFlags(0), block, blockSize, 0, blockSize, loan,
                                           &FrameSlots::giveBack);
    }

    // Waits at most millis until a block is free or the slots are closed.
    void waitForFree(qint64 millis)
    {
        std::unique_lock<std::mutex> guard(lock);
        returned.wait_for(guard, std::chrono::milliseconds(std::max<qint64>(0, millis)),
                          [this] { return closed || !freeBlocks.empty(); });
    }

    // Wakes every waiter for good: the file is done with.
    void close()
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            closed = true;
        }
        returned.notify_all();
    }

private:
    struct Loan
    {
        std::shared_ptr<FrameSlots> frameSlots;
        guint8 *block;
    };

    static void giveBack(gpointer data)
    {
        auto *loan = static_cast<Loan *>(data);
        {
            std::lock_guard<std::mutex> guard(loan->frameSlots->lock);
            loan->frameSlots->freeBlocks.push_back(loan->block);
        }
        loan->frameSlots->returned.notify_all();
        delete loan;
    }

    const gsize blockSize;
    std::vector<std::unique_ptr<guint8[]>> blocks;
    std::mutex lock;
    std::condition_variable returned;
    // Guarded by lock.
    std::vector<guint8 *> freeBlocks;
    bool closed = false;
};

} // namespace

// One movie file and the pipeline that writes it, built by openFile() one step at a time. A file
// that fails a step is dropped whole: its pipeline takes everything added to it so far along.
struct MovieWriter::File
{
    // How far a branch of the pipeline came.
    enum Branch
    {
        BranchLinked,
        // An element is missing: another try cannot do better.
        BranchMissing,
        BranchUnlinked
    };

    GstOwned<GstElement> pipeline;
    GstOwned<GstBus> bus;
    GstOwned<GstClock> clock;
    // Elements of the pipeline, which owns them.
    GstElement *videoSource = nullptr;
    GstElement *audioSource = nullptr;
    GstElement *muxer = nullptr;
    GstElement *encoder = nullptr;
    // The encoded frames go to the receivers of the writer's shared encode too.
    std::shared_ptr<SharedEncode> shared;
    // The encoder's own bitrate, in kbit/s, when no broadcast shares it.
    guint ownKbps = 0;
    bool encoderCounted = false;
    // Whether this file's encoder is the one the shared encode hands on: the current file's.
    std::atomic<bool> sharing{false};
    std::shared_ptr<FrameSlots> frameSlots;
    GstVideoInfo info;
    QString path;
    // The file, open for reading from its start to its end, so that it can still be saved when
    // it or its folder is deleted while it is written; -1 when it could not be opened.
    int keptDescriptor = -1;
    // Started when the file starts writing.
    QElapsedTimer age;
    bool sound = false;
    // The microphone stopped while the file was written; the picture went on without it.
    std::atomic<bool> soundLost{false};
    std::atomic<bool> failed{false};
    // Frames handed to the pipeline.
    std::atomic<qint64> frames{0};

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
    // The newest frame handed to the pipeline, for showing it again at the end.
    GstBufferOwned newest;

    // Shows the newest frame until endTime (recording time): the same picture once more at
    // endTime, where the newest frame is more than half a frame interval older. False when the
    // pipeline refused it.
    bool showNewestUntil(qint64 endTime)
    {
        if (!newest || endTime - GST_SECOND / 60 <= qint64(GST_BUFFER_PTS(newest.get())))
            return true;
        GstBuffer *again = gst_buffer_copy(newest.get());
        newest.reset();
        GST_BUFFER_PTS(again) = GstClockTime(endTime);
        return gst_app_src_push_buffer(GST_APP_SRC(videoSource), again) == GST_FLOW_OK;
    }

    // The pipeline's running time now.
    qint64 runningNow() const
    {
        return qint64(gst_clock_get_time(clock.get())) -
               qint64(gst_element_get_base_time(pipeline.get()));
    }

    // The steps of openFile(), in their order.
    void makePipeline();
    Branch addPicture(const QSize &frameSize, PixelLayout layout, int reservedSeconds);
    bool addSound(GstDevice *device, std::function<void(double)> *levelHandler);
    void makeFrameSlots();
    void startAt(qint64 startNanos);
    bool play(QString *reason);

    // Audio streaming thread: the first microphone sample fixes the time base.
    static GstPadProbeReturn takeFirstSound(GstPad *, GstPadProbeInfo *probe, gpointer data);
    // Video streaming thread: an encoded frame for the shared encode's receivers.
    static GstFlowReturn shareSample(GstAppSink *sink, gpointer data);
    // The controls of the encoder that the shared encode's receivers use.
    void shareControls();

    ~File()
    {
        if (frameSlots)
            frameSlots->close();
        if (pipeline) {
            gst_element_set_state(pipeline.get(), GST_STATE_NULL);
            gst_element_get_state(pipeline.get(), nullptr, nullptr, GST_CLOCK_TIME_NONE);
        }
        if (encoderCounted)
            SharedEncode::countEncoder(-1);
        if (keptDescriptor >= 0)
            ::close(keptDescriptor);
    }
};

// The pipeline, its bus, and the wall clock as its clock: the microphone's samples are slaved to
// it, so sound and picture, which is stamped from the wall clock, keep in step.
void MovieWriter::File::makePipeline()
{
    pipeline.reset(gst_pipeline_new("recording"));
    clock.reset(GST_CLOCK(
        g_object_new(GST_TYPE_SYSTEM_CLOCK, "clock-type", GST_CLOCK_TYPE_REALTIME, nullptr)));
    gst_object_ref_sink(clock.get());
    gst_pipeline_use_clock(GST_PIPELINE(pipeline.get()), clock.get());
    bus.reset(gst_element_get_bus(pipeline.get()));
}

// The picture's branch: frames of frameSize in layout from the application's source through the
// H.264 encoder into the muxer and the file at path, with header space for reservedSeconds.
MovieWriter::File::Branch MovieWriter::File::addPicture(const QSize &frameSize, PixelLayout layout,
                                                        int reservedSeconds)
{
    videoSource = makeElement("appsrc");
    GstElement *convert = makeElement("videoconvert");
    GstElement *i420 = makeElement("capsfilter");
    GstElement *encodeQueue = makeElement("queue");
    GstElement *encoder = makeElement("x264enc");
    GstElement *parser = makeElement("h264parse");
    GstElement *tee = makeElement("tee");
    GstElement *videoQueue = makeElement("queue");
    GstElement *shareQueue = makeElement("queue");
    GstElement *shareSink = makeElement("appsink");
    muxer = makeElement("qtmux");
    GstElement *sink = makeElement("filesink");
    if (!GStreamerTools::addAll(pipeline.get(),
                                {videoSource, convert, i420, encodeQueue, encoder, parser, tee,
                                 videoQueue, shareQueue, shareSink, muxer, sink}))
        return BranchMissing;
    this->encoder = encoder;
    SharedEncode::countEncoder(1);
    encoderCounted = true;

    gst_video_info_set_format(&info,
                              layout == LayoutBgrx ? GST_VIDEO_FORMAT_BGRx : GST_VIDEO_FORMAT_RGB,
                              guint(frameSize.width()), guint(frameSize.height()));
    info.fps_n = 0;
    info.fps_d = 1;
    const GstCapsOwned rgbCaps(gst_video_info_to_caps(&info));
    g_object_set(videoSource, "caps", rgbCaps.get(), "is-live", TRUE, "format", GST_FORMAT_TIME,
                 "do-timestamp", FALSE, "block", FALSE, "max-bytes", guint64(0), nullptr);
    g_object_set(convert, "n-threads", guint(std::max(1u, g_get_num_processors())), nullptr);
    const GstCapsOwned i420Caps(gst_caps_from_string("video/x-raw,format=I420"));
    g_object_set(i420, "caps", i420Caps.get(), nullptr);
    g_object_set(encodeQueue, "max-size-buffers", 2u, "max-size-bytes", 0u, "max-size-time",
                 guint64(0), nullptr);
    gst_util_set_object_arg(G_OBJECT(encoder), "speed-preset", "ultrafast");
    gst_util_set_object_arg(G_OBJECT(encoder), "tune", "zerolatency");
    ownKbps =
        std::clamp(guint(qint64(frameSize.width()) * frameSize.height() * 3 / 1000), 1000u, 40000u);
    g_object_set(encoder, "key-int-max", keyFrameInterval, "bitrate", ownKbps, nullptr);
    // The shared encode's receivers never hold the movie up: what they are too slow to take
    // goes, the oldest first.
    g_object_set(shareQueue, "max-size-buffers", 4u, "max-size-bytes", 0u, "max-size-time",
                 guint64(0), nullptr);
    gst_util_set_object_arg(G_OBJECT(shareQueue), "leaky", "downstream");
    g_object_set(shareSink, "sync", FALSE, "async", FALSE, "emit-signals", FALSE, "max-buffers", 2u,
                 "drop", TRUE, nullptr);
    GstAppSinkCallbacks callbacks = {};
    callbacks.new_sample = shareSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(shareSink), &callbacks, this, nullptr);
    g_object_set(muxer, "reserved-max-duration", guint64(reservedSeconds) * GST_SECOND,
                 "reserved-moov-update-period", moovUpdatePeriod, nullptr);
    const QByteArray location = QFile::encodeName(path);
    g_object_set(sink, "location", location.constData(), "sync", FALSE, "async", FALSE, nullptr);
    const bool linked = gst_element_link_many(videoSource, convert, i420, encodeQueue, encoder,
                                              parser, tee, videoQueue, nullptr) &&
                        gst_element_link_pads(videoQueue, "src", muxer, "video_%u") &&
                        gst_element_link(muxer, sink) &&
                        gst_element_link_many(tee, shareQueue, shareSink, nullptr);
    return linked ? BranchLinked : BranchUnlinked;
}

GstFlowReturn MovieWriter::File::shareSample(GstAppSink *sink, gpointer data)
{
    auto *file = static_cast<File *>(data);
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    if (file->sharing && file->shared)
        file->shared->deliver(sample);
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

void MovieWriter::File::shareControls()
{
    if (!shared || !encoder)
        return;
    // The controls may outlive the file: they hold the encoder, which does nothing once its
    // pipeline is down.
    auto held =
        std::make_shared<GstOwned<GstElement>>(static_cast<GstElement *>(gst_object_ref(encoder)));
    const guint own = ownKbps;
    shared->setControls(
        [held] {
            GstOwned<GstPad> pad(gst_element_get_static_pad(held->get(), "src"));
            if (pad)
                gst_pad_send_event(pad.get(), gst_video_event_new_upstream_force_key_unit(
                                                  GST_CLOCK_TIME_NONE, TRUE, 0));
        },
        [held, own](int kbps) {
            g_object_set(held->get(), "bitrate", kbps > 0 ? guint(kbps) : own, nullptr);
        });
}

// The sound's branch: the microphone device (null: the system's default input, the one the
// sound server names as the element opens) through the AAC encoder into the muxer, its level
// told to levelHandler. False when an element is missing or the branch does not link.
bool MovieWriter::File::addSound(GstDevice *device, std::function<void(double)> *levelHandler)
{
    GstElement *mic =
        device ? gst_device_create_element(device, nullptr) : makeElement("autoaudiosrc");
    GstElement *micQueue = makeElement("queue");
    GstElement *level = makeElement("level");
    GStreamerTools::AacChain chain;
    chain.rawCaps = "audio/x-raw,rate=44100,channels=1,channel-mask=(bitmask)0x0";
    chain.beforeConversion = {micQueue};
    chain.beforeEncoder = {level};
    GstElement *audioQueue = GStreamerTools::addAacChain(pipeline.get(), mic, chain, "MovieWriter");
    if (!audioQueue)
        return false;

    g_object_set(level, "interval", guint64(levelInterval), "post-messages", TRUE, nullptr);
    // The level's messages go to the handler as they are posted, never to the bus.
    gst_bus_set_sync_handler(bus.get(), passLevel, levelHandler, nullptr);
    if (!gst_element_link_pads(audioQueue, "src", muxer, "audio_%u"))
        return false;
    audioSource = mic;
    sound = true;
    const GstOwned<GstPad> pad(gst_element_get_static_pad(mic, "src"));
    gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_BUFFER, takeFirstSound, this, nullptr);
    return true;
}

GstPadProbeReturn MovieWriter::File::takeFirstSound(GstPad *, GstPadProbeInfo *probe, gpointer data)
{
    auto *file = static_cast<File *>(data);
    GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(probe);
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
}

// The frame memory, sized by the frame: the bytes of the queue, within its bounds of frames.
void MovieWriter::File::makeFrameSlots()
{
    const guint count = guint(std::clamp(gsize(queueBytes / std::max<gsize>(1, info.size)),
                                         gsize(queueMinFrames), gsize(queueMaxFrames)));
    frameSlots = std::make_shared<FrameSlots>(gsize(info.size), count);
}

// The movie starts at startNanos (wall-clock nanoseconds): the pipeline's running time is
// wall-clock time since then, so the sound, stamped in running time, lands where it was heard.
void MovieWriter::File::startAt(qint64 startNanos)
{
    gst_element_set_start_time(pipeline.get(), GST_CLOCK_TIME_NONE);
    gst_element_set_base_time(pipeline.get(), GstClockTime(startNanos));
    offset = -startNanos;
    firstTime = 0;
    timeBaseValid = true;
    startsAtGivenTime = true;
}

// Sets the pipeline playing (the file and the microphone open); false, with why in reason, when
// it does not start within the start's time.
bool MovieWriter::File::play(QString *reason)
{
    GstStateChangeReturn change = gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    if (change != GST_STATE_CHANGE_FAILURE)
        change = gst_element_get_state(pipeline.get(), nullptr, nullptr, startTimeout);
    if (change != GST_STATE_CHANGE_FAILURE && change != GST_STATE_CHANGE_ASYNC)
        return true;
    *reason = QStringLiteral("the recording pipeline does not start");
    const GstMessageOwned message(
        gst_bus_pop_filtered(bus.get(), GstMessageType(GST_MESSAGE_ERROR)));
    if (message)
        *reason = errorText(message.get());
    return false;
}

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

void MovieWriter::setLevelHandler(std::function<void(double)> handler)
{
    levelHandler = std::move(handler);
}

void MovieWriter::setSoundLostHandler(std::function<void()> handler)
{
    soundLostHandler = std::move(handler);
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
    soundLost = false;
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
    shared = std::make_shared<SharedEncode>(size);
    std::unique_ptr<File> file = openFile(path);
    if (!file) {
        shared.reset();
        return false;
    }
    file->shareControls();
    file->sharing = true;
    {
        std::lock_guard<std::mutex> guard(lock);
        current = std::move(file);
    }
    SharedEncode::publish(shared);
    recording = true;
    watcher = std::thread([this] { watch(); });
    return true;
}

std::unique_ptr<MovieWriter::File> MovieWriter::openFile(const QString &path)
{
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
        file->shared = shared;
        file->makePipeline();
        const File::Branch picture = file->addPicture(frameSize, pixelLayout, reservedSeconds);
        if (picture == File::BranchMissing)
            return nullptr;
        QString reason = QStringLiteral("cannot link the recording pipeline");
        bool complete =
            picture == File::BranchLinked &&
            (!withSound ||
             file->addSound(static_cast<GstDevice *>(microphone.device.get()), &levelHandler));
        if (complete) {
            file->makeFrameSlots();
            // Only the first file of a recording starts at the given moment; a rollover's file
            // starts when it is opened.
            if (startNanos > 0 && !current)
                file->startAt(startNanos);
            complete = file->play(&reason);
        }
        if (complete) {
            file->keptDescriptor =
                ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            file->age.start();
            return file;
        }

        file.reset();
        if (!withSound) {
            qCWarning(lcRecord) << "MovieWriter: cannot record to" << path << reason;
            return nullptr;
        }
        qCWarning(lcRecord)
            << "MovieWriter: the camera microphone does not start, the movie has no sound"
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
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        std::shared_ptr<FrameSlots> frameSlots;
        {
            std::lock_guard<std::mutex> guard(lock);
            switch (queueFrame(rgb, width, height, arrivalMicros)) {
            case FrameQueued:
                ++queued;
                if (shared)
                    shared->notePicture(rgb);
                return true;
            case FrameRefused:
                ++dropped;
                return false;
            case FrameNoRoom:
                break;
            }
            // Every block is still on its way to the encoder: it is behind.
            if (waitMillis <= 0 || waited.elapsed() >= waitMillis || current->failed) {
                ++dropped;
                return false;
            }
            frameSlots = current->frameSlots;
        }
        // Outside the lock: a rollover or a finish is never held up by a waiting frame.
        frameSlots->waitForFree(waitMillis - waited.elapsed());
    }
}

MovieWriter::FrameOutcome MovieWriter::queueFrame(const unsigned char *rgb, int width, int height,
                                                  qint64 arrivalMicros)
{
    File *file = current.get();
    if (!file || !rgb || file->failed || width != frameSize.width() || height != frameSize.height())
        return FrameRefused;

    qint64 time = 0;
    {
        std::lock_guard<std::mutex> timeGuard(file->timeLock);
        if (!file->timeBaseValid) {
            // With sound, the file starts at the first microphone sample.
            if (file->sound)
                return FrameRefused;
            file->offset = std::max(file->runningNow() - wallNanos(), -arrivalMicros * 1000);
            file->firstTime = 0;
            file->timeBaseValid = true;
        }
        time = arrivalMicros * 1000 + file->offset;
        // A movie that starts at a given moment shows its first frame from that moment on.
        if (file->startsAtGivenTime && file->lastFrameTime < 0 && time >= 0)
            time = 0;
        if (time < file->firstTime || time <= file->lastFrameTime)
            return FrameRefused;
    }

    GstBufferOwned buffer(file->frameSlots->lend());
    if (!buffer)
        return FrameNoRoom;
    GstMapInfo map;
    if (!gst_buffer_map(buffer.get(), &map, GST_MAP_WRITE))
        return FrameRefused;
    guint8 *target = map.data + GST_VIDEO_INFO_PLANE_OFFSET(&file->info, 0);
    const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&file->info, 0);
    const size_t rowBytes = size_t(width) * (pixelLayout == LayoutBgrx ? 4 : 3);
    if (stride == int(rowBytes)) {
        std::memcpy(target, rgb, rowBytes * size_t(height));
    } else {
        for (int row = 0; row < height; ++row)
            std::memcpy(target + size_t(row) * size_t(stride), rgb + size_t(row) * rowBytes,
                        rowBytes);
    }
    gst_buffer_unmap(buffer.get(), &map);
    GST_BUFFER_PTS(buffer.get()) = GstClockTime(time);
    GST_BUFFER_DTS(buffer.get()) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DURATION(buffer.get()) = GST_CLOCK_TIME_NONE;
    GstBufferOwned newest(gst_buffer_ref(buffer.get()));
    // The source takes the buffer over, pushed or not.
    if (gst_app_src_push_buffer(GST_APP_SRC(file->videoSource), buffer.release()) != GST_FLOW_OK)
        return FrameRefused;
    file->newest = std::move(newest);
    {
        std::lock_guard<std::mutex> timeGuard(file->timeLock);
        file->lastFrameTime = time;
    }
    ++file->frames;
    return FrameQueued;
}

bool MovieWriter::finish(qint64 endMicros)
{
    stopWatching = true;
    if (watcher.joinable())
        watcher.join();
    // A broadcast that shares the encode goes on with one of its own.
    if (shared)
        SharedEncode::withdraw(shared);
    std::unique_ptr<File> file;
    {
        std::lock_guard<std::mutex> guard(lock);
        file = std::move(current);
    }
    recording = false;
    if (!file)
        return false;
    qint64 endTime = -1;
    if (endMicros > 0) {
        std::lock_guard<std::mutex> timeGuard(file->timeLock);
        if (file->timeBaseValid)
            endTime = endMicros * 1000 + file->offset;
    }
    return closeFile(std::move(file), endTime) && !failed;
}

bool MovieWriter::closeFile(std::unique_ptr<File> file, qint64 endTime)
{
    bool complete = false;
    if (!file->failed) {
        if (!file->showNewestUntil(endTime))
            qCWarning(lcRecord) << "MovieWriter: the last frame did not reach" << file->path;
        gst_app_src_end_of_stream(GST_APP_SRC(file->videoSource));
        if (file->audioSource)
            gst_element_send_event(file->audioSource, gst_event_new_eos());
        const GstMessageOwned message(gst_bus_timed_pop_filtered(
            file->bus.get(), finishTimeout, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
        if (message && GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_EOS) {
            complete = true;
        } else if (message) {
            qCWarning(lcRecord) << "MovieWriter: the movie could not be completed"
                                << errorText(message.get());
        } else {
            qCWarning(lcRecord) << "MovieWriter: the movie was not completed in time" << file->path;
        }
    }
    const int descriptor = file->keptDescriptor;
    file->keptDescriptor = -1;
    const QString path = file->path;
    const bool sound = file->sound;
    const bool empty = file->frames == 0;
    // The pipeline goes down first: the muxer's last writes reach the file.
    file.reset();
    if (empty) {
        // Not one picture reached the file: it is no movie, and it goes.
        qCDebug(lcRecord) << "MovieWriter: nothing was recorded into" << path;
        struct stat ours = {};
        struct stat onDisk = {};
        const bool ourFile = descriptor >= 0 && ::fstat(descriptor, &ours) == 0 &&
                             ::stat(QFile::encodeName(path).constData(), &onDisk) == 0 &&
                             ours.st_dev == onDisk.st_dev && ours.st_ino == onDisk.st_ino;
        if (ourFile || descriptor < 0)
            QFile::remove(path);
        if (descriptor >= 0)
            ::close(descriptor);
        return false;
    }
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
        const QString target =
            TimestampedName::firstFree(folder, info.completeBaseName(), info.suffix());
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
        const GstMessageOwned message(gst_bus_timed_pop_filtered(
            file->bus.get(), 100 * GST_MSECOND, GstMessageType(GST_MESSAGE_ERROR)));
        if (message && file->sound && GStreamerTools::postedBy(message.get(), file->audioSource)) {
            loseSound(file, errorText(message.get()));
        } else if (message) {
            if (!file->failed && isNoSpace(message.get()))
                noSpace = true;
            if (!file->failed)
                reportFailure(file, errorText(message.get()));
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

void MovieWriter::loseSound(File *file, const QString &reason)
{
    if (file->soundLost.exchange(true))
        return;
    const bool first = !soundLost.exchange(true);
    qCWarning(lcRecord) << "MovieWriter: the microphone stopped, the movie goes on without sound"
                        << reason;
    if (first && soundLostHandler)
        soundLostHandler();
    // The source in error ends its branch with an end of stream of its own, so the muxer goes
    // on with the picture alone.
}

void MovieWriter::reportFailure(File *file, const QString &reason)
{
    file->failed = true;
    file->frameSlots->close();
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
    const QString path = TimestampedName::claim(QFileInfo(old->path).absolutePath(),
                                                TimestampedName::stem(QDateTime::currentDateTime()),
                                                QStringLiteral("mov"));
    qCDebug(lcRecord) << "MovieWriter: header space runs low, going on in" << path;
    std::unique_ptr<File> next = openFile(path);
    if (!next) {
        reportFailure(old, QStringLiteral("cannot open the next file"));
        return;
    }
    // The receivers of the shared encode go over to the new file's encoder.
    next->shareControls();
    std::unique_ptr<File> finished;
    {
        std::lock_guard<std::mutex> guard(lock);
        finished = std::move(current);
        current = std::move(next);
    }
    finished->sharing = false;
    current->sharing = true;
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
