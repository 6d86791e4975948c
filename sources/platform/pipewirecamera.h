#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class PipeWireCameraPrivate;

// A camera node on the user's PipeWire daemon: a Video/Source named "Tavolux" (described as
// "Tavolux document camera") that portal-aware programs list as a camera, and V4L2 programs see
// through PipeWire's V4L2 wrapper. It offers YUYV frames at one size and rate; while a consumer
// is linked it drives the graph itself, asking its fill function for each frame on PipeWire's
// own thread. Without a consumer it asks for nothing.
//
// start() and stop() are called on one thread (the GUI thread). fill and the state callback
// run on PipeWire's thread; they must return quickly and never call back into this object.
class PipeWireCamera
{
public:
    static constexpr const char *NODE_NAME = "Tavolux";
    static constexpr const char *NODE_DESCRIPTION = "Tavolux document camera";

    // Writes one frame of bytes bytes into frame; false leaves the frame out.
    using Fill = std::function<bool(uint8_t *frame, int bytes)>;
    // A consumer came or went, or the daemon went away.
    using StateChanged = std::function<void()>;

    PipeWireCamera();
    // Stops.
    ~PipeWireCamera();
    PipeWireCamera(const PipeWireCamera &) = delete;
    PipeWireCamera &operator=(const PipeWireCamera &) = delete;

    // Connects to the daemon of the user's session and offers the node; false, with
    // errorString(), when no daemon answers or the node cannot be made. A running node is
    // stopped first.
    bool start(QSize size, int fps, Fill fill, StateChanged stateChanged);
    void stop();
    bool isRunning() const;

    // Any thread: a consumer is linked and taking frames.
    bool hasConsumer() const;
    // Any thread: the daemon closed the connection (it stopped or restarted); the node is gone
    // until start() is called again.
    bool daemonLost() const;
    QString errorString() const;

private:
    std::unique_ptr<PipeWireCameraPrivate> d;
};
