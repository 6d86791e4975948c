#include "sources/platform/broadcastwriter.h"

#include "app/logging.h"
#include "sources/platform/gstreamertools.h"
#include "sources/platform/sharedencode.h"

#include <QDebug>
#include <QUrl>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <libyuv.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>

namespace {

// A clean end of the stream must reach the server within this time, or the pipeline goes down
// without it.
const GstClockTime finishTimeout = 2 * GST_SECOND;
// How often the session looks whether the server has taken the stream yet.
const qint64 liveCheckMillis = 100;
// A microphone that has given no sound for this long has stopped (its sound server gone
// without a word, its device ended): the stream goes on without it.
const qint64 microphoneSilenceMillis = 3000;
// The owner waits this long for a session to end before it leaves the session behind.
const qint64 sessionEndMillis = 6000;
const QSize largestStream(1920, 1080);
// A stream that takes a recording's encode goes back to one of its own once its picture has
// not been the recording's frame for this many frames in a row (another canvas shows).
const int unsharedFramesToLeave = BroadcastWriter::FRAMES_PER_SECOND;
// Encoded frames waiting for the muxer; the muxer never waits for the network (its queue is
// leaky), so these bounds are only reached when the pipeline is stuck.
const guint maxQueuedEncodedFrames = 30;

GstElement *makeElement(const char *factory)
{
    return GStreamerTools::makeElement(factory, "BroadcastWriter");
}

bool haveElement(const char *name)
{
    return GStreamerTools::haveElement(name);
}

qint64 steadyMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isSrt(const QString &location)
{
    return location.startsWith(QLatin1String("srt://"), Qt::CaseInsensitive);
}

// A field of a statistics structure as a count; 0 when it has none.
guint64 statsCount(const GstStructure *stats, const char *field)
{
    guint64 value = 0;
    if (stats && gst_structure_has_field(stats, field) &&
        !gst_structure_get_uint64(stats, field, &value)) {
        gint64 signedValue = 0;
        if (gst_structure_get_int64(stats, field, &signedValue))
            value = guint64(std::max<gint64>(0, signedValue));
    }
    return value;
}

// Whether the sink has sent stream data to a server that took it. rtmp2sink keeps its
// connection, and so counts its bytes, only once the server has accepted the publish; srtsink
// counts what it sent.
bool sinkDelivers(GstElement *sink)
{
    GstStructure *stats = nullptr;
    g_object_get(sink, "stats", &stats, nullptr);
    if (!stats)
        return false;
    bool delivers = statsCount(stats, "out-bytes-total") > 0 ||
                    statsCount(stats, "bytes-sent") > 0 || statsCount(stats, "packets-sent") > 0;
    gst_structure_free(stats);
    return delivers;
}

BroadcastWriter::Failure classify(const QString &text, bool fromSink, bool wasLive)
{
    // rtmp2sink: the publish command is where nginx's on_publish and most platforms check the
    // key; the connect command names the application.
    if (text.contains(QLatin1String("'publish' cmd failed")))
        return BroadcastWriter::FailureKeyRejected;
    if (text.contains(QLatin1String("'connect' cmd failed")))
        return wasLive ? BroadcastWriter::FailureLost : BroadcastWriter::FailureRefused;
    if (text.contains(QLatin1String("rejected"), Qt::CaseInsensitive))
        return BroadcastWriter::FailureRefused;
    if (!fromSink)
        return BroadcastWriter::FailureBroken;
    return wasLive ? BroadcastWriter::FailureLost : BroadcastWriter::FailureUnreachable;
}

} // namespace

