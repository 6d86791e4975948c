#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class ImageCanvas;
class OutputTap;
class ShareEncoder;
class ShareServer;

// Sharing as the presenter switches it on and off: the server, the encoder and the canvas whose
// processed pictures they carry, which follows the mode. GUI thread only.
class ShareSession : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DEFAULT_PORT = 8090;
    // The ports tried from the chosen one on: it and the next ones up to this many in all.
    static constexpr int PORT_SPAN = 10;

    // The encoder takes its pictures through tap, which the window's other outputs share; without
    // one the session makes a tap of its own.
    explicit ShareSession(QObject *parent = nullptr, OutputTap *tap = nullptr);
    // Stops sharing.
    ~ShareSession() override;

    // Starts sharing on the first free port from port on (0: any free port) with a new token;
    // false, with errorString(), when it could not. A running share is stopped first.
    bool start(quint16 port, int quality, int rate);
    // Stops sharing: no more pictures are taken, and every viewer's connection closes at once.
    void stop();
    bool isRunning() const;
    QString errorString() const;
    quint16 port() const;
    int viewerCount() const;

    // The address to open for each address of the machine while sharing, IPv4 first; empty
    // while stopped.
    QStringList addresses() const;
    // The address on this computer's loopback interface while sharing; empty while stopped.
    QString loopbackAddress() const;
    // The machine's addresses that another computer can reach: no loopback, no IPv6 link-local
    // address (a browser cannot open one without its interface); IPv4 first, else in the
    // system's order.
    static QList<QHostAddress> hostAddresses(const QList<QHostAddress> &all);
    // http://host:port/?t=token, an IPv6 host in brackets.
    static QString addressUrl(const QHostAddress &host, quint16 port, const QByteArray &token);

    // The canvas whose pictures are shared now (the current mode's); null for none.
    void setCanvas(ImageCanvas *canvas);
    ImageCanvas *sharedCanvas() const;

    // The port that starting from the share window tries first.
    quint16 preferredPort = DEFAULT_PORT;
    ShareServer *server = nullptr;
    ShareEncoder *encoder = nullptr;

signals:
    void runningChanged(bool running);
    // Queued from the server's thread.
    void viewerCountChanged(int count);

private:
    // Hands the canvas's pictures, the one it shows now first, to the encoder.
    void tapCanvas();
    // Hands the encoder what the canvas shows now (when anyone watches).
    void offerShown();
    // The server's viewer count, queued to the GUI thread.
    void viewersChanged(int count);

    // Guarded: the window may delete its canvases before this session.
    QPointer<ImageCanvas> canvas;
    // Guarded: the window may delete its tap before this session.
    QPointer<OutputTap> tap;
    QString lastError;
    // The viewer count last heard of.
    int viewersSeen = 0;
};
