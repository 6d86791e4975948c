#include "sources/platform/filmsourceprivate.h"

#include "app/logging.h"
#include "canvas/icapturecb.h"
#include "canvas/yuvpicture.h"
#include "sources/filmsource.h"
#include "sources/platform/filmsourcedelegate.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutexLocker>

#include <gst/app/gstappsink.h>
#include <gst/audio/gstaudiobasesink.h>
#include <gst/base/gstbasesink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cmath>

namespace {

// The frame length assumed when the film does not tell its frame rate.
const qint64 defaultFrameDuration = 100 * GST_MSECOND;

// The stream time of a sample's frame in nanoseconds, or -1 when it has none.
qint64 streamTimeOf(GstSample *sample)
{
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    if (!buffer || !GST_BUFFER_PTS_IS_VALID(buffer))
        return -1;
    const GstSegment *segment = gst_sample_get_segment(sample);
    if (!segment || segment->format != GST_FORMAT_TIME)
        return qint64(GST_BUFFER_PTS(buffer));
    const guint64 time =
        gst_segment_to_stream_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    return time == GST_CLOCK_TIME_NONE ? -1 : qint64(time);
}

// Whether the sample is the frame that the seek under way asked for. A frame decoded before the
// seek flushed the player can still reach a callback; its time tells it apart. (An accurate seek
// yields the frame that covers the target, its time clipped to the target.)
bool isSeekResult(const FilmSourcePrivate *d, GstSample *sample)
{
    const qint64 time = streamTimeOf(sample);
    if (time < 0)
        return true;
    return std::llabs(time - d->seekTarget.load()) <= d->frameDuration.load() + qint64(GST_MSECOND);
}

// The YUV layouts that go to the receiver as they are decoded, converted once into its own
// picture; every other format reaches it through the player's converter as RGB.
YuvPicture::Layout yuvLayoutOf(GstVideoFormat format, bool *known)
{
    *known = true;
    switch (format) {
    case GST_VIDEO_FORMAT_I420:
    case GST_VIDEO_FORMAT_YV12:
        return YuvPicture::LayoutI420;
    case GST_VIDEO_FORMAT_NV12:
        return YuvPicture::LayoutNV12;
    case GST_VIDEO_FORMAT_Y42B:
        return YuvPicture::LayoutI422;
    case GST_VIDEO_FORMAT_Y444:
        return YuvPicture::LayoutI444;
    default:
        break;
    }
    *known = false;
    return YuvPicture::LayoutI420;
}

// The caps the video output takes: the YUV layouts of yuvLayoutOf(), else RGB.
GstCaps *videoOutputCaps()
{
    return gst_caps_from_string("video/x-raw,format={I420,YV12,NV12,Y42B,Y444}; "
                                "video/x-raw,format=RGB");
}

// The matrix the frame's colorimetry names; those close to one of the three count as it.
YuvPicture::Matrix yuvMatrixOf(const GstVideoInfo &info)
{
    switch (GST_VIDEO_INFO_COLORIMETRY(&info).matrix) {
    case GST_VIDEO_COLOR_MATRIX_BT709:
    case GST_VIDEO_COLOR_MATRIX_SMPTE240M:
        return YuvPicture::MatrixBt709;
    case GST_VIDEO_COLOR_MATRIX_BT2020:
        return YuvPicture::MatrixBt2020;
    default:
        return YuvPicture::MatrixBt601;
    }
}

// Streaming thread, deliveryLock held: hands the frame to the receiver without copying it, a YUV
// frame as its planes, an RGB frame wrapped in an image. The receiver copies what it keeps
// before it returns.
void handOver(FilmSourcePrivate *d, GstSample *sample)
{
    GstCaps *caps = gst_sample_get_caps(sample);
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps))
        return;
    bool yuv = false;
    const YuvPicture::Layout layout = yuvLayoutOf(GST_VIDEO_INFO_FORMAT(&info), &yuv);
    if (!yuv && GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_RGB)
        return;
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ))
        return;
    const int width = GST_VIDEO_FRAME_WIDTH(&frame);
    const int height = GST_VIDEO_FRAME_HEIGHT(&frame);
    if (yuv && width > 0 && height > 0) {
        YuvPicture picture;
        picture.layout = layout;
        picture.matrix = yuvMatrixOf(info);
        picture.fullRange = GST_VIDEO_INFO_COLORIMETRY(&info).range == GST_VIDEO_COLOR_RANGE_0_255;
        picture.width = width;
        picture.height = height;
        // By component rather than by plane: YV12 holds V before U.
        const int planes = layout == YuvPicture::LayoutNV12 ? 2 : 3;
        for (int i = 0; i < planes; ++i) {
            picture.planes[i] = static_cast<const uchar *>(GST_VIDEO_FRAME_COMP_DATA(&frame, i));
            picture.strides[i] = GST_VIDEO_FRAME_COMP_STRIDE(&frame, i);
        }
        d->captureCB->yuvPictureCaptured(picture);
    } else if (!yuv) {
        // Rows are padded to a multiple of 4 bytes; the buffer's own stride says by how much.
        const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        if (width > 0 && height > 0 && stride >= width * 3) {
            const QImage image(static_cast<const uchar *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                               width, height, stride, QImage::Format_RGB888);
            d->captureCB->imageCaptured(image);
        }
    }
    gst_video_frame_unmap(&frame);
}

