/*
 * Offers a video source node to the PipeWire daemon and feeds it frames from the caller's
 * function. start() builds the thread loop, context, core connection, stream and timer in that
 * order, and tearDown() undoes them for stop() and for a start that fails halfway. In between,
 * control comes from the loop's thread: a change to streaming arms the timer, a tick triggers a
 * graph cycle, and that cycle's process callback fills one buffer. The caller's thread changes
 * core, stream and timer only under the loop's lock; the getters for consumer and lost rely on
 * atomic flags instead.
 */
#include "sources/platform/pipewirecamera.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/param/props.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

// PipeWire's C callbacks get this object as their data pointer, so it must stay at one address
// until tearDown() has removed the listeners.
class PipeWireCameraPrivate
{
public:
    static void onCoreError(void *data, uint32_t id, int seq, int res, const char *message);
    static void onStateChanged(void *data, pw_stream_state old, pw_stream_state state,
                               const char *error);
    static void onParamChanged(void *data, uint32_t id, const spa_pod *param);
    static void onProcess(void *data);
    static void onTimeout(void *data, uint64_t expirations);

    // Runs on PipeWire's thread with its loop locked.
    void startTimer(bool on);
    void notify();
    // Takes the whole connection down; the thread loop is stopped first when it runs.
    void tearDown();

    pw_thread_loop *loop = nullptr;
    pw_context *context = nullptr;
    pw_core *core = nullptr;
    pw_stream *stream = nullptr;
    spa_source *timer = nullptr;
    spa_hook coreListener = {};
    spa_hook streamListener = {};
    // The listeners keep pointers to these tables, so they are members and not locals of start().
    pw_core_events coreEvents = {};
    pw_stream_events streamEvents = {};

    // start() writes size, fps, fill and stateChanged after the old thread has ended and before
    // the new one runs, so the callbacks read them without a lock.
    QSize size;
    int fps = 30;
    PipeWireCamera::Fill fill;
    PipeWireCamera::StateChanged stateChanged;
    std::atomic_bool consumer{false};
    std::atomic_bool lost{false};
    QString lastError;
};

namespace {

std::once_flag pipewireInit;

// YUY2 takes two bytes per pixel: a row of 1280 pixels is 2560 bytes, and a 1280x720 frame
// 1843200.
int frameStride(QSize size)
{
    return size.width() * 2;
}

} // namespace

void PipeWireCameraPrivate::onCoreError(void *data, uint32_t id, int, int res, const char *)
{
    auto *self = static_cast<PipeWireCameraPrivate *>(data);
    // The daemon went away: everything made on its connection is dead.
    if (id == PW_ID_CORE && res == -EPIPE) {
        // Nothing is freed here, because tearDown() waits for this very thread to end. The dead
        // objects stay until stop() or the next start(), and lost makes isRunning() false
        // meanwhile.
        self->lost = true;
        self->consumer = false;
        self->startTimer(false);
        self->notify();
    }
}

void PipeWireCameraPrivate::onStateChanged(void *data, pw_stream_state, pw_stream_state state,
                                           const char *)
{
    auto *self = static_cast<PipeWireCameraPrivate *>(data);
    const bool streaming = state == PW_STREAM_STATE_STREAMING;
    // Only a step into or out of streaming counts; changes between other states pass unreported.
    // After a lost connection consumer is already false, so the stream's own end does not notify a
    // second time.
    if (streaming == self->consumer)
        return;
    self->consumer = streaming;
    self->startTimer(streaming);
    self->notify();
}

void PipeWireCameraPrivate::onParamChanged(void *data, uint32_t id, const spa_pod *param)
{
    auto *self = static_cast<PipeWireCameraPrivate *>(data);
    // A null param means the format was cleared, and then there are no buffers to describe.
    if (!param || id != SPA_PARAM_Format)
        return;
    const int stride = frameStride(self->size);
    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_pod *params[1];
    // Asks for one block that holds the whole packed frame, with four buffers by default and two
    // to eight accepted, in memfd or plain memory. Size and stride must agree with what
    // onProcess() writes.
    params[0] = static_cast<const spa_pod *>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
        SPA_PARAM_BUFFERS_size, SPA_POD_Int(stride * self->size.height()), SPA_PARAM_BUFFERS_stride,
        SPA_POD_Int(stride), SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
    pw_stream_update_params(self->stream, params, 1);
}

