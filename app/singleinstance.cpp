#include "app/singleinstance.h"

#include "app/logging.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const socketName = "tavolux.socket";
// The running copy's answer to a start it took over.
const char *const acknowledgement = "ok\n";
// How long a connection may take to arrive at all, in milliseconds.
constexpr int CONNECT_TIMEOUT = 2000;

// Whether path is a folder (not a link to one) of this user's that no one else may enter.
bool privateFolder(const QByteArray &path)
{
    struct stat status;
    if (::lstat(path.constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    // The socket file goes with the server, so that the next start finds no stale one.
    if (server)
        server->close();
}

QString SingleInstance::runtimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && privateFolder(runtime))
        return QFile::decodeName(runtime);
    const QString fallback =
        QDir::tempPath() + QStringLiteral("/tavolux-%1").arg(quint64(::geteuid()));
    const QByteArray path = QFile::encodeName(fallback);
    // A folder made by someone else, or a link, is never used; one of this user's that others
    // may enter is closed to them first.
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return QString();
    struct stat status;
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid())
        return QString();
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(path.constData(), S_IRWXU) != 0)
        return QString();
    return privateFolder(path) ? fallback : QString();
}

QString SingleInstance::socketPath()
{
    const QString folder = runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(socketName);
}

SingleInstance::Start SingleInstance::start(const QString &path)
{
    const QString socketFile = socketPath();
    if (socketFile.isEmpty()) {
        qCWarning(lcUi) << "no private runtime folder: this copy runs on its own";
        return StartAlone;
    }
    // Twice: a copy started at the same moment may have begun to listen in between.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(socketFile);
        if (socket.waitForConnected(CONNECT_TIMEOUT))
            return handOver(socket, path) ? StartHandedOver : StartNoAnswer;
        if (listen(socketFile))
            return StartFirst;
    }
    // Nobody listens on the socket that is there: a copy that was killed left it behind.
    QLocalServer::removeServer(socketFile);
    if (listen(socketFile))
        return StartFirst;
    qCWarning(lcUi) << "cannot listen on" << socketFile << ":" << server->errorString();
    return StartAlone;
}

bool SingleInstance::handOver(QLocalSocket &socket, const QString &path)
{
    // One line: the path percent-encoded, since a file name may hold a line break.
    socket.write(path.toUtf8().toPercentEncoding() + '\n');
    if (!socket.waitForBytesWritten(ANSWER_TIMEOUT))
        return false;
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(ANSWER_TIMEOUT))
            return false;
        answer += socket.readAll();
    }
    return answer == acknowledgement;
}

bool SingleInstance::listen(const QString &socketFile)
{
    if (!server) {
        server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server, &QLocalServer::newConnection, this, &SingleInstance::takeConnection);
    }
    return server->listen(socketFile);
}

void SingleInstance::takeConnection()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QLocalSocket> guarded(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, guarded] {
            if (!guarded || !guarded->canReadLine())
                return;
            const QString path =
                QString::fromUtf8(QByteArray::fromPercentEncoding(guarded->readLine().trimmed()));
            guarded->write(acknowledgement);
            guarded->flush();
            guarded->disconnectFromServer();
            emit activated(path);
        });
    }
}
