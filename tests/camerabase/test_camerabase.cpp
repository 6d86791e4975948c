/*
 * Tests the camera base class against a fake camera that answers its primitives from plain fields
 * and logs the calls in order. Each test builds a fresh fake, sets raw values or parameters, runs
 * operations of the base class and then checks the results, the log, or both. Parameter access has
 * two steps that share state: a write on one selector picks the identifier, and the next read or
 * write of the value acts on that identifier. The table-driven tests get their rows from the
 * function of the same name ending in _data.
 */
#include "sources/livesourcebase.h"
#include "tests/support/testenvironment.h"

#include <cstring>

namespace {

// A camera behind the ten primitives that records every call. Parameters live in a map; a read
// of one that is absent fails and writes nothing, as a stalled request does.
class RecordingCamera : public LiveSourceBase
{
public:
    RecordingCamera() : LiveSourceBase(nullptr) {}

    // One logged primitive call. The selector is 0 for calls other than property sets and gets,
    // and bytes is filled only for sets, so a brightness value has to be looked up in
    // brightnessSent.
    struct Call
    {
        QString what;
        unsigned long selector;
        QByteArray bytes;
    };

    // True by default, so a test that expects silence for lack of a connection must clear it.
    bool connected = true;
    short rawBrightness = 0;
    short rawMax = 0;
    short rawMin = 0;
    QMap<quint64, quint64> parameters;
    // Identifier that the next value read or write applies to. It stays in force until another
    // identifier is written.
    quint64 selected = 0;
    QVector<Call> calls;
    QVector<short> brightnessSent;

    bool running() const override { return connected; }
    // Logs the call before acting on it, then takes up to 8 bytes as a number in the machine's
    // byte order. Any selector other than the identifier's is treated as a value write and stored
    // under the selected identifier.
    int ksPropSet(unsigned long selector, void *data, unsigned long length) override
    {
        const QByteArray bytes(static_cast<const char *>(data), int(length));
        calls.push_back({QStringLiteral("set"), selector, bytes});
        // Starting from zero keeps the upper bytes defined when fewer than 8 bytes arrive.
        quint64 value = 0;
        std::memcpy(&value, data, qMin<size_t>(length, sizeof value));
        if (selector == XU_CONTROL_PARAM_ID)
            selected = value;
        else
            parameters[selected] = value;
        return int(length);
    }
    // The attempt is logged even when it fails, so tests that expect no traffic also catch failed
    // reads. On success at most 8 bytes are copied and the full length is returned; on failure the
    // caller's buffer is left as it was.
    int ksPropGet(unsigned long selector, void *data, unsigned long length) override
    {
        calls.push_back({QStringLiteral("get"), selector, {}});
        if (selector != XU_CONTROL_PARAM_VALUE || !parameters.contains(selected))
            return -9;
        const quint64 value = parameters.value(selected);
        std::memcpy(data, &value, qMin<size_t>(length, sizeof value));
        return int(length);
    }
    void uvcAutoFocus() override { calls.push_back({QStringLiteral("autoFocus"), 0, {}}); }
    short uvcGetBrightness() override
    {
        calls.push_back({QStringLiteral("getBrightness"), 0, {}});
        return rawBrightness;
    }
    // Does not change rawBrightness. A stepping loop that read the brightness again between
    // requests would therefore keep sending the same value instead of counting on.
    void uvcSetBrightness(short value) override
    {
        calls.push_back({QStringLiteral("setBrightness"), 0, {}});
        brightnessSent.push_back(value);
    }
    short uvcBrightnessMax() override
    {
        calls.push_back({QStringLiteral("brightnessMax"), 0, {}});
        return rawMax;
    }
    short uvcBrightnessMin() override
    {
        calls.push_back({QStringLiteral("brightnessMin"), 0, {}});
        return rawMin;
    }
    int flicker() override
    {
        calls.push_back({QStringLiteral("flicker"), 0, {}});
        return 0;
    }
    void setFlicker(int) override { calls.push_back({QStringLiteral("setFlicker"), 0, {}}); }

    QStringList names() const
    {
        QStringList result;
        for (const Call &call : calls)
            result << call.what;
        return result;
    }
};

// Turns hex text into raw bytes, so that expected payloads can contain zero bytes without being
// cut short as C strings.
QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

} // namespace

class TestCameraBase : public QObject
{
    Q_OBJECT

private slots:
    void brightnessLevels_data();
    void brightnessLevels();
    void brightnessStepsOneUnitAtATime_data();
    void brightnessStepsOneUnitAtATime();
    void parameterWritesOnTheWire_data();
    void parameterWritesOnTheWire();
    void zoomReadouts_data();
    void zoomReadouts();
    void failedReadGivesZero();
    void nothingSentWhileNotRunning();
    void macroModeSendsNothing();
};