// Everything the session thread touches, shared between the writer and its thread: a session
// that the media framework holds up beyond sessionEndMillis is left to its thread, which frees
// it if it ever ends.
struct BroadcastWriter::Session
{
    Options options;
    QSize frameSize;
    GstElement *pipeline = nullptr;
    GstElement *videoSource = nullptr;
    GstElement *audioSource = nullptr;
    GstElement *sink = nullptr;
    GstBus *bus = nullptr;
    // The encoder of this connection's own encode; null while it takes a recording's.
    GstElement *encoder = nullptr;
    GstVideoInfo frameInfo;
    // The recording's encode this connection takes, and its receiver's number there.
    std::shared_ptr<SharedEncode> shared;
    int receiverNumber = 0;
    int sharedGeneration = 0;
    // Touched by the receiver on the recording's streaming thread while it is registered, and by
    // the session thread only before and after.
    bool keyFrameSeen = false;
    GstCaps *sharedCaps = nullptr;
    // The receiver found the encoded frames' caps changed: the connection starts afresh.
    std::atomic<bool> sharedCapsChanged{false};
    // The newest picture converted into the stream's frame, and which picture it was: a page
    // that does not change is converted once and sent again as it is.
    GstBuffer *converted = nullptr;
    qint64 convertedKey = 0;

    // Guards the waiting picture between the picture's thread and the session thread.
    std::mutex pictureLock;
    QImage waitingPicture;
    std::atomic<bool> stopRequested{false};
    std::atomic<qint64> sent{0};
    // Steady-clock milliseconds of the microphone's last sound; 0 before the first.
    std::atomic<qint64> lastSoundMillis{0};

    // Guards the handler, which a writer that leaves its session behind takes away.
    std::mutex handlerLock;
    EventHandler eventHandler;
    // Set by the thread as its last act, under endLock.
    std::mutex endLock;
    std::condition_variable endSignal;
    bool ended = false;

    ~Session()
    {
        tearDown();
        if (converted)
            gst_buffer_unref(converted);
    }

    // Builds the pipeline, with an encoder of its own or, with shared, taking that recording's
    // encoded frames; false, with the reason in why, when an element is missing.
    bool build(const CameraMicrophone &microphone, const std::shared_ptr<SharedEncode> &encode,
               QString *why);
    // Leaves the shared encode and takes the pipeline down; nothing of it is left.
    void tearDown();
    // The recording's encode that this stream's picture is the frame of, if any.
    std::shared_ptr<SharedEncode> shareable(const QImage &picture) const;
    // Recording's streaming thread: one encoded frame of the shared encode.
    void takeEncoded(GstSample *sample);
    void push(const QImage &picture);
    // picture letterboxed into a new frame of the stream's size; null when it cannot be made.
    GstBuffer *convert(const QImage &picture) const;
    // The session thread's whole life: streams, then says that it ended.
    void run();
    // Connects and streams until asked to stop or until the stream fails, going over between
    // an encode of its own and a recording's as the picture asks.
    void runStream();
    // One connection: streams until asked to stop, until it fails (both reported) or until it
    // is to go over to another encode (true, the connection taken down quietly).
    bool runConnection(const std::shared_ptr<SharedEncode> &encode, bool *everLive);
    void report(Event event, Failure failure, const QString &detail);
    // Microphone's streaming thread: notes that sound came.
    static GstPadProbeReturn soundCame(GstPad *, GstPadProbeInfo *, gpointer data);
};

