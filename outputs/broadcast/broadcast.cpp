/*
 * Drives a push to a streaming server as a small state machine, with a new BroadcastWriter for
 * each connection attempt. start() checks the address and calls connectNow(); the writer's events
 * return through the event loop to writerEvent(), which moves the state on and either arms
 * retryTimer for another connectNow() or gives up. Pictures take a separate path on another
 * thread: pictureProcessed() passes them to activeWriter under pictureLock. That raw pointer must
 * be cleared under the lock before its writer is stopped or destroyed.
 */
#include "outputs/broadcast/broadcast.h"

#include "app/logging.h"
#include "outputs/broadcast/streamkey.h"
#include "sources/platform/broadcastwriter.h"

#include <QDebug>

#include <algorithm>
#include <iterator>

namespace {

// A value outside the enum falls through to ReasonBroken, which writerEvent() treats as final
// instead of retrying.
Broadcast::Reason reasonOf(BroadcastWriter::Failure failure)
{
    switch (failure) {
    case BroadcastWriter::FailureNone:
        return Broadcast::ReasonNone;
    case BroadcastWriter::FailureUnreachable:
        return Broadcast::ReasonUnreachable;
    case BroadcastWriter::FailureRefused:
        return Broadcast::ReasonRefused;
    case BroadcastWriter::FailureKeyRejected:
        return Broadcast::ReasonKeyRejected;
    case BroadcastWriter::FailureLost:
        return Broadcast::ReasonDropped;
    case BroadcastWriter::FailureMicrophone:
        return Broadcast::ReasonMicrophone;
    case BroadcastWriter::FailureBroken:
        return Broadcast::ReasonBroken;
    }
    return Broadcast::ReasonBroken;
}

} // namespace

Broadcast::Broadcast(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<Broadcast::State>();
    qRegisterMetaType<Broadcast::Reason>();
    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, [this] {
        // writerEvent() arms the timer after setState() has signalled, so a slot that calls stop()
        // there leaves it running. This check makes such an expiry do nothing.
        if (currentState == StateReconnecting)
            connectNow();
    });
}

Broadcast::~Broadcast()
{
    {
        // Cleared first, so that a picture arriving during the slow shutdown below finds no writer
        // to call.
        std::lock_guard<std::mutex> guard(pictureLock);
        wantsPictures = false;
        activeWriter = nullptr;
        latestPicture = QImage();
    }
    // The writers' destructors wait for their session threads.
    writer.reset();
    stopping.clear();
}

void Broadcast::setMicrophoneMatcher(const CameraMicrophone::Matcher &matcher)
{
    microphoneMatcher = matcher;
}

// StateFailed can be reached straight from StateOff because start() rejects a bad address before
// it ever connects.
bool Broadcast::allowedTransition(State from, State to)
{
    switch (to) {
    case StateOff:
        return from != StateOff;
    case StateConnecting:
        return from == StateOff || from == StateFailed;
    case StateLive:
        return from == StateConnecting || from == StateReconnecting;
    case StateReconnecting:
        return from == StateConnecting || from == StateLive || from == StateReconnecting;
    case StateFailed:
        return from != StateFailed;
    }
    return false;
}

int Broadcast::backoffSeconds(int attempt)
{
    const int last = int(std::size(BACKOFF_SECONDS)) - 1;
    return BACKOFF_SECONDS[std::clamp(attempt, 0, last)];
}

// A new reason within the same state skips the transition check but is still signalled, as when
// successive retries fail differently. A refused transition changes neither field. The signal
// comes last, so slots read the new values.
void Broadcast::setState(State next, Reason why)
{
    const bool changed = next != currentState || why != currentReason;
    if (next != currentState && !allowedTransition(currentState, next)) {
        qCWarning(lcShare) << "broadcast: no way from" << currentState << "to" << next;
        return;
    }
    currentState = next;
    currentReason = why;
    if (changed)
        emit stateChanged(currentState, currentReason);
}

