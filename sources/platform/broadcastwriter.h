#pragma once

#include "sources/platform/cameramicrophone.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

// Pushes pictures and the camera's microphone live to a streaming server: H.264 (x264,
// zerolatency, veryfast, a key frame every KEYFRAME_SECONDS) and AAC at AUDIO_KBPS, in FLV over
// RTMP for an rtmp:// or rtmps:// location and in MPEG-TS over SRT for an srt:// one. Without a
// microphone the stream carries a silent AAC track, as most servers expect one.
//
// The stream runs at a steady FRAMES_PER_SECOND whatever the pictures do: the newest picture
// handed in is sent again at every tick until another replaces it, so a still page stays on the
// viewers' screens; before the first picture the frames are black. Each picture is converted
// once (libyuv) into an I420 frame of the stream's frame size, fixed at start(): pictures of
// another size or shape keep their aspect ratio inside it, with black borders. A page that does
// not change is not converted again.
//
// One encode with a recording: while a recording (MovieWriter) writes frames of the stream's
// frame size and its newest frame is this stream's picture itself (the same pixels: the canvas
// hands one picture to the outputs and to the recording), the stream takes the recording's
// encoded frames (see SharedEncode) and runs no encoder of its own; the stream then has the
// recording's frame rate and encoder settings (x264 ultrafast, zerolatency, a key frame every
// second) at this stream's bitrate. It goes over to the recording's encode when that appears,
// and back to one of its own when the recording ends or its frames stop being the picture for a
// second: each time with a new connection to the server (a new publish, a second or so), which
// the owner is not told of unless it fails. A drop of the connection leaves the recording's
// encode, and so the recording, alone.
//
// What it holds is bounded: one picture waiting (the newest), at most MAX_QUEUED_FRAMES frames
// waiting for the encoder and at most MAX_QUEUED_SECONDS of stream waiting for the network;
// beyond that the oldest goes.
//
// A microphone that stops (an error, or no sound for a few seconds: its sound server gone) ends
// the stream with FailureMicrophone; the stream runs by the system's clock, never the
// microphone's, so that it can always be ended.
//
// Threads: start(), requestStop() and the destructor on the owner's thread. setPicture() on any
// thread; it only swaps a shared picture under a short lock. Everything else (opening the
// connection, pacing the frames, watching for errors, the shutdown) happens on the writer's own
// session thread, so that no call of the owner waits for the network; the event handler runs
// there too. The destructor waits for the session thread a few seconds at most.
class BroadcastWriter
{
public:
    enum Event
    {
        // The server took the stream: data reaches it.
        EventLive,
        // The stream ended by itself (see the failure); the pipeline is down already.
        EventEnded,
        // requestStop() has finished: the pipeline is down.
        EventStopped
    };

    enum Failure
    {
        FailureNone,
        // Nothing answers at the address (no server, no route, no such host).
        FailureUnreachable,
        // The server answered but refused the stream (no such application).
        FailureRefused,
        // The server refused the stream key.
        FailureKeyRejected,
        // The connection dropped while the stream was live.
        FailureLost,
        // The microphone stopped (unplugged, the sound server gone); the server is fine.
        FailureMicrophone,
        // The stream could not be built or encoded (a missing element).
        FailureBroken
    };

    struct Options
    {
        // The full address, stream key included.
        QString location;
        QSize frameSize{1280, 720};
        int videoKbps = 3000;
        // Finds the camera's microphone on the session thread; no microphone when empty.
        CameraMicrophone::Matcher microphoneMatcher;
    };

    static constexpr int FRAMES_PER_SECOND = 30;
    static constexpr int KEYFRAME_SECONDS = 2;
    static constexpr int AUDIO_KBPS = 128;
    static constexpr int MAX_QUEUED_FRAMES = 2;
    static constexpr int MAX_QUEUED_SECONDS = 4;
    // Threads of the broadcast's own encoder. x264 left to itself starts one and a half per core
    // here, and their hand-overs cost more than they bring at 1080p: with three, a 1080p30
    // stream costs well under one core (bench/broadcast) and still keeps up when the machine is
    // slower or busy.
    static constexpr int ENCODER_THREADS = 3;

    // Called on the session thread; detail is the media framework's own text for the log.
    using EventHandler = std::function<void(Event event, Failure failure, const QString &detail)>;

    BroadcastWriter();
    // Stops a running stream and waits for its session thread (a few seconds at most).
    ~BroadcastWriter();

    BroadcastWriter(const BroadcastWriter &) = delete;
    BroadcastWriter &operator=(const BroadcastWriter &) = delete;

    // Set before start().
    void setEventHandler(EventHandler handler);

    // Starts the session thread, which connects and streams. Returns false, with a log line,
    // when the location has no supported scheme or an element is missing; nothing runs then.
    bool start(const Options &options);
    // Asks the session thread to end the stream cleanly; returns at once. EventStopped follows,
    // unless the stream had ended by itself already.
    void requestStop();

    // Any thread, after start(): the picture that the next frames show (a shallow copy is
    // kept). RGB32 or ARGB32 pictures are sent as they are, others converted.
    void setPicture(const QImage &picture);

    // Whether the address is one this writer can push to (rtmp://, rtmps:// or srt://).
    static bool supportsLocation(const QString &location);

    // Frames handed to the encoder since start(), or taken from a recording's encode.
    qint64 framesSent() const;
    // The frame size of the stream, even in both directions and at most 1920 by 1080, for
    // pictures of size.
    static QSize streamSize(const QSize &size);

private:
    struct Session;

    // Asks the session to end and waits for it a few seconds at most: a session that the media
    // framework holds up longer is left to its thread, and its events go to no one.
    void endSession();

    std::shared_ptr<Session> session;
    std::thread sessionThread;
    EventHandler eventHandler;
};