bool BroadcastWriter::Session::build(const CameraMicrophone &microphone,
                                     const std::shared_ptr<SharedEncode> &encode, QString *why)
{
    const bool srt = isSrt(options.location);
    pipeline = gst_pipeline_new("broadcast");
    bus = gst_element_get_bus(pipeline);
    // The system's clock, never the microphone's: a sound server that goes away takes its
    // clock along, and a pipeline run by that clock stalls and cannot even be stopped.
    GstClock *systemClock = gst_system_clock_obtain();
    gst_pipeline_use_clock(GST_PIPELINE(pipeline), systemClock);
    gst_object_unref(systemClock);
    GstElement *parser = makeElement("h264parse");
    GstElement *muxer = makeElement(srt ? "mpegtsmux" : "flvmux");
    GstElement *networkQueue = makeElement("queue");
    videoSource = makeElement("appsrc");
    sink = makeElement(srt ? "srtsink" : "rtmp2sink");
    if (!GStreamerTools::addAll(pipeline, {videoSource, parser, muxer, networkQueue, sink})) {
        *why = QStringLiteral("a GStreamer element is missing");
        return false;
    }
    // Before the encoder, or before the parser of a recording's encoded frames: the queue
    // also tells the muxer that the video may come late, as a live source's does.
    GstElement *encodeQueue = makeElement("queue");
    if (!GStreamerTools::addAll(pipeline, {encodeQueue})) {
        *why = QStringLiteral("a GStreamer element is missing");
        return false;
    }
    if (!encode) {
        encoder = makeElement("x264enc");
        if (!GStreamerTools::addAll(pipeline, {encoder})) {
            encoder = nullptr;
            *why = QStringLiteral("a GStreamer element is missing");
            return false;
        }
        SharedEncode::countEncoder(1);
    }
    audioSource =
        microphone.isValid()
            ? gst_device_create_element(static_cast<GstDevice *>(microphone.device.get()), nullptr)
            : makeElement("audiotestsrc");
    GStreamerTools::AacChain chain;
    chain.rawCaps = "audio/x-raw,rate=48000,channels=2,channel-mask=(bitmask)0x3";
    chain.bitsPerSecond = AUDIO_KBPS * 1000;
    GstElement *audioQueue =
        GStreamerTools::addAacChain(pipeline, audioSource, chain, "BroadcastWriter");
    if (!audioQueue) {
        *why = QStringLiteral("a GStreamer element of the sound is missing");
        return false;
    }

    // Raw frames are stamped as they come; so are a recording's encoded ones, taken over
    // from its time base into the stream's.
    g_object_set(videoSource, "is-live", TRUE, "format", GST_FORMAT_TIME, "do-timestamp", TRUE,
                 "block", FALSE, "max-bytes", guint64(0), "max-buffers",
                 guint64(encode ? maxQueuedEncodedFrames : guint(MAX_QUEUED_FRAMES)), nullptr);
    gst_util_set_object_arg(G_OBJECT(videoSource), "leaky-type", "downstream");
    // The frames come converted (see convert()): I420 of the stream's size at a steady rate.
    gst_video_info_set_format(&frameInfo, GST_VIDEO_FORMAT_I420, guint(frameSize.width()),
                              guint(frameSize.height()));
    frameInfo.fps_n = FRAMES_PER_SECOND;
    frameInfo.fps_d = 1;
    // A frame the encoder has no time for goes, the oldest first; it never piles up.
    g_object_set(encodeQueue, "max-size-buffers",
                 encoder ? guint(MAX_QUEUED_FRAMES) : maxQueuedEncodedFrames, "max-size-bytes", 0u,
                 "max-size-time", guint64(0), nullptr);
    gst_util_set_object_arg(G_OBJECT(encodeQueue), "leaky", "downstream");
    if (encoder) {
        GstCaps *frameCaps = gst_video_info_to_caps(&frameInfo);
        g_object_set(videoSource, "caps", frameCaps, nullptr);
        gst_caps_unref(frameCaps);
        gst_util_set_object_arg(G_OBJECT(encoder), "speed-preset", "veryfast");
        gst_util_set_object_arg(G_OBJECT(encoder), "tune", "zerolatency");
        g_object_set(encoder, "bitrate", guint(options.videoKbps), "key-int-max",
                     guint(FRAMES_PER_SECOND * KEYFRAME_SECONDS), "threads", guint(ENCODER_THREADS),
                     nullptr);
    }
    // Stream data that the network cannot take goes after MAX_QUEUED_SECONDS, the oldest first.
    const guint networkBytes =
        guint((options.videoKbps + AUDIO_KBPS) * 1000 / 8 * MAX_QUEUED_SECONDS);
    g_object_set(networkQueue, "max-size-buffers", 0u, "max-size-bytes", networkBytes,
                 "max-size-time", guint64(MAX_QUEUED_SECONDS) * GST_SECOND, nullptr);
    gst_util_set_object_arg(G_OBJECT(networkQueue), "leaky", "downstream");

    if (microphone.isValid()) {
        GstPad *soundPad = gst_element_get_static_pad(audioSource, "src");
        if (soundPad) {
            gst_pad_add_probe(soundPad, GST_PAD_PROBE_TYPE_BUFFER, soundCame, this, nullptr);
            gst_object_unref(soundPad);
        }
    } else {
        g_object_set(audioSource, "is-live", TRUE, nullptr);
        gst_util_set_object_arg(G_OBJECT(audioSource), "wave", "silence");
    }

    const QByteArray location = options.location.toUtf8();
    if (srt) {
        // MPEG-TS has no header of its own: a viewer who joins later, or a listener that
        // takes the connection after the first frames, needs the decoder's set-up at every key
        // frame.
        g_object_set(parser, "config-interval", -1, nullptr);
        // SRT's live mode carries messages of at most 1316 bytes: seven TS packets a buffer.
        g_object_set(muxer, "alignment", 7, nullptr);
        // Reconnecting is the owner's, with its own backoff.
        g_object_set(sink, "uri", location.constData(), "auto-reconnect", FALSE, nullptr);
    } else {
        g_object_set(muxer, "streamable", TRUE, nullptr);
        g_object_set(sink, "location", location.constData(), nullptr);
    }
    g_object_set(sink, "async", FALSE, nullptr);

    bool linked = false;
    if (encoder) {
        GstCaps *h264Caps = gst_caps_from_string("video/x-h264,profile=main");
        linked = gst_element_link_many(videoSource, encodeQueue, encoder, nullptr) &&
                 gst_element_link_filtered(encoder, parser, h264Caps);
        gst_caps_unref(h264Caps);
    } else {
        linked = gst_element_link_many(videoSource, encodeQueue, parser, nullptr);
    }
    linked = linked && gst_element_link(parser, muxer) && gst_element_link(audioQueue, muxer) &&
             gst_element_link_many(muxer, networkQueue, sink, nullptr);
    if (!linked) {
        *why = QStringLiteral("cannot link the broadcast pipeline");
        return false;
    }
    return true;
}

