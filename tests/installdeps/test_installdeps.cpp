/*
 * Runs the dependency installer script on a simulated machine and checks which package commands it
 * issues, what it prints and how it exits. Each data row describes a machine by user id, presence
 * of sudo, missing packages and apt's refusal. TestInstallDeps::run() turns that into a temporary
 * folder of fake programs and state files, makes the folder the script's whole PATH, and returns
 * the outcome as a Run. The fakes and the test share only that folder: state files go in before
 * the start, and the command log is read back after the script ends.
 */
#include "tests/support/testenvironment.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Stand-ins for the system's package tools. Each writes the command it was given to the log, one
// a line; apt-get marks a run that has apt's settings for an unattended install. The machine's
// state is read from files in the stand-ins' folder: "uid", "missing" (the packages that are not
// installed, or "*" for none installed) and "refusal" (what apt says when it refuses the list).
const char *const fakeAptGet = R"(#!/bin/bash
mark=""
[ "$DEBIAN_FRONTEND" = noninteractive ] && [ "$DEBCONF_NOWARNINGS" = yes ] && mark="[unattended]"
echo "apt-get$mark $*" >>"$FAKES/log"
if [ "$1" = --simulate ] && [ -s "$FAKES/refusal" ]; then
    cat "$FAKES/refusal"
    exit 100
fi
[ "$1" = install ] && echo "Need to get 12.3 MB of archives."
exit 0
)";

// Only a call whose first argument is show and whose third is pipewire-audio gets an answer; other
// queries succeed with no output. This line is the only place where the fakes tie pipewire-audio
// to pulseaudio.
const char *const fakeAptCache = R"(#!/bin/bash
# What apt knows of the packages' relations.
[ "$1" = show ] && [ "$3" = pipewire-audio ] && echo "Conflicts: pulseaudio, pulseaudio-module-bluetooth"
exit 0
)";

// The shift drops the two leading arguments, so the loop sees package names only. Matching is by
// whole line and fixed text: a missing "pipewire-pulse" does not make "pipewire" missing too. A
// package that is not in the file counts as installed.
const char *const fakeDpkgQuery = R"(#!/bin/bash
shift 2
read -r first <"$FAKES/missing"
for p in "$@"; do
    if [ "$first" = "*" ] || grep -qxF -- "$p" "$FAKES/missing"; then
        echo "dpkg-query: no packages found matching $p" >&2
    else
        echo "$p install ok installed"
    fi
done
)";

// The answer is the same whatever arguments the script passes to id.
const char *const fakeId = R"(#!/bin/bash
cat "$FAKES/uid"
)";

// It logs before it hands over, so an elevated apt-get leaves two lines: the sudo line, then
// apt-get's own. The exec keeps the environment, so FAKES still leads the inner command to the
// same log.
const char *const fakeSudo = R"(#!/bin/bash
echo "sudo $*" >>"$FAKES/log"
exec "$@"
)";

// apt's answer when it could install the list only by removing an installed package.
const char *const removalRefusal = R"(Reading package lists...
The following additional packages will be installed:
  pipewire-alsa pipewire-pulse wireplumber
The following packages will be REMOVED:
  pulseaudio
The following NEW packages will be installed:
  pipewire-alsa pipewire-audio pipewire-pulse wireplumber
0 upgraded, 4 newly installed, 1 to remove and 0 not upgraded.
E: Packages need to be removed but remove is disabled.
)";

// apt's answer when held packages stand in the way.
const char *const heldRefusal = R"(Reading package lists...
Some packages could not be installed.
The following packages have unmet dependencies:
 libfoo2 : Breaks: libbar1 (< 2.0) but 1.5 is to be installed
 foo-tools : Conflicts: bar-tools but 1.5 is to be installed
E: Unable to correct problems, you have held broken packages.
)";

// The settings are part of the command after sudo, so they show in its log line. In a run as root
// they show only through apt-get's [unattended] mark.
const QString unattended =
    QStringLiteral("env DEBIAN_FRONTEND=noninteractive DEBCONF_NOWARNINGS=yes");

// What one run of the script left behind: its exit code, its output with both channels merged, and
// the logged commands in order.
struct Run
{
    // The value -1 also stands for a failed setup, a timeout or a crash. The rows expect 0 or 1,
    // so none of these can pass for a result.
    int exitCode = -1;
    QString said;
    QStringList commands;
};

} // namespace

class TestInstallDeps : public QObject
{
    Q_OBJECT

private slots:
    void decides_data();
    void decides();
    void lists_data();
    void lists();

private:
    // Runs the script with options on a machine whose state the arguments give.
    Run run(const QStringList &options, int uid, bool sudo, const QStringList &missing,
            const QString &refusal = QString());
};

