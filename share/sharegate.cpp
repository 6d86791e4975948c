#include "share/sharegate.h"

#include "app/logging.h"
#include "share/sharetoken.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

// GLib's headers use as a name the word that Qt defines as a macro; nothing below declares
// signals.
#undef signals
#include <gio/gio.h>

namespace {

const gint64 microsecondsPerSecond = 1000000;
// How often waiting connections are looked at for their deadlines.
const guint sweepMilliseconds = 250;
// How long accepting rests when the system has no descriptor to give.
const int restMilliseconds = 100;
// What a refused connection may already have sent that is thrown away before it closes, so
// that the close does not turn into a reset that would lose the answer.
const int drainLimit = 64 * 1024;

struct Status
{
    int code;
    const char *reason;
    const char *text;
};

const Status statuses[] = {
    {400, "Bad Request", "Bad request\n"},
    {403, "Forbidden", "Forbidden\n"},
    {405, "Method Not Allowed", "Method not allowed\n"},
    {408, "Request Timeout", "Request timeout\n"},
    {413, "Payload Too Large", "A request has no body here\n"},
    {414, "URI Too Long", "URI too long\n"},
    {417, "Expectation Failed", "Expectation failed\n"},
    {431, "Request Header Fields Too Large", "Request header fields too large\n"},
};

bool isMethodCharacter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Control characters have no place in a head, the line ends and tabs aside.
bool isControl(unsigned char c)
{
    return (c < 0x20 && c != '\t') || c == 0x7f;
}

// The value of the query's parameter t, as sent; null when it has none.
QByteArray tokenOf(const QByteArray &query)
{
    for (const QByteArray &pair : query.split('&')) {
        if (pair.startsWith("t="))
            return pair.mid(2);
    }
    return QByteArray();
}

ShareGate::Verdict refused(int status, bool tokenShown = false,
                           const QByteArray &method = QByteArray())
{
    ShareGate::Verdict verdict;
    verdict.method = method;
    verdict.step = ShareGate::Verdict::StepRefuse;
    verdict.status = status;
    verdict.tokenShown = tokenShown;
    return verdict;
}

int countOpenDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

} // namespace

const ShareHeader ShareGate::answerHeaders[] = {
    {"Cache-Control", "no-store"},
    {"X-Content-Type-Options", "nosniff"},
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob:; "
     "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
    {"Referrer-Policy", "no-referrer"},
    {"Connection", "close"},
};
const int ShareGate::answerHeaderCount = int(sizeof answerHeaders / sizeof answerHeaders[0]);

// A connection whose head is not yet whole. Its bytes stay on the socket.
struct ShareGate::Waiting
{
    ShareGate *gate = nullptr;
    GObjectOwned<GSocket> socket;
    GSourceAttached readable;
    std::string address;
    gint64 acceptedAt = 0;
    bool tokenShown = false;
    // The bytes peeked at last time.
    int seen = 0;
    std::list<Waiting *>::iterator at;
};

// A connection handed on, counted until it is finalized.
struct ShareGate::Handed
{
    ShareGate *gate = nullptr;
    // Not owned: the server holds it, and a weak reference tells when it goes.
    GSocketConnection *connection = nullptr;
    gint64 handedAt = 0;
    bool stream = false;
    bool shut = false;
    std::list<Handed *>::iterator at;
};