// Streaming thread: a frame of normal playback, released by the sink at its presentation time.
GstFlowReturn onNewSample(GstAppSink *sink, gpointer data)
{
    auto *d = static_cast<FilmSourcePrivate *>(data);
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    if (d->seekPending && isSeekResult(d, sample))
        d->seekPending = false;
    {
        QMutexLocker lock(&d->deliveryLock);
        if (d->displaying && d->showsPlayback())
            handOver(d, sample);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

// Streaming thread: the sink holds a first frame after a seek (or a state change). Shown only
// when it completes a seek.
GstFlowReturn onNewPreroll(GstAppSink *sink, gpointer data)
{
    auto *d = static_cast<FilmSourcePrivate *>(data);
    if (!d->seekPending)
        return GST_FLOW_OK;
    GstSample *sample = gst_app_sink_pull_preroll(sink);
    if (!sample)
        return GST_FLOW_OK;
    if (isSeekResult(d, sample) && d->seekPending.exchange(false)) {
        QMutexLocker lock(&d->deliveryLock);
        if (d->owner->isLoaded())
            handOver(d, sample);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

// Streaming thread: the video ended; a seek at its end finishes without a frame. Played to its
// end, the film source hears it on its own thread.
void onEos(GstAppSink *, gpointer data)
{
    auto *d = static_cast<FilmSourcePrivate *>(data);
    d->seekPending = false;
    d->announceEnd();
}

bool isOversizedFrame(int width, int height)
{
    return width > FilmSource::MAX_FRAME_SIDE || height > FilmSource::MAX_FRAME_SIDE ||
           qint64(width) * qint64(height) > FilmSource::MAX_FRAME_PIXELS;
}

// Whether caps describe a picture larger than the film source decodes; its size goes to width
// and height.
bool declaresOversizedFrame(const GstCaps *caps, int *width, int *height)
{
    for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
        const GstStructure *structure = gst_caps_get_structure(caps, i);
        if (gst_structure_get_int(structure, "width", width) &&
            gst_structure_get_int(structure, "height", height) && isOversizedFrame(*width, *height))
            return true;
    }
    return false;
}

// The frame size that a JPEG picture's frame header declares, read from its first bytes (after
// any bytes before its start marker, which a decoder would skip too); false when they hold no
// frame header before the picture's data.
bool jpegFrameSize(const guint8 *data, gsize size, int *width, int *height)
{
    gsize start = 0;
    while (start + 1 < size && !(data[start] == 0xff && data[start + 1] == 0xd8))
        ++start;
    if (start + 4 > size)
        return false;
    gsize at = start + 2;
    while (at + 4 <= size) {
        if (data[at] != 0xff)
            return false;
        const guint8 marker = data[at + 1];
        if (marker == 0xff) {
            ++at;
            continue;
        }
        // The start of scan and the end of picture: no frame header came before the data.
        if (marker == 0xda || marker == 0xd9)
            return false;
        // Markers without a length.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
            at += 2;
            continue;
        }
        const gsize length = gsize(data[at + 2]) << 8 | data[at + 3];
        // The frame headers are C0 to CF but for C4 (Huffman tables), C8 and CC.
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 &&
            marker != 0xcc) {
            if (at + 9 > size)
                return false;
            *height = data[at + 5] << 8 | data[at + 6];
            *width = data[at + 7] << 8 | data[at + 8];
            return true;
        }
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}

// Set on a sink pad whose stream is motion JPEG: its pictures are looked at one by one.
GQuark jpegStreamQuark()
{
    static const GQuark quark = g_quark_from_static_string("tavolux-jpeg-stream");
    return quark;
}

// Streaming thread: the open film is refused. The first refusal posts the error that fails the
// player's start (or ends its playback).
void refuseFrame(FilmSourcePrivate *d, int width, int height)
{
    if (!d->frameRefused.exchange(true))
        d->postError(QStringLiteral("frame too large %1 x %2").arg(width).arg(height));
}

// Whether a buffer holds a JPEG picture larger than the film source decodes.
bool holdsOversizedJpeg(GstBuffer *buffer, int *width, int *height)
{
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return false;
    const bool oversized =
        jpegFrameSize(map.data, map.size, width, height) && isOversizedFrame(*width, *height);
    gst_buffer_unmap(buffer, &map);
    return oversized;
}

// Whether the element is one of libav's video decoders, whose threads can be set.
bool isThreadedDecoder(GstElement *element)
{
    GstElementFactory *factory = element ? gst_element_get_factory(element) : nullptr;
    const gchar *name =
        factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : nullptr;
    if (!name || !g_str_has_prefix(name, "avdec_"))
        return false;
    GParamSpec *threads = g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-threads");
    return threads && threads->value_type == G_TYPE_INT;
}

// A video decoder of libav decodes as many frames at once as it has threads, each into a picture
// of its own, and by default takes a thread for every core: on a machine of many cores a 1080p
// film then holds dozens of decoded frames. FILM_DECODER_THREADS decode any film the player
// takes at its own pace; the stream's caps, which reach the decoder before it opens, may lower
// that to what the frame size needs.
void limitDecoderThreads(GstElement *element)
{
    if (isThreadedDecoder(element))
        g_object_set(element, "max-threads", FilmSourcePrivate::FILM_DECODER_THREADS, nullptr);
}

// playbin's queue between the video decoder and the video output ("vqueue") lets the decoder run
// three frames ahead, each a decoded picture, and the decoder's pool keeps as many pictures as
// were ever out at once, for as long as the film is open (paused too). One frame in the queue,
// besides the one waiting in the output, still keeps the decoder from waiting on the display.
void limitVideoQueue(GstElement *element)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    const gchar *factoryName =
        factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : nullptr;
    gchar *name = gst_element_get_name(element);
    if (g_strcmp0(factoryName, "queue") == 0 && g_strcmp0(name, "vqueue") == 0)
        g_object_set(element, "max-size-buffers", 1, nullptr);
    g_free(name);
}

// Streaming thread: the caps of the stream that pad's element is about to decode.
void fitDecoderThreads(GstPad *pad, const GstCaps *caps)
{
    int width = 0;
    int height = 0;
    const GstStructure *structure =
        gst_caps_get_size(caps) > 0 ? gst_caps_get_structure(caps, 0) : nullptr;
    if (!structure || !gst_structure_get_int(structure, "width", &width) ||
        !gst_structure_get_int(structure, "height", &height))
        return;
    GstElement *decoder = gst_pad_get_parent_element(pad);
    if (isThreadedDecoder(decoder))
        g_object_set(decoder, "max-threads", FilmSourcePrivate::threadsFor(width, height), nullptr);
    if (decoder)
        gst_object_unref(decoder);
}

// Streaming threads: every buffer and downstream event that reaches a sink pad inside the
// player. A frame too large to decode is refused before the decoder sees it: a stream's caps
// travel ahead of its first buffer and declare its size (refused caps make the element upstream
// fail to negotiate), and a motion-JPEG picture, whose container may declare any size, has its
// own frame header read. After a refusal every buffer is dropped.
GstPadProbeReturn onPadData(GstPad *pad, GstPadProbeInfo *info, gpointer data)
{
    auto *d = static_cast<FilmSourcePrivate *>(data);
    int width = 0;
    int height = 0;
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
            return GST_PAD_PROBE_OK;
        GstCaps *caps = nullptr;
        gst_event_parse_caps(event, &caps);
        if (!caps)
            return GST_PAD_PROBE_OK;
        const bool jpeg = gst_caps_get_size(caps) > 0 &&
                          gst_structure_has_name(gst_caps_get_structure(caps, 0), "image/jpeg");
        g_object_set_qdata(G_OBJECT(pad), jpegStreamQuark(), GINT_TO_POINTER(jpeg ? 1 : 0));
        if (!declaresOversizedFrame(caps, &width, &height)) {
            fitDecoderThreads(pad, caps);
            return GST_PAD_PROBE_OK;
        }
        refuseFrame(d, width, height);
        gst_event_unref(event);
        GST_PAD_PROBE_INFO_DATA(info) = nullptr;
        GST_PAD_PROBE_INFO_FLOW_RETURN(info) = GST_FLOW_NOT_NEGOTIATED;
        return GST_PAD_PROBE_HANDLED;
    }
    if (d->frameRefused)
        return GST_PAD_PROBE_DROP;
    if (!g_object_get_qdata(G_OBJECT(pad), jpegStreamQuark()))
        return GST_PAD_PROBE_OK;
    bool oversized = false;
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        oversized = holdsOversizedJpeg(GST_PAD_PROBE_INFO_BUFFER(info), &width, &height);
    } else if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER_LIST) {
        GstBufferList *list = GST_PAD_PROBE_INFO_BUFFER_LIST(info);
        for (guint i = 0; i < gst_buffer_list_length(list) && !oversized; ++i)
            oversized = holdsOversizedJpeg(gst_buffer_list_get(list, i), &width, &height);
    }
    if (!oversized)
        return GST_PAD_PROBE_OK;
    refuseFrame(d, width, height);
    return GST_PAD_PROBE_DROP;
}

