#include "toolwindows/settingstoolwindow.h"

#include "app/config.h"
#include "canvas/imagecanvas.h"
#include "mainwindow/mainwindow.h"
#include "outputs/broadcast/broadcast.h"
#include "outputs/broadcast/streamkey.h"
#include "outputs/virtualcamera/virtualcamera.h"
#include "sources/livesource.h"
#include "sources/platform/microphonemonitor.h"
#include "widgets/imagebutton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// The snapshot modes offered, and their names, rebuilt in the current language at every build
// of a window.
const QList<ImageCanvas::SnapshotMode> captureModes = {ImageCanvas::SnapshotSingle,
                                                       ImageCanvas::SnapshotContinuous};
QStringList captureNames;

// The intervals of continuous snapshots in seconds, and their names, rebuilt in the current
// language at every build of a window.
const QList<unsigned long long> intervalTimes = {1,   2,   3,   4,   5,   10,   20,   30,  60,
                                                 120, 180, 240, 300, 600, 1200, 1800, 3600};
QStringList intervalNames;

const int highResolutionWidth = 1920;

// The index of value in list, else of fallback.
int indexOrFallback(const QList<int> &list, int value, int fallback)
{
    const int index = list.indexOf(value);
    return index >= 0 ? index : list.indexOf(fallback);
}

} // namespace

const QList<int> SettingsToolWindow::shareQualities = {50, 60, 70, 80, 90, 100};
const QList<int> SettingsToolWindow::shareRates = {5, 10, 15, 20, 25, 30};

SettingsToolWindow::SettingsToolWindow(ImageButton *button, MainWindow *mainWindow)
    : ToolWindow(QImage(QStringLiteral(":/icons/Background/POP_BK_SETTING.png")), button,
                 mainWindow, tr("Setting"))
{
    this->mainWindow = mainWindow;
    adjStyleSheet();
    adjFlickerType(24);
    adjResolutionEdit(48);
    adjCaptureMode(72);
    adjTimeEdit(96);
    adjSnapshotFileEdit(120);
    adjRecordFileEdit(169);
    adjShareQuality(221);
    adjShareRate(245);
    adjMicrophone(269);
    adjVirtualCamera(293);
    adjBroadcast(317);
    adjOkCancelButton(453);
}

SettingsToolWindow::~SettingsToolWindow() = default;

void SettingsToolWindow::adjStyleSheet()
{
    setStyleSheet(QStringLiteral("QLabel { font-family: Arial; font-size: ") +
                  QStringLiteral("14") +
                  QStringLiteral("px; color: gray; }QLineEdit { width: 124px; } "
                                 "QComboBox { width: 124px; } "));
}

QComboBox *SettingsToolWindow::addComboRow(const QString &label, int y)
{
    auto *rowLabel = new QLabel(label, this);
    rowLabel->move(8, y);
    auto *combo = new QComboBox(this);
    combo->move(100, y - 3);
    combo->resize(164, 26);
    return combo;
}

int SettingsToolWindow::adjFlickerType(int y)
{
    flickerCombo = addComboRow(tr("Flicker"), y);
    flickerCombo->addItem(QStringLiteral("50 Hz"));
    flickerCombo->addItem(QStringLiteral("60 Hz"));
    // The stored code is 1 for 50 Hz and 2 for 60 Hz; 0 (off, a first start) and any code this
    // window does not offer show 50 Hz.
    const unsigned long long code = Config::flicker();
    const int index =
        code >= 1 && code <= (unsigned long long)flickerCombo->count() ? int(code) - 1 : 0;
    flickerCombo->setCurrentIndex(index);
    return 24;
}