bool Broadcast::start(const QString &address, const QString &streamKey, int bitrateKbps)
{
    // Also brings a failed broadcast back to StateOff, and moves a running writer aside before the
    // fields below are overwritten.
    stop();
    key = streamKey.trimmed();
    location = StreamKey::fullLocation(address, key);
    shown = StreamKey::hiddenAddress(address, key);
    // Exact matches only: 6000 is kept, 4500 becomes 3000.
    const int *known = std::find(std::begin(BITRATES_KBPS), std::end(BITRATES_KBPS), bitrateKbps);
    bitrate = known != std::end(BITRATES_KBPS) ? bitrateKbps : DEFAULT_BITRATE_KBPS;
    everLive = false;
    withoutMicrophone = false;
    attempt = 0;
    if (!BroadcastWriter::supportsLocation(location)) {
        qCWarning(lcShare) << "broadcast: not an rtmp:// or srt:// address:" << shown;
        setState(StateFailed, ReasonBadAddress);
        return false;
    }
    setState(StateConnecting);
    qCDebug(lcShare) << "broadcast: connecting to" << shown << "at" << bitrate << "kbit/s";
    return connectNow();
}

// Used for the first connection and for retries alike. The caller has set the state already;
// success here only means the writer has started, and StateLive waits for its EventLive.
bool Broadcast::connectNow()
{
    BroadcastWriter::Options options;
    options.location = location;
    options.videoKbps = bitrate;
    if (!withoutMicrophone)
        options.microphoneMatcher = microphoneMatcher;
    {
        std::lock_guard<std::mutex> guard(pictureLock);
        // stop() keeps latestSize, so a restart knows the frame size before a new picture arrives.
        // It is empty if there has been no picture yet.
        options.frameSize = latestSize;
    }
    auto next = std::make_unique<BroadcastWriter>();
    const quint64 number = ++connectionNumber;
    next->setEventHandler([this, number](BroadcastWriter::Event event,
                                         BroadcastWriter::Failure failure, const QString &detail) {
        // Queued, so writerEvent() runs on this object's thread and not before connectNow() has
        // stored the writer.
        QMetaObject::invokeMethod(
            this,
            [this, number, event, failure, detail] { writerEvent(number, event, failure, detail); },
            Qt::QueuedConnection);
    });
    if (!next->start(options)) {
        setState(StateFailed, ReasonBroken);
        return false;
    }
    writer = std::move(next);
    std::lock_guard<std::mutex> guard(pictureLock);
    wantsPictures = true;
    activeWriter = writer.get();
    // After a drop this is the picture held during the wait, so the new connection need not wait
    // for the next one.
    if (!latestPicture.isNull())
        activeWriter->setPicture(latestPicture);
    return true;
}

void Broadcast::stop()
{
    retryTimer.stop();
    {
        std::lock_guard<std::mutex> guard(pictureLock);
        wantsPictures = false;
        activeWriter = nullptr;
        latestPicture = QImage();
    }
    if (writer) {
        writer->requestStop();
        // connectionNumber is still this writer's number, since only connectNow() advances it;
        // writerEvent() finds the entry by it.
        stopping.emplace_back(connectionNumber, std::move(writer));
    }
    if (currentState != StateOff) {
        qCDebug(lcShare) << "broadcast: stopped";
        setState(StateOff);
    }
}

