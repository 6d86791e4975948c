// The simulated cameras and, below them, the libuvc functions that the live source calls.

#include "tests/fakeuvc/fakeuvc.h"

#include "tests/fakeuvc/mjpegcodec.h"

#include <QColor>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <jpeglib.h>
#include <sys/time.h>

// Simulates USB video cameras in memory behind the C interface of libuvc. One process-wide Bus,
// guarded by its mutex, holds the cameras, the open handles, the running streams and the logs; the
// FakeUvc functions set up and read that state, while the uvc_ functions act on it for the code
// that streams. A client finds a device, opens it, negotiates a size, starts, stops and closes.
// Starting encodes the pictures in advance and launches a thread in runStream(), which passes
// frames through deliverOne() to the client's callback without the bus mutex held.
// FakeUvc::reset() demands that handles and streams are gone.
struct uvc_context
{
    int unused = 0;
};

// A camera as found at one particular plug-in: camera indexes bus().cameras, and generation is the
// slot's count at the find, so uvc_open() refuses a device found before a replug.
struct uvc_device
{
    uvc_context *context;
    int camera;
    int generation;
    // Starts at 1 in uvc_find_device(), and an open handle holds one more; uvc_unref_device()
    // deletes the device at 0.
    int references;
};

namespace {

struct Stream;

} // namespace

// Owns the descriptor lists it hands out. Their elements point at one another and into this
// object, so it must not be copied, nor its vectors resized, once uvc_open() has linked them.
struct uvc_device_handle
{
    uvc_context *context;
    uvc_device *device;
    int camera;
    int generation;
    // The parameter chosen by the last successful write to selector 19; transfers on selector 20
    // read or write this one.
    uint64_t selectedParameter = 0;
    std::vector<uvc_extension_unit_t> units;
    // The streaming interface's descriptors as read at the open, and their frame rates.
    std::vector<uvc_format_desc_t> formats;
    // The entry at f holds the frame sizes of formats[f].
    std::vector<std::vector<uvc_frame_desc_t>> frames;
    // The frame interval in units of 100 ns, then a 0 that ends the list; the frame descriptors
    // all point here.
    uint32_t intervals[2] = {0, 0};
    // Null while nothing streams; uvc_stop_streaming() clears it before it waits for the thread.
    Stream *stream = nullptr;
    // A uvc_stop_streaming() of this handle hangs now.
    bool stopHanging = false;
};

