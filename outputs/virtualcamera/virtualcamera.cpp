/*
 * Offers the canvas's pictures as a webcam in two ways at once: a PipeWire node, which asks for
 * frames, and a v4l2loopback device, fed by a writer thread at a fixed rate. pictureProcessed()
 * only stores the newest picture and raises a revision; fillFrame(), called from both sides,
 * converts it when the revision is new and copies the result out. pictureLock guards the stored
 * picture and frameLock the converted frame. Events from the other threads come back as queued
 * calls, so state changes and restarts happen on this object's thread.
 */
#include "outputs/virtualcamera/virtualcamera.h"

#include "app/logging.h"
#include "outputs/virtualcamera/loopbackdevice.h"
#include "sources/platform/pipewirecamera.h"

#include <chrono>
#include <cstring>

VirtualCamera::VirtualCamera(QObject *parent)
    : QObject(parent), pipewire(std::make_unique<PipeWireCamera>()),
      loopback(std::make_unique<LoopbackDevice>())
{
    // The candidates are listed once here; start() searches this list and does not look for new
    // devices.
    loopbackPaths = LoopbackDevice::videoDevices();
    retryTimer.setInterval(1000);
    connect(&retryTimer, &QTimer::timeout, this, &VirtualCamera::retryPipeWire);
}

VirtualCamera::~VirtualCamera()
{
    // The writer thread uses this object and must be joined first; destroying a running
    // std::thread would end the program.
    stop();
}

bool VirtualCamera::start(const QImage &current, QSize pictureSize, int frameRate)
{
    // Both ways must be down before size and rate change, because the writer thread reads them
    // without a lock.
    stop();
    // At least 1, because the writer divides by it.
    rate = qBound(1, frameRate, 60);
    conversions = 0;
    // The announced size comes first, then that of the current picture, then 1280 x 720 when there
    // is neither.
    const QSize shape = pictureSize.isValid() && !pictureSize.isEmpty() ? pictureSize
                        : current.isNull()                              ? QSize(1280, 720)
                                                                        : current.size();
    size = FrameConverter::frameSizeFor(shape, QSize(MAX_WIDTH, MAX_HEIGHT));
    {
        std::lock_guard<std::mutex> locker(pictureLock);
        picture = current;
        // Raised even for the same picture: a new frame size can have the same byte count as the
        // old one, such as 640 x 360 and 360 x 640, and only a new revision makes fillFrame()
        // convert again.
        ++pictureRevision;
    }
    const bool pipewireOn = startPipeWire();
    startLoopback();
    // One working way is enough; only when both fail does start() report an error, with the state
    // left off by stop().
    if (!pipewireOn && !loopback->isOpen()) {
        lastError = tr("No PipeWire runs in this session and no v4l2loopback device exists. "
                       "Install the package v4l2loopback-dkms and run: sudo modprobe v4l2loopback "
                       "exclusive_caps=1 card_label=Tavolux");
        return false;
    }
    lastError.clear();
    setState(StateOn);
    return true;
}

bool VirtualCamera::startPipeWire()
{
    // Both run on PipeWire's thread, which stop() ends before this object goes.
    const bool started = pipewire->start(
        size, rate, [this](uint8_t *out, int bytes) { return fillFrame(out, bytes); },
        [this] { QMetaObject::invokeMethod(this, "pipewireStateChanged", Qt::QueuedConnection); });
    if (!started)
        qCDebug(lcCamera) << "virtual camera: PipeWire:" << pipewire->errorString();
    return started;
}

void VirtualCamera::startLoopback()
{
    const QString path = LoopbackDevice::find(loopbackPaths);
    if (path.isEmpty())
        return;
    if (!loopback->open(path, FrameConverter::FormatYuyv, size)) {
        qCWarning(lcCamera) << "virtual camera:" << path << loopback->errorString();
        return;
    }
    // Cleared before the thread starts, since stopLoopback() leaves it set and the loop would end
    // at once.
    loopbackStop = false;
    loopbackWriter = std::thread([this] {
        const int bytes = FrameConverter::frameBytes(FrameConverter::FormatYuyv, size);
        QByteArray out(bytes, Qt::Uninitialized);
        const auto interval = std::chrono::microseconds(1000000 / rate);
        auto due = std::chrono::steady_clock::now();
        while (!loopbackStop) {
            // Without a convertible picture nothing is written and the loop goes on; only a failed
            // write ends it. An unchanged picture is written again at each turn, so readers keep
            // getting frames.
            if (fillFrame(reinterpret_cast<uint8_t *>(out.data()), bytes) &&
                !loopback->write(reinterpret_cast<const uint8_t *>(out.constData()), bytes)) {
                qCWarning(lcCamera)
                    << "virtual camera: the loopback device stopped:" << loopback->errorString();
                // Queued because the cleanup joins this thread, which it cannot do to itself.
                QMetaObject::invokeMethod(this, "loopbackLost", Qt::QueuedConnection);
                break;
            }
            // Advancing a fixed due time, 33333 microseconds at rate 30, keeps the time spent
            // converting from adding to each interval.
            due += interval;
            std::this_thread::sleep_until(due);
        }
    });
}