void Broadcast::writerEvent(quint64 connection, int event, int failure, const QString &detail)
{
    // A stopped writer's last word: its thread ends now, and it goes.
    const auto found =
        std::find_if(stopping.begin(), stopping.end(),
                     [connection](const auto &entry) { return entry.first == connection; });
    if (found != stopping.end()) {
        // A late EventLive must neither free the writer, which has yet to finish, nor turn a
        // stopped broadcast live.
        if (event != BroadcastWriter::EventLive)
            stopping.erase(found);
        return;
    }
    if (connection != connectionNumber || !writer)
        return;

    if (event == BroadcastWriter::EventLive) {
        everLive = true;
        attempt = 0;
        qCDebug(lcShare) << "broadcast: live to" << shown;
        setState(StateLive);
        return;
    }
    // The stream ended by itself: its pipeline is down already.
    {
        std::lock_guard<std::mutex> guard(pictureLock);
        // wantsPictures stays true, so pictureProcessed() goes on keeping the newest picture for
        // the next connection.
        activeWriter = nullptr;
    }
    writer.reset();
    const Reason why = reasonOf(BroadcastWriter::Failure(failure));
    if (why == ReasonMicrophone) {
        qCWarning(lcShare).noquote() << "broadcast: the microphone stopped:" << secretFree(detail)
                                     << "- going on without sound";
        withoutMicrophone = true;
        setState(StateReconnecting, why);
        // No backoff step is used up: attempt stays as it was.
        retryTimer.start(0);
        return;
    }
    const bool refusal = why == ReasonRefused || why == ReasonKeyRejected;
    if (why == ReasonBroken || (refusal && !everLive)) {
        qCWarning(lcShare).noquote() << "broadcast:" << shown << "failed:" << secretFree(detail);
        {
            std::lock_guard<std::mutex> guard(pictureLock);
            wantsPictures = false;
            latestPicture = QImage();
        }
        setState(StateFailed, why);
        return;
    }
    // The first drop passes 0 and waits 1 s, the third passes 2 and waits 4 s. EventLive sets the
    // count back to 0.
    const int wait = backoffSeconds(attempt++);
    qCWarning(lcShare).noquote() << "broadcast:" << shown << "is not live:" << secretFree(detail)
                                 << QStringLiteral("- trying again in %1 s").arg(wait);
    setState(StateReconnecting, why);
    retryTimer.start(wait * 1000);
}

int Broadcast::retrySeconds() const
{
    // Rounded up: 1500 ms left shows as 2, 1 ms as 1. While an attempt is under way the timer is
    // idle and this gives 0.
    return currentState == StateReconnecting && retryTimer.isActive()
               ? (retryTimer.remainingTime() + 999) / 1000
               : 0;
}

qint64 Broadcast::framesSent() const
{
    return writer ? writer->framesSent() : 0;
}

QString Broadcast::secretFree(const QString &text) const
{
    QString free = text;
    // The whole location goes first: with the key inside it already replaced, it would no longer
    // match. The empty checks matter because replacing an empty string inserts the new text
    // between all characters.
    if (!location.isEmpty())
        free.replace(location, shown);
    if (!key.isEmpty())
        free.replace(key, QLatin1String(StreamKey::HIDDEN));
    return free;
}

void Broadcast::pictureProcessed(const QImage &picture)
{
    std::lock_guard<std::mutex> guard(pictureLock);
    latestSize = picture.size();
    if (!wantsPictures)
        return;
    latestPicture = picture;
    // Called with the lock held, so the writer cannot be destroyed halfway through.
    if (activeWriter)
        activeWriter->setPicture(picture);
}

QString Broadcast::reasonText(Reason reason)
{
    switch (reason) {
    case ReasonNone:
        return QString();
    case ReasonUnreachable:
        return tr("The server cannot be reached.");
    case ReasonRefused:
        return tr("The server refused the stream.");
    case ReasonKeyRejected:
        return tr("The server rejected the stream key.");
    case ReasonDropped:
        return tr("The connection dropped.");
    case ReasonMicrophone:
        return tr("The microphone stopped; the stream goes on without sound.");
    case ReasonBroken:
        return tr("The stream cannot be encoded.");
    case ReasonBadAddress:
        return tr("The address is not an rtmp:// or srt:// address.");
    }
    return QString();
}

QString Broadcast::stateText() const
{
    QString text;
    switch (currentState) {
    case StateOff:
        text = tr("Off");
        break;
    case StateConnecting:
        text = tr("Connecting…");
        break;
    case StateLive:
        text = tr("Live");
        break;
    case StateReconnecting:
        text = tr("Reconnecting…");
        break;
    case StateFailed:
        text = tr("Not live.");
        break;
    }
    // Reconnecting after a drop reads "Reconnecting… The connection dropped."; without a reason
    // the state stands alone.
    const QString why = reasonText(currentReason);
    return why.isEmpty() ? text : text + QLatin1Char(' ') + why;
}
