#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

struct ShareServerState;

// The HTTP server through which browsers on the local network watch the shared picture: the page,
// its script and style sheet, all compiled into the program, and the stream of pictures as
// multipart/x-mixed-replace. Every request must carry the token of the current start in its query
// ("?t=..."); without it the answer is 403, an unknown path 404, a method other than GET and HEAD
// 405. No file of the machine is ever served. Connections come in through a ShareGate, which
// accepts them, judges each head before the HTTP server reads a byte of it and keeps the
// connections within what the process can afford; every connection carries one request.
//
// The server runs on a thread of its own with its own GLib main context; the GUI thread starts
// and stops it, any thread publishes pictures. Every viewer is sent the same bytes of the newest
// picture as soon as it has taken the previous one, so that a viewer holds at most one picture
// and a slow one delays nobody; a viewer that disconnects is forgotten at once.
class ShareServer : public QObject
{
    Q_OBJECT

public:
    // The boundary between the pictures of the stream.
    static constexpr const char *BOUNDARY = "tavoluxpicture";

    explicit ShareServer(QObject *parent = nullptr);
    // Stops the server.
    ~ShareServer() override;

    // GUI thread. Makes a new token and listens on every address of the machine at the first
    // port of firstPort..lastPort that is free (firstPort 0: any free port the system picks).
    // False, with errorString() saying why, when no port could be bound or no token be made; a
    // running server is stopped first.
    bool start(quint16 firstPort, quint16 lastPort);
    // GUI thread. Closes every connection at once and ends the server's thread; the token is
    // void from now on.
    void stop();

    // GUI thread.
    bool isRunning() const;
    quint16 port() const;
    QByteArray token() const;
    QString errorString() const;

    // Any thread: jpeg is the newest picture, sent to every viewer ready for one. Ignored while
    // the server is stopped.
    void publish(const QByteArray &jpeg);
    // Any thread: the number of viewers of the stream now.
    int viewerCount() const;

signals:
    // The number of viewers changed; emitted on the server's thread.
    void viewerCountChanged(int count);

private:
    ShareServerState *state = nullptr;
    quint16 boundPort = 0;
    QString lastError;
};