ShareGate::Verdict ShareGate::judge(const char *bytes, int size, const QByteArray &token)
{
    const QByteArray head = QByteArray::fromRawData(bytes, size);
    const int lineEnd = head.indexOf('\n');
    if (lineEnd < 0) {
        // Anything but a method's capitals before the first space is no HTTP request.
        for (int i = 0; i < size && bytes[i] != ' '; ++i) {
            if (!isMethodCharacter(bytes[i]))
                return refused(400);
        }
        return size >= REQUEST_LINE_LIMIT ? refused(414) : Verdict();
    }
    if (lineEnd >= REQUEST_LINE_LIMIT)
        return refused(414);
    QByteArray line = head.left(lineEnd);
    if (line.endsWith('\r'))
        line.chop(1);
    for (char c : line) {
        if (isControl(static_cast<unsigned char>(c)))
            return refused(400);
    }
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || parts.at(0).isEmpty() ||
        !std::all_of(parts.at(0).begin(), parts.at(0).end(), isMethodCharacter) ||
        !parts.at(1).startsWith('/'))
        return refused(400);
    const QByteArray &version = parts.at(2);
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return refused(400);

    const QByteArray &method = parts.at(0);
    const QByteArray &target = parts.at(1);
    const int queryAt = target.indexOf('?');
    const QByteArray given = queryAt < 0 ? QByteArray() : tokenOf(target.mid(queryAt + 1));
    if (!ShareToken::matches(given, token))
        return refused(403, false, method);
    if (method != "GET" && method != "HEAD")
        return refused(405, true, method);

    Verdict verdict;
    verdict.tokenShown = true;
    verdict.method = method;
    verdict.path = queryAt < 0 ? target : target.left(queryAt);
    verdict.http10 = version == "HTTP/1.0";

    // The header lines up to the empty one that ends the head.
    bool hasHost = false;
    QByteArray length;
    int from = lineEnd + 1;
    for (;;) {
        const int end = head.indexOf('\n', from);
        if (end < 0)
            return size >= HEAD_LIMIT ? refused(431, true, method) : verdict;
        if (end >= HEAD_LIMIT)
            return refused(431, true, method);
        QByteArray field = head.mid(from, end - from);
        from = end + 1;
        if (field.endsWith('\r'))
            field.chop(1);
        if (field.isEmpty())
            break;
        for (char c : field) {
            if (isControl(static_cast<unsigned char>(c)))
                return refused(400, true, method);
        }
        const int colon = field.indexOf(':');
        // No name, a space before the colon or a folded line: not a header this server reads.
        if (colon <= 0 || field.at(0) == ' ' || field.at(0) == '\t' || field.at(colon - 1) == ' ' ||
            field.at(colon - 1) == '\t')
            return refused(400, true, method);
        const QByteArray name = field.left(colon).toLower();
        const QByteArray value = field.mid(colon + 1).trimmed();
        if (name == "content-length") {
            for (const QByteArray &item : value.split(',')) {
                const QByteArray number = item.trimmed();
                if (number.isEmpty() || !std::all_of(number.begin(), number.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; }))
                    return refused(400, true, method);
                if (!length.isNull() && length != number)
                    return refused(400, true, method);
                length = number;
            }
        } else if (name == "transfer-encoding") {
            return refused(413, true, method);
        } else if (name == "expect") {
            return refused(417, true, method);
        } else if (name == "host") {
            if (hasHost || value.contains('/'))
                return refused(400, true, method);
            hasHost = true;
        }
    }
    if (!length.isNull() &&
        std::any_of(length.begin(), length.end(), [](char c) { return c != '0'; }))
        return refused(413, true, method);
    if (!hasHost && !verdict.http10)
        return refused(400, true, method);
    verdict.step = Verdict::StepAdmit;
    return verdict;
}

QByteArray ShareGate::refusal(int status, bool head)
{
    const Status *found = &statuses[0];
    for (const Status &entry : statuses) {
        if (entry.code == status)
            found = &entry;
    }
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(found->code) + ' ' + found->reason +
                        "\r\nServer: Tavolux\r\nContent-Type: text/plain; charset=utf-8\r\n"
                        "Content-Length: " +
                        QByteArray::number(int(std::strlen(found->text))) + "\r\n";
    for (const ShareHeader &header : answerHeaders)
        answer += QByteArray(header.name) + ": " + header.value + "\r\n";
    if (found->code == 405)
        answer += "Allow: GET, HEAD\r\n";
    answer += "\r\n";
    if (!head)
        answer += found->text;
    return answer;
}