void BroadcastWriter::Session::tearDown()
{
    // The receiver goes first: once it is removed, nothing pushes into the pipeline.
    if (shared && receiverNumber)
        shared->removeReceiver(receiverNumber);
    receiverNumber = 0;
    shared.reset();
    if (pipeline) {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_element_get_state(pipeline, nullptr, nullptr, GST_CLOCK_TIME_NONE);
    }
    if (encoder)
        SharedEncode::countEncoder(-1);
    encoder = nullptr;
    if (sharedCaps)
        gst_caps_unref(sharedCaps);
    sharedCaps = nullptr;
    if (bus)
        gst_object_unref(bus);
    bus = nullptr;
    if (pipeline)
        gst_object_unref(pipeline);
    pipeline = nullptr;
    videoSource = nullptr;
    audioSource = nullptr;
    sink = nullptr;
}

std::shared_ptr<SharedEncode> BroadcastWriter::Session::shareable(const QImage &picture) const
{
    if (picture.isNull())
        return nullptr;
    std::shared_ptr<SharedEncode> encode = SharedEncode::find(frameSize);
    return encode && encode->picture() == picture.constBits() ? encode : nullptr;
}

void BroadcastWriter::Session::takeEncoded(GstSample *sample)
{
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstCaps *caps = gst_sample_get_caps(sample);
    if (!buffer || !caps)
        return;
    if (!keyFrameSeen) {
        // The viewers' decoder starts at a key frame, which joining asked for.
        if (GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DELTA_UNIT))
            return;
        keyFrameSeen = true;
        sharedCaps = gst_caps_ref(caps);
        gst_app_src_set_caps(GST_APP_SRC(videoSource), caps);
    } else if (!gst_caps_is_equal(caps, sharedCaps)) {
        // The muxer cannot take other caps within a stream.
        sharedCapsChanged = true;
        return;
    }
    // A new buffer sharing the frame's memory, stamped as it enters this stream.
    GstBuffer *frame = gst_buffer_copy(buffer);
    GST_BUFFER_PTS(frame) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DTS(frame) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DURATION(frame) = GST_CLOCK_TIME_NONE;
    if (gst_app_src_push_buffer(GST_APP_SRC(videoSource), frame) == GST_FLOW_OK)
        ++sent;
}

