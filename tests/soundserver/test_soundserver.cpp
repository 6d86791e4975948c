#include "sources/platform/cameramicrophone.h"
#include "tests/support/soundserver.h"
#include "tests/support/testenvironment.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

Q_DECLARE_METATYPE(SoundServer::Kind)

namespace {

const QString cameraMic = QStringLiteral("Tavolux:04FC:6330");

// What the server at socket says of itself ("Server Name: ..."), empty where nothing answers.
QString serverName(const QString &socket)
{
    QProcess info;
    QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
    settings.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
    info.setProcessEnvironment(settings);
    info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    if (!info.waitForFinished(60000) || info.exitCode() != 0)
        return QString();
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QLatin1String("Server Name: ")))
            return line.mid(13);
    return QString();
}

// Records a few buffers from the source called name of the server that PULSE_SERVER names.
bool records(const QString &name)
{
    QProcess launch;
    launch.setStandardOutputFile(QProcess::nullDevice());
    launch.setStandardErrorFile(QProcess::nullDevice());
    launch.start(QStringLiteral("gst-launch-1.0"),
                 {QStringLiteral("-q"), QStringLiteral("pulsesrc"),
                  QStringLiteral("device=") + name, QStringLiteral("num-buffers=10"),
                  QStringLiteral("!"), QStringLiteral("fakesink")});
    return launch.waitForFinished(60000) && launch.exitStatus() == QProcess::NormalExit &&
           launch.exitCode() == 0;
}

} // namespace

class TestSoundServer : public QObject
{
    Q_OBJECT

private slots:
    void serves_data();
    void serves();
    void sideBySide_data() { serves_data(); }
    void sideBySide();
    void choosesKind_data();
    void choosesKind();
};

void TestSoundServer::serves_data()
{
    QTest::addColumn<SoundServer::Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("PipeWire") << SoundServer::KindPipeWire << "PulseAudio (on PipeWire";
    QTest::newRow("PulseAudio") << SoundServer::KindPulseAudio << "pulseaudio";
}

// The server of the kind asked for answers on its own socket, offers the camera's microphone
// (not the monitor that carries the same ids) and gives sound from it; stopped, it is gone.
void TestSoundServer::serves()
{
    QFETCH(SoundServer::Kind, kind);
    QFETCH(QString, name);
    SoundServer server(kind);
    QCOMPARE(server.kind(), kind);
    if (!SoundServer::missingPrograms(kind).isEmpty()) {
        QVERIFY(!server.start());
        QSKIP(qPrintable(server.failure()));
    }
    if (QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).isEmpty())
        QSKIP("gst-launch-1.0 is not installed");
    QVERIFY2(server.start(), qPrintable(server.failure()));
    const QString socket = server.socket();
    QVERIFY2(socket.startsWith(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + '/'),
             qPrintable(socket));
    QCOMPARE(qgetenv("PULSE_SERVER"), QFile::encodeName(QStringLiteral("unix:") + socket));
    // Only the server of the kind asked for runs there.
    QVERIFY2(serverName(socket).startsWith(name), qPrintable(serverName(socket)));

    const CameraMicrophone microphone =
        CameraMicrophone::find([](const QString &identifier) { return identifier == cameraMic; });
    QVERIFY(microphone.isValid());
    QCOMPARE(microphone.identifier(), cameraMic);
    QCOMPARE(microphone.name(), QStringLiteral("Camera Microphone"));
    QVERIFY(records(QStringLiteral("cam_mic")));

    server.stop();
    QVERIFY(!server.isRunning());
    QVERIFY(!QFile::exists(socket));
    QVERIFY(serverName(socket).isEmpty());
    // The client no longer reaches any server.
    QVERIFY(!records(QStringLiteral("cam_mic")));
}

// Two servers of one kind, as two test programs run side by side have: each has its own socket,
// and stopping one leaves the other running.
void TestSoundServer::sideBySide()
{
    QFETCH(SoundServer::Kind, kind);
    if (!SoundServer::missingPrograms(kind).isEmpty())
        QSKIP(qPrintable(SoundServer::kindName(kind) + " is not installed here"));
    SoundServer first(kind);
    QVERIFY2(first.start(), qPrintable(first.failure()));
    // The second sets PULSE_SERVER for this process: its own socket.
    SoundServer second(kind);
    QVERIFY2(second.start(), qPrintable(second.failure()));
    QVERIFY(first.socket() != second.socket());
    QVERIFY(!serverName(first.socket()).isEmpty());
    const QString secondSocket = second.socket();

    first.stop();
    QVERIFY(serverName(first.socket()).isEmpty());
    QVERIFY2(!serverName(secondSocket).isEmpty(), "stopping one server stopped the other");
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + secondSocket));
    QVERIFY(records(QStringLiteral("cam_mic")));
}

// PipeWire where all of its daemons are installed, else PulseAudio: a machine with PipeWire's
// audio has no PulseAudio daemon, and one with PulseAudio may have PipeWire for screen sharing
// alone.
void TestSoundServer::choosesKind_data()
{
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<QByteArray>("asked");
    QTest::addColumn<SoundServer::Kind>("kind");
    const QStringList pipeWire{"pipewire", "wireplumber", "pipewire-pulse", "dbus-daemon", "pactl"};
    const QStringList pulseAudio{"pulseaudio", "pacmd", "pactl"};
    QTest::newRow("both installed")
        << pipeWire + pulseAudio << QByteArray() << SoundServer::KindPipeWire;
    QTest::newRow("PipeWire's audio alone")
        << pipeWire << QByteArray() << SoundServer::KindPipeWire;
    QTest::newRow("PulseAudio alone") << pulseAudio << QByteArray() << SoundServer::KindPulseAudio;
    QTest::newRow("PulseAudio, and PipeWire without its pulse server")
        << pulseAudio + QStringList{"pipewire", "wireplumber", "dbus-daemon"} << QByteArray()
        << SoundServer::KindPulseAudio;
    QTest::newRow("neither: PulseAudio's absence is the reason")
        << QStringList() << QByteArray() << SoundServer::KindPulseAudio;
    QTest::newRow("both installed, PulseAudio asked for")
        << pipeWire + pulseAudio << QByteArray("pulseaudio") << SoundServer::KindPulseAudio;
    QTest::newRow("PulseAudio alone, PipeWire asked for: it is missing")
        << pulseAudio << QByteArray("PipeWire") << SoundServer::KindPipeWire;
}

void TestSoundServer::choosesKind()
{
    QFETCH(QStringList, programs);
    QFETCH(QByteArray, asked);
    QFETCH(SoundServer::Kind, kind);
    const QByteArray before = qgetenv("TAVOLUX_TEST_SOUND_SERVER");
    qputenv("TAVOLUX_TEST_SOUND_SERVER", asked);
    // A path that holds only the programs of the row, as empty stand-ins.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    for (const QString &program : programs) {
        QFile file(bin.path() + '/' + program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    SoundServer server;
    const SoundServer::Kind chosen = server.kind();
    // Where nothing is installed, nothing is started, and the reason names what is missing.
    const bool started = programs.isEmpty() && server.start();
    const QString failure = server.failure();
    qputenv("PATH", path);
    qputenv("TAVOLUX_TEST_SOUND_SERVER", before);
    QCOMPARE(chosen, kind);
    if (programs.isEmpty()) {
        QVERIFY(!started);
        QVERIFY2(failure.contains(QLatin1String("PulseAudio is not installed here (no pulseaudio")),
                 qPrintable(failure));
    }
}

TAVOLUX_TEST_MAIN(TestSoundServer)
#include "test_soundserver.moc"