ShareGate::ShareGate(GMainContext *context, const QByteArray &token, Admit admit)
    : context(context), token(token), admitted(std::move(admit))
{
    // What this process may open, less what it has open now and the reserve that stays for
    // the rest of the program (snapshots, recordings, the microphone, the camera).
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    softLimit =
        limit.rlim_cur == RLIM_INFINITY ? 1 << 20 : int(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
    descriptorBudget = std::max(
        0, std::min(CONNECTION_LIMIT, softLimit - countOpenDescriptors() - DESCRIPTOR_RESERVE));
    qCDebug(lcShare) << "sharing takes at most" << descriptorBudget << "connections";
}

ShareGate::~ShareGate()
{
    close();
    for (Handed *record : handed) {
        g_object_weak_unref(G_OBJECT(record->connection), handedGone, record);
        delete record;
    }
    handed.clear();
}

bool ShareGate::listen(quint16 port, QString *error)
{
    close();
    const GSocketFamily families[2] = {G_SOCKET_FAMILY_IPV4, G_SOCKET_FAMILY_IPV6};
    quint16 chosen = port;
    for (int i = 0; i < 2; ++i) {
        GErrorOwned failure;
        GObjectOwned<GSocket> socket(
            g_socket_new(families[i], G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, failure.out()));
        if (!socket) {
            // A machine without IPv6 is served on IPv4 alone.
            if (i == 1)
                break;
            *error = QString::fromUtf8(failure.get()->message);
            close();
            return false;
        }
        if (i == 1) {
            int only = 1;
            setsockopt(g_socket_get_fd(socket.get()), IPPROTO_IPV6, IPV6_V6ONLY, &only,
                       sizeof only);
        }
        const GObjectOwned<GInetAddress> any(g_inet_address_new_any(families[i]));
        const GObjectOwned<GSocketAddress> address(g_inet_socket_address_new(any.get(), chosen));
        g_socket_set_blocking(socket.get(), FALSE);
        g_socket_set_listen_backlog(socket.get(), LISTEN_BACKLOG);
        const bool bound = g_socket_bind(socket.get(), address.get(), TRUE, failure.out()) &&
                           g_socket_listen(socket.get(), failure.out());
        if (!bound) {
            if (i == 1 && failure.get()->domain == G_IO_ERROR &&
                failure.get()->code == G_IO_ERROR_NOT_SUPPORTED)
                break;
            *error = QString::fromUtf8(failure.get()->message);
            close();
            return false;
        }
        if (i == 0) {
            const GObjectOwned<GSocketAddress> local(
                g_socket_get_local_address(socket.get(), nullptr));
            if (local)
                chosen = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local.get()));
        }
        listeners[i] = std::move(socket);
    }
    boundPort = chosen;
    watchListeners(true);
    return true;
}

quint16 ShareGate::port() const
{
    return boundPort;
}

void ShareGate::close()
{
    boundPort = 0;
    watchListeners(false);
    for (GObjectOwned<GSocket> &listener : listeners) {
        if (listener) {
            g_socket_close(listener.get(), nullptr);
            listener.reset();
        }
    }
    resumeTimer.reset();
    while (!waiting.empty())
        drop(waiting.front());
    sweepTimer.reset();
}

void ShareGate::markStream(GSocketConnection *connection)
{
    for (Handed *record : handed) {
        if (record->connection == connection)
            record->stream = true;
    }
}

int ShareGate::connectionCount() const
{
    return int(waiting.size() + handed.size());
}

int ShareGate::budget() const
{
    return descriptorBudget;
}

void ShareGate::watchListeners(bool on)
{
    for (int i = 0; i < 2; ++i) {
        if (on && listeners[i] && !listenWatches[i]) {
            listenWatches[i].reset(g_socket_create_source(listeners[i].get(), G_IO_IN, nullptr));
            g_source_set_callback(listenWatches[i].get(), G_SOURCE_FUNC(acceptReady), this,
                                  nullptr);
            g_source_attach(listenWatches[i].get(), context);
        } else if (!on) {
            listenWatches[i].reset();
        }
    }
}

void ShareGate::pauseListening(int milliseconds)
{
    watchListeners(false);
    if (resumeTimer)
        return;
    resumeTimer.reset(g_timeout_source_new(guint(milliseconds)));
    g_source_set_callback(resumeTimer.get(), resumeDue, this, nullptr);
    g_source_attach(resumeTimer.get(), context);
}

int ShareGate::resumeDue(void *data)
{
    auto *gate = static_cast<ShareGate *>(data);
    gate->resumeTimer.reset();
    gate->watchListeners(true);
    return G_SOURCE_REMOVE;
}

int ShareGate::acceptReady(GSocket *listener, int, void *data)
{
    static_cast<ShareGate *>(data)->acceptAll(listener);
    return G_SOURCE_CONTINUE;
}

