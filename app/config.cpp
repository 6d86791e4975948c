/*
 * Keeps the user's choices in memory in front of a QSettings store. The first call that reaches
 * self() builds the object, and its constructor reads each key once, with a default for a missing
 * one, and creates the two default folders. From then on getters return the members without asking
 * the store, while setters change the member and pass the same value on. Ranges are applied only
 * while loading, so setters keep what they are given.
 */
#include "app/config.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace {

// These strings are the names in the user's store. Renaming one leaves the saved value behind, and
// the setting starts again from its default.
const char *const keySnapshotMode = "snapshotMode";
const char *const keySnapshotInterval = "snapshotInterval";
const char *const keySnapshotPath = "snapshotPath";
const char *const keyRecordPath = "recordPath";
// The digit belongs to the stored name; without it a saved resolution would not be found.
const char *const keyResolution = "resolution2";
const char *const keyRecordingResolution = "recordingResolution2";
const char *const keyLanguage = "language";
const char *const keyFlicker = "flicker";
const char *const keyShareQuality = "shareQuality";
const char *const keyShareRate = "shareRate";
const char *const keyMicrophone = "microphone";
// The choice MicrophoneMonitor::ChoiceCamera names: the camera's own microphone.
const char *const defaultMicrophone = "camera";
const char *const keyShareMark = "shareMark";
const char *const keyBroadcastAddress = "broadcastAddress";
const char *const keyBroadcastBitrate = "broadcastBitrate";
const int defaultBroadcastBitrate = 3000;
const char *const keyScanLook = "scanLook";
const char *const keyScanWithDrawing = "scanWithDrawing";
const int defaultScanLook = 2;

// Serves both the viewing and the recording resolution until each is set.
const QSize defaultResolution(1280, 720);

} // namespace

// Built on first access, even when several threads arrive together, and destroyed at exit.
Q_GLOBAL_STATIC(Config, configInstance)

Config *Config::self()
{
    // The static getters and setters use the result without a null check, so they may be called
    // only while the object lives.
    if (configInstance.isDestroyed())
        return nullptr;
    return configInstance();
}

// The store takes its organisation and application names from QCoreApplication at this moment. It
// is a child of this object and is deleted with it.
Config::Config() : settings(new QSettings(this))
{
    // Both default folders are computed, and so created, before the look-up.
    const QString defaultSnapshotPath = defaultSaveDirectory(QStringLiteral("images"));
    const QString defaultRecordPath = defaultSaveDirectory(QStringLiteral("videos"));

    // The second argument of value() applies only when the key is missing; stored text that is not
    // a number gives 0 from toInt(). Defaults are not written back, so the store holds only what a
    // setter put there.
    snapshotModeValue = settings->value(keySnapshotMode, 0).toInt();
    snapshotIntervalValue = settings->value(keySnapshotInterval, 0).toULongLong();
    snapshotPathValue = settings->value(keySnapshotPath, defaultSnapshotPath).toString();
    recordPathValue = settings->value(keyRecordPath, defaultRecordPath).toString();
    resolutionValue = settings->value(keyResolution, defaultResolution).toSize();
    recordingResolutionValue = settings->value(keyRecordingResolution, defaultResolution).toSize();
    languageValue = settings->value(keyLanguage, QStringLiteral("en")).toString();
    flickerValue = settings->value(keyFlicker, 0).toULongLong();
    // A stored 150 becomes 100 and a stored 0 becomes 1; a missing key gives 80.
    shareQualityValue = std::clamp(settings->value(keyShareQuality, 80).toInt(), 1, 100);
    shareRateValue = std::clamp(settings->value(keyShareRate, 15).toInt(), 1, 30);
    microphoneValue = settings->value(keyMicrophone, QString::fromLatin1(defaultMicrophone)).toString();
    // A key that is present but empty does not get the default from value(), so it is replaced
    // here.
    if (microphoneValue.isEmpty())
        microphoneValue = QString::fromLatin1(defaultMicrophone);
    shareMarkValue = settings->value(keyShareMark, true).toBool();
    broadcastAddressValue = settings->value(keyBroadcastAddress).toString();
    broadcastBitrateValue = settings->value(keyBroadcastBitrate, defaultBroadcastBitrate).toInt();
    scanLookValue = settings->value(keyScanLook, defaultScanLook).toInt();
    // A number outside the range returns to the default instead of the nearest end: -1 gives 2,
    // where a clamp would give 0.
    if (scanLookValue < 0 || scanLookValue > 2)
        scanLookValue = defaultScanLook;
    scanWithDrawingValue = settings->value(keyScanWithDrawing, false).toBool();
}

int Config::snapshotMode()
{
    return self()->snapshotModeValue;
}
unsigned long long Config::snapshotInterval()
{
    return self()->snapshotIntervalValue;
}
QString Config::snapshotPath()
{
    return self()->snapshotPathValue;
}
QString Config::recordPath()
{
    return self()->recordPathValue;
}
QSize Config::resolution()
{
    return self()->resolutionValue;
}
QSize Config::recordingResolution()
{
    return self()->recordingResolutionValue;
}
QString Config::getLanguage()
{
    return self()->languageValue;
}
unsigned long long Config::flicker()
{
    return self()->flickerValue;
}

