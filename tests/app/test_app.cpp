/*
 * Tests the application's start-up helpers and its stored settings. The build report, locale
 * table, icon and share options are checked inside the test process. The settings tests instead
 * start a small probe program with a temporary home folder, which prints its settings as
 * name=value lines that runProbe() turns into a map. Two runs on the same home therefore behave
 * like a restart, and each test with its own temporary folder starts from nothing.
 */
#include "app/dumpconfig.h"
#include "app/startup.h"
#include "tests/support/testenvironment.h"

#include <QIcon>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// Global because a Qt message handler is a plain function and can carry no state of its own.
QStringList capturedMessages;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages << message;
}

// The settings a probe process loaded, by name.
using Settings = QMap<QString, QString>;

struct ProbeRun
{
    // Stays -1 when the probe does not start, does not finish in time or crashes, so a comparison
    // with 0 catches all three.
    int exitCode = -1;
    Settings settings;
};

// Runs the probe in a fresh process with HOME at home and the given locale.
ProbeRun runProbe(const QString &home, const QStringList &arguments,
                  const QString &locale = QStringLiteral("C"))
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    // Either variable would point the probe away from the temporary home, to the real settings or
    // documents of whoever runs the tests.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    // LC_ALL outranks the other locale variables, so the result does not depend on the machine's
    // own settings.
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("LANG"), locale);
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(CONFIG_PROBE), arguments);
    ProbeRun run;
    if (!probe.waitForFinished(30000))
        return run;
    run.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        const int equals = line.indexOf('=');
        // Splits at the first equals sign: in "resolution=1280x720" it is at index 10, giving the
        // name "resolution" and the value "1280x720". A value may itself contain the sign. The
        // empty piece after the last newline has none and is skipped.
        if (equals > 0)
            run.settings.insert(line.left(equals), line.mid(equals + 1));
    }
    return run;
}

// Where QSettings keeps its file on Linux for the organization and application names the probe
// sets, once XDG_CONFIG_HOME is unset.
QString settingsFile(const QString &home)
{
    return home + QStringLiteral("/.config/Halvex/Tavolux.conf");
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data supplies.
class TestApp : public QObject
{
    Q_OBJECT

private slots:
    void buildReportIsExact();
    void localeTable_data();
    void localeTable();
    void startupRecordsLocale_data();
    void startupRecordsLocale();
    void firstStartDefaults();
    void setThenReload();
    void wrongTypesLoadAsEmpty();
    void unusableDocumentsFolder();
    void applicationIconSizes();
    void shareOptionsRead_data();
    void shareOptionsRead();
};

void TestApp::buildReportIsExact()
{
    capturedMessages.clear();
    QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    DumpConfig();
    // The old handler returns before the comparisons, so that Qt Test's own messages are not
    // captured.
    qInstallMessageHandler(previous);

    // One entry per message, with tabs and trailing spaces counted. The last message is a lone
    // newline.
    const QStringList expected = {
        "APP_VERSION ",        "\t 20180202-1 ", "DSP ",
        "\t TYPE_SUNPLUSIT ",  "FUNCTION_OPTION ", "\t USE_UVC ",
        "\t ONE_RESOLUTION_SET ", "\t SUPPORT_8M ", "\t CUSTOM_VERSION ",
        "LANGUAGE_INTERFACE ", "\t MULTI_LANG ", "MODEL_NAME ",
        "\t QUILLON ",         "DEVICE_NAME ",   "\t KT7Z ",
        "PLATFORM ",           "\n",
    };
    QCOMPARE(capturedMessages.size(), 17);
    QCOMPARE(capturedMessages, expected);
}

void TestApp::localeTable_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("file");
    QTest::newRow("zh_TW") << "zh_TW" << "Orbiq_zh-tw.qm";
    QTest::newRow("fr_FR") << "fr_FR" << "Orbiq_fr.qm";
    QTest::newRow("ja_JP") << "ja_JP" << "Orbiq_ja.qm";
    QTest::newRow("de_DE") << "de_DE" << "Orbiq_de.qm";
    QTest::newRow("es_ES") << "es_ES" << "Orbiq_es.qm";
    QTest::newRow("ru_RU") << "ru_RU" << "Orbiq_ru.qm";
    // From here on the rows expect English. The whole name has to match, case included: a known
    // language with another country, such as fr_CA, does not get fr_FR's file, and neither does
    // "de_de" get that of de_DE.
    QTest::newRow("zh_CN") << "zh_CN" << "Orbiq_en.qm";
    QTest::newRow("zh_HK") << "zh_HK" << "Orbiq_en.qm";
    QTest::newRow("fr_CA") << "fr_CA" << "Orbiq_en.qm";
    QTest::newRow("de_AT") << "de_AT" << "Orbiq_en.qm";
    QTest::newRow("lower case") << "de_de" << "Orbiq_en.qm";
    QTest::newRow("en_US") << "en_US" << "Orbiq_en.qm";
    QTest::newRow("empty") << "" << "Orbiq_en.qm";
}

