#include "sources/livesource.h"

#include "app/logging.h"
#include "canvas/icapturecb.h"
#include "sources/livesourceprivate.h"
#include "sources/platform/microphonemonitor.h"
#include "sources/platform/moviecompactor.h"

#include <QDateTime>
#include <QDebug>

#include <algorithm>
#include <climits>
#include <iterator>

const LiveSource::UsbId LiveSource::usbIdData[] = {
    {0x04FC, 0x6330}, {0x04FC, 0x6339}, {0x04FC, 0x2620}, {0x04FC, 0x2089}, {0, 0}};

const unsigned char LiveSource::UVC_EXTENSION_UNIT_GUID[16] = {
    0x99, 0x1D, 0x5A, 0x7D, 0x32, 0x5B, 0x8B, 0x42, 0x8C, 0xAD, 0x67, 0x1B, 0x8A, 0x65, 0xF3, 0x7A};

namespace {

// A camera is seen this long without a miss before it is opened.
const qint64 settleMillis = 2001;
const int checkIntervalMillis = 500;
// At the end, the rewrites of finished movies into compact ones get this long to finish.
const int compactionExitMillis = 3000;

// The "%04X:%04X" text of a usbIdData entry, for the log.
QString idText(const LiveSource::UsbId &entry)
{
    return QString::asprintf("%04X:%04X", entry.vendor, entry.product);
}

} // namespace

bool LiveSource::isSupportDevice(const QString &modelIdentifier)
{
    for (const UsbId *entry = usbIdData; entry->vendor != 0; ++entry) {
        const QString video = QString::asprintf("UVC Camera VendorID_%d ProductID_%d",
                                                int(entry->vendor), int(entry->product));
        if (modelIdentifier == video) {
            qCDebug(lcCamera).noquote() << "find support video device :" << idText(*entry);
            return true;
        }
        const QString audio = QString::asprintf("Tavolux:%04X:%04X", entry->vendor, entry->product);
        if (modelIdentifier == audio) {
            qCDebug(lcCamera).noquote() << "find support audio device :" << idText(*entry);
            return true;
        }
    }
    return false;
}

LiveSource::LiveSource(ICaptureCB *cb, QSize resolution, QSize recordingResolution, QObject *parent)
    : LiveSourceBase(parent), d(new LiveSourcePrivate(this)), captureCB(cb),
      microphoneChoice(MicrophoneMonitor::ChoiceCamera), resolution(resolution),
      recordingResolution(recordingResolution)
{
    settleTimer.invalidate();
    if (uvc_init(&d->context, nullptr) != UVC_SUCCESS) {
        qCWarning(lcCamera) << "uvc_init() failed.";
        d->context = nullptr;
    }
    checkExistance();
    QObject::connect(&checkTimer, SIGNAL(timeout()), this, SLOT(checkExistance()));
    checkTimer.setInterval(checkIntervalMillis);
    checkTimer.start();
    if (parent)
        QObject::connect(this, SIGNAL(devicePlugIn()), parent, SLOT(handleDevicePlugIn()));
}

LiveSource::~LiveSource()
{
    checkTimer.stop();
    disconnect();
    // The movie under way is finished before the source goes.
    d->stopRecorder();
    // The program ends: the rewrites of its last movies get a few seconds to finish; those
    // still running then are cancelled, leaving their movies crash-safe and whole.
    MovieCompactor::shared().finishPending(compactionExitMillis);
    // The device reference goes before the context: libuvc releases it through libusb.
    if (d->device)
        uvc_unref_device(d->device);
    d->device = nullptr;
    // uvc_exit() would close the handle of a stop that still hangs, which its worker uses: the
    // context is then left to the process's end.
    if (d->context && d->orphanHangingStops())
        qCWarning(lcCamera) << "a camera's stream never stopped; its libuvc context is kept";
    else if (d->context)
        uvc_exit(d->context);
    d->context = nullptr;
    d->handle = nullptr;
    delete d;
}

