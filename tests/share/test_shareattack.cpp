// The running program, sharing its simulated camera, attacked over loopback as anyone on the
// network could: connections that never finish their head until the process's file table would
// be full, and request bodies far larger than its memory. Through each attack the program must
// live, take a snapshot, record a whole movie, answer without reading on and serve a viewer with
// the token.

#include "app/startup.h"
#include "share/sharegate.h"
#include "tests/record/moviecheck.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray wrongToken = "00000000000000000000000000000000";

// A descriptor of the test's own that closes with its owner.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : fd(fd) {}
    Descriptor(Descriptor &&other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int get() const { return fd; }

private:
    int fd;
};

// A connection to 127.0.0.1:port from the loopback address source, not blocking; invalid when
// the system refused one.
Descriptor connectFrom(quint16 port, quint32 source = INADDR_LOOPBACK)
{
    Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return socket;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(source);
    if (bind(socket.get(), reinterpret_cast<sockaddr *>(&local), sizeof local) != 0)
        return Descriptor();
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket.get(), reinterpret_cast<sockaddr *>(&remote), sizeof remote) != 0 &&
        errno != EINPROGRESS)
        return Descriptor();
    return socket;
}

bool waitFor(int fd, short events, int milliseconds)
{
    pollfd entry{fd, events, 0};
    return poll(&entry, 1, milliseconds) > 0 && (entry.revents & (events | POLLHUP | POLLERR));
}

// Writes all of data, waiting for room as long as milliseconds allow.
bool sendAll(int fd, const QByteArray &data, int milliseconds = 10000)
{
    for (int sent = 0; sent < data.size();) {
        if (!waitFor(fd, POLLOUT, milliseconds))
            return false;
        const ssize_t wrote = send(fd, data.constData() + sent, size_t(data.size() - sent),
                                   MSG_NOSIGNAL | MSG_DONTWAIT);
        if (wrote < 0 && errno != EAGAIN)
            return false;
        sent += int(std::max<ssize_t>(0, wrote));
    }
    return true;
}

// Whatever arrives until the peer closes or resets, or until milliseconds pass without a byte;
// closed says whether the peer ended the connection.
QByteArray readUntilClosed(int fd, bool *closed, int milliseconds = 20000)
{
    QByteArray got;
    *closed = false;
    while (waitFor(fd, POLLIN, milliseconds)) {
        char buffer[65536];
        const ssize_t read = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (read > 0) {
            got.append(buffer, int(read));
            continue;
        }
        if (read < 0 && errno == EAGAIN)
            continue;
        *closed = true;
        break;
    }
    return got;
}

int statusOf(const QByteArray &answer)
{
    return answer.startsWith("HTTP/1.") ? answer.mid(9, 3).toInt() : 0;
}

qint64 statusField(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

int openDescriptors(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

// The program with the simulated camera, sharing, driven through its standard input, with the
// open-file limit it is started with.
class Program : public QProcess
{
public:
    rlimit limit{};

    bool begin(QString *failure)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("PULSE_SERVER"),
                           QStringLiteral("unix:") + home.path() + QStringLiteral("/no-server"));
        setProcessEnvironment(environment);
        setProcessChannelMode(QProcess::SeparateChannels);
        start(QStringLiteral(TAVOLUX_SHARECONTROLLED),
              {QStringLiteral("--share"), QStringLiteral("--share-port"),
               QString::number(freePort())});
        if (!waitForStarted(20000)) {
            *failure = QStringLiteral("the program did not start");
            return false;
        }
        const QByteArray address = line("share: http://", 30000);
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral(":(\\d+)/\\?t=([0-9a-f]+)"))
                .match(QString::fromLatin1(address));
        if (!match.hasMatch()) {
            *failure =
                QStringLiteral("no address: ") + QString::fromLocal8Bit(readAllStandardError());
            return false;
        }
        port = quint16(match.captured(1).toInt());
        token = match.captured(2).toLatin1();
        write("folders\n");
        snapshots = QString::fromLocal8Bit(line("control: snapshots ").mid(19).trimmed());
        recordings = QString::fromLocal8Bit(line("control: recordings ").mid(20).trimmed());
        if (snapshots.isEmpty() || recordings.isEmpty()) {
            *failure = QStringLiteral("the program did not name its folders");
            return false;
        }
        // Snapshots and recordings need the camera streaming.
        QElapsedTimer waited;
        waited.start();
        while (command("camera", "camera") != "control: camera yes\n") {
            if (waited.elapsed() > 30000) {
                *failure = QStringLiteral("the simulated camera did not come");
                return false;
            }
            QTest::qWait(100);
        }
        return true;
    }

    // The next line of standard output that starts with prefix; empty when none came.
    QByteArray line(const QByteArray &prefix, int milliseconds = 20000)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            while (canReadLine()) {
                const QByteArray next = readLine();
                if (next.startsWith(prefix))
                    return next;
            }
            if (state() != QProcess::Running || waited.elapsed() > milliseconds)
                return QByteArray();
            waitForReadyRead(200);
        }
    }

    QByteArray command(const QByteArray &what, const QByteArray &reply)
    {
        write(what + '\n');
        return line("control: " + reply);
    }

    quint16 port = 0;
    QByteArray token;
    QString snapshots;
    QString recordings;
    QTemporaryDir home;