void watchSinkPad(FilmSourcePrivate *d, GstPad *pad)
{
    gst_pad_add_probe(pad,
                      GstPadProbeType(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                      GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                      onPadData, d, nullptr);
}

// Streaming thread: a pad made on request or on the way (a queue's input, say).
void onPadAdded(GstElement *, GstPad *pad, gpointer data)
{
    if (GST_PAD_IS_SINK(pad))
        watchSinkPad(static_cast<FilmSourcePrivate *>(data), pad);
}

// Whichever thread builds the player: an element joins it, at any depth. Bins are passed over;
// the elements inside them come here too.
void onElementSetup(GstElement *, GstElement *element, gpointer data)
{
    if (GST_IS_BIN(element))
        return;
    // The sound output does not hold up a pause, a seek or the start: the picture alone
    // prerolls. A pause waits for every sink that takes part to preroll again, and after a
    // film has played to its end and been rewound, PulseAudio's sink at times never does; the
    // player then stays on its way to paused, and the next play never comes (frames and
    // position stand still until another film is opened).
    if (GST_IS_BASE_SINK(element)) {
        GstElementFactory *factory = gst_element_get_factory(element);
        const gchar *klass =
            factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS)
                    : nullptr;
        if (klass && g_strrstr(klass, "Audio"))
            g_object_set(element, "async", FALSE, nullptr);
    }
    // The sound plays at the pace of its device from where each start or seek placed it,
    // without being pulled towards the player's clock. Pulling it there compares that clock with
    // the time the sound server reports for the stream, which is off after a rewind (by hours
    // with PipeWire's pulse server, see open()): the sound output then drops what it is given,
    // and after Stop, Play, Pause and Play the film ran on silent for seconds, with PulseAudio
    // too.
    if (GST_IS_AUDIO_BASE_SINK(element))
        g_object_set(element, "slave-method", GST_AUDIO_BASE_SINK_SLAVE_NONE, nullptr);
    limitDecoderThreads(element);
    limitVideoQueue(element);
    GstIterator *pads = gst_element_iterate_sink_pads(element);
    gst_iterator_foreach(
        pads,
        [](const GValue *item, gpointer data) {
            watchSinkPad(static_cast<FilmSourcePrivate *>(data), GST_PAD(g_value_get_object(item)));
        },
        data);
    gst_iterator_free(pads);
    g_signal_connect(element, "pad-added", G_CALLBACK(onPadAdded), data);
}

