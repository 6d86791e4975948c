#include "share/shareserver.h"

#include "share/sharetoken.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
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

const char contentSecurityPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob:; "
    "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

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
    GMainContext *context = nullptr;
    GMainLoop *loop = nullptr;
    std::thread thread;
    // ---
    SoupServer *server = nullptr;
    std::vector<Viewer *> viewers;
    // The newest picture as one whole part of the stream, and its number (0: none yet).
    GBytes *picture = nullptr;
    quint64 pictureNumber = 0;
    std::atomic<int> viewerCount{0};

    // A picture published but not yet taken over by the server's thread, and whether a
    // delivery has been queued to it. accepting is false while no server runs.
    std::mutex pendingLock;
    GBytes *pending = nullptr;
    bool deliveryQueued = false;
    bool accepting = false;
};

namespace {

// One browser reading the stream. Server thread only.
struct Viewer
{
    ShareServerState *state = nullptr;
    SoupServerMessage *message = nullptr;
    GSource *hangUpWatch = nullptr;
    quint64 sentNumber = 0;
    // A part is being written; the next one follows when it is done.
    bool writing = false;
};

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
    g_signal_handlers_disconnect_by_data(viewer->message, viewer);
    if (viewer->hangUpWatch) {
        g_source_destroy(viewer->hangUpWatch);
        g_source_unref(viewer->hangUpWatch);
    }
    g_object_unref(viewer->message);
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
    soup_message_body_append_bytes(soup_server_message_get_response_body(viewer->message),
                                   state->picture);
    if (unpause)
        soup_server_message_unpause(viewer->message);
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
        g_source_unref(viewer->hangUpWatch);
        viewer->hangUpWatch = nullptr;
        return G_SOURCE_REMOVE;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return G_SOURCE_CONTINUE;
    ShareServerState *state = viewer->state;
    // The browser is gone. The message is told that its body is complete, so that the server
    // writes its end into the closed socket, fails and lets the connection go.
    g_socket_shutdown(socket, TRUE, TRUE, nullptr);
    SoupServerMessage *message = SOUP_SERVER_MESSAGE(g_object_ref(viewer->message));
    const bool paused = !viewer->writing;
    forgetViewer(viewer);
    countViewers(state);
    soup_message_body_complete(soup_server_message_get_response_body(message));
    if (paused)
        soup_server_message_unpause(message);
    g_object_unref(message);
    return G_SOURCE_REMOVE;
}

void startStream(ShareServerState *state, SoupServerMessage *message)
{
    SoupMessageHeaders *headers = soup_server_message_get_response_headers(message);
    soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
    const QByteArray type =
        QByteArray("multipart/x-mixed-replace; boundary=") + ShareServer::BOUNDARY;
    soup_message_headers_replace(headers, "Content-Type", type.constData());
    if (std::strcmp(soup_server_message_get_method(message), "HEAD") == 0)
        return;
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
    soup_message_body_set_accumulate(soup_server_message_get_response_body(message), FALSE);

    auto *viewer = new Viewer;
    viewer->state = state;
    viewer->message = SOUP_SERVER_MESSAGE(g_object_ref(message));
    g_signal_connect(message, "wrote-chunk", G_CALLBACK(viewerWroteChunk), viewer);
    g_signal_connect(message, "finished", G_CALLBACK(viewerFinished), viewer);
    if (GSocket *socket = soup_server_message_get_socket(message)) {
        viewer->hangUpWatch =
            g_socket_create_source(socket, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), nullptr);
        g_source_set_callback(viewer->hangUpWatch, G_SOURCE_FUNC(viewerSocketReady), viewer,
                              nullptr);
        g_source_attach(viewer->hangUpWatch, state->context);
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

void handleRequest(SoupServer *, SoupServerMessage *message, const char *path, GHashTable *query,
                   gpointer data)
{
    auto *state = static_cast<ShareServerState *>(data);
    SoupMessageHeaders *headers = soup_server_message_get_response_headers(message);
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    soup_message_headers_replace(headers, "Content-Security-Policy", contentSecurityPolicy);
    soup_message_headers_replace(headers, "Referrer-Policy", "no-referrer");

    const auto *given =
        query ? static_cast<const char *>(g_hash_table_lookup(query, "t")) : nullptr;
    if (!given || !ShareToken::matches(QByteArray(given), state->token)) {
        answerText(message, SOUP_STATUS_FORBIDDEN, "Forbidden\n");
        return;
    }
    int page = -1;
    for (int i = 0; i < int(sizeof pageFiles / sizeof pageFiles[0]); ++i) {
        if (std::strcmp(path, pageFiles[i].path) == 0)
            page = i;
    }
    const bool stream = std::strcmp(path, streamPath) == 0;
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
        startStream(state, message);
        return;
    }
    soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
    soup_server_message_set_response(message, pageFiles[page].contentType, SOUP_MEMORY_COPY,
                                     state->pages[page].constData(),
                                     gsize(state->pages[page].size()));
}

