#pragma once

#include <QProcess>
#include <QString>

#include <memory>

// A PipeWire daemon of its own with its session manager, on a private bus and in the given
// private runtime folder, so that nothing of the machine's own session is touched. Whoever reads
// or offers nodes on it points XDG_RUNTIME_DIR (or PIPEWIRE_RUNTIME_DIR) at that folder.
class PrivatePipeWire
{
public:
    // The daemon, its session manager, the private bus and the consumer below are installed.
    static bool installed();
    // The consumer the tests and benchmarks read nodes with: GStreamer's PipeWire source.
    static bool consumerInstalled();

    explicit PrivatePipeWire(const QString &runtime);
    // Stops.
    ~PrivatePipeWire();
    PrivatePipeWire(const PrivatePipeWire &) = delete;
    PrivatePipeWire &operator=(const PrivatePipeWire &) = delete;

    // Starts the daemon and waits for its socket, with the event loop running meanwhile.
    bool start();
    // Ends the bus, the daemon and its manager at once; a stopped daemon can be started again.
    void stop();

private:
    QString runtime;
    std::unique_ptr<QProcess> process;
};
