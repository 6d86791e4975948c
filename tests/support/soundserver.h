#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

// A sound server of the test's own, of the kind the machine has: PipeWire's daemon with its
// session manager and its pulse server where they are installed, else a PulseAudio daemon in
// user mode; never both. It lives in a runtime folder of its own inside the test's runtime folder,
// so that test programs run side by side never reach, or stop, one another's server, and it
// offers a silent source that carries the camera's USB ids, and an output whose monitor carries
// them too. The program reaches it as a sound client, through PULSE_SERVER.
class SoundServer
{
public:
    enum Kind
    {
        KindMachine, // PipeWire where it is installed, else PulseAudio; or as
                     // TAVOLUX_TEST_SOUND_SERVER says (pipewire, pulseaudio)
        KindPipeWire,
        KindPulseAudio,
    };

    explicit SoundServer(Kind kind = KindMachine);
    ~SoundServer() { stop(); }

    // False, with the reason in failure(), when the server is not installed or does not start.
    bool start();
    void stop();
    bool isRunning() const { return running; }
    // The kind that runs, or would run: never KindMachine.
    Kind kind() const { return chosen; }
    // Why start() failed, in a sentence for a skip or a failure message.
    QString failure() const { return reason; }
    // The socket that clients reach the server through.
    QString socket() const;
    // The server's runtime folder (PipeWire's own socket is there for a PipeWire server).
    QString runtimeFolder() const { return folder ? folder->path() : QString(); }

    // The programs that a kind needs and this machine lacks.
    static QStringList missingPrograms(Kind kind);
    static QString kindName(Kind kind);

    // Points the sound client at a socket where nothing listens, so that it neither finds nor
    // starts a server.
    static void noServer();

private:
    bool startPipeWire();
    bool startPulseAudio();
    // Starts one daemon of the server with the folder's environment; false if it ends at once.
    bool launch(const QString &program, const QStringList &arguments,
                const QStringList &environment);
    // Waits until the pulse socket answers.
    bool answers();
    bool fail(const QString &why);

    Kind chosen;
    bool running = false;
    QString reason;
    std::unique_ptr<QTemporaryDir> folder;
    // PipeWire's daemons, in the order they started.
    std::vector<std::unique_ptr<QProcess>> daemons;
    // Ends the PulseAudio daemon of this server, not another's.
    std::function<void()> stopPulseAudio;
};
