// Going live from the window: the broadcast button and key, and the state they show; GUI thread.

#include "mainwindow/mainwindow.h"

#include "app/config.h"
#include "canvas/osdprocessor.h"
#include "outputs/broadcast/broadcast.h"
#include "outputs/broadcast/streamkey.h"
#include "outputs/outputtap.h"
#include "sources/livesource.h"
#include "toolwindows/settingstoolwindow.h"
#include "widgets/imagebutton.h"

#include <QLineEdit>
#include <QMessageBox>

void MainWindow::createBroadcast()
{
    broadcast = new Broadcast(this);
    broadcast->setObjectName(QStringLiteral("broadcast"));
    broadcast->setMicrophoneMatcher(&LiveSource::isSupportDevice);
    connect(broadcast, &Broadcast::stateChanged, this, &MainWindow::showBroadcastState);
}

bool MainWindow::startBroadcast(const QString &address, const QString &key, int bitrateKbps)
{
    // The stream takes its first frame's shape from the picture the class sees now.
    outputTap->addOutput(broadcast);
    broadcast->pictureProcessed(modeCanvas()->currentImage());
    const bool started = broadcast->start(address, key, bitrateKbps);
    if (!started)
        outputTap->removeOutput(broadcast);
    return started;
}

void MainWindow::stopBroadcast()
{
    if (!broadcast)
        return;
    outputTap->removeOutput(broadcast);
    broadcast->stop();
}

void MainWindow::switchBroadcast()
{
    closeToolWindow();
    if (broadcast->isActive()) {
        stopBroadcast();
        return;
    }
    const QString address = StreamKey::loadAddress();
    if (address.isEmpty()) {
        // The button's lit state says whether it is live, not what the click made of it.
        broadcastButton->setChecked(false);
        flashNotice(tr("Enter the streaming server's address in the settings first."));
        settings();
        // What is typed next goes where the address goes.
        if (auto *window = qobject_cast<SettingsToolWindow *>(toolWindow)) {
            window->activateWindow();
            window->broadcastAddressEdit->setFocus();
        }
        return;
    }
    startBroadcast(address, StreamKey::load(), Config::broadcastBitrate());
}

void MainWindow::showBroadcastState()
{
    if (!broadcastButton)
        return;
    const Broadcast::State state = broadcast->state();
    if (broadcastTip.isEmpty())
        broadcastTip = broadcastButton->toolTip();
    broadcastButton->setChecked(broadcast->isActive());
    // A mark on the button that needs no language: live, on its way, or not live.
    QString mark;
    if (state == Broadcast::StateLive)
        mark = QStringLiteral("●");
    else if (state == Broadcast::StateConnecting || state == Broadcast::StateReconnecting)
        mark = QStringLiteral("…");
    else if (state == Broadcast::StateFailed)
        mark = QStringLiteral("!");
    broadcastButton->setBadge(mark);
    const QString said = tr("Broadcast: %1").arg(broadcast->stateText());
    broadcastButton->setToolTip(state == Broadcast::StateOff
                                    ? broadcastTip
                                    : broadcastTip + QLatin1Char('\n') + said + QLatin1Char('\n') +
                                          broadcast->shownAddress());
    flashNotice(said);
    if (state != Broadcast::StateFailed)
        return;
    outputTap->removeOutput(broadcast);
    // Not modal: the picture and every command go on behind the message.
    auto *box = new QMessageBox(QMessageBox::Critical, tr("Error"),
                                said + QLatin1Char('\n') + broadcast->shownAddress(),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("broadcastFailure"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