int SettingsToolWindow::adjResolutionEdit(int y)
{
    resolutionCombo = addComboRow(tr("Resolution"), y);
    // Only the sizes the camera can stream; the one it streams at is the nearest to the stored
    // size by the same rule.
    const QVector<QSize> offered = mainWindow->offeredResolutions();
    for (const QSize &size : offered)
        resolutionCombo->addItem(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));
    const int best = LiveSource::nearestResolution(offered, Config::resolution());
    currentResolutionIndex = best;
    resolutionCombo->setCurrentIndex(best);
    // Connected only now, so that the first selection asks nothing. Queued, so that the question
    // runs after the combo box has finished its change: while it waits for an answer the main
    // window's frame watchdog may delete this window, combo box included.
    connect(resolutionCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(resolutionChanged(int)),
            Qt::QueuedConnection);
    return 24;
}

int SettingsToolWindow::adjCaptureMode(int y)
{
    captureModeCombo = addComboRow(tr("Capture"), y);
    captureNames = QStringList{tr("Single"), tr("Continuous")};
    captureModeCombo->addItems(captureNames);
    // Compared as numbers: a stored value outside the enumeration is no SnapshotMode.
    const int stored = Config::snapshotMode();
    for (int i = 0; i < captureModes.size(); ++i) {
        if (int(captureModes.at(i)) == stored) {
            captureModeCombo->setCurrentIndex(i);
            break;
        }
    }
    return 24;
}

int SettingsToolWindow::adjTimeEdit(int y)
{
    timeCombo = addComboRow(tr("Time"), y);
    intervalNames.clear();
    for (unsigned long long seconds : intervalTimes) {
        if (seconds < 60)
            intervalNames << QString::number(seconds) + QLatin1Char(' ') + tr("sec");
        else if (seconds < 3600)
            intervalNames << QString::number(seconds / 60) + QLatin1Char(' ') + tr("min");
        else
            intervalNames << QString::number(seconds / 3600) + QLatin1Char(' ') + tr("hr");
    }
    timeCombo->addItems(intervalNames);
    const int index = intervalTimes.indexOf(Config::snapshotInterval());
    if (index >= 0)
        timeCombo->setCurrentIndex(index);
    return 24;
}

int SettingsToolWindow::adjSnapshotFileEdit(int y)
{
    snapshotFileEdit = new QLineEdit(Config::snapshotPath(), this);
    snapshotFileEdit->setReadOnly(true);
    snapshotFileEdit->move(105, y);
    auto *browseButton = new ImageButton(QStringLiteral("POPUP_BUTTON"), this, 160, y + 24);
    browseButton->setText(tr("Browse"));
    browseButton->setTextColor(POPUP_CAPTION);
    connect(browseButton, SIGNAL(clicked()), this, SLOT(snapshotFileBrowse()));
    auto *rowLabel = new QLabel(tr("Save as"), this);
    rowLabel->move(8, y);
    return 49;
}

int SettingsToolWindow::adjRecordFileEdit(int y)
{
    recordFileEdit = new QLineEdit(Config::recordPath(), this);
    recordFileEdit->setReadOnly(true);
    recordFileEdit->move(105, y);
    auto *browseButton = new ImageButton(QStringLiteral("POPUP_BUTTON"), this, 160, y + 24);
    browseButton->setText(tr("Browse"));
    browseButton->setTextColor(POPUP_CAPTION);
    connect(browseButton, SIGNAL(clicked()), this, SLOT(recordFileBrowse()));
    // The longer wording fits these two languages better.
    const QString language = Config::getLanguage();
    const bool longLabel = language == QLatin1String("ja_JP") || language == QLatin1String("ru_RU");
    auto *rowLabel = new QLabel(longLabel ? tr("RecordingSave") : tr("Recording"), this);
    rowLabel->move(8, y);
    return 49;
}

int SettingsToolWindow::adjShareQuality(int y)
{
    shareQualityCombo = addComboRow(tr("Share quality"), y);
    for (int quality : shareQualities)
        shareQualityCombo->addItem(QString::number(quality));
    shareQualityCombo->setCurrentIndex(indexOrFallback(shareQualities, Config::shareQuality(), 80));
    return 24;
}

int SettingsToolWindow::adjShareRate(int y)
{
    shareRateCombo = addComboRow(tr("Share rate"), y);
    for (int rate : shareRates)
        shareRateCombo->addItem(tr("%1 per second").arg(rate));
    shareRateCombo->setCurrentIndex(indexOrFallback(shareRates, Config::shareRate(), 15));
    return 24;
}