bool LiveSource::running() const
{
    return connected;
}

int LiveSource::ksPropSet(unsigned long selector, void *data, unsigned long length)
{
    return uvc_set_ctrl(d->handle, d->unitId, uint8_t(selector & 0xFF), data, int(length));
}

int LiveSource::ksPropGet(unsigned long selector, void *data, unsigned long length)
{
    return uvc_get_ctrl(d->handle, d->unitId, uint8_t(selector & 0xFF), data, int(length),
                        UVC_GET_CUR);
}

void LiveSource::uvcAutoFocus()
{
    uvc_set_focus_auto(d->handle, 1);
}

namespace {

// A failed read of a standard control yields 0.
short readBrightness(uvc_device_handle_t *handle, uvc_req_code request)
{
    int16_t value = 0;
    if (uvc_get_brightness(handle, &value, request) != UVC_SUCCESS)
        return 0;
    return value;
}

} // namespace

short LiveSource::uvcGetBrightness()
{
    return readBrightness(d->handle, UVC_GET_CUR);
}

void LiveSource::uvcSetBrightness(short value)
{
    uvc_set_brightness(d->handle, value);
}

short LiveSource::uvcBrightnessMax()
{
    return readBrightness(d->handle, UVC_GET_MAX);
}

short LiveSource::uvcBrightnessMin()
{
    return readBrightness(d->handle, UVC_GET_MIN);
}

int LiveSource::flicker()
{
    uint8_t code = 0;
    if (uvc_get_power_line_frequency(d->handle, &code, UVC_GET_CUR) != UVC_SUCCESS)
        return 0;
    return code;
}

void LiveSource::setFlicker(int code)
{
    uvc_set_power_line_frequency(d->handle, uint8_t(code & 0xFF));
}

void LiveSource::setResolution(QSize size)
{
    if (connected)
        tearDownCaptureGraph();
    resolution = size;
    createCaptureGraph(false);
}

QVector<QSize> LiveSource::cameraResolutions() const
{
    return d->cameraSizes;
}

