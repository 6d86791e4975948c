#pragma once

#include "sources/platform/cameramicrophone.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// The sound server's audio sources, watched for as long as the program runs: the list is read
// once, when watching starts, and kept up to date by the sound server's own news of sources that
// come, go or change (a microphone plugged in, another default input). Every recording takes its
// microphone from this list, so that starting one never asks the sound server again.
//
// A choice names a microphone as the settings keep it: ChoiceCamera (the camera's own, or the
// system's default input while the camera has none), ChoiceDefault (the system's default input),
// ChoiceNone (no sound), or the key of one listed source.
//
// Threads: shared() and every function on the GUI thread. The sound server's news arrives on its
// client thread, which only updates the list under a lock and queues sourcesChanged().
class MicrophoneMonitor : public QObject
{
    Q_OBJECT

public:
    // One audio source that hears a room. Monitors of an output (what the computer plays) are
    // never listed.
    struct Source
    {
        // The choice that names this source: "source:" and the sound server's name for it.
        QString key;
        // The name the sound server shows to users.
        QString name;
        // "Tavolux:VVVV:PPPP" from the source's USB ids, empty without them.
        QString modelIdentifier;
    };

    static const QString ChoiceCamera;
    static const QString ChoiceDefault;
    static const QString ChoiceNone;

    // The monitor of the process, made at the first call and watching from then on.
    static MicrophoneMonitor &shared();

    MicrophoneMonitor();
    // Stops watching.
    ~MicrophoneMonitor() override;

    // The sources now, in the order the sound server gave them. Starts watching at the first
    // call; while no sound server answered at the last start, every call tries again.
    QVector<Source> sources();

    // The microphone a choice names; invalid for ChoiceNone and when the choice finds nothing:
    // no camera microphone and no default input, or a source that is gone. isCamera accepts the
    // camera's model identifiers. ChoiceDefault (and ChoiceCamera without the camera's) is the
    // system's default input as the sound server names it when the recording opens it, while
    // the list has any source. A choice that finds nothing reads the list afresh once
    // (restart()).
    CameraMicrophone microphone(const QString &choice, const CameraMicrophone::Matcher &isCamera);
    // The first source whose model identifier isCamera accepts; invalid when there is none.
    CameraMicrophone cameraMicrophone(const CameraMicrophone::Matcher &isCamera);

    // Stops watching and starts again: for a sound server that was restarted, whose sources the
    // list no longer reaches (a microphone of the list did not start).
    void restart();

    // Times watching was started; each start reads the whole list from the sound server.
    int starts() const;
    // GStreamer's device providers that the list comes from: PulseAudio's and any other but
    // PipeWire's (whose sources PulseAudio's lists through PipeWire's pulse server).
    QStringList providers() const;

signals:
    // The list changed: a source came, went, or became the default.
    void sourcesChanged();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