int SettingsToolWindow::adjMicrophone(int y)
{
    microphoneCombo = addComboRow(tr("Microphone"), y);
    // Names of sound sources are long: the list opens as wide as they need.
    microphoneCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    microphoneCombo->view()->setMinimumWidth(320);
    fillMicrophones();
    const int stored = microphoneCombo->findData(Config::microphone());
    microphoneCombo->setCurrentIndex(stored >= 0 ? stored : 0);
    connect(&MicrophoneMonitor::shared(), SIGNAL(sourcesChanged()), this, SLOT(fillMicrophones()));
    return 24;
}

int SettingsToolWindow::adjVirtualCamera(int y)
{
    // Short, for the row's label room: the picture offered as a camera to video calls.
    virtualCameraCombo = addComboRow(tr("Webcam"), y);
    virtualCameraCombo->addItem(tr("Off"));
    virtualCameraCombo->addItem(tr("On"));
    virtualCameraCombo->setCurrentIndex(
        mainWindow->virtualCamera && mainWindow->virtualCamera->isRunning() ? 1 : 0);
    return 24;
}

int SettingsToolWindow::adjBroadcast(int y)
{
    broadcastCombo = addComboRow(tr("Broadcast"), y);
    broadcastCombo->addItem(tr("Off"));
    broadcastCombo->addItem(tr("On"));
    broadcastCombo->setCurrentIndex(mainWindow->broadcast->isActive() ? 1 : 0);

    auto *addressLabel = new QLabel(tr("Server"), this);
    addressLabel->move(8, y + 24);
    broadcastAddressEdit = new QLineEdit(Config::broadcastAddress(), this);
    broadcastAddressEdit->move(100, y + 21);
    broadcastAddressEdit->resize(164, 24);
    broadcastAddressEdit->setPlaceholderText(QStringLiteral("rtmp://…"));

    auto *keyLabel = new QLabel(tr("Stream key"), this);
    keyLabel->move(8, y + 48);
    streamKeyEdit = new QLineEdit(this);
    streamKeyEdit->move(100, y + 45);
    streamKeyEdit->resize(164, 24);
    streamKeyEdit->setEchoMode(QLineEdit::Password);
    streamKeyEdit->setPlaceholderText(StreamKey::load().isEmpty() ? tr("none")
                                                                  : tr("saved, type to replace"));

    broadcastBitrateCombo = addComboRow(tr("Bitrate"), y + 72);
    for (int kbps : Broadcast::BITRATES_KBPS)
        broadcastBitrateCombo->addItem(tr("%1 Mbit/s").arg(QLocale().toString(kbps / 1000.0)),
                                       kbps);
    const int stored = broadcastBitrateCombo->findData(Config::broadcastBitrate());
    broadcastBitrateCombo->setCurrentIndex(
        stored >= 0 ? stored : broadcastBitrateCombo->findData(Broadcast::DEFAULT_BITRATE_KBPS));

    broadcastStateLabel = new QLabel(this);
    broadcastStateLabel->move(8, y + 96);
    broadcastStateLabel->resize(252, 36);
    broadcastStateLabel->setWordWrap(true);
    broadcastStateLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    broadcastStateLabel->setStyleSheet(QStringLiteral("font-size: 12px;"));
    connect(mainWindow->broadcast, &Broadcast::stateChanged, this,
            &SettingsToolWindow::showBroadcastState);
    showBroadcastState();
    return 132;
}

void SettingsToolWindow::showBroadcastState()
{
    const Broadcast *broadcast = mainWindow->broadcast;
    QString text = broadcast->stateText();
    if (broadcast->state() != Broadcast::StateOff)
        text += QLatin1Char('\n') + broadcast->shownAddress();
    broadcastStateLabel->setText(text);
}

