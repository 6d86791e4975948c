#include "tests/support/testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The build report exactly as the program writes it at every start.
const char *const buildReport = "APP_VERSION \n\t 20180202-1 \nDSP \n\t TYPE_SUNPLUSIT \n"
                                "FUNCTION_OPTION \n\t USE_UVC \n\t ONE_RESOLUTION_SET \n"
                                "\t SUPPORT_8M \n\t CUSTOM_VERSION \nLANGUAGE_INTERFACE \n"
                                "\t MULTI_LANG \nMODEL_NAME \n\t QUILLON \nDEVICE_NAME \n"
                                "\t KT7Z \nPLATFORM \n\n\n";

// The program's debug lines of a camera that is found and streams.
const char *const cameraDiagnostics[] = {"find support video device : 04FC:6330",
                                         "createCaptureGraph(), size 1280 x 720"};

// The environment of a start of the program with the simulated camera, in a home and a runtime
// folder of its own, in English; a null value in changes removes that variable.
QProcessEnvironment programEnvironment(const QString &home, const QString &runtime,
                                       const QMap<QString, QString> &changes)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
    for (auto change = changes.begin(); change != changes.end(); ++change) {
        if (change.value().isNull())
            environment.remove(change.key());
        else
            environment.insert(change.key(), change.value());
    }
    return environment;
}

// One start of the program, to its end. Without a runtime folder it gets a fresh one of its
// own, so that no other start (of another test running meanwhile) is taken for a running copy.
Run runProgram(const QStringList &arguments, const QString &home,
               const QMap<QString, QString> &environmentChanges = {},
               const QString &runtime = QString(), const QString &workingFolder = QString())
{
    QTemporaryDir ownRuntime;
    QProcess program;
    program.setProcessEnvironment(programEnvironment(
        home, runtime.isNull() ? ownRuntime.path() : runtime, environmentChanges));
    if (!workingFolder.isEmpty())
        program.setWorkingDirectory(workingFolder);
    program.start(QStringLiteral(START_PROBE), arguments);
    Run run;
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// A first copy of the program that keeps running until a later start puts it in photograph
// mode (or the test ends it), read line by line.
class FirstCopy
{
public:
    FirstCopy(const QString &home, const QString &runtime,
              const QMap<QString, QString> &environmentChanges = {})
    {
        QMap<QString, QString> changes = environmentChanges;
        changes.insert(QStringLiteral("TAVOLUX_PROBE_UNTIL_MODE"), QStringLiteral("2"));
        program.setProcessEnvironment(programEnvironment(home, runtime, changes));
        program.start(QStringLiteral(START_PROBE), QStringList());
    }
    ~FirstCopy()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }
    // Waits for a line that starts with prefix; the whole line, or a null string when the
    // program ended or took too long.
    QString waitForLine(const QString &prefix)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (program.canReadLine()) {
                const QString line = QString::fromUtf8(program.readLine()).chopped(1);
                seen << line;
                if (line.startsWith(prefix))
                    return line;
            }
            if (clock.elapsed() > 60000 || program.state() == QProcess::NotRunning)
                return QString();
            program.waitForReadyRead(1000);
        }
    }
    QProcess program;
    QStringList seen;
};

// An X server of its own with one screen of a given size, for as long as it lives; name() is
// empty when none could be started.
class PrivateDisplay
{
public:
    explicit PrivateDisplay(QSize size)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        // It picks a free display itself and writes its number on standard output.
        server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                            QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server.waitForStarted())
            return;
        while (!server.canReadLine() && server.waitForReadyRead(30000)) {
        }
        const QString number = QString::fromLatin1(server.readLine()).trimmed();
        if (!number.isEmpty())
            display = QLatin1Char(':') + number;
    }
    ~PrivateDisplay()
    {
        server.terminate();
        if (!server.waitForFinished(10000)) {
            server.kill();
            server.waitForFinished();
        }
    }
    QString name() const { return display; }

