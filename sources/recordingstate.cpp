/*
 * Decides which steps a recording may take and refuses the others without changing anything.
 * moveTo() and canStart() both ask allowed(), so a new transition is added there alone.
 */
#include "sources/recordingstate.h"

#include "app/logging.h"

#include <QDebug>

bool RecordingState::allowed(State from, State to)
{
    switch (from) {
    case StateIdle:
        return to == StateStarting;
    case StateStarting:
        return to == StateRecording || to == StateFinishing || to == StateIdle;
    case StateRecording:
        return to == StateFinishing;
    case StateFinishing:
        return to == StateCompacting || to == StateIdle || to == StateStarting;
    case StateCompacting:
        return to == StateIdle || to == StateStarting;
    }
    // No state leads to itself, so a repeated start or stop is refused too.
    return false;
}

const char *RecordingState::name(State state)
{
    switch (state) {
    case StateIdle:
        return "idle";
    case StateStarting:
        return "starting";
    case StateRecording:
        return "recording";
    case StateFinishing:
        return "finishing";
    case StateCompacting:
        return "compacting";
    }
    return "?";
}

bool RecordingState::canStart(const QString &path) const
{
    if (!allowed(current, StateStarting))
        return false;
    // While compacting, only a path that differs from the movie being rewritten may start.
    return current != StateCompacting || path != compactingPath;
}

bool RecordingState::moveTo(State state)
{
    if (!allowed(current, state)) {
        qCDebug(lcRecord) << "recording: no step from" << name(current) << "to" << name(state);
        return false;
    }
    // Every other state forgets the path, so an old one cannot block a later start.
    if (state != StateCompacting)
        compactingPath.clear();
    current = state;
    return true;
}
