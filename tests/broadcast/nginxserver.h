#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private nginx with its RTMP module for one test: its own folder, its own configuration and
// free loopback ports, started and stopped by the test. The built-in configuration has two
// applications:
//   live     takes any stream;
//   guarded  takes only the stream named RIGHT_KEY (an on_publish check over HTTP).
// Or a configuration file of the README's, run on the private ports and folder instead of its
// own (see startFromFile()).
// GUI thread.
class NginxServer
{
public:
    static constexpr const char *RIGHT_KEY = "rightkey";

    NginxServer();
    ~NginxServer();

    // Whether this machine has nginx and its RTMP module; why not in reason.
    static bool available(QString *reason);

    // Writes the built-in configuration (once, on the first start) and starts nginx; true once
    // it listens on both ports.
    bool start();
    // Runs the configuration file at path with its ports 1935 and 8080, its HLS folder
    // /var/lib/tavolux-hls and its push to rtmp://relay.example.org/live turned into this
    // server's ports, its hlsFolder() and the live application at relayPort.
    bool startFromFile(const QString &path, quint16 relayPort = 0);
    // Stops nginx and waits for it to end; the ports are kept for the next start().
    void stop();
    bool isRunning() const { return process.state() != QProcess::NotRunning; }

    // The master process's id; 0 when it does not run.
    qint64 processId() const { return process.processId(); }
    quint16 rtmpPort() const { return rtmp; }
    quint16 httpPort() const { return http; }
    // rtmp://127.0.0.1:port/application
    QString address(const QString &application) const;
    // The folder that a configuration from a file writes its HLS files into.
    QString hlsFolder() const;
    // What nginx wrote to its error log.
    QString log() const;

    // A loopback TCP port that nothing listens on now.
    static quint16 freePort();

private:
    // What every configuration here begins with: the process in the foreground, its files in
    // the private folder.
    QString processSettings() const;
    QString httpSettings() const;
    bool launch(bool withHttp);

    QTemporaryDir folder;
    QProcess process;
    quint16 rtmp = 0;
    quint16 http = 0;
    bool configured = false;
};
