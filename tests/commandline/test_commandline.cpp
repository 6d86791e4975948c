#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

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

// One start of the program with the simulated camera, in a home of its own, in English.
Run runProgram(const QStringList &arguments, const QString &home,
               const QMap<QString, QString> &environmentChanges = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));
    for (auto change = environmentChanges.begin(); change != environmentChanges.end(); ++change) {
        if (change.value().isNull())
            environment.remove(change.key());
        else
            environment.insert(change.key(), change.value());
    }
    QProcess program;
    program.setProcessEnvironment(environment);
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
    const Run run = runProgram(arguments, freshHome.path(),
                               {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                                {QStringLiteral("DISPLAY"), QString()},
                                {QStringLiteral("WAYLAND_DISPLAY"), QString()}});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    if (output.size() == 1)
        QCOMPARE(run.out, output.first());
    for (const QString &text : output)
        QVERIFY2(run.out.contains(text), qPrintable(run.out));
    // Neither settings nor snapshot folders appear for a question.
    QCOMPARE(QDir(freshHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestCommandLine::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "Tavolux: Unknown option 'bogus'";
    QTest::newRow("two paths") << QStringList{"a", "b"}
                               << "Tavolux: Only one film, photograph or folder can be opened.";
}

void TestCommandLine::refusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const Run run = runProgram(arguments, home);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    QVERIFY2(!run.out.contains(QLatin1String("mode=")), qPrintable(run.out));
}

TAVOLUX_TEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