void VirtualCamera::stopLoopback()
{
    loopbackStop = true;
    // Joined before the device is closed, so the writer never uses a closed descriptor. The wait
    // can last about one interval, a second at rate 1. A thread that ended by itself is still
    // joinable.
    if (loopbackWriter.joinable())
        loopbackWriter.join();
    loopback->close();
}

void VirtualCamera::stop()
{
    // Stopped first so that no retry starts PipeWire again.
    retryTimer.stop();
    pipewire->stop();
    stopLoopback();
    // Listeners that were told of a consumer are told it is gone before the state turns off.
    if (lastConsumer) {
        lastConsumer = false;
        emit consumerChanged(false);
    }
    setState(StateOff);
}

VirtualCamera::State VirtualCamera::state() const
{
    return currentState;
}

bool VirtualCamera::isRunning() const
{
    return currentState != StateOff;
}

QString VirtualCamera::destination() const
{
    QStringList ways;
    if (pipewire->isRunning())
        ways.append(tr("the PipeWire camera \"%1\"")
                        .arg(QString::fromLatin1(PipeWireCamera::NODE_DESCRIPTION)));
    if (loopback->isOpen())
        ways.append(loopback->path());
    return ways.join(QStringLiteral(", "));
}

QString VirtualCamera::errorString() const
{
    return lastError;
}

QSize VirtualCamera::frameSize() const
{
    return size;
}

bool VirtualCamera::hasConsumer() const
{
    return pipewire->hasConsumer();
}

quint64 VirtualCamera::framesConverted() const
{
    return conversions;
}

void VirtualCamera::pictureProcessed(const QImage &processed)
{
    std::lock_guard<std::mutex> locker(pictureLock);
    // The same picture handed on again, unchanged since (its key changes with every write), is
    // not converted again.
    if (!picture.isNull() && processed.cacheKey() == picture.cacheKey())
        return;
    picture = processed;
    ++pictureRevision;
}

bool VirtualCamera::fillFrame(uint8_t *out, int bytes)
{
    QImage newest;
    quint64 revision = 0;
    {
        // Copying a QImage only shares its pixels, so the lock is brief and the canvas's pipeline
        // does not wait for a conversion.
        std::lock_guard<std::mutex> locker(pictureLock);
        newest = picture;
        revision = pictureRevision;
    }
    // Held through conversion and copy, as the PipeWire and writer threads share this frame.
    // Whichever comes second with the same revision only copies.
    std::lock_guard<std::mutex> locker(frameLock);
    if (frame.size() != bytes) {
        frame = QByteArray(bytes, Qt::Uninitialized);
        frameRevision = 0;
    }
    // Converted in place: a live picture a frame costs its conversion, never a new frame's
    // memory. A picture that cannot be converted leaves the frame as it was.
    if (revision != frameRevision) {
        if (!FrameConverter::convert(newest, FrameConverter::FormatYuyv, size,
                                     reinterpret_cast<uint8_t *>(frame.data())))
            return false;
        frameRevision = revision;
        ++conversions;
    }
    std::memcpy(out, frame.constData(), size_t(bytes));
    return true;
}

void VirtualCamera::pipewireStateChanged()
{
    // A queued call can still arrive after stop().
    if (currentState == StateOff)
        return;
    const bool consumer = pipewire->hasConsumer();
    if (consumer != lastConsumer) {
        lastConsumer = consumer;
        emit consumerChanged(consumer);
    }
    if (pipewire->daemonLost()) {
        qCWarning(lcCamera) << "virtual camera: the PipeWire daemon went away; waiting for it";
        pipewire->stop();
        // With the loopback device open, frames still go out, so the state stays on while the
        // timer tries PipeWire once a second.
        if (!loopback->isOpen())
            setState(StateWaiting);
        retryTimer.start();
    }
}

void VirtualCamera::loopbackLost()
{
    if (currentState == StateOff)
        return;
    const QString path = loopback->path();
    // Joins the writer, which has already left its loop, and closes the device.
    stopLoopback();
    // PipeWire's node, where it runs, goes on; without it nothing is left to take frames.
    if (pipewire->isRunning() || retryTimer.isActive())
        return;
    lastError = tr("The loopback device %1 went away.").arg(path);
    setState(StateOff);
    emit stopped(lastError);
}

void VirtualCamera::retryPipeWire()
{
    if (currentState == StateOff) {
        retryTimer.stop();
        return;
    }
    // On failure the timer keeps running and the next tick tries again.
    if (!startPipeWire())
        return;
    retryTimer.stop();
    qCDebug(lcCamera) << "virtual camera: offered on PipeWire again";
    // Emits nothing when the loopback device had kept the state on.
    setState(StateOn);
}

void VirtualCamera::setState(State newState)
{
    if (newState == currentState)
        return;
    // Stored before the signal, so a slot that calls state() sees the new value.
    currentState = newState;
    emit stateChanged(newState);
}
