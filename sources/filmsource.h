#pragma once

#include <QObject>

#include <array>
#include <atomic>

class ICaptureCB;
class FilmSourcePrivate;
class QElapsedTimer;
class QString;
class QTimer;

// Plays a video file into the film canvas. Every displayed frame reaches the canvas through
// ICaptureCB::yuvPictureCaptured() (8-bit YUV of the common layouts) or
// ICaptureCB::imageCaptured(const QImage&) (every other format, as RGB), on the player's
// streaming thread; everything else, every operation here and tickEvent(), runs on the GUI
// thread.
//
// At normal speed the player plays by itself and hands over each frame at its presentation time.
// At every other speed of the table the player is paused and the position, kept in heldTime, is
// moved by seeks every 100 ms. After a seek the frame at the target is shown once it is decoded.
class FilmSource : public QObject
{
    Q_OBJECT

public:
    // Multipliers of normal playing speed, indexed by the speed index; 1 is normal speed and the
    // only one the player plays itself.
    static constexpr std::array<qint32, 8> speeds = {-2, 1, 2, 4, 8, 16, 32, 100};
    static constexpr int normalSpeedIndex = 1;

    // The largest film frame the program decodes: no side longer than MAX_FRAME_SIDE pixels and
    // no more than MAX_FRAME_PIXELS in all. A film with a larger frame is refused before any of
    // its frames is decoded.
    static constexpr int MAX_FRAME_SIDE = 8192;
    static constexpr qint64 MAX_FRAME_PIXELS = 40LL * 1000 * 1000;

    FilmSource(ICaptureCB *cb, QObject *parent);
    ~FilmSource() override;

    // Unloads the current film, then loads the file and starts playing it. Returns false, with
    // nothing loaded, when the file cannot be opened, holds no picture that can be decoded or
    // its frame is larger than MAX_FRAME_SIDE or MAX_FRAME_PIXELS allow.
    // Waits a bounded time for the film to open.
    bool setFile(const QString &path);

    // Each of these does nothing while no film is loaded.
    void play();
    void pause();
    // Shows the frame at zero and holds it; playing and the speed are left as they are.
    void stop();

    // One step down or up the speed table; only while playing.
    void backward();
    void forward();

    // The position in percent of the length, truncated; 0 while the length is unknown.
    int currentPosition();

    // Leaving and entering the film mode.
    void pauseCapture();
    void resumeCapture();

    // Unloads the film, if one is loaded.
    void releaseObjects();

    bool isLoaded() const { return loaded; }
    // The threads that the loaded film's video decoder decodes with (a film up to 1080p takes
    // one); 0 without a film or with a decoder that chooses its threads itself.
    int decoderThreads() const;
    bool isPlaying() const { return playing; }
    // The multiplier of normal speed now chosen from the table.
    qint32 speed() const { return speeds[speedIndex]; }

public slots:
    // Seeks to that percentage of the length, rounded to whole seconds.
    void setPosition(int percent);
    // The player's volume, 0 to 100.
    void setVolume(int percent);
    // One 100 ms step of the tick timer.
    void tickEvent();

signals:
    // Every 100 ms while the tick timer runs, and once after stop().
    void tick();

private:
    friend class FilmSourcePrivate;
    friend class FilmSourceDelegate;

    // Runs the chosen speed: the player itself at normal speed, seeks at every other.
    void applySpeed();
    // A decoding error: ends playback and keeps the last good frame on the canvas.
    void playbackFailed();
    // GUI thread: the film played to its end at normal speed during the play() numbered
    // playNumber (nothing when it has been played again since). The player stays there; the
    // position goes to the slider once more, and the canvas refreshes its last frame so that
    // drawing on it shows.
    void endReached(quint64 playNumber);

    ICaptureCB *captureCB;
    // Written on the GUI thread, read by the streaming thread that hands frames over.
    std::atomic_bool loaded{false};
    std::atomic_bool playing{false};
    // Counts the play() calls; read by the streaming thread at the film's end.
    std::atomic<quint64> playCount{0};
    // The player is paused and the position is heldTime, moved here; no frames are handed over
    // while it is set other than those of seeks.
    std::atomic_bool manualPosition{false};
    // The film's length in seconds.
    double duration = 0.0;
    int speedIndex = normalSpeedIndex;
    QTimer *tickTimer;
    // The time since the last fast step.
    QElapsedTimer *stepTimer;
    FilmSourcePrivate *d;
};
