/*
 * Carries pictures from the GUI thread's canvas through the tap to the encoder, whose callbacks
 * publish each result to the server and ask it whether anyone watches. Starting brings up the
 * server, then the encoder, then the tap; stopping detaches the tap first. The server alone knows
 * whether sharing runs, so no flag here can disagree with it.
 */
#include "share/sharesession.h"

#include "app/logging.h"
#include "canvas/imagecanvas.h"
#include "outputs/outputtap.h"
#include "share/shareencoder.h"
#include "share/shareserver.h"

#include <QNetworkInterface>

#include <algorithm>

// The callbacks capture the server's pointer, not the session, so the server must be made before
// the encoder and outlive it.
ShareSession::ShareSession(QObject *parent, OutputTap *outputTap)
    : QObject(parent), server(new ShareServer(this)),
      encoder(new ShareEncoder([server = server](const QByteArray &jpeg) { server->publish(jpeg); },
                               [server = server] { return server->viewerCount() > 0; }))
{
    tap = outputTap ? outputTap : new OutputTap(this);
    connect(server, &ShareServer::viewerCountChanged, this, &ShareSession::viewerCountChanged,
            Qt::QueuedConnection);
    connect(server, &ShareServer::viewerCountChanged, this, &ShareSession::viewersChanged,
            Qt::QueuedConnection);
}

ShareSession::~ShareSession()
{
    // The encoder leaves the tap before it is deleted, and is deleted by hand while the server its
    // callbacks use still exists; QObject's destructor deletes that child later.
    stop();
    delete encoder;
}

bool ShareSession::start(quint16 port, int quality, int rate)
{
    // A restart that then fails leaves sharing stopped, with runningChanged(false) already
    // emitted.
    stop();
    // Port 8090 gives the range 8090 to 8099; 65530 would reach 65539 and is cut to 65535, which
    // quint16 can hold.
    const quint16 lastPort = port == 0 ? 0 : quint16(std::min(65535, port + PORT_SPAN - 1));
    if (!server->start(port, lastPort)) {
        lastError = server->errorString();
        qCWarning(lcShare) << "sharing could not start:" << lastError;
        return false;
    }
    qCDebug(lcShare) << "sharing on port" << server->port();
    lastError.clear();
    // A count left from the last run would hide new viewers: with 2 still here, a first viewer's 1
    // is no rise and offers no picture.
    viewersSeen = 0;
    encoder->start(quality, rate);
    if (canvas)
        tapCanvas();
    emit runningChanged(true);
    return true;
}

void ShareSession::stop()
{
    // A repeated stop, or the destructor after one, emits no second signal.
    if (!server->isRunning())
        return;
    if (tap)
        tap->removeOutput(encoder);
    server->stop();
    encoder->stop();
    qCDebug(lcShare) << "sharing stopped";
    emit runningChanged(false);
}

bool ShareSession::isRunning() const
{
    return server->isRunning();
}

QString ShareSession::errorString() const
{
    return lastError;
}

quint16 ShareSession::port() const
{
    return server->port();
}

int ShareSession::viewerCount() const
{
    return server->viewerCount();
}

QStringList ShareSession::addresses() const
{
    QStringList list;
    if (!server->isRunning())
        return list;
    for (const QHostAddress &host : hostAddresses(QNetworkInterface::allAddresses()))
        list << addressUrl(host, server->port(), server->token());
    return list;
}

QString ShareSession::loopbackAddress() const
{
    if (!server->isRunning())
        return QString();
    return addressUrl(QHostAddress(QHostAddress::LocalHost), server->port(), server->token());
}

QList<QHostAddress> ShareSession::hostAddresses(const QList<QHostAddress> &all)
{
    QList<QHostAddress> reachable;
    for (const QHostAddress &host : all) {
        if (host.isLoopback() || host.isNull())
            continue;
        if (host.protocol() == QAbstractSocket::IPv6Protocol && host.isLinkLocal())
            continue;
        if (host.protocol() != QAbstractSocket::IPv4Protocol &&
            host.protocol() != QAbstractSocket::IPv6Protocol)
            continue;
        reachable << host;
    }
    // The partition is stable, so each family keeps its order: IPv6 a, IPv4 b, IPv4 c becomes b,
    // c, a.
    std::stable_partition(reachable.begin(), reachable.end(), [](const QHostAddress &host) {
        return host.protocol() == QAbstractSocket::IPv4Protocol;
    });
    return reachable;
}

QString ShareSession::addressUrl(const QHostAddress &host, quint16 port, const QByteArray &token)
{
    QString name = host.toString();
    if (host.protocol() == QAbstractSocket::IPv6Protocol) {
        // The scope id names an interface of this machine, so it is dropped from a copy; the
        // brackets keep the address's colons apart from the port's.
        QHostAddress plain(host);
        plain.setScopeId(QString());
        name = QLatin1Char('[') + plain.toString() + QLatin1Char(']');
    }
    return QStringLiteral("http://%1:%2/?t=%3").arg(name).arg(port).arg(QString::fromLatin1(token));
}

void ShareSession::setCanvas(ImageCanvas *newCanvas)
{
    if (newCanvas == canvas)
        return;
    canvas = newCanvas;
    if (tap)
        tap->setCanvas(canvas);
    // While stopped, the encoder stays off the tap; start() attaches it to the canvas remembered
    // here.
    if (canvas && server->isRunning())
        tapCanvas();
}

ImageCanvas *ShareSession::sharedCanvas() const
{
    return canvas;
}

void ShareSession::tapCanvas()
{
    if (tap) {
        tap->setCanvas(canvas);
        tap->addOutput(encoder);
    }
    offerShown();
}

void ShareSession::offerShown()
{
    // What the canvas shows now goes out at once, for a still picture may not be processed
    // again for a while. Nothing goes while nobody watches.
    if (!canvas || !server->isRunning())
        return;
    const QImage shown = canvas->currentImage();
    if (!shown.isNull())
        encoder->offerNow(shown);
}

void ShareSession::viewersChanged(int count)
{
    // Nothing was encoded while nobody watched: a viewer who comes then gets what the canvas
    // shows now, without waiting for its next picture (a still's may never come).
    if (count > viewersSeen)
        offerShown();
    // Falls are recorded too: after 2, 1 the next 2 counts as a rise and offers a picture again.
    viewersSeen = count;
}