protected:
    void setupChildProcess() override { setrlimit(RLIMIT_NOFILE, &limit); }

private:
    static quint16 freePort()
    {
        Descriptor probe(::socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        bind(probe.get(), reinterpret_cast<sockaddr *>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(probe.get(), reinterpret_cast<sockaddr *>(&address), &size);
        return ntohs(address.sin_port);
    }
};

// Connections that send a part of a head, or nothing, and never finish it; each one the program
// closes is opened again, so that the program stays under attack until the attacker is deleted.
class HalfOpenAttack : public QObject
{
public:
    // With a token, every connection sends a request line with it and no more.
    HalfOpenAttack(quint16 port, int count, int addresses, const QByteArray &token)
        : port(port), addresses(addresses), token(token)
    {
        for (int i = 0; i < count; ++i)
            held.push_back(open(i));
        connect(&refresh, &QTimer::timeout, this, [this] { reopenClosed(); });
        refresh.start(100);
    }

    int opened = 0;

private:
    Descriptor open(int index)
    {
        // 127.0.0.2 onwards, a few connections each, or all from one address.
        const quint32 source =
            addresses <= 1 ? INADDR_LOOPBACK : (INADDR_LOOPBACK + 1 + quint32(index % addresses));
        Descriptor socket = connectFrom(port, source);
        if (socket.get() < 0)
            return socket;
        ++opened;
        static const QByteArray starts[] = {
            QByteArray(),
            QByteArray("GET /stream?t="),
            QByteArray("GET /?t=x HTTP/1.1\r\nHost: x\r\n"),
        };
        const QByteArray start = token.isEmpty()
                                     ? starts[index % 3]
                                     : "GET /stream?t=" + token + " HTTP/1.1\r\nHost: x\r\n";
        if (!start.isEmpty() && waitFor(socket.get(), POLLOUT, 2000))
            (void)send(socket.get(), start.constData(), size_t(start.size()), MSG_NOSIGNAL);
        return socket;
    }

    void reopenClosed()
    {
        for (size_t i = 0; i < held.size(); ++i) {
            pollfd entry{held[i].get(), POLLIN, 0};
            const bool gone = held[i].get() < 0 || (poll(&entry, 1, 0) > 0 &&
                                                    (entry.revents & (POLLIN | POLLHUP | POLLERR)));
            if (gone) {
                held[i] = Descriptor();
                held[i] = open(int(i));
            }
        }
    }

    quint16 port;
    int addresses;
    QByteArray token;
    std::vector<Descriptor> held;
    QTimer refresh;
};

// A viewer with the token: the head of the stream's answer and its first picture.
bool viewerIsServed(quint16 port, const QByteArray &token, QString *failure)
{
    Descriptor socket = connectFrom(port);
    if (socket.get() < 0 || !waitFor(socket.get(), POLLOUT, 20000)) {
        *failure = QStringLiteral("the viewer could not connect");
        return false;
    }
    if (!sendAll(socket.get(), "GET /stream?t=" + token + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) {
        *failure = QStringLiteral("the viewer could not ask");
        return false;
    }
    QByteArray got;
    while (!got.contains("Content-Type: image/jpeg") && waitFor(socket.get(), POLLIN, 20000)) {
        char buffer[16384];
        const ssize_t read = recv(socket.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (read == 0 || (read < 0 && errno != EAGAIN))
            break;
        if (read > 0)
            got.append(buffer, int(read));
    }
    if (statusOf(got) != 200 || !got.contains("Content-Type: image/jpeg")) {
        *failure = QStringLiteral("the viewer got: ") + QString::fromLatin1(got.left(200));
        return false;
    }
    return true;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestShareAttack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void halfOpenConnections_data();
    void halfOpenConnections();
    void bodyClaims_data();
    void bodyClaims();
};

void TestShareAttack::initTestCase()
{
    // The attacker holds more connections than the program may open.
    raiseOpenFileLimit();
    rlimit own{};
    getrlimit(RLIMIT_NOFILE, &own);
    if (own.rlim_cur < 2048)
        QSKIP("this process may not open the 2048 files the attacks need");
}

void TestShareAttack::halfOpenConnections_data()
{
    QTest::addColumn<int>("softLimit");
    QTest::addColumn<bool>("hardToo");
    QTest::addColumn<int>("addresses");
    QTest::addColumn<bool>("withToken");
    // The desktop's soft limit, which the program raises; and a hard limit it cannot. The last
    // row's connections show the token and then never finish their head, so that they are
    // held until the descriptors allow no more.
    QTest::newRow("soft limit 1024, one address") << 1024 << false << 1 << false;
    QTest::newRow("soft limit 1024, 220 addresses") << 1024 << false << 220 << false;
    QTest::newRow("hard limit 1024, one address") << 1024 << true << 1 << false;
    QTest::newRow("hard limit 1024, 220 addresses") << 1024 << true << 220 << false;
    QTest::newRow("hard limit 1024, token shown, head never ends") << 1024 << true << 220 << true;
}

void TestShareAttack::halfOpenConnections()
{
    QFETCH(int, softLimit);
    QFETCH(bool, hardToo);
    QFETCH(int, addresses);
    QFETCH(bool, withToken);
    REQUIRE_RECORDING_TOOLS(QStringList());

    Program program;
    rlimit own{};
    getrlimit(RLIMIT_NOFILE, &own);
    program.limit.rlim_cur = rlim_t(softLimit);
    program.limit.rlim_max = hardToo ? rlim_t(softLimit) : own.rlim_max;
    QString failure;
    QVERIFY2(program.begin(&failure), qPrintable(failure));
    QVERIFY(QDir().mkpath(program.snapshots));
    const QStringList snapshotsBefore = filesIn(program.snapshots);
    const QStringList recordingsBefore = filesIn(program.recordings);
    // At start the program took all that its hard limit allows.
    {
        rlimit now{};
        QCOMPARE(prlimit(pid_t(program.processId()), RLIMIT_NOFILE, nullptr, &now), 0);
        QCOMPARE(now.rlim_cur, program.limit.rlim_max);
    }

    HalfOpenAttack attack(program.port, 1100, addresses, withToken ? program.token : QByteArray());
    QVERIFY2(attack.opened >= 1000, qPrintable(QString::number(attack.opened)));
    // The server never takes the descriptors kept for the rest of the program.
    const int open = openDescriptors(program.processId());
    QVERIFY2(open <= softLimit - ShareGate::DESCRIPTOR_RESERVE + 16 || !hardToo,
             qPrintable(QStringLiteral("%1 descriptors open").arg(open)));

    QVERIFY2(viewerIsServed(program.port, program.token, &failure), qPrintable(failure));

    QCOMPARE(program.command("snapshot", "snapshot"), QByteArray("control: snapshot taken\n"));
    QStringList snapshots;
    QTRY_VERIFY_WITH_TIMEOUT(
        (snapshots = filesIn(program.snapshots)).size() > snapshotsBefore.size(), 30000);
    QString newSnapshot;
    for (const QString &name : snapshots) {
        if (!snapshotsBefore.contains(name))
            newSnapshot = QDir(program.snapshots).filePath(name);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!QImage(newSnapshot).isNull(), 30000);
    QCOMPARE(QImage(newSnapshot).size(), QSize(1280, 720));

    QCOMPARE(program.command("record", "recording"), QByteArray("control: recording\n"));
    QString movie;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString &name : filesIn(program.recordings)) {
                if (!recordingsBefore.contains(name))
                    movie = QDir(program.recordings).filePath(name);
            }
            return !movie.isEmpty() && QFileInfo(movie).size() > 0;
        }(),
        30000);
    // A second viewer while the recording runs, then the end of the recording.
    QVERIFY2(viewerIsServed(program.port, program.token, &failure), qPrintable(failure));
    QCOMPARE(program.command("record", "not recording"), QByteArray("control: not recording\n"));
    Movie found;
    QTRY_VERIFY_WITH_TIMEOUT((found = discover(movie)).readable, 60000);
    QVERIFY2(found.seconds > 0 && found.size == QSize(1280, 720), qPrintable(found.report));

    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(30000));
}

