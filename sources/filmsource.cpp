#include "sources/filmsource.h"

#include "app/logging.h"
#include "canvas/icapturecb.h"
#include "sources/platform/filmsourceprivate.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QTimer>

#include <cmath>

namespace {

const int tickIntervalMs = 100;
// A fast step waits for more than this since the last one.
const qint64 stepIntervalMs = 99;
// heldTime is kept in milliseconds while this program moves it.
const qint32 heldTimescale = 1000;

} // namespace

FilmSource::FilmSource(ICaptureCB *cb, QObject *parent)
    : QObject(parent), captureCB(cb), tickTimer(new QTimer(this)), stepTimer(new QElapsedTimer),
      d(new FilmSourcePrivate(this, cb))
{
    tickTimer->setInterval(tickIntervalMs);
    connect(tickTimer, SIGNAL(timeout()), this, SLOT(tickEvent()));
    stepTimer->start();
}

FilmSource::~FilmSource()
{
    delete stepTimer;
    stepTimer = nullptr;
    releaseObjects();
    delete d;
}

int FilmSource::decoderThreads() const
{
    return loaded ? d->decoderThreads() : 0;
}

bool FilmSource::setFile(const QString &path)
{
    releaseObjects();
    if (!d->open(path))
        return false;
    loaded = true;
    // A new film starts playing at normal speed, as the play command does.
    play();
    duration = d->length();
    qCDebug(lcFilm) << "totalTime" << duration;
    return true;
}

void FilmSource::play()
{
    if (!loaded)
        return;
    speedIndex = normalSpeedIndex;
    playing = true;
    ++playCount;
    manualPosition = false;
    // The hand-off opens before the player starts: the first frame it plays is the one held
    // since the film opened, and goes out as soon as the player runs.
    d->startDisplayLink();
    d->playPlayer();
    tickTimer->start();
    stepTimer->restart();
    captureCB->stopAutoRefresh();
}

void FilmSource::pause()
{
    if (!loaded)
        return;
    d->pausePlayer();
    d->stopDisplayLink();
    playing = false;
    manualPosition = false;
    tickTimer->stop();
    // The canvas keeps showing the last frame with its drawing.
    captureCB->startAutoRefresh();
}

void FilmSource::stop()
{
    if (!loaded)
        return;
    d->stopDisplayLink();
    manualPosition = true;
    d->heldTime = FilmSourcePrivate::MediaTime();
    d->pausePlayer();
    d->seek(0.0);
    emit tick();
    tickTimer->stop();
    captureCB->startAutoRefresh();
}

void FilmSource::backward()
{
    if (!playing)
        return;
    speedIndex = qMax(0, speedIndex - 1);
    applySpeed();
}

void FilmSource::forward()
{
    if (!playing)
        return;
    speedIndex = qMin(int(speeds.size()) - 1, speedIndex + 1);
    applySpeed();
}

void FilmSource::applySpeed()
{
    if (speedIndex != normalSpeedIndex) {
        d->stopDisplayLink();
        manualPosition = true;
        d->heldTime = FilmSourcePrivate::MediaTime::fromSeconds(d->currentTime(), heldTimescale);
        d->pausePlayer();
        stepTimer->restart();
    } else if (playing) {
        d->startDisplayLink();
        manualPosition = false;
        d->playPlayer();
    }
}

void FilmSource::tickEvent()
{
    if (manualPosition) {
        double x = d->heldTime.seconds();
        const qint64 elapsed = stepTimer->elapsed();
        if (playing && speedIndex != normalSpeedIndex && elapsed > stepIntervalMs) {
            x += speeds[speedIndex] * (elapsed / 1000.0);
            stepTimer->restart();
            d->heldTime = FilmSourcePrivate::MediaTime::fromSeconds(x, heldTimescale);
            // A step past either end is not shown: the film rewinds below.
            if (x >= 0.0 && x < duration)
                d->seek(d->heldTime.seconds());
        }
        if (x < 0.0 || x >= duration) {
            playing = false;
            d->heldTime = FilmSourcePrivate::MediaTime::fromSeconds(0.0, heldTimescale);
            d->seek(0.0);
            captureCB->startAutoRefresh();
        }
    }
    emit tick();
}

void FilmSource::endReached(quint64 playNumber)
{
    if (!loaded || !playing || manualPosition || playNumber != playCount)
        return;
    emit tick();
    tickTimer->stop();
    captureCB->startAutoRefresh();
}

void FilmSource::setPosition(int percent)
{
    if (!loaded)
        return;
    // Whole seconds, halves away from zero.
    d->seek(std::round(percent / 100.0 * duration));
}

int FilmSource::currentPosition()
{
    const double t = manualPosition ? d->heldTime.seconds() : d->currentTime();
    // Without a known length there is no position to give (and no division by zero).
    if (!(duration > 0.0) || !std::isfinite(t))
        return 0;
    return int(qBound(0.0, t / duration * 100.0, 100.0));
}

void FilmSource::setVolume(int percent)
{
    if (!loaded)
        return;
    d->setVolume(percent / 100.0);
}

void FilmSource::pauseCapture()
{
    if (loaded)
        pause();
    captureCB->stopAutoRefresh();
}

void FilmSource::resumeCapture()
{
    captureCB->startAutoRefresh();
}

void FilmSource::releaseObjects()
{
    if (!loaded)
        return;
    loaded = false;
    playing = false;
    manualPosition = false;
    tickTimer->stop();
    d->close();
}

void FilmSource::playbackFailed()
{
    // Stops where it failed, as a pause does: the last good frame stays on the canvas.
    pause();
}