void SettingsToolWindow::applyBroadcast()
{
    const QString address = broadcastAddressEdit->text().trimmed();
    const int bitrate = broadcastBitrateCombo->currentData().toInt();
    const QString typedKey = streamKeyEdit->text().trimmed();
    const bool changed = address != Config::broadcastAddress() ||
                         bitrate != Config::broadcastBitrate() || !typedKey.isEmpty();
    if (!StreamKey::saveAddress(address)) {
        const QString unsaved = tr("The streaming server's address could not be saved.");
        QMessageBox::warning(mainWindow, QCoreApplication::translate("MainWindow", "Error"),
                             unsaved);
    }
    Config::setBroadcastBitrate(bitrate);
    if (!typedKey.isEmpty() && !StreamKey::save(typedKey)) {
        const QString unsaved = tr("The stream key could not be saved.");
        QMessageBox::warning(mainWindow, QCoreApplication::translate("MainWindow", "Error"),
                             unsaved);
    }
    Broadcast *broadcast = mainWindow->broadcast;
    const bool wanted = broadcastCombo->currentIndex() == 1;
    if (!wanted) {
        if (broadcast->isActive())
            mainWindow->stopBroadcast();
        return;
    }
    if (broadcast->isActive() && !changed)
        return;
    // The key of the field when one was typed (even where the file could not take it), else
    // the saved one.
    // The address as it was kept, where the field shows its secrets hidden; the field's own
    // where it could not be kept.
    const QString kept = StreamKey::loadAddress();
    const bool keptIsTyped =
        StreamKey::hiddenAddress(kept, QString()) == StreamKey::hiddenAddress(address, QString());
    mainWindow->startBroadcast(keptIsTyped ? kept : address,
                               typedKey.isEmpty() ? StreamKey::load() : typedKey, bitrate);
}

void SettingsToolWindow::fillMicrophones()
{
    const QString selected = microphoneCombo->count() > 0
                                 ? microphoneCombo->currentData().toString()
                                 : Config::microphone();
    const QVector<MicrophoneMonitor::Source> sources = MicrophoneMonitor::shared().sources();
    microphoneCombo->clear();
    microphoneCombo->addItem(tr("Camera"), MicrophoneMonitor::ChoiceCamera);
    microphoneCombo->addItem(tr("Default input"), MicrophoneMonitor::ChoiceDefault);
    // The camera's own is the first entry already.
    for (const MicrophoneMonitor::Source &source : sources)
        if (source.modelIdentifier.isEmpty() ||
            !LiveSource::isSupportDevice(source.modelIdentifier))
            microphoneCombo->addItem(source.name, source.key);
    // A chosen microphone that is not there now stays the choice until another is made.
    if (microphoneCombo->findData(selected) < 0 && selected != MicrophoneMonitor::ChoiceNone)
        microphoneCombo->addItem(
            tr("%1 (not connected)").arg(selected.section(QLatin1Char(':'), 1)), selected);
    microphoneCombo->addItem(tr("No sound"), MicrophoneMonitor::ChoiceNone);
    microphoneCombo->setCurrentIndex(std::max(0, microphoneCombo->findData(selected)));
}

void SettingsToolWindow::adjOkCancelButton(int y)
{
    auto *okButton = new ImageButton(QStringLiteral("POPUP_BUTTON"), this, 80, y);
    okButton->setText(tr("OK"));
    okButton->setTextColor(POPUP_CAPTION);
    connect(okButton, SIGNAL(clicked()), this, SLOT(settingsOk()));
    auto *cancelButton = new ImageButton(QStringLiteral("POPUP_BUTTON"), this, 160, y);
    cancelButton->setText(tr("Cancel"));
    cancelButton->setTextColor(POPUP_CAPTION);
    connect(cancelButton, SIGNAL(clicked()), this, SLOT(close()));
}