// Whichever thread posts: keeps the first error for the log and passes it to the GUI thread.
// Every message is dropped here; nothing else reads this bus.
GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
{
    auto *d = static_cast<FilmSourcePrivate *>(data);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError *error = nullptr;
        gchar *details = nullptr;
        gst_message_parse_error(message, &error, &details);
        const QString text = QString::fromUtf8(error ? error->message : "");
        g_clear_error(&error);
        g_free(details);
        {
            QMutexLocker lock(&d->errorLock);
            if (d->errorText.isEmpty())
                d->errorText = text;
        }
        FilmSourceDelegate *delegate = d->delegate;
        const quint64 generation = d->generation;
        QMetaObject::invokeMethod(
            delegate, [delegate, generation, text] { delegate->playerFailed(generation, text); },
            Qt::QueuedConnection);
    }
    return GST_BUS_DROP;
}

} // namespace

FilmSourcePrivate::MediaTime FilmSourcePrivate::MediaTime::fromSeconds(double seconds,
                                                                       qint32 timescale)
{
    MediaTime time;
    time.timescale = timescale;
    time.value = std::isfinite(seconds) ? std::llround(seconds * timescale) : 0;
    return time;
}

int FilmSourcePrivate::threadsFor(int width, int height)
{
    return qint64(width) * height <= SINGLE_THREAD_PIXELS ? 1 : FILM_DECODER_THREADS;
}