GstBuffer *BroadcastWriter::Session::convert(const QImage &picture) const
{
    QImage image = picture;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_RGB32);
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, frameInfo.size, nullptr);
    GstVideoFrame frame;
    if (!buffer || !gst_video_frame_map(&frame, &frameInfo, buffer, GST_MAP_WRITE)) {
        if (buffer)
            gst_buffer_unref(buffer);
        return nullptr;
    }
    auto *y = static_cast<uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    auto *u = static_cast<uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 1));
    auto *v = static_cast<uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 2));
    const int yStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const int uStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 1);
    const int vStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 2);
    // The picture keeps its shape: it fills the frame one way, black borders the other way.
    QSize fitted = image.size().scaled(frameSize, Qt::KeepAspectRatio);
    fitted = QSize(std::max(2, fitted.width() & ~1), std::max(2, fitted.height() & ~1));
    const int left = ((frameSize.width() - fitted.width()) / 2) & ~1;
    const int top = ((frameSize.height() - fitted.height()) / 2) & ~1;
    if (fitted != frameSize) {
        // Black in the encoder's video range.
        libyuv::SetPlane(y, yStride, frameSize.width(), frameSize.height(), 16);
        libyuv::SetPlane(u, uStride, frameSize.width() / 2, frameSize.height() / 2, 128);
        libyuv::SetPlane(v, vStride, frameSize.width() / 2, frameSize.height() / 2, 128);
    }
    QImage scaled;
    const uint8_t *source = image.constBits();
    int sourceStride = int(image.bytesPerLine());
    if (image.size() != fitted) {
        scaled = QImage(fitted, QImage::Format_RGB32);
        libyuv::ARGBScale(image.constBits(), int(image.bytesPerLine()), image.width(),
                          image.height(), scaled.bits(), int(scaled.bytesPerLine()), fitted.width(),
                          fitted.height(), libyuv::kFilterBilinear);
        source = scaled.constBits();
        sourceStride = int(scaled.bytesPerLine());
    }
    libyuv::ARGBToI420(source, sourceStride, y + top * yStride + left, yStride,
                       u + top / 2 * uStride + left / 2, uStride, v + top / 2 * vStride + left / 2,
                       vStride, fitted.width(), fitted.height());
    gst_video_frame_unmap(&frame);
    return buffer;
}

void BroadcastWriter::Session::push(const QImage &picture)
{
    if (!converted || picture.cacheKey() != convertedKey) {
        GstBuffer *fresh = convert(picture);
        if (!fresh)
            return;
        if (converted)
            gst_buffer_unref(converted);
        converted = fresh;
        convertedKey = picture.cacheKey();
    }
    // A new buffer sharing the frame's memory, for the frame's own time stamps.
    GstBuffer *buffer = gst_buffer_copy(converted);
    GST_BUFFER_PTS(buffer) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DURATION(buffer) = GST_SECOND / FRAMES_PER_SECOND;
    gst_app_src_push_buffer(GST_APP_SRC(videoSource), buffer);
}

BroadcastWriter::BroadcastWriter()
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
}

BroadcastWriter::~BroadcastWriter()
{
    endSession();
}

void BroadcastWriter::endSession()
{
    if (!sessionThread.joinable())
        return;
    requestStop();
    bool ended = false;
    {
        std::unique_lock<std::mutex> guard(session->endLock);
        ended = session->endSignal.wait_for(guard, std::chrono::milliseconds(sessionEndMillis),
                                            [this] { return session->ended; });
    }
    if (ended) {
        sessionThread.join();
    } else {
        // Held up inside the media framework: the owner goes on, and the thread keeps what
        // it uses, tells no one any more, and frees it if it ever ends.
        qCWarning(lcShare) << "BroadcastWriter: the stream did not end in time; left behind";
        std::lock_guard<std::mutex> guard(session->handlerLock);
        session->eventHandler = nullptr;
        sessionThread.detach();
    }
    session.reset();
}

void BroadcastWriter::setEventHandler(EventHandler handler)
{
    eventHandler = std::move(handler);
}

bool BroadcastWriter::supportsLocation(const QString &location)
{
    const QUrl url(location);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("rtmp") || scheme == QLatin1String("rtmps") ||
            scheme == QLatin1String("srt"));
}

QSize BroadcastWriter::streamSize(const QSize &size)
{
    QSize fitted = size.isEmpty() ? QSize(1280, 720) : size;
    if (fitted.width() > largestStream.width() || fitted.height() > largestStream.height())
        fitted = fitted.scaled(largestStream, Qt::KeepAspectRatio);
    return QSize(std::max(2, fitted.width() & ~1), std::max(2, fitted.height() & ~1));
}