// A level is 20 raw units, with the division truncating toward zero: -19 gives 0 where rounding
// down would give -1, and -41 gives -2.
void TestCameraBase::brightnessLevels_data()
{
    QTest::addColumn<short>("raw");
    QTest::addColumn<int>("level");
    QTest::newRow("-19 is level 0") << short(-19) << 0;
    QTest::newRow("-20 is level -1") << short(-20) << -1;
    QTest::newRow("-41 is level -2") << short(-41) << -2;
    QTest::newRow("39 is level 1") << short(39) << 1;
    QTest::newRow("40 is level 2") << short(40) << 2;
    QTest::newRow("0 is level 0") << short(0) << 0;
}

void TestCameraBase::brightnessLevels()
{
    QFETCH(short, raw);
    QFETCH(int, level);
    RecordingCamera camera;
    // The same raw number goes into all three fields because the current value, maximum and
    // minimum must share one conversion.
    camera.rawBrightness = raw;
    camera.rawMax = raw;
    camera.rawMin = raw;
    QCOMPARE(camera.brightness(), level);
    QCOMPARE(camera.brightnessMax(), level);
    QCOMPARE(camera.brightnessMin(), level);
}

void TestCameraBase::brightnessStepsOneUnitAtATime_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<short>("start");
    QTest::newRow("up from 100, past a maximum of 110") << true << short(100);
    QTest::newRow("down from 100") << false << short(100);
    QTest::newRow("down from -5, below zero") << false << short(-5);
}

// One press moves the brightness by 20 raw units, sent as 20 separate requests. Up from 100 must
// send 101 to 120, which runs past the maximum of 110 and so shows that nothing is clamped; down
// from -5 must send -6 to -25.
void TestCameraBase::brightnessStepsOneUnitAtATime()
{
    QFETCH(bool, up);
    QFETCH(short, start);
    RecordingCamera camera;
    camera.rawBrightness = start;
    camera.rawMax = 110;
    camera.rawMin = -110;
    if (up)
        camera.brightnessUp();
    else
        camera.brightnessDown();

    QVector<short> expected;
    for (int step = 1; step <= 20; ++step)
        expected << short(up ? start + step : start - step);
    QCOMPARE(camera.brightnessSent, expected);
    // The raw brightness is read once, before the first request, and the range never.
    QCOMPARE(camera.names().count(QStringLiteral("getBrightness")), 1);
    QCOMPARE(camera.names().first(), QStringLiteral("getBrightness"));
    QVERIFY(!camera.names().contains(QStringLiteral("brightnessMax")));
}

// Payloads are 8 bytes, least significant first: e803000000000000 is 0x03e8, or 1000, which the
// zoom readouts treat as a factor of 1.0.
void TestCameraBase::parameterWritesOnTheWire_data()
{
    // Qt Test stores a bare string literal as a QString, which is why the rows below match this
    // column's type.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<QByteArray>>("wire");
    // Each pair: the identifier on selector 19, then the value on selector 20.
    QTest::newRow("zoom reset") << "zoomReset"
                                << QList<QByteArray>{
                                       bytes("1a00007000000000"), bytes("0000000000000000"),
                                       bytes("1c00007000000000"), bytes("e803000000000000")};
    QTest::newRow("zoom in start")
        << "zoomInStart" << QList<QByteArray>{bytes("a100000100000000"), bytes("0100000000000000")};
    QTest::newRow("zoom in stop") << "zoomInStop"
                                  << QList<QByteArray>{bytes("a100000100000000"),
                                                       bytes("0000000000000000")};
    QTest::newRow("zoom out start")
        << "zoomOutStart"
        << QList<QByteArray>{bytes("a200000100000000"), bytes("0100000000000000")};
    QTest::newRow("zoom out stop")
        << "zoomOutStop" << QList<QByteArray>{bytes("a200000100000000"), bytes("0000000000000000")};
}

void TestCameraBase::parameterWritesOnTheWire()
{
    QFETCH(QString, operation);
    QFETCH(QList<QByteArray>, wire);
    RecordingCamera camera;
    // The last branch takes every name not listed before it, so a new row needs its own branch or
    // it will run zoomOutStop.
    if (operation == QLatin1String("zoomReset"))
        camera.zoomReset();
    else if (operation == QLatin1String("zoomInStart"))
        camera.zoomInStart();
    else if (operation == QLatin1String("zoomInStop"))
        camera.zoomInStop();
    else if (operation == QLatin1String("zoomOutStart"))
        camera.zoomOutStart();
    else
        camera.zoomOutStop();
    // Checked before the loop because a failed QCOMPARE leaves the function, which keeps the
    // indexing below within the log.
    QCOMPARE(camera.calls.size(), wire.size());
    for (int i = 0; i < wire.size(); ++i) {
        QCOMPARE(camera.calls[i].what, QStringLiteral("set"));
        // Even entries carry the identifier and odd ones the value. The ul suffix matches the
        // selector's type, as QCOMPARE wants both sides alike.
        QCOMPARE(camera.calls[i].selector, i % 2 == 0 ? 19ul : 20ul);
        QCOMPARE(camera.calls[i].bytes.toHex(), wire[i].toHex());
    }
}

