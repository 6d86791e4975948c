#pragma once

#include <QMutex>
#include <QString>
#include <QtGlobal>

#include <atomic>

class FilmSource;
class FilmSourceDelegate;
class ICaptureCB;
struct _GstElement;

// The player behind FilmSource: a GStreamer playbin whose video goes to an appsink that delivers
// frames as the decoder gave them when they are 8-bit YUV of a common layout (the receiver
// converts them once into its own picture), else as RGB from playbin's converter. The appsink's
// streaming thread hands each frame to the receiver; it plays the part of a display clock, since
// the sink releases each frame at its presentation time.
//
// Threads: every member function is called on the GUI thread, except the sink callbacks in the
// source file, which run on GStreamer's streaming threads and touch only the atomics, the
// receiver and deliveryLock. No function here blocks the GUI thread for longer than openTimeout
// (while a film opens) or one frame's hand-off (while the display stops).
class FilmSourcePrivate
{
public:
    // A media time: value / timescale seconds.
    struct MediaTime
    {
        qint64 value = 0;
        qint32 timescale = 1;

        double seconds() const { return timescale ? double(value) / timescale : 0.0; }
        // Rounded to the nearest unit of the timescale, halves away from zero.
        static MediaTime fromSeconds(double seconds, qint32 timescale);
    };

    // The threads of a film's video decoder: each decodes a frame of its own, so that each holds
    // a decoded picture.
    static constexpr int FILM_DECODER_THREADS = 2;
    // Up to 1080p one thread decodes a film at its rate, and holds the fewest pictures.
    static constexpr qint64 SINGLE_THREAD_PIXELS = 1920 * 1088;
    // The decoder threads for a film of that frame size.
    static int threadsFor(int width, int height);

    // The longest the GUI thread waits for a film to open and show its first frame.
    static constexpr int openTimeoutMs = 5000;

    explicit FilmSourcePrivate(FilmSource *owner, ICaptureCB *cb);
    ~FilmSourcePrivate();

    // Builds the player for the file and waits until its first frame is decoded. On failure
    // everything is torn down again, the reason is logged and false returned.
    bool open(const QString &path);
    // Tears the player down; frames stop before it returns. Safe when nothing is open.
    void close();
    bool isOpen() const { return player != nullptr; }
    // The threads of the open player's libav video decoder; 0 without one.
    int decoderThreads() const;

    // The length in seconds found by open(); 0 when unknown.
    double length() const { return lengthSeconds; }
    // The player's current position in seconds: the target of a seek still under way, else the
    // position the player reports, else the last one it reported.
    double currentTime();

    // Any thread while a film is open: reports a failure of the player, as its elements do.
    void postError(const QString &text);

    void playPlayer();
    void pausePlayer();
    // A flushing, accurate seek. Once the frame at the target is decoded it is handed to the
    // receiver, whatever the state of the display. The target is kept inside the video track.
    void seek(double seconds);
    // 0.0 to 1.0 is silent to full volume.
    void setVolume(double volume);

    // Streaming thread: tells the film source, on its own thread, that the film has ended.
    void announceEnd();
    // Starts and stops the frame hand-off of normal playback. Once stopDisplayLink() returns no
    // frame of normal playback is being handed over, nor will be until the next start.
    void startDisplayLink();
    void stopDisplayLink();
    // Any thread: frames of normal playback may be shown (a film is loaded and its position is
    // not held by the owner).
    bool showsPlayback() const;

    ICaptureCB *captureCB;
    // The GUI-thread end of the player's bus.
    FilmSourceDelegate *delegate;
    // The position held while the player is paused and this program moves it.
    MediaTime heldTime;
    FilmSource *owner;

    // The player's messages carry the generation of the film they come from, so that a message
    // of a film already closed is ignored.
    std::atomic<quint64> generation{0};

    // Streaming-thread side, written on the GUI thread.
    std::atomic_bool displaying{false};
    std::atomic_bool seekPending{false};
    // Nanoseconds.
    std::atomic<qint64> seekTarget{0};
    // A stream of the open film declared a frame too large to decode; every buffer of the
    // player is dropped from then on. Cleared by open().
    std::atomic_bool frameRefused{false};
    std::atomic<qint64> frameDuration{40000000};

    // Held by a streaming thread for one frame's hand-off; stopDisplayLink() takes it to wait
    // for a hand-off under way. The receiver never calls back into the film source.
    QMutex deliveryLock;

    // The first error the player reported, kept for the log of a failed open().
    QMutex errorLock;
    QString errorText;

private:
    _GstElement *player = nullptr;
    _GstElement *videoOutput = nullptr;
    double lengthSeconds = 0.0;
    double lastPosition = 0.0;
};