// Like the other setters, it updates QSettings in memory; the write to disk follows from the event
// loop or when the store is destroyed.
void Config::setSnapshotMode(ImageCanvas::SnapshotMode mode)
{
    Config *config = self();
    // Kept as an int, so the store receives the plain number that the constructor reads back with
    // toInt().
    config->snapshotModeValue = mode;
    config->settings->setValue(keySnapshotMode, config->snapshotModeValue);
}

void Config::setSnapshotInterval(unsigned long long interval)
{
    Config *config = self();
    config->snapshotIntervalValue = interval;
    config->settings->setValue(keySnapshotInterval, interval);
}

// The path is stored as given and no folder is created for it. An empty path stays empty at the
// next start too, because its key then exists.
void Config::setSnapshotPath(const QString &path)
{
    Config *config = self();
    config->snapshotPathValue = path;
    config->settings->setValue(keySnapshotPath, path);
}

void Config::setRecordPath(const QString &path)
{
    Config *config = self();
    config->recordPathValue = path;
    config->settings->setValue(keyRecordPath, path);
}

void Config::setResolution(const QSize &size)
{
    Config *config = self();
    config->resolutionValue = size;
    config->settings->setValue(keyResolution, size);
}

void Config::setRecordingResolution(const QSize &size)
{
    Config *config = self();
    config->recordingResolutionValue = size;
    config->settings->setValue(keyRecordingResolution, size);
}

// Only records the choice; no translator is loaded or replaced here.
void Config::setLanguage(const QString &language)
{
    Config *config = self();
    config->languageValue = language;
    config->settings->setValue(keyLanguage, language);
}

void Config::setFlicker(unsigned long long flicker)
{
    Config *config = self();
    config->flickerValue = flicker;
    config->settings->setValue(keyFlicker, flicker);
}

QString Config::defaultSaveDirectory(const QString &name)
{
    // mkpath rather than mkdir: on a fresh account the documents folder itself may not exist yet,
    // and snapshots and recordings need somewhere to go. Failures are not reported.
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    documents.mkpath(QStringLiteral("Tavolux"));
    const QString base = documents.path() + QStringLiteral("/Tavolux");
    // mkpath() also succeeds when the folder exists, so repeating this at every start leaves
    // earlier files in place. For "images" the result is the documents folder followed by
    // /Tavolux/images.
    QDir(base).mkpath(name);
    return base + QLatin1Char('/') + name;
}

int Config::shareQuality()
{
    return self()->shareQualityValue;
}

int Config::shareRate()
{
    return self()->shareRateValue;
}

// Expects 1 to 100, since the clamp runs only in the constructor.
void Config::setShareQuality(int quality)
{
    Config *config = self();
    config->shareQualityValue = quality;
    config->settings->setValue(keyShareQuality, quality);
}

void Config::setShareRate(int rate)
{
    Config *config = self();
    config->shareRateValue = rate;
    config->settings->setValue(keyShareRate, rate);
}

QString Config::microphone()
{
    return self()->microphoneValue;
}

void Config::setMicrophone(const QString &choice)
{
    Config *config = self();
    config->microphoneValue = choice;
    config->settings->setValue(keyMicrophone, choice);
}

QString Config::broadcastAddress()
{
    return self()->broadcastAddressValue;
}

int Config::broadcastBitrate()
{
    return self()->broadcastBitrateValue;
}

// The address is written to the store as plain text, so it is passed without the stream key.
void Config::setBroadcastAddress(const QString &address)
{
    Config *config = self();
    config->broadcastAddressValue = address;
    config->settings->setValue(keyBroadcastAddress, address);
}

// A start with --broadcast reads this value as well, so a change here also sets the bitrate of the
// next such start.
void Config::setBroadcastBitrate(int kbps)
{
    Config *config = self();
    config->broadcastBitrateValue = kbps;
    config->settings->setValue(keyBroadcastBitrate, kbps);
}

int Config::scanLook()
{
    return self()->scanLookValue;
}

bool Config::scanWithDrawing()
{
    return self()->scanWithDrawingValue;
}

// Expects 0 to 2; any other number would be loaded as 2 at the next start.
void Config::setScanLook(int look)
{
    Config *config = self();
    config->scanLookValue = look;
    config->settings->setValue(keyScanLook, look);
}

void Config::setScanWithDrawing(bool withDrawing)
{
    Config *config = self();
    config->scanWithDrawingValue = withDrawing;
    config->settings->setValue(keyScanWithDrawing, withDrawing);
}

bool Config::shareMark()
{
    return self()->shareMarkValue;
}

void Config::setShareMark(bool shown)
{
    Config *config = self();
    config->shareMarkValue = shown;
    config->settings->setValue(keyShareMark, shown);
}
