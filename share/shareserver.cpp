#include "share/shareserver.h"

#include "share/sharegate.h"
#include "share/sharetoken.h"
#include "sources/platform/gowned.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/socket.h>

// GLib's headers use as a name the word that Qt defines as a macro; nothing below declares
// signals.
#undef signals
#include <libsoup/soup.h>

static void initSharePage()
{
    Q_INIT_RESOURCE(share);
}

namespace {

struct Viewer;

// One compiled-in file the server answers with.
struct PageFile
{
    const char *path;
    const char *resource;
    const char *contentType;
};

const PageFile pageFiles[] = {
    {"/", ":/share/index.html", "text/html; charset=utf-8"},
    {"/share.js", ":/share/share.js", "text/javascript; charset=utf-8"},
    {"/share.css", ":/share/share.css", "text/css; charset=utf-8"},
};

const char streamPath[] = "/stream";

QByteArray readPageFile(const char *resource)
{
    QFile file(QString::fromLatin1(resource));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

// Everything the server's thread works with. The fields above the line are written by the GUI
// thread only while no server thread runs; those below it belong to the server's thread, except
// the ones under pendingLock.
struct ShareServerState
{
    ShareServer *owner = nullptr;
    QByteArray token;
    // The page files, the page with the token filled in; indexed like pageFiles.
    QByteArray pages[sizeof pageFiles / sizeof pageFiles[0]];
    GMainContextOwned context;
    GMainLoopOwned loop;
    std::thread thread;
    // ---
    GObjectOwned<SoupServer> server;
    std::unique_ptr<ShareGate> gate;
    // The connection being handed to the server now, and what its request line asked.
    GSocketConnection *admitting = nullptr;
    const ShareGate::Verdict *admittingRequest = nullptr;
    std::vector<Viewer *> viewers;
    // The newest picture as one whole part of the stream, and its number (0: none yet).
    GBytesOwned picture;
    quint64 pictureNumber = 0;
    std::atomic<int> viewerCount{0};

    // A picture published but not yet taken over by the server's thread, and whether a
    // delivery has been queued to it. accepting is false while no server runs.
    std::mutex pendingLock;
    GBytesOwned pending;
    bool deliveryQueued = false;
    bool accepting = false;
};

namespace {

// One browser reading the stream. Server thread only.
struct Viewer
{
    ShareServerState *state = nullptr;
    GObjectOwned<SoupServerMessage> message;
    // Belongs to the message's connection.
    GSocket *socket = nullptr;
    GSourceAttached hangUpWatch;
    quint64 sentNumber = 0;
    // A part is being written; the next one follows when it is done.
    bool writing = false;
    // The stream runs in chunks (HTTP/1.1); an HTTP/1.0 stream runs plain until the close.
    bool chunked = true;
};

// What the gate read of a message's request, kept on the message.
struct Admitted
{
    GObjectOwned<GSocketConnection> connection;
    ShareGate::Verdict request;
};

const char admittedKey[] = "tavolux-admitted";

void freeAdmitted(gpointer data)
{
    delete static_cast<Admitted *>(data);
}

void countViewers(ShareServerState *state)
{
    const int count = int(state->viewers.size());
    state->viewerCount = count;
    emit state->owner->viewerCountChanged(count);
}

// Lets go of viewer: no more calls from its message, its socket or the stream.
void forgetViewer(Viewer *viewer)
{
    ShareServerState *state = viewer->state;
    g_signal_handlers_disconnect_by_data(viewer->message.get(), viewer);
    for (auto it = state->viewers.begin(); it != state->viewers.end(); ++it) {
        if (*it == viewer) {
            state->viewers.erase(it);
            break;
        }
    }
    delete viewer;
}

// Hands the newest picture to viewer's message; the message must be paused or in its
// wrote-chunk signal.
void sendNewest(Viewer *viewer, bool unpause)
{
    ShareServerState *state = viewer->state;
    viewer->writing = true;
    viewer->sentNumber = state->pictureNumber;
    soup_message_body_append_bytes(soup_server_message_get_response_body(viewer->message.get()),
                                   state->picture.get());
    if (unpause)
        soup_server_message_unpause(viewer->message.get());
}

void viewerWroteChunk(SoupServerMessage *, gpointer data)
{
    auto *viewer = static_cast<Viewer *>(data);
    if (viewer->sentNumber != viewer->state->pictureNumber)
        sendNewest(viewer, false);
    else
        viewer->writing = false; // the message pauses itself until the next picture
}

void viewerFinished(SoupServerMessage *, gpointer data)
{
    auto *viewer = static_cast<Viewer *>(data);
    ShareServerState *state = viewer->state;
    forgetViewer(viewer);
    countViewers(state);
}

// The viewer's socket turned readable: either the browser went away, or it sends something
// that this stream never reads.
gboolean viewerSocketReady(GSocket *socket, GIOCondition condition, gpointer data)
{
    auto *viewer = static_cast<Viewer *>(data);
    char byte;
    const gssize got = (condition & (G_IO_HUP | G_IO_ERR))
                           ? 0
                           : recv(g_socket_get_fd(socket), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got > 0) {
        // Not a hang-up: stop watching, the next write will tell.
        viewer->hangUpWatch.reset();
        return G_SOURCE_REMOVE;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return G_SOURCE_CONTINUE;
    ShareServerState *state = viewer->state;
    // The browser is gone. The message is told that its body is complete, so that the server
    // writes its end into the closed socket, fails and lets the connection go.
    g_socket_shutdown(socket, TRUE, TRUE, nullptr);
    const GObjectOwned<SoupServerMessage> message(
        SOUP_SERVER_MESSAGE(g_object_ref(viewer->message.get())));
    const bool paused = !viewer->writing;
    forgetViewer(viewer);
    countViewers(state);
    soup_message_body_complete(soup_server_message_get_response_body(message.get()));
    if (paused)
        soup_server_message_unpause(message.get());
    return G_SOURCE_REMOVE;
}

void startStream(ShareServerState *state, SoupServerMessage *message, const Admitted *admitted)
{
    SoupMessageHeaders *headers = soup_server_message_get_response_headers(message);
    soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
    const QByteArray type =
        QByteArray("multipart/x-mixed-replace; boundary=") + ShareServer::BOUNDARY;
    soup_message_headers_replace(headers, "Content-Type", type.constData());
    if (std::strcmp(soup_server_message_get_method(message), "HEAD") == 0)
        return;
    // An HTTP/1.0 browser knows no chunks: its stream simply runs until the connection closes.
    soup_message_headers_set_encoding(headers, admitted->request.http10 ? SOUP_ENCODING_EOF
                                                                        : SOUP_ENCODING_CHUNKED);
    soup_message_body_set_accumulate(soup_server_message_get_response_body(message), FALSE);

    auto *viewer = new Viewer;
    viewer->state = state;
    viewer->message.reset(SOUP_SERVER_MESSAGE(g_object_ref(message)));
    viewer->chunked = !admitted->request.http10;
    g_signal_connect(message, "wrote-chunk", G_CALLBACK(viewerWroteChunk), viewer);
    g_signal_connect(message, "finished", G_CALLBACK(viewerFinished), viewer);
    state->gate->markStream(admitted->connection.get());
    if (GSocket *socket = g_socket_connection_get_socket(admitted->connection.get())) {
        viewer->socket = socket;
        viewer->hangUpWatch.reset(
            g_socket_create_source(socket, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), nullptr));
        g_source_set_callback(viewer->hangUpWatch.get(), G_SOURCE_FUNC(viewerSocketReady), viewer,
                              nullptr);
        g_source_attach(viewer->hangUpWatch.get(), state->context.get());
    }
    state->viewers.push_back(viewer);
    countViewers(state);
    if (state->picture)
        sendNewest(viewer, false);
    else
        soup_server_message_pause(message);
}

void answerText(SoupServerMessage *message, guint status, const char *text)
{
    soup_server_message_set_status(message, status, nullptr);
    soup_server_message_set_response(message, "text/plain; charset=utf-8", SOUP_MEMORY_COPY, text,
                                     std::strlen(text));
}

void handleRequest(SoupServer *, SoupServerMessage *message, const char *, GHashTable *,
                   gpointer data)
{
    auto *state = static_cast<ShareServerState *>(data);
    SoupMessageHeaders *headers = soup_server_message_get_response_headers(message);
    for (int i = 0; i < ShareGate::answerHeaderCount; ++i)
        soup_message_headers_replace(headers, ShareGate::answerHeaders[i].name,
                                     ShareGate::answerHeaders[i].value);

    // Only what came through the gate, which has checked the token on the request line, is
    // served; the path is the one the gate read (libsoup leaves the query in the path of an
    // HTTP/1.0 request without a Host header).
    const auto *admitted =
        static_cast<const Admitted *>(g_object_get_data(G_OBJECT(message), admittedKey));
    if (!admitted) {
        answerText(message, SOUP_STATUS_FORBIDDEN, "Forbidden\n");
        return;
    }
    const QByteArray &path = admitted->request.path;
    int page = -1;
    for (int i = 0; i < int(sizeof pageFiles / sizeof pageFiles[0]); ++i) {
        if (path == pageFiles[i].path)
            page = i;
    }
    const bool stream = path == streamPath;
    if (page < 0 && !stream) {
        answerText(message, SOUP_STATUS_NOT_FOUND, "Not found\n");
        return;
    }
    const char *method = soup_server_message_get_method(message);
    if (std::strcmp(method, "GET") != 0 && std::strcmp(method, "HEAD") != 0) {
        soup_message_headers_replace(headers, "Allow", "GET, HEAD");
        answerText(message, SOUP_STATUS_METHOD_NOT_ALLOWED, "Method not allowed\n");
        return;
    }
    if (stream) {
        startStream(state, message, admitted);
        return;
    }
    soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
    soup_server_message_set_response(message, pageFiles[page].contentType, SOUP_MEMORY_COPY,
                                     state->pages[page].constData(),
                                     gsize(state->pages[page].size()));
}

// Server thread: the server starts reading a request; one handed on by the gate gets what the
// gate read of it.
void requestStarted(SoupServer *, SoupServerMessage *message, gpointer data)
{
    auto *state = static_cast<ShareServerState *>(data);
    if (!state->admitting)
        return;
    auto *admitted = new Admitted;
    admitted->connection.reset(G_SOCKET_CONNECTION(g_object_ref(state->admitting)));
    admitted->request = *state->admittingRequest;
    g_object_set_data_full(G_OBJECT(message), admittedKey, admitted, freeAdmitted);
    state->admitting = nullptr;
    state->admittingRequest = nullptr;
}

// Server thread: hands a connection whose head the gate has admitted to the HTTP server, which
// reads the head again from the start.
void handOn(ShareServerState *state, GSocketConnection *connection,
            const ShareGate::Verdict &request)
{
    GSocket *socket = g_socket_connection_get_socket(connection);
    const GObjectOwned<GSocketAddress> local(g_socket_get_local_address(socket, nullptr));
    const GObjectOwned<GSocketAddress> remote(g_socket_get_remote_address(socket, nullptr));
    state->admitting = connection;
    state->admittingRequest = &request;
    GErrorOwned failure;
    if (!local || !remote ||
        !soup_server_accept_iostream(state->server.get(), G_IO_STREAM(connection), local.get(),
                                     remote.get(), failure.out()))
        g_socket_close(socket, nullptr);
    state->admitting = nullptr;
    state->admittingRequest = nullptr;
}

// Server thread: takes over the newest published picture and sends it to every viewer that is
// waiting for one.
gboolean deliverPicture(gpointer data)
{
    auto *state = static_cast<ShareServerState *>(data);
    GBytesOwned picture;
    {
        std::lock_guard<std::mutex> locker(state->pendingLock);
        picture = std::move(state->pending);
        state->deliveryQueued = false;
    }
    if (!picture)
        return G_SOURCE_REMOVE;
    state->picture = std::move(picture);
    ++state->pictureNumber;
    for (Viewer *viewer : std::vector<Viewer *>(state->viewers)) {
        if (!viewer->writing)
            sendNewest(viewer, true);
    }
    return G_SOURCE_REMOVE;
}

// Server thread: lets go of every viewer, closes every connection and the listening sockets,
// and ends the loop.
gboolean shutDown(gpointer data)
{
    auto *state = static_cast<ShareServerState *>(data);
    const bool hadViewers = !state->viewers.empty();
    while (!state->viewers.empty()) {
        Viewer *viewer = state->viewers.back();
        if (viewer->socket) {
            // A viewer between two pictures is told that sharing has ended, so that its page
            // does not wait for the stream to come back: a last part of plain text (and, in a
            // chunked stream, the body's end), written as the stream's own bytes.
            // A viewer still waiting for its first picture has had nothing written yet, not even
            // the answer's head: it gets a whole answer of its own that says the same.
            const QByteArray part = QByteArray("--") + ShareServer::BOUNDARY +
                                    "\r\nContent-Type: text/plain\r\nContent-Length: 5"
                                    "\r\n\r\nended\r\n";
            QByteArray bytes;
            if (viewer->sentNumber > 0 && !viewer->writing) {
                bytes = viewer->chunked ? QByteArray::number(part.size(), 16) + "\r\n" + part +
                                              "\r\n0\r\n\r\n"
                                        : part;
            } else if (viewer->sentNumber == 0 && !viewer->writing) {
                bytes = QByteArray(viewer->chunked ? "HTTP/1.1" : "HTTP/1.0") +
                        " 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=" +
                        ShareServer::BOUNDARY + "\r\n";
                for (int i = 0; i < ShareGate::answerHeaderCount; ++i)
                    bytes += QByteArray(ShareGate::answerHeaders[i].name) + ": " +
                             ShareGate::answerHeaders[i].value + "\r\n";
                bytes += "\r\n" + part;
            }
            if (!bytes.isEmpty())
                g_socket_send(viewer->socket, bytes.constData(), gsize(bytes.size()), nullptr,
                              nullptr);
            g_socket_shutdown(viewer->socket, TRUE, TRUE, nullptr);
        }
        forgetViewer(viewer);
    }
    if (hadViewers)
        countViewers(state);
    state->gate->close();
    soup_server_disconnect(state->server.get());
    g_main_loop_quit(state->loop.get());
    return G_SOURCE_REMOVE;
}

// The server's thread: binds a port, tells the result through bound (the port, or 0 with the
// reason), then serves until shutDown().
void serve(ShareServerState *state, quint16 firstPort, quint16 lastPort,
           std::promise<std::pair<quint16, QString>> *bound)
{
    g_main_context_push_thread_default(state->context.get());
    state->server.reset(SOUP_SERVER(soup_server_new("server-header", "Tavolux", nullptr)));
    soup_server_add_handler(state->server.get(), nullptr, handleRequest, state, nullptr);
    g_signal_connect(state->server.get(), "request-started", G_CALLBACK(requestStarted), state);
    state->gate = std::make_unique<ShareGate>(
        state->context.get(), state->token,
        [state](GSocketConnection *connection, const ShareGate::Verdict &request) {
            handOn(state, connection, request);
        });

    quint16 port = 0;
    QString error;
    for (quint32 candidate = firstPort; candidate <= lastPort; ++candidate) {
        if (state->gate->listen(quint16(candidate), &error)) {
            port = state->gate->port();
            break;
        }
    }
    bound->set_value({port, error});
    if (port != 0)
        g_main_loop_run(state->loop.get());

    for (Viewer *viewer : std::vector<Viewer *>(state->viewers))
        forgetViewer(viewer);
    state->gate->close();
    soup_server_disconnect(state->server.get());
    state->server.reset();
    state->gate.reset();
    state->picture.reset();
    state->pictureNumber = 0;
    // Sources still queued (a late delivery) go with the context, never run.
    g_main_context_pop_thread_default(state->context.get());
}

// Waits for the serving thread to end, then lets its loop, context and token go.
void endServing(ShareServerState *state)
{
    state->thread.join();
    state->loop.reset();
    state->context.reset();
    state->token.clear();
}

} // namespace

ShareServer::ShareServer(QObject *parent) : QObject(parent), state(new ShareServerState)
{
    initSharePage();
    state->owner = this;
}

ShareServer::~ShareServer()
{
    stop();
    delete state;
}

bool ShareServer::start(quint16 firstPort, quint16 lastPort)
{
    stop();
    lastError.clear();
    const QByteArray token = ShareToken::generate();
    if (token.isEmpty()) {
        lastError = tr("The system's random source cannot be read.");
        return false;
    }
    state->token = token;
    for (int i = 0; i < int(sizeof pageFiles / sizeof pageFiles[0]); ++i)
        state->pages[i] = readPageFile(pageFiles[i].resource);
    state->pages[0].replace("@TOKEN@", token);

    state->context.reset(g_main_context_new());
    state->loop.reset(g_main_loop_new(state->context.get(), FALSE));
    std::promise<std::pair<quint16, QString>> bound;
    std::future<std::pair<quint16, QString>> result = bound.get_future();
    state->thread = std::thread(serve, state, firstPort, firstPort == 0 ? 0 : lastPort, &bound);
    const std::pair<quint16, QString> outcome = result.get();
    if (outcome.first == 0) {
        endServing(state);
        lastError = firstPort == lastPort || firstPort == 0
                        ? tr("Port %1 is in use: %2").arg(firstPort).arg(outcome.second)
                        : tr("Ports %1 to %2 are all in use.").arg(firstPort).arg(lastPort);
        return false;
    }
    boundPort = outcome.first;
    std::lock_guard<std::mutex> locker(state->pendingLock);
    state->accepting = true;
    return true;
}

void ShareServer::stop()
{
    if (!state->context)
        return;
    {
        std::lock_guard<std::mutex> locker(state->pendingLock);
        state->accepting = false;
        state->pending.reset();
        state->deliveryQueued = false;
    }
    g_main_context_invoke(state->context.get(), shutDown, state);
    endServing(state);
    boundPort = 0;
}

bool ShareServer::isRunning() const
{
    return bool(state->context);
}

quint16 ShareServer::port() const
{
    return boundPort;
}

QByteArray ShareServer::token() const
{
    return state->token;
}

QString ShareServer::errorString() const
{
    return lastError;
}

void ShareServer::publish(const QByteArray &jpeg)
{
    const QByteArray head =
        QByteArray("--") + BOUNDARY +
        "\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(jpeg.size()) +
        "\r\n\r\n";
    const gsize size = gsize(head.size()) + gsize(jpeg.size()) + 2;
    auto *part = static_cast<char *>(g_malloc(size));
    std::memcpy(part, head.constData(), size_t(head.size()));
    std::memcpy(part + head.size(), jpeg.constData(), size_t(jpeg.size()));
    std::memcpy(part + head.size() + jpeg.size(), "\r\n", 2);
    GBytesOwned bytes(g_bytes_new_take(part, size));

    std::lock_guard<std::mutex> locker(state->pendingLock);
    if (!state->accepting)
        return;
    state->pending = std::move(bytes);
    if (!state->deliveryQueued) {
        state->deliveryQueued = true;
        g_main_context_invoke(state->context.get(), deliverPicture, state);
    }
}

int ShareServer::viewerCount() const
{
    return state->viewerCount;
}