void ShareGate::acceptAll(GSocket *listener)
{
    // A few at a time, so that the heads of those accepted are read between.
    for (int i = 0; i < 64; ++i) {
        if (connectionCount() >= descriptorBudget && !evictOne()) {
            // Every connection has shown the token: the next ones wait in the backlog until one
            // closes.
            watchListeners(false);
            return;
        }
        GErrorOwned failure;
        GObjectOwned<GSocket> socket(g_socket_accept(listener, nullptr, failure.out()));
        if (!socket) {
            const bool empty = g_error_matches(failure.get(), G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK);
            if (!empty) {
                qCDebug(lcShare) << "sharing cannot accept a connection:" << failure.get()->message;
                pauseListening(restMilliseconds);
            }
            return;
        }
        // Descriptors are handed out lowest first: one this high means that fewer than the
        // reserve are left for the rest of the program.
        if (g_socket_get_fd(socket.get()) >= softLimit - DESCRIPTOR_RESERVE) {
            // The rest of the program has grown since sharing started: the budget shrinks to
            // what is open now, and the newcomer may only take the place of a waiting one.
            if (descriptorBudget > connectionCount()) {
                descriptorBudget = connectionCount();
                qCDebug(lcShare) << "sharing now takes at most" << descriptorBudget
                                 << "connections";
            }
            if (!evictOne()) {
                g_socket_close(socket.get(), nullptr);
                pauseListening(restMilliseconds);
                return;
            }
        }
        g_socket_set_blocking(socket.get(), FALSE);
        const GObjectOwned<GSocketAddress> remote(
            g_socket_get_remote_address(socket.get(), nullptr));
        auto *entry = new Waiting;
        entry->gate = this;
        entry->socket = std::move(socket);
        entry->acceptedAt = g_get_monotonic_time();
        if (remote) {
            GInetAddress *host =
                g_inet_socket_address_get_address(G_INET_SOCKET_ADDRESS(remote.get()));
            entry->address.assign(reinterpret_cast<const char *>(g_inet_address_to_bytes(host)),
                                  g_inet_address_get_native_size(host));
        }
        entry->readable.reset(g_socket_create_source(entry->socket.get(), G_IO_IN, nullptr));
        g_source_set_callback(entry->readable.get(), G_SOURCE_FUNC(waitingReady), entry, nullptr);
        g_source_attach(entry->readable.get(), context);
        waiting.push_back(entry);
        entry->at = std::prev(waiting.end());
        ++perAddress[entry->address];
        // Its head may be here already.
        advance(entry);
        armSweep();
    }
}

int ShareGate::waitingReady(GSocket *, int, void *data)
{
    auto *entry = static_cast<Waiting *>(data);
    entry->gate->advance(entry, true);
    return G_SOURCE_CONTINUE;
}

bool ShareGate::advance(Waiting *entry, bool woken)
{
    char head[HEAD_LIMIT];
    const int fd = g_socket_get_fd(entry->socket.get());
    const ssize_t got = recv(fd, head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return true;
    // Woken with no byte more than before: the client has closed its side, and the head will
    // never be whole.
    if (got <= 0 || (woken && int(got) == entry->seen)) {
        drop(entry);
        return false;
    }
    entry->seen = int(got);
    const Verdict verdict = judge(head, int(got), token);
    if (verdict.tokenShown)
        showsToken(entry);
    switch (verdict.step) {
    case Verdict::StepWait: {
        // Wake again only when more than what is here has come.
        const int more = int(got) + 1;
        setsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &more, sizeof more);
        return true;
    }
    case Verdict::StepRefuse:
        refuse(entry, verdict.status, verdict.method == "HEAD");
        return false;
    case Verdict::StepAdmit:
        admit(entry, verdict);
        return false;
    }
    return true;
}

void ShareGate::showsToken(Waiting *entry)
{
    if (entry->tokenShown)
        return;
    entry->tokenShown = true;
    auto count = perAddress.find(entry->address);
    if (count != perAddress.end() && --count->second == 0)
        perAddress.erase(count);
}

void ShareGate::refuse(Waiting *entry, int status, bool head)
{
    const int fd = g_socket_get_fd(entry->socket.get());
    const QByteArray answer = refusal(status, head);
    (void)send(fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    // Throws away what has already come, up to a limit, and reads nothing more.
    char sink[4096];
    for (int drained = 0; drained < drainLimit;) {
        const ssize_t got = recv(fd, sink, sizeof sink, MSG_DONTWAIT);
        if (got <= 0)
            break;
        drained += int(got);
    }
    shutdown(fd, SHUT_WR);
    drop(entry);
}

void ShareGate::drop(Waiting *entry)
{
    showsToken(entry);
    waiting.erase(entry->at);
    entry->readable.reset();
    g_socket_close(entry->socket.get(), nullptr);
    delete entry;
    if (boundPort != 0 && !resumeTimer)
        watchListeners(true);
}

void ShareGate::admit(Waiting *entry, const Verdict &verdict)
{
    const int fd = g_socket_get_fd(entry->socket.get());
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &one, sizeof one);
    // The connection leaves the waiting list but stays counted as handed on.
    showsToken(entry);
    waiting.erase(entry->at);
    entry->readable.reset();
    const GObjectOwned<GSocketConnection> connection(
        g_socket_connection_factory_create_connection(entry->socket.get()));
    delete entry;

    auto *record = new Handed;
    record->gate = this;
    record->connection = connection.get();
    record->handedAt = g_get_monotonic_time();
    handed.push_back(record);
    record->at = std::prev(handed.end());
    g_object_weak_ref(G_OBJECT(connection.get()), handedGone, record);
    armSweep();
    admitted(connection.get(), verdict);
}

