#pragma once

#include <QString>

// The life of the live camera's recording, held in one place: idle, starting (the movie's
// writer is being built; frames are held for it), recording, finishing (the writer takes the
// frames that arrived before the stop, then completes its file) and compacting (the finished
// movie is being rewritten into a compact one). Every step goes through moveTo(), which allows
// only the transitions of allowed():
//
//   idle       -> starting                     a start
//   starting   -> recording                    the writer runs
//   starting   -> finishing                    a stop while it starts: it ends once it runs
//   starting   -> idle                         the writer could not start
//   recording  -> finishing                    a stop, or the recording ends by itself
//   finishing  -> compacting | idle            the file is complete (compacted or not)
//   finishing  -> starting                     a start while the last one finishes
//   compacting -> idle                         the rewrite is done
//   compacting -> starting                     a start while the last movie is rewritten, under
//                                              another name than that movie's
//
// Not thread-safe by itself: its owner guards it with its own lock.
class RecordingState
{
public:
    enum State
    {
        StateIdle,
        StateStarting,
        StateRecording,
        StateFinishing,
        StateCompacting
    };

    // Whether a recording may go from one state to the other.
    static bool allowed(State from, State to);
    // The state's name, for log lines.
    static const char *name(State state);

    State state() const { return current; }
    // Whether a start would be taken now for a movie at path: refused while one starts or
    // records, and for the path of the movie still being compacted.
    bool canStart(const QString &path) const;
    // Whether a stop would be taken now: only while starting or recording.
    bool canStop() const { return allowed(current, StateFinishing) && current != StateFinishing; }
    // True from a start until its stop: the presenter sees a recording.
    bool isRecording() const { return current == StateStarting || current == StateRecording; }

    // Moves to state when allowed (true); else logs the refused step and stays (false).
    bool moveTo(State state);
    // The movie being compacted, set with the move to compacting.
    void setCompacting(const QString &path) { compactingPath = path; }

private:
    State current = StateIdle;
    QString compactingPath;
};