bool BroadcastWriter::start(const Options &options)
{
    endSession();
    if (!supportsLocation(options.location)) {
        qCWarning(lcShare) << "BroadcastWriter: not an rtmp://, rtmps:// or srt:// address";
        return false;
    }
    const bool srt = isSrt(options.location);
    for (const char *element : {"appsrc", "x264enc", "h264parse", srt ? "mpegtsmux" : "flvmux",
                                srt ? "srtsink" : "rtmp2sink", "aacparse"}) {
        if (!haveElement(element)) {
            qCWarning(lcShare) << "BroadcastWriter: missing GStreamer element" << element;
            return false;
        }
    }
    session = std::make_shared<Session>();
    session->options = options;
    session->frameSize = streamSize(options.frameSize);
    session->eventHandler = eventHandler;
    sessionThread = std::thread([s = session] { s->run(); });
    return true;
}

void BroadcastWriter::requestStop()
{
    if (session)
        session->stopRequested = true;
}

void BroadcastWriter::setPicture(const QImage &picture)
{
    if (!session)
        return;
    std::lock_guard<std::mutex> guard(session->pictureLock);
    session->waitingPicture = picture;
}

qint64 BroadcastWriter::framesSent() const
{
    return session ? session->sent.load() : 0;
}

void BroadcastWriter::Session::report(Event event, Failure failure, const QString &detail)
{
    std::lock_guard<std::mutex> guard(handlerLock);
    if (eventHandler)
        eventHandler(event, failure, detail);
}

GstPadProbeReturn BroadcastWriter::Session::soundCame(GstPad *, GstPadProbeInfo *, gpointer data)
{
    static_cast<Session *>(data)->lastSoundMillis = steadyMillis();
    return GST_PAD_PROBE_OK;
}

void BroadcastWriter::Session::run()
{
    runStream();
    std::lock_guard<std::mutex> guard(endLock);
    ended = true;
    endSignal.notify_all();
}

void BroadcastWriter::Session::runStream()
{
    bool everLive = false;
    for (;;) {
        QImage picture;
        {
            std::lock_guard<std::mutex> guard(pictureLock);
            picture = waitingPicture;
        }
        if (!runConnection(shareable(picture), &everLive))
            return;
    }
}