void TestShareAttack::bodyClaims_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<int>("status");
    // TOKEN stands for the current token.
    QTest::newRow("wrong token, 1.5 GB")
        << QByteArray("POST /?t=" + wrongToken +
                      " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1500000000\r\n\r\n")
        << false << 403;
    QTest::newRow("token, POST of 1.5 GB")
        << QByteArray("POST /?t=TOKEN HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                      "Content-Length: 1500000000\r\n\r\n")
        << false << 405;
    QTest::newRow("token, GET with 1.5 GB")
        << QByteArray("GET /stream?t=TOKEN HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                      "Content-Length: 1500000000\r\n\r\n")
        << false << 413;
    QTest::newRow("token, GET with chunks")
        << QByteArray("GET /?t=TOKEN HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                      "Transfer-Encoding: chunked\r\n\r\n")
        << true << 413;
}

void TestShareAttack::bodyClaims()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, chunked);
    QFETCH(int, status);

    Program program;
    getrlimit(RLIMIT_NOFILE, &program.limit);
    QString failure;
    QVERIFY2(program.begin(&failure), qPrintable(failure));
    head.replace("TOKEN", program.token);
    // The program settles with a viewer that has come and gone.
    QVERIFY2(viewerIsServed(program.port, program.token, &failure), qPrintable(failure));
    const qint64 pid = program.processId();
    const qint64 residentBefore = statusField(pid, "VmRSS:");
    // The peak starts anew where the system allows it; else the resident memory after is read.
    QFile refs(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    const bool peakReset = refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
    refs.close();

    Descriptor socket = connectFrom(program.port);
    QVERIFY(socket.get() >= 0 && waitFor(socket.get(), POLLOUT, 20000));
    QVERIFY(sendAll(socket.get(), head));
    // The body as fast as the connection takes it, until the answer comes or 1 MB is out.
    const QByteArray piece = chunked ? QByteArray("10000\r\n") + QByteArray(0x10000, 'x') + "\r\n"
                                     : QByteArray(0x10000, 'x');
    qint64 sent = 0;
    while (sent < 1000000 && !waitFor(socket.get(), POLLIN, 0)) {
        if (!waitFor(socket.get(), POLLOUT, 100))
            continue;
        const ssize_t wrote = send(socket.get(), piece.constData(), size_t(piece.size()),
                                   MSG_NOSIGNAL | MSG_DONTWAIT);
        if (wrote < 0 && errno != EAGAIN)
            break;
        sent += std::max<ssize_t>(0, wrote);
    }
    // No more is sent: a server that waits for the rest of the body never answers.
    bool closed = false;
    const QByteArray answer = readUntilClosed(socket.get(), &closed);
    QVERIFY2(statusOf(answer) == status, answer.left(200).constData());
    QVERIFY2(closed, "the program kept the connection open");
    QVERIFY(answer.contains("\r\nConnection: close\r\n"));
    QVERIFY(answer.contains("\r\nCache-Control: no-store\r\n"));
    if (status == 405)
        QVERIFY(answer.contains("\r\nAllow: GET, HEAD\r\n"));

    const qint64 peak = peakReset ? statusField(pid, "VmHWM:") : 0;
    const qint64 resident = statusField(pid, "VmRSS:");
    const qint64 grown = std::max(peak, resident) - residentBefore;
    QVERIFY2(grown < 20 * 1024, qPrintable(QStringLiteral("grew by %1 kB").arg(grown)));
    // The program still serves.
    QVERIFY2(viewerIsServed(program.port, program.token, &failure), qPrintable(failure));
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(30000));
}

TAVOLUX_TEST_MAIN(TestShareAttack)
#include "test_shareattack.moc"