void PipeWireCameraPrivate::onProcess(void *data)
{
    auto *self = static_cast<PipeWireCameraPrivate *>(data);
    pw_buffer *buffer = pw_stream_dequeue_buffer(self->stream);
    // With no buffer free, this cycle yields no frame and fill is not asked for one.
    if (!buffer)
        return;
    spa_buffer *frame = buffer->buffer;
    spa_data &plane = frame->datas[0];
    const int stride = frameStride(self->size);
    const int bytes = stride * self->size.height();
    // data is null when the buffer is not mapped, and fill would write past the end of one smaller
    // than a frame, so both are checked before it is called.
    if (plane.data && int(plane.maxsize) >= bytes && self->fill &&
        self->fill(static_cast<uint8_t *>(plane.data), bytes)) {
        plane.chunk->offset = 0;
        plane.chunk->size = uint32_t(bytes);
        plane.chunk->stride = stride;
    } else {
        // A chunk of size zero carries no picture. The buffer is still queued below, since one
        // kept back would be missing from the stream's pool.
        plane.chunk->size = 0;
    }
    pw_stream_queue_buffer(self->stream, buffer);
}

void PipeWireCameraPrivate::onTimeout(void *data, uint64_t)
{
    auto *self = static_cast<PipeWireCameraPrivate *>(data);
    if (self->stream)
        pw_stream_trigger_process(self->stream);
}

void PipeWireCameraPrivate::startTimer(bool on)
{
    if (!timer)
        return;
    timespec value = {};
    timespec interval = {};
    // Leaving both times at zero disarms the timer. To arm it, value must be set as well as
    // interval, because it gives the first tick; at 30 fps both are 33333333 ns.
    if (on) {
        const long nanoseconds = 1000000000L / fps;
        value.tv_nsec = nanoseconds;
        interval.tv_nsec = nanoseconds;
    }
    pw_loop_update_timer(pw_thread_loop_get_loop(loop), timer, &value, &interval, false);
}

void PipeWireCameraPrivate::notify()
{
    if (stateChanged)
        stateChanged();
}

void PipeWireCameraPrivate::tearDown()
{
    // Without a loop nothing else exists, so a repeated stop() does nothing.
    if (!loop)
        return;
    pw_thread_loop_lock(loop);
    if (timer) {
        pw_loop_destroy_source(pw_thread_loop_get_loop(loop), timer);
        timer = nullptr;
    }
    if (stream) {
        // With the hook gone first, state changes caused by destroying the stream no longer reach
        // onStateChanged(), so a teardown does not notify.
        spa_hook_remove(&streamListener);
        pw_stream_destroy(stream);
        stream = nullptr;
    }
    if (core) {
        spa_hook_remove(&coreListener);
        pw_core_disconnect(core);
        core = nullptr;
    }
    pw_thread_loop_unlock(loop);
    // Stopping waits for the thread, which may need the loop's lock to finish, so the lock is
    // released before. The context goes only after that, and the loop it was built on last.
    pw_thread_loop_stop(loop);
    if (context) {
        pw_context_destroy(context);
        context = nullptr;
    }
    pw_thread_loop_destroy(loop);
    loop = nullptr;
    consumer = false;
}

PipeWireCamera::PipeWireCamera() : d(std::make_unique<PipeWireCameraPrivate>())
{
    d->coreEvents.version = PW_VERSION_CORE_EVENTS;
    d->coreEvents.error = &PipeWireCameraPrivate::onCoreError;
    d->streamEvents.version = PW_VERSION_STREAM_EVENTS;
    d->streamEvents.state_changed = &PipeWireCameraPrivate::onStateChanged;
    d->streamEvents.param_changed = &PipeWireCameraPrivate::onParamChanged;
    d->streamEvents.process = &PipeWireCameraPrivate::onProcess;
}

