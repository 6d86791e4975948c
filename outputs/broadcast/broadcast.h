#pragma once

#include "canvas/ipicturetap.h"
#include "sources/platform/cameramicrophone.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <memory>
#include <mutex>
#include <vector>

class BroadcastWriter;

// Going live: the canvas's processed pictures and the camera's microphone pushed to a streaming
// server (RTMP or SRT) through a BroadcastWriter, with the connection's life as one state.
//
// A microphone that stops (the camera unplugged) costs the stream its sound, not the stream: it
// connects again at once with a silent track.
//
// A push that drops (the network, a server restart) tries again by itself after 1, 2, 4, 8, 16
// and then every 30 seconds, until it is live again or stopped. A server that refuses the
// stream or its key before it was ever live is not asked again: that needs the presenter. After
// it was live, a refusal is taken as the server not having noticed the drop yet, and retried.
//
// While it waits to reconnect, it holds the newest picture and nothing more; while it streams,
// the writer's bounds hold (BroadcastWriter::MAX_QUEUED_FRAMES frames before the encoder,
// BroadcastWriter::MAX_QUEUED_SECONDS of stream before the network). While it is off it keeps
// no picture at all, only the size of the last one, and no encoder runs. While the camera records
// the very pictures it sends at the stream's size, it runs no encoder of its own either: it
// takes the recording's (see BroadcastWriter).
//
// Threads: everything on the GUI thread but pictureProcessed(), which runs where the canvas's
// pipeline runs, under the canvas's lock: it swaps a shallow copy under a short lock of its own
// and returns.
class Broadcast final : public QObject, public IPictureTap
{
    Q_OBJECT

public:
    enum State
    {
        StateOff,
        StateConnecting,
        StateLive,
        StateReconnecting,
        StateFailed
    };
    Q_ENUM(State)

    // Why the broadcast is not live, when it is reconnecting or failed.
    enum Reason
    {
        ReasonNone,
        ReasonUnreachable,
        ReasonRefused,
        ReasonKeyRejected,
        ReasonDropped,
        // The microphone stopped; the broadcast goes on at once with a silent track.
        ReasonMicrophone,
        ReasonBroken,
        ReasonBadAddress
    };
    Q_ENUM(Reason)

    // The bitrates the presenter chooses from, in kbit/s.
    static constexpr int BITRATES_KBPS[] = {1500, 3000, 6000};
    static constexpr int DEFAULT_BITRATE_KBPS = 3000;
    // The waits before each further attempt to reconnect; the last one repeats.
    static constexpr int BACKOFF_SECONDS[] = {1, 2, 4, 8, 16, 30};

    explicit Broadcast(QObject *parent = nullptr);
    // Ends the stream; waits for the writers to shut down (a few seconds at most).
    ~Broadcast() override;

    // The camera's microphone is looked up with this matcher at each connection; none is used
    // (a silent track) when it is not set.
    void setMicrophoneMatcher(const CameraMicrophone::Matcher &matcher);

    // Goes live to address with key (either may be empty when the other holds all) at one of
    // BITRATES_KBPS (others are taken as the default). A running broadcast is stopped first.
    // False, in state StateFailed with ReasonBadAddress or ReasonBroken, when the address is no
    // rtmp://, rtmps:// or srt:// address or the stream cannot be built.
    bool start(const QString &address, const QString &key, int bitrateKbps = DEFAULT_BITRATE_KBPS);
    // Ends the broadcast at once: the window can go on; the stream's clean end reaches the
    // server in the background.
    void stop();

    State state() const { return currentState; }
    Reason reason() const { return currentReason; }
    bool isActive() const { return currentState != StateOff && currentState != StateFailed; }
    // The address as the window shows it, the key hidden.
    QString shownAddress() const { return shown; }
    int bitrateKbps() const { return bitrate; }
    // The wait before the next attempt to reconnect, in seconds; 0 unless reconnecting.
    int retrySeconds() const;
    // Pictures handed to the encoder by the current connection.
    qint64 framesSent() const;

    // "Live", "Connecting…", "Reconnecting…", … with the reason when there is one; translated.
    QString stateText() const;
    static QString reasonText(Reason reason);

    // The wait before the attempt-th further attempt (0 the first), in seconds.
    static int backoffSeconds(int attempt);
    // Whether the broadcast may go from one state to the other.
    static bool allowedTransition(State from, State to);

    // The canvas's pipeline thread, under the canvas's lock.
    void pictureProcessed(const QImage &picture) override;

signals:
    void stateChanged(Broadcast::State state, Broadcast::Reason reason);

private:
    void setState(State next, Reason why = ReasonNone);
    bool connectNow();
    void writerEvent(quint64 connection, int event, int failure, const QString &detail);
    QString secretFree(const QString &text) const;

    State currentState = StateOff;
    Reason currentReason = ReasonNone;
    QString location;
    QString key;
    QString shown;
    int bitrate = DEFAULT_BITRATE_KBPS;
    CameraMicrophone::Matcher microphoneMatcher;
    bool everLive = false;
    // The microphone stopped during this broadcast: it goes on silent until started again.
    bool withoutMicrophone = false;
    int attempt = 0;
    QTimer retryTimer;
    // Numbers each connection, so that late events of an earlier one are told apart.
    quint64 connectionNumber = 0;
    std::unique_ptr<BroadcastWriter> writer;
    // Writers asked to stop whose clean end is still on its way.
    std::vector<std::pair<quint64, std::unique_ptr<BroadcastWriter>>> stopping;

    // Guards what pictureProcessed() touches.
    mutable std::mutex pictureLock;
    bool wantsPictures = false;
    QImage latestPicture;
    QSize latestSize;
    BroadcastWriter *activeWriter = nullptr;
};