namespace {

// One simulated socket. Its index is the camera number that tests use, so unplugging only marks
// the slot and never removes it.
struct CameraSlot
{
    // Live state as well as setup: brightness, power line frequency and parameters written through
    // a handle land here.
    FakeUvc::Camera camera;
    bool present = true;
    // Counts the times the camera was plugged in; a handle of an earlier plug-in is dead.
    int generation = 0;
    // Whether a handle of the current plug-in holds the camera. Handles left over from an earlier
    // plug-in do not count.
    bool open = false;
};

// Created by uvc_start_streaming() and deleted by uvc_stop_streaming() after the join. Only
// sequence, pending and stop change while the thread runs, and they need the bus mutex.
struct Stream
{
    uvc_device_handle *handle;
    QSize size;
    uvc_frame_callback_t *callback;
    void *user;
    // At 0 the stream has no pace of its own and sends only on sendFrames() or deliverFrameNow().
    int framesPerSecond;
    FakeUvc::HuffmanTables huffman;
    // The same pictures encoded with and without Huffman tables, index for index, so that
    // deliverOne() can pick either form.
    std::vector<QByteArray> withTables;
    std::vector<QByteArray> withoutTables;
    uint32_t sequence = 0;
    // Frames requested by sendFrames() that the thread has not yet taken; a paced stream never
    // looks at it.
    int pending = 0;
    bool stop = false;
    std::thread thread;
};

struct Bus
{
    // Guards the members below and the changing parts of handles and streams. It is not recursive,
    // so a function that takes it must not be called with it held.
    std::mutex mutex;
    // Signalled on a delivered frame, a stop, an unplug, a frame request and a release; each
    // waiter therefore tests its own condition.
    std::condition_variable changed;
    // Keeps callbacks of one stream from overlapping when deliverFrameNow() is used.
    std::mutex delivery;
    std::vector<CameraSlot> cameras;
    // Control transfers in order of arrival, refused ones included.
    std::vector<FakeUvc::Transfer> transfers;
    std::vector<FakeUvc::DeliveredFrame> delivered;
    // Camera numbers of the successful opens only; openAttempts counts the failed ones too.
    std::vector<int> opened;
    int openAttempts = 0;
    // Sizes asked for, whether or not the camera accepted them.
    std::vector<QSize> negotiations;
    QStringList errors;
    // Applies to one frame: the next deliverOne() takes it and clears it.
    bool corruptNext = false;
    // Off: the streams keep their pace but send nothing.
    bool delivering = true;
    // Kept apart from payload because an empty payload is also a valid thing to send.
    bool payloadNext = false;
    QByteArray payload;
    std::vector<uvc_context *> contexts;
    std::vector<uvc_device_handle *> handles;
    std::vector<Stream *> streams;
    // Counts the stops that ever hung, whereas hangingStops falls again when one is released.
    int hungStops = 0;
    int hangingStops = 0;
    // Counts the calls of releaseHungStops(); a hanging stop returns once it changes.
    int releases = 0;
    // Devices and frames handed out and not yet given back, so a test can detect leaks.
    int liveDevices = 0;
    int liveFrames = 0;
};

Bus &bus()
{
    // Built on first use, which the language makes safe even when several threads arrive together.
    static Bus instance;
    return instance;
}

// With bus().mutex held.
bool alive(const uvc_device_handle *handle)
{
    // Presence alone is not enough: after a replug the slot is at generation 1, and a handle
    // opened at generation 0 stays dead.
    const CameraSlot &slot = bus().cameras[size_t(handle->camera)];
    return slot.present && slot.generation == handle->generation;
}

// With bus().mutex held: a handle whose stop hangs is never to be used again, as with libuvc,
// where another call on it would wait for the same transfers or free what the stop still uses.
void refuseHanging(const uvc_device_handle *handle, const char *function)
{
    // qFatal() ends the process, so the misuse shows up at the very call that made it.
    if (handle->stopHanging)
        qFatal("%s() on a handle whose uvc_stop_streaming() hangs", function);
}

// With bus().mutex held.
FakeUvc::Camera &cameraOf(const uvc_device_handle *handle)
{
    // The reference is good only while the mutex is held, since addCamera() may move the slots.
    return bus().cameras[size_t(handle->camera)].camera;
}

// With bus().mutex held: the identifier of the unit that answers parameter transfers, or -1.
int vendorUnit(const uvc_device_handle *handle)
{
    // Reads the camera as it is now, not the units copied at the open, so editCamera() can take
    // the unit away from an open handle. No uint8_t unit number equals -1, so without the unit
    // every transfer stalls.
    for (const FakeUvc::ExtensionUnit &unit : cameraOf(handle).extensionUnits) {
        if (unit.guid == FakeUvc::tavoluxGuid)
            return unit.unitId;
    }
    return -1;
}

// The format index of the motion-JPEG format among a camera's descriptors.
uint8_t mjpegFormatIndex(const FakeUvc::Camera &camera)
{
    // An uncompressed format, if there is one, is described first and takes index 1. This must
    // agree with the order in describeFormats().
    return camera.uncompressedSizes.empty() ? 1 : 2;
}

// Fills the format descriptors of handle as libuvc reads them from a camera at its open: one
// list per format, linked as libuvc's lists are (prev of the head is the tail, next of the tail
// null).
void describeFormats(uvc_device_handle *handle, const FakeUvc::Camera &camera)
{
    // A camera without a pace still has to advertise a rate, so it claims 30, which gives an
    // interval of 10000000 / 30 = 333333. uvc_get_stream_ctrl_format_size() uses the same
    // fallback.
    const int rate = camera.framesPerSecond > 0 ? camera.framesPerSecond : 30;
    handle->intervals[0] = uint32_t(10000000 / rate);
    struct Format
    {
        const std::vector<QSize> *sizes;
        uvc_vs_desc_subtype format;
        uvc_vs_desc_subtype frame;
        uint8_t defaultFrame;
    };
    std::vector<Format> described;
    if (!camera.uncompressedSizes.empty())
        described.push_back(
            {&camera.uncompressedSizes, UVC_VS_FORMAT_UNCOMPRESSED, UVC_VS_FRAME_UNCOMPRESSED, 1});
    // defaultSizeIndex counts from 0 and descriptor indices from 1, so index 2 becomes 3.
    described.push_back({&camera.mjpegSizes, UVC_VS_FORMAT_MJPEG, UVC_VS_FRAME_MJPEG,
                         uint8_t(camera.defaultSizeIndex + 1)});

    // Both outer vectors get their final length before an address is taken from them. Growing them
    // later would leave the parent, next and prev pointers dangling.
    handle->formats.assign(described.size(), uvc_format_desc_t{});
    handle->frames.assign(described.size(), {});
    for (size_t f = 0; f < described.size(); ++f) {
        uvc_format_desc_t &format = handle->formats[f];
        std::vector<uvc_frame_desc_t> &frames = handle->frames[f];
        format.bDescriptorSubtype = described[f].format;
        format.bFormatIndex = uint8_t(f + 1);
        format.bNumFrameDescriptors = uint8_t(described[f].sizes->size());
        format.bDefaultFrameIndex = described[f].defaultFrame;
        // The field holds exactly four characters, without a terminating zero.
        std::memcpy(format.fourccFormat,
                    described[f].format == UVC_VS_FORMAT_MJPEG ? "MJPG" : "YUY2", 4);
        // Sized in full first, for the same reason: the loop below stores pointers to neighbouring
        // elements.
        frames.assign(described[f].sizes->size(), uvc_frame_desc_t{});
        for (size_t i = 0; i < frames.size(); ++i) {
            const QSize size = (*described[f].sizes)[i];
            uvc_frame_desc_t &frame = frames[i];
            frame.parent = &format;
            frame.bDescriptorSubtype = described[f].frame;
            frame.bFrameIndex = uint8_t(i + 1);
            frame.wWidth = uint16_t(size.width());
            frame.wHeight = uint16_t(size.height());
            frame.dwDefaultFrameInterval = handle->intervals[0];
            // One discrete interval, the first entry of handle->intervals.
            frame.bFrameIntervalType = 1;
            frame.intervals = handle->intervals;
            frame.next = i + 1 < frames.size() ? &frames[i + 1] : nullptr;
            // A single frame is its own tail, so its prev points to itself.
            frame.prev = i > 0 ? &frames[i - 1] : &frames.back();
        }
        // A format without sizes gets a null list, since front() needs at least one element.
        format.frame_descs = frames.empty() ? nullptr : &frames.front();
        format.next = f + 1 < described.size() ? &handle->formats[f + 1] : nullptr;
        format.prev = f > 0 ? &handle->formats[f - 1] : &handle->formats.back();
    }
}

// With bus().mutex held.
void record(uint8_t unit, uint8_t selector, uint8_t request, const QByteArray &bytes, int result)
{
    // The result is what the caller gets back: a length or UVC_SUCCESS when it worked, an error
    // code when not.
    bus().transfers.push_back({unit, selector, request, bytes, result});
}

// Lowest byte first: 0x0102 in two bytes becomes 02 01. Bits beyond the given length are dropped.
QByteArray littleEndian(uint64_t value, int length)
{
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Starts at the last byte, the highest one, and shifts it up as the others follow: 02 01 gives
// 0x01, then 0x0102. Callers pass 8 bytes, which just fill the result.
uint64_t fromLittleEndian(const void *data, int length)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    uint64_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Stands in when a camera sets no picture function. A plain colour survives lossy encoding well
// enough to tell neighbouring pictures apart.
QImage defaultPicture(int index, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(FakeUvc::pictureColour(index)));
    return image;
}

// Hands the next frame of stream to its callback on the calling thread; false when the camera
// is gone and sends nothing.
bool deliverOne(Stream *stream)
{
    std::unique_lock<std::mutex> lock(bus().mutex);
    if (!alive(stream->handle))
        return false;
    // Numbered under the mutex, because the stream thread and deliverFrameNow() may both draw from
    // the counter. The pictures repeat in turn: with two of them, sequence 5 shows picture 1.
    const uint32_t sequence = stream->sequence++;
    const int picture = int(sequence % stream->withTables.size());
    const bool corrupt = bus().corruptNext;
    bus().corruptNext = false;
    // HuffmanAlternate puts the tables into even sequence numbers, so frames 0 and 2 have them and
    // frame 1 does not.
    const bool tables = stream->huffman == FakeUvc::HuffmanAlways ||
                        (stream->huffman == FakeUvc::HuffmanAlternate && sequence % 2 == 0);
    QByteArray data =
        tables ? stream->withTables[size_t(picture)] : stream->withoutTables[size_t(picture)];
    // The array shares its bytes with the stored picture until fill() detaches it, so the stored
    // picture stays intact for later rounds. The length stays the same.
    if (corrupt)
        data.fill('\x5A'); // no start-of-image marker: libjpeg gives up on it
    const bool payload = bus().payloadNext;
    // A payload replaces the corrupted bytes as well when both were requested, and the log then
    // shows both flags.
    if (payload)
        data = bus().payload;
    bus().payloadNext = false;
    bus().payload.clear();
    // The callback may call functions here that take the mutex, so holding it across the call
    // would deadlock.
    lock.unlock();

    uvc_frame_t frame = {};
    // Points into the local array, so the callback must copy whatever it wants to keep after it
    // returns.
    frame.data = const_cast<char *>(data.constData());
    frame.data_bytes = size_t(data.size());
    frame.width = uint32_t(stream->size.width());
    frame.height = uint32_t(stream->size.height());
    frame.frame_format = UVC_FRAME_FORMAT_MJPEG;
    frame.sequence = sequence;
    gettimeofday(&frame.capture_time, nullptr);
    frame.source = stream->handle;
    frame.library_owns_data = 0;
    {
        // Taken only once the bus mutex is free. A callback must not call deliverFrameNow()
        // itself, since its own thread already holds this lock.
        std::lock_guard<std::mutex> delivering(bus().delivery);
        stream->callback(&frame, stream->user);
    }

    lock.lock();
    // Logged after the callback has returned, so a test woken by waitForDelivered() knows that the
    // client has finished with the frame.
    bus().delivered.push_back({sequence, picture, corrupt, tables, stream->size, payload});
    bus().changed.notify_all();
    return true;
}

// The body of a stream's thread. It ends only through stop; an unplugged camera leaves it running
// without frames until the client stops the stream.
void runStream(Stream *stream)
{
    using Clock = std::chrono::steady_clock;
    // 30 frames per second give 33333 microseconds.
    const auto period = stream->framesPerSecond > 0
                            ? std::chrono::microseconds(1000000 / stream->framesPerSecond)
                            : std::chrono::microseconds(0);
    // The first frame is due one period after the start, not at once.
    auto next = Clock::now() + period;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(bus().mutex);
            if (stream->framesPerSecond > 0) {
                // True means stop was set, false that the frame's time has come; other signals
                // just resume the wait.
                if (bus().changed.wait_until(lock, next, [stream] { return stream->stop; }))
                    return;
                // Prevents a burst after a slow callback. With a period of 33 ms, a frame due at
                // 66 and the clock at 133, the next is due at 133 rather than 99.
                next = std::max(next + period, Clock::now());
            } else {
                bus().changed.wait(lock, [stream] { return stream->stop || stream->pending > 0; });
                // Stop wins over frames still pending, which are then dropped.
                if (stream->stop)
                    return;
                --stream->pending;
            }
            // Tested after the wait and the countdown, so a muted stream still uses up its time
            // slots and requests. The sequence number does not advance.
            if (!bus().delivering)
                continue;
        }
        // Called outside the block above because deliverOne() takes the mutex itself.
        deliverOne(stream);
    }
}