void TestApp::localeTable()
{
    QFETCH(QString, locale);
    QFETCH(QString, file);
    QCOMPARE(translationFileForLocale(locale), file);
    // Every file the table names is compiled into the program and loads.
    QTranslator translator;
    QVERIFY2(translator.load(file, QStringLiteral(":/translations")), qPrintable(file));
}

void TestApp::startupRecordsLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("stored");
    // The encoding suffix is not part of the stored name.
    QTest::newRow("German") << "de_DE.UTF-8" << "de_DE";
    QTest::newRow("Traditional Chinese") << "zh_TW.UTF-8" << "zh_TW";
    QTest::newRow("English fallback") << "en_US.UTF-8" << "en_US";
    // A fallback affects the translation, not the setting: the locale itself is stored, even with
    // no file of its own.
    QTest::newRow("Canadian French falls back") << "fr_CA.UTF-8" << "fr_CA";
}

void TestApp::startupRecordsLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, stored);
    QTemporaryDir home;
    const ProbeRun run = runProbe(home.path(), {"startup"}, locale);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.settings.value("language"), stored);
    QCOMPARE(run.settings.value("translator"), QStringLiteral("loaded"));
    // Written through to the settings file, not only kept in memory.
    QSettings file(settingsFile(home.path()), QSettings::IniFormat);
    QCOMPARE(file.value("language").toString(), stored);
}

void TestApp::firstStartDefaults()
{
    QTemporaryDir home;
    // Without arguments the probe neither records the locale nor calls a setter, so these are the
    // plain defaults; the language is "en" for that reason.
    const ProbeRun run = runProbe(home.path(), {});
    QCOMPARE(run.exitCode, 0);
    const QString base = home.path() + QStringLiteral("/Documents/Tavolux");
    QCOMPARE(run.settings.value("snapshotMode"), QStringLiteral("0"));
    QCOMPARE(run.settings.value("snapshotInterval"), QStringLiteral("0"));
    QCOMPARE(run.settings.value("snapshotPath"), base + QStringLiteral("/images"));
    QCOMPARE(run.settings.value("recordPath"), base + QStringLiteral("/videos"));
    QCOMPARE(run.settings.value("resolution"), QStringLiteral("1280x720"));
    QCOMPARE(run.settings.value("recordingResolution"), QStringLiteral("1280x720"));
    QCOMPARE(run.settings.value("language"), QStringLiteral("en"));
    QCOMPARE(run.settings.value("flicker"), QStringLiteral("0"));
    // The probe only reads its settings, yet both folders must exist afterwards.
    QVERIFY(QFileInfo(base + QStringLiteral("/images")).isDir());
    QVERIFY(QFileInfo(base + QStringLiteral("/videos")).isDir());
}

void TestApp::setThenReload()
{
    QTemporaryDir home;
    const ProbeRun first = runProbe(home.path(), {"set"});
    QCOMPARE(first.exitCode, 0);
    // The same run reads the new values at once ...
    QCOMPARE(first.settings.value("snapshotMode"), QStringLiteral("1"));
    QCOMPARE(first.settings.value("snapshotInterval"), QStringLiteral("300"));
    QCOMPARE(first.settings.value("snapshotPath"), QStringLiteral("/srv/snaps"));
    QCOMPARE(first.settings.value("resolution"), QStringLiteral("1920x1080"));
    QCOMPARE(first.settings.value("recordingResolution"), QStringLiteral("2048x1536"));
    QCOMPARE(first.settings.value("flicker"), QStringLiteral("2"));

    // ... and a restart loads them from the settings file.
    const ProbeRun second = runProbe(home.path(), {});
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(second.settings, first.settings);
}

