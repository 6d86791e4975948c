#pragma once

#include "sources/platform/gowned.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <list>
#include <map>
#include <string>

typedef struct _GMainContext GMainContext;
typedef struct _GSocket GSocket;
typedef struct _GSocketConnection GSocketConnection;
typedef struct _GSource GSource;
typedef struct _GObject GObject;

// One header that every answer of the sharing server carries.
struct ShareHeader
{
    const char *name;
    const char *value;
};

// The door of the sharing server: it listens, accepts every connection itself and reads each
// request's head before anything else may read from the connection. A request is handed on only
// when its request line carries the token, its method is GET or HEAD, it announces no body and
// its head is whole within HEAD_LIMIT bytes and HEAD_SECONDS; anything else is answered here
// (400, 403, 405, 408, 413, 414, 417, 431) and closed at once, without waiting for a byte more.
// The head is only peeked at, never taken off the socket, so the connection handed on reads it
// again from the start.
//
// No one on the network can take more than this door allows: at most CONNECTION_LIMIT
// connections at once, and never more than the open-file limit leaves free after
// DESCRIPTOR_RESERVE descriptors for the rest of the program (at that limit a newcomer closes
// the oldest connection not yet past its request line of the address that holds the most, and
// when every connection has shown the token the next ones wait in the listen backlog). Of the
// connections that have waited longer than a second without showing the token, at most
// WAITING_PER_ADDRESS per client address and WAITING_LIMIT in all are kept.
//
// Server thread only: every function, and the callbacks, run on the thread whose main context
// the gate was made with.
class ShareGate
{
public:
    static constexpr int CONNECTION_LIMIT = 1000;
    static constexpr int WAITING_LIMIT = 200;
    static constexpr int WAITING_PER_ADDRESS = 8;
    static constexpr int DESCRIPTOR_RESERVE = 256;
    static constexpr int LISTEN_BACKLOG = 1024;
    static constexpr int HEAD_SECONDS = 5;
    static constexpr int HEAD_LIMIT = 8192;
    static constexpr int REQUEST_LINE_LIMIT = 2048;

    // What every answer carries, the gate's refusals and the server's own answers alike.
    static const ShareHeader answerHeaders[];
    static const int answerHeaderCount;

    // What a request head says, as far as it has come.
    struct Verdict
    {
        enum Step
        {
            // More bytes are needed to decide.
            StepWait,
            // status is the answer; the connection closes after it.
            StepRefuse,
            // The head is whole and may be served.
            StepAdmit,
        };
        Step step = StepWait;
        int status = 0;
        // The request line was read and carried the token.
        bool tokenShown = false;
        QByteArray method;
        // The path of the request line, without its query, as sent.
        QByteArray path;
        bool http10 = false;
    };
    // Judges the first size bytes that a connection sent against token. Pure.
    static Verdict judge(const char *bytes, int size, const QByteArray &token);
    // The whole answer the gate sends for status (a body-less one for HEAD).
    static QByteArray refusal(int status, bool head);

    // Called with every admitted connection and its request; the gate keeps counting the
    // connection until it is finalized.
    using Admit = std::function<void(GSocketConnection *connection, const Verdict &request)>;

    ShareGate(GMainContext *context, const QByteArray &token, Admit admit);
    // Closes the listening sockets and every connection not yet handed on, and forgets the
    // connections that were.
    ~ShareGate();

    // Listens on every IPv4 and IPv6 address at port (0: one the system picks). False, with
    // why in error, when it cannot.
    bool listen(quint16 port, QString *error);
    quint16 port() const;
    // Closes the listening sockets and every waiting connection.
    void close();

    // The handed-on connection carries a picture stream: no deadline applies to it any more.
    void markStream(GSocketConnection *connection);

    // The connections counted now, and the most that the descriptors allow.
    int connectionCount() const;
    int budget() const;

private:
    struct Waiting;
    struct Handed;

    static int acceptReady(GSocket *, int, void *data);
    static int waitingReady(GSocket *, int, void *data);
    static int sweepDue(void *data);
    static int resumeDue(void *data);
    static void handedGone(void *data, GObject *finalized);

    void acceptAll(GSocket *listener);
    // Reads what the connection has sent so far and acts on it; false when the connection has
    // left the waiting list (answered, handed on or gone).
    // woken: called because the socket turned readable.
    bool advance(Waiting *waiting, bool woken = false);
    void showsToken(Waiting *waiting);
    void refuse(Waiting *waiting, int status, bool head);
    void drop(Waiting *waiting);
    void admit(Waiting *waiting, const Verdict &verdict);
    // Makes room for a newcomer: the oldest waiting connection of the address that holds the
    // most; false when none waits.
    bool evictOne();
    void sweep();
    void watchListeners(bool on);
    void pauseListening(int milliseconds);
    void armSweep();

    GMainContext *context;
    QByteArray token;
    Admit admitted;
    GObjectOwned<GSocket> listeners[2];
    GSourceAttached listenWatches[2];
    GSourceAttached sweepTimer;
    GSourceAttached resumeTimer;
    quint16 boundPort = 0;
    int descriptorBudget = 0;
    int softLimit = 0;
    std::list<Waiting *> waiting;
    std::list<Handed *> handed;
    // Waiting connections without the token, per client address.
    std::map<std::string, int> perAddress;
};