// Server thread: takes over the newest published picture and sends it to every viewer that is
// waiting for one.
gboolean deliverPicture(gpointer data)
{
    auto *state = static_cast<ShareServerState *>(data);
    GBytes *picture;
    {
        std::lock_guard<std::mutex> locker(state->pendingLock);
        picture = state->pending;
        state->pending = nullptr;
        state->deliveryQueued = false;
    }
    if (!picture)
        return G_SOURCE_REMOVE;
    if (state->picture)
        g_bytes_unref(state->picture);
    state->picture = picture;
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
        if (GSocket *socket = soup_server_message_get_socket(viewer->message))
            g_socket_shutdown(socket, TRUE, TRUE, nullptr);
        forgetViewer(viewer);
    }
    if (hadViewers)
        countViewers(state);
    soup_server_disconnect(state->server);
    g_main_loop_quit(state->loop);
    return G_SOURCE_REMOVE;
}

// The server's thread: binds a port, tells the result through bound (the port, or 0 with the
// reason), then serves until shutDown().
void serve(ShareServerState *state, quint16 firstPort, quint16 lastPort,
           std::promise<std::pair<quint16, QString>> *bound)
{
    g_main_context_push_thread_default(state->context);
    state->server = soup_server_new("server-header", "Tavolux", nullptr);
    soup_server_add_handler(state->server, nullptr, handleRequest, state, nullptr);

    quint16 port = 0;
    QString error;
    for (quint32 candidate = firstPort; candidate <= lastPort; ++candidate) {
        GError *failure = nullptr;
        if (soup_server_listen_all(state->server, candidate, SoupServerListenOptions(0),
                                   &failure)) {
            GSList *uris = soup_server_get_uris(state->server);
            if (uris)
                port = quint16(g_uri_get_port(static_cast<GUri *>(uris->data)));
            g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
            break;
        }
        error = QString::fromUtf8(failure->message);
        g_error_free(failure);
        soup_server_disconnect(state->server);
    }
    bound->set_value({port, error});
    if (port != 0)
        g_main_loop_run(state->loop);

    for (Viewer *viewer : std::vector<Viewer *>(state->viewers))
        forgetViewer(viewer);
    g_object_unref(state->server);
    state->server = nullptr;
    if (state->picture)
        g_bytes_unref(state->picture);
    state->picture = nullptr;
    state->pictureNumber = 0;
    // Sources still queued (a late delivery) go with the context, never run.
    g_main_context_pop_thread_default(state->context);
}

// Waits for the serving thread to end, then lets its loop, context and token go.
void endServing(ShareServerState *state)
{
    state->thread.join();
    g_main_loop_unref(state->loop);
    g_main_context_unref(state->context);
    state->loop = nullptr;
    state->context = nullptr;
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

    state->context = g_main_context_new();
    state->loop = g_main_loop_new(state->context, FALSE);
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
        if (state->pending)
            g_bytes_unref(state->pending);
        state->pending = nullptr;
        state->deliveryQueued = false;
    }
    g_main_context_invoke(state->context, shutDown, state);
    endServing(state);
    boundPort = 0;
}

bool ShareServer::isRunning() const
{
    return state->context != nullptr;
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
    GBytes *bytes = g_bytes_new_take(part, size);

    std::lock_guard<std::mutex> locker(state->pendingLock);
    if (!state->accepting) {
        g_bytes_unref(bytes);
        return;
    }
    if (state->pending)
        g_bytes_unref(state->pending);
    state->pending = bytes;
    if (!state->deliveryQueued) {
        state->deliveryQueued = true;
        g_main_context_invoke(state->context, deliverPicture, state);
    }
}

int ShareServer::viewerCount() const
{
    return state->viewerCount;
}
