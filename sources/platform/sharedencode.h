#pragma once

#include <QSize>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _GstSample GstSample;

// One H.264 encode that a recording and a broadcast share, and the count of the encodes that
// run in the process.
//
// A recording (MovieWriter) publishes the output of its encoder here while it writes: one
// SharedEncode per recording, the size of its frames, and the frame it was handed last. A
// broadcast (BroadcastWriter) whose stream has that size and whose picture is that very frame
// (the same pixels in memory: the canvas hands one picture to the outputs and to the recording)
// takes the recording's encoded frames instead of encoding its own. Pictures of another size (an
// 8 MP recording against a 1080p stream) or another picture (the outputs show a photograph while
// the camera records) keep two encodes.
//
// While a broadcast takes it, the shared encode runs at the broadcast's bitrate (the recording
// accepts that quality meanwhile) and otherwise at the recording's own; it keeps the recording's
// other settings: x264 ultrafast, zerolatency (no frame reordering, so the frames come out in the
// order they went in), a key frame every second. A receiver that joins asks for a key frame and
// takes the frames from it on.
//
// The encode lives in the recording's pipeline, never in the broadcast's: the broadcast's
// connection can drop, and be rebuilt, without the recording noticing.
//
// Threads: publish(), withdraw() and find() on any thread. deliver() on the recording's
// streaming thread; it calls the receivers there, under a short lock of their list, so a
// receiver only hands the sample on and returns (it never waits). addReceiver() and
// removeReceiver() on any thread but the streaming one; once removeReceiver() returns the
// receiver is called no more.
class SharedEncode
{
public:
    using Receiver = std::function<void(GstSample *sample)>;

    explicit SharedEncode(const QSize &size);

    QSize frameSize() const { return size; }

    // Set by the producer before it publishes this: how to ask its encoder for a key frame and
    // for a bitrate in kbit/s (0: its own). Set again when another encoder takes over (a
    // recording's next file): the generation counts the encoders, and a receiver that sees it
    // change joins afresh, at a key frame.
    void setControls(std::function<void()> keyFrame, std::function<void(int kbps)> bitrate);
    int generation() const { return encoderGeneration.load(); }

    // receiver takes every encoded frame from now on, starting at a key frame it asks for, and
    // the encoder runs at kbps meanwhile. Returns its number for removeReceiver().
    int addReceiver(Receiver receiver, int kbps);
    void removeReceiver(int number);

    // Producer's streaming thread: one encoded frame (an H.264 access unit and its caps).
    void deliver(GstSample *sample);

    // The pixels of the frame the producer was handed last; compared, never read.
    void notePicture(const void *pixels) { lastPicture = pixels; }
    const void *picture() const { return lastPicture.load(); }

    // The encode of frames of size that is published now, if any.
    static std::shared_ptr<SharedEncode> find(const QSize &size);
    static void publish(const std::shared_ptr<SharedEncode> &encode);
    static void withdraw(const std::shared_ptr<SharedEncode> &encode);
    // Whether encode is still published.
    static bool isPublished(const std::shared_ptr<SharedEncode> &encode);

    // The H.264 encoders that run in the process now: the writers count theirs in and out. While
    // a recording and a broadcast share, there is one.
    static int encodersRunning();
    static void countEncoder(int change);

private:
    struct Entry
    {
        int number;
        Receiver receiver;
    };

    const QSize size;
    std::atomic<const void *> lastPicture{nullptr};
    std::atomic<int> encoderGeneration{0};
    // Guards receivers and the controls.
    std::mutex lock;
    std::vector<Entry> receivers;
    int nextNumber = 1;
    std::function<void()> keyFrameControl;
    std::function<void(int)> bitrateControl;
};