private:
    QProcess server;
    QString display;
};

// The sockets in folder, by name.
QStringList socketsIn(const QString &folder)
{
    QStringList sockets;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::System | QDir::Files | QDir::Hidden)) {
        struct stat status;
        if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &status) == 0 &&
            S_ISSOCK(status.st_mode))
            sockets << name;
    }
    return sockets;
}

// The permission bits of path.
int permissions(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openPath_data();
    void openPath();
    void diagnostics_data();
    void diagnostics();
    void answersWithoutWindow_data();
    void answersWithoutWindow();
    void refusesBadArguments_data();
    void refusesBadArguments();
    void laterStartHandsItsPathOver_data();
    void laterStartHandsItsPathOver();
    void socketOfAKilledCopyDoesNotBlock();
    void anotherUserRunsAProgramOfTheirOwn();
    void runtimeFolderIsPrivate_data();
    void runtimeFolderIsPrivate();
    void windowPlace_data();
    void windowPlace();

private:
    QTemporaryDir folder;
    QString home;
};

void TestCommandLine::initTestCase()
{
    QVERIFY(folder.isValid());
    home = folder.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("photos"))));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("empty"))));
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    const char *const names[] = {"a.png", "b.png", "c.png"};
    for (int i = 0; i < 3; ++i) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colours[i]);
        QVERIFY(image.save(folder.filePath(QStringLiteral("photos/%1").arg(names[i]))));
    }
    const QString spacedFolder = folder.filePath(QStringLiteral("Fotos für Montag"));
    QVERIFY(QDir().mkpath(spacedFolder));
    QVERIFY(QFile::copy(folder.filePath(QStringLiteral("photos/a.png")),
                        spacedFolder + QStringLiteral("/a.png")));
    QFile notes(folder.filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("Not a film.\n");
    notes.close();

    // Five seconds of motion JPEG, long enough to be still playing when the probe looks.
    QProcess launch;
    launch.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launch.start(QStringLiteral(GST_LAUNCH),
                 QStringLiteral("-q videotestsrc num-buffers=150 ! "
                                "video/x-raw,width=160,height=120,framerate=30/1 ! jpegenc ! "
                                "avimux ! filesink location=%1")
                     .arg(folder.filePath(QStringLiteral("film.avi")))
                     .split(QLatin1Char(' ')));
    QVERIFY(launch.waitForFinished(60000));
    QCOMPARE(launch.exitCode(), 0);
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("film.avi"))).size() > 0);
}

void TestCommandLine::openPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QString>("photograph");
    QTest::addColumn<QString>("failure");
    QTest::newRow("film plays") << "film.avi" << 1 << true << ""
                                << "";
    QTest::newRow("folder at its first photograph") << "photos" << 2 << false << "1/3"
                                                    << "";
    QTest::newRow("photograph in its folder") << "photos/b.png" << 2 << false << "2/3"
                                              << "";
    QTest::newRow("missing path") << "nowhere/film.mp4" << 0 << false << ""
                                  << "does not exist";
    QTest::newRow("neither film nor photograph") << "notes.txt" << 0 << false << ""
                                                 << "cannot be opened";
    QTest::newRow("folder without photographs") << "empty" << 0 << false << ""
                                                << "cannot be opened";
}

void TestCommandLine::openPath()
{
    QFETCH(QString, path);
    QFETCH(int, mode);
    QFETCH(bool, playing);
    QFETCH(QString, photograph);
    QFETCH(QString, failure);

    const QString fullPath = folder.filePath(path);
    const Run run = runProgram({fullPath}, home);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QStringLiteral("mode=%1\n").arg(mode)), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("playing=%1\n").arg(playing ? 1 : 0)),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("loaded=%1\n").arg(playing ? 1 : 0)),
             qPrintable(run.out));
    if (mode == 2)
        QVERIFY2(run.out.contains(QStringLiteral("photograph=%1\n").arg(photograph)),
                 qPrintable(run.out));

    const QString message = QStringLiteral("Tavolux: \"%1\" ").arg(fullPath);
    if (failure.isEmpty()) {
        QVERIFY2(!run.err.contains(message), qPrintable(run.err));
    } else {
        QVERIFY2(run.err.contains(message + failure), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Starting with the live camera.")),
                 qPrintable(run.err));
    }
}