// The standard Huffman tables, as libjpeg's encoder has them.
struct StandardTables
{
    // Index 0 serves luminance and index 1 chrominance, as in libjpeg's default setup.
    JHUFF_TBL dc[2];
    JHUFF_TBL ac[2];
};

const StandardTables &standardTables()
{
    // Computed once, by letting a throwaway compressor fill in its defaults.
    static const StandardTables tables = [] {
        StandardTables result;
        jpeg_compress_struct cinfo;
        jpeg_error_mgr error;
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_compress(&cinfo);
        cinfo.in_color_space = JCS_RGB;
        cinfo.input_components = 3;
        // Needs in_color_space to be set beforehand, and installs the tables copied below.
        jpeg_set_defaults(&cinfo);
        for (int i = 0; i < 2; ++i) {
            // Copied by value, because destroying the compressor frees the tables it points to.
            result.dc[i] = *cinfo.dc_huff_tbl_ptrs[i];
            result.ac[i] = *cinfo.ac_huff_tbl_ptrs[i];
        }
        jpeg_destroy_compress(&cinfo);
        return result;
    }();
    return tables;
}

struct DecodeError
{
    // Must stay the first member: libjpeg only knows this address, and decodeErrorExit() casts it
    // back to the whole struct.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// libjpeg requires that this handler does not return, and its default one ends the process.
// Jumping back lets decodeMjpeg() report failure instead.
void decodeErrorExit(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<DecodeError *>(cinfo->err)->jump, 1);
}

// Keeps libjpeg's messages about bad frames off stderr.
void decodeQuiet(j_common_ptr) {}

