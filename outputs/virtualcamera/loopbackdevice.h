#pragma once

#include "outputs/virtualcamera/frameconverter.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// A v4l2loopback device that meeting programs read as a camera: found among the machine's video
// devices by its driver's name and its output capability (never by a fixed number), opened for
// writing with a frame format that browsers and meeting programs accept, and written one frame
// at a time. GUI thread for find() and open(); write() on one thread at a time.
class LoopbackDevice
{
public:
    // What VIDIOC_QUERYCAP says of one device: the driver's name and the device's capabilities.
    struct Capability
    {
        QByteArray driver;
        uint32_t capabilities = 0;
        bool answered = false;
    };
    using Query = std::function<Capability(const QString &path)>;

    static constexpr const char *DRIVER_NAME = "v4l2 loopback";

    LoopbackDevice();
    // Closes the device.
    ~LoopbackDevice();
    LoopbackDevice(const LoopbackDevice &) = delete;
    LoopbackDevice &operator=(const LoopbackDevice &) = delete;

    // The first of paths (in their order) whose driver is v4l2loopback and that takes frames
    // written to it; empty when none. query defaults to asking the device itself.
    static QString find(const QStringList &paths, const Query &query = Query());
    // The machine's video devices, /dev/video0, /dev/video1, … in number order.
    static QStringList videoDevices();
    // What the device at path says of itself; answered is false when it cannot be opened.
    static Capability queryDevice(const QString &path);

    // Opens the device at path for frames of format at size; false, with errorString(), when it
    // cannot be opened or refuses the format.
    bool open(const QString &path, FrameConverter::Format format, QSize size);
    void close();
    bool isOpen() const;
    // Writes one whole frame (FrameConverter::frameBytes() long); false when the device is gone
    // or refused it.
    bool write(const uint8_t *frame, int bytes);
    QString errorString() const;
    QString path() const;

private:
    int fd = -1;
    QString devicePath;
    QString lastError;
};