void TestCommandLine::diagnostics_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("shown");
    QTest::newRow("quiet by default") << QStringList() << "qt.qpa.*=false" << false;
    QTest::newRow("--verbose") << QStringList{"--verbose"} << "qt.qpa.*=false" << true;
    QTest::newRow("logging rules")
        << QStringList() << "qt.qpa.*=false;tavolux.*.debug=true" << true;
}

// The camera is found and streams in every row; only the asked-for rows tell about it.
void TestCommandLine::diagnostics()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, rules);
    QFETCH(bool, shown);

    const Run run = runProgram(arguments, home, {{QStringLiteral("QT_LOGGING_RULES"), rules}});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QStringLiteral("mode=0\n")), qPrintable(run.out));
    QVERIFY2(run.err.startsWith(QLatin1String(buildReport)), qPrintable(run.err));
    if (!shown) {
        QCOMPARE(run.err, QString::fromLatin1(buildReport));
        return;
    }
    for (const char *line : cameraDiagnostics)
        QVERIFY2(run.err.contains(QLatin1String(line)), qPrintable(run.err));
}

void TestCommandLine::answersWithoutWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("output");
    const QStringList version{"Tavolux 3.00\n"};
    const QStringList help{"Usage:",    "--help", "--version",
                           "--verbose", "[path]", "A film to play, or a photograph or folder"};
    QTest::newRow("--version") << QStringList{"--version"} << version;
    QTest::newRow("-v") << QStringList{"-v"} << version;
    QTest::newRow("--help") << QStringList{"--help"} << help;
    QTest::newRow("-h after a path") << QStringList{"photos", "-h"} << help;
}

