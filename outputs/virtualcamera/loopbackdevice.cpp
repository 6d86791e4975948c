/*
 * Finds a v4l2loopback output among the machine's video nodes, sets its frame format and writes
 * raw frames to it. videoDevices() supplies the candidates, find() picks one through queryDevice()
 * or a substitute, and open() must succeed before write() does anything. One descriptor, fd,
 * carries the state: it is negative while closed, and open() sets it only after the device has
 * accepted the size. Failures in open() and in the system's write leave their reason in lastError.
 */
#include "outputs/virtualcamera/loopbackdevice.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

LoopbackDevice::LoopbackDevice() = default;

LoopbackDevice::~LoopbackDevice()
{
    close();
}

QString LoopbackDevice::find(const QStringList &paths, const Query &query)
{
    // An empty std::function tests false, so the default argument selects the real device query.
    const Query ask = query ? query : Query(&LoopbackDevice::queryDevice);
    for (const QString &path : paths) {
        const Capability capability = ask(path);
        if (!capability.answered || capability.driver != DRIVER_NAME)
            continue;
        // The driver name alone is not enough: the node must also accept frames from a program.
        if (capability.capabilities & V4L2_CAP_VIDEO_OUTPUT)
            return path;
    }
    return QString();
}

QStringList LoopbackDevice::videoDevices()
{
    // Device nodes are neither plain files nor folders to QDir; the System filter is what lists
    // them.
    const QStringList names =
        QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System);
    QList<QPair<int, QString>> numbered;
    for (const QString &name : names) {
        bool ok = false;
        // Takes what follows "video"; a name whose rest is not a number is skipped.
        const int number = name.mid(5).toInt(&ok);
        if (ok)
            numbered.append({number, QStringLiteral("/dev/") + name});
    }
    // Sorting by number puts video2 before video10, which sorting by name would not.
    std::sort(numbered.begin(), numbered.end());
    QStringList paths;
    for (const auto &entry : numbered)
        paths.append(entry.second);
    return paths;
}

LoopbackDevice::Capability LoopbackDevice::queryDevice(const QString &path)
{
    // Starts out unanswered, so a failed open or a failed query needs no further marking.
    Capability capability;
    const int device = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (device < 0)
        return capability;
    v4l2_capability answer = {};
    if (ioctl(device, VIDIOC_QUERYCAP, &answer) == 0) {
        capability.answered = true;
        // The driver field is a fixed array, so the length is bounded by its size instead of
        // relying on a terminating zero.
        capability.driver = QByteArray(
            reinterpret_cast<const char *>(answer.driver),
            int(strnlen(reinterpret_cast<const char *>(answer.driver), sizeof(answer.driver))));
        // A device that reports its own capabilities apart from the driver's speaks for itself.
        capability.capabilities =
            (answer.capabilities & V4L2_CAP_DEVICE_CAPS) ? answer.device_caps : answer.capabilities;
    }
    ::close(device);
    return capability;
}

bool LoopbackDevice::open(const QString &path, FrameConverter::Format format, QSize size)
{
    // A device still open is released first, so a failed open() leaves this object closed, not on
    // the previous device.
    close();
    const int bytes = FrameConverter::frameBytes(format, size);
    if (bytes <= 0) {
        lastError = QStringLiteral("the frame size %1 x %2 is not even")
                        .arg(size.width())
                        .arg(size.height());
        return false;
    }
    const int device = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (device < 0) {
        lastError = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    v4l2_format wanted = {};
    wanted.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
    wanted.fmt.pix.width = uint32_t(size.width());
    wanted.fmt.pix.height = uint32_t(size.height());
    wanted.fmt.pix.pixelformat =
        format == FrameConverter::FormatYuyv ? V4L2_PIX_FMT_YUYV : V4L2_PIX_FMT_YUV420;
    wanted.fmt.pix.field = V4L2_FIELD_NONE;
    // Bytes in one row: two per pixel for packed YUYV, but one for I420, where only the y plane's
    // row counts.
    wanted.fmt.pix.bytesperline =
        uint32_t(format == FrameConverter::FormatYuyv ? size.width() * 2 : size.width());
    wanted.fmt.pix.sizeimage = uint32_t(bytes);
    wanted.fmt.pix.colorspace = V4L2_COLORSPACE_SMPTE170M;
    // A V4L2 driver may report success yet write a different size back into the structure. Frames
    // of the requested size would then not fit, so a changed size counts as a refusal.
    if (ioctl(device, VIDIOC_S_FMT, &wanted) != 0 ||
        wanted.fmt.pix.width != uint32_t(size.width()) ||
        wanted.fmt.pix.height != uint32_t(size.height())) {
        lastError = QStringLiteral("the device refused frames of %1 x %2")
                        .arg(size.width())
                        .arg(size.height());
        ::close(device);
        return false;
    }
    fd = device;
    devicePath = path;
    return true;
}

void LoopbackDevice::close()
{
    if (fd >= 0)
        ::close(fd);
    // Makes a second close() harmless. devicePath is kept, so path() still names the last device
    // opened.
    fd = -1;
}

bool LoopbackDevice::isOpen() const
{
    return fd >= 0;
}

bool LoopbackDevice::write(const uint8_t *frame, int bytes)
{
    if (fd < 0)
        return false;
    // A frame goes out in a single write; a short count is a failure and the rest is not sent,
    // since a second write would begin another frame.
    const ssize_t written = ::write(fd, frame, size_t(bytes));
    if (written == bytes)
        return true;
    lastError = written < 0 ? QString::fromLocal8Bit(strerror(errno))
                            : QStringLiteral("the device took part of a frame");
    return false;
}

QString LoopbackDevice::errorString() const
{
    return lastError;
}

QString LoopbackDevice::path() const
{
    return devicePath;
}