void ShareGate::handedGone(void *data, GObject *)
{
    auto *record = static_cast<Handed *>(data);
    ShareGate *gate = record->gate;
    gate->handed.erase(record->at);
    delete record;
    if (gate->boundPort != 0 && !gate->resumeTimer)
        gate->watchListeners(true);
}

bool ShareGate::evictOne()
{
    for (;;) {
        if (perAddress.empty())
            return false;
        const auto most =
            std::max_element(perAddress.begin(), perAddress.end(),
                             [](const auto &a, const auto &b) { return a.second < b.second; });
        const std::string address = most->first;
        Waiting *oldest = nullptr;
        for (Waiting *entry : waiting) {
            if (!entry->tokenShown && entry->address == address) {
                oldest = entry;
                break;
            }
        }
        if (!oldest)
            return false;
        // Its request line may have come meanwhile: then it is served or answered, and leaves
        // room all the same; one that has shown the token is no candidate any more.
        if (!advance(oldest))
            return true;
        if (!oldest->tokenShown) {
            drop(oldest);
            return true;
        }
    }
}

void ShareGate::armSweep()
{
    if (sweepTimer || (waiting.empty() && handed.empty()))
        return;
    sweepTimer.reset(g_timeout_source_new(sweepMilliseconds));
    g_source_set_callback(sweepTimer.get(), sweepDue, this, nullptr);
    g_source_attach(sweepTimer.get(), context);
}

int ShareGate::sweepDue(void *data)
{
    auto *gate = static_cast<ShareGate *>(data);
    gate->sweep();
    bool nonStream = false;
    for (Handed *record : gate->handed)
        nonStream = nonStream || (!record->stream && !record->shut);
    if (gate->waiting.empty() && !nonStream) {
        gate->sweepTimer.reset();
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

void ShareGate::sweep()
{
    const gint64 now = g_get_monotonic_time();
    const gint64 deadline = now - HEAD_SECONDS * microsecondsPerSecond;
    // Past the deadline: the head never came whole.
    for (Waiting *entry : std::list<Waiting *>(waiting)) {
        if (entry->acceptedAt > deadline)
            break;
        refuse(entry, 408, false);
    }
    // Of the connections that have waited over a second without showing the token, at most a
    // few per address and WAITING_LIMIT in all; the oldest go first, and past the whole limit
    // those of the address that holds the most. A browser or a class sends its request line
    // at once, so that only those who never will are ever closed here.
    const gint64 aSecondAgo = now - microsecondsPerSecond;
    std::map<std::string, int> longWaiting;
    int longTotal = 0;
    for (Waiting *entry : waiting) {
        if (entry->acceptedAt > aSecondAgo)
            break;
        if (!entry->tokenShown) {
            ++longWaiting[entry->address];
            ++longTotal;
        }
    }
    for (Waiting *entry : std::list<Waiting *>(waiting)) {
        if (entry->acceptedAt > aSecondAgo)
            break;
        if (entry->tokenShown)
            continue;
        int &count = longWaiting[entry->address];
        if (count > WAITING_PER_ADDRESS) {
            --count;
            --longTotal;
            drop(entry);
        }
    }
    while (longTotal > WAITING_LIMIT) {
        auto most =
            std::max_element(longWaiting.begin(), longWaiting.end(),
                             [](const auto &a, const auto &b) { return a.second < b.second; });
        for (Waiting *entry : waiting) {
            if (!entry->tokenShown && entry->address == most->first) {
                drop(entry);
                break;
            }
        }
        --most->second;
        --longTotal;
    }
    // A connection handed on that is no stream has had its time for its answer.
    for (Handed *record : std::list<Handed *>(handed)) {
        if (!record->stream && !record->shut && record->handedAt <= deadline) {
            GSocket *socket = g_socket_connection_get_socket(record->connection);
            g_socket_shutdown(socket, TRUE, TRUE, nullptr);
            record->shut = true;
        }
    }
}