// Decodes a motion-JPEG frame into rows of step bytes as libuvc 0.0.6 does: at whatever size
// its own header gives, fast integer DCT, smooth upsampling. Like libuvc it never compares that
// size with the buffer's, so a frame larger than agreed writes past out. Only plain locals
// here: the error path leaves through longjmp.
bool decodeMjpeg(const unsigned char *data, size_t size, unsigned char *out, size_t step)
{
    jpeg_decompress_struct dinfo;
    DecodeError error;
    dinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = decodeErrorExit;
    error.manager.output_message = decodeQuiet;
    jpeg_create_decompress(&dinfo);
    // Returns 0 when first passed and 1 when decodeErrorExit() jumps back here. Rows decoded
    // before the error remain in out.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&dinfo);
        return false;
    }
    jpeg_mem_src(&dinfo, const_cast<unsigned char *>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&dinfo, TRUE);
    // Only after the header is read is it known whether the frame brought tables. One without
    // them, as cameras commonly send, could not be decoded, so the standard ones are filled in.
    if (!dinfo.dc_huff_tbl_ptrs[0]) {
        const StandardTables &tables = standardTables();
        for (int i = 0; i < 2; ++i) {
            // The memory belongs to dinfo and goes with jpeg_destroy_decompress() on either way
            // out.
            dinfo.dc_huff_tbl_ptrs[i] =
                jpeg_alloc_huff_table(reinterpret_cast<j_common_ptr>(&dinfo));
            dinfo.ac_huff_tbl_ptrs[i] =
                jpeg_alloc_huff_table(reinterpret_cast<j_common_ptr>(&dinfo));
            std::memcpy(dinfo.dc_huff_tbl_ptrs[i]->bits, tables.dc[i].bits,
                        sizeof tables.dc[i].bits);
            std::memcpy(dinfo.dc_huff_tbl_ptrs[i]->huffval, tables.dc[i].huffval,
                        sizeof tables.dc[i].huffval);
            std::memcpy(dinfo.ac_huff_tbl_ptrs[i]->bits, tables.ac[i].bits,
                        sizeof tables.ac[i].bits);
            std::memcpy(dinfo.ac_huff_tbl_ptrs[i]->huffval, tables.ac[i].huffval,
                        sizeof tables.ac[i].huffval);
        }
    }
    // Set after jpeg_read_header(), which resets the decompression parameters to their defaults.
    dinfo.out_color_space = JCS_RGB;
    dinfo.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&dinfo);
    while (dinfo.output_scanline < dinfo.output_height) {
        // The row's place comes from output_scanline, which libjpeg advances with each row read.
        JSAMPROW row = out + size_t(dinfo.output_scanline) * step;
        jpeg_read_scanlines(&dinfo, &row, 1);
    }
    jpeg_finish_decompress(&dinfo);
    jpeg_destroy_decompress(&dinfo);
    return true;
}

} // namespace

// ---- The test's side -----------------------------------------------------------------------

const std::array<uint8_t, 16> FakeUvc::tavoluxGuid = {
    0x99, 0x1D, 0x5A, 0x7D, 0x32, 0x5B, 0x8B, 0x42, 0x8C, 0xAD, 0x67, 0x1B, 0x8A, 0x65, 0xF3, 0x7A};

// Repeats after four colours, so index 5 has the colour of index 1. The index must not be
// negative.
QRgb FakeUvc::pictureColour(int index)
{
    static const QRgb colours[] = {qRgb(200, 40, 40), qRgb(40, 200, 40), qRgb(40, 40, 200),
                                   qRgb(220, 220, 220)};
    return colours[index % 4];
}

void FakeUvc::reset()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    // A running stream and an open handle refer to cameras by index, and clearing the list would
    // pull the slots from under them.
    if (!bus().streams.empty() || !bus().handles.empty())
        qFatal("FakeUvc::reset() while a camera is still open");
    bus().cameras.clear();
    bus().transfers.clear();
    bus().delivered.clear();
    bus().opened.clear();
    bus().openAttempts = 0;
    bus().negotiations.clear();
    bus().errors.clear();
    bus().corruptNext = false;
    bus().delivering = true;
    bus().payloadNext = false;
    bus().payload.clear();
}

// The number returned stays valid until reset(), since slots are only ever appended.
int FakeUvc::addCamera(const Camera &camera)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    CameraSlot slot;
    slot.camera = camera;
    bus().cameras.push_back(slot);
    return int(bus().cameras.size()) - 1;
}

FakeUvc::Camera FakeUvc::supportedCamera(uint16_t product)
{
    Camera camera;
    camera.product = product;
    const std::array<uint8_t, 16> other = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                           0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
    // The foreign unit comes first on purpose for a lookup: a client that takes the first unit
    // without comparing GUIDs talks to unit 3 and gets a stall, while unit 6 answers.
    camera.extensionUnits = {{3, other}, {6, tavoluxGuid}};
    return camera;
}

void FakeUvc::unplug(int camera)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    // Handles and streams stay in place; the client still has to stop and close them, and device
    // transfers fail with UVC_ERROR_NO_DEVICE meanwhile.
    bus().cameras[size_t(camera)].present = false;
    bus().changed.notify_all();
}

void FakeUvc::plugIn(int camera)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    CameraSlot &slot = bus().cameras[size_t(camera)];
    // Plugging in a camera that is already present changes nothing, so its open handles live on.
    if (!slot.present) {
        slot.present = true;
        ++slot.generation;
        // The new plug-in can be opened at once, even while a dead handle from the last one is not
        // yet closed.
        slot.open = false;
    }
}

// The edit runs with the mutex held, so it must not call other FakeUvc or uvc_ functions.
// Descriptors already read by an open handle keep their old contents.
void FakeUvc::editCamera(int camera, const std::function<void(Camera &)> &edit)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    edit(bus().cameras[size_t(camera)].camera);
}

FakeUvc::Camera FakeUvc::camera(int camera)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return bus().cameras[size_t(camera)].camera;
}

void FakeUvc::corruptNextFrame()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    bus().corruptNext = true;
}

// A second call before the next frame replaces the first one's bytes.
void FakeUvc::sendPayloadNext(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    bus().payloadNext = true;
    bus().payload = bytes;
}

void FakeUvc::setDelivering(bool on)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    bus().delivering = on;
}

// Adds to the streams running now; a stream started later begins with none pending.
void FakeUvc::sendFrames(int count)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    for (Stream *stream : bus().streams)
        stream->pending += count;
    bus().changed.notify_all();
}

bool FakeUvc::deliverFrameNow()
{
    Stream *stream = nullptr;
    {
        std::lock_guard<std::mutex> lock(bus().mutex);
        // Refuses when the choice of stream would be unclear, or when a paced thread sends frames
        // by itself.
        if (bus().streams.size() != 1 || bus().streams.front()->framesPerSecond != 0)
            return false;
        stream = bus().streams.front();
    }
    // Runs the callback on the caller's thread and ignores setDelivering(). The mutex is free by
    // now, so the stream must not be stopped during this call.
    return deliverOne(stream);
}