int FilmSourcePrivate::decoderThreads() const
{
    if (!player)
        return 0;
    int threads = 0;
    GstIterator *elements = gst_bin_iterate_recurse(GST_BIN(player));
    GValue item = G_VALUE_INIT;
    while (threads == 0 && gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
        auto *element = GST_ELEMENT(g_value_get_object(&item));
        if (isThreadedDecoder(element))
            g_object_get(element, "max-threads", &threads, nullptr);
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
    return threads;
}

bool FilmSourcePrivate::showsPlayback() const
{
    return owner->loaded && !owner->manualPosition;
}

FilmSourcePrivate::FilmSourcePrivate(FilmSource *owner, ICaptureCB *cb)
    : captureCB(cb), delegate(new FilmSourceDelegate(this)), owner(owner)
{}

FilmSourcePrivate::~FilmSourcePrivate()
{
    close();
    delete delegate;
}

bool FilmSourcePrivate::open(const QString &path)
{
    close();
    // GStreamer starts with the first film rather than with the program: building its plug-in
    // registry costs start-up time and memory that a program showing only the camera never needs.
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        qCWarning(lcFilm) << "setFile() cannot read" << path;
        return false;
    }
    GError *uriError = nullptr;
    gchar *uri =
        gst_filename_to_uri(QFile::encodeName(file.absoluteFilePath()).constData(), &uriError);
    g_clear_error(&uriError);
    player = gst_element_factory_make("playbin", nullptr);
    videoOutput = gst_element_factory_make("appsink", nullptr);
    // Both are held by references of this record, whatever playbin takes for itself.
    if (player)
        gst_object_ref_sink(player);
    if (videoOutput)
        gst_object_ref_sink(videoOutput);
    if (!uri || !player || !videoOutput) {
        qCWarning(lcFilm) << "setFile() no player for" << path;
        g_free(uri);
        close();
        return false;
    }

    // One frame waits in the sink at most (the decoder waits rather than a frame being dropped):
    // each frame waiting is another decoded picture held.
    GstCaps *caps = videoOutputCaps();
    g_object_set(videoOutput, "caps", caps, "sync", TRUE, "max-buffers", 1, "drop", FALSE,
                 "enable-last-sample", FALSE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks = {};
    callbacks.eos = onEos;
    callbacks.new_preroll = onNewPreroll;
    callbacks.new_sample = onNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(videoOutput), &callbacks, this, nullptr);
    // The audio sink is left to playbin: its default falls back to a silent sink that keeps
    // time on a machine without sound.
    g_object_set(player, "uri", uri, "video-sink", videoOutput, nullptr);
    g_free(uri);
    frameRefused = false;
    g_signal_connect(player, "element-setup", G_CALLBACK(onElementSetup), this);

    {
        QMutexLocker lock(&errorLock);
        errorText.clear();
    }
    ++generation;
    GstBus *bus = gst_element_get_bus(player);
    gst_bus_set_sync_handler(bus, onBusMessage, this, nullptr);
    gst_object_unref(bus);
    // The player keeps time by the system clock, not by the clock that the sound output offers,
    // which the player would otherwise choose. That clock is the time the sound server reports
    // for the stream, and PipeWire's PulseAudio server reports a time hours ahead once a stream
    // has been paused, flushed by a seek and played again (as Stop, Play, Pause and Play do
    // after the end). The clock then leaps ahead and stays there, as it never runs backwards,
    // and the picture, each frame waiting for its time on that clock, freezes on one frame.
    GstClock *systemClock = gst_system_clock_obtain();
    gst_pipeline_use_clock(GST_PIPELINE(player), systemClock);
    gst_object_unref(systemClock);

    GstStateChangeReturn result = gst_element_set_state(player, GST_STATE_PAUSED);
    if (result != GST_STATE_CHANGE_FAILURE)
        result = gst_element_get_state(player, nullptr, nullptr, openTimeoutMs * GST_MSECOND);
    QString reason;
    GstSample *first = nullptr;
    if (frameRefused) {
        QMutexLocker lock(&errorLock);
        reason = errorText;
    } else if (result == GST_STATE_CHANGE_SUCCESS) {
        gint videoStreams = 0;
        g_object_get(player, "n-video", &videoStreams, nullptr);
        first = videoStreams > 0 ? gst_app_sink_try_pull_preroll(GST_APP_SINK(videoOutput), 0)
                                 : nullptr;
        if (!first)
            reason = QStringLiteral("no picture");
    } else {
        QMutexLocker lock(&errorLock);
        reason = result == GST_STATE_CHANGE_ASYNC ? QStringLiteral("timed out") : errorText;
    }
    if (!first) {
        qCWarning(lcFilm) << "setFile() failed" << path << reason;
        close();
        return false;
    }

    GstVideoInfo info;
    GstCaps *firstCaps = gst_sample_get_caps(first);
    if (firstCaps && gst_video_info_from_caps(&info, firstCaps) && info.fps_n > 0 && info.fps_d > 0)
        frameDuration = gst_util_uint64_scale(GST_SECOND, info.fps_d, info.fps_n);
    else
        frameDuration = defaultFrameDuration;
    gst_sample_unref(first);

    gint64 length = 0;
    lengthSeconds = gst_element_query_duration(player, GST_FORMAT_TIME, &length) && length > 0
                        ? double(length) / GST_SECOND
                        : 0.0;
    lastPosition = 0.0;
    return true;
}

