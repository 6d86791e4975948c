#pragma once

#include <QString>
#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// Rewrites finished crash-safe movies into compact ones (index in front, no space reserved) by
// copying their streams, one movie at a time on a worker thread of its own, so that whoever
// finishes a movie never waits for the copy. The copy is written beside the movie under a hidden
// name (".NAME.mov.compact") and renamed over it only once whole: the movie's path never
// changes, and at every moment it holds a whole movie. When anything fails the crash-safe movie
// stays as it is.
//
// One compactor serves the process (shared()): it outlives the writers that hand it their
// movies, and it knows every rewrite queued or under way, whichever writer asked for it.
//
// Threads: every function may be called on any thread. None of them waits for a copy, except
// wait() and finishPending(), which wait no longer than they are told.
class MovieCompactor
{
public:
    // The compactor of the process, made at the first call.
    static MovieCompactor &shared();

    MovieCompactor();
    // Cancels what is left, waits for the worker to drop it and ends the worker.
    ~MovieCompactor();

    MovieCompactor(const MovieCompactor &) = delete;
    MovieCompactor &operator=(const MovieCompactor &) = delete;

    // Queues the rewrite of the finished movie at path, which records sound when withSound.
    // Returns the rewrite's number for wait(); numbers grow in the order of the calls.
    quint64 compact(const QString &path, bool withSound);

    // The file at path is about to be written anew: no rewrite of it that is queued or under way
    // replaces it any more (each one is dropped and its hidden files removed by the worker).
    // Returns at once.
    void cancel(const QString &path);

    // Removes the hidden files of rewrites in folder that a process killed during a rewrite
    // left behind: ".NAME.mov.compact" and the muxer's scratch ".NAME.mov.mdat", matched
    // exactly and only plain files; those of rewrites queued or under way here are kept.
    void removeLeftovers(const QString &folder);

    // Waits at most millis until every rewrite up to number is done (made, failed or dropped);
    // true when they are. Number 0 is done from the start.
    bool wait(quint64 number, int millis);

    // Waits at most millis until every rewrite queued so far is done; the ones still left then
    // are cancelled and waited for a little longer. Returns true when none had to be cancelled.
    // The compactor takes new rewrites afterwards as before.
    bool finishPending(int millis);

    // While held, a rewrite that has made its copy waits before it replaces the movie (a cancel
    // still ends it). For tests, which need a rewrite caught before its end.
    void setHeld(bool hold);

private:
    struct Job;

    void run();
    // Worker thread: makes the copy, replaces the movie with it, removes what is left.
    void rewrite(Job &job);
    // Worker thread: renames the whole copy over the movie unless the rewrite was cancelled or
    // the movie changed meanwhile. Takes the lock, so that a rewrite cancelled before it took
    // the lock never replaces anything.
    bool replace(Job &job);

    std::mutex lock;
    // Signalled when a rewrite is queued, cancelled or done, and when the hold changes.
    std::condition_variable changed;
    // Guarded by lock. The first is the one under way; it leaves the queue once done.
    std::deque<std::shared_ptr<Job>> queue;
    quint64 lastQueued = 0;
    quint64 lastDone = 0;
    bool held = false;
    bool stopping = false;
    std::thread worker;
};
