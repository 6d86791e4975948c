/*
 * Starts a throwaway PipeWire or PulseAudio server in a temporary folder and loads a silent output
 * and a silent microphone into it. The constructor settles which kind to run; start() makes the
 * folder, runs that kind's start routine and, on success, points this process's PULSE_SERVER at
 * the new socket. PipeWire's daemons are child processes kept in daemons, whereas PulseAudio
 * detaches itself and is ended through stopPulseAudio. A failure during startup goes through
 * fail(), which keeps the reason and undoes what was started. stop() ends the daemons before it
 * deletes the folder they use.
 */
#include "tests/support/soundserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

namespace {

// The camera's USB ids, on the microphone and on the monitor of the output.
const QStringList cameraIds{QStringLiteral("device.vendor.id=04fc"),
                            QStringLiteral("device.product.id=6330")};

// Generous: a loaded machine starts daemons slowly.
constexpr int startTimeout = 30000;

// The names must match what the start routines run, since missingPrograms() looks up exactly
// these. A kind other than KindPipeWire, KindMachine included, gets the PulseAudio list.
QStringList programsOf(SoundServer::Kind kind)
{
    if (kind == SoundServer::KindPipeWire)
        return {QStringLiteral("pipewire"), QStringLiteral("wireplumber"),
                QStringLiteral("pipewire-pulse"), QStringLiteral("dbus-daemon"),
                QStringLiteral("pactl")};
    return {QStringLiteral("pulseaudio"), QStringLiteral("pacmd")};
}

// Waits until path exists, or a daemon has ended.
bool waitForPath(const QString &path, const QProcess *daemon)
{
    QDeadlineTimer deadline(startTimeout);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired() || (daemon && daemon->state() == QProcess::NotRunning))
            return false;
        QThread::msleep(20);
    }
    return true;
}

QString lastLines(const QString &path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromLocal8Bit(log.readAll()).trimmed().split('\n');
    return lines.mid(qMax(0, lines.size() - 3)).join(QStringLiteral(" / "));
}

} // namespace

SoundServer::SoundServer(Kind kind) : chosen(kind)
{
    if (chosen != KindMachine)
        return;
    // TAVOLUX_TEST_SOUND_SERVER=pipewire or pulseaudio runs the tests with that kind on a machine
    // that has both.
    const QByteArray asked = qgetenv("TAVOLUX_TEST_SOUND_SERVER").toLower();
    // A kind asked for by name is taken even if its programs are absent; start() then reports
    // them. Another value, or an unset variable, leads to the search for PipeWire's programs, and
    // PulseAudio is chosen when one of them is missing.
    if (asked == "pipewire")
        chosen = KindPipeWire;
    else if (asked == "pulseaudio")
        chosen = KindPulseAudio;
    else
        chosen = missingPrograms(KindPipeWire).isEmpty() ? KindPipeWire : KindPulseAudio;
}

QStringList SoundServer::missingPrograms(Kind kind)
{
    QStringList missing;
    for (const QString &program : programsOf(kind))
        if (QStandardPaths::findExecutable(program).isEmpty())
            missing << program;
    return missing;
}

QString SoundServer::kindName(Kind kind)
{
    switch (kind) {
    case KindPipeWire:
        return QStringLiteral("PipeWire");
    case KindPulseAudio:
        return QStringLiteral("PulseAudio");
    case KindMachine:
        break;
    }
    return QStringLiteral("the machine's sound server");
}

QString SoundServer::socket() const
{
    if (!folder)
        return QString();
    // pipewire-pulse puts its socket in a pulse folder under XDG_RUNTIME_DIR, PulseAudio directly
    // in PULSE_RUNTIME_PATH; the start routines set both to this folder.
    return folder->path() +
           (chosen == KindPipeWire ? QStringLiteral("/pulse/native") : QStringLiteral("/native"));
}

bool SoundServer::fail(const QString &why)
{
    // Callers build why from the log files before this runs, which matters because stop() deletes
    // the folder that holds them. stop() leaves reason alone, so failure() can still return it.
    reason = kindName(chosen) + QStringLiteral(": ") + why;
    stop();
    return false;
}

bool SoundServer::start()
{
    // Makes a repeated start() a restart, and leaves PULSE_SERVER at the no-server socket until
    // the new server is up.
    stop();
    reason.clear();
    const QStringList missing = missingPrograms(chosen);
    if (!missing.isEmpty()) {
        reason = QStringLiteral("%1 is not installed here (no %2)")
                     .arg(kindName(chosen), missing.join(QStringLiteral(", ")));
        return false;
    }
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    folder = std::make_unique<QTemporaryDir>(runtime + QStringLiteral("/sound-XXXXXX"));
    if (!folder->isValid())
        return fail(QStringLiteral("cannot make a runtime folder in ") + runtime);
    running = chosen == KindPipeWire ? startPipeWire() : startPulseAudio();
    if (!running)
        return false;
    // Set in this process's own environment, so that sound clients it opens afterwards, and
    // programs that inherit the environment, find the server.
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + socket()));
    return true;
}