// Counts all frames since reset(), not since this call: with 3 already delivered, waiting for two
// more takes a count of 5. False means the time ran out.
bool FakeUvc::waitForDelivered(int count, int timeoutMillis)
{
    std::unique_lock<std::mutex> lock(bus().mutex);
    return bus().changed.wait_for(lock, std::chrono::milliseconds(timeoutMillis),
                                  [count] { return int(bus().delivered.size()) >= count; });
}

std::vector<FakeUvc::Transfer> FakeUvc::transfers()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return bus().transfers;
}

void FakeUvc::clearTransfers()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    bus().transfers.clear();
}

std::vector<FakeUvc::DeliveredFrame> FakeUvc::deliveredFrames()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return bus().delivered;
}

std::vector<int> FakeUvc::openedCameras()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return bus().opened;
}

int FakeUvc::openAttempts()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return bus().openAttempts;
}

std::vector<QSize> FakeUvc::negotiations()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return bus().negotiations;
}

QStringList FakeUvc::errorReports()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return bus().errors;
}

// An unplugged camera's stream still counts until its stop has got past any hang.
bool FakeUvc::streaming()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return !bus().streams.empty();
}

int FakeUvc::hungStops()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return bus().hungStops;
}

int FakeUvc::hangingStops()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return bus().hangingStops;
}

void FakeUvc::releaseHungStops()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    // Being a counter and not a flag, it frees only the stops hanging now; one that hangs later
    // waits for another call.
    ++bus().releases;
    bus().changed.notify_all();
}

int FakeUvc::liveContexts()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return int(bus().contexts.size());
}

int FakeUvc::liveDevices()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return bus().liveDevices;
}

int FakeUvc::openHandles()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return int(bus().handles.size());
}

int FakeUvc::liveFrames()
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    return bus().liveFrames;
}

// ---- libuvc ----------------------------------------------------------------------------------

extern "C" {

uvc_error_t uvc_init(uvc_context_t **ctx, struct libusb_context *)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    *ctx = new uvc_context;
    bus().contexts.push_back(*ctx);
    return UVC_SUCCESS;
}

void uvc_exit(uvc_context_t *ctx)
{
    // Collected first and closed afterwards, because uvc_close() takes the mutex and removes
    // entries from the list being walked.
    std::vector<uvc_device_handle *> open;
    {
        std::lock_guard<std::mutex> lock(bus().mutex);
        for (uvc_device_handle *handle : bus().handles) {
            if (handle->context == ctx)
                open.push_back(handle);
        }
    }
    for (uvc_device_handle *handle : open)
        uvc_close(handle);
    std::lock_guard<std::mutex> lock(bus().mutex);
    bus().contexts.erase(std::remove(bus().contexts.begin(), bus().contexts.end(), ctx),
                         bus().contexts.end());
    delete ctx;
}

// A vid or pid of 0 matches any camera, and the one added first wins. The caller owns the one
// reference it gets.
uvc_error_t uvc_find_device(uvc_context_t *ctx, uvc_device_t **dev, int vid, int pid,
                            const char *sn)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    for (size_t i = 0; i < bus().cameras.size(); ++i) {
        const CameraSlot &slot = bus().cameras[i];
        // The simulated cameras have no serial number.
        if (slot.present && (!vid || slot.camera.vendor == vid) &&
            (!pid || slot.camera.product == pid) && !sn) {
            *dev = new uvc_device{ctx, int(i), slot.generation, 1};
            ++bus().liveDevices;
            return UVC_SUCCESS;
        }
    }
    return UVC_ERROR_NO_DEVICE;
}

void uvc_ref_device(uvc_device_t *dev)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    ++dev->references;
}

void uvc_unref_device(uvc_device_t *dev)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    if (--dev->references == 0) {
        --bus().liveDevices;
        delete dev;
    }
}

uvc_error_t uvc_open(uvc_device_t *dev, uvc_device_handle_t **devh)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    // Counted before any check, so refused opens show up too.
    ++bus().openAttempts;
    CameraSlot &slot = bus().cameras[size_t(dev->camera)];
    // A device found before an unplug stays unusable after a replug; the client has to find it
    // anew.
    if (!slot.present || slot.generation != dev->generation)
        return UVC_ERROR_NO_DEVICE;
    if (slot.camera.openResult != UVC_SUCCESS)
        return slot.camera.openResult;
    // libuvc claims the control interface, so a second open of one camera is refused.
    if (slot.open)
        return UVC_ERROR_BUSY;

    // Only the first four members are given; the others take their defaults.
    auto *handle = new uvc_device_handle{dev->context, dev, dev->camera, dev->generation};
    // Lets the caller give up its own reference while the handle is still open.
    ++dev->references;
    for (const FakeUvc::ExtensionUnit &unit : slot.camera.extensionUnits) {
        uvc_extension_unit_t entry = {};
        entry.bUnitID = unit.unitId;
        std::copy(unit.guid.begin(), unit.guid.end(), entry.guidExtensionCode);
        entry.bmControls = 0x00180000; // selectors 19 and 20
        handle->units.push_back(entry);
    }
    // Linked as libuvc links its lists: prev of the head is the tail, next of the tail null.
    const size_t count = handle->units.size();
    // Linked only after the last push_back(), since growth moves the elements and would invalidate
    // the pointers.
    for (size_t i = 0; i < count; ++i) {
        handle->units[i].next = i + 1 < count ? &handle->units[i + 1] : nullptr;
        handle->units[i].prev = i > 0 ? &handle->units[i - 1] : &handle->units[count - 1];
    }
    describeFormats(handle, slot.camera);
    slot.open = true;
    bus().opened.push_back(dev->camera);
    bus().handles.push_back(handle);
    *devh = handle;
    return UVC_SUCCESS;
}