Run TestInstallDeps::run(const QStringList &options, int uid, bool sudo, const QStringList &missing,
                         const QString &refusal)
{
    // The folder and its log vanish when run() returns, so everything the tests need is copied
    // into the result first.
    QTemporaryDir fakes;
    Run result;
    if (!fakes.isValid())
        return result;
    const QString dir = fakes.path();
    const auto write = [&](const QString &name, const QByteArray &text, bool program) {
        QFile file(dir + '/' + name);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();
        if (program)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    };
    write(QStringLiteral("apt-get"), fakeAptGet, true);
    write(QStringLiteral("apt-cache"), fakeAptCache, true);
    write(QStringLiteral("dpkg-query"), fakeDpkgQuery, true);
    write(QStringLiteral("id"), fakeId, true);
    // Without this file a lookup of sudo finds nothing, just as on a machine that lacks it.
    if (sudo)
        write(QStringLiteral("sudo"), fakeSudo, true);
    write(QStringLiteral("uid"), QByteArray::number(uid) + '\n', false);
    write(QStringLiteral("missing"), missing.join('\n').toUtf8() + '\n', false);
    write(QStringLiteral("refusal"), refusal.toUtf8(), false);
    write(QStringLiteral("log"), QByteArray(), false);
    // Only the stand-ins and the plain tools the script needs are on the path, so that no real
    // sudo or apt-get of this machine can be reached.
    for (const char *tool : {"bash", "env", "awk", "sed", "grep", "tr", "cat"}) {
        const QString real = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        // A tool that is absent here ends the run with exit code -1 and no output, before the
        // script starts.
        if (real.isEmpty() || !QFile::link(real, dir + '/' + tool))
            return result;
    }

    QProcess script;
    // Starts empty instead of copying the test's own environment. An inherited DEBIAN_FRONTEND or
    // DEBCONF_NOWARNINGS could otherwise produce the [unattended] mark without the script having
    // set it.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), dir);
    environment.insert(QStringLiteral("FAKES"), dir);
    environment.insert(QStringLiteral("HOME"), temporaryHome());
    script.setProcessEnvironment(environment);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(INSTALL_DEPS), options);
    // Also false when the script could not be started at all.
    if (!script.waitForFinished(60000))
        return result;
    result.exitCode = script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    result.said = QString::fromUtf8(script.readAll());
    QFile log(dir + QStringLiteral("/log"));
    // The log ends in a newline, so a plain split would add an empty last command and break the
    // exact comparison in decides().
    if (log.open(QIODevice::ReadOnly))
        result.commands = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    return result;
}

// What the script runs and says for the kinds of machine and user it meets.
void TestInstallDeps::decides_data()
{
    QTest::addColumn<int>("uid");
    QTest::addColumn<bool>("sudo");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("said");

    // No mark and no sudo line belong to the trial: it is expected to run as the plain user,
    // without the unattended settings, and without -y.
    const QString trial = QStringLiteral(
        "apt-get --simulate install --no-remove --no-install-recommends qtwayland5 libyuv-dev");
    const QString install = QStringLiteral(
        "apt-get[unattended] install --no-remove --no-install-recommends -y qtwayland5 libyuv-dev");
    const QStringList two{"qtwayland5", "libyuv-dev"};

    QTest::newRow("everything present: nothing run, nothing said")
        << 1000 << true << QStringList() << QString() << 0 << QStringList() << QStringList();
    QTest::newRow("missing, as root: apt-get itself, no sudo")
        << 0 << true << two << QString() << 0
        << QStringList{"apt-get[unattended] update -qq", trial, install}
        << QStringList{"2 Debian packages to install: qtwayland5 libyuv-dev",
                       "Need to get 12.3 MB of archives."};
    // Five log lines for three steps: update and install appear twice each, through sudo and as
    // apt-get itself, and the trial once.
    QTest::newRow("missing, with sudo: through sudo, with apt's settings")
        << 1000 << true << two << QString() << 0
        << QStringList{"sudo " + unattended + " apt-get update -qq",
                       "apt-get[unattended] update -qq", trial,
                       "sudo " + unattended +
                           " apt-get install --no-remove --no-install-recommends -y qtwayland5 "
                           "libyuv-dev",
                       install}
        << QStringList{"2 Debian packages to install", "Need to get 12.3 MB of archives."};
    QTest::newRow("missing, without sudo: the line for root, nothing run")
        << 1000 << false << two << QString() << 1 << QStringList()
        << QStringList{"Tavolux needs 2 Debian packages that only root can install",
                       "  su -c 'apt-get update && apt-get install --no-remove "
                       "--no-install-recommends qtwayland5 libyuv-dev'"};
    // The log must end with the trial. The refusal lists pulseaudio as removed and pipewire-audio
    // as new but not how they relate; that comes from apt-cache's Conflicts line.
    QTest::newRow("apt would remove a package: who conflicts, nothing installed")
        << 0 << true << two << QString::fromUtf8(removalRefusal) << 1
        << QStringList{"apt-get[unattended] update -qq", trial}
        << QStringList{"E: Packages need to be removed but remove is disabled.",
                       "nothing was installed", "this script never removes a package",
                       "  pipewire-audio conflicts with pulseaudio, which is installed"};
    // Here the relations stand in apt's own answer: "libfoo2 : Breaks: libbar1 (< 2.0)" has to
    // come out as "libfoo2 breaks libbar1".
    QTest::newRow("held packages in the way: apt's reasons, nothing installed")
        << 1000 << true << two << QString::fromUtf8(heldRefusal) << 1
        << QStringList{"sudo " + unattended + " apt-get update -qq",
                       "apt-get[unattended] update -qq", trial}
        << QStringList{"nothing was installed", "  libfoo2 breaks libbar1",
                       "  foo-tools conflicts with bar-tools"};
}