bool SoundServer::launch(const QString &program, const QStringList &arguments,
                         const QStringList &environment)
{
    auto daemon = std::make_unique<QProcess>();
    QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
    // Variables that could tie a daemon to the user's own session go first; the caller's settings
    // come after, so a DBUS_SESSION_BUS_ADDRESS given there survives.
    for (const char *name : {"PULSE_SERVER", "PULSE_RUNTIME_PATH", "DISPLAY", "WAYLAND_DISPLAY",
                             "DBUS_SESSION_BUS_ADDRESS", "PIPEWIRE_REMOTE"})
        settings.remove(QString::fromLatin1(name));
    // Splits at the first equals sign only: DBUS_SESSION_BUS_ADDRESS=unix:path=/x/bus gives the
    // value unix:path=/x/bus.
    for (const QString &setting : environment)
        settings.insert(setting.section('=', 0, 0), setting.section('=', 1));
    daemon->setProcessEnvironment(settings);
    daemon->setProcessChannelMode(QProcess::MergedChannels);
    daemon->setStandardOutputFile(folder->path() + '/' + program + QStringLiteral(".log"));
    daemon->start(program, arguments);
    const bool started = daemon->waitForStarted(startTimeout);
    // Stored whether or not it started, and in launch order, which stop() reverses. The result
    // says only that the program was started; callers wait for its socket where they need it.
    daemons.push_back(std::move(daemon));
    return started;
}

bool SoundServer::answers()
{
    // The socket file can exist before the server serves clients, so pactl info is repeated until
    // it succeeds. The deadline is checked between attempts, and a single attempt may itself take
    // startTimeout, so the wait can approach 60 seconds.
    QDeadlineTimer deadline(startTimeout);
    while (!deadline.hasExpired()) {
        QProcess info;
        QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
        settings.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket());
        info.setProcessEnvironment(settings);
        info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        if (info.waitForFinished(startTimeout) && info.exitStatus() == QProcess::NormalExit &&
            info.exitCode() == 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool SoundServer::startPipeWire()
{
    const QString path = folder->path();
    // The daemons keep their sockets, settings and state in the folder. The session manager
    // wants a session bus: it gets one of its own there too.
    const QString bus = path + QStringLiteral("/bus");
    const QStringList environment{
        QStringLiteral("XDG_RUNTIME_DIR=") + path, QStringLiteral("PIPEWIRE_RUNTIME_DIR=") + path,
        QStringLiteral("XDG_CONFIG_HOME=") + path + QStringLiteral("/config"),
        QStringLiteral("XDG_STATE_HOME=") + path + QStringLiteral("/state"),
        QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=") + bus};
    // --nofork keeps the bus a child of this process, so that terminate() in stop() reaches it.
    if (!launch(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"),
                 QStringLiteral("--nopidfile"), QStringLiteral("--address=unix:path=") + bus},
                environment) ||
        !waitForPath(bus, daemons.back().get()))
        return fail(QStringLiteral("its session bus did not start: ") +
                    lastLines(path + QStringLiteral("/dbus-daemon.log")));
    if (!launch(QStringLiteral("pipewire"), {}, environment) ||
        !waitForPath(path + QStringLiteral("/pipewire-0"), daemons.back().get()))
        return fail(QStringLiteral("pipewire did not start: ") +
                    lastLines(path + QStringLiteral("/pipewire.log")));
    if (!launch(QStringLiteral("wireplumber"), {}, environment))
        return fail(QStringLiteral("wireplumber did not start"));
    if (!launch(QStringLiteral("pipewire-pulse"), {}, environment) ||
        !waitForPath(socket(), daemons.back().get()) || !answers())
        return fail(QStringLiteral("pipewire-pulse does not answer: ") +
                    lastLines(path + QStringLiteral("/pipewire-pulse.log")));
    // Index 2 is the third daemon launched, after dbus-daemon and pipewire; a change in launch
    // order must change it too.
    if (daemons[2]->state() == QProcess::NotRunning)
        return fail(QStringLiteral("wireplumber ended: ") +
                    lastLines(path + QStringLiteral("/wireplumber.log")));

    const auto pactl = [&](const QStringList &arguments) {
        QProcess command;
        QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
        settings.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket());
        command.setProcessEnvironment(settings);
        command.setProcessChannelMode(QProcess::MergedChannels);
        command.start(QStringLiteral("pactl"), arguments);
        return command.waitForFinished(startTimeout) &&
               command.exitStatus() == QProcess::NormalExit && command.exitCode() == 0;
    };
    // An output whose monitor carries the camera's ids, as a camera with a speaker of its own
    // has them, and a silent source, driven in real time by the daemon's own clock, as the
    // camera's microphone.
    const QString ids = cameraIds.join(' ');
    // The ids travel in one argument, joined by a space. In the second call media.class makes the
    // same module offer a source, so it appears as a microphone and not as another output.
    if (!pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                QStringLiteral("sink_name=ci_sink"), QStringLiteral("rate=44100"),
                QStringLiteral("channels=1"), QStringLiteral("sink_properties=") + ids}) ||
        !pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                QStringLiteral("media.class=Audio/Source/Virtual"),
                QStringLiteral("sink_name=cam_mic"), QStringLiteral("rate=44100"),
                QStringLiteral("channels=1"),
                QStringLiteral("sink_properties=") + ids +
                    QStringLiteral(" device.description=\"Camera Microphone\"")}))
        return fail(QStringLiteral("pipewire-pulse refused the camera's microphone"));
    return true;
}