void uvc_close(uvc_device_handle_t *devh)
{
    {
        std::lock_guard<std::mutex> lock(bus().mutex);
        refuseHanging(devh, "uvc_close");
    }
    // Ends the callbacks before the handle they refer to goes away; it returns at once when
    // nothing streams.
    uvc_stop_streaming(devh);
    uvc_device_t *device = nullptr;
    {
        std::lock_guard<std::mutex> lock(bus().mutex);
        bus().handles.erase(std::remove(bus().handles.begin(), bus().handles.end(), devh),
                            bus().handles.end());
        CameraSlot &slot = bus().cameras[size_t(devh->camera)];
        // Closing a handle from an earlier plug-in must not release the camera that a newer handle
        // may hold.
        if (slot.generation == devh->generation)
            slot.open = false;
        // Read before the handle is deleted, and released after the lock, since uvc_unref_device()
        // takes the mutex itself.
        device = devh->device;
    }
    delete devh;
    uvc_unref_device(device);
}

const uvc_extension_unit_t *uvc_get_extension_units(uvc_device_handle_t *devh)
{
    {
        std::lock_guard<std::mutex> lock(bus().mutex);
        refuseHanging(devh, "uvc_get_extension_units");
    }
    // The list belongs to the handle and is gone after uvc_close().
    return devh->units.empty() ? nullptr : &devh->units.front();
}

const uvc_format_desc_t *uvc_get_format_descs(uvc_device_handle_t *devh)
{
    {
        std::lock_guard<std::mutex> lock(bus().mutex);
        refuseHanging(devh, "uvc_get_format_descs");
    }
    return devh->formats.empty() ? nullptr : &devh->formats.front();
}

// Parameters are written in two steps: selector 19 stores the address, then selector 20 writes the
// value there. Both take exactly 8 bytes and return 8; other selectors, units or lengths stall.
// Failures are logged as well.
int uvc_set_ctrl(uvc_device_handle_t *devh, uint8_t unit, uint8_t ctrl, void *data, int len)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    refuseHanging(devh, "uvc_set_ctrl");
    const QByteArray bytes(static_cast<const char *>(data), len);
    int result = len;
    // Tested first, so a missing camera is reported as such even for a malformed request.
    if (!alive(devh))
        result = UVC_ERROR_NO_DEVICE;
    else if (unit != vendorUnit(devh) || len != 8 || (ctrl != 19 && ctrl != 20))
        result = UVC_ERROR_PIPE;
    else if (ctrl == 19)
        devh->selectedParameter = fromLittleEndian(data, len);
    else
        cameraOf(devh).parameters[devh->selectedParameter] = fromLittleEndian(data, len);
    record(unit, ctrl, UVC_SET_CUR, bytes, result);
    return result;
}

// Reads the parameter last selected through uvc_set_ctrl(). Unless the read succeeds, data is left
// untouched and the log entry has no bytes.
int uvc_get_ctrl(uvc_device_handle_t *devh, uint8_t unit, uint8_t ctrl, void *data, int len,
                 enum uvc_req_code req_code)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    refuseHanging(devh, "uvc_get_ctrl");
    int result = UVC_ERROR_PIPE;
    QByteArray answer;
    if (!alive(devh)) {
        result = UVC_ERROR_NO_DEVICE;
    } else if (unit == vendorUnit(devh) && ctrl == 20 && len == 8 && req_code == UVC_GET_CUR) {
        const auto &parameters = cameraOf(devh).parameters;
        // Uses find() so that asking for an unknown parameter stalls and does not create it with
        // the value 0.
        const auto found = parameters.find(devh->selectedParameter);
        if (found != parameters.end()) {
            answer = littleEndian(found->second, len);
            std::memcpy(data, answer.constData(), size_t(len));
            result = len;
        }
    }
    record(unit, ctrl, uint8_t(req_code), answer, result);
    return result;
}

uvc_error_t uvc_get_brightness(uvc_device_handle_t *devh, int16_t *brightness,
                               enum uvc_req_code req_code)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    refuseHanging(devh, "uvc_get_brightness");
    if (!alive(devh)) {
        record(FakeUvc::processingUnitId, UVC_PU_BRIGHTNESS_CONTROL, uint8_t(req_code), {},
               UVC_ERROR_NO_DEVICE);
        return UVC_ERROR_NO_DEVICE;
    }
    const FakeUvc::Camera &camera = cameraOf(devh);
    // Any request other than minimum, maximum or resolution gets the current value.
    int16_t value = req_code == UVC_GET_MIN   ? camera.brightnessMin
                    : req_code == UVC_GET_MAX ? camera.brightnessMax
                    : req_code == UVC_GET_RES ? 1
                                              : camera.brightness;
    *brightness = value;
    // Logged as on the wire, in two's complement: -2 appears as FE FF.
    record(FakeUvc::processingUnitId, UVC_PU_BRIGHTNESS_CONTROL, uint8_t(req_code),
           littleEndian(uint16_t(value), 2), UVC_SUCCESS);
    return UVC_SUCCESS;
}

uvc_error_t uvc_set_brightness(uvc_device_handle_t *devh, int16_t brightness)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    refuseHanging(devh, "uvc_set_brightness");
    uvc_error_t result = UVC_SUCCESS;
    if (!alive(devh)) {
        result = UVC_ERROR_NO_DEVICE;
    } else {
        FakeUvc::Camera &camera = cameraOf(devh);
        // A camera stalls a value outside its range and keeps the one it had.
        if (brightness < camera.brightnessMin || brightness > camera.brightnessMax)
            result = UVC_ERROR_PIPE;
        else
            camera.brightness = brightness;
    }
    record(FakeUvc::processingUnitId, UVC_PU_BRIGHTNESS_CONTROL, UVC_SET_CUR,
           littleEndian(uint16_t(brightness), 2), result);
    return result;
}

