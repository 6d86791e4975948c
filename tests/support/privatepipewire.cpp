/*
 * Runs pipewire and wireplumber under dbus-run-session as one process tree in a session of its
 * own. start() launches the tree with XDG_RUNTIME_DIR set to the runtime folder and takes the
 * appearance of the pipewire-0 socket there as the sign of readiness. stop() signals the tree as a
 * process group and clears the socket files.
 */
#include "tests/support/privatepipewire.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/types.h>

bool PrivatePipeWire::installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pipewire")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("wireplumber")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty() &&
           consumerInstalled();
}

bool PrivatePipeWire::consumerInstalled()
{
    QProcess inspect;
    inspect.setStandardOutputFile(QProcess::nullDevice());
    inspect.setStandardErrorFile(QProcess::nullDevice());
    inspect.start(QStringLiteral("gst-inspect-1.0"), {QStringLiteral("pipewiresrc")});
    return inspect.waitForFinished(60000) && inspect.exitStatus() == QProcess::NormalExit &&
           inspect.exitCode() == 0;
}

PrivatePipeWire::PrivatePipeWire(const QString &runtime) : runtime(runtime) {}

PrivatePipeWire::~PrivatePipeWire()
{
    stop();
}

bool PrivatePipeWire::start()
{
    process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("PIPEWIRE_REMOTE"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A session of its own, so that stop() ends the bus, the daemon and its manager at once.
    process->start(QStringLiteral("setsid"),
                   {QStringLiteral("dbus-run-session"), QStringLiteral("--"), QStringLiteral("sh"),
                    QStringLiteral("-c"),
                    QStringLiteral("pipewire & p=$!; sleep 0.3; wireplumber & w=$!; "
                                   "trap 'kill $w $p; wait; exit 0' TERM; wait")});
    if (!process->waitForStarted())
        return false;
    const QString socket = runtime + QStringLiteral("/pipewire-0");
    // 200 polls of 50 ms wait about 10 seconds at most.
    for (int i = 0; i < 200 && !QFile::exists(socket); ++i)
        QTest::qWait(50);
    return QFile::exists(socket);
}

void PrivatePipeWire::stop()
{
    if (!process)
        return;
    // setsid makes the child a group leader, so its pid is also the group's id. Once the child has
    // ended processId() is 0, and kill with 0 would hit the caller's own group.
    const pid_t group = pid_t(process->processId());
    if (group > 0)
        ::kill(-group, SIGTERM);
    if (!process->waitForFinished(10000) && group > 0)
        ::kill(-group, SIGKILL);
    process->waitForFinished();
    process.reset();
    // A leftover socket file would make the next start() report success before the new daemon
    // listens.
    QFile::remove(runtime + QStringLiteral("/pipewire-0"));
    QFile::remove(runtime + QStringLiteral("/pipewire-0.lock"));
}