bool SoundServer::startPulseAudio()
{
    // The daemon keeps its socket and process file in the folder; pacmd and --kill find this one
    // alone through the same setting.
    const auto pulse = [&](const QString &program, const QStringList &arguments) {
        QProcess command;
        QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
        settings.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder->path());
        settings.remove(QStringLiteral("PULSE_SERVER"));
        command.setProcessEnvironment(settings);
        command.setProcessChannelMode(QProcess::MergedChannels);
        // Several commands share this log; without Append each would wipe what the one before
        // wrote.
        command.setStandardOutputFile(folder->path() + QStringLiteral("/pulseaudio.log"),
                                      QIODevice::Append);
        command.start(program, arguments);
        return command.waitForFinished(startTimeout) &&
               command.exitStatus() == QProcess::NormalExit && command.exitCode() == 0;
    };
    // Set before the daemon is launched, so that fail() also ends one that came up only partly.
    // The copy of pulse outlives this function, which works because it uses only members and its
    // own arguments; it must not come to use a local variable.
    stopPulseAudio = [pulse] { pulse(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")}); };
    // -D detaches the daemon, so it is not in daemons and its end needs --kill. -n skips the
    // default script, which leaves the modules listed here, and an idle time of -1 keeps the
    // server up without clients.
    if (!pulse(QStringLiteral("pulseaudio"),
               {QStringLiteral("-D"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
                QStringLiteral("--disallow-exit"),
                QStringLiteral("--load=module-native-protocol-unix"),
                QStringLiteral("--load=module-cli-protocol-unix"),
                QStringLiteral("--load=module-null-sink sink_name=ci_sink rate=44100 channels=1"),
                // Silence in real time from the first moment, as a microphone.
                QStringLiteral("--load=module-null-source source_name=cam_mic "
                               "rate=44100 channels=1 max_latency_msec=20")}))
        return fail(QStringLiteral("the daemon did not start: ") +
                    lastLines(folder->path() + QStringLiteral("/pulseaudio.log")));
    // The camera's USB ids on the microphone, and on the monitor of the output too, as a camera
    // with a speaker of its own has them; the monitor is listed first.
    if (!pulse(QStringLiteral("pacmd"), QStringList{QStringLiteral("update-source-proplist"),
                                                    QStringLiteral("ci_sink.monitor")} +
                                            cameraIds) ||
        !pulse(QStringLiteral("pacmd"),
               QStringList{QStringLiteral("update-source-proplist"), QStringLiteral("cam_mic"),
                           QStringLiteral("device.description=\"Camera Microphone\"")} +
                   cameraIds))
        return fail(QStringLiteral("pacmd could not give the camera's ids to the sources"));
    return true;
}

void SoundServer::stop()
{
    // Runs while folder still exists, because the command takes its runtime path from it. Clearing
    // the function afterwards makes a second stop() skip it.
    if (stopPulseAudio)
        stopPulseAudio();
    stopPulseAudio = nullptr;
    // PipeWire's daemons in the reverse order of their start: the pulse server first, the bus
    // last.
    while (!daemons.empty()) {
        QProcess *daemon = daemons.back().get();
        if (daemon->state() != QProcess::NotRunning) {
            daemon->terminate();
            if (!daemon->waitForFinished(startTimeout)) {
                daemon->kill();
                daemon->waitForFinished(startTimeout);
            }
        }
        daemons.pop_back();
    }
    running = false;
    noServer();
    folder.reset();
}

void SoundServer::noServer()
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + runtime + "/no-server"));
}