int LiveSource::nearestResolution(const QVector<QSize> &sizes, QSize wanted)
{
    int best = -1;
    qint64 bestDistance = INT_MAX;
    for (int i = 0; i < sizes.size(); ++i) {
        const qint64 distance = qAbs(qint64(sizes.at(i).width()) - wanted.width()) +
                                qAbs(qint64(sizes.at(i).height()) - wanted.height());
        // Strictly nearer only: among equal distances the first wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void LiveSource::setRecordingResolution(QSize size)
{
    recordingResolution = size;
}

void LiveSource::startCapture()
{
    createCaptureGraph(false);
}

void LiveSource::stopCapture()
{
    if (connected)
        tearDownCaptureGraph();
}

void LiveSource::pauseCapture() {}

void LiveSource::resumeCapture() {}

bool LiveSource::isExist() const
{
    return connected;
}

void LiveSource::disconnect()
{
    // The handle is closed here rather than left for the next connection: a camera that is
    // opened again gets a fresh handle, and one that was unplugged leaves nothing behind.
    if (connected)
        tearDown(true);
    connected = false;
}

void LiveSource::startRecord(const QString &path)
{
    if (!connected)
        return;
    // The stream goes on as it is: the movie starts at the command, and the frames that come
    // while its writer is built are held for it.
    const qint64 startMicros = QDateTime::currentMSecsSinceEpoch() * 1000;
    if (!d->beginRecording(path, startMicros, recordingResolution))
        return;
    recordStartMicros = startMicros;
    recordPath = path;
    endReason = RecordingEndCamera;
    emit recordingStateChanged();
}

void LiveSource::stopRecord()
{
    if (!connected)
        return;
    d->endRecording();
    emit recordingStateChanged();
}

RecordingState::State LiveSource::recordingState() const
{
    return d->recordingState();
}

FrameDecodePool::Tally LiveSource::frameTally() const
{
    FrameDecodePool::Tally tally = d->finishedTally;
    if (d->decodePool) {
        const FrameDecodePool::Tally current = d->decodePool->tally();
        tally.delivered += current.delivered;
        tally.corrupt += current.corrupt;
        tally.wrongSize += current.wrongSize;
        tally.dropped += current.dropped;
    }
    return tally;
}

int LiveSource::decodeWorkers() const
{
    return d->decodePool ? d->decodePool->workerCount() : 0;
}

bool LiveSource::isRecording() const
{
    const RecordingState::State state = d->recordingState();
    return state == RecordingState::StateStarting || state == RecordingState::StateRecording;
}

QString LiveSource::recordFile() const
{
    return recordPath;
}

void LiveSource::setMicrophone(const QString &choice)
{
    microphoneChoice = choice;
}

QString LiveSource::microphone() const
{
    return microphoneChoice;
}

LiveSource::RecordingSound LiveSource::recordingSoundState() const
{
    return sound;
}

void LiveSource::setRescueFolder(const QString &folder)
{
    rescueFolder = folder;
}

QStringList LiveSource::savedFiles() const
{
    return d->savedFiles;
}

bool LiveSource::recordingRescued() const
{
    return d->rescued;
}

LiveSource::RecordingEnd LiveSource::recordingEndReason() const
{
    return endReason;
}

qint64 LiveSource::millisSinceLastFrame() const
{
    return LiveSourcePrivate::monotonicMillis() - d->lastArrivalMillis;
}

qint64 LiveSource::takeLongestFrameGap()
{
    return d->longestGap.exchange(0);
}

int LiveSource::uvcFindDevice()
{
    // The new search replaces the camera the last one found.
    if (d->device)
        uvc_unref_device(d->device);
    d->device = nullptr;
    d->deviceEntry = -1;
    if (!d->context)
        return UVC_ERROR_NO_DEVICE;

    uvc_error_t result = UVC_ERROR_NO_DEVICE;
    for (int index = 0; usbIdData[index].vendor != 0; ++index) {
        const UsbId &entry = usbIdData[index];
        uvc_device_t *found = nullptr;
        result =
            uvc_find_device(d->context, &found, int(entry.vendor), int(entry.product), nullptr);
        if (result == UVC_SUCCESS) {
            d->device = found;
            d->deviceEntry = index;
            qCDebug(lcCamera).noquote() << "find support video device :" << idText(entry);
            return UVC_SUCCESS;
        }
    }
    return result;
}

void LiveSource::initUVCControl()
{
    d->unitId = 0;
    for (const uvc_extension_unit_t *unit = uvc_get_extension_units(d->handle); unit;
         unit = unit->next) {
        if (std::equal(std::begin(UVC_EXTENSION_UNIT_GUID), std::end(UVC_EXTENSION_UNIT_GUID),
                       unit->guidExtensionCode)) {
            d->unitId = unit->bUnitID;
            return;
        }
    }
    qCDebug(lcCamera) << "no match device";
}

void LiveSource::checkExistance()
{
    d->releaseReturnedStops();
    if (connected)
        return;

    if (uvcFindDevice() != UVC_SUCCESS) {
        settleTimer.invalidate();
        d->accessReported = false;
        return;
    }
    if (!settleTimer.isValid()) {
        settleTimer.start();
        d->accessReported = false;
        return;
    }
    if (settleTimer.elapsed() < settleMillis)
        return;

    // disconnect() closes the handle of a connection it ends, so a handle here is never one
    // that an earlier connection left open.
    const uvc_error_t opened = uvc_open(d->device, &d->handle);
    if (opened != UVC_SUCCESS) {
        d->handle = nullptr;
        qCWarning(lcCamera) << "uvc_open() failed.";
        if (opened == UVC_ERROR_ACCESS && !d->accessReported) {
            d->accessReported = true;
            qCWarning(lcCamera).noquote()
                << "camera" << idText(usbIdData[d->deviceEntry])
                << "is on the bus but this user may not open it: install"
                << "packaging/udev/70-tavolux-camera.rules into /etc/udev/rules.d and replug it.";
        }
        return;
    }

    initUVCControl();
    if (d->unitId == 0) {
        // Not our camera after all; the next tick opens it afresh and looks again.
        uvc_close(d->handle);
        d->handle = nullptr;
        return;
    }
    d->readCameraSizes();

    connected = true;
    createCaptureGraph(false);
    emit devicePlugIn();
}

void LiveSource::createCaptureGraph(bool record)
{
    if (!connected) {
        // The tear-down before this build gave the camera up.
        if (record)
            d->recordingNotStarted();
        return;
    }

    // A build of the stream counts as a frame for the watchdog, whether it streams or not.
    d->noteStreamStart();
    // The wanted size stays for the next camera; this one streams at the nearest size it has.
    QSize size = resolution;
    const int nearest = nearestResolution(d->cameraSizes, size);
    if (nearest >= 0)
        size = d->cameraSizes.at(nearest);
    qCDebug(lcCamera) << "createCaptureGraph(), size" << size.width() << "x" << size.height();

    bool negotiated =
        uvc_get_stream_ctrl_format_size(d->handle, &d->streamControl, UVC_FRAME_FORMAT_MJPEG,
                                        size.width(), size.height(), 0) == UVC_SUCCESS;
    if (!negotiated && d->cameraDefaultSize.isValid() && d->cameraDefaultSize != size) {
        // An offered size can still be refused; the camera's default is the one it must take.
        const QSize refused = size;
        size = d->cameraDefaultSize;
        qCWarning(lcCamera).noquote()
            << QStringLiteral("camera refused %1 x %2, streaming at its default %3 x %4")
                   .arg(refused.width())
                   .arg(refused.height())
                   .arg(size.width())
                   .arg(size.height());
        negotiated =
            uvc_get_stream_ctrl_format_size(d->handle, &d->streamControl, UVC_FRAME_FORMAT_MJPEG,
                                            size.width(), size.height(), 0) == UVC_SUCCESS;
        if (negotiated)
            emit resolutionRefused(refused, size);
    }
    if (!negotiated) {
        qCWarning(lcCamera) << "uvc_get_stream_ctrl_format_size() failed.\n";
        if (record)
            d->recordingNotStarted();
        return;
    }
    recordingResolution = size;
    d->startStream(size);

    if (uvc_start_streaming(d->handle, &d->streamControl, &LiveSourcePrivate::frameCallback, this,
                            0) != UVC_SUCCESS) {
        qCWarning(lcCamera) << "uvc_start_streaming() failed.";
        if (record)
            d->recordingNotStarted();
        return;
    }

    if (record) {
        recordStartMicros = QDateTime::currentMSecsSinceEpoch() * 1000;
        if (!d->beginRecording(recordPath, recordStartMicros, recordingResolution))
            d->recordingNotStarted();
    }
}

void LiveSource::tearDownCaptureGraph()
{
    tearDown(false);
}

void LiveSource::tearDown(bool closeHandle)
{
    // A stop that returns does so only after the last frame callback has finished.
    const bool stopped = d->stopStream(closeHandle);
    // The frames still in the decoders are handed on; once a stop has been given up, frames
    // that might still come are dropped.
    d->finishStream();
    d->endRecording();
    d->streamEnded();
    if (stopped && !closeHandle)
        return;
    // Closed, or kept with a stop that hangs: either way not this connection's any more.
    connected = false;
    d->handle = nullptr;
    d->unitId = 0;
    d->cameraSizes.clear();
    d->cameraDefaultSize = QSize();
}

// Compiled here rather than with the rest of the library's meta-objects, so that a program that
// never uses the live source does not need libuvc.
#include "moc_livesource.cpp"