uvc_error_t uvc_get_power_line_frequency(uvc_device_handle_t *devh, uint8_t *power_line_frequency,
                                         enum uvc_req_code req_code)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    refuseHanging(devh, "uvc_get_power_line_frequency");
    // Only the current value can be read; the other requests stall and leave the output unchanged.
    if (!alive(devh) || req_code != UVC_GET_CUR) {
        const uvc_error_t result = alive(devh) ? UVC_ERROR_PIPE : UVC_ERROR_NO_DEVICE;
        record(FakeUvc::processingUnitId, UVC_PU_POWER_LINE_FREQUENCY_CONTROL, uint8_t(req_code),
               {}, result);
        return result;
    }
    *power_line_frequency = cameraOf(devh).powerLineFrequency;
    record(FakeUvc::processingUnitId, UVC_PU_POWER_LINE_FREQUENCY_CONTROL, uint8_t(req_code),
           littleEndian(*power_line_frequency, 1), UVC_SUCCESS);
    return UVC_SUCCESS;
}

uvc_error_t uvc_set_power_line_frequency(uvc_device_handle_t *devh, uint8_t power_line_frequency)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    refuseHanging(devh, "uvc_set_power_line_frequency");
    uvc_error_t result = UVC_SUCCESS;
    if (!alive(devh))
        result = UVC_ERROR_NO_DEVICE;
    else if (power_line_frequency > 2)
        result = UVC_ERROR_PIPE;
    else
        cameraOf(devh).powerLineFrequency = power_line_frequency;
    record(FakeUvc::processingUnitId, UVC_PU_POWER_LINE_FREQUENCY_CONTROL, UVC_SET_CUR,
           littleEndian(power_line_frequency, 1), result);
    return result;
}

// The state is not stored in the camera, so a test sees it only in the transfer log. Only 0 and 1
// are accepted.
uvc_error_t uvc_set_focus_auto(uvc_device_handle_t *devh, uint8_t state)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    refuseHanging(devh, "uvc_set_focus_auto");
    uvc_error_t result = UVC_SUCCESS;
    if (!alive(devh))
        result = UVC_ERROR_NO_DEVICE;
    else if (state > 1)
        result = UVC_ERROR_PIPE;
    record(FakeUvc::cameraTerminalId, UVC_CT_FOCUS_AUTO_CONTROL, UVC_SET_CUR,
           littleEndian(state, 1), result);
    return result;
}

uvc_error_t uvc_get_stream_ctrl_format_size(uvc_device_handle_t *devh, uvc_stream_ctrl_t *ctrl,
                                            enum uvc_frame_format format, int width, int height,
                                            int fps)
{
    std::lock_guard<std::mutex> lock(bus().mutex);
    refuseHanging(devh, "uvc_get_stream_ctrl_format_size");
    // Logged ahead of every check, so a test can follow which sizes a client tried in vain.
    bus().negotiations.push_back(QSize(width, height));
    if (!alive(devh))
        return UVC_ERROR_NO_DEVICE;
    const FakeUvc::Camera &camera = cameraOf(devh);
    const auto &sizes = camera.mjpegSizes;
    const auto found = std::find(sizes.begin(), sizes.end(), QSize(width, height));
    const int rate = camera.framesPerSecond > 0 ? camera.framesPerSecond : 30;
    const auto &refused = camera.refusedSizes;
    // An fps of 0 accepts the camera's rate; any other value must match it exactly.
    if (format != UVC_FRAME_FORMAT_MJPEG || found == sizes.end() || (fps != 0 && fps != rate) ||
        std::find(refused.begin(), refused.end(), QSize(width, height)) != refused.end())
        return UVC_ERROR_INVALID_MODE;
    // Reached only on success, so a refused request leaves ctrl as it was.
    std::memset(ctrl, 0, sizeof *ctrl);
    ctrl->bFormatIndex = mjpegFormatIndex(camera);
    // Counts from 1, so the first size gives 1; uvc_start_streaming() subtracts it again.
    ctrl->bFrameIndex = uint8_t(found - sizes.begin() + 1);
    ctrl->dwFrameInterval = uint32_t(10000000 / rate);
    // Two bytes per pixel as an upper bound: 640 x 480 gives 614400.
    ctrl->dwMaxVideoFrameSize = uint32_t(width * height * 2);
    ctrl->bInterfaceNumber = 1;
    return UVC_SUCCESS;
}

uvc_error_t uvc_start_streaming(uvc_device_handle_t *devh, uvc_stream_ctrl_t *ctrl,
                                uvc_frame_callback_t *cb, void *user_ptr, uint8_t)
{
    // A copy, so the slow encoding below runs without the mutex and later edits do not affect this
    // stream's pictures.
    FakeUvc::Camera camera;
    QSize size;
    {
        std::lock_guard<std::mutex> lock(bus().mutex);
        refuseHanging(devh, "uvc_start_streaming");
        if (!alive(devh))
            return UVC_ERROR_NO_DEVICE;
        if (devh->stream)
            return UVC_ERROR_BUSY;
        camera = cameraOf(devh);
        // The index is checked before it is used, as ctrl may come from another camera or from
        // before an edit.
        if (ctrl->bFormatIndex != mjpegFormatIndex(camera) || ctrl->bFrameIndex < 1 ||
            ctrl->bFrameIndex > camera.mjpegSizes.size() || !cb)
            return UVC_ERROR_INVALID_MODE;
        size = camera.mjpegSizes[ctrl->bFrameIndex - 1];
        if (camera.startResult != UVC_SUCCESS)
            return camera.startResult;
    }

    auto *stream = new Stream{devh, size, cb, user_ptr, camera.framesPerSecond, camera.huffman};
    const auto picture = camera.picture ? camera.picture : defaultPicture;
    // At least one picture is made even for a count of 0, because deliverOne() divides by their
    // number.
    for (int i = 0; i < std::max(1, camera.pictureCount); ++i) {
        const QImage image = picture(i, size);
        stream->withTables.push_back(MjpegCodec::encode(image, camera.jpegQuality, true));
        stream->withoutTables.push_back(MjpegCodec::encode(image, camera.jpegQuality, false));
    }

    std::lock_guard<std::mutex> lock(bus().mutex);
    devh->stream = stream;
    bus().streams.push_back(stream);
    // Started with the mutex held: the thread's first step waits for it, so it cannot run before
    // the stream is registered.
    stream->thread = std::thread(runStream, stream);
    return UVC_SUCCESS;
}

