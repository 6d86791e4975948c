#include "nginxserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

namespace {

const char *const rtmpModule = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

bool listens(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(500);
}

} // namespace

NginxServer::NginxServer()
{
    process.setProcessChannelMode(QProcess::MergedChannels);
}

NginxServer::~NginxServer()
{
    stop();
}

bool NginxServer::available(QString *reason)
{
    if (QStandardPaths::findExecutable(QStringLiteral("nginx"), {"/usr/sbin", "/usr/bin"})
            .isEmpty()) {
        *reason = QStringLiteral("nginx is not installed (Debian package nginx-light)");
        return false;
    }
    if (!QFileInfo::exists(QLatin1String(rtmpModule))) {
        *reason = QStringLiteral("nginx's RTMP module is not installed (libnginx-mod-rtmp)");
        return false;
    }
    return true;
}

quint16 NginxServer::freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString NginxServer::address(const QString &application) const
{
    return QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(rtmp).arg(application);
}

QString NginxServer::hlsFolder() const
{
    return folder.filePath(QStringLiteral("hls"));
}

QString NginxServer::log() const
{
    QFile file(folder.filePath(QStringLiteral("error.log")));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

QString NginxServer::processSettings() const
{
    QString settings = QStringLiteral("daemon off;\n"
                                      "pid %1/nginx.pid;\n"
                                      "error_log %1/error.log info;\n")
                           .arg(folder.path());
    // As root, nginx's workers would run as nobody, who cannot enter the private folder.
    if (::geteuid() == 0)
        settings += QStringLiteral("user root;\n");
    return settings;
}

QString NginxServer::httpSettings() const
{
    return QStringLiteral("  access_log off;\n"
                          "  client_body_temp_path %1/temp; proxy_temp_path %1/temp;\n"
                          "  fastcgi_temp_path %1/temp; uwsgi_temp_path %1/temp;\n"
                          "  scgi_temp_path %1/temp;\n")
        .arg(folder.path());
}

bool NginxServer::start()
{
    if (!configured) {
        if (!folder.isValid())
            return false;
        rtmp = freePort();
        http = freePort();
        QDir(folder.path()).mkpath(QStringLiteral("temp"));
        const QString config =
            QStringLiteral("load_module %1;\n").arg(QLatin1String(rtmpModule)) + processSettings() +
            QStringLiteral("worker_processes 1;\n"
                           "events { worker_connections 128; }\n"
                           "http {\n") +
            httpSettings() +
            QStringLiteral(
                "  server {\n"
                "    listen 127.0.0.1:%1;\n"
                "    location /publish { if ($arg_name = \"%3\") { return 204; } return 403; }\n"
                "  }\n"
                "}\n"
                "rtmp {\n"
                "  server {\n"
                "    listen 127.0.0.1:%2;\n"
                "    notify_method get;\n"
                "    application live { live on; wait_key on; }\n"
                "    application guarded {\n"
                "      live on; wait_key on;\n"
                "      on_publish http://127.0.0.1:%1/publish;\n"
                "    }\n"
                "  }\n"
                "}\n")
                .arg(http)
                .arg(rtmp)
                .arg(QLatin1String(RIGHT_KEY));
        QFile file(folder.filePath(QStringLiteral("nginx.conf")));
        if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
            return false;
        configured = true;
    }
    return launch(true);
}

bool NginxServer::startFromFile(const QString &path, quint16 relayPort)
{
    if (!configured) {
        QFile source(path);
        if (!folder.isValid() || !source.open(QIODevice::ReadOnly))
            return false;
        QString config = QString::fromUtf8(source.readAll());
        rtmp = freePort();
        http = config.contains(QLatin1String("listen 8080;")) ? freePort() : 0;
        QDir(folder.path()).mkpath(QStringLiteral("hls"));
        QDir(folder.path()).mkpath(QStringLiteral("temp"));
        config.replace(QLatin1String("listen 1935;"),
                       QStringLiteral("listen 127.0.0.1:%1;").arg(rtmp));
        config.replace(QLatin1String("listen 8080;"),
                       QStringLiteral("listen 127.0.0.1:%1;").arg(http));
        config.replace(QLatin1String("/var/lib/tavolux-hls"), hlsFolder());
        config.replace(QLatin1String("rtmp://relay.example.org/live"),
                       QStringLiteral("rtmp://127.0.0.1:%1/live").arg(relayPort));
        config.replace(QLatin1String("worker_processes auto;"),
                       QStringLiteral("worker_processes 1;\n") + processSettings());
        config.replace(QLatin1String("http {\n"), QStringLiteral("http {\n") + httpSettings());
        QFile file(folder.filePath(QStringLiteral("nginx.conf")));
        if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
            return false;
        configured = true;
    }
    return launch(http != 0);
}

bool NginxServer::launch(bool withHttp)
{
    process.start(
        QStandardPaths::findExecutable(QStringLiteral("nginx"), {"/usr/sbin", "/usr/bin"}),
        {QStringLiteral("-p"), folder.path(), QStringLiteral("-c"),
         folder.filePath(QStringLiteral("nginx.conf")), QStringLiteral("-e"),
         folder.filePath(QStringLiteral("error.log"))});
    if (!process.waitForStarted(10000))
        return false;
    // nginx listens within moments; the deadline only bounds a server that never does.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (process.state() == QProcess::NotRunning)
            return false;
        if (listens(rtmp) && (!withHttp || listens(http)))
            return true;
        QThread::msleep(50);
    }
    return false;
}

void NginxServer::stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}