QSize SettingsToolWindow::resolution(QComboBox *box, int index)
{
    const QStringList parts = box->itemText(index).split(
        QRegularExpression(QStringLiteral("[x\\s]")), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return QSize();
    return QSize(parts.at(0).toInt(nullptr, 10), parts.at(1).toInt(nullptr, 10));
}

void SettingsToolWindow::resolutionChanged(int index)
{
    if (index == currentResolutionIndex)
        return;
    const QSize size = resolution(resolutionCombo, index);
    // The question runs an event loop of its own, in which a command of the main window may
    // delete this window.
    const QPointer<SettingsToolWindow> alive(this);
    const bool accepted = size.width() < highResolutionWidth || highResolutionCheck(size);
    if (!alive)
        return;
    if (!accepted) {
        // The change signal this raises finds the old index current and does nothing.
        resolutionCombo->setCurrentIndex(currentResolutionIndex);
        index = currentResolutionIndex;
    }
    currentResolutionIndex = index;
}

bool SettingsToolWindow::highResolutionCheck(QSize size)
{
    if (size.width() < highResolutionWidth)
        return true;
    return highResolutionApplyVerify(
        tr("Using a recording resolution of %1x%2 may cause low framerate when the PC isn't "
           "powerful. Continue?")
            .arg(size.width())
            .arg(size.height()));
}

bool SettingsToolWindow::highResolutionApplyVerify(QString text)
{
    // The standard question box, built here rather than on the stack: the main window's frame
    // watchdog may delete this window, and the box with it, while the box waits for its answer.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, tr("Question"), text,
                                                QMessageBox::Yes | QMessageBox::No, this);
    const int answer = box->exec();
    if (!box)
        return false;
    delete box;
    return answer != QMessageBox::No;
}

void SettingsToolWindow::browseFolderInto(QLineEdit *edit)
{
    // The dialog runs an event loop of its own, in which a command of the main window may delete
    // this window and the edit with it.
    const QPointer<QLineEdit> alive(edit);
    const QString folder =
        QFileDialog::getExistingDirectory(nullptr, QString(), QString(), QFileDialog::ShowDirsOnly);
    if (alive && !folder.isEmpty())
        edit->setText(folder);
}

void SettingsToolWindow::snapshotFileBrowse()
{
    browseFolderInto(snapshotFileEdit);
}

void SettingsToolWindow::recordFileBrowse()
{
    browseFolderInto(recordFileEdit);
}

void SettingsToolWindow::settingsOk()
{
    Config::setSnapshotMode(captureModes.value(captureModeCombo->currentIndex()));
    Config::setSnapshotInterval(intervalTimes.value(timeCombo->currentIndex(), intervalTimes[0]));
    Config::setSnapshotPath(snapshotFileEdit->text());
    Config::setRecordPath(recordFileEdit->text());
    // Without resolutions the stored one stays.
    const QSize chosen = resolution(resolutionCombo, resolutionCombo->currentIndex());
    if (chosen.isValid())
        Config::setResolution(chosen);

    // The stream is rebuilt even at the same size; the rebuilt stream does not record, so a
    // recording in progress has been finished and closed by the live source, and the main
    // window's recording state follows.
    if (mainWindow->liveSource)
        mainWindow->liveSource->setResolution(Config::resolution());
    mainWindow->recordStopped();

    const int flicker = flickerCombo->currentIndex() + 1;
    Config::setFlicker((unsigned long long)flicker);
    mainWindow->setDeviceFlicker(flicker);

    Config::setShareQuality(shareQualities.value(shareQualityCombo->currentIndex(), 80));
    Config::setShareRate(shareRates.value(shareRateCombo->currentIndex(), 15));
    mainWindow->applyShareSettings();

    Config::setMicrophone(microphoneCombo->currentData().toString());
    if (mainWindow->liveSource)
        mainWindow->liveSource->setMicrophone(Config::microphone());

    const bool cameraWanted = virtualCameraCombo->currentIndex() == 1;
    applyBroadcast();
    close();
    if (cameraWanted && !mainWindow->virtualCamera->isRunning()) {
        if (!mainWindow->startVirtualCamera())
            QMessageBox::warning(mainWindow, QCoreApplication::translate("MainWindow", "Error"),
                                 mainWindow->virtualCamera->errorString());
    } else if (!cameraWanted && mainWindow->virtualCamera->isRunning()) {
        mainWindow->stopVirtualCamera();
    }
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_settingstoolwindow.cpp"