bool BroadcastWriter::Session::runConnection(const std::shared_ptr<SharedEncode> &encode,
                                             bool *everLive)
{
    const CameraMicrophone microphone = options.microphoneMatcher
                                            ? CameraMicrophone::find(options.microphoneMatcher)
                                            : CameraMicrophone();
    QString why;
    if (!build(microphone, encode, &why)) {
        qCWarning(lcShare) << "BroadcastWriter:" << why;
        tearDown();
        report(EventEnded, FailureBroken, why);
        return false;
    }
    qCDebug(lcShare) << "BroadcastWriter: streaming" << frameSize
                     << (microphone.isValid() ? "with the camera microphone" : "with silence")
                     << (encode ? "from the recording's encode" : "from an encode of its own");

    bool live = false;
    Failure failure = FailureNone;
    QString detail;
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        failure = FailureUnreachable;
        detail = QStringLiteral("the stream does not start");
        // A microphone that does not open (its sound server gone since the list was read)
        // is no fault of the server's: the stream goes on without it.
        GstMessage *message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
        if (message && microphone.isValid() && GStreamerTools::postedBy(message, audioSource)) {
            failure = FailureMicrophone;
            detail = GStreamerTools::errorText(message);
        }
        if (message)
            gst_message_unref(message);
    }
    if (encode && failure == FailureNone) {
        keyFrameSeen = false;
        sharedCapsChanged = false;
        shared = encode;
        sharedGeneration = encode->generation();
        receiverNumber = encode->addReceiver([this](GstSample *sample) { takeEncoded(sample); },
                                             options.videoKbps);
    }

    using Clock = std::chrono::steady_clock;
    const auto tick = std::chrono::nanoseconds(GST_SECOND / FRAMES_PER_SECOND);
    auto nextFrame = Clock::now();
    auto nextLiveCheck = Clock::now();
    const qint64 startMillis = steadyMillis();
    auto soundDeadline = Clock::now() + std::chrono::milliseconds(microphoneSilenceMillis);
    QImage current;
    QImage blank;
    bool goOver = false;
    int unsharedFrames = 0;
    while (failure == FailureNone && !stopRequested && !goOver) {
        const auto now = Clock::now();
        if (now >= nextFrame) {
            {
                std::lock_guard<std::mutex> guard(pictureLock);
                current = waitingPicture;
            }
            if (encode) {
                // The recording's encoder makes the frames. The stream goes back to one of its
                // own once the recording ends, its encoder changes, or the picture stays
                // another than the recording's frame.
                unsharedFrames = encode->picture() == current.constBits() ? 0 : unsharedFrames + 1;
                goOver = !SharedEncode::isPublished(encode) ||
                         encode->generation() != sharedGeneration || sharedCapsChanged ||
                         unsharedFrames >= unsharedFramesToLeave;
            } else {
                // Until the first picture comes the viewers see black, and the server a video
                // track from the start.
                if (current.isNull() && blank.isNull()) {
                    blank = QImage(frameSize, QImage::Format_RGB32);
                    blank.fill(Qt::black);
                }
                push(current.isNull() ? blank : current);
                ++sent;
                // A recording of this very picture at this size encodes it already.
                goOver = shareable(current) != nullptr;
            }
            nextFrame += tick;
            // A session held up (a slow start) does not try to catch up with a burst.
            if (nextFrame < now)
                nextFrame = now + tick;
        }
        // A microphone can stop without an error (its sound server gone quietly): the sound
        // it no longer gives would hold the muxer, and the stream, up.
        if (microphone.isValid() && now >= soundDeadline) {
            const qint64 heard = lastSoundMillis.load();
            const qint64 since = steadyMillis() - std::max(heard, startMillis);
            if (since >= microphoneSilenceMillis) {
                failure = FailureMicrophone;
                detail = heard ? QStringLiteral("the microphone stopped giving sound")
                               : QStringLiteral("the microphone gives no sound");
                break;
            }
            soundDeadline = now + std::chrono::milliseconds(microphoneSilenceMillis - since);
        }
        if (!live && now >= nextLiveCheck) {
            nextLiveCheck = now + std::chrono::milliseconds(liveCheckMillis);
            if (sinkDelivers(sink)) {
                live = true;
                // Going over to another encode is no news to the owner.
                if (!*everLive)
                    report(EventLive, FailureNone, QString());
                *everLive = true;
            }
        }
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::max(nextFrame - Clock::now(), Clock::duration::zero()));
        GstMessage *message = gst_bus_timed_pop_filtered(
            bus, GstClockTime(wait.count()), GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
        if (!message)
            continue;
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            detail = GStreamerTools::errorText(message);
            GstObject *source = GST_MESSAGE_SRC(message);
            const bool fromSink = source == GST_OBJECT(sink);
            const bool fromMicrophone =
                microphone.isValid() && GStreamerTools::postedBy(message, audioSource);
            failure = fromMicrophone ? FailureMicrophone : classify(detail, fromSink, live);
        } else {
            failure = live ? FailureLost : FailureUnreachable;
            detail = QStringLiteral("the stream ended");
        }
        gst_message_unref(message);
    }

    if (failure == FailureNone) {
        // Asked to stop, or going over: the end of the stream goes to the server, so that it
        // closes the stream at once instead of waiting for a timeout. No frame of a shared
        // encode follows it.
        if (shared && receiverNumber)
            shared->removeReceiver(receiverNumber);
        receiverNumber = 0;
        gst_app_src_end_of_stream(GST_APP_SRC(videoSource));
        gst_element_send_event(audioSource, gst_event_new_eos());
        GstMessage *message = gst_bus_timed_pop_filtered(
            bus, finishTimeout, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (message)
            gst_message_unref(message);
    }
    // Down at once, whether the end reached the server in time or not.
    tearDown();
    if (failure == FailureNone && goOver && !stopRequested)
        return true;
    // The detail is not logged here: the owner knows which part of the address is secret.
    if (failure == FailureNone)
        report(EventStopped, FailureNone, QString());
    else
        report(EventEnded, failure, detail);
    return false;
}