void TestInstallDeps::decides()
{
    QFETCH(int, uid);
    QFETCH(bool, sudo);
    QFETCH(QStringList, missing);
    QFETCH(QString, refusal);
    QFETCH(int, exitCode);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, said);

    const Run result = run({}, uid, sudo, missing, refusal);
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.said));
    QCOMPARE(result.commands, commands);
    for (const QString &text : said)
        QVERIFY2(result.said.contains(text), qPrintable(text + " not in:\n" + result.said));
    // With no texts to look for, the loop above checks nothing, so silence needs its own
    // comparison.
    if (said.isEmpty())
        QCOMPARE(result.said, QString());
    // A tool missing from the restricted path could also end the script with 1 and pass for the
    // expected refusal.
    if (exitCode != 0)
        QVERIFY2(!result.said.contains(QLatin1String("command not found")),
                 qPrintable(result.said));
}

// Which packages reach apt on a machine that has none of them: the program's alone for a run,
// the tests' on top with --tests, and a sound server for the tests only where the machine has
// none of its own.
void TestInstallDeps::lists_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QStringList>("unwanted");

    // A selection is enough, since lists() checks only that these names are among those asked for.
    const QStringList program{
        "build-essential",         "qtbase5-dev",        "qtwayland5",     "libuvc-dev",
        "gstreamer1.0-pulseaudio", "gstreamer1.0-libav", "libsoup-3.0-dev"};
    const QStringList tools{"xvfb",
                            "imagemagick",
                            "lintian",
                            "cups-daemon",
                            "libbenchmark-dev",
                            "chromium",
                            "chromium-sandbox",
                            "gstreamer1.0-tools",
                            "pulseaudio-utils",
                            "dbus-daemon"};
    const QStringList pipeWire{"pipewire", "pipewire-pulse", "wireplumber"};
    const QStringList servers = pipeWire + QStringList{"pulseaudio", "pipewire-audio"};

    QTest::newRow("run: the program's packages only")
        << QStringList() << QStringList{"*"} << program << tools + servers;
    QTest::newRow("tests: the tools on top, and PipeWire's server")
        << QStringList{"--tests"} << QStringList{"*"} << program + tools + pipeWire
        << QStringList{"pulseaudio", "pipewire-audio"};
    // Leaving pulseaudio off the missing list is what makes it installed on this machine.
    QTest::newRow("tests where PulseAudio is the server: no PipeWire brought in")
        << QStringList{"--tests"} << program + tools + pipeWire << program + tools << servers;
    // pipewire and pipewire-pulse are installed here. wireplumber is missing, yet it must not be
    // asked for.
    QTest::newRow("tests where PipeWire's pulse server is there: its session manager left alone")
        << QStringList{"--tests"} << program + tools + QStringList{"pulseaudio", "wireplumber"}
        << program + tools << servers;
}

void TestInstallDeps::lists()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, wanted);
    QFETCH(QStringList, unwanted);

    // As root the install is logged once, without a sudo line before it.
    const Run result = run(options, 0, false, missing);
    QVERIFY2(result.exitCode == 0, qPrintable(result.said));
    QVERIFY2(!result.commands.isEmpty(), qPrintable(result.said));
    const QString last = result.commands.last();
    QVERIFY2(last.startsWith(QLatin1String("apt-get[unattended] install --no-remove ")),
             qPrintable(last));
    // Whole words are compared, because a search in the line would find "pulseaudio" inside
    // "gstreamer1.0-pulseaudio" or "pulseaudio-utils" and fail the unwanted check.
    const QStringList asked = last.split(' ');
    for (const QString &package : wanted)
        QVERIFY2(asked.contains(package), qPrintable(package + " not asked for in: " + last));
    for (const QString &package : unwanted)
        QVERIFY2(!asked.contains(package), qPrintable(package + " asked for in: " + last));
}

TAVOLUX_TEST_MAIN(TestInstallDeps)
#include "test_installdeps.moc"