// Digital zoom is the product of two factors held in thousandths: 2000 and 1500 give 2.0 * 1.5 =
// 3.0. Optical zoom is held in hundredths, so 45 reads as 0.45.
void TestCameraBase::zoomReadouts_data()
{
    QTest::addColumn<quint64>("digital");
    QTest::addColumn<quint64>("extra");
    QTest::addColumn<quint64>("optical");
    QTest::addColumn<double>("digitalPercent");
    QTest::addColumn<double>("opticalPercent");
    QTest::newRow("none") << quint64(1000) << quint64(1000) << quint64(0) << 1.0 << 0.0;
    QTest::newRow("2.0 by 1.5") << quint64(2000) << quint64(1500) << quint64(100) << 3.0 << 1.0;
    QTest::newRow("half way") << quint64(1000) << quint64(2000) << quint64(45) << 2.0 << 0.45;
}

void TestCameraBase::zoomReadouts()
{
    QFETCH(quint64, digital);
    QFETCH(quint64, extra);
    QFETCH(quint64, optical);
    QFETCH(double, digitalPercent);
    QFETCH(double, opticalPercent);
    RecordingCamera camera;
    camera.parameters[LiveSourceBase::PARAM_DIGITAL_ZOOM] = digital;
    camera.parameters[LiveSourceBase::PARAM_DIGITAL_ZOOM_EXTRA] = extra;
    camera.parameters[LiveSourceBase::PARAM_OPTICAL_ZOOM_PERCENT] = optical;

    // The log is examined before the optical readout, which would add its own calls to it.
    QCOMPARE(camera.digitalZoomPercent(), digitalPercent);
    // Digital zoom first, then the extra factor: identifier, read, identifier, read.
    QCOMPARE(camera.names(), (QStringList{"set", "get", "set", "get"}));
    QCOMPARE(camera.calls[0].bytes.toHex(), bytes("1c00007000000000").toHex());
    QCOMPARE(camera.calls[2].bytes.toHex(), bytes("1e00007000000000").toHex());
    QCOMPARE(camera.calls[1].selector, 20ul);

    QCOMPARE(camera.opticalZoomPercent(), opticalPercent);
}

// Only the digital zoom is present, so the optical reads fail. The successful read between them
// shows that a failure does not spoil the next request.
void TestCameraBase::failedReadGivesZero()
{
    RecordingCamera camera;
    camera.parameters[LiveSourceBase::PARAM_DIGITAL_ZOOM] = 1234;
    QCOMPARE(camera.getParam(LiveSourceBase::PARAM_OPTICAL_ZOOM_PERCENT), 0ul);
    QCOMPARE(camera.getParam(LiveSourceBase::PARAM_DIGITAL_ZOOM), 1234ul);
    QCOMPARE(camera.opticalZoomPercent(), 0.0);
}

void TestCameraBase::nothingSentWhileNotRunning()
{
    RecordingCamera camera;
    camera.connected = false;
    // Nonzero values throughout, so a getter that did reach the camera would show it: 100 would
    // read as level 5 and the optical zoom as 0.5, not 0.
    camera.rawBrightness = 100;
    camera.rawMax = 200;
    camera.rawMin = -200;
    camera.parameters[LiveSourceBase::PARAM_OPTICAL_ZOOM_PERCENT] = 50;
    camera.parameters[LiveSourceBase::PARAM_DIGITAL_ZOOM] = 2000;
    camera.parameters[LiveSourceBase::PARAM_DIGITAL_ZOOM_EXTRA] = 1000;

    camera.autoFocus();
    camera.brightnessUp();
    camera.brightnessDown();
    QCOMPARE(camera.brightness(), 0);
    QCOMPARE(camera.brightnessMax(), 0);
    QCOMPARE(camera.brightnessMin(), 0);
    camera.zoomInStart();
    camera.zoomInStop();
    camera.zoomOutStart();
    camera.zoomOutStop();
    camera.zoomReset();
    QCOMPARE(camera.opticalZoomPercent(), 0.0);
    QCOMPARE(camera.digitalZoomPercent(), 0.0);
    // Reads count as traffic too. On failure the message names the calls that got through.
    QVERIFY2(camera.calls.isEmpty(), qPrintable(camera.names().join(' ')));
}

// The camera is connected here, so the empty log comes from setMacroMode itself and not from the
// check for a running camera.
void TestCameraBase::macroModeSendsNothing()
{
    RecordingCamera camera;
    camera.setMacroMode(true);
    camera.setMacroMode(false);
    QVERIFY(camera.calls.isEmpty());
}

TAVOLUX_TEST_MAIN(TestCameraBase)
#include "test_camerabase.moc"