void FilmSourcePrivate::close()
{
    stopDisplayLink();
    seekPending = false;
    if (player) {
        ++generation;
        // Joins the streaming threads: no callback runs once this returns.
        gst_element_set_state(player, GST_STATE_NULL);
        GstBus *bus = gst_element_get_bus(player);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(player);
        player = nullptr;
    }
    if (videoOutput) {
        gst_object_unref(videoOutput);
        videoOutput = nullptr;
    }
    lengthSeconds = 0.0;
    lastPosition = 0.0;
}

double FilmSourcePrivate::currentTime()
{
    if (!player)
        return 0.0;
    if (seekPending)
        return double(seekTarget.load()) / GST_SECOND;
    gint64 position = 0;
    if (gst_element_query_position(player, GST_FORMAT_TIME, &position) && position >= 0)
        lastPosition = double(position) / GST_SECOND;
    return lastPosition;
}

void FilmSourcePrivate::postError(const QString &text)
{
    // Posted by the player itself: a bin that tries elements one after another drops the errors
    // of the elements it tries.
    GError *error =
        g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_FORMAT, text.toUtf8().constData());
    gst_element_post_message(player, gst_message_new_error(GST_OBJECT(player), error, nullptr));
    g_error_free(error);
}

void FilmSourcePrivate::playPlayer()
{
    if (player)
        gst_element_set_state(player, GST_STATE_PLAYING);
}

void FilmSourcePrivate::pausePlayer()
{
    if (player)
        gst_element_set_state(player, GST_STATE_PAUSED);
}

void FilmSourcePrivate::seek(double seconds)
{
    if (!player)
        return;
    qint64 target = std::isfinite(seconds) ? std::llround(seconds * GST_SECOND) : 0;
    // A seek at or past the end of the video track gives no frame (the sound often runs
    // longer), so the last target is the start of the last frame.
    if (lengthSeconds > 0.0)
        target = qMin(target, qint64(lengthSeconds * GST_SECOND) - frameDuration.load());
    target = qMax<qint64>(target, 0);
    seekTarget = target;
    seekPending = true;
    if (!gst_element_seek_simple(player, GST_FORMAT_TIME,
                                 GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                 target)) {
        seekPending = false;
        qCWarning(lcFilm) << "seek() failed" << double(target) / GST_SECOND;
    }
}

void FilmSourcePrivate::setVolume(double volume)
{
    // playbin's volume runs from 0 to 10, 1 being the film's own level.
    if (player)
        g_object_set(player, "volume", qBound(0.0, volume, 10.0), nullptr);
}

void FilmSourcePrivate::announceEnd()
{
    FilmSource *source = owner;
    const quint64 playNumber = source->playCount;
    // Dropped with the source, should it go first.
    QMetaObject::invokeMethod(
        source, [source, playNumber] { source->endReached(playNumber); }, Qt::QueuedConnection);
}

void FilmSourcePrivate::startDisplayLink()
{
    displaying = true;
}

void FilmSourcePrivate::stopDisplayLink()
{
    displaying = false;
    // Waits for a hand-off that began before the flag was cleared.
    QMutexLocker lock(&deliveryLock);
}