// With a platform that needs a display and no display: a window would end the program.
// In a home of its own, which must stay empty.
void TestCommandLine::answersWithoutWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, output);

    QTemporaryDir freshHome;
    QVERIFY(freshHome.isValid());
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const Run run = runProgram(arguments, freshHome.path(),
                               {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                                {QStringLiteral("DISPLAY"), QString()},
                                {QStringLiteral("WAYLAND_DISPLAY"), QString()}},
                               runtime.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    if (output.size() == 1)
        QCOMPARE(run.out, output.first());
    for (const QString &text : output)
        QVERIFY2(run.out.contains(text), qPrintable(run.out));
    // Neither settings nor snapshot folders appear for a question.
    QCOMPARE(QDir(freshHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    // Nor a socket for later starts: a question is no copy of the program.
    QCOMPARE(QDir(runtime.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestCommandLine::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "Tavolux: Unknown option 'bogus'";
    QTest::newRow("two paths") << QStringList{"a", "b"}
                               << "Tavolux: Only one film, photograph or folder can be opened.";
    // The address is not repeated in the error: it may hold the key.
    const QString broadcastError =
        "Tavolux: --broadcast takes an rtmp://, rtmps:// or srt:// address.";
    QTest::newRow("broadcast to a web page")
        << QStringList{"--broadcast", "http://example.org/s3cret"} << broadcastError;
    QTest::newRow("broadcast without a host")
        << QStringList{"--broadcast", "rtmp:///live/s3cret"} << broadcastError;
    QTest::newRow("broadcast without an address")
        << QStringList{"--broadcast"} << "Tavolux: Missing value after '--broadcast'.";
}

void TestCommandLine::refusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const Run run = runProgram(arguments, home);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    QVERIFY2(!run.out.contains(QLatin1String("mode=")), qPrintable(run.out));
    QVERIFY2(!run.err.contains(QLatin1String("s3cret")), qPrintable(run.err));
}

void TestCommandLine::laterStartHandsItsPathOver_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("workingFolder");
    QTest::addColumn<QString>("handed");
    QTest::addColumn<QString>("report");
    QTest::newRow("folder") << folder.filePath("photos") << "" << folder.filePath("photos")
                            << "photograph=1/3";
    QTest::newRow("photograph") << folder.filePath("photos/b.png") << ""
                                << folder.filePath("photos/b.png") << "photograph=2/3";
    QTest::newRow("folder relative to the later start")
        << "photos" << folder.path() << folder.filePath("photos") << "photograph=1/3";
    QTest::newRow("folder with spaces and umlauts")
        << folder.filePath("Fotos für Montag") << "" << folder.filePath("Fotos für Montag")
        << "photograph=1/1";
    QTest::newRow("no path: the window only comes forward") << ""
                                                            << ""
                                                            << ""
                                                            << "";
}

// A later start of the same user ends at once with 0, without a window or a camera of its own,
// and the copy that runs opens the path it was given.
void TestCommandLine::laterStartHandsItsPathOver()
{
    QFETCH(QString, path);
    QFETCH(QString, workingFolder);
    QFETCH(QString, handed);
    QFETCH(QString, report);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    FirstCopy first(home, runtime.path());
    QVERIFY2(!first.waitForLine(QStringLiteral("shown")).isNull(),
             qPrintable(first.seen.join('\n')));

    const Run later = runProgram(path.isEmpty() ? QStringList() : QStringList{path}, home, {},
                                 runtime.path(), workingFolder);
    QCOMPARE(later.exitCode, 0);
    QVERIFY2(!later.out.contains(QLatin1String("shown")), qPrintable(later.out));
    QVERIFY2(!later.out.contains(QLatin1String("mode=")), qPrintable(later.out));
    QVERIFY2(!later.err.contains(QLatin1String("find support video device")),
             qPrintable(later.err));

    QCOMPARE(first.waitForLine(QStringLiteral("activated=")),
             QStringLiteral("activated=") + handed);
    if (report.isEmpty())
        return;
    QVERIFY2(!first.waitForLine(QStringLiteral("mode=2")).isNull(),
             qPrintable(first.seen.join('\n')));
    QCOMPARE(first.waitForLine(QStringLiteral("photograph=")), report);
    QVERIFY(first.program.waitForFinished(30000));
    QCOMPARE(first.program.exitCode(), 0);
}

// A copy killed without a chance to clean up leaves its socket behind; the next start finds
// nobody there and is the program itself.
void TestCommandLine::socketOfAKilledCopyDoesNotBlock()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    {
        FirstCopy killed(home, runtime.path());
        QVERIFY(!killed.waitForLine(QStringLiteral("shown")).isNull());
        killed.program.kill();
        QVERIFY(killed.program.waitForFinished());
    }
    QCOMPARE(socketsIn(runtime.path()).size(), 1);

    const Run next =
        runProgram({folder.filePath(QStringLiteral("photos"))}, home, {}, runtime.path());
    QCOMPARE(next.exitCode, 0);
    QVERIFY2(next.out.contains(QLatin1String("shown\n")), qPrintable(next.out));
    QVERIFY2(next.out.contains(QLatin1String("mode=2\n")), qPrintable(next.out));
    // It cleaned up after itself in turn.
    QCOMPARE(socketsIn(runtime.path()), QStringList());
}

// Two users on one machine have two runtime folders: a start in the other one is a program of
// its own, and the running copy hears nothing of it.
void TestCommandLine::anotherUserRunsAProgramOfTheirOwn()
{
    QTemporaryDir firstRuntime;
    QTemporaryDir otherRuntime;
    QTemporaryDir otherHome;
    QVERIFY(firstRuntime.isValid() && otherRuntime.isValid() && otherHome.isValid());
    FirstCopy first(home, firstRuntime.path());
    QVERIFY(!first.waitForLine(QStringLiteral("shown")).isNull());

    const Run other = runProgram({}, otherHome.path(), {}, otherRuntime.path());
    QCOMPARE(other.exitCode, 0);
    QVERIFY2(other.out.contains(QLatin1String("shown\n")), qPrintable(other.out));
    QVERIFY2(other.out.contains(QLatin1String("mode=0\n")), qPrintable(other.out));

    first.program.terminate();
    QVERIFY(first.program.waitForFinished(30000));
    first.waitForLine(QStringLiteral("activated="));
    QVERIFY2(!first.seen.join('\n').contains(QLatin1String("activated=")),
             qPrintable(first.seen.join('\n')));
}

void TestCommandLine::runtimeFolderIsPrivate_data()
{
    QTest::addColumn<QString>("runtimeSetting");
    QTest::addColumn<int>("runtimePermissions");
    QTest::addColumn<int>("fallbackPermissions");
    QTest::addColumn<bool>("inRuntime");
    // A fallback of -1 is not made beforehand.
    QTest::newRow("XDG_RUNTIME_DIR") << "private" << 0700 << -1 << true;
    QTest::newRow("XDG_RUNTIME_DIR unset") << "unset" << 0 << -1 << false;
    QTest::newRow("XDG_RUNTIME_DIR open to others") << "private" << 0777 << -1 << false;
    QTest::newRow("XDG_RUNTIME_DIR of another user") << "foreign" << 0700 << -1 << false;
    QTest::newRow("fallback left open to others") << "unset" << 0 << 0777 << false;
}

// The socket lies in the user's runtime folder when that is theirs alone; else in a folder of the
// temporary folder that is the user's alone, made or closed so. A later start finds it either way.
void TestCommandLine::runtimeFolderIsPrivate()
{
    QFETCH(QString, runtimeSetting);
    QFETCH(int, runtimePermissions);
    QFETCH(int, fallbackPermissions);
    QFETCH(bool, inRuntime);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString runtime = scratch.filePath(QStringLiteral("runtime"));
    const QString temporary = scratch.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temporary));
    const QString fallback = temporary + QStringLiteral("/tavolux-%1").arg(::geteuid());
    if (runtimeSetting != QLatin1String("unset")) {
        QVERIFY(QDir().mkpath(runtime));
        QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), mode_t(runtimePermissions)), 0);
    }
    // Handing a folder to another user takes the rights of the superuser.
    if (runtimeSetting == QLatin1String("foreign") &&
        ::chown(QFile::encodeName(runtime).constData(), 65534, 65534) != 0)
        QSKIP("only the superuser can give a folder to another user");
    if (fallbackPermissions >= 0) {
        QVERIFY(QDir().mkpath(fallback));
        QCOMPARE(::chmod(QFile::encodeName(fallback).constData(), mode_t(fallbackPermissions)), 0);
    }
    QMap<QString, QString> changes{{QStringLiteral("TMPDIR"), temporary}};
    if (runtimeSetting == QLatin1String("unset"))
        changes.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());

    FirstCopy first(home, runtime, changes);
    QVERIFY(!first.waitForLine(QStringLiteral("shown")).isNull());
    if (inRuntime) {
        QCOMPARE(socketsIn(runtime).size(), 1);
        QVERIFY(!QFileInfo::exists(fallback));
    } else {
        if (QFileInfo::exists(runtime))
            QCOMPARE(socketsIn(runtime), QStringList());
        QCOMPARE(permissions(fallback), 0700);
        QCOMPARE(socketsIn(fallback).size(), 1);
    }

    const QString photos = folder.filePath(QStringLiteral("photos"));
    const Run later = runProgram({photos}, home, changes, runtime);
    QCOMPARE(later.exitCode, 0);
    QVERIFY2(!later.out.contains(QLatin1String("shown")), qPrintable(later.out));
    QCOMPARE(first.waitForLine(QStringLiteral("activated=")),
             QStringLiteral("activated=") + photos);
}