// Must not be called from the frame callback, which runs on the thread that this function joins.
// Without a stream it does nothing.
void uvc_stop_streaming(uvc_device_handle_t *devh)
{
    Stream *stream = nullptr;
    {
        std::unique_lock<std::mutex> lock(bus().mutex);
        refuseHanging(devh, "uvc_stop_streaming");
        stream = devh->stream;
        if (!stream)
            return;
        stream->stop = true;
        // Cleared before any hang, so the handle no longer refers to a stream that is ending.
        devh->stream = nullptr;
        bus().changed.notify_all();
        // The stream thread sees the stop and ends by itself, as libuvc's callback thread does;
        // only the stopping caller waits for the transfer that never comes back.
        if (cameraOf(devh).stopHangsAfterUnplug && !alive(devh)) {
            devh->stopHanging = true;
            ++bus().hungStops;
            ++bus().hangingStops;
            // The count is remembered and the wait lasts until it differs. Waiting gives up the
            // mutex, so the rest of the simulation goes on meanwhile.
            const int releases = bus().releases;
            bus().changed.wait(lock, [releases] { return bus().releases != releases; });
            --bus().hangingStops;
            devh->stopHanging = false;
        }
        // The lock ends after this, because the thread may need the mutex to finish its last frame
        // before it can be joined.
        bus().streams.erase(std::remove(bus().streams.begin(), bus().streams.end(), stream),
                            bus().streams.end());
    }
    // As with libuvc: back only when the last callback has returned.
    stream->thread.join();
    delete stream;
    // Imitates a camera that is slow to stop. The delay is read under the mutex but slept without
    // it, and a dead handle has none.
    int stopMillis = 0;
    {
        std::lock_guard<std::mutex> lock(bus().mutex);
        if (alive(devh))
            stopMillis = cameraOf(devh).stopMillis;
    }
    if (stopMillis > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(stopMillis));
}

// A size of 0 gives a frame without a buffer, which uvc_mjpeg2rgb() then allocates. Zeroed memory
// leaves the remaining fields at 0 or null.
uvc_frame_t *uvc_allocate_frame(size_t data_bytes)
{
    auto *frame = static_cast<uvc_frame_t *>(std::calloc(1, sizeof(uvc_frame_t)));
    if (!frame)
        return nullptr;
    frame->library_owns_data = 1;
    if (data_bytes > 0) {
        frame->data = std::malloc(data_bytes);
        if (!frame->data) {
            std::free(frame);
            return nullptr;
        }
        frame->data_bytes = data_bytes;
    }
    // Counted only here, so failed allocations do not upset liveFrames().
    std::lock_guard<std::mutex> lock(bus().mutex);
    ++bus().liveFrames;
    return frame;
}

void uvc_free_frame(uvc_frame_t *frame)
{
    // A buffer supplied by the caller stays the caller's to free.
    if (frame->library_owns_data)
        std::free(frame->data);
    std::free(frame);
    std::lock_guard<std::mutex> lock(bus().mutex);
    --bus().liveFrames;
}

uvc_error_t uvc_mjpeg2rgb(uvc_frame_t *in, uvc_frame_t *out)
{
    if (in->frame_format != UVC_FRAME_FORMAT_MJPEG)
        return UVC_ERROR_INVALID_PARAM;
    // Three bytes per pixel, 921600 for 640 x 480, computed from the size in the frame struct and
    // not from the JPEG header.
    const size_t need = size_t(in->width) * in->height * 3;
    // As libuvc: a buffer the library owns is resized to fit, one supplied by the caller not.
    if (out->library_owns_data) {
        if (!out->data || out->data_bytes != need) {
            // Also serves a null buffer, for which realloc() acts as malloc(). On failure the old
            // buffer stays in out, still owned and valid.
            void *data = std::realloc(out->data, need);
            if (!data)
                return UVC_ERROR_NO_MEM;
            out->data = data;
            out->data_bytes = need;
        }
    } else if (!out->data || out->data_bytes < need) {
        return UVC_ERROR_NO_MEM;
    }
    out->width = in->width;
    out->height = in->height;
    out->frame_format = UVC_FRAME_FORMAT_RGB;
    // Rows follow one another without padding.
    out->step = size_t(in->width) * 3;
    out->sequence = in->sequence;
    out->capture_time = in->capture_time;
    out->source = in->source;
    // The fields of out are already filled in when decoding fails, so only the return value tells
    // whether the pixels are good.
    if (!decodeMjpeg(static_cast<const unsigned char *>(in->data), in->data_bytes,
                     static_cast<unsigned char *>(out->data), out->step))
        return UVC_ERROR_OTHER;
    return UVC_SUCCESS;
}

// Returns string literals, which the caller must not free.
const char *uvc_strerror(uvc_error_t err)
{
    switch (err) {
    case UVC_SUCCESS:
        return "Success";
    case UVC_ERROR_IO:
        return "Input/output error";
    case UVC_ERROR_INVALID_PARAM:
        return "Invalid parameter";
    case UVC_ERROR_ACCESS:
        return "Access denied";
    case UVC_ERROR_NO_DEVICE:
        return "No such device";
    case UVC_ERROR_NOT_FOUND:
        return "Not found";
    case UVC_ERROR_BUSY:
        return "Busy";
    case UVC_ERROR_TIMEOUT:
        return "Timeout";
    case UVC_ERROR_OVERFLOW:
        return "Overflow";
    case UVC_ERROR_PIPE:
        return "Pipe";
    case UVC_ERROR_INTERRUPTED:
        return "Interrupted";
    case UVC_ERROR_NO_MEM:
        return "Insufficient memory";
    case UVC_ERROR_NOT_SUPPORTED:
        return "Not supported";
    case UVC_ERROR_INVALID_DEVICE:
        return "Invalid device";
    case UVC_ERROR_INVALID_MODE:
        return "Invalid mode";
    case UVC_ERROR_CALLBACK_EXISTS:
        return "Callback exists";
    default:
        return "Unknown error";
    }
}

void uvc_perror(uvc_error_t err, const char *msg)
{
    std::fprintf(stderr, "%s: %s (%d)\n", msg, uvc_strerror(err), int(err));
    std::lock_guard<std::mutex> lock(bus().mutex);
    // Keeps only the message; the error code goes to stderr alone.
    bus().errors << QString::fromUtf8(msg);
}

} // extern "C"