void TestApp::wrongTypesLoadAsEmpty()
{
    QTemporaryDir home;
    // QFile does not create missing folders, so the settings folder is made before the file is
    // opened.
    QDir(home.path()).mkpath(QStringLiteral(".config/Halvex"));
    QFile file(settingsFile(home.path()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Each value has a form its setting does not expect: text for a number, a size for a path,
    // plain text or a rectangle for a size.
    file.write("[General]\n"
               "snapshotMode=often\n"
               "snapshotInterval=@Size(3 4)\n"
               "snapshotPath=@Size(1 2)\n"
               "recordPath=42\n"
               "resolution2=1920x1080\n"
               "recordingResolution2=@Rect(0 0 5 5)\n"
               "language=@ByteArray(\\0\\x1)\n"
               "flicker=-\n");
    // Closing flushes the text to disk before the probe reads it.
    file.close();

    const ProbeRun run = runProbe(home.path(), {});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.settings.value("snapshotMode"), QStringLiteral("0"));
    QCOMPARE(run.settings.value("snapshotInterval"), QStringLiteral("0"));
    QCOMPARE(run.settings.value("snapshotPath"), QString());
    // An INI file stores plain values as text, so 42 is still a valid string and comes back
    // unchanged.
    QCOMPARE(run.settings.value("recordPath"), QStringLiteral("42"));
    // This is how an invalid QSize prints. A stored value of the wrong type thus gives an empty
    // size, not the 1280x720 used when the key is absent.
    QCOMPARE(run.settings.value("resolution"), QStringLiteral("-1x-1"));
    QCOMPARE(run.settings.value("recordingResolution"), QStringLiteral("-1x-1"));
    QCOMPARE(run.settings.value("flicker"), QStringLiteral("0"));
}

void TestApp::unusableDocumentsFolder()
{
    // A plain file where the documents folder should be: nothing can be created in it, and the
    // store still loads and returns the default paths.
    QTemporaryDir home;
    QFile blocker(home.path() + QStringLiteral("/Documents"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const ProbeRun run = runProbe(home.path(), {"startup"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.settings.value("snapshotPath"),
             home.path() + QStringLiteral("/Documents/Tavolux/images"));
    // The default path is reported although no such folder could be made.
    QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/Documents/Tavolux")));
}

void TestApp::applicationIconSizes()
{
    const QIcon icon = applicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {48, 128, 256}) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        // Each size is a picture of its own with something drawn in its middle.
        const QImage picture = icon.pixmap(size, size).toImage();
        // QIcon does not enlarge a picture beyond its stored size, so an exact match shows that
        // one this large is there.
        QCOMPARE(picture.size(), QSize(size, size));
        // Samples the centre, for example pixel (24, 24) of the 48 pixel icon; a fully transparent
        // picture fails.
        QVERIFY(picture.pixelColor(size / 2, size / 2).alpha() > 0);
    }
}

void TestApp::shareOptionsRead_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("share");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("error");
    // Without a valid port option the port is 8090, also in the rows that expect an error.
    QTest::newRow("none") << QStringList{} << false << 8090 << false;
    QTest::newRow("share") << QStringList{"--share"} << true << 8090 << false;
    QTest::newRow("port") << QStringList{"--share-port", "9000"} << false << 9000 << false;
    // The port may follow as its own argument or after an equals sign, and the order of the
    // options does not matter.
    QTest::newRow("share and port") << QStringList{"--share-port=8095", "--share"} << true << 8095
                                    << false;
    QTest::newRow("other arguments") << QStringList{"-style", "fusion", "--share"} << true << 8090
                                     << false;
    // A bad port does not cancel --share: both the flag and the error are expected.
    QTest::newRow("port missing") << QStringList{"--share", "--share-port"} << true << 8090
                                  << true;
    QTest::newRow("port zero") << QStringList{"--share-port", "0"} << false << 8090 << true;
    // One more than a 16-bit port can hold; cut to 16 bits it would become 0.
    QTest::newRow("port too high") << QStringList{"--share-port=65536"} << false << 8090 << true;
    // Digits followed by a letter are refused as a whole, not read as 80.
    QTest::newRow("port not a number") << QStringList{"--share-port", "80a"} << false << 8090
                                       << true;
    QTest::newRow("highest port") << QStringList{"--share-port", "65535"} << false << 65535
                                  << false;
}

void TestApp::shareOptionsRead()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, share);
    QFETCH(int, port);
    QFETCH(bool, error);
    // The first argument is the program's name, as in a real command line.
    arguments.prepend(QStringLiteral("tavolux"));
    const ShareOptions options = shareOptions(arguments);
    QCOMPARE(options.share, share);
    // QCOMPARE needs the same type on both sides, hence the cast.
    QCOMPARE(int(options.port), port);
    QCOMPARE(!options.error.isEmpty(), error);
    // The message has to begin with the option it is about.
    if (error)
        QVERIFY(options.error.startsWith(QLatin1String("--share-port")));
}

TAVOLUX_TEST_MAIN(TestApp)
#include "test_app.moc"