void TestCommandLine::windowPlace_data()
{
    QTest::addColumn<QSize>("screen");
    // What the settings hold before the start: "none", a place on "this" screen (the name a
    // first start stored) or on one that has "gone".
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QRect>("savedGeometry");
    QTest::addColumn<bool>("savedMaximized");
    QTest::addColumn<QRect>("expected");
    const QSize small(1280, 800);
    const QSize large(1920, 1080);
    // Most of the screen, centred.
    const QRect firstSmall(64, 40, 1152, 720);
    const QRect firstLarge(96, 54, 1728, 972);
    const QRect place(200, 100, 1000, 700);
    QTest::newRow("first start at 1280x800") << small << "none" << QRect() << false << firstSmall;
    QTest::newRow("first start at 1920x1080") << large << "none" << QRect() << false << firstLarge;
    QTest::newRow("saved place") << large << "this" << place << false << place;
    QTest::newRow("saved maximised") << large << "this" << place << true << place;
    QTest::newRow("saved on a screen that has gone")
        << large << "gone" << place << false << firstLarge;
    QTest::newRow("saved beyond the screen")
        << small << "this" << QRect(1500, 900, 1000, 700) << false << firstSmall;
    QTest::newRow("saved larger than the screen")
        << small << "this" << QRect(0, 0, 1800, 1000) << false << QRect(0, 0, 1280, 800);
}

