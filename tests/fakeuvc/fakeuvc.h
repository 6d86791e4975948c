#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <libuvc/libuvc.h>

// A simulated USB bus with document cameras behind libuvc's own functions. The library that
// holds this class also defines the libuvc functions the live source calls, compiled against
// Debian's libuvc.h; a test links it instead of libuvc, so the product cannot tell the difference.
//
// Every function here may be called from any thread; the frame callback of a stream runs on the
// stream's own thread (as with libuvc) or, for deliverFrameNow(), on the caller's thread.
class FakeUvc
{
public:
    struct ExtensionUnit
    {
        uint8_t unitId;
        std::array<uint8_t, 16> guid;
    };

    enum HuffmanTables
    {
        HuffmanAlways,
        HuffmanNever,
        HuffmanAlternate
    };

    struct Camera
    {
        uint16_t vendor = 0x04FC;
        uint16_t product = 0x6330;
        // The vendor unit that answers parameter transfers has the Tavolux GUID.
        std::vector<ExtensionUnit> extensionUnits;
        // Motion-JPEG frame sizes offered, each at framesPerSecond.
        std::vector<QSize> mjpegSizes{QSize(64, 48)};
        // The motion-JPEG format's default frame: an index into mjpegSizes.
        int defaultSizeIndex = 0;
        // Uncompressed (YUYV) frame sizes, described before the motion-JPEG format as many
        // cameras do; never streamed.
        std::vector<QSize> uncompressedSizes;
        // Offered sizes whose negotiation the camera refuses all the same.
        std::vector<QSize> refusedSizes;
        // What uvc_start_streaming() answers for a stream it could start.
        uvc_error_t startResult = UVC_SUCCESS;
        // Frames per second of the stream thread; 0 sends only what sendFrames() asks for.
        int framesPerSecond = 30;
        // What uvc_open() answers.
        uvc_error_t openResult = UVC_SUCCESS;
        // As libuvc 0.0.6 after an unplug (a transfer whose resubmission failed stays in its
        // table): uvc_stop_streaming() of a stream whose camera is gone does not return until
        // releaseHungStops(). Meanwhile any further use of that handle fails the test process.
        bool stopHangsAfterUnplug = false;
        // How long uvc_stop_streaming() of a camera still present takes, in milliseconds: a real
        // camera's stop waits for its transfers to come back.
        int stopMillis = 0;
        int16_t brightness = 0;
        int16_t brightnessMin = -64;
        int16_t brightnessMax = 64;
        uint8_t powerLineFrequency = 1;
        // Vendor parameters by identifier; reading one that is absent fails as a stalled request.
        std::map<uint64_t, uint64_t> parameters;
        // Whether frames carry their Huffman tables; many cameras leave them out.
        HuffmanTables huffman = HuffmanAlternate;
        int jpegQuality = 85;
        // The picture of frame n is picture(n % pictureCount, size).
        int pictureCount = 4;
        std::function<QImage(int index, QSize size)> picture;
    };

    // One control transfer as it went over the wire.
    struct Transfer
    {
        uint8_t unit;
        uint8_t selector;
        uint8_t request;
        QByteArray bytes; // sent with SET_CUR, answered otherwise (empty when refused)
        int result;
    };

    // One frame handed to a stream's callback.
    struct DeliveredFrame
    {
        uint32_t sequence;
        int picture;
        bool corrupt;
        bool huffmanTables;
        QSize size;
        // The frame carried bytes that the test gave with sendPayloadNext().
        bool payload;
    };

    static constexpr uint8_t cameraTerminalId = 1;
    static constexpr uint8_t processingUnitId = 2;
    static const std::array<uint8_t, 16> tavoluxGuid;

    // The solid colour of picture index in the default pictures.
    static QRgb pictureColour(int index);

    // Empties the bus and every record. Fails the test process if a stream still runs.
    static void reset();
    // Puts a camera on the bus, after those already there, and returns its number.
    static int addCamera(const Camera &camera);
    // A camera with the vendor unit (identifier 6) after one unit of another vendor (3).
    static Camera supportedCamera(uint16_t product = 0x6330);
    static void unplug(int camera);
    static void plugIn(int camera);
    // Changes a camera's settings (not its presence).
    static void editCamera(int camera, const std::function<void(Camera &)> &edit);
    static Camera camera(int camera);

    // The next frame any stream sends is corrupt.
    static void corruptNextFrame();
    // The next frame any stream sends carries exactly these bytes (any JPEG of any size, a cut-
    // off one, nothing at all, garbage) while it reports the negotiated size, as a camera does.
    static void sendPayloadNext(const QByteArray &bytes);
    // Every stream goes on streaming but sends no frame while delivering is off, as a camera
    // whose sensor or cable has stalled; reset() turns it on again.
    static void setDelivering(bool on);
    // Asks a stream of a camera with framesPerSecond 0 to send count frames.
    static void sendFrames(int count);
    // Sends the next frame of the only running stream on the caller's thread, at once; the
    // camera must have framesPerSecond 0. Returns false without a stream.
    static bool deliverFrameNow();
    // Waits until at least count frames have been delivered in all, or timeoutMillis pass.
    static bool waitForDelivered(int count, int timeoutMillis);

    static std::vector<Transfer> transfers();
    static void clearTransfers();
    static std::vector<DeliveredFrame> deliveredFrames();
    // The cameras opened successfully, in order.
    static std::vector<int> openedCameras();
    static int openAttempts();
    // Sizes asked for with uvc_get_stream_ctrl_format_size, in order.
    static std::vector<QSize> negotiations();
    // Texts passed to uvc_perror.
    static QStringList errorReports();
    static bool streaming();
    // The calls of uvc_stop_streaming() that have hung so far, and those hanging now.
    static int hungStops();
    static int hangingStops();
    // Lets every hanging uvc_stop_streaming() return.
    static void releaseHungStops();

    // Objects of libuvc that exist now: contexts, device references, open handles, frames.
    static int liveContexts();
    static int liveDevices();
    static int openHandles();
    static int liveFrames();
};