PipeWireCamera::~PipeWireCamera()
{
    stop();
}

bool PipeWireCamera::start(QSize size, int fps, Fill fill, StateChanged stateChanged)
{
    stop();
    std::call_once(pipewireInit, [] { pw_init(nullptr, nullptr); });
    d->size = size;
    // The lower bound keeps startTimer() from dividing by zero.
    d->fps = qBound(1, fps, 120);
    d->fill = std::move(fill);
    d->stateChanged = std::move(stateChanged);
    d->lost = false;
    d->consumer = false;
    d->lastError.clear();

    d->loop = pw_thread_loop_new("tavolux-camera", nullptr);
    if (!d->loop) {
        d->lastError = QStringLiteral("PipeWire could not start its thread");
        return false;
    }
    d->context = pw_context_new(pw_thread_loop_get_loop(d->loop), nullptr, 0);
    if (!d->context || pw_thread_loop_start(d->loop) != 0) {
        d->lastError = QStringLiteral("PipeWire could not start its thread");
        d->tearDown();
        return false;
    }

    // The thread already runs. Holding its lock until the timer exists keeps a streaming state
    // from arriving early, when startTimer() would find no timer and return without arming it.
    pw_thread_loop_lock(d->loop);
    d->core = pw_context_connect(d->context, nullptr, 0);
    if (!d->core) {
        // tearDown() must be entered unlocked, as it waits for the loop's thread to end. It leaves
        // lastError alone, so the message survives.
        pw_thread_loop_unlock(d->loop);
        d->lastError = QStringLiteral("no PipeWire daemon answers");
        d->tearDown();
        return false;
    }
    pw_core_add_listener(d->core, &d->coreListener, &d->coreEvents, d.get());

    pw_properties *properties = pw_properties_new(
        PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_MEDIA_CATEGORY, "Capture", PW_KEY_MEDIA_ROLE,
        "Camera", PW_KEY_NODE_NAME, NODE_NAME, PW_KEY_NODE_DESCRIPTION, NODE_DESCRIPTION, nullptr);
    // The stream takes ownership of properties, so they are not freed here.
    d->stream = pw_stream_new(d->core, NODE_NAME, properties);
    if (!d->stream) {
        pw_thread_loop_unlock(d->loop);
        d->lastError = QStringLiteral("PipeWire refused the camera node");
        d->tearDown();
        return false;
    }
    pw_stream_add_listener(d->stream, &d->streamListener, &d->streamEvents, d.get());

    uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    spa_rectangle frameSize = SPA_RECTANGLE(uint32_t(size.width()), uint32_t(size.height()));
    spa_fraction frameRate = SPA_FRACTION(uint32_t(d->fps), 1);
    const spa_pod *params[1];
    params[0] = static_cast<const spa_pod *>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_Id(SPA_VIDEO_FORMAT_YUY2), SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&frameSize),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&frameRate)));
    // As a driver the stream starts graph cycles itself, through onTimeout(). Mapped buffers give
    // onProcess() a plane.data it can write to.
    const int connected = pw_stream_connect(
        d->stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
        pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS), params, 1);
    d->timer = pw_loop_add_timer(pw_thread_loop_get_loop(d->loop),
                                 &PipeWireCameraPrivate::onTimeout, d.get());
    pw_thread_loop_unlock(d->loop);
    if (connected < 0 || !d->timer) {
        d->lastError = QStringLiteral("PipeWire refused the camera node");
        d->tearDown();
        return false;
    }
    return true;
}

void PipeWireCamera::stop()
{
    d->tearDown();
}

bool PipeWireCamera::isRunning() const
{
    return d->loop != nullptr && !d->lost;
}

bool PipeWireCamera::hasConsumer() const
{
    return d->consumer;
}

bool PipeWireCamera::daemonLost() const
{
    return d->lost;
}

QString PipeWireCamera::errorString() const
{
    return d->lastError;
}