// Where the window opens on a real X screen, from a real settings file in a home of its own; the
// probe closes the window as a user would, which keeps its place for the next start.
void TestCommandLine::windowPlace()
{
    QFETCH(QSize, screen);
    QFETCH(QString, saved);
    QFETCH(QRect, savedGeometry);
    QFETCH(bool, savedMaximized);
    QFETCH(QRect, expected);

    PrivateDisplay display(screen);
    if (display.name().isEmpty())
        QSKIP("Xvfb is not installed or did not start");
    QTemporaryDir placeHome;
    QVERIFY(placeHome.isValid());
    const QMap<QString, QString> onDisplay{
        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
        {QStringLiteral("DISPLAY"), display.name()},
        {QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none")}};
    const QString settingsFile = placeHome.filePath(QStringLiteral(".config/Halvex/Tavolux.conf"));
    if (saved != QLatin1String("none")) {
        QString screenName = QStringLiteral("HDMI-9");
        if (saved == QLatin1String("this")) {
            const Run first = runProgram({}, placeHome.path(), onDisplay);
            QCOMPARE(first.exitCode, 0);
            screenName = QSettings(settingsFile, QSettings::IniFormat)
                             .value(QStringLiteral("window/screen"))
                             .toString();
        }
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue(QStringLiteral("window/geometry"), savedGeometry);
        settings.setValue(QStringLiteral("window/screen"), screenName);
        settings.setValue(QStringLiteral("window/maximized"), savedMaximized);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }

    const Run run = runProgram({}, placeHome.path(), onDisplay);
    QCOMPARE(run.exitCode, 0);
    const QString geometry = QStringLiteral("geometry=%1,%2,%3,%4\n")
                                 .arg(expected.x())
                                 .arg(expected.y())
                                 .arg(expected.width())
                                 .arg(expected.height());
    if (!savedMaximized)
        QVERIFY2(run.out.contains(geometry), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("maximized=%1\n").arg(savedMaximized ? 1 : 0)),
             qPrintable(run.out));

    // The close kept the place for the next start, the unmaximised one of a maximised window.
    const QSettings kept(settingsFile, QSettings::IniFormat);
    QCOMPARE(kept.value(QStringLiteral("window/geometry")).toRect(), expected);
    QCOMPARE(kept.value(QStringLiteral("window/maximized")).toBool(), savedMaximized);
}

TAVOLUX_TEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
